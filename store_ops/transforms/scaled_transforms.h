// The scaled entity transform that the block, detail and model-scaling transforms go through,
// and the marking of group members that lets a whole-block transform reach them.
//
// The transform comes as four values derived from one Transform4x3 m (split_transform,
// entity_transforms.h): m itself, u = its rotation over s with a zero offset row, the scale s
// and det, the determinant of m's rotation rows (negative: a mirror).
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Transforms the record of slot id in place by its entity type, adding the lengths, mass
// properties and mirror steps the type needs. The sum of the results of the steps (0 when all
// succeed); -1 for an id outside the block, a slot without header, or a type not handled
// (details, groups, drawings, views...). Edges and expressions give 0 unchanged.
int transform_entity_scaled(GCO_Block* block, int id, const Transform4x3& m, const Transform4x3& u,
                            double s, double det);

// Writes letter ('n' or 'g') into the usage of every member of group id, recursing into member
// groups; groups, faces, edges and vertices keep theirs, and brep and open solids too while
// KW_TGROUP_OFF is set. The sum of the recursive results; -1 for a slot that is not a group,
// has no record, or another letter.
int expand_group_members(GCO_Block* block, int id, char letter);
