// Edge curves recomputed on the intersection of their surfaces: plane
// sections of a cylinder as conics, and a string between two psurfaces as a
// pcurve massaged onto both.
#include <gtest/gtest.h>

#include "fixer/repair/edge_intersection_refits.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/surface_projection.h"
#include "tests/support/core2_fixtures.h"
#include "tests/support/geom1_fixtures.h"

using namespace core2_test;
using geom1_test::make_conic;

namespace {

const double kDeg = kPi / 180.0;

// An edge on a rough arc about the z axis between two vertices, with a plane
// and the srev of a line generator (a cylinder of radius 5, or a cone).
struct Section_Case {
    Model m;
    int plane, srev, edge, curve;
    Section_Case(GCO_Plane* p, GCO_String* generator, const Vec3& a, const Vec3& b)
    {
        plane = m.add(GCO_PLANE, p);
        srev = m.add(GCO_SREVOLUTION, srev_about_z(GCO_STRING, generator, 0.0, 2 * kPi));
        const double centre[3] = {0.02, -0.01, 0.0};
        const int v0 = m.vertex(a.x, a.y, a.z), v1 = m.vertex(b.x, b.y, b.z);
        edge = m.edge(GCO_CONIC, make_conic('a', 5.1, 0, 0.1, 1.3, centre), v0, v1);
        curve = edge - 1;
    }
    Edge_Fix fix()
    {
        return Edge_Fix{&m.b, 1e-6, Edge_Data{edge, -1, -1, plane, srev, 2, 0, 0, 0, 0, 0, 0, 0},
                        nullptr};
    }
    GCO_Conic* conic() { return m.rec<GCO_Conic>(curve); }
};

// The plane through the origin whose normal makes `angle` with the z axis (leaning to x).
GCO_Plane* leaning_plane(double angle)
{
    const Vec3 n{std::sin(angle), 0, std::cos(angle)};
    return plane_at(Vec3{0, 0, 0}, Vec3{n.z, 0, -n.x}, Vec3{0, 1, 0});
}

Vec3 world_centre(const GCO_Conic* c)
{
    Vec3 P, x, y, z;
    mat3_apply_axes(c->vertex, c->orient, &P, &x, &y, &z);
    return P;
}

} // namespace

TEST(FixEdgePlaneSrevConic, SectionsOfACylinderOfRadiusFive)
{
    struct Case {
        const char* what;
        double angle;
        char type;
        double major, minor;
    };
    const Case cases[] = {
        {"normal at 60 degrees to the axis", 60 * kDeg, 'e', 10.0, 5.0},
        {"normal along the axis", 0.0, 'a', 5.0, 0.0},
    };
    for (const Case& c : cases) {
        const double t = std::tan(c.angle);
        const Vec3 a{5 * std::cos(0.2), 5 * std::sin(0.2), -5 * std::cos(0.2) * t};
        const Vec3 b{5 * std::cos(1.2), 5 * std::sin(1.2), -5 * std::cos(1.2) * t};
        Section_Case s(leaning_plane(c.angle), line_string(5, 0, -20, 5, 0, 20), a, b);
        ASSERT_EQ(fix_edge_plane_srev_conic(s.fix()), 0) << c.what;
        const GCO_Conic* k = s.conic();
        EXPECT_EQ(k->type, c.type) << c.what;
        EXPECT_NEAR(k->hmajor, c.major, 1e-9) << c.what;
        EXPECT_NEAR(k->hminor, c.minor, 1e-9) << c.what;
        EXPECT_NEAR(std::hypot(world_centre(k).x, world_centre(k).y), 0.0, 1e-9) << c.what;
        EXPECT_NEAR(world_centre(k).z, 0.0, 1e-9) << c.what; // where the axis meets the plane
    }
}

TEST(FixEdgePlaneSrevConic, AParallelPlaneOrAHyperbolaLeaveTheConicAlone)
{
    // A plane containing the axis direction: 0 unchanged. A cone of half angle
    // 30 degrees cut by a plane leaning 75 degrees: a hyperbola, -1 unchanged.
    struct Case {
        GCO_String* generator;
        double angle;
        int rc;
    };
    const double c30 = std::tan(30 * kDeg);
    const Case cases[] = {{line_string(5, 0, -20, 5, 0, 20), 90 * kDeg, 0},
                          {line_string(5, 0, 0, 5 + 10 * c30, 0, 10), 75 * kDeg, -1}};
    for (const Case& c : cases) {
        Section_Case s(leaning_plane(c.angle), c.generator, Vec3{5, 0, 0}, Vec3{0, 5, 0});
        const GCO_Conic before = *s.conic();
        EXPECT_EQ(fix_edge_plane_srev_conic(s.fix()), c.rc);
        EXPECT_EQ(std::memcmp(&before, s.conic(), sizeof before), 0);
    }
}

TEST(FixEdgeIntersection, AStringBetweenTwoPsurfacesBecomesAMassagedLinearPcurve)
{
    // Flat bicubic nets on z = 0 and on x = 0.5 (a fold about a line); the
    // edge's string strays from their line x = 0.5, z = 0 by 0.002.
    Model m;
    const std::vector<double> K = uniform_knots(4, 3);
    const int floor_net = m.add(GCO_PSURFACE, make_net(3, 3, K, K, [](int i, int j) {
                                    return std::vector<double>{j / 3.0, i / 3.0, 0.0};
                                }));
    const int wall = m.add(GCO_PSURFACE, make_net(3, 3, K, K, [](int i, int j) {
                               return std::vector<double>{0.5, i / 3.0, j / 3.0 - 0.5};
                           }));
    const int v0 = m.vertex(0.5, 0.1, 0.0), v1 = m.vertex(0.5, 0.9, 0.0);
    GCO_String* bent = geom1_test::make_string({{0.5, 0.1, 0.0, 0.502, 0.5, 0.002, 0.5, 0.9, 0.0}});
    const int edge = m.edge(GCO_STRING, bent, v0, v1);
    const double t = 1e-6;
    const Edge_Fix f{&m.b, t, Edge_Data{edge, -1, -1, floor_net, wall, 2, 0, 0, 0, 0, 0, 0, 0},
                     nullptr};
    ASSERT_EQ(fix_edge_intersection(f), 0);
    const int curve = edge - 1;
    ASSERT_EQ(m.type(curve), GCO_PCURVE);
    EXPECT_EQ(m.rec<GCO_Pcurve>(curve)->degree, 1);
    for (double s : {0.0, 0.2, 0.5, 0.7, 1.0}) {
        double P[3];
        ASSERT_EQ(eval_curve_pts(m.slots(), curve, 1, &s, 1, P), 0);
        EXPECT_NEAR(P[0], 0.5, 10 * t) << s;
        EXPECT_NEAR(P[2], 0.0, 10 * t) << s;
    }
}
