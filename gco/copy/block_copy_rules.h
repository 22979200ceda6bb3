// What the block operations (block copy and move, brep copy, detail copy) share: the id map from
// source gco ids to new ones, the entity types each operation carries, and the carrying of one
// slot: its header, relations and attributes, then its record with every gco id it holds
// rewritten through the map by one walk over the record's field list. The rules that differ by
// entity type are rows of one table (block_copy_rules.cpp), consulted by that walk.
#pragma once

#include <cstdint>
#include <vector>

#include "gco/store/gco_block.h"

struct GCO_Detail;

enum class Block_Op : uint8_t {
    copy_data, // one slot, no renumbering
    copy,      // copy_gco_block
    move,      // move_gco_block: records handed over
    brep,      // copy_brep_block
    detail,    // copy_detail_block
};

// Whether the operation carries records of the entity type.
bool block_op_supports(Block_Op op, int entity_type);

// Source gco ids low .. low + size - 1 to new ids. While marking an entry is 0 or 1; after
// number() it is the new id of a carried entity or -1.
struct Id_Map {
    int low = 0;
    std::vector<int32_t> to;

    bool covers(long id) const { return id >= low && id - low < (long)to.size(); }
    // The new id of a carried entity; -1 for one not carried or outside the map.
    int operator[](long id) const { return covers(id) ? to[id - low] : -1; }
    void mark(long id)
    {
        if (covers(id)) to[id - low] = 1;
    }
    bool marked(long id) const { return covers(id) && to[id - low] > 0; }
    // Marks become consecutive new ids from first, in ascending source order; the rest -1.
    // The number of marked entries.
    int number(int first);
};

// Where one operation writes and what it collects on the way.
struct Carry_Context {
    Block_Op op;
    GCO_Data* source;
    GCO_Data* target;
    const Id_Map* map;
    std::vector<int32_t>* pending_dim2; // new ids of the dimension2s that sketches list
};

// Header, relations and attributes of the source slot into the target slot: copies, or for a
// move the references themselves (the source slot then holds none). A detail copy's header gets
// usage 'n'. 0; -1 when a part the source holds could not be copied (the parts made stay in the
// target slot for the caller to release).
int carry_slot_parts(const Carry_Context& cx, int source_id, int new_id);

// The record of the source slot into target slot new_id, by the entity type in its header, with
// its gco ids rewritten and the type's rules applied; then the attributes that hold gco ids. 0;
// -1 when the source holds a record and no copy of it could be made (the copy routine has
// reported why; the target slot then holds none), or when a detail copy's group cannot be made.
int carry_record(const Carry_Context& cx, int source_id, int new_id);

// A copy of the group (type 45) in slot id, its NUM_ALLOC attribute set to its member count
// (create_detail_for_slot). 0; -1 when the record or the attribute could not be made (a record
// made stays in the slot for the caller to release).
int create_group_copy(GCO_Data* slots, int id, GCO_Detail* group);

// The datum he_ids of each dimension2 in the list (each once), through the map; a slot that
// holds no dimension2 record is passed over.
void rewrite_pending_datums(const Carry_Context& cx, std::vector<int32_t>* pending);

// Whether a primitive's reference is one its kind holds beyond its feature information (a
// profile curve, a guide, a reference face or solid): false for the feature information's lists
// and for a sweep's plane or axis id of 0, which names nothing.
struct Gco_Id_Ref;
bool psol_kind_reference(const Gco_Id_Ref& ref);

// Attribute codes whose integer values are gco ids.
constexpr int32_t GCO_ATTR_ID_REFERENCE_CODE = 60010;
constexpr int32_t GCO_ATTR_VIEW_VISIBLE_PMI_CODE = 30301;

// Usage letter of an entity that stands on its own.
constexpr char GCO_USAGE_STANDALONE = 'n';
