/*
 * Puts the end vertices of an edge onto a new target curve, then makes a trimmed copy of that
 * target the edge's curve. Both entry points share the vertex records: state 0 is a free vertex,
 * state 1 one held by the curve in fix_ref[0], state 3 one where the curves in fix_ref[0] and
 * fix_ref[1] meet. fix_psurf_edge_vertices moves the points and fills these records;
 * fix_psurf_edge_curve reads them to decide how a vertex may be placed again, so the vertices have
 * to go first.
 */
#include "fixer/solvers/psurf/psurf_edge_vertices.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/settings.h"

namespace {

// A free vertex further than this from the target is not moved onto it.
constexpr double kFreeWarn = 0.001;
constexpr double kFreeLimit = 0.1;
// As a sine this is an angle of about 5.7 degrees; at flatter angles the surface step, which
// divides by (T . n) squared, would grow very long.
constexpr double kCrossing = 0.1; // |T_K . n| at or above: K crosses the surface
// Met when |cos| is above 0.9, an angle under about 26 degrees; curves running in opposite
// directions count as parallel too.
constexpr double kParallel = 0.1; // |1 - |cos|| below: the curves run parallel
constexpr int kVertexSteps = 5;

Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}
Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

bool traces()
{
    return fix_solid_debug == 1;
}

void trace_move(const char* head, int vertex, const Vec3& from, const Vec3& to)
{
    if (!traces()) return;
    fix_message(Fix_Channel::Trace, "%s %.9f %.9f %.9f", head, from.x, from.y, from.z);
    fix_message(Fix_Channel::Trace, "vert %5d           fixed %.9f %.9f %.9f", vertex, to.x, to.y,
                to.z);
}

// The foot of P on the surface with the unit normal there.
int surface_foot(GCO_Block* block, int surf, const Vec3& P, Vec3* foot, Vec3* normal)
{
    const double Q[3] = {P.x, P.y, P.z};
    double R[9], uv[2] = {0, 0};
    if (fixer_slot_type(block, surf) < 0 ||
        project_point_to_surface(Q, block->gco_data, surf, 1e-9, 0, 1, R, uv) != 0)
        return -1;
    *foot = v3(R);
    // The cross product of the two surface tangents fails where they vanish or line up, so the
    // normal is then evaluated at the foot's uv. A caller that needs only the foot passes null and
    // skips both.
    if (normal && vec_cross_unit(v3(R + 3), v3(R + 6), normal, 1e-8) != 0) {
        double n[3];
        if (eval_surface_normal_uv(block->gco_data, surf, uv, n) != 0) return -1;
        *normal = v3(n);
    }
    return 0;
}

struct Vertex_Step {
    const Fix_Context* c;
    int C; // the edge's curve
    void* target;
    int type;
    int surf; // the target's surface
    double t; // gap tolerance
};

// A vertex held by another curve K goes to where K meets the target or its
// surface. 0 done (moved or already there), 1 left unchanged, -1 stop.
int vertex_on_other_curve(const Vertex_Step& w, Vertex_Data& vd, GCO_Vertex* V, int s);

// A free vertex goes onto the target. 0 moved, -1 stop.
int free_vertex(const Vertex_Step& w, Vertex_Data& vd, GCO_Vertex* V)
{
    const double Q[3] = {V->org.x, V->org.y, V->org.z};
    double F[3], u, d;
    if (project_point_to_curve_rec(w.target, w.type, Q, F, &u, &d) != 0) {
        if (traces()) fix_message(Fix_Channel::Trace, "psurf vertex fix error in pt-curve calc");
        return -1;
    }
    if (d > kFreeWarn && traces())
        fix_message(Fix_Channel::Trace, "psurf vertex fix offset warning %f", d);
    // Tested before anything is written, so a refused vertex keeps its point and its state 0.
    if (d > kFreeLimit) return -1;
    trace_move("fix psurf free vertex orig", vd.vertex, V->org, v3(F));
    V->org = v3(F);
    vd.fix_state = 1;
    // The vertex now counts as held by the edge's own curve, with a parameter measured on the
    // target that is to take over that curve's slot.
    vd.fix_ref[0] = w.C;
    vd.fix_end[0] = u;
    return 0;
}

// A vertex this fix leaves where it is: the reasons traced.
void vertex_kept(const Vertex_Step& w, const Vertex_Data& vd, GCO_Vertex* V, int s)
{
    if (s != 0) {
        if (traces())
            fix_message(Fix_Channel::Trace, "fix psurf type %d required vertex %d move",
                        vd.fix_state, vd.vertex);
        return;
    }
    const double Q[3] = {V->org.x, V->org.y, V->org.z};
    double F[3], u = 0, d = 0;
    const int rc = project_point_to_curve_rec(w.target, w.type, Q, F, &u, &d);
    // curve_param_near_end answers nonzero away from the ends, so a gap is not reported when the
    // foot lies near an end of the target.
    if (rc != 0 || (fix_solid_debug && d > w.t && curve_param_near_end(w.target, w.type, u) != 0))
        print_debug_message("fix psurf edge fail for vertex %d curve %d\n", vd.vertex, w.C);
}

} // namespace

// For a conic from 0 to 2 the margin is 0.2: 0.15 and 1.9 answer 0, 1.0 answers -1. Angles are
// compared as they stand, without removing full turns.
int curve_param_near_end(void* curve, int type, double t)
{
    double lo = 0, hi = 0;
    switch (type) {
    case GCO_CONIC: {
        const GCO_Conic* c = static_cast<GCO_Conic*>(curve);
        lo = c->start_angle;
        hi = c->end_angle;
        break;
    }
    case GCO_STRING: return std::fabs(t) <= 0.001 || std::fabs(t - 1.0) <= 0.001 ? 0 : -1;
    case GCO_PCURVE: pcurve_param_range(static_cast<GCO_Pcurve*>(curve), &lo, &hi); break;
    default: return -1;
    }
    const double r = 0.1 * std::fabs(hi - lo);
    return std::fabs(t - lo) <= r || std::fabs(t - hi) <= r ? 0 : -1;
}

int fix_psurf_edge_vertices(const Fix_Context& c, Edge_Data edge, void* target, int target_type,
                            int target_surf)
{
    const GCO_Edge* e = fixer_edge(c.block, edge.edge);
    if (!e || !target) return -1;
    const Vertex_Step w{&c, e->curvid, target, target_type, target_surf, c.gap_tol};
    const int rows[2] = {edge.start_vertex, edge.end_vertex};
    for (int end = 0; end < 2; ++end) {
        GCO_Vertex* V = vertex_of_row(c, rows[end]);
        if (!V) return -1;
        Vertex_Data& vd = c.vertex_data[rows[end]];
        Vec3 foot;
        // Measured before the vertex moves, since it becomes the function's answer when a step
        // below fails.
        const int s = surface_foot(c.block, target_surf, V->org, &foot, nullptr) == 0 &&
                              point_dot(sub(foot, V->org), sub(foot, V->org)) < w.t * w.t
                          ? 0
                          : -1;
        if (vd.fix_state == 0) {
            if (free_vertex(w, vd, V) != 0) return s;
        } else if (vd.fix_state == 1 && vd.fix_ref[0] != w.C) {
            // An answer of 1 leaves this vertex alone and the loop goes on; only -1 ends it.
            if (vertex_on_other_curve(w, vd, V, s) < 0) return s;
        } else {
            // Reached by a vertex already on this edge's curve or already tied to two curves. An
            // edge with one vertex at both ends therefore does not move it again once the first
            // round has recorded it.
            vertex_kept(w, vd, V, s);
        }
    }
    return 0;
}

namespace {

// K's point and tangent at its parameter.
int eval_k(GCO_Block* block, int K, double u, Vec3* P, Vec3* T)
{
    double out[6];
    if (eval_curve_pts_derivs(block->gco_data, K, 1, &u, 0, out) != 0) return -1;
    *P = v3(out);
    *T = v3(out + 3);
    return 0;
}

// K's parameter at the vertex: its projection, else the end fix_end points to.
double k_param(GCO_Block* block, int K, const Vertex_Data& vd, const Vec3& V)
{
    const double Q[3] = {V.x, V.y, V.z};
    double F[3], u = 0, d;
    if (project_point_to_curve(block->gco_data, K, Q, F, &u, &d) == 0) return u;
    double lo = 0, hi = 0;
    curve_param_range(block->gco_data, K, &lo, &hi);
    return vd.fix_end[0] > 0.5 ? hi : lo;
}

// Done never reaches iterate_on_k, which would treat it like Curve.
enum class K_Mode { Surface, Curve, Done };

// The iteration on K's parameter: onto the surface (its foot and normal) or
// onto the target curve. 0 converged, 1 not, -1 stop (traced).
int iterate_on_k(const Vertex_Step& w, int K, K_Mode mode, double* u, Vec3* P, Vec3* T)
{
    GCO_Block* block = w.c->block;
    for (int step = 0; step < kVertexSteps; ++step) {
        double move;
        if (mode == K_Mode::Surface) {
            Vec3 S, n;
            if (surface_foot(block, w.surf, *P, &S, &n) != 0) {
                if (traces()) fix_message(Fix_Channel::Trace, "psurf vertex fix surf-curve error");
                return -1;
            }
            // The step takes K's tangent line to the tangent plane at S. The gap S - P is h times
            // n, so d is h * tn and the wanted step h / tn equals d / (tn * tn). With T = (0, 0,
            // 2), n = (0, 0, 1) and h = 0.4, d is 0.8, tn is 2 and the step 0.2 moves P by 0.4.
            const double d = point_dot(sub(S, *P), *T), tn = point_dot(*T, n);
            // Dividing by the length of T turns d into a distance along K that can be compared
            // with the tolerance.
            if (std::fabs(d) / vec_length(*T) < w.t) return 0;
            if (tn == 0.0) return 1;
            move = d / (tn * tn);
        } else {
            const double Q[3] = {P->x, P->y, P->z};
            double F[3], tp, dist;
            if (project_point_to_curve_rec(w.target, w.type, Q, F, &tp, &dist) != 0) {
                if (traces()) fix_message(Fix_Channel::Trace, "psurf vertex fix pt-curve error");
                return -1;
            }
            if (dist < w.t) return 0;
            const double tt = point_dot(*T, *T);
            if (tt == 0.0) return 1;
            // The gap to the foot is projected onto K's tangent; the foot is found anew in each
            // round.
            move = point_dot(sub(v3(F), *P), *T) / tt;
        }
        *u += move;
        if (eval_k(block, K, *u, P, T) != 0) {
            if (traces()) fix_message(Fix_Channel::Trace, "psurf vertex fix deriv calc error");
            return -1;
        }
    }
    // The loop tests a point before moving it, so the point of the last move still needs its test.
    if (mode == K_Mode::Curve) {
        const double Q[3] = {P->x, P->y, P->z};
        double F[3], tp, dist;
        if (project_point_to_curve_rec(w.target, w.type, Q, F, &tp, &dist) == 0 && dist < w.t)
            return 0;
    }
    return 1;
}

// How K meets the target: through the surface when it crosses it, along
// the target when not parallel to it; Done keeps K's point; -1 stops.
int choose_mode(const Vertex_Step& w, const Vec3& PK, const Vec3& TK, const Vec3& TT, double tp,
                int s, int vertex, K_Mode* mode)
{
    Vec3 S, n;
    if (surface_foot(w.c->block, w.surf, PK, &S, &n) != 0) return -1;
    const double lk = vec_length(TK), lt = vec_length(TT);
    // Crossing is decided first: the vertex then goes where K meets the surface, whatever the
    // target's direction.
    if (lk > 0 && std::fabs(point_dot(TK, n)) / lk >= kCrossing) {
        *mode = K_Mode::Surface;
        return 0;
    }
    // A zero tangent on either curve gives cosine 1 and so falls under the parallel case.
    const double cosine = lk > 0 && lt > 0 ? point_dot(TK, TT) / (lk * lt) : 1.0;
    // Nearly parallel curves have no sharp meeting point, so K's point is kept, but only if the
    // vertex already lay on the surface and its foot is near an end of the target.
    if (std::fabs(1.0 - std::fabs(cosine)) < kParallel) {
        if (s != 0) {
            if (traces())
                fix_message(Fix_Channel::Trace, "fix psurf type 1 vertex %d poor solution", vertex);
            return -1;
        }
        if (curve_param_near_end(w.target, w.type, tp) != 0) return -1;
        *mode = K_Mode::Done;
        return 0;
    }
    *mode = K_Mode::Curve;
    return 0;
}

int vertex_on_other_curve(const Vertex_Step& w, Vertex_Data& vd, GCO_Vertex* V, int s)
{
    GCO_Block* block = w.c->block;
    const int K = vd.fix_ref[0];
    const double Q[3] = {V->org.x, V->org.y, V->org.z};
    double F[3], tp = 0, d = 0;
    if (project_point_to_curve_rec(w.target, w.type, Q, F, &tp, &d) != 0) {
        if (traces()) fix_message(Fix_Channel::Trace, "psurf vertex fix error in pt-curve");
        return -1;
    }
    // A vertex already within the tolerance is not moved; only its record below changes.
    if (d >= w.t) {
        void* krec = nullptr;
        int ktype = 0;
        if (fixer_slot_type(block, K) < 0 || !(krec = curve_record(block, K, &ktype))) return -1;
        double u = k_param(block, K, vd, V->org), out[6];
        Vec3 PK, TK;
        if (eval_record_derivs(w.target, w.type, tp, out) != 0 ||
            eval_k(block, K, u, &PK, &TK) != 0) {
            if (traces()) fix_message(Fix_Channel::Trace, "psurf vertex fix deriv calcs error");
            return -1;
        }
        K_Mode mode;
        if (choose_mode(w, PK, TK, v3(out + 3), tp, s, vd.vertex, &mode) != 0) return -1;
        if (mode == K_Mode::Curve) {
            // The intersection only improves the start. When it fails, u stays the vertex's own
            // parameter on K, and iterate_on_k tests the result either way.
            double X[3] = {PK.x, PK.y, PK.z}, params[2] = {u, 0};
            if (intersect_curves_near_point(krec, ktype, w.target, w.type, X, w.t, params) == 0)
                u = params[0];
            if (eval_k(block, K, u, &PK, &TK) != 0) return -1;
        }
        if (mode != K_Mode::Done) {
            const int rc = iterate_on_k(w, K, mode, &u, &PK, &TK);
            if (rc < 0) return -1;
            if (rc > 0) {
                if (s != 0 && traces())
                    fix_message(Fix_Channel::Trace, "fix psurf type 1 vertex %d unconverged",
                                vd.vertex);
                return 1;
            }
        }
        const Vec3 old = V->org;
        if (std::fabs(old.x - PK.x) + std::fabs(old.y - PK.y) + std::fabs(old.z - PK.z) > 1e-9)
            trace_move("fix psurf type 1 vertex orig", vd.vertex, old, PK);
        // Only a converged or deliberately kept point gets here; the returns above leave the
        // vertex where it was. Its parameter on the target must then be taken again from the new
        // place.
        V->org = PK;
        const double P2[3] = {PK.x, PK.y, PK.z};
        project_point_to_curve_rec(w.target, w.type, P2, F, &tp, &d);
    }
    // K stays in entry 0 and this edge's curve takes entry 1, the pair vertex_on_target looks up
    // later.
    vd.fix_state = 3;
    vd.fix_ref[1] = w.C;
    vd.fix_end[1] = tp;
    return 0;
}

// A vertex's parameter on the target, its record updated. -1 on a failed projection.
int vertex_on_target(const Fix_Context& c, int row, int C, void* target, int type, double* p,
                     double* e)
{
    GCO_Vertex* V = vertex_of_row(c, row);
    if (!V) return -1;
    Vertex_Data& vd = c.vertex_data[row];
    double Q[3] = {V->org.x, V->org.y, V->org.z}, F[3];
    if (project_point_to_curve_rec(target, type, Q, F, p, e) != 0) return -1;
    // On its own curve the vertex may slide to the foot; e keeps the distance from before the
    // slide, which the caller tests against its limit.
    if (vd.fix_state == 1 && vd.fix_ref[0] == C) {
        V->org = v3(F);
        vd.fix_end[0] = *p;
    } else if (vd.fix_state == 3 && (vd.fix_ref[0] == C || vd.fix_ref[1] == C)) {
        // A vertex tied to two curves goes to their intersection near the foot, and p and e are
        // taken again there. Without an intersection the point stays and only its parameter is
        // recorded.
        int t0 = 0, t1 = 0;
        void* a = curve_record(c.block, vd.fix_ref[0], &t0);
        void* b = curve_record(c.block, vd.fix_ref[1], &t1);
        double X[3] = {F[0], F[1], F[2]}, params[2] = {0, 0};
        if (a && b && intersect_curves_near_point(a, t0, b, t1, X, 1e-9, params) == 0) {
            V->org = v3(X);
            const double R[3] = {X[0], X[1], X[2]};
            if (project_point_to_curve_rec(target, type, R, F, p, e) != 0) return -1;
        }
        vd.fix_end[vd.fix_ref[0] == C ? 0 : 1] = *p;
    }
    return 0;
}

// The trim range turned by the side's orientation (and across a closed target's seam).
void order_range(void* target, int type, int orientation, bool closed_edge, double* p1, double* p2)
{
    const double two_pi = 8.0 * std::atan(1.0);
    if (type == GCO_CONIC) {
        // With orientation 1, p1 = 5.0 and p2 = 1.0, p2 becomes about 7.28, so the range runs on
        // through the full turn instead of backwards.
        if (orientation > 0 && *p2 < *p1)
            *p2 += two_pi;
        else if (orientation < 0 && *p2 > *p1)
            *p2 -= two_pi;
        else if (closed_edge)
            *p2 += two_pi;
        return;
    }
    if (type != GCO_PCURVE) return;
    int closed = 0;
    double r[2];
    // An open pcurve has no seam to cross, so its parameters stay as projected.
    if (check_pcurve_closed(static_cast<GCO_Pcurve*>(target), &closed, r) != 0 || !closed) return;
    const double D = r[1] - r[0], near = 0.05 * D;
    // One vertex at both ends gives p1 equal to p2, and a whole period opens the range to the full
    // curve. On 0 to 1 with both at 0, orientation -1 gives 1 and 0, which the caller swaps.
    if (closed_edge) {
        if (orientation > 0)
            *p2 += D;
        else
            *p1 += D;
    } else if (orientation > 0 && *p1 > *p2) {
        // Only a parameter within 5 percent of the seam changes sides. On the range 0 to 1, p1 =
        // 0.7 and p2 = 0 become 0.7 and 1; if neither is near the seam both stay.
        if (*p2 - r[0] <= near)
            *p2 += D;
        else if (r[1] - *p1 <= near)
            *p1 -= D;
    } else if (orientation < 0 && *p1 < *p2) {
        if (r[1] - *p2 <= near)
            *p2 -= D;
        else if (*p1 - r[0] <= near)
            *p1 += D;
    }
}

// The edge gets a record of its own, so trimming and reversing it do not work on the target.
void* copy_target(void* target, int type)
{
    switch (type) {
    case GCO_CONIC: {
        GCO_Conic* c = static_cast<GCO_Conic*>(target);
        return copy_conic(&c);
    }
    case GCO_STRING: {
        GCO_String* s = static_cast<GCO_String*>(target);
        return copy_string(&s);
    }
    case GCO_PCURVE: {
        GCO_Pcurve* p = static_cast<GCO_Pcurve*>(target);
        return copy_pcurve(&p);
    }
    default: return nullptr;
    }
}

} // namespace

int fix_psurf_edge_curve(const Fix_Context& c, Edge_Data edge, void* target, int target_type,
                         int orientation)
{
    const GCO_Edge* e = fixer_edge(c.block, edge.edge);
    if (!e || !target) return -1;
    const int C = e->curvid;
    int own_type = 0;
    if (!curve_record(c.block, C, &own_type)) return -1;
    fix_message(Fix_Channel::Info_Trace, "psurf edge curve %d fix, vertices %d %d start", C,
                e->vertid[0], e->vertid[1]);
    const bool closed_edge = e->vertid[0] == e->vertid[1];
    double p1, e1, p2, e2;
    if (vertex_on_target(c, edge.start_vertex, C, target, target_type, &p1, &e1) != 0) return -1;
    if (closed_edge) {
        p2 = p1;
        e2 = e1;
    } else if (vertex_on_target(c, edge.end_vertex, C, target, target_type, &p2, &e2) != 0) {
        return -1;
    }
    // The limit shrinks with the units: 0.01 at factor 1, 0.00001 at factor 1000. A zero factor
    // counts as 1 to avoid dividing by it.
    const double uf = units_factor != 0.0 ? units_factor : 1.0;
    if (e1 > 0.01 / uf || e2 > 0.01 / uf) return -1;
    order_range(target, target_type, orientation, closed_edge, &p1, &p2);
    void* copy = copy_target(target, target_type);
    if (!copy) return -1;
    // From here on the slot has the target's type and record, so a trim that fails below returns
    // with the old curve already replaced.
    replace_slot_record(c.block, C, target_type, copy);
    // With orientation -1 the parameters fall from the first vertex to the second. The trim gets
    // them rising, and reversing the copy afterwards makes it run from first to second again.
    if (orientation < 0) std::swap(p1, p2);
    if (trim_curve_to_range(c.block->gco_data, C, p1, p2) != 0) return -1;
    if (orientation < 0) reverse_curve(&c.block->gco_data[C]);
    fix_message(Fix_Channel::Info_Trace, "psurf edge curve %d fix, vertices %d %d complete", C,
                e->vertid[0], e->vertid[1]);
    return 0;
}
