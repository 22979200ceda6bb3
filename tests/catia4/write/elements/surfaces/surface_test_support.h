// Fixtures of the surface element tests: psurfaces made from a few poles,
// packed surfaces from power-basis patches, and the sub-records of a
// written surface record.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "catia4/write/elements/surfaces/patch_summary.h"
#include "catia4/write/elements/surfaces/surface_patchwork.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "tests/catia4/write/elements/element_test_support.h"

namespace surface_test {

using namespace element_test;

// A psurface owned by the test.
struct Psurface {
    GCO_Psurface* ps = nullptr;
    Psurface() = default;
    explicit Psurface(GCO_Psurface* p) : ps(p) {}
    Psurface(Psurface&& o) noexcept : ps(o.ps) { o.ps = nullptr; }
    Psurface& operator=(Psurface&& o) noexcept
    {
        std::swap(ps, o.ps);
        return *this;
    }
    ~Psurface() { free_psurface(&ps); }
};

// Kind z or s from poles of (x, y, z, w).
inline Psurface polynomial_psurface(char kind, int du, int dv, int ncols, int nrows,
                                    const std::vector<double>& points)
{
    return Psurface(
        create_psurface(kind == 'z' ? 801 : 800, du, dv, ncols, nrows, points.data(), 0.0));
}

// Kind n from poles of (x, y, z, w) and stored knots.
inline Psurface nurbs_psurface(int du, int dv, int ncols, int nrows,
                               const std::vector<double>& points, const std::vector<double>& uknots,
                               const std::vector<double>& vknots, int rational = 0,
                               const double* origin = nullptr)
{
    const double zero[3] = {0, 0, 0};
    return Psurface(create_psurface(802, du, dv, ncols, nrows, points.data(), 0.0, uknots.data(),
                                    vknots.data(), origin ? origin : zero, 0, 0, rational, 0, 0, 0,
                                    0));
}

// A grid of poles (x, y, z, w) from a function of the column and row.
template <typename Pole>
std::vector<double> pole_grid(int ncols, int nrows, Pole pole)
{
    std::vector<double> points;
    for (int r = 0; r < nrows; ++r)
        for (int c = 0; c < ncols; ++c) {
            const std::vector<double> p = pole(c, r);
            points.insert(points.end(), p.begin(), p.end());
        }
    return points;
}

// A packed surface owned by the test.
struct Packed {
    unsigned char* bytes = nullptr;
    Packed(int a, int b, int c, int d, const std::vector<double>& coefficients)
    {
        bytes = static_cast<unsigned char*>(
            std::calloc(static_cast<size_t>(packed_surface_units_catia(a, b, c, d)), 8));
        pack_surface_catia(a, b, c, d, coefficients.data(), bytes);
    }
    ~Packed() { std::free(bytes); }
    Packed(const Packed&) = delete;
    Packed& operator=(const Packed&) = delete;
};

// Coefficients of a bilinear patch a00 + a10 u + a01 v + a11 u v, each a point.
inline std::vector<double> bilinear(const Vec3& a00, const Vec3& a10, const Vec3& a01,
                                    const Vec3& a11)
{
    return {a00.x, a00.y, a00.z, a10.x, a10.y, a10.z, a01.x, a01.y, a01.z, a11.x, a11.y, a11.z};
}

// Patch k of a native packed surface, its coefficients copied out.
struct Packed_Patch {
    std::vector<double> coefficients;
    Catia_Patch patch;
    Packed_Patch(const unsigned char* packed, int k)
    {
        const int64_t at = packed_patch_byte_catia(packed, k);
        int16_t c, d;
        std::memcpy(&c, packed + at + CATIA_PATCH_C_BYTE, 2);
        std::memcpy(&d, packed + at + CATIA_PATCH_D_BYTE, 2);
        coefficients.resize(3 * size_t(c) * d);
        std::memcpy(coefficients.data(), packed + at + CATIA_PATCH_COEFFICIENTS_BYTE,
                    8 * coefficients.size());
        const size_t block = size_t(c) * d;
        patch = {c, d, coefficients.data(), coefficients.data() + block,
                 coefficients.data() + 2 * block};
    }
    Vec3 at(double u, double v) const
    {
        Vec3 p;
        eval_patch_point(patch, u, v, &p);
        return p;
    }
};

inline int packed_count(const unsigned char* packed, int byte)
{
    int16_t v;
    std::memcpy(&v, packed + byte, 2);
    return v;
}

// A packed surface made by the converters, freed with the test.
struct Converted_Packed {
    unsigned char* packed = nullptr;
    int status = 0;
    Converted_Packed() = default;
    Converted_Packed(Converted_Packed&& o) noexcept : packed(o.packed), status(o.status)
    {
        o.packed = nullptr;
    }
    Converted_Packed(const Converted_Packed&) = delete;
    Converted_Packed& operator=(const Converted_Packed&) = delete;
    ~Converted_Packed() { std::free(packed); }
    int a() const { return packed_count(packed, CATIA_SURFACE_A_BYTE); }
    int b() const { return packed_count(packed, CATIA_SURFACE_B_BYTE); }
    int c(int k = 0) const
    {
        return packed_count(packed, int(packed_patch_byte_catia(packed, k)) + CATIA_PATCH_C_BYTE);
    }
    int d(int k = 0) const
    {
        return packed_count(packed, int(packed_patch_byte_catia(packed, k)) + CATIA_PATCH_D_BYTE);
    }
};

inline double gap(const Vec3& a, const Vec3& b)
{
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) +
                     (a.z - b.z) * (a.z - b.z));
}

inline Vec3 surface_point(const GCO_Psurface* ps, double u, double v)
{
    const double uv[2] = {u, v};
    double p[3] = {0, 0, 0};
    EXPECT_EQ(eval_psurface_pts(ps, 1, uv, p), 0);
    return {p[0], p[1], p[2]};
}

// The largest gap between the packed patches and the psurface, patch (i, j)
// covering [ubreaks[i], ubreaks[i + 1]] x [vbreaks[j], vbreaks[j + 1]];
// 6 x 6 samples a patch.
inline double largest_patch_gap(const unsigned char* packed, const GCO_Psurface* ps,
                                const std::vector<double>& ubreaks,
                                const std::vector<double>& vbreaks)
{
    const int a = packed_count(packed, CATIA_SURFACE_A_BYTE);
    const int b = packed_count(packed, CATIA_SURFACE_B_BYTE);
    EXPECT_EQ(a + 1, int(ubreaks.size()));
    EXPECT_EQ(b + 1, int(vbreaks.size()));
    double worst = 0.0;
    for (int i = 0; i < a && i + 1 < int(ubreaks.size()); ++i)
        for (int j = 0; j < b && j + 1 < int(vbreaks.size()); ++j) {
            const Packed_Patch p(packed, i * b + j);
            for (int s = 0; s <= 5; ++s)
                for (int t = 0; t <= 5; ++t) {
                    const double u = s / 5.0, v = t / 5.0;
                    const Vec3 q = surface_point(ps, ubreaks[i] + u * (ubreaks[i + 1] - ubreaks[i]),
                                                 vbreaks[j] + v * (vbreaks[j + 1] - vbreaks[j]));
                    worst = std::max(worst, gap(p.at(u, v), q));
                }
        }
    return worst;
}

// The sub-records of a written record by kind (the first of each).
inline const Subrecord* kind_of(const std::vector<Subrecord>& subs, int kind)
{
    for (const Subrecord& s : subs)
        if (s.kind == kind) return &s;
    return nullptr;
}

inline std::vector<int> kinds(const std::vector<Subrecord>& subs)
{
    std::vector<int> k;
    for (const Subrecord& s : subs) k.push_back(s.kind);
    return k;
}

} // namespace surface_test
