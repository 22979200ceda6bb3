/*
 * Fits an elbow, a surface of revolution S with a circle as generator, to the pipes it joins and
 * then refits the edges of its face. fix_srev_type11 collects one or two pipes and at most one
 * coaxial tcyl, and their numbers choose one of four procedures. Each procedure sets S's axis
 * first and the circle second, because the circle is placed from the axis as it then stands. It
 * returns a point for each surface, pipes first and the tcyl last, which the edge refits use.
 * Remaining edges against planes become parallel circles of S, and a late failure leaves S moved.
 */
#include "fixer/solvers/srev/srev_elbow_fixes.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/srev/fillet_edge_refits.h"
#include "fixer/solvers/srev/srev_fillet_fixes.h"
#include "fixer/solvers/srev_geometry.h"
#include "fixer/solvers/srev/srev_pipe_fixes.h"
#include "gco/store/entity_dumps.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

using namespace swept;

namespace {

// Below this distance from the axis a circle's centre has no usable radial direction.
constexpr double kNoLength = 1e-9;

int face_surface(const Fix_Context& c, const constraint_item& item)
{
    return item.face_id >= 0 ? c.records[item.face_id].surf_gco_id : -1;
}

// Keeps the order of first appearance, which decides which pipe is pipes[0] and which point in out
// belongs to it.
void add_unique(std::vector<int>* list, int id)
{
    if (std::find(list->begin(), list->end(), id) == list->end()) list->push_back(id);
}

void collect_elbow_block(const Fix_Context& c, int face, int count, const int* list,
                         std::vector<int>* pipes, std::vector<int>* coaxial)
{
    const constraint_item* items = c.records[face].constraints;
    for (int j = 0; j < count; ++j) {
        const constraint_item& item = items[list[j]];
        const int n = face_surface(c, item);
        if (item.type == CONSTRAINT_TOUCH || item.type == CONSTRAINT_ELBOW) {
            // Ids that are not block surfaces are passed over, so the caller's count covers usable
            // pipes only.
            if (is_block_surface(c.block, n)) add_unique(pipes, n);
        } else if (item.type >= CONSTRAINT_IDENTICAL && item.type <= CONSTRAINT_RELATED &&
                   item.face_id >= 0) {
            // A neighbour of the identical to related types lends its own elbow pipes to S, one
            // step deep. The range test above relies on the order of the constraint values.
            const surface_constraints& other = c.records[item.face_id];
            for (int k = 0; k < other.nconstraint; ++k) {
                const int m = face_surface(c, other.constraints[k]);
                if (other.constraints[k].type == CONSTRAINT_ELBOW && is_block_surface(c.block, m))
                    add_unique(pipes, m);
            }
        } else if (item.type == CONSTRAINT_RULING && tcyl_of(c.block, n)) {
            add_unique(coaxial, n);
        }
    }
}

// A pipe's axis: a circular tcyl's or a straight srev's.
bool pipe_axis(const Fix_Context& c, int id, Vec3* P, Vec3* D)
{
    double R;
    bool cone = false;
    // Only a result of 1 counts as a pipe; the radius and the cone flag are not passed on.
    return block_axis(c.block, id, c.gap_tol, P, D, &R, &cone) == 1;
}

// S's axis points onto the line (F, dir), each shift reported (label: "",
// "c" or "d" after "Srev type 11").
void axis_onto_line(GCO_Srev* s, const Vec3& F, const Vec3& dir, const char* label)
{
    // Each point goes to its own foot on the line, so the axis keeps its sense whichever way dir
    // points. With F at the origin and dir = (0,0,1), the point (0.001,0,5) becomes (0,0,5). dir
    // must have unit length. The 1e-16 is a squared length, so shifts above 1e-8 are reported.
    Vec3 A[2];
    two_point_string(s->axis, &A[0], &A[1]);
    for (int i = 0; i < 2; ++i) {
        const Vec3 B = add(F, scale(dir, dot(sub(A[i], F), dir)));
        const Vec3 d = sub(B, A[i]);
        if (dot(d, d) > 1e-16)
            fix_message(Fix_Channel::Info, "Srev type 11%s string pt %d shift %.9f %.9f %.9f",
                        label, i, d.x, d.y, d.z);
        A[i] = B;
    }
    set_srev_axis(s, A[0], A[1]);
}

GCO_Conic* elbow_circle(GCO_Srev* s)
{
    return generator_kind(s) == GCO_CONIC ? static_cast<GCO_Conic*>(s->generator->curve) : nullptr;
}

// The circle onto the pipe at the level of P, on S's axis as it now stands.
int circle_onto_pipe(GCO_Srev* s, const Vec3& P, const Vec3& D, Vec3* out)
{
    // The axis is read here, not passed in, so callers must have moved it before this call.
    Axis axis;
    GCO_Conic* circle = elbow_circle(s);
    if (!circle || !srev_axis_line(s, &axis)) return -1;
    const int rc = fix_srev_type11_conic(circle, axis.a0, axis.d, P, D, out);
    srev_changed(s);
    return rc;
}

} // namespace

int fix_srev_type11_conic(GCO_Conic* conic, const Vec3& A, const Vec3& n, const Vec3& P,
                          const Vec3& D, Vec3* out)
{
    // The centre keeps its angle about the axis but takes the pipe's level and distance. Take the
    // axis as z through the origin, a pipe through P = (10,0,3) along y, and the centre at
    // (0,9.8,2.9). Then Pa is (0,0,3), C1 is (0,9.8,3), Q is (10,0,3) at distance 10, and C2
    // becomes (0,10,3).
    Conic_Frame f = conic_frame(conic);
    const Vec3 Pa = add(A, scale(n, dot(sub(P, A), n)));
    const Vec3 C1 = add(f.c, sub(Pa, add(A, scale(n, dot(sub(f.c, A), n)))));
    const Vec3 Q = add(P, scale(D, dot(sub(Pa, P), D)));
    const double radial = distance3(C1, Pa);
    // A centre on the axis would mean a division by zero in the next step.
    if (radial < kNoLength) return -1;
    const Vec3 C2 = add(Pa, scale(sub(C1, Pa), distance3(Q, Pa) / radial));
    const Vec3 shift = sub(C2, C1);
    if (dot(shift, shift) > 1e-16)
        fix_message(Fix_Channel::Info, "Srev type 11 conic shift %.9f %.9f %.9f", shift.x, shift.y,
                    shift.z);
    const Vec3 v = sub(C2, A);
    Vec3 w;
    // w and then the new normal take out of the old normal its part along v, so the circle's plane
    // passes through A. y and x are rebuilt from that normal in turn; each cross product needs the
    // one before it, and x stays as near its old direction as the new plane allows.
    if (vec_cross_unit(v, f.n, &w, 1e-6) != 0 || vec_cross_unit(w, v, &f.n, 1e-6) != 0 ||
        vec_cross_unit(f.n, f.x, &f.y, 1e-6) != 0 || vec_cross_unit(f.y, f.n, &f.x, 1e-6) != 0)
        return -1;
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "Srev type 11 original conic");
        print_conic(conic);
    }
    // Until here only the copied frame f has changed, so the failures above leave the conic as it
    // was.
    if (set_conic_frame(conic, C2, f.x, f.y) != 0) return -1;
    if (fix_solid_debug) {
        fix_message(Fix_Channel::Trace, "Srev type 11 modded conic");
        print_conic(conic);
    }
    *out = Q;
    return 0;
}

int fix_srev_type11a(const Fix_Context& c, int srev, int pipe, Vec3* out)
{
    GCO_Srev* s = srev_of(c.block, srev);
    Vec3 P, D, w, n2;
    Axis axis;
    // n2 is the old axis direction without its part along the pipe. With D = (1,0,0) and an axis
    // along (0.01,0,1), w is (0,-1,0) and n2 is (0,0,1). An axis parallel to the pipe has no such
    // direction and fails.
    if (!elbow_circle(s) || !pipe_axis(c, pipe, &P, &D) || !srev_axis_line(s, &axis) ||
        vec_cross_unit(D, axis.d, &w, 1e-6) != 0 || vec_cross_unit(w, D, &n2, 1e-6) != 0)
        return -1;
    const double p[3] = {P.x, P.y, P.z};
    double F[3], t, d;
    // The axis turns about its own point nearest to the pipe's P, which keeps the move small
    // there.
    if (nearest_point_on_string(s->axis, p, F, &t, &d) != 0) return -1;
    axis_onto_line(s, at(F), n2, "");
    return circle_onto_pipe(s, P, D, &out[0]);
}

int fix_srev_type11b(const Fix_Context& c, int srev, int pipe0, int pipe1, Vec3* out)
{
    GCO_Srev* s = srev_of(c.block, srev);
    Vec3 P0, D0, P1, D1, h, e, K;
    Axis axis;
    if (!elbow_circle(s) || !pipe_axis(c, pipe0, &P0, &D0) || !pipe_axis(c, pipe1, &P1, &D1))
        return -1;
    // Opposite directions count as parallel too. Such axes have no single crossing point, which
    // the construction further down needs.
    if (std::fabs(std::fabs(dot(D0, D1)) - 1.0) < 1e-5) {
        // Parallel pipes: one elbow end; the second pipe's point at its own axis.
        if (fix_srev_type11a(c, srev, pipe0, out) != 0 || !srev_axis_line(s, &axis)) return -1;
        line_pair_feet(P1, D1, axis.a0, axis.d, &out[1], &K);
        return 0;
    }
    double s1, s2, X[3];
    const double p0[3] = {P0.x, P0.y, P0.z}, d0[3] = {D0.x, D0.y, D0.z}, p1[3] = {P1.x, P1.y, P1.z},
                 d1[3] = {D1.x, D1.y, D1.z};
    // h is the normal of the plane of both pipes, and e lies in that plane square to D0 + D1, so
    // it runs along a bisector of the pipes; the senses of D0 and D1 select which one. For D0 =
    // (1,0,0) and D1 = (0,1,0), e is (-1,1,0) scaled to unit length.
    if (intersect_lines_3d(p0, d0, p1, d1, &s1, &s2, X) != 1 ||
        vec_cross_unit(D0, D1, &h, 1e-6) != 0 || vec_cross_unit(h, add(D0, D1), &e, 1e-6) != 0 ||
        !srev_axis_line(s, &axis))
        return -1;
    const Vec3 n2 = dot(h, axis.d) < 0.0 ? scale(h, -1.0) : h;
    double F[3], t, d;
    if (nearest_point_on_string(s->axis, p0, F, &t, &d) != 0) return -1;
    // G is the old axis point moved onto the bisector through the crossing X. With the directions
    // above, X at the origin and F = (-5.1,5,0), G is (-5.05,5.05,0), which is 5.05 from each
    // pipe.
    const Vec3 G = add(at(X), scale(e, dot(sub(at(F), at(X)), e)));
    axis_onto_line(s, G, n2, "");
    // The axis is now equally far from both pipes, so the circle's distance taken from pipe 0 also
    // suits pipe 1.
    if (circle_onto_pipe(s, P0, D0, &out[0]) != 0 || !srev_axis_line(s, &axis)) return -1;
    line_pair_feet(P1, D1, axis.a0, axis.d, &out[1], &K);
    return 0;
}

int fix_srev_type11c(const Fix_Context& c, int srev, int pipe, int tcyl, Vec3* out)
{
    GCO_Srev* s = srev_of(c.block, srev);
    Vec3 Dt, P, D;
    const GCO_Conic* circle = circle_tcyl_axis(tcyl_of(c.block, tcyl), &Dt);
    if (!elbow_circle(s) || !circle || !pipe_axis(c, pipe, &P, &D)) return -1;
    // A pipe that is not square to the tcyl is only traced; the fit goes on with the tcyl's
    // direction.
    if (std::fabs(dot(D, Dt)) > 1e-8)
        fix_message(Fix_Channel::Trace, "Error in type 11c vector relationship - dot %.9f",
                    dot(D, Dt));
    // The tcyl alone fixes the axis here, and the pipe only places the circle.
    axis_onto_line(s, conic_frame(circle).c, Dt, "c");
    if (circle_onto_pipe(s, P, D, &out[0]) != 0) return -1;
    // The caller looks up the tcyl's point right after the pipe's, so it needs an entry of its
    // own.
    out[1] = out[0];
    return 0;
}

int fix_srev_type11d(const Fix_Context& c, int srev, const int* pipes, int tcyl, Vec3* out)
{
    GCO_Srev* s = srev_of(c.block, srev);
    Vec3 Dt, P[2], D[2];
    Axis axis;
    const GCO_Conic* circle = circle_tcyl_axis(tcyl_of(c.block, tcyl), &Dt);
    if (!elbow_circle(s) || !circle) return -1;
    axis_onto_line(s, conic_frame(circle).c, Dt, "d");
    if (!srev_axis_line(s, &axis)) return -1;
    double offset[2];
    for (int j = 0; j < 2; ++j) {
        if (!pipe_axis(c, pipes[j], &P[j], &D[j])) return -1;
        if (std::fabs(dot(D[j], Dt)) > 1e-8)
            fix_message(Fix_Channel::Trace, "Error in type 11d vector relationship - dot %.9f",
                        dot(D[j], Dt));
        // r runs from the pipe's point to the axis at the same level; without its part along the
        // pipe it is the offset square to the pipe. Squares are kept, so offsets of 10 and 10.001
        // differ by about 0.02 in the test below, which only traces.
        Vec3 r = sub(add(axis.a0, scale(axis.d, dot(sub(P[j], axis.a0), axis.d))), P[j]);
        r = sub(r, scale(D[j], dot(r, D[j])));
        offset[j] = dot(r, r);
    }
    if (std::fabs(offset[0] - offset[1]) > 1e-10)
        fix_message(Fix_Channel::Trace, "srev type 11d centre offsets %.9f %.9f", offset[0],
                    offset[1]);
    // The second pipe places the circle; the first contributes only its point out[0], and out[2]
    // is the tcyl's entry.
    if (circle_onto_pipe(s, P[1], D[1], &out[1]) != 0) return -1;
    line_pair_feet(P[0], D[0], axis.a0, axis.d, &out[0], &out[2]);
    return 0;
}

namespace {

int run_procedure(const Fix_Context& c, int srev, const std::vector<int>& pipes,
                  const std::vector<int>& coaxial, Vec3* out)
{
    int rc;
    // Two pipes alone go to 11b, one alone to 11a, one with a tcyl to 11c and two with a tcyl to
    // 11d. pipes[0] is read unchecked, so the caller must have made sure of one or two pipes and
    // at most one tcyl.
    if (pipes.size() == 2 && coaxial.empty()) {
        rc = fix_srev_type11b(c, srev, pipes[0], pipes[1], out);
        if (rc != 0)
            fix_message(Fix_Channel::Error,
                        "Error in type11b constraint processing of srev %d to %d & %d", srev,
                        pipes[0], pipes[1]);
        return rc;
    }
    if (coaxial.empty())
        rc = fix_srev_type11a(c, srev, pipes[0], out);
    else if (pipes.size() == 1)
        rc = fix_srev_type11c(c, srev, pipes[0], coaxial[0], out);
    else
        rc = fix_srev_type11d(c, srev, pipes.data(), coaxial[0], out);
    if (rc != 0)
        fix_message(Fix_Channel::Error, "Error in type11a constraint processing of srev %d to %d",
                    srev, pipes[0]);
    return rc;
}

} // namespace

int fix_srev_type11(const Fix_Context& c, int face, int srev, int count, const int* list)
{
    std::vector<int> pipes, coaxial;
    collect_elbow_block(c, face, count, list, &pipes, &coaxial);
    const int size = static_cast<int>(pipes.size());
    // The counts are tested before anything is moved, so these two rejections leave S unchanged.
    if (count < 1 || size < 1 || size > 2) {
        fix_message(Fix_Channel::Error, "Error %d in fillet block set for type 11 constraint",
                    size);
        return -1;
    }
    if (coaxial.size() >= 2) {
        fix_message(Fix_Channel::Error, "Error %d in fillet block set for type 6 constraint",
                    static_cast<int>(coaxial.size()));
        return -1;
    }
    Vec3 out[3] = {};
    if (run_procedure(c, srev, pipes, coaxial, out) != 0) return -1;
    // Must follow the order of out: with two pipes and a tcyl, entries 0 and 1 are the pipes and
    // entry 2 is the tcyl.
    std::vector<int> surfaces = pipes;
    surfaces.insert(surfaces.end(), coaxial.begin(), coaxial.end());
    const Face_Edge_Map& f = c.face_data[face];
    std::vector<bool> done(f.nentries, false);
    bool failed = false;
    for (size_t l = 0; l < surfaces.size(); ++l) {
        bool found = false;
        const double p[3] = {out[l].x, out[l].y, out[l].z};
        for (int i = 0; i < f.nentries; ++i) {
            const int row = f.edge_index[i];
            if (row < 0 || edge_other_surface(c.edge_data[row], srev) != surfaces[l]) continue;
            found = true;
            const GCO_Edge* e = fixer_edge(c.block, c.edge_data[row].edge);
            fix_message(Fix_Channel::Info, "srev type11 required curve %d", e ? e->curvid : -1);
            fix_message(Fix_Channel::Info, "srev type11 vertices %d %d", e ? e->vertid[0] : -1,
                        e ? e->vertid[1] : -1);
            // Several edges may lead to one surface, and each is refitted with the same point. A
            // failure is remembered but does not stop the others.
            if (fix_srev_type10_edge(c, surfaces[l], row, p) != 0) {
                fix_message(Fix_Channel::Error, "Error in refix of srev type11 edge %d",
                            c.edge_data[row].edge);
                failed = true;
            }
            // Set even after a failed refit, so that the second pass does not take the edge up
            // again.
            done[i] = true;
        }
        // Each collected surface must share an edge with this face, including a pipe that came
        // from a coaxial neighbour; otherwise the result is -1.
        if (!found) {
            fix_message(Fix_Channel::Error, "Error in location of srev type11 constraint edge");
            failed = true;
        }
    }
    // Runs after the first pass because this refit takes its level from vertices that are already
    // held.
    for (int i = 0; i < f.nentries; ++i) {
        const int row = f.edge_index[i];
        if (row < 0 || done[i] || fix_srev_type11v6_edge(c, row) == 0) continue;
        fix_message(Fix_Channel::Error, "Error in refix of srev type11 edge %d",
                    c.edge_data[row].edge);
        failed = true;
    }
    return failed ? -1 : 0;
}

namespace {

// The u of a held vertex (state 2 or 3) on the srev; false when its
// projection onto the srev or the plane fails.
bool held_u(const Fix_Context& c, GCO_Srev* s, const GCO_Plane* plane, int row, double* u)
{
    const GCO_Vertex* v = vertex_of_row(c, row);
    if (!v) return false;
    const double p[3] = {v->org.x, v->org.y, v->org.z};
    double R[9], uv[2], Q[9], q[2];
    if (project_point_to_srev(p, s, 0.1 * c.gap_tol, 0, 1, R, uv) != 0 ||
        project_point_to_plane(p, plane, Q, q) != 0)
        return false;
    // A vertex farther off than the gap tolerance is traced, yet its u is still used.
    const double ds = distance3(v->org, at(R)), dp = distance3(v->org, at(Q));
    if (ds > c.gap_tol || dp > c.gap_tol)
        fix_message(Fix_Channel::Trace, "Error in typ11v6 vertex %d match %.10f %.10f",
                    c.vertex_data[row].vertex, ds, dp);
    *u = uv[0];
    return true;
}

} // namespace

int fix_srev_type11v6_edge(const Fix_Context& c, int edge_row)
{
    const int curve = edge_curve(c, edge_row);
    fix_message(Fix_Channel::Trace, "srev type11v6 curve %d fix", curve);
    const Edge_Data& e = c.edge_data[edge_row];
    const int srev = srev_of(c.block, e.surface2) ? e.surface2 : e.surface1;
    GCO_Srev* s = srev_of(c.block, srev);
    const auto* plane = fixer_record<GCO_Plane>(c.block, edge_other_surface(e, srev), GCO_PLANE);
    // An edge this refit does not apply to returns 0 and stays as it is, so the caller does not
    // count it as failed.
    if (!s || !plane || generator_kind(s) != GCO_CONIC || curve < 0) return 0;
    int rows[2];
    double u[2];
    bool held[2];
    for (int i = 0; i < 2; ++i) {
        rows[i] = edge_vertex_row(c, edge_row, i);
        if (rows[i] < 0) return -1;
        const int state = c.vertex_data[rows[i]].fix_state;
        held[i] = state == 2 || state == 3;
        if (held[i] && !held_u(c, s, plane, rows[i], &u[i])) return -1;
    }
    double x;
    if (held[0] && held[1]) {
        if (std::fabs(u[0] - u[1]) > c.gap_tol)
            fix_message(Fix_Channel::Trace, "Warning for typ11v6 vertex match uvals %.10f %.10f",
                        u[0], u[1]);
        // Two close levels are averaged, so 1.00 and 1.04 give 1.02; when they are more than 0.1
        // apart the first vertex decides, so 1.0 and 1.3 give 1.0.
        x = std::fabs(u[0] - u[1]) <= 0.1 ? 0.5 * (u[0] + u[1]) : u[0];
    } else if (held[0] || held[1]) {
        x = held[0] ? u[0] : u[1];
    } else {
        return -1;
    }
    GCO_Conic* fresh = parallel_circle(s, x);
    if (!fresh) return -1;
    // Compares with the old curve, so it must run while that curve is still in its slot.
    if (!orient_like_curve(c, curve, rows[0], &fresh)) {
        fix_message(Fix_Channel::Error, "Error - srev type11v6 curve %d comparison ", curve);
        free_conic(&fresh);
        return -1;
    }
    double a[2];
    for (int i = 0; i < 2; ++i) {
        Vertex_Data& entry = c.vertex_data[rows[i]];
        GCO_Vertex* v = vertex_of_row(c, rows[i]);
        const double p[3] = {v ? v->org.x : 0, v ? v->org.y : 0, v ? v->org.z : 0};
        double foot[3], d;
        if (!v || project_point_to_conic_numeric(fresh, p, foot, &a[i], &d) != 0) {
            fix_message(Fix_Channel::Error, "Error - srev type11v6 curve %d vertex calcs", curve);
            free_conic(&fresh);
            return -1;
        }
        // A vertex in a state of 0 or below is moved onto the circle. One in state 1 is not moved
        // here but handed to mark_crossing, and held ones stay untouched. The angle is taken for
        // all three, since the range needs both ends.
        if (entry.fix_state <= 0) {
            if (d > 1e-9) {
                char head[64];
                std::snprintf(head, sizeof head, "srev type11v6 vertex %d shift ", entry.vertex);
                trace_shift(Fix_Channel::Trace, head, v->org, at(foot), " %-.10f");
            }
            v->org = at(foot);
            mark_on_curve(entry, curve, i);
        } else if (entry.fix_state == 1) {
            if (d > c.gap_tol)
                fix_message(Fix_Channel::Trace, "error in fix edge 11v6 vertex %d dist %.10f",
                            entry.vertex, d);
            mark_crossing(entry, curve, i);
        }
    }
    set_conic_range(fresh, a[0], a[1]);
    // Traced before the replacement, while the slot still holds the old curve.
    trace_edge_refit(c.block, curve, fresh, "type11v6");
    replace_slot_record(c.block, curve, GCO_CONIC, fresh);
    return 0;
}
