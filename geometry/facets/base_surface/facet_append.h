// One polygon appended to the work facets of a solid's facet data.
#pragma once

#include <cstdint>

#include "geometry/facets/facet_work.h"

// A facet of one loop of the n point numbers (in reverse order when sense is not positive) with
// the normal times sense. Nothing for n below 3. A full facet list grows by the growth step
// first; when that, or the loop's allocation, fails nothing is added. 0 when a facet was added
// or none was due, -1 when it could not be.
int add_polygon_facet(const int32_t* ids, int n, const double* normal, int sense,
                      Fsurf_Work_Arrays* work);
