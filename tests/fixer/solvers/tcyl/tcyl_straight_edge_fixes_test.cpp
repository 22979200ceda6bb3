/*
 * Each test builds a scene with a tcyl T on face 0, one neighbour on face 1 and a ruling
 * constraint, and in most of them shared_line adds a straight edge between the two. The scene's
 * run then calls one of the two fixers, and the test reads back its return code, T's generator and
 * direction, and the edge's vertices. fix_tcyl_type6 is expected to move T and its vertices
 * together, fix_tcyl_echo_type6 to move vertices while T stays. Expected positions are simple sums
 * of radii and centres, and checks with a tolerance of 0.0 demand that nothing was written.
 */
#include "fixer/solvers/tcyl/tcyl_straight_edge_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

// The in-plane axes are y and z in that order, so the normal y cross z points along +x.
GCO_Plane* wall_x(double x)
{
    return plane_at({x, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

} // namespace

TEST(TcylType6, ARulingNearAPlaneIsMovedIntoIt)
{
    Tcyl_Faces f(circle_tcyl(2, -1, 1), {{GCO_PLANE, wall_x(2.0001)}},
                 {towards_on(CONSTRAINT_RULING, 1, 0, ISO_CONSTANT_U, 0.0)});
    f.shared_line(0, {2, 0, 1}, {2, 0, 9});
    EXPECT_EQ(f.run(fix_tcyl_type6), 0);
    // The circle of radius 2 has to reach x = 2.0001, so its centre moves by 2.0001 - 2 = 0.0001;
    // the vertices follow in x and keep their heights 1 and 9.
    EXPECT_NEAR(centre_of(f.arc()).x, 0.0001, 1e-12);
    EXPECT_NEAR(distance(f.s.at(0), {2.0001, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(f.s.at(1), {2.0001, 0, 9}), 0.0, 1e-12);
    EXPECT_TRUE(f.vertices_on(f.S, 1e-12));
}

TEST(TcylType6, AgainstAFlatTcylTheDirectionIsLaidIntoItsPlane)
{
    // T's direction leans 0.01 in x over a length of 10, while N is the plane x = 2 swept along z.
    // Only the x part of the lean leaves that plane, so only x is checked. The ruling at u = 0
    // starts at x = 0.001 + 2 = 2.001, and a centre at 0 brings it to 2.
    Tcyl_Faces f(tcyl_on({0, 0, 0}, {0.01, 0.02, 10}, GCO_CONIC,
                         arc_in({0.001, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, -1, 1)),
                 {{GCO_TCYLINDER, flat_tcyl({2, -5, 0}, {2, 0, 0}, {0, 0, 0}, {0, 0, 10})}},
                 {towards_on(CONSTRAINT_RULING, 1, 0, ISO_CONSTANT_U, 0.0)});
    f.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
    Debug_Log log;
    EXPECT_EQ(f.run(fix_tcyl_type6), 0);
    EXPECT_NEAR(direction_of(f.tcyl()).x, 0.0, 1e-12);
    EXPECT_NEAR(centre_of(f.arc()).x, 0.0, 1e-12);
    EXPECT_TRUE(log.has("tcyl type6 modded conic org 0.00000000"));
    EXPECT_NEAR(f.s.at(0).x, 2.0, 1e-12);
}

TEST(TcylType6, AFlatTcylsLineIsLaidOnTheSrevsAxisPlane)
{
    // T: the plane x = 2.001 swept along y from its generator, a line
    // leaning across y; N the cylinder of radius 2 about z.
    Tcyl_Faces f(flat_tcyl({2.001, 0.1, 0}, {2.001, -0.1, 10}, {0, 0, 0}, {0, 5, 0}),
                 {{GCO_SREVOLUTION, cylinder_srev(2)}},
                 {towards_on(CONSTRAINT_RULING, 1, 0, ISO_CONSTANT_V, 0.0)});
    f.shared_line(0, {2.001, 0.09, 1}, {2.001, -0.09, 9});
    EXPECT_EQ(f.run(fix_tcyl_type6), 0);
    // Only y is flattened. The line keeps x = 2.001 although the cylinder's radius is 2, because
    // it is laid into the plane through the axis and not onto the cylinder itself.
    EXPECT_NEAR(distance(f.gen(0), {2.001, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(f.gen(1), {2.001, 0, 10}), 0.0, 1e-12);
    EXPECT_NEAR(f.s.at(1).y, 0.0, 1e-12);
}

TEST(TcylType6, RefusalsLeaveTUnchanged)
{
    {
        // A srev met on a ruling (iso type 1) is no straight iso-v line.
        Tcyl_Faces f(flat_tcyl({2.001, 0.1, 0}, {2.001, -0.1, 10}, {0, 0, 0}, {0, 5, 0}),
                     {{GCO_SREVOLUTION, cylinder_srev(2)}},
                     {towards_on(CONSTRAINT_RULING, 1, 0, ISO_CONSTANT_U, 0.0)});
        f.shared_line(0, {2.001, 0.09, 1}, {2.001, -0.09, 9});
        EXPECT_EQ(f.run(fix_tcyl_type6), -1);
        // A tolerance of 0.0 makes this an exact comparison: a refusal has to come before the
        // generator is written, since even a rounding-sized change would fail here.
        EXPECT_NEAR(distance(f.gen(0), {2.001, 0.1, 0}), 0.0, 0.0);
    }
    {
        // A circular neighbour whose circle leans 1e-3 away from square to
        // T's direction: 1 - cos is 5e-7, past the 1e-8 allowed.
        const double t = 1e-3;
        // The circle's normal is (sin t, 0, cos t), so it leans towards x while N's own sweep
        // stays on z. The tilt is therefore in N's circle alone, not in its direction.
        Tcyl_Faces f(circle_tcyl(2),
                     {{GCO_TCYLINDER, tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                                              arc_in({4, 0, 0}, {std::cos(t), 0, -std::sin(t)},
                                                     {0, 1, 0}, 2, 0, 6))}},
                     {towards(CONSTRAINT_RULING, 1)});
        f.shared_line(0, {2, 0, 1}, {2, 0, 9});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_type6), -1);
        EXPECT_TRUE(log.has("Error in processing ot tcyl type6t conic"));
        EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 0.0);
    }
}

TEST(TcylType6, AgainstACircularTcylTheRulingGoesOntoIt)
{
    // T of radius 2 about (0.001, 0) touches N of radius 2 about (4, 0).
    Tcyl_Faces f(tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                         arc_in({0.001, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, -1, 1)),
                 {{GCO_TCYLINDER, tcyl_on({0, 0, 0}, {0, 0, -10}, GCO_CONIC,
                                          arc_in({4, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 2, 4))}},
                 {towards_on(CONSTRAINT_RULING, 1, 0, ISO_CONSTANT_U, 0.0)});
    f.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
    EXPECT_EQ(f.run(fix_tcyl_type6), 0);
    // N is swept down z and T up z, so this also checks that T keeps its own sense and does not
    // take over N's.
    EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(centre_of(f.arc()).x, 0.0, 1e-9);
    EXPECT_NEAR(distance(f.s.at(0), {2, 0, 1}), 0.0, 1e-9);
}

TEST(TcylEchoType6, RefitsTheEdgesInAPlaneAndPassesOverOtherNeighbours)
{
    {
        Tcyl_Faces f(circle_tcyl(2, -1, 1), {{GCO_PLANE, wall_x(2)}},
                     {towards(CONSTRAINT_RULING, 1)});
        f.shared_line(0, {2.0001, 0.001, 1}, {2.0001, 0.001, 9});
        EXPECT_EQ(f.run(fix_tcyl_echo_type6), 0);
        EXPECT_NEAR(distance(f.s.at(0), {2, 0, 1}), 0.0, 1e-12);
        // The echo pass leaves T exactly where it was; only the vertices move, to the line x = 2,
        // y = 0 where the wall touches the circle.
        EXPECT_NEAR(centre_of(f.arc()).x, 0.0, 0.0);
    }
    {
        // A neighbour of a kind this pass does not handle is logged and passed over: the result is
        // still 0, and the vertices stay exactly as given.
        Tcyl_Faces f(circle_tcyl(2, -1, 1), {{GCO_SREVOLUTION, cylinder_srev(4)}},
                     {towards(CONSTRAINT_RULING, 1)});
        f.shared_line(0, {2.0001, 0.001, 1}, {2.0001, 0.001, 9});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_echo_type6), 0);
        EXPECT_TRUE(log.has("echo tcyl type 6 surface 9 required"));
        EXPECT_NEAR(distance(f.s.at(0), {2.0001, 0.001, 1}), 0.0, 0.0);
    }
    {
        // No shared_line call here, so the constraint has no edge to be found. That gives -1,
        // unlike the neighbour passed over above.
        Tcyl_Faces f(circle_tcyl(2, -1, 1), {{GCO_PLANE, wall_x(2)}},
                     {towards(CONSTRAINT_RULING, 1)});
        Debug_Log log;
        EXPECT_EQ(f.run(fix_tcyl_echo_type6), -1);
        EXPECT_TRUE(log.has("Error in location of tcyl echo type6 constraint edge"));
    }
}
