// close_xhatch_boundary_ug on closed polygons of 50, 200 and 1,000 lines listed in a shuffled
// order (tags moved with them): the chain is built by bringing up each next side, so the time
// grows with the square of the sides; the figures per size are the ones to watch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "bench/support/gco_slots.h"
#include "nx/read/wireframe.h"
#include "nx/write/hatch/xhatch.h"

namespace {

constexpr double RADIUS = 100.0;

struct Polygon {
    GCO_Block block{nullptr, 0, 0, -1};
    std::vector<int> shuffled;
};

// The sides of the regular polygon of n corners about the origin, each from corner k to corner
// k + 1, in a fixed shuffled order.
Polygon& polygon(int n)
{
    static std::map<int, Polygon> made;
    Polygon& p = made[n];
    if (!p.shuffled.empty()) return p;
    const double step = 8 * std::atan(1.0) / n;
    for (int k = 0; k < n; ++k) {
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

void BM_CloseShuffledBoundary(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Polygon& p = polygon(n);
    std::vector<int> ids;
    std::vector<tag_t> tags(static_cast<size_t>(n));
    for (auto _ : state) {
        state.PauseTiming();
        ids = p.shuffled;
        for (int k = 0; k < n; ++k) tags[k] = static_cast<tag_t>(ids[k] + 1);
        state.ResumeTiming();
        tag_t closing = NULL_TAG;
        if (close_xhatch_boundary_ug(p.block.gco_data, tags.data(), ids.data(), n, &closing) != 0 ||
            closing != NULL_TAG)
            state.SkipWithError("the closed polygon was not found closed");
    }
    if (ids == p.shuffled) state.SkipWithError("nothing reordered");
    state.SetComplexityN(n);
}

} // namespace

BENCHMARK(BM_CloseShuffledBoundary)
    ->Arg(50)
    ->Arg(200)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oNSquared);
