// Associativity entries and point parents in the part file: a PMI object's entries (objects,
// view, point type, point, in order, objects written after it among them) and a point's parents come
// back in another process after a save; a deleted parent is left out; a damaged association or
// point_parents record refuses the file with its line, as the fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

std::string name_of(tag_t o)
{
    // The buffer starts empty and the return code is ignored, so no object and an object without a
    // name both come out as an empty string.
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o != NULL_TAG) UF_OBJ_ask_name(o, name);
    return name;
}

// Every GD&T-typed PMI object's entries and every point's parents, by name.
std::string describe(tag_t part)
{
    // Names are written instead of tags because tags belong to one session, while this text has to
    // compare equal between two processes.
    std::ostringstream out;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_gdt_type, &o) == 0 && o != NULL_TAG) {
        int n = 0;
        UF_DRF_assoc_data_t* e = nullptr;
        // The count starts at 0 and the pointer at null, so an object without entries still gets
        // its line, with nothing after the colon.
        UF_DRF_ask_associativity_data(o, &n, &e);
        out << name_of(o) << ":";
        for (int k = 0; k < n; ++k) {
            out << " {" << name_of(e[k].assoc_object_1) << "," << name_of(e[k].assoc_object_2)
                << "," << name_of(e[k].object_view) << "," << e[k].point_type;
            const double* q = e[k].assoc_point;
            // A point at the origin is left out, so the text does not tell a stored 0,0,0 from no
            // point. The entry with 1.25, 0, -3 adds " at 1.25,0,-3".
            if (q[0] != 0 || q[1] != 0 || q[2] != 0)
                out << " at " << q[0] << "," << q[1] << "," << q[2];
            out << "}";
        }
        out << "\n";
        UF_free(e);
    }
    // Running to its end leaves o at NULL_TAG, which is also what starts this second walk at the
    // first point.
    while (UF_OBJ_cycle_objs_in_part(part, UF_point_type, &o) == 0 && o != NULL_TAG) {
        int n = 0;
        tag_t* parents = nullptr;
        UF_SO_ask_parents(o, UF_SO_ASK_FACES_AND_EDGES, &n, &parents);
        out << name_of(o) << " <-";
        for (int k = 0; k < n; ++k) out << " " << name_of(parents[k]);
        out << "\n";
        UF_free(parents);
    }
    return out.str();
}

// Returns the tag it was given, so an object can be made and named in one expression.
tag_t named(tag_t t, const char* name)
{
    EXPECT_EQ(UF_OBJ_set_name(t, name), 0);
    return t;
}

class Nx_Association_Records : public Nx_Test {
protected:
    // PMI "A1" associated with P1 (an end point, in view FRONT), with nothing but a point type,
    // and with P3 (made after it) as its second object; P2 made on P1, a deleted point and P3.
    void make_part()
    {
        part_ = new_part("assoc.prt");
        const tag_t p1 = named(point(1, 0, 0), "P1"), p2 = named(point(2, 0, 0), "P2");
        // Left without a name on purpose for the output: if it stayed among P2's parents after the
        // delete, describe would write an empty name, giving two blanks between P1 and P3 and
        // failing the expected text.
        const tag_t gone = point(9, 9, 9);
        Nx_Model_View_Spec spec;
        spec.name = "FRONT";
        tag_t front = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&spec, &front), 0);
        tag_t a = NULL_TAG;
        ASSERT_EQ(nx_create_pmi_object(UF_gdt_type, 0, &a), 0);
        named(a, "A1");
        // Because P3 comes after A1, A1's third entry refers to an object the reader has not met
        // yet when it goes through the file in order.
        const tag_t p3 = named(point(3, 0, 0), "P3");
        // The fields set are the first object, the second object, the view and the point type. The
        // point itself is not listed, so it starts as 0,0,0 and only the first entry is given one
        // below.
        UF_DRF_assoc_data_t entries[] = {{p1, NULL_TAG, front, 1},
                                         {NULL_TAG, NULL_TAG, NULL_TAG, 7},
                                         {NULL_TAG, p3, NULL_TAG, 2}};
        entries[0].assoc_point[0] = 1.25, entries[0].assoc_point[2] = -3;
        ASSERT_EQ(nx_set_associativity_data(a, 3, entries), 0);
        // The deleted point stands in the middle, so dropping it must close the gap and keep P1
        // before P3.
        const tag_t parents[] = {p1, gone, p3};
        ASSERT_EQ(nx_set_point_parents(p2, 3, parents), 0);
        ASSERT_EQ(UF_OBJ_delete_object(gone), 0);
    }

    // Returns the text of the saved file. It closes the part first, so make_part must have run and
    // part_ must not be used afterwards.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("assoc.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// The round-trip test names this suite as a string when it starts the child process, so the two
// spellings must be changed together.
TEST(Nx_Association_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Association_Records", describe);
}

TEST_F(Nx_Association_Records, EntriesAndParentsComeBackInAnotherProcess)
{
    make_part();
    const std::string expected = describe(part_);
    // These two checks pin the content before the save. Without them, two equally empty
    // descriptions would pass the comparison with the child.
    EXPECT_NE(expected.find("A1: {P1,,FRONT,1 at 1.25,0,-3} {,,,7} {,P3,,2}\n"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("P2 <- P1 P3\n"), std::string::npos) << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Association_Records_Child", path("assoc.prt"),
                                         path("child.txt")),
              expected);
}

using record_edits::line_of;
using record_edits::replaced;

// The line with the value of field key (up to the next blank) replaced.
std::string with_field(std::string line, const std::string& key, const std::string& value)
{
    // The blank in front makes the key match a whole field name only. In "a view=@3 b" the match
    // is at 1, and 1 + 4 + 2 = 7 is where "@3" starts. For the last field no blank follows, and
    // replace then runs to the end of the line. A missing key gives the line back unchanged.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return line;
    const size_t from = at + key.size() + 2;
    return line.replace(from, line.find(' ', from) - from, value);
}

TEST_F(Nx_Association_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    const std::string entry = line_of(good, "association ");
    const std::string parents = line_of(good, "point_parents ");
    ASSERT_FALSE(entry.empty() || parents.empty()) << good;
    const std::string point = line_of(good, "point ");
    // "point id=" is 9 characters long and "association of=@" is 16, so both cuts start at the
    // number itself and end at the next blank. A change to how these records begin must change
    // these offsets too.
    const std::string point_id = point.substr(9, point.find(' ', 9) - 9);
    const std::string owner_id = entry.substr(16, entry.find(' ', 16) - 16);
    // Edits one record and puts it back into the otherwise good text, so each case holds a single
    // fault.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // One parent plus NX_POINT_PARENTS_MAX more is already one over the limit, before the record's
    // own parents follow.
    std::string many = " parents=1";
    for (int i = 0; i < NX_POINT_PARENTS_MAX; ++i) many += ",1";
    struct Case {
        std::string text;
        const char* reason;
    };
    // Putting 999 in front of or in place of an id makes it name nothing, while the swapped ids
    // name real objects of a kind the field does not take. An entry may not name its own PMI
    // object either. 4294967296 is 2 to the 32nd, which a 32-bit field would cut to 0. An empty
    // reason accepts any wording, so those cases check only the refusal and the line. The last
    // case repeats a whole valid record at the end.
    const Case cases[] = {
        {in(entry, "object1=@", "object1=@999"), "names no object"},
        {in(entry, "of=@" + owner_id, "of=@" + point_id), "names no drafting object"},
        {in(entry, "of=@" + owner_id, "of=@999"), "names no drafting object"},
        {replaced(good, entry, with_field(entry, "object1", "@" + owner_id)), "names no object"},
        {replaced(good, entry, with_field(entry, "view", "@" + point_id)), "names no view"},
        {in(entry, "object1=@", "object1=@1 x=@"), ""},
        {in(entry, " point_type=1", " point_type=4294967296"), "bad value of field"},
        {in(entry, " point_type=1", ""), ""},
        {in(entry, " point=1.25,0,-3", " point=1.25,0"), "bad value of field"},
        {in(entry, " point=1.25,0,-3", " point=1.25,0,inf"), "bad value of field"},
        {in(parents, "point_parents of=@", "point_parents of=@999"), "names no point"},
        {in(parents, " parents=", " parents=999,"), "names no parent"},
        {in(parents, " parents=", many + ","), "bad number of point parents"},
        {good + parents + "\n", "a second point_parents of the point"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // An edit that found nothing to replace would leave the good text, so this stops the case
        // before it tests an undamaged file.
        ASSERT_NE(k.text, good);
        // Starts as a value other than NULL_TAG, so the check below shows that the failed load
        // cleared it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        // The name passed to the load call is the one that appears in the message, followed by the
        // line.
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
}

TEST_F(Nx_Association_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "associations.prt");
    tag_t part = NULL_TAG;
    std::string message;
    // The text is loaded straight from memory. This seed has to stay loadable, since the
    // descriptions below depend on its objects and their names.
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    EXPECT_NE(described.find("A1: {P1,,,1 at 0.5,0,2} {,P2,,2}\n"), std::string::npos) << described;
    EXPECT_NE(described.find("P2 <- P1\n"), std::string::npos) << described;
    const std::string bad = quillon_test::read_all(dir + "associations_bad_parent.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    // The reason is checked along with the status, so the seed must keep failing on its parent
    // record and not on some earlier damage.
    EXPECT_NE(message.find("names no parent"), std::string::npos) << message;
}

} // namespace
