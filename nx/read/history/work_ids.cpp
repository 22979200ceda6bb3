// The work ids of one body's features: the final target takes the body tag, then every boolean's
// target and tool body tags (and every booleaned primitive's) are handed to the primitives whose
// bodies they are, and every operation learns the body it acts on.
#include "nx/read/history/work_ids.h"

#include <string>
#include <vector>

#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/history_table.h"
#include "nx/read/history/line_counts.h"
#include "nx/read/history/reference_replay.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* FIRST_INSTANCE_MARK = "INSTANCE[0]";
constexpr const char* INSTANCE_SET_MARK = "_ISET";

// The counters of one pass over the features.
struct Reference_Pass {
    Feat_struc* feat = nullptr;
    int count = 0;
    int target = -1;     // the final target's index
    int unprocessed = 0; // U: features whose body is still unknown
    int unset = 0;       // W: primitives still without work id
    int status = 0;      // the last reference query of an operation
};

int count_unset_primitives(const Feat_struc* feat, int count)
{
    int n = 0;
    for (int i = 0; i < count; ++i)
        if (feat[i].ftype_id == FEAT_PRIM && feat[i].work_id == 0) ++n;
    return n;
}

bool contains(const std::string& text, const char* mark)
{
    return text.find(mark) != std::string::npos;
}

// A positive body reference that no record carries yet handed on as the kind; 1 when a record
// took it.
int settle_body_reference(const Reference_Pass& p, int i, int reference, int kind)
{
    if (reference <= 0 || find_feature_by_work_id(reference, p.feat, p.count) >= 0) return 0;
    return assign_work_id(reference, p.feat, i, kind) >= 0 ? 1 : 0;
}

// The earlier primitive that has this feature (by name) among its children, or -1.
int primitive_parent_by_name(const Reference_Pass& p, int i)
{
    for (int j = 0; j < i; ++j) {
        const Feat_struc& prim = p.feat[j];
        if (prim.ftype_id != FEAT_PRIM) continue;
        if (prim.child_tags.empty()) {
            FEAT_TRACE("<FEAT> -  ???????? - num_childs = 0 for feat %d\n", j);
            FEAT_TRACE("          feat[%d].work_id = %d\n", j, prim.work_id);
            continue;
        }
        for (tag_t child : prim.child_tags) {
            const int k = find_feature_by_tag(child, p.feat, p.count);
            if (k >= 0 && p.feat[k].fname == p.feat[i].fname) return j;
        }
    }
    return -1;
}

// The operation's target from its parent features, an extract body or its instance set.
void locate_operation_target(Reference_Pass& p, int i)
{
    Feat_struc& f = p.feat[i];
    FEAT_TRACE("<FEAT> - NUM_unprocessed_feats = %d\n", p.unprocessed);
    FEAT_TRACE("<FEAT> -   No of parent tags for OPER %d = %d\n", static_cast<int>(f.ug_tag),
               static_cast<int>(f.parent_tags.size()));
    bool matched = false;
    for (tag_t parent : f.parent_tags)
        if (find_feature_by_tag(parent, p.feat, i) >= 0) {
            f.target_ref = -static_cast<int>(parent);
            matched = true;
        }
    if (matched) {
        --p.unprocessed;
        return;
    }
    bool located = false;
    if (nx_reader_state.num_extract_body_solids > 0) {
        located = locate_extract_body_target(p.feat, i) == 1;
        FEAT_TRACE(located ? "<FEAT> - Success - locating EXTRACT_BODY target\n"
                           : "<FEAT> - Error locating EXTRACT_BODY target\n");
    }
    if (!located && contains(f.ftype, INSTANCE_SET_MARK) && f.tool_ref > 0) {
        FEAT_TRACE("<FEAT> - Success - locating %s target\n", f.ftype.c_str());
        located = true;
    }
    if (located)
        --p.unprocessed;
    else
        FEAT_TRACE("<FEAT> - Error locating target\n");
}

// An operation: its target body reference asked of NX, the primitive that made that body given
// its tag. The work ids assigned.
int settle_operation(Reference_Pass& p, int i)
{
    Feat_struc& f = p.feat[i];
    Nx_Array<tag_t> refs;
    Nx_Texts names;
    const tag_t tag = f.ug_tag;
    const int status =
        UF_MODL_ask_references_of_features(&tag, 1, &refs.data, &names.data, &refs.count);
    names.count = refs.count;
    p.status = report_uf_failure("UF_MODL_ask_references_of_features", status);
    // A failed query leaves the operation without references.
    const int num_refs = p.status == 0 && refs.data != nullptr ? refs.count : 0;
    if (f.work_id == 0) ++p.unprocessed;
    FEAT_TRACE("<FEAT> - num_parents for feature %d = %d\n", static_cast<int>(tag), num_refs);
    int assigned = 0;
    for (int k = 0; k < num_refs; ++k) {
        const int ref = static_cast<int>(refs.data[k]);
        FEAT_TRACE("<FEAT> - parent_names %d (%d) = %s\n", k, ref, names.at(k));
        if (get_parent_type_from_string(names.at(k)) != TARGET_BODY) continue;
        f.target_ref = ref;
        const int j = primitive_parent_by_name(p, i);
        if (j < 0) continue;
        if (p.feat[j].work_id == 0 && ref > 0) {
            p.feat[j].work_id = ref;
            --p.unset;
            ++assigned;
        }
        --p.unprocessed;
        break;
    }
    if (f.target_ref == 0) locate_operation_target(p, i);
    return assigned;
}

// One feature of the pass; the work ids it assigned.
int settle_feature(Reference_Pass& p, int i)
{
    Feat_struc& f = p.feat[i];
    int assigned = 0;
    switch (f.ftype_id) {
    case FEAT_BOOL:
        assigned += settle_body_reference(p, i, f.target_ref, WORK_ID_TARGET);
        assigned += settle_body_reference(p, i, f.tool_ref, WORK_ID_TOOL);
        break;
    case FEAT_PRIMBOOL:
        assigned += settle_body_reference(p, i, f.target_ref, WORK_ID_TARGET);
        if (f.tool_ref > 0 && !contains(f.fname, FIRST_INSTANCE_MARK)) {
            FEAT_TRACE("<FEAT> - WARNING - tool_ref > 0 for FEAT_PRIMBOOL\n");
            assigned += settle_body_reference(p, i, f.tool_ref, WORK_ID_TOOL);
        }
        break;
    case FEAT_PRIM:
        if (f.work_id == 0 && i != p.target) ++p.unprocessed;
        if (f.work_id == 0) ++p.unset;
        return 0;
    case FEAT_OPER: return settle_operation(p, i);
    default: return 0;
    }
    p.unprocessed -= assigned;
    p.unset -= assigned;
    return assigned;
}

// The pass over the features, begun again from the first whenever a feature placed a work id
// while some were unset. Each new pass needs a work id that went from 0 to a body tag, so the
// passes end.
void settle_references(Reference_Pass& p)
{
    int i = 0;
    while (i < p.count) {
        const int assigned = settle_feature(p, i);
        FEAT_TRACE("<FEAT> - No of unprocessed features = %d, features read = %d\n", p.unprocessed,
                   i + 1);
        FEAT_TRACE("<FEAT> - cum_work_ids_unset = %d\n", p.unset);
        if (p.unset > 0 && assigned > 0) {
            FEAT_TRACE("<FEAT> - reprocessing work_id at i = %d\n", i);
            p.unprocessed = 0;
            p.unset = 0;
            i = 0;
            continue;
        }
        ++i;
    }
}

// Step 2: the final target takes the body tag.
void set_target_work_id(Reference_Pass& p, tag_t body, tag_t alternative)
{
    const tag_t own = static_cast<int>(alternative) > 0 ? alternative : body;
    p.feat[p.target].work_id = static_cast<int>(own);
    FEAT_TRACE("<FEAT> - target id = %d\n", p.target);
    FEAT_TRACE("<FEAT> - feat[%d].work_id set to %d\n", p.target, p.feat[p.target].work_id);
    FEAT_TRACE("<FEAT> - num_work_ids to assign = %d\n", count_unset_primitives(p.feat, p.count));
}

// Step 3: the body lists of the history replay.
void take_body_lists(Feat_struc* feat, int count)
{
    get_reference_body_lists(feat, count);
    if (!nx_reader_environment.code_debug) return;
    print_debug_message("\n");
    print_debug_message("<FEAT> - feat struc after get_reference_body_lists\n");
    print_feature_records(feat, count);
}

// Step 5: the primitives still without work id given their booleans' tool bodies.
int settle_unset_primitives(Reference_Pass& p)
{
    FEAT_TRACE("<FEAT> - final num_unprocessed_feats = %d\n", p.unprocessed);
    FEAT_TRACE("<FEAT> - final cum_work_ids_unset = %d\n", p.unset);
    int unset = count_unset_primitives(p.feat, p.count);
    FEAT_TRACE("<FEAT> - num_prims_with_no_work_id = %d\n", unset);
    if (unset == 0) return p.status;
    process_unset_work_ids(p.feat, p.count, &unset);
    FEAT_TRACE("<FEAT> - num_prims_with_no_work_id (after process_unset_work_ids) = %d\n", unset);
    return 0;
}

// The traces of a body list looked through for a record still without work id.
struct List_Texts {
    const char* possible;
    const char* missing;
};
constexpr List_Texts OWN_LIST_TEXTS = {
    "<FEAT> -   POSSIBLE work_id match at feat pos %d\n",
    "<FEAT> -   ERROR - CAN'T find feature having ug tag = %d\n",
};
constexpr List_Texts EARLIER_LIST_TEXTS = {
    "<FEAT> -   possible work_id match at feat pos %d\n",
    "<FEAT> -   <ERROR> - can't find feature having ug tag = %d\n",
};

// The listed tags whose record among the first `before` has work_id 0; *match the last of them.
int unset_in_list(const std::vector<int>& tags, const Feat_struc* feat, int before,
                  const List_Texts& texts, int* match)
{
    int n = 0;
    for (int tag : tags) {
        const int k = find_feature_by_tag(static_cast<tag_t>(tag), feat, before);
        if (k < 0) {
            FEAT_TRACE(texts.missing, tag);
        } else if (feat[k].work_id == 0) {
            FEAT_TRACE(texts.possible, k);
            *match = k;
            ++n;
        }
    }
    return n;
}

const std::vector<int>& body_list(const Feat_struc& f, int kind)
{
    return kind == WORK_ID_TARGET ? f.target_ref_feats : f.tool_ref_feats;
}

// Step 3 of assign_work_id: the current feature's own body list traced.
void trace_body_list(const std::vector<int>& tags)
{
    if (!nx_reader_environment.debug) return;
    print_debug_message("<FEAT> - num_refs = %d\n", static_cast<int>(tags.size()));
    std::string line = "Ref tags :   ";
    for (int tag : tags) {
        line += ' ';
        line += std::to_string(tag);
    }
    line += "\n";
    print_debug_message("%s", line.c_str());
}

int give_work_id(Feat_struc* feat, int k, int body_tag, const char* success)
{
    feat[k].work_id = body_tag;
    FEAT_TRACE(success, body_tag, k);
    return k;
}

// The listed primitive still without work id that is the boolean's first such parent (in parent
// order), or -1.
int first_listed_parent(const Feat_struc& boolean, const Feat_struc* feat,
                        const std::vector<int>& listed)
{
    for (tag_t parent : boolean.parent_tags)
        for (int k : listed)
            if (feat[k].ug_tag == parent && feat[k].work_id == 0) return k;
    return -1;
}

// Step 4 of assign_work_id: the first earlier feature whose body list of the kind names exactly
// one record still without work id decides.
int assign_by_earlier_lists(int body_tag, Feat_struc* feat, int current, int kind)
{
    FEAT_TRACE("<FEAT> -   Processing preceding feat elements for ref_id (%d) match\n", body_tag);
    for (int j = 0; j < current; ++j) {
        int match = -1;
        if (unset_in_list(body_list(feat[j], kind), feat, current, EARLIER_LIST_TEXTS, &match) == 1)
            return give_work_id(feat, match, body_tag,
                                "<FEAT> -   success ref_id (%d) assigned to feature at pos %d\n");
    }
    return -1;
}

} // namespace

int process_references(tag_t body, tag_t alternative, Feat_struc* feat, int count, int prim_ops)
{
    Reference_Pass p;
    p.feat = feat;
    p.count = count;
    p.target = get_target_id(feat, count, prim_ops);
    if (p.target < 0) {
        print_debug_message("<FEAT> - Error from get_target_id\n");
        return 1;
    }
    set_target_work_id(p, body, alternative);
    take_body_lists(feat, count);
    settle_references(p);
    return settle_unset_primitives(p);
}

int find_feature_by_work_id(int work_id, const Feat_struc* feat, int count)
{
    for (int i = 0; feat != nullptr && i < count; ++i)
        if (feat[i].work_id == work_id) return i;
    return -1;
}

void get_fname_of_tag(tag_t tag, const Feat_struc* feat, int count, std::string* name)
{
    const int i = find_feature_by_tag(tag, feat, count);
    if (i >= 0 && name != nullptr) *name = feat[i].fname;
}

int assign_work_id(int body_tag, Feat_struc* feat, int current, int kind)
{
    if (feat == nullptr || current < 0 || (kind != WORK_ID_TARGET && kind != WORK_ID_TOOL))
        return -1;
    constexpr const char* success =
        "<FEAT> -   SUCCESS ref_id (%d) assigned to feature at pos %d\n";
    int unset = 0, only = -1;
    for (int j = 0; j < current; ++j)
        if (feat[j].work_id == 0 && feat[j].ftype_id != FEAT_BOOL) {
            ++unset;
            only = j;
        }
    FEAT_TRACE("\n");
    FEAT_TRACE("<FEAT> - processing ref_id (%d), tool_target = %d, current feat = %d\n", body_tag,
               kind, current);
    FEAT_TRACE("<FEAT> -   (feat_name = %s)\n", feat[current].fname.c_str());
    FEAT_TRACE("<FEAT> -   num_work_ids_unset = %d\n", unset);
    if (unset == 1) return give_work_id(feat, only, body_tag, success);
    const std::vector<int>& own = body_list(feat[current], kind);
    trace_body_list(own);
    int match = -1;
    const int possible = unset_in_list(own, feat, current, OWN_LIST_TEXTS, &match);
    if (possible == 1) return give_work_id(feat, match, body_tag, success);
    FEAT_TRACE("<FEAT> -   %d possible matches for ref_id (%d)\n", possible, body_tag);
    return assign_by_earlier_lists(body_tag, feat, current, kind);
}

int process_unset_work_ids(Feat_struc* feat, int count, int* unset)
{
    if (feat == nullptr || count < 0 || unset == nullptr) return -1;
    std::vector<int> listed;
    std::string line = "<FEAT> - index of work_ids to assign = ";
    for (int i = 0; i < count; ++i)
        if (feat[i].ftype_id == FEAT_PRIM && feat[i].work_id == 0) {
            listed.push_back(i);
            line += std::to_string(i) + " ";
        }
    FEAT_TRACE("%s\n", line.c_str());
    int assigned = 0;
    for (int b = 0; b < count; ++b) {
        const Feat_struc& boolean = feat[b];
        if (boolean.ftype_id != FEAT_BOOL || boolean.tool_ref <= 0) continue;
        if (find_feature_by_work_id(boolean.tool_ref, feat, count) >= 0) continue;
        const int k = first_listed_parent(boolean, feat, listed);
        if (k < 0) continue;
        feat[k].work_id = boolean.tool_ref;
        FEAT_TRACE("<FEAT> - work_id at pos '%d' set to %d\n", k, boolean.tool_ref);
        ++assigned;
    }
    const int recount = count_unset_primitives(feat, count);
    if (recount != *unset - assigned)
        print_debug_message("<FEAT> - Error - unset work id mismatch\n");
    *unset = recount;
    return 0;
}
