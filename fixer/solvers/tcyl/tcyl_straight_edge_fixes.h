// The fixes of a tcyl T with a straight edge in or on a neighbour N (type 6):
// a ruling of T in a plane, the straight iso-v line of a flat T along a cone
// or cylinder of revolution, or a ruling of T on another tcyl. T's direction
// is turned and its generator moved so that the edge lies on N; then the
// edges T shares with N are refitted as that line (fix_tcyl_type6_edge).
// After a fix that set T's direction the solver runs the echo fix for each
// further type 6 dependency: T stays and only the edges shared with a plane
// are refitted.
#pragma once

#include "fixer/solvers/fix_support.h"

// Both take the group's tables, the face row, T's gco id and the index of
// the constraint; 0 when a shared edge was found (a failed refit is
// reported), else -1. The echo fix against a neighbour that is not a plane
// traces and answers 0.
int fix_tcyl_type6(const Fix_Context& c, int face, int tcyl, int index);
int fix_tcyl_echo_type6(const Fix_Context& c, int face, int tcyl, int index);

// The variants of fix_tcyl_type6 by N's kind. Each moves T and hands back the
// line of the edge: a point F and a unit direction D. 0 or -1 (N of another
// kind, or a failed construction; what was written stays).
int fix_tcyl_type6_plane(const Fix_Context& c, int face, int tcyl, int index, Vec3* F, Vec3* D);
int fix_tcyl_type6_srev(const Fix_Context& c, int face, int tcyl, int index, Vec3* F, Vec3* D);
int fix_tcyl_type6_tcyl(const Fix_Context& c, int face, int tcyl, int index, Vec3* F, Vec3* D);
