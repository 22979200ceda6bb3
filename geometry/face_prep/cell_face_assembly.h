// A face on a closed surface cut into one face per cell of its split lines (its edges already
// split at those lines): every use gets its cell and how its ends meet the cell boundary, each
// new face's loop is traced and its gaps along the cell boundary are closed with boundary edges
// that the faces on either side share, every new face gets the surface cut to its cell, and
// loops that lie inside one cell join the face around them as holes.
#pragma once

#include <vector>

#include "geometry/face_prep/cell_face_tracing.h"

// The face split into its cells (closed_u, closed_v: the surface's closed directions; box its
// (u,v) box). The face keeps its gco id as the first new face; *n_new further faces in *new_ids
// (malloc, the caller frees). 0 with nothing changed when no use crosses a split line; -1 with
// "Error in sort of split seam face edges\n", a tracing or assembly failure. A surface closed in
// both directions is not split yet (-1).
int split_closed_face_into_cells(GCO_Block* block, int face_id, int* search, int* num_ents,
                                 int closed_u, int closed_v, const UvBox& box, int* n_new,
                                 int** new_ids);
