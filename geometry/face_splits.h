// Splits of faces and their edges that the faceting and the face preparation
// share: edges cut at the degenerate points of their face's surface, and a face
// divided along an iso-parameter line of its surface.
//
// Not available yet: both answer their failure and change nothing.
#pragma once

#include "gco/gco_block.h"

// Splits the face's edges at the degenerate points of its surface, appending
// new entities at *num_ents (the next free slot). 0, or -1.
int split_edges_at_degeneracy(int face_id, GCO_Block* block, int* num_ents);

// Divides the face along u = value (direction 1) or v = value (direction 2),
// appending new entities at *num_ents; *n_new faces are made, their ids in a
// new array (*new_ids, malloc, the caller frees). 0, or -1 (*n_new 0, no
// array).
int process_split_face(GCO_Block* block, int face_id, int* num_ents, int direction, double value,
                       int* n_new, int** new_ids);
