// Axis-aligned boxes of entities: one operation per entity kind, the boxes of details, groups
// and dittos, of one edge, and of a range of slots filtered by realm and by the skip attribute.
//
// Every operation extends a box the caller owns and never resets it, except entity_extents. A
// caller starts from the empty box (box_empty). Drafting kinds (dimensions, cross hatches) are
// measured in their 2D plane, at z = 0. Ids that records name are checked against the block.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

// Minima the largest double, maxima the smallest: adding a point makes the box that point.
Box3 box_empty();
// (-1, -1, -1) to (1, 1, 1): what entity_extents gives when nothing qualified.
Box3 box_default();
// True while nothing has been added (some minimum above its maximum).
bool box_is_empty(const Box3& box);
// The box extended by another (per axis, minimum of minima and maximum of maxima).
void box_merge(const Box3& other, Box3* box);
// The box extended by the images p.R + T of all eight corners of b (nothing for an empty b).
void box_add_mapped(const Box3& b, const Transform4x3& t, Box3* box);

// ---- one kind each (the slot holds the kind named)
void point_extents(GCO_Data* slot, Box3* box);
void text_extents(GCO_Data* slot, Box3* box);
void psurface_extents(GCO_Data* slot, Box3* box);
void dimension_extents(GCO_Data* slot, Box3* box);
void fsol_extents(GCO_Data* slot, Box3* box);
void dimension2_drawing_extents(GCO_Data* slot, Box3* box);
void xhatch_extents(GCO_Data* slot, Box3* box);
void add_cst_point_extents(GCO_Data* slot, Box3* box);
void add_point_list_extents(GCO_Data* slot, Box3* box);
// face_extents of every face of every shell.
void brep_extents(GCO_Block* block, int id, Box3* box);
// Each member curve (conic, string, pcurve) through a fresh box, merged.
void comp_crv_extents(GCO_Block* block, int id, Box3* box);
// The conic, string, pcurve and edge members of the sketch's geometry list.
void sketch_curve_extents(GCO_Block* block, int sketch_id, Box3* box);

// The curve in the slot at nine parameters t0 + i (t1 - t0) / 8, i = 0 .. 8, in its own
// parameter; nothing when the evaluation fails. add_pcurve_to_box gives the evaluation's result.
void add_conic_to_box(GCO_Data* slot, const double* range, Box3* box);
int add_pcurve_to_box(GCO_Data* slot, const double* range, Box3* box);
// One edge: the two vertices of an edge on a string; a conic or pcurve over the edge's own
// range, or whole when that range cannot be found.
void edge_extents(GCO_Block* block, int edge_id, Box3* box);

// ---- details, groups and dittos (mode / skip: non-zero leaves out members that carry the
// integer attribute 30318)

// The members of a detail or group in its own coordinates, dittos through ditto_box_extents.
void detail_member_extents(GCO_Block* block, int id, int mode, Box3* box);
void detail_member_extents_default(GCO_Block* block, int id, Box3* box);
// A ditto's detail box reduced to its centre c and half diagonal r: c placed by the ditto,
// extended by 0.7 r on every axis; nothing for an empty or degenerate member box.
void ditto_box_extents(GCO_Block* block, int id, int mode, Box3* box);
void ditto_box_extents_default(GCO_Block* block, int id, Box3* box);
// The box of an entity that only its block can measure: a ditto by
// ditto_box_extents (skip mode off); any other kind adds nothing.
void get_entity_extents(GCO_Block* block, int id, Box3* box);
// The ditto's members placed by the ditto and then by the context m.
void ditto_extents(GCO_Block* block, int id, const Transform4x3& m, int mode, Box3* box);
void ditto_extents_default(GCO_Block* block, int id, const Transform4x3& m, Box3* box);
// The ditto's members (nested dittos placed in the context) placed by the ditto's own
// placement, all eight corners mapped. Non-zero when a member counted, else 0 (box unchanged).
int ditto_member_extents(GCO_Block* block, int id, const Transform4x3& m, int mode, Box3* box);
int ditto_member_extents_default(GCO_Block* block, int id, const Transform4x3& m, Box3* box);

// The members of a detail or group, each member's box mapped through t (all eight corners).
void group_extents(GCO_Block* block, int id, const Transform4x3& t, int skip, Box3* box);
void group_extents_skip(GCO_Block* block, int id, const Transform4x3& t, Box3* box);
// The same with the member boxes merged unmapped; 1 when a member's box was merged, else 0.
int group_member_extents(GCO_Block* block, int id, const Transform4x3& t, int skip, Box3* box);
int group_extents_count(GCO_Block* block, int id, const Transform4x3& t, Box3* box);

// The box of the slots first .. end - 1 (clamped to the block) that are live, not group members
// (usage 'g'), in the realm (and, for a realm other than 'm', with that realm id) and, in skip
// mode, without the skip attribute. box_default when nothing was added.
void entity_extents(GCO_Block* block, int first, int end, char realm, int realm_id, int skip,
                    Box3* box);
// entity_extents over the ids 0 .. count - 1 of the slots, skip mode off.
void block_extents(GCO_Data* slots, int count, char realm, int realm_id, Box3* box);
