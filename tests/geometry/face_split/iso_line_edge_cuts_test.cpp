// A face's edges cut where they cross an iso line, the ends left exactly on it.
#include "geometry/face_split/iso_line_edge_cuts.h"

#include <gtest/gtest.h>

#include <vector>

#include "gco/store/curve_records.h"
#include "tests/geometry/face_split/face_split_fixtures.h"

using namespace split_test;

namespace {

// A degree-1 (u, v) pcurve through the points, knots 0, 1, 2, ...
GCO_Pcurve* polyline(const std::vector<Uv>& p)
{
    std::vector<double> pts, knots;
    for (size_t k = 0; k < p.size(); ++k) {
        pts.insert(pts.end(), {p[k].u, p[k].v, 0.0, 1.0});
        knots.push_back((double)k);
    }
    const double origin[3] = {0, 0, 0}, ext[2] = {0, (double)p.size() - 1};
    return create_pcurve(702, 1, (int)p.size(), pts.data(), knots.data(), origin, 0, ext, 0, 0, 0,
                         0, 0);
}

std::vector<double> xs(const GCO_Pcurve* pc, int e)
{
    std::vector<double> x;
    for (int k = 0; k < pc->npoints; ++k) x.push_back(pc->points[4 * k + e - 1]);
    return x;
}

// A face on the plane S(u, v) = (u, v, 0) whose first entry follows the path and whose second
// closes the loop along a straight line; the 3D curves are the same polylines.
struct Path_Face {
    Model m;
    int face, first;
    explicit Path_Face(const std::vector<Uv>& path)
    {
        const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 4, 4));
        const Uv a = path.front(), b = path.back();
        const int va = m.vertex(a.u, a.v, 0), vb = m.vertex(b.u, b.v, 0);
        first = m.edge(GCO_PCURVE, polyline(path), va, vb);
        const int back = m.edge(GCO_PCURVE, polyline({b, a}), vb, va);
        face = m.face(ps, {2}, {first, back});
        GCO_Face* f = m.rec<GCO_Face>(face);
        f->edgecurve[0] = polyline(path);
        f->edgecurve[1] = polyline({b, a});
        m.link();
    }
    GCO_Face* f() { return m.rec<GCO_Face>(face); }
};

} // namespace

TEST(SnapPcurvePointsToLine, PointsNearTheLineAreMovedOntoIt)
{
    struct Case {
        int e;
        std::vector<double> x, y, want; // coordinate e of the points, the other one
    } cases[] = {
        // a point 3 tol off (the snap takes 4 tol) with farther neighbours
        {1, {-1, 0.45, 1}, {0, 1, 2}, {-1, 0, 1}},
        // a neighbour nearer the line across a step mainly across it: passed over
        {1, {0.9, 0.5, 0.1}, {0, 0.1, 0.2}, {0.9, 0.5, 0}},
        // points after it coming nearer on its side follow it onto the line
        {2, {0.5, 0.4, 0.3, 2}, {0, 1, 2, 3}, {0, 0, 0, 2}},
        // nothing within tol: unchanged
        {1, {-1, 1}, {0, 1}, {-1, 1}},
    };
    for (const Case& k : cases) {
        std::vector<Uv> p;
        for (size_t j = 0; j < k.x.size(); ++j)
            p.push_back(k.e == 1 ? Uv{k.x[j], k.y[j]} : Uv{k.y[j], k.x[j]});
        GCO_Pcurve* pc = polyline(p);
        snap_pcurve_points_to_line(pc, 0.0, 0.6, k.e);
        EXPECT_EQ(xs(pc, k.e), k.want) << k.e << " " << k.x[1];
        free_pcurve(&pc);
    }
}

TEST(PcurveTouchesLine, OnlyAPolygonThatReachesTheLineAfterLeavingIt)
{
    struct Case {
        std::vector<double> x;
        int touches;
    } cases[] = {{{-1, 1}, 1},   {{-1, 0}, 1},   {{0, 0, 0}, 0},
                 {{0, 1, 2}, 0}, {{0, 1, 0}, 1}, {{1, 2}, 0}};
    for (const Case& k : cases) {
        std::vector<Uv> p;
        for (size_t j = 0; j < k.x.size(); ++j) p.push_back(Uv{k.x[j], double(j)});
        GCO_Pcurve* pc = polyline(p);
        pc->origin.x = 0.5; // the line is taken relative to the origin
        int t = -1;
        pcurve_touches_line(pc, 0.5, 1, &t);
        EXPECT_EQ(t, k.touches) << k.x[0] << " " << k.x[1];
        free_pcurve(&pc);
    }
}

TEST(SplitFaceEdgesAtIsoLine, CrossingsAreCutAndThePiecesMeetExactlyOnTheLine)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1, 0.5));
    Face_Builder fb{m, ps};
    const int face = fb.face({{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    m.link();
    GCO_Pcurve* right = copy_pcurve(&m.rec<GCO_Face>(face)->edgecurve[1]);
    const int before = m.next;
    ASSERT_EQ(split_face_edges_at_iso_line(&m.b, face, &m.next, 1, 0.5, 5e-6), 0);
    EXPECT_EQ(m.next, before + 6);
    const GCO_Face* f = m.rec<GCO_Face>(face);
    ASSERT_EQ(f->nedges[0], 6);
    EXPECT_EQ(entry_ends(f, 0).second.u, 0.5);
    EXPECT_EQ(entry_ends(f, 1).first.u, 0.5);
    EXPECT_EQ(entry_ends(f, 3).second.u, 0.5);
    EXPECT_EQ(entry_ends(f, 4).first.u, 0.5);
    EXPECT_TRUE(pcurve_equal(f->edgecurve[2], right)); // far from the line: left alone
    free_pcurve(&right);
}

TEST(SplitFaceEdgesAtIsoLine, ARunAlongTheLineIsCutOnlyWhenTheCurveCrosses)
{
    // Three pieces whose u runs -1 -> 0, 0 -> 0, then 0 -> -1 (back) or 0 -> 1 (across u = 0).
    for (double last : {-1.0, 1.0}) {
        Path_Face p({{-1, 0}, {0, 1}, {0, 2}, {last, 3}});
        const int before = p.m.next;
        ASSERT_EQ(split_face_edges_at_iso_line(&p.m.b, p.face, &p.m.next, 1, 0.0, 5e-6), 0);
        const GCO_Face* f = p.f();
        if (last < 0) {
            EXPECT_EQ(p.m.next, before);
            EXPECT_EQ(f->nedges[0], 2);
            continue;
        }
        // the path is cut once, where it reached the line; the closing line once as well
        EXPECT_EQ(p.m.next, before + 6);
        EXPECT_EQ(f->edgeptr[0], p.first);
        EXPECT_EQ(entry_ends(f, 0).second.v, 1.0);
        EXPECT_EQ(entry_ends(f, 1).first.v, 1.0);
        EXPECT_EQ(entry_ends(f, 1).second.v, 3.0);
        const Vec3 X = p.m.rec<GCO_Vertex>(before + 1)->org;
        EXPECT_EQ(X.x, 0.0);
        EXPECT_NEAR(X.y, 1.0, 1e-12);
    }
}

TEST(SplitFaceEdgesAtIsoLine, AnEdgeEndingOnTheLineIsNotCut)
{
    Path_Face p({{-1, 0}, {0, 1}});
    GCO_Face* held = p.f();
    GCO_Face* before = copy_face(&held);
    const int next = p.m.next;
    ASSERT_EQ(split_face_edges_at_iso_line(&p.m.b, p.face, &p.m.next, 1, 0.0, 5e-6), 0);
    EXPECT_EQ(p.m.next, next);
    EXPECT_TRUE(face_equal(p.f(), before));
    free_face(&before);
}

TEST(ClampSplitPiecesToSide, PointsAcrossTheLineComeBackTo0_9Tol)
{
    Model m;
    const int ps = m.add(GCO_PSURFACE, bilinear_like(1, 1, 1));
    const int face = m.face(ps, {2}, {0, 0});
    GCO_Face* f = m.rec<GCO_Face>(face);
    f->edgecurve[0] = polyline({{0.2, 0}, {0.5 + 3e-6, 0.5}, {0.5, 1}}); // mostly below
    f->edgecurve[1] = polyline({{0.5, 1}, {0.5 - 3e-6, 1.5}, {0.9, 2}}); // mostly above
    ASSERT_EQ(clamp_split_pieces_to_side(&m.b, face, 0, 1, 1, 0.5, 1e-6), 0);
    EXPECT_EQ(xs(f->edgecurve[0], 1), (std::vector<double>{0.2, 0.5 + 0.9e-6, 0.5}));
    EXPECT_EQ(xs(f->edgecurve[1], 1), (std::vector<double>{0.5, 0.5 - 0.9e-6, 0.9}));
}

TEST(SplitFaceEdgesAtIsoLine, ACurveThroughAKnotOnTheLineIsCutAtThatKnot)
{
    // Two pieces meeting on u = 0 at v = 1, from one side to the other; a path that starts on
    // the line and leaves it to one side is not cut.
    Path_Face p({{-1, 0}, {0, 1}, {1, 2}});
    const int before = p.m.next;
    ASSERT_EQ(split_face_edges_at_iso_line(&p.m.b, p.face, &p.m.next, 1, 0.0, 5e-6), 0);
    EXPECT_EQ(p.m.next, before + 6); // the path once, the closing line once
    const Vec3 X = p.m.rec<GCO_Vertex>(before + 1)->org;
    EXPECT_EQ(X.x, 0.0);
    EXPECT_NEAR(X.y, 1.0, 1e-12);
    EXPECT_EQ(entry_ends(p.f(), 0).second.v, 1.0);
    Path_Face q({{0, 0}, {0, 1}, {1, 2}});
    const int next = q.m.next;
    ASSERT_EQ(split_face_edges_at_iso_line(&q.m.b, q.face, &q.m.next, 1, 0.0, 5e-6), 0);
    EXPECT_EQ(q.m.next, next);
}

TEST(SplitFaceEdgesAtIsoLine, ACurveWithoutBezierPiecesFailsTheFace)
{
    // A rational curve of degree 9 across the line has no polynomial pieces.
    Path_Face p({{-1, 0}, {1, 1}});
    GCO_Pcurve*& uv = p.f()->edgecurve[0];
    std::vector<double> pts;
    for (int k = 0; k <= 9; ++k)
        pts.insert(pts.end(), {-1.0 + 2.0 * k / 9, k / 9.0, 0.0, 1.0 + k % 2});
    const std::vector<double> knots = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    free_pcurve(&uv);
    uv = create_pcurve(702, 9, 10, pts.data(), knots.data(), origin, 0, ext, 0, 1, 0, 0, 0);
    Log_Capture log;
    EXPECT_EQ(split_face_edges_at_iso_line(&p.m.b, p.face, &p.m.next, 1, 0.0, 5e-6), -1);
    EXPECT_TRUE(log.has("Error in Bezier pieces of face edge curve for iso line split\n"));
}
