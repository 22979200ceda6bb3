// Finishing one surface block's facets before they join a face's facetted surface: its (u,v)
// polygons become triangles, its box is set, and its points move onto the surface with facet and
// vertex normals.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/ogl_fsurf.h"
#include "maths/vecmath.h"

// Failure weight at which the triangulation of a block stops: 5 for a facet giving no triangle,
// 1 for one that failed after giving some.
constexpr int FSURF_FAILURE_LIMIT = 50;

// Replaces every facet by triangles cut in (u,v) (each keeps its facet's normal; loops freshly
// made, no vertex normals, owner 0). Facets the walk has not reached when the weight reaches the
// limit are dropped. 0, or -1 when a facet could not be cut (the triangles made are kept) or
// without memory (then the facets as they were).
int triangulate_fsurf_facets(OGL_Fsurf* fsurf);

// The holes of one facet joined into its outer loop in (u,v) (rules of bridge_facet_holes with
// the (u,v) refinements). Always 0.
int bridge_fsurf_facet_holes(int nloops, const int* loops, double* uv, int* ids, int* n);

// The box of the points; a record without points keeps its box.
void set_fsurf_box(OGL_Fsurf* fsurf);

// 1 in *flag when the surface's normals are continuous over its domain (no interior knot of full
// multiplicity), 0 when not. -1 (flag untouched) for a kind it does not know.
int surface_normals_continuous(GCO_Data* slots, int surfid, int* flag);

// Unit normal of the triangle P1 P2 P3; 0, or -1 when degenerate at tol.
int triangle_unit_normal(const double* p1, const double* p2, const double* p3, double tol,
                         double* normal);

// Moves every point onto the surface at its (u,v) and gives every facet its normal (from its
// first three points), owner (surfid) and vertex normals. Continuous normals: each point is
// evaluated once. Otherwise each facet evaluates its own vertices within its (u,v) box, so points
// on a crease take the mean first-order position and each facet's own normal. 0, or -1 (a facet
// of more than one loop, no memory, a failed evaluation).
int eval_fsurf_points_normals(OGL_Fsurf* fsurf, GCO_Data* slots, int surfid);
