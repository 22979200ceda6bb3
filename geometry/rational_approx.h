// Polynomial pcurves that stand in for rational ones: a rational pcurve fitted
// piece by piece within a tolerance, and a circular arc fitted at a degree and
// segment count read from a table of size-to-tolerance ratios and sweeps.
// New pcurves are kind n, non-rational, and belong to the caller.
#pragma once

struct GCO_Conic;
struct GCO_Pcurve;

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
