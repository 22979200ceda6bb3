// Refits of a psurface side onto its target: a straight string, an exact
// conic arc, a pcurve copied directly or massaged onto, and the write of a
// boundary with knots added to the whole net.
#include "fixer/solvers/psurf/psurf_edge_refits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixer/core/point_massage.h"
#include "geometry/curves/uv_curve_mark.h"
#include "tests/fixer/solvers/psurf/psurf_fixtures.h"
#include "tests/support/fixer/fixer_fixtures.h"

using namespace psurf_test;
using namespace fixer_test;

namespace {

struct Side_Case {
    Model m;
    int S;
    std::vector<double> work, knots;
    Psurf_Side s;
    Side_Case(GCO_Psurface* ps, int side, Vec3 A, Vec3 B, int orientation = 1)
    {
        S = m.add(GCO_PSURFACE, ps);
        work = side_work(ps, side);
        knots = side_knots(ps, side);
        s.psurf = S;
        s.side = side;
        s.orientation = orientation;
        s.gap_tol = 1e-7;
        s.A = A;
        s.B = B;
        s.count = static_cast<int>(work.size() / 4);
        s.degree = side >= 3 ? ps->degree_u : ps->degree_v;
        s.knots = knots.data();
        s.work = work.data();
    }
    GCO_Psurface* net() { return m.rec<GCO_Psurface>(S); }
};

} // namespace

TEST(PsurfEdgeConic, QuarterCircleOnADegreeTwoSideIsTheExactArc)
{
    // Row 0 of a degree-2, three-column net onto the quarter circle from
    // (1, 0, 0) to (0, 1, 0): A, the crossing of the end tangents (1, 1, 0), B;
    // the middle weight cos 45 degrees.
    Side_Case c(flat_net(2, 1, 3, 2), 3, Vec3{1, 0, 0}, Vec3{0, 1, 0});
    void* target = geom1_test::make_conic('a', 1.0, 0.0, 0.0, 2.0 * std::atan(1.0));
    int type = GCO_CONIC;
    ASSERT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), 0);
    EXPECT_EQ(type, GCO_CONIC);
    const double want[3][4] = {{1, 0, 0, 1}, {1, 1, 0, std::sqrt(0.5)}, {0, 1, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        const std::vector<double> P = pole(c.net(), 0, i);
        for (int q = 0; q < 4; ++q) EXPECT_NEAR(P[q], want[i][q], 1e-12) << i << " " << q;
    }
    EXPECT_EQ(c.net()->rational, 1);
    // The net's curve there is the circle.
    for (double u : {0.2, 0.5, 0.9}) {
        const Vec3 P = net_point(c.net(), u, 0.0);
        EXPECT_NEAR(std::hypot(P.x, P.y), 1.0, 1e-12);
    }
    GCO_Conic* conic = static_cast<GCO_Conic*>(target);
    free_conic(&conic);
}

TEST(PsurfEdgeConic, ConicOnADegreeThreeSixPoleSideTakesThePcurveRefit)
{
    // Row 0 runs straight from the arc's start to its end, as the corner
    // blend leaves it.
    GCO_Psurface* ps = flat_net(3, 1, 6, 2);
    for (int i = 0; i < 6; ++i) {
        ps->rows[0][4 * i] = 1.0 - i / 5.0;
        ps->rows[0][4 * i + 1] = i / 5.0;
    }
    Side_Case c(ps, 3, Vec3{1, 0, 0}, Vec3{0, 1, 0});
    void* target = geom1_test::make_conic('a', 1.0, 0.0, 0.0, 2.0 * std::atan(1.0));
    int type = GCO_CONIC;
    EXPECT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), 0);
    ASSERT_EQ(type, GCO_PCURVE); // the conic was replaced and freed
    EXPECT_EQ(c.net()->ncols >= 6, true);
    for (double u : {0.0, 0.1, 0.3, 0.5, 0.77, 1.0}) {
        const Vec3 P = net_point(c.net(), u, 0.0);
        EXPECT_NEAR(std::hypot(P.x, P.y), 1.0, 1e-6) << u;
    }
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(target);
    free_pcurve(&pc);
}

TEST(PsurfEdgeString, CornersOnTheLineProjectEveryPoleOntoIt)
{
    struct Case {
        Vec3 A, B;
        int orientation, rc;
    } cases[] = {
        {{0, 0, 0}, {3, 0, 0}, 1, 0},       // on the line
        {{0, 0.002, 0}, {3, 0, 0}, 1, -1},  // a corner 0.002 off
        {{0, 0, 0}, {3, 0, 0}, -1, -1},     // the line runs the other way
        {{3, 0, 0.0005}, {0, 0, 0}, -1, 0}, // reversed, 0.0005 off
    };
    for (const Case& k : cases) {
        GCO_Psurface* ps = flat_net(3, 1, 4, 2);
        for (int i = 0; i < 4; ++i) ps->rows[0][4 * i + 1] = 0.01 * (i % 2); // row 0 wavy in y
        Side_Case c(ps, 3, k.A, k.B, k.orientation);
        GCO_String* line = line_string(-1, 0, 0, 5, 0, 0);
        EXPECT_EQ(fix_psurf_edge_string(&c.m.b, c.s, line), k.rc);
        const std::vector<double> p1 = pole(c.net(), 0, 1);
        EXPECT_EQ(p1[1], k.rc == 0 ? 0.0 : 0.01);
        free_string(&line);
    }
}

TEST(PsurfEdgePcurve, TargetEqualToTheSideUpToReparametrisationIsCopied)
{
    // The target: row 0 of the net with its middle poles lifted 0.01 in z,
    // on the knots 0, 0, 0, 2, 4, 4, 4 (the side's 0 .. 1 doubled and shifted).
    Side_Case c(flat_net(3, 1, 5, 2), 3, Vec3{0, 0, 0}, Vec3{4, 0, 0});
    GCO_Pcurve* T = geom1_test::make_pcurve(
        'n', 3, {0, 0, 0, 1, 0, 0.01, 2, 0, 0.01, 3, 0, 0.01, 4, 0, 0}, {}, {1, 1, 1, 2, 3, 3, 3});
    void* target = T;
    int type = GCO_PCURVE;
    const long long levels = massage_counts.levels;
    ASSERT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), 0);
    EXPECT_EQ(massage_counts.levels, levels); // no massage
    EXPECT_EQ(pole(c.net(), 0, 2)[2], 0.01);
    EXPECT_EQ(pole(c.net(), 0, 0)[2], 0.0);
    // Reversed: the target's last pole meets A.
    c.s.orientation = -1;
    c.s.A = Vec3{4, 0, 0};
    c.s.B = Vec3{0, 0, 0};
    T->points[4 * 1 + 2] = 0.02; // the target's pole 1 becomes the side's pole 3
    c.work = side_work(c.net(), 3);
    c.s.work = c.work.data();
    ASSERT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), 0);
    EXPECT_EQ(massage_counts.levels, levels);
    EXPECT_EQ(pole(c.net(), 0, 3)[2], 0.02);
    EXPECT_EQ(pole(c.net(), 0, 0)[0], 4.0);
    free_pcurve(&T);
}

TEST(PsurfToPoints, NewKnotsMustBringTheSideToItsPointCount)
{
    // Two new knots on a row side of a five-column net need seven points.
    struct Case {
        int count, rc, ncols;
    } cases[] = {{6, -1, 5}, {7, 0, 7}, {8, -1, 5}};
    for (const Case& k : cases) {
        GCO_Psurface* ps = flat_net(3, 1, 5, 2);
        const Vec3 before = net_point(ps, 0.37, 1.0);
        std::vector<double> pts, w(k.count, 1.0);
        for (int i = 0; i < k.count; ++i) pts.insert(pts.end(), {i * 4.0 / (k.count - 1), 0, 0.5});
        const double knots[2] = {0.25, 0.75};
        EXPECT_EQ(fix_psurf_to_points(ps, 3, pts.data(), w.data(), k.count, knots, 2), k.rc);
        EXPECT_EQ(ps->ncols, k.ncols);
        if (k.rc == 0) {
            EXPECT_EQ(pole(ps, 0, 6)[2], 0.5);
            // The row not written keeps its shape through the insertion.
            const Vec3 after = net_point(ps, 0.37, 1.0);
            EXPECT_NEAR(after.x, before.x, 1e-12);
            EXPECT_NEAR(after.y, before.y, 1e-12);
        }
        free_psurface(&ps);
    }
    // Without new knots a side must have the net's count; columns read nrows.
    GCO_Psurface* ps = flat_net(3, 1, 5, 2);
    const double pts[6] = {0, 0, 1, 0, 1, 1};
    EXPECT_EQ(fix_psurf_to_points(ps, 1, pts, nullptr, 2, nullptr, 0), 0);
    EXPECT_EQ(pole(ps, 1, 0)[2], 1.0);
    EXPECT_EQ(fix_psurf_to_points(ps, 2, pts, nullptr, 3, nullptr, 0), -1);
    EXPECT_EQ(fix_psurf_to_points(ps, 5, pts, nullptr, 2, nullptr, 0), -1);
    free_psurface(&ps);
}

TEST(PsurfEdge, OtherTargetTypesAreRefused)
{
    Side_Case c(flat_net(2, 1, 3, 2), 3, Vec3{0, 0, 0}, Vec3{2, 0, 0});
    void* target = geom1_test::make_conic('h', 1.0, 1.0, -1.0, 1.0);
    int type = GCO_CONIC;
    EXPECT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), -1); // hyperbola
    type = GCO_PLANE;
    EXPECT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), -1);
    GCO_Conic* h = static_cast<GCO_Conic*>(target);
    free_conic(&h);
}

TEST(PsurfEdgeConic, TurnedEllipseArcBothWaysLiesOnTheEllipse)
{
    // Half axes 2 and 1 turned by 30 degrees; the quarter from angle 0 to 90
    // degrees, along the side (+1) or against it (-1, the corners exchanged).
    const double th = 4.0 * std::atan(1.0) / 6.0;
    const double ct = std::cos(th), st = std::sin(th);
    auto at = [&](double a) {
        const double x = 2 * std::cos(a), y = std::sin(a);
        return Vec3{ct * x - st * y, st * x + ct * y, 0};
    };
    const double q = 2.0 * std::atan(1.0);
    for (int orientation : {1, -1}) {
        const Vec3 A = orientation > 0 ? at(0) : at(q), B = orientation > 0 ? at(q) : at(0);
        Side_Case c(flat_net(2, 1, 3, 2), 3, A, B, orientation);
        void* target = geom1_test::make_conic('e', 2.0, 1.0, 0.0, q, nullptr, th);
        int type = GCO_CONIC;
        ASSERT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), 0) << orientation;
        EXPECT_EQ(type, GCO_CONIC);
        for (double u : {0.0, 0.25, 0.5, 0.9, 1.0}) {
            const Vec3 P = net_point(c.net(), u, 0.0);
            const double x = ct * P.x + st * P.y, y = -st * P.x + ct * P.y;
            EXPECT_NEAR(x * x / 4 + y * y, 1.0, 1e-12) << orientation << " " << u;
            EXPECT_GT(x, -1e-12); // the quarter, not the rest of the ellipse
            EXPECT_GT(y, -1e-12);
        }
        GCO_Conic* conic = static_cast<GCO_Conic*>(target);
        free_conic(&conic);
    }
}

TEST(PsurfEdgeConic, CornerOffTheArcIsSnappedAndTheTargetBecomesItsPcurve)
{
    // A lies 1e-6 off the circle: the boundary's first pole is set to A and
    // the target becomes the arc's exact pcurve with its first pole on A.
    const Vec3 A{1.0, 0.0, 1e-6};
    Side_Case c(flat_net(2, 1, 3, 2), 3, A, Vec3{0, 1, 0});
    void* target = geom1_test::make_conic('a', 1.0, 0.0, 0.0, 2.0 * std::atan(1.0));
    int type = GCO_CONIC;
    ASSERT_EQ(fix_psurf_edge(&c.m.b, c.s, &target, &type), 0);
    ASSERT_EQ(type, GCO_PCURVE);
    EXPECT_EQ(pole(c.net(), 0, 0)[2], 1e-6);
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(target);
    EXPECT_NEAR(pc->points[2] + pc->origin.z, 1e-6, 1e-15);
    free_pcurve(&pc);
}

TEST(RefineBezierToKnots, QuarterCircleSplitAtTheMiddleKnot)
{
    // Homogeneous quadratic quarter circle; the boundary's knots 0, 0, 0.5, 1, 1
    // (4 poles): one insertion at 0.5 halves the homogeneous polygon's legs.
    const double w = std::sqrt(0.5);
    double H[16] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};
    double knots[5] = {0, 0, 1, 1};
    const double boundary[5] = {0, 0, 0.5, 1, 1};
    EXPECT_EQ(refine_bezier_to_knots(2, 4, H, knots, boundary), 0);
    const double want[16] = {1,
                             0,
                             0,
                             1,
                             0.5 * (1 + w),
                             0.5 * w,
                             0,
                             0.5 * (1 + w),
                             0.5 * w,
                             0.5 * (1 + w),
                             0,
                             0.5 * (1 + w),
                             0,
                             1,
                             0,
                             1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(H[i], want[i], 1e-15) << i;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(knots[i], boundary[i]) << i;
}
