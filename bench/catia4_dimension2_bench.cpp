// Reading CATIA V4 dimension2 annotations into the store: a model of N
// annotations on one plane, each read whole by the dimension2 driver (values,
// texts, lines broken around their mask, symbols, components, frames). The
// rate is annotations per second.
// - BM_ReadAnnotations: half ANSI distances with a value, two tolerances, a
//   text part and two arrows, half texts with a leader; 10,000 beside 5,000.
// - BM_ReadNoteTexts: simple texts of 1 and of 12 texts on a line; the cost
//   per annotation should grow with its texts no faster than linearly.
//
// The models are made once with the tests' model builder and deleted when the
// program ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "catia4/read/dimension2/dimension2_driver.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "gco/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr Catia4Flavour WS = CATIA4_WORKSTATION;
constexpr int COLOUR = 0x808080;

struct Ann_Model {
    std::string path;
    std::vector<uint32_t> annotations;
    ~Ann_Model()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};
std::map<long, Ann_Model> models;

Bytes general(int type, int standard)
{
    Catia4AnnGeneral g;
    g.type = type;
    g.standard = standard;
    g.anchor[0] = 10, g.anchor[1] = 20;
    return catia4_ann_general(g, WS);
}

Bytes description()
{
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.5f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    d.bytes[9] = 5;
    return catia4_ann_description(d, WS);
}

std::vector<Catia4SubRecord> distance()
{
    Bytes g = model_doubles({0, -50, 0, 50, 0, 0, 0, 0, 0, 0, 0, -10, 0, 0, 0, 50, -10}, WS);
    g.resize(220, 0);
    put_u8(g, 2, 1);
    put_u8(g, 5, 1);
    put_be16(g, 2 * 68, 2);
    put_be16(g, 2 * 72, 257);
    put_be16(g, 2 * 76, 258);
    Catia4AnnValue v;
    v.value = 25.4;
    v.precision = 0.1;
    return {{160, general(1, 2)},
            {161, description()},
            {163, g},
            {164, catia4_ann_values({v}, {{1, 1, 0.1}, {1, 2, -0.1}}, WS)},
            {165, catia4_ann_texts({{3, "M"}}, 3.5f, WS)},
            {166, catia4_ann_stack(0, 0, {0, 0})}};
}

// Sub-record 166 of a note whose n texts stand on one line.
Bytes single_items(int items)
{
    Bytes s(20 + 16 * static_cast<size_t>(items) + 8, 0);
    put_be16(s, 2, items + 1);
    put_u8(s, 10, 39);
    put_u8(s, 13, 1);
    put_be16(s, 14, 2);
    for (int k = 0; k < items; ++k) {
        const size_t c = 20 + 16 * static_cast<size_t>(k);
        put_u8(s, c - 2, 40);
        put_u8(s, c, 61);
        put_be16(s, c + 2, k + 1);
    }
    return s;
}

std::vector<Catia4SubRecord> note(int type, int texts)
{
    Bytes g(200, 0);
    put_be16(g, 48, 1);
    put_u8(g, 56 + 8, 2);
    put_u8(g, 56 + 11, 8);
    put_model_double(g, 56 + 16 + 8, 5, WS);
    put_model_double(g, 56 + 40 + 8, 10, WS);
    std::vector<Catia4AnnText> entries;
    for (int k = 0; k < texts; ++k) entries.push_back({9, "NOTE" + std::to_string(k)});
    return {{160, general(type, 1)},
            {161, description()},
            {163, g},
            {164, catia4_ann_values({}, {}, WS, 0)},
            {165, catia4_ann_texts(entries, 2.5f, WS)},
            {166, single_items(texts)}};
}

// Kind 0: the mix of distances and texts with a leader; else simple texts of `kind` texts.
const Ann_Model& model_of(int count, int kind)
{
    Ann_Model& m = models[count * 100L + kind];
    if (!m.path.empty()) return m;
    Catia4Builder b = catia4_builder(WS);
    catia4_add_element(b, catia4_typed_entry(1), {{2, Bytes(24, 0)}});
    Catia4Plane p;
    p.number = 1;
    catia4_add_planes(b, {p});
    const auto dimension = distance();
    const auto leader = note(15, 2);
    const auto simple = note(9, kind > 0 ? kind : 1);
    for (int i = 0; i < count; ++i) {
        Catia4Entry e = catia4_draw_entry(98, 1);
        e.stype = 2;
        const auto& subs = kind > 0 ? simple : (i % 2 == 0 ? dimension : leader);
        m.annotations.push_back(catia4_add_element(b, e, subs));
    }
    m.path =
        catia4_test_path("bench_dimension2_" + std::to_string(count) + "_" + std::to_string(kind));
    catia4_write_file(m.path, catia4_file_bytes({catia4_structure(b, "BENCH DIMENSION2")}));
    return m;
}

void read_all(benchmark::State& state, const Ann_Model& m)
{
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    progress_log.screen_on = 0;
    char title[81];
    if (open_cat_model(title, m.path.c_str(), 0, 0) != 0) {
        state.SkipWithError("the model does not open");
        return;
    }
    for (auto _ : state) {
        GCO_Block block{};
        expand_gco_block(&block, static_cast<int>(m.annotations.size()) + 1);
        int free_id = 1;
        for (uint32_t n : m.annotations)
            dr_cat_dim_v4(0, static_cast<int>(n), 2, 1, 'n', 1, COLOUR, &free_id, block.gco_data);
        block.num_ents = free_id;
        state.counters["records"] = free_id - 1;
        free_gco_block(&block);
    }
    close_cat_model(0);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(m.annotations.size()));
}

void BM_ReadAnnotations(benchmark::State& state)
{
    read_all(state, model_of(static_cast<int>(state.range(0)), 0));
}

void BM_ReadNoteTexts(benchmark::State& state)
{
    read_all(state, model_of(2000, static_cast<int>(state.range(0))));
}

} // namespace

BENCHMARK(BM_ReadAnnotations)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNoteTexts)->Arg(1)->Arg(12)->Unit(benchmark::kMillisecond);
