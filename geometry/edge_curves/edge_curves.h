// (u, v) curves of face entries and the upkeep of face domains in the
// parameter space of the face's surface: edge curves by the builders, the
// straight lines of vertex loops and degenerate edges along degenerate
// sides, whole-period shifts on closed surfaces, and a four-sided face.
//
// Face entries (edgeptr): above 0 an edge id, below 0 minus a vertex id (a
// vertex loop), 0 a degenerate edge. Every id is checked against the block
// and the slot's entity type; a bad one fails that entry.
#pragma once

#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Pcurve;

// "Error in creation of edge curve " and "- unsupported curve type %d\n" on
// the error channel (an empty or missing slot counts as type 0); -1.
int report_unsupported_edge_curve(int type);

// By the type of the curve: conic by sampling, string from its points (then
// by sampling), pcurve from the pcurve. Another type prints
// "Error in creation of edge curve " and "- unsupported curve type %d\n".
// ends: 6 doubles, the 3D start and end in the direction of travel.
int create_edge_curve(GCO_Block* block, int surface_id, int curve_id, int direction, double tol,
                      double* ends, GCO_Pcurve** out);
// The alternate route, without a tolerance.
int create_edge_curve_alt(GCO_Block* block, int surface_id, int curve_id, int direction,
                          double* ends, GCO_Pcurve** out);
// A pcurve edge whose ends miss a degenerate point of the surface by less
// than snap_tol: built from a copy with its ends moved onto the point. The
// edge's own pcurve is back in its slot on return. 0, or -1.
int create_edge_curve_snap_degenerate(GCO_Block* block, int surface_id, int curve_id, int direction,
                                      double snap_tol, double tol, double* ends, GCO_Pcurve** out);

// The line along the degenerate side on which the vertex lies (within 0.001).
int generate_vertex_loop_data(GCO_Block* block, int surface_id, int vertex_id, GCO_Pcurve** out);
// The line of a degenerate entry between its neighbours' curves along the
// degenerate side; the entry is removed when its neighbours already meet.
int generate_degenerate_edge_data(GCO_Block* block, int face_id, int domain, int position,
                                  int entry);
// 1 or -1 (winds once in u, forwards or backwards), 2 or -2 (in v), else 0.
int loop_wrap_direction(GCO_Block* block, int face_id, int domain);
// Joins the curves of each domain across seams by whole periods and places
// the domains in the surface's box. Always 0.
int shift_face_uv_curves_periodic(GCO_Face* face, GCO_Block* block);
// Shifts the curves of one domain by whole periods; 1 when the loop runs once
// round in u, 2 in v, else 0; -1 when the domain does not exist.
int align_loop_uv_period(GCO_Face* face, int domain, int uclosed, int vclosed, int udeg, int vdeg,
                         const UvBox& box);

// A face of one domain of four edges in the empty slot *id, with the sides of
// [ulow, uhigh] x [vlow, vhigh] as its (u, v) curves; *id then moves on by
// one. Nothing is made when the slot is outside the block or taken.
void add_face_entity(GCO_Block* block, int solid_id, int surface_id, const int* edge_ids,
                     const int* directions, double ulow, double uhigh, double vlow, double vhigh,
                     int* id);
