// Edge blends and chamfers: kernel_edge_faces, kernel_blend_edges, kernel_blend_edges_varying,
// kernel_chamfer_edges, kernel_chamfer_edges_two, kernel_chamfer_edges_angle.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/kernel_features.h"
#include "platform/kernel/operations/features.h"
#include "platform/kernel/operations/results.h"
#include "platform/kernel/topology/body_edit.h"

#include <BRepFilletAPI_MakeChamfer.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <TColgp_Array1OfPnt2d.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>

#include <cmath>
#include <functional>
#include <numbers>

using namespace kernel;

namespace {

// The most (t, radius) points one edge's radius is given by.
constexpr int max_radius_points = 10000;

// Gives the faces of the edge's first two fins. An edge with fewer than two fins answers
// KI_edge_one_face and leaves both outputs unwritten; fins past the second are not looked at, and
// nothing here requires the two faces to differ. Both kernel_edge_faces and round_edges use it, so
// the face a caller is told is first is the one a chamfer's first leg is laid on.
int edge_faces(int edge, int* first, int* second)
{
    if (int code = check_tag(edge, KI_class_edge)) return code;
    // The positive fin comes first: its face is the edge's first face.
    const std::vector<int> fins = fins_of_edge(edge);
    if (fins.size() < 2) return KI_edge_one_face;
    *first = face_of(fins[0]);
    *second = face_of(fins[1]);
    return 0;
}

// How one edge is added to the engine's blend or chamfer, given its first face.
template <typename Maker>
using Add_Edge = std::function<void(Maker&, const TopoDS_Edge&, const TopoDS_Face&)>;

// The engine's fillet tolerances are for parts some hundred units across; a body in metres
// needs them finer, or an evolving radius along a 0.1 m edge fails.
constexpr double fillet_angular = 1e-2, fillet_space = 1e-6, fillet_plane = 1e-7;

// round_edges calls this straight after constructing the maker, before an edge is added, so the
// tolerances are in place for every contour.
void tune(BRepFilletAPI_MakeFillet& maker)
{
    maker.SetParams(fillet_angular, fillet_space, fillet_space, fillet_space, fillet_plane,
                    fillet_space);
}
// Chamfers take no tolerances here; the empty overload lets round_edges call tune for either
// maker.
void tune(BRepFilletAPI_MakeChamfer&) {}

// The one path behind every blend and chamfer: read and check the edges, hand each to the maker
// through add, build once for all of them, then replace the body. Every refusal before
// take_feature_result returns with only the local maker changed, so a bad edge late in the list
// leaves the body as it was.
template <typename Maker>
int round_edges(int n, const int* edges, const Add_Edge<Maker>& add, int refusal,
                std::vector<int>* new_faces)
{
    Feature_Input input;
    if (int code = read_feature_list(n, edges, KI_class_edge, &input)) return code;
    std::shared_ptr<const Shape_Cache> cache;
    if (int code = body_shape(input.body, &cache)) return code;
    Maker maker(input.shape);
    tune(maker);
    // read_feature_list fills tags and parts in the same order, so index i names one edge in both:
    // the tag to find its first face, the shape to give the engine.
    for (size_t i = 0; i < input.tags.size(); ++i) {
        int first = 0, second = 0;
        if (int code = edge_faces(input.tags[i], &first, &second)) return code;
        const TopoDS_Shape face = part_shape(*cache, first);
        if (face.IsNull()) return KI_missing_geom;
        add(maker, TopoDS::Edge(input.parts[i]), TopoDS::Face(face));
    }
    maker.Build();
    if (!maker.IsDone()) return refusal;
    // The edges go in again as the consumed parts: the trace then gives them no successor, so a
    // rounded edge is not matched to some edge of the result. A result that is not exactly one
    // valid solid comes back as the caller's refusal code.
    return take_feature_result(input, maker.Shape(), trace_of(maker), input.parts, refusal,
                               new_faces);
}

// The (t, radius) points as the engine's law over the edge's contour [0, 1], held at the end
// radii beyond the first and last points. 0, or KI_bad_argument (t outside [0, 1] or not
// increasing), KI_radius_eq_0.
int radius_law(int n, const Kernel_Radius_Point* points, std::vector<gp_Pnt2d>* law)
{
    if (n < 1 || n > max_radius_points) return KI_bad_argument;
    for (int i = 0; i < n; ++i) {
        const double t = points[i].t;
        if (!std::isfinite(t) || t < 0 || t > 1) return KI_bad_argument;
        // Equal parameters are refused as well as falling ones, since the law would have two radii
        // at one place.
        if (i > 0 && !(t > points[i - 1].t)) return KI_bad_argument;
        if (int code = positive_length(points[i].radius, KI_radius_eq_0)) return code;
    }
    law->clear();
    // Padding makes the law span all of [0, 1]. Points (0.25, 2) and (0.75, 4) become (0, 2),
    // (0.25, 2), (0.75, 4), (1, 4); a single point (0.5, 3) becomes three points of radius 3. A
    // point already at 0 or 1 is not doubled, so the parameters stay strictly increasing.
    if (points[0].t > 0) law->emplace_back(0, points[0].radius);
    for (int i = 0; i < n; ++i) law->emplace_back(points[i].t, points[i].radius);
    if (points[n - 1].t < 1) law->emplace_back(1, points[n - 1].radius);
    return 0;
}

// The law on the contour of the edge, which the engine may run from either end.
void add_varying(BRepFilletAPI_MakeFillet& maker, const TopoDS_Edge& edge,
                 const std::vector<gp_Pnt2d>& law)
{
    const int count = static_cast<int>(law.size());
    TColgp_Array1OfPnt2d along(1, count);
    for (int i = 0; i < count; ++i) along(i + 1) = law[static_cast<size_t>(i)];
    // The edge has to be added before its contour can be asked for, so the law goes in as given
    // first and is replaced below if the contour turns out to run backwards.
    maker.Add(along, edge);
    const int contour = maker.Contour(edge);
    TopoDS_Vertex start, end;
    // Taking the edge as forward makes start and end follow its curve's own direction, whatever
    // orientation it has in the body; the caller's t is thus measured from start.
    TopExp::Vertices(TopoDS::Edge(edge.Oriented(TopAbs_FORWARD)), start, end);
    // A closed edge's run has no other way to go.
    if (contour == 0 || start.IsSame(end)) return;
    if (maker.RelativeAbscissa(contour, start) < maker.RelativeAbscissa(contour, end)) return;
    // The reversed law swaps the order of the points and mirrors each parameter, which keeps them
    // increasing. For example (0, 2), (0.25, 2), (1, 4) becomes (0, 4), (0.75, 2), (1, 2), so the
    // radius 4 stays at the edge's end vertex.
    TColgp_Array1OfPnt2d against(1, count);
    for (int i = 0; i < count; ++i) {
        const gp_Pnt2d& p = law[static_cast<size_t>(count - 1 - i)];
        against(i + 1) = gp_Pnt2d(1 - p.X(), p.Y());
    }
    maker.SetRadius(against, contour, 1);
}

} // namespace

int kernel_edge_faces(int edge, int* first, int* second)
{
    Call c("kernel_edge_faces");
    if (!c.check(first, second)) return c.code();
    c.in("edge", edge);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return edge_faces(edge, first, second); });
    c.out("first", *first).out("second", *second);
    return c.code();
}

namespace {

// new_faces is optional in the blend and chamfer calls, so it is left out of their pointer checks,
// and a null one records nothing.
void out_faces(Call& c, const std::vector<int>* new_faces)
{
    if (new_faces != nullptr)
        c.out("new_faces", new_faces->data(), static_cast<long>(new_faces->size()));
}

} // namespace

int kernel_blend_edges(int n_edges, const int* edges, double radius, std::vector<int>* new_faces)
{
    Call c("kernel_blend_edges");
    if (!c.check(edges)) return c.code();
    // journal_count turns a count below 1 or above max_items into 0, so recording never reads the
    // array by an absurd count. The count itself is refused later, in read_feature_list.
    c.in("edges", edges, journal_count(n_edges)).in("radius", radius);
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            if (int code = positive_length(radius, KI_radius_eq_0)) return code;
            const Add_Edge<BRepFilletAPI_MakeFillet> add =
                [&](BRepFilletAPI_MakeFillet& m, const TopoDS_Edge& e, const TopoDS_Face&) {
                    m.Add(radius, e);
                };
            return round_edges(n_edges, edges, add, KI_blend_failed, new_faces);
        },
        KI_blend_failed);
    out_faces(c, new_faces);
    return c.code();
}

int kernel_blend_edges_varying(int n_edges, const int* edges, int n_points,
                               const Kernel_Radius_Point* points, std::vector<int>* new_faces)
{
    Call c("kernel_blend_edges_varying");
    if (!c.check(edges, points)) return c.code();
    std::vector<double> pairs;
    // Points are recorded before radius_law tests their number, so the loop has its own bound: a
    // count of 1000000 records 10001 points, and a negative one records none.
    for (int i = 0; i < n_points && i <= max_radius_points; ++i) {
        pairs.push_back(points[i].t);
        pairs.push_back(points[i].radius);
    }
    c.in("edges", edges, journal_count(n_edges))
        .in("points", pairs.data(), static_cast<long>(pairs.size()));
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            std::vector<gp_Pnt2d> law;
            // The law is built once, ahead of any look at the edges, so a bad point is reported
            // before a bad edge. Every edge in the list gets this same law.
            if (int code = radius_law(n_points, points, &law)) return code;
            const Add_Edge<BRepFilletAPI_MakeFillet> add =
                [&](BRepFilletAPI_MakeFillet& m, const TopoDS_Edge& e, const TopoDS_Face&) {
                    add_varying(m, e, law);
                };
            return round_edges(n_edges, edges, add, KI_blend_failed, new_faces);
        },
        KI_blend_failed);
    out_faces(c, new_faces);
    return c.code();
}

namespace {

// Chamfers by their two legs, the first on each edge's first face.
int chamfer_legs(int n, const int* edges, double first_leg, double second_leg,
                 std::vector<int>* new_faces)
{
    // The lambda holds the legs by reference, which works because round_edges has finished with it
    // before this function returns.
    const Add_Edge<BRepFilletAPI_MakeChamfer> add =
        [&](BRepFilletAPI_MakeChamfer& m, const TopoDS_Edge& e, const TopoDS_Face& first) {
            m.Add(first_leg, second_leg, e, first);
        };
    return round_edges(n, edges, add, KI_chamfer_failed, new_faces);
}

} // namespace

int kernel_chamfer_edges(int n_edges, const int* edges, double offset, std::vector<int>* new_faces)
{
    Call c("kernel_chamfer_edges");
    if (!c.check(edges)) return c.code();
    c.in("edges", edges, journal_count(n_edges)).in("offset", offset);
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            // A zero offset answers KI_bad_argument, the same as a negative one; only the blends
            // have a separate code for zero.
            if (int code = positive_length(offset, KI_bad_argument)) return code;
            return chamfer_legs(n_edges, edges, offset, offset, new_faces);
        },
        KI_chamfer_failed);
    out_faces(c, new_faces);
    return c.code();
}

int kernel_chamfer_edges_two(int n_edges, const int* edges, double first_offset,
                             double second_offset, std::vector<int>* new_faces)
{
    Call c("kernel_chamfer_edges_two");
    if (!c.check(edges)) return c.code();
    c.in("edges", edges, journal_count(n_edges)).in("first_offset", first_offset);
    c.in("second_offset", second_offset);
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            if (int code = positive_length(first_offset, KI_bad_argument)) return code;
            if (int code = positive_length(second_offset, KI_bad_argument)) return code;
            return chamfer_legs(n_edges, edges, first_offset, second_offset, new_faces);
        },
        KI_chamfer_failed);
    out_faces(c, new_faces);
    return c.code();
}

int kernel_chamfer_edges_angle(int n_edges, const int* edges, double offset, double angle,
                               std::vector<int>* new_faces)
{
    Call c("kernel_chamfer_edges_angle");
    if (!c.check(edges)) return c.code();
    c.in("edges", edges, journal_count(n_edges)).in("offset", offset).in("angle", angle);
    if (!c.proceed()) return c.code();
    c.run(
        [&]() -> int {
            if (int code = positive_length(offset, KI_bad_argument)) return code;
            // Both ends are excluded: at 0 the second leg would vanish, and towards a right angle
            // its tangent grows without bound.
            if (!std::isfinite(angle) || !(angle > 0) || !(angle < std::numbers::pi / 2))
                return KI_bad_angle;
            // The angle, in radians, sets the second leg from the first. Offset 2 with a tangent
            // of 0.5 gives legs 2 and 1; where the faces meet at a right angle, this is the
            // chamfer's angle to the first face.
            return chamfer_legs(n_edges, edges, offset, offset * std::tan(angle), new_faces);
        },
        KI_chamfer_failed);
    out_faces(c, new_faces);
    return c.code();
}
