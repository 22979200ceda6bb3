// New slots of the face splits. A split writes its entities at a counter (the next free gco id)
// that its caller passes by address; the block is grown before every new slot, so that an id is
// never past its end. The block's slot array may move at each growth: no pointer into it is kept
// across one (entity records stay where they are).
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Header;

// Slots first .. first + count - 1 made to exist (the block grown when they lie beyond it) and
// checked empty. 0, or -1 when the block cannot grow or one of them is in use.
int room_for_slots(GCO_Block* block, int first, int count);

// The counter moved on by count; the block's own count of slots in use follows it, so that the
// checked accessors see the new slots.
void count_slots(GCO_Block* block, int* next, int count);

// Everything of a slot released and the slot set back to its state in a new block. A record
// without a header (its header could not be made) is freed as entity_type when that is given.
void empty_slot(GCO_Block* block, int id, int entity_type = 0);

// A record not held by a slot freed by the free routine of its type; *record becomes null.
void free_entity_record(int entity_type, void** record);

// The header of a new entity of a split: the type, the layer, model realm, status and visibility
// on, usage 'g'. Null when it cannot be made.
GCO_Header* split_entity_header(int entity_type, int layer);
