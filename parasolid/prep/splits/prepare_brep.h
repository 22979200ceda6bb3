// prepare_brep: a brep solid (or open solid) made acceptable to the kernel before a body is built
// from it. Swept surfaces with C0 generators become psurfaces, faces on closed surfaces are
// prepared, and when anything needs splitting the brep is copied with what it uses into a new
// compact block (the brep at gco id 0) where faces are split at closed directions and C0 knots,
// surfaces and edge curves extended to their faces and vertices, and edge curves divided.
#pragma once

#include "gco/store/gco_block.h"

// What a call estimated and allocated (for the callers' reports and the tests).
struct Prepare_Brep_Info {
    int estimate = 0; // slots the splitting may need
    int capacity = 0; // slots of the new block
};

// *changed 0 on entry, 1 when the caller must go on with *new_block (slots in use num_ents,
// capacity max_ents; the caller frees it) and gco id 0. 0, or -1 after an invalid face ("Error:
// brep face[%d] (%d) is invalid\n"), an unsupported member type ("Error in prepare brep -
// unsupported type %d\n"), a memory failure or a failed curve division. Other failures set the
// run's write status only. The given block keeps the conversions and closed-face preparation.
int prepare_brep(GCO_Block* block, int brep_id, int* changed, GCO_Block* new_block,
                 Prepare_Brep_Info* info = nullptr);

// Pass-1 surveys of a face on a tcyl or srev: a generator pcurve with a C0 knot turns the surface
// into its exact psurface (the tcyl's pieces then counted in *nu, *nv; 1 otherwise), another
// tcyl goes through prepare_closed_face. 0, or non-zero when a step failed.
int tcyl_face_split_counts(GCO_Block* block, int face_id, int* nu, int* nv);
int srev_face_split_counts(GCO_Block* block, int face_id, int* nu, int* nv);
