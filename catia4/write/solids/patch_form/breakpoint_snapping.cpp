/*
 * Moves the junctions of a (u,v) curve, found at every d-th point, exactly onto patch breakpoints
 * they nearly touch, and adjusts inner points to suit. Tolerances are worked out once per
 * direction, then each junction is snapped in u and in v independently.
 */
#include <algorithm>
#include <cmath>

#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"

namespace {

constexpr double BASE_FRACTION = 1e-8; // of the model dimension
constexpr double INNER_FLOOR = 1.1;    // times the base
constexpr double WIDTH_CEILING = 0.25; // of the narrower patch

double& coord(double* pts, int i, int k)
{
    return pts[2 * i + k];
}

// Snaps junction J's coordinate k onto the first breakpoint within its
// tolerance, rescaling the inner points of the neighbouring segment that lay
// nearer the boundary on the junction's side.
void snap_junction(double* pts, int n, int d, int J, int k, const std::vector<double>& b,
                   const std::vector<double>& tol)
{
    int hit = -1;
    for (size_t i = 0; i < b.size() && hit < 0; ++i)
        if (std::fabs(coord(pts, J, k) - b[i]) < tol[i]) hit = static_cast<int>(i);
    if (hit < 0) return;
    const double A = b[hit], C = coord(pts, J, k);
    auto nearer = [&](int i) {
        const double x = coord(pts, i, k);
        return std::fabs(x - A) < std::fabs(C - A) && (x - A) * (C - A) > 0.0;
    };
    // The side whose adjacent point lies between the junction and the breakpoint, the preceding
    // one first; 0 means no rescaling.
    const int side = J > 0 && nearer(J - 1) ? -1 : (J < n - 1 && nearer(J + 1) ? 1 : 0);
    coord(pts, J, k) = A;
    // A preceding segment that runs along the boundary lies on it.
    if (J > 0 && d > 1 && std::fabs(coord(pts, J - d, k) - A) < tol[hit]) {
        bool along = true;
        for (int m = 1; m < d; ++m)
            along = along && std::fabs(coord(pts, J - m, k) - A) <= tol[hit];
        if (along) {
            for (int m = 1; m < d; ++m) coord(pts, J - m, k) = A;
            return;
        }
    }
    if (side == 0 || J + side * d < 0 || J + side * d >= n) return;
    const double F = coord(pts, J + side * d, k);
    // The segment's far end must lie across the breakpoint, which also keeps C - F from being 0.
    // With A = 1, C = 1.01 and F = 0, an inner point at 0.505 moves to 0.5.
    if (!((C - A) * (F - A) < 0.0)) return;
    for (int m = 1; m < d; ++m) {
        double& x = coord(pts, J + side * m, k);
        if ((C - x) * (x - F) > 0.0) x = F + (x - F) / (C - F) * (A - F);
    }
}

} // namespace

// Needs patches + 1 ascending values and, when lengths_known is set, a length other than 0.
std::vector<double> breakpoint_tolerances(const std::vector<double>& b, int patches, double length,
                                          bool lengths_known, const Pcurve_Fix_Settings& settings)
{
    const double D = settings.model_dimension;
    // A known length turns the base into parameter units: D = 10000, range 4 and length 200 give
    // 1e-4 * 4 / 200 = 2e-6.
    const double t =
        lengths_known ? BASE_FRACTION * D * (b[patches] - b[0]) / length : BASE_FRACTION * D;
    std::vector<double> tol(patches + 1);
    tol[0] = t * (b[1] - b[0]);
    tol[patches] = t * (b[patches] - b[patches - 1]);
    for (int i = 1; i < patches; ++i) {
        const double w = std::min(b[i] - b[i - 1], b[i + 1] - b[i]);
        // A quarter of the narrower patch at most, so neighbouring inner breakpoints' tolerances
        // cannot overlap.
        tol[i] = std::min(std::max(t * w, INNER_FLOOR * t), WIDTH_CEILING * w);
    }
    if (settings.ptol_cap > 0.0)
        for (double& x : tol) x = std::min(x, settings.ptol_cap);
    return tol;
}

void snap_pcurve_junctions(double* pts, int n, int d, const Breakpoint_Table& u,
                           const Breakpoint_Table& v, double u_length, double v_length,
                           const Pcurve_Fix_Settings& settings)
{
    // One missing length turns off the scaling in both directions.
    const bool known = u_length > 0.0 && v_length > 0.0;
    const std::vector<double> tu =
        breakpoint_tolerances(u.param, u.patches, u_length, known, settings);
    const std::vector<double> tv =
        breakpoint_tolerances(v.param, v.patches, v_length, known, settings);
    for (int J = 0; J < n; J += d) {
        snap_junction(pts, n, d, J, 0, u.param, tu);
        snap_junction(pts, n, d, J, 1, v.param, tv);
    }
}
