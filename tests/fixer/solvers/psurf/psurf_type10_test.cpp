// Pairs of psurface faces on one net: the cut of a closed net between its
// two faces, a single edge made an iso curve, and the refit of an edge curve
// as a cubic pcurve.
#include "fixer/solvers/psurf/psurf_type10.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/fixer/solvers/psurf/psurf_fixtures.h"
#include "tests/fixer/solvers/srev_fixtures.h"
#include "tests/support/fixer/core2_fixtures.h"

using namespace srev_test;
using namespace psurf_test;

TEST(RefitSampleParams, ConicSpansBySweepAndPcurveSpansByDegree)
{
    Model m;
    const int arc = m.add(GCO_CONIC, geom1_test::make_conic('a', 1.0, 0, 1.0, 3.0));
    EXPECT_EQ(refit_sample_params(&m.b, arc, 3), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(refit_sample_params(&m.b, arc, 5), (std::vector<double>{1, 3}));
    const int pc =
        m.add(GCO_PCURVE, geom1_test::make_pcurve('n', 2, {0, 0, 0, 1, 1, 0, 2, 0, 0, 3, 1, 0}, {},
                                                  {0, 0, 1, 2, 2}));
    const std::vector<double> s = refit_sample_params(&m.b, pc, 2);
    EXPECT_EQ(s, (std::vector<double>{0, 0.5, 1, 1.5, 2}));
    const int line = m.add(GCO_STRING, line_string(0, 0, 0, 1, 0, 0));
    EXPECT_TRUE(refit_sample_params(&m.b, line, 3).empty());
    EXPECT_TRUE(refit_sample_params(&m.b, 99999, 3).empty()); // no such slot
    GCO_Pcurve* out = nullptr;
    EXPECT_EQ(refit_curve_as_pcurve(&m.b, 99999, 3, 1, -1, -1, 1e-7, &out), -1);
    EXPECT_EQ(out, nullptr);
}

TEST(RefitCurveAsPcurve, ArcOnItsPlaneBecomesACubicOnTheArc)
{
    Model m;
    const int plane = m.add(GCO_PLANE, core2_test::plane_z(0.0));
    const int arc = m.add(GCO_CONIC, geom1_test::make_conic('a', 1.0, 0, 1.0, 3.0));
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(refit_curve_as_pcurve(&m.b, arc, 3, 1, plane, -1, 1e-7, &pc), 0);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->degree, 3);
    for (double f : {0.0, 0.2, 0.5, 0.8, 1.0}) {
        double P[3];
        ASSERT_EQ(eval_pcurve_pts(pc, 1, &f, 1, P), 0);
        EXPECT_NEAR(std::hypot(P[0], P[1]), 1.0, 1e-6) << f;
        EXPECT_NEAR(P[2], 0.0, 1e-9) << f;
    }
    free_pcurve(&pc);
}

TEST(RefitCurveAsPcurve, EveryDegreeFitsAnArcOfFiveRadians)
{
    // Odd and even degrees, one span (c at the degree: coarse knots) or many,
    // at 1e-4 (a quadratic needs many more levels than a cubic for less).
    const struct {
        int degree, c;
    } cases[] = {{2, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 1}, {9, 1}};
    for (const auto& k : cases) {
        Model m;
        const int plane = m.add(GCO_PLANE, core2_test::plane_z(0.0));
        const int arc = m.add(GCO_CONIC, geom1_test::make_conic('a', 2.0, 0, 0.0, 5.0));
        GCO_Pcurve* pc = nullptr;
        EXPECT_EQ(refit_curve_as_pcurve(&m.b, arc, k.degree, k.c, plane, -1, 1e-4, &pc), 0)
            << k.degree << " " << k.c;
        ASSERT_NE(pc, nullptr);
        EXPECT_EQ(pc->degree, k.degree);
        for (double f : {0.0, 0.13, 0.5, 0.77, 1.0}) {
            double P[3];
            ASSERT_EQ(eval_pcurve_pts(pc, 1, &f, 1, P), 0);
            EXPECT_NEAR(std::hypot(P[0], P[1]), 2.0, 2e-4) << k.degree << " " << f;
        }
        free_pcurve(&pc);
    }
}

TEST(RefitCurveAsPcurve, StringBecomesALineAndStaysInItsSlot)
{
    Model m;
    const int line = m.add(GCO_STRING, line_string(0, 0, 0, 2, 1, 0));
    GCO_Pcurve* pc = nullptr;
    ASSERT_EQ(refit_curve_as_pcurve(&m.b, line, 3, 1, -1, -1, 1e-7, &pc), 0);
    ASSERT_NE(pc, nullptr);
    EXPECT_EQ(pc->degree, 1);
    // The caller's record is untouched: still the string of its slot.
    ASSERT_EQ(m.type(line), GCO_STRING);
    EXPECT_EQ(m.rec<GCO_String>(line)->sections[0].points[3], 2.0);
    free_pcurve(&pc);
}

namespace {

// Faces 0 and 1 on two copies of one net (surfaces S and E), a type 10
// constraint each way, face 0 with face 1 before it.
struct Pair : Srev_Faces {
    int E;
    explicit Pair(GCO_Psurface* own, GCO_Psurface* copy)
        : Srev_Faces(GCO_PSURFACE, own, {{GCO_PSURFACE, copy}}, {towards(CONSTRAINT_FILLET, 1, 0)})
    {
        E = others[0];
        give(&s.rec[1], {towards(CONSTRAINT_FILLET, 0, S)});
        add_before(&s.rec[0], 1);
    }
    // An edge between S and E along form f on S (and g on E), its iso value.
    int pair_edge(const Vec3& a, const Vec3& b, int f, int g, double iso = 0.0)
    {
        const int e = shared_line(0, a, b);
        s.edges[e].side1 = f;
        s.edges[e].side2 = g;
        s.edges[e].side_value1 = iso;
        return e;
    }
    GCO_Psurface* net(int id) { return s.m.rec<GCO_Psurface>(id); }
};

double ends_x(GCO_Block* block, int curve, int end)
{
    double P[6];
    curve_end_points(block->gco_data, curve, P);
    return P[3 * end];
}

} // namespace

TEST(PsurfType10, SingleInteriorEdgeBecomesTheIsoCurveAtItsValue)
{
    // Flat nets x 0 .. 2, y 0 .. 1; the edge 0.001 off the line u = 0.5 (x = 1).
    Pair p(flat_net(2, 1, 3, 2), flat_net(2, 1, 3, 2));
    const int e = p.pair_edge(Vec3{1.001, 0, 0}, Vec3{1.001, 1, 0}, EDGE_SIDE_CONSTANT_U,
                              EDGE_SIDE_CONSTANT_U, 0.5);
    Fix_Context c = p.s.context();
    ASSERT_EQ(fix_psurf_type10(c, 0), 0);
    const int curve = p.s.curve_of(e);
    ASSERT_EQ(p.s.m.type(curve), GCO_PCURVE);
    EXPECT_NEAR(ends_x(&p.s.m.b, curve, 0), 1.0, 1e-12);
    EXPECT_NEAR(ends_x(&p.s.m.b, curve, 1), 1.0, 1e-12);
    for (int v : {0, 1}) {
        EXPECT_NEAR(p.s.at(v).x, 1.0, 1e-12);
        EXPECT_EQ(p.s.vertices[v].fix_state, 1);
        EXPECT_EQ(p.s.vertices[v].fix_ref[0], curve);
    }
}

TEST(PsurfType10, PairThatDoesNotFitIsRefused)
{
    Pair p(flat_net(2, 1, 3, 2), flat_net(2, 1, 3, 2));
    p.s.rec[1].nbefore = 1; // the partner must have nothing before it
    Fix_Context c = p.s.context();
    EXPECT_EQ(fix_psurf_type10(c, 0), -1);
}

TEST(PsurfType10, ClosedNetCarryingTwoFacesIsCutIntoTheirHalves)
{
    // A cylinder net closed in u (0 .. 4 round the circle): face 0 holds
    // u 0 .. 2.002 by its uv curves, face 1 u 2 .. 4. They meet at the seam
    // (u = 0, x = 1) and along u = 2 (x = -1). The cut value snaps to the knot 2.
    Pair p(zid_records::closed_cylinder_psurface(1, 1),
           zid_records::closed_cylinder_psurface(1, 1));
    const int seam = p.pair_edge(Vec3{1.0005, 0, 0}, Vec3{1, 0, 1}, EDGE_SIDE_UMIN, EDGE_SIDE_UMAX);
    const int inner = p.pair_edge(Vec3{-1, 0.0005, 0}, Vec3{-1, 0, 1}, EDGE_SIDE_CONSTANT_U,
                                  EDGE_SIDE_CONSTANT_U, 2.0);
    // Face records with uv curves for the boxes.
    const double boxes[2][2] = {{0.0, 2.002}, {2.0, 4.0}};
    int ids[2];
    for (int f = 0; f < 2; ++f) {
        const int surf = f == 0 ? p.S : p.E;
        ids[f] = p.s.m.face(surf, {2}, {p.s.edges[seam].edge, p.s.edges[inner].edge});
        GCO_Face* face = p.s.m.rec<GCO_Face>(ids[f]);
        for (int k = 0; k < 2; ++k)
            line_pcurve_from_points(boxes[f][k], 0, 0, boxes[f][k], 1, 0, &face->edgecurve[k]);
    }
    Fix_Context c = p.s.context();
    p.s.faces[0].face = ids[0];
    p.s.faces[1].face = ids[1];
    ASSERT_EQ(fix_psurf_type10(c, 0), 0);
    for (int id : {p.S, p.E}) EXPECT_EQ(p.net(id)->uclosed, 0);
    // S keeps u 0 .. 2 (x from 1 round to -1), E keeps 2 .. 4.
    EXPECT_NEAR(pole(p.net(p.S), 0, 0)[0], 1.0, 1e-12);
    EXPECT_NEAR(pole(p.net(p.S), 0, p.net(p.S)->ncols - 1)[0], -1.0, 1e-12);
    EXPECT_NEAR(pole(p.net(p.E), 0, 0)[0], -1.0, 1e-12);
    EXPECT_NEAR(pole(p.net(p.E), 0, p.net(p.E)->ncols - 1)[0], 1.0, 1e-12);
    // The seam edge is the iso curve at umin, the other at u = 2.
    EXPECT_NEAR(ends_x(&p.s.m.b, p.s.curve_of(seam), 0), 1.0, 1e-12);
    EXPECT_NEAR(ends_x(&p.s.m.b, p.s.curve_of(inner), 0), -1.0, 1e-12);
    EXPECT_NEAR(p.s.at(0).x, 1.0, 1e-12);
    EXPECT_NEAR(p.s.at(2).y, 0.0, 1e-12);
}

TEST(PsurfType10, VerticesOntoTheIsoLineByTheirFixStates)
{
    // The edge on u = 0.5 (x = 1) of flat nets. Its first vertex is held by a
    // curve K along x (about 90 degrees to the iso line): not moved, its
    // offset reported. The second is held by a curve running at 45 degrees
    // along the line: it goes to where K crosses the line.
    Pair p(flat_net(2, 1, 3, 2), flat_net(2, 1, 3, 2));
    const int e = p.pair_edge(Vec3{1.001, 0, 0}, Vec3{1.001, 1.001, 0}, EDGE_SIDE_CONSTANT_U,
                              EDGE_SIDE_CONSTANT_U, 0.5);
    const int across = p.s.m.add(GCO_STRING, line_string(0, 0, 0, 2, 0, 0));
    const int along = p.s.m.add(GCO_STRING, line_string(0.5, 0.5, 0, 1.5, 1.5, 0));
    p.s.vertices[0].fix_state = 1;
    p.s.vertices[0].fix_ref[0] = across;
    p.s.vertices[1].fix_state = 1;
    p.s.vertices[1].fix_ref[0] = along;
    Log_Capture log;
    progress_log.debug_on = 1;
    Fix_Context c = p.s.context();
    ASSERT_EQ(fix_psurf_type10(c, 0), 0);
    progress_log.debug_on = 0;
    EXPECT_EQ(p.s.at(0).x, 1.001);
    EXPECT_TRUE(log.has("psurf type10 fixed vertex"));
    EXPECT_NEAR(p.s.at(1).x, 1.0, 1e-9);
    EXPECT_NEAR(p.s.at(1).y, 1.0, 1e-9);
    for (int v : {0, 1}) {
        EXPECT_EQ(p.s.vertices[v].fix_state, 3) << v;
        EXPECT_EQ(p.s.vertices[v].fix_ref[1], p.s.curve_of(e)) << v;
    }
}
