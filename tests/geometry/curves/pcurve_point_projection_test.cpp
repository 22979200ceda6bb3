// The nearest point of a pcurve from a start parameter: Newton steps, span
// bracketing and the general projection behind them.
#include "geometry/curves/pcurve_point_projection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using geom1_test::circle_quarters;
using geom1_test::make_pcurve;

namespace {

struct Pcurve_Holder {
    GCO_Pcurve* pc;
    explicit Pcurve_Holder(GCO_Pcurve* p) : pc(p) {}
    ~Pcurve_Holder() { free_pcurve(&pc); }
};

// A cubic wave over four spans, away from the origin.
GCO_Pcurve* wave()
{
    GCO_Pcurve* pc =
        make_pcurve('n', 3, {0, 0, 0, 1, 2, 0, 2, -1, 0, 3, 2, 0, 4, -1, 0, 5, 1, 0, 6, 0, 0}, {},
                    {0, 0, 0, 1, 2, 3, 4, 4, 4});
    pc->origin = Vec3{10, 20, 30};
    return pc;
}

void point_at(GCO_Pcurve* pc, double t, double* P)
{
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, P), 0);
}

} // namespace

TEST(SplitPcurvePoles, OneAllocationCutInThree)
{
    Pcurve_Holder h(make_pcurve('n', 2, {1, 2, 3, 4, 5, 6, 7, 8, 9}, {1, 0.5, 2}, {0, 0, 1, 1}));
    Pcurve_Poles p;
    ASSERT_EQ(split_pcurve_poles(h.pc, 1, &p), 0);
    EXPECT_EQ(p.npoints, 3);
    EXPECT_EQ(p.degree, 2);
    EXPECT_EQ(p.knot_count, 4);
    EXPECT_EQ(p.rational, 1);
    EXPECT_EQ(p.xyz, p.block);
    EXPECT_EQ(p.weights, p.block + 9);
    EXPECT_EQ(p.work, p.block + 12);
    EXPECT_EQ(p.xyz[4], 5.0);
    EXPECT_EQ(p.weights[1], 0.5);
    std::free(p.block);
    GCO_Pcurve empty{};
    EXPECT_EQ(split_pcurve_poles(&empty, 1, &p), -1);
}

TEST(UniformSpanBoundaries, ZeroToPointsLessDegree)
{
    int count = 0;
    double* b = uniform_span_boundaries(3, 7, &count);
    ASSERT_EQ(count, 5);
    for (int i = 0; i < count; ++i) EXPECT_EQ(b[i], i);
    std::free(b);
    EXPECT_EQ(uniform_span_boundaries(3, 3, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST(ProjectPointToPcurveFromStart, OtherModesAreTheGeneralProjection)
{
    Pcurve_Holder h(wave());
    const double Q[3] = {12.6, 20.4, 30.3};
    double f1[3], f2[3], t1 = 0.5, t2 = 3.7, d1, d2;
    const int r1 = project_point_to_pcurve_tol(h.pc, Q, 1e-7, f1, &t1, &d1);
    ASSERT_EQ(project_point_to_pcurve_from_start(h.pc, Q, 0, 1e-7, f2, &t2, &d2), r1);
    EXPECT_EQ(t1, t2);
    EXPECT_EQ(d1, d2);
    for (int q = 0; q < 3; ++q) EXPECT_EQ(f1[q], f2[q]);
}

TEST(ProjectPointToPcurveFromStart, StartWithinAHundredthOfTolReturnsAtOnce)
{
    Pcurve_Holder h(wave());
    const double tol = 1e-3, t0 = 1.37;
    double C[3];
    point_at(h.pc, t0, C);
    // 0.005 tol off the curve, across it: the first comparison succeeds.
    const double Q[3] = {C[0], C[1], C[2] + 0.005 * tol};
    double foot[3], t = t0, d;
    ASSERT_EQ(project_point_to_pcurve_from_start(h.pc, Q, 1, tol, foot, &t, &d), 0);
    EXPECT_EQ(t, t0);
    EXPECT_NEAR(d, 0.005 * tol, 1e-12);
    for (int q = 0; q < 3; ++q) EXPECT_NEAR(foot[q], C[q], 1e-12);
}

TEST(ProjectPointToPcurveFromStart, NewtonStepsAreClampedToTheKnotRangeOverTheKnotCount)
{
    // The line from (0,0,0) to (1,0,0) with knots 0, 1: a step is at most 0.5.
    // A foot at t = 2 (on the extension) is walked to in four clamped steps;
    // one at t = 10 lies beyond ten steps and goes to the general projection,
    // which keeps to the curve.
    Pcurve_Holder h(make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1}));
    double foot[3], t = 0.0, d;
    const double near[3] = {2, 1, 0};
    ASSERT_EQ(project_point_to_pcurve_from_start(h.pc, near, 1, 1e-6, foot, &t, &d), 0);
    EXPECT_DOUBLE_EQ(t, 2.0);
    EXPECT_DOUBLE_EQ(d, 1.0);
    const double far[3] = {10, 1, 0};
    double gfoot[3], gt, gd;
    const int grc = project_point_to_pcurve_tol(h.pc, far, 1e-6, gfoot, &gt, &gd);
    t = 0.0;
    EXPECT_EQ(project_point_to_pcurve_from_start(h.pc, far, 1, 1e-6, foot, &t, &d), grc);
    EXPECT_EQ(t, gt);
    EXPECT_LE(t, 1.0 + 1e-9);
}

TEST(ProjectPointToPcurveFromStart, FindsTheNearestPointFromStartsAcrossTheCurve)
{
    // From every start the result is a foot of the point: (Q - C) . C' = 0.
    struct Case {
        const char* name;
        GCO_Pcurve* (*make)();
        double Q[3];
    } cases[] = {
        {"wave above a crest", wave, {11.2, 21.5, 30.0}},
        {"wave beside its end", wave, {16.5, 20.2, 30.1}},
        {"rational circle", [] { return circle_quarters(2.0, 4); }, {0.7, 1.1, 0.2}},
        {"uniform cubic",
         [] {
             return make_pcurve('s', 3, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0});
         },
         {2.2, 1.0, 0.0}},
    };
    for (const Case& c : cases) {
        Pcurve_Holder h(c.make());
        double lo, hi;
        pcurve_param_range(h.pc, &lo, &hi);
        double best = 1e300;
        for (int i = 0; i <= 20; ++i) {
            double foot[3], t = lo + (hi - lo) * i / 20.0, d;
            ASSERT_EQ(project_point_to_pcurve_from_start(h.pc, c.Q, 1, 1e-6, foot, &t, &d), 0)
                << c.name;
            double D[6];
            ASSERT_EQ(eval_pcurve_derivs_by_kind(h.pc, 1, &t, 0, D), 0);
            const double g =
                (c.Q[0] - D[0]) * D[3] + (c.Q[1] - D[1]) * D[4] + (c.Q[2] - D[2]) * D[5];
            const double speed = std::sqrt(D[3] * D[3] + D[4] * D[4] + D[5] * D[5]);
            const bool at_end = std::fabs(t - lo) < 1e-6 || std::fabs(t - hi) < 1e-6;
            if (!at_end) {
                EXPECT_NEAR(g / speed, 0.0, 1e-5) << c.name << " from " << i;
            }
            EXPECT_NEAR(d,
                        std::sqrt((c.Q[0] - foot[0]) * (c.Q[0] - foot[0]) +
                                  (c.Q[1] - foot[1]) * (c.Q[1] - foot[1]) +
                                  (c.Q[2] - foot[2]) * (c.Q[2] - foot[2])),
                        1e-12);
            best = std::min(best, d);
        }
        double gf[3], gt = 0, gd;
        ASSERT_EQ(project_point_to_pcurve_tol(h.pc, c.Q, 1e-6, gf, &gt, &gd), 0);
        EXPECT_NEAR(best, gd, 1e-6) << c.name;
    }
}

TEST(ProjectPointToPcurveFromStart, BracketMovesOneSpanFromWhereNewtonStopped)
{
    // A straight line of 20 unit spans (knots 0 .. 20, steps at most 20/21):
    // ten clamped steps from one end stop a span short of the foot, and the
    // bracket moves there, right from t = 0 and left from t = 20.
    std::vector<double> xyz, knots;
    for (int i = 0; i <= 20; ++i) {
        xyz.insert(xyz.end(), {double(i), 0, 0});
        knots.push_back(i);
    }
    Pcurve_Holder h(make_pcurve('n', 1, xyz, {}, knots));
    struct Case {
        double start, foot;
    } cases[] = {{0.0, 10.5}, {20.0, 9.5}};
    for (const Case& c : cases) {
        const double Q[3] = {c.foot, 2.0, 0.0};
        double foot[3], t = c.start, d;
        ASSERT_EQ(project_point_to_pcurve_from_start(h.pc, Q, 1, 1e-6, foot, &t, &d), 0);
        EXPECT_NEAR(t, c.foot, 1e-12);
        EXPECT_NEAR(d, 2.0, 1e-12);
    }
}
