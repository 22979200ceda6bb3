// (u, v) curves of edges on planes. A plane's parameters are an affine map of
// model space, so the edge curve written as a pcurve carries over exactly:
// its control points are projected onto the plane's two axes (used as
// stored, not normalised) and the weights, degree and knots stay.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;
struct GCO_Plane;

// The (u, v) pcurve of the edge curve in slot curve_id (conic exactly, string
// through its first section's points, pcurve as it is) on the plane in slot
// plane_id, in edge direction (reversed for sense < 0). ends: the 3D start
// and end of the edge on the plane, in edge direction. 0, or -1 (another
// curve type after the unsupported-curve message, a failed conversion or
// trim, a slot that is not a plane).
int create_planar_edge_curve(GCO_Block* block, int plane_id, int curve_id, int sense, double* ends,
                             GCO_Pcurve** out);

// A trimmed copy of source with its control points in the plane's (u, v):
// poles (u - u0, v - v0, 0), origin (u0, v0, 0), where (u0, v0) is the (u, v)
// of the source's origin. ends: the first and last poles mapped back onto the
// plane. The source is not changed. 0, or -1 with *out null.
int project_pcurve_to_plane_uv(const GCO_Plane* plane, GCO_Pcurve* source, double* ends,
                               GCO_Pcurve** out);
