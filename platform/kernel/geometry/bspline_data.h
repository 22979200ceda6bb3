// B-spline data as the interface passes it (flat arrays: control points of a
// given dimension, the full knot vector) checked and turned into Open CASCADE
// curves and surfaces, and back. The checks run before Open CASCADE sees a
// number, for callers and for transmit files alike.
#pragma once

#include <Geom2d_BSplineCurve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_BSplineSurface.hxx>

#include <vector>

namespace kernel {

// The distinct knots and their multiplicities of a full knot vector of count +
// order values. 0, or the failure: KI_bad_knots (decreasing, non-finite or an
// empty range), KI_repeated_knots (a value more often than order),
// KI_discontinuous_curve (an interior value order times).
int split_knots(const double* knots, int count, int order, std::vector<double>* values,
                std::vector<int>* mults);

// Shared checks of a curve's sizes: order >= 2 (KI_order_lt_2), count >= order
// (KI_insufficient_points), count below the limit (KI_too_many_control_pts).
int check_bspline_sizes(int order, int count);

// Curves of dimension 3 or 4 (x y z [w]); 2D curves of dimension 2 or 3 (u v [w]).
// Weights must be positive. 0, or the failure code.
int make_bspline_curve(int dimension, int order, int count, const double* points,
                       const double* knots, Handle(Geom_BSplineCurve) * curve);
int make_bspline_curve2d(int dimension, int order, int count, const double* points,
                         const double* knots, Handle(Geom2d_BSplineCurve) * curve);
// count_u x count_v points, row by row (v outer, u inner).
int make_bspline_surface(int dimension, int order_u, int order_v, int count_u, int count_v,
                         const double* points, const double* knots_u, const double* knots_v,
                         Handle(Geom_BSplineSurface) * surface);

// The interface's flat form of a curve or surface: vertices (dimension per
// point, 3 or 4 when rational), the full knot vector(s), periodic flags. A
// periodic curve gives count distinct vertices and count + 1 knots (one period).
struct Bspline_Out {
    int dimension = 3;
    int order_u = 0, order_v = 0;
    int count_u = 0, count_v = 0;
    bool periodic_u = false, periodic_v = false;
    std::vector<double> vertices;
    std::vector<double> knots_u, knots_v;
};
void curve_to_flat(const Handle(Geom_BSplineCurve) & curve, Bspline_Out* out);
void curve2d_to_flat(const Handle(Geom2d_BSplineCurve) & curve, Bspline_Out* out);
void surface_to_flat(const Handle(Geom_BSplineSurface) & surface, Bspline_Out* out);

} // namespace kernel
