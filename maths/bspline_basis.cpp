#include "maths/bspline_basis.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "runtime/messages.h"

namespace {

// First and last real span (left knot indices lo and hi): the first and last
// spans longer than tol, searched from the ends of the vector.
void real_span_ends(int m, int p, const double* K, double tol, int* lo_out, int* hi_out)
{
    int lo = 0;
    for (int i = p; i <= m - 1; ++i) {
        if (K[i] > K[i - 1] + tol) {
            lo = i;
            break;
        }
    }
    int hi = m - p - 1;
    if (K[hi] + tol > K[hi + 1]) {
        for (int i = m - p - 2; i > lo - 1 && i >= 0; --i) {
            if (K[i + 1] > K[i] + tol) {
                hi = i;
                break;
            }
        }
    }
    *lo_out = lo;
    *hi_out = hi;
}

// Span search between the real span ends. Returns the left knot index L of
// the span (the span is [K[L], K[L+1]]) and in *side -1 when tt lies before
// the first real span, +1 when at or after the start of the last one, else 0.
// The parameter is shifted back by 0.01 of the knot tolerance by the caller so
// that a parameter on an interior knot belongs to the span ending there.
//
// The halvings are chosen by masks rather than jumps, and run whatever side tt
// lies on (the ends then take their own answer): the side a parameter takes
// cannot be predicted, and a wrong guess costs more than the arithmetic.
int locate_span_left(const double* K, int m, int lo, int hi, double tt, int* side)
{
    int a = lo, b = hi;
    for (int round = 0; b >= a + 3 && round < m; ++round) {
        const int mid = (a + b) / 2;
        const int right = -static_cast<int>(tt >= K[mid]); // all ones when tt >= K[mid]
        a += (mid - a) & right;
        b += (mid - b) & ~right;
    }
    const int inner = hi > lo ? a + static_cast<int>(tt >= K[a + 1]) : lo;
    const int before = lo - 1 < 0 ? 0 : lo - 1;
    const int end = hi < lo ? before : hi;
    // the answer picked by masks too
    const int below = static_cast<int>(tt < K[lo]);
    const int above = static_cast<int>(hi < lo) | static_cast<int>(tt >= K[hi]);
    const int take_before = -below, take_end = -above & ~take_before;
    *side = above - below * (1 + above); // -1 below, else 1 above, else 0
    return (before & take_before) | (end & take_end) | (inner & ~(take_before | take_end));
}

int search_span_left(int m, int p, const double* K, double tt, double tol, int* side)
{
    int lo, hi;
    real_span_ends(m, p, K, tol, &lo, &hi);
    return locate_span_left(K, m, lo, hi, tt, side);
}

inline int clamp_span(int s, int m, int p)
{
    if (s < 0) s = 0;
    if (s > m - 2 * p) s = m - 2 * p;
    return s;
}

} // namespace

int find_knot_span(int m, int p, const double* K, double t, int* span)
{
    double tol = 1e-7 * (K[m - 1] - K[0]);
    double tt = t - 0.01 * tol;
    // The previous span is kept when it is a valid span that holds t.
    int L = *span + p - 1;
    if (*span >= 0 && *span <= m - 2 * p && K[L] <= tt && tt < K[L + 1]) return 0;
    int side = 0;
    L = search_span_left(m, p, K, tt, tol, &side);
    // An all-empty vector gives lo = 0; keep the span inside the valid range.
    *span = clamp_span(L - p + 1, m, p);
    return 0;
}

namespace {

// The degree of a basis computation, either fixed at compile time (the small
// degrees, whose loops the compiler unrolls) or known at run time; the same
// body serves both, so both give the same bits.
template <int P>
struct Fixed_Degree {
    static constexpr int cap = P + 1; // room for the p + 1 functions
    constexpr operator int() const { return P; }
};
struct Any_Degree {
    static constexpr int cap = kBsplineMaxDegree + 1;
    int value;
    operator int() const { return value; }
};

// The basis triangle of one span: ndu[r * w + j] (r <= j) holds the basis
// value of column r of degree j, ndu[j * w + r] (r < j) the reciprocal of the
// knot difference that degree j divides by; w = p + 1.
template <typename Deg>
void basis_triangle(Deg p, const double* K, double t, int s, double* ndu)
{
    const int w = p + 1;
    // U[0] is the span's left knot: U[j] = K[s + p - 1 + j].
    const double* U = K + s + p - 1;
    double left[Deg::cap], right[Deg::cap];
    ndu[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[1 - j];
        right[j] = U[j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double inv = 1.0 / (right[r + 1] + left[j - r]);
            ndu[j * w + r] = inv;
            const double temp = ndu[r * w + j - 1] * inv;
            ndu[r * w + j] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        ndu[j * w + j] = saved;
    }
}

// The values alone: the triangle's last column, kept in one row that each
// degree overwrites in place (the same operations as the full triangle).
template <typename Deg>
void basis_values(Deg p, const double* K, double t, int s, double* N)
{
    const double* U = K + s + p - 1;
    double left[Deg::cap], right[Deg::cap];
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[1 - j];
        right[j] = U[j] - t;
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double inv = 1.0 / (right[r + 1] + left[j - r]);
            const double temp = N[r] * inv;
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
}

// Derivatives of orders 1 .. d of basis function r from the lower degrees of
// the triangle, into column r of rows 1 .. d of N (w doubles a row).
template <typename Deg>
void basis_derivatives(Deg p, int d, int r, const double* ndu, double* N)
{
    const int w = p + 1;
    double a[2][Deg::cap] = {};
    int s1 = 0, s2 = 1;
    a[0][0] = 1.0;
    double factor = p;
    for (int k = 1; k <= d; ++k) {
        const int rk = r - k, pk = p - k;
        double sum = 0.0;
        if (r >= k) {
            a[s2][0] = a[s1][0] * ndu[(pk + 1) * w + rk];
            sum = a[s2][0] * ndu[rk * w + pk];
        }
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

// Values and first derivatives, the commonest request, in one row: the
// derivative of function r takes only the reciprocals of the last degree
// and the values of the degree below (the same operations as the full
// triangle and the general derivative pass at order 1).
template <typename Deg>
void basis_first_derivs(Deg p, const double* K, double t, int s, double* N)
{
    const int w = p + 1;
    const double* U = K + s + p - 1;
    double left[Deg::cap], right[Deg::cap], below[Deg::cap], inv[Deg::cap];
    N[0] = 1.0;
    for (int j = 1; j <= p; ++j) {
        left[j] = t - U[1 - j];
        right[j] = U[j] - t;
        if (j == p)
            for (int r = 0; r < p; ++r) below[r] = N[r];
        double saved = 0.0;
        for (int r = 0; r < j; ++r) {
            const double q = 1.0 / (right[r + 1] + left[j - r]);
            if (j == p) inv[r] = q;
            const double temp = N[r] * q;
            N[r] = saved + right[r + 1] * temp;
            saved = left[j - r] * temp;
        }
        N[j] = saved;
    }
    const double factor = p;
    for (int r = 0; r <= p; ++r) {
        double sum = 0.0;
        if (r >= 1) sum = inv[r - 1] * below[r - 1];
        if (r <= p - 1) sum += -inv[r] * below[r];
        N[w + r] = sum * factor;
    }
}

// Every derivative order in one pass over one triangle of basis values and
// knot differences; orders above the degree are zero.
template <typename Deg>
void basis_in_span(Deg p, const double* K, double t, int d, int s, double* N)
{
    if (d == 0) {
        basis_values(p, K, t, s, N);
        return;
    }
    if (d == 1) {
        basis_first_derivs(p, K, t, s, N);
        return;
    }
    const int w = p + 1;
    double ndu[Deg::cap * Deg::cap];
    basis_triangle(p, K, t, s, ndu);
    const int dd = d < p ? d : p;
    for (int r = 0; r <= p; ++r) {
        N[r] = ndu[r * w + p];
        basis_derivatives(p, dd, r, ndu, N);
    }
    for (int k = dd + 1; k <= d; ++k)
        for (int r = 0; r <= p; ++r) N[k * w + r] = 0.0;
}

} // namespace

int bspline_basis_derivs_in_span(int p, const double* K, double t, int d, int s, double* N)
{
    switch (p) {
    case 1: basis_in_span(Fixed_Degree<1>{}, K, t, d, s, N); break;
    case 2: basis_in_span(Fixed_Degree<2>{}, K, t, d, s, N); break;
    case 3: basis_in_span(Fixed_Degree<3>{}, K, t, d, s, N); break;
    case 4: basis_in_span(Fixed_Degree<4>{}, K, t, d, s, N); break;
    case 5: basis_in_span(Fixed_Degree<5>{}, K, t, d, s, N); break;
    case 6: basis_in_span(Fixed_Degree<6>{}, K, t, d, s, N); break;
    case 7: basis_in_span(Fixed_Degree<7>{}, K, t, d, s, N); break;
    default: basis_in_span(Any_Degree{p}, K, t, d, s, N); break;
    }
    return 0;
}

void bspline_basis_power_form(int p, const double* K, int s, double mid, double half, double* C)
{
    // The recurrence of the values with each factor (t - knot) a polynomial of
    // degree 1 in x: t - k = (mid - k) + half x.
    const double* U = K + s + p - 1;
    const int w = p + 1;
    double left0[kBsplineMaxDegree + 1], right0[kBsplineMaxDegree + 1];
    double N[(kBsplineMaxDegree + 1) * (kBsplineMaxDegree + 1)];
    for (int i = 0; i < w * w; ++i) N[i] = 0.0;
    N[0] = 1.0;
    double saved[kBsplineMaxDegree + 2], temp[kBsplineMaxDegree + 2];
    for (int j = 1; j <= p; ++j) {
        left0[j] = mid - U[1 - j];
        right0[j] = U[j] - mid;
        for (int a = 0; a <= j; ++a) saved[a] = 0.0;
        for (int r = 0; r < j; ++r) {
            const double inv = 1.0 / (U[r + 1] - U[r + 1 - j]);
            double* Nr = N + r * w;
            for (int a = 0; a < j; ++a) temp[a] = Nr[a] * inv;
            // N_r = saved + right_{r+1} temp, right = right0 - half x
            Nr[0] = saved[0] + right0[r + 1] * temp[0];
            for (int a = 1; a <= j; ++a) {
                const double ta = a < j ? temp[a] : 0.0;
                Nr[a] = saved[a] + right0[r + 1] * ta - half * temp[a - 1];
            }
            // saved = left_{j-r} temp, left = left0 + half x
            saved[0] = left0[j - r] * temp[0];
            for (int a = 1; a <= j; ++a) {
                const double ta = a < j ? temp[a] : 0.0;
                saved[a] = left0[j - r] * ta + half * temp[a - 1];
            }
        }
        for (int a = 0; a <= j; ++a) N[j * w + a] = saved[a];
    }
    for (int i = 0; i < w * w; ++i) C[i] = N[i];
}

namespace {

constexpr int kKeptMaxDegree = 7;
constexpr int kKeptForms = 2;
// half, mid less each left knot, each right knot less mid, and every knot
// difference the recurrence divides by
constexpr int kKeptKey = 1 + 2 * kKeptMaxDegree + kKeptMaxDegree * (kKeptMaxDegree + 1) / 2;

struct Kept_Power_Form {
    int degree = -1, size = 0;
    double key[kKeptKey] = {};
    double coef[(kKeptMaxDegree + 1) * (kKeptMaxDegree + 1)] = {};
};

struct Kept_Power_Forms {
    Kept_Power_Form form[kKeptForms];
    int next = 0;
};
constinit thread_local Kept_Power_Forms kept_power_forms;

// The values bspline_basis_power_form reads, in a fixed order; their count.
int power_form_key(int p, const double* K, int s, double mid, double half, double* key)
{
    const double* U = K + s + p - 1;
    int n = 0;
    key[n++] = half;
    for (int j = 1; j <= p; ++j) {
        key[n++] = mid - U[1 - j];
        key[n++] = U[j] - mid;
        for (int r = 0; r < j; ++r) key[n++] = U[r + 1] - U[r + 1 - j];
    }
    return n;
}

} // namespace

bool bspline_basis_power_form_if_kept(int p, const double* K, int s, double mid, double half,
                                      double* C)
{
    if (p < 1 || p > kKeptMaxDegree) return false;
    double key[kKeptKey];
    const int n = power_form_key(p, K, s, mid, half, key), w = p + 1;
    for (const Kept_Power_Form& f : kept_power_forms.form)
        if (f.degree == p && f.size == n && std::memcmp(f.key, key, sizeof(double) * n) == 0) {
            std::memcpy(C, f.coef, sizeof(double) * (size_t)(w * w));
            return true;
        }
    return false;
}

void bspline_basis_power_form_kept(int p, const double* K, int s, double mid, double half,
                                   double* C)
{
    if (bspline_basis_power_form_if_kept(p, K, s, mid, half, C)) return;
    bspline_basis_power_form(p, K, s, mid, half, C);
    if (p < 1 || p > kKeptMaxDegree) return;
    Kept_Power_Forms& kept = kept_power_forms;
    Kept_Power_Form& f = kept.form[kept.next];
    kept.next = (kept.next + 1) % kKeptForms;
    f.degree = p;
    f.size = power_form_key(p, K, s, mid, half, f.key);
    std::memcpy(f.coef, C, sizeof(double) * (size_t)((p + 1) * (p + 1)));
}

int rational_curve_derivs_strided(const double* P, int ps, const double* W, int ws, int p,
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
        if (dim < 1 || dim > 3) return -1;
        int dd = d;
        if (d > 2) {
            print_screen_message(
                "Warning - request for %d derivatives of rational curve not supported\n", d);
            for (int r = 3; r <= d; ++r)
                for (int c = 0; c < dim; ++c) out[r * dim + c] = 0.0;
            dd = 2;
        }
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
            C[0][c] = A[0][c] / Wt[0];
            if (dd >= 1) C[1][c] = (A[1][c] - C[0][c] * Wt[1]) / Wt[0];
            if (dd >= 2) C[2][c] = (A[2][c] - 2.0 * C[1][c] * Wt[1] - C[0][c] * Wt[2]) / Wt[0];
        }
        for (int r = 0; r <= dd; ++r)
            for (int c = 0; c < dim; ++c) out[r * dim + c] = C[r][c];
    }
    if (origin)
        for (int c = 0; c < dim; ++c) out[c] += origin[c];
    return 0;
}

int rational_curve_derivs(const double* points, const double* weights, int p, int rational, int dim,
                          int d, const double* N, int s, const double* origin, double* out)
{
    return rational_curve_derivs_strided(points, dim, weights, 1, p, rational, dim, d, N, s, origin,
                                         out);
}

double binomial_coefficient(int n, int k)
{
    if (n < 1 || k < 0) return 0.0;
    if (k == 0 || k == n) return 1.0;
    if (k > n) return 0.0;
    auto fact = [](int x) {
        double f = 1.0;
        for (int i = x; i >= 2; --i) f *= i;
        return f;
    };
    return fact(n) / (fact(k) * fact(n - k));
}

void distinct_knots_with_mults_tol(const double* K, int c, double f, int* out_count,
                                   double** out_values, int** out_mults)
{
    *out_count = 0;
    *out_values = nullptr;
    *out_mults = nullptr;
    if (c <= 0) return;
    double* vals = (double*)malloc(sizeof(double) * (size_t)c);
    int* mults = (int*)malloc(sizeof(int) * (size_t)c);
    if (!vals || !mults) {
        print_error_message("Error in memory allocation\n");
        free(vals);
        free(mults);
        return;
    }
    const double tol = f * (K[c - 1] - K[0]);
    int n = 1;
    vals[0] = K[0];
    mults[0] = 1;
    for (int j = 1; j < c; ++j) {
        if (K[j] - vals[n - 1] > tol) {
            vals[n] = K[j];
            mults[n] = 1;
            ++n;
        } else {
            mults[n - 1] += 1;
        }
    }
    *out_count = n;
    *out_values = vals;
    *out_mults = mults;
}

void distinct_knots_with_mults(const double* knots, int count, int* out_count, double** out_values,
                               int** out_mults)
{
    distinct_knots_with_mults_tol(knots, count, 1e-7, out_count, out_values, out_mults);
}

void uniform_distinct_knots(int p, int n, int* out_count, double** out_values, int** out_mults)
{
    *out_count = 0;
    *out_values = nullptr;
    *out_mults = nullptr;
    int count = n - p + 1;
    if (count < 2) return;
    double* vals = (double*)malloc(sizeof(double) * (size_t)count);
    int* mults = (int*)malloc(sizeof(int) * (size_t)count);
    if (!vals || !mults) {
        print_error_message("Error in memory allocation\n");
        free(vals);
        free(mults);
        return;
    }
    for (int i = 0; i < count; ++i) {
        vals[i] = i;
        mults[i] = 1;
    }
    mults[0] = p;
    mults[count - 1] = p;
    *out_count = count;
    *out_values = vals;
    *out_mults = mults;
}

int prepare_bspline_knots(int m, int p, const double* K, Bspline_Knots* k)
{
    if (p < 1 || m < 2 * p) return -1;
    const double R = K[m - 1] - K[0];
    const double tol = 1e-7 * R;
    k->knots = K;
    k->count = m;
    k->degree = p;
    k->first = K[0];
    k->last = K[m - 1];
    k->refuse_low = K[0] - 2.0 * R;
    k->refuse_high = K[m - 1] + 2.0 * R;
    k->shift = 0.01 * tol;
    k->snap = 0.001 * tol;
    real_span_ends(m, p, K, tol, &k->lo, &k->hi);
    k->increasing = -1;
    return 0;
}

namespace {

// Whether the knots between the real span ends never fall (nor are NaN):
// then one span holds a parameter, and a span that holds it is the one the
// search finds.
bool knots_increasing(Bspline_Knots* k)
{
    if (k->increasing < 0) {
        k->increasing = 1;
        for (int i = k->lo; i < k->hi; ++i)
            if (!(k->knots[i + 1] >= k->knots[i])) { // NaN too
                k->increasing = 0;
                break;
            }
    }
    return k->increasing == 1;
}

// The span of the shifted parameter, with end snapping of t.
int span_of_shifted(const Bspline_Knots& k, double* t, double u)
{
    int side = 0;
    const int L = locate_span_left(k.knots, k.count, k.lo, k.hi, u, &side);
    // Parameters in front of the first real span (or behind the start of the
    // last) snap onto the end knot when they are within rounding of it.
    const bool snap_first = (side < 0) & (std::fabs(*t - k.first) < k.snap);
    const bool snap_last = (side > 0) & (std::fabs(*t - k.last) < k.snap);
    *t = snap_first ? k.first : (snap_last ? k.last : *t);
    return clamp_span(L - k.degree + 1, k.count, k.degree);
}

} // namespace

int bspline_knots_span(const Bspline_Knots& k, double* t, int* first)
{
    if (*t <= k.refuse_low || *t >= k.refuse_high) return -1;
    *first = span_of_shifted(k, t, *t - k.shift);
    return 0;
}

int bspline_knots_span_near(Bspline_Knots* k, double* t, int guess, int* first)
{
    if (*t <= k->refuse_low || *t >= k->refuse_high) return -1;
    const double u = *t - k->shift;
    // An interior real span that holds u is the one the search would find;
    // no snapping happens there.
    const int L = guess + k->degree - 1;
    // one jump for the whole test, whose outcome is as random as the
    // parameters (the knots are read at a safe index when L lies outside)
    const int Ls = L < 0 ? 0 : (L > k->count - 2 ? k->count - 2 : L);
    const int hit = static_cast<int>(guess >= 0) & static_cast<int>(L >= k->lo) &
                    static_cast<int>(L < k->hi) & static_cast<int>(k->knots[Ls] <= u) &
                    static_cast<int>(u < k->knots[Ls + 1]);
    if (hit && knots_increasing(k)) {
        *first = clamp_span(guess, k->count, k->degree);
        return 0;
    }
    *first = span_of_shifted(*k, t, u);
    return 0;
}

int eval_bspline_span(int m, int p, const double* K, double* t, int* first)
{
    Bspline_Knots k;
    if (prepare_bspline_knots(m, p, K, &k) != 0) return -1;
    return bspline_knots_span(k, t, first);
}

int eval_bspline_basis(int m, int p, const double* K, double t, int d, double* basis, int* first)
{
    if (d < 0) return -1;
    int s = 0;
    if (eval_bspline_span(m, p, K, &t, &s) != 0) return -1;
    bspline_basis_derivs_in_span(p, K, t, d, s, basis);
    *first = s;
    return 0;
}

bool bspline_knots_rise(Bspline_Knots* knots)
{
    return knots_increasing(knots);
}
