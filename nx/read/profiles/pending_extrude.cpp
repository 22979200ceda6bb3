// Until the extrude feature is read it is given up.
#include "nx/read/profiles/extrude_feature.h"
#include "nx/read/profiles/sweep_steps.h"

int get_extrude_feature_info(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*, int*)
{
    return FEATURE_READ_FAILED;
}
int contour_from_feature_faces(Sweep_Work*, Sweep_Parameters*, int*, const Face_Contour_Options&)
{
    return FEATURE_READ_FAILED;
}
