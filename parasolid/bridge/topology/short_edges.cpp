#include "parasolid/bridge/topology/short_edges.h"

#include <algorithm>
#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/short_edge_support.h"
#include "parasolid/bridge/topology/tolerance_attributes.h"
#include "runtime/messages.h"

namespace {

constexpr double STUB_LENGTH = 0.1;         // edges below this may be stubs on a long neighbour
constexpr double STUB_NEIGHBOUR_RATIO = 20; // the neighbour at least this many times longer
constexpr double STUB_ON_NEIGHBOUR = 0.01;  // of the stub's length
constexpr double INSIDE_SPHERES = 1e-10;
constexpr double NEGLIGIBLE_TOLERANCE = 5e-9; // kernel units
constexpr double MOVE_TOLERANCE = 0.01;       // of J: how far the kept vertex may stay off
constexpr double ALLOWANCE_MARGIN = 1.1;

// The brep while any face of it is left (collapses may leave an empty record behind).
const GCO_Brep* body_left(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    return brep != nullptr && brep_face_count(brep) > 0 ? brep : nullptr;
}

// f x the first VERTEX_TOL, raised to pstolmin (in model units) when it lies between the
// negligible and that; 0 without one.
double allowance(GCO_Block* block, int vertex_id, double f)
{
    double value = 0.0;
    if (!first_tolerance_row(block->gco_data, vertex_id, ATTR_VERTEX_TOL, &value, nullptr))
        return 0.0;
    double a = f * value;
    if (a > scale_factor * NEGLIGIBLE_TOLERANCE && a < pstolmin * scale_factor)
        a = pstolmin * scale_factor;
    return a;
}

int vertex_edge_count(GCO_Block* block, int vertex_id)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    return v != nullptr ? v->ncurves : 0;
}

// One edge looked at: its vertices, allowances and length.
struct Short_Edge {
    int edge_id;
    const GCO_Edge* edge;
    int start, end;
    double F, H, J, L;
};

// Condition 3: a curve that reaches farther than its chord still lies within the spheres.
bool bulge_within(GCO_Block* block, const Short_Edge& s, const double* middle)
{
    int closed = 0;
    double range[2];
    GCO_Data slot = block->gco_data[s.edge->curvid];
    if (check_curve_closed(&slot, &closed, range) != 0 || closed || s.J <= s.L) return false;
    double p[2], foot[3], d;
    for (int k = 0; k < 2; ++k) {
        const GCO_Vertex* v = fixer_vertex(block, k == 0 ? s.start : s.end);
        const double P[3] = {v->org.x, v->org.y, v->org.z};
        if (project_point_to_curve(block->gco_data, s.edge->curvid, P, foot, &p[k], &d) != 0)
            return false;
    }
    const double t = 0.5 * (p[0] + p[1]);
    double Q[3];
    if (eval_curve_pts(block->gco_data, s.edge->curvid, 1, &t, 0, Q) != 0) return false;
    return distance3(Q, middle) < s.J;
}

// Whether the edge at the face's entry is to be collapsed.
bool is_collapsible(GCO_Block* block, int face_id, int loop, int position, int entry,
                    const Short_Edge& s)
{
    if (!(s.J > s.L || s.L < STUB_LENGTH)) return false;
    const double half = 0.5;
    double middle[3];
    if (eval_curve_pts(block->gco_data, s.edge->curvid, 1, &half, 1, middle) != 0) return false;
    const GCO_Vertex* v0 = fixer_vertex(block, s.start);
    const double P0[3] = {v0->org.x, v0->org.y, v0->org.z};
    const double e = distance3(middle, P0);
    if (s.J > s.L && e < s.L + INSIDE_SPHERES) return true;
    if (s.L < STUB_LENGTH && e < s.L) {
        const int vertex = vertex_edge_count(block, s.start) == 2 ? s.start
                           : vertex_edge_count(block, s.end) == 2 ? s.end
                                                                  : -1;
        return vertex >= 0 && short_edge_on_long_neighbour(block, face_id, loop, position, entry,
                                                           vertex, s.L) == 1;
    }
    return e > s.L && bulge_within(block, s, middle);
}

// The vertex that goes: one with two edges (start first), else the smaller allowance's.
int gone_vertex(GCO_Block* block, const Short_Edge& s)
{
    if (vertex_edge_count(block, s.start) == 2) return s.start;
    if (vertex_edge_count(block, s.end) == 2) return s.end;
    return s.F < s.H ? s.start : s.end;
}

// The collapse and what follows it: 1 when made, 0 when refused, -1 when the brep went with it.
int collapse(GCO_Block* block, int brep_id, const Short_Edge& s, int level)
{
    const int faces[2] = {s.edge->faceid[0], s.edge->faceid[1]};
    const int gone = gone_vertex(block, s);
    const int kept = gone == s.start ? s.end : s.start;
    if (collapse_edge(block, s.edge_id, gone) != 0) {
        print_error_message("Error in deletion of short edge %d\n", s.edge_id);
        return 0;
    }
    if (body_left(block, brep_id) == nullptr) return -1;
    if (fixer_vertex(block, kept) != nullptr &&
        fix_vertex_position(block, kept, MOVE_TOLERANCE * s.J) == 0) {
        const double spread = ALLOWANCE_MARGIN * vertex_curve_spread(block, kept);
        if (block->gco_data[kept].attributes == nullptr)
            add_named_double_attribute(block->gco_data, kept, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME,
                                       spread);
        else
            set_all_tolerance_rows(block->gco_data, kept, ATTR_VERTEX_TOL, spread);
    }
    for (int f : faces) {
        const GCO_Face* face = fixer_face(block, f);
        if (face != nullptr && face->ndom == 1 && face->nedges[0] == 2)
            merge_two_edge_face(block, brep_id, f, level);
    }
    return body_left(block, brep_id) != nullptr ? 1 : -1;
}

// Whether the face's entry is examined, and its edge then.
bool examined(GCO_Block* block, const GCO_Face* face, int entry, double f, Short_Edge* s)
{
    const int id = face->edgeptr[entry];
    if (id <= 0 || face->direction[entry] * face->dirn <= 0) return false;
    const GCO_Edge* edge = fixer_edge(block, id);
    if (edge == nullptr || block->gco_data[id].he_id < 0) return false;
    const GCO_Vertex* v0 = fixer_vertex(block, edge->vertid[0]);
    const GCO_Vertex* v1 = fixer_vertex(block, edge->vertid[1]);
    if (v0 == nullptr || v1 == nullptr) return false;
    *s = Short_Edge{id, edge, edge->vertid[0], edge->vertid[1], 0, 0, 0, 0};
    s->F = allowance(block, s->start, f);
    s->H = allowance(block, s->end, f);
    s->J = s->F + s->H;
    s->L = distance3(v0->org, v1->org);
    return true;
}

// The face scanned once, every entry in loop order. After a collapse the scan goes on at the
// same position (the entry that now stands there) and never goes back to an entry passed, which
// the collapse may have made short. 1 when the shell lost a face (the caller steps back), 0 at
// the face's end, -1 when the body went.
int scan_face(GCO_Block* block, int brep_id, int face_id, int level)
{
    const double f = ps_tolerance_level_factor(level);
    const GCO_Brep* brep = body_left(block, brep_id);
    const size_t faces_before = brep != nullptr ? brep_face_count(brep) : 0;
    for (int d = 0;; ++d) {
        for (int position = 0;;) {
            const GCO_Face* face = fixer_face(block, face_id);
            if (face == nullptr || d >= face->ndom) return 0;
            if (position >= face->nedges[d]) break;
            const int entry = face_domain_start(face, d) + position, before = face->nedges[d];
            Short_Edge s;
            if (!examined(block, face, entry, f, &s) ||
                !is_collapsible(block, face_id, d, position, entry, s)) {
                ++position;
                continue;
            }
            const int collapsed = collapse(block, brep_id, s, level);
            if (collapsed < 0) return -1;
            brep = body_left(block, brep_id);
            if (brep == nullptr) return -1;
            if (brep_face_count(brep) != faces_before) return 1;
            face = fixer_face(block, face_id);
            if (collapsed == 0 || face == nullptr || d >= face->ndom || face->nedges[d] >= before)
                ++position;
        }
    }
}

} // namespace

double vertex_curve_spread(GCO_Block* block, int vertex_id)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    double spread = 0.0;
    for (int i = 0; v != nullptr && v->edgelist != nullptr && i < v->ncurves; ++i) {
        const GCO_Edge* edge = fixer_edge(block, v->edgelist[i]);
        if (edge == nullptr) continue;
        const double P[3] = {v->org.x, v->org.y, v->org.z};
        double foot[3], t, d;
        if (project_point_to_curve(block->gco_data, edge->curvid, P, foot, &t, &d) == 0)
            spread = std::max(spread, d);
    }
    return spread;
}

int short_edge_on_long_neighbour(GCO_Block* block, int face_id, int loop, int position, int entry,
                                 int vertex_id, double l)
{
    const GCO_Face* face = fixer_face(block, face_id);
    const GCO_Edge* edge = face != nullptr ? fixer_edge(block, face->edgeptr[entry]) : nullptr;
    if (edge == nullptr || loop < 0 || loop >= face->ndom) return -1;
    const int dir = face->direction[entry];
    const int loop_end = dir > 0 ? edge->vertid[1] : edge->vertid[0];
    const int loop_start = dir > 0 ? edge->vertid[0] : edge->vertid[1];
    const int n = face->nedges[loop], first = entry - position;
    int neighbour;
    if (vertex_id == loop_end)
        neighbour = first + (position + 1) % n;
    else if (vertex_id == loop_start)
        neighbour = first + (position + n - 1) % n;
    else
        return -1;
    const GCO_Edge* other =
        face->edgeptr[neighbour] > 0 ? fixer_edge(block, face->edgeptr[neighbour]) : nullptr;
    if (other == nullptr) return 0;
    const GCO_Vertex* a = fixer_vertex(block, other->vertid[0]);
    const GCO_Vertex* b = fixer_vertex(block, other->vertid[1]);
    if (a == nullptr || b == nullptr || STUB_NEIGHBOUR_RATIO * l > distance3(a->org, b->org))
        return 0;
    const GCO_Vertex* far =
        fixer_vertex(block, vertex_id == edge->vertid[0] ? edge->vertid[1] : edge->vertid[0]);
    if (far == nullptr) return 0;
    const double P[3] = {far->org.x, far->org.y, far->org.z};
    double foot[3], t, d;
    if (project_point_to_curve(block->gco_data, other->curvid, P, foot, &t, &d) != 0) return 0;
    return d < STUB_ON_NEIGHBOUR * l ? 1 : 0;
}

int check_edge_lengths(GCO_Block* block, int brep_id, int level)
{
    for (int s = 0;; ++s) {
        const GCO_Brep* brep = body_left(block, brep_id);
        if (brep == nullptr) return -1;
        if (s >= brep->nshells) return 0;
        for (int i = 0; i < brep->nfaces[s]; ++i) {
            int base = 0;
            for (int k = 0; k < s; ++k) base += brep->nfaces[k];
            const int before = brep->nfaces[s];
            const int scanned = scan_face(block, brep_id, brep->faceid[base + i], level);
            if (scanned < 0) return -1;
            brep = body_left(block, brep_id);
            if (brep == nullptr) return -1;
            const int lost = before - brep->nfaces[s];
            if (lost > 0) i -= lost >= 2 && i > 0 ? 2 : 1; // the faces that moved up
            if (i < -1) i = -1;
        }
    }
}
