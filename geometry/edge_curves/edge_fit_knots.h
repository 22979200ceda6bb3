// The simple (u, v) curve of an edge: its 3D samples inverted onto the
// surface and joined by straight segments, without fitting or deviation
// test (create_edge_curve_at_knots, edge_curve_fits.h), and the repair of
// polyline ends at a degenerate side of the surface.
#pragma once

#include "maths/vecmath.h"

// The first and the last (u, v) pair of n, when on or next to a degenerate
// side (codes as in degenerate_sides.h), take the free parameter of their
// neighbour, so that the end segment runs along the iso line. The tolerance
// is not used. Always 0.
int fix_degenerate_uv_ends(double* uv, int n, double tol, int u_code, int v_code, const UvBox& box);

// Breakpoints of a conic or string over its sampling range t0 .. t1: spans
// of at most one parameter unit (the span count rounded up, at least 1).
// Returns the breakpoint count (span count + 1).
int unit_step_breakpoint_count(double t0, double t1);
