// The fixes of a srev S that forms one smooth pair with a neighbour srev N
// (type 4): they share their axis line (a meridian edge: its direction) and
// meet along the shared edge. By the constraint's iso type:
// - 1, the edge a parallel circle: S's axis onto N's line, the generator moved
//   so that S's circle at the edge's parameter (value1) matches N's circle at
//   its own (value2); the edge refitted as that circle;
// - 2, the edge a meridian: S's axis made parallel to N's, a straight
//   generator put at the radii the two axes' separation gives, the edge
//   refitted as S's meridian (fix_srev_type4v);
// - 0: S's axis onto N's line and a straight generator rescaled onto N's
//   generator line; no edge refitted.
// The echo fix refits the shared edges of an S already in place. All take the
// group's tables, the face row, S's gco id and the constraint's index; 0 or
// -1. The generator and then the axis are written before any edge; a failure
// before that leaves S unchanged.
#pragma once

#include "fixer/solvers/fix_support.h"

int fix_srev_type4(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type4v(const Fix_Context& c, int face, int srev, int index);
int fix_srev_echo_type4(const Fix_Context& c, int face, int srev, int index);

// The shared edge as S's parallel circle. Its u: t, unless held vertices
// (fixed, or on a curve along the edge) decide it (both: their mean when they
// lie within 0.01 of each other, else the first's). Free vertices go onto the
// circle (state 1), vertices of state 1 to where their curve meets it (state
// 3); fixed ones stay. 0 or -1 (a pcurve edge that is no arc within 0.001:
// "Error - srev type4 curve %d is not conic ").
int fix_srev_type4_edge(const Fix_Context& c, int srev, int edge_row, double t);
// The shared edge as S's meridian at angle t, of the generator's kind,
// running the old curve's way and cut to its vertices. 0 or -1.
int fix_srev_type4v_edge(const Fix_Context& c, int srev, int edge_row, double t);
