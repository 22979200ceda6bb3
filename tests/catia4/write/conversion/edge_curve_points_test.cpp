// Points of an edge's 3D curve for the edge-curve fixing: a (u, v) point
// snapped onto the curve, and the curve's crossing with an iso line. The
// surface is the flat patch X(u, v) = (u, v, 0) over [0, 2] x [0, 2].
#include "catia4/write/conversion/edge_curve_points.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "gco/store/create_modes.h"
#include "tests/support/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;

constexpr int SURFACE = 1, CURVE = 2;

// Pole (i, j) lies at (2j, 2i, 0), so j steps along u and i along v. Over the knots 0 and 2 this
// makes x = u and y = v: (0.7, 0.8) maps to (0.7, 0.8, 0).
GCO_Psurface* flat_patch()
{
    return surface_test::make_net(1, 1, {0, 2}, {0, 2}, [](int i, int j) {
        return std::vector<double>{2.0 * j, 2.0 * i, 0.0};
    });
}

// Takes the coordinates as one flat x, y, z list, so six numbers make a curve of two points.
GCO_String* string_of(const std::vector<double>& xyz)
{
    return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(xyz.size() / 3), xyz.data(),
                         GCO_STRING_END);
}

// The surface goes in slot 1 and the curve in slot 2; slot 0 is left unfilled, and the failure
// cases use id 0 for a missing record.
struct Model {
    Block block{3};
    explicit Model(const std::vector<double>& curve)
    {
        block.put(SURFACE, GCO_PSURFACE, flat_patch());
        block.put(CURVE, GCO_STRING, string_of(curve));
    }
};

// S holds the surface point, then the derivatives along u and v, three numbers each.
struct Snap {
    int result;
    double uv[2], t, C[3], S[9];
};

// Marks t, C[0] and S[0] with -7, a value no test expects as a result, so a call that leaves its
// outputs alone can be told from one that writes them. The ids can be replaced to provoke
// failures.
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
    // The curve runs along v = 0.5 from x = 0 to 2 while t goes from 0 to 1. The nearest point to
    // (0.7, 0.8) therefore keeps u = 0.7, takes v = 0.5 and has t = 0.7 / 2 = 0.35.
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
    // Only C carries the curve's height of 0.3; S is the point below it on the patch, at z = 0.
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
    // The height is x / 2, so at x = 0.7 the curve is still 0.35 above the patch, and it reaches z
    // = 0 only at x = 0, where t = 0.
    Model m({0, 0.5, 0, 2, 0.5, 1});
    const Snap s = snap(m, 0.7, 0.8);
    ASSERT_EQ(s.result, 0);
    EXPECT_NEAR(s.uv[0], 0.0, 1e-5);
    EXPECT_NEAR(s.uv[1], 0.5, 1e-9);
    EXPECT_NEAR(s.t, 0.0, 1e-5);
}

// A failure must return -1 and leave uv as it was passed in, hence the exact comparisons.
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

TEST(RefineCurveIsoCrossing, AFailedStartFails)
{
    // uv, point and t agree with each other on the curve (x = 0.7 at t = 0.35), so the failures
    // come from the arguments: first the iso direction 3, then a surface id given as the curve.
    Model m({0, 0.5, 0, 2, 0.5, 0});
    double uv[2] = {0.7, 0.5}, point[3] = {0.7, 0.5, 0}, t = 0.35;
    EXPECT_EQ(
        refine_curve_iso_crossing_catia(m.block.slots(), SURFACE, CURVE, 3, uv, point, 1e-6, &t),
        -1);
    EXPECT_EQ(
        refine_curve_iso_crossing_catia(m.block.slots(), SURFACE, SURFACE, 1, uv, point, 1e-6, &t),
        -1);
}

} // namespace
