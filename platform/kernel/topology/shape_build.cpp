// The graph of a body turned into an Open CASCADE shape.
#include "platform/kernel/core/access.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/face_seams.h"
#include "platform/kernel/topology/pole_gaps.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <Precision.hxx>
#include <ShapeFix_Edge.hxx>
#include <ShapeFix_Wire.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>

#include <algorithm>
#include <map>
#include <set>

namespace kernel {
namespace {

// Lifts a tolerance to at least the engine's own 1e-7. The importer records -1 for an exact
// entity, which becomes 1e-7 here, while a recorded 5e-6 stays.
double shape_tolerance(double tolerance)
{
    return tolerance > Precision::Confusion() ? tolerance : Precision::Confusion();
}

// Builds engine shapes from graph entities, keeping each under its tag in parts so that neighbours
// share it. Calls go upwards: vertices, then edges, then faces, because wire() takes its edges
// from parts and skips those it doesn't find. Only edge() sets code, and the caller must look at
// it after each edge.
struct Builder {
    BRep_Builder b;
    std::map<int, TopoDS_Shape> parts;
    std::set<const Geom_Surface*> periodic_surfaces; // those a face built so far lies on
    int code = 0;

    // The tag must be one that exists, since the result is used without a test.
    const Entity& entity(int tag) { return *find_entity(tag); }
    // Uses find rather than the index operator, so asking for a tag that was not built gives a
    // null shape and adds no empty entry to parts.
    TopoDS_Shape part(int tag) const
    {
        const auto it = parts.find(tag);
        return it == parts.end() ? TopoDS_Shape() : it->second;
    }
    // Null both when the entity has no geometry and when its tag leads to something other than a
    // geometry record.
    const Geometry* geometry(int tag)
    {
        const Entity* g = find_entity(geometry_of(tag));
        return g != nullptr && g->is_geometry() ? &g->geom() : nullptr;
    }

    void vertex(int tag);
    void edge(int tag);
    void face(int tag);
    Handle(Geom_Surface) face_surface(const Handle(Geom_Surface) & surface);
    TopoDS_Wire wire(int loop, bool reversed);
    void pcurves(int face_tag, const TopoDS_Face& face, bool reversed,
                 const std::vector<TopoDS_Wire>& wires);
    void plane_pcurves(const TopoDS_Face& face);
};

void Builder::vertex(int tag)
{
    const Geometry* g = geometry(tag);
    if (g == nullptr) return; // a vertex without a point: its edges place it
    TopoDS_Vertex v;
    b.MakeVertex(v, g->point, shape_tolerance(entity(tag).topo().tolerance));
    parts[tag] = v;
}

// On failure sets code and leaves the edge out of parts. Vertices that have points should be in
// parts already, or they get replaced by ones placed on the curve.
void Builder::edge(int tag)
{
    const Topology& t = entity(tag).topo();
    const Geometry* g = geometry(tag);
    Handle(Geom_Curve) curve = g == nullptr ? Handle(Geom_Curve)() : curve_3d(*g);
    // A curve alone is not enough: the ends below are read from the edge's vertices, so at least
    // one is required.
    if (curve.IsNull() || t.children.empty()) {
        code = KI_missing_geom;
        return;
    }
    // The engine's edge runs with its curve's growing parameter, so an edge of the opposite sense
    // gets a reversed curve. Reversed() returns a new curve and leaves the one in the geometry
    // record as it is.
    if (t.geom_sense == 0) curve = curve->Reversed();
    // A closed edge has one child, as add_edge in the importer stores it, so front and back are
    // the same vertex and closed comes out true.
    const int v0 = t.children.front().tag, v1 = t.children.back().tag;
    const bool closed = v0 == v1;
    double t0 = curve->FirstParameter(), t1 = curve->LastParameter();
    const Geometry* p0 = geometry(v0);
    const Geometry* p1 = geometry(v1);
    // An end whose vertex has no point falls back on the curve's own end.
    const gp_Pnt a = p0 ? p0->point : curve->Value(t0), z = p1 ? p1->point : curve->Value(t1);
    // The parameters go in as the curve's whole range and come back as the stretch between the two
    // points; they are used for the missing vertices and the edge's range below.
    if (!curve_span(curve, a, z, closed, &t0, &t1)) {
        code = KI_bad_geom_topol;
        return;
    }
    // For a closed edge both turns of the loop name one vertex: the first places it at t0 and the
    // second finds it there.
    for (int v : {v0, v1})
        if (parts.count(v) == 0) { // place a vertex without a point at the curve's end
            TopoDS_Vertex vx;
            b.MakeVertex(vx, curve->Value(v == v0 ? t0 : t1), Precision::Confusion());
            parts[v] = vx;
        }
    TopoDS_Edge e;
    b.MakeEdge(e, curve, shape_tolerance(t.tolerance));
    // The engine tells an edge's start from its end by orientation, forward and reversed. A closed
    // edge therefore holds the same vertex twice, once each way.
    TopoDS_Vertex first = TopoDS::Vertex(parts[v0]), last = TopoDS::Vertex(parts[v1]);
    b.Add(e, first.Oriented(TopAbs_FORWARD));
    b.Add(e, last.Oriented(TopAbs_REVERSED));
    b.Range(e, t0, t1);
    parts[tag] = e;
}

// Puts the loop's edges together in the order of its fins. Children that are not fins, and edges
// that were not built, are passed over.
TopoDS_Wire Builder::wire(int loop, bool reversed)
{
    TopoDS_Wire w;
    b.MakeWire(w);
    for (const Child& c : entity(loop).topo().children) {
        const Entity& child = entity(c.tag);
        if (child.cls != KI_class_fin) continue;
        // A fin's first child is its edge, and the sign of the sense tells which way the loop runs
        // along it.
        const Child& use = child.topo().children.front();
        const TopoDS_Shape e = part(use.tag);
        if (e.IsNull()) continue;
        b.Add(w, e.Oriented(use.sense > 0 ? TopAbs_FORWARD : TopAbs_REVERSED));
    }
    w.Closed(true);
    // face() builds every face forward on its surface and turns it at the end. For a reversed face
    // the wire is turned here so that the two cancel: a fin of sense 1 is forward in w, reversed
    // in the face as built, and forward again in the finished face.
    return reversed ? TopoDS::Wire(w.Reversed()) : w;
}

void Builder::face(int tag)
{
    const Geometry* g = geometry(tag);
    if (g == nullptr || g->surface.IsNull()) return; // a face without surface is left out
    const Topology& t = entity(tag).topo();
    const bool reversed = t.geom_sense == 0;
    TopoDS_Face f;
    b.MakeFace(f, face_surface(g->surface), Precision::Confusion());
    std::vector<TopoDS_Wire> wires;
    for (const Child& loop : t.children) {
        const Topology& lt = entity(loop.tag).topo();
        // A loop that starts with a vertex has no edges to make a wire of; its vertex goes
        // straight into the face as an internal one.
        if (!lt.children.empty() && entity(lt.children[0].tag).cls == KI_class_vertex) {
            const TopoDS_Shape v = part(lt.children[0].tag);
            if (!v.IsNull()) b.Add(f, v.Oriented(TopAbs_INTERNAL));
            continue;
        }
        TopoDS_Wire w = wire(loop.tag, reversed);
        b.Add(f, w);
        wires.push_back(w);
    }
    // The order matters: the (u,v) curves are made first, on the forward face, because
    // close_pole_gaps looks for its gaps in them. Only the finished face is turned.
    pcurves(tag, f, reversed, wires);
    f = close_face_seam(add_pole_edges(f));
    f = close_pole_gaps(f);
    parts[tag] = reversed ? f.Reversed() : f;
}

// The engine keeps one (u,v) curve of an edge per surface: two faces of one periodic surface
// (hemispheres, the halves of a torus) whose shared edges lie a period apart in each, each need a
// surface of their own.
Handle(Geom_Surface) Builder::face_surface(const Handle(Geom_Surface) & surface)
{
    if (!surface->IsUPeriodic() && !surface->IsVPeriodic()) return surface;
    // The first face on a periodic surface takes the record's own surface, each later one a fresh
    // copy. Copies need no entry in the set, as no other face is given them.
    if (periodic_surfaces.insert(surface.get()).second) return surface;
    return Handle(Geom_Surface)::DownCast(surface->Copy());
}

// The (u,v) curves of a plane face's edges, kept: the engine would make them again from the
// edges' curves each time it is asked (the check asks several times per edge and face).
void Builder::plane_pcurves(const TopoDS_Face& face)
{
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        double f = 0, l = 0;
        // For a plane the engine computes this curve when the edge has none stored; UpdateEdge
        // then stores it for later calls.
        const Handle(Geom2d_Curve) c = BRep_Tool::CurveOnSurface(e, face, f, l);
        if (!c.IsNull()) b.UpdateEdge(e, c, face, BRep_Tool::Tolerance(e));
    }
}

// Each edge's (u,v) curve projected to the tolerance the edge holds, a seam's pair at once: one
// finer than that only has more spans, which every later check and measure of the face walks.
void project_pcurves(const TopoDS_Face& face)
{
    // Keyed by the underlying TShape, which the forward and the reversed use of one edge have in
    // common.
    std::map<const TopoDS_TShape*, int> uses; // an edge used twice by the face is its seam
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next())
        ++uses[x.Current().TShape().get()];
    ShapeFix_Edge fix;
    for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
        const TopoDS_Edge& e = TopoDS::Edge(x.Current());
        // A degenerate edge has no curve in space to project. IsClosed is true once the edge has
        // its pair of curves on this face, so the second visit to a seam stops here.
        if (BRep_Tool::Degenerated(e) || BRep_Tool::IsClosed(e, face)) continue;
        double f = 0, l = 0;
        if (!BRep_Tool::CurveOnSurface(e, face, f, l).IsNull()) continue;
        const double tol = std::max(BRep_Tool::Tolerance(e), Precision::Confusion());
        // The third argument marks a seam, for which both curves are added in this one call.
        fix.FixAddPCurve(e, face, uses[e.TShape().get()] > 1, tol);
    }
}

// Parameter curves: the fins' own where known; planes' made once; projected else.
void Builder::pcurves(int face_tag, const TopoDS_Face& face, bool reversed,
                      const std::vector<TopoDS_Wire>& wires)
{
    const Handle(Geom_Surface) s = BRep_Tool::Surface(face);
    if (!Handle(Geom_Plane)::DownCast(s).IsNull()) {
        plane_pcurves(face);
        return;
    }
    // It takes only one fin without a curve to send the whole face to projection; known and
    // projected curves are not mixed.
    bool all_known = true;
    std::map<int, std::vector<int>> fins_by_edge;
    for (const Child& loop : entity(face_tag).topo().children)
        for (const Child& c : entity(loop.tag).topo().children) {
            const Entity& fin = entity(c.tag);
            if (fin.cls != KI_class_fin) continue;
            // Two fins under one edge mean that the face uses the edge on both sides, as a seam.
            fins_by_edge[fin.topo().children[0].tag].push_back(c.tag);
            if (fin.topo().pcurve.IsNull()) all_known = false;
        }
    if (all_known) {
        for (const auto& [edge, fins] : fins_by_edge) {
            const TopoDS_Edge e = TopoDS::Edge(parts[edge]);
            const double tol = BRep_Tool::Tolerance(e);
            const Topology& f0 = entity(fins[0]).topo();
            if (fins.size() == 1) {
                b.UpdateEdge(e, f0.pcurve, face, tol);
            } else {
                // A seam: the pcurve of the edge's forward use (in the face as
                // built, before a reversed face is turned) first.
                const Topology& f1 = entity(fins[1]).topo();
                // The engine takes the first curve of a pair for the forward use. With f0 of sense
                // 1 on an unreversed face, f0 comes first; on a reversed face wire() has turned
                // that use round, so f1 comes first.
                const bool first_forward = (f0.children[0].sense > 0) != reversed;
                b.UpdateEdge(e, first_forward ? f0.pcurve : f1.pcurve,
                             first_forward ? f1.pcurve : f0.pcurve, face, tol);
            }
        }
        return;
    }
    // Runs before the wire fixer, which would otherwise make the missing curves itself at its own
    // precision. The straightening follows last, on curves that are complete; faces whose fins had
    // curves have returned above and keep them unchanged.
    project_pcurves(face);
    for (const TopoDS_Wire& w : wires) {
        ShapeFix_Wire fix(w, face, Precision::Confusion());
        fix.FixEdgeCurves();
    }
    straighten_pole_pcurves(face);
}

} // namespace

// Gives a null shape for a tag the cache does not hold, such as a face without a surface.
TopoDS_Shape part_shape(const Shape_Cache& cache, int tag)
{
    const auto it = cache.parts.find(tag);
    return it == cache.parts.end() ? TopoDS_Shape() : it->second;
}

namespace {

// Gathers the built faces into shells, and the shells of all regions into one solid for a solid
// body, or into a compound for other bodies. Each shell is also entered in parts under its tag.
TopoDS_Shape assemble(Builder& s, int body, const Topology& bt)
{
    TopoDS_Compound compound;
    s.b.MakeCompound(compound);
    TopoDS_Solid solid;
    s.b.MakeSolid(solid);
    bool has_shells = false;
    for (int region : regions_of(body))
        for (int shell : children_of(region)) {
            // a wire's or minimum body's shell holds no faces: the body's edges make its shape
            if (children_of(shell).empty()) continue;
            TopoDS_Shell sh;
            s.b.MakeShell(sh);
            for (int f : children_of(shell))
                if (!s.part(f).IsNull()) s.b.Add(sh, s.part(f));
            // The flag follows the body's type; the shell's edges are not examined for it.
            sh.Closed(bt.body_type == KI_body_solid);
            s.parts[shell] = sh;
            if (bt.body_type == KI_body_solid)
                s.b.Add(solid, sh);
            else
                s.b.Add(compound, sh);
            has_shells = true;
        }
    if (bt.body_type == KI_body_solid) return solid;
    if (!has_shells) {
        // Reached when no shell had faces. Loose vertices are added only when the body has no
        // edges, since otherwise they come in with their edges.
        for (int e : bt.edges)
            if (!s.part(e).IsNull()) s.b.Add(compound, s.part(e));
        if (bt.edges.empty())
            for (int v : bt.vertices)
                if (!s.part(v).IsNull()) s.b.Add(compound, s.part(v));
    }
    return compound;
}

} // namespace

// Builds one face with just the edges and vertices that bound it. The result is not cached, and it
// shares no vertices or edges with the body's cached shape, because it has a Builder of its own.
int face_alone_shape(int face, TopoDS_Shape* shape)
{
    const Entity* f = find_entity(face);
    if (f == nullptr) return KI_bad_tag;
    if (f->cls != KI_class_face) return KI_wrong_class;
    Builder s;
    for (const Child& loop : f->topo().children)
        for (const Child& c : s.entity(loop.tag).topo().children) {
            const Entity& child = s.entity(c.tag);
            if (child.cls == KI_class_vertex) {
                if (s.parts.count(c.tag) == 0) s.vertex(c.tag);
                continue;
            }
            if (child.cls != KI_class_fin) continue;
            const int edge = child.topo().children.front().tag;
            // A seam brings two fins of one edge; building it again would give the two uses
            // different edges.
            if (s.parts.count(edge) != 0) continue;
            for (int v : children_of(edge))
                if (s.parts.count(v) == 0) s.vertex(v);
            s.edge(edge);
            if (s.code != 0) return s.code;
        }
    s.face(face);
    *shape = s.part(face);
    // The face stays null when it has no surface, which is reported here as missing geometry.
    return shape->IsNull() ? KI_missing_geom : 0;
}

// Returns the body's cached shape, or builds and caches it. An edge that fails ends the build with
// its code before anything is stored on the body.
int body_shape(int body, std::shared_ptr<const Shape_Cache>* shape)
{
    const Entity* b = find_entity(body);
    if (b == nullptr) return KI_bad_tag;
    if (b->cls != KI_class_body) return KI_wrong_class;
    // Import leaves a cache too, so an imported body gets the engine's own shape back here and is
    // not rebuilt.
    if (b->topo().cache) {
        *shape = b->topo().cache;
        return 0;
    }
    Builder s;
    const Topology bt = b->topo();
    for (int v : bt.vertices) s.vertex(v);
    for (int e : bt.edges) {
        s.edge(e);
        if (s.code != 0) return s.code;
    }
    // Faces without a surface raise no error here; they are simply missing from their shells.
    for (int f : faces_of(body)) s.face(f);
    auto cache = std::make_shared<Shape_Cache>();
    cache->shape = assemble(s, body, bt);
    // The body's own tag leads to the whole shape. This has to be entered before parts is moved
    // into the cache.
    s.parts[body] = cache->shape;
    cache->parts = std::move(s.parts);
    edit_entity(body)->topo().cache = cache;
    *shape = cache;
    return 0;
}

} // namespace kernel
