// Interim until the derived bodies' dittos are built: nothing applied, no ditto changed; each
// prints "ERROR : <what> not available - not read" and sets the read status, as its caller goes
// on.
#include "nx/read/history/derived_dittos.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int not_read(const char* what)
{
    print_error_message("ERROR : %s not available - not read\n", what);
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

} // namespace

int collect_occurrence_solids(tag_t, std::vector<tag_t>*)
{
    return not_read("occurrence solids");
}
int apply_ditto_valprops(tag_t, GCO_Data*, int)
{
    return not_read("ditto mass properties");
}
int update_promoted_ditto(GCO_Data*, int, const double[12], double)
{
    return not_read("promoted ditto placement");
}
