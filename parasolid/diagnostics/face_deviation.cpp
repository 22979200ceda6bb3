// Checked slot access of the face report, edge curves taken as pcurves, and the two deviation
// measures of an edge against its face's surface.
#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "parasolid/diagnostics/face_report.h"
#include "parasolid/diagnostics/face_report_support.h"
#include "parasolid/diagnostics/report_vectors.h"

namespace {

// With fewer distinct knots than this the curve gets a fixed set of samples instead of a number
// per span.
constexpr int MANY_KNOTS = 4; // from four distinct knots on, ten samples per span
constexpr int SPAN_STEPS = 10;
// Forty-one samples at a step of 0.025 would run from 0 to 1. The two outermost are drawn in to
// 0.005 and 0.995, so the set reads 0.005, 0.025, 0.05 and so on to 0.975, 0.995.
constexpr int FEW_KNOT_SAMPLES = 41;
constexpr double FEW_KNOT_STEP = 0.025;
constexpr double FEW_KNOT_FIRST = 0.005, FEW_KNOT_LAST = 0.995;
constexpr double PROJECTION_FACTOR = 0.01; // projections to a hundredth of the tolerance

// The entry's edge and its curve as a pcurve; null (the result in *code) when there is none.
GCO_Pcurve* entry_curve(GCO_Data* slots, int num_slots, const GCO_Face* face, int entry,
                        GCO_Pcurve** temporary, int* code)
{
    *temporary = nullptr;
    // An edgeptr below 1 names no edge, so it gives -2 like an index out of range. An edge that is
    // there but yields no curve gives -1.
    if (!face || entry < 0 || entry >= (int)face_entry_count(face) || face->edgeptr[entry] < 1) {
        *code = -2;
        return nullptr;
    }
    const GCO_Edge* edge = static_cast<const GCO_Edge*>(
        report_slot_record(slots, num_slots, face->edgeptr[entry], GCO_EDGE));
    GCO_Pcurve* pc = edge ? curve_as_pcurve(slots, num_slots, edge->curvid, temporary) : nullptr;
    *code = pc ? 0 : -1;
    return pc;
}

} // namespace

// 0 stands for no usable slot: a null array, an id out of range or a slot without a header.
// Callers can therefore pass unchecked ids and test the result.
int report_slot_type(GCO_Data* slots, int num_slots, int id)
{
    if (!slots || id < 0 || id >= num_slots || !slots[id].header) return 0;
    return slots[id].header->entity_type;
}

// The type must match before the entity is handed out, which is what makes the callers' casts
// valid. The entity may still be null in a slot of the right type.
void* report_slot_record(GCO_Data* slots, int num_slots, int id, int type)
{
    return report_slot_type(slots, num_slots, id) == type ? slots[id].entity : nullptr;
}

// Ownership shows in temporary. A pcurve slot returns its own record and leaves temporary null,
// while a conic or string is converted into a new pcurve that is both returned and left in
// temporary. The caller frees temporary when it is set, and must not free the returned pointer
// otherwise.
GCO_Pcurve* curve_as_pcurve(GCO_Data* slots, int num_slots, int curve_id, GCO_Pcurve** temporary)
{
    *temporary = nullptr;
    void* record =
        slots && curve_id >= 0 && curve_id < num_slots ? slots[curve_id].entity : nullptr;
    if (!record) return nullptr;
    switch (report_slot_type(slots, num_slots, curve_id)) {
    case GCO_PCURVE: return static_cast<GCO_Pcurve*>(record);
    case GCO_CONIC:
        if (conic_to_pcurve_exact(static_cast<const GCO_Conic*>(record), temporary) != 0)
            *temporary = nullptr;
        return *temporary;
    case GCO_STRING:
        if (string_to_pcurve(static_cast<const GCO_String*>(record), temporary) != 0)
            *temporary = nullptr;
        return *temporary;
    default: return nullptr;
    }
}

// Samples are fractions of the knot range. With n distinct knots there are 10(n - 1) + 1 of them:
// knots 0, 1, 2, 4 give steps of 0.025, 0.025 and 0.05 in the three spans, 31 samples in all.
std::vector<double> deviation_samples(const GCO_Pcurve* pc)
{
    std::vector<double> t;
    int n = 0;
    double* K = nullptr;
    // Knots closer than 1e-7 of the knot range are one.
    if (pc && pc->knots && pc->npoints + pc->degree - 1 > 0)
        K = distinct_knot_values(pc->knots, pc->npoints + pc->degree - 1, pc->degree, &n);
    // The range test keeps the division below from a zero range; such a curve falls back to the
    // fixed samples.
    if (K && n >= MANY_KNOTS && K[n - 1] > K[0]) {
        t.push_back(0.0);
        const double range = K[n - 1] - K[0];
        for (int j = 1; j < n; ++j) {
            const double step = 0.1 * (K[j] - K[j - 1]) / range;
            // Each value is a running sum, so the last one equals 1 only up to rounding.
            for (int s = 0; s < SPAN_STEPS; ++s) t.push_back(t.back() + step);
        }
    } else {
        for (int i = 0; i < FEW_KNOT_SAMPLES; ++i)
            t.push_back(i == 0 ? FEW_KNOT_FIRST
                               : (i == FEW_KNOT_SAMPLES - 1 ? FEW_KNOT_LAST : i * FEW_KNOT_STEP));
    }
    free(K);
    return t;
}

namespace {

// The surface points along the entry's (u,v) curve, each measured to the 3D curve; the farthest
// kept. -1 on any failure.
int farthest_from_curve(GCO_Data* slots, int surface, GCO_Pcurve* uv_curve, GCO_Pcurve* curve,
                        double tol, Edge_Curve_Deviation* out)
{
    // The samples follow the spans of the 3D curve, yet the (u,v) curve is evaluated at them. Both
    // are thus walked by the same fractions.
    std::vector<double> t = deviation_samples(curve);
    const int n = (int)t.size();
    std::vector<double> uv3(3 * (size_t)n), uv(2 * (size_t)n), pts(3 * (size_t)n);
    if (eval_pcurve_pts(uv_curve, n, t.data(), 1, uv3.data()) != 0) return -1;
    for (int i = 0; i < n; ++i) {
        // The evaluator writes three coordinates a point and the surface wants (u, v) pairs, so
        // the third is dropped.
        uv[2 * i] = uv3[3 * i];
        uv[2 * i + 1] = uv3[3 * i + 1];
    }
    if (eval_surface_pts(slots, surface, n, uv.data(), pts.data()) != 0) return -1;
    // Starting below zero lets the first sample be recorded even when its distance is 0.
    out->deviation = -1.0;
    for (int i = 0; i < n; ++i) {
        double foot[3], param = 0.0, d = 0.0;
        // The foot is sought along the curve rather than taken at the same fraction, so param_3d
        // and param_2d may differ without any deviation.
        if (project_point_to_pcurve_tol(curve, &pts[3 * i], PROJECTION_FACTOR * tol, foot, &param,
                                        &d) != 0)
            return -1;
        if (d <= out->deviation) continue; // a later equal distance does not replace one
        out->deviation = d;
        out->edge_point = vec_at(foot);
        out->param_3d = param;
        out->param_2d = t[i];
    }
    return 0;
}

} // namespace

// Returns -2 for a bad entry or one without a (u,v) curve, and -1 for every other failure. The
// code from entry_curve is not passed on, so an entry without an edge ends as -1 here.
int edge_deviation_from_surface_curve(GCO_Data* slots, int num_slots, const GCO_Face* face,
                                      int entry, double tolerance, Edge_Curve_Deviation* out)
{
    if (!face || entry < 0 || entry >= (int)face_entry_count(face) || !face->edgecurve ||
        !face->edgecurve[entry])
        return -2;
    GCO_Pcurve* temporary = nullptr;
    int code = 0;
    GCO_Pcurve* curve = entry_curve(slots, num_slots, face, entry, &temporary, &code);
    if (!curve) return -1;
    const bool surface_ok = report_slot_type(slots, num_slots, face->surfid) != 0;
    int result = surface_ok ? farthest_from_curve(slots, face->surfid, face->edgecurve[entry],
                                                  curve, tolerance, out)
                            : -1;
    // The edge point found above is now projected back onto the surface. This gives the nearest
    // surface point, which need not be the sampled one, so surface_distance can be smaller than
    // deviation.
    if (result == 0) {
        const double P[3] = {out->edge_point.x, out->edge_point.y, out->edge_point.z};
        double at[9];
        result = project_point_to_surface(P, slots, face->surfid, PROJECTION_FACTOR * tolerance, 0,
                                          1, at, out->uv);
        out->surface_point = vec_at(at);
        out->surface_distance = distance3(out->edge_point, out->surface_point);
        if (result != 0) result = -1;
    }
    // Only a converted curve is released; a pcurve owned by a slot leaves temporary null.
    if (temporary) free_pcurve(&temporary);
    return result;
}

// The measure in the other direction: points of the 3D edge curve are projected onto the surface,
// so no (u,v) curve is needed. One failed projection ends the walk with -1, and out may then hold
// the farthest point found so far.
int edge_deviation_from_surface(GCO_Data* slots, int num_slots, const GCO_Face* face, int entry,
                                double tolerance, Edge_Surface_Deviation* out)
{
    GCO_Pcurve* temporary = nullptr;
    int code = 0;
    GCO_Pcurve* curve = entry_curve(slots, num_slots, face, entry, &temporary, &code);
    if (!curve) return code;
    std::vector<double> t = deviation_samples(curve);
    const int n = (int)t.size();
    std::vector<double> pts(3 * (size_t)n);
    int result = report_slot_type(slots, num_slots, face->surfid) != 0 &&
                         eval_pcurve_pts(curve, n, t.data(), 1, pts.data()) == 0
                     ? 0
                     : -1;
    // These values mark a result without a measured point. They are set only once a curve was
    // found, so after the early return out is untouched.
    out->deviation = -1.0;
    out->uv[0] = out->uv[1] = -1.0;
    out->param = -1.0;
    for (int i = 0; result == 0 && i < n; ++i) {
        double at[9], uv[2] = {0, 0};
        if (project_point_to_surface(&pts[3 * i], slots, face->surfid,
                                     PROJECTION_FACTOR * tolerance, 0, 1, at, uv) != 0) {
            result = -1;
            break;
        }
        const double d = distance3(vec_at(&pts[3 * i]), vec_at(at));
        // The strict comparison keeps the first of several equally distant samples.
        if (d <= out->deviation) continue;
        out->deviation = d;
        out->edge_point = vec_at(&pts[3 * i]);
        out->param = t[i];
        out->uv[0] = uv[0];
        out->uv[1] = uv[1];
        out->surface_point = vec_at(at);
    }
    if (temporary) free_pcurve(&temporary);
    return result;
}
