// Facets of the facet section's single items, each into one OGL_Fsurf record: a whole surface on
// its grid, an fsol, a pipe primitive, and every face of a brep gathered into one record.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/ogl_fsurf.h"

struct GCO_Fsol;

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
