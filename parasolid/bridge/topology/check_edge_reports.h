// The body check's edge faults told with the ZID edge and the kernel's vertices and fins.
#pragma once

#include "gco/store/gco_block.h"

struct Ps_Topology;

// 13818: "Vertex not on curve - edge tag %d\n", the ZID edge's vertices against its curve, the
// kernel vertices' points, tolerances and distances from the edge and from its fins' curves.
void report_vertex_off_curve(int edge_tag, GCO_Block* block, const Ps_Topology* topology);
// 13821: "Vertices touch - edge tag %d\n", the kernel vertices as above and the ZID vertices'
// VERTEX_TOL and their edges' EDGE_TOL.
void report_vertices_touch(int edge_tag, GCO_Block* block, const Ps_Topology* topology);
