/*
 * Projects a point onto a parametric surface, giving the foot's uv together with its point and
 * first derivatives. The entry function fills the shared projection workspace before any
 * iteration, because step damping and knot snapping read their knots from it. It then tries the
 * boundary, a computed start that may already be the answer, and finally Newton passes whose steps
 * are solved in the tangent plane and damped at the knots. A pass that fails falls back on
 * snapping to a knot, a restart from iso-curves and a move onto a degenerate side. Calls without a
 * given start end with a search of the whole surface.
 */
#include "geometry/surfaces/projection/psurface_inversion.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/psurface_nearest.h"
#include "geometry/surfaces/projection/psurface_point_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_box.h"

namespace {

// The workspace knots of one direction (0 u, 1 v) of the psurface.
struct Knot_Dir {
    // Borrowed from the projection workspace, so a Knot_Dir must not outlive the filled workspace.
    const double* K;
    // m counts the knots in K, p is the degree and n the number of control points in this
    // direction. Code below takes K[n - 1] or K[m - 1] as the upper end, depending on its purpose.
    int m, p, n;
    double eps;
};

// Needs the workspace to have been filled for this same ps, since the knots come from there and
// the degree and counts from ps.
Knot_Dir knot_dir(const GCO_Psurface* ps, int d)
{
    const Psurface_Projection_Workspace& w = psurface_projection_workspace();
    Knot_Dir k{d == 0 ? w.u_knots : w.v_knots, d == 0 ? w.u_count : w.v_count,
               d == 0 ? ps->degree_u : ps->degree_v, d == 0 ? ps->ncols : ps->nrows, 0.0};
    // The knot tolerance scales with the knot range: knots from 0 to 100 give 1e-5.
    k.eps = 1e-7 * (k.K[k.m - 1] - k.K[0]);
    return k;
}

// The knot index of the hinted span, kept on a valid span.
int hinted_span(const Knot_Dir& k, int hint)
{
    // Hint 0 stands for knot index p - 1. The limits below also absorb a hint of -1: with p = 3
    // and n = 6 the result stays within 2 to 4.
    int s = hint + k.p - 1;
    if (s < k.p - 1) s = k.p - 1;
    if (s > k.n - 2) s = k.n - 2;
    return s;
}

// Reversal damping factor of a step against the previous one.
double reversal_factor(const Uv_Step& st)
{
    // F is the dot product with the previous step and c that step's squared length, so F / c tells
    // how strongly the new step turns back. A first step has c = 0 and gets 1.0.
    const double F = st.du * st.prev_du + st.dv * st.prev_dv;
    const double c = st.prev_du * st.prev_du + st.prev_dv * st.prev_dv;
    if (!(F < 0.0 && c > 1e-25)) return 1.0;
    // An exact reversal of twice the previous length has F = -2c and gets 0.25, which leaves half
    // the previous length. The factor stays above zero, which damp_direction needs because it
    // divides by it.
    if (F < -c) return -0.5 * c / F;
    if (F < -0.5 * c) return 0.5;
    return 0.8;
}

// Walks the span down over repeated knots above x_old when stepping down.
int lower_span_below_repeats(const Knot_Dir& k, int s, double x_old, double step)
{
    const double* K = k.K;
    // Acts just when x_old lies below K[s] although s is the hinted span, and K[s] is a repeated
    // knot. Without the move the lower limits in damp_direction would be counted from the wrong
    // copy of that knot.
    if (!(s > 0 && K[s] > x_old && K[s - 1] > K[s] - k.eps && step < 0)) return s;
    --s;
    // Stops at the first knot of the equal group; the bound i >= p keeps s at p - 1 or above.
    for (int i = s; i >= k.p; --i) {
        if (K[i] > x_old && K[i - 1] > K[i] - k.eps)
            --s;
        else
            break;
    }
    return s;
}

// The damped step of one direction; step has had the reversal factor E.
double damp_direction(const Knot_Dir& k, double x_old, double step, double E, int hint, int iter,
                      int wrap, int* cross)
{
    const double* K = k.K;
    // Steps longer than one and a half knot ranges are cut to three quarters of the range. On a
    // range of 1 a step of 2 becomes 0.75, while 1.4 passes unchanged.
    const double H = 1.5 * (K[k.n - 1] - K[0]);
    if (step > H)
        step = 0.5 * H;
    else if (step < -H)
        step = -0.5 * H;
    double x = x_old + step;
    const int s = lower_span_below_repeats(k, hinted_span(k, hint), x_old, step);
    // Dividing by E takes the reversal damping out again, so a crossing is reported for the step
    // the solver wanted even when damping keeps x short of the knot. The length cut above stays
    // in.
    const double target = x_old + step / E;
    // These flags also guard the array: down ensures that K[s - p] exists, and up that s is not
    // the last span before K[s + p + 1] is read.
    const bool up = s < k.n - 2, down = s >= k.p;
    *cross = (up && target > K[s + k.p] + 0.01 * k.eps) ||
             (down && target < K[s + 1 - k.p] + 0.01 * k.eps);
    // the step stays short of the knots beyond the span's neighbours
    if (up && x > 0.99 * (K[s + k.p] + 0.01 * k.eps) + 0.01 * K[s + k.p + 1])
        x = 0.99 * (K[s + k.p] + 0.01 * k.eps) + 0.01 * K[s + k.p + 1];
    else if (down && x < 0.99 * K[s + 1 - k.p] + 0.01 * K[s - k.p])
        x = 0.99 * K[s + 1 - k.p] + 0.01 * K[s - k.p];
    // In the first two iterations x may not leave the knot range: it stops at the end knot, or
    // stays put if it was already outside and moving further out. Later iterations may run past
    // the ends unless wrap applies.
    const double first = K[0], last = K[k.m - 1];
    if (iter < 2) {
        if (x > last) {
            if (x_old > last && step > 0)
                x = x_old;
            else if (x_old <= last)
                x = last;
        }
        if (x < first) {
            if (x_old < first && step < 0)
                x = x_old;
            else if (x_old >= first)
                x = first;
        }
    }
    // Wrapping goes to the opposite end knot itself and drops the overshoot: on a range of 0 to 1,
    // x = 1.05 becomes 0, not 0.05. It counts as a crossing, which also stops newton_pass from
    // backtracking over the jump.
    if (wrap == 1 && x > last) {
        x = first;
        *cross = 1;
    } else if (wrap == 1 && x < first) {
        x = last;
        *cross = 1;
    }
    return x;
}

// The knot of the hinted span nearest to x, closer than the knot range.
bool nearest_span_knot(const Knot_Dir& k, int hint, double x, double* e)
{
    int h = hint;
    if (h < 0) h = 0;
    // Keeps the highest index read below, h + p, at n - 1.
    if (h > k.n - k.p - 1) h = k.n - k.p - 1;
    const double range = k.K[k.n - 1] - k.K[0];
    // Starting from the full range means an x at least that far from the span's knots finds
    // nothing, and *e is then left unset. Of equally near knots the lowest index wins.
    double best = range;
    bool found = false;
    for (int i = h; i <= h + k.p; ++i) {
        const double g = std::fabs(k.K[i] - x);
        if (g < best) {
            best = g;
            *e = k.K[i];
            found = true;
        }
    }
    return found;
}

// Puts x onto the knot that the last step (from saved) went across, or just
// beside it. True when x moved.
bool snap_to_crossed_knot(const Knot_Dir& k, int hint, double saved, double offset, double* x)
{
    double e;
    if (!nearest_span_knot(k, hint, *x, &e)) return false;
    // A negative product means x and saved lie on opposite sides of the knot.
    if ((*x - e) * (saved - e) < 0) {
        *x = e;
        return true;
    }
    const double e2 = e + 0.01 * k.eps;
    // The second test doubles the last step and asks whether that would cross. With a knot at 1,
    // saved 0.8 and x 0.95, the doubled step reaches 1.1, so x is put just above 1.
    if ((*x - e2) * (saved - e2) < 0 || (2 * *x - saved - e2) * (saved - e2) < 0) {
        *x = e2 + offset * k.eps;
        return true;
    }
    return false;
}

// Projection of P onto one iso-curve of the psurface (direction 1 holds u).
// 1 when the curve cannot be made, -1 when the projection fails.
int project_on_iso(const double* P, GCO_Psurface* ps, int direction, double value, double* t,
                   double* d)
{
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(ps, direction, value, 0, &pc) != 0) return 1;
    double foot[3];
    const int rc = project_point_to_pcurve(pc, P, foot, t, d);
    // The curve belongs to this function and is released whether or not the projection succeeded;
    // t and d count only when 0 is returned.
    free_pcurve(&pc);
    return rc == 0 ? 0 : -1;
}

// One sweep of the restart: held values of one direction, the best
// projection whose parameter lies in [lo, hi], refined across.
struct Restart_Sweep {
    int direction;       // 1: the held value is u
    const double* held;  // three values
    const double* other; // the three sample values of the other direction
    double lo, hi;
    // The best values are set only when kept is true.
    double best_held, best_param, dist;
    bool kept;
};

int restart_sweep(const double* P, GCO_Psurface* ps, Restart_Sweep* s)
{
    // Also a cut-off: a projection 1e6 or more away is not kept, so a sweep that kept nothing
    // loses the comparison in psurface_projection_restart.
    s->dist = 1e6;
    s->kept = false;
    for (int i = 0; i < 3; ++i) {
        double t, d;
        const int rc = project_on_iso(P, ps, s->direction, s->held[i], &t, &d);
        // A curve that cannot be made ends the whole restart, while a failed projection only skips
        // this held value.
        if (rc > 0) return -1;
        if (rc == 0 && d < s->dist && t >= s->lo && t <= s->hi) {
            s->best_held = s->held[i];
            s->best_param = t;
            s->dist = d;
            s->kept = true;
        }
    }
    // Refinement needs a best parameter strictly between the outer samples of the other direction;
    // otherwise the coarse result stands.
    if (!s->kept || !(s->best_param > s->other[0] && s->best_param < s->other[2])) return 0;
    // Alternating projection: holding the parameter just found gives a better held value, and if
    // the distance is still above 0.1 the original direction is projected once more. A result is
    // taken only if it is nearer, so refining never increases dist.
    const int across = s->direction == 1 ? 2 : 1;
    double t, d;
    if (project_on_iso(P, ps, across, s->best_param, &t, &d) == 0 && d < s->dist) {
        s->best_held = t;
        s->dist = d;
        if (d > 0.1 && project_on_iso(P, ps, s->direction, s->best_held, &t, &d) == 0 &&
            d < s->dist) {
            s->best_param = t;
            s->dist = d;
        }
    }
    return 0;
}

// Very different tangent lengths: the step along the short tangent may not
// run away from the step along the long one.
void limit_slow_direction(double lu, double lv, double a, double b, double* du, double* dv)
{
    double& x = *du;
    double& y = *dv;
    // The replaced step keeps its own sign: x = 2 and y = -3 give sign -1, and y becomes -0.2.
    const double sign = x * y >= 0 ? 1.0 : -1.0; // the two steps have one sign
    // a and b are lengths in space, x and y parameter steps. With lu = 100, lv = 1, a = 10 and b =
    // 1, x is 0.1 and y is 1; since a dominates, y is cut to 0.01.
    if (lu > 50 * lv) {
        if (std::fabs(a) > 5 * std::fabs(b) && std::fabs(y) > 0.2 * std::fabs(x))
            y = sign * 0.1 * x;
        else if (std::fabs(b) < std::fabs(a) && std::fabs(x) < std::fabs(y))
            y = sign * 0.5 * x;
    } else if (lv > 50 * lu) {
        if (std::fabs(b) > 5 * std::fabs(a) && std::fabs(x) > 0.2 * std::fabs(y))
            x = sign * 0.1 * y;
        else if (std::fabs(a) < std::fabs(b) && std::fabs(y) < std::fabs(x))
            x = sign * 0.5 * y;
    }
}

} // namespace

// Splits the offset from S to P into a along unit Su and b along unit Sv, then divides by the
// tangent lengths to get parameter steps. S holds the point, Su and Sv, three values each. Returns
// -1 without setting a step when both tangents vanish.
int solve_uv_increment(const double* P, const double* S, double* du, double* dv, double* residual,
                       int* parallel)
{
    *parallel = 0;
    const Vec3 d{P[0] - S[0], P[1] - S[1], P[2] - S[2]};
    const Vec3 Su{S[3], S[4], S[5]}, Sv{S[6], S[7], S[8]};
    const double lu = vec_length(Su), lv = vec_length(Sv);
    // With one vanishing tangent only the other direction moves, and the residual is then the
    // whole distance to P rather than the tangential part.
    if (lu < 1e-7) {
        if (lv < 1e-7) return -1;
        *du = 0.0;
        *dv = point_dot(d, Sv) / (lv * lv);
        *residual = vec_length(d);
        return 0;
    }
    if (lv < 1e-7) {
        *dv = 0.0;
        *du = point_dot(d, Su) / (lu * lu);
        *residual = vec_length(d);
        return 0;
    }
    const Vec3 eu{Su.x / lu, Su.y / lu, Su.z / lu}, ev{Sv.x / lv, Sv.y / lv, Sv.z / lv};
    Vec3 n, w;
    vec_cross(eu, ev, &n);
    const double c = point_dot(eu, ev);
    const bool unequal = lu > 50 * lv || lv > 50 * lu;
    // The length of n is the sine of the angle between the tangents. For nearly parallel ones each
    // direction takes half of its own projection, unless the halves almost cancel; then parallel
    // is set, which stops newton_pass from backtracking, and the general solution below is used.
    if (unequal && vec_length(n) < 0.02) {
        const double a = 0.5 * point_dot(d, eu), b = 0.5 * point_dot(d, ev);
        *residual = std::fabs(a) + std::fabs(b);
        if (std::fabs(a + c * b) > 0.005 * *residual) {
            *du = a / lu;
            *dv = b / lv;
            return 0;
        }
        *parallel = 1;
    }
    // Parallel tangents both measure the same displacement, so each takes half: an offset of 4
    // along them is covered by 2 from u and 2 from v.
    if (vec_cross_unit(n, eu, &w, 1e-7) != 0) {
        *du = 0.5 * point_dot(d, eu) / lu;
        *dv = 0.5 * point_dot(d, ev) / lv;
        *residual = 0.5 * (std::fabs(point_dot(d, eu)) + std::fabs(point_dot(d, ev)));
        return 0;
    }
    // w lies in the tangent plane at right angles to eu, so it isolates b, and its sign cancels.
    // With ev = (0.6, 0.8, 0), eu = (1, 0, 0) and d = (2, 0.8, 5), b is 1 and a is 2 - 0.6 = 1.4;
    // the normal part 5 drops out.
    const double b = point_dot(w, d) / point_dot(w, ev);
    const double a = point_dot(d, eu) - b * c;
    double x = a / lu, y = b / lv;
    limit_slow_direction(lu, lv, a, b, &x, &y);
    *du = x;
    *dv = y;
    *residual = std::sqrt(a * a + b * b);
    return 0;
}

// One reversal factor, taken from the combined uv step, scales both directions; the length cut and
// knot limits then act on each separately.
int damp_psurface_uv_step(double* uv, const Uv_Step& step, const int* wrap, const int* hints,
                          const GCO_Psurface* ps, int k, int* cross)
{
    const double E = reversal_factor(step);
    const double steps[2] = {step.du * E, step.dv * E};
    double out[2];
    for (int d = 0; d < 2; ++d)
        out[d] =
            damp_direction(knot_dir(ps, d), uv[d], steps[d], E, hints[d], k, wrap[d], &cross[d]);
    uv[0] = out[0];
    uv[1] = out[1];
    return 0;
}

// Counts crossings in a row: a step without one resets its direction to 0, so the test for more
// than 20 needs 21 consecutive crossings.
void count_knot_crossings(const int* cross, int* counters)
{
    for (int d = 0; d < 2; ++d) counters[d] = cross[d] ? counters[d] + 1 : 0;
}

// Returns -1 with uv untouched when neither direction moved; otherwise S and the hints are
// evaluated again at the new uv.
int snap_oscillating_uv_to_knot(double* uv, const double* saved, int* hints, const GCO_Psurface* ps,
                                double* S, const int* counters, const int* wrap)
{
    bool flag = false;
    double x[2] = {uv[0], uv[1]};
    for (int d = 0; d < 2; ++d) {
        if (counters[d] <= 20) continue;
        const Knot_Dir k = knot_dir(ps, d);
        const double first = k.K[0], last = k.K[k.m - 1];
        // On a wrapped direction both ends are the same seam, so a value near either one goes to
        // the first knot. Unlike the snap below, this is tried for v even when u has moved.
        if (wrap[d] == 1 && (std::fabs(x[d] - first) < k.eps || std::fabs(x[d] - last) < k.eps)) {
            x[d] = first;
            flag = true;
            continue;
        }
        // the v knot only when u stayed
        if (flag) continue;
        if (snap_to_crossed_knot(k, hints[d], saved[d], d == 0 ? 0.0001 : 0.001, &x[d]))
            flag = true;
    }
    if (!flag) return -1;
    uv[0] = x[0];
    uv[1] = x[1];
    return eval_psurface_point_derivs(uv, ps, S, &hints[0], &hints[1]);
}

// The last sample stays one percent short of hi whatever the code is. For 0 to 10 with a
// degenerate low side the samples are 0.1, 5 and 9.9.
void psurface_restart_samples(int code, double lo, double hi, double* out)
{
    // an iso-curve on a degenerate side is a point
    const double f[3] = {degenerate_low(code) ? 0.01 : 0.0, 0.5, 0.99};
    for (int k = 0; k < 3; ++k) out[k] = lo + f[k] * (hi - lo);
}

// Sweeps three curves of held u and three of held v and takes the nearer result, the second on a
// tie. u and v are written only on success.
int psurface_projection_restart(const double* P, GCO_Psurface* ps, double* u, double* v)
{
    int ucode = 0, vcode = 0;
    UvBox b{};
    psurface_degenerate_flags_default(ps, &ucode, &vcode, &b);
    double us[3], vs[3];
    psurface_restart_samples(ucode, b.umin, b.umax, us);
    psurface_restart_samples(vcode, b.vmin, b.vmax, vs);
    Restart_Sweep su{1, us, vs, b.vmin, b.vmax, 0, 0, 0, false};
    Restart_Sweep sv{2, vs, us, b.umin, b.umax, 0, 0, 0, false};
    if (restart_sweep(P, ps, &su) != 0 || restart_sweep(P, ps, &sv) != 0) return -1;
    if (!su.kept && !sv.kept) return -1;
    if (sv.dist > su.dist) {
        *u = su.best_held;
        *v = su.best_param;
    } else {
        *u = sv.best_param;
        *v = sv.best_held;
    }
    return 0;
}

// The first matching side wins, and the 0.001 is an absolute parameter distance. The other
// parameter is limited to the box, and S is evaluated on the side. With no side near, uv stays as
// it was and -1 is returned.
int snap_uv_to_degenerate_side(const double*, const GCO_Psurface* ps, double,
                               const Psurface_Sides& sides, double* S, double* uv)
{
    const UvBox& b = sides.box;
    auto clamp = [](double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); };
    if (degenerate_low(sides.ucode) && uv[0] < b.umin + 0.001) {
        uv[0] = b.umin;
        uv[1] = clamp(uv[1], b.vmin, b.vmax);
    } else if (degenerate_high(sides.ucode) && uv[0] > b.umax - 0.001) {
        uv[0] = b.umax;
        uv[1] = clamp(uv[1], b.vmin, b.vmax);
    } else if (degenerate_low(sides.vcode) && uv[1] < b.vmin + 0.001) {
        uv[1] = b.vmin;
        uv[0] = clamp(uv[0], b.umin, b.umax);
    } else if (degenerate_high(sides.vcode) && uv[1] > b.vmax - 0.001) {
        uv[1] = b.vmax;
        uv[0] = clamp(uv[0], b.umin, b.umax);
    } else {
        return -1;
    }
    int hu = -1, hv = -1;
    return eval_psurface_point_derivs(uv, ps, S, &hu, &hv);
}

// ---- the driver

Psurface_Projection_Counts& psurface_projection_counts()
{
    // One set of counters shared by all projections; this code only ever adds to it.
    static Psurface_Projection_Counts counts{0, 0, 0, 0};
    return counts;
}

namespace {

// What one projection carries from phase to phase.
struct Psurface_Run {
    const double* P;
    GCO_Psurface* ps;
    double tol;
    Psurface_Sides sides; // closed flags as found, for the corner search
    int wrap[2];
    int hints[2];
    double S[9];
};

// Closed flags and box; a given start outside a wrapped box moves in by one
// box width.
void prepare_sides(Psurface_Run* r, int start_given, int periodic, double* uv)
{
    Psurface_Sides& s = r->sides;
    // The box read here serves the shift of the start; the degenerate flags call at the end writes
    // the same box again, and later phases use that one.
    psurface_closed_flags_default(r->ps, &s.closed_u, &s.closed_v, &s.box);
    r->wrap[0] = periodic == 1 ? s.closed_u : 0;
    r->wrap[1] = periodic == 1 ? s.closed_v : 0;
    if (periodic == 1 && start_given == 1) {
        // On a closed box from 0 to 1 a start at u = -0.25 becomes 0.75.
        const double wu = s.box.umax - s.box.umin, wv = s.box.vmax - s.box.vmin;
        if (s.closed_u && uv[0] < s.box.umin)
            uv[0] += wu;
        else if (s.closed_u && uv[0] > s.box.umax)
            uv[0] -= wu;
        if (s.closed_v && uv[1] < s.box.vmin)
            uv[1] += wv;
        else if (s.closed_v && uv[1] > s.box.vmax)
            uv[1] -= wv;
    }
    psurface_degenerate_flags_default(r->ps, &s.ucode, &s.vcode, &s.box);
}

double knot_middle(const GCO_Psurface* ps, int d)
{
    const Knot_Dir k = knot_dir(ps, d);
    return 0.5 * (k.K[0] + k.K[k.n - 1]);
}

// The start of the iteration. 1 when the start is already the answer (S
// holds it), 0 to iterate from uv.
int find_start(Psurface_Run* r, double* uv)
{
    GCO_Psurface* ps = r->ps;
    double u = 0, v = 0, dist = 0;
    int rc;
    if (ps->degree_u == 1 && ps->degree_v == 1) {
        rc = psurface_projection_start_grid(r->P, ps, &u, &v);
        // The grid start gives no distance, so this value keeps the test for an immediate answer
        // below from passing.
        dist = 10.0 * r->tol;
    } else {
        rc = psurface_projection_start(r->P, ps, &u, &v, &dist);
    }
    if (rc != 0) {
        // Without a start point the iteration begins in the middle of the knot range.
        uv[0] = knot_middle(ps, 0);
        uv[1] = knot_middle(ps, 1);
        return 0;
    }
    uv[0] = u;
    uv[1] = v;
    if (dist < 0.01 * r->tol &&
        eval_psurface_point_derivs(uv, ps, r->S, &r->hints[0], &r->hints[1]) == 0)
        return 1;
    // Draws the start slightly towards the middle, off the ends. On a range of 2, u = 0 moves to
    // 0.01; on a range of 100 the shift is divided by the width, so u = 0 moves only to 0.005.
    for (int d = 0; d < 2; ++d) {
        const Knot_Dir k = knot_dir(ps, d);
        const double w = k.K[k.n - 1] - k.K[0], mid = 0.5 * (k.K[0] + k.K[k.n - 1]);
        uv[d] = w > 5 ? uv[d] + 0.01 * (mid - uv[d]) / w : 0.99 * uv[d] + 0.01 * mid;
    }
    return 0;
}

struct Pass_Outcome {
    bool converged;
    int counters[2];
    double saved[2]; // uv before the last damping
};

// Keeps uv off the far side of a degenerate side.
void clamp_to_degenerate_sides(const Psurface_Sides& s, double* uv)
{
    if (degenerate_low(s.ucode) && uv[0] < s.box.umin) uv[0] = s.box.umin;
    if (degenerate_high(s.ucode) && uv[0] > s.box.umax) uv[0] = s.box.umax;
    if (degenerate_low(s.vcode) && uv[1] < s.box.vmin) uv[1] = s.box.vmin;
    if (degenerate_high(s.vcode) && uv[1] > s.box.vmax) uv[1] = s.box.vmax;
}

// One Newton pass of at most 100 iterations.
void newton_pass(Psurface_Run* r, int pass, double* uv, Pass_Outcome* out)
{
    *out = Pass_Outcome{false, {0, 0}, {uv[0], uv[1]}};
    // Begins above the tolerance so that the first iteration cannot count as converged.
    double residual = 2.0 * r->tol, last[2] = {0, 0};
    Uv_Step step{0, 0, 0, 0};
    int cross[2] = {0, 0}, backtracks = 0;
    for (int k = 0; k < 100; ++k) {
        ++psurface_projection_counts().iterations;
        if (eval_psurface_point_derivs(uv, r->ps, r->S, &r->hints[0], &r->hints[1]) != 0) return;
        // Tests the residual of the previous solve after evaluating at the stepped uv, so on
        // convergence S belongs to the final uv.
        if (residual < r->tol) {
            out->converged = true;
            return;
        }
        double res = 0;
        int parallel = 0;
        if (solve_uv_increment(r->P, r->S, &step.du, &step.dv, &res, &parallel) != 0) return;
        // A grown residual takes back three quarters of the last step: after moving from 0.2 to
        // 0.6, uv returns to 0.3 and last becomes 0.1. This happens at most twice in a row, and
        // not after a knot crossing, where the growth may come from the jump.
        if (k > 0 && res > residual && !cross[0] && !cross[1] && backtracks < 2 && !parallel) {
            uv[0] -= 0.75 * last[0];
            uv[1] -= 0.75 * last[1];
            last[0] *= 0.25;
            last[1] *= 0.25;
            ++backtracks;
            residual = res;
            continue;
        }
        out->saved[0] = uv[0];
        out->saved[1] = uv[1];
        backtracks = 0;
        damp_psurface_uv_step(uv, step, r->wrap, r->hints, r->ps, k, cross);
        clamp_to_degenerate_sides(r->sides, uv);
        count_knot_crossings(cross, out->counters);
        residual = res;
        // Must be computed before prev_du and prev_dv are overwritten. They hold the solver's
        // undamped step, which is also what reversal_factor compares with.
        const bool reverses = step.du * step.prev_du + step.dv * step.prev_dv < 0;
        // Leaves early when the steps swing back and forth over a knot, so that iterate can snap.
        // In the restarted pass only the u counter ends it.
        if (reverses && (out->counters[0] > 20 || (out->counters[1] > 20 && pass == 0))) return;
        step.prev_du = step.du;
        step.prev_dv = step.dv;
        last[0] = uv[0] - out->saved[0];
        last[1] = uv[1] - out->saved[1];
    }
}

// The passes and the ways out of a pass that did not converge.
int iterate(Psurface_Run* r, double* uv)
{
    Pass_Outcome o;
    newton_pass(r, 0, uv, &o);
    if (o.converged) return 0;
    int result = -1;
    bool snapped = false;
    // Snapping uses the position before the last damped step to tell which knot was crossed.
    if (o.counters[0] > 20 || o.counters[1] > 20) {
        snapped = true;
        result =
            snap_oscillating_uv_to_knot(uv, o.saved, r->hints, r->ps, r->S, o.counters, r->wrap);
        if (result == 0) return 0;
    }
    double u, v;
    ++psurface_projection_counts().restarts;
    if (psurface_projection_restart(r->P, r->ps, &u, &v) == 0) {
        // Moves the restart point a thousandth of the way to the middle: u = 0 on a range of 0 to
        // 1 starts at 0.0005.
        uv[0] = 0.999 * u + 0.001 * knot_middle(r->ps, 0);
        uv[1] = 0.999 * v + 0.001 * knot_middle(r->ps, 1);
        newton_pass(r, 1, uv, &o);
        if (o.converged) return 0;
        // A restart that ran but did not converge has changed uv, so the earlier snap result no
        // longer applies and the degenerate side is tried instead.
        snapped = false;
    }
    if (snapped) return result;
    if (r->sides.ucode + r->sides.vcode > 0)
        return snap_uv_to_degenerate_side(r->P, r->ps, r->tol, r->sides, r->S, uv);
    return -1;
}

// Without a start the answer is the nearest point of the whole surface: the
// iteration's answer stands unless the search finds a point nearer by more
// than rounding, outside the tolerance of it; a failed iteration takes the
// search's point.
int settle_on_nearest(const double* P, GCO_Psurface* ps, double tol, int rc, double* result,
                      double* uv)
{
    // The iteration's foot goes to the search as the distance to beat; after a failure there is
    // none, and any point found is taken.
    Psurface_Nearest known{{uv[0], uv[1]}, 0.0}, found{};
    if (rc == 0)
        vec_distance(Vec3{P[0], P[1], P[2]}, Vec3{result[0], result[1], result[2]},
                     &known.distance);
    // A nonzero return keeps the iteration's answer and its status, including a failure.
    if (search_psurface_nearest(P, ps, rc == 0 ? &known : nullptr, &found) != 0) return rc;
    double S[9];
    int hu = -1, hv = -1;
    if (eval_psurface_point_derivs(found.uv, ps, S, &hu, &hv) != 0) return rc;
    double gap = 0;
    vec_distance(Vec3{S[0], S[1], S[2]}, Vec3{result[0], result[1], result[2]}, &gap);
    // A point found within ten tolerances counts as the same foot, which keeps the iterated uv.
    if (rc == 0 && gap <= 10.0 * tol) return rc;
    ++psurface_projection_counts().searched;
    for (int k = 0; k < 9; ++k) result[k] = S[k];
    uv[0] = found.uv[0];
    uv[1] = found.uv[1];
    return 0;
}

} // namespace

// With start_given equal to 1 the answer stays with what the boundary test or the iteration from
// that start gives, and no wider search follows. Bad arguments return -1 before anything is
// written.
int project_point_to_psurface(const double* P, GCO_Psurface* ps, double tol, int start_given,
                              int periodic, double* result, double* uv)
{
    if (!finite_point(P) || !ps || !result || !uv) return -1;
    ++psurface_projection_counts().projections;
    Psurface_Run r{P, ps, tol, {}, {0, 0}, {-1, -1}, {0, 0, 0, 0, 0, 0, 0, 0, 0}};
    prepare_sides(&r, start_given, periodic, uv);
    if (fill_psurface_projection_workspace(ps) != 0) return -1;
    // Declared only after the fill succeeded and alive until return, so the knots stay available
    // to find_start and iterate.
    Psurface_Workspace_Guard release;
    int rc;
    if (project_point_to_psurface_boundary(P, ps, tol, r.sides, start_given, r.S, uv) == 0)
        rc = 0;
    else if (start_given != 1 && find_start(&r, uv) == 1)
        rc = 0;
    else
        rc = iterate(&r, uv);
    // Copied even when rc reports failure, since settle_on_nearest works on result; callers must
    // check the return value before using it.
    for (int k = 0; k < 9; ++k) result[k] = r.S[k];
    if (start_given == 1) return rc;
    return settle_on_nearest(P, ps, tol, rc, result, uv);
}
