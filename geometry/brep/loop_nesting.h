// Which loops of a planar profile lie inside which: each loop becomes a polygon of sample
// points, and the first point of every other loop is tested against it by its winding angle in
// the plane's (u, v) coordinates.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Plane;

// n loops; counts[j] curves of loop j, their gco ids one loop after the other in curve_ids
// (conics, strings and pcurves; other kinds and ids outside the block add no samples). result[k]
// becomes the last loop (in loop order) that contains loop k, or -1. A debug level of 1 or more
// traces every winding step on the debug channel. 0.
int classify_profile_loops(int n, int* result, const int* counts, const int* curve_ids,
                           const GCO_Plane* plane, GCO_Block* block, int debug);
