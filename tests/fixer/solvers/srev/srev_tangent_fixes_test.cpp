#include "fixer/solvers/srev/srev_tangent_fixes.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// Face 0 on S touching face 1 on N along edges given later.
struct Touch : Srev_Faces {
    int N;
    Touch(GCO_Srev* own, int type, void* other, int kind = CONSTRAINT_TOUCH, double value1 = 0.0)
        : Srev_Faces(own, {{type, other}}, {towards_on(kind, 0, 0, 0, value1)}), N(others[0])
    {}
    int shared(int type, void* curve, const Vec3& a, const Vec3& b)
    {
        return Srev_Faces::shared(0, type, curve, a, b);
    }
    int shared_line(const Vec3& a, const Vec3& b) { return Srev_Faces::shared_line(0, a, b); }
};

// The torus whose generator circle of radius 1 about (3, 0, c) in the xz
// plane turns about the axis a0 -> a1.
GCO_Srev* torus_srev(const Vec3& a0, const Vec3& a1, double c)
{
    return srev_on(a0, a1, GCO_CONIC, arc_in({3, 0, c}, {1, 0, 0}, {0, 0, 1}, 1, -2.5, 2.5));
}

// The flat tcyl of the plane z = 0: a line along x swept along y.
GCO_Tcyl* flat_tcyl()
{
    return tcyl_on({0, 0, 0}, {0, 10, 0}, GCO_STRING, line_string(-10, 0, 0, 10, 0, 0));
}

} // namespace

TEST(SrevType5, ACylinderOffThePlaneStandsOnItAndTheEdgeIsTheLineUnderTheAxis)
{
    // Radius 1 along x, its axis at 1.05 above z = 0.
    Touch t(srev_on({0, 0, 1.05}, {10, 0, 1.05}, GCO_STRING, line_string(0, 0, 0.05, 10, 0, 0.05)),
            GCO_PLANE, plane_z(0));
    const int e = t.shared_line({1, 0.02, 0.03}, {9, -0.01, 0.04});
    ASSERT_EQ(t.run(fix_srev_type5), 0);
    EXPECT_NEAR(distance(t.axis(0), {0, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(t.axis(1), {10, 0, 1}), 0.0, 1e-12);
    EXPECT_NEAR(distance(t.generator(1), {10, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(t.s.at(0), {1, 0, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(t.s.at(1), {9, 0, 0}), 0.0, 1e-12);
    const GCO_String* line = t.s.curve<GCO_String>(e);
    EXPECT_EQ(distance(v3(line->sections[0].points + 3), t.s.at(1)), 0.0);
    for (int v : {0, 1}) {
        EXPECT_EQ(t.s.vertices[v].fix_state, 1);
        EXPECT_EQ(t.s.vertices[v].fix_ref[0], t.s.curve_of(e));
        EXPECT_EQ(t.s.vertices[v].fix_end[0], v);
    }
}

TEST(SrevType5, AConeTiltsItsAxisSoThatEachEndStandsAtItsOwnRadius)
{
    // Radii 10 / sqrt(101) and 20 / sqrt(101) at the axis ends (perpendicular
    // to the generator line); the plane is a flat tcyl's.
    Touch t(srev_on({0, 0, 2}, {10, 0, 2}, GCO_STRING, line_string(0, 0, 1, 10, 0, 0)),
            GCO_TCYLINDER, flat_tcyl());
    t.shared_line({1, 0, 0.1}, {9, 0, 0.1});
    ASSERT_EQ(t.run(fix_srev_type5), 0);
    const double dA = 10 / std::sqrt(101.0), dB = 20 / std::sqrt(101.0);
    EXPECT_NEAR(distance(t.axis(0), {0, 0, dA}), 0.0, 1e-12);
    EXPECT_NEAR(distance(t.axis(1), {10, 0, dB}), 0.0, 1e-12);
    // The generator follows: each point by the axis ends' shifts weighted by
    // its station t on the new axis.
    const Vec3 sa{0, 0, dA - 2}, sb{0, 0, dB - 2}, G[2] = {{0, 0, 1}, {10, 0, 0}};
    for (int i = 0; i < 2; ++i) {
        const double w = (G[i].x * 10 + (G[i].z - dA) * (dB - dA)) / (100 + (dB - dA) * (dB - dA));
        const Vec3 want{G[i].x + (1 - w) * sa.x + w * sb.x, 0, G[i].z + (1 - w) * sa.z + w * sb.z};
        EXPECT_NEAR(distance(t.generator(i), want), 0.0, 1e-12) << i;
    }
}

TEST(SrevType5, ATorusGetsItsAxisOnTheNormalAndItsCircleLoweredOntoThePlane)
{
    for (int kind : {GCO_PLANE, GCO_TCYLINDER}) {
        // The circle's lowest point at z = 0.01; the axis leaning.
        void* plane = kind == GCO_PLANE ? static_cast<void*>(plane_z(0)) : flat_tcyl();
        Touch t(torus_srev({0, 0, 1.01}, {0.01, 0, 2.01}, 1.01), kind, plane);
        const int e = t.shared(GCO_CONIC, arc_in({0, 0, 0.01}, {1, 0, 0}, {0, 1, 0}, 3, 0.2, 1.0),
                               {3 * std::cos(0.2), 3 * std::sin(0.2), 0.01},
                               {3 * std::cos(1.0), 3 * std::sin(1.0), 0.01});
        ASSERT_EQ(t.run(fix_srev_type5), 0) << kind;
        EXPECT_NEAR(distance(t.axis(1), {0, 0, 2.01}), 0.0, 1e-12);
        const GCO_Conic* g = static_cast<GCO_Conic*>(t.own()->generator->curve);
        EXPECT_NEAR(distance(centre_of(g), {3, 0, 1.0}), 0.0, 1e-12);
        // The edge: the contact circle of radius 3 on the plane, between the vertices.
        const GCO_Conic* c = t.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(c->hmajor, 3.0, 1e-9);
        EXPECT_NEAR(distance(centre_of(c), {0, 0, 0}), 0.0, 1e-9);
        EXPECT_NEAR(c->end_angle - c->start_angle, 0.8, 1e-9);
        EXPECT_NEAR(t.s.at(1).z, 0.0, 1e-12);
    }
}

TEST(SrevType5, TheTcylsPlaneIsFreedWhenTheCpFixFails)
{
    // An axis of no length: the fix fails after the tcyl's plane was made
    // (the leak check of the sanitizer build sees a plane not freed).
    Touch t(torus_srev({0, 0, 1}, {0, 0, 1}, 1.01), GCO_TCYLINDER, flat_tcyl());
    EXPECT_EQ(t.run(fix_srev_type5_cp), -1);
}

TEST(SrevType5Cp, AClosedCircleRunsAFullTurnFromItsVertex)
{
    Touch t(torus_srev({0, 0, 1.0}, {0, 0, 2.0}, 1.0), GCO_PLANE, plane_z(0));
    const Vec3 p{4 * std::cos(0.7), 4 * std::sin(0.7), 0.0};
    const int v = t.s.vertex(p.x, p.y, p.z);
    const int e =
        t.s.edge(GCO_CONIC, arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 4, 0, 2 * kPi), v, v, t.S, t.N);
    t.s.face_rows[0] = {e};
    ASSERT_EQ(fix_srev_type5cp_edge(t.s.context(), t.S, e, -kPi / 2), 0);
    const GCO_Conic* c = t.s.curve<GCO_Conic>(e);
    EXPECT_NEAR(c->start_angle, 0.7, 1e-9);
    EXPECT_NEAR(c->end_angle, 0.7 + 2 * kPi, 1e-9);
}

TEST(SrevType6, TheSrevGoesOntoTheCylindersAxisAndRadiusAndTheEdgeBecomesItsParallel)
{
    {
        // Radius 1.02 about an axis 0.01 off: onto the tcyl's circle of radius 1.
        Touch t(
            srev_on({0.01, 0, 0}, {0.01, 0, 10}, GCO_STRING, line_string(1.03, 0, 0, 1.03, 0, 10)),
            GCO_TCYLINDER, circle_tcyl(1.0), CONSTRAINT_RULING, 0.5);
        const int e =
            t.shared(GCO_STRING, line_string(1, 0, 5, 0, 1, 5), {1.01, 0, 5}, {0, 1.01, 5});
        ASSERT_EQ(t.run(fix_srev_type6), 0);
        EXPECT_NEAR(distance(t.axis(0), {0, 0, 0}), 0.0, 1e-12);
        EXPECT_NEAR(distance(t.generator(0), {1, 0, 0}), 0.0, 1e-12);
        ASSERT_EQ(t.s.curve_type(e), GCO_CONIC); // a line edge becomes the circle
        const GCO_Conic* c = t.s.curve<GCO_Conic>(e);
        EXPECT_NEAR(distance(centre_of(c), {0, 0, 5}), 0.0, 1e-12);
        EXPECT_NEAR(c->end_angle - c->start_angle, kPi / 2, 1e-9);
        EXPECT_NEAR(distance(t.s.at(1), {0, 1, 5}), 0.0, 1e-9);
    }
    {
        // Already there: only the edge is refitted, the srev's numbers stay.
        Touch t(cylinder_srev(1.0), GCO_TCYLINDER, circle_tcyl(1.0), CONSTRAINT_RULING, 0.5);
        t.shared(GCO_CONIC, arc_in({0, 0, 5}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1), {1, 0, 5},
                 {std::cos(1.0), std::sin(1.0), 5});
        ASSERT_EQ(t.run(fix_srev_type6), 0);
        EXPECT_EQ(distance(t.axis(1), {0, 0, 10}), 0.0);
        EXPECT_EQ(distance(t.generator(0), {1, 0, 0}), 0.0);
    }
}

TEST(SrevTangentFixes, NeighboursOfTheWrongKindAreReportedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        int (*fix)(const Fix_Context&, int, int, int);
        int kind;
        const char* text;
    } cases[] = {
        {"type5 against a srev", fix_srev_type5, GCO_SREVOLUTION,
         "Error - missing srev type 5 solution required for surface type 9"},
        {"type6 against a plane", fix_srev_type6, GCO_PLANE, "Error - srev type6 surface type 22"},
        {"echo type6 against a plane", fix_srev_echo_type6, GCO_PLANE,
         "Error - srev echo type6 surface type 22"},
        {"echo type6 against a flat tcyl", fix_srev_echo_type6, GCO_TCYLINDER,
         "Error - srev-tcyl type 6 curve type 3"},
        {"echo type5 cp against a tcyl", fix_srev_echo_type5_cp, GCO_TCYLINDER,
         "Error - srev echo type 5 cp plane not found"},
    };
    for (const Case& c : cases) {
        void* other = c.kind == GCO_PLANE       ? static_cast<void*>(plane_z(0))
                      : c.kind == GCO_TCYLINDER ? static_cast<void*>(flat_tcyl())
                                                : static_cast<void*>(cylinder_srev(2.0));
        Touch t(torus_srev({0, 0, 1}, {0, 0, 2}, 1.0), c.kind, other);
        Log_Capture log;
        EXPECT_EQ(t.run(c.fix), -1) << c.name;
        EXPECT_TRUE(log.has(c.text)) << c.name;
        EXPECT_EQ(distance(t.axis(1), {0, 0, 2}), 0.0) << c.name;
    }
}

TEST(SrevTangentFixes, EchoFixesRefitTheEdgesOfASrevInPlace)
{
    {
        // A cylinder on z = 0: the edge goes onto the line under its axis.
        Touch t(srev_on({0, 0, 1}, {10, 0, 1}, GCO_STRING, line_string(0, 0, 0, 10, 0, 0)),
                GCO_PLANE, plane_z(0));
        t.shared_line({1, 0.01, 0.02}, {9, -0.01, 0.0});
        ASSERT_EQ(t.run(fix_srev_echo_type5), 0);
        EXPECT_NEAR(distance(t.s.at(0), {1, 0, 0}), 0.0, 1e-12);
        EXPECT_EQ(distance(t.axis(0), {0, 0, 1}), 0.0);
    }
    {
        // A torus on z = 0: the contact circle of radius 3.
        Touch t(torus_srev({0, 0, 1}, {0, 0, 2}, 1.0), GCO_PLANE, plane_z(0));
        const int e = t.shared(GCO_CONIC, arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 3.1, 0, 1),
                               {3.1, 0, 0}, {3.1 * std::cos(1.0), 3.1 * std::sin(1.0), 0});
        ASSERT_EQ(t.run(fix_srev_echo_type5), 0);
        EXPECT_NEAR(t.s.curve<GCO_Conic>(e)->hmajor, 3.0, 1e-9);
    }
    {
        // No shared edge: the location message on the debug channel, every run.
        Touch t(
            srev_on({0, 0, 1.05}, {10, 0, 1.05}, GCO_STRING, line_string(0, 0, 0.05, 10, 0, 0.05)),
            GCO_PLANE, plane_z(0));
        Log_Capture log;
        progress_log.debug_on = 1;
        EXPECT_EQ(t.run(fix_srev_type5), -1);
        EXPECT_TRUE(log.has("Error in location of srev type5 constraint edge"));
    }
}
