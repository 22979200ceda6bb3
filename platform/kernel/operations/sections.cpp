// Sections of bodies by planes and the points where curves meet faces: kernel_section_body,
// kernel_intersect_curve.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepAlgoAPI_Section.hxx>
#include <BRepBndLib.hxx>
#include <BRepIntCurveSurface_Inter.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <ElCLib.hxx>
#include <GeomAdaptor_Curve.hxx>
#include <Geom_Circle.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>
#include <Precision.hxx>
#include <ShapeAnalysis_FreeBounds.hxx>
#include <TopExp_Explorer.hxx>
#include <TopTools_HSequenceOfShape.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <gp_Pln.hxx>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kernel;

namespace {

// Section edges whose ends lie this close are chained (kernel units).
constexpr double chain_tolerance = 1e-7;
// Intersection points closer than this along the curve are one (an edge two faces share).
constexpr double point_tolerance = 1e-7;

// A piece of a section curve: its basis, the parameters it runs between on it, and whether it
// runs against the basis.
struct Piece {
    Handle(Geom_Curve) basis;
    // t0 and t1 keep the basis's own direction even in a reversed piece, and only start() and
    // end() swap them. With t0 = 0, t1 = 2 and reversed set, start() is the point at 2 and end()
    // the point at 0.
    double t0 = 0, t1 = 0;
    bool reversed = false;
    gp_Pnt start() const { return basis->Value(reversed ? t1 : t0); }
    gp_Pnt end() const { return basis->Value(reversed ? t0 : t1); }
};

Piece piece_of(const TopoDS_Edge& edge)
{
    // An edge without a 3D curve leaves the basis null, which chain_of tests before it uses the
    // piece.
    Piece p;
    TopLoc_Location loc;
    p.basis = BRep_Tool::Curve(edge, loc, p.t0, p.t1);
    // This overload of BRep_Tool::Curve gives the curve in its local frame and the placement
    // apart. Without the transform, pieces of differently placed edges could not be compared with
    // each other by position.
    if (!p.basis.IsNull() && !loc.IsIdentity())
        p.basis = Handle(Geom_Curve)::DownCast(p.basis->Transformed(loc.Transformation()));
    // join and curve_of recognise lines and circles by their exact class, so a trimmed wrapper
    // would hide them. The parameters still hold on the bare basis because a trimmed curve shares
    // its basis's parameters.
    while (!p.basis.IsNull() && p.basis->IsKind(STANDARD_TYPE(Geom_TrimmedCurve)))
        p.basis = Handle(Geom_TrimmedCurve)::DownCast(p.basis)->BasisCurve();
    p.reversed = edge.Orientation() == TopAbs_REVERSED;
    return p;
}

// Two pieces of one circle, running the same way (the section of a closed face cut at its seam).
bool same_circle(const Piece& a, const Piece& b)
{
    const auto ca = Handle(Geom_Circle)::DownCast(a.basis);
    const auto cb = Handle(Geom_Circle)::DownCast(b.basis);
    // Both pieces must run the same way, because join lengthens one parameter range and can do so
    // in one sense only.
    if (ca.IsNull() || cb.IsNull() || a.reversed != b.reversed) return false;
    // IsEqual is stricter than a parallel test: circles whose axes point opposite ways have
    // parameters that grow in opposite directions, so they do not count as one.
    return ca->Location().Distance(cb->Location()) < chain_tolerance &&
           std::fabs(ca->Radius() - cb->Radius()) < chain_tolerance &&
           ca->Axis().Direction().IsEqual(cb->Axis().Direction(), 1e-9);
}

// b joined onto the end of a where both lie on one line or one circle.
bool join(Piece* a, const Piece& b)
{
    // Only the end of a is held against the start of b, so the caller has to offer pieces in the
    // order they are travelled. Each path that returns false leaves *a as it was.
    if (a->end().Distance(b.start()) > chain_tolerance) return false;
    const auto la = Handle(Geom_Line)::DownCast(a->basis);
    const auto lb = Handle(Geom_Line)::DownCast(b.basis);
    if (!la.IsNull() && !lb.IsNull()) {
        const gp_Vec da(a->start(), a->end()), db(b.start(), b.end());
        // The dot product turns away a piece that doubles back along the same line, which the
        // parallel test alone would let through.
        if (!da.IsParallel(db, 1e-9) || da.Dot(db) <= 0) return false;
        // Both ends are read before the basis is replaced, since start() and end() evaluate it.
        // The new line starts at s and its parameter is length: pieces from x = 0 to 2 and from 2
        // to 5 become one with t0 = 0 and t1 = 5.
        const gp_Pnt s = a->start(), e = b.end();
        a->basis = new Geom_Line(s, gp_Dir(gp_Vec(s, e)));
        *a = Piece{a->basis, 0, s.Distance(e), false};
        return true;
    }
    if (!same_circle(*a, b)) return false;
    // Only the length of b's range is used, so its parameters need not continue those of a. A
    // forward piece grows at t1. A reversed one ends at t0 and grows there: pi..2pi taking in
    // another half turn becomes 0..2pi.
    const double span = (a->t1 - a->t0) + (b.t1 - b.t0);
    if (a->reversed)
        a->t0 = a->t1 - span;
    else
        a->t1 = a->t0 + span;
    return true;
}

Handle(Geom_Curve) curve_of(const Piece& p)
{
    // A whole circle is the circle itself.
    if (Handle(Geom_Circle)::DownCast(p.basis) && p.t1 - p.t0 >= 2 * M_PI - 1e-9) {
        // Reverse changes a curve in place, and this basis may still belong to the section's edge,
        // so a copy is turned instead.
        Handle(Geom_Curve) c = Handle(Geom_Curve)::DownCast(p.basis->Copy());
        if (p.reversed) c->Reverse();
        return c;
    }
    // Geom_TrimmedCurve takes its own copy of the basis, so reversing the result does not disturb
    // the piece.
    Handle(Geom_Curve) c = new Geom_TrimmedCurve(p.basis, p.t0, p.t1);
    if (p.reversed) c->Reverse();
    return c;
}

// The pieces of one wire, in its order, those of one line or circle joined.
std::vector<Piece> chain_of(const TopoDS_Shape& wire)
{
    std::vector<Piece> chain;
    for (TopoDS_Iterator it(wire); it.More(); it.Next()) {
        const Piece p = piece_of(TopoDS::Edge(it.Value()));
        // An edge that has no 3D curve is passed over, so a wire can yield fewer pieces than it
        // has edges, or none.
        if (p.basis.IsNull()) continue;
        if (chain.empty() || !join(&chain.back(), p)) chain.push_back(p);
    }
    // A closed chain may begin inside a run: its last piece goes on into its first.
    if (chain.size() > 1) {
        // The size test above keeps a lone full circle from being joined to itself, as its end
        // meets its own start. The join is made to the last piece, so the merged one runs through
        // the chain's old beginning: a square begun in mid-side has five pieces here and leaves
        // with four.
        Piece last = chain.back();
        if (join(&last, chain.front())) {
            chain.front() = last;
            chain.pop_back();
        }
    }
    return chain;
}

// The curves of all chains go into one flat list, and chains holds how many belong to each in
// turn. A square loop and a round one give five curves and the counts 4 and 1. Both outputs are
// written only when the section succeeds.
int section_body(int body, const double point[3], const double normal[3], int* curves, int* chains)
{
    gp_Dir n;
    if (int code = check_tag(body, KI_class_body)) return code;
    if (!all_finite(point, 3) || !all_finite(normal, 3)) return KI_bad_argument;
    if (!to_dir(normal, &n)) return KI_invalid_geometry;
    TopoDS_Shape shape;
    if (int code = shape_of_body(body, &shape)) return code;
    // The last argument puts off the computation, so that the settings below are in place when
    // Build runs.
    BRepAlgoAPI_Section section(shape, gp_Pln(to_pnt(point), n), false);
    section.Approximation(true);
    section.SetRunParallel(false);
    section.Build();
    if (!section.IsDone() || section.HasErrors()) return KI_cant_do_intersect;
    Handle(TopTools_HSequenceOfShape) edges = new TopTools_HSequenceOfShape, wires;
    for (TopExp_Explorer e(section.Shape(), TopAbs_EDGE); e.More(); e.Next())
        edges->Append(e.Current());
    if (edges->IsEmpty()) return KI_plane_misses_body;
    // With false, edges are connected where their ends lie within the tolerance, without having to
    // share a vertex.
    ShapeAnalysis_FreeBounds::ConnectEdgesToWires(edges, chain_tolerance, false, wires);
    std::vector<int> tags, counts;
    for (int i = 1; i <= wires->Length(); ++i) {
        const std::vector<Piece> chain = chain_of(wires->Value(i));
        for (const Piece& p : chain) tags.push_back(add_curve(curve_of(p)));
        // Empty chains get no count, which keeps the sum of the counts equal to the number of
        // curves.
        if (!chain.empty()) counts.push_back(static_cast<int>(chain.size()));
    }
    // Reached when edges were found but none of them had a 3D curve; it is answered like a miss.
    if (tags.empty()) return KI_plane_misses_body;
    *curves = make_tag_list(tags);
    *chains = make_int_list(counts);
    return 0;
}

// The target's faces: a body's, or one face alone.
int target_shape(int target, TopoDS_Shape* shape)
{
    int code = 0;
    // The class asked for here is 0, and the tests below sort out which classes are accepted: a
    // body, a face, or else KI_wrong_class.
    const Entity* e = need(target, 0, &code);
    if (e == nullptr) return code;
    if (e->cls == KI_class_body) return shape_of_body(target, shape);
    if (e->cls != KI_class_face) return KI_wrong_class;
    // A face's shape is looked up in the cache of the body that owns it, so it comes in the same
    // placement as the whole body would.
    std::shared_ptr<const Shape_Cache> cache;
    if ((code = body_shape(e->topo().body, &cache))) return code;
    *shape = part_shape(*cache, target);
    return shape->IsNull() ? KI_missing_geom : 0;
}

// The curve's parameters, an unbounded one cut to the stretch that can reach the shape.
GeomAdaptor_Curve bounded(const Handle(Geom_Curve) & curve, const TopoDS_Shape& shape)
{
    double t0 = curve->FirstParameter(), t1 = curve->LastParameter();
    // A curve with two finite ends keeps its full range. If just one end is infinite, the max and
    // min at the end still respect the finite one.
    if (!Precision::IsInfinite(t0) && !Precision::IsInfinite(t1))
        return GeomAdaptor_Curve(curve, t0, t1);
    Bnd_Box box;
    BRepBndLib::Add(shape, box);
    double x0, y0, z0, x1, y1, z1;
    box.Get(x0, y0, z0, x1, y1, z1);
    const gp_Pnt low(x0, y0, z0), high(x1, y1, z1), middle((low.XYZ() + high.XYZ()) / 2);
    const auto line = Handle(Geom_Line)::DownCast(curve);
    // A line's parameter is length, and a point of the box is at most half the diagonal from its
    // middle, so the full diagonal plus 1 covers it. A box of 3 by 4 by 12 has the diagonal 13,
    // and the line is cut to 14 either side of the parameter nearest the middle.
    const double reach = low.Distance(high) + 1;
    const double t = line.IsNull() ? 0 : ElCLib::Parameter(line->Lin(), middle);
    return GeomAdaptor_Curve(curve, std::max(t0, t - reach), std::min(t1, t + reach));
}

int intersect_curve(int curve, int target, int* points, int* n_points)
{
    int code = 0;
    const Geometry* g = need_curve(curve, &code);
    if (g == nullptr) return code;
    if (g->curve.IsNull()) return KI_wrong_class; // an sp-curve has no 3D form here
    TopoDS_Shape shape;
    if ((code = target_shape(target, &shape))) return code;
    BRepIntCurveSurface_Inter inter;
    inter.Init(shape, bounded(g->curve, shape), precision);
    // Each hit keeps its curve parameter beside its point, as the order along the curve is needed
    // below.
    std::vector<std::pair<double, gp_Pnt>> found;
    for (; inter.More(); inter.Next()) found.emplace_back(inter.W(), inter.Pnt());
    // Hits come in the order the faces are met, not along the curve. Sorting brings the two hits
    // on a shared edge next to each other, which the comparison with the previous hit relies on.
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<double> xyz;
    for (size_t i = 0; i < found.size(); ++i) {
        // The comparison is with the previous hit, even if that one was itself skipped, so a run
        // of close hits leaves its first.
        if (i > 0 && found[i].second.Distance(found[i - 1].second) < point_tolerance) continue;
        // Coordinates are stored flat, three to a point: two points give six numbers and n_points
        // is 2.
        for (int k = 1; k <= 3; ++k) xyz.push_back(found[i].second.Coord(k));
    }
    *points = make_real_list(xyz);
    *n_points = static_cast<int>(xyz.size() / 3);
    return 0;
}

} // namespace

int kernel_section_body(int body, const double point[3], const double normal[3], int* curves,
                        int* chains)
{
    Call c("kernel_section_body");
    if (!c.check(point, normal, curves, chains)) return c.code();
    c.in("body", body).in("point", point, 3).in("normal", normal, 3);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return section_body(body, point, normal, curves, chains); },
          KI_cant_do_intersect);
    // The lists are recorded as tags, not as their contents.
    c.out("curves", *curves).out("chains", *chains);
    return c.code();
}

int kernel_intersect_curve(int curve, int body_or_face, int* points, int* n_points)
{
    Call c("kernel_intersect_curve");
    if (!c.check(points, n_points)) return c.code();
    c.in("curve", curve).in("body_or_face", body_or_face);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return intersect_curve(curve, body_or_face, points, n_points); },
          KI_cant_do_intersect);
    c.out("points", *points).out("n_points", *n_points);
    return c.code();
}
