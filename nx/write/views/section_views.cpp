#include "nx/write/views/section_views.h"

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

int wr_section_view_ug(GCO_Data*, int, int, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    return -1;
}
int set_view_hlr_ug(const char*, const GCO_View_Parms*) { return pending("View display"); }
int reinstate_view_perspective(const char*, tag_t) { return 0; }
