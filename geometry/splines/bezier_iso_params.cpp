#include "geometry/splines/bezier_iso_params.h"

#include <cmath>
#include <vector>

namespace {

constexpr int kDim = 3;
// Each level splits inside the piece; beyond this depth the halves lie
// below double resolution, so a search that got there is stopped.
constexpr int kMaxDepth = 64;

struct Iso_Search {
    double c, d;
    int k; // coordinate tested, 0 or 1
    int rational;
    bool full;
};

double at(const double* P, int j, int k)
{
    return P[kDim * j + k];
}

// The first leg of a polygon of points of dim numbers that reaches x in
// coordinate k and is longer than min_len, with the fraction f of it at x
// inside the leg's bounds: the end legs keep a margin of 0.5 tol / (a len),
// so that a piece touching x only at an end point has no crossing there.
bool first_leg(const double* P, int dim, int a, int k, double x, double tol, double min_len,
               int* leg, double* frac)
{
    for (int j = 0; j < a; ++j) {
        const double p0 = P[dim * j + k], p1 = P[dim * (j + 1) + k];
        const double len = std::fabs(p1 - p0);
        if (!((p1 - x) * (x - p0) >= 0.0) || !(len > min_len)) continue;
        const double f = (x - p0) / (p1 - p0);
        const double margin = 0.5 * tol / (a * len);
        const double lo = j == 0 ? margin : -1.0;
        const double hi = j == a - 1 ? 1.0 - margin : 2.0;
        if (f > lo && f < hi) {
            *leg = j;
            *frac = f;
            return true;
        }
    }
    return false;
}

// A half H whose far point lies on the line: it runs along it unless an
// inner point leaves by more than d, or by more than d / 4 while the half
// turns back.
bool runs_along(const double* H, int a, const Iso_Search& s)
{
    const double turn = (at(H, a, s.k) - at(H, a - 1, s.k)) * (at(H, 1, s.k) - at(H, 0, s.k));
    for (int k = 1; k <= a - 2; ++k) {
        const double off = std::fabs(at(H, k, s.k) - s.c);
        if (off > s.d || (off > 0.25 * s.d && turn < 0.0)) return false;
    }
    return true;
}

int search_piece(const double* P, const double* W, int a, Iso_Search& s, int depth, double* out,
                 int cap);

// Crossings of a half appended after mapping into the parent's parameter,
// those within r of the parent's crossing dropped (r > 0).
int append_half(const double* H, const double* HW, int a, Iso_Search& s, int depth, double lo,
                double span, double x, double r, double* out, int count, int cap)
{
    const int got = search_piece(H, HW, a, s, depth + 1, out + count, cap - count);
    int kept = count;
    for (int i = 0; i < got; ++i) {
        const double q = lo + out[count + i] * span;
        if (r > 0.0 && !(std::fabs(q - x) > r)) continue;
        out[kept++] = q;
    }
    return kept;
}

int search_piece(const double* P, const double* W, int a, Iso_Search& s, int depth, double* out,
                 int cap)
{
    // Phase 1: the leg to split at.
    int j = 0;
    double f = 0.0;
    if (depth > kMaxDepth || !first_leg(P, kDim, a, s.k, s.c, s.d, s.d, &j, &f)) return 0;
    const double t = (j + f) / a;
    const size_t n = static_cast<size_t>(a + 1);
    std::vector<double> L(kDim * n), R(kDim * n), LW(n, 1.0), RW(n, 1.0);
    subdivide_bezier(P, W, a, kDim, s.rational, t, L.data(), R.data(), LW.data(), RW.data());
    // Phase 2: the crossing at the split point, unless a half runs along the line.
    int count = 0;
    double r = -1.0, x = t;
    const double R0 = at(R.data(), 0, s.k);
    if (std::fabs(R0 - s.c) < 0.9 * s.d) {
        bool along = false;
        if (std::fabs(at(R.data(), a, s.k) - s.c) <= 0.1 * s.d) along = runs_along(R.data(), a, s);
        if (std::fabs(at(L.data(), 0, s.k) - s.c) <= 0.1 * s.d) along = runs_along(L.data(), a, s);
        if (!along) {
            const double g = a * (at(R.data(), 1, s.k) - R0) / (1.0 - t);
            if (std::fabs(g) > 5.0 * std::fabs(s.c - R0)) {
                x = t + (s.c - R0) / g;
                r = std::fabs(s.d / g);
            } else {
                r = 0.2 * (1.0 - t);
                const double dir = g * (s.c - R0);
                x = dir > 0.0 ? t + r : (dir < 0.0 ? t - r : t);
            }
            if (cap > 0)
                out[count++] = x;
            else
                s.full = true;
        }
    }
    // Phase 3: the halves, their parameters mapped onto this piece.
    count = append_half(L.data(), LW.data(), a, s, depth, 0.0, t, x, r, out, count, cap);
    count = append_half(R.data(), RW.data(), a, s, depth, t, 1.0 - t, x, r, out, count, cap);
    return count;
}

} // namespace

int find_bezier_iso_params(const double* points, const double* weights, int a, int rational,
                           double c, double d, int e, int capacity, int* count, double* params)
{
    *count = 0;
    if (a < 1 || !(d > 0.0) || (e != ISO_COORD_U && e != ISO_COORD_V) || capacity < 0) return 0;
    if (rational && !weights) return 0;
    Iso_Search s{c, d, e - 1, rational, false};
    *count = search_piece(points, weights, a, s, 0, params, capacity);
    return s.full ? -1 : 0;
}

namespace {

constexpr int kUvDim = 2;
constexpr int kCrossingMaxDepth = 20;
constexpr double kCrossingLowestTol = 1e-11;

struct Crossing_Search {
    double x, c;
    int k; // coordinate tested, 0 or 1
    int rational;
};

// Parameters of the half's crossings mapped onto the parent's [lo, lo + span],
// those within eps of the parent's crossing t0 dropped (eps >= 0).
void append_half_crossings(const std::vector<double>& half, double lo, double span, bool found,
                           double t0, double eps, std::vector<double>& out)
{
    for (double t : half) {
        const double q = lo + t * span;
        if (!found || std::fabs(q - t0) > eps) out.push_back(q);
    }
}

void search_crossings(const double* P, const double* W, int a, const Crossing_Search& s, int depth,
                      std::vector<double>& out)
{
    // Phase 1: the leg to split at.
    int j = 0;
    double f = 0.0;
    if (s.c < kCrossingLowestTol || depth > kCrossingMaxDepth) return;
    if (!first_leg(P, kUvDim, a, s.k, s.x, s.c, 0.01 * s.c, &j, &f)) return;
    const double q = (j + f) / a;
    const size_t n = static_cast<size_t>(a + 1);
    std::vector<double> L(kUvDim * n), R(kUvDim * n), LW(n, 1.0), RW(n, 1.0);
    subdivide_bezier(P, W, a, kUvDim, s.rational, q, L.data(), R.data(), LW.data(), RW.data());
    // Phase 2: a crossing at the split point, one Newton step from it.
    bool found = false;
    double t0 = q, eps = 0.0;
    const double R0 = R[s.k];
    if (std::fabs(R0 - s.x) < 0.9 * s.c) {
        found = true;
        const double rate = a * (R[kUvDim + s.k] - R0) / (1.0 - q);
        if (std::fabs(rate) > 10.0 * std::fabs(s.x - R0)) {
            t0 = q + (s.x - R0) / rate;
            eps = std::fabs(s.c / rate);
        } else {
            eps = 0.1 * (1.0 - q);
        }
        out.push_back(t0);
    }
    // Phase 3: the halves, their parameters mapped onto this piece.
    std::vector<double> left, right;
    search_crossings(L.data(), LW.data(), a, s, depth + 1, left);
    search_crossings(R.data(), RW.data(), a, s, depth + 1, right);
    append_half_crossings(left, 0.0, q, found, t0, eps, out);
    append_half_crossings(right, q, 1.0 - q, found, t0, eps, out);
}

} // namespace

int find_bezier_iso_crossings(const double* points, const double* weights, int a, int rational,
                              double x, double c, int depth, int e, std::vector<double>* params)
{
    params->clear();
    if (a < 1 || (e != ISO_COORD_U && e != ISO_COORD_V) || (rational && weights == nullptr))
        return 0;
    const Crossing_Search s{x, c, e - 1, rational};
    search_crossings(points, weights, a, s, depth, *params);
    return static_cast<int>(params->size());
}

int subdivide_bezier(const double* P, const double* W, int a, int b, int rational, double t,
                     double* left, double* right, double* left_weights, double* right_weights)
{
    // homogeneous points: b coordinates and the weight
    const int h = b + 1;
    std::vector<double> q(static_cast<size_t>(h) * (a + 1));
    for (int i = 0; i <= a; ++i) {
        const double w = rational ? W[i] : 1.0;
        for (int c = 0; c < b; ++c) q[h * i + c] = P[b * i + c] * w;
        q[h * i + b] = w;
    }
    std::vector<double> L(static_cast<size_t>(h) * (a + 1)), R(L.size());
    auto keep = [&](std::vector<double>& to, int slot, int from) {
        for (int c = 0; c < h; ++c) to[h * slot + c] = q[h * from + c];
    };
    keep(L, 0, 0);
    keep(R, a, a);
    for (int j = 1; j <= a; ++j) {
        for (int i = 0; i <= a - j; ++i)
            for (int c = 0; c < h; ++c)
                q[h * i + c] = (1.0 - t) * q[h * i + c] + t * q[h * (i + 1) + c];
        keep(L, j, 0);
        keep(R, a - j, a - j);
    }
    for (int i = 0; i <= a; ++i) {
        const double wl = L[h * i + b], wr = R[h * i + b];
        for (int c = 0; c < b; ++c) {
            left[b * i + c] = wl != 0.0 ? L[h * i + c] / wl : L[h * i + c];
            right[b * i + c] = wr != 0.0 ? R[h * i + c] / wr : R[h * i + c];
        }
        if (rational) {
            left_weights[i] = wl;
            right_weights[i] = wr;
        }
    }
    return 0;
}
