// Point inversion and projection on curves: for a point Q, the nearest point
// of a curve (pt), its parameter (t) and the distance (d). 0 for success, -1
// for failure (the outputs are then not to be trusted).
//
// Parameters: conic, its raw parameter (angle, or the parabola parameter);
// string, segment index over all sections plus the fraction along it;
// pcurve, the knot parameter; generator, that of the curve it holds.
#pragma once

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"

// Foot of the perpendicular from P on the infinite line A-B over dim (2 or 3)
// coordinates, its unclamped parameter (foot = A + t (B - A)) and distance.
// A segment shorter than 1e-13 squared gives its nearer end.
void project_point_to_segment(const double* A, const double* B, const double* P, int dim,
                              double* foot, double* t, double* d);
// The same on the line through A with direction D (t measures along D).
void project_point_to_line(const double* A, const double* D, const double* P, int dim, double* foot,
                           double* t, double* d);
// The segment projection clamped to the segment's ends (s in 0 .. 1).
void project_point_to_segment_clamped(const double* A, const double* B, const double* Q, int dim,
                                      double* foot, double* s, double* d);

// Meeting point of two 3D lines: 1 with the line parameters and
// X = P1 + s1 D1 (nearest point of line 1 for skew lines); 0 with nothing
// written for a direction shorter than 1e-6 or parallel lines.
int intersect_lines_3d(const double* P1, const double* D1, const double* P2, const double* D2,
                       double* s1, double* s2, double* X);

// Circular arc in closed form, matched to the arc's angle range.
int project_point_to_arc(const GCO_Conic* conic, const double* Q, double* pt, double* t, double* d);

// Conics: 'a' by project_point_to_arc; 'e', 'h', 'p' numerically (fixed
// tolerance 1e-6, or the caller's). -1 for another letter.
int project_point_to_conic(GCO_Conic* conic, const double* Q, double* pt, double* t, double* d);
int project_point_to_conic_numeric(GCO_Conic* conic, const double* Q, double* pt, double* t,
                                   double* d);
int project_point_to_conic_tol(GCO_Conic* conic, const double* Q, double tol, double* pt, double* t,
                               double* d);
int project_point_to_conic_tol_by_type(GCO_Conic* conic, const double* Q, double tol, double* pt,
                                       double* t, double* d);

// Strings, segment by segment over all sections.
int project_point_to_string(const GCO_String* string, const double* Q, double* pt, double* t,
                            double* d);
int nearest_point_on_string(const GCO_String* string, const double* Q, double* pt, double* t,
                            double* d);

// Pcurves: start search over the evaluation cache, then the iteration on the
// exact curve, to tol (project_point_to_pcurve: 1e-6).
int pcurve_projection_start(GCO_Pcurve* pcurve, const double* Q, double tol, double* pt, double* t,
                            double* d, int* iseg);
int refine_projection_in_span(GCO_Pcurve* pcurve, const double* Q, int j, double* pt, double* t,
                              double* d);
int project_point_to_pcurve_tol(GCO_Pcurve* pcurve, const double* Q, double tol, double* pt,
                                double* t, double* d);
int project_point_to_pcurve(GCO_Pcurve* pcurve, const double* Q, double* pt, double* t, double* d);
// Moves a result before the trim start of a trimmed closed pcurve forward by
// one period when that lands in the trim range.
void wrap_closed_pcurve_param(GCO_Pcurve* pcurve, double* t);
// eval_pcurve_pts_derivs without the origin.
int eval_pcurve_pts_derivs_local(GCO_Pcurve* pcurve, int count, const double* params, int mode,
                                 double* out);

// Dispatchers: by gco slot (entity types 2, 3, 6), by record with its type,
// and by generator.
int project_point_to_curve(GCO_Data* slots, int id, const double* Q, double* pt, double* t,
                           double* d);
int project_point_to_curve_tol(GCO_Data* slots, int id, const double* Q, double tol, double* pt,
                               double* t, double* d);
int project_point_to_curve_rec(void* curve, int type, const double* Q, double* pt, double* t,
                               double* d);
int project_point_to_curve_by_kind(void* curve, int type, const double* Q, double tol, double* pt,
                                   double* t, double* d);
int project_point_to_generator(GCO_Generator* generator, const double* Q, double* pt, double* t,
                               double* d);

// Generator helpers: the parameter range of the held curve and its points
// (mode 1: normalised parameters).
int get_generator_extents(const GCO_Generator* generator, double* start, double* end);
int eval_generator_points(GCO_Generator* generator, int count, const double* params, int mode,
                          double* out);
