// Slots of the gco block as the feature operations reach them: ids read from records are checked
// against the block (an id outside it names nothing), and entities they add go into new slots
// the block grows to hold.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Header;

// The entity type of slots[id]; -1 when id lies outside the num_slots slots or the slot has no
// header or no record.
int feature_slot_type(const GCO_Data* slots, int num_slots, int id);
inline int feature_slot_type(const GCO_Block* block, int id)
{
    return feature_slot_type(block->gco_data, block->num_ents, id);
}

// The record of slots[id] when the slot holds an entity of the type; null otherwise.
template <class T>
T* feature_record(const GCO_Data* slots, int num_slots, int id, int type)
{
    if (feature_slot_type(slots, num_slots, id) != type) return nullptr;
    return static_cast<T*>(slots[id].entity);
}
template <class T>
T* feature_record(const GCO_Block* block, int id, int type)
{
    return feature_record<T>(block->gco_data, block->num_ents, id, type);
}

// Puts the record into a new slot at the end of the block (grown when full) with a header of
// the type on the layer, realm 'm', status 'y', visible 'y', usage 'g', he_id and tg_id 0.
// The new gco id, or -1 when memory runs out (the record is then not taken).
int append_feature_entity(GCO_Block* block, int type, void* record, int layer);
