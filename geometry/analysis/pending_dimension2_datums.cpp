// Not built yet: no dimension2 is reclassified.
#include "geometry/analysis/dimension2_datums.h"

int classify_face_edge_dim(GCO_Data*, int, int)
{
    return 0;
}
