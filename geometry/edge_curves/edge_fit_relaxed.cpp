/*
 * Supplies the last resort of an edge fit and its diagnostics. The refit runs the span-wise cubic
 * with two global switches raised, then walks the spans that the caller's flags mark as failed and
 * prints how far the accepted curve lies from the edge at their inner samples. The sample dump
 * shares no data with the refit and is controlled by an environment variable. The switches are
 * shared state, so they are put back before any report line is computed.
 */
#include "geometry/edge_curves/edge_fit_relaxed.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/surface_settings.h"
#include "maths/vecmath.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

constexpr double kReportProjectionShare = 0.01;

// The forced fit, the two switches restored on every path.
int forced_fit(const Edge_Fit_Samples& s, const Edge_Fit_Pass& pass, GCO_Pcurve** out)
{
    const int saved_force = make_face_force, saved_now = force_fit_now;
    // The forced fit writes its flags here, so the caller's span_flags still name the spans to
    // report. The size leaves one entry to spare: 21 samples at 4 per span give 6 entries for 5
    // spans.
    std::vector<int> own_flags(static_cast<size_t>(s.count / (s.per_span > 0 ? s.per_span : 1)) +
                               1);
    make_face_force = 1;
    force_fit_now = 1;
    const int rc = fit_uv_cubic_spans(s, pass, out, own_flags.data());
    make_face_force = saved_force;
    force_fit_now = saved_now;
    return rc;
}

// The report lines of one failed span's inner samples.
int report_span(const Edge_Fit_Target& tg, const Edge_Fit_Samples& s, double tol, GCO_Pcurve* pc,
                int span)
{
    GCO_Data* slots = tg.block->gco_data;
    // The samples on the two span ends are left out: with 4 intervals per span, span 2 runs from
    // sample 8 to 12, and its 3 inner samples start at 9.
    const int inner = s.per_span - 1, first = span * s.per_span + 1;
    std::vector<double> pts(3 * static_cast<size_t>(inner)), uv(2 * static_cast<size_t>(inner)),
        P(3 * static_cast<size_t>(inner));
    // The pcurve is evaluated at the edge's own sample parameters, so each result can be compared
    // with the sample of the same index.
    if (eval_pcurve_pts(pc, inner, s.params + first, 0, pts.data()) != 0) return -1;
    for (int j = 0; j < inner; ++j) uv[2 * j] = pts[3 * j], uv[2 * j + 1] = pts[3 * j + 1];
    if (eval_surface_pts(slots, tg.surface_id, inner, uv.data(), P.data()) != 0) return -1;
    for (int j = 0; j < inner; ++j) {
        const double* p = &P[3 * j];
        const double* S = s.surface + 9 * (first + j);
        double foot[3], t = 0.0, dc = 0.0, dn = 0.0;
        if (project_point_to_curve_tol(slots, tg.curve_id, p, kReportProjectionShare * tol, foot,
                                       &t, &dc) != 0)
            return -1;
        vec_distance(Vec3{p[0], p[1], p[2]}, Vec3{S[0], S[1], S[2]}, &dn);
        // Written as a negation so that a NaN distance is skipped along with zero.
        if (!(dc > 0.0)) continue;
        print_info_message("dist to curve %f to normpt %f\n", dc, dn);
        print_info_message("      at %f %f %f, %f %f %f\n", p[0], p[1], p[2], S[0], S[1], S[2]);
    }
    return 0;
}

} // namespace

int refit_uv_relaxed_report(const Edge_Fit_Target& target, const Edge_Fit_Samples& samples,
                            const Edge_Fit_Pass& pass, GCO_Pcurve** out, const int* span_flags)
{
    if (forced_fit(samples, pass, out) != 0) return -1;
    const int spans = (samples.count - 1) / samples.per_span;
    for (int i = 0; i < spans; ++i)
        if (span_flags[i] != 0 && report_span(target, samples, pass.tol, *out, i) != 0) return -1;
    return 0;
}

void dump_edge_samples_debug(GCO_Block* block, int surface_id, int curve_id,
                             const double* curve_points, const double* surface_points,
                             const double* uv, int count)
{
    // a debugging switch, looked up only when a fit has been given up
    const char* debug = std::getenv("DEBUG_FIX_SOLID");
    if (!debug || std::strcmp(debug, "OFF") == 0) return;
    Vec3 o{0.0, 0.0, 0.0};
    // The origin is subtracted only for a GCO_PSURFACE; for another surface type o stays zero and
    // the coordinates are printed as they are.
    const GCO_Psurface* ps =
        static_cast<const GCO_Psurface*>(block_record(block, surface_id, GCO_PSURFACE));
    if (ps) o = ps->origin;
    print_info_message("UV\n");
    for (int i = 0; i < count; ++i) print_info_message("X %f Y %f,\n", uv[2 * i], uv[2 * i + 1]);
    print_info_message("Curve and surface normal points relative to surface origin\n");
    for (int i = 0; i < count; ++i) {
        const double* C = curve_points + 3 * i;
        const double* S = surface_points + 3 * i;
        print_info_message("X %f Y %f Z %f,   X %f Y %f Z %f,\n", C[0] - o.x, C[1] - o.y,
                           C[2] - o.z, S[0] - o.x, S[1] - o.y, S[2] - o.z);
    }
    print_info_message("Surface %d\n", surface_id);
    print_surface(block->gco_data, surface_id);
    print_info_message("Curve %d\n", curve_id);
    print_curve(block->gco_data, curve_id);
}
