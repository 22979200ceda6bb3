// Crossings of a closed (u,v) polygon, and the cure of one small crossing where two neighbouring
// edges of a one-face solid's outer loop meet.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>
#include <vector>

#include "gco/store/topology_records.h"
#include "geometry/facets/solid_prep/edge_facet_points.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/facet_params.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

void list_crossing(const double* uv, int n, int count, int i1, int i2)
{
    print_error_message("Number of points = %d\n", n);
    print_error_message("Number of intersections = %d\n", count);
    print_error_message("  i1 = %d, i2 = %d\n", i1, i2);
    for (int k = 0; k < n; ++k)
        print_error_message("INS POI: X%f Y%f Z0.0\n", uv[2 * k], uv[2 * k + 1]);
}

} // namespace

namespace {

// The crossing pairs (k, j), k + 2 <= j, of segments k and j of the polygon
// (segment k joins points k and k + 1; segments 0 to n - 2), in (k, j) order.
// A sweep along u: only segments whose u ranges overlap are compared, so a
// boundary of many points costs about its sorting rather than every pair.
std::vector<std::pair<int, int>> crossing_pairs(const double* uv, int n)
{
    const int segments = n - 1;
    std::vector<std::pair<int, int>> pairs;
    if (segments < 3) return pairs;
    auto lo = [uv](int k, int c) { return std::fmin(uv[2 * k + c], uv[2 * k + 2 + c]); };
    auto hi = [uv](int k, int c) { return std::fmax(uv[2 * k + c], uv[2 * k + 2 + c]); };
    std::vector<int> order(static_cast<size_t>(segments));
    for (int k = 0; k < segments; ++k) order[static_cast<size_t>(k)] = k;
    std::sort(order.begin(), order.end(), [&](int a, int b) { return lo(a, 0) < lo(b, 0); });
    std::vector<int> active;
    for (int k : order) {
        const double start = lo(k, 0);
        // Segments that end before this one starts can meet no later one either.
        active.erase(
            std::remove_if(active.begin(), active.end(), [&](int a) { return hi(a, 0) < start; }),
            active.end());
        for (int a : active) {
            const int first = std::min(a, k), second = std::max(a, k);
            if (second - first < 2) continue;
            if (hi(a, 1) < lo(k, 1) || hi(k, 1) < lo(a, 1)) continue;
            double t = 0.0;
            const double* p = uv + 2 * first;
            if (uv_segments_cross(p, p + 2, uv + 2 * second, uv + 2 * second + 2, &t))
                pairs.emplace_back(first, second);
        }
        active.push_back(k);
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

} // namespace

int list_boundary_intersections(const double* uv, int n, int* seg1, int* seg2, double* point)
{
    const std::vector<std::pair<int, int>> pairs = crossing_pairs(uv, n);
    int count = 0;
    for (const auto& [k, j] : pairs) {
        ++count;
        list_crossing(uv, n, count, k, j);
        if (count > 1) continue;
        double s = 0.0;
        const double* p = uv + 2 * k;
        uv_segments_cross(p, p + 2, uv + 2 * j, uv + 2 * j + 2, &s);
        *seg1 = k;
        *seg2 = j;
        point[0] = p[0] + s * (p[2] - p[0]);
        point[1] = p[1] + s * (p[3] - p[1]);
    }
    return count;
}

namespace {

// One edge of the outer loop as the polygon walks it.
struct Loop_Edge {
    int edge = -1; // solid edge index
    int side = 0;  // the half of its (u,v) array that belongs to the face
    bool forward = true;
    int start = 0; // polygon index of its first point
};

// The own index of traversal point t of an edge of n points.
int own_index(const Loop_Edge& le, int n, int t)
{
    return le.forward ? t : n - 1 - t;
}

// The face's first domain as a closed polygon of its edges' face points, each edge without its
// final point unless the next entry of the loop has no geometry.
struct Polygon {
    double* uv = nullptr;
    int n = 0;
    ~Polygon() { std::free(uv); }
    void push(double u, double v)
    {
        uv[2 * n] = u;
        uv[2 * n + 1] = v;
        ++n;
    }
};

bool build_outer_polygon(const GCO_Face* zf, int face_id, const Face_Ogl_Record* face,
                         const Solid_Edge_Ogl_Record* edges, std::vector<Loop_Edge>* loop,
                         Polygon* poly)
{
    const int K = face_record_edge_count(face);
    const int count = zf->nedges[0];
    int kept = 0;
    for (int j = 0; j < count; ++j) {
        if (zf->edgeptr[j] <= 0) continue;
        if (kept >= face->nedges[0] || kept >= K) return false;
        Loop_Edge le;
        le.edge = face->edge_list[K + kept++];
        const Solid_Edge_Ogl_Record& e = edges[le.edge];
        le.side = e.faces[1] == face_id && e.positions[1] == j && e.positions[0] != j ? 1 : 0;
        le.forward = zf->direction[j] == 1;
        le.start = poly->n;
        const bool next_null = zf->edgeptr[(j + 1) % count] == 0;
        const int n = e.npts;
        const double* uv = e.uv + 2 * static_cast<size_t>(n) * le.side;
        for (int t = 0; t < n - (next_null ? 0 : 1); ++t) {
            const int i = own_index(le, n, t);
            poly->push(uv[2 * i], uv[2 * i + 1]);
        }
        loop->push_back(le);
    }
    if (poly->n == 0) return false;
    poly->push(poly->uv[0], poly->uv[1]);
    return true;
}

int edge_of_segment(const std::vector<Loop_Edge>& loop, int k)
{
    int e = 0;
    while (e + 1 < static_cast<int>(loop.size()) && loop[e + 1].start <= k) ++e;
    return e;
}

// Removes own points from .. to of an edge from its parameters, indices and both (u,v) halves.
void remove_edge_points(Solid_Edge_Ogl_Record* e, int from, int to)
{
    const int n = e->npts, r = to - from + 1;
    if (r <= 0) return;
    const int m = n - r;
    std::vector<double> halves;
    for (int side = 0; side < 2; ++side)
        for (int i = 0; i < n; ++i) {
            if (i >= from && i <= to) continue;
            halves.push_back(e->uv[2 * static_cast<size_t>(n) * side + 2 * i]);
            halves.push_back(e->uv[2 * static_cast<size_t>(n) * side + 2 * i + 1]);
        }
    for (int i = to + 1; i < n; ++i) {
        e->params[i - r] = e->params[i];
        e->ipts[i - r] = e->ipts[i];
    }
    std::copy(halves.begin(), halves.end(), e->uv);
    e->npts = m;
    e->npts2 = m;
}

// The cut: the earlier edge keeps its points up to its crossing segment and ends at the meeting
// point M; the later edge starts at M and goes on from the end of its crossing segment.
void cut_small_loop(Solid_Edge_Ogl_Record* edges, const Loop_Edge& earlier, int seg_earlier,
                    const Loop_Edge& later, int seg_later, const double* M)
{
    Solid_Edge_Ogl_Record* a = &edges[earlier.edge];
    const int na = a->npts, ta = seg_earlier - earlier.start;
    if (ta + 1 <= na - 2) {
        const int i0 = own_index(earlier, na, ta + 1), i1 = own_index(earlier, na, na - 2);
        remove_edge_points(a, std::min(i0, i1), std::max(i0, i1));
    }
    const int end = own_index(earlier, a->npts, a->npts - 1);
    a->uv[2 * static_cast<size_t>(a->npts) * earlier.side + 2 * end] = M[0];
    a->uv[2 * static_cast<size_t>(a->npts) * earlier.side + 2 * end + 1] = M[1];
    Solid_Edge_Ogl_Record* b = &edges[later.edge];
    const int nb = b->npts, tb = seg_later + 1 - later.start;
    if (tb - 1 >= 1) {
        const int i0 = own_index(later, nb, 1), i1 = own_index(later, nb, tb - 1);
        remove_edge_points(b, std::min(i0, i1), std::max(i0, i1));
    }
}

} // namespace

int cure_one_face_loop_crossing(GCO_Block* block, Solid_Edge_Ogl_Record* edges,
                                const Face_Ogl_Record* face)
{
    const int face_id = face_record_face_id(block, face);
    const GCO_Face* zf = block_face(block, face_id);
    if (zf == nullptr || zf->ndom < 1 || face->ndom < 1) return 0;
    std::vector<Loop_Edge> loop;
    Polygon poly;
    long room = 1;
    for (int k = 0; k < face->nedges[0]; ++k)
        room += edges[face->edge_list[face_record_edge_count(face) + k]].npts;
    poly.uv = static_cast<double*>(facet_malloc(sizeof(double) * 2 * room));
    if (poly.uv == nullptr) {
        print_error_message("Memory allocation error\n");
        return -1;
    }
    if (!build_outer_polygon(zf, face_id, face, edges, &loop, &poly)) return 0;
    const int L = static_cast<int>(loop.size()), N = poly.n;
    int s1 = 0, s2 = 0;
    double X[2];
    if (list_boundary_intersections(poly.uv, N, &s1, &s2, X) != 1) return 0;
    const int a = edge_of_segment(loop, s1), b = edge_of_segment(loop, s2);
    const double* at_b = poly.uv + 2 * loop[b].start;
    const double* at_0 = poly.uv;
    auto dist = [&X](const double* M) { return std::hypot(X[0] - M[0], X[1] - M[1]); };
    // which junction the crossing belongs to: where b begins, or point 0 where the loop closes
    bool at_start_of_b;
    if (b == a + 1 && a >= 1)
        at_start_of_b = true;
    else if (a == 0 && b == L - 1 && L > 2)
        at_start_of_b = false;
    else if (a == 0 && b == 1)
        at_start_of_b = L > 2 || dist(at_b) <= dist(at_0);
    else
        return 0;
    const double* M = at_start_of_b ? at_b : at_0;
    const Loop_Edge& earlier = at_start_of_b ? loop[a] : loop[b];
    const Loop_Edge& later = at_start_of_b ? loop[b] : loop[a];
    const int seg_earlier = at_start_of_b ? s1 : s2, seg_later = at_start_of_b ? s2 : s1;
    // a crossing on the step across an entry without geometry, or one edge met twice, is no
    // crossing of two neighbours
    if (seg_earlier - earlier.start > edges[earlier.edge].npts - 2 || earlier.edge == later.edge)
        return 0;
    const double d = dist(M);
    if (!(d < 0.01 / (units_factor > 0.0 ? units_factor : 1.0))) {
        print_error_message("Unable to cure self-intersecting 2D edge. dist = %f\n", d);
        return 0;
    }
    const double meeting[2] = {M[0], M[1]};
    cut_small_loop(edges, earlier, seg_earlier, later, seg_later, meeting);
    return 0;
}
