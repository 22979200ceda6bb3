// Repair of the contours of swept primitives before the NX feature writer builds them: pcurves
// that are straight or circular become lines and arcs, small gaps between consecutive curves
// are closed, nearly closed contours are closed, and the open half-profile of a vase is joined
// to its axis. Also the orientation of a prism's sweep against its contour plane.
//
// Tolerances are millimetres turned into model units by units_factor (runtime/settings.h).
// Messages go to the debug channel and only when debug is 1.
#pragma once

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"

// The contour of the vase, prism or sweep psol psol_id; any other entity is left alone. Lines
// that join a vase profile to its axis are added as new slots (the block grows). 0.
int fix_primitive_contour(GCO_Block* block, int psol_id, int debug);
// The guide curves of the sweep psol psol_id as one chain (pcurves simplified, every gap above
// 1e-8 mm closed, the chain closed below 0.1 mm); any other entity is left alone. 0.
int fix_sweep_guide(GCO_Block* block, int psol_id, int debug);

// A sweep direction within 0.999 of the contour normal (x_axis x y_axis) is turned to run with
// it, the limits measured along the normal become limits along the direction, and limits out
// of order are exchanged with their planes. 0, or -1 for a degenerate contour plane.
int orient_sweep_limits(const Plane_Frame& plane, Plane_Frame* start_plane, Plane_Frame* end_plane,
                        Vec3* direction, double* start_limit, double* end_limit);
