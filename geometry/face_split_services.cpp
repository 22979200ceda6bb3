// Until the face splitter at iso lines is in the build, its operations answer failure and
// change nothing: a partly degenerate face stays whole.
#include "geometry/face_split_services.h"

int split_face_degenerate_v(GCO_Block*, int, double, int*, int*, int**)
{
    return -1;
}
int split_face_degenerate_u(GCO_Block*, int, double, int*, int*, int**)
{
    return -1;
}
int copy_entity_list(GCO_Data*, const int*, int, GCO_Block*)
{
    return -1;
}
int update_face_surface_check_data(GCO_Block*, int)
{
    return -1;
}
int apportion_surface_check_data(GCO_Block*, const int*, int, GCO_Block*, int)
{
    return -1;
}
