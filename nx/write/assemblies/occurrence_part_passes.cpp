// The occurrence passes over the part through the function interface: layer states from the
// design's layer mask, the model reference set, and instance attributes copied to part
// occurrences.
#include "nx/write/assemblies/occurrence_passes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "nx/write/assemblies/ref_set_names.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_occurrence_data.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/messages.h"

namespace {

constexpr int MEMBERS_PER_LINE = 10;
constexpr const char* MATERIAL_TITLE = "MATERIAL";
// An attribute titled exactly "MATERIAL" on the instance is written to the occurrence as
// "MATERIAL_"; every other title is kept as it is.
constexpr const char* MATERIAL_OCC_TITLE = "MATERIAL_";
constexpr logical ATTR_UPDATE = 1;

bool debug()
{
    return nx_write_environment.debug;
}

// --- The model reference set.

// The default's name: 0 and the name ("" for an empty value), or the status with its lines.
int default_refset_name(std::string* name)
{
    char* value = nullptr;
    const int s = UF_get_customer_default(NX_MODEL_REFSET_DEFAULT, 0, &value);
    if (s != 0) {
        print_error_message("ERROR - rc %d from UF_get_customer_default (Model Reference Set) \n",
                            s);
        // An unset default gets its own plain line, and other statuses go to report_uf_failure.
        // Either way the status goes back to check_model_ref_set_ug, which then stops before it
        // looks for a set in the part.
        if (s == NX_CUSTOMER_DEFAULT_UNSET)
            print_error_message("ERROR : No customer Model reference set has been supplied\n");
        else
            report_uf_failure("UF_get_customer_default", s);
        UF_free(value);
        return s;
    }
    // An empty value leaves *name as the caller passed it and still returns 0, so a part that
    // already has a model set can be processed without any default name.
    if (value != nullptr && value[0] != '\0') {
        *name = value;
        if (debug()) print_debug_message("<DEBUG> - Default model ref set is '%s'\n", value);
    }
    // The value is released only after it has been copied into *name and printed.
    UF_free(value);
    return 0;
}

// Trace output only: find_model_refset calls it when debug is on, and a failed query prints
// nothing and changes no result.
void list_model_refset(tag_t set)
{
    char name[NX_REFSET_NAME_MAX + 1] = {};
    double origin[3] = {0, 0, 0}, m[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
    int n = 0;
    tag_t* members = nullptr;
    if (UF_ASSEM_ask_ref_set_data(set, name, origin, m, &n, &members) != 0) return;
    print_debug_message("Model refset tag = %d, UF_reference_design_model_subtype : %s\n", set,
                        name);
    print_debug_message("origin = %f %f %f\n", origin[0], origin[1], origin[2]);
    print_debug_message("matrix = %f %f %f\n", m[0], m[1], m[2]);
    print_debug_message("         %f %f %f\n", m[3], m[4], m[5]);
    print_debug_message("         %f %f %f\n", m[6], m[7], m[8]);
    print_debug_message("Num ref set members = %d\n", n);
    for (int i = 0; i < n; ++i) {
        // The line ends after every tenth member and after the last. With n = 12 the breaks follow
        // i = 9 and i = 11; with n = 10 both conditions meet at i = 9 and give one break.
        const bool line_end = (i + 1) % MEMBERS_PER_LINE == 0 || i + 1 == n;
        print_message_continuation("%d%c", members[i], line_end ? '\n' : ' ');
    }
    UF_free(members);
}

// The part's first reference set of the model subtype (its name into *name), or NULL_TAG.
tag_t find_model_refset(tag_t part, std::string* name)
{
    // The tag is both input and output of the cycle call: NULL_TAG starts the cycle, and the tag
    // of the last set found continues it. Changing it inside the loop would lose the position.
    tag_t set = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_reference_set_type, &set) == 0 && set != NULL_TAG) {
        char text[UF_OBJ_NAME_BUFSIZE] = {};
        // A set whose name can't be read is still considered, with an empty name.
        if (UF_OBJ_ask_name(set, text) != 0) text[0] = '\0';
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(set, &type, &subtype);
        if (debug())
            print_debug_message("ref tag %d is type %d, subtype %d, name '%s'\n", set, type,
                                subtype, text);
        // The cycle selects by type alone, so the subtype is what tells a model set from other
        // reference sets. The first match ends the search, and later model sets are not looked at.
        if (subtype != UF_reference_design_model_subtype) continue;
        *name = text;
        if (debug()) list_model_refset(set);
        return set;
    }
    return NULL_TAG;
}

// The part's solid and sheet bodies that are no occurrences and, for a set that existed, are not
// yet in a set of its name.
std::vector<tag_t> bodies_to_add(tag_t part, const std::string& name, bool existed)
{
    std::vector<tag_t> bodies;
    tag_t body = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, UF_solid_type, &body) == 0 && body != NULL_TAG) {
        int type = 0, subtype = 0, body_type = 0;
        UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
        // UF_solid_type also covers faces and edges, so the subtype is tested first and the body
        // type is asked only for real bodies. A body whose type can't be read is left out.
        if (subtype != UF_solid_body_subtype || UF_MODL_ask_body_type(body, &body_type) != 0 ||
            (body_type != NX_BODY_TYPE_SOLID && body_type != NX_BODY_TYPE_SHEET))
            continue;
        if (UF_ASSEM_is_occurrence(body)) {
            print_debug_message("<DEBUG> - solid tag %d is an occurence - skipping\n", body);
            continue;
        }
        // Membership is tested by set name, not by tag, so name must be that of the set found. Any
        // result other than 0 leaves the body out. A set just created has no members, so the test
        // is skipped for it.
        if (existed && is_ref_set_member_named_ug(body, name.c_str()) != 0) continue;
        bodies.push_back(body);
    }
    return bodies;
}

// --- Instance attributes.

std::string time_text(const UF_ATTR_info_s& info)
{
    char text[32];
    // The two integers are joined by a space, so {120, 45} becomes "120 45". Two 32-bit values
    // take at most 11 characters each, which with the space and the terminator makes 24 of the 32
    // bytes.
    std::snprintf(text, sizeof text, "%d %d", info.value.value.time[0], info.value.value.time[1]);
    return text;
}

// One attribute onto the occurrence unless locked there: the set call's status, or 0.
int copy_one(const UF_ATTR_info_s& info, tag_t part_occ)
{
    const char* title =
        std::strcmp(info.title, MATERIAL_TITLE) == 0 ? MATERIAL_OCC_TITLE : info.title;
    // An array element keeps its own index, so an array is copied element by element through
    // separate calls.
    const int index = info.array ? info.index : UF_ATTR_NOT_ARRAY;
    logical locked = 0;
    int s = UF_ATTR_get_user_attribute_lock_with_title_and_type(part_occ, title, info.type, index,
                                                                &locked);
    const char* context = "UF_ATTR_get_user_attribute_lock_with_title_and_type";
    // A lock counts as success: the occurrence keeps its own value and the caller sees 0.
    if (s == 0 && locked) {
        print_debug_message("INFO :    '%s' is locked on occurrence %d - kept\n", title, part_occ);
        return 0;
    }
    // If the lock query failed, no value is set, and context still names that query, so the report
    // below blames the right call. Each branch changes context before its own call for the same
    // reason.
    if (s == 0) {
        const UF_ATTR_value_s& v = info.value;
        if (info.type == UF_ATTR_integer) {
            context = "UF_ATTR_set_integer_user_attribute";
            s = UF_ATTR_set_integer_user_attribute(part_occ, title, index, v.value.integer,
                                                   ATTR_UPDATE);
        } else if (info.type == UF_ATTR_real) {
            context = "UF_ATTR_set_real_user_attribute";
            s = UF_ATTR_set_real_user_attribute(part_occ, title, index, v.value.real, ATTR_UPDATE);
        } else if (info.type == UF_ATTR_time) {
            context = "UF_ATTR_set_string_time_user_attribute";
            s = UF_ATTR_set_string_time_user_attribute(part_occ, title, index,
                                                       time_text(info).c_str(), ATTR_UPDATE);
        } else {
            // This branch takes whatever is not integer, real or time. That is right only because
            // copied_type lets just one more type through, the string; a type added there needs
            // its own branch here, or its value would be read as a string pointer.
            context = "UF_ATTR_set_string_user_attribute";
            s = UF_ATTR_set_string_user_attribute(part_occ, title, index, v.value.string,
                                                  ATTR_UPDATE);
        }
    }
    if (s != 0) return report_part_attr_failure_ug(context, s, title, ask_occ_ditto_id(part_occ));
    print_debug_message("INFO :    '%s' (type %d, index %d) copied to occurrence %d\n", title,
                        info.type, index, part_occ);
    return 0;
}

// The gate in front of copy_one. Types not listed here are passed over without affecting the
// result.
bool copied_type(int type)
{
    return type == UF_ATTR_integer || type == UF_ATTR_real || type == UF_ATTR_time ||
           type == UF_ATTR_string;
}

// Handles the occurrence itself first and then its children, depth first. All levels share the one
// *result.
void copy_instance_attrs_below_ug(tag_t part_occ, int* result)
{
    char part_name[MAX_FSPEC_BUFSIZE] = {}, refset[NX_REFSET_NAME_BUFSIZE] = {};
    char instance_name[UF_OBJ_NAME_BUFSIZE] = {};
    double origin[3], matrix[9], transform[4][4];
    const tag_t instance = UF_ASSEM_ask_inst_of_part_occ(part_occ);
    // The component data serves the trace lines only, so a failure here doesn't stop the copying;
    // instance_name then stays empty in the leaf line.
    if (UF_ASSEM_ask_component_data(part_occ, part_name, refset, instance_name, origin, matrix,
                                    transform) == 0) {
        print_debug_message("DEBUG: UF_ASSEM_ask_component_data for comp %d :\n", part_occ);
        print_debug_message("     :   refset_name = %s\n", refset);
        print_debug_message("     :   part_name = %s, instance = %d, instance_name = %s\n",
                            part_name, instance, instance_name);
    }
    print_debug_message("UF_ASSEM_ask_inst_of_part_occ gives inst = %d\n", instance);
    // The root has no instance, so nothing to copy. A failed copy stays the result: an instance
    // copied later does not make it a success.
    if (instance != NULL_TAG) {
        const int copied = copy_instance_attrs_to_occ_ug(instance, part_occ);
        // Copies returning 0, 5, 0, 7 in turn leave *result at 0, 5, 5, 7: a later failure
        // replaces an earlier one, a later success does not.
        if (copied != 0 || *result == 0) *result = copied;
    }
    tag_t* children = nullptr;
    const int n = UF_ASSEM_ask_part_occ_children(part_occ, &children);
    if (n <= 0) print_debug_message("INFO : leaf node '%s', tag %d\n", instance_name, part_occ);
    for (int i = 0; i < n; ++i) copy_instance_attrs_below_ug(children[i], result);
    // Each level frees its own array, and only after the recursion, because the loop reads it
    // between descents.
    UF_free(children);
}

} // namespace

int set_layer_status_from_mask_ug(const int* states, int n)
{
    // A missing mask or one of another length changes no layer and is not reported as an error.
    if (states == nullptr || n != LAYER_MASK_VALUES) return 0;
    std::vector<UF_LAYER_status_info_s> table(LAYER_MASK_VALUES);
    bool work_given = false;
    for (int i = 0; i < LAYER_MASK_VALUES; ++i) {
        // Layers count from 1, the mask from 0: states[0] belongs to layer 1.
        table[i].layer_number = i + 1;
        if (states[i] != LAYER_FLAG_SHOWN)
            table[i].layer_status = NX_LAYER_STATUS_INVISIBLE;
        else
            table[i].layer_status = work_given ? NX_LAYER_STATUS_SELECTABLE : NX_LAYER_STATUS_WORK;
        // Must follow the choice above; set earlier, it would make the first shown layer
        // selectable and leave no work layer in the table.
        work_given = work_given || states[i] == LAYER_FLAG_SHOWN;
    }
    return report_uf_failure("UF_LAYER_set_many_layers_status",
                             UF_LAYER_set_many_layers_status(LAYER_MASK_VALUES, table.data()));
}

int check_model_ref_set_ug(tag_t part)
{
    if (debug())
        print_debug_message("\n<INFO> - Checking solid ref set info for part tag %d\n", part);
    std::string name;
    // The default is read even if the part already has a model set, so a failure here ends the
    // pass in both cases.
    if (const int s = default_refset_name(&name); s != 0) return s;
    std::string model_name;
    tag_t set = find_model_refset(part, &model_name);
    const bool existed = set != NULL_TAG;
    // The existing set's own name replaces the default, because bodies_to_add looks up membership
    // by this name.
    if (existed) name = model_name;
    if (!existed && name.empty()) {
        print_error_message("No Model Reference sets exist, and no default name specified\n");
        print_error_message("==> No reference set body processing done\n");
        return MODEL_REFSET_NONE;
    }
    if (!existed) {
        if (debug()) {
            print_debug_message("No model ref sets found, creating default named '%s'\n",
                                name.c_str());
            print_debug_message(" length = %d\n", static_cast<int>(name.size()));
        }
        const double origin[3] = {0, 0, 0}, identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        const int s = report_uf_failure(
            "UF_ASSEM_create_ref_set",
            UF_ASSEM_create_ref_set(name.c_str(), origin, identity, nullptr, 0, &set));
        if (s != 0) return s;
    }
    const std::vector<tag_t> bodies = bodies_to_add(part, name, existed);
    // Nothing to add is a success; a set created above then stays in the part, empty.
    if (bodies.empty()) return 0;
    return report_uf_failure(
        "UF_ASSEM_add_ref_set_members",
        UF_ASSEM_add_ref_set_members(set, static_cast<int>(bodies.size()), bodies.data()));
}

// Only the part is used. A part without a root occurrence has nothing to copy and gives 0.
int copy_instance_attrs_ug(GCO_Data*, int, tag_t part)
{
    const tag_t root = UF_ASSEM_ask_root_part_occ(part);
    int result = 0;
    if (root != NULL_TAG) copy_instance_attrs_below_ug(root, &result);
    return result;
}

int copy_instance_attrs_to_occ_ug(tag_t instance, tag_t part_occ)
{
    UF_ATTR_iterator_s iterator;
    int count = 0;
    // A return of -1 means that the attributes could not be listed, so no copy was tried.
    if (UF_ATTR_init_user_attribute_iterator(&iterator) != 0) return -1;
    iterator.unset = 1; // null attributes are visited, to be said
    if (UF_ATTR_count_user_attribute_titles(instance, &iterator, &count) != 0) return -1;
    print_debug_message("INFO : NX ent %d UF_ATTR_count_user_attribute_titles on instance return "
                        "%d attrs\n",
                        instance, count);
    // The count serves only this early exit and the trace; the loop below ends on found.
    if (count == 0) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(instance, &type, &subtype);
        print_debug_message("INFO : Obj %d is type (%d, %d)\n", instance, type, subtype);
        return 0;
    }
    int result = 0;
    UF_ATTR_info_s info;
    UF_ATTR_init_user_attribute_info(&info);
    logical found = 0;
    int s = UF_ATTR_get_user_attribute(instance, &iterator, &info, &found);
    while (s == 0 && found) {
        if (copied_type(info.type))
            result = copy_one(info, part_occ);
        else if (info.type == UF_ATTR_null)
            print_debug_message("INFO :    NULL value\n");
        // The strings in info must be released before the next call refills it, and after
        // copy_one, which still reads the title and the value from them.
        UF_ATTR_free_user_attribute_info_strings(&info);
        s = UF_ATTR_get_next_user_attribute(&iterator, &info, &found);
    }
    UF_ATTR_free_user_attribute_iterator_strings(&iterator);
    return result;
}
