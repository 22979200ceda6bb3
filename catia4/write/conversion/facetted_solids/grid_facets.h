// Grid facets of a face on its base surface, for a facetted solid: the face's (u,v) grid laid
// over the surface, an inner ring (inner_ring.h) a short way inside the boundary placed on the
// grid's facets, a strip of facets from the untouched boundary to the ring, and the grid cells
// inside the ring traced into facets. The boundary points keep the catia ids they have, so the
// facets meet the neighbouring faces' without gaps.
//
// Cells are split into two triangles (lower P(i,j) P(i+1,j) P(i+1,j+1), upper P(i,j) P(i+1,j+1)
// P(i,j+1)) unless every cell is flat, when they are facetted whole (quadrilateral mode).
#pragma once

#include <cstdint>
#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "geometry/facets/facet_work.h"

// Sides of the grid whose points coincide in model space, as at a pole.
enum Collapsed_Side {
    COLLAPSED_NONE = 0,
    COLLAPSED_U_FIRST = 1,
    COLLAPSED_U_LAST = 2,
    COLLAPSED_U_BOTH = 3,
    COLLAPSED_V_FIRST = 4,
    COLLAPSED_V_LAST = 5,
    COLLAPSED_V_BOTH = 6
};

// The facets of face record `face` (a copy the caller gives; a grid made here is freed with it)
// appended to work. On success face->dirn has been multiplied by the boundary's orientation.
// 0, or -1 after the failing step's message; the facets and points appended stay.
int facet_face_on_grid_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                             const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work);

// Grid points coinciding along a side of the grid (5 doubles per point, i nvvals + j) moved a
// tenth towards the next row or column; the code (a surface of revolution, type 9, tests its u
// sides only; a collapsed v side replaces the u code).
int separate_collapsed_grid_sides(std::vector<double>* grid, int nuvals, int nvvals,
                                  int surface_type);

// Whether every cell is flat: its corner angle's sine at P(i,j) at least 1e-6 and P(i,j+1) within
// 9e-6 of the plane of its lower triangle.
bool grid_is_flat(const std::vector<double>& grid, int nuvals, int nvvals);

// Boundary points (w, loops marked by flags) within 1e-4 of a collapsed side moved off it
// between their neighbours, each then kept clear of its loop's self-crossing.
void move_boundary_points_off_collapsed_sides(const Face_Ogl_Record* face, int code, double* points,
                                              const int32_t* flags, int w);

// The snapping step of the grid intersection (Grid_Crossing_Options::snap) for the ring: snap
// tolerances reduced, points moved onto the last grid line within them (or, in triangular mode,
// onto a cell diagonal), and one record per point on the grid.
void snap_ring_points_to_grid_catia(const Face_Ogl_Record* face, bool quad_cells, double* points,
                                    int npts, const int32_t* flags, double* du, double* dv,
                                    std::vector<Grid_Crossing_Record>* records,
                                    std::vector<int>* snapped_of);

// The diagonal step (Grid_Crossing_Options::diagonal): the crossing of segment s0 s1 with the
// diagonal of cell (i, j), unless it lies within the end tolerances of the segment's ends.
void add_diagonal_crossing_catia(const Face_Ogl_Record* face, const double* s0, const double* s1,
                                 int seg, int i, int j, double e,
                                 std::vector<Grid_Crossing_Record>* found);
