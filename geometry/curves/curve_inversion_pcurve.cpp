// Point inversion on pcurves: after the start search, an iteration on the
// exact curve inside a bracket of parameters, then a search for nearer feet.
//
// A bracket holds a positive residual at its lower end (a) and a negative one
// at its upper end (b), so that a local minimum of the distance lies between.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/curves/pcurve_inversion_parts.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_bezier.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

using namespace pcurve_inversion;

namespace {

constexpr int kMaxIterations = 50;
constexpr int kProbePasses = 20;
constexpr int kExtensionSteps = 50;
// How far past its ends the continuation of a curve is followed, in parameter
// ranges: as far as the evaluator goes (it refuses two).
constexpr double kExtensionReach = 2.0;

} // namespace

void wrap_closed_pcurve_param(GCO_Pcurve* pc, double* t)
{
    if (!pc || pc->trim == 0 || *t >= pc->extents[0]) return;
    const int16_t trim = pc->trim;
    const double e0 = pc->extents[0], e1 = pc->extents[1];
    pc->trim = 0;
    int closed = 0;
    double range[2] = {0, 0};
    check_pcurve_closed(pc, &closed, range);
    pc->trim = trim;
    pc->extents[0] = e0;
    pc->extents[1] = e1;
    const double e = 1e-4 * (e1 - e0);
    if (closed == 1 && *t < e0 - e) {
        const double b = *t + (range[1] - range[0]);
        if (e0 - e <= b && b <= e1 + e) *t = b;
    }
}

int eval_pcurve_pts_derivs_local(GCO_Pcurve* pc, int count, const double* params, int mode,
                                 double* out)
{
    if (eval_pcurve_pts_derivs(pc, count, params, mode, out) != 0) return -1;
    for (int k = 0; k < count; ++k) {
        out[6 * k] -= pc->origin.x;
        out[6 * k + 1] -= pc->origin.y;
        out[6 * k + 2] -= pc->origin.z;
    }
    return 0;
}

namespace {

// ---------------------------------------------------------------------------
// The iteration on the exact curve

// One end of a bracket: parameter, residual and squared tangent length.
struct End {
    double t, f, n;
};

struct Bracket {
    End a, b;
    double t; // the estimate to start from
};

// A result: the curve point, its parameter and distance; wrap when the
// parameter is to be moved by a period on a trimmed closed curve.
struct Foot {
    double pt[3];
    double t;
    double d;
    bool wrap;
};

struct Inversion {
    GCO_Pcurve* pc;
    const double* Q;
    double tol;
    Samples S;       // the samples in use: the cache's, or the dense ones
    double Lr = 0;   // their parameter range
    double tiny = 0; // the knot tolerance
    double* dense_t = nullptr;
    double* dense_s = nullptr;
    Inversion(GCO_Pcurve* curve, const double* q, double tolerance)
        : pc(curve), Q(q), tol(tolerance), S(cache_samples(curve))
    {
        Lr = S.tp[S.np - 1] - S.tp[0];
        double k0, k1;
        pcurve_param_range(pc, &k0, &k1);
        if (pc->knots) {
            k0 = pc->knots[0];
            k1 = pc->knots[pc->npoints + pc->degree - 2];
        }
        tiny = 1e-7 * (k1 - k0);
    }
    Inversion(const Inversion&) = delete;
    Inversion& operator=(const Inversion&) = delete;
    ~Inversion()
    {
        free(dense_t);
        free(dense_s);
    }
    End sample_end(int i) const
    {
        return End{S.tp[i], res(Q, S.P(i), S.T(i)), dot3(S.T(i), S.T(i))};
    }
    End end_from(double t, const double* PT) const
    {
        return End{t, res(Q, PT, PT + 3), dot3(PT + 3, PT + 3)};
    }
    Foot sample_foot(int i, bool wrap) const
    {
        Foot f{{0, 0, 0}, S.tp[i], std::sqrt(sq3(Q, S.P(i))), wrap};
        set3(f.pt, S.P(i));
        return f;
    }
};

Foot foot_at(const Inversion& inv, const double* P, double t, bool wrap)
{
    Foot f{{P[0], P[1], P[2]}, t, std::sqrt(sq3(inv.Q, P)), wrap};
    return f;
}

// No span found: Q at an end sample, else the span among dense samples (the
// degree's count per cache span) whose chord lies nearest, where the residual
// changes sign. 1 with a final answer, 0 with *iseg on the dense samples, -1.
int fallback_dense(Inversion& inv, Foot* foot, int* iseg)
{
    const Samples& S = inv.S;
    const int np = S.np;
    if (std::sqrt(sq3(inv.Q, S.P(0))) < kEtol) return *foot = inv.sample_foot(0, true), 1;
    if (std::sqrt(sq3(inv.Q, S.P(np - 1))) < kEtol)
        return *foot = inv.sample_foot(np - 1, false), 1;
    const int p = inv.pc->degree;
    const int nd = p * (np - 1) + 1;
    inv.dense_t = (double*)malloc(sizeof(double) * (size_t)nd);
    inv.dense_s = (double*)malloc(sizeof(double) * 6 * (size_t)nd);
    if (!inv.dense_t || !inv.dense_s) return -1;
    int k = 0;
    inv.dense_t[k++] = S.tp[0];
    for (int i = 1; i < np; ++i)
        for (int j = 1; j <= p; ++j)
            inv.dense_t[k++] = S.tp[i - 1] + j * (S.tp[i] - S.tp[i - 1]) / p;
    if (eval_pcurve_pts_derivs(inv.pc, nd, inv.dense_t, 0, inv.dense_s) != 0) return -1;
    const Samples D{nd, inv.dense_t, inv.dense_s};
    for (int i = 1; i < nd; ++i) {
        if (res(inv.Q, D.P(i - 1), D.T(i - 1)) * res(inv.Q, D.P(i), D.T(i)) >= 0) continue;
        double pt[3], s, dist;
        project_point_to_segment_clamped(D.P(i - 1), D.P(i), inv.Q, 3, pt, &s, &dist);
        if (dist < foot->d) {
            *iseg = i;
            *foot = foot_at(inv, pt, D.tp[i - 1] + s * (D.tp[i] - D.tp[i - 1]), true);
        }
    }
    if (*iseg < 0) return -1;
    inv.S = D;
    inv.Lr = D.tp[nd - 1] - D.tp[0];
    return 0;
}

// The bracket of span iseg. A span whose residual turns from negative to
// positive holds a maximum of the distance: the nearer end's side is taken.
Bracket bracket_of_span(const Inversion& inv, int iseg, double t)
{
    Bracket br{inv.sample_end(iseg - 1), inv.sample_end(iseg), t};
    if (br.a.f < 0 && br.b.f > 0) {
        if (sq3(inv.Q, inv.S.P(iseg - 1)) <= sq3(inv.Q, inv.S.P(iseg)))
            br.b = br.a;
        else
            br.a = br.b;
    }
    return br;
}

// One side of the probing in a span where the curve turns back.
struct Probe_Side {
    bool evaluated = false;
    double dd = 10000, step2 = DBL_MAX, off = DBL_MAX, tlast = 0, P[3] = {0, 0, 0};
    bool has_pos = false, has_neg = false;
    End pos{0, 0, 0}, neg{0, 0, 0};
};

// The side's missing sign, looked for five first-order steps on; else the
// bracket end of that sign.
void complete_side(const Inversion& inv, const Bracket& br, const End& e, Probe_Side* w)
{
    double PX[6];
    const double x2 = e.t + 5 * e.f / e.n;
    const bool ok = eval_one(inv.pc, x2, PX) == 0;
    const End e2 = ok ? inv.end_from(x2, PX) : End{0, 0, 0};
    if (!w->has_pos && ok) {
        w->pos = e2.f > 0 ? e2 : br.a;
        w->has_pos = true;
    }
    if (!w->has_neg && ok) {
        w->neg = e2.f < 0 ? e2 : br.b;
        w->has_neg = true;
    }
}

// Newton steps on the residual from x, kept inside the span, until they
// settle; where the distance is not convex the first-order step. The side
// keeps its last evaluated point: a failed evaluation ends its probing there.
void probe_side(const Inversion& inv, const Bracket& br, double x, Probe_Side* w)
{
    double R[3];
    set3(R, inv.Q);
    for (int pass = 0; pass < kProbePasses; ++pass) {
        double PT[9];
        Pcurve_Span_Hint hint;
        if (eval_pcurve_derivs_hint(inv.pc, x, 2, &hint, PT) != 0) return;
        PT[0] += inv.pc->origin.x;
        PT[1] += inv.pc->origin.y;
        PT[2] += inv.pc->origin.z;
        const End e = inv.end_from(x, PT);
        w->evaluated = true;
        w->step2 = sq3(PT, R);
        w->dd = sq3(PT, inv.Q);
        w->off = e.f == 0 ? 0.0 : e.n > 0 ? std::fabs(e.f) / std::sqrt(e.n) : DBL_MAX;
        w->tlast = x;
        set3(R, PT);
        set3(w->P, PT);
        if (e.f > 0)
            w->pos = e, w->has_pos = true;
        else
            w->neg = e, w->has_neg = true;
        if (w->step2 < 1e-4 * inv.tol * inv.tol || pass == kProbePasses - 1) {
            complete_side(inv, br, e, w);
            return;
        }
        const double gp = res(inv.Q, PT, PT + 6) - e.n;
        x = gp < 0 ? x - e.f / gp : x + e.f / e.n;
        x = std::fmin(std::fmax(x, br.a.t), br.b.t);
    }
}

// The curve turns back inside the span: probe from both ends. 1 when the
// nearer side settled on a foot.
int probe_turning_span(const Inversion& inv, Bracket* br, Foot* foot)
{
    Probe_Side side[2];
    probe_side(inv, *br, br->a.t, &side[0]);
    probe_side(inv, *br, br->b.t, &side[1]);
    // A side that never evaluated cannot win; equal distances leave the
    // bracket as it is.
    const Probe_Side* w = nullptr;
    if (side[0].evaluated && (!side[1].evaluated || side[0].dd < side[1].dd)) w = &side[0];
    if (side[1].evaluated && (!side[0].evaluated || side[1].dd < side[0].dd)) w = &side[1];
    if (!w) return 0;
    if (w->step2 < 0.001 * inv.tol * inv.tol && w->off < 0.1 * inv.tol) {
        *foot = foot_at(inv, w->P, w->tlast, false);
        return 1;
    }
    br->t = w->tlast;
    const End a = w->has_pos ? w->pos : br->a, b = w->has_neg ? w->neg : br->b;
    if (a.t < b.t) br->a = a, br->b = b;
    return 0;
}

// The foot lies outside the span: move the bracket along the samples to the
// nearest sign change.
void move_bracket(const Inversion& inv, Bracket* br, int* iseg)
{
    const Samples& S = inv.S;
    if (br->a.f > 0 && br->b.f > 0) {
        for (int k = *iseg + 1; k <= S.np - 1; ++k) {
            if (res(inv.Q, S.P(k), S.T(k)) < 0) {
                br->a = inv.sample_end(k - 1);
                br->b = inv.sample_end(k);
                *iseg = k;
                return;
            }
        }
    } else if (br->a.f < 0 && br->b.f < 0) {
        for (int k = *iseg - 1; k >= 1; --k) {
            if (res(inv.Q, S.P(k - 1), S.T(k - 1)) > 0) {
                br->a = inv.sample_end(k - 1);
                br->b = inv.sample_end(k);
                *iseg = k;
                return;
            }
        }
    }
}

double extension_step(int m, double h, double Lr)
{
    return m < 2    ? 0.1 * h
           : m < 4  ? 0.2 * h
           : m < 6  ? 0.1 * Lr
           : m < 8  ? 0.25 * Lr
           : m < 20 ? 0.5 * Lr
                    : Lr;
}

// Steps outwards (dir +1 forward from b, -1 backward from a) by growing steps,
// on the scale h of the span, until the residual changes sign. A step that passes the curve's end stops
// on it; the continuation past the end is followed within reach. With no sign
// change there, the end passed answers. 1 with a final answer, 0 with the
// bracket set, -1 when an evaluation fails.
int extend_bracket(const Inversion& inv, Bracket* br, int dir, double h, Foot* foot)
{
    const Samples& S = inv.S;
    const int e = dir > 0 ? S.np - 1 : 0;
    const double t_end = S.tp[e], limit = t_end + dir * kExtensionReach * inv.Lr;
    End last = dir > 0 ? br->b : br->a;
    for (int m = 0; m < kExtensionSteps; ++m) {
        double x = last.t + dir * extension_step(m, h, inv.Lr);
        if (dir * (last.t - t_end) < 0 && dir * (x - t_end) > 0) x = t_end;
        if (dir * (x - limit) > 0) x = limit;
        if (dir * (x - last.t) <= 0) break;
        double PT[6];
        if (eval_one(inv.pc, x, PT) != 0) {
            // Past the end the continuation may have no point (a rational
            // curve's weights can sum to zero there): it ends the reach.
            if (dir * (x - t_end) > 0) break;
            return -1;
        }
        const End next = inv.end_from(x, PT);
        if (dir * next.f <= 0) {
            if (dir > 0)
                br->a = last, br->b = next;
            else
                br->a = next, br->b = last;
            return 0;
        }
        last = next;
    }
    *foot = inv.sample_foot(e, e == 0);
    return 1;
}

// One-sided point and residual at a corner knot k from the span s.
int corner_side(const Inversion& inv, double k, int s, double* D, End* e)
{
    Pcurve_Span_Hint h{s, s, s};
    if (eval_pcurve_derivs_hint(inv.pc, k, 1, &h, D) != 0) return -1;
    D[0] += inv.pc->origin.x;
    D[1] += inv.pc->origin.y;
    D[2] += inv.pc->origin.z;
    *e = inv.end_from(k, D);
    return 0;
}

// Corner knots (of at least the degree's multiplicity) in the bracket: the
// residual jumps there instead of passing zero. A corner whose one-sided
// residuals both point at it is the foot; otherwise the bracket keeps the side
// of the sign change and is evaluated up to the corner with that side's
// polynomial. A bracket end within the evaluator's knot rounding of a corner
// counts as on it. 1 with the corner as the foot, 0, -1 when an evaluation
// fails.
int split_at_corners(const Inversion& inv, Bracket* br, Pcurve_Span_Hint* hint, Foot* foot)
{
    const Pcurve_Eval_Cache* c = inv.pc->eval_cache;
    const int p = inv.pc->degree;
    const double eps = 0.02 * inv.tiny;
    for (int i = 1; i + 1 < c->distinct_count; ++i) {
        const double k = c->distinct_knots[i];
        if (c->distinct_mults[i] < p || k < br->a.t - eps || k > br->b.t + eps) continue;
        Pcurve_Span_Hint find;
        double D[6], DR[6];
        if (eval_pcurve_derivs_hint(inv.pc, k, 0, &find, D) != 0) return -1;
        const int left = find.span, right = left + c->distinct_mults[i];
        End l, r;
        if (corner_side(inv, k, left, D, &l) != 0 || corner_side(inv, k, right, DR, &r) != 0)
            return -1;
        if ((l.f > 0 && r.f <= 0) || (l.f >= 0 && r.f < 0)) {
            *foot = foot_at(inv, D, k, true);
            return 1;
        }
        const bool at_a = k <= br->a.t + eps, at_b = k >= br->b.t - eps;
        if (at_b || (!at_a && l.f <= 0)) {
            br->b = l;
            hint->highest = left;
        } else {
            br->a = r;
            hint->lowest = right;
        }
    }
    return 0;
}

// Tangential offset of Q from a point with residual f and squared tangent
// length n: zero at a foot.
double tangential_offset(double f, double n)
{
    return f == 0 ? 0.0 : n > 0 ? std::fabs(f) / std::sqrt(n) : DBL_MAX;
}

// The next parameter inside the bracket: the Newton step with the residual's
// own derivative when it stays inside and converges fast enough, else the
// secant of the bracket ends, or the midpoint when the bracket stopped
// halving.
double next_param(const Bracket& br, double t, double g, double gp, double dx_old, bool halve)
{
    const double x = gp < 0 ? t - g / gp : NAN;
    if (x >= br.a.t && x <= br.b.t && std::fabs(2 * g) <= std::fabs(dx_old * gp)) return x;
    const double s = br.a.t + (br.b.t - br.a.t) * br.a.f / (br.a.f - br.b.f);
    if (!halve && s > br.a.t && s < br.b.t) return s;
    return 0.5 * (br.a.t + br.b.t);
}

// The solution of (Q - C(t)).C'(t) = 0 inside the bracket: Newton steps with
// the residual's derivative (Q - C).C'' - |C'|^2, kept inside the bracket.
// Starts at an end that already is a foot.
int iterate(const Inversion& inv, Bracket br, Pcurve_Span_Hint hint, Foot* foot)
{
    const double O[3] = {inv.pc->origin.x, inv.pc->origin.y, inv.pc->origin.z};
    const double Ql[3] = {inv.Q[0] - O[0], inv.Q[1] - O[1], inv.Q[2] - O[2]};
    const double tol = inv.tol;
    double t = br.t > br.a.t && br.t < br.b.t ? br.t : 0.5 * (br.a.t + br.b.t);
    if (tangential_offset(br.a.f, br.a.n) < 0.1 * tol) t = br.a.t;
    if (tangential_offset(br.b.f, br.b.n) < 0.1 * tol) t = br.b.t;
    double R[3] = {0, 0, 0}, dx_old = br.b.t - br.a.t, dx = dx_old, width2 = DBL_MAX;
    for (int it = 0; it < kMaxIterations; ++it) {
        double D[9];
        if (eval_pcurve_derivs_hint(inv.pc, t, 2, &hint, D) != 0) return -1;
        const double step = std::sqrt(sq3(D, R));
        set3(R, D);
        const double g = res(Ql, D, D + 3), nn = dot3(D + 3, D + 3);
        const double off = tangential_offset(g, nn), width = br.b.t - br.a.t;
        const bool settled = it > 0 && step < 0.01 * tol && (off < 0.1 * tol || width < inv.tiny);
        const bool pinched = it > 45 && width > 0 && width < inv.tiny;
        if (settled || pinched || off == 0) {
            const double P[3] = {D[0] + O[0], D[1] + O[1], D[2] + O[2]};
            *foot = foot_at(inv, P, t, true);
            return 0;
        }
        if (g > 0)
            br.a = End{t, g, nn};
        else
            br.b = End{t, g, nn};
        // The bracket must halve at least every second step.
        const bool halve = it > 1 && br.b.t - br.a.t > 0.5 * width2;
        width2 = width;
        const double x = next_param(br, t, g, res(Ql, D, D + 6) - nn, dx_old, halve);
        dx_old = dx;
        dx = x - t;
        t = x;
    }
    return -1;
}

// A bracket with its sign change: corners, then the iteration.
int finish_bracket(const Inversion& inv, const Bracket& bracket, Foot* foot)
{
    Bracket br = bracket;
    Pcurve_Span_Hint hint;
    const int r = split_at_corners(inv, &br, &hint, foot);
    if (r != 0) return r < 0 ? -1 : 0;
    return iterate(inv, br, hint, foot);
}

// Residuals of one sign at both ends of the span while the estimate lies
// inside it: a sign change at the estimate splits the bracket there (the span
// hides a minimum between its samples). -1 when the evaluation fails.
int look_inside(const Inversion& inv, Bracket* br)
{
    if (br->a.f * br->b.f <= 0 || !(br->t > br->a.t && br->t < br->b.t)) return 0;
    double PT[6];
    if (eval_one(inv.pc, br->t, PT) != 0) return -1;
    const End e = inv.end_from(br->t, PT);
    if (br->a.f > 0 && e.f < 0) br->b = e;
    if (br->a.f < 0 && e.f > 0) br->a = e;
    return 0;
}

// From the span iseg of the samples in use to a foot: the bracket, its
// recoveries (a curve turning back, a foot outside the span or past an end,
// corners), then the iteration. 0 with *foot, -1.
int solve_span(Inversion& inv, int iseg, double t, Foot* foot)
{
    Bracket br = bracket_of_span(inv, iseg, t);
    if (dot3(inv.S.T(iseg - 1), inv.S.T(iseg)) < 0 && probe_turning_span(inv, &br, foot)) return 0;
    if (look_inside(inv, &br) != 0) return -1;
    move_bracket(inv, &br, &iseg);
    const int dir = br.a.f > 0 && br.b.f > 0 ? 1 : br.a.f < 0 && br.b.f < 0 ? -1 : 0;
    if (dir == 0) return finish_bracket(inv, br, foot);
    const double h = std::fmin(inv.S.tp[iseg] - inv.S.tp[iseg - 1], 0.25 * inv.Lr);
    const int r = extend_bracket(inv, &br, dir, h, foot);
    if (r != 0) return r < 0 ? -1 : 0;
    if (finish_bracket(inv, br, foot) != 0) return -1;
    // A foot on the continuation past an end that lies farther than the end
    // itself is no nearest point: the end answers.
    const int e = dir > 0 ? inv.S.np - 1 : 0;
    if (dir * (foot->t - inv.S.tp[e]) > 0 && sq3(inv.Q, inv.S.P(e)) < foot->d * foot->d)
        *foot = inv.sample_foot(e, e == 0);
    return 0;
}

// ---------------------------------------------------------------------------
// The search for nearer feet. The start search judges spans by their chords
// and can miss a nearer minimum; each knot span is therefore tested against
// the foot found: a span (or a Bezier piece of it) whose control points' box
// lies no nearer than the foot cannot hold a nearer point, as a curve with
// positive weights lies in the convex hull of its control points. The pieces
// that remain are halved a few times and those whose residual changes sign
// are solved.

// Pieces of a knot span are halved at most this many times.
constexpr int kPieceDepth = 5;

// Sign of the residual at the start (end = 0) or end (end = 1) of a Bezier
// piece with positive weights, from its first leg of non-zero length.
double leg_residual(const double* B, int p, int end, const double* Ql)
{
    const int i0 = end == 0 ? 0 : p, step = end == 0 ? 1 : -1;
    double C0[3], C[3];
    for (int c = 0; c < 3; ++c) C0[c] = B[4 * i0 + c] / B[4 * i0 + 3];
    for (int k = 1; k <= p; ++k) {
        const int i = i0 + step * k;
        for (int c = 0; c < 3; ++c) C[c] = B[4 * i + c] / B[4 * i + 3];
        if (sq3(C, C0) > 0) {
            const double leg[3] = {step * (C[0] - C0[0]), step * (C[1] - C0[1]),
                                   step * (C[2] - C0[2])};
            return res(Ql, C0, leg);
        }
    }
    return 0.0;
}

// Point, derivative and residual at t from the polynomial of span s.
int end_on_span(const Inversion& inv, double t, int s, End* e, double* P)
{
    Pcurve_Span_Hint h{s, s, s};
    double D[6];
    if (eval_pcurve_derivs_hint(inv.pc, t, 1, &h, D) != 0) return -1;
    D[0] += inv.pc->origin.x;
    D[1] += inv.pc->origin.y;
    D[2] += inv.pc->origin.z;
    *e = inv.end_from(t, D);
    if (P) set3(P, D);
    return 0;
}

struct Piece_Search {
    Inversion& inv;
    int span;
    double O[3], Ql[3];
    Foot* foot;
};

// A piece of span ps.span over [t0, t1] in Bezier form B: pruned by its box,
// halved, or, as a leaf whose residual turns from positive to negative away
// from the foot, solved.
void search_piece(Piece_Search& ps, const double* B, double t0, double t1, int depth)
{
    const int p = ps.inv.pc->degree;
    if (bezier_box_distance2(B, p + 1, ps.O, ps.inv.Q) >= ps.foot->d * ps.foot->d) return;
    if (B[3] <= 0 || B[4 * p + 3] <= 0) return;
    if (depth > 0) {
        double L[4 * (kBsplineMaxDegree + 1)], R[4 * (kBsplineMaxDegree + 1)];
        split_bezier_half(B, p, L, R);
        const double tm = 0.5 * (t0 + t1);
        search_piece(ps, L, t0, tm, depth - 1);
        search_piece(ps, R, tm, t1, depth - 1);
        return;
    }
    if (ps.foot->t >= t0 && ps.foot->t <= t1) return;
    if (!(leg_residual(B, p, 0, ps.Ql) > 0 && leg_residual(B, p, 1, ps.Ql) < 0)) return;
    Bracket br;
    if (end_on_span(ps.inv, t0, ps.span, &br.a, nullptr) != 0 ||
        end_on_span(ps.inv, t1, ps.span, &br.b, nullptr) != 0 || !(br.a.f > 0 && br.b.f < 0))
        return;
    br.t = 0.5 * (t0 + t1);
    Foot other;
    if (iterate(ps.inv, br, Pcurve_Span_Hint{ps.span, ps.span, ps.span}, &other) == 0 &&
        other.d < ps.foot->d)
        *ps.foot = other;
}

// The end of span s at knot b as a corner foot nearer than the foot found:
// both one-sided residuals point at it.
void corner_after_span(Inversion& inv, int s, double b, const double* V, Foot* foot)
{
    const int last = inv.pc->npoints - inv.pc->degree - 1;
    if (s >= last || sq3(inv.Q, V) >= foot->d * foot->d) return;
    int right = s + 1;
    while (right < last && !(pcurve_knot(inv.pc, right + inv.pc->degree) > b)) ++right;
    End l, r;
    double P[3];
    if (end_on_span(inv, b, s, &l, P) != 0 || end_on_span(inv, b, right, &r, nullptr) != 0) return;
    if ((l.f > 0 && r.f <= 0) || (l.f >= 0 && r.f < 0)) *foot = foot_at(inv, P, b, true);
}

void prefer_nearer_spans(Inversion& inv, Foot* foot)
{
    GCO_Pcurve* pc = inv.pc;
    const int p = pc->degree;
    const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    Piece_Search ps{
        inv, 0, {O[0], O[1], O[2]}, {inv.Q[0] - O[0], inv.Q[1] - O[1], inv.Q[2] - O[2]}, foot};
    const double* Ql = ps.Ql;
    double B[4 * (kBsplineMaxDegree + 1)];
    for (int s = 0; (s = pcurve_next_span_within(pc, s, Ql, foot->d * foot->d)) >= 0; ++s) {
        const double a = pcurve_knot(pc, s + p - 1), b = pcurve_knot(pc, s + p);
        if (pcurve_span_bezier(pc, s, B) != 0) break;
        ps.span = s;
        search_piece(ps, B, a, b, kPieceDepth);
        if (B[4 * p + 3] > 0) {
            const double V[3] = {B[4 * p] / B[4 * p + 3] + O[0], B[4 * p + 1] / B[4 * p + 3] + O[1],
                                 B[4 * p + 2] / B[4 * p + 3] + O[2]};
            corner_after_span(inv, s, b, V, foot);
        }
    }
    const Samples& S = inv.S;
    const int e = S.np - 1;
    Foot other;
    if (res(inv.Q, S.P(0), S.T(0)) < 0 && std::sqrt(sq3(inv.Q, S.P(0))) < foot->d &&
        solve_span(inv, 1, S.tp[0], &other) == 0 && other.d < foot->d)
        *foot = other;
    if (res(inv.Q, S.P(e), S.T(e)) > 0 && std::sqrt(sq3(inv.Q, S.P(e))) < foot->d &&
        solve_span(inv, e, S.tp[e], &other) == 0 && other.d < foot->d)
        *foot = other;
}

} // namespace

int project_point_to_pcurve_tol(GCO_Pcurve* pc, const double* Q, double tol, double* pt, double* t,
                                double* d)
{
    int iseg = -1;
    if (pcurve_projection_start(pc, Q, tol, pt, t, d, &iseg) != 0) return -1;
    const int np = pc->eval_cache->sample_count;
    if (g_use_iseg_n == 0 && iseg == np - 1 && g_gco_debug)
        print_debug_message("iseg==np-1 (recent change to gco)\n");
    if (iseg == 0 || iseg == np - 1 + g_use_iseg_n) {
        // The start search's foot lies on a tangent line; the curve's own
        // point at that parameter is returned (with the old setting, the
        // start search's answer stands as it is).
        double PT[6];
        if (g_use_iseg_n != 0 && eval_one(pc, *t, PT) == 0) {
            set3(pt, PT);
            *d = std::sqrt(sq3(Q, PT));
        }
        wrap_closed_pcurve_param(pc, t);
        return 0;
    }
    Inversion inv(pc, Q, tol);
    Foot foot{{0, 0, 0}, 0, *d, true};
    const bool on_cache = iseg >= 0;
    if (!on_cache) {
        const int r = fallback_dense(inv, &foot, &iseg);
        if (r < 0) return -1;
        if (r == 0 && solve_span(inv, iseg, foot.t, &foot) != 0) return -1;
    } else {
        if (solve_span(inv, iseg, *t, &foot) != 0) return -1;
        if (g_use_iseg_n != 0) prefer_nearer_spans(inv, &foot);
    }
    set3(pt, foot.pt);
    *t = foot.t;
    *d = foot.d;
    if (foot.wrap) wrap_closed_pcurve_param(pc, t);
    return 0;
}
