// Ends of sampled edges at degenerate sides: the free parameter levelled or
// extrapolated, and the test of failures that only such ends explain.
#include "geometry/edge_curves/edge_fit_degenerate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "geometry/surfaces/degenerate_sides.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
// A sphere's box: u the latitude (both sides poles), v the longitude.
const UvBox kSphereBox{-kPi / 2, 0.0, kPi / 2, 2 * kPi};

// n samples leaving the south pole: u from the pole up in steps of 0.1, v
// drifting by `drift` per sample from v0 (sample 0 keeps its arbitrary 3.0).
struct Pole_Edge {
    std::vector<double> uv, duv;
    Pole_Edge(int n, double v0, double drift)
    {
        for (int i = 0; i < n; ++i) {
            uv.insert(uv.end(), {-kPi / 2 + 0.1 * i, i == 0 ? 3.0 : v0 + drift * i});
            duv.insert(duv.end(), {1.0, i == 0 ? 5.0 : 10 * drift});
        }
    }
    double v(int i) const { return uv[2 * i + 1]; }
    double dv(int i) const { return duv[2 * i + 1]; }
};

} // namespace

TEST(DegenerateEnds, AnEdgeLeavingAPoleAlongAnIsoLineIsLevelledFromTenSamples)
{
    // v drifts 2e-4 per sample: samples 2..4 agree within 0.001
    for (int n : {9, 10}) {
        Pole_Edge e(n, 1.0, 2e-4);
        ASSERT_EQ(extrapolate_degenerate_end_uv(e.uv.data(), e.duv.data(), n, 1e-5, UV_SIDE_BOTH,
                                                UV_SIDE_NONE, kSphereBox),
                  0);
        if (n == 9) { // extrapolated: 3 v1 - 3 v2 + v3, derivative 2 v1' - v2'
            EXPECT_NEAR(e.v(0), 1.0, 1e-12);
            EXPECT_NEAR(e.dv(0), 2e-3, 1e-15);
            EXPECT_NEAR(e.v(1), 1.0002, 1e-15) << "only the end changes";
            EXPECT_NEAR(e.dv(1), 2e-3, 1e-15);
        } else { // levelled at the mean of samples 2..4
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(e.v(i), 1.0006, 1e-12) << i;
                EXPECT_EQ(e.dv(i), 0.0) << i;
            }
            EXPECT_NEAR(e.v(4), 1.0008, 1e-15);
        }
    }
    // a drift beyond 0.001 over samples 2..4 is not an iso line
    Pole_Edge e(12, 1.0, 0.01);
    EXPECT_EQ(level_degenerate_end_uv(e.uv.data(), e.duv.data(), 12, FREE_V, EDGE_END_START), -1);
    EXPECT_EQ(e.v(0), 3.0);
}

TEST(DegenerateEnds, TheFinishIsRepairedLikeTheStart)
{
    // the edge read backwards: it arrives at the pole
    Pole_Edge fwd(12, 1.0, 2e-4);
    std::vector<double> uv, duv;
    for (int i = 11; i >= 0; --i) {
        uv.insert(uv.end(), {fwd.uv[2 * i], fwd.uv[2 * i + 1]});
        duv.insert(duv.end(), {-fwd.duv[2 * i], -fwd.duv[2 * i + 1]});
    }
    extrapolate_degenerate_end_uv(uv.data(), duv.data(), 12, 1e-5, UV_SIDE_LOW, UV_SIDE_NONE,
                                  kSphereBox);
    for (int i = 8; i < 12; ++i) {
        EXPECT_NEAR(uv[2 * i + 1], 1.0006, 1e-12) << i;
        EXPECT_EQ(duv[2 * i + 1], 0.0) << i;
    }
    // the high side is not degenerate for code 1: a pole edge there is left
    Pole_Edge north(12, 1.0, 2e-4);
    for (int i = 0; i < 12; ++i) north.uv[2 * i] = -north.uv[2 * i];
    extrapolate_degenerate_end_uv(north.uv.data(), north.duv.data(), 12, 1e-5, UV_SIDE_LOW,
                                  UV_SIDE_NONE, kSphereBox);
    EXPECT_EQ(north.v(0), 3.0);
}

TEST(DegenerateEnds, AnExtrapolatedValueIsHeldAtTheBoxOnlyFromInside)
{
    // v of samples 1..3 bend towards vmax = 2 pi: 3 v1 - 3 v2 + v3 overshoots
    struct Case {
        double v1, v2, v3, expect;
    };
    const Case cases[] = {
        {6.2, 6.0, 5.9, 2 * kPi},                 // held at vmax
        {6.3, 6.1, 6.0, 3 * 6.3 - 3 * 6.1 + 6.0}, // sample 1 beyond: not held
        {0.1, 0.3, 0.4, 0.0},                     // held at vmin
        {0.5, 0.7, 1.5, 0.9},                     // inside: as extrapolated
    };
    for (const Case& c : cases) {
        std::vector<double> uv = {-kPi / 2, 3.0, -1.4, c.v1, -1.3, c.v2, -1.2, c.v3};
        std::vector<double> duv = {1, 0, 1, 0.5, 1, 0.7, 1, 0.7};
        extrapolate_degenerate_end_uv(uv.data(), duv.data(), 4, 1e-5, UV_SIDE_BOTH, UV_SIDE_NONE,
                                      kSphereBox);
        EXPECT_NEAR(uv[1], c.expect, 1e-12) << c.v1;
        EXPECT_NEAR(duv[1], 0.3, 1e-12) << c.v1;
    }
}

TEST(DegenerateEnds, OnlyEndsOnTheSideThatLeaveItAreRepaired)
{
    // u is free on a degenerate v side (the apex of a cone at vmin)
    const UvBox box{0.0, 0.0, 2 * kPi, 1.0};
    std::vector<double> uv = {2.0, 0.0, 1.0, 0.1, 1.0, 0.2, 1.0, 0.3, 1.0, 0.4};
    std::vector<double> duv(10, 0.5);
    extrapolate_degenerate_end_uv(uv.data(), duv.data(), 5, 1e-5, UV_SIDE_NONE, UV_SIDE_LOW, box);
    EXPECT_EQ(uv[0], 1.0);
    // an end that runs along the degenerate side stays
    std::vector<double> along = {2.0, 0.0, 2.5, 0.0, 3.0, 0.0, 3.5, 0.0};
    extrapolate_degenerate_end_uv(along.data(), duv.data(), 4, 1e-5, UV_SIDE_NONE, UV_SIDE_LOW,
                                  box);
    EXPECT_EQ(along[0], 2.0);
    // too few samples to extrapolate from
    std::vector<double> three = {2.0, 0.0, 1.0, 0.1, 1.0, 0.2};
    extrapolate_degenerate_end_uv(three.data(), duv.data(), 3, 1e-5, UV_SIDE_NONE, UV_SIDE_LOW,
                                  box);
    EXPECT_EQ(three[0], 2.0);
}

TEST(DegenerateEnds, FailuresExplainedOnlyByEndsOnADegenerateSide)
{
    // 4 spans, 17 samples; the first starts at the south pole, the last
    // ends at the north pole when `to_north`, else inside
    struct Case {
        const char* what;
        std::vector<int> flags;
        int failed;
        bool to_north;
        int u_code;
        int v_code;
        int expect;
    };
    const Case cases[] = {
        {"first span at a pole", {-1, 0, 0, 0}, 1, false, UV_SIDE_BOTH, 0, 0},
        {"a middle span", {0, -1, 0, 0}, 1, false, UV_SIDE_BOTH, 0, -1},
        {"both ends at poles", {-1, 0, 0, -1}, 2, true, UV_SIDE_BOTH, 0, 0},
        {"last span ends inside", {-1, 0, 0, -1}, 2, false, UV_SIDE_BOTH, 0, -1},
        {"three failed spans", {-1, -1, 0, -1}, 3, true, UV_SIDE_BOTH, 0, -1},
        {"the low side not degenerate", {-1, 0, 0, 0}, 1, false, UV_SIDE_HIGH, 0, -1},
        {"a start at the corner", {-1, 0, 0, 0}, 1, false, UV_SIDE_LOW, UV_SIDE_LOW, 0},
    };
    for (const Case& c : cases) {
        std::vector<double> uv;
        for (int i = 0; i < 17; ++i) {
            const double u = c.to_north ? -kPi / 2 + kPi * i / 16 : -kPi / 2 + 0.05 * i;
            uv.insert(uv.end(), {u, 0.0});
        }
        EXPECT_EQ(failures_only_at_degenerate_ends(uv.data(), 17, c.failed, c.flags.data(), 5,
                                                   0.001, c.u_code, c.v_code, kSphereBox),
                  c.expect)
            << c.what;
    }
    // two failed spans, the first at a corner of two degenerate sides
    const std::vector<int> flags = {-1, 0, -1, 0};
    std::vector<double> uv(34, 0.5);
    uv[0] = -kPi / 2, uv[1] = 0.0;
    EXPECT_EQ(failures_only_at_degenerate_ends(uv.data(), 17, 2, flags.data(), 5, 0.001,
                                               UV_SIDE_LOW, UV_SIDE_LOW, kSphereBox),
              0)
        << "two counts from one corner cover two failures";
}
