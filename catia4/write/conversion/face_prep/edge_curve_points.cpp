#include "catia4/write/conversion/face_prep/edge_curve_points.h"

#include <cmath>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/surfaces/projection/iso_line_intersection.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "maths/vecmath.h"

namespace {

constexpr int SNAP_ROUNDS = 100;
constexpr double SHORTEST_TANGENT_SQ = 1e-7;
constexpr int REFINE_ROUNDS = 20;
constexpr double ISO_VALUE_TOL = 1e-7;
constexpr double FIRST_STEP = 0.05;
constexpr double SHORT_RANGE = 0.5;

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The curve's record and entity type; false for an empty slot or another type.
bool curve_record(GCO_Data* slots, int curve, void** record, int* type)
{
    if (slots == nullptr || curve < 0 || slots[curve].header == nullptr ||
        slots[curve].entity == nullptr)
        return false;
    *type = slots[curve].header->entity_type;
    *record = slots[curve].entity;
    return *type == GCO_CONIC || *type == GCO_STRING || *type == GCO_PCURVE;
}

// The curve point at t projected onto the surface from uv (which it
// replaces); the projection's 9 values in surface.
int curve_point_on_surface(GCO_Data* slots, int surface, int curve, double t, double tol,
                           double* point, double* uv, double* projected)
{
    if (eval_curve_pts(slots, curve, 1, &t, 0, point) != 0) return -1;
    return project_point_to_surface(point, slots, surface, tol, 1, 0, projected, uv);
}

} // namespace

int snap_uv_to_edge_curve(GCO_Data* slots, int surface, int curve, double* uv, double tol,
                          double* t, double* curve_point, double* surface_point)
{
    // Phase 1: the curve point on the surface normal at uv.
    void* record = nullptr;
    int type = 0;
    double S[3], N[3], X[3], tc = 0.0;
    if (!curve_record(slots, curve, &record, &type)) return -1;
    if (eval_surface_pts(slots, surface, 1, uv, S) != 0 ||
        eval_surface_normal_uv(slots, surface, uv, N) != 0)
        return -1;
    std::memcpy(X, S, sizeof X);
    if (intersect_curve_with_line(record, type, S, N, X, tol, &tc) != 0) return -1;
    double work_uv[2] = {uv[0], uv[1]}, R[9], C[3];
    std::memcpy(C, X, sizeof C);
    if (project_point_to_surface(C, slots, surface, tol, 1, 0, R, work_uv) != 0) return -1;
    // Phase 2: move along the tangent until the surface point settles.
    for (int round = 0; round < SNAP_ROUNDS; ++round) {
        double CD[6];
        if (eval_curve_pts_derivs(slots, curve, 1, &tc, 0, CD) != 0) return -1;
        const double tangent_sq = dot3(CD + 3, CD + 3);
        if (tangent_sq < SHORTEST_TANGENT_SQ) return -1;
        const double gap[3] = {R[0] - CD[0], R[1] - CD[1], R[2] - CD[2]};
        const double tn = tc + dot3(gap, CD + 3) / tangent_sq;
        double Cn[3], Rn[9], uv_n[2] = {work_uv[0], work_uv[1]};
        if (curve_point_on_surface(slots, surface, curve, tn, tol, Cn, uv_n, Rn) != 0) return -1;
        const double moved = distance3(Rn, R);
        tc = tn;
        std::memcpy(C, Cn, sizeof C);
        std::memcpy(R, Rn, sizeof R);
        std::memcpy(work_uv, uv_n, sizeof work_uv);
        if (moved < tol) break;
    }
    *t = tc;
    std::memcpy(curve_point, C, sizeof C);
    std::memcpy(surface_point, R, sizeof R);
    std::memcpy(uv, work_uv, sizeof work_uv);
    return 0;
}

namespace {

// The search state of one refinement.
struct Iso_Refine {
    GCO_Data* slots = nullptr;
    int surface = 0, curve = 0, k = 0; // k: the index of the chosen parameter in uv
    double target = 0.0, tol = 0.0, ptol = 0.0;
    double range[2] = {};
    // the current point
    double t = 0.0, point[3] = {}, uv[2] = {}, value = 0.0;
    double h = 0.0;
    // the parameter interval known to hold the crossing
    bool bracket = false;
    double lo = 0.0, hi = 0.0;
    int dir = 0; // +1 when the value grows with the parameter
    // a second candidate, evaluated for the next round
    bool spare = false;
    double spare_t = 0.0, spare_point[3] = {};
    // the nearest point reached
    double best_gap = HUGE_VAL, best_t = 0.0, best_point[3] = {}, best_uv[2] = {};
};

// A conic's angle range, 0 .. 1 for a string, a pcurve's knot range.
bool curve_range(GCO_Data* slots, int curve, double* range)
{
    if (slots[curve].header->entity_type != GCO_PCURVE)
        return curve_param_range(slots, curve, range, range + 1) == 0;
    const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(slots[curve].entity);
    if (pc->knots == nullptr || pc->npoints < 1 || pc->degree < 1)
        return curve_param_range(slots, curve, range, range + 1) == 0;
    range[0] = pc->knots[0];
    range[1] = pc->knots[pc->npoints + pc->degree - 2];
    return true;
}

// The start: the curve point at the iso line through the given (u, v).
int start_on_iso_line(void* record, int type, Iso_Refine& r)
{
    return intersect_curve_with_iso_line(record, type, r.slots, r.surface, r.k + 1, r.uv, r.point,
                                         r.tol, &r.t);
}

// Projects point from the current (u, v) into uv; its chosen parameter in value.
int project_value(Iso_Refine& r, const double* point, double* uv, double* value)
{
    double projected[9];
    if (project_point_to_surface(point, r.slots, r.surface, r.ptol, 1, 0, projected, uv) != 0)
        return -1;
    *value = uv[r.k];
    return 0;
}

// The value of the curve point at t, projected from the current (u, v).
int trial_value(Iso_Refine& r, double t, double* value)
{
    double point[3], uv[2] = {r.uv[0], r.uv[1]};
    if (eval_curve_pts(r.slots, r.curve, 1, &t, 0, point) != 0) return -1;
    return project_value(r, point, uv, value);
}

void note_best(Iso_Refine& r)
{
    const double gap = std::fabs(r.value - r.target);
    if (!(gap < r.best_gap)) return;
    r.best_gap = gap;
    r.best_t = r.t;
    std::memcpy(r.best_point, r.point, sizeof r.point);
    std::memcpy(r.best_uv, r.uv, sizeof r.uv);
}

// Projects the current point, and the spare candidate when there is one,
// taking the spare over when it lies nearer the target.
int project_current(Iso_Refine& r)
{
    if (project_value(r, r.point, r.uv, &r.value) != 0) return -1;
    if (r.spare) {
        double uv[2] = {r.uv[0], r.uv[1]}, value = 0.0;
        if (project_value(r, r.spare_point, uv, &value) == 0 &&
            std::fabs(value - r.target) < std::fabs(r.value - r.target)) {
            r.t = r.spare_t;
            std::memcpy(r.point, r.spare_point, sizeof r.point);
            std::memcpy(r.uv, uv, sizeof uv);
            r.value = value;
        }
    }
    note_best(r);
    return 0;
}

// The target lies between the current value v and the trial value vs at ts:
// narrow the bracket, take the secant step and a spare from the other trial
// (to, vo). side +1 for the trial above t, -1 below.
void secant_step(Iso_Refine& r, double ts, double vs, double to, double vo, int side)
{
    const double T = r.target, v = r.value, t = r.t;
    if (!r.bracket) {
        r.lo = std::fmin(t, ts);
        r.hi = std::fmax(t, ts);
        r.dir = (side > 0) == (vs > v) ? 1 : -1;
        r.bracket = true;
    }
    const bool above = r.dir > 0 ? v > T : v <= T;
    (above ? r.hi : r.lo) = t;
    const double f = std::fmax((T - v) / (vs - v), 0.2);
    const double next = t + f * (ts - t);
    if (std::fabs(v - vo) > 0.01 * std::fabs(T - v))
        r.spare_t = t + (T - v) / (v - vo) * (t - to);
    else
        r.spare_t = t + 0.01 * (ts - t);
    r.spare = true;
    r.h *= 0.25;
    r.t = next;
}

// No crossing near t: move towards the nearer trial, widening the step while
// the value changes slowly and no bracket is known.
void search_step(Iso_Refine& r, double tp, double vp, double tm, double vm)
{
    const double T = r.target, v = r.value;
    const bool up = std::fabs(vm - T) > std::fabs(vp - T);
    const double ts = up ? tp : tm, vs = up ? vp : vm;
    if (std::fabs(vs - T) < std::fabs(v - vs)) {
        r.h *= 0.5;
        r.t = ts;
    } else {
        if (std::fabs(v - vs) < 5.0 * std::fabs(vs - T) && !r.bracket) r.h *= 2.5;
        r.t = up ? ts + 1.5 * r.h : ts - 1.5 * r.h;
    }
    r.spare = false;
}

// One round after the current point was projected: 1 when the target is
// reached, 0 to go on, -1 on a failure.
int refine_round(Iso_Refine& r)
{
    if (std::fabs(r.value - r.target) < ISO_VALUE_TOL) return 1;
    double tp = r.t + r.h, tm = r.t - r.h, vp = 0.0, vm = 0.0;
    if (r.bracket) {
        if (tp > r.hi) tp = 0.9 * r.hi + 0.1 * r.t;
        if (tm < r.lo) tm = 0.9 * r.lo + 0.1 * r.t;
    }
    if (trial_value(r, tp, &vp) != 0 || trial_value(r, tm, &vm) != 0) return -1;
    const double T = r.target, v = r.value;
    if ((v - T) * (vp - T) < 0.0)
        secant_step(r, tp, vp, tm, vm, 1);
    else if ((v - T) * (vm - T) < 0.0)
        secant_step(r, tm, vm, tp, vp, -1);
    else
        search_step(r, tp, vp, tm, vm);
    if (eval_curve_pts(r.slots, r.curve, 1, &r.t, 0, r.point) != 0) return -1;
    if (r.spare && r.bracket && r.spare_t >= r.range[0] && r.spare_t <= r.range[1])
        r.spare = eval_curve_pts(r.slots, r.curve, 1, &r.spare_t, 0, r.spare_point) == 0;
    else
        r.spare = false;
    return 0;
}

void put_state(const Iso_Refine& r, bool best, double* uv, double* point, double* t)
{
    *t = best ? r.best_t : r.t;
    std::memcpy(point, best ? r.best_point : r.point, 3 * sizeof(double));
    std::memcpy(uv, best ? r.best_uv : r.uv, 2 * sizeof(double));
}

} // namespace

int refine_curve_iso_crossing_catia(GCO_Data* slots, int surface, int curve, int which, double* uv,
                                    double* point, double tol, double* t)
{
    // Phase 1: the start on the iso line.
    void* record = nullptr;
    int type = 0;
    if ((which != 1 && which != 2) || !curve_record(slots, curve, &record, &type)) return -1;
    Iso_Refine r;
    r.slots = slots;
    r.surface = surface;
    r.curve = curve;
    r.k = which - 1;
    r.target = uv[which - 1];
    r.tol = tol;
    r.ptol = 0.01 * tol;
    r.t = *t;
    std::memcpy(r.point, point, sizeof r.point);
    std::memcpy(r.uv, uv, sizeof r.uv);
    if (!curve_range(slots, curve, r.range) || start_on_iso_line(record, type, r) != 0) return -1;
    r.h = r.range[1] - r.range[0] < SHORT_RANGE ? (r.range[1] - r.range[0]) / 10.0 : FIRST_STEP;
    // Phase 2: the rounds.
    for (int round = 0; round < REFINE_ROUNDS; ++round) {
        int status = project_current(r);
        if (status == 0) status = refine_round(r);
        if (status != 0) {
            put_state(r, false, uv, point, t);
            return status > 0 ? 0 : -1;
        }
    }
    put_state(r, true, uv, point, t);
    return 0;
}
