// The B-rep records of a pipe: solid, faces, edges and vertices laid out in
// the result array from the geometry of its passes.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/copy/block_copy.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/pipes/pipe_brep.h"
#include "geometry/pipes/pipe_swept.h"
#include "geometry/surfaces/surface_box.h"

namespace {

// Copies the geometry of the passes into slots and ties the records together through slot numbers,
// not pointers. The face, edge and vertex builders work out these numbers independently, so one
// can refer to a slot that another fills, and a changed formula must stay consistent across all of
// them. Each builder stops with -1 at the first record it cannot make, leaving earlier ones in the
// array. Ring closing edits finished records, so it has to run after the faces, edges and vertices
// exist.
constexpr double kPi = 3.14159265358979323846;
constexpr int kUvPcurveIges = 1;

// The blocks follow one another without gaps. With A = 2 and N = 1, E is 10 and V is 6: edges
// start at D = 13, their curves at 23, vertices at W = 33, and the last vertex is slot 38 of 39. A
// and N are copied here, so both must be set in the layout first.
struct Numbers {
    int A, N, E, V, D, W;
    explicit Numbers(const Pipe_Layout& l)
        : A(l.A), N(l.N), E(4 * l.A + 2), V(2 * l.A + 2), D(4 * l.A * l.N + 5),
          W(4 * l.A * l.N + 5 + 2 * (4 * l.A + 2) * l.N)
    {}
    // Surface and face of one half are neighbours: piece 1, half 1 of pass 0 has its surface at 3
    // + 4 + 2 = 9 and its face at 10.
    int side_surface(int i, int j, int h) const { return 3 + 4 * (i * A + j) + 2 * h; }
    int side_face(int i, int j, int h) const { return side_surface(i, j, h) + 1; }
    int end_plane() const { return 4 * A * N + 3; }
    int end_face() const { return 4 * A * N + 4; }
    int edge(int i, int k) const { return D + E * i + k; }
    int curve(int i, int k) const { return D + E * N + E * i + k; }
    int vertex(int i, int c, int h) const { return W + V * i + 2 * c + h; }
};

// Sets the entity pointer alone. Null may be stored; several callers store first and test
// afterwards.
void put(Pipe_Layout* l, int id, void* record)
{
    l->out[id].entity = record;
}

// The disc face's uv half circle of radius r centred on the plane origin.
GCO_Pcurve* uv_half_circle(double r, int h)
{
    const Vec3 centre{0, 0, 0}, X{1, 0, 0}, Y{0, 1, 0};
    GCO_Pcurve* pc = circle_arc_pcurve(h * kPi, (h + 1) * kPi, r, centre, X, Y);
    if (pc) {
        pc->iges_type = kUvPcurveIges;
        pc->planar = 1;
    }
    return pc;
}

GCO_Pcurve* uv_line(double ua, double va, double ub, double vb)
{
    // Poles are x, y, z and weight, with z left at 0 in uv. Two poles of degree 1 take 2 + 1 - 1 =
    // 2 stored knots.
    const double pts[8] = {ua, va, 0, 1, ub, vb, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, ext[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, ext, 0, 0, 0, 0, 0);
}

// Start (end == false) or end disc face, one domain per pass.
bool end_face(Pipe_Layout* l, const Numbers& nb, bool end)
{
    const int plane_id = end ? nb.end_plane() : 1;
    // The circle halves that close the last piece are edges 4A and 4A + 1; those at the start are
    // 0 and 1.
    const int k0 = end ? 4 * nb.A : 0;
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, plane_id, nb.N, 2 * nb.N, end ? 1 : -1);
    if (!f) return false;
    put(l, end ? nb.end_face() : 2, f);
    for (int i = 0; i < nb.N; ++i) {
        f->nedges[i] = 2;
        for (int h = 0; h < 2; ++h) {
            const int e = 2 * i + h;
            f->edgeptr[e] = nb.edge(i, k0 + h);
            f->direction[e] = i == 0 ? 1 : -1;
            f->edgecurve[e] = uv_half_circle(l->radii[i], h);
            if (!f->edgecurve[e]) return false;
            // The inner loop runs against the outer one. Reversing both halves without swapping
            // them keeps the loop closed: half 0 goes from pi to 0, half 1 from 2 pi to pi, where
            // half 0 begins. The direction of -1 has to go with this reversal.
            if (i > 0) reverse_pcurve(&f->edgecurve[e]);
        }
    }
    return true;
}

// Side face of pass i, piece j, half h with its loop around the uv box.
bool side_face(Pipe_Layout* l, const Numbers& nb, int i, int j, int h, const UvBox& b)
{
    const bool around = l->u_around[j];
    const int b4 = 4 * j;
    // Edge offsets from 4j, in the order the loop walks the uv box from (umin, vmin). Offsets 0
    // and 1 are the opening circle halves, 2 and 3 the seams, 4 and 5 the closing circle halves.
    // Along the pipe the loop starts on a seam, around it on the opening circle.
    static const int kAlong[2][4] = {{2, 4, 3, 0}, {3, 5, 2, 1}};
    static const int kAround[2][4] = {{0, 3, 4, 2}, {1, 2, 5, 3}};
    const int* local = around ? kAround[h] : kAlong[h];
    // Exchanging u and v turns the surface normal round, so the two layouts need opposite senses.
    // The inner pass flips the sense again because its faces look into the bore.
    const int dirn = (around ? 1 : -1) * (i == 0 ? 1 : -1);
    GCO_Face* f = create_face(GCO_FACE_FULL, 0, nb.side_surface(i, j, h), 1, 4, dirn);
    if (!f) return false;
    put(l, nb.side_face(i, j, h), f);
    f->nedges[0] = 4;
    const double cu[4] = {b.umin, b.umax, b.umax, b.umin}, cv[4] = {b.vmin, b.vmin, b.vmax, b.vmax};
    // The third and fourth sides are walked backwards, since both circles of a half run the same
    // way round and both seams run from cross-section j to j + 1.
    static const int kDirs[4] = {1, 1, -1, -1};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = nb.edge(i, b4 + local[k]);
        f->direction[k] = kDirs[k];
        f->edgecurve[k] = uv_line(cu[k], cv[k], cu[(k + 1) % 4], cv[(k + 1) % 4]);
        if (!f->edgecurve[k]) return false;
    }
    return true;
}

int build_faces(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    const Numbers nb(*l);
    const Pipe_Pass_Geometry& last = passes.back();
    // One plane serves all passes at each end, so the planes of the last pass are enough.
    GCO_Plane* p0 = copy_plane(&last.start_plane);
    GCO_Plane* p1 = copy_plane(&last.end_plane);
    put(l, 1, p0);
    put(l, nb.end_plane(), p1);
    if (!p0 || !p1 || !end_face(l, nb, false) || !end_face(l, nb, true)) return -1;
    for (int i = 0; i < nb.N; ++i)
        for (int j = 0; j < nb.A; ++j)
            for (int h = 0; h < 2; ++h) {
                void* s = passes[i].surfaces[2 * j + h];
                UvBox box{};
                void* c = nullptr;
                if (passes[i].surface_type == GCO_SREVOLUTION) {
                    c = copy_srevolution(reinterpret_cast<GCO_Srev* const*>(&s));
                    if (c) srev_uv_box(static_cast<GCO_Srev*>(c), &box);
                } else {
                    c = copy_psurface(reinterpret_cast<GCO_Psurface* const*>(&s));
                    if (c) psurface_uv_box(static_cast<GCO_Psurface*>(c), &box);
                }
                put(l, nb.side_surface(i, j, h), c);
                if (!c || !side_face(l, nb, i, j, h, box)) return -1;
            }
    return 0;
}

// An unknown type gives null, which the edge builder treats as a failure.
void* copy_curve(int type, void* c)
{
    switch (type) {
    case GCO_CONIC: return copy_conic(reinterpret_cast<GCO_Conic* const*>(&c));
    case GCO_STRING: return copy_string(reinterpret_cast<GCO_String* const*>(&c));
    case GCO_PCURVE: return copy_pcurve(reinterpret_cast<GCO_Pcurve* const*>(&c));
    default: return nullptr;
    }
}

int build_edges(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    const Numbers nb(*l);
    const int A = nb.A;
    for (int i = 0; i < nb.N; ++i)
        for (int k = 0; k < nb.E; ++k) {
            // With A = 2, k = 5 gives c = 1, r = 1: circle half 1 between pieces 0 and 1. As k
            // stops at 4A + 1, c = A comes only with r = 0 or 1, so the seam branch never asks for
            // a piece past the last.
            const int c = k / 4, r = k % 4;
            int32_t faces[2], verts[2];
            if (r >= 2) { // seam h of piece c
                const int h = r - 2;
                faces[0] = nb.side_face(i, c, 0);
                faces[1] = nb.side_face(i, c, 1);
                verts[0] = nb.vertex(i, c, h);
                verts[1] = nb.vertex(i, c + 1, h);
            } else { // circle half r at cross-section c
                faces[0] = c == 0 ? 2 : (c == A ? nb.end_face() : nb.side_face(i, c - 1, r));
                faces[1] = nb.side_face(i, c == A ? A - 1 : c, r);
                verts[0] = nb.vertex(i, c, r);
                // Half 0 runs from seam 0 to seam 1 and half 1 from seam 1 back to seam 0.
                verts[1] = nb.vertex(i, c, 1 - r);
            }
            void* curve = copy_curve(passes[i].curve_types[k], passes[i].curves[k]);
            put(l, nb.curve(i, k), curve);
            GCO_Edge* e = create_edge(GCO_EDGE_FULL, nb.curve(i, k), 2, faces, verts);
            put(l, nb.edge(i, k), e);
            if (!curve || !e) return -1;
        }
    return 0;
}

} // namespace

// Both constructions share one builder, because surface_type and u_around already carry the
// differences between them.
int build_pipe_faces_revolved(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    return build_faces(l, passes);
}

int build_pipe_faces_swept(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    return build_faces(l, passes);
}

int build_pipe_edges_revolved(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    return build_edges(l, passes);
}

int build_pipe_edges_swept(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    return build_edges(l, passes);
}

int build_pipe_vertices(Pipe_Layout* l, const std::vector<Pipe_Pass_Geometry>& passes)
{
    const Numbers nb(*l);
    const int A = nb.A;
    for (int i = 0; i < nb.N; ++i)
        for (int c = 0; c <= A; ++c)
            for (int h = 0; h < 2; ++h) {
                int32_t list[4];
                int n = 0;
                // Both circle halves meet at either seam. The seam leaving c has offset 4c + 2 +
                // h, the one arriving 4(c - 1) + 2 + h, so an end vertex has three edges and an
                // inner one four.
                list[n++] = nb.edge(i, 4 * c);
                list[n++] = nb.edge(i, 4 * c + 1);
                if (c < A) list[n++] = nb.edge(i, 4 * c + 2 + h);
                if (c > 0) list[n++] = nb.edge(i, 4 * c - 2 + h);
                const Vec3& o = passes[i].sections[2 * c + h];
                GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, &o.x, 0, n, list);
                put(l, nb.vertex(i, c, h), v);
                if (!v) return -1;
            }
    return 0;
}

int close_pipe_ring(Pipe_Layout* l)
{
    const Numbers nb(*l);
    const int A = nb.A;
    // Phase 1: faces and shells: the side faces of each pass only.
    GCO_Brep* solid = static_cast<GCO_Brep*>(l->out[0].entity);
    std::vector<int32_t> faces, nfaces(static_cast<size_t>(nb.N), 2 * A);
    for (int i = 0; i < nb.N; ++i)
        for (int j = 0; j < A; ++j)
            for (int h = 0; h < 2; ++h) faces.push_back(nb.side_face(i, j, h));
    GCO_Brep* ring =
        create_bsolid(GCO_BSOLID_FULL, solid->complet, nb.N, nfaces.data(), faces.data());
    if (!ring) return -1;
    // The old solid is released only once its replacement exists, so a failed creation leaves slot
    // 0 intact.
    free_if(&solid, free_brep);
    l->out[0].entity = ring;
    // Phase 2: the last cross-section joined to the first.
    for (int i = 0; i < nb.N; ++i)
        for (int h = 0; h < 2; ++h) {
            GCO_Face* f = static_cast<GCO_Face*>(l->out[nb.side_face(i, A - 1, h)].entity);
            // Position 2 is the closing circle only in the around layout, so the last piece must
            // have been laid out that way.
            f->edgeptr[2] = nb.edge(i, h);
            // This side held the start disc face, which the ring no longer has.
            static_cast<GCO_Edge*>(l->out[nb.edge(i, h)].entity)->faceid[0] =
                nb.side_face(i, A - 1, h);
            GCO_Edge* seam = static_cast<GCO_Edge*>(l->out[nb.edge(i, 4 * (A - 1) + 2 + h)].entity);
            seam->vertid[1] = nb.vertex(i, 0, h);
            GCO_Vertex* v = static_cast<GCO_Vertex*>(l->out[nb.vertex(i, 0, h)].entity);
            int32_t* list = static_cast<int32_t*>(
                std::realloc(v->edgelist, sizeof(int32_t) * static_cast<size_t>(v->ncurves + 1)));
            if (!list) return -1;
            // With a single piece this seam is already listed, and it is entered again for its
            // other end.
            list[v->ncurves++] = nb.edge(i, 4 * (A - 1) + 2 + h);
            v->edgelist = list;
        }
    // Phase 3: compaction; the count stays, the slots past the copy are empty.
    GCO_Block src{l->out, l->count, l->count, 0}, dst{};
    // By now nothing reachable from the solid refers to the end faces, the circles of
    // cross-section A or its vertices. The size test keeps the copy below within the new array.
    if (copy_brep_block(&src, 0, &dst) != 0 || dst.num_ents > l->count) {
        free_gco_block(&dst);
        return -1;
    }
    GCO_Data* compact =
        static_cast<GCO_Data*>(std::calloc(static_cast<size_t>(l->count), sizeof(GCO_Data)));
    if (!compact) {
        free_gco_block(&dst);
        return -1;
    }
    std::memcpy(compact, dst.gco_data, sizeof(GCO_Data) * static_cast<size_t>(dst.num_ents));
    // The records now belong to compact, so dst is emptied before it is freed; otherwise they
    // would be released with it.
    dst.num_ents = 0;
    free_gco_block(&dst);
    free_gco_block(&src);
    l->out = compact;
    return 0;
}
