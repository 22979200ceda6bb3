// Vertices where more than three surfaces meet: each is settled on three of
// them, and the psurfaces that give way are made to pass through it, either
// by moving the net corner that sits at the vertex or by turning the whole
// net rigidly about a pivot.
#pragma once

#include <vector>

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// The pass's work tables, per vertex row and per face row. A face's list
// holds first the vertices at which its psurface was dropped (drop_count of
// them), then the further vertices fixed on it; it grows as needed.
struct Multi_Vertex_Work {
    std::vector<std::vector<int>> kept;    // surfaces the vertex is fixed through
    std::vector<std::vector<int>> dropped; // surfaces taken out, in order
    std::vector<int> kept_count;           // 3 for a reduced vertex, else 0
    std::vector<std::vector<int>> face_vertices;
    std::vector<int> face_drop_count;
};

// Empty tables for the solid's vertices and faces.
Multi_Vertex_Work make_multi_vertex_work(const Fixer_Tables& t);

// Fills the work tables for one vertex row. Always 0.
int reduce_vertex_surfaces(GCO_Block* block, int vertex_row, const Fixer_Tables& t,
                           Multi_Vertex_Work* w);
// Moves the reduced vertices onto their three kept surfaces, turns the
// dropped psurfaces through them and moves net corners onto them. Always 0.
int fix_multi_surface_vertices(GCO_Block* block, const Fixer_Tables& t, Multi_Vertex_Work* w);

// The vertex's psurfaces that may give way: side code 0 or 5 to 8, and not a
// surface of one of its edges that is not transverse.
int droppable_vertex_psurfaces(GCO_Block* block, int vertex_row, const Fixer_Tables& t,
                               std::vector<int>* out);
// Distinct vertices of the face row, other than vertex_row, on four or more surfaces.
int count_face_multi_vertices(int vertex_row, int face_row, const Fixer_Tables& t,
                              std::vector<int>* scratch);
// Turns the face's psurface rigidly so that it passes through the last of
// the first n entries of list, about the farthest corner point (extra 0) or
// the first extra entry (extra 1); then again with one entry fewer. More
// than one extra: "Multiple fixed vertex situation - solution not available".
void rotate_psurface_through_vertices(GCO_Block* block, const Fixer_Tables& t, int face_row, int n,
                                      int extra, const std::vector<int>& list);
// Moves net corner `corner` (1 to 4) of the psurface onto point, with its
// neighbours by half and a quarter as the net size allows, unless another
// corner lies nearer the point.
void fix_psurface_corner_to_vertex(GCO_Block* block, int psurf, const double* point, int corner);
