#include "fixer/solvers/srev/srev_elbow_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// An elbow S (face 0) and its neighbours on faces 1, 2, ... with one
// constraint of the given type towards each.
using Typed_Neighbours = std::vector<std::pair<int, std::pair<int, void*>>>;

std::vector<std::pair<int, void*>> surfaces_of(const Typed_Neighbours& n)
{
    std::vector<std::pair<int, void*>> out;
    for (const auto& k : n) out.push_back(k.second);
    return out;
}

std::vector<constraint_item> items_of(const Typed_Neighbours& n)
{
    std::vector<constraint_item> out;
    for (const auto& k : n) out.push_back(towards(k.first, 0, 0));
    return out;
}

struct Elbow : Srev_Faces {
    std::vector<int> list;
    Elbow(GCO_Srev* own, const Typed_Neighbours& neighbours)
        : Srev_Faces(own, surfaces_of(neighbours), items_of(neighbours))
    {
        for (size_t k = 0; k < neighbours.size(); ++k) list.push_back(static_cast<int>(k));
    }
    // An arc edge between S and neighbour k: radius r about c in the plane of x, y.
    int arc(int k, const Vec3& c, const Vec3& x, const Vec3& y, double r)
    {
        return shared_arc(k, c, x, y, r, 0.3, 1.3);
    }
    int run()
    {
        return fix_srev_type11(s.context(), 0, S, static_cast<int>(list.size()), list.data());
    }
};

// The elbow about the line x = 3, z = z0 along y, its circle of radius 1
// about c in the plane z = 0.
GCO_Srev* elbow(const Vec3& c, double z0 = 0.0)
{
    return srev_on({3, 0, z0}, {3, 1, z0}, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 1, 0}, 1, -3, 3));
}

// Pipes of radius 1: along z up to the origin, and along x from (3, 0, 3).
std::pair<int, void*> pipe_up()
{
    return {GCO_SREVOLUTION,
            srev_on({0, 0, -10}, {0, 0, 0}, GCO_STRING, line_string(1, 0, -10, 1, 0, 0))};
}
std::pair<int, void*> pipe_across()
{
    return {GCO_SREVOLUTION,
            srev_on({3, 0, 3}, {13, 0, 3}, GCO_STRING, line_string(3, 0, 4, 13, 0, 4))};
}

} // namespace

TEST(SrevType11, AnElbowInPlaceMovesNothingAndItsEdgeBecomesThePipesCircle)
{
    Elbow w(elbow({0, 0, 0}), {{CONSTRAINT_ELBOW, pipe_up()},
                               {CONSTRAINT_NONE, {GCO_SREVOLUTION, cylinder_srev(7)}}});
    const int e = w.arc(0, {0, 0, 0.01}, {1, 0, 0}, {0, 1, 0}, 1.01);
    // An edge against a surface neither in the block nor a plane: left alone.
    const int other = w.arc(1, {0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 2);
    Log_Capture log;
    ASSERT_EQ(w.run(), 0);
    EXPECT_FALSE(log.has("shift"));
    EXPECT_TRUE(log.has("srev type11 required curve " + std::to_string(w.s.curve_of(e))));
    EXPECT_EQ(distance(centre_of(w.circle()), {0, 0, 0}), 0.0);
    const GCO_Conic* k = w.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(k->hmajor, 1.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(k), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_EQ(w.s.curve<GCO_Conic>(other)->hmajor, 2.0);
}

TEST(SrevType11, AnElbowBetweenTwoPipesTurnsAboutTheBisectorOfTheirAxes)
{
    // A quarter elbow from the upright pipe to the level one; its circle 0.1
    // too far from its axis (the circle keeps its direction from the axis).
    Elbow w(elbow({-0.1, 0, 0}),
            {{CONSTRAINT_ELBOW, pipe_up()}, {CONSTRAINT_TOUCH, pipe_across()}});
    const int e0 = w.arc(0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
    const int e1 = w.arc(1, {3.01, 0, 3}, {0, 1, 0}, {0, 0, 1}, 1.0);
    ASSERT_EQ(w.run(), 0);
    EXPECT_NEAR(distance(w.axis(0), {3, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(w.circle()), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(std::fabs(normal_of(w.circle()).z), 1.0, 1e-12);
    // Each pipe's edge is its circle at the elbow's end.
    EXPECT_NEAR(distance(centre_of(w.s.curve<GCO_Conic>(e0)), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(w.s.curve<GCO_Conic>(e1)), {3, 0, 3}), 0.0, 1e-12);
}

TEST(SrevType11, ParallelPipesAreTakenAsTheFirstAlone)
{
    Elbow w(elbow({0.1, 0, 0}), {{CONSTRAINT_ELBOW, pipe_up()},
                                 {CONSTRAINT_ELBOW,
                                  {GCO_SREVOLUTION, srev_on({6, 0, -10}, {6, 0, 0}, GCO_STRING,
                                                            line_string(7, 0, -10, 7, 0, 0))}}});
    w.arc(0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
    w.arc(1, {6, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
    ASSERT_EQ(w.run(), 0);
    EXPECT_NEAR(distance(centre_of(w.circle()), {0, 0, 0}), 0.0, 1e-12);
}

TEST(SrevType11, ABlockOfAnotherSizeIsReportedAndNothingChanges)
{
    struct Case {
        const char* name;
        Typed_Neighbours n;
        const char* text;
    } cases[] = {
        {"three pipes",
         {{CONSTRAINT_ELBOW, pipe_up()},
          {CONSTRAINT_ELBOW, pipe_across()},
          {CONSTRAINT_TOUCH, {GCO_SREVOLUTION, cylinder_srev(2)}}},
         "Error 3 in fillet block set for type 11 constraint"},
        {"two coaxial tcyls",
         {{CONSTRAINT_ELBOW, pipe_up()},
          {CONSTRAINT_RULING, {GCO_TCYLINDER, circle_tcyl(1)}},
          {CONSTRAINT_RULING, {GCO_TCYLINDER, circle_tcyl(2)}}},
         "Error 2 in fillet block set for type 6 constraint"},
    };
    for (Case& c : cases) {
        Elbow w(elbow({0.1, 0, 0}), c.n);
        Log_Capture log;
        EXPECT_EQ(w.run(), -1) << c.name;
        EXPECT_TRUE(log.has(c.text)) << c.name;
        EXPECT_EQ(distance(centre_of(w.circle()), {0.1, 0, 0}), 0.0) << c.name;
    }
}

TEST(SrevType11, AnElbowOnTheAxisOfACoaxialTcylTakesThePipesLevel)
{
    // The tcyl of radius 1 about the line x = 3.05, z = 0 along y: S's axis
    // goes onto it; the pipe gives the circle.
    Elbow w(
        elbow({0.1, 0, 0}, 0.02),
        {{CONSTRAINT_ELBOW, pipe_up()},
         {CONSTRAINT_RULING,
          {GCO_TCYLINDER, tcyl_on({0, 0, 0}, {0, 10, 0}, GCO_CONIC,
                                  arc_in({3.05, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, 0, 2 * kPi))}}});
    w.arc(0, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
    w.arc(1, {3.05, 5, 0}, {1, 0, 0}, {0, 0, 1}, 1.0);
    Log_Capture log;
    ASSERT_EQ(w.run(), 0);
    EXPECT_TRUE(log.has("Srev type 11c string pt 0 shift"));
    EXPECT_NEAR(distance(w.axis(0), {3.05, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(w.circle()), {0, 0, 0}), 0.0, 1e-12);
}

namespace {

// A point of the torus (the circle of radius 1 about (3, 0, 0) in the xz
// plane, about z) at generator angle u and turn v.
Vec3 on_torus(double u, double v)
{
    return Vec3{(3 + std::cos(u)) * std::cos(v), (3 + std::cos(u)) * std::sin(v), std::sin(u)};
}

struct Plane_Edge {
    Scene s;
    int S, P, e;
    Plane_Edge(double u0, double u1)
    {
        S = s.surface(GCO_SREVOLUTION, srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                                               arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -3, 3)));
        P = s.surface(GCO_PLANE, plane_z(std::sin(u0)));
        const Vec3 a = on_torus(u0, 0.2), b = on_torus(u1, 1.0);
        const int v0 = s.vertex(a.x, a.y, a.z), v1 = s.vertex(b.x, b.y, b.z);
        e = s.line(v0, v1, P, S);
    }
};

} // namespace

TEST(SrevType11V6Edge, ThePlaneEdgeIsTheElbowsCircleWhereItsHeldVerticesAre)
{
    struct Case {
        const char* name;
        double u1; // the second held vertex (the first at 0.5)
        double u;  // the circle's
    } cases[] = {
        {"0.05 apart: their mean", 0.55, 0.525},
        {"0.2 apart: the first", 0.7, 0.5},
    };
    for (const Case& c : cases) {
        Plane_Edge p(0.5, c.u1);
        p.s.vertices[0].fix_state = 2;
        p.s.vertices[1].fix_state = 3;
        ASSERT_EQ(fix_srev_type11v6_edge(p.s.context(), p.e), 0) << c.name;
        ASSERT_EQ(p.s.curve_type(p.e), GCO_CONIC) << c.name;
        const GCO_Conic* k = p.s.curve<GCO_Conic>(p.e);
        EXPECT_NEAR(k->hmajor, 3 + std::cos(c.u), 1e-9) << c.name;
        EXPECT_NEAR(centre_of(k).z, std::sin(c.u), 1e-9) << c.name;
        EXPECT_EQ(distance(p.s.at(1), on_torus(c.u1, 1.0)), 0.0) << c.name; // held: stays
    }
}

TEST(SrevType11V6Edge, WithoutAHeldVertexTheEdgeFailsAndOtherEdgesAreLeft)
{
    Plane_Edge p(0.5, 0.52);
    EXPECT_EQ(fix_srev_type11v6_edge(p.s.context(), p.e), -1);
    EXPECT_EQ(p.s.curve_type(p.e), GCO_STRING);
    // One held, the free one goes onto the circle with state 1.
    p.s.vertices[0].fix_state = 2;
    ASSERT_EQ(fix_srev_type11v6_edge(p.s.context(), p.e), 0);
    EXPECT_NEAR(distance(p.s.at(1), on_torus(0.5, 1.0)), 0.0, 1e-9);
    EXPECT_EQ(p.s.vertices[1].fix_state, 1);
    // An edge between two planes is none of its business.
    Scene s;
    const int a = s.surface(GCO_PLANE, plane_z(0)), b = s.surface(GCO_PLANE, plane_z(1));
    const int v0 = s.vertex(0, 0, 0), v1 = s.vertex(1, 0, 0);
    const int e = s.line(v0, v1, a, b);
    EXPECT_EQ(fix_srev_type11v6_edge(s.context(), e), 0);
    EXPECT_EQ(s.curve_type(e), GCO_STRING);
}

TEST(SrevType11Conic, ACircleCentredOnTheElbowAxisIsRefused)
{
    GCO_Conic* c = arc_in({3, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1);
    Vec3 out{9, 9, 9};
    EXPECT_EQ(fix_srev_type11_conic(c, {3, 0, 0}, {0, 1, 0}, {0, 0, -10}, {0, 0, 1}, &out), -1);
    EXPECT_EQ(distance(centre_of(c), {3, 0, 0}), 0.0);
    EXPECT_EQ(out.x, 9.0);
    free_conic(&c);
}

TEST(SrevType11, TwoPipesAndACoaxialTcylGiveEachItsContactLevel)
{
    // The quarter elbow of the two pipes, its own axis also a tcyl's (radius
    // 2 about the line x = 3, z = 0 along y); the pipe up is reached through
    // a coaxial srev's own elbow constraint.
    Elbow w(elbow({0, 0, 0}),
            {{CONSTRAINT_RELATED, {GCO_SREVOLUTION, elbow({0, 0, 0})}},
             {CONSTRAINT_ELBOW, pipe_across()},
             {CONSTRAINT_RULING,
              {GCO_TCYLINDER, tcyl_on({0, -5, 0}, {0, 5, 0}, GCO_CONIC,
                                      arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 2, 0, 2 * kPi))}},
             {CONSTRAINT_NONE, pipe_up()}});
    give(&w.s.rec[1], {towards(CONSTRAINT_ELBOW, 4, w.others[3])});
    w.s.rec[4].surf_gco_id = w.others[3];
    const int up = w.arc(3, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1.0);
    w.arc(1, {3, 0, 3}, {0, 1, 0}, {0, 0, 1}, 1.0);
    const int inner = w.arc(2, {3, 0.02, 0}, {1, 0, 0}, {0, 0, 1}, 2.0);
    ASSERT_EQ(w.run(), 0);
    EXPECT_NEAR(distance(centre_of(w.circle()), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(centre_of(w.s.curve<GCO_Conic>(up)), {0, 0, 0}), 0.0, 1e-12);
    // The tcyl's circle at the level of the upright pipe's foot on the axis.
    EXPECT_NEAR(distance(centre_of(w.s.curve<GCO_Conic>(inner)), {3, 0, 0}), 0.0, 1e-12);
}
