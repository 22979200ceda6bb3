// close_xhatch_boundary_ug on closed polygons of 50, 200 and 1,000 lines listed in a shuffled
// order (tags moved with them): the chain is built by bringing up each next side, so the time
// grows with the square of the sides; the figures per size are the ones to watch.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <vector>

#include "bench/support/shuffled_polygon.h"
#include "nx/write/hatch/xhatch.h"

namespace {

constexpr double RADIUS = 100.0;

using Polygon = bench_support::Shuffled_Polygon;

Polygon& polygon(int n)
{
    static std::map<int, Polygon> made;
    Polygon& p = made[n];
    if (p.shuffled.empty()) bench_support::make_shuffled_polygon(p, n, RADIUS);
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
