// Stroking of termination symbols into line and arc graphics of the dimension2.
#include "store_ops/operations/symbol_stroking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "tests/support/store/drafting_fixtures.h"
#include "tests/support/progress_capture.h"

using namespace quillon_test;

namespace {

constexpr double kPi = 3.141592653589793;
// The half angle at the tip is 0.2617995 radians, about 15 degrees, so a head of length 3 is about
// 0.804 high on each side of its axis.
const double kWing = 3 * std::tan(0.2617995); // half the base of a head of length 3

// The expected ends in order: a line running the other way does not match.
struct Segment {
    double x0, y0, x1, y1;
};

// The sub_type is checked before dim_line is read, since a graphic may hold an arc instead. A
// failed assertion leaves only this helper; the calling test goes on.
void expect_line(const GCO_Dim2_Graphics* g, const Segment& s)
{
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->sub_type, DIM2_GEOM_LINE);
    const Dim2_Line& l = g->dim_graphics.dim_line;
    EXPECT_NEAR(l.start.x, s.x0, 1e-9);
    EXPECT_NEAR(l.start.y, s.y0, 1e-9);
    EXPECT_NEAR(l.end.x, s.x1, 1e-9);
    EXPECT_NEAR(l.end.y, s.y1, 1e-9);
}

// A dimension2 of the kind with one line of the role from (x0, y0) to (x1, y1) ending symbol 0.
GCO_Dimension2* with_line(int dim_type, int role, double x0, double y0, double x1, double y1)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->dim_type = dim_type;
    GCO_Dim2_Graphics* g = line_of(x0, y0, x1, y1, role);
    g->nsymbols = 1;
    // The line names its symbol by index, so the first symbol the caller adds afterwards is the
    // one it ends in. The array must come from the C heap: one test replaces it and releases the
    // old one with std::free.
    g->term_symbols = int_array({0});
    add_graphics(d, g);
    return d;
}

// Puts the symbol at the origin, which is why the expected coordinates of the tests are measured
// from there. Colour and line width get values that the open arrow test looks for again on the
// stroked lines.
GCO_Dim2_Term_Symbol* symbol(GCO_Dimension2* d, int kind, int variant, double length, double diam,
                             double angle)
{
    GCO_Dim2_Term_Symbol* s = add_symbol(d, kind, variant, 0, 0);
    s->length = length;
    s->diam = diam;
    s->angle = angle;
    s->colour = 6;
    s->line_width = 0.35;
    return s;
}

// The dimension is both source and target, so the new graphics follow the existing ones. The count
// goes in as the present number and must come out equal to ngraphics. The checks are EXPECT
// because an ASSERT cannot be used in a function that returns a value.
int stroke_all(GCO_Dimension2* d)
{
    int count = d->ngraphics;
    EXPECT_EQ(stroke_dim2_term_symbols(d, &count, d, 0), 0);
    EXPECT_EQ(count, d->ngraphics);
    return count;
}

} // namespace

TEST(SymbolStroking, OpenArrowOnADimensionLine)
{
    GCO_Dimension2* d = with_line(DIM2_LINEAR, DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    symbol(d, TERM_ARROW, TERM_OPEN, 3, 0, 0);
    // The line itself, two wings and a middle stroke from the tip to the base.
    ASSERT_EQ(stroke_all(d), 4);
    expect_line(d->graphics[0], {0, 0, 10, 0}); // the line keeps its length
    expect_line(d->graphics[1], {0, 0, 3, kWing});
    expect_line(d->graphics[2], {0, 0, 3, -kWing});
    expect_line(d->graphics[3], {0, 0, 3, 0});
    const GCO_Dim2_Graphics* g = d->graphics[1];
    EXPECT_EQ(g->type, DIM2_ROLE_SYMBOL);
    EXPECT_EQ(g->visible, 'y');
    EXPECT_EQ(g->colour, 6);
    EXPECT_EQ(g->line_width, 0.35);
    EXPECT_EQ(g->nsymbols, 0);
    free_dimension2(&d);
}

TEST(SymbolStroking, ArrowTurnsToPointAlongItsLine)
{
    GCO_Dimension2* d = with_line(DIM2_LINEAR, DIM2_ROLE_DIMENSION, 0, 0, -10, 0);
    // The symbol's own angle stays 0; the turn comes from the line, which leaves the tip towards
    // -x. Half a turn takes the first wing's end from (3, kWing) to (-3, -kWing).
    symbol(d, TERM_ARROW, TERM_OPEN, 3, 0, 0);
    ASSERT_EQ(stroke_all(d), 4);
    expect_line(d->graphics[1], {0, 0, -3, -kWing});
    expect_line(d->graphics[2], {0, 0, -3, kWing});
    expect_line(d->graphics[3], {0, 0, -3, 0});
    free_dimension2(&d);
}

TEST(SymbolStroking, ArrowVariantsAndDoubleArrows)
{
    // The number added is without the dimension line. A filled head has 12 lines: two wings, the
    // closing line and nine hatch lines. A double arrow draws everything twice, so clipped goes
    // from 3 to 6 and filled from 12 to 24.
    struct Case {
        int kind, variant;
        int added;
    } cases[] = {{TERM_ARROW, TERM_OPEN, 3},          {TERM_ARROW, TERM_CLOSED, 4},
                 {TERM_ARROW, TERM_FILLED, 12},       {TERM_ARROW, TERM_CLIPPED, 3},
                 {TERM_ARROW, TERM_VARIANT_NONE, 2},  {TERM_DOUBLE_ARROW, TERM_CLIPPED, 6},
                 {TERM_DOUBLE_ARROW, TERM_FILLED, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.variant));
        GCO_Dimension2* d = with_line(DIM2_LINEAR, DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
        symbol(d, c.kind, c.variant, 3, 0, 0);
        EXPECT_EQ(stroke_all(d), 1 + c.added);
        if (c.variant == TERM_FILLED) {
            // The hatch lines run parallel to the closing line, from 0.1 to 0.9 of the way to
            // the tip.
            expect_line(d->graphics[3], {3, kWing, 3, -kWing});
            // The hatch starts next to the base: one tenth of the way to the tip x is 3 - 0.3 =
            // 2.7 and the half width 0.9 * kWing. Nine steps of a tenth end at x = 0.3 in graphic
            // 12.
            expect_line(d->graphics[4], {2.7, 0.9 * kWing, 2.7, -0.9 * kWing});
            expect_line(d->graphics[12], {0.3, 0.1 * kWing, 0.3, -0.1 * kWing});
        }
        if (c.kind == TERM_DOUBLE_ARROW && c.variant == TERM_CLIPPED) {
            // A clipped head is two wings and a closing line, so the first one fills graphics 1 to
            // 3 and the second begins at 4, with its tip on the base of the first.
            expect_line(d->graphics[4], {3, 0, 6, kWing}); // the second head, h further on
            expect_line(d->graphics[6], {6, kWing, 6, -kWing});
        }
        free_dimension2(&d);
    }
}

TEST(SymbolStroking, LeaderArrowsMoveTheLeaderToTheirBase)
{
    // No leader on the position: the tip is h along the arrow's direction.
    GCO_Dimension2* d = with_line(DIM2_TEXT, DIM2_ROLE_LEADER, 5, 5, 9, 9);
    // At 90 degrees the arrow points along +y. The tip lies at (0, 2) and the base another 2
    // further on, so the first wing ends at (-w, 4).
    symbol(d, TERM_ARROW, TERM_VARIANT_NONE, 2, 0, 90);
    ASSERT_EQ(stroke_all(d), 3);
    double w = 2 * std::tan(0.2617995);
    expect_line(d->graphics[1], {0, 2, -w, 4});
    expect_line(d->graphics[0], {5, 5, 9, 9}); // not moved
    free_dimension2(&d);

    // A leader ending on the position: the tip stays there, the leader's end moves to the base.
    d = with_line(DIM2_TEXT, DIM2_ROLE_LEADER, 10, 0, 0, 0);
    symbol(d, TERM_ARROW, TERM_VARIANT_NONE, 2, 0, 0);
    ASSERT_EQ(stroke_all(d), 3);
    // The end that was on the symbol is drawn back by the arrow's length, from x = 0 to x = 2, so
    // the leader stops at the base and does not run through the head.
    expect_line(d->graphics[0], {10, 0, 2, 0});
    expect_line(d->graphics[1], {0, 0, 2, w});
    free_dimension2(&d);
}

TEST(SymbolStroking, TriangleOnALeader)
{
    GCO_Dimension2* d = with_line(DIM2_DATUM_FEATURE, DIM2_ROLE_LEADER, 0, 0, 10, 0);
    symbol(d, TERM_TRIANGLE, TERM_FILLED, 2, 0, 0);
    // The leader, three sides and nine hatch lines.
    ASSERT_EQ(stroke_all(d), 13);
    // The length is the height of an equilateral triangle: height 2 gives a side of about 2.309
    // and half a side of about 1.155. The base lies on the symbol's position and the apex points
    // along the leader.
    double side = 2 / std::cos(kPi / 6);
    double w = side * std::sin(kPi / 6);
    expect_line(d->graphics[0], {2, 0, 10, 0}); // the leader starts at the apex now
    expect_line(d->graphics[1], {2, 0, 0, -w});
    expect_line(d->graphics[2], {2, 0, 0, w});
    expect_line(d->graphics[3], {0, -w, 0, w});
    free_dimension2(&d);
}

TEST(SymbolStroking, CirclesCrossesPlusesAndSquares)
{
    struct Case {
        const char* what;
        int kind, variant;
        double length, diam;
        int added;
        // Looks into fixed places of the graphics array, up to number 40. It may run only after
        // the number of graphics was asserted, or it would read past the end.
        std::function<void(GCO_Dimension2*)> check;
    } cases[] = {
        {"filled dot", TERM_DOT, TERM_FILLED, 0, 4, 10,
         [](GCO_Dimension2* d) {
             // Diameter 4 gives radius 2. The fill is nine more circles at 0.1 to 0.9 of that
             // radius, from the smallest outwards: 0.2 first and 1.8 last.
             EXPECT_EQ(d->graphics[1]->dim_graphics.dim_arc.radius, 2.0);
             EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_arc.radius, 0.2, 1e-12);
             EXPECT_NEAR(d->graphics[10]->dim_graphics.dim_arc.radius, 1.8, 1e-12);
             // The full circle ends at the rounded 6.283 and not at 2 * pi, so the comparison is
             // exact.
             EXPECT_EQ(d->graphics[10]->dim_graphics.dim_arc.end_angle, 6.283);
         }},
        {"cross in circle", TERM_CIRCLE, TERM_CROSS_IN_CIRCLE, 0, 2, 3,
         [](GCO_Dimension2* d) {
             // Diameter 2 gives radius 1, and the strokes lie at 45 degrees, so their ends are
             // sqrt(0.5), about 0.7071, from the centre along each axis.
             double h = std::sqrt(0.5);
             EXPECT_EQ(d->graphics[2]->sub_type, DIM2_GEOM_LINE);
             EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_line.start.x, h, 1e-4);
             EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_line.end.y, -h, 1e-4);
         }},
        {"circle in circle", TERM_CIRCLE, TERM_INNER_CIRCLE, 0, 2, 2,
         [](GCO_Dimension2* d) { EXPECT_EQ(d->graphics[2]->dim_graphics.dim_arc.radius, 0.5); }},
        {"plain circle", TERM_CIRCLE, TERM_OPEN, 0, 2, 1, [](GCO_Dimension2*) {}},
        {"plus", TERM_PLUS, 0, 1, 0, 2,
         [](GCO_Dimension2* d) {
             // The length is the reach from the centre to one end, so length 1 gives a stroke from
             // x = 1 to x = -1.
             const Dim2_Line& l = d->graphics[1]->dim_graphics.dim_line;
             EXPECT_NEAR(l.start.x, 1, 1e-9);
             EXPECT_NEAR(l.end.x, -1, 1e-4);
         }},
        {"cross", TERM_CROSS, 0, 1, 0, 2,
         [](GCO_Dimension2* d) {
             EXPECT_NEAR(d->graphics[2]->dim_graphics.dim_line.start.x, -std::sqrt(0.5), 1e-4);
         }},
        {"filled square", TERM_SQUARE, TERM_FILLED, 0, 2, 40,
         [](GCO_Dimension2* d) {
             expect_line(d->graphics[1], {-1, 1, 1, 1});
             expect_line(d->graphics[4], {-1, -1, -1, 1});
             // Ten squares of four lines make 40. The outline comes first and the last square is a
             // tenth of its size, so graphic 40 is graphic 4 scaled by 0.1.
             expect_line(d->graphics[40], {-0.1, -0.1, -0.1, 0.1});
         }},
        {"square", TERM_SQUARE, TERM_OPEN, 0, 2, 4, [](GCO_Dimension2*) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The line is kept away from the origin, so neither of its ends touches the symbol.
        GCO_Dimension2* d = with_line(DIM2_LINEAR, DIM2_ROLE_DIMENSION, 5, 5, 6, 6);
        symbol(d, c.kind, c.variant, c.length, c.diam, 0);
        ASSERT_EQ(stroke_all(d), 1 + c.added);
        c.check(d);
        free_dimension2(&d);
    }
}

TEST(SymbolStroking, SymbolsNotStroked)
{
    Progress_Capture log;
    GCO_Dimension2* d = with_line(DIM2_LINEAR, DIM2_ROLE_DIMENSION, 0, 0, 10, 0);
    d->graphics[0]->nsymbols = 3;
    std::free(d->graphics[0]->term_symbols);
    // Index 0 is a kind that cannot be stroked and index 1 a symbol that already has graphics;
    // both are reported and skipped. Index 7 has no symbol behind it and is passed over without a
    // message. The array length must agree with nsymbols.
    d->graphics[0]->term_symbols = int_array({0, 1, 7});
    symbol(d, TERM_X, 0, 1, 1, 0);
    symbol(d, TERM_DOT, 0, 1, 1, 0)->ngraphics = 2;
    EXPECT_EQ(log.written([&] { stroke_all(d); }),
              "INFO : Unsupported termination symbol 0 type 6 for stroking\n"
              "INFO : Symbol 1 is already graphics (ngra = 2)\n");
    EXPECT_EQ(d->ngraphics, 1);
    int count = 1;
    // Called directly, a stroker refuses a symbol of another kind with -1 and leaves the count
    // alone, whereas the general call skips such symbols and still returns 0.
    EXPECT_EQ(log.written([&] { EXPECT_EQ(stroke_square_symbol(d, &count, d, 0), -1); }),
              "INFO : Symbol type (6) is not SQUARE symbol\n");
    EXPECT_EQ(log.written([&] { EXPECT_EQ(stroke_arrow_symbol(d, &count, d, 1), -1); }),
              "INFO : Symbol type (3) is not ARROW/DOUBLE_ARROW\n");
    EXPECT_EQ(count, 1);
    // Memory running out: nothing added, the line as it was.
    symbol(d, TERM_ARROW, TERM_FILLED, 3, 0, 0);
    // Each budget makes a different allocation the first to fail, from the very first one to the
    // thirteenth. All of them must undo what was already made. The failing is switched off within
    // the loop, so the checks and the release afterwards work normally.
    for (long budget = 0; budget < 13; ++budget) {
        gco_fail_allocations_after(budget);
        EXPECT_EQ(stroke_arrow_symbol(d, &count, d, 2), -1);
        gco_fail_allocations_after(-1);
    }
    EXPECT_EQ(d->ngraphics, 1);
    expect_line(d->graphics[0], {0, 0, 10, 0});
    free_dimension2(&d);
}

TEST(SymbolStroking, HatchOfATriangleIntoPlace)
{
    GCO_Dimension2* d = create_dimension2(0);
    // The hatch is written into graphics that exist already, so ten empty lines are laid out
    // first. Number 0 lies before the start index and must stay as it is.
    for (int k = 0; k < 10; ++k) add_graphics(d, line_of(0, 0, 0, 0));
    symbol(d, TERM_TRIANGLE, TERM_FILLED, 1, 0, 0);
    const Vec2 triangle[3] = {{0, 10}, {-10, 0}, {10, 0}};
    int next = 1;
    hatch_triangle(&next, triangle, d, 0);
    EXPECT_EQ(next, 10);
    // The first point is the apex. A tenth of the way from the base to it, y is 1 and x has shrunk
    // from 10 to 9 on either side; the ninth line is at y = 9 and x = 1.
    expect_line(d->graphics[1], {-9, 1, 9, 1});
    expect_line(d->graphics[9], {-1, 9, 1, 9});
    expect_line(d->graphics[0], {0, 0, 0, 0});
    EXPECT_EQ(d->graphics[5]->type, DIM2_ROLE_SYMBOL);
    free_dimension2(&d);
    // The second parameter lies beyond the end point on purpose: the result is extended and not
    // clamped, -8 * 1.5 = -12. The first gives 4 * 0.25 = 1.
    const double t[2] = {0.25, 1.5};
    Vec2 out[2];
    interpolate_points_2d(Vec2{0, 0}, Vec2{4, -8}, 2, t, out);
    EXPECT_EQ(out[0].x, 1.0);
    EXPECT_EQ(out[1].y, -12.0);
}

TEST(SymbolStroking, SymbolsPointingAwayFromTheirLeaderAreTurnedBack)
{
    Progress_Capture log;
    // An arrow at 180 degrees on a leader coming from +x: turned to 0, its base on the other
    // side, where the leader now ends.
    GCO_Dimension2* d = with_line(DIM2_TEXT, DIM2_ROLE_LEADER, 10, 0, 0, 0);
    symbol(d, TERM_ARROW, TERM_VARIANT_NONE, 2, 0, 180);
    ASSERT_EQ(stroke_all(d), 3);
    double w = 2 * std::tan(0.2617995);
    // The same result as for an arrow given at 0 degrees on this leader: the leader decides the
    // direction, not the symbol's angle.
    expect_line(d->graphics[0], {10, 0, 2, 0});
    expect_line(d->graphics[1], {0, 0, 2, w});
    free_dimension2(&d);

    // The same for a triangle, which says so.
    d = with_line(DIM2_DATUM_FEATURE, DIM2_ROLE_LEADER, 0, 0, 10, 0);
    symbol(d, TERM_TRIANGLE, TERM_OPEN, 2, 0, 180);
    std::string said = log.written([&] { EXPECT_EQ(stroke_all(d), 4); });
    // Both angles are printed in radians, the symbol's first and then the leader's.
    EXPECT_EQ(said, "INFO : Triangle angle different to leader angle (3.141593) (-0.000000)??\n");
    double side = 2 / std::cos(kPi / 6);
    expect_line(d->graphics[0], {2, 0, 10, 0});
    expect_line(d->graphics[1], {2, 0, 0, -side * 0.5});
    free_dimension2(&d);
}
