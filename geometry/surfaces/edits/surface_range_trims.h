// Setting a surface's parameter range in u or v, by surface kind. A psurface
// is cut by knot insertion (the trim forms keep the range inside the box on a
// degenerate side and keep the knot values; the cut forms cut exactly and
// start the knots at 0); a tabulated cylinder or surface of revolution takes
// the range on its generator in u and on its directrix bounds or angles in v;
// a ruled surface takes fractions of its generators' ranges in u and has no v
// range to set; planes and the analytic kinds have no range to change and
// pass unchanged. 0, or -1 (another kind, a failed cut or setter).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Rsurface;

int trim_surface_u_range(GCO_Data* slots, int surface_id, double a, double b);
int trim_surface_v_range(GCO_Data* slots, int surface_id, double a, double b);
int cut_surface_u_range(GCO_Data* slots, int surface_id, double a, double b);
int cut_surface_v_range(GCO_Data* slots, int surface_id, double a, double b);

// Limits both generators of a ruled surface to the fractions f0 .. f1 of their
// own ranges, curve 1 first. -1 (nothing changed) when a generator's range
// cannot be had, else the sum of the two settings' results.
int trim_rsurface_u_range(GCO_Rsurface* rsurface, double f0, double f1);
