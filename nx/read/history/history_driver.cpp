// One body's feature history into its CSG solid: the records classified, the body refused when an
// unsupported feature carries others, the model rolled back and replayed through the readers,
// the counts checked and the history table copied into the CSG solid; the suppression the run
// changed is restored on every way out, and a body given up leaves no slot behind.
#include "nx/read/history/history_driver.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/display_props.h"
#include "nx/read/history/feature_dispatch.h"
#include "nx/read/history/feature_types.h"
#include "nx/read/history/history_table.h"
#include "nx/read/history/line_counts.h"
#include "nx/read/history/work_ids.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// Most trace messages in this driver hang on this switch; errors and the messages of the
// one-by-one suppression are printed without it.
bool traced()
{
    return nx_reader_environment.debug;
}

// Bodies holding these are read as they stand: no roll-back.
constexpr const char* NO_ROLL_BACK_TYPES[] = {"PROMOTION", NX_FEATURE_LINKED_BODY};
// The history table's room: five ints per expected line and three more, in lines.
constexpr int TABLE_INTS_PER_LINE = 5;
constexpr int TABLE_EXTRA_INTS = 3;
// One table line is a Csg_Operation of three ints, which turns the room reckoned in ints into
// lines.
constexpr int INTS_PER_LINE = 3;

// One run of the driver.
struct Run {
    tag_t body;
    // Taken as the CSG solid's he_id when positive; otherwise the tag of body is used.
    int result_body;
    GCO_Data* slots;
    int capacity;
    // Stays fixed during the run: together with counter it bounds the slots to be freed when the
    // body is given up.
    int first;   // the next free gco id on entry
    // Moves on as slots are taken; the caller's *next_id receives it only when the body succeeds.
    int counter; // the working counter
    int layer;
    int colour;
    int count;
    uf_list_s* features;
    Feature_Process_List* list;
    int* merge_status;
    // One record per feature, in list order; feat_oper runs parallel to it, so both are sized
    // together in classify.
    std::vector<Feat_struc> feat;
    std::vector<int> feat_oper;
    // The expected number of history lines; set by classify, passed to the walk, recounted in
    // check_counts and possibly changed again by process_history.
    int lhis = 0;
    int prim_ops = 0;
    // Written by the walk and compared afterwards with prim_ops, which is reckoned from the
    // records.
    int processed = 0;
    int csg_id = -1;
};

// Step 4: an unsupported feature that later features take as a parent. True: refuse the body.
bool refuse_unsupported_parents(Run* r)
{
    for (int i = 0; i < r->count; ++i) {
        Feat_struc& f = r->feat[i];
        if (feature_type_id(f.ug_tag, f.ftype.c_str(), f.fname.c_str()) != FEAT_UNSUPPORTED)
            continue;
        char* name = nullptr;
        report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(f.ug_tag, &name));
        if (traced())
            print_debug_message("<FEAT>  - feat_type = '%s', feat_name = '%s' not supported\n",
                                f.ftype.c_str(), name != nullptr ? name : "");
        UF_free(name);
        int np = 0, nc = 0;
        tag_t* parents = nullptr;
        tag_t* children = nullptr;
        const int status = UF_MODL_ask_feat_relatives(f.ug_tag, &np, &parents, &nc, &children);
        // Only the number of children matters here, so both arrays are given back at once, before
        // any of the ways out below.
        UF_free(parents);
        UF_free(children);
        // An unsupported feature without children does not refuse the body; the loop goes on to
        // the next one.
        if (status != 0 || nc < 1) continue;
        print_error_message("        - and is referenced by other features\n");
        print_error_message("<FATAL ERROR> - aborting\n");
        print_screen_message("        - and is referenced by other features\n");
        print_screen_message("<FATAL ERROR> - aborting\n");
        return true;
    }
    return false;
}

// Step 6: the CSG solid's slot at the counter, empty until the history is built. False when the
// block has no room.
bool create_csg_solid(Run* r)
{
    // The slot index is checked before anything is written, so a refusal here leaves the block as
    // it was.
    if (r->counter < 0 || r->counter >= r->capacity) {
        print_error_message("<FEAT> - ERROR - no room for the CSG solid at gco id %d\n",
                            r->counter);
        return false;
    }
    if (traced()) print_debug_message("<FEAT> - creating CSG structure at gco id %d\n", r->counter);
    GCO_Data& slot = r->slots[r->counter];
    slot.header = create_entity_header(GCO_HEADER_FULL, GCO_CSOL, r->layer, GCO_REALM_MODEL, 'y',
                                       'y', DRAFT_USAGE_NORMAL);
    slot.he_id = -1;
    // A placeholder entity: the number of operations is not known until the walk is over, and
    // build_history then replaces it.
    slot.entity = create_csol(GCO_MODE_DEFAULT);
    slot.relations = nullptr;
    const int rgb = ug_colour_to_rgb(r->colour);
    if (traced()) print_debug_message("adding colour attribute (%d) to CSG solid\n", rgb);
    // The attribute has to go on while counter still names the solid's slot, before the increment
    // below.
    add_colour_attribute(r->slots, r->counter, GCO_COLOUR_SOURCE_RGB, rgb);
    // The solid takes the first free id and the features follow: with *next_id 100 on entry,
    // csg_id is 100 and the walk starts at 101.
    r->csg_id = r->counter++;
    return true;
}

// With fewer than two features there is nothing after the first to suppress. One feature of a
// listed type anywhere in the body is enough to keep the whole model as it stands.
bool rolls_back(const Run& r)
{
    if (r.count < 2) return false;
    for (const Feat_struc& f : r.feat)
        for (const char* type : NO_ROLL_BACK_TYPES)
            if (f.ftype == type) return false;
    return true;
}

// Step 8.3: the features suppressed one at a time from the last to the second.
void suppress_one_by_one(Run* r)
{
    uf_list_p_t list = nullptr;
    report_uf_failure("UF_MODL_create_list", UF_MODL_create_list(&list));
    tag_t last = NULL_TAG;
    // Index 0 is left out because the first feature stays as the starting point of the replay.
    // Going backwards suppresses later features before the earlier ones they may be built on.
    for (int i = r->count - 1; i >= 1 && list != nullptr; --i) {
        Feat_struc& f = r->feat[i];
        report_uf_failure("UF_MODL_put_list_item", UF_MODL_put_list_item(list, f.ug_tag));
        // The new feature goes in before the previous one comes out, so each suppress call gets a
        // list of exactly one feature and the list does not run empty in between.
        if (last != NULL_TAG)
            report_uf_failure("UF_MODL_delete_list_item (last_tag)",
                              UF_MODL_delete_list_item(&list, last));
        last = f.ug_tag;
        print_debug_message("<FEAT> - Individual suppressing feature tag %d (%s) ",
                            static_cast<int>(f.ug_tag), f.fname.c_str());
        const int status =
            report_uf_failure("Failure to suppress feature list", UF_MODL_suppress_feature(list));
        print_message_continuation(status == 0 ? "OK\n" : "failed\n");
        // A retry is worth making only if the helper reports that it changed at least one child;
        // otherwise the same call would be repeated on the same model.
        if (status == 0 || suppress_unsuppressed_children(r->feat.data(), i) < 1) continue;
        print_debug_message("<FEAT> - Retry - Individual suppressing feature tag %d ",
                            static_cast<int>(f.ug_tag));
        const int again =
            report_uf_failure("Failure to suppress feature list", UF_MODL_suppress_feature(list));
        print_message_continuation(again == 0 ? "OK\n" : "failed\n");
    }
    if (list != nullptr) UF_MODL_delete_list(&list);
}

// Step 8: the model back at its first feature.
void roll_back(Run* r)
{
    uf_list_p_t list = nullptr;
    report_uf_failure("UF_MODL_create_list", UF_MODL_create_list(&list));
    for (int i = r->count - 1; i >= 1 && list != nullptr; --i) {
        Feat_struc& f = r->feat[i];
        // Features already suppressed are not listed again. With four features and the third
        // suppressed, the list takes indexes 3 and 1.
        if (f.suppressed != 0) continue;
        if (traced())
            print_debug_message("<FEAT> - suppressing feature tag id %d (%s)\n",
                                static_cast<int>(f.ug_tag), f.fname.c_str());
        UF_MODL_put_list_item(list, f.ug_tag);
        // Set in advance of the NX call; the loop after the suppression corrects it for features
        // that NX still reports as active.
        f.suppressed = 1;
    }
    // The single call for the whole list is tried first; only when it fails, or no list could be
    // made, are the features taken one at a time.
    if (list == nullptr || report_uf_failure("Failure to suppress feature list",
                                             UF_MODL_suppress_feature(list)) != 0) {
        if (traced()) print_debug_message("<FEAT> - ERROR suppressing features\n");
        suppress_one_by_one(r);
    }
    for (int i = r->count - 1; i >= 0; --i) {
        Feat_struc& f = r->feat[i];
        int nx_state = 0;
        UF_MODL_ask_suppress_feature(f.ug_tag, &nx_state);
        if (traced())
            print_debug_message("<FEAT> - feat[%d] tag %d suppress flag = %d, suppress = %d\n", i,
                                static_cast<int>(f.ug_tag), f.suppressed, nx_state);
        // NX's answer wins over the flag set above, so a feature that could not be suppressed is
        // not recorded as if it were.
        if (f.suppressed == 1 && nx_state == 0) f.suppressed = 0;
    }
    if (list != nullptr) UF_MODL_delete_list(&list);
}

// Step 9: each record takes NX's suppression (a failed query leaves it).
void take_suppression(Run* r)
{
    // This runs for bodies that were not rolled back too, so the walk starts from NX's present
    // state in both cases.
    for (int i = 0; i < r->count; ++i) {
        Feat_struc& f = r->feat[i];
        int state = 0;
        if (report_uf_failure("Failure enquiring if feature suppressed",
                              UF_MODL_ask_suppress_feature(f.ug_tag, &state)) != 0)
            continue;
        f.suppressed = state == 1 ? 1 : 0;
        if (!traced()) continue;
        if (f.suppressed == 1)
            print_debug_message("<FEAT> feature %d (Tag %d) is suppressed\n", i,
                                static_cast<int>(f.ug_tag));
        else
            print_debug_message("<FEAT> feature %d (Tag %d) is *not* suppressed\n", i,
                                static_cast<int>(f.ug_tag));
        print_debug_message("<FEAT> feat[%d].suppressed = %d\n", i, f.suppressed);
    }
}

// The entry is where the walk counts failed and partly read features; null when the run has no
// list or the body is not queued.
Feature_Process_Entry* find_entry(const Run& r)
{
    if (r.list == nullptr) return nullptr;
    // A queued tag is negated for bodies with extracted features, so the sign is dropped: body 512
    // also finds an entry holding -512.
    for (Feature_Process_Entry& e : *r.list)
        if (std::abs(e.body_tag) == static_cast<int>(r.body)) return &e;
    return nullptr;
}

// Steps 11 and 12: 0, or FEATURE_HISTORY_ABANDON when the counts do not fit.
int check_counts(Run* r)
{
    // The recount replaces the value from classify because the walk may have changed the records;
    // it also refreshes prim_ops.
    const int n = count_history_lines(r->count, r->feat.data(), &r->prim_ops);
    if (n != r->lhis) {
        if (traced()) print_debug_message("<FEAT> - lhis change from %d to %d\n", r->lhis, n);
        r->lhis = n;
    }
    // With no such operations in the records, neither the comparison with the walk nor the
    // consistency check below is made.
    if (r->prim_ops == 0) return 0;
    if (r->prim_ops != r->processed) {
        if (traced())
            print_debug_message("<FEAT> - prim_ops inconsistency (calc = %d, processed = %d)\n",
                                r->prim_ops, r->processed);
        resolve_primbool_mismatch(r->feat.data(), r->count, r->prim_ops, &r->processed);
    }
    // This check comes after resolve_primbool_mismatch because that call works on the same
    // records; what it leaves inconsistent gives the body up here.
    if (check_feature_counts(r->feat.data(), r->count, r->lhis) == 0) return 0;
    print_debug_message("<FEAT> - ERROR - feature body processing inconsistent\n");
    print_debug_message("                 Solid processing aborted\n\n");
    print_screen_message("<FEAT - ERROR> - feature body processing inconsistent\n");
    print_screen_message("                 Solid processing aborted\n\n");
    return FEATURE_HISTORY_ABANDON;
}

// Step 13: the features still suppressed after the walk. False when NX could not be asked
// about them: the history cannot be trusted.
bool check_still_suppressed(Run* r)
{
    int held = 0, status = 0;
    for (int i = 0; i < r->count; ++i) {
        Feat_struc& f = r->feat[i];
        if (f.suppressed != 1) continue;
        int state = 0;
        status = UF_MODL_ask_suppress_feature(f.ug_tag, &state);
        if (status == 0 && state == 1) {
            if (traced())
                print_debug_message("<FEAT> - feat[%d] tag %d is suppressed\n", i,
                                    static_cast<int>(f.ug_tag));
            // Features still suppressed are counted for the message only; their number does not
            // give the body up.
            ++held;
        } else if (status == 0) {
            if (traced())
                print_debug_message("<FEAT> - feat[%d] tag %d is NOT suppressed\n", i,
                                    static_cast<int>(f.ug_tag));
            f.suppressed = 0;
        }
    }
    if (held != 0) print_debug_message("<FEAT> - ERROR - no of suppressed features = %d\n", held);
    return status == 0;
}

// Steps 14 to 17: the references settled, the table built and copied into the CSG solid.
int build_history(Run* r)
{
    // The references are settled before the table is built, since process_history works from the
    // same records. A failure here is reported and the build goes on.
    const int refs =
        process_references(r->body, r->result_body, r->feat.data(), r->count, r->prim_ops);
    if (refs != 0) print_debug_message("<FEAT> - ERROR %d processing references\n", refs);
    if (nx_reader_environment.code_debug) {
        print_debug_message("<FEAT> - before process_history\n");
        print_feature_records(r->feat.data(), r->count);
    }
    // Must come before process_history, which reads the operation codes in feat_oper.
    if (r->prim_ops != 0) adjust_primbool_booleans(r->feat.data(), r->count, r->feat_oper.data());
    const int lines = std::max(r->lhis, 0);
    // For 6 expected lines this is (5 * 6 + 3) / 3 = 11 lines of room; for 0 it is 3 / 3 = 1, so
    // the table is never empty and table.data() has a line to point at.
    const int room = (TABLE_INTS_PER_LINE * lines + TABLE_EXTRA_INTS) / INTS_PER_LINE;
    std::vector<Csg_Operation> table(static_cast<size_t>(room), Csg_Operation{0, 0, 0});
    const int status = process_history(r->feat.data(), r->count, &r->lhis, table.data(), room,
                                       r->feat_oper.data(), r->prim_ops);
    GCO_Data& slot = r->slots[r->csg_id];
    if (status != 0) {
        print_debug_message("<FEAT> - ERROR %d processing history\n", status);
        slot.he_id = -1;
        return FEATURE_HISTORY_ABANDON;
    }
    // At least one line is stored; a history that came out with none uses a line of the
    // zero-filled table.
    if (r->lhis <= 0) r->lhis = 1;
    // process_history may have changed lhis, so the number copied is held to the lines the table
    // really has.
    const int num_ops = std::min(r->lhis, room);
    slot.he_id = r->result_body > 0 ? r->result_body : static_cast<int>(r->body);
    // One value more than there are operations, all zero.
    const std::vector<int32_t> values(static_cast<size_t>(num_ops) + 1, 0);
    // The placeholder csol from create_csg_solid is freed first; assigning over it would lose the
    // only pointer to it in the slot.
    free_gco_entity(r->slots, r->csg_id);
    slot.entity = create_csol(GCO_CSOL_FULL, num_ops, table.data(), values.data());
    if (nx_reader_environment.code_debug) print_feature_records(r->feat.data(), r->count);
    return 0;
}

// Steps 10 to 17 on the rolled-back model.
int read_history(Run* r)
{
    take_suppression(r);
    // The counter is stored by the walk even when it abandons, which is what lets free_attempt
    // find the slots made up to that point.
    int result =
        get_feature_info(r->body, r->features, r->count, r->feat.data(), r->colour, r->layer,
                         &r->lhis, r->merge_status, find_entry(*r), r->prim_ops, &r->processed,
                         r->feat_oper.data(), r->slots, r->capacity, &r->counter);
    if (result == FEATURE_HISTORY_ABANDON) return result;
    // The order matters: the counts and the suppression must hold before any reference or table is
    // built from the records.
    if (check_counts(r) != 0) return FEATURE_HISTORY_ABANDON;
    if (!check_still_suppressed(r)) {
        print_debug_message("<FEAT> - ERROR - suppression of the features not known\n");
        return FEATURE_HISTORY_ABANDON;
    }
    return build_history(r);
}

// An abandoned attempt's slots back to unused, so that the next read takes them clean; the
// extract records forget the details and dittos the attempt made, since what is read next takes
// those slots.
void free_attempt(Run* r)
{
    // Covers the CSG solid and all that followed it: with first 40 and counter 43, slots 40, 41
    // and 42 are cleared. The capacity test guards a counter that ran past the block.
    for (int id = r->first; id < r->counter && id < r->capacity; ++id) {
        remove_gco_entity(r->slots, id);
        r->slots[id].he_id = GCO_ID_NONE;
        r->slots[id].tg_id = GCO_ID_NONE;
    }
    // The same half-open range as the loop above, so ids that were in use before this run stay in
    // the extract records.
    auto freed = [r](int id) { return id >= r->first && id < r->counter; };
    for (Extract_Body& e : nx_reader_state.extract_bodies) {
        if (freed(e.detail_id)) e.detail_id = GCO_ID_NONE;
        if (freed(e.ditto_id)) e.ditto_id = GCO_ID_NONE;
    }
}

// Steps 2 and 3: 0, or FEATURE_HISTORY_ABANDON.
int classify(Run* r)
{
    // The only allocations of the two per-feature arrays; running out of memory gives up this body
    // instead of ending the read.
    try {
        r->feat.resize(static_cast<size_t>(r->count));
        r->feat_oper.assign(static_cast<size_t>(r->count), CSG_NULL);
    } catch (const std::bad_alloc&) {
        print_debug_message("<FEAT> - malloc error - aborting\n");
        return FEATURE_HISTORY_ABANDON;
    }
    // The records need their starting values before classify_body_features fills them in.
    init_feature_records(r->feat.data(), r->count);
    r->lhis = classify_body_features(r->count, r->feat.data(), r->features, &r->prim_ops);
    // A negative line count is the failure signal of the classification; 0 is accepted.
    return r->lhis < 0 ? FEATURE_HISTORY_ABANDON : 0;
}

} // namespace

int process_features_into_csg(tag_t body, int result_body, GCO_Data* slots, int capacity,
                              int* next_id, int layer, int colour, int num_features,
                              uf_list_s* features, Feature_Process_List* list, int* merge_status,
                              int* csg_id)
{
    if (slots == nullptr || next_id == nullptr || num_features < 0) return FEATURE_HISTORY_ABANDON;
    // Filled by position, so the order of Run's fields matters. *next_id is taken twice: once as
    // the fixed first id, once as the counter that moves.
    Run r{body,   result_body,  slots,    capacity, *next_id,     *next_id, layer,
          colour, num_features, features, list,     merge_status, {},       {}};
    // Both refusals come before a slot is taken or the model touched, so there is nothing to free
    // or restore.
    if (classify(&r) != 0 || refuse_unsupported_parents(&r)) return FEATURE_HISTORY_ABANDON;
    if (!create_csg_solid(&r)) return FEATURE_HISTORY_ABANDON;
    // The state to return to has to be noted before roll_back changes it;
    // reset_feature_suppression below works on the same records.
    record_read_time_suppression(r.feat.data(), r.count);
    if (rolls_back(r)) roll_back(&r);
    const int result = read_history(&r);
    // Restoring comes before the result is looked at, so the model is put back for a body that
    // succeeded and for one given up alike.
    reset_feature_suppression(r.feat.data(), r.count);
    unsuppress_suppressed_children(r.feat.data(), r.count);
    if (result == FEATURE_HISTORY_ABANDON) {
        // The caller's *next_id was not moved, so the next read starts at the same first id; these
        // slots must be empty by then.
        free_attempt(&r);
        return result;
    }
    *next_id = r.counter;
    // The id is handed out only on success; after a refusal or an abandoned run *csg_id keeps the
    // caller's value.
    if (csg_id != nullptr) *csg_id = r.csg_id;
    return result;
}
