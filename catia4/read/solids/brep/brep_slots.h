// Checked access to the slots the B-rep readers fill, the room they make
// before each entity, and the emptying of slots they give up. Every id a
// record names is checked against the block before its slot is read: ids
// come from records the readers built from file data.
#pragma once

#include <cstdint>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"

// The record kind every record holds in its first field.
inline int record_kind_of(const void* record)
{
    return record ? *static_cast<const int32_t*>(record) : -1;
}

// The header's entity type of slot id; -1 outside the block or without a header.
inline int brep_slot_type(const GCO_Block* block, int id)
{
    if (!block || !block->gco_data || id < 0 || id >= block->max_ents) return -1;
    const GCO_Data& s = block->gco_data[id];
    return s.header ? s.header->entity_type : -1;
}

// The record of slot id when it holds one of that kind (by its own record
// kind, whatever the header says), else null.
template <typename T>
T* brep_record(const GCO_Block* block, int id, int kind)
{
    if (!block || !block->gco_data || id < 0 || id >= block->max_ents) return nullptr;
    void* record = block->gco_data[id].entity;
    return record_kind_of(record) == kind ? static_cast<T*>(record) : nullptr;
}

inline GCO_Vertex* brep_vertex(const GCO_Block* block, int id)
{
    return brep_slot_type(block, id) == GCO_VERTEX ? brep_record<GCO_Vertex>(block, id, GCO_VERTEX)
                                                   : nullptr;
}
inline GCO_Edge* brep_edge(const GCO_Block* block, int id)
{
    return brep_slot_type(block, id) == GCO_EDGE ? brep_record<GCO_Edge>(block, id, GCO_EDGE)
                                                 : nullptr;
}
inline GCO_Face* brep_face(const GCO_Block* block, int id)
{
    return brep_slot_type(block, id) == GCO_FACE ? brep_record<GCO_Face>(block, id, GCO_FACE)
                                                 : nullptr;
}
// A curve entity the kernels can evaluate: conic, string or pcurve.
inline bool brep_is_curve(const GCO_Block* block, int id)
{
    const int t = brep_slot_type(block, id);
    return (t == GCO_CONIC || t == GCO_STRING || t == GCO_PCURVE) &&
           record_kind_of(block->gco_data[id].entity) == t;
}
// A surface entity with its record.
bool brep_is_surface(const GCO_Block* block, int id);

// Room for count more slots from next on: true when the block holds them
// (grown when needed), false when it cannot grow.
bool brep_room(GCO_Block* block, int next, long long count);

// Frees what the slot holds (its record by the record's own kind, so that an
// edge slot still holding its (u,v) curve is freed as a curve), its header,
// attributes and relations; he_id and tg_id -1.
void empty_brep_slot(GCO_Data* slots, int id);

// A new header of the reader's usual form (realm 'm', shown, status 'y').
GCO_Header* brep_header(int entity_type, int layer, char usage);
// Sets the usage letter of slot id when it has a header.
void set_slot_usage(GCO_Block* block, int id, char usage);

// The slots up to `next` counted as in use while the guard lives: the
// services that bound every id by the block's count see the slots a reader
// has made but not yet committed.
struct Counted_Slots {
    GCO_Block* block;
    int saved;
    Counted_Slots(GCO_Block* b, int next) : block(b), saved(b->num_ents)
    {
        if (next > block->num_ents && next <= block->max_ents) block->num_ents = next;
    }
    ~Counted_Slots() { block->num_ents = saved; }
    Counted_Slots(const Counted_Slots&) = delete;
    Counted_Slots& operator=(const Counted_Slots&) = delete;
};
