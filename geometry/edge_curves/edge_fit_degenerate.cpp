/*
 * Gives a sampled edge usable (u, v) ends where it meets a degenerate side, and tells whether a
 * failed fit can be put down to such ends. Each end is classified against the box; if its fixed
 * parameter really moves off the side, levelling is tried first and extrapolation only when
 * levelling refuses. Both repairs overwrite the caller's arrays, the start before the finish, and
 * serve either end through an index that counts inward.
 */
#include "geometry/edge_curves/edge_fit_degenerate.h"

#include <cmath>

#include "geometry/surfaces/degenerate_sides.h"

namespace {

constexpr int kLevelMinSamples = 10;
constexpr double kLevelTol = 0.001;

enum End_Class { END_FREE_NONE = 0, END_ON_U_SIDE = 1, END_ON_V_SIDE = 2 };

bool on_u_side(double u, double tol, int u_code, const UvBox& box)
{
    return (low_side_degenerate(u_code) && std::fabs(u - box.umin) <= tol) ||
           (high_side_degenerate(u_code) && std::fabs(u - box.umax) <= tol);
}

bool on_v_side(double v, double tol, int v_code, const UvBox& box)
{
    return (low_side_degenerate(v_code) && std::fabs(v - box.vmin) <= tol) ||
           (high_side_degenerate(v_code) && std::fabs(v - box.vmax) <= tol);
}

// Sample index j steps in from the end.
int inward(int n, int end, int j)
{
    return end == EDGE_END_START ? j : n - 1 - j;
}

// Free coordinate f (0 u, 1 v) of the end extrapolated from samples 1, 2, 3
// inward, held at [lo, hi] when sample 1 lies inside.
void extrapolate_end(double* uv, double* duv, int n, int end, int f, double lo, double hi)
{
    const int e = inward(n, end, 0), i1 = inward(n, end, 1), i2 = inward(n, end, 2),
              i3 = inward(n, end, 3);
    // The weights suit evenly spaced samples: the derivative continues linearly, the value
    // quadratically. Inward values 0.5, 0.4, 0.32 give 1.5 - 1.2 + 0.32 = 0.62, so steps of 0.08
    // and 0.10 are followed by one of 0.12.
    duv[2 * e + f] = 2.0 * duv[2 * i1 + f] - duv[2 * i2 + f];
    double x = 3.0 * uv[2 * i1 + f] - 3.0 * uv[2 * i2 + f] + uv[2 * i3 + f];
    const double x1 = uv[2 * i1 + f];
    // With sample 1 on or beyond the bound there is no clamping, so a run of samples outside the
    // box continues there.
    if (x < lo && x1 > lo)
        x = lo;
    else if (x > hi && x1 < hi)
        x = hi;
    uv[2 * e + f] = x;
}

void repair_end(double* uv, double* duv, int n, int end, double tol, int u_code, int v_code,
                const UvBox& box)
{
    const int e = inward(n, end, 0), i1 = inward(n, end, 1);
    int cls = END_FREE_NONE;
    if (on_u_side(uv[2 * e], tol, u_code, box)) cls = END_ON_U_SIDE;
    if (on_v_side(uv[2 * e + 1], tol, v_code, box)) cls = END_ON_V_SIDE;
    // An edge running along the side keeps its fixed parameter, and its samples stay as they are.
    if (cls == END_ON_U_SIDE && std::fabs(uv[2 * e] - uv[2 * i1]) > tol) {
        if (level_degenerate_end_uv(uv, duv, n, FREE_V, end) != 0)
            extrapolate_end(uv, duv, n, end, 1, box.vmin, box.vmax);
    } else if (cls == END_ON_V_SIDE && std::fabs(uv[2 * e + 1] - uv[2 * i1 + 1]) > tol) {
        if (level_degenerate_end_uv(uv, duv, n, FREE_U, end) != 0)
            extrapolate_end(uv, duv, n, end, 0, box.umin, box.umax);
    }
}

// Sides of the box the sample lies on, among the degenerate ones.
int degenerate_side_hits(const double* uv, double tol, int u_code, int v_code, const UvBox& box)
{
    int hits = 0;
    if (low_side_degenerate(u_code) && std::fabs(uv[0] - box.umin) <= tol) ++hits;
    if (high_side_degenerate(u_code) && std::fabs(uv[0] - box.umax) <= tol) ++hits;
    if (low_side_degenerate(v_code) && std::fabs(uv[1] - box.vmin) <= tol) ++hits;
    if (high_side_degenerate(v_code) && std::fabs(uv[1] - box.vmax) <= tol) ++hits;
    return hits;
}

} // namespace

int extrapolate_degenerate_end_uv(double* uv, double* uv_derivs, int n, double tol, int u_code,
                                  int v_code, const UvBox& box)
{
    if (n < 4) return 0;
    repair_end(uv, uv_derivs, n, EDGE_END_START, tol, u_code, v_code, box);
    repair_end(uv, uv_derivs, n, EDGE_END_FINISH, tol, u_code, v_code, box);
    return 0;
}

int level_degenerate_end_uv(double* uv, double* uv_derivs, int n, int which, int end)
{
    // From ten samples on, the five used at one end are never among the five used at the other.
    if (n < kLevelMinSamples) return -1;
    const int f = which == FREE_V ? 1 : 0;
    double x[3], mean = 0.0;
    for (int j = 0; j < 3; ++j) {
        // Samples 0 and 1 are overwritten untested, being nearest the side; sample 4 is tested but
        // kept. Values 0.5000, 0.5006, 0.5012 have the mean 0.5006 and pass.
        x[j] = uv[2 * inward(n, end, j + 2) + f];
        mean += x[j] / 3.0;
    }
    for (double v : x)
        if (std::fabs(v - mean) > kLevelTol) return -1;
    for (int j = 0; j < 4; ++j) {
        const int i = inward(n, end, j);
        uv[2 * i + f] = mean;
        uv_derivs[2 * i + f] = 0.0;
    }
    return 0;
}

int failures_only_at_degenerate_ends(const double* uv, int n, int failed, const int* span_flags,
                                     int break_count, double tol, int u_code, int v_code,
                                     const UvBox& box)
{
    if (failed > 2) return -1;
    const int spans = break_count - 1;
    int count = 0;
    if (spans >= 1 && n >= 1 && span_flags[0] != 0)
        count += degenerate_side_hits(uv, tol, u_code, v_code, box);
    if (spans >= 1 && n >= 1 && span_flags[spans - 1] != 0)
        count += degenerate_side_hits(uv + 2 * (n - 1), tol, u_code, v_code, box);
    // Two failed spans with a single hit give 1 < 2, hence -1. A lone span can collect hits from
    // both its ends.
    return count < failed ? -1 : 0;
}
