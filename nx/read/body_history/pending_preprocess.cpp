// Interim until the pre-pass and the body checks of this folder are built: the pre-pass fails
// (-1), so no body is queued for the feature route; the checks change nothing.
#include "nx/read/body_history/body_feature_checks.h"
#include "nx/read/body_history/feature_preprocess.h"
#include "platform/nx/nx_uf.h"

int RD_preprocess_features_UG(Feature_Process_Entry*)
{
    return -1;
}
void print_feature_summary(const Feature_Process_List&, int) {}
int add_csol_mprops_ug(tag_t, int, int, GCO_Data*, const Feature_Process_List&)
{
    return 0;
}
int restore_promoted_parent_features(tag_t)
{
    return 0;
}
int check_body_feature_suppression_ug(tag_t body, Feature_Process_List*, int*)
{
    return UF_OBJ_ask_status(body);
}
int is_convergent_body(tag_t)
{
    return 0;
}
int copy_linked_body_attributes(GCO_Data*, int, tag_t)
{
    return 0;
}
