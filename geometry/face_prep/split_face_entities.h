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

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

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

// A slot's header for a new entity of a split: a reused slot keeps its header with the new type,
// otherwise a new one (layer given, model realm, status and visibility on, usage 'g'). false when
// it cannot be made.
bool set_split_slot_header(GCO_Block* block, int id, int entity_type, int layer);

// A copy of the surface in a free slot, cut to the cell's halves of its closed directions
// (closure 1 u, 2 v, 3 both); offset: the cell's low bound in each cut direction (0 where not
// cut). 0, or -1 with "Failure to copy surface %d for split surface process (type %d)\n" or
// "Error in trimming of split surface\n".
int copy_surface_for_cell(GCO_Block* block, int cell, int closure, const Split_Lines& lines,
                          int* search, int* num_ents, int surface_id, int* new_id, double* offset);

// A vertex (in a free slot) at the surface point of the (u,v) curve's start. 0, or -1.
int create_vertex_at_curve_start(GCO_Block* block, int* search, int* num_ents, int surface_id,
                                 int solid, const GCO_Pcurve* uv, int* vertex_id);

// The iso curve of the surface along line `line` from p0 to p1 as a new curve, and a new edge on
// it between the two vertices with nfaces faces. 0, or -1 with "Error in generation of surface
// edge curve\n" or "Error in trim of surface edge curve\n".
int create_boundary_curve_edge(GCO_Block* block, double p0, double p1, int line,
                               const Split_Lines& lines, int surface_id, int* search, int* num_ents,
                               int nfaces, int v0, int v1, const int32_t* faces, int* edge_id);

// The vertex a use of the face starts (end -1) or ends (end 1) at, by its edge and direction; a
// vertex loop's own vertex; -1 for none.
int vertex_at_edge_end(GCO_Block* block, int face_id, int use, int end);
