#include "platform/kernel/topology/pole_gaps.h"

#include "platform/kernel/topology/face_seams.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_BSplineCurve.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_Surface.hxx>
#include <TColStd_Array1OfInteger.hxx>
#include <TColStd_Array1OfReal.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kernel {
namespace {

// Gaps in (u,v) smaller than this are none.
constexpr double uv_gap = 1e-9;

struct Use {
    TopoDS_Edge edge; // oriented as the wire uses it in the face
    gp_Pnt2d start, end;
    bool known = false;
};

// The uses of a wire in the order it runs.
std::vector<Use> uses_of(const TopoDS_Face& face, const TopoDS_Wire& wire)
{
    std::vector<Use> uses;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_EDGE) continue;
        Use u;
        u.edge = TopoDS::Edge(it.Value());
        double first = 0, last = 0;
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(u.edge, face, first, last);
        if (!c.IsNull()) {
            const bool forward = u.edge.Orientation() != TopAbs_REVERSED;
            u.start = c->Value(forward ? first : last);
            u.end = c->Value(forward ? last : first);
            u.known = true;
        }
        uses.push_back(u);
    }
    if (wire.Orientation() == TopAbs_REVERSED) std::reverse(uses.begin(), uses.end());
    return uses;
}

// The gap from one use's end to the next one's start is a pole: one vertex, a stretch along one
// parameter, across a point the surface closes to.
bool is_pole_gap(const Handle(Geom_Surface) & surface, const Use& a, const Use& b)
{
    if (!a.known || !b.known || a.end.Distance(b.start) < uv_gap) return false;
    if (!TopExp::LastVertex(a.edge, true).IsSame(TopExp::FirstVertex(b.edge, true))) return false;
    const bool along_u = std::fabs(a.end.Y() - b.start.Y()) < uv_gap;
    const bool along_v = std::fabs(a.end.X() - b.start.X()) < uv_gap;
    if (along_u == along_v) return false;
    return uv_gap_is_pole(surface, a.end, b.start);
}

TopoDS_Edge pole_edge(const TopoDS_Face& face, const Use& a, const Use& b)
{
    BRep_Builder builder;
    TopoDS_Edge e;
    builder.MakeEdge(e);
    const gp_Vec2d run(a.end, b.start);
    builder.UpdateEdge(e, new Geom2d_Line(a.end, gp_Dir2d(run)), face, Precision::Confusion());
    builder.Range(e, face, 0, run.Magnitude());
    builder.Degenerated(e, true);
    const TopoDS_Vertex pole = TopExp::LastVertex(a.edge, true);
    builder.Add(e, pole.Oriented(TopAbs_FORWARD));
    builder.Add(e, pole.Oriented(TopAbs_REVERSED));
    return e;
}

// The wire with its pole edges, or a null wire when it has no gap at a pole.
TopoDS_Wire closed_wire(const TopoDS_Face& face, const Handle(Geom_Surface) & surface,
                        const TopoDS_Wire& wire)
{
    const std::vector<Use> uses = uses_of(face, wire);
    BRep_Builder builder;
    TopoDS_Wire out;
    builder.MakeWire(out);
    bool changed = false;
    for (size_t i = 0; i < uses.size(); ++i) {
        builder.Add(out, uses[i].edge);
        const Use& next = uses[(i + 1) % uses.size()];
        if (!is_pole_gap(surface, uses[i], next)) continue;
        builder.Add(out, pole_edge(face, uses[i], next));
        changed = true;
    }
    if (!changed) return TopoDS_Wire();
    out.Closed(true);
    return out;
}

// A step along a parameter that tells a pole from a point the surface merely moves slowly at.
constexpr double POLE_PROBE = 0.01;
// Points of an edge's curve its (u,v) curve is measured against.
constexpr int FIT_SAMPLES = 32;
// A (u,v) end moved less than this is where it was.
constexpr double UV_MOVE = 1e-12;

// Whether the free parameter at p is u (0) or v (1) because p is at a pole; -1 when p is none.
int pole_parameter(const Handle(Geom_Surface) & surface, const gp_Pnt2d& p)
{
    double bounds[4];
    surface->Bounds(bounds[0], bounds[1], bounds[2], bounds[3]);
    for (int d : {0, 1}) {
        // Probed inwards: a step past a side of a B-spline is its extension, not the surface.
        const double step =
            p.Coord(d + 1) + POLE_PROBE > bounds[2 * d + 1] ? -POLE_PROBE : POLE_PROBE;
        gp_Pnt2d q = p;
        q.SetCoord(d + 1, p.Coord(d + 1) + step);
        if (uv_gap_is_pole(surface, p, q)) return d;
    }
    return -1;
}

// The farthest the (u,v) curve over [first, last] strays from the edge's curve in space.
double stray(const Handle(Geom_Surface) & surface, const Handle(Geom2d_Curve) & uv,
             const Handle(Geom_Curve) & curve, double first, double last)
{
    double far = 0;
    for (int k = 0; k <= FIT_SAMPLES; ++k) {
        const double t = first + (last - first) * k / FIT_SAMPLES;
        const gp_Pnt2d q = uv->Value(t);
        far = std::max(far, surface->Value(q.X(), q.Y()).Distance(curve->Value(t)));
    }
    return far;
}

// The straight (u,v) curve from a at first to b at last: a line where its length is the range
// (the parameter then runs as the projected line's did), else a line of degree 1 in t.
Handle(Geom2d_Curve) straight(const gp_Pnt2d& a, const gp_Pnt2d& b, double first, double last)
{
    const double length = a.Distance(b);
    if (std::fabs(length - (last - first)) <= UV_MOVE * std::max(1.0, last - first)) {
        const gp_Dir2d d(gp_Vec2d(a, b));
        return new Geom2d_Line(gp_Pnt2d(a.XY() - d.XY() * first), d);
    }
    TColgp_Array1OfPnt2d poles(1, 2);
    poles(1) = a;
    poles(2) = b;
    TColStd_Array1OfReal knots(1, 2);
    knots(1) = first;
    knots(2) = last;
    TColStd_Array1OfInteger mults(1, 2);
    mults.Init(2);
    return new Geom2d_BSplineCurve(poles, knots, mults, 1);
}

// The edge's (u,v) curve as the line through its far end and the edge's middle (projected
// exactly) to where that meets the pole; false when nothing is to change or the line would lie
// no nearer the edge's curve (a curve that bends on its way to the pole).
bool straightened(const TopoDS_Edge& e, const TopoDS_Face& face,
                  const Handle(Geom_Surface) & surface, Handle(Geom2d_Curve) * out)
{
    double first = 0, last = 0, cf = 0, cl = 0;
    const Handle(Geom2d_Curve) uv = BRep_Tool::CurveOnSurface(e, face, first, last);
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(e, cf, cl);
    if (uv.IsNull() || curve.IsNull() || last <= first) return false;
    // The edge's middle found by the 3D curve's own parameter: only where the two run alike.
    if (std::fabs(cf - first) > UV_MOVE || std::fabs(cl - last) > UV_MOVE) return false;
    gp_Pnt2d ends[2] = {uv->Value(first), uv->Value(last)};
    const int free[2] = {pole_parameter(surface, ends[0]), pole_parameter(surface, ends[1])};
    if ((free[0] < 0) == (free[1] < 0)) return false; // no pole end, or two
    const int pole = free[0] >= 0 ? 0 : 1, d = free[pole];
    const gp_Pnt2d far = ends[1 - pole];
    const double mid = (first + last) / 2;
    Handle(ShapeAnalysis_Surface) analysis = new ShapeAnalysis_Surface(surface);
    const gp_Pnt2d m =
        analysis->NextValueOfUV(uv->Value(mid), curve->Value(mid), Precision::Confusion() * 1e-3);
    const int fixed = 1 - d; // the parameter the pole end keeps
    const double run = m.Coord(fixed + 1) - far.Coord(fixed + 1);
    if (std::fabs(run) <= UV_MOVE) return false;
    const double ratio = (ends[pole].Coord(fixed + 1) - far.Coord(fixed + 1)) / run;
    const double at = far.Coord(d + 1) + (m.Coord(d + 1) - far.Coord(d + 1)) * ratio;
    if (std::fabs(at - ends[pole].Coord(d + 1)) <= UV_MOVE) return false;
    ends[pole].SetCoord(d + 1, at);
    const Handle(Geom2d_Curve) line = straight(ends[0], ends[1], first, last);
    if (stray(surface, line, curve, first, last) >= stray(surface, uv, curve, first, last))
        return false;
    *out = line;
    return true;
}

} // namespace

void straighten_pole_pcurves(const TopoDS_Face& face)
{
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull()) return;
    BRep_Builder builder;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        if (BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, face)) continue;
        Handle(Geom2d_Curve) line;
        if (!straightened(e, face, surface, &line)) continue;
        double first = 0, last = 0;
        BRep_Tool::Range(e, face, first, last);
        builder.UpdateEdge(e, line, face, BRep_Tool::Tolerance(e));
        builder.Range(e, face, first, last);
    }
}

TopoDS_Face close_pole_gaps(const TopoDS_Face& face)
{
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(face);
    if (surface.IsNull()) return face;
    std::vector<TopoDS_Shape> parts;
    bool changed = false;
    for (TopoDS_Iterator it(face); it.More(); it.Next()) {
        if (it.Value().ShapeType() == TopAbs_WIRE) {
            const TopoDS_Wire w = closed_wire(face, surface, TopoDS::Wire(it.Value()));
            changed = changed || !w.IsNull();
            parts.push_back(w.IsNull() ? it.Value() : w);
        } else {
            parts.push_back(it.Value());
        }
    }
    if (!changed) return face;
    BRep_Builder builder;
    TopoDS_Face out = TopoDS::Face(face.EmptyCopied());
    for (const TopoDS_Shape& s : parts) builder.Add(out, s);
    return out;
}

} // namespace kernel
