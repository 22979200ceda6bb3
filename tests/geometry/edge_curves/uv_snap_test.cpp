// Snapping (u, v) samples onto the sides of the surface's box, in steps
// that the surface partials turn from a 3D distance into parameters.
#include "geometry/edge_curves/uv_snap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Surface samples with the same partials Su, Sv at every sample.
std::vector<double> partials(int n, const double* Su, const double* Sv)
{
    std::vector<double> S(9 * static_cast<size_t>(n), 0.0);
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < 3; ++c) {
            S[9 * i + 3 + c] = Su[c];
            S[9 * i + 6 + c] = Sv[c];
        }
    return S;
}

void expect_uv(const std::vector<double>& got, const std::vector<double>& want, const char* what)
{
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) EXPECT_EQ(got[k], want[k]) << what << " " << k;
}

} // namespace

TEST(UvStepForDistance, DistanceOverThePartialOrTheWholeRange)
{
    const double d[3] = {0, 3, 4}, zero[3] = {0, 0, 0};
    EXPECT_DOUBLE_EQ(uv_step_for_distance(0.01, d, 0.001, 2.0), 0.002);
    EXPECT_EQ(uv_step_for_distance(0.01, d, 6.0, 2.0), 2.0);      // partial below the limit
    EXPECT_EQ(uv_step_for_distance(0.01, zero, 0.005, 2.0), 2.0); // a degenerate side
    EXPECT_EQ(uv_step_for_distance(0.0, zero, 0.0, 2.0), 0.0);    // no distance, no step
}

TEST(SnapUvSamples, EdgeAlongTheLowUSide)
{
    // |Su| 2, |Sv| 1, t 0.01: du 0.005, dv 0.01
    const double Su[3] = {2, 0, 0}, Sv[3] = {0, 1, 0};
    const UvBox box{0, 0, 1, 1};
    std::vector<double> uv{0.001, 0.004, 0.002, 0.25, 0.004, 0.5, 0.003, 0.75, 0.001, 0.996};
    const std::vector<double> S = partials(5, Su, Sv);
    EXPECT_EQ(snap_uv_samples_to_box(uv.data(), S.data(), 5, 0.01, box), 0);
    // every u on the side; v only at the ends, which cross the box steeply
    expect_uv(uv, {0, 0, 0, 0.25, 0, 0.5, 0, 0.75, 0, 1}, "along u = umin");
}

TEST(SnapUvSamples, SidesStepsAndRunningDirections)
{
    const double unit_u[3] = {1, 0, 0}, unit_v[3] = {0, 1, 0}, none[3] = {0, 0, 0};
    struct Case {
        const char* what;
        const double* Su;
        UvBox box;
        double t;
        std::vector<double> uv, want;
    };
    const double h = 1.0 / 256; // 2^-8: the ratios below are exact
    const Case cases[] = {
        // halfway across a box narrower than 2 du: the low side wins
        {"narrow box",
         unit_u,
         {0, 0, 0.008, 1},
         0.005,
         {0.004, 0.1, 0.004, 0.5, 0.004, 0.9},
         {0, 0.1, 0, 0.5, 0, 0.9}},
        // Su of no length: du is the whole range; umax stays umax
        {"degenerate side",
         none,
         {0, 0, 1, 1},
         0.01,
         {0.7, 0.1, 0.7, 0.5, 1.0, 0.9},
         {0, 0.1, 0, 0.5, 1.0, 0.9}},
        // gu = gv: the segment runs along u, so v snaps and u does not
        {"gu = gv",
         unit_u,
         {0, 0, 1, 1},
         2 * h,
         {0.5, 0.5, 1 - h, 1 - h, 0.5, 0.5},
         {0.5, 0.5, 1 - h, 1, 0.5, 0.5}},
    };
    for (const Case& c : cases) {
        std::vector<double> uv = c.uv;
        const std::vector<double> S = partials(3, c.Su, unit_v);
        EXPECT_EQ(snap_uv_samples_to_box(uv.data(), S.data(), 3, c.t, c.box), 0);
        expect_uv(uv, c.want, c.what);
    }
}

TEST(SnapUvSamples, FewerThanThreeSamplesAreLeftAlone)
{
    const double Su[3] = {1, 0, 0}, Sv[3] = {0, 1, 0};
    std::vector<double> uv{0.001, 0.5, 0.001, 0.6};
    const std::vector<double> S = partials(2, Su, Sv);
    EXPECT_EQ(snap_uv_samples_to_box(uv.data(), S.data(), 2, 0.01, UvBox{0, 0, 1, 1}), 0);
    expect_uv(uv, {0.001, 0.5, 0.001, 0.6}, "two samples");
}
