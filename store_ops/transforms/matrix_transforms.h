// Moves by a general Transform4x3 whose rotation rows may carry a uniform scale and a mirror:
// a run of gco ids (the contents of a drawing ditto) and one entity. Both split the transform
// into its scale, unit rotation and determinant, and refuse (-1, nothing changed) a transform
// whose first column has no length.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// The entities first .. end - 1 of the block (clamped to it), by type; a text has its origin
// moved and the rotation's angle added to its base angle (less pi when that passes pi). Types
// not listed, slots without a header, texts, dimensions, dimension2 entities, cross hatches,
// CSG solids and composite curves count 0. The sum of the other results.
int transform_dditto(GCO_Block* block, int first, int end, const Transform4x3& t);

// transform_entity_scaled with the parts of t.
int transform_entity_with_scale(GCO_Block* block, int id, const Transform4x3& t);
