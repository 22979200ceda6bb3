// Not built yet: the GD&T annotation preparations leave the annotation as it is and answer -1.
#include "nx/write/prep/nx_model_prep.h"

int prepare_gdt_distance_dim2(GCO_Data*, int, int)
{
    return -1;
}
int place_datum_feature_text(GCO_Data*, int, int)
{
    return -1;
}
