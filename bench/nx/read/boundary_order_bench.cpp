// order_boundary_curves on a closed polygon of 200 lines listed in a shuffled order, against
// 200^2 curve_end_points calls (what ordering by asking every pair's ends would cost). The ratio
// of the first to the second is the figure to watch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "bench/support/gco_slots.h"
#include "geometry/curves/curve_edit.h"
#include "nx/read/profiles/profile_curves.h"
#include "nx/read/wireframe.h"

namespace {

constexpr int CURVES = 200;
constexpr double RADIUS = 100.0;

struct Polygon {
    GCO_Block block{nullptr, 0, 0, -1};
    std::vector<int> shuffled;
};

// The sides of the regular polygon about the origin, each from corner k to corner k + 1, in a
// fixed shuffled order.
Polygon& polygon()
{
    static Polygon p;
    if (!p.shuffled.empty()) return p;
    const double step = 8 * std::atan(1.0) / CURVES;
    for (int k = 0; k < CURVES; ++k) {
        const double a[3] = {RADIUS * std::cos(k * step), RADIUS * std::sin(k * step), 0};
        const double b[3] = {RADIUS * std::cos((k + 1) * step), RADIUS * std::sin((k + 1) * step),
                             0};
        void* record = nullptr;
        dr_ug_line(a, b, &record);
        p.shuffled.push_back(bench_support::put_slot(p.block, GCO_STRING, record));
    }
    std::mt19937 random(117);
    std::shuffle(p.shuffled.begin(), p.shuffled.end(), random);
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
