// Pcurves into kernel B-spline curves: knots and points in the sense, straight joints of cubics
// smoothed, the retry without degenerate end spans.
#include "parasolid/bridge/geometry/ps_bspline_curve.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "tests/parasolid/bridge/bridge_fixture.h"
#include "tests/support/kernel/zid_records.h"

namespace {

// Builds pcurve records by hand, turns them into kernel curves or into the intermediate
// Ps_Bspline_Data, and checks the numbers. Tests of create_ps_bspline_curve read the inputs of
// CRBSPC from the journal, so they see what the kernel was given; tests of ps_bspline_data and
// smooth_straight_joints look at the data directly. Creation can change the record it is given, so
// each case makes a new one and frees it.
class Bspline_Curve : public Bridge_Test {};

// Record coordinates reach the kernel divided by 1000, so a stored 400 is expected as 0.4.
std::vector<double> scaled(std::vector<double> xyz)
{
    for (double& v : xyz) v /= 1000;
    return xyz;
}

TEST_F(Bspline_Curve, TheSenseReversesTheKnotsAndThePoints)
{
    // Five poles of degree 2 store six knots, while the kernel takes eight: the first and last are
    // each repeated once more. In the negative sense each knot k becomes 0 + 4 - k, so the inner
    // knots 1 and 2 become 3 and 2, in rising order 2, 3. The poles reverse as whole triples, not
    // as single numbers.
    const std::vector<double> xyz = {0, 0, 0, 100, 50, 0, 200, 0, 0, 300, 80, 0, 400, 0, 10};
    struct Case {
        int sense;
        std::vector<double> knots, points;
    } cases[] = {
        {1, {0, 0, 0, 1, 2, 4, 4, 4}, xyz},
        {-1, {0, 0, 0, 2, 3, 4, 4, 4}, {400, 0, 10, 300, 80, 0, 200, 0, 0, 100, 50, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sense);
        GCO_Pcurve* pc = zid_records::pcurve(2, xyz, {0, 0, 1, 2, 4, 4});
        int tag = 0;
        // Forgets earlier journal lines, so that the one CRBSPC expected below belongs to this
        // call.
        journal();
        EXPECT_EQ(create_ps_bspline_curve(pc, c.sense, &tag), 0);
        EXPECT_GT(tag, 0);
        const auto lines = calls_of(journal(), "CRBSPC");
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(input_of(lines[0], "knots"), c.knots);
        expect_near(input_of(lines[0], "points"), scaled(c.points));
        EXPECT_EQ(input_of(lines[0], "order"), std::vector<double>{3});
        EXPECT_EQ(input_of(lines[0], "dimension"), std::vector<double>{3});
        free_pcurve(&pc);
    }
}

// Kinds other than n carry no knots of their own: a clamped uniform vector in either sense.
TEST_F(Bspline_Curve, OtherKindsTakeUniformKnots)
{
    // The number of spans is the number of poles less the degree: 5 - 2 = 3 gives inner knots 1
    // and 2, 3 - 2 = 1 gives none, and 5 - 3 = 2 gives just 1. Such a vector is symmetric, so
    // reversing the sense leaves it as it is.
    struct Case {
        char kind;
        int degree;
        std::vector<double> xyz, knots;
    } cases[] = {
        {'s',
         2,
         {0, 0, 0, 100, 50, 0, 200, 0, 0, 300, 80, 0, 400, 0, 10},
         {0, 0, 0, 1, 2, 3, 3, 3}},
        {'z', 2, {0, 0, 0, 100, 50, 0, 200, 0, 0}, {0, 0, 0, 1, 1, 1}},
        {'s',
         3,
         {0, 0, 0, 100, 50, 0, 200, 0, 0, 300, 80, 0, 400, 0, 10},
         {0, 0, 0, 0, 1, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        for (int sense : {1, -1}) {
            SCOPED_TRACE(std::string(1, c.kind) + " " + std::to_string(sense));
            // Stored knots that a kind other than n must not read.
            std::vector<double> stored(c.xyz.size() / 3 + c.degree - 1, 7.0);
            GCO_Pcurve* pc = zid_records::pcurve(c.degree, c.xyz, stored);
            pc->kind = c.kind;
            int tag = 0;
            journal();
            EXPECT_EQ(create_ps_bspline_curve(pc, sense, &tag), 0);
            const auto lines = calls_of(journal(), "CRBSPC");
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(input_of(lines[0], "knots"), c.knots);
            free_pcurve(&pc);
        }
    }
}

TEST_F(Bspline_Curve, ARationalPcurveGivesItsWeightsAsFourthValue)
{
    GCO_Pcurve* pc =
        zid_records::pcurve(2, {1000, 0, 0, 1000, 1000, 0, 0, 1000, 0}, {0, 0, 1, 1}, {1, 0.5, 1});
    Ps_Bspline_Data d;
    ASSERT_EQ(ps_bspline_data(pc, -1, &d), 0);
    EXPECT_EQ(d.dimension, 4);
    // The coordinates are not multiplied by the weight: the middle pole stays 1, 1, 0 beside its
    // 0.5, where the multiplied form would be 0.5, 0.5, 0. The weight is not divided by 1000
    // either.
    EXPECT_EQ(d.points, (std::vector<double>{0, 1, 0, 1, 1, 1, 0, 0.5, 1, 0, 0, 1}));
    pc->origin = Vec3{1000, 2000, 3000};
    ASSERT_EQ(ps_bspline_data(pc, 1, &d), 0);
    // (1000 + 1000) / 1000 = 2; adding the origin after the scale would give 1001.
    EXPECT_EQ(d.points[0], 2) << "the origin is added before the scale";
    free_pcurve(&pc);
}

// Wraps poles and knots as a non-rational cubic. The pole count comes from xyz, and the caller
// must pass count + 4 knots, such as 11 for seven poles.
Ps_Bspline_Data cubic(const std::vector<double>& xyz, const std::vector<double>& knots)
{
    Ps_Bspline_Data d;
    d.dimension = 3;
    d.order = 4;
    d.count = static_cast<int>(xyz.size() / 3);
    d.points = xyz;
    d.knots = knots;
    return d;
}

// Seven poles, a triple knot at 1: G = P2, F = P3, E = P4.
TEST_F(Bspline_Curve, AStraightTripleJointOfACubicLosesAKnotAndItsPoint)
{
    const std::vector<double> ends = {0, 0, 0, 1, 1, 0, 2, 0, 0};
    const std::vector<double> tail = {6, 1, 0, 7, 2, 0};
    auto poles = [&](std::vector<double> middle) {
        std::vector<double> p = ends;
        p.insert(p.end(), middle.begin(), middle.end());
        p.insert(p.end(), tail.begin(), tail.end());
        return p;
    };
    const std::vector<double> knots = {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 2};
    // A joint goes only if G, F and E lie on one line with F between the other two. The corner
    // fails the first condition. In the last row the points are in line, but F lies past E, and H
    // would be 1/3, before the joint's own knot at 1.
    struct Case {
        const char* name;
        std::vector<double> middle; // F, E
        int count;
        std::vector<double> knots_after;
    } cases[] = {
        // H = 0 + (1 - 0) |E-G| / |F-G| = 3: the knots after the joint move by H - K[7] = 1.
        {"straight, H = 3", {3, 0, 0, 5, 0, 0}, 6, {0, 0, 0, 0, 1, 1, 3, 3, 3, 3}},
        // H = 2 = K[7]: the knots after the joint only move down.
        {"straight, H = 2", {3, 0, 0, 4, 0, 0}, 6, {0, 0, 0, 0, 1, 1, 2, 2, 2, 2}},
        {"a corner", {3, 0, 0, 3, 1, 0}, 7, knots},
        {"F beyond E", {5, 0, 0, 3, 0, 0}, 7, knots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Ps_Bspline_Data d = cubic(poles(c.middle), knots);
        smooth_straight_joints(&d);
        EXPECT_EQ(d.count, c.count);
        EXPECT_EQ(d.knots, c.knots_after);
        EXPECT_EQ(d.points.size(), static_cast<size_t>(3 * c.count));
        if (c.count == 6) {
            std::vector<double> kept = poles(c.middle);
            // F is P3, which takes up the numbers 9 to 11; the other six poles must stay exactly
            // as they were.
            kept.erase(kept.begin() + 9, kept.begin() + 12); // F goes
            EXPECT_EQ(d.points, kept);
        }
    }
}

TEST_F(Bspline_Curve, TwoJointsShiftTheKnotsAfterThemInTurn)
{
    // Joints at 1 (G P2, F P3, E P4; H = 3, shift +1) and at 2, which lies at 3 after the first
    // removal (G P5, F P6, E P7; H = 1 + (3 - 1) 3 = 7, shift +3).
    const std::vector<double> xyz = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3,  0, 0, 5,  0, 0,
                                     6, 1, 0, 7, 1, 0, 9, 1, 0, 10, 2, 0, 11, 2, 0};
    Ps_Bspline_Data d = cubic(xyz, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3});
    smooth_straight_joints(&d);
    EXPECT_EQ(d.count, 8);
    // The second joint has to be worked out from the knots the first removal has already moved.
    // With its old place at 2, H would be 1 + (2 - 1) 3 = 4 instead of 7.
    EXPECT_EQ(d.knots, (std::vector<double>{0, 0, 0, 0, 1, 1, 3, 3, 7, 7, 7, 7}));
    EXPECT_EQ(d.points, (std::vector<double>{0, 0, 0, 1, 1, 0, 2,  0, 0, 5,  0, 0,
                                             6, 1, 0, 9, 1, 0, 10, 2, 0, 11, 2, 0}));
}

TEST_F(Bspline_Curve, OtherDegreesKeepTheirJoints)
{
    // A quadratic with a straight double joint at 1 (P1, P2, P3 on the x axis).
    Ps_Bspline_Data d;
    d.order = 3;
    d.count = 5;
    d.points = {0, 1, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 1, 0};
    d.knots = {0, 0, 0, 1, 1, 2, 2, 2};
    // Smoothing works in place, so a copy is needed to show that nothing changed.
    const Ps_Bspline_Data before = d;
    smooth_straight_joints(&d);
    EXPECT_EQ(d.count, 5);
    EXPECT_EQ(d.knots, before.knots);
    EXPECT_EQ(d.points, before.points);
}

TEST_F(Bspline_Curve, KnotsOutOfOrderByLessThanTheToleranceAreEvened)
{
    const std::vector<double> six = {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0, 4, 0, 0, 5, 1, 0};
    // The knot at 1 is only double, so no joint is removed and knots[5] remains the same knot
    // after the call. The step back of 1e-9 is lifted to exactly 1, whereas the step back of 0.1
    // below is left alone.
    Ps_Bspline_Data d = cubic(six, {0, 0, 0, 0, 1, 1 - 1e-9, 2, 2, 2, 2});
    smooth_straight_joints(&d);
    EXPECT_EQ(d.knots[5], 1.0);
    d = cubic(six, {0, 0, 0, 0, 1, 0.9, 2, 2, 2, 2});
    smooth_straight_joints(&d);
    EXPECT_EQ(d.knots[5], 0.9) << "too far out of order to be a rounding";
}

TEST_F(Bspline_Curve, ARefusedCurveIsRetriedOnceWithoutDegenerateEnds)
{
    // The kernel refuses a curve whose first two poles coincide (no tangent there).
    struct Case {
        // The first row recovers: the refusal stays out of the log, and the second CRBSPC call
        // gets two poles. With fix_degen at 0 there is no retry, and the kernel's own 979 is
        // reported. The last row fails the second call by injection, so the message carries the
        // retry's ifail of 30 and no third attempt follows.
        int fix;
        const char* faults;
        int result, crbspc_calls, npoints_after;
        std::string log;
    } cases[] = {
        {1, "", 0, 2, 2, ""},
        {0, "", -1, 1, 3, "Error 979 in creation of pcurve\n"},
        {1, "CRBSPC=ifail:30@2", -1, 2, 2, "Error 30 in creation of pcurve\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.log);
        fix_degen = c.fix;
        // Faults outlive a row, so they are cleared before each one.
        kernel_clear_faults();
        if (*c.faults != '\0') {
            ASSERT_EQ(kernel_inject_faults(c.faults), 0);
        }
        GCO_Pcurve* pc = zid_records::pcurve(1, {0, 0, 0, 0, 0, 0, 5000, 0, 0}, {0, 1, 2});
        int tag = 0, result = 0;
        journal();
        EXPECT_EQ(log_of([&] { result = create_ps_bspline_curve(pc, 1, &tag); }), c.log);
        EXPECT_EQ(result, c.result);
        const auto calls = calls_of(journal(), "CRBSPC");
        EXPECT_EQ(calls.size(), static_cast<size_t>(c.crbspc_calls));
        if (c.crbspc_calls == 2) {
            EXPECT_EQ(input_of(calls[1], "count"), std::vector<double>{2});
        }
        // The retry drops the pole from the caller's own record, not from a copy, so a caller that
        // uses the record again sees two points even when the creation failed.
        EXPECT_EQ(pc->npoints, c.npoints_after) << "the record stays shortened";
        free_pcurve(&pc);
    }
}

TEST_F(Bspline_Curve, AFailedTrimIsReportedAndTheBuildGoesOn)
{
    GCO_Pcurve* pc = zid_records::pcurve(1, {0, 0, 0, 1000, 0, 0, 2000, 0, 0}, {0, 1, 2});
    pc->trim = 1;
    pc->extents[0] = 1.5; // a reversed range cannot be cut
    pc->extents[1] = 0.5;
    int tag = 0, result = -1;
    const std::string log = log_of([&] { result = create_ps_bspline_curve(pc, 1, &tag); });
    EXPECT_NE(log.find("Error trimming gco curve \n"), std::string::npos) << log;
    // A result of 0 does not mean that the trim worked: the failure shows only in the log and in
    // write_status.
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(result, 0);
    free_pcurve(&pc);
}

TEST_F(Bspline_Curve, ARecordWithoutPointsIsRefused)
{
    GCO_Pcurve* pc = zid_records::pcurve(1, {0, 0, 0, 1, 0, 0}, {0, 1});
    // One point is too few for a curve of degree 1, which needs two.
    pc->npoints = 1;
    int tag = 0;
    EXPECT_EQ(log_of([&] { EXPECT_EQ(create_ps_bspline_curve(pc, 1, &tag), -1); }),
              "Error 20 in creation of pcurve\n");
    // Puts back the count the record was made with before it is freed.
    pc->npoints = 2;
    free_pcurve(&pc);
}

} // namespace
