// A feature's record completed with what NX says of it just before its reader runs.
#include "nx/read/history/record_completion.h"

#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "nx/read/features/feature_suppression.h"
#include "nx/read/features/parent_types.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/feature_types.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// A feature's parents and children as NX gave them (none when the query failed).
struct Relatives {
    std::vector<tag_t> parents;
    std::vector<tag_t> children;
};

// The target and tool references of a feature, the latest of each kind apart.
struct Body_References {
    // Both lists keep the order in which NX names the references. With none of a kind, its latest
    // value stays 0, and fill_record can then store that 0 in the record.
    std::vector<int> targets;
    std::vector<int> tools;
    int latest_target = 0;
    int latest_tool = 0;
};

// Phase 2: the state of the used tag; a failed query counts as active.
int completion_state(tag_t used, int idx)
{
    const int state = feature_state(used, "Failure to ask body feature suppressed");
    // Anything but FEATURE_SUPPRESSED gives 0, so only a definite answer from NX leads
    // complete_feature_record to try bringing the feature back.
    const int pending = state == FEATURE_SUPPRESSED ? 1 : 0;
    FEAT_TRACE(pending ? "<FEAT> - feature %d is suppressed\n"
                       : "<FEAT> - feature %d is NOT suppressed\n",
               static_cast<int>(used));
    FEAT_TRACE("<FEAT> - feat[%d].suppressed = %d\n", idx, pending);
    return pending;
}

// Phase 3: the heading of the feature's traces.
void trace_heading(tag_t used, int idx, const Feat_struc& feat, int state)
{
    const std::string type = feature_type_text(used, "Failure to ask feature type");
    FEAT_TRACE("\n");
    FEAT_TRACE("<FEAT> -Feature %d  Tag = %d Type = %s Name = %s Boolean = %d "
               "Suppressed = %d\n",
               idx, static_cast<int>(used), type.c_str(), feat.fname.c_str(), feat.ug_boolean,
               state);
    FEAT_TRACE("<FEAT> --------------------------------------------------------------------\n");
}

// Phases 5 and 6: the feature's directions and location (zeros where NX has none).
void ask_placement(tag_t given, double x_dir[3], double y_dir[3], double location[3])
{
    // The caller's arrays hold defined values whatever the two queries below do.
    for (int k = 0; k < 3; ++k) x_dir[k] = y_dir[k] = location[k] = 0.0;
    int status = UF_MODL_ask_feat_direction(given, x_dir, y_dir);
    if (status == 0) {
        FEAT_TRACE("<FEAT> -  Feature direction vectors : X %f %f %f\n", x_dir[0], x_dir[1],
                   x_dir[2]);
        FEAT_TRACE("<FEAT> -  Feature direction vectors : Y %f %f %f\n", y_dir[0], y_dir[1],
                   y_dir[2]);
    } else {
        // Having no direction is an ordinary answer for a feature, so that status is passed over
        // and only other failures are reported. The location query below follows the same pattern.
        if (status != NX_status_no_feature_direction)
            report_uf_failure("calling UF_MODL_ask_feat_direction", status);
        // Both vectors are cleared together, so a failed call cannot leave one of them partly
        // written.
        for (int k = 0; k < 3; ++k) x_dir[k] = y_dir[k] = 0.0;
    }
    status = UF_MODL_ask_feat_location(given, location);
    if (status == 0) {
        FEAT_TRACE("<FEAT> -  Feature location : X: %f Y: %f Z: %f\n", location[0], location[1],
                   location[2]);
    } else {
        if (status != NX_status_no_feature_location)
            report_uf_failure("calling UF_MODL_ask_feat_location", status);
        for (int k = 0; k < 3; ++k) location[k] = 0.0;
    }
    FEAT_TRACE("\n");
}

// Phase 7 (and 8 for a master): the relatives traced; the children registered as mirror sets
// when asked to. A failed query is not reported and leaves none.
Relatives ask_relatives(tag_t feature, bool register_sets)
{
    Nx_Array<tag_t> parents;
    Nx_Array<tag_t> children;
    Relatives relatives;
    // On failure both vectors stay empty: the trace shows 0 and 0, neither loop runs and no child
    // is registered.
    if (UF_MODL_ask_feat_relatives(feature, &parents.count, &parents.data, &children.count,
                                   &children.data) == 0) {
        relatives.parents = parents.copy();
        relatives.children = children.copy();
    }
    FEAT_TRACE("<FEAT> -  No.of parents= %d No.of children= %d\n",
               static_cast<int>(relatives.parents.size()),
               static_cast<int>(relatives.children.size()));
    for (size_t k = 0; k < relatives.children.size(); ++k) {
        FEAT_TRACE("<FEAT> - Child (%d) Tag %d\n", static_cast<int>(k),
                   static_cast<int>(relatives.children[k]));
        if (register_sets) register_mirror_set(relatives.children[k]);
    }
    for (size_t k = 0; k < relatives.parents.size(); ++k)
        FEAT_TRACE("<FEAT> - Parent (%d) Tag %d\n", static_cast<int>(k),
                   static_cast<int>(relatives.parents[k]));
    return relatives;
}

// Phase 10: the reference parents traced and sorted into targets and tools (keep false: traced
// only).
Body_References ask_body_references(tag_t feature, bool keep)
{
    Body_References refs;
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    const int status =
        UF_MODL_ask_references_of_features(&feature, 1, &parents.data, &names.data, &parents.count);
    // The call returns one count for two parallel arrays. The names need it before names.at(k) is
    // used, and it is set ahead of the early return too.
    names.count = parents.count;
    if (report_uf_failure("Failure to ask references_of_features", status) != 0) return refs;
    FEAT_TRACE("<FEAT> -  No of ref_parents = %d\n", parents.count);
    for (int k = 0; k < parents.count; ++k) {
        const int parent = static_cast<int>(parents.data[k]);
        FEAT_TRACE("<FEAT> -   parent[%d] = %d, name '%s'\n", k, parent, names.at(k));
        if (!keep) continue;
        // The role comes from the reference's name, and a parent that is neither target nor tool
        // is only traced. For example, target 101 followed by tools 102 and 103 gives targets
        // {101}, tools {102, 103}, latest_target 101 and latest_tool 103.
        const int role = get_parent_type_from_string(names.at(k));
        if (role == TARGET_BODY) {
            refs.latest_target = parent;
            refs.targets.push_back(parent);
        } else if (role == TOOL_BODY) {
            refs.latest_tool = parent;
            refs.tools.push_back(parent);
        }
    }
    return refs;
}

// Phase 11: the record filled.
void fill_record(Feat_struc& feat, tag_t used, int gco_id, Relatives& relatives,
                 Body_References& refs, int state)
{
    // The vectors are moved, not copied, so the caller must be done with relatives and refs before
    // this call.
    feat.parent_tags = std::move(relatives.parents);
    feat.child_tags = std::move(relatives.children);
    feat.ug_tag = used;
    feat.gco_id = gco_id;
    // derive_primbool_target accepts a work id only from 1 up, so -1 counts there as having none.
    feat.work_id = -1;
    feat.hist_proc_no = 1;
    // Only -1 means "not set yet"; any other value already in the record is kept. Where no
    // reference was found, -1 becomes 0, which take_body_list skips because it wants a ref above
    // 0.
    if (feat.target_ref == -1) feat.target_ref = refs.latest_target;
    if (feat.tool_ref == -1) feat.tool_ref = refs.latest_tool;
    // The lists are overwritten even where target_ref or tool_ref above kept its earlier value.
    feat.target_ref_feats = std::move(refs.targets);
    feat.tool_ref_feats = std::move(refs.tools);
    feat.suppressed = state;
}

} // namespace

int complete_feature_record(tag_t* feature, int idx, Feat_struc* feat, int gco_id, double x_dir[3],
                            double y_dir[3], double location[3], int, int, int* operation)
{
    // idx is checked only from below, since the array's length is not passed in; the caller must
    // keep it within feat.
    if (feature == nullptr || feat == nullptr || idx < 0 || x_dir == nullptr || y_dir == nullptr ||
        location == nullptr || operation == nullptr)
        return NX_status_null_argument;
    Feat_struc& record = feat[idx];
    // Saved first, because replace_instance_by_master may overwrite *feature with the master's
    // tag. From here on, given is the instance and used is the feature that stands for it.
    const tag_t given = *feature;
    const bool replaced =
        record.ftype == NX_FEATURE_INSTANCE && replace_instance_by_master(feature, feat, idx) == 1;
    const tag_t used = replaced ? *feature : given;
    int state = completion_state(used, idx);
    trace_heading(used, idx, record, state);
    *operation = CSG_NULL;
    // Runs after the replacement, so a replaced instance is classified by its master's type and
    // name, which the record now holds.
    csol_operation_of_boolean(record.ftype.c_str(), record.fname.c_str(), record.ug_boolean,
                              operation);
    // Asked of the given tag, so a replaced instance keeps its own placement and not its master's.
    ask_placement(given, x_dir, y_dir, location);
    Relatives relatives = ask_relatives(given, true);
    if (replaced) {
        FEAT_TRACE("<FEAT> - Master Tag %d\n", static_cast<int>(used));
        // The master's relatives are traced and dropped; the record keeps those of the given tag,
        // and only their children are registered.
        ask_relatives(used, false);
    }
    // Must come before fill_record, which moves the parents out. The result replaces state: 0 when
    // the feature came back, 1 when it stays suppressed.
    if (state == 1)
        state = unsuppress_suppressed_relatives(used, static_cast<int>(relatives.parents.size()),
                                                relatives.parents.data());
    Body_References refs;
    // Other types skip the query, so their reference lists end up empty and a reference of -1
    // becomes 0.
    if (record.ftype_id == FEAT_PRIM || record.ftype_id == FEAT_BOOL) {
        refs = ask_body_references(used, true);
        if (replaced) ask_body_references(given, false);
    }
    fill_record(record, used, gco_id, relatives, refs, state);
    return 0;
}
