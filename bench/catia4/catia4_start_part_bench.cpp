// Copying a start part into a new model: a start part of N views on the draft
// master's ring and 5N set records, each pointing at a view, written by the
// writer itself; then read as the start part of a new model, whose open
// copies the master records and every ring (the views mapped, each set's
// pointer remapped through the map). N = 2,000 (12,000 records) and 200.
//
// Reported: time per record copied, and its ratio to one plain read of the
// start part's bytes per record. The copy should stay linear: at N = 2,000
// about ten times its time at N = 200.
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
#include "catia4/write/model/start_part.h"
#include "catia4/write/model/temp_streams.h"
#include "catia4/write/write_settings.h"
#include "runtime/messages.h"

namespace {

constexpr int RECORD_UNITS = 10; // 80 bytes
constexpr int SETS_PER_VIEW = 5;
enum { TYPE_VIEW = 30, TYPE_SET = 98, SUBTYPE_SET = 1 };

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4sp_bench_");
    return s;
}

void open_model(const std::string& path)
{
    Catia_Output_Model& m = catia_output_model;
    m.model_file = std::fopen(path.c_str(), "wb");
    if (init_model_catia(1.0, 10000.0) != 0 || open_model_streams_catia() != 0) std::abort();
}

// One record of the type with its entry, on the list; extra: a pointer, 0 none.
int32_t append(int type, int subtype, int number, int row, uint32_t extra)
{
    Catia_Output_Model& m = catia_output_model;
    std::vector<unsigned char> record(8 * RECORD_UNITS, 0);
    put_record_head(record.data(), m.t5_counter, RECORD_UNITS, CATIA_RECORD_FLAG_PLAIN, 1,
                    m.record_number++);
    put_subrecord_header(record.data(), 16, 1, 1, RECORD_UNITS - 2);
    Catia_Entry_Frame f;
    f.type = type;
    f.subtype = subtype;
    f.number = number;
    if (extra != 0) {
        f.units = 6;
        f.extra_count = 1;
        f.extras = &extra;
    }
    unsigned char* entry = new_index_entry_catia(f, 8 * RECORD_UNITS);
    const int32_t address = m.t5_counter;
    if (put_long_record_catia(catia_stream(CATIA_T3), record.data()) != 0 ||
        put_short_record_catia(catia_stream(CATIA_T5), entry) != 0)
        std::abort();
    std::free(entry);
    add_element_address_catia(row, address);
    return address;
}

void close_model()
{
    char title[81];
    std::memset(title, ' ', 80);
    title[80] = 0;
    if (close_model_catia(title) != 0) std::abort();
}

// The start part of n views and 5n sets; its path.
std::string start_part(int views)
{
    const std::string path = scratch().dir + "/start_" + std::to_string(views) + ".model";
    if (std::filesystem::exists(path)) return path;
    open_model(path);
    std::vector<int32_t> view_entries;
    for (int v = 0; v < views; ++v)
        view_entries.push_back(append(TYPE_VIEW, 0, v + 2, CATIA_LIST_DRAFTS, 0));
    for (int s = 0; s < SETS_PER_VIEW * views; ++s)
        append(TYPE_SET, SUBTYPE_SET, s, CATIA_LIST_SET,
               0x01000000u | uint32_t(view_entries[size_t(s % views)]));
    close_model();
    return path;
}

// Seconds of one plain read of the file's bytes.
double plain_read_seconds(const std::string& path)
{
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "rb");
    std::vector<unsigned char> bytes(std::filesystem::file_size(path));
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) std::abort();
    std::fclose(f);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_CopyStartPart(benchmark::State& state)
{
    const int views = static_cast<int>(state.range(0));
    const std::string path = start_part(views);
    const std::string out = scratch().dir + "/out.model";
    const int records = views + SETS_PER_VIEW * views;
    double total = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (read_start_part(path.c_str()) != START_PART_OK) std::abort();
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        open_model(out);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
        state.PauseTiming();
        if (catia_output_model.t5_counter < 49 + 5 * records) std::abort(); // all copied
        close_model();
        close_start_part();
        state.ResumeTiming();
    }
    const double seconds = total / runs;
    const double plain = plain_read_seconds(path);
    state.counters["us_per_record"] = 1e6 * seconds / records;
    state.counters["ratio_to_read"] = plain > 0 ? seconds / plain : 0;
}
BENCHMARK(BM_CopyStartPart)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
