// The objects of drawing views over a large model: 8 views of a part whose 2 x 10^4 points each
// view shows, a block of 5 x 10^4 slots (the views, the points as read by the entity pass, the
// rest filler). RD_view_dependent_objects_UG cycles each view's dependent, erased and edited
// objects and its visible list and builds the view's bit mask. The baseline is one plain pass
// per view over the slots' headers (each slot's he_id read, nothing asked of NX, nothing built):
// the ratio of the two is the cost of the NX cycles, the lookups and the mask.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/drawings/drawings.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "platform/kernel/kernel_session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_views.h"

namespace {

using nx_bench::quiet_log;
using nx_bench::start_part;
using nx_bench::stop_session;

constexpr int VIEWS = 8;
constexpr int SLOTS = 50000;
constexpr int VISIBLE = 20000;
constexpr int FILLER_TAG_BASE = 50000000; // filler slots name tags NX never gave
constexpr int UNIT_CODE_MM = 2;

struct Model_Part {
    std::vector<tag_t> views;
    std::vector<std::string> names;
    std::vector<tag_t> points;
};

Model_Part model_part()
{
    start_part("view_objects.prt");
    Model_Part m;
    for (int i = 0; i < VISIBLE; ++i) {
        const double p[3] = {static_cast<double>(i % 200), static_cast<double>(i / 200), 0};
        tag_t t = NULL_TAG;
        UF_CURVE_create_point(p, &t);
        m.points.push_back(t);
    }
    for (int v = 0; v < VIEWS; ++v) {
        m.names.push_back("VIEW_" + std::to_string(v));
        Nx_Model_View_Spec spec;
        spec.name = m.names.back().c_str();
        tag_t t = NULL_TAG;
        nx_create_model_view(&spec, &t);
        m.views.push_back(t);
    }
    return m;
}

void put(GCO_Block* block, int type, int he_id)
{
    GCO_Data& s = block->gco_data[block->num_ents++];
    s.header = create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
    s.he_id = he_id;
}

// The block: a spare slot 0, the views, the points the entity pass read, then filler, with room
// behind for what the views might add.
void fill_block(GCO_Block* block, const Model_Part& m)
{
    expand_gco_block(block, SLOTS + VISIBLE);
    put(block, GCO_POINT, 0);
    for (tag_t v : m.views) put(block, GCO_VIEW, static_cast<int>(v));
    for (tag_t p : m.points) put(block, GCO_POINT, static_cast<int>(p));
    while (block->num_ents < SLOTS) put(block, GCO_POINT, FILLER_TAG_BASE + block->num_ents);
}

void BM_ViewDependentObjects(benchmark::State& state)
{
    quiet_log();
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state = Nx_Reader_State{};
    const Model_Part m = model_part();
    int result = 0;
    int added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
        fill_block(&block, m);
        state.ResumeTiming();
        int next = block.num_ents;
        for (int v = 0; v < VIEWS; ++v)
            result |= RD_view_dependent_objects_UG(&next, &block, static_cast<int>(m.views[v]),
                                                   m.names[v].c_str(), NULL_TAG, UNIT_CODE_MM);
        state.PauseTiming();
        added = next - block.num_ents;
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["views"] = VIEWS;
    state.counters["slots"] = SLOTS;
    state.counters["visible"] = VISIBLE;
    state.counters["added"] = added;
    state.counters["result"] = result;
    stop_session();
}
BENCHMARK(BM_ViewDependentObjects)->Unit(benchmark::kMillisecond);

// The baseline: per view, every slot's header and he_id read.
void BM_PlainPassOverSlots(benchmark::State& state)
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
        for (int v = 0; v < VIEWS; ++v)
            for (int id = 0; id < block.num_ents; ++id) {
                const GCO_Header* h = block.gco_data[id].header;
                if (h != nullptr && h->realm == 'm') seen += block.gco_data[id].he_id & 1;
            }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["views"] = VIEWS;
    state.counters["slots"] = SLOTS;
    free_gco_block(&block);
    stop_session();
}
BENCHMARK(BM_PlainPassOverSlots)->Unit(benchmark::kMillisecond);

} // namespace
