// The CATIA V4 surface elements: a 50 x 50-patch bicubic psurface
// (patchwork form), a 20 x 20 rational net without and with surfopt 0.001
// (its patches fitted by polynomials), and a 10 x 10-span rational NURBS
// element, each written a few times into a model in both flavours.
//
// Reported: milliseconds per surface written, and its ratio to the landed
// reader reading the same elements back from the closed model in the same
// run (the open, the close and the other records included, per surface).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bench/support/catia4_write_scratch.h"
#include "catia4/read/driver/read_driver.h"
#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/model_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/write/elements/surfaces/psurface_elements.h"
#include "catia4/write/model/model_close.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/write_settings.h"
#include "gco/store/gco_block.h"
#include "gco/store/surface_records.h"
#include "runtime/settings.h"

namespace {

enum Surface_Case { BICUBIC_50 = 0, RATIONAL_20 = 1, RATIONAL_20_SURFOPT = 2, NURBS_10 = 3 };

const Catia4_Write_Scratch& scratch()
{
    static Catia4_Write_Scratch s("quillon_c4s_bench_");
    return s;
}

std::string model_path()
{
    return scratch().dir + "/surfaces.model";
}

void open_model(bool mainframe)
{
    open_scratch_model(model_path(), mainframe);
}

// Clamped knots of n poles of degree p with n - p spans of one (stored form).
std::vector<double> knots(int n, int p)
{
    std::vector<double> k(static_cast<size_t>(p), 0.0);
    for (int i = 1; i < n - p; ++i) k.push_back(i);
    k.insert(k.end(), static_cast<size_t>(p), double(n - p));
    return k;
}

// A wavy net of n x n poles of degree p, rational (weights 0.8 to 1.2) or not.
GCO_Psurface* net(int n, int p, bool rational)
{
    std::vector<double> points;
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c)
            points.insert(points.end(),
                          {double(c), double(r), std::sin(0.3 * c) * std::cos(0.2 * r),
                           rational ? 1.0 + 0.2 * std::sin(0.7 * (c + r)) : 1.0});
    const std::vector<double> k = knots(n, p);
    const double origin[3] = {10, 20, 30};
    return create_psurface(802, p, p, n, n, points.data(), 0.0, k.data(), k.data(), origin, 0, 0,
                           rational ? 1 : 0, 0, 0, 0, 0);
}

GCO_Psurface* surface_of(Surface_Case c)
{
    switch (c) {
    case BICUBIC_50: return net(53, 3, false);
    case NURBS_10: return net(13, 3, true);
    default: return net(22, 2, true); // 20 x 20 spans of degree 2
    }
}

int copies_of(Surface_Case c)
{
    return c == BICUBIC_50 ? 4 : c == NURBS_10 ? 40 : 2;
}

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Seconds of the reader reading the closed model back.
double read_back_seconds(bool mainframe)
{
    reset_catia4_reader_v4();
    reset_catia4_read_settings();
    reset_catia4_driver_settings();
    entity_mask[MASK_SURFACE] |= MASK_BIT_NURBS;
    mainframe_model = mainframe ? 1 : 0;
    const auto start = std::chrono::steady_clock::now();
    char title[81] = "";
    if (open_cat_model(title, model_path().c_str(), 0, 0) != 0) std::abort();
    GCO_Block block{};
    if (get_cat_gco(&block) != 0) std::abort();
    free_gco_block(&block);
    close_cat_model(0);
    return seconds_since(start);
}

void BM_WriteSurfaces(benchmark::State& state)
{
    const Surface_Case which = static_cast<Surface_Case>(state.range(0));
    const bool mainframe = state.range(1) != 0;
    const int copies = copies_of(which);
    GCO_Psurface* ps = surface_of(which);
    double written = 0.0, read = 0.0;
    long runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset_catia_write_settings();
        catia_write_settings.surface_opt = which == RATIONAL_20_SURFOPT;
        catia_write_settings.surface_opt_tolerance = 0.001;
        open_model(mainframe);
        state.ResumeTiming();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < copies; ++i) {
            int32_t element[2] = {0, 0};
            int a = 0, b = 0;
            if (wr_psurface_element_catia(ps, which == NURBS_10, element, &a, &b) != 0)
                std::abort();
        }
        written += seconds_since(start);
        state.PauseTiming();
        close_scratch_model();
        read += read_back_seconds(mainframe);
        state.ResumeTiming();
        ++runs;
    }
    free_psurface(&ps);
    state.counters["ms_per_surface"] = 1000.0 * written / runs / copies;
    state.counters["ratio_to_read"] = read > 0 ? written / read : 0;
    const char* names[4] = {"bicubic 50x50", "rational 20x20", "rational 20x20 surfopt 0.001",
                            "NURBS 10x10 spans"};
    state.SetLabel(std::string(names[which]) + (mainframe ? " mvs" : " workstation"));
}
BENCHMARK(BM_WriteSurfaces)
    ->ArgsProduct({{BICUBIC_50, RATIONAL_20, RATIONAL_20_SURFOPT, NURBS_10}, {0, 1}})
    ->Iterations(2)
    ->Unit(benchmark::kMillisecond);

} // namespace
