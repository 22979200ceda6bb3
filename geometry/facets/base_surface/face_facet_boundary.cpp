// The grid of a planar face, the walk of a face's edges and its (u,v) boundary, and the
// orientation of the boundary's loops.
#include "geometry/facets/base_surface/face_facet_boundary.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/facets/facet_params.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

// Ending on an empty value leaves the pointers null and the counts 0, so freeing the same boundary
// again does nothing.
void free_face_uv_boundary(Face_Uv_Boundary* b)
{
    if (b == nullptr) return;
    std::free(b->points);
    std::free(b->flags);
    std::free(b->numbers);
    std::free(b->edge_starts);
    *b = Face_Uv_Boundary{};
}

int define_face_uv_grid(GCO_Block* block, int index, Face_Ogl_Record* faces, double tol)
{
    if (block == nullptr || faces == nullptr || index < 0) return -1;
    Face_Ogl_Record* f = &faces[index];
    if (f->surface_type != GCO_PLANE) return define_curved_face_uv_grid(block, index, faces, tol);
    const GCO_Face* face = block_face(block, face_record_face_id(block, f));
    UvBox box;
    if (face == nullptr || face_uv_box(face, &box) != 0) return -1;
    double* u = static_cast<double*>(facet_malloc(2 * sizeof(double)));
    double* v = static_cast<double*>(facet_malloc(2 * sizeof(double)));
    // Both new arrays must exist before the record is touched. If one is missing the other is
    // released (free accepts null) and the face keeps its former grid.
    if (u == nullptr || v == nullptr) {
        std::free(u);
        std::free(v);
        return -1;
    }
    // A u range of 0 to 10 gives du = 0.1 and the lines -0.1 and 10.1, so a point on the edge of
    // the box does not fall on a grid line.
    const double du = 0.01 * (box.umax - box.umin), dv = 0.01 * (box.vmax - box.vmin);
    u[0] = box.umin - du;
    u[1] = box.umax + du;
    v[0] = box.vmin - dv;
    v[1] = box.vmax + dv;
    std::free(f->uvals);
    std::free(f->vvals);
    f->uvals = u;
    f->vvals = v;
    f->nuvals = 2;
    f->nvvals = 2;
    return 0;
}

// ---- the walk of the edges

namespace {

// The direction of the edge after e1 (and e1's own, which may turn) from their shared point.
bool match_edge_ends(const Solid_Edge_Ogl_Record& e1, int32_t* dir1,
                     const Solid_Edge_Ogl_Record& e2, int32_t* dir2)
{
    // Ends are compared by point number, not by coordinates, so two edges join only when they name
    // the same solid point.
    const int32_t first1 = e1.ipts[0], last1 = e1.ipts[e1.npts - 1];
    const int32_t first2 = e2.ipts[0], last2 = e2.ipts[e2.npts - 1];
    const int32_t end = *dir1 == 1 ? last1 : first1, other = *dir1 == 1 ? first1 : last1;
    for (int pass = 0; pass < 2; ++pass) {
        // Pass 0 tries the end e1 reaches in its present direction, pass 1 its other end, which
        // means e1 must be walked the other way. With e1 running from 5 to 9 in direction 1 and e2
        // stored as 12 to 9, the end 9 equals last2 and dir2 becomes -1.
        const int32_t at = pass == 0 ? end : other;
        if (first2 != at && last2 != at) continue;
        *dir2 = first2 == at ? 1 : -1;
        if (pass == 1) *dir1 = -*dir1;
        return true;
    }
    return false;
}

// Directions of a domain of three or more edges from their shared points.
bool join_domain(const Face_Ogl_Record* face, int face_index, const Solid_Edge_Ogl_Record* edges,
                 Boundary_Edge* be, int count)
{
    // The leading edge may still turn here, because no earlier edge depends on its direction.
    match_edge_ends(edges[be[0].edge], &be[0].direction, edges[be[1].edge], &be[1].direction);
    for (int k = 2; k < count; ++k) {
        // The previous edge is already tied to its own predecessor, so it is matched through a
        // copy. If the copy turns, the two edges meet only at the wrong end, and that counts as a
        // gap.
        int32_t before = be[k - 1].direction, dir = be[k].direction;
        if (!match_edge_ends(edges[be[k - 1].edge], &before, edges[be[k].edge], &dir) ||
            before != be[k - 1].direction) {
            print_error_message("  Error on boundary of surface with gco id %d ", face->surfid);
            print_error_message(" - constituent edges non-continuous\n");
            return false;
        }
        // The shared points win over the direction taken from the parameter pair; a difference is
        // reported but is no failure.
        if (dir != be[k].direction)
            print_error_message("it discrepancy curve %d face %d\n", edges[be[k].edge].curve_id,
                                face_index);
        be[k].direction = dir;
    }
    return true;
}

} // namespace

int sort_face_boundary_edges(const Face_Ogl_Record* face, int face_index, int nedges,
                             const Solid_Edge_Ogl_Record* edges, Boundary_Edge* out)
{
    for (int i = 0; i < nedges; ++i) {
        const int se = face->edge_list[nedges + i];
        const Solid_Edge_Ogl_Record& e = edges[se];
        // The side, 0 or 1, says which of the edge's two faces this is, and so which half of its
        // (u,v) array and which parameter pair belong to the face.
        int side = e.face_index[0] == face_index ? 0 : (e.face_index[1] == face_index ? 1 : -1);
        // an edge the face uses twice takes the face's second half at its second use
        if (side == 0 && e.face_index[1] == face_index)
            for (int k = 0; k < i; ++k)
                if (out[k].edge == se) side = 1;
        if (side < 0) {
            print_error_message("Sorting error - face data %d incorrectly", face_index);
            print_error_message(" aligned with edges %d\n", se);
            return -1;
        }
        out[i].edge = se;
        // Each half holds npts pairs, so for 5 points side 1 starts at double 10.
        out[i].uv_offset = 2 * e.npts * side;
        out[i].direction = e.tpt[2 * side + 1] > e.tpt[2 * side] ? 1 : -1;
    }
    // Domains of one or two edges keep the parameter directions: two edges that close a loop share
    // both end points, so the points cannot tell which way round they run.
    for (int d = 0, o = 0; d < face->ndom; o += face->nedges[d++])
        if (face->nedges[d] >= 3 && !join_domain(face, face_index, edges, out + o, face->nedges[d]))
            return -1;
    // This waits until the domains are joined, since joining can change a direction. An edge of 5
    // points walked backwards starts at index 4.
    for (int i = 0; i < nedges; ++i)
        out[i].first = out[i].direction == 1 ? 0 : edges[out[i].edge].npts - 1;
    return 0;
}

// ---- the boundary

namespace {

// Bu and Bv bound how far apart two points may be and still count as one; Iu and Iv bound the
// drift of an edge that counts as constant in a parameter.
struct Boundary_Tolerances {
    double Bu, Bv, Iu, Iv;
    bool planar;
};

Boundary_Tolerances boundary_tolerances(const Face_Ogl_Record* f)
{
    Boundary_Tolerances t;
    // A grid from 0 to 10 gives Bu = 1 and Iu = 1e-5; without a grid the value is a fixed 0.1.
    t.Bu = f->nuvals > 0 && f->uvals ? 0.1 * (f->uvals[f->nuvals - 1] - f->uvals[0]) : 0.1;
    t.Bv = f->nvvals > 0 && f->vvals ? 0.1 * (f->vvals[f->nvvals - 1] - f->vvals[0]) : 0.1;
    t.Iu = 1e-5 * t.Bu;
    t.Iv = 1e-5 * t.Bv;
    t.planar = f->surface_type == GCO_PLANE;
    return t;
}

// The walk of one edge: its t-th point's (u,v) and solid point number.
struct Edge_Walk {
    // Points into the caller's edge array, which must outlive the walk.
    const Solid_Edge_Ogl_Record* e;
    Boundary_Edge b;
    // With 5 points, side 1 and direction -1, offset is 10 and first is 4, so step 0 reads doubles
    // 18 and 19 and step 1 reads 16 and 17.
    const double* uv(int t) const { return e->uv + b.uv_offset + 2 * (b.first + b.direction * t); }
    int32_t number(int t) const { return e->ipts[b.first + b.direction * t]; }
    int n() const { return e->npts; }
};

// Twice the signed area between the segment and the u axis; over a closed polygon the steps add up
// to twice its area. The unit square walked (0,0), (0,1), (1,1), (1,0) gives 0 + 2 + 0 + 0 = 2.
double area_step(const double* from, const double* to)
{
    return (to[1] + from[1]) * (to[0] - from[0]);
}

// Appends the edges' points to the boundary one domain at a time. The prev_const flags describe
// the edge stored last and decide how strictly the next edge must meet it.
struct Collector {
    Face_Uv_Boundary* out;
    Boundary_Tolerances tol;
    bool prev_const_u = false, prev_const_v = false;

    void store(const Edge_Walk& w, int t)
    {
        const int o = out->npts++;
        out->points[2 * o] = w.uv(t)[0];
        out->points[2 * o + 1] = w.uv(t)[1];
        out->flags[o] = BOUNDARY_POINT;
        out->numbers[o] = w.number(t);
    }
    // Whether the edge's first point is the last stored one.
    bool same_as_last(const double* P) const
    {
        // Reads the last stored point, so the caller checks that there is one.
        const double* L = out->points + 2 * (out->npts - 1);
        const double du = std::fabs(P[0] - L[0]), dv = std::fabs(P[1] - L[1]);
        if (tol.planar) return true;
        // After an edge of constant u the test is a thousand times tighter in u than in v, so a
        // small sideways step off that line keeps both points.
        if (prev_const_u && !prev_const_v) return du < 1e-3 * tol.Bu && dv < tol.Bv;
        if (prev_const_v && !prev_const_u) return du < tol.Bu && dv < 1e-3 * tol.Bv;
        return du < tol.Bu && dv < tol.Bv;
    }
    void edge(const Edge_Walk& w, int edge_index, bool domain_first, const double** last_point);
    void domain(const std::vector<Edge_Walk>& walks, int first, int count);
};

void Collector::edge(const Edge_Walk& w, int edge_index, bool domain_first,
                     const double** last_point)
{
    const double* P = w.uv(0);
    // The gap between two edges is part of the polygon too. The area uses the edges' own points
    // throughout, so it does not depend on which points are stored or dropped.
    if (!domain_first) out->area_sum += area_step(*last_point, P);
    bool const_u = true, const_v = true;
    for (int t = 1; t < w.n(); ++t) {
        const_u = const_u && std::fabs(w.uv(t)[0] - P[0]) <= tol.Iu;
        const_v = const_v && std::fabs(w.uv(t)[1] - P[1]) <= tol.Iv;
        out->area_sum += area_step(w.uv(t - 1), w.uv(t));
    }
    // The previous edge's last point gives way to this edge's first. It must go before the start
    // index is taken, so that the index names the point both edges share.
    if (!domain_first && out->npts > 0 && same_as_last(P)) --out->npts;
    out->edge_starts[edge_index] = domain_first ? -out->npts : out->npts;
    // An edge constant in exactly one parameter is a straight grid-parallel line, and two points
    // describe it. When both are constant, or neither is, the edge's points are all stored.
    if (const_u != const_v) {
        store(w, 0);
        store(w, w.n() - 1);
    } else {
        for (int t = 0; t < w.n(); ++t) store(w, t);
    }
    prev_const_u = const_u;
    prev_const_v = const_v;
    *last_point = w.uv(w.n() - 1);
}

void Collector::domain(const std::vector<Edge_Walk>& walks, int first, int count)
{
    if (count <= 0) return;
    const int dom_first = out->npts;
    const double* last_point = nullptr;
    for (int k = 0; k < count; ++k) edge(walks[first + k], first + k, k == 0, &last_point);
    const double* F = out->points + 2 * dom_first;
    const double* L = out->points + 2 * (out->npts - 1);
    // The polygon closes implicitly, so a last point that repeats the first is dropped, but a lone
    // point stays.
    if (out->npts - 1 > dom_first && std::fabs(L[0] - F[0]) < tol.Bu &&
        std::fabs(L[1] - F[1]) < tol.Bv)
        --out->npts;
    // Storing marked this point as an ordinary one; the mark for the loop's start has to come
    // afterwards.
    out->flags[dom_first] = BOUNDARY_LOOP_START;
    out->area_sum += area_step(last_point, walks[first].uv(0));
}

bool alloc_boundary(int points, int edges, Face_Uv_Boundary* b)
{
    *b = Face_Uv_Boundary{};
    b->points = static_cast<double*>(facet_malloc(sizeof(double) * 4 * points));
    b->flags = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * points));
    b->numbers = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * points));
    b->edge_starts = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * std::max(edges, 1)));
    b->capacity = points;
    if (b->points && b->flags && b->numbers && b->edge_starts) return true;
    free_face_uv_boundary(b);
    return false;
}

} // namespace

bool alloc_face_uv_boundary(int points, int edges, Face_Uv_Boundary* out)
{
    return alloc_boundary(points, edges, out);
}

int build_face_uv_boundary(const Face_Ogl_Record* face, int face_index,
                           const Solid_Edge_Ogl_Record* edges, Face_Uv_Boundary* out)
{
    const int K = face_record_edge_count(face);
    std::vector<Boundary_Edge> be(std::max(K, 1));
    if (sort_face_boundary_edges(face, face_index, K, edges, be.data()) != 0) return -1;
    std::vector<Edge_Walk> walks;
    // The sum of the edges' point counts is an upper bound for what the walk stores, so the arrays
    // need not grow during collection.
    int total = 0;
    for (int i = 0; i < K; ++i) {
        walks.push_back(Edge_Walk{&edges[be[i].edge], be[i]});
        total += edges[be[i].edge].npts;
    }
    if (!alloc_boundary(std::max(total, 1), K, out)) return -1;
    Collector c{out, boundary_tolerances(face)};
    for (int d = 0, o = 0; d < face->ndom; o += face->nedges[d++])
        c.domain(walks, o, face->nedges[d]);
    out->nedges = K;
    return 0;
}

// ---- orientation

namespace {

// The edges of loop l: first edge index and count; the loop's points s .. e.
struct Loop_Range {
    int first_edge, edge_count, s, e;
};

std::vector<Loop_Range> boundary_loops(const Face_Uv_Boundary* b)
{
    std::vector<Loop_Range> loops;
    for (int i = 0; i < b->nedges; ++i) {
        // The first edge starts a loop whatever its sign, because its start is 0 and negating 0
        // changes nothing. Starts 0, 4, -8, 10 with 12 points give the loops 0 to 7 and 8 to 11,
        // two edges each.
        if (i > 0 && b->edge_starts[i] >= 0) continue;
        int j = i + 1;
        while (j < b->nedges && b->edge_starts[j] >= 0) ++j;
        const int s = std::abs(b->edge_starts[i]);
        const int e = j < b->nedges ? std::abs(b->edge_starts[j]) - 1 : b->npts - 1;
        loops.push_back(Loop_Range{i, j - i, s, e});
    }
    return loops;
}

void reverse_loop(Face_Uv_Boundary* b, Face_Ogl_Record* face, const Loop_Range& l)
{
    // The first point stays in place, and with it the loop's start flag, so the flags need no
    // change.
    for (int p = l.s + 1, q = l.e; p < q; ++p, --q) {
        std::swap(b->points[2 * p], b->points[2 * q]);
        std::swap(b->points[2 * p + 1], b->points[2 * q + 1]);
        std::swap(b->numbers[p], b->numbers[q]);
    }
    const int m = l.edge_count, n = l.e - l.s + 1, K = face_record_edge_count(face);
    // The new values are gathered first, since writing in place would overwrite entries still to
    // be read.
    std::vector<int32_t> starts(m), ids(m), indices(m);
    for (int k = 0; k < m; ++k) {
        // Reversal moves point p to 2 * s + n - p, and an edge now starts where its successor used
        // to. For s = 0, n = 7 and starts 0, 2, 3 the new starts are 0, 4, 5. The first entry
        // keeps its sign, which marks a later loop.
        starts[k] = k == 0 ? b->edge_starts[l.first_edge]
                           : 2 * l.s + n - std::abs(b->edge_starts[l.first_edge + m - k]);
        ids[k] = face->edge_list[l.first_edge + m - 1 - k];
        indices[k] = face->edge_list[K + l.first_edge + m - 1 - k];
    }
    for (int k = 0; k < m; ++k) {
        b->edge_starts[l.first_edge + k] = starts[k];
        face->edge_list[l.first_edge + k] = ids[k];
        face->edge_list[K + l.first_edge + k] = indices[k];
    }
}

} // namespace

void orient_face_boundary(Face_Uv_Boundary* boundary, Face_Ogl_Record* face, int* sense)
{
    *sense = 1;
    // Written as a negation so that a sum that is not a number also leaves the boundary alone.
    if (!(boundary->area_sum > 0.0)) return;
    for (const Loop_Range& l : boundary_loops(boundary)) reverse_loop(boundary, face, l);
    *sense = -1;
}

void grid_index_range(const Face_Ogl_Record* face, const double* c0, const double* c1, int* u_low,
                      int* u_high, int* v_low, int* v_high)
{
    const auto range = [](const double* g, int n, double lo, double hi, int* low, int* high) {
        *low = 0;
        *high = n > 0 ? n - 1 : 0;
        for (int i = 1; i < n; ++i)
            if (g[i] < lo) *low = i;
        for (int i = 1; i < n; ++i)
            if (g[i] > hi) {
                *high = i;
                break;
            }
    };
    range(face->uvals, face->uvals ? face->nuvals : 0, std::min(c0[0], c1[0]),
          std::max(c0[0], c1[0]), u_low, u_high);
    range(face->vvals, face->vvals ? face->nvvals : 0, std::min(c0[1], c1[1]),
          std::max(c0[1], c1[1]), v_low, v_high);
}
