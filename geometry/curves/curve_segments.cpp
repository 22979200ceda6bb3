/*
 * Cuts a conic, string or pcurve into parameter segments with boxes and searches two such lists
 * for places where the curves meet within a tolerance. Lists are built first, by kind;
 * intersect_segment_lists then pairs them through box tests, splits overlapping top segments and
 * calls itself on the resulting sub-lists. Pairs of sub-segments go to a search that follows
 * points of A and their feet on B. For two top lists the hits therefore end up on the sub-segments
 * of A, reached through sub_list. Splits, changed boxes and hits stay in the lists, so a later
 * search over the same lists starts from them.
 */
#include "geometry/curves/curve_segments.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/pcurve_point_projection.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/settings.h"

// The splits count also steers the search: intersect_segment_lists compares it before and after a
// pairing to learn whether boxes have changed, so a split has to go on raising it.
Curve_Segment_Counts curve_segment_counts;

namespace {

// More cached samples than this go to the coarse builder.
constexpr int kFineSamples = 200;
constexpr int kSplitParts = 5;
constexpr int kSearchPasses = 20;

Vec3 v3(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}
Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3 add_scaled(const Vec3& a, const Vec3& d, double h)
{
    return Vec3{a.x + h * d.x, a.y + h * d.y, a.z + h * d.z};
}

// The four points are the Bezier control points of the Hermite cubic, whose convex hull holds that
// cubic; the real curve is only approximated by it. With t0 = 0, t1 = 3, start (0,0,0),
// start_deriv (0,2,0), end (3,0,0) and end_deriv (0,-2,0), h is 1, the inner points are (0,2,0)
// and (3,2,0), and the box reaches y = 2 while the cubic peaks at 1.5.
void box_of(Curve_Segment* s, bool hermite)
{
    Box3 b{{s->start.x, s->start.y, s->start.z}, {s->start.x, s->start.y, s->start.z}};
    box_add_point(s->end, &b);
    if (hermite) {
        const double h = (s->t1 - s->t0) / 3.0;
        box_add_point(add_scaled(s->start, s->start_deriv, h), &b);
        box_add_point(add_scaled(s->end, s->end_deriv, -h), &b);
    }
    s->box_min = Vec3{b.min[0], b.min[1], b.min[2]};
    s->box_max = Vec3{b.max[0], b.max[1], b.max[2]};
}

// A segment between two evaluations (point and derivative, 6 doubles each).
void set_segment(Curve_Segment* s, int level, double t0, double t1, const double* e0,
                 const double* e1, bool line)
{
    s->level = level;
    s->t0 = t0;
    s->t1 = t1;
    s->start = v3(e0);
    s->start_deriv = v3(e0 + 3);
    s->end = v3(e1);
    // A string piece keeps its own direction at both ends.
    s->end_deriv = line ? s->start_deriv : v3(e1 + 3);
    box_of(s, !line);
}

// Null stands both for n below 1 and for a failed allocation; callers turn either into -1.
Curve_Segment* new_segments(int n)
{
    return n > 0 ? new (std::nothrow) Curve_Segment[n] : nullptr;
}

// Segments over n + 1 evaluated parameters.
int fill_list(Curve_Segment_List* list, int n, const double* params, const double* evals, bool line)
{
    // params holds n + 1 values and evals 6 * (n + 1). The count is set only once the array
    // exists, so a failed list still has a null array and a count that matches it.
    list->segments = new_segments(n);
    if (!list->segments) return -1;
    list->count = n;
    for (int i = 0; i < n; ++i)
        set_segment(&list->segments[i], SEGMENT_TOP_LEVEL, params[i], params[i + 1], evals + 6 * i,
                    evals + 6 * (i + 1), line);
    return 0;
}

const GCO_String_Section* first_section(const GCO_String* s)
{
    return s && s->nsections > 0 && s->sections && s->sections[0].points ? &s->sections[0]
                                                                         : nullptr;
}

} // namespace

int build_conic_segment_boxes(GCO_Conic* conic, Curve_Segment_List* list)
{
    if (!conic || !list) return -1;
    // A range from 0 to 3.14 gives trunc(4.14) = 4 segments of 0.785 each, and equal angles give
    // one segment of zero length. An end 0.5 below the start gives trunc(0.5) = 0 and is refused
    // by the next test.
    const double n_real = std::trunc(1.0 + conic->end_angle - conic->start_angle);
    // A conic ending 1 or more below its start has no segment.
    if (!(n_real >= 1.0) || n_real > 1e6) return -1;
    const int n = static_cast<int>(n_real);
    const double s = conic->start_angle, step = (conic->end_angle - s) / n;
    std::vector<double> params(n + 1), evals(6 * (n + 1), 0.0);
    // The last parameter is the end angle itself, since s + n * step can miss it by rounding.
    for (int i = 0; i <= n; ++i) params[i] = i == n ? conic->end_angle : s + i * step;
    eval_conic_pts_derivs(conic, n + 1, params.data(), 0, evals.data());
    return fill_list(list, n, params.data(), evals.data(), false);
}

int build_string_segment_boxes(GCO_String* string, Curve_Segment_List* list)
{
    const GCO_String_Section* sec = first_section(string);
    if (!sec || !list || sec->npts < 2) return -1;
    const int n = sec->npts - 1;
    std::vector<double> params(n + 1), evals(6 * (n + 1));
    // A string's parameter is its point index: 4 points give the pieces [0, 1], [1, 2] and [2, 3].
    for (int i = 0; i <= n; ++i) params[i] = i;
    eval_string_pts_derivs(string, n + 1, params.data(), 0, evals.data());
    // The derivative at t1 of a piece is that of the next piece: each piece
    // takes its own from its start.
    list->segments = new_segments(n);
    if (!list->segments) return -1;
    list->count = n;
    for (int i = 0; i < n; ++i)
        set_segment(&list->segments[i], SEGMENT_TOP_LEVEL, i, i + 1, &evals[6 * i],
                    &evals[6 * (i + 1)], true);
    return 0;
}

int build_pcurve_segment_boxes(GCO_Pcurve* pcurve, Curve_Segment_List* list)
{
    if (!pcurve || !list) return -1;
    // A cache built here stays on the pcurve, so the call changes the record it is given.
    if (!pcurve->eval_cache && build_pcurve_eval_cache(pcurve) != 0) return -1;
    const Pcurve_Eval_Cache* c = pcurve->eval_cache;
    if (!c || c->sample_count < 2) return -1;
    // 200 samples still give 199 fine segments; 201 go to the coarse builder.
    if (c->sample_count > kFineSamples) return build_pcurve_segment_boxes_coarse(pcurve, list);
    // The cached samples already have the layout of point and derivative, 6 doubles each, so
    // nothing is evaluated. The segments take copies of the values and do not need the cache to
    // stay alive.
    return fill_list(list, c->sample_count - 1, c->sample_params, c->samples, false);
}

int build_pcurve_segment_boxes_coarse(GCO_Pcurve* pcurve, Curve_Segment_List* list)
{
    if (!pcurve || !list) return -1;
    if (!pcurve->eval_cache && build_pcurve_eval_cache(pcurve) != 0) return -1;
    const Pcurve_Eval_Cache* c = pcurve->eval_cache;
    if (!c || c->sample_count < 2) return -1;
    const int n = c->sample_count;
    // The summed chords between neighbouring samples stand in for the arc length, which they can
    // only underestimate.
    double L = 0.0;
    for (int i = 1; i < n; ++i)
        L += vec_length(sub(v3(&c->samples[6 * i]), v3(&c->samples[6 * (i - 1)])));
    // Wanting more pieces than intervals makes no difference: the step is two.
    const double wanted_real = std::min(std::trunc(L * units_factor * 8.0), double(n));
    // At least one piece is wanted, which keeps the division below away from zero even for a curve
    // of no length.
    const int wanted = wanted_real >= 1.0 ? static_cast<int>(wanted_real) : 1;
    // With 402 samples and 100 pieces wanted the step is 401 / 100 = 4. The loop then makes 101
    // segments, the last of them covering just the one interval left over.
    const int step = std::max((n - 1) / wanted, 2);
    // The division rounds down, so the array has room for the short last segment and one to spare;
    // count is later set to the number really filled.
    list->segments = new_segments((n - 1) / step + 2);
    if (!list->segments) return -1;
    int count = 0;
    for (int k = 0; k < n - 1; k += step) {
        const int j = std::min(k + step, n - 1);
        set_segment(&list->segments[count++], SEGMENT_TOP_LEVEL, c->sample_params[k],
                    c->sample_params[j], &c->samples[6 * k], &c->samples[6 * j], false);
    }
    list->count = count;
    return 0;
}

int build_curve_segment_boxes(void* curve, int kind, Curve_Segment_List** out)
{
    *out = nullptr;
    // The list belongs to the caller on success and is freed with free_curve_segment_list. It only
    // borrows the curve, which has to outlive it because splits and searches evaluate the curve
    // again.
    Curve_Segment_List* list = new (std::nothrow) Curve_Segment_List;
    if (!list) return -1;
    list->curve = curve;
    list->kind = kind;
    int rc = -1;
    switch (kind) {
    case GCO_CONIC: rc = build_conic_segment_boxes(static_cast<GCO_Conic*>(curve), list); break;
    case GCO_STRING: rc = build_string_segment_boxes(static_cast<GCO_String*>(curve), list); break;
    case GCO_PCURVE: rc = build_pcurve_segment_boxes(static_cast<GCO_Pcurve*>(curve), list); break;
    default: break;
    }
    if (rc != 0) {
        // This also works on a list whose builder stopped early: its array is null and its count
        // 0, so just the list itself is deleted.
        free_curve_segment_list(&list);
        return -1;
    }
    *out = list;
    return 0;
}

// Recursion through sub_list frees the splits before the array that holds them. A null list or a
// list already freed through the same pointer is a no-op.
void free_curve_segment_list(Curve_Segment_List** list)
{
    if (!list || !*list) return;
    Curve_Segment_List* l = *list;
    for (int i = 0; l->segments && i < l->count; ++i) {
        free_curve_segment_list(&l->segments[i].sub_list);
        delete l->segments[i].hit;
    }
    delete[] l->segments;
    delete l;
    *list = nullptr;
}

int segment_boxes_overlap(const Curve_Segment* a, const Curve_Segment* b, const Param_Window& wa,
                          const Param_Window& wb, double tol)
{
    // Every call is counted, also one that ends at the first axis. True is -1 here, so callers
    // compare with 0.
    ++curve_segment_counts.box_tests;
    for (int q = 0; q < 3; ++q) {
        // Written as negated <= so that a NaN in a box counts as apart. With a's box at [0, 1] and
        // b's at [1.05, 2] on an axis, a tolerance of 0.1 passes since 0.95 <= 1, while 0.01 fails
        // since 1.04 > 1.
        if (!(a->box_min[q] <= b->box_max[q] + tol)) return 0;
        if (!(b->box_min[q] - tol <= a->box_max[q])) return 0;
    }
    // Windows are closed: a segment that meets its window at a single parameter still passes.
    if (!(wa.lo <= a->t1 && a->t0 <= wa.hi)) return 0;
    if (!(wb.lo <= b->t1 && b->t0 <= wb.hi)) return 0;
    return -1;
}

int eval_segment_curve(const Curve_Segment_List* list, double t, double* out)
{
    switch (list->kind) {
    case GCO_CONIC:
        return eval_conic_pts_derivs(static_cast<GCO_Conic*>(list->curve), 1, &t, 0, out) == 0 ? 0
                                                                                               : -1;
    case GCO_STRING: {
        const GCO_String* s = static_cast<GCO_String*>(list->curve);
        const GCO_String_Section* sec = first_section(s);
        if (!sec || sec->npts < 2) return -1;
        eval_string_pts_derivs(s, 1, &t, 0, out);
        return 0;
    }
    case GCO_PCURVE: {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(list->curve);
        // A kind n pcurve without knots falls through to the evaluation by kind.
        if (pc->kind == 'n' && pc->knots) {
            // Each parameter in its own span: a coarse segment may cross knots.
            int span = -1;
            find_knot_span(pc->npoints + pc->degree - 1, pc->degree, pc->knots, t, &span);
            return eval_pcurve_pts_nderivs(pc, 1, &t, 0, &span, 1, out) == 0 ? 0 : -1;
        }
        return eval_pcurve_derivs_by_kind(pc, 1, &t, 0, out) == 0 ? 0 : -1;
    }
    default: return -1;
    }
}

int project_to_segment_curve(const Curve_Segment_List* list, const double* P, double p,
                             double start, double* foot, double* t, double* d)
{
    // For a pcurve, t goes in holding the start and comes back as the parameter of the foot. The
    // start has no effect on conics and strings.
    if (list->kind == GCO_PCURVE) {
        *t = start;
        return project_point_to_pcurve_from_start(static_cast<GCO_Pcurve*>(list->curve), P,
                                                  PCURVE_PROJECT_FROM_START, p, foot, t, d) == 0
                   ? 0
                   : -1;
    }
    return project_point_to_curve_by_kind(list->curve, list->kind, P, p, foot, t, d) == 0 ? 0 : -1;
}

int split_curve_segment(Curve_Segment_List* list, int index)
{
    if (!list || index < 0 || index >= list->count) return -1;
    Curve_Segment* s = &list->segments[index];
    // A split is made once and kept, so a segment that overlaps several others is evaluated for it
    // only the first time.
    if (s->sub_list) return 0;
    // Five parts need six evaluations. A segment from 0 to 1 is cut at 0.2, 0.4, 0.6 and 0.8, and
    // the last parameter is t1 itself so that the pieces end exactly where the segment does.
    double params[kSplitParts + 1], evals[6 * (kSplitParts + 1)];
    for (int k = 0; k <= kSplitParts; ++k)
        params[k] = k == kSplitParts ? s->t1 : s->t0 + k * (s->t1 - s->t0) / kSplitParts;
    // The span is looked up at the first inner parameter, which lies past a knot sitting right at
    // t0.
    if (list->kind == GCO_PCURVE && s->knot_span < 0) {
        const GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(list->curve);
        if (pc->kind == 'n' && pc->knots)
            find_knot_span(pc->npoints + pc->degree - 1, pc->degree, pc->knots, params[1],
                           &s->knot_span);
    }
    // All evaluations come before the allocation, so a failure leaves the segment with its old box
    // and no sub-list.
    for (int k = 0; k <= kSplitParts; ++k)
        if (eval_segment_curve(list, params[k], evals + 6 * k) != 0) return -1;
    Curve_Segment_List* sub = new (std::nothrow) Curve_Segment_List;
    if (!sub) return -1;
    *sub = Curve_Segment_List{list->curve, list->kind, 0, nullptr};
    const bool line = list->kind == GCO_STRING;
    if (fill_list(sub, kSplitParts, params, evals, line) != 0) {
        delete sub;
        return -1;
    }
    // The parent's box becomes the union of its five pieces' boxes.
    const Curve_Segment& first = sub->segments[0];
    Box3 u{{first.box_min.x, first.box_min.y, first.box_min.z},
           {first.box_max.x, first.box_max.y, first.box_max.z}};
    // The pieces start out as top segments in fill_list. Raising the level here is what keeps
    // intersect_segment_with_list from splitting them again.
    for (int k = 0; k < kSplitParts; ++k) {
        Curve_Segment& c = sub->segments[k];
        c.level = s->level + 1;
        c.knot_span = s->knot_span;
        box_add_point(c.box_min, &u);
        box_add_point(c.box_max, &u);
    }
    // The new box can differ from the old one in either direction, so a hull taken over this list
    // earlier is out of date.
    s->box_min = Vec3{u.min[0], u.min[1], u.min[2]};
    s->box_max = Vec3{u.max[0], u.max[1], u.max[2]};
    s->sub_list = sub;
    ++curve_segment_counts.splits;
    return 0;
}

int segments_may_intersect(const Curve_Segment_List* la, int ia, const Curve_Segment_List* lb,
                           int ib)
{
    const Curve_Segment& a = la->segments[ia];
    const Curve_Segment& b = lb->segments[ib];
    // Takes the planes through both ends of the other segment, square to its tangents, and asks
    // whether P0 and P1 lie strictly before both or strictly after both. For other from (0,0,0) to
    // (1,0,0) with tangent (1,0,0) and points at x = 3 and 4 the values are 3, 2, 4, 3: one side.
    // A zero value, as from a zero derivative, never separates.
    auto one_side = [](const Vec3& P0, const Vec3& P1, const Curve_Segment& other) {
        const double v[4] = {point_dot(sub(P0, other.start), other.start_deriv),
                             point_dot(sub(P0, other.end), other.end_deriv),
                             point_dot(sub(P1, other.start), other.start_deriv),
                             point_dot(sub(P1, other.end), other.end_deriv)};
        const bool neg = v[0] < 0 && v[1] < 0 && v[2] < 0 && v[3] < 0;
        const bool pos = v[0] > 0 && v[1] > 0 && v[2] > 0 && v[3] > 0;
        return neg || pos;
    };
    // Both directions have to separate before the pair is dropped; one alone still sends it to the
    // search.
    if (!one_side(a.start, a.end, b)) return 1;
    return one_side(b.start, b.end, a) ? 0 : 1;
}

namespace {

// A point of A with its derivative, and its foot on B: the unclamped foot
// parameter for the crossing function, the clamped one and its point for the
// result.
struct Probe {
    double t = 0;
    Vec3 X{0, 0, 0}, D{0, 0, 0};
    Vec3 F{0, 0, 0}; // unclamped foot
    double u = 0;    // foot parameter, clamped to window b
    Vec3 Fc{0, 0, 0};
    double d = 0; // distance from X to the clamped foot
    // The sign steers the search: where F is a perpendicular foot, a positive value means that the
    // distance falls as t grows and a negative one that it rises. A change from positive to
    // negative thus encloses a nearest point.
    double g = 0; // (F - X) . D
};

struct Search {
    const Curve_Segment_List* la;
    const Curve_Segment_List* lb;
    Param_Window wb;
    // p is the precision handed to the projections, set to 1e-5 of tol.
    double tol, p;
};

// Projects the probe's point onto B from `start` and clamps its foot to the
// window (B evaluated at the bound, the distance measured again).
int project_probe(const Search& s, double start, Probe* pr)
{
    const double P[3] = {pr->X.x, pr->X.y, pr->X.z};
    double foot[3];
    if (project_to_segment_curve(s.lb, P, s.p, start, foot, &pr->u, &pr->d) != 0) return -1;
    pr->F = v3(foot);
    // No clamping happens here: u, Fc and d describe the raw foot until clamp_probe runs.
    // search_start relies on this when it compares u with the window.
    pr->Fc = pr->F;
    pr->g = point_dot(sub(pr->F, pr->X), pr->D);
    return 0;
}

int clamp_probe(const Search& s, Probe* pr)
{
    // F and g keep the raw foot, so clamping does not disturb the sign that steers the search.
    // With a window of [0, 1], a foot at 1.3 moves to 1 and d becomes the distance to B's point
    // there. std::clamp needs lo <= hi.
    if (pr->u >= s.wb.lo && pr->u <= s.wb.hi) return 0;
    pr->u = std::clamp(pr->u, s.wb.lo, s.wb.hi);
    GCO_Generator gen{GCO_KIND_GENERATOR, static_cast<char>(s.lb->kind), s.lb->curve};
    double B[3];
    if (eval_generator_points(&gen, 1, &pr->u, 0, B) != 0) return -1;
    pr->Fc = v3(B);
    vec_distance(pr->X, pr->Fc, &pr->d);
    return 0;
}

int eval_probe(const Search& s, double t, Probe* pr)
{
    // Sets only t, X and D. The foot fields are valid after project_probe, and within the window
    // after clamp_probe, so the three run in that order.
    double out[6];
    if (eval_segment_curve(s.la, t, out) != 0) return -1;
    pr->t = t;
    pr->X = v3(out);
    pr->D = v3(out + 3);
    return 0;
}

void take(const Probe& pr, int type, Segment_Hit* hit)
{
    // Reports the foot as it stands in u and Fc, so the probe has to be clamped already or be
    // known to lie inside the window.
    hit->type = type;
    hit->t_a = pr.t;
    hit->t_b = pr.u;
    hit->point_a = pr.X;
    hit->point_b = pr.Fc;
    hit->distance = pr.d;
}

// Steps 3 to 5: the segment's first point inside window a. 1 when it decides
// the search (a result in *hit, or none), 0 to go on, -1 on failure.
int search_start(const Search& s, const Curve_Segment& a, const Curve_Segment& b,
                 const Param_Window& wa, Probe* pr, Segment_Hit* hit)
{
    // When the window opens before the segment, the stored start point and derivative serve and no
    // evaluation is needed.
    if (wa.lo > a.t0) {
        if (eval_probe(s, wa.lo, pr) != 0) return -1;
    } else {
        *pr = Probe{a.t0, a.start, a.start_deriv};
    }
    // The middle of b's range is the first guess for the projection, as no foot is known yet.
    if (project_probe(s, 0.5 * (b.t0 + b.t1), pr) != 0) return -1;
    if (pr->d < s.tol && pr->u >= s.wb.lo && pr->u <= s.wb.hi) {
        take(*pr, pr->d < 1e-13 ? SEGMENT_HIT_TOUCH : SEGMENT_HIT_NEAR, hit);
        return 1;
    }
    // The distance already grows at the first point, so the search ends without a hit; a first
    // point within tolerance has been taken just above.
    if (pr->g < 0.0) return 1;
    if (clamp_probe(s, pr) != 0) return -1;
    if (pr->d < 1e-13) {
        take(*pr, SEGMENT_HIT_TOUCH, hit);
        return 1;
    }
    return 0;
}

// Step 6 and 7: the segment's last point inside window a.
int search_end(const Search& s, const Curve_Segment& a, const Curve_Segment& b,
               const Param_Window& wa, const Probe& start, Probe* pr, Segment_Hit* hit)
{
    if (wa.hi < a.t1) {
        if (eval_probe(s, wa.hi, pr) != 0) return -1;
    } else {
        *pr = Probe{a.t1, a.end, a.end_deriv};
    }
    if (project_probe(s, 0.5 * (b.t0 + b.t1), pr) != 0 || clamp_probe(s, pr) != 0) return -1;
    if (pr->d < 1e-13) {
        take(*pr, SEGMENT_HIT_TOUCH, hit);
        return 1;
    }
    // The distance still falls at the last point, so no nearest point is enclosed and the end
    // itself is the candidate. Two zeros, as with parallel lines, show no sign change either and
    // are handled alike. Passing this test leaves start.g >= 0 and pr->g <= 0, not both zero.
    if (pr->g > 0.0 || (pr->g == 0.0 && start.g == 0.0)) {
        if (pr->d < s.tol) take(*pr, SEGMENT_HIT_END, hit);
        return 1;
    }
    return 0;
}

// Step 10: false position blended with bisection inside [t0, t1] of a.
int bracket_search(const Search& s, const Curve_Segment& a, Probe q, Probe r, Segment_Hit* hit)
{
    double lo = a.t0, hi = a.t1;
    Vec3 prev{0, 0, 0};
    for (int i = 0; i < kSearchPasses; ++i) {
        // Three quarters false position, one quarter midpoint. With lo = 0, hi = 1, q.g = 3 and
        // r.g = -1 this is 0.75 * 0.75 + 0.25 * 0.5 = 0.6875. The midpoint share keeps t at least
        // an eighth of the bracket away from both ends. The divisor stays positive because q.g >=
        // 0 and r.g <= 0 are not both zero on entry and each is replaced only by a value of its
        // own sign.
        const double t = 0.75 * (lo + q.g / (q.g - r.g) * (hi - lo)) + 0.25 * (lo + hi) / 2.0;
        Probe pr;
        if (eval_probe(s, t, &pr) != 0 || project_probe(s, 0.5 * (q.u + r.u), &pr) != 0 ||
            clamp_probe(s, &pr) != 0)
            return -1;
        if (pr.d < 1e-8) {
            take(pr, SEGMENT_HIT_TOUCH, hit);
            return 0;
        }
        const bool far = pr.d > s.tol;
        // A positive value moves the lower end and a negative one the upper, so the bracket keeps
        // enclosing the sign change.
        if (pr.g > 0.0) {
            lo = t;
            q = pr;
        } else if (pr.g < 0.0) {
            hi = t;
            r = pr;
        } else {
            if (!far) take(pr, SEGMENT_HIT_NEAR, hit);
            return 0;
        }
        // From the fourth pass on, a point of A that moved less than a hundredth of tol counts as
        // settled: for tol = 0.01 that is 1e-4. From the sixth pass on, a probe still beyond the
        // tolerance ends the search without a hit.
        if (i >= 3) {
            if (i >= 5 && far) return 0;
            const Vec3 step = sub(pr.X, prev);
            if (point_dot(step, step) < 1e-4 * s.tol * s.tol) {
                if (!far) take(pr, SEGMENT_HIT_NEAR, hit);
                return 0;
            }
        }
        prev = pr.X;
    }
    // Running out of passes is no failure: the hit just stays empty.
    return 0;
}

} // namespace

int intersect_curve_segments(const Curve_Segment_List* la, int ia, const Curve_Segment_List* lb,
                             int ib, const Param_Window& wa, const Param_Window& wb, double tol,
                             Segment_Hit* hit)
{
    *hit = Segment_Hit{};
    ++curve_segment_counts.searches;
    if (segments_may_intersect(la, ia, lb, ib) == 0) return 0;
    const Curve_Segment& a = la->segments[ia];
    const Curve_Segment& b = lb->segments[ib];
    // Stricter than the box test: a segment that only touches window a at one parameter is passed
    // over here.
    if (wa.lo >= a.t1 || a.t0 >= wa.hi) return 0;
    const Search s{la, lb, wb, tol, 1e-5 * tol};
    Probe first, last;
    int rc = search_start(s, a, b, wa, &first, hit);
    // A 1 from either end step means the search is decided, with or without a hit, and becomes 0
    // here; callers have to look at hit->type.
    if (rc != 0) return rc < 0 ? -1 : 0;
    rc = search_end(s, a, b, wa, first, &last, hit);
    if (rc != 0) return rc < 0 ? -1 : 0;
    // Both feet lie beyond the same end of b, so a crossing would belong to another segment of B,
    // which has its own pairing.
    if ((b.t0 > first.u && b.t0 > last.u) || (first.u > b.t1 && last.u > b.t1)) return 0;
    return bracket_search(s, a, first, last, hit);
}

namespace {

bool inside_window(double t, const Param_Window& w)
{
    // The window is widened by 1e-6 to allow for rounding: for [0, 1] a parameter of -5e-7 passes
    // and -2e-6 does not.
    return w.lo - 1e-6 < t && t < w.hi + 1e-6;
}

// The box of a list's segments as they stand (a split may have changed them).
Box3 list_box(const Curve_Segment_List* l)
{
    // Reads the first segment unconditionally, so the list must not be empty;
    // intersect_segment_lists checks that first.
    const Curve_Segment& f = l->segments[0];
    Box3 b{{f.box_min.x, f.box_min.y, f.box_min.z}, {f.box_max.x, f.box_max.y, f.box_max.z}};
    for (int i = 1; i < l->count; ++i) {
        box_add_point(l->segments[i].box_min, &b);
        box_add_point(l->segments[i].box_max, &b);
    }
    return b;
}

bool box_near(const Curve_Segment& s, const Box3& b, double tol)
{
    // Uses the same comparisons as segment_boxes_overlap. The hull contains each of B's boxes, so
    // a segment refused here would also fail every pair test; changing one test without the other
    // breaks that.
    for (int q = 0; q < 3; ++q)
        if (!(s.box_min[q] <= b.max[q] + tol) || !(b.min[q] - tol <= s.box_max[q])) return false;
    return true;
}

} // namespace

int intersect_segment_with_list(Curve_Segment_List* la, int index, Curve_Segment_List* lb,
                                const Param_Window& wa, const Param_Window& wb, double tol)
{
    Curve_Segment* a = &la->segments[index];
    if (a->hit) return 0;
    for (int j = 0; j < lb->count; ++j) {
        Curve_Segment* b = &lb->segments[j];
        if (segment_boxes_overlap(a, b, wa, wb, tol) == 0) continue;
        // Splitting replaces a's box, so the pairs that follow in this loop are tested against the
        // new one.
        if (a->level == SEGMENT_TOP_LEVEL && split_curve_segment(la, index) != 0) return -1;
        if (b->level == SEGMENT_TOP_LEVEL && split_curve_segment(lb, j) != 0) return -1;
        if (a->level == SEGMENT_TOP_LEVEL && b->level == SEGMENT_TOP_LEVEL) {
            // Hits of this call are stored in a->sub_list, not on a itself, and the walk goes on
            // to the next segment of B. Sub-segments are not split again, so the recursion ends
            // one level down.
            intersect_segment_lists(a->sub_list, b->sub_list, wa, wb, tol);
            continue;
        }
        if (a->level != SEGMENT_SUB_LEVEL || b->level != SEGMENT_SUB_LEVEL) continue;
        Segment_Hit found;
        // A failed search counts as no hit for this pair, and the walk continues with the next
        // segment of B.
        if (intersect_curve_segments(la, index, lb, j, wa, wb, tol, &found) != 0 ||
            found.type <= SEGMENT_NO_HIT || !inside_window(found.t_a, wa) ||
            !inside_window(found.t_b, wb))
            continue;
        // The first accepted hit in B's order is kept, not the nearest one. The segment owns the
        // copy.
        a->hit = new (std::nothrow) Segment_Hit(found);
        if (!a->hit) return -1;
        a->hit->other_curve = -1;
        return 1;
    }
    return 0;
}

int intersect_segment_lists(Curve_Segment_List* la, Curve_Segment_List* lb, const Param_Window& wa,
                            const Param_Window& wb, double tol)
{
    if (!la || !lb || lb->count < 1) return 0;
    // A segment apart from the box of all of B's segments meets none of them:
    // it is passed over without a test per pair. A split gives its segment a
    // new box, so the hull is taken again after one.
    Box3 hull = list_box(lb);
    for (int i = 0; i < la->count; ++i) {
        if (la->segments[i].hit || !box_near(la->segments[i], hull, tol)) continue;
        const long long splits = curve_segment_counts.splits;
        intersect_segment_with_list(la, i, lb, wa, wb, tol);
        if (curve_segment_counts.splits != splits) hull = list_box(lb);
    }
    return 0;
}
