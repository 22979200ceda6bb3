// The projection primitive: a surface, face or skin with a projection
// direction and a projection plane. A surface's boundary is fitted to the
// plane and the surface made a one-face open solid; a face's edges are made
// to run forward; everything is carried by the placements, and a psol of
// kind 13 refers to the projected face.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Psurface;

// The designated element, the direction (3 model doubles), the plane block
// (9 model doubles) and the u and v counts. ier 0, 1991, 1992, 1999, or 1889
// for a short sub-record 14.
void get_project_data_v4(int primitive, int* element, unsigned char direction[24],
                         unsigned char plane[72], int* cu, int* cv, int* ier);

// Boundary points within x of the plane (frame: origin, u, v, unit normal)
// moved onto it; a corner's neighbour whose projection along d comes within
// the square root of x of the corner's is moved out to 2x along the side. 0,
// or -1 with "Error: projection primitive projected surface becomes
// degenerate\n" when a side's projection collapses (or d lies in the plane).
int fit_surface_boundary_to_plane(const double frame[12], GCO_Psurface* ps, const double d[3],
                                  double x);

// An open solid of one face on the psurface of slot s, from *next on: its
// boundary curves (a degenerate side left out), edges, vertices, the solid
// and the face; *solid its gco id. 0, or -1 when nothing could be made.
int make_sheet_from_psurface(GCO_Block* block, int s, int* solid, int* next);

// The face of a face read for the projection (the first face of the solid in
// slot `solid`): every edge curve made a pcurve, and every edge the face runs
// backwards turned to run forward (its curve reversed, its vertices
// exchanged, its direction 1).
void forward_face_edges_v4(GCO_Block* block, int solid);

void read_project_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                           const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                           int* ier);
