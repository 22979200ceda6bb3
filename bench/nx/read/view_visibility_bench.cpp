// Entity visibility per model view over a large model: 20 model views of a part that shows
// 10^4 points in each, a block of 10^5 slots (the 20 views, the 10^4 points NX lists, the rest
// filler entities with an attribute row each). process_3d_view_dep_ents makes each view the work
// view, asks NX what it shows (fitted, its view-dependent objects walked) and builds its bit
// mask. The baseline is a plain pass per view over the slots' headers and attribute rows (each
// slot's candidacy and its view rows read, nothing asked of NX, nothing built): the ratio of the
// two is the cost of the NX queries, the sorted lookups and the marking.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/view_entity_visibility.h"
#include "nx/read/views/view_visibility.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::start_part;
using nx_bench::stop_session;

constexpr int VIEWS = 20;
constexpr int SLOTS = 100000;
constexpr int VISIBLE = 10000;
constexpr int FILLER_TAG_BASE = 50000000; // filler slots name tags NX never gave

struct Model_Part {
    std::vector<tag_t> views;
    std::vector<tag_t> points;
};

Model_Part model_part()
{
    start_part("views.prt");
    Model_Part m;
    for (int i = 0; i < VISIBLE; ++i) {
        const double p[3] = {static_cast<double>(i % 100), static_cast<double>(i / 100), 0};
        tag_t t = NULL_TAG;
        UF_CURVE_create_point(p, &t);
        m.points.push_back(t);
    }
    for (int v = 0; v < VIEWS; ++v) {
        const std::string name = "VIEW_" + std::to_string(v);
        Nx_Model_View_Spec spec;
        spec.name = name.c_str();
        tag_t t = NULL_TAG;
        nx_create_model_view(&spec, &t);
        m.views.push_back(t);
    }
    return m;
}

GCO_Data& put(GCO_Block* block, int type, int he_id)
{
    GCO_Data& s = block->gco_data[block->num_ents++];
    s.header = create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
    s.he_id = he_id;
    return s;
}

// The block: a spare slot 0, the views, the listed points, then filler with one row each.
void fill_block(GCO_Block* block, const Model_Part& m)
{
    expand_gco_block(block, SLOTS);
    put(block, GCO_POINT, 0);
    for (tag_t v : m.views) put(block, GCO_VIEW_3D, static_cast<int>(v));
    for (tag_t p : m.points) put(block, GCO_POINT, static_cast<int>(p));
    while (block->num_ents < SLOTS) {
        const int id = block->num_ents;
        put(block, GCO_POINT, FILLER_TAG_BASE + id);
        add_int_attribute_k_u(block->gco_data, id, GCO_ATTR_TAG_CODE + 1, "FILLER", id, ATTR_KNOWN);
    }
}

void BM_ProcessViewDependentEntities(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    const Model_Part m = model_part();
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
        fill_block(&block, m);
        state.ResumeTiming();
        result = process_3d_view_dep_ents(block.gco_data, 1, block.num_ents);
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["views"] = VIEWS;
    state.counters["slots"] = SLOTS;
    state.counters["visible"] = VISIBLE;
    state.counters["result"] = result;
    stop_session();
}
BENCHMARK(BM_ProcessViewDependentEntities)->Unit(benchmark::kMillisecond);

// The baseline: per view, every slot's header read and its view rows walked.
void BM_PlainPassOverHeadersAndRows(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    const Model_Part m = model_part();
    GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
    fill_block(&block, m);
    long long seen = 0;
    for (auto _ : state) {
        seen = 0;
        for (int v = 1; v <= VIEWS; ++v) {
            for (int id = 0; id < block.num_ents; ++id) {
                const GCO_Header* h = block.gco_data[id].header;
                if (h == nullptr || h->realm != 'm' || h->visible != 'y' || h->usage != 'n')
                    continue;
                int row = -1;
                while (find_next_attribute(block.gco_data, id, GCO_ATTR_3D_VIEW_VIS_CODE, &row) ==
                       0)
                    ++seen;
                seen += h->layer_number;
            }
        }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["views"] = VIEWS;
    state.counters["slots"] = SLOTS;
    free_gco_block(&block);
    stop_session();
}
BENCHMARK(BM_PlainPassOverHeadersAndRows)->Unit(benchmark::kMillisecond);

} // namespace
