// The split of a brep solid or open solid into one single-face sheet body per face, ready for the
// sewing: every edge two faces shared is doubled (with a copy of its curve) and every vertex gets
// one instance per face corner around it. The tg_id of the slots serves as the scratch map.
#pragma once

#include "gco/store/gco_block.h"

enum Face_Split_Result {
    FACE_SPLIT_OK = 0,
    FACE_SPLIT_NOT_BODY = -1,  // the slot is not of type 26 or 27
    FACE_SPLIT_BAD_LINKS = -2, // a face fails the link check; nothing changed
    FACE_SPLIT_NO_MEMORY = -3, // memory, or a record or header copy failed
    FACE_SPLIT_CURVE_COPY = -4,
};

int split_brep_into_face_bodies(GCO_Block* block, int body);

// The split; on failure the slots made from the slot count at entry on are removed and the count
// put back (the changes to existing slots stay; the caller discards the block).
int try_split_brep_into_face_bodies(GCO_Block* block, int body);
