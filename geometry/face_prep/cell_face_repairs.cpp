/*
 * Edits a face's loops in place through the shared topology calls. One routine walks each domain
 * use by use and joins neighbouring end and start vertices that lie within tolerance; the other
 * goes through free-edge records and drops short edges that close on themselves. Since collapses,
 * merges and removals can change the records they work on, face pointers are fetched again after
 * an edit instead of being kept.
 */
#include "geometry/face_prep/cell_face_repairs.h"

#include <cmath>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/short_edges.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/topology_edits.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

const GCO_Edge* edge_of(GCO_Block* block, int id)
{
    return static_cast<const GCO_Edge*>(block_record(block, id, GCO_EDGE));
}

// The vertex a use starts (end 0) or ends (end 1) at; -1 for a use without an edge.
int use_vertex(GCO_Block* block, const GCO_Face* f, int k, int end)
{
    const int id = f->edgeptr[k];
    // A negative entry carries a vertex id with its sign flipped instead of an edge, so -7 gives
    // vertex 7 for both ends.
    if (id < 0) return -id;
    const GCO_Edge* e = edge_of(block, id);
    if (id == 0 || e == nullptr) return -1;
    // A reversed use swaps the ends: with vertid {4, 9} and direction 0, end 0 gives 9 and end 1
    // gives 4.
    return e->vertid[(end == 0) == (f->direction[k] >= 1) ? 0 : 1];
}

double vertex_gap(GCO_Block* block, int a, int b)
{
    const auto* va = static_cast<const GCO_Vertex*>(block_record(block, a, GCO_VERTEX));
    const auto* vb = static_cast<const GCO_Vertex*>(block_record(block, b, GCO_VERTEX));
    // An infinite gap fails any finite tolerance test, so a missing vertex never leads to a merge.
    if (va == nullptr || vb == nullptr) return INFINITY;
    return std::sqrt((va->org.x - vb->org.x) * (va->org.x - vb->org.x) +
                     (va->org.y - vb->org.y) * (va->org.y - vb->org.y) +
                     (va->org.z - vb->org.z) * (va->org.z - vb->org.z));
}

// A short edge of `start` that joins it to `end`; -1 for none.
int joining_small_edge(GCO_Block* block, int start, int end, double tol)
{
    const auto* v = static_cast<const GCO_Vertex*>(block_record(block, start, GCO_VERTEX));
    for (int k = 0; v != nullptr && k < v->ncurves; ++k) {
        const GCO_Edge* e = edge_of(block, v->edgelist[k]);
        if (e == nullptr) continue;
        const bool joins = (e->vertid[0] == start && e->vertid[1] == end) ||
                           (e->vertid[1] == start && e->vertid[0] == end);
        if (joins && is_small_edge(block, v->edgelist[k], tol) == 1) return v->edgelist[k];
    }
    return -1;
}

} // namespace

int close_face_vertex_gaps(GCO_Block* block, int face_id, double tol)
{
    for (int D = 0;; ++D) {
        // Fetched anew for each domain, because edits made in the previous one may have changed
        // the face.
        const GCO_Face* f = block_face(block, face_id);
        if (f == nullptr) return -1;
        if (D >= f->ndom) return 0;
        const int d0 = face_domain_start(f, D), n = f->nedges[D];
        if (n <= 0) continue;
        for (int k = d0; k < d0 + n; ++k)
            if (f->edgeptr[k] > 0 && edge_of(block, f->edgeptr[k]) == nullptr) return -1;
        int last = d0 + n - 1;
        // An entry of 0 has no vertex to compare with, so the closing gap is measured from the use
        // before it.
        if (f->edgeptr[last] == 0 && n > 1) --last;
        // Starting from the last use's end makes the first use check the gap where the loop wraps
        // round.
        int prev_end = use_vertex(block, f, last, 1);
        for (int k = d0; k < d0 + n; ++k) {
            f = block_face(block, face_id);
            if (f == nullptr || k >= d0 + f->nedges[D]) break;
            // Entries without an edge leave prev_end alone, so the next edge is compared with the
            // end carried past them.
            if (f->edgeptr[k] <= 0) continue;
            const int start = use_vertex(block, f, k, 0);
            if (prev_end >= 0 && start != prev_end && vertex_gap(block, start, prev_end) <= tol) {
                const int small = joining_small_edge(block, start, prev_end, tol);
                const int rc = small >= 0 ? collapse_edge(block, small, start)
                                          : merge_vertices(block, prev_end, start, tol);
                if (rc != 0) return -1;
                // The edit may have shortened the domain, so its count is read again before use k
                // is touched.
                f = block_face(block, face_id);
                if (f == nullptr || k >= d0 + f->nedges[D]) break;
            }
            prev_end = use_vertex(block, f, k, 1);
        }
    }
}

void remove_small_free_edges(std::vector<Free_Edge_Record>* records, GCO_Block* block)
{
    // With units_factor 2 the limit is 0.005.
    const double tol = units_factor > 0.0 ? 0.01 / units_factor : 0.1;
    for (Free_Edge_Record& r : *records) {
        if (r.sense == 0 || r.edge <= 0) continue;
        const GCO_Edge* e = edge_of(block, r.edge);
        if (e == nullptr || e->vertid[0] != e->vertid[1]) continue;
        // The removal stands left of the && so that it runs whether or not diagnostics are on.
        if (remove_short_edge(block, r.edge, tol) == 0 && face_split_diags)
            print_info_message("Remove small edge %d due to single use and duplicate vertex\n",
                               r.edge);
    }
}
