#include <gtest/gtest.h>

#include <cmath>

#include "fixer/solvers/surface_solvers.h"
#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

// T on face 0 with neighbours on faces 1, 2, ...: a face constraint of the
// given type towards each, the faces before T listed in the order given.
struct Group : Tcyl_Faces {
    Group(GCO_Tcyl* own, const std::vector<std::pair<int, void*>>& neighbours)
        : Tcyl_Faces(own, neighbours, {})
    {}
    void constraints(const std::vector<int>& types, const std::vector<constraint_item>& points = {})
    {
        std::vector<constraint_item> items;
        for (size_t k = 0; k < types.size(); ++k)
            items.push_back(towards(types[k], static_cast<int>(k) + 1, others[k]));
        give(&s.rec[0], items, points);
    }
    void before(const std::vector<int>& faces)
    {
        for (int f : faces) add_before(&s.rec[0], f);
    }
    // A point constraint at a new vertex at p.
    constraint_item point_at(const Vec3& p, int iso = 0)
    {
        const int v = s.vertex(p.x, p.y, p.z);
        return towards(CONSTRAINT_POINT, v, s.vertices[v].vertex, iso);
    }
    int run()
    {
        Fix_Context c = s.context();
        return tcyl_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data,
                           c.gap_tol, c.tol);
    }
};

GCO_Plane* wall_x(double x)
{
    return plane_at({x, 0, 0}, {0, 1, 0}, {0, 0, 1});
}

// The arc of radius 2 about (x, 0) from angle -1 to 1, swept along z.
GCO_Tcyl* tube(double x)
{
    return tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                   arc_in({x, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, -1, 1));
}

// An ellipse generator, which neither fillet fix takes.
GCO_Tcyl* ellipse_tube()
{
    const double v[3] = {0, 0, 0}, I[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    return tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC,
                   create_conic(204, v, 0.0, 5.0, 4.0, 0.0, kPi, I));
}

} // namespace

TEST(TcylSolver, NothingBeforeTheFaceLeavesItAlone)
{
    Group g(tube(0.001), {{GCO_PLANE, wall_x(2)}});
    g.constraints({CONSTRAINT_RULING});
    g.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    EXPECT_TRUE(log.text().empty());
    EXPECT_EQ(centre_of(g.arc()).x, 0.001);
    EXPECT_EQ(g.s.at(0).x, 2.001);
}

TEST(TcylSolver, ASingleDependencyRunsTheFixOfItsTypeOrFails)
{
    {
        Group g(tube(0.001), {{GCO_PLANE, wall_x(2)}});
        g.constraints({CONSTRAINT_RULING});
        g.before({1});
        g.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
        EXPECT_EQ(g.run(), 0);
        EXPECT_NEAR(centre_of(g.arc()).x, 0.0, 1e-12);
        EXPECT_NEAR(distance(g.s.at(1), {2, 0, 9}), 0.0, 1e-12);
    }
    // Type 7 is fixed only as the head of several dependencies.
    for (int type : {CONSTRAINT_PIPE, CONSTRAINT_VERTEX, CONSTRAINT_FILLET, CONSTRAINT_ELBOW,
                     CONSTRAINT_FLAT_PERPENDICULAR}) {
        Group g(tube(0.001), {{GCO_PLANE, wall_x(2)}});
        g.constraints({type});
        g.before({1});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1) << type;
        EXPECT_TRUE(log.has("Tcyl solver type " + std::to_string(type) + " required\n")) << type;
        EXPECT_EQ(centre_of(g.arc()).x, 0.001) << type;
    }
    {
        // No constraint names the face before T.
        Group g(tube(0.001), {{GCO_PLANE, wall_x(2)}, {GCO_PLANE, wall_x(-2)}});
        g.constraints({CONSTRAINT_RULING});
        g.before({2});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1);
        EXPECT_EQ(centre_of(g.arc()).x, 0.001);
    }
}

TEST(TcylSolver, ADirectionSettingHeadRunsFirstAndTheRulingsEchoAfter)
{
    // Found in the order plane (type 6), tube (type 3): the type 3 leads and
    // puts T on the tube about the z axis; the echo then lays the edge with
    // the plane x = 2 into it. T shares no edge with the tube, so the type 3
    // fails, but the echo still runs and its result is the solver's.
    Group g(tube(0.001), {{GCO_PLANE, wall_x(2)}, {GCO_TCYLINDER, tube(0)}});
    g.constraints({CONSTRAINT_RULING, CONSTRAINT_RELATED});
    g.before({1, 2});
    g.shared_line(0, {2.001, 0.001, 1}, {2.001, 0.001, 9});
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    const std::string text = log.text();
    const size_t lead = text.find("tcyl type3 original vec");
    ASSERT_NE(lead, std::string::npos);
    EXPECT_NE(text.find("Error in location of tcyl type3 constraint edge", lead),
              std::string::npos);
    EXPECT_NE(text.find("tcyl type6 curve", lead), std::string::npos);
    EXPECT_EQ(text.find("tcyl type6 orig vec"), std::string::npos); // no fix of its own
    EXPECT_NEAR(distance(centre_of(g.arc()), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(g.s.at(0), {2, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(g.s.at(1), {2, 0, 9}), 0.0, 1e-12);
}

TEST(TcylSolver, DependenciesWithoutADirectionSettingHead)
{
    struct Case {
        const char* name;
        bool ellipse; // T's generator an ellipse instead of an arc
        std::vector<int> types;
        int rc;
        const char* seen;
        const char* unseen;
    } cases[] = {
        {"3 and 5: the 5 gets no fix",
         false,
         {CONSTRAINT_RELATED, CONSTRAINT_TOUCH},
         -1,
         "Tcyl edge fixer type 5 required",
         "tcyl type5 orig vec"},
        {"two 6: the fillet between planes",
         true,
         {CONSTRAINT_RULING, CONSTRAINT_RULING},
         -1,
         "2xtype6 other than tcyl conic arc required",
         nullptr},
        {"two 4: the fillet between tcyls",
         true,
         {CONSTRAINT_PARALLEL, CONSTRAINT_PARALLEL},
         -1,
         "2xtype4 other than tcyl conic arc required",
         nullptr},
        {"4 and 6",
         false,
         {CONSTRAINT_PARALLEL, CONSTRAINT_RULING},
         -1,
         "tcyl constraints - 2 dependencies required - types 4 6 \n",
         nullptr},
        {"5 and 5",
         false,
         {CONSTRAINT_TOUCH, CONSTRAINT_TOUCH},
         -1,
         "tcyl constraints - 2 dependencies required - types 5 5 \n",
         nullptr},
        {"6 beside a 5",
         false,
         {CONSTRAINT_RULING, CONSTRAINT_TOUCH},
         -1,
         "tcyl constraints - 2 dependencies required - types 6 5 \n",
         "tcyl type6 orig"},
        // Three 6: the first two make the fillet.
        {"three 6",
         true,
         {CONSTRAINT_RULING, CONSTRAINT_RULING, CONSTRAINT_RULING},
         -1,
         "2xtype6 other than tcyl conic arc required",
         nullptr},
        {"two 6 apart",
         false,
         {CONSTRAINT_RULING, CONSTRAINT_PARALLEL, CONSTRAINT_RULING},
         0,
         "tcyl constraints - 3 dependencies required - 2 type 6 0 type 11\n",
         "tcyl type6 orig"},
        {"a 6 and an 11 beside a 5",
         false,
         {CONSTRAINT_RULING, CONSTRAINT_ELBOW, CONSTRAINT_TOUCH},
         0,
         "tcyl constraints - 3 dependencies required - 1 type 6 1 type 11\n",
         "tcyl type6 orig"},
    };
    for (const Case& k : cases) {
        std::vector<std::pair<int, void*>> walls;
        std::vector<int> faces;
        for (size_t j = 0; j < k.types.size(); ++j) {
            // A tcyl where the type asks for one, else a plane.
            const bool tcyl = k.types[j] == CONSTRAINT_RELATED || k.types[j] == CONSTRAINT_PARALLEL;
            walls.push_back(tcyl ? std::pair<int, void*>{GCO_TCYLINDER, tube(-4.0 * (j + 1))}
                                 : std::pair<int, void*>{GCO_PLANE, wall_x(2.0 + j)});
            faces.push_back(static_cast<int>(j) + 1);
        }
        Group g(k.ellipse ? ellipse_tube() : tube(0.001), walls);
        g.constraints(k.types);
        g.before(faces);
        Debug_Log log;
        EXPECT_EQ(g.run(), k.rc) << k.name;
        EXPECT_TRUE(log.has(k.seen)) << k.name;
        if (k.unseen) {
            EXPECT_FALSE(log.has(k.unseen)) << k.name;
        }
    }
}

TEST(TcylSolver, ARulingAheadOfElbowEntriesIsFixedAlone)
{
    // Found as type 11 (a srev), then type 6 (the plane x = 2): the 6 moves
    // to the head and its fix runs; the 11 is not fixed.
    Group g(tube(0.001), {{GCO_SREVOLUTION, cylinder_srev(4)}, {GCO_PLANE, wall_x(2)}});
    g.constraints({CONSTRAINT_ELBOW, CONSTRAINT_RULING});
    g.before({1, 2});
    g.shared_line(1, {2.001, 0, 1}, {2.001, 0, 9});
    Debug_Log log;
    EXPECT_EQ(g.run(), 0);
    EXPECT_TRUE(log.has("tcyl type6 orig vec"));
    EXPECT_NEAR(centre_of(g.arc()).x, 0.0, 1e-12);
    EXPECT_NEAR(distance(g.s.at(0), {2, 0, 1}), 0.0, 1e-12);
}

TEST(TcylSolver, DependenciesThatDoNotMatchTheFacesBeforeAreAnError)
{
    Group g(tube(0.001), {{GCO_PLANE, wall_x(2)}, {GCO_PLANE, wall_x(-2)}});
    g.constraints({CONSTRAINT_RULING}); // towards face 1 only
    g.before({1, 2});
    g.shared_line(0, {2.001, 0, 1}, {2.001, 0, 9});
    Log_Capture log; // written with the fixer's debug switch off
    progress_log.debug_on = 1;
    EXPECT_EQ(g.run(), -1);
    EXPECT_EQ(log.text(), "tcyl constraints - error in identifying dependencies\n");
    EXPECT_EQ(centre_of(g.arc()).x, 0.001);
    EXPECT_EQ(g.s.at(0).x, 2.001);
}

TEST(TcylSolver, PointConstraints)
{
    {
        // One point constraint makes the list valid although no face
        // constraint was found: the type 8 fix translates T onto the vertex.
        Group g(tube(0), {{GCO_PLANE, wall_x(2)}, {GCO_PLANE, wall_x(-2)}});
        g.constraints({}, {g.point_at({2.005, 0, 5})});
        g.before({1, 2});
        Debug_Log log;
        EXPECT_EQ(g.run(), 0);
        EXPECT_NEAR(centre_of(g.arc()).x, 0.005, 1e-9);
        EXPECT_TRUE(log.has("point constraint ctype 0 itype 0"));
    }
    {
        Group g(tube(0), {{GCO_PLANE, wall_x(2)}, {GCO_PLANE, wall_x(-2)}});
        g.constraints({}, {g.point_at({2.005, 0, 5}), g.point_at({2.005, 0, 6})});
        g.before({1, 2});
        Debug_Log log;
        EXPECT_EQ(g.run(), 0);
        EXPECT_TRUE(log.has("tcyl constraints - 2 point constraint (0 others) required"));
        EXPECT_EQ(centre_of(g.arc()).x, 0.0);
    }
    {
        // A vertex held by one curve has its point constraint applied while
        // the list is built: here its curve id names no curve, so it fails,
        // and with no fix for two rulings apart that failure is the result.
        Group g(tube(0.001),
                {{GCO_PLANE, wall_x(2)}, {GCO_TCYLINDER, tube(-4)}, {GCO_PLANE, wall_x(4)}});
        constraint_item p = g.point_at({2, 0, 5}, POINT_ON_CURVE);
        p.value1 = 100000;
        p.value2 = g.others[0];
        g.s.vertices[p.face_id].fix_state = 1;
        g.constraints({CONSTRAINT_RULING, CONSTRAINT_PARALLEL, CONSTRAINT_RULING}, {p});
        g.before({1, 2, 3});
        Debug_Log log;
        EXPECT_EQ(g.run(), -1);
        EXPECT_TRUE(log.has("tcyl constraints - 1 point constraint (3 others) required"));
        EXPECT_TRUE(log.has("tcyl constraints - 4 dependencies required - 2 type 6 0 type 11"));
        EXPECT_EQ(g.s.at(p.face_id).x, 2.0);
    }
}
