// The fixes of a tcyl T whose leading dependency is a surface of revolution
// N or a single point:
// - type 5: T's generator circle lies on N's parallel circle at the
//   constraint's value2: T's direction, circle normal and centre go onto N's
//   axis and the circle takes the parallel's radius;
// - type 7: T's circle and N's straight generator are one circular cylinder:
//   the same, the radius being the generator's distance from the axis;
// - type 8: T is translated through the vertex of its one point constraint
//   (at most 0.01 away); no edge is refitted.
// Types 5 and 7 then refit the edges T shares with N onto N. All take the
// group's tables, the face row, T's gco id and the constraint's index; 0 or
// -1. Kind and shape checks fail before T changes; later failures leave what
// was already written.
#pragma once

#include "fixer/solvers/fix_support.h"

// 0 when a shared edge was found (a failed refit is reported), else -1.
int fix_tcyl_type5(const Fix_Context& c, int face, int tcyl, int index);
// -1 also when a refit failed (the other edges are still refitted).
int fix_tcyl_type7(const Fix_Context& c, int face, int tcyl, int index);
int fix_tcyl_type8(const Fix_Context& c, int face, int tcyl, int index);

// The edge becomes N's parallel circle at w, running the way the old curve
// ran, its vertices projected onto it (state 1); a closed edge is the whole
// circle. 0 or -1.
int fix_tcyl_type5_edge(const Fix_Context& c, int srev, int edge_row, double w);
// The edge's vertices projected onto N (onto one parallel or meridian when
// the edge is a circle about N's axis or a line), then a line set to them or
// the parallel circle rebuilt between them. 0 or -1 (a pcurve edge: an error
// message after the vertices moved).
int fix_tcyl_type7_edge(const Fix_Context& c, int srev, int edge_row);
