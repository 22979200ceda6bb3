#include "geometry/face_prep/seam_split_points.h"

#include <gtest/gtest.h>

#include <cmath>

#include "gco/store/curve_records.h"
#include "geometry/splines/uv_primitives.h"

namespace {

// A straight (u,v) curve from (u0, v) to (u1, v); its u extent is [u0, u1].
GCO_Pcurve* u_segment(double u0, double u1)
{
    GCO_Pcurve* pc = nullptr;
    create_uv_line_pcurve(u0, 0.3, u1, 0.3, &pc);
    return pc;
}

double first_u(const GCO_Pcurve* pc)
{
    return pc->points[0] + pc->origin.x;
}

TEST(ShiftPcurveIntoPeriod, WholePeriodsFromTheLowBound)
{
    const double pi = M_PI;
    struct Case {
        const char* name;
        double a, b, u0, u1, expected_u0;
    } cases[] = {
        {"inside", 0, 1, 0.2, 0.8, 0.2},
        {"wholly below", 0, 1, -0.8, -0.2, 0.2},
        {"wholly above two periods", 0, 1, 2.2, 2.8, 0.2},
        {"ends just below the low bound", 0, 1, -0.3, -1e-9, 0.7},
        {"starts just above the high bound", 0, 1, 1.0 + 1e-9, 1.4, 1e-9},
        // A period that does not start at 0 (a horn torus): a curve above it comes back in.
        {"above -pi..pi", -pi, pi, 3.5, 4.5, 3.5 - 2 * pi},
        {"below -pi..pi", -pi, pi, -4.5, -3.5, -4.5 + 2 * pi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GCO_Pcurve* pc = u_segment(c.u0, c.u1);
        shift_pcurve_into_period(pc, c.a, c.b, 5e-6 * (c.b - c.a), 1);
        EXPECT_NEAR(first_u(pc), c.expected_u0, 1e-12);
        free_pcurve(&pc);
    }
}

TEST(SnapSplitPoint, OntoALineWithinAHundredThousandthOfThePeriod)
{
    const Split_Lines lines = make_split_lines(UvBox{0, 0, 2, 4});
    struct Case {
        double v, expected;
    } cases[] = {{2.00001, 2.0}, {1.99999, 2.0}, {2.0001, 2.0001}, {3.99997, 4.0}, {0.00003, 0.0}};
    for (const Case& c : cases) {
        double uv[2] = {0.7, c.v};
        snap_split_point_to_line(uv, 2, lines);
        EXPECT_EQ(uv[1], c.expected) << c.v;
        EXPECT_EQ(uv[0], 0.7);
    }
}

TEST(BezierSegment, PointDerivativeAndCrossingPair)
{
    // B(t) = (2t, 4t(1 - t), 0): B'(t) = (2, 4 - 8t).
    const double cp[9] = {0, 0, 0, 1, 2, 0, 2, 0, 0};
    for (double t : {0.0, 0.25, 0.75, 1.0}) {
        double out[6];
        eval_bezier_point_derivative(cp, 2, t, out);
        EXPECT_NEAR(out[0], 2 * t, 1e-12) << t;
        EXPECT_NEAR(out[1], 4 * t * (1 - t), 1e-12) << t;
        EXPECT_NEAR(out[3], 2.0, 1e-12) << t;
        EXPECT_NEAR(out[4], 4 - 8 * t, 1e-12) << t;
    }
    // Both ends below v = 0.75: the curve crosses it at t = 1/4 and 3/4.
    int count = 0;
    double roots[2] = {0.3, -1};
    find_bezier_crossing_pair(cp, 2, 0.75, 1e-6, 2, &count, roots);
    ASSERT_EQ(count, 2);
    EXPECT_NEAR(roots[0], 0.25, 1e-5);
    EXPECT_NEAR(roots[1], 0.75, 1e-5);
    // Touching v = 1 at its top: one point.
    roots[0] = 0.45;
    find_bezier_crossing_pair(cp, 2, 1.0, 1e-6, 2, &count, roots);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(roots[0], 0.5, 1e-3);
}

} // namespace
