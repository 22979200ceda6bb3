// Knot insertion, degree elevation and knot-vector merging: changes of a
// B-spline's representation that keep its shape, and the cut of a curve at a
// parameter by inserting a knot to full multiplicity.
//
// Stored knot form: n + p - 1 knots for n poles of degree p (the clamped
// vector without its outermost knot at each end); degree_elevate_bspline alone
// takes and returns the full vector of n + p + 1 knots.
#pragma once

struct GCO_Pcurve;

// Boehm insertion of u, count times. The caller provides room for count more
// points, weights and knots. Always 0; n grows by count.
int insert_knot(double* points, int* n, int p, double* knots, int rational, double* weights,
                int dim, double u, int count);

// The same for whole rows (v) or for the point positions inside every row (u)
// of a flat net of 3-double points (u index fastest). Always 0.
int insert_psurface_knot_v(double* net, int ncols, int* nrows, int q, double* vknots, int rational,
                           double* weights, double v, int count);
int insert_psurface_knot_u(double* net, int* ncols, int nrows, int p, double* uknots, int rational,
                           double* weights, double u, int count);

// Raises the degree of a homogeneous (4 doubles per point) B-spline by t. The
// knot vector must be clamped: non-decreasing, each end value p + 1 times, no
// interior value more than p times. The out arrays are malloc'ed and belong
// to the caller. 0, or -1 (nothing allocated) for another knot vector or when
// memory runs out.
int degree_elevate_bspline(int n, const double* points, int p, const double* knots, int t,
                           int* out_n, double** out_points, int* out_knot_count,
                           double** out_knots);

// Raises the degree of a clamped pcurve in place; drops its evaluation cache.
// 0, or -1 (record unchanged), also for a pcurve that is not clamped.
int elevate_pcurve_degree(GCO_Pcurve* pcurve, int t);

// Re-expresses a degree-1 two-point pcurve at degree a; drops its evaluation
// cache. 0, or -1 (record unchanged).
int expand_line_pcurve(GCO_Pcurve** pcurve, int a);

// Union of two knot vectors over their common normalised range. The caller
// provides na + nb merged entries, nb entries for A and na for B. 0, or -1
// when a knot range is below 1e-5.
int merge_knot_vectors(const double* A, int na, const double* B, int nb, double* merged,
                       int* merged_count, double* knots_for_a, int* count_for_a,
                       double* knots_for_b, int* count_for_b);

// Cuts a B-spline curve at u keeping the start (side 1) or the end (side 2);
// the kept poles, weights and knots go back into the caller's arrays and n
// becomes the kept pole count. 0, or -1 when the insertion fails (arrays
// unchanged).
int insert_knot_curve(double* points, int* n, int p, double* knots, int rational, double* weights,
                      int dim, double u, int side);
