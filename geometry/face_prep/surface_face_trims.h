// Fitting a face's surface to the face: a closed psurface extended by a period where the face
// crosses its seam, a surface cut down to the face's (u,v) box plus a margin (across the seam of
// a closed surface where needed), and a surface widened to cover the face. The range setters
// themselves are geometry/surfaces/surface_range_trims.h.
//
// Face ids are checked against the block and the slot's type; a bad one gives -1.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Psurface;

enum Period_Side { PERIOD_FORWARDS = 1, PERIOD_BACKWARDS = -1 };
enum Uv_Direction { UV_DIRECTION_U = 1, UV_DIRECTION_V = 2, UV_DIRECTION_BOTH = 3 };

// A closed psurface gets one more period in u (direction 1) or v (2), forwards or backwards:
// every row (column) runs its points and then its points 1 .. n - 1 again, and the knots go on
// by the period. A psurface without knot vectors (kinds s and z) first gets its clamped uniform
// ones and becomes kind n. -1 when the psurface is not closed in that direction or memory runs
// out (the psurface as it was); another direction does nothing (0).
int extend_psurface_period(GCO_Psurface* ps, int direction, int side);
// Extends the face's closed psurface by a period where the face runs past its seam (by less than
// 0.9 of the period). Another surface kind: 0, nothing done. 0, or -1.
int extend_closed_psurface_to_face(GCO_Block* block, int face_id);

// Cuts the face's surface down to the face's (u,v) box plus margin x the surface's range per
// moved side; a closed direction is cut only when the face lies within one period. A psurface
// keeps the parameters its face's curves are written in; a rsurface, and a swept surface on a
// string, have the face's curves mapped onto the new u range. surface_trimmed_flag: 0 on entry,
// 1 after a cut. 0, or -1 (a u cut already made stays when the v cut fails).
int trim_closed_surface_to_face_with_margin(GCO_Block* block, int face_id, double margin);
// The same with the margin 0.01.
int trim_closed_surface_to_face(GCO_Block* block, int face_id);
// Maps the face's (u,v) curves linearly from one box to the other in u (which 1), v (2) or both
// (3). -1, nothing changed, when the from box is narrower than 1e-6 in a mapped direction.
int remap_face_pcurves(GCO_Face* face, int which, const UvBox& from, const UvBox& to);
// Widens the face's surface on its open, non-degenerate sides to cover the face's (u,v) box, by
// 5e-5 of the face's extent beyond it. 0, or -1.
int trim_surface_to_face(GCO_Block* block, int face_id);
