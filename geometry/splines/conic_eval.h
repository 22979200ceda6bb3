// Evaluation of the four conic kinds (circular arc 'a', ellipse 'e',
// parabola 'p', hyperbola 'h') at lists of parameters.
//
// Parameters: with the normalised flag non-zero, u becomes
// t = start_angle (1 - u) + end_angle u; otherwise u is t. Derivatives are
// always with respect to t. Points are formed in the conic's own frame and
// carried into model space by orient (its columns are the frame's axes).
// Points: 3 doubles per parameter; points with derivatives: 6.
#pragma once

#include "gco/store/curve_records.h"
#include "maths/vecmath.h"

// Frame routines: X and Y of parameter i at out[i*stride], out[i*stride+1],
// and vertex z at out[i*stride+2] when stride >= 3.
void arc_points_2d(const double* centre, double radius, double start_angle, double end_angle, int n,
                   const double* params, int stride, int normalised, double* out);
void ellipse_points_2d(const double* vertex, double a, double b, double start_angle,
                       double end_angle, double theta, int n, const double* params, int stride,
                       int normalised, double* out);
void parabola_points_2d(const double* vertex, double a, double start_angle, double end_angle,
                        double theta, int n, const double* params, int stride, int normalised,
                        double* out);
void hyperbola_points_2d(const double* vertex, double a, double b, double start_angle,
                         double end_angle, double theta, int n, const double* params, int stride,
                         int normalised, double* out);

// Frame routines with derivatives: 6 doubles per parameter, the frame point
// (z = vertex z) and the frame derivative (dz = 0).
void arc_points_derivs_2d(const double* centre, double radius, double start_angle, double end_angle,
                          int n, const double* params, int normalised, double* out);
void ellipse_points_derivs_2d(const double* vertex, double a, double b, double start_angle,
                              double end_angle, double theta, int n, const double* params,
                              int normalised, double* out);
void parabola_points_derivs_2d(const double* vertex, double a, double start_angle, double end_angle,
                               double theta, int n, const double* params, int normalised,
                               double* out);
void hyperbola_points_derivs_2d(const double* vertex, double a, double b, double start_angle,
                                double end_angle, double theta, int n, const double* params,
                                int normalised, double* out);

// Model-space evaluators. 0; -1 for a singular conic (a parabola with hmajor
// 0, a hyperbola at a parameter where cos t vanishes) or a result that is not
// finite; the entries of earlier parameters are then written.
int eval_arc_points(const GCO_Conic* conic, int n, const double* params, int normalised,
                    double* out);
int eval_ellipse_points(const GCO_Conic* conic, int n, const double* params, int normalised,
                        double* out);
int eval_parabola_points(const GCO_Conic* conic, int n, const double* params, int normalised,
                         double* out);
int eval_hyperbola_points(const GCO_Conic* conic, int n, const double* params, int normalised,
                          double* out);
int eval_arc_points_derivs(const GCO_Conic* conic, int n, const double* params, int normalised,
                           double* out);
int eval_ellipse_points_derivs(const GCO_Conic* conic, int n, const double* params, int normalised,
                               double* out);
int eval_parabola_points_derivs(const GCO_Conic* conic, int n, const double* params, int normalised,
                                double* out);
int eval_hyperbola_points_derivs(const GCO_Conic* conic, int n, const double* params,
                                 int normalised, double* out);

// Dispatch by the conic's type letter; -1 (nothing written) for any other
// letter or a null record.
int eval_conic_pts(const GCO_Conic* conic, int n, const double* params, int normalised,
                   double* out);
int eval_conic_pts_derivs(const GCO_Conic* conic, int n, const double* params, int normalised,
                          double* out);

// Conic closure (a full circle or ellipse), with the conic's angle range.
void check_conic_closed(const GCO_Conic* conic, int* closed, double* range);

// The conic's centre (its vertex carried by orient) in model space.
Vec3 conic_world_centre(const GCO_Conic* conic);
// The conic rebuilt at world centre c with the axes x and y made orthonormal
// (frame_from_axes): its vertex and orient. 0, or -1 with the conic unchanged.
int set_conic_frame(GCO_Conic* conic, const Vec3& c, Vec3 x, Vec3 y);
