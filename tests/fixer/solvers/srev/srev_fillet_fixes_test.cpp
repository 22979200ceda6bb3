#include "fixer/solvers/srev/srev_fillet_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// A fillet srev S (face 0) against block surfaces on faces 1, 2, ...: a type
// 10 constraint towards each, and one shared arc edge each when asked.
std::vector<constraint_item> fillet_items(size_t n)
{
    return std::vector<constraint_item>(n, towards(CONSTRAINT_FILLET, 0, 0));
}

struct Fillet : Srev_Faces {
    std::vector<int>& block = others;
    std::vector<int> list;
    Fillet(GCO_Srev* own, const std::vector<std::pair<int, void*>>& surfaces)
        : Srev_Faces(own, surfaces, fillet_items(surfaces.size()))
    {
        for (size_t k = 0; k < surfaces.size(); ++k) list.push_back(static_cast<int>(k));
    }
    // An arc edge between S and block surface k: radius r about (0, 0, z).
    int arc(int k, double r, double z)
    {
        return shared_arc(k, {0, 0, z}, {1, 0, 0}, {0, 1, 0}, r, 0, 1);
    }
    int run()
    {
        return fix_srev_type10(s.context(), 0, S, static_cast<int>(list.size()), list.data());
    }
    Vec3 centre() { return centre_of(circle()); }
};

// A fillet: the arc of radius rho about c in the xz plane, about an axis
// along z through (ax, 0).
GCO_Srev* fillet(const Vec3& c, double rho, double ax = 0.05)
{
    return srev_on({ax, 0, 0}, {ax, 0, 1}, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 0, 1}, rho, -3, 3));
}

// A cylinder srev of radius r about the line through p along d.
GCO_Srev* cylinder_on(const Vec3& p, const Vec3& d, double r, const Vec3& off)
{
    return srev_on(p, {p.x + d.x, p.y + d.y, p.z + d.z}, GCO_STRING,
                   line_string(p.x + r * off.x, p.y + r * off.y, p.z + r * off.z,
                               p.x + d.x + r * off.x, p.y + d.y + r * off.y,
                               p.z + d.z + r * off.z));
}

GCO_Srev* wall(double R)
{
    return cylinder_on({0, 0, 0}, {0, 0, 10}, R, {1, 0, 0});
}

} // namespace

TEST(SrevType10, OneCylinderPutsTheArcCentreAtItsRadiusLessOrMoreTheArcs)
{
    struct Case {
        const char* name;
        double x;    // the arc centre's distance from the axis
        double rho;  // the arc's radius
        double want; // afterwards
    } cases[] = {
        {"inside", 7.5, 2.0, 8.0},
        {"outside", 12.5, 2.0, 12.0},
        {"a sphere cap: radius equal to the cylinder's", 0.02, 10.0, 0.0},
    };
    for (const Case& c : cases) {
        Fillet f(fillet({c.x, 0, 3}, c.rho), {{GCO_SREVOLUTION, wall(10)}});
        const int e = f.arc(0, 10.01, 3);
        ASSERT_EQ(f.run(), 0) << c.name;
        EXPECT_NEAR(distance(f.centre(), {c.want, 0, 3}), 0.0, 1e-12) << c.name;
        // The axis onto the cylinder's, and through the centre.
        EXPECT_NEAR(distance(f.axis(0), {0, 0, 0}), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(distance(f.axis(1), {0, 0, 1}), 0.0, 1e-12) << c.name;
        // The edge: the cylinder's circle at the centre's level.
        EXPECT_NEAR(distance(centre_of(f.s.curve<GCO_Conic>(e)), {0, 0, 3}), 0.0, 1e-12) << c.name;
        EXPECT_NEAR(f.s.curve<GCO_Conic>(e)->hmajor, 10.0, 1e-12) << c.name;
    }
}

TEST(SrevType10, AnArcCentredOnTheBlockAxisHasNoDirectionToMoveIn)
{
    // Radii 2 and 10 differ (a torus block), but the centre lies on the axis:
    // S stays as it was, no NaN written.
    struct Case {
        const char* name;
        std::vector<std::pair<int, void*>> block;
    } cases[] = {
        {"a cylinder", {{GCO_SREVOLUTION, wall(10)}}},
        {"a cone",
         {{GCO_SREVOLUTION,
           srev_on({0, 0, 0}, {0, 0, 1}, GCO_STRING, line_string(5, 0, 0, 10, 0, 5))}}},
        {"two coaxial surfaces",
         {{GCO_SREVOLUTION, wall(10)},
          {GCO_SREVOLUTION,
           srev_on({0, 0, 0}, {0, 0, 1}, GCO_STRING, line_string(10, 0, 5, 20, 0, 15))}}},
    };
    for (Case& c : cases) {
        Fillet f(fillet({0, 0, 3}, 2.0, 0.0), c.block);
        f.arc(0, 10, 3);
        EXPECT_EQ(f.run(), -1) << c.name;
        EXPECT_EQ(distance(f.centre(), {0, 0, 3}), 0.0) << c.name;
        EXPECT_TRUE(std::isfinite(f.axis(1).x)) << c.name;
    }
}

TEST(SrevType10, AConeBlockPutsTheCentreAtTheArcsRadiusFromItsLine)
{
    // The cone 5 + z (45 degrees); the arc of radius 1 about (6.5, 0, 3).
    Fillet f(fillet({6.5, 0, 3}, 1.0),
             {{GCO_SREVOLUTION,
               srev_on({0, 0, 0}, {0, 0, 1}, GCO_STRING, line_string(5, 0, 0, 10, 0, 5))}});
    const int e = f.arc(0, 7.3, 2.2);
    ASSERT_EQ(f.run(), 0);
    // Foot on the cone line (7.25, 2.25); the centre 1 from it towards the old one.
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(distance(f.centre(), {7.25 - h, 0, 2.25 + h}), 0.0, 1e-12);
    const GCO_Conic* k = f.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(k->hmajor, 7.25, 1e-12);
    EXPECT_NEAR(distance(centre_of(k), {0, 0, 2.25}), 0.0, 1e-12);
}

TEST(SrevType10, AxesThatMeetMakeACornerThere)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, void*>> block;
        Vec3 corner;
    } cases[] = {
        {"three axes through one point",
         {{GCO_SREVOLUTION, cylinder_on({1, 2, 3}, {1, 0, 0}, 1, {0, 1, 0})},
          {GCO_SREVOLUTION, cylinder_on({1, 2, 3}, {0, 1, 0}, 1, {1, 0, 0})},
          {GCO_SREVOLUTION, cylinder_on({1, 2, 3}, {0, 0, 1}, 1, {1, 0, 0})}},
         {1, 2, 3}},
        {"lines 0 and 1 parallel, 0 and 2 meeting",
         {{GCO_SREVOLUTION, cylinder_on({1, 2, 3}, {1, 0, 0}, 1, {0, 1, 0})},
          {GCO_SREVOLUTION, cylinder_on({1, 5, 3}, {1, 0, 0}, 1, {0, 1, 0})},
          {GCO_SREVOLUTION, cylinder_on({4, 2, 0}, {0, 0, 1}, 1, {1, 0, 0})}},
         {4, 2, 3}},
    };
    for (Case& c : cases) {
        Fillet f(fillet({1.1, 2.1, 3.1}, 1.0), c.block);
        for (int k = 0; k < 3; ++k) f.arc(k, 1.5, 0.5);
        f.run();
        EXPECT_NEAR(distance(f.centre(), c.corner), 0.0, 1e-12) << c.name;
        // S's axis moved through the corner.
        const Vec3 a0 = f.axis(0);
        EXPECT_NEAR(std::hypot(a0.x - c.corner.x, a0.y - c.corner.y), 0.0, 1e-12) << c.name;
    }
}

TEST(SrevType10, TwoParallelCylindersFallBackToTheFirstAxisAndFail)
{
    Fillet f(fillet({0.5, 2.1, 3}, 1.0, 0.0),
             {{GCO_SREVOLUTION, cylinder_on({0, 0, 0}, {1, 0, 0}, 1, {0, 1, 0})},
              {GCO_SREVOLUTION, cylinder_on({0, 5, 0}, {1, 0, 0}, 1, {0, 1, 0})}});
    const int e = f.arc(0, 1.5, 0.5);
    Debug_Log log;
    EXPECT_EQ(f.run(), -1);
    EXPECT_TRUE(log.has("Error in fillet block centre calcs for type 10 constraint"));
    EXPECT_NEAR(distance(f.centre(), {0.5, 0, 0}), 0.0, 1e-12); // moved all the same
    EXPECT_EQ(f.s.curve<GCO_Conic>(e)->hmajor, 1.5);            // edges not refitted
}

TEST(SrevType10, TwoCoaxialBlockSurfacesPutTheCentreWhereTheirOffsetLinesMeet)
{
    // A cylinder of radius 10 and the 45 degree cone 10 + (z - 5) about z;
    // the arc of radius 2: offset lines r = 12 and z = r - 7 + ... meet at
    // (12, 7 - 2 sqrt 2).
    Fillet f(fillet({12.3, 0, 4}, 2.0, 0.0),
             {{GCO_SREVOLUTION, wall(10)},
              {GCO_SREVOLUTION,
               srev_on({0, 0, 0}, {0, 0, 1}, GCO_STRING, line_string(10, 0, 5, 20, 0, 15))}});
    f.arc(0, 10, 4);
    f.arc(1, 12.5, 7.5);
    EXPECT_EQ(f.run(), 0);
    EXPECT_NEAR(distance(f.centre(), {12, 0, 7 - 2 * std::sqrt(2.0)}), 0.0, 1e-12);
}

TEST(SrevType10, ABlockThatCannotBeSetIsReported)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, void*>> block;
        const char* text;
    } cases[] = {
        {"only a tcyl of a straight generator",
         {{GCO_TCYLINDER,
           tcyl_on({0, 0, 0}, {0, 10, 0}, GCO_STRING, line_string(0, 0, 0, 1, 0, 0))}},
         "Error in fillet block set for type 10 constraint"},
        {"four surfaces",
         {{GCO_SREVOLUTION, wall(10)},
          {GCO_SREVOLUTION, wall(11)},
          {GCO_SREVOLUTION, wall(12)},
          {GCO_SREVOLUTION, wall(13)}},
         "Error 4 in fillet block set for type 10 constraint"},
        {"a plane only",
         {{GCO_PLANE, plane_z(0)}},
         "Error 0 in fillet block set for type 10 constraint"},
    };
    for (Case& c : cases) {
        Fillet f(fillet({7.5, 0, 3}, 2.0), c.block);
        Debug_Log log;
        EXPECT_EQ(f.run(), -1) << c.name;
        EXPECT_TRUE(log.has(c.text)) << c.name;
        EXPECT_EQ(distance(f.centre(), {7.5, 0, 3}), 0.0) << c.name;
    }
}

TEST(SrevType10AsType4, AStraightSrevAgainstAnArcSrevIsATypeFourPair)
{
    // Face 0 a cylinder, face 1 a torus: no block surface.
    Fillet f(wall(4), {{GCO_SREVOLUTION, fillet({3, 0, 0}, 1.0, 0.0)}});
    give(&f.s.rec[1], {towards(CONSTRAINT_FILLET, 0, f.S)});
    Debug_Log log;
    EXPECT_EQ(f.run(), -1); // the type 4 fix finds no shared edge
    EXPECT_TRUE(log.has("Error in location of srev type4 constraint edge"));
    EXPECT_EQ(item(f.s, 0, 0).type, CONSTRAINT_PARALLEL);
    EXPECT_EQ(item(f.s, 1, 0).type, CONSTRAINT_PARALLEL);
}

TEST(SrevType10Single, TheApexGoesOntoItsFourthSurfaceAtTheArcRadius)
{
    // A triangular face: an edge shared with the wall, two more against
    // surfaces X and Y; the apex also lies on the plane z = 0 (F).
    Fillet f(fillet({8, 0, 2.2}, 2.0), {{GCO_SREVOLUTION, wall(10)}});
    const int X = f.s.surface(GCO_PLANE, plane_at({0, 0, 0}, {1, 0, 0}, {0, 0, 1}));
    const int Y = f.s.surface(GCO_PLANE, plane_at({0, 0, 0}, {0, 1, 0}, {0, 0, 1}));
    const int F = f.s.surface(GCO_PLANE, plane_z(0));
    const int a = f.s.vertex(10, 0, 2), b = f.s.vertex(10 * std::cos(1.0), 10 * std::sin(1.0), 2);
    const int apex = f.s.vertex(8, 0.3, 0.15);
    const int shared = f.s.line(a, b, f.S, f.block[0]);
    const int ex = f.s.line(b, apex, f.S, X), ey = f.s.line(apex, a, f.S, Y);
    f.s.face_rows[0] = {shared, ex, ey};
    f.s.vertex_on(apex, {f.S, X, Y, F}, {0.1, 0.0, 0.0, 0.1});
    Vec3 target{0, 0, 2.2};
    int out = -1;
    Debug_Log log;
    ASSERT_EQ(
        fix_srev_type10_single(f.s.context(), 0, f.S, f.block[0], 2.0, {0, 0, 1}, &target, &out),
        1);
    EXPECT_TRUE(log.has("Srev type 10 single constraint - vertex"));
    EXPECT_NEAR(target.z, 2.0, 1e-12); // slid down to rho above F
    EXPECT_EQ(out, apex);
    EXPECT_NEAR(distance(f.s.at(apex), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_EQ(f.s.vertices[apex].fix_state, 4);
    EXPECT_EQ(f.s.vertices[apex].fix_ref[1], F);
    // Three surfaces, or a vertex already fixed: nothing slides.
    f.s.vertices[apex].fix_state = 2;
    target = {0, 0, 2.2};
    EXPECT_EQ(
        fix_srev_type10_single(f.s.context(), 0, f.S, f.block[0], 2.0, {0, 0, 1}, &target, &out),
        0);
    f.s.vertices[apex].fix_state = 0;
    f.s.vertex_on(apex, {f.S, X, Y}, {0.1, 0.0, 0.0});
    EXPECT_EQ(
        fix_srev_type10_single(f.s.context(), 0, f.S, f.block[0], 2.0, {0, 0, 1}, &target, &out),
        0);
    EXPECT_EQ(target.z, 2.2);
}

TEST(SrevEchoType10, TheEdgeBecomesTheBaseSurfacesCircleThroughItsVertices)
{
    // S the torus, N the wall of radius 10. With a fixed vertex at the arc
    // centre's level the circle lies there; with free vertices 0.05 above it,
    // at their level: the curve always runs through the vertices it ends at.
    for (bool held : {true, false}) {
        Fillet f(fillet({8, 0, 3}, 2.0, 0.0), {{GCO_SREVOLUTION, wall(10)}});
        f.s.rec[0].constraints[0].surf_gco_id = f.block[0];
        const int e = f.arc(0, 10.02, 3.05);
        if (held) {
            f.s.vertex_record(0)->org = Vec3{10, 0, 3};
            f.s.vertices[0].fix_state = 2;
        }
        const double z = held ? 3.0 : 3.05;
        ASSERT_EQ(fix_srev_echo_type10(f.s.context(), 0, f.S, 0), 0) << held;
        const GCO_Conic* k = f.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(k->hmajor, 10.0, 1e-9) << held;
        EXPECT_NEAR(centre_of(k).z, z, 1e-9) << held;
        EXPECT_NEAR(distance(f.s.at(1), {10 * std::cos(1.0), 10 * std::sin(1.0), z}), 0.0, 1e-9)
            << held;
    }
    // A pair that is no fillet and base: nothing.
    Fillet g(wall(4), {{GCO_SREVOLUTION, wall(10)}});
    g.s.rec[0].constraints[0].surf_gco_id = g.block[0];
    EXPECT_EQ(fix_srev_echo_type10(g.s.context(), 0, g.S, 0), -1);
}
