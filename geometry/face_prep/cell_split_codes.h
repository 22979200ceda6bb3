// How the uses of a face on a closed surface sit in the cells of its split lines
// (split_face_entities.h): the half of a closed direction a (u,v) curve lies in, whether a point
// lies on a split line, the turn between two curves, and the boundary code and parameter of a use
// end that lies on its cell's boundary.
#pragma once

#include "geometry/face_prep/split_face_entities.h"

struct GCO_Pcurve;

// The half (1 low, 2 high) of direction d (1 u, 2 v) the curve lies in. A curve running along
// the min or max line is moved by one period onto the line that bounds its cell on its left.
void edge_cell_half(GCO_Pcurve* pc, const Split_Lines& lines, int direction, int* half);

// 1 when the point lies on a split line of a closed direction: *u_line 0, 2 or 4 (min, mid, max
// u line) and *v_line 1, 3 or 5, -1 where not on one. 0 when on none.
int point_on_cell_line(const Split_Lines& lines, int closed_u, int closed_v, const double* uv,
                       int* u_line, int* v_line);

// 1 when the turn from the previous curve's end into the next curve's start is clockwise.
int is_right_turn(const GCO_Pcurve* prev, const GCO_Pcurve* next);

// The boundary code and parameter of a use end (end 1 start, 2 end) on the boundary of its cell.
// -1 when the point lies on no line, or on a grid corner that is not a corner of the cell.
int cell_boundary_code(const Split_Lines& lines, int closed_u, int closed_v, const double* uv,
                       int cell, int end, int* code, double* param);
int corner_boundary_code(const Split_Lines& lines, int u_line, int v_line, int cell, int end,
                         int* code, double* param);
