/*
 * Gives an unwritten pass one failing answer: an error line naming it, a failed write status and
 * -1.
 */
#include "nx/write/assemblies/pending_assembly.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

int pending_assembly_pass(const char* what)
{
    print_error_message("ERROR : %s not written - not available in this build\n", what);
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}
