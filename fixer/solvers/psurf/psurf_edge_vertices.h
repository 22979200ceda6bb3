// The vertices and the curve of an edge along a constrained psurface side:
// before the net is reshaped the edge's vertices go onto the side's target
// curve (a vertex another curve holds goes to where that curve meets the
// target or the target's surface); after it, the edge's curve becomes a copy
// of the target trimmed between its vertices.
#pragma once

#include "fixer/solvers/fix_support.h"

// Moves the edge's vertices onto the target (2 conic, 3 string, 6 pcurve)
// that lies on surface target_surf, with the context's gap tolerance, and
// records their fix state (1 on the edge's curve, 3 where another curve
// meets it). 0 after both vertices; when a step fails the vertex fix stops
// and answers the state of the vertex in hand: 0 when it lay on the target
// surface within the gap tolerance, -1 otherwise.
int fix_psurf_edge_vertices(const Fix_Context& c, Edge_Data edge, void* target, int target_type,
                            int target_surf);

// 0 when the parameter lies near an end of the curve: within 10% of the
// angle range (conic) or of the parameter range (pcurve), within 0.001 of 0
// or 1 (string); -1 otherwise and for other types.
int curve_param_near_end(void* curve, int type, double t);

// The edge's curve becomes a copy of the target (its entity type with it),
// trimmed from its first vertex to its second; orientation -1 (the side runs
// against the target) trims the other way round and reverses the copy. The
// vertices' fix records take their parameters on it. -1 before the curve is
// touched when a vertex cannot be projected or lies more than
// 0.01 / units_factor off the target; -1 when the copy or the trim fails.
int fix_psurf_edge_curve(const Fix_Context& c, Edge_Data edge, void* target, int target_type,
                         int orientation);
