// Small repairs of a face and its surface that the CATIA V4 solid writers' preparation runs
// before a face is trimmed and refitted: knots a NURBS psurface does not need removed, and (u,v)
// edge curves that stray just outside their surface's box brought back onto it.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// Removes the interior knots of a NURBS psurface (kind n) that its shape does not need: one copy
// at a time, in u and then in v, as long as no control point of any row (column) moves farther
// than tol (Tiller's knot removal; for a rational net on the weighted points, the tolerance
// scaled by the smallest weight over one plus the largest pole distance from the origin).
// Other kinds, and nets with nothing to remove, are left. 0, or -1 when memory runs out (the
// psurface as it was).
int reduce_knot_multiplicity(GCO_Psurface* ps, double tol);

// The control points of the face's (u,v) curves that lie outside its surface's parameter box in
// a direction in which the surface is open, by no more than a ten-thousandth of the box's range,
// moved onto the box side (a plane's parameters have no box: nothing is done). The number of
// curves changed, or -1 when the slot holds no face.
int repair_face_uv_edges(GCO_Block* block, int face_id);
