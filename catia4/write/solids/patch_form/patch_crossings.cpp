/*
 * Collects the curve parameters at which one Bezier segment of a (u, v) curve meets the interior
 * breakpoints of a surface's patch grid. Each direction with more than one patch is scanned
 * breakpoint by breakpoint, u before v, and the crossings found are turned from the segment's own
 * parameter into knot values. They are appended to the caller's list in that order, neither sorted
 * nor merged, so a curve through a patch corner can give nearly equal values from both directions.
 */
#include <cmath>

#include "catia4/write/solids/patch_form/edge_pcurve_steps.h"
#include "geometry/splines/bezier_iso_params.h"

namespace {

constexpr double BASE_FRACTION = 1e-8; // of the model dimension
constexpr double WIDTH_FRACTION = 0.01;
constexpr double NARROWEST_WIDTH = 1e-6;

// The u (k 0) or v (k 1) values of the d + 1 points strictly rise or fall.
bool monotonic(const double* pts, int d, int k)
{
    bool rise = true, fall = true;
    for (int j = 0; j < d; ++j) {
        const double a = pts[2 * j + k], b = pts[2 * (j + 1) + k];
        rise = rise && b > a;
        fall = fall && b < a;
    }
    return rise || fall;
}

// The crossing tolerance at interior breakpoint i: the base, lowered to a
// hundredth of a neighbouring patch wider than 1e-6.
double crossing_tolerance(const std::vector<double>& b, int i, double base)
{
    // Widths of 1e-6 or less are skipped, so a collapsed patch cannot pull the tolerance to zero.
    // With base 1e-3 and neighbours 0.05 and 2 wide the result is 5e-4.
    double h = base;
    for (double width : {b[i] - b[i - 1], b[i + 1] - b[i]})
        if (width > NARROWEST_WIDTH && WIDTH_FRACTION * width < h) h = WIDTH_FRACTION * width;
    return h;
}

void crossings_in(const double* pts, const double* w, const double* knots, int d, int rational,
                  const Breakpoint_Table& table, double length, int k, double model_dimension,
                  std::vector<double>* out)
{
    const std::vector<double>& b = table.param;
    const int nb = table.patches;
    // A distance in the model becomes a parameter distance through range over length: dimension
    // 1000, range 4 and length 200 give 2e-7.
    const double base = length > 0.0 ? BASE_FRACTION * model_dimension * (b[nb] - b[0]) / length
                                     : BASE_FRACTION * model_dimension;
    const bool mono = monotonic(pts, d, k);
    const double first = pts[k], last = pts[2 * d + k], k0 = knots[0], kd = knots[d];
    std::vector<double> ts;
    for (int i = 1; i < nb; ++i) {
        // A monotonic segment stays between its end values, so breakpoints outside them need no
        // root search. From 0.2 to 1.7, breakpoint 1 gives 0.8 * 0.7 and is kept, 2 gives a
        // negative product; a zero product keeps a breakpoint touched by an end.
        if (mono && !((b[i] - first) * (last - b[i]) >= 0.0)) continue;
        const double h = crossing_tolerance(b, i, base);
        find_bezier_iso_crossings(pts, w, d, rational, b[i], h, 0,
                                  k == 0 ? ISO_COORD_U : ISO_COORD_V, &ts);
        for (double t : ts) out->push_back(k0 + t * (kd - k0));
    }
}

} // namespace

void find_segment_patch_crossings(const double* pts, const double* w, const double* knots, int d,
                                  int rational, const Breakpoint_Table& u,
                                  const Breakpoint_Table& v, double u_length, double v_length,
                                  const Pcurve_Fix_Settings& settings, std::vector<double>* out)
{
    const double D = settings.model_dimension;
    if (u.patches > 1) crossings_in(pts, w, knots, d, rational, u, u_length, 0, D, out);
    if (v.patches > 1) crossings_in(pts, w, knots, d, rational, v, v_length, 1, D, out);
}
