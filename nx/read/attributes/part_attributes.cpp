/*
 * Writes what NX knows about a part into a slot's attribute list: version, default view, user
 * attributes, expressions, layer categories, tolerancing standard and layer mask. Known rows carry
 * a fixed code, and has_code keeps the version, default view and layer mask from being added
 * twice. User attributes and expressions are rows of code 0 told apart by name. The entry points
 * check the slot array and id first, and the readers that can add many rows respect the list's
 * 16-bit row count and report through *added how far they got.
 */
#include "nx/read/attributes/part_attributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/attributes/attribute_rows.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "store_ops/transforms/mass_properties.h"

namespace {

bool has_code(const GCO_Data* slots, int gco_id, int code)
{
    const GCO_Attributes* list = slots[gco_id].attributes;
    // A slot without a list or without rows simply lacks the code; neither is an error.
    if (list == nullptr || list->rows == nullptr) return false;
    for (int row = 0; row < list->count; ++row)
        if (list->rows[row].code == code) return true;
    return false;
}

// One known row built with create_attributes and merged into the slot: the new list replaces a
// missing one, else it is appended. 0, or -1 when it cannot be built or merged.
int add_known_text_row(GCO_Data* slots, int gco_id, int code, const char* name, const char* text)
{
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_KNOWN, name, 't', 1, text);
    if (row == nullptr) return -1;
    // The result is kept while the temporary one-row list is released, so that list goes whether
    // or not the merge succeeded.
    const int result = add_attribute_record(slots, gco_id, row);
    free_attributes(&row);
    return result;
}

int add_known_int_row(GCO_Data* slots, int gco_id, int code, const char* name, int value)
{
    GCO_Attributes* row =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, code, ATTR_KNOWN, name, 'i', 1, value);
    if (row == nullptr) return -1;
    const int result = add_attribute_record(slots, gco_id, row);
    free_attributes(&row);
    return result;
}

// ---- expressions

// The name left of the first '=' (cut to the store's name size) and the text right of it;
// false for an equation without '='.
bool split_equation(const std::string& equation, std::string* name, std::string* value)
{
    // Only the first '=' splits, so "p1=if(a==b)(1)else(2)" gives the name "p1" and the value
    // "if(a==b)(1)else(2)". Blanks are kept: "len = 5" gives "len " and " 5". The length limit
    // applies to the name alone.
    const size_t at = equation.find('=');
    if (at == std::string::npos) return false;
    *name = equation.substr(0, std::min<size_t>(at, GCO_ATTR_NAME_SIZE - 1));
    *value = equation.substr(at + 1);
    return true;
}

// A user row (code 0) of the name among the list's first `rows` rows.
bool has_user_row(const GCO_Attributes* list, int rows, const std::string& name)
{
    // rows must not pass the list's count; with 0 the list is not looked at.
    for (int row = 0; row < rows; ++row) {
        const GCO_Attribute& r = list->rows[row];
        // The code is compared as well as the name, so a known row that happens to bear an
        // expression's name does not keep the expression out.
        if (r.code == NX_ATTR_USER_CODE && r.name != nullptr && name == r.name) return true;
    }
    return false;
}

// Every group of the work part in turn, until a group without expressions or a full list;
// *added the rows of the last group read. False when the list's room ended the reading.
bool add_part_expressions(GCO_Data* slots, int gco_id, int* added)
{
    NXOpen::Session* session = NXOpen::Session::GetSession();
    session->Preferences()->Modeling()->SetUpdatePending(false);
    NXOpen::Part* work = session->Parts()->Work();
    // Without a work part there is nothing to read, which counts as success with no rows.
    if (work == nullptr) return true;
    const GCO_Attributes* list = slots[gco_id].attributes;
    // Taken once, before the first group adds anything. With 3 rows there at the start, a "p0"
    // among them keeps out every later "p0", while a "p0" added by the first group does not stop
    // one from the second.
    const int earlier = list != nullptr ? list->count : 0;
    for (const NXOpen::ExpressionGroup* group :
         work->ExpressionGroups()->GetAllExpressionGroupsInPart()) {
        const std::vector<NXOpen::Expression*> expressions = group->GetExpressions();
        if (expressions.empty()) return true; // later groups are not read
        std::vector<std::string> equations;
        for (const NXOpen::Expression* expression : expressions)
            equations.push_back(expression->Equation());
        bool full = false;
        *added = add_expression_group_rows(slots, gco_id, earlier, equations, &full);
        if (full) return false;
    }
    return true;
}

// ---- layer categories

// The part's categories (objects of UF_layer_category_type) counted.
int count_layer_categories(tag_t part)
{
    int n = 0;
    // The cycle starts from NULL_TAG, goes on from the tag last returned and ends when NULL_TAG
    // comes back. An NX failure ends it too, and the count is then what was seen so far.
    tag_t category = NULL_TAG;
    while (report_uf_failure("UF_OBJ_cycle_objs_in_part - first layer cat count",
                             UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &category)) ==
               0 &&
           category != NULL_TAG)
        ++n;
    return n;
}

// Room for n more rows after the list's count (they count once filled).
bool reserve_rows(GCO_Attributes* list, int n)
{
    // The list's count stays as it is, so the new rows are unfilled memory that no reader may
    // reach until fill_category_row has written them. The caller has already returned for n of 0.
    const size_t rows = static_cast<size_t>(list->rows != nullptr ? list->count : 0) + n;
    void* grown = gco_realloc(list->rows, rows * sizeof(GCO_Attribute));
    if (grown == nullptr) return false;
    list->rows = static_cast<GCO_Attribute*>(grown);
    return true;
}

void log_category(const UF_LAYER_category_info_s& info, int row)
{
    print_debug_message("INFO : Layer category name = '%s'\n", info.name);
    print_debug_message("INFO : Layer category desc = '%s'\n", info.descr);
    int members = 0;
    for (int layer = NX_LAYER_MIN; layer <= NX_LAYER_MAX; ++layer) {
        if (info.layer_mask[layer - NX_LAYER_MIN] == 0) continue;
        // Counts the layers printed, not the layer number, so that the line breaks after every
        // tenth member.
        ++members;
        print_debug_message("%d%c", layer, members % 10 == 0 ? '\n' : ' ');
    }
    print_debug_message("\n");
    print_debug_message("INFO :    Attr %d, title = '%s'\n", row, info.name);
}

// The category's row (flag 'k', the name, 256 layer flags) into the reserved row at the list's
// count; false when memory runs out.
bool fill_category_row(GCO_Attributes* list, const UF_LAYER_category_info_s& info)
{
    const char* name = gco_attribute_name(info.name);
    GCO_Value_Cell* cells =
        static_cast<GCO_Value_Cell*>(gco_slab_calloc(NX_LAYER_MAX, sizeof(GCO_Value_Cell)));
    // Name and cells are tested together before the row is touched. On failure the cells are
    // released, and the list keeps its count.
    if (name == nullptr || cells == nullptr) {
        gco_free(cells);
        return false;
    }
    // Any nonzero mask entry becomes 1, so the row holds plain flags; cell 0 stands for layer 1
    // and cell 255 for layer 256.
    for (int i = 0; i < NX_LAYER_MAX; ++i) cells[i].i = info.layer_mask[i] != 0 ? 1 : 0;
    GCO_Attribute& row = list->rows[list->count];
    row.unknown = ATTR_KNOWN;
    row.value_type = 'i';
    row.nvalues = NX_LAYER_MAX;
    row.code = NX_ATTR_LAYER_CATEGORY_CODE;
    row.name = name;
    row.values = cells;
    // Raised last, once the row is complete. The row itself must lie within what reserve_rows made
    // room for, as nothing here checks it.
    list->count = static_cast<int16_t>(list->count + 1);
    return true;
}

// The categories cycled again, at most `reserved` of them (the rows made room for); the number
// seen.
int add_category_rows(tag_t part, GCO_Attributes* list, int reserved)
{
    int seen = 0;
    tag_t category = NULL_TAG;
    // The bound protects the reserved rows: should this second cycle meet more categories than the
    // first one counted, it stops before writing past them.
    while (seen < reserved &&
           report_uf_failure("UF_OBJ_cycle_objs_in_part",
                             UF_OBJ_cycle_objs_in_part(part, UF_layer_category_type, &category)) ==
               0 &&
           category != NULL_TAG) {
        UF_LAYER_category_info_s info;
        if (report_uf_failure("UF_LAYER_ask_category_info",
                              UF_LAYER_ask_category_info(category, &info)) != 0)
            break;
        log_category(info, list->count);
        if (!fill_category_row(list, info)) {
            print_error_message("Error: in malloc/realloc for UG_LAYER_CAT attrs\n");
            break;
        }
        // Reached only after a row was filled, so the number seen is also the number of rows
        // added.
        ++seen;
    }
    return seen;
}

// GDT_STANDARD's value of NX's standard; 0 for one that adds none.
int gdt_standard_value(int standard)
{
    const int n =
        static_cast<int>(sizeof NX_GDT_STANDARD_VALUES / sizeof NX_GDT_STANDARD_VALUES[0]);
    const int at = standard - NX_GDT_STANDARD_MIN;
    // Standard 2 gives index 1 and so 5301; standard 4 gives index 3, which is past the three
    // entries, and standard 0 gives -1, so both yield 0.
    return at >= 0 && at < n ? NX_GDT_STANDARD_VALUES[at] : 0;
}

} // namespace

int add_attr_version_ug(GCO_Data* slots, int gco_id, const char* version)
{
    if (slots == nullptr || gco_id < 0) return -1;
    // The row already there stays as it is, and -2 lets the caller tell this from a bad slot or a
    // failed write.
    if (has_code(slots, gco_id, NX_ATTR_VERSION_CODE)) return -2;
    return add_known_text_row(slots, gco_id, NX_ATTR_VERSION_CODE, NX_ATTR_VERSION_NAME,
                              version != nullptr ? version : "");
}

int add_default_view_attrs_ug(const char* view_name, tag_t view, GCO_Data* slots, int gco_id)
{
    if (view_name == nullptr || view_name[0] == '\0' || slots == nullptr || gco_id < 0) return -1;
    // Either code is enough to leave both out, so a slot never gets a second name or a second tag
    // beside an older one.
    if (has_code(slots, gco_id, NX_ATTR_DEF_VIEW_NAME_CODE) ||
        has_code(slots, gco_id, NX_ATTR_DEF_VIEW_HEID_CODE))
        return 0;
    if (add_known_text_row(slots, gco_id, NX_ATTR_DEF_VIEW_NAME_CODE, NX_ATTR_DEF_VIEW_NAME_NAME,
                           view_name) != 0)
        return -1;
    if (add_known_int_row(slots, gco_id, NX_ATTR_DEF_VIEW_HEID_CODE, NX_ATTR_DEF_VIEW_HEID_NAME,
                          static_cast<int>(view)) != 0)
        return -1;
    return 1;
}

int read_user_attributes_ug(GCO_Data* slots, int gco_id, tag_t object, int* added)
{
    if (added != nullptr) *added = 0;
    if (slots == nullptr || gco_id < 0) return -1;
    // Attributes without a value are asked for too and become rows of the letter 'n'.
    const Object_Attributes_Read r = read_object_attributes(slots, gco_id, object, true);
    // Set before the failure returns, so a caller that gets -1 because the list was full still
    // learns how many rows went in.
    if (added != nullptr) *added = r.rows;
    if (r.status != 0) return -1;
    return r.room ? 0 : -1;
}

int add_user_attribute_ug(GCO_Data* slots, int gco_id, const UF_ATTR_info_s* info)
{
    if (info == nullptr) return -1;
    // Logged before the kind is checked, so an attribute that is not stored still shows in the
    // debug output, as "No attribute".
    log_nx_attribute(*info, true);
    Nx_User_Row row;
    // A kind that is not stored returns before ensure_attribute_list, so it does not leave an
    // empty list behind in the slot.
    if (!start_user_row(*info, &row)) return -1;
    GCO_Attributes* list = ensure_attribute_list(slots, gco_id);
    // The steps run from left to right and stop at the first failure. Up to then any copied text
    // is still the row's, which is why one release serves all three cases.
    if (list == nullptr || !add_user_row_value(*info, &row) ||
        append_user_row(list, gco_id, &row) != 0) {
        release_user_row(&row);
        return -1;
    }
    return 0;
}

int get_nx_part_expressions(GCO_Data* slots, int gco_id, tag_t part, int* added)
{
    if (added != nullptr) *added = 0;
    if (slots == nullptr || gco_id < 0) return -1;
    // Kept outside the try block, so that when a later group throws, both handlers can still
    // report the rows of the last group that was finished.
    int rows = 0;
    bool room = true;
    // No NXOpen exception passes this function: each becomes a line on stdout, flushed at once,
    // and -1. Rows added before the exception stay in the list.
    try {
        room = add_part_expressions(slots, gco_id, &rows);
    } catch (const NXOpen::NXException& e) {
        std::printf("ERROR : Exception thrown in 'get_nx_part_expressions' for tag %d Message : "
                    "%s Code : %d\n",
                    static_cast<int>(part), e.Message().c_str(), e.ErrorCode());
        std::fflush(stdout);
        if (added != nullptr) *added = rows;
        return -1;
    } catch (...) {
        std::printf("ERROR : Unknown Exception thrown for get_nx_part_expressions, Tag %d\n",
                    static_cast<int>(part));
        std::fflush(stdout);
        if (added != nullptr) *added = rows;
        return -1;
    }
    if (added != nullptr) *added = rows;
    return room ? 0 : -1;
}

int add_expression_group_rows(GCO_Data* slots, int gco_id, int earlier_rows,
                              const std::vector<std::string>& equations, bool* full)
{
    GCO_Attributes* list = ensure_attribute_list(slots, gco_id);
    if (list == nullptr) return 0;
    const int before = list->count;
    std::string name, value;
    for (const std::string& equation : equations) {
        if (!split_equation(equation, &name, &value)) continue;
        // The list is fetched from the slot anew each time, so the loop does not depend on the
        // pointer staying the same across the writer's calls.
        if (has_user_row(slots[gco_id].attributes, earlier_rows, name)) continue;
        // Asked before the write, whose result is not used; this is how the caller learns that the
        // list, and not a single expression, ended the group.
        if (attribute_list_full(slots[gco_id].attributes, gco_id, name.c_str())) {
            if (full != nullptr) *full = true;
            break;
        }
        if (nx_read_debugging())
            print_debug_message("INFO : EXPRESSION : string = '%s' exp_name = '%s', exp_val_str "
                                "= '%s'\n",
                                equation.c_str(), name.c_str(), value.c_str());
        add_text_attribute_k_u(slots, gco_id, NX_ATTR_USER_CODE, name.c_str(), value.c_str(),
                               ATTR_UNKNOWN);
    }
    // Counted from the list itself, so equations passed over or not written are not included.
    return slots[gco_id].attributes->count - before;
}

int read_layer_categories_ug(GCO_Data* slots, int gco_id, tag_t part, int* added)
{
    if (added != nullptr) *added = 0;
    if (slots == nullptr || gco_id < 0) return -1;
    // Counting first lets the list grow once for all the rows, and lets the row limit refuse them
    // together before any is added.
    const int n = count_layer_categories(part);
    // Returns before a list is made, so a part without categories leaves the slot unchanged.
    if (n == 0) return 0;
    GCO_Attributes* list = ensure_attribute_list(slots, gco_id);
    if (list != nullptr && attribute_rows_refused(list, gco_id, n, "UG_LAYER_CAT")) return -1;
    if (list == nullptr || !reserve_rows(list, n)) {
        print_error_message("Error: in malloc/realloc for UG_LAYER_CAT attrs\n");
        return -1;
    }
    const int seen = add_category_rows(part, list, n);
    // A difference between the two cycles is only reported: the rows that were filled stay, *added
    // tells their number, and the result is still 0.
    if (seen != n)
        print_error_message("INFO : Attr mis-match (icount = %d, nlaycat = %d)\n", seen, n);
    if (added != nullptr) *added = seen;
    return 0;
}

int add_gdt_standard_ug(tag_t, GCO_Data* slots, int gco_id)
{
    if (slots == nullptr || gco_id < 0) return -1;
    int standard = 0;
    if (report_uf_failure("UF_GDT_ask_tolerancing_standard",
                          UF_GDT_ask_tolerancing_standard(&standard)) != 0)
        return -1;
    const int value = gdt_standard_value(standard);
    // A standard outside the table adds no row and still counts as success.
    if (value != 0)
        add_int_attribute_if_absent(slots, gco_id, NX_ATTR_GDT_STANDARD_CODE,
                                    NX_ATTR_GDT_STANDARD_NAME, value);
    return 0;
}

int add_layer_status_ug(GCO_Data* slots, int gco_id, tag_t part)
{
    char name[MAX_FSPEC_BUFSIZE] = "";
    // The name serves only the debug line, so a failure here leaves it empty and the layers are
    // read all the same.
    if (report_uf_failure("UF_PART_ask_part_name", UF_PART_ask_part_name(part, name)) != 0)
        name[0] = '\0';
    print_debug_message("INFO : Layer status for part %d '%s'\n", static_cast<int>(part), name);
    int flags[NX_LAYER_MAX];
    for (int i = 0; i < NX_LAYER_MAX; ++i) {
        int status = 0;
        // A layer NX cannot answer for counts as status 0 and so gets flag 0; the other layers
        // keep their places in the mask.
        if (report_uf_failure("UF_LAYER_ask_status",
                              UF_LAYER_ask_status(i + NX_LAYER_MIN, &status)) != 0)
            status = 0;
        flags[i] = status == NX_LAYER_STATUS_WORK || status == NX_LAYER_STATUS_SELECTABLE ||
                           status == NX_LAYER_STATUS_VISIBLE
                       ? 1
                       : 0;
        const int entry = i + 1;
        // Only the layout of the debug output: the first line holds indexes 0 to 8, the next 9 to
        // 18, and the last one ends at 255. The index printed is the layer number less one.
        const bool line_end = entry % 10 == 9 || entry == NX_LAYER_MAX;
        print_debug_message("%d(%d)%c", i, status, line_end ? '\n' : ' ');
    }
    return add_part_laymask_attr(slots, gco_id, NX_LAYER_MAX, flags);
}

int add_part_laymask_attr(GCO_Data* slots, int gco_id, int count, const int* flags)
{
    if (slots == nullptr || gco_id < 0) return -1;
    const GCO_Header* header = slots[gco_id].header;
    // The header is tested for null before its type is read; a slot without one is refused like
    // any entity that is neither design nor detail.
    if (header == nullptr ||
        (header->entity_type != GCO_DESIGN && header->entity_type != GCO_DETAIL))
        return -1;
    // An existing mask is kept, not updated, and the positive 1 sets this apart from the failures.
    if (has_code(slots, gco_id, NX_ATTR_PART_LAYMASK_CODE)) return 1;
    // flags must hold at least count entries, since only the pointer and the number are passed on.
    return add_named_int_array_attribute(slots, gco_id, NX_ATTR_PART_LAYMASK_CODE,
                                         NX_ATTR_PART_LAYMASK_NAME, count, flags);
}
