// Plane and psurface records built from NX's plane and B-surface data: the in-plane axis chosen
// from the normal, the plane's constant, and the poles, weights, knots and closed directions of
// the psurface.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_eval.h"
#include "nx/read/surface_records.h"

namespace {

constexpr double TOL = 1e-12;

void expect_vec(const Vec3& v, double x, double y, double z)
{
    EXPECT_NEAR(v.x, x, TOL);
    EXPECT_NEAR(v.y, y, TOL);
    EXPECT_NEAR(v.z, z, TOL);
}

// Store allocations fail after `count` more for the life of the object.
struct Allocation_Limit {
    explicit Allocation_Limit(long count) { gco_fail_allocations_after(count); }
    ~Allocation_Limit() { gco_fail_allocations_after(-1); }
};

struct Axis_Case {
    double normal[3];
    double axis[3]; // before normalising
};

TEST(Plane_X_Axis, DropsTheSmallestComponentWithTiesGoingToZThenY)
{
    const Axis_Case cases[] = {
        {{0, 0, 1}, {-1, 0, 0}}, // |y| <= |x|, |y| < |z|: y dropped
        {{1, 1, 1}, {-1, 1, 0}}, // all equal: z dropped
        {{1, 2, 3}, {0, -3, 2}}, // x smallest
        {{3, 1, 2}, {-2, 0, 3}}, // y smallest
        {{2, 3, 1}, {-3, 2, 0}}, // z smallest
        {{1, 1, 2}, {-2, 0, 1}}, // x = y below z: y dropped
        {{2, 1, 1}, {-1, 2, 0}}, // y = z below x: z dropped
        {{1, 2, 2}, {0, -2, 2}}, // x below y = z: x dropped
        {{0, -5, 0}, {5, 0, 0}}, // only y: z dropped
        {{-4, 0, 0}, {0, -4, 0}},
    };
    for (const Axis_Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal[0] << "," << c.normal[1] << "," << c.normal[2]);
        double axis[3] = {9, 9, 9};
        ASSERT_EQ(plane_x_axis_from_normal(c.normal, axis), 0);
        const double len =
            std::sqrt(c.axis[0] * c.axis[0] + c.axis[1] * c.axis[1] + c.axis[2] * c.axis[2]);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(axis[i], c.axis[i] / len, TOL);
        EXPECT_NEAR(axis[0] * c.normal[0] + axis[1] * c.normal[1] + axis[2] * c.normal[2], 0, TOL);
    }
}

TEST(Plane_X_Axis, RefusesANormalWithoutDirection)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double normals[][3] = {{0, 0, 0}, {1e-11, 0, 0}, {0, 0, 5e-11}, {nan, 1, 0}, {0, inf, 1}};
    for (const auto& n : normals) {
        double axis[3] = {7, 7, 7};
        EXPECT_EQ(plane_x_axis_from_normal(n, axis), -1) << n[0] << "," << n[1] << "," << n[2];
        EXPECT_EQ(axis[0], 7);
    }
    double axis[3];
    EXPECT_EQ(plane_x_axis_from_normal(nullptr, axis), -1);
}

TEST(Plane_Record, KeepsTheNormalAsGivenAndCrossesItWithTheAxis)
{
    const double origin[3] = {1, 2, 3};
    const double normal[3] = {0, 0, 2};
    void* record = nullptr;
    ASSERT_EQ(build_plane_record_ug(origin, normal, &record), 0);
    GCO_Plane* p = static_cast<GCO_Plane*>(record);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->record_type, 22);
    EXPECT_EQ(p->a, 0);
    EXPECT_EQ(p->b, 0);
    EXPECT_EQ(p->c, 2);
    EXPECT_EQ(p->d, -6); // -(normal . origin)
    expect_vec(p->org, 1, 2, 3);
    expect_vec(p->uvec, -1, 0, 0);
    expect_vec(p->vvec, 0, -2, 0); // as long as the normal
    free_plane(&p);
}

TEST(Plane_Record, SlopedPlaneHoldsItsOriginAndAxesInThePlane)
{
    const double origin[3] = {4, -1, 2};
    const double normal[3] = {1, 1, 1};
    void* record = nullptr;
    ASSERT_EQ(build_plane_record_ug(origin, normal, &record), 0);
    GCO_Plane* p = static_cast<GCO_Plane*>(record);
    EXPECT_DOUBLE_EQ(p->d, -5);
    const double r = 1 / std::sqrt(2.0);
    expect_vec(p->uvec, -r, r, 0);
    // (1, 1, 1) x (-1, 1, 0) / sqrt 2
    expect_vec(p->vvec, -r, -r, 2 * r);
    free_plane(&p);
}

TEST(Plane_Record, FailuresStoreNothing)
{
    const double origin[3] = {1, 2, 3};
    const double zero[3] = {0, 0, 0};
    const double normal[3] = {0, 1, 0};
    int sentinel = 0;
    void* record = &sentinel;
    EXPECT_EQ(build_plane_record_ug(origin, zero, &record), -2);
    EXPECT_EQ(build_plane_record_ug(nullptr, normal, &record), -2);
    EXPECT_EQ(build_plane_record_ug(origin, normal, nullptr), -2);
    EXPECT_EQ(record, &sentinel);
    {
        Allocation_Limit none(0);
        EXPECT_EQ(build_plane_record_ug(origin, normal, &record), -1);
    }
    EXPECT_EQ(record, &sentinel);
}

// NX's form of a net: each point times its weight, then the weight; u fastest.
std::vector<double> weighted(const std::vector<std::array<double, 4>>& points)
{
    std::vector<double> out;
    for (const auto& p : points)
        for (int k = 0; k < 4; ++k) out.push_back(k < 3 ? p[k] * p[3] : p[3]);
    return out;
}

struct Bsurface {
    GCO_Psurface* ps = nullptr;
    ~Bsurface() { free_psurface(&ps); }
    int build(int pu, int pv, int ou, int ov, int cu, int cv, const std::vector<double>& ku,
              const std::vector<double>& kv, const std::vector<double>& poles)
    {
        void* record = nullptr;
        const int r = build_bsurface_record_ug(pu, pv, ou, ov, cu, cv, ku.data(), kv.data(),
                                               poles.data(), &record);
        ps = static_cast<GCO_Psurface*>(record);
        return r;
    }
    // The surface's point at (u, v), in model coordinates.
    std::array<double, 3> at(double u, double v) const
    {
        const double uv[2] = {u, v};
        std::array<double, 3> p{};
        EXPECT_EQ(eval_psurface_pts(ps, 1, uv, p.data()), 0);
        return p;
    }
};

void expect_point(const std::array<double, 3>& p, double x, double y, double z)
{
    EXPECT_NEAR(p[0], x, 1e-9);
    EXPECT_NEAR(p[1], y, 1e-9);
    EXPECT_NEAR(p[2], z, 1e-9);
}

TEST(Bsurface_Record, PolesRelativeToTheFirstUFastestAndEqualWeightsNotRational)
{
    // 3 x 2 bilinear-in-v, quadratic-in-u net of weight 2 everywhere.
    const std::vector<std::array<double, 4>> pts = {{0, 0, 0, 2}, {1, 0, 1, 2}, {2, 0, 0, 2},
                                                    {0, 3, 0, 2}, {1, 3, 1, 2}, {2, 3, 0, 2}};
    Bsurface s;
    ASSERT_EQ(s.build(3, 2, 3, 2, 0, 0, {0, 0, 0, 1, 1, 1}, {0, 0, 1, 1}, weighted(pts)), 0);
    ASSERT_NE(s.ps, nullptr);
    EXPECT_EQ(s.ps->record_type, 7);
    EXPECT_EQ(s.ps->kind, 'n');
    EXPECT_EQ(s.ps->degree_u, 2);
    EXPECT_EQ(s.ps->degree_v, 1);
    EXPECT_EQ(s.ps->ncols, 3);
    EXPECT_EQ(s.ps->nrows, 2);
    EXPECT_EQ(s.ps->rational, 0);
    EXPECT_EQ(s.ps->uclosed, 0);
    EXPECT_EQ(s.ps->vclosed, 0);
    // The origin is the first pole as NX stores it (times its weight); the poles are taken from
    // it, so that origin + pole is the point.
    expect_vec(s.ps->origin, 0, 0, 0);
    const double* row1 = s.ps->rows[1];
    EXPECT_DOUBLE_EQ(row1[4 * 1 + 0], 1); // pole (u 1, v 1)
    EXPECT_DOUBLE_EQ(row1[4 * 1 + 1], 3);
    EXPECT_DOUBLE_EQ(row1[4 * 1 + 2], 1);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(s.ps->rows[r][4 * c + 3], 1);
    // Knots from the second value on: degree + poles - 1 of them.
    EXPECT_EQ(s.ps->uknots[0], 0);
    EXPECT_EQ(s.ps->uknots[3], 1);
    EXPECT_EQ(s.ps->vknots[0], 0);
    EXPECT_EQ(s.ps->vknots[1], 1);
    expect_point(s.at(0, 0), 0, 0, 0);
    expect_point(s.at(1, 1), 2, 3, 0);
    expect_point(s.at(0.5, 0), 1, 0, 0.5); // (0 + 2 + 0) / 4 in z
}

TEST(Bsurface_Record, FirstPoleOfWeightOneIsTheOrigin)
{
    const std::vector<std::array<double, 4>> pts = {
        {5, 6, 7, 1}, {8, 6, 7, 1}, {5, 9, 7, 1}, {8, 9, 10, 1}};
    Bsurface s;
    ASSERT_EQ(s.build(2, 2, 2, 2, 0, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, weighted(pts)), 0);
    expect_vec(s.ps->origin, 5, 6, 7);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(s.ps->rows[0][k], 0);
    EXPECT_EQ(s.ps->rows[0][3], 1);
    EXPECT_DOUBLE_EQ(s.ps->rows[1][4 + 2], 3); // (8, 9, 10) - (5, 6, 7)
    expect_point(s.at(1, 1), 8, 9, 10);
}

TEST(Bsurface_Record, AWeightUnlikeTheFirstMakesItRationalRelativeToTheFirst)
{
    const std::vector<std::array<double, 4>> pts = {
        {0, 0, 0, 2}, {4, 0, 0, 4}, {0, 4, 0, 2}, {4, 4, 0, 2}};
    Bsurface s;
    ASSERT_EQ(s.build(2, 2, 2, 2, 0, 0, {0, 0, 1, 1}, {0, 0, 1, 1}, weighted(pts)), 0);
    EXPECT_EQ(s.ps->rational, 1);
    EXPECT_EQ(s.ps->rows[0][4 + 3], 2); // 4 / 2
    EXPECT_EQ(s.ps->rows[1][4 + 3], 1);
    expect_point(s.at(1, 0), 4, 0, 0);
    expect_point(s.at(1, 1), 4, 4, 0);
}

TEST(Bsurface_Record, AClosedDirectionIsCutToItsKnotsOrderLessOneToPoles)
{
    // Uniform unclamped u knots 0..6 (order 3, 4 poles): the surface runs over knots 2..4, and
    // the cut there clamps it (the store then calls it open); v stays as given. The shape over
    // the range keeps its place.
    const std::vector<std::array<double, 4>> pts = {{0, 0, 0, 1}, {1, 0, 2, 1}, {2, 0, 2, 1},
                                                    {3, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 2, 1},
                                                    {2, 1, 2, 1}, {3, 1, 0, 1}};
    const std::vector<double> ku = {0, 1, 2, 3, 4, 5, 6}, kv = {0, 0, 1, 1};
    Bsurface open, closed;
    ASSERT_EQ(open.build(4, 2, 3, 2, 0, 0, ku, kv, weighted(pts)), 0);
    ASSERT_EQ(closed.build(4, 2, 3, 2, 1, 0, ku, kv, weighted(pts)), 0);
    EXPECT_EQ(open.ps->uknots[0], 1);   // as given from the second
    EXPECT_EQ(closed.ps->uknots[0], 0); // cut and re-based
    EXPECT_EQ(closed.ps->vknots[0], 0);
    EXPECT_EQ(closed.ps->vknots[1], 1);
    const double u0 = closed.ps->uknots[0];
    const double u1 = closed.ps->uknots[closed.ps->ncols + closed.ps->degree_u - 2];
    EXPECT_NEAR(u1 - u0, 2, 1e-12); // knots 2 .. 4
    const auto a = open.at(2, 0), b = open.at(4, 1), m = open.at(3, 0.5);
    const auto ca = closed.at(u0, 0), cb = closed.at(u1, 1), cm = closed.at((u0 + u1) / 2, 0.5);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(ca[k], a[k], 1e-9);
        EXPECT_NEAR(cb[k], b[k], 1e-9);
        EXPECT_NEAR(cm[k], m[k], 1e-9);
    }
}

TEST(Bsurface_Record, BothFlagsAreKeptWhereTheRangeIsTheWholeSurface)
{
    // Clamped knots: the range from knot order - 1 to knot poles is the whole surface, so
    // nothing is cut and the flags stay as NX gave them.
    const std::vector<std::array<double, 4>> pts = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    Bsurface s;
    ASSERT_EQ(s.build(2, 2, 2, 2, 1, 1, {0, 0, 1, 1}, {0, 0, 2, 2}, weighted(pts)), 0);
    EXPECT_EQ(s.ps->uclosed, 1);
    EXPECT_EQ(s.ps->vclosed, 1);
    EXPECT_EQ(s.ps->vknots[1], 2);
    expect_point(s.at(1, 2), 1, 1, 0);
}

TEST(Bsurface_Record, AClosedDirectionWithoutARangeCannotBeCut)
{
    // Order 3 over 3 poles in u with knots 0 0 1 1 2 2: knots 2 and 3 are both 1.
    std::vector<std::array<double, 4>> pts;
    for (int v = 0; v < 2; ++v)
        for (int u = 0; u < 3; ++u) pts.push_back({double(u), double(v), 0, 1});
    int sentinel = 0;
    void* record = &sentinel;
    const std::vector<double> ku = {0, 0, 1, 1, 2, 2}, kv = {0, 0, 1, 1};
    const std::vector<double> poles = weighted(pts);
    EXPECT_EQ(
        build_bsurface_record_ug(3, 2, 3, 2, 1, 0, ku.data(), kv.data(), poles.data(), &record),
        -3);
    EXPECT_EQ(record, &sentinel);
    EXPECT_EQ(
        build_bsurface_record_ug(3, 2, 3, 2, 0, 0, ku.data(), kv.data(), poles.data(), &record), 0);
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(record);
    free_psurface(&ps);
}

TEST(Bsurface_Record, FailuresGiveTheirCodeAndStoreNothing)
{
    const std::vector<std::array<double, 4>> pts = {
        {0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
    const std::vector<double> k = {0, 0, 1, 1};
    const std::vector<double> poles = weighted(pts);
    int sentinel = 0;
    auto run = [&](int pu, int pv, int cu, int cv, const std::vector<double>& ku,
                   const std::vector<double>& p, int order_v = 2) {
        void* record = &sentinel;
        const int r = build_bsurface_record_ug(pu, pv, 2, order_v, cu, cv, ku.data(), k.data(),
                                               p.data(), &record);
        EXPECT_EQ(record, &sentinel);
        return r;
    };
    std::vector<double> zero_weight = poles;
    zero_weight[4 * 2 + 3] = 0;
    EXPECT_EQ(run(2, 2, 0, 0, k, zero_weight), -2);
    EXPECT_EQ(run(0, 2, 0, 0, k, poles), -2);
    EXPECT_EQ(run(2, -1, 0, 0, k, poles), -2);
    EXPECT_EQ(run(2, 2, 0, 0, k, poles, 3), -2); // an order above the poles
    EXPECT_EQ(run(2, 2, 0, 0, k, poles, 0), -2);
    {
        Allocation_Limit none(0);
        EXPECT_EQ(run(2, 2, 0, 0, k, poles), -1);
    }
    {
        Allocation_Limit work_only(1);
        EXPECT_EQ(run(2, 2, 0, 0, k, poles), -2);
    }
}

} // namespace
