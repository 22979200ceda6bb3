// How far a B-rep solid (brep solid or open solid) is from exact, recorded as
// attributes on its vertices, edges and faces (analysis_attributes.h): the
// gaps between edge curves, surfaces and vertices, each edge's class and
// sides, edge lengths, and the face checks of face_quality.h. Each run first
// removes what an earlier run wrote, so the attributes describe the solid as
// it is. Lengths are model units.
#pragma once

#include "gco/store/gco_block.h"

// The whole analysis with the sliver, width and self-intersection limits.
// 0, or the sum of the failures (-1 each) of the edge, vertex and link table
// steps; the attributes are written in every case. -1 also for a slot that is
// no solid or tables that cannot be made.
int check_viewer_tols(GCO_Block* block, int solid_id, double sliver_limit, double width_limit,
                      double intersect_limit);

// Removes the analysis attributes from the solid's faces, edges and
// vertices. 0.
int remove_viewer_tol_attributes(GCO_Block* block, int solid_id);

// Refits each sharp edge between two faces whose EDGE_TOL exceeds the limit;
// with report 1 each refit edge gets a line in the progress file ("Edge %d
// tolerance improved from %f to %f"). EDGE_TOL is left for the next analysis
// to replace. 0, or -1 for a slot that is no solid.
int improve_edge_tolerances(GCO_Block* block, int solid_id, double limit, int report);

// Refits the curve of an edge between two faces onto the intersection of
// their surfaces and puts its vertices back onto them. 0 when done, non-zero
// when the edge was not refitted (-1: not an edge of two faces).
int refit_edge_to_faces(GCO_Block* block, int edge_id, double tol);
