/*
 * Puts the attributes of one slot onto its NX object, row by row in list order.
 * write_entity_attributes_ug drops rows whose name is not in the valid list, sends AUTOANN rows
 * through their own value table, and gives the others a mapped title and a writer chosen by value
 * type. The tables come from the shared nx_mapping_tables and the switches from
 * nx_write_environment, so both must be filled before the call. The status of a handled row
 * replaces that of the one before. Deleting the object through AUTOANN ends the walk, since no tag
 * is left to write to.
 */
#include "nx/write/attributes/entity_attributes.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>
#include <vector>

#include "gco/store/attributes.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/attributes/chinese_text.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// Set by write_number_row when its buffer cannot be allocated; write_entity_attributes_ug stops
// its walk on it.
constexpr int NX_OUT_OF_MEMORY = -1;
constexpr char VALUE_DOUBLE = 'd', VALUE_INT = 'i', VALUE_NULL = 'n', VALUE_TEXT = 't';

bool debug()
{
    return nx_write_environment.debug;
}

// The row's texts, each a copy (free with free_texts); empty when it has none or they cannot
// be read.
std::vector<char*> read_texts(GCO_Data* slots, int id, int row, int n)
{
    // The entries start as null pointers, so each has a defined value even where the read fills in
    // nothing.
    std::vector<char*> texts(n > 0 ? static_cast<size_t>(n) : 0, nullptr);
    if (n <= 0) return texts;
    int got = n;
    if (get_text_attribute_values(slots, id, row, &got, texts.data()) != 0) got = 0;
    // Entries past the count that was read are freed here and cut off by the resize: with n = 3
    // and got = 2 that is texts[2]. After a failed read got is 0, so all three go.
    for (int i = got; i < n; ++i) gco_free(texts[i]);
    texts.resize(static_cast<size_t>(got));
    return texts;
}

void free_texts(std::vector<char*>& texts)
{
    // Clearing after the frees leaves no dangling pointers in the caller's vector, so a second
    // call has nothing to do.
    for (char* t : texts) gco_free(t);
    texts.clear();
}

void print_text_values(const char* title, const std::vector<char*>& texts)
{
    if (!debug()) return;
    print_debug_message("<ATTR> - <Text> - %d values returned\n", static_cast<int>(texts.size()));
    for (size_t i = 0; i < texts.size(); ++i)
        print_debug_message("<ATTR> '%s' - val %d = %s\n", title, static_cast<int>(i), texts[i]);
}

int assign(tag_t tag, const char* title, const UF_ATTR_value_t& value, const char* context)
{
    return report_uf_failure(context, UF_ATTR_assign(tag, title, value));
}

// The object deleted for its AUTOANN value: tag 0 and no tag left in the slot.
bool delete_object(GCO_Data* slots, int id, tag_t* tag)
{
    if (report_uf_failure("UF_OBJ_delete_object", UF_OBJ_delete_object(*tag)) != 0) {
        print_debug_message("<ATTR> - Error attempting to delete ent tag %d\n",
                            static_cast<int>(*tag));
        return false;
    }
    // The tag is logged before it is cleared. The caller's tag and the slot's tg_id are then both
    // reset, so that neither refers to the deleted object; after a failed delete both keep their
    // values.
    print_debug_message("<ATTR> - entity tag %d deleted\n", static_cast<int>(*tag));
    *tag = NULL_TAG;
    slots[id].tg_id = GCO_ID_NONE;
    return true;
}

// One AUTOANN value: the last NX status, or NX_AUTOANN_DELETED.
int write_autoann_value(GCO_Data* slots, int id, const char* value, tag_t* tag)
{
    std::string mapped;
    const int found = lookup_attr_map(nx_mapping_tables.autoann_map, value, &mapped);
    bool remove = false;
    if (found == 0) {
        UF_ATTR_value_t v;
        v.type = UF_ATTR_string;
        // The value points into mapped, which therefore has to outlive the assign call.
        v.value.string = mapped.data();
        const int status = assign(*tag, NX_AUTOANN_TITLE, v, "UF_ATTR_assign for AUTOANN ");
        if (status == 0)
            print_debug_message("<ATTR> - AUTOANN attr '%s' successfully assigned\n",
                                mapped.c_str());
        return status;
    }
    if (found == NX_ATTR_MAP_NO_TRANSLATE) {
        print_debug_message("<ATTR> - Entity with AUTOANN attr '%s' to be deleted\n", value);
        remove = true;
    } else {
        print_debug_message("<ATTR> - Error - No mapping for AUTOANN attr '%s'\n", value);
        // Whether an object with an unmapped value is kept or deleted depends on this switch; in
        // neither case is an attribute assigned.
        remove = nx_write_environment.del_if_no_autoann_map;
    }
    // Only a completed delete gives NX_AUTOANN_DELETED. Otherwise the answer is 0 and the caller
    // goes on with the next value.
    return remove && delete_object(slots, id, tag) ? NX_AUTOANN_DELETED : 0;
}

// Used for double and int32_t. is_real picks the getter, the NX value type and the message formats
// at compile time, so each instance holds just the calls that fit T.
template <class T>
int write_number_row(GCO_Data* slots, int id, int row, int n, const char* title, tag_t tag)
{
    constexpr bool is_real = std::is_same_v<T, double>;
    std::vector<T> values;
    try {
        // At least one element, so that data() has storage behind it even when n is 0 or less.
        values.resize(n > 0 ? static_cast<size_t>(n) : 1);
    } catch (const std::bad_alloc&) {
        return NX_OUT_OF_MEMORY;
    }
    int got = n;
    int r = 0;
    if constexpr (is_real)
        r = get_double_attribute_values(slots, id, row, &got, values.data());
    else
        r = get_int_attribute_values(slots, id, row, &got, values.data());
    // A failed read counts as no values: both loops below are skipped and the status stays 0.
    if (r != 0) got = 0;
    if (debug()) {
        print_debug_message(is_real ? "<ATTR> - <Double> - %d values returned\n"
                                    : "<ATTR> - <Integer> - %d values returned\n",
                            got);
        for (int i = 0; i < got; ++i) {
            if constexpr (is_real)
                print_debug_message("<ATTR> '%s' - val %d = %f\n", title, i, values[i]);
            else
                print_debug_message("<ATTR> '%s' - val %d = %d\n", title, i, values[i]);
        }
    }
    int status = 0;
    // Each value in turn under the one title: the last one remains.
    for (int i = 0; i < got; ++i) {
        UF_ATTR_value_t v;
        if constexpr (is_real) {
            v.type = UF_ATTR_real;
            v.value.real = values[i];
        } else {
            v.type = UF_ATTR_integer;
            v.value.integer = values[i];
        }
        status = assign(tag, title, v,
                        is_real ? "UF_ATTR_assign for double " : "UF_ATTR_assign for integer ");
        // A failure does not end the loop; the next value is still tried, and its status replaces
        // this one.
        if (status != 0 || !debug()) continue;
        if constexpr (is_real)
            print_debug_message("<ATTR> - double attr '%f' successfully assigned\n", values[i]);
        else
            print_debug_message("<ATTR> - integer attr '%d' successfully assigned\n", values[i]);
    }
    return status;
}

// KW_ATTR_LINE_FONT_NUM, taken at the first null attribute of the run; -1 when absent.
int attribute_line_font()
{
    // The statics keep the number for the rest of the run, so a later change of the setting has no
    // effect here.
    static bool read = false;
    static int font = -1;
    if (!read) {
        read = true;
        const Nx_Env_Text& t = nx_write_environment.attr_line_font_num;
        font = t.set ? std::atoi(t.c_str()) : -1;
        if (t.set && debug()) print_debug_message("<FONT> - Linefont set to '%d'\n", font);
    }
    return font;
}

// Assigns the title without a value. When qex is on and the attr_line_font setting is present, the
// object's line font is changed as well, and the status of that call replaces the status of the
// assign.
int write_null_row(const char* title, tag_t tag)
{
    if (debug()) {
        print_debug_message("<ATTR> - <NULL>\n");
        print_debug_message("<ATTR> name '%s'\n", title);
    }
    UF_ATTR_value_t v;
    v.type = UF_ATTR_null;
    int status = assign(tag, title, v, "UF_ATTR_assign for null ");
    if (status == 0 && debug()) print_debug_message("<ATTR> - null attr successfully assigned\n");
    if (nx_write_settings.qex != 0 && nx_write_environment.attr_line_font.set) {
        const int font = attribute_line_font();
        // A negative number, such as the -1 for an absent setting, leaves the font alone and keeps
        // the assign status.
        if (font >= 0) status = report_uf_failure("setting line font", UF_OBJ_set_font(tag, font));
    }
    return status;
}

// Reads and prints all the row's texts but assigns just the first. Without texts nothing is
// assigned and the status is 0.
int write_text_row(GCO_Data* slots, int id, int row, int n, const char* title, tag_t tag)
{
    std::vector<char*> texts = read_texts(slots, id, row, n);
    print_text_values(title, texts);
    int status = 0;
    if (!texts.empty()) {
        UF_ATTR_value_t v;
        v.type = UF_ATTR_string;
        v.value.string = texts[0];
        status = assign(tag, title, v, "UF_ATTR_assign for string ");
        if (status == 0 && debug())
            print_debug_message("<ATTR> - string attr '%s' successfully assigned\n", texts[0]);
    }
    // Freed last, because the value and the message above still use texts[0].
    free_texts(texts);
    return status;
}

// One mapped row by its value type; the status of its last call.
int write_mapped_row(GCO_Data* slots, int id, int row, const char* title, tag_t tag)
{
    int code = 0, n = 0;
    char type = 0;
    // A row whose info cannot be read is passed over with status 0, so the walk goes on.
    if (get_attribute_info(slots, id, row, &code, &type, &n) != 0) return 0;
    if (debug()) {
        print_debug_message("<ATTR> - valid attr name = '%s'\n", title);
        print_debug_message("<ATTR> - attr %d (of %d), type %d, format %d, size %d\n", row,
                            slots[id].attributes->count, code, type, n);
    }
    switch (type) {
    case VALUE_DOUBLE: return write_number_row<double>(slots, id, row, n, title, tag);
    case VALUE_INT: return write_number_row<int32_t>(slots, id, row, n, title, tag);
    case VALUE_NULL: return write_null_row(title, tag);
    case VALUE_TEXT: return write_text_row(slots, id, row, n, title, tag);
    default:
        if (debug())
            print_debug_message("<ATTR> '%s' - format %d currently not read\n", title, type);
        return 0;
    }
}

} // namespace

// Exact, case-sensitive search. A null name is answered with 0 before any comparison, which
// write_entity_attributes_ug relies on for rows without a name.
int is_valid_attr_name(const char* name)
{
    if (name == nullptr) return 0;
    for (const std::string& valid : nx_mapping_tables.valid_attrs)
        if (valid == name) {
            if (debug()) print_debug_message("<ATTR> - attrname '%s' is valid\n", name);
            return 1;
        }
    return 0;
}

// Searches from the top with exact comparison, so where a source occurs twice the earlier row
// wins. When no row matches, mapped is left as it was.
int lookup_attr_map(const Nx_Attr_Map_Table& table, const char* name, std::string* mapped)
{
    if (name == nullptr) return NX_ATTR_MAP_NOT_FOUND;
    for (int i = 0; i < table.count(); ++i) {
        if (table.from[i] != name) continue;
        *mapped = table.to[i];
        return table.to[i] == NX_NO_TRANSLATE ? NX_ATTR_MAP_NO_TRANSLATE : 0;
    }
    return NX_ATTR_MAP_NOT_FOUND;
}

// Checks the value type, then the table, then the texts; the first check that fails sets refused
// and the later ones are skipped. Otherwise each text goes through write_autoann_value in turn,
// and the result is that of the last value handled.
int write_autoann_attr_ug(GCO_Data* slots, int id, int row, tag_t* tag)
{
    int code = 0, n = 0;
    char type = 0;
    get_attribute_info(slots, id, row, &code, &type, &n);
    print_debug_message("<ATTR> - AUTOANN attr %d, type %d, format %d, size %d\n", row, code, type,
                        n);
    // Null means the row may be stored; a non-null pointer refuses it, whatever text it points to.
    const char* refused = nullptr;
    if (type != VALUE_TEXT) {
        print_debug_message("<ATTR> - AUTOANN attr value is incorrect format '%d'\n", type);
        refused = "";
    } else if (nx_mapping_tables.autoann_map.count() == 0) {
        refused = "<ATTR> - Error - No AUTOANN mapping file defined\n";
    }
    std::vector<char*> texts;
    if (refused == nullptr) {
        texts = read_texts(slots, id, row, n);
        print_text_values(NX_AUTOANN_TITLE, texts);
        if (texts.empty()) refused = "<ATTR> - Error - AUTOANN value is NULL\n";
    }
    if (refused != nullptr) {
        if (*refused != '\0') print_debug_message("%s", refused);
        print_debug_message("<ATTR> - Error - AUTOANN not stored\n");
        return NX_AUTOANN_NOT_STORED;
    }
    int result = 0;
    for (char* value : texts) {
        result = write_autoann_value(slots, id, value, tag);
        // The object is gone, so the remaining values have nothing to be assigned to. The texts
        // are still freed below.
        if (result == NX_AUTOANN_DELETED) break;
    }
    free_texts(texts);
    return result;
}

int write_entity_attributes_ug(GCO_Data* slots, int id, tag_t* tag)
{
    if (slots == nullptr || tag == nullptr || id < 0) return 0;
    const GCO_Attributes* list = slots[id].attributes;
    if (list == nullptr || list->count <= 0 || list->rows == nullptr) return 0;
    // Tested before the loop, so an object with Chinese text gets none of its rows. That includes
    // AUTOANN, so it is not deleted through one either.
    if (nx_write_environment.no_chinese_attrs && holds_chinese_text(slots, id, *tag)) return 0;
    int status = 0;
    for (int row = 0; row < list->count; ++row) {
        const char* name = list->rows[row].name;
        if (is_valid_attr_name(name) == 0) continue;
        // Tested before the attr_map count, so AUTOANN is handled even when that table is empty,
        // though its name must be in the valid list. strcmp needs a non-null name, which the check
        // above has ensured.
        if (std::strcmp(name, NX_AUTOANN_TITLE) == 0) {
            status = write_autoann_attr_ug(slots, id, row, tag);
            if (status == NX_AUTOANN_DELETED) break;
            continue;
        }
        if (nx_mapping_tables.attr_map.count() == 0) continue;
        std::string title;
        // A missing mapping and NO_TRANSLATE both give a nonzero answer, so such a row is skipped
        // and status keeps its earlier value.
        if (lookup_attr_map(nx_mapping_tables.attr_map, name, &title) != 0) continue;
        status = write_mapped_row(slots, id, row, title.c_str(), *tag);
        // Lack of memory ends the walk at once, while after other failures the next row is still
        // tried.
        if (status == NX_OUT_OF_MEMORY) return status;
    }
    return status;
}
