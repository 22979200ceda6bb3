// Spikes of a face (an edge that runs back along its neighbour in the loop, so that the face is
// narrower than the tolerance there) folded onto the neighbour or cut off, and an edge's 3D curve
// re-trimmed to its vertices afterwards. Every id read from a record is checked against the block
// and the slot's kind; a bad one fails the step (-1).
#pragma once

#include "gco/store/gco_block.h"

// Fixes every spike of the face (widths[i] below 1.001 tol, one width per entry) and rewrites
// its FACE_EDGE_EDGE_WIDTH (deleted, then attached again only when a width stays below tol).
// widths is the caller's, with room for n entries, and is rewritten. 0.
int fix_face_all_edge_edge_width(GCO_Block* block, int face_id, int n, double* widths, double tol);

// Fixes the spike at the face's entry. 0 when fixed (or left alone by choice), else the failing
// step's code (-1 for a refusal).
int fix_face_edge_spike(GCO_Block* block, int face_id, int entry, double x);

// Re-trims the edge's curve to its vertices (conic angles, string ends, pcurve trim; a closed
// pcurve whose vertices come in the wrong order is cycled). 0 or -1; -1 also for a bad id or a
// curve of another kind.
int vertex_trim_edge_curve(GCO_Block* block, int edge_id);
