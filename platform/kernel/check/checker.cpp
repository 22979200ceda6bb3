/*
 * Turns the state of one body into a flat list of faults, each with a token, the entity to blame
 * and a point. check_body gets the cached shape, binds the shape of each part to its tag, then
 * runs the engine's analysis followed by four measurements of its own on volume, vertex spacing,
 * face area and distance from a plane. All passes append through the same set of keys already
 * seen, so the earliest report of a fault is the one kept, with its position. The tags and the
 * analysis must be in place before the first pass, since the passes look entities up in one and
 * read results from the other.
 */
#include "platform/kernel/check/checker.h"

#include "platform/kernel/check/analysis.h"
#include "platform/kernel/core/access.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepBndLib.hxx>
#include <BRepCheck_Analyzer.hxx>
#include <BRepCheck_ListOfStatus.hxx>
#include <BRepCheck_Result.hxx>
#include <BRepTools.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <Geom_Plane.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_DataMapOfShapeInteger.hxx>
#include <TopTools_IndexedDataMapOfShapeListOfShape.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <set>

namespace kernel {
namespace {

// Pairs a token with the choice of which shape to blame. The engine can find a status on a shape
// in the context of a larger one, such as an edge within a face. The flag has an effect only when
// that context is a different shape, which statuses tests.
struct Mapping {
    int token;
    bool on_context; // the entity at fault is the context (face or edge), not the shape
};

// The fault token of an analysis status, by the kind of shape it was found on.
Mapping map_status(TopAbs_ShapeEnum kind, BRepCheck_Status status)
{
    switch (status) {
    case BRepCheck_InvalidPointOnCurve: return {KI_fault_vertex_not_on_curve, true};
    case BRepCheck_InvalidPointOnCurveOnSurface:
    case BRepCheck_InvalidPointOnSurface: return {KI_fault_vertex_not_on_surface, true};
    case BRepCheck_No3DCurve:
    case BRepCheck_Multiple3DCurve:
    case BRepCheck_Invalid3DCurve:
    case BRepCheck_NoSurface: return {KI_fault_bad_geom_tag, false};
    case BRepCheck_NoCurveOnSurface:
    case BRepCheck_InvalidCurveOnSurface:
    case BRepCheck_InvalidCurveOnClosedSurface:
    case BRepCheck_InvalidSameRangeFlag:
    case BRepCheck_InvalidSameParameterFlag:
    case BRepCheck_InvalidRange: return {KI_fault_edge_not_on_surface, true};
    case BRepCheck_InvalidDegeneratedFlag: return {KI_fault_degenerate, true};
    case BRepCheck_SelfIntersectingWire:
    case BRepCheck_IntersectingWires:
    case BRepCheck_InvalidImbricationOfWires: return {KI_fault_face_self_int, true};
    case BRepCheck_CheckFail: return {KI_fault_checker_failed, false};
    default: break;
    }
    // What the switch leaves is split by the kind of shape: BRepCheck_NotClosed on a shell becomes
    // a face-to-face fault, while on a wire it becomes bad loops. The two statuses named here are
    // face-to-face whatever they were found on.
    if (kind == TopAbs_SHELL || kind == TopAbs_SOLID || status == BRepCheck_FreeEdge ||
        status == BRepCheck_InvalidMultiConnexity)
        return {KI_fault_face_face, false};
    return {KI_fault_bad_loops, true};
}

// The state of one check_body run. The cache is shared ownership of the shape, but whole is a bare
// pointer to the one analysis kept elsewhere, so the body must not change, nor another body be
// analysed, while the passes run.
struct Checker {
    int body = 0;
    std::shared_ptr<const Shape_Cache> cache;
    Shape_Analysis* whole = nullptr; // the analysis of cache's shape
    TopTools_DataMapOfShapeInteger tags;
    std::vector<Check_Fault> faults;
    std::set<std::pair<int, int>> seen;

    // The map compares shapes with IsSame, which ignores orientation, so an edge met reversed in
    // its second face still finds its tag. 0 means the shape has none.
    int tag(const TopoDS_Shape& s) const { return tags.IsBound(s) ? tags.Find(s) : 0; }
    void add(int token, int entity, const gp_Pnt& where);
    void add_pair(int token, const TopoDS_Shape& shell, const gp_Pnt& where);
    void analyse();
    void statuses(const TopoDS_Shape& s, const Handle(BRepCheck_Result) & result);
    void inside_out();
    void touching_vertices();
    void backward_loops();
    void off_planes();
};

void Checker::add(int token, int entity, const gp_Pnt& where)
{
    // A repeat of the same token and entity is dropped along with its point: two vertices off the
    // plane of one face leave a single fault, located at the first.
    if (!seen.insert({token, entity}).second) return;
    Check_Fault f;
    f.token = token;
    f.entity = entity;
    f.where = where;
    faults.push_back(f);
}

// Face-to-face faults name the two faces of the first edge whose uses in the
// shell are not one each way (or the shell's first two faces).
void Checker::add_pair(int token, const TopoDS_Shape& shell, const gp_Pnt& where)
{
    TopTools_IndexedDataMapOfShapeListOfShape edge_faces;
    TopExp::MapShapesAndAncestors(shell, TopAbs_EDGE, TopAbs_FACE, edge_faces);
    std::vector<int> pair;
    for (int i = 1; i <= edge_faces.Extent() && pair.size() < 2; ++i) {
        const TopTools_ListOfShape& faces = edge_faces(i);
        // The list counts uses, so a seam edge that its one face uses twice also counts as joined.
        // An edge with one face adds one tag and the search goes on to the next such edge; one
        // with three adds three, cut to two below.
        if (faces.Extent() == 2) continue;
        for (const TopoDS_Shape& f : faces) pair.push_back(tag(f));
    }
    // A lone tag is thrown away here, not completed, and the first two faces of the whole body
    // stand in.
    if (pair.size() < 2) {
        pair.clear();
        for (int f : faces_of(body)) {
            if (pair.size() == 2) break;
            pair.push_back(f);
        }
    }
    // Leaves exactly two entries: a body with a single face names it twice, a body with none gives
    // two zeros, and a longer list loses its tail.
    pair.resize(2, pair.empty() ? 0 : pair.front());
    // The key holds only the first face, negated, so for one token a later pair with the same
    // leading face is dropped even when its second face differs.
    if (!seen.insert({token, -pair[0]}).second) return;
    Check_Fault f;
    f.token = token;
    f.pair = pair;
    f.where = where;
    faults.push_back(f);
}

gp_Pnt shape_point(const TopoDS_Shape& s)
{
    if (s.ShapeType() == TopAbs_VERTEX) return BRep_Tool::Pnt(TopoDS::Vertex(s));
    // The centre of the box locates the shape but need not lie on it: for a curved face it can be
    // off the surface. A void box gives the origin.
    Bnd_Box box;
    BRepBndLib::Add(s, box);
    if (box.IsVoid()) return gp_Pnt();
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    return gp_Pnt((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2);
}

void Checker::statuses(const TopoDS_Shape& s, const Handle(BRepCheck_Result) & result)
{
    // The status list read inside the loop belongs to the context the iterator stands on, so one
    // edge can give different faults for each of its faces.
    for (result->InitContextIterator(); result->MoreShapeInContext();
         result->NextShapeInContext()) {
        const TopoDS_Shape& context = result->ContextualShape();
        for (BRepCheck_Status status : result->StatusOnShape()) {
            if (status == BRepCheck_NoError) continue;
            const Mapping m = map_status(s.ShapeType(), status);
            const TopoDS_Shape& at = m.on_context && !context.IsSame(s) ? context : s;
            if (m.token == KI_fault_face_face || m.token == KI_fault_checker_failed) {
                // Only a shell narrows the search for the pair; for any other shape the edges of
                // the whole body are searched.
                add_pair(m.token, at.ShapeType() == TopAbs_SHELL ? at : cache->shape,
                         shape_point(s));
                continue;
            }
            // A wire's fault belongs to its face.
            const int entity = at.ShapeType() == TopAbs_WIRE ? 0 : tag(at);
            // The entity falls back in steps, from the blamed shape to its context and then to the
            // body, so a shape without a tag still gives a fault that names something.
            add(m.token,
                entity != 0         ? entity
                : tag(context) != 0 ? tag(context)
                                    : body,
                shape_point(s));
        }
    }
}

void Checker::analyse()
{
    const BRepCheck_Analyzer& analyzer = *whole->analyzer;
    TopTools_IndexedMapOfShape all;
    // Going from vertices up to solids sets the order of the faults. The indexed map holds a
    // shared shape once, so an edge between two faces is visited once and its faces are reached as
    // contexts.
    for (TopAbs_ShapeEnum kind :
         {TopAbs_VERTEX, TopAbs_EDGE, TopAbs_WIRE, TopAbs_FACE, TopAbs_SHELL, TopAbs_SOLID})
        TopExp::MapShapes(cache->shape, kind, all);
    for (int i = 1; i <= all.Extent(); ++i) {
        const Handle(BRepCheck_Result) result = analyzer.Result(all(i));
        if (!result.IsNull()) statuses(all(i), result);
    }
}

void Checker::inside_out()
{
    // The sign of the volume tells the side of the material only for a closed boundary, so sheets
    // and wires are left out.
    if (find_entity(body)->topo().body_type != KI_body_solid) return;
    if (analysed_volume(whole) < 0) add(KI_fault_inside_out, body, shape_point(cache->shape));
}

// A face whose loops run clockwise about its normal bounds nothing: its area,
// measured with the loops' turn, comes out negative.
void Checker::backward_loops()
{
    for (const auto& [tag, shape] : cache->parts) {
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) continue;
        // A 2 by 3 rectangle whose loop runs backwards measures -6 and is reported; an area of
        // exactly 0 is not.
        if (analysed_face_area(whole, tag, shape) < 0)
            add(KI_fault_bad_loops, tag, shape_point(shape));
    }
}

// The two vertices of an edge that lie within each other's tolerance.
void Checker::touching_vertices()
{
    for (int e : find_entity(body)->topo().edges) {
        const std::vector<int> v = children_of(e);
        // An edge without two distinct end vertices, such as a closed one, has no pair to compare.
        if (v.size() != 2 || v[0] == v[1]) continue;
        const TopoDS_Shape a = part_shape(*cache, v[0]), b = part_shape(*cache, v[1]);
        if (a.IsNull() || b.IsNull()) continue;
        const TopoDS_Vertex va = TopoDS::Vertex(a), vb = TopoDS::Vertex(b);
        // The tolerances are added: with 0.01 at each vertex, points 0.015 apart are reported
        // because 0.015 < 0.02, while points exactly 0.02 apart are not.
        if (BRep_Tool::Pnt(va).Distance(BRep_Tool::Pnt(vb)) <
            BRep_Tool::Tolerance(va) + BRep_Tool::Tolerance(vb))
            add(KI_fault_vertices_touch, e, BRep_Tool::Pnt(va));
    }
}

// Points sampled along an edge to see whether it leaves its face's plane.
constexpr int plane_samples = 8;

// The engine makes a plane face's (u,v) curves by projecting its edges onto the plane, so its
// own analysis never sees edges or vertices that lie off it (a face's plane moved away from its
// loops): their distances from the plane are measured against their tolerances here.
void Checker::off_planes()
{
    for (const auto& [face_tag, shape] : cache->parts) {
        if (shape.IsNull() || shape.ShapeType() != TopAbs_FACE) continue;
        const TopoDS_Face& face = TopoDS::Face(shape);
        // The surface, points and curves fetched here have the shape's location applied, so the
        // distances are taken in one frame. The downcast gives null for any other surface type,
        // and that face is skipped.
        const Handle(Geom_Plane) plane = Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(face));
        if (plane.IsNull()) continue;
        const gp_Pln pln = plane->Pln();
        for (TopExp_Explorer x(face, TopAbs_VERTEX); x.More(); x.Next()) {
            const TopoDS_Vertex& v = TopoDS::Vertex(x.Current());
            if (pln.Distance(BRep_Tool::Pnt(v)) > BRep_Tool::Tolerance(v))
                add(KI_fault_vertex_not_on_surface, face_tag, BRep_Tool::Pnt(v));
        }
        for (TopExp_Explorer x(face, TopAbs_EDGE); x.More(); x.Next()) {
            const TopoDS_Edge& e = TopoDS::Edge(x.Current());
            double f = 0, l = 0;
            const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
            // An edge may have no 3D curve, as a degenerated one does, and then there is nothing
            // to sample.
            if (c.IsNull()) continue;
            for (int i = 0; i <= plane_samples; ++i) {
                // Both ends are included, which makes nine points: a range of 0 to 16 is sampled
                // at 0, 2, 4 and so on up to 16.
                const gp_Pnt p = c->Value(f + (l - f) * i / plane_samples);
                if (pln.Distance(p) <= BRep_Tool::Tolerance(e)) continue;
                add(KI_fault_edge_not_on_surface, face_tag, p);
                // The fault names the face, so further points would be dropped by add anyway.
                break;
            }
        }
    }
}

} // namespace

gp_Pnt locate(int tag)
{
    const int body = body_of(tag);
    std::shared_ptr<const Shape_Cache> cache;
    // The origin is returned for a tag without a body, a body whose shape can't be made and a part
    // without a shape, so callers can't tell these from a real point there.
    if (body == 0 || body_shape(body, &cache) != 0) return gp_Pnt();
    const TopoDS_Shape s = part_shape(*cache, tag);
    return s.IsNull() ? gp_Pnt() : shape_point(s);
}

int check_body(int body, std::vector<Check_Fault>* faults)
{
    Checker c;
    c.body = body;
    if (int code = body_shape(body, &c.cache)) {
        // Missing geometry is a finding about the body and is reported as faults with code 0. Any
        // other code means no check took place, and the caller's list is left as it was.
        if (code != KI_missing_geom) return code;
        // Topology without the geometry its shape needs.
        for (int e : find_entity(body)->topo().edges)
            if (geometry_of(e) == 0) c.add(KI_fault_bad_geom_tag, e, gp_Pnt());
        *faults = c.faults;
        return 0;
    }
    // When two tags share one shape, the first in the order of parts keeps it.
    for (const auto& [tag, shape] : c.cache->parts)
        if (!shape.IsNull() && !c.tags.IsBound(shape)) c.tags.Bind(shape, tag);
    // Open CASCADE signals failure by throwing. Faults gathered before the throw are kept, and one
    // for the failed checker is added to them.
    try {
        if (int code = body_analysis(body, &c.whole)) return code;
        c.analyse();
        c.inside_out();
        c.touching_vertices();
        c.backward_loops();
        c.off_planes();
    } catch (...) {
        c.add_pair(KI_fault_checker_failed, c.cache->shape, gp_Pnt());
    }
    *faults = c.faults;
    return 0;
}

std::vector<Check_Fault> injected_faults(int body, const std::vector<std::pair<int, int>>& list)
{
    std::vector<Check_Fault> out;
    const std::vector<int> faces = faces_of(body);
    // The body must exist, since its edge list is read directly.
    const std::vector<int>& edges = find_entity(body)->topo().edges;
    for (const auto& [token, entity] : list) {
        Check_Fault f;
        f.token = token;
        if (token == KI_fault_face_face || token == KI_fault_checker_failed) {
            // A given entity replaces only the first face: with faces 5 and 7 and entity 9, the
            // pair is 9 and 7.
            f.pair = {faces.size() > 0 ? faces[0] : 0, faces.size() > 1 ? faces[1] : 0};
            if (entity != 0) f.pair[0] = entity;
        } else if (entity != 0) {
            f.entity = entity;
        } else if (token == KI_fault_inside_out) {
            f.entity = body;
        } else if (token == KI_fault_vertex_not_on_curve || token == KI_fault_vertices_touch) {
            f.entity = edges.empty() ? body : edges[0];
        } else {
            f.entity = faces.empty() ? body : faces[0];
        }
        // A pair fault leaves entity at 0, so its point comes from the first face of the pair.
        f.where = locate(f.entity != 0 ? f.entity : f.pair[0]);
        out.push_back(f);
    }
    return out;
}

} // namespace kernel
