#include "geometry/edge_curves/uv_unwrap.h"

#include <cmath>

namespace {

// Whole periods that take out a jump of size d (d > half a period).
double periods_of_jump(double d, double P)
{
    if (d <= 1.5 * P) return 1.0;
    double k = std::trunc(d / P);
    if (d - k * P > 0.5 * P) k += 1.0;
    return k;
}

// Shifts the values from i on by `shift`, one after the other, until the next
// unshifted value is already continuous with the last shifted one.
void shift_run(double* uv, int count, int i, int c, double shift, double P)
{
    for (int j = i; j < count; ++j) {
        uv[2 * j + c] += shift;
        if (j + 1 < count && std::fabs(uv[2 * (j + 1) + c] - uv[2 * j + c]) < 0.4 * P) break;
    }
}

// One direction: c 0 for u, 1 for v.
void unwrap_direction(double* uv, int count, int c, double lo, double hi)
{
    const double P = hi - lo;
    if (!(P > 0.0)) return;
    bool shifted = false;
    for (int i = 1; i < count; ++i) {
        const double d = uv[2 * i + c] - uv[2 * (i - 1) + c];
        if (d > 0.5 * P) {
            shift_run(uv, count, i, c, -periods_of_jump(d, P) * P, P);
            shifted = true;
        } else if (d < -0.5 * P) {
            shift_run(uv, count, i, c, periods_of_jump(-d, P) * P, P);
            shifted = true;
        }
    }
    if (!shifted) return;
    double mean = 0.0;
    for (int i = 0; i < count; ++i) mean += uv[2 * i + c];
    mean /= count;
    const double recentre = mean > hi ? -P : (mean < lo ? P : 0.0);
    if (recentre != 0.0)
        for (int i = 0; i < count; ++i) uv[2 * i + c] += recentre;
}

} // namespace

int unwrap_closed_uv_values(double* uv, int count, int uclosed, int vclosed, const UvBox& box)
{
    if (!uv || count < 2) return 0;
    if (uclosed == 1) unwrap_direction(uv, count, 0, box.umin, box.umax);
    if (vclosed == 1) unwrap_direction(uv, count, 1, box.vmin, box.vmax);
    return 0;
}
