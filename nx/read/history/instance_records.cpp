// Instance features: the first instance of an instance set stands for the set's master, so that
// the master's reader builds the instanced primitive; every other instance is traced and left
// unprocessed.
#include <string>

#include "nx/read/features/suppression_queries.h"
#include "nx/read/history/feature_types.h"
#include "nx/read/history/record_completion.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_face_features.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "runtime/messages.h"

namespace {

// The longest part of an instance's own name that its new name keeps.
constexpr std::size_t INSTANCE_KEPT_NAME_MAX = 384;

// The first instance of the instance's set, NULL_TAG when NX cannot give it (reported).
tag_t first_instance_of_set(tag_t instance)
{
    tag_t iset = NULL_TAG;
    int status = UF_MODL_ask_instance_iset(instance, &iset);
    if (report_uf_failure("Error calling UF_MODL_ask_instance_iset", status) != 0) return NULL_TAG;
    uf_list_p_t instances = nullptr;
    status = UF_MODL_ask_instance(iset, &instances);
    if (report_uf_failure("Error calling UF_MODL_ask_instance", status) != 0) {
        if (instances != nullptr) UF_MODL_delete_list(&instances);
        return NULL_TAG;
    }
    int count = 0;
    status = UF_MODL_ask_list_count(instances, &count);
    if (report_uf_failure("Error calling UF_MODL_ask_list_count", status) == 0) {
        FEAT_TRACE("\n");
        FEAT_TRACE("\n");
        FEAT_TRACE("<FEAT> - %d items in instance list\n", count);
    }
    tag_t first = NULL_TAG;
    status = UF_MODL_ask_list_item(instances, 0, &first);
    if (report_uf_failure("Error calling UF_MODL_ask_list_item", status) != 0) first = NULL_TAG;
    UF_MODL_delete_list(&instances);
    return first;
}

// The instance's new name: the master's name, "/" and the kept part of its own name (its own name
// cut by the master's name and one). An own name no longer than the master's leaves no kept
// part, and a kept part over 384 characters is more than NX's own reader holds: in both cases
// the instance keeps its own name.
std::string instance_name(const std::string& own, const std::string& master)
{
    if (own.size() <= master.size()) return own;
    const std::size_t kept = own.size() - master.size() - 1;
    if (kept > INSTANCE_KEPT_NAME_MAX) return own;
    const std::string part = own.substr(0, kept);
    FEAT_TRACE("<FEAT> - inst_name =  '%s'\n", part.c_str());
    return master + "/" + part;
}

// The record made to stand for the master.
void take_master(Feat_struc& record, tag_t instance, tag_t master)
{
    const std::string type = feature_type_text(master, "UF_MODL_ask_feat_type");
    const std::string name = feature_name_text(master, "UF_MODL_ask_feat_name");
    FEAT_TRACE("<FEAT> - replacing INSTANCE type with '%s', name '%s'\n", type.c_str(),
               name.c_str());
    const std::size_t own_length = record.fname.size();
    record.ftype = feature_record_text(type.c_str(), FEAT_TYPE_MAX);
    record.fname = feature_record_text(instance_name(record.fname, name).c_str(), FEAT_NAME_MAX);
    FEAT_TRACE("<FEAT> - replacing INSTANCE name with '%s' (len1 = %d, len2 = %d)\n",
               record.fname.c_str(), static_cast<int>(own_length), static_cast<int>(name.size()));
    record.ftype_id = feature_type_id(master, type.c_str(), name.c_str());
    record.ug_tag = master;
    record.tool_ref = static_cast<int>(instance);
    record.suppressed =
        feature_state(master, "UF_MODL_ask_suppress_feature") == FEATURE_SUPPRESSED ? 1 : 0;
}

} // namespace

int replace_instance_by_master(tag_t* feature, Feat_struc* feat, int idx)
{
    if (feature == nullptr || feat == nullptr || idx < 0) return 0;
    const tag_t instance = *feature;
    if (first_instance_of_set(instance) != instance || instance == NULL_TAG) return 0;
    FEAT_TRACE("Feature (tag %d) is first instance\n", static_cast<int>(instance));
    tag_t master = NULL_TAG;
    const int status = UF_MODL_ask_master(instance, &master);
    if (report_uf_failure("Error calling UF_MODL_ask_master", status) != 0) return 0;
    *feature = master;
    take_master(feat[idx], instance, master);
    return 1;
}

int read_instance_feature(tag_t feature, int, int idx, Feat_struc* feat)
{
    Nx_Array<tag_t> expressions;
    if (report_uf_failure(
            "UF_MODL_ask_exps_of_feature",
            UF_MODL_ask_exps_of_feature(feature, &expressions.count, &expressions.data)) == 0) {
        FEAT_TRACE("<FEAT> -   num_exps = %d\n", expressions.count);
        for (int k = 0; k < expressions.count; ++k) {
            double value = 0.0;
            if (report_uf_failure("UF_MODL_ask_exp_tag_value",
                                  UF_MODL_ask_exp_tag_value(expressions.data[k], &value)) == 0)
                FEAT_TRACE("<FEAT> -   val = %f\n", value);
        }
    }
    Nx_Array<tag_t> parents;
    Nx_Texts names;
    const int status =
        UF_MODL_ask_references_of_features(&feature, 1, &parents.data, &names.data, &parents.count);
    names.count = parents.count;
    if (report_uf_failure("Failure to ask references_of_features", status) == 0) {
        FEAT_TRACE("<FEAT> - num_ref_parents = %d\n", parents.count);
        for (int k = 0; k < parents.count; ++k)
            FEAT_TRACE("<FEAT> - Parent %d - Tag %d '%s'\n", k, static_cast<int>(parents.data[k]),
                       names.at(k));
    }
    // A feature read on its own has no records to mark.
    if (feat != nullptr && idx >= 0) feat[idx].ftype_id = FEAT_NOPROCESS;
    return 0;
}
