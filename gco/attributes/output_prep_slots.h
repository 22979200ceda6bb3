// Slot lookups shared by the output preparation steps: ids outside the block
// and slots without a header answer as absent.
#pragma once

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace output_prep {

inline GCO_Data* slot_of(GCO_Block* block, int id)
{
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->num_ents)
        return nullptr;
    return &block->gco_data[id];
}

inline int type_of(const GCO_Data* slot)
{
    return slot != nullptr && slot->header != nullptr ? slot->header->entity_type : -1;
}

inline bool is_brep(const GCO_Data* slot)
{
    int t = type_of(slot);
    return (t == GCO_BREP || t == GCO_OPEN_SOLID) && slot->entity != nullptr;
}

} // namespace output_prep
