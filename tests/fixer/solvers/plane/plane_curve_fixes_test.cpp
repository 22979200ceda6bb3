/*
 * Runs the plane curve fixes for types 1, 5 and 6 directly on one shared edge, without the plane
 * solver around them. Each test builds a plane with one neighbour, shares an edge that lies
 * slightly off its target, calls the fix with the scene's context, then reads back the return
 * code, the vertex positions and states, and the curve itself. The fixes change the scene in
 * place, so vertex states have to be set before the call and every case builds a fresh scene.
 */
#include "fixer/solvers/plane/plane_curve_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

TEST(PlaneType1Curve, EachCurveKindIsBroughtIntoThePlane)
{
    // P: z = 0. The edge runs from (2, 0, 0.01) to (0, 2, 0.012).
    const Vec3 a{2, 0, 0.01}, b{0, 2, 0.012};
    // The same two end points serve all three kinds, so the vertex checks below are shared and
    // only the curve data is checked per kind.
    for (int kind : {GCO_STRING, GCO_PCURVE, GCO_CONIC}) {
        Plane_Faces f(plane_z(0), {{GCO_PLANE, plane_z(1)}}, {});
        void* curve = nullptr;
        if (kind == GCO_STRING) curve = line_string(a.x, a.y, a.z, b.x, b.y, b.z);
        if (kind == GCO_PCURVE)
            curve = geom1_test::make_pcurve('n', 1, {a.x, a.y, a.z, b.x, b.y, b.z}, {}, {0, 1});
        // A quarter circle about (0, 0, 0.01), its plane turned 0.001 about x.
        if (kind == GCO_CONIC)
            curve = arc_in({0, 0, 0.01}, {1, 0, 0}, {0, 1, 0.001}, 2, 0, kPi / 2);
        const int e = f.shared(0, kind, curve, a, b);
        // Only the end vertex starts in state 2. The fix still moves it and resets it to state 1,
        // but traces that it was already set.
        f.s.vertices[1].fix_state = 2;
        Debug_Log log;
        EXPECT_EQ(fix_plane_type1_curve(f.s.context(), e, f.plane()), 0) << kind;
        EXPECT_NEAR(distance(f.s.at(0), {2, 0, 0}), 0.0, 1e-15) << kind;
        EXPECT_NEAR(distance(f.s.at(1), {0, 2, 0}), 0.0, 1e-15) << kind;
        for (int v = 0; v < 2; ++v) {
            EXPECT_EQ(f.s.vertices[v].fix_state, 1) << kind;
            // A placed vertex records the curve that placed it and which end of that curve it is:
            // 0 for the start, 1 for the end.
            EXPECT_EQ(f.s.vertices[v].fix_ref[0], f.s.curve_of(e)) << kind;
            EXPECT_EQ(f.s.vertices[v].fix_end[0], v) << kind;
        }
        EXPECT_TRUE(log.has("Vertex already set")) << kind;
        if (kind == GCO_PCURVE) {
            const auto* pc = f.s.curve<GCO_Pcurve>(e);
            // Points are stored four numbers apiece and relative to the origin, so indices 2 and 6
            // are the z of the first and second point.
            EXPECT_EQ(pc->points[2] + pc->origin.z, 0.0);
            EXPECT_EQ(pc->points[6] + pc->origin.z, 0.0);
        }
        if (kind == GCO_CONIC) {
            const auto* c = f.s.curve<GCO_Conic>(e);
            EXPECT_NEAR(distance(centre_of(c), {0, 0, 0}), 0.0, 1e-15);
            EXPECT_NEAR(distance(normal_of(c), {0, 0, 1}), 0.0, 1e-15);
            // The tilt is about x, where the arc starts, so flattening it leaves the angles at 0
            // and a quarter turn.
            EXPECT_NEAR(c->start_angle, 0.0, 1e-12);
            EXPECT_NEAR(c->end_angle, kPi / 2, 1e-12);
            EXPECT_EQ(c->hmajor, 2.0);
            EXPECT_TRUE(log.has("plane type 1/2 edge modded conic :-"));
        }
    }
}

TEST(PlaneType6Curve, EachVertexStateIsPlacedOnTheRulingOrKept)
{
    // The ruling x = 2, y = 0 along z; the edge from (2.01, 0, 1) to (2, 0,
    // 9). Its start vertex in the state of the case, held (state 1) by a
    // line of its own.
    struct Case {
        const char* what;
        int state;
        Vec3 held_from, held_to; // the holding curve
        Vec3 start;              // the start vertex's position
        int rc;
        Vec3 end; // where it ends
        // A free vertex goes from 0 to 1, a held one from 1 to 3 on success; a refused one stays
        // at 1 and a fixed one at 2.
        int state_after;
        const char* trace;
    } cases[] = {
        {"free", 0, {}, {}, {2.01, 0, 1}, 0, {2, 0, 1}, 1, "plane type6 vertex"},
        {"held by a crossing line",
         1,
         {0, 0, 1},
         {4, 0, 1},
         {2.01, 0, 1},
         0,
         {2, 0, 1},
         3,
         "plane type6 curve fixed vertex"},
        {"held by a line along the ruling, off it",
         1,
         {2.01, 0, 0},
         {2.01, 0, 10},
         {2.01, 0, 1},
         -1,
         {2.01, 0, 1},
         1,
         "with no intersect"},
        {"held by a line along the ruling, on it",
         1,
         {2, 0, 0},
         {2, 0, 10},
         {2, 0, 1},
         0,
         {2, 0, 1},
         3,
         ""},
        {"fixed", 2, {}, {}, {2.01, 0, 1}, 0, {2.01, 0, 1}, 2, "plane type6 fixed vertex"},
    };
    for (const Case& k : cases) {
        Plane_Faces f(plane_at({2, 0, 0}, {0, 1, 0}, {0, 0, 1}), {{GCO_TCYLINDER, circle_tcyl(2)}},
                      {});
        const int e = f.shared_line(0, k.start, {2, 0, 9});
        Vertex_Data& v = f.s.vertices[0];
        v.fix_state = k.state;
        // The holding line crosses the ruling at (2, 0, 1) in the second case. In the third it
        // runs parallel 0.01 away, so no common point exists and the vertex stays put.
        if (k.state == 1)
            v.fix_ref[0] =
                f.s.m.add(GCO_STRING, line_string(k.held_from.x, k.held_from.y, k.held_from.z,
                                                  k.held_to.x, k.held_to.y, k.held_to.z));
        Debug_Log log;
        EXPECT_EQ(fix_plane_type6_curve(f.s.context(), e, {2, 0, 0}, {0, 0, 1}), k.rc) << k.what;
        EXPECT_NEAR(distance(f.s.at(0), k.end), 0.0, 1e-12) << k.what;
        EXPECT_EQ(v.fix_state, k.state_after) << k.what;
        // State 3 means two curves now hold the vertex: the earlier one stays in slot 0 and this
        // edge's curve takes slot 1.
        if (k.state_after == 3) {
            EXPECT_EQ(v.fix_ref[1], f.s.curve_of(e)) << k.what;
        }
        EXPECT_TRUE(log.has(k.trace)) << k.what;
        // The curve follows the line whatever became of the vertex.
        const auto* s = f.s.curve<GCO_String>(e);
        EXPECT_NEAR(s->sections[0].points[0], 2.0, 1e-12) << k.what;
    }
}

TEST(PlaneType5Curve, TheEdgeGoesOntoTheLineOfContact)
{
    Plane_Faces f(plane_z(0), {{GCO_PLANE, plane_z(1)}}, {});
    const int e = f.shared(
        0, GCO_PCURVE, geom1_test::make_pcurve('n', 1, {1, 0.01, 0.01, 9, -0.01, 0}, {}, {0, 1}),
        {1, 0.01, 0.01}, {9, -0.01, 0});
    // The line of contact is the x axis, given as a point and a direction. Each end keeps its x
    // and loses its y and z, so (9, -0.01, 0) becomes (9, 0, 0).
    EXPECT_EQ(fix_plane_type5_curve(f.s.context(), e, {0, 0, 0}, {1, 0, 0}), 0);
    const auto* pc = f.s.curve<GCO_Pcurve>(e);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(pc->points[4 * i + 1] + pc->origin.y, 0.0, 1e-15) << i;
        EXPECT_NEAR(pc->points[4 * i + 2] + pc->origin.z, 0.0, 1e-15) << i;
    }
    EXPECT_NEAR(distance(f.s.at(1), {9, 0, 0}), 0.0, 1e-15);
    // A conic is no straight edge: the vertices move, the curve is refused.
    const int arc = f.shared_arc(0, {0, 0, 0.01}, {1, 0, 0}, {0, 1, 0}, 2, 0, 1);
    EXPECT_EQ(fix_plane_type5_curve(f.s.context(), arc, {0, 0, 0}, {1, 0, 0}), -1);
    // Vertices 0 and 1 belong to the pcurve edge, so 2 is the first one of the arc. It drops from
    // z = 0.01 to 0 despite the -1: a failed call can leave vertices already moved.
    EXPECT_NEAR(f.s.at(2).z, 0.0, 1e-15);
}
