// The fixes of a fillet tcyl T (a circular-arc generator) that touches two
// walls along two of its rulings: two type 6 walls (planes, or flat tcyls)
// and two type 4 walls (tcyls of parallel direction with straight or
// circular generators). T's direction goes along the walls, the arc's centre
// moves so that the arc touches both in the cross-section (its radius kept,
// but between two parallel planes), and the edges along the two lines of
// contact are refitted (fix_tcyl_2x_edge).
#pragma once

#include "fixer/solvers/fix_support.h"

// list: the solver's dependency list, whose first two entries are the two
// walls' constraints. 0, or -1 (every refusal comes before T is written; a
// failed refit or a wall without a shared edge is reported and gives -1
// after the other wall's edges were refitted).
int fix_tcyl_2xtype6(const Fix_Context& c, int face, int tcyl, const int* list);
int fix_tcyl_2xtype4(const Fix_Context& c, int face, int tcyl, const int* list);

// A direction for a fillet between parallel planes from a plane that closes
// both neighbour faces (rows f1, f2): a plane met by a type 13 constraint of
// each whose normal lies within 1e-6 of o (in its sense). 0 with o replaced
// by it (or kept when two such planes disagree), -1 when there is none.
int shared_end_plane_normal(GCO_Block* block, const surface_constraints* records, int f1, int f2,
                            Vec3* o);

// The edge made the line of contact through P along the unit d: a free
// vertex onto it (state 1), a vertex on a crossing curve to where that curve
// meets it (state 3), a fixed one left; then the curve's points onto it.
// label is "type6" or "type4" in the traces. 0, or -1 for a curve that is no
// string or pcurve.
int fix_tcyl_2x_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d,
                     const char* label);
int fix_tcyl_2xtype6_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& d);
