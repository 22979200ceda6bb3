// The record of a slot an id names, checked first: dimension and graphics ids may come from the
// file.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

// The record of slots[id] as T when the id lies in the block and the slot holds an entity of the
// type; null otherwise.
template <typename T>
T* slot_record(const GCO_Data* slots, int count, int id, int type)
{
    if (slots == nullptr || id < 0 || id >= count) return nullptr;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.header->entity_type != type) return nullptr;
    return static_cast<T*>(s.entity);
}
