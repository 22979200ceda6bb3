// Check points of a face for the surface check of faces read back from the kernel: the points
// where the face's (u,v) grid lines cross inside the face and points just inside its boundary
// along every grid line, each with its (u,v). The face goes through the facetting's face
// preparation; only points are made, never facets.
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"
#include "geometry/facets/ogl_fsurf.h"

// Clears out and fills it with the face's check points, block after block. The surface facet
// tolerance must be set (positive) by the caller. A block that fails is reported ("Error in
// creation of OGL facetted definition of face %d" + " surface block %d") and skipped; a block
// whose points cannot be appended empties out. 0, or -1 when the slot is no face, the tolerance
// is unset or the face cannot be prepared.
int create_check_face_facets(GCO_Block* model, int face_id, OGL_Fsurf* out);

// The check points of surface block index of the prepared block into out. A block without a
// grid gets one (released at the end); fewer than 3 boundary points give 0 and no point.
// 0, or -1 when the grid, the boundary arrays or the points cannot be had.
int face_block_check_points(GCO_Block* block, const Face_Ogl_Record* face, int index,
                            const Solid_Edge_Ogl_Record* edges, OGL_Fsurf* out);

// Boundary points (2 per point, loops one after the other) within 1e-11 of a grid value moved
// 5e-12 off it, or onto the previous point's coordinate when that lies on the grid value too,
// so that a grid line crosses the boundary rather than touching it.
void nudge_boundary_off_grid(const Face_Ogl_Record* face, double* points, int nloops,
                             const int* per_loop);

// Points along every u then every v grid line of face between the boundary crossings: the grid
// crossings inside (u lines only) and a point just inside each end. curve_ids: the 3D curve of
// the edge each boundary point lies on (-1 none), used to refine the crossings. The crossing
// interval ends are moved inward in place. 0, or -1 when memory fails.
int grid_line_check_points(GCO_Data* slots, const Face_Ogl_Record* face, const double* points,
                           const int* curve_ids, const int* per_loop, int nloops, OGL_Fsurf* out);

// from's points and (u,v) pairs appended to to (to grown by from's count when short). 0, or -1
// when to cannot grow (to unchanged).
int add_points_to_fsurf(const OGL_Fsurf* from, OGL_Fsurf* to);
