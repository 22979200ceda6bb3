// The link check of a face's loops: every edge names the face, its vertices list it, and each
// entry starts where the one before it ended. The face separation and the split of a brep into
// face bodies rely on it before they copy or cut anything.
#pragma once

#include "gco/store/gco_block.h"

// 0 when the face's loops are consistent; -1 when the slot is no face or any check failed (each
// failure reported on the error channel). Ids outside the block count as failures.
int check_face_links(const GCO_Block* block, int face_id);
