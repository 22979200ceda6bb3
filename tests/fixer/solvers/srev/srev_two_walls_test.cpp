#include "fixer/solvers/srev/srev_two_walls.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_convert.h"
#include "tests/fixer/solvers/srev_fixtures.h"

using namespace srev_test;

namespace {

// Face 0 on S between walls on faces 1 and 2 (constraints 0 and 1, type 5).
struct Walls : Srev_Faces {
    int W[2];
    const int list[2] = {0, 1};
    Walls(GCO_Srev* own, int type1, void* wall1, int type2, void* wall2, double value2 = 0.0)
        : Srev_Faces(own, {{type1, wall1}, {type2, wall2}},
                     {towards_on(CONSTRAINT_TOUCH, 0, 0, 0, 0.0, value2),
                      towards_on(CONSTRAINT_TOUCH, 0, 0, 0, 0.0, value2)}),
          W{others[0], others[1]}
    {}
    int shared(int k, const Vec3& a, const Vec3& b) { return shared_line(k, a, b); }
    int run() { return fix_srev_2xtype5(s.context(), 0, S, list); }
};

// The radius 2 cylinder along x whose axis is at (y, z).
GCO_Srev* cylinder_along_x(double y, double z)
{
    return srev_on({0, y, z}, {10, y, z}, GCO_STRING, line_string(0, y, z - 2, 10, y, z - 2));
}

// The planes y = 0 and z = 0; the flat tcyl of y = 0.
GCO_Plane* plane_y0()
{
    return plane_at({0, 0, 0}, {0, 0, 1}, {1, 0, 0});
}
GCO_Tcyl* flat_tcyl_y0()
{
    return tcyl_on({0, 0, 0}, {0, 0, 10}, GCO_STRING, line_string(-10, 0, 0, 10, 0, 0));
}

// The tcyl of radius 5 along x about (y, z) = (0, 8).
GCO_Tcyl* round_tcyl()
{
    return tcyl_on({0, 0, 0}, {10, 0, 0}, GCO_CONIC,
                   arc_in({0, 0, 8}, {0, 1, 0}, {0, 0, 1}, 5, 0, 2 * kPi));
}

} // namespace

TEST(Srev2xType5, ACylinderBetweenSquareWallsMovesOnlyAwayFromTheWallItMissed)
{
    for (bool tcyl : {false, true}) {
        // Radius 2; 2 from y = 0 but 2.1 from z = 0.
        Walls w(cylinder_along_x(2, 2.1), GCO_PLANE, plane_z(0), tcyl ? GCO_TCYLINDER : GCO_PLANE,
                tcyl ? static_cast<void*>(flat_tcyl_y0()) : plane_y0());
        const int e1 = w.shared(0, {1, 2.01, 0.1}, {9, 1.99, 0.1});
        const int e2 = w.shared(1, {1, 0.05, 2.1}, {9, 0.02, 2.0});
        ASSERT_EQ(w.run(), 0) << tcyl;
        EXPECT_NEAR(distance(w.axis(0), {0, 2, 2}), 0.0, 1e-12);
        EXPECT_NEAR(distance(w.axis(1), {10, 2, 2}), 0.0, 1e-12);
        EXPECT_NEAR(distance(w.generator(1), {10, 2, 0}), 0.0, 1e-12);
        // Both edges are the lines under the new axis on the two walls.
        EXPECT_NEAR(distance(w.s.at(0), {1, 2, 0}), 0.0, 1e-12);
        EXPECT_NEAR(distance(w.s.at(1), {9, 2, 0}), 0.0, 1e-12);
        EXPECT_NEAR(distance(w.s.at(2), {1, 0, 2}), 0.0, 1e-12);
        EXPECT_NEAR(distance(w.s.at(3), {9, 0, 2}), 0.0, 1e-12);
        const GCO_String* line = w.s.curve<GCO_String>(e2);
        EXPECT_EQ(distance(v3(line->sections[0].points), w.s.at(2)), 0.0);
        EXPECT_EQ(w.s.vertices[3].fix_ref[0], w.s.curve_of(e2));
        (void)e1;
    }
}

TEST(Srev2xType5, WhatCannotBeSolvedChangesNothing)
{
    struct Case {
        const char* name;
        GCO_Srev* own;
        int type2;
        void* wall2;
        int type1;
        void* wall1;
        const char* text;
    } cases[] = {
        {"parallel planes", cylinder_along_x(2, 2.1), GCO_PLANE, plane_z(5), GCO_PLANE, plane_z(0),
         "srev 2xtype5 parallel planes required"},
        {"a circular generator",
         srev_on({0, 2, 2}, {10, 2, 2}, GCO_CONIC,
                 arc_in({0, 0, 0}, {0, 1, 0}, {0, 0, 1}, 1, 0, 1)),
         GCO_PLANE, plane_y0(), GCO_PLANE, plane_z(0),
         "srev-plane 2xtype 5 fix required for curve type 2"},
        {"two round tcyls", cylinder_along_x(2, 2.1), GCO_TCYLINDER, round_tcyl(), GCO_TCYLINDER,
         round_tcyl(), "2xtype5 for unsupported tcyl types required"},
        {"a srev wall", cylinder_along_x(2, 2.1), GCO_SREVOLUTION, cylinder_srev(1), GCO_PLANE,
         plane_z(0), "2xtype5 for unsupported surface types required"},
    };
    for (const Case& c : cases) {
        Walls w(c.own, c.type1, c.wall1, c.type2, c.wall2);
        w.shared(0, {1, 2, 0}, {9, 2, 0});
        const Vec3 a0 = w.axis(0);
        Debug_Log log;
        EXPECT_EQ(w.run(), -1) << c.name;
        EXPECT_TRUE(log.has(c.text)) << c.name;
        EXPECT_EQ(distance(w.axis(0), a0), 0.0) << c.name;
        EXPECT_EQ(w.s.vertices[0].fix_state, 0) << c.name;
    }
}

TEST(Srev2xType5, APcurveEdgeIsLaidOnTheLineWithItsExtentsKept)
{
    Walls w(cylinder_along_x(2, 2), GCO_PLANE, plane_z(0), GCO_PLANE, plane_y0());
    const int v0 = w.s.vertex(1, 2.01, 0.02), v1 = w.s.vertex(9, 1.98, 0.01);
    GCO_Pcurve* pc = nullptr;
    line_pcurve_from_points(1, 2.01, 0.02, 9, 1.98, 0.01, &pc);
    const double extents[2] = {pc->extents[0], pc->extents[1]};
    const int e = w.s.edge(GCO_PCURVE, pc, v0, v1, w.S, w.W[0]);
    w.s.face_rows[0] = {e};
    Fix_Context c = w.s.context();
    ASSERT_EQ(fix_srev_2xtype5_edge(c, w.S, e, {0, 2, 0}, {1, 0, 0}), 0);
    const GCO_Pcurve* p = w.s.curve<GCO_Pcurve>(e);
    for (int i = 0; i < p->npoints; ++i) {
        EXPECT_NEAR(p->origin.y + p->points[4 * i + 1], 2.0, 1e-15);
        EXPECT_NEAR(p->origin.z + p->points[4 * i + 2], 0.0, 1e-15);
    }
    EXPECT_EQ(p->extents[0], extents[0]);
    EXPECT_EQ(p->extents[1], extents[1]);
    // Another kind of curve is refused (its vertices already on the line).
    w.s.m.put(w.s.curve_of(e), GCO_CONIC, arc_in({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, 1, 0, 1));
    EXPECT_EQ(fix_srev_2xtype5_edge(c, w.S, e, {0, 2, 0}, {1, 0, 0}), -1);
}

namespace {

// The plane z = 0 and the tcyl of radius 5 about (y, z) = (0, 8), contact at
// angle -60 degrees on the tcyl's circle: R = (0, 1/2, -sqrt 3 / 2). The
// contact line lies at L = (x, 2.5, 8 - 5 sqrt 3 / 2); the fillet's axis t
// beyond it along R, t its height above the plane.
const double kS3 = std::sqrt(3.0);
const double kLz = 8 - 2.5 * kS3;
const double kT = kLz / (1 + kS3 / 2);

} // namespace

TEST(Srev2xType5B, AFilletBetweenAPlaneAndARoundTcylSitsOnTheRayThroughTheContact)
{
    // S's axis near its place, at height 2; its radius 2.
    const double theta = -kPi / 3;
    Walls w(srev_on({0, 3.4, 2}, {10, 3.4, 2}, GCO_STRING, line_string(0, 3.4, 0, 10, 3.4, 0)),
            GCO_PLANE, plane_z(0), GCO_TCYLINDER, round_tcyl(), theta);
    w.shared(0, {1, 3.4, 0.01}, {9, 3.4, 0.01});
    w.shared(1, {1, 2.5, kLz}, {9, 2.5, kLz});
    ASSERT_EQ(w.run(), 0);
    const Vec3 want{0, 2.5 + 0.5 * kT, kLz - kS3 / 2 * kT};
    EXPECT_NEAR(distance(w.axis(0), want), 0.0, 1e-12);
    EXPECT_NEAR(want.z, kT, 1e-12); // as far from the plane as beyond the contact
    // The generator at its old axis's height from that axis.
    EXPECT_NEAR(distance(w.generator(0), {0, 3.4, 0}), 0.0, 1e-12);
    // The edges: on the plane under the old axis, and along the contact line.
    EXPECT_NEAR(distance(w.s.at(0), {1, 3.4, 0}), 0.0, 1e-12);
    EXPECT_NEAR(distance(w.s.at(3), {9, 2.5, kLz}), 0.0, 1e-12);
}

TEST(Srev2xType5B, ConstructionsThatWouldDivideByZeroLeaveTheSrevUnchanged)
{
    struct Case {
        const char* name;
        GCO_Srev* own;
    } cases[] = {
        // Contact straight under the tcyl's axis (R = -n) with S's axis
        // inside the tcyl: 1 - p q (R . n) = 0.
        {"ray along the plane's normal",
         srev_on({0, 0, 5}, {10, 0, 5}, GCO_STRING, line_string(0, 0, 3, 10, 0, 3))},
        // A generator end on the axis has no direction to move in.
        {"generator end on the axis",
         srev_on({0, 3.4, 2}, {10, 3.4, 2}, GCO_STRING, line_string(0, 3.4, 2, 10, 3.4, 0))},
    };
    const double thetas[2] = {-kPi / 2, -kPi / 3};
    int k = 0;
    for (const Case& c : cases) {
        Walls w(c.own, GCO_TCYLINDER, round_tcyl(), GCO_PLANE, plane_z(0), thetas[k++]);
        w.shared(0, {1, 0, 3}, {9, 0, 3});
        const Vec3 a0 = w.axis(0), g0 = w.generator(0);
        EXPECT_EQ(w.run(), -1) << c.name;
        EXPECT_EQ(distance(w.axis(0), a0), 0.0) << c.name;
        EXPECT_EQ(distance(w.generator(0), g0), 0.0) << c.name;
        EXPECT_TRUE(std::isfinite(w.axis(1).z)) << c.name;
    }
}

TEST(ReportMissingConstraint, TwoInfoLinesPerSharedEdgeAndNothingChanged)
{
    Walls w(cylinder_along_x(2, 2), GCO_PLANE, plane_z(0), GCO_PLANE, plane_y0());
    const int e = w.shared(0, {1, 2, 0}, {9, 2, 0});
    w.shared(1, {1, 0, 2}, {9, 0, 2});
    Log_Capture log;
    EXPECT_EQ(report_missing_constraint(w.s.context(), 0, w.S, 0), 0);
    const std::string want = "Missing contraint for surfaces " + std::to_string(w.S) + " " +
                             std::to_string(w.W[0]) + ", face 0, edge " +
                             std::to_string(w.s.edges[e].edge) + ", curve " +
                             std::to_string(w.s.curve_of(e));
    EXPECT_TRUE(log.has(want));
    EXPECT_TRUE(log.has("                      vertices " + std::to_string(w.s.vertices[0].vertex) +
                        " " + std::to_string(w.s.vertices[1].vertex)));
    EXPECT_EQ(count_of(log.text(), "Missing contraint"), 1);
}
