// What the NX writer and the open-solid drivers ask of a gco block: the slots of the solid
// summary records, and whether an open solid asks for its faces to stay apart.
#pragma once

#include "gco/store/gco_block.h"

// The attribute an open solid carries when its faces are grouped: sewing is skipped.
constexpr int PS_GROUPED_FACES_ATTRIBUTE = 21117;

// 1 when the slot has an attribute row of code 21117, else 0 (no list, an empty list, or an id
// outside the block).
int has_grouped_faces_attribute(const GCO_Block* block, int gco_id);

// Every B-solid record of the summary takes as its gco id the first slot (lowest id) of type 26
// whose he_id is the record's source identifier and not negative; every CSG record the same with
// type 30. A record without such a slot keeps its gco id.
void refresh_solid_summary_ids(const GCO_Data* slots, int num_slots);
