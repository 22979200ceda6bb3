// The state of one face's grid facetting (grid_facets.h) that its steps share.
#pragma once

#include <cstdint>
#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/facets/base_surface/boundary_facet_tracing.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/facet_work.h"

struct Grid_Face_Run {
    GCO_Block* block = nullptr;
    Face_Ogl_Record* face = nullptr; // the caller's copy; its dirn is the facets' sense
    int face_index = 0;
    const Solid_Edge_Ogl_Record* edges = nullptr;
    Fsurf_Work_Arrays* work = nullptr;
    bool diags = false;
    bool own_grid = false;
    // Boundary points 0 .. w - 1 (catia ids in bnd.numbers), then the ring's w points.
    Face_Uv_Boundary bnd{};
    int w = 0;
    double* ring = nullptr;
    std::vector<double> grid, cells;
    bool quad = false;
    int collapsed = 0;
    double du = 0.0, dv = 0.0;
    std::vector<Grid_Crossing_Record> records; // snapped ring points first
    int nsnapped = 0;
    std::vector<int32_t> classes;    // state and catia id per grid point
    Boundary_Point_Table ring_table; // ring catia ids, their location codes, the one-cell flag
};

// The steps after the classification of the grid points; each 0, or -1 after its message.
int add_grid_point_catids(Grid_Face_Run& r);
int add_intersection_point_catids(Grid_Face_Run& r);
int add_offset_point_catids(Grid_Face_Run& r);
int build_boundary_strip_facets(Grid_Face_Run& r);

// The next point of k's loop (wrapping to the loop's first).
int next_in_loop(const int32_t* flags, int npts, int k);
// The previous point of k's loop (wrapping to the loop's last).
int prev_in_loop(const int32_t* flags, int npts, int k);
// The first point of k's loop.
int loop_first(const int32_t* flags, int k);
