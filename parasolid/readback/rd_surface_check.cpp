// The surface check of faces read back: ZID check points and edge samples moved onto the kernel
// entities they came from and stored as FACET_POINT attributes.
#include "parasolid/readback/rd_surface_check.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/attributes/output_prep.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_params.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/prep/readback_faces/face_check_points.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Floor for the tolerance taken from the environment only; settle_surface_check_tolerance replaces
// a smaller one by the default.
constexpr double SMALLEST_FACET_TOL = 1e-5;
constexpr double DEFAULT_FACET_TOL_MM = 0.01;
// In model units, since it is compared with the distance ps_face_min_distance has already
// converted. At or below it a sample keeps the position it had.
constexpr double ON_FACE = 1e-6;
constexpr double BOX_RATIO_LOW = 0.95, BOX_RATIO_HIGH = 1.05, BOX_END_SHIFT = 0.05;
constexpr double GCO_PROJECTION_TOL = 1e-6;
// Radians, about 29 degrees between neighbouring edge samples.
constexpr double MAX_TURN = 0.51;
constexpr double MAX_DISTANCE_MM = 10.0;
// Radians, about one degree: below this angle between their normals the two faces of an edge count
// as tangent.
constexpr double TANGENT_FACES = 0.01745;
constexpr double NORMAL_TOL_MM = 0.001;
// Divides units_factor to give metres per model unit: with units_factor 25.4 one model unit is
// 0.0254 m.
constexpr double METRES_PER_MM = 1000.0;
constexpr double SPAN_STRETCH = 1.025;
// The conic sampler starts from nine evenly spaced parameters, so its first estimate of length and
// turning is local to an eighth of the curve.
constexpr int FIRST_SPANS = 8; // spans of the first pass of the conic sampler
// Below these the samples are cut by turning and distance.
constexpr double MAX_TURN_UNLIMITED = 3.14159;
constexpr double MAX_DISTANCE_UNLIMITED = 1000.0;
// Bounds of the refinement of curve samples.
constexpr int MAX_REFINE_PASSES = 20;
// Tested before a further cut, not while cutting, so one last pass can still take the list past
// this size.
constexpr size_t MAX_SAMPLES = 1000000;

// Millimetres to model units: 0.01 mm with units_factor 25.4 gives about 0.000394. A units_factor
// of zero or below leaves the value as it is, which avoids the division.
double per_unit(double mm)
{
    return units_factor > 0 ? mm / units_factor : mm;
}

bool diags()
{
    return read_diags != 0;
}

// A kernel point and its minimum body at p (kernel units). false when either fails.
bool make_point_body(const double p[3], int* point, int* body)
{
    // Both tags are zeroed before the kernel is called, so after a failure they tell
    // delete_point_body how far the creation got. Callers therefore call delete_point_body after a
    // failure too: the point may exist without its body.
    PK_POINT_sf_t sf{{p[0], p[1], p[2]}};
    *point = 0;
    *body = 0;
    return PK_POINT_create(&sf, point) == 0 && PK_POINT_make_minimum_body(*point, body) == 0;
}

void delete_point_body(int point, int body)
{
    // One deletion is enough when there is a body, because the point then belongs to it. The bare
    // point is deleted only when no body was made from it, and nothing is done when both tags are
    // zero.
    if (body)
        PK_ENTITY_delete(1, &body);
    else if (point)
        PK_ENTITY_delete(1, &point);
}

// The ZID and kernel (u,v) boxes agree: not a plane, both found, ranges within 5% and ends within
// 5% of the ZID range.
bool boxes_match(bool plane, bool have_zid, const UvBox& z, const PK_UVBOX_t& k)
{
    // Without a match check_one_sample neither clamps the parameters nor evaluates the surface
    // again; the sample keeps its facet position.
    if (plane || !have_zid) return false;
    const double zlo[2] = {z.umin, z.vmin}, zhi[2] = {z.umax, z.vmax};
    for (int c = 0; c < 2; ++c) {
        // The kernel box stores both low ends first, then both high ends: param[0] and param[2]
        // bound u, param[1] and param[3] bound v.
        const double zr = zhi[c] - zlo[c], kr = k.param[2 + c] - k.param[c];
        // An empty or reversed ZID range cannot serve as the divisor below, so it counts as no
        // match.
        if (zr <= 0) return false;
        const double ratio = kr / zr;
        if (ratio < BOX_RATIO_LOW || ratio > BOX_RATIO_HIGH) return false;
        // The ratio alone would accept a box of the right length in the wrong place. With a ZID
        // range 0..10, a kernel range 0.2..9.9 passes (ratio 0.97, shifts 0.2 and 0.1 against
        // 0.5), while 1..11 has ratio 1 but fails on its shift of 1.
        if (std::fabs(k.param[c] - zlo[c]) > BOX_END_SHIFT * zr ||
            std::fabs(k.param[2 + c] - zhi[c]) > BOX_END_SHIFT * zr)
            return false;
    }
    return true;
}

// The face's state over its samples.
struct Face_Check {
    GCO_Data* slots;
    int face_id;
    // The kernel tag, taken from the face slot's he_id. Zero or below turns the kernel step off
    // for each sample.
    int tag;
    int surface;
    // Entity type of the slot that holds the surface; stays 0 when that slot is missing or has no
    // header.
    int zid_type;
    PK_UVBOX_t kbox{};
    // Set once by face_boxes. When true the two parametrisations are taken as the same, so kernel
    // limits may be applied to ZID parameters.
    bool match = false;
    // Sticky: after the first failure kernel_point_for_sample makes no more kernel calls for this
    // face, and the failing status is what check_face_facet_points returns.
    int status = 0; // of the last kernel step
};

// Only prints. It measures the first sample by a second route, PK_TOPOL_range from a temporary
// point body, so the log can be compared with the distance the check itself uses; nothing found
// here reaches the stored rows.
void trace_first_sample(Face_Check& c, const double P[3])
{
    print_debug_message("<SURF_CHCK> - UV minmax from PK_FACE_find_uvbox = (%f %f) (%f %f)\n",
                        c.kbox.param[0], c.kbox.param[2], c.kbox.param[1], c.kbox.param[3]);
    const double k[3] = {P[0] / scale_factor, P[1] / scale_factor, P[2] / scale_factor};
    int point = 0, body = 0;
    if (make_point_body(k, &point, &body)) {
        PK_range_result_t r{};
        if (PK_TOPOL_range(body, c.tag, &r) == 0) {
            // The range call is given the point body first and the face second, so end[1] is the
            // end that lies on the face.
            const PK_range_end_t& e = r.end[1];
            print_debug_message("<SURF_CHCK> - Dist from PK_TOPOL_range = %f\n",
                                r.distance * scale_factor);
            print_debug_message("<SURF_CHCK> - Pt on surf from PK_TOPOL_range = %f %f %f\n",
                                e.vector[0] * scale_factor, e.vector[1] * scale_factor,
                                e.vector[2] * scale_factor);
            print_debug_message("<SURF_CHCK> - UV on surf from PK_TOPOL_range = %f %f\n",
                                e.parameters[0], e.parameters[1]);
        }
    }
    delete_point_body(point, body);
    if (c.tag > 0) {
        int surf = 0, sense = 0, ifail = 0, type = 0;
        double pt[3], dir[3], r1 = 0, r2 = 0;
        IDSOFF(&c.tag, &surf, &sense, &ifail);
        // Asked for only when IDSOFF gave a surface; otherwise the line below prints type 0.
        if (ifail == 0) OUTSUR(&surf, &type, pt, dir, &r1, &r2, &sense, &ifail);
        print_debug_message("<SURF_CHCK> - Face gco id %d has surface type = %d (gco surf_type "
                            "= %d)\n",
                            c.face_id, type, c.zid_type);
    }
}

// The kernel point for one sample (steps d and e); Q takes the position kept.
void kernel_point_for_sample(Face_Check& c, const double P[3], const double uv[2], double Q[3])
{
    double d = 0, N[3];
    // Skipped for a face without a kernel tag and after an earlier failure on the same face. Q
    // then keeps what the caller put there, the ZID position.
    if (c.tag > 0 && c.status == 0) {
        c.status = ps_face_min_distance(c.tag, P, uv, &d, N);
        bool ok = c.status == 0;
        if (ok && diags()) {
            double foot[9], fuv[2] = {uv[0], uv[1]};
            ok = project_point_to_surface(N, c.slots, c.surface, GCO_PROJECTION_TOL, 1, 0, foot,
                                          fuv) == 0;
            if (ok) {
                // the kernel's point brought back onto the ZID surface, against the sample
                const double g = std::sqrt((foot[0] - P[0]) * (foot[0] - P[0]) +
                                           (foot[1] - P[1]) * (foot[1] - P[1]) +
                                           (foot[2] - P[2]) * (foot[2] - P[2]));
                if (d > 2 * g) {
                    print_debug_message("<SURF_CHCK> - Dist of PS move = %f\n", d);
                    d = g;
                }
                print_debug_message("<SURF_CHCK> - Dist from PS = %f\n", d);
                print_debug_message("<SURF_CHCK> - Pt on surf from PS = %f %f %f\n", N[0], N[1],
                                    N[2]);
            }
        }
        if (ok) {
            // A point already on the kernel face within ON_FACE is not replaced, so conversion to
            // metres and back adds no rounding noise to it.
            if (d > ON_FACE) std::memcpy(Q, N, sizeof N);
            return;
        }
    }
    print_debug_message("<SURF_CHCK> - Using gco to calc surface point\n");
}

// Sample k at point index i: its position moved where the kernel says, the row appended.
int check_one_sample(Face_Check& c, const OGL_Fsurf* fs, long long i, bool first)
{
    // Works on copies, as fs is read only: clamping and evaluation below must not alter the facet
    // data.
    double P[3], uv[2] = {fs->uv[2 * i], fs->uv[2 * i + 1]};
    std::memcpy(P, fs->points + 3 * i, sizeof P);
    if (diags())
        print_debug_message("<SURF_CHCK> - Point id[%d] = %f %f %f\n", static_cast<int>(i), P[0],
                            P[1], P[2]);
    if (first && diags()) trace_first_sample(c, P);
    // The clamp pulls parameters that the ZID box allows but the kernel box does not back inside.
    // With a kernel u range 0.2..9.9 a sample at u = 10 moves to 9.9, and P is evaluated again so
    // that position and parameters still belong together.
    if (c.match) {
        uv[0] = std::clamp(uv[0], c.kbox.param[0], c.kbox.param[2]);
        uv[1] = std::clamp(uv[1], c.kbox.param[1], c.kbox.param[3]);
        eval_surface_pts(c.slots, c.surface, 1, uv, P);
    }
    if (diags()) {
        print_debug_message("<SURF_CHCK> - Dist from gco = %f\n", 0.0);
        print_debug_message("<SURF_CHCK> - Pt on surf from gco = %f %f %f\n", P[0], P[1], P[2]);
        print_debug_message("<SURF_CHCK> - UV on surf from gco = %f %f\n", uv[0], uv[1]);
    }
    // Starts as the ZID point, so a failed or skipped kernel step still leaves a usable position
    // to store. The parameters stored beside it are those of P, even when Q has been moved.
    double Q[3] = {P[0], P[1], P[2]};
    kernel_point_for_sample(c, P, uv, Q);
    // One row is stored per sample, moved or not. A failure here ends the face's check, with the
    // rows already added left in place.
    if (add_facet_point_attribute(c.slots, c.face_id, Q, uv) != 0) {
        print_error_message("Error: in malloc/realloc for facet attr points\n");
        return -1;
    }
    return 0;
}

// The ZID and kernel boxes of the face, compared.
void face_boxes(Face_Check& c, const GCO_Face* face)
{
    UvBox z{};
    const bool have_zid = face_uv_box(face, &z) == 0;
    if (diags()) {
        if (!have_zid)
            print_error_message("UV extents calculation failure\n");
        else
            print_debug_message("UV extents from gco = %f %f %f %f\n", z.umin, z.umax, z.vmin,
                                z.vmax);
    }
    // A failure is reported but does not stop the check: match stays false and the samples keep
    // their facet positions.
    const int err = PK_FACE_find_uvbox(c.tag, &c.kbox);
    if (err != 0) print_error_message("Error %d finding face %d UV box\n", err, c.tag);
    c.match = err == 0 && boxes_match(c.zid_type == GCO_PLANE, have_zid, z, c.kbox);
}

// find_attribute returns 0 when the attribute exists; the row number it also gives is not needed
// here.
bool has_facet_points(GCO_Data* slots, int id)
{
    int row = 0;
    return find_attribute(slots, id, GCO_ATTR_FACET_POINT_CODE, &row) == 0;
}

// Null for a slot without a header or holding another kind of entity. The id is used as an index
// without a range test, so the caller must pass a valid slot number.
const GCO_Face* face_of(GCO_Data* slots, int id)
{
    return slots[id].header && slots[id].header->entity_type == GCO_FACE
               ? static_cast<const GCO_Face*>(slots[id].entity)
               : nullptr;
}

// Every edge entry above 0 of the face without FACET_POINT yet.
void check_face_edges(GCO_Block* block, const GCO_Face* face)
{
    int entries = 0;
    // edgeptr holds the edges of the domains one after another, so the counts are summed to walk
    // them in one loop. A domain count below 1 is read as one domain.
    for (int d = 0; d < std::max(face->ndom, 1); ++d) entries += face->nedges[d];
    for (int i = 0; i < entries; ++i) {
        const int e = std::abs(face->edgeptr[i]);
        // Entries of zero or below are passed over, as are numbers beyond the block's entities.
        if (face->edgeptr[i] <= 0 || e >= block->num_ents) continue;
        if (!block->gco_data[e].header || block->gco_data[e].header->entity_type != GCO_EDGE)
            continue;
        // An edge shared by two checked faces is sampled for the first one only. An edge for which
        // no point was kept has no attribute, so its second face samples it again. The edge's
        // status does not reach the face's result.
        if (!has_facet_points(block->gco_data, e)) check_edge_facet_points(block->gco_data, e);
    }
}

// Points and first derivatives of a curve at n parameters (6 doubles each).
using Eval_Derivs = int (*)(void* curve, int n, const double* t, double* out);

// Wraps the conic evaluator in the signature refine_samples expects. The 1 selects the normalised
// parameter, 0 to 1 over the conic's extent, which sample_conic_points steps through.
int eval_conic_d(void* curve, int n, const double* t, double* out)
{
    return eval_conic_pts_derivs(static_cast<const GCO_Conic*>(curve), n, t, 1, out);
}
// At the pcurve's own parameters (the facetting's breakpoints are in them).
int eval_pcurve_raw(void* curve, int n, const double* t, double* out)
{
    return eval_pcurve_derivs_by_kind(static_cast<GCO_Pcurve*>(curve), n, t, 0, out);
}

// Angle in radians between two derivative vectors, whatever their lengths.
double turn_between(const double* d0, const double* d1)
{
    const double n0 = std::sqrt(d0[0] * d0[0] + d0[1] * d0[1] + d0[2] * d0[2]);
    const double n1 = std::sqrt(d1[0] * d1[0] + d1[1] * d1[1] + d1[2] * d1[2]);
    // A vanishing derivative has no direction. Reporting no turning leaves such a span to the
    // distance and chord limits.
    if (n0 <= 0 || n1 <= 0) return 0;
    const double c = (d0[0] * d1[0] + d0[1] * d1[1] + d0[2] * d1[2]) / (n0 * n1);
    // Rounding can put the cosine of parallel vectors just above 1, where acos has no value; hence
    // the clamp.
    return std::acos(std::clamp(c, -1.0, 1.0));
}

// What samples of a curve keep to: the largest distance and turning between neighbours and, when
// above 0, the chord height.
struct Sample_Limits {
    double chord_tol, max_angle, max_distance;
};

// Distance from p to the segment a..b, not to the endless line. For a = (0,0,0), b = (10,0,0), p =
// (4,3,0) the foot is at s = 0.4 and the result is 3. When a and b coincide, s is 0 and the result
// is the distance to a.
double chord_offset(const double* a, const double* b, const double* p)
{
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    const double s =
        dd > 0 ? std::clamp((w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / dd, 0.0, 1.0) : 0.0;
    const double q[3] = {w[0] - s * d[0], w[1] - s * d[1], w[2] - s * d[2]};
    return std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
}

// The parts the span t0..t1 (its ends a and b: point and derivative) is cut into: by its length
// over the largest distance (times 1.025) and its turning over the largest angle; halved when
// the curve strays further than the chord tolerance from the chord at its quarter points.
int span_parts(void* curve, Eval_Derivs eval, double t0, double t1, const double* a,
               const double* b, const Sample_Limits& l, int* parts)
{
    const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                 (b[2] - a[2]) * (b[2] - a[2]));
    double n = 1;
    // The stretch allows for parts of uneven length: a span of 20 with a limit of 10 gives 2 x
    // 1.025 = 2.05, so 3 parts and not 2 that might just miss the limit. A span of 25 gives 2.56,
    // also 3.
    if (l.max_distance > 0 && len > l.max_distance)
        n = std::ceil(len / l.max_distance * SPAN_STRETCH);
    const double turn = turn_between(a + 3, b + 3);
    // The stricter of the two limits wins. A turning of 1.2 at a limit of 0.51 gives 2.35, so 3
    // parts, unless the length already asked for more.
    if (l.max_angle > 0 && turn > l.max_angle) n = std::max(n, std::ceil(turn / l.max_angle));
    // Costs a further evaluation of three points, so it runs only when neither length nor turning
    // has cut the span. Quarter points are tried as well as the middle because an S-shaped span
    // can cross its chord at the middle.
    if (l.chord_tol > 0 && n < 2) {
        const double q[3] = {t0 + 0.25 * (t1 - t0), t0 + 0.5 * (t1 - t0), t0 + 0.75 * (t1 - t0)};
        double inner[18];
        if (eval(curve, 3, q, inner) != 0) return -1;
        for (int k = 0; k < 3 && n < 2; ++k)
            if (chord_offset(a, b, inner + 6 * k) > l.chord_tol) n = 2;
    }
    *parts = static_cast<int>(n);
    return 0;
}

// Points at the parameters t, then every span that breaks a limit cut (span_parts) and the
// points evaluated again, until every span keeps the limits: one pass cuts a span by the
// parameter, which leaves uneven parts of a curve whose speed or turning varies along it.
int refine_samples(void* curve, Eval_Derivs eval, std::vector<double> t, const Sample_Limits& l,
                   int* count, double** points)
{
    // With no limit in force the given parameters are evaluated once and returned as they are.
    const bool limited = l.max_angle < MAX_TURN_UNLIMITED ||
                         l.max_distance < MAX_DISTANCE_UNLIMITED || l.chord_tol > 0;
    std::vector<double> pd;
    for (int pass = 0;; ++pass) {
        // Evaluation comes before the exits below, so whenever the loop ends pd holds exactly the
        // points of the current t. Moving it after the swap's test would let the two get out of
        // step.
        pd.assign(6 * t.size(), 0.0);
        if (eval(curve, static_cast<int>(t.size()), t.data(), pd.data()) != 0) return -1;
        // The pass limit ends curves that never settle, for instance at a jump in direction where
        // the turning stays the same however finely the span is cut. The points reached so far are
        // then returned as a success, though some spans may still break a limit.
        if (!limited || pass == MAX_REFINE_PASSES || t.size() > MAX_SAMPLES) break;
        std::vector<double> params = {t[0]};
        for (size_t i = 0; i + 1 < t.size(); ++i) {
            int parts = 1;
            if (span_parts(curve, eval, t[i], t[i + 1], &pd[6 * i], &pd[6 * (i + 1)], l, &parts) !=
                0)
                return -1;
            // Ends each span exactly where the next begins, so parameters from earlier passes are
            // kept (up to rounding) and no span end is entered twice.
            for (int k = 1; k <= parts; ++k) params.push_back(t[i] + (t[i + 1] - t[i]) * k / parts);
        }
        // Each span adds at least one parameter, so an equal size means that no span was cut and
        // the limits hold.
        if (params.size() == t.size()) break;
        t.swap(params);
    }
    // Plain malloc, because the array goes to the caller, who releases it with free. Only the
    // positions are copied; the derivatives served the turning test.
    double* p = static_cast<double*>(std::malloc(sizeof(double) * 3 * t.size()));
    if (!p) return -1;
    for (size_t k = 0; k < t.size(); ++k) std::memcpy(p + 3 * k, &pd[6 * k], 3 * sizeof(double));
    *count = static_cast<int>(t.size());
    *points = p;
    return 0;
}

// The facetting's steps of a pcurve at the chord tolerance: its breakpoints, each interval cut
// into the steps the distribution gives it. false when there is no distribution.
bool pcurve_step_params(GCO_Pcurve* pc, double chord_tol, std::vector<double>* t)
{
    const int size = pcurve_step_capacity(pc);
    // No capacity means no breakpoints to work from, and sample_pcurve_points then fails.
    if (size <= 0) return false;
    std::vector<double> counts(size), params(size);
    std::vector<int> flags(size);
    int last = 0;
    // the facetting reads its tolerance from the shared setting: the chord tolerance stands in
    const double saved = surf_facet_tol;
    surf_facet_tol = chord_tol;
    const int rc = pcurve_facet_params(pc, counts.data(), params.data(), flags.data(), &last);
    surf_facet_tol = saved;
    if (rc != 0 || last < 1) return false;
    t->assign(1, params[0]);
    for (int k = 0; k < last; ++k) {
        // counts is cumulative, so the difference is the number of steps in the interval. Taking
        // 0.01 off keeps rounding from adding a step: 2.0 to 5.005 gives 2.995 and so 3 steps, not
        // 4. At least one step is made, so every breakpoint is kept.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(counts[k + 1] - counts[k] - 0.01)));
        for (int j = 1; j <= steps; ++j)
            t->push_back(params[k] + (params[k + 1] - params[k]) * j / steps);
    }
    return true;
}

} // namespace

// Spreads n picks evenly from index 0: 4 picks out of 10 give 0, 2, 5 and 7. With n equal to count
// each index is picked once, and for n up to count the result stays below count and does not
// repeat.
long long surface_check_sample_index(long long k, long long count, long long n)
{
    // 64 bits: k x count passes 2^31 from about 46,000 points on.
    return n > 0 ? k * count / n : 0;
}

void reset_surface_check_settings()
{
    // The tolerance is worked out again only while this shared setting is negative.
    surf_facet_tol = KVN_FACET_TOL_UNSET;
}

double settle_surface_check_tolerance()
{
    // Zero counts as settled too. After the first settling this return is taken, so the info lines
    // below appear once until the setting is reset.
    if (surf_facet_tol >= 0) return surf_facet_tol;
    const Readback_Environment& env = readback_environment;
    const double fallback = per_unit(DEFAULT_FACET_TOL_MM);
    if (readback_facet_tol > 0) {
        surf_facet_tol = readback_facet_tol;
    } else if (env.facet_tol_set) {
        surf_facet_tol = env.facet_tol;
        if (env.facet_tol < SMALLEST_FACET_TOL) {
            print_error_message("<INFO> - Error - facet tol supplied %f too small, using default "
                                "'0.01/units' = %f\n",
                                env.facet_tol, fallback);
            surf_facet_tol = fallback;
        }
    } else {
        surf_facet_tol = fallback;
    }
    print_info_message("<SURF_CHCK> - Facetting tol set to '%f'\n", surf_facet_tol);
    print_info_message("<SURF_CHCK>    - can be set with command-line arg 'facet_tol'\n");
    print_info_message("<SURF_CHCK>    -  or, env variable 'KWL_SURF_FACET_TOL'\n");
    return surf_facet_tol;
}

// Runs the face first and its edges second. The result reports the face only; what the edges
// return is dropped.
int check_ps_faces_against_facets(GCO_Block* block, int face_id)
{
    settle_surface_check_tolerance();
    if (!block || face_id < 0 || face_id >= block->num_ents) return -1;
    const GCO_Face* face = face_of(block->gco_data, face_id);
    if (!face) return -1;
    if (ps_kwl_debug)
        print_debug_message("<SURF_CHCK> - solid %d face gco_id %d he_id %d\n", face->solid,
                            face_id, block->gco_data[face_id].he_id);
    OGL_Fsurf fs;
    clear_ogl_fsurf(&fs);
    // Not a reason to stop: points that did reach fs are still checked, and the edges do not
    // depend on them at all.
    if (create_check_face_facets(block, face_id, &fs) != 0)
        print_info_message("<SURF_CHCK> - Error in processing face %d of solid %d\n", face_id,
                           face->solid);
    int result = 0;
    if (fs.npts > 0) {
        if (ps_kwl_debug)
            print_debug_message("<SURF_CHCK> - face %d fsol points total %d\n", face_id, fs.npts);
        result = check_face_facet_points(block->gco_data, face_id, &fs);
    }
    free_ogl_fsurf(&fs);
    // the face's slots may have moved when the attribute rows grew: read it again
    face = face_of(block->gco_data, face_id);
    if (face) check_face_edges(block, face);
    return result;
}

int check_face_facet_points(GCO_Data* slots, int face_id, const OGL_Fsurf* fs)
{
    const GCO_Face* face = face_of(slots, face_id);
    // Nothing to check counts as success, not as an error.
    if (!face || !fs || fs->npts <= 0 || !fs->points || !fs->uv) return 0;
    Face_Check c{slots, face_id, slots[face_id].he_id, face->surfid, 0};
    if (c.surface >= 0 && slots[c.surface].header)
        c.zid_type = slots[c.surface].header->entity_type;
    face_boxes(c, face);
    const long long most = readback_environment.max_facets;
    // A limit of zero or below means no limit, and a limit above the number of points has no
    // effect, so n never exceeds npts.
    const long long n = most > 0 && most < fs->npts ? most : fs->npts;
    if (diags()) print_debug_message("<SURF_CHCK> - No. of points = %d\n", static_cast<int>(n));
    for (long long k = 0; k < n; ++k) {
        // With a limit of 4 and 10 points the samples are points 0, 2, 5 and 7, so they cover the
        // whole face and not just its first points.
        const long long i = surface_check_sample_index(k, fs->npts, n);
        if (check_one_sample(c, fs, i, k == 0) != 0) return -1;
    }
    return c.status;
}

// Puts the face in a kernel tag list and asks for the point on it closest to the given one. The
// outputs are written only on success, so a caller must not read them after -1.
int ps_face_min_distance(int face_tag, const double point[3], const double uv[2], double* distance,
                         double nearest[3])
{
    // Kernel lengths are in metres. With units_factor 1 a coordinate of 250 goes in as 0.25, and
    // distance and point are divided by the same factor on the way back.
    const double to_m = units_factor / METRES_PER_MM;
    const double P[3] = {point[0] * to_m, point[1] * to_m, point[2] * to_m};
    int list = 0, ifail = 0;
    // The kernel interface takes its arguments by address, so even constants need a variable.
    // Positions in a kernel list count from 1.
    const int type = KI_list_tags, one = 1, at = 1;
    CRLIST(&type, &list, &ifail);
    if (ifail != 0) {
        print_error_message("<INFO> - Error creating list for mindist faces calc\n");
        return -1;
    }
    PTTGLI(&list, &at, &one, &face_tag, &ifail);
    if (ifail != 0) {
        print_error_message("<INFO> - Error writing tag_list for faces\n");
        return -1;
    }
    double d = 0, Q[3], params[2];
    int near_list = 0;
    CLPTEN(P, &list, &d, Q, params, &near_list, &ifail);
    if (ifail == 0) {
        *distance = d / to_m;
        for (int k = 0; k < 3; ++k) nearest[k] = Q[k] / to_m;
        if (ps_kwl_debug)
            print_debug_message("<INFO> - Face (PS tag %d), Min Pt (%f %f %f) - min dist = %f\n",
                                face_tag, nearest[0], nearest[1], nearest[2], *distance);
        return 0;
    }
    print_info_message("<INFO> - Error %d getting min dist from PS face %d\n", ifail, face_tag);
    // After a failure the face's surface is tried, ignoring the face's bounds, to show in the log
    // whether a point can be found there. The result is still -1, since such a point may lie
    // outside the face.
    int surf = 0, sense = 0;
    IDSOFF(&face_tag, &surf, &sense, &ifail);
    if (ifail != 0) {
        print_info_message("<INFO> - Error %d getting surf tag for face \n", ifail);
        return -1;
    }
    double found[2] = {uv[0], uv[1]}, foot[3];
    ENPAPS(&surf, P, found, foot, &ifail);
    if (ifail == 0) {
        print_info_message("<INFO> - Surface point located\n");
        print_info_message("<INFO> -  Pt (%f %f %f) surf_tag = %d, face tag = %d\n", foot[0],
                           foot[1], foot[2], surf, face_tag);
    }
    return -1;
}

int face_normals_angle_at_point(GCO_Data* slots, int edge_id, const double point[3], double* angle)
{
    const GCO_Edge* edge = slots[edge_id].header && slots[edge_id].header->entity_type == GCO_EDGE
                               ? static_cast<const GCO_Edge*>(slots[edge_id].entity)
                               : nullptr;
    // An edge with one face, or more than two, has no single angle to give.
    if (!edge || edge->nface != 2) return -1;
    const double tol = per_unit(NORMAL_TOL_MM);
    // Two surface normals, one for each face, each taken where the given point projects onto that
    // face's surface.
    Vec3 normal[2];
    for (int f = 0; f < 2; ++f) {
        const GCO_Face* face = edge->faceid[f] >= 0 ? face_of(slots, edge->faceid[f]) : nullptr;
        if (!face) return -1;
        double foot[9], uv[2] = {0, 0};
        if (project_point_to_surface(point, slots, face->surfid, tol, 0, 0, foot, uv) != 0)
            return -1;
        double d[9];
        // d holds the point in its first three values, then the u derivative, then the v
        // derivative.
        if (eval_surface_pts_derivs(slots, face->surfid, 1, uv, d) != 0) return -1;
        const Vec3 su{d[3], d[4], d[5]}, sv{d[6], d[7], d[8]};
        // Fails where the derivatives give no usable normal, such as at a pole where one of them
        // vanishes.
        if (vec_cross_unit(su, sv, &normal[f], tol) != 0) return -1;
    }
    const double c =
        normal[0].x * normal[1].x + normal[0].y * normal[1].y + normal[0].z * normal[1].z;
    *angle = std::fabs(std::acos(std::clamp(c, -1.0, 1.0)));
    return 0;
}

int check_edge_facet_points(GCO_Data* slots, int edge_id)
{
    const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[edge_id].entity);
    const int curve = edge ? edge->curvid : -1;
    // An edge without a curve record has nothing to sample.
    if (curve < 0 || !slots[curve].header) return -1;
    int n = 0;
    double* samples = nullptr;
    // Samples are at most 10 mm apart, converted to model units, and turn by at most 0.51 radians.
    if (sample_curve_points(slots[curve].entity, slots[curve].header->entity_type,
                            settle_surface_check_tolerance(), MAX_TURN, per_unit(MAX_DISTANCE_MM),
                            &n, &samples) != 0)
        return -1;
    const int tag = slots[edge_id].he_id;
    std::vector<double> kept;
    int status = 0;
    for (int k = 0; k < n; ++k) {
        const double* P = samples + 3 * k;
        const double K[3] = {P[0] / scale_factor, P[1] / scale_factor, P[2] / scale_factor};
        int point = 0, body = 0;
        PK_range_result_t r{};
        // Overwritten at each sample, unlike the sticky status of a face: a failed sample is left
        // out, the next is still tried, and the value returned belongs to the last one.
        status = make_point_body(K, &point, &body) ? PK_TOPOL_range(body, tag, &r) : -1;
        // Done before the status test so that a failed sample leaves no temporary body behind in
        // the kernel.
        delete_point_body(point, body);
        if (status != 0) continue;
        print_info_message("<INFO> - Edge (PS tag %d), ZID Min Pt (%f %f %f)\n", tag, P[0], P[1],
                           P[2]);
        const double* E = r.end[1].vector;
        const double M[3] = {E[0] * scale_factor, E[1] * scale_factor, E[2] * scale_factor};
        print_info_message("<INFO> - Edge (PS tag %d), PS Min Pt (%f %f %f) Minimum Distance %f\n",
                           tag, M[0], M[1], M[2], r.distance * scale_factor);
        double angle = 0;
        // The point is dropped only when an angle was found and is below one degree or so. When no
        // angle can be given, as for an edge with one face, the point is kept.
        if (face_normals_angle_at_point(slots, edge_id, M, &angle) == 0 && angle < TANGENT_FACES)
            continue;
        kept.insert(kept.end(), M, M + 3);
    }
    std::free(samples);
    // The count passed is of doubles, three for each point. With no point kept no attribute is
    // written, so has_facet_points stays false for this edge.
    if (!kept.empty())
        add_named_double_array_attribute(slots, edge_id, GCO_ATTR_FACET_POINT_CODE,
                                         GCO_ATTR_FACET_POINT_NAME, static_cast<int>(kept.size()),
                                         kept.data());
    return status;
}

// Keeps each stored point of the string and fills long gaps with evenly spaced points on the
// straight line between neighbours.
int sample_string_points(const void* string, double max_distance, int* count, double** points)
{
    const GCO_String* s = static_cast<const GCO_String*>(string);
    std::vector<double> out;
    // Carried over from one section to the next, so a gap between sections is filled like any
    // other. It points into the string's own arrays and not into out, which may move as it grows.
    const double* last = nullptr;
    for (int i = 0; i < s->nsections; ++i) {
        const GCO_String_Section& sec = s->sections[i];
        for (int k = 0; k < sec.npts; ++k) {
            const double* p = sec.points + 3 * k;
            if (last) {
                const double len = std::sqrt((p[0] - last[0]) * (p[0] - last[0]) +
                                             (p[1] - last[1]) * (p[1] - last[1]) +
                                             (p[2] - last[2]) * (p[2] - last[2]));
                // A gap of 25 with a limit of 10 gives 3 parts, so 2 points are put in between. A
                // limit of zero or below puts in none.
                const int parts = max_distance > 0 && len > max_distance
                                      ? static_cast<int>(std::ceil(len / max_distance))
                                      : 1;
                for (int j = 1; j < parts; ++j)
                    for (int c = 0; c < 3; ++c)
                        out.push_back(last[c] + (p[c] - last[c]) * j / parts);
            }
            out.insert(out.end(), p, p + 3);
            last = p;
        }
    }
    if (out.empty()) return -1;
    double* p = static_cast<double*>(std::malloc(sizeof(double) * out.size()));
    if (!p) return -1;
    std::memcpy(p, out.data(), sizeof(double) * out.size());
    *count = static_cast<int>(out.size() / 3);
    *points = p;
    return 0;
}

int sample_circle_points(const void* conic, double chord_tol, double max_angle, double max_distance,
                         int* count, double** points)
{
    const GCO_Conic* c = static_cast<const GCO_Conic*>(conic);
    const bool ellipse = c->type == 'e';
    // For an ellipse the smaller half axis stands for the radius. The negated test below also
    // turns away a value that is not a number.
    const double r = ellipse ? std::min(c->hmajor, c->hminor) : c->hmajor;
    if (!(r > 0)) return -1;
    double step = max_angle;
    if (chord_tol <= r) {
        // A chord over angle a strays r (1 - cos(a/2)) from its arc; solved for a. With r = 10 and
        // a tolerance of 0.01 the step is 2 acos(0.999), about 0.0894 radians. The enclosing test
        // keeps the argument of acos within range for a tolerance from 0 to r.
        step = std::min(max_angle, 2 * std::acos(1 - chord_tol / r));
        // Even steps in the parameter are not even along an ellipse, and the chord error grows
        // with the larger half axis. Half axes of 20 and 10 halve the step.
        if (ellipse) step *= std::min(c->hmajor, c->hminor) / std::max(c->hmajor, c->hminor);
    }
    if (max_distance > 0) step = std::min(step, max_distance / r);
    if (!(step > 0)) return -1;
    const double span = std::fabs(c->end_angle - c->start_angle);
    // One more point than steps, as both ends are included. A full circle at a step of 0.0894
    // needs 71 steps and so 72 points, the last on top of the first.
    int n = static_cast<int>(std::ceil(span / step)) + 1;
    // Gives a short arc a middle point as well: 0.05 radians at a step of 0.0894 would yield its
    // two ends only.
    if (chord_tol < r) n = std::max(n, 3);
    std::vector<double> t(n);
    for (int i = 0; i < n; ++i) t[i] = static_cast<double>(i) / (n - 1);
    double* p = static_cast<double*>(std::malloc(sizeof(double) * 3 * n));
    if (!p) return -1;
    if (eval_conic_pts(c, n, t.data(), 1, p) != 0) {
        std::free(p);
        return -1;
    }
    *count = n;
    *points = p;
    return 0;
}

int sample_conic_points(const void* conic, double chord_tol, double max_angle, double max_distance,
                        int* count, double** points)
{
    // a first pass of even steps over the normalised parameter, cut by the chord height too
    std::vector<double> t(FIRST_SPANS + 1), pd(6 * (FIRST_SPANS + 1));
    for (int i = 0; i <= FIRST_SPANS; ++i) t[i] = static_cast<double>(i) / FIRST_SPANS;
    // The shared evaluator type takes a plain pointer; eval_conic_d casts it back to const, so the
    // record is not written through it.
    void* c = const_cast<void*>(conic);
    if (eval_conic_d(c, FIRST_SPANS + 1, t.data(), pd.data()) != 0) return -1;
    std::vector<double> params = {0.0};
    for (int i = 0; i < FIRST_SPANS; ++i) {
        const double* a = &pd[6 * i];
        const double* b = &pd[6 * (i + 1)];
        const double len = std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                                     (b[2] - a[2]) * (b[2] - a[2]));
        const double turn = turn_between(a + 3, b + 3);
        double parts = 1;
        // a span turning by a over length L strays about L a / 8 from its chord
        if (chord_tol > 0 && len * turn / 8 > chord_tol)
            parts = std::ceil(std::sqrt(len * turn / 8 / chord_tol));
        for (int k = 1; k <= static_cast<int>(parts); ++k)
            params.push_back(t[i] + (t[i + 1] - t[i]) * k / parts);
    }
    return refine_samples(c, eval_conic_d, params, {chord_tol, max_angle, max_distance}, count,
                          points);
}

int sample_pcurve_points(void* pcurve, double chord_tol, double max_angle, double max_distance,
                         int* count, double** points)
{
    // Starting from the facetting's own breakpoints puts samples where the pcurve changes piece;
    // refine_samples only adds parameters between them.
    std::vector<double> t;
    if (!pcurve_step_params(static_cast<GCO_Pcurve*>(pcurve), chord_tol, &t)) return -1;
    return refine_samples(pcurve, eval_pcurve_raw, t, {chord_tol, max_angle, max_distance}, count,
                          points);
}

int sample_curve_points(void* curve, int type, double chord_tol, double max_angle,
                        double max_distance, int* count, double** points)
{
    *count = 0;
    *points = nullptr;
    // The outputs are cleared before this and the later returns, so a caller may free the pointer
    // after any failure.
    if (!curve) return -1;
    if (type == GCO_STRING) return sample_string_points(curve, max_distance, count, points);
    if (type == GCO_PCURVE)
        return sample_pcurve_points(curve, chord_tol, max_angle, max_distance, count, points);
    if (type != GCO_CONIC) return -1;
    const char kind = static_cast<const GCO_Conic*>(curve)->type;
    // These kinds have a step that can be worked out in advance from the half axes; the kinds
    // below are sampled and then refined.
    if (kind == 'a' || kind == 'e')
        return sample_circle_points(curve, chord_tol, max_angle, max_distance, count, points);
    if (kind == 'h' || kind == 'p')
        return sample_conic_points(curve, chord_tol, max_angle, max_distance, count, points);
    return -1;
}
