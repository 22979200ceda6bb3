// An algorithm's result turned back into the graph, through its history.
#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepClass3d.hxx>
#include <BRepLib.hxx>
#include <BRepTools_WireExplorer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <Standard_Transient.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopLoc_Location.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Iterator.hxx>

#include <map>
#include <set>
#include <utility>
#include <vector>

namespace kernel {
namespace {

// A tolerance worth recording: above what the engine gives exact entities.
double recorded_tolerance(double tol)
{
    // With the engine's 1e-7 the limit is 1.5e-7: 1.2e-7 is recorded as -1, meaning none, and 2e-7
    // is kept. The builder turns -1 back into the engine's default.
    return tol > 1.5 * Precision::Confusion() ? tol : -1;
}

// The state of one import. The map numbers each vertex, edge and face once, whatever its
// orientation, and index_tag leads from that number to the new entity. Vertices must be added
// before edges and edges before faces, as each step looks up the tags of the one before.
struct Importer {
    // Null when the shape has no history, as for a primitive; then every entity gets a new tag.
    Import_Sources* sources = nullptr;
    TopTools_IndexedMapOfShape map;          // vertices, edges and faces of the result
    std::map<int, std::vector<int>> origins; // map index -> old tags
    // Old tags already considered for a part of the result, so that no two parts take the same
    // one.
    std::set<int> claimed;
    // Engine handle and placement (by its hash) -> the geometry record of each placement it is
    // used under: a swept solid's end face may be its start face's surface moved, the one
    // handle under a location.
    std::map<std::pair<const Standard_Transient*, int>,
             std::vector<std::pair<TopLoc_Location, int>>>
        geometry;
    std::map<int, TopoDS_Shape> parts;
    std::map<int, int> degenerate_vertex; // degenerated edge index -> its vertex's tag
    int body = 0;
    std::vector<int> edges, vertices;

    void trace_origins();
    int entity(const TopoDS_Shape& shape, int cls, int owner);
    void copy_attributes(int tag, const std::vector<int>& from, bool lives_on);
    std::map<int, int> index_tag; // map index -> new tag

    // Gives 0 for a shape that has no entity yet.
    int tag_of(const TopoDS_Shape& shape) { return index_tag[map.FindIndex(shape)]; }
    void add_vertex(const TopoDS_Vertex& v);
    void add_edge(const TopoDS_Edge& e);
    int add_face(const TopoDS_Face& f, int shell);
    void add_loop(const TopoDS_Face& f, const TopoDS_Wire& w, int face);
    int add_shell(const TopoDS_Shell& s, int region);
    int geometry_tag(const Handle(Standard_Transient) & handle, const TopLoc_Location& location,
                     const std::function<int()>& make);
};

// Turns the history round, from old part to results into result to old tags. A face cut in two
// puts its tag under both pieces; two faces merged into one put both tags under the one index.
void Importer::trace_origins()
{
    if (sources == nullptr) return;
    for (const auto& [tag, old] : sources->parts) {
        std::vector<TopoDS_Shape> now;
        // Without a trace function the old shape is looked for in the result as it is.
        if (sources->trace)
            sources->trace(old, &now);
        else
            now.push_back(old);
        // Index 0 means that the shape is not in the result, as with a part that was cut away.
        for (const TopoDS_Shape& s : now)
            if (int index = map.FindIndex(s)) origins[index].push_back(tag);
    }
}

// Gives the entity the saved attributes of all its origins, at most one of each definition; where
// two origins both have one, the earlier origin's is kept.
void Importer::copy_attributes(int tag, const std::vector<int>& from, bool lives_on)
{
    if (sources == nullptr) return;
    std::set<int> definitions;
    Entity* target = edit_entity(tag);
    for (int origin : from) {
        const auto it = sources->saved.find(origin);
        if (it == sources->saved.end()) continue;
        for (const auto& a : it->second.attributes) {
            const int definition = a->attrib().definition;
            if (!definitions.insert(definition).second) continue;
            // An attribute gets its old tag and identifier back only if its owner kept its own tag
            // and nothing holds the attribute's tag now. Otherwise, as for the second piece of a
            // split face, it is a new entity with the same data.
            const bool same = lives_on && origin == tag && find_entity(a->tag) == nullptr;
            Entity& copy = same ? create_entity_as(KI_class_attribute, a->tag, a->identifier)
                                : create_entity(KI_class_attribute);
            copy.owner = tag;
            copy.data = a->attrib();
            // Fetched again, so that no pointer taken before an entity was created is written
            // through.
            target = edit_entity(tag);
            target->attributes.push_back(copy.tag);
        }
    }
}

// The entity of a vertex, edge or face: the tag of what it came from when that
// is free, else a new tag; with the attributes of everything it came from.
int Importer::entity(const TopoDS_Shape& shape, int cls, int owner)
{
    const int index = map.FindIndex(shape);
    const auto it = origins.find(index);
    const std::vector<int> from = it == origins.end() ? std::vector<int>() : it->second;
    int tag = 0;
    // Only the first origin's tag can be taken over, by the first part to claim it, and only if
    // the old entity is gone from the graph. If face 42 was split, the piece added first becomes
    // 42 and the other gets a new tag; both receive the attributes of 42.
    if (!from.empty() && claimed.insert(from[0]).second && find_entity(from[0]) == nullptr) {
        const auto saved = sources->saved.find(from[0]);
        // An origin without a saved entry comes back with identifier 0.
        const int identifier = saved == sources->saved.end() ? 0 : saved->second.identifier;
        Entity& e = create_entity_as(cls, from[0], identifier);
        tag = e.tag;
    } else {
        tag = create_entity(cls).tag;
    }
    Entity* e = edit_entity(tag);
    e->owner = owner;
    Topology t;
    t.body = body;
    // Starts from an empty topology record, also under an old tag; the caller fills in geometry,
    // tolerance and children.
    e->data = t;
    // Entered here so that tag_of finds the entity for everything added after it.
    if (index > 0) index_tag[index] = tag;
    // The last argument says whether the entity kept its origin's tag, which lets its attributes
    // keep theirs.
    copy_attributes(tag, from, !from.empty() && from[0] == tag);
    return tag;
}

// Faces and edges that share one engine surface or curve under one placement share one record;
// under another placement they lie elsewhere and have a record of their own.
int Importer::geometry_tag(const Handle(Standard_Transient) & handle,
                           const TopLoc_Location& location, const std::function<int()>& make)
{
    // The hash only narrows the search: two placements with the same hash share a list and are
    // told apart by IsEqual below.
    std::vector<std::pair<TopLoc_Location, int>>& placed =
        geometry[{handle.get(), location.HashCode(IntegerLast())}];
    for (const auto& [where, tag] : placed)
        if (where.IsEqual(location)) return tag;
    int tag = 0;
    // The caller's own records are of the handle as it stands, unmoved.
    if (sources != nullptr && location.IsIdentity()) {
        const auto known = sources->known.find(handle.get());
        if (known != sources->known.end()) tag = known->second;
    }
    // Reached with 0 when neither this import nor the caller's records have the geometry, so make
    // runs at most once for a handle and placement.
    if (tag == 0) tag = make();
    placed.emplace_back(location, tag);
    return tag;
}

void Importer::add_vertex(const TopoDS_Vertex& v)
{
    const int tag = entity(v, KI_class_vertex, body);
    Topology& t = edit_entity(tag)->topo();
    // Pnt returns the point with the vertex's placement applied, so a point needs none of the care
    // that curves and surfaces get with their locations.
    t.geometry = add_point(BRep_Tool::Pnt(v));
    t.tolerance = recorded_tolerance(BRep_Tool::Tolerance(v));
    vertices.push_back(tag);
    parts[tag] = v;
}

void Importer::add_edge(const TopoDS_Edge& edge)
{
    // Taken forward, so that v0 is where the curve starts and v1 where it ends. The direction of
    // each use is recorded in the fins instead.
    const TopoDS_Edge e = TopoDS::Edge(edge.Oriented(TopAbs_FORWARD));
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(e, v0, v1);
    // A degenerate edge gets no entity of its own. Its vertex is remembered for add_loop, which
    // may need it when the wire has no other edge.
    if (BRep_Tool::Degenerated(e)) {
        if (!v0.IsNull()) degenerate_vertex[map.FindIndex(e)] = tag_of(v0);
        return;
    }
    TopLoc_Location location;
    double first = 0, last = 0;
    // Some edges come with (u,v) curves only; the curve in space is then built from those.
    if (BRep_Tool::Curve(e, first, last).IsNull()) BRepLib::BuildCurve3d(e);
    // Asked for with the location apart, so that the handle stays the shared one geometry_tag
    // looks up.
    Handle(Geom_Curve) curve = BRep_Tool::Curve(e, location, first, last);
    if (curve.IsNull()) return; // an edge the engine gives no curve stays out
    const int tag = entity(e, KI_class_edge, body);
    // Trimmed curves are recorded by their basis, so edges cut from the same curve share one
    // record. The edge's range is not kept: the builder finds it again from the end vertices.
    Handle(Geom_TrimmedCurve) trimmed = Handle(Geom_TrimmedCurve)::DownCast(curve);
    const Handle(Geom_Curve) basis = trimmed.IsNull() ? curve : trimmed->BasisCurve();
    // The record's curve is moved into place when the edge has a location, as the record itself
    // holds none.
    const int g = geometry_tag(basis, location, [&] {
        return add_curve(location.IsIdentity() ? basis
                                               : Handle(Geom_Curve)::DownCast(basis->Transformed(
                                                     location.Transformation())));
    });
    Topology& t = edit_entity(tag)->topo();
    t.geometry = g;
    t.tolerance = recorded_tolerance(BRep_Tool::Tolerance(e));
    // A closed edge has the same vertex at both ends and stores it once, which is how the builder
    // recognises it.
    if (!v0.IsNull()) t.children.push_back({tag_of(v0), 1});
    if (!v1.IsNull() && !v1.IsSame(v0)) t.children.push_back({tag_of(v1), 1});
    edges.push_back(tag);
    parts[tag] = e;
}

// Makes a loop with one fin for each use of an edge, in the order in which the wire runs.
void Importer::add_loop(const TopoDS_Face& f, const TopoDS_Wire& w, int face)
{
    const int loop = new_topology(KI_class_loop, face, body);
    std::vector<TopoDS_Edge> order;
    for (BRepTools_WireExplorer ex(w, f); ex.More(); ex.Next()) order.push_back(ex.Current());
    int nedges = 0;
    // Counts every edge of the wire, to compare with what the ordered walk reached.
    for (TopExp_Explorer ex(w, TopAbs_EDGE); ex.More(); ex.Next()) ++nedges;
    if (static_cast<int>(order.size()) < nedges) { // the explorer gave up: the wire's order
        order.clear();
        for (TopoDS_Iterator it(w); it.More(); it.Next()) order.push_back(TopoDS::Edge(it.Value()));
    }
    std::vector<Child> children;
    int vertex = 0;
    for (const TopoDS_Edge& e : order) {
        const int index = map.FindIndex(e);
        if (degenerate_vertex.count(index) != 0) vertex = degenerate_vertex[index];
        // Degenerate edges and edges without a curve have no tag and so get no fin. Internal and
        // external edges don't bound the face, and are passed over too.
        if (index_tag.count(index) == 0 || e.Orientation() == TopAbs_INTERNAL ||
            e.Orientation() == TopAbs_EXTERNAL)
            continue;
        const int fin = new_topology(KI_class_fin, loop, body);
        Topology& t = edit_entity(fin)->topo();
        // A seam comes by twice with opposite orientations and gets two fins on one edge, of sense
        // 1 and -1. The orientation also decides which of the seam's two (u,v) curves the next
        // call returns.
        t.children.push_back({index_tag[index], e.Orientation() == TopAbs_FORWARD ? 1 : -1});
        t.pcurve = BRep_Tool::CurveOnSurface(e, f, t.pcurve_first, t.pcurve_last);
        children.push_back({fin, 1});
    }
    // A wire of nothing but degenerate edges becomes a loop that holds the vertex itself, the form
    // that the builder puts back as an internal vertex.
    if (children.empty() && vertex != 0) children.push_back({vertex, 1});
    edit_entity(loop)->topo().children = children;
    edit_entity(face)->topo().children.push_back({loop, 1});
}

// Adds the face with its surface and loops. Its edges and vertices must have been added already,
// as the loops refer to them by tag.
int Importer::add_face(const TopoDS_Face& f, int shell)
{
    const int tag = entity(f, KI_class_face, shell);
    TopLoc_Location location;
    const Handle(Geom_Surface) surface = BRep_Tool::Surface(f, location);
    if (!surface.IsNull()) {
        const int g = geometry_tag(surface, location, [&] {
            return add_surface(location.IsIdentity()
                                   ? surface
                                   : Handle(Geom_Surface)::DownCast(
                                         surface->Transformed(location.Transformation())));
        });
        Topology& t = edit_entity(tag)->topo();
        t.geometry = g;
        // A reversed face has sense 0: its normal is opposite to its surface's, and the builder
        // turns such a face as its last step.
        t.geom_sense = f.Orientation() == TopAbs_REVERSED ? 0 : 1;
    }
    for (TopExp_Explorer wx(f, TopAbs_WIRE); wx.More(); wx.Next())
        add_loop(f, TopoDS::Wire(wx.Current()), tag);
    // Looks at the face's direct children only, so it finds vertices lying alone in the face and
    // not those of its wires. Each becomes a loop of its own.
    for (TopoDS_Iterator it(f); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_VERTEX && map.FindIndex(it.Value()) > 0) {
            const int loop = new_topology(KI_class_loop, tag, body);
            edit_entity(loop)->topo().children.push_back({tag_of(it.Value()), 1});
            edit_entity(tag)->topo().children.push_back({loop, 1});
        }
    parts[tag] = f;
    return tag;
}

int Importer::add_shell(const TopoDS_Shell& s, int region)
{
    const int shell = new_topology(KI_class_shell, region, body);
    for (TopoDS_Iterator it(s); it.More(); it.Next())
        if (it.Value().ShapeType() == TopAbs_FACE) {
            const int face = add_face(TopoDS::Face(it.Value()), shell);
            edit_entity(shell)->topo().children.push_back({face, 1});
        }
    edit_entity(region)->topo().children.push_back({shell, 1});
    parts[shell] = s;
    return shell;
}

// The highest kind of part present decides: a compound of a solid and a loose edge counts as
// solid.
int body_type_of(const TopoDS_Shape& shape)
{
    if (TopExp_Explorer(shape, TopAbs_SOLID).More()) return KI_body_solid;
    if (TopExp_Explorer(shape, TopAbs_FACE).More()) return KI_body_sheet;
    if (TopExp_Explorer(shape, TopAbs_EDGE).More()) return KI_body_wire;
    return KI_body_minimum;
}

int new_region(int body, bool solid)
{
    const int region = new_topology(KI_class_region, body, body);
    edit_entity(region)->topo().solid = solid;
    edit_entity(body)->topo().children.push_back({region, 1});
    return region;
}

// Regions and shells: a solid region per solid of the shape (disjoint solids
// make a body of several), each with its outer shell first; a sheet's shells,
// and its loose faces each in a shell of its own.
void add_shells(Importer& im, const TopoDS_Shape& shape, int type)
{
    // Made first for every type, so a body's first region is never solid. For a solid body it
    // holds no shells.
    const int outside = new_region(im.body, false);
    if (type == KI_body_solid) {
        for (TopExp_Explorer solids(shape, TopAbs_SOLID); solids.More(); solids.Next()) {
            const TopoDS_Solid solid = TopoDS::Solid(solids.Current());
            const int region = new_region(im.body, true);
            const TopoDS_Shell outer = BRepClass3d::OuterShell(solid);
            if (!outer.IsNull()) im.add_shell(outer, region);
            // The explorer meets the outer shell again, so it is skipped here. When no outer shell
            // was found, all shells are added in the order the solid holds them.
            for (TopExp_Explorer ex(solid, TopAbs_SHELL); ex.More(); ex.Next())
                if (outer.IsNull() || !ex.Current().IsSame(outer))
                    im.add_shell(TopoDS::Shell(ex.Current()), region);
        }
        return;
    }
    for (TopExp_Explorer ex(shape, TopAbs_SHELL); ex.More(); ex.Next())
        im.add_shell(TopoDS::Shell(ex.Current()), outside);
    BRep_Builder b;
    // The third argument keeps the explorer out of shells, so only faces that belong to none are
    // found.
    for (TopExp_Explorer ex(shape, TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next()) {
        TopoDS_Shell shell;
        b.MakeShell(shell);
        b.Add(shell, ex.Current());
        im.add_shell(shell, outside);
    }
}

} // namespace

// Turns an engine shape into a body of the graph: a new one when body is 0, else the given one.
// The shape and its parts also become the body's cache, so body_shape returns them without
// building.
int import_shape(const TopoDS_Shape& shape, int body, Import_Sources* sources, int* body_out)
{
    Importer im;
    im.sources = sources;
    // Edges and faces go into the same map as vertices, so an index is unique across the three
    // kinds.
    TopExp::MapShapes(shape, TopAbs_VERTEX, im.map);
    TopExp::MapShapes(shape, TopAbs_EDGE, im.map);
    TopExp::MapShapes(shape, TopAbs_FACE, im.map);
    // Needs the full map, and must come before the first entity is made, as entity() reads the
    // origins to choose a tag.
    im.trace_origins();
    const int type = body_type_of(shape);
    im.body = body != 0 ? body : new_body(type);
    edit_entity(im.body)->topo().body_type = type;
    // All vertices before all edges, and both before the shells: edges look up the tags of their
    // vertices, and fins those of their edges.
    for (int i = 1; i <= im.map.Extent(); ++i)
        if (im.map(i).ShapeType() == TopAbs_VERTEX) im.add_vertex(TopoDS::Vertex(im.map(i)));
    for (int i = 1; i <= im.map.Extent(); ++i)
        if (im.map(i).ShapeType() == TopAbs_EDGE) im.add_edge(TopoDS::Edge(im.map(i)));
    if (type == KI_body_solid || type == KI_body_sheet)
        add_shells(im, shape, type);
    else {
        new_region(im.body, false);
        new_wireframe_shell(im.body);
    }
    Topology& t = edit_entity(im.body)->topo();
    t.edges = im.edges;
    t.vertices = im.vertices;
    auto cache = std::make_shared<Shape_Cache>();
    cache->shape = shape;
    // The body's tag joins the parts before they are moved away.
    im.parts[im.body] = shape;
    cache->parts = std::move(im.parts);
    t.cache = cache;
    *body_out = im.body;
    return 0;
}

// Saves what an import needs to carry tags and attributes over. It has to run while the bodies
// still exist; their tags can be taken up again only if the old entities are gone when
// import_shape runs. An error leaves sources holding whatever was gathered up to that body.
int capture_sources(const std::vector<int>& bodies, Import_Sources* sources)
{
    for (int body : bodies) {
        std::shared_ptr<const Shape_Cache> cache;
        if (int code = body_shape(body, &cache)) return code;
        for (const auto& [tag, shape] : cache->parts) {
            if (shape.IsNull()) continue;
            const TopAbs_ShapeEnum kind = shape.ShapeType();
            // Shells and the body itself are left out, because the import traces only faces, edges
            // and vertices.
            if (kind == TopAbs_FACE || kind == TopAbs_EDGE || kind == TopAbs_VERTEX)
                sources->parts.emplace_back(tag, shape);
        }
        // The body may be of another partition than the current one (a copy's source, a tool).
        for (int tag : entities_of(body)) {
            const Entity* e = find_entity(tag);
            Import_Sources::Saved saved;
            saved.identifier = e->identifier;
            // The attributes are found through their own partition and kept in sources, where
            // copy_attributes reads them instead of in the graph.
            for (int a : e->attributes)
                if (Partition* p = partition_of(a)) saved.attributes.push_back(p->entities.at(a));
            sources->saved[tag] = saved;
        }
    }
    return 0;
}

void clear_body(int body)
{
    delete_body_contents(body, true);
}

namespace {

// A result's parts by kind; a compound or compound solid is looked into, a solid, shell or face
// is taken whole with what it holds.
struct Result_Parts {
    std::vector<TopoDS_Shape> solids, shells, faces, wireframe;
};

void sort_result_parts(const TopoDS_Shape& shape, Result_Parts* parts)
{
    switch (shape.ShapeType()) {
    case TopAbs_COMPOUND:
    case TopAbs_COMPSOLID:
        // The iterator applies the compound's own placement and orientation to each child, so the
        // parts stay where they were once taken out. Nested compounds are flattened.
        for (TopoDS_Iterator it(shape); it.More(); it.Next()) sort_result_parts(it.Value(), parts);
        return;
    case TopAbs_SOLID: parts->solids.push_back(shape); return;
    case TopAbs_SHELL: parts->shells.push_back(shape); return;
    case TopAbs_FACE: parts->faces.push_back(shape); return;
    // Wires, edges and vertices end up here.
    default: parts->wireframe.push_back(shape); return;
    }
}

} // namespace

std::vector<TopoDS_Shape> split_result(const TopoDS_Shape& shape)
{
    // A null shape has no type to switch on, so it is handed back as the single entry; the list
    // returned is never empty.
    if (shape.IsNull()) return {shape};
    Result_Parts parts;
    sort_result_parts(shape, &parts);
    // The order is solids, shells, loose faces, then the wireframe. A compound of two solids, a
    // face and two edges gives four results: the solids, the face, and one compound of both edges.
    std::vector<TopoDS_Shape> out = parts.solids;
    out.insert(out.end(), parts.shells.begin(), parts.shells.end());
    out.insert(out.end(), parts.faces.begin(), parts.faces.end());
    // Edges and vertices alone are one wire or minimum body, as the result came.
    if (out.empty()) return {shape};
    // Beside solids or sheets they would be lost: they make one body of their own.
    if (!parts.wireframe.empty()) {
        BRep_Builder b;
        TopoDS_Compound rest;
        b.MakeCompound(rest);
        for (const TopoDS_Shape& s : parts.wireframe) b.Add(rest, s);
        out.push_back(rest);
    }
    return out;
}

} // namespace kernel
