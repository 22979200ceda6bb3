// Records and models shared by the tests of the edge refits, the curve
// intersection and the face preparation helpers.
#pragma once

#include <cmath>
#include <string>

#include "fixer/core/fixer_settings.h"
#include "tests/support/fixer/fixer_fixtures.h"

namespace core2_test {

using namespace fixer_test;

// A plane through org spanned by the unit directions u and v.
inline GCO_Plane* plane_at(const Vec3& org, Vec3 u, Vec3 v)
{
    vec_normalise(&u);
    vec_normalise(&v);
    Vec3 n;
    vec_cross(u, v, &n);
    const double O[3] = {org.x, org.y, org.z}, U[3] = {u.x, u.y, u.z}, V[3] = {v.x, v.y, v.z};
    return create_plane(2500, n.x, n.y, n.z, -point_dot(n, org), O, U, V);
}

// The plane z = h with u along x and v along y.
inline GCO_Plane* plane_z(double h)
{
    return plane_at(Vec3{0, 0, h}, Vec3{1, 0, 0}, Vec3{0, 1, 0});
}

// Every message channel open and the fixer's debug switch on while it lives.
struct Debug_Log : Log_Capture {
    Debug_Log()
    {
        progress_log.debug_on = 1;
        progress_log.info_on = 1;
        fix_solid_debug = 1;
    }
    ~Debug_Log() { fix_solid_debug = 0; }
};

inline int count_of(const std::string& text, const std::string& needle)
{
    int n = 0;
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1))
        ++n;
    return n;
}

} // namespace core2_test
