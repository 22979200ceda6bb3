/*
 * Takes one short edge out of a solid by the mildest route that fits. A length test gates the
 * work, then each adjoining face is checked for being small enough to go whole, and only when no
 * face ends the matter is the edge collapsed. Degenerate sides are tidied before the collapse; the
 * surviving vertex is re-seated after it, because that step reads the vertex's edge list as the
 * collapse leaves it.
 */
#include "geometry/brep/short_edges.h"

#include <cmath>

#include "gco/store/surface_records.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

int is_small_edge(GCO_Block* block, int edge_id, double tol)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge) return -1;
    const GCO_Vertex* a = fixer_vertex(block, edge->vertid[0]);
    const GCO_Vertex* b = fixer_vertex(block, edge->vertid[1]);
    if (!a || !b) return -1;
    const double A[3] = {a->org.x, a->org.y, a->org.z}, B[3] = {b->org.x, b->org.y, b->org.z};
    // A closed edge has distance 0 here, so passing proves nothing yet; the polygon below tells a
    // large loop from a tiny one.
    if (!(distance3(A, B) < tol)) return 0;
    const double params[3] = {0.25, 0.5, 0.75};
    double P[9];
    if (eval_curve_pts(block->gco_data, edge->curvid, 3, params, 1, P) != 0) return -1;
    // Four chords never exceed the true length, so the test leans towards short: a closed circle
    // of radius 1 measures 4 * 1.414 = 5.66, not 6.28.
    const double length =
        distance3(A, P) + distance3(P, P + 3) + distance3(P + 3, P + 6) + distance3(P + 6, B);
    return length < tol ? 1 : 0;
}

namespace {

// Step 1: whether the edge is short enough to remove, after a trim to its
// vertices when it is not at first.
bool short_enough(GCO_Block* block, int edge_id, double tol)
{
    // Twice the tolerance, while small_face_route tests with tol itself: at tol 0.01 an edge 0.015
    // long passes here and can still count as not small there.
    if (is_small_edge(block, edge_id, 2.0 * tol) == 1) return true;
    if (trim_edge_curve_to_vertices(block, edge_id, 0) == 0)
        return is_small_edge(block, edge_id, 2.0 * tol) == 1;
    // With no trim possible, only a parameter range that is empty or runs backwards still counts
    // as short.
    double params[2];
    return get_edge_curve_params(block, edge_id, params) == 0 && params[1] <= params[0];
}

constexpr int kGoOn = 1;

// Step 2 for one face: kGoOn, or the result that ends the removal.
int small_face_route(GCO_Block* block, int face_id, int edge_id, double tol)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (!face || face->ndom != 1) return kGoOn;
    if (face->nedges[0] == 2) {
        const int other = face->edgeptr[0] == edge_id ? face->edgeptr[1] : face->edgeptr[0];
        if (other == 0) return remove_small_face(block, face_id, tol);
        const int small = is_small_edge(block, other, tol);
        if (small < 0) return -1;
        if (small == 0) return kGoOn;
        // The neighbour is small by now; the face goes whole only if this edge also meets the
        // tighter limit.
        return is_small_edge(block, edge_id, tol) == 1 ? remove_small_face(block, face_id, tol)
                                                       : SHORT_EDGE_NEIGHBOUR_ONLY;
    }
    if (face->nedges[0] == 1 && is_small_edge(block, edge_id, tol) == 1)
        return remove_small_face(block, face_id, tol);
    return kGoOn;
}

// Step 4: poles of the edge's surfaces pulled together before the collapse.
void tidy_degenerate_sides(GCO_Block* block, int surface_id, double tol)
{
    const int type = fixer_slot_type(block, surface_id);
    if (type == GCO_PSURFACE)
        static_cast<GCO_Psurface*>(block->gco_data[surface_id].entity)->degenerate_code = 0;
    int du = 0, dv = 0;
    UvBox box;
    surface_degenerate_flags(block->gco_data, surface_id, tol, &du, &dv, &box);
    if (du + dv <= 0) return;
    if (type == GCO_PSURFACE)
        psurface_collapse_degenerate_sides(
            static_cast<GCO_Psurface*>(block->gco_data[surface_id].entity), du, dv);
    else if (type == GCO_SREVOLUTION)
        snap_srev_generator_to_axis(static_cast<GCO_Srev*>(block->gco_data[surface_id].entity), tol,
                                    &du, &dv, &box);
}

} // namespace

int remove_short_edge(GCO_Block* block, int edge_id, double tol)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge || !short_enough(block, edge_id, tol)) return -1;
    // faceid holds two entries, so a larger count is capped.
    const int nface = edge->nface < 2 ? edge->nface : 2;
    const int faces[2] = {edge->faceid[0], edge->faceid[1]};
    for (int k = 0; k < nface; ++k) {
        const int route = small_face_route(block, faces[k], edge_id, tol);
        if (route != kGoOn) return route;
    }
    const int start = edge->vertid[0], end = edge->vertid[1];
    const GCO_Vertex* a = fixer_vertex(block, start);
    const GCO_Vertex* b = fixer_vertex(block, end);
    if (!a || !b) return -1;
    // Taken before the collapse, while both end positions are still there to read.
    const Vec3 mid{0.5 * (a->org.x + b->org.x), 0.5 * (a->org.y + b->org.y),
                   0.5 * (a->org.z + b->org.z)};
    for (int k = 0; k < nface; ++k)
        tidy_degenerate_sides(block, fixer_face_surface(block, faces[k]), tol);
    if (collapse_edge(block, edge_id, start) != 0) {
        print_error_message("Error in deletion of short edge %d\n", edge_id);
        return -1;
    }
    // At a tenth of tol the vertex stays put only within 0.09 tol of each of its curves. Any
    // nonzero result, a sum of cut results included, sends it to the old midpoint.
    if (fix_vertex_position(block, end, 0.1 * tol) != 0) {
        GCO_Vertex* kept = fixer_vertex(block, end);
        if (kept) kept->org = mid;
    }
    return 0;
}
