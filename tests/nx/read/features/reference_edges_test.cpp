// A feature's reference edges and faces into gco ids: an edge read through the kernel (alive
// while the feature that rounded it is suppressed), the objects and failures that read nothing,
// smart containers; the ordinal-th face reference read with its new slots negated, a datum plane
// as a plane read again every time; the faces of a smart face container added to the references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nx/read/features/parent_types.h"
#include "nx/read/features/reference_edges.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/nx/read/features/reference_fixture.h"

using reference_test::has;
using reference_test::occurrences;
using reference_test::Reference_Test;

namespace {

constexpr int UNTOUCHED = 77;

class Reference_Edge_Test : public Reference_Test {
protected:
    int read_edge(tag_t edge, int* id, std::string* log = nullptr, int room = -1)
    {
        int result = 0, n = next();
        const std::string text = messages([&] {
            result = get_alive_edge_gco_id(edge, m_.slots(), room < 0 ? capacity() : room, &n, id);
        });
        m_.block.num_ents = n;
        if (log != nullptr) *log = text;
        return result;
    }

    // The block's straight edge from p to q, either way round.
    tag_t edge_between(const double p[3], const double q[3])
    {
        auto at = [](const double* a, const double* b) {
            return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-6;
        };
        for (tag_t e : edges_) {
            UF_EVAL_p_t eval = nullptr;
            if (UF_EVAL_initialize(e, &eval) != 0) continue;
            double limits[2], ends[6], d[3];
            const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                            UF_EVAL_evaluate(eval, 0, limits[0], ends, d) == 0 &&
                            UF_EVAL_evaluate(eval, 0, limits[1], ends + 3, d) == 0;
            UF_EVAL_free(eval);
            if (ok && ((at(ends, p) && at(ends + 3, q)) || (at(ends, q) && at(ends + 3, p))))
                return e;
        }
        ADD_FAILURE() << "no such edge";
        return NULL_TAG;
    }

    // A blend of radius 2 on the block's edge along X at y = z = 0.
    tag_t round_edge(tag_t edge)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        EXPECT_EQ(UF_MODL_put_list_item(list, edge), 0);
        tag_t blend = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_blend(const_cast<char*>("2"), list, 0, 0, 0, 0.0, &blend), 0);
        UF_MODL_delete_list(&list);
        return blend;
    }

    static int set_suppressed(tag_t feature, bool suppressed)
    {
        uf_list_p_t list = nullptr;
        UF_MODL_create_list(&list);
        UF_MODL_put_list_item(list, feature);
        const int s =
            suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
        UF_MODL_delete_list(&list);
        return s;
    }
};

// An edge of the block reads as the edge, its curve and its two vertices, the edge's kernel tag
// its he_id as read, every slot of usage 'g', lengths back in mm.
TEST_F(Reference_Edge_Test, AnEdgeReadsWithItsCurveAndVertices)
{
    const double p[3] = {0, 0, 20}, q[3] = {100, 0, 20};
    const tag_t edge = edge_between(p, q);
    const int first = next();
    int id = -1;
    std::string log;
    ASSERT_EQ(read_edge(edge, &id, &log), 0) << log;
    EXPECT_EQ(kinds(first, next()),
              (std::map<int, int>{{GCO_PCURVE, 1}, {GCO_VERTEX, 2}, {GCO_EDGE, 1}}));
    ASSERT_EQ(type_of(id), GCO_EDGE);
    EXPECT_EQ(m_.slot(id).he_id, static_cast<int>(ps_tag(edge)));
    expect_generator_usage(first, next());
    for (int v = first; v < next(); ++v)
        if (type_of(v) == GCO_VERTEX) {
            EXPECT_NEAR(m_.record<GCO_Vertex>(v)->org.z, 20.0, 1e-9) << "mm";
        }
    const std::string e = std::to_string(edge), pos = std::to_string(id);
    EXPECT_TRUE(has(log, "<FEAT> - Tag " + e + " has status 3\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - ref_parent " + e + " is of type 70, subtype 3\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - edge " + pos + " read into gco at pos " + pos + "\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - No of ents read via PS edge processing = 4\n")) << log;
}

// What reads no edge, each said whatever KWL_DEBUG says: another object, NX refusing the type or
// the kernel tag, a block without room for the edge's four slots.
TEST_F(Reference_Edge_Test, WhatIsNoEdgeOrCannotBeReadReadsNothing)
{
    nx_reader_environment.debug = false;
    const tag_t face = faces_[0], wire = line(0, 0, 0, 1, 0, 0), edge = edges_[0];
    int wire_type = 0, wire_subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(wire, &wire_type, &wire_subtype), 0);
    const std::string ps_edge = std::to_string(ps_tag(edge));
    struct Case {
        const char* what;
        tag_t object;
        const char* faults;
        int room;
        int result;
        std::string line;
        bool adds_nothing;
    } cases[] = {
        {"a face", face, "", -1, -1,
         "<FEAT> - ERROR - object " + std::to_string(face) +
             " is not an edge (type = 70, subtype = 2)\n",
         true},
        {"a line", wire, "", -1, -1,
         "<FEAT> - ERROR - object " + std::to_string(wire) + " is not an edge (type = " +
             std::to_string(wire_type) + ", subtype = " + std::to_string(wire_subtype) + ")\n",
         true},
        {"no type", edge, "UF_OBJ_ask_type_and_subtype=ifail:947002@1", -1, 947002,
         "ERROR : Failure from UF_OBJ_ask_type_and_subtype", true},
        {"no kernel tag", edge, "UF_PS_ask_ps_tag_of_object=ifail:947002@1", -1, 947002,
         "<FEAT> - ERROR - getting ps tag for edge " + std::to_string(edge) + "\n", true},
        {"a full block", edge, "", next() + 2, -1,
         "<FEAT> - ERROR - reading edge " + ps_edge + " via PS\n", false},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const int before = next();
        int id = UNTOUCHED;
        std::string log;
        EXPECT_EQ(read_edge(c.object, &id, &log, c.room), c.result) << c.what;
        EXPECT_TRUE(has(log, c.line)) << c.what << ": " << log;
        EXPECT_FALSE(has(log, "has status")) << "traces only with KWL_DEBUG: " << log;
        if (c.adds_nothing) {
            EXPECT_EQ(id, UNTOUCHED) << c.what;
            EXPECT_EQ(next(), before) << c.what;
        }
        EXPECT_LE(next(), c.room < 0 ? capacity() : c.room) << c.what;
        ASSERT_EQ(nx_inject_faults(""), 0);
    }
}

// The edge a blend rounded is gone while the blend is active: without an alive successor -1,
// said whatever KWL_DEBUG says, with one the successor is read. While the blend is suppressed
// the edge is alive again, the same object, and read like any edge.
TEST_F(Reference_Edge_Test, AnEdgeTheBlendRoundedIsReadWhileTheBlendIsSuppressed)
{
    const double p[3] = {0, 0, 0}, q[3] = {100, 0, 0};
    const tag_t edge = edge_between(p, q);
    const tag_t blend = round_edge(edge);
    ASSERT_NE(UF_OBJ_ask_status(edge), UF_OBJ_ALIVE) << "consumed by the blend";
    nx_reader_environment.debug = false;
    int none = UNTOUCHED;
    std::string active;
    const int before = next();
    EXPECT_EQ(read_edge(edge, &none, &active), -1);
    EXPECT_TRUE(has(active, "<FEAT> - ERROR - edge " + std::to_string(edge) + " is NOT ALIVE\n"))
        << active;
    EXPECT_EQ(next(), before);
    EXPECT_EQ(none, UNTOUCHED);
    nx_reader_environment.debug = true;

    const double r[3] = {0, 50, 20}, s[3] = {100, 50, 20};
    const tag_t successor = edge_between(r, s);
    const std::string faults = "UF_MODL_ask_alive_edge=answer:" + std::to_string(successor) + "@1";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    int taken = -1;
    ASSERT_EQ(read_edge(edge, &taken, &active), 0) << active;
    EXPECT_EQ(m_.slot(taken).he_id, static_cast<int>(ps_tag(successor))) << "the successor read";
    EXPECT_TRUE(
        has(active, "<FEAT> - new tag is '" + std::to_string(successor) + "', status = 3\n"))
        << active;

    ASSERT_EQ(set_suppressed(blend, true), 0);
    ASSERT_EQ(UF_OBJ_ask_status(edge), UF_OBJ_ALIVE);
    const int first = next();
    int id = -1;
    std::string log;
    ASSERT_EQ(read_edge(edge, &id, &log), 0) << log;
    EXPECT_EQ(next(), first + 4);
    EXPECT_EQ(m_.slot(id).he_id, static_cast<int>(ps_tag(edge)));
    EXPECT_TRUE(has(log, "<FEAT> - Tag " + std::to_string(edge) + " has status 3\n")) << log;
    ASSERT_EQ(set_suppressed(blend, false), 0);
}

class Reference_Face_Test : public Reference_Test {
protected:
    struct Ask {
        int result = 0, id = UNTOUCHED, found = UNTOUCHED, counter = 0;
        std::string log;
    };
    Ask ask(std::vector<tag_t>* tags, const std::vector<const char*>& names, int type, int ordinal,
            int room = -1, int counter = 0)
    {
        Ask a;
        a.counter = counter;
        int n = next();
        a.log = messages([&] {
            a.result = get_ref_face_gco_id(
                m_.slots(), &n, room < 0 ? capacity() : room, static_cast<int>(tags->size()),
                names.data(), tags->data(), type, ordinal, &a.counter, &a.id, &a.found);
        });
        m_.block.num_ents = n;
        return a;
    }
};

// The ordinal counts the references of the type only; the one it names is read as a new face
// whose slots' he_ids are negated, and counted. An ordinal past the matches, or a type no
// reference has, reads nothing and leaves the outputs.
TEST_F(Reference_Face_Test, TheOrdinalNamesTheReferenceOfTheTypeThatIsRead)
{
    const tag_t top = face_at(2, 20), front = face_at(1, 0);
    std::vector<tag_t> tags = {body_, top, edges_[0], front};
    const std::vector<const char*> names = {"Target Body", " Face  f1", "blend_def edge",
                                            " Face  f2"};
    ASSERT_EQ(get_parent_type_from_string(names[1]), FACE_REF);
    ASSERT_EQ(get_parent_type_from_string(names[2]), BLEND_DEF_EDGE);
    struct Case {
        int ordinal;
        int type;
        tag_t read; // NULL_TAG: nothing
    } cases[] = {
        {2, FACE_REF, front},    {1, FACE_REF, top},      {3, FACE_REF, NULL_TAG},
        {0, FACE_REF, NULL_TAG}, {1, EDGE_REF, NULL_TAG},
    };
    int counter = 5;
    for (const Case& c : cases) {
        const int before = next();
        const Ask a = ask(&tags, names, c.type, c.ordinal, -1, counter);
        const std::string what = std::to_string(c.ordinal) + " of " + std::to_string(c.type);
        if (c.read == NULL_TAG) {
            EXPECT_EQ(a.result, -1) << what;
            EXPECT_EQ(next(), before) << what;
            EXPECT_EQ(a.id, UNTOUCHED) << what;
            EXPECT_EQ(a.found, UNTOUCHED) << what;
            EXPECT_EQ(a.counter, counter) << what;
            continue;
        }
        ASSERT_EQ(a.result, 0) << what << a.log;
        EXPECT_EQ(next(), before + 14) << what;
        ASSERT_EQ(type_of(a.id), GCO_FACE) << what;
        EXPECT_EQ(m_.slot(a.id).he_id, -static_cast<int>(ps_tag(c.read))) << what;
        for (int id = before; id < next(); ++id) EXPECT_LT(m_.slot(id).he_id, 0) << id;
        expect_generator_usage(before, next());
        EXPECT_EQ(a.found, 1) << what;
        EXPECT_EQ(a.counter, ++counter) << what;
        EXPECT_TRUE(has(a.log, "<FEAT> - ref_parent_names[3] =  Face  f2\n")) << a.log;
        EXPECT_TRUE(has(a.log, "<FEAT> ==> processing face - feature ref type 14\n")) << a.log;
    }
}

// One face NX gives twice is read twice: two ZID faces, each with slots of its own.
TEST_F(Reference_Face_Test, OneFaceGivenTwiceGivesTwoFaces)
{
    const tag_t top = face_at(2, 20);
    std::vector<tag_t> tags = {top, top};
    const std::vector<const char*> names = {"Face_ref", "Face_ref"};
    const Ask first = ask(&tags, names, FACE_REF, 1);
    const Ask second = ask(&tags, names, FACE_REF, 2);
    ASSERT_EQ(first.result, 0) << first.log;
    ASSERT_EQ(second.result, 0) << second.log;
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(second.id - first.id, 14);
    EXPECT_EQ(m_.slot(first.id).he_id, m_.slot(second.id).he_id);
}

// A reference that cannot be read clears the outputs and the walk goes on: NX refusing the
// kernel tag, a block without room for the face. A null tag among the matches is said and
// passed over, and an object of the type that is neither face nor datum plane is not read.
TEST_F(Reference_Face_Test, AReferenceThatCannotBeReadClearsTheOutputs)
{
    nx_reader_environment.debug = false;
    const tag_t top = face_at(2, 20);
    const std::string ps_top = std::to_string(ps_tag(top));
    struct Case {
        const char* what;
        std::vector<tag_t> tags;
        const char* faults;
        int room;
        std::string line;
        int id, found;
    } cases[] = {
        {"no kernel tag",
         {top},
         "UF_PS_ask_ps_tag_of_object=ifail:947002@1",
         -1,
         "<FEAT> - ERROR - getting ps tag for face " + std::to_string(top) + "\n",
         0,
         0},
        {"a full block",
         {top},
         "",
         next() + 13,
         "<FEAT> - ERROR - reading face " + ps_top + " via PS\n",
         0,
         0},
        {"a null tag",
         {NULL_TAG},
         "",
         -1,
         "<FEAT> - Error - face tag returned is a NULL TAG\n",
         UNTOUCHED,
         UNTOUCHED},
        {"an edge named a face", {edges_[0]}, "", -1, "", UNTOUCHED, UNTOUCHED},
    };
    for (Case& c : cases) {
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        const int before = next();
        const Ask a = ask(&c.tags, {"Face_ref"}, FACE_REF, 1, c.room);
        EXPECT_EQ(a.result, -1) << c.what;
        EXPECT_TRUE(has(a.log, c.line)) << c.what << ": " << a.log;
        EXPECT_EQ(a.id, c.id) << c.what;
        EXPECT_EQ(a.found, c.found) << c.what;
        EXPECT_EQ(a.counter, 0) << c.what;
        EXPECT_LE(next(), c.room < 0 ? capacity() : c.room) << c.what;
        if (c.room < 0) {
            EXPECT_EQ(next(), before) << c.what;
        }
        ASSERT_EQ(nx_inject_faults(""), 0);
    }
}

// Every matching reference that is not alive is said and replaced in the caller's tags by its
// alive successor, also one that is not read; a dead face without one is not read and clears
// the outputs.
TEST_F(Reference_Face_Test, DeadReferencesAreReplacedByTheirAliveSuccessors)
{
    const tag_t top = face_at(2, 20), front = face_at(1, 0), back = face_at(1, 50);
    cut_top_away();
    std::vector<tag_t> tags = {top, body_, top};
    const std::vector<const char*> names = {"Face_ref", "Target Body", "Face_ref"};
    const std::string faults = "UF_MODL_ask_alive_face=answer:" + std::to_string(front) +
                               "@1;UF_MODL_ask_alive_face=answer:" + std::to_string(back) + "@2";
    ASSERT_EQ(nx_inject_faults(faults.c_str()), 0);
    const Ask a = ask(&tags, names, FACE_REF, 1);
    ASSERT_EQ(a.result, 0) << a.log;
    EXPECT_EQ(tags, (std::vector<tag_t>{front, body_, back}));
    EXPECT_EQ(m_.slot(a.id).he_id, -static_cast<int>(ps_tag(front)));
    EXPECT_EQ(occurrences(a.log,
                          "<FEAT> - Error - face tag '" + std::to_string(top) + "' is not alive\n"),
              2)
        << a.log;

    nx_reader_environment.debug = false;
    tags = {top};
    const int before = next();
    const Ask dead = ask(&tags, {"Face_ref"}, FACE_REF, 1);
    EXPECT_EQ(dead.result, -1);
    EXPECT_EQ(tags, (std::vector<tag_t>{top}));
    EXPECT_EQ(dead.id, 0);
    EXPECT_EQ(dead.found, 0);
    EXPECT_EQ(next(), before);
    EXPECT_TRUE(has(dead.log, "<FEAT> - ERROR - face " + std::to_string(top) + " is NOT ALIVE\n"))
        << dead.log;
}

// A datum plane reference becomes a plane of the plane's layer, hidden when it is blanked, of
// usage 'g' and he_id -1: asked again, it is read again into a new slot. A plane slot read before
// with the plane's tag as he_id is taken instead and said whatever KWL_DEBUG says. A full block
// reads no plane.
TEST_F(Reference_Face_Test, ADatumPlaneIsReadAsAPlaneAgainEveryTime)
{
    const double origin[3] = {0, 0, 5}, normal[3] = {0, 0, 1};
    tag_t plane = NULL_TAG;
    ASSERT_EQ(nx_create_datum_plane(origin, normal, 10, &plane), 0);
    ASSERT_EQ(UF_OBJ_set_layer(plane, 7), 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(plane, UF_OBJ_BLANKED), 0);
    std::vector<tag_t> tags = {plane};
    const std::vector<const char*> names = {"Face_ref"};
    const Ask first = ask(&tags, names, FACE_REF, 1);
    ASSERT_EQ(first.result, 0) << first.log;
    ASSERT_EQ(first.id, next() - 1);
    const GCO_Data& s = m_.slot(first.id);
    ASSERT_EQ(type_of(first.id), GCO_PLANE);
    EXPECT_EQ(s.he_id, -1);
    EXPECT_EQ(s.header->layer_number, 7);
    EXPECT_EQ(s.header->visible, 'n');
    EXPECT_EQ(s.header->usage, 'g');
    EXPECT_EQ(s.header->realm, 'm');
    EXPECT_EQ(s.header->status, 'y');
    EXPECT_EQ(s.relations, nullptr);
    EXPECT_EQ(s.attributes, nullptr);
    EXPECT_NEAR(m_.record<GCO_Plane>(first.id)->org.z, 5.0, 1e-9);
    EXPECT_EQ(first.found, 1);
    EXPECT_EQ(first.counter, 1);

    const Ask again = ask(&tags, names, FACE_REF, 1);
    ASSERT_EQ(again.result, 0) << again.log;
    EXPECT_EQ(again.id, first.id + 1) << "read again";

    nx_reader_environment.debug = false;
    m_.slot(again.id).he_id = static_cast<int>(plane);
    m_.slot(again.id).header->usage = 'n';
    const int before = next();
    const Ask found = ask(&tags, names, FACE_REF, 1);
    ASSERT_EQ(found.result, 0) << found.log;
    EXPECT_EQ(found.id, again.id);
    EXPECT_EQ(next(), before);
    EXPECT_EQ(m_.slot(again.id).header->usage, 'g');
    EXPECT_TRUE(has(found.log, "<FEAT> - plane " + std::to_string(plane) +
                                   " already read into gco at pos " + std::to_string(again.id) +
                                   "\n"))
        << found.log;

    m_.slot(again.id).he_id = -1;
    const std::string error = "<FEAT> - ERROR - reading datum plane entity (plane - ug tag " +
                              std::to_string(plane) + ")\n";
    for (const char* faults : {"", "uf5375=ifail:947002@1"}) {
        ASSERT_EQ(nx_inject_faults(faults), 0);
        const Ask failed = ask(&tags, names, FACE_REF, 1, *faults ? -1 : next());
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_EQ(failed.result, -1) << faults;
        EXPECT_EQ(next(), before) << faults;
        EXPECT_EQ(m_.slot(before).header, nullptr) << faults;
        EXPECT_EQ(failed.found, 0) << faults;
        EXPECT_EQ(failed.id, 0) << faults;
        EXPECT_TRUE(has(failed.log, error)) << faults << ": " << failed.log;
    }
}

// Arguments without outputs or a block in use, or references without names or tags, read
// nothing: -1.
TEST_F(Reference_Face_Test, ArgumentsWithoutOutputsOrBlockReadNothing)
{
    std::vector<tag_t> tags = {face_at(2, 20)};
    const char* names[] = {"Face_ref"};
    int n = next(), counter = 0, id = UNTOUCHED, found = UNTOUCHED, past = capacity() + 1;
    GCO_Data* s = m_.slots();
    const int room = capacity();
    tag_t* t = tags.data();
    EXPECT_EQ(
        get_ref_face_gco_id(nullptr, &n, room, 1, names, t, FACE_REF, 1, &counter, &id, &found),
        -1);
    EXPECT_EQ(get_ref_face_gco_id(s, &past, room, 1, names, t, FACE_REF, 1, &counter, &id, &found),
              -1);
    EXPECT_EQ(get_ref_face_gco_id(s, &n, room, 1, nullptr, t, FACE_REF, 1, &counter, &id, &found),
              -1);
    EXPECT_EQ(
        get_ref_face_gco_id(s, &n, room, 1, names, nullptr, FACE_REF, 1, &counter, &id, &found),
        -1);
    EXPECT_EQ(get_ref_face_gco_id(s, &n, room, 1, names, t, FACE_REF, 1, nullptr, &id, &found), -1);
    EXPECT_EQ(get_ref_face_gco_id(s, &n, room, 1, names, t, FACE_REF, 1, &counter, nullptr, &found),
              -1);
    EXPECT_EQ(get_ref_face_gco_id(s, &n, room, 1, names, t, FACE_REF, 1, &counter, &id, nullptr),
              -1);
    const char* no_name[] = {nullptr};
    EXPECT_EQ(get_ref_face_gco_id(s, &n, room, 1, no_name, t, FACE_REF, 1, &counter, &id, &found),
              -1);
    EXPECT_EQ(
        get_ref_face_gco_id(s, &n, room, 0, nullptr, nullptr, FACE_REF, 1, &counter, &id, &found),
        -1);
    EXPECT_EQ(n, next());
    EXPECT_EQ(id, UNTOUCHED);
    EXPECT_EQ(found, UNTOUCHED);
    EXPECT_EQ(counter, 0);
    int edge_id = UNTOUCHED;
    EXPECT_EQ(get_alive_edge_gco_id(edges_[0], s, room, &past, &edge_id), -1);
    EXPECT_EQ(get_alive_edge_gco_id(edges_[0], s, room, &n, nullptr), -1);
    EXPECT_EQ(get_alive_edge_gco_id(edges_[0], nullptr, room, &n, &edge_id), -1);
    EXPECT_EQ(edge_id, UNTOUCHED);
}

class Smart_Container_Test : public Reference_Test {
protected:
    tag_t container(int subtype, int rules, const std::vector<tag_t>& members)
    {
        tag_t c = NULL_TAG;
        EXPECT_EQ(nx_create_smart_container(subtype, rules, members.data(),
                                            static_cast<int>(members.size()), &c),
                  0);
        return c;
    }
};

// A smart container among a blend's references is no edge: the edge read says so whatever
// KWL_DEBUG says and answers REFERENCE_SMART_CONTAINER, the block untouched.
TEST_F(Smart_Container_Test, AContainerIsNoEdgeAndLeavesTheBlockUntouched)
{
    nx_reader_environment.debug = false;
    const tag_t box = container(NX_SMART_WIREFRAME_CONTAINER, 1, {edges_[0], edges_[1]});
    const int before = next();
    int id = UNTOUCHED, n = before;
    std::string log = messages(
        [&] { EXPECT_EQ(get_alive_edge_gco_id(box, m_.slots(), capacity(), &n, &id), -99); });
    EXPECT_EQ(REFERENCE_SMART_CONTAINER, -99);
    EXPECT_EQ(n, before);
    EXPECT_EQ(id, UNTOUCHED);
    for (int slot = before; slot < capacity(); ++slot)
        ASSERT_EQ(m_.slot(slot).header, nullptr) << slot;
    EXPECT_TRUE(has(log, "<FEAT> INFO : parent object " + std::to_string(box) +
                             " is (new) smart container type\n"))
        << log;
}

// A face container's faces are added to the references after those given, each named
// "Face_ref" (a face reference), the names first made as long as the tags; the face references
// then read them. Empty, or refused by NX, it adds nothing; a container answers
// REFERENCE_SMART_CONTAINER whatever it held.
TEST_F(Smart_Container_Test, AFaceContainerAddsItsFacesAsFaceReferences)
{
    const tag_t top = face_at(2, 20), front = face_at(1, 0);
    const tag_t box = container(NX_SMART_FACE_CONTAINER, 3, {top, front});
    std::vector<tag_t> tags = {body_, box};
    std::vector<std::string> names = {"Target Body"};
    std::string log;
    log = messages([&] { EXPECT_EQ(add_smart_face_container_faces(box, &tags, &names), -99); });
    EXPECT_EQ(tags, (std::vector<tag_t>{body_, box, top, front}));
    EXPECT_EQ(names, (std::vector<std::string>{"Target Body", "", "Face_ref", "Face_ref"}));
    EXPECT_EQ(get_parent_type_from_string("Face_ref"), FACE_REF);
    EXPECT_TRUE(has(log, "<FEAT> - 3 rules returned from container\n")) << log;
    EXPECT_TRUE(has(log, "<FEAT> - 2 faces returned from container\n")) << log;

    std::vector<const char*> texts;
    for (const std::string& n : names) texts.push_back(n.c_str());
    int n = next(), counter = 0, id = -1, found = 0;
    ASSERT_EQ(get_ref_face_gco_id(m_.slots(), &n, capacity(), static_cast<int>(tags.size()),
                                  texts.data(), tags.data(), FACE_REF, 2, &counter, &id, &found),
              0);
    m_.block.num_ents = n;
    EXPECT_EQ(m_.slot(id).he_id, -static_cast<int>(ps_tag(front)));

    const tag_t empty = container(NX_SMART_FACE_CONTAINER, 1, {});
    const tag_t wires = container(NX_SMART_WIREFRAME_CONTAINER, 0, {edges_[0]});
    struct Case {
        const char* what;
        tag_t object;
        const char* faults;
        std::string line;
    } cases[] = {
        {"an empty container", empty, "", "<FEAT> - 0 faces returned from container\n"},
        {"a wireframe container", wires, "",
         "ERROR : Error calling UF_MODL_ask_smart_face_container - "},
        {"NX refusing", box, "UF_MODL_ask_smart_face_container=ifail:947002@1",
         "ERROR : Error calling UF_MODL_ask_smart_face_container - "},
    };
    for (const Case& c : cases) {
        std::vector<tag_t> t = {top};
        std::vector<std::string> m = {"Face_ref"};
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        log = messages([&] { EXPECT_EQ(add_smart_face_container_faces(c.object, &t, &m), -99); });
        ASSERT_EQ(nx_inject_faults(""), 0);
        EXPECT_EQ(t, (std::vector<tag_t>{top})) << c.what;
        EXPECT_EQ(m, (std::vector<std::string>{"Face_ref"})) << c.what;
        EXPECT_TRUE(has(log, c.line)) << c.what << ": " << log;
    }
}

// An object that is no container changes nothing and answers 0, as does one whose type NX
// cannot give.
TEST_F(Smart_Container_Test, AnObjectThatIsNoContainerChangesNothing)
{
    std::vector<tag_t> tags = {faces_[0]};
    std::vector<std::string> names = {"Face_ref"};
    EXPECT_EQ(add_smart_face_container_faces(faces_[1], &tags, &names), 0);
    ASSERT_EQ(nx_inject_faults("UF_OBJ_ask_type_and_subtype=ifail:947002@1"), 0);
    EXPECT_EQ(add_smart_face_container_faces(faces_[1], &tags, &names), 0);
    ASSERT_EQ(nx_inject_faults(""), 0);
    EXPECT_EQ(tags, (std::vector<tag_t>{faces_[0]}));
    EXPECT_EQ(names, (std::vector<std::string>{"Face_ref"}));
    EXPECT_EQ(add_smart_face_container_faces(faces_[1], nullptr, &names), -1);
}

} // namespace
