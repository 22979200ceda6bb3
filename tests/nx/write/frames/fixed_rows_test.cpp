// The fixed row appender's refusals (rows, table characters, line characters) and the line depth
// of a sub-text: tolerance, orientation letters, relative lines, sizes without a pitch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/records.h"
#include "nx/write/frames/frame_text.h"
#include "tests/nx/write/utilities/writer_fixture.h"

namespace fixed_rows_test {

using writer_test::has;

// Gives each test an empty table and an environment without the line depth setting, and takes that
// setting away again afterwards so that it can't reach the tests that follow in the same process.
class Fixed_Rows : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        // Cleared ahead of the base SetUp, so that nothing run there sees a value inherited from
        // the shell.
        unsetenv("KW_LINE_DEPTH_INCR");
        Writer_Test::SetUp();
        // Zero bytes make each row an empty string, so a test fills only the rows it needs.
        std::memset(table_.rows, 0, sizeof table_.rows);
    }
    void TearDown() override
    {
        // The tolerance test sets this variable and leaves it set, so it is removed here, even
        // when a failed assertion ends a test early.
        unsetenv("KW_LINE_DEPTH_INCR");
        Writer_Test::TearDown();
    }

    // Overwrites the row from its start and checks no bounds: the row must exist and have room for
    // length characters plus the terminating zero.
    void fill(int row, size_t length, char c = 'x')
    {
        std::memset(table_.rows[row], c, length);
        table_.rows[row][length] = '\0';
    }

    Label_Text_Table table_;
};

TEST_F(Fixed_Rows, EachLimitRefusesWithItsWarningsAndLeavesTheRow)
{
    struct Case {
        const char* name;
        int rows_before; // rows 0..rows_before-1 hold `filled` characters each
        size_t filled;
        int row;    // where the text goes
        size_t add; // its length
        int result;
        const char* warning; // "" for none
        const char* second;
    };
    // Both limits are tried on either side: 5 * 118 = 590, so 10 more give 600 and fit while 20
    // more give 610; 100 + 32 = 132 fits while 140 does not. The 20 characters would also make row
    // 4 a line of 138, so that case settles that the table limit is reported ahead of the line
    // limit.
    const Case cases[] = {
        {"row 100", 0, 0, 100, 1, FIXED_ROW_TOO_MANY_ROWS,
         "Warning : ZID Dimension Text has too many Rows\n", "Text will be truncated\n"},
        {"row -1", 0, 0, -1, 1, FIXED_ROW_TOO_MANY_ROWS,
         "Warning : ZID Dimension Text has too many Rows\n", "Text will be truncated\n"},
        {"590 in rows 0-4 plus 20", 5, 118, 4, 20, FIXED_ROW_TOO_MANY_CHARS,
         "Warning : ZID Dimension Text has > 600 Characters\n", "Text will be truncated\n"},
        {"590 plus 10 is 600", 5, 118, 4, 10, FIXED_ROW_APPENDED, "", ""},
        {"40 onto 100", 1, 100, 0, 40, FIXED_ROW_LINE_TOO_LONG,
         "Warning : ZID Dimension Text has > 132 Characters in line 0\n",
         "Line will be truncated\n"},
        {"32 onto 100 is 132", 1, 100, 0, 32, FIXED_ROW_APPENDED, "", ""},
        {"row 99 of an empty table", 0, 0, 99, 132, FIXED_ROW_APPENDED, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(table_.rows, 0, sizeof table_.rows);
        for (int r = 0; r < c.rows_before; ++r) fill(r, c.filled);
        // Rows -1 and 100 lie outside the array, so the old content is read only for a row that
        // exists.
        const std::string before = c.row >= 0 && c.row < 100 ? table_.rows[c.row] : "";
        const std::string text(c.add, 'a');
        int result = -9;
        const std::string out = messages(
            [&] { result = append_fixed_text_row(table_.rows, 100, text.c_str(), c.row); });
        EXPECT_EQ(result, c.result);
        if (c.result == FIXED_ROW_APPENDED) {
            EXPECT_EQ(std::string(table_.rows[c.row]), before + text);
            EXPECT_EQ(out, "");
        } else {
            // The two warnings are joined before the search, so they must follow each other
            // directly and in this order.
            EXPECT_TRUE(has(out, std::string(c.warning) + std::string(c.second))) << out;
            if (c.row >= 0 && c.row < 100) {
                EXPECT_EQ(std::string(table_.rows[c.row]), before);
            }
        }
    }
}

TEST_F(Fixed_Rows, OnlyRowsUpToTheCurrentOneCountTowardsTheTable)
{
    // 590 characters below row 2 do not stop row 2 from taking 100 more.
    for (int r = 5; r < 10; ++r) fill(r, 118);
    // Rows 0 to 2 will hold 50 + 100 = 150 characters; with rows 5 to 9 counted the sum would be
    // 740 and the append refused.
    fill(1, 50);
    EXPECT_EQ(append_fixed_text_row(table_.rows, 100, std::string(100, 'b').c_str(), 2), 0);
    EXPECT_EQ(std::strlen(table_.rows[2]), 100u);
    // A null text counts as nothing to append: the result is success and the row keeps its 100
    // characters.
    EXPECT_EQ(append_fixed_text_row(table_.rows, 100, nullptr, 2), 0);
    EXPECT_EQ(std::strlen(table_.rows[2]), 100u);
}

TEST_F(Fixed_Rows, ALongLineIsTracedOnTheDebugChannel)
{
    // 100 characters and 35 more make 135, over the 132 of a line. The leading <&90> counts with
    // its five characters, and the trace shows the row as it was before the call.
    fill(3, 100, 'r');
    const std::string out = messages([&] {
        EXPECT_EQ(append_fixed_text_row(table_.rows, 100, "<&90>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", 3),
                  3);
    });
    EXPECT_TRUE(
        has(out, "<DEBUG> - row[3] = '" + std::string(100, 'r') +
                     "'(len=100), add_str = '<&90>xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx'(len=35)\n"))
        << out;
}

// A sub-text on its own (absolute at y, or relative to the text at text_y).
struct Depth_Case {
    const char* name;
    int origin_use;
    int nline;
    double height, spacing;
    double y;      // the sub-text's origin (x too, for letter 'x')
    double text_y; // the text's origin
    double reference;
    int line;
    char letter;
    int depth;
};

// The axis that isn't measured gets 3 for the sub-text and 7 for the text, so reading the wrong
// axis or the wrong origin tends to change the depth: with letter y and 10.0 away, taking x would
// give (3 + 0.25) / 5, cut to 0 instead of 2.
int depth_of(const Depth_Case& c)
{
    GCO_Dim2_Subtext st{};
    st.origin_in_use = c.origin_use;
    st.nline = c.nline;
    st.params.height = c.height;
    st.params.line_spacing = c.spacing;
    st.origin = {c.letter == 'x' ? c.y : 3.0, c.letter == 'x' ? 3.0 : c.y};
    Gco_char_block2 text{};
    text.origin = {c.letter == 'x' ? c.text_y : 7.0, c.letter == 'x' ? 7.0 : c.text_y, 0.0};
    return text_line_depth(&st, c.line, &text, c.reference, c.letter);
}

TEST_F(Fixed_Rows, LineDepthIsTheDistanceOverThePitchCutTowardsZero)
{
    const Depth_Case cases[] = {
        // (10 + 0.25) / 5 = 2.05 and (9.7 + 0.25) / 5 = 1.99
        {"10.0 away", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, 2, -10.0, 0, 0.0, 0, 'y', 2},
        {"9.7 away", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, 2, -9.7, 0, 0.0, 0, 'y', 1},
        {"above counts the same", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, 2, 10.0, 0, 0.0, 0, 'y', 2},
        {"letter x takes x", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, 2, 10.0, 0, 0.0, 0, 'x', 2},
        {"letter n: always 0", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, 2, -100.0, 0, 0.0, 0, 'n', 0},
        {"relative takes the text's origin", DIM2_ORIGIN_RELATIVE, 1, 2.5, 2, -100.0, -10.0, 0.0, 0,
         'y', 2},
        {"upper takes the text's origin", DIM2_ORIGIN_UPPER, 5, 2.5, 2, -100.0, -4.0, 0.0, 0, 'y',
         0},
        {"relative nline 3 on line 0", DIM2_ORIGIN_RELATIVE, 3, 2.5, 2, 0.0, -100.0, 0.0, 0, 'y',
         1},
        {"relative nline 1 on line 0 measures", DIM2_ORIGIN_RELATIVE, 1, 2.5, 2, 0.0, -15.0, 0.0, 0,
         'y', 3},
        {"relative nline 3 on letter n", DIM2_ORIGIN_RELATIVE, 3, 2.5, 2, 0.0, 0.0, 0.0, 0, 'n', 0},
        {"height 0", DIM2_ORIGIN_ABSOLUTE, 1, 0.0, 2, -10.0, 0, 0.0, 0, 'y', 0},
        {"spacing 0", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, 0, -10.0, 0, 0.0, 0, 'y', 0},
        {"negative height", DIM2_ORIGIN_ABSOLUTE, 1, -2.5, 2, -10.0, 0, 0.0, 0, 'y', 0},
        {"negative spacing", DIM2_ORIGIN_ABSOLUTE, 1, 2.5, -2, -10.0, 0, 0.0, 0, 'y', 0},
    };
    for (const Depth_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(depth_of(c), c.depth);
    }
}

TEST_F(Fixed_Rows, AFarSubTextIsDeeperThanEveryTableNotAnOverflow)
{
    // 1e-300 * 1e-300 underflows to 0, so the quotient is beyond any int and can't simply be cast.
    // The last field isn't compared here.
    const Depth_Case far{"far", DIM2_ORIGIN_ABSOLUTE, 1, 1e-300, 1e-300, -1e300, 0, 0.0, 0, 'y', 0};
    EXPECT_GE(depth_of(far), TEXT_ROW_LIMIT);
    EXPECT_EQ(text_line_depth(nullptr, 0, nullptr, 0.0, 'y'), 0);
}

TEST_F(Fixed_Rows, LineDepthIncrementScalesTheTolerance)
{
    // Height 2, spacing 1, 1.0 away: (1 + 0.2) / 2 = 0.6 by default, (1 + 1) / 2 = 1 with 0.5.
    const Depth_Case c{"1.0 away", DIM2_ORIGIN_ABSOLUTE, 1, 2.0, 1.0, -1.0, 0, 0.0, 0, 'y', 0};
    EXPECT_EQ(depth_of(c), 0);
    // The setting is a factor on the height: 0.5 * 2 gives the 1.000000 in the message.
    set_env("KW_LINE_DEPTH_INCR", "0.5");
    set_env("KWL_DEBUG", "1");
    int depth = -1;
    const std::string out = messages([&] { depth = depth_of(c); });
    EXPECT_EQ(depth, 1);
    EXPECT_TRUE(has(out, "INFO : Line depth incr set to 1.000000\n")) << out;
    unsetenv("KWL_DEBUG");
    // The settings are read again without KWL_DEBUG: the message goes away but the depth stays 1,
    // so the factor doesn't depend on debugging.
    read_nx_write_environment();
    EXPECT_EQ(messages([&] { depth = depth_of(c); }), "");
    EXPECT_EQ(depth, 1);
}

} // namespace fixed_rows_test
