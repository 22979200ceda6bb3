#include <gtest/gtest.h>

#include <cmath>

#include "fixer/solvers/plane/plane_fixes.h"
#include "fixer/solvers/surface_solvers.h"
#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

// P on face 0 with neighbours on faces 1, 2, ...: a face constraint of the
// given type towards each, the faces before P listed in the order given.
struct Group : Plane_Faces {
    Group(GCO_Plane* own, const std::vector<std::pair<int, void*>>& neighbours)
        : Plane_Faces(own, neighbours, {})
    {}
    void constraints(const std::vector<int>& types, const std::vector<constraint_item>& points = {})
    {
        std::vector<constraint_item> items;
        for (size_t k = 0; k < types.size(); ++k)
            items.push_back(towards(types[k], static_cast<int>(k) + 1, others[k]));
        give(&s.rec[0], items, points);
    }
    void before(const std::vector<int>& faces)
    {
        for (int f : faces) add_before(&s.rec[0], f);
    }
    int run()
    {
        Fix_Context c = s.context();
        return plane_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data);
    }
    Vec3 normal() { return Vec3{plane()->a, plane()->b, plane()->c}; }
};

GCO_Plane* copy_of(const GCO_Plane* p)
{
    return create_plane(2500, p->a, p->b, p->c, p->d, &p->org.x, &p->uvec.x, &p->vvec.x);
}

bool same_plane(const GCO_Plane* p, const GCO_Plane* q)
{
    return p->a == q->a && p->b == q->b && p->c == q->c && p->d == q->d &&
           distance(p->org, q->org) == 0.0 && distance(p->uvec, q->uvec) == 0.0 &&
           distance(p->vvec, q->vvec) == 0.0;
}

// The radius 2 cylinder along x whose axis is at (0, y, z).
GCO_Srev* cylinder_along_x(double y, double z)
{
    return srev_on({0, y, z}, {10, y, z}, GCO_STRING, line_string(0, y, z - 2, 10, y, z - 2));
}

} // namespace

TEST(PlaneSolver, NothingBeforeTheFaceLeavesItAlone)
{
    Group g(plane_z(0.001), {{GCO_PLANE, plane_z(0)}});
    g.constraints({CONSTRAINT_SAME_SURFACE});
    g.shared_line(0, {0, 0, 0.001}, {1, 0, 0.001});
    GCO_Plane* before = copy_of(g.plane());
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    EXPECT_TRUE(log.text().empty());
    EXPECT_TRUE(same_plane(g.plane(), before));
    free_plane(&before);
}

TEST(PlaneSolver, ASingleDependencyOfATypeWithoutAFixFails)
{
    for (int type :
         {CONSTRAINT_RELATED, CONSTRAINT_PARALLEL, CONSTRAINT_VERTEX, CONSTRAINT_FILLET}) {
        Group g(plane_z(0.001), {{GCO_PLANE, plane_z(0)}});
        g.constraints({type});
        g.before({1});
        GCO_Plane* before = copy_of(g.plane());
        Debug_Log log;
        EXPECT_EQ(g.run(), -1) << type;
        EXPECT_TRUE(log.has("Plane solver type " + std::to_string(type) + " required\n")) << type;
        EXPECT_TRUE(same_plane(g.plane(), before)) << type;
        free_plane(&before);
    }
}

TEST(PlaneSolver, AnIdenticalPlaneIsCopiedWholeAndTheSamePlaneKeepsPsOrientation)
{
    // N: the plane z = 0.001 (x - 5), whose normal unit(0.001, 0, -1)
    // points against P's (+z).
    const Vec3 u{0, 1, 0}, v{1, 0, 0.001};
    struct Case {
        int type;
        double nz_sign; // of P's new normal's z
    } cases[] = {{CONSTRAINT_IDENTICAL, -1}, {CONSTRAINT_SAME_SURFACE, 1}};
    for (const Case& k : cases) {
        Group g(plane_z(0.002), {{GCO_PLANE, plane_at({5, 5, 0}, u, v)}});
        g.constraints({k.type});
        g.before({1});
        g.shared_line(0, {1, 1, 0.002}, {3, 1, 0.002});
        EXPECT_EQ(g.run(), 0) << k.type;
        const GCO_Plane* N = g.s.m.rec<GCO_Plane>(g.others[0]);
        EXPECT_TRUE(plane_consistent(g.plane())) << k.type;
        EXPECT_NEAR(g.plane()->c, k.nz_sign * -N->c, 1e-15) << k.type;
        EXPECT_NEAR(g.plane()->a, k.nz_sign * -N->a, 1e-15) << k.type;
        EXPECT_NEAR(point_dot(g.normal(), N->org) + g.plane()->d, 0.0, 1e-12) << k.type;
        if (k.type == CONSTRAINT_IDENTICAL) {
            EXPECT_EQ(distance(g.plane()->uvec, N->uvec), 0.0);
            EXPECT_EQ(distance(g.plane()->org, N->org), 0.0);
        } else {
            // The old uvec (1, 0, 0) laid into N.
            const double l = std::sqrt(1 + 1e-6);
            EXPECT_NEAR(distance(g.plane()->uvec, {1 / l, 0, 0.001 / l}), 0.0, 1e-15);
        }
        // The shared edge comes into the plane.
        for (int v = 0; v < 2; ++v) {
            const Vec3 p = g.s.at(v);
            EXPECT_NEAR(p.z, 0.001 * (p.x - 5), 1e-12) << k.type;
        }
        EXPECT_EQ(g.s.vertices[0].fix_state, 1);
    }
}

TEST(PlaneSolver, OfTwoPlanesTheIdenticalOneLeadsAndTheOtherIsOnlyRefitted)
{
    // Found as type 2 (face 1, z = 0.0005 framed otherwise), then type 1
    // (face 2, z = 0 reversed): P becomes face 2's plane, face 1's edge is
    // brought into it.
    Group g(plane_z(0.001), {{GCO_PLANE, plane_at({0, 0, 0.0005}, {0, 1, 0}, {-1, 0, 0})},
                             {GCO_PLANE, plane_at({5, 5, 0}, {0, 1, 0}, {1, 0, 0})}});
    g.constraints({CONSTRAINT_SAME_SURFACE, CONSTRAINT_IDENTICAL});
    g.before({1, 2});
    g.shared_line(0, {1, 1, 0.001}, {3, 1, 0.001});
    g.shared_line(1, {1, 4, 0.001}, {3, 4, 0.001});
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    EXPECT_TRUE(same_plane(g.plane(), g.s.m.rec<GCO_Plane>(g.others[1])));
    EXPECT_FALSE(log.has("Plane type2 start"));
    for (int v = 0; v < 4; ++v) EXPECT_NEAR(g.s.at(v).z, 0.0, 1e-15) << v;
}

TEST(PlaneSolver, DependenciesThatDoNotMatchTheFacesBeforeAreAnError)
{
    Group g(plane_z(0.001), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_z(1)}});
    g.constraints({CONSTRAINT_IDENTICAL});
    g.before({1, 2});
    Log_Capture log;
    progress_log.debug_on = 1;
    EXPECT_EQ(g.run(), -1);
    EXPECT_EQ(log.text(), "plane constraints - error in identifying dependencies\n");
    EXPECT_EQ(g.plane()->d, -0.001);
}

TEST(PlaneSolver, WithoutAPlaneToLeadEachCombinationHasItsFix)
{
    {
        // Two perpendicular planes: P square to both, through its edges.
        Group g(plane_at({0, 0, 1}, {1, 0, 0.001}, {0, 1, 0.002}),
                {{GCO_PLANE, plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1})},
                 {GCO_PLANE, plane_at({0, 0, 0}, {0, 0, 1}, {1, 0, 0})}});
        g.constraints({CONSTRAINT_FLAT_PERPENDICULAR, CONSTRAINT_FLAT_PERPENDICULAR});
        g.before({1, 2});
        g.shared_line(0, {0, 1, 1.01}, {0, 3, 1.03});
        EXPECT_EQ(g.run(), 0);
        EXPECT_NEAR(distance(g.normal(), {0, 0, 1}), 0.0, 1e-15);
        EXPECT_NEAR(g.plane()->d, -1.02, 1e-15);
        EXPECT_TRUE(plane_consistent(g.plane()));
    }
    for (int type : {CONSTRAINT_TOUCH, CONSTRAINT_FLAT_PARALLEL}) {
        Group g(plane_z(1), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_z(2)}});
        g.constraints({type, type});
        g.before({1, 2});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1) << type;
        EXPECT_TRUE(log.has("plane constraint - 2 dependencies required\n")) << type;
    }
}

TEST(PlaneFixes, TheFilletBlocksPlanesPassThroughTheCentreOfTheEdges)
{
    // P near z = 1, its normal (0.001, 0.002, 1) turned; one edge from
    // (0, 1, 1.01) to (0, 3, 1.03): the centre (0, 2, 1.02).
    struct Case {
        const char* name;
        int (*fix)(const Fix_Context&, int, int, int); // null: two walls
        std::vector<GCO_Plane*> walls;
        Vec3 normal;
    } cases[] = {
        // Parallel to z = 0 reversed: P keeps its own side.
        {"12", fix_plane_type12, {plane_at({0, 0, 0}, {0, 1, 0}, {1, 0, 0})}, {0, 0, 1}},
        // Square to x = 0: the x part dropped.
        {"13", fix_plane_type13, {plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1})}, {0, 0.002, 1}},
        // Two parallel walls x = 0 and x = 5: square to the first.
        {"2x13 parallel",
         nullptr,
         {plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1}), plane_at({5, 0, 0}, {0, 1, 0}, {0, 0, 1})},
         {0, 0.002, 1}},
    };
    for (Case& k : cases) {
        std::vector<std::pair<int, void*>> walls;
        for (GCO_Plane* w : k.walls) walls.push_back({GCO_PLANE, w});
        Plane_Faces f(plane_at({0, 0, 1}, {1, 0, -0.001}, {0, 1, -0.002}), walls,
                      {towards(CONSTRAINT_FLAT_PARALLEL, 1), towards(CONSTRAINT_FLAT_PARALLEL, 2)});
        f.shared_line(0, {0, 1, 1.01}, {0, 3, 1.03});
        const int list[2] = {0, 1};
        const int rc = k.fix ? f.run(k.fix) : fix_plane_2xtype13(f.s.context(), 0, f.S, list);
        EXPECT_EQ(rc, 0) << k.name;
        Vec3 n = k.normal;
        vec_normalise(&n);
        const GCO_Plane* P = f.plane();
        EXPECT_NEAR(distance(Vec3{P->a, P->b, P->c}, n), 0.0, 1e-12) << k.name;
        EXPECT_NEAR(P->a * 0 + P->b * 2 + P->c * 1.02 + P->d, 0.0, 1e-12) << k.name;
        EXPECT_TRUE(plane_consistent(P)) << k.name;
        EXPECT_EQ(f.s.at(0).z, 1.01) << k.name; // the edges are not refitted
    }
}

TEST(PlaneFixes, AFaceWithoutEdgesGivesTheBlockPlanesNothingToPassThrough)
{
    using Fix = int (*)(const Fix_Context&, int, int, int);
    for (Fix fix : {Fix{fix_plane_type12}, Fix{fix_plane_type13}, Fix{nullptr}}) {
        Plane_Faces f(
            plane_z(1),
            {{GCO_PLANE, plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1})},
             {GCO_PLANE, plane_at({0, 0, 0}, {0, 0, 1}, {1, 0, 0})}},
            {towards(CONSTRAINT_FLAT_PERPENDICULAR, 1), towards(CONSTRAINT_FLAT_PERPENDICULAR, 2)});
        // An edge row whose edge has no gco id does not count.
        f.s.face_rows[0].push_back(f.s.edge(GCO_STRING, line_string(0, 0, 5, 1, 0, 5),
                                            f.s.vertex(0, 0, 5), f.s.vertex(1, 0, 5), f.S, -1));
        f.s.edges.back().edge = 0;
        const int list[2] = {0, 1};
        const int rc = fix ? f.run(fix) : fix_plane_2xtype13(f.s.context(), 0, f.S, list);
        EXPECT_EQ(rc, -1);
        EXPECT_EQ(f.plane()->d, -1.0);
        EXPECT_EQ(f.plane()->c, 1.0);
    }
}

TEST(PlaneFixes, APlaneTouchingASrevIsLaidOnItsTangentLine)
{
    // The cylinder along x about z = 2 and P just above its foot, tilted.
    Plane_Faces f(plane_at({0, 0, 0.01}, {1, 0, 0.001}, {0, 1, 0}),
                  {{GCO_SREVOLUTION, cylinder_along_x(0, 2)}}, {towards(CONSTRAINT_TOUCH, 1)});
    f.shared_line(0, {1, 0.01, 0.01}, {9, 0.01, 0.01});
    EXPECT_EQ(f.run(fix_plane_type5), 0);
    const GCO_Plane* P = f.plane();
    EXPECT_NEAR(distance(Vec3{P->a, P->b, P->c}, {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(P->d, 0.0, 1e-12);
    EXPECT_TRUE(plane_consistent(P));
    EXPECT_NEAR(distance(f.s.at(0), {1, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(f.s.at(1), {9, 0, 0}), 0.0, 1e-12);
    {
        // A cone whose axis starts at its apex: the tangent point is found
        // from one unit along the axis. The cone z = x about the z axis
        // (half angle 45 degrees) and P near its side plane x - z = 0.
        const double r = std::sqrt(0.5);
        Plane_Faces c(plane_at({0, 0, 0.001}, {r, 0, r}, {0, 1, 0}),
                      {{GCO_SREVOLUTION,
                        srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(0, 0, 0, 5, 0, 5))}},
                      {towards(CONSTRAINT_TOUCH, 1)});
        c.shared_line(0, {1, 0, 1.001}, {4, 0, 4.001});
        EXPECT_EQ(c.run(fix_plane_type5), 0);
        const GCO_Plane* Q = c.plane();
        EXPECT_NEAR(std::fabs(Q->a), r, 1e-12);
        EXPECT_NEAR(std::fabs(Q->c), r, 1e-12);
        EXPECT_NEAR(Q->d, 0.0, 1e-12);
        EXPECT_NEAR(c.s.at(0).x - c.s.at(0).z, 0.0, 1e-12);
    }
}

TEST(PlaneFixes, APlaneAlongATcylsRulingTakesItAndItsEdgeBecomesAStraightPolynomial)
{
    // P near x = 2, turned 1e-4 about y; the tcyl's ruling at u = 0 is the
    // line x = 2 along z. The shared edge is a rational pcurve.
    Plane_Faces f(plane_at({2.001, 0, 0}, {0, 1, 0}, {0.0001, 0, 1}),
                  {{GCO_TCYLINDER, circle_tcyl(2)}},
                  {towards_on(CONSTRAINT_RULING, 1, 0, ISO_CONSTANT_U, 0.0, 0.0)});
    const int e = f.shared(0, GCO_PCURVE,
                           geom1_test::make_pcurve('n', 2, {2.001, 0, 1, 2.001, 0, 5, 2.001, 0, 9},
                                                   {1, 2, 1}, {0, 0, 1, 1}),
                           {2.001, 0, 1}, {2.001, 0, 9});
    EXPECT_EQ(f.run(fix_plane_type6), 0);
    const GCO_Plane* P = f.plane();
    EXPECT_NEAR(distance(Vec3{P->a, P->b, P->c}, {1, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(P->d, -2.0, 1e-12);
    EXPECT_TRUE(plane_consistent(P));
    const auto* pc = f.s.curve<GCO_Pcurve>(e);
    EXPECT_EQ(pc->rational, 0);
    for (int i = 0; i < pc->npoints; ++i) {
        EXPECT_NEAR(pc->points[4 * i] + pc->origin.x, 2.0, 1e-12) << i;
        EXPECT_EQ(pc->points[4 * i + 3], 1.0) << i;
    }
    EXPECT_NEAR(distance(f.s.at(1), {2, 0, 9}), 0.0, 1e-12);
}

TEST(PlaneFixes, APlaneSquareToASrevsAxisTakesItsParallelCircle)
{
    // P near z = 5 across the radius 2 cylinder about z; the shared edge a
    // closed circle whose one vertex lies 5e-5 rad past angle 0.
    const double a = 5e-5;
    Plane_Faces f(plane_at({0, 0, 5.001}, {1, 0, 0}, {0, 1, 0.0001}),
                  {{GCO_SREVOLUTION, cylinder_srev(2)}}, {towards(CONSTRAINT_RULING, 1)});
    item(f.s, 0, 0).org[0] = 2;
    item(f.s, 0, 0).org[2] = 5;
    const int v = f.s.vertex(2 * std::cos(a), 2 * std::sin(a), 5.001);
    const int e =
        f.s.edge(GCO_CONIC, arc_in({0, 0, 5.001}, {1, 0, 0}, {0, 1, 0}, 2, a, a + 2 * kPi), v, v,
                 f.S, f.others[0]);
    f.s.face_rows[0].push_back(e);
    f.s.face_rows[1].push_back(e);
    EXPECT_EQ(f.run(fix_plane_type6), 0);
    const GCO_Plane* P = f.plane();
    EXPECT_NEAR(distance(Vec3{P->a, P->b, P->c}, {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(P->d, -5.0, 1e-12);
    const auto* circle = f.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(distance(centre_of(circle), {0, 0, 5}), 0.0, 1e-12);
    EXPECT_EQ(circle->start_angle, 0.0);
    EXPECT_NEAR(circle->end_angle, 2 * kPi, 1e-15);
    EXPECT_NEAR(distance(f.s.at(v), {2, 0, 5}), 0.0, 1e-12);
    EXPECT_EQ(f.s.vertices[v].fix_state, 1);
}

TEST(PlaneFixes, EchoFixesRefitOnlyTheEdges)
{
    {
        // A ruling of the tube about z in the plane x = 2 (already placed).
        Plane_Faces f(plane_at({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), {{GCO_TCYLINDER, circle_tcyl(2)}},
                      {towards(CONSTRAINT_RULING, 1)});
        f.shared_line(0, {2, 0.001, 1}, {2, 0.001, 9});
        EXPECT_EQ(f.run(fix_plane_echo_type6), 0);
        EXPECT_NEAR(distance(f.s.at(0), {2, 0, 1}), 0.0, 1e-12);
        EXPECT_EQ(f.plane()->d, -2.0);
    }
    {
        Plane_Faces f(plane_at({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), {{GCO_TCYLINDER, circle_tcyl(2)}},
                      {towards(CONSTRAINT_RULING, 1)});
        Log_Capture log;
        EXPECT_EQ(f.run(fix_plane_echo_type6), -1);
        EXPECT_TRUE(log.has("Error in identification of echo type6 constraint edge"));
    }
    {
        // Type 1 echo against a neighbour that is no plane.
        Plane_Faces f(plane_z(0), {{GCO_TCYLINDER, circle_tcyl(2)}},
                      {towards(CONSTRAINT_IDENTICAL, 1)});
        EXPECT_EQ(f.run(fix_plane_echo_type1), -1);
    }
}
