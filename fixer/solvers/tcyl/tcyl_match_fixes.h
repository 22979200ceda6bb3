// The fixes of a tcyl T against a neighbour tcyl N solved before it that the
// identification found to be the same tabulated surface (type 1), the same
// with other bounds (type 2) or related to it (type 3: a related generator or
// the reversed direction). T takes N's direction and generator while keeping
// its own positions along the direction (type 3 also its orientation, an
// arc's angles and a line's extent), then every edge T shares with N is
// refitted (fix_tcyl_type1_edge).
//
// Each takes the group's tables, the face row, T's gco id and the index of
// the constraint towards N; 0 when at least one shared edge was found (a
// failed refit is reported, the others still run), else -1. N not a tcyl, or
// a directrix that is not one straight segment, gives -1 with T unchanged; a
// later failure leaves the new direction written.
#pragma once

#include "fixer/solvers/fix_support.h"

int fix_tcyl_type1(const Fix_Context& c, int face, int tcyl, int index);
int fix_tcyl_type2(const Fix_Context& c, int face, int tcyl, int index);
int fix_tcyl_type3(const Fix_Context& c, int face, int tcyl, int index);

// One shared edge refitted onto the moved tcyl: its vertices put back
// (fix_constrained_edge_vertices, on T's iso line when the edge is one),
// then a line set to them, a pcurve rebuilt as T's iso curve or as its (u,v)
// curve mapped back onto T, a conic as T's generator copy through them.
// 0 (also when a pcurve off iso lines cannot be rebuilt: the old one stays),
// or -1.
int fix_tcyl_type1_edge(const Fix_Context& c, int tcyl, int edge_row);
