// Tolerance texts: fixed-point numbers, characters in a sub-text's own form, and the tolerance
// text the consistency check appends.
#include "addin/pmi/checks/tolerance_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/checks/dim_check_state.h"
#include "addin/pmi/pmi_codes.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::add_utf8_subtext;
using quillon_test::add_block;
using quillon_test::add_subtext;
using quillon_test::Progress_Capture;

namespace {

// The sign as it stands in a code string, which is what codes() reads back. TOL_CHAR_PLUS_MINUS is
// the separate form-independent value that set_subtext_chars translates.
constexpr int PM = ZID_CHAR_PLUS_MINUS;

// A dimension whose appearance shows tolerances (lower, upper) with p decimals: a value text at
// (10, 20) of 4 characters 2 wide (spacing 1.5), and the appended tolerance text last.
struct Toleranced {
    GCO_Dimension2* d = create_dimension2(1);
    // Four entries are more than the two or three texts a test builds, so the table need not grow
    // when a suffix text is added.
    std::vector<Dim2_Text_Param> table = std::vector<Dim2_Text_Param>(4);
    Toleranced(double lower, double upper, int p, char strip = 'y')
    {
        // Building a fixture clears value_text and suffix_text, which make_tolerance_text reads. A
        // test must therefore set them after its latest Toleranced is constructed.
        reset_dim_check_state(&dim_check_state);
        GCO_Dim2_Value_Format& f = *d->appearance->first_value;
        f.toler_precision = p;
        f.suppress_trailing_zeros = strip;
        f.decimal_separator = '.';
        d->nvals = 1;
        d->value = pmi_test::one_value(25.4);
        d->lower_tol_value = pmi_test::one_value(lower);
        d->upper_tol_value = pmi_test::one_value(upper);
        GCO_Dim2_Subtext* v = add_subtext(add_block(d, 10, 20, 3), {'2', '5', '.', '4'});
        v->params.width = 2;
        v->params.inter_char_spacing = 1.5;
        // The step works on the last text of the dimension, so this block is added after the value
        // text. A test that adds another block has to swap this one back to the end.
        tolerance = add_block(d, 0, 0, 0);
        GCO_Dim2_Subtext* s = add_subtext(tolerance, {'?'});
        s->nline = 1;
        s->params.width = 1;
        s->params.inter_char_spacing = 1.5;
        tolerance->nlines = 1;
    }
    ~Toleranced()
    {
        free_dimension2(&d);
        reset_dim_check_state(&dim_check_state);
    }
    Toleranced(const Toleranced&) = delete;
    Toleranced& operator=(const Toleranced&) = delete;
    // Reads a code string. Once a sub-text has been turned into UTF-8, its content must be read
    // through dim2_string_chars instead.
    std::vector<int> codes(int s) const
    {
        const GCO_Char_String* c = tolerance->stxt[s]->string;
        return std::vector<int>(c->gco_chars, c->gco_chars + c->nchars);
    }
    // Points into the dimension, which owns and frees the block.
    Gco_char_block2* tolerance = nullptr;
};

std::vector<int> text(const std::string& s, int lead = 0)
{
    std::vector<int> v;
    if (lead != 0) v.push_back(lead);
    // The cast through unsigned char keeps bytes above 127 positive, in line with the character
    // codes they are compared with.
    for (char c : s) v.push_back(static_cast<unsigned char>(c));
    return v;
}

} // namespace

TEST(FormatFixed, DecimalsSignsAndTrailingZeros)
{
    // Two results are easy to miss: -0.0001 with 3 decimals keeps its minus sign as "-0.000", and
    // 2.5 without decimals gives "2" because the exact half goes to the even digit.
    struct Case {
        double value;
        int decimals;
        bool sign;
        const char *formatted, *stripped;
    } cases[] = {
        {1.0, 3, false, "1.000", "1."}, // the point stays
        {0.1, 2, false, "0.10", "0.1"},
        {10.0, 0, false, "10", "10"}, // no point: the integer digits stay
        {0.1, 2, true, "+0.10", "+0.1"},
        {-0.0001, 3, false, "-0.000", "-0."},
        {100.05, 4, false, "100.0500", "100.05"},
        {2.5, -1, false, "2", "2"}, // fewer than 0 decimals count as 0
    };
    for (const Case& c : cases) {
        std::string s = format_fixed(c.value, c.decimals, c.sign);
        EXPECT_EQ(s, c.formatted) << c.value;
        // Works in place on the formatted string. It needs a decimal point to start from, which is
        // why "10" keeps its zero.
        strip_trailing_zeros(&s);
        EXPECT_EQ(s, c.stripped) << c.value;
    }
}

TEST(SubtextChars, EachFormTakesItsOwnSignCodes)
{
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* b = add_block(d, 0, 0, 0);
    GCO_Dim2_Subtext* codes = add_subtext(b, {'x'});
    GCO_Dim2_Subtext* bytes = add_utf8_subtext(b, "x");
    // The same list goes to both sub-texts. The code form stores the signs as 132 and 130, the
    // byte form as the single bytes B1 and B0, and reading either one back returns this list.
    std::vector<int> chars = {TOL_CHAR_PLUS_MINUS, '0', '.', '1', TOL_CHAR_DEGREE};
    ASSERT_EQ(set_subtext_chars(codes, chars), 0);
    ASSERT_EQ(set_subtext_chars(bytes, chars), 0);
    EXPECT_EQ(std::vector<int>(codes->string->gco_chars, codes->string->gco_chars + 5),
              (std::vector<int>{132, '0', '.', '1', 130}));
    EXPECT_EQ(bytes->string->nchars, 5);
    EXPECT_STREQ(dim2_string_chars(bytes->string), "\xB1"
                                                   "0.1\xB0");
    EXPECT_EQ(subtext_chars(codes), chars);
    EXPECT_EQ(subtext_chars(bytes), chars);
    // An empty text keeps a terminated byte string.
    ASSERT_EQ(set_subtext_chars(bytes, {}), 0);
    EXPECT_EQ(bytes->string->nchars, 0);
    EXPECT_STREQ(dim2_string_chars(bytes->string), "");
    gco_fail_allocations_after(0);
    EXPECT_EQ(set_subtext_chars(codes, {'A'}), -1);
    gco_fail_allocations_after(-1);
    // The old five characters survive, so the new buffer has to be obtained before the old one is
    // given up.
    EXPECT_EQ(codes->string->nchars, 5);
    free_dimension2(&d);
}

TEST(MakeToleranceText, TolerancesThatDifferBySeveralUnitsGetTwoLines)
{
    // The sizes are compared in units of the last decimal: with p = 1, 0.3 against 0.1 is two
    // units and gives two lines, upper first, while 0.2 against 0.1 is one unit and gives a single
    // line showing the upper value.
    struct Case {
        double lower, upper;
        int p;
        char strip;
        std::vector<std::vector<int>> lines;
    } cases[] = {
        {-0.1, 0.3, 1, 'y', {text("+0.3"), text("-0.1")}},
        {-0.1, 0.2, 1, 'y', {text("0.2", PM)}}, // one unit apart: one line
        {-0.09, 0.10, 2, 'n', {text("0.10", PM)}},
        {-0.1, 0.1, 2, 'y', {text("0.1", PM)}},
        {-0.0001, 0.5, 3, 'n', {text("+0.500"), text("0")}}, // reads back as zero: no sign
        {-0.1, -0.1, 1, 'y', {text("0.1", PM)}},             // the upper sign is dropped
        {-10, 10, 0, 'y', {text("10", PM)}},                 // integer digits stay
    };
    for (const Case& c : cases) {
        Toleranced k(c.lower, c.upper, c.p, c.strip);
        Progress_Capture capture;
        EXPECT_EQ(make_tolerance_text(k.d, k.table.data()), 0);
        // This has to stop the test on a mismatch, because the loop below indexes the sub-texts by
        // the expected number of lines.
        ASSERT_EQ(k.tolerance->nstxt, static_cast<int>(c.lines.size())) << c.upper;
        for (size_t s = 0; s < c.lines.size(); ++s)
            EXPECT_EQ(k.codes(static_cast<int>(s)), c.lines[s]) << c.upper << " line " << s;
        bool two = c.lines.size() == 2;
        EXPECT_EQ(k.d->appearance->first_value->tolerance_type, two ? 6 : 0) << c.upper;
        // The mark for two lines goes into entry 0 of the table, not into the entry of the
        // tolerance text. It is 5 here but 6 in the value format, and one line leaves both at 0.
        EXPECT_EQ(k.table[0].tol_type, two ? 5 : 0) << c.upper;
        EXPECT_EQ(k.tolerance->nlines, two ? 2 : 1) << c.upper;
        if (two) {
            EXPECT_EQ(k.tolerance->stxt[1]->nline, 2) << c.upper;
        }
    }
}

TEST(MakeToleranceText, CommaDegreeAndTheUtf8Form)
{
    Toleranced comma(-0.25, 0.25, 2);
    comma.d->appearance->first_value->decimal_separator = ',';
    comma.d->dim_type = DIM2_ANGULAR;
    std::strcpy(comma.d->appearance->first_value->units, "DEGREES");
    make_tolerance_text(comma.d, comma.table.data());
    // The degree sign follows the digits because the dimension is angular and its units are
    // DEGREES. The point is exchanged for the comma of the format.
    EXPECT_EQ(comma.codes(0), (std::vector<int>{PM, '0', ',', '2', '5', ZID_CHAR_DEGREE}));

    Toleranced bytes(-0.1, 0.3, 1);
    // The font id decides the form that is written: the sub-text was built from codes, yet both
    // resulting lines come out as byte strings.
    bytes.tolerance->stxt[0]->params.font_id = DIM2_FONT_UTF8;
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out = capture.written([&] { make_tolerance_text(bytes.d, bytes.table.data()); });
    EXPECT_STREQ(dim2_string_chars(bytes.tolerance->stxt[0]->string), "+0.3");
    EXPECT_STREQ(dim2_string_chars(bytes.tolerance->stxt[1]->string), "-0.1");
    EXPECT_NE(out.find("INFO : Upper/Lower tols differ (-0.100000, 0.300000) - tolerance type "
                       "needs changing?\n"),
              std::string::npos);
}

TEST(MakeToleranceText, TheTextIsPlacedAfterTheValueTextAndMovesTheSuffix)
{
    // After the value text: 4 characters x width 2 x spacing 1.5 = 12 along the base angle.
    Toleranced after(-0.1, 0.1, 1);
    // A quarter turn sends the whole advance of 12 upwards, so x stays 10 and y becomes 20 + 12 =
    // 32.
    after.tolerance->params.base_angle = std::acos(-1.0) / 2;
    dim_check_state.value_text = 0;
    make_tolerance_text(after.d, after.table.data());
    EXPECT_NEAR(after.tolerance->origin.x, 10, 1e-12);
    EXPECT_NEAR(after.tolerance->origin.y, 32, 1e-12);
    EXPECT_DOUBLE_EQ(after.tolerance->origin.z, 3);

    // Found as the text farthest up and right, and a suffix text moved past the upper string:
    // ("0.1" + 1) x width 1 x spacing 1.5 = 6.
    Toleranced found(-0.1, 0.1, 1);
    Gco_char_block2* suffix = add_block(found.d, 0, 0, 0);
    std::swap(found.d->text[2], found.d->text[1]); // the tolerance text stays last
    found.tolerance = found.d->text[2];
    found.d->text[1]->origin = {-50, -50, 0};
    make_tolerance_text(found.d, found.table.data());
    // Constructing this fixture has cleared the index set above, so the value text is found by
    // position: (10, 20) lies beyond (-50, -50), and 10 + 12 = 22.
    EXPECT_DOUBLE_EQ(found.tolerance->origin.x, 22);
    (void)suffix;

    Toleranced moved(-0.1, 0.1, 1);
    Gco_char_block2* s = add_block(moved.d, 0, 0, 0);
    // The swap exchanges pointers, so s still names the suffix block, which is now text 1 as
    // suffix_text says below.
    std::swap(moved.d->text[2], moved.d->text[1]);
    moved.tolerance = moved.d->text[2];
    dim_check_state.value_text = 0;
    dim_check_state.suffix_text = 1;
    make_tolerance_text(moved.d, moved.table.data());
    EXPECT_DOUBLE_EQ(moved.tolerance->origin.x, 22);
    EXPECT_DOUBLE_EQ(s->origin.x, 22 + 6);
    EXPECT_DOUBLE_EQ(s->origin.y, 20);
}

TEST(MakeToleranceText, WithoutAFormatOrASubtextNothingIsWritten)
{
    Toleranced bare(-0.1, 0.3, 1);
    free_dim2_appearance(&bare.d->appearance);
    EXPECT_EQ(make_tolerance_text(bare.d, bare.table.data()), 0);
    EXPECT_EQ(bare.codes(0), std::vector<int>{'?'});

    Toleranced empty(-0.1, 0.3, 1);
    free_dim2_subtext(&empty.tolerance->stxt[0]);
    // The count must drop to 0 together with the freed sub-text, or the destructor would still go
    // through it.
    empty.tolerance->nstxt = 0;
    EXPECT_EQ(make_tolerance_text(empty.d, empty.table.data()), 0);
    // Tolerances of -0.1 and 0.3 would normally give two lines and a new tolerance type. Without a
    // sub-text the step ends early with 0, after the origin is copied but before the advance of 12
    // is added.
    EXPECT_DOUBLE_EQ(empty.tolerance->origin.x, 10); // text 0's origin taken
    EXPECT_EQ(empty.d->appearance->first_value->tolerance_type, 0);
}

TEST(MakeToleranceText, WithoutATextToFollowItStaysAtTextZero)
{
    struct Case {
        int value_text, suffix_text;
        bool no_subtext;
    } cases[] = {{-1, 0, false}, {0, -1, true}};
    for (const Case& c : cases) {
        Toleranced k(-0.1, 0.1, 1);
        // Set after the constructor, which clears the state. The first case has no value text
        // index, the second has one whose text has no sub-text to measure.
        dim_check_state.value_text = c.value_text;
        dim_check_state.suffix_text = c.suffix_text;
        if (c.no_subtext) {
            free_dim2_subtext(&k.d->text[0]->stxt[0]);
            k.d->text[0]->nstxt = 0;
        }
        Progress_Capture capture;
        progress_log.debug_on = 1;
        std::string out = capture.written([&] { make_tolerance_text(k.d, k.table.data()); });
        EXPECT_DOUBLE_EQ(k.tolerance->origin.x, 10);
        EXPECT_DOUBLE_EQ(k.tolerance->origin.y, 20);
        // Searching backwards from position 0 can match at the start alone, so the error must be
        // the first thing written. Index 1 is the tolerance text.
        EXPECT_EQ(out.rfind("ERROR: inserting tolerance text[1] origin\n", 0), 0u);
    }
}
