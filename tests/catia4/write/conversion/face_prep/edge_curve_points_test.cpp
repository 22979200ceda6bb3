// Points of an edge's 3D curve for the edge-curve fixing: a (u, v) point
// snapped onto the curve, and the curve's crossing with an iso line. The
// surface is the flat patch X(u, v) = (u, v, 0) over [0, 2] x [0, 2].
#include "catia4/write/conversion/face_prep/edge_curve_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;

constexpr int SURFACE = 1, CURVE = 2;

GCO_Psurface* flat_patch()
{
    return surface_test::make_net(1, 1, {0, 2}, {0, 2}, [](int i, int j) {
        return std::vector<double>{2.0 * j, 2.0 * i, 0.0};
    });
}

GCO_String* string_of(const std::vector<double>& xyz)
{
    return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(xyz.size() / 3), xyz.data(),
                         GCO_STRING_END);
}

struct Model {
    Block block{3};
    explicit Model(const std::vector<double>& curve)
    {
        block.put(SURFACE, GCO_PSURFACE, flat_patch());
        block.put(CURVE, GCO_STRING, string_of(curve));
    }
};

struct Snap {
    int result;
    double uv[2], t, C[3], S[9];
};

Snap snap(Model& m, double u, double v, int surface = SURFACE, int curve = CURVE)
{
    Snap s{};
    s.uv[0] = u;
    s.uv[1] = v;
    s.t = -7;
    s.C[0] = s.S[0] = -7;
    s.result = snap_uv_to_edge_curve(m.block.slots(), surface, curve, s.uv, 1e-6, &s.t, s.C, s.S);
    return s;
}

TEST(SnapUvToEdgeCurve, ACurveOnTheSurfaceTakesThePointAcrossFromUv)
{
    Model m({0, 0.5, 0, 2, 0.5, 0});
    const Snap s = snap(m, 0.7, 0.8);
    ASSERT_EQ(s.result, 0);
    EXPECT_NEAR(s.uv[0], 0.7, 1e-9);
    EXPECT_NEAR(s.uv[1], 0.5, 1e-9);
    EXPECT_NEAR(s.t, 0.35, 1e-9);
    const double C[3] = {0.7, 0.5, 0};
    const double S[9] = {0.7, 0.5, 0, 1, 0, 0, 0, 1, 0};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(s.C[i], C[i], 1e-9) << i;
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(s.S[i], S[i], 1e-9) << i;
}

TEST(SnapUvToEdgeCurve, ACurveAboveTheSurfaceKeepsItsHeight)
{
    Model m({0, 0.5, 0.3, 2, 0.5, 0.3});
    const Snap s = snap(m, 1.2, 1.5);
    ASSERT_EQ(s.result, 0);
    EXPECT_NEAR(s.uv[0], 1.2, 1e-9);
    EXPECT_NEAR(s.uv[1], 0.5, 1e-9);
    EXPECT_NEAR(s.C[2], 0.3, 1e-9);
    EXPECT_NEAR(s.S[2], 0.0, 1e-9);
}

// The curve leaves the surface at its start: the tangent correction slides
// the point along the curve to where curve and surface meet.
TEST(SnapUvToEdgeCurve, TheTangentCorrectionFindsWhereTheCurveMeetsTheSurface)
{
    Model m({0, 0.5, 0, 2, 0.5, 1});
    const Snap s = snap(m, 0.7, 0.8);
    ASSERT_EQ(s.result, 0);
    EXPECT_NEAR(s.uv[0], 0.0, 1e-5);
    EXPECT_NEAR(s.uv[1], 0.5, 1e-9);
    EXPECT_NEAR(s.t, 0.0, 1e-5);
}

TEST(SnapUvToEdgeCurve, FailuresWriteNothing)
{
    struct Case {
        const char* why;
        std::vector<double> curve;
        int surface, curve_id;
    };
    const Case cases[] = {{"no surface", {0, 0.5, 0, 2, 0.5, 0}, 0, CURVE},
                          {"no curve", {0, 0.5, 0, 2, 0.5, 0}, SURFACE, 0},
                          {"a surface as the curve", {0, 0.5, 0, 2, 0.5, 0}, SURFACE, SURFACE},
                          {"a curve of no length", {1, 0.5, 0, 1, 0.5, 0}, SURFACE, CURVE},
                          // |C'|^2 = 9e-8 below 1e-7
                          {"a tangent too short", {0.7, 0.5, 0, 0.7003, 0.5, 0}, SURFACE, CURVE}};
    for (const Case& c : cases) {
        Model m(c.curve);
        const Snap s = snap(m, 0.7, 0.8, c.surface, c.curve_id);
        EXPECT_EQ(s.result, -1) << c.why;
        EXPECT_EQ(s.uv[0], 0.7) << c.why;
        EXPECT_EQ(s.uv[1], 0.8) << c.why;
        EXPECT_EQ(s.t, -7) << c.why;
        EXPECT_EQ(s.C[0], -7) << c.why;
        EXPECT_EQ(s.S[0], -7) << c.why;
    }
}

// A planar cubic 3D curve over the flat patch, crossing x = 1 once, over the
// knot range 0 .. k.
GCO_Pcurve* cubic_curve(double k)
{
    const double pts[16] = {0.2, 0.3, 0, 1, 0.8, 1.5, 0, 1, 1.4, 0.2, 0, 1, 1.9, 1.2, 0, 1};
    const double knots[6] = {0, 0, 0, k, k, k}, origin[3] = {0, 0, 0}, ext[2] = {0, k};
    return create_pcurve(GCO_PCURVE_NURBS, 3, 4, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
}

// A bicubic bump over [0, 2] x [0, 2] (x = u, y = v; inner poles 0.6 high).
GCO_Psurface* bump()
{
    const std::vector<double> k = {0, 0, 0, 2, 2, 2};
    return surface_test::make_net(3, 3, k, k, [](int i, int j) {
        const bool inner = i > 0 && i < 3 && j > 0 && j < 3;
        return std::vector<double>{2.0 * j / 3, 2.0 * i / 3, inner ? 0.6 : 0.0};
    });
}

// The curve 0.2 above the plane z = 0, over the bump: the iso-line start
// misses the target (tolerance 0.01), and the bracketing brings the
// projection of the curve point onto u = 1 within 1e-7; also on a curve
// whose parameter range is 0.01 (a first step of 0.05 would leave it), and on
// one whose range is 100 (steps of 0.05 have to widen to reach it).
TEST(RefineCurveIsoCrossing, BracketsTheCrossingFromACoarseStart)
{
    const double tol = 1e-2;
    // k 100: the value moves so slowly that the first steps find no bracket
    for (double k : {1.0, 0.01, 100.0}) {
        Model m({0, 0, 1, 1});
        m.block.put(SURFACE, GCO_PSURFACE, bump());
        GCO_Pcurve* c = cubic_curve(k);
        for (int i = 0; i < 4; ++i) c->points[4 * i + 2] = 0.2;
        m.block.put(CURVE, GCO_PCURVE, c);
        // the start alone misses the target
        double uv0[2] = {1.0, 0.5}, p0[3] = {0.2, 0.3, 0.2}, t0 = 0, R[9];
        ASSERT_EQ(intersect_curve_with_iso_line(c, GCO_PCURVE, m.block.slots(), SURFACE, 1, uv0, p0,
                                                tol, &t0),
                  0);
        ASSERT_EQ(project_point_to_surface(p0, m.block.slots(), SURFACE, 1e-9, 1, 0, R, uv0), 0);
        ASSERT_GT(std::fabs(uv0[0] - 1.0), 1e-7) << k;
        // the refinement reaches it
        double uv[2] = {1.0, 0.5}, point[3] = {0.2, 0.3, 0.2}, t = 0;
        ASSERT_EQ(
            refine_curve_iso_crossing_catia(m.block.slots(), SURFACE, CURVE, 1, uv, point, tol, &t),
            0)
            << k;
        EXPECT_NEAR(uv[0], 1.0, 1e-7) << k;
        double X[3];
        ASSERT_EQ(eval_curve_pts(m.block.slots(), CURVE, 1, &t, 0, X), 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(X[i], point[i], 1e-12) << i;
        double check[2] = {uv[0], uv[1]};
        ASSERT_EQ(project_point_to_surface(point, m.block.slots(), SURFACE, 1e-9, 1, 0, R, check),
                  0);
        // as far as the refinement's own projections (0.01 tol) reach
        EXPECT_NEAR(check[0], 1.0, 0.01 * tol) << k;
    }
}

// A straight curve meets the iso line exactly: the start is the answer.
TEST(RefineCurveIsoCrossing, AnExactStartIsKept)
{
    Model m({0.2, 0.5, 0, 1.8, 1.3, 0});
    double uv[2] = {0.7, 1.0}, point[3] = {0.2, 0.5, 0}, t = 0;
    ASSERT_EQ(
        refine_curve_iso_crossing_catia(m.block.slots(), SURFACE, CURVE, 2, uv, point, 1e-6, &t),
        0);
    // v = 1 at x = 0.2 + 1.6 (0.5 / 0.8)
    EXPECT_NEAR(point[0], 1.2, 1e-12);
    EXPECT_NEAR(point[1], 1.0, 1e-12);
    EXPECT_NEAR(uv[1], 1.0, 1e-12);
    EXPECT_NEAR(t, 0.625, 1e-12);
}

TEST(RefineCurveIsoCrossing, AFailedStartFails)
{
    Model m({0, 0.5, 0, 2, 0.5, 0});
    double uv[2] = {0.7, 0.5}, point[3] = {0.7, 0.5, 0}, t = 0.35;
    EXPECT_EQ(
        refine_curve_iso_crossing_catia(m.block.slots(), SURFACE, CURVE, 3, uv, point, 1e-6, &t),
        -1);
    EXPECT_EQ(
        refine_curve_iso_crossing_catia(m.block.slots(), SURFACE, SURFACE, 1, uv, point, 1e-6, &t),
        -1);
    // a point that cannot be projected onto the surface: no surface at all
    EXPECT_EQ(refine_curve_iso_crossing_catia(m.block.slots(), 0, CURVE, 1, uv, point, 1e-6, &t),
              -1);
}

} // namespace
