// Bezier pieces of a pcurve: the Bezier form of one knot span, its halves,
// and bounds from the boxes of control points. A curve with positive weights
// lies in the convex hull of its control points, so a box of them bounds the
// curve's distance from a point from below.
//
// Homogeneous points: 4 doubles (w x, w y, w z, w) in the pcurve's frame
// (without its origin).
#pragma once

#include "gco/store/curve_records.h"

// Knot i of the pcurve as its evaluators use it: the record's knots, or the
// uniform vector of its degree and count when it holds none.
double pcurve_knot(const GCO_Pcurve* pcurve, int i);

// The degree + 1 homogeneous Bezier points of knot span s (0 .. npoints -
// degree - 1, non-empty); a uniform B-spline's weights are not used. -1 (and
// nothing written) for a degree outside 1 .. kBsplineMaxDegree or a span
// outside the curve.
int pcurve_span_bezier(const GCO_Pcurve* pcurve, int s, double* bezier);

// The de Casteljau halves of a homogeneous Bezier of the given degree.
void split_bezier_half(const double* bezier, int degree, double* left, double* right);

// Squared distance from Q to the box of the Cartesian points of count
// homogeneous points, origin added; 0 when a weight is not positive (no hull).
double bezier_box_distance2(const double* points, int count, const double* origin, const double* Q);

// Squared distance from Ql, in the pcurve's frame, to the box of the control
// points of knot span s; 0 when a weight of them is not positive.
double pcurve_span_pole_box_distance2(const GCO_Pcurve* pcurve, int s, const double* Ql);

// The first non-empty knot span from s on whose control points' box lies
// nearer to Ql than sqrt(d2) (or whose weights bound nothing); -1 when none.
int pcurve_next_span_within(const GCO_Pcurve* pcurve, int s, const double* Ql, double d2);
