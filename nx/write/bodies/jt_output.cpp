#include "nx/write/bodies/jt_output.h"

#include "runtime/settings.h"

// Interim until the writer lands: a failure that sets the write status.
int write_gco_for_jt(const char*, GCO_Block*)
{
    run_status.write_status = RUN_STATUS_FAILED;
    return -1;
}
int run_kvn_jt_converter(const char*, const char*)
{
    return -1;
}
