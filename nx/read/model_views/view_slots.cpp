// The count protocol of a model view's slot and the room its appending readers may take.
#include "nx/read/model_views/view_slots.h"

#include "catia4/read/driver_codes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/reader_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

void commit_view_slot(GCO_Data* slots, int* counter)
{
    if (slots[*counter].header != nullptr) ++*counter;
}

bool view_block_has_room(const int* counter, int needed, const char* routine, int view_slot)
{
    // The block is the part reader's: these readers never grow it, so an entity past its end
    // would overrun the slot array.
    if (*counter >= 0 && needed >= 0 && *counter + needed <= nx_reader_state.initial_capacity)
        return true;
    print_error_message("ERROR : No room in the entity block for %s (view gco id %d)\n", routine,
                        view_slot);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

const char* view_3d_slot_name(const GCO_Data* slots, int view_slot)
{
    const GCO_Data& slot = slots[view_slot];
    if (slot.header == nullptr || slot.header->entity_type != GCO_VIEW_3D || slot.entity == nullptr)
        return "";
    const auto* view = static_cast<const GCO_View3d*>(slot.entity);
    return view->name != nullptr ? view->name : "";
}
