/*
 * Prepares, counts and releases the slots a split writes to. Room is made first and the slots are
 * proved empty; the caller then fills them and moves its counter on, or empties them when the
 * filling fails. Because the counter moves last, a failed attempt leaves the same ids free for the
 * next one.
 */
#include "geometry/face_split/split_slots.h"

#include "gco/store/gco_header.h"
#include "geometry/topology/entity_list_copy.h"

namespace {

constexpr char kRealmModel = 'm';
constexpr char kOn = 'y';
constexpr char kUsageGeometry = 'g';

} // namespace

int room_for_slots(GCO_Block* block, int first, int count)
{
    if (block == nullptr || first < 0 || count < 0) return -1;
    const long end = (long)first + count;
    if (end > 0x7fffffffL) return -1;
    // Grows by the shortfall only: with max_ents 11, first 10 and count 3, end is 13 and 2 slots
    // are added.
    if (end > block->max_ents && expand_gco_block(block, (int)(end - block->max_ents)) != 0)
        return -1;
    if (end > block->max_ents) return -1;
    for (int id = first; id < (int)end; ++id) {
        const GCO_Data& s = block->gco_data[id];
        if (s.header || s.entity || s.relations || s.attributes) return -1;
    }
    return 0;
}

void count_slots(GCO_Block* block, int* next, int count)
{
    *next += count;
    // Only ever raised, so filling a lower slot again does not hide higher ones.
    if (block->num_ents < *next) block->num_ents = *next;
}

void empty_slot(GCO_Block* block, int id, int entity_type)
{
    if (block == nullptr || block->gco_data == nullptr || id < 0 || id >= block->max_ents) return;
    GCO_Data& s = block->gco_data[id];
    // Must come before the release; the pointer is null afterwards, so the record cannot be freed
    // twice.
    if (s.entity && !s.header) free_entity_record(entity_type, &s.entity);
    release_gco_slot(&s);
}

void free_entity_record(int entity_type, void** record)
{
    Gco_Free_Routine routine = gco_free_routine(entity_type);
    if (routine && *record) routine(record);
    *record = nullptr;
}

GCO_Header* split_entity_header(int entity_type, int layer)
{
    return create_entity_header(GCO_HEADER_FULL, entity_type, layer, kRealmModel, kOn, kOn,
                                kUsageGeometry);
}
