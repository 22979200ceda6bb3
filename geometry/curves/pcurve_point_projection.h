// The nearest point of a pcurve to a point, found from a start parameter the
// caller gives: Newton steps on the B-spline form, then bracketing between span
// boundaries, then the general pcurve projection.
#pragma once

struct GCO_Pcurve;

// The poles of a pcurve split for evaluation, in one allocation of
// (2 degree + 2) order + 4 npoints doubles: xyz (3 per pole, relative to the
// origin), the weights, and a work area for the basis values and derivatives
// up to order. The caller frees `block` alone.
struct Pcurve_Poles {
    int npoints = 0;
    int degree = 0;
    int knot_count = 0; // degree + npoints - 1
    int rational = 0;
    double* xyz = nullptr;
    double* weights = nullptr;
    double* work = nullptr;
    double* block = nullptr;
};

// 0, or -1 when the pcurve has no poles or the allocation fails (nothing
// allocated).
int split_pcurve_poles(const GCO_Pcurve* pcurve, int order, Pcurve_Poles* out);

// The span boundaries 0, 1, ..., npoints - degree of a pcurve of kind s or z,
// in a new array (malloc, the caller frees) of *count = npoints - degree + 1
// values; null with *count 0 when the allocation fails or there is no span.
double* uniform_span_boundaries(int degree, int npoints, int* count);

// The mode of project_point_to_pcurve_from_start that starts from t.
constexpr int PCURVE_PROJECT_FROM_START = 1;

// t holds the start parameter on entry; foot, t and distance the result. Mode
// 1: at most 10 Newton steps (each at most the knot range over the knot count
// long) from t, then false position and bisection inside the span that holds
// the result or its neighbour; when both fail, project_point_to_pcurve_tol
// with tol. Mode 1 gives 0 when a stage succeeds, -1 when the pole arrays
// cannot be allocated, else the fallback's result. Any other mode is
// project_point_to_pcurve_tol (pcurve, point, tol, foot, t, distance).
int project_point_to_pcurve_from_start(GCO_Pcurve* pcurve, const double* point, int mode,
                                       double tol, double* foot, double* t, double* distance);
