// B-rep preparation against the plain work it wraps, timed in one run and given as ratios:
// - prepare_brep on a 1,000-face psurface open solid whose faces each split in four (a bicubic
//   with a C0 knot line each way) against copy_brep_block of the same solid;
// - remove_small_features on a 2,000-face solid with 50 sliver faces against one
//   check_viewer_tols of it.
// Counters: the ratio of the two times, faces/s, the bytes the new block holds (mallinfo), the
// heap calls per run.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <malloc.h>
#include <vector>

#include "bench/support/heap_counter.h"
#include "fixer/core/tolerance_analysis.h"
#include "gco/attributes/named_attributes.h"
#include "gco/copy/block_copy.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/analysis/analysis_attributes.h"
#include "parasolid/prep/splits/prepare_brep.h"
#include "parasolid/prep/small_features/small_features.h"
#include "runtime/messages.h"
#include "tests/support/breps/brep_fixtures.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

brep_fixtures::Face_Spec bicubic_c0_face(double offset)
{
    brep_fixtures::Face_Spec s;
    s.surface_type = GCO_PSURFACE;
    s.box = UvBox{0, 0, 2, 2};
    s.make_surface = [offset]() -> void* {
        std::vector<double> poles;
        for (int i = 0; i < 7; ++i)
            for (int j = 0; j < 7; ++j)
                poles.insert(poles.end(),
                             {offset + j, double(i), 0.3 * std::sin(j) * std::cos(i), 1.0});
        const double U[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2}, origin[3] = {0, 0, 0};
        return create_psurface(GCO_PSURFACE_NURBS, 3, 3, 7, 7, poles.data(), 0.0, U, U, origin, 0,
                               0, 0, 0, 0, 0, 0);
    };
    return s;
}

void BM_PrepareBrepAgainstCopy(benchmark::State& state)
{
    progress_log.progress_file = nullptr;
    std::vector<brep_fixtures::Face_Spec> specs;
    for (int i = 0; i < 1000; ++i) specs.push_back(bicubic_c0_face(10.0 * i));
    double prepare = 0, copy = 0;
    size_t held = 0;
    unsigned long calls = 0;
    for (auto _ : state) {
        state.PauseTiming();
        brep_fixtures::Brep_Model m;
        brep_fixtures::build_one_shell_brep(specs, &m);
        m.block.gco_data[m.solid_id].header->entity_type = GCO_OPEN_SOLID;
        GCO_Block copied{};
        state.ResumeTiming();
        auto t0 = Clock::now();
        copy_brep_block(&m.block, m.solid_id, &copied);
        copy += seconds_since(t0);
        const size_t before = mallinfo2().uordblks;
        const unsigned long c0 = bench_heap_calls();
        int changed = 0;
        GCO_Block out{};
        t0 = Clock::now();
        prepare_brep(&m.block, m.solid_id, &changed, &out);
        prepare += seconds_since(t0);
        calls += bench_heap_calls() - c0;
        held = std::max(held, mallinfo2().uordblks - before);
        state.PauseTiming();
        free_gco_block(&out);
        free_gco_block(&copied);
        state.ResumeTiming();
    }
    state.counters["prepare_over_copy"] = copy > 0 ? prepare / copy : 0;
    state.counters["faces_per_s"] = benchmark::Counter(1000.0 * state.iterations() / prepare);
    state.counters["new_block_MB"] = held / 1048576.0;
    state.counters["heap_calls"] = static_cast<double>(calls) / state.iterations();
}
BENCHMARK(BM_PrepareBrepAgainstCopy)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_RemoveSmallFeaturesAgainstAnalysis(benchmark::State& state)
{
    progress_log.progress_file = nullptr;
    // 1,950 unit squares and 50 long thin rectangles (10 by 0.001), each on a plane of its own.
    std::vector<brep_fixtures::Face_Spec> specs;
    for (int i = 0; i < 2000; ++i) {
        const bool sliver = i % 40 == 0;
        specs.push_back(
            brep_fixtures::plane_face({20.0 * i, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                      sliver ? UvBox{0, 0, 10, 0.001} : UvBox{0, 0, 1, 1}));
    }
    const double tol = 0.0025;
    double fix = 0, analysis = 0;
    for (auto _ : state) {
        state.PauseTiming();
        brep_fixtures::Brep_Model m;
        brep_fixtures::build_one_shell_brep(specs, &m);
        state.ResumeTiming();
        auto t0 = Clock::now();
        check_viewer_tols(&m.block, m.solid_id, tol, tol, tol);
        analysis += seconds_since(t0);
        t0 = Clock::now();
        remove_small_features(&m.block, tol, m.solid_id);
        fix += seconds_since(t0);
    }
    state.counters["fix_over_analysis"] = analysis > 0 ? fix / analysis : 0;
}
BENCHMARK(BM_RemoveSmallFeaturesAgainstAnalysis)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace
