// A brep solid brought into the form the facet grid and generator work on:
// vertex positions settled, edges split at degenerate surface points, uv
// curves on every edge use, analytic surfaces made surfaces of revolution
// (ruled ones psurfaces) sized to the face, the faces validated, double edges
// and single-edge faces resolved.
#pragma once

#include "gco/store/gco_block.h"

// 0, or -1: a failed block growth, degenerate split or validation returns at
// once (changes made stay; a solid that fails validation gets he_id -1); a
// failed edge-data regeneration or surface conversion is reported and the
// work goes on. The block may grow: callers re-read the slot array.
int prepare_brep_for_ogl(GCO_Block* block, int solid_id);

// The tolerance of a face's edge-data generation: max(5e-5, 0.1 x the surface
// facet tolerance), at most 1e-4 / units_factor when the surface has a
// degenerate side.
double face_edge_data_tolerance(int u_code, int v_code);
