// Interim: the drawing parts are not made yet; the master keeps its drawings and the run says so.
#include "nx/write/master_model/master_model.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int not_made(const char* what, int* handled)
{
    if (handled != nullptr) *handled = 0;
    print_error_message("ERROR : %s not written - not available in this build\n", what);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}

} // namespace

std::string format_run_date()
{
    return std::string();
}

int rename_drawing_to_sht1_ug(const char*, tag_t)
{
    return -1;
}

int process_master_model(tag_t, int* handled)
{
    return not_made("Master-model drawing parts", handled);
}

int process_master_model_one_part(tag_t, int* handled)
{
    return not_made("Master-model drawing part", handled);
}
