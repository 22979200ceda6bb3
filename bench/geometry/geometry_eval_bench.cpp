// Per-point evaluation (points, first and second derivatives at degrees 3, 5
// and 7) and point inversion on NURBS curves of 100 spans, each beside Open
// CASCADE's evaluation or projection of the same curve at the same parameters
// or points (BM_Occ...), in the same run.
#include <benchmark/benchmark.h>

#include <GeomAPI_ProjectPointOnCurve.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_BSplineCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "bench/support/heap_counter.h"
#include "gco/store/curve_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// A rational clamped curve of the given degree with 100 spans on uniform
// knots 0 .. 100, winding gently in space.
GCO_Pcurve* make_curve(int p)
{
    const int spans = 100, n = spans + p, m = n + p - 1;
    GCO_Pcurve* pc = (GCO_Pcurve*)calloc(1, sizeof(GCO_Pcurve));
    pc->record_type = 6;
    pc->kind = 'n';
    pc->degree = (int16_t)p;
    pc->npoints = (int16_t)n;
    pc->rational = 1;
    pc->points = (double*)malloc(sizeof(double) * 4 * n);
    for (int i = 0; i < n; ++i) {
        pc->points[4 * i] = i;
        pc->points[4 * i + 1] = 3.0 * std::sin(0.3 * i);
        pc->points[4 * i + 2] = 2.0 * std::cos(0.17 * i);
        pc->points[4 * i + 3] = 1.0 + 0.25 * (i % 3);
    }
    pc->knots = (double*)malloc(sizeof(double) * m);
    for (int i = 0; i < m; ++i) {
        double v = i - p + 1;
        pc->knots[i] = v < 0 ? 0 : (v > spans ? spans : v);
    }
    pc->extents[0] = 0;
    pc->extents[1] = spans;
    return pc;
}

std::vector<double> params(int count)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 100.0);
    std::vector<double> v(count);
    for (double& x : v) x = u(rng);
    return v;
}

// One evaluation per iteration at a parameter from a fixed random list;
// width is the number of values eval writes per parameter.
template <int width, int (*eval)(GCO_Pcurve*, int, const double*, int, double*)>
void eval_one_at_a_time(benchmark::State& state)
{
    GCO_Pcurve* pc = make_curve((int)state.range(0));
    const std::vector<double> t = params(1024);
    double out[width];
    size_t i = 0;
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        eval(pc, 1, &t[i++ & 1023], 0, out);
        benchmark::DoNotOptimize(out);
    }
    const double heap_calls = (double)(bench_heap_calls() - heap0); // before the counters allocate
    state.counters["heap_calls"] = heap_calls;
    free_pcurve(&pc);
}

void BM_EvalPoint(benchmark::State& state)
{
    eval_one_at_a_time<3, eval_pcurve_pts>(state);
}

void BM_EvalPointDeriv(benchmark::State& state)
{
    eval_one_at_a_time<6, eval_pcurve_derivs_by_kind>(state);
}

// Point and derivatives up to the order of the benchmark's second argument
// (0: the point alone) of the curve's B-spline at one parameter per
// iteration: the kernel evaluator under curve and surface evaluation.
void BM_EvalBspline(benchmark::State& state)
{
    GCO_Pcurve* pc = make_curve((int)state.range(0));
    const int order = (int)state.range(1), p = pc->degree, n = pc->npoints;
    std::vector<double> xyz(3 * n), w(n);
    for (int i = 0; i < n; ++i) {
        for (int c = 0; c < 3; ++c) xyz[3 * i + c] = pc->points[4 * i + c];
        w[i] = pc->points[4 * i + 3];
    }
    const std::vector<double> t = params(1024);
    double out[9];
    size_t i = 0;
    for (auto _ : state) {
        eval_bspline_curve_derivs(xyz.data(), n, p, pc->knots, 1, w.data(), 3, order, t[i++ & 1023],
                                  out);
        benchmark::DoNotOptimize(out);
    }
    state.SetLabel(order == 0   ? "point"
                   : order == 1 ? "point + 1 derivative"
                                : "point + 2 derivatives");
    free_pcurve(&pc);
}

void BM_InvertNearCurve(benchmark::State& state)
{
    GCO_Pcurve* pc = make_curve((int)state.range(0));
    build_pcurve_eval_cache(pc);
    const std::vector<double> t = params(1024);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> off(-0.05, 0.05);
    std::vector<double> Q(3 * 1024);
    for (int k = 0; k < 1024; ++k) {
        double P[6];
        eval_pcurve_pts_derivs(pc, 1, &t[k], 0, P);
        for (int c = 0; c < 3; ++c) Q[3 * k + c] = P[c] + off(rng);
    }
    double pt[3], tt, d;
    size_t i = 0;
    int failures = 0;
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        failures += project_point_to_pcurve_tol(pc, &Q[3 * (i++ & 1023)], 1e-8, pt, &tt, &d) != 0;
        benchmark::DoNotOptimize(tt);
    }
    const double heap_calls = (double)(bench_heap_calls() - heap0); // before the counters allocate
    state.counters["failures"] = failures;
    state.counters["heap_calls"] = heap_calls;
    free_pcurve(&pc);
}

// ---- Open CASCADE on the same curves

// The curve of make_curve with full end multiplicities.
Handle(Geom_BSplineCurve) occ_curve(int p)
{
    GCO_Pcurve* pc = make_curve(p);
    const int n = pc->npoints, nk = 101;
    TColgp_Array1OfPnt poles(1, n);
    TColStd_Array1OfReal weights(1, n), knots(1, nk);
    TColStd_Array1OfInteger mults(1, nk);
    for (int i = 0; i < n; ++i) {
        const double* q = pc->points + 4 * i;
        poles.SetValue(i + 1, gp_Pnt(q[0], q[1], q[2]));
        weights.SetValue(i + 1, q[3]);
    }
    for (int k = 0; k < nk; ++k) {
        knots.SetValue(k + 1, k);
        mults.SetValue(k + 1, k == 0 || k == nk - 1 ? p + 1 : 1);
    }
    free_pcurve(&pc);
    return new Geom_BSplineCurve(poles, weights, knots, mults, p);
}

// The baseline of BM_EvalPoint (order 0), BM_EvalPointDeriv (1) and the
// second derivatives of BM_EvalBspline (2): the adaptor's evaluation (its
// span cache) at the same parameters.
void BM_OccEvalCurve(benchmark::State& state)
{
    GeomAdaptor_Curve a(occ_curve((int)state.range(0)));
    const int order = (int)state.range(1);
    const std::vector<double> t = params(1024);
    gp_Pnt P;
    gp_Vec D1, D2;
    size_t i = 0;
    for (auto _ : state) {
        const double x = t[i++ & 1023];
        if (order == 0)
            a.D0(x, P);
        else if (order == 1)
            a.D1(x, P, D1);
        else
            a.D2(x, P, D1, D2);
        benchmark::DoNotOptimize(P);
        benchmark::DoNotOptimize(D1);
        benchmark::DoNotOptimize(D2);
    }
}

// The baseline of BM_InvertNearCurve: Open CASCADE's projection of the same
// points onto the same curve.
void BM_OccInvertNearCurve(benchmark::State& state)
{
    const int p = (int)state.range(0);
    Handle(Geom_BSplineCurve) g = occ_curve(p);
    GCO_Pcurve* pc = make_curve(p);
    const std::vector<double> t = params(1024);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> off(-0.05, 0.05);
    std::vector<gp_Pnt> Q(1024);
    for (int k = 0; k < 1024; ++k) {
        double P[6];
        eval_pcurve_pts_derivs(pc, 1, &t[k], 0, P);
        const double a = off(rng), b = off(rng), c = off(rng);
        Q[k] = gp_Pnt(P[0] + a, P[1] + b, P[2] + c);
    }
    free_pcurve(&pc);
    GeomAPI_ProjectPointOnCurve projector;
    projector.Init(g, 0.0, 100.0);
    size_t i = 0;
    int failures = 0;
    for (auto _ : state) {
        projector.Perform(Q[i++ & 1023]);
        failures += projector.NbPoints() == 0;
        if (projector.NbPoints() > 0) benchmark::DoNotOptimize(projector.LowerDistanceParameter());
    }
    state.counters["failures"] = failures;
}

// ---- The evaluation table: ns per point and per point with first derivative
// for pcurves of degrees 1, 3, 5 and 7: kind n (rational, 100 spans, the curve
// above), kind s (the same poles on the implied uniform knots) and kind z (a
// Bezier of degree + 1 poles from the first ones, rational). Calls: one
// batched call of 1024 parameters, 1024 calls of one parameter each, and the
// span-hinted single evaluation of the point inversion (no origin).

GCO_Pcurve* make_table_curve(int p, char kind)
{
    GCO_Pcurve* pc = make_curve(p);
    if (kind == 'n') return pc;
    pc->kind = kind;
    free(pc->knots);
    pc->knots = nullptr;
    if (kind == 's') pc->rational = 0;
    if (kind == 'z') pc->npoints = (int16_t)(p + 1);
    return pc;
}

enum class Call { batched, one, hint };

void run_pcurve_table(benchmark::State& state, int p, char kind, int order, Call call)
{
    GCO_Pcurve* pc = make_table_curve(p, kind);
    double lo, hi;
    pcurve_param_range(pc, &lo, &hi);
    // a pool of 64 slices of 1024 parameters, the next slice each iteration,
    // so that the branch predictor cannot learn the sequence
    std::mt19937 rng(31);
    std::uniform_real_distribution<double> u(lo, hi);
    std::vector<double> pool(64 * 1024), out(6 * 1024);
    for (double& x : pool) x = u(rng);
    int failures = 0;
    const int width = order == 0 ? 3 : 6;
    size_t slice = 0;
    Pcurve_Span_Hint hint;
    eval_pcurve_pts(pc, 1024, pool.data(), 0, out.data());
    const unsigned long heap0 = bench_heap_calls();
    for (auto _ : state) {
        const double* t = pool.data() + 1024 * (slice++ % 64);
        switch (call) {
        case Call::batched:
            failures += (order == 0 ? eval_pcurve_pts(pc, 1024, t, 0, out.data())
                                    : eval_pcurve_derivs_by_kind(pc, 1024, t, 0, out.data())) != 0;
            break;
        case Call::one:
            for (int k = 0; k < 1024; ++k)
                failures += (order == 0 ? eval_pcurve_pts(pc, 1, &t[k], 0, &out[width * k])
                                        : eval_pcurve_derivs_by_kind(pc, 1, &t[k], 0,
                                                                     &out[width * k])) != 0;
            break;
        case Call::hint:
            for (int k = 0; k < 1024; ++k)
                failures += eval_pcurve_derivs_hint(pc, t[k], order, &hint, &out[width * k]) != 0;
            break;
        }
        benchmark::DoNotOptimize(out.data());
    }
    const double heap_calls = (double)(bench_heap_calls() - heap0); // before the counters allocate
    state.counters["ns_per_point"] = benchmark::Counter(
        state.iterations() * 1024, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["heap_calls"] = heap_calls;
    state.counters["failures"] = failures;
    free_pcurve(&pc);
}

void register_pcurve_table()
{
    const char* call_names[3] = {"batched", "one_param", "span_hint"};
    for (int order = 0; order < 2; ++order)
        for (int p : {1, 3, 5, 7})
            for (char kind : {'n', 's', 'z'})
                for (int c = 0; c < 3; ++c) {
                    const std::string name = std::string("Table/pcurve/") +
                                             (order ? "derivs" : "pts") + "/p" + std::to_string(p) +
                                             "/" + kind + "/" + call_names[c];
                    benchmark::RegisterBenchmark(name.c_str(), [=](benchmark::State& st) {
                        run_pcurve_table(st, p, kind, order, static_cast<Call>(c));
                    })->MinTime(0.05);
                }
}

const int kPcurveTableRegistered = (register_pcurve_table(), 0);

} // namespace

BENCHMARK(BM_EvalPoint)->Arg(3)->Arg(5)->Arg(7);
BENCHMARK(BM_EvalPointDeriv)->Arg(3)->Arg(5)->Arg(7);
BENCHMARK(BM_EvalBspline)->ArgsProduct({{3, 5, 7}, {0, 2}});
BENCHMARK(BM_InvertNearCurve)->Arg(3)->Arg(5);
BENCHMARK(BM_OccEvalCurve)->ArgsProduct({{3, 5, 7}, {0, 1, 2}});
BENCHMARK(BM_OccInvertNearCurve)->Arg(3)->Arg(5);
