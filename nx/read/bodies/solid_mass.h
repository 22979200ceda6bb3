// MPROPS of the design, details, dittos and bodies of a part read, from NX's mass properties.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// mode -1: every solid body of the part, less those not visible in the work view; else the mode
// bodies given. The status of collecting the bodies or of the mass-property requests; -1 when
// memory runs out.
int apply_detail_valprops(tag_t part, GCO_Data* slots, int gco_id, int mode, const tag_t* bodies);
// Drops the bodies not visible in the work view (mode -1 only); 0.
int filter_visible_solids_ug(tag_t part, int* count, tag_t* bodies, int mode);
// MPROPS on gco_id from the bodies; the status of the last NX request.
int compute_mass_props_ug(GCO_Data* slots, int gco_id, int count, const tag_t* bodies);
// Adds the detail's brep solids and dittos (mode 2) to props (five values, in/out).
int sum_detail_mprops(GCO_Data* slots, int detail_id, double props[5], int mode,
                      const double transform[12]);
// The ditto's properties in the coordinates of the detail that holds it (mode 1).
int sum_ditto_mprops(GCO_Data* slots, int ditto_id, double props[5], int mode,
                     const double transform[12]);
