#include "fixer/solvers/plane/plane_point_fixes.h"

#include <cmath>
#include <vector>

#include "fixer/solvers/plane/plane_frame.h"
#include "fixer/solvers/solver_helpers.h"
#include "fixer/solvers/srev_geometry.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/settings.h"

using namespace swept;

namespace {

const constraint_item& item_of(const Fix_Context& c, int face, int index)
{
    return c.records[face].constraints[index];
}

GCO_Plane* plane_of(GCO_Block* block, int id)
{
    return fixer_record<GCO_Plane>(block, id, GCO_PLANE);
}

// The vertex a point constraint names.
GCO_Vertex* point_vertex(const Fix_Context& c, int face, int index)
{
    return fixer_vertex(c.block, item_of(c, face, index).surf_gco_id);
}

// P turned square to the line through V1 and V2 (its normal's part along
// the line dropped) and through V1.
int turn_about_line(GCO_Plane* P, const Vec3& V1, const Vec3& V2)
{
    Vec3 e = sub(V2, V1), n, h, m;
    if (vec_normalise(&e) != 0 || !plane_normal(P, &n) || vec_cross_unit(n, e, &h, 1e-8) != 0 ||
        vec_cross_unit(e, h, &m, 1e-8) != 0 || turn_plane(P, m) != 0)
        return -1;
    plane_through(P, V1);
    return 0;
}

} // namespace

int fix_plane_ptype1(const Fix_Context& c, int face, int plane, int index)
{
    GCO_Plane* P = plane_of(c.block, plane);
    const GCO_Vertex* V = point_vertex(c, face, index);
    if (!P || !V) return -1;
    trace_plane("Plane type2", "start", P);
    plane_through(P, V->org);
    trace_plane("Plane type2", "modded", P);
    return 0;
}

int fix_plane_ptype2(const Fix_Context& c, int face, int plane, const int* list)
{
    GCO_Plane* P = plane_of(c.block, plane);
    const GCO_Vertex* V1 = point_vertex(c, face, list[0]);
    const GCO_Vertex* V2 = point_vertex(c, face, list[1]);
    if (!P || !V1 || !V2 || distance3(V1->org, V2->org) < 1e-5) return -1;
    trace_plane("Plane type2", "start", P);
    if (std::fabs(plane_offset(P, V1->org) - plane_offset(P, V2->org)) < 1e-10)
        plane_through(P, V1->org);
    else if (turn_about_line(P, V1->org, V2->org) != 0)
        return -1;
    trace_plane("Plane type2", "modded", P);
    return 0;
}

int fix_plane_ptype3(const Fix_Context& c, int face, int plane, const int* list)
{
    GCO_Plane* P = plane_of(c.block, plane);
    const GCO_Vertex* V[3] = {point_vertex(c, face, list[0]), point_vertex(c, face, list[1]),
                              point_vertex(c, face, list[2])};
    if (!P || !V[0] || !V[1] || !V[2]) return -1;
    if (distance3(V[1]->org, V[0]->org) < 1e-5 || distance3(V[2]->org, V[0]->org) < 1e-5) return -1;
    const double h = plane_offset(P, V[0]->org);
    if (std::fabs(plane_offset(P, V[1]->org) - h) >= 1e-10 ||
        std::fabs(plane_offset(P, V[2]->org) - h) >= 1e-10)
        return 0; // three vertices off one plane of P's normal: P is left
    trace_plane_org("Plane ptype3 start org", P);
    trace_plane_vectors("Plane ptype3 start vectors", P);
    plane_through(P, V[0]->org);
    trace_plane_org("Plane type2 req modded org", P);
    trace_plane_vectors("Plane type2 required modded vectors", P);
    return 0;
}

int apply_vertex_constraint_type4(const Fix_Context& c, const constraint_item& item)
{
    if (item.face_id < 0) return -1;
    Vertex_Data& v = c.vertex_data[item.face_id];
    GCO_Vertex* vertex = vertex_of_row(c, item.face_id);
    int s[3];
    for (int k = 0; k < 3; ++k) {
        s[k] = v.fix_ref[k] >= 0 ? c.records[v.fix_ref[k]].surf_gco_id : -1;
        if (!vertex || fixer_slot_type(c.block, s[k]) < 0) return -1;
    }
    fix_message(Fix_Channel::Trace, "vertex %d constraint type 4 surfaces %d %d %d", v.vertex, s[0],
                s[1], s[2]);
    fix_message(Fix_Channel::Trace, "orig   %-.8f %-.8f %-.8f", vertex->org.x, vertex->org.y,
                vertex->org.z);
    double X[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    if (three_surface_point(c.block, s[0], s[1], s[2], X) != 0) return -1;
    fix_message(Fix_Channel::Trace, "modded %-.8f %-.8f %-.8f", X[0], X[1], X[2]);
    vertex->org = at(X);
    v.fix_state = 4;
    return 0;
}

namespace {

// The unit normal of surface s at the foot of V.
bool normal_at(const Fix_Context& c, int s, const Vec3& V, Vec3* N)
{
    const double P[3] = {V.x, V.y, V.z};
    double R[9], uv[2];
    return project_point_to_surface(P, c.block->gco_data, s, 1e-9, 0, 1, R, uv) == 0 &&
           vec_cross_unit(at(R + 3), at(R + 6), N, 1e-9) == 0;
}

// The common point of S0, S1 and the helper plane T standing in P's slot
// for the one call; P's record is back and T freed on return.
bool point_with_helper(const Fix_Context& c, const int* s, GCO_Plane* T, Vec3* X)
{
    if (!T) return false;
    GCO_Data& slot = c.block->gco_data[s[2]];
    void* own = slot.entity;
    slot.entity = T;
    double Y[3] = {X->x, X->y, X->z};
    const int rc = three_surface_point(c.block, s[0], s[1], s[2], Y);
    slot.entity = own;
    free_plane(&T);
    if (rc != 0) return false;
    *X = at(Y);
    return true;
}

GCO_Plane* plane_through_points(const Vec3& a, const Vec3& b, const Vec3& d)
{
    const double p[3] = {a.x, a.y, a.z}, q[3] = {b.x, b.y, b.z}, r[3] = {d.x, d.y, d.z};
    GCO_Plane* T = nullptr;
    return plane_from_3_points(p, q, r, &T) == 0 ? T : nullptr;
}

// A helper plane through a srev's axis and the foot on P of the axis point
// nearest V.
GCO_Plane* axis_helper(const Fix_Context& c, int srev, const GCO_Plane* P, const Vec3& V)
{
    Axis axis;
    if (!srev_axis_line(srev_of(c.block, srev), &axis)) return nullptr;
    Vec3 A, n;
    line_distance(axis.a0, axis.d, V, &A);
    if (!plane_normal(P, &n)) return nullptr;
    const Vec3 F = sub(A, scale(n, dot(sub(A, P->org), n)));
    return plane_through_points(F, axis.a0, axis.a1);
}

// The surface of the three that is nearest parallel to P (|cos| within 0.1
// of 1), -1 when neither of the first two is.
int near_parallel_surface(const Vec3& n, const Vec3* N, const bool* have)
{
    int best = -1;
    double best_cos = 0.0;
    for (int k = 0; k < 2; ++k) {
        const double a = have[k] ? std::fabs(dot(n, N[k])) : 0.0;
        if (have[k] && std::fabs(a - 1.0) < 0.1 && (best < 0 || a > best_cos)) {
            best = k;
            best_cos = a;
        }
    }
    return best;
}

} // namespace

int fix_plane_ptype_v5(const Fix_Context& c, int face, int plane, int index)
{
    const constraint_item& item = item_of(c, face, index);
    GCO_Plane* P = plane_of(c.block, plane);
    GCO_Vertex* vertex = point_vertex(c, face, index);
    if (!P || !vertex || item.face_id < 0) return -1;
    Vertex_Data& v = c.vertex_data[item.face_id];
    int s[3];
    for (int k = 0; k < 3; ++k) s[k] = v.fix_ref[k] >= 0 ? c.records[v.fix_ref[k]].surf_gco_id : -1;
    Vec3 n, N[2];
    if (s[2] != plane || !plane_normal(P, &n)) return -1;
    const Vec3 V = vertex->org;
    const bool have[2] = {normal_at(c, s[0], V, &N[0]), normal_at(c, s[1], V, &N[1])};
    const int k = near_parallel_surface(n, N, have);
    if (k < 0) {
        fix_message(Fix_Channel::Trace, "require ptype v-5 escape to -4 option");
        return -1;
    }
    Vec3 X = V;
    bool fixed = false;
    if (std::fabs(std::fabs(dot(n, N[k])) - 1.0) < 1e-4 && srev_of(c.block, s[k]))
        fixed = point_with_helper(c, s, axis_helper(c, s[k], P, V), &X);
    if (!fixed && have[0] && have[1])
        fixed = point_with_helper(c, s, plane_through_points(V, add(V, N[0]), add(V, N[1])), &X);
    if (!fixed) return 0;
    vertex->org = X;
    v.fix_state = 4;
    trace_plane_org("Plane type2 start org", P);
    trace_plane_vectors("Plane type v-5 start vectors", P);
    plane_through(P, X);
    trace_plane_org("Plane type2 modded org", P);
    trace_plane_vectors("Plane type2 modded vectors", P);
    return 0;
}

namespace {

// The points of fix_plane_type3: the shared edge's vertices, the listed
// vertices (at most five, not the edge's own) and the plane's origin.
struct Type3_Points {
    Vec3 Vs, Ve, org;
    std::vector<Vec3> listed;
    Vec3 chosen[3];
    int count = 0;
    int p2_listed = -1; // P2's place in listed, when it is a listed vertex
};

// The first edge shared with the parallel plane and the vertices listed.
bool collect_points(const Fix_Context& c, int face, int plane, const int* list, int n,
                    Type3_Points* pts)
{
    const int other = item_of(c, face, list[0]).surf_gco_id;
    int edge = -1;
    const Face_Edge_Map& f = c.face_data[face];
    for (int i = 0; i < f.nentries && edge < 0; ++i)
        if (f.edge_index[i] >= 0 &&
            edge_other_surface(c.edge_data[f.edge_index[i]], plane) == other)
            edge = f.edge_index[i];
    if (edge < 0) return false;
    const int rs = edge_vertex_row(c, edge, 0), re = edge_vertex_row(c, edge, 1);
    const GCO_Vertex *vs = vertex_of_row(c, rs), *ve = vertex_of_row(c, re);
    if (!vs || !ve) return false;
    pts->Vs = vs->org;
    pts->Ve = ve->org;
    for (int j = 1; j < n && pts->listed.size() < 5; ++j) {
        const constraint_item& item = item_of(c, face, list[j]);
        const GCO_Vertex* v = fixer_vertex(c.block, item.surf_gco_id);
        if (!v) return false;
        if (item.face_id != rs && item.face_id != re) pts->listed.push_back(v->org);
    }
    return true;
}

// P1 and P2: the edge's ends when E or more apart, else their middle with
// the origin or the first listed vertex farther than E from it.
void choose_two(Type3_Points* pts, double E)
{
    if (distance3(pts->Vs, pts->Ve) >= E) {
        pts->chosen[0] = pts->Vs;
        pts->chosen[1] = pts->Ve;
        pts->count = 2;
        return;
    }
    pts->chosen[0] = scale(add(pts->Vs, pts->Ve), 0.5);
    pts->count = 1;
    if (distance3(pts->org, pts->chosen[0]) > E) {
        pts->chosen[pts->count++] = pts->org;
        return;
    }
    for (size_t j = 0; j < pts->listed.size(); ++j)
        if (distance3(pts->listed[j], pts->chosen[0]) > E) {
            pts->chosen[pts->count++] = pts->listed[j];
            pts->p2_listed = static_cast<int>(j);
            return;
        }
}

// P3: a first candidate farther than E from the line P1P2 (the origin when
// P1, P2 are the edge's ends), then the farthest of the listed vertices
// after it, when farther still.
void choose_third(Type3_Points* pts, bool edge_ends, double E)
{
    Vec3 d = sub(pts->chosen[1], pts->chosen[0]);
    if (vec_normalise(&d) != 0) return;
    const Vec3& A = pts->chosen[0];
    int from = pts->p2_listed + 1;
    double best = 0.0;
    if (edge_ends && line_distance(A, d, pts->org) > E) {
        pts->chosen[2] = pts->org;
        best = line_distance(A, d, pts->org);
        from = 0;
    } else {
        for (int j = from; j < static_cast<int>(pts->listed.size()); ++j)
            if (line_distance(A, d, pts->listed[j]) > E) {
                pts->chosen[2] = pts->listed[j];
                best = line_distance(A, d, pts->listed[j]);
                from = j + 1;
                break;
            }
        if (best == 0.0) return;
    }
    for (int j = from; j < static_cast<int>(pts->listed.size()); ++j)
        if (line_distance(A, d, pts->listed[j]) > best) {
            best = line_distance(A, d, pts->listed[j]);
            pts->chosen[2] = pts->listed[j];
        }
    pts->count = 3;
}

// P through the chosen points.
int fit_chosen(GCO_Plane* P, const Type3_Points& pts, double E, const char** head)
{
    const Vec3* Q = pts.chosen;
    Vec3 n;
    if (!plane_normal(P, &n)) return -1;
    if (pts.count == 1) {
        *head = "Plane type3 c1 modded org";
        // Only a small offset moves P: the edge's middle alone says nothing
        // about a far one.
        if (std::fabs(plane_offset(P, Q[0])) < E) plane_through(P, Q[0]);
        return 0;
    }
    if (pts.count == 2) {
        *head = "Plane type3 c2 modded org";
        if (std::fabs(plane_offset(P, Q[0]) - plane_offset(P, Q[1])) < 1e-8) {
            plane_through(P, Q[0]);
            return 0;
        }
        return turn_about_line(P, Q[0], Q[1]);
    }
    *head = "Plane type3 modded c3 org";
    Vec3 a = sub(Q[0], Q[1]), b = sub(Q[0], Q[2]), m;
    if (vec_normalise(&a) != 0 || vec_normalise(&b) != 0 || vec_cross_unit(a, b, &m, 1e-8) != 0)
        return -1;
    if (dot(m, n) < 0.0) m = scale(m, -1.0);
    if (turn_plane(P, m) != 0) return -1;
    plane_through(P, Q[0]);
    return 0;
}

} // namespace

int fix_plane_type3(const Fix_Context& c, int face, int plane, const int* list, int n)
{
    GCO_Plane* P = plane_of(c.block, plane);
    Type3_Points pts;
    if (!P || n < 1 || !collect_points(c, face, plane, list, n, &pts)) return -1;
    const double E = 0.1 / units_factor;
    pts.org = P->org;
    choose_two(&pts, E);
    if (pts.count == 2) choose_third(&pts, pts.p2_listed < 0 && distance3(pts.Vs, pts.Ve) >= E, E);
    const GCO_Plane before = *P;
    const char* head = "";
    if (fit_chosen(P, pts, E, &head) != 0) return -1;
    if (distance3(before.org, P->org) > 1e-8) {
        trace_plane_org("Plane type3 orig org", &before);
        trace_plane_org(head, P);
    }
    if (!same_point(Vec3{before.a, before.b, before.c}, Vec3{P->a, P->b, P->c}, 1e-8)) {
        trace_plane_vectors("Plane type2 orig vectors", &before);
        trace_plane_vectors("Plane type2 required modded vectors", P);
    }
    return 0;
}
