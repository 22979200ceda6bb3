/*
 * Runs the type 4 fixes on a small two-face model: a surface of revolution S against a neighbour N
 * that is normally another one. A test builds the pair, adds the shared edges, then runs the whole
 * fix or refits a single edge directly. It then reads back S's axis and generator, the edge's
 * curve and the state of the vertices. Edges have to be added before the run, because the fixes
 * find them through the faces and fail when they need one and find none. Starting geometry is set
 * slightly wrong on purpose, so that a correction can be told from a value left alone.
 */
#include "fixer/solvers/srev/srev_type4_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_convert.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// Face 0 on S paired (type 4) with face 1 on N; edges are added later.
struct Pair4 : Srev_Faces {
    int N;
    // value1 is the parameter on S and value2 the one on N. On a line generator it runs from 0 at
    // the start to 1 at the end; on an arc generator it is the angle.
    Pair4(GCO_Srev* own, int type, void* other, int iso, double value1 = 0.0, double value2 = 0.0)
        : Srev_Faces(own, {{type, other}},
                     {towards_on(CONSTRAINT_PARALLEL, 0, 0, iso, value1, value2)}),
          N(others[0])
    {}
    // iso is the parameter of S that stays constant along the edge: the station on the generator
    // for a circle, such as 0.5 for z = 5 on a cylinder from 0 to 10, or the angle about the axis
    // for a meridian.
    int shared(int type, void* curve, const Vec3& a, const Vec3& b, double iso = 0.0)
    {
        return Srev_Faces::shared(0, type, curve, a, b, iso);
    }
    // A circle of radius r about the z axis at height z, between angles a0, a1.
    int shared_circle(double r, double z, double a0, double a1, double iso = 0.0)
    {
        return shared_arc(0, {0, 0, z}, {1, 0, 0}, {0, 1, 0}, r, a0, a1, iso);
    }
};

GCO_Srev* torus_about(const Vec3& a0, const Vec3& a1, const Vec3& c)
{
    // Angle 0 of the generator points along +x, so the circle there passes through c + (1, 0, 0).
    // With c = (3, 0, 0) and the axis on z its radius is 4.
    return srev_on(a0, a1, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 0, 1}, 1, -2.5, 2.5));
}

// The cylinder of radius 4 about z below z = 0: its circle at value2 = 1 is
// the torus's circle at angle 0.
GCO_Srev* pipe_below()
{
    return srev_on({0, 0, -5}, {0, 0, 0}, GCO_STRING, line_string(4, 0, -5, 4, 0, 0));
}

} // namespace

TEST(SrevType4, ANeighbourThatIsNoSrevChangesNothing)
{
    for (int kind : {GCO_TCYLINDER, GCO_PLANE}) {
        void* other = kind == GCO_PLANE ? static_cast<void*>(plane_z(0)) : circle_tcyl(4);
        // The axis starts 0.1 off and an edge is shared, so there is something to move if the
        // neighbour's kind were not checked first.
        Pair4 p(torus_about({0.1, 0, 0}, {0.1, 0, 1}, {3, 0, 0}), kind, other, ISO_CONSTANT_U, 0,
                1);
        p.shared_circle(4, 0, 0.2, 1.0);
        EXPECT_EQ(p.run(fix_srev_type4), -1) << kind;
        EXPECT_EQ(p.axis(0).x, 0.1) << kind;
        EXPECT_EQ(p.s.vertices[0].fix_state, 0) << kind;
    }
}

TEST(SrevType4, MatchingCirclesMoveNothingButTheEdgeIsStillRebuilt)
{
    Pair4 p(torus_about({0, 0, 0}, {0, 0, 1}, {3, 0, 0}), GCO_SREVOLUTION, pipe_below(),
            ISO_CONSTANT_U, 0.0, 1.0);
    // The edge starts 0.001 off in radius and height although the two surfaces agree, which shows
    // that the refit does not depend on S having moved.
    const int e = p.shared_circle(4.001, 0.001, 0.2, 1.0, 0.0);
    Debug_Log log;
    ASSERT_EQ(p.run(fix_srev_type4), 0);
    // These two messages accompany a shift of the generator and a move of the axis, so their
    // absence shows that neither step ran.
    EXPECT_FALSE(log.has("Srev type4 conic org shift"));
    EXPECT_FALSE(log.has("srev type4 modded axis"));
    const GCO_Conic* c = p.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(c->hmajor, 4.0, 1e-12);
    EXPECT_NEAR(distance(p.s.at(1), {4 * std::cos(1.0), 4 * std::sin(1.0), 0}), 0.0, 1e-9);
    EXPECT_EQ(p.s.vertices[1].fix_state, 1);
}

TEST(SrevType4, ACircleMovesToTheNeighboursCircleAndTheAxisOntoItsLine)
{
    {
        // The torus's circle at angle 0 sits at (3.9, 0, 0.1): it moves to (4, 0, 0).
        Pair4 p(torus_about({0.01, 0, 0}, {0.01, 0, 1}, {2.9, 0, 0.1}), GCO_SREVOLUTION,
                pipe_below(), ISO_CONSTANT_U, 0.0, 1.0);
        p.shared_circle(4, 0, 0.2, 1.0);
        Debug_Log log;
        ASSERT_EQ(p.run(fix_srev_type4), 0);
        EXPECT_TRUE(log.has("Srev type4 conic org shift"));
        EXPECT_TRUE(log.has("srev type4 modded axis"));
        const GCO_Conic* g = static_cast<GCO_Conic*>(p.own()->generator->curve);
        // The shift is (4, 0, 0) - (3.9, 0, 0.1) = (0.1, 0, -0.1), which takes the arc's centre
        // from (2.9, 0, 0.1) to (3, 0, 0).
        EXPECT_NEAR(distance(centre_of(g), {3, 0, 0}), 0.0, 1e-12);
        // The axis goes onto N's infinite line, with its ends keeping their own heights: z = 1
        // stays although N's axis stops at z = 0.
        EXPECT_NEAR(distance(p.axis(1), {0, 0, 1}), 0.0, 1e-12);
    }
    {
        // A cone whose start is its apex on the axis: only the end moves, by
        // the offset of the neighbour's circle point from the cone's line.
        Pair4 p(srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(0, 0, 0, 2, 0, 4)),
                GCO_SREVOLUTION,
                srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1.1, 0, 2, 1.1, 0, 8)),
                ISO_CONSTANT_U, 0.5, 0.0);
        p.shared_circle(1.1, 2, 0.2, 1.0);
        ASSERT_EQ(p.run(fix_srev_type4), 0);
        // An apex has to stay on the axis, hence the exact comparison. The end takes the whole
        // offset from foot to T, (1.1, 0, 2) - (1.02, 0, 2.04) = (0.08, 0, -0.04), added to (2, 0,
        // 4).
        EXPECT_EQ(distance(p.generator(0), {0, 0, 0}), 0.0);
        // T = (1.1, 0, 2) onto the line (0,0,0)-(2,0,4): foot (1.02, 0, 2.04).
        EXPECT_NEAR(distance(p.generator(1), {2.08, 0, 3.96}), 0.0, 1e-12);
    }
    {
        // A pcurve generator stays; the axis moves and the edge is refitted.
        GCO_Pcurve* pc = nullptr;
        line_pcurve_from_points(1.1, 0, 2, 1.1, 0, 8, &pc);
        Pair4 p(srev_on({0.01, 0, 0}, {0.01, 0, 10}, GCO_PCURVE, pc), GCO_SREVOLUTION,
                srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 2, 1, 0, 8)),
                ISO_CONSTANT_U, 0.0, 0.0);
        const int e = p.shared_circle(1.1, 2, 0.2, 1.0);
        // S's generator is at 1.1 and N's at 1, yet the fix still succeeds: a generator kind it
        // does not move is no failure.
        ASSERT_EQ(p.run(fix_srev_type4), 0);
        EXPECT_EQ(distance(p.axis(0), {0, 0, 0}), 0.0);
        EXPECT_NEAR(distance(centre_of(p.s.curve<GCO_Conic>(e)), {0, 0, 2}), 0.0, 1e-9);
    }
}

TEST(SrevType4, OffIsoLinesALineGeneratorIsRescaledOntoTheNeighboursUnlessItIsADisc)
{
    {
        // N a cone 1 + z / 10; S's ends at z 2 and 8 to radii 1.2 and 1.8.
        Pair4 p(
            srev_on({0.01, 0, 0}, {0.01, 0, 10}, GCO_STRING, line_string(0.51, 0, 2, 0.51, 0, 8)),
            GCO_SREVOLUTION,
            srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 0, 2, 0, 10)), ISO_NONE);
        p.shared_circle(1.2, 2, 0.2, 1.0);
        ASSERT_EQ(p.run(fix_srev_type4), 0);
        // Each end keeps its height and takes N's radius there: 1 + 2 / 10 = 1.2 and 1 + 8 / 10 =
        // 1.8.
        EXPECT_NEAR(distance(p.generator(0), {1.2, 0, 2}), 0.0, 1e-12);
        EXPECT_NEAR(distance(p.generator(1), {1.8, 0, 8}), 0.0, 1e-12);
        EXPECT_EQ(p.s.vertices[0].fix_state, 0); // edges found, not refitted
    }
    {
        Pair4 p(
            srev_on({0.01, 0, 0}, {0.01, 0, 10}, GCO_STRING, line_string(0.51, 0, 2, 0.51, 0, 8)),
            GCO_SREVOLUTION,
            srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 5, 2, 0, 5)), ISO_NONE);
        p.shared_circle(1.2, 2, 0.2, 1.0);
        ASSERT_EQ(p.run(fix_srev_type4), 0);
        // N's generator lies wholly at z = 5, so a height gives no single radius to scale to. The
        // axis is still aligned, but the generator does not even follow its shift of 0.01.
        EXPECT_EQ(distance(p.axis(0), {0, 0, 0}), 0.0);
        EXPECT_EQ(distance(p.generator(0), {0.51, 0, 2}), 0.0);
    }
}

namespace {

// Two cylinders of radius 1 touching along the line x = 1, y = 0: N about z,
// S about x = 2 (leaning by 0.01 over its length), its generator at +x.
Pair4 meridian_pair()
{
    // The contact is on the side of S facing N, half a turn from S's generator, which is why the
    // tests give the shared edge the angle pi.
    return Pair4(srev_on({2, 0, 0}, {2.01, 0, 10}, GCO_STRING, line_string(3, 0, 0, 3.01, 0, 10)),
                 GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_V);
}

} // namespace

TEST(SrevType4V, AMeridianPairMakesTheAxesParallelAndTheEdgeTheMeridian)
{
    Pair4 p = meridian_pair();
    const int e =
        p.shared(GCO_STRING, line_string(1, 0, 2, 1, 0, 8), {1, 0.001, 2}, {1, -0.001, 8}, kPi);
    ASSERT_EQ(p.run(fix_srev_type4), 0);
    // Parallel to z through the axis's middle (2.005, 0, 5); the generator at
    // the separation less N's radius, 1.005.
    EXPECT_NEAR(distance(p.axis(0), {2.005, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(p.generator(1), {2.005 + 1.005, 0, 10}), 0.0, 1e-9);
    // The contact line is at 2.005 - 1.005 = 1, so the vertices lose their offsets of 0.001 in y
    // and keep their heights.
    EXPECT_NEAR(distance(p.s.at(0), {1, 0, 2}), 0.0, 1e-9);
    EXPECT_NEAR(distance(p.s.at(1), {1, 0, 8}), 0.0, 1e-9);
    EXPECT_EQ(p.s.curve_type(e), GCO_STRING);
}

TEST(SrevType4V, TwoEdgesToTheNeighbourFailAfterTheAxisWasMadeParallel)
{
    Pair4 p = meridian_pair();
    p.shared(GCO_STRING, line_string(1, 0, 2, 1, 0, 4), {1, 0, 2}, {1, 0, 4}, kPi);
    p.shared(GCO_STRING, line_string(1, 0, 6, 1, 0, 8), {1, 0, 6}, {1, 0, 8}, kPi);
    Debug_Log log;
    // Calls the meridian fix directly. A return of -1 does not mean that S is unchanged here: the
    // axis is already parallel when the second edge is found, and it is not put back.
    EXPECT_EQ(p.run(fix_srev_type4v), -1);
    EXPECT_TRUE(log.has("Error in srev4v multiple edge identification"));
    EXPECT_NEAR(p.axis(1).x, 2.005, 1e-12);
}

TEST(SrevType4Edge, TheCircleLiesWhereTheHeldVerticesSay)
{
    struct Case {
        const char* name;
        double z0, z1; // held vertices (u = z / 10)
        double circle; // the circle's height
    } cases[] = {
        {"held 0.004 apart: their mean", 5.0, 5.04, 5.02},
        {"held 0.02 apart: the first", 5.0, 5.2, 5.0},
    };
    // In u the held vertices are 0.004 apart in the first case (0.5 and 0.504) and 0.02 in the
    // second (0.5 and 0.52), so the limit for taking the mean lies between these.
    for (const Case& c : cases) {
        Pair4 p(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
        const int e = p.shared(GCO_CONIC, arc_in({0, 0, c.z0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1),
                               {1, 0, c.z0}, {std::cos(1.0), std::sin(1.0), c.z1});
        // State 2 marks a vertex as held: the refit reads its position but must not move it.
        p.s.vertices[0].fix_state = p.s.vertices[1].fix_state = 2;
        // The station passed in, 0.9, would put the circle at z = 9. Any held vertex takes
        // precedence over it.
        ASSERT_EQ(fix_srev_type4_edge(p.s.context(), p.S, e, 0.9), 0) << c.name;
        EXPECT_NEAR(centre_of(p.s.curve<GCO_Conic>(e)).z, c.circle, 1e-9) << c.name;
        EXPECT_EQ(p.s.at(1).z, c.z1) << c.name; // held vertices stay
    }
}

TEST(SrevType4Edge, AVertexOnACurveAlongTheEdgeDecidesTheCircleAndTakesState3)
{
    Pair4 p(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
    const int e = p.shared(GCO_CONIC, arc_in({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1),
                           {1, 0, 5.01}, {std::cos(1.0), std::sin(1.0), 6});
    // Its curve leaves the circle at 10 degrees: |cos| 0.98, so it holds the vertex.
    const double a = kPi / 18;
    // State 1 means that the vertex already lies on one curve, named by fix_ref[0]. The line below
    // passes through the vertex in the plane x = 1, where the circle's tangent is along y, so the
    // angle between them is a.
    p.s.vertices[0].fix_state = 1;
    p.s.vertices[0].fix_ref[0] =
        p.s.m.add(GCO_STRING, line_string(1, -std::cos(a), 5.01 - std::sin(a), 1, std::cos(a),
                                          5.01 + std::sin(a)));
    // The circle follows this vertex, neither the passed 0.9 (z = 9) nor the other vertex at z =
    // 6, which is in state 0 and has no say.
    ASSERT_EQ(fix_srev_type4_edge(p.s.context(), p.S, e, 0.9), 0);
    EXPECT_NEAR(centre_of(p.s.curve<GCO_Conic>(e)).z, 5.01, 1e-9);
    EXPECT_NEAR(distance(p.s.at(0), {1, 0, 5.01}), 0.0, 1e-9);
    // State 3 records a vertex lying on two curves: the earlier one stays in fix_ref[0] and the
    // edge's own goes into fix_ref[1].
    EXPECT_EQ(p.s.vertices[0].fix_state, 3);
    EXPECT_EQ(p.s.vertices[0].fix_ref[1], p.s.curve_of(e));
    EXPECT_NEAR(p.s.at(1).z, 5.01, 1e-9); // the free one onto the circle
}

TEST(SrevType4Edge, AVertexOnACurveIdThatNamesNoCurveFailsTheRefitSafely)
{
    // One id is negative and the other far beyond the few curves of this model, so both ends of
    // the id range are covered.
    for (int bad : {-5, 1 << 20}) {
        Pair4 p(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
        const int e = p.shared(GCO_CONIC, arc_in({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1),
                               {1, 0, 5}, {std::cos(1.0), std::sin(1.0), 5});
        p.s.vertices[0].fix_state = 1;
        p.s.vertices[0].fix_ref[0] = bad;
        EXPECT_EQ(fix_srev_type4_edge(p.s.context(), p.S, e, 0.5), -1) << bad;
        // The curve has to be looked up before anything is written: after the failure both
        // position and state are as they were.
        EXPECT_EQ(distance(p.s.at(0), {1, 0, 5}), 0.0) << bad;
        EXPECT_EQ(p.s.vertices[0].fix_state, 1) << bad;
    }
}

TEST(SrevType4Edge, AnglesWrapThroughZeroAndAPcurveThatIsNoArcIsRefused)
{
    {
        // Taken from the vertices alone the angles are 350 and 10 degrees, which would run
        // backwards. The end needs a full turn added, giving 370 and a sweep of 20 degrees.
        const double a0 = 350.0 * kPi / 180, a1 = 10.0 * kPi / 180;
        Pair4 p(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
        const int e =
            p.shared(GCO_CONIC, arc_in({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 1, a0, a1 + 2 * kPi),
                     {std::cos(a0), std::sin(a0), 5}, {std::cos(a1), std::sin(a1), 5});
        ASSERT_EQ(fix_srev_type4_edge(p.s.context(), p.S, e, 0.5), 0);
        const GCO_Conic* c = p.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(c->start_angle, a0, 1e-9);
        EXPECT_NEAR(c->end_angle, a1 + 2 * kPi, 1e-9);
    }
    {
        Pair4 p(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
        GCO_Pcurve* pc = nullptr;
        // This is the straight chord between the two vertices; its middle is about 0.707 from the
        // axis instead of 1, so it cannot stand for the circle.
        line_pcurve_from_points(1, 0, 5, 0, 1, 5, &pc);
        const int e = p.shared(GCO_PCURVE, pc, {1, 0, 5}, {0, 1, 5});
        Log_Capture log;
        EXPECT_EQ(fix_srev_type4_edge(p.s.context(), p.S, e, 0.5), -1);
        EXPECT_TRUE(log.has("Error - srev type4 curve " + std::to_string(p.s.curve_of(e)) +
                            " is not conic "));
    }
}

TEST(SrevEchoType4, NoSharedEdgeIsReportedOnTheDebugChannelOnEveryRun)
{
    Pair4 p(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
    Log_Capture log;
    // The message goes to the debug channel, which has to be switched on before the run for the
    // capture to see it.
    progress_log.debug_on = 1;
    EXPECT_EQ(p.run(fix_srev_echo_type4), -1);
    EXPECT_TRUE(log.has("Error in location of srev echo type4 constraint edge"));
    // With edges: a circle edge is refitted as S's parallel.
    Pair4 q(cylinder_srev(1.0), GCO_SREVOLUTION, cylinder_srev(1.0), ISO_CONSTANT_U);
    // The radius starts 0.01 too large; iso 0.5 names S's parallel at z = 5, whose radius is 1.
    const int e = q.shared_circle(1.01, 5, 0.2, 1.0, 0.5);
    EXPECT_EQ(q.run(fix_srev_echo_type4), 0);
    EXPECT_NEAR(q.s.curve<GCO_Conic>(e)->hmajor, 1.0, 1e-12);
}

TEST(SrevType4V, TheNewRadiusFollowsWhereTheVertexLiesAgainstTheTwoAxes)
{
    struct Case {
        const char* name;
        double own_r, other_r; // radii; S about x = 2, N about z
        double vertex_x;       // the contact line
        double at;             // its angle on S
        double want;           // S's radius afterwards
    } cases[] = {
        {"between the axes", 1.05, 1.0, 1.0, kPi, 1.0},
        {"beyond S's axis (S inside N)", 1.05, 3.0, 3.0, 0.0, 1.0},
        {"beyond N's axis (N inside S)", 3.05, 1.0, -1.0, kPi, 3.0},
    };
    // The axes are 2 apart, and S's radius starts 0.05 too large each time. Between the axes it
    // becomes 2 - 1 = 1, beyond S's axis 3 - 2 = 1, and beyond N's axis 2 + 1 = 3.
    for (const Case& c : cases) {
        Pair4 p(srev_on({2, 0, 0}, {2, 0, 10}, GCO_STRING,
                        line_string(2 + c.own_r, 0, 0, 2 + c.own_r, 0, 10)),
                GCO_SREVOLUTION, cylinder_srev(c.other_r), ISO_CONSTANT_V);
        p.shared(GCO_STRING, line_string(c.vertex_x, 0, 2, c.vertex_x, 0, 8), {c.vertex_x, 0, 2},
                 {c.vertex_x, 0, 8}, c.at);
        // The first vertex also sits on a curve across the meridian: it goes
        // to where the two tangent lines meet and takes state 3.
        p.s.vertices[0].fix_state = 1;
        // The crossing line runs along y at z = 2.5 and the meridian along z, so they meet at z =
        // 2.5 and the vertex moves up from z = 2.
        p.s.vertices[0].fix_ref[0] =
            p.s.m.add(GCO_STRING, line_string(c.vertex_x, -1, 2.5, c.vertex_x, 1, 2.5));
        ASSERT_EQ(p.run(fix_srev_type4), 0) << c.name;
        EXPECT_NEAR(std::fabs(p.generator(0).x - 2), c.want, 1e-12) << c.name;
        EXPECT_NEAR(distance(p.s.at(0), {c.vertex_x, 0, 2.5}), 0.0, 1e-9) << c.name;
        EXPECT_EQ(p.s.vertices[0].fix_state, 3) << c.name;
    }
}
