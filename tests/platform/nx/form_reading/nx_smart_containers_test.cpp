// Smart containers of the cube's faces and edges: made with their rule count and members, asked
// back by their subtype's query, a feature's reference parent, kept through a save and reopen,
// the fixture's refusals, and damaged container records refusing the part file.
#include "tests/platform/nx/form_reading/nx_form_reading_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/support/scratch_dir.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using nx_form_test::cube_face;
using nx_form_test::handle_of;
using nx_form_test::next_of_type;
using nx_form_test::x_edge;

// The class adds nothing: it gives these tests a suite name, while the cube, the part and the
// reopening come from the base.
class NxSmartContainers : public nx_form_test::Form_Reading_Test {};

// The container's rule count and members' handles as "rules: h1 h2", or the status.
std::string container_answer(tag_t container, bool faces)
{
    int rules = -1, count = -1;
    tag_t* members = nullptr;
    // The flag picks the query and not the kind of container, so a test can ask a container with
    // the query of the other subtype.
    const int status =
        faces ? UF_MODL_ask_smart_face_container(container, &rules, &members, &count)
              : UF_MODL_ask_smart_wireframe_container(container, &rules, &members, &count);
    // A refusal must leave nothing to free. The count starts at -1, so reading 0 shows that the
    // query wrote it.
    if (status != 0) {
        EXPECT_EQ(members, nullptr);
        EXPECT_EQ(count, 0);
        return "status " + std::to_string(status);
    }
    // Three faces under two rules read "2: h1 h2 h3", and an empty container of one rule reads
    // "1:". Handles are used because the text is compared again after a reopen, when the tags are
    // looked up anew.
    std::string out = std::to_string(rules) + ":";
    for (int i = 0; i < count; ++i) out += " " + handle_of(members[i]);
    UF_free(members);
    return out;
}

// Puts a space before each handle, as container_answer does, so that a rule count, a colon and
// this text make a full expected answer.
std::string handles(const std::vector<tag_t>& tags)
{
    std::string out;
    for (tag_t t : tags) out += " " + handle_of(t);
    return out;
}

// Each subtype answers its members in the order made and its rule count; the other subtype's
// query and other objects are refused; the type is 113 with the subtype; all of it through a
// reopen, where the containers stand as a blend's and a face blend's reference parents.
TEST_F(NxSmartContainers, ContainersAnswerTheirMembersThroughAReopen)
{
    // cube_face takes an axis and a coordinate along it: the faces at z = 100, x = 0 and y = 100,
    // in that order.
    const std::vector<tag_t> faces = {cube_face(block_, 2, 100), cube_face(block_, 0, 0),
                                      cube_face(block_, 1, 100)};
    const std::vector<tag_t> edges = {x_edge(block_, 100, 100), x_edge(block_, 0, 0)};
    tag_t face_box = NULL_TAG, wire_box = NULL_TAG, empty = NULL_TAG;
    // The rule counts 2, 0 and 1 go with 3, 2 and 0 members. No container has the two numbers
    // equal, so an answer that swapped them would show.
    ASSERT_EQ(nx_create_smart_container(NX_SMART_FACE_CONTAINER, 2, faces.data(), 3, &face_box), 0);
    ASSERT_EQ(
        nx_create_smart_container(NX_SMART_WIREFRAME_CONTAINER, 0, edges.data(), 2, &wire_box), 0);
    // A container without members is allowed, and a null list is fine as long as the count is 0.
    ASSERT_EQ(nx_create_smart_container(NX_SMART_FACE_CONTAINER, 1, nullptr, 0, &empty), 0);
    // The blend is made straight after the block, so it is the second feature of the part; the
    // loop below finds it by that place.
    data_feature(NX_FEATURE_BLEND, {wire_box}, {" edge  from BLOCK(1)"});
    data_feature(NX_FEATURE_FACE_BLEND, {face_box}, {" face_refs  from BLOCK(1)"});
    // The expected texts are built before the reopening, so the second pass compares the loaded
    // containers with what was made in this session.
    const std::string face_answer = "2:" + handles(faces), wire_answer = "0:" + handles(edges);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "made" : "reopened");
        if (pass == 1) {
            // The old tags are not used after a reopen. The containers are found again by walking
            // the part in the order they were made: faces, wireframe, empty. Making them in
            // another order above would break this.
            reopen();
            face_box = next_of_type(part_, UF_smart_container_type);
            wire_box = next_of_type(part_, UF_smart_container_type, face_box);
            empty = next_of_type(part_, UF_smart_container_type, wire_box);
        }
        EXPECT_EQ(container_answer(face_box, true), face_answer);
        EXPECT_EQ(container_answer(wire_box, false), wire_answer);
        EXPECT_EQ(container_answer(empty, true), "1:");
        const std::string wrong = "status " + std::to_string(NX_status_wrong_type);
        EXPECT_EQ(container_answer(face_box, false), wrong);
        EXPECT_EQ(container_answer(wire_box, true), wrong);
        // The block feature's tag was taken before the reopening, so it is asked only in the first
        // pass.
        if (pass == 0) {
            EXPECT_EQ(container_answer(block_feature_, true), wrong);
        }
        int type = 0, subtype = -1;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(wire_box, &type, &subtype), 0);
        EXPECT_EQ(type, UF_smart_container_type);
        EXPECT_EQ(subtype, NX_SMART_WIREFRAME_CONTAINER);
        // The inner call finds the block, the part's first feature; the outer one goes on from it
        // to the blend.
        const tag_t blend =
            next_of_type(part_, UF_feature_type, next_of_type(part_, UF_feature_type));
        tag_t* parents = nullptr;
        char** texts = nullptr;
        int count = 0;
        ASSERT_EQ(UF_MODL_ask_references_of_features(&blend, 1, &parents, &texts, &count), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(parents[0], wire_box);
        EXPECT_STREQ(texts[0], " edge  from BLOCK(1)");
        // The parents are one plain array, while the texts are an array of strings that is freed
        // together with its count.
        UF_free(parents);
        UF_free_string_array(count, texts);
    }
}

// The fixture takes faces for a face container and edges for a wireframe one, of the work
// part's bodies, each once; nothing is made otherwise.
TEST_F(NxSmartContainers, CreationRefusesBadMembersAndCounts)
{
    const tag_t face = cube_face(block_, 2, 100), edge = x_edge(block_, 0, 0);
    tag_t other_part_face = NULL_TAG;
    {
        // Making the other part moves the work part to it. The first part is set back as work
        // part, since otherwise the cube's own faces would be the foreign ones in the cases below.
        const tag_t here = part_;
        new_part("other.prt");
        other_part_face = cube_face(cube(), 2, 100);
        ASSERT_EQ(UF_ASSEM_set_work_part(here), 0);
    }
    struct Case {
        const char* what;
        int subtype;
        int rules;
        std::vector<tag_t> members;
        // The value -2 cannot be mixed up with the -1 that one case passes as a bad count.
        int count; // -2: the members' size
        int want;
    };
    // Each case has one fault and is otherwise valid. The "members missing" case has an empty
    // vector with a count of 1, which reaches the call as a null list.
    const Case cases[] = {
        {"a subtype of neither kind", 2, 0, {face}, -2, NX_status_bad_value},
        {"a rule count below 0", NX_SMART_FACE_CONTAINER, -1, {face}, -2, NX_status_bad_value},
        {"a count below 0", NX_SMART_FACE_CONTAINER, 0, {face}, -1, NX_status_bad_value},
        {"members missing", NX_SMART_FACE_CONTAINER, 0, {}, 1, NX_status_bad_value},
        {"an edge among faces", NX_SMART_FACE_CONTAINER, 0, {face, edge}, -2, NX_status_wrong_type},
        {"a face among edges",
         NX_SMART_WIREFRAME_CONTAINER,
         0,
         {edge, face},
         -2,
         NX_status_wrong_type},
        {"a body", NX_SMART_FACE_CONTAINER, 0, {block_}, -2, NX_status_wrong_type},
        {"a face twice", NX_SMART_FACE_CONTAINER, 0, {face, face}, -2, NX_status_bad_value},
        {"no object", NX_SMART_WIREFRAME_CONTAINER, 0, {NULL_TAG}, -2, NX_status_bad_tag},
        {"a face of another part",
         NX_SMART_FACE_CONTAINER,
         0,
         {other_part_face},
         -2,
         NX_status_wrong_type},
    };
    for (const Case& c : cases) {
        // The tag starts at 7, so finding NULL_TAG proves that the refusing call cleared it.
        tag_t made = 7;
        const int count = c.count == -2 ? static_cast<int>(c.members.size()) : c.count;
        EXPECT_EQ(nx_create_smart_container(c.subtype, c.rules,
                                            c.members.empty() ? nullptr : c.members.data(), count,
                                            &made),
                  c.want)
            << c.what;
        EXPECT_EQ(made, NULL_TAG) << c.what;
    }
    // One look after the loop covers all the cases: had one of them left a container behind, the
    // walk would find it.
    EXPECT_EQ(next_of_type(part_, UF_smart_container_type), NULL_TAG);
    EXPECT_EQ(nx_create_smart_container(NX_SMART_FACE_CONTAINER, 0, &face, 1, nullptr),
              NX_status_null_argument);
    int rules = 0, n = 0;
    tag_t* members = nullptr;
    EXPECT_EQ(UF_MODL_ask_smart_face_container(NULL_TAG, &rules, &members, &n), NX_status_bad_tag);
    // A face is no container, yet the answer is the null argument: the outputs are checked before
    // the object's type.
    EXPECT_EQ(UF_MODL_ask_smart_face_container(face, nullptr, &members, &n),
              NX_status_null_argument);
}

// The seed of the part fuzzer loads; each damage to a container record refuses the file,
// naming the line and the fault.
TEST_F(NxSmartContainers, DamagedContainerRecordsRefuseTheFile)
{
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string good = quillon_test::read_all(seeds + "form_reading.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The undamaged text must load first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
    EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
    struct Case {
        const char* what;
        std::string record; // the start of the line changed
        std::string from, to;
        std::string reason;
    };
    // Container 41 holds faces and container 42 edges. The value 2147483648 is one more than a
    // 32-bit int holds, so it fails while the field is read, with another message than -1, which
    // is read and then refused as a count.
    const Case cases[] = {
        {"a subtype of neither kind", "smart_container id=41 ", "subtype=0", "subtype=2",
         "bad smart container subtype"},
        {"a rule count below 0", "smart_container id=41 ", "rules=2", "rules=-1",
         "bad smart container rule count"},
        {"a rule count past an int", "smart_container id=41 ", "rules=2", "rules=2147483648",
         "bad value of field \"rules\""},
        {"an edge among faces", "smart_container id=41 ", "members=8,", "members=14,",
         "@14 names no face of the smart container"},
        {"a face among edges", "smart_container id=42 ", "members=20", "members=5",
         "@5 names no edge of the smart container"},
        {"a member twice", "smart_container id=41 ", "members=8,4,5", "members=8,4,8",
         "a smart container member twice"},
        {"a member of no object", "smart_container id=42 ", "members=20", "members=99999",
         "@99999 names no object of the list"},
        {"the container itself", "smart_container id=42 ", "members=20", "members=42",
         "@42 names no object of the list"},
    };
    for (const Case& c : cases) {
        // The search includes the newline before the record, so a match starts a line, and adding
        // 1 steps over it. When nothing is found, npos + 1 wraps round to 0, which the next line
        // catches.
        const size_t at = good.find("\n" + c.record) + 1;
        ASSERT_NE(at, 0u) << c.what;
        const size_t end = good.find('\n', at);
        std::string r = good.substr(at, end - at);
        const size_t p = r.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.what << ": " << r;
        r.replace(p, c.from.size(), c.to);
        // Only the one line changes; the text before it and the rest from its newline on are the
        // good file's.
        const std::string text = good.substr(0, at) + r + good.substr(end);
        const int line = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
        tag_t bad = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &bad, &message),
                  NX_status_file_damaged)
            << c.what;
        EXPECT_EQ(bad, NULL_TAG) << c.what;
        // The file name, line number and reason are matched as one string, so the right reason
        // given for the wrong line fails too.
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": " + c.reason),
                  std::string::npos)
            << c.what << ": " << message;
    }
    // The damaged seed.
    const std::string damaged = quillon_test::read_all(seeds + "form_reading_container_face.prt");
    // The same fault as the "a face among edges" case, but read from a stored file. Its line
    // number is fixed in the text below, so adding or removing lines above that record in the seed
    // means changing it.
    tag_t refused = 7;
    EXPECT_EQ(nx_load_part_text(damaged.data(), damaged.size(), "seed.prt", &refused, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("seed.prt: line 88: @5 names no edge of the smart container"),
              std::string::npos)
        << message;
}

} // namespace
