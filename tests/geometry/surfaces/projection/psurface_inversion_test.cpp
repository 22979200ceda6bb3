#include "geometry/surfaces/projection/psurface_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/surfaces/projection/psurface_point_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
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

TEST(SolveUvIncrement, StepsInTheTangentPlane)
{
    struct Case {
        const char* name;
        double Su[3], Sv[3], P[3];
        int rc;
        double du, dv, residual;
    };
    const Case cases[] = {
        {"no tangents", {0, 0, 0}, {0, 0, 1e-8}, {3, 4, 5}, -1, 0, 0, 0},
        // a collapsed u tangent: v alone, and the whole distance as residual
        {"Su zero", {0, 0, 0}, {0, 2, 0}, {3, 4, 5}, 0, 0, 2, std::sqrt(50.0)},
        {"Sv zero", {2, 0, 0}, {0, 0, 0}, {3, 4, 5}, 0, 1.5, 0, std::sqrt(50.0)},
        {"orthogonal", {2, 0, 0}, {0, 4, 0}, {3, 4, 5}, 0, 1.5, 1, 5},
        // (2, 3, 0) = -1 Su + 3 Sv: the tangential part in the skew frame
        {"skew", {1, 0, 0}, {1, 1, 0}, {2, 3, 7}, 0, -1, 3, std::sqrt(19.0)},
        // a long u tangent keeps the v step to a tenth of the u step
        {"slow v, large", {100, 0, 0}, {0, 1, 0}, {100, 0.5, 0}, 0, 1, 0.1, std::hypot(100, 0.5)},
        {"slow v, half", {100, 0, 0}, {0, 1, 0}, {10, 3, 0}, 0, 0.1, 0.05, std::hypot(10, 3)},
        {"slow v, opposite", {100, 0, 0}, {0, 1, 0}, {10, -3, 0}, 0, 0.1, -0.05, std::hypot(10, 3)},
        {"slow u", {0, 1, 0}, {100, 0, 0}, {100, 0.5, 0}, 0, 0.1, 1, std::hypot(100, 0.5)},
        {"slow u, half", {0, 1, 0}, {100, 0, 0}, {10, 3, 0}, 0, 0.05, 0.1, std::hypot(3, 10)},
        // parallel tangents of like length: half of each projection
        {"parallel", {1, 0, 0}, {2, 0, 0}, {3, 4, 5}, 0, 1.5, 0.75, 3},
    };
    for (const Case& c : cases) {
        const double S[9] = {0, 0, 0, c.Su[0], c.Su[1], c.Su[2], c.Sv[0], c.Sv[1], c.Sv[2]};
        double du = 9, dv = 9, res = 9;
        int parallel = 9;
        ASSERT_EQ(solve_uv_increment(c.P, S, &du, &dv, &res, &parallel), c.rc) << c.name;
        if (c.rc != 0) continue;
        EXPECT_NEAR(du, c.du, 1e-12) << c.name;
        EXPECT_NEAR(dv, c.dv, 1e-12) << c.name;
        EXPECT_NEAR(res, c.residual, 1e-12) << c.name;
        EXPECT_EQ(parallel, 0) << c.name;
    }
}

TEST(SolveUvIncrement, NearlyParallelTangentsOfVeryDifferentLengths)
{
    // |eu x ev| = 0.01: the halves along each tangent when they do not cancel
    const double S[9] = {0, 0, 0, 100, 0, 0, 1, 0.01, 0};
    const double lv = std::hypot(1.0, 0.01);
    double du, dv, res;
    int parallel = 9;
    const double P[3] = {1, 0, 0};
    ASSERT_EQ(solve_uv_increment(P, S, &du, &dv, &res, &parallel), 0);
    EXPECT_EQ(parallel, 0);
    EXPECT_NEAR(du, 0.5 / 100, 1e-12);
    EXPECT_NEAR(dv, 0.5 / lv / lv, 1e-12);
    EXPECT_NEAR(res, 0.5 + 0.5 / lv, 1e-12);
    // where the halves cancel the skew frame decides, and says so
    const double Q[3] = {-0.01 / (1 + 1 / (lv * lv)) / (lv * lv), 1, 0};
    ASSERT_EQ(solve_uv_increment(Q, S, &du, &dv, &res, &parallel), 0);
    EXPECT_EQ(parallel, 1);
}

// Degree 1 in u on knots 0 1 2 3 4 (four spans), or on 0 4 (one span).
GCO_Psurface* ladder(bool one_span)
{
    const std::vector<double> U =
        one_span ? std::vector<double>{0, 4} : std::vector<double>{0, 1, 2, 3, 4};
    return make_net(1, 1, U, {0, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0.0};
    });
}

TEST(DampPsurfaceStep, ReversalsRangeSpansAndWraps)
{
    struct Case {
        const char* name;
        bool one_span;
        double u, du, prev_du, prev_dv;
        int hint, wrap, k;
        double u_new;
        int cross;
    };
    const Case cases[] = {
        {"exact reversal", false, 1.5, -0.2, 0.2, 0, 1, 0, 5, 1.4, 0},
        {"twice as long", false, 1.5, -0.4, 0.2, 0, 1, 0, 5, 1.4, 0},
        {"shorter", false, 1.5, -0.1, 0.2, 0, 1, 0, 5, 1.42, 0},
        {"at right angles", false, 1.5, 0.2, 0, 0.3, 1, 0, 5, 1.7, 0},
        {"after a tiny step", false, 1.5, -0.2, 1e-13, 0, 1, 0, 5, 1.3, 0},
        {"within the span", false, 1.5, 0.4, 0, 0, 1, 0, 5, 1.9, 0},
        // across the next knot: flagged, and held 1 % into the next span
        {"up across", false, 1.5, 0.6, 0, 0, 1, 0, 5, 0.99 * (2 + 0.01 * 4e-7) + 0.03, 1},
        {"down across", false, 1.5, -0.6, 0, 0, 1, 0, 5, 0.99, 1},
        // beyond 1.5 knot ranges: 0.75 of the range
        {"range up", true, 0.5, 10, 0, 0, 0, 0, 5, 3.5, 0},
        {"range down", true, 3.5, -10, 0, 0, 0, 0, 5, 0.5, 0},
        {"first iterations stop at the end", true, 3.9, 0.5, 0, 0, 0, 0, 0, 4.0, 0},
        {"later ones may leave", true, 3.9, 0.5, 0, 0, 0, 0, 2, 4.4, 0},
        {"already outside", true, 4.2, 0.1, 0, 0, 0, 0, 1, 4.2, 0},
        {"already below", true, -0.2, -0.1, 0, 0, 0, 0, 0, -0.2, 0},
        {"wrap past the end", true, 3.9, 0.5, 0, 0, 0, 1, 2, 0.0, 1},
        {"wrap past the start", true, 0.1, -0.5, 0, 0, 0, 1, 2, 4.0, 1},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = ladder(c.one_span);
        {
            Filled w(ps);
            double uv[2] = {c.u, 0.5};
            const Uv_Step step{c.du, 0, c.prev_du, c.prev_dv};
            const int wrap[2] = {c.wrap, 0}, hints[2] = {c.hint, 0};
            int cross[2] = {9, 9};
            ASSERT_EQ(damp_psurface_uv_step(uv, step, wrap, hints, ps, c.k, cross), 0);
            if (c.wrap)
                EXPECT_EQ(uv[0], c.u_new) << c.name; // exactly on the other end
            else
                EXPECT_NEAR(uv[0], c.u_new, 1e-12) << c.name;
            EXPECT_EQ(uv[1], 0.5) << c.name;
            EXPECT_EQ(cross[0], c.cross) << c.name;
            EXPECT_EQ(cross[1], 0) << c.name;
        }
        free_psurface(&ps);
    }
}

TEST(DampPsurfaceStep, CountersGrowOnlyWhileEveryStepCrosses)
{
    // u crosses in every step; v misses one step in the middle
    int counters[2] = {0, 0};
    for (int k = 0; k < 21; ++k) {
        const int cross[2] = {1, k == 10 ? 0 : 1};
        count_knot_crossings(cross, counters);
        EXPECT_EQ(counters[0], k + 1);
        EXPECT_EQ(counters[1], k < 10 ? k + 1 : k - 10);
    }
    EXPECT_EQ(counters[0], 21);
    EXPECT_EQ(counters[1], 10);
    const int none[2] = {0, 1};
    count_knot_crossings(none, counters);
    EXPECT_EQ(counters[0], 0);
    EXPECT_EQ(counters[1], 11);
}

TEST(SnapOscillation, OntoTheKnotCrossedOrTheSeam)
{
    const double eps = 4e-7; // 1e-7 of the knot range 0 .. 4
    struct Case {
        const char* name;
        bool one_span;
        double u, saved;
        int counter, hint, wrap;
        int rc;
        double u_new;
    };
    const Case cases[] = {
        {"crossed knot 2", false, 2.3, 1.8, 21, 1, 0, 0, 2.0},
        {"counter at 20", false, 2.3, 1.8, 20, 1, 0, -1, 2.3},
        // from the knot itself: just beside it, on the side it went to
        {"from the knot", false, 2.3, 2.0, 21, 1, 0, 0, 2.0 + 0.0101 * eps},
        {"not crossed", false, 2.3, 2.2, 21, 1, 0, -1, 2.3},
        {"on the seam", true, 4.0 - 1e-8, 3.0, 21, 0, 1, 0, 0.0},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = ladder(c.one_span);
        {
            Filled w(ps);
            double uv[2] = {c.u, 0.5}, S[9];
            const double saved[2] = {c.saved, 0.5};
            int hints[2] = {c.hint, 0};
            const int counters[2] = {c.counter, 0}, wrap[2] = {c.wrap, 0};
            ASSERT_EQ(snap_oscillating_uv_to_knot(uv, saved, hints, ps, S, counters, wrap), c.rc)
                << c.name;
            EXPECT_DOUBLE_EQ(uv[0], c.u_new) << c.name;
            if (c.rc == 0) {
                EXPECT_NEAR(S[0], c.u_new, 1e-9) << c.name; // x = u on this net
            }
        }
        free_psurface(&ps);
    }
}

TEST(PsurfaceRestart, SamplesAndAStartNearTheFoot)
{
    struct Case {
        int code;
        double first;
    };
    for (const Case c : {Case{0, 0.0}, Case{1, 0.02}, Case{2, 0.0}, Case{3, 0.02}}) {
        double s[3];
        psurface_restart_samples(c.code, 0.0, 2.0, s);
        EXPECT_DOUBLE_EQ(s[0], c.first) << c.code;
        EXPECT_DOUBLE_EQ(s[1], 1.0);
        EXPECT_DOUBLE_EQ(s[2], 1.98);
    }
    GCO_Psurface* ps = make_net(3, 3, uniform_knots(6, 3), uniform_knots(5, 3), [](int i, int j) {
        return std::vector<double>{j / 5.0, i / 4.0, 0.05 * std::sin(j + 2.0 * i)};
    });
    const double at[2] = {1.7, 1.1};
    double R[9], P[3], u = 0, v = 0;
    ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, at, R), 0);
    off_surface(R, 0.02, P);
    ASSERT_EQ(psurface_projection_restart(P, ps, &u, &v), 0);
    // a start, not the foot: within a hundredth of it
    EXPECT_NEAR(u, 1.7, 1e-2);
    EXPECT_NEAR(v, 1.1, 1e-2);
    free_psurface(&ps);
}

TEST(SnapToDegenerateSide, OnlyWithinAThousandth)
{
    GCO_Psurface* cone = cone_net();
    {
        Filled w(cone);
        Psurface_Sides sides{{0, 0, 4, 1}, 0, 1, 1, 0};
        const double P[3] = {0, 0, 2};
        struct Case {
            double u, v;
            int rc;
            double u_new, v_new;
        };
        for (const Case c : {Case{1.3, 0.0005, 0, 1.3, 0.0}, Case{1.3, 0.002, -1, 1.3, 0.002},
                             Case{4.5, -0.0005, 0, 4.0, 0.0}}) {
            double uv[2] = {c.u, c.v}, S[9];
            ASSERT_EQ(snap_uv_to_degenerate_side(P, cone, 1e-6, sides, S, uv), c.rc) << c.v;
            EXPECT_EQ(uv[0], c.u_new);
            EXPECT_EQ(uv[1], c.v_new);
            if (c.rc == 0) {
                EXPECT_LT(dist(S, P), 1.0 + 1e-12); // the apex (0, 0, 1)
            }
        }
        // the u sides of the same box
        sides.ucode = 1;
        sides.vcode = 0;
        double low[2] = {0.0004, -0.5}, T[9];
        ASSERT_EQ(snap_uv_to_degenerate_side(P, cone, 1e-6, sides, T, low), 0);
        EXPECT_EQ(low[0], 0.0);
        EXPECT_EQ(low[1], 0.0);
        sides.vcode = 2;
        double high[2] = {1.0, 0.9995};
        ASSERT_EQ(snap_uv_to_degenerate_side(P, cone, 1e-6, sides, T, high), 0);
        EXPECT_EQ(high[1], 1.0);
        sides.ucode = 2;
        sides.vcode = 0;
        double uv[2] = {3.9995, 1.5}, S[9];
        ASSERT_EQ(snap_uv_to_degenerate_side(P, cone, 1e-6, sides, S, uv), 0);
        EXPECT_EQ(uv[0], 4.0);
        EXPECT_EQ(uv[1], 1.0);
    }
    free_psurface(&cone);
}

// ---- the corner and boundary search

// A flat bicubic over [0, 1] x [0, 1] in z = 0 (one span each way).
GCO_Psurface* flat()
{
    return make_net(3, 3, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}, [](int i, int j) {
        return std::vector<double>{j / 3.0, i / 3.0, 0.0};
    });
}

Psurface_Sides sides_of(GCO_Psurface* ps)
{
    Psurface_Sides s{};
    psurface_closed_flags_default(ps, &s.closed_u, &s.closed_v, &s.box);
    psurface_degenerate_flags_default(ps, &s.ucode, &s.vcode, &s.box);
    return s;
}

TEST(PsurfaceBoundary, APointOnACornerIsAnsweredThere)
{
    GCO_Psurface* ps = make_net(3, 3, uniform_knots(6, 3), uniform_knots(5, 3), [](int i, int j) {
        return std::vector<double>{j / 5.0, i / 4.0, 0.05 * std::sin(j + 2.0 * i)};
    });
    const double corners[4][2] = {{0, 0}, {0, 2}, {3, 0}, {3, 2}};
    for (const auto& c : corners) {
        double P[3];
        ASSERT_EQ(eval_psurface_pts(ps, 1, c, P), 0);
        const Psurface_Sides s = sides_of(ps);
        Filled w(ps);
        double uv[2] = {9, 9}, S[9];
        ASSERT_EQ(project_point_to_psurface_boundary(P, ps, 1e-7, s, 0, S, uv), 0);
        EXPECT_EQ(uv[0], c[0]);
        EXPECT_EQ(uv[1], c[1]);
        EXPECT_LT(dist(S, P), 1e-15);
    }
    free_psurface(&ps);
}

TEST(PsurfaceBoundary, FiftyTimesTheToleranceOnlyOnADegenerateSide)
{
    const double tol = 1e-6;
    // 40 tol above the apex on the axis: the apex is the foot, taken at once
    GCO_Psurface* cone = cone_net();
    {
        const Psurface_Sides s = sides_of(cone);
        ASSERT_EQ(s.vcode, 1);
        Filled w(cone);
        const double P[3] = {0, 0, 1 + 40 * tol};
        double uv[2] = {9, 9}, S[9];
        ASSERT_EQ(project_point_to_psurface_boundary(P, cone, tol, s, 0, S, uv), 0);
        EXPECT_EQ(uv[1], 0.0);
        EXPECT_NEAR(dist(S, P), 40 * tol, 1e-12);
    }
    // 40 tol from an ordinary corner, on the surface: found where it is
    GCO_Psurface* ps = flat();
    {
        const Psurface_Sides s = sides_of(ps);
        Filled w(ps);
        const double d = 40 * tol / std::sqrt(2.0), P[3] = {d, d, 0};
        double uv[2] = {9, 9}, S[9];
        ASSERT_EQ(project_point_to_psurface_boundary(P, ps, tol, s, 0, S, uv), 0);
        EXPECT_LT(dist(S, P), tol);
        EXPECT_NEAR(uv[0], d, tol);
        EXPECT_NEAR(uv[1], d, tol);
        // beyond 100 tol from every corner there is nothing to search from
        const double Q[3] = {0.5, 0.5, 0};
        for (double& x : S) x = 7.0;
        uv[0] = uv[1] = 9;
        EXPECT_EQ(project_point_to_psurface_boundary(Q, ps, tol, s, 0, S, uv), -1);
        EXPECT_EQ(uv[0], 9.0);
        EXPECT_EQ(S[0], 7.0);
    }
    free_psurface(&ps);
    free_psurface(&cone);
}

TEST(PsurfaceBoundary, AGivenStartOnAClosedNetPicksTheCornersOfItsHalf)
{
    GCO_Psurface* ps = cylinder_net();
    const Psurface_Sides s = sides_of(ps);
    ASSERT_EQ(s.closed_u, 1);
    Filled w(ps);
    const double P[3] = {1, 0, 0}; // corners (0, 0) and (4, 0) alike
    struct Case {
        double su, u;
    };
    for (const Case c : {Case{3.5, 4.0}, Case{0.5, 0.0}}) {
        double uv[2] = {c.su, 0.2}, S[9];
        ASSERT_EQ(project_point_to_psurface_boundary(P, ps, 1e-7, s, 1, S, uv), 0) << c.su;
        EXPECT_EQ(uv[0], c.u) << c.su;
        EXPECT_EQ(uv[1], 0.0);
    }
    free_psurface(&ps);
}

TEST(PsurfaceBoundary, ASearchBelowTheSeamGoesOnBelowTheTop)
{
    GCO_Psurface* ps = cylinder_net();
    const Psurface_Sides s = sides_of(ps);
    const double at[2] = {4 - 1e-5, 0};
    double P[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, at, P), 0);
    Filled w(ps);
    // a start in the low half: only the corners at u = 0 are searched from
    double uv[2] = {0.3, 0.2}, S[9];
    ASSERT_EQ(project_point_to_psurface_boundary(P, ps, 1e-6, s, 1, S, uv), 0);
    EXPECT_NEAR(uv[0], 4 - 1e-5, 1e-7);
    EXPECT_LT(dist(S, P), 1e-6);
    free_psurface(&ps);
}

// A flat fan: the low u side is the apex (0, 0, 0), v sweeps 0.8 rad.
GCO_Psurface* fan()
{
    return make_net(1, 1, {0, 1}, {0, 1, 2}, [](int i, int j) {
        return std::vector<double>{j * std::cos(0.4 * i), j * std::sin(0.4 * i), 0.0};
    });
}

TEST(PsurfaceBoundary, WalksFromTheCorners)
{
    const double tol = 1e-6;
    struct Case {
        const char* name;
        GCO_Psurface* (*make)();
        double tol;
        double P[3];
        int rc;
        double max_dist; // of the answer from P
        double u, v;     // the answer's (u, v); -1 where any will do
    };
    // 60 tol from the apex of a flat cone, on the generator opposite u = 0
    const double a = 60 * tol / std::sqrt(1.25);
    const Case cases[] = {
        // P on the normal of a corner: both gradients vanish, a step inside, back
        {"stationary closed corner",
         cylinder_net,
         tol,
         {1 + 40 * tol, 0, 0},
         0,
         40 * tol + 1e-12,
         -1,
         0},
        // leaving an open box by more than 0.2 of the step limit ends the walk
        {"leaving the box", flat, 0.01, {-0.2, -0.2, 0}, -1, 0, 0, 0},
        // behind the apex the walk goes round to the other half of a closed u
        {"apex, far side", [] { return cone_net(0.5); }, tol, {-a, 0, 0.5 - a / 2}, 0, tol, 2.0, a},
        // at the fan's apex, steps along u and then v go towards P
        {"fan apex",
         fan,
         tol,
         {40 * tol * std::cos(0.3), 40 * tol * std::sin(0.3), 0},
         0,
         20 * tol,
         -1,
         -1},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = c.make();
        const Psurface_Sides s = sides_of(ps);
        {
            Filled w(ps);
            double uv[2] = {9, 9}, S[9];
            ASSERT_EQ(project_point_to_psurface_boundary(c.P, ps, c.tol, s, 0, S, uv), c.rc)
                << c.name;
            if (c.rc == 0) {
                EXPECT_LE(dist(S, c.P), c.max_dist) << c.name;
                if (c.u >= 0) {
                    EXPECT_NEAR(uv[0], c.u, 1e-6) << c.name;
                }
                if (c.v >= 0) {
                    EXPECT_NEAR(uv[1], c.v, 1e-6) << c.name;
                }
            }
        }
        free_psurface(&ps);
    }
}

TEST(PsurfaceBoundary, CornersOffTheNetAreEvaluated)
{
    // u knots 0 1 2 3 at degree 2 are not clamped: the corner is no pole
    GCO_Psurface* ps = make_net(2, 2, {0, 1, 2, 3}, {0, 0, 1, 1}, [](int i, int j) {
        return std::vector<double>{double(j), double(i), 0.1 * i * j};
    });
    const Psurface_Sides s = sides_of(ps);
    const double corner[2] = {s.box.umax, s.box.vmin};
    double P[3];
    ASSERT_EQ(eval_psurface_pts(ps, 1, corner, P), 0);
    const double* pole = ps->rows[0] + 4 * (ps->ncols - 1);
    ASSERT_GT(dist(P, pole), 0.1);
    Filled w(ps);
    double uv[2], S[9];
    ASSERT_EQ(project_point_to_psurface_boundary(P, ps, 1e-7, s, 0, S, uv), 0);
    EXPECT_EQ(uv[0], corner[0]);
    EXPECT_EQ(uv[1], corner[1]);
    free_psurface(&ps);
}

// ---- the driver

TEST(PsurfaceProjection, AStartAPeriodOutsideAClosedBoxStartsInside)
{
    GCO_Psurface* ps = cylinder_net();
    const double at[2] = {1.3, 0.4};
    double R0[9], P[3];
    ASSERT_EQ(eval_psurface_pts_derivs(ps, 1, at, R0), 0);
    off_surface(R0, 0.05, P);
    for (double shift : {4.0, -4.0}) {
        double uv[2] = {1.3 + shift + 0.01, 0.41}, R[9];
        ASSERT_EQ(project_point_to_psurface(P, ps, 1e-8, 1, 1, R, uv), 0);
        EXPECT_NEAR(uv[0], 1.3, 1e-6) << shift;
        EXPECT_NEAR(uv[1], 0.4, 1e-6) << shift;
    }
    free_psurface(&ps);
}

TEST(PsurfaceProjection, TheWorkspaceIsReleasedOnEveryReturn)
{
    struct Case {
        const char* name;
        GCO_Psurface* (*make)();
        double P[3];
        int rc;
    };
    const Case cases[] = {
        {"corner", flat, {0, 0, 0}, 0},
        // on a bilinear net the grid start is counted 10 tol away: Newton runs
        {"interior",
         [] {
             return make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                 return std::vector<double>{double(j), double(i), 0.1 * i * j};
             });
         },
         {0.3, 0.6, 0.5},
         0},
        {"start is the answer", flat, {0.25, 0.5, 0}, 0},
        {"kind",
         [] {
             GCO_Psurface* p = flat();
             p->kind = 'q';
             return p;
         },
         {0.3, 0.3, 0},
         -1},
        // every weight zero: nothing evaluates, every road fails
        {"nothing evaluates",
         [] {
             return make_net(
                 1, 1, {0, 1}, {0, 1},
                 [](int i, int j) {
                     return std::vector<double>{double(j), double(i), 0, 0};
                 },
                 true);
         },
         {0.3, 0.3, 1},
         -1},
    };
    for (const Case& c : cases) {
        GCO_Psurface* ps = c.make();
        Log_Capture log;
        double uv[2] = {0, 0}, R[9];
        EXPECT_EQ(project_point_to_psurface(c.P, ps, 1e-7, 0, 0, R, uv), c.rc) << c.name;
        EXPECT_EQ(psurface_projection_workspace().surface, nullptr) << c.name;
        EXPECT_EQ(psurface_projection_workspace().block, nullptr) << c.name;
        free_psurface(&ps);
    }
    const double nan3[3] = {std::nan(""), 0, 0};
    GCO_Psurface* ps = flat();
    double uv[2] = {0, 0}, R[9];
    EXPECT_EQ(project_point_to_psurface(nan3, ps, 1e-7, 0, 0, R, uv), -1);
    free_psurface(&ps);
}

TEST(PsurfaceProjection, AnIterationThatKeepsCrossingAKinkEndsOnIt)
{
    // a V of two flat faces meeting along u = 1; P below the fold
    GCO_Psurface* ps = make_net(1, 1, {0, 1, 2}, {0, 1}, [](int i, int j) {
        return std::vector<double>{j - 1.0, j == 1 ? 0.0 : 1.0, double(i)};
    });
    const double P[3] = {0, -0.5, 0.5};
    double uv[2] = {0, 0}, R[9];
    ASSERT_EQ(project_point_to_psurface(P, ps, 1e-9, 0, 0, R, uv), 0);
    EXPECT_EQ(uv[0], 1.0);
    EXPECT_NEAR(uv[1], 0.5, 1e-9);
    EXPECT_NEAR(dist(R, P), 0.5, 1e-9);
    free_psurface(&ps);
}

TEST(PsurfaceProjection, APointOnTheNormalOfACornerEndsThere)
{
    // the corner search steps 1 % inside and walks back; whatever settles it,
    // the corner is the answer
    struct Case {
        const char* name;
        GCO_Psurface* (*make)();
        double P[3];
    };
    const Case cases[] = {{"open", flat, {0, 0, 4e-5}}, {"closed", cylinder_net, {1 + 4e-5, 0, 0}}};
    for (const Case& c : cases) {
        GCO_Psurface* ps = c.make();
        double uv[2] = {0, 0}, R[9];
        ASSERT_EQ(project_point_to_psurface(c.P, ps, 1e-6, 0, 0, R, uv), 0) << c.name;
        EXPECT_NEAR(dist(R, c.P), 4e-5, 1e-9) << c.name;
        EXPECT_NEAR(uv[1], 0.0, 1e-6) << c.name;
        free_psurface(&ps);
    }
}

TEST(PsurfaceProjection, AFailedPassRestartsFromIsoCurves)
{
    // far beside the net the first pass wanders off; the second, from the
    // iso-curves, ends on a foot of the surface's extension
    GCO_Psurface* ps = make_net(3, 3, uniform_knots(6, 3), uniform_knots(5, 3), [](int i, int j) {
        return std::vector<double>{j / 5.0, i / 4.0, 0.05 * std::sin(j + 2.0 * i)};
    });
    const double P[3] = {0.6, 1.1701030927835052, 0.48314606741573041};
    const Psurface_Projection_Counts before = psurface_projection_counts();
    double uv[2] = {0, 0}, R[9];
    ASSERT_EQ(project_point_to_psurface(P, ps, 1e-9, 0, 0, R, uv), 0);
    EXPECT_EQ(psurface_projection_counts().restarts, before.restarts + 1);
    EXPECT_GT(psurface_projection_counts().iterations, before.iterations + 100);
    const double d[3] = {P[0] - R[0], P[1] - R[1], P[2] - R[2]};
    EXPECT_NEAR(d[0] * R[3] + d[1] * R[4] + d[2] * R[5], 0.0, 1e-8);
    EXPECT_NEAR(d[0] * R[6] + d[1] * R[7] + d[2] * R[8], 0.0, 1e-8);
    free_psurface(&ps);
}

TEST(PsurfaceProjection, BeyondTheApexTheDegenerateSideDecides)
{
    // on the axis above the apex no pass converges: the apex is the answer
    GCO_Psurface* cone = cone_net();
    const double P[3] = {0, 0, 2};
    double uv[2] = {0, 0}, R[9];
    ASSERT_EQ(project_point_to_psurface(P, cone, 1e-9, 0, 0, R, uv), 0);
    EXPECT_EQ(uv[1], 0.0);
    EXPECT_NEAR(dist(R, P), 1.0, 1e-12);
    free_psurface(&cone);
    // behind a fan's apex the corner walk cannot leave the side; the passes
    // end on the apex too
    GCO_Psurface* f = fan();
    const double Q[3] = {-6e-5 * std::cos(0.4), -6e-5 * std::sin(0.4), 0};
    const Psurface_Sides s = sides_of(f);
    {
        Filled w(f);
        double buv[2] = {9, 9}, S[9];
        EXPECT_EQ(project_point_to_psurface_boundary(Q, f, 1e-6, s, 0, S, buv), -1);
    }
    ASSERT_EQ(project_point_to_psurface(Q, f, 1e-6, 0, 0, R, uv), 0);
    EXPECT_NEAR(dist(R, Q), 6e-5, 1e-9);
    EXPECT_EQ(uv[0], 0.0);
    free_psurface(&f);
}

TEST(PsurfaceProjection, UnsupportedKindIsReported)
{
    GCO_Psurface* ps = flat();
    ps->kind = 'q';
    Log_Capture log;
    const double P[3] = {0.3, 0.3, 0};
    double uv[2] = {0, 0}, R[9];
    EXPECT_EQ(project_point_to_psurface(P, ps, 1e-7, 0, 0, R, uv), -1);
    EXPECT_EQ(log.text(), "  Unsupported surface\n");
    free_psurface(&ps);
}

} // namespace
