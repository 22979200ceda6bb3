// Interims of the region readers: each reads nothing, and the run is told that the region was
// dropped.
#include "nx/read/notes/region_readers.h"

#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The callers leave their slots and index parameters unnamed, so no entity is written and the
// index stays where it was; the next entity can still use that slot.
int region_reader_not_available(const char* reader, tag_t tag)
{
    print_error_message("ERROR : %s not available - NX tag %d not read\n", reader,
                        static_cast<int>(tag));
    // Set on the shared run status and not cleared here, so one dropped region marks the run even
    // if the caller ignores the -1.
    run_status.read_status = RUN_STATUS_FAILED;
    return -1;
}

} // namespace

int get_cylindrical_region_data(tag_t tag, GCO_Data*, int*)
{
    return region_reader_not_available("get_cylindrical_region_data", tag);
}

int get_arbitrary_region_data(tag_t tag, GCO_Data*, int*)
{
    return region_reader_not_available("get_arbitrary_region_data", tag);
}

// The literal must match the function's name, since it alone tells the two arbitrary region
// readers apart in the log.
int get_arbitrary_region_data_pcurves(tag_t tag, GCO_Data*, int*)
{
    return region_reader_not_available("get_arbitrary_region_data_pcurves", tag);
}

int get_planar_region_data(tag_t tag, GCO_Data*, int*)
{
    return region_reader_not_available("get_planar_region_data", tag);
}

int get_rectangular_region_data_pcurves(tag_t tag, GCO_Data*, int*)
{
    return region_reader_not_available("get_rectangular_region_data_pcurves", tag);
}
