// The conic in which a plane cuts a surface of revolution with a straight
// generator (a cylinder or a cone). The srev edge refit rebuilds crossing
// conic edges with it; the CATIA V4 writer cuts plane-srev edges with it.
#pragma once

struct GCO_Conic;
struct GCO_Plane;
struct GCO_Srev;

// 0 with a new conic over 0 .. 2 pi (the caller owns it): an ellipse, or a
// circle when its half axes agree within 1e-5. -1 with nothing made when the
// generator is not a straight string, the srev is no cylinder or cone within
// 5e-5, the plane's vectors are parallel, or the section is no ellipse (a
// plane holding the axis direction, or one that misses the surface).
int srev_plane_section_conic(GCO_Srev* srev, const GCO_Plane* plane, GCO_Conic** out);
