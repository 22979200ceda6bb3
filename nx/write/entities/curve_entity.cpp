// The curve slots of profiles through the creators of their kind.
#include "nx/write/entities/curve_entity.h"

#include "gco/store/gco_block.h"
#include "nx/write/entities/curves.h"

int wr_curve_entity_ug(GCO_Data slot, tag_t* tag)
{
    *tag = NULL_TAG;
    const int status = create_curve_ug(&slot, tag);
    if (status != 0) *tag = NULL_TAG;
    return status;
}
