// Writing a CATIA V4 model through the writer's streams: 10^4 and 10^5
// elements, each a 200-byte Data record and a 40-byte Index entry with three
// display patches (colour, thickness, line style), a quarter of them on the
// model root's list (which renumbers the root record at every add); then the
// close (header cards, padding, and the Index copied with its rings linked).
//
// Reported: time per element of the writes and of the close, and the ratio of
// each to one plain fwrite of the same bytes into a file. The close should
// stay linear: at 10^5 elements about ten times its time at 10^4.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/model/address_lists.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/model/record_image.h"
#include "catia4/write/model/record_streams.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"

namespace {

constexpr int RECORD_UNITS = 25; // 200 bytes
constexpr int ELEMENT_BYTES = 8 * RECORD_UNITS + 40;

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4w_bench_");
    return s;
}

std::string model_path()
{
    return scratch().dir + "/bench.model";
}

void open_model()
{
    Catia_Output_Model& m = catia_output_model;
    m.model_file = std::fopen(model_path().c_str(), "wb");
    if (init_model_catia(1.0, 10000.0) != 0 || open_model_streams_catia() != 0) std::abort();
}

void write_elements(int count)
{
    Catia_Output_Model& m = catia_output_model;
    std::vector<unsigned char> record(8 * RECORD_UNITS, 0);
    for (int i = 0; i < count; ++i) {
        put_record_head(record.data(), m.t5_counter, RECORD_UNITS, CATIA_RECORD_FLAG_PLAIN, 1,
                        m.record_number++);
        put_subrecord_header(record.data(), 16, 1, 1, RECORD_UNITS - 2);
        Catia_Entry_Frame f;
        f.type = 1;
        f.flags = current_flag_byte_catia();
        unsigned char* entry = new_index_entry_catia(f, 8 * RECORD_UNITS);
        const int32_t element = m.t3_counter, address = m.t5_counter;
        if (put_long_record_catia(catia_stream(CATIA_T3), record.data()) != 0 ||
            put_short_record_catia(catia_stream(CATIA_T5), entry) != 0)
            std::abort();
        std::free(entry);
        add_element_address_catia(i % 4 == 0 ? CATIA_LIST_ROOT : CATIA_LIST_SET, address);
        int status = 0;
        put_colour_catia(element, 1 + i % 125, &status);
        put_thickness_catia(element, 1 + i % 5, &status);
        put_line_style_catia(element, 1 + i % 6, &status);
    }
}

void close_model()
{
    char title[81];
    std::memset(title, ' ', 80);
    title[80] = 0;
    if (close_model_catia(title) != 0) std::abort();
}

// Seconds of one fwrite of the bytes into a file, and its flush.
double plain_write_seconds(size_t bytes)
{
    std::vector<unsigned char> data(bytes, 0x5A);
    const std::string path = scratch().dir + "/plain";
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(path.c_str());
    return seconds;
}

void report(benchmark::State& state, int count, double seconds, size_t bytes)
{
    const double plain = plain_write_seconds(bytes);
    state.counters["us_per_element"] = 1e6 * seconds / count;
    state.counters["ratio_to_fwrite"] = plain > 0 ? seconds / plain : 0;
}

// Times either the writes of the elements or the close of the model they make.
void run(benchmark::State& state, bool time_close)
{
    const int count = static_cast<int>(state.range(0));
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        open_model();
        if (time_close) write_elements(count);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        if (time_close)
            close_model();
        else
            write_elements(count);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        if (!time_close) {
            state.PauseTiming();
            close_model();
            state.ResumeTiming();
        }
    }
    report(state, count, total / runs, size_t(count) * ELEMENT_BYTES);
}

void BM_WriteElements(benchmark::State& state)
{
    run(state, false);
}
BENCHMARK(BM_WriteElements)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_CloseModel(benchmark::State& state)
{
    run(state, true);
}
BENCHMARK(BM_CloseModel)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
