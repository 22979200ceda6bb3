// Interim: classification, line counts and the history table until the work on them replaces
// this file; every body's history is given up (no class, no lines, no table).
#include "nx/read/history/feature_types.h"
#include "nx/read/history/history_table.h"
#include "nx/read/history/line_counts.h"

int feature_type_id(tag_t, const char*, const char*)
{
    return FEAT_UNSUPPORTED;
}
int get_first_instance_tag(tag_t, tag_t*)
{
    return 1;
}
int csol_operation_of_boolean(const char*, const char*, int, int* operation)
{
    *operation = CSG_NULL;
    return 0;
}
int classify_body_features(int, Feat_struc*, uf_list_p_t, int*)
{
    return -1;
}
int count_history_lines(int, Feat_struc*, int*)
{
    return -1;
}
int resolve_primbool_mismatch(Feat_struc*, int, int, int*)
{
    return 1;
}
int check_feature_counts(const Feat_struc*, int, int)
{
    return 1;
}
int adjust_primbool_booleans(Feat_struc*, int, int*)
{
    return 0;
}
void print_feature_records(const Feat_struc*, int) {}
int has_meta_child(tag_t, tag_t*)
{
    return 0;
}
int process_history(Feat_struc*, int, int*, Csg_Operation*, int, const int*, int)
{
    return 1;
}
int find_last_operation(const Feat_struc*, int)
{
    return -1;
}
int find_feature_by_tag(tag_t, const Feat_struc*, int)
{
    return -1;
}
