// The feature pre-pass of one queued body: its feature list (through the prototype when an
// occurrence gives none), the features the user suppressed deleted from the session's part, and
// every remaining feature classified and counted.
#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "nx/read/body_history/feature_preprocess.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/history/feature_types.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr int PREPROCESS_FAILED = -1;
constexpr int FEATURE_SUPPRESSED = 1; // UF_MODL_ask_suppress_feature's answer
// Feature types that copy another body: their body is read with its extracted bodies.
constexpr const char* EXTRACT_BODY_TYPES[] = {"EXTRACT_BODY", "PROMOTION", NX_FEATURE_LINKED_BODY};

std::string part_name_of(tag_t part)
{
    char name[MAX_FSPEC_BUFSIZE] = {};
    if (part == NULL_TAG || UF_PART_ask_part_name(part, name) != 0) return std::string();
    return name;
}

// The display part and its load state, for a body whose features NX would not give.
void trace_display_part(int body)
{
    const tag_t display = UF_PART_ask_display_part();
    const std::string name = part_name_of(display);
    print_debug_message("<FEAT> - display part = %d\n", static_cast<int>(display));
    print_debug_message("<FEAT> - part_fspec of disp part = %s\n", name.c_str());
    print_debug_message("<FEAT> - load status = %d, jadf = %d\n", UF_PART_is_loaded(name.c_str()),
                        body);
}

// An occurrence's features are its prototype's: that body's part opened fully when only part
// of it is loaded. 0 and the prototype's list, or -1.
int ask_prototype_features(tag_t occurrence, uf_list_s** features)
{
    const bool debug = nx_read_debugging();
    if (!UF_ASSEM_is_occurrence(occurrence)) return PREPROCESS_FAILED;
    const tag_t prototype = UF_ASSEM_ask_prototype_of_occ(occurrence);
    const tag_t part_occ = UF_ASSEM_ask_part_occurrence(occurrence);
    const tag_t part = UF_ASSEM_ask_prototype_of_occ(part_occ);
    const std::string name = part_name_of(part);
    const int load = UF_PART_is_loaded(name.c_str());
    if (debug) {
        print_debug_message("<FEAT> - body_proto from 'UF_ASSEM_ask_prototype_of_occ' = %d\n",
                            static_cast<int>(prototype));
        print_debug_message("<FEAT> - part occ = %d\n", static_cast<int>(part_occ));
        print_debug_message("<FEAT> - part tag = %d\n", static_cast<int>(part));
        print_debug_message("<FEAT> - part_fspec of occurence = %s\n", name.c_str());
        print_debug_message("<FEAT> - load status = %d\n", load);
    }
    if (load == NX_PART_PARTIALLY_LOADED) {
        tag_t opened = NULL_TAG;
        UF_PART_load_status_s status;
        report_uf_failure("UF_PART_open_quiet", UF_PART_open_quiet(name.c_str(), &opened, &status));
        UF_PART_free_load_status(&status);
    }
    if (report_uf_failure("Failure to get body feature list",
                          UF_MODL_ask_body_feats(prototype, features)) != 0)
        return PREPROCESS_FAILED;
    return 0;
}

// Step 1: the body's feature list, or its prototype's. 0, or -1.
int ask_features(int body, uf_list_s** features)
{
    const tag_t tag = static_cast<tag_t>(std::abs(body));
    if (report_uf_failure("Failure to get body feature list",
                          UF_MODL_ask_body_feats(tag, features)) == 0)
        return 0;
    *features = nullptr;
    if (nx_read_debugging()) trace_display_part(std::abs(body));
    return ask_prototype_features(tag, features);
}

void trace_suppressed(tag_t feature)
{
    char* name = nullptr;
    UF_MODL_ask_feat_name(feature, &name);
    print_debug_message("<FEAT> - Feature '%d' ('%s') suppressed at read time - deleting\n",
                        static_cast<int>(feature), name != nullptr ? name : "");
    UF_free(name);
}

// Step 3: the suppressed features of the list, in list order.
std::vector<tag_t> find_suppressed(uf_list_s* features, int count, int* num_suppressed)
{
    std::vector<tag_t> found;
    for (int i = 0; i < count; ++i) {
        tag_t feature = NULL_TAG;
        if (report_uf_failure("Failure to ask body feature list item",
                              UF_MODL_ask_list_item(features, i, &feature)) != 0)
            continue;
        int suppressed = 0;
        if (report_uf_failure("Failure to ask suppress",
                              UF_MODL_ask_suppress_feature(feature, &suppressed)) != 0 ||
            suppressed != FEATURE_SUPPRESSED)
            continue;
        found.push_back(feature);
        ++*num_suppressed;
        if (nx_read_debugging()) trace_suppressed(feature);
    }
    return found;
}

// What left the part with the deleted features (the features built on them, which NX deletes
// along) leaves the list too. The number taken off.
int take_off_dead(uf_list_s** features)
{
    int count = 0, taken = 0;
    UF_MODL_ask_list_count(*features, &count);
    for (int i = count - 1; i >= 0; --i) {
        tag_t f = NULL_TAG;
        if (UF_MODL_ask_list_item(*features, i, &f) != 0 || UF_OBJ_ask_status(f) == UF_OBJ_ALIVE)
            continue;
        if (report_uf_failure("UF_MODL_delete_list_item", UF_MODL_delete_list_item(features, f)) ==
            0)
            ++taken;
    }
    return taken;
}

// Step 4: the suppressed features deleted from the part with one call, then taken off the
// body's list. Kept, list and counts as they were, when NX refuses the deletion: the tables
// then count them as the suppressed features they still are.
void delete_suppressed(uf_list_s** features, const std::vector<tag_t>& found,
                       Feature_Process_Entry* entry)
{
    uf_list_s* doomed = nullptr;
    if (report_uf_failure("UF_MODL_create_list", UF_MODL_create_list(&doomed)) != 0) return;
    for (tag_t f : found)
        report_uf_failure("UF_MODL_put_list_item", UF_MODL_put_list_item(doomed, f));
    const bool deleted =
        report_uf_failure("UF_MODL_delete_feature", UF_MODL_delete_feature(doomed)) == 0;
    if (deleted) {
        int taken = 0;
        for (size_t i = 0; i < found.size(); ++i) {
            tag_t f = NULL_TAG;
            if (report_uf_failure("UF_MODL_ask_list_item",
                                  UF_MODL_ask_list_item(doomed, static_cast<int>(i), &f)) != 0)
                continue;
            if (report_uf_failure("UF_MODL_delete_list_item",
                                  UF_MODL_delete_list_item(features, f)) == 0)
                ++taken;
        }
        // Only what left the list leaves the count, so that the count and the list agree.
        entry->num_feat -= taken + take_off_dead(features);
        entry->num_suppressed = 0;
    }
    report_uf_failure("UF_MODL_delete_list", UF_MODL_delete_list(&doomed));
}

bool copies_a_body(const char* type)
{
    for (const char* t : EXTRACT_BODY_TYPES)
        if (std::string(type) == t) return true;
    return false;
}

// An unsupported feature that other features build on gives the body up.
int count_children(tag_t feature, Feature_Process_Entry* entry)
{
    int num_parents = 0, num_children = 0;
    tag_t* parents = nullptr;
    tag_t* children = nullptr;
    const int status = report_uf_failure(
        "UF_MODL_ask_feat_relatives",
        UF_MODL_ask_feat_relatives(feature, &num_parents, &parents, &num_children, &children));
    if (status == 0 && num_children > 0) ++entry->num_noproc_ref;
    UF_free(parents);
    UF_free(children);
    return status;
}

// Step 7 for one feature: its tag stored, its class counted. The status of its last query.
int classify(uf_list_s* features, int index, bool extract_check, Feature_Process_Entry* entry)
{
    tag_t feature = NULL_TAG;
    int last = report_uf_failure("Failure to ask body feature list item",
                                 UF_MODL_ask_list_item(features, index, &feature));
    entry->feat_tags[static_cast<size_t>(index)] = static_cast<int>(feature);
    char* type = nullptr;
    char* name = nullptr;
    last = report_uf_failure("Failure to ask feature type", UF_MODL_ask_feat_type(feature, &type));
    last = report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &name));
    const char* t = type != nullptr ? type : "";
    if (extract_check && copies_a_body(t)) entry->body_tag = -std::abs(entry->body_tag);
    const int cls = feature_type_id(feature, t, name != nullptr ? name : "");
    UF_free(type);
    UF_free(name);
    if (cls == FEAT_UNSUPPORTED) {
        ++entry->num_unsupported;
        last = count_children(feature, entry);
    } else if (cls == FEAT_OPER) {
        ++entry->num_oper;
    } else if (cls == FEAT_BOOL) {
        ++entry->num_bool;
    } else {
        ++entry->num_prim;
    }
    return last;
}

// Step 5: room for the tags. False when it cannot be had.
bool make_tag_room(Feature_Process_Entry* entry)
{
    try {
        entry->feat_tags.assign(static_cast<size_t>(std::max(entry->num_feat, 0)), 0);
        return true;
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - Error malloc'ing for feature tags\n");
        return false;
    }
}

} // namespace

int RD_preprocess_features_UG(Feature_Process_Entry* entry)
{
    if (entry == nullptr) return PREPROCESS_FAILED;
    uf_list_s* features = nullptr;
    if (ask_features(entry->body_tag, &features) != 0) return PREPROCESS_FAILED;
    int count = 0;
    if (report_uf_failure("Failure to ask body feature count",
                          UF_MODL_ask_list_count(features, &count)) != 0) {
        UF_MODL_delete_list(&features);
        return PREPROCESS_FAILED;
    }
    entry->num_feat = count;
    const std::vector<tag_t> suppressed = find_suppressed(features, count, &entry->num_suppressed);
    if (!suppressed.empty()) delete_suppressed(&features, suppressed, entry);
    // The tags are those the list holds now, however many the count says.
    int listed = 0;
    if (UF_MODL_ask_list_count(features, &listed) == 0)
        entry->num_feat = std::min(entry->num_feat, listed);
    if (!make_tag_room(entry)) {
        UF_MODL_delete_list(&features);
        return PREPROCESS_FAILED;
    }
    const bool extract_check = !nx_reader_environment.off_extract_body;
    int last = 0;
    for (int i = 0; i < entry->num_feat; ++i) last = classify(features, i, extract_check, entry);
    UF_MODL_delete_list(&features);
    return last;
}
