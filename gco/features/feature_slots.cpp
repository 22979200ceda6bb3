#include "gco/features/feature_slots.h"

#include "gco/store/gco_header.h"

int feature_slot_type(const GCO_Data* slots, int num_slots, int id)
{
    if (slots == nullptr || id < 0 || id >= num_slots) return -1;
    const GCO_Data& s = slots[id];
    if (s.header == nullptr || s.entity == nullptr) return -1;
    return s.header->entity_type;
}

int append_feature_entity(GCO_Block* block, int type, void* record, int layer)
{
    if (block == nullptr || record == nullptr) return -1;
    if (block->num_ents >= block->max_ents && expand_gco_block(block, 1) != 0) return -1;
    GCO_Header* header = create_entity_header(GCO_HEADER_FULL, type, layer, 'm', 'y', 'y', 'g');
    if (header == nullptr) return -1;
    int id = block->num_ents++;
    GCO_Data& s = block->gco_data[id];
    s.header = header;
    s.entity = record;
    s.he_id = 0;
    s.tg_id = 0;
    return id;
}
