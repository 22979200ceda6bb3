// Reading pipes and CSG contours of many pieces.
//
// A pipe of 10^3 and 10^4 straight segments of one group, in shuffled table
// order, read by the driver (open, get_cat_gco, close) with the pipes
// ungrouped and grouped: the grouped read chains the segments' curves end to
// start. Reported in segments per second; the ratio of the two rates is the
// cost of the chaining, and its rate at both sizes shows how it grows.
//
// A prism whose contour is a regular polygon of 10^2 and 10^3 lines, linked
// in shuffled order, read through the CSG primitive reader: the contour's curves are
// cleaned, ordered end to start, joined and turned. Reported in contour
// lines per second.
//
// Baselines in the same run: the pipe model's file read whole into memory,
// and the same contour's lines ordered end to start by sorting their start
// points and looking each end up (the least an ordering of shuffled curves
// costs).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/plain_read.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/model/open_sequence.h"
#include "catia4/read/solids/csg/csg_primitive_reader.h"
#include "gco/store/gco_block.h"
#include "runtime/messages.h"
#include "tests/support/catia4/catia4_model_builder.cpp" // the one model builder, shared with the tests

namespace {

constexpr int STRAIGHT_SEGMENT = 1;
constexpr int PRISM_STYPE = 4;

struct BenchFile {
    std::string path;
    ~BenchFile()
    {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// Position k of a shuffle of n: a stride coprime with n walks every index once.
size_t shuffled(size_t k, size_t n)
{
    size_t stride = n / 2 + 1;
    while (std::gcd(stride, n) != 1) ++stride;
    return k * stride % n;
}

std::string write_model(Catia4Builder& b, const char* name, long long n)
{
    const std::string path = "/tmp/quillon_bench_" + std::string(name) + "_" + std::to_string(n) +
                             "_" + std::to_string(getpid()) + ".model";
    catia4_write_file(path, catia4_file_bytes({catia4_structure(b)}));
    return path;
}

// ---- pipes

BenchFile pipe_files[2];

const std::string& pipe_file(int size_index, int segments)
{
    BenchFile& f = pipe_files[size_index];
    if (!f.path.empty()) return f.path;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<uint32_t> nodes;
    for (int k = 0; k <= segments; ++k)
        nodes.push_back(catia4_add_pipe_node(b, {10.0 * k, 0.01 * k * k, 0}, 4.0));
    const uint32_t group = catia4_add_pipe_graphic(b, "GROUP", 5);
    std::vector<Catia4PipeSegment> table;
    for (int k = 0; k < segments; ++k) {
        const size_t s = shuffled(static_cast<size_t>(k), static_cast<size_t>(segments));
        Catia4PipeSegment p;
        p.kind = STRAIGHT_SEGMENT;
        p.node1 = nodes[s];
        p.node2 = nodes[s + 1];
        p.graphic = group;
        p.subs = {{2, Bytes(8, 0)}};
        table.push_back(p);
    }
    catia4_add_pipe(b, table, "LINE");
    f.path = write_model(b, "pipe", segments);
    return f.path;
}

void BM_PipeRead(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    const std::string& path = pipe_file(segments > 1000 ? 1 : 0, segments);
    reset_catia4_driver_settings();
    catia4_driver_settings.pipe_grouping = static_cast<int>(state.range(1));
    progress_log.screen_on = 0;
    long long entities = 0;
    for (auto _ : state) {
        char title[81] = "";
        if (open_cat_model(title, path.c_str(), 0, 0) != 0) {
            state.SkipWithError("open failed");
            break;
        }
        GCO_Block block{};
        if (get_cat_gco(&block) != 0) state.SkipWithError("read failed");
        entities = block.num_ents;
        free_gco_block(&block);
        close_cat_model(0);
    }
    reset_catia4_driver_settings();
    if (entities < segments) state.SkipWithError("the segments were not read");
    state.SetItemsProcessed(state.iterations() * segments);
    state.counters["entities"] = static_cast<double>(entities);
}

// The baseline of the pipe read: the same file's bytes read into memory.
void BM_PlainReadPipe(benchmark::State& state)
{
    const int segments = static_cast<int>(state.range(0));
    time_plain_read(state, pipe_file(segments > 1000 ? 1 : 0, segments), segments);
}

// ---- prism contours

struct PrismFile {
    BenchFile file;
    uint32_t solid = 0, primitive = 0;
    int data_size = 0;
};

PrismFile prism_files[3];

uint32_t contour_line(Catia4Builder& b, double a0, double a1)
{
    const double r = 100.0;
    const double p[3] = {r * std::cos(a0), r * std::sin(a0), 0};
    const double d[3] = {r * (std::cos(a1) - std::cos(a0)), r * (std::sin(a1) - std::sin(a0)), 0};
    const double l = std::hypot(d[0], d[1]);
    const uint32_t n = catia4_add_element(
        b, catia4_typed_entry(2),
        {{3, model_doubles({0, l}, b.flavour)},
         {2, model_doubles({d[0] / l, d[1] / l, 0, p[0], p[1], p[2]}, b.flavour)}});
    return catia4_entry_of(b, n);
}

const PrismFile& prism_file(int size_index, int lines)
{
    PrismFile& f = prism_files[size_index];
    if (!f.file.path.empty()) return f;
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t solid = catia4_add_csg_solid(b, {1}, {});
    std::vector<uint32_t> links(static_cast<size_t>(lines));
    const double step = 2 * M_PI / lines;
    for (int k = 0; k < lines; ++k)
        links[shuffled(static_cast<size_t>(k), links.size())] =
            contour_line(b, k * step, (k + 1) * step);
    // The sweep direction (byte 24), the start and end planes z = 0 and z = 5
    // (48, 80), the contour plane z = 0 (112) and one domain of every line.
    Bytes fields(148, 0);
    const std::vector<double> values = {0, 0, 1, 0, 0, 1, 0, 0, 0, 1, -5, 0, 0, 1, 0};
    const size_t at[] = {24, 32, 40, 48, 56, 64, 72, 80, 88, 96, 104, 112, 120, 128, 136};
    for (size_t k = 0; k < values.size(); ++k)
        put_model_double(fields, at[k], values[k], b.flavour);
    put_be16(fields, 144, 1);
    put_be16(fields, 146, lines);
    f.primitive =
        catia4_add_primitive(b, PRISM_STYPE, fields, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, links);
    f.solid = solid;
    f.data_size = static_cast<int>(b.next_data);
    f.file.path = write_model(b, "prism", lines);
    return f;
}

void BM_PrismContour(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const PrismFile& f = prism_file(lines > 1000 ? 2 : lines > 100 ? 1 : 0, lines);
    reset_catia4_driver_settings();
    progress_log.screen_on = 0;
    progress_log.errors_on = progress_log.warnings_on = progress_log.info_on = 0;
    const int model = 1;
    int ier = 0;
    char title[81] = "";
    if (open_model_file_v4(f.file.path.c_str()) != 0) {
        state.SkipWithError("open failed");
        return;
    }
    load_model_v4(&model, f.file.path.c_str(), title, nullptr, nullptr, &ier);
    if (ier != 0) {
        state.SkipWithError(("load failed " + std::to_string(ier)).c_str());
        return;
    }
    std::vector<int> gco_ids(static_cast<size_t>(f.data_size) + 1, -1);
    gco_ids[0] = -f.data_size;
    int curves = 0;
    for (auto _ : state) {
        std::fill(gco_ids.begin() + 1, gco_ids.end(), -1);
        GCO_Block block{};
        expand_gco_block(&block, 16);
        block.num_ents = 1;
        int kind = 0, gco_id = 0, status = 0;
        read_csg_primitive_cat(model, static_cast<int>(f.solid), static_cast<int>(f.primitive), 0,
                               nullptr, gco_ids.data(), &block, &block.num_ents, &kind, &gco_id,
                               &status);
        if (status != 0) state.SkipWithError("the prism was not read");
        curves = block.num_ents;
        free_gco_block(&block);
    }
    close_cat_model(0);
    reset_catia4_driver_settings();
    state.SetItemsProcessed(state.iterations() * lines);
    state.counters["slots"] = static_cast<double>(curves);
}

// The baseline of the contour: the same lines, in the same shuffled order,
// chained end to start through their sorted start points.
void BM_SortContourEnds(benchmark::State& state)
{
    const int lines = static_cast<int>(state.range(0));
    const double r = 100.0, step = 2 * M_PI / lines;
    struct Line {
        double start[2], end[2];
    };
    std::vector<Line> shuffled_lines(static_cast<size_t>(lines));
    for (int k = 0; k < lines; ++k)
        shuffled_lines[shuffled(static_cast<size_t>(k), shuffled_lines.size())] =
            Line{{r * std::cos(k * step), r * std::sin(k * step)},
                 {r * std::cos((k + 1) * step), r * std::sin((k + 1) * step)}};
    std::vector<std::pair<std::pair<long, long>, int>> starts(shuffled_lines.size());
    std::vector<int> order(shuffled_lines.size());
    auto key = [](const double* p) {
        return std::make_pair(std::lround(p[0] * 1e6), std::lround(p[1] * 1e6));
    };
    for (auto _ : state) {
        for (size_t i = 0; i < shuffled_lines.size(); ++i)
            starts[i] = {key(shuffled_lines[i].start), static_cast<int>(i)};
        std::sort(starts.begin(), starts.end());
        int at = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = at;
            const auto k = key(shuffled_lines[static_cast<size_t>(at)].end);
            const auto it = std::lower_bound(starts.begin(), starts.end(), std::make_pair(k, -1));
            at = it != starts.end() && it->first == k ? it->second : 0;
        }
        benchmark::DoNotOptimize(order.data());
    }
    state.SetItemsProcessed(state.iterations() * lines);
}

} // namespace

BENCHMARK(BM_PlainReadPipe)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("segments")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SortContourEnds)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PipeRead)
    ->ArgsProduct({{1000, 10000}, {PIPES_UNGROUPED, PIPES_GROUPED}})
    ->ArgNames({"segments", "grouping"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrismContour)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->ArgName("lines")
    ->Unit(benchmark::kMillisecond);
