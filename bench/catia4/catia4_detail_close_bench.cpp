// The close of a detail's write pass: the Index stream copied block by block
// through a temporary file with the detail's rings linked, then written back.
// 1,000 details of 100 point members each are written into one model (one
// run); the close of every detail is timed as the Index stream grows.
//
// Reported: microseconds per detail close at the first, middle and last
// detail, and the ratio of the last close to one plain read and write of the
// whole stream. The close copies only the blocks from the detail's first
// entry on (those before it hold no entry of the detail's rings), so its time
// should stay flat as the stream grows and the ratio fall well below 1.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/elements/entities/detail_records.h"
#include "catia4/write/elements/entities/entity_dispatch.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"

namespace {

constexpr int DETAILS = 1000;
constexpr int MEMBERS = 100;

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4d_bench_");
    return s;
}

// Seconds of one plain read and write of the bytes through a file.
double plain_read_write_seconds(size_t bytes)
{
    std::vector<unsigned char> data(bytes, 0x5A);
    const std::string path = scratch().dir + "/plain";
    FILE* f = std::fopen(path.c_str(), "wb+");
    std::fwrite(data.data(), 1, bytes, f);
    std::fflush(f);
    const auto start = std::chrono::steady_clock::now();
    std::rewind(f);
    if (std::fread(data.data(), 1, bytes, f) != bytes) std::abort();
    std::rewind(f);
    std::fwrite(data.data(), 1, bytes, f);
    std::fflush(f);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fclose(f);
    std::remove(path.c_str());
    return seconds;
}

void BM_DetailClose(benchmark::State& state)
{
    std::vector<double> close_seconds;
    size_t last_bytes = 0;
    for (auto _ : state) {
        open_scratch_model(scratch().dir + "/details.model", false);
        close_seconds.clear();
        const double point[3] = {1, 2, 3};
        for (int d = 0; d < DETAILS; ++d) {
            char name[32] = "";
            Catia_Detail_Addresses a;
            if (wr_detail_records_catia(name, sizeof name, &a) != 0) std::abort();
            if (begin_detail_lists_catia(a.set, a.det, a.axs) != 0) std::abort();
            for (int i = 0; i < MEMBERS; ++i) {
                int32_t element = 0;
                if (wr_point_element_catia(point, &element) != 0) std::abort();
            }
            last_bytes = 8 * size_t(catia_output_model.t5_counter - 1);
            const auto start = std::chrono::steady_clock::now();
            if (close_detail_write_catia(a.count_position) != 0) std::abort();
            close_seconds.push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        close_scratch_model();
        state.ResumeTiming();
    }
    const double plain = plain_read_write_seconds(last_bytes);
    state.counters["us_first_close"] = 1e6 * close_seconds.front();
    state.counters["us_middle_close"] = 1e6 * close_seconds[DETAILS / 2];
    state.counters["us_last_close"] = 1e6 * close_seconds.back();
    state.counters["index_MB_at_last"] = last_bytes / 1e6;
    state.counters["last_ratio_to_read_write"] = plain > 0 ? close_seconds.back() / plain : 0;
}
BENCHMARK(BM_DetailClose)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
