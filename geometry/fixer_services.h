// The solid fixer's topology repairs that the B-rep checks and the degenerate-surface repair
// call, with the signatures the fixer gives them, and the short-edge tests built on them.
#pragma once

#include "gco/gco_block.h"
#include "geometry/vecmath.h"

struct GCO_Srev;

// Parameters of the edge's start and end vertices on its curve (closed arcs and ellipses
// unwrapped); a pcurve's trim settings are restored on every path. 0, or -1 when the edge's
// curve is not a conic, string or pcurve.
int get_edge_curve_params(GCO_Block* block, int edge_id, double* params);
// The edge's curve trimmed to its vertices. 0 or -1.
int trim_edge_curve_to_vertices(GCO_Block* block, int edge_id, int unused);
// A face of at most one domain and two short edges collapsed. 0 or -1.
int remove_small_face(GCO_Block* block, int face_id, double tol);
// The edge removed from its faces, its vertex `gone` merged into the other. 0 or -1.
int collapse_edge(GCO_Block* block, int edge_id, int gone);
// The vertex moved to the best common point of its edge curves. 0, or -1 when none is found.
int fix_vertex_position(GCO_Block* block, int vertex_id, double tol);
// The ends of a srev's generator moved onto its axis when within tol.
int snap_srev_generator_to_axis(GCO_Srev* srev, double tol, int* u_code, int* v_code, UvBox* box);

// 1 when the edge is shorter than tol (its vertices closer than tol and the polygon through its
// curve at 0.25, 0.5 and 0.75 of its range too), 0 when not, -1 when the slot is no edge, a
// vertex is missing or the curve cannot be evaluated.
int is_small_edge(GCO_Block* block, int edge_id, double tol);
// Removes a short edge: a face of this edge and another short one (or of this edge alone) goes
// through remove_small_face; otherwise the degenerate sides of its faces' surfaces are tidied,
// the edge collapsed into its end vertex ("Error in deletion of short edge %d\n" when that
// fails) and that vertex put back onto its curves, or at the edge's middle. 0 or
// remove_small_face's result; -1 when the edge is not short or its removal fails; -2 when the
// other edge of a two-edge face is short and this one is not.
int remove_short_edge(GCO_Block* block, int edge_id, double tol);
