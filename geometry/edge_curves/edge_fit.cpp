/*
 * Fits a (u, v) curve on a surface to a 3D curve or pcurve, trying routes that need no samples
 * first, then an iso line, then fits over samples that are refined step by step. run_edge_fit
 * passes one Run record through all stages: tolerances, direct routes, sampling, fitting steps,
 * exit. A failed fit flags spans, which are cut for the next step inside arrays allocated once for
 * the whole refinement. Samples run in the curve's own direction, and the result is turned to edge
 * direction only at the exit. The global switches make_face_force and force_fit_now steer the fits
 * and are put back after each forced one.
 */
#include "geometry/edge_curves/edge_fit.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/degenerate_edge_curves.h"
#include "geometry/edge_curves/edge_fit_degenerate.h"
#include "geometry/edge_curves/edge_fit_relaxed.h"
#include "geometry/edge_curves/edge_fit_strings.h"
#include "geometry/edge_curves/edge_uv_derivs.h"
#include "geometry/edge_curves/iso_edge_curves.h"
#include "geometry/edge_curves/planar_edge_curves.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/edge_curves/uv_snap.h"
#include "geometry/edge_curves/uv_unwrap.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr char kArcConic = 'a';
constexpr double kArcTolShare = 0.1;
constexpr double kSnapShare = 0.2;
constexpr double kInversionShare = 0.05;
constexpr double kAltFitTol = 5e-5;
constexpr double kAltSnapTol = 1e-5;
constexpr double kAltInversionTol = 5e-6;
constexpr double kDegenerateTol = 0.001;
constexpr double kDegenerateFlagTol = 0.001;
constexpr double kDegenerateEndsTol = 0.001;
constexpr int kBaseCapacity = 256;
constexpr int kCapacityBreakpoints = 25;
constexpr int kCapacitySpans = 6400;
// Beyond this many breakpoints the fitted curve could outgrow its record.
constexpr int kMaxBreakpoints = 8192;
// The kept pairs do not overlap because keeping starts above 10 samples, twice this count.
constexpr int kKeptUvPairs = 5;
constexpr int kKeepUvAbove = 10;
constexpr int kFirstOrderLastStep = 4;
constexpr int kGapStepDegenerate = 3;
constexpr int kGapStepAll = 5;
constexpr int kDegenerateRetryStep = 5;
constexpr int kTolBoostStep = 6;
constexpr double kTolBoost = 10.0;
constexpr double kRetryTolGrowth = 10.0;
constexpr int kForceAfterStep = 8;
constexpr int kForceAfterRun = 2;
constexpr int kRescueAfterStep = 1;
constexpr int kRescueMinBreakpoints = 10;
constexpr int kQuarterSteps = 3;
constexpr int kQuarterFactor = 4;
constexpr int kLastRefineStep = 11;

// How the four members differ.
struct Member_Rules {
    bool pcurve_only;
    bool fixed_tolerances;
    bool arc_cap;             // an arc's tolerance is at most a tenth of its radius
    bool flags_with_tol;      // degenerate sides with kDegenerateFlagTol, else the defaults
    bool clip_to_trim;        // the breakpoints cut to a trimmed pcurve's range
    int doubling_step;        // the fit tolerance doubles here
    bool unwrap_u_every_step; // else seams are unwrapped from step 1
    bool relaxed_last;        // the relaxed fit before giving up
};

// The rows are indexed by the value of Edge_Fit_Member, so they must stay in the order of that
// enum. The table is static, which lets Run hold a reference to its row.
const Member_Rules& rules_of(Edge_Fit_Member member)
{
    static const Member_Rules table[] = {
        {false, false, true, true, false, 4, false, false},  // by sampling
        {true, false, false, false, true, 10, true, false},  // from pcurve
        {false, true, false, false, false, 4, false, false}, // by sampling, alternate
        {true, true, false, false, true, 4, true, true},     // pcurve, alternate
    };
    return table[member];
}

// State of one run. The first seven members are filled by position in run_edge_fit, so their order
// matters. The rest start at zero or null, so the release at a failed exit finds null array
// pointers when nothing has been allocated.
struct Run {
    GCO_Block* block;
    GCO_Data* slots;
    int surf, curve, sense;
    const Member_Rules& rules;
    Edge_Fit_Trace* trace;
    double T = 0.0, S = 0.0, I = 0.0, D = 0.0;
    int saved_force = 0, saved_now = 0;
    // du and dv tell which sides are degenerate, 0 meaning none and UV_SIDE_BOTH both; cu and cv
    // are 1 where the surface is closed.
    int du = 0, dv = 0, cu = 0, cv = 0;
    UvBox box{0.0, 0.0, 1.0, 1.0};
    bool plane = false;
    Surface_Breakpoints bp{};
    double* breaks = nullptr; // the curve's breakpoint list
    int n = 0;                // breakpoints
    int s = 0;                // samples
    int first_count = 0;      // samples as first inverted
    int limit = 0;            // most spans the arrays hold
    Edge_Fit_Work w{};
    GCO_Pcurve* made = nullptr;
    // gap turns to 1 at most once and then stays; single_failures counts consecutive steps with
    // exactly one failed span.
    int gap = 0, single_failures = 0, factor = 1;
    double kept_uv[4 * kKeptUvPairs] = {};
};

// A units_factor of zero or less leaves the value as it is; with a factor of 10, 0.001 becomes
// 0.0001.
double per_units(double x)
{
    return units_factor > 0.0 ? x / units_factor : x;
}

Edge_Fit_Target target_of(const Run& r)
{
    return Edge_Fit_Target{r.block, r.surf, r.curve};
}

// Built anew for each fit, since the sample count r.s changes with every refinement.
Edge_Fit_Samples samples_of(const Run& r)
{
    const Edge_Fit_Arrays& a = r.w.arrays;
    return Edge_Fit_Samples{a.uv, r.w.uv_derivs,         a.surface, a.curve, a.params,
                            r.s,  kEdgeFitSamplesPerSpan};
}

// Callers write "return set_route(...), 0": the comma operator records the route and still returns
// 0.
void set_route(Run& r, Edge_Fit_Route route)
{
    if (r.trace) r.trace->route = route;
}

// Preparation 1: the tolerances, and the switches as they were on entry.
void set_tolerances(Run& r, double tol)
{
    if (r.rules.fixed_tolerances) {
        r.T = kAltFitTol;
        r.S = kAltSnapTol;
        r.I = per_units(kAltInversionTol);
    } else {
        r.T = tol;
        const GCO_Conic* c = static_cast<GCO_Conic*>(block_record(r.block, r.curve, GCO_CONIC));
        if (r.rules.arc_cap && c && c->type == kArcConic && c->hmajor > 0.0)
            r.T = std::min(r.T, kArcTolShare * c->hmajor);
        r.S = kSnapShare * r.T;
        r.I = kInversionShare * r.T;
    }
    r.D = per_units(kDegenerateTol);
    // Read before any fit can be forced, so that fit_step puts back the values found on entry and
    // not plain zeros.
    r.saved_force = make_face_force;
    r.saved_now = force_fit_now;
    // The trace is cleared before the curve type is checked, so a refused curve also leaves a
    // fresh trace, with EDGE_FIT_FAILED as its route.
    if (!r.trace) return;
    *r.trace = Edge_Fit_Trace{};
    r.trace->fit_tol = r.T;
    r.trace->snap_tol = r.S;
    r.trace->inversion_tol = r.I;
    r.trace->degenerate_tol = r.D;
}

bool curve_kind_taken(const Run& r)
{
    if (block_entity_type(r.block, r.surf) < 0) return false;
    const int type = block_entity_type(r.block, r.curve);
    if (type == GCO_PCURVE) return true;
    return !r.rules.pcurve_only && (type == GCO_CONIC || type == GCO_STRING);
}

// Preparation 2, 3: the exact routes that need no samples. 0 when one made
// the curve.
int direct_routes(Run& r, double* ends)
{
    // The flag is needed again later: on a plane the samples are not snapped to the box.
    r.plane = block_entity_type(r.block, r.surf) == GCO_PLANE;
    if (r.plane && create_planar_edge_curve(r.block, r.surf, r.curve, r.sense, ends, &r.made) == 0)
        return set_route(r, EDGE_FIT_PLANAR), 0;
    if (r.rules.flags_with_tol)
        surface_degenerate_flags(r.slots, r.surf, kDegenerateFlagTol, &r.du, &r.dv, &r.box);
    else
        surface_degenerate_flags_default(r.slots, r.surf, &r.du, &r.dv, &r.box);
    // These routes are given the sense and fill in the ends themselves, so their curve must not go
    // through success_exit, which would turn it again.
    if ((r.du >= 1 || r.dv >= 1) &&
        create_degenerate_side_edge_curve(r.block, r.surf, r.curve, r.du, r.dv, r.D, r.sense, ends,
                                          &r.made) == 0)
        return set_route(r, EDGE_FIT_DEGENERATE_SIDE), 0;
    return -1;
}

// Preparation 4, 5: closure (kept in a psurface) and the C0 lines.
int surface_setup(Run& r)
{
    if (check_surface_closed(r.slots, r.surf, &r.cu, &r.cv, &r.box) != 0) return -1;
    // This writes to the block's own record, and the closure stays there even when the fit fails
    // afterwards.
    if (GCO_Psurface* ps =
            static_cast<GCO_Psurface*>(block_record(r.block, r.surf, GCO_PSURFACE))) {
        ps->uclosed = static_cast<int16_t>(r.cu);
        ps->vclosed = static_cast<int16_t>(r.cv);
    }
    get_surface_breakpoints(r.block, r.surf, &r.bp);
    return 0;
}

// Preparation 6: the curve's breakpoints: a pcurve's distinct knots, a
// string's points, a conic's ends.
int curve_breakpoints(Run& r)
{
    if (GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(block_record(r.block, r.curve, GCO_PCURVE))) {
        if (!pc->knots || pc->degree < 1 || pc->npoints <= pc->degree) return -1;
        r.breaks = distinct_knot_values(pc->knots, pc->degree + pc->npoints - 1, pc->degree, &r.n);
        // The list is cut in place and n may shrink; without this the samples would run over the
        // whole pcurve and not just its trimmed part.
        if (r.breaks && r.rules.clip_to_trim && pc->trim == 1)
            clip_knots_to_trim_range(pc->extents, &r.n, r.breaks);
    } else {
        double t0 = 0.0, t1 = 0.0;
        int count = 0;
        if (edge_sampling_range(r.slots, r.curve, &t0, &t1, &count) != 0) return -1;
        r.breaks = static_cast<double*>(std::malloc(sizeof(double) * count));
        if (!r.breaks) return -1;
        r.n = count;
        // Even steps, with the last value set to t1 itself so that rounding cannot miss the end: 0
        // to 3 with a count of 4 gives 0, 1, 2, 3. A count of 1 takes the t1 branch and so never
        // divides by zero; the check on n below then refuses it.
        for (int i = 0; i < count; ++i)
            r.breaks[i] = i + 1 == count ? t1 : t0 + (t1 - t0) * i / (count - 1);
    }
    if (!r.breaks || r.n < 2 || r.n > kMaxBreakpoints) return -1;
    // Breakpoints must rise strictly, or a span would have no length. The negated comparison also
    // refuses NaN.
    for (int i = 1; i < r.n; ++i)
        if (!(r.breaks[i] > r.breaks[i - 1])) return -1;
    return 0;
}

double* take(size_t count)
{
    return static_cast<double*>(gco_malloc(sizeof(double) * count));
}

// Preparation 7: every work array at once, sized for the whole refinement.
int allocate(Run& r)
{
    // Two breakpoints give c = 256 and, with four samples per span, s0 = 5, so there is room for
    // 1280 samples and 512 breakpoints.
    const int c = edge_fit_capacity_factor(r.n);
    const size_t s0 = static_cast<size_t>(r.s), per = s0 * c, nb = static_cast<size_t>(r.n) * c;
    Edge_Fit_Arrays& a = r.w.arrays;
    Edge_Fit_Scratch& x = r.w.scratch;
    a.span_breaks = take(nb), a.params = take(per), a.curve = take(6 * per);
    a.surface = take(9 * per), a.uv = take(2 * per);
    a.span_flags = static_cast<int*>(gco_malloc(sizeof(int) * nb));
    r.w.uv_derivs = take(2 * per), r.w.sample_points = take(3 * s0);
    x.breaks = take(nb), x.params = take(per), x.curve = take(6 * per);
    x.surface = take(9 * per), x.uv = take(2 * per);
    r.w.saved_points = take(3 * s0), r.w.saved_surface = take(3 * s0), r.w.saved_uv = take(2 * s0);
    const void* all[] = {a.span_breaks, a.params,         a.curve,           a.surface,
                         a.uv,          a.span_flags,     r.w.uv_derivs,     r.w.sample_points,
                         x.breaks,      x.params,         x.curve,           x.surface,
                         x.uv,          r.w.saved_points, r.w.saved_surface, r.w.saved_uv};
    // Tested together after all requests, so that a partial failure leaves every pointer either
    // valid or null, and fail_exit can free the lot.
    for (const void* p : all)
        if (!p) {
            print_error_message("could not allocate enough memory\n");
            return -1;
        }
    a.sample_capacity = static_cast<int>(per);
    a.break_capacity = static_cast<int>(nb);
    // A full refinement still fits: for two breakpoints the limit is 256 spans, which need 4 * 256
    // + 1 = 1025 samples out of the 1280 allocated.
    r.limit = (r.n - 1) * c;
    if (r.trace) {
        r.trace->capacity_factor = c, r.trace->span_limit = r.limit;
        // 38 doubles per sample of capacity, 2 per breakpoint, 11 per first sample
        r.trace->work_bytes =
            static_cast<long>(sizeof(double) * (38 * per + 2 * nb + 11 * s0) + sizeof(int) * nb);
    }
    return 0;
}

// Preparation 8 to 13: sampled, inverted, unwrapped, snapped and saved.
int first_samples(Run& r)
{
    Edge_Fit_Arrays& a = r.w.arrays;
    // The work arrays get their own copy because refinement changes the breakpoints, while
    // r.breaks keeps the first list.
    std::copy(r.breaks, r.breaks + r.n, a.span_breaks);
    a.break_count = r.n;
    edge_fit_sample_params(r.breaks, r.n, a.params);
    if (eval_curve_pts_derivs(r.slots, r.curve, r.s, a.params, 0, a.curve) != 0) return -1;
    // A curve sample takes 6 doubles, of which the first 3 are the point; the inversion wants
    // points alone, hence 24 bytes from each.
    for (int i = 0; i < r.s; ++i) std::memcpy(r.w.sample_points + 3 * i, a.curve + 6 * i, 24);
    if (invert_point_list_on_surface(r.w.sample_points, r.s, r.slots, r.surf, r.I, a.surface,
                                     a.uv) != 0)
        return -1;
    if (r.cu == 1 || r.cv == 1) unwrap_closed_uv_values(a.uv, r.s, r.cu, r.cv, r.box);
    if (!r.plane) snap_uv_samples_to_box(a.uv, a.surface, r.s, r.S, r.box);
    // The saved copies have room for the first samples only. They must be made before any
    // refinement, and are later read with this count.
    r.first_count = r.s;
    std::memcpy(r.w.saved_points, r.w.sample_points, sizeof(double) * 3 * r.s);
    for (int i = 0; i < r.s; ++i) std::memcpy(r.w.saved_surface + 3 * i, a.surface + 9 * i, 24);
    std::memcpy(r.w.saved_uv, a.uv, sizeof(double) * 2 * r.s);
    return 0;
}

// The first and last five (u, v) pairs, before the degenerate ends change
// them, and back before a refinement interpolates between samples.
void keep_end_uv(Run& r, bool restore)
{
    // kept_uv holds 20 doubles, the first five pairs and then the last five. A restore must come
    // before r.s changes, or the tail would land in the wrong place.
    double* uv = r.w.arrays.uv;
    double* head = uv;
    double* tail = uv + 2 * (r.s - kKeptUvPairs);
    const size_t bytes = sizeof(double) * 2 * kKeptUvPairs;
    if (restore) {
        std::memcpy(head, r.kept_uv, bytes);
        std::memcpy(tail, r.kept_uv + 2 * kKeptUvPairs, bytes);
    } else {
        std::memcpy(r.kept_uv, head, bytes);
        std::memcpy(r.kept_uv + 2 * kKeptUvPairs, tail, bytes);
    }
}

bool unwraps_at(const Run& r, int k)
{
    // first_samples has already unwrapped once, so step 0 mostly needs nothing. With cu = 1 the
    // pcurve members unwrap at step 0 as well; closed in v alone, they wait for step 1 like the
    // others.
    if (r.rules.unwrap_u_every_step) return r.cu == 1 || (r.cv == 1 && k >= 1);
    return (r.cu == 1 || r.cv == 1) && k >= 1;
}

// Steps 1 to 5: the samples of step k ready for the fit. -1 on a failure.
int prepare_step(Run& r, int k)
{
    Edge_Fit_Arrays& a = r.w.arrays;
    // The doubling lasts for the remaining steps; it does not apply to this step alone.
    if (k == r.rules.doubling_step) r.T *= 2.0;
    const bool unwrap = unwraps_at(r, k);
    if (unwrap) unwrap_closed_uv_values(a.uv, r.s, r.cu, r.cv, r.box);
    if (!r.plane) snap_uv_samples_to_box(a.uv, a.surface, r.s, r.S, r.box);
    if (r.trace) r.trace->step_unwrapped[k] = unwrap ? 1 : 0;
    // The derivatives come from the inverted (u, v) values and must be ready before the ends are
    // extrapolated, since the extrapolation takes them as input.
    if (edge_uv_derivatives(a.curve, a.surface, a.uv, a.params, r.s, r.du, r.dv, r.box,
                            r.w.uv_derivs) != 0)
        return -1;
    if (r.du == 0 && r.dv == 0) return 0;
    // Four samples per span give 9 samples for three breakpoints, where nothing is kept, and 13
    // for four, where the ends are kept.
    if (r.s > kKeepUvAbove) keep_end_uv(r, false);
    return extrapolate_degenerate_end_uv(a.uv, r.w.uv_derivs, r.s, r.S, r.du, r.dv, r.box);
}

// The fit of the first-order form, with both switches set when forced; the
// switches are back at `restore_*` afterwards.
int first_order_fit(Run& r, int k, bool forced, int restore_force, int restore_now)
{
    // Unforced fits run with the switches as they stand. The restore values are passed by value,
    // so a caller may hand in the globals themselves.
    if (forced) make_face_force = force_fit_now = 1;
    const int rc = fit_uv_cubic_spans(samples_of(r), Edge_Fit_Pass{r.T, r.gap, k}, &r.made,
                                      r.w.arrays.span_flags);
    make_face_force = restore_force;
    force_fit_now = restore_now;
    return rc;
}

// Steps 6 to 9: the fit of step k, and the straight line into a degenerate
// side after five failed steps. 0 when fitted.
int fit_step(Run& r, int k)
{
    // Step 9 is the first that can be forced, and only if steps 6, 7 and 8 each failed in exactly
    // one span.
    const bool forced = k > kForceAfterStep && r.single_failures > kForceAfterRun;
    if (r.trace) r.trace->step_tol[k] = forced ? kForcedFitTolerance : r.T;
    if (r.trace) r.trace->step_forced[k] = forced ? 1 : 0;
    int rc;
    // Steps 0 to 4 fit from the samples alone; from step 5 the fit is also given the surface and
    // the curve.
    if (k <= kFirstOrderLastStep) {
        rc = first_order_fit(r, k, forced, r.saved_force, r.saved_now);
    } else {
        if (forced) make_face_force = force_fit_now = 1;
        rc = fit_uv_cubic_spans_3d(target_of(r), samples_of(r), Edge_Fit_Pass{r.T, r.gap, k},
                                   &r.made, r.w.arrays.span_flags);
        make_face_force = r.saved_force;
        force_fit_now = r.saved_now;
    }
    if (rc == 0) return set_route(r, EDGE_FIT_SPANS), 0;
    if (k != kDegenerateRetryStep || (r.du <= 0 && r.dv <= 0)) return rc;
    // The direct route has already failed with the smaller D, so the retry allows ten times the
    // distance. If it fails too, the step counts as failed and the flags of the fit above decide
    // what is refined.
    r.D *= kRetryTolGrowth;
    // A local array suffices, because success_exit takes the ends from the samples.
    double ends[6];
    rc = create_degenerate_side_edge_curve(r.block, r.surf, r.curve, r.du, r.dv, r.D, r.sense, ends,
                                           &r.made);
    if (rc != 0) return rc;
    // the line comes in edge direction, and the exit turns it once more
    if (r.sense < 1) reverse_pcurve(&r.made);
    return set_route(r, EDGE_FIT_DEGENERATE_RETRY), 0;
}

int failed_span_count(const Run& r)
{
    // There is one flag per span, hence n - 1 of them; nonzero marks a failed span. The count can
    // be 0 even though the fit failed.
    int m = 0;
    for (int i = 0; i + 1 < r.n; ++i)
        if (r.w.arrays.span_flags[i] != 0) ++m;
    return m;
}

// Step 10: the failed spans counted, and the forced fit when they are only
// ends at a degenerate side. 0 when that fit made the curve.
int evaluate_step(Run& r, int k, int m)
{
    // Any other count, 0 included, breaks the run and starts it again from zero.
    r.single_failures = m == 1 ? r.single_failures + 1 : 0;
    const bool degenerate = r.du > 0 || r.dv > 0;
    // Set after the step's own fit, so it first matters to the regular fit of step 4 on a surface
    // with a degenerate side, and of step 6 on others. A forced fit further down already uses it.
    if ((k == kGapStepDegenerate && degenerate) || k == kGapStepAll) r.gap = 1;
    // From step 2 and with more than 10 breakpoints, one failed span may be the end at a
    // degenerate side; two may be both ends when both sides are degenerate.
    const bool rescue =
        k > kRescueAfterStep && r.n > kRescueMinBreakpoints &&
        ((m == 2 && (r.du == UV_SIDE_BOTH || r.dv == UV_SIDE_BOTH)) || (m == 1 && degenerate));
    auto only_ends = [&] {
        return failures_only_at_degenerate_ends(r.w.arrays.uv, r.s, m, r.w.arrays.span_flags, r.n,
                                                kDegenerateEndsTol, r.du, r.dv, r.box) == 0;
    };
    if (rescue) {
        // Here -1 means only that no curve was made; fitting_steps ignores the difference and goes
        // on to refine.
        if (!only_ends()) return -1;
        // At this point the globals hold their entry values again, since fit_step restored them,
        // so passing them as the restore values is enough.
        if (first_order_fit(r, k, true, make_face_force, force_fit_now) != 0) return -1;
        return set_route(r, EDGE_FIT_FORCED_ENDS), 0;
    }
    // Takes effect from step 7 and is not reached when the branch above applied. For a member that
    // doubles at step 4, a tolerance of 0.01 is 0.02 by then and becomes 0.2.
    if (k == kTolBoostStep && degenerate && only_ends()) r.T *= kTolBoost;
    return -1;
}

// Step 11: the failed spans cut for the next step (1), or the steps have run
// out (-1: after the relaxed fit of the member that has it, 0 when that made
// the curve).
int refine_or_give_up(Run& r, int k, int m)
{
    // Each failed span needs at least one new breakpoint, hence n + m. With more than 6400
    // breakpoints the capacity factor is 1 and the limit n - 1, so such a curve gets step 0 and no
    // refinement.
    if (k < kLastRefineStep && r.n + m < r.limit) {
        // In steps 0 to 2 the factor is 4 if three new breakpoints per failed span stay under the
        // limit, else 1. Later steps pass on the last value together with k.
        if (k < kQuarterSteps) r.factor = r.n + 3 * m < r.limit ? kQuarterFactor : 1;
        // Same condition as for keeping them in prepare_step, so nothing is restored that this
        // step did not keep.
        if ((r.du != 0 || r.dv != 0) && r.s > kKeepUvAbove) keep_end_uv(r, true);
        if (subdivide_failed_spans(target_of(r), k, r.factor, kEdgeFitSamplesPerSpan, r.w.arrays,
                                   r.bp, r.w.scratch) != 0)
            return -1;
        // Both counts must follow the cut at once, as the next step's loops, fits and array
        // offsets all depend on them.
        r.n = r.w.arrays.break_count;
        r.s = kEdgeFitSamplesPerSpan * (r.n - 1) + 1;
        return 1;
    }
    if (r.rules.relaxed_last) {
        if (refit_uv_relaxed_report(target_of(r), samples_of(r), Edge_Fit_Pass{r.T, r.gap, k},
                                    &r.made, r.w.arrays.span_flags) == 0)
            return set_route(r, EDGE_FIT_RELAXED), 0;
        if (r.made) free_pcurve(&r.made); // a report that failed leaves its curve
    }
    // Uses the saved first samples, because the work arrays may have been refined since.
    dump_edge_samples_debug(r.block, r.surf, r.curve, r.w.saved_points, r.w.saved_surface,
                            r.w.saved_uv, r.first_count);
    return -1;
}

// The fitting steps. 0 with r.made set, or -1.
int fitting_steps(Run& r)
{
    for (int k = 0; k < kEdgeFitSteps; ++k) {
        if (r.trace) r.trace->steps = k + 1;
        if (prepare_step(r, k) != 0) return -1;
        if (fit_step(r, k) == 0) {
            if (r.trace) r.trace->step_failed_spans[k] = -1;
            return 0;
        }
        // The flags must be counted before evaluate_step, whose forced fit writes to the same
        // array.
        const int m = failed_span_count(r);
        if (r.trace) r.trace->step_failed_spans[k] = m;
        if (evaluate_step(r, k, m) == 0) return 0;
        // 1 continues with the next step, 0 means the relaxed fit made the curve, and -1 ends the
        // run.
        const int next = refine_or_give_up(r, k, m);
        if (next <= 0) return next;
    }
    return -1;
}

void release(Run& r)
{
    free_edge_fit_arrays(&r.w, &r.breaks, &r.bp);
}

// The ends from the first and last samples; the pcurve turned to edge
// direction for sense -1.
int success_exit(Run& r, double* ends, GCO_Pcurve** out)
{
    const double* first = r.w.arrays.curve;
    const double* last = r.w.arrays.curve + 6 * (r.s - 1);
    // Any sense below 1 counts as reversed, matching the test in fit_step that turns the
    // degenerate line beforehand.
    const bool along = r.sense >= 1;
    if (!along) reverse_pcurve(&r.made);
    // first and last point into the work arrays, so the ends have to be copied before release
    // frees them.
    std::memcpy(ends, along ? first : last, 24);
    std::memcpy(ends + 3, along ? last : first, 24);
    *out = r.made;
    release(r);
    return 0;
}

int fail_exit(Run& r)
{
    // Covers a failure at any stage after the argument check; the caller's *out is left untouched.
    if (r.made) free_pcurve(&r.made);
    release(r);
    if (r.trace) r.trace->route = EDGE_FIT_FAILED;
    return -1;
}

// Preparation 4 to 14; 0 when the iso line already made the curve, 1 when
// the steps are to run, -1 on a failure.
int prepare_samples(Run& r)
{
    if (surface_setup(r) != 0 || curve_breakpoints(r) != 0) return -1;
    // Must equal the number of values edge_fit_sample_params writes, 4 * (n - 1) + 1, since the
    // arrays are sized from it.
    r.s = kEdgeFitSamplesPerSpan * (r.n - 1) + 1;
    if (r.trace) r.trace->breakpoints = r.n, r.trace->samples = r.s;
    if (allocate(r) != 0 || first_samples(r) != 0) return -1;
    // Runs after first_samples because it needs the inverted points; r.s still equals the first
    // count, which is the length of saved_surface.
    if (create_iso_edge_curve(r.block, r.surf, r.curve, r.w.saved_surface, r.w.arrays.uv, r.s, r.T,
                              &r.made) == 0)
        return set_route(r, EDGE_FIT_ISO_LINE), 0;
    return 1;
}

} // namespace

// Writes each breakpoint and three values between neighbours: 0, 1, 3 gives 0, 0.25, 0.5, 0.75, 1,
// 1.5, 2, 2.5, 3. params needs room for 4 * (n - 1) + 1 values, and n must be at least 1.
void edge_fit_sample_params(const double* breaks, int n, double* params)
{
    int j = 0;
    params[j++] = breaks[0];
    for (int i = 1; i < n; ++i) {
        const double step = 0.25 * (breaks[i] - breaks[i - 1]);
        for (int q = 0; q < 3; ++q, ++j) params[j] = params[j - 1] + step;
        // Copied and not reached by adding steps, so rounding does not carry over into the next
        // span.
        params[j++] = breaks[i];
    }
}

int edge_fit_capacity_factor(int breakpoints)
{
    // Keeps the total near 6400 breakpoints for longer curves: 25 gives 256, 26 gives 6400 / 26 +
    // 1 = 247, and above 6400 the integer division gives 0, so the factor is 1.
    return breakpoints > kCapacityBreakpoints ? kCapacitySpans / breakpoints + 1 : kBaseCapacity;
}

int run_edge_fit(GCO_Block* block, int surface_id, int curve_id, int sense, double tol,
                 Edge_Fit_Member member, double* ends, GCO_Pcurve** out, Edge_Fit_Trace* trace)
{
    if (!block || !ends || !out) return -1;
    Run r{block, block->gco_data, surface_id, curve_id, sense, rules_of(member), trace};
    set_tolerances(r, tol);
    if (!curve_kind_taken(r)) return fail_exit(r);
    // No work arrays exist yet, so this exit needs no release.
    if (direct_routes(r, ends) == 0) {
        *out = r.made;
        return 0;
    }
    // 0 means the iso line made the curve; the steps are then skipped, but the curve still goes
    // through success_exit for its direction and ends.
    const int prepared = prepare_samples(r);
    if (prepared < 0 || (prepared > 0 && fitting_steps(r) != 0)) return fail_exit(r);
    return success_exit(r, ends, out);
}

void free_edge_fit_arrays(Edge_Fit_Work* work, double** curve_breaks,
                          Surface_Breakpoints* breakpoints)
{
    if (work) {
        Edge_Fit_Arrays& a = work->arrays;
        Edge_Fit_Scratch& x = work->scratch;
        double** arrays[] = {&a.span_breaks,
                             &a.params,
                             &a.curve,
                             &a.surface,
                             &a.uv,
                             &work->uv_derivs,
                             &work->sample_points,
                             &x.breaks,
                             &x.params,
                             &x.curve,
                             &x.surface,
                             &x.uv,
                             &work->saved_points,
                             &work->saved_surface,
                             &work->saved_uv};
        // The pointers are cleared as they are freed, so a second call does not free them twice.
        for (double** p : arrays) {
            std::free(*p);
            *p = nullptr;
        }
        std::free(a.span_flags);
        a.span_flags = nullptr;
    }
    if (curve_breaks) {
        std::free(*curve_breaks);
        *curve_breaks = nullptr;
    }
    if (breakpoints) free_surface_breakpoints(breakpoints);
}

// Cuts the rising list v in place to the range in extents; the count can shrink but not grow. For
// 0, 1, 2, 3, 4 and a range of 1.5 to 3.2 the lower cut gives 1.5, 2, 3, 4 and the upper one 1.5,
// 2, 3, 3.2.
void clip_knots_to_trim_range(const double* extents, int* count, double* v)
{
    const int n = *count;
    if (n < 2) return;
    const double t0 = extents[0], t1 = extents[1];
    // Measured on the full list before any cut, and used for both ends.
    const double e = 1e-7 * (v[n - 1] - v[0]);
    if (t0 < v[0] + e && t1 > v[n - 1] - e) return;
    int c = n;
    // The search finds the first value clearly above t0. Those before it fall away, including one
    // within e of t0, which would otherwise leave a tiny first span.
    if (t0 > v[0] + e) {
        int i = 1;
        while (i < c && !(v[i] > t0 + e)) ++i;
        // When no value lies above t0, the lower end is left as it was.
        if (i < c) {
            v[0] = t0;
            // With i = 1 the neighbour is already in place and only v[0] changes.
            if (i > 1) std::memmove(v + 1, v + i, sizeof(double) * (c - i));
            c = c + 1 - i;
        }
    }
    // Works on the list as already cut at the lower end. The first value above t1 - e becomes t1
    // and what follows is dropped, so a knot just below t1 is replaced and not kept beside it.
    if (v[c - 1] - e > t1) {
        int i = 1;
        while (i < c && !(v[i] > t1 - e)) ++i;
        if (i < c) {
            v[i] = t1;
            c = i + 1;
        }
    }
    *count = c;
}
