/*
 * Projects points onto curves, puts pairs of curve parameters in increasing order and measures the
 * length of a curve piece between two parameters. Evaluation, projection and intersection are
 * delegated to the curve and spline libraries; the logic here lies in choosing parameters and
 * summing. Arcs are measured in closed form and strings vertex by vertex, while other conics and
 * pcurves are sampled and summed from pairs of neighbouring samples. For a pcurve, the samples
 * follow the distinct knots, so that no step crosses a knot. No state is kept between calls, and
 * results go back through pointers.
 */
#include "geometry/brep/curve_helpers.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_length.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"

namespace {

constexpr double kPi = 3.141592653589793;
// Upper bound on sampling work: a conic or pcurve piece that would need more is refused, not
// measured more coarsely.
constexpr int kMaxLengthSamples = 1000000;

bool strictly_inside(double x, double lo, double hi)
{
    return lo < x && x < hi;
}

} // namespace

int project_point_to_conic_by_type(GCO_Conic* conic, const double* point, double tol, double* foot,
                                   double* t, double* d)
{
    return project_point_to_conic_tol_by_type(conic, point, tol, foot, t, d);
}

int project_point_to_curve_within_arc(GCO_Block* block, int curve, const double* point,
                                      double* foot, double* t, double* d)
{
    const int rc = project_point_to_curve(block->gco_data, curve, point, foot, t, d);
    if (rc != 0) return rc;
    const GCO_Conic* c = fixer_record<GCO_Conic>(block, curve, GCO_CONIC);
    if (!c || c->type != 'a' || (*t >= c->start_angle && *t <= c->end_angle)) return 0;
    // The arc projection may answer the point half a turn round.
    const double shifted = *t > c->end_angle ? *t - kPi : *t + kPi;
    if (shifted < c->start_angle || shifted > c->end_angle) return 0;
    // The new point is evaluated into a local array first, so a failed evaluation leaves foot, t
    // and d as the projection set them.
    double P[3];
    if (eval_conic_pts(c, 1, &shifted, 0, P) != 0) return 0;
    *t = shifted;
    for (int k = 0; k < 3; ++k) foot[k] = P[k];
    *d = distance3(P, point);
    return 0;
}

// Works in place through the references, so the caller's values may already have been shifted even
// when the answer is -1. Only arcs and ellipses are shifted; for other conics this is just the
// final comparison.
int order_conic_params(const GCO_Conic* conic, double* start, double* end)
{
    double& s = *start;
    double& e = *end;
    if (s > e - 1e-7 && (conic->type == 'a' || conic->type == 'e')) {
        const double d = conic->start_angle, f = conic->end_angle;
        if (std::fabs(d + kPi - f) < 0.001) {
            if (strictly_inside(s, d, f))
                e += kPi;
            else if (strictly_inside(e, d, f))
                s -= kPi;
            else if (std::fabs(s - d) < 1e-4 || e <= d || s < f)
                e += kPi;
            else
                s -= kPi;
        } else {
            // The limits are widened by a tenth of the span on each side, so a parameter slightly
            // past an end still counts: for 0.5 to 2.5, w is 0.2 and the window is 0.3 to 2.7.
            const double w = 0.1 * (f - d), dw = d - w, fw = f + w;
            if (strictly_inside(s, dw, fw) && strictly_inside(e + kPi, dw, fw))
                e += kPi;
            else if (strictly_inside(e, dw, fw) && strictly_inside(s - kPi, dw, fw))
                s -= kPi;
        }
    }
    return s < e - 1e-7 ? 0 : -1;
}

// On a closed pcurve a pair that runs over the seam is unrolled by one period. With the range 0 to
// 10, the pair 8, 2 becomes 8, 12, and 10, 3 becomes 0, 3. Equal values at the start, 0, 0, become
// the whole curve, 0, 10. An open curve is never shifted.
int order_pcurve_params(GCO_Pcurve* pcurve, double* start, double* end)
{
    double& s = *start;
    double& e = *end;
    int closed = 0;
    double range[2];
    if (s > e - 1e-7 && check_pcurve_closed(pcurve, &closed, range) == 0 && closed) {
        const double d = range[0], f = range[1], P = f - d;
        if (strictly_inside(s, d, f))
            e += P;
        else if (!strictly_inside(e, d, f) && (std::fabs(s - d) < 1e-4 || e <= d || s < f))
            e += P;
        else
            s -= P;
    }
    return s <= e - 1e-9 ? 0 : -1;
}

void conic_piece_length(const GCO_Conic* conic, const double* range, double* length)
{
    const double t0 = range[0], t1 = range[1];
    if (conic->type == 'a') {
        *length = (t1 - t0) * conic->hmajor;
        return;
    }
    if (conic->type != 'e' && conic->type != 'h' && conic->type != 'p') return;
    const double count = (t1 - t0) * 10.0 + 2.0;
    // Written as a negated comparison so that a NaN count is refused too, before the conversion to
    // int.
    if (!(count < kMaxLengthSamples)) return;
    // About ten samples per unit of parameter: a range of 1.5 gives 17 samples and 16 pieces. Two
    // is the minimum, since a piece needs both ends and the spacing divides by n - 1.
    const int n = std::max(2, static_cast<int>(count));
    std::vector<double> params(n), out(6 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) params[k] = t0 + (t1 - t0) * k / (n - 1);
    if (eval_conic_pts_derivs(conic, n, params.data(), 0, out.data()) != 0) return;
    double sum = 0.0;
    for (int k = 1; k < n; ++k) {
        double piece;
        segment_length_from_tangents(&out[6 * (k - 1)], &out[6 * k], &piece);
        sum += piece;
    }
    *length = sum;
}

void string_piece_length(const GCO_String* string, const double* range, double* length)
{
    // Only the first section is measured. On this return, as on a failed evaluation, length keeps
    // its old value.
    if (!string || string->nsections < 1 || string->sections[0].npts < 2) return;
    const GCO_String_Section& sec = string->sections[0];
    const int m = sec.npts;
    const double t0 = range[0], t1 = range[1];
    double ends[6];
    if (eval_string_pts(string, 2, range, 0, ends) != 0) return;
    if (m == 2 || t1 <= 1.0 || t0 >= m - 1) {
        *length = distance3(ends, ends + 3);
        return;
    }
    double sum = 0.0;
    const double* prev = ends;
    for (int i = 0; i < m; ++i) {
        // The parameter of a string is the point index, so the whole numbers strictly between t0
        // and t1 are the vertices passed. For 0.5 to 2.5 on four points, the path goes through
        // vertices 1 and 2 and has three pieces.
        if (!(i > t0 && i < t1)) continue;
        sum += distance3(prev, sec.points + 3 * i);
        prev = sec.points + 3 * i;
    }
    *length = sum + distance3(prev, ends + 3);
}

namespace {

// The span (1 .. h-1) that holds t: K[i-1] <= t < K[i], or with upper_closed
// K[i-1] < t <= K[i]; before the first or beyond the last knot, the end span.
int span_holding(const std::vector<double>& K, double t, bool upper_closed)
{
    const int h = static_cast<int>(K.size());
    for (int i = 1; i < h; ++i)
        if (upper_closed ? (K[i - 1] < t && t <= K[i]) : (K[i - 1] <= t && t < K[i])) return i;
    return t <= K[0] ? 1 : h - 1;
}

// Equal steps over [a, b] in a span of length S: int(len / (S / (p + 1))) + 1.
int steps_over(double a, double b, double S, int p)
{
    // For degree 3 and a span of length 1 the step is 0.25, so a piece of 0.6 gets 3 steps. An
    // empty piece still gets one, which keeps the division in append_steps valid.
    const double step = S / (p + 1);
    const double count = step > 0.0 ? (b - a) / step : 0.0;
    return count < kMaxLengthSamples ? static_cast<int>(count) + 1 : kMaxLengthSamples;
}

void append_steps(double a, double b, int n, std::vector<double>* out)
{
    // A later piece leaves out its first value, which is the last value of the piece before; the
    // pieces must therefore be appended in order and join up.
    for (int k = out->empty() ? 0 : 1; k <= n; ++k) out->push_back(a + (b - a) * k / n);
}

std::vector<double> pcurve_distinct_knots(const GCO_Pcurve* pc)
{
    const int p = pc->degree, nk = pc->npoints + p - 1;
    std::vector<double> knots(nk > 0 ? nk : 1);
    if (pc->knots)
        std::copy(pc->knots, pc->knots + nk, knots.begin());
    else
        make_uniform_knots(p, nk, knots.data());
    int h = 0;
    double* distinct = distinct_knot_values(knots.data(), nk, p, &h);
    std::vector<double> K(distinct, distinct + h);
    // The array from distinct_knot_values is owned here and released with free once it has been
    // copied.
    std::free(distinct);
    return K;
}

} // namespace

int pcurve_length_samples(const GCO_Pcurve* pc, const double* range, std::vector<double>* params)
{
    if (!pc || pc->npoints < 1 || pc->degree < 1) return -1;
    const std::vector<double> K = pcurve_distinct_knots(pc);
    if (K.size() < 2) return -1;
    const int p = pc->degree;
    // Sorting the ends makes a reversed range give the same samples, and so the same length.
    const double t0 = std::min(range[0], range[1]), t1 = std::max(range[0], range[1]);
    const int i0 = span_holding(K, t0, false), i1 = span_holding(K, t1, true);
    params->clear();
    auto S = [&](int i) { return K[i] - K[i - 1]; };
    // Covers a range within one span, and also i0 > i1, which happens when both ends are the same
    // interior knot; that gives two equal samples.
    if (i0 >= i1) {
        append_steps(t0, t1, steps_over(t0, t1, S(i0), p), params);
    } else {
        // With degree 3, knots 0, 1, 2, 3 and the range 0.5 to 2.5, the three parts add 4, 4 and 3
        // values, 11 in all.
        append_steps(t0, K[i0], steps_over(t0, K[i0], S(i0), p), params);
        for (int i = i0 + 1; i < i1; ++i) append_steps(K[i - 1], K[i], p + 1, params);
        append_steps(K[i1 - 1], t1, steps_over(K[i1 - 1], t1, S(i1), p), params);
    }
    // A piece capped by steps_over always ends up above this limit, so the cap leads to a failure
    // and not to a coarser result.
    return params->size() > static_cast<size_t>(kMaxLengthSamples) ? -1 : 0;
}

// length is written only on success; after -1 it still holds the caller's value.
int pcurve_span_lengths(GCO_Pcurve* pcurve, const double* range, double* length)
{
    std::vector<double> params;
    if (pcurve_length_samples(pcurve, range, &params) != 0) return -1;
    const int n = static_cast<int>(params.size());
    std::vector<double> out(6 * static_cast<size_t>(n));
    if (eval_pcurve_derivs_by_kind(pcurve, n, params.data(), 0, out.data()) != 0) return -1;
    double sum = 0.0;
    for (int k = 1; k < n; ++k) {
        double piece;
        segment_length_from_tangents(&out[6 * (k - 1)], &out[6 * k], &piece);
        sum += piece;
    }
    *length = sum;
    return 0;
}

int intersect_curves_from_point(void* first, int first_type, void* second, int second_type,
                                double* X, double tol, double* t)
{
    return intersect_curve_surface(first, first_type, second, second_type, X, tol, t);
}
