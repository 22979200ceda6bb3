#include "nx/write/driver/nx_write_driver.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

// This build has no NX part writer yet: a run that reaches it writes no part, and says so
// rather than report a part it never made.
int put_UG_gco_block(const char* part_name, GCO_Block*)
{
    print_error_message("NX part writer not available in this build - no NX part written %s\n",
                        part_name != nullptr ? part_name : "");
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}
