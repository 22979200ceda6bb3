/*
 * Hands surface parameters on from point to point, so that a projection starts near its answer.
 * The general entry first tries a start on a psurface boundary; failing that, it marches forwards
 * from the middle of the list and then backwards from it, and joins the halves. A March record
 * carries the last normal and squared miss, and judge_point measures a new point against them and
 * may replace its projection by one made without a start. Start values are extrapolated from uv
 * entries already written, so points have to be handled in march order.
 */
#include "geometry/surfaces/projection/point_list_inversion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/projection/psurface_point_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "runtime/messages.h"

void surface_parameter_box(GCO_Data* slots, int surface_id, UvBox* box)
{
    if (slots && surface_id >= 0 && slots[surface_id].header &&
        slots[surface_id].header->entity_type == GCO_PLANE) {
        *box = UvBox{-10000.0, -10000.0, 10000.0, 10000.0};
        return;
    }
    surface_uv_box(slots, surface_id, box);
}

namespace {

// Every projection here honours closed directions.
constexpr int kPeriodic = 1;

struct Surface_Ref {
    GCO_Data* slots;
    int id;
    double tol;
};

int project(const Surface_Ref& s, const double* P, int start_given, double* S, double* uv)
{
    return project_point_to_surface(P, s.slots, s.id, s.tol, start_given, kPeriodic, S, uv);
}

double miss_of(const double* P, const double* S)
{
    return (P[0] - S[0]) * (P[0] - S[0]) + (P[1] - S[1]) * (P[1] - S[1]) +
           (P[2] - S[2]) * (P[2] - S[2]);
}

// The length does not matter because the callers look at the sign of a dot product. Where the
// tangents are parallel or zero the normal is zero, and no flip is reported.
Vec3 normal_of(const double* S)
{
    Vec3 n;
    cross_vectors(Vec3{S[3], S[4], S[5]}, Vec3{S[6], S[7], S[8]}, &n);
    return n;
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void report_failure(const char* which, const double* P)
{
    print_error_message("Error in defining normal of %s of list\n", which);
    print_error_message("  at location %.9f %.9f %.9f\n", P[0], P[1], P[2]);
}

double inflated(double m_prev)
{
    return m_prev <= 1e-9 ? 1.0 : 1e5 * m_prev;
}

// Misses are squared, so the factors 1e4 and 100 mean 100 and 10 times the distance. The absolute
// floors keep noise near zero from counting: 1e-7 after 1e-12 passes, while 0.02 after 1e-4 is
// projected again.
bool needs_reprojection(double m, double m_prev)
{
    return (m > 1e4 * m_prev && m > 1e-6) || (m > 100.0 * m_prev && m > 0.01);
}

// The march's running state: the reference normal and miss.
struct March {
    Surface_Ref s;
    UvBox box;
    UvBox wide;
    bool crossing; // the widened-box crossing test of a march from a start value
    // Normal of the point judged last, updated even when its second projection was refused.
    Vec3 n_ref;
    // Squared miss that the next point is compared with; a point whose second projection was
    // refused does not change it here.
    double m_prev;
};

// Start value of one direction from the two points before.
double extrapolate(double a, double b, double r, double lo, double hi)
{
    // A change of a quarter of the range or more is taken for a jump over a seam, not for motion,
    // and is not continued. On a range 0 to 1, going from 0.9 to 0.05 gives the start 0.05. The
    // negated test also sends a NaN this way.
    if (!(std::fabs(b - a) < 0.25 * (hi - lo))) return b;
    double x = b + r * (b - a);
    // The start stops at an end of the range only if b was still inside: 0.8, 0.95 with r 1 gives
    // 1.1, cut to 1. A march that has already run past the end may go on outside.
    if (x > hi && b <= hi) x = hi;
    if (x < lo && b >= lo) x = lo;
    return x;
}

// True on the step that leaves the range, not while staying outside or coming back in.
bool crosses(double now, double before, double lo, double hi)
{
    return (now > hi && before <= hi) || (now < lo && before >= lo);
}

// Steps 4 to 8 of the march for point i, projected already into S and uv.
void judge_point(March* m, const double* P, int i, double* S9, double* uv)
{
    double* S = S9 + 9 * i;
    double miss = miss_of(P + 3 * i, S);
    Vec3 n = normal_of(S);
    bool crossing = false;
    // The predecessor's uv is read below, hence i > 0.
    if (m->crossing && i > 0)
        crossing = crosses(uv[2 * i], uv[2 * i - 2], m->wide.umin, m->wide.umax) ||
                   crosses(uv[2 * i + 1], uv[2 * i - 1], m->wide.vmin, m->wide.vmax);
    // A normal turned against the reference, or a step out of the widened box, overrides the
    // measured miss, so that even a close projection is tried again.
    if (dot(n, m->n_ref) < 0.0 || crossing) miss = inflated(m->m_prev);
    if (needs_reprojection(miss, m->m_prev)) {
        // The ceiling is the inflated miss after a flip, so the new projection may then lie
        // farther from the point than the rejected one did.
        double best = miss;
        if (reproject_point_globally(P + 3 * i, m->s.slots, m->s.id, m->s.tol, &best, S,
                                     uv + 2 * i) == 0) {
            m->m_prev = best;
            n = normal_of(S);
        }
    } else {
        m->m_prev = miss;
    }
    m->n_ref = n;
}

// Points 2 onward, each from a start value extrapolated from the two before.
int march_on(March* m, const double* P, int count, double* S, double* uv)
{
    for (int i = 2; i < count; ++i) {
        const double* a = P + 3 * (i - 2);
        const double* b = P + 3 * (i - 1);
        const double* c = P + 3 * i;
        const double ab[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double bc[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
        const double l2 = ab[0] * ab[0] + ab[1] * ab[1] + ab[2] * ab[2];
        double r = 0.0;
        // Share of the last chord that the next one covers along the same direction: steps of 1
        // and then 0.5 on a straight line give r 0.5, so u values 0.2 and 0.3 lead to the start
        // 0.35. A last chord no longer than about 0.0003 leaves r at 0, which starts from the
        // previous point and avoids dividing by almost nothing. Turning back gives a negative r.
        if (l2 > 1e-7) r = std::min(2.0, (ab[0] * bc[0] + ab[1] * bc[1] + ab[2] * bc[2]) / l2);
        uv[2 * i] = extrapolate(uv[2 * i - 4], uv[2 * i - 2], r, m->box.umin, m->box.umax);
        uv[2 * i + 1] = extrapolate(uv[2 * i - 3], uv[2 * i - 1], r, m->box.vmin, m->box.vmax);
        if (project(m->s, c, 1, S + 9 * i, uv + 2 * i) != 0) {
            print_error_message("Error in defining normal of point %d of list\n", i);
            print_error_message("  at location %.9f %.9f %.9f\n", c[0], c[1], c[2]);
            return -1;
        }
        judge_point(m, P, i, S, uv);
    }
    return 0;
}

March start_march(GCO_Data* slots, int id, double tol, bool crossing)
{
    March m{{slots, id, tol}, {}, {}, crossing, {0, 0, 0}, 0.0};
    surface_parameter_box(slots, id, &m.box);
    // The widened box reaches 5 % of the range beyond each side, so small overshoots do not count
    // as crossings.
    const double wu = 0.05 * (m.box.umax - m.box.umin), wv = 0.05 * (m.box.vmax - m.box.vmin);
    m.wide = UvBox{m.box.umin - wu, m.box.vmin - wv, m.box.umax + wu, m.box.vmax + wv};
    return m;
}

void copy9(const double* from, double* to)
{
    std::copy(from, from + 9, to);
}

} // namespace

int reproject_point_globally(const double* point, GCO_Data* slots, int surface_id, double tol,
                             double* best_miss, double* surface_data, double* uv)
{
    // Results stay in locals until they are accepted, since the caller still holds a usable
    // projection in its own arrays.
    double S[9], w[2] = {0.0, 0.0};
    if (project_point_to_surface(point, slots, surface_id, tol, 0, kPeriodic, S, w) != 0) return -1;
    const double miss = miss_of(point, S);
    // An equal miss is refused, and so is a NaN, because the comparison is negated.
    if (!(miss < *best_miss)) return -1;
    copy9(S, surface_data);
    uv[0] = w[0];
    uv[1] = w[1];
    *best_miss = miss;
    return 0;
}

int invert_point_list_marching(const double* P, int count, GCO_Data* slots, int surface_id,
                               double tol, double* S, double* uv)
{
    March m = start_march(slots, surface_id, tol, false);
    if (count < 1) return -1;
    if (count == 1) {
        if (project(m.s, P, 0, S, uv) == 0) return 0;
        report_failure("only point", P);
        return -1;
    }
    // The second point is projected freely and lends the first its start value and reference
    // normal. Both uv pairs must be filled before march_on, which extrapolates from them.
    if (project(m.s, P + 3, 0, S + 9, uv + 2) != 0) {
        report_failure("first point", P + 3);
        return -1;
    }
    const double m1 = miss_of(P + 3, S + 9);
    m.n_ref = normal_of(S + 9);
    uv[0] = uv[2];
    uv[1] = uv[3];
    if (project(m.s, P, 1, S, uv) != 0) {
        report_failure("1st point", P);
        return -1;
    }
    double m0 = miss_of(P, S);
    if (dot(normal_of(S), m.n_ref) < 0.0) m0 = inflated(m1);
    m.m_prev = m0;
    // Here the second point's miss is the yardstick for the first. If the new projection is
    // refused, m1 and not the suspicious m0 is carried into the march.
    if (needs_reprojection(m0, m1)) {
        double best = m0;
        m.m_prev =
            reproject_point_globally(P, slots, surface_id, tol, &best, S, uv) == 0 ? best : m1;
    }
    // n_ref is still the normal of the second point, the direct neighbour of the point march_on
    // begins with. With two points its loop does not run.
    return march_on(&m, P, count, S, uv);
}

namespace {

double clamp_to(double x, double lo, double hi, bool* clamped)
{
    const double y = std::min(std::max(x, lo), hi);
    *clamped = y != x;
    return y;
}

bool outside(double x, double lo, double hi)
{
    return x < lo || x > hi;
}

// Steps 1 to 7 of the march from a start value: the first point.
int first_from_start(March* m, const double* P, int count, const Vec3& reference, double* S,
                     double* uv)
{
    // Returns 1 when the march can go on, 0 when the list held this point alone, -1 when the
    // projection failed.
    bool cu, cv;
    uv[0] = clamp_to(uv[0], m->box.umin, m->box.umax, &cu);
    uv[1] = clamp_to(uv[1], m->box.vmin, m->box.vmax, &cv);
    const double start[2] = {uv[0], uv[1]};
    if (project(m->s, P, 1, S, uv) != 0) {
        report_failure("start point", P);
        return -1;
    }
    if (count == 1) return 0;
    double m0 = miss_of(P, S);
    // A parameter that had to be clamped does not count as outside, however far the projection
    // then moves.
    const bool out = (outside(uv[0], m->wide.umin, m->wide.umax) && !cu) ||
                     (outside(uv[1], m->wide.vmin, m->wide.vmax) && !cv);
    // The allowed miss is 1 % of the squared gap to the next point, capped at 0.01. A gap of 0.5
    // gives 0.0025, a distance of 0.05; coinciding points give 0, so that any miss calls for a
    // free projection.
    const double s = miss_of(P, P + 3), limit = s < 1.0 ? 0.01 * s : 0.01;
    if (m0 > limit || out) {
        double T[9], w[2] = {0.0, 0.0};
        if (project(m->s, P, 0, T, w) == 0) {
            // Taken without comparing misses, unlike in reproject_point_globally.
            copy9(T, S);
            uv[0] = w[0];
            uv[1] = w[1];
            m0 = miss_of(P, S);
        } else {
            uv[0] = start[0];
            uv[1] = start[1];
            project(m->s, P, 1, S, uv);
        }
    }
    if (dot(normal_of(S), reference) < 0.0) {
        // If no better projection is found, best keeps the inflated value and becomes the miss
        // that the second point is judged against.
        double best = inflated(m0);
        reproject_point_globally(P, m->s.slots, m->s.id, m->s.tol, &best, S, uv);
        m->m_prev = best;
    } else {
        m->m_prev = m0;
    }
    m->n_ref = normal_of(S);
    return 1;
}

} // namespace

int invert_point_list_from_start(const double* P, int count, GCO_Data* slots, int surface_id,
                                 double tol, const Vec3& reference, double* S, double* uv)
{
    if (count < 1) return -1;
    March m = start_march(slots, surface_id, tol, true);
    const int first = first_from_start(&m, P, count, reference, S, uv);
    if (first <= 0) return first;
    // With one point known there is nothing to extrapolate, so the second starts at the parameters
    // of the first.
    uv[2] = uv[0];
    uv[3] = uv[1];
    if (project(m.s, P + 3, 1, S + 9, uv + 2) != 0) {
        report_failure("second point", P + 3);
        return -1;
    }
    judge_point(&m, P, 1, S, uv);
    if (count == 2) return 0;
    return march_on(&m, P, count, S, uv);
}

namespace {

// The end point answered on the boundary of the psurface (10 tol, without
// degenerate sides, closure or start). The projection workspace it reads is
// held only for this call.
int boundary_start(const double* P, GCO_Psurface* ps, double tol, double* S, double* uv)
{
    if (fill_psurface_projection_workspace(ps) != 0) return -1;
    // Created after the fill has succeeded, so the early return above has nothing to release.
    Psurface_Workspace_Guard guard;
    Psurface_Sides sides{};
    psurface_uv_box(ps, &sides.box);
    return project_point_to_psurface_boundary(P, ps, tol, sides, 0, S, uv);
}

bool boundary_applies(GCO_Data* slots, int id, int count, GCO_Psurface** out)
{
    if (count < 2 || !slots || id < 0 || !slots[id].header ||
        slots[id].header->entity_type != GCO_PSURFACE || !slots[id].entity)
        return false;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(slots[id].entity);
    if (ps->kind != 'n') return false;
    int uc, vc, ud, vd;
    UvBox box;
    psurface_closed_flags_default(ps, &uc, &vc, &box);
    // boundary_start passes zeroed closure and degeneracy codes, which fit only a surface that
    // gets past these tests.
    if (uc || vc) return false;
    psurface_degenerate_flags_default(ps, &ud, &vd, &box);
    if (ud || vd) return false;
    *out = ps;
    return true;
}

// Compares coordinate by coordinate, not by distance: with limit 0.1, an offset of 0.09 in all
// three is not apart although its length is about 0.156.
bool apart(const double* a, const double* b, double limit)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > limit) return true;
    return false;
}

template <int W>
void reverse_blocks(double* a, int n)
{
    // Swaps whole blocks and keeps the order inside them: with W 2, u0 v0 u1 v1 becomes u1 v1 u0
    // v0.
    for (int i = 0, j = n - 1; i < j; ++i, --j)
        for (int k = 0; k < W; ++k) std::swap(a[W * i + k], a[W * j + k]);
}

// The march from the first point found on the boundary, over points 1 onward.
int march_from_boundary(const double* P, int count, GCO_Data* slots, int id, double tol, double* S,
                        double* uv)
{
    // The boundary point's parameters become the start value of its neighbour, and its normal the
    // reference. All arrays are shifted by one point, so its own results stay in block 0.
    uv[2] = uv[0];
    uv[3] = uv[1];
    return invert_point_list_from_start(P + 3, count - 1, slots, id, tol, normal_of(S), S + 9,
                                        uv + 2);
}

} // namespace

int invert_point_list_from_psurface_boundary(const double* P, int count, GCO_Data* slots,
                                             int surface_id, double tol, double* S, double* uv)
{
    GCO_Psurface* ps = nullptr;
    if (!boundary_applies(slots, surface_id, count, &ps)) return -1;
    // Once the first end is found on the boundary, the outcome of its march is final; the last end
    // is not tried after it.
    if (apart(P, P + 3, 100.0 * tol) && boundary_start(P, ps, 10.0 * tol, S, uv) == 0)
        return march_from_boundary(P, count, slots, surface_id, tol, S, uv);
    const double* last = P + 3 * (count - 1);
    if (!apart(last, last - 3, 100.0 * tol) || boundary_start(last, ps, 10.0 * tol, S, uv) != 0)
        return -1;
    // The march runs from low to high index, so the last end has to become point 0; boundary_start
    // has already put its results in block 0. Afterwards the outputs are turned back into the
    // caller's order.
    std::vector<double> reversed(P, P + 3 * count);
    reverse_blocks<3>(reversed.data(), count);
    if (march_from_boundary(reversed.data(), count, slots, surface_id, tol, S, uv) != 0) return -1;
    reverse_blocks<9>(S, count);
    reverse_blocks<2>(uv, count);
    return 0;
}

namespace {

// Start value of the point before the middle, from the middle and the point after it.
double middle_start(double at, double after, double c, double lo, double hi)
{
    // Steps back from the middle by the fraction c of the step that led forward: 0.4 with 0.5
    // after it and c 0.5 gives 0.35. When the middle itself lies outside the range, the start goes
    // no farther out than it.
    double x = std::fabs(at - after) < 0.25 * (hi - lo) ? at + c * (at - after) : at;
    if (x < lo) {
        if (at >= lo)
            x = lo;
        else if (at > x)
            x = at;
    }
    if (x > hi) {
        if (at <= hi)
            x = hi;
        else if (at < x)
            x = at;
    }
    return x;
}

} // namespace

int invert_point_list_on_surface(const double* P, int count, GCO_Data* slots, int surface_id,
                                 double tol, double* S, double* uv)
{
    if (count < 1) return -1;
    if (invert_point_list_from_psurface_boundary(P, count, slots, surface_id, tol, S, uv) == 0)
        return 0;
    // Five points give h 2: points 2, 3, 4 are marched forwards, then 1 and 0 backwards. One point
    // gives h 0 and ends after the first march.
    const int h = count / 2;
    if (invert_point_list_marching(P + 3 * h, count - h, slots, surface_id, tol, S + 9 * h,
                                   uv + 2 * h) != 0)
        return -1;
    if (h == 0) return 0;
    UvBox box;
    surface_parameter_box(slots, surface_id, &box);
    double start[2] = {uv[2 * h], uv[2 * h + 1]};
    if (count - h > 1) {
        const double f = miss_of(P + 3 * h, P + 3 * (h + 1)),
                     b = miss_of(P + 3 * h, P + 3 * (h - 1));
        // f and b are squared gaps, so c is a squared ratio: 2 ahead and 1 behind give 1/4.
        // Otherwise c is 0.5, also for a gap ahead under 0.01, where the division would be
        // unreliable.
        const double c = b > 0.5 * f || f < 1e-4 ? 0.5 : b / f;
        start[0] = middle_start(uv[2 * h], uv[2 * h + 2], c, box.umin, box.umax);
        start[1] = middle_start(uv[2 * h + 1], uv[2 * h + 3], c, box.vmin, box.vmax);
    }
    // The first half, backwards from the middle.
    std::vector<double> reversed(P, P + 3 * h);
    reverse_blocks<3>(reversed.data(), h);
    std::vector<double> S1(9 * static_cast<size_t>(h)), uv1(2 * static_cast<size_t>(h));
    uv1[0] = start[0];
    uv1[1] = start[1];
    // The middle point's normal is the reference here, which ties the backward half to the same
    // sheet as the forward one.
    const int rc = invert_point_list_from_start(reversed.data(), h, slots, surface_id, tol,
                                                normal_of(S + 9 * h), S1.data(), uv1.data());
    if (rc != 0) return -1;
    reverse_blocks<9>(S1.data(), h);
    reverse_blocks<2>(uv1.data(), h);
    std::copy(S1.begin(), S1.end(), S);
    std::copy(uv1.begin(), uv1.end(), uv);
    return 0;
}
