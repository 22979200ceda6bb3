// Ordering the curves of a contour into a chain.
#include "catia4/read/elements/contours/contour_order.h"

#include <utility>

namespace {

// Squared distance of the first pair of ends to join, and of the free end to the next curve.
constexpr double FIRST_PAIR_SQUARED = 1e-5;
constexpr double NEXT_CURVE_SQUARED = 1e-6;

double squared(const double* a, const double* b)
{
    const double x = a[0] - b[0], y = a[1] - b[1], z = a[2] - b[2];
    return x * x + y * y + z * z;
}

const double* start_of(const Contour_Chain& c, int k)
{
    return c.ends + 6 * k;
}

const double* end_of(const Contour_Chain& c, int k)
{
    return c.ends + 6 * k + 3;
}

// Where the chain goes on after curve k in its direction.
const double* free_end(const Contour_Chain& c, int k)
{
    return c.signs[k] > 0 ? end_of(c, k) : start_of(c, k);
}

void swap_curves(Contour_Chain& c, int a, int b)
{
    if (a == b) return;
    std::swap(c.ids[a], c.ids[b]);
    std::swap(c.signs[a], c.signs[b]);
    for (int q = 0; q < 6; ++q) std::swap(c.ends[6 * a + q], c.ends[6 * b + q]);
}

// The nearer end of curve k to the point: its squared distance, and +1 when
// the start is strictly nearer (a tie counts as the end).
double nearer_end(const Contour_Chain& c, int k, const double* point, int* sign)
{
    const double s = squared(start_of(c, k), point), e = squared(end_of(c, k), point);
    *sign = s < e ? 1 : -1;
    return s < e ? s : e;
}

// The first curve among positions from..n-1 whose nearer end is nearest the
// point, strictly below `limit`; -1 when none.
int nearest_curve(const Contour_Chain& c, int from, const double* point, double limit, double* best,
                  int* sign)
{
    int found = -1;
    *best = limit;
    for (int k = from; k < c.n; ++k) {
        int s = 0;
        const double d = nearer_end(c, k, point, &s);
        if (d < *best) {
            *best = d;
            found = k;
            *sign = s;
        }
    }
    return found;
}

// The first two curves joined at their nearest pair of ends, when near enough.
bool join_first_pair(Contour_Chain& c)
{
    const double d[4] = {
        squared(start_of(c, 0), start_of(c, 1)), squared(start_of(c, 0), end_of(c, 1)),
        squared(end_of(c, 0), start_of(c, 1)), squared(end_of(c, 0), end_of(c, 1))};
    static const int signs[4][2] = {{-1, 1}, {-1, -1}, {1, 1}, {1, -1}};
    int best = 0;
    for (int k = 1; k < 4; ++k)
        if (d[k] < d[best]) best = k;
    if (d[best] > FIRST_PAIR_SQUARED) return false;
    c.signs[0] = signs[best][0];
    c.signs[1] = signs[best][1];
    return true;
}

constexpr double NO_LIMIT = 1e300;

} // namespace

void find_first_contour_pair(Contour_Chain& c)
{
    double to_start = 0.0, to_end = 0.0;
    int sign_start = 1, sign_end = 1;
    const int s = nearest_curve(c, 1, start_of(c, 0), NO_LIMIT, &to_start, &sign_start);
    const int e = nearest_curve(c, 1, end_of(c, 0), NO_LIMIT, &to_end, &sign_end);
    if (s >= 0 && (e < 0 || to_start < to_end)) {
        swap_curves(c, 1, s);
        c.signs[0] = -1;
        c.signs[1] = sign_start;
    } else if (e >= 0) {
        swap_curves(c, 1, e);
        c.signs[0] = 1;
        c.signs[1] = sign_end;
    }
}

void find_next_contour_curve(Contour_Chain& c, int p)
{
    double best = 0.0;
    int sign = 1;
    const int k = nearest_curve(c, p, free_end(c, p - 1), NO_LIMIT, &best, &sign);
    if (k < 0) return;
    swap_curves(c, p, k);
    c.signs[p] = sign;
}

void extend_contour_at_start(Contour_Chain& c, int p, double d)
{
    double best = 0.0;
    int sign = 1;
    const int k = nearest_curve(c, p, start_of(c, 0), d, &best, &sign);
    if (k < 0) return;
    swap_curves(c, p, k);
    c.signs[p] = sign;
    for (int i = 0, j = p - 1; i < j; ++i, --j) swap_curves(c, i, j);
    for (int i = 0; i < p; ++i) c.signs[i] = -c.signs[i];
}

void util_order_contour_curves(double* ends, int* ids, int n, int* signs)
{
    if (n < 1) return;
    Contour_Chain c{ends, ids, signs, n};
    for (int k = 0; k < n; ++k) signs[k] = 1;
    if (n < 2) return;
    if (!join_first_pair(c)) find_first_contour_pair(c);
    for (int p = 2; p < n; ++p) {
        int sign = 1;
        const double* chain_end = free_end(c, p - 1);
        if (nearer_end(c, p, chain_end, &sign) <= NEXT_CURVE_SQUARED) {
            c.signs[p] = sign;
            continue;
        }
        find_next_contour_curve(c, p);
        const double* begin = c.signs[p] > 0 ? start_of(c, p) : end_of(c, p);
        const double gap = squared(free_end(c, p - 1), begin);
        if (gap > NEXT_CURVE_SQUARED) extend_contour_at_start(c, p, gap);
    }
}
