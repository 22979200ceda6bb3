// The roll-back protocol: the NX model moved back before a feature and brought forward again
// while the feature's reader asks its inputs, and the tool feature a feature is suppressed
// through.
#include "nx/read/features/feature_suppression.h"

#include <string>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/reader_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

constexpr const char* ask_suppress_text = "UF_MODL_ask_suppress_feature";

// The earlier features' states, traced (when) as "(before)" or "(after)"; suppressed_only leaves
// the active ones out.
void trace_earlier_states(const Feat_struc* feats, int idx, const char* when, bool suppressed_only)
{
    for (int i = 0; i < idx; ++i) {
        const int state = feature_state(feats[i].ug_tag, ask_suppress_text);
        if (state == FEATURE_STATE_UNKNOWN) continue;
        if (state == FEATURE_ACTIVE && suppressed_only) continue;
        FEAT_TRACE("<FEAT> - feat %d '%s' is %s (%s)\n", static_cast<int>(feats[i].ug_tag),
                   feats[i].fname.c_str(),
                   state == FEATURE_SUPPRESSED ? "suppressed" : "unsuppressed", when);
    }
}

// Phase 1: every suppressed earlier feature brought back in one list. The last status.
int unsuppress_earlier_features(const Feat_struc* feats, int idx)
{
    std::vector<tag_t> earlier;
    int status = 0;
    for (int i = 0; i < idx; ++i) {
        const int state = feature_state(feats[i].ug_tag, ask_suppress_text, &status);
        if (state == FEATURE_SUPPRESSED) earlier.push_back(feats[i].ug_tag);
        if (nx_reader_environment.routine_tracing && state != FEATURE_STATE_UNKNOWN)
            FEAT_TRACE("<FEAT> - feat %d '%s' is %s (before)\n", static_cast<int>(feats[i].ug_tag),
                       feats[i].fname.c_str(),
                       state == FEATURE_SUPPRESSED ? "suppressed" : "unsuppressed");
    }
    if (earlier.empty()) return status;
    status = change_features(earlier, false, "Failure to Unsuppress Previous feat(s)");
    if (!nx_reader_environment.debug) return status;
    for (int i = 0; i < idx; ++i)
        if (feature_state(feats[i].ug_tag, ask_suppress_text) == FEATURE_SUPPRESSED)
            FEAT_TRACE("<FEAT> - feat %d '%s' is still suppressed (before)\n",
                       static_cast<int>(feats[i].ug_tag), feats[i].fname.c_str());
    return status;
}

// Phase 4: the feature itself brought back through the caller's list (which gets the feature
// when it came empty), the mirror set repair when NX refuses; the list deleted. The last status.
int unsuppress_own_feature(Feat_struc& feat, int idx, uf_list_p_t* list)
{
    FEAT_TRACE("\n");
    FEAT_TRACE("<FEAT> -  Unsuppressing previously suppressed feature (%d)\n", idx);
    int count = 0;
    int status = 0;
    if (*list == nullptr) status = make_feature_list({}, "UF_MODL_create_list", list);
    if (*list != nullptr && UF_MODL_ask_list_count(*list, &count) == 0 && count == 0)
        status =
            report_uf_failure("UF_MODL_put_list_item", UF_MODL_put_list_item(*list, feat.ug_tag));
    if (*list != nullptr) status = change_list(*list, false, "Failure to unsuppress feat");
    if (feature_state(feat.ug_tag, ask_suppress_text) == FEATURE_SUPPRESSED) {
        print_debug_message("<FEAT> - ERROR - unsuppressing feature %d\n", idx);
        status = unsuppress_mirror_set_of_member(feat.ug_tag);
    } else {
        feat.suppressed = 0;
    }
    if (*list != nullptr) UF_MODL_delete_list(list);
    return status;
}

} // namespace

int unsuppress_previous_features(Feat_struc* feats, int idx, uf_list_p_t* list)
{
    if (feats == nullptr || idx < 0 || list == nullptr) return NX_status_null_argument;
    Feat_struc& feat = feats[idx];
    int status = unsuppress_earlier_features(feats, idx);
    const int parents = unsuppress_parent_features(
        feat.ug_tag, static_cast<int>(feat.parent_tags.size()), feat.parent_tags.data());
    if (!feat.parent_tags.empty()) status = parents;
    int own_status = 0;
    const int state = feature_state(feat.ug_tag, ask_suppress_text, &own_status);
    if (own_status != 0) status = own_status;
    feat.suppressed = state == FEATURE_SUPPRESSED ? 1 : 0;
    if (feat.suppressed == 1) status = unsuppress_own_feature(feat, idx, list);
    if (nx_reader_environment.routine_tracing) trace_earlier_states(feats, idx, "after", false);
    return status;
}

int unsuppress_parent_features(tag_t, int num_parents, const tag_t* parents)
{
    if (num_parents <= 0 || parents == nullptr) return 0;
    std::vector<tag_t> suppressed;
    int status = 0;
    for (int k = 0; k < num_parents; ++k) {
        const int state = feature_state(parents[k], ask_suppress_text, &status);
        if (state == FEATURE_STATE_UNKNOWN) continue;
        if (nx_reader_environment.debug) {
            const std::string name = feature_name_text(parents[k], "UF_MODL_ask_feat_name");
            write_raw_trace("<FEAT> - parent feature %d (%s) \n", static_cast<int>(parents[k]),
                            name.c_str());
            write_raw_trace(state == FEATURE_SUPPRESSED ? "is suppressed\n"
                                                        : "is NOT suppressed\n");
        }
        if (state != FEATURE_SUPPRESSED) continue;
        suppressed.push_back(parents[k]);
        FEAT_TRACE("<FEAT> - parent tag %d added to list\n", static_cast<int>(parents[k]));
    }
    if (suppressed.empty()) return status;
    status = change_features(suppressed, false, "Failure to unsuppress feature list");
    if (status == 0) FEAT_TRACE("<FEAT> - parent tag(s) successfully unsuppressed\n");
    return status;
}

int suppress_feature_for_parents(Feat_struc* feats, int idx, uf_list_p_t* list)
{
    if (feats == nullptr || idx < 0 || list == nullptr) return NX_status_null_argument;
    Feat_struc& feat = feats[idx];
    if (nx_reader_environment.debug) trace_earlier_states(feats, idx, "before", true);
    tag_t target = feat.ug_tag;
    tag_t tool = NULL_TAG;
    if (get_tool_feature_relatives(feat.ug_tag, feats, idx, &tool, nullptr, nullptr, nullptr) == 1)
        target = tool;
    int status = make_feature_list({target}, "Failure 1 to create feature list", list);
    if (*list == nullptr) return status;
    if (feature_state(target, ask_suppress_text) == FEATURE_SUPPRESSED) {
        feat.suppressed = 1;
        FEAT_TRACE("<FEAT> -   feature %d is already suppressed\n", static_cast<int>(target));
    }
    if (feat.suppressed == 0) {
        FEAT_TRACE("\n");
        FEAT_TRACE("\n");
        FEAT_TRACE("<FEAT> -  Suppressing previously unsuppressed feature (%d)\n", idx);
        status = change_list(*list, true, "Failure to suppress feature list");
        if (feature_state(target, ask_suppress_text) == FEATURE_SUPPRESSED) {
            feat.suppressed = 1;
        } else {
            FEAT_TRACE("<FEAT> - ERROR - suppressing feature %d\n", idx);
            status = suppress_mirror_set_parents(feat.ug_tag);
        }
    }
    if (nx_reader_environment.debug) trace_earlier_states(feats, idx, "after", true);
    return status;
}

int unsuppress_feature_after_read(Feat_struc* feats, int idx, uf_list_p_t* list)
{
    if (feats == nullptr || idx < 0 || list == nullptr) return NX_status_null_argument;
    int status = 0;
    if (feats[idx].suppressed == 1 && *list != nullptr) {
        FEAT_TRACE("\n");
        FEAT_TRACE("\n");
        FEAT_TRACE("<FEAT> -  Unsuppressing previously suppressed features \n");
        status = change_list(*list, false, "Failure to unsuppress feature ");
        if (status != 0)
            print_debug_message("<FEAT> - ERROR - failure unsuppressing feature %d\n", idx);
        else
            feats[idx].suppressed = 0;
    }
    if (*list != nullptr) UF_MODL_delete_list(list);
    return status;
}

namespace {

// The tool feature's references and relatives; 0 when either query failed.
bool ask_tool_relatives(tag_t tool, Nx_Array<tag_t>& references, Nx_Texts& names,
                        Nx_Array<tag_t>& parents, Nx_Array<tag_t>& children)
{
    int status = UF_MODL_ask_references_of_features(&tool, 1, &references.data, &names.data,
                                                    &references.count);
    names.count = references.count;
    if (report_uf_failure("UF_MODL_ask_references_of_features", status) != 0) return false;
    status = UF_MODL_ask_feat_relatives(tool, &parents.count, &parents.data, &children.count,
                                        &children.data);
    return report_uf_failure("UF_MODL_ask_feat_relatives", status) == 0;
}

} // namespace

int get_tool_feature_relatives(tag_t, Feat_struc* feats, int idx, tag_t* tool, tag_t** references,
                               char*** names, int* count)
{
    if (feats == nullptr || idx < 0 || feats[idx].tool_ref <= 0) return 0;
    const tag_t tool_tag = static_cast<tag_t>(feats[idx].tool_ref);
    int type = 0;
    int subtype = 0;
    const int status = UF_OBJ_ask_type_and_subtype(tool_tag, &type, &subtype);
    if (report_uf_failure("UF_OBJ_ask_type_and_subtype", status) != 0 || type != UF_feature_type)
        return 0;
    Nx_Array<tag_t> refs;
    Nx_Texts ref_names;
    Nx_Array<tag_t> parents;
    Nx_Array<tag_t> children;
    if (!ask_tool_relatives(tool_tag, refs, ref_names, parents, children)) return 0;
    // Later steps of the history see the tool feature's relatives as the feature's own.
    if (parents.count > 0) feats[idx].parent_tags = parents.copy();
    if (children.count > 0) feats[idx].child_tags = children.copy();
    if (tool != nullptr) *tool = tool_tag;
    if (count != nullptr) *count = refs.count;
    if (references != nullptr) {
        *references = refs.data;
        refs.data = nullptr;
    }
    if (names != nullptr) {
        *names = ref_names.data;
        ref_names.data = nullptr;
    }
    return 1;
}
