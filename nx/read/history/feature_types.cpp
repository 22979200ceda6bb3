/*
 * Sorts an NX feature into a history class by comparing its type text, and for one type its name,
 * with fixed tables, and turns a feature's boolean into a csol operation code. feature_type_id
 * first swaps in the master's type and name when the feature is the first of its instance set,
 * which it learns through get_first_instance_tag, and then classifies the resulting text. Nothing
 * is kept between calls; the reader environment supplies the debug switch and the switch that
 * turns extracted bodies off. A failed NX query is reported, and classification goes on with the
 * text already held.
 */
#include "nx/read/history/feature_types.h"

#include <cstring>
#include <string>

#include "gco/store/csg_records.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// The types each class takes, tested in this order; "SWP104" is a primitive by its name only.
constexpr const char* PRIMITIVE_TYPES[] = {
    "CYLINDER",   "SPHERE", "CONE",          "TORUS",  "BLOCK",      "EXTRUDE",         "SKIN",
    "BREP",       "SEW",    "THICKEN_SHEET", "FLANGE", "THRU_CURVE", "THRU_CURVE_MESH", "PROMOTION",
    "LINKED_BODY"};
// Kept out of PRIMITIVE_TYPES because it counts as a primitive only while off_extract_body is not
// set; otherwise no later table takes it and it ends as FEAT_UNSUPPORTED.
constexpr const char* EXTRACT_BODY_TYPE = "EXTRACT_BODY";
// These are prefixes, so a name such as "EXTRUDED(3)" matches "EXTRUDED"; the type tables are
// compared as whole strings.
constexpr const char* SWEEP_PRIMITIVE_NAMES[] = {"REVOLVED", "SWEEP", "CABLE", "EXTRUDED"};
constexpr const char* BOOLEAN_TYPES[] = {"META", "PATCH"};
constexpr const char* OPERATION_TYPES[] = {
    "BOSS",          "BLEND",         "FACE_BLEND", "SIMPLE HOLE", "CBORE_HOLE",      "CSUNK_HOLE",
    "TRIM_SHT",      "OFFSET",        "HOLLOW",     "RECT_GROOVE", "BALL_END_GROOVE", "U_GROOVE",
    "MIRROR",        "SCALE",         "TAPER",      "RECT_PAD",    "RECT_POCKET",     "CYL_POCKET",
    "RECT_SLOT",     "BALL_END_SLOT", "U_SLOT",     "T_SLOT",      "DOVE_TAIL_SLOT",  "INSTANCE",
    "CIRCULAR_ISET", "LINEAR_ISET",   "CHAMFER"};
constexpr const char* NOT_PROCESSED_TYPE = "SUBDIVIDE_FACE";
constexpr const char* FIRST_INSTANCE_MARK = "INSTANCE[0]";
constexpr const char* UNITE_NAME = "UNITE";
constexpr const char* SUBTRACT_NAME = "SUBTRACT";
constexpr const char* INTERSECT_NAME = "INTERSECT";

// Taking the array by reference lets N follow the table, so a type can be added to a table without
// a count to keep in step.
template <std::size_t N>
bool is_one_of(const std::string& text, const char* const (&names)[N])
{
    for (const char* n : names)
        if (text == n) return true;
    return false;
}

bool begins_with(const std::string& text, const char* prefix)
{
    // rfind with position 0 can match only at the very start, so the rest of the text is not
    // searched.
    return text.rfind(prefix, 0) == 0;
}

bool is_primitive(const std::string& type, const std::string& name)
{
    if (is_one_of(type, PRIMITIVE_TYPES)) return true;
    if (type == EXTRACT_BODY_TYPE) return !nx_reader_environment.off_extract_body;
    // From here on the type alone does not decide: the name must begin with one of the sweep
    // names, or the feature falls through to the other classes.
    if (type != NX_FEATURE_REVOLUTION) return false;
    for (const char* n : SWEEP_PRIMITIVE_NAMES)
        if (begins_with(name, n)) return true;
    return false;
}

int class_of_type(const std::string& type, const std::string& name)
{
    // The first match wins, so a type placed in two tables would take the class tested earlier.
    if (is_primitive(type, name)) return FEAT_PRIM;
    if (is_one_of(type, BOOLEAN_TYPES)) return FEAT_BOOL;
    if (is_one_of(type, OPERATION_TYPES)) return FEAT_OPER;
    if (type == NOT_PROCESSED_TYPE) return FEAT_NOPROCESS;
    return FEAT_UNSUPPORTED;
}

// The type and name NX gives a feature ("" where it cannot); 0 when both were answered.
int ask_type_and_name(tag_t feature, std::string* type, std::string* name)
{
    // Both queries run even if the first fails, and a pointer left null becomes "". When both
    // fail, the status of the type query is the one returned.
    char* t = nullptr;
    char* n = nullptr;
    const int type_status =
        report_uf_failure("Failure to ask feature type", UF_MODL_ask_feat_type(feature, &t));
    const int name_status =
        report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &n));
    *type = t != nullptr ? t : "";
    *name = n != nullptr ? n : "";
    UF_free(t);
    UF_free(n);
    return type_status != 0 ? type_status : name_status;
}

// The first instance of a set is read as its master: its copies take the master's type and name.
void take_master_of_first_instance(tag_t feature, std::string* type, std::string* name)
{
    const bool debug = nx_reader_environment.debug;
    if (debug)
        print_debug_message("<FEAT> - Instance (before) - Tag '%d', feat_type = '%s', "
                            "feat_name = '%s'",
                            static_cast<int>(feature), type->c_str(), name->c_str());
    tag_t first = NULL_TAG;
    const int found = get_first_instance_tag(feature, &first);
    if (debug)
        print_debug_message("<FEAT> - Tag '%d', first_instance_tag = '%d'\n",
                            static_cast<int>(feature), static_cast<int>(first));
    // Only the feature that is itself the first of its set goes on; for other copies, or when the
    // set could not be asked, type and name stay as they came.
    if (found != 0 || first != feature) return;
    tag_t master = NULL_TAG;
    if (report_uf_failure("Error calling UF_MODL_ask_master",
                          UF_MODL_ask_master(feature, &master)) != 0)
        return;
    std::string master_type, master_name;
    // The master's answers go into locals and are taken over only when both succeeded, so the
    // master's type is never paired with the instance's name.
    if (ask_type_and_name(master, &master_type, &master_name) != 0) return;
    *type = master_type;
    *name = master_name;
}

} // namespace

int feature_type_id(tag_t feature, const char* type, const char* name)
{
    // The feature's own type is kept apart from the working copy because the warning below must
    // name it, not the master's type that may have replaced it.
    const std::string own_type = type != nullptr ? type : "";
    std::string type_copy = own_type;
    std::string name_copy = name != nullptr ? name : "";
    // The mark may stand anywhere in the name. It is a cheap test on text already held, so the NX
    // queries about the set are made only for names that carry it.
    if (type_copy == NX_FEATURE_INSTANCE &&
        name_copy.find(FIRST_INSTANCE_MARK) != std::string::npos)
        take_master_of_first_instance(feature, &type_copy, &name_copy);

    if (nx_reader_environment.debug)
        print_debug_message("<FEAT> - feat_type = '%s', feat_name = '%s'", type_copy.c_str(),
                            name_copy.c_str());
    const int code = class_of_type(type_copy, name_copy);
    if (nx_reader_environment.debug)
        print_message_continuation(" - feat_type id returned  = %d\n", code);
    if (code == FEAT_UNSUPPORTED)
        print_debug_message("<FEAT> Warning - feat_type = '%s' unsupported\n", own_type.c_str());
    return code;
}

int get_first_instance_tag(tag_t instance, tag_t* first)
{
    // The route is from the instance to its set, from the set to the list of its instances, and
    // then to item 0 of that list. *first is written only on success.
    tag_t iset = NULL_TAG;
    if (report_uf_failure("Error calling UF_MODL_ask_instance_iset",
                          UF_MODL_ask_instance_iset(instance, &iset)) != 0)
        return 1;
    uf_list_p_t instances = nullptr;
    if (report_uf_failure("Error calling UF_MODL_ask_instance",
                          UF_MODL_ask_instance(iset, &instances)) != 0)
        return 1;
    // The count serves the debug message alone; if it cannot be asked, the first item is still
    // requested.
    int count = 0;
    if (report_uf_failure("Error calling UF_MODL_ask_list_count",
                          UF_MODL_ask_list_count(instances, &count)) == 0 &&
        nx_reader_environment.debug) {
        print_debug_message("\n");
        print_debug_message("\n");
        print_debug_message("<FEAT> - %d items in instance list\n", count);
    }
    tag_t item = NULL_TAG;
    const int result = report_uf_failure("Error calling UF_MODL_ask_list_item",
                                         UF_MODL_ask_list_item(instances, 0, &item)) != 0
                           ? 1
                           : 0;
    if (result == 0 && first != nullptr) *first = item;
    // The list belongs to this function once NX has returned it, so it is deleted whether or not
    // the item could be read.
    UF_MODL_delete_list(&instances);
    return result;
}

int csol_operation_of_boolean(const char* type, const char* name, int ug_boolean, int* operation)
{
    int code = CSG_NULL;
    // For this type the name alone decides: "SUBTRACT(7)" gives CSG_SUBTRACT, and a name with none
    // of the three prefixes stays CSG_NULL without ug_boolean being looked at. A null type goes to
    // the ug_boolean branch.
    if (type != nullptr && std::strcmp(type, NX_FEATURE_BOOLEAN) == 0) {
        const std::string n = name != nullptr ? name : "";
        if (begins_with(n, UNITE_NAME))
            code = CSG_UNION;
        else if (begins_with(n, SUBTRACT_NAME))
            code = CSG_SUBTRACT;
        else if (begins_with(n, INTERSECT_NAME))
            code = CSG_INTERSECT;
    } else if (ug_boolean == NX_FEATURE_BOOLEAN_UNITE) {
        code = CSG_UNION;
    } else if (ug_boolean == NX_FEATURE_BOOLEAN_SUBTRACT) {
        code = CSG_SUBTRACT;
    } else if (ug_boolean == NX_FEATURE_BOOLEAN_INTERSECT) {
        code = CSG_INTERSECT;
    }
    if (operation != nullptr) *operation = code;
    return 0;
}
