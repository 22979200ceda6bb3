// Mass properties of the bodies written against the validation properties the source carried
// (MPROPS), and the sums of the read properties of a part's solids, open solids and dittos.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// Volume, area, centre x, y, z.
struct Mass_Properties {
    double values[5] = {0, 0, 0, 0, 0};
};

// 0 after the comparison or the print, or the status of a failed mass-property call.
// deviation: volume %, area %, |dx|, |dy|, |dz|.
int check_mass_props_ug(GCO_Data* slots, int id, int body_count, const tag_t* bodies,
                        double deviation[5], double* centroid_deviation);

// The validation properties of the design or a detail against every solid body of the part:
// the status of check_mass_props_ug, or -1 when memory runs out.
int apply_detail_valprops(tag_t part, GCO_Data* slots, int id, int count);
