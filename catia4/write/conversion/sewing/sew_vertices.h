// The vertex steps of a sewing run: a vertex whose edges fall into fans that no face connects gets
// one vertex per further fan, and two edges that meet at a vertex of their own, bound the same
// faces and continue each other are joined into one (two pcurves of one degree, or two lines).
#pragma once

#include <vector>

#include "catia4/write/conversion/sewing/sew_records.h"

// Every vertex of the list whose edges form more than one fan keeps the first and hands each
// further fan to a new vertex at the same place. 0, SEW_NO_MEMORY, or SEW_UV_CURVE when a
// neighbour lookup fails. The new vertices are not added to the list.
int disconnect_vertex_fans(Sew_Run* run, const std::vector<int>& vertices);

// Which end of the edge the vertex is (selector 1 picks the second end of a closed edge), then the
// entry next to the edge in the face's loop on that side (null entries passed over). The use of a
// face that holds the edge twice (second_use 1) answers from its second entry. 0, or -1 when the
// vertex is no end of the edge, the face has an empty loop or does not hold the edge.
int face_loop_neighbour_edge(GCO_Block* block, int face_id, int edge, int vertex, int second_use,
                             int end_selector, int* neighbour);

// Joins the two edges of each two-edge vertex of the list where they continue each other. Always
// 0; a vertex whose edges cannot be joined keeps them (debug mode says why).
int join_tangent_edges_at_vertices(Sew_Run* run, const std::vector<int>& vertices);

// Where the vertex lies on each of its two edges: the end flags (0 start, 1 end) and the
// parameters of its projections onto the edges' curves.
struct Vertex_Join {
    int vertex;
    int edge[2];
    int end_flag[2];
    double param[2];
};

// 0 also when nothing was joined; -1 when the vertex does not have the two edges, a curve is not a
// pcurve, or a trimmed copy cannot be evaluated.
int join_pcurve_edges_at_vertex(Sew_Run* run, const Vertex_Join& join);
// 0 also when the collapse fails; -1 when the vertex does not have the two edges, a curve is not a
// single straight string segment, or the two are not in line.
int join_line_edges_at_vertex(Sew_Run* run, const Vertex_Join& join);
