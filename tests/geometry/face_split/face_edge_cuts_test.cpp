// One face edge cut at parameters of its (u, v) curve on an iso line.
#include "geometry/face_split/face_edge_cuts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "gco/store/curve_records.h"
#include "gco/store/memory/store_memory.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/face_split/degenerate_brep.h"
#include "geometry/splines/pcurve_eval.h"
#include "tests/geometry/face_split/face_split_fixtures.h"
#include "tests/support/progress_capture.h"

using namespace split_test;

namespace {

// degenerate_split_active set for the life of the object.
struct Degenerate_Split_On {
    Degenerate_Split_On() { degenerate_split_active = 1; }
    ~Degenerate_Split_On() { degenerate_split_active = 0; }
};

// The unit square on S(u, v) = (u, v, u v / 2), its bottom edge (entry 0) running with its
// curve and its top edge (entry 2) against it.
struct Square {
    Model m;
    int ps, face;
    Square()
    {
        ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1, 0.5));
        Face_Builder fb{m, ps};
        face = fb.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
        m.link();
    }
    GCO_Face* f() { return m.rec<GCO_Face>(face); }
    int edge(int k) { return f()->edgeptr[k]; }
};

Vec3 org(Model& m, int vertex)
{
    return m.rec<GCO_Vertex>(vertex)->org;
}

} // namespace

TEST(CutEdgeAtSplitParams, ForwardAndReversedEntriesTakeTheNewEdgeOnTheCurvesSecondPart)
{
    for (int entry : {0, 2}) {
        Square s;
        const int F = s.edge(entry), curve = s.m.rec<GCO_Edge>(F)->curvid;
        const int end_vertex = s.m.rec<GCO_Edge>(F)->vertid[1];
        const int N = s.m.next;
        const double t = 0.25; // u = 0.25 on the bottom, 0.75 on the top
        ASSERT_EQ(cut_edge_at_split_params(&s.m.b, s.face, &s.m.next, 1, &t, 0, entry, 1,
                                           entry == 0 ? 0.25 : 0.75),
                  0);
        EXPECT_EQ(s.m.next, N + 3);
        EXPECT_EQ(s.f()->nedges[0], 5);
        EXPECT_EQ(s.f()->edgeptr[entry], entry == 0 ? F : N);
        EXPECT_EQ(s.f()->edgeptr[entry + 1], entry == 0 ? N : F);
        EXPECT_EQ(s.m.type(N), GCO_EDGE);
        EXPECT_EQ(s.m.type(N + 1), GCO_VERTEX);
        EXPECT_EQ(s.m.type(N + 2), GCO_PCURVE);
        const GCO_Edge* e = s.m.rec<GCO_Edge>(F);
        const GCO_Edge* n = s.m.rec<GCO_Edge>(N);
        EXPECT_EQ(e->vertid[1], N + 1);
        EXPECT_EQ(n->vertid[0], N + 1);
        EXPECT_EQ(n->vertid[1], end_vertex);
        EXPECT_EQ(n->curvid, N + 2);
        EXPECT_EQ(e->curvid, curve);
        const double x = entry == 0 ? 0.25 : 0.75, y = entry == 0 ? 0.0 : 1.0;
        const Vec3 X = org(s.m, N + 1);
        EXPECT_NEAR(X.x, x, 1e-12);
        EXPECT_NEAR(X.y, y, 1e-12);
        EXPECT_NEAR(X.z, 0.5 * x * y, 1e-12);
        double ends[6];
        ASSERT_EQ(curve_end_points(s.m.slots(), curve, ends), 0);
        EXPECT_NEAR(ends[3], x, 1e-12); // the old curve keeps the part up to X
        ASSERT_EQ(curve_end_points(s.m.slots(), N + 2, ends), 0);
        EXPECT_NEAR(ends[0], x, 1e-12);
        // the (u, v) pieces meet on the line
        EXPECT_EQ(entry_ends(s.f(), entry).second.u, x);
        EXPECT_EQ(entry_ends(s.f(), entry + 1).first.u, x);
    }
}

TEST(CutEdgeAtSplitParams, TwoParametersCutFromTheLastOnACurveNotStartingAtZero)
{
    // On the plane S(u, v) = (u, v, 0) an edge goes out to u = 1 and back over parameters
    // 2 .. 4, crossing u = 0.5 at 2.5 and 3.5; a line closes the face.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const double pts[12] = {0, 0, 0, 1, 1, 0.5, 0, 1, 0, 1, 0, 1};
    const double knots[3] = {2, 3, 4}, origin[3] = {0, 0, 0}, ext[2] = {2, 4};
    auto vee = [&] { return create_pcurve(702, 1, 3, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0); };
    const int a = m.vertex(0, 0, 0), b = m.vertex(0, 1, 0);
    const int F = m.edge(GCO_PCURVE, vee(), a, b);
    const int back = m.edge(GCO_STRING, line_string(0, 1, 0, 0, 0, 0), b, a);
    const int face = m.face(ps, {2}, {F, back});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = vee();
    f->edgecurve[1] = uv_line(0, 1, 0, 0);
    m.link();
    const int N = m.next;
    const double t[2] = {2.5, 3.5};
    ASSERT_EQ(cut_edge_at_split_params(&m.b, face, &m.next, 2, t, 0, 0, 1, 0.5), 0);
    EXPECT_EQ(m.next, N + 6);
    ASSERT_EQ(f->nedges[0], 4);
    EXPECT_EQ(f->edgeptr[0], F);
    EXPECT_EQ(f->edgeptr[1], N + 3); // cut second, between the two
    EXPECT_EQ(f->edgeptr[2], N);
    const double v[4] = {0.0, 0.25, 0.75, 1.0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(entry_ends(f, k).first.v, v[k], 1e-12) << k;
        EXPECT_NEAR(entry_ends(f, k).second.v, v[k + 1], 1e-12) << k;
    }
    EXPECT_EQ(entry_ends(f, 1).first.u, 0.5);
    EXPECT_EQ(entry_ends(f, 1).second.u, 0.5);
    EXPECT_NEAR(org(m, N + 4).y, 0.25, 1e-12);
    EXPECT_NEAR(org(m, N + 1).y, 0.75, 1e-12);
    EXPECT_EQ(m.rec<GCO_Edge>(F)->vertid[1], N + 4);
    EXPECT_EQ(m.rec<GCO_Edge>(N + 3)->vertid[1], N + 1);
    EXPECT_EQ(m.rec<GCO_Edge>(N)->vertid[1], b);
}

TEST(CutEdgeAtSplitParams, NearAnEndTheEndsAreSnappedInstead)
{
    // The bottom edge starts 3e-7 right of the line u = 0; t = 2e-7 lies within 1e-6 of its start.
    Square s;
    GCO_Face* f = s.f();
    f->edgecurve[0]->points[0] = 3e-7;
    f->edgecurve[3]->points[4] = 3e-7;
    const int N = s.m.next;
    const double t = 2e-7;
    ASSERT_EQ(cut_edge_at_split_params(&s.m.b, s.face, &s.m.next, 1, &t, 0, 0, 1, 0.0), 0);
    EXPECT_EQ(s.m.next, N);
    EXPECT_EQ(f->nedges[0], 4);
    EXPECT_EQ(entry_ends(f, 0).first.u, 0.0);
    EXPECT_EQ(entry_ends(f, 3).second.u, 0.0);
}

TEST(CutEdgeAtSplitParams, AFirstPieceOnAPoleKeepsNoEdgeWhileDegenerateSplitsRun)
{
    // S(u, v) = (u v, v, 0): the side v = 0 is one point. The entry runs along that side to
    // (0.5, 0), then up u = 0.5; its 3D curve starts at the pole.
    for (bool active : {true, false}) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                                 return std::vector<double>{double(i * j), double(i), 0};
                             }));
        const int a = m.vertex(0, 0, 0), b = m.vertex(0.5, 1, 0);
        const int edge = m.edge(GCO_STRING, line_string(0, 0, 0, 0.5, 1, 0), a, b);
        const int face = m.face(ps, {1}, {edge});
        const double pts[12] = {0, 0, 0, 1, 0.5, 0, 0, 1, 0.5, 1, 0, 1};
        const double knots[3] = {0, 1, 2}, origin[3] = {0, 0, 0}, ext[2] = {0, 2};
        m.rec<GCO_Face>(face)->edgecurve[0] =
            create_pcurve(702, 1, 3, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
        const int N = m.next;
        const double t = 1.0;
        degenerate_split_active = active ? 1 : 0;
        ASSERT_EQ(cut_edge_at_split_params(&m.b, face, &m.next, 1, &t, 0, 0, 1, 0.5), 0);
        degenerate_split_active = 0;
        const GCO_Face* f = m.rec<GCO_Face>(face);
        ASSERT_EQ(f->nedges[0], 2);
        if (active) {
            EXPECT_EQ(f->edgeptr[0], 0);
            EXPECT_EQ(f->edgeptr[1], edge);
            EXPECT_EQ(m.next, N);
        } else {
            EXPECT_EQ(m.next, N + 3);
        }
    }
}

TEST(CutEdgeAtSplitParams, TheFaceAcrossASharedEdgeIsCutToo)
{
    // Two unit squares side by side share the edge u = 1; it is cut at v = 0.4 in both.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 2, 1));
    Face_Builder fb{m, ps};
    const int left = fb.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    const int right = fb.face({{{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
    m.link();
    const int shared = m.rec<GCO_Face>(left)->edgeptr[1], N = m.next;
    ASSERT_EQ(m.rec<GCO_Face>(right)->edgeptr[3], shared);
    const double t = 0.4;
    ASSERT_EQ(cut_edge_at_split_params(&m.b, left, &m.next, 1, &t, 0, 1, 2, 0.4), 0);
    const GCO_Face* r = m.rec<GCO_Face>(right);
    ASSERT_EQ(r->nedges[0], 5);
    EXPECT_EQ(r->edgeptr[3], N); // against the edge: the new part first
    EXPECT_EQ(r->edgeptr[4], shared);
    EXPECT_NEAR(entry_ends(r, 3).second.v, 0.4, 1e-9);
    EXPECT_NEAR(entry_ends(r, 4).first.v, 0.4, 1e-9);
    EXPECT_EQ(m.rec<GCO_Edge>(N)->nface, 2);
}

TEST(CutEdgeAtSplitParams, AFaceAcrossThatDoesNotListTheEdgeFailsTheCut)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 2, 1));
    Face_Builder fb{m, ps};
    const int left = fb.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    const int right = fb.face({{{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
    m.link();
    const int shared = m.rec<GCO_Face>(left)->edgeptr[1], N = m.next;
    m.rec<GCO_Face>(right)->edgeptr[3] = 0; // the right face lost it
    GCO_Face* before = copy_face(reinterpret_cast<GCO_Face* const*>(&m[left].entity));
    const int curve = m.rec<GCO_Edge>(shared)->curvid;
    GCO_Pcurve* curve_before = copy_pcurve(reinterpret_cast<GCO_Pcurve* const*>(&m[curve].entity));
    Log_Capture log;
    const double t = 0.4;
    EXPECT_EQ(cut_edge_at_split_params(&m.b, left, &m.next, 1, &t, 0, 1, 2, 0.4), -1);
    EXPECT_EQ(log.text(), "Failure in splitting of seam edge face\n");
    EXPECT_EQ(m.next, N);
    EXPECT_TRUE(face_equal(m.rec<GCO_Face>(left), before));
    EXPECT_TRUE(pcurve_equal(m.rec<GCO_Pcurve>(curve), curve_before)); // put back from its copy
    for (int id = N; id < N + 3; ++id) EXPECT_EQ(m[id].header, nullptr);
    const int top_right = fb.vertices[Uv{1, 1}];
    EXPECT_EQ(m.rec<GCO_Edge>(shared)->vertid[1], top_right);
    free_face(&before);
    free_pcurve(&curve_before);
}

TEST(CutEdgeAtSplitParams, AFailureKeepsTheCutsBeforeItCounted)
{
    // Allocations fail from the n-th on while an edge shared by two faces is cut at two
    // parameters: the cuts made stay whole and counted, the one under way leaves nothing.
    bool done = false;
    for (long n = 0; n < 200 && !done; ++n) {
        Model m;
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 2, 1));
        Face_Builder fb{m, ps};
        const int left = fb.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
        const int right = fb.face({{{1, 0}, {2, 0}, {2, 1}, {1, 1}}});
        m.link();
        tighten(m);
        const int N = m.next;
        const double t[2] = {0.3, 0.6};
        Log_Capture log;
        gco_fail_allocations_after(n);
        int rc = -1;
        const std::string out = quillon_test::stdout_of(
            [&] { rc = cut_edge_at_split_params(&m.b, left, &m.next, 2, t, 0, 1, 2, 0.5); });
        gco_fail_allocations_after(-1);
        EXPECT_FALSE(quillon_test::has_free_error(out)) << n << out;
        done = rc == 0;
        const int cuts = (m.next - N) / 3;
        EXPECT_EQ(m.next, N + 3 * cuts) << n;
        EXPECT_EQ(m.rec<GCO_Face>(left)->nedges[0], 4 + cuts) << n;
        EXPECT_EQ(m.rec<GCO_Face>(right)->nedges[0], 4 + cuts) << n;
        for (int id = m.next; id < m.b.max_ents; ++id) EXPECT_EQ(m[id].header, nullptr) << n;
        for (int id = N; id < m.next; ++id) EXPECT_NE(m[id].header, nullptr) << n;
    }
    EXPECT_TRUE(done);
}

TEST(CheckSplitEdgeClosure, PiecesOutsideAClosedDirectionComeBackByAPeriod)
{
    Model m;
    GCO_Psurface* p = bilinear_like(1, 1, 1);
    p->uclosed = 1; // closed in u over 0 .. 1
    const int ps = m.add(GCO_PSURFACE, p);
    const int face = m.face(ps, {3}, {0, 0, 0});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = uv_line(-0.5, 0, -0.1, 0); // below: up by one
    f->edgecurve[1] = uv_line(1.2, 0, 1.5, 0);   // above: down by one
    f->edgecurve[2] = uv_line(-0.5, 0, 0.5, 0);  // partly inside: stays
    ASSERT_EQ(check_split_edge_closure(&m.b, face, 0), 0);
    EXPECT_NEAR(entry_ends(f, 0).first.u, 0.5, 1e-12);
    EXPECT_NEAR(entry_ends(f, 1).second.u, 0.5, 1e-12);
    ASSERT_EQ(check_split_edge_closure(&m.b, face, 1), 0);
    EXPECT_NEAR(entry_ends(f, 2).first.u, -0.5, 1e-12);
    p->uclosed = 0;
    p->vclosed = 0;
    f->edgecurve[0]->points[0] = -0.5;
    ASSERT_EQ(check_split_edge_closure(&m.b, face, 0), 0);
    EXPECT_EQ(entry_ends(f, 0).first.u, -0.5); // an open surface changes nothing
    f->surfid = face;
    Log_Capture log;
    EXPECT_EQ(check_split_edge_closure(&m.b, face, 0), -1);
    EXPECT_TRUE(log.has("Error in check for closed surface for edge split\n"));
}

TEST(UvStretchCollapses, AStretchOnAPoleIsOnePoint)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, make_net(1, 1, {0, 1}, {0, 1}, [](int i, int j) {
                             return std::vector<double>{double(i * j), double(i), 0};
                         }));
    GCO_Pcurve* along_pole = uv_line(0, 0, 1, 0);
    GCO_Pcurve* across = uv_line(0.5, 0, 0.5, 1);
    EXPECT_EQ(uv_curve_collapses(&m.b, ps, along_pole, 0.01), 1);
    EXPECT_EQ(uv_curve_collapses(&m.b, ps, across, 0.01), 0);
    EXPECT_EQ(uv_stretch_collapses(&m.b, ps, across, 0.0, 0.005, 0.01), 1);
    const int pt = m.add(GCO_POINT, create_point(100, 0.0, 0.0, 0.0));
    Log_Capture log;
    EXPECT_EQ(uv_curve_collapses(&m.b, pt, across, 0.01), -1);
    free_pcurve(&along_pole);
    free_pcurve(&across);
}

TEST(CutEdgeAtSplitParams, AnEdgeWithABadVertexFailsAfterItsCurveWasCut)
{
    // The edge split refuses an end vertex outside the block: the curve, already cut, is put
    // back, and so is the face.
    Square s;
    const int F = s.edge(0), curve = s.m.rec<GCO_Edge>(F)->curvid, N = s.m.next;
    s.m.rec<GCO_Edge>(F)->vertid[0] = 100000;
    GCO_Pcurve* curve_before =
        copy_pcurve(reinterpret_cast<GCO_Pcurve* const*>(&s.m[curve].entity));
    GCO_Face* held = s.f();
    GCO_Face* face_before = copy_face(&held);
    Log_Capture log;
    const double t = 0.25;
    EXPECT_EQ(split_edge_entity(s.m.slots(), F, curve, Vec3{0, 0, 0}, N, N + 1, s.m.b.max_ents),
              -1);
    EXPECT_EQ(cut_edge_at_split_params(&s.m.b, s.face, &s.m.next, 1, &t, 0, 0, 1, 0.25), -1);
    EXPECT_TRUE(log.has("Failure in splitting of face edge\n"));
    EXPECT_EQ(s.m.next, N);
    EXPECT_TRUE(pcurve_equal(s.m.rec<GCO_Pcurve>(curve), curve_before));
    EXPECT_TRUE(face_equal(s.f(), face_before));
    for (int id = N; id < N + 3; ++id) EXPECT_EQ(s.m[id].header, nullptr);
    free_pcurve(&curve_before);
    free_face(&face_before);
}

TEST(CutEdgeAtSplitParams, AnEdgeOffTheSurfaceMovesTheCutPointTowardsIt)
{
    // The bottom edge's 3D curve runs 0.001 off the surface, at v = 0.001: the vertex is taken
    // along the line u = 0.5 to where the surface comes nearest the curve, and the (u, v)
    // pieces meet there.
    Square s;
    const int curve = s.m.rec<GCO_Edge>(s.edge(0))->curvid;
    GCO_Pcurve* c = s.m.rec<GCO_Pcurve>(curve);
    for (int k = 0; k < c->npoints; ++k) {
        const double x = c->origin.x + c->points[4 * k];
        c->points[4 * k + 1] = 0.001 - c->origin.y;
        c->points[4 * k + 2] = 0.5 * x * 0.001 - c->origin.z; // z = u v / 2 at v = 0.001
    }
    const int N = s.m.next;
    const double t = 0.5;
    ASSERT_EQ(cut_edge_at_split_params(&s.m.b, s.face, &s.m.next, 1, &t, 0, 0, 1, 0.5), 0);
    const Vec3 X = org(s.m, N + 1);
    EXPECT_NEAR(X.x, 0.5, 1e-12);
    EXPECT_NEAR(X.y, 0.001, 1e-9);
    EXPECT_NEAR(entry_ends(s.f(), 0).second.v, 0.001, 1e-9);
    EXPECT_EQ(entry_ends(s.f(), 0).second.u, 0.5);
}

TEST(CutEdgeAtSplitParams, AnEntryWithoutAnEdgeIsCutWithoutEntities)
{
    Square s;
    s.f()->edgeptr[0] = 0;
    const int N = s.m.next;
    const double t = 0.5;
    ASSERT_EQ(cut_edge_at_split_params(&s.m.b, s.face, &s.m.next, 1, &t, 0, 0, 1, 0.5), 0);
    EXPECT_EQ(s.m.next, N);
    ASSERT_EQ(s.f()->nedges[0], 5);
    EXPECT_EQ(s.f()->edgeptr[0], 0);
    EXPECT_EQ(s.f()->edgeptr[1], 0);
    EXPECT_EQ(entry_ends(s.f(), 1).first.u, 0.5);
}

TEST(CheckEdgeSplitParam, NearAnEndOfEitherCurveTheDistanceToThatEndDecides)
{
    // The bottom edge, its 3D curve over 0 .. 1 (k3 = 1e-6) and its (u, v) curve over 0 .. 1.
    // s or t within 100 k3 of an end: cut when the 3D distance to the end is at least 2.2 delta.
    struct Case {
        double t, s, delta;
        int want;
    } cases[] = {
        {0.5, 0.5, 0.0, 1},            // inside both: cut
        {0.5, 5e-7, 0.0, 0},           // at the 3D curve's start: not cut
        {0.5, 5e-5, 1e-5, 1},          // near it, 5e-5 away >= 2.2e-5: cut
        {0.5, 5e-5, 3e-5, 0},          // near it, 5e-5 < 6.6e-5: not cut
        {1 - 5e-5, 1 - 5e-5, 3e-5, 0}, // near the (u, v) curve's end: the same test
        {2e-7, 0.5, 0.0, 0},           // at the (u, v) curve's start: not cut
    };
    for (const Case& k : cases) {
        Square s;
        const int curve = s.m.rec<GCO_Edge>(s.edge(0))->curvid;
        const double w[3] = {k.t, 0, 0};
        EXPECT_EQ(check_edge_split_param(&s.m.b, s.face, 0, 0, k.t, curve, k.s, k.delta, w), k.want)
            << k.t << " " << k.s << " " << k.delta;
    }
    Square s;
    const int curve = s.m.rec<GCO_Edge>(s.edge(0))->curvid;
    const double w[3] = {0.5, 0, 0};
    EXPECT_EQ(check_edge_split_param(&s.m.b, s.face, 0, 0, 0.5, curve, 1.5, 0.0, w), -1);
    EXPECT_EQ(check_edge_split_param(&s.m.b, s.face, 0, 0, 0.5, s.ps, 0.5, 0.0, w), -1);
}

TEST(CutEdgeAtSplitParams, ACollapseTestThatCannotEvaluateFailsTheCut)
{
    // While degenerate splits run, a cut at the 3D curve's start tests whether the (u, v) piece
    // before it shrinks to a point; here that piece starts far off the surface.
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const int a = m.vertex(0.5, 0, 0), b = m.vertex(1, 0, 0);
    const int edge = m.edge(GCO_STRING, line_string(0.5, 0, 0, 1, 0, 0), a, b);
    const int face = m.face(ps, {1}, {edge});
    m.rec<GCO_Face>(face)->edgecurve[0] = uv_line(-10, 0, 1, 0);
    m.link();
    GCO_Face* held = m.rec<GCO_Face>(face);
    GCO_Face* before = copy_face(&held);
    const int N = m.next;
    const double t = 10.5 / 11;
    Degenerate_Split_On on;
    Log_Capture log;
    EXPECT_EQ(cut_edge_at_split_params(&m.b, face, &m.next, 1, &t, 0, 0, 1, 0.5), -1);
    EXPECT_TRUE(log.has("Error in evaluation of edge curve surface point\n"));
    EXPECT_EQ(m.next, N);
    EXPECT_TRUE(face_equal(m.rec<GCO_Face>(face), before));
    free_face(&before);
}
