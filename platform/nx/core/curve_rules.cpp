/*
 * Checks, packs and evaluates curve, plane and surface data held as flat arrays of doubles. The
 * input checks look at loose counts, knots and poles; the packing functions lay these out behind a
 * small header; the layout checks take such a vector, compare its length with what the header
 * implies and pass the pieces to the same input checks. Spline evaluation and the nearest-point
 * search work through a Spline_View of pointers into the vector and check nothing again, so
 * validation has to come first. No state is kept between calls.
 */
#include "platform/nx/core/curve_rules.h"

#include "platform/nx/core/rules.h"
#include "platform/nx/nx_tokens.h"

#include <algorithm>
#include <cmath>

namespace nx {
namespace {

constexpr double pi = 3.14159265358979323846;
// Refining the nearest point: samples a span, then golden-section steps.
constexpr int samples_per_pole = 8;
// Decides for splines of fewer than 8 poles: 4 poles would otherwise give only 32 samples.
constexpr int min_samples = 64;
// An upper bound: a step keeps about 0.618 of the interval, which reaches the rounding of doubles
// long before 200 steps, but hi - lo may then never become exactly 0.
constexpr int refine_steps = 200;

// Reads count + order knots, so valid_counts has to pass first. Repeated knots are allowed as long
// as the parameter range has a width: with count 4 and order 4, the knots 0 0 0 0 1 1 1 1 pass
// because knots[3] < knots[4].
bool valid_knots(int count, int order, const double* knots)
{
    const int n = count + order;
    if (!finite_values(knots, n)) return false;
    for (int i = 1; i < n; ++i)
        if (knots[i] < knots[i - 1]) return false;
    return knots[order - 1] < knots[count];
}

// The weight is a pole's fourth value; spline_point divides by a blend of these, so zero and
// negative ones are refused.
bool valid_poles(int count, const double* poles)
{
    if (!finite_values(poles, count * pole_values)) return false;
    for (int i = 0; i < count; ++i)
        if (!(poles[i * pole_values + 3] > 0)) return false;
    return true;
}

// The order limit also guards the fixed array in spline_point, and the pole limit keeps count *
// pole_values within int.
bool valid_counts(int count, int order)
{
    return order >= 2 && order <= NX_SPLINE_ORDER_MAX && count >= order && count <= max_poles;
}

double distance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]));
}

double distance_at(const Spline_View& s, double t, const double point[3])
{
    double p[3];
    spline_point(s, t, p);
    return distance(p, point);
}

} // namespace

void frame_point_to_absolute(const double matrix[9], const double frame[3], double absolute[3])
{
    // Summed in a local, so frame and absolute may be the same array.
    double out[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i)
        for (int row = 0; row < 3; ++row) out[i] += frame[row] * matrix[3 * row + i];
    std::copy_n(out, 3, absolute);
}

// Undoes frame_point_to_absolute only for orthonormal rows. With X = (0, 1, 0), the frame point
// (2, 0, 0) becomes (0, 2, 0), whose dot with X is 2 again.
void absolute_point_to_frame(const double matrix[9], const double absolute[3], double frame[3])
{
    double out[3] = {0, 0, 0};
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < 3; ++i) out[row] += absolute[i] * matrix[3 * row + i];
    std::copy_n(out, 3, frame);
}

bool valid_arc(const double v[arc_value_count])
{
    // The relative 1e-12 lets a full circle pass when rounding puts its end slightly beyond start
    // + 2 pi. Equal angles are refused.
    return finite_values(v, arc_value_count) && v[1] > v[0] &&
           v[1] - v[0] <= 2 * pi * (1 + 1e-12) && v[5] > 0;
}

bool valid_conic(int conic_type, const double v[conic_value_count])
{
    if (!finite_values(v, conic_value_count) || !(v[2] > v[1]) || !(v[6] > 0)) return false;
    switch (conic_type) {
    case UF_conic_ellipse_subtype: return v[7] > 0 && v[2] - v[1] <= 2 * pi * (1 + 1e-12);
    // Neither the width of the range nor v[7] is limited here, beyond being finite and in order.
    case UF_conic_parabola_subtype: return true;
    case UF_conic_hyperbola_subtype: return v[7] > 0 && v[2] - v[1] < pi;
    default: return false;
    }
}

bool valid_plane(const double v[plane_value_count])
{
    if (!finite_values(v, plane_value_count)) return false;
    const double length = std::sqrt(v[3] * v[3] + v[4] * v[4] + v[5] * v[5]);
    return std::fabs(length - 1) < 1e-9;
}

bool valid_datum_plane(const double v[datum_plane_value_count])
{
    // The plane is checked before the corners are computed, because datum_plane_matrix counts on a
    // unit normal.
    if (!valid_plane(v) || !std::isfinite(v[plane_value_count]) || !(v[plane_value_count] > 0))
        return false;
    // A square too large to hold in doubles would hand its readers infinite corners.
    double corners[12];
    datum_plane_corners(v, corners);
    return finite_values(corners, 12);
}

// Takes an absolute axis, removes its part along n and scales the rest to unit length for u; the
// second row is n x u. For n = (0, 0, 1) the axis is X and the matrix is the identity; for n = (1,
// 0, 0) the rows are Y, Z, X.
void datum_plane_matrix(const double v[datum_plane_value_count], double matrix[9])
{
    const double* n = v + 3;
    int axis = 0; // the absolute axis least along the normal
    for (int i = 1; i < 3; ++i)
        if (std::fabs(n[i]) < std::fabs(n[axis])) axis = i;
    double* u = matrix;
    std::fill_n(u, 3, 0.0);
    u[axis] = 1;
    const double along = n[axis];
    for (int i = 0; i < 3; ++i) u[i] -= along * n[i];
    const double length = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (int i = 0; i < 3; ++i) u[i] /= length; // at least sqrt(2/3): |n[axis]| <= 1/sqrt(3)
    matrix[3] = n[1] * u[2] - n[2] * u[1];
    matrix[4] = n[2] * u[0] - n[0] * u[2];
    matrix[5] = n[0] * u[1] - n[1] * u[0];
    std::copy_n(n, 3, matrix + 6);
}

void datum_plane_corners(const double v[datum_plane_value_count], double corners[12])
{
    const double size = v[plane_value_count];
    double m[9];
    datum_plane_matrix(v, m);
    const double* u = m;
    const double* w = m + 3;
    // Corners 1..4 at (-1, -1), (1, -1), (1, 1), (-1, 1) in (u, w).
    const double signs[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    // With the origin at 0, normal Z and size 2, corner 1 is (-2, -2, 0) and corner 3 is (2, 2,
    // 0).
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i < 3; ++i)
            corners[3 * k + i] = v[i] + size * (signs[k][0] * u[i] + signs[k][1] * w[i]);
}

bool valid_spline_input(int count, int order, const double* knots, const double* poles)
{
    return valid_counts(count, order) && knots != nullptr && poles != nullptr &&
           valid_knots(count, order, knots) && valid_poles(count, poles);
}

std::vector<double> spline_values(int count, int order, const double* knots, const double* poles)
{
    // Start and end take the full range the knots allow. Input must have passed
    // valid_spline_input, as both knots are read unchecked.
    std::vector<double> v = {static_cast<double>(count), static_cast<double>(order),
                             knots[order - 1], knots[count]};
    v.insert(v.end(), knots, knots + count + order);
    v.insert(v.end(), poles, poles + count * pole_values);
    return v;
}

bool valid_spline_values(const std::vector<double>& v)
{
    if (v.size() < spline_header_count || !finite_values(v.data(), spline_header_count))
        return false;
    // Range and wholeness are tested while the values are still doubles, since converting one that
    // does not fit an int is undefined.
    if (v[0] != std::floor(v[0]) || v[1] != std::floor(v[1]) || v[0] > max_poles ||
        v[1] > NX_SPLINE_ORDER_MAX || v[0] < 0 || v[1] < 0)
        return false;
    const int count = static_cast<int>(v[0]), order = static_cast<int>(v[1]);
    const size_t size = spline_header_count + static_cast<size_t>(count + order) +
                        static_cast<size_t>(count) * pole_values;
    // Has to precede spline_view, whose pointers rely on this length. Count 4 and order 4 need 4 +
    // 8 + 16 = 28 values.
    if (v.size() != size) return false;
    const Spline_View s = spline_view(v);
    return valid_spline_input(count, order, s.knots, s.poles) && s.start < s.end &&
           s.start >= s.knots[order - 1] && s.end <= s.knots[count];
}

// The view owns nothing: it holds only while the vector lives and is not resized.
Spline_View spline_view(const std::vector<double>& v)
{
    Spline_View s;
    s.count = static_cast<int>(v[0]);
    s.order = static_cast<int>(v[1]);
    s.start = v[2];
    s.end = v[3];
    s.knots = v.data() + spline_header_count;
    s.poles = s.knots + s.count + s.order;
    return s;
}

// de Boor's algorithm on the weighted poles, then the division by the weight.
void spline_point(const Spline_View& s, double t, double point[3])
{
    const double* k = s.knots;
    // Finds the knot span holding t. Stopping at count - 1 makes t at the end of the range use the
    // last poles instead of reading beyond them.
    int span = s.order - 1;
    while (span + 1 < s.count && k[span + 1] <= t) ++span;
    double d[NX_SPLINE_ORDER_MAX][pole_values];
    for (int j = 0; j < s.order; ++j)
        std::copy_n(s.poles + (span - s.order + 1 + j) * pole_values, pole_values, d[j]);
    // j runs downwards because d[j] needs d[j - 1] from the previous round, which an upward loop
    // would have overwritten.
    for (int r = 1; r < s.order; ++r)
        for (int j = s.order - 1; j >= r; --j) {
            const int i = span - s.order + 1 + j;
            const double width = k[i + s.order - r] - k[i];
            // Repeated knots can make the width 0; a = 0 then takes d[j - 1] and avoids the
            // division.
            const double a = width > 0 ? (t - k[i]) / width : 0;
            for (int c = 0; c < pole_values; ++c) d[j][c] = (1 - a) * d[j - 1][c] + a * d[j][c];
        }
    const double* h = d[s.order - 1];
    for (int c = 0; c < 3; ++c) point[c] = h[c] / h[3];
}

// Sampling chooses the stretch of curve and golden-section steps narrow it, so the result is exact
// only to the extent that the samples find the right stretch.
double nearest_parameter(const Spline_View& s, const double point[3], double* best_distance)
{
    const int n = std::max(min_samples, samples_per_pole * s.count);
    const auto at = [&](int i) { return s.start + (s.end - s.start) * i / n; };
    int best = 0;
    double best_d = distance_at(s, s.start, point);
    // The strict comparison keeps the lowest parameter when samples are equally near.
    for (int i = 1; i <= n; ++i)
        if (const double d = distance_at(s, at(i), point); d < best_d) best_d = d, best = i;
    // One sample to either side of the best, clamped to the range: best 10 of 64 over 0..1 gives
    // 9/64 to 11/64.
    double lo = at(std::max(best - 1, 0)), hi = at(std::min(best + 1, n));
    const double g = (std::sqrt(5.0) - 1) / 2;
    for (int step = 0; step < refine_steps && hi - lo > 0; ++step) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (distance_at(s, a, point) < distance_at(s, b, point))
            hi = b;
        else
            lo = a;
    }
    const double t = (lo + hi) / 2;
    *best_distance = distance_at(s, t, point);
    return t;
}

bool valid_bsurf_input(int count_u, int count_v, int order_u, int order_v, const double* knots_u,
                       const double* knots_v, const double* poles)
{
    // The limit covers the whole net of poles. The product is taken in long long because two
    // counts of up to 2^20 would overflow int.
    if (!valid_counts(count_u, order_u) || !valid_counts(count_v, order_v) ||
        static_cast<long long>(count_u) * count_v > max_poles)
        return false;
    return knots_u != nullptr && knots_v != nullptr && poles != nullptr &&
           valid_knots(count_u, order_u, knots_u) && valid_knots(count_v, order_v, knots_v) &&
           valid_poles(count_u * count_v, poles);
}

std::vector<double> bsurf_values(int count_u, int count_v, int order_u, int order_v,
                                 const double* knots_u, const double* knots_v, const double* poles)
{
    // Unlike a spline's, this header has no start and end. A 2 x 2 net of order 2 both ways packs
    // into 4 + 4 + 4 + 16 = 28 values.
    std::vector<double> v = {static_cast<double>(count_u), static_cast<double>(count_v),
                             static_cast<double>(order_u), static_cast<double>(order_v)};
    v.insert(v.end(), knots_u, knots_u + count_u + order_u);
    v.insert(v.end(), knots_v, knots_v + count_v + order_v);
    v.insert(v.end(), poles, poles + static_cast<size_t>(count_u) * count_v * pole_values);
    return v;
}

bool valid_bsurf_values(const std::vector<double>& v)
{
    if (v.size() < bsurf_header_count || !finite_values(v.data(), bsurf_header_count)) return false;
    // Makes the conversions and sums below fit an int; the tighter limits on the orders come from
    // valid_bsurf_input.
    for (int i = 0; i < bsurf_header_count; ++i)
        if (v[i] != std::floor(v[i]) || v[i] < 0 || v[i] > max_poles) return false;
    const int nu = static_cast<int>(v[0]), nv = static_cast<int>(v[1]);
    const int ou = static_cast<int>(v[2]), ov = static_cast<int>(v[3]);
    const size_t size = bsurf_header_count + static_cast<size_t>(nu + ou + nv + ov) +
                        static_cast<size_t>(nu) * static_cast<size_t>(nv) * pole_values;
    if (v.size() != size) return false;
    const double* ku = v.data() + bsurf_header_count;
    return valid_bsurf_input(nu, nv, ou, ov, ku, ku + nu + ou, ku + nu + ou + nv + ov);
}

} // namespace nx
