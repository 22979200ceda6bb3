// get_gco: the file header, the frame and body of every gco id, the group and open-solid steps,
// the read messages and the polygon conversion.
#include "store_ops/neutral_file/neutral_reader.h"

#include <climits>
#include <cstdlib>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/body_reader.h"
#include "store_ops/neutral_file/polygon_conversion.h"
#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The reader keeps five slots per entity of the file, for what later steps add.
constexpr int kSlotsPerEntity = 5;
// The smallest frame (ids, header, relations and attributes sections without entries): bytes in
// the binary form, characters in the text form.
constexpr int kFrameBytes = 3 * 4 + (4 + 1 + 4 + 1 + 1 + 1 + 1) + 2 * 4 + 2 * 4;
constexpr int kFrameChars = 15;

// The names the read messages give the types that differ from the store's own.
struct Kvn_Type_Name {
    int type;
    const char* name;
};
const Kvn_Type_Name kTypeNames[] = {
    {GCO_OPEN_SOLID, "brep"},
    {GCO_VIEW_3D, "3d view"},
};

bool debug_messages_on()
{
    return progress_log.debug_on != 0;
}

// Every gco id a record holds names a slot of the file.
bool ids_in_range(int type, void* record, int count)
{
    bool ok = true;
    gco_visit_ids(type, record, [&](const Gco_Id_Ref& ref) {
        if (gco_id_of(ref) >= count) ok = false;
    });
    return ok;
}

// The group step: a group's record is of kind 45, and its NUM_ALLOC, where it has one above 0,
// its member count.
void finish_group(GCO_Data* slots, int id)
{
    GCO_Detail* group = static_cast<GCO_Detail*>(slots[id].entity);
    group->record_type = GCO_GROUP;
    int allocated = 0;
    get_num_alloc_attribute(slots, id, &allocated);
    if (allocated > 0) set_num_alloc_attribute(slots, id, group->num_ents);
}

// The typed body of slot id; 0, or -1 after the entity's message.
int read_body(GcoFileReader* r, GCO_Data* slots, int id, const char* name)
{
    GCO_Data& slot = slots[id];
    int type = (signed char)slot.header->entity_type;
    void* record = nullptr;
    int result = read_entity_body(r, type, &record);
    if (result == 0 && record != nullptr && !ids_in_range(type, record, r->entity_count)) {
        gco_free_routine(type)(&record);
        result = KVN_READ_END;
    }
    if (result < 0) {
        print_error_message("Error for gco id %d - %s entity\n", id, name);
        return -1;
    }
    slot.entity = record;
    if (record == nullptr) return 0;
    if (type == GCO_BREP && static_cast<GCO_Brep*>(record)->complet != 0)
        slot.header->entity_type = GCO_OPEN_SOLID;
    if (type == GCO_GROUP) finish_group(slots, id);
    return 0;
}

// The frame and body of gco id `id`; 0, or -1 (the read stops).
int read_entity(GcoFileReader* r, GCO_Data* slots, int id)
{
    int32_t read_id = 0;
    if (get_gco_id(r, &read_id) != 0) {
        print_error_message("Error in reading gco file entity %d header\n", id);
        return -1;
    }
    if (read_id != id) {
        print_error_message("Error in synchronization of gco file entity %d header %d\n", id,
                            read_id);
        return -1;
    }
    GCO_Data& slot = slots[id];
    if (get_gco_slot_ids(r, &slot) != 0 || get_header(r, &slot) != 0 ||
        get_relations(r, &slot) != 0 || get_attributes(r, &slot) != 0)
        return -1;
    int type = (signed char)slot.header->entity_type;
    const char* name = kvn_read_type_name(type, slot.he_id);
    if (name == nullptr) {
        print_error_message("Error - unrecognised entity type %d\n", type);
        return -1;
    }
    if (type != GCO_EMPTY && read_body(r, slots, id, name) != 0) return -1;
    name = kvn_read_type_name((signed char)slot.header->entity_type, slot.he_id);
    if (debug_messages_on())
        print_read_message("gco id %d (he_id=%d) - %s entity read\n", id, slot.he_id, name);
    else
        print_read_message("gco id %d - %s entity read\n", id, name);
    return 0;
}

// The entity count N, the slots of 5N in the block (its old slots freed) and the unit factor.
int read_file_header(GcoFileReader* r, GCO_Block* block)
{
    int32_t version = 0, count = 0;
    if (get_gco_int(r, &version) != 0) {
        print_error_message("Error in reading gco file version\n");
        return -1;
    }
    // A count the file cannot hold would make the slot array huge.
    if (get_gco_int(r, &count) != 0 || count < 0 || count > INT_MAX / kSlotsPerEntity ||
        kvn_check_count(r, count, kFrameBytes, kFrameChars) != 0) {
        print_error_message("Error in reading gco file entity count\n");
        return -1;
    }
    free_gco_block(block);
    size_t slots = (size_t)kSlotsPerEntity * (size_t)count;
    block->gco_data =
        count > 0 ? static_cast<GCO_Data*>(gco_calloc(slots, sizeof(GCO_Data))) : nullptr;
    if (count > 0 && block->gco_data == nullptr) {
        print_error_message("Error in reading gco file entity count\n");
        return -1;
    }
    block->max_ents = (int32_t)slots;
    block->num_ents = count;
    double file_units = 0.0;
    if (get_gco_double(r, &file_units) != 0) {
        print_error_message("Error in reading gco file units value\n");
        return -1;
    }
    units_factor = input_units_factor(file_units);
    r->entity_count = count;
    return 0;
}

} // namespace

const char* kvn_read_type_name(int type, int he_id)
{
    if (type == GCO_EMPTY) {
        if (he_id == GCO_HE_ID_MERGED_EDGE) return "redundant edge";
        if (he_id == GCO_HE_ID_MERGED_VERTEX) return "redundant vertex";
        return "redundant";
    }
    if (!kvn_type_has_body(type)) return nullptr;
    for (const Kvn_Type_Name& t : kTypeNames)
        if (t.type == type) return t.name;
    return gco_entity_type_name(type);
}

int get_gco(const char* path, GCO_Block* block)
{
    GcoFileReader r;
    if (block == nullptr || open_gco_read_file(path, &r) != 0) {
        print_error_message("Error in opening gco file %s\n", path != nullptr ? path : "");
        return -1;
    }
    bool ok = read_file_header(&r, block) == 0;
    int count = ok ? r.entity_count : 0;
    for (int id = 0; ok && id < count; ++id) ok = read_entity(&r, block->gco_data, id) == 0;
    close_gco_read_file(&r);
    convert_polygons_to_tris(block->gco_data, count);
    return ok ? count : -1;
}
