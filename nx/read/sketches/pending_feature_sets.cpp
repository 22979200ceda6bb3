// Interim until groups and feature sets are read: "ERROR : part groups not available - not
// read" and the read status set; nothing added.
#include "nx/read/sketches/feature_sets.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int get_feature_set_info(GCO_Block*, tag_t)
{
    print_error_message("ERROR : part groups not available - not read\n");
    run_status.read_status = RUN_STATUS_FAILED;
    return 0;
}
int process_group_members_ug(GCO_Block*, int, tag_t, int)
{
    return -1;
}
int process_feature_children_ug(GCO_Block*, int, tag_t, int, const tag_t*, int)
{
    return -1;
}
int get_master_cut_feature_for_view(const char*, char*, int)
{
    return 0;
}
