// Points where a face's 3D edge curve meets what the solid writers need of
// it: the curve point that a (u, v) point of the face's surface snaps to,
// and the curve point whose projection onto the surface lies on an
// iso-parameter line. The edge-curve fixing of the solid writers calls them
// at the junctions of an edge's (u, v) curve.
//
// The curve is a conic (2), string (3) or pcurve (6) slot; the surface any
// slot that eval_surface_pts and project_point_to_surface handle. Neither is
// changed.
#pragma once

#include "gco/store/gco_block.h"

// Snaps uv onto the curve: the curve is met by the line through the surface
// point at uv along the surface normal; that curve point is projected onto
// the surface, and the curve parameter is corrected along the curve's tangent
// towards the projection (at most 100 rounds) until the surface point moves
// less than tol. 0 with t, curve_point (3 doubles), surface_point (9 doubles: the
// surface point and its derivatives in u and v) and uv (the projection's);
// -1, nothing written, when an evaluation, the first intersection or a
// projection fails, or when the curve's tangent has a squared length below
// 1e-7.
int snap_uv_to_edge_curve(GCO_Data* slots, int surface, int curve, double* uv, double tol,
                          double* t, double* curve_point, double* surface_point);

// Refines where the curve crosses the iso line of parameter which (1 u, 2
// v) at the value uv[which - 1] holds on entry (the target T): it starts from
// the iso-line intersection (point and t in as a start on the curve), then
// brackets the curve parameter (at most 20 rounds) until the projection of
// the curve point onto the surface (tolerance 0.01 tol) has its parameter
// within 1e-7 of T. 0 with t, point and uv (the projection's) of the crossing,
// also when the rounds run out (then the nearest point reached); -1 when a
// step fails, the values then those of the last state reached.
int refine_curve_iso_crossing_catia(GCO_Data* slots, int surface, int curve, int which, double* uv,
                                    double* point, double tol, double* t);
