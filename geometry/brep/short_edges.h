// Edges shorter than a length, and the removal of one such edge from its
// B-rep solid (its vertices merged, a face of two short edges removed whole).
#pragma once

#include "gco/store/gco_block.h"

// 1 when the edge is shorter than tol: its vertices closer than tol and the
// polygon through its curve's points at 0.25, 0.5 and 0.75 of its range
// shorter too; 0 when not; -1 when the slot is no edge, a vertex is missing or
// the curve cannot be evaluated.
int is_small_edge(GCO_Block* block, int edge_id, double tol);

// Removes a short edge: a face of this edge and one other short edge (or of
// this edge alone) goes through remove_small_face; otherwise the surfaces of
// its faces have their degenerate sides tidied, the edge is collapsed into its
// end vertex and that vertex put back onto its curves. 0, or remove_small_face's
// result; -1 when the edge is not short or its removal fails ("Error in
// deletion of short edge %d"); SHORT_EDGE_NEIGHBOUR_ONLY when the face's other
// edge is short and this one is not.
constexpr int SHORT_EDGE_NEIGHBOUR_ONLY = -2;
int remove_short_edge(GCO_Block* block, int edge_id, double tol);
