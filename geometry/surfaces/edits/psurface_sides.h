// Repairs of psurface control nets at their sides, and the reversal of
// surfaces in place.
//
// Net layout: row i (v index) of ncols points, column j (u index); each point
// x, y, z, w. The sides are column 0 (u low), column ncols - 1 (u high), row 0
// (v low) and row nrows - 1 (v high). Degenerate codes per direction: 0 none,
// 1 low side, 2 high side, 3 both (see surface_box.h for the tests).
#pragma once

struct GCO_Data;
struct GCO_Plane;
struct GCO_Psurface;
struct GCO_Srev;
struct GCO_Tcyl;

// With u_flag 1 the last point of every row takes the x, y, z of the first;
// with v_flag 1 the last row takes those of row 0. Weights stay.
void psurface_close_sides(GCO_Psurface* ps, int u_flag, int v_flag);

// Moves the points of the named degenerate sides onto their average. Two
// sides of different directions that share a corner are averaged together
// (the corner counted twice); codes 3 with a non-zero other direction, and a
// two-point linear direction with code 3, change nothing.
void psurface_collapse_degenerate_sides(GCO_Psurface* ps, int u_code, int v_code);

// Clears the flag of each flagged side whose polygon runs one way, in the
// direction of its neighbour: a small curve rather than a pole.
void psurface_filter_degenerate_sides(GCO_Psurface* ps, int* u_code, int* v_code);

// Reverses the u direction: knots reflected about the last knot (kind n),
// rows reversed; drops the evaluation cache and the degenerate code.
void reverse_psurface_u(GCO_Psurface* ps);

// Negates a, b, c, d and vvec: the other side of the same plane.
void reverse_plane(GCO_Plane* plane);

// Reverses the generator and the axis; drops the evaluation cache.
void reverse_srev(GCO_Srev* srev);
// Reverses the generator (the directrix stays); drops the evaluation cache.
void reverse_tcyl(GCO_Tcyl* tcyl);

// By the entity type of the slot: psurface, tcyl, srev, plane; any other
// kind is left as it is.
void reverse_surface(GCO_Data* slot);

// Makes border coordinates that differ by less than t exactly equal (or
// exactly zero), corners first, then row 0, column 0, the other rows and the
// other columns.
void tidy_psurface_corners(GCO_Psurface* ps, double t);
