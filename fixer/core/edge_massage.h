// Refit of an edge curve onto the intersection of the two surfaces of its
// faces (or onto one surface): the edge's curve becomes a trimmed pcurve cut at
// its vertices, whose control points are pulled onto the target and whose knot
// vector is refined where the curve still strays from it.
#pragma once

#include <vector>

#include "fixer/core/point_massage.h"
#include "gco/store/gco_block.h"

struct GCO_Pcurve;

// The target of a massage onto two surfaces: their intersection (the mean
// point of the two feet where the iteration fails), or the mean point alone.
enum Massage_Mode { MASSAGE_ON_INTERSECTION = 1, MASSAGE_ON_MEAN_POINT = 2 };

// Massages a free-standing B-spline of K control points (absolute x, y, z in
// points, moved in place), degree p, K + p - 1 stored knots, K weights (read
// when rational is 1) onto surface a alone (b negative: the foot at x / 100)
// or onto surfaces a and b by mode, with tolerance x, and stores it into
// record (the record's origin kept). The knots that refine it are spaced no
// closer than 1e-6 of the knot range. 0 when every check point lies within x;
// -1 otherwise (also when a point cannot be placed or at the level limit,
// nothing stored then). The poles are moved in place either way.
int massage_points_to_surfaces(GCO_Block* block, int surf_a, int surf_b, GCO_Pcurve* record,
                               double x, int K, int p, const double* knots, double* points,
                               const double* weights, int rational, int level, int mode);
// The same onto the intersection (the name the edge refits knew it by).
inline int massage_pcurve_to_intersection(GCO_Block* block, int surf_a, int surf_b,
                                          GCO_Pcurve* record, double x, int K, int p,
                                          const double* knots, double* points,
                                          const double* weights, int rational, int depth)
{
    return massage_points_to_surfaces(block, surf_a, surf_b, record, x, K, p, knots, points,
                                      weights, rational, depth, MASSAGE_ON_INTERSECTION);
}

// The poles' states of a massage onto surfaces (the (u,v) pair on a, then
// on b; kMassageState doubles per pole) made continuous across the seams of
// the closed surfaces among them.
void unwrap_massage_states(GCO_Block* block, int surf_a, int surf_b, std::vector<double>* states);

// The massaged curve into the pcurve record: poles relative to its origin
// (new_origin 1: the first pole becomes the origin), weights, knots; the
// record becomes an untrimmed NURBS of the curve's range. 0, or -1 when
// memory runs out (record unchanged).
int store_massaged_pcurve(const Massage_Curve& c, GCO_Pcurve* pc, int new_origin);

// The edge's curve becomes a pcurve in its slot (a conic exactly, a string
// raised to degree 3), trimmed to the edge's range and cut at the parameters
// of its vertices' points on the intersection (which become its end control
// points), then massaged onto surfaces a and b. 0, -1, or the massage's result.
// A failure may leave the slot's curve already converted and trimmed; the
// vertex records are not changed.
int edge_curve_to_trimmed_pcurve(GCO_Block* block, int edge_id, int surf_a, int surf_b, double x);
