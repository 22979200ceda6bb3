// Scenes for the tcyl and plane solvers' tests: a tcyl (or plane) on face 0
// and its neighbours, with the tables filled by hand (srev_fixtures.h), and
// the readings the tests take of a tcyl.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/tcyl_direction.h"
#include "tests/fixer/solvers/srev_fixtures.h"
#include "tests/support/geometry/geom1_fixtures.h"

namespace tcyl_test {

using namespace srev_test;

// A point of the tcyl's directrix.
inline Vec3 directrix_point(const GCO_Tcyl* t, int i)
{
    return v3(static_cast<GCO_String*>(t->directrix->curve)->sections[0].points + 3 * i);
}

inline Vec3 direction_of(const GCO_Tcyl* t)
{
    Vec3 d{};
    double lo, hi;
    tcyl_line_direction(t, &d, &lo, &hi);
    return d;
}

// A flat tcyl: the line g0 -> g1 swept from d0 to d1.
inline GCO_Tcyl* flat_tcyl(const Vec3& g0, const Vec3& g1, const Vec3& d0, const Vec3& d1)
{
    return tcyl_on(d0, d1, GCO_STRING, line_string(g0.x, g0.y, g0.z, g1.x, g1.y, g1.z));
}

// The distance of p from the surface in slot id.
inline double off_surface(GCO_Block* block, int id, const Vec3& p)
{
    const double P[3] = {p.x, p.y, p.z};
    double R[9], uv[2];
    if (project_point_to_surface(P, block->gco_data, id, 1e-12, 0, 1, R, uv) != 0) return 1e9;
    return distance(p, v3(R));
}

// A tcyl T on face 0 with neighbours on faces 1, 2, ...: item k of face 0
// points at neighbour k.
struct Tcyl_Faces : Srev_Faces {
    Tcyl_Faces(GCO_Tcyl* own, const std::vector<std::pair<int, void*>>& neighbours,
               std::vector<constraint_item> items, const std::vector<constraint_item>& points = {})
        : Srev_Faces(GCO_TCYLINDER, own, neighbours, std::move(items), points)
    {}
    GCO_Tcyl* tcyl() { return s.m.rec<GCO_Tcyl>(S); }
    const GCO_Conic* arc() { return static_cast<GCO_Conic*>(tcyl()->generator->curve); }
    // The generator line's point i.
    Vec3 gen(int i)
    {
        return v3(static_cast<GCO_String*>(tcyl()->generator->curve)->sections[0].points + 3 * i);
    }
    // Every vertex of the scene lies on surface id within tol.
    bool vertices_on(int id, double tol)
    {
        for (size_t k = 0; k < s.vertices.size(); ++k)
            if (off_surface(&s.m.b, id, s.at(static_cast<int>(k))) > tol) return false;
        return true;
    }
};

// A plane P on face 0 with neighbours on faces 1, 2, ...
struct Plane_Faces : Srev_Faces {
    Plane_Faces(GCO_Plane* own, const std::vector<std::pair<int, void*>>& neighbours,
                std::vector<constraint_item> items, const std::vector<constraint_item>& points = {})
        : Srev_Faces(GCO_PLANE, own, neighbours, std::move(items), points)
    {}
    GCO_Plane* plane() { return s.m.rec<GCO_Plane>(S); }
};

// The plane record is consistent: (a, b, c) = unit(uvec x vvec), d =
// -(n . org), uvec and vvec orthonormal.
inline ::testing::AssertionResult plane_consistent(const GCO_Plane* p)
{
    Vec3 n;
    vec_cross(p->uvec, p->vvec, &n);
    const double err[] = {std::fabs(n.x - p->a),
                          std::fabs(n.y - p->b),
                          std::fabs(n.z - p->c),
                          std::fabs(p->d + point_dot(n, p->org)),
                          std::fabs(point_dot(p->uvec, p->uvec) - 1.0),
                          std::fabs(point_dot(p->vvec, p->vvec) - 1.0),
                          std::fabs(point_dot(p->uvec, p->vvec))};
    for (double e : err)
        if (e > 1e-12) return ::testing::AssertionFailure() << "plane record off by " << e;
    return ::testing::AssertionSuccess();
}

} // namespace tcyl_test
