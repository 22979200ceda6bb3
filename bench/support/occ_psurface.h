// The benchmarks' psurfaces as Open CASCADE surfaces, so that a benchmark can
// time the same work on the same geometry through Open CASCADE in the same
// run. The stored knot vector (n + p - 1 knots, without the outermost one at
// each end) becomes distinct knots with multiplicities, each end's count one
// higher; kinds s and z take the clamped uniform vector they imply. u runs
// along a row of poles, v across the rows.
#pragma once

#include <vector>

#include <Geom_BSplineSurface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColStd_Array2OfReal.hxx>
#include <TColgp_Array2OfPnt.hxx>

#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

namespace bench_occ {

struct Occ_Knots {
    std::vector<double> values;
    std::vector<int> mults;
};

// The full knot vector of one direction as distinct values and counts.
inline Occ_Knots occ_knots(const GCO_Psurface* ps, int d)
{
    const int p = d == 0 ? ps->degree_u : ps->degree_v, n = d == 0 ? ps->ncols : ps->nrows;
    const int m = n + p - 1;
    std::vector<double> K(m);
    if (ps->kind == 'n')
        K.assign(d == 0 ? ps->uknots : ps->vknots, (d == 0 ? ps->uknots : ps->vknots) + m);
    else
        make_uniform_knots(p, m, K.data());
    std::vector<double> full;
    full.push_back(K[0]);
    full.insert(full.end(), K.begin(), K.end());
    full.push_back(K[m - 1]);
    Occ_Knots k;
    for (double x : full) {
        if (!k.values.empty() && x == k.values.back()) {
            ++k.mults.back();
            continue;
        }
        k.values.push_back(x);
        k.mults.push_back(1);
    }
    return k;
}

inline Handle(Geom_BSplineSurface) occ_psurface(const GCO_Psurface* ps)
{
    const int nc = ps->ncols, nr = ps->nrows;
    TColgp_Array2OfPnt poles(1, nc, 1, nr);
    TColStd_Array2OfReal weights(1, nc, 1, nr);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const double* q = ps->rows[i] + 4 * j;
            poles.SetValue(j + 1, i + 1,
                           gp_Pnt(q[0] + ps->origin.x, q[1] + ps->origin.y, q[2] + ps->origin.z));
            weights.SetValue(j + 1, i + 1, ps->rational ? q[3] : 1.0);
        }
    const Occ_Knots ku = occ_knots(ps, 0), kv = occ_knots(ps, 1);
    TColStd_Array1OfReal uk(1, (int)ku.values.size()), vk(1, (int)kv.values.size());
    TColStd_Array1OfInteger um(1, (int)ku.mults.size()), vm(1, (int)kv.mults.size());
    for (size_t k = 0; k < ku.values.size(); ++k) {
        uk.SetValue((int)k + 1, ku.values[k]);
        um.SetValue((int)k + 1, ku.mults[k]);
    }
    for (size_t k = 0; k < kv.values.size(); ++k) {
        vk.SetValue((int)k + 1, kv.values[k]);
        vm.SetValue((int)k + 1, kv.mults[k]);
    }
    if (ps->rational)
        return new Geom_BSplineSurface(poles, weights, uk, vk, um, vm, ps->degree_u, ps->degree_v);
    return new Geom_BSplineSurface(poles, uk, vk, um, vm, ps->degree_u, ps->degree_v);
}

} // namespace bench_occ
