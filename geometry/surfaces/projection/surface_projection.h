// Projection of a point onto a surface: the (u, v) of the nearest surface
// point, with that point and the two first partial derivatives there
// (result: 9 doubles, point, Su, Sv; the normal is Su x Sv).
//
// tol: the distance at which an iteration stops. start_given 1: uv holds a
// starting value. periodic 1: closed directions may wrap across the seam.
// Results: 0 found, -1 not found or unsupported.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Cone;
struct GCO_Cylinder;
struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Rsurface;
struct GCO_Sphere;
struct GCO_Srev;
struct GCO_Tcyl;
struct GCO_Torus;

// By the entity type of the slot; when the typed method fails, the second
// method (alternate projections onto iso-curves) is tried from the caller's
// start (start_given 1) or from a search of its own. Another type prints
// "Unsupported surface for normal evaluation type %d\n" and returns -1 with
// uv and result untouched.
int project_point_to_surface(const double* P, GCO_Data* slots, int id, double tol, int start_given,
                             int periodic, double* result, double* uv);

// Closed forms; -1 only when the frame of the surface is degenerate.
int project_point_to_plane(const double* P, const GCO_Plane* plane, double* result, double* uv);
int project_point_to_cylinder(const double* P, const GCO_Cylinder* cyl, double* result, double* uv);
int project_point_to_cone(const double* P, const GCO_Cone* cone, double* result, double* uv);
int project_point_to_sphere(const double* P, const GCO_Sphere* sphere, double* result, double* uv);
int project_point_to_torus(const double* P, const GCO_Torus* torus, double* result, double* uv);

// The typed free-form methods: damped Newton iterations with start searches,
// restarts and degenerate-side handling (psurface_inversion.h,
// srev_inversion.h, tcyl_inversion.h). periodic 1 lets closed directions wrap
// (a rsurface passes it on to its psurface form).
int project_point_to_psurface(const double* P, GCO_Psurface* ps, double tol, int start_given,
                              int periodic, double* result, double* uv);
int project_point_to_srev(const double* P, GCO_Srev* srev, double tol, int start_given,
                          int periodic, double* result, double* uv);
int project_point_to_tcyl(const double* P, GCO_Tcyl* tcyl, double tol, int start_given,
                          int periodic, double* result, double* uv);
int project_point_to_rsurface(const double* P, GCO_Rsurface* rs, double tol, int start_given,
                              int periodic, double* result, double* uv);

// The second method: projections onto u and v iso-curves in turn, at 0.01
// tol, for at most 20 steps. 0 only where the point reached is stationary
// for the distance (P's offset along each tangent within 2 tol, and never
// below 1e-9 of the point's size and distance; or P beyond the side of the
// box the point stands on); -1 otherwise, with that point in result.
int project_point_to_surface_fallback(const double* P, GCO_Data* slots, int id, double tol,
                                      int start_given, double* result, double* uv);
