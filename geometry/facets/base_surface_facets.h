// The facets of one face on its base surface: the face's (u,v) grid laid over the surface, every
// grid cell split into two triangles, the triangles inside the face traced into facets (cut where
// the boundary crosses them), the polygons triangulated and every point evaluated on the surface,
// boundary points moved onto their edge curves.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/boundary_facet_tracing.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/ogl_fsurf.h"

enum Base_Facet_Result { BASE_FACETS_DONE = 0, BASE_FACETS_FAILED = -1, BASE_FACETS_PARTIAL = -2 };

// Facets of face record `index` (a copy is worked on; it shares the grid values and the edge list
// with the record, so grid widening and edge list repairs reach it) into fsurf, which the call
// (re)initialises. 0; 0 with fsurf untouched for a boundary of under three points; -1 when the
// face cannot be faceted or gives no facet; -2 when tracing failed (the facets made are kept).
int facet_face_surface(GCO_Block* block, const Face_Ogl_Record* face, int index,
                       const Solid_Edge_Ogl_Record* edges, OGL_Fsurf* fsurf);

// Points (with (u,v) pairs) for count points, counts and facets cleared; -1 with the allocation
// message.
int alloc_fsurf_points(OGL_Fsurf* fsurf, int count);
// Room for extra more points in the work arrays and in fsurf (points and (u,v) pairs); -1 with the
// allocation message.
int grow_work_points(Fsurf_Work_Arrays* work, OGL_Fsurf* fsurf, int extra);

// Sets table->flag: 1 when the first loop lies in one grid triangle, 2 when a later loop does.
void boundary_in_single_cell(Boundary_Point_Table* table, const int32_t* flags, int npts,
                             int nvvals);
