// Records of the neutral file benchmarks.
#pragma once

#include "gco/store/records.h"

namespace kvn_bench {

constexpr int kPoles = 20;
constexpr int kDegree = 3;

// A NURBS pcurve of kPoles poles of degree kDegree, its poles shifted by i.
inline GCO_Pcurve* pole_curve(int i)
{
    double pts[4 * kPoles];
    for (int k = 0; k < kPoles; ++k) {
        pts[4 * k] = k + i * 1e-3;
        pts[4 * k + 1] = 0.5 * k / 3.0;
        pts[4 * k + 2] = 1.0 / (k + 1);
        pts[4 * k + 3] = 1.0;
    }
    double knots[kPoles + kDegree - 1];
    make_uniform_knots(kDegree, kPoles + kDegree - 1, knots);
    const double origin[3] = {0, 0, 0}, ext[2] = {0, knots[kPoles + kDegree - 2]};
    return create_pcurve(GCO_PCURVE_NURBS, kDegree, kPoles, pts, knots, origin, 0, ext, 1, 0, 0, 0,
                         0);
}

} // namespace kvn_bench
