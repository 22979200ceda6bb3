// Named drafting symbols: N symbol names over S drawing points (slot i names
// symbol i mod N, so every symbol's first member lies in the first N slots
// and its members run to the end of the block), each written as one symbol
// element by wr_symbol_catia, in the order the drafting driver meets their
// first members.
//
// Three ways, each reported beside the baseline measured in the same run:
// one walk of the block grouping the slots by symbol name (the index the
// driver builds once per drawing):
// - BM_SymbolsIndexed: the index built, then every symbol written from it,
//   as the driver does;
// - BM_SymbolsRescan: every symbol written by visiting every slot from its
//   first member to the end (no index), N x S member tests;
// - BM_GroupWalk: the baseline alone.
// The counter ratio_to_group_walk is a way's time over the baseline's.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/drafting/symbol_writer.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"

namespace {

constexpr int SYMBOL_NAME_CODE = 11001;

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4w_symbols_bench_");
    return s;
}

// Symbol n's name: S and the number.
std::string symbol_name(int n)
{
    std::string name = "S";
    name += std::to_string(n);
    return name;
}

// The block of S named points of drawing 1.
struct Named_Points {
    GCO_Block block{};
    int names = 0;
    Named_Points(int symbol_names, int slots) : names(symbol_names)
    {
        expand_gco_block(&block, slots);
        for (int id = 0; id < slots; ++id) {
            GCO_Data& s = block.gco_data[id];
            s.he_id = id + 1;
            s.tg_id = 0;
            s.header = create_entity_header(600, GCO_POINT, 1, 'd', 'a', 'y', 'n');
            s.header->realm_id = 1;
            auto* p = static_cast<GCO_Point*>(std::calloc(1, sizeof(GCO_Point)));
            p->record_type = GCO_POINT;
            p->x = id % 1000;
            p->y = id / 1000;
            s.entity = p;
            const std::string name = symbol_name(id % symbol_names);
            add_named_text_attribute(block.gco_data, id, SYMBOL_NAME_CODE, "DSYM", name.c_str());
        }
        block.num_ents = slots;
    }
    ~Named_Points() { free_gco_block(&block); }
    // The marks of a run taken back.
    void unmark()
    {
        for (int id = 0; id < block.num_ents; ++id) {
            block.gco_data[id].he_id = id + 1;
            block.gco_data[id].tg_id = 0;
        }
    }
};

double group_walk_seconds(const Named_Points& m)
{
    const auto start = std::chrono::steady_clock::now();
    Symbol_Member_Index index;
    build_symbol_member_index_catia(m.block.gco_data, m.block.num_ents, &index);
    benchmark::DoNotOptimize(index.members.size());
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double write_symbols_seconds(Named_Points& m, bool indexed)
{
    const auto start = std::chrono::steady_clock::now();
    Symbol_Member_Index index;
    if (indexed) build_symbol_member_index_catia(m.block.gco_data, m.block.num_ents, &index);
    uint32_t written = 0;
    for (int first = 0; first < m.names; ++first) {
        const std::string name = symbol_name(first);
        wr_symbol_catia(1, 0, m.block.gco_data, first, m.block.num_ents, name.c_str(), &written,
                        nullptr, 1.0, indexed ? &index : nullptr);
    }
    if (written != static_cast<uint32_t>(m.names)) std::abort();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void run(benchmark::State& state, int way)
{
    catia_write_settings.draw_nfigs = true;
    Named_Points m(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const std::string path = scratch().dir + "/symbols.model";
    double seconds = 0.0, baseline = 0.0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        open_scratch_model(path, false);
        state.ResumeTiming();
        const double walk = group_walk_seconds(m);
        seconds += way == 0 ? walk : write_symbols_seconds(m, way == 1);
        baseline += walk;
        ++runs;
        state.PauseTiming();
        close_temp_streams_catia();
        remove_model_temp_files_catia();
        std::fclose(catia_output_model.model_file);
        catia_output_model.model_file = nullptr;
        m.unmark();
        state.ResumeTiming();
    }
    state.counters["ms"] = 1e3 * seconds / runs;
    state.counters["group_walk_ms"] = 1e3 * baseline / runs;
    state.counters["ratio_to_group_walk"] = baseline > 0 ? seconds / baseline : 0;
    catia_write_settings.draw_nfigs = false;
}

void BM_GroupWalk(benchmark::State& state)
{
    run(state, 0);
}
BENCHMARK(BM_GroupWalk)->Args({5000, 200000})->Unit(benchmark::kMillisecond);

void BM_SymbolsIndexed(benchmark::State& state)
{
    run(state, 1);
}
BENCHMARK(BM_SymbolsIndexed)
    ->Args({500, 20000})
    ->Args({5000, 200000})
    ->Unit(benchmark::kMillisecond);

void BM_SymbolsRescan(benchmark::State& state)
{
    run(state, 2);
}
BENCHMARK(BM_SymbolsRescan)
    ->Args({500, 20000})
    ->Args({5000, 200000})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
