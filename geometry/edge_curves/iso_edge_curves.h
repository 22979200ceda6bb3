// Straight iso-line (u, v) curves of edges: after an edge's samples have been
// inverted onto the surface, an edge that lies along a line of constant u or
// v gets that exact two-point line instead of a fitted spline, when the line
// still matches the 3D points within the tolerance.
//
// Common arguments: points P0 .. P(n-1) (3 doubles each, the surface points
// of the samples), their (u, v) (2 doubles each), the edge curve's slot for
// projections, the tolerance. Results: 0 with a new degree-1 (u, v) line in
// *out, or -1 with nothing made.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// Direction codes of create_iso_edge_curve_at_value.
enum Iso_Direction { ISO_U = 1, ISO_V = 2 };

// The first of the constant-u, constant-v and snapped lines that passes.
int create_iso_edge_curve(GCO_Block* block, int surface_id, int curve_id, const double* points,
                          const double* uv, int n, double tol, GCO_Pcurve** out);

// Ends within 1e-5 in u, every u within 0.01 of u0, and every surface point
// at (u0, v_i) from i = 1 within tol of P_i or of the edge curve.
int create_const_u_edge_curve(GCO_Block* block, int surface_id, int curve_id, const double* points,
                              const double* uv, int n, double tol, GCO_Pcurve** out);
// The same in v; the last point is not checked when it ends on a degenerate
// u side (within 1e-4).
int create_const_v_edge_curve(GCO_Block* block, int surface_id, int curve_id, const double* points,
                              const double* uv, int n, double tol, GCO_Pcurve** out);

// Every point's coordinate (direction ISO_U or ISO_V) set to value, the
// interior ones allowed 0.1 away; each surface point from i = 1 within tol
// of P_i, or else P_i within tol of the line through it and the one before.
// deviation: the largest distance taken.
int create_iso_edge_curve_at_value(GCO_Block* block, int surface_id, int curve_id,
                                   const double* points, const double* uv, int n, int direction,
                                   double value, double tol, GCO_Pcurve** out, double* deviation);
int create_iso_edge_curve_at_value_simple(GCO_Block* block, int surface_id, int curve_id,
                                          const double* points, const double* uv, int n,
                                          int direction, double value, double tol,
                                          GCO_Pcurve** out);
