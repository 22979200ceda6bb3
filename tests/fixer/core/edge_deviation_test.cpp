// Sampling an edge curve against its faces' surfaces: the sample parameters,
// the deviations, the edge class and the iso lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "fixer/core/edge_deviation.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;
using geom1_test::make_conic;
using geom1_test::make_pcurve;

namespace {

std::vector<double> samples_of(Model& m, int curve, double t0, double t1)
{
    std::vector<double> params;
    const double range[2] = {t0, t1};
    EXPECT_EQ(edge_sample_parameters(&m.b, curve, range, &params), 0);
    return params;
}

// A cubic pcurve on the x axis with the given stored knots.
GCO_Pcurve* cubic_with_knots(const std::vector<double>& knots)
{
    const int n = static_cast<int>(knots.size()) - 2;
    std::vector<double> xyz;
    for (int i = 0; i < n; ++i) xyz.insert(xyz.end(), {1.0 * i, 0, 0});
    return make_pcurve('n', 3, xyz, {}, knots);
}

Edge_Deviation untouched()
{
    Edge_Deviation d{};
    d.edge_continuity = -7;
    d.iso_line_code[0] = d.iso_line_code[1] = -7;
    d.iso_line_value[0] = d.iso_line_value[1] = -7;
    d.edge_gap = d.deviation_a = d.deviation_b = -7;
    d.uv_boxes[1] = UvBox{-7, -7, -7, -7};
    return d;
}

} // namespace

TEST(EdgeSampleParameters, StraightStringTakesThirteen)
{
    Model m;
    const int s = m.add(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    const std::vector<double> p = samples_of(m, s, 0.0, -1.0);
    ASSERT_EQ(p.size(), 13u);
    const double p0 = 0.0001, step = (1.0 - p0) / 10.0;
    EXPECT_DOUBLE_EQ(p[0], p0);
    EXPECT_DOUBLE_EQ(p[1], p0 + step / 3.0);
    for (int k = 1; k <= 9; ++k) EXPECT_NEAR(p[1 + k], p[1] + k * step, 1e-12) << k;
    EXPECT_NEAR(p[11], p[10] + 0.666 * step, 1e-12);
    EXPECT_DOUBLE_EQ(p[12], 0.9999);
}

TEST(EdgeSampleParameters, PcurvesBySpansOfTheirKnots)
{
    struct Case {
        std::vector<double> knots;
        size_t count;
    } cases[] = {
        {{0, 0, 0, 1, 2, 3, 4, 5, 5, 5}, 13},  // six simple knots: (3 + 2) / 2 = 2 per span
        {{0, 0, 0, 1, 2, 2, 3, 5, 5, 5}, 19},  // a double knot: 4 per span over 4 spans
        {{0, 0, 0, 1, 2, 3, 3, 3}, 3 * 4 + 3}, // five simple knots: degree + 1 per span
    };
    for (const Case& c : cases) {
        Model m;
        const int id = m.add(GCO_PCURVE, cubic_with_knots(c.knots));
        EXPECT_EQ(samples_of(m, id, 0, -1).size(), c.count) << c.count;
    }
    // a uniform B-spline without stored knots: spans 0..1, 1..2 of 3 + 1 samples each
    Model u;
    const int s =
        u.add(GCO_PCURVE, make_pcurve('s', 3, {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0}));
    EXPECT_EQ(samples_of(u, s, 0, -1).size(), 2u * 4u + 3u);
    Model m;
    const int flat = m.add(GCO_PCURVE, make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {2, 2}));
    std::vector<double> params;
    const double whole[2] = {0, -1};
    EXPECT_EQ(edge_sample_parameters(&m.b, flat, whole, &params), -1); // one distinct knot
}

TEST(EdgeSampleParameters, ClippedToTheEdgeRange)
{
    Model m;
    const int s = m.add(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    std::vector<double> p = samples_of(m, s, 0.25, 0.75);
    EXPECT_EQ(p.front(), 0.25);
    EXPECT_EQ(p.back(), 0.75);
    for (size_t k = 1; k + 1 < p.size(); ++k) {
        EXPECT_GT(p[k], p[k - 1]);
        EXPECT_LT(p[k], 0.75);
    }
    EXPECT_EQ(p.size(), 7u); // 0.25, the five whole steps inside, 0.75
    EXPECT_EQ(samples_of(m, s, -2.0, -1.0), (std::vector<double>{-2.0, -1.0}));
}

TEST(EdgeContinuityCode, SamplesDecideByTheRule)
{
    const double t = 0.0, n = 5e-5, s = 0.1; // tangent, nearly tangent, sharp
    struct Case {
        std::vector<double> x;
        int code;
    } cases[] = {
        {{t, t, t, t}, EDGE_TANGENT},
        {{n, t, t, t}, EDGE_NEAR_TANGENT},
        {{t, t, n, t}, EDGE_NEAR_TANGENT},
        {{t, t, t, s}, EDGE_MIXED}, // tangent at all but the last
        {{s, s, s, t}, EDGE_SHARP}, // sharp at all but the last
        {{t, s, s, s}, EDGE_SHARP}, // tangent at the first only
        {{s, s, t, s}, EDGE_MIXED}, // sharp, then tangent inside
        {{s, s, n, s}, EDGE_MIXED},
        {{t, t, s, t}, EDGE_MIXED},
    };
    for (const Case& c : cases)
        EXPECT_EQ(edge_continuity_code(c.x.data(), static_cast<int>(c.x.size())), c.code)
            << c.x[0] << " " << c.x[1] << " " << c.x[2] << " " << c.x[3];
}

TEST(SampleEdgeSurfaceDeviation, BoxEdgeIsSharpAndOnBothPlanes)
{
    Model m;
    Box box;
    box.build(m);
    const int e = box.edge_between(m, 0, 1); // bottom and front
    Edge_Deviation d = untouched();
    const double range[2] = {0, -1};
    ASSERT_EQ(sample_edge_surface_deviation(&m.b, e - 1, box.planes[0], box.planes[2], range, &d),
              0);
    EXPECT_EQ(d.edge_continuity, EDGE_SHARP);
    EXPECT_LT(d.deviation_a, 1e-12);
    EXPECT_LT(d.deviation_b, 1e-12);
    EXPECT_LT(d.edge_gap, 1e-12);
    EXPECT_EQ(d.iso_line_code[0], 0); // planes have no iso lines
    EXPECT_EQ(d.iso_line_code[1], 0);
    // the edge runs along the bottom plane's v direction
    EXPECT_NEAR(d.uv_boxes[0].umax - d.uv_boxes[0].umin, 0.0, 1e-12);
    // from the first sample to the highest, the one before the last
    EXPECT_NEAR(d.uv_boxes[0].vmax - d.uv_boxes[0].vmin, (1.0 / 3.0 + 9.0 + 0.666) * 0.09999, 1e-9);
}

TEST(SampleEdgeSurfaceDeviation, OneFaceEdgeLeavesSurfaceBAlone)
{
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int curve = m.add(GCO_STRING, line_string(0, 0, 0.001, 1, 0, 0.003));
    Edge_Deviation d = untouched();
    const double range[2] = {0, -1};
    ASSERT_EQ(sample_edge_surface_deviation(&m.b, curve, plane, -1, range, &d), 0);
    EXPECT_EQ(d.edge_continuity, EDGE_ONE_SURFACE);
    // the highest sample: the one before the last lies at 0.0001 + 9.99933 steps
    const std::vector<double> p = samples_of(m, curve, 0, -1);
    const double top = *std::max_element(p.begin(), p.end());
    EXPECT_NEAR(top, 0.0001 + (1.0 / 3.0 + 9.0 + 0.666) * 0.09999, 1e-12);
    EXPECT_NEAR(d.deviation_a, 0.001 + 0.002 * top, 1e-12);
    EXPECT_EQ(d.edge_gap, d.deviation_a);
    EXPECT_EQ(d.deviation_b, 0.0);
    EXPECT_EQ(d.iso_line_code[1], -7);
    EXPECT_EQ(d.iso_line_value[1], -7);
    EXPECT_EQ(d.uv_boxes[1].umin, -7);
}

TEST(SampleEdgeSurfaceDeviation, LargeGapsAreReportedAsMeasured)
{
    Log_Capture log;
    progress_log.debug_on = 1;
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int curve = m.add(GCO_STRING, line_string(0, 0, 0.2, 1, 0, 0.2));
    Edge_Deviation d{};
    const double range[2] = {0, -1};
    ASSERT_EQ(sample_edge_surface_deviation(&m.b, curve, plane, -1, range, &d), 0);
    EXPECT_NEAR(d.deviation_a, 0.2, 1e-12);
    EXPECT_NEAR(d.edge_gap, 0.2, 1e-12);
    EXPECT_TRUE(log.has("Found large edge tolerance (0.040000) for edge " + std::to_string(curve)));
}

TEST(SampleEdgeSurfaceDeviation, FailuresWriteNothing)
{
    Model m;
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int curve = m.add(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    const int not_a_surface = m.add(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    Log_Capture log;
    Edge_Deviation d = untouched();
    const double range[2] = {0, -1};
    EXPECT_EQ(sample_edge_surface_deviation(&m.b, curve, not_a_surface, -1, range, &d), -1);
    EXPECT_EQ(sample_edge_surface_deviation(&m.b, plane, plane, -1, range, &d), -1);
    EXPECT_EQ(sample_edge_surface_deviation(&m.b, curve, plane, 999, range, &d), -1);
    EXPECT_EQ(d.deviation_a, -7);
    EXPECT_EQ(d.edge_continuity, -7);
}

TEST(SampleEdgeSurfaceDeviation, IsoLinesOfACylinder)
{
    // The unit cylinder about z: u along the axis, v the angle.
    struct Case {
        int type;
        void* curve;
        int code;
        double value;
    };
    const double c1 = std::cos(1.0), s1 = std::sin(1.0), centre[3] = {0, 0, 0.5};
    Case cases[] = {
        {GCO_STRING, line_string(c1, s1, 0, c1, s1, 2), EDGE_SIDE_CONSTANT_V, 1.0},      // a ruling
        {GCO_CONIC, make_conic('a', 1, 0, 0.5, 2.5, centre), EDGE_SIDE_CONSTANT_U, 0.5}, // a circle
        {GCO_STRING, line_string(c1, s1, 0, 0.5 * c1, 0.5 * s1, 2), EDGE_SIDE_NONE,
         0.0}, // inside it
    };
    for (Case& c : cases) {
        Model m;
        const int cyl = m.add(GCO_CYLINDER, cylinder(1.0));
        const int curve = m.add(c.type, c.curve);
        Edge_Deviation d{};
        const double range[2] = {0, -1};
        ASSERT_EQ(sample_edge_surface_deviation(&m.b, curve, cyl, -1, range, &d), 0);
        EXPECT_EQ(d.iso_line_code[0], c.code) << c.code;
        if (c.code != EDGE_SIDE_NONE) {
            EXPECT_NEAR(d.iso_line_value[0], c.value, 1e-9);
        }
        // closed in v: the samples' box spans the whole turn
        EXPECT_EQ(d.uv_boxes[0].vmin, 0.0);
        EXPECT_NEAR(d.uv_boxes[0].vmax, 2 * kPi, 1e-12);
    }
}

TEST(ClassifyUvIsoLine, SidesLinesAndCorners)
{
    const UvBox box{0, 0, 1, 1};
    struct Case {
        std::vector<double> uv;
        int holding, code;
        double value;
    } cases[] = {
        {{0, 0.2, 0, 0.5, 0, 0.9}, 1, EDGE_SIDE_UMIN, 0.0},
        {{0.2, 1, 0.6, 1, 0.9, 1}, 1, EDGE_SIDE_VMAX, 1.0},
        {{0, 0, 0.005, 0.005, 0, 0}, 2, -1, 0.0}, // a corner: two sides
        {{0.5, 0.1, 0.504, 0.5, 0.5, 0.9}, 1, EDGE_SIDE_CONSTANT_U, 0.5013333333333333},
        {{0.5, 0.1, 0.519, 0.5, 0.519, 0.9}, 1, EDGE_SIDE_CONSTANT_U, 0.5}, // off the mean: first u
        {{0.3, 0.4, 0.3, 0.4}, 2, -1, 0.3}, // both lines: the u line's value
        {{0.2, 0.2, 0.8, 0.8}, 0, -1, 0.0},
    };
    for (const Case& c : cases) {
        const Iso_Line_Test r =
            classify_uv_iso_line(c.uv.data(), static_cast<int>(c.uv.size() / 2), 0.01, 0.01, box);
        EXPECT_EQ(r.holding, c.holding) << c.uv[0] << "," << c.uv[1];
        if (c.code >= 0) {
            EXPECT_EQ(r.code, c.code) << c.uv[0] << "," << c.uv[1];
        }
        if (c.holding > 0) {
            EXPECT_NEAR(r.value, c.value, 1e-12) << c.uv[0] << "," << c.uv[1];
        }
    }
}

TEST(UnwrapValues, LaterValuesMoveTowardTheEarlier)
{
    double angles[] = {0, 6.25, 0, 0.01, 1, 6.2};
    unwrap_angle_values(angles, 3, 1); // v: 6.25, 0.01 (+2 pi), 6.2 (near the corrected value)
    EXPECT_EQ(angles[1], 6.25);
    EXPECT_NEAR(angles[3], 0.01 + 2 * kPi, 1e-12);
    EXPECT_EQ(angles[5], 6.2);
    double down[] = {0, 0.01, 0, 6.25};
    unwrap_angle_values(down, 2, 1);
    EXPECT_NEAR(down[3], 6.25 - 2 * kPi, 1e-12);
    double u[] = {3.9, 0, 0.1, 0, 3.95, 0, 0.5, 0};
    unwrap_periodic_values(u, 4, 0, 4.0); // 3.9, 4.1, 3.95, 0.5 (jump 3.45 < 3.6 stays)
    EXPECT_NEAR(u[2], 4.1, 1e-12);
    EXPECT_EQ(u[4], 3.95);
    EXPECT_EQ(u[6], 0.5);
}

TEST(MeasureEdgeCurveGap, TheLargerOfTheCurveDeviations)
{
    Model m;
    Box box;
    box.build(m);
    const int e = box.edge_between(m, 4, 5); // top and front: lift its curve off the top
    double* p = m.rec<GCO_String>(e - 1)->sections[0].points;
    p[2] = p[5] = 1.003;
    double gap = -1;
    ASSERT_EQ(measure_edge_curve_gap(&m.b, e, &gap), 0);
    // 0.003 off the top plane; off the front plane nothing
    EXPECT_NEAR(gap, 0.003, 1e-12);
    EXPECT_EQ(measure_edge_tolerance(&m.b, box.faces[0], &gap), -1);
}
