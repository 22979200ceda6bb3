// Collapsing an edge into one of its vertices, and removing a face that has
// shrunk to one or two tiny edges (a sliver), keeping the loops of the faces
// around closed.
#pragma once

#include "gco/store/gco_block.h"

// Removes the edge and its gone vertex; the other end (the kept vertex) takes
// over gone's edges and stays where it is. A face made of this edge alone is
// deleted first (0 when the edge went with it). In each face the entry goes;
// at a degenerate corner of the surface it becomes a null entry with a
// straight (u,v) line (or, alone in its domain, a vertex loop of the kept
// vertex). 0, or -1 (more than two faces, the edge missing from a face, a
// first domain too short, gone not an end, an edge list inconsistent, memory).
int collapse_edge(GCO_Block* block, int edge_id, int gone);

// Removes a face of one domain of at most two entries, each a null entry or an
// edge shorter than tol: its edges' vertices are merged into the first edge's
// start vertex, the neighbouring faces lose the edges (or keep a null entry or
// vertex loop where the edge lay at a pole of their surface, the kept vertex
// moved onto the pole), and the face, its surface and its edges go. 0, or -1.
int remove_small_face(GCO_Block* block, int face_id, double tol);
