// Conversions between the interface's arrays of three reals and Open CASCADE's
// points and directions.
#pragma once

#include <gp_Dir.hxx>
#include <gp_Pnt.hxx>
#include <gp_Vec.hxx>

#include <cmath>

namespace kernel {

inline gp_Pnt to_pnt(const double p[3])
{
    return gp_Pnt(p[0], p[1], p[2]);
}
inline gp_Vec to_vec(const double v[3])
{
    return gp_Vec(v[0], v[1], v[2]);
}

// False for a vector too short to give a direction.
inline bool to_dir(const double v[3], gp_Dir* d)
{
    const double n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(n > 1e-12) || !std::isfinite(n)) return false;
    *d = gp_Dir(v[0] / n, v[1] / n, v[2] / n);
    return true;
}

inline void put_xyz(const gp_XYZ& p, double out[3])
{
    out[0] = p.X();
    out[1] = p.Y();
    out[2] = p.Z();
}

} // namespace kernel
