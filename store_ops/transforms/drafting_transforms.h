// Transforms of the drafting records under a model transform M (rows R0, R1, R2, offset T; a
// point p goes to p.x R0 + p.y R1 + p.z R2 + T). Their geometry is 2D in the annotation's
// plane, with angles in degrees (dimension and symbol angles) or radians (text base angles,
// arcs, hatch angle); the scale s of M is the length of its first column (R0.x, R1.x, R2.x).
// The last argument of the dimension and cross-hatch transforms is unused (callers pass 0).
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Data;
struct GCO_Dimension2;

// The scale of M: the length of (R0.x, R1.x, R2.x).
double transform_scale(const Transform4x3& m);

// A direction angle in degrees carried through M: the angle of the image of its unit direction
// from the x axis, 0 to 360. 0.
int transform_angle_degrees(const Transform4x3& m, double* angle);

// A dimension (type 11) or dimension2 (type 37) in its slot under the plain entity transform;
// a block frame is scaled with the model. 0; -1 for a slot without a record of those types.
int transform_dimension(const Transform4x3& m, GCO_Data* slot, int unused);

// A dimension2 under the ditto and scaled transforms: graphics move in the plane of the first
// text block, block frames stay orthonormal. A model-realm dimension2 under a rigid transform
// (|s - 1| <= 1e-5) only has its first text block and its extents moved. A linked dimension2
// (attribute 30311) is transformed with it, each entity once per call. Ids read from the
// record (graphics, links) outside the block or naming another kind are not followed. 0; -1
// for a slot that holds no dimension2.
int transform_dimension2(const Transform4x3& m, GCO_Block* block, int id);

// The extents attribute (444445, 8 doubles: four 2D points) of slots[id] transformed in place:
// 1 when it was, else 0.
int transform_dim_extents_attribute(const Transform4x3& m, GCO_Data* slots, int id);

// A cross hatch in its slot: hatch angle turned by the rotation of M, boundary graphics and
// hatch lines moved; offset and tolerance kept. 0; -1 for a slot without a cross hatch.
int transform_xhatch(const Transform4x3& m, GCO_Data* slot, int unused);

// The points of the fsol in slot fsol_id that the dimension2 draws, moved into its plane after
// the transform (z 0). Nothing without a first text block or an fsol in that slot of the block.
void transform_dimension2_fsol_points(const Transform4x3& m, const GCO_Dimension2* d,
                                      GCO_Block* block, int fsol_id);
