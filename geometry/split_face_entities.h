// The entities a face on a closed surface needs when it is cut into one face per cell: the split
// lines of the surface, the cells and their corners, new slots, and the (u,v) curves of boundary
// edges along the split lines; and the walk round a cell that a face made of free edges takes.
//
// Cells: 1 the low u and low v halves, 2 high u / low v, 3 low u / high v, 4 both high halves.
// Line codes: 1 u = umin, 3 u = umid, 5 u = umax (constant u, parameter v); 2 v = vmin,
// 4 v = vmid, 6 v = vmax (constant v, parameter u). Corner slots of a surface closed both ways:
// 0 at (umin|umax, vmin|vmax), 1 at (umid, vmin|vmax), 2 at (umin|umax, vmid), 3 at (umid, vmid).
#pragma once

#include <cstdint>

#include "gco/gco_block.h"
#include "geometry/vecmath.h"

struct GCO_Pcurve;

struct Split_Lines {
    double umin, vmin, umid, vmid, umax, vmax;
};
Split_Lines make_split_lines(const UvBox& box);

// The value of a line code (u for odd codes, v for even).
double split_line_value(const Split_Lines& lines, int code);

// One boundary edge made along a split line.
struct Free_Edge_Record {
    int32_t start_vertex, end_vertex;
    int32_t sense; // 1 made with rising line parameter, -1 falling, 0 taken by a second face
    int32_t edge;  // 0 until the edge exists
    int32_t line;  // line code
};

// The first free slot from search_start below *num_ents (no header, or a header whose type byte
// reads negative; its attributes and relations released), else *num_ents, which then rises by
// one; the block grows when the new slot lies past it. -1 when the block cannot grow.
int find_free_gco_slot(GCO_Block* block, int search_start, int* num_ents);

// Walking counter-clockwise round a cell, the corner at the end of side `line`: the next side's
// code, the corner's parameter on this side and on the next, and its corner slot. -1 for a line
// that is no side of the cell.
int next_cell_corner(const Split_Lines& lines, int line, int cell, int* next_line, double* p_this,
                     int* corner_slot, double* p_next);

// A straight (u,v) curve along line `line` from parameter p0 to p1.
void boundary_line_uv_curve(double p0, double p1, int line, const Split_Lines& lines,
                            GCO_Pcurve** out);

// The side after side a -> b (sense s) of a free-edge face: the next corner, the next side's
// sense, the cell on the left and the next side's line code. -1 with "Error in corner trace for
// free edge\n" for a combination the table does not hold.
int free_edge_corner_step(int a, int b, int s, int* next_corner, int* next_sense, int* cell,
                          int* next_line);

// The line of the side from corner `from` to corner `to` with sense s and its start and end
// parameters. -1 with "Error in edge location for free edge\n" otherwise.
int free_edge_side_by_corners(const Split_Lines& lines, int from, int to, int s, int* line,
                              double* p0, double* p1);
// The same from the two vertices, found in the corner slots; -1 with "Error in definition of free
// edge\n" when either is not a corner (or both are one).
int free_edge_side(const int32_t* corners, int start_vertex, int end_vertex, int s,
                   const Split_Lines& lines, double* p0, double* p1, int* line);
