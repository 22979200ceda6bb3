// The fix of a srev S with a straight generator (a cylinder or cone) that
// touches two neighbours at once, its two leading dependencies both of type 5
// (a fillet between two flat faces, or between a flat face and a circular
// tcyl): its axis moved so that S touches both, the generator following, the
// two lines of contact refitted. And the report of a dependency that no echo
// fix serves.
#pragma once

#include "fixer/solvers/fix_support.h"

// list: the face's dependency list; its first two entries (constraint
// indices) are the two type 5 constraints. Two flat neighbours (planes or
// tcyls with a straight generator) are solved here, a flat one and a circular
// tcyl by fix_srev_2xtype5_b. 0, or -1: S unchanged when the neighbours or
// the generator do not fit or the walls are parallel; later failures leave S
// moved and the edges refitted so far.
int fix_srev_2xtype5(const Fix_Context& c, int face, int srev, const int* list);
// One flat neighbour and one circular tcyl: the axis on the ray from the
// tcyl's axis through its contact line at the constraint's value2, as far
// beyond it as it lies from the flat face. -1 with S unchanged also where the
// construction would divide by zero (the ray along the flat face's normal, a
// generator point on the axis).
int fix_srev_2xtype5_b(const Fix_Context& c, int face, int srev, const int* list);
// The edge onto the line through P along the unit direction D: its vertices
// (state 1 on the edge's curve) and every point of its string or control
// point of its pcurve. -1 for another curve type.
int fix_srev_2xtype5_edge(const Fix_Context& c, int srev, int edge_row, const Vec3& P,
                          const Vec3& D);

// Two info lines for every edge the face shares with the constraint's
// neighbour (surfaces, face row, edge, curve, then its vertices). 0.
int report_missing_constraint(const Fix_Context& c, int face, int srev, int index);
