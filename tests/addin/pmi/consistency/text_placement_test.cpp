// The placement of dimension texts in the extents box: line spacing from the box, texts around
// the value text, roughness texts, texts at the box corner, overlapping texts moved apart, and
// the height of a lone multi-line text.
#include "addin/pmi/consistency/text_placement.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "addin/pmi/stroke_settings.h"
#include "tests/addin/pmi/check_fixtures.h"

using check_test::clean_block;
using check_test::clean_subtext;
using check_test::clean_text;
using check_test::has;
using check_test::reports_in;
using check_test::Step_Job;

namespace {

// The same global state as the steps use, so indices and flags set through S act as the results of
// earlier steps that are not run in these tests.
Dim_Check_State& S = dim_check_state;

// Three classified texts around a value text of height 2 (spacing 1.5) over a box of the height.
struct Spacing_Job : Step_Job {
    // The state is filled in last, after the texts, table and box exist. value_text is an index,
    // here 0 for the first text made, and classified counts the three texts that share the height
    // of the box.
    explicit Spacing_Job(double box_height) : Step_Job(DIM2_LINEAR)
    {
        clean_text(d, {'1'}, TEXT_KIND_VALUE);
        clean_text(d, {'a'}, TEXT_KIND_ABOVE);
        clean_text(d, {'b'}, TEXT_KIND_BELOW);
        table();
        box(0, 0, 20, box_height);
        S.value_text = 0;
        S.classified = 3;
    }
};

} // namespace

// The spacing is half of what the three heights leave free, over one height: (11.6 - 6) / 2 / 2 =
// 1.4 and (10 - 6) / 2 / 2 = 1.0. For a box of 5 it would be -0.25, below one, so 1.5 stays and
// the box is reported. The small change to 1.4 is accepted without a report.
TEST(TextPlacement, TheValueLineSpacingComesFromTheBoxUnlessBelowOne)
{
    struct Case {
        double box_height, spacing;
        bool reported;
    } cases[] = {{10, 1.0, true}, {5, 1.5, true}, {11.6, 1.4, false}};
    for (const Case& c : cases) {
        Spacing_Job j(c.box_height);
        std::string out = j.step(fit_value_line_spacing);
        EXPECT_NEAR(j.job.tparam[0].line_spacing, c.spacing, 1e-12) << c.box_height;
        EXPECT_EQ(reports_in(out), c.reported ? 1 : 0) << out;
        // The spacing from before the fit is saved in each case, including those where the table
        // entry is overwritten.
        EXPECT_DOUBLE_EQ(S.saved_line_spacing, 1.5);
    }
    Spacing_Job j(10);
    EXPECT_EQ(j.step(fit_value_line_spacing),
              "<ERR-DIM2> : GCO_ID=0, line_space changed (1.500000 1.000000) - check extents\n");
}

TEST(TextPlacement, APrefixWithHiddenCharactersWidensByTheSquaredFactor)
{
    // tot_chars 10 shown as 4: ratio 2, 1.05 squared twice; the second prefix starts from there.
    for (bool from_environment : {false, true}) {
        Step_Job j(DIM2_LINEAR);
        clean_text(j.d, {'1'}, TEXT_KIND_VALUE);
        clean_text(j.d, {'p'}, TEXT_KIND_PREFIX);
        clean_text(j.d, {'q'}, TEXT_KIND_BEFORE);
        j.table();
        j.box(0, 0, 100, 10);
        S.value_text = 0;
        S.classified = 1;
        for (int t : {1, 2}) {
            // 10 / 4 counts as 2 whole times, and each time squares the factor once: 1.05, 1.1025,
            // 1.2155. The width is then measured over the four characters shown, 4 x 1.95 = 7.8,
            // times the factor.
            j.job.tparam[t].tot_chars = 10;
            j.job.tparam[t].tot_chars_actual = 4;
        }
        pmi_stroke_settings.prefix_factor_set = from_environment;
        pmi_stroke_settings.prefix_factor = 1.1;
        j.step(place_texts_around_value);
        double f1 = from_environment ? std::pow(1.1, 4) : std::pow(1.05, 4);
        // Without a setting the factor carries over, so the second prefix gets 1.2155 to the
        // fourth, about 2.183. With a setting each prefix starts again from 1.1 and both get
        // 1.4641.
        double f2 = from_environment ? f1 : std::pow(f1, 4);
        double w = check_test::WIDTH * check_test::CHAR_SPACING * 4;
        EXPECT_NEAR(S.prefix_width, w * f1 + w * f2, 1e-9) << from_environment;
        EXPECT_NEAR(j.job.prefix_factor, f2, 1e-12);
        // The value text starts after the prefixes, which start at the box corner.
        EXPECT_NEAR(j.d->text[0]->origin.x, S.prefix_width, 1e-9);
        EXPECT_DOUBLE_EQ(j.d->text[1]->origin.x, 0.0);
        // The stroke settings are global; left at 1.1 they would change the prefix widths in
        // whatever test runs next.
        reset_pmi_stroke_settings();
    }
    EXPECT_NEAR(std::pow(1.05, 4), 1.2155, 1e-4);
}

// The ratio is INT_MAX, but a double starting at 1.05 overflows to infinity after 14 squarings.
// More squaring changes nothing from there, so the loop can stop instead of running some two
// thousand million times.
TEST(TextPlacement, AHugeCharacterRatioEndsWithoutSquaringForever)
{
    Step_Job j(DIM2_LINEAR);
    clean_text(j.d, {'1'}, TEXT_KIND_VALUE);
    clean_text(j.d, {'p'}, TEXT_KIND_PREFIX);
    j.table();
    j.box(0, 0, 100, 10);
    S.value_text = 0;
    S.classified = 1;
    j.job.tparam[1].tot_chars = INT_MAX;
    j.job.tparam[1].tot_chars_actual = 1;
    j.step(place_texts_around_value);
    EXPECT_TRUE(std::isinf(j.job.prefix_factor));
}

TEST(TextPlacement, TolerancesSitAboveAndBelowTheValueBaseLine)
{
    // Value text of height 2 (spacing 1.5: half gap 1) at the corner of a box at (10, 20).
    Step_Job j(DIM2_LINEAR);
    clean_text(j.d, {'1', '0'}, TEXT_KIND_VALUE);
    clean_text(j.d, {'+', '1'}, TEXT_KIND_UPPER_TOL);
    clean_text(j.d, {'-', '1'}, TEXT_KIND_LOWER_TOL);
    j.table();
    j.box(10, 20, 60, 40);
    S.value_text = 0;
    S.classified = 1;
    S.tol_mask = 3;
    j.step(place_texts_around_value);
    double base = 20 + 1; // box y + half gap
    const double h = 2 * 0.7;
    EXPECT_DOUBLE_EQ(j.d->text[0]->origin.y, base);
    EXPECT_DOUBLE_EQ(j.d->text[1]->origin.y, 0.6 * 2 + base);
    EXPECT_DOUBLE_EQ(j.d->text[2]->origin.y, 0.4 * 2 + base - h);
    // Both after the value's characters; the sub-texts follow their texts.
    double x = 10 + check_test::CHAR_SPACING * check_test::WIDTH * 2;
    for (int t : {1, 2}) {
        EXPECT_DOUBLE_EQ(j.d->text[t]->origin.x, x) << t;
        EXPECT_DOUBLE_EQ(j.d->text[t]->stxt[0]->params.height, h) << t;
        EXPECT_DOUBLE_EQ(j.d->text[t]->stxt[0]->origin.y, j.d->text[t]->origin.y) << t;
        // The reduced height is written to the table too, so that later steps measure the
        // tolerance at 1.4 and not at 2.
        EXPECT_DOUBLE_EQ(j.job.tparam[t].height, h) << t;
    }
}

TEST(TextPlacement, AroundTheValueEachKindHasItsPlace)
{
    Step_Job j(DIM2_LINEAR);
    clean_text(j.d, {'1', '0'}, TEXT_KIND_VALUE);
    clean_text(j.d, {'m', 'm'}, TEXT_KIND_SUFFIX);
    clean_text(j.d, {'a'}, TEXT_KIND_ABOVE);
    clean_text(j.d, {'b'}, TEXT_KIND_BELOW);
    clean_text(j.d, {'?'}, 8);
    // An origin unlike any that the placement would compute, so that a text of an unknown kind can
    // be seen to stay where it was.
    j.d->text[4]->origin = {7, 8, 0};
    j.table();
    j.box(0, 0, 50, 20);
    S.value_text = 0;
    S.classified = 3;
    std::string out = j.step(place_texts_around_value);
    // Below offset 1.5 x 2 = 3 and half gap 1 lift the value; no framed text: line factor 1.
    EXPECT_DOUBLE_EQ(j.d->text[0]->origin.y, 4.0);
    // The suffix starts after the two characters of the value, 2 x 1.95 = 3.9. The above text
    // lands at 2 + 4 + 1 = 7 and the below text at 4 - 3 - 1 = 0, the bottom of the box.
    EXPECT_DOUBLE_EQ(j.d->text[1]->origin.x, 1.3 * 1.5 * 2);
    EXPECT_DOUBLE_EQ(j.d->text[2]->origin.y, 1 * 2 + 4.0 + 1);
    EXPECT_DOUBLE_EQ(j.d->text[3]->origin.y, 4.0 - 3 - 1);
    EXPECT_DOUBLE_EQ(j.d->text[4]->origin.x, 7.0);
    EXPECT_TRUE(has(out, "INFO : No origin adjustment for text[4], type 8\n"));
    EXPECT_EQ(S.framed, 0);
}

// The box corner is (0, 0), so an unframed value would leave (3, 3). With the flag on its sub-text
// frame the step records S.framed and moves nothing.
TEST(TextPlacement, AFramedValueIsLeftWhereItIs)
{
    Step_Job j(DIM2_LINEAR);
    clean_text(j.d, {'1'}, TEXT_KIND_VALUE, 3, 3);
    j.table();
    j.job.tparam[0].stxt_frame = 1;
    j.box(0, 0, 50, 20);
    S.value_text = 0;
    S.classified = 1;
    j.step(place_texts_around_value);
    EXPECT_EQ(S.framed, 1);
    EXPECT_DOUBLE_EQ(j.d->text[0]->origin.x, 3.0);
}

// Heights are 2 and the line pitch is 1.5 x 2 = 3. An above text rises by one pitch, or by two
// heights when something is framed; a suffix moves right past the value's two characters, 3.9;
// simple and below texts drop by one pitch.
TEST(TextPlacement, AnOverlappingTextMovesByItsKind)
{
    // Texts at the value text's origin, angle 0, height 2, spacing 1.5, width 1.5 x 1.3.
    struct Case {
        int kind;
        bool framed;
        double dx, dy;
    } cases[] = {{TEXT_KIND_ABOVE, true, 0, 4},
                 {TEXT_KIND_ABOVE, false, 0, 3},
                 {TEXT_KIND_SUFFIX, false, 3.9, 0},
                 {TEXT_KIND_SIMPLE, false, 0, -3},
                 {TEXT_KIND_BELOW, false, 0, -3}};
    for (const Case& c : cases) {
        Step_Job j(DIM2_LINEAR);
        clean_text(j.d, {'1', '0'}, TEXT_KIND_VALUE, 5, 5);
        clean_text(j.d, {'x'}, c.kind, 5, 5);
        j.table();
        S.value_text = 0;
        S.framed = c.framed;
        std::string out = j.step(separate_overlapping_texts);
        EXPECT_TRUE(has(out, "dim2->text[1]->origin.xy same as text[use_val] - overlapping text"));
        EXPECT_NEAR(j.d->text[1]->origin.x, 5 + c.dx, 1e-12) << c.kind;
        EXPECT_NEAR(j.d->text[1]->origin.y, 5 + c.dy, 1e-12) << c.kind;
        // The table's origin must agree with the text's, since both are moved.
        EXPECT_NEAR(j.job.tparam[1].origin[1], 5 + c.dy, 1e-12) << c.kind;
    }
}

// A plain tolerance is 2 x 0.75 x 0.8 = 1.2 high; one starting with code 132 keeps 1.5. An upper
// tolerance rises by 1.2 of its height, but when it has two sub-texts it drops by 0.2 like a lower
// one. With code 132 both kinds rise by 0.2, that is 0.3.
TEST(TextPlacement, AnOverlappingToleranceShrinksAndMovesOff)
{
    // Entry 0's run: 1.5 x 1.3 x 2 = 3.9 to the right; height 2 x 0.75 (x 0.8 unless "+-").
    struct Case {
        int kind;
        std::vector<std::vector<int32_t>> subtexts;
        double h, dy;
    } cases[] = {
        {TEXT_KIND_UPPER_TOL, {{'1'}}, 1.2, 1.2 * 1.2},
        {TEXT_KIND_UPPER_TOL, {{132, '1'}}, 1.5, 1.5 * 0.2},
        {TEXT_KIND_LOWER_TOL, {{'1'}}, 1.2, -1.2 * 0.2},
        {TEXT_KIND_LOWER_TOL, {{132}}, 1.5, 1.5 * 0.2},
        {TEXT_KIND_UPPER_TOL, {{'1'}, {'2'}}, 1.2, -1.2 * 0.2},
    };
    for (const Case& c : cases) {
        Step_Job j(DIM2_LINEAR);
        clean_text(j.d, {'1', '0'}, TEXT_KIND_VALUE, 5, 5);
        Gco_char_block2* b = clean_block(j.d, c.kind, 5, 5);
        for (const auto& codes : c.subtexts) {
            GCO_Dim2_Subtext* s = clean_subtext(b, {});
            std::free(s->string->gco_chars);
            s->string->nchars = static_cast<int>(codes.size());
            s->string->gco_chars = quillon_test::zeroed_array<int32_t>(codes.size());
            std::copy(codes.begin(), codes.end(), s->string->gco_chars);
        }
        j.table();
        S.value_text = 0;
        j.step(separate_overlapping_texts);
        EXPECT_NEAR(j.d->text[1]->origin.x, 5 + 3.9, 1e-12);
        EXPECT_NEAR(j.d->text[1]->origin.y, 5 + c.dy, 1e-12) << c.kind << c.subtexts.size();
        for (int k = 0; k < b->nstxt; ++k) EXPECT_NEAR(b->stxt[k]->params.height, c.h, 1e-12);
    }
}

// The prefix keeps its place and the others make room: its width of 3.9 takes the value from 5 to
// 8.9 and the suffix from 9 to 12.9. The suffix did not overlap, but has to move along or the
// value would run into it.
TEST(TextPlacement, AnOverlappingPrefixPushesTheOtherTextsRight)
{
    Step_Job j(DIM2_LINEAR);
    clean_text(j.d, {'1', '0'}, TEXT_KIND_VALUE, 5, 5);
    clean_text(j.d, {'R', 'x'}, TEXT_KIND_PREFIX, 5, 5);
    clean_text(j.d, {'s'}, TEXT_KIND_SUFFIX, 9, 5);
    j.table();
    S.value_text = 0;
    j.step(separate_overlapping_texts);
    double w = 1.3 * 1.5 * 2;
    EXPECT_DOUBLE_EQ(j.d->text[1]->origin.x, 5.0);
    EXPECT_DOUBLE_EQ(j.d->text[0]->origin.x, 5.0 + w);
    EXPECT_DOUBLE_EQ(j.d->text[2]->origin.x, 9.0 + w);
    EXPECT_DOUBLE_EQ(j.job.tparam[2].origin[0], 9.0 + w);
}

// The y of 9 keeps the texts from overlapping, so the single report and the change of z from 2 to
// 0 come from the plane check alone.
TEST(TextPlacement, ATextOffThePlaneOfTheValueIsBroughtOntoIt)
{
    Step_Job j(DIM2_LINEAR);
    clean_text(j.d, {'1'}, TEXT_KIND_VALUE, 0, 0);
    clean_text(j.d, {'a'}, TEXT_KIND_ABOVE, 0, 9)->origin.z = 2;
    j.table();
    S.value_text = 0;
    std::string out = j.step(separate_overlapping_texts);
    EXPECT_EQ(reports_in(out), 1);
    EXPECT_TRUE(has(out, "dim2->text[1]->origin.z not same as text[use_val]"));
    EXPECT_DOUBLE_EQ(j.d->text[1]->origin.z, 0.0);
}

TEST(TextPlacement, ARoughnessTextZeroOfSevenSlotsMovesRightByItsCharacters)
{
    Step_Job j(DIM2_KIND_ROUGHNESS);
    Gco_char_block2* b = clean_block(j.d, TEXT_KIND_SIMPLE, 1, 1);
    clean_subtext(b, {'R', 'a', '1'})->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // Six more sub-texts bring the text to the seven slots this case is about; the text to be
    // moved is in slot 0.
    for (int k = 1; k < 7; ++k) clean_subtext(b, {' '});
    b->stxt[0]->origin = {4, 4};
    j.table();
    j.box(0, 0, 20, 10);
    std::string out = j.step(place_roughness_texts);
    // Two widths of 1.5 take the sub-text from 4 to 7, and the text's own origin, which was at 1,
    // is set to the same place.
    EXPECT_DOUBLE_EQ(b->stxt[0]->origin.x, 4 + 2 * check_test::WIDTH);
    EXPECT_DOUBLE_EQ(b->origin.x, 4 + 2 * check_test::WIDTH);
    EXPECT_EQ(out, "<ERR-DIM2> : GCO_ID=0 (Roughness), dim2->text[0]->origin.x (0.000000) "
                   "shifted to (7.000000)\n");
    // A sub-text outside the box takes its text's origin first.
    b->stxt[0]->origin = {30, 4};
    // The step runs again on the same job. The text's origin is now the 7 left by the first run,
    // so the stray sub-text goes from 30 to 7 and then right by 3 to 10.
    out = j.step(place_roughness_texts);
    EXPECT_TRUE(has(out, "dim2->text[0]->stxt[0]->origin.xy outside dim_extents"));
    EXPECT_DOUBLE_EQ(b->stxt[0]->origin.x, 7 + 2 * check_test::WIDTH);
}

// The first text decides for both: half a unit off the corner is tolerated, two units in either
// direction is not. When it is near, the second text stays at 15 though it is 5 away; when it is
// far, both go to x = 10.
TEST(TextPlacement, TextsFarFromTheBoxCornerOfATrueDimensionMoveOntoIt)
{
    struct Case {
        double x, y;
        bool moved;
    } cases[] = {{0.5, 0.5, false}, {0, 2, true}, {-2, 0, true}};
    for (const Case& c : cases) {
        Step_Job j(DIM2_LINEAR);
        clean_text(j.d, {'1'}, TEXT_KIND_VALUE, 10 + c.x, 10 + c.y);
        clean_text(j.d, {'2'}, TEXT_KIND_ABOVE, 15, 15);
        j.table();
        j.box(10, 10, 30, 20);
        S.true_dim = 1;
        std::string out = j.step(place_texts_at_box_corner);
        EXPECT_EQ(reports_in(out), c.moved ? 1 : 0) << c.x << c.y;
        double x = c.moved ? 10 : 10 + c.x;
        EXPECT_DOUBLE_EQ(j.d->text[0]->origin.x, x);
        EXPECT_DOUBLE_EQ(j.d->text[1]->origin.x, c.moved ? 10 : 15);
    }
}

// The spacing is the larger of box and text height over the smaller, so it does not fall below
// one: 2.5 / 2 and 2 / 1.6 both give 1.25. A box of 10 is too high to say anything about a text of
// 2, and the given spacing stays.
TEST(TextPlacement, ATextNearlyAsHighAsTheBoxTakesASpacingFromIt)
{
    // A box of no height is reported and gives no spacing (it would be infinite).
    struct Case {
        double box_height, given, spacing;
        bool reported;
    } cases[] = {{2.5, 1.5, 1.25, true},
                 {1.6, 1.5, 2.0 / 1.6, true},
                 {10, 1.5, 1.5, false},
                 {0, 3, 3, true}};
    for (const Case& c : cases) {
        Step_Job j;
        clean_text(j.d, {'A'})->stxt[0]->params.line_spacing = c.given;
        j.box(0, 0, 10, c.box_height);
        std::string out = j.step(fit_text_height_to_extents);
        EXPECT_DOUBLE_EQ(j.d->text[0]->stxt[0]->params.line_spacing, c.spacing) << c.box_height;
        EXPECT_EQ(reports_in(out), c.reported ? 1 : 0) << c.box_height;
    }
}

TEST(TextPlacement, ALoneMultiLineTextShrinksToTheBoxHeight)
{
    // Three lines of height 2 (spacing 1.5) in a box 4 high: 4 / (0.5 x 2 + 3) = 1.
    Step_Job j(DIM2_TEXT);
    Gco_char_block2* b = clean_block(j.d, TEXT_KIND_SIMPLE);
    b->nlines = 3;
    for (int line : {1, 2, 3}) clean_subtext(b, {'x'}, line);
    j.table();
    j.box(0, 0, 10, 4);
    std::string out = j.step(fit_single_text_height);
    EXPECT_TRUE(has(out, "GCO_ID=0, text height (2.000000 x 3) inconsistent with dim extents "
                         "(4.000000)"));
    EXPECT_TRUE(has(out, "GCO_ID=0, text height changed from (2.000000) to (1.000000)"));
    // The width is set equal to the new height. Scaling it by the same half as the height would
    // have given 0.75.
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(b->stxt[k]->params.width, 1.0);
    // The gap (4 - 3) / 2 over height 1: spacing 0.5 is below 1, the old 1.5 stays.
    EXPECT_DOUBLE_EQ(j.job.tparam[0].line_spacing, 1.5);
    // The three lines of the one text count as three classified texts, with text 0 as the value.
    EXPECT_EQ(S.classified, 3);
    EXPECT_EQ(S.value_text, 0);
}

// With the value at y = 1 and a half gap of 1, the above text lands at 6, 10 and 4 for one, two
// and three lines. The factor does not grow with the lines: three fall back to the 1 that also
// holds without a framed text.
TEST(TextPlacement, AFramedTextRaisesTheAboveTextByItsLines)
{
    // The first framed text has two lines: the above text sits 4 heights over the value.
    for (int lines : {1, 2, 3}) {
        Step_Job j(DIM2_LINEAR);
        clean_text(j.d, {'1'}, TEXT_KIND_VALUE);
        clean_text(j.d, {'a'}, TEXT_KIND_ABOVE);
        clean_text(j.d, {'n'}, TEXT_KIND_SIMPLE, 40, 40)->nlines = lines;
        j.table();
        // The flag in the table marks the third text as framed. It lies far off at (40, 40), yet
        // its line count sets the height of the above text.
        j.job.tparam[2].text_frame = 1;
        j.box(0, 0, 50, 20);
        S.value_text = 0;
        S.classified = 2;
        j.step(place_texts_around_value);
        double factor = lines == 1 ? 2.0 : lines == 2 ? 4.0 : 1.0;
        EXPECT_DOUBLE_EQ(j.d->text[1]->origin.y, factor * 2 + 1 + 1) << lines;
        EXPECT_EQ(S.framed, 1);
    }
}
