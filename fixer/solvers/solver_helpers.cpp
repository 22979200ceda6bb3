/*
 * Solves small geometric problems by repeated linearisation: a point is dropped onto a surface,
 * the surface is replaced by its tangent plane there, and that plane is cut with a curve's tangent
 * line or with two further planes. Both iterations take their planes from surface_foot, which
 * carries the surface parameters of one round into the next as a start. The vertex constraint runs
 * the curve iteration on a copy of the vertex position and writes vertex and entry after it has
 * succeeded. The conic comparison and the vector primitives stand on their own.
 */
#include "fixer/solvers/solver_helpers.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "geometry/topology/fixer_codes.h"
#include "runtime/messages.h"

namespace {

constexpr int kMaxRounds = 50;

Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}

double dist2(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

bool is_surface(const GCO_Block* block, int id)
{
    const int type = fixer_slot_type(block, id);
    return type == GCO_PSURFACE || type == GCO_TCYLINDER || type == GCO_SREVOLUTION ||
           type == GCO_PLANE || type == GCO_RSURFACE || type == GCO_CYLINDER || type == GCO_CONE ||
           type == GCO_SPHERE || type == GCO_TORUS;
}

// The foot of P on the surface and its unit normal; uv is the start after
// the first call.
bool surface_foot(GCO_Block* block, int surface, const double* P, double tol, bool first,
                  double* uv, double* foot, double* normal)
{
    double r[9];
    // r receives the foot in its first three places and the two surface tangents in the next six;
    // their cross product gives the normal. Where they yield no unit vector the call fails with
    // foot and normal unwritten, though uv may have changed.
    if (project_point_to_surface(P, block->gco_data, surface, tol, first ? 0 : 1, 1, r, uv) != 0)
        return false;
    Vec3 n;
    if (vec_cross_unit(v3(r + 3), v3(r + 6), &n, tol) != 0) return false;
    for (int c = 0; c < 3; ++c) foot[c] = r[c];
    normal[0] = n.x;
    normal[1] = n.y;
    normal[2] = n.z;
    return true;
}

} // namespace

int intersect_curve_surface_newton(GCO_Block* block, int curve, int surface, double* point,
                                   double tol)
{
    if (!fixer_is_curve(block, curve) || !is_surface(block, surface)) return -1;
    double foot[3], t, d;
    if (project_point_to_curve(block->gco_data, curve, point, foot, &t, &d) != 0) return -1;
    double uv[2] = {0.0, 0.0};
    for (int round = 0; round < kMaxRounds; ++round) {
        double S[3], N[3], CT[6], X[3];
        if (!surface_foot(block, surface, point, 1e-8, round == 0, uv, S, N)) return -1;
        if (eval_curve_pts_derivs(block->gco_data, curve, 1, &t, 0, CT) != 0) return -1;
        if (intersect_line_plane(CT, CT + 3, S, N, X) != 0) return -1;
        const double move2 = dist2(point, X);
        for (int c = 0; c < 3; ++c) point[c] = X[c];
        // The move counts from the previous point, in round one the caller's own, so a start that
        // already lies on both curve and surface ends at once. Squares are compared, which saves
        // the root.
        if (move2 < tol * tol) return 0;
        const double TT = CT[3] * CT[3] + CT[4] * CT[4] + CT[5] * CT[5];
        // The offset from the curve point to X is turned into a parameter step by projecting it on
        // the tangent. With tangent (2,0,0) and offset (3,0,0) the step is 6 / 4 = 1.5, and 1.5
        // times the tangent reaches X.
        t += ((X[0] - CT[0]) * CT[3] + (X[1] - CT[1]) * CT[4] + (X[2] - CT[2]) * CT[5]) / TT;
    }
    return -1;
}

int apply_vertex_constraint_type1(GCO_Block* block, constraint_item item, Vertex_Data* vertex_data)
{
    // The ids come from the record as doubles: checked before any slot is read.
    const int curve = static_cast<int>(item.value1), surface = static_cast<int>(item.value2);
    if (item.type != CONSTRAINT_POINT || item.face_id < 0 || !fixer_is_curve(block, curve) ||
        !is_surface(block, surface))
        return -1;
    Vertex_Data& entry = vertex_data[item.face_id];
    GCO_Vertex* vertex = fixer_vertex(block, entry.vertex);
    if (!vertex) return -1;
    // A copy is needed because the Newton call overwrites its point on failure too; the vertex
    // must keep its place then.
    double P[3] = {vertex->org.x, vertex->org.y, vertex->org.z};
    if (fix_solid_debug) {
        print_debug_message("vertex %d constraint type 1 curve %d surface %d", entry.vertex, curve,
                            surface);
        print_debug_message("orig   %-.8f %-.8f %-.8f", P[0], P[1], P[2]);
    }
    if (intersect_curve_surface_newton(block, curve, surface, P, 1e-9) != 0) return -1;
    if (fix_solid_debug) print_debug_message("modded %-.8f %-.8f %-.8f", P[0], P[1], P[2]);
    vertex->org = v3(P);
    entry.fix_state = VERTEX_FIX_CURVE_SURFACE;
    entry.fix_ref[0] = curve;
    entry.fix_ref[1] = surface;
    return 0;
}

namespace {

enum class Round_End { Running, Converged, Accepted, Failed, Stopped };

struct Three_Surfaces {
    GCO_Block* block;
    int ids[3];
    double uv[3][2];
    double feet[3][3];
    // Set once a round has found three feet. Until then feet holds nothing measured, and the
    // distances must not be taken from it.
    bool have_feet = false;
};

// One round: the feet, then the tangent planes' common point.
Round_End three_surface_round(Three_Surfaces* s, double* P, bool first, double tol)
{
    double normals[3][3];
    for (int k = 0; k < 3; ++k)
        if (!surface_foot(s->block, s->ids[k], P, 1e-9, first, s->uv[k], s->feet[k], normals[k]))
            return Round_End::Stopped;
    s->have_feet = true;
    double X[3];
    if (intersect_3_planes(s->feet[0], normals[0], s->feet[1], normals[1], s->feet[2], normals[2],
                           X) != 0) {
        // The planes have no single common point, so P has not moved in this round and the feet
        // just taken still belong to it.
        for (int k = 0; k < 3; ++k)
            if (dist2(P, s->feet[k]) > tol * tol) return Round_End::Failed;
        return Round_End::Accepted;
    }
    const double move2 = dist2(P, X);
    for (int c = 0; c < 3; ++c) P[c] = X[c];
    // 1e-18 is the square of a 1e-9 move and does not depend on tol: a move of 1e-10 gives 1e-20
    // and converges.
    return move2 < 1e-18 ? Round_End::Converged : Round_End::Running;
}

} // namespace

int three_surface_point_tol(GCO_Block* block, int s1, int s2, int s3, double* point, double* dist,
                            double tol)
{
    Three_Surfaces s{block, {s1, s2, s3}, {}, {}};
    for (int k = 0; k < 3; ++k)
        if (!is_surface(block, s.ids[k])) return -1;
    double P[3] = {point[0], point[1], point[2]};
    Round_End end = Round_End::Running;
    for (int round = 0; round < kMaxRounds && end == Round_End::Running; ++round)
        end = three_surface_round(&s, P, round == 0, tol);
    if (end == Round_End::Failed || !s.have_feet) return -1;
    // P has been moved after these feet were taken, so the distances include the last step.
    for (int k = 0; k < 3; ++k) dist[k] = std::sqrt(dist2(P, s.feet[k]));
    const bool near = dist[0] <= tol && dist[1] <= tol && dist[2] <= tol;
    // After 50 rounds, or when a foot could not be found in a later round, the point passes if it
    // is within tol of the three feet. A converged point passes whatever its distances, so a
    // caller who needs a limit must read dist.
    if (end != Round_End::Converged && end != Round_End::Accepted && !near) return -1;
    for (int c = 0; c < 3; ++c) point[c] = P[c];
    return 0;
}

int three_surface_point(GCO_Block* block, int s1, int s2, int s3, double* point)
{
    double dist[3];
    return three_surface_point_tol(block, s1, s2, s3, point, dist, 1e-9);
}

int conics_equal(const GCO_Conic* a, const GCO_Conic* b, double tol)
{
    if (a->type != b->type || std::fabs(a->hmajor - b->hmajor) > tol) return 0;
    if (a->type != 'a' && std::fabs(a->hminor - b->hminor) > tol) return 0;
    Vec3 ca, xa, ya, za, cb, xb, yb, zb;
    mat3_apply_axes(a->vertex, a->orient, &ca, &xa, &ya, &za);
    mat3_apply_axes(b->vertex, b->orient, &cb, &xb, &yb, &zb);
    for (int c = 0; c < 3; ++c)
        if (std::fabs(ca[c] - cb[c]) > tol) return 0;
    // This is one minus the cosine, a loose test: with tol 1e-6 it lets through about 0.0014
    // radians. The comparison of x and y axes below is the tighter one.
    if (1.0 - point_dot(za, zb) > tol) return 0;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(xa[c] - xb[c]) > tol || std::fabs(ya[c] - yb[c]) > tol) return 0;
    // Angles are compared as stored, so 0 and a full turn count as different.
    if (std::fabs(a->start_angle - b->start_angle) > tol ||
        std::fabs(a->end_angle - b->end_angle) > tol)
        return 0;
    return 1;
}

void vec_add(const double* a, const double* b, double* out)
{
    for (int c = 0; c < 3; ++c) out[c] = a[c] + b[c];
}

void vec_copy(const double* a, double* out)
{
    for (int c = 0; c < 3; ++c) out[c] = a[c];
}
