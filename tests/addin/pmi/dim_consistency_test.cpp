// The consistency check of one dimension2: what it reports, what it repairs, and when its working
// copy replaces the slot's record.
#include "addin/pmi/dim_consistency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/pmi/dim_extents.h"
#include "addin/pmi/tolerance_texts.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "tests/addin/pmi/check_fixtures.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using check_test::Check_Model;
using check_test::clean_block;
using check_test::clean_subtext;
using check_test::clean_text;
using check_test::has;
using check_test::reports_in;
using quillon_test::add_graphics;
using quillon_test::add_symbol;
using quillon_test::line_of;

namespace {

// Copies nchars codes starting at gco_chars, so the sub-text must have a string. The count alone
// sets the length, and a vector lets a whole text be compared in one expectation.
std::vector<int> chars_of(const GCO_Dim2_Subtext* s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// Gathers the line number of each sub-text in list order, which lets a test compare numbering and
// order together. The entries must not be null.
std::vector<int> lines_of(const Gco_char_block2* b)
{
    std::vector<int> lines;
    for (int k = 0; k < b->nstxt; ++k) lines.push_back(b->stxt[k]->nline);
    return lines;
}

// The values of the slot's first attribute row of the code (empty without one).
std::vector<double> attribute_values(const GCO_Data& slot, int code)
{
    std::vector<double> values;
    // A slot without an attribute table ends the loop at once, so the caller gets an empty vector
    // and can check its size before indexing.
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i) {
        const GCO_Attribute& r = slot.attributes->rows[i];
        if (r.code != code) continue;
        for (int k = 0; k < r.nvalues; ++k) values.push_back(r.values[k].d);
        // Later rows with the same code are left out, so the size of the result is that of one
        // row.
        break;
    }
    return values;
}

} // namespace

TEST(DimConsistency, ACleanDimensionKeepsItsRecordAndReportsNothing)
{
    Check_Model m;
    clean_text(m.d, {'A', 'B'});
    // Starts at -1, a value the check is not expected to give, so the zero below has to be written
    // by the check itself.
    int mods = -1;
    std::string out = m.check(&mods);
    EXPECT_EQ(mods, 0);
    EXPECT_EQ(reports_in(out), 0) << out;
    // The comparison is of pointers: the slot still holds the very record the test filled, so the
    // working copy was dropped and not swapped in.
    EXPECT_EQ(m.record(), m.d);
    EXPECT_FALSE(has(out, "dimension2 reset to altered dim2"));
    EXPECT_TRUE(has(out, "     : free'ing tparam\n"));
}

TEST(DimConsistency, ADimensionWithoutTextIsInvalidatedWithAWarningAndKeepsItsRecord)
{
    // A leader-only annotation: its one report and the he_id say it goes; the info channel says
    // so too, whatever the debug channel.
    for (int debug : {1, 0}) {
        Check_Model m;
        add_graphics(m.d, line_of(0, 0, 10, 0, DIM2_ROLE_LEADER));
        // A deep copy is taken before the check because the pointer comparison alone would miss a
        // change made in place. The test owns this copy and frees it at the end of each round.
        GCO_Dimension2* before = copy_dimension2(&m.d);
        progress_log.debug_on = debug;
        int mods = -1;
        std::string out = m.check(&mods);
        EXPECT_EQ(mods, 0);
        // The he_id of -1 is what marks the slot as invalid; the record itself stays in place with
        // its graphics, and the count of modifications stays 0.
        EXPECT_EQ(m.model.slot(m.id).he_id, -1);
        EXPECT_EQ(m.record(), m.d);
        EXPECT_TRUE(dimension2_equal(m.d, before));
        // The error line must appear with the debug channel on and be absent with it off, so one
        // expectation covers both rounds. The warning after it is expected in both.
        EXPECT_EQ(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->ntext = 0 - invalidating dimension\n"),
                  debug == 1);
        EXPECT_TRUE(has(out, "Warning : GCO_ID=0, dimension2 without text is not translated\n"))
            << out;
        free_dimension2(&before);
    }
}

TEST(DimConsistency, TheBannerComesOnTheInfoChannelAtTheFirstCheckOnly)
{
    const std::string banner = "\n**********************************************\n"
                               "* Dim consistency check - Version 20141120   *\n"
                               "**********************************************\n\n";
    Check_Model m;
    clean_text(m.d, {'A'});
    progress_log.debug_on = 0;
    // The flag is global to the program and an earlier test may have set it, so it is cleared here
    // to make the next check the first one.
    dim_check_banner_written = false;
    std::string first = m.check();
    std::string second = m.check();
    // Debug is off and the text is clean, so the banner is all that may be written. The second
    // check finds the flag set and writes nothing.
    EXPECT_EQ(first, banner);
    EXPECT_EQ(second, "");
}

TEST(DimConsistency, WithTheDebugChannelOffReportsAreCountedAndRepairsMadeSilently)
{
    Check_Model m;
    // The one defect: a text with one sub-text claims to have no lines. The repair brings nlines
    // back to 1.
    clean_text(m.d, {'A'})->nlines = 0;
    progress_log.debug_on = 0;
    int mods = 0;
    EXPECT_EQ(m.check(&mods), "");
    EXPECT_EQ(mods, 1);
    EXPECT_NE(m.record(), m.d); // the repaired copy
    EXPECT_EQ(m.record()->text[0]->nlines, 1);
}

TEST(DimConsistency, ATiltedBoxAloneIsOneModificationWithoutAReportLine)
{
    // A roughness symbol's lone text keeps its relative sub-text: the turn is the only finding.
    Check_Model m(DIM2_KIND_ROUGHNESS);
    clean_text(m.d, {'A'}, TEXT_KIND_SIMPLE, 0, 0);
    add_graphics(m.d, line_of(0, 0, 10, 10, 9));
    // A square of side 10 standing on the 45 degree line through the origin.
    double s = std::sqrt(50.0);
    // The four corners are (0, 0), (7.07, 7.07), (-7.07, 7.07) and (0, 14.14). The first edge runs
    // from the origin to the second corner, a length of 10 at 45 degrees, and its direction gives
    // the base angle of 0.785398 traced below.
    const double e[8] = {0, 0, s, s, -s, s, 0, 2 * s};
    // The extents have to be on the slot before the check runs, since the tilt is found from them
    // and not from the text.
    ASSERT_EQ(set_dim_extents_attribute(m.model.slots(), m.id, e), 0);
    int mods = 0;
    std::string out = m.check(&mods);
    EXPECT_EQ(mods, 1);
    EXPECT_EQ(reports_in(out), 0) << out;
    GCO_Dimension2* r = m.record();
    // An assertion and not an expectation, because the lines below are about the turned copy and
    // would mean nothing on the old record.
    ASSERT_NE(r, m.d);
    EXPECT_DOUBLE_EQ(r->text[0]->params.base_angle, 0.0);
    const Dim2_Line& l = r->graphics[0]->dim_graphics.dim_line;
    // The line ended at (10, 10), at 45 degrees and a distance of sqrt(200) = 14.14 from the
    // origin. Turned back by 45 degrees it lies on the x axis with its length unchanged.
    EXPECT_NEAR(l.end.x, std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(l.end.y, 0.0, 1e-9);
    std::vector<double> rot = attribute_values(m.model.slot(m.id), DIM_EXTENTS_ROT_CODE);
    ASSERT_EQ(rot.size(), 9u);
    // Eight turned corner values followed by the angle of the turn. For example (7.07, 7.07)
    // becomes (10, 0) and (-7.07, 7.07) becomes (0, 10); the angle is negative because the turn
    // undoes the tilt.
    const double turned[9] = {0, 0, 10, 0, 0, 10, 10, 10, -M_PI / 4};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(rot[k], turned[k], 1e-9) << k;
    EXPECT_TRUE(has(out, "INFO : base_angle_calc (abs) = 0.785398 (7.071068, 7.071068)\n"));
}

// Each negative count is a modification of its own, so two of them give mods = 2, and how far
// below zero a count lies makes no difference.
TEST(DimConsistency, NegativeCountsAreSetToZeroWithOneReportEach)
{
    Check_Model m;
    clean_text(m.d, {'A'});
    m.d->ngraphics = -2;
    m.d->nsymbols = -1;
    int mods = 0;
    std::string out = m.check(&mods);
    EXPECT_EQ(mods, 2);
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->ngraphics < 0\n"));
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->nsymbols < 0\n"));
    EXPECT_EQ(m.record()->ngraphics, 0);
    EXPECT_EQ(m.record()->nsymbols, 0);
}

// Prefix and before texts are joined in list order into the first of them: A, then B C, then D.
// The value text at index 0 takes no part, so the receiver is text 1.
TEST(DimConsistency, LaterPrefixTextsGiveTheirCharactersToTheFirst)
{
    Check_Model m(DIM2_LINEAR);
    clean_text(m.d, {'1', '0'}, TEXT_KIND_VALUE);
    clean_text(m.d, {'A'}, TEXT_KIND_PREFIX);
    clean_text(m.d, {'B', 'C'}, TEXT_KIND_PREFIX);
    clean_text(m.d, {'D'}, TEXT_KIND_BEFORE);
    m.check();
    GCO_Dimension2* r = m.record();
    EXPECT_EQ(chars_of(r->text[1]->stxt[0]), (std::vector<int>{'A', 'B', 'C', 'D'}));
    // The texts that gave their characters away stay in the list with a single blank, so the
    // indices of the other texts do not shift.
    EXPECT_EQ(chars_of(r->text[2]->stxt[0]), (std::vector<int>{' '}));
    EXPECT_EQ(chars_of(r->text[3]->stxt[0]), (std::vector<int>{' '}));
}

// An upper and a lower text together give 3, while one kind without the other gives 2, even when
// the upper text occurs twice. The count is separate from the mask and counts each tolerance text,
// so two upper texts give mask 2 and count 2.
TEST(DimConsistency, ToleranceTextsMakeTheToleranceMask)
{
    struct Case {
        std::vector<int> kinds;
        int mask;
    } cases[] = {{{TEXT_KIND_UPPER_TOL, TEXT_KIND_LOWER_TOL}, 3},
                 {{TEXT_KIND_UPPER_TOL, TEXT_KIND_UPPER_TOL}, 2},
                 {{TEXT_KIND_LOWER_TOL}, 2},
                 {{}, 0}};
    for (const Case& c : cases) {
        Check_Model m(DIM2_LINEAR);
        clean_text(m.d, {'5'}, TEXT_KIND_VALUE);
        for (int kind : c.kinds) clean_text(m.d, {'1'}, kind);
        m.check();
        // The state is a global that outlives the check, which is why it can be read afterwards;
        // it describes the latest check.
        EXPECT_EQ(dim_check_state.tol_mask, c.mask) << c.kinds.size();
        EXPECT_EQ(dim_check_state.tol_count, static_cast<int>(c.kinds.size()));
    }
}

// There is no tolerance text here, yet the mask is 1 and not 0: a shown tolerance of a limit type
// is taken to be part of the value text.
TEST(DimConsistency, ALimitToleranceCountsAsCarriedInTheValue)
{
    Check_Model m(DIM2_LINEAR);
    clean_text(m.d, {'5'}, TEXT_KIND_VALUE);
    m.d->appearance->first_value->tolerance_show = 'y';
    m.d->appearance->first_value->tolerance_type = TOL_TYPE_LIMITS_HIGH_OVER_LOW;
    std::string out = m.check();
    EXPECT_EQ(dim_check_state.tol_mask, 1);
    EXPECT_TRUE(has(out, "GCO_ID=0, - tolerance type is LIMIT type - assume in value\n"));
}

TEST(DimConsistency, ATrueDimensionWithoutValueTextTakesTheSimpleTextElseTextZero)
{
    struct Case {
        std::vector<int> kinds;
        // Index of the text expected to become the value. A simple text at index 1 wins over the
        // text before it; without a simple one the choice falls on index 0.
        int value;
    } cases[] = {{{TEXT_KIND_ABOVE, TEXT_KIND_SIMPLE}, 1}, {{TEXT_KIND_ABOVE, TEXT_KIND_BELOW}, 0}};
    for (const Case& c : cases) {
        Check_Model m(DIM2_ANGULAR);
        // The position (3, 4) keeps the report of a missing origin out of the output, so the wrong
        // text type is what is tested.
        for (int kind : c.kinds) clean_text(m.d, {'7'}, kind, 3, 4);
        std::string out = m.check();
        EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, - ONE dim2->text[]->text_type should always "
                             "be set to VALUE for a true dim\n"));
        EXPECT_FALSE(has(out, "No origin set"));
        EXPECT_EQ(dim_check_state.value_text, c.value);
        EXPECT_EQ(m.record()->text[c.value]->text_type, TEXT_KIND_VALUE);
    }
}

// The simple text is first taken as the value of the linear dimension and then found at (0, 0),
// which counts as an origin that was not set.
TEST(DimConsistency, AValueTextAtTheOriginIsReported)
{
    Check_Model m(DIM2_LINEAR);
    clean_text(m.d, {'7'}, TEXT_KIND_SIMPLE, 0, 0);
    std::string out = m.check();
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, - No origin set for dim->text[0] - dim value\n"));
}

TEST(DimConsistency, AnArcLengthIsATrueDimensionWithoutRoles)
{
    Check_Model m(DIM2_ARC_LENGTH);
    clean_text(m.d, {'7'}, TEXT_KIND_SIMPLE, 3, 4);
    std::string out = m.check();
    EXPECT_EQ(dim_check_state.true_dim, 1);
    // No value text is looked for in this kind, so the index stays at -1 and the report about a
    // missing VALUE type is not made, although the dimension counts as a true one.
    EXPECT_EQ(dim_check_state.value_text, -1);
    EXPECT_FALSE(has(out, "VALUE for a true dim"));
    // A true dimension without values says so.
    EXPECT_TRUE(has(out, "dim2->nvals = 0 (should always be set for a true dim)"));
}

TEST(DimConsistency, SubtextLinesAreMadeConsecutive)
{
    Check_Model m;
    Gco_char_block2* b = clean_block(m.d, TEXT_KIND_SIMPLE, 1, 1);
    b->nlines = 4;
    for (int line : {1, 3, 4}) clean_subtext(b, {'X'}, line);
    std::string out = m.check();
    const Gco_char_block2* r = m.record()->text[0];
    EXPECT_EQ(lines_of(r), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(r->nlines, 3);
    EXPECT_TRUE(has(out, "dim2->text[0]->stxt[1]->nline not consecutive with prev stxt[0]\n"));
    EXPECT_TRUE(has(out, "dim2->text[0]->stxt[2]->nline not consecutive with prev stxt[1]\n"));
    EXPECT_TRUE(has(out, "dim2->text[0]->stxt[]->nline inconsistent with nlines\n"));
}

TEST(DimConsistency, NegativeCodesWrapAndLineBreaksSplitTheSubtext)
{
    Check_Model m;
    clean_text(m.d, {'A', -56, 10, 'B'}, TEXT_KIND_SIMPLE, 1, 1);
    std::string out = m.check();
    const Gco_char_block2* r = m.record()->text[0];
    ASSERT_EQ(r->nstxt, 2);
    EXPECT_EQ(chars_of(r->stxt[0]), (std::vector<int>{'A', 200}));
    EXPECT_EQ(chars_of(r->stxt[1]), (std::vector<int>{'B'}));
    EXPECT_EQ(lines_of(r), (std::vector<int>{1, 2}));
    EXPECT_TRUE(
        has(out, "<ERR-DIM2> : GCO_ID=0, dim2->text[0]->stxt[0]->string->gco_chars[1] < 0\n"));
}

// The value text is followed by a new upper tolerance text built from the appearance and the
// tolerance values, as no tolerance text is there to show them.
TEST(DimConsistency, AShownToleranceWithoutItsTextGetsOne)
{
    Check_Model m(DIM2_LINEAR);
    Gco_char_block2* value = clean_text(m.d, {'1', '2'}, TEXT_KIND_VALUE, 5, 5);
    // This and the distance below are expected again on the new text, which takes its placement
    // from the value text.
    value->orientation_relative_to = DIM2_ORIENT_DIM_LINE;
    value->text_to_dim_line_dist = 0.25;
    GCO_Dim2_Value_Format& f = *m.d->appearance->first_value;
    f.tolerance_show = 'y';
    f.tolerance_type = TOL_TYPE_PLUS_MINUS;
    // One decimal place, so the tolerance of 0.5 is written as 0.5 after the plus-minus character.
    f.toler_precision = 1;
    m.d->nvals = 1;
    m.d->value = pmi_test::one_value(12);
    // Lower and upper differ in sign alone, which lets one text with a plus-minus character stand
    // for both.
    m.d->lower_tol_value = pmi_test::one_value(-0.5);
    m.d->upper_tol_value = pmi_test::one_value(0.5);
    std::string out = m.check();
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->dim_type = 0, tolerance set, but no tol "
                         "stxt\n"));
    GCO_Dimension2* r = m.record();
    ASSERT_EQ(r->ntext, 2);
    const Gco_char_block2* tol = r->text[1];
    EXPECT_EQ(tol->text_type, TEXT_KIND_UPPER_TOL);
    EXPECT_EQ(tol->nlines, 1);
    ASSERT_EQ(tol->nstxt, 1);
    // The new sub-text is drawn at three quarters of the height and width of the fixture's
    // characters.
    EXPECT_DOUBLE_EQ(tol->stxt[0]->params.height, 0.75 * check_test::HEIGHT);
    EXPECT_DOUBLE_EQ(tol->stxt[0]->params.width, 0.75 * check_test::WIDTH);
    EXPECT_EQ(tol->orientation_relative_to, DIM2_ORIENT_DIM_LINE);
    EXPECT_DOUBLE_EQ(tol->text_to_dim_line_dist, 0.25);
    EXPECT_EQ(tol->frame, nullptr);
    // make_tolerance_text wrote "+-" and the tolerance.
    EXPECT_EQ(subtext_chars(tol->stxt[0]), (std::vector<int>{TOL_CHAR_PLUS_MINUS, '0', '.', '5'}));
}

TEST(DimConsistency, ARecordWithEmptyListEntriesIsRefusedUnchanged)
{
    Check_Model m;
    Gco_char_block2* b = clean_text(m.d, {'A'});
    // Kept aside because the null below removes the list's pointer to it.
    GCO_Dim2_Subtext* kept = b->stxt[0];
    b->stxt[0] = nullptr;
    int mods = -1;
    std::string out = m.check(&mods);
    EXPECT_EQ(mods, 0);
    EXPECT_EQ(m.record(), m.d);
    EXPECT_TRUE(has(out, "ERROR: dim2 id 0 has empty text, graphics or symbol entries - not "
                         "checked\n"));
    // Puts the sub-text back so that the record is whole again when the model lets go of it.
    b->stxt[0] = kept;
}
