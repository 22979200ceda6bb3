// Small ZID curve and surface records for the tests of the kernel bridge: pcurves and
// psurfaces of kind n from plain coordinates, and a rational cylinder closed in u.
#pragma once

#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"

namespace zid_records {

// A kind-n pcurve: xyz points (weights 1 unless given), the stored knots (npoints + degree - 1).
inline GCO_Pcurve* pcurve(int degree, const std::vector<double>& xyz,
                          const std::vector<double>& knots, const std::vector<double>& weights = {})
{
    const int n = static_cast<int>(xyz.size() / 3);
    std::vector<double> points;
    for (int i = 0; i < n; ++i)
        points.insert(points.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2],
                                     weights.empty() ? 1.0 : weights[i]});
    const double origin[3] = {0, 0, 0};
    const double ext[2] = {knots.front(), knots.back()};
    return create_pcurve(GCO_PCURVE_NURBS, degree, n, points.data(), knots.data(), origin, 0, ext,
                         0, weights.empty() ? 0 : 1, 0, 0, 0);
}

// A generator holding the curve record (owned from then on) of the entity type.
inline GCO_Generator* generator(int type, void* curve)
{
    GCO_Generator* g = create_generator(GCO_MODE_EMPTY);
    g->curve_type = static_cast<char>(type);
    g->curve = curve;
    return g;
}

// A kind-n psurface: rows of ncols xyzw points (v outer), the stored knots of each direction.
inline GCO_Psurface* psurface(int degree_u, int degree_v, int ncols, int nrows,
                              const std::vector<double>& xyzw, const std::vector<double>& uknots,
                              const std::vector<double>& vknots, int rational = 0, int uclosed = 0,
                              int vclosed = 0)
{
    const double origin[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, degree_u, degree_v, ncols, nrows, xyzw.data(), 0.0,
                           uknots.data(), vknots.data(), origin, 0, 0, rational, uclosed, vclosed,
                           0, 0);
}

// The whole circle of the radius about the z axis as nine rational quadratic points (x y z w),
// the quarter circles at the knots 0 .. 4.
inline std::vector<double> circle_points(double radius, double z)
{
    const double w = std::sqrt(0.5);
    const double xy[9][2] = {{1, 0},   {1, 1},  {0, 1},  {-1, 1}, {-1, 0},
                             {-1, -1}, {0, -1}, {1, -1}, {1, 0}};
    std::vector<double> out;
    for (int i = 0; i < 9; ++i)
        out.insert(out.end(), {radius * xy[i][0], radius * xy[i][1], z, i % 2 ? w : 1.0});
    return out;
}

inline const std::vector<double> circle_knots = {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};

// A cylinder of the radius from z = 0 to height: u round the circle (closed, u 0 .. 4), v along
// z (degree 1, v 0 .. 1).
inline GCO_Psurface* closed_cylinder_psurface(double radius, double height)
{
    std::vector<double> points = circle_points(radius, 0);
    const std::vector<double> top = circle_points(radius, height);
    points.insert(points.end(), top.begin(), top.end());
    return psurface(2, 1, 9, 2, points, circle_knots, {0, 1}, 1, 1, 0);
}

} // namespace zid_records
