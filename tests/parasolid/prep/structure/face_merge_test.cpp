// Coplanar neighbouring faces merged in the model's own brep: the merged loop, the emptied slots,
// opposite normals, rows of faces, edges of inner loops, and the coplanarity tolerance.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "parasolid/prep/structure/face_links.h"
#include "parasolid/prep/structure/face_merge.h"
#include "runtime/messages.h"
#include "tests/support/progress_capture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace {

using brep_fixtures::Brep_Model;
using sew_fixtures::Curve_Kind;
using sew_fixtures::Sheet_Builder;

// A row of unit squares on z = 0 sharing their sides, in one open solid; the square k may have
// its plane framed with v along -y (normal -z) and the square after the first may be tilted
// about the shared side by angle.
struct Square_Row {
    Brep_Model m;
    std::vector<int> faces;
    int body = 0;
    Square_Row(int n, bool flip_second = false, double angle = 0.0)
    {
        Sheet_Builder s(&m, true);
        for (int k = 0; k < n; ++k) {
            const double c = k == 1 ? std::cos(angle) : 1.0, z = k == 1 ? std::sin(angle) : 0.0;
            const Vec3 a{double(k), 0, 0}, b{k + c, 0, z}, d{k + c, 1, z}, e{double(k), 1, 0};
            const bool tilted = k == 1 && angle != 0.0;
            const Vec3 o = tilted ? a : sew_fixtures::origin();
            const Vec3 u = tilted ? Vec3{c, 0, z} : sew_fixtures::x_axis();
            const Vec3 v = k == 1 && flip_second ? Vec3{0, -1, 0} : sew_fixtures::y_axis();
            faces.push_back(s.polygon({a, b, d, e}, o, u, v, Curve_Kind::string, false));
        }
        body = s.body(faces, GCO_OPEN_SOLID);
        s.finish();
    }
    GCO_Block* block() { return &m.block; }
    const GCO_Brep* brep() { return m.rec<GCO_Brep>(body); }
    GCO_Face* face(int k) { return m.rec<GCO_Face>(faces[k]); }
    int type_of(int id) { return m.block.gco_data[id].header->entity_type; }
};

// The corners the face's outer loop passes, in loop order.
std::vector<Vec3> outer_corners(Square_Row& r, int face_id)
{
    const GCO_Face* f = r.m.rec<GCO_Face>(face_id);
    std::vector<Vec3> corners;
    for (int k = 0; k < f->nedges[0]; ++k) {
        const GCO_Edge* e = r.m.rec<GCO_Edge>(f->edgeptr[k]);
        corners.push_back(r.m.rec<GCO_Vertex>(e->vertid[f->direction[k] > 0 ? 0 : 1])->org);
    }
    return corners;
}

void expect_corners(const std::vector<Vec3>& got, const std::vector<std::vector<double>>& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x, want[i][0], 1e-12) << i;
        EXPECT_NEAR(got[i].y, want[i][1], 1e-12) << i;
    }
}

std::string merge(Square_Row& r)
{
    quillon_test::Progress_Capture capture;
    return capture.written([&] { EXPECT_EQ(merge_adjacent_faces(r.block(), r.body), 0); });
}

TEST(Face_Merge, TwoCoplanarSquaresBecomeOneFaceOfSixEntries)
{
    Square_Row r(2);
    const int shared = r.face(0)->edgeptr[1];
    const GCO_Edge* s = r.m.rec<GCO_Edge>(shared);
    const int v0 = s->vertid[0], v1 = s->vertid[1];
    const std::vector<int> right_edges = {r.face(1)->edgeptr[0], r.face(1)->edgeptr[1],
                                          r.face(1)->edgeptr[2]};
    merge(r);
    ASSERT_EQ(r.brep()->nfaces[0], 1);
    EXPECT_EQ(r.brep()->faceid[0], r.faces[0]);
    const GCO_Face* f = r.face(0);
    ASSERT_EQ(f->ndom, 1);
    ASSERT_EQ(f->nedges[0], 6);
    expect_corners(outer_corners(r, r.faces[0]), {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
    EXPECT_EQ(check_face_links(r.block(), r.faces[0]), 0);
    // Both planes share one frame: every entry keeps its (u,v) curve.
    for (int k = 0; k < 6; ++k) EXPECT_NE(f->edgecurve[k], nullptr) << k;
    for (int e : right_edges) EXPECT_EQ(r.m.rec<GCO_Edge>(e)->faceid[0], r.faces[0]);
    // The absorbed face and the shared edge are empty slots; gco ids stay.
    for (int id : {r.faces[1], shared}) {
        EXPECT_EQ(r.type_of(id), GCO_EMPTY);
        EXPECT_EQ(r.m.block.gco_data[id].he_id, -1);
        EXPECT_EQ(r.m.block.gco_data[id].tg_id, -999);
        EXPECT_EQ(r.m.block.gco_data[id].entity, nullptr);
    }
    for (int v : {v0, v1}) {
        const GCO_Vertex* vx = r.m.rec<GCO_Vertex>(v);
        for (int j = 0; j < vx->ncurves; ++j) EXPECT_NE(vx->edgelist[j], shared);
    }
}

TEST(Face_Merge, OppositeNormalsMergeAfterTheSecondFaceIsReversed)
{
    Square_Row r(2, true);
    ASSERT_LT(r.m.rec<GCO_Plane>(r.face(1)->surfid)->c, 0.0);
    merge(r);
    ASSERT_EQ(r.brep()->nfaces[0], 1);
    ASSERT_EQ(r.face(0)->nedges[0], 6);
    EXPECT_EQ(r.face(0)->dirn, 1) << "the counter-clockwise loop keeps the face's sense";
    expect_corners(outer_corners(r, r.faces[0]), {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}});
    EXPECT_EQ(check_face_links(r.block(), r.faces[0]), 0);
}

TEST(Face_Merge, ThreeSquaresInARowBecomeOneFace)
{
    Square_Row r(3);
    merge(r);
    ASSERT_EQ(r.brep()->nfaces[0], 1);
    expect_corners(outer_corners(r, r.faces[0]),
                   {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {2, 1}, {1, 1}, {0, 1}});
    EXPECT_EQ(check_face_links(r.block(), r.faces[0]), 0);
}

TEST(Face_Merge, FacesMergeOnlyWhenTheirNormalsAgreeWithinTheTolerance)
{
    // The second square folded about the shared side: 1 - cos(angle) against 1e-9.
    const struct {
        double angle;
        int faces_after;
        bool right_curves_kept;
    } cases[] = {{1e-5, 1, false}, {1e-4, 2, true}, {0.5, 2, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        Square_Row r(2, false, c.angle);
        merge(r);
        EXPECT_EQ(r.brep()->nfaces[0], c.faces_after);
        if (c.faces_after != 1) continue;
        // The tilted square's plane has its own frame: its curves would not lie in the first's
        // (u,v), so they are dropped, the first face's own kept.
        const GCO_Face* f = r.face(0);
        ASSERT_EQ(f->nedges[0], 6);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(f->edgecurve[k] != nullptr, k == 0 || k >= 4) << k;
    }
}

// Twice the signed xy area of one domain, walked as the face stores it.
double domain_area(Brep_Model& m, const GCO_Face* f, int domain)
{
    int first = 0;
    for (int d = 0; d < domain; ++d) first += f->nedges[d];
    double area = 0;
    for (int k = first; k < first + f->nedges[domain]; ++k) {
        const GCO_Edge* e = m.rec<GCO_Edge>(f->edgeptr[k]);
        const Vec3 a = m.rec<GCO_Vertex>(e->vertid[f->direction[k] > 0 ? 0 : 1])->org;
        const Vec3 b = m.rec<GCO_Vertex>(e->vertid[f->direction[k] > 0 ? 1 : 0])->org;
        area += a.x * b.y - b.x * a.y;
    }
    return area;
}

TEST(Face_Merge, AHoleOfATurnedFaceIsTurnedWithItsOuterLoop)
{
    // The right square faces the other way from its loops (plane normal -z, dirn 1), so the merge
    // takes its loops backwards; its hole must stay opposite to the merged outer loop.
    Brep_Model m;
    Sheet_Builder s(&m, true);
    const Vec3 o = sew_fixtures::origin(), u = sew_fixtures::x_axis(), v = sew_fixtures::y_axis();
    const int left =
        s.polygon({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, o, u, v, Curve_Kind::string, false);
    const int right = s.polygon({{1, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}}, o, u, Vec3{0, -1, 0},
                                Curve_Kind::string, false);
    const std::vector<Vec3> hole = {
        {1.25, 0.25, 0}, {1.25, 0.75, 0}, {1.75, 0.75, 0}, {1.75, 0.25, 0}};
    GCO_Face* plain = m.rec<GCO_Face>(right);
    GCO_Face* holed = create_face(GCO_FACE_FULL, 0, plain->surfid, 2, 8, 1);
    holed->nedges[0] = 4;
    holed->nedges[1] = 4;
    for (int k = 0; k < 4; ++k) {
        holed->edgeptr[k] = plain->edgeptr[k];
        holed->direction[k] = plain->direction[k];
        const int e = s.edge(s.vertex(hole[k]), s.vertex(hole[(k + 1) % 4]), Curve_Kind::string);
        GCO_Edge* ed = m.rec<GCO_Edge>(e);
        ed->nface = 1;
        ed->faceid[0] = right;
        holed->edgeptr[4 + k] = e;
        holed->direction[4 + k] = 1;
    }
    free_face(&plain);
    m.block.gco_data[right].entity = holed;
    const int body = s.body({left, right}, GCO_OPEN_SOLID);
    s.finish();
    quillon_test::Progress_Capture capture;
    capture.written([&] { EXPECT_EQ(merge_adjacent_faces(&m.block, body), 0); });
    ASSERT_EQ(m.rec<GCO_Brep>(body)->nfaces[0], 1);
    const GCO_Face* f = m.rec<GCO_Face>(left);
    ASSERT_EQ(f->ndom, 2);
    ASSERT_EQ(f->nedges[0], 6);
    EXPECT_EQ(check_face_links(&m.block, left), 0);
    const double outer = domain_area(m, f, 0), inner = domain_area(m, f, 1);
    EXPECT_NEAR(std::fabs(outer), 4.0, 1e-12);
    EXPECT_NEAR(std::fabs(inner), 0.5, 1e-12);
    EXPECT_LT(outer * inner, 0.0) << "the hole runs against the outer loop";
}

TEST(Face_Merge, AnEdgeOfAnInnerLoopMergesNothing)
{
    // A 3 x 3 square with a hole filled by a unit square, which shares the hole's four edges.
    Brep_Model m;
    Sheet_Builder s(&m, true);
    const Vec3 o = sew_fixtures::origin(), u = sew_fixtures::x_axis(), v = sew_fixtures::y_axis();
    const int inner =
        s.polygon({{1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {1, 2, 0}}, o, u, v, Curve_Kind::string, false);
    const int outer =
        s.polygon({{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {0, 3, 0}}, o, u, v, Curve_Kind::string, false);
    GCO_Face* big = m.rec<GCO_Face>(outer);
    const GCO_Face* small = m.rec<GCO_Face>(inner);
    GCO_Face* holed = create_face(GCO_FACE_FULL, 0, big->surfid, 2, 8, 1);
    holed->nedges[0] = 4;
    holed->nedges[1] = 4;
    for (int k = 0; k < 4; ++k) {
        holed->edgeptr[k] = big->edgeptr[k];
        holed->direction[k] = big->direction[k];
        holed->edgeptr[4 + k] = small->edgeptr[3 - k];
        holed->direction[4 + k] = -small->direction[3 - k];
        GCO_Edge* e = m.rec<GCO_Edge>(small->edgeptr[k]);
        e->nface = 2;
        e->faceid[1] = outer;
    }
    free_face(&big);
    m.block.gco_data[outer].entity = holed;
    const int body = s.body({inner, outer}, GCO_OPEN_SOLID);
    s.finish();
    quillon_test::Progress_Capture capture;
    capture.written([&] { EXPECT_EQ(merge_adjacent_faces(&m.block, body), 0); });
    EXPECT_EQ(m.rec<GCO_Brep>(body)->nfaces[0], 2);
    EXPECT_EQ(merge_faces_across_edge(&m.block, small->edgeptr[0]), -1);
    EXPECT_EQ(m.rec<GCO_Face>(inner)->nedges[0], 4);
    EXPECT_EQ(m.rec<GCO_Face>(outer)->nedges[1], 4);
}

TEST(Face_Merge, WhatDoesNotQualifyIsLeftAlone)
{
    Square_Row r(2);
    const int boundary = r.face(0)->edgeptr[0]; // one face only
    EXPECT_EQ(merge_faces_across_edge(r.block(), boundary), -1);
    EXPECT_EQ(merge_faces_across_edge(r.block(), r.faces[0]), -1) << "no edge";
    EXPECT_EQ(merge_adjacent_faces(r.block(), r.faces[0]), 0) << "no solid";
    EXPECT_EQ(r.brep()->nfaces[0], 2);
    EXPECT_EQ(r.face(0)->nedges[0], 4);
}

} // namespace
