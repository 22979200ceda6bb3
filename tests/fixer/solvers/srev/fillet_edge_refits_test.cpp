/*
 * Checks how the edges of a fillet surface of revolution are refitted against a neighbouring face.
 * In the first three tests one shared edge is replaced by the neighbour's circle at the height of
 * a given point, and its vertices are moved or kept according to their fix states. The last two
 * cover the remaining edges, which are bent to fit their vertices around a centre. Each scene is
 * built surfaces first, then edges, so vertices 0 and 1 belong to the first edge added.
 */
#include "fixer/solvers/srev/fillet_edge_refits.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// A fillet srev (face 0) and a neighbour (face 1) sharing edges added later.
struct Refit {
    Scene s;
    int fillet, neighbour;
    Refit(int type, void* other)
    {
        // The generating arc, radius 2 about (8, 0, 3), reaches (10, 0, 3) at angle 0, where it
        // touches the cylinder of wall().
        fillet =
            s.surface(GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                               arc_in({8, 0, 3}, {1, 0, 0}, {0, 0, 1}, 2, -3, 3)));
        neighbour = s.surface(type, other);
        s.face({});
    }
    // Each call makes two new vertices, even at a point already in use, so edges that share a
    // vertex have to be added through the scene directly.
    int edge(int type, void* curve, const Vec3& a, const Vec3& b)
    {
        const int v0 = s.vertex(a.x, a.y, a.z), v1 = s.vertex(b.x, b.y, b.z);
        const int e = s.edge(type, curve, v0, v1, fillet, neighbour);
        s.face_rows[0].push_back(e);
        return e;
    }
    // The vertices are computed from the same angles as the arc, so they start exactly on its
    // ends. A sense of -1 flips the y axis and makes the arc run clockwise seen from +z.
    int arc(double r, double z, double a0, double a1, double sense = 1.0)
    {
        return edge(GCO_CONIC, arc_in({0, 0, z}, {1, 0, 0}, {0, sense, 0}, r, a0, a1),
                    {r * std::cos(a0), sense * r * std::sin(a0), z},
                    {r * std::cos(a1), sense * r * std::sin(a1), z});
    }
    int run(int e, const Vec3& p)
    {
        const double level[3] = {p.x, p.y, p.z};
        return fix_srev_type10_edge(s.context(), neighbour, e, level);
    }
};

// The cylinder of radius 10 about z from 0 to 10.
GCO_Srev* wall()
{
    return srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(10, 0, 0, 10, 0, 10));
}

} // namespace

TEST(SrevType10Edge, TheNeighboursCircleAtTheLevelOfThePoint)
{
    // Only the height of the point along the axis counts: (3, 1, 0) is off the axis and still
    // gives a circle centred at (0, 0, 0). At z = 12 the straight generator, which ends at 10, is
    // extended.
    struct Case {
        const char* name;
        int type;
        void* other;
        Vec3 p;
        double z; // the circle's height
    } cases[] = {
        {"level with the generator's start", GCO_SREVOLUTION, wall(), {3, 1, 0}, 0.0},
        {"beyond the generator's end", GCO_SREVOLUTION, wall(), {0, 0, 12}, 12.0},
        {"a tcyl at its middle", GCO_TCYLINDER, circle_tcyl(10.0), {0, 0, 5}, 5.0},
    };
    for (const Case& c : cases) {
        Refit r(c.type, c.other);
        // The edge starts 0.02 too wide and 0.01 too high, so an edge left alone would fail the
        // checks on radius and centre.
        const int e = r.arc(10.02, c.z + 0.01, 0.2, 1.0);
        ASSERT_EQ(r.run(e, c.p), 0) << c.name;
        const GCO_Conic* k = r.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(k->hmajor, 10.0, 1e-12) << c.name;
        EXPECT_NEAR(distance(centre_of(k), {0, 0, c.z}), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(distance(r.s.at(1), {10 * std::cos(1.0), 10 * std::sin(1.0), c.z}), 0.0, 1e-9)
            << c.name;
        EXPECT_EQ(r.s.vertices[1].fix_state, 1) << c.name;
    }
}

TEST(SrevType10Edge, VerticesOfHigherStatesStayAndAStringIsOrientedByItsTangent)
{
    Refit r(GCO_SREVOLUTION, wall());
    // A string edge running clockwise seen from +z, its first vertex held.
    const int e = r.edge(GCO_STRING, line_string(10, 0, 3, 0, -10, 3), {10, 0, 3}, {0, -10, 3});
    // A vertex in state 3 is not taken further and is reported in the log, while one in state 1
    // gains the new curve as its second reference.
    r.s.vertices[0].fix_state = 3;
    r.s.vertices[1].fix_state = 1;
    Debug_Log log;
    ASSERT_EQ(r.run(e, {0, 0, 3}), 0);
    EXPECT_TRUE(log.has("already fixed, error"));
    ASSERT_EQ(r.s.curve_type(e), GCO_CONIC);
    // At (10, 0) a counterclockwise circle heads towards +y, but the string heads towards -y, so
    // the new conic's normal must point down.
    EXPECT_LT(normal_of(r.s.curve<GCO_Conic>(e)).z, 0.0); // turned to run clockwise
    EXPECT_EQ(r.s.vertices[0].fix_state, 3);
    EXPECT_EQ(r.s.vertices[1].fix_state, 3); // on one curve, now on two
    EXPECT_EQ(r.s.vertices[1].fix_ref[1], r.s.curve_of(e));
}

TEST(SrevType10Edge, AnglesPastAFullTurnWrapAndAPcurveGeneratorIsRefused)
{
    {
        Refit r(GCO_SREVOLUTION, wall());
        const double a0 = 350.0 * kPi / 180, a1 = 10.0 * kPi / 180;
        // The arc runs from 350 to 370 degrees across the zero direction. The end has to stay
        // above the start: an end angle of 10 degrees would no longer describe this 20 degree
        // sweep.
        const int e = r.arc(10, 3, a0, a1 + 2 * kPi);
        ASSERT_EQ(r.run(e, {0, 0, 3}), 0);
        const GCO_Conic* k = r.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(k->start_angle, a0, 1e-9);
        EXPECT_NEAR(k->end_angle, a1 + 2 * kPi, 1e-9);
    }
    {
        GCO_Pcurve* pc = nullptr;
        // This generator has the same shape as the one in wall(), so the refusal comes from its
        // curve type; the edge keeps its radius of 10.1 and its vertex stays unrecorded.
        line_pcurve_from_points(10, 0, 0, 10, 0, 10, &pc);
        Refit r(GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 10}, GCO_PCURVE, pc));
        const int e = r.arc(10.1, 3, 0.2, 1.0);
        EXPECT_EQ(r.run(e, {0, 0, 3}), -1);
        EXPECT_EQ(r.s.curve<GCO_Conic>(e)->hmajor, 10.1);
        EXPECT_EQ(r.s.vertices[0].fix_state, 0);
    }
}

TEST(SrevType10sEdges, TheOtherEdgesAreBentToTheirVerticesAndTheApexRecordsBoth)
{
    Refit r(GCO_PLANE, plane_z(0));
    const Vec3 C{0, 0, 5};
    // Edge 0: a pcurve from the apex (0, 0, 8) that misses it and its far vertex.
    GCO_Pcurve* pc = nullptr;
    // Both ends miss their vertices by 0.1: the start in y, the far end in x.
    line_pcurve_from_points(0, 0.1, 8, 0.1, 3, 5, &pc);
    const int e0 = r.edge(GCO_PCURVE, pc, {0, 0, 8}, {0, 3, 5});
    // Edge 1: an arc from the apex whose vertices lie in line with C.
    const int v = r.s.vertex(0, 0, 2);
    // Added without the edge() helper so that it shares vertex 0 with the first edge. Its vertices
    // (0, 0, 8) and (0, 0, 2) are in line with C, so these three points fix no plane and the old
    // conic has to supply it.
    const int e1 = r.s.edge(GCO_CONIC, arc_in(C, {0, 0, 1}, {1, 0, 0}, 3, 0, kPi), 0, v, r.fillet,
                            r.neighbour);
    r.s.face_rows[0].push_back(e1);
    Vertex_Data& apex = r.s.vertices[0];
    // State 4 is replaced, not kept: after the call the apex is in state 2 and refers to both edge
    // curves.
    apex.fix_state = 4;
    const double centre[3] = {C.x, C.y, C.z};
    ASSERT_EQ(fix_srev_type10s_edges(r.s.context(), e0, e1, 0, centre), 0);
    // The pcurve now runs from vertex to vertex, which did not move.
    double ends[6];
    ASSERT_EQ(curve_end_points(r.s.m.b.gco_data, r.s.curve_of(e0), ends), 0);
    EXPECT_NEAR(distance(v3(ends), {0, 0, 8}), 0.0, 1e-9);
    EXPECT_NEAR(distance(v3(ends + 3), {0, 3, 5}), 0.0, 1e-9);
    // The arc: about C, radius 3, its plane square to the line through the
    // vertices within the old conic's plane.
    const GCO_Conic* k = r.s.curve<GCO_Conic>(e1);
    EXPECT_NEAR(k->hmajor, 3.0, 1e-12);
    EXPECT_NEAR(std::fabs(normal_of(k).y), 1.0, 1e-12);
    EXPECT_EQ(apex.fix_state, 2);
    EXPECT_EQ(apex.fix_ref[0], r.s.curve_of(e0));
    EXPECT_EQ(apex.fix_ref[1], r.s.curve_of(e1));
    // The comparison is exact because the curves are fitted to the apex, which must not move at
    // all.
    EXPECT_EQ(distance(r.s.at(0), {0, 0, 8}), 0.0);
}

TEST(SrevType10sEdges, APcurveWhoseVerticesComeInReverseIsRefused)
{
    Refit r(GCO_PLANE, plane_z(0));
    GCO_Pcurve* pc = nullptr;
    line_pcurve_from_points(0, 0, 0, 1, 0, 0, &pc);
    // The pcurve runs from x = 0 to 1, but the first vertex lies at 0.8 and the second at 0.2,
    // against its direction.
    const int e = r.edge(GCO_PCURVE, pc, {0.8, 0, 0}, {0.2, 0, 0});
    const double centre[3] = {0, 0, 5};
    EXPECT_EQ(fix_srev_type10s_edges(r.s.context(), e, e, 0, centre), -1);
}
