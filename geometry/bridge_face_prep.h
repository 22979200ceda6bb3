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

#include "gco/gco_block.h"

// Every brep solid among the slots present at the call (below *num_ents).
// Split faces are added at *num_ents, which grows; the block must have room.
// 0, or -1 when a face's surface-check data cannot be copied or the list of
// its pieces cannot be made (the faces split so far stay split).
int fix_solid_ps(GCO_Block* block, int* num_ents);

// The faces and surfaces of revolution below count, with the tolerance
// 0.001 mm. 0.
int fix_small_patches(GCO_Block* block, int count);
