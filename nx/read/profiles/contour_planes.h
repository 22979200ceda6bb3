// The planes of a sweep (contour plane: origin, u axis, v axis; normal u x v) and the loop of
// profile curves around a region point.
#pragma once

#include <vector>

struct GCO_Data;

// The plane through the curves ids[0..count): 0 with plane[9], or the error of the last failed
// attempt (-1 for an empty list, the evaluator's error for a curve it cannot evaluate); plane
// untouched on a failure.
int get_contour_plane(GCO_Data* slots, const int* ids, int count, double* plane);
// plane moved by distance along direction into out (u and v kept; out may be plane). 0, or -1
// for a missing argument.
int get_limit_plane(const double* plane, double distance, const double* direction, double* out);
// The curve's middle point moved by distance along direction into point, and its end point less
// its middle point into vector; both untouched when the curve cannot be evaluated.
void get_profile_limit_point(GCO_Data* slots, int curve, const double* direction, double distance,
                             double* point, double* vector);
// The closed loop of the curves ids[0..count) around region_point in the plane, as new trimmed
// copies in consecutive slots from *next_id on (never at or past capacity; he_id 0), their gco
// ids into *region. 0; -1 when no start curve or no consistent walk was found, or the error of a
// geometry call. The original curves are left as they were. A lone closed curve is its own
// loop; a part end the walk never reached is the matching end of the curve's range.
int select_region_curves(const double* plane, const double* region_point, GCO_Data* slots,
                         int capacity, int* next_id, int count, const int* ids,
                         std::vector<int>* region);
