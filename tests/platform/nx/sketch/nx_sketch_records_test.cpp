// The part file's sketch records: a sketch with its members, constraints and dimensions, its
// extrusion and the moved order of features, reopened in another process as made; a dangling
// or damaged record refusing the file with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

// Asks for the object's name into a fixed buffer that starts empty. The status is ignored, so a
// failed lookup that writes nothing gives an empty string in the description rather than stopping
// it.
std::string name_of(tag_t t)
{
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    UF_OBJ_ask_name(t, name);
    return name;
}

// Writes one line for either kind of constraint. It asks for the geometry first and then for the
// dimension data, and each part is printed only when its call returns 0, so the caller need not
// know which kind k is.
void describe_constraint(std::ostringstream& out, tag_t sketch, tag_t k)
{
    UF_SKET_con_type_t type = 0;
    nx_sketch_constraint_type(k, &type);
    out << "  constraint " << type;
    int n = 0;
    UF_SKET_con_geom_t* geoms = nullptr;
    if (nx_sketch_constraint_geoms(k, &n, &geoms) == 0) {
        for (int i = 0; i < n; ++i)
            out << " [" << name_of(geoms[i].geom_tag) << " v" << geoms[i].vertex_type << " h"
                << geoms[i].use_help << " " << geoms[i].help_point[0] << " " << geoms[i].help_param
                << "]";
        UF_free(geoms);
    }
    // This read is also the test for a dimension: a nonzero status means there are no objects,
    // origin or expression to print, and the line ends after the geometry.
    tag_t exp = NULL_TAG, object = NULL_TAG;
    UF_SKET_dim_object_t* objects = nullptr;
    if (UF_SKET_read_dimensional_constraint(sketch, k, &exp, &object, &n, &objects) == 0) {
        for (int i = 0; i < n; ++i)
            out << " [" << name_of(objects[i].object_tag) << " a" << objects[i].object_assoc_type
                << " m" << objects[i].object_assoc_modifier << "]";
        UF_free(objects);
        // Only the first two coordinates are printed, so a change in the third would not show in a
        // comparison of descriptions.
        double origin[3] = {};
        nx_sketch_dimension_origin(k, origin);
        // The text has the form name=value, such as p29=10, and belongs to the caller once
        // returned.
        char* text = nullptr;
        UF_MODL_ask_exp_tag_string(exp, &text);
        out << " origin " << origin[0] << "," << origin[1] << " " << (text ? text : "?");
        UF_free(text);
    }
    out << "\n";
}

// Each sketch: name, placement origin, text height, status, members, constraints; then each
// feature with the kind of the next one.
std::string describe(tag_t part)
{
    // Only names, numbers and texts are written, not raw tags, so a description made in one
    // process can be compared with one made in another.
    std::ostringstream out;
    tag_t s = NULL_TAG;
    // The cycle starts from NULL_TAG, and each call moves s on to the next sketch; it ends when
    // the call fails or hands back NULL_TAG.
    while (UF_OBJ_cycle_objs_in_part(part, UF_sketch_type, &s) == 0 && s != NULL_TAG) {
        double prefs[NX_SKET_PREFERENCES] = {};
        UF_SKET_ask_preferences(s, prefs);
        int status = 0, dof = 0;
        UF_SKET_ask_sketch_status(s, &status, &dof);
        out << "sketch " << name_of(s) << " height " << prefs[NX_SKET_PREF_TEXT_HEIGHT]
            << " status " << status << " dof " << dof << "\n";
        int n = 0;
        tag_t* tags = nullptr;
        nx_sketch_members(s, &n, &tags);
        for (int i = 0; i < n; ++i) out << "  member " << name_of(tags[i]) << "\n";
        // The member array is freed here because the next call reuses both n and tags for the
        // constraints.
        UF_free(tags);
        nx_sketch_constraints(s, &n, &tags);
        for (int i = 0; i < n; ++i) describe_constraint(out, s, tags[i]);
        UF_free(tags);
    }
    // The cycle's own sequence is not the feature order. After make_part it visits BLOCK first,
    // while the order runs SKETCH, SWP104, BLOCK; printing each feature's successor is what makes
    // the order visible.
    tag_t f = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) {
        char *kind = nullptr, *next_kind = nullptr;
        tag_t next = NULL_TAG;
        nx_feature_kind(f, &kind);
        UF_MODL_ask_next_feature(f, &next);
        // The last feature has no successor, so next_kind stays null and is printed as none.
        if (next != NULL_TAG) nx_feature_kind(next, &next_kind);
        out << "feature " << (kind ? kind : "?") << " then " << (next_kind ? next_kind : "none")
            << "\n";
        UF_free(kind), UF_free(next_kind);
    }
    return out.str();
}

// Builds the part these tests save, damage and reopen. Changing make_part changes the expected
// description and the records that the damage cases search for.
class NxSketchRecords : public Nx_Test {
protected:
    static tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_s l;
        l.start_point[0] = x0, l.start_point[1] = y0;
        l.end_point[0] = x1, l.end_point[1] = y1;
        tag_t t = NULL_TAG;
        // A non-fatal check, since gtest's ASSERT macros can only be used in functions returning
        // void; make_part returns void and can use them.
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // A block, then a square sketch fixed and dimensioned, extruded; the block moved last.
    void make_part()
    {
        // The block starts at x = 100, clear of the square that spans 0 to 10. It is created
        // before the sketch so that the later reordering has something to change.
        double corner[3] = {100, 0, 0};
        char* lengths[3] = {const_cast<char*>("5"), const_cast<char*>("5"), const_cast<char*>("5")};
        tag_t block = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
        // The four sides run head to tail and close the loop. Their order here decides their
        // names, SKETCH_1_CURVE_1 to SKETCH_1_CURVE_4.
        const tag_t sq[4] = {line(0, 0, 10, 0), line(10, 0, 10, 10), line(10, 10, 0, 10),
                             line(0, 10, 0, 0)};
        char name[UF_OBJ_NAME_BUFSIZE] = "SKETCH_1";
        tag_t s = NULL_TAG, placed = NULL_TAG;
        ASSERT_EQ(UF_SKET_initialize_sketch(name, &s), 0);
        // Three values for the x axis, three for the y axis and three for the origin.
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        ASSERT_EQ(
            UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, nullptr, nullptr, 0, &placed),
            0);
        // Only entries with a nonzero switch are taken from values, so the text height changes and
        // the zeros beside it do not.
        int switches[NX_SKET_PREFERENCES] = {};
        double values[NX_SKET_PREFERENCES] = {};
        switches[NX_SKET_PREF_TEXT_HEIGHT] = 1;
        values[NX_SKET_PREF_TEXT_HEIGHT] = 2.5;
        ASSERT_EQ(UF_SKET_set_preferences(s, switches, values), 0);
        tag_t members[4] = {sq[0], sq[1], sq[2], sq[3]};
        ASSERT_EQ(UF_SKET_add_objects(s, 4, members), 0);
        UF_SKET_con_geom_t g[1];
        // The start vertex and the help point at x = 1.5 are set so that the saved record has more
        // than defaults to carry; they come back as v1 h1 1.5 0.
        g[0].geom_tag = sq[0], g[0].vertex_type = UF_SKET_start_vertex;
        g[0].use_help = UF_SKET_help_point, g[0].help_point[0] = 1.5;
        tag_t k = NULL_TAG;
        ASSERT_EQ(UF_SKET_create_geometric_constraint(s, UF_SKET_horizontal, 1, g, &k), 0);
        UF_SKET_dim_object_t d[1];
        // The second side runs from (10, 0) to (10, 10), so the vertical dimension measures 10 and
        // its expression ends in =10.
        d[0].object_tag = sq[1];
        double origin[3] = {12, 5, 0};
        ASSERT_EQ(UF_SKET_create_dimensional_constraint(s, UF_SKET_vertical_dim, 1, d, origin, &k),
                  0);
        // The status is worked out by an update; before the first one the sketch counts as not
        // evaluated. Four lines leave 4 * 4 = 16 degrees open, and the two constraints bring that
        // to the 14 expected in the description.
        ASSERT_EQ(UF_SKET_update_sketch(s), 0);
        ASSERT_EQ(UF_SKET_terminate_sketch(), 0);
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        ASSERT_EQ(UF_MODL_put_list_item(list, s), 0);
        // The square is swept along z from 0 to 3.
        char* limits[2] = {const_cast<char*>("0"), const_cast<char*>("3")};
        char* offsets[2] = {const_cast<char*>("0.0"), const_cast<char*>("0.0")};
        double region[3] = {0, 0, 0}, up[3] = {0, 0, 1};
        tag_t* made = nullptr;
        int count = 0;
        ASSERT_EQ(UF_MODL_create_extrusion(list, nullptr, const_cast<char*>("0.0"), limits, offsets,
                                           region, 0, 1, up, UF_NULLSIGN, &made, &count),
                  0);
        // The tag is copied out before the array that holds it is freed.
        tag_t extrusion = made[0];
        UF_free(made);
        // A new list is made for the reordering, so that it names the block alone and not the
        // sketch as well.
        UF_MODL_delete_list(&list);
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        ASSERT_EQ(UF_MODL_put_list_item(list, block), 0);
        // Puts the block behind the extrusion, which turns the order of creation BLOCK, SKETCH,
        // SWP104 into SKETCH, SWP104, BLOCK.
        ASSERT_EQ(UF_MODL_reorder_feature(extrusion, list, UF_MODL_REORDER_AFTER), 0);
        UF_MODL_delete_list(&list);
    }

    // Gives the saved file's text as the starting point for the damage cases. The part is saved
    // and closed before the file is read.
    std::string saved_text()
    {
        const tag_t part = new_part("sketch.prt");
        make_part();
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part, 1, 1), 0);
        return quillon_test::read_all(path("sketch.prt"));
    }
};

// The half that runs in the other process. Its suite name is the string that the reopening test
// passes to reopened_in_child, so the two have to change together.
TEST(NxSketchRecordsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxSketchRecords", describe);
}

TEST_F(NxSketchRecords, ASketchReopensInAnotherProcessWithItsConstraintsAndOrder)
{
    const tag_t part = new_part("sketch.prt");
    make_part();
    const std::string expected = describe(part);
    // The number in the expression's name is not fixed, so it is cut out of the actual text,
    // between the first " p" and "=10"; for p29=10 that is 29. Any new text containing " p"
    // earlier in the description would move the cut.
    EXPECT_EQ(expected, "sketch SKETCH_1 height 2.5 status 2 dof 14\n"
                        "  member SKETCH_1_CURVE_1\n"
                        "  member SKETCH_1_CURVE_2\n"
                        "  member SKETCH_1_CURVE_3\n"
                        "  member SKETCH_1_CURVE_4\n"
                        "  constraint 2 [SKETCH_1_CURVE_1 v1 h1 1.5 0]\n"
                        "  constraint 20 [SKETCH_1_CURVE_2 a1 m0] origin 12,5 p" +
                            expected.substr(expected.find(" p") + 2,
                                            expected.find("=10") - expected.find(" p") - 2) +
                            "=10\n"
                            "feature BLOCK then none\n"
                            "feature SKETCH then SWP104\n"
                            "feature SWP104 then BLOCK\n");
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    // The child's text must match in full, including the expression's number that the check above
    // left open.
    EXPECT_EQ(
        nx_test::reopened_in_child("NxSketchRecordsChild", path("sketch.prt"), path("child.txt")),
        expected);
}

TEST_F(NxSketchRecords, DanglingOrDamagedSketchRecordsRefuseTheFile)
{
    // Each case changes one field of one record in this text, so the refusal can be tied to that
    // record's line.
    const std::string good = saved_text();
    struct Case {
        const char* word; // the record's first word
        const char* from;
        const char* to;
        // Text that the message must contain; an empty string is found in any message, so that
        // case checks only the status, the tag and the line.
        const char* reason;
    };
    // Some replacements add a list entry in front, as members=9999, does; others extend a number,
    // so that @5 would become @9995; and help=1,1 makes one list longer than its fellows.
    const Case cases[] = {
        {"sketch ", "members=", "members=9999,", "@9999 names no point or curve"},
        {"sketch ", "feature=@", "feature=@999", "names no feature of the sketch"},
        {"sketch ", "matrix=1", "matrix=nan", ""},
        {"sketch_constraint ", "sketch=@", "sketch=@99", "names no sketch"},
        {"sketch_constraint ", "type=2", "type=17", "bad constraint type or geometry"},
        {"sketch_constraint ", "help=1", "help=1,1", "differ in length"},
        {"sketch_dimension ", "expression=@", "expression=@99", "names no expression"},
        {"sketch_dimension ", "assoc=1", "assoc=4", "bad dimension type, object or origin"},
        {"sketch_dimension ", "objects=", "objects=9999", "names no point, curve or edge"},
        {"feature_order ", "features=", "features=9999,", "@9999 names no feature"},
    };
    for (const Case& k : cases) {
        // The leading newline ties the match to the start of a record, and the space ending each
        // word keeps "sketch " from matching sketch_constraint. When nothing is found, npos + 1
        // wraps round to 0, which the next line tests for.
        const size_t at = good.find(std::string("\n") + k.word) + 1;
        ASSERT_NE(at, 0u) << k.word << " in\n" << good;
        const size_t end = good.find('\n', at);
        std::string record = good.substr(at, end - at);
        const size_t p = record.find(k.from);
        ASSERT_NE(p, std::string::npos) << k.from << " in " << record;
        std::string replaced = record;
        replaced.replace(p, std::string(k.from).size(), k.to);
        const std::string text = good.substr(0, at) + replaced + good.substr(end);
        const int line = static_cast<int>(std::count(good.begin(), good.begin() + at, '\n')) + 1;
        // Starts at a value other than NULL_TAG, so the check below shows that the refused load
        // reset it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << replaced;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << replaced << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << replaced << ": " << message;
    }
    // The unedited text must load, which shows that the refusals came from the edits. It also
    // shows that the refused loads before it do not keep a good file from loading.
    tag_t part = NULL_TAG;
    std::string message;
    EXPECT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

} // namespace

namespace {

TEST_F(NxSketchRecords, TheSketchFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "sketch.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "sketch.prt", &part, &message), 0)
        << message;
    EXPECT_NE(describe(part).find("constraint 20 [SKETCH_1_CURVE_2 a1 m0] origin 12,5 p29=10"),
              std::string::npos)
        << describe(part);
    struct Seed {
        const char* file;
        const char* message;
    };
    const Seed damaged[] = {
        {"sketch_dangling_member.prt", "line 55: @99 names no point or curve"},
        {"sketch_dimension_expression.prt", "line 61: @3 names no expression"},
    };
    for (const Seed& s : damaged) {
        const std::string bad = quillon_test::read_all(dir + s.file);
        // Again a value other than NULL_TAG, to show that the refused load clears it.
        tag_t other = 7;
        EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), s.file, &other, &message),
                  NX_status_file_damaged)
            << s.file;
        EXPECT_EQ(other, NULL_TAG);
        EXPECT_NE(message.find(s.message), std::string::npos) << message;
    }
}

} // namespace
