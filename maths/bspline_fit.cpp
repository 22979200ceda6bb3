/*
 * Fits Bezier and B-spline curves to ordered points by least squares, chooses breaks and knots for
 * such fits, and samples, joins, evaluates and averages grids of polynomial patches. Each fit pins
 * the end poles, builds normal equations from the interior points and hands them to one small
 * elimination solver, once per coordinate. The solver overwrites its matrix, so the fits refill it
 * before each solve. Distances between points give parameters, a fit gives poles, and the error
 * pass measures the poles and may shift the parameters for another fit. Arrays are row-major and
 * results go to the caller's arrays; no state is kept between calls.
 */
#include "maths/bspline_fit.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "maths/bspline_basis.h"
#include "runtime/messages.h"

// Gauss elimination on n rows of n + 1 doubles, the last column being the right-hand side. Rows
// are never exchanged, so each diagonal element must serve as pivot in its turn. The matrix is
// overwritten even on failure, while x is written only on success.
int solve_linear_system(double* a, int n, double* x)
{
    if (n <= 0) return -1;
    const int w = n + 1;
    // The pivot limits are absolute, not relative to the size of the entries, so scaling the
    // equations changes what is refused.
    if (std::fabs(a[0]) < 1e-7) return -1;
    {
        const double piv = a[0];
        for (int c = 0; c <= n; ++c) a[c] /= piv;
    }
    // Row i - 1 already has a unit pivot here, so f times that row clears column i - 1 from every
    // row still to be solved. Only then is row i final and its own pivot fit to be judged.
    for (int i = 1; i < n; ++i) {
        const double* prev = a + (i - 1) * w;
        for (int r = i; r < n; ++r) {
            double* row = a + r * w;
            const double f = row[i - 1];
            if (f == 0.0) continue;
            for (int c = i - 1; c <= n; ++c) row[c] -= f * prev[c];
        }
        double* row = a + i * w;
        if (std::fabs(row[i]) < 1e-7) {
            // A tiny pivot is rescued by scaling only when the row is not
            // dominated by the element next to it.
            if (std::fabs(row[i]) < 1e-11 || std::fabs(row[i + 1]) > 1.0) return -1;
            // Every remaining row is scaled together with its right-hand side, so the solution
            // stays the same; only the size of the later pivots against the fixed limit changes. A
            // pivot of 5e-8 becomes 5e-4.
            for (int r = i; r < n; ++r)
                for (int c = i; c <= n; ++c) a[r * w + c] *= 10000.0;
        }
        const double piv = row[i];
        for (int c = i; c <= n; ++c) row[c] /= piv;
    }
    // Each pivot was divided to 1, so the last unknown is simply its right-hand side and the back
    // substitution below needs no division.
    x[n - 1] = a[(n - 1) * w + n];
    for (int i = n - 2; i >= 0; --i) {
        double s = a[i * w + n];
        for (int j = i + 1; j < n; ++j) s -= a[i * w + j] * x[j];
        x[i] = s;
    }
    return 0;
}

static double dist_nd(const double* a, const double* b, int dim)
{
    double s = 0.0;
    for (int k = 0; k < dim; ++k) s += (a[k] - b[k]) * (a[k] - b[k]);
    return std::sqrt(s);
}

void modified_chord_params(int n, const double* pts, int dim, double* params)
{
    if (n <= 0) return;
    params[0] = 0.0;
    if (n == 1) return;
    if (n == 2) {
        params[1] = dist_nd(pts + dim, pts, dim);
        return;
    }
    std::vector<double> h(n, 0.0);
    for (int i = 1; i <= n - 2; ++i) {
        double ab = 0.0, bb = 0.0;
        for (int k = 0; k < dim; ++k) {
            const double a = pts[i * dim + k] - pts[(i - 1) * dim + k];
            const double b = pts[(i + 1) * dim + k] - pts[(i - 1) * dim + k];
            ab += a * b;
            bb += b * b;
        }
        // s places the foot of the height on the line through both neighbours. When the neighbours
        // coincide there is no line; with s = 1 the height becomes the distance to the next point
        // instead of a division by nearly zero.
        const double s = bb > 1e-11 ? ab / bb : 1.0;
        double hh = 0.0;
        for (int k = 0; k < dim; ++k) {
            const double a = pts[i * dim + k] - pts[(i - 1) * dim + k];
            const double b = pts[(i + 1) * dim + k] - pts[(i - 1) * dim + k];
            hh += (a - s * b) * (a - s * b);
        }
        h[i] = std::sqrt(hh);
    }
    // The end points have no neighbour on one side and borrow the nearest height. At least three
    // points are present here, so h[1] and h[n - 2] have been computed.
    h[0] = h[1];
    h[n - 1] = h[n - 2];
    for (int i = 1; i <= n - 1; ++i)
        params[i] =
            params[i - 1] + dist_nd(pts + i * dim, pts + (i - 1) * dim, dim) + h[i - 1] + h[i];
}

// Row k holds the k-th powers for all n parameters: T of t, U of 1 - t. Both need m * n doubles.
// Running products give 1 for the zeroth power also when t or 1 - t is 0.
static void power_tables(int n, const double* t, int m, double* T, double* U)
{
    for (int i = 0; i < n; ++i) {
        T[i] = 1.0;
        U[i] = 1.0;
    }
    for (int k = 1; k < m; ++k)
        for (int i = 0; i < n; ++i) {
            T[k * n + i] = T[(k - 1) * n + i] * t[i];
            U[k * n + i] = U[(k - 1) * n + i] * (1.0 - t[i]);
        }
}

// Normal equations of a Bezier fit with m poles, for the rows of the free poles but with all m
// columns, so that the caller can move the known poles to the right-hand side. The binomial factor
// of the row is left out; the callers leave it out of their right-hand sides too, and the two must
// stay in step.
static void bernstein_rows(int n, const double* t, int m, int first_row, int last_row,
                           double* table, double* T, double* U)
{
    power_tables(n, t, m, T, U);
    const int d = m - 1;
    std::vector<double> bin(m);
    for (int c = 0; c <= d / 2; ++c) {
        bin[c] = binomial_coefficient(d, c);
        bin[d - c] = bin[c];
    }
    // binomial_coefficient gives 0 when n is below 1, so the single coefficient of degree 0 is set
    // by hand.
    if (d == 0) bin[0] = 1.0;
    for (int j = first_row; j <= last_row; ++j) {
        double* row = table + (j - first_row) * m;
        for (int c = 0; c < m; ++c) {
            double s = 0.0;
            // The first and last points are left out because the end poles match them directly.
            for (int i = 1; i <= n - 2; ++i)
                s += T[j * n + i] * U[(d - j) * n + i] * T[c * n + i] * U[(d - c) * n + i];
            row[c] = bin[c] * s;
        }
    }
}

// Writes m - 2 rows of m entries, row 0 belonging to pole 1. T and U stay filled on return, since
// the caller needs the same powers for its right-hand side.
int bernstein_table_fixed_ends(int n, const double* params, int m, double* table, double* T,
                               double* U)
{
    bernstein_rows(n, params, m, 1, m - 2, table, T, U);
    return 0;
}

// As with fixed ends, but two poles at either end are known, so row 0 belongs to pole 2 and there
// are m - 4 rows.
int bernstein_table_fixed_tangents(int n, const double* params, int m, double* table, double* T,
                                   double* U)
{
    bernstein_rows(n, params, m, 2, m - 3, table, T, U);
    return 0;
}

// Bezier curve of m poles on 0 .. 1, with the first and last poles set to the first and last
// points. The m - 2 inner poles minimise the squared distances at the given parameters. On -1 the
// poles may be partly written: the end poles, and the coordinates solved before the failure.
int fit_bezier_fixed_ends(const double* points, int n, const double* params, int dim, int m,
                          double* poles)
{
    if (m <= 1 || n < 1) return -1;
    const int d = m - 1;
    for (int k = 0; k < dim; ++k) {
        poles[k] = points[k];
        poles[d * dim + k] = points[(n - 1) * dim + k];
    }
    // Two poles are a straight line fixed by its ends, so any number of points from 1 up is
    // accepted; free poles need at least as many points as poles.
    if (m == 2) return 0;
    if (n < m) return -1;
    const int nf = m - 2;
    std::vector<double> table(nf * m), T(n * m), U(n * m), sys(nf * (nf + 1)), x(nf);
    bernstein_table_fixed_ends(n, params, m, table.data(), T.data(), U.data());
    // The matrix is the same for every coordinate, but it is copied from table again each time
    // because the solver destroys it along with the right-hand side.
    for (int k = 0; k < dim; ++k) {
        for (int j = 1; j <= m - 2; ++j) {
            const double* row = table.data() + (j - 1) * m;
            double* srow = sys.data() + (j - 1) * (nf + 1);
            for (int c = 1; c <= m - 2; ++c) srow[c - 1] = row[c];
            double rhs = 0.0;
            for (int i = 1; i <= n - 2; ++i)
                rhs += T[j * n + i] * U[(d - j) * n + i] * points[i * dim + k];
            // The shares of the two known end poles go to the right-hand side, leaving a square
            // system in the inner poles. With m = 4 that is two equations for poles 1 and 2.
            rhs -= row[0] * poles[k] + row[d] * poles[d * dim + k];
            srow[nf] = rhs;
        }
        if (solve_linear_system(sys.data(), nf, x.data()) != 0) return -1;
        for (int j = 1; j <= m - 2; ++j) poles[j * dim + k] = x[j - 1];
    }
    return 0;
}

// De Casteljau reduction that stops at two points, whose blend is the curve point and whose
// difference times the degree is the derivative. out takes dim doubles of point, then dim of
// derivative. Reducing from the nearer end makes t = 0 and t = 1 return the end poles exactly. If
// the work area cannot be allocated, out is all zero.
void eval_bezier_nd_point_deriv(const double* poles, int degree, int dim, double t, double* out)
{
    const int count = (degree + 1) * dim;
    double local[64];
    double* w = count <= 64 ? local : static_cast<double*>(std::malloc(sizeof(double) * count));
    if (!w) {
        for (int k = 0; k < 2 * dim; ++k) out[k] = 0.0;
        return;
    }
    std::memcpy(w, poles, sizeof(double) * count);
    if (degree == 0) {
        for (int k = 0; k < dim; ++k) {
            out[k] = w[k];
            out[dim + k] = 0.0;
        }
    } else if (t < 0.5) {
        // Reduce towards the first pole; after degree - 1 levels two points remain.
        for (int l = 1; l < degree; ++l)
            for (int i = 0; i <= degree - l; ++i)
                for (int k = 0; k < dim; ++k)
                    w[i * dim + k] += t * (w[(i + 1) * dim + k] - w[i * dim + k]);
        // The loops above ran upwards, so each w[i + 1] read was still of the previous level. The
        // last two points now lie in slots 0 and 1.
        for (int k = 0; k < dim; ++k) {
            const double a = w[k], b = w[dim + k];
            out[k] = a + t * (b - a);
            out[dim + k] = degree * (b - a);
        }
    } else {
        const double s = 1.0 - t;
        // This is the mirror image: i must run downwards so that w[i - 1] is still of the previous
        // level, and the last two points end in slots degree - 1 and degree.
        for (int l = 1; l < degree; ++l)
            for (int i = degree; i >= l; --i)
                for (int k = 0; k < dim; ++k)
                    w[i * dim + k] += s * (w[(i - 1) * dim + k] - w[i * dim + k]);
        for (int k = 0; k < dim; ++k) {
            const double a = w[(degree - 1) * dim + k], b = w[degree * dim + k];
            out[k] = b + s * (a - b);
            out[dim + k] = degree * (b - a);
        }
    }
    if (w != local) std::free(w);
}

// Measures the fit at each parameter and then moves the parameter one step towards the foot of its
// point on the curve. The errors reported therefore belong to the parameters as they were on
// entry, and the distance is squared, to be compared with a squared tolerance.
void bezier_fit_error(const double* poles, int m, int n, const double* points, int dim,
                      double* params, double* max_correction, double* max_sq_distance)
{
    *max_correction = 0.0;
    *max_sq_distance = 0.0;
    double bd[2 * 8];
    std::vector<double> big;
    double* b = bd;
    if (dim > 8) {
        big.resize(2 * dim);
        b = big.data();
    }
    for (int i = 0; i < n; ++i) {
        eval_bezier_nd_point_deriv(poles, m - 1, dim, params[i], b);
        double eb = 0.0, bb = 0.0, ee = 0.0;
        for (int k = 0; k < dim; ++k) {
            const double e = points[i * dim + k] - b[k];
            eb += e * b[dim + k];
            bb += b[dim + k] * b[dim + k];
            ee += e * e;
        }
        // First-order step: the error vector projected on the derivative, over the squared
        // derivative length. Where the derivative vanishes no direction exists and the parameter
        // stays.
        const double c = bb > 0.0 ? eb / bb : 0.0;
        // A step is taken only if the parameter stays strictly between its neighbours, so
        // ascending parameters remain ascending. The lower neighbour has already been moved in
        // this pass. The first parameter can only grow and the last can only shrink.
        if (c > 0.0 && i < n - 1 && params[i] + c < params[i + 1])
            params[i] += c;
        else if (c < 0.0 && i > 0 && params[i] + c > params[i - 1])
            params[i] += c;
        if (c > *max_correction) *max_correction = c;
        if (ee > *max_sq_distance) *max_sq_distance = ee;
    }
}

// Coefficient k is the binomial of degree over k times the k-th forward difference of the poles at
// pole 0. Poles 0, 1, 4 of degree 2 give 0, 2 * (1 - 0) = 2 and 0 - 2 + 4 = 2, that is 2t + 2t^2,
// which is 4 at t = 1.
void bezier_to_power_basis(const double* poles, int degree, int dim, double* coefficients)
{
    for (int k = 0; k <= degree; ++k) {
        const double ck = k == 0 ? 1.0 : binomial_coefficient(degree, k);
        for (int c = 0; c < dim; ++c) {
            double s = 0.0;
            for (int i = 0; i <= k; ++i) {
                const double sign = ((k - i) % 2) ? -1.0 : 1.0;
                const double cki = (i == 0 || i == k) ? 1.0 : binomial_coefficient(k, i);
                s += sign * cki * poles[i * dim + c];
            }
            coefficients[k * dim + c] = ck * s;
        }
    }
}

// Length of the terms above cubic of a power-basis polynomial at s.
static double high_terms(const std::vector<double>& a, int degree, int dim, double s)
{
    double e[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // Starting from the cube lets the first pass, j = 4, multiply up to the fourth power. Below
    // degree 4 the loop does not run and the length is 0.
    double sp = s * s * s;
    for (int j = 4; j <= degree; ++j) {
        sp *= s;
        for (int c = 0; c < dim && c < 8; ++c) e[c] += a[j * dim + c] * sp;
    }
    double len = 0.0;
    for (int c = 0; c < dim && c < 8; ++c) len += e[c] * e[c];
    return std::sqrt(len);
}

// Re-expands the power-basis coefficients about s (Taylor coefficients).
static void reexpand(std::vector<double>& a, int degree, int dim, double s)
{
    std::vector<double> b(a.size(), 0.0);
    for (int j = 0; j <= degree; ++j)
        for (int i = j; i <= degree; ++i) {
            // Coefficient j about s collects binomial(i, j) * s^(i - j) from each old coefficient
            // i >= j. The case i == j is set to 1 directly, which also covers 0 over 0, where
            // binomial_coefficient gives 0.
            const double f = (i == j ? 1.0 : binomial_coefficient(i, j)) * std::pow(s, i - j);
            for (int c = 0; c < dim; ++c) b[j * dim + c] += f * a[i * dim + c];
        }
    a.swap(b);
}

// Cuts 0 .. 1 into stretches on which the curve stays close to a cubic: it walks in steps of one
// percent and breaks where the terms above cubic pass 2 * tol. Breaks are held as whole percents,
// strictly ascending from 0 to 100, so breaks needs room for up to 101 values.
void find_fit_segment_breaks(const double* poles, int m, double tol, int dim, int* count,
                             double* breaks)
{
    const int degree = m - 1;
    std::vector<double> a((degree + 1) * dim);
    bezier_to_power_basis(poles, degree, dim, a.data());
    int pct[110];
    int nb = 0;
    pct[nb++] = 0;
    double s = 0.0;
    int L = 0;
    for (int k = 1; k <= 100; ++k) {
        s += 0.01;
        if (high_terms(a, degree, dim, s) > 2.0 * tol) {
            // The break goes to the last step that still passed, and the loop then tests step k
            // again from the new origin. If that step is the previous break itself, the break
            // stays at k, so every break moves forward at least one percent.
            if (L + 1 < k) {
                k -= 1;
                s -= 0.01;
            }
            pct[nb++] = k;
            L = k;
            // The expansion must move to the new break, because the terms above cubic are measured
            // from the start of the current stretch.
            reexpand(a, degree, dim, s);
            s = 0.0;
        }
    }
    // Size of the high terms at the far end of the last stretch, which is 100 - L percent long and
    // already expanded about L.
    const double e_end = high_terms(a, degree, dim, (100 - L) * 0.01);
    if (nb == 1) {
        pct[nb++] = 100;
    } else if (L >= 99) {
        // A break at 99 or 100 would leave a last stretch of one percent or none, so it becomes
        // the end itself.
        pct[nb - 1] = 100;
    } else {
        const int Lp = pct[nb - 2];
        // True when the last stretch is at least as long as the one before it; the end is then
        // simply appended.
        if (101 - L > L - Lp) {
            pct[nb++] = 100;
        } else {
            // A short last stretch is lengthened by moving its start back, at most to the middle
            // between Lp and the end. With Lp = 0 and L = 70 the break tries 69 down to 50; if 64
            // is the first to exceed the limit, it settles at 65.
            int b = (100 + Lp) / 2;
            if (b > L - 1) b = L - 1;
            bool placed = false;
            for (int kp = L - 1, idx = 1; kp >= b; --kp, ++idx) {
                if (e_end + high_terms(a, degree, dim, 0.01 * idx) > 2.0 * tol) {
                    pct[nb - 1] = kp + 1;
                    placed = true;
                    break;
                }
            }
            if (!placed) pct[nb - 1] = b;
            pct[nb++] = 100;
        }
    }
    for (int i = 0; i < nb; ++i) breaks[i] = pct[i] * 0.01;
    *count = nb;
}

// Closes the gap and keeps the order; the slot after the new end keeps its old value.
static void remove_at(double* q, int* count, int k)
{
    for (int i = k; i < *count - 1; ++i) q[i] = q[i + 1];
    *count -= 1;
}

// Adjusts ascending breaks q in place to the ascending parameters t, so that a fit has data for
// its spans. Breaks 0, 0.2, 0.4, 1 with data 0, 0.5, 0.6, 1 first lose 0.2, then 0.4 moves to
// 0.51, and the last step removes that too, since four points allow only two breaks.
void snap_knots_to_params(int* count, double* q, int n, const double* t)
{
    // 1. every interior break needs data between its neighbours
    int di = 0;
    // di only moves forward because both lists ascend. After a removal k stays, as the next break
    // has slid into its place.
    for (int k = 1; k < *count - 1;) {
        while (di < n && t[di] <= q[k - 1]) ++di;
        if (di < n && t[di] < q[k + 1]) {
            ++k;
        } else {
            remove_at(q, count, k);
        }
    }
    // 2. ... and data between itself and the break before it
    di = 0;
    for (int k = 1; k < *count - 1; ++k) {
        while (di < n && t[di] <= q[k - 1]) ++di;
        if (di < n && t[di] < q[k]) continue;
        const double tl = di < n ? t[di] : 1.0;
        // The next whole percent strictly above the datum, so that the datum falls below the moved
        // break: 0.437 gives 44 and 0.5 gives 51.
        const int g = static_cast<int>(100.0 * tl + 1.0);
        if (g <= 100) {
            const double shift = g / 100.0 - q[k];
            q[k] = g / 100.0;
            // The break before follows by half the distance, so the stretch between the two does
            // not take the whole change.
            if (k > 1) q[k - 1] += 0.5 * shift;
        } else {
            // No percent below the end lies above the datum, so this break becomes the end and the
            // later ones are dropped.
            q[k] = 1.0;
            *count = k + 1;
            break;
        }
        while (k + 1 < *count - 1 && q[k + 1] < q[k]) remove_at(q, count, k + 1);
    }
    // 3. the last interior break must lie below the last interior datum
    for (int r = 0; r < *count - 2 && n >= 2;) {
        if (q[*count - 2] > t[n - 2]) {
            remove_at(q, count, *count - 2);
            ++r;
        } else {
            break;
        }
    }
    // 4. no more breaks than the data can carry
    while (*count > n - 2 && *count > 2) {
        // The interior break whose two neighbours lie closest together goes first, as its removal
        // makes the shortest merged stretch. On equal widths the earlier one goes. The two end
        // breaks are never candidates.
        int best = 1;
        double bw = q[2] - q[0];
        for (int e = 2; e <= *count - 2; ++e) {
            const double w = q[e + 1] - q[e - 1];
            if (w < bw) {
                bw = w;
                best = e;
            }
        }
        remove_at(q, count, best);
    }
}

// Repeats each end break e times and each interior break r times. Breaks 0, 0.5, 1 with e = 3 and
// r = 1 give 0, 0, 0, 0.5, 1, 1, 1: seven knots, which for degree 3 means five control points. The
// array is malloc'ed and the caller frees it; on allocation failure the count is 0 and the pointer
// null.
void build_knot_vector(int break_count, const double* breaks, int e, int r, int* knot_count,
                       double** knots)
{
    const int nk = 2 * e + r * (break_count > 2 ? break_count - 2 : 0);
    *knot_count = 0;
    *knots = nullptr;
    double* k = static_cast<double*>(std::malloc(sizeof(double) * (nk > 0 ? nk : 1)));
    if (!k) return;
    int c = 0;
    for (int i = 0; i < e; ++i) k[c++] = breaks[0];
    for (int b = 1; b < break_count - 1; ++b)
        for (int i = 0; i < r; ++i) k[c++] = breaks[b];
    for (int i = 0; i < e; ++i) k[c++] = breaks[break_count - 1];
    *knot_count = c;
    *knots = k;
}

// Least squares for c poles on a given knot vector, the first and last poles being set to the
// first and last points. Returns -1 for refused parameters, a pole count that does not suit the
// knots, or a system without usable pivots; coordinates solved before such a failure are already
// in poles.
int fit_bspline_least_squares(int n, const double* points, const double* params, int degree,
                              int dim, int knot_count, const double* knots, int c, double* poles)
{
    if (c < 2 || n < 2 || degree < 1 || degree > kBsplineMaxDegree) return -1;
    std::vector<double> N(static_cast<size_t>(n) * c, 0.0);
    std::vector<double> basis(degree + 1);
    for (int i = 0; i < n; ++i) {
        int first = 0;
        if (eval_bspline_basis(knot_count, degree, knots, params[i], 0, basis.data(), &first) != 0)
            return -1;
        // Guards the write below: a span whose last pole is at or beyond c would spill into the
        // next row of N or past its end.
        if (first < 0 || first + degree >= c) return -1;
        for (int j = 0; j <= degree; ++j) N[static_cast<size_t>(i) * c + first + j] = basis[j];
    }
    std::vector<double> M(static_cast<size_t>(c) * c, 0.0);
    // The first and last rows are plain identities, so the solver returns the end points unchanged
    // as end poles and the inner equations take them into account during elimination.
    M[0] = 1.0;
    M[static_cast<size_t>(c - 1) * c + c - 1] = 1.0;
    for (int j = 1; j <= c - 2; ++j)
        for (int x = 0; x < c; ++x) {
            double s = 0.0;
            for (int i = 1; i <= n - 2; ++i)
                s += N[static_cast<size_t>(i) * c + x] * N[static_cast<size_t>(i) * c + j];
            M[static_cast<size_t>(j) * c + x] = s;
        }
    // M is built once; sys is a fresh copy for each coordinate, since solving overwrites it.
    std::vector<double> sys(static_cast<size_t>(c) * (c + 1)), x(c);
    for (int k = 0; k < dim; ++k) {
        for (int j = 0; j < c; ++j) {
            for (int col = 0; col < c; ++col)
                sys[static_cast<size_t>(j) * (c + 1) + col] = M[static_cast<size_t>(j) * c + col];
            double rhs = 0.0;
            if (j == 0) {
                rhs = points[k];
            } else if (j == c - 1) {
                rhs = points[(n - 1) * dim + k];
            } else {
                for (int i = 1; i <= n - 2; ++i)
                    rhs += N[static_cast<size_t>(i) * c + j] * points[i * dim + k];
            }
            sys[static_cast<size_t>(j) * (c + 1) + c] = rhs;
        }
        if (solve_linear_system(sys.data(), c, x.data()) != 0) return -1;
        for (int j = 0; j < c; ++j) poles[j * dim + k] = x[j];
    }
    return 0;
}

// Fits a single Bezier curve of c poles on 0 .. 1 with given end points and end derivatives. Both
// tangents point along increasing parameter, which is why T1 is subtracted at the far end. The c -
// 4 poles between are solved by least squares.
int fit_bspline_with_end_tangents(const double* X, int a, const double* t, const double* T0,
                                  const double* T1, int dim, int c, double* P)
{
    if (c <= 3) return -1;
    const int d = c - 1;
    for (int k = 0; k < dim; ++k) {
        P[k] = X[k];
        // The end derivative of a Bezier curve is d times the difference of its first two poles,
        // so the second pole lies T0 / d from the first. With c = 4 that is a third of the
        // tangent.
        P[dim + k] = X[k] + T0[k] / d;
        P[(c - 1) * dim + k] = X[(a - 1) * dim + k];
        P[(c - 2) * dim + k] = X[(a - 1) * dim + k] - T1[k] / d;
    }
    // Four poles are fully determined by the ends and tangents; the inner points are not looked
    // at.
    if (c == 4) return 0;
    if (a < c) return -1;
    const int nf = c - 4;
    std::vector<double> table(nf * c), T(a * c), U(a * c), sys(nf * (nf + 1)), x(nf);
    bernstein_table_fixed_tangents(a, t, c, table.data(), T.data(), U.data());
    for (int k = 0; k < dim; ++k) {
        for (int j = 2; j <= c - 3; ++j) {
            const double* row = table.data() + (j - 2) * c;
            double* srow = sys.data() + (j - 2) * (nf + 1);
            for (int col = 2; col <= c - 3; ++col) srow[col - 2] = row[col];
            double rhs = 0.0;
            for (int l = 1; l <= a - 2; ++l)
                rhs += T[j * a + l] * U[(d - j) * a + l] * X[l * dim + k];
            // Four known poles, two at each end, move to the right-hand side; with fixed ends
            // alone there are two.
            rhs -= row[0] * P[k] + row[1] * P[dim + k] + row[c - 2] * P[(c - 2) * dim + k] +
                   row[c - 1] * P[(c - 1) * dim + k];
            srow[nf] = rhs;
        }
        if (solve_linear_system(sys.data(), nf, x.data()) != 0) return -1;
        for (int j = 2; j <= c - 3; ++j) P[j * dim + k] = x[j - 2];
    }
    return 0;
}

// Largest distance, not squared, between the points and a Bezier curve of c poles at the given
// parameters. Unlike bezier_fit_error it leaves the parameters as they are.
int bspline_fit_error(const double* X, int a, const double* t, int dim, int c, const double* poles,
                      double* error)
{
    double best = 0.0;
    double local[16];
    std::vector<double> big;
    double* b = local;
    if (2 * dim > 16) {
        big.resize(2 * dim);
        b = big.data();
    }
    for (int i = 0; i < a; ++i) {
        eval_bezier_nd_point_deriv(poles, c - 1, dim, t[i], b);
        double s = 0.0;
        for (int k = 0; k < dim; ++k) s += (X[i * dim + k] - b[k]) * (X[i * dim + k] - b[k]);
        if (s > best) best = s;
    }
    *error = std::sqrt(best);
    return 0;
}

// Turns a grid of nu by nv power-basis patches into rows of curves. Coefficient u^r v^m of patch
// (i, j) is at (i + nu * j) * g * h + r + m * g. Mode 1 fixes v and leaves polynomials in u; any
// other mode fixes u and leaves polynomials in v. The rows have the layout that
// patch_boundary_continuity reads.
void sample_patch_grid_isocurves(int mode, int nu, int nv, int g, int h, const double* X,
                                 const double* Y, const double* Z, double* oX, double* oY,
                                 double* oZ, int* row_count)
{
    const double* in[3] = {X, Y, Z};
    double* out[3] = {oX, oY, oZ};
    const int block = g * h;
    int rows = 0;
    if (mode == 1) {
        const int width = nu * g;
        for (int j = 0; j < nv; ++j) {
            // The last sample of a patch lies on the same edge as the first of the next one, so
            // only the final patch emits it. Two patches with h = 4 give 3 + 4 = 7 rows.
            const int last = (j == nv - 1) ? h - 1 : h - 2;
            for (int k = 0; k <= last; ++k) {
                const double v = h > 1 ? static_cast<double>(k) / (h - 1) : 0.0;
                for (int i = 0; i < nu; ++i) {
                    const int base = (i + nu * j) * block;
                    for (int r = 0; r < g; ++r)
                        for (int c = 0; c < 3; ++c) {
                            double s = 0.0, vp = 1.0;
                            // Summing over the powers of v leaves the coefficient of u^r on this
                            // row, not a point.
                            for (int m = 0; m < h; ++m, vp *= v) s += in[c][base + r + m * g] * vp;
                            out[c][rows * width + i * g + r] = s;
                        }
                }
                ++rows;
            }
        }
    } else {
        const int width = nv * h;
        for (int i = 0; i < nu; ++i) {
            const int last = (i == nu - 1) ? g - 1 : g - 2;
            for (int k = 0; k <= last; ++k) {
                const double u = g > 1 ? static_cast<double>(k) / (g - 1) : 0.0;
                for (int j = 0; j < nv; ++j) {
                    const int base = (i + nu * j) * block;
                    for (int m = 0; m < h; ++m)
                        for (int c = 0; c < 3; ++c) {
                            double s = 0.0, up = 1.0;
                            for (int r = 0; r < g; ++r, up *= u) s += in[c][base + r + m * g] * up;
                            out[c][rows * width + j * h + m] = s;
                        }
                }
                ++rows;
            }
        }
    }
    *row_count = rows;
}

static double factorial(int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i) f *= i;
    return f;
}

namespace {

// Power-basis coefficients of the patches: coordinate c of row row, patch
// patch, power r.
struct Patch_Coefs {
    const double* in[3];
    int width, q;
    double at(int c, int row, int patch, int r) const
    {
        return in[c][row * width + patch * (q + 1) + r];
    }
};

// Squared misfit of the first derivatives d2 - ratio d1 across a join.
double join_misfit(const double* d1, const double* d2, double ratio, int q)
{
    double e = 0.0;
    for (int c = 0; c < 3; ++c) {
        // The derivative of a Bezier curve is its degree times a pole difference, so dividing by q
        // turns the misfit into a length between poles that can be held against the tolerance.
        const double v = (d2[c] - ratio * d1[c]) / q;
        e += v * v;
    }
    return e;
}

// The join between patches j and j + 1: the parameter ratio from the first
// row with usable derivatives on both sides (next break s[j + 2]), and
// whether every usable row joins with C1 continuity at that ratio.
bool c1_join(const Patch_Coefs& k, int R, int j, double tol2, double* ratio, double* s)
{
    bool found = false;
    for (int row = 0; row < R; ++row) {
        double d1[3], d2[3], n1 = 0.0, n2 = 0.0;
        for (int c = 0; c < 3; ++c) {
            // Derivative at the end of patch j, local parameter 1: the sum of r times coefficient
            // r. At the start of the next patch, local parameter 0, only coefficient 1 is left.
            double v = 0.0;
            for (int r = 1; r <= k.q; ++r) v += r * k.at(c, row, j, r);
            d1[c] = v;
            d2[c] = k.at(c, row, j + 1, 1);
            n1 += d1[c] * d1[c];
            n2 += d2[c] * d2[c];
        }
        // Rows with a nearly vanishing derivative on either side, such as a collapsed edge, say
        // nothing about the ratio and are passed over.
        if (!(n1 > 1e-6 && n2 > 1e-6)) continue;
        if (found) {
            if (join_misfit(d1, d2, ratio[j], k.q) > tol2) return false;
            continue;
        }
        found = true;
        // The least-squares ratio of the two derivatives, which is also the ratio of the interval
        // widths. For d1 = (1, 0, 0) and d2 = (2, 0, 0) it is 2, so breaks 0, 1 are followed by 3.
        ratio[j] = (d1[0] * d2[0] + d1[1] * d2[1] + d1[2] * d2[2]) / n1;
        s[j + 2] = s[j + 1] + ratio[j] * (s[j + 1] - s[j]);
        if (join_misfit(d1, d2, ratio[j], k.q) > tol2) {
            // The directions do not agree, so the join is not C1; the ratio of the derivative
            // lengths still gives the next interval a sensible width.
            ratio[j] = std::sqrt(n2) / std::sqrt(n1);
            s[j + 2] = s[j + 1] + ratio[j] * (s[j + 1] - s[j]);
            return false;
        }
    }
    if (!found) {
        ratio[j] = 1.0;
        s[j + 2] = s[j + 1] + (s[j + 1] - s[j]);
    }
    return found;
}

// Whether the i-th derivatives join across j on every row at the ratio.
bool ci_join(const Patch_Coefs& k, int R, int j, int i, double ratio, double tol2)
{
    const int q = k.q;
    const double scale = factorial(q) / factorial(q - i);
    // A change of interval width by ratio scales the i-th derivative by its i-th power. Dividing
    // by i! allows comparison with the bare coefficient i of the next patch.
    const double ri = std::pow(ratio, i) / factorial(i);
    for (int row = 0; row < R; ++row) {
        double e = 0.0;
        for (int c = 0; c < 3; ++c) {
            double dend = 0.0;
            // The i-th derivative at local parameter 1. For i = 2 and q = 3 this is 2 times
            // coefficient 2 plus 6 times coefficient 3.
            for (int r = i; r <= q; ++r)
                dend += factorial(r) / factorial(r - i) * k.at(c, row, j, r);
            const double v = (k.at(c, row, j + 1, i) - dend * ri) * scale;
            e += v * v;
        }
        if (e > tol2) return false;
    }
    return true;
}

} // namespace

// Finds breaks s (N + 1 values, starting 0, 1) for a strip of N patches of degree q, and for each
// join the highest order of continuity shared by all R rows, at most q - 1. orders[N - 1] has no
// join after it and stays 0.
int patch_boundary_continuity(int R, int N, int q, const double* X, const double* Y,
                              const double* Z, double tol, double* s, int* orders)
{
    const Patch_Coefs k{{X, Y, Z}, N * (q + 1), q};
    std::vector<double> ratio(N > 0 ? N : 1, 1.0);
    s[0] = 0.0;
    if (N >= 1) s[1] = 1.0;
    for (int j = 0; j < N; ++j) orders[j] = 0;
    const double tol2 = tol * tol;
    // Joins go in ascending order because each sets the break the next one starts from. c1_join
    // stands first in the condition since it must fill ratio and s even when q is 1.
    for (int j = 0; j + 1 < N; ++j)
        orders[j] = (c1_join(k, R, j, tol2, ratio.data(), s) && q >= 2) ? 1 : 0;
    // A join is tested for order i only if it reached i - 1, so a failure at one order ends its
    // climb.
    for (int i = 2; i <= q - 1; ++i)
        for (int j = 0; j + 1 < N; ++j)
            if (orders[j] == i - 1 && ci_join(k, R, j, i, ratio[j], tol2)) orders[j] = i;
    return 0;
}

// Evaluates the patches at nu * g by nv * h parameter pairs, three doubles per point, with u
// running fastest. The whole part of a parameter picks the patch and the rest is the local
// parameter.
void eval_patch_grid(int nu, int nv, int g, int h, const double* up, const double* vp,
                     const double* X, const double* Y, const double* Z, double* out)
{
    const double* in[3] = {X, Y, Z};
    const int nuu = nu * g, nvv = nv * h;
    for (int b = 0; b < nvv; ++b) {
        int iv = static_cast<int>(vp[b]);
        // The far edge belongs to the last patch: with nv = 3, a parameter of 3.0 gives patch 2
        // and local value 1. Parameters outside the grid extend the border patches.
        if (iv > nv - 1) iv = nv - 1;
        if (iv < 0) iv = 0;
        const double vl = vp[b] - iv;
        for (int a = 0; a < nuu; ++a) {
            int iu = static_cast<int>(up[a]);
            if (iu > nu - 1) iu = nu - 1;
            if (iu < 0) iu = 0;
            const double ul = up[a] - iu;
            const int base = (iu + nu * iv) * g * h;
            double* o = out + (static_cast<size_t>(b) * nuu + a) * 3;
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0, vpow = 1.0;
                for (int m = 0; m < h; ++m, vpow *= vl) {
                    double upow = 1.0;
                    for (int r = 0; r < g; ++r, upow *= ul)
                        sum += in[c][base + r + m * g] * upow * vpow;
                }
                o[c] = sum;
            }
        }
    }
}

// How the shared averaging reads its points and reports an undefined pole.
struct Pole_Averaging {
    bool along_u;       // items are points of a row, else whole rows
    bool error_channel; // "Pole not defined" on the error channel, else info
};

// Shared averaging: groups of k "items" of item_len doubles per patch, laid
// out per outer row; global items replace them.
static int average_poles(int patch_count, int k, const double* matrices, const double* weights,
                         const int* first_index, int outer, int global_count, double* points,
                         Pole_Averaging how)
{
    const bool along_u = how.along_u;
    // along u: outer = rows, item = one point (3 doubles), a row holds
    // patch_count * k items on entry and global_count on return.
    // along v: outer = points per row, item = one row; the array holds
    // patch_count * k rows on entry and global_count rows on return.
    std::vector<double> acc(static_cast<size_t>(outer) * global_count * 3, 0.0);
    // Sums go to separate arrays because points is both input and output and its layout changes.
    // Until every check below has passed, points is untouched, so -1 leaves the input intact.
    std::vector<double> wsum(global_count, 0.0);
    for (int p = 0; p < patch_count; ++p) {
        const double* M = matrices + static_cast<size_t>(p) * k * k;
        const double* W = weights + static_cast<size_t>(p) * k;
        const int g0 = first_index[p];
        // Row a of the patch matrix combines the k items of the patch into one pole, which is
        // added with weight W[a] to global pole first_index[p] + a. Patches that share a global
        // pole are averaged there: 2 with weight 1 and 4 with weight 3 give 14 / 4 = 3.5.
        for (int a = 0; a < k; ++a) {
            const int gi = g0 + a;
            if (gi < 0 || gi >= global_count) return -1;
            wsum[gi] += W[a];
            for (int o = 0; o < outer; ++o) {
                double v[3] = {0.0, 0.0, 0.0};
                for (int b = 0; b < k; ++b) {
                    const int item = p * k + b;
                    const double* src =
                        along_u ? points + (static_cast<size_t>(o) * patch_count * k + item) * 3
                                : points + (static_cast<size_t>(item) * outer + o) * 3;
                    for (int c = 0; c < 3; ++c) v[c] += M[a * k + b] * src[c];
                }
                double* dst = along_u ? &acc[(static_cast<size_t>(o) * global_count + gi) * 3]
                                      : &acc[(static_cast<size_t>(gi) * outer + o) * 3];
                for (int c = 0; c < 3; ++c) dst[c] += W[a] * v[c];
            }
        }
    }
    for (int gi = 0; gi < global_count; ++gi) {
        // A pole that received almost no weight has no value, and dividing by the sum would only
        // blow up noise.
        if (wsum[gi] < 0.001) {
            if (how.error_channel)
                print_error_message("Pole not defined %d\n", gi);
            else
                print_info_message("Pole not defined %d\n", gi);
            return -1;
        }
    }
    for (size_t i = 0; i < acc.size() / 3; ++i) {
        // Along u the global pole runs fastest within a row; along v each pole is a whole row of
        // outer points. The weight sum is picked accordingly.
        const int gi = along_u ? static_cast<int>(i % global_count) : static_cast<int>(i / outer);
        for (int c = 0; c < 3; ++c) points[i * 3 + c] = acc[i * 3 + c] / wsum[gi];
    }
    return 0;
}

// Averages within each row, so the rows shrink from patch_count * k points to global_count and
// move closer together in points.
int average_patch_poles_u(int patch_count, int k, const double* matrices, const double* weights,
                          const int* first_index, int row_count, int global_count, double* points)
{
    return average_poles(patch_count, k, matrices, weights, first_index, row_count, global_count,
                         points, Pole_Averaging{true, false});
}

// Averages whole rows. row_count is passed on as the outer count, which in this direction is the
// number of points in a row.
int average_patch_poles_v(int patch_count, int k, const double* matrices, const double* weights,
                          const int* first_index, int row_count, int global_count, double* points)
{
    return average_poles(patch_count, k, matrices, weights, first_index, row_count, global_count,
                         points, Pole_Averaging{false, true});
}
