/*
 * Puts (u,v) curves and split points of a periodic surface onto its base period and split lines,
 * and tells a Bezier segment that touches a line from one that dips across it. The two snapping
 * functions change the point in place; the rational one can also move the curve parameter by
 * Newton steps. For a dip, the extreme of the coordinate near a known root is found first, and the
 * crossings are then walked to from there on both sides. Nothing is kept between calls.
 */
#include "geometry/face_prep/seam_split_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

double line_min(const Split_Lines& l, int d)
{
    return d == 1 ? l.umin : l.vmin;
}
double line_mid(const Split_Lines& l, int d)
{
    return d == 1 ? l.umid : l.vmid;
}
double line_max(const Split_Lines& l, int d)
{
    return d == 1 ? l.umax : l.vmax;
}

} // namespace

void shift_pcurve_into_period(GCO_Pcurve* pc, double a, double b, double t, int direction)
{
    if (pc == nullptr || pc->points == nullptr || pc->npoints < 1 || !(b > a)) return;
    const int c = direction == 1 ? 0 : 1;
    const double o = c == 0 ? pc->origin.x : pc->origin.y;
    double m0 = pc->points[c] + o, m1 = m0;
    for (int k = 1; k < pc->npoints; ++k) {
        m0 = std::min(m0, pc->points[4 * k + c] + o);
        m1 = std::max(m1, pc->points[4 * k + c] + o);
    }
    // With a = 0 and b = 1, an extent of 2.2 to 2.6 has mid 2.4, so k = 2 and the curve moves to
    // 0.2 to 0.6. One of -0.4 to 0 only touches the low bound and moves up by one period. One of
    // -0.3 to 0.4 crosses it, so k stays 0 and the curve is left alone.
    const double diff = b - a, mid = 0.5 * (m0 + m1);
    long k = 0;
    if (m1 < a - t || m0 > b + t)
        // Whole periods from the low bound: a period that does not start at 0 keeps the curve
        // inside it (a plain trunc of mid / diff would not).
        k = static_cast<long>(std::floor((mid - a) / diff));
    else if (m1 < a + t && mid < a)
        k = -1;
    else if (m0 > b - t && mid > b)
        k = 1;
    if (k == 0) return;
    for (int i = 0; i < pc->npoints; ++i) pc->points[4 * i + c] -= k * diff;
    // The cached evaluation data belongs to the old control points and must go with them.
    free_pcurve_eval_data(&pc->eval_cache);
}

void snap_split_point_to_line(double* uv, int direction, const Split_Lines& lines)
{
    const int c = direction == 1 ? 0 : 1;
    const double lo = line_min(lines, direction), mi = line_mid(lines, direction),
                 hi = line_max(lines, direction);
    const double e = 1e-5 * (hi - lo);
    if (std::fabs(uv[c] - lo) <= e)
        uv[c] = lo;
    else if (std::fabs(uv[c] - mi) <= e)
        uv[c] = mi;
    else if (std::fabs(uv[c] - hi) <= e)
        uv[c] = hi;
}

void eval_bezier_point_derivative(const double* cp, int degree, double t, double* out)
{
    std::vector<double> w(cp, cp + 3 * (degree + 1));
    // De Casteljau: after pass r the first entry is the left part's point r, the last entry of
    // the pass the right part's point (degree - r).
    std::vector<double> left(3 * (degree + 1)), right(3 * (degree + 1));
    for (int c = 0; c < 3; ++c) {
        left[c] = w[c];
        right[3 * degree + c] = w[3 * degree + c];
    }
    for (int r = 1; r <= degree; ++r) {
        for (int i = 0; i <= degree - r; ++i)
            for (int c = 0; c < 3; ++c)
                w[3 * i + c] = (1 - t) * w[3 * i + c] + t * w[3 * (i + 1) + c];
        for (int c = 0; c < 3; ++c) {
            left[3 * r + c] = w[c];
            right[3 * (degree - r) + c] = w[3 * (degree - r) + c];
        }
    }
    // The derivative is taken from the part whose divisor is at least 0.5, so t = 0 and t = 1 both
    // work. For degree 1, values 0 and 2 and t = 0.25, the point is 0.5 and the slope (2 - 0.5) /
    // 0.75 = 2.
    for (int c = 0; c < 3; ++c) {
        out[c] = w[c];
        if (degree == 0) {
            out[3 + c] = 0.0;
        } else if (t < 0.5) {
            out[3 + c] = degree * (right[3 + c] - right[c]) / (1 - t);
        } else {
            out[3 + c] = degree * (left[3 * degree + c] - left[3 * (degree - 1) + c]) / t;
        }
    }
}

namespace {

double coord_at(const double* cp, int degree, double t, int c)
{
    double out[6];
    eval_bezier_point_derivative(cp, degree, std::clamp(t, 0.0, 1.0), out);
    return out[c];
}

// The parameter of the extreme of coordinate c near r.
double extreme_near(const double* cp, int degree, double r, double tol, int c, bool maximum)
{
    // Steps to the better of the two neighbours; when neither beats mid, the step shrinks to a
    // fifth. The search ends once both neighbours are within 0.05 tol of mid, or after 50 rounds.
    // The result is the extreme reached from r, not necessarily that of the whole segment.
    double step = 0.1, mid = r;
    auto better = [&](double a, double b) { return maximum ? a > b : a < b; };
    for (int it = 0; it < 50; ++it) {
        const double lo = std::max(0.0, mid - step), hi = std::min(1.0, mid + step);
        const double fl = coord_at(cp, degree, lo, c), fm = coord_at(cp, degree, mid, c),
                     fh = coord_at(cp, degree, hi, c);
        if (std::fabs(fl - fm) <= 0.05 * tol && std::fabs(fh - fm) <= 0.05 * tol) break;
        if (better(fl, fm) && !better(fh, fl))
            mid = lo;
        else if (better(fh, fm))
            mid = hi;
        else
            step *= 0.2;
    }
    return mid;
}

// The crossing of M between parameters from (not across M) and beyond, walking with `step`.
double crossing_from(const double* cp, int degree, double from, double step, double M, double tol,
                     int c)
{
    double a = from, fa = coord_at(cp, degree, a, c) - M;
    for (int it = 0; it < 50; ++it) {
        const double b = std::clamp(a + step, 0.0, 1.0), fb = coord_at(cp, degree, b, c) - M;
        if (std::fabs(fa) <= 0.05 * tol && std::fabs(fb) <= 0.05 * tol)
            return fa == fb ? a : a + (b - a) * fa / (fa - fb);
        // A step that would cross M is not taken: it is cut to a fifth and tried again from a, so
        // a stays on its side until both values are close enough to interpolate.
        if ((fa > 0) != (fb > 0)) {
            step *= 0.2;
            continue;
        }
        // Clamping has stopped the walk at an end of the segment.
        if (b == a) return a;
        a = b;
        fa = fb;
    }
    return a;
}

} // namespace

void find_bezier_crossing_pair(const double* cp, int degree, double M, double tol, int direction,
                               int* count, double* roots)
{
    const int c = direction == 1 ? 0 : 1;
    const double end_side = cp[c] - M;
    // The ends lie on one side: the curve dips towards M, its extreme is the other way.
    const double x = extreme_near(cp, degree, roots[0], tol, c, end_side < 0.0);
    const double fx = coord_at(cp, degree, x, c) - M;
    *count = 1;
    if (std::fabs(fx) <= tol || (end_side * fx > 0.0 && std::fabs(fx) > 1.0)) {
        roots[0] = x;
        return;
    }
    roots[0] = crossing_from(cp, degree, x, -0.05, M, tol, c);
    // The forward walk is scaled by the distance just found: x = 0.5 and a first root of 0.4 give
    // a step of 0.075. The floor of 1e-6 matters, since a zero step would end the walk at x.
    const double back = std::max(x - roots[0], 1e-6);
    roots[1] = crossing_from(cp, degree, x, 0.75 * back, M, tol, c);
    if (roots[1] < roots[0]) std::swap(roots[0], roots[1]);
    *count = 2;
}

void snap_split_point_rational(GCO_Pcurve* pc, double* t, double* uv_deriv, int direction,
                               const Split_Lines& lines)
{
    const int c = direction == 1 ? 0 : 1;
    const double lo = line_min(lines, direction), P = line_max(lines, direction) - lo;
    const double e = 5e-6 * P;
    const double values[3] = {lo, line_mid(lines, direction), line_max(lines, direction)};
    for (double v : values)
        if (std::fabs(uv_deriv[c] - v) <= e) {
            uv_deriv[c] = v;
            return;
        }
    double target = 0.0;
    bool found = false;
    for (double v : values)
        if (!found && std::fabs(uv_deriv[c] - v) <= 0.1 * P) target = v, found = true;
    // A curve running almost along the line has a tiny derivative across it and would be thrown
    // far off by a Newton step, so point and parameter are left as they are.
    if (!found || std::fabs(uv_deriv[3 + c]) < 0.01 * std::fabs(uv_deriv[3 + (1 - c)])) return;
    const double t0 = *t, start_gap = std::fabs(uv_deriv[c] - target);
    // With u = 0.98, target 1 and a derivative of 0.5, the first step is 0.04.
    double cur = t0, next = t0 + (target - uv_deriv[c]) / uv_deriv[3 + c];
    double out[6] = {uv_deriv[0], uv_deriv[1], uv_deriv[2], uv_deriv[3], uv_deriv[4], uv_deriv[5]};
    for (int it = 0; it < 5; ++it) {
        cur = next;
        if (eval_pcurve_pts_derivs(pc, 1, &cur, 0, out) != 0) return;
        const double gap = std::fabs(out[c] - target);
        if (gap <= e) {
            *t = cur;
            std::copy(out, out + 6, uv_deriv);
            return;
        }
        // A step that brought no gain, or landed where the coordinate hardly changes, is replaced
        // by the middle between it and t0.
        if (!(gap < start_gap) || std::fabs(out[3 + c]) < 1e-5)
            next = 0.5 * (cur + t0);
        else
            next = cur + (target - out[c]) / out[3 + c];
    }
    if (std::fabs(out[c] - target) < start_gap) {
        std::copy(out, out + 6, uv_deriv);
        *t = next;
    }
}
