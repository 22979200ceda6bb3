// Small hand-built tables and surfaces for the tests of the vertex and edge
// passes: a vertex entry with its own lists, planes through a point with a
// normal, and psurface nets from a point function.
#pragma once

#include <cmath>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/core/fixer_tables.h"
#include "tests/support/fixer/fixer_fixtures.h"

namespace repair_test {

using namespace fixer_test;

// A vertex entry that owns its four lists.
struct Vertex_Entry {
    std::vector<int> surfaces, codes, edges;
    std::vector<double> gaps;
    Vertex_Data v{};
    Vertex_Entry(int vertex, std::vector<int> s, std::vector<int> c, std::vector<int> e,
                 std::vector<double> g = {})
        : surfaces(std::move(s)), codes(std::move(c)), edges(std::move(e)), gaps(std::move(g))
    {
        const size_t n = std::max(surfaces.size(), edges.size());
        surfaces.resize(n, -1);
        codes.resize(n, 0);
        edges.resize(n, -1);
        gaps.resize(n, 0.0);
        v = Vertex_Data{vertex,
                        static_cast<int>(std::count_if(surfaces.begin(), surfaces.end(),
                                                       [](int s) { return s >= 0; })),
                        static_cast<int>(n),
                        surfaces.data(),
                        gaps.data(),
                        codes.data(),
                        edges.data(),
                        0,
                        {-1, -1, -1},
                        {-1, -1}};
    }
    Vertex_Entry(const Vertex_Entry&) = delete;
};

// The plane through P with unit normal n (any u direction square to it).
inline GCO_Plane* plane_at(const Vec3& P, Vec3 n)
{
    vec_normalise(&n);
    const Vec3 a = std::fabs(n.x) < 0.9 ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
    Vec3 u, v;
    vec_cross_unit(a, n, &v, 1e-12);
    vec_cross_unit(v, n, &u, 1e-12);
    const Vec3 b{P.x + u.x, P.y + u.y, P.z + u.z},
        c{P.x + u.x + v.x, P.y + u.y + v.y, P.z + u.z + v.z};
    GCO_Plane* p = plane_through(P, b, c);
    return p;
}

// An edge entry of the tables.
inline Edge_Data edge_entry(int edge, int cls, int s1, int s2, int form1 = 0, int form2 = 0)
{
    return Edge_Data{edge, -1, -1, s1, s2, cls, form1, form2, 0.0, 0.0, 0.0, 0.0, 0.0};
}

// A cubic clamped net of n x n poles over [0, size]^2 in z = f(x, y), knots 0 .. n - 3.
template <class F>
GCO_Psurface* cubic_net(int n, double size, F f, int degree = 3)
{
    const std::vector<double> K = uniform_knots(n, degree);
    return make_net(degree, degree, K, K, [&](int i, int j) {
        const double x = size * j / (n - 1), y = size * i / (n - 1);
        return std::vector<double>{x, y, f(x, y)};
    });
}

// Debug switch and every channel on for one test.
struct Traces : Log_Capture {
    Traces()
    {
        fix_solid_debug = 1;
        progress_log.debug_on = 1;
        progress_log.info_on = 1;
    }
    ~Traces() { fix_solid_debug = 0; }
};

inline double distance(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

} // namespace repair_test
