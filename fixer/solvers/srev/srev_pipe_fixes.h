// The fixes of a srev S joined to a neighbour along a circle the way a pipe
// joins a pipe (type 7), by the neighbour and the generators:
// - a tcyl: S (straight generator) becomes the cylinder of the tcyl's circle
//   (fix_srev_type7t);
// - a srev with a straight generator, S's a circle: S's axis turned square to
//   the neighbour's axis and its circle laid on the neighbour's section
//   (fix_srev_type7c);
// - a srev with a circular generator, S's straight: S's axis laid tangent to
//   the neighbour's spine circle and its radius set to the neighbour's circle
//   (fix_srev_type7s).
// Each refits the shared edges; the echo fix only refits them. All take the
// group's tables, the face row, S's gco id and the constraint's index; 0 or
// -1. The axis is written before the generator; a later failure leaves it.
#pragma once

#include "fixer/solvers/fix_support.h"

int fix_srev_type7(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type7t(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type7c(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type7s(const Fix_Context& c, int face, int srev, int index);
int fix_srev_echo_type7(const Fix_Context& c, int face, int srev, int index);

// An edge against the tcyl: both vertices onto S (on one parallel or
// meridian when the edge is one), then a line set to them or a parallel
// circle rebuilt. 0 or -1 (other curves: an error message).
int fix_srev_type7_edge(const Fix_Context& c, int srev, int edge_row);
// The circle two srevs in place share: the one with the straight generator
// gives it, at the u its vertices decide. The result of fix_srev_type7cs_edge, or -1.
int fix_srev_echo_type7s(const Fix_Context& c, int srev, int neighbour, int edge_row);
// The edge as srev's parallel circle at u; vertices on a curve of their own
// go to where it meets the circle (state 3), free ones onto it. 0 or -1.
int fix_srev_type7cs_edge(const Fix_Context& c, int srev, int edge_row, double u);

// F the foot of X on line 2 (Q, m); K = X + n ((F - X) . n), the foot of F on
// line 1 (X, n). n and m unit.
void line_pair_feet(const Vec3& X, const Vec3& n, const Vec3& Q, const Vec3& m, Vec3* K, Vec3* F);
