// The conversion block: a plain slot array, separate from any model block, into which a primitive
// conversion builds B-rep solids for the bridge. Every slot has a new header like the primitive's
// (layer, realm, status, visible) with realm_id 0 and usage 'g' ('n' for a brep), he_id and tg_id
// 0, no relations and no attributes; every gco id held inside is a slot index of the same array.
// The caller owns the array and all it holds, and frees it with free_conversion_block.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Header;

// Grows the array by n slots with their headers (entity type 0 until a record is placed). 0, or
// -1 when memory runs out (the array and the count are then as they were).
int grow_conversion_block(GCO_Data** slots, int* count, int n, const GCO_Header* like);

// Puts the record into the slot and gives its header the entity type.
void place_conversion_record(GCO_Data* slots, int id, int type, void* record);

// The brep of one shell in slot first, listing the faces first + 2, first + 4, ...,
// first + 2 nfaces; its usage 'n' and he_id as given. 0, or -1 when the record cannot be made.
int place_conversion_brep(GCO_Data* slots, int first, int nfaces, int he_id);

// True when slot id of a block of count slots has a header of entity type `type` and a record: the
// check of an id a primitive names in the model before a conversion reads it.
bool slot_holds_type(const GCO_Data* slots, int count, int id, int type);

// Frees every slot (record, header, relations, attributes) and the array; both are zeroed.
void free_conversion_block(GCO_Data** slots, int* count);
