// The checked access of the GD&T readings to the slots of a block: every id they follow comes
// from a file, so each is tested against the slot count before a slot is touched.
#pragma once

#include "gco/store/records.h"

namespace gdt_query {

struct Query_Slots {
    GCO_Data* slots;
    int count;

    bool inside(int id) const { return slots != nullptr && id >= 0 && id < count; }
    // The entity type of a filled slot; -1 outside the block, or without header or record.
    int type_of(int id) const
    {
        if (!inside(id)) return -1;
        const GCO_Header* h = slots[id].header;
        return h != nullptr && slots[id].entity != nullptr ? h->entity_type : -1;
    }
    GCO_Dimension2* dimension2(int id) const
    {
        return type_of(id) == GCO_DIMENSION2 ? static_cast<GCO_Dimension2*>(slots[id].entity)
                                             : nullptr;
    }
};

// Reports a gco id outside the block met while reading annotation id; true.
bool report_outside(int value, int id);

// Text line line (from 1) of the dimension2; null outside 1 .. ntext or when missing.
inline Gco_char_block2* text_line(const GCO_Dimension2* d, int line)
{
    if (d->text == nullptr || line < 1 || line > d->ntext) return nullptr;
    return d->text[line - 1];
}

} // namespace gdt_query
