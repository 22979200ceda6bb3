/*
 * Turns the user attributes of an NX object into rows of a slot's attribute list.
 * read_object_attributes sets up and counts, then add_visited_attributes walks the iterator and
 * passes each record to add_user_attribute_ug, which builds an Nx_User_Row with start_user_row and
 * add_user_row_value and hands it over through append_user_row. Texts in the cells belong to the
 * row until that hand-over succeeds and to the list afterwards, so each text has one owner at a
 * time.
 */
#include "nx/read/attributes/attribute_rows.h"

#include <cstdio>
#include <cstring>

#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

const char* text_of(const UF_ATTR_info_s& info)
{
    return info.value.value.string != nullptr ? info.value.value.string : "";
}

// The kind the row takes: an attribute marked unset is one without a value.
int kind_of(const UF_ATTR_info_s& info)
{
    // The unset mark wins over the declared type: an unset integer gives the letter 'n' and no
    // cell, not an 'i' row holding 0.
    return info.unset != 0 ? UF_ATTR_null : info.type;
}

// A copy of the value's text from the store's allocator (the list frees it); null when memory
// runs out.
char* value_text(const UF_ATTR_info_s& info)
{
    // Reached only for the letter 't', which covers times, strings and references. A time has no
    // text of its own, so it is formatted into the local buffer and copied, since the buffer ends
    // with this call.
    if (kind_of(info) != UF_ATTR_time) return gco_text_copy(text_of(info));
    char text[NX_ATTR_TIME_TEXT_SIZE];
    nx_attribute_time_text(info.value.value.time, text);
    return gco_text_copy(text);
}

} // namespace

char nx_attribute_letter(const UF_ATTR_info_s& info)
{
    switch (kind_of(info)) {
    case UF_ATTR_integer: return 'i';
    case UF_ATTR_real: return 'd';
    case UF_ATTR_time:
    case UF_ATTR_string:
    case UF_ATTR_reference: return 't';
    case UF_ATTR_null: return 'n';
    // 0 is no letter but the mark of a kind that is not stored; start_user_row tests for it before
    // it touches the row.
    default: return 0;
    }
}

void nx_attribute_time_text(const int time[2], char text[NX_ATTR_TIME_TEXT_SIZE])
{
    // The pair {45000, 3600} gives "45000,3600". Two 32-bit numbers with signs, the comma and the
    // end mark need at most 24 characters, so the 32 of the buffer never cut the text.
    std::snprintf(text, NX_ATTR_TIME_TEXT_SIZE, "%d,%d", time[0], time[1]);
}

void log_nx_attribute(const UF_ATTR_info_s& info, bool with_title)
{
    if (with_title)
        print_debug_message("INFO :    Attr title = '%s'\n",
                            info.title != nullptr ? info.title : "");
    char time[NX_ATTR_TIME_TEXT_SIZE];
    switch (kind_of(info)) {
    case UF_ATTR_integer:
        print_debug_message("INFO :    Integer value = %d\n", info.value.value.integer);
        break;
    case UF_ATTR_real:
        print_debug_message("INFO :    Double value = %f\n", info.value.value.real);
        break;
    case UF_ATTR_time:
        nx_attribute_time_text(info.value.value.time, time);
        print_debug_message("INFO :    Date/Time value = %s\n", time);
        break;
    case UF_ATTR_null: print_debug_message("INFO :    NULL value\n"); break;
    case UF_ATTR_string:
        print_debug_message("INFO :    String value = '%s'\n", text_of(info));
        break;
    case UF_ATTR_reference:
        print_debug_message("INFO :    Reference value = '%s'\n", text_of(info));
        break;
    default: print_debug_message("INFO :    No attribute\n"); break;
    }
}

bool start_user_row(const UF_ATTR_info_s& info, Nx_User_Row* row)
{
    const char letter = nx_attribute_letter(info);
    if (letter == 0) return false;
    const char* name = gco_attribute_name(info.title);
    if (name == nullptr) return false;
    row->name = name;
    row->letter = letter;
    // The cells are dropped without freeing their texts, so a row that is used again must first
    // have been appended or released.
    row->cells.clear();
    return true;
}

bool add_user_row_value(const UF_ATTR_info_s& info, Nx_User_Row* row)
{
    GCO_Value_Cell cell;
    cell.raw = 0;
    // The row's letter decides which member is read, not the kind of this info. Each further value
    // added to a row must therefore be of the kind that started it.
    switch (row->letter) {
    case 'i': cell.i = info.value.value.integer; break;
    case 'd': cell.d = info.value.value.real; break;
    case 't':
        cell.t = value_text(info);
        if (cell.t == nullptr) return false;
        break;
    default: return true; // no value
    }
    row->cells.push_back(cell);
    return true;
}

void release_user_row(Nx_User_Row* row)
{
    // Only 't' cells hold pointers; freeing the cells of an 'i' or 'd' row would take a number for
    // an address. After a successful append the row has no cells, and this does nothing.
    if (row->letter == 't')
        for (GCO_Value_Cell& cell : row->cells) gco_free(cell.t);
    row->cells.clear();
}

GCO_Attributes* ensure_attribute_list(GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return nullptr;
    GCO_Data& slot = slots[gco_id];
    if (slot.attributes == nullptr) slot.attributes = create_attributes(GCO_MODE_EMPTY, 0);
    return slot.attributes;
}

bool attribute_rows_refused(const GCO_Attributes* list, int gco_id, int n, const char* title)
{
    // All or nothing: when n rows are asked for and only some would fit, none is allowed. A sum
    // equal to the limit still passes, so the last place can be used.
    if (static_cast<long>(list->count) + n <= GCO_MAX_INT16_COUNT) return false;
    print_error_message("Error - attribute list of gco id %d holds %d rows, %d more pass the most "
                        "it can - NX attribute '%s' and those after it not added\n",
                        gco_id, static_cast<int>(list->count), n, title != nullptr ? title : "");
    return true;
}

int append_user_row(GCO_Attributes* list, int gco_id, Nx_User_Row* row)
{
    // Whatever can fail comes before the list's count changes, so a return of -1 leaves the list
    // with the rows it had.
    if (attribute_list_full(list, gco_id, row->name)) return -1;
    const size_t n = row->cells.size();
    if (n > static_cast<size_t>(GCO_MAX_INT16_COUNT)) return -1; // the array reader stops there
    GCO_Value_Cell* cells = nullptr;
    // A row of letter 'n' has no cells; it is stored with nvalues 0 and a null values pointer.
    if (n > 0) {
        cells = static_cast<GCO_Value_Cell*>(gco_slab_calloc(n, sizeof(GCO_Value_Cell)));
        if (cells == nullptr) return -1;
        std::memcpy(cells, row->cells.data(), n * sizeof(GCO_Value_Cell));
    }
    // A list without a row array counts as empty, and its first row goes to index 0.
    const int count = list->rows != nullptr ? list->count : 0;
    void* grown = gco_realloc(list->rows, (static_cast<size_t>(count) + 1) * sizeof(GCO_Attribute));
    if (grown == nullptr) {
        // Only the copied cell array goes. The texts it points to are still the row's, and the
        // caller frees them with release_user_row.
        gco_free(cells);
        return -1;
    }
    list->rows = static_cast<GCO_Attribute*>(grown);
    GCO_Attribute& added = list->rows[count];
    added.unknown = ATTR_UNKNOWN;
    added.value_type = row->letter;
    added.nvalues = static_cast<int16_t>(n);
    added.code = 0;
    added.name = row->name;
    added.values = cells;
    list->count = static_cast<int16_t>(count + 1);
    row->cells.clear(); // the list's now
    return 0;
}

bool add_visited_attributes(GCO_Data* slots, int gco_id, tag_t object, UF_ATTR_iterator_s* it,
                            UF_ATTR_info_s* info, int count)
{
    // true says only that room did not end the reading; a list that cannot be made or an NX
    // failure gives true as well.
    if (ensure_attribute_list(slots, gco_id) == nullptr) return true;
    logical found = 0;
    if (report_uf_failure("UF_ATTR_get_user_attribute",
                          UF_ATTR_get_user_attribute(object, it, info, &found)) != 0)
        return true;
    // Two bounds hold: NX may stop giving attributes before count is reached, and one beyond count
    // is fetched but not added.
    for (int pass = 0; pass < count && found != 0; ++pass) {
        // Tested here although append_user_row tests too, because the -1 of add_user_attribute_ug
        // does not tell a full list from a kind that is not stored.
        if (attribute_list_full(slots[gco_id].attributes, gco_id, info->title)) {
            UF_ATTR_free_user_attribute_info_strings(info);
            return false;
        }
        // The result is dropped on purpose of the walk: an attribute that gives no row is passed
        // over and the next one is read.
        add_user_attribute_ug(slots, gco_id, info);
        // The record's strings must go before the next call fills the same record, or their
        // pointers would be lost.
        UF_ATTR_free_user_attribute_info_strings(info);
        found = 0;
        if (report_uf_failure("UF_ATTR_get_next_user_attribute",
                              UF_ATTR_get_next_user_attribute(it, info, &found)) != 0)
            return true;
    }
    // The loop ended on count while holding a fetched attribute; its strings are still to be
    // freed.
    if (found != 0) UF_ATTR_free_user_attribute_info_strings(info);
    return true;
}

Object_Attributes_Read read_object_attributes(GCO_Data* slots, int gco_id, tag_t object,
                                              bool with_unset)
{
    Object_Attributes_Read r;
    UF_ATTR_iterator_s it;
    if (report_uf_failure("UF_ATTR_init_user_attribute_iterator",
                          UF_ATTR_init_user_attribute_iterator(&it)) != 0)
        return r;
    // Set after the initialisation, which would otherwise overwrite it, and before the count, so
    // that counting and visiting use the same selection.
    if (with_unset) it.unset = 1; // attributes without a value become rows of no value
    int count = 0;
    if (report_uf_failure("UF_ATTR_count_user_attributes",
                          UF_ATTR_count_user_attributes(object, &it, &count)) != 0) {
        UF_ATTR_free_user_attribute_iterator_strings(&it);
        r.status = -1;
        return r;
    }
    UF_ATTR_info_s info;
    GCO_Attributes* list = nullptr;
    // The order of the tests matters: an object without attributes leaves the slot without a list,
    // since the list is made last.
    if (count > 0 &&
        report_uf_failure("UF_ATTR_init_user_attribute_info",
                          UF_ATTR_init_user_attribute_info(&info)) == 0 &&
        (list = ensure_attribute_list(slots, gco_id)) != nullptr) {
        const int before = list->count;
        r.room = add_visited_attributes(slots, gco_id, object, &it, &info, count);
        // The difference counts rows really appended: five attributes visited, one of them of a
        // kind not stored, give 4.
        r.rows = slots[gco_id].attributes->count - before;
    }
    UF_ATTR_free_user_attribute_iterator_strings(&it);
    return r;
}
