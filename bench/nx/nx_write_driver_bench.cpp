// The writer's driver on models of n datum-axis strings (10^4 and 10^5): put_UG_gco_block from
// the block to the saved part, against the same n UF_MODL_create_fixed_daxis calls alone in a new
// part, saved; the ratio of the two times is the driver's cost per entity (dispatch, work layer,
// naming, report lines). And the nx_extra_save option (a save after every entity) at 10^3 and
// 10^4 axes: how the cost of the saves grows with the part.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/support/nx_bench_part.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/driver/nx_write_driver.h"
#include "nx/write/driver/process_entity.h"
#include "nx/write/mapping/nx_mapping_files.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/windows/fs.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

using nx_bench::stop_session;

std::string scratch()
{
    static std::string dir;
    if (dir.empty()) {
        char pattern[] = "/tmp/quillon_nxw_bench_XXXXXX";
        dir = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    }
    return dir;
}

// The design entity, then n axis strings from the origin.
void build_axes(GCO_Block* block, int n)
{
    expand_gco_block(block, n + 1);
    for (int i = 0; i <= n; ++i) {
        GCO_Data& s = block->gco_data[block->num_ents];
        s.he_id = block->num_ents;
        s.tg_id = GCO_ID_NONE;
        if (i == 0) {
            s.header = create_entity_header(GCO_HEADER_FULL, GCO_DESIGN, 1, 'm', 'y', 'y', 'n');
        } else {
            const double p[6] = {0, 0, 0, 1.0 + i, 1.0, 0.0};
            s.header =
                create_entity_header(GCO_HEADER_FULL, GCO_STRING, 1 + i % 200, 'm', 'y', 'y', 'n');
            s.entity = create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END);
        }
        const int id = block->num_ents++;
        if (i > 0) add_named_text_attribute(block->gco_data, id, NX_ATTR_CSYS_TYPE, "CSYS", "AXIS");
    }
}

// The messages go to a progress file nobody reads, as in a batch run.
void quiet_log()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    if (progress_log.progress_file == nullptr)
        progress_log.progress_file = std::fopen("/dev/null", "w");
}

void reset_writer()
{
    reset_nx_write_settings();
    reset_nx_write_run();
    run_status = Run_Status{0, 0};
    units_factor = 1.0;
}

void start_session()
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
}

void run_driver(benchmark::State& state, bool extra_save)
{
    const int n = static_cast<int>(state.range(0));
    quiet_log();
    const std::string part = scratch() + "/driver";
    for (auto _ : state) {
        state.PauseTiming();
        reset_writer();
        nx_write_settings.nx_extra_save = extra_save ? 1 : 0;
        GCO_Block block{};
        build_axes(&block, n);
        start_session();
        state.ResumeTiming();
        put_UG_gco_block(part.c_str(), &block);
        state.PauseTiming();
        if (nx_write_run.objects_written != n) state.SkipWithError("not every axis was written");
        stop_session();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["axes"] = n;
}

void BM_AxisStringsThroughTheDriver(benchmark::State& state)
{
    run_driver(state, false);
}
BENCHMARK(BM_AxisStringsThroughTheDriver)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same axes made with the NX call alone, in a new part that is saved once.
void BM_FixedDatumAxesAlone(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string part = scratch() + "/alone.prt";
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(part.c_str());
        start_session();
        state.ResumeTiming();
        tag_t p = NULL_TAG;
        UF_PART_new(part.c_str(), UF_PART_METRIC, &p);
        for (int i = 1; i <= n; ++i) {
            const double from[3] = {0, 0, 0}, to[3] = {1.0 + i, 1.0, 0.0};
            tag_t axis = NULL_TAG;
            UF_LAYER_set_status(1 + i % 200, NX_LAYER_STATUS_WORK);
            if (UF_MODL_create_fixed_daxis(from, to, &axis) != 0) state.SkipWithError("no axis");
        }
        UF_PART_save();
        state.PauseTiming();
        stop_session();
        state.ResumeTiming();
    }
    state.counters["axes"] = n;
}
BENCHMARK(BM_FixedDatumAxesAlone)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ExtraSaveAfterEveryAxis(benchmark::State& state)
{
    run_driver(state, true);
}
BENCHMARK(BM_ExtraSaveAfterEveryAxis)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
