// order_boundary_curves on a closed polygon of 200 lines listed in a shuffled order, against
// 200^2 curve_end_points calls (what ordering by asking every pair's ends would cost). The ratio
// of the first to the second is the figure to watch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/support/shuffled_polygon.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/profiles/profile_curves.h"

namespace {

constexpr int CURVES = 200;
constexpr double RADIUS = 100.0;

using Polygon = bench_support::Shuffled_Polygon;

Polygon& polygon()
{
    static Polygon p;
    if (p.shuffled.empty()) bench_support::make_shuffled_polygon(p, CURVES, RADIUS);
    return p;
}

void BM_OrderShuffledBoundary(benchmark::State& state)
{
    Polygon& p = polygon();
    std::vector<int> ids;
    for (auto _ : state) {
        state.PauseTiming();
        ids = p.shuffled;
        state.ResumeTiming();
        if (order_boundary_curves(p.block.gco_data, ids.data(), CURVES) != 0)
            state.SkipWithError("no chain built");
    }
    if (ids == p.shuffled) state.SkipWithError("nothing reordered");
}

// Every curve's ends asked once per other curve.
void BM_EndPointsOfEveryPair(benchmark::State& state)
{
    Polygon& p = polygon();
    for (auto _ : state) {
        double sum = 0;
        double ends[6];
        for (int i = 0; i < CURVES; ++i)
            for (int j = 0; j < CURVES; ++j) {
                curve_end_points(p.block.gco_data, p.shuffled[j], ends);
                sum += ends[0];
            }
        benchmark::DoNotOptimize(sum);
    }
}

} // namespace

BENCHMARK(BM_OrderShuffledBoundary)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EndPointsOfEveryPair)->Unit(benchmark::kMicrosecond);
