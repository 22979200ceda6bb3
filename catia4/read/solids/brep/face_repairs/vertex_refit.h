// Closing the gaps between a vertex and the curves of its edges: the vertex
// moved to the best meeting point of its curves and the curves cut there,
// then each curve end moved onto the mean of the ends at the vertex.
#pragma once

struct GCO_Block;

// -1 when the slot is no vertex, names an edge or curve that is missing, or
// the vertex cannot be put onto one of its curves (even by extending a
// pcurve); otherwise the sum of the curve cuts' results (0 when nothing was
// cut). A vertex within 0.9 tol of every curve stays; else it moves to the
// centre D of the box of the feet of the candidates' mean C, or to C, or
// stays, whichever leaves no curve farther than before; a VERTEX_TOL
// attribute is raised (never lowered) to what remains.
int refit_vertex_position(GCO_Block* block, int vertex_id, double tol);

// The refit at 1e-4, then every string or pcurve end at the vertex moved by
// the mean of the ends minus its own end (a pcurve's next control point
// with it, so that the end tangent keeps its direction); conics stay.
void snap_vertex_edge_ends(GCO_Block* block, int vertex_id);
