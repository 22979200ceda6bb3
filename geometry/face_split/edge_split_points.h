// Two services of the edge splitters: a curve entity cut in two at a parameter, and the
// parameter of a face edge's (u, v) curve whose surface point is nearest a 3D point.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// The empty slot new_id receives a copy of the curve slot (record, header, relations,
// attributes, he_id); the curve keeps the part up to x and the copy takes the rest. A conic is
// cut at the angle x; a string of one two-point segment at the fraction x; a pcurve at x by
// trimming both parts (both trims are made before either part changes). 0, or -1 with the curve
// unchanged and new_id empty: another kind, a string of more segments or points, a failed trim.
int split_curve_at_param(GCO_Data* slots, int curve_id, int new_id, double x);

// The parameter t of the (u, v) curve on the surface whose surface point is nearest P: a search
// over samples at the distinct knots, a bracketing iteration of at most 15 steps, then a
// projection through the surface that is taken when it is nearer. 0, or -1 after "Error in
// evaluation of face edge curve points", "Error in evaluation of surface points for face edge"
// or "Error in processing of coincident face edge curve points".
int eval_face_edge_points(GCO_Data* slots, int surface_id, GCO_Pcurve* uv_curve, const double* P,
                          double* t);
