// Splits of faces and their edges that the faceting and the face preparation share: edges cut at
// the degenerate points of their face's surface, and a face divided along an iso-parameter line
// of its surface.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;
struct GCO_Pcurve;
struct Iso_Split_Work;

// Splits the face's edges at the degenerate points of its surface (degenerate_edge_splits.h),
// appending new entities at *num_ents (the next free slot). 0, or -1 after the message of the
// failing step (splits made before it stay).
int split_edges_at_degeneracy(int face_id, GCO_Block* block, int* num_ents);

// Divides the face along u = value (direction 1) or v = value (direction 2) into faces that each
// have one outer domain, the holes inside it and a surface of their own cut to their side of
// the line. The face's slot takes the first face (the one below the line when there is one);
// every further face takes a new slot, and the old surface's slot is emptied. New entities go
// to *num_ents onward, the block grown before each. *n_new faces are made besides the first,
// their ids in a new array (*new_ids, malloc, the caller frees; null when none). 0 with
// *n_new 0 when the line misses the face or no boundary crosses it (edges may have been cut at
// it); -1 when the split fails: the face, its edges' faces and the slots are put back as they
// were before the faces were assembled (the edges cut at the line stay cut).
int process_split_face(GCO_Block* block, int face_id, int* num_ents, int direction, double value,
                       int* n_new, int** new_ids);

// The sides of the face's entries and the joins of their ends, then the assembly. tol: how near
// the line a join must lie. 0 (*n_new 0 when no join lies on the line) or -1 ("Error in face
// identification for edges", "Error in sort of iso split face edges", or the assembly's).
int sort_iso_split_face_edges(GCO_Block* block, int face_id, int* num_ents, int e, double c,
                              double tol, int* n_new, int** new_ids);

// The side of the line the (u, v) curve lies on (1 below, 2 above); a curve whose control
// points all lie within tol of the line is on it (*on_line 1) and takes its side from its
// direction. 0, or -1 for no curve or one that crosses the line.
int edge_side_of_iso_line(const GCO_Pcurve* curve, int e, double c, double tol, int* side,
                          int* on_line);

// The new faces from the sorted entries: outer domains, then holes, then the psurface faces'
// curves moved with their surfaces; the old face record and surface retired. 0, or -1 with
// everything the assembly did taken back.
int assemble_split_faces(GCO_Block* block, int face_id, int* num_ents, Iso_Split_Work& w,
                         int* n_new, int** new_ids);
