// The stand-in's side of the NX writer driver's set-up and axis strings: n named fixed datum
// axes made in a new part (with a width per type stamped on each), the part saved with its
// settings and reopened; and the nearest palette colour to an RGB triple, asked n times.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

std::string scratch(const char* stem)
{
    return "/tmp/quillon_nx_settings_bench_" + std::to_string(getpid()) + "_" + stem;
}

bool start()
{
    Nx_Start_Options options;
    options.ignore_environment = true;
    return nx_start(&options) == 0;
}

// n named axes in a new part whose settings differ from a new part's.
bool make_axes(const std::string& file, int n)
{
    tag_t part = NULL_TAG;
    if (UF_PART_new(file.c_str(), UF_PART_METRIC, &part) != 0) return false;
    UF_MODL_set_distance_tolerance(1.001e-5);
    UF_OBJ_set_cre_width(UF_datum_axis_type, NX_ANY_SUBTYPE, NX_CRE_WIDTH_MODE, 7);
    UF_LAYER_set_status(44, NX_LAYER_STATUS_WORK);
    char name[32];
    for (int i = 0; i < n; ++i) {
        const double from[3] = {i * 1.0, 0, 0}, to[3] = {i * 1.0, 0, 1};
        tag_t axis = NULL_TAG;
        if (UF_MODL_create_fixed_daxis(from, to, &axis) != 0) return false;
        std::snprintf(name, sizeof name, "AXIS_%d", i);
        UF_OBJ_set_name(axis, name);
    }
    return true;
}

void BM_AxesSavedAndReopened(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::string file = scratch("axes.prt");
    for (auto _ : state) {
        std::remove(file.c_str());
        if (!start() || !make_axes(file, n) || UF_PART_save() != 0) {
            state.SkipWithError("no part");
            break;
        }
        UF_PART_close_all();
        tag_t part = NULL_TAG;
        UF_PART_load_status_t status;
        if (UF_PART_open(file.c_str(), &part, &status) != 0) state.SkipWithError("no reopen");
        nx_stop();
    }
    std::remove(file.c_str());
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_AxesSavedAndReopened)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_ClosestColour(benchmark::State& state)
{
    const std::string file = scratch("colours.prt");
    std::remove(file.c_str());
    tag_t part = NULL_TAG;
    if (!start() || UF_PART_new(file.c_str(), UF_PART_METRIC, &part) != 0) {
        state.SkipWithError("no part");
        return;
    }
    int colour = 0, k = 0;
    for (auto _ : state) {
        const double rgb[3] = {(k % 256) / 255.0, ((k / 256) % 256) / 255.0, (k % 7) / 6.0};
        ++k;
        UF_DISP_ask_closest_color(NX_COLOR_MODEL_RGB, rgb, NX_COLOR_MATCH_RGB_DISTANCE, &colour);
        benchmark::DoNotOptimize(colour);
    }
    nx_stop();
}
BENCHMARK(BM_ClosestColour);

} // namespace
