// The surface preparation of the solid fixer: conversions of ruled surfaces
// into psurfaces, the cut of a surface of revolution to its face, and the
// per-kind clean-ups that make nearly exact relations exact (a revolved
// generator in a plane through its axis, a tcyl's circle square to its
// direction, a plane's origin near its face). The driver's preparation pass
// (fix_solid_surfaces) applies them with the alignment of
// surface_alignment.h. T is the preparation tolerance, t = T / 10, and the
// srev clean-up works to f = T / 100.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Psurface;
struct GCO_Rsurface;

// The psurface ruled between the two generators (each a pcurve within t).
// 0 with the new psurface; -1 when a generator gives no pcurve or the ruling
// fails ("Error in conversion of ruled surface to psurface %d\n").
int ruled_surface_to_psurface(const GCO_Rsurface* rs, double t, GCO_Psurface** out);

// The face's srev cut to the face's (u,v) box in u, and for a circle
// generator in v too, unless the box lies strictly inside (0, 1) in u.
// 0, or -1 when the surface is not a srev with a conic or string generator,
// the face's curves or box cannot be had, or a cut fails.
int cut_srev_to_face_range(GCO_Block* block, int face_id);

// Axis coordinates near zero or near each other made equal; a circle
// generator's plane made to contain the axis (or an axis end moved onto it);
// a string or pcurve generator put exactly in its meridian plane with points
// near the axis or near their predecessor's radius snapped. 0; -1 only when
// the in-plane direction of a string or pcurve generator cannot be formed.
int fix_srev_axis_and_generator(GCO_Block* block, int surface_id, double T, double t);

// A circle generator nearly square to the tcyl's direction made exactly
// square. 0.
int fix_tcyl_circle_normal(GCO_Block* block, int surface_id, double T, double t);

// A plane whose face lies farther from its origin than its own extent gets
// its origin at the face's box centre, the face's (u,v) curves shifted to
// match. 0.
int recentre_plane_origin(GCO_Block* block, int face_id);
