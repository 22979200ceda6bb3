// ZID faces as trimmed sheets: the face's edge curves and its surface are made in NX and the
// surface is trimmed by the loops of curves; the curves go once the trim is made. A trim the
// kernel refuses is tried again with curves rebuilt from the face's (u, v) curves. A plane
// under a face becomes a bilinear B-surface around the face; a surface of revolution or a
// tabulated cylinder under a face is replaced by its psurface in the neutral model.
#pragma once

#include "platform/nx/nx_tokens.h"

struct GCO_Data;
struct GCO_Face;
struct GCO_Plane;

// The trimmed sheet of face id (slots of a block of count slots). 0 with the sheet; the trim's
// status 1..8 or 9 (the second attempt's) with tag 0; -1 when a curve or the surface failed or
// the face is not one that can be read.
int create_trimmed_face_ug(GCO_Data* slots, int count, int id, tag_t* tag);

// The degree-1 B-surface over the square box, widened by a tenth, of the poles of the face's
// (u, v) curves on the plane. 0 or -1.
int plane_face_to_bsurf_ug(const GCO_Plane* plane, const GCO_Face* face, tag_t* tag);

// The second attempt at a trim, from the face's (u, v) curves carried onto its surface:
// *reached false when it never came to the trim. The trim's status (0 for 0 and 13), or -1.
int retrim_face_with_uv_curves_ug(GCO_Data* slots, int count, int id, tag_t surface, tag_t* tag,
                                  bool* reached);
