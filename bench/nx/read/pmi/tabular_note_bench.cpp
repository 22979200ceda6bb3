// A tabular note of 100 rows and 20 columns whose 2,000 cells hold 10 characters each, stroked by
// RD_tabular_note_stroke_UG into one dimension2 (the grid and 2,000 renders of the cells
// through the text default), against its baseline: the same 2,000 texts rendered by
// UF_DRF_render_text with the text default into one Pen_Data. The ratio is what the reader adds
// per cell to NX's rendering (its queries of rows, columns and cells, the preferences written
// per cell, the strokes turned into graphics): it should stay a small constant, whatever the
// table's size, so the reader's time grows with its cells as the renders do.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/reader_environment.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/pen_data.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"

namespace {

using nx_bench::quiet_log;

constexpr int ROWS = 100;
constexpr int COLUMNS = 20;
constexpr int CELL_CHARACTERS = 10;
constexpr double TEXT_SIZE = 2.5;
constexpr double ROW_HEIGHT = 8;
constexpr double COLUMN_WIDTH = 40; // room for the ten characters: no cell is cut

// The cell texts, each its own: "R012C07ABC".
std::string cell_text(int row, int column)
{
    char text[CELL_CHARACTERS + 8];
    std::snprintf(text, sizeof text, "R%03dC%02dABC", row, column);
    return std::string(text, CELL_CHARACTERS);
}

// The text default (a one-line note) and the table, in a fresh session.
struct Table_Part {
    tag_t text_default = NULL_TAG;
    tag_t note = NULL_TAG;
};

Table_Part make_table(const char* name)
{
    nx_bench::start_part(name);
    Table_Part t;
    char line[] = "TEXT";
    char* lines[] = {line};
    const double at[3] = {0, 0, 0};
    UF_DRF_create_note(1, lines, at, 0, &t.text_default);
    Nx_Tabular_Note_Spec spec;
    spec.row_heights.assign(ROWS, ROW_HEIGHT);
    spec.column_widths.assign(COLUMNS, COLUMN_WIDTH);
    spec.text_size = TEXT_SIZE;
    spec.text_font = 1;
    spec.cells.resize(ROWS);
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) {
            Nx_Tabular_Cell_Spec cell;
            cell.text = cell_text(r, c);
            cell.prefs.text_height = TEXT_SIZE;
            cell.prefs.text_font = 1;
            cell.prefs.text_cfw = {1, 1, 1};
            spec.cells[static_cast<size_t>(r)].push_back(cell);
        }
    nx_create_tabular_note(spec, &t.note);
    return t;
}

void BM_StrokeTabularNote(benchmark::State& state)
{
    quiet_log();
    const Table_Part t = make_table("tabular_note_bench.prt");
    nx_reader_environment = Nx_Reader_Environment{};
    nx_reader_state.default_text_tag = t.text_default;
    int graphics = 0, result = -1;
    for (auto _ : state) {
        GCO_Data slot{};
        int counter = 0;
        result = RD_tabular_note_stroke_UG(t.note, UF_tabular_note_subtype, &slot, &counter);
        auto* record = static_cast<GCO_Dimension2*>(slot.entity);
        graphics = record != nullptr ? record->ngraphics : 0;
        state.PauseTiming();
        free_dimension2(&record);
        state.ResumeTiming();
    }
    state.counters["cells"] = ROWS * COLUMNS;
    state.counters["graphics"] = graphics;
    state.counters["result"] = result;
    nx_reader_state = Nx_Reader_State{};
    nx_bench::stop_session();
}
BENCHMARK(BM_StrokeTabularNote)->Unit(benchmark::kMillisecond);

// The baseline: the same texts rendered with the text default's first text into one record.
void BM_RenderCellTextsAlone(benchmark::State& state)
{
    quiet_log();
    const Table_Part t = make_table("tabular_note_baseline_bench.prt");
    int count = 0;
    UF_DRF_draft_aid_text_info_t* texts = nullptr;
    UF_DRF_ask_draft_aid_text_info(t.text_default, &count, &texts);
    UF_DRF_draft_aid_text_info_t info = texts[0];
    info.text = nullptr;
    // The template the reader renders a cell with: the table's size and aspect ratio, the
    // column's length (the bench part's note has no text preferences of its own).
    info.size = TEXT_SIZE;
    info.aspect_ratio = 1;
    info.length = COLUMN_WIDTH;
    info.height = TEXT_SIZE;
    info.num_lines = 1;
    UF_DRF_free_text(count, &texts);
    std::vector<std::string> cells;
    for (int r = 0; r < ROWS; ++r)
        for (int c = 0; c < COLUMNS; ++c) cells.push_back(cell_text(r, c));
    const tag_t part = UF_PART_ask_display_part();
    int points = 0, failed = 0;
    for (auto _ : state) {
        failed = 0;
        Pen_Data* pen = create_pen_data();
        for (std::string& cell : cells) {
            char* lines[] = {cell.data()};
            if (UF_DRF_render_text(part, t.text_default, 1, lines, &info, &pen_data_callbacks(),
                                   pen) != 0)
                ++failed;
        }
        points = pen->line.num_points;
        state.PauseTiming();
        free_pen_data(&pen);
        state.ResumeTiming();
    }
    state.counters["renders"] = ROWS * COLUMNS;
    state.counters["positions"] = points;
    state.counters["failed"] = failed;
    nx_bench::stop_session();
}
BENCHMARK(BM_RenderCellTextsAlone)->Unit(benchmark::kMillisecond);

} // namespace
