// The refits of an edge of a plane face after the plane solver moved the
// plane: onto the plane itself (types 1 and 2), onto a line of contact with a
// srev (type 5) or a tcyl's ruling (type 6), or onto a srev's parallel circle
// (type 6 against a srev whose axis is normal to the plane). Each records in
// vertex_data how it placed the edge's vertices (state 1 on this curve, 3 at
// its crossing with another); a vertex already placed is traced ("Vertex
// already set %d"). 0, or -1 with what was already moved left moved.
#pragma once

#include "fixer/solvers/fix_support.h"
#include "gco/store/surface_records.h"

// Both vertices projected onto the plane (state 1); a line's points set to
// them, a pcurve's control points projected, a conic laid into the plane
// (its normal the plane's, its centre projected, its angles from the
// vertices). -1 for another curve kind.
int fix_plane_type1_curve(const Fix_Context& c, int edge_row, const GCO_Plane* plane);
// Both vertices and the curve's points projected onto the line through W
// along the unit D (a string or a pcurve).
int fix_plane_type5_curve(const Fix_Context& c, int edge_row, const Vec3& W, const Vec3& D);
// The same line, but a vertex on a crossing curve goes to where that curve
// meets the line (three rounds; left with -1 at the end when they fail and
// it lies off the line), a fixed vertex stays; a pcurve becomes
// non-rational.
int fix_plane_type6_curve(const Fix_Context& c, int edge_row, const Vec3& W, const Vec3& D);
// The edge (a pcurve first taken as an arc within 0.001) becomes the srev's
// parallel circle at u, oriented like the old conic and keeping its x axis,
// its vertices projected onto it; a closed edge is the whole circle, from 0
// when its vertex lies within 1e-4 of angle 0.
int fix_plane_type6s_curve(const Fix_Context& c, int edge_row, int srev, double u);
