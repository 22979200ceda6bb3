// Edges shorter than the tolerance spheres of their vertices, collapsed before the body is built
// (the kernel would take their two vertices for one), and the two-edge faces this leaves merged
// into their neighbours. Works on the work copy of a brep; lengths in model units.
#pragma once

#include "gco/store/gco_block.h"

// Scans every edge used forwards by a face (he_id 0 or more): an edge whose vertices' allowances
// (f x VERTEX_TOL, raised to pstolmin x scale_factor when smaller, f the level factor) hold it
// whole, or a stub below 0.1 on a long neighbour, or a curve that bulges within the allowances,
// is collapsed into one vertex, which moves to its curves' best common point and gets VERTEX_TOL
// 1.1 x its spread; faces left with two edges are merged. "Error in deletion of short edge %d\n"
// for a collapse that fails. 0, or -1 when the collapses removed the whole body (its record, or
// every face of it).
int check_edge_lengths(GCO_Block* block, int brep_id, int level);

// The short edge of the face's entry (loop, position in the loop, place in the face) of length l
// ends in vertex_id, which has two edges: 1 when the neighbour through it is at least 20 l long
// and the short edge's other vertex lies within 0.01 l of the neighbour's curve, 0 when not, -1
// when the vertex is no end of the edge.
int short_edge_on_long_neighbour(GCO_Block* block, int face_id, int loop, int position, int entry,
                                 int vertex_id, double l);

// A face of one loop of two edges that lie within their tolerances of each other all along is
// merged into the first edge's other face: the second edge takes the first's place there.
// Nothing changes otherwise.
void merge_two_edge_face(GCO_Block* block, int brep_id, int face_id, int level);
