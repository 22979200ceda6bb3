#include "geometry/edge_curves/edge_fit_cubic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"

namespace {

// A parameter shift this large (in units of t) means the cubic does not pass
// near the sample at all.
constexpr double kParamTol = 0.01;
// Cosine below which a replaced end derivative breaks the tangent.
constexpr double kC0Cosine = 0.9985;
// Late passes never fit a span with a corner tighter than this.
constexpr double kLateTolFloor = 1e-4;
constexpr int kLateFloorAfterPass = 5;
// Passes that test the sizes of replaced derivatives.
constexpr int kSizeTestPasses = 2;

struct Fit_State {
    const Edge_Fit_Samples& s;
    const Edge_Fit_Target* target; // null: the first-order error only
    double tol;                    // in force for the current span and after
    double projection_tol;         // of the 3D recheck, from the tolerance given
    int gap_flag;
    int pass;
    int spans;
    int* flags;
    bool failed = false;
    bool c0_carry = false; // the previous span's end was made C0
    std::vector<double> points = {};
    std::vector<double> knots = {};
};

// One span under test: its cubic and the end derivatives in use.
struct Span {
    int a;    // first sample
    double h; // parameter length
    double start[2], end[2];
    bool altered;
    bool c0_start, c0_end;
    double poly[12]; // four (u, v, w)
};

const double* at(const double* array, int stride, int i)
{
    return array + static_cast<size_t>(stride) * i;
}

// The derivative of sample i0 replaced, per coordinate, by 2 D(i1) - D(i2)
// when it jumps against the next two (a corner at the span end, or a
// derivative spoilt by a degenerate side). true when one was replaced.
bool replace_end_derivative(const double* D, int i0, int i1, int i2, double* used)
{
    bool altered = false;
    for (int c = 0; c < 2; ++c) {
        const double D0 = D[2 * i0 + c], D1 = D[2 * i1 + c], D2 = D[2 * i2 + c];
        const double jump = std::fabs(D1 - D0);
        used[c] = D0;
        if (jump > 2.0 * std::fabs(D2 - D1) && jump > 0.1 * std::fabs(D0)) {
            used[c] = 2.0 * D1 - D2;
            altered = true;
        }
    }
    return altered;
}

// The derivative sizes at i0 and i2 differ by more than a factor of two.
bool derivative_size_jump(const double* D, int i0, int i2)
{
    const double A = std::fabs(D[2 * i0]) + std::fabs(D[2 * i0 + 1]);
    const double B = std::fabs(D[2 * i2]) + std::fabs(D[2 * i2 + 1]);
    return 0.5 * B > A || A > 2.0 * B;
}

// The used and the sampled derivative turn apart (both non-zero).
bool turns_away(const double* used, const double* sampled)
{
    const double a = std::hypot(used[0], used[1]), b = std::hypot(sampled[0], sampled[1]);
    if (a == 0.0 || b == 0.0) return false;
    return (used[0] * sampled[0] + used[1] * sampled[1]) / (a * b) < kC0Cosine;
}

void mark(Fit_State& f, int span)
{
    if (span >= 0 && span < f.spans) f.flags[span] = -1;
}

// Phase 1: the end derivatives of span k, the size test of the early passes
// and the junction kinds.
void span_ends(Fit_State& f, int k, Span& sp)
{
    const int ps = f.s.per_span, a = k * ps, b = a + ps;
    const double* D = f.s.uv_derivs;
    sp.a = a;
    sp.h = f.s.params[b] - f.s.params[a];
    const bool alt_start = replace_end_derivative(D, a, a + 1, a + 2, sp.start);
    const bool alt_end = replace_end_derivative(D, b, b - 1, b - 2, sp.end);
    if (f.pass < kSizeTestPasses) {
        if (alt_start && derivative_size_jump(D, a, a + 2)) mark(f, k), mark(f, k - 1);
        if (alt_end && derivative_size_jump(D, b, b - 2)) mark(f, k), mark(f, k + 1);
    }
    sp.altered = alt_start || alt_end;
    sp.c0_start = f.c0_carry;
    sp.c0_end = false;
    if (!sp.altered) return;
    if (turns_away(sp.start, at(D, 2, a))) sp.c0_start = true;
    if (turns_away(sp.end, at(D, 2, b))) sp.c0_end = true;
    if (f.pass > kLateFloorAfterPass && f.tol < kLateTolFloor) f.tol = kLateTolFloor;
}

// Phase 2: the Hermite cubic of the span as a Bezier, and its squared
// tolerance.
double span_cubic(const Fit_State& f, Span& sp)
{
    const double* P0 = at(f.s.uv, 2, sp.a);
    const double* P3 = at(f.s.uv, 2, sp.a + f.s.per_span);
    const double third = sp.h / 3.0;
    const double poly[12] = {P0[0],
                             P0[1],
                             1.0,
                             P0[0] + third * sp.start[0],
                             P0[1] + third * sp.start[1],
                             1.0,
                             P3[0] - third * sp.end[0],
                             P3[1] - third * sp.end[1],
                             1.0,
                             P3[0],
                             P3[1],
                             1.0};
    std::copy(poly, poly + 12, sp.poly);
    double tol2 = f.tol * f.tol;
    if (f.gap_flag == 0) return tol2;
    for (int i = sp.a; i <= sp.a + f.s.per_span; ++i) {
        const double* S = at(f.s.surface, 9, i);
        const double* C = at(f.s.curve, 6, i);
        double g2 = 0.0;
        for (int c = 0; c < 3; ++c) g2 += (S[c] - C[c]) * (S[c] - C[c]);
        tol2 = std::max(tol2, 0.01 * g2);
    }
    return tol2;
}

// The span's cubic at local parameter r against sample i.
struct Probe {
    double uv[2]; // the cubic's (u, v)
    double du, dv, us, vs, err2;
};

Probe probe(const Fit_State& f, const Span& sp, int i, double r)
{
    double o[4];
    eval_2d_bezier(sp.poly, 3, r, o);
    const double* uv = at(f.s.uv, 2, i);
    const double* S = at(f.s.surface, 9, i);
    Probe p{{o[0], o[1]}, o[0] - uv[0], o[1] - uv[1], o[2], o[3], 0.0};
    for (int c = 0; c < 3; ++c) {
        const double e = p.du * S[3 + c] + p.dv * S[6 + c];
        p.err2 += e * e;
    }
    return p;
}

// The parameter shift that would bring the cubic onto sample i.
double param_shift(const Fit_State& f, const Span& sp, const Probe& p, int i, double tol2,
                   bool guard)
{
    if (sp.altered) {
        const double den = p.us * p.us + p.vs * p.vs;
        return den > 0.0 ? sp.h * (p.du * p.us + p.dv * p.vs) / den : 2.0 * kParamTol;
    }
    const double* D = at(f.s.uv_derivs, 2, i);
    const double q = D[0] * D[0] + D[1] * D[1];
    const double num = p.du * D[0] + p.dv * D[1];
    if (!(q > 0.0)) return 2.0 * kParamTol;
    if (!guard || q >= 0.001 * tol2 || std::fabs(num) < sp.h * q) return num / q;
    return 2.0 * kParamTol;
}

// The 3D distance between the surface point of the cubic's (u, v) and the
// surface point nearest to the edge there; err2 when it is not smaller.
double recheck_in_3d(const Fit_State& f, const Probe& p)
{
    GCO_Data* slots = f.target->block->gco_data;
    double P[3], Q[3], t = 0.0, d = 0.0, R[9];
    double uv[2] = {p.uv[0], p.uv[1]};
    if (eval_surface_pts(slots, f.target->surface_id, 1, p.uv, P) != 0) return p.err2;
    if (project_point_to_curve_tol(slots, f.target->curve_id, P, f.projection_tol, Q, &t, &d) != 0)
        return p.err2;
    if (project_point_to_surface(Q, slots, f.target->surface_id, f.projection_tol, 1, 1, R, uv) !=
        0)
        return p.err2;
    double d2 = 0.0;
    for (int c = 0; c < 3; ++c) d2 += (P[c] - R[c]) * (P[c] - R[c]);
    return d2 < p.err2 ? d2 : p.err2;
}

// Phase 3: sample i of the span passes, directly or at a parameter shifted
// by less than the parameter tolerance.
bool sample_passes(const Fit_State& f, const Span& sp, int i, double tol2)
{
    const double r = (f.s.params[i] - f.s.params[sp.a]) / sp.h;
    Probe p = probe(f, sp, i, r);
    double err2 = p.err2;
    if (err2 > tol2 && f.target) err2 = recheck_in_3d(f, p);
    if (err2 <= tol2) return true;
    double dt = param_shift(f, sp, p, i, tol2, true);
    if (!(std::fabs(dt) < kParamTol)) return false;
    double rs = r - dt / sp.h;
    for (int it = 0; it < 2; ++it) {
        p = probe(f, sp, i, rs);
        dt = param_shift(f, sp, p, i, tol2, false);
        rs -= dt / sp.h;
    }
    return p.err2 <= tol2;
}

// Phase 4: the span's poles and knots appended to the curve.
void store_span(Fit_State& f, int k, const Span& sp)
{
    const double te = f.s.params[sp.a + f.s.per_span];
    auto pole = [&](int j) {
        f.points.insert(f.points.end(), {sp.poly[3 * j], sp.poly[3 * j + 1], 0.0, 1.0});
    };
    if (k > 0 && sp.c0_start) {
        pole(0);
        f.knots.push_back(f.knots.back());
    }
    pole(1);
    pole(2);
    f.knots.insert(f.knots.end(), {te, te});
    if (k + 1 < f.spans) return;
    f.knots.push_back(te);
    pole(3);
}

void fit_span(Fit_State& f, int k)
{
    Span sp{};
    span_ends(f, k, sp);
    f.c0_carry = sp.c0_end;
    const double tol2 = span_cubic(f, sp);
    for (int l = 1; l < f.s.per_span && f.flags[k] == 0; ++l)
        if (!(sp.h > 0.0) || !sample_passes(f, sp, sp.a + l, tol2)) f.flags[k] = -1;
    if (f.flags[k] != 0 || f.failed) {
        f.failed = true;
        return;
    }
    store_span(f, k, sp);
}

int fit_spans(const Edge_Fit_Target* target, const Edge_Fit_Samples& s, const Edge_Fit_Pass& pass,
              GCO_Pcurve** out, int* span_flags)
{
    if (s.per_span < 3 || s.count < s.per_span + 1 || (s.count - 1) % s.per_span != 0) return -1;
    Fit_State f{s,
                target,
                pass.tol,
                pass.tol / 100.0,
                pass.gap_flag,
                pass.pass,
                (s.count - 1) / s.per_span,
                span_flags};
    if (make_face_force == 1 && force_fit_now == 1) f.tol = kForcedFitTolerance;
    if (uv_points_to_pcurve(s.uv, s.count, out) == 0) return 0;
    std::fill(span_flags, span_flags + f.spans, 0);
    f.points.reserve(4 * (3 * static_cast<size_t>(f.spans) + 2));
    f.knots.reserve(3 * static_cast<size_t>(f.spans) + 4);
    f.points.insert(f.points.end(), {s.uv[0], s.uv[1], 0.0, 1.0});
    f.knots.insert(f.knots.end(), {s.params[0], s.params[0], s.params[0]});
    for (int k = 0; k < f.spans; ++k) fit_span(f, k);
    if (f.failed) return -1;
    GCO_Pcurve* pc = create_uv_bspline(3, static_cast<int>(f.points.size() / 4), f.points.data(),
                                       f.knots.data());
    if (!pc) return -1;
    *out = pc;
    return 0;
}

} // namespace

GCO_Pcurve* create_uv_bspline(int degree, int npoints, const double* points, const double* knots)
{
    if (degree < 1 || npoints < degree + 1 || npoints > INT16_MAX) return nullptr;
    const double origin[3] = {0.0, 0.0, 0.0};
    const double extents[2] = {knots[0], knots[npoints + degree - 2]};
    return create_pcurve(GCO_PCURVE_NURBS, degree, npoints, points, knots, origin, 0, extents, 0, 0,
                         0, 0, 0);
}

int fit_uv_cubic_spans(const Edge_Fit_Samples& samples, const Edge_Fit_Pass& pass, GCO_Pcurve** out,
                       int* span_flags)
{
    return fit_spans(nullptr, samples, pass, out, span_flags);
}

int fit_uv_cubic_spans_3d(const Edge_Fit_Target& target, const Edge_Fit_Samples& samples,
                          const Edge_Fit_Pass& pass, GCO_Pcurve** out, int* span_flags)
{
    return fit_spans(&target, samples, pass, out, span_flags);
}
