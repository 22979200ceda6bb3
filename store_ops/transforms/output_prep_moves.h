// Edge simplification of B-rep solids and the transform of group members: the steps of the output
// preparation (output_prep.h) that need the geometry and the model transforms.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;

// For every brep or open solid of slots 0 to count-1 with he_id 0 or more: its tolerance
// attributes made again at a tenth of the tolerance, then the pcurves of its edges replaced by
// lines or arcs within the tolerance. 0, or -1 at the first solid whose tolerance attributes
// cannot be removed or made (solids before it keep their simplified edges).
int simplify_brep_edges(GCO_Block* block, int count, double tolerance);
// The edge step of simplify_brep_edges for one solid: each edge once (from its first face), a
// pcurve replaced by a straight string, else by an arc whose radius is below 1e5 mm. The number
// of curves replaced, or -1 when the slot is no brep or open solid.
int simplify_brep_edge_curves(GCO_Block* block, int solid_id, double tolerance);

// Transforms every member of the group (type 45) that is not marked transformed, groups by this
// same operation, others by their type's scaled transform, and marks each. The sum of the
// members' results; -1 when the slot is no group.
int transform_detail_members(GCO_Block* block, int group_id, const Transform4x3& matrix);
// Members of the group marked transformed get usage 'g', members that are groups cleared the
// same way first. 0, or -1 when the slot is no group.
int clear_transform_marks(GCO_Block* block, int group_id);
