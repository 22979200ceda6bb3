// Checks of a solid's facet data before it becomes a facetted solid: the limits of the CATIA V4
// facetted solid, every facet planar with a unit normal on the side from which its outer loop
// runs counter-clockwise, no loop crossing itself, and every facet edge used once in each
// direction.
#pragma once

#include "geometry/facets/facet_work.h"

// Largest point and facet counts of a CATIA V4 facetted solid, and of its loop entries.
constexpr int FSOL_MAX_POINTS = 32767;
constexpr int FSOL_MAX_FACETS = 32767;
constexpr int FSOL_MAX_LOOP_ENTRIES = 65536;

// The whole check. 0 when the solid passes, -1 otherwise. Triangle normals that point inwards or
// miss unit length are corrected in place; a solid beyond the limits has its point count raised
// to half its loop entries plus one when that is more, so that a size test on the points alone
// catches it. sort_passes, when given, receives the exchange-pass counters of the two edge lists.
int check_facetted_solid_catia(Fsurf_Work_Arrays* work, int* sort_passes = nullptr);

// The normal and geometry tests of every facet, with messages and triangle corrections. 0, or -1
// when any facet fails.
int check_facet_normals_catia(Fsurf_Work_Arrays* work);

// The same tests on facet i alone, without messages or corrections. 0 passes, -1 fails.
int check_one_facet_catia(const Fsurf_Work_Arrays* work, int i);

// Euclidean distance between points a and b.
void facet_point_distance(const Fsurf_Work_Arrays* work, int a, int b, double* distance);

// Distance from a facet's plane beyond which a point is not on it: 1e-5 for a model in inches
// (units_factor within 0.1 of 25.4), else 5e-4.
double facet_planarity_tolerance();
