/*
 * Walks a half-open range of slots, frees what each one holds, the record first while its slot is
 * still filled, then overwrites the slot so that no freed pointer remains.
 */
#include "catia4/read/elements/slot_reset.h"

#include <cstdlib>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/relations.h"
#include "gco/store/memory/store_memory.h"

void empty_slots_v4(GCO_Data* slots, int first, int end)
{
    for (int id = first; id < end; ++id) {
        GCO_Data& s = slots[id];
        if (s.entity) free_gco_entity(slots, id);
        gco_free(s.header);
        if (s.attributes) free_attributes(&s.attributes);
        if (s.relations) free_relations(&s.relations);
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    }
}
