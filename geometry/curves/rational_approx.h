// Polynomial pcurves that stand in for rational ones: a rational pcurve fitted
// piece by piece within a tolerance, and a circular arc fitted at a degree and
// segment count read from a table of size-to-tolerance ratios and sweeps.
// New pcurves are kind n, non-rational, and belong to the caller.
#pragma once

struct GCO_Conic;
struct GCO_Pcurve;

// Largest degree of a polynomial piece that stands in for a rational one.
constexpr int kRationalApproxMaxDegree = 9;

// One polynomial Bezier through `count` samples at parameters t (0 .. 1)
// with the end points and the end tangents T0, T1 kept: first at *degree,
// raised by one while the largest deviation exceeds tol and the degree is
// below max_degree (the last fit is kept whatever its deviation). poles:
// room for (max_degree + 1) x dim doubles; *degree: the degree used. 0, or -1
// when a fit fails (a degree below 3, too few samples).
int fit_bezier_raising_degree(const double* samples, int count, const double* t, const double* T0,
                              const double* T1, int dim, double tol, int max_degree, int* degree,
                              double* poles);

// A rational Bezier of degree p (points: (p + 1) x dim Cartesian, dim 1 to 3;
// weights: p + 1) replaced by a polynomial one with its end points and end
// tangents, fitted to 15 samples: from *degree up to max_degree while the
// deviation exceeds tol. out: (max_degree + 1) x dim doubles; *degree: the
// degree used. 0, or -1 (nothing fitted) when *degree lies outside 3 ..
// max_degree or a fit or evaluation fails.
int approximate_rational_bezier(const double* points, const double* weights, int p, double tol,
                                int max_degree, int dim, int* degree, double* out);
// The same fit at degree k alone, without a deviation check. out: (k + 1) x
// dim doubles. 0, or -1.
int approximate_rational_bezier_at_degree(const double* points, const double* weights, int p,
                                          int dim, int k, double* out);

// One Bezier piece per knot span, degree 3 raised for all pieces until each is
// within tol or the degree reaches 9, C1 joined. 0, or -1 (no knots, a failed
// fit or evaluation).
int approximate_rational_pcurve(GCO_Pcurve* pcurve, double tol, GCO_Pcurve** out);

// Degree and segment count of the polynomial form of an arc. Always 0.
int arc_pcurve_order_and_segments(double radius, double sweep, double tol, int* degree,
                                  int* segments);

// The arc fitted with `segments` Bezier pieces of the given degree, parameter
// the arc angle. 0, or -1 (not an arc, degree below 3, no segments, a failed
// fit or evaluation).
int arc_to_pcurve_fitted(const GCO_Conic* conic, int degree, int segments, GCO_Pcurve** out);
