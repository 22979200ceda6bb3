#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

double dist2(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}

// Replays the alternating rounds of the search against a conic, step by
// step, to show what the fixture does: how many rounds complete and how far
// the point moves in the last one.
struct Replay {
    int rounds = 0;
    double last_move2 = 0.0;
    bool settled = false;
};

Replay replay_conic(void* a, int type_a, GCO_Conic* conic, const double* start, double tol)
{
    Replay r;
    double X[3] = {start[0], start[1], start[2]};
    for (int it = 0; it < 25; ++it) {
        double foot[3], tc, d, t;
        if (project_point_to_conic_numeric(conic, X, foot, &tc, &d) != 0) return r;
        double C[6];
        if (eval_conic_pts_derivs(conic, 1, &tc, 0, C) != 0) return r;
        double Y[3] = {C[0], C[1], C[2]};
        if (intersect_curve_with_line(a, type_a, C, C + 3, Y, tol, &t) != 0) return r;
        r.last_move2 = dist2(X, Y);
        X[0] = Y[0];
        X[1] = Y[1];
        X[2] = Y[2];
        ++r.rounds;
        if (r.last_move2 < tol * tol) {
            r.settled = true;
            return r;
        }
    }
    return r;
}

// The same for the staged search against a pcurve; stage reached too.
Replay replay_pcurve(void* a, int type_a, GCO_Pcurve* pc, const double* start, double tol,
                     int* stage_reached)
{
    Replay r;
    double X[3] = {start[0], start[1], start[2]};
    double stol = 1000.0 * tol;
    int stage = 0;
    for (int it = 0; it < 25; ++it) {
        double foot[3], tp, d, t;
        if (project_point_to_pcurve_tol(pc, X, 0.1 * stol, foot, &tp, &d) != 0) break;
        double F[6];
        if (eval_pcurve_derivs_by_kind(pc, 1, &tp, 0, F) != 0) break;
        double Y[3] = {F[0], F[1], F[2]};
        if (intersect_curve_with_line(a, type_a, F, F + 3, Y, stol, &t) != 0) break;
        r.last_move2 = dist2(X, Y);
        X[0] = Y[0];
        X[1] = Y[1];
        X[2] = Y[2];
        ++r.rounds;
        if (stage < 3) {
            if (r.last_move2 < stol * stol || it > 10 * stage + 10) {
                stol *= 0.1;
                ++stage;
            }
        } else if (r.last_move2 < tol * tol) {
            r.settled = true;
            break;
        }
    }
    *stage_reached = stage;
    return r;
}

} // namespace

// A line that passes outside the curve has no fixed point for the
// alternating rounds: each round succeeds, the point keeps moving, and after
// the last round the search must report failure rather than the last point.
TEST(CurveIntersectionNearPoint, TwentyFiveRoundsWithoutSettlingFailAgainstAConic)
{
    GCO_Conic* circle = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi);
    struct Case {
        double y0, y1, tol;
    } cases[] = {
        {0.45, 1.65, 1e-9}, // slanted line just outside the circle
        {1.05, 1.05, 1e-9}, // horizontal line above it
        {1.2, 0.9, 1e-6},
    };
    for (const Case& c : cases) {
        GCO_Pcurve* line = nullptr;
        ASSERT_EQ(line_pcurve_from_points(-2, c.y0, 0, 2, c.y1, 0, &line), 0);
        const double start[3] = {0.3, 1.0, 0.0};
        const Replay r = replay_conic(line, 6, circle, start, c.tol);
        // the fixture really runs all rounds without settling
        ASSERT_EQ(r.rounds, 25) << c.y0 << " " << c.y1;
        ASSERT_FALSE(r.settled);
        ASSERT_GT(r.last_move2, c.tol * c.tol);
        double X[3] = {start[0], start[1], start[2]}, t = -7.0;
        EXPECT_EQ(intersect_curve_with_conic(line, 6, circle, X, c.tol, &t), -1);
        free_pcurve(&line);
    }
    free_conic(&circle);
}

TEST(CurveIntersectionNearPoint, TwentyFiveRoundsWithoutSettlingFailAgainstAPcurve)
{
    // the same circle as a rational pcurve of four quarters
    GCO_Pcurve* circle = circle_quarters(1.0, 4);
    GCO_Pcurve* line = nullptr;
    ASSERT_EQ(line_pcurve_from_points(-2, 0.45, 0, 2, 1.65, 0, &line), 0);
    const double start[3] = {0.3, 1.0, 0.0};
    int stage = 0;
    const Replay r = replay_pcurve(line, 6, circle, start, 1e-9, &stage);
    ASSERT_EQ(r.rounds, 25);
    ASSERT_FALSE(r.settled);
    ASSERT_GT(r.last_move2, 1e-18);
    double X[3] = {start[0], start[1], start[2]}, t = -7.0;
    EXPECT_EQ(intersect_curve_with_pcurve(line, 6, circle, X, 1e-9, &t), -1);
    free_pcurve(&line);
    free_pcurve(&circle);
}

// A line through the circle settles in a few rounds on the crossing nearest
// the start: (sqrt(1 - 0.25), 0.5) for the line y = 0.5.
TEST(CurveIntersectionNearPoint, ACrossingSettlesOnTheNearestPoint)
{
    GCO_Conic* circle = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi);
    GCO_Pcurve* pcircle = circle_quarters(1.0, 4);
    GCO_Pcurve* line = nullptr;
    ASSERT_EQ(line_pcurve_from_points(-2, 0.5, 0, 2, 0.5, 0, &line), 0);
    const double xs = std::sqrt(0.75);
    {
        double X[3] = {0.7, 0.6, 0.0}, t = 0.0;
        ASSERT_EQ(intersect_curve_with_conic(line, 6, circle, X, 1e-9, &t), 0);
        EXPECT_NEAR(X[0], xs, 1e-8);
        EXPECT_NEAR(X[1], 0.5, 1e-8);
        EXPECT_NEAR(t, (xs + 2.0) / 4.0, 1e-8); // the line's own parameter
    }
    {
        double X[3] = {-0.7, 0.6, 0.0}, t = 0.0;
        ASSERT_EQ(intersect_curve_with_pcurve(line, 6, pcircle, X, 1e-9, &t), 0);
        EXPECT_NEAR(X[0], -xs, 1e-8);
        EXPECT_NEAR(X[1], 0.5, 1e-8);
    }
    free_pcurve(&line);
    free_pcurve(&pcircle);
    free_conic(&circle);
}
