// Checks and repairs of a brep solid's faces before faceting or a kernel build: an edge used twice
// by one face (a slit joining two loops, or a fold out and straight back) is resolved, a face of
// a closed surface whose loop is one edge used both ways is deleted, and every face's vertex loops
// and closed-surface splits are processed.
//
// Every id taken from the model (face lists, edge uses, an edge's faces and vertices) is checked
// against the block and the slot's entity type; a bad one fails the operation.
#pragma once

#include "gco/store/gco_block.h"

// The solid's faces checked and repaired. 0 (also when the environment variable KWC_VALIDATE
// holds exactly "OFF": nothing is touched), or non-zero. The block may grow: callers re-read the
// slot array.
int validate_solid_faces_block(GCO_Block* block, int solid_id);

// Lowest gco id the brep uses (its faces, surfaces, edges, curves and vertices); -1 when the
// slot is not a brep or open solid.
int brep_lowest_gco_id(GCO_Block* block, int solid_id);

// Extra faces and slots the closed-surface splits of the solid may need. 0, or -1 when the slot
// is not a brep or open solid.
int estimate_validate_sizes(GCO_Block* block, int solid_id, int* extra_faces, int* extra_slots);

// Pairs of uses of one edge in opposite senses in one domain of the face resolved: a domain of
// just the pair goes (the face is deleted when it is its only domain: the deletion's result),
// otherwise the edge's double use is resolved. 0.
int remove_face_double_edges(GCO_Block* block, int face_id);

// An edge whose two faces are one face, used twice in one domain: adjacent uses removed, else the
// domain cut in two at them; the edge (and a vertex only it used) cleared. 0, or -1 when the edge
// is no such double edge.
int process_double_edge_vertices(GCO_Block* block, int edge_id);

// The adjacent uses at face-wide positions p1 and p2 of the edge in domain removed with their
// curves; vertices only the edge used and the edge cleared. 0, or -1.
int remove_adjacent_double_edge(GCO_Block* block, int edge_id, int domain, int p1, int p2);
