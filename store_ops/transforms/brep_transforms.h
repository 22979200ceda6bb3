// The rigid transform of a B-rep solid: every surface, edge curve and vertex it uses, each
// once, and the re-siding of its faces after a mirror.
#pragma once

#include <cstdint>
#include <vector>

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Srev;
struct GCO_Rsurface;
struct GCO_Tcyl;

// 1 when value is among the first count entries of list; otherwise appends it, counts it and
// gives -1. The list must have room for one more entry.
int list_contains_int(int32_t* list, int* count, int value);

// The ids the brep or open solid brep_id uses, each once in order of first appearance: per face
// of every shell its surface, then per loop entry the edge's curve and its two vertices (a
// vertex-loop entry gives its vertex). Faces and edges themselves are not members. Ids outside
// the block, face ids that name no face and entries that name no edge are left out, and listed
// in left_out when it is given. The number left out (0 when none); -1 when brep_id is not a
// brep or open solid of the block.
int collect_brep_member_ids(GCO_Block* block, int brep_id, std::vector<int32_t>* ids,
                            std::vector<int32_t>* left_out = nullptr);

// Directrix (a string) rotated by R, generator moved through m (a conic by rotate_conic), cache
// dropped; -1 for a directrix that is not a string.
int rotate_tcyl(const Transform4x3& m, GCO_Tcyl** tcyl);
// Axis string and generator through m, cache dropped; 0.
int rotate_srev(const Transform4x3& m, GCO_Srev** srev);
// rotate_rsurface then translate_rsurface by m's offset row.
int transform_rsurface_rigid(const Transform4x3& m, GCO_Rsurface** rsurface);

// Every member of the solid through m itself (scale included; radii and half axes are not
// rescaled, so only a rigid m gives a congruent solid). A member of a kind that cannot be moved
// is reported ("Error - transform brep solid - unsupported entity\n", "Entity type %d - gco id
// %d\n") and the walk goes on; the result is then -1 and the faces are not re-sided. Under a
// mirror every face has its dirn negated and a face on a cylinder, cone, sphere or torus its
// sense and edge data made again; the results of those are the result. max_id <= 0 asks for the
// solid's own check; -1 when brep_id is not a brep or open solid.
int transform_brep_solid(GCO_Block* block, int max_id, const Transform4x3& m, int brep_id);
