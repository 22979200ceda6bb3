/*
 * Looks up entities in the slot block and guards its end. The lookups answer quietly with null or
 * -1, while the room check for a new entity also reports an error and marks the read as failed.
 * All of them measure against the capacity in nx_reader_state.
 */
#include "nx/read/pmi/gdt/gdt_slots.h"

#include <algorithm>

#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/reader_state.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

GCO_Dimension2* gdt_dimension2_at(GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0 || id >= nx_reader_state.initial_capacity) return nullptr;
    const GCO_Header* h = slots[id].header;
    if (h == nullptr || h->entity_type != GCO_DIMENSION2) return nullptr;
    return static_cast<GCO_Dimension2*>(slots[id].entity);
}

int gdt_find_datum_slot(const GCO_Data* slots, int from, int end, tag_t tag, bool compound_too)
{
    if (slots == nullptr) return -1;
    // Callers may pass a counter that already stands past the block, so the end is cut before any
    // slot is touched.
    end = std::min(end, nx_reader_state.initial_capacity);
    for (int id = std::max(from, 0); id < end; ++id) {
        const GCO_Data& s = slots[id];
        // A matching tag alone is not enough: a slot without a header holds no stored entity.
        if (s.he_id != static_cast<int>(tag) || s.header == nullptr) continue;
        if (compound_too && s.header->entity_type == GCO_GROUP) return id;
        if (s.header->entity_type != GCO_DIMENSION2 || s.entity == nullptr) continue;
        if (static_cast<const GCO_Dimension2*>(s.entity)->dim_type == DIM2_DATUM_FEATURE) return id;
    }
    return -1;
}

bool gdt_slot_in_block(int id, const char* what, tag_t tag)
{
    if (id >= 0 && id < nx_reader_state.initial_capacity) return true;
    print_error_message("ERROR : no free gco id for %s of GDT tag %d\n", what,
                        static_cast<int>(tag));
    run_status.read_status = RUN_STATUS_FAILED;
    return false;
}
