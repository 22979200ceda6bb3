// The simple (u, v) polyline of an edge: four samples per knot span or per
// unit of parameter, inverted and joined, with its ends repaired at
// degenerate sides.
#include "geometry/edge_curves/edge_fit_knots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/topology/face_access.h"
#include "tests/geometry/edge_curves/edge_fit_fixtures.h"

using namespace edge_fit_test;

namespace {

// The square -1.5 .. 1.5 of the plane z = 0 as a psurface: S = (3u - 1.5, 3v - 1.5, 0).
GCO_Psurface* flat_net()
{
    return make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
        return std::vector<double>{3.0 * j - 1.5, 3.0 * i - 1.5, 0.0};
    });
}

// Every pole of the polyline maps onto the edge at the parameter of its
// sample: t0 + (knot of the pole) x step within each span.
void expect_polyline(Block& m, GCO_Pcurve* pc, const std::vector<double>& params, int sense,
                     const std::string& what)
{
    ASSERT_NE(pc, nullptr) << what;
    const int n = static_cast<int>(params.size());
    ASSERT_EQ(pc->npoints, n) << what;
    EXPECT_EQ(pc->degree, 1) << what;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(pc->knots[i], i) << what;
        const double* q = pc->points + 4 * i;
        const double uv[2] = {q[0], q[1]};
        double S[3], C[3];
        eval_surface_pts(m.slots(), 0, 1, uv, S);
        const double t = params[sense > 0 ? i : n - 1 - i];
        ASSERT_EQ(eval_curve_pts(m.slots(), 1, 1, &t, 0, C), 0) << what;
        EXPECT_LE(dist(S, C), 1e-7) << what << " pole " << i;
    }
}

std::vector<double> quarter_steps(const std::vector<double>& breaks)
{
    std::vector<double> t = {breaks[0]};
    for (size_t i = 1; i < breaks.size(); ++i)
        for (int q = 1; q <= 4; ++q)
            t.push_back(breaks[i - 1] + q * (breaks[i] - breaks[i - 1]) / 4);
    return t;
}

} // namespace

TEST(EdgeCurveAtKnots, FourSamplesPerKnotSpanOrParameterUnit)
{
    const std::vector<double> corner = {1, 0, 0, 0, 1, 0, -1, 0.2, 0};
    struct Case {
        const char* what;
        std::function<void(Block&)> edge;
        std::vector<double> breaks;
    };
    const Case cases[] = {
        // knots 0, 1, 2: two spans, 9 samples
        {"pcurve of two spans",
         [](Block& m) {
             m.put(1, GCO_PCURVE, surface_curve(m, 0, uv_segment(0.2, 0.3, 0.8, 0.6), 0, 2, 2));
         },
         {0, 1, 2}},
        // 0 .. pi/2 rounds up to two unit spans, a full circle to seven
        {"quarter arc",
         [](Block& m) {
             m.put(1, GCO_CONIC, circle3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, kPi / 2));
         },
         {0, kPi / 4, kPi / 2}},
        {"full circle",
         [](Block& m) {
             m.put(1, GCO_CONIC, circle3d({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 2 * kPi));
         },
         {0, 2 * kPi / 7, 4 * kPi / 7, 6 * kPi / 7, 8 * kPi / 7, 10 * kPi / 7, 12 * kPi / 7,
          2 * kPi}},
        {"two-point string",
         [](Block& m) { m.put(1, GCO_STRING, line_string(1, 0, 0, 0, 1, 0)); },
         {0, 1}},
        // every segment of the first section
        {"three-point string",
         [&](Block& m) {
             m.put(1, GCO_STRING,
                   create_string(GCO_STRING_POINT_ARRAY, 3, corner.data(), GCO_STRING_END));
         },
         {0, 1, 2}},
    };
    for (const Case& c : cases)
        for (int sense : {1, -1}) {
            Block m(2);
            m.put(0, GCO_PSURFACE, flat_net());
            c.edge(m);
            double ends[6];
            GCO_Pcurve* pc = nullptr;
            ASSERT_EQ(create_edge_curve_at_knots(&m.b, 0, 1, sense, ends, &pc), 0) << c.what;
            const std::vector<double> t = quarter_steps(c.breaks);
            expect_polyline(m, pc, t, sense, c.what);
            double E[6];
            ASSERT_EQ(curve_end_points(m.slots(), 1, E), 0);
            EXPECT_LE(dist(ends, sense > 0 ? E : E + 3), 1e-12) << c.what;
            EXPECT_LE(dist(ends + 3, sense > 0 ? E + 3 : E), 1e-12) << c.what;
            free_pcurve(&pc);
        }
}

TEST(EdgeCurveAtKnots, ATrimmedPcurveAndTheSeam)
{
    // a pcurve over the seam of the cylinder (v closed), trimmed to 0.3 .. 1.7
    // of its knots 0 .. 2: samples at 0.3, 1 and 1.7 with quarters between,
    // and v continuous across 2 pi
    Block m(2);
    m.put(0, GCO_CYLINDER, cylinder(1.0));
    GCO_Pcurve* edge =
        surface_curve(m, 0, uv_segment(0.2, 2 * kPi - 0.5, 0.6, 2 * kPi + 0.5), 0, 2, 2);
    edge->trim = 1, edge->extents[0] = 0.3, edge->extents[1] = 1.7;
    m.put(1, GCO_PCURVE, edge);
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_edge_curve_at_knots(&m.b, 0, 1, 1, ends, &pc), 0);
    ASSERT_EQ(pc->npoints, 9);
    for (int i = 1; i < 9; ++i) {
        const double dv = pc->points[4 * i + 1] - pc->points[4 * i - 3];
        EXPECT_GT(dv, 0.0) << i;
        EXPECT_LT(dv, 0.5) << i;
    }
    double at[6];
    const double t[2] = {0.3, 1.7};
    eval_curve_pts(m.slots(), 1, 2, t, 0, at);
    EXPECT_LE(dist(ends, at), 1e-12);
    EXPECT_LE(dist(ends + 3, at + 3), 1e-12);
    free_pcurve(&pc);
}

TEST(EdgeCurveAtKnots, AStartAtThePoleTakesItsNeighboursLongitude)
{
    // a meridian of the sphere at longitude 1.2 from the south pole: the
    // pole's own longitude is arbitrary, the polyline starts along the meridian
    Block m(2);
    m.put(0, GCO_SPHERE, sphere(1.0));
    m.put(1, GCO_PCURVE, surface_curve(m, 0, uv_segment(-kPi / 2, 1.2, 0.3, 1.2), 0, 1, 8));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(create_edge_curve_at_knots(&m.b, 0, 1, 1, ends, &pc), 0);
    EXPECT_NEAR(pc->points[0], -kPi / 2, 1e-6);
    EXPECT_NEAR(pc->points[1], 1.2, 1e-6);
    free_pcurve(&pc);
}

TEST(EdgeCurveAtKnots, RefusedInputs)
{
    Block m(3);
    m.put(0, GCO_PSURFACE, flat_net());
    m.put(2, GCO_VERTEX, make_vertex(0, 0, 0));
    // a degree-1 pcurve of 9000 spans would need more poles than a record holds
    std::vector<double> pts, knots;
    for (int i = 0; i <= 9000; ++i) {
        pts.insert(pts.end(), {i / 9000.0, 0.1, 0.0, 1.0});
        knots.push_back(i);
    }
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 9000};
    m.put(1, GCO_PCURVE,
          create_pcurve(GCO_PCURVE_NURBS, 1, 9001, pts.data(), knots.data(), origin, 0, ext, 0, 0,
                        0, 0, 0));
    double ends[6];
    GCO_Pcurve* pc = nullptr;
    EXPECT_EQ(create_edge_curve_at_knots(&m.b, 0, 1, 1, ends, &pc), -1);
    EXPECT_EQ(create_edge_curve_at_knots(&m.b, 0, 2, 1, ends, &pc), -1); // a vertex
    EXPECT_EQ(create_edge_curve_at_knots(&m.b, 9, 1, 1, ends, &pc), -1); // no surface
    EXPECT_EQ(create_edge_curve_at_knots(&m.b, 2, 1, 1, ends, &pc), -1); // not a surface
    EXPECT_EQ(pc, nullptr);
}

TEST(EdgeCurveAtKnots, AFailedAllocationGivesNoCurve)
{
    Block m(2);
    m.put(0, GCO_PSURFACE, flat_net());
    m.put(1, GCO_STRING, line_string(1, 0, 0, 0, 1, 0));
    for (long allowed : {0L, 1L}) { // the work arrays, then the polyline record
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        gco_fail_allocations_after(allowed);
        EXPECT_EQ(create_edge_curve_at_knots(&m.b, 0, 1, 1, ends, &pc), -1) << allowed;
        gco_fail_allocations_after(-1);
        EXPECT_EQ(pc, nullptr);
    }
}

TEST(FixDegenerateUvEnds, EndsOnOrNextToADegenerateSide)
{
    // box 0 .. 2 x 0 .. 6: ku = 0.002, kv = 0.006
    const UvBox box{0.0, 0.0, 2.0, 6.0};
    struct Case {
        const char* what;
        int u_code, v_code;
        std::vector<double> uv; // four samples
        std::vector<double> expect;
    };
    const Case cases[] = {
        {"on the low u side: v of the neighbour",
         UV_SIDE_LOW,
         0,
         {0.0, 5.0, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0},
         {0.0, 1.0, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0}},
        {"the low side not degenerate",
         UV_SIDE_HIGH,
         0,
         {0.0, 5.0, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0},
         {0.0, 5.0, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0}},
        {"running along the side",
         UV_SIDE_LOW,
         0,
         {0.0, 5.0, 0.0001, 4.0, 0.6, 1.0, 0.9, 1.0},
         {0.0, 5.0, 0.0001, 4.0, 0.6, 1.0, 0.9, 1.0}},
        // 0.01 from the side (within 10 ku), the next two on v = 1: the end
        // takes v = 1, and moves onto the side for a jump over half the range
        {"next to the side",
         UV_SIDE_LOW,
         0,
         {0.01, 1.8, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0},
         {0.01, 1.0, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0}},
        {"next to the side, across half the range",
         UV_SIDE_BOTH,
         0,
         {0.01, 4.5, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0},
         {0.0, 1.0, 0.3, 1.0, 0.6, 1.0, 0.9, 1.0}},
        {"on the high v side: u of the neighbour",
         0,
         UV_SIDE_HIGH,
         {1.7, 6.0, 0.5, 5.0, 0.5, 4.0, 0.5, 3.0},
         {0.5, 6.0, 0.5, 5.0, 0.5, 4.0, 0.5, 3.0}},
        {"the last sample on the high u side",
         UV_SIDE_HIGH,
         0,
         {0.9, 1.0, 1.2, 1.0, 1.6, 1.0, 2.0, 3.0},
         {0.9, 1.0, 1.2, 1.0, 1.6, 1.0, 2.0, 1.0}},
        {"a corner: the v side wins",
         UV_SIDE_LOW,
         UV_SIDE_LOW,
         {0.0, 0.0, 0.5, 0.5, 1.0, 1.0, 1.5, 1.5},
         {0.5, 0.0, 0.5, 0.5, 1.0, 1.0, 1.5, 1.5}},
    };
    for (const Case& c : cases) {
        std::vector<double> uv = c.uv;
        EXPECT_EQ(fix_degenerate_uv_ends(uv.data(), 4, 0.0, c.u_code, c.v_code, box), 0);
        for (int i = 0; i < 8; ++i) EXPECT_DOUBLE_EQ(uv[i], c.expect[i]) << c.what << " " << i;
    }
}

TEST(UnitStepBreakpoints, SpansOfAtMostOneUnit)
{
    struct Case {
        double t0, t1;
        int count;
    };
    for (const Case c : {Case{0, kPi / 2, 3}, Case{0, 2 * kPi, 8}, Case{0, 1, 2}, Case{0, 0.2, 2},
                         Case{0, 1.00001, 3}, Case{1, 1, 2}, Case{0, -3, 2}})
        EXPECT_EQ(unit_step_breakpoint_count(c.t0, c.t1), c.count) << c.t0 << " " << c.t1;
}
