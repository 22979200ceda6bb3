// A long rendered text's pen strokes: 200,000 positions in polylines of four (one pen-up move,
// three pen-down draws), captured through the renderer's callbacks into a fresh Pen_Data, then
// turned into dimension2 graphics by add_pen_data_to_dim2 (150,000 lines). The baseline is a
// plain copy of the positions into one new array: the conversion against it is the cost of a
// graphic per stroke, which should stay a constant multiple of the copy. The capture grows its
// arrays by doubling from 500 positions: the store's allocations per capture stay logarithmic in
// the positions (counted), not linear.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "nx/read/pmi/pen_graphics.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf_notes.h"

namespace {

using nx_bench::quiet_log;

constexpr int POSITIONS = 200000;
constexpr int POLYLINE = 4; // one move, then three draws
constexpr int LINES = POSITIONS / POLYLINE * (POLYLINE - 1);
const int PEN_TRIPLE[PEN_TRIPLE_SIZE] = {1, 1, 1};

// The positions of a text's strokes, the same every run: a zigzag along x.
std::vector<Vec3> stroke_positions()
{
    std::vector<Vec3> out;
    out.reserve(POSITIONS);
    for (int k = 0; k < POSITIONS; ++k) out.push_back(Vec3{0.01 * k, (k % 2) * 0.7, 0.0});
    return out;
}

// The positions reported through the callbacks, as the renderer reports them.
void capture(const std::vector<Vec3>& positions, Pen_Data* pen)
{
    const UF_DRF_render_callbacks_s& cb = pen_data_callbacks();
    for (int k = 0; k < POSITIONS; ++k) {
        const double at[3] = {positions[k].x, positions[k].y, positions[k].z};
        bool output = true;
        if (k % POLYLINE == 0)
            cb.set_to_position(at, pen, &output);
        else
            cb.draw_to_position(at, pen, &output);
    }
}

void BM_CapturePenPositions(benchmark::State& state)
{
    quiet_log();
    const std::vector<Vec3> positions = stroke_positions();
    long allocations = 0;
    for (auto _ : state) {
        gco_fail_allocations_after(1L << 40);
        const long before = gco_allocations_left;
        Pen_Data* pen = create_pen_data();
        capture(positions, pen);
        allocations = before - gco_allocations_left;
        gco_fail_allocations_after(-1);
        benchmark::DoNotOptimize(pen->line.num_points);
        state.PauseTiming();
        free_pen_data(&pen);
        state.ResumeTiming();
    }
    state.counters["positions"] = POSITIONS;
    state.counters["store_allocations"] = static_cast<double>(allocations);
}
BENCHMARK(BM_CapturePenPositions)->Unit(benchmark::kMillisecond);

void BM_AddPenDataToDim2(benchmark::State& state)
{
    quiet_log();
    const std::vector<Vec3> positions = stroke_positions();
    Pen_Data* pen = create_pen_data();
    capture(positions, pen);
    int graphics = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Dimension2* d = create_dimension2(0);
        state.ResumeTiming();
        benchmark::DoNotOptimize(add_pen_data_to_dim2(d, pen, PEN_TRIPLE));
        graphics = d->ngraphics;
        state.PauseTiming();
        free_dimension2(&d);
        state.ResumeTiming();
    }
    free_pen_data(&pen);
    state.counters["positions"] = POSITIONS;
    state.counters["graphics"] = graphics;
    state.counters["expected_graphics"] = LINES;
}
BENCHMARK(BM_AddPenDataToDim2)->Unit(benchmark::kMillisecond);

// The baseline: the captured positions copied into one new array.
void BM_PlainCopyOfPositions(benchmark::State& state)
{
    quiet_log();
    const std::vector<Vec3> positions = stroke_positions();
    Pen_Data* pen = create_pen_data();
    capture(positions, pen);
    for (auto _ : state) {
        auto* copy = static_cast<Vec3*>(gco_malloc(sizeof(Vec3) * POSITIONS));
        std::memcpy(copy, pen->line.loc, sizeof(Vec3) * POSITIONS);
        benchmark::DoNotOptimize(copy);
        benchmark::ClobberMemory();
        gco_free(copy);
    }
    free_pen_data(&pen);
    state.counters["positions"] = POSITIONS;
}
BENCHMARK(BM_PlainCopyOfPositions)->Unit(benchmark::kMillisecond);

} // namespace
