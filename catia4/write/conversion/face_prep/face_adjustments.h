// Steps of the face walk that prepares a solid's faces for CATIA V4 output, besides the
// psurface refit (psurface_refit.h): a plane moved onto its face, the parameter tables of a
// plane, small edges removed onto their neighbours, the loops of a face on a closed surface
// brought into one period, and the repair of face domains at degenerate sides.
//
// The face's edge (u,v) curves hold their control points relative to their origins; a loop is
// moved by moving the origins of its curves.
#pragma once

#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Pcurve;
struct GCO_Plane;

// The plane of the face takes, as its origin, its point at the origin (u_f, v_f) of the face's
// first edge curve; every edge curve of the face is re-based so that its first control point is
// (0, 0) and the curve moves by (-u_f, -v_f): the face stays where it was in model space. Edge
// curves are made first when absent. 0, or -1 (surface no plane, edge curves not made, plane
// not evaluated), nothing changed then.
int move_plane_to_face(GCO_Block* block, int face_id);

// The tables of a plane where a psurface has those of its refit: u (0, 1/|U|) -> (0, 1), v
// (0, 1/|V|) -> (0, 1), counts 2. Always 0.
int plane_parameter_tables(const GCO_Plane* plane, Psurface_Refit_Tables* tables);

// A small edge (shorter than length) removed when one of its vertices has exactly two edges and
// the edge's other vertex lies within tol of the curve of that vertex's other edge. 1 when
// removed, else 0.
int remove_small_edge_on_neighbour(GCO_Block* block, int edge_id, double length, double tol);

// The loops of a face on a surface closed in u or v made continuous across the period and the
// inner loops brought into the period of the first; loops running once round go to
// order_wrapping_loops. 0 (also for a surface closed in neither direction or a face without
// edge curves), or non-zero on failure.
int align_face_loops_in_period(GCO_Block* block, int face_id);

// The loops of a face that run once round the period: of two running round in u, the one
// running backwards must lie above the other in v (moved up one v period when below, on a
// surface closed in v), the other loops are moved between them by whole periods; likewise in
// v. 0, or -1 (loops running round in both directions, two round one way without one each way,
// a surface the closed test does not know).
int order_wrapping_loops(GCO_Block* block, int face_id);

// An empty box (minima the largest double, maxima its negative), and one grown by every
// control point of a pcurve plus its origin.
void init_box3(Box3* box);
void box_add_pcurve_points(const GCO_Pcurve* pcurve, Box3* box);

// The face's (u,v) loops brought onto the degenerate sides of its surface (found with tol):
// along the u sides when there are any, else along the v sides. 0 (also without degenerate
// sides or for a surface the closed test does not know), or -1 when the repair fails (after
// "WARN : Unable to process surface domain for surface id %d\n").
int repair_face_domain_at_degenerate_sides(GCO_Block* block, int face_id, double tol);
