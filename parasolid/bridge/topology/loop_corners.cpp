// The loop-corner check of tolerant modelling: two edge curves of a loop that cross short of
// their common vertex leave a gap the vertex's tolerance has to cover.
#include <cmath>

#include "gco/attributes/named_attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/brep_topology_check.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/topology/ps_tolerances.h"
#include "parasolid/bridge/topology/tolerance_attributes.h"

namespace {

constexpr double CORNER_REACH_MM = 0.1; // a: gaps from a 1e-5 to a count
constexpr double SMALLEST_GAP = 1e-5;   // of a
constexpr double EXACT_CROSSING = 0.1;  // of a: a larger gap is found exactly
constexpr double CROSSING_TOL = 1e-6;   // of a: the crossing's tolerance
constexpr double ON_CURVE = 1e-11;      // the vertex lies on the current curve
constexpr double GAP_MARGIN = 1.01;
constexpr double SMALLEST_VERTEX_TOL = 1e-9;
constexpr int PARALLEL_SAMPLES = 10; // from the corner end, 5 % of the range apart

struct Corner {
    GCO_Block* block;
    int edge_id; // the current entry's edge
    const GCO_Edge* current;
    const GCO_Edge* next;
    int dir, next_dir;
    int vertex_id;
    double P[3];      // the vertex
    double a;         // 0.1 mm in model units
    double t_cur;     // the vertex's parameter on the current curve
    double d_cur;     // and its distance from it
    double pd_cur[6]; // point and derivative there
    double pd_next[6];
};

// The crossing of the current curve with the next from X; its parameter on the current curve.
bool crossing(const Corner& c, double* X, double* p)
{
    GCO_Data* s = c.block->gco_data;
    return intersect_curves_near_point(
               s[c.current->curvid].entity, fixer_slot_type(c.block, c.current->curvid),
               s[c.next->curvid].entity, fixer_slot_type(c.block, c.next->curvid), X,
               c.a * CROSSING_TOL, p) == 0;
}

bool strictly_between(double p, double a, double b)
{
    return (p > a && p < b) || (p > b && p < a);
}

// The gap where the tangent lines meet short of the vertex; 0 when the corner is in order.
double meeting_gap(const Corner& c, double w, double s, const double* X)
{
    const bool beyond_end = c.dir > 0 ? w >= 0.0 : w <= 0.0;
    const bool before_start = c.next_dir > 0 ? s <= 0.0 : s >= 0.0;
    if (beyond_end || before_start) return 0.0;
    double d = distance3(c.P, X);
    if (d <= EXACT_CROSSING * c.a) return d;
    double Y[3] = {c.P[0], c.P[1], c.P[2]}, p = 0.0, params[2];
    if (!crossing(c, Y, &p) || get_edge_curve_params(c.block, c.edge_id, params) != 0) return 0.0;
    if (!strictly_between(p, 0.5 * (params[0] + params[1]), c.t_cur)) return 0.0;
    return distance3(c.P, Y);
}

// Parallel tangents: sample the current curve from the corner for the point where the curves
// part by more than a, and find the crossing from there.
double parallel_gap(const Corner& c)
{
    const double dot =
        c.dir * c.next_dir *
        (c.pd_cur[3] * c.pd_next[3] + c.pd_cur[4] * c.pd_next[4] + c.pd_cur[5] * c.pd_next[5]);
    if (dot > 0.0 || c.d_cur < ON_CURVE) return 0.0;
    double params[2];
    if (get_edge_curve_params(c.block, c.edge_id, params) != 0) return 0.0;
    const double from = c.dir > 0 ? params[1] : params[0], to = c.dir > 0 ? params[0] : params[1];
    GCO_Data* slots = c.block->gco_data;
    for (int i = 0; i < PARALLEL_SAMPLES; ++i) {
        const double t = from + (to - from) * 0.05 * i;
        double X[3], foot[3], pn, dn;
        if (eval_curve_pts(slots, c.current->curvid, 1, &t, 0, X) != 0 ||
            project_point_to_curve(slots, c.next->curvid, X, foot, &pn, &dn) != 0 || dn <= c.a)
            continue;
        double p = 0.0;
        if (!crossing(c, X, &p) || !strictly_between(p, t, c.t_cur)) return 0.0;
        return distance3(c.P, X);
    }
    return 0.0;
}

// The vertex's attributes against the gap: VERTEX_TOL, else VERTEX_TOL_MULT, raised to cover it.
void record_gap(GCO_Block* block, int vertex_id, double d)
{
    GCO_Data* slots = block->gco_data;
    double C = -1.0, D = -1.0, m = -1.0;
    int c_row = -1, m_row = -1;
    if (first_tolerance_row(slots, vertex_id, ATTR_VERTEX_TOL, &C, &c_row) &&
        C < SMALLEST_VERTEX_TOL) {
        C = SMALLEST_VERTEX_TOL;
        set_tolerance_row(slots, vertex_id, c_row, C);
    }
    if (!first_tolerance_row(slots, vertex_id, ATTR_VERTEX_CURVE_TOL, &D, nullptr)) D = -1.0;
    if (!first_tolerance_row(slots, vertex_id, ATTR_VERTEX_TOL_MULT, &m, &m_row)) m = -1.0;
    if (C > 0.0 && C < D) {
        set_tolerance_row(slots, vertex_id, c_row, D);
        C = D;
    }
    if (C > 0.0 && (m < 0.0 ? d < C : d < m * C)) return;
    d *= GAP_MARGIN;
    if (C <= 0.0)
        add_named_double_attribute(slots, vertex_id, ATTR_VERTEX_TOL, ATTR_VERTEX_TOL_NAME, d);
    else if (m < 0.0)
        add_named_double_attribute(slots, vertex_id, ATTR_VERTEX_TOL_MULT,
                                   ATTR_VERTEX_TOL_MULT_NAME, d / C);
    else if (d / C > m)
        set_tolerance_row(slots, vertex_id, m_row, d / C);
}

// The corner's curves at the vertex: 0, or -1 when a projection or evaluation fails.
int measure_corner(Corner& c)
{
    GCO_Data* slots = c.block->gco_data;
    double foot[3], t_next, d_next;
    if (project_point_to_curve(slots, c.next->curvid, c.P, foot, &t_next, &d_next) != 0 ||
        project_point_to_curve(slots, c.current->curvid, c.P, foot, &c.t_cur, &c.d_cur) != 0 ||
        eval_curve_pts_derivs(slots, c.next->curvid, 1, &t_next, 0, c.pd_next) != 0 ||
        eval_curve_pts_derivs(slots, c.current->curvid, 1, &c.t_cur, 0, c.pd_cur) != 0)
        return -1;
    return 0;
}

} // namespace

int check_loop_corner_crossing(GCO_Block* block, int face_id, int pos, int next)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr) return -1;
    Corner c{};
    c.block = block;
    c.edge_id = face->edgeptr[pos];
    c.current = fixer_edge(block, face->edgeptr[pos]);
    c.next = fixer_edge(block, face->edgeptr[next]);
    if (c.current == nullptr || c.next == nullptr) return -1;
    c.dir = face->direction[pos];
    c.next_dir = face->direction[next];
    c.vertex_id = c.dir > 0 ? c.current->vertid[1] : c.current->vertid[0];
    const GCO_Vertex* vertex = fixer_vertex(block, c.vertex_id);
    if (vertex == nullptr) return -1;
    c.P[0] = vertex->org.x;
    c.P[1] = vertex->org.y;
    c.P[2] = vertex->org.z;
    c.a = model_tolerance(CORNER_REACH_MM);
    if (measure_corner(c) != 0) return -1;
    double w = 0.0, s = 0.0, X[3];
    const double d =
        intersect_lines_3d(c.pd_cur, c.pd_cur + 3, c.pd_next, c.pd_next + 3, &w, &s, X) == 1
            ? meeting_gap(c, w, s, X)
            : parallel_gap(c);
    if (d > c.a * SMALLEST_GAP && d < c.a) record_gap(block, c.vertex_id, d);
    return 0;
}

int check_vertex_edge_curve_tolerances(GCO_Block* block, int brep_id)
{
    const GCO_Brep* brep = fixer_solid(block, brep_id);
    if (brep == nullptr) return -1;
    int sum = 0, low = brep_id, high = brep_id;
    const int nfaces = static_cast<int>(brep_face_count(brep));
    for (int f = 0; f < nfaces; ++f) {
        const int face_id = brep->faceid[f];
        const GCO_Face* face = fixer_face(block, face_id);
        if (face == nullptr) continue;
        int first = 0;
        for (int d = 0; d < face->ndom; ++d) {
            const int last = first + face->nedges[d] - 1;
            for (int pos = first; pos <= last; ++pos) {
                const GCO_Edge* edge =
                    face->edgeptr[pos] > 0 ? fixer_edge(block, face->edgeptr[pos]) : nullptr;
                int next = -1;
                if (edge == nullptr || next_loop_edge_index(face, pos, d, first, last, &next) != 0)
                    continue;
                sum += check_loop_corner_crossing(block, face_id, pos, next);
                widen_id_range(edge->vertid[0], &low, &high);
                widen_id_range(edge->vertid[1], &low, &high);
            }
            first = last + 1;
        }
    }
    for (int id = low; id <= high && id < block->num_ents; ++id) {
        if (fixer_vertex(block, id) == nullptr) continue;
        double g = 0.0, m = 0.0;
        int g_row = -1;
        if (last_tolerance_row(block->gco_data, id, ATTR_VERTEX_TOL, nullptr, &g, &g_row) &&
            last_tolerance_row(block->gco_data, id, ATTR_VERTEX_TOL_MULT, ATTR_VERTEX_TOL_MULT_NAME,
                               &m, nullptr) &&
            g > 0.0 && m > 0.0)
            set_tolerance_row(block->gco_data, id, g_row, m * g);
    }
    return sum != 0 ? -1 : 0;
}
