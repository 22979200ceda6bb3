/*
 * Checks the fixes that fit a swept arc T between two neighbouring walls, either planes or other
 * tcyls, and the helpers that place the contact edges and find a shared end direction. Each scene
 * puts T slightly out of place on face 0, with the walls on the faces after it, runs a fix and
 * compares the arc, the direction, the vertices and the return value with figures worked out by
 * hand. Trace texts tell apart outcomes that share a return value, so the Debug_Log has to exist
 * before the fix is called.
 */
#include "fixer/solvers/tcyl/tcyl_fillet_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

GCO_Plane* wall_x(double x)
{
    return plane_at({x, 0, 0}, {0, 1, 0}, {0, 0, 1}); // normal +x
}

GCO_Plane* wall_y(double y, double tilt = 0.0)
{
    // The cross product of the two axes is (-tan(tilt), 1, 0), so a tilt of 1e-3 turns the normal
    // by a thousandth of a radian while the plane still passes through (0, y, 0).
    return plane_at({0, y, 0}, {0, 0, 1}, {1, std::tan(tilt), 0}); // normal +y, turned about z
}

// The fillet's quarter arc of radius r about c, swept along z tilted by
// tilt about y (from z = 0 up 10).
GCO_Tcyl* fillet(const Vec3& c, double r, double tilt = 0.0)
{
    // This axis is perpendicular to the sweep direction (sin, 0, cos), which keeps the arc's plane
    // square to the sweep at any tilt. The angles pi to 1.5 pi face the walls x = 0 and y = 0:
    // with c = (5, 5) and r = 5 the arc runs from (0, 5) to (5, 0).
    const Vec3 x{std::cos(tilt), 0, -std::sin(tilt)};
    return tcyl_on({0, 0, 0}, {10 * std::sin(tilt), 0, 10 * std::cos(tilt)}, GCO_CONIC,
                   arc_in(c, x, {0, 1, 0}, r, kPi, 1.5 * kPi));
}

// T between two walls given as surfaces of faces 1 and 2, each sharing with
// T the straight edge through the foot of the arc's centre on it.
struct Fillet_Scene : Tcyl_Faces {
    int edges[2];
    Fillet_Scene(GCO_Tcyl* own, int kind, void* w1, void* w2, int type, const Vec3 (&feet)[2])
        : Tcyl_Faces(own, {{kind, w1}, {kind, w2}}, {towards(type, 1), towards(type, 2)})
    {
        // The z of a foot is ignored. The edges run from z = 1 to 9, inside the sweep's 0 to 10,
        // and add their vertices in order: rows 0 and 1 belong to the first wall, rows 2 and 3 to
        // the second. The tests rely on these row numbers.
        for (int k = 0; k < 2; ++k)
            edges[k] = shared_line(k, {feet[k].x, feet[k].y, 1}, {feet[k].x, feet[k].y, 9});
    }
    int run6()
    {
        const int list[2] = {0, 1};
        return fix_tcyl_2xtype6(s.context(), 0, S, list);
    }
    int run4()
    {
        const int list[2] = {0, 1};
        return fix_tcyl_2xtype4(s.context(), 0, S, list);
    }
};

} // namespace

TEST(TcylTwoPlanes, TheArcIsPutAgainstBothWalls)
{
    // Expected results by geometry. Perpendicular walls keep r = 5, so the centre goes 5 from
    // each, to (5, 5). Parallel walls set the radius to half their gap, 10 / 2 = 5, with y midway
    // and x left at 3. The same plane twice keeps the centre and takes its distance, 4.9, as
    // radius. Walls 1e-3 out of parallel, or a T tilted by 0.02 where 1e-3 is accepted, give -1
    // and leave centre and radius as they were.
    struct Case {
        const char* what;
        GCO_Plane *w1, *w2;
        Vec3 c;
        double r, tilt;
        int rc;
        Vec3 centre;
        double radius;
        const char* trace;
    } cases[] = {
        {"perpendicular walls",
         wall_x(0),
         wall_y(0),
         {5.001, 4.999, 0},
         5,
         1e-3,
         0,
         {5, 5, 0},
         5,
         "tcyl 2xtype6 reset vec"},
        {"parallel walls 10 apart",
         wall_y(0),
         wall_y(10),
         {3, 4.9, 0},
         4.8,
         0,
         0,
         {3, 5, 0},
         5,
         "tcyl 2xtype6 reset conic"},
        {"one plane twice",
         wall_y(0),
         wall_y(0),
         {3, 4.9, 0},
         5,
         0,
         0,
         {3, 4.9, 0},
         4.9,
         "tcyl 2xtype6 reset conic"},
        {"almost parallel",
         wall_y(0),
         wall_y(10, 1e-3),
         {3, 5, 0},
         5,
         0,
         -1,
         {3, 5, 0},
         5,
         "tcyl 2xtype6 almost parallel planes required"},
        {"turned too far",
         wall_x(0),
         wall_y(0),
         {5.001, 4.999, 0},
         5,
         0.02,
         -1,
         {5.001, 4.999, 0},
         5,
         "2xtype6 tcyl vector mismatch required"},
    };
    for (const Case& k : cases) {
        const Vec3 feet[2] = {{k.c.x, 0, 0}, {k.c.x, 0, 0}};
        Fillet_Scene f(fillet(k.c, k.r, k.tilt), GCO_PLANE, k.w1, k.w2, CONSTRAINT_RULING, feet);
        Debug_Log log;
        EXPECT_EQ(f.run6(), k.rc) << k.what;
        // T's directrix starts at the origin, so the generator's own centre is also its place in
        // the model at the foot of the sweep.
        const Vec3 fr{centre_of(f.arc())};
        EXPECT_NEAR(fr.x, k.centre.x, 1e-9) << k.what;
        EXPECT_NEAR(fr.y, k.centre.y, 1e-9) << k.what;
        EXPECT_NEAR(f.arc()->hmajor, k.radius, 1e-9) << k.what;
        EXPECT_TRUE(log.has(k.trace)) << k.what;
    }
}

TEST(TcylTwoPlanes, PerpendicularWallsGiveTheirLineAsDirectionAndTheContactsAsEdges)
{
    // Each foot already lies on its wall but 0.001 away from the final contact, since the centre
    // moves from (5.001, 4.999) to (5, 5). The edges must therefore slide along the walls to (0,
    // 5) and (5, 0), keeping their z.
    const Vec3 feet[2] = {{0, 4.999, 0}, {5.001, 0, 0}};
    Fillet_Scene f(fillet({5.001, 4.999, 0}, 5, 1e-3), GCO_PLANE, wall_x(0), wall_y(0),
                   CONSTRAINT_RULING, feet);
    EXPECT_EQ(f.run6(), 0);
    // The planes x = 0 and y = 0 meet in the z axis, and the result points up, as T did. Left in
    // place, the tilt of 1e-3 would carry the sweep about 0.009 sideways at z = 9, far beyond the
    // 1e-9 allowed for the vertices below.
    EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(f.s.at(0), {0, 5, 1}), 0.0, 1e-9);
    EXPECT_NEAR(distance(f.s.at(3), {5, 0, 9}), 0.0, 1e-9);
    EXPECT_TRUE(f.vertices_on(f.S, 1e-9));
}

TEST(TcylTwoPlanes, AGeneratorThatIsNoArcIsRefusedBeforeAnythingChanges)
{
    const double v[3] = {5, 5, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_Tcyl* t = tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                          create_conic(204, v, 0.0, 5.0, 4.0, kPi, 1.5 * kPi, I));
    const Vec3 feet[2] = {{0, 5, 0}, {5, 0, 0}};
    Fillet_Scene f(t, GCO_PLANE, wall_x(0), wall_y(0), CONSTRAINT_RULING, feet);
    Debug_Log log;
    EXPECT_EQ(f.run6(), -1);
    EXPECT_TRUE(log.has("2xtype6 other than tcyl conic arc required"));
    // The type is still 'e': the ellipse has been refused, not turned into a circle.
    EXPECT_EQ(f.arc()->type, 'e');
}

TEST(TcylTwoTcyls, LineWallsMoveTheCentreWithinTheFixerTolerance)
{
    // The return value is 0 in every case, even when the move is refused, so only the trace and
    // the centre tell the outcomes apart. "near" is about 0.0007 from (5, 5) and is moved; "too
    // far" is about 0.014 away and stays. In "parallel" the distances to the walls are 5.0004 and
    // 4.9996, so y drops by half the difference, 0.0004.
    struct Case {
        const char* what;
        Vec3 c;
        double w2; // the second wall: y = w2 (parallel) or x = 0 (w2 < 0)
        Vec3 centre;
        const char* trace;
    } cases[] = {
        {"already tangent", {5, 5, 0}, -1, {5, 5, 0}, ""},
        {"near", {5.0005, 4.9995, 0}, -1, {5, 5, 0}, "tcyl 2xtype4 reset conic"},
        {"too far", {5.01, 5.01, 0}, -1, {5.01, 5.01, 0}, "2xtype4 centre fix too large"},
        // Centred between parallel walls: each wall ends 5 away (the
        // centre moved by half the difference).
        {"parallel", {3, 5.0004, 0}, 10, {3, 5, 0}, "tcyl 2xtype4 reset conic"},
    };
    for (const Case& k : cases) {
        GCO_Tcyl* a = flat_tcyl({-20, 0, 0}, {20, 0, 0}, {0, 0, 0}, {0, 0, 10}); // y = 0
        GCO_Tcyl* b = k.w2 < 0 ? flat_tcyl({0, -20, 0}, {0, 20, 0}, {0, 0, 0}, {0, 0, 10})
                               : flat_tcyl({-20, k.w2, 0}, {20, k.w2, 0}, {0, 0, 0}, {0, 0, 10});
        // Wall 1 is y = 0 here, so vertex rows 0 and 1 lie on it and rows 2 and 3 on the second
        // wall, the reverse of the perpendicular planes above.
        const Vec3 feet[2] = {{k.c.x, 0, 0}, k.w2 < 0 ? Vec3{0, k.c.y, 0} : Vec3{k.c.x, k.w2, 0}};
        Fillet_Scene f(fillet(k.c, 5), GCO_TCYLINDER, a, b, CONSTRAINT_PARALLEL, feet);
        // Copied before the run as the yardstick for an unchanged T. The test owns the copy and
        // frees it at the end of each pass, so the checks in between are EXPECTs: a failing ASSERT
        // would return early and leak it.
        GCO_Tcyl* before =
            copy_tcylinder(reinterpret_cast<GCO_Tcyl* const*>(&f.s.m.b.gco_data[f.S].entity));
        Debug_Log log;
        EXPECT_EQ(f.run4(), 0) << k.what;
        const Vec3 c = centre_of(f.arc());
        EXPECT_NEAR(c.x, k.centre.x, 1e-9) << k.what;
        EXPECT_NEAR(c.y, k.centre.y, 1e-9) << k.what;
        // Compared with zero tolerance: this fix moves the centre but must not touch the radius,
        // whereas the one for two planes may change it.
        EXPECT_NEAR(f.arc()->hmajor, 5.0, 0.0) << k.what;
        // An empty trace marks the case in which T must come out equal to its copy.
        if (*k.trace == '\0')
            EXPECT_TRUE(tcylinder_equal(f.tcyl(), before)) << k.what;
        else
            EXPECT_TRUE(log.has(k.trace)) << k.what;
        if (k.w2 > 0) {
            EXPECT_NEAR(f.s.at(0).y, 0.0, 1e-9);
            EXPECT_NEAR(f.s.at(2).y, 10.0, 1e-9);
        }
        free_tcylinder(&before);
    }
}

TEST(TcylTwoTcyls, AnArcWallAndALineWallMeetOnTheCurvesOfCentres)
{
    // T (radius 2) outside the round wall of radius 10 about z and above the
    // wall y = 0: its centre ends 12 from the axis and 2 above y = 0.
    const Vec3 c{std::sqrt(140.0) + 3e-4, 2.0002, 0};
    // The first foot lies on the ray from the axis to the centre, scaled by 10 / 12 from the
    // circle of centres to the wall. The exact centre is (sqrt(140), 2), because 140 + 4 = 12 *
    // 12, and 12 is the wall's 10 plus T's 2. The contact is then at angle pi + 0.167 on T, inside
    // its arc.
    const Vec3 feet[2] = {{c.x * 10 / 12, c.y * 10 / 12, 0}, {c.x, 0, 0}};
    Fillet_Scene f(tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                           arc_in(c, {1, 0, 0}, {0, 1, 0}, 2, kPi, 1.5 * kPi)),
                   GCO_TCYLINDER, circle_tcyl(10),
                   flat_tcyl({-20, 0, 0}, {20, 0, 0}, {0, 0, 0}, {0, 0, 10}), CONSTRAINT_PARALLEL,
                   feet);
    EXPECT_EQ(f.run4(), 0);
    const Vec3 centre = centre_of(f.arc());
    EXPECT_NEAR(std::hypot(centre.x, centre.y), 12.0, 1e-6);
    EXPECT_NEAR(centre.y, 2.0, 1e-6);
    EXPECT_NEAR(f.s.at(2).y, 0.0, 1e-6);
}

TEST(TcylTwoTcyls, WallsOfOtherShapesAreRefused)
{
    const double v[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    GCO_Tcyl* ellipse =
        tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC, create_conic(204, v, 0.0, 5.0, 4.0, 0.0, kPi, I));
    const Vec3 feet[2] = {{0, 5, 0}, {5, 0, 0}};
    Fillet_Scene f(fillet({5, 5, 0}, 5), GCO_TCYLINDER, ellipse,
                   flat_tcyl({0, -20, 0}, {0, 20, 0}, {0, 0, 0}, {0, 0, 10}), CONSTRAINT_PARALLEL,
                   feet);
    Debug_Log log;
    EXPECT_EQ(f.run4(), -1);
    // The message names the neighbour by its slot id, not its face number. Unlike a centre that is
    // too far off, an unsupported wall shape makes the fix return -1.
    EXPECT_TRUE(log.has("2xtype4 adjacent tcyl " + std::to_string(f.others[0]) +
                        " generator conic not supported"));
}

TEST(TcylTwoXEdge, EachVertexStateIsPlacedOnTheLineOrKept)
{
    // The line of contact x = 0, y = 5 along z. Vertex 0 at the start of the
    // edge, vertex 1 at its end, in the state of the case.
    struct Case {
        const char* what;
        int state;
        // The crossing curve runs along x, so the vertex can go to the line. The other leans only
        // about 14 degrees from it (0.243 against 0.97), and there the vertex stays put.
        Vec3 curve_dir; // the vertex's own curve, from the vertex
        Vec3 end;       // where vertex 1 ends
        // A free vertex goes from state 0 to 1 and one held by a curve from 1 to 3, even if it did
        // not move. States 2 and -4 stay as they are.
        int end_state;
        const char* trace;
    } cases[] = {
        {"free", 0, {0, 0, 0}, {0, 5, 9}, 1, "tcyl 2xtype4 vertex"},
        {"on a crossing curve", 1, {1, 0, 0}, {0, 5, 9}, 3, "shift"},
        {"on a curve along the line", 1, {0.243, 0, 0.97}, {0.001, 5.001, 9}, 3, " ok"},
        {"fixed", 2, {0, 0, 0}, {0.001, 5.001, 9}, 2, "error  0.00100000 0.00100000"},
        {"held by the ordering", -4, {0, 0, 0}, {0.001, 5.001, 9}, -4, "curve"},
    };
    for (const Case& k : cases) {
        Tcyl_Faces f(fillet({5, 5, 0}, 5), {{GCO_PLANE, wall_x(0)}}, {});
        const int e = f.shared_line(0, {0.001, 5.001, 1}, {0.001, 5.001, 9});
        // Taken after shared_line has added both rows, as growing the table could leave the
        // reference dangling. The curve added below goes into the model, not into this table.
        Vertex_Data& v = f.s.vertices[1];
        v.fix_state = k.state;
        if (k.state == 1) {
            // The curve starts one direction vector before the vertex and ends one after it, so
            // the vertex is its midpoint.
            const Vec3 a{0.001 - k.curve_dir.x, 5.001, 9 - k.curve_dir.z};
            const int other =
                f.s.m.add(GCO_STRING, line_string(a.x, a.y, a.z, a.x + 2 * k.curve_dir.x, a.y,
                                                  a.z + 2 * k.curve_dir.z));
            v.fix_ref[0] = other;
        }
        Debug_Log log;
        EXPECT_EQ(fix_tcyl_2x_edge(f.s.context(), e, {0, 5, 0}, {0, 0, 1}, "type4"), 0) << k.what;
        EXPECT_NEAR(distance(f.s.at(1), k.end), 0.0, 1e-9) << k.what;
        EXPECT_EQ(v.fix_state, k.end_state) << k.what;
        EXPECT_TRUE(log.has(k.trace)) << k.what;
        const auto* s = f.s.curve<GCO_String>(e);
        // The edge's own line ends at (0, 5, 9) in every case, also where the vertex is kept at
        // (0.001, 5.001, 9): the curve is rewritten whatever the vertex's state.
        EXPECT_NEAR(distance(v3(s->sections[0].points + 3), {0, 5, 9}), 0.0, 1e-12) << k.what;
    }
}

TEST(TcylTwoXEdge, ACurveIdThatNamesNoCurveLeavesTheVertex)
{
    Tcyl_Faces f(fillet({5, 5, 0}, 5), {{GCO_PLANE, wall_x(0)}}, {});
    const int e = f.shared_line(0, {0.001, 5.001, 1}, {0.001, 5.001, 9});
    f.s.vertices[1].fix_state = 1;
    f.s.vertices[1].fix_ref[0] = 99999;
    Debug_Log log;
    // The bad reference is traced but does not fail the edge, so the result is still 0, with the
    // vertex in state 1 and not 3. The last argument supplies the "type6" in the trace text.
    EXPECT_EQ(fix_tcyl_2x_edge(f.s.context(), e, {0, 5, 0}, {0, 0, 1}, "type6"), 0);
    EXPECT_TRUE(
        log.has("tcyl 2xtype6 vertex " + std::to_string(f.s.vertices[1].vertex) + " calc Error"));
    EXPECT_EQ(f.s.vertices[1].fix_state, 1);
    EXPECT_NEAR(distance(f.s.at(1), {0.001, 5.001, 9}), 0.0, 0.0);
}

TEST(SharedEndPlaneNormal, APlaneClosingBothNeighboursGivesTheDirection)
{
    // Faces 1 and 2 (the walls) each meet face 3 by a type 13 constraint.
    Tcyl_Faces f(fillet({3, 5, 0}, 5),
                 {{GCO_PLANE, wall_y(0)},
                  {GCO_PLANE, wall_y(10)},
                  {GCO_PLANE, plane_at({0, 0, 0}, {1, 0, 0}, {0, 1, 1e-7})}},
                 {});
    // Parallel walls have no line in common to give a direction, so it comes from a plane that
    // both of them meet. Both records must name the same face, 3.
    give(&f.s.rec[1], {towards(CONSTRAINT_FLAT_PERPENDICULAR, 3, f.others[2])});
    give(&f.s.rec[2], {towards(CONSTRAINT_FLAT_PERPENDICULAR, 3, f.others[2])});
    Vec3 o{0, 0, 1};
    EXPECT_EQ(shared_end_plane_normal(&f.s.m.b, f.s.rec, 1, 2, &o), 0);
    // The end plane's normal is (1, 0, 0) x (0, 1, 1e-7) = (0, -1e-7, 1). The vector passed in is
    // both a guess and the result: (0, 0, 1) is close enough to be replaced, while (1, 0, 0) is
    // square to the normal, so the call gives -1 and leaves it alone.
    EXPECT_NEAR(o.y, -1e-7, 1e-12);
    Vec3 away{1, 0, 0};
    EXPECT_EQ(shared_end_plane_normal(&f.s.m.b, f.s.rec, 1, 2, &away), -1);
    EXPECT_EQ(away.x, 1.0);
    EXPECT_EQ(shared_end_plane_normal(&f.s.m.b, f.s.rec, -1, 2, &o), -1);
}
