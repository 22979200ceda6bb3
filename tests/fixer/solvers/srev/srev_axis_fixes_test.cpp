#include "fixer/solvers/srev/srev_axis_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_convert.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// Face 0 on S and face 1 on N, sharing one edge (or not): a meridian line at
// angle `at` of radius r from z0 to z1; S's constraint of the given type
// points at face 1.
struct Pair : Srev_Faces {
    int N, edge;
    Pair(GCO_Srev* own, GCO_Srev* other, int type, bool shares = true, double r = 1.0,
         double at = 1.0, double z0 = 2, double z1 = 8)
        : Srev_Faces(own, {{GCO_SREVOLUTION, other}}, {towards(type, 0, 0)}), N(others[0])
    {
        const Vec3 a{r * std::cos(at), r * std::sin(at), z0}, b{a.x, a.y, z1};
        edge = shared_line(shares ? 0 : -1, a, b);
    }
};

GCO_Srev* cylinder_over(double s0, double s1, double x = 0.0)
{
    return srev_on({x, 0, 0}, {x, 0, 10}, GCO_STRING, line_string(1 + x, 0, 0, 1 + x, 0, 10), s0,
                   s1);
}

} // namespace

TEST(SrevType2, TheAngleRangeIsPutAgainstTheNeighboursOrKept)
{
    const double pi = kPi;
    struct Case {
        const char* name;
        double s0, s1, n0, n1;
        double e0, e1; // expected
    } cases[] = {
        {"S ends where N starts", 0.5, 1.0, 1.0 + 5e-5, 2.0, 0.50005, 1.00005},
        {"S starts where N ends", 2.0, 2.5, 1.0, 2.00003, 2.00003, 2.50003},
        {"a full turn, S first", 0.0, pi / 2, pi / 2, 2 * pi, 0.0, pi / 2},
        {"a full turn, S second", pi, 2 * pi, 0.0, pi, pi, 2 * pi},
        {"apart by 0.1 at both ends", 0.5, 1.0, 1.1, 2.0, 0.5, 1.0},
    };
    for (const Case& c : cases) {
        // S's axis 0.01 off N's, its generator with it.
        Pair p(cylinder_over(c.s0, c.s1, 0.01), cylinder_over(c.n0, c.n1), CONSTRAINT_SAME_SURFACE);
        ASSERT_EQ(p.run(fix_srev_type2), 0) << c.name;
        EXPECT_NEAR(p.own()->start_angle, c.e0, 1e-12) << c.name;
        EXPECT_NEAR(p.own()->end_angle, c.e1, 1e-12) << c.name;
        // The axis and the generator are N's whatever the angles did.
        EXPECT_EQ(distance(p.axis(0), {0, 0, 0}), 0.0) << c.name;
        EXPECT_EQ(distance(p.generator(1), {1, 0, 10}), 0.0) << c.name;
    }
}

TEST(SrevType1, ACircularGeneratorTakesTheNeighboursFrameSizeAndAngles)
{
    GCO_Srev* own = srev_on({0.1, 0, 0}, {0.1, 0, 1}, GCO_CONIC,
                            arc_in({3.1, 0, 0}, {1, 0, 0}, {0, 0, 1}, 0.9, -1.0, 1.0), 0.2, 1.3);
    GCO_Srev* other = srev_on({0, 0, 0}, {0, 0, 1}, GCO_CONIC,
                              arc_in({3, 0, 0}, {1, 0, 0}, {0, 0, 1}, 1.0, -1.5, 1.5), 0.5, 2.0);
    // The shared edge: the parallel u = 0 (radius 4 at z = 0).
    Pair p(own, other, CONSTRAINT_IDENTICAL);
    const int v0 = p.s.vertex(4 * std::cos(0.5), 4 * std::sin(0.5), 0);
    const int v1 = p.s.vertex(4 * std::cos(2.0), 4 * std::sin(2.0), 0);
    p.s.face_rows[0] = {p.s.edge(GCO_CONIC, arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 0.5, 2.0),
                                 v0, v1, p.S, p.N, EDGE_SIDE_CONSTANT_U, 0, 0.0)};
    ASSERT_EQ(p.run(fix_srev_type1), 0);
    const GCO_Conic* g = static_cast<GCO_Conic*>(p.own()->generator->curve);
    EXPECT_NEAR(distance(centre_of(g), {3, 0, 0}), 0.0, 1e-12);
    EXPECT_EQ(g->hmajor, 1.0);
    EXPECT_EQ(g->start_angle, -1.5);
    EXPECT_EQ(p.own()->start_angle, 0.5);
    EXPECT_EQ(p.own()->end_angle, 2.0);
}

TEST(SrevType1, GeneratorsOfDifferentShapesAreNotCopiedOverTheirEnd)
{
    // A two-pole pcurve cannot take a three-pole one's points, nor a
    // two-point string a one-point section's.
    GCO_Pcurve *own = nullptr, *other = nullptr;
    line_pcurve_from_points(1, 0, 0, 1, 0, 10, &own);
    const double poles[12] = {1, 0, 0, 1, 1, 0, 5, 1, 1, 0, 10, 1};
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    other = create_pcurve(702, 2, 3, poles, knots, origin, 0, ext, 0, 0, 0, 0, 0);
    Pair p(srev_on({0, 0, 0}, {0, 0, 10}, GCO_PCURVE, own),
           srev_on({0, 0, 0}, {0, 0, 10}, GCO_PCURVE, other), CONSTRAINT_IDENTICAL);
    EXPECT_EQ(p.run(fix_srev_type1), -1);
    EXPECT_EQ(static_cast<GCO_Pcurve*>(p.own()->generator->curve)->points[4 * 1 + 2], 10.0);
}

TEST(SrevType3, TheAxisGoesOntoTheNeighboursLineAndALineGeneratorOntoItsLine)
{
    {
        // Already on N's axis line and generator line: nothing moves.
        Pair p(srev_on({0, 0, 2}, {0, 0, 8}, GCO_STRING, line_string(1, 0, 2, 1, 0, 8)),
               cylinder_over(0, 2 * kPi), CONSTRAINT_RELATED);
        Debug_Log log;
        ASSERT_EQ(p.run(fix_srev_type3), 0);
        EXPECT_TRUE(log.has("srev type3 axis no change"));
        EXPECT_TRUE(log.has("srev type3 gen string no change"));
        EXPECT_FALSE(log.has("srev type3 modded axis"));
        EXPECT_EQ(distance(p.axis(0), {0, 0, 2}), 0.0);
        EXPECT_EQ(distance(p.generator(1), {1, 0, 8}), 0.0);
    }
    {
        // Off both: each point onto its line.
        Pair p(srev_on({0.01, 0, 0}, {0.02, 0, 10}, GCO_STRING, line_string(1.1, 0, 1, 1.05, 0, 9)),
               cylinder_over(0, 2 * kPi), CONSTRAINT_RELATED);
        Debug_Log log;
        ASSERT_EQ(p.run(fix_srev_type3), 0);
        EXPECT_TRUE(log.has("srev type3 modded axis"));
        EXPECT_NEAR(distance(p.axis(1), {0, 0, 10}), 0.0, 1e-15);
        EXPECT_NEAR(distance(p.generator(0), {1, 0, 1}), 0.0, 1e-15);
        EXPECT_NEAR(distance(p.generator(1), {1, 0, 9}), 0.0, 1e-15);
    }
}

TEST(SrevType3, APcurveGeneratorFailsAfterTheAxisMovedAndAnEchoAgainstATcylAtOnce)
{
    GCO_Pcurve* pc = nullptr;
    line_pcurve_from_points(1, 0, 0, 1, 0, 10, &pc);
    Pair p(srev_on({0.01, 0, 0}, {0.01, 0, 10}, GCO_PCURVE, pc), cylinder_over(0, 2 * kPi),
           CONSTRAINT_RELATED);
    Debug_Log log;
    EXPECT_EQ(p.run(fix_srev_type3), -1);
    EXPECT_TRUE(log.has("Error in processing of srev type3 constraint"));
    EXPECT_EQ(distance(p.axis(0), {0, 0, 0}), 0.0); // moved all the same

    Pair q(cylinder_over(0, 2 * kPi), cylinder_over(0, 2 * kPi), CONSTRAINT_RELATED);
    q.s.m.put(q.N, GCO_TCYLINDER, circle_tcyl(1.0));
    EXPECT_EQ(q.run(fix_srev_echo_type3), -1);
    EXPECT_EQ(q.s.vertices[0].fix_state, 0); // no edge touched
}

TEST(SrevType14, TheGeneratorGoesToTheNeighboursDistanceFromTheCommonAxis)
{
    auto sphere_like = [](const Vec3& c, double r) {
        return srev_on({0, 0, 0}, {0, 0, 10}, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 0, 1}, r, -1, 1));
    };
    struct Case {
        const char* name;
        Vec3 own_centre;
        double own_r;
        Vec3 other_centre;
        Vec3 expected;
    } cases[] = {
        // On the axis: shifted along it to N's station.
        {"centre on the axis", {0, 0, 2}, 2.5, {0, 0, 5}, {0, 0, 5}},
        // Off it: N's station and distance in S's own direction.
        {"centre off the axis", {2.5, 0, 1}, 0.5, {0, 3, 4}, {3, 0, 4}},
    };
    for (const Case& c : cases) {
        Pair p(sphere_like(c.own_centre, c.own_r), sphere_like(c.other_centre, 0.8),
               CONSTRAINT_SAME_PROFILE, false);
        Log_Capture log;
        EXPECT_EQ(p.run(fix_srev_type14), -1) << c.name; // no shared edge
        // The conic that moves is dumped on every run; the location message is a trace.
        EXPECT_TRUE(log.has("ZID CONIC OBJECT STRUCTURE")) << c.name;
        EXPECT_FALSE(log.has("Error in location")) << c.name;
        const GCO_Conic* g = static_cast<GCO_Conic*>(p.own()->generator->curve);
        EXPECT_NEAR(distance(centre_of(g), c.expected), 0.0, 1e-12) << c.name;
        EXPECT_EQ(g->hmajor, 0.8) << c.name;
    }
}

TEST(SrevType14, ALineGeneratorTakesTheNeighboursRadiiByStationUnlessTheyShareOne)
{
    {
        // N a cone of radius 1 + z / 10: S's ends at z 2 and 8 go to 1.2 and 1.8.
        Pair p(srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(0.5, 0, 2, 0.5, 0, 8)),
               srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 0, 2, 0, 10)),
               CONSTRAINT_SAME_PROFILE);
        EXPECT_EQ(p.run(fix_srev_type14), 0);
        EXPECT_NEAR(distance(p.generator(0), {1.2, 0, 2}), 0.0, 1e-12);
        EXPECT_NEAR(distance(p.generator(1), {1.8, 0, 8}), 0.0, 1e-12);
    }
    {
        // N a disc: both its ends at the same station, S's generator stays.
        Pair p(srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(0.5, 0, 2, 0.5, 0, 8)),
               srev_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(1, 0, 5, 2, 0, 5)),
               CONSTRAINT_SAME_PROFILE, false);
        EXPECT_EQ(p.run(fix_srev_type14), -1);
        EXPECT_EQ(distance(p.generator(0), {0.5, 0, 2}), 0.0);
    }
}

TEST(SrevType14, APcurveGeneratorIsTurnedAboutTheAxisLineItself)
{
    // The common axis x = 5: N's generator runs out along +x, S's along +y;
    // S takes N's shape in its own half-plane (a turn about the model's z
    // axis would put it near x = -6).
    GCO_Pcurve *own = nullptr, *other = nullptr;
    line_pcurve_from_points(5, 1.5, 0, 5, 1.5, 10, &own);
    line_pcurve_from_points(6, 0, 0, 7, 0, 10, &other);
    Pair p(srev_on({5, 0, 0}, {5, 0, 10}, GCO_PCURVE, own),
           srev_on({5, 0, 0}, {5, 0, 10}, GCO_PCURVE, other), CONSTRAINT_SAME_PROFILE, false);
    EXPECT_EQ(p.run(fix_srev_type14), -1); // no shared edge
    const GCO_Pcurve* g = static_cast<GCO_Pcurve*>(p.own()->generator->curve);
    auto pole = [&](int i) {
        return Vec3{g->origin.x + g->points[4 * i], g->origin.y + g->points[4 * i + 1],
                    g->origin.z + g->points[4 * i + 2]};
    };
    EXPECT_NEAR(distance(pole(0), {5, 1, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(pole(1), {5, 2, 10}), 0.0, 1e-12);
}

TEST(SrevAxisFixes, NoSharedEdgeGivesTheLocationMessageOnItsChannel)
{
    struct Case {
        const char* name;
        int (*fix)(const Fix_Context&, int, int, int);
        const char* text;
        bool always;
    } cases[] = {
        {"type1", fix_srev_type1, "Error in location of srev type1 constraint edge", true},
        {"type2", fix_srev_type2, "Error in location of srev type2 constraint edge", true},
        {"type3", fix_srev_type3, "Error in location of srev type3 constraint edge", false},
        {"echo", fix_srev_echo_type3, "Error in location of srev echo type3 constraint edge",
         false},
    };
    for (const Case& c : cases) {
        Pair p(cylinder_over(0, 2 * kPi), cylinder_over(0, 2 * kPi), CONSTRAINT_IDENTICAL, false);
        Log_Capture plain;
        EXPECT_EQ(p.run(c.fix), -1) << c.name;
        EXPECT_EQ(plain.has(c.text), c.always) << c.name;
        Pair q(cylinder_over(0, 2 * kPi), cylinder_over(0, 2 * kPi), CONSTRAINT_IDENTICAL, false);
        Debug_Log debug;
        EXPECT_EQ(q.run(c.fix), -1) << c.name;
        EXPECT_TRUE(debug.has(c.text)) << c.name;
    }
}
