// Faces read back from the kernel finished for the neutral model: a face's surface widened where
// its (u,v) edge curves run past the surface's box, and, once a body is stored, edges too small
// to keep removed and faces on closed surfaces split. Two variants of each body step: read_nurbs
// on (every face surface a B-spline but planes), and off (analytic surfaces kept and left alone).
#pragma once

#include "gco/store/gco_block.h"

// Small-edge tolerance of the read-back (model units).
constexpr double READBACK_SMALL_EDGE_TOL = 1e-4;

// The body's small edges removed, then its closed faces split. The split's result. The block
// may grow: new faces take new slots (next_id grows).
int finish_read_back_brep(GCO_Block* block, int brep_id, int first_id, int* next_id);

// Edges whose curve's mid point lies within 0.5 tol^2 (squared distances summed) of both
// vertices, unless a face using them has fewer than 5 edge uses, are taken out of their faces,
// their vertices merged. 0, or -1 when a mid point cannot be evaluated.
int remove_small_read_back_edges(GCO_Data* slots, int first_id, int next_id, double tol);
// The same passing over edges of faces on surfaces other than psurfaces and rsurfaces.
int remove_small_parametric_edges(GCO_Data* slots, int first_id, int next_id, double tol);

// Faces on closed surfaces split through the face processing of the face preparation; the
// brep's face list rebuilt. 0, the face processing's failure (the face invalidated), or -1 for a
// brep without faces, memory exhausted, or more new faces than the bound (100 per face up to
// 1000 faces, else 20; 20 always without read_nurbs).
int split_closed_surface_faces(GCO_Block* block, int brep_id, int first_id, int* next_id,
                               int keep_curve_usage);
int split_closed_parametric_faces(GCO_Block* block, int brep_id, int first_id, int* next_id,
                                  int keep_curve_usage);
int is_not_parametric_surface_type(int entity_type);

// The face's surface widened to cover its (u,v) edge curves where they pass the surface's box by
// more than 2e-5 of its range. Analytic surfaces (cylinder, cone, sphere) are left unchanged in
// either direction. 0 or -1.
int extend_surface_for_trim(GCO_Block* block, int face_id);
