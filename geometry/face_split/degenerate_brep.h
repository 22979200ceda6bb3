// Repairs of B-rep solids at the poles of their surfaces: vertices moved onto the poles, edge
// curves retrimmed to them, short edges removed; and the splitting of faces whose surfaces are
// only partly degenerate along a side.
#pragma once

#include "gco/store/gco_block.h"

// Set while split_faces_at_degenerate_surface runs; the face splitter reads it.
extern int degenerate_split_active;

// The repair of the brep or open solid brep_id at the degenerate points of its faces' surfaces
// (within tol). Topology errors write their line into the progress file and give -1 at once; a
// vertex that cannot be merged with its poles marks the run's write status. When short edges
// were removed the repair runs again. 0 when everything was repaired, else a negative sum of
// failures. context is only handed on to the repeat.
int process_degenerate_surfaces(GCO_Block* block, int brep_id, void* context, double tol);

// Splits face_id at the degenerate sides of its surface (v, then u) and appends the new faces
// to the shell that holds it. 0; non-zero when a split failed; -1 on an allocation failure.
int split_faces_at_degenerate_surface(GCO_Block* block, int face_id, double tol);

// Appends count new faces to the shell of face_id's solid that holds face_id. 0; -1 (with
// "Memory allocation error in degenerate surface split process for face %d\n") when the new
// list cannot be made, or when face_id is in no shell of its solid.
int add_split_faces_to_solid(GCO_Block* block, int face_id, const int* new_faces, int count);

// Every face of every live solid whose psurface (kind n) carries PDEGEN 6 is split; the mark is
// removed from the surfaces split, and *failures grows by one per face that failed.
void fix_partial_degeneracy(GCO_Block* block, int* failures);
