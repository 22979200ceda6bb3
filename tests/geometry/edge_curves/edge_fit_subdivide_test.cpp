// Refinement of edge fits: failed spans cut in four or in two, new samples
// on the edge and the surface, and samples placed where the edge crosses a
// C0 line of the surface.
#include "geometry/edge_curves/edge_fit_subdivide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/geometry/edge_curves/edge_fit_fixtures.h"

using namespace edge_fit_test;

namespace {

// x positions of the poles of a flat degree-1 net whose parameter has C0
// lines at 1 and 2: x(u) runs 0, 1, 2.5, 3 at u = 0, 1, 2, 3.
const std::vector<double> kPoleX = {0.0, 1.0, 2.5, 3.0};

// The net with its breaks in u (S = (x(u), v, 0)) or in v (S = (u, x(v), 0)).
GCO_Psurface* kinked_plane(bool in_v)
{
    const std::vector<double> breaks = {0, 1, 2, 3}, plain = {0, 1};
    return make_net(1, 1, in_v ? plain : breaks, in_v ? breaks : plain, [in_v](int i, int j) {
        return in_v ? std::vector<double>{double(j), kPoleX[i], 0.0}
                    : std::vector<double>{kPoleX[j], double(i), 0.0};
    });
}

// u of x on the kinked parameter.
double u_of_x(double x)
{
    return x <= 1 ? x : (x <= 2.5 ? 1 + (x - 1) / 1.5 : 2 + (x - 2.5) / 0.5);
}

// A block with the kinked net (slot 0), the straight string from (x0, y0)
// to (x1, y1) (slot 1) and its breakpoint record.
struct Kinked_Edge {
    Block m{2};
    Surface_Breakpoints bp{};
    Kinked_Edge(double x0, double y0, double x1, double y1, bool in_v = false)
    {
        m.put(0, GCO_PSURFACE, kinked_plane(in_v));
        m.put(1, GCO_STRING,
              in_v ? line_string(y0, x0, 0, y1, x1, 0) : line_string(x0, y0, 0, x1, y1, 0));
        get_surface_breakpoints(&m.b, 0, &bp);
    }
    ~Kinked_Edge() { free_surface_breakpoints(&bp); }
    Edge_Fit_Target target() { return {&m.b, 0, 1}; }
};

// Sample arrays of an edge with room for `capacity` samples, filled with the
// exact samples of the given breaks (four per span).
struct Fit_Arrays {
    std::vector<double> breaks, params, curve, surface, uv;
    std::vector<double> sb, sp, sc, ss, su; // scratch
    std::vector<int> flags;
    Edge_Fit_Arrays a{};
    Fit_Arrays(Block& m, const std::vector<double>& b, int capacity = 200)
        : breaks(capacity), params(capacity), curve(6 * capacity), surface(9 * capacity),
          uv(2 * capacity), sb(capacity), sp(capacity), sc(6 * capacity), ss(9 * capacity),
          su(2 * capacity), flags(capacity, 0)
    {
        const int n = static_cast<int>(b.size()), s = 4 * (n - 1) + 1;
        std::copy(b.begin(), b.end(), breaks.begin());
        for (int i = 0; i < s; ++i) {
            const int k = std::min(i / 4, n - 2);
            params[i] = b[k] + (b[k + 1] - b[k]) * (i - 4 * k) / 4.0;
            eval_curve_pts_derivs(m.slots(), 1, 1, &params[i], 0, &curve[6 * i]);
            project_point_to_surface(&curve[6 * i], m.slots(), 0, 1e-9, 0, 1, &surface[9 * i],
                                     &uv[2 * i]);
        }
        a = {breaks.data(), params.data(), curve.data(), surface.data(), uv.data(), flags.data(), n,
             capacity,      capacity};
    }
    Edge_Fit_Scratch scratch() { return {sb.data(), sp.data(), sc.data(), ss.data(), su.data()}; }
    int samples() const { return 4 * (a.break_count - 1) + 1; }
};

} // namespace

TEST(FindBreakpointCrossing, TheEdgeMeetsAnInteriorBreakLine)
{
    // x = 1.75 + t: u runs from 1.5 to 2.5 and meets u = 2 at x = 2.5, t = 0.75
    // (not at 0.5, where u would be halfway); the v side works the same
    for (bool in_v : {false, true}) {
        Kinked_Edge e(1.75, 0.2, 2.75, 0.8, in_v);
        const int x = in_v ? 1 : 0;
        double a[2], b[2], t = -1, uv[2];
        a[x] = 1.5, a[1 - x] = 0.2, b[x] = 2.5, b[1 - x] = 0.8;
        ASSERT_EQ(find_breakpoint_crossing(e.target(), a, b, 0.0, 1.0, e.bp, &t, uv), 1) << in_v;
        // found to the projection's 1e-6
        EXPECT_NEAR(t, 0.75, 1e-5) << in_v;
        EXPECT_NEAR(uv[x], 2.0, 1e-5) << in_v;
        EXPECT_NEAR(uv[1 - x], 0.65, 1e-5) << in_v;
        // backwards over the same line
        ASSERT_EQ(find_breakpoint_crossing(e.target(), b, a, 1.0, 0.0, e.bp, &t, uv), 1) << in_v;
        EXPECT_NEAR(t, 0.75, 1e-5) << in_v;
    }
}

TEST(FindBreakpointCrossing, ANewtonStepOutOfTheIntervalFallsBackOnTheBracket)
{
    // a string x = 2.2, 2.3, 2.8 at y = 0.5 over raw parameters 0 .. 2, the
    // interval: u runs 1.8 .. 2.6 and meets u = 2 (x = 2.5) at t = 1.4. The
    // start guess t = 0.5 lies on the short first leg (|C'| = 0.1), whose
    // Newton step (u - 2) * 1.5 / 0.1 lands at t = 3, past the interval, on a
    // last leg across u where Newton would stall: the search must close in
    // between the far end and the current point instead, from either end
    Kinked_Edge e(0, 0, 1, 0);
    const double pts[12] = {2.2, 0.5, 0.0, 2.3, 0.5, 0.0, 2.8, 0.5, 0.0, 2.8, 1.0, 0.0};
    e.m.put(1, GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 4, pts, GCO_STRING_END));
    const double lo[2] = {1.8, 0.5}, hi[2] = {2.6, 0.5};
    struct Case {
        const double *a, *b;
        double ta, tb;
    };
    for (const Case& c : {Case{lo, hi, 0.0, 2.0}, Case{hi, lo, 2.0, 0.0}}) {
        double t = -1, uv[2] = {-1, -1};
        ASSERT_EQ(find_breakpoint_crossing(e.target(), c.a, c.b, c.ta, c.tb, e.bp, &t, uv), 1)
            << c.ta;
        EXPECT_NEAR(t, 1.4, 1e-5) << c.ta;
        EXPECT_NEAR(uv[0], 2.0, 1e-5) << c.ta;
        EXPECT_NEAR(uv[1], 0.5, 1e-9) << c.ta;
    }
}

TEST(FindBreakpointCrossing, NoTargetBetweenTheEnds)
{
    struct Case {
        const char* what;
        double ua, ub;
    };
    const Case cases[] = {
        {"within one span, from a break", 1.0, 1.8},
        {"ending on a break", 1.5, 2.0},
        {"from a break to the next", 1.0, 2.0},
        {"below the first break", -0.5, 0.5},
    };
    Kinked_Edge e(1.0, 0.2, 2.2, 0.8);
    for (const Case& c : cases) {
        const double a[2] = {c.ua, 0.2}, b[2] = {c.ub, 0.8};
        double t = -1, uv[2];
        EXPECT_EQ(find_breakpoint_crossing(e.target(), a, b, 0.0, 1.0, e.bp, &t, uv), 0) << c.what;
        EXPECT_EQ(t, -1) << c.what;
    }
    // a surface without interior breakpoints has none
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    m.put(1, GCO_STRING, line_string(1, 0, 0, 0, 1, 1));
    Surface_Breakpoints bp{};
    get_surface_breakpoints(&m.b, 0, &bp);
    const double a[2] = {0.0, 0.0}, b[2] = {1.0, 1.5};
    double t = -1, uv[2];
    EXPECT_EQ(find_breakpoint_crossing({&m.b, 0, 1}, a, b, 0.0, 1.0, bp, &t, uv), 0);
    free_surface_breakpoints(&bp);
}

TEST(SubdivideFailedSpans, AFailedSpanInFourEarlyOrInTwo)
{
    struct Case {
        int pass, factor, spans;
    };
    const Case cases[] = {{0, 4, 4}, {2, 4, 4}, {3, 4, 2}, {0, 1, 2}};
    for (const Case& c : cases) {
        Kinked_Edge e(0.2, 0.1, 0.9, 0.6); // inside the first u span: no crossing
        Fit_Arrays f(e.m, {0.0, 0.5, 1.0});
        f.flags[1] = -1;
        ASSERT_EQ(subdivide_failed_spans(e.target(), c.pass, c.factor, 4, f.a, e.bp, f.scratch()),
                  0);
        ASSERT_EQ(f.a.break_count, 2 + c.spans) << c.pass << " " << c.factor;
        // the good span kept its samples; the failed one has spans of equal
        // length, each sample on the edge and on the surface
        const double step = 0.5 / (4 * c.spans);
        for (int i = 0; i < f.samples(); ++i) {
            const double t = i <= 4 ? 0.125 * i : 0.5 + step * (i - 4);
            EXPECT_NEAR(f.params[i], t, 1e-15) << i;
            EXPECT_NEAR(f.curve[6 * i], 0.2 + 0.7 * t, 1e-12) << i;
            EXPECT_NEAR(f.uv[2 * i], 0.2 + 0.7 * t, 1e-9) << i;
            EXPECT_NEAR(f.surface[9 * i + 1], 0.1 + 0.5 * t, 1e-9) << i;
        }
        for (int k = 0; k < f.a.break_count; ++k)
            EXPECT_NEAR(f.breaks[k], k == 0 ? 0.0 : 0.5 + 0.5 * (k - 1) / c.spans, 1e-15) << k;
        EXPECT_EQ(f.breaks[f.a.break_count - 1], 1.0);
    }
}

TEST(SubdivideFailedSpans, HalvedSpansTakeASampleAtACrossingWellInside)
{
    // x = 1.7 + t over t 0 .. 1 meets u = 2 at t = 0.8, inside the interval
    // 0.75 .. 0.875 of the failed span 0.5 .. 1; a crossing 0.0005 past a
    // sample (0.4 % of the interval) is not taken
    struct Case {
        double x1;
        double expect; // the new sample of the third interval
    };
    const double L = 0.8 / 0.7505;
    for (const Case c : {Case{2.7, 0.8}, Case{1.7 + L, 0.8125}}) {
        Kinked_Edge e(1.7, 0.2, c.x1, 0.8);
        Fit_Arrays f(e.m, {0.0, 0.5, 1.0});
        f.flags[1] = -1;
        ASSERT_EQ(subdivide_failed_spans(e.target(), 3, 4, 4, f.a, e.bp, f.scratch()), 0);
        ASSERT_EQ(f.a.break_count, 4);
        EXPECT_EQ(f.breaks[2], 0.75);
        const double expect[9] = {0.5, 0.5625, 0.625, 0.6875, 0.75, c.expect, 0.875, 0.9375, 1.0};
        for (int j = 0; j < 9; ++j) EXPECT_NEAR(f.params[4 + j], expect[j], 1e-5) << j;
        if (c.x1 == 2.7) {
            EXPECT_NEAR(f.uv[2 * 9], 2.0, 1e-5);
        }
        const double x = f.curve[6 * 9];
        EXPECT_NEAR(f.uv[2 * 9], u_of_x(x), 1e-8);
    }
}

TEST(SubdivideFailedSpans, FailuresLeaveTheArraysAsTheyWere)
{
    Kinked_Edge e(0.2, 0.1, 0.9, 0.6);
    // room for the quarters but not for their samples
    Fit_Arrays tight(e.m, {0.0, 0.5, 1.0}, 12);
    tight.flags[0] = -1;
    const std::vector<double> params = tight.params;
    EXPECT_EQ(subdivide_failed_spans(e.target(), 0, 4, 4, tight.a, e.bp, tight.scratch()), -1);
    EXPECT_EQ(tight.a.break_count, 3);
    EXPECT_EQ(tight.params, params);
    // an edge curve that cannot be evaluated
    Fit_Arrays f(e.m, {0.0, 0.5, 1.0});
    f.flags[1] = -1;
    EXPECT_EQ(subdivide_failed_spans({&e.m.b, 0, 0}, 0, 4, 4, f.a, e.bp, f.scratch()), -1);
    EXPECT_EQ(f.a.break_count, 3);
    // nothing failed: nothing changes
    f.flags[1] = 0;
    ASSERT_EQ(subdivide_failed_spans(e.target(), 0, 4, 4, f.a, e.bp, f.scratch()), 0);
    EXPECT_EQ(f.a.break_count, 3);
    EXPECT_EQ(f.params[5], 0.625);
}
