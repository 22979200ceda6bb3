// Timings of the point massaging and of the psurface side writes.
//
// Torus-plane: a cubic pcurve of 20 or 200 poles along the outer circle where
// the plane z = 1 cuts the torus (R 10, r 3), lying 0.01 off it, massaged
// onto the intersection at t = 2.5e-7. Counters per massage: levels, surface
// projections, and the massage's time over the time of as many
// project_point_to_surface calls made directly (on the torus, from points
// near it) in the same run.
//
// Net side: row 0 of a 50 x 50 flat bicubic net massaged at t = 1e-4 onto a
// target pcurve lifted by a narrow bump, which makes the massage add knots to
// the whole net (counters: levels, placements, knots added); and the write of
// a side with 10 new knots alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "fixer/core/edge_massage.h"
#include "fixer/core/surface_intersection_points.h"
#include "fixer/solvers/psurf/psurf_massage.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/surface_projection.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);

std::vector<double> clamped_knots(int n, int p)
{
    std::vector<double> k(p, 0.0);
    for (int i = 1; i < n - p; ++i) k.push_back(i);
    k.insert(k.end(), p, double(n - p));
    return k;
}

GCO_Pcurve* cubic(const std::vector<double>& xyz, const std::vector<double>& knots)
{
    const int n = static_cast<int>(xyz.size() / 3);
    std::vector<double> pts;
    for (int i = 0; i < n; ++i)
        pts.insert(pts.end(), {xyz[3 * i], xyz[3 * i + 1], xyz[3 * i + 2], 1.0});
    const double origin[3] = {0, 0, 0}, ext[2] = {knots.front(), knots.back()};
    return create_pcurve(702, 3, n, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0, 0, 0);
}

struct Block_Case {
    GCO_Block block{};
    explicit Block_Case(int n)
    {
        expand_gco_block(&block, n);
        block.num_ents = n;
    }
    ~Block_Case() { free_gco_block(&block); }
    void put(int id, int type, void* r)
    {
        block.gco_data[id].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[id].entity = r;
    }
};

// Seconds per direct projection onto the surface, over `count` points near it.
double direct_projection_time(GCO_Block* block, int surf, const std::vector<double>& near, long n)
{
    double R[9], uv[2];
    const auto t0 = std::chrono::steady_clock::now();
    for (long i = 0; i < n; ++i) {
        const double* P = &near[3 * (i % (near.size() / 3))];
        uv[0] = uv[1] = 0;
        benchmark::DoNotOptimize(
            project_point_to_surface(P, block->gco_data, surf, 2.5e-9, 0, 1, R, uv));
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / n;
}

void BM_MassageTorusPlane(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Block_Case c(4);
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    c.put(1, GCO_TORUS, create_torus(3300, 10.0, 3.0, O, X, A));
    const double P[3] = {0, 0, 1}, U[3] = {1, 0, 0}, V[3] = {0, 1, 0};
    c.put(2, GCO_PLANE, create_plane(2500, 0.0, 0.0, 1.0, -1.0, P, U, V));
    const double rho = 10.0 + std::sqrt(8.0) + 0.01;
    std::vector<double> poles;
    for (int i = 0; i < n; ++i) {
        const double a = kPi * i / (n - 1);
        poles.insert(poles.end(), {rho * std::cos(a), rho * std::sin(a), 1.01});
    }
    const std::vector<double> knots = clamped_knots(n, 3);
    GCO_Pcurve* record = cubic(poles, knots);
    c.put(3, GCO_PCURVE, record);
    massage_counts = Massage_Counts{};
    surface_point_projections = 0;
    long long runs = 0, failed = 0;
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::vector<double> pts = poles;
        failed +=
            massage_points_to_surfaces(&c.block, 1, 2, record, 2.5e-7, n, 3, knots.data(),
                                       pts.data(), nullptr, 0, 0, MASSAGE_ON_INTERSECTION) != 0;
        ++runs;
    }
    const double per_run =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / runs;
    const long projections = static_cast<long>(surface_point_projections / runs);
    state.counters["levels"] = double(massage_counts.levels) / runs;
    state.counters["projections"] = double(projections);
    state.counters["poles_out"] = record->npoints;
    state.counters["failed"] = double(failed);
    const double direct =
        direct_projection_time(&c.block, 1, poles, projections > 0 ? projections : 1);
    state.counters["time_over_direct"] = per_run / (direct * (projections > 0 ? projections : 1));
}
BENCHMARK(BM_MassageTorusPlane)->Arg(20)->Arg(200)->Unit(benchmark::kMillisecond);

// A flat 50 x 50 bicubic net in z = 0 over 0 .. 49 in x and y.
GCO_Psurface* flat_net50()
{
    std::vector<double> pts;
    for (int r = 0; r < 50; ++r)
        for (int c = 0; c < 50; ++c) pts.insert(pts.end(), {double(c), double(r), 0.0, 1.0});
    const std::vector<double> k = clamped_knots(50, 3);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, 3, 3, 50, 50, pts.data(), 0.0, k.data(), k.data(), origin, 0, 0, 0,
                           0, 0, 0, 0);
}

void BM_MassageNetSide(benchmark::State& state)
{
    Block_Case c(4);
    GCO_Psurface* net = flat_net50();
    c.put(1, GCO_PSURFACE, net);
    // The target: row 0 lifted by a narrow bump of 0.05 about x = 20 that the
    // row's unit-spaced poles cannot follow.
    std::vector<double> tp;
    for (int i = 0; i < 200; ++i) {
        const double x = 49.0 * i / 199.0;
        tp.insert(tp.end(), {x, 0.0, 0.05 * std::exp(-(x - 20.0) * (x - 20.0) / 0.5)});
    }
    const std::vector<double> tk = clamped_knots(200, 3);
    GCO_Pcurve* target = cubic(tp, tk);
    const std::vector<double> knots = clamped_knots(50, 3);
    long long runs = 0, added = 0, failed = 0;
    massage_counts = Massage_Counts{};
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Psurface* fresh = flat_net50();
        free_psurface(reinterpret_cast<GCO_Psurface**>(&c.block.gco_data[1].entity));
        c.block.gco_data[1].entity = fresh;
        std::vector<double> work, pts, w(50, 1.0);
        for (int i = 0; i < 50; ++i) pts.insert(pts.end(), {double(i), 0.0, 0.0});
        state.ResumeTiming();
        Psurf_Side s;
        s.psurf = 1;
        s.side = 3;
        s.gap_tol = 1e-4;
        s.A = Vec3{0, 0, 0};
        s.B = Vec3{49, 0, 0};
        s.count = 50;
        s.degree = 3;
        s.knots = knots.data();
        failed += massage_points_to_surface(&c.block, s, target, pts.data(), w.data(), 0, 0) != 0;
        added += fresh->ncols - 50;
        ++runs;
    }
    state.counters["levels"] = double(massage_counts.levels) / runs;
    state.counters["placements"] = double(massage_counts.placements) / runs;
    state.counters["knots_added"] = double(added) / runs;
    state.counters["failed"] = double(failed);
    free_pcurve(&target);
}
BENCHMARK(BM_MassageNetSide)->Unit(benchmark::kMillisecond);

void BM_NetSideTenNewKnots(benchmark::State& state)
{
    std::vector<double> pts, w(60, 1.0), add;
    for (int i = 0; i < 60; ++i) pts.insert(pts.end(), {49.0 * i / 59.0, 0.0, 0.001});
    for (int i = 0; i < 10; ++i) add.push_back(2.3 + 4.4 * i);
    long long failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GCO_Psurface* net = flat_net50();
        state.ResumeTiming();
        failed += fix_psurf_to_points(net, 3, pts.data(), w.data(), 60, add.data(), 10) != 0;
        state.PauseTiming();
        free_psurface(&net);
        state.ResumeTiming();
    }
    state.counters["failed"] = double(failed);
}
BENCHMARK(BM_NetSideTenNewKnots)->Unit(benchmark::kMicrosecond);

} // namespace
