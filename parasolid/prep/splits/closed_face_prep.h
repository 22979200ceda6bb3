// Faces on closed surfaces made ready for the kernel (loops of (u,v) curves continuous, the
// surface cut down to a face that does not wrap, or a wrapping face's seam edge given its own
// vertices), surfaces extended a little where a face reaches their boundary, and edge curves
// that stop short of their vertices extended to them.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Pcurve;

// Faces on closed tcyls and other surfaces that are not psurfaces (a psurface face gives 0 at
// once). 0 or -1.
int prepare_closed_face(GCO_Block* block, int face_id);
// The same for faces on closed psurfaces.
int prepare_closed_psurface_face(GCO_Block* block, int face_id);

// Shifts (u,v) curves by whole periods: each loop made continuous, loops outside the box moved
// in, and on a surface closed both ways the wrapping loops put in their order. Always 0.
int align_closed_face_cycles(GCO_Face* face, int uclosed, int vclosed, const UvBox& box);

// A face on a surface other than a psurface: the open directions' ranges widened by 5e-5 of the
// face's extent where the face reaches them (degenerate sides not). 1 when something moved, 0
// when not, -1 on failure.
int extend_face_surface(GCO_Block* block, int face_id);

// Each edge curve at the vertex that stops short of it is extended (or, for a pcurve whose
// extension is unsafe, its end control point moved onto the vertex). The last extension's
// result, or 0.
int extend_vertex_edge_curves(GCO_Block* block, int vertex_id);

// -1 when extending the pcurve to x (outside its range) would bend it back (degree above 2);
// else 0.
int pcurve_extension_unsafe(GCO_Pcurve* pc, double x);
