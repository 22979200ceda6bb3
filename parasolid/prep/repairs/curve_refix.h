// A face that the kernel refused gets 3D edge curves rebuilt from its (u,v) edge curves, so that
// edges and surface agree exactly, and its vertices refixed: the (u,v) loop gaps closed, a closed
// surface trimmed to the face, degenerate end rows of a psurface removed, and every edge's curve
// replaced by a curve on the surface.
#pragma once

#include "gco/store/gco_block.h"

struct GCO_Pcurve;
struct GCO_Psurface;

// Regenerates the face's (u,v) curves (-1 when they cannot be made), closes their loop gaps,
// trims a closed surface to the face, drops degenerate end rows of a psurface (0.001 mm), puts
// every edge on a curve on the surface (the plane image, the iso curve, or a fit; a failure or a
// collapsed curve keeps the old one, "Error in creation of curve on surface\n" into the log on
// failure) and refixes each loop's vertices ("Error in refix of vertex point\n"). 0 or -1.
int refix_curves_on_surface(GCO_Block* block, int face_id, double tol);

// Consecutive (u,v) curves of each loop made to meet: ends whose last and first legs cross are
// joined at the crossing, other small gaps closed at the mean (or on a u- or v-line's value, or a
// seam), a gap of about one period of a closed direction closed modulo the period. Always 0.
int close_uv_loop_gaps(GCO_Block* block, int face_id);

// Kind n: while there are more than degree + 1 rows and degree_v is 2 or more, an end row whose
// neighbour lies within tol of it point by point loses the neighbour (and its knot); then the
// columns alike with degree_u.
void remove_degenerate_psurface_rows(GCO_Psurface* ps, double tol);

// The curve in space of a (u,v) curve on the surface, always as a pcurve: on a plane its image;
// on an iso line the surface's iso curve; else a cubic fit through sampled points and tangents,
// refined up to three passes until every sample lies within tol. 0 with *out, 1 when every
// sample lies within tol of the first (the curve collapses to a point; no curve), -1 on failure.
int create_curve_on_surface(GCO_Pcurve* uv, GCO_Block* block, int surface_id, double tol,
                            GCO_Pcurve** out);

// The C1 cubic through the points with their tangents at the parameters t: kind n, n + 2 control
// points relative to the first point, stored knots 0 0 0 t1-t0 .. tn-1-t0 (last thrice), trimmed
// to [0, tn-1 - t0]. 0, or -1 when memory runs out or n < 2.
int fit_cubic_through_points(const double* points, const double* tangents, const double* params,
                             int n, GCO_Pcurve** out);

// The angle in radians between the two edges' curve tangents at the vertex (the vertex projected
// onto each, 0.001 mm). 0, or -1 when a projection or evaluation fails.
int edge_angle_at_vertex(GCO_Block* block, int vertex_id, int edge_a, int edge_b, double* angle);
