// Whether a face's surface is free of tangent breaks, which the refit for patch output asks
// before it rewrites the face's edge curves against their 3D curves.
#pragma once

#include "gco/store/gco_block.h"

// *smooth 0 when the surface has a knot line at which it may turn: a NURBS psurface (kind n)
// with an interior knot of multiplicity at least its degree in either direction, or a
// tcylinder, srevolution or rsurface whose generator (either generator of a rsurface) is such a
// NURBS pcurve or a string with an inner point; else 1. Planes, cylinders, cones, spheres and tori
// are smooth. 0, or -1 for a slot of another kind or outside the block (*smooth untouched).
int surface_is_smooth(const GCO_Block* block, int surface_id, int* smooth);
