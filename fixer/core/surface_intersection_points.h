// Points carried onto the intersection curve of two surfaces: the iteration
// that the edge refits and the surface solvers use, its midpoint fallback, the
// placement of one point of a curve massage, and a vertex moved onto the
// intersection of its two surfaces.
//
// Every tolerance derives from the one the caller passes, in model units. A
// (u,v) pair is two doubles.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Surface projections made by the point operations since the count was last
// zeroed. For benchmarks.
extern long long surface_point_projections;

// Carries point onto the intersection of surfaces a and b: Newton-like steps
// across the intersection in a's tangent plane, damped, with up to four
// shorter retries of a step that made the residual grow; at most 55 steps in
// all (retries counted). Projections run at 0.01 t. start 1: the (u,v) pairs
// passed in are starting guesses. 0 with the point on a and near b (the unit
// normals of both surfaces written); for surfaces whose normals are parallel,
// 0 with the midpoint of the two feet when they lie within t of each other.
// -1 otherwise: after a run of steps the point and both (u,v) pairs are left
// at the best step (when its residual was below 10000).
int point_on_surface_intersection(GCO_Block* block, int surf_a, int surf_b, double t, Vec3* point,
                                  Vec3* normal_a, Vec3* normal_b, double* uv_a, double* uv_b,
                                  int start);

// The midpoint of surface a at uv_a and surface b at uv_b. 0, or -1 when an
// evaluation fails or the two points lie farther apart than x.
int midpoint_of_surface_points(GCO_Block* block, int surf_a, int surf_b, const double* uv_a,
                               const double* uv_b, double x, Vec3* result);

// Places one point of a curve massage on its target, with tolerance x. Two
// surfaces (surf_b >= 0): the intersection iteration at 0.01 x, else the
// midpoint of the feet it left within x. One surface (surf_b < 0): the foot on
// surface a at 0.01 x. 0 with *target, or -1 (with "Massage point pt to
// intersection Error" or "Massage point pt to surf Error" on the debug channel
// under the fixer's debug switch). The (u,v) pairs are in/out as for the
// iteration.
int place_point_on_target(GCO_Block* block, int surf_a, int surf_b, double x, const Vec3& from,
                          Vec3* target, double* uv_a, double* uv_b, int start);

// Projects point onto surfaces a and b (tolerance x / 100, from the (u,v)
// starts given) and replaces it by the midpoint of the two feet; the unit
// normals there (of the derivatives, else the surfaces' own) are written when
// asked for. 0, or -1 when a projection or a normal fails (point unchanged).
int mean_point_on_two_surfaces(GCO_Block* block, int surf_a, int surf_b, double x, Vec3* point,
                               Vec3* normal_a, Vec3* normal_b, double* uv_a, double* uv_b);

// Moves the vertex's org onto the intersection of surfaces a and b (the
// iteration at 0.01 x, no starting guess). 0, or -1 with the vertex unchanged.
int move_vertex_to_intersection(GCO_Block* block, int vertex_id, int surf_a, int surf_b, double x);
