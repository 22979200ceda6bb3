// Merging vertices, taking edges off vertices, finding and removing loops and
// deleting faces from their solid.
#include <gtest/gtest.h>

#include "geometry/topology/topology_edits.h"
#include "tests/support/fixer/fixer_fixtures.h"

using namespace fixer_test;

namespace {

// Two vertices joined by edge e01, a third edge e12 from v1 to v2.
struct Chain {
    Model m;
    int v0, v1, v2, e01, e12;
    Chain()
    {
        v0 = m.vertex(0, 0, 0);
        v1 = m.vertex(0.001, 0, 0);
        v2 = m.vertex(1, 0, 0);
        e01 = m.line_edge(v0, v1);
        e12 = m.line_edge(v1, v2);
        m.link();
        m.rec<GCO_Vertex>(v0)->solid = m.rec<GCO_Vertex>(v1)->solid = 5;
        m[v1].tg_id = 77;
    }
};

} // namespace

TEST(MergeVertices, SameIdTwiceChangesNothing)
{
    Chain c;
    EXPECT_EQ(merge_vertices(&c.m.b, c.v1, c.v1, 0.0), 0);
    EXPECT_EQ(c.m.type(c.v1), GCO_VERTEX);
    EXPECT_EQ(c.m.edges_of(c.v1), (std::vector<int>{c.e01, c.e12}));
}

TEST(MergeVertices, RefusalsChangeNothing)
{
    enum { OTHER_SOLID, TOO_FAR, FOREIGN_EDGE, NOT_AN_EDGE };
    for (int refusal : {OTHER_SOLID, TOO_FAR, FOREIGN_EDGE, NOT_AN_EDGE}) {
        Chain c;
        double tol = 0.01;
        if (refusal == OTHER_SOLID) c.m.rec<GCO_Vertex>(c.v1)->solid = 6;
        if (refusal == TOO_FAR) tol = 0.0009;
        // an edge listed at v1 that ends elsewhere, or an id that is no edge
        if (refusal == FOREIGN_EDGE) c.m.rec<GCO_Edge>(c.e12)->vertid[0] = c.v2;
        if (refusal == NOT_AN_EDGE) c.m.rec<GCO_Vertex>(c.v1)->edgelist[1] = c.v2;
        GCO_Vertex* k = copy_vertex(reinterpret_cast<GCO_Vertex**>(&c.m[c.v0].entity));
        GCO_Edge* e = copy_edge(reinterpret_cast<GCO_Edge**>(&c.m[c.e01].entity));
        EXPECT_EQ(merge_vertices(&c.m.b, c.v0, c.v1, tol), -1) << refusal;
        EXPECT_TRUE(vertex_equal(k, c.m.rec<GCO_Vertex>(c.v0))) << refusal;
        EXPECT_TRUE(edge_equal(e, c.m.rec<GCO_Edge>(c.e01))) << refusal;
        EXPECT_EQ(c.m.type(c.v1), GCO_VERTEX) << refusal;
        free_vertex(&k);
        free_edge(&e);
    }
}

TEST(MergeVertices, EdgeBetweenThemIsListedTwiceAndGoneSlotIsReleased)
{
    Chain c;
    ASSERT_EQ(merge_vertices(&c.m.b, c.v0, c.v1, 0.01), 0);
    EXPECT_EQ(c.m.edges_of(c.v0), (std::vector<int>{c.e01, c.e01, c.e12}));
    const GCO_Edge* e = c.m.rec<GCO_Edge>(c.e01);
    EXPECT_EQ(e->vertid[0], c.v0);
    EXPECT_EQ(e->vertid[1], c.v0);
    EXPECT_EQ(c.m.rec<GCO_Edge>(c.e12)->vertid[0], c.v0);
    EXPECT_EQ(c.m.rec<GCO_Vertex>(c.v0)->org.x, 0.0); // the kept vertex stays put
    // released: type 0, he_id -1, tg_id kept
    EXPECT_EQ(c.m.type(c.v1), 0);
    EXPECT_EQ(c.m[c.v1].entity, nullptr);
    EXPECT_EQ(c.m[c.v1].he_id, -1);
    EXPECT_EQ(c.m[c.v1].tg_id, 77);
}

TEST(RemoveEdgeFromVertex, EveryOccurrenceGoesInOrder)
{
    Model m;
    const int v = m.vertex(0, 0, 0);
    for (int e : {4, 9, 4, 7, 4}) m.append_edge(v, e);
    EXPECT_EQ(remove_edge_from_vertex(m.rec<GCO_Vertex>(v), 4), 0);
    EXPECT_EQ(m.edges_of(v), (std::vector<int>{9, 7}));
}

TEST(FindEdgeInFace, FirstUseAcrossDomainsOrMinusOne)
{
    GCO_Face* f = make_face(1, {3, 2, 2}, {11, 12, 13, 21, 13, 31, 32});
    int domain = 9, position = 9, face_position = 9;
    EXPECT_EQ(find_edge_in_face(f, 13, &domain, &position, &face_position), 0);
    EXPECT_EQ(domain, 0);
    EXPECT_EQ(position, 2);
    EXPECT_EQ(face_position, 2);
    EXPECT_EQ(find_edge_in_face(f, 31, &domain, &position, &face_position), 0);
    EXPECT_EQ(domain, 2);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(face_position, 5);
    EXPECT_EQ(find_edge_in_face(f, 99, &domain, &position, &face_position), -1);
    EXPECT_EQ(domain, -1);
    EXPECT_EQ(position, 0); // untouched
    EXPECT_EQ(face_position, 5);
    free_face(&f);
}

TEST(RemoveFaceDomain, LaterDomainsMoveDownWithTheirCurves)
{
    GCO_Face* f = make_face(1, {2, 3, 1}, {1, 2, 3, 4, 5, 6}, {1, -1, 1, -1, 1, -1});
    for (int k = 0; k < 6; ++k) f->edgecurve[k] = uv_line(k, 0, k, 1);
    GCO_Pcurve* last = f->edgecurve[5];
    ASSERT_EQ(remove_face_domain(1, f), 0);
    EXPECT_EQ(f->ndom, 2);
    EXPECT_EQ(f->nedges[0], 2);
    EXPECT_EQ(f->nedges[1], 1);
    EXPECT_EQ(f->edgeptr[2], 6);
    EXPECT_EQ(f->direction[2], -1);
    EXPECT_EQ(f->edgecurve[2], last);
    // the last domain alone: ndom 0 and the face stays for the caller
    ASSERT_EQ(remove_face_domain(1, f), 0);
    ASSERT_EQ(remove_face_domain(0, f), 0);
    EXPECT_EQ(f->ndom, 0);
    free_face(&f);
}

TEST(RemoveFaceDomain, MissingDomainIsReportedAndRefused)
{
    Log_Capture log;
    GCO_Face* f = make_face(1, {2}, {1, 2});
    EXPECT_EQ(remove_face_domain(1, f), -3);
    EXPECT_EQ(f->ndom, 1);
    EXPECT_TRUE(log.has("Error - face domain removal is required for a non\nexisting face domain"));
    free_face(&f);
}

TEST(DeleteFaceFromSolid, RefusesNonFacesAndBadSolids)
{
    Box box;
    Model m;
    box.build(m);
    EXPECT_EQ(delete_face_from_solid(&m.b, box.planes[0]), -1);
    EXPECT_EQ(delete_face_from_solid(&m.b, 1000), -1);
    enum { NEGATIVE, NOT_SOLID, NO_FACES, NOT_LISTED };
    for (int fault : {NEGATIVE, NOT_SOLID, NO_FACES, NOT_LISTED}) {
        Model m2;
        Box b2;
        b2.build(m2);
        GCO_Face* f = m2.rec<GCO_Face>(b2.faces[2]);
        GCO_Brep* s = m2.rec<GCO_Brep>(0);
        if (fault == NEGATIVE) f->solid = -1;
        if (fault == NOT_SOLID) f->solid = b2.planes[2];
        if (fault == NO_FACES) s->nfaces[0] = 0;
        if (fault == NOT_LISTED) s->faceid[2] = b2.faces[3];
        EXPECT_EQ(delete_face_from_solid(&m2.b, b2.faces[2]), -2) << fault;
        EXPECT_EQ(m2.type(b2.faces[2]), GCO_FACE) << fault;
    }
}

TEST(DeleteFaceFromSolid, SharedEdgesKeepTheOtherFace)
{
    Model m;
    Box box;
    box.build(m);
    const int top = box.faces[1];
    const std::vector<int> top_edges = m.entries_of(top);
    ASSERT_EQ(delete_face_from_solid(&m.b, top), 0);
    EXPECT_EQ(m.type(0), GCO_OPEN_SOLID);
    EXPECT_EQ(m.rec<GCO_Brep>(0)->complet, 1);
    EXPECT_EQ(m.rec<GCO_Brep>(0)->nfaces[0], 5);
    for (int k = 0; k < 5; ++k) EXPECT_NE(m.rec<GCO_Brep>(0)->faceid[k], top);
    for (int e : top_edges) {
        const GCO_Edge* r = m.rec<GCO_Edge>(e);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->nface, 1);
        EXPECT_NE(r->faceid[0], top);
    }
    for (int id : {top, box.planes[1]}) {
        EXPECT_EQ(m.type(id), 0);
        EXPECT_EQ(m[id].tg_id, -999); // cleared
    }
    for (int k = 4; k < 8; ++k) EXPECT_EQ(m.type(box.v[k]), GCO_VERTEX);
}

TEST(DeleteFaceFromSolid, LoneEdgesVerticesAndASeamMetTwiceGo)
{
    // A face whose loop runs a, seam s (b to c), the seam again, and back;
    // its edges have no other face. One vertex loop in a second domain.
    Model m;
    const int a = m.vertex(0, 0, 0), b = m.vertex(1, 0, 0), c = m.vertex(1, 1, 0),
              p = m.vertex(0.5, 0.5, 0);
    const int ea = m.line_edge(a, b), s = m.line_edge(b, c), ec = m.line_edge(b, a);
    const int plane = m.add(GCO_PLANE, plane_xy());
    const int face = m.face(plane, {4, 1}, {ea, s, s, ec, -p}, {1, 1, -1, 1, 1});
    m.link();
    m.solid({face});
    ASSERT_EQ(m.rec<GCO_Edge>(s)->nface, 2);
    ASSERT_EQ(delete_face_from_solid(&m.b, face), 0);
    for (int id : {ea, s, ec, a, b, c, p, face, plane}) EXPECT_EQ(m.type(id), 0) << id;
    EXPECT_EQ(m.type(0), GCO_OPEN_SOLID);
    EXPECT_EQ(m.rec<GCO_Brep>(0)->nfaces[0], 0);
}

TEST(DeleteFaceFromSolid, SharedSurfaceGoesWithItsLastFace)
{
    // The unit square in two halves on one plane, joined along b-e; a loose
    // face outside the solid may hold the plane too.
    for (bool loose_face : {false, true}) {
        Model m;
        const int a = m.vertex(0, 0, 0), b = m.vertex(0.5, 0, 0), c = m.vertex(1, 0, 0),
                  d = m.vertex(1, 1, 0), e = m.vertex(0.5, 1, 0), f = m.vertex(0, 1, 0);
        const int ab = m.line_edge(a, b), be = m.line_edge(b, e), ef = m.line_edge(e, f),
                  fa = m.line_edge(f, a), bc = m.line_edge(b, c), cd = m.line_edge(c, d),
                  de = m.line_edge(d, e);
        const int plane = m.add(GCO_PLANE, plane_xy());
        const int left = m.face(plane, {4}, {ab, be, ef, fa}, {1, 1, 1, 1});
        const int right = m.face(plane, {4}, {bc, cd, de, be}, {1, 1, 1, -1});
        const int loose = loose_face ? m.face(plane, {1}, {0}) : -1;
        m.link();
        m.solid({left, right});
        if (loose_face) m.rec<GCO_Face>(loose)->solid = -1;

        ASSERT_EQ(delete_face_from_solid(&m.b, left), 0) << loose_face;
        EXPECT_EQ(m.type(plane), GCO_PLANE) << loose_face;
        EXPECT_EQ(m.rec<GCO_Face>(right)->surfid, plane);
        ASSERT_EQ(delete_face_from_solid(&m.b, right), 0) << loose_face;
        EXPECT_EQ(m.type(plane), loose_face ? GCO_PLANE : 0) << loose_face;
        EXPECT_EQ(m.type(right), 0);
    }
}
