// The corner and edge constraint fix of a psurface and the vertex and curve
// fixes of its edges: corners onto the targets of adjacent sides, the blend
// of the corner shifts, vertices held by other curves, and edge curves
// trimmed from the target.
#include "fixer/solvers/psurf/psurf_sides.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixer/solvers/psurf/psurf_edge_vertices.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "runtime/settings.h"
#include "tests/fixer/solvers/psurf/psurf_fixtures.h"
#include "tests/fixer/solvers/srev_fixtures.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace srev_test;
using namespace psurf_test;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

// The plane through the y axis whose normal leans by angle from z towards x.
GCO_Plane* leaning_plane(double angle)
{
    return core2_test::plane_at(Vec3{0, 0, 0}, Vec3{std::cos(angle), 0, -std::sin(angle)},
                                Vec3{0, 1, 0});
}

} // namespace

TEST(PsurfCorners, AdjacentTargetsOnNearlyParallelSurfacesMeetAtTheMidpoint)
{
    // Side v min's target runs along x on z = 0, side u min's along y on a
    // plane leaning by the angle: both contain the y axis, where they meet.
    // Corner 0 at (0.02, 0.01, 0) hits them at (0.02, 0, 0) and (0, 0.01, 0).
    struct Case {
        double angle, x;
    } cases[] = {{5 * kDeg, 0.01}, {30 * kDeg, 0.0}};
    for (const Case& k : cases) {
        Scene s;
        const int A = s.surface(GCO_PLANE, core2_test::plane_z(0.0));
        const int B = s.surface(GCO_PLANE, leaning_plane(k.angle));
        GCO_String* along_x = line_string(-1, 0, 0, 3, 0, 0);
        GCO_String* along_y = line_string(0, -1, 0, 0, 3, 0);
        Psurf_Side_Target sides[4];
        sides[EDGE_SIDE_VMIN - 1] = {1, -1, A, GCO_STRING, along_x};
        sides[EDGE_SIDE_UMIN - 1] = {1, -1, B, GCO_STRING, along_y};
        double corners[12] = {0.02, 0.01, 0, 9, 9, 9, 9, 9, 9, 9, 9, 9};
        EXPECT_EQ(fix_psurf_corners(s.context(1e-9), sides, corners), 0);
        EXPECT_NEAR(corners[0], k.x, 1e-9) << k.angle;
        EXPECT_NEAR(corners[1], 0.005, 1e-9) << k.angle;
        EXPECT_NEAR(corners[2], 0.0, 1e-9) << k.angle;
        free_string(&along_x);
        free_string(&along_y);
    }
}

TEST(PsurfCorners, UnknownTargetTypeFails)
{
    Scene s;
    Psurf_Side_Target sides[4];
    GCO_String* line = line_string(-1, 0, 0, 3, 0, 0);
    sides[EDGE_SIDE_VMIN - 1] = {1, -1, -1, GCO_PLANE, line};
    double corners[12] = {0};
    EXPECT_EQ(fix_psurf_corners(s.context(), sides, corners), -1);
    free_string(&line);
}

TEST(PsurfCornerBlend, DegenerateRowTakesItsParametersFromTheLastRow)
{
    // Row r, column c at (c r / 2, r, 0): row 0 is one point. Only corner 3
    // (last row, last column) moves, by (0, 0, 1): a pole moves by u v with u
    // = c / 2 from the last row and v = r / 2.
    std::vector<double> xyzw;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) xyzw.insert(xyzw.end(), {c * r / 2.0, double(r), 0.0, 1.0});
    GCO_Psurface* ps = zid_records::psurface(2, 2, 3, 3, xyzw, unit_knots(3, 2), unit_knots(3, 2));
    const double corners[12] = {0, 0, 0, 0, 0, 0, 0, 2, 0, 2, 2, 1};
    const int flags[4] = {0, 0, 0, 1};
    blend_psurf_corner_shift(ps, corners, flags);
    const double want[3][3] = {{0, 0, 0}, {0, 0.25, 0.5}, {0, 0.5, 1.0}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(ps, r, c)[2], want[r][c], 1e-12) << r << c;
    free_psurface(&ps);
}

TEST(PsurfSides, UnitsFactorZeroIsTakenAsOneAndStored)
{
    const double saved = units_factor;
    units_factor = 0.0;
    Scene s;
    s.records({s.surface(GCO_PLANE, core2_test::plane_z(0.0))});
    s.face({});
    Psurf_Side_Target sides[4];
    EXPECT_EQ(fix_psurf_sides(s.context(), 0, sides), -1); // no psurface
    EXPECT_EQ(units_factor, 1.0);
    units_factor = saved;
}

TEST(PsurfSides, ConstrainedSideWithoutAnEdgeOnlyMovesTheCorners)
{
    // Side v min constrained onto the line y = 0, z = 0 with no edge: its two
    // corners go onto the line and the net is blended; no vertex or curve stage.
    Scene s;
    GCO_Psurface* ps = flat_net(2, 1, 3, 2);
    for (int c = 0; c < 3; ++c) ps->rows[0][4 * c + 2] = 0.001;
    s.records({s.surface(GCO_PSURFACE, ps)});
    s.face({});
    GCO_String* line = line_string(-1, 0, 0, 3, 0, 0);
    Psurf_Side_Target sides[4];
    sides[EDGE_SIDE_VMIN - 1] = {1, -1, -1, GCO_STRING, line};
    EXPECT_EQ(fix_psurf_sides(s.context(), 0, sides), 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(ps, 0, c)[2], 0.0, 1e-12) << c;
    free_string(&line);
}

namespace {

// The target: the line y = 0 on the plane z = 0 (surface A); the edge's own
// curve a string; a vertex held by a second curve K.
struct Held_Vertex {
    Scene s;
    int A, edge;
    GCO_String* target = line_string(-1, 0, 0, 3, 0, 0);
    Held_Vertex(const Vec3& v, const Vec3& k0, const Vec3& k1)
    {
        A = s.surface(GCO_PLANE, core2_test::plane_z(0.0));
        s.records({A});
        const int v0 = s.vertex(v.x, v.y, v.z), v1 = s.vertex(2, 0, 0);
        edge = s.edge(GCO_STRING, line_string(v.x, v.y, v.z, 2, 0, 0), v0, v1, A, -1);
        const int K = s.m.add(GCO_STRING, line_string(k0.x, k0.y, k0.z, k1.x, k1.y, k1.z));
        s.vertices[v0].fix_state = 1;
        s.vertices[v0].fix_ref[0] = K;
        s.vertices[v0].fix_end[0] = 0;
        s.face({edge});
    }
    ~Held_Vertex() { free_string(&target); }
    int run()
    {
        return fix_psurf_edge_vertices(s.context(1e-7), s.edges[edge], target, GCO_STRING, A);
    }
};

} // namespace

TEST(PsurfEdgeVertices, VertexHeldByACrossingCurveGoesToWhereItMeetsTheSurface)
{
    // K runs along z through (1, 0.01): the vertex slides down K onto z = 0.
    Held_Vertex h(Vec3{1, 0.01, 0.5}, Vec3{1, 0.01, -1}, Vec3{1, 0.01, 1});
    EXPECT_EQ(h.run(), 0);
    EXPECT_NEAR(h.s.at(0).z, 0.0, 1e-7);
    EXPECT_NEAR(h.s.at(0).y, 0.01, 1e-12);
    EXPECT_EQ(h.s.vertices[0].fix_state, 3);
    EXPECT_EQ(h.s.vertices[0].fix_ref[1], h.s.curve_of(h.edge));
    // The free second vertex already lies on the target: held by the edge now.
    EXPECT_EQ(h.s.vertices[1].fix_state, 1);
}

TEST(PsurfEdgeVertices, TangentParallelCurveOffTheSurfaceIsAPoorSolution)
{
    // K runs along x 0.001 above the plane: tangent to it, parallel to the target.
    Held_Vertex h(Vec3{1, 0.01, 0.001}, Vec3{-1, 0.01, 0.001}, Vec3{3, 0.01, 0.001});
    core2_test::Debug_Log log;
    EXPECT_EQ(h.run(), -1);
    EXPECT_EQ(h.s.at(0).z, 0.001);
    EXPECT_EQ(h.s.vertices[0].fix_state, 1);
    EXPECT_TRUE(log.has("fix psurf type 1 vertex"));
    EXPECT_TRUE(log.has("poor solution"));
}

TEST(PsurfEdgeVertices, VertexAlreadyOnTheTargetOnlyChangesItsRecord)
{
    Held_Vertex h(Vec3{1, 0, 0}, Vec3{1, -1, 0}, Vec3{1, 1, 0});
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.s.at(0).x, 1.0);
    EXPECT_EQ(h.s.vertices[0].fix_state, 3);
    EXPECT_NEAR(h.s.vertices[0].fix_end[1], 0.5, 1e-12); // the target's parameter
}

TEST(PsurfEdgeCurve, ClosedConicEdgeTakesAFullTurn)
{
    Scene s;
    s.records({s.surface(GCO_PLANE, core2_test::plane_z(0.0))});
    const int v = s.vertex(1, 0, 0);
    const int e = s.edge(GCO_CONIC, geom1_test::make_conic('a', 1.0, 0, 0.0, 6.0), v, v, 1, -1);
    s.vertices[v].fix_state = 1;
    s.vertices[v].fix_ref[0] = s.curve_of(e);
    GCO_Conic* circle = geom1_test::make_conic('a', 1.0, 0, 0.0, 8.0 * std::atan(1.0));
    EXPECT_EQ(fix_psurf_edge_curve(s.context(), s.edges[e], circle, GCO_CONIC, 1), 0);
    ASSERT_EQ(s.curve_type(e), GCO_CONIC);
    EXPECT_NEAR(s.curve<GCO_Conic>(e)->start_angle, 0.0, 1e-9);
    EXPECT_NEAR(s.curve<GCO_Conic>(e)->end_angle, 8.0 * std::atan(1.0), 1e-9);
    free_conic(&circle);
}

TEST(PsurfEdgeCurve, SideAgainstTheTargetGetsTheTrimmedCopyReversed)
{
    // The edge runs from (2, 0, 0) to (0.5, 0, 0); the target from -1 to 3.
    Scene s;
    s.records({s.surface(GCO_PLANE, core2_test::plane_z(0.0))});
    const int v0 = s.vertex(2, 0, 0), v1 = s.vertex(0.5, 0, 0);
    const int e = s.line(v0, v1, 1, -1);
    GCO_String* target = line_string(-1, 0, 0, 3, 0, 0);
    EXPECT_EQ(fix_psurf_edge_curve(s.context(), s.edges[e], target, GCO_STRING, -1), 0);
    ASSERT_EQ(s.curve_type(e), GCO_STRING);
    const double* p = s.curve<GCO_String>(e)->sections[0].points;
    EXPECT_NEAR(p[0], 2.0, 1e-12);
    EXPECT_NEAR(p[3], 0.5, 1e-12);
    // A vertex 0.02 off the target is refused before the curve is touched.
    s.vertex_record(v1)->org.y = 0.02;
    EXPECT_EQ(fix_psurf_edge_curve(s.context(), s.edges[e], target, GCO_STRING, -1), -1);
    free_string(&target);
}

TEST(CurveParamNearEnd, TenPercentOfTheRangeOrAThousandthOfAString)
{
    GCO_Conic* arc = geom1_test::make_conic('a', 1.0, 0, 1.0, 3.0);
    GCO_String* line = line_string(0, 0, 0, 1, 0, 0);
    const struct {
        void* curve;
        int type;
        double t;
        int near;
    } cases[] = {{arc, GCO_CONIC, 1.19, 0},   {arc, GCO_CONIC, 1.21, -1},
                 {arc, GCO_CONIC, 2.85, 0},   {line, GCO_STRING, 0.0009, 0},
                 {line, GCO_STRING, 0.5, -1}, {line, GCO_STRING, 0.9995, 0},
                 {line, GCO_PLANE, 0.0, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(curve_param_near_end(c.curve, c.type, c.t), c.near) << c.t;
    free_conic(&arc);
    free_string(&line);
}

TEST(PsurfEdgeVertices, VertexHeldByACurveAcrossTheTargetGoesToTheirCrossing)
{
    // K lies in the plane (no crossing of the surface) and meets the target
    // line at (1, 0, 0) at an angle: the curve mode.
    Held_Vertex h(Vec3{1.05, 0.1, 0}, Vec3{0.5, -1, 0}, Vec3{1.5, 1, 0});
    EXPECT_EQ(h.run(), 0);
    EXPECT_NEAR(h.s.at(0).x, 1.0, 1e-9);
    EXPECT_NEAR(h.s.at(0).y, 0.0, 1e-9);
    EXPECT_EQ(h.s.vertices[0].fix_state, 3);
}

TEST(PsurfEdgeVertices, VertexOnItsOwnCurveOffTheSurfaceIsNotMoved)
{
    Held_Vertex h(Vec3{1, 0, 0.5}, Vec3{1, -1, 0}, Vec3{1, 1, 0});
    h.s.vertices[0].fix_ref[0] = h.s.curve_of(h.edge);
    core2_test::Debug_Log log;
    EXPECT_EQ(h.run(), 0);
    EXPECT_EQ(h.s.at(0).z, 0.5);
    EXPECT_EQ(h.s.vertices[0].fix_state, 1);
    EXPECT_TRUE(log.has("required vertex"));
}

TEST(PsurfEdgeCurve, VertexOnTwoCurvesGoesToTheirCrossingAndRecordsItsParameter)
{
    // The first vertex is held by K (along y through x = 0.5) and by the edge's
    // own curve; the curve fix puts it where they cross.
    Scene s;
    s.records({s.surface(GCO_PLANE, core2_test::plane_z(0.0))});
    const int v0 = s.vertex(0.5, 0.0002, 0), v1 = s.vertex(2, 0, 0);
    const int e = s.edge(GCO_STRING, line_string(0, 0, 0, 2, 0, 0), v0, v1, 1, -1);
    const int K = s.m.add(GCO_STRING, line_string(0.5, -1, 0, 0.5, 1, 0));
    s.vertices[v0].fix_state = 3;
    s.vertices[v0].fix_ref[0] = K;
    s.vertices[v0].fix_ref[1] = s.curve_of(e);
    GCO_String* target = line_string(-1, 0, 0, 3, 0, 0);
    EXPECT_EQ(fix_psurf_edge_curve(s.context(), s.edges[e], target, GCO_STRING, 1), 0);
    EXPECT_NEAR(s.at(v0).y, 0.0, 1e-9);
    EXPECT_NEAR(s.vertices[v0].fix_end[1], 0.375, 1e-9); // (0.5 + 1) / 4 along the target
    free_string(&target);
}

TEST(PsurfEdgeCurve, ConicAgainstTheSideRunsTheOtherWayRound)
{
    // Vertices at angles 1 and 2 of the unit circle, the side against the
    // target: the edge runs from angle 1 backwards round to angle 2.
    Scene s;
    s.records({s.surface(GCO_PLANE, core2_test::plane_z(0.0))});
    const int v0 = s.vertex(std::cos(1.0), std::sin(1.0), 0);
    const int v1 = s.vertex(std::cos(2.0), std::sin(2.0), 0);
    const int e = s.line(v0, v1, 1, -1);
    GCO_Conic* circle = geom1_test::make_conic('a', 1.0, 0, 0.0, 8.0 * std::atan(1.0));
    EXPECT_EQ(fix_psurf_edge_curve(s.context(), s.edges[e], circle, GCO_CONIC, -1), 0);
    ASSERT_EQ(s.curve_type(e), GCO_CONIC);
    double ends[6], mid[3];
    curve_end_points(s.m.b.gco_data, s.curve_of(e), ends);
    EXPECT_NEAR(ends[0], std::cos(1.0), 1e-9);
    EXPECT_NEAR(ends[4], std::sin(2.0), 1e-9);
    const double half = 0.5;
    eval_curve_pts(s.m.b.gco_data, s.curve_of(e), 1, &half, 1, mid);
    EXPECT_LT(mid[1], 0.0); // through the lower half of the circle
    free_conic(&circle);
}
