// Degenerate edges in the domains of a face whose surface collapses to a
// point along a side of its parameter box (a pole): curve ends next to the
// side are snapped exactly onto it, and where two consecutive curves meet the
// side at different places a degenerate edge (an entry without 3D geometry,
// edgeptr 0, whose (u,v) line runs along the side) closes the loop between
// them. Lines along sides run so that the face lies to their left: umin
// towards decreasing v, umax increasing v, vmin increasing u, vmax decreasing u.
//
// Side codes: 1 the low side is degenerate, 2 the high side, 3 both. Every
// entry of a walked domain must have a (u,v) curve of two or more control
// points; a domain where one is missing is left alone.
#pragma once

#include "maths/vecmath.h"

struct GCO_Face;

// A surface degenerate on u sides, closed in v when closed_v is 1 (a v gap of
// one period is then the seam, not a hole). The walk is repeated, at most ten
// times, while a pass asks for it. *added: the number of sides (0 to 2) on
// which an edge was inserted. 0, or -1 after "WARN : Unable to process surface
// domain for surface id %d" when a domain cannot be closed (edges inserted in
// earlier domains stay).
int insert_degenerate_u_edges(GCO_Face* face, const UvBox& box, int u_code, int closed_v,
                              int* added);
// The same for a surface degenerate on v sides, closed in u when closed_u is
// 1; a junction whose ends do not meet in v fails as soon as its u gap is big.
int insert_degenerate_v_edges(GCO_Face* face, const UvBox& box, int v_code, int closed_u,
                              int* added);

// Inserts the low-side edge before face-wide entry low_index and then the
// high-side edge before high_index (moved on by the low insertion), each a
// line over its segment (start u, start v, end u, end v), growing the domain
// that holds the index. 0, or -1 when memory runs out (the face unchanged).
int insert_degenerate_domain_edges(GCO_Face* face, int add_low, int add_high, int low_index,
                                   int high_index, const double* low_seg, const double* high_seg);
