// Exact refits of plane sections of cones and cylinders as edge conics.
#include "fixer/core/plane_section_refit.h"

#include <gtest/gtest.h>

#include "geometry/curves/curve_convert.h"
#include "geometry/splines/conic_eval.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

using namespace core2_test;
using geom1_test::make_conic;

namespace {

const double kDeg = kPi / 180.0;

// The plane through (0, 0, h) whose normal leans `tilt` from the z axis
// towards -x.
GCO_Plane* tilted_plane(double h, double tilt)
{
    return plane_at(Vec3{0, 0, h}, Vec3{std::cos(tilt), 0, std::sin(tilt)}, Vec3{0, 1, 0});
}

// The point of the cylinder of radius r about z at angle t on that plane.
Vec3 on_section(double r, double h, double tilt, double t)
{
    const double x = r * std::cos(t), y = r * std::sin(t);
    return Vec3{x, y, h + x * std::tan(tilt)};
}

// An edge on a rough arc in the plane z = h (its frame along z) between two
// vertices, with the plane and a second surface.
struct Section_Edge {
    Model m;
    int plane, surf, edge, curve, v0, v1;
    Section_Edge(GCO_Plane* p, int surf_type, void* surface, const Vec3& a, const Vec3& b, double h,
                 void* curve_record = nullptr, int curve_type = GCO_CONIC)
    {
        plane = m.add(GCO_PLANE, p);
        surf = m.add(surf_type, surface);
        v0 = m.vertex(a.x, a.y, a.z);
        v1 = m.vertex(b.x, b.y, b.z);
        const double centre[3] = {0.02, -0.01, h};
        if (!curve_record) curve_record = make_conic('a', 1.1, 0, 0.1, 1.3, centre);
        edge = m.edge(curve_type, curve_record, v0, v1);
        curve = edge - 1;
    }
    GCO_Conic* conic() { return m.rec<GCO_Conic>(curve); }
};

// The conic's point at its start and end angles and at samples between.
std::vector<Vec3> conic_points(const GCO_Conic* c, int n)
{
    std::vector<Vec3> pts;
    for (int i = 0; i <= n; ++i) {
        const double t = c->start_angle + (c->end_angle - c->start_angle) * i / n;
        double P[3];
        EXPECT_EQ(eval_conic_pts(c, 1, &t, 0, P), 0);
        pts.push_back(Vec3{P[0], P[1], P[2]});
    }
    return pts;
}

double gap(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

// The refitted conic runs from vertex to vertex along the section.
void expect_on_section(const GCO_Conic* c, double r, double h, double tilt, const Vec3& a,
                       const Vec3& b)
{
    const std::vector<Vec3> pts = conic_points(c, 16);
    EXPECT_LT(gap(pts.front(), a), 1e-9);
    EXPECT_LT(gap(pts.back(), b), 1e-9);
    for (const Vec3& P : pts) {
        EXPECT_NEAR(std::hypot(P.x, P.y), r, 1e-9);
        EXPECT_NEAR(P.z, h + P.x * std::tan(tilt), 1e-9);
    }
}

GCO_Srev* cylinder_srev(double r)
{
    return srev_about_z(GCO_STRING, line_string(r, 0, 0, r, 0, 10), 0.0, 2 * kPi);
}

GCO_Tcyl* arc_tcyl(double r, const Vec3& dir)
{
    GCO_Conic* arc = make_conic('a', r, 0, 0, 2 * kPi);
    GCO_String* line = line_string(0, 0, 0, dir.x, dir.y, dir.z);
    GCO_Tcyl* t = create_tcylinder(1100, 0.0, 1.0, GCO_STRING, &line, GCO_CONIC, &arc);
    free_conic(&arc);
    free_string(&line);
    return t;
}

} // namespace

TEST(RefitPlaneSrevEdgeConic, SquarePlaneGivesAnArcOfTheRadiusOnTheAxis)
{
    const double r = 2.0, h = 4.0;
    const Vec3 a = on_section(r, h, 0, 0.3), b = on_section(r, h, 0, 2.0);
    Section_Edge s(tilted_plane(h, 0), GCO_SREVOLUTION, cylinder_srev(r), a, b, h);
    // Either order of the two surfaces.
    ASSERT_EQ(refit_plane_srev_edge_conic(&s.m.b, s.edge, s.surf, s.plane, 1e-6), 0);
    const GCO_Conic* c = s.conic();
    EXPECT_EQ(c->type, 'a');
    EXPECT_NEAR(c->hmajor, r, 1e-12);
    EXPECT_EQ(c->hminor, 0.0);
    Vec3 centre, x, y, z;
    mat3_apply_axes(c->vertex, c->orient, &centre, &x, &y, &z);
    EXPECT_NEAR(centre.x, 0.0, 1e-12);
    EXPECT_NEAR(centre.y, 0.0, 1e-12);
    EXPECT_NEAR(centre.z, h, 1e-12);
    EXPECT_NEAR(c->start_angle, 0.3, 1e-9);
    EXPECT_NEAR(c->end_angle, 2.0, 1e-9);
    expect_on_section(c, r, h, 0, a, b);
}

TEST(RefitPlaneSrevEdgeConic, AnglesStayNextToTheOldOnesByWholeTurns)
{
    // The old arc runs from 0.3 + 2 pi to 2.0 + 2 pi: the new angles are the
    // vertices' moved by a whole turn to lie next to them.
    const double r = 2.0, h = 4.0, T = 2 * kPi;
    const Vec3 a = on_section(r, h, 0, 0.3), b = on_section(r, h, 0, 2.0);
    const double centre[3] = {0, 0, h};
    Section_Edge s(tilted_plane(h, 0), GCO_SREVOLUTION, cylinder_srev(r), a, b, h,
                   make_conic('a', r, 0, 0.3 + T, 2.0 + T, centre));
    ASSERT_EQ(refit_plane_srev_edge_conic(&s.m.b, s.edge, s.surf, s.plane, 1e-6), 0);
    EXPECT_NEAR(s.conic()->start_angle, 0.3 + T, 1e-9);
    EXPECT_NEAR(s.conic()->end_angle, 2.0 + T, 1e-9);
    expect_on_section(s.conic(), r, h, 0, a, b);
}

TEST(RefitPlaneSrevEdgeConic, PlaneAtThirtyDegreesGivesTheEllipse)
{
    const double r = 1.5, h = 3.0, tilt = 30 * kDeg;
    // The edge crosses the angle 0 of the new ellipse: its end is taken past
    // its start.
    const Vec3 a = on_section(r, h, tilt, -0.8), b = on_section(r, h, tilt, 1.1);
    Section_Edge s(tilted_plane(h, tilt), GCO_SREVOLUTION, cylinder_srev(r), a, b, h);
    ASSERT_EQ(refit_plane_srev_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), 0);
    const GCO_Conic* c = s.conic();
    EXPECT_EQ(c->type, 'e');
    EXPECT_NEAR(c->hminor, r, 1e-12);
    EXPECT_NEAR(c->hmajor, r / std::cos(tilt), 1e-12);
    EXPECT_EQ(c->theta, 0.0);
    EXPECT_GT(c->end_angle, c->start_angle);
    expect_on_section(c, r, h, tilt, a, b);
}

TEST(RefitPlaneSrevEdgeConic, ConeSectionsNearAParabolaOrHyperbolic)
{
    // A cone of half angle 30 degrees about z: a plane whose normal leans 60
    // degrees is parallel to a surface line (K = 0); at 75 degrees the
    // section is a hyperbola; at 45 degrees an ellipse, which is refitted.
    const double alpha = 30 * kDeg;
    struct Case {
        double tilt;
        int rc;
        bool changed;
    } cases[] = {{60 * kDeg, 0, false}, {75 * kDeg, -1, false}, {45 * kDeg, 0, true}};
    for (const Case& k : cases) {
        GCO_Srev* cone = srev_about_z(
            GCO_STRING, line_string(1, 0, 0, 1 + 2 * std::tan(alpha), 0, 2), 0.0, 2 * kPi);
        Section_Edge s(tilted_plane(1.0, k.tilt), GCO_SREVOLUTION, cone, Vec3{1.2, 0, 1},
                       Vec3{0, 1.2, 1}, 1.0);
        const GCO_Conic before = *s.conic();
        EXPECT_EQ(refit_plane_srev_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), k.rc);
        EXPECT_EQ(std::memcmp(&before, s.conic(), sizeof before) != 0, k.changed) << k.tilt;
        if (!k.changed) continue;
        EXPECT_EQ(s.conic()->type, 'e');
        for (const Vec3& P : conic_points(s.conic(), 12)) {
            EXPECT_NEAR(std::hypot(P.x, P.y), 1 + P.z * std::tan(alpha), 1e-9);
            EXPECT_NEAR(P.z, 1.0 + P.x * std::tan(k.tilt), 1e-9);
        }
    }
}

TEST(RefitPlaneSrevEdgeConic, ConfigurationsThatDoNotApply)
{
    const Vec3 a{2, 0, 4}, b{0, 2, 4};
    {
        // A curved generator is no cone nor cylinder.
        GCO_Srev* torus = srev_about_z(GCO_CONIC, make_conic('a', 0.5, 0, 0, kPi), 0, 2 * kPi);
        Section_Edge s(tilted_plane(4, 0), GCO_SREVOLUTION, torus, a, b, 4);
        EXPECT_EQ(refit_plane_srev_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), -1);
    }
    {
        // Two planes; and an edge whose curve is not a conic.
        Section_Edge s(tilted_plane(4, 0), GCO_PLANE, plane_z(0), a, b, 4);
        EXPECT_EQ(refit_plane_srev_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), -1);
        Section_Edge t(tilted_plane(4, 0), GCO_SREVOLUTION, cylinder_srev(2), a, b, 4,
                       line_string(2, 0, 4, 0, 2, 4), GCO_STRING);
        EXPECT_EQ(refit_plane_srev_edge_conic(&t.m.b, t.edge, t.plane, t.surf, 1e-6), -1);
        EXPECT_EQ(refit_plane_srev_edge_conic(&t.m.b, t.plane, t.plane, t.surf, 1e-6), -1);
    }
}

TEST(RefitPlaneTcylEdgeConic, SquareAndTiltedPlanesOnAnArcCylinder)
{
    const double r = 1.0;
    struct Case {
        double tilt;
        char type;
    } cases[] = {{0.0, 'a'}, {30 * kDeg, 'e'}};
    for (const Case& k : cases) {
        const double h = 0.5;
        const Vec3 a = on_section(r, h, k.tilt, 0.4), b = on_section(r, h, k.tilt, 2.5);
        Section_Edge s(tilted_plane(h, k.tilt), GCO_TCYLINDER, arc_tcyl(r, Vec3{0, 0, 10}), a, b,
                       h);
        ASSERT_EQ(refit_plane_tcyl_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), 0);
        const GCO_Conic* c = s.conic();
        EXPECT_EQ(c->type, k.type);
        EXPECT_NEAR(c->hmajor, r / std::cos(k.tilt), 1e-12);
        expect_on_section(c, r, h, k.tilt, a, b);
        EXPECT_LE(c->end_angle - c->start_angle, 2 * kPi);
    }
}

TEST(RefitPlaneTcylEdgeConic, PcurveEdgeBecomesTheConicInItsSlot)
{
    const double r = 1.0, h = 0.0;
    GCO_Conic* rough = make_conic('a', r, 0, 0.2, 1.6);
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(conic_to_pcurve_exact(rough, &pc), 0);
    free_conic(&rough);
    const Vec3 a = on_section(r, h, 0, 0.2), b = on_section(r, h, 0, 1.6);
    Section_Edge s(tilted_plane(h, 0), GCO_TCYLINDER, arc_tcyl(r, Vec3{0, 0, 3}), a, b, h, pc,
                   GCO_PCURVE);
    ASSERT_EQ(refit_plane_tcyl_edge_conic(&s.m.b, s.edge, s.surf, s.plane, 1e-6), 0);
    ASSERT_EQ(s.m.type(s.curve), GCO_CONIC);
    expect_on_section(s.conic(), r, h, 0, a, b);
}

TEST(RefitPlaneTcylEdgeConic, RefusedOrLeftUnchanged)
{
    const double r = 1.0;
    const Vec3 a{1, 0, 0}, b{0, 1, 0};
    {
        // A directrix not square to the arc's plane.
        Section_Edge s(tilted_plane(0, 0), GCO_TCYLINDER, arc_tcyl(r, Vec3{1, 0, 10}), a, b, 0);
        EXPECT_EQ(refit_plane_tcyl_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), -1);
    }
    {
        // A plane along the cylinder's axis (K = 0): unchanged, 0.
        Section_Edge s(plane_at(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}), GCO_TCYLINDER,
                       arc_tcyl(r, Vec3{0, 0, 10}), a, b, 0);
        const GCO_Conic before = *s.conic();
        EXPECT_EQ(refit_plane_tcyl_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), 0);
        EXPECT_EQ(std::memcmp(&before, s.conic(), sizeof before), 0);
    }
    {
        // A pcurve that is no arc, and a string edge.
        GCO_Pcurve* wiggle =
            geom1_test::make_pcurve('n', 2, {1, 0, 0, 2, 2, 0, 0, 1, 0}, {}, {0, 0, 1, 1});
        Section_Edge s(tilted_plane(0, 0), GCO_TCYLINDER, arc_tcyl(r, Vec3{0, 0, 10}), a, b, 0,
                       wiggle, GCO_PCURVE);
        EXPECT_EQ(refit_plane_tcyl_edge_conic(&s.m.b, s.edge, s.plane, s.surf, 1e-6), -1);
        EXPECT_EQ(s.m.type(s.curve), GCO_PCURVE);
        Section_Edge t(tilted_plane(0, 0), GCO_TCYLINDER, arc_tcyl(r, Vec3{0, 0, 10}), a, b, 0,
                       line_string(1, 0, 0, 0, 1, 0), GCO_STRING);
        EXPECT_EQ(refit_plane_tcyl_edge_conic(&t.m.b, t.edge, t.plane, t.surf, 1e-6), -1);
    }
}
