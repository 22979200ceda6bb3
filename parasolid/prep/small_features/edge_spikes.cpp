/*
 * Removes spikes from a face's loops, a spike being an edge that runs back along its loop
 * neighbour within a tolerance. fix_face_all_edge_edge_width picks narrow entries one per pass,
 * hands them to fix_face_edge_spike, measures again and records the widths still too small in a
 * named attribute. fix_face_edge_spike samples the edge and picks the neighbour it follows; the
 * pair is collapsed when their far ends coincide, else the neighbour is cut at the spike's far end
 * and vertex_trim_edge_curve refits its curve. The block's records are edited in place, so ids,
 * directions and parameters are read before the entries they come from change.
 */
#include "parasolid/prep/small_features/edge_spikes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/analysis/dimension2_graphics.h"
#include "geometry/analysis/face_quality.h"
#include "geometry/brep/edge_params.h"
#include "geometry/brep/face_loops.h"
#include "geometry/brep/short_edges.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/edge_split_points.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/topology_edits.h"
#include "parasolid/prep/small_features/sliver_faces.h"
#include "runtime/messages.h"

namespace {

// A width up to 0.1% over the limit is still tried: with a limit of 0.01, anything below 0.01001.
constexpr double SPIKE_FACTOR = 1.001;
// Smallest magnitude of the temporary id made in cut_neighbour_at_spike, which uses it negated.
constexpr int TEMPORARY_EDGE_ID = 50000;
constexpr double TWO_PI = 6.283185307179586;

// ---- vertex trims

int trim_conic(GCO_Block* block, GCO_Conic* conic, const GCO_Vertex* v0, const GCO_Vertex* v1)
{
    double foot[3], a = 0, b = 0, d = 0;
    const double p0[3] = {v0->org.x, v0->org.y, v0->org.z},
                 p1[3] = {v1->org.x, v1->org.y, v1->org.z};
    if (project_point_to_conic(conic, p0, foot, &a, &d) != 0) return -1;
    if (project_point_to_conic(conic, p1, foot, &b, &d) != 0) {
        print_error_message("Error in location of vertex trimming point on edge conic\n");
        return -1;
    }
    const double gap =
        std::sqrt((p0[0] - p1[0]) * (p0[0] - p1[0]) + (p0[1] - p1[1]) * (p0[1] - p1[1]) +
                  (p0[2] - p1[2]) * (p0[2] - p1[2]));
    // The end angle has to lie past the start angle. Vertices that coincide mean a full turn, and
    // an end that projects before the start has wrapped past zero: a start of 6.0 and an end of
    // 0.5 become 6.0 to 6.783.
    if ((a > b - 1e-7 && gap < 1e-5) || (b - a) * conic->hmajor < 1e-7) b += TWO_PI;
    conic->start_angle = a;
    conic->end_angle = b;
    return 0;
}

int trim_string(GCO_String* s, const GCO_Vertex* v0, const GCO_Vertex* v1)
{
    if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
    double foot0[3], foot1[3], t = 0, d = 0;
    const double p0[3] = {v0->org.x, v0->org.y, v0->org.z},
                 p1[3] = {v1->org.x, v1->org.y, v1->org.z};
    if (project_point_to_string(s, p0, foot0, &t, &d) != 0 ||
        project_point_to_string(s, p1, foot1, &t, &d) != 0)
        return -1;
    // Both feet are known before either end point is written, so the second projection still ran
    // on the unchanged points.
    double* pts = s->sections[0].points;
    const int n = s->sections[0].npts;
    for (int k = 0; k < 3; ++k) {
        pts[k] = foot0[k];
        pts[3 * (n - 1) + k] = foot1[k];
    }
    return 0;
}

// The parametric tolerance of a pcurve from its first span and first control leg.
double pcurve_param_tol(const GCO_Pcurve* pc, double* m)
{
    // With p equal knots at the start, the curve leaves its first point at speed p * L / (kp - k0)
    // for a control leg of length L. Dividing a length by that speed turns it into a parameter
    // step. *m stands for a length of 0.001 and the result for 1e-4: degree 3, a first span of 1
    // and a leg of 10 give 3.3e-5 and 3.3e-6.
    const int p = pc->degree;
    const double k0 = pc->knots[0], kp = pc->knots[p];
    // Points are stored four doubles apart; the leg length uses the first three.
    const double *P0 = pc->points, *P1 = pc->points + 4;
    const double L =
        std::sqrt((P1[0] - P0[0]) * (P1[0] - P0[0]) + (P1[1] - P0[1]) * (P1[1] - P0[1]) +
                  (P1[2] - P0[2]) * (P1[2] - P0[2]));
    *m = L > 1e-4 && kp - k0 > 1e-4 ? 0.001 * (kp - k0) / (p * L) : 0.001;
    if (std::fabs(kp - k0) > 1e-4)
        return L > 1e-4 ? std::min(0.001, (kp - k0) * 1e-4 / (p * L)) : 1e-5;
    // The first span is too small to give a speed. A knot range that is itself under 1e-4 gets a
    // tenth of its length, so that the tolerance stays smaller than the curve.
    const double D = pc->knots[pc->npoints + p - 2] - k0;
    return D > 1e-13 && D < 1e-4 ? 0.1 * D : 1e-5;
}

// A closed pcurve whose vertices come in the wrong order: joined with a copy of itself and
// trimmed to one period from the start vertex. 0 with *t0, *t1 the new trim, or -1.
int cycle_closed_pcurve(GCO_Block* block, int curve_id, double d, double* t0, double* t1)
{
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(block->gco_data[curve_id].entity);
    int closed = 0;
    double range[2];
    if (check_curve_closed(&block->gco_data[curve_id], &closed, range) != 0 || !closed) {
        print_error_message("Error in vertex trimming points on edge bcurve - incorrect order\n");
        return -1;
    }
    double a = 0, b = 0;
    pcurve_param_range(pc, &a, &b);
    const double period = b - a;
    // Both vertices sit on the seam, so the whole curve is the edge. Result 1 tells the caller
    // that the curve is unchanged and needs no trim.
    if (std::fabs(*t1 - *t0) < d && (std::fabs(*t0 - a) < d || std::fabs(*t0 - b) < d)) {
        *t0 = a;
        *t1 = b;
        return 1;
    }
    // One vertex position away from the seam: the start is brought into the range and the end set
    // a full period later. On a range of 0 to 1 with both at 0.4 the trim becomes 0.4 to 1.4.
    if (std::fabs(*t1 - *t0) < d) {
        if (*t0 < a) *t0 += period;
        if (*t0 > b) *t0 -= period;
        *t1 = *t0 + period;
        print_error_message("Error in vertex trimming points on edge bcurve\n");
    } else {
        // The edge runs across the seam, so its end belongs to the next period: on a range of 0 to
        // 1, a start of 0.8 and an end of 0.3 become 0.8 to 1.3, which the joined curve from 0 to
        // 2 can hold.
        print_error_message("Error in vertex trimming points on edge bcurve - incorrect order\n");
        *t1 += period;
    }
    GCO_Pcurve* second = copy_pcurve(&pc);
    GCO_Pcurve* joined = nullptr;
    if (second != nullptr) {
        // The copy follows the curve: its knots moved on by one period.
        for (int i = 0; i < second->npoints + second->degree - 1; ++i) second->knots[i] += period;
        if (second->trim) {
            second->extents[0] += period;
            second->extents[1] += period;
        }
    }
    const bool ok = second && join_pcurves(pc, second, &joined) == 0 && joined;
    // The copy is freed whether or not the join worked.
    free_pcurve(&second);
    if (ok) {
        joined->trim = 1;
        joined->extents[0] = *t0;
        joined->extents[1] = *t1;
    }
    if (!ok || trim_pcurve(&joined) != 0) {
        free_pcurve(&joined);
        print_error_message("Error in vertex trimming points on edge bcurve - incorrect order\n");
        return -1;
    }
    // The old curve is freed only once its replacement is complete, so a failure above leaves the
    // slot as it was. From here on, pointers to the old curve held by callers are dead.
    free_pcurve(&pc);
    block->gco_data[curve_id].entity = joined;
    print_warn_message("Closed curve found - curve will be cycled and trimmed - WARNING only\n");
    // The trim is read back from the new curve, so the caller compares against what was really
    // stored.
    pcurve_param_range(joined, t0, t1);
    return 0;
}

// Sets the trim extents of the curve to the parameters of the two vertices, v0 first. 0 also when
// the curve already ends there; -1 when a projection fails, the order cannot be repaired or a
// vertex is too far off the end.
int trim_pcurve_to_vertices(GCO_Block* block, int curve_id, const GCO_Vertex* v0,
                            const GCO_Vertex* v1)
{
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(block->gco_data[curve_id].entity);
    if (pc->knots == nullptr || pc->npoints < 2) return -1;
    double foot[3], t0 = 0, t1 = 0, dist = 0, m = 0;
    const double p0[3] = {v0->org.x, v0->org.y, v0->org.z},
                 p1[3] = {v1->org.x, v1->org.y, v1->org.z};
    if (project_point_to_curve(block->gco_data, curve_id, p0, foot, &t0, &dist) != 0 ||
        project_point_to_curve(block->gco_data, curve_id, p1, foot, &t1, &dist) != 0)
        return -1;
    const double d = pcurve_param_tol(pc, &m);
    // The end must come after the start; equal or reversed parameters are accepted on a closed
    // curve only.
    if (t0 > t1 - 1e-4 * d) {
        const int rc = cycle_closed_pcurve(block, curve_id, d, &t0, &t1);
        if (rc < 0) return -1;
        // The cycling may have put a new curve in the slot and freed the one pc pointed to.
        pc = static_cast<GCO_Pcurve*>(block->gco_data[curve_id].entity);
        if (rc == 1) return 0;
    }
    // The knot array holds npoints + degree - 1 values, hence the index of the last one.
    const double k0 = pc->knots[0], kl = pc->knots[pc->npoints + pc->degree - 2];
    if ((std::fabs(t0 - k0) < d && std::fabs(t1 - kl) < d) ||
        (pc->trim && std::fabs(t0 - pc->extents[0]) < d && std::fabs(t1 - pc->extents[1]) < d))
        return 0;
    if (t0 < k0 - m || t1 > kl + m) {
        print_error_message("Error in vertex trimming points on edge bcurve - not on curve\n");
        // The larger overshoot decides, measured against the knot range. On a range of 0 to 1, an
        // overshoot of 0.15 lies between B and 2 * B and goes on with a warning, while 0.25 fails.
        // Accepted overshoots are clamped below.
        const double out = std::max(k0 - t0, t1 - kl), B = 0.1 * (kl - k0);
        if (out <= 10 * m)
            print_warn_message("   ... continuing to process - WARNING only\n");
        else if (out <= B)
            print_warn_message("   ... continuing to process - SEVERE WARNING\n");
        else if (out <= 2 * B)
            print_warn_message("   ... continuing to process - VERY SEVERE WARNING!!\n");
        else
            return -1;
    }
    pc->trim = 1;
    pc->extents[0] = std::clamp(t0, k0, kl);
    pc->extents[1] = std::clamp(t1, k0, kl);
    // Evaluation data cached before the extents changed must not outlive them.
    free_pcurve_eval_data(&pc->eval_cache);
    return 0;
}

} // namespace

// Fits the edge's curve to its two vertices, from vertid[0] to vertid[1] whatever direction a face
// uses the edge in. The vertices must therefore be set before the call. -1 for a missing edge or
// vertex, or a curve that is not a conic, string or pcurve.
int vertex_trim_edge_curve(GCO_Block* block, int edge_id)
{
    const GCO_Edge* e = edge_id >= 0 ? fixer_edge(block, edge_id) : nullptr;
    if (e == nullptr) return -1;
    const GCO_Vertex *v0 = fixer_vertex(block, e->vertid[0]),
                     *v1 = fixer_vertex(block, e->vertid[1]);
    const int type = fixer_slot_type(block, e->curvid);
    if (v0 == nullptr || v1 == nullptr) return -1;
    void* curve = type > 0 ? block->gco_data[e->curvid].entity : nullptr;
    switch (type) {
    case GCO_CONIC: return trim_conic(block, static_cast<GCO_Conic*>(curve), v0, v1);
    case GCO_STRING: return trim_string(static_cast<GCO_String*>(curve), v0, v1);
    case GCO_PCURVE: return trim_pcurve_to_vertices(block, e->curvid, v0, v1);
    default: return -1;
    }
}

namespace {

// ---- spikes

int entry_at(const GCO_Face* f, int edge_id)
{
    // The index returned counts over the whole face, as edgeptr, direction and edgecurve are
    // indexed, not within one loop; -1 when the face has no such entry.
    int domain = -1, pos = 0, at = 0;
    return find_edge_in_face(f, edge_id, &domain, &pos, &at) == 0 ? at : -1;
}

// Number of samples taken along a spike. It grows with a pcurve's control points and is held to at
// least two for a conic, so that there is a first and a last sample to tell the two ends apart.
int sample_count(GCO_Block* block, int curve_id, int direction)
{
    switch (fixer_slot_type(block, curve_id)) {
    case GCO_CONIC: {
        const GCO_Conic* c = static_cast<GCO_Conic*>(block->gco_data[curve_id].entity);
        return std::max(2, static_cast<int>(5 * (c->end_angle - c->start_angle) * direction) + 2);
    }
    case GCO_STRING: return 5;
    case GCO_PCURVE: return static_cast<GCO_Pcurve*>(block->gco_data[curve_id].entity)->npoints + 3;
    default: return 10;
    }
}

// How a spike's samples lie against a neighbour.
struct Along {
    bool along = false; // every sample projects within the widened range, within x
    // Samples whose foot lies in the neighbour's own range, and those that fall only in the
    // widening at its ends. They mean something only while along is true.
    int inside = 0, margin = 0;
};

// Projects the spike's samples onto the neighbour's curve. A neighbour without an edge record or
// parameters comes back as not along.
Along samples_along(GCO_Block* block, int neighbour, const std::vector<double>& pts, double x)
{
    Along a;
    const GCO_Edge* e = fixer_edge(block, neighbour);
    double range[2];
    if (e == nullptr || get_edge_curve_params(block, neighbour, range) != 0) return a;
    const double lo = std::min(range[0], range[1]), hi = std::max(range[0], range[1]);
    // Feet may overrun either end by 0.1% of the range: on a range of 0 to 10, a foot at 10.005
    // counts as margin and one at 10.02 rules the neighbour out.
    const double widen = 0.001 * (hi - lo);
    a.along = true;
    for (size_t i = 0; i < pts.size() / 3; ++i) {
        double foot[3], t = 0, d = 0;
        if (project_point_to_curve(block->gco_data, e->curvid, &pts[3 * i], foot, &t, &d) != 0 ||
            t < lo - widen || t > hi + widen || d > x) {
            a.along = false;
            continue;
        }
        (t >= lo && t <= hi ? a.inside : a.margin) += 1;
    }
    return a;
}

// Yields vertid[0] when shared is not an end of the edge, and the shared vertex itself when both
// ends are the same.
int far_vertex(const GCO_Edge* e, int shared)
{
    return e->vertid[0] == shared ? e->vertid[1] : e->vertid[0];
}

// When the edges have both ends in common, the answer is a's vertid[0]; -1 when they have none.
int shared_vertex(const GCO_Edge* a, const GCO_Edge* b)
{
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            if (a->vertid[i] == b->vertid[j]) return a->vertid[i];
    return -1;
}

double vdist(const GCO_Vertex* a, const GCO_Vertex* b)
{
    return std::sqrt((a->org.x - b->org.x) * (a->org.x - b->org.x) +
                     (a->org.y - b->org.y) * (a->org.y - b->org.y) +
                     (a->org.z - b->org.z) * (a->org.z - b->org.z));
}

// An edge with this face on both sides, such as a seam, has no other face and gives -1.
int other_face_of(const GCO_Edge* e, int face_id)
{
    for (int k = 0; k < 2 && k < e->nface; ++k)
        if (e->faceid[k] >= 0 && e->faceid[k] != face_id) return e->faceid[k];
    return -1;
}

// S folds onto Q, both ending at one far point.
int collapse_spike(GCO_Block* block, int face_id, int s, int q)
{
    // Q disappears in each case below. S survives only if a third edge meets the corner and S
    // still has a face to border; it then stands in for Q in Q's other face.
    GCO_Edge *S = fixer_edge(block, s), *Q = fixer_edge(block, q);
    const int corner = shared_vertex(S, Q);
    GCO_Vertex* cv = fixer_vertex(block, corner);
    if (cv == nullptr) return -1;
    const int sfar = far_vertex(S, corner), qfar = far_vertex(Q, corner);
    GCO_Face* f = fixer_face(block, face_id);
    // Read now because both entries are gone by the time the directions are compared.
    const int dir_s = f->direction[entry_at(f, s)], dir_q = f->direction[entry_at(f, q)];
    remove_edge_from_vertex(cv, q);
    bool corner_cleared = false;
    // Once Q is off the list, S alone at the corner means that nothing else hangs there, so the
    // corner vertex goes and both edges with it.
    if (cv->ncurves == 1 && cv->edgelist[0] == s) {
        remove_edge_from_vertex(cv, s);
        clear_gco_entity(block->gco_data, corner);
        corner_cleared = true;
    }
    if (GCO_Vertex* qv = fixer_vertex(block, qfar)) remove_edge_from_vertex(qv, q);
    if (corner_cleared)
        if (GCO_Vertex* sv = fixer_vertex(block, sfar)) remove_edge_from_vertex(sv, s);
    // The two far vertices become one: edges listed at S's far end are renamed to end at Q's and
    // added to its list, and only then is the old vertex cleared.
    if (sfar != qfar && fixer_vertex(block, sfar) && fixer_vertex(block, qfar)) {
        const GCO_Vertex* sv = fixer_vertex(block, sfar);
        for (int i = 0; i < sv->ncurves; ++i)
            if (GCO_Edge* e = fixer_edge(block, sv->edgelist[i])) {
                for (int k = 0; k < 2; ++k)
                    if (e->vertid[k] == sfar) e->vertid[k] = qfar;
                add_vertex_edge(block, qfar, sv->edgelist[i]);
            }
        clear_gco_entity(block->gco_data, sfar);
    }
    remove_edge_from_face(fixer_face(block, face_id), s);
    remove_edge_from_face(fixer_face(block, face_id), q);
    const int q_other = other_face_of(Q, face_id), s_other = other_face_of(S, face_id);
    if (corner_cleared) {
        // The same two-edge corner bounds the neighbouring face as well, so the pair is taken out
        // of its loop too.
        if (q_other >= 0 && q_other == s_other) {
            remove_edge_from_face(fixer_face(block, q_other), s);
            remove_edge_from_face(fixer_face(block, q_other), q);
        }
        clear_gco_entity(block->gco_data, s);
    } else if (q_other >= 0) {
        GCO_Face* of = fixer_face(block, q_other);
        const int at = of ? entry_at(of, q) : -1;
        if (at >= 0) {
            of->edgeptr[at] = s;
            // Equal directions in this face mean that S runs towards the corner and Q away from
            // it, so their curves oppose each other. With both at +1 and Q used at -1 by the other
            // face, S has to be used there at +1.
            if (dir_s * dir_q > 0) of->direction[at] = -of->direction[at];
        }
        for (int k = 0; k < 2; ++k)
            if (S->faceid[k] == face_id) S->faceid[k] = q_other;
    } else if (S->nface > 1) {
        // Q had no other face, so S becomes a boundary edge of the one face left to it, kept in
        // slot 0.
        if (S->faceid[0] == face_id) S->faceid[0] = S->faceid[1];
        S->faceid[1] = -1;
        S->nface = 1;
    } else {
        if (GCO_Vertex* c2 = fixer_vertex(block, corner)) remove_edge_from_vertex(c2, s);
        clear_gco_entity(block->gco_data, s);
    }
    clear_gco_entity(block->gco_data, q);
    return 0;
}

// The vertex at which a loop using the edge in this direction enters it.
int loop_start_of(const GCO_Edge* e, int direction)
{
    return e->vertid[direction > 0 ? 0 : 1];
}

// The entry at `at` of the face's domain and its loop neighbour naming the same edge the other
// way: a spur of no width (S running out to its far end in c and straight back), which goes,
// and the edge with it when no face is left to it.
void drop_spur_at(GCO_Block* block, int face_id, int domain, int at)
{
    GCO_Face* f = fixer_face(block, face_id);
    const int first = face_domain_start(f, domain), n = f->nedges[domain];
    // A loop of two entries would be left empty if both went.
    if (first < 0 || n < 3) return;
    const int pos = at - first, edge = f->edgeptr[at];
    int twin = -1;
    // Steps to the next and, cyclically, the previous entry: from position 0 of 5 these are 1 and
    // 4.
    for (const int step : {1, n - 1}) {
        const int other = first + (pos + step) % n;
        if (f->edgeptr[other] == edge && f->direction[other] == -f->direction[at]) twin = other;
    }
    if (twin < 0) return;
    // The higher entry goes first, so the lower index still names the right one.
    remove_face_entry(f, domain, std::max(at, twin));
    remove_face_entry(f, domain, std::min(at, twin));
    GCO_Edge* e = fixer_edge(block, edge);
    // Slot 1 is handled before slot 0 because slot 0 is refilled from it. An edge with this face
    // on both sides, {7, 7}, becomes {7, -1} and then {-1, -1}; going upwards would leave one 7
    // behind.
    for (int k = 1; k >= 0; --k)
        if (e->faceid[k] == face_id) {
            if (k == 0) e->faceid[0] = e->faceid[1];
            e->faceid[1] = -1;
            --e->nface;
        }
    // The edge still borders another face and keeps its vertices.
    if (e->nface > 0) return;
    for (int k = 0; k < 2; ++k)
        if (GCO_Vertex* v = fixer_vertex(block, e->vertid[k])) {
            remove_edge_from_vertex(v, edge);
            // A vertex whose last edge was this one goes with it.
            if (v->ncurves == 0) clear_gco_entity(block->gco_data, e->vertid[k]);
        }
    clear_gco_entity(block->gco_data, edge);
}

// In Q's other face c, Q's entry is cut at tc with S as the piece at the corner (first along c's
// loop when Q starts there), S's direction negated when S and Q ran the same way in F; a spur
// it then forms with S's own entry goes. A failed cut leaves c as it was.
void put_spike_into_neighbour(GCO_Block* block, int c, int s, int q, double tc, bool corner_first,
                              bool negate)
{
    GCO_Face* cf = fixer_face(block, c);
    int cdom = -1, cpos = 0, cat = 0;
    if (cf == nullptr || find_edge_in_face(cf, q, &cdom, &cpos, &cat) != 0 ||
        split_face_edge_uv_curve(block, c, cdom, cat, tc, s) != 0)
        return;
    cf = fixer_face(block, c);
    // The (u,v) pieces stay in loop order; the edge ids are put to them.
    const int at = corner_first ? cat : cat + 1;
    // The split may have given id s to the other piece. Only the ids change places; the (u,v)
    // curves and directions stay where the loop needs them.
    if (cf->edgeptr[at] != s) std::swap(cf->edgeptr[cat], cf->edgeptr[cat + 1]);
    if (negate) cf->direction[at] = -cf->direction[at];
    // When c was already S's other face, S now appears twice side by side in opposite directions.
    // The caller has by then set both of S's face slots to c, the case drop_spur_at counts down
    // through.
    drop_spur_at(block, c, cdom, at);
}

// S runs back along part of Q: Q is cut at p (S's far end) and the overlapping pieces go.
int cut_neighbour_at_spike(GCO_Block* block, int face_id, int s, int q, const double* p)
{
    GCO_Edge *S = fixer_edge(block, s), *Q = fixer_edge(block, q);
    GCO_Face* f = fixer_face(block, face_id);
    if (S == nullptr || Q == nullptr || f == nullptr) return -1;
    const int at_q = entry_at(f, q), at_s = entry_at(f, s);
    if (at_q < 0 || at_s < 0 || f->edgecurve[at_q] == nullptr) return -1;
    const int c = other_face_of(Q, face_id);
    // The cut parameters on Q's (u,v) curves, tq in this face and tc in its other face. Both are
    // found before the first edit, so a point that cannot be placed leaves the block untouched.
    double tq = 0, tc = 0;
    if (eval_face_edge_points(block->gco_data, f->surfid, f->edgecurve[at_q], p, &tq) != 0)
        return -1;
    GCO_Face* cf = c >= 0 ? fixer_face(block, c) : nullptr;
    const int at_qc = cf ? entry_at(cf, q) : -1;
    if (cf != nullptr &&
        (at_qc < 0 || cf->edgecurve[at_qc] == nullptr ||
         eval_face_edge_points(block->gco_data, cf->surfid, cf->edgecurve[at_qc], p, &tc) != 0))
        return -1;
    // The temporary piece is named by an id no entry can hold (the split takes ids of 0 or below
    // as no edge), so that it can be found and taken out again.
    int temp = TEMPORARY_EDGE_ID;
    // The id lies beyond every edge id of this face: a largest id of 61234 gives -61235, and small
    // ids give -50000.
    for (int i = 0; i < static_cast<int>(face_entry_count(f)); ++i)
        temp = std::max(temp, std::abs(f->edgeptr[i]) + 1);
    temp = -temp;
    int domain = -1, pos = 0, at = 0;
    find_edge_in_face(f, q, &domain, &pos, &at);
    const int corner = shared_vertex(S, Q), sfar = far_vertex(S, corner);
    // Both directions are needed after the entries have been split and S's removed.
    const int dir_s = f->direction[at_s], dir_q = f->direction[at_q];
    // In c, whether Q starts at the corner along c's loop (before Q's corner vertex moves).
    const bool corner_first_in_c =
        cf != nullptr && loop_start_of(Q, cf->direction[at_qc]) == corner;
    if (split_face_edge_uv_curve(block, face_id, domain, at, tq, temp) != 0) return -1;
    // The piece on the spike's side is the one at the corner; Q keeps the other.
    f = fixer_face(block, face_id);
    const int at_q2 = entry_at(f, q), at_t = entry_at(f, temp);
    // True when Q starts at the corner along this loop. The split is taken to leave id q on the
    // first piece, so in that case the ids are exchanged and temp names the overlapping piece.
    // When Q ends at the corner, the second piece is the overlapping one and already carries temp.
    const bool q_at_corner = (dir_q > 0) == (Q->vertid[0] == corner);
    if (q_at_corner && at_q2 >= 0 && at_t >= 0) std::swap(f->edgeptr[at_q2], f->edgeptr[at_t]);
    if (GCO_Vertex* cv = fixer_vertex(block, corner)) remove_edge_from_vertex(cv, q);
    // Q now begins where the spike ended. With S from 5 to 7 and Q from 5 to 9, Q becomes 7 to 9
    // and S remains as 5 to 7.
    for (int k = 0; k < 2; ++k)
        if (Q->vertid[k] == corner) Q->vertid[k] = sfar;
    add_vertex_edge(block, sfar, q);
    // Comes after the vertex change, since the trim takes its limits from Q's current vertices.
    vertex_trim_edge_curve(block, q);
    if (remove_edge_from_face(fixer_face(block, face_id), s) != 0 ||
        remove_edge_from_face(fixer_face(block, face_id), temp) != 0)
        return -1;
    S = fixer_edge(block, s);
    const int s_other = other_face_of(S, face_id);
    // Nobody across Q needs the overlapping stretch. S stays only if it borders another face;
    // otherwise it is cleared together with any vertex it leaves without edges.
    if (c < 0) {
        if (s_other >= 0) {
            if (S->faceid[0] == face_id) S->faceid[0] = S->faceid[1];
            S->faceid[1] = -1;
            S->nface = 1;
            return 0;
        }
        for (int k = 0; k < 2; ++k)
            if (GCO_Vertex* v = fixer_vertex(block, S->vertid[k])) {
                remove_edge_from_vertex(v, s);
                if (v->ncurves == 0) clear_gco_entity(block->gco_data, S->vertid[k]);
            }
        clear_gco_entity(block->gco_data, s);
        return 0;
    }
    // S takes over the stretch that Q gave up, so it now borders c in place of this face.
    for (int k = 0; k < 2; ++k)
        if (S->faceid[k] == face_id) S->faceid[k] = c;
    put_spike_into_neighbour(block, c, s, q, tc, corner_first_in_c, dir_s * dir_q > 0);
    return 0;
}

} // namespace

// Treats one entry of the face as a possible spike, x being the distance within which it must
// follow a neighbour. 0 also when it follows neither and nothing was changed; -1 for a bad entry,
// edge or curve, or a failed step. Entry numbers of the face may differ afterwards.
int fix_face_edge_spike(GCO_Block* block, int face_id, int entry, double x)
{
    GCO_Face* f = fixer_face(block, face_id);
    if (f == nullptr || entry < 0 || entry >= static_cast<int>(face_entry_count(f))) return -1;
    const int s = f->edgeptr[entry];
    GCO_Edge* S = s > 0 ? fixer_edge(block, s) : nullptr;
    if (S == nullptr || !fixer_is_curve(block, S->curvid)) return -1;
    const int dir = f->direction[entry];
    int prev = -1, next = -1;
    if (find_face_edge_at_vertex(block, face_id, s, S->vertid[0], &prev) != 0 ||
        find_face_edge_at_vertex(block, face_id, s, S->vertid[1], &next) != 0)
        return -1;
    // The neighbours were found by the edge's own ends; for an edge used backwards they are
    // exchanged to follow the loop.
    if (dir < 0) std::swap(prev, next);
    double range[2];
    if (get_edge_curve_params(block, s, range) != 0) return -1;
    // The samples then run along the loop too, from prev's corner to next's.
    if (dir < 0) std::swap(range[0], range[1]);
    const int k = sample_count(block, S->curvid, dir);
    std::vector<double> params(static_cast<size_t>(k)), pts(3 * static_cast<size_t>(k));
    // Samples stay 0.1% of the range clear of both ends: five of them fall at 0.001, 0.2505, 0.5,
    // 0.7495 and 0.999 of it.
    for (int i = 0; i < k; ++i)
        params[static_cast<size_t>(i)] =
            range[0] + (range[1] - range[0]) * (0.001 + 0.998 * i / std::max(1, k - 1));
    if (eval_curve_pts(block->gco_data, S->curvid, k, params.data(), 0, pts.data()) != 0) return -1;
    double length = 0;
    for (int i = 1; i < k; ++i)
        length += std::sqrt((pts[3 * i] - pts[3 * i - 3]) * (pts[3 * i] - pts[3 * i - 3]) +
                            (pts[3 * i + 1] - pts[3 * i - 2]) * (pts[3 * i + 1] - pts[3 * i - 2]) +
                            (pts[3 * i + 2] - pts[3 * i - 1]) * (pts[3 * i + 2] - pts[3 * i - 1]));
    // Sum of the chords between samples. An edge shorter than the tolerance has no meaningful
    // neighbour to follow and is removed as a short edge instead.
    if (length < x) return remove_short_edge(block, s, x);
    const Along p = samples_along(block, prev, pts, x);
    int q = -1;
    // The previous edge wins as soon as one sample lies properly inside its range; the next edge
    // is then not tested.
    if (p.along && (p.inside > 0 || p.margin == 0)) {
        q = prev;
    } else {
        const Along n = samples_along(block, next, pts, x);
        // With the previous edge touched only in its margin, a next edge that also fits is taken
        // if it holds a sample inside its range. If both have margin samples only, the choice is
        // open and the face is left alone.
        if (p.along) // every sample in P's margin
            q = n.along ? (n.inside > 0 ? next : -1) : prev;
        else
            q = n.along ? next : -1;
    }
    if (q < 0) return 0;
    GCO_Edge* Q = fixer_edge(block, q);
    if (Q == nullptr || entry_at(fixer_face(block, face_id), q) < 0) return -1;
    // May be -1, in which case far_vertex still returns an end; the test below rejects it before
    // the ends are used.
    const int corner = shared_vertex(S, Q);
    const GCO_Vertex *qf = fixer_vertex(block, far_vertex(Q, corner)),
                     *sf = fixer_vertex(block, far_vertex(S, corner));
    if (corner < 0 || qf == nullptr || sf == nullptr) return -1;
    const double G = vdist(qf, sf);
    bool coincide = G < x;
    // Far ends up to twice the tolerance apart still count as one if the gap measured along Q is
    // within it. With x = 0.01, ends 0.012 apart and S's end 0.008 off a straight Q, the foot lies
    // 0.0089 from Q's end and the pair is collapsed.
    if (!coincide && G < 2 * x) {
        double foot[3], t = 0, d = 0;
        const double sp[3] = {sf->org.x, sf->org.y, sf->org.z};
        if (project_point_to_curve(block->gco_data, Q->curvid, sp, foot, &t, &d) == 0) {
            const double gap = std::sqrt((foot[0] - qf->org.x) * (foot[0] - qf->org.x) +
                                         (foot[1] - qf->org.y) * (foot[1] - qf->org.y) +
                                         (foot[2] - qf->org.z) * (foot[2] - qf->org.z));
            coincide = gap <= x;
        }
    }
    if (coincide) return collapse_spike(block, face_id, s, q);
    // If S meets the next edge, its free end is where it starts along the loop, hence the first
    // sample; otherwise the last.
    const double* far_sample = q == next ? &pts[0] : &pts[3 * static_cast<size_t>(k - 1)];
    return cut_neighbour_at_spike(block, face_id, s, q, far_sample);
}

// w holds one width per face entry and is overwritten; a is the limit. At most one entry is dealt
// with per pass, because a fix renumbers the entries and the widths no longer match them.
int fix_face_all_edge_edge_width(GCO_Block* block, int face_id, int n, double* w, double a)
{
    for (int iteration = 0; iteration < n; ++iteration) {
        bool fixed = false;
        for (int c = 0; c < n && !fixed; ++c) {
            const GCO_Face* f = fixer_face(block, face_id);
            if (f == nullptr || c >= static_cast<int>(face_entry_count(f))) break;
            // Negative widths are passed over.
            if (!(w[c] >= 0 && w[c] < SPIKE_FACTOR * a)) continue;
            const int edge = f->edgeptr[c], solid = f->solid;
            print_info_message("#AMSG00 Face %d edge %d has edge-edge width value %f\n", face_id,
                               edge, w[c]);
            if (fix_face_edge_spike(block, face_id, c, a) == 0) {
                print_info_message("#AMSG00 Solid %d Face %d Edge %d Edge Spike FIXED\n", solid,
                                   face_id, edge);
                fixed = true;
            }
        }
        const GCO_Face* f = fixer_face(block, face_id);
        // Never more than the count passed in, so w is not overrun if the face gains entries; 0
        // when the face is gone.
        n = f ? std::min(n, static_cast<int>(face_entry_count(f))) : 0;
        bool below = false;
        if (n > 1)
            for (int i = 0; i < n; ++i) {
                double width = 0;
                // Twice the limit marks an entry as wide enough, and also one that could not be
                // measured, so the next pass skips it.
                w[i] = 2 * a;
                if (f->edgeptr[i] > 0 &&
                    eval_face_edge_edge_width(block, face_id, i, a, &width) == 0 && width < a) {
                    w[i] = width;
                    below = true;
                }
            }
        // Another pass needs both a fix in this one and a width still under the limit.
        if (!fixed || !below) break;
    }
    // The old widths describe the loop before the edits, so they go even when no new ones are
    // written.
    delete_named_attribute(block->gco_data, face_id, ATTR_FACE_EDGE_EDGE_WIDTH);
    const GCO_Face* f = fixer_face(block, face_id);
    bool any = false;
    for (int i = 0; i < n; ++i) any = any || w[i] < a;
    if (f == nullptr || !any) return 0;
    print_info_message("FACE_EDGE_EDGE_WIDTH added to face %d\n", face_id);
    for (int i = 0; i < n; ++i)
        if (w[i] < a)
            print_info_message("  width %f located on edge %d edge id %d\n", w[i], i,
                               f->edgeptr[i]);
    // The full array is stored, wide entries included, so that position i still means entry i of
    // the face.
    add_named_double_array_attribute(block->gco_data, face_id, ATTR_FACE_EDGE_EDGE_WIDTH,
                                     ATTR_FACE_EDGE_EDGE_WIDTH_NAME, n, w);
    return 0;
}
