// The refit of faces for patch output (refit_face_surfaces_catia, brep_preparation.h) and its
// small-edge test. The pass writes its messages straight into the progress file.
#pragma once

#include "gco/store/gco_block.h"

// Tolerances of the refit, as fractions of the model dimension D, and the small-patch limit.
constexpr double REFIT_EDGE_TOL = 1e-7;        // t: small edges, degenerate sides
constexpr double REFIT_REBUILD_TOL = 1e-8;     // edge data made again, planes recognised
constexpr double REFIT_SMALL_PATCH_MM = 0.002; // with 10 t, the smaller of the two
constexpr double REFIT_SMALL_PATCH_T = 10.0;
constexpr double REFIT_SHORT_EDGE_T = 2.0;  // a short edge removed within 2 t ...
constexpr double REFIT_SMALL_EDGE_T = 50.0; // ... else merged, or its sliver face removed, at 50 t

// The smaller of 10 t and 0.002 / units_factor.
double small_patch_tolerance_catia(double model_dimension, double units);

// -1 when the edge's curve, sampled at the normalised parameters 0, 0.25, 0.5, 0.75 and 1, has
// its ends and every consecutive pair of samples within tol; 0 when not, for an id of 0 or less,
// a slot that is no edge, or a curve that cannot be evaluated.
int is_small_edge_catia(GCO_Block* model, int edge_id, double tol);
