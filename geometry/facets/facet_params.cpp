// Step counts of generator curves and the step distributions of pcurves.
#include "geometry/facets/facet_params.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/face_prep/facet_settings.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// More steps than this on one curve is no faceting any machine can hold.
constexpr double kMaxCurveSteps = 1.0e7;

// trunc(x) as a count; 0 for a value beyond reason (or not a number).
int whole_count(double x)
{
    // Casting a double that does not fit an int is undefined, so the range is tested first. Both
    // tests are negated so that a NaN fails them too.
    if (!(x < kMaxCurveSteps) || !(x > -kMaxCurveSteps)) return 0;
    return static_cast<int>(x);
}

// ---- conic step counts

int arc_steps(double R, double sweep, double tol)
{
    // The step is the angle whose chord strays from the arc by tol. For R = 1 and tol = 0.01 it is
    // about 0.283, so a quarter turn of 1.571 takes 6 steps unless the cap is smaller. A tolerance
    // above the radius would push the cosine below zero and goes straight to the cap.
    const double s =
        tol > R ? FACET_MAX_ARC_STEP : std::min(FACET_MAX_ARC_STEP, 2.0 * std::acos(1.0 - tol / R));
    if (!(s > 0.0)) return 0;
    int n = whole_count(std::ceil(sweep / s));
    // A positive sweep with no steps means whole_count refused the number, and 0 passes that on as
    // a failure. A zero sweep goes on and gets the minimum of 2.
    if (n <= 0 && sweep > 0.0) return 0;
    if (sweep > FACET_SHORT_ARC_SWEEP && n < 3) return 3;
    return std::max(n, 2);
}

// The radius of an ellipse arc that holds neither angle 0 nor angle pi: at the end whose cosine
// is larger in magnitude (the end angle when equal).
double ellipse_radius(const GCO_Conic* c)
{
    const double s = c->start_angle, e = c->end_angle;
    // The second product is negative when both angles lie on the same side of pi. If the arc may
    // hold 0 or pi, the radius is hmajor. Otherwise, with angles 0.5 and 1.2, hmajor 2 and hminor
    // 1, the end at 0.5 is used and gives about 1.82.
    if (!(s * e > 0.0 && (e - 3.14159) * (3.1416 - s) < 0.0)) return c->hmajor;
    const double t = std::fabs(std::cos(s)) > std::fabs(std::cos(e)) ? s : e;
    const double x = c->hmajor * std::cos(t), y = c->hminor * std::sin(t);
    return std::sqrt(x * x + y * y);
}

// Here k is the size of the second derivative by the parameter, and a step h strays by about k * h
// * h / 8. With k = 2 and tol = 0.01, h is 0.2 and a sweep of 1.1 takes 6 steps. No curvature
// gives the minimum of 2, while 0 means refusal.
int steps_by_curvature(double k, double sweep, double tol)
{
    if (!(k > 0.0)) return 2;
    const double h = std::sqrt(8.0 * tol / k);
    if (!(h > 0.0)) return 0;
    const int n = whole_count(std::ceil(sweep / h));
    if (n <= 0 && sweep > 0.0) return 0;
    return std::max(n, 2);
}

int hyperbola_steps(const GCO_Conic* c, double sweep, double tol)
{
    const double s = c->start_angle, e = c->end_angle;
    double t = 0.0;
    // The second derivative is taken at one angle: 0 when the range touches or crosses it,
    // otherwise the end nearer to 0.
    if (s * e > 0.0) t = std::fabs(s) < std::fabs(e) ? s : e;
    const double ct = std::cos(t), st = std::sin(t), c3 = ct * ct * ct;
    // Near a quarter turn the cosine vanishes and the curve runs off to infinity, so the count is
    // refused before the divisions by c3.
    if (std::fabs(c3) < 1e-12) return 0;
    // These are the second derivatives of hminor * tan t and hmajor / cos t. At t = 0 they are 0
    // and hmajor.
    const double a = 2.0 * c->hminor * st / c3;
    const double b = (2.0 * st * st + ct * ct) * c->hmajor / c3;
    return steps_by_curvature(std::sqrt(a * a + b * b), sweep, tol);
}

// The absolute sweep makes the order of the two angles irrelevant. A result of 0 stands for an
// unknown type or a refused count; accepted conics get at least 2 steps.
int conic_steps(const GCO_Conic* c, double tol)
{
    const double sweep = std::fabs(c->end_angle - c->start_angle);
    switch (c->type) {
    case 'a': return arc_steps(c->hmajor, sweep, tol);
    case 'e': return arc_steps(ellipse_radius(c), sweep, tol);
    case 'p':
        if (c->hmajor == 0.0) return 0;
        return steps_by_curvature(std::fabs(2.0 / c->hmajor), sweep, tol);
    case 'h': return hyperbola_steps(c, sweep, tol);
    default: return 0;
    }
}

// ---- pcurve distribution

// The knots a pcurve's distribution runs on: its own (kind n) or the clamped uniform ones.
struct Pcurve_Knots {
    // For generated knots K points into this vector, so the struct is filled in place and must not
    // be copied while K is in use.
    std::vector<double> implied;
    const double* K = nullptr;
    int m = 0;
    double a = 0.0, b = 0.0; // the range the distribution covers
};

// More points than the degree guarantees at least one knot span. The degree limit matters because
// curve_derivs keeps its basis values in an array of fixed size.
bool pcurve_usable(const GCO_Pcurve* pc)
{
    return pc != nullptr && pc->points != nullptr && pc->degree >= 1 &&
           pc->degree <= kBsplineMaxDegree && pc->npoints > pc->degree &&
           (pc->kind == 'n' ? pc->knots != nullptr : (pc->kind == 's' || pc->kind == 'z'));
}

bool pcurve_knots(const GCO_Pcurve* pc, Pcurve_Knots* k)
{
    if (!pcurve_usable(pc)) return false;
    const int p = pc->degree, n = pc->npoints;
    // The knot vector has no surplus knot at either end. Degree 3 with 6 points has 8 knots, and
    // the uniform ones then cover the range 0 to 3, which is n - p.
    k->m = n + p - 1;
    if (pc->kind == 'n') {
        k->K = pc->knots;
        k->a = pc->trim == 1 ? pc->extents[0] : pc->knots[0];
        k->b = pc->trim == 1 ? pc->extents[1] : pc->knots[k->m - 1];
    } else {
        k->implied.resize(k->m);
        make_uniform_knots(p, k->m, k->implied.data());
        k->K = k->implied.data();
        k->a = 0.0;
        k->b = n - p;
    }
    // An empty or reversed range is refused here, so later code can divide by b - a.
    return k->b > k->a;
}

// First and second derivative at t. false when they cannot be had.
bool curve_derivs(const GCO_Pcurve* pc, const Pcurve_Knots& k, double t, double* C1, double* C2)
{
    const int p = pc->degree;
    // The basis array has room for the values and two derivatives of p + 1 functions; out takes
    // the point, then the first and then the second derivative.
    double basis[3 * (kBsplineMaxDegree + 1)], out[9];
    int span = -1;
    if (find_knot_span(k.m, p, k.K, t, &span) != 0) return false;
    if (bspline_basis_derivs_in_span(p, k.K, t, 2, span, basis) != 0) return false;
    // Points are stored four doubles apart with the weight in the fourth, hence the stride of 4
    // and the offset of 3.
    if (rational_curve_derivs_strided(pc->points, 4, pc->points + 3, 4, p, pc->rational, 3, 2,
                                      basis, span, nullptr, out) != 0)
        return false;
    for (int c = 0; c < 3; ++c) {
        C1[c] = out[3 + c];
        C2[c] = out[6 + c];
    }
    for (double v : out)
        if (!std::isfinite(v)) return false;
    return true;
}

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The step a chord of tolerance tol allows at a point of the given derivatives.
double chord_step(const double* C1, const double* C2, double range, double tol)
{
    const double c11 = dot3(C1, C1);
    double k;
    if (c11 < 1e-8) {
        k = std::sqrt(dot3(C2, C2));
    } else {
        // Only the part of the second derivative across the tangent bends the curve; the part
        // along it changes speed alone. Where the tangent nearly vanishes there is no direction to
        // split by, so the branch above uses the whole length.
        const double f = dot3(C1, C2) / c11;
        const double r[3] = {C2[0] - f * C1[0], C2[1] - f * C1[1], C2[2] - f * C1[2]};
        k = std::sqrt(dot3(r, r));
    }
    // If one step over the whole range stays within tol, the range itself is the answer, which
    // also keeps k = 0 out of the division. With k = 4, range 3 and tol = 0.02, the error would be
    // 4.5, so the step becomes 0.2.
    if (tol < k * range * range / 8.0) return std::sqrt(8.0 * tol / k);
    return range;
}

// One used knot span: its quarter h and the step lengths at its five samples.
struct Span_Steps {
    double s0 = 0.0, h = 0.0;
    double step[5] = {0, 0, 0, 0, 0};
};

// The span is sampled at its ends and quarter points, and each sample gets the smaller of the
// chord limit and the limits from turning in the quarters beside it. The step may be longer than
// the span, which then counts as a fraction of a step.
bool sample_span(const GCO_Pcurve* pc, const Pcurve_Knots& k, double s0, double s1, bool nudge,
                 double d, double tol, Span_Steps* sp)
{
    sp->s0 = s0;
    sp->h = (s1 - s0) / 4.0;
    double C1[5][3], C2[5][3];
    for (int m = 0; m < 5; ++m) {
        if (!curve_derivs(pc, k, s0 + m * sp->h, C1[m], C2[m])) return false;
        // at a fixed breakpoint the search gives the span before it; look just inside this one
        if (m == 0 && nudge) {
            double D1[3], D2[3];
            // When the point just inside cannot be evaluated, the derivatives already found at the
            // breakpoint stay in use.
            if (curve_derivs(pc, k, s0 + 10.0 * d, D1, D2))
                for (int c = 0; c < 3; ++c) {
                    C1[0][c] = D1[c];
                    C2[0][c] = D2[c];
                }
        }
        sp->step[m] = chord_step(C1[m], C2[m], k.b - k.a, tol);
        if (m == 0) continue;
        // turning: at most half a radian of tangent turn per step
        const double P = dot3(C1[m - 1], C1[m - 1]) * dot3(C1[m], C1[m]);
        const double c = dot3(C1[m - 1], C1[m]);
        // P is the product of the squared tangent lengths, so c / sqrt(P) is the cosine of the
        // turn. Vanishing tangents have no angle, and parallel ones do not turn; both are passed
        // over.
        if (!(P > 1e-13) || !(c < std::sqrt(P))) continue;
        const double theta = std::acos(std::max(-1.0, c / std::sqrt(P)));
        // Half a radian of turn takes h / (2 * theta) of parameter. With h = 0.25 and theta = 1
        // that is 0.125, or two steps in this quarter.
        const double turn = sp->h / (2.0 * theta);
        if (theta > 0.01 && turn < sp->step[m]) {
            sp->step[m] = turn;
            // The limit goes to both ends of the quarter, because its count is worked out from the
            // two together.
            sp->step[m - 1] = std::min(sp->step[m - 1], turn);
        }
    }
    return true;
}

// The span's four breakpoints after breakpoint `last`.
void add_span_breakpoints(const Span_Steps& sp, int last, double* counts, double* params,
                          int* flags)
{
    double c = counts[last];
    for (int j = 1; j <= 4; ++j) {
        // A quarter adds its length divided by the mean of the steps at its two ends. With h =
        // 0.25 and steps of 0.1 and 0.15 that is 0.5 / 0.25 = 2. The counts run on from the
        // previous span.
        c += 2.0 * sp.h / (sp.step[j - 1] + sp.step[j]);
        counts[last + j] = c;
        params[last + j] = sp.s0 + j * sp.h;
        flags[last + j] = STEP_ADJUSTABLE;
    }
}

// A fixed span end goes to a whole count; the counts since the previous fixed breakpoint follow.
void fix_span_end(int end, int start, int previous_fixed, double* counts, int* flags)
{
    const double F = counts[end], G = F - counts[start];
    // An excess of up to 1% of the span's own count is dropped instead of costing a whole step.
    // From a start of 2, an end of 5.02 becomes 5, but 5.2 becomes 6.
    const double N = std::ceil(F - 0.01 * G);
    const double cr = counts[previous_fixed];
    // Both fixed ends stay put while the counts between them are stretched. Between 2 and 5.2,
    // raised to 6, the scale is 1.25 and a count of 3.6 becomes 4. With equal ends there is
    // nothing to stretch and the division is skipped.
    if (F != cr) {
        const double scale = (N - cr) / (F - cr);
        for (int k = previous_fixed + 1; k < end; ++k) counts[k] = cr + (counts[k] - cr) * scale;
    }
    counts[end] = N;
    flags[end] = STEP_FIXED;
}

// Too few steps in an interval after a denser one get more (at most up to 1.5), the shift
// carried to the rest.
void smooth_forwards(int last, double* counts, const double* params, const int* flags)
{
    double shift = 0.0, cp = counts[1] - counts[0], gp = params[1] - params[0];
    for (int j = 2; j <= last; ++j) {
        // The shift is applied before the interval is measured. Its lower end already carries the
        // same shift, so c is still the interval's own count.
        counts[j] += shift;
        const double c = counts[j] - counts[j - 1], g = params[j] - params[j - 1];
        // The test compares steps per unit of parameter, multiplied out so that an empty interval
        // causes no division. An interval that starts at a fixed breakpoint is left alone, since
        // density may jump there.
        if (gp > 0.0 && c * gp < 0.75 * cp * g && flags[j - 1] == STEP_ADJUSTABLE && c < 1.5) {
            const double target = 0.75 * cp * g / gp;
            const double raise = std::min(1.5 - c, target - c);
            counts[j] += raise;
            shift += raise;
            // The next interval is measured against the target, not against the count reached. For
            // equal widths with counts 4 and 0.5 the target is 3, the count rises only to 1.5, and
            // 3 is carried on.
            cp = target;
        } else {
            cp = c;
        }
        gp = g;
    }
}

// The same rule is applied from the end towards the start. An interval gains steps by lowering its
// start, and every earlier count moves down with it.
void smooth_backwards(int last, double* counts, const double* params, const int* flags)
{
    double shift = 0.0, cp = counts[last] - counts[last - 1];
    double gp = params[last] - params[last - 1];
    for (int k = last - 2; k >= 0; --k) {
        counts[k] += shift;
        const double c = counts[k + 1] - counts[k], g = params[k + 1] - params[k];
        if (gp > 0.0 && c * gp < 0.75 * cp * g && flags[k + 1] == STEP_ADJUSTABLE && c < 1.5) {
            const double target = 0.75 * cp * g / gp;
            const double lower = std::min(1.5 - c, target - c);
            counts[k] -= lower;
            shift -= lower;
            cp = target;
        } else {
            cp = c;
        }
        gp = g;
    }
    // Lowering has taken the first count below its start by the whole shift. Adding that back
    // everywhere restores the start and lets the total grow instead.
    if (shift < 0.0)
        for (int k = 0; k <= last; ++k) counts[k] -= shift;
}

} // namespace

int pcurve_step_capacity(const GCO_Pcurve* pcurve)
{
    if (!pcurve_usable(pcurve)) return 0;
    // Each of the npoints - degree knot spans can add four breakpoints, and one more opens the
    // list: 6 points of degree 3 need 13 entries. pcurve_facet_params does not check the size of
    // its arrays, so callers must allocate this many.
    return 4 * (pcurve->npoints - pcurve->degree) + 1;
}

int pcurve_facet_params(GCO_Pcurve* pc, double* counts, double* params, int* flags, int* last)
{
    Pcurve_Knots k;
    if (!pcurve_knots(pc, &k) || !(surf_facet_tol > 0.0)) return -1;
    const int p = pc->degree, n = pc->npoints;
    // Knots closer than this are treated as equal; it scales with the knot range so that the units
    // of the parameter do not matter.
    const double d = 1e-7 * (k.K[k.m - 1] - k.K[0]);
    counts[0] = 0.0;
    params[0] = k.a;
    flags[0] = STEP_FIXED;
    *last = 0;
    // The lower end of the current span moves only when a span is accepted. A start left before
    // the range is clipped to it when the span is sampled.
    double o = k.K[0];
    int previous_fixed = 0;
    for (int l = p; l <= n - 1; ++l) {
        const double t = k.K[l];
        // degenerate spans and spans outside the range add nothing
        if (!(t > o + d && t - d / 2 > k.a && o + d / 2 < k.b)) continue;
        // Degree 1 has a corner at each knot; otherwise a repeated knot marks a possible break,
        // unless force_continuity is set. Testing the degree first matters, because for degree 1
        // the last l + 1 would lie beyond the knots.
        const bool end_fixed = p < 2 || (force_continuity == 0 && k.K[l + 1] <= t + d);
        const bool nudge = flags[*last] == STEP_FIXED && l != p;
        Span_Steps sp;
        if (!sample_span(pc, k, std::max(o, k.a), std::min(t, k.b), nudge, d, surf_facet_tol, &sp))
            return -1;
        add_span_breakpoints(sp, *last, counts, params, flags);
        if (end_fixed) {
            // The span's breakpoints must be in place first, since fixing rescales those back to
            // the previous fixed one. *last still names the span's start here and moves on only
            // afterwards.
            fix_span_end(*last + 4, *last, previous_fixed, counts, flags);
            previous_fixed = *last + 4;
        }
        o = t;
        *last += 4;
    }
    // Smoothing compares neighbouring intervals, so it needs at least two of them and waits until
    // all spans are in.
    if (*last >= 2) {
        smooth_forwards(*last, counts, params, flags);
        smooth_backwards(*last, counts, params, flags);
    }
    return 0;
}

// The pointers are cleared after freeing, so a second call on the same distribution frees nothing
// twice. A null argument is ignored.
void free_step_distribution(Step_Distribution* d)
{
    if (d == nullptr) return;
    std::free(d->counts);
    std::free(d->params);
    std::free(d->flags);
    d->counts = nullptr;
    d->params = nullptr;
    d->flags = nullptr;
    d->last = 0;
}

namespace {

bool alloc_distribution(int size, Step_Distribution* d)
{
    d->last = 0;
    d->counts = static_cast<double*>(facet_calloc(size, sizeof(double)));
    d->params = static_cast<double*>(facet_calloc(size, sizeof(double)));
    d->flags = static_cast<int*>(facet_calloc(size, sizeof(int)));
    if (d->counts && d->params && d->flags) return true;
    // If only some of the three arrays were obtained, this gives them back and leaves the
    // distribution empty.
    free_step_distribution(d);
    return false;
}

// ceil(count - 0.01) of the distribution's last count; 0 beyond reason.
int distribution_steps(const double* counts, int last)
{
    // The small allowance keeps rounding from adding a step: 7.005 gives 7, while 7.02 gives 8.
    return whole_count(std::ceil(counts[last] - 0.01));
}

} // namespace

// On success the caller owns the arrays and releases them with free_step_distribution. On failure
// after the arguments are accepted, the output is empty and needs no freeing.
int curve_step_distribution(void* curve, int curve_type, Step_Distribution* out)
{
    if (curve == nullptr || out == nullptr) return -1;
    *out = Step_Distribution{0, nullptr, nullptr, nullptr};
    if (curve_type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(curve);
        const int size = pcurve_step_capacity(pc);
        if (size <= 0 || !alloc_distribution(size, out)) return -1;
        if (pcurve_facet_params(pc, out->counts, out->params, out->flags, &out->last) != 0) {
            free_step_distribution(out);
            return -1;
        }
        return 0;
    }
    if (curve_type != GCO_CONIC && curve_type != GCO_STRING) return -1;
    const int n = generator_curve_nsegs(curve, curve_type, surf_facet_tol);
    if (n <= 0 || !alloc_distribution(2, out)) return -1;
    // Conics and strings are spread evenly, so one interval from 0 to 1 carries all n steps. Only
    // entry 1 is written, which relies on facet_calloc having zeroed entry 0.
    out->last = 1;
    out->params[1] = 1.0;
    out->counts[1] = n;
    return 0;
}

// A result of 0 or less means the curve cannot be stepped. The tol argument acts on conics; a
// string is one straight step, and a pcurve is counted from a distribution built with
// surf_facet_tol.
int generator_curve_nsegs(void* curve, int curve_type, double tol)
{
    if (curve == nullptr) return 0;
    switch (curve_type) {
    case GCO_CONIC: return conic_steps(static_cast<const GCO_Conic*>(curve), tol);
    case GCO_STRING: return 1;
    case GCO_PCURVE: {
        Step_Distribution d;
        if (curve_step_distribution(curve, GCO_PCURVE, &d) != 0) return -1;
        const int n = distribution_steps(d.counts, d.last);
        free_step_distribution(&d);
        return n;
    }
    default: return 0;
    }
}

// Strings, null curves and unknown types keep the range 0 to 1 set first. For pcurves the ends
// agree with those that pcurve_knots picks, so fractions from the step points map back to the same
// parameters.
void generator_curve_range(void* curve, int curve_type, double* start, double* end)
{
    *start = 0.0;
    *end = 1.0;
    if (curve == nullptr) return;
    if (curve_type == GCO_CONIC) {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(curve);
        *start = c->start_angle;
        *end = c->end_angle;
        return;
    }
    if (curve_type != GCO_PCURVE) return;
    const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(curve);
    if (pc->kind == 'n' && pc->knots != nullptr) {
        *start = pc->trim == 1 ? pc->extents[0] : pc->knots[0];
        *end = pc->trim == 1 ? pc->extents[1] : pc->knots[pc->npoints + pc->degree - 2];
    } else if (pc->kind == 's' || pc->kind == 'z') {
        *end = pc->npoints - pc->degree;
    }
}

namespace {

int conic_step_points(const GCO_Conic* c, int n, const double* f, double* points)
{
    switch (c->type) {
    case 'a': return eval_arc_points(c, n + 1, f, 1, points);
    case 'e': return eval_ellipse_points(c, n + 1, f, 1, points);
    case 'p': return eval_parabola_points(c, n + 1, f, 1, points);
    case 'h': return eval_hyperbola_points(c, n + 1, f, 1, points);
    default: return -1;
    }
}

int string_step_points(const GCO_String* s, int n, const double* f, double* points)
{
    if (s->nsections < 1 || s->sections == nullptr || s->sections[0].npts < 2 ||
        s->sections[0].points == nullptr)
        return -1;
    const double* P = s->sections[0].points;
    // The string is treated as the straight line between its first two points, with the fraction
    // as the position along it.
    for (int i = 0; i <= n; ++i)
        for (int c = 0; c < 3; ++c) points[3 * i + c] = P[c] + f[i] * (P[3 + c] - P[c]);
    return 0;
}

int pcurve_step_points(GCO_Pcurve* pc, int n, double* points, double* fractions)
{
    Step_Distribution d;
    if (curve_step_distribution(pc, GCO_PCURVE, &d) != 0) return -1;
    std::vector<double> t(n + 1);
    int rc = -1;
    if (d.last >= 4) {
        // The counts are first stretched to end at n and then inverted, so that n + 1 parameters
        // come out with the curve's own spacing. With fewer than four intervals rc stays -1 and
        // the call fails.
        stretch_step_distribution(d.last / 4, n, d.counts, d.flags);
        invert_step_distribution(d.last, d.counts, d.params, n, t.data());
        rc = eval_pcurve_pts(pc, n + 1, t.data(), 0, points);
    }
    free_step_distribution(&d);
    const double span = t[n] - t[0];
    if (rc != 0 || span == 0.0) return -1;
    // The fractions follow the uneven parameters and replace the even ones that the caller filled
    // in.
    for (int i = 0; i <= n; ++i) fractions[i] = (t[i] - t[0]) / span;
    return 0;
}

} // namespace

int eval_generator_curve_steps(void* curve, int curve_type, int n, double* points,
                               double* fractions)
{
    if (curve == nullptr || n < 1) return -1;
    // Even fractions are the final answer for conics and strings, and only a starting value for
    // pcurves.
    for (int i = 0; i <= n; ++i) fractions[i] = static_cast<double>(i) / n;
    switch (curve_type) {
    case GCO_CONIC:
        return conic_step_points(static_cast<const GCO_Conic*>(curve), n, fractions, points);
    case GCO_STRING:
        return string_step_points(static_cast<const GCO_String*>(curve), n, fractions, points);
    case GCO_PCURVE:
        return pcurve_step_points(static_cast<GCO_Pcurve*>(curve), n, points, fractions);
    default: return 0; // the step count has refused these already
    }
}

// Both ranges are reduced to fractions, the cumulative count is interpolated at each sample, and
// the larger of it and the stored value is kept. The caller must zero merged before the first
// merge, and last must be at least 1.
void merge_step_distribution(const double* samples, double* merged, int nsamples,
                             const double* params, const double* counts, int last, int direction)
{
    const double S0 = samples[0], SR = samples[nsamples] - samples[0];
    const double P0 = params[0], PR = params[last] - params[0];
    for (int i = 0; i < nsamples; ++i) {
        const double x = SR != 0.0 ? (samples[i] - S0) / SR : 0.0;
        const double v = direction == 1 ? P0 + x * PR : params[last] - x * PR;
        int j = 1;
        while (j < last && params[j] < v) ++j;
        const double g = params[j] - params[j - 1];
        double value = counts[j - 1];
        if (g != 0.0) value += (v - params[j - 1]) / g * (counts[j] - counts[j - 1]);
        // Read backwards, a count is measured from the far end. With params 0, 0.5, 1 and counts
        // 0, 6, 8, the sample at fraction 0.25 reads 7 and contributes 1, where forwards it
        // contributes 3.
        const double contribution = direction == 1 ? value : counts[last] - value;
        merged[i] = std::max(merged[i], contribution);
    }
    // The final sample takes the full count directly, so interpolation rounding cannot alter the
    // total.
    merged[nsamples] = std::max(merged[nsamples], counts[last]);
}

// This finds the parameters at which the cumulative count reaches 0 to n. Counts must not
// decrease, because a only moves forward. With counts 0, 2, 3, params 0, 1, 3 and n = 3 the result
// is 0, 0.5, 1, 3.
void invert_step_distribution(int last, const double* counts, const double* params, int n,
                              double* out)
{
    out[0] = params[0];
    if (n <= 0) return;
    out[n] = params[last];
    int a = 0;
    for (int i = 1; i <= n - 1; ++i) {
        while (a + 1 <= last - 1 && counts[a + 1] < i) ++a;
        const double dc = counts[a + 1] - counts[a];
        // An interval without steps has no slope to invert, so its start is used.
        out[i] =
            dc > 0.0 ? params[a] + (i - counts[a]) / dc * (params[a + 1] - params[a]) : params[a];
    }
}

// The counts are scaled span by span to end at total, with h recomputed from what is left, so that
// rounding in one span is made up by the later ones.
void stretch_step_distribution(int spans, double total, double* counts, const int* flags)
{
    const int last = 4 * spans;
    for (int s = 0; s < spans; ++s) {
        const int b = 4 * s;
        const double e = counts[b], f = counts[b + 4], L = counts[last];
        // A span without counts, or one with nothing left after its start, is skipped to avoid
        // dividing by zero.
        if (L == e || f == e) continue;
        double h = (total - e) / (L - e);
        double l = (f - e) * h;
        if (h > 1.0 && flags[b + 4] == STEP_FIXED && s != spans - 1) {
            // When stretching, an inner fixed end is put on a whole count, after allowing half of
            // the last quarter's count. With span ends 0, 3, 6, a count of 2.2 before the first
            // end and total 7, that end would be 3.5; it becomes ceil(3.1) = 4.
            const double m = std::ceil(e + l - 0.5 * (f - counts[b + 3]));
            l = std::min(total, m - e);
            h = l / (f - e);
        }
        for (int k = b + 1; k <= b + 4; ++k) counts[k] = e + (counts[k] - e) * h;
        const double moved = l - (f - e);
        // Later counts move by the same amount as this span's end, which keeps their spacing until
        // their own turn comes.
        for (int k = b + 5; k <= last; ++k) counts[k] += moved;
    }
}
