// The tolerance pass: three walks over the model. Solids lose their short edges and thin
// two-edge faces within the writer's edge tolerance (and a solid left without faces goes);
// vertices get their broken edge lists cut back and move to the best common point of their
// curves; pcurves become lines, chord-length pcurves, arcs, or NURBS without surplus knots.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/solids/preparation/brep_preparation.h"
#include "catia4/write/solids/preparation/prep_support.h"
#include "catia4/write/solids/solid_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/topology/face_access.h"
#include "parasolid/prep/small_features/short_edge_thin_faces.h"
#include "runtime/settings.h"

namespace {

constexpr double EDGE_TOL_MM = 0.001;        // e: one micrometre
constexpr double LINE_TOL_FRACTION = 0.01;   // of e
constexpr double ARC_RADIUS_MIN = 5e-6;      // of the model dimension, excluded
constexpr double ARC_RADIUS_MAX = 10.0;      // of the model dimension, excluded
constexpr double KNOT_RUN_FRACTION = 1e-7;   // of the knot range
constexpr double WHOLE_INTERVAL_NEAR = 1e-5; // an interval this near 0 .. 1 covers the curve
constexpr int ATTR_INTERVAL_CODE = 2;        // attribute rows of curve intervals
constexpr int DEBUG_ARCS = 21;

struct Tolerance_Pass {
    GCO_Block* model = nullptr;
    int* failures = nullptr;
    Brep_Prep_Settings s;
    double e = 0.0;
};

// ---- walk 1: solids

bool single_two_edge_domain(const GCO_Block* model, int face_id)
{
    const GCO_Face* face = block_face(model, face_id);
    return face && face->ndom == 1 && face->nedges[0] == 2;
}

void repair_solid(Tolerance_Pass& p, int id)
{
    if (delete_short_edges_with_thin_check(p.model, id, p.e) != 0) return;
    int sum = 0;
    for (int face : solid_face_ids(live_solid(p.model, id)))
        if (single_two_edge_domain(p.model, face))
            sum += remove_thin_two_edge_face(p.model, id, face, p.e);
    if (sum != 0) {
        print_error_message("Error processing edge and face tolerance for solid %d\n", id);
        if (p.failures) ++*p.failures;
    }
    const GCO_Brep* brep = live_solid(p.model, id);
    if (brep && brep_face_count(brep) == 0) {
        print_warn_message("Warning Tiny Solid %d removed\n", id);
        p.model->gco_data[id].he_id = PREP_REMOVED;
    }
}

// ---- walk 2: vertices

void repair_vertex(Tolerance_Pass& p, int id)
{
    GCO_Vertex* v = static_cast<GCO_Vertex*>(p.model->gco_data[id].entity);
    bool trailing = true;
    for (int k = v->ncurves - 1; k >= 0 && v->edgelist; --k) {
        if (v->edgelist[k] >= 0) {
            trailing = false;
            continue;
        }
        print_error_message("Error: Vertex gco id %d has invalid edge pointer\n", id);
        if (trailing) v->ncurves = k;
    }
    fix_vertex_position(p.model, id, p.e);
}

// ---- walk 3: pcurves

double polygon_length(const GCO_Pcurve* pc, int upto)
{
    double length = 0.0;
    for (int i = 1; i <= upto; ++i) {
        const double* a = pc->points + 4 * (i - 1);
        const double* b = pc->points + 4 * i;
        length += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                            (a[2] - b[2]) * (a[2] - b[2]));
    }
    return length;
}

// The inner knots of a bent linear pcurve spaced as its control polygon.
void chord_length_knots(GCO_Pcurve* pc)
{
    const int n = pc->npoints;
    const double L = polygon_length(pc, n - 1);
    if (!(L > 0.0) || !pc->knots) return;
    const double first = pc->knots[0], last = pc->knots[n - 1];
    double run = 0.0;
    for (int i = 1; i <= n - 2; ++i) {
        run = polygon_length(pc, i);
        pc->knots[i] = first + run / L * (last - first);
    }
    free_pcurve_eval_data(&pc->eval_cache);
}

// A stored interval end: values of the line's one segment stay, others keep their fraction.
double whole_part_zero(double value)
{
    return value >= 0.0 && value <= 1.0 ? value : value - std::floor(value);
}

struct Curve_Range {
    double start, end;
};

Curve_Range pcurve_range(const GCO_Pcurve* pc)
{
    if (pc->trim == 1) return {pc->extents[0], pc->extents[1]};
    return {pc->knots[0], pc->knots[pc->npoints + pc->degree - 2]};
}

// The end of an interval on the new line: the pcurve's point there projected onto the line,
// else its position in the range.
double line_parameter(Tolerance_Pass& p, int id, const GCO_String* line, double at,
                      const Curve_Range& r)
{
    double P[3], foot[3], t = 0.0, d = 0.0;
    if (eval_curve_pts(p.model->gco_data, id, 1, &at, 0, P) == 0 &&
        nearest_point_on_string(line, P, foot, &t, &d) == 0)
        return t;
    return (at - r.start) / (r.end - r.start);
}

// Intervals (attribute rows of code 2) of the pcurve carried over to the line that replaces it.
void carry_intervals(Tolerance_Pass& p, int id, const GCO_String* line)
{
    GCO_Attributes* attrs = p.model->gco_data[id].attributes;
    const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(p.model->gco_data[id].entity);
    if (!attrs || !attrs->rows || !pc->knots) return;
    const Curve_Range r = pcurve_range(pc);
    for (int k = 0; k < attrs->count; ++k) {
        GCO_Attribute& row = attrs->rows[k];
        if (row.code != ATTR_INTERVAL_CODE || row.value_type != 'd' || row.nvalues < 2) continue;
        double& a = row.values[0].d;
        double& b = row.values[1].d;
        if (std::fabs(a) <= WHOLE_INTERVAL_NEAR && std::fabs(b - 1.0) <= WHOLE_INTERVAL_NEAR)
            continue;
        const bool overlaps = (a >= r.start && a <= r.end) || (b >= r.start && b <= r.end);
        if (overlaps && r.end > r.start) {
            const double ca = std::min(std::max(a, r.start), r.end);
            const double cb = std::min(std::max(b, r.start), r.end);
            a = line_parameter(p, id, line, ca, r);
            b = line_parameter(p, id, line, cb, r);
        }
        a = whole_part_zero(a);
        b = whole_part_zero(b);
    }
}

void replace_curve(GCO_Block* model, int id, int type, void* record)
{
    free_gco_entity(model->gco_data, id);
    model->gco_data[id].entity = record;
    model->gco_data[id].header->entity_type = static_cast<uint8_t>(type);
}

void linear_pcurve(Tolerance_Pass& p, int id, GCO_Pcurve* pc)
{
    GCO_String* line = nullptr;
    if (pcurve_to_line(pc, LINE_TOL_FRACTION * p.e, &line) != 0 || !line) {
        chord_length_knots(pc);
        return;
    }
    if (p.s.draw_lines != 0) carry_intervals(p, id, line);
    replace_curve(p.model, id, GCO_STRING, line);
}

void arc_pcurve(Tolerance_Pass& p, int id, GCO_Pcurve* pc)
{
    const bool arcs_allowed = p.s.draw_lines == 0 && !p.s.dont_convert_pcurves_to_arcs;
    if (!arcs_allowed || p.model->gco_data[id].header->realm != 'm') return;
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(pc, p.s.pcurve_to_arc_tolerance / p.s.units_factor, &arc) != 0 || !arc)
        return;
    const double D = p.s.model_dimension, radius = arc->hmajor;
    if (radius > ARC_RADIUS_MIN * D && radius < ARC_RADIUS_MAX * D) {
        if (debug_level == DEBUG_ARCS)
            print_info_message("<FEAT> : Changing Pcurve Gco id %d to arc Radius = %f\n", id,
                               radius);
        replace_curve(p.model, id, GCO_CONIC, arc);
        return;
    }
    if (debug_level == DEBUG_ARCS)
        print_info_message("<FEAT> : NOT Changing Pcurve Gco id %d to arc Radius = %f\n", id,
                           radius);
    free_conic(&arc);
}

// Knots of a run closer than its degree allows beyond the degree's count go, each with a
// control point.
void remove_surplus_knots(GCO_Pcurve* pc)
{
    if (pc->kind != 'n' || !pc->knots || !pc->points) return;
    int count = pc->npoints + pc->degree - 1;
    const double r = KNOT_RUN_FRACTION * (pc->knots[count - 1] - pc->knots[0]);
    bool changed = false;
    for (int i = 1, m = 1; i < count;) {
        m = pc->knots[i] - pc->knots[i - 1] < r ? m + 1 : 1;
        if (m <= pc->degree || pc->npoints <= pc->degree + 1) {
            ++i;
            continue;
        }
        const int point = i - m + 1;
        for (int k = i; k + 1 < count; ++k) pc->knots[k] = pc->knots[k + 1];
        for (int k = point; k + 1 < pc->npoints; ++k)
            for (int c = 0; c < 4; ++c) pc->points[4 * k + c] = pc->points[4 * (k + 1) + c];
        --pc->npoints;
        --count;
        m -= 1; // the run one shorter; index i (the next knot now) is examined again
        changed = true;
    }
    if (changed) free_pcurve_eval_data(&pc->eval_cache);
}

void repair_pcurve(Tolerance_Pass& p, int id)
{
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(p.model->gco_data[id].entity);
    if (!pc->points || pc->npoints < 2) return;
    if (pc->degree == 1)
        linear_pcurve(p, id, pc);
    else
        arc_pcurve(p, id, pc);
    if (GCO_Pcurve* still = static_cast<GCO_Pcurve*>(live_record(p.model, id, GCO_PCURVE)))
        remove_surplus_knots(still);
}

} // namespace

int fix_edge_face_tolerances_catia(GCO_Block* model, int* failures)
{
    if (!model || !model->gco_data) return 0;
    Tolerance_Pass p;
    p.model = model;
    p.failures = failures;
    p.s = current_brep_prep_settings();
    p.e = EDGE_TOL_MM / p.s.units_factor;
    for (int id = 0; id < model->num_ents; ++id) {
        const int type = live_entity_type(model, id);
        if ((type == GCO_OPEN_SOLID || (type == GCO_BREP && p.s.mask_brep)) &&
            live_solid(model, id))
            repair_solid(p, id);
    }
    for (int id = 0; id < model->num_ents; ++id) {
        const GCO_Vertex* v = static_cast<GCO_Vertex*>(live_record(model, id, GCO_VERTEX));
        if (v && live_entity_type(model, v->solid) >= 0) repair_vertex(p, id);
    }
    for (int id = 0; id < model->num_ents; ++id)
        if (live_record(model, id, GCO_PCURVE)) repair_pcurve(p, id);
    return 0;
}
