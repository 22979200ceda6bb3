// Datum axes as two-point strings, and what the datum, trace-line and surface readers share.
#include "nx/read/entities/datums.h"

#include <cmath>
#include <cstdio>

#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/display_props.h"
#include "nx/read/entities/datum_slots.h"
#include "nx/read/reader_environment.h"
#include "nx/read/wireframe.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

// --- Shared by the readers of this folder's datum and surface files.

int give_datum_header(GCO_Data* slot, int entity_type, int layer, char visible)
{
    // The record must already be in slot->entity, built as entity_type: the header is added
    // second, and a failure here undoes the record too.
    slot->header = create_entity_header(GCO_HEADER_FULL, entity_type, layer, GCO_REALM_MODEL, 'y',
                                        visible, 'n');
    if (slot->header != nullptr) return 0;
    // The callers raise their count only after a 0 from here, so the failed slot is the next free
    // one again and must not keep a record.
    drop_datum_record(slot, entity_type);
    return -1;
}

// The entity type picks the free routine, so it has to be the type the record was created with;
// the slot's header is not touched.
void drop_datum_record(GCO_Data* slot, int entity_type)
{
    if (slot->entity == nullptr) return;
    if (Gco_Free_Routine routine = gco_free_routine(entity_type); routine != nullptr)
        routine(&slot->entity);
    // With the pointer cleared, a second call on the same slot returns at the null test instead of
    // freeing twice.
    slot->entity = nullptr;
}

namespace {

// An NX-allocated text as a string, the text freed.
std::string take_nx_text(char* text)
{
    std::string s = text != nullptr ? text : "";
    // The copy in s is complete by now, so the NX memory can go; callers must not use their
    // pointer afterwards.
    UF_free(text);
    return s;
}

} // namespace

// An answer of 0 does not mean that a feature was found: an object outside any feature also gives
// 0, with feature left at NULL_TAG, so callers test both.
int ask_datum_feature(tag_t object, Datum_Feature* feature)
{
    *feature = Datum_Feature{};
    int status = UF_MODL_ask_object_feat(object, &feature->feature);
    if (status != 0) {
        feature->feature = NULL_TAG;
        return report_uf_failure("UF_MODL_ask_object_feat", status);
    }
    if (feature->feature == NULL_TAG) return 0;
    char* text = nullptr;
    // A failing type or name query is reported but does not fail the call; the text stays "". For
    // judge_axis an empty type holds no DATUM_AXIS, so such an axis counts as subordinate.
    status =
        report_uf_failure("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(feature->feature, &text));
    if (status == 0) feature->type = take_nx_text(text);
    // take_nx_text has freed the type's text; the pointer is reset so that a failing name query
    // cannot leave the old address in it.
    text = nullptr;
    status =
        report_uf_failure("UF_MODL_ask_feat_name", UF_MODL_ask_feat_name(feature->feature, &text));
    if (status == 0) feature->name = take_nx_text(text);
    return 0;
}

// Meant for positions only: the readers scale origins, ends and corners, while normals and
// directions keep their length.
void scale_datum_point(double point[3], double factor)
{
    for (int i = 0; i < 3; ++i) point[i] *= factor;
}

void write_datum_exception(const char* lead, tag_t tag, const char* message, int code)
{
    // No space is put between lead and tag, so the lead has to end with its own.
    std::printf("%s%d Message : %s Code : %d\n", lead, static_cast<int>(tag), message, code);
    std::fflush(stdout);
}

void write_datum_unknown_exception(const char* lead, tag_t tag)
{
    std::printf("%s%d\n", lead, static_cast<int>(tag));
    std::fflush(stdout);
}

// --- Datum axes.

namespace {

// Filled in stages by read_datum_axis_ug: visible from the display properties, then the points and
// length by axis_points, after which store_axis only reads it. Origin and end finish in output
// units; direction and length stay as they were before scaling.
struct Axis_Read {
    char visible = 'y';
    double origin[3] = {0, 0, 0};
    double direction[3] = {0, 0, 0};
    double end[3] = {0, 0, 0};
    double length = NX_READ_DATUM_AXIS_DEFAULT_LENGTH;
    int length_status = 0; // the box's status when neither size nor box was had
};

// The format must take four integers in this order: index, tag, type, subtype. list_relative_type
// serves the formats without a tag.
void list_object_type(const char* format, int index, tag_t object)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    print_debug_message(format, index, static_cast<int>(object), type, subtype);
}

// A parent feature's name and the objects it made.
void list_parent_feature(tag_t parent)
{
    char* name = nullptr;
    if (UF_MODL_ask_feat_name(parent, &name) == 0)
        print_debug_message("INFO :   '%s'\n", take_nx_text(name).c_str());
    int count = 0;
    tag_t* objects = nullptr;
    if (UF_MODL_ask_feat_object(parent, &count, &objects) != 0) return;
    print_debug_message("INFO :   and has %d feature object ids\n", count);
    for (int i = 0; i < count; ++i)
        list_object_type("INFO :  Obj %d (Tag %d) is type, stype (%d %d)\n", i, objects[i]);
    UF_free(objects);
}

// Debug listing only: a failure ends the listing and has no effect on whether the axis is read.
void list_references(tag_t feature)
{
    tag_t* parents = nullptr;
    char** descriptions = nullptr;
    int count = 0;
    if (report_uf_failure(
            "Failure to ask references_of_features",
            UF_MODL_ask_references_of_features(&feature, 1, &parents, &descriptions, &count)) != 0)
        return;
    print_debug_message("INFO : Feature Tag %d has %d parents\n", static_cast<int>(feature), count);
    for (int i = 0; i < count; ++i) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(parents[i], &type, &subtype);
        print_debug_message("INFO :    Parent %d (Tag %d) '%s' is type, stype (%d %d)\n", i,
                            static_cast<int>(parents[i]),
                            descriptions != nullptr && descriptions[i] != nullptr ? descriptions[i]
                                                                                  : "",
                            type, subtype);
        // Only a parent that is itself a feature can be asked for a feature name and its objects;
        // other parents get just the line above.
        if (type == UF_feature_type) list_parent_feature(parents[i]);
    }
    UF_free(parents);
    // The descriptions are an array of separately allocated strings, so they need the count and
    // their own free routine, unlike the plain tag array.
    UF_free_string_array(count, descriptions);
}

// A relative's line: its index, type and subtype.
void list_relative_type(const char* format, int index, tag_t object)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(object, &type, &subtype);
    print_debug_message(format, index, type, subtype);
}

// One side of the feature's relatives: its count, then each feature's type numbers, kind and name.
void list_relatives(const char* count_line, const char* type_line, const char* kind_line, int count,
                    const tag_t* features)
{
    print_debug_message(count_line, count);
    for (int i = 0; i < count; ++i) {
        list_relative_type(type_line, i, features[i]);
        char* kind = nullptr;
        char* name = nullptr;
        UF_MODL_ask_feat_type(features[i], &kind);
        UF_MODL_ask_feat_name(features[i], &name);
        // Both texts are copied and freed on each turn; a query that gave no text prints as ''.
        const std::string k = take_nx_text(kind), n = take_nx_text(name);
        print_debug_message(kind_line, k.c_str(), n.c_str());
    }
}

void list_feature_relatives(tag_t feature)
{
    int num_parents = 0, num_children = 0;
    tag_t* parents = nullptr;
    tag_t* children = nullptr;
    if (report_uf_failure("UF_MODL_ask_feat_relatives",
                          UF_MODL_ask_feat_relatives(feature, &num_parents, &parents, &num_children,
                                                     &children)) != 0)
        return;
    list_relatives("IFO : Num Parents = %d\n", "INFO : Parent %d Type (%d %d)\n",
                   "INFO : Parent - Type %s name '%s'\n", num_parents, parents);
    list_relatives("IFO : Num Children = %d\n", "INFO : Child %d Type (%d %d)\n",
                   "INFO : children - Type %s name '%s'\n", num_children, children);
    // list_relatives only reads the two arrays, so they are freed here, once both sides are
    // printed.
    UF_free(parents);
    UF_free(children);
}

// The slot of a string already read from the axis, or -1.
int string_of_axis(const GCO_Data* slots, int count, tag_t axis)
{
    // Finds what store_axis left behind: the axis tag in he_id on a string entity. The header is
    // tested for null before its type is read, as a slot may have none.
    for (int id = 0; id < count; ++id)
        if (slots[id].he_id == static_cast<int32_t>(axis) && slots[id].header != nullptr &&
            slots[id].header->entity_type == GCO_STRING)
            return id;
    return -1;
}

// The axis's length: its size, else its box's diagonal, else the default with the box's status.
void axis_length(tag_t axis, Axis_Read* a)
{
    double size = 0;
    const int status = UF_MODL_ask_daxis_size(axis, &size);
    if (status == 0) {
        a->length = size;
        print_debug_message("INFO : Datum Axis Length = %f\n", size);
        return;
    }
    // Having no size is no failure yet, since the box may still give a length; it is reported only
    // when debugging.
    if (nx_read_debugging()) report_uf_failure("UF_MODL_ask_daxis_size", status);
    double box[6] = {0, 0, 0, 0, 0, 0};
    const int box_status =
        report_uf_failure("UF_MODL_ask_bounding_box", UF_MODL_ask_bounding_box(axis, box));
    // The axis is still made, 100 part units long; the box's status travels in length_status and
    // becomes the reader's final answer.
    if (box_status != 0) {
        a->length = NX_READ_DATUM_AXIS_DEFAULT_LENGTH;
        a->length_status = box_status;
        return;
    }
    // The box holds one corner in 0..2 and the opposite one in 3..5. Corners (0,0,0) and (3,4,12)
    // give 9 + 16 + 144 = 169, so a length of 13.
    double sum = 0;
    for (int i = 0; i < 3; ++i) sum += (box[i + 3] - box[i]) * (box[i + 3] - box[i]);
    a->length = std::sqrt(sum);
}

// Origin, direction and end of the axis, in output units: 0, or -1.
int axis_points(tag_t axis, Axis_Read* a)
{
    const int status = UF_MODL_ask_datum_axis_parms(axis, a->origin, a->direction);
    if (status != 0) {
        // This status is an expected refusal and is not reported, but the axis is still not read.
        if (status != NX_status_no_axis_parms)
            report_uf_failure("UF_MODL_ask_datum_axis_parms", status);
        return -1;
    }
    axis_length(axis, a);
    // The end is worked out in part units and both points are scaled afterwards; scaling the
    // origin first would mix units. With origin (1,0,0), direction (0,0,1), length 100 and factor
    // 25.4, the end is (1,0,100), then (25.4,0,2540).
    for (int i = 0; i < 3; ++i) a->end[i] = a->origin[i] + a->direction[i] * a->length;
    const double factor = nx_length_factor();
    scale_datum_point(a->origin, factor);
    scale_datum_point(a->end, factor);
    print_debug_message("     :         Pt (%f %f %f)\n", a->origin[0], a->origin[1], a->origin[2]);
    print_debug_message("INFO : Datum Axis Org (%f %f %f)\n", a->origin[0], a->origin[1],
                        a->origin[2]);
    print_debug_message("     :         Normal (%f %f %f)\n", a->direction[0], a->direction[1],
                        a->direction[2]);
    print_debug_message("     :         Pt 2   (%f %f %f)\n", a->end[0], a->end[1], a->end[2]);
    return 0;
}

// The string into the next free slot: 0, or -1 when it cannot be made.
int store_axis(tag_t axis, int layer, const Axis_Read& a, GCO_Data* slots, int* count)
{
    // There is no capacity to check against here: the caller must leave room for one more slot.
    const int id = *count;
    GCO_Data& slot = slots[id];
    slot.entity = create_string(GCO_STRING_SEGMENT, a.origin[0], a.origin[1], a.origin[2], a.end[0],
                                a.end[1], a.end[2], GCO_STRING_END);
    // The null test comes first, so a header is only made for a string that exists; if the header
    // fails, give_datum_header has already freed the string.
    if (slot.entity == nullptr || give_datum_header(&slot, GCO_STRING, layer, a.visible) != 0) {
        print_error_message("Error - no string for datum axis (tag %d)\n", static_cast<int>(axis));
        return -1;
    }
    slot.he_id = static_cast<int32_t>(axis);
    // The string counts from here on, so an attribute that fails below gives -1 with the string
    // kept in the slots.
    ++*count;
    return add_named_text_attribute(slots, id, GCO_ATTR_CSYS_TYPE_CODE, NX_READ_CSYS_TYPE_NAME,
                                    NX_READ_AXIS_CSYS_TYPE) == 0
               ? 0
               : -1;
}

// Whether the axis is a stand-alone DATUM_AXIS not read yet: 0 to read it, else the answer.
int judge_axis(tag_t axis, const GCO_Data* slots, int count, bool* read_it)
{
    *read_it = false;
    char name[UF_OBJ_NAME_BUFSIZE] = "";
    int length = 0;
    get_object_name_ug(&axis, &length, name);
    Datum_Feature f;
    const int status = ask_datum_feature(axis, &f);
    // An axis that belongs to no feature is passed over with answer 0, which is why read_it is
    // needed to tell this from an axis to be read.
    if (status != 0 || f.feature == NULL_TAG) return status;
    print_debug_message(
        "INFO : Datum Axis (Type %s) Tag %d has name '%s' and feature tag %d '%s'\n",
        f.type.c_str(), static_cast<int>(axis), name, static_cast<int>(f.feature), f.name.c_str());
    // A substring test, so any feature type containing DATUM_AXIS passes; an axis made by another
    // kind of feature is refused with -1.
    if (f.type.find("DATUM_AXIS") == std::string::npos) {
        print_debug_message("INFO : Subordinate Datum Axis - NOT processed\n");
        return -1;
    }
    // Keeps a second request for the same axis from adding a duplicate string.
    if (const int id = string_of_axis(slots, count, axis); id >= 0) {
        print_debug_message("INFO : Datum Axis already processed at gco id %d\n", id);
        return -1;
    }
    print_debug_message("INFO : Standalone Datum Axis - to be processed\n");
    if (nx_read_debugging()) {
        list_references(f.feature);
        list_feature_relatives(f.feature);
    }
    *read_it = true;
    return 0;
}

} // namespace

// Nothing is written to the slots until judge_axis and axis_points have both accepted the axis, so
// a refusal by either leaves slots and count as they were.
int read_datum_axis_ug(tag_t tag, int layer, GCO_Data* slots, int* count)
{
    if (slots == nullptr || count == nullptr || *count < 0) return -1;
    Axis_Read a;
    UF_OBJ_disp_props_t props;
    if (report_uf_failure("UF_OBJ_ask_display_properties",
                          UF_OBJ_ask_display_properties(tag, &props)) != 0)
        return -1;
    if (props.blank_status == UF_OBJ_BLANKED) a.visible = 'n';
    bool read_it = false;
    const int judged = judge_axis(tag, slots, *count, &read_it);
    if (!read_it) return judged;
    if (axis_points(tag, &a) != 0) return -1;
    if (store_axis(tag, layer, a, slots, count) != 0) return -1;
    // Nonzero when the default length was used, although the string has been added and counted;
    // callers cannot take every nonzero answer to mean that nothing was stored.
    return a.length_status;
}
