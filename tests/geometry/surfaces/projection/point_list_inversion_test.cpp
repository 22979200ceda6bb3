// Inversion of point lists onto surfaces: marching along the list from
// extrapolated start values, both halves of a list, and the failure messages.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

namespace {

// Every foot and every (u,v) give back the point.
void expect_on_surface(Block& b, int id, const std::vector<double>& P, const std::vector<double>& S,
                       const std::vector<double>& uv)
{
    // P fixes the number of points; S must hold 9 n numbers and uv 2 n.
    const int n = static_cast<int>(P.size() / 3);
    std::vector<double> Q(3 * n);
    // A failed ASSERT leaves only this helper, and the calling test carries on after it.
    ASSERT_EQ(eval_surface_pts(b.slots(), id, n, uv.data(), Q.data()), 0);
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c) {
            // Two separate checks: S is the foot the inversion stored, Q is what its (u, v)
            // evaluate to. Either could be wrong while the other is right.
            EXPECT_NEAR(S[9 * k + c], P[3 * k + c], 1e-9) << k;
            EXPECT_NEAR(Q[3 * k + c], P[3 * k + c], 1e-9) << k;
        }
}

} // namespace

TEST(InvertPointListOnSurface, HelixAcrossACylinderSeam)
{
    // Points of a helix on the unit cylinder running through angle 0.
    for (int n : {1, 2, 7, 12}) {
        // The surface sits in slot 1 of two, so an entry that ignored the id it is given would not
        // find it.
        Block b(2);
        b.put(1, GCO_CYLINDER, cylinder(1.0));
        std::vector<double> P;
        for (int k = 0; k < n; ++k) {
            // max keeps n = 1 from dividing by zero and puts the single point at -0.6. With n = 7
            // the step is 0.2 and point 3 falls on the seam up to rounding; with n = 12 points 5
            // and 6 straddle it at about -0.055 and 0.055.
            const double a = -0.6 + 1.2 * k / std::max(1, n - 1);
            P.insert(P.end(), {std::cos(a), std::sin(a), 0.1 * k});
        }
        std::vector<double> S(9 * n), uv(2 * n);
        ASSERT_EQ(
            invert_point_list_on_surface(P.data(), n, b.slots(), 1, 1e-8, S.data(), uv.data()), 0)
            << n;
        expect_on_surface(b, 1, P, S, uv);
        // The height has just one right value, so u can be compared directly. The angle is left to
        // the position check, since -0.6 and 2 pi - 0.6 are the same place.
        for (int k = 0; k < n; ++k) EXPECT_NEAR(uv[2 * k], 0.1 * k, 1e-9); // u along the axis
    }
}

TEST(InvertPointListMarching, EachPointFollowsItsPredecessors)
{
    Block b(2);
    b.put(1, GCO_SPHERE, sphere(2.0));
    std::vector<double> P;
    // Nine points on the circle at latitude 0.4, spaced 0.3 radians apart, so the angle ends at
    // 2.4.
    for (int k = 0; k < 9; ++k) {
        const double a = 0.3 * k;
        P.insert(P.end(), {2 * std::cos(a) * std::cos(0.4), 2 * std::sin(a) * std::cos(0.4),
                           2 * std::sin(0.4)});
    }
    std::vector<double> S(9 * 9), uv(18);
    ASSERT_EQ(invert_point_list_marching(P.data(), 9, b.slots(), 1, 1e-8, S.data(), uv.data()), 0);
    expect_on_surface(b, 1, P, S, uv);
}

TEST(InvertPointListFromStart, StartOutsideTheBoxIsClampedFirst)
{
    Block b(2);
    b.put(1, GCO_CYLINDER, cylinder(1.0));
    // Three points at height 0.5, a quarter turn apart: 0, 90 and 180 degrees.
    const std::vector<double> P{1, 0, 0.5, 0, 1, 0.5, -1, 0, 0.5};
    // The first pair is the start value, far below the list's height of 0.5. It is overwritten by
    // the result, and the check below covers it with the other two.
    std::vector<double> S(27), uv{-50000, -3, 0, 0, 0, 0};
    // The radial direction at the first point, (1, 0, 0.5).
    const Vec3 outward{1, 0, 0};
    ASSERT_EQ(
        invert_point_list_from_start(P.data(), 3, b.slots(), 1, 1e-8, outward, S.data(), uv.data()),
        0);
    expect_on_surface(b, 1, P, S, uv);
}

TEST(InvertPointListOnSurface, FailedProjectionsAreReported)
{
    Block b(2);
    b.put(1, GCO_STRING, line_string(0, 0, 0, 1, 0, 0)); // no surface
    Log_Capture log;
    // x equals the index, so the location in a message tells which point failed. The second half
    // of four is points 2 and 3; its second point is index 3, hence the 3.0 expected below.
    const std::vector<double> P{0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0};
    std::vector<double> S(36), uv(8);
    EXPECT_EQ(invert_point_list_on_surface(P.data(), 4, b.slots(), 1, 1e-8, S.data(), uv.data()),
              -1);
    // the second half is marched first, from its second point
    EXPECT_TRUE(log.has("Error in defining normal of first point of list\n"
                        "  at location 3.000000000 0.000000000 0.000000000\n"));
    // A single point has no halves and gets a wording of its own. The same capture is still open,
    // so this message is looked for next to the earlier ones.
    EXPECT_EQ(invert_point_list_on_surface(P.data(), 1, b.slots(), 1, 1e-8, S.data(), uv.data()),
              -1);
    EXPECT_TRUE(log.has("Error in defining normal of only point of list\n"
                        "  at location 0.000000000 0.000000000 0.000000000\n"));
}

TEST(ReprojectPointGlobally, TakesOnlyABetterMiss)
{
    Block b(2);
    b.put(1, GCO_PLANE, plane_xy());
    // The point is 0.5 above the plane. The miss is a squared distance, 0.5 * 0.5 = 0.25, and best
    // has to be given in the same measure.
    const double P[3] = {1, 2, 0.5};
    double S[9] = {}, uv[2] = {7, 7}, best = 0.1;
    // 0.25 is no improvement on 0.1, so the call is refused and the marker value 7 in uv has to
    // survive.
    EXPECT_EQ(reproject_point_globally(P, b.slots(), 1, 1e-8, &best, S, uv), -1); // miss 0.25
    EXPECT_EQ(uv[0], 7.0);
    best = 1.0;
    EXPECT_EQ(reproject_point_globally(P, b.slots(), 1, 1e-8, &best, S, uv), 0);
    // best is also an output: on success it takes the new miss, 0.25 in place of 1.0.
    EXPECT_DOUBLE_EQ(best, 0.25);
    EXPECT_DOUBLE_EQ(uv[0], 1.0);
    EXPECT_DOUBLE_EQ(uv[1], 2.0);
}

TEST(InvertPointListFromPsurfaceBoundary, StartsAtAnEndOnTheBoundary)
{
    // A curved open bicubic patch; the list runs in from its (0, 0) corner,
    // which the corner search answers, or (reversed) out to it.
    Block b(3);
    const std::vector<double> K = uniform_knots(4, 3);
    b.put(1, GCO_PSURFACE, make_net(3, 3, K, K, [](int i, int j) {
              return std::vector<double>{1.0 * j, 1.0 * i, 0.1 * (j - 1.5) * (i - 1.5)};
          }));
    b.put(2, GCO_CYLINDER, cylinder(1.0));
    for (bool outward : {false, true}) {
        // Six pairs from (0, 0) to (0.5, 0.25). For the outward run three swaps reverse them pair
        // by pair, 0 with 5, 1 with 4 and 2 with 3, so u and v stay together and the corner comes
        // last.
        std::vector<double> uvs;
        for (int k = 0; k < 6; ++k) uvs.insert(uvs.end(), {0.1 * k, 0.05 * k});
        if (outward)
            for (size_t k = 0; k < uvs.size() / 4; ++k)
                for (int c = 0; c < 2; ++c)
                    std::swap(uvs[2 * k + c], uvs[uvs.size() - 2 - 2 * k + c]);
        std::vector<double> P(18), S(54), uv(12);
        ASSERT_EQ(eval_surface_pts(b.slots(), 1, 6, uvs.data(), P.data()), 0);
        ASSERT_EQ(invert_point_list_from_psurface_boundary(P.data(), 6, b.slots(), 1, 1e-8,
                                                           S.data(), uv.data()),
                  0)
            << outward;
        // Parameters can be compared here because x grows steadily with u and y with v, so each
        // point has one (u, v). This also shows that the outward list is answered in the order
        // given.
        for (int k = 0; k < 12; ++k) EXPECT_NEAR(uv[k], uvs[k], 1e-7) << outward << " " << k;
    }
    // not applicable: another kind, or a single point
    std::vector<double> P{1, 0, 0, 0, 1, 0}, S(18), uv(4);
    // Both points lie on the unit cylinder, so the refusal is about the kind of surface and not
    // about a miss.
    EXPECT_EQ(invert_point_list_from_psurface_boundary(P.data(), 2, b.slots(), 2, 1e-8, S.data(),
                                                       uv.data()),
              -1);
    // Slot 1 is the net accepted above; only the count of one rules this call out.
    EXPECT_EQ(invert_point_list_from_psurface_boundary(P.data(), 1, b.slots(), 1, 1e-8, S.data(),
                                                       uv.data()),
              -1);
}
