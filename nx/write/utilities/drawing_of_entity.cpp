/*
 * Finds the drawing a drafting entity refers to by number and makes it current in NX. The entity's
 * realm_id is looked up among the drawing slots, then the name of the drawing found goes to
 * uc6494. Entities outside the drawing realm, and ids outside the block, succeed without touching
 * NX.
 */
#include "nx/write/utilities/drawing_of_entity.h"

#include "gco/store/records.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The qex profile numbers drawings this much higher.
constexpr int QEX_DRAWING_NUMBER_OFFSET = 100000;

// The first drawing below num_slots whose number plus offset is realm_id; -1 when none.
int find_drawing(GCO_Data* slots, int num_slots, int realm_id, int offset)
{
    for (int id = 0; id < num_slots; ++id) {
        const GCO_Data& s = slots[id];
        if (s.header == nullptr || s.header->entity_type != GCO_DRAWING || s.entity == nullptr)
            continue;
        const auto* drawing = static_cast<const GCO_Drawing*>(s.entity);
        if (drawing->number + offset == realm_id) return id;
    }
    return -1;
}

} // namespace

int open_drawing_of_entity_ug(GCO_Data* slots, int num_slots, int gco_id, int* drawing_id)
{
    if (drawing_id != nullptr) *drawing_id = -1;
    if (slots == nullptr || gco_id < 0 || gco_id >= num_slots) return 0;
    const GCO_Header* header = slots[gco_id].header;
    if (header == nullptr || header->realm != GCO_REALM_DRAWING) return 0;
    const int realm_id = header->realm_id;
    int found = find_drawing(slots, num_slots, realm_id, 0);
    // The offset is tried only after the whole block has no exact match, so an exact number wins
    // even in a later slot. With qex on, realm_id 100003 then finds drawing 3.
    if (found < 0 && nx_write_settings.qex != 0)
        found = find_drawing(slots, num_slots, realm_id, QEX_DRAWING_NUMBER_OFFSET);
    if (found < 0) {
        print_error_message("Error - Cannot find Drawing for Entity %d\n", gco_id);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    // Set before the drawing is opened, so the caller has the id even when uc6494 fails.
    if (drawing_id != nullptr) *drawing_id = found;
    const auto* drawing = static_cast<const GCO_Drawing*>(slots[found].entity);
    const char* name = drawing->name != nullptr ? drawing->name : "";
    const int status = uc6494(name);
    if (status != 0) {
        print_error_message("Error %d in retrieving drawing %s\n", status, name);
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    return 0;
}
