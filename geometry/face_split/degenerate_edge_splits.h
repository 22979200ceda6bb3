// Edges that pass through a degenerate point of their face's surface (a sphere's pole, a cone's
// apex) in mid-curve are split there, with their (u,v) curves in both faces, so that a face's
// edges meet the point only at their ends; a domain of one closed edge is split into two edges.
//
// Each split takes three new slots from *num_ents on (the block grows when they lie beyond it):
//   at a degenerate point   V new edge, V + 1 the curve's second part, V + 2 new vertex
//   of a single-edge domain V the curve's second half, V + 1 new edge, V + 2 new vertex
// Every id taken from the model (the face's edges, an edge's curve, vertices and faces) is checked
// against the block and the slot's entity type; a bad one fails the face.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// split_edges_at_degeneracy is declared with the other face splits (face_splits.h).

// Splits every single-edge domain of the face. 0, or -1 (the slots of the split under way
// emptied and the face as it was before that split).
int split_single_edge_face(GCO_Block* block, int face_id, int* num_ents);

// 0 when the curve's points just before and after parameter w project inside the surface's box
// and off its degenerate sides (the edge truly passes through the degenerate point), else -1.
int check_degenerate_split_sides(GCO_Data* slots, int surface_id, int curve_id, double w, double t0,
                                 double t1, int ucode, int vcode, const UvBox& box);

// The other use of the entry's edge: in its other face, or a second use in this face. 0 with
// *entry -1 when the other face does not list it; -1 when the use has no edge or the edge has
// not two faces.
int find_other_face_edge_use(GCO_Block* block, int face_id, int entry, int* other_face,
                             int* other_entry, int* other_domain);
