#include "geometry/edge_curves/uv_snap.h"

#include <cmath>

namespace {

// A segment whose v changes by more steps than its u runs along v.
enum Run_Mode { RUN_ALONG_U, RUN_ALONG_V };

// Steps du, dv at one sample.
struct Steps {
    double du, dv;
};

Steps steps_at(const double* surface_samples, int i, double t, const UvBox& b)
{
    const double ru = b.umax - b.umin, rv = b.vmax - b.vmin;
    const double* S = surface_samples + 9 * i;
    return Steps{uv_step_for_distance(t, S + 3, t / ru, ru),
                 uv_step_for_distance(t, S + 6, t / rv, rv)};
}

// Mode of the segment i -> i + 1 measured in the steps s.
Run_Mode segment_mode(const double* uv, int i, const Steps& s)
{
    const double gu = std::fabs(uv[2 * i + 2] - uv[2 * i]) / s.du;
    const double gv = std::fabs(uv[2 * i + 3] - uv[2 * i + 1]) / s.dv;
    return gv > gu ? RUN_ALONG_V : RUN_ALONG_U;
}

// Snaps x onto lo or hi within step (the low side first).
void snap_value(double* x, double step, double lo, double hi)
{
    if (std::fabs(*x - lo) < step)
        *x = lo;
    else if (std::fabs(*x - hi) < step)
        *x = hi;
}

// Coordinate c (0 u, 1 v) of the sample `inner` onto a side where `other`
// lies too (also moved when first_too): both must lie within step of it.
void snap_pair(double* uv, int c, int inner, int other, bool first_too, double step, double lo,
               double hi)
{
    double& a = uv[2 * inner + c];
    double& b = uv[2 * other + c];
    const double sides[2] = {lo, hi};
    for (double side : sides) {
        const bool near_a = std::fabs(a - side) < step;
        const bool near_b = std::fabs(b - side) < step;
        if (first_too ? near_a : (near_a && near_b)) {
            a = side;
            if (first_too && near_b) b = side;
            return;
        }
    }
}

// An end sample `e` next to sample `nb`, with the steps and mode of the
// segment between them; first_end: the end is sample 0.
void snap_end(double* uv, int e, int nb, const Steps& s, Run_Mode mode, bool first_end,
              const UvBox& b)
{
    // the side coordinate is the one the segment keeps; the cross one moves
    const int side_c = mode == RUN_ALONG_V ? 0 : 1;
    const int cross_c = 1 - side_c;
    const double side_step = side_c == 0 ? s.du : s.dv;
    const double cross_step = cross_c == 0 ? s.du : s.dv;
    const double side_lo = side_c == 0 ? b.umin : b.vmin, side_hi = side_c == 0 ? b.umax : b.vmax;
    const double cross_lo = cross_c == 0 ? b.umin : b.vmin;
    const double cross_hi = cross_c == 0 ? b.umax : b.vmax;
    if (first_end)
        snap_pair(uv, side_c, nb, e, true, side_step, side_lo, side_hi);
    else
        snap_pair(uv, side_c, e, nb, false, side_step, side_lo, side_hi);
    if (std::fabs(uv[2 * e + cross_c] - uv[2 * nb + cross_c]) > 10.0 * cross_step)
        snap_value(&uv[2 * e + cross_c], cross_step, cross_lo, cross_hi);
}

} // namespace

double uv_step_for_distance(double d, const double* derivative, double limit, double whole_range)
{
    const double L = std::sqrt(derivative[0] * derivative[0] + derivative[1] * derivative[1] +
                               derivative[2] * derivative[2]);
    if (limit > L) return whole_range;
    return L > 0.0 ? d / L : 0.0;
}

int snap_uv_samples_to_box(double* uv, const double* surface_samples, int n, double t,
                           const UvBox& b)
{
    if (n < 3) return 0;
    // Phase 1: the first sample, with the steps of sample 1.
    const Steps s1 = steps_at(surface_samples, 1, t, b);
    Run_Mode prev = segment_mode(uv, 0, s1);
    snap_end(uv, 0, 1, s1, prev, true, b);
    // Phase 2: interior samples, in the coordinate the incoming segment keeps.
    Steps s = s1;
    Run_Mode mode = prev;
    for (int i = 1; i <= n - 2; ++i) {
        s = steps_at(surface_samples, i, t, b);
        const Run_Mode next = segment_mode(uv, i, s);
        mode = prev;
        if (mode == RUN_ALONG_V)
            snap_value(&uv[2 * i], s.du, b.umin, b.umax);
        else
            snap_value(&uv[2 * i + 1], s.dv, b.vmin, b.vmax);
        prev = next;
    }
    // Phase 3: the last sample, with the steps and mode of sample n - 2.
    snap_end(uv, n - 1, n - 2, s, mode, false, b);
    return 0;
}
