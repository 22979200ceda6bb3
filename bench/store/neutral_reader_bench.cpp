// get_gco of 10^5 entities (points, two-point strings, 20-pole NURBS pcurves and 12-quad fsols in
// turn), text and binary form, beside a plain fread of the same bytes and put_gco of the block
// in the same run; and the polygon conversion of one marked fsol of 10^6 quads (time and the
// growth of the peak resident size).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "bench/support/kvn_bench_models.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "store_ops/neutral_file/polygon_conversion.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/records.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "runtime/messages.h"

namespace {

using kvn_bench::pole_curve;

// Divisible by 4, so the turn taken in model gives 25,000 entities of each kind. get_gco must
// return this same count for the run to pass.
constexpr int kEntities = 100000;
constexpr int kFsolSide = 4; // an fsol of kFsolSide x kFsolSide points, (side - 1)^2 quads
// Counts quads along a side, whereas quad_grid takes points along a side, so BM_PolygonPass hands
// over kQuadSide + 1.
constexpr int kQuadSide = 1000;

// A grid of side x side points in z = 0 and its (side - 1)^2 quads.
GCO_Fsol* quad_grid(int side)
{
    // Widened to long before the multiplication; the result must still fit the int that
    // create_fsol receives.
    long quads = (long)(side - 1) * (side - 1);
    GCO_Fsol* s = create_fsol(GCO_FSOL_SIZES, side * side, (int)quads);
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            // Points lie row by row, three doubles each: with side 4, the point i = 2, j = 1 has
            // index 6 and starts at double 18.
            double* p = s->points + 3 * ((long)j * side + i);
            p[0] = i, p[1] = j, p[2] = 0.0;
        }
    for (long q = 0; q < quads; ++q) {
        // Turns the quad number back into its cell. With side 4 there are 3 cells in a row, so q =
        // 5 gives i = 2, j = 1 and a = 6.
        int i = (int)(q % (side - 1)), j = (int)(q / (side - 1));
        int a = j * side + i;
        // One heap block per facet, kept by the facet after this function returns.
        int32_t* loop = static_cast<int32_t*>(std::malloc(5 * sizeof(int32_t)));
        // The corner count comes first, then zero-based point indices, counter-clockwise seen from
        // +z to agree with the facet's 0, 0, 1. For a = 6 and side 4 the loop is 4, 6, 7, 11, 10.
        loop[0] = 4, loop[1] = a, loop[2] = a + 1, loop[3] = a + side + 1, loop[4] = a + side;
        s->facets[q] = Fsol_Facet{{0, 0, 1}, 1, loop, 0};
    }
    return s;
}

GCO_Block* model()
{
    // Built on the first call and kept until the process ends, so the text and binary runs write
    // identical entities. Callers must not free it.
    static GCO_Block block = [] {
        GCO_Block b{nullptr, 0, 0, -1};
        expand_gco_block(&b, kEntities);
        // Expanding only makes room; the slots are filled by index, so the count is set by hand.
        b.num_ents = kEntities;
        for (int i = 0; i < kEntities; ++i) {
            GCO_Data& s = b.gco_data[i];
            s.he_id = i;
            const int types[4] = {GCO_POINT, GCO_STRING, GCO_PCURVE, GCO_FSOL};
            int type = types[i % 4];
            s.header = create_entity_header(GCO_HEADER_FULL, type, 1, 'm', 'y', 'y', 'n');
            if (type == GCO_POINT) {
                s.entity = create_point(GCO_POINT_XYZ, i * 0.1, i / 3.0, -1.5);
            } else if (type == GCO_STRING) {
                const double p[6] = {0, 0, 0, i * 0.25, 1.0 / 7.0, 2.0};
                s.entity = create_string(GCO_STRING_SEGMENT_ARRAY, p, GCO_STRING_END);
            } else if (type == GCO_PCURVE) {
                s.entity = pole_curve(i);
            } else {
                s.entity = quad_grid(kFsolSide);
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

// Seconds for reading the file with plain freads of 64 KiB.
double plain_fread_seconds(const std::string& path, size_t* bytes)
{
    // Allocated before the clock starts, so only open, read and close are timed.
    std::vector<char> buffer(1 << 16);
    auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "rb");
    // A failed open leaves *bytes as it was and returns 0, which the caller's counters take as no
    // measurement.
    if (f == nullptr) return 0.0;
    size_t n = 0, got = 0;
    while ((got = std::fread(buffer.data(), 1, buffer.size(), f)) > 0) n += got;
    std::fclose(f);
    *bytes = n;
    return seconds_since(start);
}

// Writes the model to a temporary file once, then reads it back twice per iteration: plainly for
// the baseline, then through get_gco into an empty block.
void BM_GetGco(benchmark::State& state)
{
    const int mode = static_cast<int>(state.range(0));
    reset_progress_log_switches();
    reset_writer_settings();
    quiet_mode = 1;
    // The process id keeps runs going on at the same time from sharing a file.
    std::string path = "/tmp/quillon_read_bench_" + std::to_string(getpid()) + ".kvn";
    auto start = std::chrono::steady_clock::now();
    if (put_gco(path.c_str(), mode, model(), kEntities) != 0) state.SkipWithError("put_gco failed");
    double writer = seconds_since(start);
    size_t bytes = 0;
    double plain = 0.0, reader = 0.0;
    for (auto _ : state) {
        // Reading plainly first also tends to bring the file into the system's cache before
        // get_gco opens it.
        plain = plain_fread_seconds(path, &bytes);
        GCO_Block read{nullptr, 0, 0, -1};
        start = std::chrono::steady_clock::now();
        if (get_gco(path.c_str(), &read) != kEntities) state.SkipWithError("get_gco failed");
        reader = seconds_since(start);
        // Only the get_gco time is reported; the plain read and the freeing of the block stay out
        // of it.
        state.SetIterationTime(reader);
        free_gco_block(&read);
    }
    std::remove(path.c_str());
    // Megabytes of 10^6 bytes.
    double mb = bytes / 1e6;
    state.counters["MB"] = mb;
    state.counters["get_gco_MBps"] = reader > 0 ? mb / reader : 0;
    state.counters["fread_MBps"] = plain > 0 ? mb / plain : 0;
    state.counters["put_gco_MBps"] = writer > 0 ? mb / writer : 0;
    // A ratio above 1 means get_gco took longer than the plain read; 0 means one of the two times
    // is absent.
    state.counters["get_gco_over_fread"] = reader > 0 && plain > 0 ? reader / plain : 0;
    state.counters["get_gco_over_put_gco"] = reader > 0 && writer > 0 ? reader / writer : 0;
    state.SetLabel(mode == KVN_MODE_TEXT ? "text" : "binary");
}
BENCHMARK(BM_GetGco)
    ->Arg(KVN_MODE_TEXT)
    ->Arg(KVN_MODE_BINARY)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Linux gives ru_maxrss in kilobytes. It is a high-water mark that never falls, so a difference
// shows only growth beyond the highest use the process had already reached.
long peak_rss_kb()
{
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

// One marked CGR fsol of 10^6 quads: each becomes the fan of two triangles.
void BM_PolygonPass(benchmark::State& state)
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    long before = 0, after = 0;
    for (auto _ : state) {
        // Made anew in each iteration, because the conversion changes the fsol and a converted one
        // has no quads left to time.
        GCO_Block b{nullptr, 0, 0, -1};
        expand_gco_block(&b, 1);
        b.num_ents = 1;
        GCO_Data& s = b.gco_data[0];
        s.he_id = 0;
        s.header = create_entity_header(GCO_HEADER_FULL, GCO_FSOL, 1, 'm', 'y', 'y', 'n');
        s.entity = quad_grid(kQuadSide + 1);
        // These two attributes are the mark that the conversion looks for on the fsol.
        s.attributes =
            create_attributes(GCO_ATTRIBUTES_VALUES, 2, 46238, 'k', "CGR_FLAG", 't', 1, "CGR",
                              GCO_ATTR_POLYS_TO_TRIS, 'k', "POLYS_TO_TRIS", 'i', 1, 1);
        reset_polygon_conversion_notes();
        // Taken once the grid exists, so the memory of the input is not counted as growth.
        before = peak_rss_kb();
        auto start = std::chrono::steady_clock::now();
        convert_polygons_to_tris(b.gco_data, 1);
        state.SetIterationTime(seconds_since(start));
        after = peak_rss_kb();
        // Each quad gives two triangles, so 1000 x 1000 quads must become 2,000,000 facets. The
        // entity is read from the slot again, after the conversion.
        if (static_cast<GCO_Fsol*>(s.entity)->nfac != 2 * kQuadSide * kQuadSide)
            state.SkipWithError("not converted");
        free_gco_block(&b);
    }
    state.counters["quads"] = (double)kQuadSide * kQuadSide;
    // Kilobytes over 1024, so these megabytes are of 2^20 bytes, unlike the MB counter of
    // BM_GetGco.
    state.counters["peak_rss_growth_MB"] = (after - before) / 1024.0;
    state.counters["peak_rss_MB"] = after / 1024.0;
}
BENCHMARK(BM_PolygonPass)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
