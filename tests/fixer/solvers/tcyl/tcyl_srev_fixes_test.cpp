/*
 * Checks the fixes that fit a tcyl to a surface of revolution (types 5 and 7) and to a single
 * vertex (type 8). In the successful runs the target is exact and T starts tilted, shifted or
 * oversized, so the fix must bring T's direction, centre and radius to the target's values, and
 * the shared edges and their vertices with them. The failing runs check the return code together
 * with the logged message or with what was still changed or left untouched.
 */
#include "fixer/solvers/tcyl/tcyl_srev_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

const double kTilt = 1e-3;

// The cone about z whose generator runs from radius 3 at z = 0 to radius 2
// at z = 10 (u = 1).
GCO_Srev* cone_srev()
{
    return srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(3, 0, 0, 2, 0, 10));
}

// A pipe on top of the srev: its circle of radius r about c, tilted by kTilt
// about y, swept along a direction tilted the same way.
GCO_Tcyl* tilted_pipe(const Vec3& c, double r, double a1 = 2.0 * kPi)
{
    // x is perpendicular to the sweep direction (sin, 0, cos) and x cross y equals it, so circle
    // and sweep tilt together and the pipe stays a right cylinder.
    const Vec3 x{std::cos(kTilt), 0, -std::sin(kTilt)}, y{0, 1, 0};
    return tcyl_on({0, 0, 0}, {10 * std::sin(kTilt), 0, 10 * std::cos(kTilt)}, GCO_CONIC,
                   arc_in(c, x, y, r, 0, a1));
}

} // namespace

TEST(TcylType5, ATiltedCircleSnapsOntoTheAxisWithTheParallelsRadius)
{
    // The last value, 1.0, picks the end of the cone's generator, where the parallel has radius 2
    // at z = 10; T starts 0.01 too wide and 0.001 off the axis.
    Tcyl_Faces f(tilted_pipe({0.001, 0, 10}, 2.01), {{GCO_SREVOLUTION, cone_srev()}},
                 {towards_on(CONSTRAINT_TOUCH, 1, 0, ISO_CONSTANT_V, 0.0, 1.0)});
    // The shared circle is one closed edge of one vertex.
    const int v = f.s.vertex(2.01, 0, 10);
    // Built by hand because start and end are the same vertex; it then has to be added to face 0's
    // row to count as one of T's edges.
    const int e = f.s.edge(GCO_CONIC, arc_in({0, 0, 10}, {1, 0, 0}, {0, 1, 0}, 2.01, 0, 2 * kPi), v,
                           v, f.S, f.others[0]);
    f.s.face_rows[0].push_back(e);
    Debug_Log log;
    EXPECT_EQ(f.run(fix_tcyl_type5), 0);
    EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(normal_of(f.arc()), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(f.arc()), {0, 0, 10}), 0.0, 1e-12);
    EXPECT_NEAR(f.arc()->hmajor, 2.0, 1e-12);
    EXPECT_TRUE(log.has("tcyl type5 generator radius change from 2.0100000000 to 2.0000000000"));
    // The edge: the parallel at z = 10, still the whole circle.
    const auto* circle = f.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(circle->hmajor, 2.0, 1e-12);
    // Start and end vertex coincide, so the vertices alone cannot tell a full turn from an empty
    // arc; the span has to stay 2 pi.
    EXPECT_NEAR(circle->end_angle - circle->start_angle, 2 * kPi, 1e-12);
    EXPECT_NEAR(distance(f.s.at(v), {2, 0, 10}), 0.0, 1e-12);
    EXPECT_EQ(f.s.vertices[v].fix_state, 1);
}

TEST(TcylType5, RefusesANeighbourThatIsNoSrevAndAGeneratorThatIsNoCircle)
{
    {
        Tcyl_Faces f(tilted_pipe({0, 0, 10}, 2), {{GCO_PLANE, plane_z(10)}},
                     {towards(CONSTRAINT_TOUCH, 1)});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_type5), -1);
        EXPECT_TRUE(log.has("tcyl type 5 surface type 22 solver required"));
    }
    {
        Tcyl_Faces f(flat_tcyl({0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}),
                     {{GCO_SREVOLUTION, cone_srev()}}, {towards(CONSTRAINT_TOUCH, 1)});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_type5), -1);
        EXPECT_TRUE(log.has("tcyl type 5 generator not conic Error"));
    }
}

TEST(TcylType5Edge, AStraightOldCurveIsOrientedByItsTangent)
{
    // The old curve runs from angle 0 towards pi/2 (along +y at its start):
    // the parallel keeps that sense.
    Tcyl_Faces f(tilted_pipe({0, 0, 10}, 2), {{GCO_SREVOLUTION, cone_srev()}}, {});
    // The chord's direction (-1, 1, 0) has a positive y part, matching the counterclockwise sense
    // at angle 0. The opposite sense would give a normal along -z and an arc of 3/2 pi between the
    // same vertices.
    const int e = f.shared_line(0, {2, 0, 10}, {0, 2, 10});
    EXPECT_EQ(fix_tcyl_type5_edge(f.s.context(), f.others[0], e, 1.0), 0);
    ASSERT_EQ(f.s.curve_type(e), GCO_CONIC);
    const auto* c = f.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(normal_of(c).z, 1.0, 1e-12);
    EXPECT_NEAR(c->end_angle - c->start_angle, kPi / 2, 1e-9);
}

TEST(TcylType7, ACircleOfTheSameCylinderTakesItsAxisAndRadius)
{
    Tcyl_Faces f(tilted_pipe({0.01, 0, 10}, 2.005, kPi), {{GCO_SREVOLUTION, cylinder_srev(2)}},
                 {towards(CONSTRAINT_PIPE, 1)});
    const int e = f.shared_arc(0, {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, 2.005, 0, kPi);
    EXPECT_EQ(f.run(fix_tcyl_type7), 0);
    EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 1e-12);
    // The centre moves onto the axis, from x = 0.01 to 0, and keeps its height z = 10.
    EXPECT_NEAR(distance(centre_of(f.arc()), {0, 0, 10}), 0.0, 1e-12);
    EXPECT_NEAR(f.arc()->hmajor, 2.0, 1e-12);
    const auto* c = f.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(distance(centre_of(c), {0, 0, 10}), 0.0, 1e-9);
    EXPECT_NEAR(c->hmajor, 2.0, 1e-12);
    EXPECT_NEAR(distance(f.s.at(0), {2, 0, 10}), 0.0, 1e-9);
    EXPECT_NEAR(distance(f.s.at(1), {-2, 0, 10}), 0.0, 1e-9);
}

TEST(TcylType7, AGeneratorOfThreePointsOrAPcurveEdgeIsAnError)
{
    {
        // The points lie on one straight line, so the shape is still a cylinder of radius 2; the
        // fix refuses it for its third point.
        const double p[9] = {2, 0, 0, 2, 0, 5, 2, 0, 10};
        Tcyl_Faces f(tilted_pipe({0, 0, 10}, 2),
                     {{GCO_SREVOLUTION,
                       srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, create_string(301, 3, p, 304))}},
                     {towards(CONSTRAINT_PIPE, 1)});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_type7), -1);
        EXPECT_TRUE(log.has("Error in tcyl type7 generator curve\n"));
    }
    {
        // A pcurve edge fails after its vertices moved; the line edge after
        // it is still refitted.
        Tcyl_Faces f(tilted_pipe({0.01, 0, 10}, 2.005, kPi), {{GCO_SREVOLUTION, cylinder_srev(2)}},
                     {towards(CONSTRAINT_PIPE, 1)});
        f.shared(0, GCO_PCURVE,
                 geom1_test::make_pcurve('n', 1, {2.005, 0, 10, 0, 2.005, 10}, {}, {0, 1}),
                 {2.005, 0, 10}, {0, 2.005, 10});
        const int line = f.shared_line(0, {-2.005, 0, 3}, {-2.005, 0, 7});
        Debug_Log log;
        // A single failed edge decides the result, even though a later one succeeds.
        EXPECT_EQ(f.run(fix_tcyl_type7), -1);
        EXPECT_TRUE(log.has("Error in support for tcyl type7 curve "));
        EXPECT_TRUE(log.has("Error in refix of tcyl type7 edge"));
        EXPECT_NEAR(distance(f.s.at(0), {2, 0, 10}), 0.0, 1e-9);
        EXPECT_NEAR(distance(v3(f.s.curve<GCO_String>(line)->sections[0].points), {-2, 0, 3}), 0.0,
                    1e-9);
    }
}

TEST(TcylType8, TheTcylIsTranslatedOntoANearVertexOnly)
{
    // T has radius 2, so a vertex at x = 2.005 is 0.005 away and T moves by that much; at x = 2.02
    // the gap of 0.02 is refused and T stays put.
    struct Case {
        double off;
        int rc;
        double shift; // of the generator's centre along x
        const char* trace;
    } cases[] = {{0.005, 0, 0.005, "Tcyl type 8 offset 0.00500000 0.00000000 0.00000000"},
                 {0.02, -1, 0.0, "Tcyl type 8 shift error 0.02000"}};
    for (const Case& k : cases) {
        Tcyl_Faces f(circle_tcyl(2), {}, {});
        const int v = f.s.vertex(2 + k.off, 0, 5);
        constraint_item point = towards(CONSTRAINT_POINT, v, f.s.vertices[v].vertex);
        give(&f.s.rec[0], {}, {point});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_type8), k.rc) << k.off;
        EXPECT_NEAR(centre_of(f.arc()).x, k.shift, 1e-9) << k.off;
        EXPECT_TRUE(log.has(k.trace)) << k.off;
    }
}

TEST(TcylType8, AnIdThatNamesNoVertexIsRefused)
{
    for (int id : {-1, 3, 100000}) {
        Tcyl_Faces f(circle_tcyl(2), {{GCO_PLANE, plane_z(0)}}, {});
        // The 3 is swapped for the plane's own id, so the ids tried are a negative one, one of an
        // existing entity that is no vertex, and 100000.
        give(&f.s.rec[0], {}, {towards(CONSTRAINT_POINT, 0, id == 3 ? f.others[0] : id)});
        EXPECT_EQ(f.run(fix_tcyl_type8), -1) << id;
        EXPECT_NEAR(centre_of(f.arc()).x, 0.0, 0.0) << id;
    }
}
