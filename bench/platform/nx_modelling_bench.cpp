// 100 cube targets in a row, each cut by its own cube tool: the subtractions as modelling
// features of the NX stand-in (a mark, the body states, the clash, the labels of the new faces)
// and the same subtractions on the kernel layer alone; the ratio of the two times is the
// stand-in's cost. A clash row (uf6544 of one target against the 100 tools, as the writer asks
// per target) is timed beside them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

constexpr int pairs = 100;
constexpr double side = 10, step = 20; // mm

// The work part's cubes: targets along X, each tool overlapping its target by half.
struct Cubes {
    std::vector<tag_t> targets, tools;
};

tag_t cube(double x, double y)
{
    double corner[3] = {x, y, 0};
    char length[] = "10";
    char* lengths[3] = {length, length, length};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature);
    UF_MODL_ask_feat_body(feature, &body);
    return body;
}

bool start_part(const std::string& name, Cubes* cubes)
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    options.bare_new_parts = true;
    tag_t part = NULL_TAG;
    if (nx_start(&options) != 0 || UF_PART_new(name.c_str(), UF_PART_METRIC, &part) != 0)
        return false;
    for (int i = 0; i < pairs; ++i) {
        cubes->targets.push_back(cube(i * step, 0));
        cubes->tools.push_back(cube(i * step + side / 2, side / 2));
    }
    return true;
}

void stop_part()
{
    UF_PART_close_all();
    nx_stop();
    if (kernel_started()) kernel_stop();
}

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
    for (auto _ : state) {
        state.PauseTiming();
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
        std::vector<int> targets, tools;
        const double x_axis[3] = {1, 0, 0}, y_axis[3] = {0, 1, 0};
        const double lengths[3] = {side / 1000, side / 1000, side / 1000};
        for (int i = 0; i < pairs; ++i) {
            const double a[3] = {i * step / 1000, 0, 0};
            const double b[3] = {(i * step + side / 2) / 1000, side / 2000, 0};
            int target = 0, tool = 0;
            kernel_make_block(a, x_axis, y_axis, lengths, &target);
            kernel_make_block(b, x_axis, y_axis, lengths, &tool);
            targets.push_back(target);
            tools.push_back(tool);
        }
        state.ResumeTiming();
        for (int i = 0; i < pairs; ++i) {
            const int type = KI_list_tags, position = 1, one = 1;
            int list = 0, results = 0, n = 0, ifail = 0;
            CRLIST(&type, &list, &ifail);
            PTTGLI(&list, &position, &one, &tools[i], &ifail);
            SUBBYS(&targets[i], &list, &results, &n, &ifail);
            if (ifail != 0) state.SkipWithError("a subtraction failed");
        }
        state.PauseTiming();
        kernel_stop();
        state.ResumeTiming();
    }
    state.counters["subtractions"] = pairs;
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
