// The psurface solver's own steps (psurf_solver itself is declared with the
// other solvers in surface_solvers.h): the iso direction of a side, the iso
// curve of a neighbour between two vertices, and the snap of the corners of
// unconstrained sides onto their edges' vertices.
#pragma once

#include "fixer/solvers/fix_support.h"
#include "fixer/solvers/psurf/psurf_sides.h"

// Forms 1 to 4: the iso direction (1 constant u, 2 constant v) and the
// normalised boundary parameter (0 or 1); other forms leave both unchanged.
void psurf_side_iso(int form, int* direction, double* parameter);

// The iso curve of surface N in the direction through the two vertices
// (rows of vertex_data), trimmed between them: their iso coordinates on N
// must agree within 0.01. 0 with a pcurve (type 6) the caller owns, or -1.
int iso_curve_between_vertices(const Fix_Context& c, int N, int direction, int v1, int v2,
                               int* type, void** curve);

// Each corner pole of the net whose two sides are unconstrained goes onto
// the first vertex of its sides' edges lying within about 0.0245 /
// units_factor of it. 0; -1 when the surface is not a psurface.
int fix_psurf_vertex_corners(const Fix_Context& c, int S, const Psurf_Side_Target* sides);
