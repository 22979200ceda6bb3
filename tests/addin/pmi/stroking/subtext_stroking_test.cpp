// Stroking a dimension2 sub-text into "render txt" lines, and measuring it.
#include "addin/pmi/stroking/subtext_stroking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/pmi/fonts/stroke_fonts.h"
#include "gco/store/records.h"
#include "tests/addin/pmi/pmi_fixtures.h"

using pmi_test::add_utf8_subtext;
using pmi_test::Clean_Fonts;
using pmi_test::font_text;
using pmi_test::Install_Dir;
using pmi_test::load_font;
using pmi_test::set_font_name;
using quillon_test::add_block;
using quillon_test::add_graphics;
using quillon_test::add_subtext;
using quillon_test::line_of;
using quillon_test::Progress_Capture;

namespace {

constexpr double kStart[3] = {10, 20, 0.5};
// The note of one character is laid out from its top: the glyph starts 0.2 widths in and its
// baseline lies -(a / (1.4 a)) heights below the start point.
constexpr double kLift = -(1 / 1.4);
constexpr double kPi = 3.141592653589793;

// A dimension2 with one text (identity axes) holding one sub-text of the codes, 2 high and
// `width` wide.
struct Dim {
    GCO_Dimension2* d = create_dimension2(0);
    Gco_char_block2* text = add_block(d, 0, 0, 0);
    GCO_Dim2_Subtext* sub = nullptr;
    explicit Dim(std::initializer_list<int32_t> codes, double width = 1)
    {
        sub = add_subtext(text, codes);
        sub->params.height = 2;
        sub->params.width = width;
        sub->params.colour = 0x102030;
        sub->params.text_density = 3;
    }
    ~Dim() { free_dimension2(&d); }
    Dim(const Dim&) = delete;
    Dim& operator=(const Dim&) = delete;
    const GCO_Dim2_Graphics& g(int k) const { return *d->graphics[k]; }
};

Subtext_Extents fresh()
{
    return {-1e20, -1e20, 1e20, 1e20};
}

int stroke(Dim* dim, Subtext_Extents* e = nullptr)
{
    Subtext_Extents local = fresh();
    return stroke_dim2_subtext(dim->d, dim->d, nullptr, kStart, nullptr, 0, 0, e ? e : &local);
}

} // namespace

TEST(SubtextStroking, EachPairOfPointsOfAPolylineIsOneRenderTextLine)
{
    Clean_Fonts clean;
    program_source_system = '5';
    Dim dim({'A'});
    Subtext_Extents e = fresh();
    ASSERT_EQ(stroke(&dim, &e), 0);
    ASSERT_EQ(dim.d->ngraphics, 3);
    const double a[] = {0.4545, 1.0,    0.0909, 0.0455, 0.4545, 1.0,
                        0.8182, 0.0455, 0.2273, 0.3636, 0.6818, 0.3636};
    for (int k = 0; k < 3; ++k) {
        const GCO_Dim2_Graphics& g = dim.g(k);
        EXPECT_EQ(g.type, DIM2_ROLE_RENDER_TEXT);
        EXPECT_EQ(g.sub_type, DIM2_GEOM_LINE);
        EXPECT_EQ(g.nsymbols, 0);
        EXPECT_EQ(g.term_symbols, nullptr);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.x, 10 + 0.2 + a[4 * k], 1e-5);
        EXPECT_NEAR(g.dim_graphics.dim_line.start.y, 20 + (a[4 * k + 1] + kLift) * 2, 1e-5);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.x, 10 + 0.2 + a[4 * k + 2], 1e-5);
        EXPECT_NEAR(g.dim_graphics.dim_line.end.y, 20 + (a[4 * k + 3] + kLift) * 2, 1e-5);
        // Without graphics in the source, the sub-text gives the line style.
        EXPECT_EQ(g.visible, 'y');
        EXPECT_EQ(g.colour, 0x102030);
        EXPECT_EQ(g.line_font, 1);
        EXPECT_EQ(g.line_density, 3);
        EXPECT_EQ(g.line_width, -1.0);
    }
    EXPECT_NEAR(e.min_x, 10 + 0.2 + 0.0909, 1e-5);
    EXPECT_NEAR(e.max_x, 10 + 0.2 + 0.8182, 1e-5);
    EXPECT_NEAR(e.min_y, 20 + (0.0455 + kLift) * 2, 1e-5);
    EXPECT_NEAR(e.max_y, 20 + (1.0 + kLift) * 2, 1e-5);
}

TEST(SubtextStroking, TheFirstGraphicOfTheSourceGivesTheLineStyle)
{
    Clean_Fonts clean;
    Dim dim({'A'});
    GCO_Dim2_Graphics* first = line_of(0, 0, 1, 1);
    first->visible = 'n';
    first->colour = 7;
    first->line_font = 2;
    first->line_density = 5;
    first->line_width = 0.25;
    add_graphics(dim.d, first);
    ASSERT_EQ(stroke(&dim), 0);
    ASSERT_EQ(dim.d->ngraphics, 4);
    const GCO_Dim2_Graphics& g = dim.g(3);
    EXPECT_EQ(g.visible, 'n');
    EXPECT_EQ(g.colour, 7);
    EXPECT_EQ(g.line_font, 2);
    EXPECT_EQ(g.line_density, 5);
    EXPECT_EQ(g.line_width, 0.25);
}

TEST(SubtextStroking, TheGapBetweenCharactersFollowsTheSpacing)
{
    Clean_Fonts clean;
    // Width 2 (w = 2): an A spans 0.7273 w; the next starts one span and one gap further.
    struct Case {
        double spacing;
        double gap; // in widths
    } cases[] = {{1.5, 0.5}, {3, 2}, {0.5, 0.5}, {0.25, 0.3}, {0, 0.3}, {-1, 0.3}};
    for (const Case& c : cases) {
        Dim dim({'A', 'A'}, 2);
        dim.sub->params.inter_char_spacing = c.spacing;
        ASSERT_EQ(stroke(&dim), 0);
        ASSERT_EQ(dim.d->ngraphics, 6);
        double step =
            dim.g(3).dim_graphics.dim_line.start.x - dim.g(0).dim_graphics.dim_line.start.x;
        EXPECT_NEAR(step, (0.7273 + c.gap) * 2, 1e-5) << c.spacing;
    }
}

TEST(SubtextStroking, AZidBlankMovesByTheWidthAndDrawsNothing)
{
    Clean_Fonts clean;
    Dim dim({'A', ' ', 'A'});
    ASSERT_EQ(stroke(&dim), 0);
    ASSERT_EQ(dim.d->ngraphics, 6);
    // A, its span and the gap, then one width.
    EXPECT_NEAR(dim.g(3).dim_graphics.dim_line.start.x, 10 + 0.7273 + 0.3 + 1 + 0.2 + 0.4545, 1e-5);
}

TEST(SubtextStroking, WithoutAMapZidCharactersAreDrawnThroughTheirMarkup)
{
    Clean_Fonts clean;
    struct Case {
        const char* what;
        std::initializer_list<int32_t> codes;
        int lines;
    } cases[] = {
        {"167: a 13-point circle and a font-9 M", {167}, 12 + 4},
        {"187: the three characters ( c )", {187}, 5 + 13 + 5},
        {"a code without markup is skipped", {7, 200, 'A'}, 3},
        {"a code stored from a signed byte", {-89}, 12 + 4},
    };
    for (const Case& c : cases) {
        Dim dim(c.codes);
        EXPECT_EQ(stroke(&dim), 0) << c.what;
        EXPECT_EQ(dim.d->ngraphics, c.lines) << c.what;
    }
    // No code moved the first A (a skipped code is no position that counts).
    Dim skipped({7, 'A'});
    stroke(&skipped);
    EXPECT_NEAR(skipped.g(0).dim_graphics.dim_line.start.x, 10 + 0.2 + 0.4545, 1e-5);
}

TEST(SubtextStroking, ACharacterTooCloseToThePreviousIsMovedOnceButNeverTheFirst)
{
    Clean_Fonts clean;
    // The circle reaches 0.113636 left of its cell: it starts 0.086364 after the start point,
    // closer than half a gap (0.15).
    const double circle_first = 0.2 + 0.568182, circle_left = 0.2 - 0.113636;
    Dim first({167});
    ASSERT_EQ(stroke(&first), 0);
    EXPECT_NEAR(first.g(0).dim_graphics.dim_line.start.x, 10 + circle_first, 1e-5);

    Dim second({' ', 167});
    ASSERT_EQ(stroke(&second), 0);
    EXPECT_EQ(second.d->ngraphics, 16); // the first try's lines are taken back
    double start = 11;                  // after the blank; the previous maximum is the start point
    double moved = start + (start - (start + circle_left) + 2 * 0.3);
    EXPECT_NEAR(second.g(0).dim_graphics.dim_line.start.x, moved + circle_first, 1e-5);
}

TEST(SubtextStroking, WithABaseAngleTheCharactersAdvanceAlongIt)
{
    Clean_Fonts clean;
    Dim dim({'A', 'A'});
    dim.text->params.base_angle = kPi / 2;
    ASSERT_EQ(stroke(&dim), 0);
    ASSERT_EQ(dim.d->ngraphics, 6);
    // Turned a quarter: glyph (x, y) lies at (10 - y, 20 + x) in the text's frame.
    const Dim2_Line& l0 = dim.g(0).dim_graphics.dim_line;
    EXPECT_NEAR(l0.start.x, 10 - (1.0 + kLift) * 2, 1e-5);
    EXPECT_NEAR(l0.start.y, 20 + 0.2 + 0.4545, 1e-5);
    // The too-close test compares x extents, which the characters share: the second A is moved
    // once, by its x span and two gaps, after its advance by the span and one gap.
    double span = ((1.0 + kLift) - (0.0455 + kLift)) * 2;
    const Dim2_Line& l3 = dim.g(3).dim_graphics.dim_line;
    EXPECT_NEAR(l3.start.x, l0.start.x, 1e-5);
    EXPECT_NEAR(l3.start.y, l0.start.y + (span + 0.3) + (span + 0.6), 1e-5);
}

TEST(SubtextStroking, MeasuringGivesTheStrokingsAccumulators)
{
    Clean_Fonts clean;
    Dim stroked({'A', 'B', ' ', 167, 'x', 187, ' ', 'j'});
    Dim measured({'A', 'B', ' ', 167, 'x', 187, ' ', 'j'});
    for (Dim* d : {&stroked, &measured}) {
        d->text->params.base_angle = 0.3;
        d->sub->params.inter_char_spacing = 1.2;
    }
    Subtext_Extents s = fresh(), m = fresh();
    ASSERT_EQ(stroke(&stroked, &s), 0);
    ASSERT_EQ(measure_dim2_subtext(measured.d, nullptr, kStart, nullptr, 0, 0, &m), 0);
    EXPECT_EQ(measured.d->ngraphics, 0);
    EXPECT_GT(stroked.d->ngraphics, 0);
    EXPECT_DOUBLE_EQ(s.max_x, m.max_x);
    EXPECT_DOUBLE_EQ(s.max_y, m.max_y);
    EXPECT_DOUBLE_EQ(s.min_x, m.min_x);
    EXPECT_DOUBLE_EQ(s.min_y, m.min_y);
}

TEST(SubtextStroking, AUtf8SubtextWithoutAStringIsSkipped)
{
    Clean_Fonts clean;
    Dim dim({});
    dim.sub->params.font_id = DIM2_FONT_UTF8;
    set_font_name(dim.sub, "kohg");
    GCO_Char_String* string = dim.sub->string;
    dim.sub->string = nullptr;
    Progress_Capture capture;
    Subtext_Extents e = fresh();
    EXPECT_EQ(capture.written([&] { EXPECT_EQ(stroke(&dim, &e), -1); }), ""); // a trace only
    progress_log.debug_on = 1;
    EXPECT_NE(capture.written([&] { stroke(&dim); })
                  .find("     : - no text in text[0]->stxt[0], skipping\n"),
              std::string::npos);
    progress_log.debug_on = 0;
    EXPECT_EQ(capture.written([&] {
        EXPECT_EQ(measure_dim2_subtext(dim.d, nullptr, kStart, nullptr, 0, 0, &e), -1);
    }),
              "     : - no text in text[0]->stxt[0], skipping\n");
    EXPECT_EQ(dim.d->ngraphics, 0);
    dim.sub->string = string;
}

TEST(SubtextStroking, AUtf8SubtextUsesTheFontItsNameMapsTo)
{
    Clean_Fonts clean;
    Install_Dir inst;
    std::string path = inst.write(
        "f.txt", font_text({{65, {"0 0 1000 0"}}, {233, {"0 0 0 1000", "0 0 500 500"}}}));
    ASSERT_EQ(load_font(FONT_ID_KOREAN, path, {65, 233}), 0);
    GCO_Dimension2* d = create_dimension2(0);
    GCO_Dim2_Subtext* s = add_utf8_subtext(add_block(d, 0, 0, 0), "A \xC3\xA9");
    s->params.height = 2;
    s->params.width = 1;
    set_font_name(s, "kohg");
    Subtext_Extents e = fresh();
    ASSERT_EQ(stroke_dim2_subtext(d, d, nullptr, kStart, nullptr, 0, 0, &e), 0);
    ASSERT_EQ(d->ngraphics, 3);
    // A from 10.2; the blank (no glyph in the font) moves half a width and a gap.
    EXPECT_NEAR(d->graphics[0]->dim_graphics.dim_line.start.x, 10.2, 1e-5);
    EXPECT_NEAR(d->graphics[1]->dim_graphics.dim_line.start.x, 10 + 1.0 + 0.3 + 0.5 + 0.3 + 0.2,
                1e-5);
    EXPECT_NEAR(d->graphics[1]->dim_graphics.dim_line.start.y, 20 + kLift * 2, 1e-5);

    set_font_name(s, "");
    Progress_Capture capture;
    progress_log.debug_on = 1;
    std::string out =
        capture.written([&] { stroke_dim2_subtext(d, d, nullptr, kStart, nullptr, 0, 0, &e); });
    EXPECT_NE(out.find("INFO : text[0]->stxt[0] font changed to -5\n"), std::string::npos);
    free_dimension2(&d);
}

TEST(SubtextStroking, WithAMapTheBarIsLookedUpAsItself)
{
    Clean_Fonts clean;
    Install_Dir inst;
    ASSERT_EQ(read_font_map_file(inst.write("map.txt", "DEFAULT ENGLISH\n").c_str(),
                                 &stroke_fonts.map, &stroke_fonts.default_font_id),
              0);
    std::string path = inst.write(
        "f.txt", font_text({{33, {"0 0 0 1000"}}, {124, {"0 0 0 1000", "500 0 500 1000"}}}));
    ASSERT_EQ(load_font(FONT_ID_ENGLISH, path, {33, 124}), 0);
    Dim dim({124});
    ASSERT_EQ(stroke(&dim), 0);
    EXPECT_EQ(dim.d->ngraphics, 2);
}

TEST(SubtextStroking, BadIndicesAndAMissingTargetAreRefused)
{
    Clean_Fonts clean;
    Dim dim({'A'});
    Progress_Capture capture;
    Subtext_Extents e = fresh();
    EXPECT_EQ(capture.written([&] {
        EXPECT_EQ(stroke_dim2_subtext(dim.d, dim.d, nullptr, kStart, nullptr, 0, 1, &e), -1);
    }),
              "ERROR: No text[0]->stxt[1] to stroke\n");
    EXPECT_EQ(measure_dim2_subtext(dim.d, nullptr, kStart, nullptr, 1, 0, &e), -1);
    EXPECT_EQ(measure_dim2_subtext(dim.d, nullptr, kStart, nullptr, -1, 0, &e), -1);
    EXPECT_EQ(stroke_dim2_subtext(dim.d, nullptr, nullptr, kStart, nullptr, 0, 0, &e), -1);
    EXPECT_EQ(dim.d->ngraphics, 0);
}

// Memory that runs out at any point leaves whole graphics behind (the sanitizers check that
// nothing leaks or is read past).
TEST(SubtextStroking, RunningOutOfMemoryAnywhereLeavesTheDimensionWhole)
{
    Clean_Fonts clean;
    for (long k = 0;; ++k) {
        Dim dim({'A', 'B'});
        gco_fail_allocations_after(k);
        int result = stroke(&dim);
        gco_fail_allocations_after(-1);
        for (int g = 0; g < dim.d->ngraphics; ++g) ASSERT_NE(dim.d->graphics[g], nullptr);
        if (result == 0 && dim.d->ngraphics == 3 + 18) break; // A, and B of 2, 9 and 10 points
        ASSERT_LT(k, 2000);
    }
}
