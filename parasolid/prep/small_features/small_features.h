// Small features of a brep solid removed before it becomes a kernel body: short edges, sliver
// faces, edge-edge spikes and pinched or self-intersecting faces, found through the analysis
// attributes of the solid, in up to three cycles of the four passes.
#pragma once

#include "gco/store/gco_block.h"

// The passes (fix_opt) in their order.
enum Small_Feature_Pass {
    SMALL_FEATURE_EDGES = 1,
    SMALL_FEATURE_SLIVERS = 2,
    SMALL_FEATURE_SPIKES = 3,
    SMALL_FEATURE_PINCHES = 4,
};

// A spike for the driver: 0 <= width < 1.01 tol (the spike fix itself takes 1.001 tol).
bool is_spike_width(double width, double tol);
// A sliver: 0 <= width < 1.001 tol.
bool is_sliver_width(double width, double tol);

// 0, or -1 when a re-analysis failed. A solid reduced to nothing becomes an empty open solid.
int remove_small_features(GCO_Block* block, double tol, int solid_id);

// Deletes a face without domains or edges from its solid (and the solid when it is left empty).
// 0, or -1 when the face still has domains or edges.
int delete_empty_face(GCO_Block* block, int face_id);
