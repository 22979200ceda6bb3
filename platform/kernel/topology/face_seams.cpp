#include "platform/kernel/topology/face_seams.h"

#include <BRepLib.hxx>
#include <BRep_Builder.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Line.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Precision.hxx>
#include <TopExp.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Iterator.hxx>
#include <TopoDS_TShape.hxx>
#include <TopoDS_Vertex.hxx>
#include <TopoDS_Wire.hxx>
#include <gp_Vec2d.hxx>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace kernel {
namespace {

// Points of a pole closer than this are one point; an iso line's ends and a seam's (u,v) ends
// closer than the second are on one iso line.
constexpr double POLE_TOLERANCE = 1e-7;
constexpr double ISO_TOLERANCE = 1e-9;
// Places round a pole where the surface is sampled to see that it closes to a point.
constexpr int POLE_SAMPLES = 4;
// The surface's speed along a pole gap against its fastest: none at a true pole.
constexpr double POLE_SPEED = 1e-6;

// Coordinate d (0: u, 1: v) of a (u,v) point or vector.
double at(const gp_Pnt2d& p, int d)
{
    return p.Coord(d + 1);
}

// The (u,v) point whose coordinate in direction d is a and in the other is b.
gp_Pnt2d point_of(int d, double a, double b)
{
    return d == 0 ? gp_Pnt2d(a, b) : gp_Pnt2d(b, a);
}

gp_Vec2d along(int d, double length)
{
    return d == 0 ? gp_Vec2d(length, 0) : gp_Vec2d(0, length);
}

// One use of an edge in its wire: its (u,v) curve on the face, and where the use runs from and to.
struct Use {
    TopoDS_Edge edge; // oriented as the wire runs it
    Handle(Geom2d_Curve) pcurve;
    double first = 0, last = 0;
    gp_Pnt2d start, end;
    bool moved = false;
};

// A wire as its uses in running order, and the whole periods it runs round in u and v.
struct Chain {
    TopoDS_Wire wire;
    std::vector<Use> uses;
    int turns[2] = {0, 0};
    bool wraps() const { return turns[0] != 0 || turns[1] != 0; }
};

struct Face_Uv {
    TopoDS_Face face;
    Handle(Geom_Surface) surface;
    bool periodic[2] = {false, false};
    double period[2] = {0, 0};
    std::vector<Chain> chains;
    std::vector<TopoDS_Shape> others; // vertices of vertex loops
};

void move_use(Use* u, const gp_Vec2d& shift)
{
    if (shift.SquareMagnitude() == 0) return;
    u->pcurve = Handle(Geom2d_Curve)::DownCast(u->pcurve->Translated(shift));
    u->start.Translate(shift);
    u->end.Translate(shift);
    u->moved = true;
}

void move_chain(Chain* c, const gp_Vec2d& shift)
{
    for (Use& u : c->uses) move_use(&u, shift);
}

// The whole periods nearest to delta in each periodic direction.
gp_Vec2d whole_periods(const Face_Uv& f, const gp_Vec2d& delta)
{
    gp_Vec2d shift(0, 0);
    for (int d : {0, 1})
        if (f.periodic[d])
            shift.SetCoord(d + 1, std::round(delta.Coord(d + 1) / f.period[d]) * f.period[d]);
    return shift;
}

bool read_use(const TopoDS_Face& face, const TopoDS_Edge& edge, Use* u)
{
    u->edge = edge;
    u->pcurve = BRep_Tool::CurveOnSurface(edge, face, u->first, u->last);
    if (u->pcurve.IsNull()) return false;
    const bool forward = edge.Orientation() != TopAbs_REVERSED;
    u->start = u->pcurve->Value(forward ? u->first : u->last);
    u->end = u->pcurve->Value(forward ? u->last : u->first);
    return true;
}

// The face's wires as chains; false when a (u,v) curve is missing, or when an edge is used twice
// or is degenerate (the face has its seam, or poles, already).
bool read_chains(Face_Uv* f)
{
    std::set<const TopoDS_TShape*> seen;
    for (TopoDS_Iterator it(f->face); it.More(); it.Next()) {
        if (it.Value().ShapeType() != TopAbs_WIRE) {
            f->others.push_back(it.Value());
            continue;
        }
        Chain c;
        c.wire = TopoDS::Wire(it.Value());
        for (TopoDS_Iterator e(c.wire); e.More(); e.Next()) {
            const TopoDS_Edge edge = TopoDS::Edge(e.Value());
            if (!seen.insert(edge.TShape().get()).second || BRep_Tool::Degenerated(edge))
                return false;
            Use u;
            if (!read_use(f->face, edge, &u)) return false;
            c.uses.push_back(u);
        }
        if (c.uses.empty()) return false;
        // A reversed wire runs its edges from the last.
        if (c.wire.Orientation() == TopAbs_REVERSED) std::reverse(c.uses.begin(), c.uses.end());
        f->chains.push_back(c);
    }
    return !f->chains.empty();
}

// Each use moved by whole periods to start where the one before it ends; the turns counted.
void join_chain(const Face_Uv& f, Chain* c)
{
    for (size_t i = 1; i < c->uses.size(); ++i)
        move_use(&c->uses[i], whole_periods(f, gp_Vec2d(c->uses[i].start, c->uses[i - 1].end)));
    const gp_Vec2d run(c->uses.front().start, c->uses.back().end);
    for (int d : {0, 1})
        c->turns[d] =
            f.periodic[d] ? static_cast<int>(std::lround(run.Coord(d + 1) / f.period[d])) : 0;
}

// The chain started at its use `first`, joined again from there.
void start_chain_at(const Face_Uv& f, Chain* c, size_t first)
{
    std::rotate(c->uses.begin(), c->uses.begin() + static_cast<std::ptrdiff_t>(first),
                c->uses.end());
    join_chain(f, c);
}

gp_Pnt2d chain_centre(const Chain& c)
{
    double sum[2] = {0, 0};
    for (const Use& u : c.uses)
        for (int d : {0, 1}) sum[d] += at(u.start, d);
    const double n = static_cast<double>(c.uses.size());
    return gp_Pnt2d(sum[0] / n, sum[1] / n);
}

// Every chain that does not run round moved by whole periods to lie nearest the centre given.
void gather_holes(const Face_Uv& f, const gp_Pnt2d& centre, std::vector<Chain>* chains)
{
    for (Chain& c : *chains)
        if (!c.wraps()) move_chain(&c, whole_periods(f, gp_Vec2d(chain_centre(c), centre)));
}

} // namespace

namespace {

// Where the seam goes: the chain the joined wire starts with (at its first use), the direction
// it runs round, and what the seam reaches: the other chain's first use, or the pole.
struct Plan {
    int d = 0;
    size_t first = 0;
    int second = -1;
    double pole = 0;
    int side = 0; // +1: the face lies towards larger values of the other direction
};

// The point where the surface closes at parameter `o_value` of direction o (the seam's), if it does.
bool closes_to_point(const Face_Uv& f, int d, double o_value, gp_Pnt* pole)
{
    const gp_Pnt p = f.surface->Value(point_of(d, 0, o_value).X(), point_of(d, 0, o_value).Y());
    for (int k = 1; k < POLE_SAMPLES; ++k) {
        const gp_Pnt2d uv = point_of(d, k * f.period[d] / POLE_SAMPLES, o_value);
        if (f.surface->Value(uv.X(), uv.Y()).Distance(p) > POLE_TOLERANCE) return false;
    }
    *pole = p;
    return true;
}

// The pole a face reaches on its side of a chain at `from`: the surface's bound there, or a
// cone's apex.
bool find_pole(const Face_Uv& f, int d, int side, double from, double* pole)
{
    const int o = 1 - d;
    double bounds[2][2];
    f.surface->Bounds(bounds[0][0], bounds[0][1], bounds[1][0], bounds[1][1]);
    double value = bounds[o][side > 0 ? 1 : 0];
    if (Precision::IsInfinite(value)) {
        const Handle(Geom_ConicalSurface) cone = Handle(Geom_ConicalSurface)::DownCast(f.surface);
        if (cone.IsNull() || o != 1) return false;
        value = -cone->RefRadius() / std::sin(cone->SemiAngle());
    }
    gp_Pnt point;
    if (side * (value - from) <= 0 || !closes_to_point(f, d, value, &point)) return false;
    *pole = value;
    return true;
}

// The pair of uses, one per chain, whose starts lie nearest each other round direction d.
std::pair<size_t, size_t> nearest_starts(const Face_Uv& f, int d, const Chain& a, const Chain& b)
{
    std::pair<size_t, size_t> best{0, 0};
    double gap = std::numeric_limits<double>::max();
    for (size_t i = 0; i < a.uses.size(); ++i)
        for (size_t j = 0; j < b.uses.size(); ++j) {
            double delta = at(b.uses[j].start, d) - at(a.uses[i].start, d);
            delta -= std::round(delta / f.period[d]) * f.period[d];
            if (std::fabs(delta) < gap) gap = std::fabs(delta), best = {i, j};
        }
    return best;
}

// The other chain moved to start one turn on from the first's start, and (on a surface periodic
// both ways) onto the face's side of the first. False when it lies on the wrong side.
bool place_second(const Face_Uv& f, const Plan& p, Chain* second)
{
    const Chain& first = f.chains[p.first];
    const int o = 1 - p.d;
    const gp_Pnt2d a = first.uses.front().start;
    const gp_Pnt2d target = a.Translated(along(p.d, first.turns[p.d] * f.period[p.d]));
    gp_Vec2d shift = whole_periods(f, gp_Vec2d(second->uses.front().start, target));
    shift.SetCoord(o + 1, 0);
    const double gap = p.side * (at(second->uses.front().start, o) - at(a, o));
    if (f.periodic[o]) {
        const double turns = std::ceil(-gap / f.period[o]);
        shift.SetCoord(o + 1, p.side * turns * f.period[o]);
    } else if (gap <= 0) {
        return false;
    }
    move_chain(second, shift);
    return true;
}

// The seam's plan: two chains that run round direction d once, one each way, or one that does
// with a pole on the face's side of it. False for anything else.
bool plan_seam(Face_Uv* f, Plan* p)
{
    std::vector<size_t> round;
    for (size_t i = 0; i < f->chains.size(); ++i)
        if (f->chains[i].wraps()) round.push_back(i);
    if (round.empty() || round.size() > 2) return false;
    p->d = f->chains[round[0]].turns[0] != 0 ? 0 : 1;
    for (size_t i : round) {
        const Chain& c = f->chains[i];
        if (c.turns[1 - p->d] != 0 || std::abs(c.turns[p->d]) != 1) return false;
    }
    p->first = round[0];
    const int turns = f->chains[p->first].turns[p->d];
    // The face lies to the left of its wires: above one running along u, before one along v.
    p->side = p->d == 0 ? turns : -turns;
    if (round.size() == 2) {
        Chain& second = f->chains[round[1]];
        if (second.turns[p->d] != -turns) return false;
        const auto [i, j] = nearest_starts(*f, p->d, f->chains[p->first], second);
        start_chain_at(*f, &f->chains[p->first], i);
        start_chain_at(*f, &second, j);
        p->second = static_cast<int>(round[1]);
        return place_second(*f, *p, &second);
    }
    const double from = at(f->chains[p->first].uses.front().start, 1 - p->d);
    return !f->periodic[1 - p->d] && find_pole(*f, p->d, p->side, from, &p->pole);
}

} // namespace

namespace {

struct Seam {
    TopoDS_Edge edge;
    bool out_forward = true; // the use that runs out from the first chain is the edge's forward one
};

double edge_tolerance(const TopoDS_Vertex& a, const TopoDS_Vertex& b)
{
    return std::max({BRep_Tool::Tolerance(a), BRep_Tool::Tolerance(b), Precision::Confusion()});
}

// An iso line of the surface for a seam from low to high at one value of direction d: the (u,v)
// line in the parameter of its 3D curve, or null when the iso curve does not run with it.
Handle(Geom_Curve) iso_curve(const Face_Uv& f, int d, const gp_Pnt2d& low, const gp_Pnt2d& high,
                             Handle(Geom2d_Line) * line)
{
    const int o = 1 - d;
    const double value = at(low, d);
    Handle(Geom_Curve) iso = d == 0 ? f.surface->UIso(value) : f.surface->VIso(value);
    *line = new Geom2d_Line(point_of(d, value, 0), gp_Dir2d(along(o, 1)));
    for (double t : {at(low, o), (at(low, o) + at(high, o)) / 2, at(high, o)}) {
        const gp_Pnt2d uv = (*line)->Value(t);
        if (iso->Value(t).Distance(f.surface->Value(uv.X(), uv.Y())) > POLE_TOLERANCE) return {};
    }
    return iso;
}

// The seam that runs out from `from` (the first chain's end) to `to` along direction 1 - d, and
// back one turn behind; its vertices those of the two ends.
Seam make_seam(const Face_Uv& f, int d, double turn, const gp_Pnt2d& from, const gp_Pnt2d& to,
               const TopoDS_Vertex& v_from, const TopoDS_Vertex& v_to)
{
    BRep_Builder b;
    const int o = 1 - d;
    Seam s;
    s.out_forward = at(to, o) > at(from, o);
    // The edge runs up direction o: on the copy the loop runs up, out or back.
    const gp_Vec2d back = along(d, -turn);
    const gp_Pnt2d low = s.out_forward ? from : to.Translated(back);
    const gp_Pnt2d high = s.out_forward ? to : from.Translated(back);
    const double tol = edge_tolerance(v_from, v_to);
    Handle(Geom2d_Line) line;
    Handle(Geom_Curve) iso;
    double t0 = 0, t1 = low.Distance(high);
    if (std::fabs(at(high, d) - at(low, d)) < ISO_TOLERANCE)
        iso = iso_curve(f, d, low, high, &line);
    if (!iso.IsNull()) {
        t0 = at(low, o), t1 = at(high, o);
        b.MakeEdge(s.edge, iso, tol);
    } else {
        line = new Geom2d_Line(low, gp_Dir2d(gp_Vec2d(low, high)));
        b.MakeEdge(s.edge);
    }
    // The other use lies one turn on (from the back copy) or behind (from the out copy).
    const Handle(Geom2d_Curve) other =
        Handle(Geom2d_Curve)::DownCast(line->Translated(s.out_forward ? back : along(d, turn)));
    b.UpdateEdge(s.edge, line, other, f.face, tol);
    b.Range(s.edge, t0, t1);
    b.Add(s.edge, (s.out_forward ? v_from : v_to).Oriented(TopAbs_FORWARD));
    b.Add(s.edge, (s.out_forward ? v_to : v_from).Oriented(TopAbs_REVERSED));
    if (iso.IsNull()) BRepLib::BuildCurve3d(s.edge, tol);
    return s;
}

// The degenerate edge at the pole, from the first chain's end back one turn.
TopoDS_Edge pole_edge(const Face_Uv& f, int d, double turn, const gp_Pnt2d& start,
                      const TopoDS_Vertex& pole)
{
    BRep_Builder b;
    TopoDS_Edge e;
    b.MakeEdge(e);
    const Handle(Geom2d_Line) line = new Geom2d_Line(start, gp_Dir2d(along(d, -turn)));
    b.UpdateEdge(e, line, f.face, Precision::Confusion());
    b.Range(e, f.face, 0, std::fabs(turn));
    b.Degenerated(e, true);
    b.Add(e, pole.Oriented(TopAbs_FORWARD));
    b.Add(e, pole.Oriented(TopAbs_REVERSED));
    return e;
}

// The vertex at the pole: a vertex loop's there, taken out of the face's loose vertices, or a new one.
TopoDS_Vertex pole_vertex(Face_Uv* f, const gp_Pnt& point)
{
    for (auto it = f->others.begin(); it != f->others.end(); ++it) {
        if (it->ShapeType() != TopAbs_VERTEX) continue;
        const TopoDS_Vertex v = TopoDS::Vertex(*it);
        if (BRep_Tool::Pnt(v).Distance(point) <=
            std::max(BRep_Tool::Tolerance(v), POLE_TOLERANCE)) {
            f->others.erase(it);
            return TopoDS::Vertex(v.Oriented(TopAbs_FORWARD));
        }
    }
    TopoDS_Vertex v;
    BRep_Builder().MakeVertex(v, point, Precision::Confusion());
    return v;
}

TopoDS_Vertex start_vertex(const Use& u)
{
    return TopExp::FirstVertex(u.edge, true);
}

} // namespace

namespace {

// The wire that runs the first chain, out along the seam, the second chain or the pole, and back.
TopoDS_Wire joined_wire(Face_Uv* f, const Plan& p)
{
    BRep_Builder b;
    const Chain& first = f->chains[p.first];
    const double turn = first.turns[p.d] * f->period[p.d];
    const gp_Pnt2d out = first.uses.back().end;
    const TopoDS_Vertex a = start_vertex(first.uses.front());
    TopoDS_Wire w;
    b.MakeWire(w);
    for (const Use& u : first.uses) b.Add(w, u.edge);
    if (p.second >= 0) {
        const Chain& second = f->chains[static_cast<size_t>(p.second)];
        const Seam s = make_seam(*f, p.d, turn, out, second.uses.front().start, a,
                                 start_vertex(second.uses.front()));
        b.Add(w, s.edge.Oriented(s.out_forward ? TopAbs_FORWARD : TopAbs_REVERSED));
        for (const Use& u : second.uses) b.Add(w, u.edge);
        b.Add(w, s.edge.Oriented(s.out_forward ? TopAbs_REVERSED : TopAbs_FORWARD));
    } else {
        const gp_Pnt2d top = point_of(p.d, at(out, p.d), p.pole);
        const TopoDS_Vertex pole = pole_vertex(f, f->surface->Value(top.X(), top.Y()));
        const Seam s = make_seam(*f, p.d, turn, out, top, a, pole);
        b.Add(w, s.edge.Oriented(s.out_forward ? TopAbs_FORWARD : TopAbs_REVERSED));
        b.Add(w, pole_edge(*f, p.d, turn, top, pole));
        b.Add(w, s.edge.Oriented(s.out_forward ? TopAbs_REVERSED : TopAbs_FORWARD));
    }
    w.Closed(true);
    return w;
}

// The middle of the face's band: half a turn on from the first chain's start, half way to what
// the seam reaches.
gp_Pnt2d band_centre(const Face_Uv& f, const Plan& p)
{
    const Chain& first = f.chains[p.first];
    const gp_Pnt2d a = first.uses.front().start;
    const double far = p.second >= 0
                           ? at(f.chains[static_cast<size_t>(p.second)].uses.front().start, 1 - p.d)
                           : p.pole;
    const double turn = first.turns[p.d] * f.period[p.d];
    return point_of(p.d, at(a, p.d) + turn / 2, (at(a, 1 - p.d) + far) / 2);
}

// The (u,v) curves of the uses moved by whole periods, on the edges themselves.
void store_moved_curves(const Face_Uv& f)
{
    BRep_Builder b;
    for (const Chain& c : f.chains)
        for (const Use& u : c.uses) {
            if (!u.moved) continue;
            b.UpdateEdge(u.edge, u.pcurve, f.face, BRep_Tool::Tolerance(u.edge));
            b.Range(u.edge, f.face, u.first, u.last);
        }
}

bool read_face(const TopoDS_Face& face, Face_Uv* f)
{
    f->face = face;
    f->surface = BRep_Tool::Surface(face);
    if (f->surface.IsNull()) return false;
    f->periodic[0] = f->surface->IsUPeriodic();
    f->periodic[1] = f->surface->IsVPeriodic();
    if (!f->periodic[0] && !f->periodic[1]) return false;
    for (int d : {0, 1})
        if (f->periodic[d]) f->period[d] = d == 0 ? f->surface->UPeriod() : f->surface->VPeriod();
    if (!read_chains(f)) return false;
    for (Chain& c : f->chains) join_chain(*f, &c);
    return true;
}

} // namespace

namespace {

// (u,v) ends of two uses closer than this are joined.
constexpr double UV_JOIN = 1e-6;

// A gap the joins leave between two uses that runs across a pole.
bool pole_gap(const Face_Uv& f, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    return a.Distance(b) > UV_JOIN && uv_gap_is_pole(f.surface, a, b);
}

// The degenerate edge from a to b in (u,v), at the vertices the uses either side of it end and
// start at.
TopoDS_Edge gap_edge(const Face_Uv& f, const gp_Pnt2d& a, const gp_Pnt2d& b,
                     const TopoDS_Vertex& from, const TopoDS_Vertex& to)
{
    BRep_Builder builder;
    TopoDS_Edge e;
    builder.MakeEdge(e);
    const Handle(Geom2d_Line) line = new Geom2d_Line(a, gp_Dir2d(gp_Vec2d(a, b)));
    builder.UpdateEdge(e, line, f.face, Precision::Confusion());
    builder.Range(e, f.face, 0, a.Distance(b));
    builder.Degenerated(e, true);
    builder.Add(e, from.Oriented(TopAbs_FORWARD));
    builder.Add(e, to.Oriented(TopAbs_REVERSED));
    return e;
}

// The chain as a wire with a degenerate edge across each pole gap; false when it has none.
bool wire_with_poles(const Face_Uv& f, const Chain& c, TopoDS_Wire* w)
{
    BRep_Builder builder;
    builder.MakeWire(*w);
    bool any = false;
    for (size_t i = 0; i < c.uses.size(); ++i) {
        const Use& u = c.uses[i];
        const Use& next = c.uses[(i + 1) % c.uses.size()];
        builder.Add(*w, u.edge);
        if (!pole_gap(f, u.end, next.start)) continue;
        builder.Add(*w, gap_edge(f, u.end, next.start, TopExp::LastVertex(u.edge, true),
                                 start_vertex(next)));
        any = true;
    }
    w->Closed(true);
    return any;
}

} // namespace

bool uv_gap_is_pole(const Handle(Geom_Surface) & surface, const gp_Pnt2d& a, const gp_Pnt2d& b)
{
    if (a.Distance(b) == 0) return false;
    // A short gap anywhere maps to nearly one point too: at a pole the surface does not move
    // along the gap at all, where elsewhere it moves as fast one way as the other.
    const gp_Pnt2d mid((a.XY() + b.XY()) / 2);
    gp_Pnt at;
    gp_Vec du, dv;
    surface->D1(mid.X(), mid.Y(), at, du, dv);
    const gp_Vec2d step(a, b);
    const gp_Vec along = du * (step.X() / step.Magnitude()) + dv * (step.Y() / step.Magnitude());
    if (along.Magnitude() > POLE_SPEED * std::max(du.Magnitude(), dv.Magnitude())) return false;
    const gp_Pnt p = surface->Value(a.X(), a.Y());
    for (int k = 1; k <= POLE_SAMPLES; ++k) {
        const gp_Pnt2d q = a.Translated(step * (double(k) / POLE_SAMPLES));
        if (surface->Value(q.X(), q.Y()).Distance(p) > POLE_TOLERANCE) return false;
    }
    return true;
}

TopoDS_Face add_pole_edges(const TopoDS_Face& face)
{
    Face_Uv f;
    f.face = face;
    f.surface = BRep_Tool::Surface(face);
    if (f.surface.IsNull() || !read_chains(&f)) return face;
    for (int d : {0, 1}) {
        f.periodic[d] = d == 0 ? f.surface->IsUPeriodic() : f.surface->IsVPeriodic();
        if (f.periodic[d]) f.period[d] = d == 0 ? f.surface->UPeriod() : f.surface->VPeriod();
    }
    for (Chain& c : f.chains) {
        join_chain(f, &c);
        // Started after its first pole gap, the chain's (u,v) run closes across that gap with
        // the turns it really makes: a gap of half a period could be taken either way round.
        for (size_t i = 0; i < c.uses.size(); ++i) {
            const size_t next = (i + 1) % c.uses.size();
            if (!pole_gap(f, c.uses[i].end, c.uses[next].start)) continue;
            if (next != 0) start_chain_at(f, &c, next);
            break;
        }
    }
    std::vector<TopoDS_Wire> wires;
    bool any = false;
    for (const Chain& c : f.chains) {
        TopoDS_Wire w;
        if (wire_with_poles(f, c, &w)) {
            wires.push_back(w);
            any = true;
        } else {
            wires.push_back(c.wire);
        }
    }
    if (!any) return face;
    store_moved_curves(f);
    BRep_Builder b;
    TopoDS_Face out = TopoDS::Face(face.EmptyCopied());
    for (const TopoDS_Wire& w : wires) b.Add(out, w);
    for (const TopoDS_Shape& s : f.others) b.Add(out, s);
    return out;
}

TopoDS_Face close_face_seam(const TopoDS_Face& face)
{
    Face_Uv f;
    if (!read_face(face, &f)) return face;
    Plan p;
    const bool wraps =
        std::any_of(f.chains.begin(), f.chains.end(), [](const Chain& c) { return c.wraps(); });
    if (!wraps) {
        gather_holes(f, chain_centre(f.chains[0]), &f.chains);
        store_moved_curves(f);
        return face;
    }
    if (!plan_seam(&f, &p)) return face;
    gather_holes(f, band_centre(f, p), &f.chains);
    store_moved_curves(f);
    BRep_Builder b;
    TopoDS_Face out = TopoDS::Face(face.EmptyCopied());
    b.Add(out, joined_wire(&f, p));
    for (size_t i = 0; i < f.chains.size(); ++i)
        if (i != p.first && static_cast<int>(i) != p.second) b.Add(out, f.chains[i].wire);
    for (const TopoDS_Shape& s : f.others) b.Add(out, s);
    return out;
}

} // namespace kernel
