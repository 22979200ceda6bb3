// Crossings of one Bezier piece with an iso line (u = c or v = c): a
// recursive subdivision of the control polygon with one Newton step at each
// level. A stretch where the piece runs along the line is not a crossing.
#pragma once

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

// De Casteljau split at t of a Bezier of degree a in dimension b (homogeneous
// through the weights when rational): left receives the a + 1 points on
// [0, t], right those on [t, 1], and with rational their weights. Always 0.
int subdivide_bezier(const double* points, const double* weights, int a, int b, int rational,
                     double t, double* left, double* right, double* left_weights,
                     double* right_weights);
