// Preparations of the Parasolid bridge: a psurface loses an end knot span
// whose patch lies within a tolerance (a small patch), and a face is split
// along one iso-parameter line of its surface.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// For a psurface with explicit knots (kind n), each end span in v (when there
// are several spans), then in u, is cut off when its end row (column) of the
// net lies within tol of the next, every iso-curve across the span is shorter
// than tol, and the surface is not collapsed along that direction altogether.
// Distances are compared squared. Other kinds are left alone.
void trim_small_end_patches(GCO_Psurface* ps, double tol);

// Splits the face along u = value (direction 1) or v = value (direction 2)
// with process_split_face, new entities at the slot counter; the ids of the
// faces made go into ids, which holds capacity of them. 0, or -1 (the split
// failed, or ids is too small: nothing copied, *count the number made).
int split_face_at_iso_param(GCO_Block* block, int face_id, int direction, double value,
                            int* next_id, int* count, int* ids, int capacity);
