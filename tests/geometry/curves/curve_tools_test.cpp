#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace geom1_test;

namespace {

const double kPi = 4.0 * std::atan(1.0);

} // namespace

// Extents that equal the knot range within 1e-10 of it: the extent trim
// changes nothing and keeps its flag; the rebasing trim only clears the flag.
// Either way an s curve becomes kind n with explicit knots.
TEST(TrimToKnotRange, NothingToCut)
{
    for (int rebasing = 0; rebasing < 2; ++rebasing) {
        GCO_Pcurve* pc = make_pcurve('s', 3, {0, 0, 0, 1, 2, 0, 3, 3, 0, 4, 0, 0});
        pc->trim = 1;
        pc->extents[0] = 1e-11;
        pc->extents[1] = 1.0 - 1e-11;
        const int rc = rebasing ? trim_pcurve(&pc) : trim_pcurve_extent(&pc);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(pc->kind, 'n');
        EXPECT_EQ(pc->trim, rebasing ? 0 : 1);
        EXPECT_EQ(pc->npoints, 4);
        ASSERT_NE(pc->knots, nullptr);
        const double k[6] = {0, 0, 0, 1, 1, 1};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(pc->knots[i], k[i]);
        EXPECT_EQ(pc->points[0], 0.0);
        EXPECT_EQ(pc->points[12], 4.0);
        free_pcurve(&pc);
    }
}

// A start 5e-9 of the range into a long first span moves the first pole
// along the first leg by p * 5e-9 of it and shifts the first p knots.
TEST(TrimToKnotRange, TinyStartMovesTheFirstPole)
{
    GCO_Pcurve* pc =
        make_pcurve('n', 3, {0, 0, 0, 2, 4, 0, 3, 3, 0, 4, 0, 0}, {}, {0, 0, 0, 1, 1, 1});
    pc->trim = 1;
    pc->extents[0] = 5e-9;
    pc->extents[1] = 1.0;
    ASSERT_EQ(trim_pcurve_extent(&pc), 0);
    EXPECT_EQ(pc->npoints, 4);
    EXPECT_NEAR(pc->points[0], 2.0 * 1.5e-8, 1e-20);
    EXPECT_NEAR(pc->points[1], 4.0 * 1.5e-8, 1e-20);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], 5e-9);
    for (int i = 3; i < 6; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], 1.0);
    EXPECT_DOUBLE_EQ(pc->extents[0], 5e-9);
    EXPECT_DOUBLE_EQ(pc->extents[1], 1.0);
    EXPECT_EQ(pc->trim, 0);
    free_pcurve(&pc);
}

// A quadratic net of 4 rows on knots 0,0,0.5,1,1 cut at the existing knot
// 0.5: one more copy is inserted and 3 rows are kept, the last being the
// curve point at 0.5, the mean of the middle rows.
TEST(NetTrim, CutAtAnExistingKnotKeepsThreeRows)
{
    struct Case {
        int side;
        int rows;
        std::vector<double> knots;
        double end_row[3]; // the row at the cut
    } cases[] = {
        {1, 3, {0, 0, 0.5, 0.5}, {2, 2, 0}},
        {2, 3, {0.5, 0.5, 1, 1}, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        double net[12] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
        double knots[5] = {0, 0, 0.5, 1, 1};
        int nrows = 4;
        ASSERT_EQ(trim_psurface_v_knots(net, 1, &nrows, 2, knots, 0, nullptr, 0.5, c.side), 0);
        ASSERT_EQ(nrows, c.rows);
        for (int i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(knots[i], c.knots[i]) << c.side;
        const double* row = c.side == 1 ? net + 3 * (nrows - 1) : net;
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(row[k], c.end_row[k]) << c.side;
    }
    // the same net laid out as one row of 4 points, cut across u
    double net[12] = {0, 0, 0, 1, 2, 0, 3, 2, 0, 4, 0, 0};
    double knots[5] = {0, 0, 0.5, 1, 1};
    int ncols = 4;
    ASSERT_EQ(trim_psurface_u_knots(net, &ncols, 1, 2, knots, 0, nullptr, 0.5, 1), 0);
    EXPECT_EQ(ncols, 3);
    EXPECT_DOUBLE_EQ(net[6], 2.0);
    EXPECT_DOUBLE_EQ(net[7], 2.0);
}

TEST(CutCurveAtParam, OnlyTheNearHalfIsCut)
{
    struct Case {
        double x;
        int flag;
        double start, end; // the arc's range afterwards
    } cases[] = {
        {0.5, 0, 0.5, 3.0},  // first half, keep [x, hi]
        {2.0, 0, 0.0, 3.0},  // second half with flag 0: nothing
        {2.5, 1, 0.0, 2.5},  // second half, keep [lo, x]
        {1.0, 1, 0.0, 3.0},  // first half with flag 1: nothing
        {1e-7, 0, 0.0, 3.0}, // within 1e-6 of the range of the start
    };
    for (const Case& c : cases) {
        GCO_Conic* arc = make_conic('a', 1.0, 1.0, 0.0, 3.0);
        One_Slot s(2, arc);
        EXPECT_EQ(cut_curve_at_param(&s.slot, 0, c.x, c.flag), 0);
        EXPECT_DOUBLE_EQ(arc->start_angle, c.start) << c.x;
        EXPECT_DOUBLE_EQ(arc->end_angle, c.end) << c.x;
        free_conic(&arc);
    }
    // a pcurve keeps its knot values (no rebasing)
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 4, 0, 0}, {}, {2, 6});
    One_Slot s(6, pc);
    ASSERT_EQ(cut_curve_at_param(&s.slot, 0, 3.0, 0), 0);
    pc = static_cast<GCO_Pcurve*>(s.slot.entity);
    EXPECT_DOUBLE_EQ(pc->knots[0], 3.0);
    EXPECT_DOUBLE_EQ(pc->knots[1], 6.0);
    EXPECT_DOUBLE_EQ(pc->points[0], 1.0);
    free_pcurve(&pc);
}

TEST(CutCurveAtParam, AStringIsCutInItsOwnParameter)
{
    // A vertex projected onto a string gives the segment count plus the fraction (as a mode 0
    // evaluation takes it): on the polyline (0,0,0) (1,0,0) (3,0,0), x = 2 lies at 1.5.
    struct Case {
        double x;
        int flag;
        std::vector<double> points; // afterwards
    } cases[] = {
        {1.5, 1, {0, 0, 0, 1, 0, 0, 2, 0, 0}},   // cut after 2
        {0.5, 0, {0.5, 0, 0, 1, 0, 0, 3, 0, 0}}, // cut before 0.5
        // Stretched 0.25 beyond either end along the end segment: the old end point is no
        // corner of the longer string and goes.
        {2.125, 1, {0, 0, 0, 1, 0, 0, 3.25, 0, 0}},
        {-0.25, 0, {-0.25, 0, 0, 1, 0, 0, 3, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        GCO_String* str = make_string({{0, 0, 0, 1, 0, 0, 3, 0, 0}});
        One_Slot s(GCO_STRING, str);
        EXPECT_EQ(cut_curve_at_param(&s.slot, 0, c.x, c.flag), 0);
        const GCO_String_Section& sec = static_cast<GCO_String*>(s.slot.entity)->sections[0];
        ASSERT_EQ(3 * sec.npts, static_cast<int>(c.points.size()));
        for (size_t k = 0; k < c.points.size(); ++k) EXPECT_NEAR(sec.points[k], c.points[k], 1e-12);
        GCO_String* left = static_cast<GCO_String*>(s.slot.entity);
        free_string(&left);
    }
}

TEST(PcurvesEqual, SameShapeOtherOriginIsTwo)
{
    GCO_Pcurve* a = make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {}, {0, 0, 1, 1});
    GCO_Pcurve* b = copy_pcurve(&a);
    EXPECT_EQ(pcurves_equal(a, b, 1e-9), 1);
    // origin up by 1, poles down by 1: the same points
    b->origin = Vec3{0, 0, 1};
    for (int i = 0; i < 3; ++i) b->points[4 * i + 2] -= 1.0;
    EXPECT_EQ(pcurves_equal(a, b, 1e-9), 2);
    b->points[4 + 1] += 1e-3;
    EXPECT_EQ(pcurves_equal(a, b, 1e-9), 0);
    EXPECT_EQ(pcurves_equal(a, b, 1e-2), 2);
    // knots shifted as a whole: same shape, other first knot
    GCO_Pcurve* c = copy_pcurve(&a);
    for (int i = 0; i < 4; ++i) c->knots[i] += 5.0;
    c->extents[0] += 5.0;
    c->extents[1] += 5.0;
    EXPECT_EQ(pcurves_equal(a, c, 1e-9), 2);
    c->knots[2] += 1.0; // stretched end span
    EXPECT_EQ(pcurves_equal(a, c, 1e-9), 0);
    GCO_Pcurve* line = make_pcurve('n', 1, {0, 0, 0, 2, 0, 0}, {}, {0, 1});
    EXPECT_EQ(pcurves_equal(a, line, 1e9), 0); // other degree
    for (GCO_Pcurve* p : {a, b, c, line}) free_pcurve(&p);
}

// The centroid of an arc of radius r and sweep s lies 2 r sin(s/2) / s from
// the centre on the bisector.
TEST(CurveCentroid, ArcsStringsAndRefusals)
{
    struct Case {
        double r, s, e, x, y;
    } cases[] = {
        {1.0, 0.0, kPi, 0.0, 2.0 / kPi},
        {2.0, -kPi / 2, kPi / 2, 2.0 * 2.0 * std::sin(kPi / 2) / kPi, 0.0},
        {1.0, 0.0, 2 * kPi, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        const double v[3] = {0, 0, 3};
        GCO_Conic* arc = make_conic('a', c.r, c.r, c.s, c.e, v);
        One_Slot s(2, arc);
        double P[3] = {9, 9, 9};
        ASSERT_EQ(curve_centroid(&s.slot, 0, P), 0);
        EXPECT_NEAR(P[0], c.x, 1e-14);
        EXPECT_NEAR(P[1], c.y, 1e-14);
        EXPECT_DOUBLE_EQ(P[2], 3.0);
        free_conic(&arc);
    }
    GCO_Conic* ell = make_conic('e', 2.0, 1.0, 0.0, kPi);
    One_Slot se(2, ell);
    double P[3] = {9, 9, 9};
    EXPECT_EQ(curve_centroid(&se.slot, 0, P), -1);
    free_conic(&ell);
    GCO_String* str = make_string({{0, 0, 0, 2, 0, 0, 2, 2, 0}});
    One_Slot ss(3, str);
    ASSERT_EQ(curve_centroid(&ss.slot, 0, P), 0);
    EXPECT_DOUBLE_EQ(P[0], 2.0); // half-way along the points
    EXPECT_DOUBLE_EQ(P[1], 0.0);
    free_string(&str);
    // another type: 0 with the point unwritten
    GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
    One_Slot sp(6, pc);
    double Q[3] = {7, 7, 7};
    EXPECT_EQ(curve_centroid(&sp.slot, 0, Q), 0);
    EXPECT_EQ(Q[0], 7.0);
    free_pcurve(&pc);
}

TEST(PcurveToLine, StraightOrNot)
{
    struct Case {
        std::vector<double> xyz;
        int rc;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0, 3, 0, 0}, 0},
        {{0, 0, 0, 1, 1e-3, 0, 3, 0, 0}, -1}, // off the chord
        {{0, 0, 0, 4, 0, 0, 3, 0, 0}, -1},    // on the chord but beyond B
        {{0, 0, 0, -1, 0, 0, 3, 0, 0}, -1},   // before A
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = make_pcurve('n', 2, c.xyz, {}, {0, 0, 1, 1});
        pc->origin = Vec3{0, 5, 0};
        GCO_String* s = nullptr;
        ASSERT_EQ(pcurve_to_line(pc, 1e-6, &s), c.rc);
        if (c.rc == 0) {
            ASSERT_NE(s, nullptr);
            ASSERT_EQ(s->sections[0].npts, 2);
            const double e[6] = {0, 5, 0, 3, 5, 0};
            for (int k = 0; k < 6; ++k) EXPECT_DOUBLE_EQ(s->sections[0].points[k], e[k]);
            free_string(&s);
        } else {
            EXPECT_EQ(s, nullptr);
        }
        free_pcurve(&pc);
    }
}

TEST(PcurveToArc, OpenAndClosedCircles)
{
    struct Case {
        double r;
        int quarters;
        double tol;
        double sweep;
    } cases[] = {
        {1.0, 1, 1e-6, kPi / 2},
        {2.0, 3, 1e-6, 1.5 * kPi},
        {5.0, 4, 1.0, 2 * kPi}, // closed; tested with 0.5
        {1.0, 4, 1e-6, 2 * kPi},
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = circle_quarters(c.r, c.quarters);
        GCO_Conic* arc = nullptr;
        ASSERT_EQ(pcurve_to_arc(pc, c.tol, &arc), 0) << c.r << " " << c.quarters;
        EXPECT_NEAR(arc->hmajor, c.r, 1e-9);
        EXPECT_NEAR(arc->end_angle - arc->start_angle, c.sweep, 1e-9);
        free_conic(&arc);
        free_pcurve(&pc);
    }
    // a parabola-like quadratic is not an arc; a line is refused by degree
    GCO_Pcurve* q = make_pcurve('n', 2, {0, 0, 0, 1, 2, 0, 2, 0, 0}, {}, {0, 0, 1, 1});
    GCO_Conic* arc = nullptr;
    EXPECT_EQ(pcurve_to_arc(q, 1e-3, &arc), -1);
    EXPECT_EQ(arc, nullptr);
    GCO_Pcurve* l = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
    EXPECT_EQ(pcurve_to_arc(l, 1e-3, &arc), -1);
    free_pcurve(&q);
    free_pcurve(&l);
}

TEST(StringToPcurve, DegreeOneThroughTheFirstSection)
{
    GCO_String* s = make_string({{0, 0, 0, 1, 0, 0, 1, 1, 0}, {5, 5, 5, 6, 6, 6}});
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(string_to_pcurve(s, &pc), 0);
    EXPECT_EQ(pc->kind, 'n');
    EXPECT_EQ(pc->degree, 1);
    EXPECT_EQ(pc->npoints, 3);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(pc->knots[i], i);
    EXPECT_DOUBLE_EQ(pc->extents[1], 2.0);
    EXPECT_DOUBLE_EQ(pc->points[9], 1.0);
    EXPECT_EQ(pc->rational, 0);
    free_pcurve(&pc);
    free_string(&s);
}

TEST(ExtendPcurveToPoint, ExtendsPastAnEndWithinThreeSpans)
{
    struct Case {
        double x;
        int rc;
        double t;
    } cases[] = {
        {1.2, 0, 1.2},   // past the end: one extension of half a span
        {-0.4, 0, -0.4}, // before the start
        {4.5, -1, 0},    // farther than three end spans
        {0.5, -1, 0},    // on the curve: not beyond an end
    };
    for (const Case& c : cases) {
        GCO_Pcurve* pc = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
        One_Slot s(6, pc);
        const double P[3] = {c.x, 0.0, 0.0};
        double t = 9, d = 9;
        ASSERT_EQ(extend_pcurve_to_point(&s.slot, 0, P, &t, &d), c.rc) << c.x;
        pc = static_cast<GCO_Pcurve*>(s.slot.entity);
        if (c.rc == 0) {
            EXPECT_NEAR(t, c.t, 1e-9);
            EXPECT_NEAR(d, 0.0, 1e-9);
            double lo, hi;
            pcurve_param_range(pc, &lo, &hi);
            EXPECT_LE(lo, c.t + 1e-12);
            EXPECT_GE(hi, c.t - 1e-12);
        } else {
            EXPECT_DOUBLE_EQ(pc->knots[0], 0.0);
            EXPECT_DOUBLE_EQ(pc->knots[1], 1.0);
        }
        free_pcurve(&pc);
    }
}

// Two unit circles whose centres are 1 apart meet at angles pi/3 and 5 pi/3
// of the first; every angle is found once although it is reached from both
// ends of its interval.
TEST(SampledIntersections, TwoCirclesMeetTwice)
{
    GCO_Conic* a = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi);
    const double v[3] = {1, 0, 0};
    GCO_Conic* b = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi, v);
    int count = -1;
    double *pa = nullptr, *pb = nullptr;
    ASSERT_EQ(intersect_conic_conic(a, b, 1e-6, &count, &pa, &pb), 0);
    ASSERT_EQ(count, 2);
    std::vector<double> ta{pa[0], pa[1]}, tb{pb[0], pb[1]};
    std::sort(ta.begin(), ta.end());
    std::sort(tb.begin(), tb.end());
    EXPECT_NEAR(ta[0], kPi / 3, 1e-6);
    EXPECT_NEAR(ta[1], 5 * kPi / 3, 1e-6);
    EXPECT_NEAR(tb[0], 2 * kPi / 3, 1e-6);
    EXPECT_NEAR(tb[1], 4 * kPi / 3, 1e-6);
    std::free(pa);
    std::free(pb);
    // apart: nothing, null lists
    const double far[3] = {5, 0, 0};
    GCO_Conic* c = make_conic('a', 1.0, 1.0, 0.0, 2 * kPi, far);
    ASSERT_EQ(intersect_conic_conic(a, c, 1e-6, &count, &pa, &pb), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(pa, nullptr);
    EXPECT_EQ(pb, nullptr);
    // a conic against a pcurve: the conic's parameters come first
    GCO_Pcurve* pc = circle_quarters(1.0, 4);
    pc->origin = Vec3{1, 0, 0};
    ASSERT_EQ(intersect_curves(a, 2, pc, 6, 1e-6, &count, &pa, &pb), 0);
    ASSERT_EQ(count, 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_TRUE(std::fabs(pa[i] - kPi / 3) < 1e-6 || std::fabs(pa[i] - 5 * kPi / 3) < 1e-6)
            << pa[i];
    std::free(pa);
    std::free(pb);
    free_pcurve(&pc);
    free_conic(&a);
    free_conic(&b);
    free_conic(&c);
}

TEST(LinesAndPlanes, ClosedForms)
{
    // right-angle crossing: exact parameters
    const double P1[3] = {0, 0, 0}, D1[3] = {2, 0, 0}, P2[3] = {1, -3, 0}, D2[3] = {0, 1, 0};
    double t1 = 0, t2 = 0, X[3];
    ASSERT_EQ(intersect_lines_3d(P1, D1, P2, D2, &t1, &t2, X), 1);
    EXPECT_DOUBLE_EQ(t1, 0.5);
    EXPECT_DOUBLE_EQ(t2, 3.0);
    EXPECT_DOUBLE_EQ(X[0], 1.0);
    EXPECT_DOUBLE_EQ(X[1], 0.0);
    // parallel, and a zero direction
    const double Dp[3] = {4, 0, 0}, Z[3] = {0, 0, 0};
    EXPECT_EQ(intersect_lines_3d(P1, D1, P2, Dp, &t1, &t2, X), 0);
    EXPECT_EQ(intersect_lines_3d(P1, Z, P2, D2, &t1, &t2, X), 0);
    // plane through three points
    const double A[3] = {0, 0, 2}, B[3] = {1, 0, 2}, C[3] = {0, 1, 2};
    GCO_Plane* pl = nullptr;
    ASSERT_EQ(plane_from_3_points(A, B, C, &pl), 0);
    EXPECT_NEAR(pl->a, 0.0, 1e-15);
    EXPECT_NEAR(pl->c, 1.0, 1e-15);
    EXPECT_NEAR(pl->d, -2.0, 1e-15);
    free_plane(&pl);
    const double Bc[3] = {2, 0, 2};
    const double Cc[3] = {4, 0, 2};
    EXPECT_EQ(plane_from_3_points(A, Bc, Cc, &pl), -1);
    EXPECT_EQ(plane_from_3_points(A, A, C, &pl), -1);
}
