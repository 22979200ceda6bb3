// Reading CATIA V4 dimension2 annotations into the store: a model of N
// annotations on one plane, each read whole by the dimension2 driver (values,
// texts, lines broken around their mask, symbols, components, frames). The
// rate is annotations per second.
// - BM_ReadAnnotations: ANSI distances with a value, two tolerances, a text
//   part, two extension lines and two arrows; 10,000 beside 5,000.
// - BM_ReadDimensionTexts: distances of 1 text (the value) and of 8 texts (the
//   value, two tolerances and five text parts); the cost per annotation should
//   grow with its texts no faster than linearly.
// - BM_PlainRead...: the baseline, each model file read whole into memory in
//   the same run.
//
// The models are made once with the tests' model builder and deleted when the
// program ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/support/plain_read.h"
#include "catia4/read/dimension2/dimension2_driver.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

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

std::vector<Catia4SubRecord> distance(int texts)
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
    const bool one = texts == 1;
    std::vector<Catia4AnnTolerance> tolerances;
    std::vector<Catia4AnnText> parts;
    if (!one) {
        tolerances = {{1, 1, 0.1}, {1, 2, -0.1}};
        parts = {{3, "M"}, {4, "MAX"}, {2, "UP"}, {5, "DOWN"}, {6, "TYP"}};
    }
    return {{160, general(1, 2)},
            {161, description()},
            {163, g},
            {164, catia4_ann_values({v}, tolerances, WS)},
            {165, catia4_ann_texts(parts, 3.5f, WS)},
            {166, catia4_ann_stack(0, 0, {0, 0})}};
}

// Distances of `texts` texts.
const Ann_Model& model_of(int count, int texts)
{
    Ann_Model& m = models[count * 100L + texts];
    if (!m.path.empty()) return m;
    Catia4Builder b = catia4_builder(WS);
    catia4_add_element(b, catia4_typed_entry(1), {{2, Bytes(24, 0)}});
    Catia4Plane p;
    p.number = 1;
    catia4_add_planes(b, {p});
    const auto dimension = distance(texts);
    for (int i = 0; i < count; ++i) {
        Catia4Entry e = catia4_draw_entry(98, 1);
        e.stype = 2;
        m.annotations.push_back(catia4_add_element(b, e, dimension));
    }
    m.path =
        catia4_test_path("bench_dimension2_" + std::to_string(count) + "_" + std::to_string(texts));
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
    read_all(state, model_of(static_cast<int>(state.range(0)), 8));
}

void BM_ReadDimensionTexts(benchmark::State& state)
{
    read_all(state, model_of(2000, static_cast<int>(state.range(0))));
}

// The baselines: the same models' bytes read into memory.
void BM_PlainReadAnnotations(benchmark::State& state)
{
    const Ann_Model& m = model_of(static_cast<int>(state.range(0)), 8);
    time_plain_read(state, m.path, static_cast<long>(m.annotations.size()));
}

void BM_PlainReadDimensionTexts(benchmark::State& state)
{
    const Ann_Model& m = model_of(2000, static_cast<int>(state.range(0)));
    time_plain_read(state, m.path, static_cast<long>(m.annotations.size()));
}

} // namespace

BENCHMARK(BM_PlainReadAnnotations)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadDimensionTexts)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAnnotations)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDimensionTexts)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond);
