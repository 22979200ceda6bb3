/*
 * Guards the slot array of a block: it confirms what a slot holds, makes room before new ids are
 * used, and clears slots for reuse. Callers first obtain room, then empty the slots, then fill
 * them with records and headers.
 */
#include "catia4/read/solids/brep/brep_slots.h"

#include <climits>

#include "gco/store/attributes.h"
#include "gco/store/relations.h"

bool brep_is_surface(const GCO_Block* block, int id)
{
    const int t = brep_slot_type(block, id);
    return gco_type_is_surface(t) && record_kind_of(block->gco_data[id].entity) == t;
}

bool brep_room(GCO_Block* block, int next, long long count)
{
    if (!block || next < 0 || count < 0) return false;
    // The sum is made in 64 bits because next + count can pass INT_MAX, which must be refused
    // before the narrowing below.
    const long long wanted = static_cast<long long>(next) + count;
    if (wanted > INT_MAX) return false;
    if (wanted <= block->max_ents) return true;
    return expand_gco_block(block, static_cast<int>(wanted - block->max_ents)) == 0 &&
           wanted <= block->max_ents;
}

void empty_brep_slot(GCO_Data* slots, int id)
{
    // Only the array is passed, so an id past its end cannot be noticed here; the caller must have
    // made room first.
    if (!slots || id < 0) return;
    GCO_Data& s = slots[id];
    const int kind = record_kind_of(s.entity);
    if (s.entity) {
        // The record's own kind decides how it is freed.
        Gco_Free_Routine routine = gco_free_routine(kind);
        if (routine) routine(&s.entity);
        s.entity = nullptr;
    }
    if (s.header) free_entity_header(&s.header);
    if (s.attributes) free_attributes(&s.attributes);
    if (s.relations) free_relations(&s.relations);
    s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
}

GCO_Header* brep_header(int entity_type, int layer, char usage)
{
    return create_entity_header(GCO_HEADER_FULL, entity_type, layer, 'm', 'y', 'y', usage);
}

void set_slot_usage(GCO_Block* block, int id, char usage)
{
    if (brep_slot_type(block, id) >= 0) block->gco_data[id].header->usage = usage;
}
