// The checks that close every pass of the solid fixer: each edge and vertex
// measured against its surfaces (and a vertex against its edge curves), with
// B-spline surfaces and curves that an edge or vertex overruns by less than
// 1 % of their range stretched to it, and the collapse of edges whose
// vertices have come together.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// Each listed edge measured again into its edge_data entry. -1 when a
// sampling failed ("Error %d in evaluation of edge for surfaces %d,%d curve
// %d"), else 1 when an edge lies farther than gap_tol from a surface, else 0.
int check_solid_edges(GCO_Block* block, int nedges, double gap_tol, const int* edge_list,
                      Edge_Data* edge_data);

// 1 when a vertex lies farther than gap_tol from one of its surfaces or edge
// curves (its fix_state becomes VERTEX_FIX_OVER_GAP), else 0. Projections
// that fail pass the surface or curve over.
int check_solid_vertices(GCO_Block* block, double gap_tol, int nvertices, Vertex_Data* vertex_data,
                         Edge_Data* edge_data);

// Collapses edges shorter than 100 gap_tol between faces whose first loops
// have at least four entries, into the vertex that lies on more surfaces,
// and takes them and their gone vertices out of the tables. An edge neither of
// whose vertices lies on exactly two surfaces is taken only when its curve
// has no parameter length left between its vertices. 0, or -1 when a vertex's
// lists cannot be grown.
int delete_zero_length_edges(GCO_Block* block, double gap_tol, Fixer_Tables* t);
