// Setting a surface's parameter range in u or v, by surface kind. A psurface
// is cut by knot insertion (the trim forms keep the range inside the box on a
// degenerate side and keep the knot values; the cut forms cut exactly and
// start the knots at 0); planes and the analytic kinds have no range to change
// and pass unchanged. 0, or -1 (another kind, a failed psurface cut).
//
// Not available yet: the ranges of tabulated cylinders, surfaces of
// revolution and ruled surfaces answer -1 unchanged.
#pragma once

#include "gco/gco_block.h"

int trim_surface_u_range(GCO_Data* slots, int surface_id, double a, double b);
int trim_surface_v_range(GCO_Data* slots, int surface_id, double a, double b);
int cut_surface_u_range(GCO_Data* slots, int surface_id, double a, double b);
int cut_surface_v_range(GCO_Data* slots, int surface_id, double a, double b);
