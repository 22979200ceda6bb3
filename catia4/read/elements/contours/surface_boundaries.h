// The four boundary curves of a psurface as pcurves, running round its
// parameter square (side 0 the first row along u, 1 the last column along v,
// 2 the last row back along u, 3 the first column back along v), and the
// face of a psurface whose loop is that square in parameter space.
#pragma once

struct GCO_Block;
struct GCO_Pcurve;
struct GCO_Psurface;

// The pcurve of one side, its origin at the side's first point. 0, or -1 when
// the side is degenerate (its points coincide) or cannot be made.
int surface_boundary_to_pcurve(const GCO_Psurface* ps, int side, GCO_Pcurve** out);

// The face (type 25, layer 0, usage 'g') of the solid on the surface in slot
// *next, one loop of the four edges (0: a side without an edge) with their
// directions, each with its straight (u, v) curve along the box
// [u0, u1] x [v0, v1]; *next grows by one. 0, or -1 when it cannot be made
// (nothing made). The slot must lie inside the block.
int create_parameter_square_face(GCO_Block* block, int solid, int surface, const int edges[4],
                                 const int directions[4], double u0, double u1, double v0,
                                 double v1, int* next);
