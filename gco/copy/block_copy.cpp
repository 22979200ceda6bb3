#include "gco/copy/block_copy.h"

#include <vector>

#include "gco/copy/block_copy_rules.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

// A slot copy that ran out of memory: what it made is released and the slot left empty, so that
// nothing in it passes for a copy.
int fail_slot_copy(GCO_Data* slots, int id)
{
    remove_gco_entity(slots, id);
    slots[id] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    return -1;
}

} // namespace

int copy_gco_data(GCO_Data* source, int source_id, GCO_Data* destination, int destination_id)
{
    if (source == nullptr || destination == nullptr || source_id < 0 || destination_id < 0)
        return -1;
    GCO_Data& from = source[source_id];
    GCO_Data& to = destination[destination_id];
    // Phase 1: ids, header, relations and attributes.
    to = GCO_Data{from.he_id, from.tg_id, nullptr, nullptr, nullptr, nullptr};
    const Carry_Context cx{Block_Op::copy_data, source, destination, nullptr, nullptr};
    if (carry_slot_parts(cx, source_id, destination_id) != 0)
        return fail_slot_copy(destination, destination_id);
    // Phase 2: the record by type.
    const int type =
        from.header != nullptr ? from.header->entity_type : static_cast<int>(GCO_EMPTY);
    if (type == GCO_GROUP) {
        if (create_group_copy(destination, destination_id, static_cast<GCO_Detail*>(from.entity)) ==
            0)
            return 0;
        return fail_slot_copy(destination, destination_id);
    }
    if (!block_op_supports(Block_Op::copy_data, type)) {
        print_error_message("Error in copy gco_data entity - unsupported type %d\n", type);
        return -1;
    }
    to.entity = gco_copy_entity(type, from.entity);
    if (to.entity == nullptr && from.entity != nullptr)
        return fail_slot_copy(destination, destination_id);
    return 0;
}

namespace {

bool is_solid(int type)
{
    return type == GCO_BREP || type == GCO_OPEN_SOLID;
}

// Every slot with a header, a record and a he_id of 0 or more, and what each solid among them
// uses; a used slot without a header has no type to be carried by and is left out.
Id_Map mark_block(const GCO_Block* source)
{
    const int n = source->num_ents;
    GCO_Data* slots = source->gco_data;
    Id_Map map;
    map.to.assign((size_t)(n > 0 ? n : 0), 0);
    for (int i = 0; i < n; ++i) {
        const GCO_Data& s = slots[i];
        if (s.header == nullptr || s.entity == nullptr || s.he_id < 0) continue;
        map.mark(i);
        if (is_solid(s.header->entity_type)) mark_brep_ids(slots, i, 0, map.to.data(), n, n);
    }
    for (int i = 0; i < n; ++i)
        if (slots[i].header == nullptr) map.to[i] = 0;
    return map;
}

// The type of the first marked record the operation does not carry; -1 when there is none.
int first_unsupported(const GCO_Data* slots, const Id_Map& map, Block_Op op)
{
    for (size_t k = 0; k < map.to.size(); ++k) {
        if (map.to[k] <= 0) continue;
        const GCO_Data& s = slots[map.low + (long)k];
        int type = s.header != nullptr ? s.header->entity_type : static_cast<int>(GCO_EMPTY);
        if ((s.header == nullptr || s.entity != nullptr) && !block_op_supports(op, type))
            return type;
    }
    return -1;
}

// Both passes over the carried entities of a numbered map: the slot parts of all first (the
// records' rules mark the headers of what they refer to), then the records, then the datums
// that sketches name. -1 at the first part or record that could not be copied: what was made
// stays in the target slots, for release_slots.
int carry_all(const Carry_Context& cx, bool keep_ids_from_source)
{
    const Id_Map& map = *cx.map;
    for (size_t k = 0; k < map.to.size(); ++k) {
        if (map.to[k] < 0) continue;
        const int source_id = map.low + (int)k;
        GCO_Data& to = cx.target[map.to[k]];
        const GCO_Data& from = cx.source[source_id];
        to.he_id = keep_ids_from_source || from.he_id > 0 ? from.he_id : 0;
        to.tg_id = from.tg_id;
        if (carry_slot_parts(cx, source_id, map.to[k]) != 0) return -1;
    }
    for (size_t k = 0; k < map.to.size(); ++k)
        if (map.to[k] >= 0 && carry_record(cx, map.low + (int)k, map.to[k]) != 0) return -1;
    if (cx.pending_dim2 != nullptr) rewrite_pending_datums(cx, cx.pending_dim2);
    return 0;
}

// Slots first .. first + count - 1 emptied, as a grown block's new slots are. Whatever they held
// beyond the block's num_ents belonged to no model and is overwritten, not freed.
void empty_slots(GCO_Data* slots, int first, int count)
{
    for (int id = first; id < first + count; ++id)
        slots[id] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
}

// What a failed copy made in slots first .. first + count - 1, released; the slots are left
// empty.
void release_slots(GCO_Data* slots, int first, int count)
{
    for (int id = first; id < first + count; ++id) remove_gco_entity(slots, id);
    empty_slots(slots, first, count);
}

int transfer_block(GCO_Block* source, GCO_Block* destination, Block_Op op,
                   const char* unsupported_message)
{
    if (source == nullptr || destination == nullptr ||
        (source->gco_data == nullptr && source->num_ents > 0))
        return -1;
    // Phase 1: marks, checked before anything is written or handed over.
    Id_Map map = mark_block(source);
    const int bad = first_unsupported(source->gco_data, map, op);
    if (bad >= 0) {
        print_error_message(unsupported_message, bad);
        return -1;
    }
    // Phase 2: new ids from the destination's end; the destination grows once.
    const int first = destination->num_ents;
    const int count = map.number(first);
    if (count == 0) return 0;
    if ((long)first + count > destination->max_ents && expand_gco_block(destination, count) != 0)
        return -1;
    // Phase 3: the slots. Only a copy can fail here (a move allocates nothing); it takes back
    // what it made, so that a failed copy leaves no slot that looks copied.
    std::vector<int32_t> pending;
    const Carry_Context cx{op, source->gco_data, destination->gco_data, &map, &pending};
    empty_slots(destination->gco_data, first, count);
    if (carry_all(cx, true) != 0) {
        release_slots(destination->gco_data, first, count);
        return -1;
    }
    destination->num_ents = first + count;
    if (op == Block_Op::move) copy_move_block_gco_block(destination);
    return 0;
}

} // namespace

int copy_gco_block(GCO_Block* source, GCO_Block* destination)
{
    return transfer_block(source, destination, Block_Op::copy,
                          "Error in copy block - unsupported type %d\n");
}

int move_gco_block(GCO_Block* source, GCO_Block* destination)
{
    return transfer_block(source, destination, Block_Op::move,
                          "Error in move block - unsupported type %d\n");
}

void copy_move_block_gco_block(GCO_Block* block)
{
    if (block == nullptr || block->gco_data == nullptr) return;
    for (int i = 0; i < block->num_ents; ++i) {
        GCO_Data& s = block->gco_data[i];
        if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_DETAIL ||
            s.entity == nullptr)
            continue;
        GCO_Detail* d = static_cast<GCO_Detail*>(s.entity);
        int kept = 0;
        for (int k = 0; d->ents != nullptr && k < d->num_ents; ++k)
            if (d->ents[k] >= 0) d->ents[kept++] = d->ents[k];
        if (kept == d->num_ents) continue;
        d->num_ents = kept;
        print_info_message(
            "copy_move_block_gco_block : Removed Invalid Detail Entities for Detail %d\n", i);
    }
}

int copy_brep_block(const GCO_Block* source, int brep_id, GCO_Block* out)
{
    if (source == nullptr || source->gco_data == nullptr || out == nullptr) return -1;
    GCO_Data* slots = source->gco_data;
    const int n = source->num_ents;
    // Phase 1: the solid's range and marks; the solid itself goes to slot 0.
    int low = 0, high = 0;
    if (get_brep_id_range(slots, brep_id, &low, &high, n) != 0) return -1;
    if (slots[brep_id].header == nullptr || slots[brep_id].entity == nullptr) return -1;
    Id_Map map;
    map.low = low;
    map.to.assign((size_t)high - low + 1, 0);
    mark_brep_ids(slots, brep_id, low, map.to.data(), n, (int)map.to.size());
    map.to[brep_id - low] = 0;
    const int bad = first_unsupported(slots, map, Block_Op::brep);
    if (bad >= 0) {
        print_error_message("Error in copy brep block - unsupported type %d\n", bad);
        return -1;
    }
    // Phase 2: a block of twice the slots used, all spare ones at he_id and tg_id 0.
    const int used = 1 + map.number(1);
    GCO_Block made{nullptr, 0, 0, -1};
    if (expand_gco_block(&made, used) != 0) return -1;
    for (int i = 0; i < made.max_ents; ++i) made.gco_data[i].he_id = made.gco_data[i].tg_id = 0;
    // Phase 3: what the solid uses, then the solid; a part that cannot be copied fails the copy
    // whole.
    const Carry_Context cx{Block_Op::brep, slots, made.gco_data, &map, nullptr};
    made.num_ents = used;
    made.gco_data[0].he_id = slots[brep_id].he_id;
    made.gco_data[0].tg_id = slots[brep_id].tg_id;
    if (carry_all(cx, false) != 0 || carry_slot_parts(cx, brep_id, 0) != 0 ||
        carry_record(cx, brep_id, 0) != 0) {
        free_gco_block(&made);
        return -1;
    }
    made.source_system = -1;
    *out = made;
    return 0;
}

int get_face_id_range(const GCO_Data* slots, int face_id, int* low, int* high, int num_slots)
{
    *low = *high = face_id;
    auto of_type = [&](int id, int type) -> const void* {
        if (id < 0 || id >= num_slots || slots[id].entity == nullptr) return nullptr;
        const GCO_Header* h = slots[id].header;
        return h == nullptr || h->entity_type == type ? slots[id].entity : nullptr;
    };
    const GCO_Face* face =
        slots != nullptr ? static_cast<const GCO_Face*>(of_type(face_id, GCO_FACE)) : nullptr;
    if (face == nullptr) return -1;
    auto widen = [&](int id) {
        if (id >= 0 && id < num_slots) widen_id_range(id, low, high);
    };
    widen(face->surfid);
    const size_t entries =
        face->nedges != nullptr && face->edgeptr != nullptr ? face_entry_count(face) : 0;
    for (size_t k = 0; k < entries; ++k) {
        const int e = face->edgeptr[k];
        if (e < 0 && e != INT32_MIN) widen(-e);
        if (e <= 0) continue;
        widen(e);
        const GCO_Edge* edge = static_cast<const GCO_Edge*>(of_type(e, GCO_EDGE));
        if (edge == nullptr) continue;
        widen(edge->curvid);
        widen(edge->vertid[0]);
        widen(edge->vertid[1]);
    }
    return 0;
}
