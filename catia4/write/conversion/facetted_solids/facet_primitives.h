// The facets every face definition of a facetted solid appends to the solid's facet data
// (Fsurf_Work_Arrays, geometry/facet_work.h): triangles, quadrilaterals and the triangle normal.
// Points are named by catia id, their index in the facet data's points; a face sense (+1 or -1)
// reverses the circulation of what it appends when negative.
#pragma once

#include "geometry/facets/facet_work.h"

// Unit normal of triangle a, b, c times the sense factor s. Corners closer than 1e-7 to a give
// (1, 0, 0) with "  Warning - facet too small - size %f by %f\n", "        at %f, %f, %f\n" and
// "  Normal set to 1,0,0\n"; a cross product of the unit sides below 1e-7 is divided by 1e-7
// after "  Error - catia_normal magnitude error, points %d %d %d\n" and "  X %f Y %f Z %f\n".
void catia_normal(const Fsurf_Work_Arrays* work, int a, int b, int c, int s, double* normal);

// One facet of one loop a, b, c (c, b, a when the sense is not positive) with the normal of a, b,
// c times the sense. A full facet list grows first; when it cannot, nothing is added (the growth
// has reported it).
void add_triangle_facet_catia(Fsurf_Work_Arrays* work, int a, int b, int c, int sense);

// Quadrilateral a, b, c, d in circulation order: one facet of four points when it is planar within
// 9e-6 and convex at the diagonals (d, c, b, a for a negative sense), else two triangles on the
// diagonal b-d.
void add_quad_facet_catia(Fsurf_Work_Arrays* work, int a, int b, int c, int d, int sense);
