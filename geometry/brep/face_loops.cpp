/*
 * Finds neighbours within the loops of a face, where a loop is a run of consecutive positions in
 * the face's entry list whose last entry leads back to its first. Entries above zero are edges,
 * and a single null entry between two edges is stepped over. One search walks a loop backwards to
 * find the edge nearest a point; another uses an entry's direction to pick what it meets at a
 * given vertex.
 */
#include "geometry/brep/face_loops.h"

#include "geometry/brep/curve_helpers.h"
#include "geometry/brep/edge_params.h"
#include "geometry/topology/fixer_access.h"

int find_previous_loop_edge(const GCO_Face* face, int position, int domain, int first, int last,
                            int* previous)
{
    if (!face || domain < 0 || domain >= face->ndom || position < first || position > last)
        return -1;
    const int32_t* e = face->edgeptr;
    int found = -1;
    // In a loop 0 12 13 14, the entry before 12 is null, so the search wraps to 14. That wrap
    // needs three entries, because with two the last one is the position itself.
    if (position != first) {
        if (e[position - 1] > 0)
            found = position - 1;
        else if (position - 2 >= first && e[position - 2] > 0)
            found = position - 2;
        else if (position == first + 1 && last - first + 1 >= 3 && e[last] > 0)
            found = last;
    } else if (e[last] > 0) {
        // In a loop of one entry this is the position itself.
        found = last;
    } else if (last - first + 1 >= 3 && e[last - 1] > 0) {
        found = last - 1;
    }
    if (found < 0) return -1;
    *previous = found;
    return 0;
}

namespace {

int domain_first(const GCO_Face* face, int domain)
{
    int first = 0;
    for (int d = 0; d < domain; ++d) first += face->nedges[d];
    return first;
}

int edge_curve(GCO_Block* block, int edge_id)
{
    const GCO_Edge* e = fixer_edge(block, edge_id);
    return e ? e->curvid : -1;
}

} // namespace

// The caller presets best to the largest distance wanted; only a strictly nearer edge replaces it,
// so of equally near edges the first met stays. flags is indexed by face position, not by place in
// the domain.
int nearest_loop_edge_to_point(GCO_Block* block, int face_id, int reference, int domain, int start,
                               const double* point, const int* flags, double stop, double* best,
                               int* best_position)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face || domain < 0 || domain >= face->ndom) return 0;
    const int first = domain_first(face, domain), last = first + face->nedges[domain] - 1;
    const int total = static_cast<int>(face_entry_count(face));
    if (start < first || start > last || reference < 0 || reference >= total) return 0;
    const int reference_curve = edge_curve(block, face->edgeptr[reference]);
    int found = 0, pos = start;
    for (int step = 0; step < face->nedges[domain]; ++step) {
        const int edge = face->edgeptr[pos];
        // Comparing curves leaves out the reference edge and also other edges lying on the same
        // curve.
        if (flags[pos] != 1 && edge > 0 && edge_curve(block, edge) != reference_curve) {
            double range[2], foot[3], t, d;
            if (get_edge_curve_params(block, edge, range) == 0 &&
                project_point_to_curve_within_arc(block, edge_curve(block, edge), point, foot, &t,
                                                  &d) == 0 &&
                t > range[0] && t < range[1] && d < *best) {
                *best = d;
                *best_position = pos;
                found = 1;
                if (d < stop) break;
            }
        }
        if (find_previous_loop_edge(face, pos, domain, first, last, &pos) != 0) break;
    }
    return found;
}

namespace {

// The entry before (step -1) or after (step 1) position l in the loop
// [first, last]: a null entry is stepped over once; at the wrap the loop's
// last (or first) non-null entry is taken.
int loop_neighbour(const GCO_Face* face, int l, int first, int last, int step)
{
    // Negative entries count as neighbours here, unlike in find_previous_loop_edge. In a loop 7 0
    // 8, stepping back from 8 gives 7, and stepping back from 7 wraps to 8.
    const int32_t* e = face->edgeptr;
    auto wrapped = [&]() {
        if (step < 0) {
            for (int k = last; k >= first; --k)
                if (e[k] != 0) return k;
        } else {
            for (int k = first; k <= last; ++k)
                if (e[k] != 0) return k;
        }
        return -1;
    };
    int k = l + step;
    if (k < first || k > last) return wrapped();
    if (e[k] != 0) return k;
    k += step;
    return k < first || k > last ? wrapped() : k;
}

} // namespace

int find_face_edge_at_vertex(GCO_Block* block, int face_id, int edge_id, int vertex, int* other)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    const GCO_Face* face = fixer_face(block, face_id);
    if (!edge || !face || (edge->vertid[0] != vertex && edge->vertid[1] != vertex)) return -1;
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int count = face->nedges[d], last = first + count - 1;
        if (count == 0) return -1;
        for (int l = first; l <= last; ++l) {
            if (face->edgeptr[l] != edge_id) continue;
            if (count == 1) {
                *other = edge_id;
                return 0;
            }
            // A positive direction runs the edge from vertid[0] to vertid[1]. If the vertex is
            // where this use begins, the previous entry meets it, otherwise the next one does. An
            // edge with the same vertex at both ends takes the previous entry in either direction.
            const bool before = (vertex == edge->vertid[0] && face->direction[l] > 0) ||
                                (vertex == edge->vertid[1] && face->direction[l] < 0);
            const int k = loop_neighbour(face, l, first, last, before ? -1 : 1);
            if (k < 0) return -1;
            *other = face->edgeptr[k];
            return 0;
        }
        first += count;
    }
    return -1;
}
