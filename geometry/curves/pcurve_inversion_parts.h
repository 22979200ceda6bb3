// Shared pieces of the pcurve start search and point inversion: the cached
// samples, small vector helpers and the residual (Q - P).T, which is zero at a
// foot and positive when the foot lies further along the curve.
#pragma once

#include "gco/store/curve_records.h"
#include "geometry/splines/pcurve_eval.h"

namespace pcurve_inversion {

// Within this distance of an end sample Q counts as lying on it.
constexpr double kEtol = 0.001;

struct Samples {
    int np;
    const double* tp;
    const double* S; // 6 per sample
    const double* P(int i) const { return S + 6 * i; }
    const double* T(int i) const { return S + 6 * i + 3; }
};

inline Samples cache_samples(const GCO_Pcurve* pc)
{
    const Pcurve_Eval_Cache* c = pc->eval_cache;
    return Samples{c->sample_count, c->sample_params, c->samples};
}

inline double sq3(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}
inline double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
inline double res(const double* Q, const double* P, const double* T)
{
    return (Q[0] - P[0]) * T[0] + (Q[1] - P[1]) * T[1] + (Q[2] - P[2]) * T[2];
}
inline void set3(double* o, const double* a)
{
    o[0] = a[0];
    o[1] = a[1];
    o[2] = a[2];
}

inline int eval_one(GCO_Pcurve* pc, double t, double* out6)
{
    return eval_pcurve_pts_derivs(pc, 1, &t, 0, out6);
}

} // namespace pcurve_inversion
