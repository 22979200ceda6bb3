// MPROPS of the design, details, dittos and bodies of a part read, from NX's mass properties.
// While apply_detail_valprops runs the work coordinate system is the absolute one and the debug
// channel is on; both are as they were after it, whichever way it returns.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Block;

// mode -1: every solid body of the part, less those not visible in the work view; else the mode
// bodies given. The status of collecting the bodies or of the mass-property requests; -1 when
// memory runs out.
int apply_detail_valprops(tag_t part, GCO_Block* block, int gco_id, int mode, const tag_t* bodies);
// Drops the bodies of the part not visible in the work view (mode -1 only); 0.
int filter_visible_solids_ug(tag_t part, int* count, tag_t* bodies, int mode);
// MPROPS on gco_id from the bodies; the status of the last NX request.
int compute_mass_props_ug(GCO_Block* block, int gco_id, int count, const tag_t* bodies);
// Adds the detail's brep solids and dittos (mode 2) to props (five values, in/out): 0, or -1
// when detail_id holds no detail. The transform (3x3 by rows, offset, scale) is not needed for
// the sums, which stay in the detail's coordinates.
int sum_detail_mprops(GCO_Block* block, int detail_id, double props[5], int mode,
                      const double transform[12]);
// The ditto's properties in the coordinates of the detail that holds it (mode 1): 0, or -1 when
// ditto_id holds no ditto of a detail (props then 0).
int sum_ditto_mprops(GCO_Block* block, int ditto_id, double props[5], int mode,
                     const double transform[12]);
