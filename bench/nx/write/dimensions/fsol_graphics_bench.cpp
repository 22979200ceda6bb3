// An annotation's fsol of 10^5 triangles expanded into its 3 x 10^5 lines
// (expand_dim2_fsol_graphics), against a plain copy of 3 x 10^5 line records into a new list in
// the same run: the ratio is the expansion's cost over making that many records at all. Peak
// memory: the high-water mark of heap bytes held during one run above those held before it.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>

#include "bench/support/heap_counter.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "gco/store/topology_records.h"
#include "nx/write/dimensions/fsol_graphics.h"

namespace {

constexpr int TRIANGLES = 100000;
constexpr int LINES = 3 * TRIANGLES;

// The peak of heap bytes held during one run of op above those held before it. The run makes
// its records as heap blocks: the heap counter does not see the store's slab spans.
double peak_growth_mb(const std::function<void()>& op)
{
    const bool was = gco_use_slabs(false);
    const size_t before = bench_heap_live_bytes();
    bench_heap_reset_peak();
    op();
    const double peak = (double)(bench_heap_peak_bytes() - before) / (1024.0 * 1024.0);
    gco_use_slabs(was);
    return peak;
}

const char* slab_label(const benchmark::State& state)
{
    return state.range(0) != 0 ? "slabs" : "heap blocks";
}

void add_slot(GCO_Block* block, int type, void* record)
{
    GCO_Data& s = block->gco_data[block->num_ents];
    s.he_id = block->num_ents;
    s.tg_id = GCO_ID_NONE;
    s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'n');
    s.entity = record;
    ++block->num_ents;
}

// Slot 0: a strip of TRIANGLES triangles (k, k + 1, k + 2) along a zigzag; slot 1: the
// annotation with one text and no graphics yet.
void build_block(GCO_Block* block)
{
    expand_gco_block(block, 2);
    const int n = TRIANGLES + 2;
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, n, TRIANGLES);
    for (int i = 0; i < n; ++i) {
        f->points[3 * i] = i / 2;
        f->points[3 * i + 1] = i % 2;
    }
    for (int k = 0; k < TRIANGLES; ++k) {
        Fsol_Facet& facet = f->facets[k];
        facet.nloops = 1;
        facet.loops = static_cast<int32_t*>(gco_malloc(4 * sizeof(int32_t)));
        facet.loops[0] = 3;
        for (int j = 0; j < 3; ++j) facet.loops[1 + j] = k + j;
    }
    add_slot(block, GCO_FSOL, f);
    GCO_Dimension2* d = create_dimension2(0);
    d->text = static_cast<Gco_char_block2**>(gco_calloc(1, sizeof(Gco_char_block2*)));
    d->text[0] = create_dim2_text(0);
    d->ntext = 1;
    add_slot(block, GCO_DIMENSION2, d);
}

// The annotation's graphics: the one fsol entry, the lines of a run before freed.
void reset_graphics(GCO_Dimension2* d)
{
    for (int k = 0; k < d->ngraphics; ++k) free_dim2_graphics(&d->graphics[k]);
    gco_free(d->graphics);
    d->graphics = static_cast<GCO_Dim2_Graphics**>(gco_calloc(1, sizeof(GCO_Dim2_Graphics*)));
    auto* g = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
    g->type = DIM2_ROLE_SYMBOL;
    g->sub_type = DIM2_GEOM_FSOL;
    g->visible = DRAFT_YES;
    g->dim_graphics.dim_fsol = 0;
    d->graphics[0] = g;
    d->ngraphics = 1;
}

void BM_ExpandFsolGraphics(benchmark::State& state)
{
    nx_bench::quiet_log();
    GCO_Block block{};
    build_block(&block);
    auto* d = static_cast<GCO_Dimension2*>(block.gco_data[1].entity);
    auto op = [&] {
        if (expand_dim2_fsol_graphics(block.gco_data, block.num_ents, 1) != 0 ||
            d->ngraphics != LINES)
            state.SkipWithError("not expanded");
    };
    reset_graphics(d);
    const double peak = peak_growth_mb(op);
    const bool was = gco_use_slabs(state.range(0) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        reset_graphics(d);
        state.ResumeTiming();
        op();
    }
    gco_use_slabs(was);
    state.SetItemsProcessed(state.iterations() * LINES);
    state.counters["peak_MB"] = peak;
    state.SetLabel(slab_label(state));
    free_gco_block(&block);
}
// Argument: 1 with the store's slabs, 0 with heap blocks.
BENCHMARK(BM_ExpandFsolGraphics)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// LINES line records copied one by one into a new list, as the expansion's copies are made.
void BM_PlainLineCopy(benchmark::State& state)
{
    auto** lines = static_cast<GCO_Dim2_Graphics**>(gco_calloc(LINES, sizeof(GCO_Dim2_Graphics*)));
    for (int k = 0; k < LINES; ++k) {
        lines[k] = static_cast<GCO_Dim2_Graphics*>(gco_calloc(1, sizeof(GCO_Dim2_Graphics)));
        lines[k]->type = DIM2_ROLE_RENDER_TXT;
        lines[k]->visible = DRAFT_YES;
        lines[k]->dim_graphics.dim_line = Dim2_Line{Vec2{double(k), 0}, Vec2{double(k), 1}};
    }
    GCO_Dim2_Graphics** copy = nullptr;
    auto op = [&] {
        copy = static_cast<GCO_Dim2_Graphics**>(gco_malloc(LINES * sizeof(GCO_Dim2_Graphics*)));
        for (int k = 0; k < LINES; ++k) copy[k] = copy_dim2_graphics(lines[k]);
        benchmark::DoNotOptimize(copy);
    };
    auto release = [&] {
        for (int k = 0; k < LINES; ++k) free_dim2_graphics(&copy[k]);
        gco_free(copy);
    };
    const double peak = peak_growth_mb(op);
    release();
    const bool was = gco_use_slabs(state.range(0) != 0);
    for (auto _ : state) {
        op();
        state.PauseTiming();
        release();
        state.ResumeTiming();
    }
    gco_use_slabs(was);
    state.SetItemsProcessed(state.iterations() * LINES);
    state.counters["peak_MB"] = peak;
    state.SetLabel(slab_label(state));
    for (int k = 0; k < LINES; ++k) free_dim2_graphics(&lines[k]);
    gco_free(lines);
}
BENCHMARK(BM_PlainLineCopy)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

} // namespace
