#include "gco/attributes/named_attributes.h"

#include <cstring>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

namespace {

// Merges a one-row list made by create_attributes into the slot and frees it.
int merge_row(GCO_Data* slots, int id, GCO_Attributes* row)
{
    if (row == nullptr) return -1;
    int result = add_attribute_record(slots, id, row);
    free_attributes(&row);
    return result;
}

bool slot_usable(const GCO_Data* slots, int id)
{
    return slots != nullptr && id >= 0;
}

const char* text_or_empty(const char* text)
{
    return text != nullptr ? text : "";
}

// The known-or-unknown adders take only the two flags; adder_line names the caller.
bool flag_refused(char flag, const char* adder_line)
{
    if (flag == ATTR_KNOWN || flag == ATTR_UNKNOWN) return false;
    print_error_message("ERROR: Invalid 'unknown' flag supplied '%c'\n", flag);
    print_error_message("     :  Must be ATTR_UNKNOWN or ATTR_KNOWN\n");
    print_error_message("%s", adder_line);
    return true;
}

int add_text_row(GCO_Data* slots, int id, int code, const char* name, const char* text, char flag)
{
    if (!slot_usable(slots, id)) return -1;
    return merge_row(
        slots, id,
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, flag, name, 't', 1, text_or_empty(text)));
}

int add_int_array_row(GCO_Data* slots, int id, int code, const char* name, int n,
                      const int32_t* values, char flag)
{
    if (!slot_usable(slots, id)) return -1;
    return merge_row(slots, id,
                     create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, flag, name, 'i', n, values));
}

int add_double_row(GCO_Data* slots, int id, int code, const char* name, double value, char flag)
{
    if (!slot_usable(slots, id)) return -1;
    return merge_row(slots, id,
                     create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, flag, name, 'd', 1, value));
}

// The text of the first row of the code that holds texts, or null.
const char* first_text_of(const GCO_Data* slots, int id, int32_t code)
{
    if (!slot_usable(slots, id)) return nullptr;
    const GCO_Attributes* list = slots[id].attributes;
    if (list == nullptr || list->rows == nullptr) return nullptr;
    for (int i = 0; i < list->count; ++i) {
        const GCO_Attribute& row = list->rows[i];
        if (row.code != code || row.value_type != 't' || row.code == GCO_ATTR_MASK_CODE) continue;
        if (row.nvalues < 1 || row.values == nullptr) continue;
        return text_or_empty(row.values[0].t);
    }
    return nullptr;
}

} // namespace

int add_named_text_attribute(GCO_Data* slots, int id, int code, const char* name, const char* text)
{
    return add_text_row(slots, id, code, name, text, ATTR_UNKNOWN);
}

int add_named_int_attribute(GCO_Data* slots, int id, int code, const char* name, int value)
{
    if (!slot_usable(slots, id)) return -1;
    return merge_row(
        slots, id,
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_UNKNOWN, name, 'i', 1, value));
}

int add_named_double_attribute(GCO_Data* slots, int id, int code, const char* name, double value)
{
    return add_double_row(slots, id, code, name, value, ATTR_UNKNOWN);
}

int add_named_int_array_attribute(GCO_Data* slots, int id, int code, const char* name, int n,
                                  const int32_t* values)
{
    return add_int_array_row(slots, id, code, name, n, values, ATTR_UNKNOWN);
}

int add_named_double_array_attribute(GCO_Data* slots, int id, int code, const char* name, int n,
                                     const double* values)
{
    if (!slot_usable(slots, id)) return -1;
    return merge_row(
        slots, id,
        create_attributes(GCO_ATTRIBUTES_ARRAYS, 1, code, ATTR_UNKNOWN, name, 'd', n, values));
}

int add_text_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, const char* text,
                           char flag)
{
    // The unmatched quote is the message as the system has always written it.
    if (flag_refused(flag, "     :  (in add_text_attribute_k_u'\n")) return -1;
    return add_text_row(slots, id, code, name, text, flag);
}

int add_double_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, double value,
                             char flag)
{
    if (flag_refused(flag, "     :  (in add_double_attribute_k_u)\n")) return -1;
    return add_double_row(slots, id, code, name, value, flag);
}

int add_int_arr_attribute_k_u(GCO_Data* slots, int id, int code, const char* name, int n,
                              const int32_t* values, char flag)
{
    if (flag_refused(flag, "     :  (in add_int_arr_attribute_k_u)\n")) return -1;
    return add_int_array_row(slots, id, code, name, n, values, flag);
}

int add_tag_attribute(GCO_Data* slots, int id, const char* text)
{
    if (!slot_usable(slots, id)) return -1;
    if (check_attribute_absent(slots, id, GCO_ATTR_TAG_CODE) != 0) return -2;
    return add_text_row(slots, id, GCO_ATTR_TAG_CODE, GCO_ATTR_TAG_NAME, text, ATTR_KNOWN);
}

int get_tag_attribute(const GCO_Data* slots, int id, char* buffer, size_t size)
{
    const char* tag = first_text_of(slots, id, GCO_ATTR_TAG_CODE);
    if (tag == nullptr || buffer == nullptr) return -1;
    size_t length = std::strlen(tag);
    if (length >= size) return -1;
    std::memcpy(buffer, tag, length + 1);
    return 0;
}

char* dup_tag_attribute(const GCO_Data* slots, int id)
{
    return gco_text_copy(first_text_of(slots, id, GCO_ATTR_TAG_CODE));
}

int add_mtime_attribute(GCO_Data* slots, int id, const char* text)
{
    if (slots == nullptr || id < 0) return -1;
    if (check_attribute_absent(slots, id, GCO_ATTR_MTIME_CODE) != 0) return -2;
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, GCO_ATTR_MTIME_CODE, ATTR_UNKNOWN,
                          GCO_ATTR_MTIME_NAME, 't', 1, text != nullptr ? text : "");
    if (row == nullptr) return -1;
    int result = add_attribute_record(slots, id, row);
    free_attributes(&row);
    return result;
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
        if (length >= size) return -1;
        memcpy(text, row.values[0].t, length + 1);
        return 0;
    }
    return -1;
}
