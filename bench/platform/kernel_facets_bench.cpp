// Faceting and splitting through the kernel layer against the same work done directly on Open
// CASCADE in the same run, on the 1,000-face prism over a 998-gon that the layer's other
// benchmarks use: kernel_facet_body against BRepMesh_IncrementalMesh with the triangles read
// out, and kernel_split_body at half height against BRepAlgoAPI_Splitter with the same plane.
// The ratios are the layer's cost.
#include <benchmark/benchmark.h>

#include <BRepAlgoAPI_Splitter.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepPrimAPI_MakePrism.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <gp_Pln.hxx>

#include <cmath>
#include <vector>

#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_solids.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// Two operations, faceting and splitting, are each timed twice: on a body tag inside a kernel
// session, and on a TopoDS shape that needs no session. Both routes draw on the same dimensions
// and tolerances, so their times can be compared. The prism is built before the timed loop, and
// the counters are filled in after it. A layer benchmark must call start before it makes its body
// and kernel_stop once it has finished with the tags.
constexpr int sides = 998;
constexpr double radius = 0.1, height = 0.05;
// Both faceting benchmarks take these values, so a change here moves the two together. Open
// CASCADE reads the angle in radians, and the chord is in the same unit as the radius: 1e-4
// against 0.1.
constexpr double chord = 1e-4, angle = 0.5;

void start()
{
    Kernel_Start_Options options;
    options.ignore_environment = true;
    kernel_start(&options);
}

int layer_prism()
{
    const kernel_bodies::Polyhedron p = kernel_bodies::prism(sides, radius, height);
    return kernel_bodies::solid_body(p).body;
}

// Corner i lies at angle 2πi/998, so corner 0 is (0.1, 0, 0). Close adds the edge from the last
// corner back to the first, which makes 998 edges. The extrusion turns each edge into a side face
// and adds two caps: 998 + 2 = 1,000 faces, the sum that the faces counter reports.
TopoDS_Shape direct_prism()
{
    BRepBuilderAPI_MakePolygon polygon;
    for (int i = 0; i < sides; ++i) {
        const double a = 2 * M_PI * i / sides;
        polygon.Add(gp_Pnt(radius * std::cos(a), radius * std::sin(a), 0));
    }
    polygon.Close();
    // The true argument accepts only a planar surface for the wire, which holds here because every
    // corner has z = 0.
    const TopoDS_Face base = BRepBuilderAPI_MakeFace(polygon.Wire(), true).Face();
    return BRepPrimAPI_MakePrism(base, gp_Vec(0, 0, height)).Shape();
}

void BM_PrismFacetsThroughTheKernelLayer(benchmark::State& state)
{
    start();
    const int body = layer_prism();
    if (body == 0) state.SkipWithError("the prism was not built");
    Kernel_Facet_Options options;
    options.chord_tolerance = chord;
    options.angle_tolerance = angle;
    // This limit has no counterpart in the direct benchmark, which counts triangles, so the two
    // facets counters need not agree.
    options.max_facet_edges = 30;
    // The body's shape is made once, by a first faceting outside the timing.
    Kernel_Facets first;
    if (kernel_facet_body(body, &options, &first) != 0) state.SkipWithError("no facets");
    kernel_free_facets(&first);
    int facets_made = 0;
    for (auto _ : state) {
        Kernel_Facets facets;
        if (kernel_facet_body(body, &options, &facets) != 0) state.SkipWithError("no facets");
        facets_made = facets.n_facets;
        // Freeing is part of the timed work, just as the direct benchmark's vectors are destroyed
        // inside its loop. It also keeps the results of successive rounds from piling up.
        kernel_free_facets(&facets);
    }
    state.counters["faces"] = sides + 2;
    state.counters["facets"] = facets_made;
    kernel_stop();
}
BENCHMARK(BM_PrismFacetsThroughTheKernelLayer)->Unit(benchmark::kMillisecond);

void BM_PrismFacetsDirectlyOnOpenCascade(benchmark::State& state)
{
    const TopoDS_Shape solid = direct_prism();
    int facets_made = 0;
    for (auto _ : state) {
        // The mesh is stored on the shape itself. Without this call the second round would find a
        // triangulation that already meets the tolerances, and there would be almost no meshing
        // left to time.
        BRepTools::Clean(solid);
        // The first false makes chord an absolute distance and not a fraction of the edge size;
        // the last one keeps the meshing on a single thread.
        BRepMesh_IncrementalMesh mesh(solid, chord, false, angle, false);
        // The triangles and their points read out, as a caller of the mesh would.
        std::vector<double> points;
        std::vector<int> triangles;
        for (TopExp_Explorer f(solid, TopAbs_FACE); f.More(); f.Next()) {
            TopLoc_Location loc;
            const Handle(Poly_Triangulation) tri =
                BRep_Tool::Triangulation(TopoDS::Face(f.Current()), loc);
            if (tri.IsNull()) continue;
            // Nodes are numbered from 1 within each face, while the output counts from 0 across
            // all faces. If earlier faces stored 998 points, base is 998 and node 1 of this face
            // becomes 998 + 1 - 1 = 998. Points on an edge shared by two faces are stored once for
            // each face.
            const int base = static_cast<int>(points.size() / 3);
            for (int i = 1; i <= tri->NbNodes(); ++i) {
                // Nodes are held in the face's local frame, so the location returned with the
                // triangulation has to be applied to get positions in the solid's frame.
                const gp_Pnt p = tri->Node(i).Transformed(loc.Transformation());
                points.insert(points.end(), {p.X(), p.Y(), p.Z()});
            }
            for (int t = 1; t <= tri->NbTriangles(); ++t) {
                int a = 0, b = 0, c = 0;
                tri->Triangle(t).Get(a, b, c);
                triangles.insert(triangles.end(), {base + a - 1, base + b - 1, base + c - 1});
            }
        }
        facets_made = static_cast<int>(triangles.size() / 3);
        // Keeps the optimiser from dropping the read-out, whose points nothing else uses.
        benchmark::DoNotOptimize(points.data());
    }
    state.counters["faces"] = sides + 2;
    state.counters["facets"] = facets_made;
}
BENCHMARK(BM_PrismFacetsDirectlyOnOpenCascade)->Unit(benchmark::kMillisecond);

void BM_PrismSplitThroughTheKernelLayer(benchmark::State& state)
{
    start();
    const int body = layer_prism();
    if (body == 0) state.SkipWithError("the prism was not built");
    Kernel_Cutter cutter;
    // The cut goes through z = 0.05 / 2 = 0.025, the height of the plane in the direct benchmark.
    // No other member is set here.
    cutter.point[2] = height / 2;
    for (auto _ : state) {
        // Each round cuts a fresh copy, so body stays whole for the next one. The copying is kept
        // out of the measured time.
        state.PauseTiming();
        int copy = 0, ifail = 0;
        if (kernel_copy_body(body, &copy) != 0) state.SkipWithError("no copy");
        state.ResumeTiming();
        int front = 0, back = 0;
        if (kernel_split_body(copy, &cutter, &front, &back) != 0) state.SkipWithError("no split");
        state.PauseTiming();
        int pieces[2] = {0, 0}, one = 1;
        // The split hands back a list for each side, and DELENT is to be given the bodies, so
        // entry 1 of each list is read first. One entry is enough because a level cut through this
        // prism leaves a single piece on either side. Deleting the pieces untimed keeps the
        // session from growing with the rounds.
        GTTGLI(&front, &one, &one, &pieces[0], &ifail);
        GTTGLI(&back, &one, &one, &pieces[1], &ifail);
        for (int piece : pieces) DELENT(&piece, &ifail);
        state.ResumeTiming();
    }
    state.counters["faces"] = sides + 2;
    kernel_stop();
}
BENCHMARK(BM_PrismSplitThroughTheKernelLayer)->Unit(benchmark::kMillisecond);

void BM_PrismSplitDirectlyOnOpenCascade(benchmark::State& state)
{
    const TopoDS_Shape solid = direct_prism();
    // The face spans -1 to 1 both ways, far beyond the prism's radius of 0.1, so it crosses the
    // whole section and separates the solid completely.
    const TopoDS_Face plane =
        BRepBuilderAPI_MakeFace(gp_Pln(gp_Pnt(0, 0, height / 2), gp_Dir(0, 0, 1)), -1, 1, -1, 1)
            .Face();
    for (auto _ : state) {
        BRepAlgoAPI_Splitter splitter;
        TopTools_ListOfShape arguments, tools;
        arguments.Append(solid);
        tools.Append(plane);
        splitter.SetArguments(arguments);
        splitter.SetTools(tools);
        splitter.SetRunParallel(false);
        // Leaves the input shapes unmodified, which lets every round reuse the same solid and
        // plane without the copy that the layer's benchmark makes.
        splitter.SetNonDestructive(true);
        splitter.Build();
        if (!splitter.IsDone()) state.SkipWithError("no split");
        benchmark::DoNotOptimize(splitter.Shape());
    }
    state.counters["faces"] = sides + 2;
}
BENCHMARK(BM_PrismSplitDirectlyOnOpenCascade)->Unit(benchmark::kMillisecond);

} // namespace
