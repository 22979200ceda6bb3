// The B-spline curve converters come with the curve reader; until then a curve
// element or a NURBS curve is refused, so that the element fails and is reported.
#include "catia4/read/elements/bspline_curves.h"

#include "catia4/read/driver/driver_codes.h"

int read_curve_cat(int, int, const unsigned char*, int, GCO_Pcurve**)
{
    return V4_ENTITY_UNSUPPORTED;
}

int read_nurbs_curve_cat(int, int, int, int, int, int, int*, int*, GCO_Data*)
{
    return V4_ENTITY_UNSUPPORTED;
}
