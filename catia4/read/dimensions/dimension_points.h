// Plane points of the dimension readers, and the turn of a view: R turns a
// point by the view angle b, R' turns it back.
#pragma once

#include <cmath>

struct P2 {
    double x, y;
};
inline P2 operator+(P2 a, P2 b)
{
    return {a.x + b.x, a.y + b.y};
}
inline P2 operator-(P2 a, P2 b)
{
    return {a.x - b.x, a.y - b.y};
}
inline P2 operator*(double s, P2 a)
{
    return {s * a.x, s * a.y};
}
inline double length_of(P2 a)
{
    return std::hypot(a.x, a.y);
}
inline P2 direction(double a)
{
    return {std::cos(a), std::sin(a)};
}

struct View_Turn {
    double c = 1.0, s = 0.0;
    explicit View_Turn(double b) : c(std::cos(b)), s(std::sin(b)) {}
    P2 to_view(P2 p) const { return {p.x * c - p.y * s, p.y * c + p.x * s}; }
    P2 back(P2 p) const { return {p.x * c + p.y * s, p.y * c - p.x * s}; }
};
