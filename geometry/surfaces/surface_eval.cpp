#include "geometry/surfaces/surface_eval.h"

#include <cmath>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// Generator curve at its own parameter (mode 0) or normalised (mode 1):
// stride 3 for points, 6 with derivatives. false for another curve type.
bool generator_supported(const GCO_Generator* g)
{
    return g && g->curve &&
           (g->curve_type == GCO_CONIC || g->curve_type == GCO_STRING ||
            g->curve_type == GCO_PCURVE);
}

int eval_generator(const GCO_Generator* g, int n, const double* t, int mode, bool derivs,
                   double* out)
{
    switch (g->curve_type) {
    case GCO_CONIC: {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(g->curve);
        return derivs ? eval_conic_pts_derivs(c, n, t, mode, out)
                      : eval_conic_pts(c, n, t, mode, out);
    }
    case GCO_STRING: {
        const GCO_String* s = static_cast<const GCO_String*>(g->curve);
        return derivs ? eval_string_pts_derivs(s, n, t, mode, out)
                      : eval_string_pts(s, n, t, mode, out);
    }
    case GCO_PCURVE: {
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(g->curve);
        return derivs ? eval_pcurve_derivs_by_kind(p, n, t, mode, out)
                      : eval_pcurve_pts(p, n, t, mode, out);
    }
    default: return -1;
    }
}

// A string of one section of exactly two points, else the counts for the message.
bool two_point_string(const GCO_String* s, int* nsegs, int* nlocs)
{
    *nsegs = s ? s->nsections : 0;
    *nlocs = (s && s->nsections > 0 && s->sections) ? s->sections[0].npts : 0;
    return *nsegs == 1 && *nlocs == 2 && s->sections[0].points;
}

const GCO_String* directrix_string(const GCO_Tcyl* t)
{
    if (!t->directrix || t->directrix->curve_type != GCO_STRING) return nullptr;
    return static_cast<const GCO_String*>(t->directrix->curve);
}

// The swept and ruled kinds evaluate their curves a chunk of pairs at a
// time, in work areas of fixed size: nothing is allocated per call.
constexpr int kChunk = 64;

// The u values of pairs k0 .. k0 + m - 1, turned to 1 - u when flip is set.
void chunk_u_values(const double* uv, int k0, int m, bool flip, double* u)
{
    for (int k = 0; k < m; ++k) u[k] = flip ? 1.0 - uv[2 * (k0 + k)] : uv[2 * (k0 + k)];
}

// The generator point Q (with its derivative dQ) turned by v about the axis
// through A0 along the unit vector D.
void srev_pair(const double* A0, const Vec3& D, const double* Q, double v, bool derivs, double* o)
{
    const double cv = std::cos(v), sv = std::sin(v);
    double t = 0.0;
    for (int c = 0; c < 3; ++c) t += (Q[c] - A0[c]) * D[c];
    Vec3 F, rho, Dxr;
    for (int c = 0; c < 3; ++c) {
        F[c] = A0[c] + t * D[c];
        rho[c] = Q[c] - F[c];
    }
    vec_cross(D, rho, &Dxr);
    for (int c = 0; c < 3; ++c) o[c] = F[c] + cv * rho[c] + sv * Dxr[c];
    if (!derivs) return;
    const double* dQ = Q + 3;
    const double N = dQ[0] * D[0] + dQ[1] * D[1] + dQ[2] * D[2];
    Vec3 perp{dQ[0] - N * D[0], dQ[1] - N * D[1], dQ[2] - N * D[2]}, Dxp;
    vec_cross(D, perp, &Dxp);
    for (int c = 0; c < 3; ++c) {
        o[3 + c] = cv * perp[c] + N * D[c] + sv * Dxp[c];
        o[6 + c] = cv * Dxr[c] - sv * rho[c];
    }
}

int srev_eval(const GCO_Srev* sr, int n, const double* uv, bool derivs, double* out)
{
    if (!sr) return -1;
    int nsegs, nlocs;
    if (!two_point_string(sr->axis, &nsegs, &nlocs)) {
        print_error_message("  Srev unsupported axis definition nsegs %d nlocs %d\n", nsegs, nlocs);
        return -1;
    }
    if (!generator_supported(sr->generator)) {
        print_error_message("  Unsupported Srevolution generator\n");
        return -1;
    }
    const double* A0 = sr->axis->sections[0].points;
    Vec3 D{A0[3] - A0[0], A0[4] - A0[1], A0[5] - A0[2]};
    // a zero-length axis has no direction to turn about
    if (vec_normalise(&D) != 0) return -1;
    const int stride = derivs ? 6 : 3, width = derivs ? 9 : 3;
    double u[kChunk], G[6 * kChunk];
    for (int k0 = 0; k0 < n; k0 += kChunk) {
        const int m = n - k0 < kChunk ? n - k0 : kChunk;
        chunk_u_values(uv, k0, m, false, u);
        if (eval_generator(sr->generator, m, u, 0, derivs, G) != 0) return -1;
        for (int k = 0; k < m; ++k)
            srev_pair(A0, D, G + stride * k, uv[2 * (k0 + k) + 1], derivs, out + width * (k0 + k));
    }
    return 0;
}

int tcyl_eval(const GCO_Tcyl* tc, int n, const double* uv, bool derivs, double* out)
{
    if (!tc) return -1;
    int nsegs, nlocs;
    if (!two_point_string(directrix_string(tc), &nsegs, &nlocs)) {
        print_error_message("  Tcyl unsupported directrix definition nsegs %d nlocs %d\n", nsegs,
                            nlocs);
        return -1;
    }
    if (!generator_supported(tc->generator)) {
        print_error_message("  Unsupported Tcylinder generator\n");
        return -1;
    }
    const double* D = directrix_string(tc)->sections[0].points;
    const double L = tc->low_bound, H = tc->high_bound;
    const int stride = derivs ? 6 : 3, width = derivs ? 9 : 3;
    double u[kChunk], G[6 * kChunk];
    for (int k0 = 0; k0 < n; k0 += kChunk) {
        const int m = n - k0 < kChunk ? n - k0 : kChunk;
        chunk_u_values(uv, k0, m, false, u);
        if (eval_generator(tc->generator, m, u, 0, derivs, G) != 0) return -1;
        for (int k = 0; k < m; ++k) {
            const double f = (uv[2 * (k0 + k) + 1] - L) / (H - L);
            const double* g = G + stride * k;
            double* o = out + width * (k0 + k);
            for (int c = 0; c < 3; ++c) o[c] = g[c] + D[c] + f * (D[3 + c] - D[c]);
            if (!derivs) continue;
            for (int c = 0; c < 3; ++c) {
                o[3 + c] = g[3 + c];
                o[6 + c] = (D[3 + c] - D[c]) / (H - L);
            }
        }
    }
    return 0;
}

// The record's evaluation cache, made when missing; null when memory runs
// out. The cache belongs to the record's evaluation, not to its value: the
// evaluators fill it through a const record.
Psurface_Eval_Cache* eval_cache_of(const GCO_Psurface* ps)
{
    GCO_Psurface* rec = const_cast<GCO_Psurface*>(ps);
    if (!rec->eval_cache)
        rec->eval_cache = static_cast<Psurface_Eval_Cache*>(calloc(1, sizeof(Psurface_Eval_Cache)));
    return rec->eval_cache;
}

// The clamped uniform knots that kinds s and z imply for one direction, made
// on first use and remade when the record has changed its count or degree
// since. Null when memory runs out.
const double* implied_knots(Psurface_Axis_Memo* m, int degree, int count)
{
    if (m->implied_knots && m->implied_count == count && m->implied_degree == degree)
        return m->implied_knots;
    free(m->implied_knots);
    m->implied_knots = static_cast<double*>(malloc(sizeof(double) * (size_t)count));
    m->implied_count = m->implied_knots ? count : 0;
    m->implied_degree = degree;
    if (m->implied_knots) make_uniform_knots(degree, count, m->implied_knots);
    return m->implied_knots;
}

// Knot vectors of a psurface: the record's for kind n, the implied ones for
// kinds s and z. false when the record cannot be evaluated.
bool psurface_knots(const GCO_Psurface* ps, Psurface_Eval_Cache* cache, const double** U,
                    const double** V)
{
    const int nu = ps->ncols + ps->degree_u - 1, nv = ps->nrows + ps->degree_v - 1;
    if (ps->kind != 'n' && ps->kind != 's' && ps->kind != 'z') {
        print_error_message("  Unsupported surface\n");
        return false;
    }
    // a net without knots or rows cannot be read
    if (nu < 2 || nv < 2 || !ps->rows || ps->degree_u < 1 || ps->degree_v < 1) return false;
    if (ps->kind == 'n') {
        *U = ps->uknots;
        *V = ps->vknots;
    } else {
        if (!cache) return false;
        *U = implied_knots(&cache->u_axis, ps->degree_u, nu);
        *V = implied_knots(&cache->v_axis, ps->degree_v, nv);
    }
    return *U && *V;
}

// One parameter direction of a psurface evaluation: the knots prepared for
// span searches (kept in the evaluation cache from call to call) and the
// span and parameter of the last computation, kept while the parameter moves
// no more than eps from where it was computed. The basis of that parameter is
// formed only when the span polynomial does not serve.
struct Psurface_Axis {
    Bspline_Knots local;
    Bspline_Knots* knots = &local;
    bool usable = false; // degree and knot count allow a basis
    int degree = 0, count = 0;
    const double* K = nullptr;
    double eps = 0.0, last = 0.0;
    double ts = 0.0; // the parameter of the span search (snapped onto an end knot)
    bool have = false;
    bool basis_ready = false;
    int first = -1; // of the basis in N; before the first, the span to try first
    double N[2 * (kBsplineMaxDegree + 1)];
};

void prepare_axis(Psurface_Axis* a, int degree, int count, const double* K, bool implied,
                  double reuse, Psurface_Axis_Memo* memo)
{
    a->degree = degree;
    a->count = count;
    a->K = K;
    a->eps = reuse * (K[count - 1] - K[0]);
    if (memo) a->knots = &memo->prepared;
    const Bspline_Knots& kept = *a->knots;
    if (memo && kept.knots == K && kept.count == count && kept.degree == degree) {
        a->usable = true;
        a->first = memo->last_span;
        return;
    }
    a->usable = prepare_bspline_knots(count, degree, K, a->knots) == 0;
    // implied knots rise by construction; the record's are looked at once
    // here, for the span memo (the span guess of the search never tries the
    // last real span, and would leave a net of one span unknown)
    if (a->usable && implied) a->knots->increasing = 1;
    if (a->usable && !implied) bspline_knots_rise(a->knots);
    if (!a->usable) a->knots->knots = nullptr;
}

// Brings the axis's span (and search parameter) to t. false when t is
// refused.
bool update_axis(Psurface_Axis* a, double t)
{
    if (a->have && !(std::fabs(t - a->last) > a->eps)) return true;
    double ts = t;
    int s = 0;
    if (!a->usable || bspline_knots_span_near(a->knots, &ts, a->first, &s) != 0) return false;
    a->first = s;
    a->ts = ts;
    a->last = t;
    a->have = true;
    a->basis_ready = false;
    return true;
}

// The basis (values, and first derivatives at order 1) of the axis's span
// and parameter.
void axis_basis(Psurface_Axis* a, int order)
{
    if (a->basis_ready) return;
    bspline_basis_derivs_in_span(a->degree, a->K, a->ts, order, a->first, a->N);
    a->basis_ready = true;
}

// ---- the span polynomial

// Degrees served by the span polynomial: above them the power form loses
// more to rounding than the recurrence, and nets of such degrees are rare.
constexpr int kSpanMaxDegree = 7;
// Local parameters beyond this (extrapolation far past the span) take the
// recurrence.
constexpr double kSpanReach = 1.5;
// Spans narrower than this part of the knot range (half widths) are slivers.
constexpr double kSpanMinWidth = 1e-6;

Psurface_Span_Memo* span_memo(Psurface_Eval_Cache* cache, int pu, int pv)
{
    if (!cache || pu > kSpanMaxDegree || pv > kSpanMaxDegree) return nullptr;
    if (!cache->span) {
        cache->span = static_cast<Psurface_Span_Memo*>(calloc(1, sizeof(Psurface_Span_Memo)));
        if (!cache->span) return nullptr;
        cache->span->fu = cache->span->fv = -1;
        cache->span->seen_fu = cache->span->seen_fv = -1;
    }
    return cache->span;
}

// Whether the memo holds the span at (fu, fv) of this net.
bool span_held(const GCO_Psurface* ps, const Psurface_Span_Memo* m, int fu, int fv)
{
    return m->coef && m->fu == fu && m->fv == fv && m->pu == ps->degree_u &&
           m->pv == ps->degree_v && m->rational == (ps->rational != 0) && m->rows == ps->rows &&
           m->first_row == ps->rows[fv];
}

// The reach from the middle of a span within which a parameter lies well
// inside it: clear of the knot tolerances of the search, which would find
// that span and leave the parameter as it is.
double span_fit(const Psurface_Axis& a, double scale)
{
    const double margin = kSpanMinWidth * (a.K[a.count - 1] - a.K[0]);
    return 1.0 / scale - margin;
}

// Whether t lies within fit of the memo's span middle of an axis, with the
// axis due for a new parameter.
bool axis_fits_memo(const Psurface_Axis& a, double mid, double fit, double t)
{
    if (a.have && !(std::fabs(t - a.last) > a.eps)) return false;
    // on knots that fall somewhere the search may find another interval
    // holding t
    if (a.knots->increasing != 1) return false;
    return std::fabs(t - mid) < fit;
}

void axis_take(Psurface_Axis* a, int first, double t)
{
    a->first = first;
    a->ts = t;
    a->last = t;
    a->have = true;
    a->basis_ready = false;
}

// Both axes put on the memo's span for the pair (u, v) without a search,
// when the memo holds a span of this net and the pair lies well inside it.
bool pair_in_memo(const GCO_Psurface* ps, const Psurface_Span_Memo* m, Psurface_Axis* au,
                  Psurface_Axis* av, double u, double v)
{
    if (!m || !m->coef || m->fu < 0 || !span_held(ps, m, m->fu, m->fv)) return false;
    if (!axis_fits_memo(*au, m->u_mid, m->u_fit, u) || !axis_fits_memo(*av, m->v_mid, m->v_fit, v))
        return false;
    axis_take(au, m->fu, u);
    axis_take(av, m->fv, v);
    return true;
}

// The middle and the reciprocal half width of span first of one direction;
// false for an empty span.
bool span_frame(const Psurface_Axis& a, double* mid, double* half, double* scale)
{
    const double lo = a.K[a.first + a.degree - 1], hi = a.K[a.first + a.degree];
    *mid = 0.5 * (lo + hi);
    *half = 0.5 * (hi - lo);
    // a sliver of a span between nearly equal knots keeps to the recurrence,
    // and so do knots that fall anywhere the basis reads them
    if (!(*half > kSpanMinWidth * (a.K[a.count - 1] - a.K[0]))) return false;
    for (int j = a.first + 1; j < a.first + 2 * a.degree; ++j)
        if (!(a.K[j] >= a.K[j - 1])) return false;
    *scale = 1.0 / *half;
    return true;
}

// Makes the memo hold the span of the two axes: the net's homogeneous poles
// times the power forms of both bases. false when memory runs out or a span
// is empty.
bool build_span(const GCO_Psurface* ps, const Psurface_Axis& au, const Psurface_Axis& av,
                Psurface_Span_Memo* m)
{
    const int pu = au.degree, pv = av.degree, wu = pu + 1, wv = pv + 1;
    double hu, hv, su, sv, mu, mv;
    if (!span_frame(au, &mu, &hu, &su) || !span_frame(av, &mv, &hv, &sv)) return false;
    if (!m->coef || m->pu != pu || m->pv != pv) {
        free(m->coef);
        m->coef = static_cast<double*>(malloc(sizeof(double) * 4 * (size_t)(wu * wv)));
        m->fu = -1;
        if (!m->coef) return false;
        m->pu = pu;
        m->pv = pv;
    }
    double Mu[(kSpanMaxDegree + 1) * (kSpanMaxDegree + 1)];
    double Mv[(kSpanMaxDegree + 1) * (kSpanMaxDegree + 1)];
    bspline_basis_power_form_kept(pu, au.K, au.first, mu, hu, Mu);
    bspline_basis_power_form_kept(pv, av.K, av.first, mv, hv, Mv);
    const bool rational = ps->rational != 0;
    // T[j][a] = sum_i Mu[i][a] Q[j][i], then coef[a][b] = sum_j Mv[j][b] T[j][a]
    double T[(kSpanMaxDegree + 1) * (kSpanMaxDegree + 1) * 4];
    for (int j = 0; j < wv; ++j)
        for (int a = 0; a < wu; ++a) {
            double t[4] = {0, 0, 0, 0};
            for (int i = 0; i < wu; ++i) {
                const double* P = ps->rows[av.first + j] + 4 * (au.first + i);
                const double w = rational ? P[3] : 1.0, f = Mu[i * wu + a];
                for (int c = 0; c < 3; ++c) t[c] += f * (P[c] * w);
                t[3] += f * w;
            }
            for (int c = 0; c < 4; ++c) T[4 * (wu * j + a) + c] = t[c];
        }
    for (int a = 0; a < wu; ++a)
        for (int b = 0; b < wv; ++b) {
            double* C = m->coef + 4 * (wv * a + b);
            for (int c = 0; c < 4; ++c) C[c] = 0.0;
            for (int j = 0; j < wv; ++j)
                for (int c = 0; c < 4; ++c) C[c] += Mv[j * wv + b] * T[4 * (wu * j + a) + c];
        }
    m->fu = au.first;
    m->fv = av.first;
    m->rows = ps->rows;
    m->first_row = ps->rows[av.first];
    m->rational = rational;
    m->u_mid = mu;
    m->u_scale = su;
    m->v_mid = mv;
    m->v_scale = sv;
    m->u_fit = span_fit(au, su);
    m->v_fit = span_fit(av, sv);
    return true;
}

// Horner in y over the coefficients of one power of x: the value and, with
// Derivs, its derivative in y (4 lanes each).
template <bool Derivs>
inline void horner_row(const double* C, int pv, double y, double* r, double* dr)
{
    const double* c = C + 4 * pv;
    for (int k = 0; k < 4; ++k) {
        r[k] = c[k];
        dr[k] = 0.0;
    }
    for (int b = pv - 1; b >= 0; --b) {
        c -= 4;
        for (int k = 0; k < 4; ++k) {
            if (Derivs) dr[k] = dr[k] * y + r[k];
            r[k] = r[k] * y + c[k];
        }
    }
}

// The pair by the span polynomial: false when the memo does not serve (the
// span is not yet held, or the pair lies far outside it).
template <bool Derivs, bool Rational>
bool span_pair(const GCO_Psurface* ps, Psurface_Span_Memo* m, const Psurface_Axis& au,
               const Psurface_Axis& av, double* o)
{
    if (!m) return false;
    const int fu = au.first, fv = av.first;
    // a missing row is left to the checks of the pair sums
    for (int j = 0; j <= av.degree; ++j)
        if (!ps->rows[fv + j]) return false;
    if (!span_held(ps, m, fu, fv)) {
        // a span is made into a polynomial only when a second pair in a row
        // falls in it: pairs spread over the net keep to the recurrence
        const bool again = m->seen_fu == fu && m->seen_fv == fv;
        m->seen_fu = fu;
        m->seen_fv = fv;
        if (!again || !build_span(ps, au, av, m)) return false;
    }
    const double x = (au.ts - m->u_mid) * m->u_scale, y = (av.ts - m->v_mid) * m->v_scale;
    if (!(std::fabs(x) <= kSpanReach && std::fabs(y) <= kSpanReach)) return false;
    const int pu = m->pu, pv = m->pv, wv = pv + 1;
    double A[4], Ax[4] = {0, 0, 0, 0}, Ay[4], r[4], dr[4];
    const double* C = m->coef + 4 * wv * pu;
    horner_row<Derivs>(C, pv, y, A, Ay);
    for (int a = pu - 1; a >= 0; --a) {
        C -= 4 * wv;
        horner_row<Derivs>(C, pv, y, r, dr);
        for (int k = 0; k < 4; ++k) {
            if (Derivs) {
                Ax[k] = Ax[k] * x + A[k];
                Ay[k] = Ay[k] * x + dr[k];
            }
            A[k] = A[k] * x + r[k];
        }
    }
    const double W = A[3];
    if (Rational && (W == 0.0 || !std::isfinite(W))) return false;
    const double O[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    const double su = m->u_scale, sv = m->v_scale;
    for (int c = 0; c < 3; ++c) {
        const double S = Rational ? A[c] / W : A[c];
        o[c] = S + O[c];
        if (!Derivs) continue;
        o[3 + c] = Rational ? (Ax[c] - S * Ax[3]) * su / W : Ax[c] * su;
        o[6 + c] = Rational ? (Ay[c] - S * Ay[3]) * sv / W : Ay[c] * sv;
    }
    return true;
}

// Two doubles handled as one value: the sums of two coordinates advance
// together, each lane with the operations it would have alone.
typedef double Lanes __attribute__((vector_size(16)));

inline Lanes lanes(double a, double b)
{
    const Lanes l = {a, b};
    return l;
}

// The point (and partial derivatives) of one pair from the two bases, sums
// taken row by row as a tensor product; the origin is added to the point.
// Lanes: (x, y) and (z, weight sum), the weight sum adding b times 1, which
// is b. false for a missing row or weights that cancel.
template <bool Derivs, bool Rational>
bool psurface_pair(const GCO_Psurface* ps, const Psurface_Axis& au, const Psurface_Axis& av,
                   double* o)
{
    const int pu = au.degree, pv = av.degree, fu = au.first, fv = av.first;
    const double* Nu = au.N;
    const double* Nv = av.N;
    const Lanes zero = lanes(0.0, 0.0);
    Lanes A_xy = zero, A_zw = zero, Au_xy = zero, Au_zw = zero, Av_xy = zero, Av_zw = zero;
    for (int j = 0; j <= pv; ++j) {
        const double* row = ps->rows[fv + j];
        if (!row) return false;
        const double* P = row + 4 * fu;
        for (int i = 0; i <= pu; ++i, P += 4) {
            const Lanes xy = lanes(P[0], P[1]), z1 = lanes(P[2], 1.0);
            // a plain net multiplies by a unit weight, which changes nothing
            const double b = Rational ? Nu[i] * Nv[j] * P[3] : Nu[i] * Nv[j];
            A_xy += b * xy;
            A_zw += b * z1;
            if (!Derivs) continue;
            const double bu = Rational ? Nu[pu + 1 + i] * Nv[j] * P[3] : Nu[pu + 1 + i] * Nv[j];
            const double bv = Rational ? Nu[i] * Nv[pv + 1 + j] * P[3] : Nu[i] * Nv[pv + 1 + j];
            Au_xy += bu * xy;
            Au_zw += bu * z1;
            Av_xy += bv * xy;
            Av_zw += bv * z1;
        }
    }
    const double A[3] = {A_xy[0], A_xy[1], A_zw[0]}, W = A_zw[1];
    const double Au[3] = {Au_xy[0], Au_xy[1], Au_zw[0]}, Wu = Au_zw[1];
    const double Av[3] = {Av_xy[0], Av_xy[1], Av_zw[0]}, Wv = Av_zw[1];
    // weights that cancel leave no point to divide out
    if (Rational && (W == 0.0 || !std::isfinite(W))) return false;
    const double O[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    for (int c = 0; c < 3; ++c) {
        const double S = Rational ? A[c] / W : A[c];
        o[c] = S + O[c];
        if (!Derivs) continue;
        o[3 + c] = Rational ? (Au[c] - S * Wu) / W : Au[c];
        o[6 + c] = Rational ? (Av[c] - S * Wv) / W : Av[c];
    }
    return true;
}

// The pairs of one call. The span of a direction is searched again only when
// its parameter moves by more than the reuse range, and the search starts
// from the previous span. A run of pairs in one span is evaluated by that
// span's polynomial, any other pair from the two bases.
template <bool Derivs, bool Rational>
int psurface_pairs(const GCO_Psurface* ps, Psurface_Axis* au, Psurface_Axis* av,
                   Psurface_Span_Memo* memo, int n, const double* uv, double* out)
{
    const int order = Derivs ? 1 : 0;
    const double* U = au->K;
    const double* V = av->K;
    for (int k = 0; k < n; ++k) {
        double u = uv[2 * k], v = uv[2 * k + 1];
        if (ps->uclosed == 1) wrap_periodic_param(u, U[0], U[au->count - 1], &u);
        if (ps->vclosed == 1) wrap_periodic_param(v, V[0], V[av->count - 1], &v);
        if (pair_in_memo(ps, memo, au, av, u, v)) {
            // the held span: no search
        } else if (!update_axis(au, u)) {
            print_error_message(
                "  Failure to evaluate u basis values for u = %f, v = %f on nsurface\n", u, v);
            print_error_message("  u limits for surface are %f, %f\n", U[0], U[au->count - 1]);
            return -1;
        } else if (!update_axis(av, v)) {
            print_error_message(
                "  Failure to evaluate v basis values for v = %f, u= %f on nsurface\n", v, u);
            print_error_message("  v limits for surface are %f, %f\n", V[0], V[av->count - 1]);
            return -1;
        }
        // the first indices come from the knot vectors; keep the net in reach
        if (au->first < 0 || av->first < 0 || au->first + au->degree >= ps->ncols ||
            av->first + av->degree >= ps->nrows)
            return -1;
        double* o = out + (Derivs ? 9 : 3) * k;
        if (span_pair<Derivs, Rational>(ps, memo, *au, *av, o)) continue;
        axis_basis(au, order);
        axis_basis(av, order);
        if (!psurface_pair<Derivs, Rational>(ps, *au, *av, o)) return -1;
    }
    return 0;
}

int psurface_eval(const GCO_Psurface* ps, int n, const double* uv, bool derivs, double* out)
{
    if (!ps) return -1;
    // without a cache (no memory for it) a net of kind n is still evaluated
    Psurface_Eval_Cache* cache = eval_cache_of(ps);
    const double* U = nullptr;
    const double* V = nullptr;
    if (!psurface_knots(ps, cache, &U, &V)) return -1;
    const int pu = ps->degree_u, pv = ps->degree_v;
    if (pu > kBsplineMaxDegree || pv > kBsplineMaxDegree) return -1;
    // the reuse ranges of the basis: 1e-7 of the knot range with derivatives, 1e-9 without
    const double reuse = derivs ? 1e-7 : 1e-9;
    const bool implied = ps->kind != 'n';
    Psurface_Axis au, av;
    prepare_axis(&au, pu, ps->ncols + pu - 1, U, implied, reuse, cache ? &cache->u_axis : nullptr);
    prepare_axis(&av, pv, ps->nrows + pv - 1, V, implied, reuse, cache ? &cache->v_axis : nullptr);
    Psurface_Span_Memo* memo = span_memo(cache, pu, pv);
    int r;
    if (derivs)
        r = ps->rational ? psurface_pairs<true, true>(ps, &au, &av, memo, n, uv, out)
                         : psurface_pairs<true, false>(ps, &au, &av, memo, n, uv, out);
    else
        r = ps->rational ? psurface_pairs<false, true>(ps, &au, &av, memo, n, uv, out)
                         : psurface_pairs<false, false>(ps, &au, &av, memo, n, uv, out);
    // the spans of the last pair are where the next call starts
    if (cache && au.have) cache->u_axis.last_span = au.first;
    if (cache && av.have) cache->v_axis.last_span = av.first;
    return r;
}

} // namespace

// The plane's vectors are read once into locals: stores through out could
// otherwise reach the record, and every pair would read them again.
int eval_plane_pts(const GCO_Plane* p, int n, const double* uv, double* out)
{
    if (!p) return -1;
    const Vec3 O = p->org, U = p->uvec, V = p->vvec;
    for (int k = 0; k < n; ++k) {
        const double u = uv[2 * k], v = uv[2 * k + 1];
        double* o = out + 3 * k;
        o[0] = O.x + u * U.x + v * V.x;
        o[1] = O.y + u * U.y + v * V.y;
        o[2] = O.z + u * U.z + v * V.z;
    }
    return 0;
}

int eval_plane_pts_derivs(const GCO_Plane* p, int n, const double* uv, double* out)
{
    if (!p) return -1;
    const Vec3 O = p->org, U = p->uvec, V = p->vvec;
    for (int k = 0; k < n; ++k) {
        const double u = uv[2 * k], v = uv[2 * k + 1];
        double* o = out + 9 * k;
        o[0] = O.x + u * U.x + v * V.x;
        o[1] = O.y + u * U.y + v * V.y;
        o[2] = O.z + u * U.z + v * V.z;
        o[3] = U.x;
        o[4] = U.y;
        o[5] = U.z;
        o[6] = V.x;
        o[7] = V.y;
        o[8] = V.z;
    }
    return 0;
}

namespace {

// The analytic kinds share one frame: centre C, axis A, reference X and
// Y = unit(A x X).
struct Frame {
    Vec3 C, A, X, Y;
};

bool same_bits(const Vec3& a, const Vec3& b)
{
    return std::memcmp(&a, &b, sizeof(Vec3)) == 0;
}

// Y of the last frame formed, kept for the next call on the same axes (one
// surface evaluated pair by pair): the cross product, its two square roots
// and division would otherwise cost more than the pair itself.
struct Frame_Memo {
    bool set = false;
    Vec3 A{}, X{}, Y{};
    int result = -1;
    bool angle_set = false; // a cone's angle, with its sine and cosine
    double angle = 0.0, sin_a = 0.0, cos_a = 1.0;
};
// constant-initialised: no guard is tested on each call
constinit thread_local Frame_Memo frame_memo;

// The sine and cosine of a cone's angle, kept like the frame.
void cone_angle(double a, double* sin_a, double* cos_a)
{
    Frame_Memo& m = frame_memo;
    if (!m.angle_set || std::memcmp(&m.angle, &a, sizeof a) != 0) {
        m.sin_a = std::sin(a);
        m.cos_a = std::cos(a);
        m.angle = a;
        m.angle_set = true;
    }
    *sin_a = m.sin_a;
    *cos_a = m.cos_a;
}

[[gnu::always_inline]] inline bool analytic_frame(const Vec3& C, const Vec3& A, const Vec3& X,
                                                  Frame* f)
{
    Frame_Memo& m = frame_memo;
    if (!m.set || !same_bits(m.A, A) || !same_bits(m.X, X)) {
        m.result = vec_cross_unit(A, X, &m.Y, 1e-6);
        m.A = A;
        m.X = X;
        m.set = true;
    }
    f->C = C;
    f->A = A;
    f->X = X;
    f->Y = m.Y;
    return m.result == 0;
}

// Radial unit direction e at angle v and its derivative de.
[[gnu::always_inline]] inline void radial(const Frame& f, double v, double* e, double* de)
{
    const double c = std::cos(v), s = std::sin(v);
    for (int k = 0; k < 3; ++k) {
        e[k] = c * f.X[k] + s * f.Y[k];
        de[k] = c * f.Y[k] - s * f.X[k];
    }
}

// Point (o[0..2]) and, with derivatives, dP/du and dP/dv (o[3..8]) of each
// kind at one pair. Each kind forms only what it uses: the cylinder and the
// cone need no angle of u.
template <bool Derivs>
[[gnu::always_inline]] inline void cylinder_pair(const Frame& f, double R, double u, double v,
                                                 double* o)
{
    double e[3], de[3];
    radial(f, v, e, de);
    for (int c = 0; c < 3; ++c) {
        o[c] = f.C[c] + R * e[c] + u * f.A[c];
        if (!Derivs) continue;
        o[3 + c] = f.A[c];
        o[6 + c] = R * de[c];
    }
}

template <bool Derivs>
[[gnu::always_inline]] inline void cone_pair(const Frame& f, double R, double sin_a, double cos_a,
                                             double u, double v, double* o)
{
    double e[3], de[3];
    radial(f, v, e, de);
    const double rho = R + u * sin_a, h = u * cos_a;
    for (int c = 0; c < 3; ++c) {
        o[c] = f.C[c] + rho * e[c] + h * f.A[c];
        if (!Derivs) continue;
        o[3 + c] = sin_a * e[c] + cos_a * f.A[c];
        o[6 + c] = rho * de[c];
    }
}

template <bool Derivs>
[[gnu::always_inline]] inline void sphere_pair(const Frame& f, double R, double u, double v,
                                               double* o)
{
    double e[3], de[3];
    radial(f, v, e, de);
    const double cu = std::cos(u), su = std::sin(u);
    const double Rc = R * cu, Rs = R * su, mRs = -R * su;
    for (int c = 0; c < 3; ++c) {
        o[c] = f.C[c] + Rc * e[c] + Rs * f.A[c];
        if (!Derivs) continue;
        o[3 + c] = mRs * e[c] + Rc * f.A[c];
        o[6 + c] = Rc * de[c];
    }
}

template <bool Derivs>
[[gnu::always_inline]] inline void torus_pair(const Frame& f, double R, double r, double u,
                                              double v, double* o)
{
    double e[3], de[3];
    radial(f, v, e, de);
    const double cu = std::cos(u), su = std::sin(u);
    const double rho = R + r * cu, rs = r * su, mrs = -r * su, rc = r * cu;
    for (int c = 0; c < 3; ++c) {
        o[c] = f.C[c] + rho * e[c] + rs * f.A[c];
        if (!Derivs) continue;
        o[3 + c] = mrs * e[c] + rc * f.A[c];
        o[6 + c] = rho * de[c];
    }
}

enum class Analytic { cylinder, cone, sphere, torus };

// The pairs of one kind. The kind and the order are fixed where each entry
// point is compiled, so that a call of one pair keeps its few values in
// registers with no choice made at run time.
template <Analytic K, bool Derivs>
[[gnu::always_inline]] inline int analytic_eval(const Vec3& C, const Vec3& A, const Vec3& X,
                                                double R, double r, double a, int n,
                                                const double* uv, double* out)
{
    Frame f;
    if (!analytic_frame(C, A, X, &f)) return -1;
    const int w = Derivs ? 9 : 3;
    if constexpr (K == Analytic::cylinder) {
        for (int k = 0; k < n; ++k)
            cylinder_pair<Derivs>(f, R, uv[2 * k], uv[2 * k + 1], out + w * k);
    } else if constexpr (K == Analytic::cone) {
        double sin_a, cos_a;
        cone_angle(a, &sin_a, &cos_a);
        for (int k = 0; k < n; ++k)
            cone_pair<Derivs>(f, R, sin_a, cos_a, uv[2 * k], uv[2 * k + 1], out + w * k);
    } else if constexpr (K == Analytic::sphere) {
        for (int k = 0; k < n; ++k)
            sphere_pair<Derivs>(f, R, uv[2 * k], uv[2 * k + 1], out + w * k);
    } else {
        for (int k = 0; k < n; ++k)
            torus_pair<Derivs>(f, R, r, uv[2 * k], uv[2 * k + 1], out + w * k);
    }
    return 0;
}

} // namespace

#define QUILLON_ANALYTIC_EVAL(name, Type, kind, R, r, a)                                           \
    int eval_##name##_pts(const Type* s, int n, const double* uv, double* out)                     \
    {                                                                                              \
        if (!s) return -1;                                                                         \
        return analytic_eval<kind, false>(s->centre_point, s->centre_vector, s->reference_axis, R, \
                                          r, a, n, uv, out);                                       \
    }                                                                                              \
    int eval_##name##_pts_derivs(const Type* s, int n, const double* uv, double* out)              \
    {                                                                                              \
        if (!s) return -1;                                                                         \
        return analytic_eval<kind, true>(s->centre_point, s->centre_vector, s->reference_axis, R,  \
                                         r, a, n, uv, out);                                        \
    }

QUILLON_ANALYTIC_EVAL(cylinder, GCO_Cylinder, Analytic::cylinder, s->radius, 0.0, 0.0)
QUILLON_ANALYTIC_EVAL(cone, GCO_Cone, Analytic::cone, s->radius, 0.0, s->cone_angle)
QUILLON_ANALYTIC_EVAL(sphere, GCO_Sphere, Analytic::sphere, s->radius, 0.0, 0.0)
QUILLON_ANALYTIC_EVAL(torus, GCO_Torus, Analytic::torus, s->major_radius, s->minor_radius, 0.0)

#undef QUILLON_ANALYTIC_EVAL

int eval_srev_pts(const GCO_Srev* s, int n, const double* uv, double* out)
{
    return srev_eval(s, n, uv, false, out);
}
int eval_srev_pts_derivs(const GCO_Srev* s, int n, const double* uv, double* out)
{
    return srev_eval(s, n, uv, true, out);
}
int eval_tcyl_pts(const GCO_Tcyl* t, int n, const double* uv, double* out)
{
    return tcyl_eval(t, n, uv, false, out);
}
int eval_tcyl_pts_derivs(const GCO_Tcyl* t, int n, const double* uv, double* out)
{
    return tcyl_eval(t, n, uv, true, out);
}
int eval_psurface_pts(const GCO_Psurface* p, int n, const double* uv, double* out)
{
    return psurface_eval(p, n, uv, false, out);
}
int eval_psurface_pts_derivs(const GCO_Psurface* p, int n, const double* uv, double* out)
{
    return psurface_eval(p, n, uv, true, out);
}

int eval_rsurface_pts_derivs(const GCO_Rsurface* rs, int n, const double* uv, double* out)
{
    if (!rs || !rs->generators || !rs->generators[0] || !rs->generators[1]) return -1;
    const GCO_Generator* g1 = rs->generators[0];
    const GCO_Generator* g2 = rs->generators[1];
    if (!generator_supported(g1) || !generator_supported(g2)) {
        print_error_message("  Unsupported Rsurface generator\n");
        return -1;
    }
    double u1[kChunk], u2[kChunk], C1[6 * kChunk], C2[6 * kChunk];
    for (int k0 = 0; k0 < n; k0 += kChunk) {
        const int m = n - k0 < kChunk ? n - k0 : kChunk;
        chunk_u_values(uv, k0, m, rs->jdir == 1, u1);
        chunk_u_values(uv, k0, m, false, u2);
        if (eval_generator(g1, m, u1, 1, true, C1) != 0) return -1;
        if (eval_generator(g2, m, u2, 1, true, C2) != 0) return -1;
        for (int k = 0; k < m; ++k) {
            const double v = uv[2 * (k0 + k) + 1];
            const double* a = C1 + 6 * k;
            const double* b = C2 + 6 * k;
            double* o = out + 9 * (k0 + k);
            for (int c = 0; c < 3; ++c) {
                o[c] = a[c] + v * (b[c] - a[c]);
                o[3 + c] = a[3 + c] + v * (b[3 + c] - a[3 + c]);
                o[6 + c] = b[c] - a[c];
            }
        }
    }
    return 0;
}

namespace {

int surface_type(const GCO_Data* slots, int id)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    return slots[id].header->entity_type;
}

} // namespace

int eval_surface_pts(GCO_Data* slots, int id, int n, const double* uv, double* out)
{
    const int type = surface_type(slots, id);
    void* e = type < 0 ? nullptr : slots[id].entity;
    switch (type) {
    case GCO_PSURFACE: return eval_psurface_pts(static_cast<GCO_Psurface*>(e), n, uv, out);
    case GCO_TCYLINDER: return eval_tcyl_pts(static_cast<GCO_Tcyl*>(e), n, uv, out);
    case GCO_SREVOLUTION: return eval_srev_pts(static_cast<GCO_Srev*>(e), n, uv, out);
    case GCO_RSURFACE: return eval_rsurface_pts(static_cast<GCO_Rsurface*>(e), n, uv, out);
    case GCO_PLANE: return eval_plane_pts(static_cast<GCO_Plane*>(e), n, uv, out);
    case GCO_CYLINDER: return eval_cylinder_pts(static_cast<GCO_Cylinder*>(e), n, uv, out);
    case GCO_CONE: return eval_cone_pts(static_cast<GCO_Cone*>(e), n, uv, out);
    case GCO_SPHERE: return eval_sphere_pts(static_cast<GCO_Sphere*>(e), n, uv, out);
    case GCO_TORUS: return eval_torus_pts(static_cast<GCO_Torus*>(e), n, uv, out);
    default: return -1;
    }
}

int eval_surface_pts_derivs(GCO_Data* slots, int id, int n, const double* uv, double* out)
{
    const int type = surface_type(slots, id);
    void* e = type < 0 ? nullptr : slots[id].entity;
    switch (type) {
    case GCO_PSURFACE: return eval_psurface_pts_derivs(static_cast<GCO_Psurface*>(e), n, uv, out);
    case GCO_TCYLINDER: return eval_tcyl_pts_derivs(static_cast<GCO_Tcyl*>(e), n, uv, out);
    case GCO_SREVOLUTION: return eval_srev_pts_derivs(static_cast<GCO_Srev*>(e), n, uv, out);
    case GCO_RSURFACE: return eval_rsurface_pts_derivs(static_cast<GCO_Rsurface*>(e), n, uv, out);
    case GCO_PLANE: return eval_plane_pts_derivs(static_cast<GCO_Plane*>(e), n, uv, out);
    case GCO_CYLINDER: return eval_cylinder_pts_derivs(static_cast<GCO_Cylinder*>(e), n, uv, out);
    case GCO_CONE: return eval_cone_pts_derivs(static_cast<GCO_Cone*>(e), n, uv, out);
    case GCO_SPHERE: return eval_sphere_pts_derivs(static_cast<GCO_Sphere*>(e), n, uv, out);
    case GCO_TORUS: return eval_torus_pts_derivs(static_cast<GCO_Torus*>(e), n, uv, out);
    default: return -1;
    }
}

int eval_surface_normal_uv(GCO_Data* slots, int id, const double* uv, double* normal)
{
    double D[9];
    if (eval_surface_pts_derivs(slots, id, 1, uv, D) != 0) return -1;
    Vec3 Su{D[3], D[4], D[5]}, Sv{D[6], D[7], D[8]}, n;
    if (vec_normalise(&Su) == 0 && vec_normalise(&Sv) == 0) {
        const int rc = vec_cross_unit(Su, Sv, &n, 0.001);
        if (rc == 0) {
            normal[0] = n.x;
            normal[1] = n.y;
            normal[2] = n.z;
        }
        return rc;
    }
    int ucode = 0, vcode = 0;
    UvBox box{};
    surface_degenerate_flags(slots, id, 0.001, &ucode, &vcode, &box);
    const double u = uv[0], v = uv[1];
    const double du = box.umax - box.umin, dv = box.vmax - box.vmin;
    int result = -1;
    // Tries the normal from one kind of derivative at two neighbouring pairs.
    auto attempt = [&](const double* a, const double* b, int which) -> bool {
        double Da[9], Db[9];
        if (eval_surface_pts_derivs(slots, id, 1, a, Da) != 0) return false;
        if (eval_surface_pts_derivs(slots, id, 1, b, Db) != 0) return false;
        const int o = which == 0 ? 3 : 6;
        Vec3 x{Da[o], Da[o + 1], Da[o + 2]}, y{Db[o], Db[o + 1], Db[o + 2]};
        if (vec_normalise(&x) != 0 || vec_normalise(&y) != 0) return false;
        result = vec_cross_unit(x, y, &n, 0.001);
        if (result != 0) return false;
        normal[0] = n.x;
        normal[1] = n.y;
        normal[2] = n.z;
        return true;
    };
    const bool near_vmax = std::fabs(box.vmax - v) < 0.1 * dv;
    const bool near_umax = std::fabs(box.umax - u) < 0.1 * du;
    if ((ucode == 1 || ucode == 3) && std::fabs(u - box.umin) < 0.001 * du) {
        const double a0[2] = {u, v - 0.1 * dv}, a1[2] = {u, v}, b1[2] = {u, v + 0.1 * dv};
        if (near_vmax ? attempt(a0, a1, 0) : attempt(a1, b1, 0)) return 0;
    }
    if ((ucode == 2 || ucode == 3) && std::fabs(box.umax - u) < 0.001 * du) {
        const double a0[2] = {u, v}, a1[2] = {u, v - 0.1 * dv}, b0[2] = {u, v + 0.1 * dv};
        if (near_vmax ? attempt(a0, a1, 0) : attempt(b0, a0, 0)) return 0;
    }
    if ((vcode == 1 || vcode == 3) && std::fabs(v - box.vmin) < 0.001 * dv) {
        const double a0[2] = {u, v}, a1[2] = {u - 0.1 * du, v}, b0[2] = {u + 0.1 * du, v};
        if (near_umax ? attempt(a0, a1, 1) : attempt(b0, a0, 1)) return 0;
    }
    if ((vcode == 2 || vcode == 3) && std::fabs(box.vmax - v) < 0.001 * dv) {
        const double a0[2] = {u - 0.1 * du, v}, a1[2] = {u, v}, b1[2] = {u + 0.1 * du, v};
        if (near_umax ? attempt(a0, a1, 1) : attempt(a1, b1, 1)) return 0;
    }
    return result;
}
