// The grid the base-surface faceting lays over a face: the grid evaluated on the surface, where
// the face's (u,v) boundary meets the grid lines and cell diagonals, and which grid points lie
// inside the face.
//
// Grid point (i,j) = (U(i), V(j)) has index k = i nvvals + j. Cell (i,j) lies between grid points
// (i,j) and (i+1,j+1); its diagonal runs from (i,j) to (i+1,j+1), its lower-right triangle is
// (i,j) (i+1,j) (i+1,j+1) and its upper-left triangle (i,j) (i+1,j+1) (i,j+1).
//
// Piece codes name grid pieces by the grid point k at their lower-left end: 3k the constant-u
// piece up to (i,j+1), 3k + 1 the constant-v piece to (i+1,j), 3k + 2 the cell's diagonal; -3k
// grid point k itself, -3k - 1 grid point k met by a boundary segment running along U(i). Code 0
// is both piece 0 and grid point 0: a record of code 0 is at the grid point when its piece
// parameter is below 1e-5.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "gco/store/gco_block.h"
#include "geometry/facets/facet_work.h"

enum Grid_Piece_Type { GRID_U_PIECE = 0, GRID_V_PIECE = 1, GRID_DIAGONAL = 2 };

// Grid point classes besides a record index (0 or more: the point lies on the boundary).
constexpr int GRID_POINT_OUTSIDE = -2;
constexpr int GRID_POINT_INSIDE = -1;

constexpr int GRID_POINT_DOUBLES = 5; // u, v, x, y, z
constexpr int GRID_CELL_DOUBLES = 25;
// Offsets in a cell: u, du, v, dv; P(i,j); P(i+1,j) - P(i,j); P(i+1,j+1) - P(i+1,j); normal of
// the lower-right triangle; P(i+1,j+1) - P(i,j+1); P(i,j+1) - P(i,j); normal of the upper-left.
enum Grid_Cell_Item {
    CELL_CORNER = 4,
    CELL_LR_EDGE0 = 7,
    CELL_LR_EDGE1 = 10,
    CELL_LR_NORMAL = 13,
    CELL_UL_EDGE0 = 16,
    CELL_UL_EDGE1 = 19,
    CELL_UL_NORMAL = 22
};

struct Grid_Crossing_Record {
    int32_t code;
    int32_t boundary_index; // snapped: the boundary point; crossing: its segment
    int32_t point_number;   // facet point number, -1 until given
    double segment_param;   // 0 for a snapped record
    double piece_param;
    double uv[2];
    double next_step[2]; // to the next record along the boundary, or to the segment's end
    double prev_step[2]; // from the previous record, or from the segment's start
    int32_t sense;       // 0 snapped; +1 / -1 as the segment crosses the piece
};

// i = code / (3 nvvals), j = code / 3 - nvvals i, type = code - 3 (i nvvals + j); code >= 0.
void decode_grid_line_code(int code, int nvvals, int* i, int* j, int* type);

// Grid points (5 doubles each) and cells (25 doubles each) of the face's grid on its surface. 0,
// or -1 with "  Failure to evaluate surface %s %d for facet points\n" when a grid point cannot
// be evaluated. A triangle normal that cannot be formed takes the surface normal at the cell's
// corner, else (1, 0, 0) with a warning (once per call).
int eval_face_grid_points(GCO_Block* block, const Face_Ogl_Record* face, std::vector<double>* grid,
                          std::vector<double>* cells);
// The two halves of eval_face_grid_points, for a caller that moves grid points in between: the
// grid points alone (0, or -1 with the message), then the cells from the points as they stand.
int eval_face_grid_point_values(GCO_Block* block, const Face_Ogl_Record* face,
                                std::vector<double>* grid);
void build_face_grid_cells(GCO_Block* block, const Face_Ogl_Record* face,
                           const std::vector<double>& grid, std::vector<double>* cells);

// Lowers the snap tolerances so that snapping cannot merge two distinct points: for every pair
// within twice the tolerances in both u and v (and not coincident within 1e-5), the tolerance of
// the coordinate in which they lie farther apart relative to it becomes 0.45 of their separation
// in it. Pairs in index order with the tolerances as they stand.
void reduce_snap_tolerances(const double* points, int npts, double* u_tol, double* v_tol);

// Steps a caller puts in place of the crossing search's own (a null function keeps the own step).
struct Grid_Crossing_Options {
    // Cells are not split: no diagonal is snapped to or crossed.
    bool quad_cells = false;
    // The snapping pass: moves points onto the grid, appends one record per snapped point in
    // point order, sets snapped_of[k] to point k's record (-1 none; sized npts on entry) and
    // lowers the tolerances (the crossings use 0.95 of them).
    std::function<void(const Face_Ogl_Record* face, double* points, int npts, const int32_t* flags,
                       double* u_tol, double* v_tol, std::vector<Grid_Crossing_Record>* records,
                       std::vector<int>* snapped_of)>
        snap;
    // The crossing of boundary segment `seg` (s0 to s1) with the diagonal of cell (i, j), at the
    // crossing pass's v tolerance; appends at most one record to found.
    std::function<void(const Face_Ogl_Record* face, const double* s0, const double* s1, int seg,
                       int i, int j, double v_tol, std::vector<Grid_Crossing_Record>* found)>
        diagonal;
};

// The boundary as the grid sees it: points (2 doubles each, loops one after the other; moved
// in place onto grid lines within the snap tolerances) and flags (BOUNDARY_LOOP_START at each
// loop's first point). Records: the snapped points in point order, then the crossings segment by
// segment along the boundary. Always 0; the list grows as needed.
int intersect_boundary_with_grid(const Face_Ogl_Record* face, double* points, int npts,
                                 const int32_t* flags, double u_tol, double v_tol,
                                 std::vector<Grid_Crossing_Record>* records, int* nsnapped,
                                 const Grid_Crossing_Options* options = nullptr);

// Which side of the region the boundary leaves above (greater v) and below a record on a
// constant-u line: +1 inside, -1 outside, 0 undecided.
void crossing_sense(const double* points, const int32_t* flags, int npts, int segment, double param,
                    int* above, int* below);

// Class of every grid point (2 ints each: class, point number -1). 0, or -1 with "Inconsistency
// in tracing facets 101\n", "... 103\n" or "... 1022\n" when the boundary's crossings of a grid
// line do not alternate. A point between two undecided crossings counts as outside.
int classify_grid_points(const Face_Ogl_Record* face, const double* points, const int32_t* flags,
                         int npts, const std::vector<Grid_Crossing_Record>& records,
                         std::vector<int32_t>* classes);

// Room for `extra` more work facets (retrying smaller growth up to five times); 0, or -1 with
// the allocation messages.
int grow_facet_list(Fsurf_Work_Arrays* work, int extra);
