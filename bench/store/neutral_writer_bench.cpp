// put_gco of 10^6 entities (points, two-point lines and 20-pole pcurves in turn), text and binary
// form, beside a plain fwrite of the same byte count in the same run: each timed three times in
// turn, the medians compared (the machine's file cache makes single runs vary).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/kvn_bench_models.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

using kvn_bench::pole_curve;

constexpr int kEntities = 1000000;

// The model, made once for every benchmark of the run.
GCO_Block* model()
{
    // The static local runs this builder once; both modes then write the same block, which stays
    // allocated until the process ends.
    static GCO_Block block = [] {
        GCO_Block b{nullptr, 0, 0, -1};
        expand_gco_block(&b, kEntities);
        b.num_ents = kEntities;
        for (int i = 0; i < kEntities; ++i) {
            GCO_Data& s = b.gco_data[i];
            s.he_id = i;
            // Remainder 0 gives a point, 1 a string and 2 a pcurve: 333,334 points and 333,333 of
            // each other kind.
            int type = i % 3 == 0 ? GCO_POINT : i % 3 == 1 ? GCO_STRING : GCO_PCURVE;
            s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'n');
            if (type == GCO_POINT) {
                s.entity = create_point(GCO_POINT_XYZ, i * 0.1, i / 3.0, -1.5);
            } else if (type == GCO_STRING) {
                const double p[6] = {0, 0, 0, i * 0.25, 1.0 / 7.0, 2.0};
                s.entity = create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
            } else {
                s.entity = pole_curve(i);
            }
        }
        return b;
    }();
    return &block;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds for one fwrite of n bytes into a new file, with its close.
double plain_fwrite_seconds(const std::string& path, size_t n)
{
    // Filled before the clock starts, so making the data is not charged to the write.
    std::vector<char> bytes(n, 'x');
    auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0.0;
    std::fwrite(bytes.data(), 1, n, f);
    // Closing flushes what stdio still buffers, so it belongs in the timing; the system may still
    // hold the data in its cache afterwards.
    std::fclose(f);
    return seconds_since(start);
}

double median_of_three(double a, double b, double c)
{
    // The larger of the lower of a, b and the smaller of their higher and c. For 5, 2, 9 that is
    // max(2, min(5, 9)) = 5.
    return std::max(std::min(a, b), std::min(std::max(a, b), c));
}

// Each iteration runs three rounds of put_gco followed by a plain write of as many bytes, then
// compares the medians.
void BM_PutGco(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    // Fetched ahead of the timed loop, so building a million entities never falls inside a
    // measurement.
    GCO_Block* block = model();
    reset_progress_log_switches();
    reset_writer_settings();
    quiet_mode = 1;
    // The variable picks the disk to be measured; its directory must already exist, since opening
    // a file does not create one.
    const char* dir = std::getenv("QUILLON_BENCH_DIR");
    std::string path = std::string(dir != nullptr ? dir : "/tmp") + "/quillon_bench_" +
                       std::to_string(getpid()) + ".kvn";
    // A second name keeps the baseline from overwriting the file that put_gco wrote.
    std::string plain_path = path + ".plain";
    double writer = 0.0, plain = 0.0;
    size_t bytes = 0;
    for (auto _ : state) {
        double w[3], p[3];
        for (int k = 0; k < 3; ++k) {
            auto start = std::chrono::steady_clock::now();
            if (put_gco(path.c_str(), mode, block, kEntities) != 0)
                state.SkipWithError("put_gco failed");
            w[k] = seconds_since(start);
            FILE* f = std::fopen(path.c_str(), "rb");
            std::fseek(f, 0, SEEK_END);
            bytes = static_cast<size_t>(std::ftell(f));
            std::fclose(f);
            // Alternating the two writes lets a slow spell of the machine fall on both sides, not
            // on one alone.
            p[k] = plain_fwrite_seconds(plain_path, bytes);
        }
        writer = median_of_three(w[0], w[1], w[2]);
        plain = median_of_three(p[0], p[1], p[2]);
        // The reported time is a single median put_gco, not the sum of the six writes.
        state.SetIterationTime(writer);
    }
    std::remove(path.c_str());
    std::remove(plain_path.c_str());
    double mb = bytes / 1e6;
    state.counters["MB"] = mb;
    state.counters["put_gco_MBps"] = writer > 0 ? mb / writer : 0;
    state.counters["fwrite_MBps"] = plain > 0 ? mb / plain : 0;
    // Above 1 means put_gco was slower than the plain write; a time of 0 gives 0 here instead of a
    // division by zero.
    state.counters["put_gco_over_fwrite"] = writer > 0 && plain > 0 ? writer / plain : 0;
    state.SetLabel(mode == KVN_MODE_TEXT ? "text" : "binary");
}
BENCHMARK(BM_PutGco)
    ->Arg(KVN_MODE_TEXT)
    ->Arg(KVN_MODE_BINARY)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
