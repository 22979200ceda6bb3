// The fits across the cuts of a fillet: one Bezier span per row of arc control points, or a C1
// B-spline of several spans.
#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/write/conversion/face_prep/fillet_surfaces.h"
#include "catia4/write/elements/surfaces/rational_patches.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// Fits the rows of a net, each a run of n points across the cuts, with one common degree for all
// rows. Both entry points walk the rows in order, and when a row misses the tolerance they raise
// the shared degree and try that row again. Rows fitted before the last raise are then fitted once
// more, since their poles belong to a lower degree. The one-span fit can also give up samples from
// the end and report how many it covered; the fit with several spans may instead adjust the shared
// parameters once.
constexpr int DIM = 3;
constexpr double COVERED_FLOOR = 1.5;     // times the maximum degree: fewer samples fail
constexpr double CORRECTION_BAND = 100.0; // squared distances below 100 e^2 get corrected
constexpr double CORRECTION_LIMIT = 0.1;  // of the gap to a neighbouring parameter

const double* row_of(const double* net, int n, int r)
{
    return net + static_cast<size_t>(DIM) * n * r;
}

// The first i parameters over 0 .. 1.
std::vector<double> normalised(const double* params, int i)
{
    std::vector<double> t(i);
    // Reads the first and last entry, so i must be at least 1. Coinciding ends would divide by
    // zero and give zeros instead.
    const double span = params[i - 1] - params[0];
    for (int k = 0; k < i; ++k) t[k] = span > 0.0 ? (params[k] - params[0]) / span : 0.0;
    // Set outright, so rounding cannot leave the last parameter beside 1.
    if (i > 0) t[i - 1] = 1.0;
    return t;
}

int covered_drop(int i)
{
    // Long runs shrink faster: 120 samples become 110, 60 become 55, 30 become 27, and from 25
    // down one goes at a time.
    return i > 100 ? 10 : i > 50 ? 5 : i > 25 ? 3 : 1;
}

// t and table depend on both i and d, so rebuild must follow every change of either before the
// next fit.
struct Single_Fit {
    const double* net;
    int n, i, d;
    std::vector<double> t;
    Bezier_Fit_Table table;
    bool rebuild(const double* params)
    {
        t = normalised(params, i);
        return make_bezier_fit_table(i, t.data(), d + 1, false, &table) == 0;
    }
    // Row r fitted over the covered samples; its largest distance.
    bool fit(int r, double* poles, double* error)
    {
        // The row is located with the full n even when fewer samples are covered; i limits just
        // how many of its points are read.
        const double* row = row_of(net, n, r);
        if (fit_bezier_ends_table(row, i, DIM, d + 1, table, poles) != 0) return false;
        return bspline_fit_error(row, i, t.data(), DIM, d + 1, poles, error) == 0;
    }
};

} // namespace

int fit_single_bezier_rows(const double* net, int rows, int n, const double* params, double tol,
                           int max_degree, int* covered, int* degree, double* out)
{
    Single_Fit f{net, n, *covered, *degree, {}, {}};
    const size_t stride = static_cast<size_t>(DIM) * (max_degree + 1);
    if (f.i < 2 || f.d < 1 || !f.rebuild(params)) return -1;
    // The last row that forced a change. Rows before it hold poles of an earlier degree or sample
    // count.
    int last_change = 0;
    bool dropped = false;
    for (int r = 0; r < rows;) {
        double error = 0.0;
        if (!f.fit(r, out + stride * r, &error)) return -1;
        if (!(error > tol)) {
            ++r;
            continue;
        }
        // Raising the degree comes first; samples are given up once the maximum degree is reached.
        // The row index does not advance, so the same row is tried again.
        if (f.d < max_degree) {
            ++f.d;
        } else {
            if (f.i <= COVERED_FLOOR * max_degree) return -1;
            f.i -= covered_drop(f.i);
            dropped = true;
        }
        last_change = r;
        if (!f.rebuild(params)) return -1;
    }
    *degree = f.d;
    *covered = f.i;
    // If the change came at row 0, no earlier row is outdated. After a drop the earlier rows are
    // not refitted, because the caller builds a surface just when all n samples are covered.
    if (last_change == 0 || dropped) return 0;
    // Brings the earlier rows to the final degree, as one surface needs a single degree for all of
    // them.
    for (int r = 0; r < last_change; ++r) {
        double error = 0.0;
        if (!f.fit(r, out + stride * r, &error) || error > tol) return -1;
    }
    *covered = n;
    return 0;
}

int max_squared_fit_error(const double* points, int n, const double* params, int degree,
                          const double* knots, int count, const double* poles, double* error)
{
    // Stays squared, so callers compare it with the squared tolerance or take the root. Deviation
    // between the samples is not measured.
    double largest = 0.0;
    for (int k = 0; k < n; ++k) {
        double c[DIM];
        if (eval_bspline_curve_derivs(poles, count, degree, knots, 0, nullptr, DIM, 0, params[k],
                                      c) != 0)
            return -1;
        double q = 0.0;
        for (int j = 0; j < DIM; ++j)
            q += (points[DIM * k + j] - c[j]) * (points[DIM * k + j] - c[j]);
        largest = std::max(largest, q);
    }
    *error = largest;
    return 0;
}

namespace {

// d times b0, d - 1 times each interior break, d times bN.
std::vector<double> span_knots(const double* breaks, int spans, int d)
{
    std::vector<double> k(d, breaks[0]);
    for (int s = 1; s < spans; ++s) k.insert(k.end(), d - 1, breaks[s]);
    k.insert(k.end(), d, breaks[spans]);
    return k;
}

// params is the caller's own array, so correct changes it for every row and for later calls. knots
// must be rebuilt whenever d changes.
struct Multi_Fit {
    const double* net;
    int n, spans, d;
    double* params;
    std::vector<double> knots;
    // The pole count for spans with one continuous derivative: 3 spans of degree 4 give 3 * 3 + 2
    // = 11.
    int count() const { return spans * (d - 1) + 2; }
    bool fit(int r, double* poles, double* q)
    {
        const double* row = row_of(net, n, r);
        if (fit_bspline_least_squares(n, row, params, d, DIM, static_cast<int>(knots.size()),
                                      knots.data(), count(), poles) != 0)
            return false;
        return max_squared_fit_error(row, n, params, d, knots.data(), count(), poles, q) == 0;
    }
    // Each interior parameter moved once towards its foot on the fitted curve.
    bool correct(int r, const double* poles)
    {
        const double* row = row_of(net, n, r);
        // The first and last parameters stay fixed, so the range keeps matching the outer breaks.
        for (int k = 1; k <= n - 2; ++k) {
            // Holds the curve point in its first three entries and the first derivative in the
            // next three.
            double c[2 * DIM];
            if (eval_bspline_curve_derivs(poles, count(), d, knots.data(), 0, nullptr, DIM, 1,
                                          params[k], c) != 0)
                return false;
            double along = 0.0, dd = 0.0;
            for (int j = 0; j < DIM; ++j) {
                along += (row[DIM * k + j] - c[j]) * c[DIM + j];
                dd += c[DIM + j] * c[DIM + j];
            }
            // With a zero derivative there is no direction to move in, and the division below
            // would fail.
            if (!(dd > 0.0)) continue;
            double delta = along / dd;
            // Both limits keep the parameters in order. For neighbours 1 and 4 around 2, the step
            // is held between -0.1 and 0.2. The left neighbour has already been moved when its gap
            // is measured.
            delta = std::min(delta, CORRECTION_LIMIT * (params[k + 1] - params[k]));
            delta = std::max(delta, CORRECTION_LIMIT * (params[k - 1] - params[k]));
            params[k] += delta;
        }
        return true;
    }
};

} // namespace

int fit_multi_segment_rows(const double* net, int rows, int n, double* params, double tol,
                           int max_degree, int spans, const double* breaks, int* degree,
                           double* out)
{
    Multi_Fit f{net, n, spans, *degree, params, span_knots(breaks, spans, *degree)};
    const size_t stride = static_cast<size_t>(DIM) * (spans * (max_degree - 1) + 2);
    const double e2 = tol * tol;
    int last_raise = 0;
    bool corrected = false;
    bool failed = false;
    for (int r = 0; r < rows && !failed;) {
        double q = 0.0;
        double* poles = out + stride * r;
        if (!f.fit(r, poles, &q)) {
            failed = true;
            break;
        }
        // Tried once, on the first row, when its largest distance lies between tol and 10 tol. The
        // error is then measured again on the same poles; if it is still too large, the degree
        // rises and the row is refitted with the new parameters.
        if (r == 0 && !corrected && q > e2 && q < CORRECTION_BAND * e2) {
            corrected = true;
            failed = !f.correct(r, poles) ||
                     max_squared_fit_error(row_of(net, n, r), n, params, f.d, f.knots.data(),
                                           f.count(), poles, &q) != 0;
            if (failed) break;
        }
        if (!(q > e2)) {
            ++r;
            continue;
        }
        // The count of coefficients is checked before the raise.
        if (f.d >= max_degree || spans * (f.d + 1) >= n) {
            // With 4 spans and 20 samples, going from degree 4 to 5 is refused for certain, as 4 *
            // 5 = 20 already reaches the sample count.
            failed = true;
            break;
        }
        ++f.d;
        // Interior breaks are repeated d - 1 times, so a new degree needs new knots over the same
        // breaks.
        f.knots = span_knots(breaks, spans, f.d);
        last_raise = r;
    }
    *degree = f.d;
    // The degree has been handed back before this return, because convert_fillet_psurface uses it
    // after a failure to decide on a retry.
    if (failed) return -1;
    // These rows were accepted at a lower degree or before the last raise, so they are fitted
    // again and must still meet the tolerance.
    for (int r = 0; r < last_raise; ++r) {
        double q = 0.0;
        if (!f.fit(r, out + stride * r, &q) || std::sqrt(q) > tol) return -1;
    }
    return 0;
}
