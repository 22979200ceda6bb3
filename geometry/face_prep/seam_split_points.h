// Where a face's (u,v) curves meet the split lines of a closed direction of their surface: curves
// moved into the surface's period, split points put onto the lines, and the crossings of a Bezier
// segment that only touches or dips across a line.
//
// Direction d: 1 u, 2 v. Lines min, mid and max of that direction (split_face_entities.h); the
// period P = max - min.
#pragma once

#include "geometry/face_prep/split_face_entities.h"

struct GCO_Pcurve;

// The curve's control points moved by whole periods so that it lies within [a, b] (tolerance t):
// a curve wholly below or above moves by floor((mid - a) / (b - a)) periods, mid the middle of
// its control-point extent; one just below a (or above b) by one period.
void shift_pcurve_into_period(GCO_Pcurve* pc, double a, double b, double t, int direction);

// The point's coordinate in the direction put on min, mid or max when within 1e-5 P.
void snap_split_point_to_line(double* uv, int direction, const Split_Lines& lines);

// Point and first derivative (3 doubles each) of a Bezier segment of 3-coordinate control points
// at t in [0, 1] (de Casteljau).
void eval_bezier_point_derivative(const double* cp, int degree, double t, double* out);

// A segment whose ends lie on one side of line value M with one root r (in/out roots[0]): the
// extreme of its coordinate near r; when that lies within tol of M (or beyond by more than 1),
// the single touching point, else the two crossings either side. *count 1 or 2.
void find_bezier_crossing_pair(const double* cp, int degree, double M, double tol, int direction,
                               int* count, double* roots);

// A rational curve's split point moved onto a line by Newton steps on the curve parameter.
// uv_deriv: point (3) and derivative (3) at *t, replaced with the new ones on success.
void snap_split_point_rational(GCO_Pcurve* pc, double* t, double* uv_deriv, int direction,
                               const Split_Lines& lines);
