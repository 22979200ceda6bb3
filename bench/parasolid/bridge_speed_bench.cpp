// The bridge (brep_solid_to_ps_body, with its check) on a plate of n x n square through-holes
// at a fixed pitch, whose corners are blended with variable-radius (B-spline) fillets: 8 n^2 + 6
// faces, 518 at n = 8; every hole alike, so the time per face stays flat when the work is
// linear. Beside it in the same run, the work the bridge's body stands for done by the kernel
// layer itself: the same Open CASCADE solid imported as a body (the layer's shape import) and
// checked (CHCKEN). The body's read-back into the neutral model, which the bridge starts from,
// is made once per iteration and not timed. Times are the process's CPU time (the machine is
// shared). Counters: the ratio of the two times, the time per face of each, the bridge body's
// faces (all, and those not on planes), its checker faults and its volume's relative error
// against Open CASCADE's own.
#include <benchmark/benchmark.h>

#include <BRepAdaptor_Surface.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepGProp.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_ListOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>

#include <cmath>
#include <ctime>
#include <memory>

#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "parasolid/bodies/brep_body.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "parasolid/readback/read_ps_bodies.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/topology/shapes.h"
#include "runtime/messages.h"
#include "tests/support/kernel/kernel_bodies.h"

namespace {

// The process's CPU time: the machine the benchmarks share is loaded unevenly.
double cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

constexpr double PITCH = 0.025, THICK = 0.02; // the holes' pitch, the plate (metres)
constexpr double HOLE = 0.5;                  // of the pitch: a hole's side
constexpr double R0 = 0.1, R1 = 0.2;          // of the hole's side: a fillet's end radii
constexpr int SLOTS = 20000;

// The plate with its n x n holes, each vertical corner edge blended from R0 to R1.
TopoDS_Shape holed_plate(int n)
{
    const double side = n * PITCH, pitch = PITCH, hole = HOLE * pitch;
    TopoDS_Shape plate = BRepPrimAPI_MakeBox(side, side, THICK).Shape();
    TopTools_ListOfShape args, tools;
    args.Append(plate);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            const gp_Pnt at((i + 0.5) * pitch - hole / 2, (j + 0.5) * pitch - hole / 2, -THICK);
            tools.Append(BRepPrimAPI_MakeBox(at, hole, hole, 3 * THICK).Shape());
        }
    BRepAlgoAPI_Cut cut;
    cut.SetArguments(args);
    cut.SetTools(tools);
    cut.Build();
    if (!cut.IsDone()) return {};
    BRepFilletAPI_MakeFillet fillet(cut.Shape());
    for (TopExp_Explorer e(cut.Shape(), TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge edge = TopoDS::Edge(e.Current());
        TopoDS_Vertex a, b;
        TopExp::Vertices(edge, a, b);
        const gp_Pnt p = BRep_Tool::Pnt(a), q = BRep_Tool::Pnt(b);
        const bool vertical = std::fabs(p.X() - q.X()) < 1e-12 && std::fabs(p.Y() - q.Y()) < 1e-12;
        const bool outside =
            p.X() < 1e-9 || p.Y() < 1e-9 || p.X() > side - 1e-9 || p.Y() > side - 1e-9;
        if (vertical && !outside) fillet.Add(R0 * hole, R1 * hole, edge);
    }
    fillet.Build();
    return fillet.IsDone() ? fillet.Shape() : TopoDS_Shape();
}

int face_count(const TopoDS_Shape& s)
{
    int n = 0;
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next()) ++n;
    return n;
}

int plane_count(const TopoDS_Shape& s)
{
    int n = 0;
    for (TopExp_Explorer e(s, TopAbs_FACE); e.More(); e.Next())
        n += BRepAdaptor_Surface(TopoDS::Face(e.Current())).GetType() == GeomAbs_Plane;
    return n;
}

void quiet()
{
    reset_progress_log_switches();
    progress_log.screen_on = 0;
    progress_log.progress_file = nullptr;
}

struct Session {
    Session()
    {
        Kernel_Start_Options options;
        options.ignore_environment = true;
        kernel_start(&options);
        reset_ps_attribute_types();
    }
    ~Session()
    {
        reset_ps_attribute_types();
        kernel_stop();
    }
};

struct Block_Holder {
    GCO_Block block{};
    ~Block_Holder() { free_gco_block(&block); }
};

double seconds_since(double t0)
{
    return cpu_seconds() - t0;
}

// The first brep solid of the read-back, or -1.
int first_brep(const GCO_Block& b, int end)
{
    for (int id = 0; id < end; ++id)
        if (b.gco_data[id].header != nullptr && b.gco_data[id].he_id >= 0 &&
            b.gco_data[id].header->entity_type == GCO_BREP)
            return id;
    return -1;
}

void BM_BridgeAgainstKernelImportAndCheck(benchmark::State& state)
{
    quiet();
    reset_bridge_settings();
    reset_readback_settings();
    const TopoDS_Shape shape = holed_plate(static_cast<int>(state.range(0)));
    if (shape.IsNull()) {
        state.SkipWithError("the plate was not made");
        return;
    }
    const int faces = face_count(shape);
    GProp_GProps props;
    BRepGProp::VolumeProperties(shape, props);
    double layer = 0, bridge = 0, volume = 0;
    int faults = -1, built_faces = 0, curved_faces = 0;
    for (auto _ : state) {
        Session session;
        int body = 0, ifail = 0;
        double t0 = cpu_seconds();
        if (kernel::import_shape(shape, 0, nullptr, &body) != 0) state.SkipWithError("import");
        const bool sound = kernel_bodies::check(body, &ifail).empty() && ifail == 0;
        layer += seconds_since(t0);
        if (!sound) state.SkipWithError("the imported body has faults");
        Block_Holder read;
        expand_gco_block(&read.block, SLOTS);
        int next = 0, merged = 0;
        if (read_ps_bodies(body, &read.block, &next, &merged) != 0) state.SkipWithError("read");
        read.block.num_ents = next;
        const int brep = first_brep(read.block, next);
        if (brep < 0) {
            state.SkipWithError("no brep read back");
            break;
        }
        int built = 0;
        t0 = cpu_seconds();
        const int result = brep_solid_to_ps_body(&read.block, brep, &built);
        bridge += seconds_since(t0);
        if (result != 0 || built == 0) {
            state.SkipWithError("the bridge failed");
            break;
        }
        faults = static_cast<int>(kernel_bodies::check(built, &ifail).size());
        std::shared_ptr<const kernel::Shape_Cache> made;
        if (kernel::body_shape(built, &made) == 0) {
            built_faces = face_count(made->shape);
            curved_faces = built_faces - plane_count(made->shape);
        }
        double area = 0;
        kernel_bodies::volume_and_area(built, &volume, &area);
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["faces"] = faces;
    state.counters["bridge_over_import_check"] = layer > 0 ? bridge / layer : 0;
    state.counters["bridge_ms_per_face"] = n > 0 ? 1e3 * bridge / n / faces : 0;
    state.counters["layer_ms_per_face"] = n > 0 ? 1e3 * layer / n / faces : 0;
    state.counters["bridge_faults"] = faults;
    state.counters["bridge_faces"] = built_faces;
    state.counters["bridge_curved_faces"] = curved_faces;
    state.counters["volume_rel_error"] = std::fabs(volume - props.Mass()) / props.Mass();
}
BENCHMARK(BM_BridgeAgainstKernelImportAndCheck)
    ->Arg(4)
    ->Arg(6)
    ->Arg(8)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
