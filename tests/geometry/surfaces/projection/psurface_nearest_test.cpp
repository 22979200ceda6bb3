#include "geometry/surfaces/projection/psurface_nearest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/projection/psurface_point_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/support/geometry/surface_inversion_fixtures.h"

using namespace surface_test;

namespace {

struct Filled {
    Psurface_Workspace_Guard release;
    explicit Filled(const GCO_Psurface* ps)
    {
        EXPECT_EQ(fill_psurface_projection_workspace(ps), 0);
    }
};

// Two ridges along v, the one at u = 4.5 higher than the one at u = 1.5: a
// point high above the middle has a local nearest point on each.
GCO_Psurface* two_ridges()
{
    return make_net(3, 3, uniform_knots(9, 3), uniform_knots(4, 3), [](int i, int j) {
        const double z[9] = {0, 0.2, 0.6, 0.2, 0, 0.3, 0.9, 0.3, 0};
        return std::vector<double>{j * 0.75, i * 1.0, z[j]};
    });
}

TEST(PsurfaceSecondDerivs, AgreeWithDifferencesOfTheFirst)
{
    struct Case {
        const char* name;
        GCO_Psurface* (*make)();
        double uv[2];
    };
    const Case cases[] = {
        {"polynomial", two_ridges, {2.3, 0.4}},
        {"rational sphere", sphere_net, {1.3, 0.7}},
        {"rational cylinder", cylinder_net, {2.9, 0.5}},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = c.make();
        {
            Filled w(ps);
            double E[18];
            ASSERT_EQ(eval_psurface_second_derivs(c.uv, ps, E), 0) << c.name;
            const double h = 1e-6;
            for (int d = 0; d < 2; ++d) {
                double a[2] = {c.uv[0], c.uv[1]}, b[2] = {c.uv[0], c.uv[1]}, A[9], B[9], S[9];
                a[d] -= h;
                b[d] += h;
                int hu = -1, hv = -1;
                ASSERT_EQ(eval_psurface_point_derivs(a, ps, A, &hu, &hv), 0);
                ASSERT_EQ(eval_psurface_point_derivs(b, ps, B, &hu, &hv), 0);
                ASSERT_EQ(eval_psurface_point_derivs(c.uv, ps, S, &hu, &hv), 0);
                for (int e = 0; e < 9; ++e) EXPECT_NEAR(E[e], S[e], 1e-12) << c.name;
                // d/du of Su is Suu, of Sv is Suv; d/dv of Sv is Svv
                for (int e = 0; e < 3; ++e) {
                    const double dSu = (B[3 + e] - A[3 + e]) / (2 * h);
                    const double dSv = (B[6 + e] - A[6 + e]) / (2 * h);
                    if (d == 0) {
                        EXPECT_NEAR(E[9 + e], dSu, 1e-6) << c.name << " Suu " << e;
                        EXPECT_NEAR(E[12 + e], dSv, 1e-6) << c.name << " Suv " << e;
                    } else {
                        EXPECT_NEAR(E[15 + e], dSv, 1e-6) << c.name << " Svv " << e;
                    }
                }
            }
        }
        free_psurface(&ps);
    }
}

TEST(PsurfaceNearest, FindsTheNearerRidgeFromTheFartherOne)
{
    GCO_Psurface* ps = two_ridges();
    const double P[3] = {3.0, 0.5, 4.0};
    // the local answer on the lower ridge, from a start there
    double low[2] = {1.5, 0.5}, R[9];
    ASSERT_EQ(project_point_to_psurface(P, ps, 1e-12, 1, 0, R, low), 0);
    ASSERT_LT(low[0], 3.0);
    const double d_low = dist(R, P);
    {
        Filled w(ps);
        const Psurface_Nearest known{{low[0], low[1]}, d_low};
        Psurface_Nearest found{};
        ASSERT_EQ(search_psurface_nearest(P, ps, &known, &found), 0);
        EXPECT_GT(found.uv[0], 3.0);
        EXPECT_LT(found.distance, d_low - 0.1);
        // the nearer point stands against a second search, and a search
        // without a known point ends on it
        Psurface_Nearest again{};
        EXPECT_EQ(search_psurface_nearest(P, ps, &found, &again), 1);
        ASSERT_EQ(search_psurface_nearest(P, ps, nullptr, &again), 0);
        EXPECT_NEAR(again.distance, found.distance, 1e-12);
        EXPECT_NEAR(again.uv[0], found.uv[0], 1e-6);
        // a stationary point of the distance there: P - S along the normal
        double S[9];
        int hu = -1, hv = -1;
        ASSERT_EQ(eval_psurface_point_derivs(found.uv, ps, S, &hu, &hv), 0);
        const double r[3] = {P[0] - S[0], P[1] - S[1], P[2] - S[2]};
        const double su = std::sqrt(S[3] * S[3] + S[4] * S[4] + S[5] * S[5]);
        EXPECT_NEAR((r[0] * S[3] + r[1] * S[4] + r[2] * S[5]) / su, 0.0, 1e-10);
        EXPECT_NEAR(dist(S, P), found.distance, 1e-14);
    }
    // without a start the projection answers on the higher ridge
    double uv[2] = {0, 0};
    ASSERT_EQ(project_point_to_psurface(P, ps, 1e-9, 0, 0, R, uv), 0);
    EXPECT_GT(uv[0], 3.0);
    EXPECT_LT(dist(R, P), d_low - 0.1);
    free_psurface(&ps);
}

TEST(PsurfaceNearest, RefusesNetsWithoutAHull)
{
    // a weight that is not positive leaves the hull bounds nothing to stand on
    GCO_Psurface* ps = make_net(
        1, 1, {0, 1}, {0, 1},
        [](int i, int j) {
            return std::vector<double>{double(j), double(i), 0, i == 1 && j == 1 ? -1.0 : 1.0};
        },
        true);
    {
        Filled w(ps);
        const double P[3] = {0.2, 0.2, 1};
        Psurface_Nearest found{};
        EXPECT_EQ(search_psurface_nearest(P, ps, nullptr, &found), -1);
    }
    // nor does a workspace that holds another surface
    GCO_Psurface* other = two_ridges();
    {
        Filled w(other);
        const double P[3] = {0.2, 0.2, 1};
        Psurface_Nearest found{};
        EXPECT_EQ(search_psurface_nearest(P, ps, nullptr, &found), -1);
        double E[18];
        const double uv[2] = {0.5, 0.5};
        EXPECT_EQ(eval_psurface_second_derivs(uv, ps, E), -1);
    }
    free_psurface(&other);
    free_psurface(&ps);
}

TEST(PsurfaceNearest, BoundsKeptInTheCacheServeLaterSearches)
{
    GCO_Psurface* ps = two_ridges();
    const double P[3] = {3.0, 0.5, 4.0};
    {
        Filled w(ps);
        Psurface_Nearest first{}, second{};
        ASSERT_EQ(search_psurface_nearest(P, ps, nullptr, &first), 0);
        ASSERT_NE(ps->eval_cache, nullptr);
        const double* bounds = ps->eval_cache->nearest_bounds;
        ASSERT_NE(bounds, nullptr);
        ASSERT_EQ(search_psurface_nearest(P, ps, nullptr, &second), 0);
        EXPECT_EQ(ps->eval_cache->nearest_bounds, bounds);
        EXPECT_EQ(second.distance, first.distance);
    }
    free_psurface(&ps);
}

} // namespace
