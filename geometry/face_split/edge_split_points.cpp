/*
 * Cuts a curve slot in two, and finds where a face edge's (u, v) curve, lifted onto its surface,
 * comes nearest a 3D point. The cut copies the whole slot first and then shortens source and copy,
 * each from its own side of the parameter. The search runs in stages: the distinct knots give
 * sample parameters, their surface points give a bracket of three, projections onto the bracket's
 * chords move it, and a last projection through the surface may replace the answer. The two
 * services share no state and neither calls the other.
 */
#include "geometry/face_split/edge_split_points.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/entity_list_copy.h"
#include "runtime/messages.h"

namespace {

// ---- split_curve_at_param

bool splittable(const GCO_Data& s)
{
    // Both pointers are needed later: the header gives the kind and the entity is cast to it.
    if (!s.header || !s.entity) return false;
    switch (s.header->entity_type) {
    case GCO_CONIC:
    case GCO_PCURVE: return true;
    case GCO_STRING: {
        const auto* str = static_cast<const GCO_String*>(s.entity);
        return str->nsections == 1 && str->sections && str->sections[0].npts == 2 &&
               str->sections[0].points;
    }
    default: return false;
    }
}

// Both parts of a pcurve cut from copies; the curve's record is replaced only when both trims
// succeed.
int split_pcurve_parts(GCO_Pcurve** first, GCO_Pcurve** second, double x)
{
    // The trims work on this copy, so a failure can drop it and leave *first untouched. The second
    // curve is already the caller's copy, and the caller releases it on failure.
    GCO_Pcurve* head = copy_pcurve(first);
    if (!head) return -1;
    if (head->trim != 1) {
        // an untrimmed curve's extents mean nothing: both parts are cut from its knot range
        double a = 0.0, b = 0.0;
        pcurve_param_range(head, &a, &b);
        head->extents[0] = a;
        head->extents[1] = b;
        (*second)->extents[0] = a;
        (*second)->extents[1] = b;
    }
    head->trim = 1;
    head->extents[1] = x;
    (*second)->trim = 1;
    (*second)->extents[0] = x;
    // Evaluation data made for the old extents no longer fits either part.
    free_pcurve_eval_data(&head->eval_cache);
    free_pcurve_eval_data(&(*second)->eval_cache);
    if (trim_pcurve(&head) != 0 || trim_pcurve(second) != 0) {
        free_pcurve(&head);
        return -1;
    }
    free_pcurve(first);
    *first = head;
    return 0;
}

// ---- eval_face_edge_points

struct Sample {
    double t;
    double S[3];
};

// Squared distance, so limits compared with it are squared lengths too: 1e-13 stands for about
// 3.2e-7.
double dist2(const double* a, const double* b)
{
    double s = 0.0;
    for (int c = 0; c < 3; ++c) s += (a[c] - b[c]) * (a[c] - b[c]);
    return s;
}

double dot_diff(const double* P, const double* A, const double* B, const double* C)
{
    // (P - A) . (C - B)
    double s = 0.0;
    for (int c = 0; c < 3; ++c) s += (P[c] - A[c]) * (C[c] - B[c]);
    return s;
}

// The distinct knots of the curve within its parameter range.
std::vector<double> range_knots(const GCO_Pcurve* pc)
{
    // The knot count follows this store's convention: 4 points of degree 3 give 6 knots, indices 0
    // to 5.
    const int m = pc->npoints + pc->degree - 1;
    std::vector<double> all((size_t)(m > 0 ? m : 0));
    for (int i = 0; i < m; ++i) all[i] = pcurve_knot(pc, i);
    int count = 0;
    double* d = distinct_knot_values(all.data(), m, 0, &count);
    std::vector<double> k;
    double a = 0.0, b = 0.0;
    pcurve_param_range(pc, &a, &b);
    k.push_back(a);
    for (int i = 0; d && i < count; ++i)
        if (d[i] > a && d[i] < b) k.push_back(d[i]);
    // An empty range leaves a single entry, which the caller rejects before sampling.
    if (b > a) k.push_back(b);
    std::free(d);
    return k;
}

// Needs at least two ascending knots. Each knot interval gets five steps, and an extra sample sits
// close to each end unless the end interval is very short. Knots 0 and 1 give 0, 0.001, 0.2008,
// 0.4006, 0.6004, 0.8002, 0.999, 1. The result has at least six samples, enough for the three the
// bracket takes at either end.
std::vector<double> sample_params(const std::vector<double>& k)
{
    const int n = (int)k.size();
    const double whole = k[n - 1] - k[0];
    std::vector<double> t{k[0]};
    const double near_start = k[0] + 0.001 * (k[1] - k[0]);
    if (near_start - k[0] >= 1e-6 * whole) t.push_back(near_start);
    for (int j = 1; j < n; ++j) {
        const double from = t.back();
        for (int s = 1; s <= 5; ++s) t.push_back(from + (k[j] - from) * s / 5.0);
    }
    const double near_end = 0.001 * (k[n - 1] - k[n - 2]);
    // Inserted before the last sample to keep the parameters ascending.
    if (near_end > 1e-6 * whole) t.insert(t.end() - 1, k[n - 1] - near_end);
    return t;
}

// Surface points of the curve at the parameters. 0, or -1 after the failure's message.
int surface_points(GCO_Data* slots, int surface, GCO_Pcurve* pc, const double* t, int n, double* S)
{
    std::vector<double> P(3 * (size_t)n), uv(2 * (size_t)n);
    if (eval_pcurve_pts(pc, n, t, 0, P.data()) != 0) {
        print_error_message("Error in evaluation of face edge curve points\n");
        return -1;
    }
    // The evaluator writes three coordinates a point, while the surface wants packed (u, v) pairs.
    for (int i = 0; i < n; ++i) {
        uv[2 * i] = P[3 * i];
        uv[2 * i + 1] = P[3 * i + 1];
    }
    if (eval_surface_pts(slots, surface, n, uv.data(), S) != 0) {
        print_error_message("Error in evaluation of surface points for face edge\n");
        return -1;
    }
    return 0;
}

// Selects the chord P is projected on: a to b at the start, b to c at the end, a to c inside. It
// is chosen once, from the nearest sample, and stays the same through the iteration.
enum Bracket_Mode { AT_START, AT_END, INSIDE };

// b is the latest point evaluated, not necessarily the nearest, and b.t equals the iteration's s.
struct Bracket {
    Bracket_Mode mode;
    Sample a, b, c;
};

Bracket initial_bracket(const std::vector<Sample>& s, const double* P)
{
    const int n = (int)s.size();
    int best = 0;
    double best_d = 0.0;
    for (int i = 0; i < n; ++i) {
        double Q[3];
        // the end samples are looked at a little inside the curve
        const int other = i == 0 ? 1 : (i == n - 1 ? n - 2 : i);
        // On a curve whose two ends share a surface point, this small pull inwards lets the
        // distances tell the ends apart.
        const double w = (i == 0 || i == n - 1) ? 0.99 : 1.0;
        for (int c = 0; c < 3; ++c) Q[c] = w * s[i].S[c] + (1.0 - w) * s[other].S[c];
        const double d = dist2(Q, P);
        if (i == 0 || d < best_d) best = i, best_d = d;
    }
    if (best == 0) return Bracket{AT_START, s[0], s[1], s[2]};
    if (best == n - 1) return Bracket{AT_END, s[n - 3], s[n - 2], s[n - 1]};
    return Bracket{INSIDE, s[best - 1], s[best], s[best + 1]};
}

// One step of the bracket iteration: the next parameter t from s. false when the bracket's
// points coincide.
bool bracket_step(const Bracket& k, const double* P, double eps, double* s, double* t)
{
    double lambda = 0.0, d = 0.0;
    switch (k.mode) {
    case AT_START:
        lambda = dot_diff(P, k.a.S, k.a.S, k.b.S);
        d = dist2(k.b.S, k.a.S);
        // Keeps the step at least a thousandth of the way from a to b, so t stays after a.
        if (lambda < 0.001 * d) lambda = 0.001 * d;
        break;
    case AT_END:
        lambda = dot_diff(P, k.b.S, k.b.S, k.c.S);
        d = dist2(k.c.S, k.b.S);
        if (lambda > 0.999 * d) lambda = 0.999 * d;
        break;
    case INSIDE:
        lambda = dot_diff(P, k.b.S, k.a.S, k.c.S);
        d = dist2(k.c.S, k.a.S);
        break;
    }
    // lambda / d is the fraction of the chord to move. When d is 0 the chord's points are equal
    // and lambda is 0 as well, so this return also prevents a division of 0 by 0 below.
    if (d < 1e-13 && (lambda == 0.0 || lambda > 2.0 * d)) return false;
    if (k.mode == AT_START) {
        *t = k.a.t + lambda / d * (k.b.t - k.a.t);
        // Close to the end, a wide bracket is first probed at 15 eps. That is below half of a
        // width of 31 eps, so narrowing makes the probe the new b. If the next step again falls
        // within 10 eps, the width is only 15 eps and the answer settles on the end itself;
        // setting s as well makes the caller's convergence test succeed.
        if (*t - k.a.t < 10.0 * eps) {
            if (k.b.t - k.a.t < 31.0 * eps)
                *t = *s = k.a.t;
            else
                *t = k.a.t + 15.0 * eps;
        }
    } else if (k.mode == AT_END) {
        *t = k.b.t + lambda / d * (k.c.t - k.b.t);
        // Mirror of the start case, with the probe 15 eps before c.
        if (k.c.t - *t < 10.0 * eps) {
            if (k.c.t - k.b.t < 31.0 * eps)
                *t = *s = k.c.t;
            else
                *t = k.c.t - 15.0 * eps;
        }
    } else {
        *t = k.b.t + lambda / d * (k.c.t - k.a.t);
        // Limits the move to 99% of the way from s to either outer point, so t does not land on
        // one. With a, s, c at 0, 0.4, 1 the limits are 0.004 and 0.994.
        const double lo = *s + 0.99 * (k.a.t - *s), hi = *s + 0.99 * (k.c.t - *s);
        if (*t < lo) *t = lo;
        if (*t > hi) *t = hi;
    }
    return true;
}

// The new point becomes b in every case; the midpoints decide which outer point is replaced. From
// (0, 0.4, 1), x = 0.1 gives (0, 0.1, 0.4), x = 0.8 gives (0.4, 0.8, 1), and x = 0.5 gives (0,
// 0.5, 1).
void narrow_bracket(Bracket* k, const Sample& x)
{
    if (x.t < 0.5 * (k->a.t + k->b.t)) {
        k->c = k->b;
        k->b = x;
    } else if (x.t > 0.5 * (k->b.t + k->c.t)) {
        k->a = k->b;
        k->b = x;
    } else {
        k->b = x;
    }
}

// The answer refined through the surface: P projected onto the surface, that (u, v) onto the
// curve; taken when it lies inside the curve and its surface point is nearer P than S(b).
void refine_through_surface(GCO_Data* slots, int surface, GCO_Pcurve* pc, const double* P,
                            const Bracket& k, double* t)
{
    double uvp[3], result[9], uv[2];
    // Each failure in this refinement returns silently and leaves the iteration's answer in place.
    if (eval_pcurve_pts(pc, 1, t, 0, uvp) != 0) return;
    uv[0] = uvp[0];
    uv[1] = uvp[1];
    if (project_point_to_surface(P, slots, surface, 1e-7, 1, 1, result, uv) != 0) return;
    const double Q[3] = {uv[0], uv[1], 0.0};
    double foot[3], s = 0.0, d = 0.0;
    if (project_point_to_pcurve(pc, Q, foot, &s, &d) != 0) return;
    double a = 0.0, b = 0.0;
    pcurve_param_range(pc, &a, &b);
    // A foot on either end of the range is refused, so the refinement cannot move the answer onto
    // an end.
    if (!(s > a && s < b)) return;
    double S[3];
    const double fuv[2] = {foot[0], foot[1]};
    // The curve's foot is evaluated, not the projected (u, v), because that point may lie off the
    // curve.
    if (eval_surface_pts(slots, surface, 1, fuv, S) != 0) return;
    if (dist2(S, P) < dist2(k.b.S, P)) *t = s;
}

} // namespace

int split_curve_at_param(GCO_Data* slots, int curve_id, int new_id, double x)
{
    if (!slots || curve_id < 0 || new_id < 0 || curve_id == new_id) return -1;
    if (!splittable(slots[curve_id])) return -1;
    GCO_Data& target = slots[new_id];
    // The target must be wholly empty, since the copy fills it and a failed trim releases
    // everything in it.
    if (target.header || target.entity || target.relations || target.attributes) return -1;
    if (copy_gco_slot(slots[curve_id], &target) != 0) return -1;
    GCO_Data& src = slots[curve_id];
    switch (src.header->entity_type) {
    case GCO_CONIC:
        // x is used as given, without a check against the conic's angles; both parts share it as
        // their common end.
        static_cast<GCO_Conic*>(src.entity)->end_angle = x;
        static_cast<GCO_Conic*>(target.entity)->start_angle = x;
        return 0;
    case GCO_STRING: {
        double* a = static_cast<GCO_String*>(src.entity)->sections[0].points;
        double* b = static_cast<GCO_String*>(target.entity)->sections[0].points;
        for (int c = 0; c < 3; ++c) {
            // Computed before the source's end is overwritten. With x = 0.25 and ends at 0 and 8,
            // m is 2: the source keeps 0 to 2 and the copy takes 2 to 8.
            const double m = (1.0 - x) * a[c] + x * a[3 + c];
            a[3 + c] = m;
            b[c] = m;
        }
        return 0;
    }
    default:
        // Only a pcurve gets here, as the other kinds were handled or refused above. The addresses
        // of the entity pointers are passed so that the shortened records land directly in the
        // slots.
        if (split_pcurve_parts(reinterpret_cast<GCO_Pcurve**>(&src.entity),
                               reinterpret_cast<GCO_Pcurve**>(&target.entity), x) == 0)
            return 0;
        break;
    }
    release_gco_slot(&target);
    return -1;
}

int eval_face_edge_points(GCO_Data* slots, int surface_id, GCO_Pcurve* pc, const double* P,
                          double* t)
{
    if (!slots || !pc || !pc->points || pc->npoints < 2 || !P || !t) return -1;
    const std::vector<double> knots = range_knots(pc);
    if (knots.size() < 2) return -1;
    // The convergence step scales with the parameter range: a range of length 1 gives 1e-8.
    const double eps = 1e-8 * (knots.back() - knots.front());
    const std::vector<double> params = sample_params(knots);
    const int n = (int)params.size();
    std::vector<double> S(3 * (size_t)n);
    if (surface_points(slots, surface_id, pc, params.data(), n, S.data()) != 0) return -1;
    std::vector<Sample> samples((size_t)n);
    for (int i = 0; i < n; ++i)
        samples[i] = Sample{params[i], {S[3 * i], S[3 * i + 1], S[3 * i + 2]}};
    Bracket k = initial_bracket(samples, P);
    double s = k.b.t, next = s;
    for (int pass = 1;; ++pass) {
        if (!bracket_step(k, P, eps, &s, &next)) {
            print_error_message("Error in processing of coincident face edge curve points\n");
            return -1;
        }
        // The fifteenth step is computed but not evaluated, so the loop evaluates the surface at
        // most 14 times. Running out of passes is no error: the mean of the last two parameters is
        // used.
        if (std::fabs(next - s) < eps || pass == 15) break;
        s = next;
        Sample x{next, {0, 0, 0}};
        if (surface_points(slots, surface_id, pc, &next, 1, x.S) != 0) return -1;
        narrow_bracket(&k, x);
    }
    *t = 0.5 * (next + s);
    refine_through_surface(slots, surface_id, pc, P, k, t);
    return 0;
}
