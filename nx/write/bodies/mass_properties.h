// Mass properties of the bodies written against the validation properties the source carried
// (MPROPS): computed from the NX bodies, stored on a B-rep solid and compared, for one solid or
// for every solid body of a design or detail part.
#pragma once

#include <cstdint>

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// The MPROPS row the writer stores with the values computed from NX (the source's is 80001).
constexpr int32_t MPROPS_COMPUTED_CODE = 980001;

// Volume, area, centre x, y, z.
struct Mass_Properties {
    double values[5] = {0, 0, 0, 0, 0};
};
enum Mass_Property_Value { MASS_VOLUME = 0, MASS_AREA = 1, MASS_CENTRE = 2 };

// The properties of the bodies (computed in one call, in the model's units), stored as MPROPS
// 980001 when one body stands for a B-rep solid, then printed, or compared with the slot's read
// values. count bounds every slot a detail's area correction reads. deviation (volume %, area %,
// |dx|, |dy|, |dz|) and the centroid deviation are 0 without read values; either may be null.
// 0 after the comparison or the print, the status of a failed first mass-property call, or
// after the per-body report (KW_DO_INDIVIDUAL_SOLIDS, several bodies) the status of its last
// call.
int check_mass_props_ug(GCO_Data* slots, int count, int id, int body_count, const tag_t* bodies,
                        double deviation[5], double* centroid_deviation);

// The validation properties of the design or a detail against every solid body of the part:
// the status of check_mass_props_ug (0 when the part has no solid body), or -1 when memory runs
// out.
int apply_detail_valprops(tag_t part, GCO_Data* slots, int id, int count);

// Appends the solid bodies (type 70, subtype 0, body type 5601) to (*tags, *count), growing the
// array (malloc'ed, *capacity entries) by 50 when full: from every body object of the part when
// tag_count is -1, else from the tag_count given tags. 0, or -1 when growing fails (the array
// kept as it was, the memory-shortage flag set, warned).
int collect_solid_bodies_ug(tag_t part, int* count, tag_t** tags, int* capacity, int tag_count,
                            const tag_t* given);
