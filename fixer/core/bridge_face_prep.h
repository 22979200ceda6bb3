// Faces of B-rep solids brought into shapes the solid modelling kernel of the
// Parasolid bridge accepts: ruled surfaces as psurfaces, flat bilinear
// psurfaces as planes, consistent (u,v) loops on closed surfaces with a
// degenerate side, faces on surfaces of revolution whose generator arc spans
// more than half a turn split in two; then tiny end patches of psurfaces
// trimmed, generator ends that nearly touch the axis put on it, and swept
// surfaces widened to cover their faces.
//
// A surface replaced by another kind keeps its gco id: the new record takes
// the old one's slot and the slot's entity type follows.
#pragma once

#include <vector>

#include "gco/store/gco_block.h"

struct GCO_Brep;

// Every brep solid among the slots present at the call (below *num_ents).
// Split faces are added at *num_ents, which grows; the block must have room.
// 0, or -1 when a face's surface-check data cannot be copied or the list of
// its pieces cannot be made (the faces split so far stay split).
int fix_solid_ps(GCO_Block* block, int* num_ents);

// The faces and surfaces of revolution below count, with the tolerance
// 0.001 mm. 0.
int fix_small_patches(GCO_Block* block, int count);

// The faces split off in each shell (added[s] for shell s) appended to that
// shell's faces, shell after shell. 0, or -1 (fewer lists than shells, no
// memory: the solid unchanged).
int append_split_faces(GCO_Brep* solid, const std::vector<std::vector<int>>& added);
