// A planar profile swept along a chain of guide curves: kernel_sweep_along_guide.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/operations/features.h"
#include "platform/kernel/operations/results.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>

#include <deque>

using namespace kernel;

namespace {

// Guide ends nearer than this join (the engine's own confusion distance, kernel units).
const double join_gap = Precision::Confusion();

// The profile: the sheet's one face, or the wire's edges as one wire; null when neither.
TopoDS_Shape profile_of(int body, const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape faces, edges;
    TopExp::MapShapes(shape, TopAbs_FACE, faces);
    const int type = find_entity(body)->topo().body_type;
    if (type == KI_body_sheet) return faces.Extent() == 1 ? faces(1) : TopoDS_Shape();
    TopExp::MapShapes(shape, TopAbs_EDGE, edges);
    if (faces.Extent() > 0 || edges.Extent() == 0) return {};
    BRepBuilderAPI_MakeWire wire;
    for (int i = 1; i <= edges.Extent(); ++i) wire.Add(TopoDS::Edge(edges(i)));
    return wire.IsDone() ? TopoDS_Shape(wire.Wire()) : TopoDS_Shape();
}

// A wire of lines along one direction lies in a plane the engine cannot name.
bool straight(const TopoDS_Shape& wire)
{
    gp_Dir first;
    bool have = false;
    for (TopExp_Explorer ex(wire, TopAbs_EDGE); ex.More(); ex.Next()) {
        BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        if (c.GetType() != GeomAbs_Line) return false;
        const gp_Dir d = c.Line().Direction();
        if (have && !d.IsParallel(first, Precision::Angular())) return false;
        first = d;
        have = true;
    }
    return have;
}

bool planar(const TopoDS_Shape& profile)
{
    if (profile.ShapeType() == TopAbs_FACE)
        return GeomLib_IsPlanarSurface(BRep_Tool::Surface(TopoDS::Face(profile)), join_gap)
            .IsPlanar();
    return BRepLib_FindSurface(profile, join_gap, true).Found() || straight(profile);
}

// The edge of one bounded guide curve, or a null edge.
TopoDS_Edge guide_edge(int tag, int* code)
{
    const Geometry* g = need_curve(tag, code);
    if (g == nullptr) return {};
    const Handle(Geom_Curve)& c = g->curve;
    if (Precision::IsInfinite(c->FirstParameter()) || Precision::IsInfinite(c->LastParameter())) {
        *code = KI_bad_argument;
        return {};
    }
    BRepBuilderAPI_MakeEdge edge(c);
    if (!edge.IsDone()) *code = KI_bad_argument;
    return edge.IsDone() ? edge.Edge() : TopoDS_Edge();
}

gp_Pnt end_of(const TopoDS_Edge& e, bool last)
{
    return BRep_Tool::Pnt(last ? TopExp::LastVertex(e, true) : TopExp::FirstVertex(e, true));
}

// The edges ordered into one chain, each turned to run on from the one before.
int chain_edges(std::vector<TopoDS_Edge> edges, std::deque<TopoDS_Edge>* chain)
{
    chain->push_back(edges.front());
    edges.erase(edges.begin());
    while (!edges.empty()) {
        const gp_Pnt head = end_of(chain->front(), false), tail = end_of(chain->back(), true);
        bool joined = false;
        for (size_t i = 0; i < edges.size() && !joined; ++i) {
            const TopoDS_Edge& e = edges[i];
            const TopoDS_Edge turned = TopoDS::Edge(e.Reversed());
            joined = true;
            if (end_of(e, false).Distance(tail) <= join_gap)
                chain->push_back(e);
            else if (end_of(e, true).Distance(tail) <= join_gap)
                chain->push_back(turned);
            else if (end_of(e, true).Distance(head) <= join_gap)
                chain->push_front(e);
            else if (end_of(e, false).Distance(head) <= join_gap)
                chain->push_front(turned);
            else
                joined = false;
            if (joined) edges.erase(edges.begin() + static_cast<long>(i));
        }
        if (!joined) return KI_guide_not_connected;
    }
    return 0;
}

gp_Pnt centre_of(const TopoDS_Shape& profile)
{
    GProp_GProps props;
    if (profile.ShapeType() == TopAbs_FACE)
        BRepGProp::SurfaceProperties(profile, props);
    else
        BRepGProp::LinearProperties(profile, props);
    return props.CentreOfMass();
}

// The guide as one wire running from its end nearer the profile.
int guide_wire(int n, const int* curves, const gp_Pnt& from, TopoDS_Wire* wire)
{
    if (n < 1 || n > max_items) return KI_bad_argument;
    std::vector<TopoDS_Edge> edges;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        edges.push_back(guide_edge(curves[i], &code));
        if (code != 0) return code;
    }
    std::deque<TopoDS_Edge> chain;
    if (int code = chain_edges(edges, &chain)) return code;
    if (from.Distance(end_of(chain.back(), true)) < from.Distance(end_of(chain.front(), false))) {
        std::deque<TopoDS_Edge> back;
        for (const TopoDS_Edge& e : chain) back.push_front(TopoDS::Edge(e.Reversed()));
        chain.swap(back);
    }
    BRepBuilderAPI_MakeWire maker;
    for (const TopoDS_Edge& e : chain) maker.Add(e);
    if (!maker.IsDone()) return KI_guide_not_connected;
    *wire = maker.Wire();
    return 0;
}

// One wire swept along the spine, the corners of a bent spine mitred; a solid capped at both
// ends when asked for, else the shell it sweeps. Null when the engine fails.
TopoDS_Shape pipe_of(const TopoDS_Wire& spine, const TopoDS_Wire& wire, int attitude, bool solid)
{
    BRepOffsetAPI_MakePipeShell pipe(spine);
    if (attitude == KI_sweep_fixed)
        pipe.SetMode(gp_Ax2(gp::Origin(), gp::DZ())); // every section parallel to the first
    else
        pipe.SetMode(false); // the corrected Frenet trihedron
    pipe.SetTransitionMode(BRepBuilderAPI_RightCorner);
    pipe.Add(wire);
    pipe.Build();
    if (!pipe.IsDone() || (solid && !pipe.MakeSolid())) return {};
    TopoDS_Shape result = pipe.Shape();
    for (TopExp_Explorer ex(result, TopAbs_SOLID); ex.More(); ex.Next()) {
        TopoDS_Solid s = TopoDS::Solid(ex.Current());
        BRepLib::OrientClosedSolid(s);
    }
    return result;
}

// The profile swept: a face's outer loop swept as a solid less what each hole sweeps, a wire
// swept as a sheet. Null when the engine fails or the result is not valid.
TopoDS_Shape swept(const TopoDS_Wire& spine, const TopoDS_Shape& profile, int attitude)
{
    if (profile.ShapeType() == TopAbs_WIRE)
        return pipe_of(spine, TopoDS::Wire(profile), attitude, false);
    const TopoDS_Face face = TopoDS::Face(profile);
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    TopoDS_Shape result = pipe_of(spine, outer, attitude, true);
    for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More() && !result.IsNull(); ex.Next()) {
        if (ex.Current().IsSame(outer)) continue;
        const TopoDS_Shape hole = pipe_of(spine, TopoDS::Wire(ex.Current()), attitude, true);
        if (hole.IsNull()) return {};
        BRepAlgoAPI_Cut cut(result, hole);
        result = cut.IsDone() ? cut.Shape() : TopoDS_Shape();
    }
    if (result.IsNull() || !BRepCheck_Analyzer(result).IsValid()) return {};
    return result;
}

int sweep(int body, int n, const int* curves, int attitude)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    const int type = find_entity(body)->topo().body_type;
    if (type == KI_body_solid) return KI_solid_body;
    if (type != KI_body_sheet && type != KI_body_wire) return KI_wrong_class;
    if (attitude != KI_sweep_follow_guide && attitude != KI_sweep_fixed) return KI_bad_argument;
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    const TopoDS_Shape profile = profile_of(body, shape);
    if (profile.IsNull()) return KI_sweep_failed;
    if (!planar(profile)) return KI_profile_not_planar;
    TopoDS_Wire spine;
    if (int code = guide_wire(n, curves, centre_of(profile), &spine)) return code;
    const TopoDS_Shape result = swept(spine, profile, attitude);
    if (result.IsNull()) return KI_sweep_failed;
    // Every face and edge of the result is new: the profile's own are not kept.
    Import_Sources sources;
    if (int code = capture_sources({body}, &sources)) return code;
    sources.trace = [](const TopoDS_Shape&, std::vector<TopoDS_Shape>*) {};
    int kept = 0;
    return replace_bodies_as_one({body}, result, &sources, &kept);
}

} // namespace

int kernel_sweep_along_guide(int profile, int n_curves, const int* curves, int attitude)
{
    Call c("kernel_sweep_along_guide");
    if (!c.check(curves)) return c.code();
    c.in("profile", profile).in("curves", curves, n_curves < 0 ? 0 : n_curves);
    c.in("attitude", attitude);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return sweep(profile, n_curves, curves, attitude); }, KI_sweep_failed);
    return c.code();
}
