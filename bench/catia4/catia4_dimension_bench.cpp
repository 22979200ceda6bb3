// Reading the type-91 dimensions of a CATIA V4 draft: 10,000 dimensions of
// mixed kinds (distances with witness lines, dual distances, angles, radii and
// diameters; ISO and ANSI; some with tolerances and free texts) on the two
// views of one draft, read whole into a block (open, get_cat_gco, close). The
// rate is dimensions per second. BM_GeneralData asks the same dimensions their
// general data once each (cirdig, with the plane made current first), the
// cost every dimension pays at least once: the first rate over the second is
// how many such decodings a whole dimension costs (each reads its block and
// the drafting defaults several times).
//
// The model is made once with the tests' model builder and deleted when the
// program ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catia4/read/dimensions/dimension_reader.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/model/reader_state.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int DIMENSIONS = 10000;

struct Dimension_Model {
    std::string path;
    std::vector<std::pair<int, int>> dimensions; // element number, plane
    ~Dimension_Model()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

Dimension_Model model;

// The kinds the model cycles through.
std::vector<Catia4DimBlock> kinds()
{
    std::vector<Catia4DimBlock> k;
    Catia4DimBlock distance;
    distance.stype = 17;
    distance.format = 0x22;
    distance.values = {10};
    distance.witness = {{2, 5}};
    distance.text_cells = {{1, 12}, {1, -5}};
    distance.free_texts = {"2X"};
    k.push_back(distance);
    distance.ansi = true;
    distance.tolerance = 0x01;
    distance.upper = {0.1};
    distance.lower = {-0.1};
    k.push_back(distance);
    Catia4DimBlock dual;
    dual.stype = 18;
    dual.dual = true;
    dual.values = {10, 0.3937, 20, 0.7874};
    dual.witness = {{3, 5}};
    dual.text_cells = {{1, 5}};
    k.push_back(dual);
    Catia4DimBlock angle;
    angle.stype = 65;
    angle.format = 2;
    angle.radius = 10;
    angle.values = {3.1415927 / 3};
    angle.witness_run = 2;
    angle.witness_length = 4;
    k.push_back(angle);
    angle.ansi = true;
    angle.stype = 64;
    angle.tolerance = 0x02;
    angle.upper = {0.01};
    angle.lower = {0.02};
    k.push_back(angle);
    for (int stype : {81, 85, 86}) {
        Catia4DimBlock radius;
        radius.stype = stype;
        radius.ansi = stype == 85;
        radius.format = 0x21;
        radius.values = {10};
        radius.at20 = 4;
        radius.second_angle = 1;
        radius.second_length = 3;
        radius.free_texts = {"R"};
        k.push_back(radius);
    }
    return k;
}

const Dimension_Model& model_of()
{
    if (!model.path.empty()) return model;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, catia4_typed_entry(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft draft = catia4_add_draft(b, "SHEET");
    Catia4View view;
    view.plane = 1;
    catia4_add_view(b, draft, view);
    view.plane = 2;
    view.angle_degrees = 30;
    catia4_add_view(b, draft, view);
    std::vector<Bytes> blocks;
    const std::vector<Catia4DimBlock> k = kinds();
    for (const Catia4DimBlock& d : k) blocks.push_back(catia4_dimension_block(d, b.flavour));
    for (int i = 0; i < DIMENSIONS; ++i) {
        const size_t kind = static_cast<size_t>(i) % k.size();
        const int plane = 1 + i % 2;
        const uint32_t n = catia4_add_element(b, catia4_dimension_entry(k[kind].stype, plane),
                                              {{2, blocks[kind]}});
        model.dimensions.push_back({static_cast<int>(n), plane});
    }
    model.path = catia4_test_path("bench_dimensions");
    catia4_write_file(model.path, catia4_file_bytes({catia4_structure(b, "BENCH DIMENSIONS")}));
    return model;
}

void quiet_settings()
{
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    catia4_driver_settings.drafting_level = 2;
    catia4_driver_settings.entity_messages = 0;
    progress_log.screen_on = 0;
}

void BM_ReadDimensions(benchmark::State& state)
{
    const Dimension_Model& m = model_of();
    quiet_settings();
    for (auto _ : state) {
        char title[81];
        if (open_cat_model(title, m.path.c_str(), 0, 0) != 0) {
            state.SkipWithError("the model does not open");
            break;
        }
        GCO_Block block{};
        get_cat_gco(&block);
        benchmark::DoNotOptimize(block.num_ents);
        state.counters["slots"] = block.num_ents;
        free_gco_block(&block);
        close_cat_model(0);
    }
    state.SetItemsProcessed(state.iterations() * DIMENSIONS);
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
}

void BM_GeneralData(benchmark::State& state)
{
    const Dimension_Model& m = model_of();
    quiet_settings();
    if (open_model_file_v4(m.path.c_str()) != 0) {
        state.SkipWithError("the model does not open");
        return;
    }
    const int number = 1;
    char title[81];
    int ier = 0;
    load_model_v4(&number, m.path.c_str(), title, nullptr, nullptr, &ier);
    if (ier != 0) {
        state.SkipWithError("the model does not load");
        return;
    }
    for (auto _ : state) {
        int failed = 0;
        for (const auto& [n, plane] : m.dimensions) {
            cicbpl(&number, &plane, &ier);
            Dim_General g;
            cirdig(number, n, &g, &ier);
            failed += ier != 0 ? 1 : 0;
            benchmark::DoNotOptimize(g.nbpar);
        }
        if (failed != 0) {
            state.SkipWithError("a dimension's general data is not read");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * DIMENSIONS);
    reset_catia4_reader_v4();
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
}

} // namespace

BENCHMARK(BM_ReadDimensions)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralData)->Unit(benchmark::kMillisecond);
