// Min/max boxes of the curve records. Each operation extends a box that the
// caller owns and never resets it.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Arcs and ellipses by their extreme angles within the range; other conics by
// nine evenly spread parameters.
void conic_extents(GCO_Data* slot, Box3* box);
// Every point of every section.
void string_extents(GCO_Data* slot, Box3* box);
// The origin plus each control point.
void pcurve_extents(GCO_Data* slot, Box3* box);
