// Crossings of one Bezier piece with an iso line (u = c or v = c): a
// recursive subdivision of the control polygon with one Newton step at each
// level. A stretch where the piece runs along the line is not a crossing.
#pragma once

#include <vector>

// Coordinate index of the iso line: u = c tests the first number of each
// point, v = c the second.
enum Iso_Coordinate { ISO_COORD_U = 1, ISO_COORD_V = 2 };

// points: degree a + 1 points of 3 doubles; weights (a + 1) read when
// rational. d: the tolerance (legs of the polygon no longer than d are not
// searched). params: room for capacity parameters in [0, 1] of the piece, in
// the order found; *count their number. 0, or -1 when more crossings were
// found than the list holds (the first capacity are kept).
int find_bezier_iso_params(const double* points, const double* weights, int a, int rational,
                           double c, double d, int e, int capacity, int* count, double* params);

// The crossings of one Bezier piece of (u, v) points (2 doubles each; a + 1
// of them, weights read when rational) with the line u = x (e ISO_COORD_U) or
// v = x, for the patch-boundary split of edge curves: the same subdivision
// with its own bounds. A leg qualifies when it is longer than 0.01 c; a
// crossing found at a level shadows the halves' crossings within its own
// tolerance. params receives the parameters in [0, 1] of the piece (the
// level's crossing first, then the left half's, then the right half's); the
// count is returned. Empty when c < 1e-11 or depth is above 20 (levels 0 to
// 20 are searched).
int find_bezier_iso_crossings(const double* points, const double* weights, int a, int rational,
                              double x, double c, int depth, int e, std::vector<double>* params);

// De Casteljau split at t of a Bezier of degree a in dimension b (homogeneous
// through the weights when rational): left receives the a + 1 points on
// [0, t], right those on [t, 1], and with rational their weights. Always 0.
int subdivide_bezier(const double* points, const double* weights, int a, int b, int rational,
                     double t, double* left, double* right, double* left_weights,
                     double* right_weights);
