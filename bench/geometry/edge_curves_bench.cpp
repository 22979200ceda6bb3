// Inversion of the sample lists of edges onto surfaces: a list of 101 or
// 10,000 points along a curve on a cylinder, a sphere, a torus and a bicubic
// patch, inverted as one list (invert_point_list_on_surface), beside the
// same points projected one by one without a start value.
//
// Surfaces: cylinder radius 2; sphere radius 3; torus radii 3 and 1; a kind n
// bicubic of 4 x 4 poles (j, i, 0.2 (j - 1.5)(i - 1.5)) on clamped knots over
// 0 .. 1. Curves in (u, v): cylinder height -1 .. 1 while the angle turns
// 0.5 .. 4.5; sphere latitude -1.2 .. 1.2 and longitude 1 .. 4; torus
// tube angle 0.3 .. 5.3 and ring angle 0.2 .. 2.2; bicubic u 0.05 .. 0.95
// and v 0.9 .. 0.1 with a sine wave of 0.1. Tolerance 1e-9.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"

namespace {

// A surface record as slot 0 of a one-slot model.
struct Model {
    GCO_Block block{};
    Model(int type, void* record)
    {
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header =
            create_entity_header(GCO_HEADER_FULL, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = record;
    }
    ~Model() { free_gco_block(&block); }
};

enum Kind { CYLINDER, SPHERE, TORUS, BICUBIC };

Model* make_model(int kind)
{
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1};
    switch (kind) {
    case CYLINDER: return new Model(GCO_CYLINDER, create_cylinder(GCO_CYLINDER_FULL, 2.0, O, X, A));
    case SPHERE: return new Model(GCO_SPHERE, create_sphere(GCO_SPHERE_FULL, 3.0, O, X, A));
    case TORUS: return new Model(GCO_TORUS, create_torus(GCO_TORUS_FULL, 3.0, 1.0, O, X, A));
    default: {
        std::vector<double> pts;
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                pts.insert(pts.end(), {1.0 * j, 1.0 * i, 0.2 * (j - 1.5) * (i - 1.5), 1.0});
        const double knots[6] = {0, 0, 0, 1, 1, 1};
        return new Model(GCO_PSURFACE, create_psurface(GCO_PSURFACE_NURBS, 3, 3, 4, 4, pts.data(),
                                                       0.0, knots, knots, O, 0, 0, 0, 0, 0, 0, 0));
    }
    }
}

// n points along the kind's curve.
std::vector<double> curve_points(Model& m, int kind, int n)
{
    std::vector<double> uv(2 * static_cast<size_t>(n)), P(3 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        const double s = static_cast<double>(k) / (n - 1);
        double* w = &uv[2 * static_cast<size_t>(k)];
        switch (kind) {
        case CYLINDER: w[0] = -1.0 + 2.0 * s, w[1] = 0.5 + 4.0 * s; break;
        case SPHERE: w[0] = -1.2 + 2.4 * s, w[1] = 1.0 + 3.0 * s; break;
        case TORUS: w[0] = 0.3 + 5.0 * s, w[1] = 0.2 + 2.0 * s; break;
        default: w[0] = 0.05 + 0.9 * s, w[1] = 0.9 - 0.8 * s + 0.1 * std::sin(6.0 * s); break;
        }
    }
    eval_surface_pts(m.block.gco_data, 0, n, uv.data(), P.data());
    return P;
}

const char* kKindNames[] = {"cylinder", "sphere", "torus", "bicubic"};

void BM_InvertPointList(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    Model* m = make_model(kind);
    const std::vector<double> P = curve_points(*m, kind, n);
    std::vector<double> S(9 * static_cast<size_t>(n)), uv(2 * static_cast<size_t>(n));
    for (auto _ : state) {
        const int r = invert_point_list_on_surface(P.data(), n, m->block.gco_data, 0, 1e-9,
                                                   S.data(), uv.data());
        benchmark::DoNotOptimize(r);
        benchmark::DoNotOptimize(uv.data());
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    delete m;
}

void BM_ProjectEachPoint(benchmark::State& state)
{
    const int kind = static_cast<int>(state.range(0)), n = static_cast<int>(state.range(1));
    Model* m = make_model(kind);
    const std::vector<double> P = curve_points(*m, kind, n);
    double S[9], uv[2];
    for (auto _ : state) {
        for (int k = 0; k < n; ++k) {
            const int r = project_point_to_surface(&P[3 * static_cast<size_t>(k)],
                                                   m->block.gco_data, 0, 1e-9, 0, 1, S, uv);
            benchmark::DoNotOptimize(r);
            benchmark::DoNotOptimize(uv);
        }
    }
    state.SetLabel(kKindNames[kind]);
    state.counters["points/s"] = benchmark::Counter(static_cast<double>(n) * state.iterations(),
                                                    benchmark::Counter::kIsRate);
    delete m;
}

void list_sizes(benchmark::internal::Benchmark* b)
{
    for (int kind = CYLINDER; kind <= BICUBIC; ++kind)
        for (int n : {101, 10000}) b->Args({kind, n});
}

} // namespace

BENCHMARK(BM_InvertPointList)->Apply(list_sizes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProjectEachPoint)->Apply(list_sizes)->Unit(benchmark::kMicrosecond);
