/*
 * Tests what happens to a group of faces around the ordering: the check whether its gaps need a
 * fix at all, the dispatch of ordered faces to the solver for their surface kind, and the driver
 * that joins these steps. The gap check runs on small hand-written tables. The dispatch reads its
 * solvers from the global fix_group_solvers, so tests swap in counting or failing functions and
 * put the old table back afterwards. The driver is judged by the trace it writes while
 * fix_solid_debug is on.
 */
#include "fixer/constraints/fix_group_dispatch.h"

#include <gtest/gtest.h>

#include "fixer/driver/fix_solid.h"
#include "fixer/solvers/surface_solvers.h"
#include "tests/fixer/constraints/constraint_fixtures.h"

using namespace constraint_test;

namespace {

constexpr double kGap = 1e-6;

// Face 0 (surface 100) meets face 1 (surface 200) along edge rows 0 and 1;
// edge 0 runs from vertex row 0 to vertex row 1. Vertex 0 lies on surfaces
// 100, 200 and 300.
struct Gap_Tables {
    // The face and vertex rows below point into these arrays of the same object, so a case can
    // change a gap through g0 or g1. A copied Gap_Tables would still point at the arrays of the
    // original; build each one in place.
    int edges0[2] = {0, 1}, edges1[2] = {0, 1};
    Face_Edge_Map faces[2] = {{1, 2, 2, edges0}, {2, 2, 2, edges1}};
    Edge_Data edges[2] = {{11, 0, 1, 100, 200, EDGE_TANGENT, 0, 0, 0, 0, 0, 0, 0},
                          {12, 1, 0, 100, 200, EDGE_TANGENT, 0, 0, 0, 0, 0, 0, 0}};
    int s0[3] = {100, 200, 300}, s1[2] = {100, 200};
    // Each gap belongs to the surface at the same index in s0 or s1: g0[1] is the distance of
    // vertex 0 from surface 200, g1[0] that of vertex 1 from surface 100.
    double g0[3] = {0, 0, 0}, g1[2] = {0, 0};
    int e0[3] = {0, 1, -1}, e1[2] = {0, 1};
    Vertex_Data vertices[2] = {{21, 3, 3, s0, g0, nullptr, e0, 0, {-1, -1, -1}, {-1, -1}},
                               {22, 2, 2, s1, g1, nullptr, e1, 0, {-1, -1, -1}, {-1, -1}}};
    Records rec{2};
    const int group[2] = {0, 1};
    Gap_Tables(bool point)
    {
        rec[0].surf_gco_id = 100;
        rec[1].surf_gco_id = 200;
        // Only face 0 gets constraints, so each positive answer comes from its side of the pair.
        // The point constraint names vertex row 1 with gco id 22.
        give(&rec[0], {towards(CONSTRAINT_IDENTICAL, 1, 200)},
             point ? std::vector<constraint_item>{towards(CONSTRAINT_VERTEX, 1, 22)}
                   : std::vector<constraint_item>{});
    }
    int test() { return constraint_gaps_exceed_tol(rec.r, faces, edges, vertices, 2, group, kGap); }
};

} // namespace

TEST(ConstraintGaps, StrictTestsAlongTheFirstEdgeTowardsEachNeighbour)
{
    struct Case {
        const char* name;
        // A plain function pointer, so the lambdas in the table cannot capture; they reach kGap
        // because it is a constant at namespace scope.
        void (*change)(Gap_Tables&);
        bool point;
        int expected;
    } cases[] = {
        {"every gap zero", [](Gap_Tables&) {}, false, 0},
        {"gaps equal to the tolerance",
         [](Gap_Tables& t) {
             // The comparison is strict: gaps of exactly 1e-6 pass here, while 1.5e-6 in the next
             // cases is too much.
             t.edges[0].curve_gap1 = t.edges[0].curve_gap2 = t.edges[0].surface_gap = kGap;
             t.g0[0] = t.g0[1] = kGap;
         },
         false, 0},
        {"surface gap over it", [](Gap_Tables& t) { t.edges[0].surface_gap = 1.5 * kGap; }, false,
         1},
        {"second curve gap over it", [](Gap_Tables& t) { t.edges[0].curve_gap2 = 1.5 * kGap; },
         false, 1},
        {"second edge to the same surface over it",
         [](Gap_Tables& t) { t.edges[1].surface_gap = 1.0; }, false, 0},
        {"end vertex off the neighbour's surface", [](Gap_Tables& t) { t.g0[1] = 1.0; }, false, 1},
        {"end vertex off a third surface only", [](Gap_Tables& t) { t.g0[2] = 1.0; }, false, 0},
        {"point constraint's vertex off a surface", [](Gap_Tables& t) { t.g1[0] = 1.0; }, true, 1},
    };
    for (const Case& c : cases) {
        Gap_Tables t(c.point);
        c.change(t);
        EXPECT_EQ(t.test(), c.expected) << c.name;
    }
}

namespace {

// Counts the solver calls by kind.
int calls[4];
int count_psurf(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*,
                double)
{
    ++calls[0];
    return 0;
}
int count_tcyl(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*,
               double, double)
{
    ++calls[1];
    return 0;
}
int count_srev(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*,
               double, double)
{
    ++calls[2];
    // The one nonzero answer among the counting solvers, so that the test can follow it through to
    // the group's result.
    return 2;
}
int count_plane(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*)
{
    ++calls[3];
    return 0;
}

// Saves the global solver table when constructed and restores it when the scope ends, also after a
// fatal assertion. Declare it before the first change to the table.
struct Solver_Table {
    Fix_Group_Solvers saved = fix_group_solvers;
    ~Solver_Table() { fix_group_solvers = saved; }
};

// Faces on a psurface, a tcyl, a srev, two planes and a cylinder.
struct Kinds_Scene {
    Model m{16};
    Records rec{6};
    Kinds_Scene()
    {
        // Braced initialisers are evaluated from left to right, so the surfaces are added in the
        // order written and face f gets the kind at position f.
        const int ids[6] = {
            m.add(GCO_PSURFACE, make_net(1, 1, uniform_knots(2, 1), uniform_knots(2, 1),
                                         [](int i, int j) {
                                             return std::vector<double>{double(j), double(i), 0};
                                         })),
            m.add(GCO_TCYLINDER, circle_tcyl(1)),
            m.add(GCO_SREVOLUTION, cylinder_srev(1)),
            m.add(GCO_PLANE, plane_z(0)),
            m.add(GCO_PLANE, plane_z(1)),
            m.add(GCO_CYLINDER, cylinder(1))};
        for (int f = 0; f < 6; ++f) rec[f].surf_gco_id = ids[f];
    }
};

} // namespace

TEST(SolveFixGroup, FacesWithNothingBeforeStayButPsurfacesAlwaysGoToTheirSolver)
{
    Solver_Table keep;
    fix_group_solvers = Fix_Group_Solvers{count_psurf, count_tcyl, count_srev, count_plane};
    Kinds_Scene s;
    for (int f : {1, 2, 3, 5}) add_before(&s.rec[f], 4); // plane 4 and the psurface have none
    // The srev comes before plane 3 and the cylinder. Its 2 must outlast the 0 of the plane
    // solver, and the faces behind it must still be handled.
    const int order[6] = {4, 0, 1, 2, 3, 5};
    std::fill(calls, calls + 4, 0);
    Debug_Log log;
    EXPECT_EQ(solve_fix_group(&s.m.b, s.rec.r, nullptr, nullptr, nullptr, 6, order, 1e-6, 1e-3), 2);
    EXPECT_EQ(calls[0], 1);
    EXPECT_EQ(calls[1], 1);
    EXPECT_EQ(calls[2], 1);
    EXPECT_EQ(calls[3], 1); // plane 3 only
    const std::string text = log.text();
    // Faces 0, 1, 2, 3 and 5 are traced; plane 4 is skipped because nothing stands before it.
    EXPECT_EQ(count_of(text, "Constrain surface "), 5);
    // The cylinder face has its trace and no solver.
    EXPECT_EQ(count_of(text, "Constrain surface " + std::to_string(s.rec[5].surf_gco_id) + "\n"),
              1);
    EXPECT_EQ(count_of(text, "Constrain surface " + std::to_string(s.rec[4].surf_gco_id) + "\n"),
              0);
}

TEST(SolveFixGroup, TheSolversAnswerFailureWithoutTablesAndAnUninstalledKindToo)
{
    Solver_Table keep;
    Kinds_Scene s;
    // Gives every face a before entry, even face 4 itself, so that none is skipped for having an
    // empty list.
    for (int f = 0; f < 6; ++f) add_before(&s.rec[f], 4);
    const int order[6] = {0, 1, 2, 3, 4, 5};
    // An empty table and the installed solvers without their tables both end in -5, so the code
    // alone does not tell the two causes apart.
    fix_group_solvers = Fix_Group_Solvers{};
    EXPECT_EQ(solve_fix_group(&s.m.b, s.rec.r, nullptr, nullptr, nullptr, 6, order, 1e-6, 1e-3),
              -5);
    install_surface_solvers();
    EXPECT_EQ(solve_fix_group(&s.m.b, s.rec.r, nullptr, nullptr, nullptr, 6, order, 1e-6, 1e-3),
              -5);
}

namespace {

// Two plane faces on coplanar planes of their own, joined by a tangent edge
// (their only shared edge); face B also meets, along another tangent edge, a
// face outside the solid when outside is set.
struct Coplanar_Pair {
    Face_Set s;
    int a, b;
    Coplanar_Pair(bool outside)
    {
        // Two unit squares side by side in z = 0: face a spans x from 0 to 1, face b from 1 to 2,
        // and they meet along x = 1.
        const int v[6] = {s.vertex(0, 0, 0), s.vertex(1, 0, 0), s.vertex(1, 1, 0),
                          s.vertex(0, 1, 0), s.vertex(2, 0, 0), s.vertex(2, 1, 0)};
        const int shared = s.edge(v[1], v[2]);
        const int pa = s.surface(GCO_PLANE, plane_z(0));
        // The origin differs but the plane is again z = 0, so the faces lie on two separate
        // records of one plane.
        const int pb = s.surface(GCO_PLANE, plane_at({5, 0, 0}, {1, 0, 0}, {0, 1, 0}));
        a = s.face(pa, {s.edge(v[0], v[1]), shared, s.edge(v[2], v[3]), s.edge(v[3], v[0])});
        const int far = s.edge(v[4], v[5]);
        // The loop of b runs v1, v4, v5, v2 and back to v1. The shared edge was made from v1 to
        // v2, so b uses it backwards, hence the -1.
        b = s.face(pb, {s.edge(v[1], v[4]), far, s.edge(v[5], v[2]), shared}, {1, 1, 1, -1});
        if (outside) s.m.face(s.surface(GCO_PLANE, plane_z(0.5)), {1}, {far});
        s.finish();
        s.tangent(shared);
        if (outside) s.tangent(far);
    }
    std::string run(bool debug, double gap)
    {
        // Index 1 is the shared edge because of its place in the edge list of face a; reordering
        // that list would set the gap on another edge.
        s.edge_data(s.m.rec<GCO_Face>(a)->edgeptr[1]).surface_gap = gap;
        Log_Capture plain;
        // The log is open in both runs, so a missing trace can only be due to fix_solid_debug.
        progress_log.debug_on = 1;
        progress_log.info_on = 1;
        fix_solid_debug = debug ? 1 : 0;
        fix_face_groups(&s.m.b, 0, 1e-3, 1e-6, &s.t);
        // The switch is global and would otherwise stay on for later tests.
        fix_solid_debug = 0;
        return plain.text();
    }
};

struct Driver_Case {
    const char* name;
    bool outside;
    double gap;
    Plane_Solver plane; // null: the built plane solver
    const char* trace;
};

int plane_fails(GCO_Block*, int, surface_constraints*, Face_Edge_Map*, Edge_Data*, Vertex_Data*)
{
    return -1;
}

} // namespace

TEST(FixFaceGroups, TheDriverTracesEachGroupsFateOnlyWithTheSwitch)
{
    const Driver_Case cases[] = {
        {"gaps within the tolerance", false, 0.0, nullptr, "Automatic Yippee - no fix needed\n"},
        {"ordered, a solver fails", false, 1.0, plane_fails, "Whoops\n"},
        {"ordered and solved", false, 1.0, nullptr, "Yippee\n"},
        // The neighbour outside the solid has no face (face_id -1): the two
        // faces' sweeps end before it can be deleted.
        {"a constraint that cannot be ordered", true, 1.0, nullptr, "Rats\n"},
    };
    for (const Driver_Case& c : cases) {
        Solver_Table keep;
        install_surface_solvers();
        // Must follow the install call, which would otherwise put the built plane solver back over
        // the failing one.
        if (c.plane) fix_group_solvers.plane = c.plane;
        for (bool debug : {false, true}) {
            // A new pair for each run, so that a fix made in the first cannot close the gaps that
            // the second relies on.
            Coplanar_Pair pair(c.outside);
            const std::string text = pair.run(debug, c.gap);
            EXPECT_EQ(count_of(text, c.trace), debug ? 1 : 0) << c.name << " debug " << debug;
            for (const char* other : {"Yippee", "Whoops", "Rats"}) {
                // Skips the word that the expected trace itself contains. The newline added below
                // keeps "Yippee" from matching the automatic line, where more text follows the
                // word.
                if (std::string(c.trace).find(other) != std::string::npos) continue;
                EXPECT_EQ(count_of(text, std::string(other) + "\n"), 0) << c.name << other;
            }
        }
    }
}
