// Conversion of arcs to pcurves, and trim / knot insertion on 100-span cubics.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/splines/knot_insert.h"

namespace {

const double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::vector<GCO_Conic*> make_arcs(int n)
{
    std::vector<GCO_Conic*> arcs;
    for (int i = 0; i < n; ++i) {
        const double c[3] = {i * 0.01, 0.0, 0.0};
        arcs.push_back(create_conic(200, c, 1.0 + (i % 7), 0.0, 0.5 + (i % 11) * 0.5, kIdentity));
    }
    return arcs;
}

void convert_arcs(benchmark::State& state, bool exact)
{
    auto arcs = make_arcs(100000);
    for (auto _ : state) {
        for (GCO_Conic* a : arcs) {
            GCO_Pcurve* pc = nullptr;
            const int rc =
                exact ? conic_to_pcurve_exact(a, &pc) : conic_to_pcurve_tol(a, 1e-3, &pc);
            benchmark::DoNotOptimize(rc);
            free_pcurve(&pc);
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    for (GCO_Conic* a : arcs) free_conic(&a);
}

void BM_ArcsToPcurveExact(benchmark::State& state)
{
    convert_arcs(state, true);
}
void BM_ArcsToPcurveTol(benchmark::State& state)
{
    convert_arcs(state, false);
}
BENCHMARK(BM_ArcsToPcurveExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsToPcurveTol)->Unit(benchmark::kMillisecond);

// Cubic with 100 spans: 103 poles, knots 0 0 0 1 2 ... 99 100 100 100.
struct Cubic100 {
    std::vector<double> poles, knots;
    Cubic100()
    {
        const int n = 103;
        for (int i = 0; i < n; ++i) {
            poles.insert(poles.end(), {double(i), std::sin(0.3 * i), std::cos(0.2 * i), 1.0});
        }
        knots = {0, 0, 0};
        for (int k = 1; k < 100; ++k) knots.push_back(k);
        knots.insert(knots.end(), {100, 100, 100});
    }
    GCO_Pcurve* make() const
    {
        const double origin[3] = {0, 0, 0}, ext[2] = {0, 100};
        return create_pcurve(702, 3, 103, poles.data(), knots.data(), origin, 0, ext, 0, 0, 0, 0,
                             0);
    }
};

void BM_TrimCubic100(benchmark::State& state)
{
    Cubic100 c;
    for (auto _ : state) {
        GCO_Pcurve* pc = c.make();
        pc->trim = 1;
        pc->extents[0] = 20.5;
        pc->extents[1] = 80.25;
        benchmark::DoNotOptimize(trim_pcurve_extent(&pc));
        free_pcurve(&pc);
    }
}
BENCHMARK(BM_TrimCubic100)->Unit(benchmark::kMicrosecond);

void BM_InsertKnotCubic100(benchmark::State& state)
{
    Cubic100 c;
    std::vector<double> xyz;
    for (int i = 0; i < 103; ++i)
        xyz.insert(xyz.end(), {c.poles[4 * i], c.poles[4 * i + 1], c.poles[4 * i + 2]});
    std::vector<double> P(3 * 106), K(105 + 3), W(106, 1.0);
    for (auto _ : state) {
        std::copy(xyz.begin(), xyz.end(), P.begin());
        std::copy(c.knots.begin(), c.knots.end(), K.begin());
        int n = 103;
        benchmark::DoNotOptimize(insert_knot(P.data(), &n, 3, K.data(), 0, W.data(), 3, 50.5, 3));
    }
}
BENCHMARK(BM_InsertKnotCubic100)->Unit(benchmark::kMicrosecond);

} // namespace
