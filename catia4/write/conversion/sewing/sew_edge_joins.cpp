/*
 * Removes vertices at which two edges with the same faces meet almost straight on, so that one
 * edge takes the place of two. The walk over the vertices fills a Vertex_Join with the edges, the
 * end each has at the vertex (0 start, 1 end) and the curve parameters there, and picks the join
 * for splines of equal degree or for lines. Both joins keep the first edge and its curve slot,
 * collapse the second edge, release its slot and the vertex, and then renew the (u,v) curves. A
 * join that does not succeed is printed and the walk goes on.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/sewing/sew_vertices.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/edge_collapse.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/topology/topology_edits.h"

namespace {

// How far from straight on two edges may leave a vertex and still be joined: 1 + cos of the angle,
// about 4.05 degrees for edges of two faces and 1.62 for edges of one.
constexpr double kTangentTwoFaces = 0.0025;
constexpr double kTangentOneFace = 0.0004;

GCO_Edge* edge_of(GCO_Data* slots, int id)
{
    return static_cast<GCO_Edge*>(slots[id].entity);
}

// Sorted, so that edges listing their faces as 9, 4 and as 4, 9 compare equal.
std::vector<int> face_set(const GCO_Edge* e)
{
    if (e->nface >= 2)
        return {std::min(e->faceid[0], e->faceid[1]), std::max(e->faceid[0], e->faceid[1])};
    return {e->faceid[0]};
}

// False when an entry next to e0 on W's side of a face loop is a null entry.
bool neighbours_not_null(GCO_Data* slots, const std::vector<int>& faces, int e0, int at_end)
{
    for (int face_id : faces) {
        const GCO_Face* f = static_cast<const GCO_Face*>(slots[face_id].entity);
        int domain = 0, position = 0, entry = 0;
        if (find_edge_in_face(f, e0, &domain, &position, &entry) != 0) continue;
        const int n = f->nedges[domain], first = entry - position;
        // If the loop enters the edge at W, the neighbour at W is the entry before it, otherwise
        // the one after it. This holds when the loop runs along the edge and W is its start, or
        // when both are the other way round.
        const bool enters = (f->direction[entry] > 0) == (at_end == 0);
        const int step = enters ? -1 : 1;
        // Wraps around within the loop: position 0 of 4 with step -1 gives (-1 + 4) % 4 = 3. The
        // second modulo is needed because % keeps the negative sign.
        const int j = first + ((position + step) % n + n) % n;
        if (f->edgeptr[j] == 0) return false;
    }
    return true;
}

// The projection of W onto the edge's curve: the parameter and the unit derivative pointing away
// from W (or a zero vector when it is too short to tell).
bool tangent_away(GCO_Data* slots, int edge, int end_flag, const Vec3& w, double* t, Vec3* dir,
                  bool* has_dir)
{
    // Fails only when the projection or the evaluation does. A derivative too short to normalise
    // is reported through has_dir, and the caller decides what to make of it.
    const double q[3] = {w.x, w.y, w.z};
    double foot[3], d = 0.0, pd[6];
    if (project_point_to_curve(slots, edge_of(slots, edge)->curvid, q, foot, t, &d) != 0 ||
        eval_curve_pts_derivs(slots, edge_of(slots, edge)->curvid, 1, t, 0, pd) != 0)
        return false;
    *dir = Vec3{pd[3], pd[4], pd[5]};
    // At the curve's end the derivative points towards W and has to be turned round.
    if (end_flag == 1) *dir = Vec3{-dir->x, -dir->y, -dir->z};
    *has_dir = vec_normalise(dir) == 0;
    return true;
}

// The (u,v) curves of the edge made anew on every face that has them.
void remake_uv_curves(Sew_Run* run, int edge)
{
    GCO_Data* slots = run->block->gco_data;
    const GCO_Edge* e = edge_of(slots, edge);
    for (int side = 0; side < e->nface && side < 2; ++side) {
        GCO_Face* f = static_cast<GCO_Face*>(slots[e->faceid[side]].entity);
        int domain = 0, position = 0, entry = 0;
        // Entries without a (u,v) curve are left without one; this renews curves but does not add
        // them.
        if (f->edgecurve == nullptr ||
            find_edge_in_face(f, edge, &domain, &position, &entry) != 0 ||
            f->edgecurve[entry] == nullptr)
            continue;
        double ends[6];
        GCO_Pcurve* uv = nullptr;
        if (create_edge_curve(run->block, f->surfid, e->curvid, f->direction[entry], run->tol / 10,
                              ends, &uv) != 0 ||
            uv == nullptr)
            continue;
        // The old curve is released only once the new one exists, so a failed creation leaves the
        // entry as it was.
        free_pcurve(&f->edgecurve[entry]);
        f->edgecurve[entry] = uv;
    }
}

// Checks that the join still describes the vertex, with the same edges in the same order. The end
// flags and parameters belong to those positions.
bool two_edges(GCO_Data* slots, const Vertex_Join& j)
{
    if (sew_slot_type(slots, j.vertex) != GCO_VERTEX) return false;
    const GCO_Vertex* v = static_cast<const GCO_Vertex*>(slots[j.vertex].entity);
    return v->ncurves == 2 && v->edgelist[0] == j.edge[0] && v->edgelist[1] == j.edge[1];
}

// The copy trimmed to end at the vertex (W at its start: from t on; at its end: up to t).
GCO_Pcurve* trimmed_copy(GCO_Pcurve* p, int end_flag, double t)
{
    // Works on a copy, so the block's own curve stays whole if a later step of the join fails.
    GCO_Pcurve* c = copy_pcurve(&p);
    if (c == nullptr) return nullptr;
    double s = 0.0, e = 0.0;
    pcurve_param_range(c, &s, &e);
    // With a range of 0 to 5, a vertex at the start with t = 0.2 leaves 0.2 to 5; a vertex at the
    // end with t = 4.8 leaves 0 to 4.8.
    c->extents[0] = end_flag == 0 ? t : s;
    c->extents[1] = end_flag == 0 ? e : t;
    c->trim = 1;
    if (trim_pcurve(&c) != 0) free_pcurve(&c);
    return c;
}

// Points are stored four numbers apart. The first three are moved and the fourth is left alone.
void move_point(GCO_Pcurve* p, int k, const Vec3& d, double f)
{
    double* q = p->points + 4 * k;
    q[0] += d.x * f;
    q[1] += d.y * f;
    q[2] += d.z * f;
}

// Moves C1's end at W by D, fading the move out along its control points.
void shift_join_end(GCO_Pcurve* c1, bool at_end, const Vec3& d)
{
    // The end point and its neighbour move by the full D, which keeps the difference between them
    // and so the direction at the end. Further points follow with half the move each time. With 8
    // points and W at the end, 7 and 6 move by D, then 5, 4 and 3 by 1/2, 1/4 and 1/8, while 0 to
    // 2 stay.
    const int n = c1->npoints;
    const int last = at_end ? n - 1 : 0, next = at_end ? n - 2 : 1;
    move_point(c1, last, d, 1.0);
    if (n <= 3) return;
    move_point(c1, next, d, 1.0);
    double f = 0.5;
    if (at_end)
        for (int k = n - 3; k >= 3; --k, f /= 2) move_point(c1, k, d, f);
    else
        for (int k = 2; k <= n - 5; ++k, f /= 2) move_point(c1, k, d, f);
    free_pcurve_eval_data(&c1->eval_cache);
}

// Belongs after collapse_edge, which still needs the edge and the vertex in place.
void release_joined_edge(GCO_Data* slots, int edge, int vertex)
{
    release_sew_slot(slots, edge);
    release_sew_slot(slots, vertex);
}

} // namespace

// Returns -1 when the join does not apply or the ends can't be evaluated. A 0 does not mean that
// the edges were joined: failed copies, joins and collapses also return it. The block is untouched
// until collapse_edge.
int join_pcurve_edges_at_vertex(Sew_Run* run, const Vertex_Join& j)
{
    GCO_Data* slots = run->block->gco_data;
    if (!two_edges(slots, j)) return -1;
    const int c0 = edge_of(slots, j.edge[0])->curvid, c1 = edge_of(slots, j.edge[1])->curvid;
    if (sew_slot_type(slots, c0) != GCO_PCURVE || sew_slot_type(slots, c1) != GCO_PCURVE) return -1;
    GCO_Pcurve* a =
        trimmed_copy(static_cast<GCO_Pcurve*>(slots[c0].entity), j.end_flag[0], j.param[0]);
    GCO_Pcurve* b =
        trimmed_copy(static_cast<GCO_Pcurve*>(slots[c1].entity), j.end_flag[1], j.param[1]);
    if (a == nullptr || b == nullptr) {
        free_pcurve(&a);
        free_pcurve(&b);
        return 0;
    }
    // The trim rebases the knots, so the vertex lies at the copy's own range end.
    double pa[3], pb[3], s = 0.0, e = 0.0;
    pcurve_param_range(a, &s, &e);
    const double ta = j.end_flag[0] == 0 ? s : e;
    pcurve_param_range(b, &s, &e);
    const double tb = j.end_flag[1] == 0 ? s : e;
    if (eval_pcurve_pts(a, 1, &ta, 0, pa) != 0 || eval_pcurve_pts(b, 1, &tb, 0, pb) != 0) {
        free_pcurve(&a);
        free_pcurve(&b);
        return -1;
    }
    // The gap from the second curve's end to the first one's. Only the second curve is moved by
    // it, so the first keeps its shape.
    const Vec3 d{pa[0] - pb[0], pa[1] - pb[1], pa[2] - pb[2]};
    const bool w_first = j.end_flag[0] == 0; // W is E0's start: the join is C1 then C0
    // The second curve has to end at W if it comes first and start there if it comes second. With
    // flags {1, 1} both end at W, so the second is reversed and then follows the first.
    if (j.end_flag[1] == (w_first ? 0 : 1)) reverse_pcurve(&b);
    shift_join_end(b, w_first, d);
    GCO_Pcurve* joined = nullptr;
    // The first curve is not reversed in either order, so the joined curve runs the way the first
    // edge did and the edge's direction in its loops still holds.
    const int rc = w_first ? join_pcurves(b, a, &joined) : join_pcurves(a, b, &joined);
    free_pcurve(&a);
    free_pcurve(&b);
    if (rc != 0 || joined == nullptr) {
        run->print("vertex %d join curve failed\n", j.vertex);
        return 0;
    }
    // Done before the curve is exchanged, so that a failure here can drop the joined curve and
    // leave the first edge as it was.
    if (collapse_edge(run->block, j.edge[1], j.vertex) != 0) {
        run->print("vertex %d delete face edge failed\n", j.vertex);
        free_pcurve(&joined);
        return 0;
    }
    slots = run->block->gco_data;
    GCO_Pcurve* old = static_cast<GCO_Pcurve*>(slots[c0].entity);
    free_pcurve(&old);
    // The slot keeps its id, so the first edge's curvid needs no change.
    slots[c0].entity = joined;
    run->print("vertex %d merge edges successful\n", j.vertex);
    release_joined_edge(slots, j.edge[1], j.vertex);
    // Has to wait for the new curve to be in its slot, as the (u,v) curves are made from it.
    remake_uv_curves(run, j.edge[0]);
    return 0;
}

// Joins two lines by stretching the first one to the far end of the second. Returns -1 before any
// change when the result would leave the vertex too far off.
int join_line_edges_at_vertex(Sew_Run* run, const Vertex_Join& j)
{
    GCO_Data* slots = run->block->gco_data;
    if (!two_edges(slots, j)) return -1;
    const int c0 = edge_of(slots, j.edge[0])->curvid, c1 = edge_of(slots, j.edge[1])->curvid;
    if (sew_slot_type(slots, c0) != GCO_STRING || sew_slot_type(slots, c1) != GCO_STRING) return -1;
    GCO_String* s0 = static_cast<GCO_String*>(slots[c0].entity);
    double e0[6], e1[6], dir[3];
    if (line_string_direction(s0, e0, dir) != 0 ||
        line_string_direction(static_cast<GCO_String*>(slots[c1].entity), e1, dir) != 0)
        return -1;
    // The six numbers are the start and then the end of a line. q0 and q1 are the ends away from
    // W, and n0 is the first line's end at W.
    const double* q0 = j.end_flag[0] == 0 ? e0 + 3 : e0;
    const double* q1 = j.end_flag[1] == 0 ? e1 + 3 : e1;
    const double* n0 = j.end_flag[0] == 0 ? e0 : e0 + 3;
    Vec3 line{q1[0] - q0[0], q1[1] - q0[1], q1[2] - q0[2]};
    // Far ends that coincide give no direction; joining such lines would fold them onto each
    // other.
    if (vec_normalise(&line) != 0) return -1;
    const Vec3 r{n0[0] - q0[0], n0[1] - q0[1], n0[2] - q0[2]};
    Vec3 off{};
    // The line direction has unit length, so the length of the cross product is the distance of W
    // from the new line. From (0,0,0) to (10,0,0) with W at (5,0.01,0) it is 0.01, which passes
    // with a tolerance of 0.02 and is refused with 0.001.
    vec_cross(r, line, &off);
    if (vec_length(off) > run->tol) return -1;
    const double far_end[3] = {q1[0], q1[1], q1[2]};
    if (collapse_edge(run->block, j.edge[1], j.vertex) != 0) {
        run->print("vertex %d delete face edge failed\n", j.vertex);
        return 0;
    }
    slots = run->block->gco_data;
    // Moves the end that was at W, chosen by the end flag, so the first edge keeps its direction.
    set_string_end_point(static_cast<GCO_String*>(slots[c0].entity), far_end, j.end_flag[0]);
    run->print("vertex %d merge edges successful\n", j.vertex);
    release_joined_edge(slots, j.edge[1], j.vertex);
    release_sew_slot(slots, c1);
    remake_uv_curves(run, j.edge[0]);
    return 0;
}

int join_tangent_edges_at_vertices(Sew_Run* run, const std::vector<int>& vertices)
{
    for (int w : vertices) {
        GCO_Data* slots = run->block->gco_data;
        // Earlier joins in this walk release vertices that are still in the list.
        if (sew_slot_type(slots, w) != GCO_VERTEX) continue;
        const GCO_Vertex* v = static_cast<const GCO_Vertex*>(slots[w].entity);
        // With other than two edges the vertex is needed as a corner. The same edge listed twice
        // is a closed edge, which has nothing to be joined to.
        if (v->ncurves != 2 || v->edgelist[0] == v->edgelist[1]) continue;
        Vertex_Join j{w, {v->edgelist[0], v->edgelist[1]}, {0, 0}, {0.0, 0.0}};
        if (sew_slot_type(slots, j.edge[0]) != GCO_EDGE ||
            sew_slot_type(slots, j.edge[1]) != GCO_EDGE)
            continue;
        const GCO_Edge* e0 = edge_of(slots, j.edge[0]);
        const GCO_Edge* e1 = edge_of(slots, j.edge[1]);
        const std::vector<int> faces = face_set(e0);
        // Edges with different faces bound different pairs of surfaces and can't become one edge.
        if (faces != face_set(e1)) continue;
        Vec3 d[2];
        bool has[2];
        bool ok = true;
        for (int k = 0; k < 2 && ok; ++k) {
            const GCO_Edge* e = k == 0 ? e0 : e1;
            j.end_flag[k] = e->vertid[0] == w ? 0 : 1;
            ok = tangent_away(slots, j.edge[k], j.end_flag[k], v->org, &j.param[k], &d[k], &has[k]);
        }
        if (!ok) continue;
        // Both directions point away from W, so edges that go straight on give c = -1 and the test
        // below compares 1 + c with the limit. If an edge has no usable direction, the pair counts
        // as straight on.
        const double c = has[0] && has[1] ? point_dot(d[0], d[1]) : -1.0;
        const double limit = faces.size() == 2 ? kTangentTwoFaces : kTangentOneFace;
        if (std::fabs(-c - 1.0) > limit) continue;
        if (!neighbours_not_null(slots, faces, j.edge[0], j.end_flag[0])) continue;
        run->print("vertex %d edges %d %d curves match dot %f\n", w, j.edge[0], j.edge[1], -c);
        // Mixed kinds of curves and splines of different degree match neither branch and keep
        // their vertex.
        const int t0 = sew_slot_type(slots, e0->curvid), t1 = sew_slot_type(slots, e1->curvid);
        if (t0 == GCO_PCURVE && t1 == GCO_PCURVE &&
            static_cast<const GCO_Pcurve*>(slots[e0->curvid].entity)->degree ==
                static_cast<const GCO_Pcurve*>(slots[e1->curvid].entity)->degree) {
            if (join_pcurve_edges_at_vertex(run, j) != 0)
                run->print("vertex %d edges %d %d pcurve join failure \n", w, j.edge[0], j.edge[1]);
        } else if (t0 == GCO_STRING && t1 == GCO_STRING) {
            if (join_line_edges_at_vertex(run, j) != 0)
                run->print("vertex %d edges %d %d string join failure \n", w, j.edge[0], j.edge[1]);
        }
    }
    return 0;
}
