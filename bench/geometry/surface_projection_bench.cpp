// Typed point inversion timings: psurface points and derivatives from the
// projection workspace (row order and random), and the projection of points
// off psurfaces and a srev along the normal, against the iso-curve second
// method on the same points (a counter of each run); and the baselines, Open
// CASCADE on the same geometry in the same run (BM_Occ...): its adaptor's
// point and derivatives at the same pairs, and its projection
// (GeomAPI_ProjectPointOnSurf) of the same points.
//
// Nets: non-rational kind n psurfaces on clamped uniform knots 0 .. n - p in
// both directions, poles P[i][j] = (j / (n - 1), i / (n - 1),
// 0.1 sin(2 pi x) cos(2 pi y) + 0.01 r) with r uniform in [-1, 1) from
// std::mt19937 seeded 13 (row by row). Sizes: 4 x 4 at degree 3, 6 x 6 at
// degree 5, 40 x 40 at degrees 3 and 5. The srev turns a cubic pcurve
// generator of 8 poles about the z axis.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax1.hxx>

#include "bench/support/heap_counter.h"
#include "bench/support/occ_psurface.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/projection/psurface_point_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
constexpr int kBatch = 256;

// A surface record as slot 0 of a one-slot model.
struct Model {
    GCO_Block block{};
    Model(int type, void* record)
    {
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = record;
    }
    ~Model() { free_gco_block(&block); }
    void* entity() { return block.gco_data[0].entity; }
};

GCO_Psurface* bench_net(int n, int p)
{
    std::mt19937 rng(13);
    std::uniform_real_distribution<double> r(-1.0, 1.0);
    std::vector<double> pts, knots;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const double x = j / (n - 1.0), y = i / (n - 1.0);
            pts.insert(
                pts.end(),
                {x, y, 0.1 * std::sin(2 * kPi * x) * std::cos(2 * kPi * y) + 0.01 * r(rng), 1.0});
        }
    for (int k = 0; k < p; ++k) knots.push_back(0.0);
    for (int k = 1; k < n - p; ++k) knots.push_back(k);
    for (int k = 0; k < p; ++k) knots.push_back(n - p);
    const double origin[3] = {0, 0, 0};
    return create_psurface(802, p, p, n, n, pts.data(), 0.0, knots.data(), knots.data(), origin, 0,
                           0, 0, 0, 0, 0, 0);
}

// A srev about z of a wavy cubic generator in the xz plane, parameter 0 .. 5.
GCO_Srev* bench_srev()
{
    std::vector<double> pts, knots = {0, 0, 0, 1, 2, 3, 4, 5, 5, 5};
    for (int i = 0; i < 8; ++i) pts.insert(pts.end(), {1.0 + 0.2 * std::sin(i), 0.0, i / 3.5, 1.0});
    const double origin[3] = {0, 0, 0}, ext[2] = {0, 5};
    GCO_Pcurve* pc =
        create_pcurve(702, 3, 8, pts.data(), knots.data(), origin, 0, ext, 0, 0, 0, 1, 0);
    const double axis_pts[6] = {0, 0, 0, 0, 0, 1};
    GCO_String* axis = create_string(303, axis_pts, 304);
    void* curve = pc;
    GCO_Generator* g = create_generator(1200, (int)GCO_PCURVE, &curve);
    GCO_Srev* s = create_srevolution(1300, 0.0, 2 * kPi, &axis, &g);
    free_pcurve(&pc);
    free_string(&axis);
    free_generator(&g);
    return s;
}

// kBatch (u, v) pairs in [u0, u1] x [v0, v1]: random, or row by row.
std::vector<double> uv_pairs(const UvBox& b, bool random)
{
    std::vector<double> uv(2 * kBatch);
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> d(0.0, 1.0);
    for (int k = 0; k < kBatch; ++k) {
        const double fu = random ? d(rng) : (k % 16) / 15.0, fv = random ? d(rng) : (k / 16) / 15.0;
        uv[2 * k] = b.umin + fu * (b.umax - b.umin);
        uv[2 * k + 1] = b.vmin + fv * (b.vmax - b.vmin);
    }
    return uv;
}

// Points h off the surface along the normal at random (u, v) inside the box.
std::vector<double> points_off(GCO_Data* slots, const UvBox& inner, double h)
{
    const std::vector<double> uv = uv_pairs(inner, true);
    std::vector<double> D(9 * kBatch), P(3 * kBatch);
    eval_surface_pts_derivs(slots, 0, kBatch, uv.data(), D.data());
    for (int k = 0; k < kBatch; ++k) {
        const double* d = D.data() + 9 * k;
        Vec3 n{0, 0, 1};
        vec_cross_unit(Vec3{d[3], d[4], d[5]}, Vec3{d[6], d[7], d[8]}, &n, 1e-12);
        for (int c = 0; c < 3; ++c) P[3 * k + c] = d[c] + h * n[c];
    }
    return P;
}

void BM_EvalPsurfacePointDerivs(benchmark::State& state)
{
    GCO_Psurface* ps = bench_net((int)state.range(0), (int)state.range(1));
    UvBox b;
    psurface_uv_box(ps, &b);
    const std::vector<double> uv = uv_pairs(b, state.range(2) == 1);
    fill_psurface_projection_workspace(ps);
    double out[9];
    int hu = -1, hv = -1;
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            eval_psurface_point_derivs(&uv[2 * k], ps, out, &hu, &hv);
            benchmark::DoNotOptimize(out);
        }
    }
    state.counters["heap_calls"] = (double)(bench_heap_calls() - heap0);
    state.counters["ns_per_point"] = benchmark::Counter(
        state.iterations() * kBatch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    release_psurface_projection_workspace();
    free_psurface(&ps);
}

// The baseline: Open CASCADE's adaptor on the same net and pairs.
void BM_OccEvalPsurfacePointDerivs(benchmark::State& state)
{
    GCO_Psurface* ps = bench_net((int)state.range(0), (int)state.range(1));
    UvBox b;
    psurface_uv_box(ps, &b);
    const std::vector<double> uv = uv_pairs(b, state.range(2) == 1);
    GeomAdaptor_Surface a(bench_occ::occ_psurface(ps));
    gp_Pnt P;
    gp_Vec Du, Dv;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            a.D1(uv[2 * k], uv[2 * k + 1], P, Du, Dv);
            benchmark::DoNotOptimize(P);
            benchmark::DoNotOptimize(Du);
            benchmark::DoNotOptimize(Dv);
        }
    }
    state.counters["ns_per_point"] = benchmark::Counter(
        state.iterations() * kBatch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    free_psurface(&ps);
}

// Mean time of the second method on the batch, in ns per point.
double second_method_ns(GCO_Data* slots, const std::vector<double>& P)
{
    const auto t0 = std::chrono::steady_clock::now();
    double R[9], uv[2];
    for (int k = 0; k < kBatch; ++k) {
        uv[0] = uv[1] = 0;
        project_point_to_surface_fallback(&P[3 * k], slots, 0, 1e-7, 0, R, uv);
    }
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::nano>(t1 - t0).count() / kBatch;
}

// The typed projection of the batch, with the counters of the run.
template <typename Project>
void project_batch(benchmark::State& state, Model& m, const std::vector<double>& P, Project project)
{
    double R[9], uv[2];
    int failures = 0;
    size_t i = 0;
    const Psurface_Projection_Counts c0 = psurface_projection_counts();
    const auto t0 = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const size_t k = i++ % kBatch;
        uv[0] = uv[1] = 0;
        failures += project(&P[3 * k], R, uv) != 0;
        benchmark::DoNotOptimize(R);
    }
    const auto t1 = std::chrono::steady_clock::now();
    const Psurface_Projection_Counts c1 = psurface_projection_counts();
    const double calls = (double)(c1.projections - c0.projections);
    if (calls > 0) {
        state.counters["mean_iterations"] = (c1.iterations - c0.iterations) / calls;
        state.counters["restart_share"] = (c1.restarts - c0.restarts) / calls;
    }
    state.counters["failures"] = failures;
    const double typed = std::chrono::duration<double, std::nano>(t1 - t0).count() /
                         (double)(state.iterations() ? state.iterations() : 1);
    const double second = second_method_ns(m.block.gco_data, P);
    state.counters["second_method_ns"] = second;
    state.counters["second_over_typed"] = typed > 0 ? second / typed : 0;
}

void BM_ProjectPsurface(benchmark::State& state)
{
    Model m(GCO_PSURFACE, bench_net((int)state.range(0), (int)state.range(1)));
    auto* ps = static_cast<GCO_Psurface*>(m.entity());
    UvBox b;
    psurface_uv_box(ps, &b);
    const double h = state.range(2) / 100.0;
    const std::vector<double> P = points_off(m.block.gco_data, b, h);
    reset_progress_log_switches();
    project_batch(state, m, P, [&](const double* p, double* R, double* uv) {
        return project_point_to_psurface(p, ps, 1e-7, 0, 0, R, uv);
    });
}

// Open CASCADE's projection of the batch onto s within the box.
void occ_project_batch(benchmark::State& state, const Handle(Geom_Surface) & s, const UvBox& b,
                       const std::vector<double>& P)
{
    GeomAPI_ProjectPointOnSurf projector;
    projector.Init(s, b.umin, b.umax, b.vmin, b.vmax);
    size_t i = 0;
    int failures = 0;
    for (auto _ : state) {
        const double* q = &P[3 * (i++ % kBatch)];
        projector.Perform(gp_Pnt(q[0], q[1], q[2]));
        failures += projector.NbPoints() == 0;
        benchmark::DoNotOptimize(projector.NbPoints());
    }
    state.counters["failures"] = failures;
}

void BM_OccProjectPsurface(benchmark::State& state)
{
    Model m(GCO_PSURFACE, bench_net((int)state.range(0), (int)state.range(1)));
    auto* ps = static_cast<GCO_Psurface*>(m.entity());
    UvBox b;
    psurface_uv_box(ps, &b);
    const std::vector<double> P = points_off(m.block.gco_data, b, state.range(2) / 100.0);
    occ_project_batch(state, bench_occ::occ_psurface(ps), b, P);
}

void BM_ProjectSrev(benchmark::State& state)
{
    Model m(GCO_SREVOLUTION, bench_srev());
    auto* s = static_cast<GCO_Srev*>(m.entity());
    const UvBox inner{0.2, 0.0, 4.8, 2 * kPi};
    const double h = state.range(0) / 100.0;
    const std::vector<double> P = points_off(m.block.gco_data, inner, h);
    reset_progress_log_switches();
    project_batch(state, m, P, [&](const double* p, double* R, double* uv) {
        return project_point_to_srev(p, s, 1e-7, 0, 1, R, uv);
    });
}

// The srev of bench_srev as Open CASCADE's revolution of the same cubic about
// z (angle first in its parameters).
void BM_OccProjectSrev(benchmark::State& state)
{
    Model m(GCO_SREVOLUTION, bench_srev());
    const UvBox inner{0.2, 0.0, 4.8, 2 * kPi};
    const std::vector<double> P = points_off(m.block.gco_data, inner, state.range(0) / 100.0);
    TColgp_Array1OfPnt poles(1, 8);
    for (int i = 0; i < 8; ++i)
        poles.SetValue(i + 1, gp_Pnt(1.0 + 0.2 * std::sin(i), 0.0, i / 3.5));
    TColStd_Array1OfReal knots(1, 6);
    TColStd_Array1OfInteger mults(1, 6);
    for (int k = 0; k < 6; ++k) {
        knots.SetValue(k + 1, k);
        mults.SetValue(k + 1, k == 0 || k == 5 ? 4 : 1);
    }
    Handle(Geom_BSplineCurve) g = new Geom_BSplineCurve(poles, knots, mults, 3);
    Handle(Geom_SurfaceOfRevolution) s =
        new Geom_SurfaceOfRevolution(g, gp_Ax1(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1)));
    occ_project_batch(state, s, UvBox{0.0, 0.0, 2 * kPi, 5.0}, P);
}

} // namespace

// (n, degree, random 1 / row-ordered 0)
BENCHMARK(BM_EvalPsurfacePointDerivs)
    ->Args({4, 3, 0})
    ->Args({4, 3, 1})
    ->Args({6, 5, 0})
    ->Args({6, 5, 1})
    ->Args({40, 3, 0})
    ->Args({40, 3, 1})
    ->Args({40, 5, 0})
    ->Args({40, 5, 1});
BENCHMARK(BM_OccEvalPsurfacePointDerivs)
    ->Args({4, 3, 0})
    ->Args({4, 3, 1})
    ->Args({6, 5, 0})
    ->Args({6, 5, 1})
    ->Args({40, 3, 0})
    ->Args({40, 3, 1})
    ->Args({40, 5, 0})
    ->Args({40, 5, 1});
// (n, degree, offset in hundredths)
BENCHMARK(BM_OccProjectPsurface)
    ->Args({4, 3, 1})
    ->Args({4, 3, 100})
    ->Args({6, 5, 1})
    ->Args({6, 5, 100})
    ->Args({40, 3, 1})
    ->Args({40, 3, 100})
    ->Args({40, 5, 1})
    ->Args({40, 5, 100});
BENCHMARK(BM_ProjectPsurface)
    ->Args({4, 3, 1})
    ->Args({4, 3, 100})
    ->Args({6, 5, 1})
    ->Args({6, 5, 100})
    ->Args({40, 3, 1})
    ->Args({40, 3, 100})
    ->Args({40, 5, 1})
    ->Args({40, 5, 100});
// (offset in hundredths)
BENCHMARK(BM_ProjectSrev)->Arg(1)->Arg(100);
BENCHMARK(BM_OccProjectSrev)->Arg(1)->Arg(100);
