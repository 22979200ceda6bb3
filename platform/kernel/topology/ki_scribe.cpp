// SCRIBE: curves scribed onto a minimum or wire body. A closed ring of scribed
// edges becomes two faces without geometry, one on each side of the ring.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/topology/body_edit.h"

#include <GeomAPI_ExtremaCurveCurve.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <algorithm>
#include <set>

using namespace kernel;

namespace {

// Points nearer than this count as one. Closure, vertex reuse and crossing tests share the value,
// so that a point taken as an end by one is not a crossing for another.
constexpr double coincident = 1e-7;

// Null when the vertex has no point yet, as a minimum body's vertex may. The pointer leads into
// the stored entity, so it must not outlive it.
const gp_Pnt* vertex_point(int vertex)
{
    const Entity* p = find_entity(geometry_of(vertex));
    return p != nullptr && p->cls == KI_class_point ? &p->geom().point : nullptr;
}

// The piece of curve being scribed: a and b are the caller's end points, t0 and t1 the parameters
// that bound the piece.
struct Segment {
    Handle(Geom_Curve) curve;
    double t0 = 0, t1 = 0;
    gp_Pnt a, b;
};

// Where the new piece meets the body: 0, KI_crossing_edge or KI_crossing_vertex.
int crossing(int body, const Segment& s)
{
    const Topology& bt = find_entity(body)->topo();
    // Touching the body at an end of the piece is how pieces join, so it is let through here.
    const auto at_end = [&](const gp_Pnt& p) {
        return p.Distance(s.a) < coincident || p.Distance(s.b) < coincident;
    };
    // Vertices are tested before edges: a piece running through a vertex also meets the edges
    // there, and would otherwise be reported as KI_crossing_edge.
    for (int v : bt.vertices) {
        const gp_Pnt* p = vertex_point(v);
        double t = 0, d = 0;
        if (p != nullptr && !at_end(*p) && curve_parameter(s.curve, *p, &t, &d) && d < coincident &&
            t > s.t0 && t < s.t1)
            return KI_crossing_vertex;
    }
    // Trimmed to the piece, so that meetings elsewhere on the underlying curve do not count.
    const Handle(Geom_Curve) mine = new Geom_TrimmedCurve(s.curve, s.t0, s.t1);
    for (int e : bt.edges) {
        Handle(Geom_Curve) c;
        double e0 = 0, e1 = 0;
        if (!edge_parameters(e, &c, &e0, &e1)) continue;
        GeomAPI_ExtremaCurveCurve meet(mine, new Geom_TrimmedCurve(c, e0, e1));
        for (int i = 1; i <= meet.NbExtrema(); ++i) {
            // Extrema include places where the curves are merely nearest or farthest; those with a
            // real distance between them are no meeting.
            if (meet.Distance(i) > coincident) continue;
            gp_Pnt p, q;
            meet.Points(i, p, q);
            // The meeting must be an end of both curves. A piece that stops in the middle of an
            // existing edge is therefore a crossing, not a join.
            const bool shared_end = at_end(p) && (p.Distance(c->Value(e0)) < coincident ||
                                                  p.Distance(c->Value(e1)) < coincident);
            if (!shared_end) return KI_crossing_edge;
        }
    }
    return 0;
}

// The body's vertex at p, a point-less vertex of a minimum body, or a new one.
int vertex_at(int body, const gp_Pnt& p)
{
    const Topology& bt = find_entity(body)->topo();
    for (int v : bt.vertices)
        if (const gp_Pnt* q = vertex_point(v); q != nullptr && q->Distance(p) < coincident)
            return v;
    // Scribing on a fresh minimum body gives its bare vertex the start point, and the other end
    // gets a new vertex, so no vertex is left without a place.
    for (int v : bt.vertices)
        if (geometry_of(v) == 0) {
            edit_entity(v)->topo().geometry = add_point(p);
            return v;
        }
    const int v = new_topology(KI_class_vertex, body, body);
    edit_entity(v)->topo().geometry = add_point(p);
    edit_entity(body)->topo().vertices.push_back(v);
    return v;
}

// The ring through the edge, following edges that meet two at a vertex: the
// edges with their senses, or nothing when the chain is open or branches.
std::vector<Child> ring_through(int body, int edge)
{
    const std::vector<int> edges = find_entity(body)->topo().edges;
    std::vector<Child> ring{{edge, 1}};
    const std::vector<int> ends = children_of(edge);
    // A closed edge has one vertex, so front and back are equal, the walk below is skipped and the
    // edge alone is the ring.
    const int start = ends.front();
    int at = ends.back();
    std::set<int> used{edge};
    // With a new edge 3 from A to B and older edges 1 from C to B and 2 from C to A, the walk goes
    // B, C, A and gives 3 forward, 1 backward, 2 forward. Each pass uses up an edge, so it ends.
    while (at != start) {
        int next = 0, sense = 1, count = 0;
        for (int e : edges) {
            const std::vector<int> v = children_of(e);
            if (std::find(v.begin(), v.end(), at) == v.end()) continue;
            if (used.count(e) == 0) next = e, sense = v.front() == at ? 1 : -1;
            // Edges already walked are counted too: a plain joint gives 2, an open end 1 and a
            // branch 3 or more.
            ++count;
        }
        if (next == 0 || count != 2) return {};
        used.insert(next);
        ring.push_back({next, sense});
        const std::vector<int> v = children_of(next);
        at = sense > 0 ? v.back() : v.front();
    }
    return ring;
}

// Builds face, loop and fins from the top down. A fin holds one edge with its sense, and the fins
// keep the order of the ring.
int face_around(int body, int shell, const std::vector<Child>& ring)
{
    const int face = new_topology(KI_class_face, shell, body);
    const int loop = new_topology(KI_class_loop, face, body);
    for (const Child& use : ring) {
        const int fin = new_topology(KI_class_fin, loop, body);
        edit_entity(fin)->topo().children.push_back(use);
        edit_entity(loop)->topo().children.push_back({fin, 1});
    }
    edit_entity(face)->topo().children.push_back({loop, 1});
    edit_entity(shell)->topo().children.push_back({face, 1});
    return face;
}

// A closed ring becomes a sheet of two faces without geometry.
void close_ring(int body, const std::vector<Child>& ring)
{
    // the wire's own shell takes the faces
    const std::vector<int> shells = shells_of(body);
    const int shell = shells.empty() ? new_wireframe_shell(body) : shells.front();
    face_around(body, shell, ring);
    std::vector<Child> back;
    // The other side runs the ring backwards with senses flipped: 3+, 1-, 2+ becomes 2-, 1+, 3-.
    // Each edge so ends up with two fins of opposite sense.
    for (auto it = ring.rbegin(); it != ring.rend(); ++it) back.push_back({it->tag, -it->sense});
    face_around(body, shell, back);
    // As a sheet the body is no longer accepted by scribe, which takes minimum and wire bodies.
    edit_entity(body)->topo().body_type = KI_body_sheet;
}

int scribe(int body, int curve, const double start[3], const double end[3], int* edge)
{
    int code = 0;
    const Entity* b = need(body, KI_class_body, &code);
    if (b == nullptr) return code;
    const int type = b->topo().body_type;
    if (type != KI_body_minimum && type != KI_body_wire) return KI_not_supported;
    const Geometry* g = need_curve(curve, &code);
    if (g == nullptr) return code;
    if (g->curve.IsNull()) return KI_wrong_class;
    if (!all_finite(start, 3) || !all_finite(end, 3)) return KI_bad_argument;
    Segment s;
    s.curve = g->curve;
    s.a = to_pnt(start), s.b = to_pnt(end);
    // Equal ends could mean no length or a full turn, so curve_span is told that the piece is
    // closed.
    const bool closed = s.a.Distance(s.b) < coincident;
    double da = 0, db = 0, t = 0;
    if (!curve_parameter(s.curve, s.a, &t, &da) || !curve_parameter(s.curve, s.b, &t, &db) ||
        da > 1e-6 || db > 1e-6 || !curve_span(s.curve, s.a, s.b, closed, &s.t0, &s.t1))
        return KI_bad_end_points;
    // This is the last check before anything is made; a refusal up to here leaves the body as it
    // was.
    if ((code = crossing(body, s))) return code;
    const int v0 = vertex_at(body, s.a), v1 = closed ? v0 : vertex_at(body, s.b);
    *edge = new_topology(KI_class_edge, body, body);
    Topology& et = edit_entity(*edge)->topo();
    et.geometry = curve;
    et.children.push_back({v0, 1});
    if (v1 != v0) et.children.push_back({v1, 1});
    Topology& bt = edit_entity(body)->topo();
    // The edge must be listed before ring_through runs, which counts it as one of the two edges at
    // its far end.
    bt.edges.push_back(*edge);
    // Set before the ring is looked for, because close_ring may raise the type to sheet.
    bt.body_type = KI_body_wire;
    if (const std::vector<Child> ring = ring_through(body, *edge); !ring.empty())
        close_ring(body, ring);
    touch_body(body);
    return 0;
}

} // namespace

void SCRIBE(const int* body, const int* curve, const double start[3], const double end[3],
            int* edge, int* ifail)
{
    Call c("SCRIBE", ifail);
    if (!c.check(body, curve, start, end, edge)) return;
    c.in("body", *body).in("curve", *curve).in("start", start, 3).in("end", end, 3);
    if (!c.proceed()) return;
    c.run([&]() -> int { return scribe(*body, *curve, start, end, edge); });
    c.out("edge", *edge);
}
