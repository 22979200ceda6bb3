#include "nx/write/gdt/pending_gdt_creators.h"

#include "nx/write/prep/nx_model_prep.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// No NX GD&T object made: the annotation goes on as a plain one on its faces, and the write
// says it is not complete.
int fall_back(GCO_Data* slots, int num_slots, int gco_id, const char* kind)
{
    print_error_message("Error : NX %s not available in this build - gco id %d written as a plain "
                        "annotation\n",
                        kind, gco_id);
    run_status.write_status = RUN_STATUS_FAILED;
    convert_gdt_relations_to_datums(slots, num_slots, gco_id);
    return -1;
}

} // namespace

int add_linear_dim2_graphics(GCO_Data*, int, int)
{
    return -1;
}

int orient_datum_feature_text(GCO_Data*, int, int)
{
    return -1;
}

int create_fcf_ug(GCO_Data* slots, int num_slots, int* ids, int list_index, int*, int*)
{
    return fall_back(slots, num_slots, ids[list_index], "feature control frames");
}

int create_size_tolerance_ug(GCO_Data* slots, int num_slots, int* ids, int list_index)
{
    return fall_back(slots, num_slots, ids[list_index], "size tolerances");
}

int create_datum_identifier_ug(GCO_Data* slots, int num_slots, int gco_id)
{
    return fall_back(slots, num_slots, gco_id, "datum identifiers");
}
