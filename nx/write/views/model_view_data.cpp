#include "nx/write/views/model_view_data.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {
// Interim: the pass says it is not built and sets the write status.
int pending(const char* what)
{
    print_error_message("ERROR : %s not written - not available in this build\n", what);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}
} // namespace

int set_pmi_model_view_data(tag_t*, GCO_Data*, int) { return pending("3D view data"); }
int ask_listing_value_ug(tag_t, const char*, char* value, int value_size)
{
    if (value != nullptr && value_size > 0) value[0] = '\0';
    return 0;
}
tag_t find_object_by_name_ug(tag_t, const char*, int) { return NULL_TAG; }
int list_vis_bodies_in_created_view(tag_t, const char*, int* count, tag_t** bodies)
{
    if (count != nullptr) *count = 0;
    if (bodies != nullptr) *bodies = nullptr;
    return pending("Visible bodies");
}
int blank_pmi_from_std_views(const tag_t*, int) { return pending("PMI of standard views"); }
int change_work_view(tag_t, const char*) { return pending("Work view change"); }
