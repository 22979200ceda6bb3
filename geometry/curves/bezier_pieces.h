// A (u, v) or model curve as a list of polynomial Bezier pieces, one per knot
// span, whose control polygons can be searched for crossings of an iso line:
// a non-rational B-spline by knot insertion (exact, its own degree), a
// rational one by non-rational pieces within a tolerance, all of one degree
// (3 .. 9).
//
// Result: m pieces of degree d, m (d + 1) points of 3 doubles, piece after
// piece (a piece's first point repeats the last of the one before), and m + 1
// breaks (knot values: the start, the end of each piece). Both arrays are
// malloc'ed and belong to the caller (free).
#pragma once

struct GCO_Pcurve;

// Pcurve: its points split into coordinates and weights (the weights count
// when rational > 0), its knots (the uniform vector when it stores none),
// tolerance 1e-5; the origin added to every result point. 0, or -1 with no
// pieces (see bspline_to_bezier_pieces).
int pcurve_to_bezier_pieces(const GCO_Pcurve* pcurve, double** pieces, double** breaks, int* count,
                            int* degree);

// points: n x 3; knots: n + p - 1 (the clamped vector without its two outer
// values, non-decreasing); weights: n, read when rational. Knots within
// 1e-7 of the knot range of a break count as that break. 0, or -1 with no
// pieces (and the outputs null and 0) for a knot vector of another shape, a
// rational curve of degree 9 or more (its pieces would start above the
// largest approximation degree), a failed fit or a lack of memory.
int bspline_to_bezier_pieces(const double* points, int n, int p, const double* knots, int rational,
                             const double* weights, double tol, double** pieces, double** breaks,
                             int* count, int* degree);
