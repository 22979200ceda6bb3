// Inversion of a list of points that follow each other along a curve onto a
// surface: for each point its (u,v), the surface point there and the two first
// derivatives (9 doubles: S, Su, Sv). Each point starts from a value
// extrapolated from its predecessors, and its normal (Su x Sv, never
// normalised) is compared with the one before, so that the parameters stay on
// one sheet of the surface; a projection whose miss (squared distance) jumps is
// tried again without a start value.
//
// Results 0 or -1. A failed projection writes "Error in defining normal of ...
// point of list" and "  at location %.9f %.9f %.9f" on the error channel.
// Output slots already filled keep their values.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// The general entry: a start at a psurface's boundary when one end lies on
// it, else the second half marched from its start and the first half marched
// backwards from the middle.
int invert_point_list_on_surface(const double* points, int count, GCO_Data* slots, int surface_id,
                                 double tol, double* surface_data, double* uv);
// The whole list from its start (the second point first, then the first).
int invert_point_list_marching(const double* points, int count, GCO_Data* slots, int surface_id,
                               double tol, double* surface_data, double* uv);
// For a kind-n psurface open in both directions without degenerate sides: the
// march from an end point that projects onto the boundary. -1 also means "not
// applicable".
int invert_point_list_from_psurface_boundary(const double* points, int count, GCO_Data* slots,
                                             int surface_id, double tol, double* surface_data,
                                             double* uv);
// The march from the start value in uv[0..1] with a reference normal.
int invert_point_list_from_start(const double* points, int count, GCO_Data* slots, int surface_id,
                                 double tol, const Vec3& reference, double* surface_data,
                                 double* uv);
// One point projected without a start value; taken (0) only when its miss is
// below *best_miss, which then becomes that miss; -1 leaves everything alone.
int reproject_point_globally(const double* point, GCO_Data* slots, int surface_id, double tol,
                             double* best_miss, double* surface_data, double* uv);

// The surface's (u,v) box: a plane's parameters bounded at -10000 .. 10000,
// other kinds as surface_uv_box gives them.
void surface_parameter_box(GCO_Data* slots, int surface_id, UvBox* box);
