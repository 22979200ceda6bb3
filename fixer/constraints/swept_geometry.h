// Reading the geometry of swept surfaces for the relation tests of the
// fixer: a srev's axis, a tcyl's direction, the curve a generator holds, a
// conic's world frame, and plain vector arithmetic on Vec3. Every reader
// returns false (or null) for a record of another shape, so a test meeting it
// answers "no relation".
#pragma once

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "maths/vecmath.h"

namespace swept {

inline Vec3 add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vec3 scale(const Vec3& a, double s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}
inline double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double norm(const Vec3& a)
{
    return std::sqrt(dot(a, a));
}
inline Vec3 at(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}
// Each coordinate within tol.
inline bool same_point(const Vec3& a, const Vec3& b, double tol)
{
    return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol &&
           std::fabs(a.z - b.z) <= tol;
}
// ||a.b| - 1| within tol, for unit vectors.
inline bool parallel(const Vec3& a, const Vec3& b, double tol)
{
    return std::fabs(std::fabs(dot(a, b)) - 1.0) <= tol;
}

// Distance of p from the line through a along the unit direction d, with the foot.
inline double line_distance(const Vec3& a, const Vec3& d, const Vec3& p, Vec3* foot = nullptr)
{
    const Vec3 f = add(a, scale(d, dot(sub(p, a), d)));
    if (foot) *foot = f;
    return distance3(p, f);
}

// The curve a generator holds, when it is of that kind.
inline const GCO_Conic* conic_of(const GCO_Generator* g)
{
    return g && g->curve_type == GCO_CONIC ? static_cast<const GCO_Conic*>(g->curve) : nullptr;
}
inline const GCO_String* string_of(const GCO_Generator* g)
{
    return g && g->curve_type == GCO_STRING ? static_cast<const GCO_String*>(g->curve) : nullptr;
}
inline GCO_Pcurve* pcurve_of(const GCO_Generator* g)
{
    return g && g->curve_type == GCO_PCURVE ? static_cast<GCO_Pcurve*>(g->curve) : nullptr;
}
// A circular arc generator.
inline const GCO_Conic* arc_of(const GCO_Generator* g)
{
    const GCO_Conic* c = conic_of(g);
    return c && c->type == 'a' ? c : nullptr;
}

// A string of one section of two points: its ends.
inline bool two_point_string(const GCO_String* s, Vec3* p0, Vec3* p1)
{
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npts != 2 ||
        !s->sections[0].points)
        return false;
    *p0 = at(s->sections[0].points);
    *p1 = at(s->sections[0].points + 3);
    return true;
}
// Its ends and unit direction; false also for ends closer than 1e-10.
inline bool line_of(const GCO_String* s, Vec3* p0, Vec3* p1, Vec3* d)
{
    if (!two_point_string(s, p0, p1)) return false;
    *d = sub(*p1, *p0);
    const double len = norm(*d);
    if (len < 1e-10) return false;
    *d = scale(*d, 1.0 / len);
    return true;
}
// A generator that is one straight segment.
inline bool line_generator(const GCO_Generator* g, Vec3* p0, Vec3* p1, Vec3* d)
{
    return line_of(string_of(g), p0, p1, d);
}

// A srev's axis: its two points and unit direction.
struct Axis {
    Vec3 a0, a1, d;
};
inline bool srev_axis(const GCO_Srev* s, Axis* axis)
{
    return s && line_of(s->axis, &axis->a0, &axis->a1, &axis->d);
}

// A conic's world centre, axes and radius (hmajor).
struct Conic_Frame {
    Vec3 c, x, y, n;
    double r;
};
inline Conic_Frame conic_frame(const GCO_Conic* conic)
{
    Conic_Frame f;
    mat3_apply_axes(conic->vertex, conic->orient, &f.c, &f.x, &f.y, &f.n);
    f.r = conic->hmajor;
    return f;
}

} // namespace swept
