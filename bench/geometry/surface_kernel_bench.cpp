// Surface kernel timings: psurface points and derivatives per point (random
// and row-ordered (u, v)), closed-form projection onto the analytic kinds,
// and the projection of points off psurface nets; each beside the same work
// done by Open CASCADE in the same run (BM_Occ...): its adaptor's evaluation
// at the same pairs, its closed-form parameters (ElSLib) with the point and
// derivatives there, and its projection (GeomAPI_ProjectPointOnSurf) of the
// same points.
//
// Nets: non-rational kind n psurfaces on clamped uniform knots 0 .. n - p in
// both directions, poles P[i][j] = (j / (n - 1), i / (n - 1),
// 0.1 sin(2 pi x) cos(2 pi y) + 0.01 r) with r uniform in [-1, 1) from
// std::mt19937 seeded 13 (row by row). Sizes: 4 x 4 at degree 3, 6 x 6 at
// degree 5, 40 x 40 at degrees 3 and 5.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <ElSLib.hxx>
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <GeomAdaptor_Surface.hxx>
#include <gp_Ax3.hxx>
#include <gp_Cone.hxx>
#include <gp_Cylinder.hxx>
#include <gp_Pln.hxx>
#include <gp_Sphere.hxx>
#include <gp_Torus.hxx>

#include "bench/support/heap_counter.h"
#include "bench/support/occ_psurface.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

const double kPi = 4.0 * std::atan(1.0);
constexpr int kBatch = 1024;

// The net of the header comment, as slot 0 of a one-slot model.
struct Net_Model {
    GCO_Block block{};
    explicit Net_Model(int n, int p)
    {
        std::mt19937 rng(13);
        std::uniform_real_distribution<double> r(-1.0, 1.0);
        std::vector<double> pts;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = j / (n - 1.0), y = i / (n - 1.0);
                pts.insert(pts.end(),
                           {x, y,
                            0.1 * std::sin(2 * kPi * x) * std::cos(2 * kPi * y) + 0.01 * r(rng),
                            1.0});
            }
        std::vector<double> knots;
        for (int k = 0; k < p; ++k) knots.push_back(0.0);
        for (int k = 1; k < n - p; ++k) knots.push_back(k);
        for (int k = 0; k < p; ++k) knots.push_back(n - p);
        const double origin[3] = {0, 0, 0};
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, GCO_PSURFACE, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = create_psurface(802, p, p, n, n, pts.data(), 0.0, knots.data(),
                                                   knots.data(), origin, 0, 0, 0, 0, 0, 0, 0);
        range = n - p;
    }
    ~Net_Model() { free_gco_block(&block); }
    double range;
};

// kBatch (u, v) pairs: random, or row by row across the parameter square.
std::vector<double> uv_pairs(double range, bool random)
{
    std::vector<double> uv(2 * kBatch);
    std::mt19937 rng(17);
    std::uniform_real_distribution<double> d(0.0, range);
    for (int k = 0; k < kBatch; ++k) {
        uv[2 * k] = random ? d(rng) : range * (k % 32) / 31.0;
        uv[2 * k + 1] = random ? d(rng) : range * (k / 32) / 31.0;
    }
    return uv;
}

template <int width, int (*eval)(GCO_Data*, int, int, const double*, double*)>
void eval_net(benchmark::State& state)
{
    Net_Model m((int)state.range(0), (int)state.range(1));
    const std::vector<double> uv = uv_pairs(m.range, state.range(2) == 1);
    std::vector<double> out(width * kBatch);
    eval(m.block.gco_data, 0, kBatch, uv.data(), out.data()); // makes the record's cache
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        eval(m.block.gco_data, 0, kBatch, uv.data(), out.data());
        benchmark::DoNotOptimize(out.data());
    }
    const double heap_calls = (double)(bench_heap_calls() - heap0); // before the counters allocate
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["ns_per_point"] = benchmark::Counter(
        state.iterations() * kBatch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_calls"] = heap_calls;
}

void BM_EvalSurfacePts(benchmark::State& state)
{
    eval_net<3, eval_surface_pts>(state);
}

void BM_EvalSurfacePtsDerivs(benchmark::State& state)
{
    eval_net<9, eval_surface_pts_derivs>(state);
}

// The baseline of both: Open CASCADE's adaptor on the same net at the same
// pairs (args as theirs, then 0 points / 1 with derivatives).
void BM_OccEvalSurface(benchmark::State& state)
{
    Net_Model m((int)state.range(0), (int)state.range(1));
    const std::vector<double> uv = uv_pairs(m.range, state.range(2) == 1);
    GeomAdaptor_Surface a(
        bench_occ::occ_psurface(static_cast<const GCO_Psurface*>(m.block.gco_data[0].entity)));
    const bool derivs = state.range(3) == 1;
    gp_Pnt P;
    gp_Vec Du, Dv;
    for (auto _ : state) {
        for (int k = 0; k < kBatch; ++k) {
            if (derivs)
                a.D1(uv[2 * k], uv[2 * k + 1], P, Du, Dv);
            else
                a.D0(uv[2 * k], uv[2 * k + 1], P);
            benchmark::DoNotOptimize(P);
            benchmark::DoNotOptimize(Du);
        }
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
    state.counters["ns_per_point"] = benchmark::Counter(
        state.iterations() * kBatch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Closed-form projection of random points near the analytic surfaces.
void BM_ProjectAnalytic(benchmark::State& state)
{
    GCO_Block block{};
    expand_gco_block(&block, 1);
    block.num_ents = 1;
    const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1}, V[3] = {0, 1, 0};
    const int type = (int)state.range(0);
    void* rec = nullptr;
    switch (type) {
    case GCO_PLANE: rec = create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, X, V); break;
    case GCO_CYLINDER: rec = create_cylinder(3000, 2.0, O, X, A); break;
    case GCO_CONE: rec = create_cone(3100, 2.0, 0.4, O, X, A); break;
    case GCO_SPHERE: rec = create_sphere(3200, 2.0, O, X, A); break;
    default: rec = create_torus(3300, 3.0, 1.0, O, X, A); break;
    }
    block.gco_data[0].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
    block.gco_data[0].entity = rec;
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> d(-3.0, 3.0);
    std::vector<double> P(3 * kBatch);
    for (double& x : P) x = d(rng);
    double R[9], uv[2];
    size_t i = 0;
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        project_point_to_surface(&P[3 * (i++ % kBatch)], block.gco_data, 0, 1e-6, 0, 0, R, uv);
        benchmark::DoNotOptimize(R);
    }
    const double heap_calls = (double)(bench_heap_calls() - heap0); // before the counters allocate
    state.counters["heap_calls"] = heap_calls;
    free_gco_block(&block);
}

// The baseline of the closed forms: Open CASCADE's parameters of the same
// points on the same surfaces (ElSLib), with the point and first derivatives
// there, as the suite's projection answers them.
void BM_OccProjectAnalytic(benchmark::State& state)
{
    const int type = (int)state.range(0);
    const gp_Ax3 frame(gp_Pnt(0, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
    const gp_Pln plane(frame);
    const gp_Cylinder cylinder(frame, 2.0);
    const gp_Cone cone(frame, 0.4, 2.0);
    const gp_Sphere sphere(frame, 2.0);
    const gp_Torus torus(frame, 3.0, 1.0);
    std::mt19937 rng(19);
    std::uniform_real_distribution<double> d(-3.0, 3.0);
    std::vector<double> P(3 * kBatch);
    for (double& x : P) x = d(rng);
    size_t i = 0;
    gp_Pnt S;
    gp_Vec Du, Dv;
    for (auto _ : state) {
        const double* q = &P[3 * (i++ % kBatch)];
        const gp_Pnt X(q[0], q[1], q[2]);
        double u = 0, v = 0;
        switch (type) {
        case GCO_PLANE:
            ElSLib::Parameters(plane, X, u, v);
            ElSLib::D1(u, v, plane, S, Du, Dv);
            break;
        case GCO_CYLINDER:
            ElSLib::Parameters(cylinder, X, u, v);
            ElSLib::D1(u, v, cylinder, S, Du, Dv);
            break;
        case GCO_CONE:
            ElSLib::Parameters(cone, X, u, v);
            ElSLib::D1(u, v, cone, S, Du, Dv);
            break;
        case GCO_SPHERE:
            ElSLib::Parameters(sphere, X, u, v);
            ElSLib::D1(u, v, sphere, S, Du, Dv);
            break;
        default:
            ElSLib::Parameters(torus, X, u, v);
            ElSLib::D1(u, v, torus, S, Du, Dv);
            break;
        }
        benchmark::DoNotOptimize(S);
        benchmark::DoNotOptimize(Du);
        benchmark::DoNotOptimize(Dv);
    }
}

// Points 0.01 off the net along its normal at random pairs, with the pairs.
std::vector<double> points_off_net(Net_Model& m, std::vector<double>* exact)
{
    std::vector<double> uv = uv_pairs(m.range, true), D(9 * kBatch), P(3 * kBatch);
    eval_surface_pts_derivs(m.block.gco_data, 0, kBatch, uv.data(), D.data());
    for (int k = 0; k < kBatch; ++k) {
        const double* d = D.data() + 9 * k;
        Vec3 n;
        vec_cross_unit(Vec3{d[3], d[4], d[5]}, Vec3{d[6], d[7], d[8]}, &n, 1e-12);
        for (int c = 0; c < 3; ++c) P[3 * k + c] = d[c] + 0.01 * n[c];
    }
    if (exact) *exact = uv;
    return P;
}

// The baseline of the projection onto the nets: Open CASCADE's projection of
// the same points onto the same surface.
void BM_OccProjectNet(benchmark::State& state)
{
    Net_Model m((int)state.range(0), (int)state.range(1));
    const std::vector<double> P = points_off_net(m, nullptr);
    Handle(Geom_BSplineSurface) s =
        bench_occ::occ_psurface(static_cast<const GCO_Psurface*>(m.block.gco_data[0].entity));
    GeomAPI_ProjectPointOnSurf projector;
    projector.Init(s, 0.0, m.range, 0.0, m.range);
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

// The second method on the nets: points 0.01 off the surface along its normal.
void BM_ProjectSecondMethod(benchmark::State& state)
{
    Net_Model m((int)state.range(0), (int)state.range(1));
    std::vector<double> exact;
    const std::vector<double> P = points_off_net(m, &exact);
    reset_progress_log_switches();
    double R[9], q[2];
    size_t i = 0;
    int failures = 0;
    double worst = 0.0;
    for (auto _ : state) {
        const size_t k = i++ % kBatch;
        q[0] = q[1] = 0.0;
        failures += project_point_to_surface(&P[3 * k], m.block.gco_data, 0, 1e-7, 0, 0, R, q) != 0;
        worst =
            std::max(worst, std::fabs(q[0] - exact[2 * k]) + std::fabs(q[1] - exact[2 * k + 1]));
        benchmark::DoNotOptimize(R);
    }
    state.counters["failures"] = failures;
    state.counters["worst_uv_error"] = worst;
}

// ---- The evaluation table: ns per point and per point with first
// derivatives, one batched call of kBatch random pairs against kBatch calls of
// one pair each (random, and along a walk whose pairs mostly keep the span of
// the pair before), for psurfaces of degrees (1,1), (3,3), (5,5) at 4 x 4,
// 10 x 10 and 40 x 40 poles (degree 5 takes 6 x 6 for its smallest,
// single-span net), kinds n, s and z, rational and not, and the analytic
// surfaces. heap_calls counts the allocations of the timed loop.
//
// Poles as in the header comment, weights 1 + 0.5 r (r uniform in [-1, 1))
// when rational; kind n carries the clamped uniform knots that s and z imply.

struct Table_Net {
    GCO_Block block{};
    double range = 1.0;
    Table_Net(int n, int p, char kind, bool rational)
    {
        std::mt19937 rng(23);
        std::uniform_real_distribution<double> r(-1.0, 1.0);
        std::vector<double> pts;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                const double x = j / (n - 1.0), y = i / (n - 1.0);
                const double z = 0.1 * std::sin(2 * kPi * x) * std::cos(2 * kPi * y);
                pts.insert(pts.end(),
                           {x, y, z + 0.01 * r(rng), rational ? 1.0 + 0.5 * r(rng) : 1.0});
            }
        std::vector<double> knots;
        for (int k = 0; k < p; ++k) knots.push_back(0.0);
        for (int k = 1; k < n - p; ++k) knots.push_back(k);
        for (int k = 0; k < p; ++k) knots.push_back(n - p);
        const double origin[3] = {0, 0, 0};
        GCO_Psurface* ps =
            kind == 'n' ? create_psurface(802, p, p, n, n, pts.data(), 0.0, knots.data(),
                                          knots.data(), origin, 0, 0, rational ? 1 : 0, 0, 0, 0, 0)
                        : create_psurface(kind == 's' ? 800 : 801, p, p, n, n, pts.data(), 0.0);
        ps->rational = rational ? 1 : 0;
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, GCO_PSURFACE, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = ps;
        range = n - p;
    }
    ~Table_Net() { free_gco_block(&block); }
};

// One slot holding an analytic surface about the z axis.
struct Table_Analytic {
    GCO_Block block{};
    explicit Table_Analytic(int type)
    {
        const double O[3] = {0, 0, 0}, X[3] = {1, 0, 0}, A[3] = {0, 0, 1}, V[3] = {0, 1, 0};
        void* rec = nullptr;
        switch (type) {
        case GCO_PLANE: rec = create_plane(2500, 0.0, 0.0, 1.0, 0.0, O, X, V); break;
        case GCO_CYLINDER: rec = create_cylinder(3000, 2.0, O, X, A); break;
        case GCO_CONE: rec = create_cone(3100, 2.0, 0.4, O, X, A); break;
        case GCO_SPHERE: rec = create_sphere(3200, 2.0, O, X, A); break;
        default: rec = create_torus(3300, 3.0, 1.0, O, X, A); break;
        }
        expand_gco_block(&block, 1);
        block.num_ents = 1;
        block.gco_data[0].header = create_entity_header(600, type, 0, 'm', 'y', 'y', 'n');
        block.gco_data[0].entity = rec;
    }
    ~Table_Analytic() { free_gco_block(&block); }
};

using Surface_Eval_Fn = int (*)(GCO_Data*, int, int, const double*, double*);

// The pairs come from a pool of kPool random pairs, kBatch of them per
// iteration, each iteration the next slice: a pool far larger than a batch
// keeps the branch predictor from learning the sequence, as it cannot in use.
constexpr int kPool = 64 * kBatch;

// kBatch pairs per iteration, in one call or one call per pair.
void run_table(benchmark::State& state, GCO_Data* slots, const std::vector<double>& pool,
               bool derivs, bool one_pair)
{
    const Surface_Eval_Fn eval = derivs ? eval_surface_pts_derivs : eval_surface_pts;
    const int width = derivs ? 9 : 3;
    std::vector<double> out(width * kBatch);
    int failures = 0;
    size_t slice = 0;
    // a first evaluation makes what a record keeps for later calls
    eval(slots, 0, kBatch, pool.data(), out.data());
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        const double* uv = pool.data() + 2 * kBatch * (slice++ % (kPool / kBatch));
        if (one_pair) {
            for (int k = 0; k < kBatch; ++k)
                failures += eval(slots, 0, 1, uv + 2 * k, &out[width * k]) != 0;
        } else {
            failures += eval(slots, 0, kBatch, uv, out.data()) != 0;
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double heap_calls = (double)(bench_heap_calls() - heap0); // before the counters allocate
    state.counters["ns_per_point"] = benchmark::Counter(
        state.iterations() * kBatch, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_calls"] = heap_calls;
    state.counters["failures"] = failures;
}

std::vector<double> random_pairs(double u0, double u1, double v0, double v1)
{
    std::vector<double> uv(2 * kPool);
    std::mt19937 rng(29);
    std::uniform_real_distribution<double> du(u0, u1), dv(v0, v1);
    for (int k = 0; k < kPool; ++k) {
        uv[2 * k] = du(rng);
        uv[2 * k + 1] = dv(rng);
    }
    return uv;
}

// A walk over the parameter square in steps of 0.3 % of the range (turning
// back at the sides): the pairs of a march along the surface, most of them
// on the span of the pair before.
std::vector<double> walk_pairs(double range)
{
    std::vector<double> uv(2 * kPool);
    std::mt19937 rng(37);
    std::uniform_real_distribution<double> step(-0.003 * range, 0.003 * range);
    double u = 0.5 * range, v = 0.5 * range;
    for (int k = 0; k < kPool; ++k) {
        u += step(rng);
        v += step(rng);
        if (u < 0 || u > range) u = std::min(std::max(u, 0.0), range);
        if (v < 0 || v > range) v = std::min(std::max(v, 0.0), range);
        uv[2 * k] = u;
        uv[2 * k + 1] = v;
    }
    return uv;
}

// Calls of the table: a batched call of random pairs, one random pair per
// call, and one pair per call along a walk.
const char* const kCallNames[3] = {"batched", "one_pair", "one_pair_walk"};

const char* call_name(bool one_pair)
{
    return kCallNames[one_pair ? 1 : 0];
}

void register_table()
{
    const int degrees[3] = {1, 3, 5}, sizes[3] = {4, 10, 40};
    const char kinds[3] = {'n', 's', 'z'};
    for (int derivs = 0; derivs < 2; ++derivs)
        for (int p : degrees)
            for (int size : sizes)
                for (char kind : kinds)
                    for (int rational = 0; rational < 2; ++rational)
                        for (int call = 0; call < 3; ++call) {
                            const int n = size < p + 1 ? p + 1 : size;
                            const std::string name =
                                std::string("Table/psurface/") + (derivs ? "derivs" : "pts") +
                                "/p" + std::to_string(p) + "/" + std::to_string(n) + "x" +
                                std::to_string(n) + "/" + kind +
                                (rational ? "/rational" : "/plain") + "/" + kCallNames[call];
                            benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                                Table_Net net(n, p, kind, rational == 1);
                                const std::vector<double> uv =
                                    call == 2 ? walk_pairs(net.range)
                                              : random_pairs(0.0, net.range, 0.0, net.range);
                                run_table(st, net.block.gco_data, uv, derivs == 1, call > 0);
                            })->MinTime(0.05);
                        }
    const int types[5] = {GCO_PLANE, GCO_CYLINDER, GCO_CONE, GCO_SPHERE, GCO_TORUS};
    const char* names[5] = {"plane", "cylinder", "cone", "sphere", "torus"};
    for (int derivs = 0; derivs < 2; ++derivs)
        for (int t = 0; t < 5; ++t)
            for (int one = 0; one < 2; ++one) {
                const std::string name = std::string("Table/analytic/") +
                                         (derivs ? "derivs/" : "pts/") + names[t] + "/" +
                                         call_name(one);
                const int type = types[t];
                benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                    Table_Analytic a(type);
                    const std::vector<double> uv = random_pairs(-1.5, 1.5, -kPi, kPi);
                    run_table(st, a.block.gco_data, uv, derivs == 1, one == 1);
                })->MinTime(0.05);
            }
}

const int kTableRegistered = (register_table(), 0);

} // namespace

// (n, degree, random 1 / row-ordered 0)
BENCHMARK(BM_EvalSurfacePts)
    ->Args({4, 3, 1})
    ->Args({4, 3, 0})
    ->Args({6, 5, 1})
    ->Args({6, 5, 0})
    ->Args({40, 3, 1})
    ->Args({40, 3, 0})
    ->Args({40, 5, 1})
    ->Args({40, 5, 0});
BENCHMARK(BM_EvalSurfacePtsDerivs)
    ->Args({4, 3, 1})
    ->Args({4, 3, 0})
    ->Args({6, 5, 1})
    ->Args({6, 5, 0})
    ->Args({40, 3, 1})
    ->Args({40, 3, 0})
    ->Args({40, 5, 1})
    ->Args({40, 5, 0});
// (n, degree, random 1 / row-ordered 0, derivatives 1 / points 0)
BENCHMARK(BM_OccEvalSurface)
    ->ArgsProduct({{4}, {3}, {0, 1}, {0, 1}})
    ->ArgsProduct({{6}, {5}, {0, 1}, {0, 1}})
    ->ArgsProduct({{40}, {3, 5}, {0, 1}, {0, 1}});
BENCHMARK(BM_ProjectAnalytic)
    ->Arg(GCO_PLANE)
    ->Arg(GCO_CYLINDER)
    ->Arg(GCO_CONE)
    ->Arg(GCO_SPHERE)
    ->Arg(GCO_TORUS);
BENCHMARK(BM_OccProjectAnalytic)
    ->Arg(GCO_PLANE)
    ->Arg(GCO_CYLINDER)
    ->Arg(GCO_CONE)
    ->Arg(GCO_SPHERE)
    ->Arg(GCO_TORUS);
BENCHMARK(BM_ProjectSecondMethod)->Args({4, 3})->Args({6, 5})->Args({40, 3})->Args({40, 5});
BENCHMARK(BM_OccProjectNet)->Args({4, 3})->Args({6, 5})->Args({40, 3})->Args({40, 5});
