// The Boolean writer on 100 cube targets in a row, each clashing with its own cube tool: one
// subtraction of the 100 tools from the 100 targets (the clash table of 100 rows of 100, the
// pairs, the survivors), beside the same 100 subtractions on the kernel layer alone. The ratio
// of the two times is what the writer and the stand-in's features add to the kernel's work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/cube_pairs.h"
#include "gco/store/csg_records.h"
#include "nx/write/features/csg_features.h"

namespace {

using namespace cube_pairs;

void BM_WriterSubtractsEachToolFromItsTarget(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Cubes c;
        if (!start_part("/tmp/quillon_booleans_bench.prt", &c)) state.SkipWithError("no part");
        state.ResumeTiming();
        int count = 0;
        tag_t* result = nullptr;
        if (wr_boolean_ug(CSG_SUBTRACT, pairs, c.targets.data(), pairs, c.tools.data(), &count,
                          &result) != 0 ||
            count != pairs)
            state.SkipWithError("the subtraction failed");
        std::free(result);
        state.PauseTiming();
        stop_part();
        state.ResumeTiming();
    }
    state.counters["subtractions"] = pairs;
}
BENCHMARK(BM_WriterSubtractsEachToolFromItsTarget)->Unit(benchmark::kMillisecond);

void BM_SameSubtractionsOnTheKernelLayer(benchmark::State& state)
{
    subtract_on_kernel_layer(state);
}
BENCHMARK(BM_SameSubtractionsOnTheKernelLayer)->Unit(benchmark::kMillisecond);

} // namespace
