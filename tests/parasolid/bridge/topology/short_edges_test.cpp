// Edges shorter than their vertices' tolerance spheres collapsed, stubs on long neighbours, and
// two-edge faces merged into their neighbours.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/face_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/short_edges.h"
#include "runtime/settings.h"
#include "tests/support/progress_capture.h"
#include "tests/parasolid/prep/small_features/polygon_faces.h"
#include "tests/support/breps/quad_torus_brep.h"

namespace {

using brep_fixtures::Brep_Model;

void put(Brep_Model& m, int id, int type, void* record)
{
    m.slots()[id].header = create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'g');
    m.slots()[id].entity = record;
    m.slots()[id].he_id = id;
}

GCO_String* polyline(std::vector<Vec3> points)
{
    std::vector<double> xyz;
    for (const Vec3& p : points) xyz.insert(xyz.end(), {p.x, p.y, p.z});
    return create_string(GCO_STRING_POINT_ARRAY, static_cast<int>(points.size()), xyz.data(),
                         GCO_STRING_END);
}

void vertex_tol(Brep_Model& m, int id, double value)
{
    add_named_double_attribute(m.slots(), id, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME, value);
}

bool face_uses(Brep_Model& m, int face_id, int edge_id)
{
    const GCO_Face* f = m.rec<GCO_Face>(face_id);
    for (int k = 0; k < face_entry_total(f); ++k)
        if (f->edgeptr[k] == edge_id) return true;
    return false;
}

class Short_Edges : public ::testing::Test {
protected:
    void SetUp() override
    {
        reset_bridge_settings();
        units_factor = 1.0;
    }
    void TearDown() override { reset_bridge_settings(); }
    quillon_test::Progress_Capture capture;
};

// A torus of 6 x 4 quads (R 10, r 3) whose vertex (1, 0) is moved to 0.002 from vertex (0, 0)
// along their edge; the strings of its four edges follow it.
struct Short_Torus {
    Brep_Model m;
    quad_torus::Ids ids{6, 4};
    int short_edge = 0;
    Short_Torus()
    {
        EXPECT_EQ(quad_torus::build_quad_torus(6, 4, 10.0, 3.0, &m), 0);
        short_edge = ids.u_edge(0, 0);
        const Vec3 a = vertex(ids.vertex(0, 0))->org, b = vertex(ids.vertex(1, 0))->org;
        const double L = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
        const Vec3 moved{a.x + 0.002 * (b.x - a.x) / L, a.y + 0.002 * (b.y - a.y) / L, a.z};
        vertex(ids.vertex(1, 0))->org = moved;
        for (int e : {ids.u_edge(1, 0), ids.v_edge(1, 0), ids.u_edge(0, 0), ids.v_edge(1, -1)}) {
            const GCO_Edge* edge = m.rec<GCO_Edge>(e);
            GCO_String* s = m.rec<GCO_String>(edge->curvid);
            const Vec3 p = vertex(edge->vertid[0])->org, q = vertex(edge->vertid[1])->org;
            const double xyz[6] = {p.x, p.y, p.z, q.x, q.y, q.z};
            std::copy(xyz, xyz + 6, s->sections[0].points);
        }
    }
    GCO_Vertex* vertex(int id) { return m.rec<GCO_Vertex>(id); }
};

TEST_F(Short_Edges, AnEdgeInsideItsVerticesSpheresIsCollapsed)
{
    Short_Torus t;
    vertex_tol(t.m, t.ids.vertex(0, 0), 0.001);
    vertex_tol(t.m, t.ids.vertex(1, 0), 0.001);
    EXPECT_EQ(check_edge_lengths(&t.m.block, 0, 3), 0);
    // the short edge is gone from both its faces, which keep three edges each
    for (int f : {t.ids.face(0, 0), t.ids.face(0, -1)}) {
        EXPECT_FALSE(face_uses(t.m, f, t.short_edge)) << f;
        EXPECT_EQ(t.m.rec<GCO_Face>(f)->nedges[0], 3) << f;
    }
    // nothing else went: the long edges are far longer than the spheres
    EXPECT_TRUE(face_uses(t.m, t.ids.face(1, 0), t.ids.u_edge(1, 0)));
    EXPECT_EQ(t.m.rec<GCO_Brep>(0)->nfaces[0], 24);
}

TEST_F(Short_Edges, EdgesWithoutAllowanceOrMarkedAreKept)
{
    struct Case {
        double tol;
        int he_id;
        int level;
    } cases[] = {
        {0.0, 0, 3},    // no allowance, and 0.002 is no stub here (its vertices have 4 edges)
        {0.001, -1, 3}, // marked invalid
        {0.0002, 0, 1}, // 1.5 x 0.0002 is raised to pstolmin: 0.005 each, so it goes
    };
    for (const Case& c : cases) {
        Short_Torus t;
        if (c.tol > 0) {
            vertex_tol(t.m, t.ids.vertex(0, 0), c.tol);
            vertex_tol(t.m, t.ids.vertex(1, 0), c.tol);
        }
        t.m.slots()[t.short_edge].he_id = c.he_id;
        EXPECT_EQ(check_edge_lengths(&t.m.block, 0, c.level), 0);
        const bool kept = face_uses(t.m, t.ids.face(0, 0), t.short_edge);
        EXPECT_EQ(kept, c.tol == 0.0 || c.he_id < 0) << c.tol << " " << c.he_id;
    }
}

// A face of three edges: the stub P -> Q (0.05 long, folded back onto its neighbour), the
// neighbour Q -> R and R -> P back. Q has the two edges of the loop.
struct Stub_Face {
    Brep_Model m;
    explicit Stub_Face(double neighbour_length, double off)
    {
        expand_gco_block(&m.block, 12);
        m.block.num_ents = 12;
        const Vec3 P{0.05, off, 0}, Q{0, 0, 0}, R{neighbour_length, 0, 0};
        const int32_t a[2] = {4, 10}, b[2] = {4, 6}, c[2] = {6, 10};
        put(m, 1, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &P.x, 0, 2, c));
        put(m, 2, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &Q.x, 0, 2, a));
        put(m, 3, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &R.x, 0, 2, b));
        const int32_t faces[2] = {11, -1};
        const int32_t pq[2] = {1, 2}, qr[2] = {2, 3}, rp[2] = {3, 1};
        put(m, 4, GCO_EDGE, create_edge(GCO_EDGE_FULL, 5, 1, faces, pq));
        put(m, 5, GCO_STRING, polyline({P, Q}));
        put(m, 6, GCO_EDGE, create_edge(GCO_EDGE_FULL, 7, 1, faces, qr));
        put(m, 7, GCO_STRING, polyline({Q, R}));
        put(m, 10, GCO_EDGE, create_edge(GCO_EDGE_FULL, 9, 1, faces, rp));
        put(m, 9, GCO_STRING, polyline({R, Vec3{R.x, 1, 0}, P}));
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, 0, 1, 3, 1);
        f->nedges[0] = 3;
        const int32_t loop[3] = {4, 6, 10};
        for (int k = 0; k < 3; ++k) f->edgeptr[k] = loop[k], f->direction[k] = 1;
        put(m, 11, GCO_FACE, f);
    }
};

TEST_F(Short_Edges, AStubOnALongNeighbour)
{
    const struct {
        double length, off;
        int vertex;
        int want;
    } cases[] = {
        {1.0, 0.0, 2, 1},    // 20 x 0.05 is not above 1.0; P lies on the neighbour
        {0.99, 0.0, 2, 0},   // the neighbour is too short
        {1.0, 0.0004, 2, 1}, // P within 0.0005 of the neighbour
        {1.0, 0.0006, 2, 0}, // P too far from it
        {1.0, 0.0, 3, -1},   // R is no end of the stub
    };
    for (const auto& c : cases) {
        Stub_Face s(c.length, c.off);
        EXPECT_EQ(short_edge_on_long_neighbour(&s.m.block, 11, 0, 0, 0, c.vertex, 0.05), c.want)
            << c.length << " " << c.off << " " << c.vertex;
    }
    // the start of the stub in loop order: the neighbour is the loop's last entry, R -> P
    Stub_Face s(1.0, 0.0);
    EXPECT_EQ(short_edge_on_long_neighbour(&s.m.block, 11, 0, 0, 0, 1, 0.05), 0);
}

// Two faces on the plane z = 0: X, a lens of two edges e0 (straight) and e1 (bowed by `bow`)
// from V1 to V2, and N, the triangle V1 V3 V2 closed by e0 used backwards.
struct Lens {
    Brep_Model m;
    enum { V1 = 1, V2, V3, E0, C0, E1, C1, F1, CF1, F2, CF2, X, N, PLANE };
    explicit Lens(double bow)
    {
        expand_gco_block(&m.block, 15);
        m.block.num_ents = 15;
        const Vec3 v1{0, 0, 0}, v2{1, 0, 0}, v3{0.5, -1, 0};
        const int32_t e1_2[3] = {E0, E1, F1}, e2_1[3] = {E0, E1, F2}, e3[2] = {F1, F2};
        put(m, V1, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &v1.x, 0, 3, e1_2));
        put(m, V2, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &v2.x, 0, 3, e2_1));
        put(m, V3, GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, &v3.x, 0, 2, e3));
        const int32_t xn[2] = {X, N}, xo[2] = {X, -1}, nn[2] = {N, -1};
        const int32_t v12[2] = {V1, V2}, v13[2] = {V1, V3}, v32[2] = {V3, V2};
        put(m, E0, GCO_EDGE, create_edge(GCO_EDGE_FULL, C0, 2, xn, v12));
        put(m, C0, GCO_STRING, polyline({v1, v2}));
        put(m, E1, GCO_EDGE, create_edge(GCO_EDGE_FULL, C1, 1, xo, v12));
        put(m, C1, GCO_STRING, polyline({v1, Vec3{0.5, bow, 0}, v2}));
        put(m, F1, GCO_EDGE, create_edge(GCO_EDGE_FULL, CF1, 1, nn, v13));
        put(m, CF1, GCO_STRING, polyline({v1, v3}));
        put(m, F2, GCO_EDGE, create_edge(GCO_EDGE_FULL, CF2, 1, nn, v32));
        put(m, CF2, GCO_STRING, polyline({v3, v2}));
        const Vec3 ux{1, 0, 0}, uy{0, 1, 0};
        put(m, PLANE, GCO_PLANE,
            create_plane(GCO_PLANE_FULL, 0.0, 0.0, 1.0, 0.0, &v1.x, &ux.x, &uy.x));
        face(X, {E0, E1}, {1, -1});
        face(N, {F1, F2, E0}, {1, 1, -1});
        const int32_t nfaces[1] = {2}, face_ids[2] = {X, N};
        put(m, 0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 1, 1, nfaces, face_ids));
    }
    void face(int id, std::vector<int> edges, std::vector<int> senses)
    {
        const int n = static_cast<int>(edges.size());
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, PLANE, 1, n, 1);
        f->nedges[0] = n;
        for (int k = 0; k < n; ++k) f->edgeptr[k] = edges[k], f->direction[k] = senses[k];
        put(m, id, GCO_FACE, f);
    }
};

TEST_F(Short_Edges, ATwoEdgeFaceMergesOnlyWhenItsEdgesLieWithinTolerance)
{
    const struct {
        double bow, edge_tol;
        bool merged;
    } cases[] = {
        {1e-4, 0.0, false}, // K = 2 x 1e-5 (no EDGE_TOL): the bow is too wide
        {1e-4, 1e-4, true}, // K = 2 x 3 x 1e-4
        {1e-2, 1e-4, false},
    };
    for (const auto& c : cases) {
        Lens l(c.bow);
        if (c.edge_tol > 0)
            for (int e : {int(Lens::E0), int(Lens::E1)})
                add_named_double_attribute(l.m.slots(), e, ATTR_EDGE_TOL, ATTR_EDGE_TOL_NAME,
                                           c.edge_tol);
        capture.written([&] { merge_two_edge_face(&l.m.block, 0, Lens::X, 3); });
        const GCO_Brep* brep = l.m.rec<GCO_Brep>(0);
        EXPECT_EQ(brep->nfaces[0], c.merged ? 1 : 2) << c.bow;
        const GCO_Face* n = l.m.rec<GCO_Face>(Lens::N);
        EXPECT_EQ(n->edgeptr[2], c.merged ? int(Lens::E1) : int(Lens::E0)) << c.bow;
        EXPECT_EQ(n->direction[2], -1);
        if (!c.merged) continue;
        EXPECT_EQ(brep->faceid[0], Lens::N);
        EXPECT_EQ(l.m.rec<GCO_Edge>(Lens::E1)->faceid[0], Lens::N);
        EXPECT_EQ(l.m.rec<GCO_Vertex>(Lens::V1)->ncurves, 2);
        EXPECT_EQ(l.m.rec<GCO_Vertex>(Lens::V2)->ncurves, 2);
    }
}

} // namespace

namespace {

TEST_F(Short_Edges, ABodyOfShortEdgesOnlyIsRemovedWhole)
{
    // every edge about 0.001 to 0.002 long, every vertex sphere 0.005 at level 3
    Brep_Model m;
    ASSERT_EQ(quad_torus::build_quad_torus(6, 4, 0.0015, 0.0005, &m), 0);
    for (int id = 1; id <= 24; ++id) vertex_tol(m, id, 0.001);
    int result = 0;
    capture.written([&] { result = check_edge_lengths(&m.block, 0, 3); });
    EXPECT_EQ(result, -1);
    // level 0 is the caller's to skip; with no sphere an edge of 0.002 is no stub on neighbours
    // of the same length
    Brep_Model plain;
    ASSERT_EQ(quad_torus::build_quad_torus(6, 4, 0.0015, 0.0005, &plain), 0);
    EXPECT_EQ(check_edge_lengths(&plain.block, 0, 3), 0);
    EXPECT_EQ(plain.rec<GCO_Brep>(0)->nfaces[0], 24);
}

} // namespace

namespace {

// One plane face: a 10.1 x 5 rectangle whose bottom side ends in two stubs of 0.05, D from
// (10, 0) and A from (10.05, 0), in line with the long side C before them. No vertex has a
// tolerance, so only the stub rule collapses: A's neighbour before it is D, too short to hold
// it, until D is gone.
TEST_F(Short_Edges, TheScanGoesOnAfterACollapseAndNeverBackToAnEdgePassed)
{
    polygon_faces::Polygon_Solid m(
        {{10.05, 0}, {10.1, 0}, {10.1, 5}, {0, 5}, {0, 0}, {10, 0}}); // A, four sides, then D
    const int A = m.edges[0], D = m.edges[5];
    EXPECT_EQ(check_edge_lengths(m.block(), m.solid, 3), 0);
    const GCO_Face* f = m.b.rec<GCO_Face>(m.face);
    ASSERT_EQ(f->nedges[0], 5) << "D alone goes; A was passed before it went";
    EXPECT_EQ(m.block()->gco_data[D].entity, nullptr);
    bool a_kept = false;
    for (int k = 0; k < f->nedges[0]; ++k) a_kept = a_kept || f->edgeptr[k] == A;
    EXPECT_TRUE(a_kept);
    // The loop still closes: C now runs on to A's start.
    EXPECT_EQ(check_brep_topology(m.block(), m.solid), 0);
}

} // namespace
