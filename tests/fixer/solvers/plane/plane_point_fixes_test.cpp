#include "fixer/solvers/plane/plane_point_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixer/solvers/surface_solvers.h"
#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

// P on face 0 with the planes of faces 1 and 2 solved before it, and the
// point constraints of the vertices given.
struct Points : Plane_Faces {
    std::vector<constraint_item> points;
    std::vector<int> rows;
    Points(GCO_Plane* own, GCO_Plane* f1 = plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1}),
           GCO_Plane* f2 = plane_at({0, 0, 0}, {0, 0, 1}, {1, 0, 0}))
        : Plane_Faces(own, {{GCO_PLANE, f1}, {GCO_PLANE, f2}}, {})
    {}
    int point(const Vec3& p, int iso = 0)
    {
        const int v = s.vertex(p.x, p.y, p.z);
        points.push_back(towards(CONSTRAINT_POINT, v, s.vertices[v].vertex, iso));
        rows.push_back(v);
        return v;
    }
    // The face constraints given, then the points; faces 1 and 2 before P.
    int run(const std::vector<constraint_item>& faces = {})
    {
        give(&s.rec[0], faces, points);
        add_before(&s.rec[0], 1);
        add_before(&s.rec[0], 2);
        Fix_Context c = s.context();
        return plane_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data);
    }
    Vec3 normal() { return Vec3{plane()->a, plane()->b, plane()->c}; }
    double offset(const Vec3& p) { return point_dot(normal(), p) + plane()->d; }
};

Vec3 unit(Vec3 v)
{
    vec_normalise(&v);
    return v;
}

// P: the plane through (0, 0, 1) of normal unit(0, 0.001, 1).
GCO_Plane* tilted()
{
    return plane_at({0, 0, 1}, {1, 0, 0}, {0, 1, -0.001});
}

} // namespace

TEST(PlanePointFixes, OneVertexMovesThePlaneAlongItsNormal)
{
    Points f(tilted());
    f.point({3, 4, 2});
    Debug_Log log;
    EXPECT_EQ(f.run(), 0);
    EXPECT_NEAR(distance(f.normal(), unit({0, 0.001, 1})), 0.0, 1e-15);
    EXPECT_NEAR(f.offset({3, 4, 2}), 0.0, 1e-15);
    EXPECT_TRUE(plane_consistent(f.plane()));
    EXPECT_TRUE(log.has("Plane type2 modded org"));
}

TEST(PlanePointFixes, TwoVerticesMoveOrTiltThePlane)
{
    struct Case {
        const char* name;
        Vec3 v1, v2;
        int rc;
        Vec3 normal;
    } cases[] = {
        {"equal offsets", {0, 0, 3}, {10, 0, 3}, 0, {0, 0.001, 1}},
        // Tilted about the line through them: its normal the nearest to P's
        // square to the line.
        {"unequal offsets", {0, 0, 0}, {10, 0, 1}, 0, {-10, 0.101, 100}},
        {"closer than 1e-5", {0, 0, 0}, {0, 0, 9e-6}, -1, {0, 0.001, 1}},
    };
    for (const Case& k : cases) {
        Points f(tilted());
        f.point(k.v1);
        f.point(k.v2);
        EXPECT_EQ(f.run(), k.rc) << k.name;
        EXPECT_NEAR(distance(f.normal(), unit(k.normal)), 0.0, 1e-12) << k.name;
        EXPECT_TRUE(plane_consistent(f.plane())) << k.name;
        if (k.rc == 0) {
            EXPECT_NEAR(f.offset(k.v1), 0.0, 1e-12) << k.name;
            EXPECT_NEAR(f.offset(k.v2), 0.0, 1e-12) << k.name;
        } else {
            EXPECT_EQ(f.plane()->org.z, 1.0) << k.name;
        }
    }
}

TEST(PlanePointFixes, ThreeVerticesMoveThePlaneOnlyWhenAtOneOffset)
{
    struct Case {
        const char* name;
        double z3; // the third vertex's height over the plane z = 0
        int rc;
        double d;
    } cases[] = {
        {"one offset", 2, 0, -2},
        {"unequal", 2.5, 0, 0},
        {"third on the first", -1, -1, 0},
    };
    for (const Case& k : cases) {
        Points f(plane_z(0));
        f.point({0, 0, 2});
        f.point({10, 0, 2});
        f.point(k.z3 < 0 ? Vec3{0, 0, 2 + 1e-6} : Vec3{0, 10, k.z3});
        EXPECT_EQ(f.run(), k.rc) << k.name;
        EXPECT_EQ(f.plane()->d, k.d) << k.name;
        EXPECT_EQ(f.plane()->c, 1.0) << k.name;
    }
    {
        // Four are more than the solver takes: the plane stays.
        Points f(plane_z(0));
        for (double x : {0.0, 1.0, 2.0, 3.0}) f.point({x, 0, 2});
        Debug_Log log;
        EXPECT_EQ(f.run(), 0);
        EXPECT_TRUE(log.has("plane constraints - 4 point constraint (0 others) required"));
        EXPECT_EQ(f.plane()->d, 0.0);
    }
}

TEST(PlanePointFixes, AVertexOfThreeFacesIsPutAtTheirCommonPoint)
{
    {
        // State -4: placed while the list is built, then P passes through it.
        Points f(plane_z(0.01));
        const int v = f.point({0.01, 0.02, 0.03}, POINT_MULTI);
        Vertex_Data& d = f.s.vertices[v];
        d.fix_state = -4;
        d.fix_ref[0] = 1, d.fix_ref[1] = 2, d.fix_ref[2] = 0;
        Debug_Log log;
        EXPECT_EQ(f.run(), 0);
        EXPECT_NEAR(distance(f.s.at(v), {0, 0, 0.01}), 0.0, 1e-12);
        EXPECT_EQ(d.fix_state, 4);
        EXPECT_TRUE(log.has("vertex " + std::to_string(d.vertex) + " constraint type 4 surfaces"));
        EXPECT_NEAR(f.plane()->d, -0.01, 1e-12);
    }
    {
        // State -5 where neither other surface is near parallel to P (both
        // walls stand square to it): no candidate.
        Points f(plane_z(0));
        const int v = f.point({0.01, 0.02, 0.03}, POINT_MULTI);
        Vertex_Data& d = f.s.vertices[v];
        d.fix_state = -5;
        d.fix_ref[0] = 1, d.fix_ref[1] = 2, d.fix_ref[2] = 0;
        Debug_Log log;
        EXPECT_EQ(f.run(), -1);
        EXPECT_TRUE(log.has("require ptype v-5 escape to -4 option"));
        EXPECT_EQ(d.fix_state, -5);
        EXPECT_EQ(f.plane()->d, 0.0);
    }
    {
        // State -5 with face 1 a plane 0.05 rad off P's and face 2 the wall
        // x = 0: the vertex goes to the line where they meet, next to where
        // it was, and P moves through it.
        const double t = 0.05;
        Points f(plane_z(0), plane_at({0, 0, 0.5}, {1, 0, 0}, {0, std::cos(t), std::sin(t)}),
                 plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1}));
        const int v = f.point({0.001, 1, 0.55}, POINT_MULTI);
        Vertex_Data& d = f.s.vertices[v];
        d.fix_state = -5;
        d.fix_ref[0] = 1, d.fix_ref[1] = 2, d.fix_ref[2] = 0;
        EXPECT_EQ(f.run(), 0);
        const Vec3 X = f.s.at(v);
        EXPECT_EQ(d.fix_state, 4);
        EXPECT_NEAR(X.x, 0.0, 1e-9);
        EXPECT_NEAR(X.z, 0.5 + std::tan(t) * X.y, 1e-9);
        // On the helper plane through the vertex and its normals on faces 1, 2.
        EXPECT_NEAR(std::cos(t) * (X.y - 1) + std::sin(t) * (X.z - 0.55), 0.0, 1e-9);
        EXPECT_NEAR(f.offset(X), 0.0, 1e-12);
        EXPECT_EQ(f.plane()->c, 1.0);
    }
}

TEST(PlanePointFixes, BehindAParallelPlaneTheSharedEdgeAndVerticesPlaceP)
{
    {
        // The edge's ends and a third vertex: P through the three.
        Points f(plane_z(0), plane_z(-10));
        f.shared_line(0, {0, 0, 0.01}, {10, 0, 0.01});
        f.point({5, 8, 0.03});
        EXPECT_EQ(f.run({towards(CONSTRAINT_RELATED, 1, f.others[0])}), 0);
        for (const Vec3& p : {Vec3{0, 0, 0.01}, Vec3{10, 0, 0.01}, Vec3{5, 8, 0.03}})
            EXPECT_NEAR(f.offset(p), 0.0, 1e-12);
        EXPECT_GT(f.plane()->c, 0.0);
        EXPECT_TRUE(plane_consistent(f.plane()));
    }
    // A short edge (its ends 0.01 apart) whose middle lies h below P, with
    // P's origin right above it and no other vertex: P moves onto the middle
    // only when |h| is below 0.1, so a far edge below P does not drag it.
    struct Case {
        double h;
        double d;
    } cases[] = {{-0.05, 0.05}, {-0.1, 0.0}};
    for (const Case& k : cases) {
        Points f(plane_at({1.005, 1, 0}, {1, 0, 0}, {0, 1, 0}), plane_z(-10));
        f.shared_line(0, {1, 1, k.h}, {1.01, 1, k.h});
        f.points.push_back(towards(CONSTRAINT_POINT, 0, f.s.vertices[0].vertex));
        EXPECT_EQ(f.run({towards(CONSTRAINT_RELATED, 1, f.others[0])}), 0) << k.h;
        EXPECT_NEAR(f.plane()->d, k.d, 1e-15) << k.h;
        EXPECT_EQ(f.plane()->c, 1.0) << k.h;
    }
    {
        // No edge shared with the parallel plane.
        Points f(plane_z(0), plane_z(-10));
        f.point({5, 8, 0.03});
        EXPECT_EQ(f.run({towards(CONSTRAINT_RELATED, 1, f.others[0])}), -1);
        EXPECT_EQ(f.plane()->d, 0.0);
    }
}
