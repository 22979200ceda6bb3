/*
 * Answers the body routes' feature history calls with fixed statuses. The only argument read is
 * the status that check_body_feature_suppression_ug hands back, so lists, counts and output
 * pointers stay as the caller set them. The two ditto calls and the sketch call go through
 * not_read, which also marks the whole read as failed.
 */
#include "nx/read/history/pending_feature_history.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

int RD_preprocess_features_UG(Feature_Process_Entry*)
{
    return FEATURE_PREPROCESS_FAILED;
}
void print_feature_summary_ug(const Feature_Process_List&, int) {}
int add_body_mprops_attribute_ug(tag_t, int, int, GCO_Data*, const Feature_Process_List&)
{
    return 0;
}
int unsuppress_promotion_parent_features_ug(tag_t)
{
    return 0;
}
int check_body_feature_suppression_ug(tag_t, int status, Feature_Process_List*, int*)
{
    return status;
}
int is_convergent_body(tag_t)
{
    return 0;
}
int copy_linked_body_attributes_ug(GCO_Data*, int, tag_t)
{
    return 0;
}
int count_extract_features_ug(uf_list_s*, int, uf_list_s**)
{
    return 0;
}
// *referenced is not written, so the caller must set it beforehand.
int is_referenced_extract_body_ug(tag_t, uf_list_s*, int*)
{
    return 0;
}
int process_body_into_csg(tag_t, tag_t, Extract_Body*, GCO_Data*, int, int*, int, int, uf_list_s*,
                          Feature_Process_List*, int*, int*, const char*)
{
    return FEATURE_ROUTE_GAVE_UP;
}
// *position does not advance, so a loop over this must end on -1.
int get_next_extract_body(tag_t, int*, int, tag_t*, uf_list_s*, int*, uf_list_s*)
{
    return -1;
}
int process_extract_body_into_detail(tag_t, int, Extract_Body*, GCO_Data*, int, int*, int, int,
                                     uf_list_s*, Feature_Process_List*, int*, int*, const char*)
{
    return FEATURE_ROUTE_GAVE_UP;
}
int replace_extracted_features_ug(tag_t, int, uf_list_s**)
{
    return -1;
}

namespace {

// The walk's callers go on past these: what they would have read is missing, so the read fails.
int not_read(const char* what)
{
    // Sketches, for example, print "ERROR : part sketches not available - not read".
    print_error_message("ERROR : %s not available - not read\n", what);
    run_status.read_status = RUN_STATUS_FAILED;
    return FEATURE_HISTORY_NOT_BUILT;
}

} // namespace

int apply_ditto_valprops_ug(tag_t, GCO_Data*, int)
{
    return not_read("ditto mass properties");
}
int update_promoted_ditto_ug(GCO_Data*, int, int, const double[12], double)
{
    return not_read("promoted ditto placement");
}
int read_part_sketches_ug(GCO_Data*, int*)
{
    return not_read("part sketches");
}

// Reports failure through its return value and a message only; run_status is left alone, unlike in
// not_read.
int process_references(tag_t, tag_t, Feat_struc*, int, int)
{
    print_error_message("<FEAT> - ERROR - boolean targets and work ids not available\n");
    return 1;
}
// 0 marks no primitive, and *processed keeps its value.
int check_booleaned_at_create_time(Feat_struc*, int, int, int*)
{
    return 0;
}
int replace_by_first_parent(tag_t*)
{
    return -1;
}
