/*
 * Gives typed, checked access to the slots of a solid for the code that matches NX faces and edges
 * to them. The record lookups go through body_slot_type, so a null table, a negative id or an
 * emptied slot yields null instead of a wrong cast. Emptying a slot changes its type, which is how
 * later walks come to pass over it.
 */
#include "nx/write/bodies/stage/body_slots.h"

#include <cstdlib>
#include <cstring>

#include "gco/attributes/named_attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "nx/write/utilities/nx_failure_text.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Millimetres per metre: the kernel's unit against the model's millimetre factor.
constexpr double MM_PER_METRE = 1000.0;

} // namespace

int body_slot_type(const GCO_Data* slots, int id)
{
    // The tests run left to right, so the slot is read only after the table and id pass. There is
    // no upper limit here: the caller keeps id within the block.
    if (slots == nullptr || id < 0 || slots[id].header == nullptr) return -1;
    return slots[id].header->entity_type;
}

GCO_Face* body_face_record(GCO_Data* slots, int id)
{
    if (body_slot_type(slots, id) != GCO_FACE) return nullptr;
    return static_cast<GCO_Face*>(slots[id].entity);
}

GCO_Edge* body_edge_record(GCO_Data* slots, int id)
{
    if (body_slot_type(slots, id) != GCO_EDGE) return nullptr;
    return static_cast<GCO_Edge*>(slots[id].entity);
}

bool face_of_solid(GCO_Data* slots, int face_id, int solid_id)
{
    const GCO_Face* face = body_face_record(slots, face_id);
    return face != nullptr && face->solid == solid_id;
}

double kernel_to_model_scale()
{
    // In an inch model units_factor is 25.4, so one metre becomes 1000 / 25.4, about 39.37 units.
    return MM_PER_METRE / units_factor;
}

double model_to_kernel_scale()
{
    return units_factor / MM_PER_METRE;
}

bool hash_tag_name(const GCO_Data* slots, int id, char* name, size_t size)
{
    if (size == 0) return false;
    name[0] = '\0';
    // The text is this function's own copy: it can be cleaned in place and must be freed on both
    // outcomes.
    char* text = dup_tag_attribute(slots, id);
    const bool hashed = text != nullptr && text[0] == '#';
    if (hashed) {
        sanitise_name(text);
        std::strncpy(name, text, size - 1);
        // strncpy leaves no terminator when the text fills the buffer.
        name[size - 1] = '\0';
    }
    std::free(text);
    return hashed && name[0] != '\0';
}

void empty_slot_into_point(GCO_Data* slots, int id, GCO_Point* origin)
{
    slots[id].he_id = GCO_ID_NONE;
    // The old record must go before the entity pointer is overwritten, or it could no longer be
    // reached.
    free_gco_entity(slots, id);
    // Each slot gets its own copy, as the caller frees origin after tracking.
    slots[id].entity = kw_copy_point(&origin);
    if (slots[id].header != nullptr) slots[id].header->entity_type = GCO_POINT;
}

void print_uf_error_code(int status)
{
    print_error_message("Error code %d, %s\n", status, nx_fail_text_or_unknown(status).c_str());
}

void log_body_type(tag_t body)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    print_debug_message("<ATTR> - Body tag '%d' - type %d, stype %d\n", static_cast<int>(body),
                        type, subtype);
}
