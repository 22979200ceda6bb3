// A close-surface primitive (one B-spline surface closed off by planes) as a B-rep solid in a
// conversion block (gco/store/conversion/conversion_block.h): slot 0 the brep, then the surface and face
// pairs, the edges, their curves in edge order, the vertices.
//
// A surface closed in u or v is a tube: two halves of the surface split across the closed
// direction and a planar cap at each open end, 25 slots:
//   1, 2 first half; 3, 4 second half; 5, 6 cap at the low end; 7, 8 cap at the high end;
//   9-14 edges (9 the seam, 10 the split line, 11-14 the end loop halves), 15-20 their curves,
//   21-24 vertices.
// A surface closed in neither direction is closed by a base of one or two planar triangles
// spanned by its corners and a planar face per curved side; with c curved sides and z sides of
// zero length (at most one) it has 4c - 7z + 21 slots.
#pragma once

#include "gco/store/contours.h"
#include "gco/store/gco_block.h"

struct GCO_Face;
struct GCO_Plane;
struct GCO_Psurface;

// The entry: the primitive's slot (a psol of a close surface) and the model's slots. 0 with the
// new block, or non-zero with nothing handed back; on a failure after the surface was found its
// slot's usage becomes 'n' ("Close surface gco id %d reset to normal", info). The surface is
// changed in place: the closure snap, the flattened end loops or sides.
int close_surface_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, GCO_Data** out,
                          int* count);

// Rows (then columns) matching within .1 / units_factor are made equal: 2 closed in v (first and
// last row), 1 closed in u (first and last point of every row), 0 neither.
int psurface_snap_closed_direction(GCO_Psurface* ps);

// ---- tubes

int close_tube_surface_to_brep(const GCO_Data* primitive, GCO_Psurface* ps, int closed,
                               GCO_Data** out, int* count);
// The two open ends projected onto their planes (low end first); the frames' origins are the
// ends' first points. 0, or -1 after "... boundary is degenerate", "... is linear" (each then
// "This construction is not supported") or "... non planar boundary".
int flatten_tube_end_loops(GCO_Psurface* ps, int closed, Plane_Frame* frames);
// Two copies of the surface trimmed either side of the knot nearest the middle of the closed
// direction (the middle when it has fewer than twice its degree of points). 0, or -1 after
// "Error - cannot divide surface for close primitive".
int split_tube_surface(GCO_Psurface* ps, int closed, GCO_Psurface** first, GCO_Psurface** second);
// The face of a psurface copy bounded by its (u,v) rectangle (0, 0) .. (last u knot, last v
// knot): edges e0 .. e3 with directions 1, 1, -1, -1. 0, or -1 when a record cannot be made.
int build_surface_rect_face(GCO_Psurface* ps, const int* edges, int surface_slot, int solid,
                            int dirn, GCO_Psurface** copy, GCO_Face** face);
// The cap at end x (0 or 1) with the end's frame: plane and face of the two halves' end curves;
// flip -1 when the end loop runs clockwise in the frame. 0, or -1.
int build_tube_cap_face(GCO_Psurface* first, GCO_Psurface* second, double x, int closed,
                        const Plane_Frame& frame, int solid, int plane_slot, const int* edges,
                        int* flip, GCO_Plane** plane, GCO_Face** face);

// ---- open surfaces

constexpr int SIDE_CURVED = 0;
constexpr int SIDE_STRAIGHT = 1;
constexpr int SIDE_ZERO_LENGTH = 2;

int close_open_surface_to_brep(const GCO_Data* primitive, GCO_Psurface* ps, GCO_Data** out,
                               int* count);
// Each side classified (curved, straight, zero length) and snapped onto its chord or plane, in
// the order 0, 2, 3, 1; the frames of the curved sides. 0, or -1 after "Error for close surface
// primitive - non planar boundary".
int flatten_open_surface_sides(GCO_Psurface* ps, int* kinds, Plane_Frame* frames);
// The plane through the chord (P0, unit D, parameters t) and the farthest point f: its second
// axis W and each point's coordinate s along it. 1 when every point lies within tol of it, 0
// when not, -1 when there is no such plane.
int fit_plane_to_points(const double* points, int n, double tol, const double* origin,
                        const double* direction, const double* params, int farthest, double* W,
                        double* s);
// +1 or -1: the sense of the surface's face.
int open_surface_face_sense(const GCO_Psurface* ps, const int* kinds);
