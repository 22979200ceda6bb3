// Tolerances typed as a suffix: one-line suffixes of each sign, two-line pairs, plus-minus over
// two lines, a pair with one line of no digit, what is no tolerance (letters, late signs, same
// size on the value's line in each text direction), the working copy's new text, sizes, the
// record left unchanged and every allocation failure.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/nx/write/dimensions/associative/text_preparation_fixture.h"

namespace {

using text_preparation_test::add_line;
using text_preparation_test::env_set;
using text_preparation_test::SMALL_HEIGHT;
using text_preparation_test::Text_Fixture;
using text_preparation_test::VALUE_HEIGHT;
using text_preparation_test::VALUE_WIDTH;

// Puts a suffix behind the value text "25" of a dimension record and checks whether
// convert_tol_suffix reads it as a tolerance. with_suffix() lays down both texts, convert() runs
// the conversion and compares the record with a snapshot, and the results are read from the
// working copy. The function returns 0 whether or not it converts, so a null copy_ is the sign
// that the suffix stayed a suffix. Each convert() and fresh() frees the former copy, so pointers
// into it do not outlive the next call.
const std::string PLUS_MINUS(1, static_cast<char>(ZID_CHAR_PLUS_MINUS));

// The defaults put the line to the right of the value, level with it and smaller than it. A plain
// {"0.1"} is therefore accepted for its size, without being off the value's line.
struct Line {
    std::string chars;
    double x = 10, y = 0, height = SMALL_HEIGHT;
};

// Without prefixes, the value is text 0 and the suffix text 1, and the tests index the copy on
// that basis.
class Dim2_Tol_Suffix_Test : public Text_Fixture {
protected:
    // The value text 25 at the origin, and the suffix after it.
    Gco_char_block2* with_suffix(const std::vector<Line>& lines, double base_angle = 0)
    {
        Gco_char_block2* value = text(TEXT_KIND_VALUE, "25");
        // The angle sets the direction of the value's line, against which a suffix of the same
        // size is judged.
        value->params.base_angle = base_angle;
        return suffix(lines);
    }
    // Adds the suffix alone, for tests that need another text before it or no value at all. The
    // block's z of 7 lets a test see that a text split off from it takes over the depth.
    Gco_char_block2* suffix(const std::vector<Line>& lines)
    {
        Gco_char_block2* t = quillon_test::add_block(d_, 10, 0, 7.0);
        t->text_type = TEXT_KIND_SUFFIX;
        for (const Line& l : lines) add_line(t, l.chars, l.x, l.y, l.height);
        return t;
    }
    // Converts; whether a working copy was made, the record checked unchanged.
    bool convert()
    {
        GCO_Dimension2* before = copy_dimension2(&d_);
        // Freed first, so that a copy found afterwards can only come from this call.
        free_dimension2(&copy_);
        EXPECT_EQ(convert_tol_suffix(d_, &copy_), 0);
        // Whatever the outcome, the caller's record must be the same as before; changes belong in
        // the copy.
        EXPECT_TRUE(dimension2_equal(before, d_));
        free_dimension2(&before);
        return copy_ != nullptr;
    }
    // Usable only after convert() has returned true, as copy_ is null otherwise.
    GCO_Dim2_Value_Format* copy_format() { return copy_->appearance->first_value; }
    const GCO_Dim2_Subtext* copy_sub(int text, int sub = 0) { return copy_->text[text]->stxt[sub]; }
};

struct One_Line_Case {
    const char* name;
    std::string chars;
    double upper, lower;
    int tolerance_type;
    int text_type;
};

// A one-line suffix is not replaced but given a new type, so the copy still has two texts.
TEST_F(Dim2_Tol_Suffix_Test, OneLineSuffixBecomesTheTolerance)
{
    const One_Line_Case cases[] = {
        {"unsigned", "0.1", 0.1, 0.0, TOL_TYPE_UPPER_OVER_ZERO, TEXT_KIND_UPPER_TOL},
        {"plus", "+0.1", 0.1, 0.0, TOL_TYPE_UPPER_OVER_ZERO, TEXT_KIND_UPPER_TOL},
        {"decimal comma", "0,25", 0.25, 0.0, TOL_TYPE_UPPER_OVER_ZERO, TEXT_KIND_UPPER_TOL},
        {"minus", "-0.1", 0.0, -0.1, TOL_TYPE_ZERO_OVER_LOWER, TEXT_KIND_LOWER_TOL},
        {"minus and a blank", "- 0.1", 0.0, -0.1, TOL_TYPE_ZERO_OVER_LOWER, TEXT_KIND_LOWER_TOL},
        {"plus-minus", PLUS_MINUS + "0.05", 0.05, 0.05, TOL_TYPE_PLUS_MINUS, TEXT_KIND_UPPER_TOL},
    };
    for (const One_Line_Case& c : cases) {
        fresh();
        with_suffix({{c.chars}});
        ASSERT_TRUE(convert()) << c.name;
        EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], c.upper) << c.name;
        // The lower value keeps its typed sign, -0.1 for a minus, while plus-minus stores 0.05 as
        // a positive number on both sides.
        EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], c.lower) << c.name;
        EXPECT_EQ(copy_format()->tolerance_type, c.tolerance_type) << c.name;
        EXPECT_EQ(copy_format()->tolerance_show, DRAFT_YES) << c.name;
        EXPECT_EQ(copy_->text[1]->text_type, c.text_type) << c.name;
        EXPECT_EQ(copy_->ntext, 2) << c.name;
        // Sizes are left alone without the factors.
        EXPECT_DOUBLE_EQ(copy_sub(1)->params.height, SMALL_HEIGHT) << c.name;
    }
}

struct Not_Case {
    const char* name;
    std::vector<Line> lines;
    int nlines = 0; // 0: one a sub-text
};

// Rows fail for what is typed, for size and place, or for the number of lines. A digit is needed
// in at least one line, and one invalid line spoils a pair whose other line is good.
TEST_F(Dim2_Tol_Suffix_Test, WhatIsNoToleranceStaysASuffix)
{
    const Not_Case cases[] = {
        {"a letter", {{"0.1 MAX"}}},
        {"a sign after a digit", {{"0.1+"}}},
        {"a slash", {{"1/2"}}},
        {"two signs", {{"+-0.1"}}},
        {"two separators", {{"0.1.2"}}},
        {"no digit", {{"+."}}},
        {"no digit in either line", {{"+", 10, 2}, {"-", 10, -2}}},
        {"an invalid second line", {{"+0.1", 10, 2}, {"-0.2A", 10, -2}}},
        {"same size on the value's line", {{"0.1", 10, 0.0005, VALUE_HEIGHT}}},
        {"a larger one on the line", {{"0.1", 10, 0, 5.0}}},
        {"two sub-texts of one line", {{"0.1"}, {"0.2"}}, 1},
        {"three lines", {{"0.1"}, {"0.2"}, {"0.3"}}},
    };
    for (const Not_Case& c : cases) {
        fresh();
        Gco_char_block2* s = with_suffix(c.lines);
        // Has to follow with_suffix(), because add_line() sets the line count to the number of
        // sub-texts.
        if (c.nlines != 0) s->nlines = c.nlines;
        EXPECT_FALSE(convert()) << c.name;
    }
}

struct Place_Case {
    const char* name;
    double base_angle;
    double x, y; // of the suffix, the same size as the value
    bool converts;
};

// What counts is the distance from the line through the value's origin in the text's direction:
// 0.001 is still on the line, 0.0011 is off it. For vertical text x decides, so (0, -20) is on the
// line.
TEST_F(Dim2_Tol_Suffix_Test, SameSizeSuffixOffTheValueLineIsATolerance)
{
    const double quarter_turn = 2.0 * std::atan(1.0);
    // A slope of one up for two along: (-10, -5) lies on the line through the origin, (-10, -4)
    // does not.
    const double inclined = std::atan(0.5);
    const Place_Case cases[] = {
        {"horizontal, on the line", 0.0, 10, 0.001, false},
        {"horizontal, above it", 0.0, 10, 0.0011, true},
        {"vertical, on the line", quarter_turn, 0.001, 10, false},
        {"vertical, beside it", quarter_turn, -0.0011, 10, true},
        {"vertical, only y differs", quarter_turn, 0, -20, false},
        {"inclined, on the slope", inclined, -10, -5, false},
        {"inclined, off the slope", inclined, -10, -4, true},
        {"inclined, straight above", inclined, 0, 3, true},
        {"inclined, at the value's origin", inclined, 0, 0, false},
    };
    for (const Place_Case& c : cases) {
        fresh();
        with_suffix({{"0.1", c.x, c.y, VALUE_HEIGHT}}, c.base_angle);
        EXPECT_EQ(convert(), c.converts) << c.name;
    }
    fresh();
    with_suffix({{"0.1", 10, 0, VALUE_HEIGHT}});
    // Set after fresh(), which resets the environment. A suffix of the value's size on the value's
    // line, refused above, now converts with a warning.
    nx_write_environment.allow_any_hgt_suffix = true;
    std::string out = messages([&] { EXPECT_TRUE(convert()); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - Warning - Multi-line suffix text\n")) << out;
}

// The first line stays in the suffix's text as the upper tolerance. The second becomes a new text
// directly behind it, which moves the text "AFTER" from index 2 to 3.
TEST_F(Dim2_Tol_Suffix_Test, TwoLinePairMakesUpperAndLowerTexts)
{
    Gco_char_block2* s = with_suffix({{"+0.1", 10, 1.5}, {"-0.2", 10.5, -1.5}});
    s->params = {'l', 'm', 'c', 'n', 'y', 'r', 0.0};
    s->orientation_relative_to = DIM2_ORIENT_DIM_LINE;
    s->text_orientation = 4;
    s->text_to_dim_line_dist = 1.25;
    s->orient.m[1][0] = 0.5;
    // A frame and a score are given to the suffix so that their absence on the new lower text
    // means something.
    s->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    s->score = quillon_test::zeroed_array<GCO_Text_Score>();
    text(TEXT_KIND_SIMPLE, "AFTER");
    nx_write_environment.debug = true;
    std::string out = messages([&] { ASSERT_TRUE(convert()); });
    EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], 0.1);
    EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], -0.2);
    EXPECT_EQ(copy_format()->tolerance_type, TOL_TYPE_UPPER_OVER_LOWER);
    EXPECT_EQ(copy_format()->tolerance_show, DRAFT_YES);
    ASSERT_EQ(copy_->ntext, 4);
    const Gco_char_block2* upper = copy_->text[1];
    const Gco_char_block2* lower = copy_->text[2];
    EXPECT_EQ(upper->text_type, TEXT_KIND_UPPER_TOL);
    EXPECT_EQ(upper->nlines, 1);
    EXPECT_EQ(upper->nstxt, 1);
    EXPECT_EQ(lower->text_type, TEXT_KIND_LOWER_TOL);
    ASSERT_EQ(lower->nstxt, 1);
    EXPECT_EQ(lower->nlines, 1);
    EXPECT_EQ(lower->stxt[0]->nline, 1);
    // The typed sign stays in the characters even though the value is stored as -0.2.
    EXPECT_EQ(lower->stxt[0]->string->gco_chars[0], '-');
    // The new text's x and y are those of its sub-text, 10.5 and -1.5; z comes from the suffix's
    // block.
    EXPECT_DOUBLE_EQ(lower->origin.x, 10.5);
    EXPECT_DOUBLE_EQ(lower->origin.y, -1.5);
    EXPECT_DOUBLE_EQ(lower->origin.z, 7.0);
    EXPECT_EQ(lower->params.justification, 'l');
    EXPECT_EQ(lower->params.direction, 'r');
    EXPECT_EQ(lower->params.mirror, 'y');
    EXPECT_DOUBLE_EQ(lower->orient.m[1][0], 0.5);
    EXPECT_EQ(lower->orientation_relative_to, DIM2_ORIENT_DIM_LINE);
    EXPECT_EQ(lower->text_orientation, 4);
    EXPECT_DOUBLE_EQ(lower->text_to_dim_line_dist, 1.25);
    EXPECT_EQ(lower->frame, nullptr);
    EXPECT_EQ(lower->score, nullptr);
    EXPECT_EQ(copy_->text[3]->text_type, TEXT_KIND_SIMPLE);
    EXPECT_TRUE(has(out, "<DIM_INFO> - tol_type = 2, stype = 2\n"
                         "<DIM_INFO> - sstxt[0] = '+0.1'\n"
                         "<DIM_INFO> - sstxt[1] = '-0.2'\n"))
        << out;
    EXPECT_TRUE(has(out, "<DIM_INFO> - upper tol = 0.100000, lower tol = -0.200000\n")) << out;
}

struct Two_Line_Case {
    const char* name;
    Line first, second;
    double upper, lower;
    int tolerance_type;
    int ntext;
    std::vector<int> types;      // texts 1 on
    std::vector<double> heights; // their first sub-texts', KWL_SUFFIX_2LINE_TOL_HGT 0.5 and
                                 // KWL_SUFFIX_1LINE_TOL_HGT 0.8
};

// Plus-minus over two lines merges into one text and takes the one-line factor. A minus line under
// a line with no digit gives the lower tolerance with an upper of 0, and the digitless line stays
// behind it as a suffix at the value's height.
TEST_F(Dim2_Tol_Suffix_Test, TwoLineShapes)
{
    // The factors apply to the value's height of 3.5, not to the suffix's own 2.5, giving 1.75 and
    // 2.8.
    const double scaled2 = VALUE_HEIGHT * 0.5, scaled1 = VALUE_HEIGHT * 0.8;
    const Two_Line_Case cases[] = {
        {"upper over lower",
         {"+0.1", 10, 1.5},
         {"-0.2", 10, -1.5},
         0.1,
         -0.2,
         TOL_TYPE_UPPER_OVER_LOWER,
         3,
         {TEXT_KIND_UPPER_TOL, TEXT_KIND_LOWER_TOL},
         {scaled2, scaled2}},
        {"plus-minus over two lines",
         {PLUS_MINUS, 10, 1.5},
         {"0.05", 10, -1.5},
         0.05,
         0.05,
         TOL_TYPE_PLUS_MINUS,
         2,
         {TEXT_KIND_UPPER_TOL},
         {scaled1}},
        {"a minus line under a blank one",
         {"+", 10, 1.5},
         {"-0.2", 10, -1.5},
         0.0,
         -0.2,
         TOL_TYPE_UPPER_OVER_LOWER,
         3,
         {TEXT_KIND_LOWER_TOL, TEXT_KIND_SUFFIX},
         {scaled2, VALUE_HEIGHT}},
    };
    for (const Two_Line_Case& c : cases) {
        fresh();
        nx_write_environment.suffix_2line_tol_hgt = env_set("0.5");
        nx_write_environment.suffix_1line_tol_hgt = env_set("0.8");
        with_suffix({c.first, c.second});
        ASSERT_TRUE(convert()) << c.name;
        EXPECT_DOUBLE_EQ(copy_->upper_tol_value[0], c.upper) << c.name;
        EXPECT_DOUBLE_EQ(copy_->lower_tol_value[0], c.lower) << c.name;
        EXPECT_EQ(copy_format()->tolerance_type, c.tolerance_type) << c.name;
        ASSERT_EQ(copy_->ntext, c.ntext) << c.name;
        for (size_t k = 0; k < c.types.size(); ++k) {
            const int i = static_cast<int>(k) + 1;
            EXPECT_EQ(copy_->text[i]->text_type, c.types[k]) << c.name << " text " << i;
            EXPECT_EQ(copy_->text[i]->nstxt, 1) << c.name << " text " << i;
            EXPECT_DOUBLE_EQ(copy_sub(i)->params.height, c.heights[k]) << c.name << " " << i;
            // Width is scaled in step with height: 3.0 * 1.75 / 3.5 = 1.5.
            EXPECT_DOUBLE_EQ(copy_sub(i)->params.width, VALUE_WIDTH * c.heights[k] / VALUE_HEIGHT)
                << c.name << " " << i;
        }
    }
}

// The reverse of the accepted minus case: digits above and a line without digits below give a
// message and no copy.
TEST_F(Dim2_Tol_Suffix_Test, PlusLineOverABlankOneIsUnknown)
{
    with_suffix({{"0.2", 10, 1.5}, {"+", 10, -1.5}});
    std::string out = messages([&] { EXPECT_FALSE(convert()); });
    EXPECT_TRUE(has(out, "<DIM_INFO> - unknow suffix type 4\n")) << out;
}

TEST_F(Dim2_Tol_Suffix_Test, SuffixMustFollowTheValueAfterThePrefixes)
{
    // Prefixes first: the value is text 1 and its suffix text 2.
    text(TEXT_KIND_PREFIX, "M");
    with_suffix({{"0.1"}});
    EXPECT_TRUE(convert());
    // Two prefixes counted: text 2 must be the value.
    text(TEXT_KIND_PREFIX, "N");
    // "N" is appended at index 3, behind the suffix, yet it still counts: the value is now looked
    // for at index 2, where the suffix is.
    EXPECT_FALSE(convert());

    fresh();
    text(TEXT_KIND_VALUE, "25");
    text(TEXT_KIND_SIMPLE, "X");
    suffix({{"0.1"}});
    // A text between the value and the suffix breaks the sequence, so the suffix is left alone.
    EXPECT_FALSE(convert());

    fresh();
    suffix({{"0.1"}});
    EXPECT_FALSE(convert());
}

// Records from files and copies that run out of memory: no copy, nothing left behind.
TEST_F(Dim2_Tol_Suffix_Test, DamagedRecordsAndFailedCopiesMakeNoCopy)
{
    with_suffix({{"+0.1", 10, 1.5}, {"-0.2", 10, -1.5}});
    EXPECT_EQ(convert_tol_suffix(d_, nullptr), 0);
    EXPECT_EQ(convert_tol_suffix(nullptr, &copy_), 0);
    EXPECT_EQ(copy_, nullptr);
    int made_after = -1;
    // Allows one more allocation on each pass until the conversion gets through. Every earlier
    // pass must return 0 without a copy, so each point of failure is visited once.
    for (long n = 0; n < 200 && made_after < 0; ++n) {
        GCO_Dimension2* copy = nullptr;
        // The store reports each refused allocation on the standard output.
        quillon_test::stdout_of([&] {
            gco_fail_allocations_after(n);
            EXPECT_EQ(convert_tol_suffix(d_, &copy), 0);
            // Ends the forced failure before the test or the next pass allocates anything else.
            gco_fail_allocations_after(-1);
        });
        if (copy == nullptr) continue;
        // The first copy that appears has to be complete: value, upper and lower text.
        EXPECT_EQ(copy->ntext, 3);
        free_dimension2(&copy);
        made_after = static_cast<int>(n);
    }
    // Still -1 if no pass succeeded, and 0 if the conversion had needed no allocation; both fail
    // here.
    EXPECT_GT(made_after, 0);

    // A second line that is missing.
    GCO_Dim2_Subtext* second = d_->text[1]->stxt[1];
    d_->text[1]->stxt[1] = nullptr;
    EXPECT_FALSE(convert());
    // Put back so that the sub-text is reached again when the record is freed; the counts below
    // are restored likewise.
    d_->text[1]->stxt[1] = second;

    d_->nvals = 0;
    EXPECT_FALSE(convert());
    d_->nvals = 1;
    d_->text[0]->nstxt = 0;
    EXPECT_FALSE(convert());
    d_->text[0]->nstxt = 1;
    // Comes last because the appearance, once freed, cannot be put back as the other fields are.
    free_dim2_appearance(&d_->appearance);
    EXPECT_FALSE(convert());
}

} // namespace
