// The CATIA V4 element encoders writing into the model's streams: 10^5
// points, 10^5 lines and 2 x 10^4 cubic pcurves of ten spans, in the
// workstation and the mainframe flavour.
//
// Reported: elements per second, and the ratio of the encoders' time to plain
// buffered writes of the same bytes in as many writes (one per record and
// entry) in the same run: what the identifiers, the value conversions, the
// span conversion and summary, and the streams' flushes cost over the bytes
// themselves.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/write/elements/wireframe/pcurve_elements.h"
#include "catia4/write/elements/wireframe/point_line_elements.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "gco/store/curve_records.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

enum Element_Kind { POINTS = 0, LINES = 1, PCURVES = 2 };

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4e_bench_");
    return s;
}

void open_model(bool mainframe)
{
    open_scratch_model(scratch().dir + "/bench.model", mainframe);
}

// A cubic of 13 poles and ten unit spans.
GCO_Pcurve* ten_span_cubic()
{
    std::vector<double> points, knots = {0, 0, 0};
    for (int i = 0; i < 13; ++i)
        points.insert(points.end(), {double(i), double(i % 3), 0.5 * i, 1.0});
    for (int k = 1; k <= 9; ++k) knots.push_back(k);
    knots.insert(knots.end(), {10, 10, 10});
    const double origin[3] = {1, 2, 3}, range[2] = {0, 10};
    return create_pcurve(702, 3, 13, points.data(), knots.data(), origin, 0, range, 0, 0, 0, 0, 0);
}

void write_elements(Element_Kind kind, int count, GCO_Pcurve* pcurve)
{
    int32_t element[2] = {0, 0};
    for (int i = 0; i < count; ++i) {
        const double p[3] = {double(i), 0.5 * i, 1.0}, q[3] = {double(i) + 3, 2.0, -1.0};
        int status = 0;
        if (kind == POINTS)
            status = wr_point_element_catia(p, &element[0]);
        else if (kind == LINES)
            status = wr_line_element_catia(p, q, element);
        else
            status = wr_pcurve_element_catia(pcurve, false, element);
        if (status != 0) std::abort();
    }
}

// Seconds of `writes` buffered fwrites adding up to the bytes.
double plain_write_seconds(size_t bytes, long writes)
{
    const size_t chunk = writes > 0 ? bytes / static_cast<size_t>(writes) : bytes;
    std::vector<unsigned char> data(chunk + 1, 0x5A);
    const std::string path = scratch().dir + "/plain";
    const auto start = std::chrono::steady_clock::now();
    FILE* f = std::fopen(path.c_str(), "wb");
    for (long w = 0; w < writes; ++w) std::fwrite(data.data(), 1, chunk, f);
    std::fclose(f);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::remove(path.c_str());
    return seconds;
}

void BM_WriteElements(benchmark::State& state)
{
    const Element_Kind kind = static_cast<Element_Kind>(state.range(0));
    const bool mainframe = state.range(1) != 0;
    const int count = kind == PCURVES ? 20000 : 100000;
    const int parts = kind == POINTS ? 1 : 2;
    GCO_Pcurve* pcurve = ten_span_cubic();
    double total = 0.0;
    size_t bytes = 0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        open_model(mainframe);
        const int64_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        write_elements(kind, count, pcurve);
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        bytes = 8 * static_cast<size_t>(catia_output_model.t3_counter - t3 +
                                        catia_output_model.t5_counter - t5);
        close_scratch_model();
        state.ResumeTiming();
        ++runs;
    }
    free_pcurve(&pcurve);
    const double seconds = total / runs;
    const double plain = plain_write_seconds(bytes, 2L * parts * count);
    state.counters["elements_per_s"] = count / seconds;
    state.counters["ratio_to_plain"] = plain > 0 ? seconds / plain : 0;
    state.counters["bytes_per_element"] = static_cast<double>(bytes) / count;
    state.SetLabel(std::string(kind == POINTS  ? "points"
                               : kind == LINES ? "lines"
                                               : "pcurves") +
                   (mainframe ? " mvs" : " workstation"));
}
BENCHMARK(BM_WriteElements)
    ->ArgsProduct({{POINTS, LINES, PCURVES}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
