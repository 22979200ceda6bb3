/*
 * Drives the edge refit for a surface of revolution and the curve trimming beneath it. In each
 * refit test a scene gets one surface, two vertices and an edge whose curve or vertices may lie
 * slightly off that surface; fix_srev_type1_edge then runs on it. The results are read back
 * through the scene by edge number, because the refit can change both the curve and its type. An
 * edge marked constant V is expected to become a meridian, one marked constant U a parallel, and
 * an unmarked one a general section. The last test calls the trim functions directly on curves it
 * owns and frees itself.
 */
#include "fixer/solvers/srev/srev_edge_refit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

Vec3 on_circle(double r, double angle, double z)
{
    return Vec3{r * std::cos(angle), r * std::sin(angle), z};
}

// The start and end point of an edge's curve.
void curve_ends(Scene& s, int edge, Vec3* a, Vec3* b)
{
    double r[2], p[6];
    // Conics are parametrised by angle, so the range is asked of the curve instead of being taken
    // as 0 to 1. The curve is looked up at each call, so a call after the refit sees the new one.
    curve_param_range(s.m.b.gco_data, s.curve_of(edge), &r[0], &r[1]);
    eval_curve_pts(s.m.b.gco_data, s.curve_of(edge), 2, r, 0, p);
    *a = v3(p);
    *b = v3(p + 3);
}

} // namespace

// The vertices sit at angles of about +0.002 and -0.002 and radius 1.001. Their mean angle is 0,
// so both land at x = 1, y = 0 and keep their own z of 1 and 9.
TEST(SrevType1Edge, AStraightEdgeTakesItsVerticesOnTheMeridian)
{
    Scene s;
    const int srev = s.surface(GCO_SREVOLUTION, cylinder_srev(1.0));
    const int v0 = s.vertex(1.001, 0.002, 1), v1 = s.vertex(1.001, -0.002, 9);
    const int e = s.line(v0, v1, srev, -1);
    s.edges[e].side1 = EDGE_SIDE_CONSTANT_V;
    ASSERT_EQ(fix_srev_type1_edge(s.context(), srev, e), 0);
    // Both on the meridian of their mean angle 0, the line through them.
    EXPECT_NEAR(distance(s.at(v0), {1, 0, 1}), 0.0, 1e-9);
    EXPECT_NEAR(distance(s.at(v1), {1, 0, 9}), 0.0, 1e-9);
    Vec3 a, b;
    curve_ends(s, e, &a, &b);
    // Compared with exactly 0: the line has to end on the stored vertex positions themselves, not
    // merely within a tolerance of them.
    EXPECT_EQ(distance(a, s.at(v0)), 0.0);
    EXPECT_EQ(distance(b, s.at(v1)), 0.0);
}

TEST(SrevType1Edge, ACircleSquareToTheAxisBecomesTheParallelRunningTheOldWay)
{
    // With turn -1 the y direction of the arc is mirrored, so its normal is -z and its ends lie at
    // -0.2 and -1.0, while its own parameters still run from 0.2 to 1.0.
    for (double turn : {1.0, -1.0}) {
        Scene s;
        const int srev = s.surface(GCO_SREVOLUTION, cylinder_srev(1.0)); // u = z / 10
        // A circle of radius 1.01 at z = 5 (normal +z, or -z running back).
        const Vec3 p0 = on_circle(1.01, 0.2 * turn, 5), p1 = on_circle(1.01, 1.0 * turn, 5);
        const int v0 = s.vertex(p0.x, p0.y, p0.z), v1 = s.vertex(p1.x, p1.y, p1.z);
        const int e = s.edge(GCO_CONIC, arc_in({0, 0, 5}, {1, 0, 0}, {0, turn, 0}, 1.01, 0.2, 1.0),
                             v0, v1, srev, -1, EDGE_SIDE_CONSTANT_U, 0, 0.5);
        ASSERT_EQ(fix_srev_type1_edge(s.context(), srev, e), 0) << turn;
        ASSERT_EQ(s.curve_type(e), GCO_CONIC);
        const GCO_Conic* c = s.curve<GCO_Conic>(e);
        EXPECT_NEAR(c->hmajor, 1.0, 1e-12);
        EXPECT_NEAR(distance(centre_of(c), {0, 0, 5}), 0.0, 1e-12);
        // The sign matters: with the normal flipped, going from v0 to v1 would take the long way
        // round, about 5.48 instead of 0.8.
        EXPECT_NEAR(normal_of(c).z, turn, 1e-12);
        // Only the span is checked, since the start angle depends on which x direction the new
        // conic counts from.
        EXPECT_NEAR(c->end_angle - c->start_angle, 0.8, 1e-9);
        Vec3 a, b;
        curve_ends(s, e, &a, &b);
        EXPECT_NEAR(distance(a, on_circle(1.0, 0.2 * turn, 5)), 0.0, 1e-9);
        EXPECT_NEAR(distance(b, on_circle(1.0, 1.0 * turn, 5)), 0.0, 1e-9);
    }
}

TEST(SrevType1Edge, ACircleLikeTheGeneratorBecomesTheMeridian)
{
    Scene s;
    // A torus: the circle of radius 1 about (3, 0, 0) in the xz plane.
    const int srev =
        s.surface(GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                           arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1.0, 1.0)));
    // The same circle turned to v = 0.5, its arc a little off.
    const Vec3 r{std::cos(0.5), std::sin(0.5), 0}, z{0, 0, 1};
    // The offset scales the tube radius alone, so 0.001 puts a point just outside the torus and
    // -0.001 just inside, at the same generator angle. An offset of 0 gives the exact point
    // expected after the refit.
    auto point = [&](double a, double off) {
        const double rr = 3 + (1 + off) * std::cos(a);
        return Vec3{rr * r.x, rr * r.y, (1 + off) * std::sin(a)};
    };
    const Vec3 p0 = point(-0.5, 0.001), p1 = point(0.6, -0.001);
    const int v0 = s.vertex(p0.x, p0.y, p0.z), v1 = s.vertex(p1.x, p1.y, p1.z);
    const int e = s.edge(GCO_CONIC, arc_in({3 * r.x, 3 * r.y, 0}, r, z, 1, -0.5, 0.6), v0, v1, srev,
                         -1, EDGE_SIDE_CONSTANT_V, 0, 0.5);
    ASSERT_EQ(fix_srev_type1_edge(s.context(), srev, e), 0);
    const GCO_Conic* c = s.curve<GCO_Conic>(e);
    EXPECT_NEAR(distance(centre_of(c), {3 * r.x, 3 * r.y, 0}), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal_of(c).z), 0.0, 1e-9); // a meridian plane
    EXPECT_NEAR(distance(s.at(v0), point(-0.5, 0)), 0.0, 1e-6);
    EXPECT_NEAR(distance(s.at(v1), point(0.6, 0)), 0.0, 1e-6);
}

TEST(SrevType1Edge, AnEllipseAcrossTheCylinderBecomesItsSectionThroughTheVertices)
{
    // The cylinder cut by the plane through (0, 0, 2) tilted 30 degrees about
    // y; the vertices at the ends of the major axis lie in line with the
    // centre, so the plane comes from the old conic's own axes.
    const double t = kPi / 6.0, a = 1.0 / std::cos(t);
    // X climbs the slope of the cutting plane, so the half axis along it is 1 / cos 30 = 1.1547,
    // while the one along Y stays at the cylinder's radius 1. The first vertex is therefore (1, 0,
    // 2.577).
    const Vec3 X{std::cos(t), 0, std::sin(t)}, Y{0, 1, 0};
    for (bool opposite : {false, true}) {
        Scene s;
        const int srev = s.surface(GCO_SREVOLUTION, cylinder_srev(1.0));
        const double a1 = opposite ? kPi : 1.2;
        const Vec3 p0{2 * 0 + a * X.x, 0, 2 + a * X.z};
        const Vec3 p1{a * std::cos(a1) * X.x + std::sin(a1) * Y.x, std::sin(a1),
                      2 + a * std::cos(a1) * X.z};
        const int v0 = s.vertex(p0.x, p0.y, p0.z), v1 = s.vertex(p1.x, p1.y, p1.z);
        GCO_Conic* ellipse = arc_in({0, 0, 2}, X, Y, a, 0.0, a1);
        // arc_in gives a circle of radius a; the type and the minor half axis together turn it
        // into the ellipse.
        ellipse->type = 'e';
        ellipse->hminor = 1.0;
        const int e = s.edge(GCO_CONIC, ellipse, v0, v1, srev, -1);
        ASSERT_EQ(fix_srev_type1_edge(s.context(), srev, e), 0) << opposite;
        const GCO_Conic* c = s.curve<GCO_Conic>(e);
        EXPECT_EQ(c->type, 'e');
        EXPECT_NEAR(c->hmajor, a, 1e-9);
        // The dot product is signed, so this checks the running sense as well as the tilt of the
        // plane.
        EXPECT_GT(point_dot(normal_of(c), Vec3{-std::sin(t), 0, std::cos(t)}), 0.999999);
        Vec3 q0, q1;
        curve_ends(s, e, &q0, &q1);
        EXPECT_NEAR(distance(q0, p0), 0.0, 1e-7) << opposite;
        EXPECT_NEAR(distance(q1, p1), 0.0, 1e-7) << opposite;
    }
}

// A tilted plane cuts a cylinder in an ellipse, but in general it does not cut a torus in a conic,
// so this edge has no conic to become and the call must report failure.
TEST(SrevType1Edge, ConicsOffIsoLinesOnACurvedGeneratorAreNotSupported)
{
    Scene s;
    const int srev =
        s.surface(GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                           arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1.0, 1.0)));
    // A tilted circle through (4, 0, 0): neither a parallel nor a meridian.
    const double c1 = 4 * std::cos(1.5), s1 = 4 * std::sin(1.5);
    const int v0 = s.vertex(4, 0, 0), v1 = s.vertex(c1, 0.8 * s1, 0.6 * s1);
    const int e =
        s.edge(GCO_CONIC, arc_in({0, 0, 0}, {1, 0, 0}, {0, 0.8, 0.6}, 4, 0, 1.5), v0, v1, srev, -1);
    Log_Capture log;
    EXPECT_EQ(fix_srev_type1_edge(s.context(), srev, e), -1);
    EXPECT_TRUE(log.has("Error in support for srev type1/2 non iso conic curve"));
}

TEST(SrevType1Edge, PcurveEdgesBecomeTheMeridianOrACurveOnTheSurface)
{
    {
        // On a meridian (form 6): the meridian of the string generator, a line.
        Scene s;
        const int srev = s.surface(GCO_SREVOLUTION, cylinder_srev(1.0));
        const int v0 = s.vertex(0, 1, 2), v1 = s.vertex(0, 1, 7);
        GCO_Pcurve* pc = nullptr;
        // The pcurve is 0.001 off the cylinder and runs from z = 1 to 8, past the vertices at 2
        // and 7, so the result must be both moved and cut back.
        line_pcurve_from_points(0, 1.001, 1, 0, 1.001, 8, &pc);
        const int e = s.edge(GCO_PCURVE, pc, v0, v1, srev, -1, EDGE_SIDE_CONSTANT_V, 0, kPi / 2);
        Debug_Log log;
        ASSERT_EQ(fix_srev_type1_edge(s.context(), srev, e), 0);
        EXPECT_TRUE(log.has("curve type change in srev type1/2 iso curve type"));
        // Asserted because the edge came in as a pcurve: a meridian takes the generator's type,
        // here a string.
        ASSERT_EQ(s.curve_type(e), GCO_STRING);
        Vec3 a, b;
        curve_ends(s, e, &a, &b);
        EXPECT_NEAR(distance(a, {0, 1, 2}), 0.0, 1e-9);
        EXPECT_NEAR(distance(b, {0, 1, 7}), 0.0, 1e-9);
    }
    {
        // Across the cylinder: rebuilt from its (u, v) curve, ending at the
        // vertices. The pcurve is the section by the plane z = 2 + x tan 30.
        Scene s;
        const int srev = s.surface(GCO_SREVOLUTION, cylinder_srev(1.0));
        const double t = kPi / 6.0;
        GCO_Conic* ellipse =
            arc_in({0, 0, 2}, {std::cos(t), 0, std::sin(t)}, {0, 1, 0}, 1 / std::cos(t), 0.2, 1.2);
        ellipse->type = 'e';
        ellipse->hminor = 1.0;
        GCO_Pcurve* pc = nullptr;
        ASSERT_EQ(conic_to_pcurve_exact(ellipse, &pc), 0);
        double ends[6];
        const double range[2] = {0.2, 1.2};
        eval_conic_pts(ellipse, 2, range, 0, ends);
        // The ellipse is only the source of the pcurve and of the two end points, so it can go
        // once both have been computed.
        free_conic(&ellipse);
        const Vec3 p0 = v3(ends), p1 = v3(ends + 3);
        const int v0 = s.vertex(p0.x, p0.y, p0.z), v1 = s.vertex(p1.x, p1.y, p1.z);
        const int e = s.edge(GCO_PCURVE, pc, v0, v1, srev, -1);
        ASSERT_EQ(fix_srev_type1_edge(s.context(1e-5), srev, e), 0);
        ASSERT_EQ(s.curve_type(e), GCO_PCURVE);
        Vec3 a, b;
        curve_ends(s, e, &a, &b);
        EXPECT_NEAR(distance(a, p0), 0.0, 1e-6);
        EXPECT_NEAR(distance(b, p1), 0.0, 1e-6);
        const double mid = 0.5;
        double m[3];
        ASSERT_EQ(eval_curve_pts(s.m.b.gco_data, s.curve_of(e), 1, &mid, 1, m), 0);
        // The ends alone would also fit a straight chord. Between angles 0.2 and 1.2 the middle of
        // that chord is only cos 0.5 = 0.878 from the axis, far outside the tolerance.
        EXPECT_NEAR(std::hypot(m[0], m[1]), 1.0, 1e-5); // on the cylinder, not the chord
    }
}

TEST(TrimCurveToPoints, ConicsWrapPastTheirEndAndPcurvesRefuseABackwardTangent)
{
    {
        GCO_Conic* c = arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 2 * kPi);
        const Vec3 a = on_circle(1, 5.5, 0), b = on_circle(1, 0.5, 0);
        const double ends[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        ASSERT_EQ(trim_conic_to_points(c, ends, {-std::sin(5.5), std::cos(5.5), 0}), 0);
        EXPECT_NEAR(c->start_angle, 5.5, 1e-12);
        // The end point's angle 0.5 lies below the start 5.5, so a full turn is added, giving
        // 6.783 and a forward arc of 1.283.
        EXPECT_NEAR(c->end_angle, 0.5 + 2 * kPi, 1e-12);
        // Against the tangent: the conic turns round and runs from a to b backwards.
        ASSERT_EQ(trim_conic_to_points(c, ends, {std::sin(5.5), -std::cos(5.5), 0}), 0);
        // The start is checked as a point, because the turned conic may count its angles
        // differently.
        double p[3];
        ASSERT_EQ(eval_conic_pts(c, 1, &c->start_angle, 0, p), 0);
        EXPECT_NEAR(distance(v3(p), a), 0.0, 1e-12);
        EXPECT_NEAR(c->end_angle - c->start_angle, 5.0, 1e-12); // 5.5 back to 0.5
        free_conic(&c);
    }
    {
        GCO_Pcurve* pc = nullptr;
        line_pcurve_from_points(0, 0, 0, 1, 0, 0, &pc);
        const double ends[6] = {0.8, 0, 0, 0.2, 0, 0};
        // An open curve cannot wrap as the circle did: going from 0.8 to 0.2 along +x is
        // impossible, so the call fails. The pcurve must stay usable, as the next call reverses it
        // with the opposite tangent.
        EXPECT_EQ(trim_pcurve_to_points(pc, ends, {1, 0, 0}), -1);
        ASSERT_EQ(trim_pcurve_to_points(pc, ends, {-1, 0, 0}), 0);
        double p[6];
        ASSERT_EQ(eval_pcurve_pts(pc, 2, pc->extents, 0, p), 0);
        EXPECT_NEAR(distance(v3(p), {0.8, 0, 0}), 0.0, 1e-12);
        EXPECT_NEAR(distance(v3(p + 3), {0.2, 0, 0}), 0.0, 1e-12);
        free_pcurve(&pc);
    }
    // A plane is a surface type, not a curve type, so there is nothing to trim and the call
    // returns -1.
    EXPECT_EQ(trim_curve_to_points(nullptr, GCO_PLANE, nullptr, {1, 0, 0}), -1);
}
