// A face left with one loop of two edges after a short edge went: when the two edges lie within
// their tolerances of each other, the face goes and its second edge takes the first's place in
// the neighbouring face.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "fixer/core/edge_deviation.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/short_edge_support.h"
#include "parasolid/bridge/topology/short_edges.h"
#include "parasolid/bridge/topology/tolerance_attributes.h"
#include "parasolid/prep/small_features/short_edge_thin_faces.h"

namespace {

constexpr double SMALLEST_EDGE_ALLOWANCE = 1e-8; // kernel units
constexpr double PROJECTION_TOL = 1e-9;          // kernel units
constexpr int ANALYTIC_SAMPLES = 10;             // g for curves other than pcurves
constexpr double NO_VERTEX_TOL = 1e-6;
constexpr double MOVE_TOLERANCE = 0.01;
constexpr double MARGIN = 1.1;

// The last EDGE_TOL row counts here, and the floor, turned into model units by scale_factor, keeps
// the allowance above zero for an edge without the attribute. With scale_factor 1000 the floor is
// 1e-5.
double edge_allowance(GCO_Block* block, int edge_id, double f)
{
    double value = 0.0;
    const double a =
        last_tolerance_row(block->gco_data, edge_id, ATTR_EDGE_TOL, nullptr, &value, nullptr)
            ? f * value
            : 0.0;
    return std::max(a, scale_factor * SMALLEST_EDGE_ALLOWANCE);
}

// Unlike the edge's allowance this has no floor: a vertex without the attribute gives 0 and so
// cannot widen the merge distance.
double vertex_allowance(GCO_Block* block, int vertex_id, double f)
{
    double value = 0.0;
    return first_tolerance_row(block->gco_data, vertex_id, ATTR_VERTEX_TOL, &value, nullptr)
               ? f * value
               : 0.0;
}

// The parameters of the edge's vertices on its curve (its range where one does not project).
bool vertex_params(GCO_Block* block, const GCO_Edge* edge, double p[2])
{
    double s = 0.0, e = 0.0;
    if (curve_param_range(block->gco_data, edge->curvid, &s, &e) != 0) return false;
    // The results follow the order of vertid, not of the parameter, so p[0] may be the larger;
    // callers that need an interval must sort them.
    for (int k = 0; k < 2; ++k) {
        const GCO_Vertex* v = fixer_vertex(block, edge->vertid[k]);
        double foot[3], d;
        const double P[3] = {v ? v->org.x : 0, v ? v->org.y : 0, v ? v->org.z : 0};
        if (v == nullptr ||
            project_point_to_curve(block->gco_data, edge->curvid, P, foot, &p[k], &d) != 0)
            p[k] = k == 0 ? s : e;
    }
    return true;
}

// The sample parameters along the edge's curve: about its knots for a pcurve, between its
// vertices for other curves.
std::vector<double> sample_params(GCO_Block* block, const GCO_Edge* edge, const double vp[2])
{
    std::vector<double> base;
    int g = ANALYTIC_SAMPLES;
    const GCO_Pcurve* pc =
        fixer_slot_type(block, edge->curvid) == GCO_PCURVE
            ? static_cast<const GCO_Pcurve*>(block->gco_data[edge->curvid].entity)
            : nullptr;
    if (pc != nullptr && pc->knots != nullptr) {
        int count = 0;
        const int n = pc->npoints + pc->degree - 1;
        double* knots = distinct_knot_values(pc->knots, n, pc->degree, &count);
        if (knots != nullptr) base.assign(knots, knots + count);
        // The knot array is owned here and copied into base first; free accepts the null of a
        // failed call.
        std::free(knots);
        // The sample setting follows the degree: 4 for a cubic, against 10 for other curves.
        g = pc->degree + 1;
    }
    // Fewer than two distinct knots span no interval, so the vertex parameters stand in, as they
    // do for curves that are not pcurves.
    if (base.size() < 2) base = {vp[0], vp[1]};
    return two_edge_sample_params(base, g);
}

// Every sample of a's curve between its vertices lies within K of b's curve.
bool lies_along(GCO_Block* block, const GCO_Edge* a, const GCO_Edge* b, double K)
{
    // The test runs one way only, a against b, so the merge calls it twice with the edges swapped.
    // A failed evaluation or projection counts as not lying along, which leaves the face alone.
    double vp[2];
    if (!vertex_params(block, a, vp)) return false;
    const double low = std::min(vp[0], vp[1]), high = std::max(vp[0], vp[1]);
    void* other = block->gco_data[b->curvid].entity;
    const int other_type = fixer_slot_type(block, b->curvid);
    for (double t : sample_params(block, a, vp)) {
        // Knots cover the pcurve's own range, which may reach past the edge's vertices; samples
        // out there say nothing about the edge and are skipped.
        if (t < low || t > high) continue;
        double P[3], foot[3], u, d;
        if (eval_curve_pts(block->gco_data, a->curvid, 1, &t, 0, P) != 0) return false;
        if (project_point_to_curve_by_kind(other, other_type, P, scale_factor * PROJECTION_TOL,
                                           foot, &u, &d) != 0 ||
            d > K)
            return false;
    }
    return true;
}

// In N's first loop that uses e0, e0 becomes e1 with the sense carried over: false when no loop
// uses e0.
bool replace_edge_in(GCO_Block* block, int n_face, int e0, int e1, int sense)
{
    GCO_Face* N = fixer_face(block, n_face);
    if (N == nullptr) return false;
    // entry counts through the flat edge arrays across all loops, so it must advance even for
    // entries that do not match.
    int entry = 0;
    for (int d = 0; d < N->ndom; ++d) {
        bool found = false;
        for (int k = 0; k < N->nedges[d]; ++k, ++entry) {
            if (N->edgeptr[entry] != e0) continue;
            N->edgeptr[entry] = e1;
            // sense is the product of the two directions in the vanishing face. If both are 1, e0
            // runs A to B and e1 runs B to A, so the neighbour's direction flips (1 becomes -1).
            // If they differ, both edges run the same way and the direction stays.
            N->direction[entry] = -sense * N->direction[entry];
            found = true;
        }
        if (found) return true;
    }
    return false;
}

void remeasure_edge(GCO_Block* block, int e1, int face_id, int n_face)
{
    const GCO_Edge* edge = fixer_edge(block, e1);
    const GCO_Face* a = fixer_face(block, face_id);
    const GCO_Face* b = fixer_face(block, n_face);
    if (edge == nullptr || a == nullptr || b == nullptr) return;
    double range[2] = {0.0, -1.0};
    double vp[2];
    if (vertex_params(block, edge, vp)) range[0] = vp[0], range[1] = vp[1];
    Edge_Deviation dev{};
    if (sample_edge_surface_deviation(block, edge->curvid, a->surfid, b->surfid, range, &dev) == 0)
        set_all_tolerance_rows(block->gco_data, e1, ATTR_EDGE_TOL,
                               MARGIN * std::max(dev.deviation_a, dev.deviation_b));
}

void drop_edge_from_vertex(GCO_Block* block, int vertex_id, int e0)
{
    GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (v == nullptr || v->edgelist == nullptr) return;
    int kept = 0;
    // Compacts the list in place; kept never passes i, so no unread entry is overwritten.
    for (int i = 0; i < v->ncurves; ++i)
        if (v->edgelist[i] != e0) v->edgelist[kept++] = v->edgelist[i];
    v->ncurves = kept;
    double value = 0.0;
    int row = -1;
    const bool has_tol =
        last_tolerance_row(block->gco_data, vertex_id, ATTR_VERTEX_TOL, nullptr, &value, &row);
    // A tolerance of 0.002 gives 2e-5 for the position fix, a vertex without one 1e-8.
    const double tol = MOVE_TOLERANCE * (has_tol ? value : NO_VERTEX_TOL);
    // The spread is measured after the edge has left the list and the position is settled, so it
    // describes the remaining edges. Only the row read above is rewritten, and only when the fix
    // succeeds.
    if (fix_vertex_position(block, vertex_id, tol) == 0 && has_tol)
        set_tolerance_row(block->gco_data, vertex_id, row,
                          MARGIN * vertex_curve_spread(block, vertex_id));
}

void drop_face_from_shell(GCO_Block* block, int brep_id, int face_id)
{
    GCO_Brep* brep = fixer_solid(block, brep_id);
    if (brep == nullptr) return;
    // Taken before any count changes, since the shift below runs over the faces of all shells.
    const int total = static_cast<int>(brep_face_count(brep));
    int base = 0;
    // base must grow by this shell's count before s moves on to the next.
    for (int s = 0; s < brep->nshells; base += brep->nfaces[s], ++s) {
        for (int i = base; i < base + brep->nfaces[s]; ++i) {
            if (brep->faceid[i] != face_id) continue;
            // faceid is one array for all shells, so later shells move up too. With shells of 3
            // and 2 faces, removing index 1 shifts indices 2 to 4 and leaves counts 2 and 2.
            for (int k = i; k + 1 < total; ++k) brep->faceid[k] = brep->faceid[k + 1];
            --brep->nfaces[s];
            return;
        }
    }
}

} // namespace

// All tests come before the first change, so a refusal leaves the block as it was. Afterwards the
// neighbour's loop, the kept edge, the vertices and the shell's list are updated in turn.
void merge_two_edge_face(GCO_Block* block, int brep_id, int face_id, int level)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || face->ndom != 1 || face->nedges[0] != 2) return;
    const int e0 = face->edgeptr[0], e1 = face->edgeptr[1];
    const GCO_Edge* a = e0 > 0 ? fixer_edge(block, e0) : nullptr;
    GCO_Edge* b = e1 > 0 ? fixer_edge(block, e1) : nullptr;
    if (a == nullptr || b == nullptr) return;
    const double f = ps_tolerance_level_factor(level);
    double K = edge_allowance(block, e0, f) + edge_allowance(block, e1, f);
    // The vertex allowances are alternatives to the edge sum, not added to it: edges of 0.01 and
    // 0.02 with vertices of 0.05 and 0 give K = 0.05.
    K = std::max(
        {K, vertex_allowance(block, b->vertid[0], f), vertex_allowance(block, b->vertid[1], f)});
    // Both directions are needed: a short edge may lie wholly along a longer one that runs far
    // beyond it.
    if (!lies_along(block, a, b, K) || !lies_along(block, b, a, K)) return;
    const int n_face = a->faceid[0] != face_id ? a->faceid[0] : a->faceid[1];
    // A negative id means e0 has no face on its other side, so nothing could take over e1.
    if (n_face < 0) return;
    if (!replace_edge_in(block, n_face, e0, e1, face->direction[0] * face->direction[1])) return;
    // The kept edge must name the neighbour where it named the vanishing face, to agree with the
    // loop just changed.
    for (int k = 0; k < 2; ++k)
        if (b->faceid[k] == face_id) b->faceid[k] = n_face;
    remeasure_edge(block, e1, face_id, n_face);
    // Trimming depends on the regenerated edge data and is skipped when that fails; the clean-up
    // below runs either way.
    if (generate_face_edge_data_alt(block, n_face) == 0) trim_surface_to_face(block, n_face);
    drop_edge_from_vertex(block, b->vertid[0], e0);
    // A closed edge has one vertex at both ends, which is to be handled once.
    if (b->vertid[1] != b->vertid[0]) drop_edge_from_vertex(block, b->vertid[1], e0);
    drop_face_from_shell(block, brep_id, face_id);
}
