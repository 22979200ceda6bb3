// The refit of an edge that a srev S shares with a coaxial neighbour after S
// was moved: its vertices back onto S (fix_constrained_edge_vertices), then
// its curve replaced by S's iso curve, set to the vertices (a line), rebuilt
// as a curve on S (another pcurve) or as S's section by the plane through
// its vertices (another conic on a cylinder or cone). And the trims of a curve
// record to two points that these refits share.
#pragma once

#include "fixer/solvers/fix_support.h"

struct GCO_Conic;
struct GCO_Pcurve;
struct GCO_String;

// The edge of edge_row refitted on srev S. A replaced curve takes the old
// one's slot (entity type updated, old record freed). 0, or -1 (vertex moves
// already made stay); 0 unchanged for a meridian pcurve edge whose first
// vertex does not project onto S.
int fix_srev_type1_edge(const Fix_Context& c, int srev, int edge_row);

// The curve cut to run from ends[0..2] to ends[3..5], reversed when the
// tangent T points against it at the start (T is not read for a string).
// 0, or -1 (also for a type other than conic, string and pcurve).
int trim_curve_to_points(void* curve, int type, const double* ends, const Vec3& T);
int trim_string_to_points(GCO_String* string, const double* ends, const Vec3& T);
// Extents (trim flag set) from the two points' parameters; -1 when they do
// not project or the start projects after the end while T agrees with the curve.
int trim_pcurve_to_points(GCO_Pcurve* pcurve, const double* ends, const Vec3& T);
// Angles of the two points, the end 2 pi beyond the start when below it.
int trim_conic_to_points(GCO_Conic* conic, const double* ends, const Vec3& T);

// A conic edge crossing the parallels of a cylinder- or cone-like S rebuilt as
// S's section by the plane through its vertices and the foot of its centre on
// the axis, oriented like the old conic. 0 (curve replaced), or -1.
int fix_srev_conic_edge(const Fix_Context& c, int srev, int edge_id);
