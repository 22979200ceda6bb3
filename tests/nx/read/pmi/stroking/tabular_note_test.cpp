// A tabular note stroked into one rendered text dimension2: where the cell texts stand (the first
// baseline 1.6 text heights below a row's top, half a text height in), the lines NX is given
// (line feeds, width cuts, control codes, text running into empty cells, lines of any length),
// vertical cells, merged cells and the grid, the pens, header rows, the sections' builder values,
// the text default's matrix and preferences given back on every way out, and the tables that
// draw nothing or cannot be read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/tabular_note.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kTol = 1e-9;
constexpr int kSlot = 1;
constexpr double kTextHeight = 2; // the section's and the cells' text height
// The table's upper left corner, in the model.
constexpr double kOx = 100, kOy = 50;

struct Seg {
    double x1, y1, x2, y2;
};

// The three strokes of an upright "A" of height 2, aspect 1 (cell 2) at its baseline start.
std::vector<Seg> letter_a(double x, double y)
{
    return {{x, y, x + 1, y + 2}, {x + 1, y + 2, x + 2, y}, {x + 0.5, y + 1, x + 1.5, y + 1}};
}

Nx_Tabular_Cell_Spec cell(const std::string& text, UF_TABNOT_cfw_t pen = {7, 1, 2})
{
    Nx_Tabular_Cell_Spec c;
    c.text = text;
    c.prefs.text_height = kTextHeight;
    c.prefs.text_font = 1;
    c.prefs.text_aspect_ratio = 1;
    c.prefs.text_cfw = pen;
    return c;
}

// A table of the rows' heights and the columns' widths, its cells' texts row by row.
Nx_Tabular_Note_Spec table_spec(const std::vector<double>& heights,
                                const std::vector<double>& widths,
                                const std::vector<std::vector<std::string>>& texts)
{
    Nx_Tabular_Note_Spec s;
    s.origin[0] = kOx;
    s.origin[1] = kOy;
    s.row_heights = heights;
    s.column_widths = widths;
    for (const auto& row : texts) {
        s.cells.emplace_back();
        for (const std::string& t : row) s.cells.back().push_back(cell(t));
    }
    s.text_size = kTextHeight;
    s.text_font = 1;
    s.builder_column_width = 30;
    s.builder_row_height = 10;
    return s;
}

// The lines each UF_DRF_render_text call was given, call by call, from the journal.
std::vector<std::vector<std::string>> rendered_lines(const std::string& journal)
{
    std::vector<std::vector<std::string>> out;
    for (size_t at = journal.find("UF_DRF_render_text("); at != std::string::npos;
         at = journal.find("UF_DRF_render_text(", at + 1)) {
        const size_t end = journal.find('\n', at);
        const std::string call = journal.substr(at, end - at);
        out.emplace_back();
        for (size_t q = call.find("line=\""); q != std::string::npos;
             q = call.find("line=\"", q + 1)) {
            std::string text;
            size_t k = q + 6;
            for (; k < call.size() && call[k] != '"'; ++k) {
                if (call[k] == '\\') ++k;
                text += call[k];
            }
            out.back().push_back(text);
            q = k;
        }
    }
    return out;
}

int occurrences(const std::string& text, const std::string& what)
{
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

class Tabular_Note : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        char line[] = "DEFAULT";
        char* lines[] = {line};
        const double at[3] = {0, 0, 0};
        ASSERT_EQ(UF_DRF_create_note(1, lines, at, 0, &text_default_), 0);
        nx_reader_state.default_text_tag = text_default_;
        own_ = preferences();
        tabular_template_listed = false;
        for (GCO_Data& s : slots_) s = GCO_Data{GCO_ID_NONE, 0, nullptr, nullptr, nullptr, nullptr};
        slots_[kSlot].he_id = 1;
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        nx_clear_faults();
        clear_slot();
        tabular_template_listed = false;
        Reader_Filter_Test::TearDown();
    }
    tag_t table(const Nx_Tabular_Note_Spec& spec)
    {
        tag_t note = NULL_TAG;
        EXPECT_EQ(nx_create_tabular_note(spec, &note), 0);
        return note;
    }
    static tag_t first_section(tag_t note)
    {
        tag_t section = NULL_TAG;
        EXPECT_EQ(UF_TABNOT_ask_nth_section(note, 0, &section), 0);
        return section;
    }
    // The reader on the note into slot kSlot: its answer; its log and journal kept.
    int read(tag_t note)
    {
        int counter = kSlot, answer = 0;
        nx_journal_clear();
        log_ = messages([&] {
            answer = RD_tabular_note_stroke_UG(note, UF_tabular_note_subtype, slots_, &counter);
        });
        journal_ = nx_journal_text();
        EXPECT_EQ(counter, kSlot) << "the slot index never moves";
        return answer;
    }
    // The slot emptied of what a read stored (its he_id as the driver leaves it).
    void clear_slot()
    {
        auto* d = static_cast<GCO_Dimension2*>(slots_[kSlot].entity);
        if (d != nullptr) free_dimension2(&d);
        slots_[kSlot].entity = nullptr;
        if (slots_[kSlot].attributes != nullptr) free_attributes(&slots_[kSlot].attributes);
        slots_[kSlot].he_id = 1;
    }
    GCO_Dimension2* record() const { return static_cast<GCO_Dimension2*>(slots_[kSlot].entity); }
    Drf_Preference_Arrays preferences() const
    {
        Drf_Preference_Arrays p;
        EXPECT_EQ(UF_DRF_ask_object_preferences(text_default_, p.integers, p.reals, p.radius_symbol,
                                                p.diameter_symbol),
                  0);
        return p;
    }
    std::vector<double> matrix_of(tag_t object) const
    {
        tag_t m = NULL_TAG;
        std::vector<double> v(9, 0.0);
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(object, &m), 0);
        EXPECT_EQ(UF_CSYS_ask_matrix_values(m, v.data()), 0);
        return v;
    }
    // The text default as it was before the read: its own plane and preferences.
    void expect_text_default_given_back()
    {
        EXPECT_EQ(matrix_of(text_default_), (std::vector<double>{1, 0, 0, 0, 1, 0, 0, 0, 1}));
        const Drf_Preference_Arrays now = preferences();
        for (int i = 0; i < NX_DRF_INTEGER_PREFERENCES; ++i)
            EXPECT_EQ(now.integers[i], own_.integers[i]) << "MPI " << i;
        for (int i = 0; i < NX_DRF_REAL_PREFERENCES; ++i)
            EXPECT_EQ(now.reals[i], own_.reals[i]) << "MPR " << i;
    }
    // Each graphic of the record: its role, kind, geometry and display.
    std::vector<std::string> graphics_text() const
    {
        std::vector<std::string> out;
        for (int k = 0; record() != nullptr && k < record()->ngraphics; ++k) {
            const GCO_Dim2_Graphics* g = record()->graphics[k];
            const Dim2_Line& l = g->dim_graphics.dim_line;
            const Dim2_Arc& a = g->dim_graphics.dim_arc;
            char text[200];
            if (g->sub_type == DIM2_GEOM_LINE)
                std::snprintf(text, sizeof text, "%d line %.9g %.9g %.9g %.9g %d %d %d", g->type,
                              l.start.x, l.start.y, l.end.x, l.end.y, g->colour, g->line_font,
                              g->line_density);
            else
                std::snprintf(text, sizeof text, "%d %d %.9g %.9g %.9g %.9g %.9g %d", g->type,
                              g->sub_type, a.origin.x, a.origin.y, a.radius, a.start_angle,
                              a.end_angle, g->colour);
            out.push_back(text);
        }
        return out;
    }
    void expect_lines(const std::vector<Seg>& want, int from)
    {
        ASSERT_NE(record(), nullptr);
        ASSERT_GE(record()->ngraphics, from + static_cast<int>(want.size()));
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(from + static_cast<int>(k));
            const GCO_Dim2_Graphics* g = record()->graphics[from + static_cast<int>(k)];
            EXPECT_EQ(g->type, DIM2_ROLE_RENDER_TEXT);
            ASSERT_EQ(g->sub_type, DIM2_GEOM_LINE);
            const Dim2_Line& l = g->dim_graphics.dim_line;
            EXPECT_NEAR(l.start.x, want[k].x1, kTol);
            EXPECT_NEAR(l.start.y, want[k].y1, kTol);
            EXPECT_NEAR(l.end.x, want[k].x2, kTol);
            EXPECT_NEAR(l.end.y, want[k].y2, kTol);
        }
    }
    tag_t text_default_ = NULL_TAG;
    Drf_Preference_Arrays own_;
    GCO_Data slots_[3];
    std::string log_, journal_;
};

// Two rows (10 and 6 high) and two columns (30 and 20 wide) of "A": each cell's first baseline
// lies 1.6 x 2 = 3.2 below its row's top and its text starts 2 / 2 = 1 in from its column's left
// edge: (101, 46.8), (131, 46.8), (101, 36.8), (131, 36.8). The first row holds 10 / 3.2 = 3 text
// lines. Then the grid: the outer box (50 x 16) on all sides, each cell's bottom and right.
TEST_F(Tabular_Note, CellTextsAndTheGridStandWhereTheRowsAndColumnsPutThem)
{
    const tag_t note = table(table_spec({10, 6}, {30, 20}, {{"A", "A"}, {"A", "A"}}));
    nx_reader_environment.routine_tracing = true;
    ASSERT_EQ(read(note), 0) << log_;
    EXPECT_EQ(log_.find("DEBG : Begin RD_tabular_note_stroke_UG\n"), 0u) << log_;
    EXPECT_NE(log_.find("DEBG : End RD_tabular_note_stroke_UG [0]\n"), std::string::npos);
    EXPECT_NE(log_.find("INFO : row_height = 10.000000, text_height = 2.000000 (3.200000), "
                        "ifac = 3\n"),
              std::string::npos)
        << log_;
    GCO_Dimension2* d = record();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->record_type, 37);
    EXPECT_EQ(d->dim_type, DIM2_TEXT);
    EXPECT_EQ(d->sub_type, DIM2_SUB_RENDERED);
    EXPECT_EQ(d->ntext, 1);
    EXPECT_EQ(slots_[kSlot].he_id, static_cast<int>(first_section(note)));
    ASSERT_EQ(d->ngraphics, 4 * 3 + 4 + 4 * 2);
    expect_lines(letter_a(101, 46.8), 0);
    expect_lines(letter_a(131, 46.8), 3);
    expect_lines(letter_a(101, 36.8), 6);
    expect_lines(letter_a(131, 36.8), 9);
    expect_lines({{100, 34, 150, 34}, {150, 50, 150, 34}, {100, 50, 150, 50}, {100, 50, 100, 34}},
                 12);
    expect_lines({{100, 40, 130, 40},
                  {130, 50, 130, 40},
                  {130, 40, 150, 40},
                  {150, 50, 150, 40},
                  {100, 34, 130, 34},
                  {130, 40, 130, 34},
                  {130, 34, 150, 34},
                  {150, 40, 150, 34}},
                 16);
    EXPECT_EQ(rendered_lines(journal_).size(), 4u);
    expect_text_default_given_back();
}

// A note shown in two sections is drawn whole at the first: its second row under its first,
// nothing of it lost.
TEST_F(Tabular_Note, ANoteInTwoSectionsIsDrawnWholeAtTheFirst)
{
    Nx_Tabular_Note_Spec spec = table_spec({10, 6}, {30}, {{"A"}, {"A"}});
    spec.section_rows = {1, 1};
    const tag_t note = table(spec);
    ASSERT_EQ(read(note), 0) << log_;
    EXPECT_NE(log_.find("INFO : No of sections = 2\n"), std::string::npos) << log_;
    EXPECT_EQ(slots_[kSlot].he_id, static_cast<int>(first_section(note)));
    ASSERT_EQ(record()->ngraphics, 3 + 3 + 4 + 2 + 2);
    expect_lines(letter_a(101, 46.8), 0);
    expect_lines(letter_a(101, 36.8), 3);
    expect_lines({{100, 34, 130, 34}, {130, 50, 130, 34}}, 6);
}

// The section's plane: its matrix carries the origin into the plane (rows X (0, 1, 0), Y (-1, 0,
// 0): (100, 50, 0) is (50, -100) there) and the text default is turned into it while the cells
// render (the orientation the renderer pushes), then given its own back.
TEST_F(Tabular_Note, TheSectionsPlaneCarriesTheTableAndTheTextDefaultIsTurnedBack)
{
    Nx_Tabular_Note_Spec spec = table_spec({10}, {30}, {{"A"}});
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    std::copy_n(turned, 9, spec.matrix);
    const tag_t note = table(spec);
    ASSERT_EQ(read(note), 0) << log_;
    expect_lines(letter_a(51, -103.2), 0);
    expect_lines(
        {{50, -110, 80, -110}, {80, -100, 80, -110}, {50, -100, 80, -100}, {50, -100, 50, -110}},
        3);
    EXPECT_NE(log_.find("INFO : Tab note (Section) (tag " + std::to_string(first_section(note)) +
                        ") matrix :\n0.000000 1.000000 0.000000\n-1.000000 0.000000 0.000000\n"),
              std::string::npos)
        << log_;
    EXPECT_NE(log_.find("INFO : Orient matrix is\n0.000000 1.000000 0.000000\n"), std::string::npos)
        << log_;
    expect_text_default_given_back();
}

// The lines NX is given for one cell of a one-row table (text height 2, aspect 1).
TEST_F(Tabular_Note, ACellsTextIsCutIntoTheLinesNXRenders)
{
    const std::string wide = std::string(14, 'x') + " " + std::string(25, 'x'); // blank at 14
    const std::string codes = "<C1>" + std::string(36, 'x');
    const std::string long_text = std::string(600, 'y');
    struct Case {
        const char* name;
        std::vector<double> widths;
        std::vector<std::string> texts;
        std::vector<std::string> lines; // of the first cell
    } cases[] = {
        {"line feeds: A, B and an empty line", {30}, {"A\nB\n"}, {"A", "B", ""}},
        // 40 x 2 > 30: 30 / 2 + 1 = 16 a line, moved back to the blank at 14.
        {"too wide: cut at the blank",
         {30},
         {wide},
         {wide.substr(0, 14), wide.substr(14, 14), wide.substr(28)}},
        {"control codes never cut", {30}, {codes}, {codes}},
        // 12 x 2 > 10: 6 a line, unless the empty cells after it give it their room.
        {"no room after it", {10, 10, 10}, {"XXXXXXXXXXXX", "B", ""}, {"XXXXXX", "XXXXXX"}},
        {"running into empty cells", {10, 10, 10}, {"XXXXXXXXXXXX", "", ""}, {"XXXXXXXXXXXX"}},
        // 598 / 2 + 1 = 300 a line: lines of any length, nothing lost.
        {"lines of 300", {598}, {long_text}, {long_text.substr(0, 300), long_text.substr(300)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t note = table(table_spec({10}, c.widths, {c.texts}));
        ASSERT_EQ(read(note), 0) << log_;
        const auto calls = rendered_lines(journal_);
        ASSERT_FALSE(calls.empty()) << journal_;
        EXPECT_EQ(calls[0], c.lines);
        clear_slot();
    }
}

// A quarter-turn cell: its text runs up the row (room the row's height, so "A" is never cut),
// its baseline start moved a text height right and to 1.6 x 2 - 10 + 2 / 2 from the first
// baseline: (101 + 2, 46.8 - 5.8) = (103, 41), its strokes turned.
TEST_F(Tabular_Note, AVerticalCellRunsUpItsRow)
{
    Nx_Tabular_Note_Spec spec = table_spec({10}, {30}, {{"A"}});
    spec.cells[0][0].prefs.text_angle = std::numbers::pi / 2;
    ASSERT_EQ(read(table(spec)), 0) << log_;
    EXPECT_NE(log_.find("Vertical cell\n"), std::string::npos) << log_;
    // (x, y) -> (-y, x) about the start.
    expect_lines({{103, 41, 101, 42}, {101, 42, 103, 43}, {102, 41.5, 102, 42.5}}, 0);
}

// Merged cells draw the box of their span; the cells they cover draw none.
TEST_F(Tabular_Note, AMergedCellDrawsOneBoxAndTheCellsItCoversNone)
{
    struct Case {
        const char* name;
        int rows, columns;
        Nx_Tabular_Merge_Spec merge;
        std::vector<Seg> boxes; // after the outer box
    } cases[] = {
        {"three columns", 1, 3, {0, 0, 0, 2}, {{100, 40, 130, 40}, {130, 50, 130, 40}}},
        {"two rows of the second column",
         2,
         2,
         {0, 1, 1, 1},
         {{100, 40, 110, 40},
          {110, 50, 110, 40},
          {110, 30, 120, 30},
          {120, 50, 120, 30},
          {100, 30, 110, 30},
          {110, 40, 110, 30}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::vector<std::string>> texts(static_cast<size_t>(c.rows),
                                                    std::vector<std::string>(c.columns, ""));
        texts[0][0] = "A";
        Nx_Tabular_Note_Spec spec =
            table_spec(std::vector<double>(c.rows, 10), std::vector<double>(c.columns, 10), texts);
        spec.merges.push_back(c.merge);
        ASSERT_EQ(read(table(spec)), 0) << log_;
        const int strokes = 3, outer = 4;
        ASSERT_EQ(record()->ngraphics, strokes + outer + static_cast<int>(c.boxes.size()));
        expect_lines(c.boxes, strokes + outer);
        clear_slot();
    }
}

// The strokes take the first row's head pen; the grid each cell's own pen, the outer box cell
// (0, 0)'s.
TEST_F(Tabular_Note, TheStrokesTakeTheRowHeadPenAndTheGridTheCellsPens)
{
    Nx_Tabular_Note_Spec spec = table_spec({10}, {30, 20}, {{"A", ""}});
    spec.row_head_cfws = {{5, 2, 3}};
    spec.cells[0][1].prefs.text_cfw = {9, 4, 1};
    ASSERT_EQ(read(table(spec)), 0) << log_;
    ASSERT_EQ(record()->ngraphics, 3 + 4 + 4);
    struct Want {
        int from, to, colour, font, density;
    } wants[] = {{0, 3, 5, 2, 3}, {3, 9, 7, 1, 2}, {9, 11, 9, 4, 1}};
    for (const Want& w : wants)
        for (int k = w.from; k < w.to; ++k) {
            SCOPED_TRACE(k);
            const GCO_Dim2_Graphics* g = record()->graphics[k];
            EXPECT_EQ(g->colour, ug_colour_to_rgb(w.colour));
            EXPECT_EQ(g->line_font, w.font);
            EXPECT_EQ(g->line_density, w.density);
            EXPECT_EQ(g->line_width, -1.0);
            EXPECT_EQ(g->visible, 'y');
        }
}

// Header rows are logged, not drawn.
TEST_F(Tabular_Note, HeaderRowsAreLoggedNotDrawn)
{
    Nx_Tabular_Note_Spec spec = table_spec({10}, {30}, {{"A"}});
    spec.header_cells = {{cell("HDR")}};
    ASSERT_EQ(read(table(spec)), 0) << log_;
    EXPECT_EQ(record()->ngraphics, 3 + 4 + 2);
    EXPECT_NE(log_.find("INFO : Tabular Note Header (Currently not processed)\n"),
              std::string::npos);
    EXPECT_NE(log_.find(" row 0 col 0 text 'HDR'\n"), std::string::npos) << log_;
    EXPECT_EQ(rendered_lines(journal_), (std::vector<std::vector<std::string>>{{"A"}}));
}

// The text default takes the section's alignment (6, middle right: horizontal justification 3)
// and each cell's justification (centre, bottom: MPI 10 = 2, MPI 40 = 3, site 8) while the table
// is read; its own are given back at the end.
TEST_F(Tabular_Note, TheTextDefaultTakesTheAlignmentsWhileTheTableIsRead)
{
    Nx_Tabular_Note_Spec spec = table_spec({10}, {30}, {{"A"}});
    spec.text_alignment = 6;
    spec.text_aspect_ratio = 0.75;
    spec.text_char_space_factor = 0.3;
    spec.cells[0][0].prefs.horiz_just = 1;
    spec.cells[0][0].prefs.vert_just = 2;
    ASSERT_EQ(read(table(spec)), 0) << log_;
    std::vector<std::vector<int>> written;
    for (size_t at = journal_.find("UF_DRF_set_object_preferences("); at != std::string::npos;
         at = journal_.find("UF_DRF_set_object_preferences(", at + 1)) {
        const size_t list = journal_.find("integers=[", at) + 10;
        std::istringstream in(journal_.substr(list, journal_.find(']', list) - list));
        std::vector<int> values;
        for (int v = 0; in >> v; in.ignore(1)) values.push_back(v);
        written.push_back(values);
    }
    ASSERT_EQ(written.size(), 3u) << "the section's, the cell's, the text default's own";
    EXPECT_EQ(written[0][DRF_I_ENTITY_SITE], 6);
    EXPECT_EQ(written[0][DRF_I_HORIZONTAL_JUSTIFICATION], 3);
    EXPECT_EQ(written[0][DRF_I_PLACEMENT], 2);
    EXPECT_EQ(written[1][DRF_I_HORIZONTAL_JUSTIFICATION], 2);
    EXPECT_EQ(written[1][DRF_I_VERTICAL_JUSTIFICATION], 3);
    EXPECT_EQ(written[1][DRF_I_ENTITY_SITE], 8);
    EXPECT_EQ(written[2],
              std::vector<int>(own_.integers, own_.integers + NX_DRF_INTEGER_PREFERENCES));
    expect_text_default_given_back();
}

// A table that draws nothing: the warning, the slot emptied (he_id -1, its attributes freed, no
// record), -1; no grid for it.
TEST_F(Tabular_Note, ATableThatDrawsNothingEmptiesItsSlot)
{
    struct Case {
        const char* name;
        const char* faults;
        std::vector<std::string> texts;
    } cases[] = {
        {"every cell empty", "", {"", ""}},
        {"no columns", "UF_TABNOT_ask_nm_columns=ifail:947004@1", {"A", "B"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t note = table(table_spec({10}, {30, 20}, {c.texts}));
        const double box[8] = {0, 0, 1, 0, 0, 1, 1, 1};
        ASSERT_EQ(set_dim_extents_attribute(slots_, kSlot, box), 0);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        EXPECT_EQ(read(note), -1);
        EXPECT_NE(log_.find("Warning - No valid info returned for PMI Tabular Note tag " +
                            std::to_string(note) + "\n"),
                  std::string::npos)
            << log_;
        EXPECT_EQ(slots_[kSlot].he_id, -1);
        EXPECT_EQ(slots_[kSlot].attributes, nullptr);
        EXPECT_EQ(slots_[kSlot].entity, nullptr);
        expect_text_default_given_back();
        nx_clear_faults();
        slots_[kSlot].he_id = 1;
    }
}

// The tables that cannot be read: the error line, -1, nothing stored, the slot as it was, the
// text default given back whenever it was touched.
TEST_F(Tabular_Note, TablesThatCannotBeReadStoreNothing)
{
    const tag_t note = table(table_spec({10}, {30}, {{"A"}}));
    nx_reader_state.default_text_tag = NULL_TAG;
    nx_reader_environment.routine_tracing = true;
    EXPECT_EQ(read(note), -1);
    EXPECT_NE(log_.find("DEBG : End RD_tabular_note_stroke_UG [-1]\n"), std::string::npos);
    nx_reader_environment.routine_tracing = false;
    EXPECT_NE(log_.find("ERROR: can't process Tabular Data  -no text default (Contact Veltrano)\n"),
              std::string::npos)
        << log_;
    EXPECT_EQ(journal_.find("UF_"), std::string::npos) << "nothing asked of NX";
    nx_reader_state.default_text_tag = text_default_;
    int counter = kSlot;
    log_ = messages([&] { EXPECT_EQ(RD_tabular_note_stroke_UG(note, 1, nullptr, &counter), -1); });
    EXPECT_NE(log_.find("ERROR : no slot to read tabular note tag"), std::string::npos);
    log_ = messages([&] { EXPECT_EQ(RD_tabular_note_stroke_UG(note, 1, slots_, nullptr), -1); });
    EXPECT_NE(log_.find("ERROR : no slot to read tabular note tag"), std::string::npos);
    struct Case {
        const char* name;
        const char* faults;
        const char* error;
    } cases[] = {
        {"no sections", "UF_TABNOT_ask_nm_sections=ifail:947004@1",
         "ERROR: Tabular Note processing requires at least 1 section\n"},
        {"no first section", "UF_TABNOT_ask_nth_section=ifail:947004@1",
         "ERROR: Tabular Note processing requires at least 1 section\n"},
        {"no text of the text default", "UF_DRF_ask_draft_aid_text_info=ifail:947004@1",
         "ERROR: can't process Tabular Data - no text_info for default tag - (Contact "
         "Veltrano)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        EXPECT_EQ(read(note), -1);
        EXPECT_NE(log_.find(c.error), std::string::npos) << log_;
        EXPECT_EQ(slots_[kSlot].he_id, 1);
        EXPECT_EQ(slots_[kSlot].entity, nullptr);
        expect_text_default_given_back();
        nx_clear_faults();
    }
}

// Memory that runs out anywhere: the error line and nothing stored, or the whole table; the text
// default given back either way (the sanitizer checks nothing leaks).
TEST_F(Tabular_Note, MemoryThatRunsOutStoresNothing)
{
    const tag_t note = table(table_spec({10}, {30, 20}, {{"AB", "C"}}));
    ASSERT_EQ(read(note), 0);
    const int whole = record()->ngraphics;
    clear_slot();
    bool failed = false, read_whole = false;
    for (long k = 0; k < 400 && !read_whole; ++k) {
        SCOPED_TRACE(k);
        slots_[kSlot].he_id = 1;
        gco_fail_allocations_after(k);
        const int answer = read(note);
        gco_fail_allocations_after(-1);
        if (answer == 0) {
            read_whole = true;
            EXPECT_EQ(record()->ngraphics, whole);
        } else {
            failed = true;
            EXPECT_EQ(slots_[kSlot].entity, nullptr);
            EXPECT_NE(log_.find("ERROR : no memory to stroke tabular note tag"), std::string::npos)
                << log_;
        }
        expect_text_default_given_back();
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(read_whole);
}

// A row, column or cell NX will not give is passed over (a row or column draws nothing, what
// follows it takes its place); the rest of the table is read.
TEST_F(Tabular_Note, RowsColumnsAndCellsNXWillNotGiveArePassedOver)
{
    struct Case {
        const char* name;
        const char* faults;
        std::vector<double> heights, widths;
        std::vector<std::vector<std::string>> texts;
        std::vector<Seg> lines; // the strokes, the outer box and the cells' boxes
    } cases[] = {
        {"a cell's text",
         "UF_TABNOT_ask_evaluated_cell_text=ifail:947004@1",
         {10},
         {30, 20},
         {{"A", "A"}},
         {}},
        {"a row: the next one at the top",
         "UF_TABNOT_ask_nth_row=ifail:947004@1",
         {10, 6},
         {30},
         {{"A"}, {"A"}},
         {{100, 44, 130, 44},
          {130, 50, 130, 44},
          {100, 50, 130, 50},
          {100, 50, 100, 44},
          {100, 44, 130, 44},
          {130, 50, 130, 44}}},
        {"a column: the next one at the left",
         "UF_TABNOT_ask_nth_column=ifail:947004@1",
         {10},
         {30, 20},
         {{"A", "A"}},
         {{100, 40, 120, 40},
          {120, 50, 120, 40},
          {100, 50, 120, 50},
          {100, 50, 100, 40},
          {100, 40, 120, 40},
          {120, 50, 120, 40}}},
        {"a cell's preferences: the table's kept",
         "UF_TABNOT_ask_cell_prefs=ifail:947004@1",
         {10},
         {30, 20},
         {{"A", "A"}},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const tag_t note = table(table_spec(c.heights, c.widths, c.texts));
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        ASSERT_EQ(read(note), 0) << log_;
        const auto calls = rendered_lines(journal_);
        if (c.lines.empty()) {
            // Both cells drawn as ever but one text: 3 strokes, the outer box, two boxes.
            EXPECT_EQ(record()->ngraphics, 3 * static_cast<int>(calls.size()) + 4 + 4) << log_;
        } else {
            EXPECT_EQ(calls.size(), 1u);
            expect_lines(letter_a(101, 46.8), 0);
            ASSERT_EQ(record()->ngraphics, 3 + static_cast<int>(c.lines.size()));
            expect_lines(c.lines, 3);
        }
        nx_clear_faults();
        clear_slot();
    }
}

// A text default whose preferences or matrix NX will not give is never changed (they could not
// be given back): no preferences written, or no matrix edited; nor turned when the section's
// matrix cannot be had. The table is still read.
TEST_F(Tabular_Note, ATextDefaultNXWillNotGiveIsNeverChanged)
{
    struct Case {
        const char* faults;
        const char* never;
    } cases[] = {
        {"UF_DRF_ask_object_preferences=ifail:947004@1", "UF_DRF_set_object_preferences("},
        {"UF_CSYS_ask_matrix_of_object=ifail:947004@1", "UF_CSYS_edit_matrix_of_object("},
        // The section's own matrix (the second asked): the table in the identity's plane, the
        // text default left in its own.
        {"UF_CSYS_ask_matrix_of_object=ifail:947004@2", "UF_CSYS_edit_matrix_of_object("},
    };
    const tag_t note = table(table_spec({10}, {30}, {{"A"}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        ASSERT_EQ(read(note), 0) << log_;
        EXPECT_EQ(journal_.find(c.never), std::string::npos) << journal_;
        EXPECT_EQ(rendered_lines(journal_).size(), 1u);
        expect_text_default_given_back();
        nx_clear_faults();
        clear_slot();
    }
}

// A table saved with its part and opened again is stroked as it was: the same grid, the same
// strokes (its sections, rows, columns, cells, merges and builder values all came back).
TEST_F(Tabular_Note, AReopenedTableIsStrokedAsItWas)
{
    Nx_Tabular_Note_Spec spec = table_spec({10, 6}, {30, 20}, {{"AB", "C"}, {"A\nB", ""}});
    spec.merges.push_back({1, 0, 1, 1});
    spec.text_alignment = 5;
    ASSERT_EQ(read(table(spec)), 0) << log_;
    const std::vector<std::vector<std::string>> renders = rendered_lines(journal_);
    const std::vector<std::string> before = graphics_text();
    clear_slot();
    ASSERT_EQ(UF_PART_save(), 0);
    UF_PART_close_all();
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("part.prt").c_str(), &part, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    tag_t note = NULL_TAG, text_default = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_drafting_entity_type, &text_default), 0);
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, UF_tabular_note_type, &t) == 0 &&
                             t != NULL_TAG && note == NULL_TAG;) {
        int type = 0, subtype = 0;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(t, &type, &subtype), 0);
        if (subtype == UF_tabular_note_subtype) note = t;
    }
    ASSERT_NE(note, NULL_TAG);
    ASSERT_NE(text_default, NULL_TAG);
    nx_reader_state.default_text_tag = text_default;
    ASSERT_EQ(read(note), 0) << log_;
    EXPECT_EQ(rendered_lines(journal_), renders);
    EXPECT_EQ(graphics_text(), before);
}

// The debug switch lists the preferences and the template once a process, at the first render.
TEST_F(Tabular_Note, TheTemplateIsListedOnceOnTheDebugSwitch)
{
    const tag_t note = table(table_spec({10}, {30, 20}, {{"A", "B"}}));
    progress_log.debug_on = 0;
    ASSERT_EQ(read(note), 0);
    EXPECT_EQ(log_.find("INFO : def_text_info :-"), std::string::npos);
    EXPECT_EQ(journal_.find("UF_DRF_ask_annotation_text_box"), std::string::npos);
    progress_log.debug_on = 1;
    clear_slot();
    ASSERT_EQ(read(note), 0);
    EXPECT_EQ(occurrences(log_, "\nINFO : def_text_info :-\n"), 1) << log_;
    EXPECT_NE(log_.find("     :  size = 2.000000\n     :  length = 30.000000\n"), std::string::npos)
        << log_;
    clear_slot();
    ASSERT_EQ(read(note), 0);
    EXPECT_EQ(log_.find("INFO : def_text_info :-"), std::string::npos);
}

// A section's builder values; an object that is no section leaves the outputs; NX's exceptions
// are written on standard output.
TEST_F(Tabular_Note, TheSectionsTextValuesComeFromItsBuilder)
{
    Nx_Tabular_Note_Spec spec = table_spec({10}, {30}, {{"A"}});
    spec.builder_column_width = 31;
    spec.builder_row_height = 11;
    spec.text_size = 2.5;
    spec.text_font = 3;
    spec.text_aspect_ratio = 0.8;
    spec.text_char_space_factor = 0.3;
    spec.text_alignment = 6;
    const tag_t section = first_section(table(spec));
    double height = -1, aspect = -1, gap = -1;
    int font = -1, alignment = -1;
    const std::string log = messages([&] {
        EXPECT_EQ(get_tabular_note_data(section, &height, &font, &aspect, &gap, &alignment), 0);
    });
    EXPECT_NE(log.find("INFO : ColWidth = 31.000000, rowHeight = 11.000000\n"), std::string::npos)
        << log;
    EXPECT_EQ(height, 2.5);
    EXPECT_EQ(font, 3);
    EXPECT_EQ(aspect, 0.8);
    EXPECT_EQ(gap, 0.3);
    EXPECT_EQ(alignment, 6);

    height = -1;
    EXPECT_EQ(get_tabular_note_data(text_default_, &height, &font, &aspect, &gap, &alignment), 0);
    EXPECT_EQ(height, -1);

    struct Case {
        const char* faults;
        std::string line;
    } cases[] = {
        {"NXOpen::Annotations::TableSectionCollection::CreateTableSectionBuilder=ifail:947004@1",
         "ERROR : Exception thrown in 'get_tabular_note_data' for tag " + std::to_string(section) +
             " Message : "},
        {"NXOpen::Annotations::TableSectionCollection::CreateTableSectionBuilder=text:odd@1",
         "ERROR : Unknown Exception thrown for Tabular Note Tag " + std::to_string(section) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.faults);
        ASSERT_EQ(nx_inject_faults(c.faults), 0);
        testing::internal::CaptureStdout();
        EXPECT_EQ(get_tabular_note_data(section, &height, &font, &aspect, &gap, &alignment), 0);
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(out.find(c.line), std::string::npos) << out;
        EXPECT_EQ(height, -1);
        nx_clear_faults();
    }
}

} // namespace
