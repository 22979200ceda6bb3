// Snapping of the (u, v) samples of an edge onto the sides of the surface's
// (u, v) box. A sample counts as lying on a side when the 3D distance that
// its offset from the side makes on the surface (through Su or Sv) is below
// a tolerance, so an edge along a side gets its (u, v) exactly on it.
#pragma once

#include "maths/vecmath.h"

// Parameter step that moves a point by d along a surface whose partial
// derivative is `derivative`: d / |derivative|, or the whole range when
// |derivative| < limit (a degenerate side, where the partial vanishes).
double uv_step_for_distance(double d, const double* derivative, double limit, double whole_range);

// uv_samples: n pairs, changed in place. surface_samples: 9 doubles per
// sample (S, Su, Sv). t: the 3D snap distance. Interior samples are snapped
// only in the coordinate their incoming segment keeps nearly constant; an end
// sample also in the other one when the end segment crosses the box steeply.
// Fewer than three samples are left alone. Always 0.
int snap_uv_samples_to_box(double* uv_samples, const double* surface_samples, int n, double t,
                           const UvBox& box);
