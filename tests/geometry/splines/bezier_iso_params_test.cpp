// Crossings of a Bezier piece with an iso line by subdivision of its control
// polygon, and the de Casteljau split under it.
#include "geometry/splines/bezier_iso_params.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A (u, v) piece with the given u values and v = i / a.
std::vector<double> piece(const std::vector<double>& u)
{
    const int a = static_cast<int>(u.size()) - 1;
    std::vector<double> P;
    for (int i = 0; i <= a; ++i) P.insert(P.end(), {u[i], double(i) / a, 0.0});
    return P;
}

std::vector<double> crossings(const std::vector<double>& u, double c, double d, int cap = 50,
                              int* result = nullptr)
{
    const std::vector<double> P = piece(u);
    std::vector<double> out(std::max(cap, 1), -1.0);
    int count = -1;
    const int r = find_bezier_iso_params(P.data(), nullptr, static_cast<int>(u.size()) - 1, 0, c, d,
                                         ISO_COORD_U, cap, &count, out.data());
    if (result) *result = r;
    out.resize(count);
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace

TEST(FindBezierIsoParams, CrossingsTouchesAndRuns)
{
    struct Case {
        const char* what;
        std::vector<double> u;
        double c;
        std::vector<double> want;
    };
    const Case cases[] = {
        {"straight across", {0, 1}, 0.5, {0.5}},
        // u(s) = 0.5 + 10 (s - 0.2)(s - 0.5)(s - 0.8) in Bernstein form
        {"cubic, three times", {-0.3, 1.9, -0.9, 1.3}, 0.5, {0.2, 0.5, 0.8}},
        {"touch at the start", {0.5, 0.7, 0.9, 1.0}, 0.5, {}},
        {"touch at the end", {0.0, 0.2, 0.4, 0.5}, 0.5, {}},
        {"never reaches", {0.0, 0.2, 0.1, 0.3}, 0.5, {}},
        // reaches the line and stays on it to the end
        {"runs along to the end", {0, 1, 1, 1, 1}, 1.0, {}},
        // a degree above the old work space of 24
        {"degree 30 line",
         [] {
             std::vector<double> u(31);
             for (int i = 0; i <= 30; ++i) u[i] = i / 30.0;
             return u;
         }(),
         0.5,
         {0.5}},
    };
    for (const Case& k : cases) {
        const std::vector<double> got = crossings(k.u, k.c, 1e-7);
        ASSERT_EQ(got.size(), k.want.size()) << k.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], k.want[i], 1e-6) << k.what;
    }
}

TEST(FindBezierIsoParams, ListCapacityIsTheCallers)
{
    int r = 0;
    const std::vector<double> two = crossings({-0.3, 1.9, -0.9, 1.3}, 0.5, 1e-7, 2, &r);
    EXPECT_EQ(two.size(), 2u);
    EXPECT_EQ(r, -1) << "a crossing did not fit";
    crossings({-0.3, 1.9, -0.9, 1.3}, 0.5, 1e-7, 3, &r);
    EXPECT_EQ(r, 0);
    // no tolerance, no search
    EXPECT_TRUE(crossings({0, 1}, 0.5, 0.0).empty());
    // the v coordinate
    const std::vector<double> P = piece({0, 0, 0});
    double out[4];
    int count = 0;
    EXPECT_EQ(
        find_bezier_iso_params(P.data(), nullptr, 2, 0, 0.25, 1e-7, ISO_COORD_V, 4, &count, out),
        0);
    ASSERT_EQ(count, 1);
    EXPECT_NEAR(out[0], 0.25, 1e-9);
}

TEST(SubdivideBezier, RationalQuarterArcSplitsAtItsMiddle)
{
    const double r = std::sqrt(0.5);
    const double P[9] = {1, 0, 0, 1, 1, 0, 0, 1, 0}, W[3] = {1, r, 1};
    double L[9], R[9], LW[3], RW[3];
    EXPECT_EQ(subdivide_bezier(P, W, 2, 3, 1, 0.5, L, R, LW, RW), 0);
    // the halves meet at the arc's middle (cos 45, sin 45)
    EXPECT_NEAR(L[6], r, 1e-15);
    EXPECT_NEAR(L[7], r, 1e-15);
    EXPECT_NEAR(R[0], r, 1e-15);
    EXPECT_EQ(L[0], 1.0);
    EXPECT_EQ(R[7], 1.0);
    EXPECT_EQ(LW[0], 1.0);
    EXPECT_EQ(RW[2], 1.0);
    EXPECT_NEAR(LW[2], 0.5 + 0.5 * r, 1e-15);
    // a polynomial split keeps the points on the curve
    const double Q[6] = {0, 0, 0, 4, 2, 0};
    double QL[6], QR[6];
    subdivide_bezier(Q, nullptr, 1, 3, 0, 0.25, QL, QR, nullptr, nullptr);
    EXPECT_EQ(QL[3], 1.0);
    EXPECT_EQ(QR[0], 1.0);
    EXPECT_EQ(QR[4], 2.0);
}

namespace {

// The crossings of a (u, v) piece (2 numbers a point) with u = x.
std::vector<double> iso_crossings(const std::vector<double>& u, double x, double c, int depth = 0,
                                  const std::vector<double>& w = {})
{
    const int a = static_cast<int>(u.size()) - 1;
    std::vector<double> P;
    for (int i = 0; i <= a; ++i) P.insert(P.end(), {u[i], double(i) / a});
    std::vector<double> out;
    const int count = find_bezier_iso_crossings(P.data(), w.empty() ? nullptr : w.data(), a,
                                                w.empty() ? 0 : 1, x, c, depth, ISO_COORD_U, &out);
    EXPECT_EQ(count, static_cast<int>(out.size()));
    return out;
}

} // namespace

TEST(FindBezierIsoCrossings, AnalyticCrossings)
{
    struct Case {
        const char* name;
        std::vector<double> u, w;
        double x, c;
        std::vector<double> want;
    };
    const double r3 = std::sqrt(1.0 / 3.0);
    const Case cases[] = {
        // u(t) = 3 t
        {"line", {0, 1, 2, 3}, {}, 1.5, 1e-6, {0.5}},
        // u(t) = 6 t (1 - t) meets 1 twice; the polygon crosses it on two legs
        {"two crossings", {0, 2, 2, 0}, {}, 1.0, 1e-6, {(1 - r3) / 2, (1 + r3) / 2}},
        // rational quadratic 0, 1, 2 with weights 1, 2, 1: t^2 - 3t + 0.5 = 0 at u = 0.5
        {"rational", {0, 1, 2}, {1, 2, 1}, 0.5, 1e-6, {(3 - std::sqrt(7.0)) / 2}},
        // touching only at an end control point gives nothing
        {"first point only", {1, 2, 3, 4}, {}, 1.0, 1e-6, {}},
        {"last point only", {0, 0.5, 0.8, 1}, {}, 1.0, 1e-6, {}},
        // legs no longer than 0.01 c never qualify
        {"legs too short", {0, 0.001, 0.002, 0.003}, {}, 0.0015, 1.0, {}},
        {"legs long enough", {0, 0.001, 0.002, 0.003}, {}, 0.0015, 0.01, {0.5}},
        // below the lowest tolerance the search reports nothing
        {"tolerance too small", {0, 1, 2, 3}, {}, 1.5, 1e-12, {}},
    };
    for (const Case& c : cases) {
        std::vector<double> got = iso_crossings(c.u, c.x, c.c, 0, c.w);
        std::sort(got.begin(), got.end());
        ASSERT_EQ(got.size(), c.want.size()) << c.name;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-9) << c.name;
    }
}

TEST(FindBezierIsoCrossings, LevelsZeroToTwentyAreSearched)
{
    EXPECT_EQ(iso_crossings({0, 1, 2, 3}, 1.5, 1e-6, 20).size(), 1u);
    EXPECT_TRUE(iso_crossings({0, 1, 2, 3}, 1.5, 1e-6, 21).empty());
}

TEST(FindBezierIsoCrossings, TheLevelsCrossingComesFirst)
{
    // one crossing, found where the first leg is split: nothing from the halves repeats it
    const std::vector<double> got = iso_crossings({0, 3, 3, 3}, 1.0, 1e-6);
    ASSERT_EQ(got.size(), 1u);
    // u(t) = 9 t - 9 t^2 + 3 t^3 = 1
    const double t = got[0];
    EXPECT_NEAR(9 * t - 9 * t * t + 3 * t * t * t, 1.0, 1e-9);
}
