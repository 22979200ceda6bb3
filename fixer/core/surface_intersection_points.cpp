/*
 * Carries a point to the curve where two surfaces cross by projecting it onto them repeatedly.
 * point_on_surface_intersection runs the loop: run_pass measures feet and normals, step_length
 * turns the residual into a step, and an Iteration record carries damping, last step and best
 * result between passes. The (u,v) pairs are shared state: a pass overwrites them and the next
 * starts its projections from them. place_point_on_target relies on this, since its midpoint
 * fallback evaluates the surfaces at the pairs a failed iteration left.
 */
#include "fixer/core/surface_intersection_points.h"

#include <cmath>

#include "fixer/core/fixer_settings.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

long long surface_point_projections = 0;

namespace {

constexpr int kMaxSteps = 55;
constexpr int kMaxRetries = 4;
constexpr double kNoResidual = 100000.0;
constexpr double kBestUsable = 10000.0;

Vec3 add(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 scale(const Vec3& a, double s)
{
    return Vec3{a.x * s, a.y * s, a.z * s};
}

bool surface_in_block(GCO_Block* block, int id)
{
    return fixer_slot_type(block, id) >= 0;
}

// The foot of P on a surface with its unit normal: the normal of the
// derivatives, else the surface's own normal at the foot's (u,v).
int foot_and_normal(GCO_Block* block, int surf, const Vec3& P, double tp, double t, int start,
                    double* uv, Vec3* foot, Vec3* normal)
{
    const double p[3] = {P.x, P.y, P.z};
    double R[9];
    ++surface_point_projections;
    if (project_point_to_surface(p, block->gco_data, surf, tp, start, 1, R, uv) != 0) return -1;
    *foot = Vec3{R[0], R[1], R[2]};
    // R holds the foot, then the two derivatives. Where these are parallel or vanish, their cross
    // product has no direction and the surface's normal evaluator is asked instead.
    if (vec_cross_unit(Vec3{R[3], R[4], R[5]}, Vec3{R[6], R[7], R[8]}, normal, t) == 0) return 0;
    double n[3];
    if (eval_surface_normal_uv(block->gco_data, surf, uv, n) != 0) return -1;
    *normal = Vec3{n[0], n[1], n[2]};
    return 0;
}

enum Pass_Result { PASS_STEP, PASS_MET, PASS_FAILED };

// What one pass measures from the point: the feet, the normals, the step
// direction across the intersection and the residual along b's normal.
struct Pass {
    Vec3 A, B, na, nb, dt;
    double r = 0, f = 0;
};

Pass_Result measure_pass(GCO_Block* block, int a, int b, double t, const Vec3& P, double* uva,
                         double* uvb, int start, Pass* s)
{
    const double tp = 0.01 * t;
    // b's foot is projected from A, not from P, so the residual tells how far a point already on a
    // lies from b.
    if (foot_and_normal(block, a, P, tp, t, start, uva, &s->A, &s->na) != 0 ||
        foot_and_normal(block, b, s->A, tp, t, start, uvb, &s->B, &s->nb) != 0)
        return PASS_FAILED;
    Vec3 c;
    vec_cross(s->na, s->nb, &c);
    s->f = vec_length(c);
    // Signed distance from A to b's tangent plane at B; f above is the sine of the angle between
    // the normals.
    s->r = point_dot(sub(s->B, s->A), s->nb);
    // dt is square to the intersection direction c and to na, so a step along it stays in a's
    // tangent plane and gains f along nb per unit of length.
    if (vec_cross_unit(c, s->na, &s->dt, t) != 0) {
        // Parallel normals: the surfaces touch here or do not meet at all.
        return vec_length(sub(s->B, s->A)) < t ? PASS_MET : PASS_FAILED;
    }
    return PASS_STEP;
}

// The iteration's memory between passes.
struct Iteration {
    double s = 1.0; // damping
    double best = kNoResidual;
    double m = kNoResidual; // previous residual
    double e = 0.0;         // last step length
    int i = 0;              // steps and retries
    int first_try = 0, retried = 0;
    Vec3 best_point{}, best_A{}, best_dt{};
    double best_uva[2] = {0, 0}, best_uvb[2] = {0, 0};
};

// Three accepted passes in a row that needed retries cut the damping to a fifth; six in a row
// without retries double it while it is below 0.5. From 1 it can go to 0.2, then 0.4 and 0.8,
// where doubling stops.
void adjust_damping(Iteration* it, int retries)
{
    if (retries == 0) {
        ++it->first_try;
        it->retried = 0;
    } else {
        ++it->retried;
        it->first_try = 0;
    }
    if (it->retried > 2) {
        it->s *= 0.2;
        it->retried = 0;
    } else if (it->first_try > 5 && it->s < 0.5) {
        it->s *= 2.0;
        it->first_try = 0;
    }
}

// Dividing by f gives the length that reaches b's tangent plane: r = 0.1 with normals 30 degrees
// apart (f = 0.5) gives 0.2. Near tangency f is tiny and the quotient huge, so early steps are
// shortened; late steps are shortened whatever f is.
double step_length(const Iteration& it, const Pass& p)
{
    double e = p.r / p.f;
    if ((std::fabs(p.f) < 0.001 && it.i < 20) || it.i > 50)
        e *= 0.01;
    else if ((std::fabs(p.f) < 0.01 && it.i < 20) || it.i > 45)
        e *= 0.1;
    return e;
}

// One accepted pass, with the retries of a step that made the residual grow.
Pass_Result run_pass(GCO_Block* block, int a, int b, double t, Vec3* P, double* uva, double* uvb,
                     int start, Iteration* it, Pass* p)
{
    for (int j = 0;; ++j) {
        const Pass_Result r = measure_pass(block, a, b, t, *P, uva, uvb, start || it->i > 0, p);
        if (r != PASS_STEP) return r;
        if (std::fabs(p->r) > it->m && j < kMaxRetries) {
            // A retry counts towards the step limit. It restarts from the best pass's foot on a
            // with a fifth of the last length, so a length of 1 is followed by 0.2, 0.04, 0.008
            // and 0.0016; after the fourth retry the pass is accepted even if the residual grew.
            ++it->i;
            it->e *= 0.2;
            *P = add(it->best_A, scale(it->best_dt, it->e));
            continue;
        }
        adjust_damping(it, j);
        return PASS_STEP;
    }
}

void save_best(Iteration* it, const Pass& p, const Vec3& P, const double* uva, const double* uvb)
{
    it->best = std::fabs(p.r);
    it->best_point = P;
    it->best_A = p.A;
    it->best_dt = p.dt;
    for (int k = 0; k < 2; ++k) {
        it->best_uva[k] = uva[k];
        it->best_uvb[k] = uvb[k];
    }
}

} // namespace

int point_on_surface_intersection(GCO_Block* block, int surf_a, int surf_b, double t, Vec3* point,
                                  Vec3* normal_a, Vec3* normal_b, double* uv_a, double* uv_b,
                                  int start)
{
    if (!point || !uv_a || !uv_b || !surface_in_block(block, surf_a) ||
        !surface_in_block(block, surf_b))
        return -1;
    Iteration it;
    Pass p;
    while (it.i < kMaxSteps) {
        const Pass_Result r = run_pass(block, surf_a, surf_b, t, point, uv_a, uv_b, start, &it, &p);
        if (r == PASS_FAILED) return -1;
        if (normal_a) *normal_a = p.na;
        if (normal_b) *normal_b = p.nb;
        if (r == PASS_MET) {
            *point = scale(add(p.A, p.B), 0.5);
            return 0;
        }
        it.e = step_length(it, p);
        it.m = std::fabs(p.r);
        // The first pass cannot converge here, so at least one step is made. The answer is a's
        // foot, which uv_a already describes.
        if (it.i > 0 && (std::fabs(p.r) < 0.01 * t || std::fabs(it.e) < t)) {
            *point = p.A;
            return 0;
        }
        *point = add(p.A, scale(p.dt, it.e * it.s));
        if (std::fabs(p.r) < it.best) save_best(&it, p, *point, uv_a, uv_b);
        ++it.i;
    }
    if (it.best < kBestUsable) {
        *point = it.best_point;
        for (int k = 0; k < 2; ++k) {
            uv_a[k] = it.best_uva[k];
            uv_b[k] = it.best_uvb[k];
        }
    }
    return -1;
}

int midpoint_of_surface_points(GCO_Block* block, int surf_a, int surf_b, const double* uv_a,
                               const double* uv_b, double x, Vec3* result)
{
    if (!surface_in_block(block, surf_a) || !surface_in_block(block, surf_b)) return -1;
    double A[3], B[3];
    if (eval_surface_pts(block->gco_data, surf_a, 1, uv_a, A) != 0 ||
        eval_surface_pts(block->gco_data, surf_b, 1, uv_b, B) != 0)
        return -1;
    const Vec3 a{A[0], A[1], A[2]}, b{B[0], B[1], B[2]};
    if (vec_length(sub(b, a)) > x) return -1;
    *result = scale(add(a, b), 0.5);
    return 0;
}

int place_point_on_target(GCO_Block* block, int surf_a, int surf_b, double x, const Vec3& from,
                          Vec3* target, double* uv_a, double* uv_b, int start)
{
    if (surf_b >= 0) {
        Vec3 P = from;
        // For x = 0.1 the iteration works at 0.001 and its projections at 0.00001. If it fails,
        // the surface points at the pairs it left need to agree only within the full x.
        if (point_on_surface_intersection(block, surf_a, surf_b, 0.01 * x, &P, nullptr, nullptr,
                                          uv_a, uv_b, start) == 0 ||
            midpoint_of_surface_points(block, surf_a, surf_b, uv_a, uv_b, x, &P) == 0) {
            *target = P;
            return 0;
        }
        if (fix_solid_debug) print_debug_message("Massage point pt to intersection Error\n");
        return -1;
    }
    const double p[3] = {from.x, from.y, from.z};
    double R[9];
    ++surface_point_projections;
    if (!surface_in_block(block, surf_a) ||
        project_point_to_surface(p, block->gco_data, surf_a, 0.01 * x, start, 1, R, uv_a) != 0) {
        if (fix_solid_debug) print_debug_message("Massage point pt to surf Error\n");
        return -1;
    }
    *target = Vec3{R[0], R[1], R[2]};
    return 0;
}

int mean_point_on_two_surfaces(GCO_Block* block, int surf_a, int surf_b, double x, Vec3* point,
                               Vec3* normal_a, Vec3* normal_b, double* uv_a, double* uv_b)
{
    if (!surface_in_block(block, surf_a) || !surface_in_block(block, surf_b)) return -1;
    Vec3 A, B, na, nb;
    // Both feet are taken from the same point, unlike in measure_pass, so neither surface is
    // favoured.
    if (foot_and_normal(block, surf_a, *point, 0.01 * x, x, 1, uv_a, &A, &na) != 0 ||
        foot_and_normal(block, surf_b, *point, 0.01 * x, x, 1, uv_b, &B, &nb) != 0)
        return -1;
    *point = scale(add(A, B), 0.5);
    if (normal_a) *normal_a = na;
    if (normal_b) *normal_b = nb;
    return 0;
}

int move_vertex_to_intersection(GCO_Block* block, int vertex_id, int surf_a, int surf_b, double x)
{
    GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return -1;
    // A copy, because a failed iteration still moves its point.
    Vec3 P = v->org;
    double uva[2] = {0, 0}, uvb[2] = {0, 0};
    if (point_on_surface_intersection(block, surf_a, surf_b, 0.01 * x, &P, nullptr, nullptr, uva,
                                      uvb, 0) != 0)
        return -1;
    v->org = P;
    return 0;
}
