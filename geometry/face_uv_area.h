// The orientation measure of a face: minus twice the signed area its loops enclose in the (u,v)
// space of its surface, so a face whose outer loop runs counter-clockwise gets a negative value
// and a positive one marks a face oriented the wrong way.
#pragma once

#include "gco/gco_block.h"

struct GCO_Face;

// 0 with *area, or -1 when the surface cannot be examined, the (u,v) curves cannot be made, or a
// face without edges is not on a surface closed all round.
int compute_face_uv_area(GCO_Block* block, int face_id, double* area);

// The area sum of one domain: each curve's integral (mode 1: of v du, mode 2: of u dv) and the
// straight joins between consecutive curves, closed back to the first when close is 1. 0, or -1
// when the domain does not exist.
int loop_uv_area(GCO_Face* face, int domain, int close, int mode, double* area);
