// 100 cube targets in a row, each cut by its own cube tool: the subtractions as modelling
// features of the NX stand-in (a mark, the body states, the clash, the labels of the new faces)
// and the same subtractions on the kernel layer alone; the ratio of the two times is the
// stand-in's cost. A clash row (uf6544 of one target against the 100 tools, as the writer asks
// per target) is timed beside them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/cube_pairs.h"

namespace {

using namespace cube_pairs;

void BM_SubtractionsAsStandInFeatures(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Cubes c;
        if (!start_part("/tmp/quillon_nx_modelling_bench.prt", &c)) state.SkipWithError("no part");
        state.ResumeTiming();
        for (int i = 0; i < pairs; ++i) {
            int count = 0;
            tag_t* results = nullptr;
            if (UF_MODL_subtract_bodies(c.targets[i], c.tools[i], &count, &results) != 0)
                state.SkipWithError("a subtraction failed");
            UF_free(results);
        }
        state.PauseTiming();
        stop_part();
        state.ResumeTiming();
    }
    state.counters["subtractions"] = pairs;
}
BENCHMARK(BM_SubtractionsAsStandInFeatures)->Unit(benchmark::kMillisecond);

void BM_SubtractionsOnTheKernelLayer(benchmark::State& state)
{
    subtract_on_kernel_layer(state);
}
BENCHMARK(BM_SubtractionsOnTheKernelLayer)->Unit(benchmark::kMillisecond);

void BM_ClashRowOfOneTargetAgainstEveryTool(benchmark::State& state)
{
    Cubes c;
    if (!start_part("/tmp/quillon_nx_modelling_bench_clash.prt", &c))
        state.SkipWithError("no part");
    std::vector<int> clash(pairs);
    const int count = pairs;
    for (auto _ : state) {
        int status = 0;
        uf6544(&c.targets[0], c.tools.data(), &count, &status, clash.data());
        if (status != 0) state.SkipWithError("the clash check failed");
    }
    stop_part();
    state.counters["tools"] = pairs;
}
BENCHMARK(BM_ClashRowOfOneTargetAgainstEveryTool)->Unit(benchmark::kMillisecond);

} // namespace
