#include "parasolid/prep/repairs/edge_vertex_tolerances.h"

#include <algorithm>
#include <cmath>

#include "fixer/core/fixer_tables.h"
#include "fixer/core/tolerance_tables.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"

namespace {

constexpr double TOLERANCE_MARGIN = 1.1; // the attribute is the gap and a tenth
constexpr double REPORTED_GAP = 1e-9;    // KWC_PS_EDGES reports gaps above this
constexpr double OUTSIDE_BY = 1e-11;     // a parameter this far out lies outside
constexpr double REACH = 0.01;           // of the range: how far out is still stretched to
constexpr double SPARE = 2e-6;           // of the range: the room kept beyond a vertex
constexpr double SURFACE_PROJECTION_TOL = 1e-7;
constexpr double NEWTON_MIN_SPEED2 = 1e-9; // |C'|^2 below this takes no Newton step
constexpr double ON_LINE = 1e-7;           // a vertex this near a straight edge's line is on it
// The mark of a failed face while its edge data is made again.
constexpr int FACE_MARK_RETRIED = -9998;

// The edge's gap: the largest of its three values, the first counted from 0.
double edge_gap(const Edge_Data& e)
{
    return std::max({std::max(e.curve_gap1, 0.0), e.curve_gap2, e.surface_gap});
}

// The vertex's gap: over its slots, its own gap and the gap of the slot's edge.
double vertex_gap(const Vertex_Data& v, const Edge_Data* edges, int nedges)
{
    double d = 0.0;
    for (int k = 0; k < v.capacity; ++k) {
        if (v.gaps) d = std::max(d, v.gaps[k]);
        if (v.edges && v.edges[k] >= 0 && v.edges[k] < nedges)
            d = std::max(d, edge_gap(edges[v.edges[k]]));
    }
    return d;
}

// A parameter just outside [low, high] (within REACH of the range) widens the range to it.
// Which side moved: -1 low, 1 high, 0 none.
int widen_range(double t, double low, double high, double* a, double* b)
{
    const double r = high - low;
    *a = low;
    *b = high;
    if (t < low - OUTSIDE_BY && t > low - REACH * r) {
        *a = std::min(t, low - SPARE * r);
        return -1;
    }
    if (t > high + OUTSIDE_BY && t < high + REACH * r) {
        *b = std::max(t, high + SPARE * r);
        return 1;
    }
    return 0;
}

void extend_surface_to(GCO_Block* block, int surface_id, const double* P)
{
    if (block_entity_type(block, surface_id) < 0 ||
        block_entity_type(block, surface_id) == GCO_PLANE)
        return;
    UvBox box;
    surface_uv_box(block->gco_data, surface_id, &box);
    double result[9], uv[2];
    if (project_point_to_surface(P, block->gco_data, surface_id, SURFACE_PROJECTION_TOL, 0, 0,
                                 result, uv) != 0)
        return;
    double a, b;
    if (widen_range(uv[0], box.umin, box.umax, &a, &b) != 0)
        trim_surface_u_range(block->gco_data, surface_id, a, b);
    if (widen_range(uv[1], box.vmin, box.vmax, &a, &b) != 0)
        trim_surface_v_range(block->gco_data, surface_id, a, b);
}

// One Newton step of the foot of P along the curve.
double newton_step(GCO_Block* block, int curve_id, const double* P, double p)
{
    double pd[6];
    if (eval_curve_pts_derivs(block->gco_data, curve_id, 1, &p, 0, pd) != 0) return p;
    const double speed2 = pd[3] * pd[3] + pd[4] * pd[4] + pd[5] * pd[5];
    if (speed2 <= NEWTON_MIN_SPEED2) return p;
    const double dot = (P[0] - pd[0]) * pd[3] + (P[1] - pd[1]) * pd[4] + (P[2] - pd[2]) * pd[5];
    return p + dot / speed2;
}

void extend_curve_to(GCO_Block* block, int edge_id, const double* P, double* vertex_gap)
{
    const GCO_Edge* edge = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge == nullptr) return;
    double s, e, foot[3], p, d;
    if (curve_param_range(block->gco_data, edge->curvid, &s, &e) != 0 ||
        project_point_to_curve(block->gco_data, edge->curvid, P, foot, &p, &d) != 0)
        return;
    *vertex_gap = std::max(*vertex_gap, d);
    // The projection gives the curve's own parameter (a string's runs over its segments); the
    // range and the trim are normalised.
    const double scale = curve_param_scale(block->gco_data, edge->curvid);
    s *= scale;
    e *= scale;
    const double r = REACH * (e - s);
    if (std::fabs(p - s) < r || std::fabs(p - e) < r) p = newton_step(block, edge->curvid, P, p);
    if (p < s && p > s - r)
        trim_curve_to_range(block->gco_data, edge->curvid, p / scale, e / scale);
    else if (p > e && p < e + r)
        trim_curve_to_range(block->gco_data, edge->curvid, s / scale, p / scale);
}

} // namespace

int extend_curves_surfaces_to_vertices(GCO_Block* block, int nvertices, Vertex_Data* vertex_data,
                                       const Edge_Data* edge_data)
{
    for (int i = 0; i < nvertices; ++i) {
        Vertex_Data& v = vertex_data[i];
        const GCO_Vertex* vertex =
            static_cast<const GCO_Vertex*>(block_record(block, v.vertex, GCO_VERTEX));
        if (vertex == nullptr) continue;
        const double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
        for (int k = 0; v.surfaces && k < v.nsurfs; ++k) extend_surface_to(block, v.surfaces[k], P);
        for (int k = 0; v.edges && k < v.capacity; ++k) {
            if (v.edges[k] < 0) {
                print_debug_message("ERROR : vertex_data[%d].edges[%d] = %d\n", i, k, v.edges[k]);
                continue;
            }
            double gap = v.gaps ? v.gaps[0] : 0.0;
            extend_curve_to(block, edge_data[v.edges[k]].edge, P, &gap);
            if (v.gaps && v.capacity > 0) v.gaps[0] = gap;
        }
    }
    return 0;
}

namespace {

// The straight segment of an edge's curve (a string of one section of two points), or null.
double* straight_segment(GCO_Block* block, const GCO_Edge* edge)
{
    GCO_String* s = static_cast<GCO_String*>(block_record(block, edge->curvid, GCO_STRING));
    if (s == nullptr || s->nsections != 1 || s->sections == nullptr || s->sections[0].npts != 2 ||
        s->sections[0].points == nullptr)
        return nullptr;
    return s->sections[0].points;
}

// A straight edge whose vertex lies on its line but beyond an end of its segment by more than
// the stretch made after the measures takes (the segment covers only part of the edge) has that
// end moved to the vertex: the line is the same, and the gap measured next is the edge's own,
// not the part the segment lacks (which would give the vertex a tolerance as large, and let
// the edge length checks collapse a sound body). A vertex off the line is left to the measures.
void reach_lines_to_vertices(GCO_Block* block, const Fixer_Tables& t)
{
    for (int i = 0; i < t.nedges; ++i) {
        const GCO_Edge* edge =
            static_cast<const GCO_Edge*>(block_record(block, t.edge_list[i], GCO_EDGE));
        double* line = edge != nullptr ? straight_segment(block, edge) : nullptr;
        if (line == nullptr) continue;
        const Vec3 a{line[0], line[1], line[2]};
        Vec3 d{line[3] - a.x, line[4] - a.y, line[5] - a.z};
        const double length = std::sqrt(point_dot(d, d));
        if (!(length > ON_LINE)) continue;
        d = Vec3{d.x / length, d.y / length, d.z / length};
        double along[2] = {0.0, length};
        bool moved = false;
        for (int vertex_id : {edge->vertid[0], edge->vertid[1]}) {
            const GCO_Vertex* v =
                static_cast<const GCO_Vertex*>(block_record(block, vertex_id, GCO_VERTEX));
            if (v == nullptr) continue;
            const Vec3 r{v->org.x - a.x, v->org.y - a.y, v->org.z - a.z};
            const double t_v = point_dot(r, d);
            const Vec3 off{r.x - t_v * d.x, r.y - t_v * d.y, r.z - t_v * d.z};
            if (std::sqrt(point_dot(off, off)) > ON_LINE) continue;
            if (t_v < -REACH * length) {
                along[0] = t_v;
                moved = true;
            } else if (t_v > (1 + REACH) * length) {
                along[1] = t_v;
                moved = true;
            }
        }
        if (!moved) continue;
        const double start[3] = {a.x, a.y, a.z}, step[3] = {d.x, d.y, d.z};
        for (int k = 0; k < 3; ++k) {
            line[k] = start[k] + along[0] * step[k];
            line[3 + k] = start[k] + along[1] * step[k];
        }
    }
}

// The three measures in order; the number that failed.
int measure_gaps(GCO_Block* block, Fixer_Tables& t)
{
    int failed = 0;
    if (eval_edge_surface_gaps(block, t.nedges, t.edge_list, t.edge_data) != 0) ++failed;
    if (eval_vertex_surface_gaps(block, t.nvertices, t.vertex_list, t.vertex_data) != 0) ++failed;
    link_vertex_edges(block, t.nvertices, t.nedges, t.nfaces, t.vertex_data, t.edge_data);
    if (eval_vertex_edge_gaps(block, t.nvertices, t.nedges, t.vertex_data, t.edge_data) != 0)
        ++failed;
    return failed;
}

} // namespace

int compute_ps_edge_vertex_tolerances(GCO_Block* block, int brep_id, double* largest)
{
    *largest = 0.0;
    Fixer_Tables t;
    if (build_fixer_tables(block, brep_id, &t) != 0) return 1;
    reach_lines_to_vertices(block, t);
    const int failed = measure_gaps(block, t);
    if (failed == 0 &&
        extend_curves_surfaces_to_vertices(block, t.nvertices, t.vertex_data, t.edge_data) != 0)
        print_error_message("Error in processing vertex - surface/curve extents\n");
    for (int i = 0; i < t.nedges; ++i) {
        const double d = edge_gap(t.edge_data[i]);
        if (kwc_ps_edges && d > REPORTED_GAP)
            print_error_message("edge %d error %.9f\n", t.edge_list[i], d);
        add_named_double_attribute(block->gco_data, t.edge_list[i], ATTR_EDGE_TOL,
                                   ATTR_EDGE_TOL_NAME, TOLERANCE_MARGIN * d);
        *largest = std::max(*largest, d);
    }
    for (int i = 0; i < t.nvertices; ++i) {
        const double d = vertex_gap(t.vertex_data[i], t.edge_data, t.nedges);
        if (kwc_ps_edges && d > REPORTED_GAP)
            print_error_message("vertex %d error %.9f\n", t.vertex_list[i], d);
        add_named_double_attribute(block->gco_data, t.vertex_list[i], ATTR_VERTEX_TOL,
                                   ATTR_VERTEX_TOL_NAME, TOLERANCE_MARGIN * d);
        *largest = std::max(*largest, d);
    }
    free_fixer_tables(&t);
    return failed;
}

int generate_simple_edge_data(GCO_Block* block, int face_id)
{
    GCO_Face* face = block_face(block, face_id);
    if (face == nullptr) return -1;
    GCO_Data& slot = block->gco_data[face_id];
    if (slot.he_id == GCO_HE_ID_FACE_FAILED) slot.he_id = FACE_MARK_RETRIED;
    for (int k = 0; k < face_entry_total(face); ++k) {
        const int id = face->edgeptr[k];
        if (id <= 0 || face->edgecurve[k] != nullptr) continue;
        const GCO_Edge* edge = static_cast<const GCO_Edge*>(block_record(block, id, GCO_EDGE));
        double ends[6];
        GCO_Pcurve* pc = nullptr;
        if (edge != nullptr &&
            create_edge_curve_at_knots(block, face->surfid, edge->curvid, face->direction[k], ends,
                                       &pc) == 0 &&
            pc != nullptr) {
            face->edgecurve[k] = pc;
            print_info_message("Simple edge generated for face %d edge data\n", face_id);
        } else {
            slot.he_id = GCO_HE_ID_FACE_FAILED;
        }
    }
    int k = 0;
    while (k < face_entry_total(face)) {
        int d = 0, pos = 0;
        if (face->edgeptr[k] != 0 || !face_entry_domain(face, k, &d, &pos)) {
            ++k;
            continue;
        }
        const int before = face_entry_total(face);
        if (generate_degenerate_edge_data(block, face_id, d, pos, k) != 0) {
            print_error_message("Error in generation of face %d degenerate edge data\n", face_id);
            slot.he_id = GCO_HE_ID_FACE_FAILED;
        }
        if (face_entry_total(face) == before) ++k;
    }
    if (slot.he_id == GCO_HE_ID_FACE_FAILED) return -1;
    return shift_face_uv_curves_periodic(face, block);
}
