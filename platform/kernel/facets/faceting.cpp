// Faceting of a body's faces: kernel_facet_body, kernel_free_facets.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/topology/body_edit.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepAdaptor_Curve.hxx>
#include <BRepAdaptor_Surface.hxx>
#include <BRepMesh_IncrementalMesh.hxx>
#include <BRepTools.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Poly_PolygonOnTriangulation.hxx>
#include <Poly_Triangulation.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kernel;

namespace {

// Facets have three edges: a caller may allow more, never fewer.
constexpr int triangle_edges = 3;
// Below this a surface's derivatives give no normal (a pole, an apex).
constexpr double normal_floor = 1e-24;

struct Face_Job {
    int tag = 0;
    TopoDS_Face face;
};

// What is handed out, gathered before any of it is allocated.
struct Facet_Build {
    std::vector<int> facet_face, facet_points;
    std::vector<double> points, normals;
};

int check_options(const Kernel_Facet_Options& o)
{
    if (!std::isfinite(o.chord_tolerance) || !(o.chord_tolerance > 0)) return KI_bad_tolerance;
    if (!std::isfinite(o.angle_tolerance) || !(o.angle_tolerance > 0) || o.angle_tolerance > M_PI)
        return KI_bad_angle;
    if (o.max_facet_edges < triangle_edges) return KI_bad_argument;
    return 0;
}

// The faces to facet, in the body's order or the list's.
int faces_to_facet(int body, int faces, const Shape_Cache& cache, std::vector<Face_Job>* jobs)
{
    std::vector<int> tags;
    if (faces == 0) {
        tags = faces_of(body);
    } else {
        const List* list = nullptr;
        if (int code = need_list(faces, KI_list_tags, &list)) return code;
        if (list->ints.empty()) return KI_bad_argument;
        for (int face : list->ints) {
            if (int code = check_tag(face, KI_class_face)) return code;
            if (body_of(face) != body) return KI_not_in_same_body;
            if (std::count(list->ints.begin(), list->ints.end(), face) > 1)
                return KI_duplicate_item;
        }
        tags = list->ints;
    }
    for (int tag : tags) {
        const TopoDS_Shape s = part_shape(cache, tag);
        if (s.IsNull() || s.ShapeType() != TopAbs_FACE) return KI_missing_geom;
        jobs->push_back({tag, TopoDS::Face(s)});
    }
    return 0;
}

// The point an edge's polygon node stands for: the vertex's own at either end, else the
// edge's curve at the node's parameter, the same for both faces of the edge.
void place_edge_nodes(const TopoDS_Edge& edge, const Handle(Poly_PolygonOnTriangulation) & polygon,
                      std::vector<gp_Pnt>* nodes)
{
    if (polygon.IsNull() || !polygon->HasParameters() || BRep_Tool::Degenerated(edge)) return;
    const BRepAdaptor_Curve curve(edge);
    TopoDS_Vertex first_vertex, last_vertex;
    TopExp::Vertices(edge, first_vertex, last_vertex);
    const double first = curve.FirstParameter(), last = curve.LastParameter();
    const int n = polygon->NbNodes();
    for (int k = 1; k <= n; ++k) {
        const int node = polygon->Node(k);
        const double t = polygon->Parameter(k);
        if (node < 1 || node > static_cast<int>(nodes->size())) continue;
        gp_Pnt p = curve.Value(t);
        if ((k == 1 || k == n) && !first_vertex.IsNull() && !last_vertex.IsNull())
            p = BRep_Tool::Pnt(std::fabs(t - first) <= std::fabs(t - last) ? first_vertex
                                                                           : last_vertex);
        (*nodes)[node - 1] = p;
    }
}

// A face's nodes: on the surface at their parameters, those on edges placed by the edges.
std::vector<gp_Pnt> face_nodes(const TopoDS_Face& face, const Handle(Poly_Triangulation) & tri,
                               const TopLoc_Location& loc, const BRepAdaptor_Surface& surface)
{
    std::vector<gp_Pnt> nodes(static_cast<size_t>(tri->NbNodes()));
    for (int i = 1; i <= tri->NbNodes(); ++i) {
        if (tri->HasUVNodes()) {
            const gp_Pnt2d uv = tri->UVNode(i);
            nodes[i - 1] = surface.Value(uv.X(), uv.Y());
        } else {
            nodes[i - 1] = tri->Node(i).Transformed(loc.Transformation());
        }
    }
    for (TopExp_Explorer e(face, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        place_edge_nodes(edge, BRep_Tool::PolygonOnTriangulation(edge, tri, loc), &nodes);
    }
    return nodes;
}

// The face's unit normal at a node (with the face's sense), or zero where the surface gives none.
gp_Vec node_normal(const Handle(Poly_Triangulation) & tri, int i,
                   const BRepAdaptor_Surface& surface, bool reversed)
{
    if (!tri->HasUVNodes()) return gp_Vec(0, 0, 0);
    const gp_Pnt2d uv = tri->UVNode(i);
    gp_Pnt p;
    gp_Vec du, dv;
    surface.D1(uv.X(), uv.Y(), p, du, dv);
    gp_Vec n = du.Crossed(dv);
    if (n.SquareMagnitude() < normal_floor) return gp_Vec(0, 0, 0);
    n.Normalize();
    return reversed ? -n : n;
}

int facet_face(const Face_Job& job, Facet_Build* out)
{
    TopLoc_Location loc;
    const Handle(Poly_Triangulation) tri = BRep_Tool::Triangulation(job.face, loc);
    if (tri.IsNull() || tri->NbTriangles() == 0) return KI_kernel_failure;
    const BRepAdaptor_Surface surface(job.face, false);
    const bool reversed = job.face.Orientation() == TopAbs_REVERSED;
    const std::vector<gp_Pnt> nodes = face_nodes(job.face, tri, loc, surface);
    std::vector<gp_Vec> normals(nodes.size());
    for (int i = 1; i <= tri->NbNodes(); ++i)
        normals[i - 1] = node_normal(tri, i, surface, reversed);
    const int base = static_cast<int>(out->points.size() / 3);
    std::vector<gp_Vec> fallback(nodes.size(), gp_Vec(0, 0, 0));
    for (int t = 1; t <= tri->NbTriangles(); ++t) {
        int a = 0, b = 0, c = 0;
        tri->Triangle(t).Get(a, b, c);
        if (reversed) std::swap(b, c);
        // Where the surface gives no normal (a pole), the facets round the node give it.
        const gp_Vec n(
            gp_Vec(nodes[a - 1], nodes[b - 1]).Crossed(gp_Vec(nodes[a - 1], nodes[c - 1])));
        for (int k : {a, b, c}) fallback[k - 1] += n;
        out->facet_face.push_back(job.tag);
        for (int k : {a, b, c}) out->facet_points.push_back(base + k - 1);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        gp_Vec n = normals[i];
        if (n.SquareMagnitude() == 0 && fallback[i].SquareMagnitude() > normal_floor)
            n = fallback[i].Normalized();
        for (int k = 1; k <= 3; ++k) {
            out->points.push_back(nodes[i].Coord(k));
            out->normals.push_back(n.Coord(k));
        }
    }
    return 0;
}

template <typename T>
T* hand_out(const std::vector<T>& values)
{
    T* p = static_cast<T*>(std::malloc(std::max<size_t>(1, values.size()) * sizeof(T)));
    if (p != nullptr && !values.empty()) std::memcpy(p, values.data(), values.size() * sizeof(T));
    return p;
}

int give_facets(const Facet_Build& build, Kernel_Facets* facets)
{
    const size_t n = build.facet_face.size();
    if (n > static_cast<size_t>(max_items) ||
        build.points.size() / 3 > static_cast<size_t>(max_items))
        return KI_bad_argument;
    std::vector<int> start(n + 1);
    for (size_t i = 0; i <= n; ++i) start[i] = static_cast<int>(i * triangle_edges);
    Kernel_Facets out;
    out.n_facets = static_cast<int>(n);
    out.n_points = static_cast<int>(build.points.size() / 3);
    out.facet_face = hand_out(build.facet_face);
    out.facet_start = hand_out(start);
    out.facet_points = hand_out(build.facet_points);
    out.points = hand_out(build.points);
    out.normals = hand_out(build.normals);
    if (!out.facet_face || !out.facet_start || !out.facet_points || !out.points || !out.normals) {
        kernel_free_facets(&out);
        return KI_kernel_failure;
    }
    *facets = out;
    return 0;
}

// Meshes the faces together, so an edge two of them share is divided once for both.
int mesh_faces(const std::vector<Face_Job>& jobs, const Kernel_Facet_Options& o,
               const TopoDS_Shape& whole)
{
    TopoDS_Compound faces;
    BRep_Builder builder;
    builder.MakeCompound(faces);
    for (const Face_Job& job : jobs) builder.Add(faces, job.face);
    // A mesh left on the body's shape by an earlier call, finer or coarser, is not reused.
    BRepTools::Clean(whole);
    BRepMesh_IncrementalMesh mesh(faces, o.chord_tolerance, false, o.angle_tolerance, false);
    return mesh.IsDone() ? 0 : KI_kernel_failure;
}

int facet_body(int body, const Kernel_Facet_Options& o, Kernel_Facets* facets)
{
    if (int code = check_tag(body, KI_class_body)) return code;
    if (int code = check_options(o)) return code;
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(body, &cache)) return code;
    std::vector<Face_Job> jobs;
    if (int code = faces_to_facet(body, o.faces, *cache, &jobs)) return code;
    Facet_Build build;
    int code = mesh_faces(jobs, o, cache->shape);
    for (size_t i = 0; code == 0 && i < jobs.size(); ++i) code = facet_face(jobs[i], &build);
    // The body's shape is left without the mesh, as other calls expect it.
    BRepTools::Clean(cache->shape);
    return code != 0 ? code : give_facets(build, facets);
}

} // namespace

int kernel_facet_body(int body, const Kernel_Facet_Options* options, Kernel_Facets* facets)
{
    Call c("kernel_facet_body");
    if (!c.check(options, facets)) return c.code();
    c.in("body", body)
        .in("chord_tolerance", options->chord_tolerance)
        .in("angle_tolerance", options->angle_tolerance)
        .in("max_facet_edges", options->max_facet_edges)
        .in("faces", options->faces);
    *facets = Kernel_Facets{};
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return facet_body(body, *options, facets); });
    // A call that failed after the work (an abort) hands nothing out.
    if (c.failed()) kernel_free_facets(facets);
    c.out("n_facets", facets->n_facets).out("n_points", facets->n_points);
    return c.code();
}

void kernel_free_facets(Kernel_Facets* facets)
{
    if (facets == nullptr) return;
    std::free(facets->facet_face);
    std::free(facets->facet_start);
    std::free(facets->facet_points);
    std::free(facets->points);
    std::free(facets->normals);
    *facets = Kernel_Facets{};
}
