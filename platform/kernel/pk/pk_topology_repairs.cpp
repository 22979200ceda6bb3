// PK repairs of topology: PK_EDGE_repair PK_FACE_repair PK_BODY_repair_shells.
#include "platform/kernel/check/analysis.h"
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/core/session.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/pk/pk_arrays.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepCheck_Analyzer.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom_Plane.hxx>
#include <ShapeAnalysis_Edge.hxx>
#include <ShapeBuild_ReShape.hxx>
#include <ShapeFix_Shell.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Vertex.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>

using namespace kernel;

namespace {

void track(std::vector<PK_TOPOL_track_record_t>* records, int original)
{
    PK_TOPOL_track_record_t r{};
    r.track = KI_track_modified;
    r.n_original = r.n_product = 1;
    r.original = static_cast<int*>(std::malloc(sizeof(int)));
    r.product = static_cast<int*>(std::malloc(sizeof(int)));
    if (r.original != nullptr) r.original[0] = original;
    if (r.product != nullptr) r.product[0] = original;
    records->push_back(r);
}

int give_tracking(std::vector<PK_TOPOL_track_record_t>& records, PK_TOPOL_track_r_t* out)
{
    if (out != nullptr) return give_array(records, &out->n_track_records, &out->track_records);
    for (auto& r : records) std::free(r.original), std::free(r.product);
    return 0;
}

TopoDS_Shape part_of(int tag, int* code)
{
    std::shared_ptr<const Shape_Cache> cache;
    *code = body_shape(body_of(tag), &cache);
    if (*code != 0) return {};
    const TopoDS_Shape s = part_shape(*cache, tag);
    if (s.IsNull()) *code = KI_missing_geom;
    return s;
}

// An edge's gap: its curve from its faces' surfaces and from its vertices.
double edge_gap(const TopoDS_Edge& e)
{
    double gap = 0;
    ShapeAnalysis_Edge().CheckSameParameter(e, gap);
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(e, v0, v1);
    double f = 0, l = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (!c.IsNull() && !v0.IsNull() && !v1.IsNull()) {
        gap = std::max(gap, c->Value(f).Distance(BRep_Tool::Pnt(v0)));
        gap = std::max(gap, c->Value(l).Distance(BRep_Tool::Pnt(v1)));
    }
    return gap;
}

// Whether a body's shape may take new tolerances in place: nothing else holds it (no roll
// mark's record, no caller, no kept analysis), and any roll-back to the last mark puts an older
// record of the body back (the body was changed since: the log holds its record after the
// mark), so no later state sees the shape with tolerances its graph lacks. Where in the log
// that record was found is kept and looked at first: the log is long.
bool shape_changeable(int body)
{
    forget_analysis(body);
    const Entity* b = find_entity(body);
    if (b == nullptr || !b->topo().cache || b->topo().cache.use_count() != 1) return false;
    const Partition* p = partition_of(body);
    if (p == nullptr) return false;
    if (p->marks.empty()) return true;
    const size_t after = p->marks.back().undo_size;
    static size_t found = 0;
    if (found >= after && found < p->undo.size() && p->undo[found].first == body) return true;
    for (size_t i = p->undo.size(); i > after; --i)
        if (p->undo[i - 1].first == body) {
            found = i - 1;
            return true;
        }
    return false;
}

// The new tolerances of the edges repaired written into their body's shape, which then stays:
// the shape made again would differ in those tolerances alone, and making it again for every
// edge repaired costs the whole body each time. A shape that cannot change in place is dropped.
void raise_shape_tolerances(const std::vector<std::pair<int, double>>& raised)
{
    BRep_Builder builder;
    for (const auto& [edge, tolerance] : raised) {
        const int body = body_of(edge);
        if (!shape_changeable(body)) {
            touch_geometry(body);
            continue;
        }
        const TopoDS_Shape e = part_shape(*find_entity(body)->topo().cache, edge);
        if (e.IsNull()) {
            touch_geometry(body);
            continue;
        }
        builder.UpdateEdge(TopoDS::Edge(e), tolerance);
        TopoDS_Vertex v0, v1;
        TopExp::Vertices(TopoDS::Edge(e), v0, v1);
        for (const TopoDS_Vertex& v : {v0, v1})
            if (!v.IsNull()) builder.UpdateVertex(v, tolerance);
    }
}

// Points sampled along an edge to measure its distance from its faces' planes.
constexpr int plane_samples = 8;

// The greatest distance of the edge's curve from the planes of its faces: the engine's measure of
// the gap (against the edge's curves on its faces) never sees a plane moved away, as it makes a
// plane's curves by projecting the edge onto it.
double plane_gap(int edge, const TopoDS_Edge& e)
{
    double f = 0, l = 0, gap = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    if (c.IsNull()) return 0;
    for (int fin : fins_of_edge(edge)) {
        int code = 0;
        const TopoDS_Shape face = part_of(face_of(fin), &code);
        if (code != 0 || face.ShapeType() != TopAbs_FACE) continue;
        const Handle(Geom_Plane) plane =
            Handle(Geom_Plane)::DownCast(BRep_Tool::Surface(TopoDS::Face(face)));
        if (plane.IsNull()) continue;
        const gp_Pln pln = plane->Pln();
        for (int i = 0; i <= plane_samples; ++i)
            gap = std::max(gap, pln.Distance(c->Value(f + (l - f) * i / plane_samples)));
    }
    return gap;
}

// A gap within the allowance becomes the tolerance of the edge and its vertices.
int repair_edge(int edge, double allowance, std::vector<PK_TOPOL_track_record_t>* records,
                std::vector<std::pair<int, double>>* raised)
{
    int code = 0;
    if (need(edge, KI_class_edge, &code) == nullptr) return code;
    const TopoDS_Shape s = part_of(edge, &code);
    if (code != 0) return code;
    const double gap = std::max(edge_gap(TopoDS::Edge(s)), plane_gap(edge, TopoDS::Edge(s)));
    const double now = std::max(find_entity(edge)->topo().tolerance, precision);
    if (gap <= now) return 0;
    if (gap > allowance) return KI_bad_tolerance;
    edit_entity(edge)->topo().tolerance = 1.1 * gap;
    for (int v : children_of(edge)) {
        Topology& t = edit_entity(v)->topo();
        t.tolerance = std::max(t.tolerance, 1.1 * gap);
    }
    raised->emplace_back(edge, 1.1 * gap);
    track(records, edge);
    return 0;
}

// The body whose faces are analysed one by one: a face repair turned a face of it, so its shape
// is new, and one analysis of the whole for each face turned would cost more than the faces'.
int per_face_body = 0;

// The face's shape: from the body's shape while it is made, else, once a face of the body was
// turned (its shape then dropped), the face made alone: making the whole again for each face
// that follows a turn would cost the body once per turned face.
TopoDS_Shape face_part(int face, int body, int* code)
{
    const Entity* b = find_entity(body);
    if (per_face_body != body || b == nullptr || b->topo().cache) return part_of(face, code);
    TopoDS_Shape s;
    *code = face_alone_shape(face, &s);
    return s;
}

// A face whose loops run backwards (negative area) gets them turned. A face of a shape the
// whole analysis finds valid is valid; else (and after a turn) the face is analysed alone.
int repair_face(int face, std::vector<PK_TOPOL_track_record_t>* records)
{
    int code = 0;
    if (need(face, KI_class_face, &code) == nullptr) return code;
    const int body = body_of(face);
    const TopoDS_Shape s = face_part(face, body, &code);
    if (code != 0) return code;
    Shape_Analysis* whole = current_analysis(body);
    if (whole == nullptr && per_face_body != body && body_analysis(body, &whole) != 0)
        whole = nullptr;
    const double area = whole != nullptr ? analysed_face_area(whole, face, s) : face_area(s);
    if (area < 0) {
        reverse_loops(face);
        per_face_body = body;
        track(records, face);
        const TopoDS_Shape again = face_part(face, body, &code);
        if (code != 0) return code;
        return BRepCheck_Analyzer(again).IsValid() ? 0 : KI_su_self_intersect;
    }
    if (whole != nullptr && whole->valid) return 0;
    return BRepCheck_Analyzer(s).IsValid() ? 0 : KI_su_self_intersect;
}

int repair_shells(int body, std::vector<PK_TOPOL_track_record_t>* records, int* status)
{
    int code = 0;
    const Entity* b = need(body, KI_class_body, &code);
    if (b == nullptr) return code;
    *status = KI_shells_repaired;
    if (b->topo().body_type != KI_body_solid) return 0;
    Shape_Analysis* whole = nullptr;
    if ((code = body_analysis(body, &whole))) return code;
    if (per_face_body == body) per_face_body = 0;
    const TopoDS_Shape shape = whole->cache->shape;
    if (whole->valid) {
        if (analysed_volume(whole) >= 0) return 0;
        for (int face : faces_of(body)) reverse_face(face); // inside out: turned the right way
        track(records, body);
        return 0;
    }
    // Faces facing different ways: oriented by the engine's shell fixer.
    ShapeFix_Shell fix;
    fix.SetContext(new ShapeBuild_ReShape);
    fix.FixFaceOrientation(TopoDS::Shell(TopExp_Explorer(shape, TopAbs_SHELL).Current()));
    TopoDS_Shape solid = fix.Context()->Apply(shape);
    if (!BRepCheck_Analyzer(solid).IsValid()) {
        *status = KI_shells_unrepaired;
        return 0;
    }
    Import_Sources sources;
    if ((code = capture_sources({body}, &sources))) return code;
    sources.trace = trace_of(fix.Context()->History());
    std::vector<int> bodies;
    if ((code = replace_bodies({body}, solid, &sources, &bodies))) return code;
    track(records, body);
    return 0;
}

} // namespace

PK_ERROR_code_t PK_EDGE_repair(int n_edges, const PK_EDGE_t* edges,
                               const PK_EDGE_repair_o_t* options, PK_TOPOL_track_r_t* tracking)
{
    Call c("PK_EDGE_repair");
    if (!c.check(edges)) return c.code();
    const PK_EDGE_repair_o_t o = options != nullptr ? *options : PK_EDGE_repair_o_t();
    const int n = n_edges > 0 && n_edges <= 1000000 ? n_edges : 0;
    c.in("edges", edges, n).in("version", o.o_t_version).in("max_tolerance", o.max_tolerance);
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        if (n != n_edges || o.o_t_version != 3 || !(o.max_tolerance > 0)) return KI_bad_argument;
        std::vector<PK_TOPOL_track_record_t> records;
        std::vector<std::pair<int, double>> raised;
        int code = 0;
        for (int i = 0; i < n && code == 0; ++i)
            code = repair_edge(edges[i], o.max_tolerance, &records, &raised);
        // A failed call is undone whole, its shapes with it: they change only after success.
        if (code == 0)
            raise_shape_tolerances(raised);
        else
            for (const auto& r : raised) touch_geometry(body_of(r.first));
        const int given = give_tracking(records, o.want_tracking ? tracking : nullptr);
        return code != 0 ? code : given;
    });
}

PK_ERROR_code_t PK_FACE_repair(int n_faces, const PK_FACE_t* faces,
                               const PK_FACE_repair_o_t* options, PK_TOPOL_track_r_t* tracking)
{
    Call c("PK_FACE_repair");
    if (!c.check(faces)) return c.code();
    const PK_FACE_repair_o_t o = options != nullptr ? *options : PK_FACE_repair_o_t();
    const int n = n_faces > 0 && n_faces <= 1000000 ? n_faces : 0;
    c.in("faces", faces, n).in("version", o.o_t_version);
    if (!c.proceed()) return c.code();
    return c.run([&]() -> int {
        if (n != n_faces || o.o_t_version != 1) return KI_bad_argument;
        std::vector<PK_TOPOL_track_record_t> records;
        int code = 0;
        for (int i = 0; i < n && code == 0; ++i) code = repair_face(faces[i], &records);
        const int given = give_tracking(records, o.want_tracking ? tracking : nullptr);
        return code != 0 ? code : given;
    });
}

PK_ERROR_code_t PK_BODY_repair_shells(PK_BODY_t body, const PK_BODY_repair_shells_o_t* options,
                                      PK_TOPOL_track_r_t* tracking, int* status)
{
    Call c("PK_BODY_repair_shells");
    if (!c.check(status)) return c.code();
    const PK_BODY_repair_shells_o_t o = options != nullptr ? *options : PK_BODY_repair_shells_o_t();
    c.in("body", body).in("version", o.o_t_version).in("shells", o.shells).in("method", o.method);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        if (o.o_t_version != 1) return KI_bad_argument;
        if (int code = check_tag(body, KI_class_body)) return code;
        if (const Fault_Entry* f = c.injected(); f != nullptr && f->kind == Fault_Kind::state) {
            *status = f->code;
            return 0;
        }
        std::vector<PK_TOPOL_track_record_t> records;
        const int code = repair_shells(body, &records, status);
        const int given = give_tracking(records, tracking);
        return code != 0 ? code : given;
    });
    c.out("status", *status);
    return c.code();
}
