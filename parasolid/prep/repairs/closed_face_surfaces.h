// The surface of a face on a closed psurface is cut down to the face across its seam, so that
// the kernel does not meet a continuity problem at the seam.
#pragma once

#include "gco/store/gco_block.h"

// Acts on a face whose surface is a psurface closed in u or v: edge curves built first when the
// face has none (and freed again after), then trim_closed_surface_to_face with its info lines
// ("Surface %s %d has been trimmed to avoid continuity problems\n", or "ERROR Trimming Surface
// %s %d to avoid continuity problems\n"). Always 0.
int trim_closed_face_surfaces(GCO_Block* block, int face_id);
