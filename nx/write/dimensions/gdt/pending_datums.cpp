// Not built yet: no size tolerance or datum is made; the annotation falls back to a plain one on
// its faces and the write says it is not complete.
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt/datum_writers.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "nx/write/prep/nx_model_prep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

int fall_back(GCO_Data* slots, int count, int id, const char* kind)
{
    print_error_message("Error : NX %s not available in this build - gco id %d written as a plain "
                        "annotation\n",
                        kind, id);
    run_status.write_status = RUN_STATUS_FAILED;
    convert_gdt_relations_to_datums(slots, count, id);
    return -1;
}

} // namespace

int create_size_tolerance_ug(GCO_Data* slots, int count, int* ids, int index)
{
    fall_back(slots, count, ids[index], "size tolerances");
    return 0;
}
int create_datum_identifier_ug(GCO_Data* slots, int count, int id)
{
    return fall_back(slots, count, id, "datum identifiers");
}
int create_datum_multiple_ug(GCO_Data*, int, int)
{
    return -1;
}
int create_datum_targets_ug(GCO_Data*, int, int, tag_t)
{
    return 0;
}
tag_t create_smart_point_ug(GCO_Data*, int, int, int)
{
    return NULL_TAG;
}
