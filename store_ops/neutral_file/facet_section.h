// The facet section of the neutral file: which entities get facets (brep and
// open solids face by face, surfaces of kinds 7 to 10, fsols, pipe
// primitives, also through details placed by dittos), and the records filled
// for them. An entity's first record index is kept in its slot's tg_id; in
// pairs mode an item with first index t owns records 2t (fine) and 2t + 1
// (coarse), a solid's k-th face 2t + 2k and 2t + 2k + 1.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/ogl_fsurf.h"

// Number of facetted items; each facetted entity's tg_id becomes its first
// index, a counted detail's -2.
int count_ogl_fsurfs(GCO_Block* block);
// A detail's members counted once (the detail marked -2). Ids outside the
// block or naming no detail are passed over.
void count_detail_ogl_fsurfs(GCO_Block* block, int detail_id, int* count);
// A counted detail visited again: only the scale check of nested dittos.
void recount_detail_ogl_fsurfs(GCO_Block* block, int detail_id);

// Fills the n records (mode OGL_FSURF_PAIRS: fine and coarse). Always 0;
// failures of single items are reported.
int build_ogl_fsurfs(GCO_Block* block, int mode, OGL_Fsurf** fsurfs, int n);
// The box of every point of the records (an empty box when there is none).
void ogl_fsurfs_bounds(OGL_Fsurf* const* fsurfs, int n, Box3* box);
