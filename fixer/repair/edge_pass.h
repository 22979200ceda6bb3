// The edge pass: every edge whose curve strays from its surfaces, or whose
// vertices have left its curve, gets a new curve by the method its tangency
// and forms choose, its ends then fitted to its vertices. An edge whose fix
// adapts a psurface is fixed before the edges whose fix reads it.
#pragma once

#include <vector>

#include "fixer/repair/edge_intersection_refits.h"

// Per edge: the psurface its fix adapts and the surfaces its fix reads (-1 none).
struct Edge_Fix_Deps {
    int adapted_surf = -1;
    int read_surf1 = -1;
    int read_surf2 = -1;
};

// Fills deps (one entry per edge, in table order). Always 0.
int build_edge_fix_deps(GCO_Block* block, int nedges, const Edge_Data* edges,
                        std::vector<Edge_Fix_Deps>* deps);
// Swaps the two psurface ids when the edge covers the larger share of the second's side.
void choose_edge_target_psurface(GCO_Block* block, const Edge_Data& e, int* first, int* second);

// The state of one pass: the tables, the done flags and the dependency table.
struct Edge_Pass {
    GCO_Block* block;
    double t;
    int nedges;
    const Vertex_Data* vertices;
    const Edge_Data* edges;
    std::vector<char> done;
    std::vector<Edge_Fix_Deps> deps;
};

// Fixes edge row `edge` after the pending edges that adapt a surface it
// reads (an edge already on the way there is not entered again, which ends
// a cycle). 0, or non-zero when its fix, its end fitting or a dependency failed.
int fix_edge_ordered(Edge_Pass* pass, int edge);

// The one-sided edge's refit ("fix_edge_type5 edge gco_id %d surf %d form %d").
int fix_edge_type5(const Edge_Fix& f);

// The whole pass with tolerance t (the driver's 0.95 gap tolerance). 0, or -1
// when an edge failed.
int fix_solid_edge_pass(GCO_Block* block, double t, int nedges, const Edge_Data* edges,
                        const Vertex_Data* vertices);
