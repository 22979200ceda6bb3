// The ends of an edge curve fitted to the edge's vertices after a refit, by
// the curve's kind, and the check that both vertices lie on the curve.
#pragma once

#include "fixer/core/fixer_tables.h"
#include "gco/store/gco_block.h"

// A conic's start and end angles moved to its vertices when they lie less
// than a radian beyond or 0.1 inside. 0 (unchanged when a projection fails).
int fit_conic_edge_ends(GCO_Block* block, int curve, const Edge_Data& e,
                        const Vertex_Data* vertices);
// The string's first and last point onto the vertices in the order of their
// parameters. 0 (unchanged when a projection fails).
int fit_string_edge_ends(GCO_Block* block, int curve, const Edge_Data& e,
                         const Vertex_Data* vertices);
// The pcurve trimmed between its vertices' parameters (across the seam of a
// closed one) and its end poles put on them. 0, or -1 when the trim fails.
int fit_pcurve_edge_ends(GCO_Block* block, int curve, const Edge_Data& e,
                         const Vertex_Data* vertices);

// 0 when both vertices lie within tol of the edge's curve; -1 when one lies
// farther or cannot be projected onto it ("Edge gco id %d curve id %d vertex
// gco id %d - dist %.10f" for one that lies farther).
int check_edge_vertices_on_curve(GCO_Block* block, const Edge_Data& e, const Vertex_Data* vertices,
                                 double tol);
