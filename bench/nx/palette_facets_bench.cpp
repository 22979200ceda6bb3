// The part's colour palette from 10^5 coloured slots of 200 distinct true colours
// (set_colour_palette_ug), against a plain pass that reads and counts the same colours; and a
// CGR facet model of 10^5 triangles (create_fsol_ug), against a plain pass that gathers the same
// triangles' vertices and normals and against the same triangles added by the NX call alone.
// The ratios are the writers' costs over what the data itself needs.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <unordered_map>

#include "bench/support/nx_bench_part.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/write/facets/fsol_writer.h"
#include "nx/write/palette/colour_palette.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/progress.h"
#include "runtime/settings.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::scratch;
using nx_bench::start_part;
using nx_bench::stop_session;

constexpr int SLOTS = 100000;
constexpr int COLOURS = 200;
constexpr int TRIANGLES = 100000;

void add_slot(GCO_Block* block, int type, void* record)
{
    GCO_Data& s = block->gco_data[block->num_ents];
    s.he_id = block->num_ents;
    s.tg_id = GCO_ID_NONE;
    s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'n');
    s.entity = record;
    ++block->num_ents;
}

// SLOTS points, colour i of COLOURS used by slot k when k % COLOURS == i (a spread of greys and
// hues, so that many fall on shared palette entries).
void build_coloured(GCO_Block* block)
{
    expand_gco_block(block, SLOTS);
    for (int k = 0; k < SLOTS; ++k) {
        add_slot(block, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
        const int i = k % COLOURS;
        add_colour_attribute(block->gco_data, k, 100, (i * 1237) % 0x1000000);
    }
}

void BM_SetColourPalette(benchmark::State& state)
{
    quiet_log();
    read_nx_write_environment();
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        build_coloured(&block);
        start_part("palette.prt");
        state.ResumeTiming();
        benchmark::DoNotOptimize(set_colour_palette_ug(block.gco_data, block.num_ents));
        state.PauseTiming();
        stop_session();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["slots"] = SLOTS;
}
BENCHMARK(BM_SetColourPalette)->Unit(benchmark::kMillisecond);

// Each slot's colour read and counted, then each rewritten as an NX number: the same data passes.
void BM_PlainColourPass(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        build_coloured(&block);
        state.ResumeTiming();
        std::unordered_map<int, int> uses;
        for (int k = 0; k < block.num_ents; ++k) {
            int kind = 0, value = 0;
            if (get_colour_attribute(block.gco_data, k, &kind, &value) == 0) ++uses[value];
        }
        for (int k = 0; k < block.num_ents; ++k)
            set_colour_attribute(block.gco_data, k, 5, k % 216 + 1);
        benchmark::DoNotOptimize(uses.size());
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["slots"] = SLOTS;
}
BENCHMARK(BM_PlainColourPass)->Unit(benchmark::kMillisecond);

// A CGR fsol of one strip of TRIANGLES + 2 vertices along a zigzag, with their normals.
int build_strip(GCO_Block* block)
{
    const int n = TRIANGLES + 2;
    expand_gco_block(block, 1);
    GCO_Fsol* f = create_fsol(GCO_FSOL_SIZES, 2 * n, 1);
    for (int i = 0; i < n; ++i) {
        f->points[3 * i] = i / 2;
        f->points[3 * i + 1] = i % 2;
        f->points[3 * i + 2] = 0;
        f->points[3 * (n + i) + 2] = 1;
    }
    f->facets[0].nloops = 1;
    f->facets[0].loops = static_cast<int32_t*>(std::malloc((n + 1) * sizeof(int32_t)));
    f->facets[0].loops[0] = n;
    for (int i = 0; i < n; ++i) f->facets[0].loops[i + 1] = i;
    add_slot(block, GCO_FSOL, f);
    add_named_text_attribute(block->gco_data, 0, FSOL_CGR_ATTR_CODE, FSOL_CGR_ATTR_NAME,
                             FSOL_CGR_ATTR_VALUE);
    return 0;
}

void BM_CreateFsol(benchmark::State& state)
{
    quiet_log();
    read_nx_write_environment();
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        build_strip(&block);
        start_part("fsol.prt");
        state.ResumeTiming();
        tag_t tag = NULL_TAG;
        if (create_fsol_ug(block.gco_data, block.num_ents, 0, &tag) != 0)
            state.SkipWithError("no model");
        state.PauseTiming();
        stop_session();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["triangles"] = TRIANGLES;
}
BENCHMARK(BM_CreateFsol)->Unit(benchmark::kMillisecond);

// The strip's triangles gathered as the writer gathers them, nothing sent anywhere.
void BM_PlainTrianglePass(benchmark::State& state)
{
    GCO_Block block{};
    build_strip(&block);
    const auto* f = static_cast<const GCO_Fsol*>(block.gco_data[0].entity);
    const int n = f->facets[0].loops[0], half = f->npts / 2;
    const int32_t* v = f->facets[0].loops + 1;
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i + 2 < n; ++i) {
            double tri[18];
            for (int k = 0; k < 3; ++k)
                for (int j = 0; j < 3; ++j) {
                    tri[3 * k + j] = f->points[3 * v[i + k] + j];
                    tri[9 + 3 * k + j] = f->points[3 * (v[i + k] + half) + j];
                }
            sum += tri[0] + tri[17];
        }
        benchmark::DoNotOptimize(sum);
    }
    free_gco_block(&block);
    state.counters["triangles"] = TRIANGLES;
}
BENCHMARK(BM_PlainTrianglePass)->Unit(benchmark::kMillisecond);

// The same triangles added by the NX call alone to a new facet model.
void BM_FacetCallsAlone(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        start_part("alone.prt");
        state.ResumeTiming();
        tag_t model = NULL_TAG;
        UF_FACET_create_model(UF_PART_ask_display_part(), &model);
        for (int i = 0; i < TRIANGLES; ++i) {
            const double v[3][3] = {{double(i / 2), double(i % 2), 0},
                                    {double((i + 1) / 2), double((i + 1) % 2), 0},
                                    {double((i + 2) / 2), double((i + 2) % 2), 0}};
            const double nv[3][3] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
            const int adj[3] = {-1, -1, -1};
            int id = 0;
            UF_FACET_add_facet_to_model(model, 3, v, nv, adj, &id);
        }
        UF_FACET_rebuild_adjacencies(model);
        UF_FACET_model_edits_done(model);
        state.PauseTiming();
        stop_session();
        state.ResumeTiming();
    }
    state.counters["triangles"] = TRIANGLES;
}
BENCHMARK(BM_FacetCallsAlone)->Unit(benchmark::kMillisecond);

} // namespace
