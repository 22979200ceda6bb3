// Deep copies of gco slots appended to another block: the face splitters keep a face's surface
// in a scratch block before a split frees it, to place the surface check points afterwards.
#pragma once

#include "gco/store/gco_block.h"

// True for the entity types the list copy takes: points, curves, texts, surfaces, facetted
// solids, composite curves, 3D views and materials. Topology, drafting and assembly entities
// are refused.
bool entity_list_copy_type(int entity_type);

// The slot's he_id, tg_id, header, relations and attributes and a copy of its record (by the
// copy routine of its type) put into the empty slot dst. 0, or -1 (dst left empty) when the
// source has no header or record or a copy cannot be made.
int copy_gco_slot(const GCO_Data& src, GCO_Data* dst);

// Everything the slot holds released (the record by the free routine of its type) and the slot
// set back to its state in a new block.
void release_gco_slot(GCO_Data* slot);

// Appends copies of the listed slots of source to dest at its num_ents, in list order; dest is
// grown once by count when it lacks the room. A listed slot of a type not taken is reported
// ("Error in copy entity list - unsupported type %d for this option") and skipped, keeping no
// copy. 0, or -1 ("Error - Out of Memory for gco block processing") when dest cannot be grown
// or a copy cannot be made.
int copy_entity_list(GCO_Data* source, const int* ids, int count, GCO_Block* dest);
