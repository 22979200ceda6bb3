// The psurface solver on small groups: a flat net on face 0 whose side v min
// lies 0.001 above the plane z = 0 of face 1, the pair path of type 10, the
// refused interior sides, and the corner snap of the unconstrained sides.
#include "fixer/solvers/psurf_solver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fixer/solvers/surface_solvers.h"
#include "geometry/curves/curve_edit.h"
#include "runtime/settings.h"
#include "tests/fixer/solvers/psurf_fixtures.h"
#include "tests/fixer/solvers/srev_fixtures.h"
#include "tests/support/core2_fixtures.h"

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
