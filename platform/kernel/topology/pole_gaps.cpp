#include "platform/kernel/topology/pole_gaps.h"

#include "platform/kernel/topology/face_seams.h"

#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_Surface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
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

} // namespace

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
