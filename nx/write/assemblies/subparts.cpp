/*
 * Both writers ignore their arguments and pass on the pending answer, -1, with the run marked
 * failed.
 */
#include "nx/write/assemblies/subparts.h"

#include "nx/write/assemblies/pending_assembly.h"

int process_geometry_nodes(int, int, GCO_Block*)
{
    return pending_assembly_pass("Leaf geometry of dittos");
}

int create_scaled_detail_part_ug(GCO_Data*, int, int, int, const double*, double, int)
{
    return pending_assembly_pass("Scaled detail part");
}
