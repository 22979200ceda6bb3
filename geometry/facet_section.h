// The facet section of the neutral file: which entities get facets (brep and
// open solids face by face, surfaces of kinds 7 to 10, fsols, pipe
// primitives, also through details placed by dittos), and the records filled
// for them. An entity's first record index is kept in its slot's tg_id; in
// pairs mode an item with first index t owns records 2t (fine) and 2t + 1
// (coarse), a solid's k-th face 2t + 2k and 2t + 2k + 1.
#pragma once

#include "gco/gco_block.h"
#include "gco/ogl_fsurf.h"

struct GCO_Fsol;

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

// A whole surface (kinds 7 to 10) on its grid at surf_facet_tol, thinned to
// about 30000 facets. -1 only when memory runs out; 0 otherwise, also with
// nothing made. A row that cannot be evaluated ends the facets there. Owner of
// every facet: the surface's gco id.
int facet_surface_entity(GCO_Block* block, int surf_id, OGL_Fsurf* fsurf);
// The facet's normal from its first three loop points (counter-clockwise
// seen from above gives (0, 0, 1)); (0, 0, 1) when an index is out of range.
void set_facet_normal(OGL_Fsurf* fsurf, int facet);
// Frees the arrays, leaving counts and capacities.
void release_ogl_fsurf_arrays(OGL_Fsurf* fsurf);
// A pipe primitive made a brep and facetted. Always 0; failures reported and
// the write status set.
int facet_pipe_primitive(GCO_Block* block, int psol_id, OGL_Fsurf* fsurf);
// Every face of the brep into one record, face by face; a face whose
// facetting fails without facets drops only its own. -1 when a face cannot be
// extracted or its facet data cannot be built.
int facet_brep_into_fsurf(GCO_Block* block, int brep_id, OGL_Fsurf* fsurf);
// The fsol's points and (triangulated) facets appended; (u,v) pairs 0, owner
// 0. -1 on failure.
int add_fsol_to_fsurf(GCO_Fsol* fsol, OGL_Fsurf* fsurf);
void mark_fsurf_facets_owner(OGL_Fsurf* fsurf, int id);

// The grid step of a surface entity: every (c + 1)-th value and the last,
// c = (nu - 1)(nv - 1) / 15000, when 2 (nu - 1)(nv - 1) > 30000.
int surface_grid_step(int nu, int nv);
