// Interim until the work ids are built: the reference step fails (1, "<FEAT> - ERROR - boolean
// targets and work ids not available\n" on the error channel), so a body whose booleans need one
// is given up; no primitive is marked booleaned at creation; no EXTRACT_BODY parent replaced.
#include "nx/read/history/work_ids.h"
#include "runtime/messages.h"

int process_references(tag_t, tag_t, Feat_struc*, int, int)
{
    print_error_message("<FEAT> - ERROR - boolean targets and work ids not available\n");
    return 1;
}
int get_target_id(Feat_struc*, int, int)
{
    return -1;
}
int assign_work_id(int, Feat_struc*, int, int)
{
    return -1;
}
int process_unset_work_ids(Feat_struc*, int, int*)
{
    return 0;
}
int locate_extract_body_target(Feat_struc*, int)
{
    return 0;
}
int find_feature_by_work_id(int, const Feat_struc*, int)
{
    return -1;
}
int get_ftype_id_of_tag(tag_t, const Feat_struc*, int)
{
    return -1;
}
void get_fname_of_tag(tag_t, const Feat_struc*, int, std::string*) {}
int check_booleaned_at_create_time(Feat_struc*, int, int, int*)
{
    return 0;
}
int replace_by_first_parent(tag_t*)
{
    return -1;
}
