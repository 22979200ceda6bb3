// Sheets from curves on a surface: CRSPTC CRTSFA.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBuilderAPI_MakeEdge.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <GProp_GProps.hxx>
#include <Geom2d_BoundedCurve.hxx>
#include <Geom2d_TrimmedCurve.hxx>
#include <GeomProjLib.hxx>
#include <Precision.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Wire.hxx>

#include <cmath>

using namespace kernel;

namespace {

// The largest distance between a curve and its image through a (u, v) curve.
double deviation(const Handle(Geom_Curve) & c, const Handle(Geom2d_Curve) & uv,
                 const Handle(Geom_Surface) & s, double t0, double t1)
{
    double worst = 0;
    for (int i = 0; i <= 8; ++i) {
        const double t = t0 + (t1 - t0) * i / 8;
        const gp_Pnt2d p = uv->Value(t);
        worst = std::max(worst, c->Value(t).Distance(s->Value(p.X(), p.Y())));
    }
    return worst;
}

int project(int surface, int curve, double tol, int* ncurves, int* list)
{
    int code = 0;
    const Geometry* s = need_surface(surface, &code);
    if (s == nullptr) return code;
    const Geometry* g = need_curve(curve, &code);
    if (g == nullptr) return code;
    if (g->curve.IsNull()) return KI_wrong_class;
    if (!(tol > 0) || !std::isfinite(tol)) return KI_bad_tolerance;
    double t0 = 0, t1 = 0;
    curve_range(g->curve, &t0, &t1);
    double reached = tol;
    Handle(Geom2d_Curve) uv = GeomProjLib::Curve2d(g->curve, t0, t1, s->surface, reached);
    if (uv.IsNull()) return KI_failed_to_create_sp;
    // The sp-curve spans what the curve spans, even where the projection is a line.
    if (Handle(Geom2d_BoundedCurve)::DownCast(uv).IsNull())
        uv = new Geom2d_TrimmedCurve(uv, t0, t1);
    // A curve off the surface is no curve in it, whatever the approximation.
    if (deviation(g->curve, uv, s->surface, t0, t1) > 1e-4) return KI_not_on_surface;
    *ncurves = 1;
    *list = make_tag_list({add_spcurve(surface, uv)});
    return 0;
}

struct Sheet_Result {
    int state = KI_face_ok;
    TopoDS_Face face;
};

// An edge along a (u, v) curve of the surface (or a space curve projected).
TopoDS_Edge edge_of(const Geometry& g, const Handle(Geom_Surface) & s, double tol)
{
    Handle(Geom2d_Curve) uv = g.curve2d;
    if (uv.IsNull()) {
        double t0 = 0, t1 = 0, reached = tol;
        curve_range(g.curve, &t0, &t1);
        uv = GeomProjLib::Curve2d(g.curve, t0, t1, s, reached);
        if (uv.IsNull()) return TopoDS_Edge();
    }
    double f = 0, l = 0;
    curve2d_range(uv, &f, &l);
    BRepBuilderAPI_MakeEdge make(uv, s, f, l);
    if (!make.IsDone()) return TopoDS_Edge();
    TopoDS_Edge e = make.Edge();
    BRepLib::BuildCurves3d(e, Precision::Confusion());
    return e;
}

double edge_length(const TopoDS_Edge& e)
{
    GProp_GProps props;
    BRepGProp::LinearProperties(e, props);
    return props.Mass();
}

// A loop of edges joined end to start; false when a gap is beyond 10 etol.
bool join_loop(std::vector<TopoDS_Edge>& edges, const TopoDS_Face& face, double etol,
               TopoDS_Wire* wire)
{
    double worst = 0;
    for (size_t i = 0; i < edges.size(); ++i) {
        const gp_Pnt a = BRep_Tool::Pnt(TopExp::LastVertex(edges[i], true));
        const gp_Pnt b = BRep_Tool::Pnt(TopExp::FirstVertex(edges[(i + 1) % edges.size()], true));
        worst = std::max(worst, a.Distance(b));
    }
    if (worst > 10 * etol) return false;
    BRep_Builder b;
    b.MakeWire(*wire);
    for (const TopoDS_Edge& e : edges) b.Add(*wire, e);
    ShapeFix_Wire fix(*wire, face, Precision::Confusion());
    fix.ClosedWireMode() = true;
    fix.FixConnected(std::max(worst * 1.01, Precision::Confusion()));
    *wire = fix.Wire();
    return true;
}

// The face of a surface bounded by loops of curves, with its state.
Sheet_Result make_sheet(int surface, const std::vector<std::vector<int>>& loops, double etol)
{
    Sheet_Result r;
    const Handle(Geom_Surface) s = find_entity(surface)->geom().surface;
    BRep_Builder b;
    b.MakeFace(r.face, s, Precision::Confusion());
    bool any = false, joined = true;
    for (const std::vector<int>& loop : loops) {
        std::vector<TopoDS_Edge> edges;
        for (int c : loop) {
            TopoDS_Edge e = edge_of(find_entity(c)->geom(), s, etol);
            if (e.IsNull()) return {KI_face_loops_senseless, {}};
            if (edge_length(e) >= etol) edges.push_back(e); // shorter than etol: nothing
        }
        if (edges.empty()) continue;
        any = true;
        TopoDS_Wire wire;
        if (!join_loop(edges, r.face, etol, &wire))
            joined = false;
        else
            b.Add(r.face, wire);
    }
    if (!any) return {KI_face_redundant, {}};
    if (!joined) return {KI_face_loops_senseless, {}};
    GProp_GProps area;
    BRepGProp::SurfaceProperties(r.face, area);
    if (area.Mass() < 0) { // the loops ran backwards: the face is what they enclose
        TopoDS_Face turned;
        b.MakeFace(turned, s, Precision::Confusion());
        for (TopoDS_Iterator it(r.face); it.More(); it.Next()) b.Add(turned, it.Value().Reversed());
        r.face = turned;
    }
    BRepCheck_Analyzer check(r.face);
    if (!check.IsValid()) r.state = KI_face_bad_loops;
    return r;
}

int read_loops(int surface, int lists, std::vector<std::vector<int>>* loops)
{
    const List* outer = nullptr;
    if (int code = need_list(lists, KI_list_tags, &outer)) return code;
    for (int l : outer->ints) {
        const List* inner = nullptr;
        if (int code = need_list(l, KI_list_tags, &inner)) return code;
        for (int c : inner->ints) {
            int code = 0;
            const Geometry* g = need_curve(c, &code);
            if (g == nullptr) return code;
            if (!g->curve2d.IsNull() && g->surface_tag != surface) return KI_incompatible_curves;
        }
        loops->push_back(inner->ints);
    }
    return loops->empty() ? KI_bad_argument : 0;
}

// Each fin of the face keeps its curve in the surface's parameters as an sp-curve of its own,
// running in the fin's direction.
void keep_fin_spcurves(int surface, int face)
{
    for (int loop : children_of(face))
        for (int fin : children_of(loop)) {
            const Entity* e = find_entity(fin);
            if (e == nullptr || e->cls != KI_class_fin || e->topo().pcurve.IsNull()) continue;
            const Topology& t = e->topo();
            Handle(Geom2d_Curve) c =
                new Geom2d_TrimmedCurve(t.pcurve, t.pcurve_first, t.pcurve_last);
            if (!t.children.empty() && t.children[0].sense < 0) c = c->Reversed();
            const int spcurve = add_spcurve(surface, c);
            edit_entity(fin)->topo().geometry = spcurve;
        }
}

int trimmed_sheet(int surface, int lists, double etol, double ftol, int option, int keep_spcurves,
                  int* body, int* face, int* state)
{
    int code = 0;
    if (need_surface(surface, &code) == nullptr) return code;
    if (!(etol > 0) || !(ftol > 0) || !std::isfinite(etol) || !std::isfinite(ftol))
        return KI_bad_tolerance;
    if (option != KI_crtsfa_repair) return KI_bad_argument;
    std::vector<std::vector<int>> loops;
    if ((code = read_loops(surface, lists, &loops))) return code;
    const Sheet_Result r = make_sheet(surface, loops, etol);
    *state = r.state;
    *body = *face = 0;
    if (r.state == KI_face_redundant) return 0;
    if (r.state != KI_face_ok) return KI_unsuitable_loop;
    BRep_Builder b;
    TopoDS_Shell shell;
    b.MakeShell(shell);
    b.Add(shell, r.face);
    Import_Sources sources;
    sources.known[find_entity(surface)->geom().surface.get()] = surface;
    if ((code = import_shape(shell, 0, &sources, body))) return code;
    for (const auto& [tag, part] : find_entity(*body)->topo().cache->parts)
        if (part.ShapeType() == TopAbs_FACE) *face = tag;
    if (keep_spcurves == 1) keep_fin_spcurves(surface, *face);
    return 0;
}

} // namespace

void CRSPTC(const int* surface, const int* curve, const double* tolerance, const int* flag,
            int* ncurves, int* curves, int* ifail)
{
    Call c("CRSPTC", ifail);
    if (!c.check(surface, curve, tolerance, flag, ncurves, curves)) return;
    c.in("surface", *surface).in("curve", *curve).in("tolerance", *tolerance).in("flag", *flag);
    if (!c.proceed()) return;
    c.run([&]() -> int { return project(*surface, *curve, *tolerance, ncurves, curves); },
          KI_failed_to_create_sp);
    c.out("ncurves", *ncurves).out("curves", *curves);
}

void CRTSFA(const int* surface, const int* spcurve_flag, const int* loops, const double* etol,
            const double* ftol, const int* check, const int* option, int* body, int* face,
            int* state, int* ifail)
{
    Call c("CRTSFA", ifail);
    if (!c.check(surface, spcurve_flag, loops, etol, ftol, check, option, body, face, state))
        return;
    c.in("surface", *surface).in("spcurve_flag", *spcurve_flag).in("loops", *loops);
    c.in("etol", *etol).in("ftol", *ftol).in("check", *check).in("option", *option);
    if (!c.proceed()) return;
    // A failed face keeps its state for the caller: the state is set on every road.
    *state = 0;
    const int code = c.run(
        [&]() -> int {
            // An injected state comes with the ifail its identifier names (0 unless given), as a
            // face that fails its check comes with one.
            if (const Fault_Entry* f = c.injected(); f != nullptr && f->kind == Fault_Kind::state) {
                *state = f->code;
                *body = *face = 0;
                return f->identifier;
            }
            return trimmed_sheet(*surface, *loops, *etol, *ftol, *option, *spcurve_flag, body, face,
                                 state);
        },
        KI_unsuitable_loop);
    c.out("body", *body).out("face", *face).out("state", *state);
    (void)code;
}
