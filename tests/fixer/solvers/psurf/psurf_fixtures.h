// Psurface nets for the psurface solver's tests: flat nets in z = 0 whose
// poles sit at x = column, y = row, and readings of a net's boundaries.
#pragma once

#include <cmath>
#include <vector>

#include "fixer/solvers/psurf/psurf_edge_refits.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/support/geometry/geom1_fixtures.h"
#include "tests/support/kernel/zid_records.h"

namespace psurf_test {

// Clamped uniform stored knots of n poles at degree p over 0 .. 1.
inline std::vector<double> unit_knots(int n, int p)
{
    std::vector<double> k;
    for (int i = 0; i < p; ++i) k.push_back(0.0);
    for (int i = 1; i < n - p; ++i) k.push_back(static_cast<double>(i) / (n - p));
    for (int i = 0; i < p; ++i) k.push_back(1.0);
    return k;
}

// A flat net of ncols x nrows poles at (column x sx, row x sy, 0), degrees pu and pv.
inline GCO_Psurface* flat_net(int pu, int pv, int ncols, int nrows, double sx = 1.0,
                              double sy = 1.0)
{
    std::vector<double> xyzw;
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) xyzw.insert(xyzw.end(), {c * sx, r * sy, 0.0, 1.0});
    return zid_records::psurface(pu, pv, ncols, nrows, xyzw, unit_knots(ncols, pu),
                                 unit_knots(nrows, pv));
}

// Pole (row r, column c) of a net with the origin: x, y, z, w.
inline std::vector<double> pole(const GCO_Psurface* ps, int r, int c)
{
    const double* P = ps->rows[r] + 4 * c;
    return {P[0] + ps->origin.x, P[1] + ps->origin.y, P[2] + ps->origin.z, P[3]};
}

// The work array of a side: its boundary poles, absolute, with weights.
inline std::vector<double> side_work(const GCO_Psurface* ps, int side)
{
    std::vector<double> w;
    const bool row = side == 3 || side == 4;
    const int n = row ? ps->ncols : ps->nrows;
    for (int i = 0; i < n; ++i) {
        const int r = side == 3 ? 0 : side == 4 ? ps->nrows - 1 : i;
        const int c = side == 1 ? 0 : side == 2 ? ps->ncols - 1 : i;
        const std::vector<double> p = pole(ps, r, c);
        w.insert(w.end(), p.begin(), p.end());
    }
    return w;
}

// The stored knots of the side's direction.
inline std::vector<double> side_knots(const GCO_Psurface* ps, int side)
{
    const bool row = side == 3 || side == 4;
    const int n = row ? ps->ncols + ps->degree_u - 1 : ps->nrows + ps->degree_v - 1;
    const double* k = row ? ps->uknots : ps->vknots;
    return std::vector<double>(k, k + n);
}

// A point of the net at normalised (u, v).
inline Vec3 net_point(GCO_Psurface* ps, double u, double v)
{
    const double* U = ps->uknots;
    const double* V = ps->vknots;
    const double uv[2] = {U[0] + u * (U[ps->ncols + ps->degree_u - 2] - U[0]),
                          V[0] + v * (V[ps->nrows + ps->degree_v - 2] - V[0])};
    double P[3] = {0, 0, 0};
    eval_psurface_pts(ps, 1, uv, P);
    return Vec3{P[0], P[1], P[2]};
}

} // namespace psurf_test
