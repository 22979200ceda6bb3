// Where a curve crosses an iso-parameter line of a surface: the point of the
// curve whose projection onto the surface has a given u (or a given v). The
// vertex fixers, the surface solvers and the faceting refine crossings with
// it; it changes neither the curve nor the surface.
#pragma once

#include "gco/store/gco_block.h"

// fixed: 1 holds u (the iso line runs along v), 2 holds v. On entry uv holds
// the iso value in its fixed entry and a start guess in the other, point a
// start point on or near the curve (a conic 2, string 3 or pcurve 6 record of
// the given type). At most 5 rounds: project the point onto the surface
// (tolerance 0.01 tol), put the iso value back, and take the curve's meeting
// point with the iso line's tangent there; stop when the point moves less
// than tol. 0 when the rounds ran, converged or not: point the last curve
// point, t its parameter, uv the iso value and the last iso-line point's other
// parameter. -1 as soon as a projection, evaluation or line intersection
// fails; point and uv then hold the last completed round's values.
int intersect_curve_with_iso_line(void* curve, int type, GCO_Data* slots, int surface, int fixed,
                                  double* uv, double* point, double tol, double* t);
