// The plane solvers that fit the plane P of a face to vertices: those of its
// point constraints (one, two or three; one at a vertex that three faces
// share, state -5), or, behind a type 3 constraint (a parallel plane apart
// from P), the vertices of the shared edge with the point constraints. And
// the placing of a state -4 vertex at its three surfaces' common point,
// which the solver's dependency list applies. P stays consistent after every
// move (plane_frame.h).
#pragma once

#include "fixer/solvers/fix_support.h"

// One point constraint: P moved along its normal through the vertex.
int fix_plane_ptype1(const Fix_Context& c, int face, int plane, int index);
// Two: P moved when both lie at one offset (within 1e-10), else turned about
// the line through them. -1 when they lie within 1e-5 of each other.
int fix_plane_ptype2(const Fix_Context& c, int face, int plane, const int* list);
// Three: P moved when all lie at one offset (within 1e-10), else left. -1
// only when the second or third lies within 1e-5 of the first.
int fix_plane_ptype3(const Fix_Context& c, int face, int plane, const int* list);
// One point constraint at a vertex of state -5 whose three faces are two
// others and P's: the vertex put where the two other surfaces meet a helper
// plane standing in for P (state 4), then P moved through it. -1 when P is
// not the third face's surface or neither other surface is near parallel to
// P; 0 with nothing changed when no common point is found.
int fix_plane_ptype_v5(const Fix_Context& c, int face, int plane, int index);
// list: the type 3 constraint, then the point constraints (at most five
// used). P fitted through the shared edge's vertices and the listed vertices
// they leave out; E = 0.1 / units_factor the distance that counts.
int fix_plane_type3(const Fix_Context& c, int face, int plane, const int* list, int n);
// The vertex of a point constraint at a state -4 vertex placed at the common
// point of its three faces' surfaces (state 4). 0, or -1 with nothing
// changed.
int apply_vertex_constraint_type4(const Fix_Context& c, const constraint_item& item);
