// A part's font table, found or made.
#include "platform/nx/core/font_tables.h"

using namespace nx;

namespace nx {

// Takes the first match in the order of part.objects and passes over tags with no alive object.
Object* find_font_table(Store& store, const Part& part)
{
    for (tag_t tag : part.objects) {
        Object* o = alive_object(store, tag);
        if (o != nullptr && o->type == UF_font_table_type) return o;
    }
    return nullptr;
}

Object* part_font_table(Store& store, Part& part)
{
    if (Object* table = find_font_table(store, part)) return table;
    Object* table = add_object(store, part, UF_font_table_type, NX_font_table_subtype);
    // Only a new table gets its font list set; one found above is returned unchanged.
    if (table != nullptr) table->fonts = {NX_FIRST_FONT};
    return table;
}

} // namespace nx
