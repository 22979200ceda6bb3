#include "fixer/solvers/constrained_edge_vertices.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// The cylinder of radius 1 about z whose generator runs z = 5u, u in 0 .. 2
// (three points), over the angles 0 .. a1; an edge between two vertices.
struct Edge_Scene {
    Scene s;
    int srev, v0, v1, edge;
    Edge_Scene(const Vec3& p0, const Vec3& p1, double a1 = 2.0 * kPi)
    {
        const double g[9] = {1, 0, 0, 1, 0, 5, 1, 0, 10};
        srev = s.surface(GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 1}, GCO_STRING,
                                                  create_string(301, 3, g, 304), 0, a1));
        v0 = s.vertex(p0.x, p0.y, p0.z);
        v1 = s.vertex(p1.x, p1.y, p1.z);
        edge = s.line(v0, v1, srev, -1);
    }
    int run(int b, double* x)
    {
        Fix_Context c = s.context();
        return fix_constrained_edge_vertices(&s.m.b, srev, edge, b, x, "srev type1/2", c.edge_data,
                                             c.vertex_data);
    }
    // Vertex row held by a curve of its own (state 1 on a new line curve).
    void hold_on_line(int row, const Vec3& a, const Vec3& b)
    {
        Vertex_Data& v = s.vertices[row];
        v.fix_state = 1;
        v.fix_ref[0] = s.m.add(GCO_STRING, line_string(a.x, a.y, a.z, b.x, b.y, b.z));
        v.fix_end[0] = 0;
    }
};

Vec3 on_cylinder(double angle, double z)
{
    return Vec3{std::cos(angle), std::sin(angle), z};
}

} // namespace

TEST(ConstrainedEdgeVertices, FreeVerticesMeetOnTheMeanParallel)
{
    Edge_Scene e(on_cylinder(0.3, 5.0), on_cylinder(1.0, 6.0)); // u 1.0 and 1.2
    double x = 0.9;
    ASSERT_EQ(e.run(1, &x), 0);
    EXPECT_NEAR(x, 1.1, 1e-9);
    EXPECT_NEAR(distance(e.s.at(e.v0), on_cylinder(0.3, 5.5)), 0.0, 1e-9);
    EXPECT_NEAR(distance(e.s.at(e.v1), on_cylinder(1.0, 5.5)), 0.0, 1e-9);
    const int curve = e.s.curve_of(e.edge);
    for (int i = 0; i < 2; ++i) {
        const Vertex_Data& v = e.s.vertices[i == 0 ? e.v0 : e.v1];
        EXPECT_EQ(v.fix_state, 1);
        EXPECT_EQ(v.fix_ref[0], curve);
        EXPECT_EQ(v.fix_end[0], i);
    }
}

TEST(ConstrainedEdgeVertices, AHeldVertexDecidesTheParallel)
{
    struct Case {
        const char* name;
        void (*hold)(Edge_Scene&);
        double x;           // the parallel's u
        int state0, state1; // after
    } cases[] = {
        {"first vertex fixed", [](Edge_Scene& e) { e.s.vertices[e.v0].fix_state = 2; }, 1.0, 2, 1},
        // Its curve runs along the parallel: |cos| 1 against Sv.
        {"first vertex on a curve along the edge",
         [](Edge_Scene& e) {
             e.hold_on_line(e.v0, {1, -1, 5}, {1, 1, 5});
         },
         1.0, 3, 1},
    };
    for (const Case& c : cases) {
        Edge_Scene e(on_cylinder(0.0, 5.0), on_cylinder(1.0, 6.0));
        c.hold(e);
        double x = 1.1;
        ASSERT_EQ(e.run(1, &x), 0) << c.name;
        EXPECT_NEAR(x, c.x, 1e-9) << c.name;
        EXPECT_EQ(distance(e.s.at(e.v0), on_cylinder(0.0, 5.0)), 0.0) << c.name; // stays
        EXPECT_NEAR(distance(e.s.at(e.v1), on_cylinder(1.0, 5.0)), 0.0, 1e-9) << c.name;
        EXPECT_EQ(e.s.vertices[e.v0].fix_state, c.state0) << c.name;
        EXPECT_EQ(e.s.vertices[e.v1].fix_state, c.state1) << c.name;
    }
}

TEST(ConstrainedEdgeVertices, AVertexOnACrossingCurveGoesToTheCrossingAndState3)
{
    // The earlier curve is the meridian at angle 0; the parallel is at the
    // mean of u 1.06 and 1.1, z = 5.4.
    Edge_Scene e(on_cylinder(0.0, 5.3), on_cylinder(1.0, 5.5));
    e.hold_on_line(e.v0, {1, 0, 0}, {1, 0, 10});
    double x = 0.0;
    ASSERT_EQ(e.run(1, &x), 0);
    EXPECT_NEAR(x, 1.08, 1e-9);
    EXPECT_NEAR(distance(e.s.at(e.v0), {1, 0, 5.4}), 0.0, 1e-9);
    const Vertex_Data& v = e.s.vertices[e.v0];
    EXPECT_EQ(v.fix_state, 3);
    EXPECT_EQ(v.fix_ref[1], e.s.curve_of(e.edge));
    EXPECT_EQ(v.fix_end[1], 0.0);
}

TEST(ConstrainedEdgeVertices, SeamAndRangeEndsSettleTheParameters)
{
    {
        // A meridian at v = 0: the vertex projecting to 2 pi - 1e-9 takes v = 0,
        // so that the mean stays 0 instead of pi.
        Edge_Scene e(on_cylinder(-1e-9, 2.0), on_cylinder(0.0, 8.0));
        double x = 0.0;
        ASSERT_EQ(e.run(2, &x), 0);
        EXPECT_NEAR(x, 0.0, 1e-12);
        EXPECT_NEAR(distance(e.s.at(e.v0), on_cylinder(0.0, 2.0)), 0.0, 1e-12);
        EXPECT_NEAR(distance(e.s.at(e.v1), on_cylinder(0.0, 8.0)), 0.0, 1e-12);
    }
    {
        // A parallel of a srev over 0 .. 1.5: a vertex 5e-6 short of the end
        // angle goes to the end angle exactly.
        Edge_Scene e(on_cylinder(1.5 - 5e-6, 5.0), on_cylinder(0.5, 5.0), 1.5);
        double x = 1.0;
        ASSERT_EQ(e.run(1, &x), 0);
        const Vec3 p = e.s.at(e.v0);
        EXPECT_NEAR(std::atan2(p.y, p.x), 1.5, 1e-14);
    }
}

TEST(ConstrainedEdgeVertices, VerticesOnBothSidesOfTheSeamMeetOnTheirMeridianNotHalfATurnAway)
{
    // Angles 0.002 and 2 pi - 0.002: their plain mean, pi, lies on the far side.
    Edge_Scene e(on_cylinder(0.002, 2.0), on_cylinder(-0.002, 8.0));
    double x = 0.0;
    ASSERT_EQ(e.run(2, &x), 0);
    EXPECT_NEAR(std::fmod(x + 2 * kPi, 2 * kPi), 0.0, 1e-9);
    EXPECT_NEAR(distance(e.s.at(e.v0), on_cylinder(0.0, 2.0)), 0.0, 1e-9);
    EXPECT_NEAR(distance(e.s.at(e.v1), on_cylinder(0.0, 8.0)), 0.0, 1e-9);
}

TEST(ConstrainedEdgeVertices, OffIsoLinesVerticesGoThroughTheEdgeCurve)
{
    Scene s;
    const int srev = s.surface(GCO_SREVOLUTION, cylinder_srev(1.0));
    const int v0 = s.vertex(1.1, 0, 5), v1 = s.vertex(1, 0.001, 5.02);
    // The edge's curve runs 0.05 off the cylinder.
    const int edge = s.edge(GCO_STRING, line_string(1.05, 0, 0, 1.05, 0, 10), v0, v1, srev, -1);
    // The second vertex sits on a curve of its own crossing the edge at z = 5.
    s.vertices[v1].fix_state = 1;
    s.vertices[v1].fix_ref[0] = s.m.add(GCO_STRING, line_string(1.05, -1, 5, 1.05, 1, 5));
    Fix_Context c = s.context();
    double x = 0.0;
    ASSERT_EQ(
        fix_constrained_edge_vertices(&s.m.b, srev, edge, 0, &x, "t", c.edge_data, c.vertex_data),
        0);
    // Free: onto the curve (1.05, 0, 5), then onto the cylinder.
    EXPECT_NEAR(distance(s.at(v0), {1, 0, 5}), 0.0, 1e-9);
    // Crossing: the two curves' meeting point, off the surface as they are.
    EXPECT_NEAR(distance(s.at(v1), {1.05, 0, 5}), 0.0, 1e-9);
    EXPECT_EQ(s.vertices[v0].fix_state, 1);
    EXPECT_EQ(s.vertices[v1].fix_state, 3);
}

TEST(ConstrainedEdgeVertices, TwoHeldVerticesApartAreReportedAndAFailedProjectionMovesNothing)
{
    Edge_Scene e(on_cylinder(0.0, 5.0), on_cylinder(1.0, 6.0));
    e.s.vertices[e.v0].fix_state = 2;
    e.s.vertices[e.v1].fix_state = 2;
    double x = 0.0;
    {
        Debug_Log log;
        ASSERT_EQ(e.run(1, &x), 0);
        EXPECT_TRUE(log.has("Vertex error - over constrained vertices"));
        EXPECT_TRUE(log.has("srev type1/2 fixed vertex"));
    }
    EXPECT_NEAR(x, 1.1, 1e-9);
    EXPECT_EQ(distance(e.s.at(e.v1), on_cylinder(1.0, 6.0)), 0.0);

    Edge_Scene f(on_cylinder(0.0, 5.0), on_cylinder(1.0, 6.0));
    Fix_Context c = f.s.context();
    x = 1.0;
    // The edge's own row as surface: no surface there.
    EXPECT_EQ(fix_constrained_edge_vertices(&f.s.m.b, f.s.vertices[0].vertex, f.edge, 1, &x, "t",
                                            c.edge_data, c.vertex_data),
              -1);
    EXPECT_EQ(distance(f.s.at(f.v0), on_cylinder(0.0, 5.0)), 0.0);
    EXPECT_EQ(f.s.vertices[f.v0].fix_state, 0);
}
