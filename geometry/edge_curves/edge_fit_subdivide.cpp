/*
 * Refines the sampling of an edge fit where spans have failed. Good spans are copied and failed
 * ones cut into quarters or halves, all into scratch arrays that replace the caller's arrays only
 * when every span has succeeded. When halving, new samples are placed where the edge crosses an
 * interior surface breakpoint, if such a crossing is found well inside the interval. Span k owns
 * samples k * per_span to (k + 1) * per_span, and every step has to keep that relation.
 */
#include "geometry/edge_curves/edge_fit_subdivide.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "geometry/curves/curve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/settings.h"

namespace {

constexpr int kQuarterPasses = 3;
constexpr int kQuarterFactor = 4;
constexpr double kNewSampleTol = 5e-6;
// Crossings closer than this share of the interval to one of its ends are
// not worth a sample of their own.
constexpr double kCrossingMargin = 0.01;
constexpr double kCrossingProjectionTol = 1e-6;
constexpr int kCrossingIterations = 10;
constexpr double kBreakTolFactor = 5e-8;

// The new arrays under construction.
struct Builder {
    // The scratch arrays must not overlap the input: the output runs ahead of the input once a
    // span is cut, and would overwrite samples not yet read.
    const Edge_Fit_Target& target;
    const Edge_Fit_Arrays& in;
    const Edge_Fit_Scratch& out;
    double tol;
    int samples = 0;
    int breaks = 0;
};

bool add_break(Builder& b, double value)
{
    // The limits are the capacities of the caller's arrays, which the result has to fit when it is
    // copied back. The scratch arrays therefore need at least the same room.
    if (b.breaks >= b.in.break_capacity) return false;
    b.out.breaks[b.breaks++] = value;
    return true;
}

bool copy_sample(Builder& b, int i)
{
    if (b.samples >= b.in.sample_capacity) return false;
    const int j = b.samples++;
    b.out.params[j] = b.in.params[i];
    std::memcpy(b.out.curve + 6 * j, b.in.curve + 6 * i, 6 * sizeof(double));
    std::memcpy(b.out.surface + 9 * j, b.in.surface + 9 * i, 9 * sizeof(double));
    std::memcpy(b.out.uv + 2 * j, b.in.uv + 2 * i, 2 * sizeof(double));
    return true;
}

// A sample at parameter t, its projection started from uv_start.
bool new_sample(Builder& b, double t, const double* uv_start)
{
    if (b.samples >= b.in.sample_capacity) return false;
    GCO_Data* slots = b.target.block->gco_data;
    const int j = b.samples;
    double* C = b.out.curve + 6 * j;
    double* uv = b.out.uv + 2 * j;
    if (eval_curve_pts_derivs(slots, b.target.curve_id, 1, &t, 0, C) != 0) return false;
    // The projection takes its starting point from uv and leaves its result there, so the guess
    // has to be copied in first.
    uv[0] = uv_start[0];
    uv[1] = uv_start[1];
    if (project_point_to_surface(C, slots, b.target.surface_id, b.tol, 1, 1, b.out.surface + 9 * j,
                                 uv) != 0)
        return false;
    b.out.params[j] = t;
    // The sample is counted only after the projection has succeeded; a failed one leaves just an
    // uncounted slot behind.
    ++b.samples;
    return true;
}

// Every sample interval of span k becomes a span of per_span intervals.
bool cut_in_quarters(Builder& b, int k, int ps)
{
    const double b0 = b.in.span_breaks[k], b1 = b.in.span_breaks[k + 1];
    for (int i = k * ps; i < (k + 1) * ps; ++i) {
        const double ta = b.in.params[i], tb = b.in.params[i + 1];
        const double* ua = b.in.uv + 2 * i;
        const double* ub = ua + 2;
        // Only the points after the left end are added, since that end is already in the output.
        // With 4 intervals per span each interval yields 3 new samples and its copied right end,
        // 16 for the span.
        for (int j = 1; j < ps; ++j) {
            const double f = double(j) / ps;
            const double start[2] = {ua[0] + f * (ub[0] - ua[0]), ua[1] + f * (ub[1] - ua[1])};
            if (!new_sample(b, ta + f * (tb - ta), start)) return false;
        }
        if (!copy_sample(b, i + 1)) return false;
    }
    // The last break takes b1 itself instead of a computed value, so that the next span starts at
    // exactly the same number.
    for (int j = 1; j <= ps; ++j)
        if (!add_break(b, j == ps ? b1 : b0 + (b1 - b0) * j / ps)) return false;
    return true;
}

// Span k in two, one new sample per interval: at a breakpoint crossing well
// inside the interval, else in its middle. -1 on a failure of the crossing
// search's evaluations.
int cut_in_two(Builder& b, int k, int ps, const Surface_Breakpoints& bp)
{
    const double b0 = b.in.span_breaks[k], b1 = b.in.span_breaks[k + 1];
    for (int i = k * ps; i < (k + 1) * ps; ++i) {
        const double ta = b.in.params[i], tb = b.in.params[i + 1];
        const double* ua = b.in.uv + 2 * i;
        const double* ub = ua + 2;
        double tc = 0.0, uvc[2];
        const int found = find_breakpoint_crossing(b.target, ua, ub, ta, tb, bp, &tc, uvc);
        if (found < 0) return -1;
        const double margin = kCrossingMargin * (tb - ta);
        // On an interval from 0 to 1 a crossing at 0.3 is used, while one at 0.995 falls in the
        // margin and the middle is taken, which avoids a nearly empty interval.
        const bool inside = found == 1 && tb - ta > 0.0 && tc > ta + margin && tc < tb - margin;
        const double mean[2] = {0.5 * (ua[0] + ub[0]), 0.5 * (ua[1] + ub[1])};
        if (!(inside ? new_sample(b, tc, uvc) : new_sample(b, 0.5 * (ta + tb), mean))) return -1;
        if (!copy_sample(b, i + 1)) return -1;
    }
    return add_break(b, 0.5 * (b0 + b1)) && add_break(b, b1) ? 0 : -1;
}

void copy_back(const Builder& b, Edge_Fit_Arrays& a)
{
    // The counts were checked against the capacities as they grew, so the copies fit. The span
    // flags are not touched and still refer to the old spans.
    const size_t n = static_cast<size_t>(b.samples);
    std::memcpy(a.span_breaks, b.out.breaks, sizeof(double) * static_cast<size_t>(b.breaks));
    std::memcpy(a.params, b.out.params, sizeof(double) * n);
    std::memcpy(a.curve, b.out.curve, sizeof(double) * 6 * n);
    std::memcpy(a.surface, b.out.surface, sizeof(double) * 9 * n);
    std::memcpy(a.uv, b.out.uv, sizeof(double) * 2 * n);
    a.break_count = b.breaks;
}

// One parameter direction of the breakpoint search.
struct Break_Line_Set {
    int axis; // 0 u, 1 v
    int count;
    const double* breaks; // count + 1 values
    double tol;
};

// Position of x among the breaks: i on break i, i + 0.5 between breaks i
// and i + 1, -0.5 below the first.
double locate(double x, const Break_Line_Set& d)
{
    // With breaks 0, 1, 2, 3 and count = 3, x = 1 gives 1, x = 1.4 gives 1.5 and x = 5 gives 3.5.
    // Values within the tolerance of a break count as lying on it.
    if (x < d.breaks[0] - d.tol) return -0.5;
    double pos = -0.5;
    for (int i = 0; i <= d.count; ++i) {
        if (std::fabs(x - d.breaks[i]) <= d.tol) return i;
        if (!(d.breaks[i] < x)) break;
        pos = i + 0.5;
    }
    return pos;
}

// The interior break strictly between the two ends (nearest to a), or false.
bool crossing_target(double xa, double xb, const Break_Line_Set& d, double* target)
{
    const double pa = locate(xa, d), pb = locate(xb, d);
    // The offset of 0.1 moves off a break on which a already lies: position 1 looks up to 2 and
    // down to 0, position 1.5 up to 2 and down to 1. The tests below also exclude the first and
    // last break, which are borders of the surface.
    const int up = static_cast<int>(std::ceil(pa + 0.1));
    const int down = static_cast<int>(std::floor(pa - 0.1));
    if (pb > up && up > 0 && up < d.count) {
        *target = d.breaks[up];
        return true;
    }
    if (pb < down && down > 0 && down < d.count) {
        *target = d.breaks[down];
        return true;
    }
    return false;
}

struct Crossing_End {
    double t;
    const double* uv;
};

// Newton steps on the edge parameter towards x = T, kept inside the
// interval by regula falsi.
int search_crossing(const Edge_Fit_Target& tg, const Break_Line_Set& d, Crossing_End a,
                    Crossing_End b, double T, double* t_out, double* uv_out)
{
    GCO_Data* slots = tg.block->gco_data;
    const int x = d.axis, y = 1 - d.axis;
    // The first guess is linear between the ends. The divisor is not zero, because crossing_target
    // has placed T strictly between them.
    const double f = (T - a.uv[x]) / (b.uv[x] - a.uv[x]);
    double t = a.t + f * (b.t - a.t), uv[2];
    uv[x] = T;
    uv[y] = a.uv[y] + f * (b.uv[y] - a.uv[y]);
    double last_t = t, last_uv[2] = {uv[0], uv[1]};
    for (int it = 0; it < kCrossingIterations; ++it) {
        double C[6], R[9];
        if (eval_curve_pts_derivs(slots, tg.curve_id, 1, &t, 0, C) != 0) return -1;
        if (project_point_to_surface(C, slots, tg.surface_id, kCrossingProjectionTol, 1, 0, R,
                                     uv) != 0)
            return -1;
        last_t = t, last_uv[0] = uv[0], last_uv[1] = uv[1];
        if (std::fabs(uv[x] - T) < d.tol) break;
        const double* Sx = R + 3 + 3 * x;
        const double c2 = C[3] * C[3] + C[4] * C[4] + C[5] * C[5];
        const double dot = Sx[0] * C[3] + Sx[1] * C[4] + Sx[2] * C[5];
        // The step still missing on the surface, (T - uv[x]) times the derivative Sx, is projected
        // onto the curve's tangent. A zero tangent leaves t where it is.
        const double tn = c2 > 0.0 ? t + (T - uv[x]) * dot / c2 : t;
        const Crossing_End* e = nullptr;
        // Picks the end that lies on the other side of T from the current point, so that the two
        // enclose the crossing. It is used only when the step above would leave the interval.
        if ((uv[x] - T) * (T - a.uv[x]) > 0.0)
            e = &a;
        else if ((uv[x] - T) * (T - b.uv[x]) > 0.0)
            e = &b;
        const double lo = std::min(a.t, b.t), hi = std::max(a.t, b.t);
        if (e && !(tn > lo && tn < hi)) {
            const double g = (T - e->uv[x]) / (uv[x] - e->uv[x]);
            t = e->t + g * (t - e->t);
            uv[y] = e->uv[y] + g * (uv[y] - e->uv[y]);
            uv[x] = T;
        } else {
            t = tn;
        }
    }
    // only an evaluated point counts as found
    if (!(std::fabs(last_uv[x] - T) < 10.0 * d.tol)) return 0;
    *t_out = last_t;
    uv_out[0] = last_uv[0];
    uv_out[1] = last_uv[1];
    return 1;
}

} // namespace

int subdivide_failed_spans(const Edge_Fit_Target& target, int pass, int factor, int per_span,
                           Edge_Fit_Arrays& arrays, const Surface_Breakpoints& breakpoints,
                           const Edge_Fit_Scratch& scratch)
{
    // The tolerance is scaled to the current units: a units_factor of 2 gives 2.5e-6.
    const double tol = units_factor > 0.0 ? kNewSampleTol / units_factor : kNewSampleTol;
    Builder b{target, arrays, scratch, tol};
    // The first sample and break are written here because each span adds only what follows its
    // left end. Three spans of 4 intervals with the middle one quartered go from 13 samples and 4
    // breaks to 25 samples and 7 breaks.
    if (arrays.break_count < 2 || !copy_sample(b, 0) || !add_break(b, arrays.span_breaks[0]))
        return -1;
    // Quartering is limited to passes 0 to 2 with a factor of 4; after that, spans are halved,
    // which adds samples more slowly.
    const bool quarters = pass < kQuarterPasses && factor == kQuarterFactor;
    for (int k = 0; k + 1 < arrays.break_count; ++k) {
        bool ok = true;
        if (arrays.span_flags[k] == 0) {
            for (int i = k * per_span + 1; ok && i <= (k + 1) * per_span; ++i)
                ok = copy_sample(b, i);
            ok = ok && add_break(b, arrays.span_breaks[k + 1]);
        } else if (quarters) {
            ok = cut_in_quarters(b, k, per_span);
        } else {
            ok = cut_in_two(b, k, per_span, breakpoints) == 0;
        }
        if (!ok) return -1;
    }
    copy_back(b, arrays);
    return 0;
}

int find_breakpoint_crossing(const Edge_Fit_Target& target, const double* uv_a, const double* uv_b,
                             double t_a, double t_b, const Surface_Breakpoints& bp, double* t,
                             double* uv)
{
    const UvBox& box = bp.uv_box;
    const Break_Line_Set sets[2] = {
        {0, bp.u_span_count, bp.u_breaks, kBreakTolFactor * (box.umax - box.umin)},
        {1, bp.v_span_count, bp.v_breaks, kBreakTolFactor * (box.vmax - box.vmin)}};
    // The u direction is tried first, and the first one with a break between the ends decides the
    // result. An interval that crosses breaks in both directions is searched for the u crossing
    // only, even if that search finds nothing.
    for (const Break_Line_Set& d : sets) {
        double T = 0.0;
        if (d.count <= 1 || !d.breaks || !crossing_target(uv_a[d.axis], uv_b[d.axis], d, &T))
            continue;
        return search_crossing(target, d, {t_a, uv_a}, {t_b, uv_b}, T, t, uv);
    }
    return 0;
}
