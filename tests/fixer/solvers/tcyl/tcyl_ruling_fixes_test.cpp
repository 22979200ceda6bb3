/*
 * Checks the fixes that lay a tcyl T against a neighbour along shared rulings, and the routine
 * that places an edge's vertices on an iso line. A test builds T, its neighbours and the
 * constraints, adds shared edges whose vertices are mostly slightly off, makes one call and
 * compares the geometry, vertex states or log text with the expected result. Edges are added
 * before their forms or vertex states are set, because those settings index records that adding
 * the edge creates.
 */
#include "fixer/solvers/tcyl/tcyl_ruling_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

// The quarter circle of radius 2 about c from angle 0 (the point c + (2, 0))
// to pi/2, swept along d from the origin.
GCO_Tcyl* quarter_tube(const Vec3& c, const Vec3& d = {0, 0, 10})
{
    // With c = (0.001, 0, 0) the arc starts at (2.001, 0, 0), so T's first ruling misses the wall
    // x = 2 by the 0.001 that the fix has to close.
    return tcyl_on({0, 0, 0}, d, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi / 2));
}

// The wall x = 2, its generator running up to the shared ruling (u = 1).
GCO_Tcyl* wall_x2()
{
    return flat_tcyl({2, -5, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 10});
}

// Sets an edge's forms on T (surface 1) and N (surface 2).
void forms(Tcyl_Faces& f, int e, int t_form, int n_form)
{
    f.s.edges[e].side1 = t_form;
    f.s.edges[e].side2 = n_form;
}

} // namespace

TEST(TcylType4, TheGeneratorMovesSoThatTheSharedRulingLiesOnBoth)
{
    constraint_item item = towards(CONSTRAINT_PARALLEL, 1, 0, ISO_CONSTANT_U);
    item.org[0] = 2;
    item.org[2] = 5;
    Tcyl_Faces f(quarter_tube({0.001, 0, 0}), {{GCO_TCYLINDER, wall_x2()}}, {item});
    const int e = f.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
    // Form 1 goes with a ruling at the start of a generator, form 2 with one at its end: angle 0
    // of T's arc, but u = 1 of the wall.
    forms(f, e, 1, 2);
    Debug_Log log;
    EXPECT_EQ(f.run(fix_tcyl_type4), 0);
    EXPECT_NEAR(distance(centre_of(f.arc()), {0, 0, 0}), 0.0, 1e-9);
    EXPECT_TRUE(log.has("Tcyl type 4 generator curve shift 0.001000000"));
    EXPECT_TRUE(log.has("tcyl type4 vector does not change"));
    EXPECT_NEAR(distance(f.s.at(0), {2, 0, 1}), 0.0, 1e-9);
    EXPECT_NEAR(distance(f.s.at(1), {2, 0, 9}), 0.0, 1e-9);
    EXPECT_EQ(f.s.vertices[1].fix_state, 1);
}

TEST(TcylType4, ANeighbourThatIsNoTcylOrAThirdSharedEdge)
{
    {
        Tcyl_Faces f(quarter_tube({0.001, 0, 0}), {{GCO_PLANE, plane_z(0)}},
                     {towards(CONSTRAINT_PARALLEL, 1)});
        f.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_type4), -1);
        EXPECT_TRUE(log.has("Error in tcyl type 4 surface type"));
        EXPECT_NEAR(centre_of(f.arc()).x, 0.001, 0.0);
    }
    {
        constraint_item item = towards(CONSTRAINT_PARALLEL, 1);
        item.org[0] = 2;
        Tcyl_Faces f(quarter_tube({0.001, 0, 0}), {{GCO_TCYLINDER, wall_x2()}}, {item});
        // The three edges lie on one ruling, at z 1 to 3, 4 to 6 and 7 to 9. Two vertices come
        // with each, so vertex 5 is the far end of the third.
        for (double z : {1.0, 4.0, 7.0}) f.shared_line(0, {2.001, 0, z}, {2.001, 0, z + 2});
        Debug_Log log;
        // The surplus edge is logged as an error, yet the fix still reports success.
        EXPECT_EQ(f.run(fix_tcyl_type4), 0);
        EXPECT_TRUE(log.has("Error in tcyl type4 edge processing - multi match"));
        EXPECT_TRUE(log.has("Error in tcyl type4 edge iso0 processing"));
        EXPECT_NEAR(f.s.at(5).x, 2.0, 1e-9); // the third edge is refitted too
    }
}

TEST(TcylType4B, APcurveGeneratorTakesTheEndShiftsSpreadOverItsPoles)
{
    // T sweeps the line of five poles (0, 0..4, 0) along x; N's end rulings
    // pass through (0, 0, 1) and (0, 4, 0): shifts (0, 0, 1) and 0.
    GCO_Pcurve* pc = geom1_test::make_pcurve('n', 1, {0, 0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0},
                                             {}, {0, 1, 2, 3, 4});
    Tcyl_Faces f(tcyl_on({0, 0, 0}, {10, 0, 0}, GCO_PCURVE, pc),
                 {{GCO_TCYLINDER, flat_tcyl({0, 0, 1}, {0, 4, 0}, {0, 0, 0}, {10, 0, 0})}},
                 {towards(CONSTRAINT_PARALLEL, 1)});
    const int a = f.shared_line(0, {1, 0, 0}, {9, 0, 0});
    const int b = f.shared_line(0, {1, 4, 0}, {9, 4, 0});
    forms(f, a, 1, 1);
    forms(f, b, 2, 2);
    Debug_Log log;
    EXPECT_EQ(f.run(fix_tcyl_type4), 0);
    const auto* g = static_cast<GCO_Pcurve*>(f.tcyl()->generator->curve);
    // The shift falls linearly along the generator, from 1 at its start to 0 at its end: pole 1
    // lies a quarter of the way along and gets 1 - 1/4 = 0.75.
    const double dz[5] = {1, 0.75, 0.5, 0.25, 0};
    for (int j = 0; j < 5; ++j) {
        // A pole takes four doubles in points, so offsets 1 and 2 are its y and z; y must stay j
        // because neither end shift has a y part.
        EXPECT_NEAR(g->points[4 * j + 1], j, 1e-12) << j;
        EXPECT_NEAR(g->points[4 * j + 2], dz[j], 1e-12) << j;
    }
    EXPECT_TRUE(log.has("tcyl type4b end shifts"));
    EXPECT_NEAR(distance(f.s.at(0), {1, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(f.s.at(3), {9, 4, 0}), 0.0, 1e-12);
}

TEST(TcylType4B, AnArcGeneratorIsRebuiltThroughTheMovedEnds)
{
    // T sits 0.01 too far along y, so both ends need the same shift (0, -0.01, 0): (2, 0.01) goes
    // to (2, 0) and (0, 2.01) to (0, 2). Equal shifts keep the radius at 2 and carry the centre to
    // the origin.
    Tcyl_Faces f(quarter_tube({0, 0.01, 0}), {{GCO_TCYLINDER, quarter_tube({0, 0, 0})}},
                 {towards(CONSTRAINT_PARALLEL, 1)});
    const int a = f.shared_line(0, {2, 0.01, 1}, {2, 0.01, 9});
    const int b = f.shared_line(0, {0, 2.01, 1}, {0, 2.01, 9});
    forms(f, a, 1, 1);
    forms(f, b, 2, 2);
    EXPECT_EQ(f.run(fix_tcyl_type4), 0);
    EXPECT_NEAR(distance(centre_of(f.arc()), {0, 0, 0}), 0.0, 1e-9);
    EXPECT_NEAR(f.arc()->hmajor, 2.0, 1e-9);
    EXPECT_NEAR(distance(f.s.at(2), {0, 2, 1}), 0.0, 1e-9);
}

TEST(TcylType12, AFlatTcylTakesTheRulingsDirectionAsItStands)
{
    // iso type 1: N's direction points down; T takes it as it is and moves
    // onto N's generator point at value2.
    Tcyl_Faces f(flat_tcyl({0, 0.001, 0}, {1.001, 0.001, 0}, {0, 0, 0}, {0, 0, 10}),
                 {{GCO_TCYLINDER, flat_tcyl({1, 0, 0}, {2, 0, 0}, {0, 0, 0}, {0.01, 0, -10})}},
                 {towards_on(CONSTRAINT_FLAT_PARALLEL, 1, 0, ISO_CONSTANT_U, 1.0, 0.0)});
    const int e = f.shared_line(0, {1, 0.001, -2}, {1, 0.001, -8});
    Debug_Log log;
    EXPECT_EQ(f.run(fix_tcyl_type12), 0);
    const Vec3 d = direction_of(f.tcyl());
    EXPECT_LT(d.z, -0.99);
    // This is the cross product with N's direction (0.01, 0, -10) in the xz plane; zero means
    // parallel, and the sign check above settles that both point down.
    EXPECT_NEAR(d.x * 10 + d.z * 0.01, 0.0, 1e-12);
    EXPECT_NEAR(f.gen(0).y, 0.0, 1e-12);
    EXPECT_TRUE(log.has("tcyl type12 original vec"));
    EXPECT_TRUE(f.vertices_on(f.others[0], 1e-9));
    EXPECT_NEAR(f.s.at(0).y, 0.0, 1e-12);
    EXPECT_EQ(f.s.curve_type(e), GCO_STRING);
}

TEST(TcylType12, ATcylAgainstAFlatOneIsTurnedIntoItsPlane)
{
    // T's sweep leans out of the wall's plane x = 2 by 0.01 over 10; the fix has to drop that x
    // part, leaving (0, 0, 1).
    Tcyl_Faces f(quarter_tube({0.001, 0, 0}, {0.01, 0, 10}), {{GCO_TCYLINDER, wall_x2()}},
                 {towards_on(CONSTRAINT_FLAT_PARALLEL, 1, 0, ISO_CONSTANT_U, 0.0, 1.0)});
    const int e = f.shared(0, GCO_PCURVE,
                           geom1_test::make_pcurve('n', 1, {2.001, 0, 1, 2.001, 0, 9}, {}, {0, 1}),
                           {2.001, 0, 1}, {2.001, 0, 9});
    EXPECT_EQ(f.run(fix_tcyl_type12), 0);
    EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(f.arc()), {0, 0, 0}), 0.0, 1e-9);
    ASSERT_EQ(f.s.curve_type(e), GCO_STRING); // the pcurve gave way to the ruling
    EXPECT_NEAR(distance(f.s.at(0), {2, 0, 1}), 0.0, 1e-9);
}

TEST(TcylType12, NeitherTcylFlatIsAnError)
{
    Tcyl_Faces f(quarter_tube({0, 0, 0}), {{GCO_TCYLINDER, quarter_tube({4, 0, 0})}},
                 {towards(CONSTRAINT_FLAT_PARALLEL, 1)});
    f.shared_line(0, {2, 0, 1}, {2, 0, 9});
    Debug_Log log;
    EXPECT_EQ(f.run(fix_tcyl_type12), -1);
    EXPECT_TRUE(log.has("Error in tcyl type12 processing for tcyls surf " + std::to_string(f.S) +
                        " " + std::to_string(f.others[0])));
}

TEST(EdgeVerticesAtIso, HeldVerticesStayAndFreeOnesMeetTheLine)
{
    // The flat tcyl z = 0 over x = 10 u, y = 10 v; the iso line u = 0.5.
    struct Case {
        // With u = x / 10, x = 5.00001 is 1e-6 from the line u = 0.5 and is reported, while x =
        // 5.0000001 is 1e-8 away and passes silently. In the last case y = 0.00005 gives v = 5e-6,
        // close enough to the side to be snapped to v = 0.
        const char* what;
        Vec3 p1;   // the second vertex
        int state; // its state
        Vec3 end;  // where it ends
        bool report;
    } cases[] = {
        {"held 1e-6 off", {5.00001, 6, 0}, 2, {5.00001, 6, 0}, true},
        {"held 1e-8 off", {5.0000001, 6, 0}, 2, {5.0000001, 6, 0}, false},
        {"free, 5e-6 inside the side v = 0", {5.2, 0.00005, 0}, 0, {5, 0, 0}, false},
    };
    for (const Case& k : cases) {
        Tcyl_Faces f(flat_tcyl({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}),
                     {{GCO_PLANE, plane_z(0)}}, {});
        const int e = f.shared_line(0, {5.1, 2, 0.01}, k.p1);
        f.s.vertices[1].fix_state = k.state;
        Debug_Log log;
        // An over-constrained vertex is reported but does not make the call fail.
        EXPECT_EQ(fix_edge_vertices_at_iso(f.s.context(), f.S, e, 1, 0.5, "tcyl type12"), 0)
            << k.what;
        EXPECT_NEAR(distance(f.s.at(1), k.end), 0.0, 1e-12) << k.what;
        EXPECT_NEAR(distance(f.s.at(0), {5, 2, 0}), 0.0, 1e-12) << k.what;
        const std::string report = "Vertex error - over constrained vertices " +
                                   std::to_string(f.s.vertices[1].vertex) + " \n";
        EXPECT_EQ(log.has(report), k.report) << k.what;
        EXPECT_EQ(f.s.vertices[1].fix_state, k.state == 2 ? 2 : 1) << k.what;
    }
}

TEST(EdgeVerticesAtIso, AVertexOnACrossingCurveGoesWhereItMeetsTheLine)
{
    Tcyl_Faces f(flat_tcyl({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}), {{GCO_PLANE, plane_z(0)}},
                 {});
    const int e = f.shared_line(0, {5.1, 2, 0}, {5.2, 6, 0});
    // The crossing line has y = 4 + 0.4 x, so at x = 5 it meets the iso line in (5, 6, 0).
    const int crossing = f.s.m.add(GCO_STRING, line_string(0, 4, 0, 10, 8, 0));
    f.s.vertices[1].fix_state = 1;
    // State 1 and this reference go together: the reference names the curve that already holds the
    // vertex, which the call intersects with the iso line.
    f.s.vertices[1].fix_ref[0] = crossing;
    EXPECT_EQ(fix_edge_vertices_at_iso(f.s.context(), f.S, e, 1, 0.5, "tcyl type12"), 0);
    EXPECT_NEAR(distance(f.s.at(1), {5, 6, 0}), 0.0, 1e-9);
    EXPECT_EQ(f.s.vertices[1].fix_state, 3);
    EXPECT_EQ(f.s.vertices[1].fix_ref[1], f.s.curve_of(e));
}
