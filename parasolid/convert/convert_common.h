// Small pieces shared by the primitive conversions: vector sums on Vec3, the (u,v) lines and
// one-domain faces of the B-rep they build, and two-point strings.
#pragma once

#include "store_ops/operations/primitive_faces.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"

struct GCO_Face;
struct GCO_Pcurve;
struct GCO_String;

namespace convert {

inline Vec3 add(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 sub(const Vec3& a, const Vec3& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 scale(const Vec3& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
inline double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline Vec3 cross(const Vec3& a, const Vec3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline Vec3 at(const double* p)
{
    return {p[0], p[1], p[2]};
}

// The (u,v) line (u0, v0) -> (u1, v1): kind 'n', degree 1, knots 0 and 1, origin 0, untrimmed,
// extents 0 to 1, its iges type and planar flag as given, the other flags 0. Null when the
// record cannot be made.
GCO_Pcurve* uv_line(double u0, double v0, double u1, double v1, int iges_type = 0, int planar = 0);

// The face's entries take the n (u,v) lines of a closed polygon (corners: n (u, v) pairs): corner
// i to corner i+1, the last back to the first. False when one cannot be made.
bool set_polygon_uv_lines(GCO_Face* face, int n, const double* corners, int iges_type = 0);

// A string of one two-point section from a to b; null when it cannot be made.
GCO_String* segment_string(const Vec3& a, const Vec3& b);

} // namespace convert
