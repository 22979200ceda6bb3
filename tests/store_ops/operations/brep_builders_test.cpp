// Surfaces as one-face open solids and parallelepipeds as brep blocks: the slot layouts, the
// topology links, the closed cases' seams and shared vertices, and the failures that must leave
// the block as it was.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "store_ops/operations/brep_builders.h"
#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Block;
using surface_test::Log_Capture;

// Builds small brep models from a surface or a box and checks the resulting records slot by slot.
// For surfaces, Surface_Model puts the input into slot 1 and build appends the results, which the
// helpers here read back by id. The new slots run in a fixed order of curves, edges, vertices,
// solid and face, so expected ids are offsets from the first new slot, and a collapsed or closed
// side shortens the runs before the solid. The box tests pass an empty block, which the builder
// fills with 45 slots and the test frees. The cast in rec is unchecked, so the id must name a slot
// of the requested type.
template <class T>
T* rec(GCO_Block& b, int id)
{
    return static_cast<T*>(b.gco_data[id].entity);
}

// An empty slot gives -1 instead of a null dereference, so a missing record shows up as a failed
// comparison.
int type_of(GCO_Block& b, int id)
{
    return b.gco_data[id].header != nullptr ? b.gco_data[id].header->entity_type : -1;
}

// Copies the ids so that a whole list is compared and printed at once. The caller must know that n
// entries exist: ncurves for a vertex, four for a face made from a surface.
std::vector<int> ids_of(const int32_t* ids, int n)
{
    return std::vector<int>(ids, ids + n);
}

void expect_point(const Vec3& got, double x, double y, double z)
{
    EXPECT_NEAR(got.x, x, 1e-9);
    EXPECT_NEAR(got.y, y, 1e-9);
    EXPECT_NEAR(got.z, z, 1e-9);
}

// A bilinear psurface over the four corners (row 0 = v low: c00, c10; row 1: c01, c11).
GCO_Psurface* bilinear(const Vec3& c00, const Vec3& c10, const Vec3& c01, const Vec3& c11)
{
    // The first index is the row in v and the second the column in u, the order in which make_net
    // asks for its points.
    const Vec3 rows[2][2] = {{c00, c10}, {c01, c11}};
    return surface_test::make_net(1, 1, {0.0, 1.0}, {0.0, 1.0}, [&](int i, int j) {
        const Vec3& p = rows[i][j];
        return std::vector<double>{p.x, p.y, p.z};
    });
}

// A cylinder of radius r and height h about z: a full rational circle in u, a line in v.
GCO_Psurface* closed_cylinder(double r, double h)
{
    GCO_Pcurve* circle = geom1_test::circle_quarters(r, 4);
    // The knot vector has npoints + degree - 1 values, without extra end knots. The bilinear net
    // follows the same count: 2 points of degree 1 need 2 knots, {0, 1}.
    std::vector<double> U(circle->knots, circle->knots + circle->npoints + circle->degree - 1);
    GCO_Psurface* ps = surface_test::make_net(
        2, 1, U, {0.0, 1.0},
        [&](int i, int j) {
            // The circle's points are four doubles apart, with the weight last. Both rows reuse
            // the same circle and differ only in height: 0 for i = 0 and h for i = 1.
            const double* p = &circle->points[4 * j];
            return std::vector<double>{p[0], p[1], i * h, p[3]};
        },
        true);
    // Freed only now, because the callback above reads the circle's points while the net is being
    // made.
    free_pcurve(&circle);
    ps->uclosed = 1;
    return ps;
}

// A block whose slots 0 .. n-1 are in use; the surface goes into slot 1 with he_id 5, a colour
// attribute and a relation.
struct Surface_Model {
    // Two slots count as in use, 0 and 1, so the first slot a build can take is 2. The tests'
    // constant q relies on this.
    Block m{2};
    explicit Surface_Model(int type, void* surface)
    {
        m.put(1, type, surface);
        m[1].he_id = 5;
        m[1].attributes = create_attributes(GCO_ATTRIBUTES_VALUES, 1, 7, 'k', "COLOUR", 'i', 1, 3);
        m[1].relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1099, 'k', 3);
    }
    // Returns how many slots the build took, or -1 if it failed. The counter goes in as the first
    // free slot and must come out equal to the block's new num_ents.
    int build(int* solid)
    {
        int next = m.b.num_ents;
        int first = next;
        if (surface_to_open_solid(&m.b, 1, solid, &next) != 0) return -1;
        EXPECT_EQ(next, m.b.num_ents);
        return next - first;
    }
};

TEST(SurfaceToOpenSolid, AFlatRectangleBecomesFourCurvesEdgesVerticesASolidAndAFace)
{
    Surface_Model s(GCO_PSURFACE, bilinear({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}));
    int solid = -1;
    // Four curves, four edges, four vertices, the solid and the face make 14.
    ASSERT_EQ(s.build(&solid), 14);
    GCO_Block& b = s.m.b;
    // With q = 2 the curves are in 2 to 5, the edges in 6 to 9, the vertices in 10 to 13, the
    // solid in 14 and the face in 15.
    const int q = 2, edge = q + 4, vertex = q + 8, face = q + 13;
    EXPECT_EQ(solid, q + 12);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(type_of(b, edge + k), GCO_EDGE);
        EXPECT_EQ(type_of(b, vertex + k), GCO_VERTEX);
    }
    // vertices at the loop's corners: (u,v) = (0,0), (1,0), (1,1), (0,1)
    const Vec3 corner[4] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    for (int k = 0; k < 4; ++k) {
        GCO_Edge* e = rec<GCO_Edge>(b, edge + k);
        EXPECT_EQ(e->curvid, q + k);
        EXPECT_EQ(e->nface, 1);
        EXPECT_EQ(e->faceid[0], face);
        // The -1 marks the unused second side: each edge of an open sheet borders one face only.
        EXPECT_EQ(e->faceid[1], -1);
        EXPECT_EQ(e->vertid[0], vertex + k);
        // The modulo closes the loop: edge 3 ends at vertex 0 again.
        EXPECT_EQ(e->vertid[1], vertex + (k + 1) % 4);
        GCO_Vertex* v = rec<GCO_Vertex>(b, vertex + k);
        expect_point(v->org, corner[k].x, corner[k].y, corner[k].z);
        EXPECT_EQ(v->solid, solid);
        // The edge that leaves the vertex comes first, then the one that arrives. Vertex 0 lists
        // edge 0 and, by (0 + 3) % 4, edge 3.
        EXPECT_EQ(ids_of(v->edgelist, v->ncurves),
                  (std::vector<int>{edge + k, edge + (k + 3) % 4}));
    }
    EXPECT_EQ(type_of(b, solid), GCO_OPEN_SOLID);
    EXPECT_EQ(b.gco_data[solid].header->usage, 'n');
    GCO_Brep* sol = rec<GCO_Brep>(b, solid);
    EXPECT_EQ(sol->complet, 1);
    EXPECT_EQ(ids_of(sol->faceid, 1), std::vector<int>{face});
    GCO_Face* f = rec<GCO_Face>(b, face);
    EXPECT_EQ(f->solid, solid);
    EXPECT_EQ(f->surfid, 1);
    EXPECT_EQ(ids_of(f->edgeptr, 4), (std::vector<int>{edge, edge + 1, edge + 2, edge + 3}));
    EXPECT_EQ(ids_of(f->direction, 4), (std::vector<int>{1, 1, 1, 1}));
    // the slots take the surface's he_id; the solid its attributes and relations
    for (int id = q; id <= face; ++id) EXPECT_EQ(b.gco_data[id].he_id, 5) << id;
    // The build changes the header of the input surface too: its usage goes from 'n' to 'g' once a
    // face refers to it.
    EXPECT_EQ(b.gco_data[1].header->usage, 'g');
    EXPECT_TRUE(attributes_equal(b.gco_data[solid].attributes, b.gco_data[1].attributes));
    EXPECT_TRUE(relations_equal(b.gco_data[solid].relations, b.gco_data[1].relations));
}

TEST(SurfaceToOpenSolid, ASideCollapsedToAPointIsSkipped)
{
    // the low-v side is the apex
    Surface_Model s(GCO_PSURFACE, bilinear({0, 0, 1}, {0, 0, 1}, {-1, 0, 0}, {1, 0, 0}));
    int solid = -1;
    // One side less saves a curve, an edge and a vertex: 3 + 3 + 3 + 2 = 11.
    ASSERT_EQ(s.build(&solid), 11);
    GCO_Block& b = s.m.b;
    const int edge = 2 + 3, vertex = edge + 3;
    EXPECT_EQ(solid, vertex + 3);
    GCO_Face* f = rec<GCO_Face>(b, solid + 1);
    // side order with no edge on the collapsed side
    EXPECT_EQ(ids_of(f->edgeptr, 4), (std::vector<int>{0, edge, edge + 1, edge + 2}));
    // the ring starts at the high-u side, which starts at the apex
    expect_point(rec<GCO_Vertex>(b, vertex)->org, 0, 0, 1);
    expect_point(rec<GCO_Vertex>(b, vertex + 1)->org, 1, 0, 0);
    expect_point(rec<GCO_Vertex>(b, vertex + 2)->org, -1, 0, 0);
    // The low-u side runs from (-1,0,0) back to the apex, so the ring of three edges closes
    // without an edge for the collapsed side.
    EXPECT_EQ(rec<GCO_Edge>(b, edge + 2)->vertid[1], vertex);
}

TEST(SurfaceToOpenSolid, ACylinderClosedInUHasOneSeamUsedTwiceAndTwoVertices)
{
    Surface_Model s(GCO_PSURFACE, closed_cylinder(2.0, 3.0));
    int solid = -1;
    // The two straight sides share one curve and one edge, and the four corners fall together in
    // pairs: 3 + 3 + 2 + 2 = 10.
    ASSERT_EQ(s.build(&solid), 10);
    GCO_Block& b = s.m.b;
    const int q = 2, low_v = q + 3, seam = q + 4, high_v = q + 5, V = q + 6;
    EXPECT_EQ(solid, V + 2);
    const int face = solid + 1;
    GCO_Edge* e = rec<GCO_Edge>(b, seam);
    // Both uses of the seam belong to the same face, so that face is entered twice instead of
    // leaving a -1.
    EXPECT_EQ(e->nface, 2);
    EXPECT_EQ(e->faceid[0], face);
    EXPECT_EQ(e->faceid[1], face);
    EXPECT_EQ(e->vertid[0], V);
    EXPECT_EQ(e->vertid[1], V + 1);
    EXPECT_EQ(rec<GCO_Edge>(b, low_v)->vertid[1], V);
    EXPECT_EQ(rec<GCO_Edge>(b, high_v)->vertid[0], V + 1);
    GCO_Vertex* v0 = rec<GCO_Vertex>(b, V);
    GCO_Vertex* v1 = rec<GCO_Vertex>(b, V + 1);
    expect_point(v0->org, 2, 0, 0);
    expect_point(v1->org, 2, 0, 3);
    // An edge is listed once for each of its ends at the vertex. The low circle starts and ends
    // here and so appears twice, the seam once.
    EXPECT_EQ(ids_of(v0->edgelist, v0->ncurves), (std::vector<int>{seam, low_v, low_v}));
    EXPECT_EQ(ids_of(v1->edgelist, v1->ncurves), (std::vector<int>{seam, high_v, high_v}));
    EXPECT_EQ(rec<GCO_Brep>(b, solid)->complet, 1);
    GCO_Face* f = rec<GCO_Face>(b, face);
    EXPECT_EQ(ids_of(f->edgeptr, 4), (std::vector<int>{low_v, seam, high_v, seam}));
    // The seam is followed upwards on the high-u side and downwards on the low-u side, hence the
    // last -1. It is one edge with two senses, not two edges.
    EXPECT_EQ(ids_of(f->direction, 4), (std::vector<int>{1, 1, 1, -1}));
}

TEST(SurfaceToOpenSolid, ATorusHasTwoSeamsAndOneVertexListingFourEnds)
{
    Surface_Model s(GCO_TORUS, surface_test::torus(3.0, 1.0));
    int solid = -1;
    // Two curves, two edges, one vertex, the solid and the face: all four corners of the parameter
    // range are the same point.
    ASSERT_EQ(s.build(&solid), 7);
    GCO_Block& b = s.m.b;
    const int e0 = 2 + 2, e1 = e0 + 1, V = e0 + 2;
    EXPECT_EQ(solid, V + 1);
    GCO_Vertex* v = rec<GCO_Vertex>(b, V);
    EXPECT_EQ(ids_of(v->edgelist, v->ncurves), (std::vector<int>{e0, e0, e1, e1}));
    for (int e : {e0, e1}) {
        GCO_Edge* edge = rec<GCO_Edge>(b, e);
        EXPECT_EQ(edge->nface, 2);
        EXPECT_EQ(edge->vertid[0], V);
        EXPECT_EQ(edge->vertid[1], V);
    }
    // Here both edges have a face on each side and complet is 0; the sheets above that have
    // one-sided edges expect 1.
    EXPECT_EQ(rec<GCO_Brep>(b, solid)->complet, 0);
    GCO_Face* f = rec<GCO_Face>(b, solid + 1);
    EXPECT_EQ(ids_of(f->edgeptr, 4), (std::vector<int>{e0, e1, e0, e1}));
    EXPECT_EQ(ids_of(f->direction, 4), (std::vector<int>{1, 1, -1, -1}));
}

// The closed cases laid out by relative slot: curves from slot 2, then edges, vertices, solid,
// face. Face entries and vertex lists name edges by their offset from slot 2 (0 for no edge).
struct Closed_Case {
    const char* name;
    std::function<GCO_Psurface*()> make;
    // Slots taken in all, including the solid and the face, as build returns them.
    int slots;
    std::vector<int> entries, senses;
    // One list per vertex; the number of lists also tells the test how many vertices to expect.
    std::vector<std::vector<int>> vertex_edges;
    std::vector<Vec3> vertex_at;
    int complet;
};

TEST(SurfaceToOpenSolid, ClosedCasesByTheirSeamsAndDegenerateSides)
{
    const double r = 2.0, h = 3.0;
    const std::vector<Closed_Case> cases = {
        // closed in v: the low-v side is the seam, from (r,0,0) up to (r,0,h); edges 3 seam,
        // 4 high u, 5 low u
        {"cylinder closed in v",
         [&] {
             GCO_Pcurve* circle = geom1_test::circle_quarters(r, 4);
             std::vector<double> V(circle->knots,
                                   circle->knots + circle->npoints + circle->degree - 1);
             GCO_Psurface* ps = surface_test::make_net(
                 1, 2, {0.0, 1.0}, V,
                 [&](int i, int j) {
                     // Here the circle runs with i, the v direction, and the height with j, the
                     // reverse of closed_cylinder.
                     const double* p = &circle->points[4 * i];
                     return std::vector<double>{p[0], p[1], j * h, p[3]};
                 },
                 true);
             free_pcurve(&circle);
             ps->vclosed = 1;
             return ps;
         },
         10,
         {3, 4, 3, 5},
         {1, 1, -1, 1},
         {{3, 5, 5}, {3, 4, 4}},
         {{r, 0, 0}, {r, 0, h}},
         1},
        // closed in u with the low-v side collapsed to the apex: no edge there, the apex lists
        // the seam alone; edges 2 seam, 3 high v
        {"cone closed in u",
         [&] {
             GCO_Pcurve* circle = geom1_test::circle_quarters(r, 4);
             std::vector<double> U(circle->knots,
                                   circle->knots + circle->npoints + circle->degree - 1);
             GCO_Psurface* ps = surface_test::make_net(
                 2, 1, U, {0.0, 1.0},
                 [&](int i, int j) {
                     const double* p = &circle->points[4 * j];
                     // The whole first row sits in the apex but keeps the circle's weights, so
                     // both rows stay rational in the same way.
                     return i == 0 ? std::vector<double>{0, 0, 0, p[3]}
                                   : std::vector<double>{p[0], p[1], h, p[3]};
                 },
                 true);
             free_pcurve(&circle);
             ps->uclosed = 1;
             return ps;
         },
         8,
         {0, 2, 3, 2},
         {1, 1, 1, -1},
         {{2}, {2, 3, 3}},
         {{0, 0, 0}, {r, 0, h}},
         1},
    };
    for (const Closed_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface_Model s(GCO_PSURFACE, c.make());
        int solid = -1;
        ASSERT_EQ(s.build(&solid), c.slots);
        GCO_Block& b = s.m.b;
        // The vertices lie directly before the solid. For the cylinder 10 slots put the solid in
        // 10 and V at 8; for the cone 8 slots put it in 8 and V at 6.
        const int q = 2, nv = (int)c.vertex_edges.size(), V = solid - nv;
        // Offset 0 can stand for "no edge" because it is the slot of the first curve and therefore
        // never an edge.
        auto abs = [&](int rel) { return rel == 0 ? 0 : q + rel; };
        GCO_Face* f = rec<GCO_Face>(b, solid + 1);
        std::vector<int> entries, senses;
        for (int k = 0; k < 4; ++k) {
            entries.push_back(f->edgeptr[k]);
            senses.push_back(f->direction[k]);
        }
        std::vector<int> want_entries;
        for (int e : c.entries) want_entries.push_back(abs(e));
        EXPECT_EQ(entries, want_entries);
        EXPECT_EQ(senses, c.senses);
        for (int k = 0; k < nv; ++k) {
            GCO_Vertex* v = rec<GCO_Vertex>(b, V + k);
            std::vector<int> want;
            for (int e : c.vertex_edges[k]) want.push_back(abs(e));
            EXPECT_EQ(ids_of(v->edgelist, v->ncurves), want) << k;
            expect_point(v->org, c.vertex_at[k].x, c.vertex_at[k].y, c.vertex_at[k].z);
        }
        EXPECT_EQ(rec<GCO_Brep>(b, solid)->complet, c.complet);
    }
}

TEST(SurfaceToOpenSolid, TheBlockGrowsFirstAndTakenSlotsOrBadFlagsRefuse)
{
    // a full block: the build grows it before writing
    Surface_Model s(GCO_PSURFACE, bilinear({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}));
    // Only the counter is moved to the capacity, which is enough to make the block count as full.
    s.m.b.num_ents = s.m.b.max_ents;
    int solid = -1, next = s.m.b.max_ents;
    ASSERT_EQ(surface_to_open_solid(&s.m.b, 1, &solid, &next), 0);
    // The solid and the face are the last two slots, so the counter ends two past the solid.
    EXPECT_EQ(next, solid + 2);
    EXPECT_EQ(s.m.b.num_ents, next);

    // a taken slot among those the build needs: nothing is written
    Surface_Model t(GCO_PSURFACE, bilinear({0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}));
    // Starting from slot 0 puts the surface's own slot 1 inside the range the build would fill.
    int from = 0;
    Log_Capture log;
    EXPECT_EQ(surface_to_open_solid(&t.m.b, 1, &solid, &from), -1);
    EXPECT_TRUE(log.has("slot 1 is taken"));
    EXPECT_EQ(t.m.b.num_ents, 2);
    // The usage is still 'n', so the input's header was not touched before the refusal.
    EXPECT_EQ(t.m[1].header->usage, 'n');

    UvBox box{0, 0, 1, 1};
    int next2 = 2;
    // Refused in turn: a surface closed in neither direction, a flag of 2, and a slot that holds
    // no surface.
    EXPECT_EQ(closed_surface_to_open_solid(&t.m.b, 1, 0, 0, box, &solid, &next2), -1);
    EXPECT_EQ(closed_surface_to_open_solid(&t.m.b, 1, 2, 0, box, &solid, &next2), -1);
    EXPECT_EQ(surface_to_open_solid(&t.m.b, 7, &solid, &next2), -1);
}

TEST(SurfaceToOpenSolid, ASurfaceWithoutIsoCurvesLeavesTheBlockAsItWas)
{
    Surface_Model s(GCO_PLANE, surface_test::plane_xy());
    int solid = -1, next = 2;
    EXPECT_EQ(surface_to_open_solid(&s.m.b, 1, &solid, &next), -1);
    EXPECT_EQ(s.m.b.num_ents, 2);
    EXPECT_EQ(next, 2);
    // Runs to the capacity and not just to num_ents, because slots written before a failure would
    // lie beyond the count.
    for (int id = 2; id < s.m.b.max_ents; ++id) EXPECT_EQ(s.m[id].header, nullptr);
}

// ---- parallelepiped

struct Box_Primitive {
    GCO_Header header{};
    GCO_Data slot{};
    GCO_Psol* psol;
    Box_Primitive(Vec3 X, Vec3 Y, Vec3 Z)
    {
        GCO_Feature_Info fi{};
        const Vec3 O{1, 1, 1};
        // With the origin at (1,1,1) and unit axes the box spans 1 to 3, 1 to 4 and 1 to 5, so
        // each coordinate in the expectations tells which edge vectors were added.
        const double lengths[3] = {2, 3, 4};
        const char* exps[3] = {"a", "b", "c"};
        psol = create_psol(GCO_FEATURE_FULL, PSOL_BOX);
        psol->prim.ppipd =
            create_ppipd(GCO_FEATURE_FULL, &fi, &O, &X, &Y, &Z, lengths, exps, {0, "0.0"});
        header = GCO_Header{GCO_PSOL, 12, 'm', 3, 'y', 'n', 'n'};
        // The slot points at this object's own header and psol, so the object has to stay in place
        // and must not be copied while the slot is in use.
        slot = GCO_Data{0, 0, &header, nullptr, nullptr, psol};
    }
    ~Box_Primitive() { free_psol(&psol); }
};

TEST(PpipdToBrepBlock, SixFacesTwelveEdgesAndEightCornersAtTheirSlots)
{
    Box_Primitive p({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    GCO_Block out{};
    int count = 0;
    ASSERT_EQ(ppipd_to_brep_block(&p.slot, &out, &count), 0);
    // One solid, six planes, six faces, twelve edges, twelve lines and eight vertices: 1 + 12 + 12
    // + 12 + 8 = 45.
    EXPECT_EQ(count, 45);
    EXPECT_EQ(out.num_ents, 45);
    GCO_Brep* solid = rec<GCO_Brep>(out, 0);
    EXPECT_EQ(type_of(out, 0), GCO_BREP);
    EXPECT_EQ(out.gco_data[0].header->usage, 'n');
    EXPECT_EQ(solid->complet, 0);
    EXPECT_EQ(ids_of(solid->faceid, 6), (std::vector<int>{2, 4, 6, 8, 10, 12}));
    for (int id = 1; id < 45; ++id) {
        const GCO_Header* h = out.gco_data[id].header;
        int want = id <= 12   ? (id % 2 ? GCO_PLANE : GCO_FACE)
                   : id <= 24 ? GCO_EDGE
                   : id <= 36 ? GCO_STRING
                              : GCO_VERTEX;
        EXPECT_EQ(h->entity_type, want) << id;
        EXPECT_EQ(h->usage, 'g');
        EXPECT_EQ(h->layer_number, 12);
        EXPECT_EQ(h->realm_id, 3);
        EXPECT_EQ(h->visible, 'n');
    }
    // face 4: plane 3 at p0 spanned by Z then Y, edges 17, 18, 19, 13
    GCO_Face* f = rec<GCO_Face>(out, 4);
    EXPECT_EQ(f->surfid, 3);
    EXPECT_EQ(ids_of(f->edgeptr, 4), (std::vector<int>{17, 18, 19, 13}));
    EXPECT_EQ(f->dirn, 1);
    // edge 22: faces 8, 10 from p6 to p7 on its line in slot 34
    GCO_Edge* e = rec<GCO_Edge>(out, 22);
    // An edge's line lies 12 slots after it, 22 + 12 = 34, and corner k is in slot 37 + k, which
    // puts p6 in 43 and p7 in 44.
    EXPECT_EQ(e->curvid, 34);
    EXPECT_EQ(e->faceid[0], 8);
    EXPECT_EQ(e->faceid[1], 10);
    EXPECT_EQ(e->vertid[0], 43);
    EXPECT_EQ(e->vertid[1], 44);
    // The six numbers are the two end points: p6 = O + aX + cZ = (3,1,5) and p7, which adds bY, =
    // (3,4,5). They must agree with the edge's vertices in order.
    const double* line = rec<GCO_String>(out, 34)->sections[0].points;
    EXPECT_EQ(std::vector<double>(line, line + 6), (std::vector<double>{3, 1, 5, 3, 4, 5}));
    // vertex 41 at p4 = O + aX + bY, with edges 14, 15, 24
    GCO_Vertex* v = rec<GCO_Vertex>(out, 41);
    expect_point(v->org, 3, 4, 1);
    EXPECT_EQ(v->solid, 0);
    EXPECT_EQ(ids_of(v->edgelist, 3), (std::vector<int>{14, 15, 24}));
    free_gco_block(&out);
}

TEST(PpipdToBrepBlock, ALeftHandedFrameTurnsEveryFace)
{
    // With Z reversed the triple product of X, Y and Z is -1, so the normals found from the same
    // corner order point the other way and dirn has to make up for it.
    Box_Primitive p({1, 0, 0}, {0, 1, 0}, {0, 0, -1});
    GCO_Block out{};
    int count = 0;
    ASSERT_EQ(ppipd_to_brep_block(&p.slot, &out, &count), 0);
    for (int face = 2; face <= 12; face += 2) EXPECT_EQ(rec<GCO_Face>(out, face)->dirn, -1);
    free_gco_block(&out);
}

TEST(PpipdToBrepBlock, ADegenerateFaceOrAnotherPrimitiveGivesNoBlock)
{
    // X and Y are parallel, so the face they span has no normal.
    Box_Primitive flat({1, 0, 0}, {1, 0, 0}, {0, 0, 1});
    GCO_Block out{};
    // Starts at 7 so that the 0 checked below must have been written by the failing call.
    int count = 7;
    Log_Capture log;
    EXPECT_EQ(ppipd_to_brep_block(&flat.slot, &out, &count), -1);
    EXPECT_TRUE(log.has("  Degenerate plane defined"));
    EXPECT_EQ(out.gco_data, nullptr);
    EXPECT_EQ(count, 0);

    Box_Primitive other({1, 0, 0}, {0, 1, 0}, {0, 0, 1});
    other.psol->prim_type = PSOL_PYRAMID;
    EXPECT_EQ(ppipd_to_brep_block(&other.slot, &out, &count), -1);
    // Set back before the destructor passes psol to free_psol, since the primitive inside is still
    // the box.
    other.psol->prim_type = PSOL_BOX;
    EXPECT_EQ(ppipd_to_brep_block(nullptr, &out, &count), -1);
}

} // namespace
