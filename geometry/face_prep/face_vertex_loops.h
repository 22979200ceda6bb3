// One face of a brep solid made ready for faceting or a kernel build: its outer domain first,
// vertex loops that a degenerate side makes redundant removed, edges along degenerate sides
// processed, a face on a closed surface split at the seam and half-period lines into one face per
// cell, single-edge domains split, and each domain's curves joined across seams.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;

// 0, or non-zero on failure (the caller marks the face invalid). The face keeps its gco id as the
// first of the faces it is split into; *n_new further faces in *new_ids (malloc, the caller
// frees; null when none). *search and *num_ents as for find_free_gco_slot.
int process_face_vertex_loops(GCO_Block* block, int face_id, int* search, int* num_ents, int* n_new,
                              int** new_ids);

// The outer domain moved to the front: a vertex loop, else a domain jumping across a seam of a
// closed direction, else the most counter-clockwise one.
int move_outer_domain_first(GCO_Face* face, int closed_u, int closed_v, const UvBox& box);

// Like move_outer_domain_first for a face on a closed surface; *split_needed 1 when the face
// wraps a period, reaches a degenerate side or straddles a seam.
int order_closed_face_domains(GCO_Face* face, int closed_u, int closed_v, int u_code, int v_code,
                              const UvBox& box, int* split_needed);

// Vertex-loop domains on a degenerate side that another domain's curve already reaches removed.
int remove_degenerate_vertex_loops(GCO_Face* face, const UvBox& box, int u_code, int v_code);

// Each domain's curves shifted by whole periods so they meet; -1 with "Error - disconnected face
// edges\n" when a domain still wraps a closed direction.
int join_face_curves_across_seams(GCO_Face* face, int closed_u, int closed_v, const UvBox& box);

// The face's edges split where their (u,v) curves cross the split lines of direction d (1 u,
// 2 v): the use's curve, the edge's 3D curve, the edge (new edge N, vertex N + 1, curve N + 2 at
// *num_ents, the block grown) and the other use's curve; a crossing at an end of an edge moves
// the curve ends onto the line instead. 0, or -1 after the message of the failing step.
int split_face_edges_at_seam_lines(GCO_Block* block, int face_id, int* num_ents, int direction,
                                   const UvBox& box);
