/*
 * Joins a face's edges into closed (u,v) loops stored one after another in a single boundary. The
 * gather first has the edges ordered and directed, then sizes the arrays from their point counts,
 * then walks each domain's run of ordered edges, adding to the running point count and area sum.
 * The matcher works on point numbers alone and needs no coordinates.
 */
#include "geometry/facets/base_surface/face_boundary_gather.h"

#include <algorithm>
#include <vector>

int match_edge_directions(const Solid_Edge_Ogl_Record* edges, int a, int b, int32_t* dir_a,
                          int32_t* dir_b)
{
    const Solid_Edge_Ogl_Record& A = edges[a];
    const Solid_Edge_Ogl_Record& B = edges[b];
    if (A.npts < 1 || B.npts < 1) return -1;
    const int32_t b_first = B.ipts[0], b_last = B.ipts[B.npts - 1];
    auto joins = [&](int32_t point, int32_t a_direction) {
        if (point != b_first && point != b_last) return false;
        *dir_a = a_direction;
        *dir_b = point == b_first ? 1 : -1;
        return true;
    };
    const int32_t a_first = A.ipts[0], a_last = A.ipts[A.npts - 1];
    // The order matters when two edges close a loop: with a running 5 to 9 and b 9 to 5, a
    // negative start gives -1, -1, otherwise 1, 1.
    if (*dir_a < 0) return joins(a_first, -1) || joins(a_last, 1) ? 0 : -1;
    return joins(a_last, 1) || joins(a_first, -1) ? 0 : -1;
}

namespace {

// One loop's edges walked into the boundary; the area sum of the closed loop added.
void gather_loop(const Solid_Edge_Ogl_Record* edges, const Boundary_Edge* be, int first_edge,
                 int count, bool later_loop, Face_Uv_Boundary* out)
{
    const int start = out->npts;
    for (int k = first_edge; k < first_edge + count; ++k) {
        const Solid_Edge_Ogl_Record& e = edges[be[k].edge];
        out->edge_starts[k] = k == first_edge && later_loop ? -out->npts : out->npts;
        for (int t = 0; t + 1 < e.npts; ++t) {
            // With first 3 and direction -1, a four-point edge gives points 3, 2, 1.
            const int at = be[k].first + be[k].direction * t;
            const int o = out->npts++;
            out->points[2 * o] = e.uv[be[k].uv_offset + 2 * at];
            out->points[2 * o + 1] = e.uv[be[k].uv_offset + 2 * at + 1];
            out->numbers[o] = e.ipts[at];
            out->flags[o] = BOUNDARY_POINT;
        }
    }
    // A loop without points has no slot of its own to flag at start.
    if (out->npts == start) return;
    if (later_loop) out->flags[start] = BOUNDARY_LOOP_START;
    // The first pass pairs the last point with the first, closing the loop. The sum is twice the
    // area: the unit square walked (0,0), (0,1), (1,1), (1,0) gives 2.
    for (int k = start; k < out->npts; ++k) {
        const double* p = out->points + 2 * (k == start ? out->npts - 1 : k - 1);
        const double* q = out->points + 2 * k;
        out->area_sum += (q[1] + p[1]) * (q[0] - p[0]);
    }
}

} // namespace

int gather_face_boundary_uv(const Face_Ogl_Record* face, int face_index,
                            const Solid_Edge_Ogl_Record* edges, Face_Uv_Boundary* out)
{
    *out = Face_Uv_Boundary{};
    const int K = face_record_edge_count(face);
    std::vector<Boundary_Edge> be(std::max(K, 1));
    if (sort_face_boundary_edges(face, face_index, K, edges, be.data()) != 0) return -1;
    long total = 0;
    // Clamped so that an edge without points does not lower the total.
    for (int k = 0; k < K; ++k) total += std::max(edges[be[k].edge].npts - 1, 0);
    if (total > INT32_MAX / 8 ||
        !alloc_face_uv_boundary(static_cast<int>(std::max(total, 1L)), K, out))
        return -1;
    bool later = false;
    for (int d = 0, o = 0; d < face->ndom; o += face->nedges[d++]) {
        // A domain without edges does not count as the first loop.
        if (face->nedges[d] <= 0) continue;
        gather_loop(edges, be.data(), o, face->nedges[d], later, out);
        later = true;
    }
    out->nedges = K;
    return 0;
}
