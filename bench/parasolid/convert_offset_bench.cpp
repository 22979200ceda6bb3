// Offset surfaces and the offset-face solid of a 100 x 100-patch bicubic psurface (160,000
// samples), beside evaluating those samples alone in the same run. Peak memory: the high-water
// mark of heap bytes held during one run above those held before it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <vector>

#include "bench/support/heap_counter.h"
#include "gco/store/conversion/conversion_block.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/convert/offset_solid.h"
#include "parasolid/convert/offset_surfaces.h"
#include "runtime/settings.h"

namespace {

// With four samples per span each way, 100 spans give 400 parameters per direction and 400 x 400 =
// 160,000 samples.
constexpr int kSpans = 100;
constexpr int kDegree = 3;

// A gently waved bicubic sheet in piecewise Bezier form, 301 x 301 poles.
GCO_Psurface* waved_sheet()
{
    // Neighbouring Bezier pieces share their end pole, so 100 spans of degree 3 need 100 * 3 + 1 =
    // 301 poles each way.
    const int n = kSpans * kDegree + 1;
    std::vector<double> net;
    net.reserve(4 * (size_t)n * n);
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            net.insert(net.end(),
                       {double(c), double(r), 2.0 * std::sin(c * 0.05) * std::cos(r * 0.04), 1.0});
    std::vector<double> knots;
    // Each of the 101 breakpoints is repeated degree times, giving 303 values: poles + degree - 1,
    // with no extra knot at either end. sample_uv builds the same vector, so its parameters fall
    // on this sheet's spans.
    for (int i = 0; i <= kSpans; ++i)
        for (int k = 0; k < kDegree; ++k) knots.push_back(i);
    const double o[3] = {0, 0, 0};
    return create_psurface(GCO_PSURFACE_NURBS, kDegree, kDegree, n, n, net.data(), 0.0,
                           knots.data(), knots.data(), o, 0, 0, 0, 0, 0, 0, 0);
}

// The peak of heap bytes held during one run of op above those held before it.
double peak_growth_mb(const std::function<void()>& op)
{
    // What the caller already holds, such as the sheet, is in this baseline and so is left out of
    // the result.
    const size_t before = bench_heap_live_bytes();
    bench_heap_reset_peak();
    op();
    return (double)(bench_heap_peak_bytes() - before) / (1024.0 * 1024.0);
}

// The sample parameters of the offset: four per span in each direction.
std::vector<double> sample_uv()
{
    std::vector<double> knots;
    for (int i = 0; i <= kSpans; ++i)
        for (int k = 0; k < kDegree; ++k) knots.push_back(i);
    std::vector<double> t(kSpans * (kDegree + 1));
    offset_sample_params(knots.data(), kSpans, kDegree, t.data());
    std::vector<double> uv;
    uv.reserve(2 * t.size() * t.size());
    // u runs fastest: the first 400 pairs share the first v.
    for (double v : t)
        for (double u : t) uv.insert(uv.end(), {u, v});
    return uv;
}

void BM_EvaluateOffsetSamplesAlone(benchmark::State& state)
{
    GCO_Psurface* ps = waved_sheet();
    const std::vector<double> uv = sample_uv();
    const int n = (int)uv.size() / 2;
    auto op = [&] {
        // The output buffer, nine doubles per sample, is allocated inside op, so its roughly 11 MB
        // count towards the peak and its allocation towards the time.
        std::vector<double> out(9 * (size_t)n);
        benchmark::DoNotOptimize(eval_psurface_pts_derivs(ps, n, uv.data(), out.data()));
    };
    // The peak is taken in one run ahead of the timed loop, which keeps the heap readings out of
    // the times.
    const double peak = peak_growth_mb(op);
    for (auto _ : state) op();
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["peak_MB"] = peak;
    free_psurface(&ps);
}
BENCHMARK(BM_EvaluateOffsetSamplesAlone)->Unit(benchmark::kMillisecond);

void BM_OffsetPsurfacePair(benchmark::State& state)
{
    units_factor = 1.0;
    GCO_Psurface* ps = waved_sheet();
    auto op = [&] {
        GCO_Psurface *s1 = nullptr, *s2 = nullptr;
        benchmark::DoNotOptimize(offset_psurface_pair(ps, -1.0, 1.0, &s1, &s2));
        // Both results are freed within op, so repeated runs do not pile up surfaces; the time
        // therefore includes the freeing.
        free_psurface(&s1);
        free_psurface(&s2);
    };
    const double peak = peak_growth_mb(op);
    for (auto _ : state) op();
    // 16 is the 4 x 4 samples of one patch: 100 * 100 * 16 = 160,000 items, the same count as the
    // evaluation alone, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations() * kSpans * kSpans * 16);
    state.counters["peak_MB"] = peak;
    free_psurface(&ps);
}
BENCHMARK(BM_OffsetPsurfacePair)->Unit(benchmark::kMillisecond);

void BM_OffsetSolidToBrep(benchmark::State& state)
{
    units_factor = 1.0;
    GCO_Block block{};
    expand_gco_block(&block, 2);
    block.gco_data[0].header =
        create_entity_header(GCO_HEADER_FULL, GCO_PSURFACE, 0, 'm', 'y', 'y', 'g');
    // The block takes the sheet here, so free_gco_block at the end stands in for the free_psurface
    // of the other benchmarks.
    block.gco_data[0].entity = waved_sheet();
    GCO_Pofst* rec = create_pofst(GCO_MODE_EMPTY);
    // The same distances as in the surface pair benchmark, one to each side of the sheet.
    rec->offset1 = -1.0;
    rec->offset2 = 1.0;
    GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_OFFSET);
    p->prim.pofst = rec;
    block.gco_data[1].header =
        create_entity_header(GCO_HEADER_FULL, GCO_PSOL, 0, 'm', 'y', 'y', 'g');
    block.gco_data[1].entity = p;
    block.num_ents = 2;
    int slots = 0;
    auto op = [&] {
        GCO_Data* out = nullptr;
        int count = 0;
        benchmark::DoNotOptimize(
            offset_solid_to_brep(&block.gco_data[1], block.gco_data, 2, 5e-6, &out, &count));
        // The count is saved first because free_conversion_block is given its address.
        slots = count;
        free_conversion_block(&out, &count);
    };
    const double peak = peak_growth_mb(op);
    for (auto _ : state) op();
    state.counters["slots"] = slots;
    state.counters["peak_MB"] = peak;
    free_gco_block(&block);
}
BENCHMARK(BM_OffsetSolidToBrep)->Unit(benchmark::kMillisecond);

} // namespace
