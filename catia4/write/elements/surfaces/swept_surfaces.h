// Surfaces of revolution and tabulated cylinders: their generator curve is
// written as an element of its own, the axis or directrix checked and the
// swept element's values worked out; the swept element itself has no
// encoder (put_srev_element_catia and put_tcyl_element_catia answer -1 and
// write nothing).
#pragma once

#include <cstdint>

struct GCO_Srev;
struct GCO_Tcyl;

// 0 with element number 0 when the surface is skipped as unsupported (a
// generator other than a conic, string or pcurve; an axis or directrix
// other than one section of two points), after its screen message;
// otherwise -1 (the swept encoder's answer) with element number 0, the
// generator staying written. A generator that cannot be written gives its
// writer's status.
int wr_srev_element_catia(const GCO_Srev* srev, int32_t* element);
int wr_tcyl_element_catia(const GCO_Tcyl* tcyl, int32_t* element);

// The swept encoders: not provided; *status -1, nothing written.
void put_srev_element_catia(int32_t generator, const double axis_point[3],
                            const double axis_direction[3], double start_degrees,
                            double end_degrees, int32_t* element, int* status);
void put_tcyl_element_catia(int32_t generator, const double direction[3], const double first[3],
                            const double second[3], double low, double high, int32_t* element,
                            int* status);
