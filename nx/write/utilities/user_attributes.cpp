// ZID attribute rows written onto an NX object as NX user attributes.
#include <cstdint>

#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// The two rows that together make one named string attribute.
constexpr int ATTR_PARAMETER_NAME_CODE = 44448;
// The value row has to sit directly after its name row, because write_parameter_pair looks no
// further than the next index.
constexpr int ATTR_PARAMETER_VALUE_CODE = 44449;
// A user attribute row: flag 'u' or code 0.
constexpr int ATTR_USER_CODE = 0;
constexpr logical NX_ATTR_UPDATE = 1;
constexpr int NX_OUT_OF_MEMORY = -1;

// What the row writers share while one object is written: they read the values from slots[gco_id]
// and set them on tag. It is passed by reference so that a status recorded deep inside a row is
// still there when write_user_attributes_ug returns it.
struct Attr_Writer {
    GCO_Data* slots;
    int gco_id;
    tag_t tag;
    int status = 0; // the last NX status
    bool debug = false;
};

// With NX_WRITE_ATTRS_ON a row coded 0 passes whatever its flag, while a row coded 44448 needs the
// ATTR_UNKNOWN flag. NX_WRITE_ATTRS_NONE also gives false here, but the entry point returns before
// asking.
bool row_is_written(const GCO_Attribute& row)
{
    if (nx_write_settings.write_attrs == NX_WRITE_ATTRS_ALL) return true;
    return nx_write_settings.write_attrs == NX_WRITE_ATTRS_ON &&
           (row.unknown == ATTR_UNKNOWN || row.code == ATTR_USER_CODE);
}

// One NX call's status through the attribute report; true when it succeeded.
bool passed(Attr_Writer& w, const char* context, const char* title, int status)
{
    // The reporter's answer is what the caller finally gets, while the verdict below rests on the
    // raw NX status, so a change to the reporter's return value cannot alter the array indices.
    w.status = report_part_attr_failure_ug(context, status, title, w.gco_id);
    return status == 0;
}

// Index -3 for a single value, else 0, 1 ... moving on only after a call that succeeded.
template <class Set>
void write_values(Attr_Writer& w, int n, Set set)
{
    // The index depends on the values actually read, not on the row's declared size: a row
    // declared with 3 values of which 1 came back is written as a single value. With 10, 20 and 30
    // where NX refuses 20, 10 goes to index 0 and 30 to index 1, so the array has no gap.
    int index = n == 1 ? UF_ATTR_NOT_ARRAY : 0;
    for (int i = 0; i < n; ++i)
        if (set(index, i) && n != 1) ++index;
}

int write_int_row(Attr_Writer& w, int row, const char* title, int n)
{
    // At least one element is requested, so a row without values does not turn into a zero-size
    // request whose null would pass for memory running out.
    auto* values = static_cast<int32_t*>(gco_calloc(n > 0 ? n : 1, sizeof(int32_t)));
    if (values == nullptr) return NX_OUT_OF_MEMORY;
    if (n > 1) print_debug_message("INFO : size from util_attr_get_integer = %d (%d)\n", n, row);
    // The count goes in as the room in the array and comes back as the number of values read. A
    // failed read sets it to 0: nothing is written, yet the row counts as handled and the loop
    // moves on.
    int got = n;
    if (get_int_attribute_values(w.slots, w.gco_id, row, &got, values) != 0) got = 0;
    if (w.debug) print_debug_message("<ATTR> - <Integer> - %d values returned\n", got);
    write_values(w, got, [&](int index, int i) {
        if (!passed(
                w, "UF_ATTR_set_real_user_attribute for integer ", title,
                UF_ATTR_set_integer_user_attribute(w.tag, title, index, values[i], NX_ATTR_UPDATE)))
            return false;
        if (w.debug)
            print_debug_message("<ATTR> - integer attr '%d' successfully assigned\n", values[i]);
        return true;
    });
    gco_free(values);
    return 0;
}

// Works as write_int_row does, with a failed read again ending as zero values and result 0.
int write_double_row(Attr_Writer& w, int row, const char* title, int n)
{
    auto* values = static_cast<double*>(gco_calloc(n > 0 ? n : 1, sizeof(double)));
    if (values == nullptr) return NX_OUT_OF_MEMORY;
    if (n > 1) print_debug_message("INFO : size from util_attr_get_double = %d (%d)\n", n, row);
    int got = n;
    if (get_double_attribute_values(w.slots, w.gco_id, row, &got, values) != 0) got = 0;
    if (w.debug) print_debug_message("<ATTR> - <Double> - %d values returned\n", got);
    write_values(w, got, [&](int index, int i) {
        if (!passed(w, "UF_ATTR_set_real_user_attribute for double ", title,
                    UF_ATTR_set_real_user_attribute(w.tag, title, index, values[i], 0)))
            return false;
        if (w.debug)
            print_debug_message("<ATTR> - double attr '%f' successfully assigned\n", values[i]);
        return true;
    });
    gco_free(values);
    return 0;
}

void free_texts(char** texts, int n)
{
    // Slots that were never filled are still null from the allocation, so this relies on gco_free
    // accepting null.
    for (int i = 0; i < n; ++i) gco_free(texts[i]);
    gco_free(texts);
}

// The row's texts, each a copy; null when memory runs out.
char** read_texts(GCO_Data* slots, int id, int row, int* n)
{
    // The capacity is kept apart because the read may change *n, and after a failure the whole
    // array has to be released, not just the part *n then describes.
    const int capacity = *n > 0 ? *n : 1;
    auto** texts = static_cast<char**>(gco_calloc(capacity, sizeof(char*)));
    if (texts == nullptr) return nullptr;
    if (get_text_attribute_values(slots, id, row, n, texts) != 0) {
        free_texts(texts, capacity);
        return nullptr;
    }
    return texts;
}

// Unlike the number rows, a failed read is not treated as an empty row here: read_texts answers
// null for it, and the result ends the writing of the object's remaining rows.
int write_text_row(Attr_Writer& w, int row, const char* title, int n)
{
    if (n > 1) print_debug_message("INFO : size from util_attr_get_text_array = %d (%d)\n", n, row);
    int got = n;
    char** texts = read_texts(w.slots, w.gco_id, row, &got);
    if (texts == nullptr) return NX_OUT_OF_MEMORY;
    if (w.debug) print_debug_message("<ATTR> - <Text> - %d values returned\n", got);
    write_values(w, got, [&](int index, int i) {
        if (!passed(
                w, "UF_ATTR_set_string_user_attribute for string ", title,
                UF_ATTR_set_string_user_attribute(w.tag, title, index, texts[i], NX_ATTR_UPDATE)))
            return false;
        if (w.debug)
            print_debug_message("<ATTR> - string attr '%s' successfully assigned\n", texts[i]);
        return true;
    });
    // Frees by the declared n, not by got, so texts stored beyond a lowered count are released
    // too.
    free_texts(texts, n);
    return 0;
}

// A null attribute has a title but no value, so there is nothing to read or allocate, and a
// refusal by NX shows in w.status alone.
void write_null_row(Attr_Writer& w, const char* title)
{
    if (w.debug) print_debug_message("<ATTR> - <NULL>\n");
    if (passed(w, "UF_ATTR_set_null_user_attribute for null ", title,
               UF_ATTR_set_null_user_attribute(w.tag, title, UF_ATTR_NOT_ARRAY, NX_ATTR_UPDATE)) &&
        w.debug)
        print_debug_message("<ATTR> - null attr successfully assigned\n");
}

// The first text of a row, a copy; null when it has none or memory runs out.
char* first_text(GCO_Data* slots, int id, int row, int n)
{
    // Returning early keeps texts[0] meaningful below and avoids a read for a row without values.
    if (n < 1) return nullptr;
    char** texts = read_texts(slots, id, row, &n);
    if (texts == nullptr) return nullptr;
    char* first = texts[0];
    // Taking the pointer out of the array before freeing it hands the string to the caller, who
    // must release it with gco_free.
    texts[0] = nullptr;
    free_texts(texts, n);
    return first;
}

// A PARAMETER_NAME row and the PARAMETER_VALUE row after it as one string attribute. The rows
// it used: 2, or 1 when the value row is missing.
int write_parameter_pair(Attr_Writer& w, const GCO_Attributes& list, int row)
{
    // The bound is tested before the next row is touched, since the name row may be the last.
    // Returning 1 leaves the following row to be judged by itself.
    if (row + 1 >= list.count || list.rows[row + 1].code != ATTR_PARAMETER_VALUE_CODE) {
        print_warn_message("PARAMETER_NAME attribute found without PARAMETER_VALUE\n");
        return 1;
    }
    // The attribute's title is the text of the first row and its value the text of the second; the
    // rows' own names play no part. If either text is missing nothing is set, but both rows are
    // still used up.
    char* name = first_text(w.slots, w.gco_id, row, list.rows[row].nvalues);
    char* value = first_text(w.slots, w.gco_id, row + 1, list.rows[row + 1].nvalues);
    if (name != nullptr && value != nullptr)
        passed(w, "UF_ATTR_set_string_user_attribute for string ", name,
               UF_ATTR_set_string_user_attribute(w.tag, name, UF_ATTR_NOT_ARRAY, value,
                                                 NX_ATTR_UPDATE));
    gco_free(name);
    gco_free(value);
    return 2;
}

// One row (or a parameter pair); the rows used, or 0 when memory ran out.
int write_row(Attr_Writer& w, const GCO_Attributes& list, int row)
{
    // These start at zero so that a type left unset falls into the default case below and the row
    // is passed over.
    int code = 0, n = 0;
    char type = 0;
    get_attribute_info(w.slots, w.gco_id, row, &code, &type, &n);
    const char* title = list.rows[row].name != nullptr ? list.rows[row].name : "";
    if (w.debug) print_debug_message("<ATTR> - valid attr name = '%s'\n", title);
    // The visibility mask holds a bit count and a buffer, no values an attribute could carry.
    if (code == GCO_ATTR_MASK_CODE) return 1;
    // This must come before the switch, where the name row would be written as an ordinary text
    // attribute. The value row is taken along without being put to row_is_written.
    if (type == 't' && code == ATTR_PARAMETER_NAME_CODE) return write_parameter_pair(w, list, row);
    int result = 0;
    switch (type) {
    case 'i': result = write_int_row(w, row, title, n); break;
    case 'd': result = write_double_row(w, row, title, n); break;
    case 't': result = write_text_row(w, row, title, n); break;
    case 'n': write_null_row(w, title); break;
    default:
        if (w.debug)
            print_debug_message("<ATTR> '%s' - format %d currently not read\n", title, type);
        break;
    }
    // Running out of memory is the one result that stops the caller. An unknown format or an NX
    // refusal still uses up its row.
    return result == NX_OUT_OF_MEMORY ? 0 : 1;
}

} // namespace

// Returns the last recorded NX status, NX_OUT_OF_MEMORY when a row could not be read into memory,
// or 0 when there is nothing to do, which includes a null argument or an index outside the block.
// Rows written before a memory failure stay on the object.
int write_user_attributes_ug(GCO_Block* block, int gco_id, tag_t* tag)
{
    if (block == nullptr || tag == nullptr || gco_id < 0 || gco_id >= block->num_ents) return 0;
    Attr_Writer w{block->gco_data, gco_id, *tag};
    w.debug = nx_write_environment.debug;
    const GCO_Attributes* list = block->gco_data[gco_id].attributes;
    const int count = list != nullptr ? list->count : 0;
    int type = 0, subtype = 0;
    // NX is asked about the object for the trace line alone, and not at all when there are no
    // rows.
    if (count > 0) UF_OBJ_ask_type_and_subtype(w.tag, &type, &subtype);
    print_debug_message("\n<ATTR> - Adding %d attrs to ent %d (tag %d) (type %d, %d)\n", count,
                        gco_id, static_cast<int>(w.tag), type, subtype);
    if (nx_write_settings.write_attrs == NX_WRITE_ATTRS_NONE) return 0;
    // The step is left out of the loop header because a parameter pair advances by 2: a pair at
    // rows 4 and 5 continues at row 6.
    for (int row = 0; row < count;) {
        if (!row_is_written(list->rows[row])) {
            ++row;
            continue;
        }
        const int used = write_row(w, *list, row);
        // Has to be tested before the addition: adding 0 would repeat the same row forever.
        if (used == 0) return NX_OUT_OF_MEMORY;
        row += used;
    }
    return w.status;
}
