// The reader's count of a part's objects (count_ents_ug) over 10^4 and 10^5 objects, half points
// and half lines, against the walk of the same objects by UF_MODL_ask_object alone. The count
// asks each object's display properties, the filter, its view dependence and its estimate; the
// ratio is that cost over the bare walk, and both should grow linearly (the complexity fits).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "addin/options/addin_settings.h"
#include "bench/support/nx_bench_part.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/progress.h"

namespace {

using nx_bench::stop_session;

std::string scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_count_bench_XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    return dir;
}

void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

void reader_defaults()
{
    reset_addin_options();
    catia4_driver_settings = Catia4_Driver_Settings{};
    for (int& m : entity_mask) m = 1;
    for (int& m : layer_mask) m = 1;
    noshow_option = 0;
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    reset_next_entity_cycle();
}

// A new work part of objects points and lines, alternately made.
void start_part(int objects)
{
    quiet_log();
    reader_defaults();
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
    const std::string path = scratch() + "/count.prt";
    std::remove(path.c_str());
    tag_t part = NULL_TAG;
    UF_PART_new(path.c_str(), UF_PART_METRIC, &part);
    for (int i = 0; i < objects; ++i) {
        tag_t tag = NULL_TAG;
        if (i % 2 == 0) {
            const double p[3] = {static_cast<double>(i), 0, 0};
            UF_CURVE_create_point(p, &tag);
        } else {
            UF_CURVE_line_s l;
            l.start_point[0] = i;
            l.end_point[0] = i;
            l.end_point[1] = 1;
            UF_CURVE_create_line(&l, &tag);
        }
    }
}

void BM_CountEntsPointsAndLines(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    start_part(objects);
    int listed = 0;
    for (auto _ : state) {
        std::vector<tag_t> tags;
        int num_ents = 0, num_sols = 0;
        benchmark::DoNotOptimize(count_ents_ug(&tags, &num_ents, &num_sols));
        listed = num_ents;
    }
    if (listed != objects) state.SkipWithError("the count did not list every object");
    state.SetComplexityN(objects);
    state.SetItemsProcessed(state.iterations() * objects);
    stop_session();
}

// The walk the count is built on, by itself: every point, then every line.
void BM_AskObjectWalkAlone(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    start_part(objects);
    int walked = 0;
    for (auto _ : state) {
        walked = 0;
        for (const int type : {UF_point_type, UF_line_type}) {
            tag_t object = NULL_TAG;
            while (UF_MODL_ask_object(type, NX_subtype_none, &object) == 0 && object != NULL_TAG)
                ++walked;
        }
        benchmark::DoNotOptimize(walked);
    }
    if (walked != objects) state.SkipWithError("the walk did not meet every object");
    state.SetComplexityN(objects);
    state.SetItemsProcessed(state.iterations() * objects);
    stop_session();
}

} // namespace

BENCHMARK(BM_CountEntsPointsAndLines)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_AskObjectWalkAlone)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
