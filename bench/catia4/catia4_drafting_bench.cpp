// Reading the drafting of a CATIA V4 model with drafts on: 3 drafts of 10 views
// each (one background plane a view), N draw texts and notes and N draw lines
// spread over the views' planes, read whole (open, get_cat_gco, close). The
// rate is draw texts and notes per second; 20,000 beside 10,000 shows whether
// the placing of one element looks at the whole block (views, drawings and
// planes are looked up per element). The second argument 1 reads the texts
// into the DRAW realm.
//
// Baseline in the same run: the same model file read whole into memory.
//
// The models are made once with the tests' model builder and deleted when the
// program ends.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench/support/plain_read.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int DRAFTS = 3;
constexpr int VIEWS_PER_DRAFT = 10;
constexpr int PLANES = DRAFTS * VIEWS_PER_DRAFT;

struct Drafting_Model {
    std::string path;
    int texts = 0;
    ~Drafting_Model()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

Drafting_Model models[2];

void add_drafts(Catia4Builder& b)
{
    std::vector<Catia4Plane> planes(PLANES);
    for (int n = 0; n < PLANES; ++n) planes[n].number = n + 1;
    catia4_add_planes(b, planes);
    for (int d = 0; d < DRAFTS; ++d) {
        Catia4Draft draft = catia4_add_draft(b, "SHEET" + std::to_string(d + 1));
        for (int v = 0; v < VIEWS_PER_DRAFT; ++v) {
            Catia4View view;
            view.plane = d * VIEWS_PER_DRAFT + v + 1;
            view.scale = 0.5;
            catia4_add_view(b, draft, view);
        }
    }
}

const Drafting_Model& model_of(int texts)
{
    Drafting_Model& m = models[texts > 10000 ? 1 : 0];
    if (!m.path.empty()) return m;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, catia4_typed_entry(1), {{2, Bytes(24, 0)}});
    add_drafts(b);
    Catia4DrawText text;
    text.subtexts = {{1, "DETAIL"}, {2, "A-A"}};
    Catia4DrawText note = text;
    note.note = true;
    note.left = {{3.1, 4.0}};
    const Bytes text_record = catia4_draw_text_record(text, b.flavour);
    const Bytes note_record = catia4_draw_text_record(note, b.flavour);
    const Bytes line = model_doubles({0.0, 1.0, 2.0, 0.0, 3.0}, b.flavour);
    for (int i = 0; i < texts; ++i) {
        const int plane = i % PLANES + 1;
        Catia4Entry t = catia4_draw_entry(99, plane);
        t.stype = i % 2 == 0 ? 1 : 0;
        catia4_add_element(b, t, {{2, i % 2 == 0 ? text_record : note_record}});
        catia4_add_element(b, catia4_draw_entry(81, plane), {{2, line}});
    }
    m.path = catia4_test_path("bench_drafting_" + std::to_string(texts));
    catia4_write_file(m.path, catia4_file_bytes({catia4_structure(b, "BENCH DRAFTING")}));
    m.texts = texts;
    return m;
}

void BM_ReadDrafting(benchmark::State& state)
{
    const Drafting_Model& m = model_of(static_cast<int>(state.range(0)));
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
    catia4_driver_settings.drafting_level = 2;
    if (state.range(1) == 1) catia4_drafting_settings.dim_realm = 0;
    catia4_driver_settings.entity_messages = 0;
    progress_log.screen_on = 0;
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
    state.SetItemsProcessed(state.iterations() * m.texts);
    reset_catia4_driver_settings();
    reset_catia4_drafting_settings();
}

// The baseline: the same model's bytes read into memory.
void BM_PlainReadDrafting(benchmark::State& state)
{
    const Drafting_Model& m = model_of(static_cast<int>(state.range(0)));
    time_plain_read(state, m.path, m.texts);
}

} // namespace

BENCHMARK(BM_PlainReadDrafting)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDrafting)
    ->Args({10000, 0})
    ->Args({20000, 0})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Unit(benchmark::kMillisecond);
