// The fixes of the plane P of a face against the neighbours solved before
// it: an identical plane (type 1, P copied whole), the same plane with
// another frame (type 2, P keeps its own orientation), a srev touching it
// flat (type 5: P tangent to the srev), a tcyl ruling in it or a srev axis
// normal to it (type 6), and the parallel (12) and perpendicular (13, two
// 13) planes of a fillet block, which move P only. The echo fixes refit the
// edges shared with a further neighbour and leave P alone. P stays
// consistent after every move (plane_frame.h).
//
// Each takes the group's tables, the face row, P's gco id and the index of
// the constraint (fix_plane_2xtype13: the dependency list, whose first two
// entries are used); 0, or negative. What was written stays written.
#pragma once

#include "fixer/solvers/fix_support.h"

// Types 1 and 2 and the echo: minus the number of failed edge refits.
int fix_plane_type1(const Fix_Context& c, int face, int plane, int index);
int fix_plane_type2(const Fix_Context& c, int face, int plane, int index);
int fix_plane_echo_type1(const Fix_Context& c, int face, int plane, int index);
// -1 also when the face shares no edge with the srev (a failed refit does
// not count).
int fix_plane_type5(const Fix_Context& c, int face, int plane, int index);
// 0 when an edge was shared (whatever its refit gave), else -1.
int fix_plane_type6(const Fix_Context& c, int face, int plane, int index);
int fix_plane_echo_type6(const Fix_Context& c, int face, int plane, int index);
// P turned and moved through the centroid of its face's edge vertices; -1
// with P unchanged for a face without an edge (nothing to pass through).
int fix_plane_type12(const Fix_Context& c, int face, int plane, int index);
int fix_plane_type13(const Fix_Context& c, int face, int plane, int index);
int fix_plane_2xtype13(const Fix_Context& c, int face, int plane, const int* list);
