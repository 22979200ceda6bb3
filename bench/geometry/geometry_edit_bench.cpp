// Conversion of arcs to pcurves, and trim / knot insertion on 100-span cubics,
// each beside the same work done by Open CASCADE in the same run: its exact
// conversion of a trimmed circle to a B-spline, and the segment and knot
// insertion of a copy of the same cubic.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <GeomConvert.hxx>
#include <Geom_BSplineCurve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt.hxx>
#include <gp_Ax2.hxx>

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
// The baseline of the exact conversion: the same arcs as trimmed circles
// converted by Open CASCADE.
void BM_OccArcsToBspline(benchmark::State& state)
{
    std::vector<Handle(Geom_TrimmedCurve)> arcs;
    for (int i = 0; i < 100000; ++i) {
        const gp_Ax2 frame(gp_Pnt(i * 0.01, 0, 0), gp_Dir(0, 0, 1), gp_Dir(1, 0, 0));
        Handle(Geom_Circle) c = new Geom_Circle(frame, 1.0 + (i % 7));
        arcs.push_back(new Geom_TrimmedCurve(c, 0.0, 0.5 + (i % 11) * 0.5));
    }
    for (auto _ : state) {
        for (const Handle(Geom_TrimmedCurve) & a : arcs) {
            Handle(Geom_BSplineCurve) b = GeomConvert::CurveToBSplineCurve(a);
            benchmark::DoNotOptimize(b.get());
        }
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_ArcsToPcurveExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ArcsToPcurveTol)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OccArcsToBspline)->Unit(benchmark::kMillisecond);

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

// The cubic as Open CASCADE holds it: full multiplicities at the ends.
Handle(Geom_BSplineCurve) occ_cubic(const Cubic100& c)
{
    TColgp_Array1OfPnt poles(1, 103);
    for (int i = 0; i < 103; ++i)
        poles.SetValue(i + 1, gp_Pnt(c.poles[4 * i], c.poles[4 * i + 1], c.poles[4 * i + 2]));
    TColStd_Array1OfReal knots(1, 101);
    TColStd_Array1OfInteger mults(1, 101);
    for (int k = 0; k <= 100; ++k) {
        knots.SetValue(k + 1, k);
        mults.SetValue(k + 1, k == 0 || k == 100 ? 4 : 1);
    }
    return new Geom_BSplineCurve(poles, knots, mults, 3);
}

// The baselines of the trim and the insertion: a copy of the curve (as the
// trim makes its record afresh) cut to the same range, or given the knot.
void BM_OccSegmentCubic100(benchmark::State& state)
{
    Handle(Geom_BSplineCurve) g = occ_cubic(Cubic100());
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(g->Copy());
        c->Segment(20.5, 80.25);
        benchmark::DoNotOptimize(c.get());
    }
}
BENCHMARK(BM_OccSegmentCubic100)->Unit(benchmark::kMicrosecond);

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

void BM_OccInsertKnotCubic100(benchmark::State& state)
{
    Handle(Geom_BSplineCurve) g = occ_cubic(Cubic100());
    for (auto _ : state) {
        Handle(Geom_BSplineCurve) c = Handle(Geom_BSplineCurve)::DownCast(g->Copy());
        c->InsertKnot(50.5, 3);
        benchmark::DoNotOptimize(c.get());
    }
}
BENCHMARK(BM_OccInsertKnotCubic100)->Unit(benchmark::kMicrosecond);

} // namespace
