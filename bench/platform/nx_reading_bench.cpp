// Walking one type of a part whose other objects outnumber it nine to one: UF_MODL_ask_object
// (the part's type index) against UF_OBJ_cycle_objs_in_part (a scan of the creation order),
// for n points among 9n lines. The index walk grows with n alone; the scan with the whole part.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

constexpr int lines_per_point = 9;

// A session with a new part of n points among 9n lines; false when a call fails.
bool build(int n)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    if (nx_start(&options) != 0) return false;
    const std::string file = "/tmp/quillon_nx_reading_bench_" + std::to_string(getpid()) + ".prt";
    tag_t part = NULL_TAG;
    if (UF_PART_new(file.c_str(), UF_PART_METRIC, &part) != 0) return false;
    for (int i = 0; i < n; ++i) {
        const double at[3] = {double(i), 0, 0};
        tag_t t = NULL_TAG;
        if (UF_CURVE_create_point(at, &t) != 0) return false;
        for (int k = 0; k < lines_per_point; ++k) {
            UF_CURVE_line_t line;
            line.start_point[0] = i;
            line.end_point[0] = i;
            line.end_point[1] = k + 1;
            if (UF_CURVE_create_line(&line, &t) != 0) return false;
        }
    }
    return true;
}

void stop()
{
    UF_PART_close_all();
    nx_stop();
}

void BM_AskObjectWalk(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    if (!build(n)) return state.SkipWithError("the part could not be built");
    for (auto _ : state) {
        int count = 0;
        tag_t t = NULL_TAG;
        while (UF_MODL_ask_object(UF_point_type, 0, &t) == 0 && t != NULL_TAG) ++count;
        if (count != n) state.SkipWithError("the walk missed points");
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * n);
    stop();
}

void BM_CycleObjsInPartWalk(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    if (!build(n)) return state.SkipWithError("the part could not be built");
    const tag_t part = UF_PART_ask_display_part();
    for (auto _ : state) {
        int count = 0;
        tag_t t = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t) == 0 && t != NULL_TAG) ++count;
        if (count != n) state.SkipWithError("the walk missed points");
        benchmark::DoNotOptimize(count);
    }
    state.SetItemsProcessed(state.iterations() * n);
    stop();
}

BENCHMARK(BM_AskObjectWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CycleObjsInPartWalk)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
