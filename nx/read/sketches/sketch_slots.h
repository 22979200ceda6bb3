// What the sketch readers share about the block: room for one more slot, the slots of a sketch
// given back emptied, and the slot that already holds an NX object.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;

// True when slot num_ents lies inside the block of capacity slots; else
// "ERROR : no room for sketch <kind> NX id %d - gco id %d\n" and the run's read status 1.
bool sketch_slot_free(int capacity, int num_ents, const char* kind, tag_t object);
// Slots from..to-1 emptied: entity, header, attributes and relations freed, the pointers null.
void empty_sketch_slots(GCO_Data* slots, int from, int to);
// The first slot below num_ents whose he_id is the tag and whose header has the entity type;
// -1 when none.
int find_sketch_slot(const GCO_Data* slots, int num_ents, tag_t object, int entity_type);
