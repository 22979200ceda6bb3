// The consistency check of one dimension2: what it reports, what it repairs, and when its working
// copy replaces the slot's record.
#include "addin/pmi/consistency/dim_consistency.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/checks/tolerance_texts.h"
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

std::vector<int> chars_of(const GCO_Dim2_Subtext* s)
{
    return std::vector<int>(s->string->gco_chars, s->string->gco_chars + s->string->nchars);
}

// Lists the lines in stored order, so a comparison checks the order of the sub-texts as well as
// their numbering.
std::vector<int> lines_of(const Gco_char_block2* b)
{
    std::vector<int> lines;
    for (int k = 0; k < b->nstxt; ++k) lines.push_back(b->stxt[k]->nline);
    return lines;
}

// The values of the slot's first attribute row of the code (empty without one).
std::vector<double> attribute_values(const GCO_Data& slot, int code)
{
    // Stays empty when the slot has no attributes, no row of the code, or a first such row without
    // values. Later rows of the same code are not read. Values are taken through d, which suits
    // rows of doubles, and callers assert the size before they index the result.
    std::vector<double> values;
    for (int i = 0; slot.attributes != nullptr && i < slot.attributes->count; ++i) {
        const GCO_Attribute& r = slot.attributes->rows[i];
        if (r.code != code) continue;
        for (int k = 0; k < r.nvalues; ++k) values.push_back(r.values[k].d);
        break;
    }
    return values;
}

} // namespace

TEST(DimConsistency, ACleanDimensionKeepsItsRecordAndReportsNothing)
{
    Check_Model m;
    clean_text(m.d, {'A', 'B'});
    int mods = -1;
    std::string out = m.check(&mods);
    EXPECT_EQ(mods, 0);
    EXPECT_EQ(reports_in(out), 0) << out;
    // The pointers are compared, not the contents: without findings the slot keeps the very record
    // it had, not an equal copy.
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
        // The pointer comparison alone would not reveal a change made in place, so the contents
        // are compared with this copy too. The test owns it and frees it below.
        GCO_Dimension2* before = copy_dimension2(&m.d);
        progress_log.debug_on = debug;
        int mods = -1;
        std::string out = m.check(&mods);
        // The invalidation is not counted as a modification: mods is 0 and the record stays, while
        // the he_id of -1 marks the slot. The ERR-DIM2 line depends on the debug channel; the
        // warning is expected in both rounds.
        EXPECT_EQ(mods, 0);
        EXPECT_EQ(m.model.slot(m.id).he_id, -1);
        EXPECT_EQ(m.record(), m.d);
        EXPECT_TRUE(dimension2_equal(m.d, before));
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
    // The flag is global and outlives a test, so it is cleared here; otherwise an earlier check in
    // the same process could have used up the banner. With the debug channel off the banner is the
    // whole output, which lets the test compare complete strings.
    dim_check_banner_written = false;
    std::string first = m.check();
    std::string second = m.check();
    EXPECT_EQ(first, banner);
    EXPECT_EQ(second, "");
}

TEST(DimConsistency, WithTheDebugChannelOffReportsAreCountedAndRepairsMadeSilently)
{
    Check_Model m;
    clean_text(m.d, {'A'})->nlines = 0;
    progress_log.debug_on = 0;
    int mods = 0;
    // The finding is counted and the record replaced although nothing is printed. The empty output
    // also relies on the banner flag being set by now, since the banner goes to the info channel.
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
    // The corners are the two ends of the base, then the two ends of the opposite side. s is
    // 7.0711, so the base runs from (0, 0) to (7.0711, 7.0711): length 10, at 45 degrees.
    const double e[8] = {0, 0, s, s, -s, s, 0, 2 * s};
    ASSERT_EQ(set_dim_extents_attribute(m.model.slots(), m.id, e), 0);
    int mods = 0;
    std::string out = m.check(&mods);
    EXPECT_EQ(mods, 1);
    EXPECT_EQ(reports_in(out), 0) << out;
    GCO_Dimension2* r = m.record();
    ASSERT_NE(r, m.d);
    EXPECT_DOUBLE_EQ(r->text[0]->params.base_angle, 0.0);
    const Dim2_Line& l = r->graphics[0]->dim_graphics.dim_line;
    // The line from (0, 0) to (10, 10) is sqrt(200) = 14.142 long and lies along the base. Turning
    // it by -45 degrees lays it on the x axis with its length kept.
    EXPECT_NEAR(l.end.x, std::sqrt(200.0), 1e-9);
    EXPECT_NEAR(l.end.y, 0.0, 1e-9);
    std::vector<double> rot = attribute_values(m.model.slot(m.id), DIM_EXTENTS_ROT_CODE);
    ASSERT_EQ(rot.size(), 9u);
    // Eight corner coordinates, then the turn that was applied. Corner 2 goes from (7.0711,
    // 7.0711) to (10, 0) and corner 3 from (-7.0711, 7.0711) to (0, 10). The angle is negative
    // because the box is turned back by the 45 degrees it leaned.
    const double turned[9] = {0, 0, 10, 0, 0, 10, 10, 10, -M_PI / 4};
    for (int k = 0; k < 9; ++k) EXPECT_NEAR(rot[k], turned[k], 1e-9) << k;
    EXPECT_TRUE(has(out, "INFO : base_angle_calc (abs) = 0.785398 (7.071068, 7.071068)\n"));
}

TEST(DimConsistency, NegativeCountsAreSetToZeroWithOneReportEach)
{
    Check_Model m;
    clean_text(m.d, {'A'});
    m.d->ngraphics = -2;
    m.d->nsymbols = -1;
    int mods = 0;
    std::string out = m.check(&mods);
    // One modification for each negative count, whatever its size: -2 and -1 make 2 findings, not
    // 3.
    EXPECT_EQ(mods, 2);
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->ngraphics < 0\n"));
    EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, dim2->nsymbols < 0\n"));
    EXPECT_EQ(m.record()->ngraphics, 0);
    EXPECT_EQ(m.record()->nsymbols, 0);
}

// Text 1 collects the characters of the later texts in text order, and the BEFORE text counts
// among them: A, then B and C, then D. The emptied texts are not removed but keep one blank, so
// the indexes of the texts do not shift.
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
    EXPECT_EQ(chars_of(r->text[2]->stxt[0]), (std::vector<int>{' '}));
    EXPECT_EQ(chars_of(r->text[3]->stxt[0]), (std::vector<int>{' '}));
}

// The mask depends on which kinds occur, not on the number of texts: two texts give 3 as an upper
// and lower pair but 2 as two uppers, and a lone lower gives 2 as well. tol_count is the plain
// number of tolerance texts.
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
        EXPECT_EQ(dim_check_state.tol_mask, c.mask) << c.kinds.size();
        EXPECT_EQ(dim_check_state.tol_count, static_cast<int>(c.kinds.size()));
    }
}

TEST(DimConsistency, ALimitToleranceCountsAsCarriedInTheValue)
{
    Check_Model m(DIM2_LINEAR);
    clean_text(m.d, {'5'}, TEXT_KIND_VALUE);
    m.d->appearance->first_value->tolerance_show = 'y';
    m.d->appearance->first_value->tolerance_type = TOL_TYPE_LIMITS_HIGH_OVER_LOW;
    std::string out = m.check();
    // There is no tolerance text here, which gave mask 0 in the test above. A shown tolerance of a
    // limit type makes it 1, because the limits are taken to stand in the value text.
    EXPECT_EQ(dim_check_state.tol_mask, 1);
    EXPECT_TRUE(has(out, "GCO_ID=0, - tolerance type is LIMIT type - assume in value\n"));
}

// The SIMPLE text is preferred even when it is not the first, so ABOVE, SIMPLE picks index 1;
// without one, index 0 is taken. The chosen text also gets the type VALUE in the record. The
// origin (3, 4) keeps the report on a missing origin, tested next, out of the output.
TEST(DimConsistency, ATrueDimensionWithoutValueTextTakesTheSimpleTextElseTextZero)
{
    struct Case {
        std::vector<int> kinds;
        int value;
    } cases[] = {{{TEXT_KIND_ABOVE, TEXT_KIND_SIMPLE}, 1}, {{TEXT_KIND_ABOVE, TEXT_KIND_BELOW}, 0}};
    for (const Case& c : cases) {
        Check_Model m(DIM2_ANGULAR);
        for (int kind : c.kinds) clean_text(m.d, {'7'}, kind, 3, 4);
        std::string out = m.check();
        EXPECT_TRUE(has(out, "<ERR-DIM2> : GCO_ID=0, - ONE dim2->text[]->text_type should always "
                             "be set to VALUE for a true dim\n"));
        EXPECT_FALSE(has(out, "No origin set"));
        EXPECT_EQ(dim_check_state.value_text, c.value);
        EXPECT_EQ(m.record()->text[c.value]->text_type, TEXT_KIND_VALUE);
    }
}

TEST(DimConsistency, AValueTextAtTheOriginIsReported)
{
    Check_Model m(DIM2_LINEAR);
    // (0, 0) is read as an origin that was not set, so a value text really placed there is
    // reported too. The text starts as SIMPLE and becomes the value text in the way shown above.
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
    // The -1 says that no text was picked as the value. The dimension counts as true, yet its
    // SIMPLE text is not given that role and the lack of a VALUE text is not reported.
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
    // -56 stands for code 200, as -56 + 256 = 200. Code 10 is a line break: it ends the sub-text
    // and is itself dropped, and 'B' starts a new sub-text on the next line.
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

TEST(DimConsistency, AShownToleranceWithoutItsTextGetsOne)
{
    Check_Model m(DIM2_LINEAR);
    Gco_char_block2* value = clean_text(m.d, {'1', '2'}, TEXT_KIND_VALUE, 5, 5);
    value->orientation_relative_to = DIM2_ORIENT_DIM_LINE;
    value->text_to_dim_line_dist = 0.25;
    GCO_Dim2_Value_Format& f = *m.d->appearance->first_value;
    f.tolerance_show = 'y';
    f.tolerance_type = TOL_TYPE_PLUS_MINUS;
    f.toler_precision = 1;
    m.d->nvals = 1;
    m.d->value = pmi_test::one_value(12);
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
    // The new text is modelled on the value text: three quarters of its character height and
    // width, the same orientation and the same distance to the dimension line. The equal
    // tolerances of -0.5 and 0.5 share one text, which gets the kind UPPER_TOL.
    EXPECT_DOUBLE_EQ(tol->stxt[0]->params.height, 0.75 * check_test::HEIGHT);
    EXPECT_DOUBLE_EQ(tol->stxt[0]->params.width, 0.75 * check_test::WIDTH);
    EXPECT_EQ(tol->orientation_relative_to, DIM2_ORIENT_DIM_LINE);
    EXPECT_DOUBLE_EQ(tol->text_to_dim_line_dist, 0.25);
    EXPECT_EQ(tol->frame, nullptr);
    // make_tolerance_text wrote "+-" and the tolerance.
    EXPECT_EQ(subtext_chars(tol->stxt[0]), (std::vector<int>{TOL_CHAR_PLUS_MINUS, '0', '.', '5'}));
}

TEST(DimConsistency, ADamagedRecordIsRefusedUnchanged)
{
    struct Case {
        const char* name;
        std::function<void(Gco_char_block2*)> damage, mend;
    } cases[] = {
        {"empty sub-text entry", [](Gco_char_block2* b) { std::swap(b->stxt[0], b->stxt[1]); },
         [](Gco_char_block2* b) { std::swap(b->stxt[0], b->stxt[1]); }},
        {"negative line", [](Gco_char_block2* b) { b->stxt[0]->nline = -1; }, nullptr},
        {"line past the limit", [](Gco_char_block2* b) { b->nlines = DIM2_LINE_LIMIT + 1; },
         nullptr},
    };
    for (const Case& c : cases) {
        Check_Model m;
        Gco_char_block2* b = clean_text(m.d, {'A'});
        // A second slot of the list, empty, for the first case to swap in.
        b->stxt = static_cast<GCO_Dim2_Subtext**>(std::realloc(b->stxt, 2 * sizeof(void*)));
        // realloc leaves the added entry undefined, hence the explicit null. nstxt stays 1, so
        // after the swap the one counted entry is null and the real sub-text lies beyond the
        // count.
        b->stxt[1] = nullptr;
        c.damage(b);
        int mods = -1;
        std::string out = m.check(&mods);
        EXPECT_EQ(mods, 0) << c.name;
        EXPECT_EQ(m.record(), m.d) << c.name;
        EXPECT_TRUE(has(out, "ERROR: dim2 id 0 has empty entries or lines out of range - not "
                             "checked\n"))
            << c.name;
        // Puts the sub-text back within the count before the model goes out of scope, so that code
        // walking nstxt entries finds it again. The other cases give no mend, and an empty
        // std::function tests false.
        if (c.mend) c.mend(b);
    }
}

TEST(DimConsistency, AbsoluteOriginsOutsideTheBoxMoveToItsCorner)
{
    // Box (10, 10) - (30, 20); text 1's first sub-text lies left of it, text 0's just inside
    // the low side's tolerance.
    Check_Model m;
    Gco_char_block2* inside = clean_text(m.d, {'A'}, TEXT_KIND_SIMPLE, 12, 12);
    inside->stxt[0]->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    inside->stxt[0]->origin = {10 - 0.0005, 15};
    Gco_char_block2* outside = clean_text(m.d, {'B'}, TEXT_KIND_SIMPLE, 12, 16);
    outside->stxt[0]->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    outside->stxt[0]->origin = {5, 15};
    m.extents(10, 10, 30, 20);
    std::string out = m.check();
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->text[1]->stxt[0]->origin.xy outside dim_extents\n"));
    // Text 0's sub-text lies at x = 9.9995, only 0.0005 short of the side at 10, and passes; the 5
    // of text 1 is clearly outside.
    EXPECT_FALSE(has(out, "dim2->text[0]->stxt[0]->origin.xy outside dim_extents"));
    // The text takes the corner (the sub-text is then made relative to it).
    EXPECT_DOUBLE_EQ(m.record()->text[1]->origin.x, 10.0);
    EXPECT_DOUBLE_EQ(m.record()->text[1]->origin.y, 10.0);
}

TEST(DimConsistency, ALoneTextGoesToTheBoxCornerUnlessARoughnessSymbol)
{
    // The note's sub-text becomes absolute at (0, 0), then relative to its text at the corner
    // (reported); the roughness symbol's sub-text only moves to (0, 0), which no report carries,
    // so its record stays as it was.
    for (int kind : {static_cast<int>(DIM2_TEXT), static_cast<int>(DIM2_KIND_ROUGHNESS)}) {
        Check_Model m(kind);
        clean_text(m.d, {'A'}, TEXT_KIND_SIMPLE, 3, 4)->stxt[0]->origin = {1, 1};
        m.extents(10, 10, 30, 20);
        int mods = 0;
        std::string out = m.check(&mods);
        const Gco_char_block2* t = m.record()->text[0];
        if (kind == DIM2_KIND_ROUGHNESS) {
            EXPECT_EQ(mods, 0);
            EXPECT_EQ(m.record(), m.d);
            EXPECT_DOUBLE_EQ(t->stxt[0]->origin.x, 1.0);
            continue;
        }
        // The expected string repeats the output from the text parameters onwards, so what is
        // really pinned is the part before: from the first ERR line up to there stands exactly
        // this one report.
        EXPECT_EQ(out.substr(out.find("<ERR")),
                  "<ERR-DIM2> : GCO_ID=0, dim2->text[0]->stxt[0]->origin_in_use changed to REL\n" +
                      out.substr(out.find("INFO : Text param")));
        EXPECT_DOUBLE_EQ(t->origin.x, 10.0);
        EXPECT_DOUBLE_EQ(t->stxt[0]->origin.x, 0.0);
        EXPECT_EQ(t->stxt[0]->origin_in_use, DIM2_ORIGIN_RELATIVE);
    }
}

TEST(DimConsistency, AnUprightBoxTurnsAQuarter)
{
    Check_Model m(DIM2_KIND_ROUGHNESS);
    clean_text(m.d, {'A'});
    // The sides are parallel to the axes, but the base runs from (0, 0) up to (0, 10), an angle of
    // pi / 2, so the box is still turned. A turn of -pi / 2 brings corner 2 to (10, 0), and rot[2]
    // is its x.
    const double e[8] = {0, 0, 0, 10, -5, 0, -5, 10};
    ASSERT_EQ(set_dim_extents_attribute(m.model.slots(), m.id, e), 0);
    std::string out = m.check();
    EXPECT_TRUE(has(out, "INFO : base_angle_calc = 1.570796\n")) << out;
    std::vector<double> rot = attribute_values(m.model.slot(m.id), DIM_EXTENTS_ROT_CODE);
    ASSERT_EQ(rot.size(), 9u);
    EXPECT_NEAR(rot[8], -M_PI / 2, 1e-12);
    EXPECT_NEAR(rot[2], 10.0, 1e-9); // corner 2 on the x axis
}

TEST(DimConsistency, TerminationSymbolsAreAddedAttachedOrTurnedIn)
{
    struct Case {
        const char* name;
        int dim_type;
        int role;
        int symbols; // with an unset position, in
        const char* report;
        int nsymbols_after;
    } cases[] = {
        {"lines without arrows", DIM2_LINEAR, DIM2_ROLE_DIMENSION, 0,
         "GCO_ID=0, dim2 has leader/dim_lines, but no symbols (arrows)", 2},
        {"arrows no line lists", DIM2_TEXT, DIM2_ROLE_LEADER, 1,
         "GCO_ID=0, dim2->term_symbols[0].origin is not set", 1},
        {"an out arrow of a note", DIM2_TEXT, DIM2_ROLE_EXTENSION, 1,
         "GCO_ID=0, dim2->term_symbols[0].symbol_in for (non-dim) changed to IN", 1},
    };
    for (const Case& c : cases) {
        Check_Model m(c.dim_type);
        clean_text(m.d, {'5'}, TEXT_KIND_VALUE, 3, 3);
        add_graphics(m.d, line_of(0, 0, 10, 0, c.role));
        // The position (0, 0) counts as unset. A symbol_in of 1 is the out state: the check
        // changes it to 0 for a note, which the last loop verifies for DIM2_TEXT alone.
        for (int k = 0; k < c.symbols; ++k)
            add_symbol(m.d, TERM_ARROW, TERM_FILLED, 0, 0)->symbol_in = 1;
        std::string out = m.check();
        EXPECT_TRUE(has(out, c.report)) << c.name << "\n" << out;
        // The linear dimension starts without symbols and ends with two for its one line; the
        // notes keep the one they had.
        EXPECT_EQ(m.record()->nsymbols, c.nsymbols_after) << c.name;
        for (int k = 0; k < m.record()->nsymbols && c.dim_type == DIM2_TEXT; ++k)
            EXPECT_EQ(m.record()->term_symbols[k]->symbol_in, 0) << c.name;
    }
}

TEST(DimConsistency, LineNumbersAgreeWithTheTextsLines)
{
    Check_Model m;
    Gco_char_block2* b = clean_block(m.d, TEXT_KIND_SIMPLE, 2, 2);
    b->nlines = 1;
    clean_subtext(b, {'a'}, 0);
    clean_subtext(b, {'b'}, 2);
    std::string out = m.check();
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->text[0]->stxt[0]->nline = 0, changed to 1\n"));
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->text[0]->stxt[1]->nline (2) inconsistent with nlines "
                         "(1)\n"));
    EXPECT_EQ(lines_of(m.record()->text[0]), (std::vector<int>{1, 2}));
    EXPECT_EQ(m.record()->text[0]->nlines, 2);
}

TEST(DimConsistency, APrefixOfMoreLinesThanTheValueIsReported)
{
    Check_Model m(DIM2_LINEAR);
    clean_text(m.d, {'5'}, TEXT_KIND_VALUE, 3, 3);
    Gco_char_block2* prefix = clean_text(m.d, {'R'}, TEXT_KIND_PREFIX, 1, 3);
    prefix->nlines = 3;
    clean_text(m.d, {'s'}, TEXT_KIND_SUFFIX, 6, 3)->nlines = 2;
    std::string out = m.check();
    EXPECT_TRUE(has(out, "GCO_ID=0, prefix/suffix text has nlines(3 2) > value(1) text - check "
                         "extents\n"));
    // The excess is taken from the longer neighbour: prefix 3 and suffix 2 against value 1 give 3
    // - 1 = 2.
    EXPECT_EQ(dim_check_state.extra_lines, 2);
    EXPECT_TRUE(has(out, "GCO_ID=0, tot_lines mis-match (1 3) - check extents\n"));
}

TEST(DimConsistency, GraphicsTakeTheTextColourReportedOnce)
{
    Check_Model m;
    clean_text(m.d, {'A'}, TEXT_KIND_SIMPLE, 2, 2)->stxt[0]->params.colour = 0xff0000;
    for (int k = 0; k < 3; ++k) add_graphics(m.d, line_of(0, k, 5, k, DIM2_ROLE_EXTENSION));
    m.d->graphics[1]->colour = 0xff0000;
    int mods = 0;
    std::string out = m.check(&mods);
    // Graphics 0 and 2 both differ from the text colour and graphic 1 already has it, yet the
    // finding is reported and counted once. 0xff0000 is the 16711680 of the message.
    EXPECT_EQ(mods, 1);
    EXPECT_TRUE(has(out, "GCO_ID=0, dim2->graphics->colour (0) different from text colour "
                         "(16711680) ??\n"));
    for (int k = 0; k < 3; ++k) EXPECT_EQ(m.record()->graphics[k]->colour, 0xff0000);
}

TEST(DimConsistency, ALeaderIntoAFramedTextEndsAtTheFrame)
{
    // A note framed in the box (0, 0) - (20, 10); its leader carries the arrow at (-10, 5).
    // Drawing the frame and clipping the leader are no reports: the text's missing line count
    // is, so the working copy is kept.
    Check_Model m;
    Gco_char_block2* b = clean_text(m.d, {'A'}, TEXT_KIND_SIMPLE, 2, 2);
    b->nlines = 0;
    b->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    b->frame->type = TEXT_FRAME_RECTANGULAR;
    GCO_Dim2_Graphics* leader = line_of(-10, 5, 5, 5, DIM2_ROLE_LEADER);
    leader->nsymbols = 1;
    // The 0 is an index into the dimension's symbols and means the arrow added below, its first
    // one.
    leader->term_symbols = quillon_test::int_array({0});
    add_graphics(m.d, leader);
    add_symbol(m.d, TERM_ARROW, TERM_FILLED, -10, 5)->location = TERM_AT_START;
    m.extents(0, 0, 20, 10);
    std::string out = m.check();
    GCO_Dimension2* r = m.record();
    // The leader plus the four sides of the drawn frame.
    ASSERT_EQ(r->ngraphics, 5) << out;
    const Dim2_Line& l = r->graphics[0]->dim_graphics.dim_line;
    // The leader ran on to x = 5 inside the box and is cut where it meets the left side, x = 0.
    // Its start, which carries the arrow, stays at x = -10.
    EXPECT_NEAR(l.end.x, 0.0, 1e-9);
    EXPECT_NEAR(l.end.y, 5.0, 1e-9);
    EXPECT_DOUBLE_EQ(l.start.x, -10.0);
}
