// The entity reading driver (read_ug_gco) over 2,000 and 50,000 objects, half points and half
// lines, and over 2,000 planes, against the stand-in queries the read makes of the same objects
// alone (type, display, data and name). Every object is read into its own slot, finished and
// logged; the time per object at 50,000 over that at 2,000 shows whether the loop stays linear
// (its slot searches run only for planes under smart, which is off here), and the ratio to the
// queries alone what the reading adds.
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
#include "gco/store/gco_block.h"
#include "nx/read/driver/entity_count.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

using nx_bench::stop_session;

enum Objects { POINTS_AND_LINES, PLANES };

std::string scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_read_gco_bench_XXXXXX";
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
    units_factor = 1.0;
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    reset_next_entity_cycle();
}

void make_point_or_line(int i)
{
    tag_t tag = NULL_TAG;
    if (i % 2 == 0) {
        const double p[3] = {static_cast<double>(i), 0, 0};
        UF_CURVE_create_point(p, &tag);
        return;
    }
    UF_CURVE_line_s l;
    l.start_point[0] = i;
    l.end_point[0] = i;
    l.end_point[1] = 1;
    UF_CURVE_create_line(&l, &tag);
}

void make_plane(int i)
{
    const double a[3] = {0, 0, static_cast<double>(i)}, b[3] = {1, 0, static_cast<double>(i)},
                 c[3] = {0, 1, static_cast<double>(i)};
    tag_t tag = NULL_TAG;
    uf5374(a, b, c, &tag);
}

// A new work part of the objects, listed as the reading driver gets them.
std::vector<tag_t> start_part(Objects kind, int objects)
{
    quiet_log();
    reader_defaults();
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
    const std::string path = scratch() + "/read.prt";
    std::remove(path.c_str());
    tag_t part = NULL_TAG;
    UF_PART_new(path.c_str(), UF_PART_METRIC, &part);
    nx_reader_state.top_part_path = path;
    for (int i = 0; i < objects; ++i) kind == PLANES ? make_plane(i) : make_point_or_line(i);
    std::vector<tag_t> tags;
    int num_ents = 0, num_sols = 0;
    count_ents_ug(&tags, &num_ents, &num_sols);
    tags.resize(num_ents);
    return tags;
}

void read_objects(benchmark::State& state, Objects kind)
{
    const int objects = static_cast<int>(state.range(0));
    std::vector<tag_t> tags = start_part(kind, objects);
    const std::string part = nx_reader_state.top_part_path;
    int read = 0;
    for (auto _ : state) {
        GCO_Block block{};
        expand_gco_block(&block, objects + 1);
        int counter = 1; // slot 0 is the design's
        read = read_ug_gco(block.max_ents, block.gco_data, &counter, tags.data(),
                           static_cast<int>(tags.size()), part.c_str()) -
               1;
        state.PauseTiming();
        block.num_ents = counter;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    if (static_cast<int>(tags.size()) != objects || read != objects)
        state.SkipWithError("the read did not give a slot per object");
    state.SetComplexityN(objects);
    state.SetItemsProcessed(state.iterations() * objects);
    stop_session();
}

void BM_ReadUgGcoPointsAndLines(benchmark::State& state)
{
    read_objects(state, POINTS_AND_LINES);
}
void BM_ReadUgGcoPlanes(benchmark::State& state)
{
    read_objects(state, PLANES);
}

// What the read asks the stand-in of each point and line, by itself.
void BM_StandInQueriesAlone(benchmark::State& state)
{
    const int objects = static_cast<int>(state.range(0));
    const std::vector<tag_t> tags = start_part(POINTS_AND_LINES, objects);
    for (auto _ : state) {
        for (const tag_t tag : tags) {
            int type = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(tag, &type, &subtype);
            UF_OBJ_disp_props_t d;
            UF_OBJ_ask_display_properties(tag, &d);
            double p[3];
            UF_CURVE_line_s l;
            benchmark::DoNotOptimize(type == UF_point_type ? UF_CURVE_ask_point_data(tag, p)
                                                           : UF_CURVE_ask_line_data(tag, &l));
            char name[UF_OBJ_NAME_BUFSIZE];
            UF_OBJ_ask_name(tag, name);
        }
    }
    state.SetComplexityN(objects);
    state.SetItemsProcessed(state.iterations() * objects);
    stop_session();
}

} // namespace

BENCHMARK(BM_ReadUgGcoPointsAndLines)
    ->Arg(2000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_ReadUgGcoPlanes)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StandInQueriesAlone)
    ->Arg(2000)
    ->Arg(50000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
