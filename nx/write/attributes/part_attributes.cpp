/*
 * Makes an NX part's expressions and string attributes from the stored entities.
 * create_expressions_ug turns expression entities into NX expressions, repeats the ones that
 * failed and records the tags in the slots. write_part_attributes_ug checks that the slot is of
 * the expected kind, then passes its rows to write_row, which filters each one, finds its title
 * and picks a writer by value type. The writers share one Part_Attr_Writer, which carries the
 * target part and the last NX status from row to row. Numbers and texts alike end up as string
 * attributes.
 */
#include "nx/write/attributes/part_attributes.h"

#include <cstdint>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/property_map.h"

namespace {

constexpr int NX_OUT_OF_MEMORY = -1;
constexpr logical NX_ATTR_UPDATE = 1;
constexpr char VALUE_DOUBLE = 'd', VALUE_INT = 'i', VALUE_NULL = 'n', VALUE_TEXT = 't';
// One byte more than the longest text, for the terminating zero.
constexpr size_t TEXT_BUFFER = NX_PART_ATTR_TEXT_MAX + 1;

bool debug()
{
    return nx_write_environment.debug;
}

// Null tells the caller that the slot holds no usable expression entity. An entity without a text
// is not treated that way: it gets an empty string and is still handed to NX.
const char* expression_text(const GCO_Data& s)
{
    if (s.he_id < 0 || s.header == nullptr || s.header->entity_type != GCO_EXPRESSION ||
        s.entity == nullptr)
        return nullptr;
    const char* text = static_cast<const GCO_Expression*>(s.entity)->expression;
    return text != nullptr ? text : "";
}

// One expression; true when it was made. *status: the NX status.
bool create_expression(GCO_Data& s, int id, int* status)
{
    const char* text = expression_text(s);
    tag_t exp = NULL_TAG;
    *status = UF_MODL_create_exp_tag(text, &exp);
    const bool diags = nx_write_settings.feat_diags != 0;
    // Both conditions count: a status of 0 without a tag is a failure too, and the slot then gets
    // GCO_ID_NONE below.
    if (*status == 0 && exp != NULL_TAG) {
        s.tg_id = static_cast<int32_t>(exp);
        print_write_message("INFO : gco id %d UG id %d ent type Expression \n", id,
                            static_cast<int>(exp));
        if (diags)
            print_debug_message("<FEAT> : expression '%s' created UG id %d\n", text,
                                static_cast<int>(exp));
        return true;
    }
    s.tg_id = GCO_ID_NONE;
    if (diags) {
        report_uf_failure("Failure to create expression object", *status);
        print_error_message("ERROR : expression '%s' not created\n", text);
    }
    return false;
}

// The context the row writers share: where the values come from, where they go and how the last
// call ended. The slots are borrowed, not owned.
struct Part_Attr_Writer {
    GCO_Data* slots;
    int slot;
    tag_t part;
    int status = 0; // the last NX status
};

// Numbers and texts are both written through here. Each call overwrites w.status, so after several
// values it holds the result of the last one.
bool set_string(Part_Attr_Writer& w, const char* context, const char* title, int index,
                const char* text)
{
    w.status = report_part_attr_failure_ug(
        context, UF_ATTR_set_string_user_attribute(w.part, title, index, text, NX_ATTR_UPDATE),
        title, w.slot);
    return w.status == 0;
}

// Numbers as "%f " texts: one at -3, several at 0, 1 ... moving on after each success. True
// when the last call succeeded; *no_memory when the values could not be held.
template <class T>
bool write_numbers(Part_Attr_Writer& w, int row, int n, const char* title, bool* no_memory)
{
    constexpr bool is_real = std::is_same_v<T, double>;
    std::vector<T> values;
    try {
        // One element even when n is 0 or less, so that data() points to storage.
        values.resize(n > 0 ? static_cast<size_t>(n) : 1);
    } catch (const std::bad_alloc&) {
        *no_memory = true;
        return false;
    }
    int got = n;
    int r = 0;
    if constexpr (is_real)
        r = get_double_attribute_values(w.slots, w.slot, row, &got, values.data());
    else
        r = get_int_attribute_values(w.slots, w.slot, row, &got, values.data());
    if (r != 0) got = 0;
    if (debug()) {
        print_debug_message(is_real ? "<ATTR> - <Double> - %d values returned\n"
                                    : "<ATTR> - <Integer> - %d values returned\n",
                            got);
        for (int i = 0; i < got; ++i)
            print_debug_message("<ATTR> '%s' - val %d = %f\n", title, i,
                                static_cast<double>(values[i]));
    }
    const char* context = is_real ? "UF_ATTR_set_string_user_attribute for double "
                                  : "UF_ATTR_set_string_user_attribute for integer ";
    const char* done = is_real ? "<ATTR> - string (double) attr '%s' successfully assigned\n"
                               : "<ATTR> - string (integer) attr '%s' successfully assigned\n";
    int index = got == 1 ? UF_ATTR_NOT_ARRAY : 0;
    bool last = false;
    for (int i = 0; i < got; ++i) {
        char text[TEXT_BUFFER];
        // Integers take the double form as well: 5 becomes "5.000000 ", with the blank at the end.
        part_attr_number_text(static_cast<double>(values[i]), text);
        last = set_string(w, context, title, index, text);
        // The index stays put after a failure, so the array gets no gap: if the second of three
        // values fails, the third is written at index 1.
        if (!last) continue;
        if (got != 1) ++index;
        if (debug()) print_debug_message(done, title);
    }
    // Still false for a row without values, since the loop did not run; such a row is not counted
    // as written.
    return last;
}

// Texts: one at -3, several at their positions.
bool write_texts(Part_Attr_Writer& w, int row, int n, const char* title)
{
    std::vector<char*> texts(n > 0 ? static_cast<size_t>(n) : 0, nullptr);
    int got = n;
    // The count is tested first, so the getter is not called for a row without values.
    if (n <= 0 || get_text_attribute_values(w.slots, w.slot, row, &got, texts.data()) != 0) got = 0;
    if (debug()) {
        print_debug_message("<ATTR> - <Text> - %d values returned\n", got);
        for (int i = 0; i < got; ++i)
            print_debug_message("<ATTR> '%s' - val %d = %s\n", title, i, texts[i]);
    }
    bool last = false;
    for (int i = 0; i < got; ++i) {
        // The index follows the position in the row, unlike in write_numbers: the third of three
        // texts goes to index 2 even if the second failed.
        const int index = got == 1 ? UF_ATTR_NOT_ARRAY : i;
        last =
            set_string(w, "UF_ATTR_set_string_user_attribute for string ", title, index, texts[i]);
        if (last && debug())
            print_debug_message("<ATTR> - Part string attr '%s' successfully assigned\n", title);
    }
    // Walks all n entries and not just the first got, so texts filled in before a failed read are
    // released as well.
    for (char* t : texts) gco_free(t);
    return last;
}

// Uses the non-array index, like a single text. A failure is reported without the slot, which
// set_string passes along for the other types.
bool write_null(Part_Attr_Writer& w, const char* title)
{
    if (debug()) {
        print_debug_message("<ATTR> - <NULL>\n");
        print_debug_message("<ATTR> name '%s'\n", title);
    }
    w.status = report_uf_failure(
        "UF_ATTR_set_string_user_attribute for string (null) ",
        UF_ATTR_set_string_user_attribute(w.part, title, UF_ATTR_NOT_ARRAY, "", NX_ATTR_UPDATE));
    if (w.status == 0 && debug()) print_debug_message("<ATTR> - null attr successfully assigned\n");
    return w.status == 0;
}

// The title the row is written under; false when the mapping says it is not written.
bool mapped_title(const char* name, std::string* title)
{
    *title = name;
    const std::string& file = nx_write_settings.cad_prop_map_file;
    // Without a map file each attribute keeps its own name and is written.
    if (file.empty()) return true;
    const char* target = nullptr;
    int32_t derive = 0;
    if (map_cad_property(file.c_str(), name, &target, &derive, nullptr, nullptr, nullptr) != 1)
        return true;
    if (target != nullptr) *title = target;
    // Once a mapping is found, the row is written just for DERIVE_SOURCE_VALUES. With another
    // derive code write_row drops it, and the title set above goes unused.
    return derive == DERIVE_SOURCE_VALUES;
}

// One row; true when written. *no_memory when its values could not be held.
bool write_row(Part_Attr_Writer& w, const GCO_Attribute& a, int row, bool* no_memory)
{
    int code = 0, n = 0;
    char type = 0;
    if (get_attribute_info(w.slots, w.slot, row, &code, &type, &n) != 0) return false;
    const char* name = a.name != nullptr ? a.name : "";
    print_debug_message("INFO : attr %d is of format %d (%c), name '%s', type = %d, size = %d\n",
                        row, type, type, name, code, n);
    // With write_attrs at NX_WRITE_ATTRS_ON, rows marked ATTR_KNOWN are left out here; at another
    // setting they go on to the mapping like the rest.
    if (a.unknown == ATTR_KNOWN && nx_write_settings.write_attrs == NX_WRITE_ATTRS_ON) return false;
    std::string title;
    if (!mapped_title(name, &title)) return false;
    switch (type) {
    case VALUE_DOUBLE: return write_numbers<double>(w, row, n, title.c_str(), no_memory);
    case VALUE_INT: return write_numbers<int32_t>(w, row, n, title.c_str(), no_memory);
    case VALUE_TEXT: return write_texts(w, row, n, title.c_str());
    case VALUE_NULL: return write_null(w, title.c_str());
    default: print_info_message("INFO : Attr type '%c' not supported\n", type); return false;
    }
}

} // namespace

void part_attr_number_text(double value, char* text)
{
    const int n = std::snprintf(text, TEXT_BUFFER, "%f ", value);
    // snprintf returns the length the whole text would need, so 133 or more means it was cut, and
    // the exponent form is written over it. For 1e200 the first form needs 209 characters, and the
    // text becomes "1.000000e+200 ".
    if (n < 0 || static_cast<size_t>(n) >= TEXT_BUFFER)
        std::snprintf(text, TEXT_BUFFER, "%e ", value);
}

// Tries each id once, then repeats the failed ones until none is left or n passes are done. If A
// uses B and B is listed after it, A fails at first, B is made, and A succeeds in the first
// repeat.
int create_expressions_ug(GCO_Data* slots, int count, int n, const int* ids)
{
    if (n <= 0 || slots == nullptr || ids == nullptr) return 0;
    std::vector<bool> failed(static_cast<size_t>(n), false);
    int status = 0, left = 0;
    for (int k = 0; k < n; ++k) {
        // An id out of range or a slot that holds no expression is skipped with its failed flag
        // still false, so it is neither repeated nor counted in left.
        if (ids[k] < 0 || ids[k] >= count || expression_text(slots[ids[k]]) == nullptr) continue;
        failed[k] = !create_expression(slots[ids[k]], ids[k], &status);
        if (failed[k]) ++left;
    }
    // A chain of n expressions, each listed before the one it uses, gains one per pass and needs n
    // - 1 repeats, so the limit of n does not cut it short.
    for (int pass = 0; left > 0 && pass < n; ++pass)
        for (int k = 0; k < n; ++k) {
            if (!failed[k] || !create_expression(slots[ids[k]], ids[k], &status)) continue;
            failed[k] = false;
            --left;
        }
    if (left > 0) print_error_message("ERROR : not all expressions created\n");
    return status;
}

int write_part_attributes_ug(GCO_Data* slots, int slot_index, tag_t part, int* written)
{
    if (written != nullptr) *written = 0;
    if (slots == nullptr || slot_index < 0) return 0;
    const GCO_Data& s = slots[slot_index];
    const bool design = slot_index == 0;
    const int type = s.header != nullptr ? s.header->entity_type : 0;
    // The index decides which kind is expected: slot 0 has to hold the design, a higher slot a
    // detail. A mismatch is reported, nothing is written and the return value is 0.
    if (type != (design ? GCO_DESIGN : GCO_DETAIL)) {
        print_error_message(design ? "INFO : Invalid gco entity type (%d), DESIGN expected\n"
                                   : "INFO : Invalid gco entity type (%d), DETAIL expected\n",
                            type);
        return 0;
    }
    const GCO_Attributes* list = s.attributes;
    if (list == nullptr || list->count <= 0 || list->rows == nullptr) {
        if (design)
            print_info_message("INFO : No attributes in DESIGN entity\n");
        else
            print_info_message("INFO : No attributes in DETAIL entity %d\n", slot_index);
        return 0;
    }
    // The status starts at 0 and changes with the NX calls, so a list whose rows are all filtered
    // out returns 0.
    Part_Attr_Writer w{slots, slot_index, part};
    int rows_written = 0;
    for (int row = 0; row < list->count; ++row) {
        bool no_memory = false;
        if (write_row(w, list->rows[row], row, &no_memory)) ++rows_written;
        // Leaves before the count is stored, so *written keeps the 0 set at the start even if
        // earlier rows were written.
        if (no_memory) return NX_OUT_OF_MEMORY;
    }
    if (written != nullptr) *written = rows_written;
    return w.status;
}
