/*
 * Reads NX user attributes into rows of a slot's attribute list: a single attribute gives one row,
 * an array one row of many values. get_ug_attr sets up one iterator, picks the object or its
 * feature as the source and passes both to read_attribute_passes, which loads one attribute at a
 * time into a shared info. For an array, read_attribute_array_ug moves the same iterator past the
 * array's entries, so the loop must know whether info already holds the next attribute.
 */
#include "nx/read/attributes/user_attributes.h"

#include <string>

#include "addin/options/addin_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/attributes/attribute_rows.h"
#include "nx/read/attributes/part_attributes.h"
#include "nx/read/display_props.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "runtime/messages.h"

namespace {

// Whether the object's feature lends the object its attributes when it has none of its own.
bool takes_feature_attributes(tag_t tag, const GCO_Data& slot)
{
    int type = 0, subtype = 0;
    // When NX cannot tell the type, the object counts as one without attributes, and get_ug_attr
    // still returns 0.
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(tag, &type, &subtype)) != 0)
        return false;
    if (type == NX_ATTR_NO_FEATURE_TYPE) return false;
    if (type == UF_component_type && subtype == UF_part_occurrence_subtype) return false;
    if (slot.header != nullptr && slot.header->usage != DRAFT_USAGE_NORMAL) return false;
    return is_attribute_feature_type_ug(type) != 0;
}

// The feature whose attributes stand in for the object's, and their count; NULL_TAG when there
// is none to take. *failed when NX cannot count them.
tag_t attribute_feature(tag_t tag, const GCO_Data& slot, const UF_ATTR_iterator_s& it, int* count,
                        bool* failed)
{
    *count = 0;
    if (!takes_feature_attributes(tag, slot)) return NULL_TAG;
    tag_t feature = NULL_TAG;
    // A missing feature, or a failed request for it, leaves *failed unset, so the caller reports
    // success with nothing added. Only a failed count below sets it.
    if (report_uf_failure("UF_MODL_ask_object_feat", UF_MODL_ask_object_feat(tag, &feature)) != 0 ||
        feature == NULL_TAG)
        return NULL_TAG;
    // The object was counted with this same iterator, so the null-value and system options filter
    // the feature's attributes alike.
    if (report_uf_failure("UF_ATTR_count_user_attributes",
                          UF_ATTR_count_user_attributes(feature, &it, count)) != 0) {
        *failed = true;
        return NULL_TAG;
    }
    if (*count > 0)
        print_debug_message("INFO : UG ent (feat tag) %d UF_ATTR_count_user_attributes return %d "
                            "attrs\n",
                            static_cast<int>(feature), *count);
    return *count > 0 ? feature : NULL_TAG;
}

// The passes of get_ug_attr over the source's attributes: single ones and arrays as rows. False
// when the list's room ended the reading.
bool read_attribute_passes(GCO_Data* slots, int gco_id, tag_t source, UF_ATTR_iterator_s* it,
                           UF_ATTR_info_s* info, int count)
{
    logical found = 0;
    if (report_uf_failure("UF_ATTR_get_user_attribute",
                          UF_ATTR_get_user_attribute(source, it, info, &found)) != 0)
        return true;
    bool held = found != 0; // info holds an attribute this pass takes
    bool room = true;
    // count is an upper limit on the passes, since an array can use up several attributes in one.
    // With A, the array entries B[0] and B[1], then C, and a count of 4: pass 0 adds A, pass 1
    // fetches B[0], takes both entries and leaves C held, pass 2 adds C without a fetch, and pass
    // 3 finds nothing and ends the loop.
    for (int pass = 0; pass < count; ++pass) {
        if (!held) {
            found = 0;
            if (report_uf_failure("UF_ATTR_get_next_user_attribute",
                                  UF_ATTR_get_next_user_attribute(it, info, &found)) != 0 ||
                found == 0)
                break;
        }
        held = false;
        // Tested while info still has its title for the error line. held is already false here, so
        // after the loop it is room that gets the strings freed.
        if (attribute_list_full(slots[gco_id].attributes, gco_id, info->title)) {
            room = false;
            break;
        }
        const bool titled = info->title != nullptr && info->title[0] != '\0';
        // An array leaves the first attribute after it in info for the next pass.
        if (titled && info->array != 0 &&
            read_attribute_array_ug(slots, gco_id, info, it, source) == 0) {
            held = info->title != nullptr;
            continue;
        }
        if (titled && info->array == 0) add_user_attribute_ug(slots, gco_id, info);
        // Reached by single attributes, untitled ones and an array entry whose reader returned -1;
        // that entry is dropped and the next pass fetches the one after it.
        UF_ATTR_free_user_attribute_info_strings(info);
    }
    if (held || !room) UF_ATTR_free_user_attribute_info_strings(info);
    return room;
}

// The values of the array's entries of the first title onto the row, each of the row's kind
// (no more than a row can hold); info then holds the first attribute after them, or none.
void take_array_values(UF_ATTR_info_s* info, UF_ATTR_iterator_s* it, int gco_id,
                       const std::string& title, Nx_User_Row* row)
{
    bool reported = false;
    while (info->title != nullptr && title == info->title) {
        // An entry of another kind than the row's gives no value but is still consumed. The kind
        // is read before info's strings are freed.
        const bool same_kind = nx_attribute_letter(*info) == row->letter;
        // A full row does not stop the loop: the remaining entries must still be drawn from the
        // iterator, or the next pass would meet them as a new array of the same title. The error
        // is printed once per array.
        if (row->cells.size() >= static_cast<size_t>(GCO_MAX_INT16_COUNT)) {
            if (!reported)
                print_error_message("Error - array attribute '%s' of gco id %d holds more than "
                                    "%d values - the rest are not added\n",
                                    title.c_str(), gco_id, GCO_MAX_INT16_COUNT);
            reported = true;
        } else if (same_kind && !add_user_row_value(*info, row)) {
            print_error_message("Error: in malloc/realloc for array attribute '%s'\n",
                                title.c_str());
        }
        UF_ATTR_free_user_attribute_info_strings(info);
        logical found = 0;
        if (report_uf_failure("UF_ATTR_get_next_user_attribute",
                              UF_ATTR_get_next_user_attribute(it, info, &found)) != 0 ||
            found == 0)
            return;
    }
}

} // namespace

int get_ug_attr(GCO_Data* slots, int gco_id, tag_t tag, int* added)
{
    if (added != nullptr) *added = 0;
    if (slots == nullptr || gco_id < 0) return -1;
    UF_ATTR_iterator_s it;
    if (report_uf_failure("UF_ATTR_init_user_attribute_iterator",
                          UF_ATTR_init_user_attribute_iterator(&it)) != 0)
        return 0;
    // Both options go onto the iterator before the count, so that counting and reading select the
    // same attributes.
    it.unset = addin_options.body.read_null_value_attrs != 0 ? 1 : 0;
    it.system = addin_options.body.read_system_attrs != 0 ? 1 : 0;
    int count = 0;
    if (report_uf_failure("UF_ATTR_count_user_attributes",
                          UF_ATTR_count_user_attributes(tag, &it, &count)) != 0) {
        UF_ATTR_free_user_attribute_iterator_strings(&it);
        return -1;
    }
    tag_t source = tag;
    if (count == 0) {
        bool failed = false;
        source = attribute_feature(tag, slots[gco_id], it, &count, &failed);
        if (failed) {
            UF_ATTR_free_user_attribute_iterator_strings(&it);
            return -1;
        }
    }
    bool room = true;
    UF_ATTR_info_s info;
    if (source != NULL_TAG && count > 0 &&
        report_uf_failure("UF_ATTR_init_user_attribute_info",
                          UF_ATTR_init_user_attribute_info(&info)) == 0 &&
        (info.system == 0 || addin_options.body.read_system_attrs != 0)) {
        GCO_Attributes* list = ensure_attribute_list(slots, gco_id);
        const int before = list != nullptr ? list->count : 0;
        if (list != nullptr) room = read_attribute_passes(slots, gco_id, source, &it, &info, count);
        // Counts rows, not values: an array of five values adds one. Rows added before the list
        // ran full are included, though the result is then -1.
        if (added != nullptr && list != nullptr) *added = slots[gco_id].attributes->count - before;
    }
    UF_ATTR_free_user_attribute_iterator_strings(&it);
    return room ? 0 : -1;
}

int read_attribute_array_ug(GCO_Data* slots, int gco_id, UF_ATTR_info_s* info,
                            UF_ATTR_iterator_s* iterator, tag_t tag)
{
    if (slots == nullptr || gco_id < 0 || info == nullptr || iterator == nullptr) return -1;
    // A copy, because take_array_values frees info's strings while it still compares titles.
    const std::string title = info->title != nullptr ? info->title : "";
    log_nx_attribute(*info, true);
    Nx_User_Row row;
    // Each return of -1 comes before the iterator moves, so info still holds the entry that the
    // caller then frees.
    if (!start_user_row(*info, &row)) return -1;
    GCO_Attributes* list = ensure_attribute_list(slots, gco_id);
    if (list == nullptr || attribute_list_full(list, gco_id, title.c_str())) return -1;
    take_array_values(info, iterator, gco_id, title, &row);
    // A failed append still gives 0, because info has already moved on to the attribute after the
    // array. With -1 the caller would free that attribute unread.
    if (append_user_row(slots[gco_id].attributes, gco_id, &row) != 0) {
        print_error_message("Error - array attribute '%s' of NX tag %d not added to gco id %d\n",
                            title.c_str(), static_cast<int>(tag), gco_id);
        release_user_row(&row);
    }
    return 0;
}

int read_linked_body_attributes_ug(GCO_Data* slots, int gco_id, tag_t source_body, int* added)
{
    if (added != nullptr) *added = 0;
    if (slots == nullptr || gco_id < 0) return -1;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&source_body, &length, name);
    print_debug_message("<FEAT> - body tag = %d name = %s\n", static_cast<int>(source_body), name);
    // The name serves the debug line only. On failure *added keeps the 0 set at the start.
    const Object_Attributes_Read r = read_object_attributes(slots, gco_id, source_body, false);
    if (r.status != 0) return -1;
    if (added != nullptr) *added = r.rows;
    return r.rows;
}

int is_attribute_feature_type_ug(int nx_type)
{
    // Curves, sketches and datums only: a solid body without attributes gets none from its
    // feature.
    switch (nx_type) {
    case UF_line_type:
    case UF_circle_type:
    case UF_conic_type:
    case UF_spline_type:
    case UF_sketch_type:
    case UF_datum_axis_type:
    case UF_datum_plane_type: return 1;
    default: return 0;
    }
}
