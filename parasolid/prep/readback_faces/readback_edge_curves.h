// (u,v) edge curves of faces read back from the kernel, for a pcurve edge on a surface with
// degenerate sides (poles): an edge along a boundary iso line becomes the exact straight (u,v)
// line with its ends on the degenerate corners; any other edge is sampled, inverted onto the
// surface and fitted with a C1 cubic that is refined until it stays within tolerance in space.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"

// surface_id: the face's surface (any kind); curve_id: the edge's pcurve; direction: 1 along
// the curve, 0 or less against it. ends: the edge's start and end in space, in the direction of
// the use (six doubles). *out: a new (u,v) pcurve for the caller. 0 or -1.
int create_face_edge_curves_ps(GCO_Data* slots, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out);
int fit_degenerate_face_edge_curve(GCO_Data* slots, int surface_id, int curve_id, int direction,
                                   double* ends, GCO_Pcurve** out);

// The C1 cubic through samples q (2 a sample) with (u,v) derivatives dq, surface data (point,
// Su, Sv: 9 a sample) and parameters t: K = n / b Bezier segments of b samples, each checked at
// its inner samples in space against tol. 0 with the pcurve (the straight line when the samples
// lie on one); -1 with segment_flags[k] -1 for every failed segment (K entries).
int fit_uv_edge_curve_cubic(const double* q, const double* dq, const double* surface_data,
                            const double* t, int n, int b, double tol, GCO_Pcurve** out,
                            int* segment_flags);
