// The pieces of the tabular note stroker that need no table: the grid lines and boxes (sides,
// order, style; whole or nothing when memory runs out) and how a cell's text is cut into lines
// (line feeds, width cuts moved to a blank, control codes never cut, lines of any length).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/create_modes.h"
#include "nx/read/display_props.h"
#include "nx/read/pmi/stroking/tabular_note.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

constexpr double kTol = 1e-12;
const int kPen[PEN_TRIPLE_SIZE] = {36, 2, 3};

struct Seg {
    double x1, y1, x2, y2;
};

class Tabular_Grid : public Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        record_ = create_dimension2(GCO_MODE_EMPTY);
        ASSERT_NE(record_, nullptr);
    }
    void TearDown() override
    {
        gco_fail_allocations_after(-1);
        free_dimension2(&record_);
        Reader_Filter_Test::TearDown();
    }
    void expect_lines(const std::vector<Seg>& want, int from = 0)
    {
        ASSERT_EQ(record_->ngraphics, from + static_cast<int>(want.size()));
        for (size_t k = 0; k < want.size(); ++k) {
            SCOPED_TRACE(k);
            const GCO_Dim2_Graphics* g = record_->graphics[from + static_cast<int>(k)];
            EXPECT_EQ(g->type, DIM2_ROLE_RENDER_TEXT);
            EXPECT_EQ(g->sub_type, DIM2_GEOM_LINE);
            EXPECT_EQ(g->visible, 'y');
            EXPECT_EQ(g->colour, ug_colour_to_rgb(kPen[PEN_TRIPLE_COLOUR]));
            EXPECT_EQ(g->line_font, 2);
            EXPECT_EQ(g->line_density, 3);
            EXPECT_EQ(g->line_width, -1.0);
            EXPECT_EQ(g->nsymbols, 0);
            const Dim2_Line& l = g->dim_graphics.dim_line;
            EXPECT_NEAR(l.start.x, want[k].x1, kTol);
            EXPECT_NEAR(l.start.y, want[k].y1, kTol);
            EXPECT_NEAR(l.end.x, want[k].x2, kTol);
            EXPECT_NEAR(l.end.y, want[k].y2, kTol);
        }
    }
    GCO_Dimension2* record_ = nullptr;
};

// A box hangs from its top left corner (10, 20), 30 wide and 8 high: bottom y 12, right x 40.
// Open: bottom then right; all sides: then top and left. A line is appended as given.
TEST_F(Tabular_Grid, BoxesHangFromTheirTopLeftCornerBottomAndRightFirst)
{
    ASSERT_EQ(add_tabular_box_to_dim2(record_, 10, 20, 30, 8, kPen, 0), 0);
    expect_lines({{10, 12, 40, 12}, {40, 20, 40, 12}});
    ASSERT_EQ(add_tabular_box_to_dim2(record_, 10, 20, 30, 8, kPen, 1), 0);
    expect_lines({{10, 12, 40, 12}, {40, 20, 40, 12}, {10, 20, 40, 20}, {10, 20, 10, 12}}, 2);
    ASSERT_EQ(add_tabular_line_to_dim2(record_, -1, 2, 3, -4, kPen), 0);
    expect_lines({{-1, 2, 3, -4}}, 6);
}

// Memory that runs out at any allocation: the box is there whole or not at all, and the record
// stays sound (nothing leaks: the sanitizer checks).
TEST_F(Tabular_Grid, MemoryThatRunsOutLeavesTheBoxWholeOrAbsent)
{
    ASSERT_EQ(add_tabular_line_to_dim2(record_, 0, 0, 1, 1, kPen), 0);
    bool failed = false, drawn = false;
    for (long k = 0; k < 12 && !drawn; ++k) {
        SCOPED_TRACE(k);
        gco_fail_allocations_after(k);
        const int answer = add_tabular_box_to_dim2(record_, 0, 5, 2, 5, kPen, 1);
        gco_fail_allocations_after(-1);
        if (answer == 0) {
            drawn = true;
            expect_lines({{0, 0, 2, 0}, {2, 5, 2, 0}, {0, 5, 2, 5}, {0, 5, 0, 0}}, 1);
        } else {
            failed = true;
            ASSERT_EQ(record_->ngraphics, 1);
        }
    }
    EXPECT_TRUE(failed);
    EXPECT_TRUE(drawn);
    gco_fail_allocations_after(0);
    EXPECT_EQ(add_tabular_line_to_dim2(record_, 0, 0, 1, 1, kPen), -1);
    gco_fail_allocations_after(-1);
    EXPECT_EQ(record_->ngraphics, 5);
}

TEST_F(Tabular_Grid, ANullRecordOrPenIsRefused)
{
    EXPECT_EQ(add_tabular_line_to_dim2(nullptr, 0, 0, 1, 1, kPen), -1);
    EXPECT_EQ(add_tabular_line_to_dim2(record_, 0, 0, 1, 1, nullptr), -1);
    EXPECT_EQ(add_tabular_box_to_dim2(nullptr, 0, 0, 1, 1, kPen, 1), -1);
    EXPECT_EQ(add_tabular_box_to_dim2(record_, 0, 0, 1, 1, nullptr, 0), -1);
    EXPECT_EQ(record_->ngraphics, 0);
}

std::vector<size_t> sizes(const Tabular_Cell_Lines& l)
{
    std::vector<size_t> out;
    for (const std::string& s : l.lines) out.push_back(s.size());
    return out;
}

// "forty" characters, 'x' but for blanks where asked.
std::string text_of(size_t n, std::vector<size_t> blanks = {})
{
    std::string t(n, 'x');
    for (size_t b : blanks) t[b] = ' ';
    return t;
}

// Height 2 and aspect 1 in a 30 wide cell: a character is 2 wide, 40 of them (80) too wide;
// 30 / 2 + 1 = 16 a line, moved to the first blank from 18 down to 14.
TEST(Tabular_Cell_Lines, WideTextsAreCutAtTheWidthOrABlankNearIt)
{
    struct Case {
        const char* name;
        std::string text;
        int count;
        double length;
        std::vector<size_t> want;
        int per_line;
    } cases[] = {
        {"a blank at 14 only", text_of(40, {14}), 40, 30, {14, 14, 12}, 16},
        {"no blank: cut where it falls", text_of(40), 40, 30, {16, 16, 8}, 16},
        {"blanks at 14 and 18: 18 first", text_of(40, {14, 18}), 40, 30, {18, 18, 4}, 16},
        {"a blank at 19 is too far", text_of(40, {19}), 40, 30, {16, 16, 8}, 16},
        {"fits: one line", text_of(10), 10, 30, {10}, 0},
        {"as wide as the room: one line", text_of(15), 15, 30.0, {15}, 0},
        // The raw text counts the lines: a shorter raw text leaves the rest on the last line,
        // a longer one adds empty lines past the end.
        {"raw shorter than evaluated", text_of(40), 20, 30, {16, 24}, 16},
        {"raw longer than evaluated", text_of(20), 60, 30, {16, 4, 0, 0}, 16},
        // 4 / 2 + 1 = 3 a line: too short to look for a blank.
        {"three a line, no blank search", "AB CDEF", 7, 4, {3, 3, 1}, 3},
        {"control codes are never cut", "<C2>" + text_of(36), -40, 30, {40}, 0},
        {"empty", "", 0, 30, {0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Tabular_Cell_Lines l = tabular_cell_lines({c.text.c_str(), c.count, c.length, 2, 1});
        EXPECT_EQ(sizes(l), c.want);
        EXPECT_EQ(l.per_line, c.per_line);
        EXPECT_EQ(l.line_feeds, 0);
        std::string joined;
        for (const std::string& s : l.lines) joined += s;
        EXPECT_EQ(joined, c.text);
    }
    const Tabular_Cell_Lines three = tabular_cell_lines({"AB CDEF", 7, 4, 2, 1});
    EXPECT_EQ(three.lines, (std::vector<std::string>{"AB ", "CDE", "F"}));
}

// Line feeds cut the text whatever its width: "A\nB\n" is A, B and an empty line.
TEST(Tabular_Cell_Lines, LineFeedsCutTheTextIntoItsPieces)
{
    const Tabular_Cell_Lines l = tabular_cell_lines({"A\nB\n", 4, 1, 2, 1});
    EXPECT_EQ(l.lines, (std::vector<std::string>{"A", "B", ""}));
    EXPECT_EQ(l.line_feeds, 2);
    EXPECT_EQ(l.per_line, 0);
    EXPECT_EQ(tabular_cell_lines({"\n", 1, 30, 2, 1}).lines, (std::vector<std::string>{"", ""}));
}

// No fixed room for a line: pieces and cut lines of 300 and 1000 characters come out whole.
TEST(Tabular_Cell_Lines, LinesOfAnyLengthComeOutWhole)
{
    const std::string long_text = text_of(600);
    // Height 1, aspect 1, room 299: 300 a line.
    const Tabular_Cell_Lines cut = tabular_cell_lines({long_text.c_str(), 600, 299, 1, 1});
    EXPECT_EQ(sizes(cut), (std::vector<size_t>{300, 300}));
    const std::string pieces = text_of(1000) + "\n" + std::string(700, 'y');
    const Tabular_Cell_Lines fed = tabular_cell_lines({pieces.c_str(), 1701, 1, 1, 1});
    ASSERT_EQ(sizes(fed), (std::vector<size_t>{1000, 700}));
    EXPECT_EQ(fed.lines[1], std::string(700, 'y'));
    // A room far past any int: one line, no overflow.
    EXPECT_EQ(sizes(tabular_cell_lines({long_text.c_str(), 600, 1e300, 1e-300, 1})),
              (std::vector<size_t>{600}));
}

} // namespace
