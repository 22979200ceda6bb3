// Faces on surfaces closed in one direction and collapsing to a point along a
// side of the other (a sphere-like pole) made ready for the Parasolid bridge:
// their domains closed in (u,v) by degenerate edges, and every pole inside a
// face given a vertex loop (a domain of one vertex, whose (u,v) line runs
// along the whole degenerate side).
//
// Slot counter: the caller's gco id of the next free slot. A new vertex goes
// there, the block grown first when the counter lies beyond it, and the
// counter moves on; a counter naming a slot in use makes the operation fail
// (-1) before the face changes.
#pragma once

#include "maths/vecmath.h"

struct GCO_Block;
struct GCO_Face;
struct GCO_Pcurve;

// The entry of the face preparation: (u,v) data built when missing (and freed
// again at the end), edges split at the surface's degenerate points, curves
// shifted across seams, then the u sides (surface closed in v) and the v sides
// (closed in u). Every step runs; the result is the first step's failure, 0
// when none failed. Nothing is done (0) for a surface closed in no direction
// or degenerate on no side.
int process_degenerate_surface_edges(GCO_Block* block, int face_id, int closed_u, int closed_v,
                                     int u_code, int v_code, int* next_id);

// Surface closed in v, degenerate on its u sides (code 1 low, 2 high, 3 both):
// degenerate edges, then a vertex loop at each pole the face's loops enclose.
// 0 or -1 ("WARN : Unable to process degenerate surface edges for surface id
// %d" for a pole wanted on a side that is not degenerate; "... for surf id
// %d" when the loops enclose poles on both sides and not both are
// degenerate; "ERROR: Error 1 / Error 2 in evaluation of suface with gco id
// %d" when a pole cannot be evaluated).
int process_degenerate_u_sides(int u_code, GCO_Face* face, GCO_Block* block, int* next_id);
// Surface closed in u, degenerate on its v sides.
int process_degenerate_v_sides(int v_code, GCO_Face* face, GCO_Block* block, int* next_id);

// Gives every vertex loop the line of the side its vertex lies on (which 1:
// the umin or umax line, 2: vmin or vmax). 0, or -1 after "Error in
// processing vertex loop domain surface id %d".
int rebuild_vertex_loop_curves(GCO_Block* block, GCO_Face* face, const UvBox& box, int which);

// The sums over a domain's curves of pcurve_area_yx (u dv) and of
// pcurve_area_xy (v du); a missing curve or a failed integral adds nothing.
// 0, or -1 for a domain outside the face.
int domain_u_dv_integral(GCO_Face* face, int domain, double* out);
int domain_v_du_integral(GCO_Face* face, int domain, double* out);
// The sum of (y1 - y0)(x0 + x1) over samples of the pcurve. 0 or -1.
int pcurve_area_yx(GCO_Pcurve* pcurve, double* out);

// One domain of two entries on one seam edge: a degenerate edge at each
// junction that lies on a v side (both v values within 0.01 of the v range of
// it). 0, or -1 for any other face.
int close_seam_loop_at_poles(GCO_Face* face, const UvBox& box);

// Degenerate sides of a face whose entries all have curves (else 0 at once).
int process_face_degenerate_sides(GCO_Face* face, int u_code, int v_code, GCO_Block* block,
                                  int* num_ents);
