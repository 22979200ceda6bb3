// The two end vertices of an edge put back onto a surface S that a fix has
// just moved, before the edge's curve is rebuilt. A vertex that an earlier
// refit of the pass placed on a curve crossing this edge goes to where that
// curve meets the edge; a held vertex (fixed, or on a curve along the edge)
// stays; a free one is put on S. The srev and tcyl solvers' edge refits call
// it.
#pragma once

#include "fixer/core/tolerance_tables.h"
#include "gco/store/gco_block.h"

// The edge (row of edge_data) lies on a line of constant u (b = 1), constant
// v (b = 2) or neither (b = 0) of S; x is that line's parameter. For b > 0 x
// comes back as the parameter the vertices decided. label begins every trace
// line. Vertex entries: a free vertex becomes state 1 on the edge's curve, a
// vertex on a crossing curve state 3 with fix_ref[1] the edge's curve; a held
// vertex of state 1 on an iso edge becomes state 3 without moving. 0, or -1
// when a vertex's projection or an evaluation failed (a failed projection in
// the first pass moves nothing).
int fix_constrained_edge_vertices(GCO_Block* block, int surface, int edge_row, int b, double* x,
                                  const char* label, Edge_Data* edge_data,
                                  Vertex_Data* vertex_data);
