// A planar profile swept along a chain of guide curves (kernel_sweep_along_guide), and a planar
// profile grown or shrunk in its plane (kernel_offset_profile).
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/operations/features.h"
#include "platform/kernel/operations/results.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepBuilderAPI_MakeFace.hxx>
#include <BRepBuilderAPI_MakePolygon.hxx>
#include <BRepBuilderAPI_MakeWire.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepClass_FaceClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRepLib_FindSurface.hxx>
#include <BRepOffsetAPI_MakePipeShell.hxx>
#include <BRepTools.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <GeomLib_IsPlanarSurface.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <ShapeFix_Face.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Wire.hxx>
#include <gp.hxx>
#include <gp_Ax2.hxx>
#include <gp_Circ.hxx>
#include <gp_Elips.hxx>
#include <gp_Pln.hxx>
#include <gp_XY.hxx>

#include <algorithm>
#include <cmath>
#include <deque>

using namespace kernel;

namespace {

// The engine's own confusion distance (kernel units): the least gap guide ends join across, and
// the planarity tolerance of a profile.
const double join_gap = Precision::Confusion();
// The widest gap a caller may let guide ends join across (kernel units).
constexpr double max_gap = 1e-3;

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
int chain_edges(std::vector<TopoDS_Edge> edges, double gap, std::deque<TopoDS_Edge>* chain)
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
            if (end_of(e, false).Distance(tail) <= gap)
                chain->push_back(e);
            else if (end_of(e, true).Distance(tail) <= gap)
                chain->push_back(turned);
            else if (end_of(e, true).Distance(head) <= gap)
                chain->push_front(e);
            else if (end_of(e, false).Distance(head) <= gap)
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

// The guide as one wire running from its end nearer the profile; ends apart by up to gap are
// joined at one vertex.
int guide_wire(int n, const int* curves, const gp_Pnt& from, double gap, TopoDS_Wire* wire)
{
    if (n < 1 || n > max_items) return KI_bad_argument;
    std::vector<TopoDS_Edge> edges;
    for (int i = 0; i < n; ++i) {
        int code = 0;
        edges.push_back(guide_edge(curves[i], &code));
        if (code != 0) return code;
    }
    std::deque<TopoDS_Edge> chain;
    if (int code = chain_edges(edges, gap, &chain)) return code;
    if (from.Distance(end_of(chain.back(), true)) < from.Distance(end_of(chain.front(), false))) {
        std::deque<TopoDS_Edge> back;
        for (const TopoDS_Edge& e : chain) back.push_front(TopoDS::Edge(e.Reversed()));
        chain.swap(back);
    }
    BRep_Builder b;
    TopoDS_Wire loose;
    b.MakeWire(loose);
    for (const TopoDS_Edge& e : chain) b.Add(loose, e);
    ShapeFix_Wire fix;
    fix.Load(loose);
    fix.ClosedWireMode() = false;
    fix.FixConnected(gap * 1.01);
    BRepBuilderAPI_MakeWire maker;
    for (TopExp_Explorer ex(fix.Wire(), TopAbs_EDGE); ex.More(); ex.Next())
        maker.Add(TopoDS::Edge(ex.Current()));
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

int sweep(int body, int n, const int* curves, int attitude, double gap)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    const int type = find_entity(body)->topo().body_type;
    if (type == KI_body_solid) return KI_solid_body;
    if (type != KI_body_sheet && type != KI_body_wire) return KI_wrong_class;
    if (attitude != KI_sweep_follow_guide && attitude != KI_sweep_fixed) return KI_bad_argument;
    if (!std::isfinite(gap) || gap < 0 || gap > max_gap) return KI_bad_argument;
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    const TopoDS_Shape profile = profile_of(body, shape);
    if (profile.IsNull()) return KI_sweep_failed;
    if (!planar(profile)) return KI_profile_not_planar;
    TopoDS_Wire spine;
    if (int code = guide_wire(n, curves, centre_of(profile), std::max(gap, join_gap), &spine))
        return code;
    const TopoDS_Shape result = swept(spine, profile, attitude);
    if (result.IsNull()) return KI_sweep_failed;
    // Every face and edge of the result is new: the profile's own are not kept.
    Import_Sources sources;
    if (int code = capture_sources({body}, &sources)) return code;
    sources.trace = [](const TopoDS_Shape&, std::vector<TopoDS_Shape>*) {};
    int kept = 0;
    return replace_bodies_as_one({body}, result, &sources, &kept);
}

// The face's area, negative when its loops run the wrong way round its normal.
double signed_area(const TopoDS_Shape& shape)
{
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props);
    return props.Mass();
}

int loop_count(const TopoDS_Shape& shape)
{
    TopTools_IndexedMapOfShape wires;
    TopExp::MapShapes(shape, TopAbs_WIRE, wires);
    return wires.Extent();
}

// The loop's own face on the plane, the loop turned where needed to run anticlockwise about
// the plane's normal (its area then above 0); null when none.
TopoDS_Face loop_face(const gp_Pln& plane, const TopoDS_Wire& loop)
{
    for (const TopoDS_Shape& w : {TopoDS_Shape(loop), loop.Reversed()}) {
        BRepBuilderAPI_MakeFace make(plane, TopoDS::Wire(w), true);
        if (make.IsDone() && signed_area(make.Face()) > 0) return make.Face();
    }
    return {};
}

// The circle of a loop of one closed edge on a circle (or an ellipse of equal radii, as a
// circle may come); false for other loops.
bool whole_circle(const TopoDS_Wire& loop, gp_Circ* circle)
{
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(loop, TopAbs_EDGE, edges);
    if (edges.Extent() != 1) return false;
    const BRepAdaptor_Curve c(TopoDS::Edge(edges(1)));
    if (c.GetType() == GeomAbs_Circle) {
        *circle = c.Circle();
        return true;
    }
    if (c.GetType() != GeomAbs_Ellipse) return false;
    const gp_Elips e = c.Ellipse();
    if (e.MajorRadius() - e.MinorRadius() > join_gap) return false;
    *circle = gp_Circ(e.Position(), e.MajorRadius());
    return true;
}

// A loop of one whole circle moved out by distance: the circle about the same centre; null
// when no radius is left.
TopoDS_Wire offset_circle(gp_Circ circle, double distance)
{
    if (!(circle.Radius() + distance > join_gap)) return {};
    circle.SetRadius(circle.Radius() + distance);
    BRepBuilderAPI_MakeEdge edge(circle);
    return edge.IsDone() ? BRepBuilderAPI_MakeWire(edge.Edge()).Wire() : TopoDS_Wire();
}

// The corners of a loop of straight edges in order, in the plane's coordinates; empty when an
// edge is not straight.
std::vector<gp_XY> polygon_corners(const gp_Pln& plane, const TopoDS_Wire& loop)
{
    std::vector<gp_XY> corners;
    for (BRepTools_WireExplorer ex(loop); ex.More(); ex.Next()) {
        if (BRepAdaptor_Curve(ex.Current()).GetType() != GeomAbs_Line) return {};
        const gp_Vec v(plane.Location(), BRep_Tool::Pnt(ex.CurrentVertex()));
        corners.emplace_back(v.Dot(plane.XAxis().Direction()), v.Dot(plane.YAxis().Direction()));
    }
    return corners;
}

// A loop of straight edges moved out by distance: each side moved square to itself, the
// corners where neighbouring sides meet (the engine's planar offset is not safe on every
// loop). Null for other loops, or when a side turns round (the offset closes it).
TopoDS_Wire offset_polygon(const gp_Pln& plane, const TopoDS_Wire& loop, double distance)
{
    std::vector<gp_XY> c = polygon_corners(plane, loop);
    const size_t n = c.size();
    if (n < 3) return {};
    double twice_area = 0;
    for (size_t i = 0; i < n; ++i) twice_area += c[i] ^ c[(i + 1) % n];
    if (twice_area < 0) std::reverse(c.begin(), c.end());
    // Anticlockwise, a side from a to b has the outside on its right.
    const auto out = [&](size_t i) {
        gp_XY d = c[(i + 1) % n] - c[i];
        d.Normalize();
        return gp_XY(d.Y(), -d.X());
    };
    BRepBuilderAPI_MakePolygon polygon;
    std::vector<gp_XY> moved(n);
    for (size_t i = 0; i < n; ++i) {
        const gp_XY a = out((i + n - 1) % n), b = out(i);
        const double along = 1 + a * b;
        if (along < join_gap) return {}; // a side doubling back
        moved[i] = c[i] + (a + b) * (distance / along);
    }
    for (size_t i = 0; i < n; ++i) {
        if ((moved[(i + 1) % n] - moved[i]) * (c[(i + 1) % n] - c[i]) <= 0) return {};
        const gp_XY& m = moved[i];
        polygon.Add(plane.Location().Translated(gp_Vec(plane.XAxis().Direction()) * m.X() +
                                                gp_Vec(plane.YAxis().Direction()) * m.Y()));
    }
    polygon.Close();
    return polygon.IsDone() ? polygon.Wire() : TopoDS_Wire();
}

// The loop moved out of the region it bounds by distance (into it below 0); null for a loop
// of other curves, or when it collapses or turns inside out.
TopoDS_Wire offset_loop(const gp_Pln& plane, const TopoDS_Wire& loop, double distance)
{
    const TopoDS_Face face = loop_face(plane, loop);
    if (face.IsNull()) return {};
    gp_Circ circle;
    const TopoDS_Wire moved = whole_circle(loop, &circle) ? offset_circle(circle, distance)
                                                          : offset_polygon(plane, loop, distance);
    if (moved.IsNull()) return {};
    const TopoDS_Face after = loop_face(plane, moved);
    if (after.IsNull()) return {};
    const double was = signed_area(face), now = signed_area(after);
    if (!(now > join_gap * join_gap) || (distance > 0) != (now > was)) return {};
    return moved;
}

// Whether points along every edge of the loop lie inside the face.
bool loop_inside(const TopoDS_Face& face, const TopoDS_Wire& loop)
{
    constexpr int samples = 8;
    for (TopExp_Explorer ex(loop, TopAbs_EDGE); ex.More(); ex.Next()) {
        const BRepAdaptor_Curve c(TopoDS::Edge(ex.Current()));
        for (int i = 0; i < samples; ++i) {
            const double t =
                c.FirstParameter() + (c.LastParameter() - c.FirstParameter()) * i / samples;
            if (BRepClass_FaceClassifier(face, c.Value(t), join_gap).State() != TopAbs_IN)
                return false;
        }
    }
    return true;
}

// The profile's face with every loop moved out of it by distance in its plane (into it below
// 0): the outer loop out of its region, each hole into its own. Null when a loop cannot be
// moved or collapses, a hole leaves the outside, or the face is not valid.
TopoDS_Shape grown(const TopoDS_Face& face, double distance)
{
    const Handle(Geom_Plane) surface = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
    if (surface.IsNull()) return {};
    const gp_Pln plane = surface->Pln();
    const TopoDS_Wire outer = BRepTools::OuterWire(face);
    const TopoDS_Wire moved = offset_loop(plane, outer, distance);
    const TopoDS_Face whole = moved.IsNull() ? TopoDS_Face() : loop_face(plane, moved);
    if (whole.IsNull()) return {};
    BRepBuilderAPI_MakeFace make(BRep_Tool::Surface(whole), BRepTools::OuterWire(whole), true);
    for (TopExp_Explorer ex(face, TopAbs_WIRE); ex.More() && make.IsDone(); ex.Next()) {
        if (ex.Current().IsSame(outer)) continue;
        const TopoDS_Wire hole = offset_loop(plane, TopoDS::Wire(ex.Current()), -distance);
        // A hole grown out through the outside is no face either.
        if (hole.IsNull() || !loop_inside(whole, hole)) return {};
        make.Add(hole);
    }
    if (!make.IsDone()) return {};
    // The engine's repair turns the holes against the outside and gives the edges their curves
    // on the plane.
    ShapeFix_Face fix(make.Face());
    fix.FixOrientationMode() = 1;
    fix.Perform();
    const TopoDS_Face result = fix.Face();
    if (loop_count(result) != loop_count(face) || !BRepCheck_Analyzer(result).IsValid() ||
        !(signed_area(result) > join_gap * join_gap))
        return {};
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    b.Add(shell, result);
    return shell;
}

int offset_profile(int body, double distance)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    if (find_entity(body)->topo().body_type != KI_body_sheet) return KI_wrong_class;
    if (!std::isfinite(distance)) return KI_bad_argument;
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    const TopoDS_Shape profile = profile_of(body, shape);
    if (profile.IsNull()) return KI_profile_offset_failed;
    if (!planar(profile)) return KI_profile_not_planar;
    if (distance == 0) return 0;
    const TopoDS_Shape result = grown(TopoDS::Face(profile), distance);
    if (result.IsNull()) return KI_profile_offset_failed;
    Import_Sources sources;
    if (int code = capture_sources({body}, &sources)) return code;
    sources.trace = [](const TopoDS_Shape&, std::vector<TopoDS_Shape>*) {};
    int kept = 0;
    return replace_bodies_as_one({body}, result, &sources, &kept);
}

} // namespace

int kernel_offset_profile(int profile, double distance)
{
    Call c("kernel_offset_profile");
    c.in("profile", profile).in("distance", distance);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return offset_profile(profile, distance); }, KI_profile_offset_failed);
    return c.code();
}

int kernel_sweep_along_guide(int profile, int n_curves, const int* curves, int attitude, double gap)
{
    Call c("kernel_sweep_along_guide");
    if (!c.check(curves)) return c.code();
    c.in("profile", profile).in("curves", curves, n_curves < 0 ? 0 : n_curves);
    c.in("attitude", attitude).in("gap", gap);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return sweep(profile, n_curves, curves, attitude, gap); },
          KI_sweep_failed);
    return c.code();
}
