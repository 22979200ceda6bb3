// (u, v) curves of edges whose 3D curve is a string (a polyline): the string
// sampled densely, inverted onto the surface, repaired at seams and
// degenerate sides and fitted piece by piece with a cubic B-spline; finer
// samplings are tried until the fit is clearly smaller than the samples.
// The route itself is create_edge_curve_from_string (edge_curve_fits.h).
//
// A string is sampled over the whole of its first section: raw parameters
// 0 .. points - 1, one unit per segment.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pcurve;

// The raw parameter range over which an edge curve is sampled: a conic's
// angles (2 breakpoints), a string's first section 0 .. points - 1 (its
// points are the breakpoints), a pcurve's range (2). 0, or -1 for another
// curve or a string without a section of two points.
int edge_sampling_range(GCO_Data* slots, int curve_id, double* start, double* end,
                        int* breakpoints);

// Inversion tolerance of a string's samples whose ends lie d apart: 1 % of
// d for a short edge (1e-6 < d < 0.001), else 1e-5.
double string_inversion_tolerance(double d);

// The free coordinate of an end of the (u, v) list that lies on a degenerate
// side (within tol), made again by linear extrapolation from the next two
// points (or copied from the next one): v when the u code is set, else u
// when the v code is. Always 0.
int extrapolate_end_uv_on_degenerate_side(int n, double tol, double* uv, int u_code, int v_code,
                                          const UvBox& box);

// A cubic (u, v) B-spline through n points: the straight line when they lie
// on one, else pieces of a + 1 points (n / a of them, neighbours sharing an
// end point) fitted with their own knots and joined, tangent-continuously
// where the pieces meet smoothly. 0 with *out, or -1 when a piece cannot be
// fitted.
int fit_string_uv_points(const double* uv, int n, int a, GCO_Pcurve** out);
