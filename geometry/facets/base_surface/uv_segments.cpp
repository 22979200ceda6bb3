/*
 * Solves a0 + s r = b0 + t q by cross products, leaving s and t unclamped: the segments themselves
 * meet only when both lie in 0..1.
 */
#include "geometry/facets/base_surface/uv_segments.h"

#include <cmath>

int intersect_segments_2d(const double* a0, const double* a1, const double* b0, const double* b1,
                          double* s, double* t, int* sign)
{
    const double r[2] = {a1[0] - a0[0], a1[1] - a0[1]};
    const double q[2] = {b1[0] - b0[0], b1[1] - b0[1]};
    const double w[2] = {b0[0] - a0[0], b0[1] - a0[1]};
    // Zero length makes the test below 0 > 0; its negated form catches that and NaN before the
    // division.
    const double cross = r[0] * q[1] - r[1] * q[0];
    // Parallel within rounding: the lines meet nowhere that a parameter could place.
    if (!(std::fabs(cross) > 1e-14 * std::hypot(r[0], r[1]) * std::hypot(q[0], q[1]))) {
        *s = *t = -1.0;
        *sign = 0;
        return -1;
    }
    *s = (w[0] * q[1] - w[1] * q[0]) / cross;
    *t = (w[0] * r[1] - w[1] * r[0]) / cross;
    *sign = cross > 0.0 ? 1 : -1;
    // For (0,0)-(2,0) against (1,-1)-(1,1), cross is 4, s and t are 0.5, sign is 1.
    return 0;
}
