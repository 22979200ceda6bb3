// Exact NURBS forms of the swept surfaces: a tabulated cylinder along a
// straight directrix becomes a psurface of degree 1 along it, a surface of
// revolution a rational psurface whose rows are the generator turned through
// the exact arc of its angle range. Both keep the swept parametrisation: u is
// the generator's parameter, v the directrix parameter or the angle. The new
// psurface (kind n, origin 0) belongs to the caller; the input is unchanged.
#pragma once

struct GCO_Psurface;
struct GCO_Srev;
struct GCO_Tcyl;

// 0 with the psurface; -1 when the generator gives no pcurve or the
// directrix is not one section of two points ("Tcyl unsupported directrix
// definition nsegs %d nlocs %d\n" on the screen channel).
int tcyl_to_psurface_linear(const GCO_Tcyl* tcyl, GCO_Psurface** out);

// 0 with the psurface; -1 when the generator gives no pcurve, the axis is not
// two distinct points, the arc cannot be made or the generator lies on the
// axis.
int srev_to_psurface_rational(const GCO_Srev* srev, GCO_Psurface** out);
