// Psurfaces for the offset tests: nets given point by point (row by row, v outer) with their
// stored knots, and the evaluation of a psurface at one (u, v).
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_eval.h"

namespace offset_test {

using P3 = std::array<double, 3>;

// A kind n psurface: rows of points (x, y, z), weights 1 unless given, origin 0.
inline GCO_Psurface* net_surface(int p, int q, int ncols, int nrows, const std::vector<P3>& pts,
                                 const std::vector<double>& uk, const std::vector<double>& vk,
                                 const std::vector<double>& w = {}, P3 origin = {0, 0, 0})
{
    std::vector<double> net;
    for (size_t k = 0; k < pts.size(); ++k)
        net.insert(net.end(), {pts[k][0], pts[k][1], pts[k][2], w.empty() ? 1.0 : w[k]});
    return create_psurface(GCO_PSURFACE_NURBS, p, q, ncols, nrows, net.data(), 0.0, uk.data(),
                           vk.data(), origin.data(), 0, 0, w.empty() ? 0 : 1, 0, 0, 0, 0);
}

// The flat bilinear patch over [0, size]^2 at height z.
inline GCO_Psurface* flat_patch(double size = 10, double z = 0)
{
    return net_surface(1, 1, 2, 2, {{0, 0, z}, {size, 0, z}, {0, size, z}, {size, size, z}}, {0, 1},
                       {0, 1});
}

inline P3 eval(const GCO_Psurface* s, double u, double v, P3* Su = nullptr, P3* Sv = nullptr)
{
    const double uv[2] = {u, v};
    double d[9] = {};
    EXPECT_EQ(eval_psurface_pts_derivs(s, 1, uv, d), 0);
    if (Su) *Su = {d[3], d[4], d[5]};
    if (Sv) *Sv = {d[6], d[7], d[8]};
    return {d[0], d[1], d[2]};
}

inline P3 unit_normal(const P3& a, const P3& b)
{
    P3 n = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    return {n[0] / l, n[1] / l, n[2] / l};
}

inline const double* pole(const GCO_Psurface* s, int row, int col)
{
    return s->rows[row] + 4 * col;
}

// The circle of radius r in the xy plane at height z as 4 non-rational quadratic spans (the
// middle poles on the corners of the square pulled in so the curve stays near the circle).
inline std::vector<P3> ring(double r, double z, double cx = 0, double cy = 0)
{
    const double k = 1.1; // near enough to a circle for the topology tests
    const double c[9][2] = {{1, 0},   {k, k},  {0, 1},  {-k, k}, {-1, 0},
                            {-k, -k}, {0, -1}, {k, -k}, {1, 0}};
    std::vector<P3> out;
    for (auto& p : c) out.push_back({cx + r * p[0], cy + r * p[1], z});
    return out;
}

} // namespace offset_test
