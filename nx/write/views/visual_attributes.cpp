#include "nx/write/views/visual_attributes.h"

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

int vis_params_to_curve_ug(tag_t, int, GCO_Data*, int, double[2], double[2], int, int, int,
                           int* normalise)
{
    if (normalise != nullptr) *normalise = 0;
    return -1;
}
int is_parent_body_erased(GCO_Data*, int, tag_t, const char*) { return 0; }
int erase_body_in_view_ug(tag_t, const char*) { return pending("Body erase"); }
int compare_edge_sense_ug(GCO_Data*, int, tag_t) { return 1; }
