// The fixes of a srev S against a neighbour N of another kind:
// - type 5, S touching N: N a plane or a flat tcyl. A straight generator (a
//   cylinder or cone) is brought to touch the plane along a line, each end of
//   the axis at its own radius above it; a circular generator (a torus) has its
//   axis turned onto the plane's normal and its circle lowered onto the plane,
//   touching it along a parallel circle (fix_srev_type5_cp).
// - type 6, S meeting a circular tcyl along its parallel circle at the
//   constraint's value1: S's axis onto the tcyl's axis, the generator at the
//   tcyl's radius there.
// Each then refits the shared edges as the line or circle of contact; an echo
// fix refits them for an S already in place.
//
// All fixes take the group's tables, the face row, S's gco id and the index
// of the constraint towards N; 0 or -1. Type checks fail before anything
// changes; later failures leave what was already moved.
#pragma once

#include "fixer/solvers/fix_support.h"

int fix_srev_type5(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type5_cp(const Fix_Context& c, int face, int srev, int index);
int fix_srev_type6(const Fix_Context& c, int face, int srev, int index);
int fix_srev_echo_type5(const Fix_Context& c, int face, int srev, int index);
int fix_srev_echo_type5_cp(const Fix_Context& c, int face, int srev, int index);
int fix_srev_echo_type6(const Fix_Context& c, int face, int srev, int index);

// The edge onto the line through P along the unit direction D: both vertices
// projected (state 1 on the edge's curve), a string's points set to them, a
// pcurve's control points projected. -1 for another curve type.
int fix_srev_type5_edge(const Fix_Context& c, int edge_row, const Vec3& P, const Vec3& D);
// The edge as S's parallel circle at generator parameter u (a pcurve edge
// first taken as an arc within 0.001), running the old way, between its
// vertices (a closed edge over a full turn). 0 or -1.
int fix_srev_type5cp_edge(const Fix_Context& c, int srev, int edge_row, double u);
// The same for a type 6 edge of any curve kind, oriented by the old conic's
// normal or the old curve's tangent at the first vertex. 0 or -1.
int fix_srev_type6_edge(const Fix_Context& c, int srev, int edge_row, double u);
