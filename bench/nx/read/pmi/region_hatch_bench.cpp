// A PMI region of n hatch lines (10,000 and 20,000) read in the pcurve form by
// get_cylindrical_region_data with PMI pcurves on (n pcurve entities with their set name and one
// record of n pcurve graphics), against its baseline: the same n lines asked their type, display
// and line data alone, as the curve reading asks them, with no reader. The ratio is what the
// reader adds per curve (the entity, its pcurve, its attribute and its graphic): a constant while
// both grow linearly with n, the record's graphics made room for once.
#include <benchmark/benchmark.h>

#include <vector>

#include "addin/options/addin_settings.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/curve_pmi/region_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_uf.h"

namespace {

using nx_bench::quiet_log;

constexpr int SMALL = 10000;
constexpr int LARGE = 20000;
constexpr double HATCH_SPACING = 0.5;
constexpr double HATCH_LENGTH = 100;

// n parallel hatch lines in a fresh session.
std::vector<tag_t> make_hatch(const char* name, int n)
{
    nx_bench::start_part(name);
    std::vector<tag_t> lines;
    lines.reserve(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        UF_CURVE_line_s l;
        l.start_point[1] = l.end_point[1] = k * HATCH_SPACING;
        l.end_point[0] = HATCH_LENGTH;
        tag_t tag = NULL_TAG;
        UF_CURVE_create_line(&l, &tag);
        lines.push_back(tag);
    }
    return lines;
}

void release(std::vector<GCO_Data>& slots)
{
    for (int id = 0; id < static_cast<int>(slots.size()); ++id) remove_gco_entity(slots.data(), id);
    for (GCO_Data& s : slots)
        s = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
}

void BM_ReadHatchRegion(benchmark::State& state)
{
    quiet_log();
    const int n = static_cast<int>(state.range(0));
    Nx_Pmi_Region_Spec spec =
        nx_region_of_kind(0, NXOpen::Annotations::RegionBuilder::TypesCylindrical);
    spec.hatch = make_hatch("region_hatch_bench.prt", n);
    tag_t region = NULL_TAG;
    nx_create_pmi_region(spec, &region);
    nx_reader_environment = Nx_Reader_Environment{};
    addin_options.view.pmi_pcurves = 1;
    std::vector<GCO_Data> slots(static_cast<size_t>(n) + 1);
    release(slots);
    nx_reader_state.initial_capacity = n + 1;
    int end = 0, result = -1;
    for (auto _ : state) {
        int gco_id = 0;
        result = get_cylindrical_region_data(region, slots.data(), &gco_id);
        end = gco_id;
        state.PauseTiming();
        release(slots);
        state.ResumeTiming();
    }
    state.counters["curves"] = n;
    state.counters["slots"] = end;
    state.counters["result"] = result;
    state.SetComplexityN(n);
    reset_addin_options();
    nx_reader_state = Nx_Reader_State{};
    nx_bench::stop_session();
}
BENCHMARK(BM_ReadHatchRegion)->Arg(SMALL)->Arg(LARGE)->Unit(benchmark::kMillisecond);

// The baseline: each line's type, display and data asked of the stand-in.
void BM_AskHatchCurvesAlone(benchmark::State& state)
{
    quiet_log();
    const int n = static_cast<int>(state.range(0));
    const std::vector<tag_t> lines = make_hatch("region_hatch_baseline_bench.prt", n);
    int failed = 0;
    for (auto _ : state) {
        failed = 0;
        for (tag_t tag : lines) {
            int type = 0, subtype = 0;
            UF_OBJ_disp_props_t props;
            UF_CURVE_line_s data;
            failed += UF_OBJ_ask_type_and_subtype(tag, &type, &subtype) != 0;
            failed += UF_OBJ_ask_display_properties(tag, &props) != 0;
            failed += UF_CURVE_ask_line_data(tag, &data) != 0;
        }
        benchmark::ClobberMemory();
    }
    state.counters["curves"] = n;
    state.counters["failed"] = failed;
    state.SetComplexityN(n);
    nx_bench::stop_session();
}
BENCHMARK(BM_AskHatchCurvesAlone)->Arg(SMALL)->Arg(LARGE)->Unit(benchmark::kMillisecond);

} // namespace
