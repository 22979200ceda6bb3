// Splitting a face whose psurface has a side that collapses to a point over part of its length:
// the face is cut at the knots that bound each collapsed stretch, so that every such stretch
// becomes a whole side of a face of its own. The v pass cuts at v knots where a u side (first or
// last column of the net) collapses over a v span; the u pass cuts at u knots where a v side
// (first or last row) collapses over a u span.
#pragma once

#include "gco/store/gco_block.h"

// The passes over one face (within tol). The ids of the faces the splits make are appended to
// *list (room for *capacity ids, grown as needed; *count of them used). Each split grows the
// block by the estimate first, and the split itself grows it further when it needs more. 0 when
// nothing was split or every split succeeded; -1 for a face not on a psurface with a net, a
// failed growth, or the first split that failed (a later span's success does not hide it).
int split_face_degenerate_v(GCO_Block* block, int face_id, double tol, int* capacity, int* count,
                            int** list);
int split_face_degenerate_u(GCO_Block* block, int face_id, double tol, int* capacity, int* count,
                            int** list);

// Slots a split of the face at coordinate e = c is estimated to take: five per crossing of the
// face's first edge curve's control polygon with the line. -1 when the face has no first edge
// curve; 0 for a coordinate other than 1 and 2.
int estimate_split_slot_count(GCO_Block* block, int face_id, int e, double c);
