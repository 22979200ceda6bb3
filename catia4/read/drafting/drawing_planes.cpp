/*
 * Finds out whether a background plane number is carried by the drawings or views of a block, by
 * scanning its slots in order; a null slot array counts as an empty block.
 */
#include "catia4/read/drafting/drawing_planes.h"

#include "gco/drafting_records.h"
#include "gco/gco_block.h"
#include "gco/gco_header.h"

namespace {

// The entity is checked along with the header because callers cast it and read its number at once.
bool holds(const GCO_Data& slot, int type)
{
    return slot.header != nullptr && slot.header->entity_type == type && slot.entity != nullptr;
}

} // namespace

int drawing_exists_gco(const GCO_Data* slots, int count, int plane)
{
    for (int i = 0; slots != nullptr && i < count; ++i)
        if (holds(slots[i], GCO_DRAWING) &&
            static_cast<const GCO_Drawing*>(slots[i].entity)->number == plane)
            return 1;
    return 0;
}

int is_required_bpln(int plane, const GCO_Data* slots, int count)
{
    if (plane == 0) return 1;
    int first = -1;
    for (int i = 0; slots != nullptr && i < count && first < 0; ++i)
        if (holds(slots[i], GCO_DRAWING)) first = i;
    if (first < 0) return 0;
    // Only the first drawing is compared; later ones count through their views.
    if (static_cast<const GCO_Drawing*>(slots[first].entity)->number == plane) return 1;
    // Reached only after a drawing was found, so slots cannot be null here.
    for (int i = 0; i < count; ++i)
        if (holds(slots[i], GCO_VIEW) &&
            static_cast<const GCO_View*>(slots[i].entity)->number == plane)
            return 1;
    return 0;
}
