// The loops of the faces a face on a closed surface is cut into: every use carries its cell and
// how its ends meet the cell boundary (a line code above 0 with a parameter along the line, or a
// link -j to the adjacent use j of the same cell); a loop follows the links and bridges each gap
// along the cell boundary to the next use that starts on it. And the chains of free edges that
// bound a cell no use of the face lies in.
#pragma once

#include <vector>

#include "geometry/face_prep/split_face_entities.h"

constexpr int CELL_CODE_UNSET = -10000;

// Per use of the face being split (flat over its domains).
struct Cell_Use_Codes {
    int n = 0;
    int closure = 0; // 1 closed in u, 2 in v, 3 both
    Split_Lines lines{};
    std::vector<int> cells, start_code, end_code, used;
    std::vector<double> start_param, end_param;
};

// The use whose start continues the cell boundary from line a at parameter x in cell c, walking
// the cell counter-clockwise, and the boundary edges the gap needs (1, plus one per start of
// another cell's use passed on the line, plus one per corner turned on a surface closed both
// ways). A start within the tolerance of x serves as a fallback with no edges. 0, or -1.
int find_next_boundary_edge(int a, double x, int c, const Cell_Use_Codes& u, int* next, int* edges);

// The loop from use `start`: its uses in order and the boundary edges its gaps need; gaps that
// need none are linked from then on. 0, or -1 with "Error in split face assembly - unlinked gap
// in boundary\n" or "Error in split face assembly - face not closed\n".
int trace_split_face_loop(int start, Cell_Use_Codes* u, std::vector<int>* loop, int* edges);

// From record r, the chain of free-edge records between two corners: forward along the records to
// a corner vertex (then reversed), backward to another. *forward_corner B, *backward_corner A
// (corner slot indices). 0, or -1 with "Error in trace of free edge - no initial corner located\n"
// or "... no final corner located\n".
int trace_free_edge_corners(int r, const std::vector<Free_Edge_Record>& records,
                            const int32_t* corners, std::vector<int>* chain, int* forward_corner,
                            int* backward_corner);

// The records along the side from corner `from` to corner `to` (sense s, line code `line`): each
// ends where the walk stands, runs against s and lies on a line of the side's direction. 0, or -1
// with "Error in trace of free edge - incomplete trace\n".
int collect_free_edges_on_side(int from, int to, int s, int line,
                               const std::vector<Free_Edge_Record>& records, const int32_t* corners,
                               std::vector<int>* found);
