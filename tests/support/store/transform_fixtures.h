// Transforms, records and a capture of the message log for the tests of the model transforms,
// scaling and extents.
#pragma once

#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "gco/store/records.h"
#include "maths/vecmath.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace transform_test {

using namespace surface_test;

// Rotation rows r (row form: p' = p.R + T) and offset t.
inline Transform4x3 rows(std::initializer_list<double> r, Vec3 t = {0, 0, 0})
{
    Transform4x3 m{};
    int k = 0;
    for (double v : r) {
        m.m[k / 3][k % 3] = v;
        ++k;
    }
    m.m[3][0] = t.x, m.m[3][1] = t.y, m.m[3][2] = t.z;
    return m;
}
inline Transform4x3 identity()
{
    return rows({1, 0, 0, 0, 1, 0, 0, 0, 1});
}
inline Transform4x3 scaling(double s, Vec3 t = {0, 0, 0})
{
    return rows({s, 0, 0, 0, s, 0, 0, 0, s}, t);
}
inline Transform4x3 mirror_x()
{
    return rows({-1, 0, 0, 0, 1, 0, 0, 0, 1});
}
inline Transform4x3 translation(double x, double y, double z)
{
    return scaling(1, {x, y, z});
}
// A turn by a about z: the x axis goes to (cos a, sin a, 0).
inline Transform4x3 turn_z(double a, Vec3 t = {0, 0, 0})
{
    const double c = std::cos(a), s = std::sin(a);
    return rows({c, s, 0, -s, c, 0, 0, 0, 1}, t);
}

inline Vec3 apply(const Transform4x3& m, const Vec3& p)
{
    Vec3 q{};
    for (int j = 0; j < 3; ++j)
        q[j] = p.x * m.m[0][j] + p.y * m.m[1][j] + p.z * m.m[2][j] + m.m[3][j];
    return q;
}

inline double gap(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

template <class T>
T* zeroed(size_t n = 1)
{
    return static_cast<T*>(std::calloc(n, sizeof(T)));
}

inline int32_t* ints(std::initializer_list<int32_t> v)
{
    int32_t* p = zeroed<int32_t>(v.size());
    int k = 0;
    for (int32_t x : v) p[k++] = x;
    return p;
}

// A plain fsol of the given points with one facet holding the given loops.
inline GCO_Fsol* fsol_of(std::initializer_list<double> xyz, std::initializer_list<int32_t> loops,
                         int nloops)
{
    GCO_Fsol* f = create_fsol(2851, (int)(xyz.size() / 3), 1);
    int k = 0;
    for (double v : xyz) f->points[k++] = v;
    f->facets[0].nloops = nloops;
    f->facets[0].loops = ints(loops);
    f->facets[0].normal = Vec3{0, 0, 1};
    return f;
}

// A face on surface surf with one domain of one entry whose (u, v) curve runs from (u0, v0) to
// (u1, v1).
inline GCO_Face* face_with_curve(int surf, double u0, double v0, double u1, double v1)
{
    GCO_Face* f = make_face(surf, {1}, {0});
    f->edgecurve[0] = uv_line(u0, v0, u1, v1);
    return f;
}

// A named double array attribute on the slot.
inline void add_doubles(GCO_Data* slots, int id, int code, const char* name,
                        std::vector<double> values)
{
    GCO_Attributes* a =
        create_attributes(1902, 1, code, 'u', name, 'd', (int)values.size(), values.data());
    add_attribute_record(slots, id, a);
    free_attributes(&a);
}

inline std::vector<double> doubles_of(GCO_Data* slots, int id, int code)
{
    int row = -1;
    if (find_attribute(slots, id, code, &row) != 0) return {};
    const GCO_Attribute& r = slots[id].attributes->rows[row];
    std::vector<double> v;
    for (int i = 0; i < r.nvalues; ++i) v.push_back(r.values[i].d);
    return v;
}

} // namespace transform_test
