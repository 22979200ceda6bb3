// Two checks of one face's own loops: edges of the face that cross or come
// closer than a limit (FACE_SELF_INTERSECT and FACE_MIN_WIDTH rows on the
// face), and an outer loop that passes twice through one vertex and so
// encloses two separate areas (a pinched face).
#pragma once

#include "gco/store/gco_block.h"
#include "geometry/curves/curve_segments.h"

struct GCO_Face;

// The segment lists of edge curves (build_curve_segment_boxes) are freed
// with their segments, sub-lists and hits.
inline void free_curve_segment_boxes(Curve_Segment_List* list)
{
    free_curve_segment_list(&list);
}

// Every pair of the face's edges searched for crossings and approaches
// within c, with the segment lists of its edge positions in entry order; a
// pair sharing a vertex is searched only beyond where the two separate. The
// result of the last report, 0 when there was none.
int check_face_self_intersection(GCO_Block* block, int face_id, Curve_Segment_List** lists,
                                 double c);

// 1 when the outer loop passes twice through a vertex and both parts enclose
// area of one orientation in (u,v) (or one part wraps round a closed
// surface): the first edge of the second part, the first edge of the first
// part and the vertex. 0 when not; -1 when the face's (u,v) curves cannot be
// built or its surface's closure cannot be had.
int find_face_split_domains(GCO_Block* block, int face_id, int* second_edge, int* first_edge,
                            int* vertex);
// Frees the work array; with generated 1 also the face's (u,v) curves.
void free_face_split_work(int* work, GCO_Face* face, int generated);
