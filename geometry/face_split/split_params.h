// The parameters at which a face edge is cut where its (u, v) curve meets an iso line u = c
// (coordinate 1) or v = c (coordinate 2): the raw crossings sorted and thinned, crossings at the
// curve's ends turned into ends put on the line, and pairs that bound a stretch along the line
// thinned by the side the curve starts on.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// The first (end 0) or last (end 1) control point of the pcurve moved onto the point (origin
// taken off), its cached end evaluation kept up to date. 0, or -1 for another end.
int move_pcurve_end_point(GCO_Pcurve* pcurve, int end, const double* point);

// Sorts the count parameters of the curve and removes duplicates (within 5e-6 of s1 - s0, the
// range of its Bezier pieces). A parameter at an end of the curve is removed as well: the curve
// is first trimmed there (when it lies more than 1e-6 of the knot range inside), and that end
// and the touching end of the previous (at the start) or next (at the end) curve of the loop are
// put exactly on the line. prev and next may be null.
void clean_split_params(double* params, int* count, double s0, double s1, int e, double c,
                        GCO_Pcurve* curve, GCO_Pcurve* prev, GCO_Pcurve* next);

// For the (u, v) curve of entry slot of the face, drops the first of each pair of consecutive
// parameters whose stretch lies along the line on the surface (tolerance b in coordinate e),
// unless the curve's start lies to the right of the line walking along the stretch. Nothing is
// done for fewer than two parameters or an entry without an edge. 0, or -1 when an evaluation or
// projection fails (the list may be partly thinned).
int drop_split_params_along_line(GCO_Block* block, int face_id, int slot, int e, double c, double b,
                                 int* count, double* params);
