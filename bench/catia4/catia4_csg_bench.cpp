// The CSG history walk of large solids.
//
// A solid whose history is 5,000 unions over 5,001 parallelepipeds (a tree
// of 10,001 nodes, the unions leaning left) read by the history walk, beside
// the same 5,001 primitives read one by one through the primitive reader
// alone: the difference per step is what the walk itself costs (the history
// table, the per-step bookkeeping, the CSG solid). Reported in steps per
// second.
//
// The same tree as nested CSG solids: a chain of 5,000 one-union solids, each
// the first operand of the next, spliced into one list by the flattening.
// Reported in spliced operations per second.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "catia4/read/solids/csg/csg_walk.h"
#include "gco/store/csg_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "runtime/messages.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int CUBOID_STYPE = 3;
constexpr int PRIMITIVES = 5001;

struct Csg_File {
    std::string path;
    int solid = 0;
    std::vector<int> primitives;
    int data_size = 0;
    ~Csg_File()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

const Csg_File& csg_file()
{
    static Csg_File f;
    if (!f.path.empty()) return f;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Bytes fields(128, 0);
    const double values[] = {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 6, 1.5};
    for (int k = 0; k < 13; ++k) put_model_double(fields, 24 + 8 * k, values[k], b.flavour);
    Catia4HistorySolid s;
    for (int k = 0; k < PRIMITIVES; ++k) {
        const uint32_t p =
            catia4_add_primitive(b, CUBOID_STYPE, fields, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
        f.primitives.push_back(static_cast<int>(p));
        s.operand_entries.push_back(catia4_entry_of(b, p));
    }
    // Prefix items op op ... 1 2 ... n: each union takes the one before it and the next box.
    for (int k = 1; k < PRIMITIVES; ++k) s.items.push_back(catia4_history_operator(CSG_UNION));
    for (int k = 1; k <= PRIMITIVES; ++k) s.items.push_back(k);
    f.solid = static_cast<int>(catia4_add_history_solid(b, s));
    f.data_size = static_cast<int>(b.next_data);
    f.path = "/tmp/quillon_bench_csg_" + std::to_string(getpid()) + ".model";
    catia4_write_file(f.path, catia4_file_bytes({catia4_structure(b)}));
    return f;
}

bool load(benchmark::State& state, const Csg_File& f)
{
    reset_catia4_driver_settings();
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 0;
    progress_log.read_ents_on = 0;
    const int model = 1;
    int ier = 0;
    char title[81] = "";
    if (open_model_file_v4(f.path.c_str()) != 0) {
        state.SkipWithError("open failed");
        return false;
    }
    load_model_v4(&model, f.path.c_str(), title, nullptr, nullptr, &ier);
    if (ier != 0) state.SkipWithError("load failed");
    return ier == 0;
}

void BM_HistoryWalk(benchmark::State& state)
{
    const Csg_File& f = csg_file();
    if (!load(state, f)) return;
    std::vector<int> gco_ids(static_cast<size_t>(f.data_size) + 1, -1);
    gco_ids[0] = -f.data_size;
    for (auto _ : state) {
        std::fill(gco_ids.begin() + 1, gco_ids.end(), -1);
        GCO_Block block{};
        expand_gco_block(&block, 16);
        block.num_ents = 1;
        if (read_csg_history(1, f.solid, 0, 0, nullptr, gco_ids.data(), &block, &block.num_ents) !=
            0)
            state.SkipWithError("the solid was not read");
        free_gco_block(&block);
    }
    close_cat_model(0);
    state.SetItemsProcessed(state.iterations() * (PRIMITIVES - 1));
}

void BM_PrimitivesAlone(benchmark::State& state)
{
    const Csg_File& f = csg_file();
    if (!load(state, f)) return;
    std::vector<int> gco_ids(static_cast<size_t>(f.data_size) + 1, -1);
    gco_ids[0] = -f.data_size;
    for (auto _ : state) {
        GCO_Block block{};
        expand_gco_block(&block, 16);
        block.num_ents = 1;
        for (int p : f.primitives) {
            int kind = 0, gco_id = 0, status = 0;
            read_csg_primitive_cat(1, f.solid, p, 0, nullptr, gco_ids.data(), &block,
                                   &block.num_ents, &kind, &gco_id, &status);
            if (status != 0) state.SkipWithError("a primitive was not read");
        }
        free_gco_block(&block);
    }
    close_cat_model(0);
    state.SetItemsProcessed(state.iterations() * (PRIMITIVES - 1));
}

// Slots 1 .. n + 1 solids of one union each: solid k's first operand is
// solid k + 1 (the last one's a primitive), its second a primitive.
void nested_chain(GCO_Block* block, int n)
{
    expand_gco_block(block, 2 * n + 8);
    block->num_ents = 2 * n + 6;
    const int32_t status[1] = {0};
    for (int id = 1; id <= n + 1; ++id) {
        const Csg_Operation ops[1] = {{CSG_UNION, id + 1, n + 3 + id}};
        GCO_Data& s = block->gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_CSOL, 0, 'm', 'y', 'y', 'n');
        s.entity = create_csol(GCO_CSOL_FULL, 1, ops, status, 0, nullptr);
    }
}

void BM_NestedSolidsFlattened(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    int operations = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{};
        nested_chain(&block, n);
        state.ResumeTiming();
        int status = 0;
        flatten_nested_csols(1, &block, &status);
        operations = static_cast<GCO_Csol*>(block.gco_data[1].entity)->num_ops;
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["operations"] = operations;
}

} // namespace

BENCHMARK(BM_HistoryWalk)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrimitivesAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedSolidsFlattened)
    ->Arg(500)
    ->Arg(5000)
    ->ArgName("solids")
    ->Unit(benchmark::kMillisecond);
