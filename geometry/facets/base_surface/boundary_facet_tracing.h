// The facets of a face from its grid and its (u,v) boundary: every grid cell's two triangles are
// walked along their sides; a triangle inside the face becomes a facet, one outside gives
// nothing, and one the boundary cuts gives a facet per piece inside the face, bounded by the
// stretches of its sides inside the face and the boundary between their crossings. A hole inside
// one triangle becomes a further loop of that triangle's facet.
//
// Positions on a triangle's outline: the integer part is the side (0, 1, 2), the fraction the
// distance along it in walking order; a full walk runs from 0 to 2.999999. In quadrilateral mode
// (every cell flat) the cells are walked whole along their four sides instead (0 to 3.999999).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "geometry/facets/facet_work.h"

// The boundary point table: n facet point numbers, then n locations (a cell triangle
// 2 (i nvvals + j) + t, or -|code| - 1 on the grid), then one flag (1 the first loop lies in one
// grid triangle, 2 a later loop does, 0 otherwise).
struct Boundary_Point_Table {
    std::vector<int32_t> numbers;
    std::vector<int32_t> locations;
    int32_t flag = 0;
};

// Everything the walks read and the facets they add.
struct Facet_Trace_Input {
    int nuvals = 0, nvvals = 0;
    int orientation = 1;     // face dirn times the boundary's sense
    bool quad_cells = false; // every cell flat: walked whole along its four sides
    int npts = 0;            // boundary points
    const int32_t* flags = nullptr;
    const Boundary_Point_Table* table = nullptr;
    std::vector<Grid_Crossing_Record>* records = nullptr; // snapped first
    int nsnapped = 0;
    std::vector<int32_t>* classes = nullptr; // class, point number per grid point
    const std::vector<double>* cells = nullptr;
    Fsurf_Work_Arrays* work = nullptr; // points (3D, by point number) and the facets made
};

// Walk side codes of the two triangles of a cell.
constexpr int LOWER_RIGHT_SIDES[3] = {1, 3, -2};
constexpr int UPPER_LEFT_SIDES[3] = {2, -1, -3};
// Walk side codes of a whole cell: bottom, right side, top, left side.
constexpr int CELL_SIDES[4] = {1, 3, -1, -3};

enum Line_Inout { LINE_OUT = -1, LINE_IN = 1, LINE_IN_RIGHT_TURN = 2 };

// Every triangle of every cell traced. 0, or -1 when the facet list cannot grow or a triangle's
// trace failed ("Tracing error 203\n" .. "208\n"; the other triangles are still traced and the
// facets made stay).
int trace_boundary_facets(Facet_Trace_Input* in);

// Where two snapped records stand for one point of a piece: which comes first along it (their
// piece parameters pulled 1.5e-6 apart, one point number), or one removed (the counts drop and
// the grid point classes, when given, follow the later records down).
int resolve_double_snaps(std::vector<Grid_Crossing_Record>* records, int* nsnapped,
                         const std::vector<double>& cells, int nvvals,
                         std::vector<int32_t>* classes = nullptr);

// Record indices in increasing piece code.
std::vector<int> sort_crossings_by_code(const std::vector<Grid_Crossing_Record>& records);

// +1 (or 2 where the boundary turns right) when a walk along step S enters the face at a record
// with the given previous and next steps, -1 when it leaves it.
int line_inout(const double* S, const double* prev, const double* next);

// The piece walked from grid point base code a along a side code, its direction (1 forwards,
// -1 backwards), the grid point base code reached and the step vector.
void triangle_side_step(int a, int side, int nvvals, const std::vector<double>& cells, int* piece,
                        int* direction, int* reached, double* step);

// The record that follows r along its boundary loop (wrapping round; r itself when alone).
int next_crossing_along_boundary(const std::vector<Grid_Crossing_Record>& records, int r,
                                 const int32_t* flags, int npts);
