// An offset-face primitive whose base psurface is really an extrusion or a revolution built
// exactly: the thickened surface becomes a linear or rotational sweep of a closed profile (an
// annular sector for an arc generator, a rectangle for a straight one), made by the swept-solid
// builders. When this route refuses, the caller builds the offset through B-rep.
#pragma once

#include "gco/store/gco_block.h"

// The offset primitive's slot (a psol of kind 12) and the model. 0 with *body, or -1 when the
// base is no psurface, is neither a tabulated cylinder nor a surface of revolution, its generator
// is of another kind, the offsets reach through the generator's centre, or the sweep fails.
// Success writes "Offset surface solid created as linear swept solid\n" or "... as rotational
// swept solid\n" on the write channel.
int offset_surface_to_swept_solid(const GCO_Data* primitive, GCO_Block* block, int* body);
