// A body of 1,000 faces (a prism over a 998-gon, 0.2 m across, 0.05 m high)
// built through the kernel layer as the bridge builds a B-rep solid (CRTOBY,
// ATTGEO with a roll mark before each face, CHCKEN, MASSPR), and the same body
// built, checked and measured directly on Open CASCADE in the same run. The
// ratio of the two times is the layer's cost.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <GProp_GProps.hxx>

#include <cmath>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

constexpr int sides = 998;
constexpr double radius = 0.1, height = 0.05;

void BM_PrismThroughTheKernelLayer(benchmark::State& state)
{
    const kernel_bodies::Polyhedron p = kernel_bodies::prism(sides, radius, height);
    const kernel_bodies::Table t = kernel_bodies::table_of(p);
    double volume = 0;
    for (auto _ : state) {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
        const kernel_bodies::Built b = kernel_bodies::run_crtoby(t, KI_crtoby_solid);
        if (b.body == 0 || kernel_bodies::attach_geometry(p, t, b, true) != 0)
            state.SkipWithError("the body was not built");
        int ifail = 0;
        if (!kernel_bodies::check(b.body, &ifail).empty() || ifail != 0)
            state.SkipWithError("the body has faults");
        double area = 0;
        kernel_bodies::volume_and_area(b.body, &volume, &area);
        kernel_stop();
    }
    state.counters["faces"] = sides + 2;
    state.counters["volume_mm3"] = volume * 1e9;
}
BENCHMARK(BM_PrismThroughTheKernelLayer)->Unit(benchmark::kMillisecond);

void BM_PrismDirectlyOnOpenCascade(benchmark::State& state)
{
    double volume = 0;
    for (auto _ : state) {
        BRepBuilderAPI_MakePolygon polygon;
        for (int i = 0; i < sides; ++i) {
            const double a = 2 * M_PI * i / sides;
            polygon.Add(gp_Pnt(radius * std::cos(a), radius * std::sin(a), 0));
        }
        polygon.Close();
        const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
        const TopoDS_Shape solid = BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, height)).Shape();
        if (!BRepCheck_Analyzer(solid).IsValid()) state.SkipWithError("the body has faults");
        GProp_GProps props;
        BRepGProp::VolumeProperties(solid, props);
        volume = props.Mass();
    }
    state.counters["faces"] = sides + 2;
    state.counters["volume_mm3"] = volume * 1e9;
}
BENCHMARK(BM_PrismDirectlyOnOpenCascade)->Unit(benchmark::kMillisecond);

} // namespace
