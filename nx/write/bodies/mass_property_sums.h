// The read (or computed) mass properties of a part's members summed from their MPROPS rows:
// open solids' areas, solids' volumes, areas and volume-weighted centres, dittos through their
// details. Every walk reads only the slots 0 .. count - 1; a detail reached again through its
// own dittos is refused, not walked again.
#pragma once

#include "nx/write/bodies/mass_properties.h"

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
