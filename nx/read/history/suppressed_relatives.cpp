// A feature that stays suppressed brought back through its relatives: the suppressed features of
// another body it takes a parent from, its suppressed parents, and the earlier children (and
// instance sets) of those parents; then the feature itself once more.
#include <algorithm>
#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"
#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/record_completion.h"
#include "nx/read/nx_list.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// Searched for anywhere in a child's type text, so what stands before or after it does not matter.
constexpr const char* instance_set_mark = "_ISET";

// What the walk over the parents knows of the feature.
struct Suppressed_Feature {
    tag_t tag = NULL_TAG;
    tag_t body = NULL_TAG;
    // While this is negative no child passes as earlier, because children with a negative number
    // are turned away first. A suppressed instance set is still brought back.
    int sequence = -1;
    // Borrowed from the caller, not copied, so the array must outlive this record.
    const tag_t* parents = nullptr;
    int num_parents = 0;
};

bool is_parent(const Suppressed_Feature& f, tag_t child)
{
    // With no parents both ends of the range are equal, null included, and the answer is false.
    return std::find(f.parents, f.parents + f.num_parents, child) != f.parents + f.num_parents;
}

tag_t body_of_feature(tag_t feature, const char* failure)
{
    tag_t body = NULL_TAG;
    // A failed query reads the same as a feature without a body: both give NULL_TAG.
    if (report_uf_failure(failure, UF_MODL_ask_feat_body(feature, &body)) != 0) return NULL_TAG;
    return body;
}

// Every suppressed feature of the other body brought back in one list: 1 when that worked.
int unsuppress_other_body(tag_t body)
{
    FEAT_TRACE("<FEAT> - checking feature status in other body\n");
    Nx_List features;
    int status = UF_MODL_ask_body_feats(body, &features.list);
    if (report_uf_failure("Failure to get body feature list", status) != 0) return 0;
    int count = 0;
    // The status is not looked at: if the call leaves count at 0, the body is treated as having
    // nothing suppressed.
    UF_MODL_ask_list_count(features.list, &count);
    std::vector<tag_t> suppressed;
    for (int k = 0; k < count; ++k) {
        tag_t f = NULL_TAG;
        // An item that cannot be read is skipped and the rest of the list still goes on.
        if (UF_MODL_ask_list_item(features.list, k, &f) != 0) continue;
        if (feature_state(f, "Failure to ask suppress") != FEATURE_SUPPRESSED) continue;
        suppressed.push_back(f);
        FEAT_TRACE("<FEAT> - unsuppressing feature tag %d ('%s')\n", static_cast<int>(f),
                   feature_name_text(f, "Failure to ask feature name").c_str());
    }
    // Nothing was changed, so this body must not count towards a retry of the feature.
    if (suppressed.empty()) return 0;
    // The result is per body, not per feature: three suppressed features brought back together
    // still give 1.
    return change_features(suppressed, false, "Failure to unsuppress feature list") == 0 ? 1 : 0;
}

// A suppressed instance set child brought back with its suppressed children that are no
// instances, in one list.
void unsuppress_instance_set(tag_t iset)
{
    FEAT_TRACE("is suppressed\n");
    // The set stands first in the list, and it is the only entry when its relatives cannot be
    // asked.
    std::vector<tag_t> features = {iset};
    Nx_Array<tag_t> parents;
    Nx_Array<tag_t> children;
    const int status = UF_MODL_ask_feat_relatives(iset, &parents.count, &parents.data,
                                                  &children.count, &children.data);
    if (report_uf_failure("asking children of ISET feature", status) == 0)
        for (int k = 0; k < children.count; ++k) {
            const tag_t c = children.data[k];
            if (feature_state(c, "UF_MODL_ask_suppress_feature") != FEATURE_SUPPRESSED) continue;
            // Only direct children are looked at, and suppressed instances among them stay as they
            // are.
            if (feature_type_text(c, "UF_MODL_ask_feat_type") == NX_FEATURE_INSTANCE) continue;
            features.push_back(c);
        }
    if (change_features(features, false, "Failure to unsuppress feature list") == 0)
        FEAT_TRACE("<FEAT> - ISET child tag %d and dependents successfully unsuppressed\n",
                   static_cast<int>(iset));
}

// One child of a parent: an earlier one brought back, a suppressed instance set with its
// children; not counted.
void unsuppress_child(const Suppressed_Feature& f, tag_t child)
{
    const std::string name = feature_name_text(child, "Failure to ask feature name");
    const int sequence = feature_sequence_number(name.c_str());
    // This comes before the instance set test, so a set without a readable number is left alone
    // too.
    if (sequence < 0) {
        print_debug_message("<FEAT> - Error processing suppressed child relatives\n");
        return;
    }
    const std::string type = feature_type_text(child, "UF_MODL_ask_feat_type");
    const bool instance_set = type.find(instance_set_mark) != std::string::npos;
    FEAT_TRACE("<FEAT> - child feature tag %d name '%s' type '%s' seq_no = %d\n",
               static_cast<int>(child), name.c_str(), type.c_str(), sequence);
    // Parents have their own turn in unsuppress_suppressed_relatives, where their success is
    // counted.
    if (is_parent(f, child)) return;
    const bool suppressed =
        feature_state(child, "UF_MODL_ask_suppress_feature") == FEATURE_SUPPRESSED;
    // For a feature numbered 7, a suppressed child 5 is brought back, while child 9 is only if it
    // is an instance set. The feature itself is not earlier, as 7 < 7 fails.
    if (sequence < f.sequence) {
        FEAT_TRACE(suppressed ? "is suppressed\n" : "is NOT suppressed\n");
        if (suppressed &&
            change_features({child}, false, "Failure to unsuppress feature list") == 0)
            FEAT_TRACE("<FEAT> - child tag %d successfully unsuppressed\n",
                       static_cast<int>(child));
    } else if (instance_set && suppressed) {
        unsuppress_instance_set(child);
    } else {
        FEAT_TRACE("\n");
    }
}

// One parent: its other body, itself and its children. The count of what was brought back that
// counts (0, 1 or 2).
int unsuppress_parent(const Suppressed_Feature& f, tag_t parent)
{
    const std::string name = feature_name_text(parent, "Failure to ask feature name");
    const tag_t body = body_of_feature(parent, "UF_MODL_ask_feat_body");
    int type = 0;
    int subtype = 0;
    // Type and subtype serve the trace alone and stay 0 without a body.
    if (body != NULL_TAG)
        report_uf_failure("UF_OBJ_ask_type_and_subtype",
                          UF_OBJ_ask_type_and_subtype(body, &type, &subtype));
    FEAT_TRACE("<FEAT> - parent feature (tag %d) name '%s' ", static_cast<int>(parent),
               name.c_str());
    FEAT_TRACE("<FEAT> -  belongs to body %d (type %d, stype %d)\n", static_cast<int>(body), type,
               subtype);
    int counted = 0;
    // This must run before the parent's state is asked, since it can bring the parent back too. If
    // the feature's own body is unknown, each parent with a known body is handled as belonging to
    // another one.
    if (body != NULL_TAG && body != f.body) counted += unsuppress_other_body(body);
    const int state = feature_state(parent, "UF_MODL_ask_suppress_feature");
    // The children are not visited from here, even when the parent became active just above
    // through its body.
    if (state != FEATURE_SUPPRESSED) {
        FEAT_TRACE("is NOT suppressed\n");
        return counted;
    }
    FEAT_TRACE("is suppressed\n");
    if (change_features({parent}, false, "Failure to unsuppress feature list") == 0) {
        FEAT_TRACE("<FEAT> - parent tag %d successfully unsuppressed\n", static_cast<int>(parent));
        // A parent reaches 2 when its other body's list was changed and it still had to be brought
        // back by itself.
        ++counted;
    }
    Nx_Array<tag_t> parents;
    Nx_Array<tag_t> children;
    const int status = UF_MODL_ask_feat_relatives(parent, &parents.count, &parents.data,
                                                  &children.count, &children.data);
    // The children are walked even if bringing the parent back failed, and nothing done to them
    // changes the count.
    if (report_uf_failure("asking children of feature", status) == 0)
        for (int k = 0; k < children.count; ++k) unsuppress_child(f, children.data[k]);
    return counted;
}

} // namespace

// Returns 0 only when the feature ends up active, else 1. Relatives brought back on the way stay
// so even when the result is 1; nothing is suppressed again here.
int unsuppress_suppressed_relatives(tag_t feature, int num_parents, const tag_t* parents)
{
    Suppressed_Feature f;
    f.tag = feature;
    f.body = body_of_feature(feature, "UF_MODL_ask_feat_body");
    f.parents = parents;
    // A null array or a negative count becomes 0, which keeps both the loop below and is_parent
    // off the pointer.
    f.num_parents = parents != nullptr && num_parents > 0 ? num_parents : 0;
    FEAT_TRACE("<FEAT> -  feature %d belongs to body %d\n", static_cast<int>(feature),
               static_cast<int>(f.body));
    const std::string name = feature_name_text(feature, "Failure to ask feature name");
    f.sequence = feature_sequence_number(name.c_str());
    // An unreadable number is only reported: the parents are still tried, but no child counts as
    // earlier.
    if (f.sequence < 0)
        print_debug_message("<FEAT> - Error processing suppressed relatives\n");
    else
        FEAT_TRACE("<FEAT> - feature name '%s' seq_no = %d\n", name.c_str(), f.sequence);
    int counted = 0;
    for (int k = 0; k < f.num_parents; ++k) counted += unsuppress_parent(f, parents[k]);
    // With all parents active and in the feature's own body the count is 0, and the feature is not
    // tried again.
    if (counted == 0) return 1;
    const int status = change_features(
        {feature}, false, "Failure re-trying to unsuppress feature after parent unsuppression");
    // NX's answer is asked again rather than taken from the status.
    if (status != 0 || feature_state(feature, "UF_MODL_ask_suppress_feature") != FEATURE_ACTIVE)
        return 1;
    FEAT_TRACE("<FEAT> - feature tag %d successfully unsuppressed\n", static_cast<int>(feature));
    return 0;
}
