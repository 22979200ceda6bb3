// Pinched faces (the boundary touches itself at a point) and self-intersecting faces (two
// boundary edges cross) repaired at each place the self-intersection analysis recorded: an edge
// split at the point, then the loop joined there, which makes two faces of one, a hole of part of
// an inner loop, or one loop of two. Every id read from a record is checked against the block and
// the slot's kind; a bad one fails the step (-1). New slots are made only after the block has
// grown to take them.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Face;

// The entries on each side of a pinch point p: on side one c ends at p and e starts there, on
// side two g ends there and h starts there (face-wide entry positions).
struct Pinch_Place {
    int c, e, g, h;
};

// Repairs every recorded crossing and pinch of the face and of the faces split off it. 0, or -1
// when the face is not in its solid's face list or its (u,v) curves cannot be made.
int fix_pinched_face(GCO_Block* block, int face_id, double x);

// FACE_SELF_INTERSECT and FACE_MIN_WIDTH of the face rebuilt. 0, or -1 when a curve's segment
// boxes cannot be built.
int analyse_face_self_intersection(GCO_Block* block, int face_id, double tol);

// One recorded place: ids i1, i2 (edges of the face, or curves of its edges) meeting at p. 0 or
// -1 (also when both ids resolve to the same entry).
int fix_pinch_place(GCO_Block* block, int face_id, int i1, int i2, const double* p, double tol);

// p moved to where the two ids' curves meet, when that lies within both curves' ranges.
void refine_crossing_point(GCO_Block* block, int id1, int id2, double* p);

// 1 when the entry's edge runs along the next edge of its loop (more than half its samples
// within x of it), 0 when not, -1 when sampling fails.
int edge_runs_along_next(GCO_Block* block, int face_id, int entry, double x);

// The outer loop cut at the pinch into two faces (the new one right after the face in its
// shell). 0 or -1.
int split_pinched_face(GCO_Block* block, int face_id, const Pinch_Place& place, double x);
// Two loops joined into one at the pinch. 0 or -1.
int join_pinched_domains(GCO_Block* block, int face_id, Pinch_Place place, double x);
// An inner loop touching itself: the part running the wrong way becomes a face of its own. 0 or
// -1.
int split_pinched_inner_loop(GCO_Block* block, int face_id, Pinch_Place place, double x);
