// Surfaces with known geometry for the point inversion tests: rational
// psurfaces of a cylinder, a sphere and a cone (closed seams, poles, an
// apex), and helpers that put a point off a surface along its normal.
#pragma once

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace surface_test {

// The unit circle as 9 rational quadratic poles (x, y, w) on knots 0 .. 4.
struct Circle_Pole {
    double x, y, w;
};
inline std::vector<Circle_Pole> circle_poles()
{
    const double h = std::sqrt(0.5);
    return {{1, 0, 1},   {1, 1, h},  {0, 1, 1},  {-1, 1, h}, {-1, 0, 1},
            {-1, -1, h}, {0, -1, 1}, {1, -1, h}, {1, 0, 1}};
}
inline std::vector<double> circle_knots()
{
    return {0, 0, 1, 1, 2, 2, 3, 3, 4, 4};
}

// Cylinder of radius 1 about z, u around (0 .. 4, closed), v the height 0 .. 1.
inline GCO_Psurface* cylinder_net()
{
    const auto c = circle_poles();
    return make_net(
        2, 1, circle_knots(), {0, 1},
        [c](int i, int j) {
            return std::vector<double>{c[j].x, c[j].y, double(i), c[j].w};
        },
        true);
}

// Unit sphere: u around (0 .. 4, closed), v from the south pole to the north
// pole (0 .. 2); both v sides collapse to a point.
inline GCO_Psurface* sphere_net()
{
    const auto c = circle_poles();
    const double h = std::sqrt(0.5);
    const double r[5] = {0, 1, 1, 1, 0}, z[5] = {-1, -1, 0, 1, 1}, w[5] = {1, h, 1, h, 1};
    return make_net(
        2, 2, circle_knots(), {0, 0, 1, 1, 2, 2},
        [=](int i, int j) {
            return std::vector<double>{r[i] * c[j].x, r[i] * c[j].y, z[i], w[i] * c[j].w};
        },
        true);
}

// Cone with its apex at (0, 0, height) over the unit circle at z = 0: u
// around (0 .. 4), v from the apex (0) to the base (1); the low v side is the
// apex.
inline GCO_Psurface* cone_net(double height = 1.0)
{
    const auto c = circle_poles();
    return make_net(
        2, 1, circle_knots(), {0, 1},
        [c, height](int i, int j) {
            return std::vector<double>{i * c[j].x, i * c[j].y, height * (1.0 - i), c[j].w};
        },
        true);
}

// Unit normal from a 9-double record.
inline void unit_normal(const double* R, double* n)
{
    const double a[3] = {R[3], R[4], R[5]}, b[3] = {R[6], R[7], R[8]};
    n[0] = a[1] * b[2] - a[2] * b[1];
    n[1] = a[2] * b[0] - a[0] * b[2];
    n[2] = a[0] * b[1] - a[1] * b[0];
    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (int k = 0; k < 3; ++k) n[k] /= l;
}

// The point h along the normal from the record's point.
inline void off_surface(const double* R, double h, double* P)
{
    double n[3];
    unit_normal(R, n);
    for (int k = 0; k < 3; ++k) P[k] = R[k] + h * n[k];
}

// An arc of radius r about the point (cx, 0, cz) in the xz plane, angles
// measured from +x towards +z.
inline GCO_Conic* xz_arc(double cx, double cz, double r, double a0, double a1)
{
    const double orient[9] = {1, 0, 0, 0, 0, -1, 0, 1, 0}, vertex[3] = {cx, cz, 0};
    return create_conic(200, vertex, r, a0, a1, orient);
}

// A cubic kind n pcurve through the given poles (x, y, z) on uniform knots.
inline GCO_Pcurve* cubic_pcurve(const std::vector<std::vector<double>>& poles)
{
    std::vector<double> pts;
    for (const auto& p : poles) pts.insert(pts.end(), {p[0], p[1], p[2], 1.0});
    const int n = static_cast<int>(poles.size());
    const std::vector<double> k = uniform_knots(n, 3);
    const double origin[3] = {0, 0, 0}, ext[2] = {0, double(n - 3)};
    return create_pcurve(702, 3, n, pts.data(), k.data(), origin, 0, ext, 0, 0, 0, 1, 0);
}

// Srevs about the z axis: a line generator in the xz plane, a torus-like arc
// generator (tube radius 0.5 about (2, 0, 0)), a wavy cubic generator.
inline GCO_Srev* srev_line(double x0, double z0, double x1, double z1, double a0 = 0,
                           double a1 = 2 * kPi)
{
    return srev_about_z(GCO_STRING, line_string(x0, 0, z0, x1, 0, z1), a0, a1);
}
inline GCO_Srev* srev_torus()
{
    return srev_about_z(GCO_CONIC, xz_arc(2, 0, 0.5, -kPi / 2, kPi / 2), 0, 2 * kPi);
}
inline GCO_Srev* srev_cubic()
{
    return srev_about_z(
        GCO_PCURVE, cubic_pcurve({{1, 0, 0}, {1.3, 0, 0.5}, {0.8, 0, 1}, {1.1, 0, 1.5}, {1, 0, 2}}),
        0, 2 * kPi);
}

// A tcyl of the given generator along z from (0, 0, 0) to (0, 0, 2), v 0 .. 2.
inline GCO_Tcyl* tcyl_of(int type, void* curve, double low = 0, double high = 2)
{
    GCO_String* d = line_string(0, 0, 0, 0, 0, 2);
    void* dc = d;
    GCO_Tcyl* t = create_tcylinder(1100, low, high, GCO_STRING, &dc, type, &curve);
    free_string(&d);
    switch (type) {
    case GCO_CONIC: free_conic(reinterpret_cast<GCO_Conic**>(&curve)); break;
    case GCO_STRING: free_string(reinterpret_cast<GCO_String**>(&curve)); break;
    case GCO_PCURVE: free_pcurve(reinterpret_cast<GCO_Pcurve**>(&curve)); break;
    default: break;
    }
    return t;
}
// A circular arc of radius 1 in the xy plane, angles 0 .. 3.
inline GCO_Conic* xy_arc(double a0 = 0, double a1 = 3)
{
    const double orient[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1}, vertex[3] = {0, 0, 0};
    return create_conic(200, vertex, 1.0, a0, a1, orient);
}

// A ruled surface between two generators.
inline GCO_Rsurface* rsurface_of(int jdir, int t1, void* c1, int t2, void* c2)
{
    GCO_Generator* g1 = generator_of(t1, c1);
    GCO_Generator* g2 = generator_of(t2, c2);
    GCO_String* corners = line_string(0, 0, 0, 1, 1, 1);
    GCO_Rsurface* r = create_rsurface(1400, jdir, 0, 0.0, 1.0, &corners, &g1, &g2);
    free_string(&corners);
    free_generator(&g1);
    free_generator(&g2);
    return r;
}

} // namespace surface_test
