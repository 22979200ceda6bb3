/*
 * Checks the fixes that lay a tcyl T onto a matching neighbour N, and the step that rebuilds T's
 * edges afterwards. Most scenes start T slightly off N, run a fix and then measure T, the shared
 * edge and its vertices against N. The fixes may take shape and position from N, but T keeps its
 * own extent, orientation and angles where a test says so. A generator is stored relative to the
 * directrix, so its raw centre and its place in the model differ here by 3 in x.
 */
#include "fixer/solvers/tcyl/tcyl_match_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_edit.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/fixer/solvers/tcyl_fixtures.h"

using namespace tcyl_test;

namespace {

// N: the half circle of radius 2 about the origin swept from (3, 0, 10) to
// (3, 0, 20), so about (3, 0, z): a directrix off the model origin.
GCO_Tcyl* upper_half_tube()
{
    return tcyl_on({3, 0, 10}, {3, 0, 20}, GCO_CONIC,
                   arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi));
}

// T below N, its circle about c (raw, before the directrix's offset) of
// radius r, swept from (3, 0, 0) to top.
GCO_Tcyl* lower_half_tube(const Vec3& c, double r, const Vec3& top = {3, 0, 10})
{
    // A top of (3.001, 0, 10) leans the sweep by 1e-4 radians, while the default keeps it parallel
    // to N.
    return tcyl_on({3, 0, 0}, top, GCO_CONIC, arc_in(c, {1, 0, 0}, {0, 1, 0}, r, 0, kPi));
}

// T and N sharing the half circle at z = 10 (a copy of T's generator at v = 1).
struct Tube_Pair : Tcyl_Faces {
    int edge;
    Tube_Pair(GCO_Tcyl* own, int type)
        : Tcyl_Faces(own, {{GCO_TCYLINDER, upper_half_tube()}}, {towards(type, 1)})
    {
        // This centre is in model space, unlike the raw one passed to lower_half_tube. The circle
        // already has N's position and radius, even when T is built off them.
        edge = shared_arc(0, {3, 0, 10}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi, 1.0);
    }
    // T's surface points all lie on N.
    bool on_neighbour()
    {
        // The u values stay within the half circle's 0 to pi, and v covers both ends and the
        // middle. T lies below N, so the distance must be taken to N's sweep continued past its
        // own end. A point that cannot be evaluated counts as off N.
        for (double u : {0.0, 1.0, 2.0, 3.0})
            for (double v : {0.0, 0.5, 1.0}) {
                const double uv[2] = {u, v};
                double P[3];
                if (eval_tcyl_pts(tcyl(), 1, uv, P) != 0 ||
                    off_surface(&s.m.b, others[0], v3(P)) > 1e-9)
                    return false;
            }
        return true;
    }
};

} // namespace

TEST(TcylType1, AnIdenticalTcylOffTheOriginLeavesTOnN)
{
    // With the directrix rewritten through the model origin T would move by
    // (-3, 0, 0), off N.
    Tube_Pair p(lower_half_tube({0, 0, 0}, 2), CONSTRAINT_IDENTICAL);
    EXPECT_EQ(p.run(fix_tcyl_type1), 0);
    EXPECT_TRUE(p.on_neighbour());
    // Lying on N would not reveal a slide along z, so both ends of the directrix are checked as
    // well.
    EXPECT_NEAR(distance(directrix_point(p.tcyl(), 0), {3, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(directrix_point(p.tcyl(), 1), {3, 0, 10}), 0.0, 1e-12);
}

TEST(TcylType1, ATcylNearNTakesItsDirectionAndGeneratorAndTheEdgeFollows)
{
    // Everything is slightly wrong at once: the centre by 1e-4 and 2e-4, the radius by 2e-4 and
    // the top by 0.001 in x. All of it must come from N, since the edge is expected at exactly (3,
    // 0, 10) with radius 2.
    Tube_Pair p(lower_half_tube({1e-4, 2e-4, 0}, 2.0002, {3.001, 0, 10}), CONSTRAINT_IDENTICAL);
    Debug_Log log;
    EXPECT_EQ(p.run(fix_tcyl_type1), 0);
    EXPECT_NEAR(distance(direction_of(p.tcyl()), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(p.arc()->hmajor, 2.0, 1e-12);
    EXPECT_TRUE(p.on_neighbour());
    EXPECT_TRUE(p.vertices_on(p.S, 1e-9));
    EXPECT_TRUE(p.vertices_on(p.others[0], 1e-9));
    // Looked up after the run, because a pointer taken before it could refer to a curve the fix
    // has since replaced.
    const auto* edge = p.s.curve<GCO_Conic>(p.edge);
    EXPECT_NEAR(distance(centre_of(edge), {3, 0, 10}), 0.0, 1e-9);
    EXPECT_NEAR(edge->hmajor, 2.0, 1e-12);
    EXPECT_TRUE(log.has("tcyl type1 reset vec 0.00000000 0.00000000 1.00000000"));
    EXPECT_TRUE(log.has("tcyl type1/2 curve"));
}

TEST(TcylType1, AFaceWhoseEdgesWithNAreGoneFailsAfterTheMove)
{
    for (int type : {CONSTRAINT_IDENTICAL, CONSTRAINT_SAME_SURFACE, CONSTRAINT_RELATED}) {
        Tcyl_Faces f(lower_half_tube({0, 0, 0}, 2, {3.001, 0, 10}),
                     {{GCO_TCYLINDER, upper_half_tube()}}, {towards(type, 1)});
        Debug_Log log;
        // The constraint constants are compared as plain numbers 1 and 2, with the third type as
        // the remainder. The same number is spelled into the expected trace text.
        const auto fix = type == 1 ? fix_tcyl_type1 : (type == 2 ? fix_tcyl_type2 : fix_tcyl_type3);
        EXPECT_EQ(f.run(fix), -1);
        const std::string t = std::to_string(type);
        EXPECT_TRUE(log.has("Error in location of tcyl type" + t + " constraint edge")) << type;
        // T started 1e-4 radians off, so a direction exact to 1e-12 shows that it had already been
        // turned when the missing edge made the fix return -1. A failure here does not mean an
        // unchanged T.
        EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, 1}), 0.0, 1e-12) << type;
    }
}

TEST(TcylType1, ANeighbourOrDirectrixItCannotReadLeavesTUnchanged)
{
    const double a[6] = {3, 0, 0, 3, 0, 5}, b[6] = {3, 0, 5, 3, 0, 10};
    // Builds a tcyl whose directrix has two sections meeting at z = 5. It is straight as a whole,
    // so it is the number of sections that gets it refused, not its shape.
    auto two_sections = [&]() {
        GCO_String* s = create_string(303, a, 303, b, 304);
        GCO_Conic* arc = arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi);
        GCO_Tcyl* t = create_tcylinder(1100, 0.0, 1.0, GCO_STRING, &s, GCO_CONIC, &arc);
        free_string(&s);
        free_conic(&arc);
        return t;
    };
    struct Case {
        const char* what;
        GCO_Tcyl* own;
        int kind;
        void* neighbour;
    } cases[] = {
        {"N a srev", lower_half_tube({0.1, 0, 0}, 2), GCO_SREVOLUTION, cylinder_srev(2)},
        {"T of two sections", two_sections(), GCO_TCYLINDER, upper_half_tube()},
        {"N of two sections", lower_half_tube({0.1, 0, 0}, 2), GCO_TCYLINDER, two_sections()},
    };
    for (const Case& k : cases)
        for (auto fix : {fix_tcyl_type1, fix_tcyl_type2, fix_tcyl_type3}) {
            // Each of the nine runs works on fresh copies, because the originals serve as the
            // yardstick for an unchanged T and are used again by the next fix. The neighbour is an
            // untyped pointer, so its kind has to select the matching copy function, and the
            // matching free function after the loop.
            GCO_Tcyl* copy = copy_tcylinder(&k.own);
            void* other = nullptr;
            if (k.kind == GCO_TCYLINDER)
                other = copy_tcylinder(reinterpret_cast<GCO_Tcyl* const*>(&k.neighbour));
            else
                other = copy_srevolution(reinterpret_cast<GCO_Srev* const*>(&k.neighbour));
            Tcyl_Faces f(copy, {{k.kind, other}}, {towards(CONSTRAINT_IDENTICAL, 1)});
            // With the shared edge present, the -1 cannot come from the missing-edge failure
            // tested above.
            f.shared_arc(0, {3, 0, 10}, {1, 0, 0}, {0, 1, 0}, 2, 0, kPi, 1.0);
            EXPECT_EQ(f.run(fix), -1) << k.what;
            EXPECT_TRUE(tcylinder_equal(f.tcyl(), k.own)) << k.what;
        }
    for (Case& k : cases) {
        free_tcylinder(&k.own);
        if (k.kind == GCO_TCYLINDER)
            free_tcylinder(reinterpret_cast<GCO_Tcyl**>(&k.neighbour));
        else
            free_srevolution(reinterpret_cast<GCO_Srev**>(&k.neighbour));
    }
}

TEST(TcylType2, TracesItsOwnTextsAndReportsOnTheDebugChannel)
{
    Tube_Pair p(lower_half_tube({1e-4, 0, 0}, 2.0001), CONSTRAINT_SAME_SURFACE);
    Debug_Log log;
    EXPECT_EQ(p.run(fix_tcyl_type2), 0);
    EXPECT_TRUE(p.on_neighbour());
    EXPECT_TRUE(log.has("tcyl type2 original vec"));
    // T is already upright here and only its centre and radius are off, yet the direction is
    // traced before and after all the same.
    EXPECT_TRUE(log.has("tcyl type2 reset vec"));
}

TEST(TcylType3, OppositeDirectionsKeepTsOrientationAndAnArcItsAngles)
{
    // T runs down from z = 10 to 0; its arc is turned by 0.1 about z.
    const Vec3 x{std::cos(0.1), std::sin(0.1), 0}, y{-std::sin(0.1), std::cos(0.1), 0};
    Tcyl_Faces f(
        tcyl_on({3, 0, 10}, {3, 0, 0}, GCO_CONIC, arc_in({0.001, 0, 0}, x, y, 2.001, 0.2, 3.0)),
        {{GCO_TCYLINDER, upper_half_tube()}}, {towards(CONSTRAINT_RELATED, 1)});
    // T starts at z = 10 and runs down, so the circle it shares with N is at its v = 0, not at v =
    // 1 as in Tube_Pair.
    f.shared_arc(0, {3, 0, 10}, x, y, 2, 0.2, 3.0, 0.0);
    EXPECT_EQ(f.run(fix_tcyl_type3), 0);
    EXPECT_NEAR(distance(direction_of(f.tcyl()), {0, 0, -1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(directrix_point(f.tcyl(), 0), {3, 0, 10}), 0.0, 1e-12);
    const GCO_Conic* arc = f.arc();
    EXPECT_NEAR(distance(centre_of(arc), {0, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(arc->hmajor, 2.0, 1e-12);
    // The first column of the orientation is the arc's x axis. It keeps T's turn of 0.1 and, with
    // the angles 0.2 and 3.0 kept exactly, the arc still starts at 0.1 + 0.2 = 0.3 radians about
    // z. Only the centre and radius come from N.
    EXPECT_NEAR(distance(Vec3{arc->orient.m[0][0], arc->orient.m[1][0], arc->orient.m[2][0]}, x),
                0.0, 1e-12);
    EXPECT_EQ(arc->start_angle, 0.2);
    EXPECT_EQ(arc->end_angle, 3.0);
    EXPECT_TRUE(f.vertices_on(f.others[0], 1e-9));
}

TEST(TcylType3, ALineProjectsOntoNsLineAndAPcurveTakesNsPointsInSpace)
{
    {
        // N's line runs from x = -1 to 2, T's from 0 to 1. T's ends are projected onto N's line,
        // so T loses its slant but keeps its own length.
        Tcyl_Faces f(flat_tcyl({0, 0.001, 0}, {1, 0.002, 0}, {0, 0, 0}, {0, 0, 1}),
                     {{GCO_TCYLINDER, flat_tcyl({-1, 0, 0}, {2, 0, 0}, {0, 0, 1}, {0, 0, 2})}},
                     {towards(CONSTRAINT_RELATED, 1)});
        f.shared_line(0, {0.2, 0.001, 1}, {0.8, 0.002, 1});
        EXPECT_EQ(f.run(fix_tcyl_type3), 0);
        EXPECT_NEAR(distance(f.gen(0), {0, 0, 0}), 0.0, 1e-12);
        EXPECT_NEAR(distance(f.gen(1), {1, 0, 0}), 0.0, 1e-12);
    }
    {
        GCO_Pcurve* own = geom1_test::make_pcurve('n', 1, {0, 0, 0, 1, 0.01, 0}, {}, {0, 1});
        own->origin = {5, 0, 0};
        // In space N's points are (4, 0, 0) and (5, 0, 0). T keeps its origin (5, 0, 0), so they
        // must be stored as 4 - 5 = -1 and 5 - 5 = 0; copying N's raw numbers would shift the
        // curve by 1.
        GCO_Pcurve* other = geom1_test::make_pcurve('n', 1, {0, 0, 0, 1, 0, 0}, {1, 2}, {0, 1});
        other->origin = {4, 0, 0};
        Tcyl_Faces f(tcyl_on({0, 0, 0}, {0, 0, 1}, GCO_PCURVE, own),
                     {{GCO_TCYLINDER, tcyl_on({0, 0, 1}, {0, 0, 2}, GCO_PCURVE, other)}},
                     {towards(CONSTRAINT_RELATED, 1)});
        f.shared_line(0, {4.2, 0, 1}, {4.8, 0, 1});
        f.run(fix_tcyl_type3);
        const auto* pc = static_cast<GCO_Pcurve*>(f.tcyl()->generator->curve);
        EXPECT_NEAR(distance(pc->origin, {5, 0, 0}), 0.0, 0.0); // its own origin
        EXPECT_NEAR(distance(v3(pc->points), {-1, 0, 0}), 0.0, 1e-12);
        // Points are stored four numbers apart, x, y, z and weight, so the second point starts at
        // 4 and its weight is at 7.
        EXPECT_NEAR(distance(v3(pc->points + 4), {0, 0, 0}), 0.0, 1e-12);
        EXPECT_EQ(pc->points[7], 2.0); // N's weight
    }
}

TEST(TcylType1Edge, EachCurveKindIsRebuiltOnTheMovedTcyl)
{
    {
        // A pcurve along the ruling u = 0 whose vertices run down it: the
        // new pcurve is the ruling cut to them and reversed.
        Tcyl_Faces f(circle_tcyl(2, 0, kPi), {{GCO_PLANE, plane_z(0)}}, {});
        GCO_Pcurve* pc = geom1_test::make_pcurve('n', 1, {2, 0, 8, 2, 0, 2}, {}, {0, 1});
        const int e = f.shared(0, GCO_PCURVE, pc, {2, 0, 8}, {2, 0, 2});
        // Set by hand after the edge is added: a ruling has constant u, while the iso value in the
        // circle case below is a v.
        f.s.edges[e].side1 = 1;
        EXPECT_EQ(fix_tcyl_type1_edge(f.s.context(), f.S, e), 0);
        double ends[6];
        // An ASSERT, since the end points below have no values to compare if this call fails.
        ASSERT_EQ(pcurve_end_points(f.s.curve<GCO_Pcurve>(e), ends), 0);
        EXPECT_NEAR(distance(v3(ends), {2, 0, 8}), 0.0, 1e-9);
        EXPECT_NEAR(distance(v3(ends + 3), {2, 0, 2}), 0.0, 1e-9);
    }
    {
        // A circle edge at the top whose end angle projects below its start.
        Tcyl_Faces f(circle_tcyl(2), {{GCO_PLANE, plane_z(10)}}, {});
        // The range 5.5 to 6.5 passes 2 pi. Projected onto the circle, the end comes out as 6.5 -
        // 6.283 = 0.217, below the start, so a full turn has to be added back.
        const int e = f.shared_arc(0, {0, 0, 10}, {1, 0, 0}, {0, 1, 0}, 2, 5.5, 6.5, 1.0);
        EXPECT_EQ(fix_tcyl_type1_edge(f.s.context(), f.S, e), 0);
        const auto* c = f.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(c->start_angle, 5.5, 1e-9);
        EXPECT_NEAR(c->end_angle, 6.5, 1e-9);
    }
    {
        // A straight edge on a flat tcyl: no iso line, the line follows its vertices.
        Tcyl_Faces f(flat_tcyl({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}),
                     {{GCO_PLANE, plane_z(0)}}, {});
        const int e = f.shared_line(0, {1, 1, 0.001}, {5, 5, 0.002});
        EXPECT_EQ(fix_tcyl_type1_edge(f.s.context(), f.S, e), 0);
        const auto* s = f.s.curve<GCO_String>(e);
        // Zero tolerance: the line must start at the very coordinates of the vertex, which has
        // itself dropped from z = 0.001 to the tcyl.
        EXPECT_NEAR(distance(v3(s->sections[0].points), f.s.at(0)), 0.0, 0.0);
        EXPECT_NEAR(f.s.at(0).z, 0.0, 1e-12);
        EXPECT_NEAR(f.s.at(1).z, 0.0, 1e-12);
    }
}

TEST(TcylType1Edge, APcurveOffTheIsoLinesIsMappedBackOntoTheTcyl)
{
    Tcyl_Faces f(flat_tcyl({0, 0, 0}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}), {{GCO_PLANE, plane_z(0)}},
                 {});
    GCO_Pcurve* pc =
        geom1_test::make_pcurve('n', 2, {1, 1, 0.001, 3, 2, 0.001, 5, 5, 0.001}, {}, {0, 0, 1, 1});
    const int e = f.shared(0, GCO_PCURVE, pc, {1, 1, 0.001}, {5, 5, 0.001});
    EXPECT_EQ(fix_tcyl_type1_edge(f.s.context(), f.S, e), 0);
    double ends[6];
    ASSERT_EQ(pcurve_end_points(f.s.curve<GCO_Pcurve>(e), ends), 0);
    EXPECT_NEAR(ends[2], 0.0, 1e-6);
    // The new curve must meet the vertices where they now are, not where they were built at z =
    // 0.001.
    EXPECT_NEAR(distance(v3(ends), f.s.at(0)), 0.0, 1e-6);
    EXPECT_NEAR(distance(v3(ends + 3), f.s.at(1)), 0.0, 1e-6);
}
