// Polynomial curve segments: their walk, limits and exact B-spline form.
#include "catia4/read/elements/curve_segments.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "catia4/read/elements/free_form_codes.h"
#include "catia4/read/elements/model_values.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Tests of the exact conversion.
constexpr double SHORT_SQUARED = 1e-6;
constexpr double SHORT_LEG = 1e-6;
constexpr double TINY_FIRST_LEG = 1e-4;
constexpr double TINY_POLYGON_MM = 0.01;
constexpr double OFF_TANGENT_MM = 0.001;
// A limit this close to its segment's end moves to the neighbour segment.
constexpr double SNAP = 0.001;

double polygon_length(const double* poles, int degree)
{
    double length = 0.0;
    for (int j = 1; j <= degree; ++j) length += distance3(poles + 3 * j, poles + 3 * (j - 1));
    return length;
}

// A later segment that adds nothing visible: a first leg tiny beside the
// previous last leg, a tiny polygon, and every pole on the previous end tangent.
bool negligible_segment(const double* poles, const double* previous_last_but_one, int degree,
                        double previous_last_leg)
{
    if (distance3(poles + 3, poles) >= TINY_FIRST_LEG * previous_last_leg) return false;
    if (polygon_length(poles, degree) >= TINY_POLYGON_MM / units_factor) return false;
    for (int j = 1; j <= degree; ++j) {
        double foot[3], t = 0.0, d = 0.0;
        project_point_to_segment(previous_last_but_one, poles, poles + 3 * j, 3, foot, &t, &d);
        if (d > OFF_TANGENT_MM * units_factor) return false;
    }
    return true;
}

// The parameter length of a segment by its own poles: its chord, or its
// last leg when the chord is too short, or 1.
double own_length(const double* poles, int degree)
{
    const double chord = distance3(poles + 3 * degree, poles);
    if (chord * chord >= SHORT_SQUARED) return chord;
    const double last = distance3(poles + 3 * degree, poles + 3 * (degree - 1));
    return last * last > SHORT_SQUARED ? degree * last : 1.0;
}

// The parameter length of a segment (see segments_to_bspline): later
// segments in proportion to their start tangent and the previous end tangent.
double segment_length(const double* poles, int degree, bool first, double previous_length,
                      double previous_last_leg)
{
    if (first) return own_length(poles, degree);
    if (previous_last_leg > SHORT_LEG)
        return previous_length * distance3(poles + 3, poles) / previous_last_leg;
    return 1.0;
}

void unpack(const unsigned char* values, const Segment_Chain_V4& chain, int order, int dims,
            double* x, double* y, double* z)
{
    const size_t n = chain.starts.size();
    double* out[3] = {x, y, z};
    for (double* o : out) std::memset(o, 0, sizeof(double) * n * order);
    for (size_t i = 0; i < n; ++i) {
        const int k = chain.orders[i];
        const long long base = (chain.starts[i] + chain.header_bytes) / 8;
        for (int c = 0; c < dims; ++c)
            for (int r = 0; r < k; ++r)
                out[c][i * order + r] = model_value(values, static_cast<int>(base + c * k + r));
    }
}

// |S x| + |S y|: the sums of the x and y coefficients of degree 1 and more
// of segment j of the chain (a closed chain's second round repeats the first).
double tangent_sums(int n, int order, const double* x, const double* y, int j)
{
    const int i = ((j % n) + n) % n;
    double sx = 0.0, sy = 0.0;
    for (int k = 1; k < order; ++k) {
        sx += x[i * order + k];
        sy += y[i * order + k];
    }
    return std::fabs(sx) + std::fabs(sy);
}

} // namespace

bool walk_segments_v4(const unsigned char* values, int count, long long first, int segments,
                      int header_bytes, int dims, Segment_Chain_V4* chain)
{
    const long long bytes = 8LL * count;
    chain->header_bytes = header_bytes;
    long long at = first;
    for (int i = 0; i < segments; ++i) {
        if (at < 0 || at + header_bytes > bytes) return false;
        const int length = value_word16(values, at), order = value_word16(values, at + 2);
        // Its coefficients must lie inside its own length and inside the values.
        const long long end = at + header_bytes + 8LL * dims * order;
        if (order < 1 || 8LL * length < header_bytes + 8LL * dims * order || end > bytes)
            return false;
        chain->starts.push_back(at);
        chain->orders.push_back(order);
        if (order > chain->largest_order) chain->largest_order = order;
        at += 8LL * length;
    }
    return true;
}

bool walk_curve_segments_v4(const unsigned char* values, int count, long long first, int segments,
                            int dims, Segment_Chain_V4* chain)
{
    return walk_segments_v4(values, count, first, segments, 8, dims, chain);
}

void unpack_curve_segments_v4(const unsigned char* values, const Segment_Chain_V4& chain, int order,
                              double* x, double* y, double* z)
{
    unpack(values, chain, order, 3, x, y, z);
}

void unpack_curve_segments_2d_v4(const unsigned char* values, const Segment_Chain_V4& chain,
                                 int order, double* x, double* y, double* z)
{
    unpack(values, chain, order, 2, x, y, z);
}

int curve_limits_v4(const unsigned char* values, int n, int order, const double* x, const double* y,
                    int* start_index, int* end_number, double* start, double* end)
{
    const int s = value_word16(values, CURVE_START_SEGMENT_BYTE);
    const int m = value_word16(values, CURVE_END_SEGMENT_BYTE);
    *start = model_value(values, CURVE_START_PARAMETER_VALUE);
    *end = model_value(values, CURVE_END_PARAMETER_VALUE);
    if (debug_level == V4_DEBUG_CURVE_LIMITS)
        print_debug_message("%d %d %g %g\n", s, m, *start, *end);
    if (s == 1 && m == n && *start == 0.0 && *end == 1.0) {
        *start_index = -1;
        *end_number = n;
        return 0;
    }
    // A closed chain is gone round at most once more: a second round copies
    // the first, a third has nothing to copy.
    if (s < 1 || s > n || m < s || m > 2 * n) return -1;
    *start_index = s - 2;
    *end_number = m;
    if (std::fabs(1.0 - *start) < SNAP && *end_number - *start_index > 2 &&
        std::fabs(1.0 - *start) * tangent_sums(n, order, x, y, *start_index + 1) < SNAP) {
        *start = 0.0;
        *start_index += 1;
    }
    // Every segment is present (the chain was walked whole), so the end moves
    // back only when its piece is too short to see.
    if (std::fabs(*end) < SNAP && *end_number - *start_index > 2 &&
        std::fabs(*end) * tangent_sums(n, order, x, y, *end_number - 1) < SNAP) {
        *end = 1.0;
        *end_number -= 1;
    }
    return 1;
}

void poly_coeffs_to_poles(const double* x, const double* y, const double* z, int degree,
                          const double origin[3], double* poles)
{
    const double* in[3] = {x, y, z};
    // C(degree, k) once; C(j, k) along each row.
    std::vector<double> outer(static_cast<size_t>(degree) + 1, 1.0);
    for (int k = 1; k <= degree; ++k) outer[k] = outer[k - 1] * (degree - k + 1) / k;
    for (int j = 0; j <= degree; ++j) {
        double sum[3] = {0.0, 0.0, 0.0}, row = 1.0;
        for (int k = 0; k <= j; ++k) {
            if (k > 0) row = row * (j - k + 1) / k;
            for (int c = 0; c < 3; ++c) sum[c] += row / outer[k] * in[c][k];
        }
        for (int c = 0; c < 3; ++c) poles[3 * j + c] = sum[c] - origin[c];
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
        // A segment kept that starts without a tangent would span no
        // parameter at all: it takes a length of its own.
        if (!dropped && !(length > SHORT_LEG)) length = own_length(P, d);
        if (i == start_segment) *start = knot + *start * length;
        if (i == end_segment) *end = knot + *end * length;
        last_leg = distance3(P + 3 * d, P + 3 * (d - 1));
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

int make_inner_knots(int degree, int poles, double start, double end, const double* stored,
                     double* out)
{
    const int d = degree, p = poles;
    constexpr double CLAMPED = 1e-5;
    if (d < 1 || p < d + 1) return -1;
    if (stored) {
        for (int i = 1; i <= d; ++i)
            if (std::fabs(stored[i] - stored[0]) >= CLAMPED ||
                std::fabs(stored[p + d] - stored[p + i - 1]) >= CLAMPED)
                return -1;
        std::memcpy(out, stored + 1, sizeof(double) * (p + d - 1));
        return 0;
    }
    int k = 0;
    for (int i = 0; i < d; ++i) out[k++] = start;
    const double step = (end - start) / (p - d);
    for (int i = 1; i <= p - 1 - d; ++i) out[k++] = start + i * step;
    for (int i = 0; i < d; ++i) out[k++] = end;
    return 0;
}
