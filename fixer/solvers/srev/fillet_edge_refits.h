// The edge refits after a fillet (type 10) or elbow (type 11) fix moved a
// srev with a circular generator: an edge shared with a block neighbour (a
// cylinder or cone srev, a circular tcyl) becomes that neighbour's circle at
// a given level; on a triangular fillet face the two other edges are bent to
// their vertices about the fillet centre.
#pragma once

#include "fixer/solvers/fix_support.h"

// The edge as the neighbour's parallel circle at the level of p (a srev:
// p's station between its generator ends' feet on the axis; a tcyl: between
// its extent's ends). Free vertices and vertices on one curve are moved onto
// the circle (state 1, or 3), others stay. 0 or -1 (a neighbour of another
// kind, a srev's generator not straight, a failed projection).
int fix_srev_type10_edge(const Fix_Context& c, int neighbour, int edge_row, const double* p);

// The two other edges of a triangular fillet face refitted through their
// vertices, which do not move: a pcurve cut to them and bent onto them, a
// conic made the circle about centre through both. The apex vertex (state 4
// on entry) records both curves and ends in state 2. 0 or -1 (a pcurve whose
// vertices project in reverse order, a curve of another kind).
int fix_srev_type10s_edges(const Fix_Context& c, int edge_row0, int edge_row1, int apex_row,
                           const double* centre);
