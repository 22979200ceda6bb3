// Edges that run into a degenerate side of their surface, where a whole side
// of the (u, v) box maps to one 3D point (the apex of a cone-like surface):
// the edge has no single (u, v) end there, and its best (u, v) curve is the
// straight iso line from its other end to that side.
//
// u_code, v_code: the degenerate-side codes of the surface (see
// degenerate_sides.h). The degenerate points are the surface's corners
// C_lo = S(umin, vmin) and C_hi = S(umax, vmax).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// The parameter range of the 3D curve in slot curve_id shortened at a
// degenerate point that the curve passes within its first or last sixth
// (strictly), found within tol, or within the near distance (0.1 / units
// factor) on a curve long against it. *found 1 with range (2 raw
// parameters) when the range was cut, else 0. 0, or -1 when the curve or the
// surface cannot be evaluated.
int trim_curve_range_at_degenerate_point(GCO_Block* block, int surface_id, int curve_id, int u_code,
                                         int v_code, double tol, int* found, double* range);

// The degree-1 (u, v) line from the edge's free end to the degenerate side
// (or along the whole side range for an edge from one degenerate side to the
// other), checked within tol against the curve at 11 points. ends: the 3D
// start and end in the edge's sense (sense <= 0: the line reversed, the ends
// swapped). 0 with *out, or -1 with nothing made.
int create_degenerate_side_edge_curve(GCO_Block* block, int surface_id, int curve_id, int u_code,
                                      int v_code, double tol, int sense, double* ends,
                                      GCO_Pcurve** out);
