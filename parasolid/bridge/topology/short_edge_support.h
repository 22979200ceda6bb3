// What the short-edge collapse and the two-edge face merge share.
#pragma once

#include "gco/store/gco_block.h"

// The largest distance from the vertex to the curves of its edges (0 when none projects).
double vertex_curve_spread(GCO_Block* block, int vertex_id);
