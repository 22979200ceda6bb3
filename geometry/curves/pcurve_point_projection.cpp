/*
 * Finds the foot of a point on a pcurve from a start parameter in up to three stages, each taking
 * over when the one before fails. Newton steps run on a private copy of the poles, relative to the
 * origin; bracketing uses the pcurve's own evaluator in absolute coordinates. The parameter t
 * links the stages: bracketing starts where Newton left it, while the general projection gets the
 * caller's start value back. Both local stages stop when the curve point moves less than a
 * hundredth of the tolerance, and they write foot and distance only on success.
 */
#include "geometry/curves/pcurve_point_projection.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

constexpr int kNewtonSteps = 10;
constexpr int kBracketPasses = 50;
// Passes count from 0, so 16 of them (0 to 15) run on plain false position or halving before the
// bracket ends are touched.
constexpr int kStagnationPass = 16;
constexpr int kProbePass = 31;

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double dist2(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return dot3(d, d);
}

// The knots the evaluation runs on: the stored ones of kind n, else the
// clamped uniform vector of the kind.
std::vector<double> curve_knots(const GCO_Pcurve* pc, int nk)
{
    if (pc->kind == 'n' && pc->knots) return std::vector<double>(pc->knots, pc->knots + nk);
    std::vector<double> k(nk);
    make_uniform_knots(pc->degree, nk, k.data());
    return k;
}

// The result of a stage: the foot (origin added), its distance from the point.
void finish(const double* point, const double* C, double* foot, double* distance)
{
    for (int q = 0; q < 3; ++q) foot[q] = C[q];
    *distance = std::sqrt(dist2(point, foot));
}

// Newton's history: the last two steps and the count of sign reversals.
struct Newton_State {
    double prev_step, before_step;
    int reversals = 0;
    bool stop = false;
};

// The step after the clamp, the reversal count and the acceleration.
double shape_step(double step, double max_step, int k, Newton_State* s)
{
    // A clamped step returns before the sign tests, so it neither counts as a reversal nor clears
    // the count.
    if (std::fabs(step) > max_step) return step > 0.0 ? max_step : -max_step;
    if (k == 1 || k == 2) {
        if (step * s->prev_step < 0.0) ++s->reversals;
        return step;
    }
    if (k < 3) return step;
    // From the fourth step on, a change of direction adds to the count and a step that keeps its
    // direction clears it. Once three reversals stand, the next one sets stop, and the loop ends
    // after this step.
    if (step * s->prev_step <= 0.0) {
        if (s->reversals == 3)
            s->stop = true;
        else
            ++s->reversals;
        return step;
    }
    s->reversals = 0;
    const bool same_sign = s->prev_step * s->before_step > 0.0;
    // Positive steps that shrink steadily are lengthened from their ratios. Steps 0.4, 0.2, 0.1
    // give r1 = r2 = 0.5; r1 is not below 0.375, so the factor is 1 + (1.5 + 0.5) / 4 = 1.5 and
    // the step becomes 0.15.
    if (same_sign && step < s->prev_step && s->prev_step < s->before_step) {
        const double r1 = step / s->prev_step, r2 = s->prev_step / s->before_step;
        if (r1 > 0.2 * r2) step *= r1 < 0.75 * r2 ? 1.0 + 0.25 * r1 : 1.0 + (3.0 * r1 + r2) / 4.0;
    }
    return step;
}

// Stage 1. true with the foot when the curve point stops moving.
bool newton_stage(GCO_Pcurve* pc, const Pcurve_Poles& poles, const std::vector<double>& K,
                  const double* point, double tol, double* t, double* foot, double* distance)
{
    const int nk = poles.knot_count, p = poles.degree;
    const double max_step = (K[nk - 1] - K[0]) / nk;
    const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z}, zero[3] = {0, 0, 0};
    const double target[3] = {point[0] - O[0], point[1] - O[1], point[2] - O[2]};
    const double limit = 1e-4 * tol * tol;
    // prev starts as the target itself, so the first pass succeeds at once when the start point
    // already lies on the given point; later passes measure how far the curve point moved.
    double prev[3] = {target[0], target[1], target[2]}, out[6];
    Newton_State s{max_step, max_step};
    int span = -1;
    for (int k = 0; k < kNewtonSteps && !s.stop; ++k) {
        find_knot_span(nk, p, K.data(), *t, &span);
        bspline_basis_derivs_in_span(p, K.data(), *t, 1, span, poles.work);
        if (rational_curve_derivs(poles.xyz, poles.weights, p, poles.rational, 3, 1, poles.work,
                                  span, zero, out) != 0)
            return false;
        if (dist2(out, prev) < limit) {
            const double C[3] = {out[0] + O[0], out[1] + O[1], out[2] + O[2]};
            finish(point, C, foot, distance);
            return true;
        }
        for (int q = 0; q < 3; ++q) prev[q] = out[q];
        const double d2 = dot3(out + 3, out + 3);
        if (d2 < 1e-11) return false;
        const double g[3] = {target[0] - out[0], target[1] - out[1], target[2] - out[2]};
        const double step = shape_step(dot3(g, out + 3) / d2, max_step, k, &s);
        s.before_step = s.prev_step;
        s.prev_step = step;
        *t += step;
    }
    return false;
}

// A bracket end: its parameter, g = (point - C) . C' and G = g / |C'|^2.
struct Bracket_End {
    // g > 0 means the curve still approaches the point as t grows, g < 0 that it moves away. A
    // bracket of a nearest point therefore has g >= 0 at its start and g <= 0 at its end.
    double t = 0, g = 0, G = 0;
};

bool eval_end(GCO_Pcurve* pc, const double* point, double t, Bracket_End* e, double* C = nullptr)
{
    double out[6];
    if (eval_pcurve_derivs_by_kind(pc, 1, &t, 0, out) != 0) return false;
    const double d[3] = {point[0] - out[0], point[1] - out[1], point[2] - out[2]};
    const double d2 = dot3(out + 3, out + 3);
    if (d2 <= 0.0) return false;
    e->t = t;
    e->g = dot3(d, out + 3);
    e->G = e->g / d2;
    if (C)
        for (int q = 0; q < 6; ++q) C[q] = out[q];
    return true;
}

// The span boundaries of the curve; empty when they cannot be had.
std::vector<double> span_boundaries(const GCO_Pcurve* pc, const std::vector<double>& K)
{
    int count = 0;
    double* b = pc->kind == 'n'
                    ? distinct_knot_values(K.data(), static_cast<int>(K.size()), pc->degree, &count)
                    : uniform_span_boundaries(pc->degree, pc->npoints, &count);
    std::vector<double> out;
    if (b) out.assign(b, b + count);
    std::free(b);
    return out;
}

// Stage 2 set-up: the span of t, or its neighbour once, that brackets the
// foot. false when no bracket holds it.
bool initial_bracket(GCO_Pcurve* pc, const std::vector<double>& B, const double* point, double t,
                     double tol, Bracket_End* a, Bracket_End* b)
{
    const int count = static_cast<int>(B.size());
    if (count < 2) return false;
    // The last span stays chosen when no inner boundary lies beyond t. With boundaries 0, 1, 2, 3,
    // t = 1.5 gives span 1, t = 3 gives span 2 and a t below 0 gives span 0.
    int s = count - 2;
    for (int j = 1; j < count - 1; ++j)
        if (B[j] > t) {
            s = j - 1;
            break;
        }
    if (!eval_end(pc, point, B[s], a) || !eval_end(pc, point, B[s + 1], b)) return false;
    int move = 0;
    if (a->g < 0.0 && s > 1)
        move = -1;
    else if (b->g > 0.0 && s < count - 2)
        move = 1;
    if (move != 0) {
        s += move;
        if (!eval_end(pc, point, B[s], a) || !eval_end(pc, point, B[s + 1], b)) return false;
    }
    return !(a->g < 0.0 || b->g > 0.0 || (std::fabs(a->g) < tol && std::fabs(b->g) < tol));
}

double false_position(const Bracket_End& a, const Bracket_End& b)
{
    // Zero of the straight line through the two G values: G = 3 at 0 and G = -1 at 1 give 0.75.
    // Equal values have no such zero, so the middle is taken.
    const double den = a.G - b.G;
    return den != 0.0 ? a.t + (b.t - a.t) * a.G / den : 0.5 * (a.t + b.t);
}

// From pass 16 on: a bracket end that has not moved is pulled in, and from
// pass 31 a probe near the far end may replace an end. true when an end was
// pulled in (the pass ends there).
bool fight_stagnation(GCO_Pcurve* pc, const double* point, int k, double tol, double a0, double b0,
                      double t, double g, Bracket_End* a, Bracket_End* b)
{
    const double mid = 0.5 * (a->t + b->t), w = b->t - a->t;
    Bracket_End probe;
    // a0 and b0 are the ends of the first bracket. An end still there while the estimate sits in
    // the other half means that only the opposite end is closing in, so this one is moved inwards
    // by 1 % of the width.
    if (std::fabs(a->t - a0) < tol && t > mid) {
        if (eval_end(pc, point, 0.99 * a->t + 0.01 * b->t, &probe)) *a = probe;
        return true;
    }
    if (std::fabs(b->t - b0) < tol && t < mid) {
        if (eval_end(pc, point, 0.99 * b->t + 0.01 * a->t, &probe)) *b = probe;
        return true;
    }
    if (k < kProbePass) return false;
    // On a bracket from 0 to 1, an estimate of 0.97 leads to a probe at 0.2. It replaces the far
    // end only when its residual has the opposite sign to g.
    if (t > b->t - 0.05 * w) {
        if (eval_end(pc, point, 0.8 * a->t + 0.2 * b->t, &probe) && probe.g * g < 0.0) *a = probe;
    } else if (t < a->t + 0.05 * w) {
        if (eval_end(pc, point, 0.2 * a->t + 0.8 * b->t, &probe) && probe.g * g < 0.0) *b = probe;
    }
    return false;
}

// Stage 2. true with the foot when the curve point stops moving.
bool bracket_stage(GCO_Pcurve* pc, const std::vector<double>& K, const double* point, double tol,
                   double* t, double* foot, double* distance)
{
    Bracket_End a, b;
    if (!initial_bracket(pc, span_boundaries(pc, K), point, *t, tol, &a, &b)) return false;
    const double a0 = a.t, b0 = b.t;
    double x = false_position(a, b), prev[3] = {0, 0, 0};
    if (!(x >= a.t && x <= b.t)) return false;
    for (int k = 0; k < kBracketPasses; ++k) {
        Bracket_End e;
        double C[6];
        if (!eval_end(pc, point, x, &e, C)) return false;
        if (k > 0 && std::sqrt(dist2(C, prev)) < 0.01 * tol) {
            *t = x;
            finish(point, C, foot, distance);
            return true;
        }
        for (int q = 0; q < 3; ++q) prev[q] = C[q];
        // Keeps the ends on opposite sides of the foot. A residual of exactly 0 goes to a; false
        // position, where it is used, then returns the same x, and the next pass sees no move and
        // finishes.
        if (a.g * e.g < 0.0)
            b = e;
        else
            a = e;
        const bool flat = std::fabs(a.g) < tol && std::fabs(b.g) < tol;
        const bool narrow = std::fabs(b.t - a.t) < tol && std::fabs(a.G - b.G) < tol;
        x = flat || narrow ? 0.5 * (a.t + b.t) : false_position(a, b);
        // x stays the estimate from before an end is moved; the new end first counts in the next
        // pass.
        if (k >= kStagnationPass) fight_stagnation(pc, point, k, tol, a0, b0, x, e.g, &a, &b);
    }
    return false;
}

} // namespace

int split_pcurve_poles(const GCO_Pcurve* pc, int order, Pcurve_Poles* out)
{
    if (!pc || !pc->points || pc->npoints < 1 || pc->degree < 1 || order < 0) return -1;
    const int n = pc->npoints, p = pc->degree;
    // Degree 3, order 1 and 7 poles take 8 + 28 = 36 doubles: xyz at 0, weights at 21, work at 28.
    const size_t size = static_cast<size_t>((2 * p + 2) * order + 4 * n);
    double* block = static_cast<double*>(std::malloc(sizeof(double) * size));
    if (!block) return -1;
    out->npoints = n;
    out->degree = p;
    out->knot_count = p + n - 1;
    out->rational = pc->rational ? 1 : 0;
    out->block = block;
    out->xyz = block;
    out->weights = block + 3 * n;
    out->work = block + 4 * n;
    for (int i = 0; i < n; ++i) {
        for (int q = 0; q < 3; ++q) out->xyz[3 * i + q] = pc->points[4 * i + q];
        out->weights[i] = pc->points[4 * i + 3];
    }
    return 0;
}

double* uniform_span_boundaries(int degree, int npoints, int* count)
{
    *count = 0;
    const int c = npoints - degree + 1;
    if (c < 2) return nullptr;
    double* b = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(c)));
    if (!b) return nullptr;
    for (int i = 0; i < c; ++i) b[i] = i;
    *count = c;
    return b;
}

int project_point_to_pcurve_from_start(GCO_Pcurve* pcurve, const double* point, int mode,
                                       double tol, double* foot, double* t, double* distance)
{
    if (mode != PCURVE_PROJECT_FROM_START || !pcurve)
        return project_point_to_pcurve_tol(pcurve, point, tol, foot, t, distance);
    Pcurve_Poles poles;
    // Newton's work area holds the basis values and first derivatives.
    if (pcurve->degree > kBsplineMaxDegree || split_pcurve_poles(pcurve, 1, &poles) != 0) return -1;
    const std::vector<double> K = curve_knots(pcurve, poles.knot_count);
    const double start = *t;
    // The same as npoints > degree: degree 3 needs 6 knots, hence 4 poles. With fewer, Newton is
    // skipped.
    bool found = poles.knot_count >= 2 * poles.degree &&
                 newton_stage(pcurve, poles, K, point, tol, t, foot, distance);
    // The bracket stage evaluates the pcurve itself and needs no split poles.
    std::free(poles.block);
    if (!found && std::isfinite(*t))
        found = bracket_stage(pcurve, K, point, tol, t, foot, distance);
    if (found) return 0;
    *t = start;
    return project_point_to_pcurve_tol(pcurve, point, tol, foot, t, distance);
}
