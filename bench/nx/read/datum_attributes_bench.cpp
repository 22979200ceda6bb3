// Datums turned into gco ids over a large model: a block of 10^5 slots, the last 5,000 of them
// dimension2s with 3 datums each (two faces or edges by he_id, one component by |tg_id|), the
// rest entities read from NX objects (faces, edges, points and dittos). add_pmi_datum_attributes
// indexes the slots once and adds an AT-TYPE row per datum. The baselines are one plain pass over
// the slots (each slot's header, he_id and tg_id read), and that pass with the same 15,000
// AT-TYPE rows added (the output every way of finding the entities must write): the routine
// against the second is the cost of the index and the lookups, which should stay a small
// multiple of one pass rather than grow with datums x slots.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "addin/options/addin_settings.h"
#include "bench/support/nx_bench_part.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/pmi/datum_attributes.h"

namespace {

using nx_bench::quiet_log;

constexpr int SLOTS = 100000;
constexpr int DIMENSIONS = 5000;
constexpr int DATUMS = 3;
constexpr int ENTITIES = SLOTS - DIMENSIONS;
constexpr int TAG_BASE = 1000; // the NX tag of entity slot id is TAG_BASE + id
constexpr int PMI_TAG_BASE = 1000000;

constexpr int ENTITY_TYPES[] = {GCO_FACE, GCO_EDGE, GCO_POINT, GCO_DITTO};

GCO_Data& put(GCO_Block* block, int type, int he_id)
{
    GCO_Data& s = block->gco_data[block->num_ents++];
    s.header = create_entity_header(600, type, 1, 'm', 'y', 'y', 'n');
    s.he_id = he_id;
    return s;
}

// A spread of entity ids, the same every run.
int pick(uint32_t* seed)
{
    *seed = *seed * 1664525u + 1013904223u;
    return static_cast<int>((*seed >> 8) % ENTITIES);
}

GCO_Dimension2* dimension_of_datums(uint32_t* seed)
{
    GCO_Dimension2* d = create_dimension2(0);
    d->ndatum = DATUMS;
    d->datum = static_cast<GCO_Dim2_Datum**>(gco_calloc(DATUMS, sizeof(void*)));
    for (int k = 0; k < DATUMS; ++k) {
        d->datum[k] = static_cast<GCO_Dim2_Datum*>(gco_calloc(1, sizeof(GCO_Dim2_Datum)));
        const bool component = k == DATUMS - 1;
        // A component datum names a ditto's tg_id (its he_id another tag).
        int id = pick(seed);
        if (component) id -= id % 4 - 3;
        *d->datum[k] =
            GCO_Dim2_Datum{TAG_BASE + id, 0, component ? DATUM_COMPONENT : DATUM_FACE, 0};
    }
    return d;
}

void fill_block(GCO_Block* block)
{
    expand_gco_block(block, SLOTS);
    for (int id = 0; id < ENTITIES; ++id) {
        const int type = ENTITY_TYPES[id % 4];
        GCO_Data& s = put(block, type, TAG_BASE + id);
        if (type == GCO_DITTO) {
            s.he_id = PMI_TAG_BASE + SLOTS + id;
            s.tg_id = -(TAG_BASE + id);
        }
    }
    uint32_t seed = 12345u;
    for (int k = 0; k < DIMENSIONS; ++k) {
        GCO_Data& s = put(block, GCO_DIMENSION2, PMI_TAG_BASE + k);
        s.entity = dimension_of_datums(&seed);
    }
}

void BM_AddPmiDatumAttributes(benchmark::State& state)
{
    quiet_log();
    addin_options.view.read_pmi = PMI_READ_NONE;
    int result = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
        fill_block(&block);
        state.ResumeTiming();
        result = add_pmi_datum_attributes(block.gco_data, 0, block.num_ents);
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["dimensions"] = DIMENSIONS;
    state.counters["datums"] = DIMENSIONS * DATUMS;
    state.counters["slots"] = SLOTS;
    state.counters["result"] = result;
}
BENCHMARK(BM_AddPmiDatumAttributes)->Unit(benchmark::kMillisecond);

// The baseline: one pass over the slots' headers and ids.
void BM_PlainPassOverSlots(benchmark::State& state)
{
    quiet_log();
    GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
    fill_block(&block);
    for (auto _ : state) {
        long long seen = 0;
        for (int id = 0; id < block.num_ents; ++id) {
            const GCO_Data& s = block.gco_data[id];
            if (s.header == nullptr || s.he_id <= 0) continue;
            seen += s.header->entity_type + s.he_id + s.tg_id;
        }
        benchmark::DoNotOptimize(seen);
    }
    state.counters["slots"] = SLOTS;
    free_gco_block(&block);
}
BENCHMARK(BM_PlainPassOverSlots)->Unit(benchmark::kMillisecond);

// The baseline with the output: one pass, and an AT-TYPE row per datum on its dimension2.
void BM_PlainPassWithTheRows(benchmark::State& state)
{
    quiet_log();
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Block block{nullptr, 0, 0, GCO_BLOCK_NX};
        fill_block(&block);
        state.ResumeTiming();
        long long seen = 0;
        for (int id = 0; id < block.num_ents; ++id) {
            const GCO_Data& s = block.gco_data[id];
            if (s.header == nullptr || s.he_id <= 0) continue;
            seen += s.header->entity_type + s.he_id + s.tg_id;
            if (s.header->entity_type != GCO_DIMENSION2) continue;
            for (int k = 0; k < DATUMS; ++k)
                add_text_attribute_k_u(block.gco_data, id, GCO_ATTR_AT_TYPE_CODE,
                                       GCO_ATTR_AT_TYPE_NAME, "FACE,1000", ATTR_KNOWN);
        }
        benchmark::DoNotOptimize(seen);
        state.PauseTiming();
        free_gco_block(&block);
        state.ResumeTiming();
    }
    state.counters["slots"] = SLOTS;
    state.counters["rows"] = DIMENSIONS * DATUMS;
}
BENCHMARK(BM_PlainPassWithTheRows)->Unit(benchmark::kMillisecond);

} // namespace
