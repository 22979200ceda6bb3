/*
 * Grows, trims and releases the slot array of a GCO_Block, and walks a brep solid inside it by
 * slot index. set_gco_read_leg_code appends at num_ents once expand_gco_block has made room. A
 * slot's entity is freed by the routine its header's type selects, so the header has to outlive
 * the entity. The two brep functions share walk_brep_faces and differ in their callbacks. Growing
 * or trimming may move the array, so slot pointers taken earlier must be fetched again.
 */
#include "gco/store/gco_block.h"

#include <cstdint>
#include <cstdlib>

#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

void init_slots(GCO_Data* slots, int from, int to)
{
    for (int i = from; i < to; ++i) slots[i] = GCO_Data{-1, -1, nullptr, nullptr, nullptr, nullptr};
}

// Releases everything of one slot, as the block free does.
void release_slot(GCO_Data* slots, int id)
{
    // The entity goes first because free_gco_entity reads its type from the header; with the
    // header gone it would return early and leak the entity.
    free_gco_entity(slots, id);
    gco_free(slots[id].header);
    slots[id].header = nullptr;
    if (slots[id].attributes != nullptr) free_attributes(&slots[id].attributes);
    if (slots[id].relations != nullptr) free_relations(&slots[id].relations);
}

} // namespace

// Makes room for more slots and leaves num_ents alone. With max_ents 10000, n = 1 asks for 2
// slots, which the floor of a fifth raises to 2000, giving 12000; n = 3000 adds 6000.
int expand_gco_block(GCO_Block* block, int n)
{
    if (block == nullptr || n < 0) return -1;
    long old = block->max_ents;
    long g;
    if (n <= 1000)
        g = 2L * n;
    else
        g = (n < old / 5) ? old / 5 : 2L * n;
    if (g == 0) return 0;
    // Small requests on a large block would otherwise grow it by a constant step; a fifth of
    // its size keeps appends amortised constant time.
    if (g < old / 5) g = old / 5;
    long size = old + g;
    if (size > 0x7fffffffL) return -1;
    void* p = (old == 0 || block->gco_data == nullptr)
                  ? std::malloc((size_t)size * sizeof(GCO_Data))
                  : std::realloc(block->gco_data, (size_t)size * sizeof(GCO_Data));
    // A failed realloc leaves the old array valid, and neither gco_data nor max_ents has changed
    // yet, so the block keeps its old size.
    if (p == nullptr) return -1;
    block->gco_data = static_cast<GCO_Data*>(p);
    init_slots(block->gco_data, (int)old, (int)size);
    block->max_ents = (int32_t)size;
    return 0;
}

// Cuts the array to five times num_ents plus 1000 slots, so 10 used slots keep 1050; a smaller
// block is left as it is.
void trim_gco_block(GCO_Block* block)
{
    if (block == nullptr || block->gco_data == nullptr) return;
    long keep = 5L * block->num_ents + 1000;
    if (keep >= block->max_ents) return;
    // The slots to be cut off are released first, since their pointers go with the memory.
    for (long i = keep; i < block->max_ents; ++i) release_slot(block->gco_data, (int)i);
    void* p = std::realloc(block->gco_data, (size_t)keep * sizeof(GCO_Data));
    if (p != nullptr) block->gco_data = static_cast<GCO_Data*>(p);
    block->max_ents = (int32_t)keep;
}

// The fields are reset so that a second call finds a null array and releases nothing. The
// GCO_Block struct itself stays with the caller.
int free_gco_block(GCO_Block* block)
{
    if (block == nullptr) return 0;
    if (block->gco_data != nullptr)
        for (int i = 0; i < block->num_ents; ++i) release_slot(block->gco_data, i);
    std::free(block->gco_data);
    block->gco_data = nullptr;
    block->num_ents = 0;
    block->max_ents = 0;
    return 0;
}

int free_run_model(GCO_Block* block)
{
    return keep_run_model ? 0 : free_gco_block(block);
}

void free_gco_entity(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return;
    GCO_Data& s = slots[id];
    if (s.header == nullptr || s.entity == nullptr) return;
    Gco_Free_Routine routine = gco_free_routine(s.header->entity_type);
    if (routine != nullptr) routine(&s.entity);
}

// Empties the slot but keeps its header, with type 0, which has no free routine: a later release
// skips the entity and frees the header. The type must be zeroed after free_gco_entity, which
// still needs the real one.
int clear_gco_entity(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return -1;
    GCO_Data& s = slots[id];
    free_gco_entity(slots, id);
    if (s.attributes != nullptr) free_attributes(&s.attributes);
    if (s.relations != nullptr) free_relations(&s.relations);
    if (s.header != nullptr) s.header->entity_type = 0;
    s.attributes = nullptr;
    s.relations = nullptr;
    s.he_id = -1;
    s.tg_id = GCO_ID_REMOVED;
    return 0;
}

int remove_gco_entity(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return -1;
    GCO_Data& s = slots[id];
    release_slot(slots, id);
    s.attributes = nullptr;
    s.relations = nullptr;
    s.he_id = GCO_ID_REMOVED;
    s.tg_id = GCO_ID_REMOVED;
    return 0;
}

void widen_id_range(int value, int* low, int* high)
{
    if (value < *low)
        *low = value;
    else if (value > *high)
        *high = value;
}

namespace {

// True for an id that indexes a slot of the block; an id outside it is reported.
bool slot_in_block(int id, int num_slots, const char* routine)
{
    if (id >= 0 && id < num_slots) return true;
    print_error_message("%s - gco id %d outside the block (0 to %d)\n", routine, id, num_slots - 1);
    return false;
}

// The record of slot id when it is of the type (a slot without a header is taken at its word).
template <class T>
const T* record_as(const GCO_Data* slots, int id, int type)
{
    const GCO_Data& s = slots[id];
    if (s.header != nullptr && s.header->entity_type != type) return nullptr;
    return static_cast<const T*>(s.entity);
}

// Calls on_face(face id, face) for every face of the brep in slot id whose slot is in the block
// and holds a record, then on_entry(entry) for each entry of the face's loops, in order. Face ids
// outside the block are reported and passed over; negative ones are passed over quietly.
template <class On_Face, class On_Entry>
void walk_brep_faces(GCO_Data* slots, int id, int num_slots, const char* routine, On_Face on_face,
                     On_Entry on_entry)
{
    const GCO_Brep* b = static_cast<const GCO_Brep*>(slots[id].entity);
    size_t nfaces = b != nullptr ? brep_face_count(b) : 0;
    // the caller has checked that slot id holds a solid
    for (size_t k = 0; k < nfaces && b->faceid != nullptr; ++k) {
        int f = b->faceid[k];
        if (f < 0 || !slot_in_block(f, num_slots, routine)) continue;
        const GCO_Face* face = record_as<GCO_Face>(slots, f, GCO_FACE);
        // face is null when slot f holds no record or its header names another type. The callback
        // runs all the same, so each on_face tests for null.
        on_face(f, face);
        if (face == nullptr || face->nedges == nullptr || face->edgeptr == nullptr) continue;
        // edgeptr is one flat list across all loops, so pos is not reset per loop: with nedges {3,
        // 2} the second loop reads entries 3 and 4.
        size_t pos = 0;
        for (int d = 0; d < face->ndom; ++d)
            for (int i = 0; i < face->nedges[d]; ++i, ++pos) on_entry(face->edgeptr[pos]);
    }
}

} // namespace

int get_brep_id_range(GCO_Data* slots, int id, int* low, int* high, int num_slots)
{
    const char* routine = "get_brep_id_range";
    *low = id;
    *high = id;
    if (slots == nullptr || !slot_in_block(id, num_slots, routine)) return -1;
    const GCO_Header* hd = slots[id].header;
    if (hd != nullptr && hd->entity_type != GCO_BREP && hd->entity_type != GCO_OPEN_SOLID)
        return -1;
    auto widen = [&](int value) { widen_id_range(value, low, high); };
    auto on_face = [&](int f, const GCO_Face* face) {
        if (face == nullptr) return;
        widen(f);
        widen(face->surfid);
    };
    auto on_entry = [&](int e) {
        if (e < 0) {
            // A negative entry stands for a vertex slot: -12 widens the range with 12. INT32_MIN
            // has no positive counterpart, so negating it would overflow.
            if (e != INT32_MIN) widen(-e);
            return;
        }
        if (e == 0 || !slot_in_block(e, num_slots, routine)) return;
        widen(e);
        const GCO_Edge* edge = record_as<GCO_Edge>(slots, e, GCO_EDGE);
        if (edge == nullptr) return;
        // These three ids go in without a bounds check, as surfid does above, so a -1 in one of
        // them pulls low below zero and the function returns -1.
        widen(edge->curvid);
        widen(edge->vertid[0]);
        widen(edge->vertid[1]);
    };
    walk_brep_faces(slots, id, num_slots, routine, on_face, on_entry);
    return *low < 0 ? -1 : 0;
}

int clear_brep_he_ids(GCO_Data* slots, int id, int num_slots)
{
    const char* routine = "clear_brep_he_ids";
    if (slots == nullptr || id < 0 || id >= num_slots || slots[id].header == nullptr) return -1;
    int type = slots[id].header->entity_type;
    if (type != GCO_BREP && type != GCO_OPEN_SOLID) return -1;
    auto with_header = [&](int i) {
        return slot_in_block(i, num_slots, routine) && slots[i].header != nullptr;
    };
    auto clear = [&](int i) {
        if (with_header(i)) slots[i].he_id = -1;
    };
    auto of_type = [&](int i, int t) {
        return with_header(i) && slots[i].header->entity_type == t;
    };
    auto on_face = [&](int f, const GCO_Face* face) {
        if (face != nullptr) clear(face->surfid);
        // Slot f was bounds-checked by the walk, so it is reset directly, even when it has no
        // header or its face record is null.
        slots[f].he_id = -1;
    };
    auto on_entry = [&](int e) {
        // The type test guards the cast below, which reads the entity as a GCO_Edge. An entry of 0
        // matches neither branch and is skipped.
        if (e > 0 && of_type(e, GCO_EDGE)) {
            const GCO_Edge* edge = static_cast<const GCO_Edge*>(slots[e].entity);
            if (edge != nullptr) {
                clear(edge->curvid);
                clear(edge->vertid[0]);
                clear(edge->vertid[1]);
            }
            slots[e].he_id = -1;
        } else if (e < 0 && e != INT32_MIN && of_type(-e, GCO_VERTEX)) {
            slots[-e].he_id = -1;
        }
    };
    walk_brep_faces(slots, id, num_slots, routine, on_face, on_entry);
    slots[id].he_id = -1;
    return 0;
}

// Sets the code on the first design found; both paths in the loop body return, so later designs
// are not looked at. -2 means no design among the slots, which set_gco_read_leg_code takes as its
// cue to append one.
int update_read_leg_code(GCO_Data* slots, int count, int code)
{
    if (slots == nullptr) return -2;
    for (int i = 0; i < count; ++i) {
        if (slots[i].header == nullptr || slots[i].header->entity_type != GCO_DESIGN) continue;
        GCO_Attributes* list = slots[i].attributes;
        if (list != nullptr)
            for (int r = 0; r < list->count; ++r) {
                GCO_Attribute& row = list->rows[r];
                if (row.code == GCO_ATTR_READ_LEG_CODE && row.value_type == 'i' &&
                    row.nvalues >= 1 && row.values != nullptr) {
                    row.values[0].i = code;
                    return 0;
                }
            }
        return add_int_attribute_k_u(slots, i, GCO_ATTR_READ_LEG_CODE, "KW_ATTR_READ_LEG_CODE",
                                     code, 'k');
    }
    return -2;
}

int set_gco_read_leg_code(GCO_Block* block, int code)
{
    if (block == nullptr) return -1;
    int result = update_read_leg_code(block->gco_data, block->num_ents, code);
    if (result != -2) return result;
    // Room is made before s is bound, as growing may move the array. An empty block goes from 0 to
    // 2 slots here.
    if (block->num_ents >= block->max_ents && expand_gco_block(block, 1) != 0) {
        print_error_message("set_gco_read_leg_code - failed to expand block\n");
        return -1;
    }
    int slot = block->num_ents;
    GCO_Data& s = block->gco_data[slot];
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_DESIGN, 0, 'm', 'y', 'y', 'n');
    if (s.header == nullptr) {
        print_error_message("set_gco_read_leg_code - failed to create DESIGN header\n");
        return -1;
    }
    s.entity = create_design(GCO_MODE_DEFAULT);
    if (s.entity == nullptr) {
        // No design: the slot is given back as it was.
        gco_free(s.header);
        s.header = nullptr;
        return -1;
    }
    s.he_id = 1;
    result = add_int_attribute_k_u(block->gco_data, slot, GCO_ATTR_READ_LEG_CODE,
                                   "KW_ATTR_READ_LEG_CODE", code, 'k');
    // Counted even when adding the attribute failed: the slot now owns a header and a design, and
    // free_gco_block releases just the slots below num_ents.
    block->num_ents++;
    return result;
}
