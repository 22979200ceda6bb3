// A filled closed arrowhead read with the fill factors 1,000 and 10,000 (3,000 and 30,000 fill
// lines after the four outline lines): the fill grows the record's graphics once for all its
// strokes. The baseline appends the same number of plain graphics to a fresh record after one
// growth: the fill against it is the cost of evaluating the fill strings, which should stay a
// constant multiple, and both should grow linearly from one factor to the next (the ratio of the
// two sizes' times near 10). The graphics appended one at a time show what the curve graphics
// adders' growth costs against the one growth.
#include <benchmark/benchmark.h>

#include <numbers>

#include "bench/support/nx_bench_part.h"
#include "gco/drafting/dim2_helpers.h"
#include "gco/store/drafting_records.h"
#include "nx/read/pmi/stroking/arrow_strokes.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"

namespace {

constexpr int OUTLINE = 4;      // a closed head's three lines from the tip and its base
constexpr int FILL_SIDES = 3;   // a fill triangle's lines
constexpr int FILLED_PREF = 39; // "Filled Arrowhead Control", counted from 0
constexpr int FILLED_ON = 1;
const int ARROWS_ONLY[NX_ANN_MASK_SIZE] = {0, 0, 0, 1};

// The data block of a filled closed head with its tip at the origin, in a fresh session.
struct Arrow_Item {
    int data[NX_ANN_DATA_SIZE] = {};
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
};

Arrow_Item filled_arrow()
{
    nx_bench::start_part("arrow_fill_bench.prt");
    Arrow_Item item;
    char radius[NX_DRF_SYMBOL_BUFSIZE], diameter[NX_DRF_SYMBOL_BUFSIZE];
    UF_DRF_ask_preferences(item.mpi, item.mpr, radius, diameter);
    item.mpi[FILLED_PREF] = FILLED_ON;
    UF_DRF_set_preferences(item.mpi, item.mpr, radius, diameter);
    int types[] = {NX_ARROWHEAD_CLOSED};
    double values[] = {0, 0, std::numbers::pi};
    UF_DRF_assortpart_arc_t arcs;
    UF_DRF_assortpart_arrow_t arrows{1, types, values};
    UF_DRF_assortpart_line_t lines;
    UF_DRF_assortpart_text_t texts;
    tag_t aid = NULL_TAG;
    UF_DRF_create_assortpart_aid(&arcs, &arrows, &lines, &texts, &aid);
    int cycle = 0, item_type = 0, form = 0, segments = 0;
    double origin[3], angle = 0;
    UF_DRF_ask_ann_data(&aid, ARROWS_ONLY, &cycle, item.data, &item_type, &form, &segments, origin,
                        &angle);
    return item;
}

void BM_FilledArrow(benchmark::State& state)
{
    nx_bench::quiet_log();
    const Arrow_Item item = filled_arrow();
    const int factor = static_cast<int>(state.range(0));
    nx_reader_environment.arrow_fill_fac = factor;
    int graphics = 0;
    for (auto _ : state) {
        GCO_Dimension2* d = create_dimension2(0);
        benchmark::DoNotOptimize(read_dim_arrow_ug(d, item.data, item.mpi, item.mpr));
        graphics = d->ngraphics;
        state.PauseTiming();
        free_dimension2(&d);
        state.ResumeTiming();
    }
    nx_reader_environment.arrow_fill_fac = 10;
    nx_bench::stop_session();
    state.counters["graphics"] = graphics;
    state.counters["expected"] = OUTLINE + FILL_SIDES * factor;
}
BENCHMARK(BM_FilledArrow)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same number of plain line graphics appended to a fresh record after one growth.
void BM_PlainGraphicsBaseline(benchmark::State& state)
{
    nx_bench::quiet_log();
    const int count = OUTLINE + FILL_SIDES * static_cast<int>(state.range(0));
    const Dim2_Graphic_Style style;
    for (auto _ : state) {
        GCO_Dimension2* d = create_dimension2(0);
        grow_dim2_graphics(d, count);
        for (int i = 0; i < count; ++i) {
            GCO_Dim2_Graphics* g = new_dim2_graphic(DIM2_ROLE_SYMBOL, DIM2_GEOM_LINE, style);
            g->dim_graphics.dim_line = {{0.0, 0.0}, {1.0, double(i)}};
            d->graphics[d->ngraphics++] = g;
        }
        benchmark::DoNotOptimize(d->ngraphics);
        state.PauseTiming();
        free_dimension2(&d);
        state.ResumeTiming();
    }
    state.counters["graphics"] = count;
}
BENCHMARK(BM_PlainGraphicsBaseline)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The same graphics appended one at a time (append_dim2_graphic, as the curve graphics adders
// append theirs): one reallocation per graphic, left to the allocator to grow in place.
void BM_OneByOneGraphics(benchmark::State& state)
{
    nx_bench::quiet_log();
    const int count = OUTLINE + FILL_SIDES * static_cast<int>(state.range(0));
    const Dim2_Graphic_Style style;
    for (auto _ : state) {
        GCO_Dimension2* d = create_dimension2(0);
        for (int i = 0; i < count; ++i) {
            GCO_Dim2_Graphics* g = append_dim2_graphic(d, DIM2_ROLE_SYMBOL, DIM2_GEOM_LINE, style);
            g->dim_graphics.dim_line = {{0.0, 0.0}, {1.0, double(i)}};
        }
        benchmark::DoNotOptimize(d->ngraphics);
        state.PauseTiming();
        free_dimension2(&d);
        state.ResumeTiming();
    }
    state.counters["graphics"] = count;
}
BENCHMARK(BM_OneByOneGraphics)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
