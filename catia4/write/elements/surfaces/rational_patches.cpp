/*
 * Turns one rational Bezier patch into a polynomial one by two rounds of curve fitting.
 * approximate_patch first fits the v iso-curves taken at the u samples, then treats equal-numbered
 * poles of those curves as samples for the u curves, whose poles form the result. Both steps run
 * through fit_raising_degree, which builds a Bernstein table for the current degree and restarts
 * the step when a measured fit misses the tolerance. Patch_Fit carries the sample parameters, the
 * intermediate curves and the reported error between the steps. The v step has to finish first,
 * because its final degree sets how many u curves there are.
 */
#include "catia4/write/elements/surfaces/rational_patches.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "maths/bspline_fit.h"

namespace {

// Used in both directions. As make_bezier_fit_table refuses fewer samples than poles, 15 samples
// limit a fit to order 15, that is degree 14.
constexpr int SAMPLES = 15; // at k / 14
constexpr int CORRECTION_ROUNDS = 5;
constexpr int CORRECTED_ABOVE = 8; // degrees above this get parameter corrections
constexpr int DIM = 3;
// Points are stored as (x w, y w, z w, w), so index DIM of such a point is its weight.
constexpr int HOMOGENEOUS = 4;

// The normal equations of the free poles first_free .. order - 1 - first_free
// for one coordinate, solved; the fixed poles are in place already.
int solve_free_poles(const double* points, int n, int dim, int order, int first_free,
                     const Bezier_Fit_Table& t, double* poles)
{
    // With order 6 and first_free 2, d is 5 and the unknowns are poles 2 and 3, so the augmented
    // system has 2 rows of 3 values. It is refilled for every coordinate, so nothing depends on
    // what the solver leaves in it.
    const int d = order - 1, free = order - 2 * first_free;
    std::vector<double> system(static_cast<size_t>(free) * (free + 1)), x(free);
    for (int k = 0; k < dim; ++k) {
        for (int j = first_free; j <= d - first_free; ++j) {
            const double* row = t.rows.data() + static_cast<size_t>(j - first_free) * order;
            double* equation = system.data() + static_cast<size_t>(j - first_free) * (free + 1);
            double rhs = 0.0;
            // The end samples are left out: the fixed end poles already make the curve pass
            // through them, so they have no residual to minimise.
            for (int i = 1; i <= n - 2; ++i)
                rhs += t.t_powers[j * n + i] * t.s_powers[(d - j) * n + i] * points[i * dim + k];
            // The table row has a column for every pole. Columns of free poles go into the matrix,
            // while those of fixed poles are multiplied by their known values and moved to the
            // right-hand side.
            for (int c = 0; c < order; ++c) {
                if (c >= first_free && c <= d - first_free)
                    equation[c - first_free] = row[c];
                else
                    rhs -= row[c] * poles[c * dim + k];
            }
            equation[free] = rhs;
        }
        if (solve_linear_system(system.data(), free, x.data()) != 0) return -1;
        for (int j = first_free; j <= d - first_free; ++j) poles[j * dim + k] = x[j - first_free];
    }
    return 0;
}

// Compares sizes and kind only. A table made from other parameter values of the same count also
// passes, so the caller has to pair table and samples.
bool table_fits(const Bezier_Fit_Table& t, int n, int order, bool tangents)
{
    return t.n == n && t.order == order && t.tangents == tangents;
}

// The point and first derivative of the Bezier at t.
void bezier_at(const double* poles, int order, double t, double* out)
{
    eval_bezier_nd_point_deriv(poles, order - 1, DIM, t, out);
}

// The parameter moved towards the foot of the point on the curve.
double corrected(const double* point, const double* poles, int order, double t)
{
    double c[2 * DIM];
    bezier_at(poles, order, t, c);
    double along = 0.0, speed = 0.0;
    for (int k = 0; k < DIM; ++k) {
        along += (point[k] - c[k]) * c[DIM + k];
        speed += c[DIM + k] * c[DIM + k];
    }
    return speed > 0.0 ? t + along / speed : t;
}

// ---- the iso-curves in v

// The homogeneous control points of the v iso-curve at u = s: every row
// reduced by de Casteljau.
void iso_curve_at(const double* patch, const double* weights, int du, int dv, double s,
                  double* curve)
{
    std::vector<double> row(static_cast<size_t>(du + 1) * HOMOGENEOUS);
    for (int l = 0; l <= dv; ++l) {
        // Weights are multiplied in before the reduction because a rational curve can be
        // interpolated linearly only in homogeneous form; reducing the Cartesian points directly
        // would give a different curve.
        for (int j = 0; j <= du; ++j) {
            const double w = weights[l * (du + 1) + j];
            const double* p = patch + DIM * (l * (du + 1) + j);
            double* h = row.data() + HOMOGENEOUS * j;
            h[0] = p[0] * w;
            h[1] = p[1] * w;
            h[2] = p[2] * w;
            h[3] = w;
        }
        // Works in place: ascending j reads entry j + 1 before this level overwrites it. Weights
        // 1, 1, 2 at s = 0.5 become 1, 1.5 and then 1.25, which is left in entry 0.
        for (int level = 1; level <= du; ++level)
            for (int j = 0; j <= du - level; ++j)
                for (int k = 0; k < HOMOGENEOUS; ++k)
                    row[HOMOGENEOUS * j + k] +=
                        s * (row[HOMOGENEOUS * (j + 1) + k] - row[HOMOGENEOUS * j + k]);
        std::memcpy(curve + HOMOGENEOUS * l, row.data(), sizeof(double) * HOMOGENEOUS);
    }
}

// The Cartesian point of a homogeneous Bezier of degree d at t.
void rational_point(const double* curve, int d, double t, double* point)
{
    // Reduces a copy, since the caller evaluates the same control points again for the next
    // sample.
    std::vector<double> w(curve, curve + static_cast<size_t>(d + 1) * HOMOGENEOUS);
    for (int level = 1; level <= d; ++level)
        for (int j = 0; j <= d - level; ++j)
            for (int k = 0; k < HOMOGENEOUS; ++k)
                w[HOMOGENEOUS * j + k] +=
                    t * (w[HOMOGENEOUS * (j + 1) + k] - w[HOMOGENEOUS * j + k]);
    // A weight of zero here yields an infinity or NaN instead of an error; approximate_patch tests
    // the final poles for such values.
    for (int k = 0; k < DIM; ++k) point[k] = w[k] / w[DIM];
}

// An iso-curve's samples at the parameters and its end derivatives.
struct Iso_Samples {
    double points[SAMPLES * DIM];
    double start[DIM], end[DIM];
};

void sample_iso_curve(const double* curve, int dv, const double* params, Iso_Samples* s)
{
    for (int i = 0; i < SAMPLES; ++i) rational_point(curve, dv, params[i], s->points + DIM * i);
    // The end derivative of a rational Bezier is degree times the ratio of the neighbouring weight
    // to the end weight times the difference of the two Cartesian points. With dv = 2 and weights
    // 1, 0.5, 1 the start derivative is 2 * 0.5 * (P1 - P0) = P1 - P0. Two control points are
    // needed, hence the degree check in approximate_patch.
    const double* h0 = curve;
    const double* h1 = curve + HOMOGENEOUS;
    const double* g1 = curve + HOMOGENEOUS * (dv - 1);
    const double* g0 = curve + HOMOGENEOUS * dv;
    for (int k = 0; k < DIM; ++k) {
        s->start[k] = dv * (h1[DIM] / h0[DIM]) * (h1[k] / h1[DIM] - h0[k] / h0[DIM]);
        s->end[k] = dv * (g1[DIM] / g0[DIM]) * (g0[k] / g0[DIM] - g1[k] / g1[DIM]);
    }
}

std::vector<double> sample_params()
{
    std::vector<double> t(SAMPLES);
    for (int k = 0; k < SAMPLES; ++k) t[k] = k / static_cast<double>(SAMPLES - 1);
    return t;
}

// One v curve of degree q fitted and measured (corrected above degree 8).
// 0 or -1.
int fit_v_curve(const Iso_Samples& s, int q, const Bezier_Fit_Table& table, double* v_params,
                double tolerance, double* poles, double* error)
{
    const int order = q + 1;
    if (fit_bezier_ends_tangents_table(s.points, SAMPLES, s.start, s.end, DIM, order, table,
                                       poles) != 0)
        return -1;
    bezier_fit_max_error(s.points, SAMPLES, v_params, DIM, order, poles, tolerance, error);
    if (q <= CORRECTED_ABOVE) return 0;
    for (int round = 0; round < CORRECTION_ROUNDS; ++round) {
        for (int i = 0; i < SAMPLES; ++i)
            v_params[i] = corrected(s.points + DIM * i, poles, order, v_params[i]);
        // The table belongs to the parameters it was built from, so after a correction the fit has
        // to take the moved parameters directly. The error left for the caller is the one of the
        // last round.
        if (fit_bspline_with_end_tangents(s.points, SAMPLES, v_params, s.start, s.end, DIM, order,
                                          poles) != 0)
            return -1;
        bezier_fit_max_error(s.points, SAMPLES, v_params, DIM, order, poles, tolerance, error);
    }
    return 0;
}

// One u curve of degree p fitted and measured (corrected above degree 8).
// 0 or -1.
int fit_u_curve(const double* points, int p, const Bezier_Fit_Table& table, double* u_params,
                double tolerance, double* poles, double* error)
{
    const int order = p + 1;
    if (fit_bezier_ends_table(points, SAMPLES, DIM, order, table, poles) != 0) return -1;
    bspline_fit_error(points, SAMPLES, u_params, DIM, order, poles, error);
    if (p <= CORRECTED_ABOVE) return 0;
    for (int round = 0; round < CORRECTION_ROUNDS; ++round) {
        // Only interior parameters move. The first and last samples are held by the end poles and
        // have to stay at the ends of the parameter range.
        for (int i = 1; i < SAMPLES - 1; ++i)
            u_params[i] = corrected(points + DIM * i, poles, order, u_params[i]);
        if (fit_bezier_fixed_ends(points, SAMPLES, u_params, DIM, order, poles) != 0) return -1;
        bezier_fit_max_error(points, SAMPLES, u_params, DIM, order, poles, tolerance, error);
    }
    return 0;
}

// The fits of one patch; a negative tolerance measures nothing and raises
// nothing (the fixed degrees).
struct Patch_Fit {
    Patch_Fit(const double* points, const double* w, int u_degree, int v_degree, int top,
              double tol)
        : patch(points), weights(w), du(u_degree), dv(v_degree), highest(top), tolerance(tol)
    {}
    const double* patch;
    const double* weights;
    int du, dv, highest;
    double tolerance;
    // Both start uniform and are changed in place by the corrections. The u values are still
    // uniform throughout step 1, because only step 2 corrects them.
    std::vector<double> u_params = sample_params(), v_params = sample_params();
    std::vector<double> v_curves; // 15 curves of q + 1 poles
    // The largest single-curve miss of either step, not a sum. In step 2 it is measured against
    // the poles of the v curves, not against the rational surface.
    double reported = 0.0;
    bool measured() const { return tolerance >= 0.0; }
};

// Fits the `count` curves of a step at *degree, raised by one and started
// again while a measured fit misses the tolerance below the highest degree;
// a miss at the highest counts towards the reported error. The table is
// made from the parameters as they stand when a pass starts. fit(i, degree,
// table, &error) fits curve i; 0 or -1.
template <typename Fit>
int fit_raising_degree(Patch_Fit& f, int count, const std::vector<double>& params, bool tangents,
                       int* degree, Fit fit)
{
    for (;;) {
        Bezier_Fit_Table table;
        if (make_bezier_fit_table(SAMPLES, params.data(), *degree + 1, tangents, &table) != 0)
            return -1;
        bool raised = false;
        // One miss below the highest degree abandons the pass, and all curves are fitted anew,
        // since they must share one degree to form a grid. If curve 4 misses at degree 3, curves 0
        // to 4 are redone at degree 4. `reported` grows only in passes that can no longer restart,
        // so no abandoned degree leaves its error behind.
        for (int i = 0; i < count && !raised; ++i) {
            double error = 0.0;
            if (fit(i, *degree, table, &error) != 0) return -1;
            if (!f.measured() || !(error > f.tolerance)) continue;
            if (*degree < f.highest)
                raised = true;
            else
                f.reported = std::max(f.reported, error);
        }
        if (!raised) return 0;
        ++*degree;
    }
}

// Step 1: the v curves at the 15 u samples, degree *q.
int fit_v_curves(Patch_Fit& f, int* q)
{
    std::vector<double> curve(static_cast<size_t>(f.dv + 1) * HOMOGENEOUS);
    Iso_Samples s;
    return fit_raising_degree(
        f, SAMPLES, f.v_params, true, q,
        [&](int i, int degree, const Bezier_Fit_Table& table, double* error) {
            // Every pass begins with curve 0, so the storage is resized here for the new degree.
            // At degree 5 it holds 15 * 6 * 3 = 270 doubles and curve i starts at 18 i.
            if (i == 0) f.v_curves.assign(static_cast<size_t>(SAMPLES) * (degree + 1) * DIM, 0.0);
            iso_curve_at(f.patch, f.weights, f.du, f.dv, f.u_params[i], curve.data());
            sample_iso_curve(curve.data(), f.dv, f.v_params.data(), &s);
            double* poles = f.v_curves.data() + static_cast<size_t>(i) * (degree + 1) * DIM;
            if (!f.measured())
                return fit_bezier_ends_tangents_table(s.points, SAMPLES, s.start, s.end, DIM,
                                                      degree + 1, table, poles);
            return fit_v_curve(s, degree, table, f.v_params.data(), f.tolerance, poles, error);
        });
}

// Step 2: row k of the result from the k-th poles of the v curves, degree *p.
int fit_u_curves(Patch_Fit& f, int q, int* p, double* out)
{
    std::vector<double> points(static_cast<size_t>(SAMPLES) * DIM);
    return fit_raising_degree(
        f, q + 1, f.u_params, false, p,
        [&](int k, int degree, const Bezier_Fit_Table& table, double* error) {
            // Gathers pole k of each v curve, in u order, as the samples of one u curve; q must
            // therefore be the degree at which step 1 stored them.
            for (int i = 0; i < SAMPLES; ++i)
                std::memcpy(points.data() + DIM * i,
                            f.v_curves.data() + (static_cast<size_t>(i) * (q + 1) + k) * DIM,
                            sizeof(double) * DIM);
            // The row stride follows the current degree. After a raise, all rows are written again
            // from row 0 at the wider stride, so `out` needs room for the highest degree from the
            // start.
            double* row = out + static_cast<size_t>(k) * (degree + 1) * DIM;
            if (!f.measured())
                return fit_bezier_ends_table(points.data(), SAMPLES, DIM, degree + 1, table, row);
            return fit_u_curve(points.data(), degree, table, f.u_params.data(), f.tolerance, row,
                               error);
        });
}

int approximate_patch(Patch_Fit& f, int* p, int* q, double* patch)
{
    if (f.du < 1 || f.dv < 1) return -1;
    if (fit_v_curves(f, q) != 0) return -1;
    // q is final by now but p may still rise, so the buffer is sized for the highest p. From p = 3
    // with highest 9 and q = 5 it takes 10 * 6 * 3 = 180 doubles; if p ends at 4, the first 90 are
    // the result.
    std::vector<double> out(static_cast<size_t>(std::max(*p, f.highest) + 1) * (*q + 1) * DIM);
    if (fit_u_curves(f, *q, p, out.data()) != 0) return -1;
    // A weight function that vanishes inside the patch (negative weights)
    // puts the surface at infinity there: no polynomial patch stands for it.
    const size_t values = static_cast<size_t>(*p + 1) * (*q + 1) * DIM;
    if (!std::all_of(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(values),
                     [](double x) { return std::isfinite(x); }))
        return -1;
    // The caller's points are overwritten only here, after every fit and the finiteness test have
    // succeeded, so a failure leaves them unchanged.
    std::memcpy(patch, out.data(), sizeof(double) * (*p + 1) * (*q + 1) * DIM);
    return 0;
}

} // namespace

// ---------------------------------------------------------------- table fits

int make_bezier_fit_table(int n, const double* params, int order, bool tangents,
                          Bezier_Fit_Table* table)
{
    // The lower limits are the numbers of fixed poles: two ends, plus two more set by the
    // tangents. Fewer samples than poles would not determine the free ones.
    if (order < (tangents ? 4 : 2) || n < order) return -1;
    table->n = n;
    table->order = order;
    table->tangents = tangents;
    // One row per free pole, each with a column for every pole. An order equal to the number of
    // fixed poles gives no rows at all.
    const int free_rows = order - (tangents ? 4 : 2);
    table->rows.assign(static_cast<size_t>(std::max(free_rows, 0)) * order, 0.0);
    table->t_powers.assign(static_cast<size_t>(n) * order, 0.0);
    table->s_powers.assign(static_cast<size_t>(n) * order, 0.0);
    if (tangents)
        bernstein_table_fixed_tangents(n, params, order, table->rows.data(), table->t_powers.data(),
                                       table->s_powers.data());
    else
        bernstein_table_fixed_ends(n, params, order, table->rows.data(), table->t_powers.data(),
                                   table->s_powers.data());
    return 0;
}

int fit_bezier_ends_tangents_table(const double* points, int n, const double* start_tangent,
                                   const double* end_tangent, int dim, int order,
                                   const Bezier_Fit_Table& table, double* poles)
{
    // At order 4 every pole is fixed, so the table is not consulted and may be of any size.
    if (order < 4 || n < order || (order > 4 && !table_fits(table, n, order, true))) return -1;
    const int d = order - 1;
    // A Bezier of degree d has end derivative d (P1 - P0), so the second pole lies tangent / d
    // from the first. With d = 5, a start at 0 and a tangent of 10, it is placed at 2. The end is
    // mirrored with a minus sign.
    for (int k = 0; k < dim; ++k) {
        poles[k] = points[k];
        poles[dim + k] = points[k] + start_tangent[k] / d;
        poles[d * dim + k] = points[(n - 1) * dim + k];
        poles[(d - 1) * dim + k] = points[(n - 1) * dim + k] - end_tangent[k] / d;
    }
    if (order == 4) return 0;
    return solve_free_poles(points, n, dim, order, 2, table, poles);
}

int fit_bezier_ends_table(const double* points, int n, int dim, int order,
                          const Bezier_Fit_Table& table, double* poles)
{
    if (order < 2 || n < order || (order > 2 && !table_fits(table, n, order, false))) return -1;
    const int d = order - 1;
    for (int k = 0; k < dim; ++k) {
        poles[k] = points[k];
        poles[d * dim + k] = points[(n - 1) * dim + k];
    }
    if (order == 2) return 0;
    return solve_free_poles(points, n, dim, order, 1, table, poles);
}

// Works on squared distances and takes one root at the end. No points give an error of 0.
int bezier_fit_max_error(const double* points, int n, const double* params, int dim, int order,
                         const double* poles, double tolerance, double* error)
{
    std::vector<double> c(2 * static_cast<size_t>(dim));
    double worst = 0.0;
    auto gap_at = [&](const double* q, double t) {
        eval_bezier_nd_point_deriv(poles, order - 1, dim, t, c.data());
        double s = 0.0;
        for (int k = 0; k < dim; ++k) s += (q[k] - c[k]) * (q[k] - c[k]);
        return s;
    };
    for (int i = 0; i < n; ++i) {
        const double* q = points + static_cast<size_t>(i) * dim;
        double gap = gap_at(q, params[i]);
        // The parameter step is tried only for points outside the tolerance; a gap within it
        // counts as measured.
        if (gap > tolerance * tolerance) {
            double along = 0.0, speed = 0.0;
            for (int k = 0; k < dim; ++k) {
                along += (q[k] - c[k]) * c[dim + k];
                speed += c[dim + k] * c[dim + k];
            }
            // along and speed are computed beforehand because this second call of gap_at
            // overwrites c. Taking the minimum keeps an overshooting step from making the error
            // larger.
            if (speed > 0.0) gap = std::min(gap, gap_at(q, params[i] + along / speed));
        }
        worst = std::max(worst, gap);
    }
    *error = std::sqrt(worst);
    return 0;
}

// ---------------------------------------------------------------- patches

int rational_patch_room_catia(int du, int dv, int p, int q)
{
    // One array holds first the input and then the output, so the larger grid decides. Degrees 2 x
    // 2 approximated at 5 x 5 need max(9, 36) = 36 points, which is 108 doubles.
    return std::max((du + 1) * (dv + 1), (p + 1) * (q + 1));
}

int rational_patch_to_power(double* patch, const double* weights, int du, int dv, int p, int q)
{
    // The tolerance of -1 switches measuring off, so no degree is raised and the local copies of p
    // and q can be passed by address.
    Patch_Fit f(patch, weights, du, dv, p, -1.0);
    return approximate_patch(f, &p, &q, patch);
}

int rational_patch_to_power_tol(double* patch, const double* weights, int du, int dv, int highest,
                                double tolerance, int* p, int* q, double* error)
{
    // The table limits require *q to start at 3 or more and *p at 1 or more. Both may already have
    // been raised when -1 is returned, while *error then stays 0.
    Patch_Fit f(patch, weights, du, dv, highest, tolerance);
    *error = 0.0;
    if (approximate_patch(f, p, q, patch) != 0) return -1;
    *error = f.reported;
    return 0;
}
