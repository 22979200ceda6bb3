#include "geometry/splines/pcurve_eval.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "maths/bspline_basis.h"
#include "runtime/messages.h"

namespace {

constexpr int kBasisCapacity = (kBsplineMaxDegree + 1) * (kBsplineMaxOrder + 1);

// Knot i of a pcurve: the record's knots, or the uniform vector of its degree
// and count when the record holds none (kinds s and z).
inline double uniform_knot(int i, int p, int n)
{
    double v = (double)(i - p + 1);
    if (v < 0) v = 0;
    if (v > n - p) v = n - p;
    return v;
}

struct KnotSource {
    const double* K; // null: uniform
    int p, n, m;
};

// Span of t and whether t is refused (two knot ranges or more outside).
// Mirrors the basis span search; for the uniform vector the interior knots
// are the integers 1 .. n - p - 1.
int span_of(const KnotSource& ks, double* t, int* span)
{
    if (ks.K) return eval_bspline_span(ks.m, ks.p, ks.K, t, span);
    const double R = ks.n - ks.p;
    if (*t <= -2.0 * R || *t >= 3.0 * R) return -1;
    const double tol = 1e-7 * R;
    if (std::fabs(*t) < 0.001 * tol) *t = 0.0;
    if (std::fabs(*t - R) < 0.001 * tol) *t = R;
    const double tt = *t - 0.01 * tol;
    // Span k is [k, k + 1): a parameter on an interior knot has already been
    // shifted into the span that ends there.
    int s = (int)std::floor(tt);
    if (s < 0) s = 0;
    if (s > ks.n - ks.p - 1) s = ks.n - ks.p - 1;
    *span = s;
    return 0;
}

// Basis of order d on span s into N: on the record's knots in place, or on a
// window of the 2 p uniform knots that the recursion reads (so that no
// uniform vector has to be built).
void basis_on_span(const KnotSource& ks, double t, int d, int s, double* N)
{
    if (ks.K) {
        bspline_basis_derivs_in_span(ks.p, ks.K, t, d, s, N);
        return;
    }
    double window[2 * kBsplineMaxDegree];
    for (int j = 0; j < 2 * ks.p; ++j) window[j] = uniform_knot(s + j, ks.p, ks.n);
    bspline_basis_derivs_in_span(ks.p, window, t, d, 0, N);
}

bool pcurve_usable(const GCO_Pcurve* pc)
{
    return pc && pc->points && pc->degree >= 1 && pc->degree <= kBsplineMaxDegree &&
           pc->npoints >= pc->degree + 1;
}

KnotSource knots_of(const GCO_Pcurve* pc)
{
    KnotSource ks;
    ks.K = pc->knots;
    ks.p = pc->degree;
    ks.n = pc->npoints;
    ks.m = pc->npoints + pc->degree - 1;
    return ks;
}

// Range that mode 1 maps onto.
void mode_range(const GCO_Pcurve* pc, double* lo, double* hi)
{
    if (pc->trim == 1) {
        *lo = pc->extents[0];
        *hi = pc->extents[1];
    } else if (pc->kind == 'z') {
        *lo = 0.0;
        *hi = 1.0;
    } else if (pc->kind == 's' || !pc->knots) {
        *lo = 0.0;
        *hi = pc->npoints - pc->degree;
    } else {
        *lo = pc->knots[0];
        *hi = pc->knots[pc->npoints + pc->degree - 2];
    }
}

inline double map_param(double v, int mode, double lo, double hi)
{
    return mode == 1 ? lo + (hi - lo) * v : v;
}

// Weights count for kinds z and n only; a uniform B-spline never uses them.
inline int rational_of(const GCO_Pcurve* pc)
{
    return pc->kind == 's' ? 0 : pc->rational;
}

bool weights_all_equal(const GCO_Pcurve* pc)
{
    const double w0 = pc->points[3];
    for (int i = 1; i < pc->npoints; ++i)
        if (std::fabs(pc->points[4 * i + 3] - w0) > 1e-8) return false;
    return true;
}

// Span search over the record's knots (prepared once per call) or the
// uniform vector, starting from the span of the previous parameter.
struct Span_Search {
    KnotSource ks;
    Bspline_Knots prepared;
    bool usable = true; // the record's knots allow a basis
    int last = -1;
};

void prepare_search(const KnotSource& ks, Span_Search* ss)
{
    ss->ks = ks;
    if (ks.K) ss->usable = prepare_bspline_knots(ks.m, ks.p, ks.K, &ss->prepared) == 0;
}

int search_span(Span_Search* ss, double* t, int* span)
{
    if (!ss->ks.K) return span_of(ss->ks, t, span);
    if (!ss->usable || bspline_knots_span_near(&ss->prepared, t, ss->last, span) != 0) return -1;
    ss->last = *span;
    return 0;
}

// One point (and first derivative when d = 1) of the record's B-spline at t,
// reading the control points in place. origin may be null.
int record_bspline_point(const GCO_Pcurve* pc, Span_Search* ss, int rational, double t, int d,
                         const double* origin, double* out)
{
    int s = 0;
    if (search_span(ss, &t, &s) != 0) return -1;
    double N[kBasisCapacity];
    basis_on_span(ss->ks, t, d, s, N);
    return rational_curve_derivs_strided(pc->points, 4, pc->points + 3, 4, pc->degree, rational, 3,
                                         d, N, s, origin, out);
}

// What the shared list evaluator computes.
struct List_Options {
    bool uniform;         // the uniform vector and no weights (kind s)
    int order;            // 0 points, 1 with first derivatives
    int stride;           // doubles written per parameter: 3 or 6
    bool add_origin;      // points in the model frame
    bool settle_rational; // equal weights make the record non-rational
};

// Shared list evaluator over the record's knots.
int eval_record_list(GCO_Pcurve* pc, int count, const double* params, int mode,
                     const List_Options& o, double* out)
{
    if (!pcurve_usable(pc)) return -1;
    if (count <= 0) return 0;
    if (o.settle_rational && pc->rational == 1 && weights_all_equal(pc)) pc->rational = 0;
    KnotSource ks = knots_of(pc);
    if (o.uniform) ks.K = nullptr;
    Span_Search ss;
    prepare_search(ks, &ss);
    const int rational = o.uniform ? 0 : rational_of(pc);
    double lo, hi;
    mode_range(pc, &lo, &hi);
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    double row[6];
    for (int k = 0; k < count; ++k) {
        double t = map_param(params[k], mode, lo, hi);
        if (record_bspline_point(pc, &ss, rational, t, o.order, o.add_origin ? origin : nullptr,
                                 row) != 0)
            return -1;
        for (int c = 0; c < 3 * (o.order + 1) && c < o.stride; ++c) out[k * o.stride + c] = row[c];
    }
    return 0;
}

// The list evaluations of the kinds: uniform points and derivatives (kind s),
// points and derivatives over the record's knots (kind n, and any kind).
constexpr List_Options kUniformPoints{true, 0, 3, false, false};
constexpr List_Options kUniformDerivs{true, 1, 6, false, false};
constexpr List_Options kKnotPoints{false, 0, 3, true, false};
constexpr List_Options kKnotDerivs{false, 1, 6, true, true};

// De Casteljau on the p + 1 homogeneous points (Dim + 1 doubles each) in V,
// in place: the point, and with Derivs its first derivative. -1 for a zero
// weight.
template <int Dim, bool Derivs>
int de_casteljau(double* V, int p, double t, double* out);

// Homogeneous points of the first p + 1 control points of a Bezier pcurve.
void bezier_homogeneous(const GCO_Pcurve* pc, double* H)
{
    const int p = pc->degree;
    for (int i = 0; i <= p; ++i) {
        const double* q = pc->points + 4 * i;
        const double w = pc->rational ? q[3] : 1.0;
        H[4 * i] = w * q[0];
        H[4 * i + 1] = w * q[1];
        H[4 * i + 2] = w * q[2];
        H[4 * i + 3] = w;
    }
}

// A list forms the homogeneous points once and copies them for each
// parameter; a single parameter forms them in place (no copy).
int eval_z_list(GCO_Pcurve* pc, int count, const double* params, int mode, bool derivs, double* out)
{
    if (!pcurve_usable(pc)) return -1;
    double lo, hi;
    mode_range(pc, &lo, &hi);
    const int p = pc->degree;
    double H[4 * (kBsplineMaxDegree + 1)], V[4 * (kBsplineMaxDegree + 1)];
    if (count > 1) bezier_homogeneous(pc, H);
    for (int k = 0; k < count; ++k) {
        double t = map_param(params[k], mode, lo, hi);
        if (count > 1)
            std::memcpy(V, H, sizeof(double) * 4 * (size_t)(p + 1));
        else
            bezier_homogeneous(pc, V);
        const int r = derivs ? de_casteljau<3, true>(V, p, t, out + 6 * k)
                             : de_casteljau<3, false>(V, p, t, out + 3 * k);
        if (r != 0) return -1;
    }
    return 0;
}

template <int Dim, bool Derivs>
int de_casteljau(double* V, int p, double t, double* out)
{
    constexpr int w = Dim + 1;
    auto pass = [&](int limit) {
        for (int j = 0; j < limit; ++j) V[j] = V[j] + t * (V[j + w] - V[j]);
    };
    if (!Derivs) {
        for (int i = 0; i < p; ++i) pass(w * (p - i));
        const double W = V[Dim];
        if (W == 0.0) return -1;
        for (int c = 0; c < Dim; ++c) out[c] = V[c] / W;
        return 0;
    }
    if (t < 0.95) {
        for (int i = 0; i < p; ++i) pass(w * (p - i));
        // V holds C, then Q1.
        const double W = V[Dim], W1 = V[w + Dim];
        if (W == 0.0) return -1;
        for (int c = 0; c < Dim; ++c) {
            out[c] = V[c] / W;
            out[Dim + c] = p * (V[w + c] - out[c] * W1) / (W * (1.0 - t));
        }
    } else {
        for (int i = 0; i < p - 1; ++i) pass(w * (p - i));
        double Q0[w];
        for (int c = 0; c < w; ++c) Q0[c] = V[c];
        pass(w);
        const double W = V[Dim], W0 = Q0[Dim];
        if (W == 0.0) return -1;
        for (int c = 0; c < Dim; ++c) {
            out[c] = V[c] / W;
            out[Dim + c] = p * (out[c] * W0 - Q0[c]) / (W * t);
        }
    }
    return 0;
}

// The public forms take the dimension at run time.
template <bool Derivs>
int de_casteljau_dim(double* V, int dim, int p, double t, double* out)
{
    switch (dim) {
    case 1: return de_casteljau<1, Derivs>(V, p, t, out);
    case 2: return de_casteljau<2, Derivs>(V, p, t, out);
    default: return de_casteljau<3, Derivs>(V, p, t, out);
    }
}

} // namespace

int eval_bspline_curve_derivs(const double* points, int n, int p, const double* knots, int rational,
                              const double* weights, int dim, int d, double t, double* out)
{
    if (!points || !knots || p < 1 || p > kBsplineMaxDegree || n < p + 1 || d < 0 ||
        d > kBsplineMaxOrder || dim < 1)
        return -1;
    if (rational && (!weights || dim > 3)) return -1;
    double N[kBasisCapacity];
    int s = 0;
    if (eval_bspline_basis(n + p - 1, p, knots, t, d, N, &s) != 0) return -1;
    return rational_curve_derivs(points, weights, p, rational, dim, d, N, s, nullptr, out);
}

int eval_rational_bezier_point(const double* points, int dim, int p, double t, double* out)
{
    if (dim < 1 || dim > 3 || p < 0 || p > kBsplineMaxDegree) return -1;
    double V[4 * (kBsplineMaxDegree + 1)];
    std::memcpy(V, points, sizeof(double) * (size_t)((dim + 1) * (p + 1)));
    return de_casteljau_dim<false>(V, dim, p, t, out);
}

int eval_bezier_point_deriv(const double* points, int dim, int p, double t, double* out)
{
    if (dim < 1 || dim > 3 || p < 1 || p > kBsplineMaxDegree) return -1;
    double V[4 * (kBsplineMaxDegree + 1)];
    std::memcpy(V, points, sizeof(double) * (size_t)((dim + 1) * (p + 1)));
    return de_casteljau_dim<true>(V, dim, p, t, out);
}

int eval_pcurve_z_pts(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    return eval_z_list(pc, count, params, mode, false, out);
}

int eval_pcurve_z_pts_derivs(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    return eval_z_list(pc, count, params, mode, true, out);
}

int eval_pcurve_s_pts(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    return eval_record_list(pc, count, params, mode, kUniformPoints, out);
}

int eval_pcurve_s_pts_derivs(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    return eval_record_list(pc, count, params, mode, kUniformDerivs, out);
}

int eval_pcurve_n_pts(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    if (pc && !pc->knots) return -1;
    return eval_record_list(pc, count, params, mode, kKnotPoints, out);
}

int eval_pcurve_n_pts_derivs(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    if (pc && !pc->knots) return -1;
    return eval_record_list(pc, count, params, mode, kKnotDerivs, out);
}

int eval_pcurve_pts_derivs(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    return eval_record_list(pc, count, params, mode, kKnotDerivs, out);
}

int eval_pcurve_pts(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    if (!pc) return -1;
    switch (pc->kind) {
    case 'n': return eval_pcurve_n_pts(pc, count, params, mode, out);
    case 's': return eval_pcurve_s_pts(pc, count, params, mode, out);
    case 'z': return eval_pcurve_z_pts(pc, count, params, mode, out);
    default: return -1;
    }
}

int eval_pcurve_derivs_by_kind(GCO_Pcurve* pc, int count, const double* params, int mode,
                               double* out)
{
    if (!pc) return -1;
    switch (pc->kind) {
    case 'n': return eval_pcurve_n_pts_derivs(pc, count, params, mode, out);
    case 's': return eval_pcurve_s_pts_derivs(pc, count, params, mode, out);
    case 'z': return eval_pcurve_z_pts_derivs(pc, count, params, mode, out);
    default: return -1;
    }
}

int eval_pcurve_pts_nderivs(GCO_Pcurve* pc, int count, const double* params, int mode,
                            const int* spans, int with_derivative, double* out)
{
    if (!pcurve_usable(pc)) return -1;
    if (pc->rational == 1 && weights_all_equal(pc)) pc->rational = 0;
    const KnotSource ks = knots_of(pc);
    const int d = with_derivative > 0 ? 1 : 0;
    double lo, hi;
    mode_range(pc, &lo, &hi);
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    double N[kBasisCapacity], row[6];
    for (int k = 0; k < count; ++k) {
        const double t = map_param(params[k], mode, lo, hi);
        const int s = spans[k];
        if (s < 0 || s > pc->npoints - pc->degree - 1) return -1;
        basis_on_span(ks, t, d, s, N);
        if (rational_curve_derivs_strided(pc->points, 4, pc->points + 3, 4, pc->degree,
                                          rational_of(pc), 3, d, N, s, origin, row) != 0)
            return -1;
        for (int c = 0; c < 3 * (d + 1); ++c) out[6 * k + c] = row[c];
    }
    return 0;
}

void pcurve_param_range(const GCO_Pcurve* pc, double* start, double* end)
{
    if (pc->trim == 1) {
        *start = pc->extents[0];
        *end = pc->extents[1];
    } else if (pc->knots) {
        *start = pc->knots[0];
        *end = pc->knots[pc->npoints + pc->degree - 2];
    } else if (pc->kind == 'z') {
        *start = 0.0;
        *end = 1.0;
    } else {
        *start = 0.0;
        *end = pc->npoints - pc->degree;
    }
}

namespace {

// Work arrays of one cache build: the samples' parameters, spans and flags
// (1: just before a corner knot, 2: just after it), their points with
// derivatives, and the extra samples of refined spans.
struct CacheWork {
    double* params = nullptr;
    int* spans = nullptr;
    int* flags = nullptr;
    double* samples = nullptr;
    double* extra_params = nullptr;
    int* extra_spans = nullptr;
    int ns = 0;
    void release()
    {
        free(params);
        free(spans);
        free(flags);
        free(samples);
        free(extra_params);
        free(extra_spans);
        params = samples = extra_params = nullptr;
        spans = flags = extra_spans = nullptr;
    }
};

int fail_cache(GCO_Pcurve* pc, CacheWork* w)
{
    w->release();
    free_pcurve_eval_data(&pc->eval_cache);
    pc->eval_cache = nullptr;
    return -1;
}

inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

void add_sample(CacheWork* w, double t, int span, int flag)
{
    w->params[w->ns] = t;
    w->spans[w->ns] = span;
    w->flags[w->ns++] = flag;
}

// A sample at every distinct knot; a knot of full multiplicity (a corner)
// gets one sample on each side instead, 0.001 of the shorter span away.
void knot_samples(const GCO_Pcurve* pc, const double* K, const int* M, int c, CacheWork* w)
{
    const int p = pc->degree;
    w->ns = 0;
    if (!(pc->kind == 'n' && pc->knots)) {
        for (int i = 0; i < c; ++i) add_sample(w, K[i], i, 0);
        w->spans[w->ns - 1] = w->spans[w->ns - 2];
        return;
    }
    add_sample(w, K[0], M[0] - p, 0);
    for (int i = 1; i <= c - 2; ++i) {
        const int prev = w->spans[w->ns - 1];
        if (M[i] < p) {
            add_sample(w, K[i], prev + M[i], 0);
            continue;
        }
        const double left = K[i] - K[i - 1], right = K[i + 1] - K[i];
        const double h = 0.001 * (right < left ? right : left);
        add_sample(w, K[i] - h, prev, 1);
        add_sample(w, K[i] + h, prev + M[i], 2);
    }
    add_sample(w, K[c - 1], w->spans[w->ns - 1], 0);
}

// Unclamped ends: keep every sample on a valid span.
void clamp_sample_spans(const GCO_Pcurve* pc, const int* M, int c, CacheWork* w)
{
    const int p = pc->degree, n = pc->npoints, m = n + p - 1;
    if (M[0] < p) {
        int sum = 0;
        for (int i = 0; i < c; ++i) {
            sum += M[i];
            if (sum >= p) break;
        }
        const int target = sum - p;
        for (int k = 0; k < w->ns && w->spans[k] < target; ++k) w->spans[k] = target;
    }
    if (M[c - 1] < p) {
        int sum = 0;
        for (int i = c - 1; i >= 1; --i) {
            sum += M[i];
            if (sum >= p) break;
        }
        const int limit = m - sum - p;
        for (int k = w->ns - 1; k >= 0 && w->spans[k] > limit; --k) w->spans[k] = limit;
    }
    for (int k = 0; k < w->ns; ++k) {
        if (w->spans[k] < 0) w->spans[k] = 0;
        if (w->spans[k] > n - p - 1) w->spans[k] = n - p - 1;
    }
}

// Whether the span between samples a and a + 1 gets extra samples: it turns
// back or bulges (judged by its end tangents and chord), it is the only span,
// the curve is rational, or it borders a corner.
bool span_needs_refining(const GCO_Pcurve* pc, const CacheWork* w, int a)
{
    const int b = a + 1;
    const double* Pa = w->samples + 6 * a;
    const double* Pb = w->samples + 6 * b;
    const double* Da = Pa + 3;
    const double* Db = Pb + 3;
    const double dt = w->params[b] - w->params[a];
    const double chord[3] = {Pb[0] - Pa[0], Pb[1] - Pa[1], Pb[2] - Pa[2]};
    const double dadb = dot3(Da, Db), cda = dot3(chord, Da);
    return dadb * dt < 0 || cda < 1e-6 ||
           std::fabs((dadb + dot3(Da, Da)) * dt) > std::fabs(pc->degree * cda) || w->ns == 2 ||
           rational_of(pc) == 1 || w->flags[a] == 2 || w->flags[b] == 1;
}

// The parameters (and spans) of the extra samples, interval by interval in
// ascending order. Returns their count, or -1 when memory runs out.
int extra_sample_params(const GCO_Pcurve* pc, CacheWork* w)
{
    const int p = pc->degree;
    int parts = 0, extra = 0;
    for (int a = 0; a + 1 < w->ns; ++a) {
        if (w->flags[a] == 1 || w->flags[a + 1] == 2) continue;
        if (!span_needs_refining(pc, w, a)) continue;
        if (parts == 0) {
            const double* Da = w->samples + 6 * a + 3;
            const double* Db = w->samples + 6 * (a + 1) + 3;
            const bool turns = dot3(Da, Db) * (w->params[a + 1] - w->params[a]) < 0;
            parts = (turns && rational_of(pc) == 1) ? 8 : (p > 3 ? p + 1 : 4);
            const size_t sz = (size_t)(w->ns - 1) * (size_t)parts + 1;
            w->extra_params = (double*)malloc(sizeof(double) * sz);
            w->extra_spans = (int*)malloc(sizeof(int) * sz);
            if (!w->extra_params || !w->extra_spans) return -1;
        }
        const double dt = w->params[a + 1] - w->params[a];
        for (int j = 1; j < parts; ++j) {
            w->extra_params[extra] = w->params[a] + j * dt / parts;
            w->extra_spans[extra++] = w->spans[a];
        }
    }
    return extra;
}

// Evaluates the extra samples and merges them into the samples in parameter
// order. A failure leaves the samples as they were.
void merge_extra_samples(GCO_Pcurve* pc, CacheWork* w, int extra)
{
    const int total = w->ns + extra;
    double* ex = (double*)malloc(sizeof(double) * 6 * (size_t)extra);
    double* np_ = (double*)malloc(sizeof(double) * (size_t)total);
    double* ns_ = (double*)malloc(sizeof(double) * 6 * (size_t)total);
    if (ex && np_ && ns_ &&
        eval_pcurve_pts_nderivs(pc, extra, w->extra_params, 0, w->extra_spans, 1, ex) == 0) {
        int i = 0, j = 0;
        for (int k = 0; k < total; ++k) {
            const bool take_extra = j < extra && (i >= w->ns || w->extra_params[j] < w->params[i]);
            np_[k] = take_extra ? w->extra_params[j] : w->params[i];
            std::memcpy(ns_ + 6 * k, take_extra ? ex + 6 * j : w->samples + 6 * i,
                        sizeof(double) * 6);
            if (take_extra)
                ++j;
            else
                ++i;
        }
        std::swap(w->params, np_);
        std::swap(w->samples, ns_);
        w->ns = total;
    }
    free(ex);
    free(np_);
    free(ns_);
}

} // namespace

int build_pcurve_eval_cache(GCO_Pcurve* pc)
{
    if (!pc) return -1;
    if (pc->eval_cache) free_pcurve_eval_data(&pc->eval_cache);
    pc->eval_cache = nullptr;
    if (!pcurve_usable(pc)) return -1;
    Pcurve_Eval_Cache* cache = (Pcurve_Eval_Cache*)calloc(1, sizeof(Pcurve_Eval_Cache));
    if (!cache) return -1;
    pc->eval_cache = cache;

    const int p = pc->degree, n = pc->npoints, m = n + p - 1;
    CacheWork w;
    const int cap = 2 * m + 2;
    w.params = (double*)malloc(sizeof(double) * (size_t)cap);
    w.spans = (int*)malloc(sizeof(int) * (size_t)cap);
    w.flags = (int*)malloc(sizeof(int) * (size_t)cap);
    if (!w.params || !w.spans || !w.flags) return fail_cache(pc, &w);
    int c = 0;
    if (pc->kind == 'n' && pc->knots)
        distinct_knots_with_mults(pc->knots, m, &c, &cache->distinct_knots, &cache->distinct_mults);
    else
        uniform_distinct_knots(p, n, &c, &cache->distinct_knots, &cache->distinct_mults);
    cache->distinct_count = c;
    if (c < 2) return fail_cache(pc, &w);

    knot_samples(pc, cache->distinct_knots, cache->distinct_mults, c, &w);
    clamp_sample_spans(pc, cache->distinct_mults, c, &w);
    w.samples = (double*)malloc(sizeof(double) * 6 * (size_t)w.ns);
    if (!w.samples) return fail_cache(pc, &w);
    if (eval_pcurve_pts_nderivs(pc, w.ns, w.params, 0, w.spans, 1, w.samples) != 0)
        return fail_cache(pc, &w);
    if (w.ns <= 500) {
        const int extra = extra_sample_params(pc, &w);
        if (extra < 0) return fail_cache(pc, &w);
        if (extra > 0) merge_extra_samples(pc, &w, extra);
    }
    cache->sample_count = w.ns;
    cache->sample_params = w.params;
    cache->samples = w.samples;
    w.params = nullptr;
    w.samples = nullptr;
    w.release();
    return 0;
}

namespace {

// ---- the span polynomial of runs of single evaluations

// Degrees served: above them the power form loses more to rounding than the
// recurrence.
constexpr int kSpanMaxDegree = 7;
constexpr double kSpanReach = 1.5;
// Spans narrower than this part of the knot range (half widths) are slivers.
constexpr double kSpanMinWidth = 1e-6;

// The last span evaluated twice in a row, as a polynomial of the homogeneous
// control points in x = (t - mid) scale, with everything it was made from:
// a record freed and another made at its address, or one changed in place,
// is told apart by its content.
struct Curve_Span_Memo {
    const GCO_Pcurve* record = nullptr;
    int span = -1, degree = 0, rational = 0;
    double window[2 * kSpanMaxDegree] = {};      // the knots the span's basis reads
    double poles[4 * (kSpanMaxDegree + 1)] = {}; // the span's control points
    double coef[4 * (kSpanMaxDegree + 1)] = {};  // x^a of (x w, y w, z w, w) at 4 a
    double mid = 0, scale = 0;
    bool held = false;
    const GCO_Pcurve* seen_record = nullptr; // the previous evaluation's
    int seen_span = -1;
};
// constant-initialised: no guard is tested on each call
constinit thread_local Curve_Span_Memo curve_span_memo;

// The 2 p knots that the basis of span s reads.
void span_window(const KnotSource& ks, int s, double* W)
{
    for (int j = 0; j < 2 * ks.p; ++j) W[j] = ks.K ? ks.K[s + j] : uniform_knot(s + j, ks.p, ks.n);
}

bool span_memo_holds(const Curve_Span_Memo& m, const GCO_Pcurve* pc, const KnotSource& ks, int s,
                     int rational, const double* W)
{
    return m.held && m.record == pc && m.span == s && m.degree == ks.p && m.rational == rational &&
           std::memcmp(m.window, W, sizeof(double) * 2 * (size_t)ks.p) == 0 &&
           std::memcmp(m.poles, pc->points + 4 * s, sizeof(double) * 4 * (size_t)(ks.p + 1)) == 0;
}

// Makes the memo hold span s: false, with the memo as it was, for a sliver
// or falling knots, or when kept_only and the basis's power form is not kept
// from an earlier span (forming it costs more than a recurrence).
bool build_span_memo(Curve_Span_Memo* m, const GCO_Pcurve* pc, const KnotSource& ks, int s,
                     int rational, const double* W, bool kept_only)
{
    const int p = ks.p;
    const double lo = W[p - 1], hi = W[p];
    const double half = 0.5 * (hi - lo), mid = 0.5 * (lo + hi);
    // a sliver of a span between nearly equal knots keeps to the recurrence
    const double range = ks.K ? ks.K[ks.m - 1] - ks.K[0] : (double)(ks.n - ks.p);
    if (!(half > kSpanMinWidth * range)) return false;
    // knots that fall anywhere the basis reads them keep to the recurrence
    for (int j = 1; j < 2 * p; ++j)
        if (!(W[j] >= W[j - 1])) return false;
    double M[(kSpanMaxDegree + 1) * (kSpanMaxDegree + 1)];
    if (kept_only) {
        if (!bspline_basis_power_form_if_kept(p, W, 0, mid, half, M)) return false;
    } else {
        bspline_basis_power_form_kept(p, W, 0, mid, half, M);
    }
    m->mid = mid;
    std::memcpy(m->window, W, sizeof(double) * 2 * (size_t)p);
    std::memcpy(m->poles, pc->points + 4 * s, sizeof(double) * 4 * (size_t)(p + 1));
    for (int a = 0; a <= p; ++a) {
        double C[4] = {0, 0, 0, 0};
        for (int i = 0; i <= p; ++i) {
            const double* P = m->poles + 4 * i;
            const double w = rational ? P[3] : 1.0, f = M[i * (p + 1) + a];
            for (int c = 0; c < 3; ++c) C[c] += f * (P[c] * w);
            C[3] += f * w;
        }
        for (int c = 0; c < 4; ++c) m->coef[4 * a + c] = C[c];
    }
    m->record = pc;
    m->span = s;
    m->degree = p;
    m->rational = rational;
    m->scale = 1.0 / half;
    m->held = true;
    return true;
}

// Point and derivatives up to order (0 to 2) of span s at t from the memo:
// false when the memo does not serve (the span is not yet held, or t lies
// far outside it), and then nothing is written.
bool span_memo_eval(const GCO_Pcurve* pc, const KnotSource& ks, int s, double t, int order,
                    double* out)
{
    if (ks.p > kSpanMaxDegree) return false;
    Curve_Span_Memo& m = curve_span_memo;
    const int rational = rational_of(pc);
    double W[2 * kSpanMaxDegree];
    span_window(ks, s, W);
    if (!span_memo_holds(m, pc, ks, s, rational, W)) {
        // a span becomes a polynomial at once when its basis's power form
        // is kept (evenly spaced knots), else only when a second call in a
        // row falls in it: calls spread along the curve keep to the recurrence
        const bool again = m.seen_record == pc && m.seen_span == s;
        m.seen_record = pc;
        m.seen_span = s;
        if (!build_span_memo(&m, pc, ks, s, rational, W, !again)) return false;
    }
    const double x = (t - m.mid) * m.scale;
    if (!(std::fabs(x) <= kSpanReach)) return false;
    double A[4], A1[4] = {0, 0, 0, 0}, A2[4] = {0, 0, 0, 0};
    const double* c = m.coef + 4 * ks.p;
    for (int k = 0; k < 4; ++k) A[k] = c[k];
    for (int a = ks.p - 1; a >= 0; --a) {
        c -= 4;
        for (int k = 0; k < 4; ++k) {
            A2[k] = A2[k] * x + A1[k];
            A1[k] = A1[k] * x + A[k];
            A[k] = A[k] * x + c[k];
        }
    }
    const double s1 = m.scale, s2 = 2.0 * m.scale * m.scale;
    for (int k = 0; k < 4; ++k) {
        A1[k] *= s1;
        A2[k] *= s2;
    }
    if (!rational) {
        for (int r = 0; r <= order; ++r) {
            const double* R = r == 0 ? A : (r == 1 ? A1 : A2);
            for (int k = 0; k < 3; ++k) out[3 * r + k] = R[k];
        }
        return true;
    }
    // a zero weight sum is left to the recurrence, which refuses it
    if (A[3] == 0.0 || !std::isfinite(A[3])) return false;
    double C0[3], C1[3];
    for (int k = 0; k < 3; ++k) {
        C0[k] = A[k] / A[3];
        out[k] = C0[k];
        if (order < 1) continue;
        C1[k] = (A1[k] - C0[k] * A1[3]) / A[3];
        out[3 + k] = C1[k];
        if (order < 2) continue;
        out[6 + k] = (A2[k] - 2.0 * C1[k] * A1[3] - C0[k] * A2[3]) / A[3];
    }
    return true;
}

} // namespace

int eval_pcurve_derivs_hint(const GCO_Pcurve* pc, double t, int order, Pcurve_Span_Hint* hint,
                            double* out)
{
    if (!pcurve_usable(pc) || !hint || order < 0 || order > 2) return -1;
    const KnotSource ks = knots_of(pc);
    int s = hint->span;
    if (ks.K) {
        find_knot_span(ks.m, ks.p, ks.K, t, &s);
    } else if (span_of(ks, &t, &s) != 0) {
        return -1;
    }
    if (hint->lowest >= 0 && s < hint->lowest) s = hint->lowest;
    if (hint->highest >= 0 && s > hint->highest) s = hint->highest;
    hint->span = s;
    if (span_memo_eval(pc, ks, s, t, order, out)) return 0;
    double N[kBasisCapacity];
    basis_on_span(ks, t, order, s, N);
    return rational_curve_derivs_strided(pc->points, 4, pc->points + 3, 4, pc->degree,
                                         rational_of(pc), 3, order, N, s, nullptr, out);
}

int eval_pcurve_point_deriv_hint(const GCO_Pcurve* pc, double t, int* span, double* out)
{
    if (!span) return -1;
    Pcurve_Span_Hint hint{*span, -1, -1};
    const int r = eval_pcurve_derivs_hint(pc, t, 1, &hint, out);
    *span = hint.span;
    return r;
}

namespace {

bool agree(const double* a, const double* b, double tol)
{
    return std::fabs(a[0] - b[0]) <= tol && std::fabs(a[1] - b[1]) <= tol &&
           std::fabs(a[2] - b[2]) <= tol;
}

} // namespace

int check_pcurve_closed(GCO_Pcurve* pc, int* closed, double* range)
{
    *closed = 0;
    if (!pc) return 0;
    double tol = 0.001;
    if (pc->npoints > 2 && pc->points) {
        if (pc->trim == 1) {
            const double params[3] = {0.0, 0.5, 1.0};
            double P[9];
            if (eval_pcurve_pts(pc, 3, params, 1, P) == 0) {
                for (int a = 0; a < 4; ++a, tol *= 0.1) {
                    if (!agree(P, P + 6, tol)) break;
                    if (!agree(P, P + 3, tol)) {
                        *closed = 1;
                        break;
                    }
                }
            }
        } else {
            const double* first = pc->points;
            const double* last = pc->points + 4 * (pc->npoints - 1);
            for (int a = 0; a < 4; ++a, tol *= 0.1) {
                if (!agree(first, last, tol)) break;
                bool spread = false;
                for (int i = 1; i <= pc->npoints - 2 && !spread; ++i)
                    if (!agree(pc->points + 4 * i, last, tol)) spread = true;
                if (spread) {
                    *closed = 1;
                    break;
                }
            }
        }
    }
    pcurve_param_range(pc, &range[0], &range[1]);
    return 0;
}
