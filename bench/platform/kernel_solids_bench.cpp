// The solid calls of the kernel layer against the same work done directly on Open CASCADE in
// the same run: a copy, moved by (1, 0, 0), of the 1,000-face prism body that the layer's
// build benchmark makes (through kernel_copy_body_transformed, against BRepBuilderAPI_Transform
// of the prism's shape), and 1,000 cylinders written as transmit text (kernel_transmit_text)
// against the same written to a file (kernel_transmit). The ratios are the layer's cost.
#include <benchmark/benchmark.h>

#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepPrimAPI_MakePrism.hxx>

#include <cmath>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/kernel_tokens.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// Two pairs of benchmarks share this code. In the first, one prism is copied under the same
// translation, given as a transform tag in a kernel session or as a gp_Trsf without one. In the
// second, both members use the layer and the same cylinders, and differ only in whether the output
// goes to a string or a file. Inputs are built before the timed loops, and each layer benchmark
// runs its own start and kernel_stop around the tags it uses.
constexpr int sides = 998;
constexpr double radius = 0.1, height = 0.05;
constexpr int cylinders = 1000;

void start()
{
    Kernel_Start_Options options;
    options.ignore_environment = true;
    kernel_start(&options);
}

void BM_PrismCopyThroughTheKernelLayer(benchmark::State& state)
{
    start();
    const kernel_bodies::Polyhedron p = kernel_bodies::prism(sides, radius, height);
    const int body = kernel_bodies::solid_body(p).body;
    int move = 0, ifail = 0;
    const double along[3] = {1, 0, 0}, distance = 1;
    // Direction and length are passed separately: (1, 0, 0) times 1 is the vector (1, 0, 0) that
    // the direct benchmark uses. The transform is made once and serves every round.
    CRETRA(along, &distance, &move, &ifail);
    if (body == 0 || ifail != 0) state.SkipWithError("the prism was not built");
    for (auto _ : state) {
        int copy = 0;
        if (kernel_copy_body_transformed(body, move, &copy) != 0)
            state.SkipWithError("the copy failed");
        // The copy is deleted off the clock, so the session does not gather another 1,000-face
        // body with each round.
        state.PauseTiming();
        DELENT(&copy, &ifail);
        state.ResumeTiming();
    }
    state.counters["faces"] = sides + 2;
    kernel_stop();
}
BENCHMARK(BM_PrismCopyThroughTheKernelLayer)->Unit(benchmark::kMillisecond);

void BM_PrismCopyDirectlyOnOpenCascade(benchmark::State& state)
{
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * M_PI * i / sides;
        polygon.Add(gp_Pnt(radius * std::cos(a), radius * std::sin(a), 0));
    }
    polygon.Close();
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    const TopoDS_Shape solid = BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, height)).Shape();
    gp_Trsf move;
    move.SetTranslation(gp_Vec(1, 0, 0));
    for (auto _ : state) {
        // The true argument duplicates the geometry. Without it a pure translation would only give
        // the shape a new location over shared geometry, and hardly any copying would be timed.
        BRepBuilderAPI_Transform copy(solid, move, true);
        benchmark::DoNotOptimize(copy.Shape());
    }
    state.counters["faces"] = sides + 2;
}
BENCHMARK(BM_PrismCopyDirectlyOnOpenCascade)->Unit(benchmark::kMillisecond);

// Lays the cylinders out in rows of 40, which gives 25 rows. Number 85 stands at (0.02 * 5, 0.02 *
// 2) = (0.1, 0.04). With a diameter of 0.01 and a pitch of 0.02, neighbours stay 0.01 apart. The
// result has exactly as many entries as the count passed to the transmit calls.
std::vector<int> make_cylinders()
{
    std::vector<int> bodies;
    const double axis[3] = {0, 0, 1}, r = 0.005, h = 0.02;
    for (int i = 0; i < cylinders; ++i) {
        const double point[3] = {0.02 * (i % 40), 0.02 * (i / 40), 0};
        int body = 0, ifail = 0;
        CRCYSO(point, axis, &r, &h, &body, &ifail);
        bodies.push_back(body);
    }
    return bodies;
}

void BM_CylindersAsTransmitText(benchmark::State& state)
{
    start();
    const std::vector<int> bodies = make_cylinders();
    size_t size = 0;
    for (auto _ : state) {
        // The string starts empty in each round, so the cost of growing it is part of the time.
        std::string text;
        if (kernel_transmit_text(cylinders, bodies.data(), &text) != 0)
            state.SkipWithError("the text was not written");
        size = text.size();
    }
    state.counters["bytes"] = static_cast<double>(size);
    kernel_stop();
}
BENCHMARK(BM_CylindersAsTransmitText)->Unit(benchmark::kMillisecond);

void BM_CylindersAsTransmitFile(benchmark::State& state)
{
    start();
    const std::vector<int> bodies = make_cylinders();
    // This must be a writable array, since mkstemp replaces the six X characters in place.
    char path[] = "/tmp/quillon_solids_bench_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) state.SkipWithError("no temporary file");
    // Only the unique name is needed; kernel_transmit is given the path, not the descriptor.
    close(fd);
    for (auto _ : state)
        if (kernel_transmit(path, cylinders, bodies.data()) != 0)
            state.SkipWithError("the file was not written");
    std::remove(path);
    kernel_stop();
}
BENCHMARK(BM_CylindersAsTransmitFile)->Unit(benchmark::kMillisecond);

} // namespace
