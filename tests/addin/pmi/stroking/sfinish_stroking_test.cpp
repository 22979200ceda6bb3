// Surface finish symbols: the symbol form by sub_type, the tolerance texts of material-removal
// symbols, and the symbol drawn as a rendered dimension2.
#include "addin/pmi/stroking/sfinish_stroking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/checks/dim_extents.h"
#include "addin/pmi/stroking/dim_stroking.h"
#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroking/rendered_records.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::Clean_Fonts;
using pmi_test::Install_Dir;
using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::line_of;
using quillon_test::Model;
using quillon_test::Progress_Capture;

namespace {

// Checks how a roughness dimension's sub_type selects a symbol form, how its tolerance values are
// written into text slots, and how the symbol becomes line graphics in a rendered record. Text
// tests build a bare dimension through Roughness and call the tolerance routine on it directly.
// Drawing tests put a dimension into a model through Drawn, stroke it by id and read back the
// record held under that id. Log output is captured alongside, because several outcomes differ
// only in the message. The closing tests run the whole stroking pass, where tolerance texts have
// to be prepared before the symbol and its text are drawn.
std::vector<int32_t> codes(const std::string& s)
{
    return std::vector<int32_t>(s.begin(), s.end());
}

// Swaps the sub-text's code array for one holding c. The array carries one extra zero element as
// terminator, which nchars leaves out, so an empty c still gives a valid one-element array.
GCO_Dim2_Subtext* add_codes(Gco_char_block2* b, const std::vector<int32_t>& c)
{
    GCO_Dim2_Subtext* s = add_subtext(b, {});
    // The array that add_subtext made has to go before the pointer is overwritten, or it would
    // leak.
    std::free(s->string->gco_chars);
    s->string->gco_chars = quillon_test::zeroed_array<int32_t>(c.size() + 1);
    std::copy(c.begin(), c.end(), s->string->gco_chars);
    s->string->nchars = static_cast<int32_t>(c.size());
    return s;
}

// A roughness symbol at (10, 20) whose text has 7 slots (slot 2 "Ra 3.2"), sub-text 0 3 high
// and 2 wide; a closed V showing tolerances of type `type` with p decimals.
struct Roughness {
    // Owned by this struct until a test moves it elsewhere and nulls the pointer, as the stroking
    // pass test does.
    GCO_Dimension2* d = create_dimension2(1);
    Gco_char_block2* text = add_block(d, 10, 20, 0);
    // The defaults describe 3.2 with deviations -0.1 and +0.4, so the limits come out as 3.1 and
    // 3.6. Both deviations are signed offsets added to the value.
    explicit Roughness(int sub_type = 12, int type = 1, int p = 1, double value = 3.2,
                       double lower = -0.1, double upper = 0.4)
    {
        d->dim_type = DIM2_KIND_ROUGHNESS;
        d->sub_type = sub_type;
        GCO_Dim2_Value_Format& f = *d->appearance->first_value;
        f.tolerance_show = 'y';
        f.tolerance_type = type;
        f.toler_precision = p;
        d->nvals = 1;
        d->value = pmi_test::one_value(value);
        d->lower_tol_value = pmi_test::one_value(lower);
        d->upper_tol_value = pmi_test::one_value(upper);
        // Seven slots are the least the tolerance routine works on: with nstxt at 6 it returns 1
        // and leaves the text alone. Slot 2 holds the value text and the other six stay empty.
        for (int k = 0; k < 7; ++k) {
            GCO_Dim2_Subtext* s =
                add_codes(text, k == 2 ? codes("Ra 3.2") : std::vector<int32_t>{});
            s->params.height = 3;
            s->params.width = 2;
        }
    }
    ~Roughness() { free_dimension2(&d); }
    Roughness(const Roughness&) = delete;
    Roughness& operator=(const Roughness&) = delete;
    // Copies nchars codes out, so a result can be compared with codes() without regard to the
    // terminator.
    std::vector<int32_t> slot(int k) const
    {
        const GCO_Char_String* s = text->stxt[k]->string;
        return std::vector<int32_t>(s->gco_chars, s->gco_chars + s->nchars);
    }
};

// A model holding one roughness symbol, the font tables clean.
struct Drawn {
    Install_Dir install;
    Clean_Fonts clean;
    Model model;
    Progress_Capture capture;
    // Good for setting up the record before stroking. A successful stroke can put a new record
    // under id, so results are read through rendered(); after a failure the tests expect this same
    // pointer there.
    GCO_Dimension2* d;
    int id;
    explicit Drawn(int sub_type, double width = 2)
    {
        d = create_dimension2(0);
        d->dim_type = DIM2_KIND_ROUGHNESS;
        d->sub_type = sub_type;
        GCO_Dim2_Subtext* s = add_codes(add_block(d, 10, 20, 0), {});
        s->params.height = 3;
        // Width differs from the height of 3, so a mix-up of the horizontal and vertical scale
        // shows in the expected coordinates.
        s->params.width = width;
        id = model.add(GCO_DIMENSION2, d);
    }
    // Runs the stroke with debug output on, since some tests look for the extents, point and
    // annotation name lines. The return code goes to result and the captured log is returned.
    std::string stroke()
    {
        progress_log.debug_on = 1;
        return capture.written([&] { result = stroke_dim2_sfinish(&model.block, id); });
    }
    const GCO_Dimension2* rendered() { return model.record<GCO_Dimension2>(id); }
    // Returns copies of the symbol's lines in drawing order. The role filter is needed because
    // dimension lines and text strokes share the same graphics array.
    std::vector<Dim2_Line> symbol_lines()
    {
        std::vector<Dim2_Line> lines;
        const GCO_Dimension2* r = rendered();
        for (int k = 0; k < r->ngraphics; ++k)
            if (r->graphics[k]->type == DIM2_ROLE_SYMBOL)
                lines.push_back(r->graphics[k]->dim_graphics.dim_line);
        return lines;
    }
    // Starts at a value that is neither 0 nor -1, so a stroke that did not run cannot pass for a
    // success or a refusal.
    int result = 99;
};

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

// Units 1 to 3 pick the column and tens 1 to 3 the row: variant = (tens - 1) * 3 + units - 1, so
// 23 gives 3 + 2 = 5. A tens digit of 0 forms the last row, so 2 gives 9 + 1 = 10. Other digits,
// and negative values, give -1.
TEST(SfinishSymbolVariant, TheUnitsAndTensDigitsChooseTheForm)
{
    struct Case {
        int sub_type, variant;
    } cases[] = {{11, 0},  {12, 1},   {13, 2},  {21, 3}, {22, 4},  {23, 5},
                 {31, 6},  {32, 7},   {33, 8},  {1, 9},  {2, 10},  {3, 11},
                 {41, -1}, {-11, -1}, {14, -1}, {0, -1}, {10, -1}, {99, -1}};
    for (const Case& c : cases) {
        GCO_Dimension2 d{};
        d.sub_type = c.sub_type;
        EXPECT_EQ(sfinish_symbol_variant(&d), c.variant) << c.sub_type;
    }
}

TEST(MakeSfinishToleranceTexts, EachToleranceTypeFillsItsSlots)
{
    const int32_t PM = ZID_CHAR_PLUS_MINUS;
    auto with = [](std::vector<int32_t> a, const std::vector<int32_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Types 1 and 2 write both limits into slot 2, in opposite orders; 3 and 4 blank slot 2 and
    // stack the limits in slots 7 and 8. Type 5 appends plus-minus and the upper deviation. Types
    // 6 to 8 keep the value text and stack signed deviations, with 7 showing the lower and 8 the
    // upper as a plain 0. Trailing zeros are dropped: 3.2 + 0.4 at two decimals reads "3.6", not
    // "3.60".
    struct Case {
        int type, p;
        double value, lower, upper;
        std::vector<int32_t> slot2, slot7, slot8; // slot 7 empty: no slots added
    } cases[] = {
        {1, 1, 3.2, -0.1, 0.4, codes("3.1 - 3.6"), {}, {}},
        {2, 1, 3.2, -0.1, 0.4, codes("3.6 - 3.1"), {}, {}},
        {3, 2, 3.2, -0.1, 0.4, codes(" "), codes("3.6"), codes("3.1")},
        {4, 2, 3.2, -0.1, 0.4, codes(" "), codes("3.1"), codes("3.6")},
        {5, 2, 3.2, -0.1, 0.4, with(codes("Ra 3.2 "), with({PM}, codes("0.4"))), {}, {}},
        {6, 2, 3.2, -0.1, 0.4, codes("Ra 3.2"), codes("+0.4"), codes("-0.1")},
        {7, 2, 3.2, -0.1, 0.10, codes("Ra 3.2"), codes("+0.1"), codes("0")},
        {8, 2, 3.2, -0.25, 0.1, codes("Ra 3.2"), codes("0"), codes("-0.25")},
        // No decimals: integer digits stay ("10", never "1").
        {1, 0, 10, 0, 10, codes("10 - 20"), {}, {}},
    };
    for (const Case& c : cases) {
        Roughness r(12, c.type, c.p, c.value, c.lower, c.upper);
        EXPECT_EQ(make_sfinish_tolerance_texts(r.d), 1) << c.type;
        EXPECT_EQ(r.slot(2), c.slot2) << c.type;
        if (c.slot7.empty()) {
            EXPECT_EQ(r.text->nstxt, 7) << c.type;
            continue;
        }
        // Has to stop the test on a mismatch, because slots 7 and 8 are indexed right after it.
        ASSERT_EQ(r.text->nstxt, 9) << c.type;
        EXPECT_EQ(r.slot(7), c.slot7) << c.type;
        EXPECT_EQ(r.slot(8), c.slot8) << c.type;
        for (int k : {7, 8}) {
            // The added texts are 0.7 of the slot height: 0.7 * 3 = 2.1. Their width is 2.1 as
            // well, so it follows the height and not the slot width, which would give 1.4.
            EXPECT_NEAR(r.text->stxt[k]->params.height, 2.1, 1e-12) << c.type;
            EXPECT_NEAR(r.text->stxt[k]->params.width, 2.1, 1e-12) << c.type;
        }
    }
}

TEST(MakeSfinishToleranceTexts, AUtf8ValueSlotGetsBytes)
{
    Roughness r(12, 5, 2);
    GCO_Dim2_Subtext* s = r.text->stxt[2];
    s->params.font_id = DIM2_FONT_UTF8;
    std::free(s->string->gco_chars);
    // Two int32 elements are eight bytes: six for the text and two left zero, which end the
    // string. With this font the array is read as bytes, not as one code per element.
    s->string->gco_chars = quillon_test::zeroed_array<int32_t>(2);
    std::memcpy(s->string->gco_chars, "Ra 3.2", 6);
    s->string->nchars = 6;
    EXPECT_EQ(make_sfinish_tolerance_texts(r.d), 1);
    // The plus-minus is expected as the single byte B1. The literal is split after it because a
    // hex escape would otherwise take in the following 0 as another digit.
    EXPECT_STREQ(dim2_string_chars(s->string), "Ra 3.2 \xB1"
                                               "0.4");
    // Counted in bytes: seven for "Ra 3.2 ", one for the plus-minus and three for "0.4".
    EXPECT_EQ(s->string->nchars, 11);
}

// A result of 1 also covers symbols that need no change, while -1 marks a record the routine
// cannot handle. In both cases slot 2 must still read "Ra 3.2". An unknown form fails without a
// message, unlike a bad tolerance type or a wrong dimension kind.
TEST(MakeSfinishToleranceTexts, OnlyMaterialRemovalSymbolsShowingTolerancesChange)
{
    Progress_Capture capture;
    struct Case {
        const char* name;
        int result;
        const char* message;
    } cases[] = {{"open V", 1, ""},
                 {"hidden", 1, ""},
                 {"two values", 1, ""},
                 {"six slots", 1, ""},
                 {"type 9", -1, "INFO : Invalid tolerance type (9) in surface finish MMR\n"},
                 {"not roughness", -1, "INFO : not a dim2 roughness symbol\n"},
                 {"no form", -1, ""}};
    for (const Case& c : cases) {
        Roughness r;
        std::string name = c.name;
        if (name == "open V") r.d->sub_type = 11;
        if (name == "hidden") r.d->appearance->first_value->tolerance_show = 'n';
        if (name == "two values") r.d->nvals = 2;
        if (name == "six slots") r.text->nstxt = 6; // the seventh is still freed with the list
        if (name == "type 9") r.d->appearance->first_value->tolerance_type = 9;
        if (name == "not roughness") r.d->dim_type = DIM2_LINEAR;
        if (name == "no form") r.d->sub_type = 41;
        std::string out = capture.written(
            [&] { EXPECT_EQ(make_sfinish_tolerance_texts(r.d), c.result) << c.name; });
        EXPECT_EQ(out, c.message) << c.name;
        if (name == "six slots") r.text->nstxt = 7;
        EXPECT_EQ(r.slot(2), codes("Ra 3.2")) << c.name;
    }
}

TEST(StrokeDim2Sfinish, TheVariantDrawsItsVCirclesAndBar)
{
    // Line counts add up by part: 2 for an open V or 3 for a closed one, 12 for each circle and 1
    // for the bar. Sub_type 22 is a closed V, one circle and a bar, 16 lines; 3 is an open V with
    // two circles and no bar, 26 lines.
    struct Case {
        int sub_type;
        size_t lines; // symbol lines
        bool closed, bar;
    } cases[] = {{22, 3 + 12 + 1, true, true},
                 {3, 2 + 12 + 12, false, false},
                 {11, 2 + 1, false, true},
                 {13, 2 + 12 + 1, false, true}};
    for (const Case& c : cases) {
        Drawn k(c.sub_type);
        std::string out = k.stroke();
        ASSERT_EQ(k.result, 0) << c.sub_type;
        std::vector<Dim2_Line> lines = k.symbol_lines();
        ASSERT_EQ(lines.size(), c.lines) << c.sub_type;
        // The V: from (-0.7, 1.4) or, closed, from (0.7, 1.4) across, down to the origin and up
        // to (1.4, 2.8), in widths (2) across and heights (3) up from (10, 20).
        const Dim2_Line& first = lines[0];
        // 0.7 widths of 2 are 1.4, so the start lies at 10 + 1.4 for a closed V and 10 - 1.4 for
        // an open one. The y value is 20 + 1.4 * 3 = 24.2 in both cases.
        EXPECT_NEAR(first.start.x, c.closed ? 11.4 : 8.6, 1e-5) << c.sub_type;
        EXPECT_NEAR(first.start.y, 24.2, 1e-5) << c.sub_type;
        EXPECT_EQ(has(out, "INFO : Surface Finish Symbol (Top Bar) Points"), c.bar) << c.sub_type;
        EXPECT_EQ(k.rendered()->sub_type, DIM2_SUB_RENDERED);
        // No tag attribute is set here, so a generated name is logged; the frame box test sets a
        // tag and finds its text instead.
        EXPECT_TRUE(has(out, "    Annotation Name = SFinish0\n"));
    }
}

TEST(StrokeDim2Sfinish, CirclesAndTheBarSitWhereTheirFormFactorsPutThem)
{
    Drawn k(23);
    k.stroke();
    std::vector<Dim2_Line> lines = k.symbol_lines();
    ASSERT_EQ(lines.size(), 2u + 12u + 12u + 1u);
    // Lower circle: centre (0, 0.965), radius 0.44; its first point at t = 0.
    EXPECT_NEAR(lines[2].start.x, 10 + 0.44 * 2, 1e-5);
    EXPECT_NEAR(lines[2].start.y, 20 + 0.965 * 3, 1e-5);
    // Upper circle: centre (1.4, 2.8), radius 0.3; its fourth point at 90 degrees.
    EXPECT_NEAR(lines[14 + 3].start.x, 10 + 1.4 * 2, 1e-5);
    EXPECT_NEAR(lines[14 + 3].start.y, 20 + (2.8 + 0.3) * 3, 1e-5);
    // Without any extents the box is 6 widths wide: the bar ends at 12 / 2.828 past the origin.
    const Dim2_Line& bar = lines.back();
    EXPECT_NEAR(bar.start.x, 10 + 2.8, 1e-5);
    EXPECT_NEAR(bar.end.x, 10 + 12 / 2.828, 1e-5);
    EXPECT_NEAR(bar.end.y, 20 + 8.4, 1e-5);
}

TEST(StrokeDim2Sfinish, AFrameBoxGivesTheBarItsLength)
{
    Drawn k(12);
    const double lower[3] = {0, 0, 0}, upper[3] = {20, 10, 0};
    // The frame is 20 wide, which replaces the default box of 6 widths. The bar then ends at 10 +
    // 20 / 2.828, about 17.07, where the default would give about 14.24.
    add_frame_extents_attribute(k.model.slots(), k.id, lower, upper);
    add_tag_attribute(k.model.slots(), k.id, "Finish A");
    std::string out = k.stroke();
    EXPECT_TRUE(has(out, "INFO : Dim extents calculated from Frame extents :-\n"));
    EXPECT_TRUE(has(out, "    Annotation Name = Finish A\n"));
    EXPECT_NEAR(k.symbol_lines().back().end.x, 10 + 20 / 2.828, 1e-5);
}

TEST(StrokeDim2Sfinish, AnUndrawnFormLeavesTheRecordAsItWas)
{
    // Both values have no variant. The base angle and the extra line are there to expose a turn
    // made before the form is checked: turning by -0.3 would move the line's end to a y of about
    // -2.96.
    for (int sub_type : {41, -11}) {
        Drawn k(sub_type);
        k.d->text[0]->params.base_angle = 0.3;
        add_graphics(k.d, line_of(0, 0, 10, 0));
        k.stroke();
        EXPECT_EQ(k.result, -1);
        ASSERT_EQ(k.rendered(), k.d);
        EXPECT_DOUBLE_EQ(k.d->text[0]->params.base_angle, 0.3); // never turned
        EXPECT_DOUBLE_EQ(k.d->graphics[0]->dim_graphics.dim_line.end.y, 0);
        EXPECT_EQ(k.d->ngraphics, 1);
    }
}

TEST(StrokeDim2Sfinish, ABaseAngleIsTurnedAwayAndBack)
{
    // Turned by -0.3 for the drawing, back by +0.3: the dimension line is where it was, the V's
    // lines turned with the text.
    Drawn turned(22);
    turned.d->text[0]->params.base_angle = 0.3;
    add_graphics(turned.d, line_of(0, 0, 10, 0));
    turned.stroke();
    ASSERT_EQ(turned.result, 0);
    const Dim2_Line& l = turned.rendered()->graphics[0]->dim_graphics.dim_line;
    EXPECT_NEAR(l.end.x, 10, 1e-9);
    EXPECT_NEAR(l.end.y, 0, 1e-9);
    // Taken by value, since symbol_lines() returns a temporary vector and a reference to its
    // element would dangle.
    const Dim2_Line v = turned.symbol_lines()[0]; // (0.7, 1.4) to (-0.7, 1.4): along the text
    double along = std::atan2(v.end.y - v.start.y, v.end.x - v.start.x);
    // The line runs against the text direction, so its angle is 0.3 plus pi. atan2 reports that as
    // 0.3 - pi, and the remainder removes the full turn between the two.
    EXPECT_NEAR(std::remainder(along - (0.3 + std::acos(-1.0)), 2 * std::acos(-1.0)), 0, 1e-6);

    // Rotated extents already there: the error line, and the turn back by their own angle.
    Drawn kept(22);
    kept.d->text[0]->params.base_angle = 0.2;
    add_graphics(kept.d, line_of(0, 0, 10, 0));
    const double extents[8] = {0, 0, 20, 0, 0, 10, 20, 10};
    // The first eight numbers are corner coordinates and the ninth is the angle, whose negative is
    // used for the turn back.
    const double rotated[9] = {0, 0, 20, 0, 0, 10, 20, 10, -0.5};
    set_dim_extents_attribute(kept.model.slots(), kept.id, extents);
    set_rotated_dim_extents_attribute(kept.model.slots(), kept.id, rotated);
    std::string out = kept.stroke();
    EXPECT_TRUE(has(out, "ERROR: non zero dim2 base angle, but rotated dim attrs exist\n"));
    const Dim2_Line& m = kept.rendered()->graphics[0]->dim_graphics.dim_line;
    // The line ends up turned by 0.5 about the origin. Had it first been turned away by the base
    // angle of 0.2, the net turn would be 0.3, so this shows that existing rotated extents
    // suppress the first turn.
    EXPECT_NEAR(m.end.x, 10 * std::cos(0.5), 1e-9);
    EXPECT_NEAR(m.end.y, 10 * std::sin(0.5), 1e-9);
    // The rotated extents' box is 20 wide.
    EXPECT_NEAR(kept.symbol_lines().back().end.x,
                10 * std::cos(0.5) - 20 * std::sin(0.5) + (20 / 2.828) * std::cos(0.5) -
                    8.4 * std::sin(0.5),
                1e-4);
}

TEST(StrokeDim2Sfinish, SlotsThatAreNoRoughnessSymbolWithTextAreRefused)
{
    struct Case {
        const char* name;
        const char* message;
    } cases[] = {{"not a dim2", "INFO : Gco id 1 is not a dim2\n"},
                 {"linear", "INFO : Gco id 0 is not a dim2 roughness symbol\n"},
                 {"no text", "INFO : Gco id 0 (dim2 roughness symbol) has no text\n"},
                 {"no subtext", "INFO : Gco id 0 (dim2 roughness symbol) has no text\n"}};
    for (const Case& c : cases) {
        Drawn k(22);
        std::string name = c.name;
        // The symbol already holds id 0, so the string record gets id 1, the number in the
        // expected message.
        if (name == "not a dim2") k.id = k.model.add(GCO_STRING, create_string(0));
        if (name == "linear") k.d->dim_type = DIM2_LINEAR;
        if (name == "no text") k.d->ntext = 0;
        if (name == "no subtext") k.d->text[0]->nstxt = 0;
        // With debug output off, the refusal messages must still appear.
        progress_log.debug_on = 0;
        std::string out =
            k.capture.written([&] { EXPECT_EQ(stroke_dim2_sfinish(&k.model.block, k.id), -1); });
        EXPECT_EQ(out, c.message) << c.name;
        // The true counts are put back so the record is whole again when the model is torn down.
        if (name == "no text") k.d->ntext = 1;
        if (name == "no subtext") k.d->text[0]->nstxt = 1;
    }
}

TEST(StrokeDim2Sfinish, RunningOutOfMemoryKeepsTheRecord)
{
    // Allows one more allocation on each pass, moving the failure through every allocation point
    // until the stroke succeeds. A fresh symbol is built each time, before the limit is set.
    // Sub_type 23 draws both circles and the bar.
    for (long allowed = 0;; ++allowed) {
        Drawn k(23);
        add_graphics(k.d, line_of(0, 0, 10, 0));
        gco_fail_allocations_after(allowed);
        int result = stroke_dim2_sfinish(&k.model.block, k.id);
        // The limit is lifted before the checks and teardown, so that they can allocate normally.
        gco_fail_allocations_after(-1);
        if (result == 0) break;
        EXPECT_EQ(k.rendered(), k.d) << allowed;
        // Ends the loop if the stroke keeps failing however many allocations it is given.
        ASSERT_LT(allowed, 1000);
    }
}

// The pass returns nothing that is checked here, so the failure is seen through the log line and
// the unchanged record pointer.
TEST(StrokeDim2Sfinish, AnUndrawnFormInTheStrokingPassIsReportedAndKeepsItsPicture)
{
    Drawn k(41);
    k.d->picture_number = 6;
    progress_log.debug_on = 0;
    std::string out =
        k.capture.written([&] { stroke_dim2_entities(&k.model.block, Dim2_Stroke_Options{}); });
    EXPECT_TRUE(has(out, "INFO : Error stroking dim2 id 0\n"));
    EXPECT_EQ(k.rendered(), k.d);
    EXPECT_EQ(k.d->picture_number, 6);
}

TEST(StrokeDim2Sfinish, TheStrokingPassPreparesTolerancesAndKeepsThePicture)
{
    Install_Dir install;
    Clean_Fonts clean;
    Model model;
    // Built on the heap so that the struct can be deleted while its dimension lives on. Nulling d
    // first keeps the destructor from freeing the record that the model is about to hold.
    Roughness* r = new Roughness(12, 1, 1);
    r->d->picture_number = 4;
    GCO_Dimension2* d = r->d;
    r->d = nullptr;
    delete r;
    int id = model.add(GCO_DIMENSION2, d);
    Progress_Capture capture;
    capture.written([&] { stroke_dim2_entities(&model.block, Dim2_Stroke_Options{}); });
    const GCO_Dimension2* done = model.record<GCO_Dimension2>(id);
    // The old pointer is compared but not dereferenced, as a successful pass puts another record
    // under the id.
    ASSERT_NE(done, d);
    EXPECT_EQ(done->picture_number, 4);
    EXPECT_EQ(done->dim_type, DIM2_KIND_ROUGHNESS);
    // Its value slot read "3.1 - 3.6": 7 characters drawn besides the symbol's lines.
    int text_lines = 0;
    // The text has nine codes, two of them spaces, which leaves seven visible characters.
    // Requiring more than seven entries shows that the text was stroked along with the symbol.
    for (int k = 0; k < done->ngraphics; ++k) text_lines += done->graphics[k]->type == 12;
    EXPECT_GT(text_lines, 7);
}
