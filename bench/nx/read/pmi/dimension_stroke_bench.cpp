// 10,000 vertical PMI dimensions, each with a value text and an appended text, stroked one by one
// by RD_dimension2_stroke_UG into its own dimension2 (its preferences read and written back, the
// reference flag and the hole callout asked, its lines and arrows walked, both texts rendered by
// NX, the strokes turned into graphics), against its baseline: the same 20,000 texts rendered by
// UF_DRF_render_text alone with the dimensions' own text records into one Pen_Data. The ratio is
// what the reader adds per dimension to NX's rendering: it should stay a small constant, so the
// reader's time grows with its dimensions as the renders do.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/drafting/drf_indices.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_notes.h"

namespace {

using nx_bench::quiet_log;

constexpr int DIMENSIONS = 10000;
constexpr int TEXTS_PER_DIMENSION = 2;

// The session's appended text takes the dimension text's values: a new part's have no size,
// and a text without one has no text record to render.
bool give_appended_text_values()
{
    int mpi[NX_DRF_INTEGER_PREFERENCES] = {};
    double mpr[NX_DRF_REAL_PREFERENCES] = {};
    char radius[NX_DRF_SYMBOL_BUFSIZE] = {}, diameter[NX_DRF_SYMBOL_BUFSIZE] = {};
    if (UF_DRF_ask_preferences(mpi, mpr, radius, diameter) != 0) return false;
    for (int k = 0; k < NX_TEXT_PREFERENCE_VALUES; ++k)
        mpr[DRF_APPENDED_TEXT.real_base + k] = mpr[DRF_DIMENSION_TEXT.real_base + k];
    return UF_DRF_set_preferences(mpi, mpr, radius, diameter) == 0;
}

// The dimensions of a fresh session, each of its own value.
std::vector<tag_t> make_dimensions(const char* name)
{
    nx_bench::start_part(name);
    if (!give_appended_text_values()) return {};
    std::vector<tag_t> dims;
    for (int i = 0; i < DIMENSIONS; ++i) {
        tag_t dim = NULL_TAG;
        if (nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &dim) != 0) break;
        Nx_Dimension_Text_Spec value, appended;
        value.type = NX_DIM_TEXT_VALUE;
        value.lines = {std::to_string(10 + i % 90) + "." + std::to_string(i % 10)};
        appended.type = NX_DIM_TEXT_APPENDED_AFTER;
        appended.origin[0] = 20;
        appended.lines = {"TYP"};
        if (nx_set_dimension_texts(dim, {value, appended}, 0) != 0) break;
        dims.push_back(dim);
    }
    return dims;
}

void BM_StrokeDimensions(benchmark::State& state)
{
    quiet_log();
    const std::vector<tag_t> dims = make_dimensions("dimension_stroke_bench.prt");
    if (dims.size() != DIMENSIONS) state.SkipWithError("the dimensions could not be made");
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state.initial_capacity = 1;
    int graphics = 0, failed = 0;
    for (auto _ : state) {
        graphics = failed = 0;
        for (tag_t dim : dims) {
            GCO_Data slot{};
            int counter = 0;
            if (RD_dimension2_stroke_UG(dim, UF_dim_vertical_subtype, &slot, &counter) != 0)
                ++failed;
            auto* record = static_cast<GCO_Dimension2*>(slot.entity);
            graphics += record != nullptr ? record->ngraphics : 0;
            free_dimension2(&record);
            if (slot.attributes != nullptr) free_attributes(&slot.attributes);
        }
    }
    // A dimension that failed would time its failure, not its stroking.
    if (failed != 0) state.SkipWithError("dimensions failed to stroke");
    state.counters["dimensions"] = static_cast<double>(dims.size());
    state.counters["graphics"] = graphics;
    state.counters["failed"] = failed;
    nx_reader_state = Nx_Reader_State{};
    nx_bench::stop_session();
}
BENCHMARK(BM_StrokeDimensions)->Unit(benchmark::kMillisecond);

// The baseline: every dimension's texts rendered with NX's own records into one pen record.
void BM_RenderDimensionTextsAlone(benchmark::State& state)
{
    quiet_log();
    const std::vector<tag_t> dims = make_dimensions("dimension_stroke_baseline_bench.prt");
    struct Texts {
        tag_t dim = NULL_TAG;
        int count = 0;
        UF_DRF_draft_aid_text_info_t* info = nullptr;
    };
    std::vector<Texts> texts;
    for (tag_t dim : dims) {
        Texts t;
        t.dim = dim;
        if (UF_DRF_ask_draft_aid_text_info(dim, &t.count, &t.info) == 0) texts.push_back(t);
    }
    if (texts.size() != DIMENSIONS) state.SkipWithError("the dimensions' texts could not be had");
    const tag_t part = UF_PART_ask_display_part();
    int points = 0, failed = 0;
    for (auto _ : state) {
        failed = 0;
        Pen_Data* pen = create_pen_data();
        for (const Texts& t : texts)
            for (int k = 0; k < t.count; ++k) {
                const UF_DRF_draft_aid_text_info_t& info = t.info[k];
                std::vector<char*> lines;
                for (int l = 0; l < info.num_lines; ++l) lines.push_back(info.text[l].string);
                if (UF_DRF_render_text(part, t.dim, info.num_lines, lines.data(), &info,
                                       &pen_data_callbacks(), pen) != 0)
                    ++failed;
            }
        points = pen->line.num_points;
        state.PauseTiming();
        free_pen_data(&pen);
        state.ResumeTiming();
    }
    if (failed != 0 || points == 0) state.SkipWithError("the texts failed to render");
    for (Texts& t : texts) UF_DRF_free_text(t.count, &t.info);
    state.counters["renders"] = DIMENSIONS * TEXTS_PER_DIMENSION;
    state.counters["positions"] = points;
    state.counters["failed"] = failed;
    nx_bench::stop_session();
}
BENCHMARK(BM_RenderDimensionTextsAlone)->Unit(benchmark::kMillisecond);

} // namespace
