/*
 * Checks that create_3pt_plane builds a plane record whose frame follows its three points, and
 * that it refuses points that fix no plane. A table of hand-worked cases is compared field by
 * field, then degenerate and null inputs must return -1, and a last case sits just above the
 * tolerance. Each plane that is created goes back through free_plane.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/surface_records.h"
#include "geometry/curves/curve_intersect.h"

namespace {

const double kHalfRoot2 = std::sqrt(0.5);

struct Plane_Case {
    const char* name;
    double p0[3], p1[3], p2[3];
    // The plane equation is a*x + b*y + c*z + d = 0, so d is minus the normal dotted with p0: in
    // the first case -(0*1 + -1*2 + 0*3) = 2.
    double normal[3], d, u[3], v[3];
};

// Axes worked out by hand: u along p1 - p0, the normal along u x (p2 - p0), v = normal x u.
const Plane_Case kPlaneCases[] = {
    {"u along x, p2 above", {1, 2, 3}, {4, 2, 3}, {1, 2, 5}, {0, -1, 0}, 2.0, {1, 0, 0}, {0, 0, 1}},
    {"u along y, p2 to the right",
     {0, 0, 0},
     {0, 3, 0},
     {5, 5, 0},
     {0, 0, -1},
     0.0,
     {0, 1, 0},
     {1, 0, 0}},
    {"tilted u",
     {1, 1, 1},
     {2, 2, 1},
     {1, 1, 4},
     {kHalfRoot2, -kHalfRoot2, 0},
     0.0,
     {kHalfRoot2, kHalfRoot2, 0},
     {0, 0, 1}},
    // p2 not perpendicular to u: v is still the in-plane perpendicular of u, not p2 - p0.
    {"oblique p2", {0, 0, 7}, {2, 0, 7}, {5, 4, 7}, {0, 0, 1}, -7.0, {1, 0, 0}, {0, 1, 0}},
};

TEST(ThreePointPlane, AxesFollowTheFirstTwoPoints)
{
    for (const Plane_Case& c : kPlaneCases) {
        SCOPED_TRACE(c.name);
        GCO_Plane* pl = nullptr;
        ASSERT_EQ(create_3pt_plane(c.p0, c.p1, c.p2, &pl), 0);
        ASSERT_NE(pl, nullptr);
        EXPECT_EQ(pl->record_type, 22);
        EXPECT_NEAR(pl->a, c.normal[0], 1e-15);
        EXPECT_NEAR(pl->b, c.normal[1], 1e-15);
        EXPECT_NEAR(pl->c, c.normal[2], 1e-15);
        EXPECT_NEAR(pl->d, c.d, 1e-14);
        for (int i = 0; i < 3; ++i) {
            // The origin must be p0 bit for bit, while the computed axes are allowed rounding.
            EXPECT_EQ(pl->org[i], c.p0[i]);
            EXPECT_NEAR(pl->uvec[i], c.u[i], 1e-15);
            EXPECT_NEAR(pl->vvec[i], c.v[i], 1e-15);
        }
        free_plane(&pl);
    }
}

TEST(ThreePointPlane, DegeneratePointsGiveNoPlane)
{
    const double o[3] = {1, 1, 1};
    const struct {
        const char* name;
        double p1[3], p2[3];
    } cases[] = {
        {"p1 on p0", {1, 1, 1}, {2, 3, 4}},
        {"p1 within 1e-8 of p0", {1 + 5e-9, 1, 1}, {2, 3, 4}},
        {"p2 on p0", {2, 1, 1}, {1, 1, 1}},
        {"p2 on the line", {2, 1, 1}, {-7, 1, 1}},
        {"p2 within 1e-8 of the line", {2, 1, 1}, {5, 1 + 5e-9, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A non-null start value, never dereferenced, makes the null check below prove that a
        // failed call clears the output.
        GCO_Plane* pl = reinterpret_cast<GCO_Plane*>(&pl);
        EXPECT_EQ(create_3pt_plane(o, c.p1, c.p2, &pl), -1);
        EXPECT_EQ(pl, nullptr);
    }
    GCO_Plane* pl = nullptr;
    EXPECT_EQ(create_3pt_plane(nullptr, o, o, &pl), -1);
    EXPECT_EQ(create_3pt_plane(o, o, o, nullptr), -1);
}

// Just above the tolerance the points still give a plane.
TEST(ThreePointPlane, PointsJustAboveTheToleranceGiveAPlane)
{
    // p1 lies 2e-8 from p0, yet u must still come out at unit length.
    const double p0[3] = {0, 0, 0}, p1[3] = {2e-8, 0, 0}, p2[3] = {1, 1, 0};
    GCO_Plane* pl = nullptr;
    ASSERT_EQ(create_3pt_plane(p0, p1, p2, &pl), 0);
    EXPECT_NEAR(pl->uvec[0], 1.0, 1e-15);
    EXPECT_NEAR(pl->c, 1.0, 1e-15);
    free_plane(&pl);
}

} // namespace
