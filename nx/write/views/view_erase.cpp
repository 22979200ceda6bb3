#include "nx/write/views/view_erase.h"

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

int erase_ent_in_view_ug(GCO_Block*, int, int, int) { return pending("Erased entities"); }
int is_ent_type_erased_in_view(GCO_Data*, int, int) { return 0; }
int is_ent_blanked_by_visattr(tag_t, GCO_Data*, int, int, int) { return 0; }
int erase_component_ents_in_view_ug(tag_t, const char*, int) { return 0; }
