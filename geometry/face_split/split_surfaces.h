// The surface of each face made by an iso-line split: a copy of the old surface in a new slot,
// cut to the face's side of the line. A psurface cut starts its knots at 0 again, so the face's
// (u, v) curves move by the start of the kept range (the shift).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// Side 1 keeps the part of the surface below the line (coordinate e below c), side 2 the part
// above. The copy goes to slot *num_ents (the block grown for it), with a header of the old
// surface's layer and its he_id; *new_id is set to that slot first. shift receives the start
// of the kept range in the old parameters: (u start, vmin) on a u line, (umin, v start) on a v
// line. Only psurfaces, tabulated cylinders and surfaces of revolution are taken. 0 with
// *num_ents advanced, or -1 with nothing made ("Error in trimming of split surface" when the
// cut fails).
int make_split_face_surface(int side, int e, double c, GCO_Block* block, int* num_ents,
                            int surface_id, int* new_id, double shift[2]);

// A copy of the psurface for the range, without the control columns and rows that lie wholly
// outside it when that leaves a net the exact trim cannot cut (else the whole surface). Null
// for no psurface (neutral-model error 1 for "copy_partial_psurface").
GCO_Psurface* copy_partial_psurface(GCO_Psurface* ps, double u_lo, double u_hi, double v_lo,
                                    double v_hi);
