// Mass properties of the bodies written against the validation properties the source carried
// (MPROPS): computed from the NX bodies, stored on a B-rep solid and compared, for one solid or
// for every solid body of a design or detail part; and the read (or computed) properties of a
// part's members summed from their MPROPS rows: open solids' areas, solids' volumes, areas and
// volume-weighted centres, dittos through their details. Every walk reads only the slots
// 0 .. count - 1; a detail reached again through its own dittos is refused, not walked again.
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

// Whether the members of a detail's dittos count.
enum Mass_Sum_Mode { MASS_SUM_MEMBERS = 1, MASS_SUM_WITH_DITTOS = 2 };

// Adds to *area the second value of the code's row of every open solid (27) among the slots
// below end_id whose usage is 'n', and for every such ditto (36) the open solids of its detail.
// 0, or -1 without slots.
int sum_open_solid_areas(GCO_Data* slots, int count, int end_id, int code, double* area);
// The same over the members of the detail; mode 2 also over the details of its dittos. 0, or -1
// when detail_id holds no detail.
int sum_detail_open_solid_areas(GCO_Data* slots, int count, int detail_id, int code, double* area,
                                int mode);
// Adds to *props the solids (26) and dittos (36) among the slots whose usage is 'n': volumes and
// areas summed, centres weighted by volume with the incoming totals. 0, or -1 without slots.
int sum_design_solid_props(GCO_Data* slots, int count, int code, Mass_Properties* props);
// The same over the members of the detail; mode 2 includes its dittos. 0, or -1 when detail_id
// holds no detail.
int sum_detail_solid_props(GCO_Data* slots, int count, int detail_id, int code,
                           Mass_Properties* props, int mode);
// The sums of the ditto's detail (mode 2), the centre c moved to t + s (c M): volume and area
// as they are. 0, or -1 when ditto_id holds no ditto or its detail is none (*props then 0).
int ditto_solid_props(GCO_Data* slots, int count, int ditto_id, int code, Mass_Properties* props);
