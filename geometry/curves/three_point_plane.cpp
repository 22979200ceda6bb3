/*
 * Builds a plane with its origin at the first point, its u axis towards the second and its v axis
 * on the third point's side, refusing points that coincide or lie on a line.
 */
#include <cmath>

#include "gco/store/surface_records.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"

namespace {

constexpr double kThreePointTolerance = 1e-8;

// v scaled to unit length; -1 (v unchanged) when it is shorter than the tolerance.
int unit_within(Vec3* v)
{
    const double len = vec_length(*v);
    // Written as a negated test so that a NaN length is refused too.
    if (!(len >= kThreePointTolerance)) return -1;
    v->x /= len;
    v->y /= len;
    v->z /= len;
    return 0;
}

} // namespace

int create_3pt_plane(const double* p0, const double* p1, const double* p2, GCO_Plane** out)
{
    if (out == nullptr) return -1;
    *out = nullptr;
    if (p0 == nullptr || p1 == nullptr || p2 == nullptr) return -1;
    Vec3 u{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    if (unit_within(&u) != 0) return -1;
    const Vec3 w{p2[0] - p0[0], p2[1] - p0[1], p2[2] - p0[2]};
    Vec3 n, v;
    vec_cross(u, w, &n);
    // As u is a unit vector, this length is the distance of p2 from the line through p0 and p1.
    if (unit_within(&n) != 0) return -1;
    vec_cross(n, u, &v);
    if (unit_within(&v) != 0) return -1;
    const double d = -(n.x * p0[0] + n.y * p0[1] + n.z * p0[2]);
    const double org[3] = {p0[0], p0[1], p0[2]};
    const double uvec[3] = {u.x, u.y, u.z};
    const double vvec[3] = {v.x, v.y, v.z};
    *out = create_plane(2500, n.x, n.y, n.z, d, org, uvec, vvec);
    return *out != nullptr ? 0 : -1;
}
