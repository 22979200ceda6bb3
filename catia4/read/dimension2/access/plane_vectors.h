// Points and directions of an annotation's drawing plane, for the builders of
// its lines, symbols, components and frames. A direction of zero length stays
// zero when made unit, so that coincident points never give NaN.
#pragma once

#include <cmath>

struct P2 {
    double x = 0.0, y = 0.0;
};
inline P2 operator+(P2 a, P2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline P2 operator-(P2 a, P2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline P2 operator*(double k, P2 a)
{
    return {k * a.x, k * a.y};
}
inline P2 operator-(P2 a)
{
    return {-a.x, -a.y};
}
inline double length_of(P2 a)
{
    return std::hypot(a.x, a.y);
}
inline P2 unit_of(P2 a)
{
    const double l = length_of(a);
    return l > 0.0 ? (1.0 / l) * a : P2{};
}
// Turned counter-clockwise by theta.
inline P2 rotated(P2 a, double theta)
{
    const double c = std::cos(theta), s = std::sin(theta);
    return {c * a.x - s * a.y, s * a.x + c * a.y};
}
inline P2 left_normal(P2 d)
{
    return {-d.y, d.x};
}
inline P2 midpoint(P2 a, P2 b)
{
    return 0.5 * (a + b);
}
// The asin of a ratio that rounding (or damaged data) may carry past 1.
inline double safe_asin(double r)
{
    if (!(r > -1.0)) return r < 0.0 ? -M_PI_2 : 0.0; // also NaN
    return r >= 1.0 ? M_PI_2 : std::asin(r);
}
// Six doubles: start, end, centre.
inline void put_points(double out[6], P2 start, P2 end, P2 centre = {})
{
    out[0] = start.x, out[1] = start.y, out[2] = end.x, out[3] = end.y;
    out[4] = centre.x, out[5] = centre.y;
}
inline P2 point_at(const double* p)
{
    return {p[0], p[1]};
}
