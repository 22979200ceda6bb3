// Dimension texts laid out, stroked along their lines and framed; the measuring twin; the control
// codes of the text rows and the line origins.
#include "addin/pmi/stroking/text_frames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "addin/pmi/stroke_settings.h"
#include "addin/pmi/stroking/subtext_stroking.h"
#include "addin/pmi/stroking/text_layout.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::add_utf8_subtext;
using pmi_test::Clean_Fonts;
using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::line_of;
using quillon_test::Progress_Capture;

namespace {

// The built-in 'A' of width 1 and height 2 started at x spans x + 0.2909 to x + 1.0182 and hangs
// from 1.3377 below the start to 0.5714 above it.
constexpr double A_RIGHT = 0.2 + 0.8182;
constexpr double A_BELOW = (1 / 1.4 - 0.0455) * 2;
constexpr double TOL = 1e-4;

GCO_Text_Frame* frame_of(int type, int colour = 0x00FF00)
{
    auto* f = quillon_test::zeroed_array<GCO_Text_Frame>();
    f->type = type;
    f->colour = colour;
    return f;
}

// A dimension with one text at (x, y) and a target record for the strokes; sub-texts of 'A', 1
// wide and 2 high, line spacing 1.5 (a line gap of 1).
struct Texts {
    Clean_Fonts clean;
    Progress_Capture capture;
    GCO_Dimension2* d = create_dimension2(0);
    GCO_Dimension2* target = create_dimension2(0);
    Gco_char_block2* text;
    explicit Texts(double x = 10, double y = 20)
    {
        text = add_block(d, x, y, 0.5);
        text->nlines = 1;
        text->params.justification = 'l';
        text->params.vjustification = 'b';
        reset_pmi_stroke_settings();
    }
    ~Texts()
    {
        free_dimension2(&d);
        free_dimension2(&target);
        reset_pmi_stroke_settings();
    }
    Texts(const Texts&) = delete;
    Texts& operator=(const Texts&) = delete;
    GCO_Dim2_Subtext* add(int line, GCO_Text_Frame* frame = nullptr, int32_t code = 'A')
    {
        GCO_Dim2_Subtext* s = add_subtext(text, {code});
        s->nline = line;
        s->params.width = 1;
        s->params.height = 2;
        s->params.line_spacing = 1.5;
        s->params.inter_char_spacing = 1.3;
        s->frame = frame;
        if (line > text->nlines) text->nlines = line;
        return s;
    }
    std::string stroke()
    {
        progress_log.debug_on = 1;
        return capture.written([&] { EXPECT_EQ(stroke_dim2_text(d, target, nullptr, 0), 0); });
    }
    // The frame lines of the target, in order.
    std::vector<Dim2_Line> frame_lines() const
    {
        std::vector<Dim2_Line> lines;
        for (int k = 0; k < target->ngraphics; ++k)
            if (target->graphics[k]->type == DIM2_ROLE_FRAME)
                lines.push_back(target->graphics[k]->dim_graphics.dim_line);
        return lines;
    }
};

void expect_line(const Dim2_Line& l, double x0, double y0, double x1, double y1, const char* what)
{
    EXPECT_NEAR(l.start.x, x0, TOL) << what;
    EXPECT_NEAR(l.start.y, y0, TOL) << what;
    EXPECT_NEAR(l.end.x, x1, TOL) << what;
    EXPECT_NEAR(l.end.y, y1, TOL) << what;
}

bool has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(StrokeDim2Text, AOneLineUnframedTextSitsHalfItsHeightAboveTheBasePoint)
{
    Texts k;
    k.text->params.base_angle = 0.3;
    GCO_Dim2_Subtext* s = k.add(1);
    std::string out = k.stroke();
    // One row of h + g = 3: the line origin lies 1.5 off the base point at the base angle + 90.
    EXPECT_NEAR(s->origin.x, 10 - 1.5 * std::sin(0.3), 1e-12);
    EXPECT_NEAR(s->origin.y, 20 + 1.5 * std::cos(0.3), 1e-12);
    EXPECT_EQ(s->origin_in_use, DIM2_ORIGIN_ABSOLUTE);
    EXPECT_TRUE(k.frame_lines().empty());
    EXPECT_EQ(k.target->ngraphics, 3); // the strokes of the A
    EXPECT_TRUE(has(out, "INFO : Frame fac (set from line_spacing) = 2.000000\n"));
    EXPECT_FALSE(has(out, "INFO : Total_text_height = "));
    EXPECT_TRUE(has(out, "INFO : total_text_heiGHT = 0.000000, after = 3.000000\n"));
}

TEST(StrokeDim2Text, ARectangularTextFrameIsFourThinFrameLines)
{
    Texts k;
    k.text->frame = frame_of(TEXT_FRAME_RECTANGULAR, 0x00FF00);
    GCO_Dim2_Subtext* s = k.add(1);
    std::string out = k.stroke();
    // c = 2 x 1.5 - 1 = 2: the line is 2 x 2 high, T = 4; its origin T / 2 up, then half a width
    // in for the frame's left side.
    EXPECT_NEAR(s->origin.x, 10.5, 1e-12);
    EXPECT_NEAR(s->origin.y, 22, 1e-12);
    std::vector<Dim2_Line> lines = k.frame_lines();
    ASSERT_EQ(lines.size(), 4u);
    double x1 = 10.5 + A_RIGHT + 0.5;
    expect_line(lines[0], 10, 20, 10, 24, "left");
    expect_line(lines[1], x1, 20, x1, 24, "right");
    expect_line(lines[2], 10, 24, x1, 24, "top");
    expect_line(lines[3], 10, 20, x1, 20, "bottom");
    const GCO_Dim2_Graphics& g = *k.target->graphics[k.target->ngraphics - 1];
    EXPECT_EQ(g.type, DIM2_ROLE_FRAME);
    EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
    EXPECT_EQ(g.visible, 'y');
    EXPECT_EQ(g.colour, 0x00FF00);
    EXPECT_EQ(g.line_font, 1);
    EXPECT_EQ(g.line_density, 3);
    EXPECT_DOUBLE_EQ(g.line_width, -1.0);
    EXPECT_EQ(g.nsymbols, 0);
    EXPECT_TRUE(has(out, "<DIM_INFO> - Frame start\n"));
    EXPECT_TRUE(has(out, "ERROR: Relative origin at (text[0]->stxt[0]) - check this\n"));
}

TEST(StrokeDim2Text, ThreeFramedSubtextsGiveTwoDividersAfterTheFirstCompartment)
{
    Texts k(0, 0);
    for (int i = 0; i < 3; ++i) k.add(1, frame_of(TEXT_FRAME_RECTANGULAR));
    k.stroke();
    // The row holds "<&70>": the line origin lies T - (T - g) = 1 up; the sub-texts follow each
    // other one width after the last one's right end.
    double x[3];
    x[0] = 0.5;
    for (int i = 1; i < 3; ++i) x[i] = x[i - 1] + A_RIGHT + 1;
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(k.text->stxt[i]->origin.x, x[i], TOL) << i;
    std::vector<Dim2_Line> lines = k.frame_lines();
    ASSERT_EQ(lines.size(), 6u);
    // The A hangs below the frame's bottom: bottom and divider base move to its lowest point
    // less the gap.
    double y0 = 1 - A_BELOW - 1;
    double x1 = x[1] - 0.5, d1 = x[1] + A_RIGHT + 0.5, d2 = x[2] + A_RIGHT + 0.5;
    expect_line(lines[0], 0, y0, 0, y0 + 4, "left");
    expect_line(lines[1], x1, y0, x1, y0 + 4, "before the tolerance");
    expect_line(lines[2], 0, y0 + 4, d2, y0 + 4, "top");
    expect_line(lines[3], d1, y0, d1, y0 + 4, "after the tolerance");
    expect_line(lines[4], d2, y0, d2, y0 + 4, "right edge");
    expect_line(lines[5], 0, y0, d2, y0, "bottom");
}

TEST(StrokeDim2Text, ACompositeFrameSplitsItsRightPartIntoTwoRows)
{
    Texts k(0, 0);
    k.text->frame = frame_of(TEXT_FRAME_COMPOSITE);
    k.add(1);
    k.add(1);
    GCO_Dim2_Subtext* lower = k.add(2);
    std::string out = k.stroke();
    // Line factor 2c = 4: two rows of 8.
    EXPECT_TRUE(has(out, "<DIM_INFO> - Frame (composite) start\n"));
    std::vector<Dim2_Line> lines = k.frame_lines();
    ASSERT_EQ(lines.size(), 7u); // 5 + one divider on each line
    double x1 = lines[1].start.x, y1 = lines[1].start.y, H = lines[0].end.y - lines[0].start.y;
    EXPECT_NEAR(H, 16, 1e-12);
    // Line 2 starts in the second compartment, under line 1's second sub-text.
    EXPECT_NEAR(lower->origin.x, k.text->stxt[1]->origin.x, 1e-12);
    EXPECT_NEAR(x1, k.text->stxt[1]->origin.x - 0.5, 1e-12);
    double right1 = lines[3].start.x, right2 = lines[4].start.x;
    expect_line(lines[3], right1, y1 + 8, right1, y1 + 16, "line 1 divider: upper half");
    expect_line(lines[4], right2, y1, right2, y1 + 8, "line 2 divider: lower half");
    expect_line(lines[5], x1, y1 + 8, right1, y1 + 8, "middle");
    expect_line(lines[6], 0, lines[0].start.y, right2, lines[0].start.y, "bottom");
}

TEST(StrokeDim2Text, ACompositeLineWithoutDividersEndsAtTheOtherLinesEdge)
{
    Texts k(0, 0);
    k.text->frame = frame_of(TEXT_FRAME_COMPOSITE);
    k.add(1);
    k.add(2); // line 1 has no second sub-text: no divider there, no first divider's base
    k.stroke();
    std::vector<Dim2_Line> lines = k.frame_lines();
    ASSERT_EQ(lines.size(), 6u); // 5 + line 2's divider
    double right = lines[3].start.x, y0 = lines[0].start.y;
    EXPECT_NEAR(lines[1].start.y, y0, 1e-12); // the dividers stand on the bottom
    EXPECT_NEAR(lines[2].end.x, right, 1e-12);
    EXPECT_NEAR(lines[4].end.x, right, 1e-12);
    EXPECT_NEAR(lines[5].end.x, right, 1e-12);
    EXPECT_NEAR(lines[4].start.y, y0 + 8, 1e-12);
}

TEST(StrokeDim2Text, TheFrameHeightFactorFromTheEnvironmentWins)
{
    Texts k;
    setenv("KW_FRAME_HT_FAC", "1.5", 1);
    apply_pmi_stroke_environment();
    unsetenv("KW_FRAME_HT_FAC");
    k.text->frame = frame_of(TEXT_FRAME_SQUARE);
    k.add(1);
    std::string out = k.stroke();
    EXPECT_TRUE(has(out, "INFO : Frame fac (set by env) = 1.500000\n"));
    std::vector<Dim2_Line> lines = k.frame_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[0].end.y - lines[0].start.y, 2 * 1.5, 1e-12);
}

TEST(StrokeDim2Text, ManyDividersOnALineAreAllDrawn)
{
    Texts k(0, 0);
    for (int i = 0; i < 14; ++i) k.add(1, frame_of(TEXT_FRAME_RECTANGULAR));
    k.stroke();
    EXPECT_EQ(k.frame_lines().size(), 4u + 13u);
}

TEST(StrokeDim2Text, AnAbsoluteFramedTextLeavesRoomForTheFramesLeftSide)
{
    Texts k(0, 0);
    k.text->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    for (int i = 0; i < 2; ++i) {
        GCO_Dim2_Subtext* s = k.add(i + 1);
        s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
        s->origin = {0.2, 5.0 - 5 * i};
    }
    std::string out = k.stroke();
    EXPECT_NEAR(k.text->stxt[0]->origin.x, 0.5, 1e-12);
    EXPECT_NEAR(k.text->stxt[1]->origin.x, 0.7, 1e-12);
    EXPECT_FALSE(has(out, "ERROR: Relative origin"));
    // The lower line reaches below the frame: its bottom moves under it by the gap.
    EXPECT_TRUE(has(out, "ERROR: Min frame y coord inconsistency"));
    std::vector<Dim2_Line> lines = k.frame_lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NEAR(lines[3].start.y, 0 - A_BELOW - 1, TOL);
}

TEST(StrokeDim2Text, AFrameThatDisagreesWithItsTextIsReported)
{
    // Centred text starts half a unit left of the frame's left edge; a frame factor of 0.5 makes
    // the frame lower than the A.
    Texts k;
    setenv("KW_FRAME_HT_FAC", "0.5", 1);
    apply_pmi_stroke_environment();
    unsetenv("KW_FRAME_HT_FAC");
    k.text->params.justification = 'c';
    k.text->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    k.add(1);
    std::string out = k.stroke();
    EXPECT_TRUE(has(out, "ERROR: Min frame x coord inconsistency (9.500000, 10.000000)\n"));
    EXPECT_TRUE(has(out, "ERROR: Potential frame/text overlap\n"));
    EXPECT_EQ(k.frame_lines().size(), 4u);
}

TEST(StrokeDim2Text, TheFrameLinesFitTheTargetsLeaders)
{
    Texts k;
    k.text->frame = frame_of(TEXT_FRAME_RECTANGULAR);
    k.add(1);
    // A leader from a symbol-carrying dimension line end into the frame.
    GCO_Dim2_Graphics* dim_line = line_of(30, 22, 40, 22);
    dim_line->term_symbols = quillon_test::int_array({0});
    dim_line->nsymbols = 1;
    add_graphics(k.target, dim_line);
    add_graphics(k.target, line_of(30, 22, 11, 22, DIM2_ROLE_LEADER));
    k.stroke();
    EXPECT_NEAR(k.target->graphics[1]->dim_graphics.dim_line.end.x, 10.5 + A_RIGHT + 0.5, TOL);
}

TEST(StrokeDim2Text, LineCountAndSubtextsAreChecked)
{
    Texts none;
    none.text->nlines = 0;
    std::string out = none.stroke();
    EXPECT_EQ(out, "INFO : No subtext in txt 0\n");

    Texts set;
    setenv("KW_FRAME_HT_FAC", "3", 1);
    apply_pmi_stroke_environment();
    unsetenv("KW_FRAME_HT_FAC");
    out = set.stroke();
    EXPECT_EQ(out, "INFO : Frame fac (set by env) = 3.000000\nINFO : No subtext in txt 0\n");

    Texts zero;
    zero.add(1);
    zero.text->nlines = 0;
    out = zero.stroke();
    EXPECT_TRUE(has(out, "ERROR: text[0]->nlines setting must be > 0\n"));
    EXPECT_EQ(zero.target->ngraphics, 3);
}

TEST(TextLayout, RowsPastTheTableAreRefusedAndHeightsGrow)
{
    Texts k;
    for (int line = 1; line <= 250; ++line) k.add(line);
    Text_Layout L;
    std::string out = k.capture.written([&] { EXPECT_TRUE(lay_out_text(k.d, 0, false, -1, &L)); });
    // Rows 100 to 249 each refuse their character with the warning pair.
    size_t warnings = 0;
    for (size_t at = out.find("Warning : ZID Dimension Text has too many Rows\nText will be "
                              "truncated\n");
         at != std::string::npos; at = out.find("Warning : ZID", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 150u);
    ASSERT_EQ(L.heights.size(), 250u);
    EXPECT_NEAR(L.total, 250 * 3.0, 1e-9);
    // Line 250 lies at the bottom: T less (T - g) above the base point.
    EXPECT_NEAR(k.text->stxt[249]->origin.y, 20 + 1, 1e-9);
}

TEST(TextLayout, ASubtextFrameRunsOnOverLinesOnOneRow)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> subtexts; // line, framed
        double line_spacing;
        std::vector<double> heights;
    } cases[] = {
        // Framed lines 1 and 2 share row 0 (2 x c = 4 high); line 3 closes the frame.
        {"continued", {{1, true}, {2, true}, {3, false}}, 1.5, {4, 3}},
        {"closed on its line", {{1, true}, {1, false}, {2, false}}, 1.5, {4, 3}},
        // Line spacing 1.2 gives c = 1.4; at most 1 the factor is 2 (and no line gap).
        {"spacing 1.2", {{1, true}}, 1.2, {2 * 1.4}},
        {"spacing 1.0", {{1, true}}, 1.0, {2 * 2.0}},
    };
    for (const Case& c : cases) {
        Texts k;
        for (const auto& [line, framed] : c.subtexts)
            k.add(line, framed ? frame_of(TEXT_FRAME_RECTANGULAR) : nullptr)->params.line_spacing =
                c.line_spacing;
        Text_Layout L;
        EXPECT_TRUE(lay_out_text(k.d, 0, false, -1, &L)) << c.name;
        ASSERT_EQ(L.heights.size(), c.heights.size()) << c.name;
        double total = 0;
        for (size_t r = 0; r < c.heights.size(); ++r) {
            EXPECT_NEAR(L.heights[r], c.heights[r], 1e-12) << c.name << " row " << r;
            total += c.heights[r];
        }
        EXPECT_NEAR(L.total, total, 1e-12) << c.name;
    }
}

TEST(TextLayout, ASubtextPastTheLastLineTakesItsOrigin)
{
    Texts k;
    k.add(1);
    k.add(3);
    k.text->nlines = 1;
    Text_Layout L;
    EXPECT_TRUE(lay_out_text(k.d, 0, false, -1, &L));
    EXPECT_DOUBLE_EQ(k.text->stxt[1]->origin.y, k.text->stxt[0]->origin.y);
    EXPECT_DOUBLE_EQ(k.text->stxt[1]->origin.x, k.text->stxt[0]->origin.x);
}

TEST(TextLayout, ASpecialFontPlaceholderHasNoLengthLimit)
{
    Texts k;
    GCO_Dim2_Subtext* s = add_utf8_subtext(k.text, std::string(3000, 'x'));
    s->string->nchars = 3000;
    s->nline = 1;
    s->params.height = 2;
    s->params.line_spacing = 1.5;
    Text_Layout L;
    EXPECT_TRUE(lay_out_text(k.d, 0, true, -1, &L));
    EXPECT_NEAR(L.total, 3, 1e-12);
}

TEST(MeasureDim2Text, TheTotalHeightIsClampedToTheFrameAndExtentsWiden)
{
    Texts k;
    for (int line = 1; line <= 3; ++line) k.add(line);
    const double lower[3] = {10, 20, 0}, upper[3] = {30, 24, 0};
    double min[2] = {1e20, 1e20}, max[2] = {-1e20, -1e20};
    progress_log.debug_on = 1;
    std::string out = k.capture.written(
        [&] { EXPECT_EQ(measure_dim2_text(k.d, nullptr, 0, lower, upper, min, max), 0); });
    EXPECT_TRUE(has(out, " after checking extents height = 4.000000\n"));
    EXPECT_TRUE(has(out, "INFO : stxt origins :-\n"));
    EXPECT_EQ(k.target->ngraphics, 0);
    // Three lines 3 apart below T = 4: line i at the base point's height + 4 - (3 (i + 1) - g).
    EXPECT_NEAR(k.text->stxt[0]->origin.y, 22, 1e-12);
    EXPECT_NEAR(k.text->stxt[2]->origin.y, 16, 1e-12);
    EXPECT_NEAR(min[0], 10, TOL); // the first origin starts the running extents
    EXPECT_NEAR(max[0], 10 + A_RIGHT, TOL);
    EXPECT_NEAR(min[1], 16 - A_BELOW, TOL);
    EXPECT_NEAR(max[1], 22 + (1 - 1 / 1.4) * 2, TOL);
}

TEST(CountControlChars, SequencesAreCountedFromOpenToCloseNestingIsRefused)
{
    struct Case {
        const char* text;
        int count;
        bool warns;
    } cases[] = {{"<&70>", 5, false},    {"AB<&70>CD", 5, false}, {"plain", 0, false},
                 {"<&70><+>", 8, false}, {"<unclosed", 0, false}, {"<a<b>", 0, true},
                 {"a>b", 0, true},       {">", 0, true},          {"", 0, false}};
    Progress_Capture capture;
    progress_log.debug_on = 1;
    for (const Case& c : cases) {
        std::string out =
            capture.written([&] { EXPECT_EQ(count_control_chars(c.text), c.count) << c.text; });
        EXPECT_EQ(out, c.warns ? "<DIM> - Warning - Nested control chars in text string '" +
                                     std::string(c.text) + "'\n"
                               : "")
            << c.text;
    }
}

TEST(ComputeLineOrigins, JustificationFractionsAndRowHeightsPlaceTheLines)
{
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* t = add_block(d, 0, 0, 0);
    GCO_Dim2_Subtext* s = add_subtext(t, {'A'});
    s->params.height = 2;
    s->params.line_spacing = 1.5; // g = 1
    t->params.justification = 'c';
    t->params.vjustification = 't';
    char plain[] = "AB", simple[] = "<&70><+>A", composite[] = "<&60><+>A";
    struct Case {
        const char* name;
        std::vector<char*> rows;
        int nlines;
        std::vector<double> heights;
        double total;
        std::vector<double> y; // x is 100 - 0.5 throughout (base angle 0)
    } cases[] = {
        {"no line: the base point", {}, 0, {}, 0, {49}},
        {"one line", {plain}, 1, {4}, 4, {49 + 2}},
        {"two lines", {plain, plain}, 2, {3, 3}, 6, {49 + 4, 49 + 1}},
        {"simple frame row", {simple, plain}, 2, {4, 3}, 7, {49 + 5, 49 + 1}},
        {"composite frame row", {composite}, 1, {8}, 8, {49 + 4}},
    };
    for (const Case& c : cases) {
        std::vector<Vec3> o =
            compute_line_origins(t, c.rows.data(), static_cast<int>(c.rows.size()), c.nlines, 100,
                                 50, c.heights, c.total);
        ASSERT_EQ(o.size(), c.y.size()) << c.name;
        for (size_t i = 0; i < o.size(); ++i) {
            EXPECT_DOUBLE_EQ(o[i].x, 99.5) << c.name;
            EXPECT_DOUBLE_EQ(o[i].y, c.y[i]) << c.name << " line " << i;
            EXPECT_DOUBLE_EQ(o[i].z, 0) << c.name;
        }
    }
    free_dimension2(&d);
}

TEST(AddFrameLines, RunningOutOfMemoryKeepsTheLinesDrawn)
{
    GCO_Dimension2* target = create_dimension2(0);
    Text_Frame_Outline o;
    o.type = 1;
    o.height = 4;
    o.frame_x[1] = 10;
    Progress_Capture capture;
    gco_fail_allocations_after(4); // two lines, each an entry and a longer list
    std::string out = capture.written([&] { EXPECT_EQ(add_frame_lines(target, o), -1); });
    gco_fail_allocations_after(-1);
    EXPECT_EQ(out, "Error - Frame lines inconsistency (4 - 2)\n");
    EXPECT_EQ(target->ngraphics, 2);
    free_dimension2(&target);
}
