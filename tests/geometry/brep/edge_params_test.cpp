// Where an edge's vertices lie on its curve, and the curve edits built on it:
// the seam unwrap, joins of pcurves, trims to the vertices, and generator ends
// snapped onto a surface of revolution's axis.
#include <gtest/gtest.h>

#include <cmath>

#include "geometry/brep/edge_params.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/support/fixer/fixer_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace fixer_test;
using geom1_test::circle_quarters;
using geom1_test::make_conic;
using geom1_test::make_pcurve;

namespace {

// An edge on a curve record between vertices at the given points (the same
// vertex when b is null).
struct Curve_Edge {
    Model m;
    int va, vb, edge, curve;
    Curve_Edge(int type, void* record, const Vec3& a, const Vec3* b = nullptr)
    {
        va = m.vertex(a.x, a.y, a.z);
        vb = b ? m.vertex(b->x, b->y, b->z) : va;
        edge = m.edge(type, record, va, vb);
        curve = edge - 1;
        m.link();
    }
    template <typename T>
    T* curve_rec()
    {
        return m.rec<T>(curve);
    }
};

Vec3 on_circle(double angle)
{
    return Vec3{std::cos(angle), std::sin(angle), 0.0};
}

void point_at(GCO_Pcurve* pc, double t, double* P)
{
    ASSERT_EQ(eval_pcurve_pts(pc, 1, &t, 0, P), 0);
}

} // namespace

TEST(GetEdgeCurveParams, ClosedCircleEdgeRunsOnceRound)
{
    Curve_Edge c(GCO_CONIC, make_conic('a', 1, 0, 0, 2 * kPi), on_circle(1.0));
    double params[2];
    ASSERT_EQ(get_edge_curve_params(&c.m.b, c.edge, params), 0);
    EXPECT_NEAR(params[0], 1.0, 1e-9);
    EXPECT_NEAR(params[1], 1.0 + 2 * kPi, 1e-9);
}

TEST(GetEdgeCurveParams, ArcEndBeforeItsStartIsUnwrappedByATurn)
{
    // An open arc of 1.5 pi: nothing closes it, the arc rule unwraps the end.
    const Vec3 b = on_circle(0.5);
    Curve_Edge c(GCO_CONIC, make_conic('a', 1, 0, 0, 1.5 * kPi), on_circle(1.0), &b);
    double params[2];
    ASSERT_EQ(get_edge_curve_params(&c.m.b, c.edge, params), 0);
    EXPECT_NEAR(params[0], 1.0, 1e-9);
    EXPECT_NEAR(params[1], 0.5 + 2 * kPi, 1e-9);
}

TEST(GetEdgeCurveParams, PcurveTrimIsPutBackOnEveryPath)
{
    // Open edge (the ordinary path) and closed edge (the early return).
    for (bool closed : {false, true}) {
        const Vec3 b{0, 1, 0};
        Curve_Edge c(GCO_PCURVE, circle_quarters(1, 4), Vec3{-1, 0, 0}, closed ? nullptr : &b);
        GCO_Pcurve* pc = c.curve_rec<GCO_Pcurve>();
        pc->trim = 1;
        pc->extents[0] = 0.5;
        pc->extents[1] = 3.75;
        double params[2];
        ASSERT_EQ(get_edge_curve_params(&c.m.b, c.edge, params), 0);
        EXPECT_EQ(pc->trim, 1);
        EXPECT_EQ(pc->extents[0], 0.5);
        EXPECT_EQ(pc->extents[1], 3.75);
        // the full range 0 .. 4 was used: (-1,0,0) is t = 2, (0,1,0) t = 1,
        // which lies before it and is taken round the seam
        EXPECT_NEAR(params[0], 2.0, 1e-6);
        EXPECT_NEAR(params[1], closed ? 6.0 : 5.0, 1e-6) << closed;
    }
}

TEST(GetEdgeCurveParams, RefusesCurvesWithoutARange)
{
    Curve_Edge c(GCO_PLANE, plane_xy(), Vec3{0, 0, 0});
    double params[2] = {7, 7};
    EXPECT_EQ(get_edge_curve_params(&c.m.b, c.edge, params), -1);
    EXPECT_EQ(get_edge_curve_params(&c.m.b, c.va, params), -1);
}

TEST(JoinPcurves, EndsMustMeetWithin1e4)
{
    // A from (0,0,0) to (1,0,0); B from (1 + gap, 0, 0) to (2,0,0) held about
    // the origin (1,0,0) with knots 5, 6.
    for (double gap : {2e-4, 5e-5}) {
        GCO_Pcurve* a = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
        GCO_Pcurve* b = make_pcurve('n', 1, {gap, 0, 0, 1, 0, 0}, {}, {5, 6});
        b->origin = Vec3{1, 0, 0};
        GCO_Pcurve* joined = nullptr;
        const int rc = join_pcurves(a, b, &joined);
        if (gap > 1e-4) {
            EXPECT_EQ(rc, -1);
            EXPECT_EQ(joined, nullptr);
        } else {
            ASSERT_EQ(rc, 0);
            ASSERT_NE(joined, nullptr);
            EXPECT_EQ(joined->npoints, 2 + 2 - 1);
            EXPECT_EQ(joined->knots[0], 0.0);
            EXPECT_EQ(joined->knots[1], 1.0);
            EXPECT_EQ(joined->knots[2], 2.0);
            double P[3];
            point_at(joined, 2.0, P);
            EXPECT_NEAR(P[0], 2.0, 1e-12);
            point_at(joined, 0.5, P);
            EXPECT_NEAR(P[0], 0.5, 1e-12);
            free_pcurve(&joined);
        }
        EXPECT_EQ(b->npoints, 2); // the inputs stay as they were
        free_pcurve(&a);
        free_pcurve(&b);
    }
}

TEST(JoinPcurves, DegreesMustAgree)
{
    GCO_Pcurve* a = make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {}, {0, 1});
    GCO_Pcurve* b = make_pcurve('n', 2, {1, 0, 0, 1.5, 0, 0, 2, 0, 0}, {}, {0, 0, 1, 1});
    GCO_Pcurve* joined = nullptr;
    EXPECT_EQ(join_pcurves(a, b, &joined), -1);
    free_pcurve(&a);
    free_pcurve(&b);
}

TEST(UnwrapClosedPcurve, StartsAgainAtThePoint)
{
    GCO_Pcurve* circle = circle_quarters(1, 4);
    const double P[3] = {0, 1, 0};
    GCO_Pcurve* out = nullptr;
    ASSERT_EQ(unwrap_closed_pcurve(circle, P, &out), 0);
    ASSERT_NE(out, nullptr);
    double Q[3];
    point_at(out, out->extents[0], Q);
    EXPECT_NEAR(Q[0], 0.0, 1e-9);
    EXPECT_NEAR(Q[1], 1.0, 1e-9);
    point_at(out, out->extents[0] + 1.0, Q); // a quarter on: where t = 2 was
    EXPECT_NEAR(Q[0], -1.0, 1e-9);
    EXPECT_NEAR(out->extents[1] - out->extents[0], 4.0, 1e-12);
    free_pcurve(&out);
    GCO_Pcurve* half = circle_quarters(1, 2);
    EXPECT_EQ(unwrap_closed_pcurve(half, P, &out), -1);
    EXPECT_EQ(out, nullptr);
    free_pcurve(&half);
    free_pcurve(&circle);
}

TEST(TrimEdgeCurveToVertices, StraightEdgeIsCutToItsVertices)
{
    const Vec3 b{3, 0, 0};
    Curve_Edge c(GCO_STRING, line_string(0, 0, 0, 4, 0, 0), Vec3{1, 0, 0}, &b);
    ASSERT_EQ(trim_edge_curve_to_vertices(&c.m.b, c.edge, 0), 0);
    const double* p = c.curve_rec<GCO_String>()->sections[0].points;
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    EXPECT_NEAR(p[3], 3.0, 1e-12);
}

TEST(TrimEdgeCurveToVertices, ClosedCurvesAreTakenAcrossTheSeam)
{
    // A full circle from angle 5 on to angle 1: the end goes round the seam.
    const Vec3 b = on_circle(1.0);
    Curve_Edge conic(GCO_CONIC, make_conic('a', 1, 0, 0, 2 * kPi), on_circle(5.0), &b);
    ASSERT_EQ(trim_edge_curve_to_vertices(&conic.m.b, conic.edge, 0), 0);
    EXPECT_NEAR(conic.curve_rec<GCO_Conic>()->start_angle, 5.0, 1e-9);
    EXPECT_NEAR(conic.curve_rec<GCO_Conic>()->end_angle, 1.0 + 2 * kPi, 1e-9);
    // The pcurve circle from (0,-1,0) (t = 3) to (0,1,0) (t = 1) is restarted
    // at its start vertex and cut to half a turn through (1,0,0).
    const Vec3 top{0, 1, 0};
    Curve_Edge pc(GCO_PCURVE, circle_quarters(1, 4), Vec3{0, -1, 0}, &top);
    ASSERT_EQ(trim_edge_curve_to_vertices(&pc.m.b, pc.edge, 0), 0);
    GCO_Pcurve* out = pc.curve_rec<GCO_Pcurve>();
    double lo, hi, Q[3];
    pcurve_param_range(out, &lo, &hi);
    EXPECT_NEAR(hi - lo, 2.0, 1e-9);
    point_at(out, lo, Q);
    EXPECT_NEAR(Q[1], -1.0, 1e-9);
    point_at(out, 0.5 * (lo + hi), Q);
    EXPECT_NEAR(Q[0], 1.0, 1e-9);
    point_at(out, hi, Q);
    EXPECT_NEAR(Q[1], 1.0, 1e-9);
}

TEST(TrimEdgeCurveToVertices, ClosedEdgeAtTheSeamStaysAsItIs)
{
    Curve_Edge c(GCO_CONIC, make_conic('a', 1, 0, 0, 2 * kPi), on_circle(0.0));
    ASSERT_EQ(trim_edge_curve_to_vertices(&c.m.b, c.edge, 0), 0);
    EXPECT_EQ(c.curve_rec<GCO_Conic>()->start_angle, 0.0);
    EXPECT_EQ(c.curve_rec<GCO_Conic>()->end_angle, 2 * kPi);
}

TEST(SnapSrevGeneratorToAxis, NearEndsMoveOntoTheAxis)
{
    struct Case {
        double start_off, end_off; // distances of the generator ends from the z axis
        int u_code;
        bool start_moved;
    } cases[] = {
        {0.0005, 1.0, 1, true},     // within tol: snapped along the generator onto the axis
        {0.002, 1.0, 0, false},     // beyond tol: not degenerate, not moved
        {0.0005, 0.0005, 3, false}, // parallel to the axis: both ends degenerate, no meeting point
    };
    for (const Case& c : cases) {
        GCO_Srev* s =
            srev_about_z(GCO_STRING, line_string(c.start_off, 0, 0, c.end_off, 0, 1), 0, 2 * kPi);
        int u = -1, v = -1;
        UvBox box;
        EXPECT_EQ(snap_srev_generator_to_axis(s, 0.001, &u, &v, &box), 0);
        EXPECT_EQ(u, c.u_code) << c.start_off << " " << c.end_off;
        EXPECT_EQ(v, 0);
        const double* p = static_cast<GCO_String*>(s->generator->curve)->sections[0].points;
        if (c.start_moved) {
            // the generator's line meets the axis at z = -0.0005 / 0.9995
            EXPECT_NEAR(p[0], 0.0, 1e-9);
            EXPECT_NEAR(p[2], -0.0005 / 0.9995, 1e-9);
        } else {
            EXPECT_EQ(p[0], c.start_off);
        }
        EXPECT_EQ(p[3], c.end_off);
        free_srevolution(&s);
    }
}

TEST(SnapSrevGeneratorToAxis, ConicGeneratorStartMovesOntoTheAxis)
{
    // A unit arc in the xz plane about (0.0005, 0, 0) from the top (angle pi/2)
    // down to the x axis: it meets the z axis at angle pi/2 + asin(0.0005).
    GCO_Conic* arc = make_conic('a', 1, 0, 0.5 * kPi, kPi);
    arc->orient = Mat3{{{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}};
    arc->vertex = Vec3{0.0005, 0, 0};
    GCO_Srev* s = srev_about_z(GCO_CONIC, arc, 0, 2 * kPi);
    int u = -1, v = -1;
    UvBox box;
    EXPECT_EQ(snap_srev_generator_to_axis(s, 0.001, &u, &v, &box), 0);
    EXPECT_EQ(u, 1);
    const GCO_Conic* g = static_cast<GCO_Conic*>(s->generator->curve);
    EXPECT_NEAR(g->start_angle, 0.5 * kPi + std::asin(0.0005), 1e-9);
    EXPECT_EQ(g->end_angle, kPi);
    EXPECT_NEAR(box.umin, g->start_angle, 1e-15); // the box follows
    free_srevolution(&s);
}
