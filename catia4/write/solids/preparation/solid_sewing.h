// The sewing check of a solid or open solid before the other preparation passes, and its
// resewing when it fails (resew_failed_solid_catia, brep_preparation.h): at both ends of every
// edge two faces share, the edge meets its neighbours in both faces at one point, and the edge's
// curve lies on both face surfaces, within the sew tolerance s.
#pragma once

#include "catia4/write/conversion/sewing/sew_bodies.h"
#include "gco/store/gco_block.h"

// Results of the check.
enum Sewing_Check_Result {
    SEWING_OK = 0,
    SEWING_NOT_CHECKED = -1, // no solid in the slot, or a neighbouring edge not found
    SEWING_GAP = -2,
    SEWING_NO_MEMORY = 10, // check_edge_on_surfaces only
};

// Angles between two edges at a vertex (radians) inside which a gap makes a corner: neither
// tangent nor folded back.
constexpr double SEWING_CORNER_ANGLE_MIN = 0.1;
constexpr double SEWING_CORNER_ANGLE_MAX = 3.04;
// The resewing's share of the sew tolerance, and the curve intersections'.
constexpr double RESEW_TOLERANCE_SHARE = 0.9;
constexpr double SEWING_INTERSECTION_SHARE = 0.01;

// Every shared edge, from its first face: its end points through the neighbouring edges of both
// faces farther apart than s at a corner (both angles in [0.1, 3.04]), or an angle that cannot
// be measured, give SEWING_GAP; so does its curve off either surface. A Sewing_Check_Result.
int check_solid_sewing_catia(GCO_Block* model, int solid_id, double s);

// The curve sampled (a pcurve at degree + 1 samples per span between its distinct knots, any
// other curve at 10 over its range; range[1] > range[0] cuts the samples to the edge's range),
// every sample's closest points on both surfaces compared: farther apart than tol gives
// SEWING_GAP. SEWING_NOT_CHECKED when an evaluation or projection fails, SEWING_NO_MEMORY.
int check_edge_on_surfaces(GCO_Block* model, int curve_id, int surface_a, int surface_b,
                           const double* range, double tol);

// The sewing the resewing runs on the sheets, at RESEW_TOLERANCE_SHARE of the sew tolerance
// (replaceable, so that a test can see what it is given).
extern int (*resew_sew_bodies)(GCO_Block* block, int* bodies, int* count, double tol,
                               const Sew_Feature_Steps& steps);
