// 10^3 text widths: measured by rendering each note through get_ug_text_width (the text infos
// asked, the lines copied, the strokes collected and their extent taken), against the sums of
// get_abc_char_widths advances over the same characters from a built-in table. The ratio is what
// the calibration's measurement costs over the table lookup the dimension writer uses. The
// counters give the widths measured and their total.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/support/nx_bench_part.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/text/abc_font_widths.h"
#include "nx/write/text/text_measure.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

namespace {

constexpr int TEXTS = 1000;
constexpr double SIZE = 2.5;

std::string text_of(int k)
{
    return "TEXT " + std::to_string(k) + " W=" + std::to_string(k * 7 % 1000);
}

// A part of TEXTS notes of one text and one line each, loaded as the display part; the notes'
// tags in order.
std::vector<tag_t> notes_part()
{
    std::string qprt = "QPRT version=1\npart file_id=\"bench\" units=1 tolerance=0.01 modified=0 "
                       "next_id=" +
                       std::to_string(TEXTS + 1) + " objects=" + std::to_string(TEXTS) + "\n";
    for (int k = 1; k <= TEXTS; ++k)
        qprt += "note id=" + std::to_string(k) + "\nnote_text of=@" + std::to_string(k) +
                " type=1 font=0 origin=0," + std::to_string(k * 5) +
                ",0 size=2.5 height=2.5 gap=0.5 line_spacing=1 lines=\"" + text_of(k) + "\"\n";
    nx_bench::quiet_log();
    Nx_Start_Options options;
    options.ignore_environment = true;
    nx_start(&options);
    tag_t part = NULL_TAG;
    const std::string path = nx_bench::scratch() + "/measure.prt";
    std::string message;
    nx_load_part_text(qprt.data(), qprt.size(), path.c_str(), &part, &message);
    UF_PART_set_display_part(part);
    std::vector<tag_t> notes;
    for (int k = 1; k <= TEXTS; ++k)
        notes.push_back(UF_TAG_ask_tag_of_handle(("bench:" + std::to_string(k)).c_str()));
    return notes;
}

void BM_WidthsByRendering(benchmark::State& state)
{
    const std::vector<tag_t> notes = notes_part();
    read_nx_write_environment();
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (tag_t note : notes) {
            double width = 0;
            get_ug_text_width(note, &width);
            total += width;
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["widths"] = TEXTS;
    state.counters["total"] = total;
    UF_PART_close_all();
    nx_stop();
}
BENCHMARK(BM_WidthsByRendering)->Unit(benchmark::kMillisecond);

void BM_WidthsByTable(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (int k = 1; k <= TEXTS; ++k) texts.push_back(text_of(k));
    Abc_Font_Table table;
    builtin_abc_font_table("blockfont", &table);
    double total = 0;
    for (auto _ : state) {
        total = 0;
        for (const std::string& t : texts)
            for (unsigned char c : t) {
                double advance = 0, gap_step = 0, gap = 0;
                get_abc_char_widths(c, &table, SIZE, &advance, &gap_step, &gap);
                total += advance;
            }
        benchmark::DoNotOptimize(total);
    }
    state.counters["widths"] = TEXTS;
    state.counters["total"] = total;
}
BENCHMARK(BM_WidthsByTable)->Unit(benchmark::kMillisecond);

} // namespace
