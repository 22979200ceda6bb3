// Entity-level curve operations: reversal, trimming to a range, closure and
// the xy area integral, through the slot of each curve type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

// A reversed conic passes through the same points the other way: its
// parameter -phi gives the old phi's point, and the range runs
// (-end, -start).
TEST(ReverseConic, SamePointsOppositeDirection)
{
    const double vertex[3] = {1, 2, 3};
    const char types[3] = {'a', 'e', 'p'};
    for (char type : types) {
        GCO_Conic* c = make_conic(type, 2, 1, 0.2, 1.1, vertex, 0.3);
        // a frame turned about z by 30 degrees
        const double ca = std::cos(kPi / 6), sa = std::sin(kPi / 6);
        c->orient.m[0][0] = ca, c->orient.m[0][1] = -sa;
        c->orient.m[1][0] = sa, c->orient.m[1][1] = ca;
        GCO_Conic* r = make_conic(type, 2, 1, 0.2, 1.1, vertex, 0.3);
        r->orient = c->orient;
        reverse_conic(&r);
        EXPECT_EQ(r->start_angle, -1.1) << type;
        EXPECT_EQ(r->end_angle, -0.2) << type;
        EXPECT_EQ(r->theta, -0.3) << type;
        for (double phi : {0.2, 0.65, 1.1}) {
            const double mphi = -phi;
            double P[3], R[3];
            ASSERT_EQ(eval_conic_pts(c, 1, &phi, 0, P), 0);
            ASSERT_EQ(eval_conic_pts(r, 1, &mphi, 0, R), 0);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(R[k], P[k], 1e-12) << type << " " << phi;
        }
        reverse_conic(&r); // twice: the conic as it was
        EXPECT_TRUE(conic_equal(r, c)) << type;
        free_conic(&r);
        free_conic(&c);
    }
    GCO_Conic* none = nullptr;
    reverse_conic(&none); // no record: nothing happens
    reverse_conic(nullptr);
}

// Strings reverse their first section only; reverse_curve dispatches by the
// slot's type and leaves other entities alone.
TEST(ReverseCurve, StringsPcurvesAndOtherTypes)
{
    GCO_String* s = make_string({{0, 0, 0, 1, 0, 0, 1, 1, 0}, {5, 5, 5, 6, 6, 6}});
    One_Slot os(GCO_STRING, s);
    reverse_curve(&os.slot);
    const double first[9] = {1, 1, 0, 1, 0, 0, 0, 0, 0}, second[6] = {5, 5, 5, 6, 6, 6};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(s->sections[0].points[i], first[i]);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s->sections[1].points[i], second[i]);
    free_string(&s);
    // A cubic over [0, 2]: the reversed curve at t is the old one at 2 - t.
    GCO_Pcurve* pc = make_pcurve('n', 3, {0, 0, 0, 1, 2, 0, 3, 3, 0, 4, 0, 0, 5, 1, 0}, {},
                                 {0, 0, 0, 0.5, 2, 2, 2});
    GCO_Pcurve* old = copy_pcurve(&pc);
    One_Slot op(GCO_PCURVE, pc);
    reverse_curve(&op.slot);
    for (double t : {0.0, 0.3, 1.5, 2.0}) {
        const double back = 2.0 - t;
        double P[3], R[3];
        ASSERT_EQ(eval_pcurve_pts(old, 1, &back, 0, P), 0);
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, R), 0);
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(R[k], P[k], 1e-12) << t;
    }
    EXPECT_EQ(pc->knots[3], 1.5);
    free_pcurve(&pc);
    free_pcurve(&old);
    GCO_Conic* c = make_conic('a', 1, 0, 0, 1);
    One_Slot oc(GCO_CONIC, c);
    reverse_curve(&oc.slot);
    EXPECT_EQ(c->start_angle, -1.0);
    free_conic(&c);
    GCO_Point point{};
    One_Slot other(GCO_POINT, &point);
    reverse_curve(&other.slot); // untouched, no crash
    reverse_curve(nullptr);
}

// The new range of each curve type. A string keeps the part of its first
// section between the two normalised parameters, as the mended string trim
// does (the two points were once written over its first two points).
TEST(TrimCurveToRange, EveryCurveType)
{
    GCO_Conic* c = make_conic('a', 1, 0, 0, kPi);
    GCO_String* s = make_string({{0, 0, 0, 1, 0, 0, 1, 1, 0, 2, 1, 0}});
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 2, 0, 0, 2, 2, 0}, {}, {0, 1, 2});
    Model m(4);
    m.put(0, GCO_CONIC, c);
    m.put(1, GCO_STRING, s);
    m.put(2, GCO_PCURVE, pc);
    m.put(3, GCO_POINT, calloc(1, sizeof(GCO_Point)));
    ASSERT_EQ(trim_curve_to_range(m.data(), 0, 0.5, 1.5), 0);
    EXPECT_EQ(c->start_angle, 0.5);
    EXPECT_EQ(c->end_angle, 1.5);
    // Three unit segments; 1/6 .. 5/6 keeps (0.5, 0), (1, 0), (1, 1), (1.5, 1).
    ASSERT_EQ(trim_curve_to_range(m.data(), 1, 1.0 / 6, 5.0 / 6), 0);
    ASSERT_EQ(s->sections[0].npts, 4);
    const double kept[12] = {0.5, 0, 0, 1, 0, 0, 1, 1, 0, 1.5, 1, 0};
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(s->sections[0].points[i], kept[i], 1e-15);
    // The pcurve is cut to [0.5, 1.5] and its knots start at 0 again.
    ASSERT_EQ(trim_curve_to_range(m.data(), 2, 0.5, 1.5), 0);
    pc = static_cast<GCO_Pcurve*>(m.slots[2].entity);
    EXPECT_EQ(pc->trim, 0);
    EXPECT_EQ(pc->npoints, 3);
    EXPECT_NEAR(pc->knots[0], 0.0, 1e-15);
    EXPECT_NEAR(pc->knots[2], 1.0, 1e-15);
    double ends[6];
    ASSERT_EQ(curve_end_points(m.data(), 2, ends), 0);
    EXPECT_NEAR(ends[0], 1.0, 1e-15);
    EXPECT_NEAR(ends[4], 1.0, 1e-15);
    EXPECT_EQ(trim_curve_to_range(m.data(), 3, 0, 1), -1);
}

// Strings are never closed; conics and pcurves by their own tests; another
// type or an empty slot is an error.
TEST(CheckCurveClosed, ByType)
{
    GCO_String* s = make_string({{0, 0, 0, 1, 0, 0, 0, 0, 0}});
    GCO_Conic* full = make_conic('a', 1, 0, 0, 2 * kPi);
    GCO_Conic* half = make_conic('a', 1, 0, 0, kPi);
    GCO_Pcurve* circle = circle_quarters(1.0, 4);
    struct {
        int type;
        void* entity;
        int result, closed;
        double range[2];
    } cases[] = {
        {GCO_STRING, s, 0, 0, {0, 1}},
        {GCO_CONIC, full, 0, 1, {0, 2 * kPi}},
        {GCO_CONIC, half, 0, 0, {0, kPi}},
        {GCO_PCURVE, circle, 0, 1, {0, 4}},
    };
    for (const auto& c : cases) {
        One_Slot os(c.type, c.entity);
        int closed = 7;
        double range[2] = {7, 7};
        ASSERT_EQ(check_curve_closed(&os.slot, &closed, range), c.result) << c.type;
        EXPECT_EQ(closed, c.closed) << c.type;
        EXPECT_NEAR(range[0], c.range[0], 1e-12) << c.type;
        EXPECT_NEAR(range[1], c.range[1], 1e-12) << c.type;
    }
    GCO_Point point{};
    One_Slot op(GCO_POINT, &point);
    int closed;
    double range[2];
    EXPECT_EQ(check_curve_closed(&op.slot, &closed, range), -1);
    EXPECT_EQ(check_curve_closed(nullptr, &closed, range), -1);
    free_string(&s);
    free_conic(&full);
    free_conic(&half);
    free_pcurve(&circle);
}

// Twice the signed integral of y dx by the trapezoid rule over 3 n + 2
// evenly spaced points, exact for straight pieces whose corners are sample
// points: the triangle (0,0) (4,0) (4,3) with its corners at the knots 0, 4,
// 7, 13 (14 points, one apart) gives -(4 * 3) forward, +12 backward.
TEST(PcurveAreaXy, TriangleBothWays)
{
    GCO_Pcurve* tri = make_pcurve('n', 1, {0, 0, 0, 4, 0, 0, 4, 3, 0, 0, 0, 0}, {}, {0, 4, 7, 13});
    double area = 0;
    ASSERT_EQ(pcurve_area_xy(tri, &area), 0);
    EXPECT_NEAR(area, -12.0, 1e-12);
    reverse_pcurve(&tri);
    ASSERT_EQ(pcurve_area_xy(tri, &area), 0);
    EXPECT_NEAR(area, 12.0, 1e-12);
    free_pcurve(&tri);
}

} // namespace
