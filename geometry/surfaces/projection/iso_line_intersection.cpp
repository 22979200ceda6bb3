/*
 * Refines the crossing by going back and forth between surface and curve: a round drops the point
 * onto the surface, restores the held parameter, and meets the curve with the tangent of the iso
 * line there.
 */
#include "geometry/surfaces/projection/iso_line_intersection.h"

#include "geometry/curves/curve_intersect.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"

namespace {

constexpr int kRounds = 5;

double distance2(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

} // namespace

int intersect_curve_with_iso_line(void* curve, int type, GCO_Data* slots, int surface, int fixed,
                                  double* uv, double* point, double tol, double* t)
{
    if (!curve || !uv || !point || !t || (fixed != 1 && fixed != 2)) return -1;
    const int k = fixed - 1;
    const double w = uv[k];
    for (int round = 0; round < kRounds; ++round) {
        // A failed round leaves the caller the values of the last whole one.
        const double kept[2] = {uv[0], uv[1]};
        auto fail = [&] {
            uv[0] = kept[0];
            uv[1] = kept[1];
            return -1;
        };
        double S[9];
        if (project_point_to_surface(point, slots, surface, 0.01 * tol, 1, 1, S, uv) != 0)
            return fail();
        // The projection shifts both parameters, so without this reset the tangent below would
        // belong to a neighbouring iso line.
        uv[k] = w;
        if (eval_surface_pts_derivs(slots, surface, 1, uv, S) != 0) return fail();
        // Along the iso line: the derivative in the parameter that is free.
        const double* T = fixed == 1 ? S + 6 : S + 3;
        // Q goes in as the iso-line point and comes back as the curve's meeting point.
        double Q[3] = {S[0], S[1], S[2]};
        if (intersect_curve_with_line(curve, type, S, T, Q, tol, t) != 0) return fail();
        const double moved2 = distance2(Q, point);
        for (int c = 0; c < 3; ++c) point[c] = Q[c];
        // Both sides are squared; with tol 0 the test cannot hold and all five rounds run.
        if (moved2 < tol * tol) break;
    }
    return 0;
}
