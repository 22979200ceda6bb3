// The small pieces under (u, v) fits: a 2D Bezier with its derivative, the
// collinearity test of a point list and the straight (u, v) line.
#include "geometry/splines/uv_primitives.h"

#include <gtest/gtest.h>

#include <vector>

#include "gco/store/curve_records.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

using namespace surface_test;

TEST(Eval2dBezier, PointAndDerivativeOfACubic)
{
    // x(s) = 3 s (poles 0, 1, 2, 3); y(s) = 3 s^2 - 2 s^3 (poles 0, 0, 1, 1)
    const double poly[12] = {0, 0, 1, 1, 0, 1, 2, 1, 1, 3, 1, 1};
    // Receives x, y, dx/ds and dy/ds in that order. The poles go in as (x, y, w) triples, so a
    // cubic takes twelve doubles.
    double out[4];
    ASSERT_EQ(eval_2d_bezier(poly, 3, 0.25, out), 0);
    EXPECT_NEAR(out[0], 0.75, 1e-15);
    EXPECT_NEAR(out[1], 3 * 0.0625 - 2 * 0.015625, 1e-15);
    EXPECT_NEAR(out[2], 3.0, 1e-14);
    EXPECT_NEAR(out[3], 6 * 0.25 - 6 * 0.0625, 1e-14);
    // at s = 1 the derivative comes from the last two poles: 3 (3 - 2, 1 - 1)
    ASSERT_EQ(eval_2d_bezier(poly, 3, 1.0, out), 0);
    EXPECT_EQ(out[0], 3.0);
    EXPECT_EQ(out[2], 3.0);
    EXPECT_EQ(out[3], 0.0);
    // an equal weight of 2 on every pole: the point and the derivative are halved
    const double heavy[12] = {0, 0, 2, 2, 0, 2, 4, 2, 2, 6, 2, 2};
    // The x and y passed in are already multiplied by the weight: the last pole is (6, 2, 2) for
    // the point (3, 1). At s = 0.25 the sums are 1.5 and 2, and 1.5 / 2 gives the same 0.75 as
    // before.
    ASSERT_EQ(eval_2d_bezier(heavy, 3, 0.25, out), 0);
    EXPECT_NEAR(out[0], 0.75, 1e-15);
    EXPECT_NEAR(out[2], 3.0, 1e-14);
}

TEST(Eval2dBezier, DegreeAboveTwentyIsRefused)
{
    // Degree 21 needs 22 poles; degree 20 below uses the first 21 of the same array.
    std::vector<double> poly(3 * 22, 1.0);
    // The sevens show whether a refused call writes to its output.
    double out[4] = {7, 7, 7, 7};
    testing::internal::CaptureStdout();
    EXPECT_EQ(eval_2d_bezier(poly.data(), 21, 0.5, out), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "eval_2d_bezier limitation - degree 21 requested, limit 20 \n");
    EXPECT_EQ(out[0], 7.0);
    EXPECT_EQ(eval_2d_bezier(poly.data(), 20, 0.5, out), 0);
    // With every pole and weight 1 the basis functions sum to 1, whatever s is.
    EXPECT_DOUBLE_EQ(out[0], 1.0);
}

TEST(FitLineToPoints, ChordTestAndFarthestPoint)
{
    const double tol = 1e-5;
    struct Case {
        const char* what;
        std::vector<double> pts;
        // want is the return code: 1 when the points keep within tol of the chord, 0 when one is
        // too far off, -1 when the chord is too short to give a direction. farthest is the index
        // of the point with the greatest distance, 0 if there are only two points.
        int want, farthest;
    };
    const Case cases[] = {
        {"0.9e-5 off", {0, 0, 0, 1, 0.9e-5, 0, 2, 0, 0}, 1, 1},
        {"1.1e-5 off", {0, 0, 0, 1, 1.1e-5, 0, 2, 0, 0}, 0, 1},
        {"two points", {0, 0, 0, 0, 0, 3}, 1, 0},
        {"chord equal to tol", {0, 0, 0, tol, 0, 0}, 1, 0},
        {"chord below tol", {0, 0, 0, 0.5 * tol, 0, 0}, -1, 0},
        {"first of equal maxima", {0, 0, 0, 1, 1, 0, 2, -1, 0, 3, 0, 0}, 0, 1},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.pts.size() / 3);
        double origin[3], dir[3];
        std::vector<double> params(n);
        // Starts at an impossible index, so that an expected 0 has to be written by the call.
        int far = -1;
        EXPECT_EQ(fit_line_to_points(c.pts.data(), n, tol, origin, dir, params.data(), &far),
                  c.want)
            << c.what;
        if (c.want < 0) continue;
        EXPECT_EQ(far, c.farthest) << c.what;
        EXPECT_EQ(params[0], 0.0) << c.what;
    }
    // distances along the chord
    const double pts[9] = {1, 1, 0, 2, 1, 0, 5, 1, 0};
    double origin[3], dir[3], params[3];
    int far = 0;
    ASSERT_EQ(fit_line_to_points(pts, 3, tol, origin, dir, params, &far), 1);
    EXPECT_EQ(dir[0], 1.0);
    EXPECT_EQ(params[1], 1.0);
    // Params are lengths from the first point, not fractions of the chord: 5 - 1 = 4.
    EXPECT_EQ(params[2], 4.0);
}

TEST(UvPointsToPcurve, LinesOnlyThroughCollinearPoints)
{
    struct Case {
        const char* what;
        std::vector<double> uv;
        bool line;
    };
    // A chord of no length is accepted here as long as no point leaves it. The closed loop has
    // such a chord too, but its point (1, 1) lies sqrt(2) away.
    const Case cases[] = {
        {"middle 0.9e-5 off", {0, 0, 0.5, 0.9e-5, 1, 0}, true},
        {"middle 1.1e-5 off", {0, 0, 0.5, 1.1e-5, 1, 0}, false},
        {"two coincident points", {3, 4, 3, 4}, true},
        {"identical points", {3, 4, 3, 4, 3, 4}, true},
        {"closed loop", {0, 0, 1, 0, 1, 1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.uv.size() / 2);
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(uv_points_to_pcurve(c.uv.data(), n, &pc), c.line ? 0 : -1) << c.what;
        if (!c.line) {
            EXPECT_EQ(pc, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(pc, nullptr) << c.what;
        EXPECT_EQ(pc->kind, 'n');
        EXPECT_EQ(pc->degree, 1);
        ASSERT_EQ(pc->npoints, 2);
        EXPECT_EQ(pc->knots[0], 0.0);
        EXPECT_EQ(pc->knots[1], 1.0);
        EXPECT_EQ(pc->iges_type, 1);
        EXPECT_EQ(pc->rational, 0);
        EXPECT_EQ(pc->points[0], c.uv[0]) << c.what;
        EXPECT_EQ(pc->points[1], c.uv[1]) << c.what;
        // Poles are four doubles apart, so the second starts at index 4. It takes the last (u, v)
        // pair, which for three points is c.uv[4] and c.uv[5].
        EXPECT_EQ(pc->points[4], c.uv[2 * n - 2]) << c.what;
        EXPECT_EQ(pc->points[5], c.uv[2 * n - 1]) << c.what;
        EXPECT_EQ(pc->points[3], 1.0);
        free_pcurve(&pc);
    }
}
