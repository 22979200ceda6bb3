/*
 * Gives the iteration massage_points its two callbacks: place, which answers the target for a
 * point, and converged, which stores the finished curve. Two entry points aim at the curve of a
 * slot and store into a pcurve, one of them going on to surfaces when asked. The third aims at the
 * target pcurve of a psurface side and writes the net's boundary. That target is carried past its
 * ends along the end tangents, and the knots gained by refinement are worked out before the net is
 * written.
 */
#include "fixer/solvers/psurf/psurf_massage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/fix_support.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/pcurve_point_projection.h"
#include "geometry/curves/uv_curve_mark.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

namespace {

// Parameters past a target pcurve's ends still have a target within this
// share of its range.
constexpr double kExtension = 0.05;
// Far outside: a parameter that no range holds.
constexpr double kFarOutside = 5000.0;

Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}

// A point onto the curve entity of a slot.
int place_on_curve(GCO_Block* block, int curve, double t, const Vec3& from, Vec3* target)
{
    const double Q[3] = {from.x, from.y, from.z};
    double foot[3], u = 0, d = 0;
    // Projecting to a hundredth of the tolerance keeps the projection's own error small beside the
    // gap being closed.
    if (fixer_slot_type(block, curve) < 0 ||
        project_point_to_curve_tol(block->gco_data, curve, Q, 0.01 * t, foot, &u, &d) != 0) {
        fix_message(Fix_Channel::Trace, "Massage point pt to curve Error");
        return MASSAGE_PLACE_FAILED;
    }
    *target = v3(foot);
    return MASSAGE_PLACED;
}

// A failing trim makes the callers return before any point is placed.
int trim_first(GCO_Pcurve* pc)
{
    if (!pc->trim) return 0;
    GCO_Pcurve* holder = pc;
    return trim_pcurve(&holder) == 0 ? 0 : -1;
}

Massage_Rules curve_rules(GCO_Block* block, int target_curve, double t)
{
    Massage_Rules r;
    std::copy(kCurveMassageCounts, kCurveMassageCounts + 4, r.counts_above);
    // Captured by value, so the rules can be returned and run later. The state is ignored, each
    // point being projected afresh; converged is still unset and the caller has to fill it.
    r.place = [=](const Vec3& from, Vec3* target, double*, Massage_Step, int, int) {
        return place_on_curve(block, target_curve, t, from, target);
    };
    return r;
}

} // namespace

int massage_points_to_curve_level(GCO_Block* block, int target_curve, GCO_Pcurve* pcurve, double t,
                                  int n, int p, const double* knots, double* poles,
                                  const double* weights, int rational, int level)
{
    if (!block || !pcurve || trim_first(pcurve) != 0) return -1;
    Massage_Rules r = curve_rules(block, target_curve, t);
    r.converged = [=](const Massage_Curve& c, int) { return store_massaged_pcurve(c, pcurve, 1); };
    return massage_points(r, t, Massage_Curve{n, p, rational ? 1 : 0, knots, poles, weights},
                          level);
}

int massage_points_to_curve(GCO_Block* block, int target_curve, int surf1, int surf2,
                            GCO_Pcurve* pcurve, double t, int n, int p, const double* knots,
                            double* poles, const double* weights, int rational, int level, int mode)
{
    if (!block || !pcurve || trim_first(pcurve) != 0) return -1;
    Massage_Rules r = curve_rules(block, target_curve, t);
    // Starting at level 0, convergence at level 1 goes on to the surfaces and at level 2 stores at
    // once; a negative surf1 stores at any level.
    const int top = level + 1;
    // The first level that needs no knot goes on onto the surfaces; a
    // refined curve is stored as the finer levels left it.
    r.converged = [=](const Massage_Curve& c, int at) {
        if (at != top || surf1 < 0) return store_massaged_pcurve(c, pcurve, 1);
        return massage_points_to_surfaces(block, surf1, surf2, pcurve, t, c.n, c.p, c.knots,
                                          c.poles, c.weights, c.rational, at, mode);
    };
    return massage_points(r, t, Massage_Curve{n, p, rational ? 1 : 0, knots, poles, weights},
                          level);
}

namespace {

// The target pcurve of a side and its range.
struct Side_Target {
    GCO_Block* block = nullptr;
    GCO_Pcurve* pc = nullptr;
    int marked = -1; // the surface of the uv curve mark
    double t = 0;
    double start = 0, end = 0;
    double P0[6] = {0}, P1[6] = {0}; // points and derivatives at the ends
};

// The parameter of X from the end tangents, when the projection failed or
// stopped at an end.
double extrapolated_param(const Side_Target& T, const Vec3& X)
{
    // Each s is the parameter offset at which an end's tangent line passes closest to X. With P0
    // at the origin, T0 = (2, 0, 0) and X = (-0.1, 0, 0), s0 is -0.2 / 4 = -0.05 and the answer
    // start - 0.05. A zero tangent gives 0.
    const Vec3 T0{T.P0[3], T.P0[4], T.P0[5]}, T1{T.P1[3], T.P1[4], T.P1[5]};
    const double l0 = point_dot(T0, T0), l1 = point_dot(T1, T1);
    const double s0 =
        l0 > 0 ? point_dot(Vec3{X.x - T.P0[0], X.y - T.P0[1], X.z - T.P0[2]}, T0) / l0 : 0;
    const double s1 =
        l1 > 0 ? point_dot(Vec3{X.x - T.P1[0], X.y - T.P1[1], X.z - T.P1[2]}, T1) / l1 : 0;
    if (s0 < 0 && s1 <= 0) return s0 + T.start;
    if (s1 > 0 && s0 >= 0) return s1 + T.end;
    // Neither end alone claims the point, so the answer lies far past the extension
    // place_on_side_target accepts, for any range shorter than 100000.
    return std::fabs(s1) > std::fabs(s0) ? T.end + kFarOutside : T.start - kFarOutside;
}

// The parameter and foot of X on the target: from the parameter of the last
// pass (state[0], when state[1] is set) in the passes, plainly otherwise.
int target_param(Side_Target& T, const Vec3& X, double* state, Massage_Step step, double* u,
                 Vec3* foot)
{
    const double Q[3] = {X.x, X.y, X.z};
    double F[3], d = 0;
    *u = state[1] != 0 ? state[0] : T.start;
    int rc;
    if (step == Massage_Step::Pass)
        rc = project_point_to_pcurve_from_start(T.pc, Q, state[1] != 0 ? 1 : 0, 0.01 * T.t, F, u,
                                                &d);
    else
        rc = project_point_to_pcurve(T.pc, Q, F, u, &d);
    const double span = T.end - T.start, at_end = 1e-9 * span;
    double e = *u;
    if (rc != 0) {
        e = extrapolated_param(T, X);
    } else if (*u <= T.start + at_end || *u >= T.end - at_end) {
        // A foot at an end: the point may lie beyond it, along the end tangent.
        const bool first = *u <= T.start + at_end;
        const double* P = first ? T.P0 : T.P1;
        const Vec3 D{P[3], P[4], P[5]};
        // With range 0 to 1, end point (1, 0, 0), derivative (2, 0, 0) and X = (1.06, 0.5, 0), s
        // is 0.12 / 4 = 0.03: the parameter becomes 1.03 and the foot (1.06, 0, 0).
        const double l = point_dot(D, D);
        const double s = l > 0 ? point_dot(Vec3{X.x - P[0], X.y - P[1], X.z - P[2]}, D) / l : 0;
        if (first && s < 0) e = T.start + s;
        if (!first && s > 0) e = T.end + s;
    }
    // Outside the range the foot lies on the end's tangent line. This also supplies the foot after
    // a failed projection, whose error is not passed on.
    if (e < T.start || e > T.end) {
        const double* P = e < T.start ? T.P0 : T.P1;
        const double s = e < T.start ? e - T.start : e - T.end;
        F[0] = P[0] + s * P[3];
        F[1] = P[1] + s * P[4];
        F[2] = P[2] + s * P[5];
    }
    *u = e;
    state[0] = *u;
    state[1] = 1;
    *foot = v3(F);
    return 0;
}

int place_on_side_target(Side_Target& T, const Vec3& from, Vec3* target, double* state,
                         Massage_Step step)
{
    double u = 0;
    Vec3 foot;
    target_param(T, from, state, step, &u, &foot);
    const double span = T.end - T.start;
    // On a range of 0 to 1 the parameter 1.03 still gets a target and 1.06 does not; target is
    // then left unwritten.
    if (u < T.start - kExtension * span || u > T.end + kExtension * span) return MASSAGE_NO_TARGET;
    *target = foot;
    // With a marked surface the point goes onto that surface, and the foot on the pcurve has
    // served only for the range test.
    if (T.marked >= 0) {
        const double Q[3] = {from.x, from.y, from.z};
        double R[9], uv[2] = {0, 0};
        if (project_point_to_surface(Q, T.block->gco_data, T.marked, 0.01 * T.t, 0, 1, R, uv) !=
            0) {
            fix_message(Fix_Channel::Trace, step == Massage_Step::Snap
                                                ? "Massage point pt to surface Error"
                                                : "Massage point pt to surf Error");
            return MASSAGE_PLACE_FAILED;
        }
        *target = v3(R);
    }
    // Only a midpoint reports that it lies on the extension; in the other steps it counts as
    // placed.
    if (step == Massage_Step::Midpoint && (u < T.start || u > T.end)) return MASSAGE_EXTENDED;
    return MASSAGE_PLACED;
}

// The net's knots of the side's direction.
std::vector<double> net_side_knots(const GCO_Psurface* ps, int side)
{
    const bool along_u = side == 3 || side == 4;
    // End knots are held degree times, so 4 poles of degree 3 have 4 + 3 - 1 = 6 knots.
    const int n = along_u ? ps->ncols + ps->degree_u - 1 : ps->nrows + ps->degree_v - 1;
    double* k = psurface_knots_copy(ps, along_u);
    std::vector<double> out;
    if (k) out.assign(k, k + n);
    std::free(k);
    return out;
}

int write_massaged_side(GCO_Block* block, const Psurf_Side& s, const Massage_Curve& c)
{
    GCO_Psurface* ps = psurface_of(block, s.psurf);
    if (!ps) return -1;
    const std::vector<double> net = net_side_knots(ps, s.side);
    const std::vector<double> add =
        knots_to_add(c.knots, c.knot_count(), net.data(), static_cast<int>(net.size()));
    // The counts differ when a net knot finds no partner in the refined vector; this is traced and
    // the write goes on.
    if (static_cast<int>(add.size()) != c.knot_count() - static_cast<int>(net.size()))
        fix_message(Fix_Channel::Trace, "Add knots to surface inconsistency Error");
    // A curve that is not rational has its weights ignored, and ones are written instead.
    std::vector<double> w(c.n, 1.0);
    if (c.rational) std::copy(c.weights, c.weights + c.n, w.begin());
    return fix_psurf_to_points(ps, s.side, c.poles, w.data(), c.n, add.data(),
                               static_cast<int>(add.size()));
}

} // namespace

// Both vectors must be in rising order. Knots are paired one to one, so multiplicity counts:
// refined 0 0 0.5 0.5 1 1 against net 0 0 0.5 1 1 gives one 0.5. An empty net gives back all of
// refined.
std::vector<double> knots_to_add(const double* refined, int nr, const double* net, int nn)
{
    std::vector<double> out;
    if (nr <= 0) return out;
    // Relative to the knot span, so the match does not depend on the scale of the parameters.
    const double tol = 1e-9 * std::fabs(refined[nr - 1] - refined[0]);
    int j = 0;
    for (int i = 0; i < nr; ++i) {
        while (j < nn && net[j] < refined[i] - tol) ++j;
        if (j < nn && std::fabs(net[j] - refined[i]) <= tol) {
            ++j;
            continue;
        }
        out.push_back(refined[i]);
    }
    return out;
}

int massage_points_to_surface(GCO_Block* block, const Psurf_Side& s, GCO_Pcurve* target,
                              double* poles, const double* weights, int rational, int level)
{
    if (!block || !target || !psurface_of(block, s.psurf)) return -1;
    Side_Target T;
    T.block = block;
    T.pc = target;
    T.t = s.gap_tol;
    T.marked = uv_curve_mark_surface(target);
    // A mark that names an empty slot is dropped, and the points then go onto the pcurve alone.
    if (T.marked >= 0 && fixer_slot_type(block, T.marked) < 0) T.marked = -1;
    pcurve_param_range(target, &T.start, &T.end);
    const double ends[2] = {T.start, T.end};
    double D[12];
    // An empty or reversed range is refused because the end and extension margins scale with its
    // length. D holds six values for each end, the point and then the derivative.
    if (!(T.end > T.start) || eval_pcurve_pts_derivs(target, 2, ends, 0, D) != 0) return -1;
    std::copy(D, D + 6, T.P0);
    std::copy(D + 6, D + 12, T.P1);
    Massage_Rules r;
    std::copy(kSurfaceMassageCounts, kSurfaceMassageCounts + 4, r.counts_above);
    // T is captured by reference and lives in this call, so these rules must not outlive it.
    r.place = [&T](const Vec3& from, Vec3* to, double* state, Massage_Step step, int, int) {
        return place_on_side_target(T, from, to, state, step);
    };
    r.converged = [=](const Massage_Curve& c, int) { return write_massaged_side(block, s, c); };
    return massage_points(
        r, s.gap_tol, Massage_Curve{s.count, s.degree, rational ? 1 : 0, s.knots, poles, weights},
        level);
}
