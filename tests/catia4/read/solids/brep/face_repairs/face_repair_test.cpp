// Repairs of faces and vertices: a vertex refitted onto the meeting point of
// its curves and the curve ends snapped to it, a single-edge loop split with
// its neighbour face, and a null edge given a real edge unless its ends meet.
#include <cmath>
#include <string>
#include <vector>

#include "catia4/read/solids/brep/face_repairs/face_split_repair.h"
#include "catia4/read/solids/brep/face_repairs/vertex_refit.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "tests/support/catia4/uv_block_support.h"

namespace {

using namespace uv_support;

class Catia4RepairTest : public Channel_Test {};

int vertex(Uv_Block& u, const P3& at, std::vector<int32_t> edges)
{
    return u.put(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, at.data(), 0,
                                           static_cast<int>(edges.size()), edges.data()));
}

int edge(Uv_Block& u, int curve, int from, int to, std::vector<int32_t> faces)
{
    const int32_t v[2] = {from, to};
    return u.put(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, static_cast<int>(faces.size()),
                                       faces.data(), v));
}

P3 end_of(Uv_Block& u, int curve, double at)
{
    P3 p{};
    eval_curve_pts(u.block.gco_data, curve, 1, &at, 1, p.data());
    return p;
}

template <typename T>
T* rec(Uv_Block& u, int id)
{
    return static_cast<T*>(u.block.gco_data[id].entity);
}

} // namespace

TEST_F(Catia4RepairTest, AVertexOnItsCurvesStaysAndAVertexBesideThemMovesToWhereTheyMeet)
{
    struct Case {
        const char* name;
        P3 at;
        double y_after;
    };
    // two lines meeting at (1, 0, 0) at right angles, their edges on one face
    const Case cases[] = {{"within 0.9e-4", {1, 0.5e-4, 0}, 0.5e-4},
                          {"0.01 beside", {1.01, 0.01, 0}, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Uv_Block u;
        const int a = u.line({0, 0, 0}, {1, 0, 0});
        const int b = u.line({1, 0, 0}, {1, 1, 0});
        const int V = u.block.num_ents + 2;
        const int ea = edge(u, a, 0, V, {50}), eb = edge(u, b, V, 0, {50});
        ASSERT_EQ(vertex(u, c.at, {ea, eb}), V);
        add_named_double_attribute(u.block.gco_data, V, 5002, "VERTEX_TOL", 0.5);
        EXPECT_GE(refit_vertex_position(&u.block, V, 1e-4), 0);
        const GCO_Vertex* v = rec<GCO_Vertex>(u, V);
        EXPECT_NEAR(v->org.y, c.y_after, 1e-9);
        EXPECT_NEAR(v->org.x, 1.0, 1e-9);
        int row = 0, n = 1;
        double tol = 0;
        find_attribute(u.block.gco_data, V, 5002, &row);
        get_double_attribute_values(u.block.gco_data, V, row, &n, &tol);
        EXPECT_EQ(tol, 0.5); // never lowered
    }
}

TEST_F(Catia4RepairTest, SnapMovesStringAndPcurveEndsToTheirMeanButNotAConic)
{
    Uv_Block u;
    // a string ending at (1, 0.0002, 0), and the unit circle starting at (1, 0, 0)
    const int s = u.line({0, 0.0002, 0}, {1, 0.0002, 0});
    const int circle = u.put(GCO_CONIC, create_conic(GCO_MODE_DEFAULT));
    const int V = u.block.num_ents + 2;
    const int es = edge(u, s, 0, V, {50}), ec = edge(u, circle, V, 0, {51});
    vertex(u, {1, 0.0001, 0}, {es, ec});
    snap_vertex_edge_ends(&u.block, V);
    // the string's end moves to the mean of the two ends; the circle keeps its start
    const P3 string_end = end_of(u, s, 1.0), circle_start = end_of(u, circle, 0.0);
    EXPECT_NEAR(string_end[0], 1.0, 1e-9);
    EXPECT_NEAR(string_end[1], 0.0001, 1e-9);
    EXPECT_NEAR(circle_start[1], 0.0, 1e-12);
}

namespace {

// A disk face and a second face sharing its boundary circle: each loop is
// the one circle edge, the disk's along it, the other's against it.
struct Shared_Circle {
    Uv_Block u;
    int circle = 0, E = 0, V = 0, disk = 0, other = 0;
    Shared_Circle()
    {
        u.plane({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
        circle = u.put(GCO_CONIC, create_conic(GCO_MODE_DEFAULT));
        disk = u.block.num_ents + 3;
        other = disk + 1;
        V = u.block.num_ents;
        E = V + 1;
        vertex(u, {1, 0, 0}, {E, E});
        edge(u, circle, V, V, {disk, other});
        u.block.num_ents += 1; // room kept for the faces' order
        disk = face(1);
        other = face(-1);
    }
    // A face of the one edge; its (u,v) curve the diamond through the circle's quarters.
    int face(int direction)
    {
        const double pts[20] = {1, 0, 0, 1, 0, 1, 0, 1, -1, 0, 0, 1, 0, -1, 0, 1, 1, 0, 0, 1};
        const double knots[5] = {0, 1, 2, 3, 4}, origin[3] = {0, 0, 0}, ext[2] = {0, 4};
        GCO_Pcurve* uv =
            create_pcurve(GCO_PCURVE_NURBS, 1, 5, pts, knots, origin, 0, ext, 0, 0, 0, 0, 1);
        if (direction < 0) reverse_pcurve(&uv);
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, u.surface, 1, 2, 1);
        f->nedges[0] = 1;
        f->edgeptr[0] = E;
        f->direction[0] = direction;
        f->edgecurve[0] = uv;
        return u.put(GCO_FACE, f);
    }
};

} // namespace

TEST_F(Catia4RepairTest, ASingleEdgeLoopSplitsWithItsNeighbourTheNewEdgeFirstWhereReversed)
{
    Shared_Circle c;
    Uv_Block& u = c.u;
    ASSERT_EQ(expand_gco_block(&u.block, 8), 0);
    int next = u.block.num_ents;
    const int n = next;
    ASSERT_EQ(split_single_edge_faces(c.disk, &u.block, &next), 0) << text();
    u.block.num_ents = next;
    EXPECT_EQ(next, n + 3);
    // the circle keeps its first half, the copy at n holds the second
    EXPECT_NEAR(rec<GCO_Conic>(u, c.circle)->end_angle, M_PI, 1e-12);
    EXPECT_NEAR(rec<GCO_Conic>(u, n)->start_angle, M_PI, 1e-12);
    const GCO_Face* disk = rec<GCO_Face>(u, c.disk);
    const GCO_Face* other = rec<GCO_Face>(u, c.other);
    ASSERT_EQ(disk->nedges[0], 2);
    ASSERT_EQ(other->nedges[0], 2);
    EXPECT_EQ(std::vector<int>(disk->edgeptr, disk->edgeptr + 2), (std::vector<int>{c.E, n + 1}));
    EXPECT_EQ(std::vector<int>(other->edgeptr, other->edgeptr + 2), (std::vector<int>{n + 1, c.E}));
    const GCO_Vertex* split = rec<GCO_Vertex>(u, n + 2);
    EXPECT_NEAR(split->org.x, -1.0, 1e-12);
    EXPECT_EQ(rec<GCO_Edge>(u, c.E)->vertid[1], n + 2);
    EXPECT_EQ(rec<GCO_Edge>(u, n + 1)->vertid[0], n + 2);
    EXPECT_EQ(rec<GCO_Edge>(u, n + 1)->vertid[1], c.V);
    // the neighbour was split with it: its own split finds no single-edge loop
    const int after = next;
    ASSERT_EQ(split_single_edge_faces(c.other, &u.block, &next), 0);
    EXPECT_EQ(next, after);
}

TEST_F(Catia4RepairTest, PointInversionOnAFaceEdgeConvergesOnTheMiddleSample)
{
    Shared_Circle c;
    // (-1, 0) is the diamond's third corner, sample 10 of 21: found at once
    double t = -1;
    const double T[3] = {-1, 0, 0};
    ASSERT_EQ(invert_point_on_face_edge(&c.u.block, c.u.surface,
                                        rec<GCO_Face>(c.u, c.disk)->edgecurve[0], T, &t),
              0);
    EXPECT_DOUBLE_EQ(t, 2.0);
    // a point nearest the first sample is found along the chord of the first two
    const double near_start[3] = {1.0, -0.05, 0};
    ASSERT_EQ(invert_point_on_face_edge(&c.u.block, c.u.surface,
                                        rec<GCO_Face>(c.u, c.disk)->edgecurve[0], near_start, &t),
              0);
    EXPECT_NEAR(t, 0.0, 0.05);
}

TEST_F(Catia4RepairTest, ANullEdgeApartIn3DGetsAnEdgeOfItsOwn)
{
    Uv_Block u;
    const P3 A{0, 0, 0}, B{1, 0, 0}, C{1, 1, 0}, D{0, 1, 0};
    u.plane(A, {1, 0, 0}, {0, 1, 0});
    // the loop A-B, (null) B-C, C-D, D-A as the assembly leaves it: the vertex
    // after A-B is made at the start of C-D
    const int l0 = u.line(A, B), l2 = u.line(C, D), l3 = u.line(D, A);
    const int VA = u.block.num_ents, VB = VA + 1, VD = VA + 2;
    const int e0 = VA + 3, e2 = VA + 4, e3 = VA + 5, face = VA + 6;
    vertex(u, A, {e3, e0});
    vertex(u, C, {e0, e2});
    vertex(u, D, {e2, e3});
    edge(u, l0, VA, VB, {face});
    edge(u, l2, VB, VD, {face});
    edge(u, l3, VD, VA, {face});
    const std::vector<Slot_Spec> loop = polygon({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, u.surface, 1, 8, 1);
    f->nedges[0] = 4;
    const int ptr[4] = {e0, 0, e2, e3};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = ptr[k];
        f->edgecurve[k] = u.uv(loop[k].p, loop[k].q, 0);
    }
    ASSERT_EQ(u.put(GCO_FACE, f), face);
    ASSERT_EQ(expand_gco_block(&u.block, 8), 0);
    int next = u.block.num_ents;
    const int E = next, V = E + 1, Cc = E + 2;
    ASSERT_EQ(rebuild_null_face_edges(face, &u.block, &next), 0);
    u.block.num_ents = next;
    ASSERT_EQ(next, E + 3);
    EXPECT_EQ(f->edgeptr[1], E);
    EXPECT_EQ(f->direction[1], 1);
    const GCO_Edge* made = rec<GCO_Edge>(u, E);
    EXPECT_EQ(made->curvid, Cc);
    EXPECT_EQ(made->vertid[0], VB);
    EXPECT_EQ(made->vertid[1], V);
    EXPECT_EQ(u.block.gco_data[Cc].header->entity_type, GCO_PCURVE);
    EXPECT_NEAR(rec<GCO_Vertex>(u, VB)->org.y, 0.0, 1e-9); // moved to the null edge's start
    EXPECT_NEAR(rec<GCO_Vertex>(u, V)->org.y, 1.0, 1e-9);
    EXPECT_EQ(rec<GCO_Edge>(u, e2)->vertid[0], V);
    const GCO_Vertex* vb = rec<GCO_Vertex>(u, VB);
    EXPECT_EQ(std::vector<int>(vb->edgelist, vb->edgelist + 2), (std::vector<int>{e0, E}));
    const P3 start = end_of(u, Cc, 0.0), end = end_of(u, Cc, 1.0);
    EXPECT_NEAR(start[0], 1.0, 1e-6);
    EXPECT_NEAR(end[1], 1.0, 1e-6);
}

TEST_F(Catia4RepairTest, ANullEdgeWhoseEndsMeetAtAPoleStays)
{
    Uv_Block u;
    u.apex_surface({0, 0, 0}, {0, 1, 0}, {1, 1, 0}); // v = 0 collapses onto the origin
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, u.surface, 1, 2, 1);
    f->nedges[0] = 1;
    f->edgeptr[0] = 0;
    f->edgecurve[0] = u.uv({0, 0}, {1, 0}, 0);
    const int face = u.put(GCO_FACE, f);
    int next = u.block.num_ents;
    const int before = next;
    EXPECT_EQ(rebuild_null_face_edges(face, &u.block, &next), 0);
    EXPECT_EQ(next, before);
    EXPECT_EQ(f->edgeptr[0], 0);
}
