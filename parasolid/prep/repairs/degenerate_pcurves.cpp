/*
 * Walks the faces of a brep and, edge by edge, first thins the ends of the pcurves around the edge
 * and then settles its vertices on the resulting curves. The thinning edits the point and knot
 * arrays in place and can also be called for a single pcurve. The he_id of each curve slot is the
 * shared state of the walk: a curve reached again through another edge or face is passed over. A
 * vertex is instead taken up only from the edge that heads its list.
 */
#include "parasolid/prep/repairs/degenerate_pcurves.h"

#include <cmath>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/prep/repairs/vertex_fold_back.h"
#include "runtime/messages.h"

namespace {

constexpr double DENOMINATOR_TOLERANCE = 1e-10;
constexpr double DEGENERATE_SPAN_MM = 1e-5;
constexpr double VERTEX_POSITION_MM = 0.0001;

// The knot ratio of an end span; an empty denominator gives the numerator itself.
double span_ratio(double numerator, double denominator)
{
    // With non-decreasing knots the numerator is no larger than this empty denominator, so the
    // ratio returned is close to 0 and the measure rests almost wholly on P1 - P0.
    if (std::fabs(denominator) < DENOMINATOR_TOLERANCE) {
        print_debug_message("ERROR: pcurve denom is zero\n");
        return numerator;
    }
    return numerator / denominator;
}

// The squared measure of an end span from its end point P0 and the next two points.
double end_span_measure(const double* P0, const double* P1, const double* P2, int degree, double A)
{
    double v = 0.0;
    for (int c = 0; c < 3; ++c) {
        const double d1 = P1[c] - P0[c];
        // For degree 3 and A = 0.5 the term is 0.25 (P1 - P0) + (P2 - P0), so P1 lying on P0 is
        // not enough: with P2 one unit away the measure is 1 and the span stays.
        const double term =
            degree == 1 ? d1 : (1 - A) * (1 - A) * d1 + (degree - 1) * A * (P2[c] - P0[c]);
        v += term * term;
    }
    return v;
}

// Removes control point `point` and stored knot `knot`; the arrays keep their allocation.
void remove_point_and_knot(GCO_Pcurve* pc, int point, int knot)
{
    // The arrays hold npoints + degree - 1 knots: 5 points of degree 3 go with 7, and taking one
    // of each leaves 4 and 6, which keeps the relation.
    const int n = pc->npoints, knots = n + pc->degree - 1;
    std::memmove(pc->points + 4 * point, pc->points + 4 * (point + 1),
                 sizeof(double) * 4 * static_cast<size_t>(n - point - 1));
    std::memmove(pc->knots + knot, pc->knots + knot + 1,
                 sizeof(double) * static_cast<size_t>(knots - knot - 1));
    pc->npoints = static_cast<int16_t>(n - 1);
}

bool trim_start(GCO_Pcurve* pc, double tol2)
{
    const int p = pc->degree;
    const double* t = pc->knots;
    const double* P = pc->points;
    const double A = span_ratio(t[p] - t[0], t[p + 1] - t[0]);
    if (end_span_measure(P, P + 4, P + 8, p, A) >= tol2) return false;
    // The end point and the parameter range survive: for degree 3 the knots 0 0 0 1 2 2 2 become 0
    // 0 0 2 2 2.
    remove_point_and_knot(pc, 1, p);
    return true;
}

bool trim_end(GCO_Pcurve* pc, double tol2)
{
    const int p = pc->degree, n = pc->npoints, last = n + p - 2;
    const double* t = pc->knots;
    const double* P = pc->points;
    // Both differences are negative, so the ratio is positive as at the start: 5 cubic points on 0
    // 0 0 1 2 2 2 give (1 - 2) / (0 - 2) = 0.5.
    const double A = span_ratio(t[n - 2] - t[last], t[n - 3] - t[last]);
    if (end_span_measure(P + 4 * (n - 1), P + 4 * (n - 2), P + 4 * (n - 3), p, A) >= tol2)
        return false;
    remove_point_and_knot(pc, n - 2, n - 2);
    return true;
}

} // namespace

int remove_degenerate_pcurve_ends(GCO_Pcurve* pc, double tol)
{
    if (pc == nullptr || pc->record_type != GCO_PCURVE) return -1;
    if (pc->kind != 'n' || pc->points == nullptr || pc->knots == nullptr || pc->degree < 1)
        return 0;
    const int p = pc->degree;
    const double tol2 = tol * tol;
    bool removed = false;
    for (int sweep = 0; sweep < p; ++sweep) {
        bool this_sweep = false;
        // A count above degree + 1 guarantees three points to measure and an inner knot to give
        // up. It is tested again for the end, since the start may have taken the last spare point.
        if (pc->npoints > p + 1) this_sweep = trim_start(pc, tol2);
        // The call stands left of the "or" so that the end is still tried after the start was
        // trimmed.
        if (pc->npoints > p + 1) this_sweep = trim_end(pc, tol2) || this_sweep;
        removed = removed || this_sweep;
        if (!this_sweep || pc->npoints <= p + 1) break;
    }
    // The evaluators' cache holds the old knots.
    if (removed) free_pcurve_eval_data(&pc->eval_cache);
    return removed ? 1 : 0;
}

namespace {

// Repairs the pcurve of an edge once (the curve slot keeps he_id -2). True when points went.
bool repair_edge_curve(GCO_Block* block, int edge_id, double tol, int* curve_id)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (edge == nullptr) return false;
    *curve_id = edge->curvid;
    GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, edge->curvid, GCO_PCURVE);
    if (pc == nullptr || block->gco_data[edge->curvid].he_id == PS_PCURVE_REPAIRED) return false;
    // Set before the outcome is known, so a curve that needed nothing is not measured again
    // either.
    block->gco_data[edge->curvid].he_id = PS_PCURVE_REPAIRED;
    return remove_degenerate_pcurve_ends(pc, tol) == 1;
}

// The edge's own curve, then the curves of the edges at its two vertices.
void repair_curves_around(GCO_Block* block, int edge_id)
{
    const double tol = model_tolerance(DEGENERATE_SPAN_MM);
    int curve = -1;
    if (repair_edge_curve(block, edge_id, tol, &curve))
        print_debug_message("INFO : degen pcurve %d (edge %d) fixed\n", curve, edge_id);
    // The caller must pass an edge that exists; the result is used without a null test.
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    for (int end = 0; end < 2; ++end) {
        const GCO_Vertex* v = fixer_vertex(block, edge->vertid[end]);
        if (v == nullptr || v->edgelist == nullptr) continue;
        for (int k = 0; k < v->ncurves; ++k)
            if (v->edgelist[k] > 0 && repair_edge_curve(block, v->edgelist[k], tol, &curve))
                print_debug_message("INFO : degen pcurve %d fixed\n", curve);
    }
}

// The vertices of the edge that list it first are put onto their curves, then unfolded.
void repair_vertices_of(GCO_Block* block, int face_id, int edge_id)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    const int vertices[2] = {edge->vertid[0], edge->vertid[1]};
    for (int vertex_id : vertices) {
        const GCO_Vertex* v = fixer_vertex(block, vertex_id);
        // Several edges meet at a vertex, and this test lets just the first in its list handle it.
        if (v == nullptr || v->ncurves < 1 || v->edgelist == nullptr || v->edgelist[0] != edge_id)
            continue;
        fix_vertex_position(block, vertex_id, model_tolerance(VERTEX_POSITION_MM));
        fix_vertex_fold_back(block, face_id, vertex_id);
    }
}

void repair_face(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || face->nedges == nullptr) return;
    // Runs on through all loops, because edgeptr and direction are flat arrays; it advances in the
    // loop header, so a skipped entry still counts.
    int entry = 0;
    for (int d = 0; d < face->ndom; ++d)
        for (int k = 0; k < face->nedges[d]; ++k, ++entry) {
            const int edge_id = face->edgeptr[entry];
            const GCO_Edge* edge = edge_id > 0 ? fixer_edge(block, edge_id) : nullptr;
            if (edge == nullptr) continue;
            // Direction -1 on a face with dirn -1 gives 1 and is handled; 1 with -1 is skipped
            // unless the edge has a single face, which no other face would pick up.
            if (face->direction[entry] * face->dirn <= 0 && edge->nface != 1) continue;
            // Curves come first because the vertices are then moved onto them; with fix_degen off
            // the vertices are still treated.
            if (fix_degen) repair_curves_around(block, edge_id);
            repair_vertices_of(block, face_id, edge_id);
        }
}

} // namespace

int fix_degenerate_pcurves(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    if (brep == nullptr || brep->nfaces == nullptr || brep->faceid == nullptr) return 0;
    // Not reset between shells, since faceid lists the faces of all shells in one run.
    int at = 0;
    for (int s = 0; s < brep->nshells; ++s)
        for (int f = 0; f < brep->nfaces[s]; ++f) repair_face(block, brep->faceid[at++]);
    return 0;
}
