// The psurface solver on small groups: a flat net on face 0 whose side v min
// lies 0.001 above the plane z = 0 of face 1, the pair path of type 10, the
// refused interior sides, and the corner snap of the unconstrained sides.
#include "fixer/solvers/psurf/psurf_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixer/solvers/surface_solvers.h"
#include "geometry/curves/curve_edit.h"
#include "runtime/settings.h"
#include "tests/fixer/solvers/psurf/psurf_fixtures.h"
#include "tests/fixer/solvers/srev_fixtures.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace srev_test;
using namespace psurf_test;

namespace {

// The net: x = column (0, 1, 2), y = row (0, 1), degree 2 by 1; row 0 at
// z = lift, row 1 at z = 0.5.
GCO_Psurface* lifted_net(double lift)
{
    GCO_Psurface* ps = flat_net(2, 1, 3, 2);
    for (int c = 0; c < 3; ++c) {
        ps->rows[0][4 * c + 2] = lift;
        ps->rows[1][4 * c + 2] = 0.5;
    }
    return ps;
}

// A psurface S on face 0 and the plane z = 0 on face 1.
struct Psurf_Group : Srev_Faces {
    explicit Psurf_Group(GCO_Psurface* own, std::vector<constraint_item> items = {})
        : Srev_Faces(GCO_PSURFACE, own, {{GCO_PLANE, core2_test::plane_z(0.0)}}, std::move(items))
    {}
    // The edge along side v min between a and b (a string at z of its ends).
    int side_edge(const Vec3& a, const Vec3& b, int form = EDGE_SIDE_VMIN, int k = 0)
    {
        const int e = shared_line(k, a, b);
        s.edges[e].side1 = form;
        return e;
    }
    int run(double gap = 1e-7)
    {
        Fix_Context c = s.context(gap);
        return psurf_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data, gap);
    }
    GCO_Psurface* net() { return s.m.rec<GCO_Psurface>(S); }
};

} // namespace

TEST(PsurfSolver, PlaneNeighbourFlattensTheSideItsVerticesAndItsEdge)
{
    // Type 7 on side v min: the target is the side's own boundary flattened
    // into z = 0; the net's row 0 is copied from it, the vertices go onto it
    // and the edge becomes its copy between them.
    Psurf_Group g(lifted_net(0.001), {towards(CONSTRAINT_PIPE, 1, 0, EDGE_SIDE_VMIN)});
    add_before(&g.s.rec[0], 1);
    const int e = g.side_edge(Vec3{0, 0, 0.001}, Vec3{2, 0, 0.001});
    ASSERT_EQ(g.run(), 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(g.net(), 0, c)[2], 0.0, 1e-12) << c;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(g.net(), 1, c)[2], 0.5, 1e-12) << c;
    for (int v : {0, 1}) {
        EXPECT_NEAR(g.s.at(v).z, 0.0, 1e-12);
        EXPECT_EQ(g.s.vertices[v].fix_state, 1);
        EXPECT_EQ(g.s.vertices[v].fix_ref[0], g.s.curve_of(e));
    }
    ASSERT_EQ(g.s.curve_type(e), GCO_PCURVE);
    double ends[6];
    ASSERT_EQ(pcurve_end_points(g.s.curve<GCO_Pcurve>(e), ends), 0);
    EXPECT_NEAR(ends[0], 0.0, 1e-9);
    EXPECT_NEAR(ends[3], 2.0, 1e-9);
    EXPECT_NEAR(ends[5], 0.0, 1e-12);
}

TEST(PsurfSolver, FreeVertexFarFromTheTargetStopsItsEdgeButTheSideIsRefitted)
{
    // The second vertex lies 0.05 (moved onto the target) or 0.2 (left, its
    // edge curve then refused) off the flattened side.
    struct Case {
        double off;
        int rc;
        double y_after;
    } cases[] = {{0.05, 0, 0.0}, {0.2, -1, 0.2}};
    for (const Case& k : cases) {
        Psurf_Group g(lifted_net(0.001), {towards(CONSTRAINT_PIPE, 1, 0, EDGE_SIDE_VMIN)});
        add_before(&g.s.rec[0], 1);
        g.side_edge(Vec3{0, 0, 0.001}, Vec3{2, k.off, 0.001});
        EXPECT_EQ(g.run(), k.rc) << k.off;
        EXPECT_NEAR(g.s.at(1).y, k.y_after, 1e-12) << k.off;
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(g.net(), 0, c)[2], 0.0, 1e-12) << k.off;
    }
}

TEST(PsurfSolver, InteriorLineSidesAreRefusedAndNothingMoves)
{
    for (int iso : {EDGE_SIDE_CONSTANT_U, EDGE_SIDE_CONSTANT_V}) {
        Psurf_Group g(lifted_net(0.001), {towards(CONSTRAINT_PIPE, 1, 0, iso)});
        add_before(&g.s.rec[0], 1);
        g.side_edge(Vec3{0, 0, 0.001}, Vec3{2, 0, 0.001});
        EXPECT_EQ(g.run(), -1) << iso;
        EXPECT_EQ(pole(g.net(), 0, 1)[2], 0.001);
        EXPECT_EQ(g.s.at(0).z, 0.001);
    }
}

TEST(PsurfSolver, TypeTenPartnerWithoutBeforeFacesIsLeftAlone)
{
    Psurf_Group g(lifted_net(0.001), {towards(CONSTRAINT_FILLET, 1, 0, EDGE_SIDE_VMIN)});
    g.side_edge(Vec3{0.01, 0, 0.001}, Vec3{2, 0, 0.001});
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(pole(g.net(), 0, 0)[0], 0.0); // the corner fix did not run either
    // With the partner before it, the pair must fit: here the partner has no
    // type 10 record, so the pair is refused.
    add_before(&g.s.rec[0], 1);
    EXPECT_EQ(g.run(), -1);
}

TEST(PsurfSolver, EmptyBeforelistSnapsFreeCornersWithinAboutTwoHundredths)
{
    // units_factor 1: the threshold is sqrt(6e-4) = 0.0245.
    const double saved = units_factor;
    units_factor = 1.0;
    struct Case {
        double off;
        bool snapped;
    } cases[] = {{0.02, true}, {0.03, false}};
    for (const Case& k : cases) {
        Psurf_Group g(lifted_net(0.0));
        g.side_edge(Vec3{k.off, 0, 0}, Vec3{2, 0, 0});
        EXPECT_EQ(g.run(), 0);
        EXPECT_EQ(pole(g.net(), 0, 0)[0], k.snapped ? k.off : 0.0) << k.off;
        EXPECT_EQ(pole(g.net(), 0, 2)[0], 2.0);
    }
    units_factor = saved;
}

TEST(PsurfSolver, ConstraintWithoutASharedEdgeBuildsNoTarget)
{
    // The constraint names face 1 but no edge of face 0 lies on its plane.
    Psurf_Group g(lifted_net(0.001), {towards(CONSTRAINT_PIPE, 1, 0, EDGE_SIDE_VMIN)});
    add_before(&g.s.rec[0], 1);
    const int e = g.side_edge(Vec3{0, 0, 0.001}, Vec3{2, 0, 0.001}, EDGE_SIDE_VMIN, -1);
    EXPECT_EQ(g.run(), 0);
    EXPECT_EQ(pole(g.net(), 0, 1)[2], 0.001);
    EXPECT_EQ(g.s.curve_type(e), GCO_STRING);
}

TEST(PsurfSideIso, BoundaryDirectionsAndParameters)
{
    const struct {
        int form, dir;
        double param;
    } cases[] = {{1, 1, 0.0}, {2, 1, 1.0}, {3, 2, 0.0}, {4, 2, 1.0}, {5, 7, 7.0}, {0, 7, 7.0}};
    for (const auto& c : cases) {
        int dir = 7;
        double param = 7.0;
        psurf_side_iso(c.form, &dir, &param);
        EXPECT_EQ(dir, c.dir) << c.form;
        EXPECT_EQ(param, c.param) << c.form;
    }
}

namespace {

// A flat net of x 0 .. 2, y -1 .. 0 at height z: its side v max meets row 0
// of the lifted net along y = 0.
GCO_Psurface* neighbour_net(double z)
{
    GCO_Psurface* ps = flat_net(2, 1, 3, 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) {
            ps->rows[r][4 * c + 1] = r - 1.0;
            ps->rows[r][4 * c + 2] = z;
        }
    return ps;
}

} // namespace

TEST(PsurfSolver, RepeatedIsoConstraintOnOneSideTakesTheLaterTarget)
{
    // Two psurface neighbours meet side v min with their v max sides at
    // heights 0 and 0.002; type 1 towards both: the second one's iso curve
    // is the side's target.
    Srev_Faces g(GCO_PSURFACE, lifted_net(0.001),
                 {{GCO_PSURFACE, neighbour_net(0.0)}, {GCO_PSURFACE, neighbour_net(0.002)}},
                 {towards_on(CONSTRAINT_IDENTICAL, 1, 0, EDGE_SIDE_VMIN, 0.0, 1.0),
                  towards_on(CONSTRAINT_IDENTICAL, 2, 0, EDGE_SIDE_VMIN, 0.0, 1.0)});
    add_before(&g.s.rec[0], 1);
    add_before(&g.s.rec[0], 2);
    for (int k : {0, 1}) {
        const int e = g.shared_line(k, Vec3{0, 0, 0.001}, Vec3{2, 0, 0.001});
        g.s.edges[e].side1 = EDGE_SIDE_VMIN;
        g.s.edges[e].side2 = EDGE_SIDE_VMAX;
    }
    core2_test::Debug_Log log;
    Fix_Context c = g.s.context();
    EXPECT_EQ(psurf_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data, 1e-7),
              0);
    GCO_Psurface* ps = g.s.m.rec<GCO_Psurface>(g.S);
    for (int col = 0; col < 3; ++col) EXPECT_NEAR(pole(ps, 0, col)[2], 0.002, 1e-12) << col;
    EXPECT_TRUE(log.has("Error in psurf repeat edge constraint type 1"));
}

TEST(PsurfSolver, EdgeCurveCarriedOntoTheNeighbourIsTheTargetOfTypeZero)
{
    // Type 0 towards the flat neighbour at z = 0: the shared edge's curve on
    // it (with its uv curve mark) is the target; the side is massaged onto it.
    Srev_Faces g(GCO_PSURFACE, lifted_net(0.001), {{GCO_PSURFACE, neighbour_net(0.0)}},
                 {towards_on(CONSTRAINT_NONE, 1, 0, EDGE_SIDE_VMIN)});
    add_before(&g.s.rec[0], 1);
    const int e = g.shared_line(0, Vec3{0, 0, 0.001}, Vec3{2, 0, 0.001});
    g.s.edges[e].side1 = EDGE_SIDE_VMIN;
    g.s.edges[e].side2 = EDGE_SIDE_VMAX;
    Fix_Context c = g.s.context(1e-6);
    EXPECT_EQ(psurf_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data, 1e-6),
              0);
    GCO_Psurface* ps = g.s.m.rec<GCO_Psurface>(g.S);
    for (double u : {0.0, 0.3, 0.5, 1.0}) EXPECT_NEAR(net_point(ps, u, 0.0).z, 0.0, 2e-6) << u;
    EXPECT_NEAR(g.s.at(0).z, 0.0, 2e-6);
}

TEST(IsoCurveBetweenVertices, VerticesOnOneIsoLineGiveItTrimmedBetweenThem)
{
    Scene s;
    const int N = s.surface(GCO_PSURFACE, flat_net(2, 1, 3, 2, 2.0, 1.0)); // x 0 .. 4
    s.records({N});
    const int a = s.vertex(1.0, 0.2, 0), b = s.vertex(1.0, 0.7, 0), off = s.vertex(1.1, 0.9, 0);
    int type = 0;
    void* curve = nullptr;
    ASSERT_EQ(iso_curve_between_vertices(s.context(), N, 1, b, a, &type, &curve), 0);
    ASSERT_EQ(type, GCO_PCURVE);
    double ends[6];
    pcurve_end_points(static_cast<GCO_Pcurve*>(curve), ends);
    EXPECT_NEAR(ends[0], 1.0, 1e-9);
    EXPECT_NEAR(ends[1], 0.2, 1e-9);
    EXPECT_NEAR(ends[4], 0.7, 1e-9);
    free_curve_record(type, curve);
    // 0.1 apart in x is 0.025 apart in u: more than 0.01.
    EXPECT_EQ(iso_curve_between_vertices(s.context(), N, 1, a, off, &type, &curve), -1);
}

TEST(PsurfSolver, IsoTargetsOfTheNeighbourByConstraintType)
{
    // The flat neighbour's side v max (v = 1, y = 0, z = 0) meets side v min:
    // type 5 takes its iso curve at constant v = value2, type 3 the iso line
    // through the edge's vertices, type 2 the iso in the direction of the
    // neighbour's form. Each flattens row 0.
    for (int type : {CONSTRAINT_TOUCH, CONSTRAINT_RELATED, CONSTRAINT_SAME_SURFACE}) {
        Srev_Faces g(GCO_PSURFACE, lifted_net(0.001), {{GCO_PSURFACE, neighbour_net(0.0)}},
                     {towards_on(type, 1, 0, EDGE_SIDE_VMIN, 0.0, 1.0)});
        add_before(&g.s.rec[0], 1);
        const int e = g.shared_line(0, Vec3{0, 0, 0.001}, Vec3{2, 0, 0.001});
        g.s.edges[e].side1 = EDGE_SIDE_VMIN;
        g.s.edges[e].side2 = EDGE_SIDE_VMAX;
        Fix_Context c = g.s.context();
        EXPECT_EQ(
            psurf_solver(c.block, 0, c.records, c.face_data, c.edge_data, c.vertex_data, 1e-7), 0)
            << type;
        GCO_Psurface* ps = g.s.m.rec<GCO_Psurface>(g.S);
        for (int col = 0; col < 3; ++col)
            EXPECT_NEAR(pole(ps, 0, col)[2], 0.0, 1e-9) << type << " " << col;
    }
}

TEST(PsurfSolver, PlaneSideOfANetNotOnZeroToOneTakesItsTrueBoundary)
{
    // The same net on u knots 0 .. 3 and v knots 0 .. 2: type 7 on side v max
    // (row 1, y = 1) flattens that row, not an iso line inside the net.
    GCO_Psurface* ps = flat_net(2, 1, 3, 2);
    for (int c = 0; c < 3; ++c) {
        ps->rows[0][4 * c + 2] = 0.5;
        ps->rows[1][4 * c + 2] = 0.001;
    }
    for (int i = 0; i < 4; ++i) ps->uknots[i] *= 3.0;
    for (int i = 0; i < 2; ++i) ps->vknots[i] *= 2.0;
    Psurf_Group g(ps, {towards(CONSTRAINT_PIPE, 1, 0, EDGE_SIDE_VMAX)});
    add_before(&g.s.rec[0], 1);
    g.side_edge(Vec3{0, 1, 0.001}, Vec3{2, 1, 0.001}, EDGE_SIDE_VMAX);
    ASSERT_EQ(g.run(), 0);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(g.net(), 1, c)[2], 0.0, 1e-12) << c;
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(pole(g.net(), 0, c)[2], 0.5, 1e-12) << c;
}
