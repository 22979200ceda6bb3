/*
 * Checks how srev_solver picks its fixes for a surface on face 0. Constraints towards faces listed
 * as solved before it are its dependencies: with none it does nothing, with one it runs that
 * type's fix, and with several it runs a combined fix, or lets one lead and gives the others echo
 * fixes on their edges. A test sets constraints, earlier faces and shared edges, then runs the
 * solver and reads the geometry or the log, which shows which fix ran and in what order. The last
 * test reaches the solver through the group pass.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "fixer/constraints/fix_group_dispatch.h"
#include "fixer/solvers/surface_solvers.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// A srev S on face 0 with neighbours on faces 1, 2, ...: a face constraint of
// the given type towards each, their faces listed before S's in the order
// given, and the edges each shares with S.
struct Group : Srev_Faces {
    Group(GCO_Srev* own, const std::vector<std::pair<int, void*>>& neighbours)
        : Srev_Faces(own, neighbours, {})
    {}
    void constraints(const std::vector<int>& types, const std::vector<constraint_item>& points = {})
    {
        std::vector<constraint_item> items;
        // Item k points to face k + 1 because S itself is face 0. The types must therefore follow
        // the order of the neighbours given to the constructor.
        for (size_t k = 0; k < types.size(); ++k)
            items.push_back(towards(types[k], static_cast<int>(k) + 1, others[k]));
        give(&s.rec[0], items, points);
    }
    void before(const std::vector<int>& faces)
    {
        for (int f : faces) add_before(&s.rec[0], f);
    }
    int line(int k, const Vec3& a, const Vec3& b) { return shared_line(k, a, b); }
    int run()
    {
        Fix_Context c = s.context();
        return srev_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data,
                           c.gap_tol, c.tol);
    }
};

// The radius 2 cylinder along x whose axis is at (y, z).
GCO_Srev* cylinder_along_x(double y, double z)
{
    // The generator lies straight below the axis, at z - 2, which makes the radius 2. With the
    // axis at z = 2.1 the cylinder hangs 0.1 above the plane z = 0, the error most tests here
    // start from.
    return srev_on({0, y, z}, {10, y, z}, GCO_STRING, line_string(0, y, z - 2, 10, y, z - 2));
}

GCO_Plane* plane_y0()
{
    // The directions are z then x, so that their cross product, the normal, is +y and points to
    // the side where the cylinder stands.
    return plane_at({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
}

} // namespace

TEST(SrevSolver, NothingBeforeTheFaceLeavesItAlone)
{
    Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}});
    // The constraint alone is not enough: face 1 is not listed as solved before, so it is no
    // dependency. The axis keeps its 2.1 and nothing is logged.
    g.constraints({CONSTRAINT_TOUCH});
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    EXPECT_TRUE(log.text().empty());
    EXPECT_EQ(g.axis(0).z, 2.1);
}

TEST(SrevSolver, ASingleDependencyOfATypeWithoutAFixFails)
{
    for (int type : {CONSTRAINT_POINT, CONSTRAINT_VERTEX, CONSTRAINT_ELBOW,
                     CONSTRAINT_FLAT_PARALLEL, CONSTRAINT_FLAT_PERPENDICULAR}) {
        Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}});
        g.constraints({type});
        g.before({1});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1) << type;
        const std::string text = log.text(), t = std::to_string(type);
        const size_t required = text.find("Srev solver type " + t + " required");
        ASSERT_NE(required, std::string::npos) << type;
        // The search starts at the first message, so it also proves the order: the type is
        // announced before its failure is reported.
        EXPECT_NE(text.find("Srev solver type " + t + " Error", required), std::string::npos);
    }
}

TEST(SrevSolver, ASingleDependencyRunsTheFixOfItsType)
{
    {
        Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}});
        g.constraints({CONSTRAINT_TOUCH});
        g.before({1});
        g.line(0, {1, 2, 0.1}, {9, 2, 0.1});
        EXPECT_EQ(g.run(), 0);
        // The axis drops from 2.1 to the cylinder's radius, 2, above the plane.
        EXPECT_NEAR(g.axis(0).z, 2.0, 1e-12); // stood on the plane
    }
    {
        // A fillet against a face that is no block surface: type 10 with a
        // list of one entry (its block set fails).
        Group g(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                        arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1, 1)),
                {{GCO_PLANE, plane_z(0)}});
        g.constraints({CONSTRAINT_FILLET});
        g.before({1});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1);
        EXPECT_TRUE(log.has("Error 0 in fillet block set for type 10 constraint"));
        EXPECT_TRUE(log.has("Srev solver type 10 Error"));
    }
}

TEST(SrevSolver, ACoaxialDependencyLeadsAndTheOthersGetEchoFixes)
{
    // Found in the order plane (type 5), coaxial srev (type 3): the type 3 leads.
    Group g(srev_on({0, 0.01, 2}, {10, 0.01, 2}, GCO_STRING, line_string(0, 0.01, 0, 10, 0.01, 0)),
            {{GCO_PLANE, plane_z(0)}, {GCO_SREVOLUTION, cylinder_along_x(0, 2)}});
    // The type 5 comes first in the list, so a solver that simply took the first dependency as
    // leader would fail here.
    g.constraints({CONSTRAINT_TOUCH, CONSTRAINT_RELATED});
    g.before({1, 2});
    g.line(0, {1, 0.05, 0.01}, {9, -0.05, 0.02});
    g.line(1, {1, 0, 4}, {9, 0, 4});
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    const std::string text = log.text();
    const size_t lead = text.find("srev solver type 3 used  returns 0");
    ASSERT_NE(lead, std::string::npos);
    // Searching from the lead's message onwards is what shows that the plane's echo ran after the
    // coaxial fix and so worked on the moved axis.
    EXPECT_NE(text.find("srev type5 curve", lead), std::string::npos); // the echo, after it
    EXPECT_NEAR(distance(g.axis(0), {0, 0, 2}), 0.0, 1e-12);
    // The vertex began at (1, 0.05, 0.01). With the axis now at y = 0, z = 2 and a radius of 2,
    // the line of contact with the plane is the x axis.
    EXPECT_NEAR(distance(g.s.at(0), {1, 0, 0}), 0.0, 1e-12);
}

TEST(SrevSolver, OfPipeAndProfileDependenciesTheLastFoundLeads)
{
    struct Case {
        const char* name;
        std::vector<int> types;
        const char* lead;
        const char* echo;
    } cases[] = {
        {"7 then 14",
         {CONSTRAINT_PIPE, CONSTRAINT_SAME_PROFILE},
         "srev solver type 14 used",
         "Srev edge fixer type 7 required"},
        {"14 then 7",
         {CONSTRAINT_SAME_PROFILE, CONSTRAINT_PIPE},
         "Error in srev type7 surfaces or generator curves",
         "Srev edge fixer type 14 required"},
    };
    for (const Case& c : cases) {
        Group g(cylinder_along_x(0, 2), {{GCO_SREVOLUTION, cylinder_along_x(0, 2)},
                                         {GCO_SREVOLUTION, cylinder_along_x(0, 2)}});
        g.constraints(c.types);
        g.before({1, 2});
        Debug_Log log;
        // The result is not checked, as only the log tells which type led. When the 7 leads, two
        // straight generators make it report an error, yet the 14 still reaches the edge fixer.
        g.run();
        EXPECT_TRUE(log.has(c.lead)) << c.name;
        // The further type 7 gets its echo (no edge: its location message).
        if (c.types[0] == CONSTRAINT_PIPE)
            EXPECT_TRUE(log.has("Error in location of srev echo type7 constraint edge")) << c.name;
        else
            EXPECT_TRUE(log.has(c.echo)) << c.name;
    }
}

TEST(SrevSolver, TwoWallsRunTheTwoWallFixUnlessPointConstraintsStand)
{
    {
        Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_y0()}});
        g.constraints({CONSTRAINT_TOUCH, CONSTRAINT_TOUCH});
        g.before({1, 2});
        g.line(0, {1, 2, 0.1}, {9, 2, 0.1});
        g.line(1, {1, 0, 2.1}, {9, 0, 2.1});
        EXPECT_EQ(g.run(), 0);
        // One move satisfies both walls: the axis ends 2 from z = 0 and 2 from y = 0.
        EXPECT_NEAR(distance(g.axis(0), {0, 2, 2}), 0.0, 1e-12);
    }
    {
        Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_y0()}});
        const int v = g.s.vertex(1, 2, 0);
        constraint_item point =
            towards(CONSTRAINT_POINT, v, g.s.vertices[v].vertex, POINT_ON_CURVE);
        // The point constraint goes into the separate point list, beside two touches that would
        // otherwise run the two-wall fix as above.
        g.constraints({CONSTRAINT_TOUCH, CONSTRAINT_TOUCH}, {point});
        g.before({1, 2});
        Debug_Log log;
        EXPECT_EQ(g.run(), 0);
        EXPECT_TRUE(log.has("point constraint ctype 0 itype 1"));
        EXPECT_TRUE(log.has("srev constraints - 1 point constraint (3 others) required"));
        // The solver returned 0 although it moved nothing, so here a zero result does not mean
        // that the surface was fitted.
        EXPECT_EQ(g.axis(0).z, 2.1);
    }
}

TEST(SrevSolver, DependenciesThatDoNotMatchTheFacesBeforeAreAnError)
{
    Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_y0()}});
    g.constraints({CONSTRAINT_TOUCH}); // towards face 1 only
    // Two earlier faces but a constraint towards only one of them: the counts disagree, and the
    // solver stops before it moves the surface.
    g.before({1, 2});
    Log_Capture log;
    EXPECT_EQ(g.run(), -1);
    EXPECT_TRUE(log.has("srev constraints - error in identifying dependencies"));
    EXPECT_EQ(g.axis(0).z, 2.1);
}

TEST(SrevSolver, APointConstraintWhoseVertexRowIsAFaceRowIsNoDependency)
{
    // Vertex row 1 is also face row 1: a point constraint of that vertex must
    // not count as a dependency towards face 1.
    Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_y0()}});
    // This vertex only takes up row 0, so that the next one gets row 1, the same number as the
    // first plane's face row. The assertion below guards that premise.
    g.s.vertex(5, 5, 5);
    const int v = g.s.vertex(1, 2, 0);
    ASSERT_EQ(v, 1);
    g.constraints({CONSTRAINT_TOUCH, CONSTRAINT_TOUCH},
                  {towards(CONSTRAINT_VERTEX, v, g.s.vertices[v].vertex)});
    g.before({1, 2});
    g.line(0, {1, 2, 0.1}, {9, 2, 0.1});
    g.line(1, {1, 0, 2.1}, {9, 0, 2.1});
    Log_Capture log;
    // Matching on the row number alone would count three dependencies for two earlier faces and
    // end in the error above. Unlike the CONSTRAINT_POINT in the two-wall test, this point
    // constraint does not hold the two-wall fix back either.
    EXPECT_EQ(g.run(), 0);
    EXPECT_FALSE(log.has("error in identifying dependencies"));
    EXPECT_NEAR(distance(g.axis(0), {0, 2, 2}), 0.0, 1e-12);
}

TEST(SrevSolver, FilletAndElbowEntriesChooseTheirBlockFixes)
{
    {
        // Types 5 and 10: the fillet fix once, with the whole list.
        Group g(srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                        arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1, -1, 1)),
                {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_y0()}});
        g.constraints({CONSTRAINT_TOUCH, CONSTRAINT_FILLET});
        g.before({1, 2});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1);
        // A count of exactly one shows that the fillet fix gets the list as a whole and is not
        // called again for each entry.
        EXPECT_EQ(count_of(log.text(), "Error 0 in fillet block set for type 10 constraint"), 1);
    }
    {
        // Types 3 and 11: the type 3 leads, the 11 gets no echo but a report.
        Group g(cylinder_along_x(0, 2),
                {{GCO_SREVOLUTION, cylinder_along_x(0, 2)}, {GCO_PLANE, plane_z(0)}});
        g.constraints({CONSTRAINT_RELATED, CONSTRAINT_ELBOW});
        g.before({1, 2});
        g.line(1, {1, 0, 0}, {9, 0, 0});
        Debug_Log log;
        g.run();
        EXPECT_TRUE(log.has("Srev edge fixer type 11 required"));
        EXPECT_TRUE(log.has("Missing contraint for surfaces"));
    }
    {
        // Types 5 and 12: nothing fits.
        Group g(cylinder_along_x(2, 2.1), {{GCO_PLANE, plane_z(0)}, {GCO_PLANE, plane_y0()}});
        g.constraints({CONSTRAINT_TOUCH, CONSTRAINT_FLAT_PARALLEL});
        g.before({1, 2});
        Debug_Log log;
        // Neither type leads and no combined fix takes the pair, so the solver names both types
        // and fails.
        EXPECT_EQ(g.run(), -1);
        EXPECT_TRUE(log.has("srev constraints - 2 dependencies required - types 5 12"));
    }
}

TEST(SrevSolver, ACylinderBetweenTwoPlanesIsSolvedThroughTheGroupPass)
{
    // Faces 0 and 1 the planes z = 0 and y = 0, face 2 the cylinder of radius
    // 2 whose axis stands 2.1 above z = 0: the group's order solves the planes
    // (nothing before them) and then the cylinder against both.
    Scene s;
    const int pz = s.surface(GCO_PLANE, plane_z(0)), py = s.surface(GCO_PLANE, plane_y0());
    const int S = s.surface(GCO_SREVOLUTION, cylinder_along_x(2, 2.1));
    const int a = s.vertex(1, 2, 0.1), b = s.vertex(9, 2, 0.1);
    const int c = s.vertex(1, 0, 2.1), d = s.vertex(9, 0, 2.1);
    // Each edge belongs to one plane and to S, and is listed in both of their faces, which is how
    // a fix finds the edge two faces share.
    const int e0 = s.line(a, b, pz, S), e1 = s.line(c, d, py, S);
    s.face({e0});
    s.face({e1});
    s.face({e0, e1});
    s.records({pz, py, S});
    give(&s.rec[2], {towards(CONSTRAINT_TOUCH, 0, pz), towards(CONSTRAINT_TOUCH, 1, py)});
    add_before(&s.rec[2], 0);
    add_before(&s.rec[2], 1);
    // The solver table is global. It is saved and put back so that installing the real solvers
    // does not leak into other tests, and the check in between is an EXPECT because a failing
    // ASSERT would return before the restore.
    const Fix_Group_Solvers saved = fix_group_solvers;
    install_surface_solvers();
    // The planes come before the cylinder, matching the faces listed as solved before face 2.
    const int order[3] = {0, 1, 2};
    Fix_Context ctx = s.context();
    EXPECT_EQ(solve_fix_group(&s.m.b, s.rec, ctx.face_data, ctx.edge_data, ctx.vertex_data, 3,
                              order, kGapTol, kFixTol),
              0);
    fix_group_solvers = saved;
    Vec3 a0, a1;
    axis_points(s.m.rec<GCO_Srev>(S), &a0, &a1);
    EXPECT_NEAR(distance(a0, {0, 2, 2}), 0.0, 1e-12);
    // The vertices follow their contact lines: b drops from z = 0.1 onto the plane z = 0, and c
    // from 2.1 to the new axis height 2 on the plane y = 0.
    EXPECT_NEAR(distance(s.at(b), {9, 2, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(s.at(c), {1, 0, 2}), 0.0, 1e-12);
    EXPECT_EQ(s.vertices[c].fix_state, 1);
}
