// A pyramid primitive (a base contour of n strings or pcurves joined to an apex) as a B-rep
// solid in a small gco block of its own, whose ids are fixed in advance:
//   0 the brep solid (one shell of faces 2, 4, ..., 2n + 2)
//   1, 2 the base plane and face; 2i + 3, 2i + 4 the ruled surface and face of side i
//   2n + 3 + i the base edge of curve i; 3n + 3 + i the slanted edge from its start to the apex
//   4n + 3 + i the copy of curve i; 5n + 3 + i the line of slanted edge i
//   6n + 3 the apex vertex; 6n + 4 + i the vertex at the start of curve i
// 7n + 4 slots in all.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pprmd;

// The slot count of the block of a pyramid of n base curves.
inline int pyramid_brep_slot_count(int n)
{
    return 7 * n + 4;
}

// The three steps, each filling its slots of a block whose headers exist. points holds the apex
// and the start of each base curve (n + 1 points). The curves are read from the model block
// (ids outside it name nothing). 0, or -1 when a face or curve cannot be made.
int add_pyramid_faces(GCO_Data* slots, const GCO_Pprmd* pyramid, const GCO_Block* model);
int add_pyramid_edges(GCO_Data* slots, const GCO_Pprmd* pyramid, const GCO_Block* model,
                      const Vec3* points);
int add_pyramid_vertices(GCO_Data* slots, int n, const Vec3* points);

// A new block of 7n + 4 slots holding the B-rep of the pyramid psol in pyramid_slot, its headers
// copying the pyramid's layer, realm, realm id and status (usage 'g', the solid 'n'). The slots
// and their count are handed out also on -1: the partly built array is then the caller's to
// release (free_gco_block). -1 for a slot without a pyramid or when a step fails.
int build_pyramid_brep(const GCO_Data* pyramid_slot, const GCO_Block* model, GCO_Data** new_slots,
                       int* count);
