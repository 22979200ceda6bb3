// Until the plane is built no three points give one.
#include "geometry/curves/curve_intersect.h"

int create_3pt_plane(const double*, const double*, const double*, GCO_Plane** out)
{
    if (out != nullptr) *out = nullptr;
    return -1;
}
