// PK_BODY_sew_bodies: sheets sewn along edges within a tolerance. Bodies sewn
// together become one (a solid when its shell closes), keeping the first one's
// tag; bodies nothing joined stay as they were. With a disjoint result allowed,
// the sewn solids make one body of several regions (a closed shell inside another
// its cavity), the sewn sheets another.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_pk.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/pk/pk_arrays.h"
#include "platform/kernel/topology/body_edit.h"

#include <BRepBndLib.hxx>
#include <BRepBuilderAPI_MakeSolid.hxx>
#include <BRepBuilderAPI_Sewing.hxx>
#include <BRepClass3d_SolidClassifier.hxx>
#include <BRepGProp.hxx>
#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GProp_GProps.hxx>
#include <Geom_Curve.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_IndexedMapOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Compound.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Solid.hxx>
#include <TopoDS_Vertex.hxx>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

using namespace kernel;

namespace {

struct Input_Face {
    int body = 0;
    TopoDS_Shape face;
};

// A face that repeats an earlier one (same area, same box within tol).
bool duplicates(const TopoDS_Shape& a, const TopoDS_Shape& b, double tol)
{
    GProp_GProps pa, pb;
    BRepGProp::SurfaceProperties(a, pa);
    BRepGProp::SurfaceProperties(b, pb);
    if (std::fabs(pa.Mass() - pb.Mass()) > tol * tol) return false;
    Bnd_Box ba, bb;
    BRepBndLib::Add(a, ba);
    BRepBndLib::Add(b, bb);
    double a0[6], b0[6];
    ba.Get(a0[0], a0[1], a0[2], a0[3], a0[4], a0[5]);
    bb.Get(b0[0], b0[1], b0[2], b0[3], b0[4], b0[5]);
    for (int i = 0; i < 6; ++i)
        if (std::fabs(a0[i] - b0[i]) > tol) return false;
    return true;
}

int gather_faces(const std::vector<int>& bodies, bool drop_duplicates, double tol,
                 std::vector<Input_Face>* faces)
{
    for (int body : bodies) {
        TopoDS_Shape shape;
        if (int code = shape_of_body(body, &shape)) return code;
        TopTools_IndexedMapOfShape map;
        TopExp::MapShapes(shape, TopAbs_FACE, map);
        for (int i = 1; i <= map.Extent(); ++i) {
            bool repeat = false;
            for (const Input_Face& f : *faces)
                repeat = repeat || (drop_duplicates && duplicates(f.face, map(i), tol));
            if (!repeat) faces->push_back({body, map(i)});
        }
    }
    return 0;
}

// Groups of input bodies whose faces ended in one piece (shell) of the result.
struct Sewn_Group {
    std::vector<int> bodies;
    std::vector<TopoDS_Shape> pieces;
    bool changed = false;
};

int find_root(std::map<int, int>& parent, int b)
{
    while (parent[b] != b) b = parent[b] = parent[parent[b]];
    return b;
}

std::vector<Sewn_Group> group_bodies(BRepBuilderAPI_Sewing& sewing, const std::vector<int>& bodies,
                                     const std::vector<Input_Face>& faces)
{
    std::map<int, int> parent;
    for (int b : bodies) parent[b] = b;
    std::vector<TopoDS_Shape> pieces;
    for (TopExp_Explorer ex(sewing.SewedShape(), TopAbs_SHELL); ex.More(); ex.Next())
        pieces.push_back(ex.Current());
    for (TopExp_Explorer ex(sewing.SewedShape(), TopAbs_FACE, TopAbs_SHELL); ex.More(); ex.Next())
        pieces.push_back(ex.Current());
    std::vector<int> piece_body(pieces.size(), 0);
    std::map<int, bool> changed;
    for (const Input_Face& f : faces) {
        const bool modified = sewing.IsModified(f.face);
        const TopoDS_Shape now = modified ? sewing.Modified(f.face) : f.face;
        changed[f.body] = changed[f.body] || modified;
        for (size_t p = 0; p < pieces.size(); ++p) {
            TopTools_IndexedMapOfShape in_piece;
            TopExp::MapShapes(pieces[p], TopAbs_FACE, in_piece);
            if (!in_piece.Contains(now)) continue;
            if (piece_body[p] == 0) piece_body[p] = f.body;
            parent[find_root(parent, f.body)] = find_root(parent, piece_body[p]);
        }
    }
    std::map<int, Sewn_Group> by_root;
    std::vector<int> order;
    for (int b : bodies) {
        const int root = find_root(parent, b);
        if (by_root.count(root) == 0) order.push_back(root);
        by_root[root].bodies.push_back(b);
        by_root[root].changed = by_root[root].changed || changed[b];
    }
    for (size_t p = 0; p < pieces.size(); ++p)
        if (piece_body[p] != 0)
            by_root[find_root(parent, piece_body[p])].pieces.push_back(pieces[p]);
    std::vector<Sewn_Group> groups;
    for (int root : order) groups.push_back(by_root[root]);
    return groups;
}

// The pieces of a group as one shape: closed shells become solids.
TopoDS_Shape group_shape(const Sewn_Group& g)
{
    BRep_Builder b;
    TopoDS_Compound all;
    b.MakeCompound(all);
    for (const TopoDS_Shape& piece : g.pieces) {
        if (piece.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(piece)) {
            TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(TopoDS::Shell(piece)).Solid();
            BRepLib::OrientClosedSolid(solid);
            b.Add(all, solid);
        } else {
            b.Add(all, piece);
        }
    }
    return all;
}

// Boundary edges of the input that lie on one another: more than two in a
// place is more than two sheets meeting along one edge.
struct Edge_Ends {
    TopoDS_Shape edge;
    gp_Pnt a, b, middle;
};

Edge_Ends ends_of(const TopoDS_Edge& e)
{
    Edge_Ends out;
    out.edge = e;
    TopoDS_Vertex v0, v1;
    TopExp::Vertices(e, v0, v1);
    out.a = BRep_Tool::Pnt(v0);
    out.b = BRep_Tool::Pnt(v1);
    double f = 0, l = 0;
    const Handle(Geom_Curve) c = BRep_Tool::Curve(e, f, l);
    out.middle = c.IsNull() ? out.a : c->Value((f + l) / 2);
    return out;
}

bool coincide(const Edge_Ends& x, const Edge_Ends& y, double tol)
{
    if (x.middle.Distance(y.middle) > tol) return false;
    return (x.a.Distance(y.a) <= tol && x.b.Distance(y.b) <= tol) ||
           (x.a.Distance(y.b) <= tol && x.b.Distance(y.a) <= tol);
}

std::vector<std::vector<TopoDS_Shape>> crowded_edges(const std::vector<Input_Face>& faces,
                                                     double tol)
{
    std::vector<Edge_Ends> edges;
    for (const Input_Face& f : faces)
        for (TopExp_Explorer ex(f.face, TopAbs_EDGE); ex.More(); ex.Next())
            if (!BRep_Tool::Degenerated(TopoDS::Edge(ex.Current())))
                edges.push_back(ends_of(TopoDS::Edge(ex.Current())));
    std::vector<std::vector<TopoDS_Shape>> groups;
    std::vector<bool> used(edges.size(), false);
    for (size_t i = 0; i < edges.size(); ++i) {
        if (used[i]) continue;
        std::vector<TopoDS_Shape> group{edges[i].edge};
        for (size_t j = i + 1; j < edges.size(); ++j)
            if (!used[j] && !edges[j].edge.IsSame(edges[i].edge) &&
                coincide(edges[i], edges[j], tol)) {
                used[j] = true;
                group.push_back(edges[j].edge);
            }
        if (group.size() > 2) groups.push_back(group);
    }
    return groups;
}

struct Sew_Result {
    std::vector<int> sewn, unsewn;
    std::vector<std::vector<int>> problems; // edges of each multiple-edge problem
};

// Every piece of the group a closed shell (the group becomes solids), or none.
int closed_kind(const Sewn_Group& g)
{
    int closed = 0;
    for (const TopoDS_Shape& piece : g.pieces)
        closed += piece.ShapeType() == TopAbs_SHELL && BRep_Tool::IsClosed(piece);
    if (closed == 0) return 0;
    return closed == static_cast<int>(g.pieces.size()) ? 1 : -1;
}

TopoDS_Shell outward_shell(const TopoDS_Shell& shell)
{
    TopoDS_Solid solid = BRepBuilderAPI_MakeSolid(shell).Solid();
    BRepLib::OrientClosedSolid(solid);
    return TopoDS::Shell(TopExp_Explorer(solid, TopAbs_SHELL).Current());
}

// The closed shells as solids of one compound: a shell inside an odd number of the others is a
// cavity of the innermost one around it, so one body never holds solids inside each other.
TopoDS_Compound nested_solids(const std::vector<TopoDS_Shell>& closed)
{
    const size_t n = closed.size();
    std::vector<TopoDS_Shell> out(n);
    std::vector<TopoDS_Solid> alone(n);
    for (size_t i = 0; i < n; ++i) {
        out[i] = outward_shell(closed[i]);
        alone[i] = BRepBuilderAPI_MakeSolid(out[i]).Solid();
    }
    std::vector<std::vector<bool>> inside(n, std::vector<bool>(n, false));
    std::vector<int> depth(n, 0);
    for (size_t i = 0; i < n; ++i) {
        const gp_Pnt probe =
            BRep_Tool::Pnt(TopoDS::Vertex(TopExp_Explorer(closed[i], TopAbs_VERTEX).Current()));
        for (size_t j = 0; j < n; ++j) {
            if (j == i) continue;
            BRepClass3d_SolidClassifier where(alone[j], probe, Precision::Confusion());
            inside[i][j] = where.State() == TopAbs_IN;
            depth[i] += inside[i][j];
        }
    }
    BRep_Builder b;
    TopoDS_Compound all;
    b.MakeCompound(all);
    for (size_t o = 0; o < n; ++o) {
        if (depth[o] % 2 != 0) continue;
        TopoDS_Solid solid;
        b.MakeSolid(solid);
        b.Add(solid, out[o]);
        for (size_t i = 0; i < n; ++i)
            if (depth[i] == depth[o] + 1 && inside[i][o]) b.Add(solid, out[i].Reversed());
        b.Add(all, solid);
    }
    return all;
}

// A disjoint result allowed: the groups that became solids make one body of a solid region
// each (a closed shell inside another its cavity), the groups that stayed sheets one body of
// their shells; each keeps its first group's first tag. A group of both kinds stays a body (or
// bodies) of its own.
int sew_disjoint(const std::vector<Sewn_Group>& groups, Import_Sources* sources, Sew_Result* r)
{
    std::vector<const Sewn_Group*> kinds[2]; // sheets, solids
    for (const Sewn_Group& g : groups) {
        if (g.bodies.size() == 1 && !g.changed) {
            r->unsewn.push_back(g.bodies[0]);
            continue;
        }
        const int kind = closed_kind(g);
        if (kind >= 0) {
            kinds[kind].push_back(&g);
            continue;
        }
        std::vector<int> out;
        if (int code = replace_bodies(g.bodies, group_shape(g), sources, &out)) return code;
        r->sewn.insert(r->sewn.end(), out.begin(), out.end());
    }
    BRep_Builder b;
    for (int kind : {1, 0}) {
        if (kinds[kind].empty()) continue;
        std::vector<int> bodies;
        std::vector<TopoDS_Shell> closed;
        TopoDS_Compound all;
        b.MakeCompound(all);
        for (const Sewn_Group* g : kinds[kind]) {
            bodies.insert(bodies.end(), g->bodies.begin(), g->bodies.end());
            for (const TopoDS_Shape& piece : g->pieces)
                if (kind == 1)
                    closed.push_back(TopoDS::Shell(piece));
                else
                    b.Add(all, piece);
        }
        if (kind == 1) all = nested_solids(closed);
        int body = 0;
        if (int code = replace_bodies_as_one(bodies, all, sources, &body)) return code;
        r->sewn.push_back(body);
    }
    return 0;
}

int sew(const std::vector<int>& bodies, double tol, const PK_BODY_sew_bodies_o_t& o, Sew_Result* r)
{
    std::vector<Input_Face> faces;
    const bool drop = o.duplicate_faces == KI_sew_delete_duplicates;
    if (int code = gather_faces(bodies, drop, tol, &faces)) return code;
    BRepBuilderAPI_Sewing sewing(tol, true, true, true, false);
    for (const Input_Face& f : faces) sewing.Add(f.face);
    const auto crowded = crowded_edges(faces, tol);
    sewing.Perform();
    Import_Sources sources;
    if (int code = capture_sources(bodies, &sources)) return code;
    sources.trace = [&sewing](const TopoDS_Shape& old, std::vector<TopoDS_Shape>* out) {
        out->push_back(sewing.IsModifiedSubShape(old) ? sewing.ModifiedSubShape(old) : old);
    };
    const std::vector<Sewn_Group> groups = group_bodies(sewing, bodies, faces);
    if (o.allow_disjoint_result) {
        if (int code = sew_disjoint(groups, &sources, r)) return code;
    } else {
        for (const Sewn_Group& g : groups) {
            if (g.bodies.size() == 1 && !g.changed) {
                r->unsewn.push_back(g.bodies[0]);
                continue;
            }
            std::vector<int> out;
            if (int code = replace_bodies(g.bodies, group_shape(g), &sources, &out)) return code;
            r->sewn.insert(r->sewn.end(), out.begin(), out.end());
        }
    }
    std::vector<int> all = r->sewn;
    all.insert(all.end(), r->unsewn.begin(), r->unsewn.end());
    for (const auto& group : crowded) {
        std::vector<int> tags;
        for (const TopoDS_Shape& e : group) {
            const TopoDS_Shape now = sewing.IsModifiedSubShape(e) ? sewing.ModifiedSubShape(e) : e;
            for (int body : all)
                for (int tag : tags_of_shapes(body, {now}))
                    if (std::find(tags.begin(), tags.end(), tag) == tags.end()) tags.push_back(tag);
        }
        r->problems.push_back(tags);
    }
    return 0;
}

int give_problems(const std::vector<std::vector<int>>& groups, int* n,
                  PK_BODY_problem_group_t** out)
{
    *n = static_cast<int>(groups.size());
    *out = nullptr;
    if (groups.empty()) return 0;
    size_t edges = 0;
    for (const auto& g : groups) edges += g.size();
    // One block: the groups, then every group's edges.
    const size_t head = groups.size() * sizeof(PK_BODY_problem_group_t);
    char* block = static_cast<char*>(std::malloc(head + edges * sizeof(PK_EDGE_t)));
    if (block == nullptr) return KI_kernel_failure;
    auto* g = reinterpret_cast<PK_BODY_problem_group_t*>(block);
    auto* e = reinterpret_cast<PK_EDGE_t*>(block + head);
    for (size_t i = 0; i < groups.size(); ++i) {
        g[i].type = KI_sew_many_sheets;
        g[i].n_edges = static_cast<int>(groups[i].size());
        g[i].edges = e;
        for (int tag : groups[i]) *e++ = tag;
    }
    *out = g;
    return 0;
}

int check_sew_inputs(int n, const int* bodies, double tol, const PK_BODY_sew_bodies_o_t& o)
{
    if (n < 1 || n > 1000000 || !std::isfinite(tol) || !(tol > 0) || tol > 1)
        return KI_bad_argument;
    if (o.o_t_version != 8 || o.number_of_iterations < 1) return KI_bad_argument;
    for (int i = 0; i < n; ++i) {
        if (int code = check_tag(bodies[i], KI_class_body)) return code;
        for (int j = 0; j < i; ++j)
            if (bodies[j] == bodies[i]) return KI_duplicate_item;
    }
    return 0;
}

} // namespace

PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_BODY_t* bodies, double tolerance,
                                   const PK_BODY_sew_bodies_o_t* options, int* n_sewn,
                                   PK_BODY_t** sewn, int* n_unsewn, PK_BODY_t** unsewn,
                                   int* n_problems, PK_BODY_problem_group_t** problems)
{
    Call c("PK_BODY_sew_bodies");
    if (!c.check(bodies, n_sewn, sewn, n_unsewn, unsewn, n_problems, problems)) return c.code();
    const PK_BODY_sew_bodies_o_t o = options != nullptr ? *options : PK_BODY_sew_bodies_o_t();
    c.in("bodies", bodies, n_bodies > 0 && n_bodies <= 1000000 ? n_bodies : 0);
    c.in("tolerance", tolerance);
    // The whole options record in field order; the iteration tolerances as 1 when given.
    const int record[] = {o.o_t_version,
                          o.allow_disjoint_result,
                          o.check_results,
                          o.report_problems,
                          o.method,
                          o.duplicate_faces,
                          o.number_of_iterations,
                          o.iteration_tolerances != nullptr ? 1 : 0,
                          o.edge_matching,
                          o.sheet_check,
                          o.orientation,
                          o.result_form};
    c.in("options", record, static_cast<long>(sizeof record / sizeof record[0]));
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            if (int code = check_sew_inputs(n_bodies, bodies, tolerance, o)) return code;
            Sew_Result r;
            if (int code = sew(std::vector<int>(bodies, bodies + n_bodies), tolerance, o, &r))
                return code;
            if (int code = give_array(r.sewn, n_sewn, sewn)) return code;
            if (int code = give_array(r.unsewn, n_unsewn, unsewn)) return code;
            return give_problems(r.problems, n_problems, problems);
        },
        KI_bodies_dont_knit);
    if (c.code() == 0) {
        c.out("sewn", *sewn, *n_sewn).out("unsewn", *unsewn, *n_unsewn);
        c.out("n_problems", *n_problems);
    }
    return c.code();
}
