// Dimension2 annotations replaced by rendered records of line graphics: which slots are stroked,
// the graphics order, the spacing, frames fitted, the turn to horizontal and back, and the parts
// of a rendered record.
#include "addin/pmi/stroking/dim_stroking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroking/rendered_records.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/stroking/subtext_stroking.h"
#include "gco/store/attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"
#include "runtime/settings.h"
#include "tests/addin/options/addin_test_support.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::Clean_Fonts;
using pmi_test::Install_Dir;
using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::add_symbol;
using quillon_test::int_array;
using quillon_test::line_of;
using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

// A linear dimension2 with one text at (x, y) of one sub-text of the codes (2 high, 1 wide).
GCO_Dimension2* linear(std::initializer_list<int32_t> codes = {'A'}, double x = 0, double y = 0)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = DIM2_LINEAR;
    d->sub_type = 0;
    Gco_char_block2* b = add_block(d, x, y, 0);
    // The text's line count has to agree with the sub-text's nline of 1 set below.
    b->nlines = 1;
    GCO_Dim2_Subtext* s = add_subtext(b, codes);
    s->nline = 1;
    s->params.height = 2;
    // With a width of 1, the glyph offsets in the expectations (0.2909, 0.7273, 4.1001) read
    // directly as multiples of the character width.
    s->params.width = 1;
    // Both spacings lie inside the accepted ranges (line spacing above 1, character spacing from
    // 1.2 to 1.7), so the stroking keeps them unless a test changes them.
    s->params.line_spacing = 1.5;
    s->params.inter_char_spacing = 1.3;
    return d;
}

// A linear dimension whose text at (10, 0) is written at 0.5 rad over a dimension line from the
// origin to (10, 0).
GCO_Dimension2* turned_linear()
{
    GCO_Dimension2* d = linear({'A'}, 10, 0);
    d->text[0]->params.base_angle = 0.5;
    // The one line graphic comes out first in the rendered record: graphics[0] is this line and
    // graphics[1] to [3] are the strokes of the A, the indices the rotation tests use.
    add_graphics(d, line_of(0, 0, 10, 0));
    return d;
}

// A model, the font tables and settings clean, the messages captured.
struct Stroke_Run {
    // Declared first so that it is destroyed last: the font tables and the model are gone before
    // the folder and KW_INST are.
    Install_Dir install;
    Clean_Fonts clean;
    Model model;
    Progress_Capture capture;
    Dim2_Stroke_Options options;
    // Wipes the global stroke settings, so a test that takes them from the environment or from
    // option words must do so after building the Stroke_Run, or save what it needs before.
    Stroke_Run() { reset_pmi_stroke_settings(); }
    ~Stroke_Run() { reset_pmi_stroke_settings(); }
    Stroke_Run(const Stroke_Run&) = delete;
    Stroke_Run& operator=(const Stroke_Run&) = delete;
    int add(GCO_Dimension2* d, char realm = GCO_REALM_MODEL)
    {
        return model.add(GCO_DIMENSION2, d, realm);
    }
    GCO_Dimension2* at(int id) { return model.record<GCO_Dimension2>(id); }
    std::string stroke(bool debug = false)
    {
        // Set on each call, so the channel does not depend on what an earlier test left there.
        progress_log.debug_on = debug ? 1 : 0;
        // Success is expected here for the whole block even when one dimension fails: the "folded"
        // case reports an error in its messages and still comes back with 0.
        return capture.written([&] { EXPECT_EQ(stroke_dim2_entities(&model.block, options), 0); });
    }
};

std::vector<int> roles_of(const GCO_Dimension2* d)
{
    std::vector<int> roles;
    for (int k = 0; k < d->ngraphics; ++k) roles.push_back(d->graphics[k]->type);
    return roles;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search resumes one character after the last hit, so overlapping matches would count too.
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The smallest x of the render text lines from index `from` on.
double leftmost_text_x(const GCO_Dimension2* d, int from = 0)
{
    // Starts beyond any real coordinate; a record without render text from that index on gives
    // back 1e20. Both ends of a line are looked at, since a stroke may be drawn in either
    // direction.
    double x = 1e20;
    for (int k = from; k < d->ngraphics; ++k)
        if (d->graphics[k]->type == DIM2_ROLE_RENDER_TEXT)
            x = std::fmin(x, std::fmin(d->graphics[k]->dim_graphics.dim_line.start.x,
                                       d->graphics[k]->dim_graphics.dim_line.end.x));
    return x;
}

double rightmost_text_x(const GCO_Dimension2* d)
{
    // The mirror of leftmost_text_x: -1e20 comes back when there is no render text.
    double x = -1e20;
    for (int k = 0; k < d->ngraphics; ++k)
        if (d->graphics[k]->type == DIM2_ROLE_RENDER_TEXT)
            x = std::fmax(x, std::fmax(d->graphics[k]->dim_graphics.dim_line.start.x,
                                       d->graphics[k]->dim_graphics.dim_line.end.x));
    return x;
}

} // namespace

TEST(StrokeDim2Entities, OnlyUnrenderedModelDimensionsOfStrokedKindsAreReplaced)
{
    // There are three outcomes: replaced, silently passed over, or taken up and failed. stroke_all
    // lifts the filter for rendered records, but a rendered kind then ends as an error, as a
    // folded one does without it. The he_id row uses -1; the PostprocessPmi tests stroke records
    // with -2, so skipping all negative values would break them.
    struct Case {
        const char* name;
        int sub_type, dim_type, he_id;
        char realm;
        bool stroke_all, stroked;
        bool error; // "INFO : Error stroking dim2 id 0\n"
    } cases[] = {
        {"linear", 0, DIM2_LINEAR, 0, 'm', false, true, false},
        {"rendered", 99, DIM2_LINEAR, 0, 'm', false, false, false},
        {"rendered, stroke all", 99, DIM2_LINEAR, 0, 'm', true, true, false},
        {"rendered form", -2, DIM2_GDT, 0, 'm', false, false, false},
        {"rendered text kind", 0, DIM2_KIND_RENDERED_TEXT, 0, 'm', false, false, false},
        {"rendered dim kind", 0, DIM2_KIND_RENDERED_DIM, 0, 'm', false, false, false},
        {"rendered kind, stroke all", 0, DIM2_KIND_RENDERED_DIM, 0, 'm', true, false, true},
        {"negative he_id", 0, DIM2_LINEAR, -1, 'm', false, false, false},
        {"view realm", 0, DIM2_LINEAR, 0, 'v', false, false, false},
        {"folded", 0, DIM2_KIND_FOLDED, 0, 'm', false, false, true},
        {"weld", 0, DIM2_WELD, 0, 'm', false, true, false},
        {"locator", 0, DIM2_KIND_LOCATOR, 0, 'm', false, true, false},
    };
    for (const Case& c : cases) {
        Stroke_Run run;
        run.options.stroke_all = c.stroke_all;
        GCO_Dimension2* d = linear();
        d->sub_type = c.sub_type;
        d->dim_type = c.dim_type;
        int id = run.add(d, c.realm);
        // he_id belongs to the slot and not to the dimension record, so it can be set only once
        // the record is in the model.
        run.model.slot(id).he_id = c.he_id;
        std::string out = run.stroke(true);
        // Stroking puts a new record in the slot, so a changed address is the sign of success and
        // an unchanged one shows that the old record was kept.
        EXPECT_EQ(run.at(id) != d, c.stroked) << c.name;
        if (c.stroked) {
            EXPECT_EQ(run.at(id)->sub_type, DIM2_SUB_RENDERED) << c.name;
        }
        // A slot passed over is passed silently.
        bool taken = c.stroked || c.error;
        EXPECT_EQ(has(out, "INFO : Stroking dim2 id 0, type = "), taken) << c.name;
        EXPECT_EQ(has(out, "INFO : dim2 id 0 stroked\n"), c.stroked) << c.name;
        EXPECT_EQ(has(out, "INFO : Error stroking dim2 id 0\n"), c.error) << c.name;
    }
}

TEST(StrokeDim2Entities, TheOptionWordsReachTheStroking)
{
    // "stroke_all_pmi" sets the add-in's setting the caller hands over; KW_FIT_MAX_TRIES is read
    // by the stroking's own table when an option set is parsed.
    setenv("KW_FIT_MAX_TRIES", "4", 1);
    addin_test::parse(parse_nx_to_gco_options, addin_test::command({"stroke_all_pmi"}));
    unsetenv("KW_FIT_MAX_TRIES");
    EXPECT_EQ(pmi_stroke_settings.fit_max_tries, 4);
    // Copied out before the Stroke_Run below is built, because its constructor resets the settings
    // to their defaults and the parsed word would be lost.
    bool stroke_all = pmi_stroke_settings.stroke_all != 0;
    Stroke_Run run;
    run.options.stroke_all = stroke_all;
    GCO_Dimension2* d = linear();
    d->sub_type = DIM2_SUB_RENDERED;
    int id = run.add(d);
    run.stroke();
    EXPECT_NE(run.at(id), d);
    reset_addin_options();
    reset_pmi_stroke_settings();
}

TEST(StrokeDim2Entities, GraphicsComeLeaderAndDimensionLinesFirstEachWithItsSymbols)
{
    Stroke_Run run;
    GCO_Dimension2* d = linear({'A'}, 50, 50);
    d->picture_number = 7;
    d->dim_type = DIM2_TEXT; // arrows sit on leaders
    // Added first on purpose: the source order is extension, leader, dimension, and the expected
    // order puts the extension line after the other two.
    add_graphics(d, line_of(0, 0, 0, 10, DIM2_ROLE_EXTENSION));
    GCO_Dim2_Graphics* leader = line_of(20, 20, 40, 20, DIM2_ROLE_LEADER);
    // term_symbols holds indices into the dimension's own symbol list; 0 is the arrow added below,
    // which sits at the leader's start (20, 20).
    leader->term_symbols = int_array({0});
    leader->nsymbols = 1;
    add_graphics(d, leader);
    add_graphics(d, line_of(0, 5, 30, 5));
    GCO_Dim2_Term_Symbol* arrow = add_symbol(d, TERM_ARROW, TERM_OPEN, 20, 20);
    arrow->length = arrow->diam = 1;
    arrow->angle = 180;
    GCO_Dim2_Datum* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
    datum->he_id = 3;
    // The array and the datum in it belong to the record, so both come from the C allocator,
    // zeroed.
    d->datum = static_cast<GCO_Dim2_Datum**>(std::calloc(1, sizeof(GCO_Dim2_Datum*)));
    d->datum[0] = datum;
    d->ndatum = 1;
    int id = run.add(d);
    run.stroke();
    const GCO_Dimension2* r = run.at(id);
    std::vector<int> roles = roles_of(r);
    // The leader, its open arrow's three strokes, the dimension line, the extension line, the A.
    std::vector<int> expected = {
        DIM2_ROLE_LEADER,      DIM2_ROLE_SYMBOL,      DIM2_ROLE_SYMBOL,
        DIM2_ROLE_SYMBOL,      DIM2_ROLE_DIMENSION,   DIM2_ROLE_EXTENSION,
        DIM2_ROLE_RENDER_TEXT, DIM2_ROLE_RENDER_TEXT, DIM2_ROLE_RENDER_TEXT};
    // Nine entries: 1 leader + 3 arrow strokes + 1 dimension line + 1 extension line + 3 strokes
    // of the A. The arrow follows the leader that lists it instead of being gathered at the end.
    EXPECT_EQ(roles, expected);
    // The arrow has become plain lines and the new record has no symbol list, so an index kept
    // here would point at nothing.
    EXPECT_EQ(r->graphics[0]->nsymbols, 0); // the copied leader lists no symbols
    EXPECT_EQ(r->nsymbols, 0);
    EXPECT_EQ(r->picture_number, 7);
    EXPECT_EQ(r->dim_type, DIM2_TEXT);
    ASSERT_EQ(r->ndatum, 1);
    EXPECT_EQ(r->datum[0]->he_id, 3);
    // The placeholder text: one blank, every origin at zero, the old first text's parameters.
    ASSERT_EQ(r->ntext, 1);
    const Gco_char_block2* t = r->text[0];
    EXPECT_EQ(t->text_type, DIM2_TEXT_FAKE);
    EXPECT_EQ(t->nstxt, 1);
    EXPECT_DOUBLE_EQ(t->origin.x, 0);
    EXPECT_DOUBLE_EQ(t->origin.y, 0);
    EXPECT_EQ(t->stxt[0]->string->nchars, 1);
    EXPECT_EQ(t->stxt[0]->string->gco_chars[0], ' ');
    EXPECT_DOUBLE_EQ(t->stxt[0]->params.height, 2);
    EXPECT_DOUBLE_EQ(t->stxt[0]->origin.x, 0);
    // The A is drawn where its text was: right of 50.
    EXPECT_GT(leftmost_text_x(r, 6), 50);
}

TEST(StrokeDim2Entities, SpacingOutsideItsBandBecomes13InEverySubtext)
{
    // Text 1 "AA" takes text 0's spacing: the step between its two A's shows the gap.
    struct Case {
        double spacing, used;
    } cases[] = {{1.19, 1.3}, {1.71, 1.3}, {1.2, 1.2}, {1.7, 1.7}};
    // The band includes both its ends: 1.2 and 1.7 stay, while 1.19 and 1.71 just outside become
    // 1.3.
    for (const Case& c : cases) {
        Stroke_Run run;
        GCO_Dimension2* d = linear();
        d->text[0]->stxt[0]->params.inter_char_spacing = c.spacing;
        GCO_Dim2_Subtext* s = add_subtext(add_block(d, 0, 30, 0), {'A', 'A'});
        s->params = d->text[0]->stxt[0]->params;
        // A valid value of its own, so a layout that used it would give a step of 0.7273 + 0.6 =
        // 1.3273, which no row expects.
        s->params.inter_char_spacing = 1.6;
        d->text[1]->nlines = 1;
        int id = run.add(d);
        run.stroke();
        const GCO_Dimension2* r = run.at(id);
        EXPECT_DOUBLE_EQ(r->text[0]->stxt[0]->params.inter_char_spacing, c.used) << c.spacing;
        // Strokes 3 to 5 are text 1's first A, 6 to 8 its second; the gap is at least 0.3 w.
        ASSERT_EQ(r->ngraphics, 9);
        // The same stroke of two neighbouring letters is compared, so the shape of the glyph
        // cancels out and the advance remains.
        double step = r->graphics[6]->dim_graphics.dim_line.start.x -
                      r->graphics[3]->dim_graphics.dim_line.start.x;
        // For 1.7 the step is 0.7273 + 0.7 = 1.4273. For 1.2 the gap of 0.2 is raised to 0.3,
        // giving 1.0273, the same as for 1.3; the check on inter_char_spacing above is what tells
        // those two apart.
        EXPECT_NEAR(step, 0.7273 + std::fmax(c.used - 1, 0.3), 1e-4) << c.spacing;
    }
}

TEST(StrokeDim2Entities, LineSpacingAtMostOneBecomes15)
{
    Stroke_Run run;
    GCO_Dimension2* d = linear();
    // Exactly 1 is the limit itself: it is already replaced, not kept.
    d->text[0]->stxt[0]->params.line_spacing = 1.0;
    int id = run.add(d);
    run.stroke();
    EXPECT_DOUBLE_EQ(run.at(id)->text[0]->stxt[0]->params.line_spacing, 1.5);
}

TEST(StrokeSettings, TheFitTriesComeFromTheEnvironmentThroughTheKeywordTable)
{
    // Whole numbers from 1 to 5 count. 0, 6 and the word "x" are not clamped to the nearest end
    // but leave the default of 2.
    struct Case {
        const char* value;
        int tries;
    } cases[] = {{"0", 2}, {"6", 2}, {"x", 2}, {"5", 5}, {"1", 1}};
    for (const Case& c : cases) {
        setenv("KW_FIT_MAX_TRIES", c.value, 1);
        // Back to the defaults before each value is applied; otherwise the number from an earlier
        // row could pass for the result of a refused one.
        reset_run_settings();
        apply_settings_table_environments();
        EXPECT_EQ(pmi_stroke_settings.fit_max_tries, c.tries) << c.value;
    }
    unsetenv("KW_FIT_MAX_TRIES");
    setenv("KW_FRAME_FIT_FAC", "0.25", 1);
    reset_run_settings();
    apply_settings_table_environments();
    unsetenv("KW_FRAME_FIT_FAC");
    EXPECT_DOUBLE_EQ(pmi_stroke_settings.frame_fit_factor, 0.25);
    // A factor given in the environment must not mark another one as set.
    EXPECT_FALSE(pmi_stroke_settings.frame_height_factor_set);
    // The variables are unset by now, so the reset has to bring back the defaults 2 and 0.5 and
    // not the values read last.
    reset_run_settings();
    EXPECT_EQ(pmi_stroke_settings.fit_max_tries, 2);
    EXPECT_DOUBLE_EQ(pmi_stroke_settings.frame_fit_factor, 0.5);
}

TEST(StrokeDim2, ABaseAngleIsTurnedAwayForTheLayoutAndBackAfterIt)
{
    Stroke_Run run;
    int id = run.add(turned_linear());
    // Four corners as x, y pairs: (0, 0), (20, 0), (0, 10), (20, 10).
    const double extents[8] = {0, 0, 20, 0, 0, 10, 20, 10};
    ASSERT_EQ(set_dim_extents_attribute(run.model.slots(), id, extents), 0);
    std::string out = run.stroke();
    // The rotated extents are stored, turned by -0.5.
    double rotated[9];
    ASSERT_EQ(get_rotated_dim_extents(run.model.slot(id).attributes, rotated), 1);
    EXPECT_DOUBLE_EQ(rotated[8], -0.5);
    // The second corner (20, 0) turned by -0.5 about the origin gives about (17.55, -9.59).
    EXPECT_NEAR(rotated[2], 20 * std::cos(-0.5), 1e-12);
    EXPECT_NEAR(rotated[3], 20 * std::sin(-0.5), 1e-12);
    // The dimension line comes back where it was.
    const Dim2_Line& l = run.at(id)->graphics[0]->dim_graphics.dim_line;
    // The line was turned by -0.5 with the text and then by 0.5 with the strokes, so it ends at
    // (10, 0) again up to rounding. Leaving out one of the two turns would show here.
    EXPECT_NEAR(l.end.x, 10, 1e-12);
    EXPECT_NEAR(l.end.y, 0, 1e-12);
    // The text's strokes run along the base angle: the A's bar is parallel to it.
    const Dim2_Line& bar = run.at(id)->graphics[3]->dim_graphics.dim_line;
    EXPECT_NEAR(std::atan2(bar.end.y - bar.start.y, bar.end.x - bar.start.x), 0.5, 1e-6);
    EXPECT_FALSE(has(out, "ERROR: non zero dim2 base angle"));
}

TEST(StrokeDim2, RotatedExtentsAlreadyThereTurnTheStrokesBackByTheirAngle)
{
    Stroke_Run run;
    int id = run.add(turned_linear());
    const double extents[8] = {0, 0, 20, 0, 0, 10, 20, 10};
    // The stored angle is -0.2 and the text's base angle 0.5, so the result shows which of the two
    // is used to turn back.
    const double rotated[9] = {0, 0, 20, 0, 0, 10, 20, 10, -0.2};
    set_dim_extents_attribute(run.model.slots(), id, extents);
    set_rotated_dim_extents_attribute(run.model.slots(), id, rotated);
    std::string out = run.stroke();
    EXPECT_TRUE(has(out, "ERROR: non zero dim2 base angle, but rotated dim attrs exist\n"));
    const Dim2_Line& l = run.at(id)->graphics[0]->dim_graphics.dim_line;
    // The first turn is left out when rotated extents exist, but the turn back is still made, by
    // the negated stored angle: (10, 0) goes to about (9.80, 1.99).
    EXPECT_NEAR(l.end.x, 10 * std::cos(0.2), 1e-12);
    EXPECT_NEAR(l.end.y, 10 * std::sin(0.2), 1e-12);
}

TEST(StrokeDim2, AFramedTextIsResizedIntoItsFrame)
{
    // "AAAA" of width w placed half a width inside its frame's left edge (at 0) ends at
    // 0.5 + 4.1001 w. The first try lifts the text off the frame's bottom; each later one
    // compares its right end with the frame's.
    struct Case {
        // Narrowing goes by a tenth per try. For the edge at 3.5 the text ends at 4.6001 with
        // width 1, at 4.190 with 0.9 and at 3.821 with 0.81. The last overrun, 0.321, is accepted
        // under fit factor 0.5, whereas 0.690 was not. With 3 tries the walk ends at 0.9.
        const char* name;
        const char *tries, *fit;
        // The frame's right edge and the width expected at the end. For 4.8 the text first falls
        // short, 4.6001 - 4.8 = -0.1999; at width 1.1 it ends at 0.55 + 4.5101 = 5.0601 and
        // overruns by 0.2601, so width 1.0 comes back.
        double right, width;
        std::vector<const char*> lines;
        // Where the text starts. Narrowing leaves it at 0.5, so the rows that narrow omit it;
        // widening moves it to 0.55, and it stays there even when the width is taken back.
        double left = 0.5;
    } cases[] = {
        {"narrowed until it fits",
         "5",
         "0.5",
         3.5,
         0.81,
         {"INFO : original text width = 1.000000\n", "INFO : Adjusted text width = 0.900000\n",
          "INFO : Adjusted text width = 0.810000\n", "INFO : Width within bounds after 4 tries\n"}},
        {"out of tries",
         "3",
         "0.5",
         3.5,
         0.9,
         {"INFO : Stopping fitting iteration after max (3) tries\n"}},
        {"fits at once", "2", "0.5", 4.5, 1.0, {"INFO : Width within bounds after 2 tries\n"}},
        // With fit factor 0 only a sign change or the last try stops it.
        // Widened to 1.1, the text also moves to 0.55 for the frame's left side, and overruns.
        {"overrun after widening: the width before is taken back",
         "4",
         "0",
         4.8,
         1.0,
         {"INFO : Adjusted text width = 1.100000\n",
          "INFO : Stopping fitting iteration after sign change (0.260111 -0.199900)\n",
          "INFO : sign change - accept previous result\n",
          "     : current height = 2.000000, width = 1.100000 (last_width = 1.000000), aspect = "
          "0.550000\n"},
         0.55},
        {"undershoot after narrowing is kept",
         "4",
         "0",
         4.3,
         0.9,
         {"INFO : Stopping fitting iteration after sign change (-0.109910 0.300100)\n"}},
    };
    for (const Case& c : cases) {
        Stroke_Run run;
        // Set after the Stroke_Run is built and applied by hand below, since its constructor has
        // just put the defaults back. The variables are removed as soon as they are read, so they
        // do not reach later tests.
        setenv("KW_FIT_MAX_TRIES", c.tries, 1);
        setenv("KW_FRAME_FIT_FAC", c.fit, 1);
        apply_pmi_stroke_environment();
        unsetenv("KW_FIT_MAX_TRIES");
        unsetenv("KW_FRAME_FIT_FAC");
        // The text starts at (7, 7), outside the frame: the expected positions come from the frame
        // and not from this origin.
        GCO_Dimension2* d = linear({'A', 'A', 'A', 'A'}, 7, 7);
        d->text[0]->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
        int id = run.add(d);
        const double lower[3] = {0, 0, 0}, upper[3] = {c.right, 5, 0};
        add_frame_extents_attribute(run.model.slots(), id, lower, upper);
        std::string out = run.stroke(true);
        EXPECT_TRUE(has(out, "INFO : Processing Frame on text line 0\n")) << c.name;
        // The same shift in all rows, because the frame's height of 5 and the text height of 2 do
        // not change; only the right edge does.
        EXPECT_TRUE(has(out, "     : Text origin y_min adjusted by 1.337572 (tries = 1)\n"))
            << c.name;
        for (const char* line : c.lines) EXPECT_TRUE(has(out, line)) << c.name << ": " << line;
        // The lone framed text of a sub-text frame starts at the frame's lower left.
        EXPECT_NEAR(leftmost_text_x(run.at(id)), c.left + 0.2909 * c.width, 1e-3) << c.name;
        // For the first row this is 0.5 + 4.1001 x 0.81 = 3.821, still past the edge at 3.5:
        // fitting means within tolerance, not fully inside.
        EXPECT_NEAR(rightmost_text_x(run.at(id)), c.left + 4.1001 * c.width, 1e-3) << c.name;
    }
}

TEST(StrokeDim2, TheLeaderAtTheFramesRightEdgeFollowsTheFittedText)
{
    // Out of tries with "AAAA" ending at 4.6001: the leader's end at the frame's right edge (3.5)
    // moves half a width past the text's right end.
    Stroke_Run run;
    GCO_Dimension2* d = linear({'A', 'A', 'A', 'A'}, 7, 7);
    d->dim_type = DIM2_TEXT;
    d->text[0]->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    // The end lies exactly on the frame's right edge, which is what ties it to the text; the start
    // at x 20 is away from the frame and must stay.
    add_graphics(d, line_of(20, 2, 3.5, 2, DIM2_ROLE_LEADER));
    int id = run.add(d);
    const double lower[3] = {0, 0, 0}, upper[3] = {3.5, 5, 0};
    add_frame_extents_attribute(run.model.slots(), id, lower, upper);
    std::string out = run.stroke(true);
    EXPECT_TRUE(has(out, "Leader x coord adjusted from 3.500000 to 5.100100, to fit frame\n"));
    const Dim2_Line& l = run.at(id)->graphics[0]->dim_graphics.dim_line;
    // With the default of 2 tries the width is still 1, so the new end is 4.6001 + 0.5 = 5.1001.
    EXPECT_NEAR(l.end.x, 5.1001, 1e-4);
    EXPECT_DOUBLE_EQ(l.start.x, 20);
}

TEST(StrokeDim2, ATextFarLeftOfItsCompositeFrameIsMovedInNotResized)
{
    // The text's own composite frame: the first sub-text starts half a width right of the text
    // origin (-5); its measured left end is that origin, its right end -3.4818: G = -23.4818,
    // D = -5. It moves right by (|G| - |D|) / 2 and the fitting ends.
    Stroke_Run run;
    GCO_Dimension2* d = linear({'A'}, -5, 2);
    // The frame hangs on the text and not on a sub-text as in the tests above.
    d->text[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    d->text[0]->frame->type = TEXT_FRAME_COMPOSITE;
    int id = run.add(d);
    const double lower[3] = {0, 0, 0}, upper[3] = {20, 10, 0};
    add_frame_extents_attribute(run.model.slots(), id, lower, upper);
    std::string out = run.stroke(true);
    // (23.4818 - 5) / 2 = 9.2409.
    EXPECT_TRUE(has(out, "     : Text[0] origin x_min adjusted by 9.240900 (tries = 1)\n"));
    // The move takes the place of the resizing: neither a new width nor the try limit may be
    // reported.
    EXPECT_FALSE(has(out, "INFO : Adjusted text width"));
    EXPECT_FALSE(has(out, "INFO : Stopping fitting iteration"));
    // -4.5 is the sub-text's start, half a width right of the origin at -5; 0.2909 is the distance
    // from there to the leftmost stroke of an A. The sum is about 5.032, inside the frame from 0
    // to 20.
    EXPECT_NEAR(leftmost_text_x(run.at(id)), -4.5 + 9.2409 + 0.2909, 1e-3);
}

TEST(StrokeDim2, FramedTextsBeyondTheFrameListAreNotFitted)
{
    Stroke_Run run;
    GCO_Dimension2* d = linear({'A'});
    d->text[0]->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    GCO_Dim2_Subtext* second = add_subtext(add_block(d, 0, 20, 0), {'B'});
    // Copied so that the second text has the height and spacings of the first and differs from it
    // in the frame list only.
    second->params = d->text[0]->stxt[0]->params;
    second->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
    d->text[1]->nlines = 1;
    int id = run.add(d);
    const double lower[3] = {0, 0, 0}, upper[3] = {5, 5, 0};
    // One set of extents for two framed texts: the second has no entry to be fitted into.
    add_frame_extents_attribute(run.model.slots(), id, lower, upper);
    std::string out = run.stroke(true);
    EXPECT_EQ(count_of(out, "INFO : Processing Frame on text line"), 1);
    // The text without extents is no error; the dimension as a whole is still stroked.
    EXPECT_TRUE(has(out, "INFO : dim2 id 0 stroked\n"));
}

TEST(StrokeDim2, DimensionExtentsFrameOnlyALoneFramedText)
{
    for (int ntext : {1, 2}) {
        Stroke_Run run;
        GCO_Dimension2* d = linear({'A'}, 3, 3);
        d->text[0]->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
        // The second text has no frame of its own, yet its presence is enough to keep the extents
        // of the whole dimension from serving as the frame of the first.
        if (ntext == 2)
            add_subtext(add_block(d, 0, 20, 0), {'B'})->params = d->text[0]->stxt[0]->params;
        int id = run.add(d);
        const double extents[8] = {0, 0, 20, 0, 0, 10, 20, 10};
        // No frame extents are stored here, so the dimension extents are all the fitting could
        // use.
        set_dim_extents_attribute(run.model.slots(), id, extents);
        std::string out = run.stroke(true);
        EXPECT_EQ(count_of(out, "INFO : Processing Frame on text line 0\n"), ntext == 1 ? 1 : 0);
    }
}

TEST(StrokeDim2, ATextlessDimensionKeepsItsGraphicsAndGetsAnAppearance)
{
    Stroke_Run run;
    // The text and its sub-text exist, but the string is empty, so no strokes come from it.
    GCO_Dimension2* d = linear({});
    add_graphics(d, line_of(0, 0, 1, 1));
    int id = run.add(d);
    run.stroke();
    const GCO_Dimension2* r = run.at(id);
    // The dimension line is the only graphic: no render text is added for an empty string, and the
    // record still counts as rendered.
    EXPECT_EQ(roles_of(r), std::vector<int>{DIM2_ROLE_DIMENSION});
    EXPECT_EQ(r->sub_type, DIM2_SUB_RENDERED);
}

TEST(StrokeDim2, ASlotWithoutADimensionIsRefused)
{
    Stroke_Run run;
    int id = run.model.add(GCO_STRING, create_string(0));
    progress_log.debug_on = 0;
    std::string out =
        run.capture.written([&] { EXPECT_EQ(stroke_dim2(&run.model.block, id), -1); });
    // Written although the debug channel is off; a caller that hands over the wrong slot gets the
    // message together with the -1.
    EXPECT_EQ(out, "INFO : entity id (0) is not a dimension type (type = 3)\n");
}

TEST(StrokeDim2, RunningOutOfMemoryAnywhereKeepsTheOldRecord)
{
    // Every allocation point in turn; the first count that gets through ends the walk.
    for (long allowed = 0;; ++allowed) {
        Stroke_Run run;
        // The record brings together a frame, a leader with an arrow, an extension line and two
        // letters, so the failures reach the copying, the symbols, the fitting and the text
        // strokes.
        GCO_Dimension2* d = linear({'A', 'B'});
        d->dim_type = DIM2_TEXT;
        d->text[0]->stxt[0]->frame = quillon_test::zeroed_array<GCO_Text_Frame>();
        GCO_Dim2_Graphics* leader = line_of(20, 20, 40, 20, DIM2_ROLE_LEADER);
        leader->term_symbols = int_array({0});
        leader->nsymbols = 1;
        add_graphics(d, leader);
        add_graphics(d, line_of(0, 0, 0, 10, DIM2_ROLE_EXTENSION));
        add_symbol(d, TERM_ARROW, TERM_OPEN, 20, 20)->length = 1;
        int id = run.add(d);
        const double lower[3] = {0, 0, 0}, upper[3] = {5, 5, 0};
        add_frame_extents_attribute(run.model.slots(), id, lower, upper);
        // Limited only after the model is complete, so the count covers the stroking and not the
        // set-up; lifted again before the checks and the clean-up.
        gco_fail_allocations_after(allowed);
        int result = stroke_dim2(&run.model.block, id);
        gco_fail_allocations_after(-1);
        if (result == 0) {
            EXPECT_NE(run.at(id), d);
            // Getting through with ten allocations or fewer would mean that the failing paths had
            // hardly been walked.
            EXPECT_GT(allowed, 10);
            break;
        }
        // A failure must leave the old record itself in the slot, so the new one may go in only
        // when nothing can fail any more.
        EXPECT_EQ(run.at(id), d) << allowed;
        // Ends the otherwise open loop if the stroking never succeeds.
        ASSERT_LT(allowed, 5000);
    }
}

TEST(RenderedRecords, PolylinesTakeTheStyleOfTheSourcesFirstGraphicsOrSubtext)
{
    // Three points of x, y, z: (0, 0), (1, 0) and (1, 1), all at z 0.
    const double points[9] = {0, 0, 0, 1, 0, 0, 1, 1, 0};
    // This source has a sub-text as well, so its row shows that the first graphic wins over the
    // text's parameters.
    GCO_Dimension2* with_graphics = linear();
    GCO_Dim2_Graphics* first = line_of(5, 5, 6, 6);
    first->colour = 9;
    first->line_font = 2;
    first->line_density = 3;
    first->line_width = 0.5;
    add_graphics(with_graphics, first);
    GCO_Dimension2* with_text = linear();
    with_text->text[0]->stxt[0]->params.colour = 4;
    with_text->text[0]->stxt[0]->params.text_density = 2;
    GCO_Dimension2* bare = create_dimension2(0);
    struct Case {
        GCO_Dimension2* source;
        int colour, font, density;
        // Without a graphic there is no width or font to take over: the width becomes -1.0 and the
        // font 1, and for a source without any text the colour is 0 and the density 1.
        double width;
    } cases[] = {{with_graphics, 9, 2, 3, 0.5}, {with_text, 4, 1, 2, -1.0}, {bare, 0, 1, 1, -1.0}};
    for (const Case& c : cases) {
        GCO_Dimension2* target = create_dimension2(0);
        // A single point makes no segment; that is not an error, and nothing is added.
        EXPECT_EQ(append_polyline_graphics(target, c.source, points, 1), 0);
        EXPECT_EQ(target->ngraphics, 0);
        EXPECT_EQ(append_polyline_graphics(target, c.source, points, 3), 0);
        ASSERT_EQ(target->ngraphics, 2);
        // n points give n - 1 lines; this is the second, from (1, 0) to (1, 1).
        const GCO_Dim2_Graphics& g = *target->graphics[1];
        EXPECT_EQ(g.type, DIM2_ROLE_SYMBOL);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.nsymbols, 0);
        EXPECT_EQ(g.colour, c.colour);
        EXPECT_EQ(g.line_font, c.font);
        EXPECT_EQ(g.line_density, c.density);
        EXPECT_DOUBLE_EQ(g.line_width, c.width);
        EXPECT_DOUBLE_EQ(g.dim_graphics.dim_line.start.x, 1);
        EXPECT_DOUBLE_EQ(g.dim_graphics.dim_line.end.y, 1);
        // Released on its own while the source lives on and is freed after the loop, so the two
        // must not share memory.
        free_dimension2(&target);
    }
    for (GCO_Dimension2* d : {with_graphics, with_text, bare}) free_dimension2(&d);
}

TEST(RenderedRecords, FrameAndRotatedExtentAttributesAreReadWhole)
{
    Model model;
    int id = model.add(GCO_DIMENSION2, linear());
    int n = -1;
    double* frames = nullptr;
    EXPECT_EQ(get_all_frame_extents(&model.block, id, &n, &frames), 0); // no attributes
    for (int k = 0; k < 2; ++k) {
        // The values differ per frame in the first lower and the last upper number, the two ends
        // of a frame's six values.
        const double lower[3] = {1.0 * k, 2, 3}, upper[3] = {4, 5, 6.0 + k};
        add_frame_extents_attribute(model.slots(), id, lower, upper);
    }
    ASSERT_EQ(get_all_frame_extents(&model.block, id, &n, &frames), 1);
    EXPECT_EQ(n, 2);
    // Frames lie one after another, lower corner before upper: index 6 is the second frame's lower
    // x (1) and index 11 its upper z (6 + 1 = 7).
    EXPECT_DOUBLE_EQ(frames[6], 1);
    EXPECT_DOUBLE_EQ(frames[11], 7);
    // The array is handed to the caller, who frees it.
    std::free(frames);

    double out[9];
    EXPECT_EQ(get_rotated_dim_extents(nullptr, out), 0);
    const double eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Right code and name but eight values instead of nine: without the angle the attribute is not
    // accepted, and the answer is the same 0 as for a missing one.
    add_named_double_array_attribute(model.slots(), id, DIM_EXTENTS_ROT_CODE, DIM_EXTENTS_ROT_NAME,
                                     8, eight);
    EXPECT_EQ(get_rotated_dim_extents(model.slot(id).attributes, out), 0);
}

TEST(RenderedRecords, OriginShiftsTouchOnlyAbsoluteSubtexts)
{
    GCO_Dimension2* d = linear();
    add_subtext(add_block(d, 0, 0, 0), {'B'})->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    d->text[0]->stxt[0]->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    // Sits in text 0, which the first shift does cover, so its y of 0 at the end comes from its
    // origin kind and not from its place.
    GCO_Dim2_Subtext* relative = add_subtext(d->text[0], {'C'});
    shift_text_origins_y(d, 0, 1, 2.0); // ordinal 0: every text
    shift_text_origins_y(d, 1, 1, 1.0); // only text 1
    shift_text_origins_x(d, 1, 3.0);
    // An index past the last text is ignored.
    shift_text_origins_x(d, 5, 3.0); // no such text
    EXPECT_DOUBLE_EQ(d->text[0]->stxt[0]->origin.y, 2);
    // 2 from the shift of every text and 1 from the shift of text 1 alone.
    EXPECT_DOUBLE_EQ(d->text[1]->stxt[0]->origin.y, 3);
    EXPECT_DOUBLE_EQ(d->text[1]->stxt[0]->origin.x, 3);
    EXPECT_DOUBLE_EQ(d->text[0]->stxt[0]->origin.x, 0);
    EXPECT_DOUBLE_EQ(relative->origin.y, 0);
    free_dimension2(&d);
}

TEST(RenderedRecords, DatumsAreCopiedOnlyIntoATargetWithout)
{
    GCO_Dimension2* old = linear();
    GCO_Dimension2* target = create_dimension2(0);
    // A source without datums is a success and leaves the target empty.
    EXPECT_EQ(copy_dim2_datums(old, target), 0);
    EXPECT_EQ(target->ndatum, 0);
    old->datum = static_cast<GCO_Dim2_Datum**>(std::calloc(2, sizeof(GCO_Dim2_Datum*)));
    for (int k = 0; k < 2; ++k) {
        old->datum[k] = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        old->datum[k]->he_id = 10 + k;
        old->datum[k]->dim_point = k;
    }
    // The count is raised after the entries are filled in, so it never covers an empty pointer.
    old->ndatum = 2;
    EXPECT_EQ(copy_dim2_datums(old, target), 0);
    ASSERT_EQ(target->ndatum, 2);
    EXPECT_EQ(target->datum[1]->he_id, 11);
    EXPECT_NE(target->datum[1], old->datum[1]);
    // Changing the source and copying again checks two things at once: the target has its own
    // datum, and a second call neither overwrites nor appends.
    old->datum[0]->he_id = 99;
    EXPECT_EQ(copy_dim2_datums(old, target), 0); // it has its own now
    EXPECT_EQ(target->datum[0]->he_id, 10);
    // Both records free their own datums, so a copy that shared the pointers would be freed twice
    // here.
    free_dimension2(&old);
    free_dimension2(&target);
}
