// Small pieces under the (u, v) fits of edges: a 2D Bezier segment with its
// first derivative, a collinearity test of a point list, and the straight
// (u, v) line that every fit tries first.
#pragma once

struct GCO_Pcurve;

// Largest degree eval_2d_bezier takes.
constexpr int kEval2dBezierMaxDegree = 20;

// Control polygon: degree + 1 points (x, y, w), homogeneous. out: x, y,
// dx/ds, dy/ds (the derivative of the polynomial form; exact for unit
// weights). 0, or 1 with nothing written for a degree above 20 (after
// "eval_2d_bezier limitation - degree %d requested, limit 20 \n" on the
// screen) or below 0.
int eval_2d_bezier(const double* polygon, int degree, double s, double* out);

// Points: n x (x, y, z). 1 when every inner point lies within tol of the
// chord from the first point to the last, 0 when one does not, -1 when the
// chord is shorter than tol (or has no length). Writes the chord's origin and
// unit direction, each point's distance along it (params, n values) and the
// index of the inner point farthest from the line (0 when there is none).
int fit_line_to_points(const double* points, int n, double tol, double* origin, double* direction,
                       double* params, int* farthest);

// Uv points: n pairs. 0 with a degree-1 (u, v) line from the first point to
// the last when the points lie on one straight line within 1e-5 (always for
// two points, and for points that all coincide); -1 with *out untouched
// otherwise, a closed loop included.
int uv_points_to_pcurve(const double* uv, int n, GCO_Pcurve** out);

// The (u, v) line from (ua, va) to (ub, vb): degree 1, knots 0 and 1, origin
// zero. *out is null when the record cannot be made.
void create_uv_line_pcurve(double ua, double va, double ub, double vb, GCO_Pcurve** out);
