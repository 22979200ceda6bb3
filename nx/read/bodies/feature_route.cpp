// The feature route's decisions on a queued body, its outcome in the body's queue entry, and the
// part structure the route and the kernel read-back keep per reference set.
#include "nx/read/bodies/feature_route.h"

#include <cstdlib>
#include <cstring>

#include "addin/options/addin_settings.h"
#include "nx/read/display_props.h"
#include "nx/read/history/pending_feature_history.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/assemblies/ref_set_names.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// Answers "cannot tell" for a queried body, so it must stay distinct from the 0 and 1 that
// is_feature_route_ug gives as decisions.
constexpr int NO_ENTRY = -1;
constexpr const char* NO_REFSET_NAME = "None";

// The tag is compared by absolute value, because an entry may hold its body's tag negated. The
// first match wins. The pointer goes into the caller's vector, so it must not be kept across
// anything that adds to the list.
Feature_Process_Entry* find_entry(tag_t body, Feature_Process_List* list)
{
    for (Feature_Process_Entry& e : *list)
        if (std::abs(e.body_tag) == static_cast<int>(body)) return &e;
    return nullptr;
}

// A body of another part than the current one is recorded without further conditions. In the
// current part it counts only if some extract body names it as its parent and has EXTRACT_BODY in
// its name.
bool in_part_structure_here(const char* part_name, tag_t body)
{
    if (nx_reader_state.current_part_name != part_name) return true;
    if (nx_reader_state.num_extract_body_solids <= 0) return false;
    for (const Extract_Body& x : nx_reader_state.extract_bodies)
        if (x.parent_body_id == static_cast<int>(body) &&
            x.extract_name.find("EXTRACT_BODY") != std::string::npos)
            return true;
    return false;
}

// Step 2 of a set: walks the list; false when an entry took the body (the mark cleared).
bool walk_part_struc(const char* part_name, tag_t body, const char* set, bool by_set, int* start,
                     int* end, int* detail_id, int* entry)
{
    std::vector<Part_Struc>& list = nx_reader_state.part_struc;
    for (size_t i = 0; i < list.size(); ++i) {
        Part_Struc& p = list[i];
        if (p.part_name != part_name) continue;
        // This runs before the set and body are compared, so the range comes from whichever
        // entries of the part are passed, under any set. A new entry for a second set thus shares
        // the range of the first.
        if (p.start_ngco != -1) {
            *start = p.start_ngco;
            *end = p.end_ngco;
        }
        if (by_set && p.refset_name != set) continue;
        // A body_tag of -1 marks an entry no body has claimed yet. The walk stops at the first
        // entry that holds this body or is unclaimed, and the tag is written there so the next
        // walk finds it by body.
        if (p.body_tag == static_cast<int>(body) || p.body_tag == -1) {
            const bool matched = p.body_tag == -1;
            p.body_tag = static_cast<int>(body);
            *entry = static_cast<int>(i);
            if (p.gco_detail_id != -1) {
                *detail_id = p.gco_detail_id;
                if (!matched)
                    print_debug_message("<FEAT> - detail %d already created\n", *detail_id);
            } else if (matched) {
                print_debug_message("<FEAT> - matching entry in part struc\n");
                print_debug_message("<FEAT> - but gco_detail_id = -1\n");
            } else {
                print_debug_message("<FEAT> - detail not yet created\n");
            }
            return false;
        }
    }
    return true;
}

// Steps 2 to 5: whether the body is a solid body to read through its features; the colour passed
// on. 0 not one (nothing to do), -99 an invalid body, 1 go on.
int qualify_body(tag_t body, int colour_override, int* colour)
{
    int type = 0, subtype = 0, layer = 0, take_it = 0, font = 0, width = 0, own = 0;
    // An override of 0 means none was given, and only then is the body's own colour asked for. The
    // colour is handed back even when the body turns out not to qualify.
    if (colour_override == 0) {
        ask_object_display_props_ug(body, &type, &subtype, &layer, &take_it, &own, &font, &width);
        print_debug_message("body id (%d) layer (%d) has colour (%d), ptype (%d), stype (%d)", body,
                            layer, own, type, subtype);
    }
    *colour = colour_override != 0 ? colour_override : own;
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
    int body_type = 0;
    // A failed type query is not final. The body is given up only if it is not alive and the
    // suppression check cannot bring it back; that check also receives body_type, so a recovered
    // body is still judged by the test at the end.
    if (UF_MODL_ask_body_type(body, &body_type) != 0) {
        const int status = UF_OBJ_ask_status(body);
        if (status != UF_OBJ_ALIVE &&
            check_body_feature_suppression_ug(body, status, nullptr, &body_type) != UF_OBJ_ALIVE) {
            print_debug_message("<FEAT> - FATAL error - Body %d invalid and can not be recovered",
                                body);
            return FEATURE_ROUTE_GAVE_UP;
        }
    }
    return body_type == NX_BODY_TYPE_SOLID ? 1 : 0;
}

// Step 10.1: a member of reference sets is recorded in the part structure under them.
void record_refsets(tag_t body, const char* part_name, int first)
{
    int n = 0;
    tag_t* sets = nullptr;
    char** names = nullptr;
    ask_ref_set_names_ug(body, &n, &sets, &names);
    if (sets == nullptr) {
        print_debug_message("<FEAT> - Body tag %d is NOT a refset member", body);
    } else {
        print_debug_message("<FEAT> - Body tag %d is a refset member", body);
        print_message_continuation(" of %d refsets", n);
        for (int i = 0; i < n; ++i) print_debug_message("<FEAT> - Refset Name = %s", names[i]);
        // Both results are dropped here; only the change to the part structure matters. The names
        // are released afterwards, since the update still reads them.
        int detail = -1, entry = -1;
        update_part_struc_for_body_ug(part_name, body, first, n, names, &detail, &entry);
    }
    free_ref_set_names(n, sets, names);
}

} // namespace

// Only the first entry for the body decides. Unsupported features with children rule the route out
// before the counts are looked at, and a negative unsupported count gives the same answer as no
// entry. Otherwise one usable feature is enough: 5 features with 2 unsupported and 2 suppressed
// leave 1 and give 1, while a third suppressed one leaves 0 and gives 0.
int is_feature_route_ug(tag_t body, const Feature_Process_List& list)
{
    for (const Feature_Process_Entry& e : list) {
        if (std::abs(e.body_tag) != static_cast<int>(body)) continue;
        if (e.num_unsupported_with_children > 0) return 0;
        if (e.num_unsupported < 0) return NO_ENTRY;
        return e.num_feat - e.num_unsupported - e.num_suppressed >= 1 ? 1 : 0;
    }
    return NO_ENTRY;
}

// A body that is not queued is ignored. A later set_feature_route_status_ug replaces this mark, as
// it works from the entry's counts alone.
void mark_feature_route_failed_ug(tag_t body, Feature_Process_List* list)
{
    if (Feature_Process_Entry* e = find_entry(body, list)) e->route_status = FEATURE_ROUTE_GAVE_UP;
}

// Failed features outrank partial ones: -2 if any failed, else -1 if any were partial, else 0.
// Without an entry, *status keeps the caller's value.
void set_feature_route_status_ug(tag_t body, int* status, Feature_Process_List* list)
{
    Feature_Process_Entry* e = find_entry(body, list);
    if (e == nullptr) return; // the caller asks only for a queued body
    *status = e->num_failed != 0 ? -2 : e->num_partial != 0 ? -1 : 0;
    e->route_status = *status;
}

// Both names must match the same record, so a set valid in one part is not valid in another.
int is_valid_refset_ug(const char* refset, const char* part)
{
    bool found = false;
    for (const Valid_Refset& v : nx_reader_state.valid_refsets)
        if (v.refset_name == refset && v.part_name == part) {
            found = true;
            break;
        }
    if (nx_read_debugging()) {
        print_debug_message("<INFO> - Refset '%s' in part '%s is ", refset, part);
        if (!found) print_message_continuation("NOT ");
        print_message_continuation("a valid refset");
    }
    return found ? 1 : 0;
}

// Finds or adds one entry per reference set for the body. If the body is not to be recorded,
// *detail_id is -1 and *entry stays as the caller left it. Example with valid sets A and B,
// first_gco 12 and one unclaimed entry for A ranging 5 to 9: A claims that entry, then B gets a
// new one, also 5 to 9 rather than 12.
int update_part_struc(const char* part_name, tag_t body, int first_gco, int num_refsets,
                      const char* const* refsets, int* detail_id, int* entry)
{
    *detail_id = -1;
    int start = first_gco, end = first_gco;
    if (!in_part_structure_here(part_name, body)) return 0;
    print_debug_message("<FEAT> - updating part struc, body tag = '%d'\n", body);
    const bool by_set = addin_options.assembly.ref_set != 0;
    bool any_valid = false;
    std::vector<char> valid(static_cast<size_t>(num_refsets > 0 ? num_refsets : 0), 0);
    // The assignment sits inside the |= so that every set is tested and its flag stored; stopping
    // at the first valid one would leave later flags at 0 and the loop below would skip those
    // sets.
    for (int i = 0; by_set && i < num_refsets; ++i)
        any_valid |= (valid[i] = static_cast<char>(is_valid_refset_ug(refsets[i], part_name))) != 0;
    const char* none[] = {NO_REFSET_NAME};
    // With no valid set, the body is recorded once under the placeholder name, and refsets is not
    // read, so an empty list of sets works too.
    const bool use_none = by_set && !any_valid;
    const int sets = use_none ? 1 : num_refsets;
    *entry = -1;
    for (int i = 0; i < sets; ++i) {
        const char* set = use_none ? none[0] : refsets[i];
        if (by_set && !use_none && !nx_reader_state.valid_refsets.empty() && !valid[i]) continue;
        // When sets are not used, the walk ignores set names: the first pass adds an entry and the
        // following passes find it by body, so three sets still leave one entry.
        if (!walk_part_struc(part_name, body, set, by_set, &start, &end, detail_id, entry))
            continue;
        print_debug_message("<FEAT> - Adding part_name '%s' (refset '%s') to Part structure\n",
                            part_name, set);
        Part_Struc p;
        p.part_name = part_name;
        p.refset_name = by_set ? set : "";
        p.body_tag = static_cast<int>(body);
        p.start_ngco = start;
        p.end_ngco = end;
        nx_reader_state.part_struc.push_back(p);
        *entry = static_cast<int>(nx_reader_state.part_struc.size()) - 1;
    }
    // If no set found or added an entry, the last one in the structure is reported, or -1 when the
    // structure is empty.
    if (*entry < 0) *entry = static_cast<int>(nx_reader_state.part_struc.size()) - 1;
    return 0;
}

int update_part_struc_for_body_ug(const char* part_name, tag_t body, int first_gco, int num_refsets,
                                  const char* const* refsets, int* detail_id, int* entry)
{
    return update_part_struc(part_name, body, first_gco, num_refsets, refsets, detail_id, entry);
}

// Returns 0 for a body that is not a solid, FEATURE_ROUTE_GAVE_UP when the body or its feature
// list cannot be had, and otherwise the result of the processing call.
int read_solid_features_ug(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                           int* merge_status, int colour, Feature_Process_List* list,
                           const char* part_name)
{

    int nx_colour = 0;
    // Taken before processing gets the count to advance, so the part structure records where this
    // body's entities begin.
    const int first = *count;
    const int qualified = qualify_body(body, colour, &nx_colour);
    if (qualified != 1) return qualified;
    uf_list_s* features = nullptr;
    int num_features = 0;
    if (report_uf_failure("Failure to get body feature list",
                          UF_MODL_ask_body_feats(body, &features)) != 0)
        return FEATURE_ROUTE_GAVE_UP;
    report_uf_failure("Failure to ask body feature count",
                      UF_MODL_ask_list_count(features, &num_features));
    if (nx_read_debugging()) {
        print_screen_message("%d Features in body %d :-\n", num_features, body);
        print_debug_message("<FEAT> - %d Features in body %d :-", num_features, body);
        print_debug_message("<FEAT> - ug2file = %s", part_name);
    }
    uf_list_s* extract_list = nullptr;
    const int num_extract = count_extract_features_ug(features, num_features, &extract_list);
    print_debug_message("<FEAT> - No of EXTRACT_BODY features = %d", num_extract);
    int csg_id = -1, result = 0;
    // Once extract body solids exist, bodies go through process_body_into_csg; otherwise the
    // features are processed directly, after the reference sets are recorded.
    if (nx_reader_state.num_extract_body_solids > 0) {
        int referenced = -1;
        // Asked only for a body without extract features of its own. One that is referenced
        // elsewhere is skipped with result 0; any other keeps referenced at -1 and is processed.
        if (num_extract == 0) is_referenced_extract_body_ug(body, features, &referenced);
        if (referenced != -1) {
            print_debug_message("<FEAT> - Body %d is a referenced EXTRACT_BODY", body);
        } else {
            result =
                process_body_into_csg(body, body, nullptr, slots, capacity, count, layer, nx_colour,
                                      features, list, merge_status, &csg_id, part_name);
        }
    } else {
        record_refsets(body, part_name, first);
        print_debug_message("<FEAT> - calling process_features_into_csg for body %d", body);
        result = process_features_into_csg(body, -1, slots, capacity, count, layer, nx_colour,
                                           num_features, features, list, merge_status, &csg_id);
    }
    // Both lists are released only here, because the processing calls above still use the feature
    // list.
    if (extract_list != nullptr) UF_MODL_delete_list(&extract_list);
    UF_MODL_delete_list(&features);
    return result;
}
