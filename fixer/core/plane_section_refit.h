// Exact refits of edge curves that are plane sections of circular cones and
// cylinders: an edge between a plane and a surface of revolution that is
// really a cone or a cylinder, or between a plane and a tabulated cylinder
// swept from a circular arc, becomes the ellipse or circle of that section,
// its angles taken again from the edge's vertices.
//
// Both take the edge's gco id, the gco ids of its two faces' surfaces in
// either order and the tolerance x. 0 when the conic was recomputed, or when
// the section is too close to a parabola to be handled (the edge unchanged);
// -1 when the configuration does not apply or a step fails (the edge
// unchanged).
#pragma once

#include "gco/store/gco_block.h"

// The edge's curve must be a conic; the surfaces a plane and a surface of
// revolution of a line generator that is a cone or a cylinder within 5e-5.
// A hyperbolic section gives -1.
int refit_plane_srev_edge_conic(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x);

// The surfaces a plane and a tabulated cylinder whose generator is a circular
// arc and whose directrix is square to that arc within x. The edge's curve is
// a conic, or a pcurve that is an arc within 0.01 (then replaced by the new
// conic in its slot).
int refit_plane_tcyl_edge_conic(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x);
