/*
 * Checks the fixes that fit a surface of revolution on face 0 to one neighbour it is joined to. A
 * test builds a Joint, gives it a shared edge where the fix needs one, runs the fix, then reads
 * back the axis, the generator or its circle, the edge curve and the vertices. Most go in through
 * fix_srev_type7, which chooses the procedure from the neighbour's type and both generators;
 * others call one procedure or the echo fix directly. A log object has to exist before the run
 * whose messages it checks.
 */
#include "fixer/solvers/srev/srev_pipe_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// Face 0 on S joined (type 7) to face 1 on N.
struct Joint : Srev_Faces {
    int N;
    Joint(GCO_Srev* own, int type, void* other)
        : Srev_Faces(own, {{type, other}}, {towards(CONSTRAINT_PIPE, 0, 0)}), N(others[0])
    {}
    int shared(int type, void* curve, const Vec3& a, const Vec3& b)
    {
        // The qualified call is needed because this four-argument form hides the base's
        // five-argument one. The 0 picks the only neighbour, and the returned edge index is what
        // the tests later hand to s.curve.
        return Srev_Faces::shared(0, type, curve, a, b);
    }
    int shared_arc(const Vec3& c, const Vec3& x, const Vec3& y, double r, double a0, double a1)
    {
        return Srev_Faces::shared_arc(0, c, x, y, r, a0, a1);
    }
};

// An elbow about the line x = 3 along y (leaning by 0.05 in z over 1), its
// circle of radius r about c in the plane z = 0; the pipe of radius 1 along z.
GCO_Srev* elbow(const Vec3& c, double r)
{
    // The axis direction (0, 1, 0.05) is deliberately not square to the pipe's z, so the type 7c
    // fix has a lean to remove. For c = (0.05, 0, 0) the centre is 3 - 0.05 = 2.95 from the axis.
    return srev_on({3, 0, 0}, {3, 1, 0.05}, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 1, 0}, r, -3, 3));
}

} // namespace

TEST(SrevType7, TheProcedureFollowsTheNeighbourAndTheGenerators)
{
    struct Case {
        const char* name;
        GCO_Srev* own;
        int type;
        void* other;
        const char* text;
    } cases[] = {
        {"flat tcyl", cylinder_srev(1), GCO_TCYLINDER,
         tcyl_on({0, 0, 0}, {0, 10, 0}, GCO_STRING, line_string(-10, 0, 0, 10, 0, 0)),
         "Error in srev type7t generator curves"},
        {"two straight srevs", cylinder_srev(1), GCO_SREVOLUTION, cylinder_srev(2),
         "Error in srev type7 surfaces or generator curves"},
        {"a plane", cylinder_srev(1), GCO_PLANE, plane_z(0),
         "Error in srev type7 surfaces or generator curves"},
    };
    for (const Case& c : cases) {
        Joint j(c.own, c.type, c.other);
        // A valid line edge on the cylinder is supplied in each case, so the refusal comes from
        // the surfaces and generators and not from a missing edge.
        j.shared(GCO_STRING, line_string(1, 0, 1, 1, 0, 9), {1, 0, 1}, {1, 0, 9});
        Log_Capture log;
        EXPECT_EQ(j.run(fix_srev_type7), -1) << c.name;
        EXPECT_TRUE(log.has(c.text)) << c.name;
        // The generator still starts at its original (1, 0, 0): a refused pair leaves S untouched.
        EXPECT_EQ(distance(j.generator(0), {1, 0, 0}), 0.0) << c.name;
    }
}

TEST(SrevType7T, ALeaningLineBecomesTheTcylsCylinderInItsStartsHalfPlane)
{
    // The generator starts at 0 degrees but ends at (0.5, 0.5, 10), which is at 45 degrees about
    // z. Laying each end out in its own direction would put the end near (0.707, 0.707, 10) and
    // leave a skew line; taking the start's direction for both gives (1, 0, 0) to (1, 0, 10),
    // parallel to the axis.
    Joint j(srev_on({0.1, 0, 0}, {0.1, 0, 10}, GCO_STRING, line_string(1.2, 0, 0, 0.5, 0.5, 10)),
            GCO_TCYLINDER, circle_tcyl(1.0));
    // A line edge on the srev: both vertices on the first one's meridian.
    const int e =
        j.shared(GCO_STRING, line_string(1, 0.01, 1, 1, -0.02, 9), {1, 0.01, 1}, {1, -0.02, 9});
    ASSERT_EQ(j.run(fix_srev_type7), 0);
    EXPECT_NEAR(distance(j.axis(0), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(j.generator(0), {1, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(j.generator(1), {1, 0, 10}), 0.0, 1e-12); // not its own half-plane
    const Vec3 v0 = j.s.at(0), v1 = j.s.at(1);
    // The vertices began on different meridians, at angles of about 0.01 and -0.02. A line edge on
    // a cylinder must keep one angle, so the second takes over the first one's.
    EXPECT_NEAR(std::atan2(v1.y, v1.x), std::atan2(v0.y, v0.x), 1e-9);
    EXPECT_NEAR(std::hypot(v1.x, v1.y), 1.0, 1e-9);
    // points + 3 skips the x, y, z of the first point. The comparison is exact because the curve's
    // end and the vertex must be the same point, not merely close.
    EXPECT_EQ(distance(v3(j.s.curve<GCO_String>(e)->sections[0].points + 3), v1), 0.0);
}

TEST(SrevType7T, AConicEdgeOffTheParallelsMovesItsVerticesAndIsRefused)
{
    // Along this arc z climbs from about 5.12 at angle 0.2 to 5.50 at 1.0, so the edge is no
    // parallel of the cylinder and cannot be rebuilt as one.
    Joint j(cylinder_srev(1.02), GCO_TCYLINDER, circle_tcyl(1.0));
    // A circle in a tilted plane.
    j.shared_arc({0, 0, 5}, {1, 0, 0}, {0, 0.8, 0.6}, 1.0, 0.2, 1.0);
    Log_Capture log;
    EXPECT_EQ(j.run(fix_srev_type7t), -1);
    EXPECT_TRUE(log.has("Error in refix of srev type7t edge"));
    EXPECT_TRUE(log.has("Error in support for srev type7 non iso conic curve"));
    // A return of -1 does not mean nothing changed: this vertex began about 0.86 from the axis and
    // is now at radius 1, with its state recorded, although the edge curve was refused.
    EXPECT_NEAR(std::hypot(j.s.at(1).x, j.s.at(1).y), 1.0, 1e-9); // moved onto the srev
    EXPECT_EQ(j.s.vertices[1].fix_state, 1);
}

TEST(SrevType7C, TheElbowsAxisGoesSquareToThePipeAndItsCircleOntoTheSection)
{
    {
        // Centre 0.05 off the pipe's axis, radius 1.1: onto the axis, radius 1.
        Joint j(elbow({0.05, 0, 0}, 1.1), GCO_SREVOLUTION, cylinder_srev(1.0));
        const int e = j.shared_arc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.5, 2.5);
        Debug_Log log;
        ASSERT_EQ(j.run(fix_srev_type7), 0);
        EXPECT_TRUE(log.has("type7c surface fix - offset change from 2.95000000 to 3.00000000"));
        EXPECT_TRUE(log.has("type7c surface fix - radius change from 1.10000000 to 1.00000000"));
        // Only the 0.05 along the pipe goes from the axis's second point, (3, 1, 0.05) to (3, 1,
        // 0), which makes the elbow's axis square to z.
        EXPECT_NEAR(distance(j.axis(1), {3, 1, 0}), 0.0, 1e-12);
        EXPECT_NEAR(distance(centre_of(j.circle()), {0, 0, 0}), 0.0, 1e-12);
        EXPECT_EQ(j.circle()->hmajor, 1.0);
        // The absolute value accepts either sense of the circle's normal; only the plane matters.
        EXPECT_NEAR(std::fabs(normal_of(j.circle()).z), 1.0, 1e-12);
        // The edge: the pipe's circle at z = 0.
        EXPECT_NEAR(distance(centre_of(j.s.curve<GCO_Conic>(e)), {0, 0, 0}), 0.0, 1e-12);
        EXPECT_EQ(j.s.vertices[1].fix_state, 1);
    }
    // Neither case leaves a usable direction. An axis along z has no part square to the pipe. The
    // centre (3, 0.5, 0) is about 0.025 off the leaning axis, but exactly on it once the lean is
    // gone, so there is no way to point from axis to centre.
    struct Case {
        const char* name;
        GCO_Srev* own;
    } cases[] = {
        {"parallel axes", srev_on({3, 0, 0}, {3, 0, 1}, GCO_CONIC,
                                  arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, -3, 3))},
        // Its centre on the new axis: no direction to keep.
        {"centre on the new axis", elbow({3, 0.5, 0}, 1.0)},
    };
    for (const Case& c : cases) {
        Joint j(c.own, GCO_SREVOLUTION, cylinder_srev(1.0));
        j.shared_arc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0, 0.5, 2.5);
        // Taken before the run, since the fix works in place; the exact comparisons below then
        // show that a refusal writes neither the axis nor the circle.
        const Vec3 a1 = j.axis(1), centre = centre_of(j.circle());
        EXPECT_EQ(j.run(fix_srev_type7c), -1) << c.name;
        EXPECT_EQ(distance(j.axis(1), a1), 0.0) << c.name;
        EXPECT_EQ(distance(centre_of(j.circle()), centre), 0.0) << c.name;
    }
}

TEST(SrevType7S, AStraightPipeLiesAlongTheNeighboursSpineAtItsRadius)
{
    {
        // A sphere-like neighbour (its circle about its own axis point): the
        // new axis runs through the circle's centre square to its axis.
        Joint j(
            srev_on({-5, 0, 0.1}, {5, 0.2, 0.1}, GCO_STRING, line_string(-5, 0, 2.1, 5, 0.2, 2.1)),
            GCO_SREVOLUTION,
            srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                    arc_in({0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, -1.5, 1.5)));
        j.shared_arc({0.1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 2.0, 0.2, 1.0);
        ASSERT_EQ(j.run(fix_srev_type7), 0);
        const Vec3 a0 = j.axis(0), a1 = j.axis(1);
        const Vec3 d{a1.x - a0.x, a1.y - a0.y, a1.z - a0.z};
        EXPECT_NEAR(d.z, 0.0, 1e-12);                     // square to z
        // This is the z part of a0 x d. With a0.z and d.z both zero, a zero here means the line
        // runs through the origin, wherever along it the axis points lie.
        EXPECT_NEAR(a0.x * d.y - a0.y * d.x, 0.0, 1e-12); // through the origin
        EXPECT_NEAR(a0.z, 0.0, 1e-12);
        // The generator at radius 2 about it.
        const double len = std::sqrt(d.x * d.x + d.y * d.y);
        for (int i = 0; i < 2; ++i) {
            const Vec3 g = j.generator(i);
            // Projects the generator point onto the new axis. Leaving z out is allowed only
            // because the axis was just shown to lie in z = 0.
            const double along = ((g.x - a0.x) * d.x + (g.y - a0.y) * d.y) / len;
            const Vec3 foot{a0.x + along * d.x / len, a0.y + along * d.y / len, 0};
            EXPECT_NEAR(distance(g, foot), 2.0, 1e-12) << i;
        }
    }
    {
        // A cone cannot be laid along a spine.
        Joint j(srev_on({-5, 0, 0}, {5, 0, 0}, GCO_STRING, line_string(-5, 0, 1, 5, 0, 2)),
                GCO_SREVOLUTION,
                srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                        arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1.5, 1.5)));
        // The generator's ends are 1 and 2 from the axis, so there is no single pipe radius to lay
        // along the spine.
        Debug_Log log;
        EXPECT_EQ(j.run(fix_srev_type7), -1);
        EXPECT_TRUE(log.has("Error in srev type7ss srev definition"));
    }
}

TEST(SrevEchoType7, TheSharedCircleOfTwoSrevsLiesWhereTheHeldVerticesSay)
{
    {
        // Both held at u 2e-4 apart (z 5 and 5.002 on a cylinder of u = z / 10).
        Joint j(cylinder_srev(1.0), GCO_SREVOLUTION,
                srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                        arc_in({0, 0, 5}, {1, 0, 0}, {0, 0, 1}, 1, -1, 1)));
        const int e = j.shared(GCO_CONIC, arc_in({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1),
                               {1, 0, 5}, {std::cos(1.0), std::sin(1.0), 5.002});
        // States 2 and 3 both count as held. Neither vertex may move, so the circle goes to the
        // mean of their stations: u 0.5 and 0.5002 give 0.5001, which is z = 5.001.
        j.s.vertices[0].fix_state = 2;
        j.s.vertices[1].fix_state = 3;
        Debug_Log log;
        ASSERT_EQ(j.run(fix_srev_echo_type7), 0);
        EXPECT_TRUE(log.has("Edge ype 7s vertex Error - over constrained vertices"));
        EXPECT_NEAR(centre_of(j.s.curve<GCO_Conic>(e)).z, 5.001, 1e-9);
        EXPECT_EQ(j.s.at(1).z, 5.002); // held vertices stay
    }
    {
        Joint j(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                        arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1, 1)),
                GCO_SREVOLUTION,
                srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                        arc_in({2, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1, 1)));
        // The edge of radius 3 is the neighbour's outer rim, 2 + 1, but on S it passes through the
        // centre of the generator circle, 1 away from the surface.
        j.shared_arc({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.0, 0.2, 1.0);
        Log_Capture log;
        EXPECT_EQ(j.run(fix_srev_echo_type7), -1);
        EXPECT_TRUE(log.has("Error in refix of srev echo type7 edge"));
    }
}

TEST(LinePairFeet, TheFootOnTheSecondLineAndItsFootBackOnTheFirst)
{
    Vec3 K, F;
    // F is the point of the second line nearest the first, here (0, 0, 3); K is F dropped back
    // onto the first line, (0, 2, 3). The lines are skew with a gap of 2, so the two outputs
    // differ and swapping them would show.
    line_pair_feet({1, 2, 3}, {1, 0, 0}, {0, 0, 0}, {0, 0, 1}, &K, &F);
    EXPECT_EQ(distance(F, {0, 0, 3}), 0.0);
    EXPECT_EQ(distance(K, {0, 2, 3}), 0.0);
}

TEST(SrevType7T, AParallelEdgeBecomesTheCylindersCircleThroughItsFirstVertex)
{
    Joint j(cylinder_srev(1.02), GCO_TCYLINDER, circle_tcyl(1.0));
    const int e = j.shared_arc({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 1.02, 0.2, 1.0);
    Debug_Log log;
    ASSERT_EQ(j.run(fix_srev_type7t), 0);
    EXPECT_TRUE(log.has("srev type 7 iso u edge modified conic :-"));
    const GCO_Conic* k = j.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(k->hmajor, 1.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(k), {0, 0, 5}), 0.0, 1e-9);
    // The span 1.0 - 0.2 is checked and not the angles themselves, since a rebuilt circle may
    // measure them from another start direction.
    EXPECT_NEAR(k->end_angle - k->start_angle, 0.8, 1e-9);
}

TEST(SrevType7S, AStraightPipeLiesTangentToATorusSpine)
{
    // The torus's circle of radius 1 about (3, 0, 0): its spine the circle of
    // radius 3 in z = 0. The pipe along y, 0.1 out and 0.05 up, goes onto the
    // spine's tangent at (3, 0, 0) with radius 1; its edge the torus's circle.
    Joint j(srev_on({3.1, -5, 0.05}, {3.1, 5, 0.05}, GCO_STRING,
                    line_string(4.1, -5, 0.05, 4.1, 5, 0.05)),
            GCO_SREVOLUTION,
            srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                    arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -3, 3)));
    const int e = j.shared_arc({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.01, 0.3, 1.3);
    ASSERT_EQ(j.run(fix_srev_type7), 0);
    EXPECT_NEAR(distance(j.axis(0), {3, -5, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(j.axis(1), {3, 5, 0}), 0.0, 1e-12);
    const Vec3 g = j.generator(1);
    // The new axis runs along y through x = 3, z = 0, so this is the generator's distance from it.
    // The pipe's own radius was already 4.1 - 3.1 = 1.
    EXPECT_NEAR(std::hypot(g.x - 3, g.z), 1.0, 1e-12);
    const GCO_Conic* k = j.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(k->hmajor, 1.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(k), {3, 0, 0}), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(normal_of(k).y), 1.0, 1e-12);
}
