// The character width tables: the two built-in tables against values taken by hand from the
// measured rows, a row scaled for a character width, ABC font files (a first line that fills
// every row alone, later lines by code, lines that give nothing, cut and damaged lines) and the
// choice between a file and the built-in table (no folder, no file, empty file, a name that would
// leave the folder, a path too long).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/abc_font_widths.h"
#include "platform/windows/fs.h"

namespace {

constexpr double kExact = 0;
constexpr double kRounded = 1e-5; // the table's figures are rounded to six places

struct Row_Case {
    const char* font;
    int code;
    double advance, gap, gap_step;
};

// Hand-picked rows of both tables: zeros below the blank, the blank, measured characters, the
// filler above them, symbol rows of each group, and codes above 176 that are filler but 200.
const Row_Case kBuiltinRows[] = {
    {"blockfont", 0, 0, 0, 0},
    {"blockfont", 31, 0, 0, 0},
    {"blockfont", 32, 0.989584, 0.989584, 0},
    {"blockfont", 33, 0.989584, 0.791673, 0.09},
    {"blockfont", 65, 0.989584, 0.197923, 0.09},
    {"blockfont", 105, 0.989584, 0.947923, 0.09},
    {"blockfont", 124, 0.989583, -0.000003, 0.09},
    {"blockfont", 126, 0.989583, -0.000003, 0.09},
    {"blockfont", 127, 0.989583, 0.324598, 0.09},
    {"blockfont", 130, 1.089583, 0.787497, 0},
    {"blockfont", 131, 2.1, 1.1, 0},
    {"blockfont", 134, 0.989583, 0.324598, 0.09},
    {"blockfont", 162, 2.1, 0.1, 0},
    {"blockfont", 150, 1.1, 0.1, 0},
    {"blockfont", 161, 2.1, 0.6, 0},
    {"blockfont", 164, 2.1, 0.588189, 0},
    {"blockfont", 159, 2.1, 0.714173, 0},
    {"blockfont", 165, 3.2, 0.588189, 0},
    {"blockfont", 166, 0.989583, 0.324598, 0.09},
    {"blockfont", 176, 2.0, 0.5, 0},
    {"blockfont", 172, 5.11, 0, 0},
    {"blockfont", 173, 3.0, 0.5, 0},
    {"blockfont", 177, 0.989583, 0.324598, 0.09},
    {"blockfont", 200, 0.989583, 0.98958, 0},
    {"blockfont", 255, 0.989583, 0.324598, 0.09},
    {"full-leroy", 0, 0, 0, 0},
    {"full-leroy", 32, 0.59375, 0.59375, 0},
    {"full-leroy", 33, 0.59375, 0.5, 0.27},
    {"full-leroy", 55, 0.708333, -0.000003, 0.27},
    {"full-leroy", 73, 0.15625, 0.05625, 0.27},
    {"full-leroy", 108, 0.135417, 0.13542, 0.27},
    {"full-leroy", 126, 0.582589, 0.073662, 0.27},
    {"full-leroy", 129, 0.582589, 0.073662, 0.27},
    {"full-leroy", 130, 0.701041, 0.461452, 0},
    {"full-leroy", 132, 1.102083, 0.706247, 0},
    {"full-leroy", 133, 2.3, 0.3, 0},
    {"full-leroy", 139, 1.3, 0.3, 0},
    {"full-leroy", 153, 2.3, 0.8, 0},
    {"full-leroy", 157, 2.3, 0.788189, 0},
    {"full-leroy", 159, 2.3, 0.914173, 0},
    {"full-leroy", 165, 3.4, 0.788189, 0},
    {"full-leroy", 167, 2.2, 0.7, 0},
    {"full-leroy", 171, 5.11, 0, 0},
    {"full-leroy", 173, 3.2, 0.7, 0},
    {"full-leroy", 200, 0.802083, 0.80208, 0},
    {"full-leroy", 254, 0.582589, 0.073662, 0.27},
};

void expect_row(const Abc_Font_Table& t, int code, double advance, double gap, double gap_step)
{
    EXPECT_EQ(t.rows[code].advance, advance) << code;
    EXPECT_EQ(t.rows[code].gap, gap) << code;
    EXPECT_EQ(t.rows[code].gap_step, gap_step) << code;
}

void expect_tables_equal(const Abc_Font_Table& a, const Abc_Font_Table& b)
{
    for (int c = 0; c < ABC_FONT_CODES; ++c)
        expect_row(a, c, b.rows[c].advance, b.rows[c].gap, b.rows[c].gap_step);
}

// A table of a value no reader gives, to see what a call left alone.
Abc_Font_Table sentinel_table()
{
    Abc_Font_Table t;
    for (Abc_Font_Row& r : t.rows) r = {-9, -9, -9};
    return t;
}

TEST(Abc_Font_Tables, BuiltinRowsHoldTheMeasuredValues)
{
    for (const Row_Case& c : kBuiltinRows) {
        SCOPED_TRACE(std::string(c.font) + " " + std::to_string(c.code));
        Abc_Font_Table t = sentinel_table();
        builtin_abc_font_table(c.font, &t);
        expect_row(t, c.code, c.advance, c.gap, c.gap_step);
    }
}

// Over whole ranges: the monospaced font's printable advances are all 0.989583 or 0.989584 with
// step 0.09, the proportional one's step 0.27, and no row anywhere is negative in its advance.
TEST(Abc_Font_Tables, BuiltinRangesKeepTheirFontsShape)
{
    Abc_Font_Table block, leroy;
    builtin_abc_font_table("blockfont", &block);
    builtin_abc_font_table("full-leroy", &leroy);
    for (int c = ABC_FIRST_PRINTABLE; c <= ABC_LAST_PRINTABLE; ++c) {
        EXPECT_NEAR(block.rows[c].advance, 0.9895835, 0.0000006) << c;
        EXPECT_EQ(block.rows[c].gap_step, 0.09) << c;
        EXPECT_EQ(leroy.rows[c].gap_step, 0.27) << c;
        EXPECT_LT(leroy.rows[c].gap, leroy.rows[c].advance + kRounded) << c;
    }
    for (int c = 0; c < ABC_BLANK_CODE; ++c) {
        expect_row(block, c, 0, 0, 0);
        expect_row(leroy, c, 0, 0, 0);
    }
    int symbols = 0;
    for (int c = ABC_LAST_PRINTABLE + 1; c < ABC_FONT_CODES; ++c)
        symbols += block.rows[c].gap_step == 0;
    EXPECT_EQ(symbols, 33); // the symbol rows listed: 130 to 176 but the gaps, and 200
}

// Every other name, and no name, gets the blockfont table; the match is exact.
TEST(Abc_Font_Tables, OtherNamesGetTheBlockfontTable)
{
    Abc_Font_Table block;
    builtin_abc_font_table("blockfont", &block);
    for (const char* name :
         {"chinese", "Full-Leroy", "full-leroy ", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(name != nullptr ? name : "(null)");
        Abc_Font_Table t = sentinel_table();
        builtin_abc_font_table(name, &t);
        expect_tables_equal(t, block);
    }
}

// Row 0 for a code outside the table, the wide code's advance 1.2 times more, every value
// scaled by the width: blockfont code 200 at width 2 is 0.989583 x 2 x 1.2 = 2.375 (rounded),
// gap 0.98958 x 2 = 1.97916, step 0.
TEST(Abc_Font_Tables, CharWidthsScaleTheRowOfTheCode)
{
    Abc_Font_Table block;
    builtin_abc_font_table("blockfont", &block);
    struct {
        int code;
        double width, advance, gap_step, gap, tolerance;
    } cases[] = {
        {300, 2, 0, 0, 0, kExact},
        {-1, 2, 0, 0, 0, kExact},
        {ABC_FONT_CODES, 2, 0, 0, 0, kExact},
        {200, 2, 2.375, 0, 1.97916, kRounded},
        {65, 2.5, 0.989584 * 2.5, 0.09 * 2.5, 0.197923 * 2.5, kRounded},
        {255, 0, 0, 0, 0, kExact},
    };
    for (const auto& c : cases) {
        double advance = -1, gap_step = -1, gap = -1;
        get_abc_char_widths(c.code, &block, c.width, &advance, &gap_step, &gap);
        EXPECT_NEAR(advance, c.advance, c.tolerance) << c.code;
        EXPECT_NEAR(gap_step, c.gap_step, c.tolerance) << c.code;
        EXPECT_NEAR(gap, c.gap, c.tolerance) << c.code;
    }
    // Row 0 of a table that has values there.
    Abc_Font_Table t = sentinel_table();
    double advance = 0, gap_step = 0, gap = 0;
    get_abc_char_widths(999, &t, 1, &advance, &gap_step, &gap);
    EXPECT_EQ(advance, -9);
}

// A scratch folder for font files, and KW_TFONT_DIR read as a write reads it.
class Abc_Font_Files : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/quillon_abc_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        use_folder(dir_);
    }
    void TearDown() override
    {
        unsetenv("KW_TFONT_DIR");
        read_nx_write_environment();
        platform_remove_tree(dir_.c_str());
    }

    void use_folder(const std::string& folder)
    {
        setenv("KW_TFONT_DIR", folder.c_str(), 1);
        read_nx_write_environment();
    }

    std::string write(const std::string& name, const std::string& text) const
    {
        const std::string path = dir_ + "/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // The table read from the text through an open file; whether its lines were taken.
    bool lines_of(const std::string& text, Abc_Font_Table* table) const
    {
        const std::string path = write("lines.txt", text);
        FILE* f = std::fopen(path.c_str(), "r");
        EXPECT_NE(f, nullptr);
        const bool read = read_abc_font_lines(f, table);
        std::fclose(f);
        return read;
    }

    std::string dir_;
};

// A first line with a code other than 0 fills every row alone; later lines are not read.
TEST_F(Abc_Font_Files, AFirstLineWithACodeFillsEveryRowAlone)
{
    Abc_Font_Table t = sentinel_table();
    ASSERT_TRUE(lines_of("5 1 1 1\n65 2 2 2\n0 3 3 3\n", &t));
    for (int c = 0; c < ABC_FONT_CODES; ++c) expect_row(t, c, 1, 1, 1);
}

// After a first line of code 0, each line of a code 1..255 replaces its row; code 0, 256 and
// negative codes, lines that do not give a code and three finite values of a sane size change
// nothing; a line
// over the buffer is read to its cut and the rest is not a line of its own; CRLF and a last line
// without its end read as any other.
TEST_F(Abc_Font_Files, LaterLinesReplaceTheRowsOfTheirCodes)
{
    const std::string cut = "71 4 4 4" + std::string(300, ' ') + "72 5 5 5\n";
    const std::string text = "0 0.5 0.25 0.125\n"
                             "65 2 0.5 0.25\n"
                             "0 9 9 9\n"
                             "256 9 9 9\n"
                             "-1 9 9 9\n"
                             "xyz\n"
                             "\n"
                             "66 3 0.75 0.5\n"
                             "68 5\n"
                             "69 nan 1 1\n"
                             "70 1 inf 1\n"
                             "74 1 1 1e308\n" +
                             cut + "73 6 6 6\r\n" + "255 7 7 7";
    Abc_Font_Table t = sentinel_table();
    ASSERT_TRUE(lines_of(text, &t));
    expect_row(t, 65, 2, 0.5, 0.25);
    expect_row(t, 66, 3, 0.75, 0.5);
    expect_row(t, 71, 4, 4, 4);
    expect_row(t, 73, 6, 6, 6);
    expect_row(t, 255, 7, 7, 7);
    for (int c : {0, 1, 64, 67, 68, 69, 70, 72, 74, 254}) expect_row(t, c, 0.5, 0.25, 0.125);
}

// Nothing taken from a file whose first line does not read or gives no code and three values:
// the table as it was.
TEST_F(Abc_Font_Files, AFirstLineThatGivesNothingTakesNothing)
{
    for (const char* text :
         {"", "zero 1 1 1\n", "0 1 1\n", "0 nan 1 1\n", "0 1 -1e9 1\n", "\n0 1 1 1\n"}) {
        Abc_Font_Table t = sentinel_table();
        EXPECT_FALSE(lines_of(text, &t)) << text;
        expect_row(t, 0, -9, -9, -9);
        expect_row(t, 65, -9, -9, -9);
    }
    Abc_Font_Table t = sentinel_table();
    EXPECT_FALSE(read_abc_font_lines(nullptr, &t));
    expect_row(t, 7, -9, -9, -9);
}

// The file of the folder when there is one, else the built-in table of the name: a missing file
// gives "full-leroy" its own table and "chinese" blockfont's.
TEST_F(Abc_Font_Files, TheFontsFileIsReadWhenItOpensElseTheBuiltinTable)
{
    write("calibrated.txt", "0 0.5 0.5 0\n65 1.5 0.25 0.125\n");
    write("empty.txt", "");
    Abc_Font_Table block, leroy;
    builtin_abc_font_table("blockfont", &block);
    builtin_abc_font_table("full-leroy", &leroy);

    Abc_Font_Table t = sentinel_table();
    read_abc_font_file("calibrated", &t);
    expect_row(t, 65, 1.5, 0.25, 0.125);
    expect_row(t, 66, 0.5, 0.5, 0);

    struct {
        const char* name;
        const Abc_Font_Table* expected;
    } builtins[] = {{"full-leroy", &leroy}, {"chinese", &block}, {"empty", &block}};
    for (const auto& b : builtins) {
        t = sentinel_table();
        read_abc_font_file(b.name, &t);
        SCOPED_TRACE(b.name);
        expect_tables_equal(t, *b.expected);
    }
    // No folder set: the built-in table even where the file would be.
    unsetenv("KW_TFONT_DIR");
    read_nx_write_environment();
    t = sentinel_table();
    read_abc_font_file("calibrated", &t);
    expect_tables_equal(t, block);
}

// A name with a separator would reach a file outside the folder: it opens none. A path too long
// to build opens none either. The folder's own separator joins it to the name.
TEST_F(Abc_Font_Files, NamesThatLeaveTheFolderOrOverrunThePathOpenNoFile)
{
    write("outside.txt", "7 1 1 1\n");
    ASSERT_EQ(mkdir((dir_ + "/fonts").c_str(), 0755), 0);
    use_folder(dir_ + "/fonts");
    Abc_Font_Table block;
    builtin_abc_font_table("blockfont", &block);
    for (const std::string& name :
         {std::string("../outside"), std::string("..\\outside"), std::string(5000, 'a')}) {
        Abc_Font_Table t = sentinel_table();
        read_abc_font_file(name.c_str(), &t);
        expect_tables_equal(t, block);
    }
    // The same file named from its own folder is read.
    use_folder(dir_);
    Abc_Font_Table t = sentinel_table();
    read_abc_font_file("outside", &t);
    expect_row(t, 200, 1, 1, 1);

    // A folder written with backslashes alone is joined with one: from inside the scratch folder,
    // "a\b" and the name make the one file name "a\b\font.txt".
    write("a\\b\\font.txt", "9 2 2 2\n");
    char before[4096];
    ASSERT_NE(getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    use_folder("a\\b");
    t = sentinel_table();
    read_abc_font_file("font", &t);
    ASSERT_EQ(chdir(before), 0);
    expect_row(t, 65, 2, 2, 2);
}

} // namespace
