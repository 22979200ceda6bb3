// The small vector steps the diagnostics and the face creation take on points held as three
// doubles: the point itself, a difference and a unit direction (zero for a vector shorter than
// 1e-5); their distances are distance3 of maths/vecmath.h.
#pragma once

#include "maths/vecmath.h"

inline Vec3 vec_at(const double* v)
{
    return Vec3{v[0], v[1], v[2]};
}

inline Vec3 minus(const Vec3& a, const Vec3& b)
{
    Vec3 d;
    vec_sub(a, b, &d);
    return d;
}

inline Vec3 unit_of(const Vec3& d)
{
    Vec3 u = d;
    vec_normalise_or_zero(&u);
    return u;
}
