// Reading a large CATIA V4 model: open, load and a full walk reading every
// element's values, and the whole read into a gco block (open, get_cat_gco,
// close), beside a plain sequential read of the same file. All are reported
// in bytes of the model file per second.
//
// The model (10^6 points and lines, about 100 MB) is made once per flavour with
// the tests' model builder and deleted when the program ends.
//
// Crafted models (walks that come back on themselves, searches that start
// again for each answer) of 10 KB, 100 KB and 1 MB: every element is asked
// every query, and the time per MB is reported beside a plain read of the same
// file. A reader whose cost grows like the file shows the same time per MB at
// every size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/plain_read.h"
#include "bench/support/points_lines_model.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/model/queries.h"
#include "catia4/read/records/drafting_state.h"
#include "catia4/read/records/element_values.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/store/gco_block.h"
#include "runtime/settings.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

// BM_OpenLoadWalk must count exactly this many elements and BM_ReadIntoStore one entity more, so a
// change here moves both checks along.
constexpr int ELEMENTS = 1000000;

// An empty path means the model has not been made yet. The destructor removes the file, and as the
// objects live in a global array this happens when the program ends.
struct BenchModel {
    std::string path;
    long long bytes = 0;
    ~BenchModel()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// Indexed by the flavour's own value, so both flavours must have the values 0 and 1.
BenchModel models[2];

const BenchModel& model_file(Catia4Flavour flavour)
{
    // The first call for a flavour builds and writes the file; later calls return at once. The
    // benchmarks call this ahead of their timing loops, so the build is not measured.
    BenchModel& m = models[flavour];
    if (!m.path.empty()) return m;
    const Bytes file = points_and_lines_model(flavour, ELEMENTS, false);
    m.path =
        catia4_test_path(flavour == CATIA4_MAINFRAME ? "bench_mainframe" : "bench_workstation");
    catia4_write_file(m.path, file);
    m.bytes = static_cast<long long>(file.size());
    return m;
}

void BM_SequentialRead(benchmark::State& state)
{
    const BenchModel& m = model_file(static_cast<Catia4Flavour>(state.range(0)));
    std::vector<char> buffer;
    for (auto _ : state) {
        const long long done = read_whole_file(m.path, &buffer);
        benchmark::DoNotOptimize(buffer.data());
        // A read that returns another length than the one built would make the throughput figure
        // meaningless, so the run is marked as failed.
        if (done != m.bytes) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(state.iterations() * m.bytes);
}

void BM_OpenLoadWalk(benchmark::State& state)
{
    const BenchModel& m = model_file(static_cast<Catia4Flavour>(state.range(0)));
    std::vector<unsigned char> values(8 * 64);
    long long elements = 0;
    for (auto _ : state) {
        // A global that outlives one open: it goes back to 0 each time, so every iteration starts
        // from the same state whichever flavour ran before.
        mainframe_model = 0;
        char title[81] = "";
        const int model = 1;
        if (open_model_sequence_v4("MODEL   ", title, m.path.c_str(), &model) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        const int none = 0;
        int after = 0, found = 0, end = 0, ier = 0;
        double sum = 0;
        elements = 0;
        for (;;) {
            // The walk is a cursor: after = 0 starts it, and each element found is handed back as
            // the next after. An error ends the loop just as the end does; the count checked after
            // the timing loop tells the two apart.
            gisetl(&model, &none, nullptr, nullptr, &after, &found, &end, &ier);
            if (ier != 0 || end != 0) break;
            int ptype, stype, lmat, lay, sho, col, coldef;
            if (entity_info(model, found, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) == 0) {
                // Capacity is counted in 8-byte values, so 64 matches the 8 * 64 bytes of the
                // buffer. Raising one means raising the other.
                int capacity = 64;
                read_element_values_v4(&model, &found, &capacity, values.data(), &ier);
                // The first value of each element goes into a sum that is kept alive below, so the
                // value reads have a result that is used.
                if (ier == 0) sum += model_double_v4(values.data());
            }
            ++elements;
            after = found;
        }
        benchmark::DoNotOptimize(sum);
        int status = 0;
        // The tables and the reader state are global, so both are cleared inside the iteration.
        // The next open then starts afresh, and the cost of the release is part of the measured
        // time.
        release_model_tables_v4(&status);
        reset_reader_state_v4();
    }
    // The count restarts in each iteration, so this checks the last walk. Elements whose
    // entity_info call fails are counted too, because the counter stands outside that branch.
    if (elements != ELEMENTS) state.SkipWithError("not every element was walked");
    state.SetBytesProcessed(state.iterations() * m.bytes);
    state.counters["elements"] = static_cast<double>(elements);
}

// The read driver: open, read into a fresh block, free it, close.
void BM_ReadIntoStore(benchmark::State& state)
{
    const BenchModel& m = model_file(static_cast<Catia4Flavour>(state.range(0)));
    // Set once ahead of the loop, so every iteration reads under the same driver settings.
    reset_catia4_driver_settings();
    long long entities = 0;
    for (auto _ : state) {
        mainframe_model = 0;
        char title[81] = "";
        if (open_cat_model(title, m.path.c_str(), 0, 0) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        GCO_Block block{};
        if (get_cat_gco(&block) != 0) state.SkipWithError("read failed");
        // Taken before free_gco_block, while the block still holds its entities.
        entities = block.num_ents;
        free_gco_block(&block);
        close_cat_model(0);
    }
    // The block holds one entity more than the model has elements: 1,000,001 for 1,000,000.
    if (entities != ELEMENTS + 1) state.SkipWithError("not every element was read");
    state.SetBytesProcessed(state.iterations() * m.bytes);
    state.counters["entities"] = static_cast<double>(entities);
}

// ---- crafted models

struct CraftedFile {
    std::string path;
    long long bytes = 0;
    ~CraftedFile()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

constexpr int CRAFTED_SIZES = 3;
// Requested sizes of 10,240, 102,400 and 1,048,576 bytes. The size really built is kept in
// CraftedFile::bytes, and the counters use that one.
const size_t crafted_sizes[CRAFTED_SIZES] = {10u << 10, 100u << 10, 1u << 20};
// The first index is the value of the shape, so a shape passed to crafted_file must have a value
// below 3.
CraftedFile crafted[3][CRAFTED_SIZES];

const CraftedFile& crafted_file(int shape, int size_index)
{
    CraftedFile& f = crafted[shape][size_index];
    if (!f.path.empty()) return f;
    const Bytes bytes =
        catia4_crafted_model(static_cast<Catia4CraftedShape>(shape), crafted_sizes[size_index]);
    // Shape and size index are both part of the name, so the nine files do not overwrite one
    // another.
    f.path = catia4_test_path("bench_crafted_" + std::to_string(shape) + "_" +
                              std::to_string(size_index));
    catia4_write_file(f.path, bytes);
    f.bytes = static_cast<long long>(bytes.size());
    return f;
}

// Every query of the access layer on one element.
void query_element(int model, int n, std::vector<unsigned char>& values)
{
    int ptype, stype, lmat = 0, lay, sho, col, coldef;
    // The length comes from a crafted model and may be absurd. The bounds keep the buffer below
    // 1,048,576 values of 8 bytes, that is under 8 MiB; an element outside them skips the value
    // read but still gets the other queries.
    if (entity_info(model, n, &ptype, &stype, &lmat, &lay, &sho, &col, &coldef) == 0 && lmat > 0 &&
        lmat < (1 << 20)) {
        // The caller's vector is reused from element to element, so memory is allocated again only
        // when a longer element turns up.
        values.resize(static_cast<size_t>(lmat) * 8);
        int capacity = lmat, ier = 0;
        read_element_values_v4(&model, &n, &capacity, values.data(), &ier);
    }
    int count = 0, ier = 0, workspace = 0;
    // Results and error codes of these queries are ignored on purpose: each one is asked of every
    // element, whatever its type, and what counts is the time it takes.
    get_member_count_v4(&model, &n, &count, &ier);
    unsigned char matrix[96];
    get_ditto_workspace_v4(&model, &n, &workspace, matrix, &ier);
    char text[81];
    unsigned char point[24];
    int length = 0, code = 0, flag = 0, reserved = 0;
    // The limit of 80 leaves the last of the 81 bytes of text free for a terminator.
    read_text_subrecord_v4(&model, &n, &reserved, &length, text, 80, point, &code, &flag, &ier);
    count_pipe_segments_v4(&model, &n, &count, &ier);
}

void BM_CraftedWalk(benchmark::State& state)
{
    const CraftedFile& f =
        crafted_file(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<unsigned char> values(8 * 64);
    long long elements = 0;
    for (auto _ : state) {
        mainframe_model = 0;
        char title[81] = "";
        const int model = 1;
        if (open_model_sequence_v4("MODEL   ", title, f.path.c_str(), &model) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        int bound = 0;
        get_index_count_v4(&bound);
        const int none = 0;
        int after = 0, found = 0, end = 0, ier = 0;
        elements = 0;
        // The index count bounds the walk, so a chain that leads back to itself still ends. The
        // extra step leaves room for the call that reports the end: with a count of 5, five
        // elements and then the end.
        for (int i = 0; i <= bound; ++i) {
            gisetl(&model, &none, nullptr, nullptr, &after, &found, &end, &ier);
            // A found of 0 must stop the loop too, since after = 0 would start the walk from the
            // beginning again.
            if (ier != 0 || end != 0 || found <= 0) break;
            query_element(model, found, values);
            ++elements;
            after = found;
        }
        int status = 0;
        release_model_tables_v4(&status);
        reset_reader_state_v4();
    }
    state.counters["elements"] = static_cast<double>(elements);
    state.counters["KB"] = static_cast<double>(f.bytes) / 1024.0;
    // The rate flag turns megabytes per iteration into megabytes per second, and the inversion
    // makes that seconds per megabyte. With 1,048,576 bytes and 10 ms per iteration: 1.048576 /
    // 0.01 = 104.86 MB/s, inverted about 0.0095. A megabyte here is 10^6 bytes, while the KB
    // counter divides by 1024.
    state.counters["s_per_MB"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_CraftedPlainRead(benchmark::State& state)
{
    const CraftedFile& f =
        crafted_file(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    std::vector<char> buffer;
    for (auto _ : state) {
        read_whole_file(f.path, &buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.counters["KB"] = static_cast<double>(f.bytes) / 1024.0;
    // Same formula as in BM_CraftedWalk, so the two figures can be compared directly for equal
    // arguments.
    state.counters["s_per_MB"] = benchmark::Counter(static_cast<double>(f.bytes) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

// The segments of a pipe whose segments all search one long chain for their
// graphic element, counted once per iteration (100 KB, 1 MB and 4 MB models).
void BM_ChainedPipeCount(benchmark::State& state)
{
    // Static because the library may call this function several times while it settles the
    // iteration count; the model is then built once per size.
    static std::string paths[3];
    static long long sizes[3];
    const int k = static_cast<int>(state.range(0));
    const size_t bytes[3] = {100u << 10, 1u << 20, 4u << 20};
    if (paths[k].empty()) {
        const Bytes model = catia4_crafted_model(CATIA4_CHAINED_PIPE, bytes[k]);
        paths[k] = catia4_test_path("bench_chained_pipe_" + std::to_string(k));
        catia4_write_file(paths[k], model);
        sizes[k] = static_cast<long long>(model.size());
    }
    mainframe_model = 0;
    char title[81] = "";
    const int model = 1;
    if (open_model_sequence_v4("MODEL   ", title, paths[k].c_str(), &model) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    const int none = 0;
    int after = 0, pipe = 0, end = 0, ier = 0;
    // One step from the start of the model: the first element found is taken as the pipe. Open and
    // search stay outside the loop, so the time covers the counting alone.
    gisetl(&model, &none, nullptr, nullptr, &after, &pipe, &end, &ier);
    int count = 0;
    for (auto _ : state) {
        count_pipe_segments_v4(&model, &pipe, &count, &ier);
        benchmark::DoNotOptimize(count);
    }
    int status = 0;
    release_model_tables_v4(&status);
    reset_reader_state_v4();
    state.counters["segments"] = count;
    state.counters["KB"] = static_cast<double>(sizes[k]) / 1024.0;
}

void crafted_arguments(benchmark::internal::Benchmark* b)
{
    b->ArgNames({"shape", "size"});
    // Three shapes by three sizes give nine runs. The pairs follow the order of the names above,
    // which is how range(0) and range(1) read them.
    for (int shape : {CATIA4_STUCK_SUBRECORDS, CATIA4_LOOPING_PIPE, CATIA4_MANY_PLANES})
        for (int size = 0; size < CRAFTED_SIZES; ++size) b->Args({shape, size});
}

} // namespace

BENCHMARK(BM_CraftedPlainRead)->Apply(crafted_arguments)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CraftedWalk)->Apply(crafted_arguments)->Unit(benchmark::kMillisecond);
// The range gives 0, 1 and 2, which index the three sizes inside the function.
BENCHMARK(BM_ChainedPipeCount)->ArgName("size")->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// The flavour travels as a plain integer and is cast back from range(0). The three benchmarks
// below share one file per flavour, made by whichever runs first.
BENCHMARK(BM_SequentialRead)
    ->Arg(CATIA4_WORKSTATION)
    ->Arg(CATIA4_MAINFRAME)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenLoadWalk)
    ->Arg(CATIA4_WORKSTATION)
    ->Arg(CATIA4_MAINFRAME)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadIntoStore)
    ->Arg(CATIA4_WORKSTATION)
    ->Arg(CATIA4_MAINFRAME)
    ->Unit(benchmark::kMillisecond);
