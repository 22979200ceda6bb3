// Interim until the sketches are read: none added (*count unchanged), "ERROR : part sketches not
// available - not read" and the read status set, as the callers go on.
#include "nx/read/sketches/sketches.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

int cycle_sketches_ug(GCO_Data*, int*)
{
    print_error_message("ERROR : part sketches not available - not read\n");
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}
