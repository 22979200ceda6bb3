// Tabular notes: the fixture's table answered member by member (sections, header rows, rows,
// columns, cells, merges), sections as annotations placed one below the other, the fixture's
// refusals (nothing made), the calls' refusals, the object cycle and deletion, journal lines and
// injected failures.
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "platform/nx/nx_uf_sket_reading.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

Nx_Tabular_Cell_Spec cell(const std::string& text, const std::string& evaluated = "")
{
    Nx_Tabular_Cell_Spec c;
    c.text = text;
    c.evaluated = evaluated;
    return c;
}

// A table of one header row, three rows (10, 6, 4 high) and two columns (30, 20 wide) in two
// sections (two rows, one row), in a plane turned a quarter about Z, at (100, 50, 5).
Nx_Tabular_Note_Spec three_by_two()
{
    Nx_Tabular_Note_Spec s;
    s.origin[0] = 100, s.origin[1] = 50, s.origin[2] = 5;
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::copy_n(turned, 9, s.matrix);
    s.row_heights = {10, 6, 4};
    s.column_widths = {30, 20};
    s.header_cells = {{cell("H1"), cell("H2")}};
    s.cells = {
        {cell("A1", "a1"), cell("<&70>B1")}, {cell("A2"), cell("")}, {cell("A3"), cell("B3")}};
    s.cells[0][1].prefs.horiz_just = 2;
    s.cells[0][1].prefs.vert_just = 1;
    s.cells[0][1].prefs.text_angle = 1.5;
    s.cells[0][1].prefs.text_cfw = {4, 2, 3};
    s.cells[0][1].prefs.text_height = 2.5;
    s.cells[0][1].prefs.text_font = 7;
    s.cells[0][1].prefs.text_aspect_ratio = 0.8;
    s.row_head_cfws = {{5, 1, 2}, {6, 1, 1}, {7, 2, 1}};
    s.section_rows = {2, 1};
    s.section_prefs.border_cfw = {9, 1, 4};
    s.section_prefs.max_height = 40;
    s.builder_column_width = 25, s.builder_row_height = 8;
    s.text_size = 3.5, s.text_font = 2, s.text_aspect_ratio = 0.7;
    s.text_char_space_factor = 0.2, s.text_alignment = 5;
    return s;
}

class Nx_Tabular_Notes_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("table.prt");
    }

    tag_t made(const Nx_Tabular_Note_Spec& s)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_tabular_note(s, &t), 0);
        return t;
    }

    tag_t nth(int (*ask)(tag_t, int, tag_t*), tag_t of, int index)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(ask(of, index, &t), 0);
        return t;
    }

    tag_t cell_at(tag_t note, int row, int column)
    {
        tag_t c = NULL_TAG;
        EXPECT_EQ(UF_TABNOT_ask_cell_at_row_col(nth(UF_TABNOT_ask_nth_row, note, row),
                                                nth(UF_TABNOT_ask_nth_column, note, column), &c),
                  0);
        return c;
    }

    std::string text_of(int (*ask)(tag_t, char**), tag_t c)
    {
        char* text = nullptr;
        EXPECT_EQ(ask(c, &text), 0);
        std::string answer = text == nullptr ? "(null)" : text;
        UF_free(text);
        return answer;
    }

    std::vector<tag_t> cycled() const
    {
        std::vector<tag_t> tags;
        for (tag_t t = NULL_TAG;
             UF_OBJ_cycle_objs_in_part(part_, UF_tabular_note_type, &t) == 0 && t != NULL_TAG;)
            tags.push_back(t);
        return tags;
    }

    tag_t part_ = NULL_TAG;
};

int count_of(int (*ask)(tag_t, int*), tag_t of)
{
    int n = -1;
    EXPECT_EQ(ask(of, &n), 0);
    return n;
}

TEST_F(Nx_Tabular_Notes_Test, ATableAnswersItsMembersInOrder)
{
    const tag_t note = made(three_by_two());
    ASSERT_NE(note, NULL_TAG);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_sections, note), 2);
    const tag_t s0 = nth(UF_TABNOT_ask_nth_section, note, 0);
    const tag_t s1 = nth(UF_TABNOT_ask_nth_section, note, 1);
    int type = 0, subtype = 0;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(s1, &type, &subtype), 0);
    EXPECT_EQ(type, UF_tabular_note_type);
    EXPECT_EQ(subtype, UF_tabular_note_section_subtype);
    // The note counts all its rows, a section its own run; header rows and columns either way.
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_rows, note), 3);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_rows, s0), 2);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_rows, s1), 1);
    EXPECT_EQ(nth(UF_TABNOT_ask_nth_row, s1, 0), nth(UF_TABNOT_ask_nth_row, note, 2));
    for (tag_t of : {note, s0, s1}) {
        EXPECT_EQ(count_of(UF_TABNOT_ask_nm_header_rows, of), 1);
        EXPECT_EQ(count_of(UF_TABNOT_ask_nm_columns, of), 2);
    }
    const double heights[] = {10, 6, 4};
    const UF_TABNOT_cfw_t pens[] = {{5, 1, 2}, {6, 1, 1}, {7, 2, 1}};
    for (int k = 0; k < 3; ++k) {
        const tag_t row = nth(UF_TABNOT_ask_nth_row, note, k);
        double h = 0;
        ASSERT_EQ(UF_TABNOT_ask_row_height(row, &h), 0);
        EXPECT_EQ(h, heights[k]);
        UF_TABNOT_cfw_t pen;
        ASSERT_EQ(UF_TABNOT_ask_row_head_cfw(row, &pen), 0);
        EXPECT_EQ(pen.color, pens[k].color);
        EXPECT_EQ(pen.font, pens[k].font);
        EXPECT_EQ(pen.width, pens[k].width);
    }
    double w = 0;
    ASSERT_EQ(UF_TABNOT_ask_column_width(nth(UF_TABNOT_ask_nth_column, note, 1), &w), 0);
    EXPECT_EQ(w, 20);
    // Raw and evaluated texts (the raw text where none was evaluated), an empty one too.
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, cell_at(note, 0, 0)), "A1");
    EXPECT_EQ(text_of(UF_TABNOT_ask_evaluated_cell_text, cell_at(note, 0, 0)), "a1");
    EXPECT_EQ(text_of(UF_TABNOT_ask_evaluated_cell_text, cell_at(note, 0, 1)), "<&70>B1");
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, cell_at(note, 1, 1)), "");
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, cell_at(note, 2, 1)), "B3");
    tag_t header_cell = NULL_TAG;
    ASSERT_EQ(UF_TABNOT_ask_cell_at_row_col(nth(UF_TABNOT_ask_nth_header_row, s1, 0),
                                            nth(UF_TABNOT_ask_nth_column, s1, 1), &header_cell),
              0);
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, header_cell), "H2");
    UF_TABNOT_cell_prefs_t p;
    ASSERT_EQ(UF_TABNOT_ask_cell_prefs(cell_at(note, 0, 1), &p), 0);
    EXPECT_EQ(p.horiz_just, 2);
    EXPECT_EQ(p.vert_just, 1);
    EXPECT_EQ(p.text_angle, 1.5);
    EXPECT_EQ(p.text_cfw.color, 4);
    EXPECT_EQ(p.text_cfw.font, 2);
    EXPECT_EQ(p.text_cfw.width, 3);
    EXPECT_EQ(p.text_height, 2.5);
    EXPECT_EQ(p.text_font, 7);
    EXPECT_EQ(p.text_aspect_ratio, 0.8);
    UF_TABNOT_section_prefs_t sp;
    ASSERT_EQ(UF_TABNOT_ask_section_prefs(s1, &sp), 0);
    EXPECT_EQ(sp.border_cfw.color, 9);
    EXPECT_EQ(sp.border_cfw.width, 4);
    EXPECT_EQ(sp.max_height, 40);
}

// Header rows as given, or as high as the builder's row height with the default pen.
TEST_F(Nx_Tabular_Notes_Test, HeaderRowsHaveTheirHeightsAndPensOrTheBuilders)
{
    Nx_Tabular_Note_Spec s = three_by_two();
    s.header_row_heights = {5};
    s.header_head_cfws = {{8, 2, 3}};
    const tag_t given = made(s);
    double h = 0;
    UF_TABNOT_cfw_t pen;
    ASSERT_EQ(UF_TABNOT_ask_row_height(nth(UF_TABNOT_ask_nth_header_row, given, 0), &h), 0);
    ASSERT_EQ(UF_TABNOT_ask_row_head_cfw(nth(UF_TABNOT_ask_nth_header_row, given, 0), &pen), 0);
    EXPECT_EQ(h, 5);
    EXPECT_EQ(pen.color, 8);
    EXPECT_EQ(pen.width, 3);
    // The second section lies below the header row and the first two rows: 5 + 10 + 6.
    double o[3] = {};
    ASSERT_EQ(UF_DRF_ask_origin(nth(UF_TABNOT_ask_nth_section, given, 1), o), 0);
    EXPECT_DOUBLE_EQ(o[0], 121);
    const tag_t builders = made(three_by_two());
    ASSERT_EQ(UF_TABNOT_ask_row_height(nth(UF_TABNOT_ask_nth_header_row, builders, 0), &h), 0);
    EXPECT_EQ(h, 8);
    int color = 0, font = 0, width = 0;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&color, &font, &width), 0);
    ASSERT_EQ(UF_TABNOT_ask_row_head_cfw(nth(UF_TABNOT_ask_nth_header_row, builders, 0), &pen), 0);
    EXPECT_EQ(pen.color, color);
    EXPECT_EQ(pen.font, font);
}

TEST_F(Nx_Tabular_Notes_Test, RowsWithoutAPenTakeThePartsCreationDefaults)
{
    ASSERT_EQ(UF_OBJ_set_def_cre_width(5), 0);
    ASSERT_EQ(UF_OBJ_set_def_cre_line_font(2), 0);
    int color = 0, font = 0, width = 0;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&color, &font, &width), 0);
    Nx_Tabular_Note_Spec s = three_by_two();
    s.row_head_cfws.clear();
    const tag_t note = made(s);
    UF_TABNOT_cfw_t pen;
    ASSERT_EQ(UF_TABNOT_ask_row_head_cfw(nth(UF_TABNOT_ask_nth_row, note, 2), &pen), 0);
    EXPECT_EQ(pen.color, color);
    EXPECT_EQ(pen.font, 2);
    EXPECT_EQ(pen.width, 5);
}

// Each section is an annotation: at its upper-left corner (the second below the first by the
// header row and the first two rows, 8 + 10 + 6, down the plane's Y axis, here the model's -X),
// in the note's plane, with the preferences in force, its text box the table's width and its
// own height; it has no annotation data items.
TEST_F(Nx_Tabular_Notes_Test, SectionsAreAnnotationsOneBelowTheOther)
{
    const tag_t note = made(three_by_two());
    const tag_t s0 = nth(UF_TABNOT_ask_nth_section, note, 0);
    const tag_t s1 = nth(UF_TABNOT_ask_nth_section, note, 1);
    double o[3] = {};
    ASSERT_EQ(UF_DRF_ask_origin(s0, o), 0);
    EXPECT_EQ(o[0], 100);
    EXPECT_EQ(o[1], 50);
    EXPECT_EQ(o[2], 5);
    ASSERT_EQ(UF_DRF_ask_origin(s1, o), 0);
    EXPECT_DOUBLE_EQ(o[0], 124);
    EXPECT_DOUBLE_EQ(o[1], 50);
    EXPECT_DOUBLE_EQ(o[2], 5);
    tag_t matrix = NULL_TAG;
    ASSERT_EQ(UF_CSYS_ask_matrix_of_object(s1, &matrix), 0);
    double m[9] = {};
    ASSERT_EQ(UF_CSYS_ask_matrix_values(matrix, m), 0);
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(m[i], turned[i]) << i;
    double upper_left[3] = {}, length = 0, height = 0;
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(s0, upper_left, &length, &height), 0);
    EXPECT_EQ(upper_left[0], 100);
    EXPECT_EQ(length, 50);
    EXPECT_EQ(height, 24);
    ASSERT_EQ(UF_DRF_ask_annotation_text_box(s1, upper_left, &length, &height), 0);
    EXPECT_DOUBLE_EQ(upper_left[0], 124);
    EXPECT_EQ(height, 12);
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {}, part_mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {}, part_mpr[NX_DRF_REAL_PREFERENCES] = {};
    char rad[NX_DRF_SYMBOL_BUFSIZE] = {}, dia[NX_DRF_SYMBOL_BUFSIZE] = {};
    ASSERT_EQ(UF_DRF_ask_preferences(part_mpi, part_mpr, rad, dia), 0);
    ASSERT_EQ(UF_DRF_ask_object_preferences(s0, mpi, mpr, rad, dia), 0);
    EXPECT_EQ(std::vector<int>(mpi, mpi + NX_DRF_INTEGER_PREFERENCES),
              std::vector<int>(part_mpi, part_mpi + NX_DRF_INTEGER_PREFERENCES));
    EXPECT_EQ(mpr[NX_NOTE_SIZE_REAL], part_mpr[NX_NOTE_SIZE_REAL]);
    int mask[NX_ANN_MASK_SIZE] = {1, 1, 1, 1};
    int cycle = 0, data[NX_ANN_DATA_SIZE] = {}, data_type = 0, form = 0, segments = 0;
    double origin[3] = {}, radius = 0;
    EXPECT_EQ(
        UF_DRF_ask_ann_data(&s0, mask, &cycle, data, &data_type, &form, &segments, origin, &radius),
        0);
    EXPECT_EQ(cycle, 0);
    // The note itself is no annotation.
    EXPECT_EQ(UF_DRF_ask_origin(note, o), NX_status_wrong_type);
}

// A merge names its first row and column and its end row and column; every cell it covers
// answers it, the others are not merged.
TEST_F(Nx_Tabular_Notes_Test, MergedCellsAnswerTheirMerge)
{
    Nx_Tabular_Note_Spec s = three_by_two();
    s.column_widths = {10, 10, 10};
    s.cells = {{cell("M"), cell(""), cell("")},
               {cell("A2"), cell("B2"), cell("C2")},
               {cell("A3"), cell("B3"), cell("C3")}};
    s.header_cells = {{cell("H1"), cell("H2"), cell("H3")}};
    s.merges = {{0, 0, 0, 2}, {1, 1, 2, 2}};
    const tag_t note = made(s);
    ASSERT_NE(note, NULL_TAG);
    const tag_t r0 = nth(UF_TABNOT_ask_nth_row, note, 0), r1 = nth(UF_TABNOT_ask_nth_row, note, 1),
                r2 = nth(UF_TABNOT_ask_nth_row, note, 2);
    const tag_t c0 = nth(UF_TABNOT_ask_nth_column, note, 0),
                c1 = nth(UF_TABNOT_ask_nth_column, note, 1),
                c2 = nth(UF_TABNOT_ask_nth_column, note, 2);
    struct Case {
        int row, column;
        bool merged;
        tag_t start_row, start_column, end_row, end_column;
    };
    const Case cases[] = {{0, 0, true, r0, c0, r0, c2},
                          {0, 2, true, r0, c0, r0, c2},
                          {1, 1, true, r1, c1, r2, c2},
                          {2, 2, true, r1, c1, r2, c2},
                          {1, 0, false, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG},
                          {2, 0, false, NULL_TAG, NULL_TAG, NULL_TAG, NULL_TAG}};
    for (const Case& k : cases) {
        bool merged = !k.merged;
        tag_t sr = 1, sc = 1, er = 1, ec = 1;
        ASSERT_EQ(
            UF_TABNOT_ask_merge_info(cell_at(note, k.row, k.column), &merged, &sr, &sc, &er, &ec),
            0);
        EXPECT_EQ(merged, k.merged) << k.row << "," << k.column;
        EXPECT_EQ(sr, k.start_row) << k.row << "," << k.column;
        EXPECT_EQ(sc, k.start_column) << k.row << "," << k.column;
        EXPECT_EQ(er, k.end_row) << k.row << "," << k.column;
        EXPECT_EQ(ec, k.end_column) << k.row << "," << k.column;
    }
    // Header cells are never merged.
    tag_t h = NULL_TAG;
    ASSERT_EQ(UF_TABNOT_ask_cell_at_row_col(nth(UF_TABNOT_ask_nth_header_row, note, 0), c0, &h), 0);
    bool merged = true;
    tag_t t[4];
    ASSERT_EQ(UF_TABNOT_ask_merge_info(h, &merged, &t[0], &t[1], &t[2], &t[3]), 0);
    EXPECT_FALSE(merged);
}

// A table may have no rows or no columns (one section then); tables of the limits are made.
TEST_F(Nx_Tabular_Notes_Test, EmptyTablesAndTablesAtTheLimitsAreMade)
{
    Nx_Tabular_Note_Spec empty;
    const tag_t e = made(empty);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_sections, e), 1);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_rows, e), 0);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_columns, e), 0);
    Nx_Tabular_Note_Spec no_columns;
    no_columns.row_heights = {5, 5};
    no_columns.cells = {{}, {}};
    const tag_t n = made(no_columns);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_rows, n), 2);
    Nx_Tabular_Note_Spec wide;
    wide.column_widths.assign(NX_TABNOT_COLUMNS_MAX, 1);
    wide.row_heights.assign(NX_TABNOT_CELLS_MAX / NX_TABNOT_COLUMNS_MAX, 1);
    wide.cells.assign(wide.row_heights.size(),
                      std::vector<Nx_Tabular_Cell_Spec>(NX_TABNOT_COLUMNS_MAX));
    wide.cells.back().back().text.assign(NX_TABNOT_TEXT_MAX, 'x');
    wide.section_rows.assign(wide.row_heights.size(), 1);
    const tag_t w = made(wide);
    ASSERT_NE(w, NULL_TAG);
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_sections, w), static_cast<int>(wide.row_heights.size()));
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, cell_at(w, 15, 1023)).size(),
              static_cast<std::size_t>(NX_TABNOT_TEXT_MAX));
}

TEST_F(Nx_Tabular_Notes_Test, TheFixtureRefusesABadSpecAndMakesNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    using Change = std::function<void(Nx_Tabular_Note_Spec&)>;
    struct Case {
        const char* what;
        Change change;
    };
    const Case cases[] = {
        {"a row without cells", [](auto& s) { s.cells.pop_back(); }},
        {"a row of too few cells", [](auto& s) { s.cells[1].pop_back(); }},
        {"a header row of too many cells", [](auto& s) { s.header_cells[0].push_back(cell("")); }},
        {"pens not one a row", [](auto& s) { s.row_head_cfws.pop_back(); }},
        {"header heights not one a header row",
         [](auto& s) {
             s.header_row_heights = {1, 2};
         }},
        {"header pens not one a header row",
         [](auto& s) {
             s.header_head_cfws = {{}, {}};
         }},
        {"a header height below 0", [](auto& s) { s.header_row_heights = {-1}; }},
        {"a height below 0", [](auto& s) { s.row_heights[1] = -1; }},
        {"a width not finite", [nan](auto& s) { s.column_widths[0] = nan; }},
        {"an origin not finite", [inf](auto& s) { s.origin[2] = inf; }},
        {"a matrix not orthonormal", [](auto& s) { s.matrix[0] = 2; }},
        {"a builder width below 0", [](auto& s) { s.builder_column_width = -0.5; }},
        {"a text size not finite", [nan](auto& s) { s.text_size = nan; }},
        {"a section height below 0", [](auto& s) { s.section_prefs.max_height = -1; }},
        {"a cell angle not finite", [nan](auto& s) { s.cells[2][0].prefs.text_angle = nan; }},
        {"a cell height below 0", [](auto& s) { s.header_cells[0][0].prefs.text_height = -2; }},
        {"a merge past the rows",
         [](auto& s) {
             s.merges = {{2, 0, 3, 0}};
         }},
        {"a merge past the columns",
         [](auto& s) {
             s.merges = {{0, 1, 0, 2}};
         }},
        {"a merge ending before its start",
         [](auto& s) {
             s.merges = {{1, 1, 0, 1}};
         }},
        {"a merge from a negative row",
         [](auto& s) {
             s.merges = {{-1, 0, 0, 0}};
         }},
        {"overlapping merges",
         [](auto& s) {
             s.merges = {{0, 0, 1, 0}, {1, 0, 2, 1}};
         }},
        {"section rows not summing up",
         [](auto& s) {
             s.section_rows = {1, 1};
         }},
        {"a section of no rows",
         [](auto& s) {
             s.section_rows = {3, 0};
         }},
        {"too many sections",
         [](auto& s) {
             s.row_heights.assign(NX_TABNOT_SECTIONS_MAX + 1, 1);
             s.cells.assign(NX_TABNOT_SECTIONS_MAX + 1, {cell(""), cell("")});
             s.row_head_cfws.clear();
             s.section_rows.assign(NX_TABNOT_SECTIONS_MAX + 1, 1);
         }},
        {"an alignment of 0", [](auto& s) { s.text_alignment = 0; }},
        {"an alignment of 10", [](auto& s) { s.text_alignment = 10; }},
        {"a text past the longest",
         [](auto& s) { s.cells[0][0].text.assign(NX_TABNOT_TEXT_MAX + 1, 'x'); }},
        {"an evaluated text past the longest",
         [](auto& s) { s.cells[0][0].evaluated.assign(NX_TABNOT_TEXT_MAX + 1, 'x'); }},
        {"a text holding a NUL",
         [](auto& s) { s.header_cells[0][1].text = std::string("A\0B", 3); }},
        {"columns past the most",
         [](auto& s) {
             s.column_widths.assign(NX_TABNOT_COLUMNS_MAX + 1, 1);
             s.header_cells.clear();
             s.row_heights = {1};
             s.cells = {std::vector<Nx_Tabular_Cell_Spec>(NX_TABNOT_COLUMNS_MAX + 1)};
             s.row_head_cfws.clear();
             s.section_rows.clear();
         }},
        {"rows past the most",
         [](auto& s) {
             s.column_widths.clear();
             s.header_cells.clear();
             s.row_heights.assign(NX_TABNOT_ROWS_MAX + 1, 1);
             s.cells.assign(NX_TABNOT_ROWS_MAX + 1, {});
             s.row_head_cfws.clear();
             s.section_rows.clear();
         }},
        {"cells past the most",
         [](auto& s) {
             s.column_widths.assign(NX_TABNOT_COLUMNS_MAX, 1);
             s.header_cells = {std::vector<Nx_Tabular_Cell_Spec>(NX_TABNOT_COLUMNS_MAX)};
             const std::size_t rows = NX_TABNOT_CELLS_MAX / NX_TABNOT_COLUMNS_MAX;
             s.row_heights.assign(rows, 1);
             s.cells.assign(rows, std::vector<Nx_Tabular_Cell_Spec>(NX_TABNOT_COLUMNS_MAX));
             s.row_head_cfws.clear();
             s.section_rows.clear();
         }},
    };
    for (const Case& k : cases) {
        Nx_Tabular_Note_Spec s = three_by_two();
        k.change(s);
        tag_t note = 1;
        EXPECT_EQ(nx_create_tabular_note(s, &note), NX_status_bad_value) << k.what;
        EXPECT_EQ(note, NULL_TAG) << k.what;
    }
    EXPECT_TRUE(cycled().empty());
    EXPECT_EQ(nx_create_tabular_note(three_by_two(), nullptr), NX_status_null_argument);
    UF_PART_close_all();
    tag_t note = 1;
    EXPECT_EQ(nx_create_tabular_note(three_by_two(), &note), NX_status_no_work_part);
    EXPECT_EQ(note, NULL_TAG);
}

TEST_F(Nx_Tabular_Notes_Test, CallsRefuseWrongObjectsIndicesAndNullOutputs)
{
    const tag_t note = made(three_by_two());
    const tag_t other = made(three_by_two());
    const tag_t section = nth(UF_TABNOT_ask_nth_section, note, 0);
    const tag_t row = nth(UF_TABNOT_ask_nth_row, note, 0);
    const tag_t column = nth(UF_TABNOT_ask_nth_column, note, 0);
    const tag_t c = cell_at(note, 0, 0);
    const tag_t pt = point(1, 2, 3);
    int n = 0;
    tag_t t = NULL_TAG;
    double d = 0;
    char* text = nullptr;
    UF_TABNOT_cfw_t pen;
    UF_TABNOT_cell_prefs_t cp;
    UF_TABNOT_section_prefs_t sp;
    bool merged = false;
    tag_t m[4];
    // Sections are asked of the note only; members of the note or a section only.
    EXPECT_EQ(UF_TABNOT_ask_nm_sections(section, &n), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_nth_section(row, 0, &t), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_section_prefs(note, &sp), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_nm_rows(row, &n), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_nm_columns(pt, &n), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_row_height(column, &d), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_row_head_cfw(c, &pen), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_column_width(row, &d), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_cell_at_row_col(column, row, &t), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_cell_text(row, &text), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_evaluated_cell_text(section, &text), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_cell_prefs(column, &cp), NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_merge_info(note, &merged, &m[0], &m[1], &m[2], &m[3]),
              NX_status_wrong_type);
    EXPECT_EQ(UF_TABNOT_ask_nm_header_rows(NULL_TAG, &n), NX_status_bad_tag);
    // A row and a column of two notes never cross.
    EXPECT_EQ(UF_TABNOT_ask_cell_at_row_col(row, nth(UF_TABNOT_ask_nth_column, other, 0), &t),
              NX_status_bad_value);
    // Indices outside 0..count - 1, a section's own run among them.
    EXPECT_EQ(UF_TABNOT_ask_nth_section(note, 2, &t), NX_status_bad_index);
    EXPECT_EQ(UF_TABNOT_ask_nth_section(note, -1, &t), NX_status_bad_index);
    EXPECT_EQ(UF_TABNOT_ask_nth_row(section, 2, &t), NX_status_bad_index);
    EXPECT_EQ(t, NULL_TAG);
    EXPECT_EQ(UF_TABNOT_ask_nth_header_row(note, 1, &t), NX_status_bad_index);
    EXPECT_EQ(UF_TABNOT_ask_nth_column(section, 2, &t), NX_status_bad_index);
    // Null outputs.
    EXPECT_EQ(UF_TABNOT_ask_nm_sections(note, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_nth_section(note, 0, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_section_prefs(section, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_nm_rows(note, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_nth_row(note, 0, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_row_height(row, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_row_head_cfw(row, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_column_width(column, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_cell_at_row_col(row, column, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_cell_text(c, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_cell_prefs(c, nullptr), NX_status_null_argument);
    EXPECT_EQ(UF_TABNOT_ask_merge_info(c, &merged, &m[0], nullptr, &m[2], &m[3]),
              NX_status_null_argument);
}

// The object cycle meets the note and its sections, never its rows, columns or cells; those go
// only with the note, and deleting the note takes them all.
TEST_F(Nx_Tabular_Notes_Test, OnlyTheNoteGoesAndTakesItsMembersAlong)
{
    const tag_t note = made(three_by_two());
    const tag_t s0 = nth(UF_TABNOT_ask_nth_section, note, 0);
    const tag_t s1 = nth(UF_TABNOT_ask_nth_section, note, 1);
    EXPECT_EQ(cycled(), (std::vector<tag_t>{note, s0, s1}));
    const tag_t row = nth(UF_TABNOT_ask_nth_row, note, 1);
    const tag_t header = nth(UF_TABNOT_ask_nth_header_row, note, 0);
    const tag_t column = nth(UF_TABNOT_ask_nth_column, note, 1);
    const tag_t c = cell_at(note, 1, 1);
    for (tag_t member : {s1, row, column, c})
        EXPECT_EQ(UF_OBJ_delete_object(member), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_ask_status(c), UF_OBJ_ALIVE);
    ASSERT_EQ(UF_OBJ_delete_object(note), 0);
    for (tag_t gone : {note, s0, s1, row, header, column, c})
        EXPECT_EQ(UF_OBJ_ask_status(gone), NX_OBJ_DELETED) << gone;
    double h = 0;
    EXPECT_EQ(UF_TABNOT_ask_row_height(row, &h), NX_status_bad_tag);
    char* text = nullptr;
    EXPECT_EQ(UF_TABNOT_ask_cell_text(c, &text), NX_status_bad_tag);
    int n = 0;
    EXPECT_EQ(UF_TABNOT_ask_nm_rows(s0, &n), NX_status_bad_tag);
    EXPECT_TRUE(cycled().empty());
}

TEST_F(Nx_Tabular_Notes_Test, CallsAreJournalledAndInjectedFailuresChangeNothing)
{
    const tag_t note = made(three_by_two());
    const tag_t row = nth(UF_TABNOT_ask_nth_row, note, 0);
    const tag_t c = cell_at(note, 0, 0);
    nx_journal_clear();
    int n = 0;
    ASSERT_EQ(UF_TABNOT_ask_nm_rows(note, &n), 0);
    double h = 0;
    ASSERT_EQ(UF_TABNOT_ask_row_height(row, &h), 0);
    EXPECT_EQ(text_of(UF_TABNOT_ask_evaluated_cell_text, c), "a1");
    UF_TABNOT_cfw_t pen;
    ASSERT_EQ(UF_TABNOT_ask_row_head_cfw(row, &pen), 0);
    const std::string journal = nx_journal_text();
    const std::string ns = std::to_string(note), rs = std::to_string(row), cs = std::to_string(c);
    for (const std::string& line :
         {"UF_TABNOT_ask_nm_rows(note_or_section=" + ns + ") -> count=3 status=0",
          "UF_TABNOT_ask_row_height(row=" + rs + ") -> height=10 status=0",
          "UF_TABNOT_ask_evaluated_cell_text(cell=" + cs + ") -> text=\"a1\" status=0",
          "UF_TABNOT_ask_row_head_cfw(row=" + rs + ") -> cfw=[5, 1, 2] status=0"})
        EXPECT_NE(journal.find(line), std::string::npos) << line << "\n" << journal;

    ASSERT_EQ(nx_inject_faults("UF_TABNOT_ask_nm_rows=ifail:947004@1;"
                               "UF_TABNOT_ask_cell_text=text:a much longer text@1;"
                               "nx_create_tabular_note=ifail:947019@1"),
              0);
    EXPECT_EQ(UF_TABNOT_ask_nm_rows(note, &n), NX_status_bad_value);
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, c), "a much longer text");
    tag_t again = NULL_TAG;
    EXPECT_EQ(nx_create_tabular_note(three_by_two(), &again), NX_status_tags_exhausted);
    // Nothing changed, and the faults were used up.
    EXPECT_EQ(count_of(UF_TABNOT_ask_nm_rows, note), 3);
    EXPECT_EQ(text_of(UF_TABNOT_ask_cell_text, c), "A1");
    EXPECT_EQ(cycled().size(), 3u);
}

} // namespace
