// Rational Bezier patches replaced by polynomial ones for the patchwork form
// of surface elements: iso-curves in v at 15 values of u fitted with their
// end points and end tangents, then, pole by pole, curves in u through the
// poles of those curves. At fixed degrees, or from low degrees raised until
// within a tolerance; and the least-squares Bezier fits on precomputed
// Bernstein tables that they (and the fillet conversion) use.
//
// A patch is (du + 1) x (dv + 1) control points of 3 doubles, u index
// fastest, with as many weights; the approximation replaces the points in
// place by (p + 1) x (q + 1) polynomial Bezier points, so the caller gives
// room for rational_patch_room_catia points.
#pragma once

#include <vector>

// The Bernstein table of a least-squares Bezier fit of `order` poles to n
// samples at fixed parameters (bernstein_table_fixed_ends or _tangents):
// the normal-equation rows of the free poles and the powers of t and 1 - t.
struct Bezier_Fit_Table {
    int n = 0, order = 0;
    bool tangents = false; // ends and end tangents fixed, else the ends only
    std::vector<double> rows, t_powers, s_powers;
};
// 0, or -1 for an order below 2 (4 with tangents) or n below the order.
int make_bezier_fit_table(int n, const double* params, int order, bool tangents,
                          Bezier_Fit_Table* table);

// Poles of a Bezier of `order` poles through n points (dim doubles each):
// the first and last point, the second and second-last pole the end points
// plus and minus tangent / degree, the others by least squares over the
// table (made for these n parameters, this order, with tangents). Order 4
// needs no solve. 0, or -1 (order below 4, n below the order, a table of
// other sizes, a failed solve).
int fit_bezier_ends_tangents_table(const double* points, int n, const double* start_tangent,
                                   const double* end_tangent, int dim, int order,
                                   const Bezier_Fit_Table& table, double* poles);
// The same with only the end points fixed (order 2 needs no solve; -1 for an
// order below 2).
int fit_bezier_ends_table(const double* points, int n, int dim, int order,
                          const Bezier_Fit_Table& table, double* poles);

// The largest distance of the points from the Bezier at their parameters:
// where a squared distance exceeds the squared tolerance the parameter moves
// once by ((Q - C(t)) . C'(t)) / |C'(t)|^2 (the parameters given stay) and
// the smaller squared distance counts. Always 0.
int bezier_fit_max_error(const double* points, int n, const double* params, int dim, int order,
                         const double* poles, double tolerance, double* error);

// Points a patch array needs for input degrees du, dv and output p, q.
int rational_patch_room_catia(int du, int dv, int p, int q);

// The rational patch approximated at degrees p (u) and q (v), in place. 0,
// or -1 when a fit fails.
int rational_patch_to_power(double* patch, const double* weights, int du, int dv, int p, int q);

// The same from the degrees *p, *q given, each raised by one (up to
// `highest`) while a fit exceeds the tolerance; at degrees above 8 the
// sample parameters are corrected five times after each fit. *error: the
// largest deviation that stayed above the tolerance at the highest degree,
// 0 when all met it. The patch needs room for the highest degrees (or the
// given ones above them). 0 or -1.
int rational_patch_to_power_tol(double* patch, const double* weights, int du, int dv, int highest,
                                double tolerance, int* p, int* q, double* error);
