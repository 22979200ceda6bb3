// The history walk: each feature brought back in turn, its record completed and handed to the
// reader its type's row names; and one feature read on its own for a face.
#include "nx/read/history/feature_dispatch.h"

#include <cstring>
#include <string>

#include "gco/attributes/named_attributes.h"
#include "gco/store/csg_records.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/history/dispatch_table.h"
#include "nx/read/history/feature_process_list.h"
#include "nx/read/history/record_completion.h"
#include "nx/read/features/create_time_booleans.h"
#include "nx/read/history/work_ids.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* EXTRACT_BODY_TYPE = "EXTRACT_BODY";

bool traced()
{
    return nx_reader_environment.debug;
}

// The NX type and name of a feature ("" for what NX does not give).
void ask_type_and_name(tag_t feature, std::string* type, std::string* name)
{
    // Start as null so that a failed query leaves a value that can be tested. Each query is made
    // inside the condition, before its pointer is looked at, and a failure of one does not keep
    // the other from being asked.
    char* t = nullptr;
    char* n = nullptr;
    *type =
        report_uf_failure("Failure to ask feature type", UF_MODL_ask_feat_type(feature, &t)) == 0 &&
                t != nullptr
            ? t
            : "";
    *name =
        report_uf_failure("Failure to ask feature name", UF_MODL_ask_feat_name(feature, &n)) == 0 &&
                n != nullptr
            ? n
            : "";
    // The strings were allocated by NX and are freed only here, after their text has been copied
    // into *type and *name.
    UF_free(t);
    UF_free(n);
}

// The name as the TAG of the newest entity from first on (one that has a TAG keeps it).
void name_newest_entity(GCO_Data* slots, int counter, int first, const std::string& name)
{
    // counter is the next free id, so the newest entity is counter - 1. With first = 12 and
    // counter still 12 nothing was made, 11 < 12, and no name is given; with counter 14 entity 13
    // takes it. The second test guards the empty store when first is 0.
    if (counter - 1 < first || counter - 1 < 0) return;
    add_tag_attribute(slots, counter - 1, name.c_str());
}

// Step 2.2: the feature found suppressed is listed, and the history up to it brought back.
void bring_back_history(Feat_struc* feat, int idx)
{
    // The list stays null if it cannot be created, which is why each direct use below tests it.
    // Bringing back the history is still attempted in that case.
    uf_list_p_t list = nullptr;
    report_uf_failure("Failure to create feature list", UF_MODL_create_list(&list));
    int suppressed = 0;
    // Reads ug_tag from the record before complete_feature_record has run for this feature, so the
    // caller must have filled the tags of all records before the walk. If the query fails the
    // feature counts as not suppressed.
    if (UF_MODL_ask_suppress_feature(feat[idx].ug_tag, &suppressed) == 0 && suppressed == 1) {
        feat[idx].suppressed = 1;
        if (list != nullptr) UF_MODL_put_list_item(list, feat[idx].ug_tag);
    }
    unsuppress_previous_features(feat, idx, &list);
    // Tested again because the call above got the list's address and may have changed it. The list
    // belongs to this function and is released here for each feature.
    if (list != nullptr) UF_MODL_delete_list(&list);
}

// Step 2.7: the relatives traced, an EXTRACT_BODY parent replaced by its first parent.
void trace_relatives(Feat_struc* rec)
{
    std::string type, name;
    // This loop runs with tracing off too, because replacing an EXTRACT_BODY parent changes the
    // record. The loop over the children only prints, hence the early return between them.
    for (size_t j = 0; j < rec->parent_tags.size(); ++j) {
        ask_type_and_name(rec->parent_tags[j], &type, &name);
        if (type == EXTRACT_BODY_TYPE) replace_by_first_parent(&rec->parent_tags[j]);
        if (traced())
            print_debug_message("<FEAT> - Parent Tag %d = %d Type = %s Name = %s\n",
                                static_cast<int>(j), static_cast<int>(rec->parent_tags[j]),
                                type.c_str(), name.c_str());
    }
    if (!traced()) return;
    for (size_t j = 0; j < rec->child_tags.size(); ++j) {
        ask_type_and_name(rec->child_tags[j], &type, &name);
        print_debug_message("<FEAT> - Child Tag %d = %d Type = %s Name = %s\n", static_cast<int>(j),
                            static_cast<int>(rec->child_tags[j]), type.c_str(), name.c_str());
    }
}

// Step 2.5: what the result does to the counts and the record.
void apply_result(int result, Feat_struc* rec, int* lhis, Feature_Process_Entry* entry)
{
    // Taken before ftype_id is overwritten below. Only features that are not primitives are taken
    // off *lhis: if it comes in as 5 and a blend and a cylinder recorded as FEAT_PRIM both fail,
    // it ends as 4 while num_failed rises by 2. A full read and an abandoned history change
    // nothing here.
    const bool primitive = rec->ftype_id == FEAT_PRIM;
    if (result == FEATURE_READ_PARTLY) {
        if (entry != nullptr) ++entry->num_partial;
    } else if (result == FEATURE_READ_FAILED) {
        if (entry != nullptr) ++entry->num_failed;
        if (!primitive) --*lhis;
        rec->ftype_id = FEAT_SUPPRESSED;
    } else if (result == FEATURE_NOT_READ) {
        if (!primitive) --*lhis;
        rec->ftype_id = FEAT_NOPROCESS;
    }
}

// What one walk of a body shares between its features.
struct Walk {
    tag_t body;
    uf_list_p_t features;
    Feat_struc* feat;
    int count;
    int colour;
    int layer;
    int* lhis;
    int* merge_status;
    Feature_Process_Entry* entry;
    int prim_ops;
    int* processed;
    int* feat_oper;
    GCO_Data* slots;
    int capacity;
    // The walk's own copy of the next free id. Readers advance it through call.next_id, and the
    // caller's value is updated only when the walk ends or is abandoned.
    int counter;
    int first; // the counter on entry
    // Lives as long as the walk, not one feature: what one TRIM_SHT leaves here is what the next
    // one starts from. patch_operation carries over in the same way.
    int trim_operation = CSG_SPLIT_POSITIVE;
    int patch_operation = CSG_SEW_POSITIVE;
};

// Step 2 for feature i: its result.
int read_one_feature(Walk* w, int i)
{
    tag_t tag = NULL_TAG;
    report_uf_failure("Failure to ask body feature list item",
                      UF_MODL_ask_list_item(w->features, i, &tag));
    // The history comes back before the record is completed and the reader runs, so that both
    // query the feature while it is present in the model.
    bring_back_history(w->feat, i);
    double x_dir[3] = {0, 0, 0}, y_dir[3] = {0, 0, 0}, location[3] = {0, 0, 0};
    int operation = CSG_NULL;
    // Gets the tag's address, so call.feature is set from it only afterwards. It also fills the
    // vectors, the operation code and the type and name used below.
    complete_feature_record(&tag, i, w->feat, w->counter, x_dir, y_dir, location, w->prim_ops,
                            *w->processed, &operation);
    Feature_Read_Call call;
    call.body = w->body;
    call.feature = tag;
    call.layer = w->layer;
    call.idx = i;
    call.feat = w->feat;
    call.count = w->count;
    call.x_dir = x_dir;
    call.y_dir = y_dir;
    call.location = location;
    call.slots = w->slots;
    call.capacity = w->capacity;
    call.next_id = &w->counter;
    call.merge_status = w->merge_status;
    call.colour = w->colour;
    call.processed_primbools = w->processed;
    call.trim_operation = &w->trim_operation;
    call.patch_operation = &w->patch_operation;
    call.var_blend = nx_reader_environment.ug_var_blend;
    // Points into the record's own string, so fname must not be changed while the reader runs.
    call.name = w->feat[i].fname.c_str();
    const Feature_Dispatch_Row& row = find_dispatch_row(w->feat[i].ftype.c_str());
    return dispatch_feature(row, call, operation, &w->feat_oper[i]);
}

} // namespace

// Returns 0 even when features failed; the caller learns of those from *lhis, the entry's counts
// and each record's ftype_id. Only FEATURE_HISTORY_ABANDON ends the walk early, with *next_id
// still covering what was made, the later features unread and the closing check skipped.
int get_feature_info(tag_t body, uf_list_p_t features, int count, Feat_struc* feat, int colour,
                     int layer, int* lhis, int* merge_status, Feature_Process_Entry* entry,
                     int prim_ops, int* processed_primbools, int* feat_oper, GCO_Data* slots,
                     int capacity, int* next_id)
{
    Walk w{body,
           features,
           feat,
           count,
           colour,
           layer,
           lhis,
           merge_status,
           entry,
           prim_ops,
           processed_primbools,
           feat_oper,
           slots,
           capacity,
           *next_id,
           *next_id};
    for (int i = 0; i < count; ++i) {
        // Kept to tell whether this feature made an entity, which decides the naming of one read
        // only in part.
        const int before = w.counter;
        const int result = read_one_feature(&w, i);
        apply_result(result, &feat[i], lhis, entry);
        if (result == FEATURE_HISTORY_ABANDON) {
            *next_id = w.counter;
            return FEATURE_HISTORY_ABANDON;
        }
        if (traced())
            print_debug_message("<FEAT> - feature %d suppress flag = %d\n", i, feat[i].suppressed);
        if (result == FEATURE_READ || result == FEATURE_READ_PARTLY) {
            trace_relatives(&feat[i]);
            // A feature read in part that made nothing would name another feature's entity.
            if (result == FEATURE_READ || w.counter > before)
                name_newest_entity(slots, w.counter, 0, feat[i].fname);
        }
    }
    // A separate pass, since it needs the records of all features. Primitives that failed or were
    // not read have lost FEAT_PRIM in apply_result and drop out of it.
    for (int i = 0; prim_ops != 0 && i < count; ++i)
        if (feat[i].ftype_id == FEAT_PRIM && feat[i].ug_boolean != NX_FEATURE_BOOLEAN_NONE)
            check_booleaned_at_create_time(feat, i, count, processed_primbools);
    *next_id = w.counter;
    return 0;
}

int ask_feature_type_and_placement(tag_t feature, std::string* type, std::string* name,
                                   double x_dir[3], double y_dir[3], double location[3])
{
    for (int k = 0; k < 3; ++k) x_dir[k] = y_dir[k] = location[k] = 0;
    ask_type_and_name(feature, type, name);
    if (traced()) {
        print_debug_message("<FEAT> : Feature Tag = %d Type = %s Name = %s \n",
                            static_cast<int>(feature), type->c_str(), name->c_str());
        print_debug_message(
            "<FEAT> "
            "--------------------------------------------------------------------\n");
    }
    // A feature without a direction is a normal case and is not reported; any other failure is.
    // Both give zero vectors, so a caller recognises a missing direction by its zeros, as this
    // function's own result is 0 in every case.
    const int direction = UF_MODL_ask_feat_direction(feature, x_dir, y_dir);
    if (direction == 0 && traced()) {
        print_debug_message("<FEAT> -  Feature direction vectors : X %f %f %f\n", x_dir[0],
                            x_dir[1], x_dir[2]);
        print_debug_message("<FEAT> -  Feature direction vectors : Y %f %f %f\n", y_dir[0],
                            y_dir[1], y_dir[2]);
    } else if (direction != 0 && direction != NX_status_no_feature_direction) {
        report_uf_failure("Failure to ask feature direction", direction);
    }
    // Clears the vectors again because a failed query may have written part of them.
    if (direction != 0)
        for (int k = 0; k < 3; ++k) x_dir[k] = y_dir[k] = 0;
    const int at = UF_MODL_ask_feat_location(feature, location);
    if (at == 0 && traced())
        print_debug_message("<FEAT> -  Feature location : X: %f Y: %f Z: %f\n", location[0],
                            location[1], location[2]);
    else if (at != 0 && at != NX_status_no_feature_location)
        report_uf_failure("Failure to ask feature location", at);
    if (at != 0)
        for (int k = 0; k < 3; ++k) location[k] = 0;
    return 0;
}

namespace {

// Step 3 of the single read: the result by the row's rule for a feature read on its own.
int read_feature_alone(const Feature_Dispatch_Row& row, const Feature_Read_Call& call,
                       const std::string& type)
{
    switch (row.single) {
    case Single_Feature_Rule::refused:
        print_error_message("ERROR : Unexpected INSTANCE feature tag : %d\n",
                            static_cast<int>(call.feature));
        return FEATURE_HISTORY_ABANDON;
    case Single_Feature_Rule::no_primitive:
        if (traced())
            print_debug_message(
                "<FEAT> : Feature type : %s - No Primitive for FACE FEATURE ATTRIBUTE\n",
                type.c_str());
        // Counts as a success with no entity made; the caller's lower bound for naming then keeps
        // the feature's name off an older entity.
        return FEATURE_READ;
    case Single_Feature_Rule::read:
        // With a null feat_oper no operation code is written, so the CSG_NULL has no effect. A row
        // that has this rule but no reader falls to the unsupported message.
        if (row.reader != nullptr) return dispatch_feature(row, call, CSG_NULL, nullptr);
        break;
    case Single_Feature_Rule::unsupported: break;
    }
    print_read_message("<FEAT> : Unsupported feature type : %s\n", type.c_str());
    return FEATURE_NOT_READ;
}

} // namespace

int get_feature_info_for_tag(tag_t feature, int layer, GCO_Data* slots, int capacity, int* next_id,
                             int colour, int* merge_status)
{
    // A working copy, so that *next_id still holds the first new id when the newest entity is
    // named.
    int counter = *next_id;
    std::string type, name;
    double x_dir[3], y_dir[3], location[3];
    ask_feature_type_and_placement(feature, &type, &name, x_dir, y_dir, location);
    // Needed because the reader of revolutions takes this count; its value is dropped on return.
    int processed = 0;
    int trim_operation = CSG_SPLIT_POSITIVE, patch_operation = CSG_SEW_POSITIVE;
    Feature_Read_Call call;
    call.feature = feature;
    call.layer = layer;
    call.x_dir = x_dir;
    call.y_dir = y_dir;
    call.location = location;
    call.slots = slots;
    call.capacity = capacity;
    call.next_id = &counter;
    call.merge_status = merge_status;
    call.colour = colour;
    call.processed_primbools = &processed;
    call.trim_operation = &trim_operation;
    call.patch_operation = &patch_operation;
    call.var_blend = nx_reader_environment.ug_var_blend;
    call.name = name.c_str();
    call.alone = true;
    const int result = read_feature_alone(find_dispatch_row(type.c_str()), call, type);
    // Must come before *next_id is updated, or the newest entity would lie below the bound and
    // stay unnamed. A feature read only in part is not named here.
    if (result == FEATURE_READ) name_newest_entity(slots, counter, *next_id, name);
    *next_id = counter;
    // Failed and unread features also give 0, so the caller can tell that nothing was made only by
    // *next_id being unchanged.
    return result == FEATURE_HISTORY_ABANDON ? FEATURE_HISTORY_ABANDON : 0;
}
