/*
 * Looks up slots of a gco block by their contents: one function scans a slot's attribute rows for
 * the grouped-faces code, the other matches he_id and entity type to rewrite the gco ids held in
 * the shared solid_outcomes records.
 */
#include "parasolid/bridge/solid_summary_ids.h"

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "runtime/solid_summary.h"

int has_grouped_faces_attribute(const GCO_Block* block, int gco_id)
{
    if (block == nullptr || block->gco_data == nullptr || gco_id < 0 || gco_id >= block->num_ents)
        return 0;
    const GCO_Attributes* list = block->gco_data[gco_id].attributes;
    if (list == nullptr || list->rows == nullptr) return 0;
    for (int i = 0; i < list->count; ++i)
        if (list->rows[i].code == PS_GROUPED_FACES_ATTRIBUTE) return 1;
    return 0;
}

namespace {

// The first slot of the type whose he_id is the source identifier, or -1.
int first_slot_of(const GCO_Data* slots, int num_slots, int he_id, int type)
{
    // Without this test a record with a negative identifier could match a slot whose he_id is the
    // same negative number.
    if (he_id < 0) return -1;
    for (int i = 0; i < num_slots; ++i) {
        const GCO_Data& s = slots[i];
        // The header is tested before its type is read.
        if (s.he_id == he_id && s.header != nullptr && s.header->entity_type == type) return i;
    }
    return -1;
}

} // namespace

void refresh_solid_summary_ids(const GCO_Data* slots, int num_slots)
{
    if (slots == nullptr || num_slots <= 0) return;
    for (Bsolid_Outcome& r : solid_outcomes.bsolids) {
        const int id = first_slot_of(slots, num_slots, r.he_id, GCO_BREP);
        if (id >= 0) r.gco_id = id;
    }
    for (Csg_Outcome& r : solid_outcomes.csgs) {
        const int id = first_slot_of(slots, num_slots, r.he_id, GCO_CSOL);
        if (id >= 0) r.gco_id = id;
    }
}
