// Shape checks of one face of a B-rep solid, recorded as face attributes
// (analysis_attributes.h): the corner angle at the start of each loop entry,
// the sliver width (two long sides closer than a limit a), the spike width at
// each edge (an edge running back along its neighbour, closer than b), and
// the checks of face_split_domains.h (limit c).
//
// Positions index the face's entries over all its loops; loop 0 is the outer
// loop. A position holds an edge when its entry is positive.
#pragma once

#include "gco/store/gco_block.h"

struct Curve_Segment_List;

// The pass over one face: FACE_EDGE_ANGLES always; FACE_SLIVER_WIDTH for a
// sliver (a > 0); for a face that is no sliver, FACE_EDGE_EDGE_WIDTH where a
// spike is narrower than b (b > 0), and with c > 0 the self-intersection check
// (with the face's segment lists, one per edge position in order, or none) and
// FACE_SPLIT_DOMAINS; then clean_face_quality_attributes. values has room for
// one real per position.
void analyse_face_quality(GCO_Block* block, int face_id, double a, double b, double c,
                          Curve_Segment_List** lists, double* values);

// The angle at the start of the position between its edge and the edge before
// it (pi straight on, 0 turned straight back). flag 1: at an acute corner the
// two edges are already farther apart than a within their own ranges. 0, or
// -1 when the entry is no edge, no edge precedes it in its loop, or a
// projection or evaluation fails.
int eval_face_corner_angle(GCO_Block* block, int face_id, int position, double a, double* angle,
                           int* flag);

// The width of a sliver face measured from the start position across to the
// opposite side of the outer loop (or to the inner loop of a face whose outer
// loop is one edge); 2a when the face is wider than a. 0, or -1 when the walk
// cannot start or a range or evaluation fails.
int eval_face_sliver_width(GCO_Block* block, int face_id, int start, double a, double* width);

// The width of a spike at the position: how close the edge runs to its
// neighbour at either end; 2b where it does not run back along it. A negative
// position gives width 0. 0, or -1 when the entry is no edge or its range or
// points cannot be had.
int eval_face_edge_edge_width(GCO_Block* block, int face_id, int position, double b, double* width);

// Reconciles the face's attributes: a sliver keeps no spike, crossing or
// width rows; a crossing or width row naming a spike edge (or its two
// neighbours) goes; a spike at an edge shorter than 1.01 a is raised to 10 a,
// and FACE_EDGE_EDGE_WIDTH goes when no spike remains. 0.
int clean_face_quality_attributes(GCO_Block* block, int face_id, double a);

// The edge's vertex parameters on its curve in increasing order. 0, or -1.
int edge_param_range(GCO_Block* block, int edge_id, double* lo, double* hi);
