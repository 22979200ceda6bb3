// The curve and surface evaluators as they stood before their speed-up, kept
// unchanged as the yardstick of eval_identity_test.cpp: every value of the
// current evaluators must equal these bit for bit. Messages are left out;
// wrap_periodic_param, make_uniform_knots and vec_cross_unit are the
// library's own (they did not change).
#pragma once

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"

namespace eval_reference {

// Sizes the stack arrays of the basis and Bezier routines. Those arrays are not bounds-checked, so
// the entry points compare the degree with this limit before any of them is filled.
constexpr int kMaxDegree = 40;
// Highest derivative order that a basis buffer of kBasisCapacity has rows for; row 0 holds the
// values.
constexpr int kMaxOrder = 4;

// ---- basis

inline int search_span_left(int m, int p, const double* K, double tt, double tol, int* side)
{
    // lo becomes the right end of the first span longer than tol, so anything below K[lo] belongs
    // to the span that starts at lo - 1.
    int lo = 0;
    for (int i = p; i <= m - 1; ++i) {
        if (K[i] > K[i - 1] + tol) {
            lo = i;
            break;
        }
    }
    // hi is the left knot of the last span. If that span is empty, the loop walks back over the
    // repeated knots to the last one that has some length.
    int hi = m - p - 1;
    if (K[hi] + tol > K[hi + 1]) {
        for (int i = m - p - 2; i > lo - 1 && i >= 0; --i) {
            if (K[i + 1] > K[i] + tol) {
                hi = i;
                break;
            }
        }
    }
    *side = 0;
    if (tt < K[lo]) {
        *side = -1;
        return lo - 1 < 0 ? 0 : lo - 1;
    }
    if (hi < lo || tt >= K[hi]) {
        *side = 1;
        return hi < lo ? (lo - 1 < 0 ? 0 : lo - 1) : hi;
    }
    // Bisection under the invariant K[lo] <= tt < K[hi]. It stops once hi is at most lo + 2, where
    // one comparison with K[lo + 1] settles the answer; the round count bounds the loop whatever
    // the knots hold.
    for (int round = 0; hi >= lo + 3 && round < m; ++round) {
        int mid = (lo + hi) / 2;
        if (tt >= K[mid])
            lo = mid;
        else
            hi = mid;
    }
    return tt >= K[lo + 1] ? lo + 1 : lo;
}

// The span is both input and output: the caller's last span is tried first and a search runs when
// it does not hold t. A parameter outside the knots is not refused but gets the first or last
// span, so the result is 0 in every case.
inline int find_knot_span(int m, int p, const double* K, double t, int* span)
{
    // The tolerance scales with the knot range. Moving t back by a hundredth of it puts a
    // parameter that lies on an interior knot into the span ending there.
    double tol = 1e-7 * (K[m - 1] - K[0]);
    double tt = t - 0.01 * tol;
    // The previous span is kept when it is a valid span that holds t.
    int L = *span + p - 1;
    // The range test on *span comes before K[L] is read, so any starting value may be passed in.
    // The strict upper comparison also rejects an empty span.
    if (*span >= 0 && *span <= m - 2 * p && K[L] <= tt && tt < K[L + 1]) return 0;
    int side = 0;
    L = search_span_left(m, p, K, tt, tol, &side);
    // Turns the left knot's index into the index of the first control point that acts on the span:
    // with p = 3, L = 2 gives s = 0 and L = 4 gives s = 2.
    int s = L - p + 1;
    // An all-empty vector gives lo = 0; keep the span inside the valid range.
    if (s < 0) s = 0;
    if (s > m - 2 * p) s = m - 2 * p;
    *span = s;
    return 0;
}

// Fills a (p + 1) by (p + 1) table: entry (r, j) with r <= j is basis function r of degree j, and
// the entries below the diagonal are reciprocals of knot differences for basis_derivatives. It
// reads the 2 p knots K[s] to K[s + 2 p - 1]. The span must have positive length, because each
// denominator is at least that length. For p = 1, knots 0 and 1 and t = 0.25, the last column is
// 0.75, 0.25.
inline void basis_triangle(int p, const double* K, double t, int s, double* ndu)
{
    const int w = p + 1;
    // U[0] is the span's left knot: U[j] = K[s + p - 1 + j].
    const double* U = K + s + p - 1;
    double left[kMaxDegree + 1], right[kMaxDegree + 1];
    ndu[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[1 - j];
        right[j] = U[j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            // The reciprocal is stored and multiplied with. Dividing by the difference instead
            // could round differently and change the last bit.
            const double inv = 1.0 / (right[r + 1] + left[j - r]);
            ndu[j * w + r] = inv;
            const double temp = ndu[r * w + j - 1] * inv;
            // saved carries the right-hand part of one function into the next, so each new value
            // is the sum of two terms from the degree below.
            ndu[r * w + j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j * w + j] = saved;
    }
}

// Derivatives of orders 1 .. d of basis function r from the lower degrees of
// the triangle, into column r of rows 1 .. d of N (w doubles a row).
inline void basis_derivatives(int p, int d, int r, const double* ndu, double* N)
{
    const int w = p + 1;
    // Two rows of coefficients, for the previous order and the current one; s1 and s2 swap at the
    // end of each round so that nothing is copied.
    double a[2][kMaxDegree + 1] = {};
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    // Running product p (p - 1) ... that scales order k. For p = 3 the orders 1, 2 and 3 are
    // scaled by 3, 6 and 6.
    double factor = p;
    for (int k = 1; k <= d; ++k) {
        const int rk = r - k, pk = p - k;
        double sum = 0.0;
        // The first and last terms stand apart from the loop because each has a single predecessor
        // in row s1, and each is left out when its function of degree p - k does not exist.
        if (r >= k) {
            a[s2][0] = a[s1][0] * ndu[(pk + 1) * w + rk];
            sum = a[s2][0] * ndu[rk * w + pk];
        }
        // Clips j so that rk + j stays within 0 .. pk, the functions that exist at degree p - k.
        // With p = 3, k = 2 and r = 0 this gives j1 = 2 and j2 = 1, so the loop does not run and
        // only the last term counts.
        const int j1 = rk >= -1 ? 1 : -rk, j2 = r - 1 <= pk ? k - 1 : p - r;
        for (int j = j1; j <= j2; ++j) {
            a[s2][j] = (a[s1][j] - a[s1][j - 1]) * ndu[(pk + 1) * w + rk + j];
            sum += a[s2][j] * ndu[(rk + j) * w + pk];
        }
        if (r <= pk) {
            a[s2][k] = -a[s1][k - 1] * ndu[(pk + 1) * w + r];
            sum += a[s2][k] * ndu[r * w + pk];
        }
        N[k * w + r] = sum * factor;
        factor *= pk;
        std::swap(s1, s2);
    }
}

// Writes d + 1 rows of p + 1 doubles to N, row k holding the derivatives of order k. The caller
// supplies the span and a degree of at most kMaxDegree; neither is tested here.
inline int bspline_basis_derivs_in_span(int p, const double* K, double t, int d, int s, double* N)
{
    const int w = p + 1;
    // Every derivative order in one pass over one triangle of basis values
    // and knot differences; orders above the degree are zero.
    double ndu[(kMaxDegree + 1) * (kMaxDegree + 1)];
    basis_triangle(p, K, t, s, ndu);
    // Orders above p must not reach basis_derivatives, where p - k would turn negative and index
    // outside the triangle.
    const int dd = d < p ? d : p;
    for (int r = 0; r <= p; ++r) {
        N[r] = ndu[r * w + p];
        basis_derivatives(p, dd, r, ndu, N);
    }
    for (int k = dd + 1; k <= d; ++k)
        for (int r = 0; r <= p; ++r) N[k * w + r] = 0.0;
    return 0;
}

// Combines basis rows with the control points s .. s + p and writes dim doubles per order. The
// strides ps and ws let points and weights be read in place from records of four doubles, the
// weights starting at the fourth. Points are stored without their weight multiplied in, so it is
// applied here.
inline int rational_curve_derivs_strided(const double* P, int ps, const double* W, int ws, int p,
                                         int rational, int dim, int d, const double* N, int s,
                                         const double* origin, double* out)
{
    const int w = p + 1;
    if (!rational) {
        for (int r = 0; r <= d; ++r) {
            for (int c = 0; c < dim; ++c) {
                double v = 0.0;
                for (int j = 0; j <= p; ++j) v += N[r * w + j] * P[(s + j) * ps + c];
                out[r * dim + c] = v;
            }
        }
    } else {
        // A and C have three columns, so the rational branch takes no larger dimension; the
        // polynomial branch has no such limit.
        if (dim < 1 || dim > 3) return -1;
        int dd = d;
        // The quotient rule below goes up to order 2. Higher rational orders are filled with
        // zeros, and dd keeps the sums within the three rows of A and Wt.
        if (d > 2) {
            for (int r = 3; r <= d; ++r)
                for (int c = 0; c < dim; ++c) out[r * dim + c] = 0.0;
            dd = 2;
        }
        // A gathers the weighted points and Wt the weights, one row per order; the quotient is
        // taken once both sums are complete.
        double A[3][3] = {{0}}, Wt[3] = {0, 0, 0};
        for (int j = 0; j <= p; ++j) {
            const double wj = W[(s + j) * ws];
            const double* Pj = P + (s + j) * ps;
            for (int r = 0; r <= dd; ++r) {
                const double nw = N[r * w + j] * wj;
                Wt[r] += nw;
                for (int c = 0; c < dim; ++c) A[r][c] += nw * Pj[c];
            }
        }
        // A zero weight sum has no point: fail rather than divide by it.
        if (Wt[0] == 0.0 || !std::isfinite(Wt[0])) return -1;
        double C[3][3];
        for (int c = 0; c < dim; ++c) {
            // Each order uses the quotients of the lower ones, so C[0] and C[1] must be set first.
            // With A = 4, 6 and Wt = 2, 1 for orders 0 and 1, the point is 2 and the derivative (6
            // - 2 * 1) / 2 = 2.
            C[0][c] = A[0][c] / Wt[0];
            if (dd >= 1) C[1][c] = (A[1][c] - C[0][c] * Wt[1]) / Wt[0];
            if (dd >= 2) C[2][c] = (A[2][c] - 2.0 * C[1][c] * Wt[1] - C[0][c] * Wt[2]) / Wt[0];
        }
        for (int r = 0; r <= dd; ++r)
            for (int c = 0; c < dim; ++c) out[r * dim + c] = C[r][c];
    }
    // Shifting a curve leaves its derivatives alone, so the origin goes into the first dim entries
    // and no others.
    if (origin)
        for (int c = 0; c < dim; ++c) out[c] += origin[c];
    return 0;
}

// Finds the span for t and may also change t, by snapping it onto an end knot. Returns -1 for a
// vector too short for one span or a parameter too far outside.
inline int eval_bspline_span(int m, int p, const double* K, double* t, int* first)
{
    // There are m - p + 1 control points, so m >= 2 p means at least p + 1 of them.
    if (p < 1 || m < 2 * p) return -1;
    const double R = K[m - 1] - K[0];
    // Parameters less than two knot ranges outside are extrapolated from the end span. For knots
    // from 0 to 1 that accepts -2 < t < 3. When all knots are equal, R is 0 and every number is
    // refused, which keeps an empty span away from the basis.
    if (*t <= K[0] - 2.0 * R || *t >= K[m - 1] + 2.0 * R) return -1;
    const double tol = 1e-7 * R;
    const double u = *t - 0.01 * tol;
    int side = 0;
    int L = search_span_left(m, p, K, u, tol, &side);
    // Parameters in front of the first real span (or behind the start of the
    // last) snap onto the end knot when they are within rounding of it.
    if (side < 0 && std::fabs(*t - K[0]) < 0.001 * tol) *t = K[0];
    // The snapping distance is a tenth of the shift in u. It alters the parameter that is
    // evaluated, not the span, which has been chosen already.
    if (side > 0 && std::fabs(*t - K[m - 1]) < 0.001 * tol) *t = K[m - 1];
    int s = L - p + 1;
    if (s < 0) s = 0;
    if (s > m - 2 * p) s = m - 2 * p;
    *first = s;
    return 0;
}

// Since t is passed by value, a snapped parameter is used for the basis but does not reach the
// caller. The buffer needs (d + 1) * (p + 1) doubles, and the caller must have checked p against
// kMaxDegree.
inline int eval_bspline_basis(int m, int p, const double* K, double t, int d, double* basis,
                              int* first)
{
    if (d < 0) return -1;
    int s = 0;
    if (eval_bspline_span(m, p, K, &t, &s) != 0) return -1;
    bspline_basis_derivs_in_span(p, K, t, d, s, basis);
    *first = s;
    return 0;
}

// ---- psurface and analytic kinds

struct SurfaceKnots {
    // Backing store for generated uniform knots; it stays empty when the surface brings its own. U
    // and V may point into these vectors, so the struct has to outlive their use, and a copy would
    // still point at the original's storage.
    std::vector<double> u, v;
    const double* U = nullptr;
    const double* V = nullptr;
    int nu = 0, nv = 0;
};

// Supplies both knot vectors, borrowed for kind n and generated for kinds s and z, and returns
// false for any other kind or an unreadable net.
inline bool psurface_knots(const GCO_Psurface* ps, SurfaceKnots* k)
{
    // A vector has one knot fewer than points plus degree: 4 columns of degree 3 give 6 knots.
    k->nu = ps->ncols + ps->degree_u - 1;
    k->nv = ps->nrows + ps->degree_v - 1;
    if (ps->kind == 'n') {
        k->U = ps->uknots;
        k->V = ps->vknots;
    } else if (ps->kind == 's' || ps->kind == 'z') {
        // A count of zero or less would be converted to a huge unsigned size, so one element is
        // requested instead; the count test at the end then refuses the surface.
        k->u.resize(k->nu > 0 ? k->nu : 1);
        k->v.resize(k->nv > 0 ? k->nv : 1);
        if (k->nu > 0) make_uniform_knots(ps->degree_u, k->nu, k->u.data());
        if (k->nv > 0) make_uniform_knots(ps->degree_v, k->nv, k->v.data());
        // Taken after the resize, which may move the storage.
        k->U = k->u.data();
        k->V = k->v.data();
    } else {
        return false;
    }
    // a net without knots or rows cannot be read
    return k->U && k->V && k->nu >= 2 && k->nv >= 2 && ps->rows && ps->degree_u >= 1 &&
           ps->degree_v >= 1;
}

// Writes 3 doubles per point, or 9 with derivatives: the point, then its u and v derivatives. On
// failure it stops at once, so the results of earlier points are already in out.
inline int psurface_eval(const GCO_Psurface* ps, int n, const double* uv, bool derivs, double* out)
{
    if (!ps) return -1;
    SurfaceKnots K;
    if (!psurface_knots(ps, &K)) return -1;
    const int pu = ps->degree_u, pv = ps->degree_v;
    if (pu > kMaxDegree || pv > kMaxDegree) return -1;
    const double* U = K.U;
    const double* V = K.V;
    const double ru = U[K.nu - 1] - U[0], rv = V[K.nv - 1] - V[0];
    const int order = derivs ? 1 : 0;
    // A parameter this close to the last one evaluated reuses that basis, which saves work along
    // grid lines. The tolerance is a hundred times wider when derivatives are wanted. Results can
    // therefore depend on the order of the parameters, and a comparison of bits must keep the same
    // reuse rule.
    const double eps_u = (derivs ? 1e-7 : 1e-9) * ru, eps_v = (derivs ? 1e-7 : 1e-9) * rv;
    // basis values and first derivatives on the stack: nothing is allocated per call
    double Nu[2 * (kMaxDegree + 1)], Nv[2 * (kMaxDegree + 1)];
    double last_u = U[0] - 1000.0, last_v = V[0] - 1000.0;
    bool have_u = false, have_v = false;
    int fu = 0, fv = 0;
    for (int k = 0; k < n; ++k) {
        double u = uv[2 * k], v = uv[2 * k + 1];
        // Wrapping comes before the reuse test, so parameters a whole period apart can share one
        // basis.
        if (ps->uclosed == 1) wrap_periodic_param(u, U[0], U[K.nu - 1], &u);
        if (ps->vclosed == 1) wrap_periodic_param(v, V[0], V[K.nv - 1], &v);
        if (!have_u || std::fabs(u - last_u) > eps_u) {
            if (eval_bspline_basis(K.nu, pu, U, u, order, Nu, &fu) != 0) {
                return -1;
            }
            // last_u moves only when the basis is computed again, so a series of tiny steps cannot
            // drift away from the stored basis by more than eps_u.
            last_u = u;
            have_u = true;
        }
        if (!have_v || std::fabs(v - last_v) > eps_v) {
            if (eval_bspline_basis(K.nv, pv, V, v, order, Nv, &fv) != 0) {
                return -1;
            }
            last_v = v;
            have_v = true;
        }
        // the first indices come from the knot vectors; keep the net in reach
        if (fu < 0 || fv < 0 || fu + pu >= ps->ncols || fv + pv >= ps->nrows) return -1;
        double A[3] = {0, 0, 0}, Au[3] = {0, 0, 0}, Av[3] = {0, 0, 0};
        double W = 0.0, Wu = 0.0, Wv = 0.0;
        for (int j = 0; j <= pv; ++j) {
            const double* row = ps->rows[fv + j];
            if (!row) return -1;
            for (int i = 0; i <= pu; ++i) {
                // A net row holds four doubles per column: x, y, z and the weight, which is
                // ignored unless the surface is rational.
                const double* P = row + 4 * (fu + i);
                const double w = ps->rational ? P[3] : 1.0;
                const double b = Nu[i] * Nv[j] * w;
                // Index pu + 1 + i is the second row of Nu, the first derivatives.
                const double bu = derivs ? Nu[pu + 1 + i] * Nv[j] * w : 0.0;
                const double bv = derivs ? Nu[i] * Nv[pv + 1 + j] * w : 0.0;
                W += b;
                Wu += bu;
                Wv += bv;
                for (int c = 0; c < 3; ++c) {
                    A[c] += b * P[c];
                    Au[c] += bu * P[c];
                    Av[c] += bv * P[c];
                }
            }
        }
        // weights that cancel leave no point to divide out
        if (ps->rational && (W == 0.0 || !std::isfinite(W))) return -1;
        double* o = out + (derivs ? 9 : 3) * k;
        const double O[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
        for (int c = 0; c < 3; ++c) {
            // S is kept without the origin because the quotient rule below needs the bare point;
            // o[c] already includes the shift and would give wrong derivatives.
            const double S = ps->rational ? A[c] / W : A[c];
            o[c] = S + O[c];
            if (!derivs) continue;
            if (ps->rational) {
                o[3 + c] = (Au[c] - S * Wu) / W;
                o[6 + c] = (Av[c] - S * Wv) / W;
            } else {
                o[3 + c] = Au[c];
                o[6 + c] = Av[c];
            }
        }
    }
    return 0;
}

// Position and axes shared by the analytic kinds. Y completes the frame; A and X are used as
// given, so they should be perpendicular unit vectors.
struct Frame {
    Vec3 C, A, X, Y;
};

// Builds Y from the cross product of A and X and returns false when vec_cross_unit reports a
// failure.
inline bool analytic_frame(const Vec3& C, const Vec3& A, const Vec3& X, Frame* f)
{
    f->C = C;
    f->A = A;
    f->X = X;
    return vec_cross_unit(A, X, &f->Y, 1e-6) == 0;
}

// Radial unit direction at angle v and its derivative.
inline void radial(const Frame& f, double v, double* r, double* dr)
{
    // At v = 0 the direction is X and its derivative is Y; a quarter turn later they are Y and -X.
    const double c = std::cos(v), s = std::sin(v);
    for (int k = 0; k < 3; ++k) {
        r[k] = c * f.X[k] + s * f.Y[k];
        dr[k] = c * f.Y[k] - s * f.X[k];
    }
}

enum class Analytic { cylinder, cone, sphere, torus };

// In all four kinds v turns about the axis. For the cylinder and cone u is a length; for the
// sphere and torus it is an angle. The kinds that do not need r or a ignore them.
inline void analytic_point(Analytic kind, const Frame& f, double R, double r, double a, double u,
                           double v, double* o, bool derivs)
{
    double e[3], de[3];
    radial(f, v, e, de);
    const double cu = std::cos(u), su = std::sin(u);
    for (int c = 0; c < 3; ++c) {
        double P = 0, Pu = 0, Pv = 0;
        switch (kind) {
        case Analytic::cylinder:
            P = f.C[c] + R * e[c] + u * f.A[c];
            Pu = f.A[c];
            Pv = R * de[c];
            break;
        case Analytic::cone: {
            // Here u runs along the slanted side: with R = 2, u = 2 and a half angle of 30
            // degrees, the radius is 3 and the height 2 cos 30, about 1.73.
            const double rho = R + u * std::sin(a);
            P = f.C[c] + rho * e[c] + u * std::cos(a) * f.A[c];
            Pu = std::sin(a) * e[c] + std::cos(a) * f.A[c];
            Pv = rho * de[c];
            break;
        }
        case Analytic::sphere:
            // u is the latitude, measured from the plane through the centre towards A. The v
            // derivative shrinks with cos u and vanishes towards the poles.
            P = f.C[c] + R * cu * e[c] + R * su * f.A[c];
            Pu = -R * su * e[c] + R * cu * f.A[c];
            Pv = R * cu * de[c];
            break;
        case Analytic::torus: {
            // rho is the distance from the axis: R + r on the outer side at u = 0, R - r on the
            // inner side at u = pi.
            const double rho = R + r * cu;
            P = f.C[c] + rho * e[c] + r * su * f.A[c];
            Pu = -r * su * e[c] + r * cu * f.A[c];
            Pv = rho * de[c];
            break;
        }
        }
        o[c] = P;
        if (derivs) {
            o[3 + c] = Pu;
            o[6 + c] = Pv;
        }
    }
}

// The frame is built once for the whole list, and its failure is the one way to get -1.
inline int analytic_eval(Analytic kind, const Vec3& C, const Vec3& A, const Vec3& X, double R,
                         double r, double a, int n, const double* uv, bool derivs, double* out)
{
    Frame f;
    if (!analytic_frame(C, A, X, &f)) return -1;
    for (int k = 0; k < n; ++k)
        analytic_point(kind, f, R, r, a, uv[2 * k], uv[2 * k + 1], out + (derivs ? 9 : 3) * k,
                       derivs);
    return 0;
}

// ---- pcurves

constexpr int kBasisCapacity = (kMaxDegree + 1) * (kMaxOrder + 1);

// Knot i of a pcurve: the record's knots, or the uniform vector of its degree
// and count when the record holds none (kinds s and z).
inline double uniform_knot(int i, int p, int n)
{
    // Clamping at both ends repeats the end knots p times. For p = 3 and n = 6, i = 0 .. 7 gives 0
    // 0 0 1 2 3 3 3.
    double v = (double)(i - p + 1);
    if (v < 0) v = 0;
    if (v > n - p) v = n - p;
    return v;
}

// Lets stored and uniform knots be read the same way without building a vector. K is borrowed from
// the record; n counts control points and m = n + p - 1 counts knots.
struct KnotSource {
    const double* K; // null: uniform
    int p, n, m;
    double at(int i) const { return K ? K[i] : uniform_knot(i, p, n); }
};

// Span of t and whether t is refused (two knot ranges or more outside).
// Mirrors the basis span search; for the uniform vector the interior knots
// are the integers 1 .. n - p - 1.
inline int span_of(const KnotSource& ks, double* t, int* span)
{
    if (ks.K) return eval_bspline_span(ks.m, ks.p, ks.K, t, span);
    // The uniform vector runs from 0 to n - p, so the two limits below are the same two ranges
    // outside that eval_bspline_span allows.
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

// Basis of order d on span s into N, from a window of the 2 p knots that the
// recursion reads (so that no uniform vector has to be built).
inline void basis_on_span(const KnotSource& ks, double t, int d, int s, double* N)
{
    double window[2 * kMaxDegree];
    // The window starts at knot s, which is why the basis routine is then told span 0.
    for (int j = 0; j < 2 * ks.p; ++j) window[j] = ks.at(s + j);
    bspline_basis_derivs_in_span(ks.p, window, t, d, 0, N);
}

// The common gate of the pcurve evaluators. It bounds the degree for the stack arrays and asks for
// enough points for one span. Missing knots are accepted, since they stand for the uniform vector.
inline bool pcurve_usable(const GCO_Pcurve* pc)
{
    return pc && pc->points && pc->degree >= 1 && pc->degree <= kMaxDegree &&
           pc->npoints >= pc->degree + 1;
}

inline KnotSource knots_of(const GCO_Pcurve* pc)
{
    KnotSource ks;
    ks.K = pc->knots;
    ks.p = pc->degree;
    ks.n = pc->npoints;
    ks.m = pc->npoints + pc->degree - 1;
    return ks;
}

// Range that mode 1 maps onto.
inline void mode_range(const GCO_Pcurve* pc, double* lo, double* hi)
{
    // A trim overrides the natural range of any kind. Otherwise it is 0 to 1 for a Bezier, 0 to n
    // - p for uniform knots, or the first and last stored knot.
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

// Equal weights cancel in the quotient, so such a curve can be evaluated as a polynomial. Each
// weight is compared with the first one, by an absolute tolerance, so slow drift along the curve
// is noticed.
inline bool weights_all_equal(const GCO_Pcurve* pc)
{
    const double w0 = pc->points[3];
    for (int i = 1; i < pc->npoints; ++i)
        if (std::fabs(pc->points[4 * i + 3] - w0) > 1e-8) return false;
    return true;
}

// One point (and first derivative when d = 1) of the record's B-spline at t,
// reading the control points in place. origin may be null.
inline int record_bspline_point(const GCO_Pcurve* pc, const KnotSource& ks, int rational, double t,
                                int d, const double* origin, double* out)
{
    // span_of may snap t, so it has to run before the basis is computed from t.
    int s = 0;
    if (span_of(ks, &t, &s) != 0) return -1;
    double N[kBasisCapacity];
    basis_on_span(ks, t, d, s, N);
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
inline int eval_record_list(GCO_Pcurve* pc, int count, const double* params, int mode,
                            const List_Options& o, double* out)
{
    // The record is tested first, so a bad one gives -1 even when the list is empty; an empty list
    // on a good one gives 0.
    if (!pcurve_usable(pc)) return -1;
    if (count <= 0) return 0;
    // This writes to the record, and later evaluations of the same pcurve see it as non-rational.
    // It must come before rational_of below reads the flag.
    if (o.settle_rational && pc->rational == 1 && weights_all_equal(pc)) pc->rational = 0;
    KnotSource ks = knots_of(pc);
    // Dropping the pointer makes KnotSource produce uniform knots even if the record stores some.
    if (o.uniform) ks.K = nullptr;
    const int rational = o.uniform ? 0 : rational_of(pc);
    double lo, hi;
    mode_range(pc, &lo, &hi);
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    // Room for a point and a first derivative, which limits o.order to 1. A parameter that fails
    // leaves its own slot in out untouched.
    double row[6];
    for (int k = 0; k < count; ++k) {
        double t = map_param(params[k], mode, lo, hi);
        if (record_bspline_point(pc, ks, rational, t, o.order, o.add_origin ? origin : nullptr,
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
// Of the four sets, the one that settles equal weights and so may clear the record's rational
// flag.
constexpr List_Options kKnotDerivs{false, 1, 6, true, true};

// Repeated linear interpolation on homogeneous points of dim + 1 doubles, where the coordinates
// already carry their weight. It works on a copy, so the caller's points stay as they are. Degree
// 0 is allowed and returns the single point.
inline int eval_rational_bezier_point(const double* points, int dim, int p, double t, double* out)
{
    if (dim < 1 || dim > 3 || p < 0 || p > kMaxDegree) return -1;
    const int w = dim + 1;
    double V[4 * (kMaxDegree + 1)];
    std::memcpy(V, points, sizeof(double) * (size_t)(w * (p + 1)));
    // Each pass leaves one point fewer at the front of V. j must ascend, because V[j + w] has to
    // be the value from the previous pass.
    for (int i = 0; i < p; ++i)
        for (int j = 0; j < w * (p - i); ++j) V[j] = V[j] + t * (V[j + w] - V[j]);
    const double W = V[dim];
    if (W == 0.0) return -1;
    for (int c = 0; c < dim; ++c) out[c] = V[c] / W;
    return 0;
}

// Gives the point and first derivative from the last two interpolation points Q0 and Q1, between
// which the curve point C lies. It needs at least degree 1 for the two to exist.
inline int eval_bezier_point_deriv(const double* points, int dim, int p, double t, double* out)
{
    if (dim < 1 || dim > 3 || p < 1 || p > kMaxDegree) return -1;
    const int w = dim + 1;
    double V[4 * (kMaxDegree + 1)];
    std::memcpy(V, points, sizeof(double) * (size_t)(w * (p + 1)));
    auto pass = [&](int i, int limit) {
        for (int j = 0; j < limit; ++j) V[j] = V[j] + t * (V[j + w] - V[j]);
        (void)i;
    };
    // One formula divides by 1 - t and the other by t. Switching at 0.95 keeps the divisor away
    // from zero at both ends of the curve.
    if (t < 0.95) {
        for (int i = 0; i < p; ++i) pass(i, w * (p - i));
        // V holds C, then Q1.
        const double W = V[dim], W1 = V[w + dim];
        if (W == 0.0) return -1;
        for (int c = 0; c < dim; ++c) {
            out[c] = V[c] / W;
            // Since C = (1 - t) Q0 + t Q1, the difference Q1 - Q0 equals (Q1 - C) / (1 - t), and
            // the terms in C cancel in the quotient rule. For a line from 0 to 2 with unit weights
            // and t = 0.25: (2 - 0.5) / 0.75 = 2.
            out[dim + c] = p * (V[w + c] - out[c] * W1) / (W * (1.0 - t));
        }
    } else {
        // Stops one pass early, because the final pass overwrites Q0 in place and the formula
        // below needs it.
        for (int i = 0; i < p - 1; ++i) pass(i, w * (p - i));
        double Q0[4];
        for (int c = 0; c < w; ++c) Q0[c] = V[c];
        pass(p - 1, w);
        const double W = V[dim], W0 = Q0[dim];
        if (W == 0.0) return -1;
        for (int c = 0; c < dim; ++c) {
            out[c] = V[c] / W;
            out[dim + c] = p * (out[c] * W0 - Q0[c]) / (W * t);
        }
    }
    return 0;
}

// Homogeneous points of the first p + 1 control points of a Bezier pcurve.
inline void bezier_homogeneous(const GCO_Pcurve* pc, double* H)
{
    // Multiplies the weights in, as the Bezier routines expect. A non-rational record gets weight
    // 1 whatever its fourth doubles hold.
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

// Evaluates the record as one Bezier segment. The homogeneous points are built once for the list,
// the origin is not added, and t is extrapolated freely because there is no span search to refuse
// it.
inline int eval_z_list(GCO_Pcurve* pc, int count, const double* params, int mode, bool derivs,
                       double* out)
{
    if (!pcurve_usable(pc)) return -1;
    double H[4 * (kMaxDegree + 1)];
    bezier_homogeneous(pc, H);
    double lo, hi;
    mode_range(pc, &lo, &hi);
    for (int k = 0; k < count; ++k) {
        double t = map_param(params[k], mode, lo, hi);
        int r = derivs ? eval_bezier_point_deriv(H, 3, pc->degree, t, out + 6 * k)
                       : eval_rational_bezier_point(H, 3, pc->degree, t, out + 3 * k);
        if (r != 0) return -1;
    }
    return 0;
}

// Works on plain arrays instead of a record. Weights have an array of their own here, which must
// be given for a rational curve.
inline int eval_bspline_curve_derivs(const double* points, int n, int p, const double* knots,
                                     int rational, const double* weights, int dim, int d, double t,
                                     double* out)
{
    // The limits on p and d match the size of N, and n >= p + 1 ensures at least one span.
    if (!points || !knots || p < 1 || p > kMaxDegree || n < p + 1 || d < 0 || d > kMaxOrder ||
        dim < 1)
        return -1;
    if (rational && (!weights || dim > 3)) return -1;
    double N[kBasisCapacity];
    int s = 0;
    if (eval_bspline_basis(n + p - 1, p, knots, t, d, N, &s) != 0) return -1;
    return rational_curve_derivs(points, weights, p, rational, dim, d, N, s, nullptr, out);
}

// The caller names the span of each parameter, so there is no search, no snapping and no refusal
// of distant parameters. At a knot this lets the caller choose which side is evaluated. As in the
// list evaluator, equal weights clear the record's flag.
inline int eval_pcurve_pts_nderivs(GCO_Pcurve* pc, int count, const double* params, int mode,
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
        // The last valid span is n - p - 1; beyond it, control points past the end would be read.
        if (s < 0 || s > pc->npoints - pc->degree - 1) return -1;
        basis_on_span(ks, t, d, s, N);
        if (rational_curve_derivs_strided(pc->points, 4, pc->points + 3, 4, pc->degree,
                                          rational_of(pc), 3, d, N, s, origin, row) != 0)
            return -1;
        // The step is six doubles even without derivatives; the last three of each group are then
        // left untouched.
        for (int c = 0; c < 3 * (d + 1); ++c) out[6 * k + c] = row[c];
    }
    return 0;
}

// Evaluates at t, taken directly as a knot parameter, and remembers the span for the next call.
// The origin is left out of the point.
inline int eval_pcurve_derivs_hint(const GCO_Pcurve* pc, double t, int order,
                                   Pcurve_Span_Hint* hint, double* out)
{
    if (!pcurve_usable(pc) || !hint || order < 0 || order > 2) return -1;
    const KnotSource ks = knots_of(pc);
    int s = hint->span;
    if (ks.K) {
        // The hint is the starting guess. With stored knots a distant t is extrapolated, while the
        // uniform branch refuses it.
        find_knot_span(ks.m, ks.p, ks.K, t, &s);
    } else if (span_of(ks, &t, &s) != 0) {
        return -1;
    }
    // A negative limit means no limit. The others must be valid spans of the curve. When t lies
    // outside the permitted spans, the polynomial of the nearest permitted one is extended to it,
    // and that span is what the hint keeps.
    if (hint->lowest >= 0 && s < hint->lowest) s = hint->lowest;
    if (hint->highest >= 0 && s > hint->highest) s = hint->highest;
    hint->span = s;
    double N[kBasisCapacity];
    basis_on_span(ks, t, order, s, N);
    return rational_curve_derivs_strided(pc->points, 4, pc->points + 3, 4, pc->degree,
                                         rational_of(pc), 3, order, N, s, nullptr, out);
}

// ---- entry points in the form of the library's

inline int plane_eval(const GCO_Plane* p, int n, const double* uv, bool derivs, double* out)
{
    const int w = derivs ? 9 : 3;
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c) {
            // uvec and vvec are not normalised, so u and v count in lengths of those vectors,
            // which are also the derivatives.
            out[w * k + c] = p->org[c] + uv[2 * k] * p->uvec[c] + uv[2 * k + 1] * p->vvec[c];
            if (!derivs) continue;
            out[w * k + 3 + c] = p->uvec[c];
            out[w * k + 6 + c] = p->vvec[c];
        }
    return 0;
}

// Chooses the evaluator by kind. Points of kind n include the origin; those of kinds s and z do
// not.
inline int pcurve_pts(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    if (!pc) return -1;
    switch (pc->kind) {
    case 'n':
        // Without this test a missing knot vector would be taken as a uniform one further down.
        if (!pc->knots) return -1;
        return eval_record_list(pc, count, params, mode, kKnotPoints, out);
    case 's': return eval_record_list(pc, count, params, mode, kUniformPoints, out);
    case 'z': return eval_z_list(pc, count, params, mode, false, out);
    default: return -1;
    }
}

inline int pcurve_derivs_by_kind(GCO_Pcurve* pc, int count, const double* params, int mode,
                                 double* out)
{
    if (!pc) return -1;
    switch (pc->kind) {
    case 'n':
        if (!pc->knots) return -1;
        return eval_record_list(pc, count, params, mode, kKnotDerivs, out);
    case 's': return eval_record_list(pc, count, params, mode, kUniformDerivs, out);
    case 'z': return eval_z_list(pc, count, params, mode, true, out);
    default: return -1;
    }
}

// Treats any kind as a B-spline over its stored knots, or uniform ones if there are none, and adds
// the origin to the points.
inline int pcurve_pts_derivs(GCO_Pcurve* pc, int count, const double* params, int mode, double* out)
{
    return eval_record_list(pc, count, params, mode, kKnotDerivs, out);
}

// ---- swept and ruled kinds (conics and strings through the library, which
// did not change)

inline bool generator_supported(const GCO_Generator* g)
{
    // Has to pass before eval_generator is called, which reads g without a test.
    return g && g->curve &&
           (g->curve_type == GCO_CONIC || g->curve_type == GCO_STRING ||
            g->curve_type == GCO_PCURVE);
}

// curve_type decides which record the untyped pointer is cast to, so the two must agree. Writes 3
// doubles per parameter, or 6 with derivatives.
inline int eval_generator(const GCO_Generator* g, int n, const double* t, int mode, bool derivs,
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
        // Not const, because the pcurve evaluators may clear the record's rational flag.
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(g->curve);
        return derivs ? pcurve_derivs_by_kind(p, n, t, mode, out) : pcurve_pts(p, n, t, mode, out);
    }
    default: return -1;
    }
}

// A string of one section of exactly two points, else the counts for the message.
inline bool two_point_string(const GCO_String* s, int* nsegs, int* nlocs)
{
    *nsegs = s ? s->nsections : 0;
    *nlocs = (s && s->nsections > 0 && s->sections) ? s->sections[0].npts : 0;
    // The counts are nonzero only when s and its sections exist, so the order of these tests
    // protects the last one.
    return *nsegs == 1 && *nlocs == 2 && s->sections[0].points;
}

inline const GCO_String* directrix_string(const GCO_Tcyl* t)
{
    if (!t->directrix || t->directrix->curve_type != GCO_STRING) return nullptr;
    return static_cast<const GCO_String*>(t->directrix->curve);
}

// Takes the first of each pair, since generators expect a plain list of parameters.
inline std::vector<double> u_values(int n, const double* uv)
{
    std::vector<double> u(n > 0 ? n : 1);
    for (int k = 0; k < n; ++k) u[k] = uv[2 * k];
    return u;
}

// Turns the generator's points about the axis through the two string points, by the angle v. The
// generator is evaluated for the whole list first, then each result is rotated.
inline int srev_eval(const GCO_Srev* sr, int n, const double* uv, bool derivs, double* out)
{
    if (!sr) return -1;
    int nsegs, nlocs;
    if (!two_point_string(sr->axis, &nsegs, &nlocs)) {
        return -1;
    }
    if (!generator_supported(sr->generator)) {
        return -1;
    }
    const double* A0 = sr->axis->sections[0].points;
    Vec3 D{A0[3] - A0[0], A0[4] - A0[1], A0[5] - A0[2]};
    // a zero-length axis has no direction to turn about
    if (vec_normalise(&D) != 0) return -1;
    if (n <= 0) return 0;
    const int stride = derivs ? 6 : 3;
    std::vector<double> u = u_values(n, uv), G(stride * static_cast<size_t>(n));
    if (eval_generator(sr->generator, n, u.data(), 0, derivs, G.data()) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        const double* Q = &G[stride * k];
        const double v = uv[2 * k + 1], cv = std::cos(v), sv = std::sin(v);
        double t = 0.0;
        // t is the position of Q along the axis, F its foot there and rho the arm from F to Q.
        // With the z axis, Q = (2, 0, 5) and a quarter turn, F is (0, 0, 5), rho (2, 0, 0), and
        // the result (0, 2, 5).
        for (int c = 0; c < 3; ++c) t += (Q[c] - A0[c]) * D[c];
        Vec3 F, rho, Dxr;
        for (int c = 0; c < 3; ++c) {
            F[c] = A0[c] + t * D[c];
            rho[c] = Q[c] - F[c];
        }
        vec_cross(D, rho, &Dxr);
        double* o = out + (derivs ? 9 : 3) * k;
        for (int c = 0; c < 3; ++c) o[c] = F[c] + cv * rho[c] + sv * Dxr[c];
        if (!derivs) continue;
        const double* dQ = Q + 3;
        // The generator's tangent is split the same way: the part along the axis is unchanged by
        // the turn, and the rest rotates like rho.
        const double N = dQ[0] * D[0] + dQ[1] * D[1] + dQ[2] * D[2];
        Vec3 perp{dQ[0] - N * D[0], dQ[1] - N * D[1], dQ[2] - N * D[2]}, Dxp;
        vec_cross(D, perp, &Dxp);
        for (int c = 0; c < 3; ++c) {
            o[3 + c] = cv * perp[c] + N * D[c] + sv * Dxp[c];
            o[6 + c] = cv * Dxr[c] - sv * rho[c];
        }
    }
    return 0;
}

// Slides the generator along the line between the two directrix points. The bounds must differ, as
// their difference is a divisor.
inline int tcyl_eval(const GCO_Tcyl* tc, int n, const double* uv, bool derivs, double* out)
{
    if (!tc) return -1;
    int nsegs, nlocs;
    if (!two_point_string(directrix_string(tc), &nsegs, &nlocs)) {
        return -1;
    }
    if (!generator_supported(tc->generator)) {
        return -1;
    }
    const double* D = directrix_string(tc)->sections[0].points;
    const double L = tc->low_bound, H = tc->high_bound;
    if (n <= 0) return 0;
    const int stride = derivs ? 6 : 3;
    std::vector<double> u = u_values(n, uv), G(stride * static_cast<size_t>(n));
    if (eval_generator(tc->generator, n, u.data(), 0, derivs, G.data()) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        // Maps v from the bounds to 0 .. 1 without clamping: with bounds 2 and 6, v = 3 gives
        // 0.25. The first directrix point is added in full, so the generator is placed relative to
        // it.
        const double f = (uv[2 * k + 1] - L) / (H - L);
        double* o = out + (derivs ? 9 : 3) * k;
        for (int c = 0; c < 3; ++c) o[c] = G[stride * k + c] + D[c] + f * (D[3 + c] - D[c]);
        if (!derivs) continue;
        for (int c = 0; c < 3; ++c) {
            o[3 + c] = G[stride * k + 3 + c];
            o[6 + c] = (D[3 + c] - D[c]) / (H - L);
        }
    }
    return 0;
}

// Joins equal parameters of two generators by straight lines. There is no form without
// derivatives: 9 doubles are written per point.
inline int rsurface_pts_derivs(const GCO_Rsurface* rs, int n, const double* uv, double* out)
{
    if (!rs || !rs->generators || !rs->generators[0] || !rs->generators[1]) return -1;
    const GCO_Generator* g1 = rs->generators[0];
    const GCO_Generator* g2 = rs->generators[1];
    if (!generator_supported(g1) || !generator_supported(g2)) {
        return -1;
    }
    if (n <= 0) return 0;
    std::vector<double> u = u_values(n, uv), u1(u), C1(6 * static_cast<size_t>(n)),
                        C2(6 * static_cast<size_t>(n));
    // The first generator runs backwards in this case: u = 0.25 on the second is paired with 0.75
    // on the first. Mode 1 below makes both parameters fractions of their curve's range.
    if (rs->jdir == 1)
        for (double& x : u1) x = 1.0 - x;
    if (eval_generator(g1, n, u1.data(), 1, true, C1.data()) != 0) return -1;
    if (eval_generator(g2, n, u.data(), 1, true, C2.data()) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        const double v = uv[2 * k + 1];
        const double* a = &C1[6 * k];
        const double* b = &C2[6 * k];
        for (int c = 0; c < 3; ++c) {
            // v = 0 lies on the first generator and v = 1 on the second; other values extend the
            // same line, so the v derivative is the plain difference of the two points.
            out[9 * k + c] = a[c] + v * (b[c] - a[c]);
            out[9 * k + 3 + c] = a[3 + c] + v * (b[3 + c] - a[3 + c]);
            out[9 * k + 6 + c] = b[c] - a[c];
        }
    }
    return 0;
}

} // namespace eval_reference
