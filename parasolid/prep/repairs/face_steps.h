// Small steps that make a brep's faces acceptable to the kernel before they go to it: psurfaces
// that collapse along an interior knot line (bow ties) trimmed back to the face's side, loop
// vertices near a C0 knot line moved onto it, loop corners at vertices of three or more edges
// given private vertices, and the geometry of a failed face gathered for a diagnostic file.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;

// The first bow-tie knot of the psurface: in u, an interior knot whose control column collapses
// (every row's point within tol of row 0's in x, y and z) with a later interior knot's column
// that does not; else in v, an interior knot whose row collapses with the rows of all later
// interior knots collapsed too. *in_u / *in_v say which (both 0 when none).
void find_bow_tie_knot(const GCO_Psurface* ps, double tol, int* in_u, int* in_v, double* knot);

// Every psurface face of the brep whose surface has a bow-tie knot (1e-5 mm) is trimmed to the
// side of the knot that holds the face: [knot, max] when the face starts at or after it, [min,
// knot] when it ends at or before it; a face across it is left. A failed trim writes "Error in
// trim for bow tie degenerate surface %d face %d\n" into the log. Always 0.
int trim_bow_tie_surfaces(GCO_Block* block, int brep_id);

// Loop junctions of the face whose (u,v) lies within 0.01 of a C0 knot line of the surface, and
// whose surface point on the line lies within tol of the current edge's end, are moved onto the
// line: the vertex, the current edge's curve end and (when within tol) the previous edge's.
// Pcurves are trimmed to the new end first. 0, or -1 when the breakpoints, a curve's ends or a
// surface point cannot be had, a trim fails, or an end that had to move by more than 1e-8 could
// not be moved.
int process_brep_faces_for_ps(GCO_Block* block, int face_id, double tol);

// Every loop corner of the brep at a vertex of three or more edges gets its own vertex (same
// point, the corner's two edges), taken off the old vertex. 0, or -1 when the block cannot grow
// or a vertex or header cannot be made.
int split_shared_vertices(GCO_Block* block, int brep_id);

// Copies of the face's surface (green, 65280) and of its (u,v) edge curves (red, 16711680) into
// the error block, usage 'n', each on the next layer of *layer. 0, or -1 when face_id is not a
// face or the error block cannot grow.
int add_face_to_error_block(GCO_Block* errors, int* layer, GCO_Block* block, int face_id);
