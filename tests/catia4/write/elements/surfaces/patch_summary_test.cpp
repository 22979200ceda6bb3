// The patch summary of patchwork surfaces: edge lengths, folded angles
// across inner edges and seams, seam gaps, display counts with and without
// mid-lines, boxes and margins, degenerate sides, and the helpers.
#include <cmath>
#include <cstring>

#include "catia4/write/elements/surfaces/patch_summary.h"
#include "catia4/write/model/file_ops.h"
#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/elements/surfaces/surface_test_support.h"

namespace {

using namespace surface_test;

const double kPi = 4.0 * std::atan(1.0);

// The summary of a native packed surface, and the surface completed.
struct Summary {
    std::vector<unsigned char> units;
    int status = 0;
    explicit Summary(unsigned char* packed)
    {
        unsigned char* s = nullptr;
        int n = 0;
        status = build_patch_summary_catia(packed, &s, &n);
        if (s != nullptr) units.assign(s, s + 8 * size_t(n));
        std::free(s);
    }
    float single(int patch, int unit, int half) const
    {
        float f;
        std::memcpy(&f, units.data() + 64 * size_t(patch) + 8 * size_t(unit) + 4 * size_t(half), 4);
        return f;
    }
    double length(int patch, int unit) const
    {
        double d;
        std::memcpy(&d, units.data() + 64 * size_t(patch) + 8 * size_t(unit), 8);
        return d;
    }
};

int count_u(const unsigned char* packed, int k)
{
    int16_t v;
    std::memcpy(&v, packed + packed_patch_byte_catia(packed, k) + CATIA_PATCH_COUNT_U_BYTE, 2);
    return v;
}

std::vector<float> box_of(const unsigned char* packed, int64_t byte)
{
    std::vector<float> b(6);
    std::memcpy(b.data(), packed + byte, 24);
    return b;
}

// A bicubic patch (c = d = 4) from its 16 Bezier poles (u fastest).
std::vector<double> bicubic_from_poles(const std::vector<Vec3>& poles)
{
    // Power basis of a cubic Bezier: c0 = P0, c1 = 3(P1 - P0), c2 = 3(P2 - 2P1 + P0),
    // c3 = P3 - 3P2 + 3P1 - P0; applied along u, then along v.
    const double m[4][4] = {{1, 0, 0, 0}, {-3, 3, 0, 0}, {3, -6, 3, 0}, {-1, 3, -3, 1}};
    std::vector<double> c(48, 0.0);
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k < 4; ++k)
            for (int j = 0; j < 4; ++j)
                for (int l = 0; l < 4; ++l) {
                    const Vec3& p = poles[size_t(l * 4 + j)];
                    const double f = m[i][j] * m[k][l];
                    c[3 * size_t(k * 4 + i)] += f * p.x;
                    c[3 * size_t(k * 4 + i) + 1] += f * p.y;
                    c[3 * size_t(k * 4 + i) + 2] += f * p.z;
                }
    return c;
}

// A quarter of a cylinder of radius 2 along z (height 3), from angle q pi/2;
// u runs round, v along z.
std::vector<double> quarter_cylinder(int q)
{
    const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0), a0 = q * kPi / 2;
    const double ca = std::cos(a0), sa = std::sin(a0);
    auto rotate = [&](double x, double y) {
        return Vec3{2 * (ca * x - sa * y), 2 * (sa * x + ca * y), 0};
    };
    const Vec3 arc[4] = {rotate(1, 0), rotate(1, k), rotate(k, 1), rotate(0, 1)};
    std::vector<Vec3> poles;
    for (int l = 0; l < 4; ++l)
        for (int j = 0; j < 4; ++j) poles.push_back({arc[j].x, arc[j].y, l * 1.0});
    return bicubic_from_poles(poles);
}

class PatchSummary : public ElementTest {};

TEST_F(PatchSummary, APlanarPatchHasNoFoldAndGapsOfItsWidthAndHeight)
{
    Packed p(1, 1, 2, 2, bilinear({1, 2, 3}, {4, 0, 0}, {0, 3, 0}, {0, 0, 0}));
    const Summary s(p.bytes);
    ASSERT_EQ(s.status, 0);
    ASSERT_EQ(s.units.size(), 64u);
    EXPECT_FLOAT_EQ(s.single(0, 0, 0), 4.0f); // across u: the width
    EXPECT_FLOAT_EQ(s.single(0, 0, 1), 4.0f);
    EXPECT_FLOAT_EQ(s.single(0, 2, 0), 3.0f); // across v: the height
    for (int unit : {1, 3})
        for (int half : {0, 1}) EXPECT_EQ(s.single(0, unit, half), 0.0f);
    const double lengths[4] = {3, 3, 4, 4}; // u = 0, u = 1, v = 0, v = 1
    for (int e = 0; e < 4; ++e) EXPECT_NEAR(s.length(0, 4 + e), lengths[e], 1e-12) << e;
}

TEST_F(PatchSummary, ACylinderClosedInUHasNoGapOrFoldAcrossItsSeam)
{
    std::vector<double> c;
    for (int q = 0; q < 4; ++q) {
        const std::vector<double> quarter = quarter_cylinder(q);
        c.insert(c.end(), quarter.begin(), quarter.end());
    }
    Packed p(4, 1, 4, 4, c);
    const Summary s(p.bytes);
    ASSERT_EQ(s.status, 0);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(s.single(i, 1, 0), 0.0, 1e-6);      // normals across u = 1
        EXPECT_NEAR(s.single(i, 1, 1), 0.0, 1e-6);      // cross-boundary derivatives
        EXPECT_NEAR(s.length(i, 6), 2 * kPi / 2, 1e-3); // a quarter arc of radius 2
    }
    EXPECT_NEAR(s.single(3, 0, 0), 0.0, 1e-6); // the seam in u closes
    EXPECT_EQ(s.single(0, 0, 0), 0.0f);        // only the last column has a seam gap
    EXPECT_NEAR(s.single(0, 2, 0), 3.0, 1e-6); // open in v: its height
}

TEST_F(PatchSummary, AFoldOfARightAngleStaysButALonePatchsSeamDoesNot)
{
    // Two patches meeting at x = 1: the first flat, the second standing up.
    std::vector<double> c = bilinear({0, 0, 0}, {1, 0, 0}, {0, 2, 0}, {0, 0, 0});
    const std::vector<double> wall = bilinear({1, 0, 0}, {0, 0, 1}, {0, 2, 0}, {0, 0, 0});
    c.insert(c.end(), wall.begin(), wall.end());
    Packed two(2, 1, 2, 2, c);
    const Summary s(two.bytes);
    EXPECT_NEAR(s.single(0, 1, 0), kPi / 2, 1e-6);
    EXPECT_NEAR(s.single(0, 1, 1), kPi / 2, 1e-6);

    // A quarter cylinder bent along v: its normals at v = 0 and v = 1 are
    // perpendicular, and so are its derivatives there; only the normals'
    // angle of a lone patch is taken as 0.
    std::vector<Vec3> poles;
    const double k = 4.0 / 3.0 * (std::sqrt(2.0) - 1.0);
    const Vec3 arc[4] = {{1, 0, 0}, {1, k, 0}, {k, 1, 0}, {0, 1, 0}};
    for (int l = 0; l < 4; ++l)
        for (int j = 0; j < 4; ++j) poles.push_back({arc[l].x, arc[l].y, double(j)});
    Packed bent(1, 1, 4, 4, bicubic_from_poles(poles));
    const Summary b(bent.bytes);
    EXPECT_EQ(b.single(0, 3, 0), 0.0f);
    EXPECT_NEAR(b.single(0, 3, 1), kPi / 2, 1e-6);
}

TEST_F(PatchSummary, AnglesFoldIntoAQuarterTurnAndANullVectorIsAtRightAngles)
{
    const double cases[][2] = {
        {0, 0},   {kPi / 4, kPi / 4},     {kPi / 2, kPi / 2},    {3 * kPi / 4, kPi / 4},
        {kPi, 0}, {3 * kPi / 2, kPi / 2}, {7 * kPi / 4, kPi / 4}};
    for (const auto& c : cases) EXPECT_NEAR(fold_normal_angle(c[0]), c[1], 1e-15) << c[0];
    const struct {
        Vec3 a, b;
        double angle;
    } vectors[] = {{{1, 0, 0}, {2, 0, 0}, 0},          {{1, 0, 0}, {-3, 0, 0}, kPi},
                   {{1, 1, 0}, {-1, 1, 0}, kPi / 2},   {{0, 0, 0}, {1, 0, 0}, kPi / 2},
                   {{1e-5, 0, 0}, {1, 0, 0}, kPi / 2}, // squared length 1e-10: null
                   {{1, 0, 0}, {1, 1e-9, 0}, 0}};
    for (const auto& v : vectors) {
        double angle = -1;
        vec_angle_catia(v.a, v.b, &angle);
        EXPECT_NEAR(angle, v.angle, 1e-12);
    }
}

TEST_F(PatchSummary, SmallGridsCountTheirMidLinesToo)
{
    // Flat edges, a bulge of 2 in the middle: z = 32 u (1 - u) v (1 - v).
    auto bulges = [](int a, int b) {
        std::vector<double> c;
        for (int i = 0; i < a; ++i)
            for (int j = 0; j < b; ++j) {
                std::vector<double> patch(3 * 9, 0.0);
                patch[0] = 10.0 * i;
                patch[1] = 10.0 * j;
                patch[3 * 1] = 10.0;      // u
                patch[3 * 3 + 1] = 10.0;  // v
                patch[3 * 4 + 2] = 32.0;  // u v
                patch[3 * 5 + 2] = -32.0; // u^2 v
                patch[3 * 7 + 2] = -32.0; // u v^2
                patch[3 * 8 + 2] = 32.0;  // u^2 v^2
                c.insert(c.end(), patch.begin(), patch.end());
            }
        return c;
    };
    Packed five(5, 5, 3, 3, bulges(5, 5)), slim(3, 10, 3, 3, bulges(3, 10));
    ASSERT_EQ(Summary(five.bytes).status, 0);
    ASSERT_EQ(Summary(slim.bytes).status, 0);
    // A straight edge of 10 in steps of 15: 2; the mid-line's bend more.
    for (int k = 0; k < 25; ++k) EXPECT_EQ(count_u(five.bytes, k), 2) << k;
    for (int k = 0; k < 30; ++k) EXPECT_GT(count_u(slim.bytes, k), 2) << k;
}

TEST_F(PatchSummary, BoxesTakeTheMarginOnceForAPatchAndTwiceForTheSurface)
{
    units_factor = 2.0; // a margin of 0.1
    std::vector<double> c = bilinear({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
    const std::vector<double> second = bilinear({1, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0.5});
    c.insert(c.end(), second.begin(), second.end());
    Packed p(2, 1, 2, 2, c);
    ASSERT_EQ(Summary(p.bytes).status, 0);
    const std::vector<float> first_box = box_of(p.bytes, packed_patch_byte_catia(p.bytes, 0) + 16);
    const std::vector<float> second_box = box_of(p.bytes, packed_patch_byte_catia(p.bytes, 1) + 16);
    const std::vector<float> surface = box_of(p.bytes, 8);
    const double m = 0.1;
    const double expected[3][6] = {{-m, 1 + m, -m, 1 + m, -m, m},
                                   {1 - m, 2 + m, -m, 1 + m, -m, 0.5 + m},
                                   {-2 * m, 2 + 2 * m, -2 * m, 1 + 2 * m, -2 * m, 0.5 + 2 * m}};
    const std::vector<float>* boxes[3] = {&first_box, &second_box, &surface};
    for (int b = 0; b < 3; ++b)
        for (int i = 0; i < 6; ++i) EXPECT_NEAR((*boxes[b])[i], expected[b][i], 1e-6) << b << i;
}

TEST_F(PatchSummary, ADegenerateSideTakesItsNormalsFromJustInside)
{
    // Two flat fans from an apex at v = 0: the v = 0 sides have no normal,
    // the ones just inside are parallel to those at v = 1.
    std::vector<double> c;
    for (int i = 0; i < 2; ++i) {
        // P(u, v) = apex + v (Q(u) - apex), Q(u) = (i + u, 4, 0), apex (1, 0, 0).
        const std::vector<double> fan = bilinear({1, 0, 0}, {0, 0, 0}, {i - 1.0, 4, 0}, {1, 0, 0});
        c.insert(c.end(), fan.begin(), fan.end());
    }
    Packed p(2, 1, 2, 2, c);
    const Summary s(p.bytes);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(s.single(i, 3, 0), 0.0f) << i; // normals v = 1 against those at v = 0.01
        EXPECT_EQ(s.single(i, 3, 1), 0.0f) << i; // and the derivatives there
        EXPECT_EQ(s.length(i, 6), 0.0) << i;     // the side of no length
    }
}

TEST_F(PatchSummary, NoRoomForTheSummaryIsReportedWithTheCounts)
{
    open();
    Packed p(2, 3, 2, 2, std::vector<double>(6 * 12, 0.0));
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    const Summary s(p.bytes);
    reset_catia_file_faults();
    EXPECT_EQ(s.status, CATIA_RECORD_NO_MEMORY);
    EXPECT_NE(captured().find("Error: Failed to malloc memory for surface srec5 ni 2 nj 3\n"),
              std::string::npos);
}

TEST_F(PatchSummary, PatchesEvaluateByHornerWithTheirDerivatives)
{
    // x = 1 + 2u + 3v + 4uv^2 (c = 2, d = 3), y = u^2... kept simple: y = z = 0.
    const double x[6] = {1, 2, 3, 0, 0, 4}, zero[6] = {};
    const Catia_Patch patch{2, 3, x, zero, zero};
    Vec3 p, su, sv;
    eval_patch_point_derivs(patch, 0.5, 2.0, &p, &su, &sv);
    EXPECT_DOUBLE_EQ(p.x, 1 + 1 + 6 + 4 * 0.5 * 4);
    EXPECT_DOUBLE_EQ(su.x, 2 + 4 * 4);
    EXPECT_DOUBLE_EQ(sv.x, 3 + 8 * 0.5 * 2);
    eval_patch_point(patch, 0.5, 2.0, &p);
    EXPECT_DOUBLE_EQ(p.x, 16.0);
}

} // namespace
