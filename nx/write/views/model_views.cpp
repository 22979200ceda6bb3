#include "nx/write/views/model_views.h"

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

tag_t create_model_view_ug(GCO_Data*, int, int* created, char* work_view_name)
{
    if (created != nullptr) *created = 0;
    if (work_view_name != nullptr) work_view_name[0] = '\0';
    return static_cast<tag_t>(pending("3D view"));
}
int clean_view_name_ug(char*) { return 0; }
int is_view_vis_type_ug(int, int) { return 0; }
