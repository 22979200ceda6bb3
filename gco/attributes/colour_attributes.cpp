#include "gco/attributes/colour_attributes.h"

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"

namespace {

bool slot_usable(const GCO_Data* slots, int id)
{
    return slots != nullptr && id >= 0;
}

// A COLOUR row that holds the pair: type 'i' with at least two values.
bool holds_pair(const GCO_Attribute& row)
{
    return row.code == GCO_ATTR_COLOUR_CODE && row.value_type == 'i' && row.nvalues >= 2 &&
           row.values != nullptr;
}

char known_or_unknown(char flag)
{
    return flag == ATTR_UNKNOWN ? ATTR_UNKNOWN : ATTR_KNOWN;
}

int add_row(GCO_Data* slots, int id, int first, int colour, char flag)
{
    GCO_Attributes* row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_COLOUR_CODE, flag,
                                            GCO_ATTR_COLOUR_NAME, 'i', 2, first, colour);
    if (row == nullptr) return -1;
    // A slot without a list takes the new one as its list: no copy to make.
    if (slots[id].attributes == nullptr) {
        slots[id].attributes = row;
        return 0;
    }
    const int result = add_attribute_record(slots, id, row);
    free_attributes(&row);
    return result;
}

} // namespace

int add_colour_attribute(GCO_Data* slots, int id, int first, int colour)
{
    if (!slot_usable(slots, id)) return -1;
    if (check_attribute_absent(slots, id, GCO_ATTR_COLOUR_CODE) != 0) return -2;
    return add_row(slots, id, first, colour, ATTR_UNKNOWN);
}

int set_colour_attribute(GCO_Data* slots, int id, int first, int colour)
{
    if (!slot_usable(slots, id)) return -1;
    GCO_Attributes* list = slots[id].attributes;
    if (list != nullptr && list->rows != nullptr)
        for (int i = 0; i < list->count; ++i) {
            GCO_Attribute& row = list->rows[i];
            if (!holds_pair(row)) continue;
            row.values[0].i = first;
            row.values[1].i = colour;
            return 0;
        }
    // A row with the code but not the pair (one value, another type) stays;
    // the colour goes into a row of its own.
    return add_row(slots, id, first, colour, ATTR_UNKNOWN);
}

int add_colour_attribute_k_u(GCO_Data* slots, int id, int first, int colour, char flag)
{
    if (!slot_usable(slots, id)) return -1;
    const char f = known_or_unknown(flag);
    GCO_Attributes* list = slots[id].attributes;
    if (list != nullptr && list->rows != nullptr)
        for (int i = 0; i < list->count; ++i)
            if (list->rows[i].code == GCO_ATTR_COLOUR_CODE) {
                list->rows[i].unknown = f;
                return -2;
            }
    return add_row(slots, id, first, colour, f);
}

int set_colour_attribute_k_u(GCO_Data* slots, int id, int first, int colour, char flag)
{
    if (!slot_usable(slots, id)) return -1;
    const char f = known_or_unknown(flag);
    bool found = false;
    GCO_Attributes* list = slots[id].attributes;
    if (list != nullptr && list->rows != nullptr)
        for (int i = 0; i < list->count; ++i) {
            GCO_Attribute& row = list->rows[i];
            if (!holds_pair(row)) continue;
            row.unknown = f;
            row.values[0].i = first;
            row.values[1].i = colour;
            found = true;
        }
    return found ? 0 : add_row(slots, id, first, colour, f);
}

int replace_colour_attribute_k_u(GCO_Data* slots, int id, int first, int colour, char flag)
{
    if (!slot_usable(slots, id)) return -1;
    const char f = known_or_unknown(flag);
    GCO_Attributes* list = slots[id].attributes;
    if (list != nullptr && list->rows != nullptr)
        for (int i = 0; i < list->count; ++i) {
            GCO_Attribute& row = list->rows[i];
            if (!holds_pair(row)) continue;
            row.unknown = f;
            row.values[0].i = first;
            row.values[1].i = colour;
            return 0;
        }
    add_row(slots, id, first, colour, f);
    return -1;
}

int get_colour_attribute(const GCO_Data* slots, int id, int* first, int* colour)
{
    if (!slot_usable(slots, id)) return -1;
    const GCO_Attributes* list = slots[id].attributes;
    if (list == nullptr || list->rows == nullptr) return -1;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != GCO_ATTR_COLOUR_CODE || row.value_type != 'i') continue;
        // The first row of type 'i' decides, even when it holds too few values.
        if (row.nvalues < 2 || row.values == nullptr) return -1;
        *first = row.values[0].i;
        *colour = row.values[1].i;
        return 0;
    }
    return -1;
}
