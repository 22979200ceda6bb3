// Intersections of curves (conic 2, string 3, pcurve 6, each passed as a
// record and its entity type) with curves, lines and planes.
//
// Single intersection near a point: X is 3 doubles (in: start, out: the
// intersection), t the parameter on the first curve. 0 or -1.
// All intersections within tol: a count and two malloc'ed parameter arrays,
// the first for the curve passed first; both null when the count is 0.
#pragma once

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_Plane;
struct GCO_String;

int intersect_curve_with_line(void* curve, int type, const double* L0, const double* Ld, double* X,
                              double tol, double* t);
int intersect_curve_with_conic(void* curve, int type, GCO_Conic* conic, double* X, double tol,
                               double* t);
int intersect_curve_with_pcurve(void* curve, int type, GCO_Pcurve* pcurve, double* X, double tol,
                                double* t);
int intersect_curve_with_line_string(void* curve, int type, const GCO_String* string, double* X,
                                     double tol, double* t);
// By the type of B: conic, line string or pcurve; -1 for another type.
int intersect_curve_surface(void* a, int type_a, void* b, int type_b, double* X, double tol,
                            double* t);
// The same operations under the names other callers use.
int intersect_curves_near_point(void* a, int type_a, void* b, int type_b, double* X, double tol,
                                double* t);
int intersect_conic_surface(void* a, int type_a, GCO_Conic* b, double* X, double tol, double* t);
int intersect_pcurve_surface(void* a, int type_a, GCO_Pcurve* b, double* X, double tol, double* t);
int intersect_line_surface(void* a, int type_a, const GCO_String* b, double* X, double tol,
                           double* t);

int intersect_curves(void* a, int type_a, void* b, int type_b, double tol, int* count,
                     double** params_a, double** params_b);
int intersect_string_curve(void* a, int type_a, GCO_String* b, double tol, int* count,
                           double** params_a, double** params_b);
int intersect_conic_curve(void* a, int type_a, GCO_Conic* b, double tol, int* count,
                          double** params_a, double** params_b);
int intersect_pcurve_curve(void* a, int type_a, GCO_Pcurve* b, double tol, int* count,
                           double** params_a, double** params_b);
int intersect_conic_string(GCO_String* string, GCO_Conic* conic, double tol, int* count,
                           double** string_params, double** conic_params);
int intersect_pcurve_string(GCO_Pcurve* pcurve, GCO_String* string, double tol, int* count,
                            double** pcurve_params, double** string_params);
int intersect_string_string(GCO_String* a, GCO_String* b, double tol, int* count, double** params_a,
                            double** params_b);
int intersect_curve_with_string(void* curve, int type, GCO_String* string, double tol, int n,
                                const double* samples, int* count, double** curve_params,
                                double** string_params);
// Meeting point of the lines of two line strings, with 0 and 1 at each
// string's ends. 0, or -1 (not line strings, parallel lines).
int intersect_two_line_strings(const GCO_String* a, const GCO_String* b, double* ta, double* tb,
                               double* X);

// Sampled intersection: the n parameters on A are projected onto B and the
// candidate intervals refined from both ends.
int intersect_curves_by_sampling(void* a, int type_a, void* b, int type_b, double tol, int n,
                                 const double* samples, int* count, double** params_a,
                                 double** params_b);
int intersect_conic_conic(GCO_Conic* a, GCO_Conic* b, double tol, int* count, double** params_a,
                          double** params_b);
int intersect_curve_via_eval_cache(GCO_Pcurve* a, GCO_Conic* b, double tol, int* count,
                                   double** params_a, double** params_b);
int intersect_pcurves_via_eval_cache(GCO_Pcurve* a, GCO_Pcurve* b, double tol, int* count,
                                     double** params_a, double** params_b);
int intersect_pcurve_pcurve(GCO_Pcurve* a, GCO_Pcurve* b, double tol, int* count, double** params_a,
                            double** params_b);

// Line P + s D with the plane through Q of normal N. 0, or -1 (degenerate
// direction or normal, line parallel to the plane).
int intersect_line_plane(const double* P, const double* D, const double* Q, const double* N,
                         double* out);
// Plane through three points. 0 with a new plane, or -1.
int plane_from_3_points(const double* P0, const double* P1, const double* P2, GCO_Plane** out);
// The plane through p0, p1, p2 with u along p1 - p0: u = unit(p1 - p0), normal = unit(u x (p2 -
// p0)), v = normal x u (tolerance 1e-8 each), d = -normal . p0, org p0. 0 with a new plane, or -1
// when the points are degenerate.
int create_3pt_plane(const double* p0, const double* p1, const double* p2, GCO_Plane** out);
// Common point of three planes (point and unit normal each). 0, or -1 when two
// normals are parallel within 5e-5 or the system cannot be solved.
int intersect_3_planes(const double* P1, const double* N1, const double* P2, const double* N2,
                       const double* P3, const double* N3, double* out);
