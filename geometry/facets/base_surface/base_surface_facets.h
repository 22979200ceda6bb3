// The facets of one face on its base surface: the face's (u,v) grid laid over the surface, every
// grid cell split into two triangles, the triangles inside the face traced into facets (cut where
// the boundary crosses them), the polygons triangulated and every point evaluated on the surface,
// boundary points moved onto their edge curves.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/base_surface/boundary_facet_tracing.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/ogl_fsurf.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"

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

// Sets table->flag: 1 when the first loop lies in one grid triangle, 2 when a later loop does
// (one grid cell in quadrilateral mode, where every location names a cell's lower half).
void boundary_in_single_cell(Boundary_Point_Table* table, const int32_t* flags, int npts,
                             int nvvals, bool quad_cells = false);
// The boundary as one facet when table.flag is 1, after room for one facet is made (-1 when the
// list cannot grow): the normal of the cell triangle holding the first point inside a cell, one
// loop per boundary loop with its point numbers in boundary order; for orientation < 0 the normal
// is negated and each loop's points after its first reversed. 0, or -1 (also when no point lies
// inside a cell).
int add_boundary_as_facet(const Boundary_Point_Table& table, const int32_t* flags, int npts,
                          int nvvals, int orientation, const std::vector<double>& cells,
                          Fsurf_Work_Arrays* work);

// The diagnostics dumps of a grid facetting (info channel): the boundary with the points it is
// worked on as (the working copy, or an inner ring), and the grid with its crossing records.
void dump_facet_boundary(const Face_Ogl_Record* face, const Face_Uv_Boundary& boundary,
                         const double* working);
void dump_facet_grid(const Face_Ogl_Record* face, const std::vector<Grid_Crossing_Record>& records,
                     int nsnapped);
