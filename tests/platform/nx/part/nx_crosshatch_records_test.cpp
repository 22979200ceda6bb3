// Crosshatch records: a model crosshatch of two boundaries (a square round a circle), one on a
// drawing's sheet view and one whose boundary lost a curve come back in another process after a
// save, their hatch derived again from their curves and preferences (nothing of it stored); a
// damaged crosshatch record refuses the file with its line, as the fuzz seeds show.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Only the first entry is set, so the walk in describe_hatch asks for one kind of annotation data,
// the lines, and skips the rest.
const int kLines[NX_ANN_MASK_SIZE] = {1, 0, 0, 0};

std::string name_of(tag_t o)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(o, name);
    return name;
}

// A crosshatch's hatch as the walk gives it: per line its segments' ends.
void describe_hatch(std::ostringstream& out, tag_t o)
{
    // cycle is the walk's own bookmark: it starts at 0, is handed back unchanged to the next call,
    // and reads 0 again once there is nothing more to give.
    int cycle = 0, lines = 0;
    // The bound keeps a walk that never comes back to 0 from hanging the test; it would show up as
    // a wrong line count instead.
    for (int guard = 0; guard < 1000; ++guard) {
        int data[NX_ANN_DATA_SIZE] = {}, type = 0, form = 0, segments = 0;
        double origin[3], angle = 0;
        if (UF_DRF_ask_ann_data(&o, kLines, &cycle, data, &type, &form, &segments, origin,
                                &angle) != 0 ||
            cycle == 0)
            break;
        ++lines;
        out << " [";
        // Segments are numbered from 1, so the loop includes the count itself. A hatch line cut by
        // a hole prints two pairs of ends inside one pair of brackets.
        for (int s = 1; s <= segments; ++s) {
            double a[2], b[2];
            if (UF_DRF_ask_ann_line_seg_ends(s, data, a, b) == 0)
                out << " " << a[0] << "," << a[1] << "-" << b[0] << "," << b[1];
        }
        out << " ]";
    }
    out << " lines=" << lines;
}

// Every crosshatch of the part: name, colour, view dependence, its hatch and a kept preference.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // Descriptions are compared as text between two processes; the stream's default of six digits
    // could hide a small change in a coordinate.
    out.precision(12);
    tag_t o = NULL_TAG;
    // NULL_TAG starts the cycle and marks its end. The tag found last is handed in to get the
    // next, so the loop body must leave o alone.
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        int type = 0, subtype = 0, dependent = 0;
        UF_OBJ_ask_type_and_subtype(o, &type, &subtype);
        if (subtype != UF_draft_crosshatch_subtype) continue;
        char view[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_disp_props_t d;
        UF_OBJ_ask_display_properties(o, &d);
        uc6409(o, &dependent, view);
        out << name_of(o) << " color=" << d.color << " dependent=" << view;
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", s[NX_DRF_SYMBOL_BUFSIZE] = "";
        // The status is printed ahead of the angle, and the angle must be read after the call has
        // filled it, an order that << guarantees from C++17 on. The array starts at zero, so a
        // refused call shows its status and then 0, as the seed test expects with "947014,0".
        out << " angle=" << UF_DRF_ask_object_preferences(o, integers, reals, r, s) << ","
            << reals[NX_DRF_MPR_CROSSHATCH_ANGLE];
        describe_hatch(out, o);
        out << "\n";
    }
    return out.str();
}

// make_part fills a new part and keeps its tag in part_; saved writes that part, closes it and
// returns the file's text. A test that wants describe to see the live part has to call it between
// the two.
class Nx_Crosshatch_Records : public Nx_Test {
protected:
    static tag_t line(double x1, double y1, double x2, double y2)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x1, l.start_point[1] = y1;
        l.end_point[0] = x2, l.end_point[1] = y2;
        tag_t tag = NULL_TAG;
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
        return tag;
    }

    // The sides run bottom, right, top, left, each starting where the one before ends, so the four
    // form one closed boundary. make_part relies on this order when it deletes index 2, the top
    // side.
    static std::vector<tag_t> square(double x0, double y0, double side)
    {
        const double x1 = x0 + side, y1 = y0 + side;
        return {line(x0, y0, x1, y0), line(x1, y0, x1, y1), line(x1, y1, x0, y1),
                line(x0, y1, x0, y0)};
    }

    // Sets the preferences that crosshatches made afterwards take up. The current values are asked
    // first, so that the entries not named here go back as they were.
    static void preferences(double angle, double distance)
    {
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
        // These values are also search text: the damaged-record test looks for " material=7", "
        // color=11", " density=3" and " tolerance=0.01" in the saved line, and describe is
        // expected to print color=11. Change them here and there together.
        integers[NX_DRF_MPI_CROSSHATCH_MATERIAL] = 7;
        integers[NX_DRF_MPI_CROSSHATCH_COLOR] = 11;
        integers[NX_DRF_MPI_CROSSHATCH_DENSITY] = 3;
        reals[NX_DRF_MPR_CROSSHATCH_ANGLE] = angle;
        reals[NX_DRF_MPR_CROSSHATCH_DISTANCE] = distance;
        reals[NX_DRF_MPR_CROSSHATCH_TOLERANCE] = 0.01;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
    }

    // counts holds the number of curves in each boundary and curves lists them all in one row,
    // boundary after boundary, so the counts must add up to the length of curves. The ring passes
    // {4, 1} with five curves. A NULL_TAG view makes a crosshatch of the model.
    static tag_t hatch(const std::vector<int>& counts, const std::vector<tag_t>& curves, tag_t view)
    {
        tag_t h = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_crosshatch(static_cast<int>(counts.size()), counts.data(),
                                           curves.data(), view, &h),
                  0);
        return h;
    }

    // In the model: "RING", a 40 x 40 square round a circle of radius 10, at 30 degrees; a
    // square that loses a side after its crosshatch is made. On drawing "SH1": "SHEET_HATCH", a
    // square drawn on the sheet, hatched in its sheet view at 0 degrees; "MEMBER_HATCH", a model
    // square seen at scale 2 in member view "TOP@1" placed at (50, 60).
    void make_part()
    {
        part_ = new_part("hatch.prt");
        // Holds for both RING and OPENED, as the preferences are not changed again until the
        // drawing is open.
        preferences(30, 4);
        std::vector<tag_t> ring = square(0, 0, 40);
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_s a;
        ASSERT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        // A full turn in radians, which makes the arc a circle and so a closed boundary on its
        // own.
        a.end_angle = 2 * kPi;
        a.arc_center[0] = a.arc_center[1] = 20;
        a.radius = 10;
        tag_t circle = NULL_TAG;
        ASSERT_EQ(UF_CURVE_create_arc(&a, &circle), 0);
        // The circle goes last, to match the 1 in {4, 1}. With centre (20, 20) and radius 10 it
        // spans 10 to 30 both ways and lies wholly inside the square, so it cuts a hole in the
        // hatch.
        ring.push_back(circle);
        ASSERT_EQ(UF_OBJ_set_name(hatch({4, 1}, ring, NULL_TAG), "RING"), 0);
        const std::vector<tag_t> open = square(100, 0, 10);
        ASSERT_EQ(UF_OBJ_set_name(hatch({4}, open, NULL_TAG), "OPENED"), 0);
        // Deleted only after the crosshatch was made from it. The crosshatch itself stays in the
        // part, but its boundary is no longer closed, so describe finds it with lines=0.
        ASSERT_EQ(UF_OBJ_delete_object(open[2]), 0);
        // Drawn before the drawing is opened, so this square belongs to the model; the one at
        // (200, 100) is made after the opening and lies on the sheet.
        const std::vector<tag_t> seen = square(0, 0, 10);
        Nx_Model_View_Spec spec;
        spec.name = "TOP";
        tag_t top = NULL_TAG, member = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&spec, &top), 0);
        tag_t sheet = NULL_TAG, sheet_view = NULL_TAG;
        ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
        ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
        ASSERT_EQ(UF_DRAW_ask_view_of_drawing(sheet, &sheet_view), 0);
        // RING and OPENED keep their 30 degrees after this change, which the expected "angle=0,30"
        // checks.
        preferences(0, 3);
        ASSERT_EQ(UF_OBJ_set_name(hatch({4}, square(200, 100, 12), sheet_view), "SHEET_HATCH"), 0);
        UF_DRAW_view_info_t info;
        ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        // With the reference point below, model x from 0 to 10 lands at 50 + 2 * 0 = 50 to 50 + 2
        // * 10 = 70 on the sheet, the ends the first test looks for. The hatch distance of 3 is
        // not scaled: the lines stay 3 apart on the sheet.
        info.view_scale = 2;
        const double reference[2] = {50, 60};
        ASSERT_EQ(UF_DRAW_import_view_nocheck(sheet, top, reference, &info, &member), 0);
        ASSERT_EQ(UF_OBJ_set_name(hatch({4}, seen, member), "MEMBER_HATCH"), 0);
    }

    // The part is closed here, so part_ must not be used afterwards. Closing also means the file,
    // not the part in memory, is what later steps work from.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("hatch.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// Run in the second process: reopened_in_child is given this suite's name as a string, so renaming
// the suite means changing that string too.
TEST(Nx_Crosshatch_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Crosshatch_Records", describe);
}

TEST_F(Nx_Crosshatch_Records, CrosshatchesComeBackInAnotherProcessWithTheSameHatch)
{
    make_part();
    // Taken before saved closes the part. The child's description of the reopened file is compared
    // with this whole text, so any difference in a name, colour, view, angle or hatch end fails
    // the test.
    const std::string expected = describe(part_);
    // The ring's lines across the circle are cut in two; the sheet's lie at y = 103, 106, 109.
    EXPECT_NE(expected.find("RING color=11 dependent= angle=0,30 ["), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("OPENED color=11 dependent= angle=0,30 lines=0\n"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("SHEET_HATCH color=11 dependent=SH1@0 angle=0,0 [ 200,103-212,103 ] "
                            "[ 200,106-212,106 ] [ 200,109-212,109 ] lines=3\n"),
              std::string::npos)
        << expected;
    // The member view shows the 10 x 10 square as (50, 60) - (70, 80): lines y = 70 + 3k.
    EXPECT_NE(expected.find("MEMBER_HATCH color=11 dependent=TOP@1 angle=0,0 [ 50,61-70,61 ] "),
              std::string::npos)
        << expected;
    const std::string text = saved();
    EXPECT_NE(text.find("crosshatch id="), std::string::npos) << text;
    // A crosshatch has a record of its own and must not be written as a general PMI object as
    // well.
    EXPECT_EQ(text.find("pmi_object"), std::string::npos) << text;
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Crosshatch_Records_Child", path("hatch.prt"),
                                         path("child.txt")),
              expected);
}

using record_edits::line_of;
using record_edits::replaced;

// The first crosshatch line's field key=value.
std::string value_of(const std::string& line, const std::string& key)
{
    // The leading space makes the key match from its start, so "id" is not found inside a longer
    // key that ends in it. In "crosshatch id=5 counts=4,1" the key "counts" is found at 15, and
    // the value starts at 15 + 6 + 2 = 23, past the space and the equals sign.
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t from = at + key.size() + 2;
    // For the last field of a line find gives npos; the length is then huge and substr cuts it to
    // what is left.
    return line.substr(from, line.find(' ', from) - from);
}

TEST_F(Nx_Crosshatch_Records, DamagedCrosshatchRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // RING was made first, so its record is the one found; the cases below depend on that, since
    // they look for " counts=4,1".
    const std::string ring = line_of(good, "crosshatch ");
    ASSERT_FALSE(ring.empty()) << good;
    const std::string curves = value_of(ring, "curves");
    const std::string first = curves.substr(0, curves.find(','));
    // Puts the first id in place of the last: 12,13,14,15,16 would become 12,13,14,15,12. There
    // are still five curves to match the counts, so the repeated curve is the only thing wrong.
    const std::string with_first_twice = curves.substr(0, curves.rfind(',')) + "," + first;
    // The id of a matrix: an object that does exist but is no curve. The case with 999 covers an
    // id that names nothing.
    const std::string point_id = value_of(line_of(good, "matrix "), "id");
    std::string thousand_ones; // with the 4: a boundary past the most a record holds
    for (int i = 0; i < 1000; ++i) thousand_ones += ",1";
    ASSERT_FALSE(curves.empty() || point_id.empty()) << good;
    struct Case {
        std::string text;
        const char* reason;
    };
    // The edit is made inside RING's line first and that line is then swapped into the file, so
    // equal text in the other crosshatch records, such as color=11, stays as it was.
    auto in = [&](const std::string& what, const std::string& with) {
        return replaced(good, ring, replaced(ring, what, with));
    };
    // The counts 4,0 and 4,2 add up to 4 and 6 against five curves. The large numbers test the
    // reading of fields: 2147483648 is one more than a signed 32-bit integer holds, and 4294967303
    // is 2^32 + 7, which would pass as the valid material 7 if its upper bits were dropped.
    const Case cases[] = {
        {in(" counts=4,1", " counts=4,0"), "bad crosshatch boundaries"},
        {in(" counts=4,1", " counts=4,2"), "bad crosshatch boundaries"},
        {in(" counts=4,1", " counts="), "bad crosshatch boundaries"},
        {in(" counts=4,1", " counts=4,-1"), "bad crosshatch boundaries"},
        {in(" curves=" + curves, " curves=" + with_first_twice), "bad crosshatch boundaries"},
        {in(" curves=" + first, " curves=-" + first), "bad crosshatch boundaries"},
        {in(" curves=" + first, " curves=4294967296"), "bad value of field \"curves\""},
        {in(" counts=4,1", " counts=4,2147483648"), "bad value of field \"counts\""},
        {in(" counts=4,1", " counts=4" + thousand_ones), "bad crosshatch boundaries"},
        {in(" curves=" + first, " curves=" + point_id), "names no curve"},
        {in(" curves=" + first, " curves=999"), "names no curve"},
        {in(" material=7", " material=11"), "a crosshatch value out of its range"},
        {in(" color=11", " color=0"), "a crosshatch value out of its range"},
        {in(" density=3", " density=4"), "a crosshatch value out of its range"},
        {in(" distance=4", " distance=0"), "a crosshatch value out of its range"},
        {in(" tolerance=0.01", " tolerance=-0.01"), "a crosshatch value out of its range"},
        {in(" angle=30", " angle=inf"), ""},
        {in(" material=7", " material=4294967303"), "bad value of field \"material\""},
        {in(" distance=4", ""), ""},
        {in("crosshatch id=", "crosshatch id=9"), "object id"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // If the searched text were missing from the record, the edit would change nothing and the
        // case would test an undamaged file.
        ASSERT_NE(k.text, good);
        // Starts as a value other than NULL_TAG, so the check below proves that the loader resets
        // it on failure.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
    // A view or drawing that names a curve.
    // The sheet's crosshatch: the one after the drawing.
    const size_t drawn = good.find("\ncrosshatch ", good.find("\ndrawing "));
    const std::string sheet = good.substr(drawn + 1, good.find('\n', drawn + 1) - drawn - 1);
    for (const char* key : {"view", "drawing"}) {
        const std::string was = std::string(" ") + key + "=" + value_of(sheet, key);
        // The reference is well formed and its object exists, but it is a curve, so only the check
        // of the object's kind can refuse it.
        const std::string bad =
            replaced(good, sheet, replaced(sheet, was, std::string(" ") + key + "=@" + first));
        ASSERT_NE(bad, good) << key;
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << key;
        EXPECT_NE(message.find(std::string("names no ") + key), std::string::npos) << message;
    }
}

TEST_F(Nx_Crosshatch_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    // The seeds are fixture files shared with the fuzz target's folder, so this test also notices
    // when a change of format makes them useless as seeds.
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "crosshatch.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // The seed keeps no object preferences: its hatch comes from the record's own.
    EXPECT_NE(described.find("SQUARE color=6 dependent= angle=947014,0 [ "), std::string::npos)
        << described;
    EXPECT_NE(described.find(" lines=29\n"), std::string::npos) << described;
    // The arc's half disc, lines x = 200 + 2k; the ellipse's y = 300 + 3k within its box; the
    // spline's cap, lines x = 4k: none lost on the way.
    EXPECT_NE(described.find(" lines=9\n"), std::string::npos) << described;
    EXPECT_NE(described.find(" lines=5\n"), std::string::npos) << described;
    // The same message string is used again; the check below needs the text of this second load.
    const std::string bad = quillon_test::read_all(dir + "crosshatch_bad_counts.prt");
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("bad crosshatch boundaries"), std::string::npos) << message;
}

} // namespace
