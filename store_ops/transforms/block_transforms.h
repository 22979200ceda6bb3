// One transform applied to a whole gco block or to the members of one detail, and the change of
// unit of a whole model.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Every live top-level entity (usage 'n'; the members of top-level groups are lifted to 'n'
// for the walk and set back to 'g') through transform_entity_scaled, then the placement
// attribute of every design and ditto composed with m. The sum of the results; -1 for a
// transform refused (a first column without length).
int transform_block(GCO_Block* block, const Transform4x3& m);

// The members of detail id: groups through transform_detail_members, so that a member two groups
// share moves once, the others through transform_entity_scaled; then the marks are cleared.
// The sum of the results; -1 when id is not a detail or m is refused.
int transform_detail(GCO_Block* block, int id, const Transform4x3& m);

// Multiplies the whole model by x about the origin (never mirroring, whatever the sign of x):
// top-level entities and detail members, ditto offsets, detail mass properties and the offset
// rows of design and ditto placements. The sum of the results; -1 (nothing changed) for a
// factor of 0 or not a number.
int scale_gco_block(GCO_Block* block, double x);
