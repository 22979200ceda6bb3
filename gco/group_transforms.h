// Composition of placement transforms, and the transform of the members of groups (details of
// the second form, entity type 45) within a detail transform: the 't' usage mark makes a member
// that two groups share move once, and the marks are turned back into 'g' afterwards.
#pragma once

#include "gco/gco_block.h"
#include "geometry/vecmath.h"

// result = first followed by second: rotation first.R x second.R, offset first.T x second.R +
// second.T. result may be first or second. 0.
int compose_transform_matrix(const Transform4x3& second, const Transform4x3& first,
                             Transform4x3* result);

// Every member of group id not yet marked 't' is transformed by m (a member group through this
// same operation) and then marked 't'. The sum of the members' results; -1 when the slot is not
// a group or m is refused (a first column without length).
int transform_detail_members(GCO_Block* block, int id, const Transform4x3& m);

// The 't' marks of the members of group id back to 'g', member groups first. 0; -1 when the
// slot is not a group.
int clear_transform_marks(GCO_Block* block, int id);
