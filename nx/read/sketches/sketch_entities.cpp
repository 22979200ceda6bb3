// The slots of a sketch's dimensions, constraints and the objects they refer to: headers, and the
// loop over a sketch's list with its colour attributes and log lines.
#include "nx/read/sketches/sketch_entities.h"

#include "nx/read/sketches/sketches.h"

#include <cstdint>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/features/feature_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int sketch_record_not_made()
{
    run_status.read_status = RUN_STATUS_FAILED;
    return SKETCH_NOT_MADE;
}

bool give_sketch_slot_header(GCO_Data* slot, int entity_type, int layer, tag_t object)
{
    if (slot->header == nullptr)
        slot->header = create_entity_header(GCO_HEADER_FULL, entity_type, layer, GCO_REALM_MODEL,
                                            DRAFT_YES, DRAFT_YES, DRAFT_USAGE_SERVING);
    if (slot->header == nullptr) return false;
    // A slot a kernel read made keeps what it holds; it takes the marks of a sketch's object.
    slot->header->entity_type = static_cast<uint8_t>(entity_type);
    slot->header->layer_number = layer;
    slot->header->realm = GCO_REALM_MODEL;
    slot->header->status = DRAFT_YES;
    slot->header->visible = DRAFT_YES;
    slot->header->usage = DRAFT_USAGE_SERVING;
    slot->he_id = as_int(object);
    slot->tg_id = 0;
    return true;
}

namespace {

// The slot just read gets its header and marks; false when the header cannot be made.
bool finish_member(GCO_Data* slots, int id, const Sketch_Entity_List& list, tag_t member, int layer,
                   int colour)
{
    if (!give_sketch_slot_header(&slots[id], list.entity_type, layer, member)) return false;
    if (colour != 0) {
        const int rgb = ug_colour_to_rgb(colour);
        if (rgb >= 0) add_colour_attribute(slots, id, GCO_COLOUR_SOURCE_RGB, rgb);
    }
    log_entity_processed_ug(member, layer, list.log_name, id, colour);
    return true;
}

} // namespace

int read_sketch_entity_list(GCO_Data* slots, int capacity, int* num_ents, const tag_t* members,
                            int count, const Sketch_Entity_List& list, int* ids)
{
    int status = 0;
    for (int i = 0; i < count; ++i) {
        ids[i] = -1;
        int type = 0, subtype = 0, layer = 0, take_it = 0, colour = 0, font = 0, width = 0;
        ask_object_display_props_ug(members[i], &type, &subtype, &layer, &take_it, &colour, &font,
                                    &width);
        status = list.read_one(i, num_ents);
        if (status != 0) {
            // The list goes on with the next; the one left out must not pass unnoticed.
            print_error_message("ERROR : %s NX id %d not read - status %d\n", list.log_name,
                                as_int(members[i]), status);
            run_status.read_status = RUN_STATUS_FAILED;
            continue;
        }
        // The reader stored its record in the slot at *num_ents, inside the block.
        if (!finish_member(slots, *num_ents, list, members[i], layer, colour)) {
            status = sketch_record_not_made();
            continue;
        }
        ids[i] = (*num_ents)++;
    }
    return status;
}
