// The write of a B-rep solid entity on its own layer, for the driver and for the CSG writer's
// back-up solids.
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/write/bodies/solid_writer.h"
#include "nx/write/entities/entity_report.h"

int wr_brep_solid_entity_ug(GCO_Data* slots, int count, int id, tag_t* tag)
{
    if (tag != nullptr) *tag = NULL_TAG;
    if (slots == nullptr || id < 0 || id >= count || slots[id].header == nullptr) return -1;
    set_work_layer_ug(slots[id].header->layer_number);
    return wr_solid_ug(slots, count, id, tag);
}
