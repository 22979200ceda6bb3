/*
 * Measures curves held in a slot table by reducing each kind to short parts and summing them.
 * curve_length dispatches on the entity type in the slot header, and composite curves recurse
 * through the same dispatch. Sampled conics and pcurves both fill arrays of six doubles per
 * sample, point then tangent, which sum_segment_lengths walks pair by pair. Pcurves are first cut
 * at their distinct knots, so no run of samples straddles one. The functions that return a status
 * write the length only on success, so test the status before reading it.
 */
#include "geometry/curves/curve_length.h"

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "gco/store/gco_header.h"
#include "geometry/curves/curve_eval_chain.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// Declared ahead because it and comp_length_chain call each other.
int curve_length_chain(GCO_Data* slots, int id, double* length, const Curve_Chain* chain);

int comp_length_chain(GCO_Data* slots, int id, double* length, const Curve_Chain* chain)
{
    const GCO_Comp_crv* cc = (const GCO_Comp_crv*)slots[id].entity;
    if (!cc || cc->ncurves <= 0 || !cc->curve_ids) return -1;
    // The chain holds only the composites now being measured, from this one's parent upwards. If 5
    // holds 7 and 7 holds 5, the second visit to 5 fails here instead of recursing forever, while
    // a member listed twice side by side is simply counted twice.
    for (const Curve_Chain* c = chain; c; c = c->up)
        if (c->id == id) return -1;
    // Lives on this stack frame and links to the caller's, so it is valid only during the member
    // calls below.
    const Curve_Chain here{id, chain};
    double sum = 0.0;
    for (int i = 0; i < cc->ncurves; ++i) {
        double len = 0.0;
        if (curve_length_chain(slots, cc->curve_ids[i], &len, &here) != 0) return -1;
        sum += len;
    }
    *length = sum;
    return 0;
}

int curve_length_chain(GCO_Data* slots, int id, double* length, const Curve_Chain* chain)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_CONIC: return get_conic_length((GCO_Conic*)e, length);
    // A string has no failure status: one without usable points counts as length 0 and does not
    // make a composite fail.
    case GCO_STRING: get_string_length((GCO_String*)e, length); return 0;
    case GCO_PCURVE: return get_pcurve_length((GCO_Pcurve*)e, length);
    case GCO_COMP_CRV: return comp_length_chain(slots, id, length, chain);
    default: return -1;
    }
}

// Normalises v in place; false when it is too short to have a direction.
bool unit(double* v)
{
    double l2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // Compares the squared length, so the limit is a length of 1e-5; v is left unchanged in that
    // case.
    if (l2 < 1e-10) return false;
    double l = std::sqrt(l2);
    v[0] /= l;
    v[1] /= l;
    v[2] /= l;
    return true;
}

// Ratio of arc to chord, th / sin(th), for a circle whose tangent makes angle th with the chord, k
// being cos(th). At k = 0 it is pi/2, a half circle. Callers must keep k away from 1 and -1, where
// the divisor is zero.
double arc_factor(double k)
{
    double th = std::acos(k);
    return th / std::sqrt(1.0 - k * k);
}

// Length through n samples of point and tangent, segment by segment.
double sum_segment_lengths(const double* samples, int n)
{
    double sum = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        double l = 0.0;
        segment_length_from_tangents(samples + 6 * i, samples + 6 * (i + 1), &l);
        sum += l;
    }
    return sum;
}

} // namespace

void segment_length_from_tangents(const double* a, const double* b, double* length)
{
    double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double c = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Coincident points have no chord direction, and the division below needs a nonzero c.
    if (c < 1e-6) {
        *length = 0.0;
        return;
    }
    for (double& x : d) x /= c;
    double ta[3] = {a[3], a[4], a[5]}, tb[3] = {b[3], b[4], b[5]};
    const bool ua = unit(ta), ub = unit(tb);
    if (!ua && !ub) {
        *length = c;
        return;
    }
    // Each tangent gives its own arc estimate, and the result is their mean. With a chord of 2 and
    // both tangents square to it, each adds 0.5 * 2 * pi/2, giving pi, the half circle of radius
    // 1.
    if (ua && ub) {
        double sum = 0.0;
        for (const double* t : {ta, tb}) {
            double k = d[0] * t[0] + d[1] * t[1] + d[2] * t[2];
            sum += std::fabs(k) < 0.9999 ? 0.5 * c * arc_factor(k) : 0.5 * c;
        }
        *length = sum;
        return;
    }
    // With one usable tangent, its arc estimate stands for the whole segment.
    const double* t = ua ? ta : tb;
    double k = d[0] * t[0] + d[1] * t[1] + d[2] * t[2];
    *length = std::fabs(k) < 0.9999 ? c * arc_factor(k) : c;
}

int curve_length(GCO_Data* slots, int id, double* length)
{
    return curve_length_chain(slots, id, length, nullptr);
}

int get_conic_length(const GCO_Conic* conic, double* length)
{
    if (!conic) return -1;
    const double lo = std::fmin(conic->start_angle, conic->end_angle);
    const double hi = std::fmax(conic->start_angle, conic->end_angle);
    const double range = hi - lo;
    // Radius times angle, exact without sampling; fabs keeps the length positive for a negative
    // hmajor.
    if (conic->type == 'a') {
        *length = range * std::fabs(conic->hmajor);
        return 0;
    }
    if (conic->type != 'e' && conic->type != 'h' && conic->type != 'p') return -1;
    // About ten samples per unit of parameter, and at least two so that n - 1 is never zero. A
    // range of 2 pi gives trunc(64.8) = 64 samples.
    const double count = std::trunc(range * 10.0 + 2.0);
    // Written as a negated comparison so that a NaN count is refused too; the upper limit is
    // tested before the cast to int.
    if (!(count >= 2.0) || count > kConicLengthMaxSamples) return -1;
    const int n = (int)count;
    double* params = (double*)malloc(sizeof(double) * (size_t)n);
    double* samples = (double*)malloc(sizeof(double) * 6 * (size_t)n);
    if (!params || !samples) {
        free(params);
        free(samples);
        return -1;
    }
    const double step = range / (n - 1);
    params[0] = lo;
    for (int i = 1; i < n; ++i) params[i] = params[i - 1] + step;
    int r = eval_conic_pts_derivs(conic, n, params, 0, samples);
    if (r == 0) {
        *length = sum_segment_lengths(samples, n);
    }
    free(params);
    free(samples);
    return r == 0 ? 0 : -1;
}

void copy_xyz(const double* source, double* destination)
{
    destination[0] = source[0];
    destination[1] = source[1];
    destination[2] = source[2];
}

void get_string_length(const GCO_String* string, double* length)
{
    *length = 0.0;
    if (!string || string->nsections < 1 || !string->sections) return;
    const GCO_String_Section* sec = &string->sections[0];
    if (!sec->points) return;
    double prev[3], cur[3];
    for (int i = 1; i < sec->npts; ++i) {
        copy_xyz(sec->points + 3 * (i - 1), prev);
        copy_xyz(sec->points + 3 * i, cur);
        *length += std::sqrt((cur[0] - prev[0]) * (cur[0] - prev[0]) +
                             (cur[1] - prev[1]) * (cur[1] - prev[1]) +
                             (cur[2] - prev[2]) * (cur[2] - prev[2]));
    }
}

int comp_crv_length(GCO_Data* slots, int id, double* length)
{
    if (!slots || id < 0 || !slots[id].header || slots[id].header->entity_type != GCO_COMP_CRV)
        return -1;
    return comp_length_chain(slots, id, length, nullptr);
}

namespace {

// Length of the piece [a, b] between two distinct knots from degree + 1 parts,
// every point with the derivative of the piece's own span, its ends included:
// at a corner the piece after it starts with its own tangent.
int piece_length(const GCO_Pcurve* pc, double a, double b, double* length)
{
    const int p = pc->degree;
    Pcurve_Span_Hint find;
    double D[6 * (kBsplineMaxDegree + 2)];
    if (eval_pcurve_derivs_hint(pc, 0.5 * (a + b), 0, &find, D) != 0) return -1;
    // The midpoint lies strictly inside one span, so it identifies the span without doubt. Passing
    // that span for each sample keeps a corner's tangent from being taken from the neighbouring
    // piece.
    Pcurve_Span_Hint own{find.span, find.span, find.span};
    for (int j = 0; j <= p + 1; ++j) {
        // The last sample uses b itself, free of rounding. Degree 3 over [0, 1] samples 0, 0.25,
        // 0.5, 0.75 and 1.
        const double t = j == p + 1 ? b : a + j * (b - a) / (p + 1);
        if (eval_pcurve_derivs_hint(pc, t, 1, &own, D + 6 * j) != 0) return -1;
    }
    *length = sum_segment_lengths(D, p + 2);
    return 0;
}

} // namespace

namespace {

// The distinct knots of the pcurve (malloc'ed, *count of them), from its own knots or the
// uniform ones its kind implies; null when the record cannot be measured.
double* pcurve_length_knots(GCO_Pcurve* pc, int* count)
{
    *count = 0;
    // The upper degree limit also keeps piece_length within its fixed array D.
    if (!pc || pc->degree < 1 || pc->degree > kBsplineMaxDegree || pc->npoints < pc->degree + 1)
        return nullptr;
    // m is the knot count: 4 points of degree 3 have 6 knots.
    const int p = pc->degree, m = pc->npoints + p - 1;
    double* K = nullptr;
    int* M = nullptr;
    if (pc->knots)
        K = distinct_knot_values(pc->knots, m, p, count);
    else
        uniform_distinct_knots(p, pc->npoints, count, &K, &M);
    free(M);
    return K;
}

} // namespace

int get_pcurve_length(GCO_Pcurve* pc, double* length)
{
    int c = 0;
    double* K = pcurve_length_knots(pc, &c);
    double sum = 0.0;
    // Fewer than two distinct knots leave no span to measure, which also covers a null K.
    int r = c < 2 ? -1 : 0;
    for (int i = 1; i < c && r == 0; ++i) {
        double piece = 0.0;
        r = piece_length(pc, K[i - 1], K[i], &piece);
        sum += piece;
    }
    free(K);
    if (r != 0) return -1;
    *length = sum;
    return 0;
}

int pcurve_length_between(GCO_Pcurve* pc, const double range[2], double* length)
{
    int c = 0;
    double* K = pcurve_length_knots(pc, &c);
    const double t0 = std::fmin(range[0], range[1]), t1 = std::fmax(range[0], range[1]);
    double sum = 0.0;
    int r = c < 2 ? -1 : 0;
    // Each distinct-knot span measures its own part of the range, with its own derivatives.
    for (int i = 1; i < c && r == 0; ++i) {
        // Clips the span to the range. With knots 0, 1, 2 and a range of 1.5 to 0.5, the pieces
        // are [0.5, 1] and [1, 1.5].
        const double a = std::fmax(t0, K[i - 1]), b = std::fmin(t1, K[i]);
        // Spans outside the range add nothing, so a range wholly beyond the knots succeeds with
        // length 0.
        if (b <= a) continue;
        double piece = 0.0;
        r = piece_length(pc, a, b, &piece);
        sum += piece;
    }
    free(K);
    if (r != 0) return -1;
    *length = sum;
    return 0;
}
