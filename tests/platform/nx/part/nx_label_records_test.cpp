// Labels and GD&T symbols in the part file: rows, origin, leader, association (objects and views
// by reference), a symbol's leader type and frame corner, the text-above-leader value, plane,
// view dependence, name and colour come back in another process after a save; a damaged label
// record refuses the file with its line, as the fuzz seeds show.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawings.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// Writes a blank, the key and the values with commas between them: origin {40, 30, 0} becomes "
// origin=40,30,0".
template <typename T>
void list(std::ostringstream& out, const char* key, const T* v, int n)
{
    out << " " << key << "=";
    for (int i = 0; i < n; ++i) out << (i ? "," : "") << v[i];
}

// Objects are described by name because tags may differ between processes. NULL_TAG gives an empty
// string, as in "object2= ".
std::string name_of(tag_t o)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    if (o != NULL_TAG) UF_OBJ_ask_name(o, name);
    return name;
}

// Appends one label's data to the current line without ending it. An object without label data
// adds nothing, and one without a drafting plane stops after the "above" value. The expected
// strings in the tests depend on this exact order and spacing.
void describe_label(std::ostringstream& out, tag_t o)
{
    Nx_Label_Data data;
    if (nx_ask_label(o, &data) != 0) return;
    out << " subtype=" << data.subtype;
    for (const std::string& row : data.rows) out << " \"" << row << "\"";
    list(out, "origin", data.origin, 3);
    const UF_DRF_object_s& a = data.association;
    out << " attach=" << data.attach_type << " object=" << name_of(a.object_tag)
        << " view=" << name_of(a.object_view_tag) << " assoc=" << a.object_assoc_type << ","
        << a.object_assoc_modifier << " object2=" << name_of(a.object2_tag);
    list(out, "position", a.assoc_dwg_pos, 2);
    list(out, "model", data.model_position, 3);
    out << " leader=" << data.leader_type << " corner=" << data.frame_corner
        << " above=" << data.text_above_leader;
    tag_t drawing = NULL_TAG;
    double matrix[9], origin[3];
    if (nx_ask_drafting_plane(o, &drawing, matrix, origin) != 0) return;
    out << " drawing=" << name_of(drawing);
    list(out, "matrix", matrix, 9);
    list(out, "plane", origin, 3);
}

// Every label and symbol of the part (name, colour, view dependence, what it was made from,
// plane, a kept preference).
std::string describe(tag_t part)
{
    std::ostringstream out;
    // 17 significant digits tell any two doubles apart, so equal text means equal values. This is
    // also why 1e-7 appears as 9.9999999999999995e-08.
    out.precision(17);
    tag_t o = NULL_TAG;
    // The cycle starts from NULL_TAG and hands back NULL_TAG after the last object, so o must not
    // be changed inside the loop.
    while (UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &o) == 0 && o != NULL_TAG) {
        int dependent = 0;
        char view[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_disp_props_t d;
        UF_OBJ_ask_display_properties(o, &d);
        uc6409(o, &dependent, view);
        out << name_of(o) << " color=" << d.color << " dependent=" << view;
        describe_label(out, o);
        // Zeroed first, so that a failing query still prints a fixed value next to its status.
        int integers[NX_DRF_INTEGER_PREFERENCES] = {};
        double reals[NX_DRF_REAL_PREFERENCES] = {};
        char r[NX_DRF_SYMBOL_BUFSIZE] = "", s[NX_DRF_SYMBOL_BUFSIZE] = "";
        // The query has to fill reals before the entry is read. Since C++17 the operands of << are
        // evaluated from left to right, which gives that order within one statement.
        out << " preferences=" << UF_DRF_ask_object_preferences(o, integers, reals, r, s) << ","
            << reals[NX_NOTE_SIZE_REAL] << "\n";
    }
    return out.str();
}

// Builds an association by drawing position, which the description prints as type 5. The modifier
// and second object keep the struct's initial values, 0 and none in the expected text; callers
// that need others set them afterwards.
UF_DRF_object_s association(tag_t object, tag_t view, double x, double y)
{
    UF_DRF_object_s a;
    a.object_tag = object;
    a.object_view_tag = view;
    a.object_assoc_type = NX_DRF_ASSOC_DRAWING_POSITION;
    a.assoc_dwg_pos[0] = x;
    a.assoc_dwg_pos[1] = y;
    return a;
}

// make_part builds the part, and the tests then either describe it and compare that with a
// reopened copy, or save it and damage its text. The values in make_part are repeated in the
// expected strings and in the edits of the damaged records, so they must change together.
class Nx_Label_Records : public Nx_Test {
protected:
    // On drawing "SH1": a label tied to point "P1" in member view "FRONT@1" and a GD&T symbol
    // positioned in the sheet view; in a turned WCS a label made view independent, named and
    // coloured, whose association names a second object.
    void make_part()
    {
        part_ = new_part("labels.prt");
        int integers[NX_DRF_INTEGER_PREFERENCES];
        double reals[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        // All preferences are read first and written back with one entry changed, so the others
        // keep their values. This precedes the labels because the kept size is checked: LABEL_1
        // ends with "preferences=0,3.5".
        ASSERT_EQ(UF_DRF_ask_preferences(integers, reals, r, d), 0);
        reals[NX_NOTE_SIZE_REAL] = 3.5;
        ASSERT_EQ(UF_DRF_set_preferences(integers, reals, r, d), 0);
        const tag_t p1 = point(1, 2, 0), p2 = point(3, 4, 0);
        ASSERT_EQ(UF_OBJ_set_name(p1, "P1"), 0);
        ASSERT_EQ(UF_OBJ_set_name(p2, "P2"), 0);
        Nx_Model_View_Spec spec;
        spec.name = "FRONT";
        tag_t front = NULL_TAG, sheet = NULL_TAG, member = NULL_TAG, sheet_view = NULL_TAG;
        ASSERT_EQ(nx_create_model_view(&spec, &front), 0);
        ASSERT_EQ(nx_create_drawing("SH1", &sheet), 0);
        // The sheet is opened before the label and the symbol are made, and both are expected to
        // report drawing=SH1.
        ASSERT_EQ(UF_DRAW_open_drawing(sheet), 0);
        UF_DRAW_view_info_t info;
        ASSERT_EQ(UF_DRAW_initialize_view_info(&info), 0);
        const double reference[2] = {100, 80};
        ASSERT_EQ(UF_DRAW_import_view_nocheck(sheet, front, reference, &info, &member), 0);
        // The sheet's own view goes by the name SH1@0, while the imported member view is FRONT@1.
        ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("SH1@0", &sheet_view), 0);

        // The first row holds quotes and a backslash, which the file has to escape, and the second
        // is empty. Passing rows + 1 later makes a label from the empty row alone.
        char rows[2][NX_NOTE_ROW_SIZE] = {"<&70><+>A \"q\"\\<+><&90>", ""};
        const double at[3] = {40, 30, 0}, end[3] = {10.5, -5, 0};
        // The value is set before each object is made: the label reports 3, then the symbol -7.
        // LABEL_1 also reports -7, as it is not set again.
        ASSERT_EQ(UF_DRF_set_text_above_leader(3), 0);
        UF_DRF_object_s tied = association(p1, member, 12.25, 7);
        tag_t label = NULL_TAG, symbol = NULL_TAG, free = NULL_TAG;
        ASSERT_EQ(UF_DRF_create_label(2, rows, at, NX_LEADER_ATTACH_OBJECT, &tied, end, &label), 0);
        ASSERT_EQ(UF_DRF_set_text_above_leader(-7), 0);
        // 1e-7 has no exact binary form, so it shows whether the file keeps every digit. The
        // modifier of -2 checks a negative integer.
        UF_DRF_object_s placed = association(NULL_TAG, sheet_view, 1e-7, 0);
        placed.object_assoc_modifier = -2;
        ASSERT_EQ(UF_DRF_create_gdt_symbol(1, rows, at, NX_GDT_SYMBOL_LEADER_PLAIN,
                                           NX_LEADER_ATTACH_POSITION, &placed, at, 2, &symbol),
                  0);
        // Leaving the drawing display makes the next label belong to the model: its expected text
        // has an empty drawing name.
        ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_MODELLING), 0);
        // The rows are the axes, X = (0,1,0) and Y = (-1,0,0), a quarter turn about Z. With the
        // origin 1,2,3.25 they return as the matrix and plane of LABEL_1.
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, wcs[3] = {1, 2, 3.25};
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(wcs, matrix, &csys), 0);
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
        UF_DRF_object_s second = association(p1, NULL_TAG, 0, 0);
        second.object2_tag = p2;
        ASSERT_EQ(UF_DRF_create_label(1, rows + 1, at, NX_LEADER_ATTACH_OBJECT, &second, at, &free),
                  0);
        // Clears the view dependence, so the description has "dependent= " with no view name.
        ASSERT_EQ(uc6401("", free), 0);
        ASSERT_EQ(UF_OBJ_set_name(free, "LABEL_1"), 0);
        ASSERT_EQ(UF_OBJ_set_color(free, 5), 0);
    }

    // Saves and closes the part, then returns the file's text. part_ can't be used after this, so
    // anything described from it must be taken earlier.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("labels.prt"));
    }

    tag_t part_ = NULL_TAG;
};

// Describes the part inside the child process. The next test passes this suite's name to
// reopened_in_child, so a rename has to be made in both places.
TEST(Nx_Label_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Label_Records", describe);
}

TEST_F(Nx_Label_Records, LabelsAndSymbolsComeBackInAnotherProcess)
{
    make_part();
    // Taken before the save, as the part is closed before the child opens the file.
    const std::string expected = describe(part_);
    // The three fragments pin actual values. Comparing the two descriptions alone would not notice
    // a value that is wrong in the same way in both processes.
    EXPECT_NE(expected.find(" dependent=SH1@0 subtype=2 \"<&70><+>A \"q\"\\<+><&90>\" \"\" "
                            "origin=40,30,0 attach=1 object=P1 view=FRONT@1 assoc=5,0 object2= "
                            "position=12.25,7 model=10.5,-5,0 leader=0 corner=0 above=3 "
                            "drawing=SH1 "),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find(" subtype=4 \"<&70><+>A \"q\"\\<+><&90>\" origin=40,30,0 attach=2 "
                            "object= view=SH1@0 assoc=5,-2 object2= "
                            "position=9.9999999999999995e-08,0 model=40,30,0 leader=1 corner=2 "
                            "above=-7 drawing=SH1 "),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("LABEL_1 color=5 dependent= subtype=2 \"\" origin=40,30,0 attach=1 "
                            "object=P1 view= assoc=5,0 object2=P2 position=0,0 model=40,30,0 "
                            "leader=0 corner=0 above=-7 drawing= matrix=0,1,0,-1,0,0,0,0,1 "
                            "plane=1,2,3.25 preferences=0,3.5\n"),
              std::string::npos)
        << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    // The child's description must match as a whole, so the order of the objects has to survive
    // the save too.
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Label_Records_Child", path("labels.prt"), path("child.txt")),
        expected);
}

using record_edits::line_of;
using record_edits::replaced;

TEST_F(Nx_Label_Records, DamagedLabelRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    const std::string good = saved();
    // This must be the label tied to P1, since the edits below look for its attach=1, above=3 and
    // model=10.5.
    const std::string label = line_of(good, "label ");
    const std::string symbol = line_of(good, "gdt_symbol ");
    ASSERT_FALSE(label.empty() || symbol.empty()) << good;
    // Gives one row more than NX_NOTE_ROWS_MAX before the label's own rows follow. The doubled
    // backslash puts the two characters \n in the file, its row separator, and not a line break.
    std::string many = "rows=\"R";
    for (int i = 0; i < NX_NOTE_ROWS_MAX; ++i) many += "\\nR";
    // One character more than NX_NOTE_ROW_TEXT.
    const std::string wide = "rows=\"" + std::string(NX_NOTE_ROW_TEXT + 1, 'W');
    struct Case {
        std::string text;
        const char* reason;
    };
    // Edits the field within its record and then puts the changed record back into the whole text,
    // so the same field in other records stays as it was.
    auto in = [&good](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // Adding a digit after "@" makes an id that is not there: @4 would become @94. 4294967296 is 2
    // to the power 32 and would turn into 0 if cut to 32 bits, while 2147483648 is one above the
    // largest 32-bit int. The matrix row 2,0,0 is not of unit length. Cases with an empty reason
    // check the refusal and the line prefix alone.
    const Case cases[] = {
        {in(label, "rows=\"", many + "\\n"), "bad label rows"},
        {in(label, "rows=\"", wide), "bad label rows"},
        {in(label, "rows=\"", "rows=\"A\\u0000"), ""},
        {in(label, " attach=1", " attach=3"), "a label value out of its range"},
        {in(label, " model=10.5,", " model=nan,"), ""},
        {in(label, " model=10.5,-5,0", " model=10.5,-5"), ""},
        {in(label, " above=3", " above=4294967296"), "bad value of field \"above\""},
        {in(symbol, " leader=1", " leader=-4294967296"), "bad value of field \"leader\""},
        {in(symbol, " assoc_modifier=-2", " assoc_modifier=2147483648"),
         "bad value of field \"assoc_modifier\""},
        {in(label, " matrix=1,0,0,", " matrix=2,0,0,"), "bad label plane"},
        {in(label, " view=@", " view=@9"), "names no view"},
        {in(label, " object=@", " object=@9"), "names no object"},
        {in(symbol, " view=@", " view=@1"), "names no view"},
        {in(label, " drawing=@", " drawing=@1"), "names no drawing"},
        {in(label, "label id=", "label id=1"), "object id"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // Catches an edit that changed nothing, for example after the record format changes; the
        // case would otherwise load the good text.
        ASSERT_NE(k.text, good);
        // Not NULL_TAG at the start, so the check below proves that the loader clears it on
        // failure.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        // The message must begin the place with the name passed to the loader, followed by the
        // line.
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
}

TEST_F(Nx_Label_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "labels.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // Subtype 2 is a label and 4 a GD&T symbol, as in the expected text of the part built above,
    // so the seed has to hold both.
    EXPECT_NE(described.find(" subtype=2 \"<&70><+>A<+><&90>\""), std::string::npos) << described;
    EXPECT_NE(described.find(" subtype=4 "), std::string::npos) << described;
    const std::string bad = quillon_test::read_all(dir + "labels_bad_attach.prt");
    tag_t other = 7;
    // The same reason as for attach=3 in the damaged cases, here from a file on disk.
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_NE(message.find("a label value out of its range"), std::string::npos) << message;
}

} // namespace
