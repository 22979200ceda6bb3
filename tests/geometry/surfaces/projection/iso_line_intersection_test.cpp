#include "geometry/surfaces/projection/iso_line_intersection.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_inversion.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// The plane z = 0 (u along x, v along y) in slot 1, a cylinder of radius 1
// about z (a srev with the generator x = 1, u = z / 10) in slot 2.
struct Iso_Scene {
    Block b{4};
    Iso_Scene()
    {
        b.put(1, GCO_PLANE, plane_xy());
        b.put(2, GCO_SREVOLUTION,
              srev_about_z(GCO_STRING, line_string(1, 0, 0, 1, 0, 10), 0.0, 2.0 * kPi));
    }
};

} // namespace

TEST(CurveIsoLineIntersection, ALineAcrossAPlaneIsoLineMeetsItAtTheCrossing)
{
    struct Case {
        const char* name;
        int fixed;
        double uv[2];
        double from[3], to[3];
        double crossing[3];
        double t;
    } cases[] = {
        // u = 1 is the line x = 1; the edge crosses it square at y = 0.3.
        {"constant u, square", 1, {1.0, 0.0}, {0, 0.3, 0}, {2, 0.3, 0}, {1, 0.3, 0}, 0.5},
        // v = 0.7 is the line y = 0.7; the edge crosses it at 45 degrees.
        {"constant v, oblique", 2, {0.1, 0.7}, {0, 0, 0}, {2, 2, 0}, {0.7, 0.7, 0}, 0.35},
    };
    for (const Case& c : cases) {
        Iso_Scene s;
        GCO_String* edge = line_string(c.from[0], c.from[1], c.from[2], c.to[0], c.to[1], c.to[2]);
        double uv[2] = {c.uv[0], c.uv[1]}, point[3] = {c.from[0] + 0.2, c.from[1], 0.05}, t = -1;
        const double held = c.uv[c.fixed - 1];
        EXPECT_EQ(intersect_curve_with_iso_line(edge, GCO_STRING, s.b.slots(), 1, c.fixed, uv,
                                                point, 1e-9, &t),
                  0)
            << c.name;
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(point[k], c.crossing[k], 1e-9) << c.name;
        EXPECT_NEAR(t, c.t, 1e-9) << c.name;
        // The held parameter comes back exactly as passed in.
        EXPECT_EQ(uv[c.fixed - 1], held) << c.name;
        EXPECT_NEAR(uv[2 - c.fixed], c.crossing[2 - c.fixed], 1e-9) << c.name;
        free_string(&edge);
    }
}

TEST(CurveIsoLineIntersection, FiveRoundsWithoutConvergenceStillReturnTheLastCurvePoint)
{
    // A line off the cylinder, crossing the circle z = 5 (u = 0.5) only in
    // projection: each round moves the point by a share of the last move.
    Iso_Scene s;
    GCO_String* edge = line_string(3, -4, 1, 3, 4, 9);
    double uv[2] = {0.5, 0.0}, point[3] = {3, -4, 1}, t;
    ASSERT_EQ(
        intersect_curve_with_iso_line(edge, GCO_STRING, s.b.slots(), 2, 1, uv, point, 1e-9, &t), 0);
    double foot[3], pt, d;
    ASSERT_EQ(project_point_to_string(edge, point, foot, &pt, &d), 0);
    EXPECT_LT(d, 1e-9); // the point is the curve's
    EXPECT_EQ(uv[0], 0.5);
    // Not converged: another call still moves it by more than the tolerance.
    double again[3] = {point[0], point[1], point[2]};
    ASSERT_EQ(
        intersect_curve_with_iso_line(edge, GCO_STRING, s.b.slots(), 2, 1, uv, again, 1e-9, &t), 0);
    const double moved = std::sqrt((again[0] - point[0]) * (again[0] - point[0]) +
                                   (again[1] - point[1]) * (again[1] - point[1]) +
                                   (again[2] - point[2]) * (again[2] - point[2]));
    EXPECT_GT(moved, 1e-9);
    free_string(&edge);
}

TEST(CurveIsoLineIntersection, AFailedProjectionReturnsAtOnceWithPointAndParametersKept)
{
    Iso_Scene s;
    GCO_String* edge = line_string(0, 0.3, 0, 2, 0.3, 0);
    double uv[2] = {1.0, 0.25}, point[3] = {0.5, 0.3, 0.0}, t = 7;
    // Slot 3 holds no surface: the projection fails.
    EXPECT_EQ(
        intersect_curve_with_iso_line(edge, GCO_STRING, s.b.slots(), 3, 1, uv, point, 1e-9, &t),
        -1);
    EXPECT_EQ(point[0], 0.5);
    EXPECT_EQ(uv[0], 1.0);
    EXPECT_EQ(uv[1], 0.25);
    // A fixed parameter other than 1 or 2 is refused.
    EXPECT_EQ(
        intersect_curve_with_iso_line(edge, GCO_STRING, s.b.slots(), 1, 3, uv, point, 1e-9, &t),
        -1);
    free_string(&edge);
}
