#include "nx/write/assemblies/occurrence_passes.h"

#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "nx/write/assemblies/pending_assembly.h"

namespace {

bool holds_written_ditto(const GCO_Data* slots, int count)
{
    for (int i = 0; i < count; ++i)
        if (slots[i].header != nullptr && slots[i].header->entity_type == GCO_DITTO &&
            slots[i].he_id > 0 && slots[i].tg_id > 0)
            return true;
    return false;
}

} // namespace

int reset_assembly_occ_tg_ids(tag_t, GCO_Block*, int n, const int*)
{
    return n > 0 ? pending_assembly_pass("Assembly occurrences") : 0;
}

int cycle_and_colour_assembly_occs(GCO_Data*, const int*, int n)
{
    return n > 0 ? pending_assembly_pass("Instance colours") : 0;
}

int cycle_and_blank_assembly_occs(tag_t, const int*, int n)
{
    return n > 0 ? pending_assembly_pass("Hidden instances") : 0;
}

int set_layer_status_from_mask_ug(const int*, int n)
{
    return n > 0 ? pending_assembly_pass("Layer states of the design") : 0;
}

int check_model_ref_set_ug(tag_t)
{
    return 0;
}

int copy_instance_attrs_ug(GCO_Data* slots, int count, tag_t)
{
    return holds_written_ditto(slots, count) ? pending_assembly_pass("Instance attributes") : 0;
}
