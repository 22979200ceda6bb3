// Small operations shared by the surface solvers and the vertex fixers:
// a vertex put where a curve meets a surface, the common point of three
// surfaces, the comparison of two conics and two vector primitives. No state;
// the only writes to shared data are those of apply_vertex_constraint_type1.
// (The corner points of a psurface net, which the comparisons of the core
// read too, are psurface_corner_points in fixer/surface_comparison.h.)
#pragma once

#include "fixer/constraints/surface_constraints.h"
#include "fixer/core/tolerance_tables.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"

// A resolved point constraint (type 8, iso type 1): the vertex of row face_id
// moved to where curve value1 meets surface value2 (gco ids as numbers). 0
// with the vertex moved and its entry's fix state 2 (fix_ref the curve and the
// surface); -1 with nothing changed, also for an entry of another type or
// ids that name no curve or surface of the block.
int apply_vertex_constraint_type1(GCO_Block* block, constraint_item item, Vertex_Data* vertex_data);

// Newton steps in the curve's parameter between the curve's tangent line and
// the surface's tangent plane, from point (at most 50). 0 when a step moves
// less than tol, -1 otherwise; point holds the last iterate either way.
int intersect_curve_surface_newton(GCO_Block* block, int curve, int surface, double* point,
                                   double tol);

// The common point of three surfaces near point, from the intersections of
// their tangent planes (at most 50 rounds). 0 with point replaced and the
// distances to the three surfaces' last feet in dist; -1 with point unchanged.
// When two tangent planes are parallel the current point is taken if it lies
// within tol of all three feet.
int three_surface_point_tol(GCO_Block* block, int s1, int s2, int s3, double* point, double* dist,
                            double tol);
int three_surface_point(GCO_Block* block, int s1, int s2, int s3, double* point);

// 1 when the conics agree within tol: kind, radius (and minor half axis but
// for arcs), world centre, z axes pointing the same way, x and y axes, start
// and end angle; else 0. The rotation angle theta is not compared.
int conics_equal(const GCO_Conic* a, const GCO_Conic* b, double tol);

void vec_add(const double* a, const double* b, double* out);
void vec_copy(const double* a, double* out);
