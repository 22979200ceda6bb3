// The block as the sketch readers meet it: a full block is a failure of the read, never a write
// past its end; slots given back are emptied so that the next entity starts from nothing.
#include "nx/read/sketches/sketch_slots.h"

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/features/feature_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

bool sketch_slot_free(int capacity, int num_ents, const char* kind, tag_t object)
{
    if (num_ents >= 0 && num_ents < capacity) return true;
    print_error_message("ERROR : no room for sketch %s NX id %d - gco id %d\n", kind,
                        as_int(object), num_ents);
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}

void empty_sketch_slots(GCO_Data* slots, int from, int to)
{
    for (int id = from; id < to; ++id) {
        remove_gco_entity(slots, id);
        slots[id].entity = nullptr;
        slots[id].header = nullptr;
    }
}

int find_sketch_slot(const GCO_Data* slots, int num_ents, tag_t object, int entity_type)
{
    for (int id = 0; id < num_ents; ++id) {
        const GCO_Data& s = slots[id];
        if (s.he_id == as_int(object) && s.header != nullptr &&
            s.header->entity_type == entity_type)
            return id;
    }
    return -1;
}
