// Polynomial curve segments and their exact B-spline form.
#include "catia4/read/elements/curve_segments.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/elements/model_values.h"
#include "geometry/curve_inversion.h"
#include "runtime/settings.h"

namespace {

// Bytes of a segment header: its length, its order and four bytes not read.
constexpr int SEGMENT_HEADER = 8;
// Tests of the exact conversion.
constexpr double SHORT_SQUARED = 1e-6;
constexpr double SHORT_LEG = 1e-6;
constexpr double TINY_FIRST_LEG = 1e-4;
constexpr double TINY_POLYGON_MM = 0.01;
constexpr double OFF_TANGENT_MM = 0.001;

double binomial(int n, int k)
{
    double c = 1.0;
    for (int i = 1; i <= k; ++i) c = c * (n - k + i) / i;
    return c;
}

double distance(const double* a, const double* b)
{
    const double dx = a[0] - b[0], dy = a[1] - b[1], dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double polygon_length(const double* poles, int degree)
{
    double length = 0.0;
    for (int j = 1; j <= degree; ++j) length += distance(poles + 3 * j, poles + 3 * (j - 1));
    return length;
}

// A later segment that adds nothing visible: a first leg tiny beside the
// previous last leg, a tiny polygon, and every pole on the previous end tangent.
bool negligible_segment(const double* poles, const double* previous_last_but_one, int degree,
                        double previous_last_leg)
{
    if (distance(poles + 3, poles) >= TINY_FIRST_LEG * previous_last_leg) return false;
    if (polygon_length(poles, degree) >= TINY_POLYGON_MM / units_factor) return false;
    for (int j = 1; j <= degree; ++j) {
        double foot[3], t = 0.0, d = 0.0;
        project_point_to_segment(previous_last_but_one, poles, poles + 3 * j, 3, foot, &t, &d);
        if (d > OFF_TANGENT_MM * units_factor) return false;
    }
    return true;
}

// The parameter length of a segment (see segments_to_bspline).
double segment_length(const double* poles, int degree, bool first, double previous_length,
                      double previous_last_leg)
{
    if (first) {
        const double chord = distance(poles + 3 * degree, poles);
        if (chord * chord >= SHORT_SQUARED) return chord;
        const double last = distance(poles + 3 * degree, poles + 3 * (degree - 1));
        return last * last > SHORT_SQUARED ? degree * last : 1.0;
    }
    if (previous_last_leg > SHORT_LEG)
        return previous_length * distance(poles + 3, poles) / previous_last_leg;
    return 1.0;
}

} // namespace

bool walk_curve_segments_v4(const unsigned char* values, int count, long long first, int segments,
                            int dims, Segment_Chain_V4* chain)
{
    const long long bytes = 8LL * count;
    long long at = first;
    for (int i = 0; i < segments; ++i) {
        if (at < 0 || at + SEGMENT_HEADER > bytes) return false;
        const int length = value_word16(values, at), order = value_word16(values, at + 2);
        // Its coefficients must lie inside its own length and inside the values.
        if (order < 1 || length < 1 + dims * order ||
            at + SEGMENT_HEADER + 8LL * dims * order > bytes)
            return false;
        chain->starts.push_back(at);
        chain->orders.push_back(order);
        if (order > chain->largest_order) chain->largest_order = order;
        at += 8LL * length;
    }
    return true;
}

void unpack_curve_segments_2d_v4(const unsigned char* values, const Segment_Chain_V4& chain,
                                 int order, double* x, double* y, double* z)
{
    const size_t n = chain.starts.size();
    std::memset(x, 0, sizeof(double) * n * order);
    std::memset(y, 0, sizeof(double) * n * order);
    std::memset(z, 0, sizeof(double) * n * order);
    for (size_t i = 0; i < n; ++i) {
        const int k = chain.orders[i];
        const long long base = (chain.starts[i] + SEGMENT_HEADER) / 8;
        for (int r = 0; r < k; ++r) {
            x[i * order + r] = model_value(values, static_cast<int>(base + r));
            y[i * order + r] = model_value(values, static_cast<int>(base + k + r));
        }
    }
}

void poly_coeffs_to_poles(const double* x, const double* y, const double* z, int degree,
                          const double origin[3], double* poles)
{
    const double* in[3] = {x, y, z};
    for (int j = 0; j <= degree; ++j)
        for (int c = 0; c < 3; ++c) {
            double sum = 0.0;
            for (int k = 0; k <= j; ++k) sum += binomial(j, k) / binomial(degree, k) * in[c][k];
            poles[3 * j + c] = sum - origin[c];
        }
}

int segments_to_bspline(int segments, int degree, const double* x, const double* y, const double* z,
                        double* start, double* end, int start_segment, int end_segment, int* poles,
                        double* pole_values, double* origin, double* knots)
{
    const int d = degree, order = d + 1;
    origin[0] = x[0];
    origin[1] = y[0];
    origin[2] = z[0];
    int k = 0, cursor = 0;
    for (int i = 0; i < d; ++i) knots[k++] = 0.0;
    double length = 0.0, last_leg = 0.0, knot = 0.0, previous_but_one[3] = {0, 0, 0};
    std::vector<double> segment_poles(3 * static_cast<size_t>(order));
    double* P = segment_poles.data();
    for (int i = 0; i < segments; ++i) {
        poly_coeffs_to_poles(x + i * order, y + i * order, z + i * order, d, origin, P);
        length = segment_length(P, d, i == 0, length, last_leg);
        const bool dropped = i > 0 && negligible_segment(P, previous_but_one, d, last_leg);
        if (i == start_segment) *start = knot + *start * length;
        if (i == end_segment) *end = knot + *end * length;
        last_leg = distance(P + 3 * d, P + 3 * (d - 1));
        for (int c = 0; c < 3; ++c) previous_but_one[c] = P[3 * (d - 1) + c];
        if (dropped) continue;
        std::memcpy(pole_values + cursor, P, sizeof(double) * 3 * order);
        cursor += 3 * d;
        knot += length;
        for (int j = 0; j < d; ++j) knots[k++] = knot;
    }
    *poles = cursor / 3 + 1;
    return 0;
}

// The continuity conversion needs the joint continuity and the sampled fit of
// the B-spline curve reader, which comes later: until then the exact
// conversion is taken, as after a failed fit.
int segments_to_bspline_cont(int, int, const double*, const double*, const double*, double*,
                             double*, int, int, double, int*, double*, double*, double*)
{
    return -1;
}
