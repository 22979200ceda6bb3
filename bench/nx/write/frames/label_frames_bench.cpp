// 10^4 three-cell feature control frames drawn by line graphics (a GD&T symbol, a tolerance and
// a datum, each cell boundary a frame line) through the label frame analysis and the split of
// the analysed texts into label rows, against copy_dimension2 (and its free) of the same records:
// the analysis works on such a copy, so the ratio is what the analysis and the split add to it.
// The second benchmark is the analysis alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "addin/pmi/pmi_codes.h"
#include "bench/support/nx_bench_part.h"
#include "gco/store/records.h"
#include "nx/write/frames/frame_analysis.h"
#include "nx/write/frames/frame_text.h"
#include "nx/write/frames/frame_text_steps.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_run.h"
#include "nx/write/settings/nx_write_settings.h"

namespace {

constexpr int FRAMES = 10000;
constexpr int FRAME_LINES = 6; // top, bottom and the four separators
constexpr int GDT_POSITION = 156;
constexpr double CELL = 10.0;
constexpr double CHAR_STEP = 2.5;

GCO_Dim2_Graphics* frame_line(double x0, double y0, double x1, double y1)
{
    auto* g = static_cast<GCO_Dim2_Graphics*>(std::calloc(1, sizeof(GCO_Dim2_Graphics)));
    g->type = DIM2_ROLE_FRAME;
    g->sub_type = DIM2_GEOM_LINE;
    g->visible = DRAFT_YES;
    g->dim_graphics.dim_line = {{x0, y0}, {x1, y1}};
    return g;
}

Gco_char_block2* cell_text(const std::vector<int32_t>& chars, double x, double y)
{
    Gco_char_block2* b = create_dim2_text(0);
    b->text_type = TEXT_KIND_VALUE;
    b->nstxt = 1;
    b->stxt = static_cast<GCO_Dim2_Subtext**>(std::calloc(1, sizeof(GCO_Dim2_Subtext*)));
    GCO_Dim2_Subtext* s = create_dim2_subtext(0);
    s->nline = 1;
    s->origin_in_use = DIM2_ORIGIN_ABSOLUTE;
    s->origin = {x, y};
    s->params.height = 3.5;
    s->params.width = CHAR_STEP;
    s->params.line_spacing = 1.0;
    s->params.font_id = 1;
    s->string->nchars = static_cast<int32_t>(chars.size());
    s->string->gco_chars = static_cast<int32_t*>(std::calloc(chars.size(), sizeof(int32_t)));
    std::copy(chars.begin(), chars.end(), s->string->gco_chars);
    b->stxt[0] = s;
    return b;
}

// One frame: three cells from x0 along y 0..CELL; the first text frames the whole by graphics.
GCO_Dimension2* feature_control_frame(double x0)
{
    GCO_Dimension2* d = create_dimension2(GCO_DIM2_EMPTY);
    d->ngraphics = FRAME_LINES;
    d->graphics = static_cast<GCO_Dim2_Graphics**>(std::calloc(FRAME_LINES, sizeof(void*)));
    d->graphics[0] = frame_line(x0, 0, x0 + 3 * CELL, 0);
    d->graphics[1] = frame_line(x0, CELL, x0 + 3 * CELL, CELL);
    for (int k = 0; k < 4; ++k)
        d->graphics[2 + k] = frame_line(x0 + k * CELL, 0, x0 + k * CELL, CELL);
    const std::vector<int32_t> cells[] = {{GDT_POSITION}, {'0', '.', '0', '5'}, {'A'}};
    d->ntext = 3;
    d->text = static_cast<Gco_char_block2**>(std::calloc(3, sizeof(Gco_char_block2*)));
    for (int k = 0; k < 3; ++k) d->text[k] = cell_text(cells[k], x0 + k * CELL + 1.5, CELL / 2);
    auto* f = static_cast<GCO_Text_Frame*>(std::calloc(1, sizeof(GCO_Text_Frame)));
    f->type = TEXT_FRAME_USE_GRAPHICS;
    f->ngraphics = FRAME_LINES;
    f->graphics = static_cast<int32_t*>(std::calloc(FRAME_LINES, sizeof(int32_t)));
    for (int k = 0; k < FRAME_LINES; ++k) f->graphics[k] = k;
    d->text[0]->frame = f;
    return d;
}

struct Frames {
    std::vector<GCO_Dimension2*> records;
    Frames()
    {
        nx_bench::quiet_log();
        reset_nx_write_settings();
        reset_nx_write_run();
        read_nx_write_environment();
        for (int k = 0; k < FRAMES; ++k) records.push_back(feature_control_frame(k % 100 * 5.0));
    }
    ~Frames()
    {
        for (GCO_Dimension2*& d : records) free_dimension2(&d);
    }
};

// The rows and origins a label writer holds for one split.
struct Label_Rows {
    char rows[TEXT_ROW_LIMIT][TEXT_ROW_SIZE];
    double origins[TEXT_ROW_LIMIT][3];
};

// One frame through both, outside the timing: a single row that opens and ends a single frame.
bool splits_into_one_framed_row(GCO_Dimension2* d, Label_Rows* table)
{
    GCO_Dimension2* copy = nullptr;
    int kind = 0, lines = 0, last = -1;
    std::memset(table, 0, sizeof *table);
    bool ok = resolve_label_text_frames(d, &copy, &kind, &lines, FRAME_LINES) == 0 &&
              process_label_frame_text_ug(copy, TEXT_LETTER_Y, kind, lines, table->rows, &last,
                                          table->origins) == 0;
    free_dimension2(&copy);
    const std::string row = table->rows[0];
    return ok && last == 0 && row.rfind("<&70><+>", 0) == 0 && row.ends_with("<&90>");
}

// Argument 1: the analysis and the split; 0: the analysis alone.
void BM_ResolveLabelFrames(benchmark::State& state)
{
    Frames frames;
    const bool split = state.range(0) != 0;
    auto* table = new Label_Rows;
    if (!splits_into_one_framed_row(frames.records[0], table)) {
        state.SkipWithError("the frame did not become one framed row");
        delete table;
        return;
    }
    for (auto _ : state) {
        for (GCO_Dimension2* d : frames.records) {
            GCO_Dimension2* copy = nullptr;
            int kind = 0, lines = 0, last = 0;
            const int analysed = resolve_label_text_frames(d, &copy, &kind, &lines, FRAME_LINES);
            bool ok = analysed == 0 && copy != nullptr;
            if (ok && split) {
                std::memset(table, 0, sizeof *table);
                ok = process_label_frame_text_ug(copy, TEXT_LETTER_Y, kind, lines, table->rows,
                                                 &last, table->origins) == 0;
            }
            free_dimension2(&copy);
            if (!ok) {
                state.SkipWithError(split ? "a frame was not analysed and split"
                                          : "a frame was not analysed");
                break;
            }
        }
    }
    delete table;
    state.SetItemsProcessed(state.iterations() * FRAMES);
    state.SetLabel(split ? "analysis and split" : "analysis alone");
}
BENCHMARK(BM_ResolveLabelFrames)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_CopyDimension2(benchmark::State& state)
{
    Frames frames;
    for (auto _ : state) {
        for (GCO_Dimension2* d : frames.records) {
            GCO_Dimension2* copy = copy_dimension2(&d);
            benchmark::DoNotOptimize(copy);
            free_dimension2(&copy);
        }
    }
    state.SetItemsProcessed(state.iterations() * FRAMES);
}
BENCHMARK(BM_CopyDimension2)->Unit(benchmark::kMillisecond);

} // namespace
