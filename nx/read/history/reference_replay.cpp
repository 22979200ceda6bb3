// The body feature lists of a history replay. Booleans name bodies, not features: to learn which
// primitives a boolean's tool and target bodies held when it was applied, the body's features
// are suppressed and brought back one by one, and just before each boolean (or primitive
// booleaned when made) NX's features of those bodies are mapped by name onto the records.
// Only the features the replay itself suppressed are brought back, so the model ends as it was.
#include "nx/read/history/reference_replay.h"

#include <cstring>
#include <string>
#include <vector>

#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/history_table.h"
#include "nx/read/history/line_counts.h"
#include "nx/read/history/record_completion.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// Bodies holding these are taken as they stand: no roll-back.
constexpr const char* NO_ROLL_BACK_TYPES[] = {"PROMOTION", NX_FEATURE_LINKED_BODY};
constexpr const char* FIRST_INSTANCE_MARK = "INSTANCE[0]";
constexpr char INSTANCE_NAME_SEPARATOR = '/';
// Tags per line in the trace of a body list.
constexpr int LISTED_TAGS_PER_LINE = 4;
constexpr const char* LISTED_LINE_START = "<FEAT> -      ";

bool traced()
{
    return nx_reader_environment.debug;
}

// One replay of a body's records.
struct Replay {
    Feat_struc* feat;
    int count;
    std::vector<tag_t> kept; // the tag each feature is suppressed and listed by
    std::vector<char> held;  // 1 while this replay holds the feature suppressed
    std::vector<char> taken; // 1 when this replay suppressed the feature
    // Every record's feature (and tool feature) active before the roll-back: what the replay
    // must leave active, also when it went down with another feature.
    std::vector<tag_t> active_before;
    int status = 0; // the last NX status
};

int note(Replay* r, const char* failure, int status)
{
    r->status = report_uf_failure(failure, status);
    return r->status;
}

// A new list of the tags in *list (made and filled with report_uf_failure's texts).
int make_list(Replay* r, const std::vector<tag_t>& tags, const char* failure, uf_list_p_t* list)
{
    r->status = make_feature_list(tags, failure, list);
    return r->status;
}

// NX's class of a child feature.
enum Child_Type { CHILD_TYPE_UNKNOWN = -1, CHILD_OTHER = 0, CHILD_META = 1 };

Child_Type child_type(tag_t child)
{
    char* type = nullptr;
    const int status =
        report_uf_failure("UF_MODL_ask_feat_type", UF_MODL_ask_feat_type(child, &type));
    const bool meta = status == 0 && type != nullptr && std::strcmp(type, NX_FEATURE_BOOLEAN) == 0;
    UF_free(type);
    if (status != 0) return CHILD_TYPE_UNKNOWN;
    return meta ? CHILD_META : CHILD_OTHER;
}

void hold(Replay* r, int i, bool held)
{
    r->held[static_cast<size_t>(i)] = held ? 1 : 0;
    r->feat[i].suppressed = held ? 1 : 0;
}

bool rolls_back(const Feat_struc* feat, int count)
{
    if (count < 2) return false;
    for (int i = 0; i < count; ++i)
        for (const char* type : NO_ROLL_BACK_TYPES)
            if (feat[i].ftype == type) return false;
    return true;
}

// --- Roll-back -----------------------------------------------------------------------------

// The tag the feature is suppressed by: its tool feature's when it has one (a first instance).
// A tool_ref that is no alive object (the tool body of an active boolean) names no tool
// feature: it is not asked, which would only report a dead tag.
tag_t suppression_tag(Replay* r, int i)
{
    tag_t tool = NULL_TAG;
    const int tool_ref = r->feat[i].tool_ref;
    if (tool_ref > 0 && UF_OBJ_ask_status(static_cast<tag_t>(tool_ref)) == UF_OBJ_ALIVE &&
        get_tool_feature_relatives(r->feat[i].ug_tag, r->feat, i, &tool, nullptr, nullptr,
                                   nullptr) == 1 &&
        tool != NULL_TAG) {
        FEAT_TRACE("<FEAT> - feature tag id %d is a master instance, using %d instead\n",
                   as_int(r->feat[i].ug_tag), as_int(tool));
        return tool;
    }
    return r->feat[i].ug_tag;
}

// The active features, each marked held; those already suppressed are left as they are.
std::vector<tag_t> features_to_suppress(Replay* r)
{
    std::vector<tag_t> tags;
    for (int i = 0; i < r->count; ++i) {
        const tag_t tag = suppression_tag(r, i);
        r->kept[static_cast<size_t>(i)] = tag;
        const int state = feature_state(tag, "UF_MODL_ask_suppress_feature");
        if (state == FEATURE_ACTIVE) r->active_before.push_back(tag);
        if (tag != r->feat[i].ug_tag &&
            feature_state(r->feat[i].ug_tag, "UF_MODL_ask_suppress_feature") == FEATURE_ACTIVE)
            r->active_before.push_back(r->feat[i].ug_tag);
        if (state == FEATURE_SUPPRESSED) {
            FEAT_TRACE("<FEAT> - feature tag id %d already suppressed\n", as_int(tag));
            continue;
        }
        if (state != FEATURE_ACTIVE) continue; // NX cannot say: not ours to bring back
        FEAT_TRACE("<FEAT> - suppressing feature tag id %d\n", as_int(tag));
        tags.push_back(tag);
        hold(r, i, true);
        r->taken[static_cast<size_t>(i)] = 1;
    }
    return tags;
}

// A refused suppression is tried once more without the list's first feature.
void suppress_with_retry(Replay* r, uf_list_p_t list)
{
    if (note(r, "Failure to suppress feature list", UF_MODL_suppress_feature(list)) == 0) return;
    print_debug_message("<FEAT> - ERROR - suppressing features in 'get_reference_body_lists'\n");
    tag_t first = NULL_TAG;
    if (note(r, "UF_MODL_ask_list_item", UF_MODL_ask_list_item(list, 0, &first)) != 0) return;
    if (note(r, "UF_MODL_delete_list_item", UF_MODL_delete_list_item(&list, first)) != 0) return;
    FEAT_TRACE("<FEAT> - feature tag id %d removed from suppress list\n", as_int(first));
    if (note(r, "Failure to suppress feature list", UF_MODL_suppress_feature(list)) != 0)
        print_debug_message(
            "<FEAT> - ERROR - Suppressing features in 'get_reference_body_lists'\n");
}

void roll_back(Replay* r)
{
    const std::vector<tag_t> tags = features_to_suppress(r);
    if (tags.empty()) return;
    uf_list_p_t list = nullptr;
    if (make_list(r, tags, "Failure to suppress feature list", &list) == 0)
        suppress_with_retry(r, list);
    if (list != nullptr) UF_MODL_delete_list(&list);
    // Only what NX really holds suppressed is brought back later.
    for (int i = 0; i < r->count; ++i)
        if (r->held[static_cast<size_t>(i)] != 0 &&
            feature_state(r->kept[static_cast<size_t>(i)], "UF_MODL_ask_suppress_feature") !=
                FEATURE_SUPPRESSED)
            hold(r, i, false);
}

// --- Replay ---------------------------------------------------------------------------------

// A refused unsuppression: each listed feature's state, and the last one brought back through
// its relatives.
void diagnose_unsuppression(Replay* r, uf_list_p_t list, int q, int last)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    print_debug_message("<FEAT> - ERROR - unsuppressing Features to feat %d\n", q);
    print_debug_message("<FEAT> -         - No in unsuppress list = %d\n", n);
    int flag = 0;
    for (int k = 0; k < n; ++k) {
        tag_t item = NULL_TAG;
        flag = 0;
        report_uf_failure("Error calling UF_MODL_ask_list_item",
                          UF_MODL_ask_list_item(list, k, &item));
        report_uf_failure("Error calling UF_MODL_ask_suppress_feature",
                          UF_MODL_ask_suppress_feature(item, &flag));
        print_debug_message("<FEAT> - list item %d = Tag %d\n", k, as_int(item));
        print_debug_message("<FEAT> - feature (%d) suppress flag = %d\n", as_int(item), flag);
    }
    if (n > 0 && flag == FEATURE_SUPPRESSED) {
        const Feat_struc& f = r->feat[last];
        unsuppress_suppressed_relatives(r->kept[static_cast<size_t>(last)],
                                        static_cast<int>(f.parent_tags.size()),
                                        f.parent_tags.data());
    }
}

// The record's mark follows what NX says once the attempt is over.
void settle_marks(Replay* r, const std::vector<int>& listed)
{
    for (int i : listed)
        r->feat[i].suppressed = feature_state(r->kept[static_cast<size_t>(i)],
                                              "UF_MODL_ask_suppress_feature") == FEATURE_SUPPRESSED
                                    ? 1
                                    : 0;
}

// The model just before feature q: every earlier feature the replay still holds brought back.
void bring_back_before(Replay* r, int q)
{
    std::vector<int> listed;
    std::vector<tag_t> tags;
    for (int i = 0; i < q; ++i) {
        if (r->held[static_cast<size_t>(i)] == 0) continue;
        const tag_t tag = r->kept[static_cast<size_t>(i)];
        if (feature_state(tag, "UF_MODL_ask_suppress_feature") == FEATURE_SUPPRESSED) {
            FEAT_TRACE("<FEAT> - unsuppressing feature tag id %d (%s)\n", as_int(tag),
                       r->feat[i].fname.c_str());
            listed.push_back(i);
            tags.push_back(tag);
        }
        hold(r, i, false);
    }
    if (tags.empty()) return;
    uf_list_p_t list = nullptr;
    if (make_list(r, tags, "Failure to UNsuppress feature list", &list) == 0 &&
        note(r, "Failure to UNsuppress feature list", UF_MODL_unsuppress_feature(list)) != 0)
        diagnose_unsuppression(r, list, q, listed.back());
    if (list != nullptr) UF_MODL_delete_list(&list);
    settle_marks(r, listed);
}

// The texts of a tool or a target body list.
struct Body_List_Kind {
    bool tool;
    const char* processing;
    const char* initial;
    const char* header;
    const char* final_count;
};
constexpr Body_List_Kind TOOL_LIST = {true, "<FEAT> -   processing tool parent ref %d\n",
                                      "<FEAT> -   Initial body feature count for %d = %d\n",
                                      "<FEAT> -      Tool feature body list tags are \n",
                                      "<FEAT> -   Final Tool body feature count for %d = %d\n"};
constexpr Body_List_Kind TARGET_LIST = {false, "<FEAT> -   processing target parent ref %d\n",
                                        "<FEAT> -       Initial body feature count for %d = %d\n",
                                        "<FEAT> -      Target feature body list tags are \n",
                                        "<FEAT> -   Final Target body feature count for %d = %d\n"};

bool is_solid_body(tag_t object)
{
    int type = 0, subtype = 0;
    return report_uf_failure("UF_OBJ_ask_type_and_subtype",
                             UF_OBJ_ask_type_and_subtype(object, &type, &subtype)) == 0 &&
           type == UF_solid_type && subtype == UF_solid_body_subtype;
}

// The records before q that the body's features are, in the body's order, up to the first
// feature that is none of them: the list is taken from this one walk, so it can never hold more
// than was counted.
std::vector<int> body_members(Replay* r, uf_list_p_t features, int n, int q)
{
    std::vector<int> members;
    for (int k = 0; k < n; ++k) {
        tag_t feature = NULL_TAG;
        if (note(r, "UF_MODL_ask_list_item", UF_MODL_ask_list_item(features, k, &feature)) != 0)
            break;
        char* name = nullptr;
        note(r, "Failure to get feat_name", UF_MODL_ask_feat_name(feature, &name));
        const std::string text = name != nullptr ? name : "";
        UF_free(name);
        const int idx = get_name_index(text.c_str(), r->feat, r->count);
        if (idx < 0) {
            print_debug_message("<FEAT> -    Unable to get_name_index for '%s'\n", text.c_str());
            break;
        }
        FEAT_TRACE("<FEAT> -   indx=%d, name=%s\n", idx, text.c_str());
        if (idx >= q) break;
        if (r->feat[idx].ftype_id == FEAT_PRIM)
            FEAT_TRACE("<FEAT> -   adding name (%s) at indx=%d, work_id = %d\n", text.c_str(), idx,
                       r->feat[idx].work_id);
        members.push_back(idx);
    }
    return members;
}

void trace_listed(const Replay& r, const std::vector<int>& members, const Body_List_Kind& kind)
{
    if (!traced()) return;
    print_debug_message("%s", kind.header);
    std::string line = LISTED_LINE_START;
    int on_line = 0;
    for (int idx : members) {
        const Feat_struc& f = r.feat[idx];
        line += f.ftype_id == FEAT_PRIM
                    ? std::to_string(kind.tool ? as_int(f.ug_tag)
                                               : as_int(r.kept[static_cast<size_t>(idx)])) +
                          "(" + f.fname + ") "
                    : "<indx=" + std::to_string(idx) + "(" + f.fname + ")> ";
        if (++on_line % LISTED_TAGS_PER_LINE == 0) line += std::string("\n") + LISTED_LINE_START;
    }
    print_debug_message("%s\n", line.c_str());
}

// The primitives of the members become the record's list (left as it was when there are none);
// their number, *only the index of the primitive when there is exactly one.
int store_body_list(Replay* r, int q, const std::vector<int>& members, const Body_List_Kind& kind,
                    int* only)
{
    std::vector<int> tags;
    for (int idx : members) {
        if (r->feat[idx].ftype_id != FEAT_PRIM) continue;
        tags.push_back(kind.tool ? as_int(r->feat[idx].ug_tag)
                                 : as_int(r->kept[static_cast<size_t>(idx)]));
        *only = tags.size() == 1 ? idx : -1;
    }
    if (tags.empty()) return 0;
    (kind.tool ? r->feat[q].tool_ref_feats : r->feat[q].target_ref_feats) = tags;
    trace_listed(*r, members, kind);
    return static_cast<int>(tags.size());
}

// The tool or target body list of feature q; a body of exactly one primitive names it.
void take_body_list(Replay* r, int q, const Body_List_Kind& kind)
{
    const int ref = kind.tool ? r->feat[q].tool_ref : r->feat[q].target_ref;
    if (ref <= 0) return;
    const tag_t body = static_cast<tag_t>(ref);
    FEAT_TRACE(kind.processing, ref);
    FEAT_TRACE("<FEAT> -   ALIVE = %d\n", UF_OBJ_ask_status(body));
    if (!is_solid_body(body)) return;
    uf_list_p_t features = nullptr;
    int n = 0;
    if (note(r, "Failure to get body feature list", UF_MODL_ask_body_feats(body, &features)) == 0 &&
        note(r, "Failure to ask body feature count", UF_MODL_ask_list_count(features, &n)) == 0) {
        FEAT_TRACE(kind.initial, ref, n);
        int only = -1;
        const int prims = store_body_list(r, q, body_members(r, features, n, q), kind, &only);
        FEAT_TRACE(kind.final_count, ref, prims);
        if (prims == 1 && r->feat[only].work_id == 0) {
            r->feat[only].work_id = ref;
            FEAT_TRACE("<FEAT> - work_id (%d) assigned to feat[%d]\n", ref, only);
        }
    }
    if (features != nullptr) UF_MODL_delete_list(&features);
}

// The target of a primitive booleaned when made that names none: from the earlier primitives,
// else the last operation, else the nearest primitive (with a warning to the user).
void derive_primbool_target(Replay* r, int q)
{
    Feat_struc& f = r->feat[q];
    if (traced()) {
        print_debug_message("<FEAT> - check prim_feats before pos '%d\n", q);
        print_feature_records(r->feat, r->count);
    }
    int t = check_for_previous_prim_target(r->feat, q, r->count);
    if (t < 0) t = find_last_operation(r->feat, q);
    if (t >= 0) {
        f.target_ref =
            r->feat[t].work_id >= 1 ? r->feat[t].work_id : -as_int(r->kept[static_cast<size_t>(t)]);
        return;
    }
    const int p = find_previous_primitive(r->feat, q - 1);
    if (p < 0) {
        print_debug_message("<FEAT> - Error - target_ref = 0, and unable to determine\n");
        return;
    }
    f.target_ref = r->feat[p].work_id >= 1 ? r->feat[p].work_id : -as_int(r->feat[p].ug_tag);
    FEAT_TRACE("<FEAT> -   Primitive '%s' target_ref = 0, assuming target '%s'\n", f.fname.c_str(),
               r->feat[p].fname.c_str());
    print_screen_message("<FEAT> - Warning - Unable to determine target for Primitive '%s' "
                         "booleaned at create time,\n                     assuming last "
                         "operation '%s'\n",
                         f.fname.c_str(), r->feat[p].fname.c_str());
}

void replay_feature(Replay* r, int q)
{
    if (r->count > 1) bring_back_before(r, q);
    Feat_struc& f = r->feat[q];
    if (f.ftype_id != FEAT_BOOL && f.ftype_id != FEAT_PRIMBOOL) return;
    FEAT_TRACE("\n");
    FEAT_TRACE("<FEAT> - <DIAGS> - processing feat %d (%s)\n", q, f.fname.c_str());
    take_body_list(r, q, TOOL_LIST);
    take_body_list(r, q, TARGET_LIST);
    if (f.ftype_id == FEAT_PRIMBOOL && f.target_ref <= 0) derive_primbool_target(r, q);
}

// The last feature is not brought back by the walk, which stops before it.
void bring_back_last(Replay* r)
{
    const int last = r->count - 1;
    if (r->held[static_cast<size_t>(last)] == 0) return;
    const tag_t tag = r->kept[static_cast<size_t>(last)];
    hold(r, last, false);
    if (feature_state(tag, "UF_MODL_ask_suppress_feature") != FEATURE_SUPPRESSED) return;
    FEAT_TRACE("<FEAT> - unsuppressing feature tag id %d (%s)\n", as_int(tag),
               r->feat[last].fname.c_str());
    uf_list_p_t list = nullptr;
    if (make_list(r, {tag}, "Failure to UNsuppress last feature ", &list) != 0 ||
        note(r, "Failure to UNsuppress last feature ", UF_MODL_unsuppress_feature(list)) != 0)
        print_debug_message("<FEAT> - ERROR - unsuppressing last features \n");
    if (list != nullptr) UF_MODL_delete_list(&list);
    settle_marks(r, {last});
}

// The META children of the feature; false when a type query failed.
bool meta_children(const Feat_struc& f, std::vector<tag_t>* metas)
{
    for (tag_t child : f.child_tags) {
        const Child_Type type = child_type(child);
        if (type == CHILD_TYPE_UNKNOWN) return false;
        if (type == CHILD_META) metas->push_back(child);
    }
    return true;
}

bool contains(const std::vector<tag_t>& tags, tag_t tag)
{
    for (tag_t t : tags)
        if (t == tag) return true;
    return false;
}

// Step 3 of check_for_previous_prim_target: the one earlier primitive that shares the feature's
// first boolean child, or, without such children, the one earlier primitive that was never
// booleaned (no META child; no child at all for a childless feature). -1 unless exactly one.
int target_by_children(const Feat_struc* feat, int p)
{
    const bool childless = feat[p].child_tags.empty();
    std::vector<tag_t> metas;
    if (!childless && !meta_children(feat[p], &metas)) return -1;
    int found = -1, counted = 0;
    for (int i = 0; i < p; ++i) {
        const Feat_struc& e = feat[i];
        if (e.ftype_id != FEAT_PRIM) continue;
        bool counts = false;
        if (childless) {
            counts = e.child_tags.empty();
        } else if (!metas.empty()) {
            counts = !e.child_tags.empty() && contains(metas, e.child_tags.front());
        } else {
            std::vector<tag_t> own;
            if (!meta_children(e, &own)) return -1;
            counts = own.empty();
        }
        if (counts) {
            found = i;
            ++counted;
        }
    }
    return counted == 1 ? found : -1;
}

// What was active before the replay and is not now gets one more try together: a refused
// unsuppression leaves a feature behind with what depends on it, and a feature rolled back
// through its tool feature may have gone down with another one. The model is left as found.
void bring_back_rest(Replay* r)
{
    std::vector<tag_t> tags;
    for (tag_t t : r->active_before)
        if (feature_state(t, "UF_MODL_ask_suppress_feature") == FEATURE_SUPPRESSED)
            tags.push_back(t);
    if (tags.empty()) return;
    uf_list_p_t list = nullptr;
    if (make_list(r, tags, "Failure to UNsuppress feature list", &list) != 0 ||
        note(r, "Failure to UNsuppress feature list", UF_MODL_unsuppress_feature(list)) != 0)
        print_debug_message("<FEAT> - ERROR - unsuppressing last features \n");
    if (list != nullptr) UF_MODL_delete_list(&list);
    std::vector<int> listed;
    for (int i = 0; i < r->count; ++i)
        if (r->taken[static_cast<size_t>(i)] != 0) listed.push_back(i);
    settle_marks(r, listed);
}

} // namespace

int get_reference_body_lists(Feat_struc* feat, int count)
{
    if (feat == nullptr || count <= 0) return 0;
    Replay r{feat, count, {}, {}, {}, {}, 0};
    r.kept.resize(static_cast<size_t>(count));
    r.held.assign(static_cast<size_t>(count), 0);
    r.taken.assign(static_cast<size_t>(count), 0);
    for (int i = 0; i < count; ++i) r.kept[static_cast<size_t>(i)] = feat[i].ug_tag;
    if (rolls_back(feat, count)) roll_back(&r);
    FEAT_TRACE("\n");
    FEAT_TRACE("<FEAT> - Processing reference_body_lists for %d features\n", count);
    for (int q = 0; q < count; ++q) replay_feature(&r, q);
    bring_back_last(&r);
    bring_back_rest(&r);
    return r.status;
}

int get_name_index(const char* name, const Feat_struc* feat, int count)
{
    if (name == nullptr || feat == nullptr) return -1;
    for (int i = 0; i < count; ++i)
        if (feat[i].fname == name) return i;
    const std::string text = name;
    const size_t cut = text.find(INSTANCE_NAME_SEPARATOR);
    if (text.find(FIRST_INSTANCE_MARK) == std::string::npos || cut == std::string::npos) return -1;
    const std::string reversed =
        text.substr(cut + 1) + INSTANCE_NAME_SEPARATOR + text.substr(0, cut);
    FEAT_TRACE("<FEAT> - reversed name '%s'\n", reversed.c_str());
    for (int i = 0; i < count; ++i)
        if (feat[i].fname == reversed) return i;
    return -1;
}

int check_for_previous_prim_target(Feat_struc* feat, int pos, int count)
{
    if (feat == nullptr || pos < 0 || pos >= count) return -1;
    std::vector<int> prims;
    for (int i = 0; i < pos; ++i)
        if (feat[i].ftype_id == FEAT_PRIM) prims.push_back(i);
    if (prims.size() > 1) {
        std::vector<int> unbooleaned;
        for (int i : prims)
            if (is_prim_unbooleaned_at(feat, i, pos, count) == 1) unbooleaned.push_back(i);
        prims = unbooleaned;
    }
    const int found = prims.size() == 1 ? prims.front() : target_by_children(feat, pos);
    FEAT_TRACE("<FEAT> - target pos '%d' from 'check_for_previous_prim_target'\n", found);
    return found;
}

int is_prim_unbooleaned_at(const Feat_struc* feat, int prim, int pos, int count)
{
    if (feat == nullptr || prim < 0 || prim >= count) return 1;
    for (tag_t child : feat[prim].child_tags) {
        const Child_Type type = child_type(child);
        if (type == CHILD_TYPE_UNKNOWN) return 1;
        if (type != CHILD_META) continue;
        const int at = find_feature_by_tag(child, feat, count);
        return at < 0 || at > pos ? 1 : 0;
    }
    return 1;
}

int find_previous_primitive(const Feat_struc* feat, int pos)
{
    if (feat == nullptr) return -1;
    for (int i = pos; i >= 0; --i)
        if (feat[i].ftype_id == FEAT_PRIM) return i;
    return -1;
}
