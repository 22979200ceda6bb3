// The surface converters come with the surface reader; until then surfaces,
// edge curves and NURBS surfaces are refused, so that the element fails and is
// reported.
#include "catia4/read/elements/bspline_surfaces.h"

#include "catia4/read/driver/driver_codes.h"

int read_surface_cat(int, int, const unsigned char*, int, GCO_Psurface**)
{
    return V4_ENTITY_UNSUPPORTED;
}

int read_edge_curve_cat(const unsigned char*, int, GCO_Pcurve**)
{
    return V4_ENTITY_UNSUPPORTED;
}

int read_nurbs_surface_cat(int, int, int, int, int, int, int*, int*, GCO_Data*)
{
    return V4_ENTITY_UNSUPPORTED;
}
