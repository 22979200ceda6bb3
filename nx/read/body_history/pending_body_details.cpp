// Interim until the details and extract records of this folder are built: no body is given a
// detail (the body is given up, -99, and goes through the kernel) and no extract feature is found.
#include "nx/read/body_history/body_details.h"
#include "nx/read/body_history/extract_records.h"
#include "nx/read/features/feature_records.h"

int process_body_into_csg(tag_t, tag_t, Extract_Body*, GCO_Data*, int, int*, int, int, uf_list_s*,
                          Feature_Process_List*, int*, int*, const char*)
{
    return FEATURE_HISTORY_ABANDON;
}
int process_extract_body_into_detail(tag_t, tag_t, Extract_Body*, GCO_Data*, int, int*, int, int,
                                     uf_list_s*, Feature_Process_List*, int*, int*, const char*)
{
    return FEATURE_HISTORY_ABANDON;
}
int count_body_extract_features(uf_list_s*, int, uf_list_s**)
{
    return 0;
}
int get_next_extract_body(tag_t, int*, int, tag_t*, uf_list_s*, int*, uf_list_s*)
{
    return -1;
}
int collect_extracted_features(int, uf_list_s*, Extract_Body*, int, uf_list_s*)
{
    return -1;
}
int check_body_is_extracted(tag_t, uf_list_s*, int*)
{
    return 0;
}
int replace_extracted_features(tag_t, int, uf_list_s**)
{
    return -1;
}
