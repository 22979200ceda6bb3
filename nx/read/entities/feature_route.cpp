// The feature route's decisions on a queued body, its outcome in the body's queue entry, and the
// part structure the route and the kernel read-back keep per reference set.
#include "nx/read/entities/feature_route.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "addin/options/addin_settings.h"
#include "nx/read/bodies/feature_history_calls.h"
#include "nx/read/body_history/body_details.h"
#include "nx/read/body_history/body_feature_checks.h"
#include "nx/read/body_history/extract_records.h"
#include "nx/read/display_props.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/history/feature_dispatch.h"
#include "nx/read/history/feature_lists.h"
#include "nx/read/history/history_driver.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/assemblies/ref_set_names.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/feature_audit.h"
#include "runtime/messages.h"

namespace {

constexpr int NO_ENTRY = -1;

// Compares absolute values because an entry may hold its body tag negated; such an entry still
// matches. The first match wins, and the pointer leads into the list itself, so changes made
// through it are kept there.
Feature_Process_Entry* find_entry(tag_t body, Feature_Process_List* list)
{
    for (Feature_Process_Entry& e : *list)
        if (std::abs(e.body_tag) == static_cast<int>(body)) return &e;
    return nullptr;
}

// Steps 2 to 5: whether the body is a solid body to read through its features; the colour passed
// on. 0 not one (nothing to do), -99 an invalid body, 1 go on.
int qualify_body(tag_t body, int colour_override, int* colour)
{
    // All start at 0, so own stays 0 when an override is given and the display query is skipped.
    int type = 0, subtype = 0, layer = 0, take_it = 0, font = 0, width = 0, own = 0;
    if (colour_override == 0) {
        ask_object_display_props_ug(body, &type, &subtype, &layer, &take_it, &own, &font, &width);
        print_debug_message("body id (%d) layer (%d) has colour (%d), ptype (%d), stype (%d)\n",
                            body, layer, own, type, subtype);
    }
    *colour = colour_override != 0 ? colour_override : own;
    // Asked again even after the display query, because that query does not run when the caller
    // passes a colour.
    UF_OBJ_ask_type_and_subtype(body, &type, &subtype);
    if (type != UF_solid_type || subtype != UF_solid_body_subtype) return 0;
    int body_type = 0;
    if (UF_MODL_ask_body_type(body, &body_type) != 0) {
        // A failed type query does not yet condemn the body. If it is not alive, the suppression
        // check gets a chance to recover it and to fill body_type; only when that fails too is the
        // body abandoned. A body that is alive goes on to the final test with body_type as it
        // stands.
        const int status = UF_OBJ_ask_status(body);
        if (status != UF_OBJ_ALIVE &&
            check_body_feature_suppression_ug(body, nullptr, &body_type) != UF_OBJ_ALIVE) {
            print_debug_message("<FEAT> - FATAL error - Body %d invalid and can not be recovered\n",
                                body);
            return FEATURE_HISTORY_ABANDON;
        }
    }
    // A sheet body ends here with 0, which the caller passes on as handled with nothing read.
    return body_type == NX_BODY_TYPE_SOLID ? 1 : 0;
}

// Step 10.1: a member of reference sets is recorded in the part structure under them.
void record_refsets(tag_t body, const char* part_name, int first)
{
    int n = 0;
    tag_t* sets = nullptr;
    char** names = nullptr;
    ask_ref_set_names_ug(body, &n, &sets, &names);
    // A null set list is how a body outside every reference set shows itself. The release at the
    // end runs for both cases.
    if (sets == nullptr) {
        print_debug_message("<FEAT> - Body tag %d is NOT a refset member\n", body);
    } else {
        print_debug_message("<FEAT> - Body tag %d is a refset member", body);
        print_message_continuation(" of %d refsets\n", n);
        for (int i = 0; i < n; ++i) print_debug_message("<FEAT> - Refset Name = %s\n", names[i]);
        int detail = -1, entry = -1;
        update_part_struc(part_name, body, first, n, names, &detail, &entry);
    }
    free_ref_set_names(n, sets, names);
}

} // namespace

// The first entry for the body decides, and its tests run in order: a reference that cannot be
// processed rules the route out before the counts are looked at. Otherwise at least one usable
// feature must remain. With 5 features, 3 unsupported and 1 suppressed, one is left and the answer
// is 1; with 2 suppressed none is left and the answer is 0.
int is_feature_route_ug(tag_t body, const Feature_Process_List& list)
{
    for (const Feature_Process_Entry& e : list) {
        if (std::abs(e.body_tag) != static_cast<int>(body)) continue;
        if (e.num_noproc_ref > 0) return 0;
        if (e.num_unsupported < 0) return NO_ENTRY;
        return e.num_feat - e.num_unsupported - e.num_suppressed >= 1 ? 1 : 0;
    }
    return NO_ENTRY;
}

// A body that was never queued has no entry to mark, and the call then does nothing.
void mark_feature_route_failed_ug(tag_t body, Feature_Process_List* list)
{
    if (Feature_Process_Entry* e = find_entry(body, list)) e->status = FEATURE_HISTORY_ABANDON;
}

void set_feature_route_status_ug(tag_t body, int* status, Feature_Process_List* list)
{
    Feature_Process_Entry* e = find_entry(body, list);
    if (e == nullptr) return; // the caller asks only for a queued body
    *status = e->num_failed != 0 ? -2 : e->num_partial != 0 ? -1 : 0;
    e->status = *status;
}

// The table is filled by position, so this order must follow the order of the members in
// Feature_History_Calls.
Feature_History_Calls default_feature_history_calls()
{
    return {get_feature_info_for_tag, count_body_extract_features,
            get_next_extract_body,    process_extract_body_into_detail,
            check_body_is_extracted,  replace_extracted_features,
            process_body_into_csg,    process_features_into_csg};
}

// The route makes its feature history calls through this table rather than directly, so replacing
// a member redirects the calls made from then on.
Feature_History_Calls feature_history_calls = default_feature_history_calls();

namespace {

constexpr const char* PROMOTION_FEATURE = "PROMOTION";
constexpr const char* LINKED_BODY_FEATURE = "LINKED_BODY";

// What the detail and CSG steps of one body's read are given.
struct Route_Read {
    tag_t body;
    int layer;
    GCO_Data* slots;
    int capacity;
    int* count;
    int* merge_status;
    int colour; // the NX colour index passed on
    Feature_Process_List* list;
    const char* part_name;
    uf_list_s* features; // the body's NX feature list (the extract step may rewrite it)
    int num_features;
};

// The list's tags as " %d" continuations and a line end, after "<FEAT> - Tags : ".
void print_list_tags(uf_list_s* list)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    print_debug_message("<FEAT> - Tags : ");
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        print_message_continuation(" %d", static_cast<int>(t));
    }
    print_message_continuation("\n");
}

// Returns the reader state's own entry, not a copy, or null when the tag was not recorded.
Extract_Body* find_extract_entry(tag_t extract_tag)
{
    for (Extract_Body& x : nx_reader_state.extract_bodies)
        if (x.extract_tag == extract_tag) return &x;
    return nullptr;
}

// A PROMOTION or LINKED_BODY feature of an occurrence reads the occurrence's prototype.
void take_promotion_source(tag_t body, tag_t extract_tag, tag_t* source)
{
    char* type = nullptr;
    // The type name is allocated by NX, so it is copied into a string and released before the
    // comparison; no later return has to free it.
    if (UF_MODL_ask_feat_type(extract_tag, &type) != 0 || type == nullptr) return;
    const std::string kind = type;
    UF_free(type);
    if (kind != PROMOTION_FEATURE && kind != LINKED_BODY_FEATURE) return;
    // For other feature types, or a body that is not an occurrence, source keeps the value it had,
    // which starts as the body itself.
    if (UF_ASSEM_is_occurrence(body))
        *source = UF_ASSEM_ask_prototype_of_occ(body);
    else
        print_debug_message("<FEAT> - body tag '%d' is not an occurrence\n",
                            static_cast<int>(body));
}

// One extracted body into its detail: 0, or -99 when the route gives up.
int read_extracted_body(const Route_Read& r, int* body_id, int* position, tag_t* source,
                        Extract_Body** found)
{
    uf_list_s* extracted = nullptr;
    UF_MODL_create_list(&extracted);
    tag_t extract_tag = NULL_TAG;
    const int next = feature_history_calls.get_next_extract_body(
        r.body, body_id, r.num_features, &extract_tag, extracted, position, r.features);
    // Any non-zero code stops the caller's loop, but only -99 gives up the route; after another
    // code the read goes on to the CSG step. The list made above must be deleted on this way out
    // as well.
    if (next != 0) {
        print_debug_message("<FEAT> - error processing get_next_extract_body (%d)\n", next);
        UF_MODL_delete_list(&extracted);
        return next;
    }
    take_promotion_source(r.body, extract_tag, source);
    if (nx_read_debugging()) {
        int n = 0;
        UF_MODL_ask_list_count(extracted, &n);
        print_debug_message("<FEAT> - No of features in extract_feature_list = %d\n", n);
        print_list_tags(extracted);
        print_debug_message("<FEAT> - calling process_extract_body_into_detail for body %d\n",
                            static_cast<int>(r.body));
    }
    Extract_Body* entry = find_extract_entry(extract_tag);
    // Starts as a failure, so an extract tag with no recorded entry gives up the route without a
    // separate return.
    int result = FEATURE_HISTORY_ABANDON;
    if (entry == nullptr) {
        print_debug_message("<FEAT> - Error - NULL extract tag\n");
    } else {
        if (nx_read_debugging()) print_extract_body_info(entry);
        *found = entry;
        int value = 0;
        result = feature_history_calls.process_extract_body_into_detail(
            r.body, *body_id, entry, r.slots, r.capacity, r.count, r.layer, r.colour, extracted,
            r.list, r.merge_status, &value, r.part_name);
    }
    UF_MODL_delete_list(&extracted);
    // Only -99 counts as failure; other codes from the detail step become 0, so the loop moves on
    // to the next extracted body.
    return result == FEATURE_HISTORY_ABANDON ? FEATURE_HISTORY_ABANDON : 0;
}

// Step 9.1.3: the members still suppressed are unsuppressed; the list is deleted.
void restore_extract_list(uf_list_s** extract_list, const Extract_Body* last)
{
    int n = 0;
    UF_MODL_ask_list_count(*extract_list, &n);
    print_debug_message("<FEAT> - No of EXTRACT_BODY features in extract_body_list = %d\n", n);
    // Members already active are collected first and removed afterwards, because deleting while
    // stepping through by index would shift the items and skip some. With A active, B suppressed
    // and C active, the list shrinks to B alone, and only B is unsuppressed.
    std::vector<tag_t> active;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        int suppressed = 0;
        UF_MODL_ask_list_item(*extract_list, i, &t);
        UF_MODL_ask_suppress_feature(t, &suppressed);
        print_debug_message("<FEAT> - EXTRACT_BODY tag %d is suppress status = %d\n",
                            static_cast<int>(t), suppressed);
        if (suppressed == 0) active.push_back(t);
    }
    for (tag_t t : active) UF_MODL_delete_list_item(extract_list, t);
    int left = 0;
    UF_MODL_ask_list_count(*extract_list, &left);
    // An empty list means that nothing is left suppressed, so NX is not asked.
    if (left > 0)
        report_uf_failure("unsuppressing EXTRACT_BODY features",
                          UF_MODL_unsuppress_feature(*extract_list));
    UF_MODL_delete_list(extract_list);
    if (nx_read_debugging() && last != nullptr) print_extract_body_info(last);
}

// Step 9.1: each counted feature's body into its detail with the EXTRACT_BODY features
// suppressed, put back on every way out. 0, or the result that ends the read.
int read_extracted_bodies(const Route_Read& r, uf_list_s** extract_list, int num_extract,
                          std::vector<int>* body_ids, tag_t* source, Extract_Body** found)
{
    if (*extract_list != nullptr)
        report_uf_failure("suppressing EXTRACT_BODY features",
                          UF_MODL_suppress_feature(*extract_list));
    // position lives outside the loop so that each fetch can continue from where the last one
    // stopped.
    int position = 0, result = 0;
    for (int i = 0; i < num_extract; ++i) {
        const int one = read_extracted_body(r, &(*body_ids)[i], &position, source, found);
        // The loop stops at any non-zero code, yet only -99 is kept as the result. It breaks
        // rather than returns so that the suppressed features are restored below.
        if (one == FEATURE_HISTORY_ABANDON) result = FEATURE_HISTORY_ABANDON;
        if (one != 0) break;
    }
    if (*extract_list != nullptr) restore_extract_list(extract_list, *found);
    return result;
}

// Step 9: a part with EXTRACT_BODY bodies: the body's extracted bodies as details, then the
// rest of it as CSG.
int read_with_extracts(Route_Read* r, uf_list_s** extract_list, int num_extract)
{
    // The one extra element makes sure that index 0 exists when the body has no extracted bodies.
    // The ids start at -1, not yet known.
    std::vector<int> body_ids(static_cast<size_t>(num_extract) + 1, -1);
    // Starts as the body itself; a promoted or linked occurrence among the extracted bodies
    // replaces it with its prototype, and the CSG step is given both tags.
    tag_t source = r->body;
    Extract_Body* found = nullptr;
    if (num_extract != 0) {
        // When a detail fails the CSG step is not run, and -99 tells the caller to read the whole
        // body another way.
        const int result =
            read_extracted_bodies(*r, extract_list, num_extract, &body_ids, &source, &found);
        if (result == FEATURE_HISTORY_ABANDON) return result;
    } else {
        int referenced = -1;
        feature_history_calls.is_referenced_extract_body(r->body, r->features, &referenced);
        // referenced stays at -1 unless the check finds that another body's extraction refers to
        // this one. Such a body adds nothing here, and 0 reports it as handled, so it is not read
        // another way.
        if (referenced != -1) {
            print_debug_message("<FEAT> - Body %d is a referenced EXTRACT_BODY\n",
                                static_cast<int>(r->body));
            return 0;
        }
        body_ids[0] = static_cast<int>(r->body);
        // Given the address of r's list, this may put another list in its place; the CSG step
        // below and the final deletion both use what r holds then.
        feature_history_calls.replace_extracted_features(r->body, r->num_features, &r->features);
    }
    int csg_id = -1;
    // found is the last extracted body that had an entry, or null when the body has none, so the
    // CSG step must accept both.
    const int result = feature_history_calls.process_body_into_csg(
        r->body, source, found, r->slots, r->capacity, r->count, r->layer, r->colour, r->features,
        r->list, r->merge_status, &csg_id, r->part_name);
    if (nx_read_debugging()) print_extract_body_info(nullptr);
    return result;
}

// Step 10: a part without EXTRACT_BODY bodies: the body's reference sets, then its CSG.
int read_plain(const Route_Read& r, int first)
{
    record_refsets(r.body, r.part_name, first);
    print_debug_message("<FEAT> - calling process_features_into_csg for body %d\n",
                        static_cast<int>(r.body));
    int csg_id = -1;
    return feature_history_calls.process_features_into_csg(
        r.body, -1, r.slots, r.capacity, r.count, r.layer, r.colour, r.num_features, r.features,
        r.list, r.merge_status, &csg_id);
}

// Step 7's debug lines.
void print_extract_count(int num_extract, uf_list_s* extract_list)
{
    if (!nx_read_debugging()) return;
    print_debug_message("<FEAT> - No of EXTRACT_BODY features = %d\n", num_extract);
    if (extract_list == nullptr) return;
    int n = 0;
    UF_MODL_ask_list_count(extract_list, &n);
    print_debug_message("<FEAT> - No of EXTRACT_BODY features in extract_body_list = %d\n", n);
    print_list_tags(extract_list);
}

// Step 11: the body's record in the feature audit file, from its queue entry.
void write_audit_record(tag_t body, Feature_Process_List* list, const char* part_name, int result,
                        std::time_t started)
{
    if (feature_audit_file == nullptr) return;
    // A body that was never queued is still recorded, with the counts of a default entry.
    const Feature_Process_Entry none;
    const Feature_Process_Entry* found = find_entry(body, list);
    const Feature_Process_Entry* e = found != nullptr ? found : &none;
    const int seconds = static_cast<int>(std::time(nullptr) - started);
    // Succeeded is what remains after the other outcomes. With 10 features, 1 failed, 2 partial, 1
    // suppressed and 1 unsupported, 5 succeeded, and the failed column shows 3 because it adds the
    // partial ones.
    const int succeeded =
        e->num_feat - e->num_failed - e->num_partial - e->num_suppressed - e->num_unsupported;
    write_body_record(result == FEATURE_HISTORY_ABANDON ? 1 : 0, part_name, static_cast<int>(body),
                      seconds, e->num_feat, succeeded, e->num_failed + e->num_partial,
                      e->num_unsupported, e->num_noproc_ref);
}

} // namespace

// Qualifies the body, fetches its feature list, counts the extract features, then takes one of two
// ways to its CSG. The two early returns come before there is a list to release, and they write no
// audit record.
int read_solid_features_ug(tag_t body, int layer, GCO_Data* slots, int capacity, int* count,
                           int* merge_status, int colour, Feature_Process_List* list,
                           const char* part_name)
{
    const std::time_t started = feature_audit_file != nullptr ? std::time(nullptr) : 0;
    int nx_colour = 0;
    // Taken before any step can move the counter.
    const int first = *count;
    const int qualified = qualify_body(body, colour, &nx_colour);
    if (qualified != 1) return qualified;
    uf_list_s* features = nullptr;
    int num_features = 0;
    if (report_uf_failure("Failure to get body feature list",
                          UF_MODL_ask_body_feats(body, &features)) != 0)
        return FEATURE_HISTORY_ABANDON;
    report_uf_failure("Failure to ask body feature count",
                      UF_MODL_ask_list_count(features, &num_features));
    if (nx_read_debugging()) {
        print_screen_message("%d Features in body %d :-\n", num_features, body);
        print_debug_message("<FEAT> - %d Features in body %d :-\n", num_features, body);
        print_debug_message("<FEAT> - ug2file = %s\n", part_name);
    }
    uf_list_s* extract_list = nullptr;
    // A negative count, an error from the call, is treated as no extract features; it also gives
    // the size of the id vector later on.
    const int num_extract = std::max(
        0, feature_history_calls.count_extract_features(features, num_features, &extract_list));
    print_extract_count(num_extract, extract_list);
    Route_Read r{body,      layer, slots,     capacity, count,       merge_status,
                 nx_colour, list,  part_name, features, num_features};
    // The choice rests on the whole part, not on this body: once the part has an extracted body, a
    // body with no extract features of its own also goes through read_with_extracts, where its
    // count of 0 selects the reference check.
    const int result = nx_reader_state.num_extract_body_solids > 0
                           ? read_with_extracts(&r, &extract_list, num_extract)
                           : read_plain(r, first);
    // Both lists go on every way out (a failed CSG step included), so none is left behind.
    if (extract_list != nullptr) UF_MODL_delete_list(&extract_list);
    // Deletes r.features rather than the local features, because the extract step may have put
    // another list in r.
    UF_MODL_delete_list(&r.features);
    write_audit_record(body, list, part_name, result, started);
    return result;
}
