// Edge curves recomputed on the intersection of their surfaces: plane
// sections of a cylinder as conics, and a string between two psurfaces as a
// pcurve massaged onto both.
#include <gtest/gtest.h>

#include "fixer/repair/edge_intersection_refits.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "tests/fixer/repair/repair_fixtures.h"
#include "tests/support/fixer/core2_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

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
        // The srev side of such an edge answers the same.
        EXPECT_EQ(fix_edge_plane_srev_side(s.fix()), c.rc);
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

namespace {

// A tcyl swept along z from the given generator, a plane, and an edge from
// (x0, 0, 1) to (x1, 0, 1) on a string that strays 0.001 and 0.002 above them.
struct Carry_Case {
    Model m;
    int tcyl, plane, edge, curve;
    Carry_Case(int generator_type, void* generator, GCO_Plane* p, double x0, double x1)
    {
        GCO_String* line = line_string(0, 0, 0, 0, 0, 1);
        tcyl = m.add(GCO_TCYLINDER, create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING,
                                                     &line, generator_type, &generator));
        free_string(&line);
        if (generator_type == GCO_STRING) free_string(reinterpret_cast<GCO_String**>(&generator));
        if (generator_type == GCO_PCURVE) free_pcurve(reinterpret_cast<GCO_Pcurve**>(&generator));
        if (generator_type == GCO_CONIC) free_conic(reinterpret_cast<GCO_Conic**>(&generator));
        plane = m.add(GCO_PLANE, p);
        const int v0 = m.vertex(x0, 0, 1), v1 = m.vertex(x1, 0, 1);
        edge = m.edge(GCO_STRING, line_string(x0, 0, 1.001, x1, 0, 1.002), v0, v1);
        curve = edge - 1;
    }
    Edge_Fix fix(int side = 0)
    {
        return Edge_Fix{&m.b, 1e-6, Edge_Data{edge, -1, -1, tcyl, plane, 2, side, 0, 0, 0, 0, 0, 0},
                        nullptr};
    }
    // The curve's points (string) or absolute poles (pcurve).
    std::vector<Vec3> points()
    {
        std::vector<Vec3> out;
        if (m.type(curve) == GCO_STRING) {
            const GCO_String* s = m.rec<GCO_String>(curve);
            for (int i = 0; i < s->sections[0].npts; ++i) {
                const double* q = s->sections[0].points + 3 * i;
                out.push_back(Vec3{q[0], q[1], q[2]});
            }
        } else if (m.type(curve) == GCO_PCURVE) {
            const GCO_Pcurve* c = m.rec<GCO_Pcurve>(curve);
            for (int i = 0; i < c->npoints; ++i) {
                const double* q = c->points + 4 * i;
                out.push_back(Vec3{q[0] + c->origin.x, q[1] + c->origin.y, q[2] + c->origin.z});
            }
        }
        return out;
    }
};

using repair_test::distance;
using repair_test::Traces;

// The plane through (0, 0, 1) with normal (0, 0.6, 0.8): a point P of the
// generator in z = 0 goes up the rulings by (0.8 - 0.6 y) / 0.8.
GCO_Plane* sloping_plane()
{
    return plane_at(Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, 0.8, -0.6});
}

} // namespace

TEST(FixEdgePlaneTcylDirectrix, TheGeneratorCarriedUpItsRulingsOntoThePlaneRunsTheEdgesWay)
{
    struct Case {
        const char* what;
        int type;
        void* generator;
        double x0, x1;
        std::vector<Vec3> want;
    };
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0}, {}, {0, 0, 1, 1});
    pc->origin = Vec3{0.5, 0, 0};
    Case cases[] = {
        // The string runs from x = 0 to 2, the edge back: the carried copy is reversed.
        {"string",
         GCO_STRING,
         geom1_test::make_string({{0, 0, 0, 1, 0.5, 0, 2, 0, 0}}),
         2,
         0,
         {{2, 0, 1}, {1, 0.5, 0.625}, {0, 0, 1}}},
        // Poles (0.5, 0, 0), (1.5, 1, 0), (2.5, 0, 0) with the origin at the first.
        {"pcurve", GCO_PCURVE, pc, 0.5, 2.5, {{0.5, 0, 1}, {1.5, 1, 0.25}, {2.5, 0, 1}}},
    };
    for (Case& c : cases) {
        Carry_Case k(c.type, c.generator, sloping_plane(), c.x0, c.x1);
        ASSERT_EQ(fix_edge_plane_tcyl_directrix(k.fix()), 0) << c.what;
        EXPECT_EQ(k.m.type(k.curve), c.type) << c.what;
        const std::vector<Vec3> got = k.points();
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.want[i].x, 1e-15) << c.what << i;
            EXPECT_NEAR(got[i].y, c.want[i].y, 1e-15) << c.what << i;
            EXPECT_NEAR(got[i].z, c.want[i].z, 1e-15) << c.what << i;
        }
        if (c.type == GCO_PCURVE) {
            const Vec3 o = k.m.rec<GCO_Pcurve>(k.curve)->origin;
            EXPECT_EQ(distance(o, Vec3{0.5, 0, 1}), 0.0); // the moved first pole
        }
    }
}

TEST(FixEdgePlaneTcylDirectrix, APlaneNearlyAlongTheRulingsIsRefused)
{
    // |R . N| = 0.04, below 0.05: the rulings would meet the plane far off.
    const double c = 0.04, s = std::sqrt(1 - c * c);
    Carry_Case k(GCO_STRING, geom1_test::make_string({{0, 0, 0, 2, 0, 0}}),
                 plane_at(Vec3{0, 0, 1}, Vec3{1, 0, 0}, Vec3{0, c, -s}), 0, 2);
    EXPECT_EQ(fix_edge_plane_tcyl_directrix(k.fix()), -1);
    EXPECT_EQ(k.m.type(k.curve), GCO_STRING);
    EXPECT_EQ(k.points()[0].z, 1.001);
}

TEST(FixEdgePlaneTcylSide, RulingsAlongThePlaneOnlyGetTheirEndsFitted)
{
    // The plane y = 0 contains the sweep direction z. A ruling side (form 1,
    // 2 or 5) with a string gets its ends on the vertices; any other side, or
    // a conic curve, is refused.
    struct Case {
        int side;
        bool conic;
        int rc;
    };
    for (const Case c : {Case{EDGE_SIDE_UMIN, false, 0}, Case{EDGE_SIDE_CONSTANT_U, false, 0},
                         Case{EDGE_SIDE_VMIN, false, -1}, Case{EDGE_SIDE_UMAX, true, -1}}) {
        Carry_Case k(GCO_STRING, geom1_test::make_string({{0, 0, 0, 2, 0, 0}}),
                     plane_at(Vec3{0, 0, 0}, Vec3{1, 0, 0}, Vec3{0, 0, 1}), 0, 2);
        if (c.conic) k.m.put(k.curve, GCO_CONIC, make_conic('a', 1, 0, 0, 1));
        EXPECT_EQ(fix_edge_plane_tcyl_side(k.fix(c.side), c.side), c.rc) << c.side;
        if (c.conic) continue;
        const std::vector<Vec3> got = k.points();
        EXPECT_EQ(got.front().z, c.rc == 0 ? 1.0 : 1.001) << c.side;
        EXPECT_EQ(got.back().z, c.rc == 0 ? 1.0 : 1.002) << c.side;
    }
}

TEST(FixEdgePlaneTcylSide, OtherwiseAGeneratorThatIsNoArcIsCarriedOntoThePlane)
{
    Traces log;
    Carry_Case k(GCO_STRING, geom1_test::make_string({{0, 0, 0, 1, 0.5, 0, 2, 0, 0}}),
                 sloping_plane(), 0, 2);
    EXPECT_EQ(fix_edge_plane_tcyl_side(k.fix(EDGE_SIDE_VMIN), EDGE_SIDE_VMIN), 0);
    EXPECT_EQ(k.points().size(), 3u);
    EXPECT_NEAR(k.points()[1].z, 0.625, 1e-15);
    EXPECT_TRUE(log.has("type2b tcyl edge curve " + std::to_string(k.curve) + " fixed\n"));
}
