// Small edges and sliver faces removed before a solid goes to the kernel: a short edge deleted,
// a narrow face of one loop closed up corner by corner (the two edges at its sharpest corner
// merged, one split first when their far ends lie apart) until it collapses. Removals are kept in
// the topology edit log while it is on. Every id read from a record is checked against the block
// and the slot's kind; a bad one fails the step (-1).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;

// remove_short_edge's result: 0 on success.
int remove_small_edge(GCO_Block* block, int edge_id, double tol);

// Closes up a one-loop face narrower than x. 0, or -1 when the face cannot be removed.
int remove_sliver_face(GCO_Block* block, int solid_id, int face_id, double x);

// A face of one loop and exactly two entries: the first edge's neighbour takes the second edge in
// its place, and the face, its surface and the first edge go. Other faces are left. 0.
int remove_two_edge_face(GCO_Block* block, int solid_id, int face_id);

// Splits the edge at the point (farther than tol from both vertices, inside the edge's range),
// the faces' (u,v) curves with it. 0 or -1.
int split_edge_at_point(GCO_Block* block, int edge_id, const double* point, double tol);

// Merges two consecutive edges of the face whose far ends lie within tol: one edge takes the
// other's place in the neighbouring face, the far vertices merge, the corner goes. 0 or -1.
int merge_sliver_corner_edges(GCO_Block* block, int edge_t, int edge_o, int face_id, double tol);

// The state of the topology edit log before a removal, and the nodes tidied after it: nodes of
// entities that live on in new slots, vertices made meanwhile and repeats are dropped.
struct Topology_Log_Snapshot {
    int num_ents;
    int nodes;
};
Topology_Log_Snapshot snapshot_topology_log(const GCO_Block* block);
void prune_topology_log(const GCO_Block* block, const Topology_Log_Snapshot& snapshot);

// Takes the edge's entry out of the face (its (u,v) curve freed; an emptied loop removed). 0, or
// -1 when the edge is not in the face.
int remove_edge_from_face(GCO_Face* face, int edge_id);
