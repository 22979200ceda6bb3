/*
 * Adds and reads back single attributes that are recognised by fixed codes. The writing function
 * checks for an existing row, builds a temporary one and merges it into the slot; the two readers
 * scan the slot's rows, accept only those typed 't' and change nothing in the slot.
 */
#include "gco/named_attributes.h"

#include <cstring>

#include "gco/attributes.h"
#include "gco/gco_block.h"

int add_mtime_attribute(GCO_Data* slots, int id, const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    if (check_attribute_absent(slots, id, GCO_ATTR_MTIME_CODE) != 0) return -2;
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MTIME_CODE, ATTR_UNKNOWN,
                          GCO_ATTR_MTIME_NAME, 't', 1, text != nullptr ? text : "");
    if (row == nullptr) return -1;
    int result = add_attribute_record(slots, id, row);
    // The temporary row is released whether or not the merge succeeded, so the merge result is
    // kept first.
    free_attributes(&row);
    return result;
}

int get_cgr_texture_flag(const GCO_Data* slot)
{
    if (slot == nullptr) return 0;
    const GCO_Attributes* list = slot->attributes;
    if (list == nullptr || list->rows == nullptr) return 0;
    int kind = 0;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.value_type != 't') continue;
        // A texture row wins in either order, since the other branch cannot lower a kind of 2.
        if (row.code == 46239 && std::strcmp(row.name, "TEXTURE_UV") == 0) {
            kind = 2;
        } else if (row.code == 46238 && kind != 2 && std::strcmp(row.name, "CGR_FLAG") == 0 &&
                   row.nvalues > 0 && row.values != nullptr && row.values[0].t != nullptr &&
                   std::strcmp(row.values[0].t, "CGR") == 0) {
            kind = 1;
        }
    }
    return kind;
}

int get_mpartname_attribute(const GCO_Data* slots, int gco_id, char* text, size_t size)
{
    if (slots == nullptr || gco_id < 0 || text == nullptr || size == 0) return -1;
    const GCO_Attributes* list = slots[gco_id].attributes;
    if (list == nullptr || list->count <= 0 || list->rows == nullptr) return -1;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != MPARTNAME_ATTRIBUTE_CODE || row.value_type != 't') continue;
        if (row.nvalues < 1 || row.values == nullptr || row.values[0].t == nullptr) return -1;
        size_t length = strlen(row.values[0].t);
        // The terminating zero needs room too: a name of 7 characters requires size 8.
        if (length >= size) return -1;
        memcpy(text, row.values[0].t, length + 1);
        return 0;
    }
    return -1;
}
