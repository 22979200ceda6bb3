/*
 * Finds the parameters at which two edge curves that meet at a vertex part beyond a tolerance, and
 * separately turns segment hits into face attributes. find_shared_vertex_separation compares the
 * end derivatives, then goes from the special methods to the general ones until one returns 0.
 * Methods that measure one curve against the other are tried both ways round, with the two outputs
 * swapped to match. report_face_intersections walks a segment list with its sub-lists and marks
 * handled hits in the lists themselves, so a later call passes over them.
 */
#include "geometry/brep/face_self_intersection.h"

#include <cmath>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

constexpr int kBisections = 5;
constexpr int kBisectionAttempts = 5;

Vec3 sub(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

bool at_start(int end)
{
    return end == SHARED_AT_START;
}

// A curve's end at the shared vertex: parameter, point and derivative.
struct Curve_End {
    double t;
    Vec3 P, D;
};

// The derivative follows rising parameter at both ends, so at a curve's end it points away from
// the curve; find_shared_vertex_separation corrects for this with sigma. The list must hold at
// least one segment.
Curve_End end_of(const Curve_Segment_List* l, int end)
{
    if (at_start(end)) {
        const Curve_Segment& s = l->segments[0];
        return Curve_End{s.t0, s.start, s.start_deriv};
    }
    const Curve_Segment& s = l->segments[l->count - 1];
    return Curve_End{s.t1, s.end, s.end_deriv};
}

// A point's foot on a list's curve at precision p.
struct Foot {
    double t = 0, d = 0;
    Vec3 F{0, 0, 0};
};

int foot_on(const Curve_Segment_List* l, const Vec3& Q, double p, Foot* f)
{
    const double q[3] = {Q.x, Q.y, Q.z};
    double F[3];
    if (project_point_to_curve_by_kind(l->curve, l->kind, q, p, F, &f->t, &f->d) != 0) return -1;
    f->F = Vec3{F[0], F[1], F[2]};
    return 0;
}

bool strictly_inside(double t, double lo, double hi)
{
    return t > lo && t < hi;
}

} // namespace

int tangent_lines_crossing(const Vec3& pa, const Vec3& da, const Vec3& pb, const Vec3& db,
                           double tol, const Curve_Segment_List* la, const Curve_Segment_List* lb,
                           double* t_a, double* t_b, int* code)
{
    *code = SEPARATION_NONE;
    const double P1[3] = {pa.x, pa.y, pa.z}, D1[3] = {da.x, da.y, da.z};
    const double P2[3] = {pb.x, pb.y, pb.z}, D2[3] = {db.x, db.y, db.z};
    double alpha, beta, X[3];
    if (intersect_lines_3d(P1, D1, P2, D2, &alpha, &beta, X) != 1 || !(alpha > 0.0) ||
        !(beta > 0.0))
        return 0;
    // Squared lengths are compared to avoid square roots. With tol 0.01, q is 0.000025, the square
    // of 0.005. The crossing is dropped only when it is that close to both points; being close to
    // one is not enough.
    const double q = 0.25 * tol * tol;
    if (q > alpha * alpha * point_dot(da, da) && q > beta * beta * point_dot(db, db)) return 0;
    Foot fa, fb;
    const Vec3 C{X[0], X[1], X[2]};
    // The crossing lies on the tangents, not on the curves, so its feet on the real curves decide
    // whether it counts and supply the parameters returned.
    if (foot_on(la, C, 1e-4, &fa) != 0 || foot_on(lb, C, 1e-4, &fb) != 0) return -1;
    const bool in_a = strictly_inside(fa.t, la->segments[0].t0, la->segments[la->count - 1].t1);
    const bool in_b = strictly_inside(fb.t, lb->segments[0].t0, lb->segments[lb->count - 1].t1);
    if (in_a && in_b && fa.d < tol && fb.d < tol) {
        *code = SEPARATION_FOUND;
        *t_a = fa.t;
        *t_b = fb.t;
    }
    return 0;
}

int line_separation_point(const Curve_Segment_List* la, const Curve_Segment_List* lb, int end_a,
                          double tol, const Param_Window& wb, double* t_a, double* t_b, int* code)
{
    const Curve_Segment& s = la->segments[0];
    const Vec3 Q = at_start(end_a) ? s.end : s.start;
    // The window gets slack of a thousandth of its length on either side: 0.01 for a window from 0
    // to 10.
    const double p = 1e-5 * tol, m = 0.001 * (wb.hi - wb.lo);
    Foot f;
    if (foot_on(lb, Q, p, &f) != 0 || !strictly_inside(f.t, wb.lo - m, wb.hi + m)) return -1;
    const double gap = vec_length(sub(Q, f.F));
    if (!(gap > 0.0)) return -1;
    // With both pieces straight from a common vertex, the distance to B grows in proportion along
    // A, reaching gap at the far point. With tol 0.01 and gap 0.5 the fraction is 0.0202, so a
    // piece from 0 to 10 gives t = 0.202 from the start or 9.798 from the end. The factor 1.01
    // puts the point just beyond tol.
    const double frac = 1.01 * tol / gap;
    const double t = at_start(end_a) ? s.t0 + frac * (s.t1 - s.t0) : s.t1 + frac * (s.t0 - s.t1);
    const double along = (t - s.t0) / (s.t1 - s.t0);
    const Vec3 P{s.start.x + along * (s.end.x - s.start.x),
                 s.start.y + along * (s.end.y - s.start.y),
                 s.start.z + along * (s.end.z - s.start.z)};
    if (foot_on(lb, P, p, &f) != 0) return -1;
    *t_a = t;
    *t_b = f.t;
    *code = SEPARATION_FOUND;
    return 0;
}

namespace {

// A's point at a parameter; false when it cannot be evaluated.
bool point_of(const Curve_Segment_List* l, double t, Vec3* P)
{
    double out[6];
    if (eval_segment_curve(l, t, out) != 0) return false;
    *P = Vec3{out[0], out[1], out[2]};
    return true;
}

// The samples between A's ends, from the shared end outwards: the segment
// junctions, or four points of a lone segment (on its chord when it cannot be
// evaluated).
void walk_samples(const Curve_Segment_List* l, int end, std::vector<double>* t,
                  std::vector<Vec3>* P)
{
    // The far end is left out, as curve_separation_point measures it itself. Three segments give
    // the ends of segments 0 and 1 from the start, or the starts of segments 2 and 1 from the end.
    if (l->count >= 2) {
        for (int k = 0; k < l->count - 1; ++k) {
            const Curve_Segment& s = at_start(end) ? l->segments[k] : l->segments[l->count - 1 - k];
            t->push_back(at_start(end) ? s.t1 : s.t0);
            P->push_back(at_start(end) ? s.end : s.start);
        }
        return;
    }
    const Curve_Segment& s = l->segments[0];
    // A segment from 0 to 10 is sampled at 2, 4, 6, 8 from its start, or at 8, 6, 4, 2 from its
    // end.
    for (int k = 1; k <= 4; ++k) {
        const double f = at_start(end) ? 0.2 * k : 1.0 - 0.2 * k;
        const double tt = s.t0 + f * (s.t1 - s.t0);
        Vec3 Q;
        if (!point_of(l, tt, &Q))
            Q = Vec3{s.start.x + f * (s.end.x - s.start.x), s.start.y + f * (s.end.y - s.start.y),
                     s.start.z + f * (s.end.z - s.start.z)};
        t->push_back(tt);
        P->push_back(Q);
    }
}

// Bisection between the last parameter within tol and the first beyond it;
// the outer point's parameters stay in t_a, t_b.
void bisect_separation(const Curve_Segment_List* la, const Curve_Segment_List* lb, double tol,
                       double inner, double outer, double* t_a, double* t_b)
{
    const double p = 1e-5 * tol;
    // The caller has already stored the outer point in t_a and t_b, so they stay usable even if no
    // step succeeds. Inner is the greater parameter when the shared vertex is at A's end.
    for (int k = 0; k < kBisections; ++k) {
        double t = 0.5 * (inner + outer);
        Foot f;
        bool ok = false;
        for (int attempt = 0; attempt < kBisectionAttempts && !ok; ++attempt) {
            Vec3 P;
            ok = point_of(la, t, &P) && foot_on(lb, P, p, &f) == 0;
            // A midpoint that cannot be evaluated or projected is pulled towards the inner side:
            // for a bracket from 0 to 1 the tries are 0.5, 0.25, 0.125, 0.0625 and 0.03125.
            if (!ok) t = 0.5 * (t + inner);
        }
        if (!ok) return;
        if (f.d < tol) {
            inner = t;
        } else {
            outer = t;
            *t_a = t;
            *t_b = f.t;
        }
    }
}

} // namespace

int curve_separation_point(const Curve_Segment_List* la, const Curve_Segment_List* lb, int end_a,
                           double tol, const Param_Window& wb, double* t_a, double* t_b, int* code)
{
    const double p = 1e-5 * tol, m = 0.001 * (wb.hi - wb.lo);
    const Curve_End near_end = end_of(la, end_a);
    const Curve_End far_end = end_of(la, at_start(end_a) ? SHARED_AT_END : SHARED_AT_START);
    Foot f;
    if (foot_on(lb, near_end.P, p, &f) != 0) return -1;
    *code = SEPARATION_END_APART;
    if (f.d > tol) {
        *t_a = near_end.t;
        *t_b = f.t;
        return 0;
    }
    // A -1 from here leaves the code at SEPARATION_END_APART although the near end is within tol;
    // find_shared_vertex_separation relies on that to tell this failure from a failed first
    // projection.
    if (foot_on(lb, far_end.P, p, &f) != 0 || !strictly_inside(f.t, wb.lo - m, wb.hi + m))
        return -1;
    bool outer_found = f.d >= tol;
    if (outer_found) {
        *t_a = far_end.t;
        *t_b = f.t;
    }
    double inner = near_end.t, outer = far_end.t;
    std::vector<double> ts;
    std::vector<Vec3> ps;
    walk_samples(la, end_a, &ts, &ps);
    for (size_t k = 0; k < ts.size(); ++k) {
        if (foot_on(lb, ps[k], p, &f) != 0) continue;
        if (f.d <= tol) {
            inner = ts[k];
            continue;
        }
        // The walk stops at the first sample beyond tol, even if the curves come together again
        // later. With tol 0.01 and distances 0.002, 0.006 and 0.015 at 2, 4 and 6, the bracket
        // becomes 4 to 6.
        outer_found = true;
        outer = ts[k];
        *t_a = ts[k];
        *t_b = f.t;
        break;
    }
    // No point was beyond tol, so t_a and t_b stay as the caller set them.
    if (!outer_found) {
        *code = SEPARATION_ALONG;
        return 0;
    }
    bisect_separation(la, lb, tol, inner, outer, t_a, t_b);
    *code = SEPARATION_FOUND;
    return 0;
}

namespace {

// The last resort: the segment ends of l walked inward from the shared end,
// the first beyond tol of the other curve. 0 with its parameters (t_self the
// end's own, t_other its foot's), -1 when none is.
int walk_segment_ends(const Curve_Segment_List* l, const Curve_Segment_List* other, int end,
                      double tol, double* t_self, double* t_other)
{
    const double p = 1e-5 * tol;
    // From the end, the walk begins at the last junction, since the last segment's own end is the
    // shared vertex: four segments are tried as 2, 1, 0. A lone segment leaves first at -1 and the
    // search fails.
    const int first = at_start(end) ? 0 : l->count - 2;
    const int last = at_start(end) ? l->count - 1 : 0;
    const int step = at_start(end) ? 1 : -1;
    if (first < 0 || l->count < 1) return -1;
    for (int k = first; step > 0 ? k <= last : k >= last; k += step) {
        Foot f;
        if (foot_on(other, l->segments[k].end, p, &f) != 0 || f.d <= tol) continue;
        *t_self = l->segments[k].t1;
        *t_other = f.t;
        return 0;
    }
    return -1;
}

} // namespace

int find_shared_vertex_separation(const Curve_Segment_List* la, const Curve_Segment_List* lb,
                                  int end_a, int end_b, double tol, const Param_Window& wa,
                                  const Param_Window& wb, double* t_a, double* t_b, int* code)
{
    *code = SEPARATION_NONE;
    if (!la || !lb || la->count < 1 || lb->count < 1) return -1;
    const Curve_End A = end_of(la, end_a), B = end_of(lb, end_b);
    // Sigma flips the sign when one curve starts at the vertex and the other ends there, so a
    // positive product means they leave it less than 90 degrees apart. If A starts with (1, 0, 0)
    // and B ends with (-1, 0.1, 0), the dot product -1 times sigma -1 gives 1, a narrow angle.
    const double sigma = at_start(end_a) == at_start(end_b) ? 1.0 : -1.0;
    if (sigma * point_dot(A.D, B.D) <= 0.0) {
        if (sigma * point_dot(sub(B.P, A.P), A.D) > 1e-6 &&
            sigma * point_dot(sub(A.P, B.P), B.D) > 1e-6)
            tangent_lines_crossing(A.P, A.D, B.P, B.D, tol, la, lb, t_a, t_b, code);
        return 0;
    }
    if (la->kind == GCO_STRING && lb->kind == GCO_STRING) {
        if (line_separation_point(la, lb, end_a, tol, wb, t_a, t_b, code) == 0) return 0;
        // The lists trade places, so the window, the end and the two outputs must trade places
        // too; otherwise A's parameter would be stored as B's.
        if (line_separation_point(lb, la, end_b, tol, wa, t_b, t_a, code) == 0) return 0;
    }
    *code = SEPARATION_NONE;
    if (curve_separation_point(la, lb, end_a, tol, wb, t_a, t_b, code) == 0) return 0;
    const int code_a = *code;
    *code = SEPARATION_NONE;
    if (curve_separation_point(lb, la, end_b, tol, wa, t_b, t_a, code) == 0) return 0;
    const int code_b = *code;
    *code = SEPARATION_NONE;
    // Reached after both walks failed. The saved code says that the near end was within tol but
    // the far end did not fit, so the segment ends between are still worth trying. No window is
    // checked here.
    if (code_a == SEPARATION_END_APART && walk_segment_ends(la, lb, end_a, tol, t_a, t_b) == 0) {
        *code = SEPARATION_FOUND;
        return 0;
    }
    if (code_b == SEPARATION_END_APART && walk_segment_ends(lb, la, end_b, tol, t_b, t_a) == 0) {
        *code = SEPARATION_FOUND;
        return 0;
    }
    return -1;
}

namespace {

// The face's attribute rows of a code holding n doubles; none unless the
// slot's attribute record passes the structure check.
std::vector<GCO_Attribute*> double_rows(GCO_Data& slot, int code, int n)
{
    std::vector<GCO_Attribute*> rows;
    if (check_gco_structure(GCO_KIND_ATTRIBUTES, &slot.attributes) != 0) return rows;
    GCO_Attributes* list = slot.attributes;
    for (int r = 0; list->rows && r < list->count; ++r) {
        GCO_Attribute& row = list->rows[r];
        // The exact value count lets callers index the values directly. The pointers lead into the
        // face's own rows, so a write through them changes the attribute.
        if (row.code == code && row.value_type == 'd' && row.nvalues == n && row.values)
            rows.push_back(&row);
    }
    return rows;
}

void report_touch(GCO_Block* block, int face_id, int a_id, int b_id, const Segment_Hit& h,
                  double tol)
{
    for (GCO_Attribute* row : double_rows(block->gco_data[face_id], FACE_SELF_INTERSECT_CODE,
                                          FACE_SELF_INTERSECT_VALUES)) {
        const Vec3 P{row->values[2].d, row->values[3].d, row->values[4].d};
        // Only the points are compared, not the curve ids, so touches of several pairs at one spot
        // leave a single attribute.
        if (vec_length(sub(P, h.point_a)) < tol) return;
    }
    const double v[FACE_SELF_INTERSECT_VALUES] = {double(a_id), double(b_id), h.point_a.x,
                                                  h.point_a.y, h.point_a.z};
    add_named_double_array_attribute(block->gco_data, face_id, FACE_SELF_INTERSECT_CODE,
                                     FACE_SELF_INTERSECT_NAME, FACE_SELF_INTERSECT_VALUES, v);
}

void report_gap(GCO_Block* block, int face_id, int a_id, int b_id, const Segment_Hit& h)
{
    bool found = false;
    for (GCO_Attribute* row :
         double_rows(block->gco_data[face_id], FACE_MIN_WIDTH_CODE, FACE_MIN_WIDTH_VALUES)) {
        const int i0 = static_cast<int>(row->values[0].d), i1 = static_cast<int>(row->values[1].d);
        if (!((i0 == a_id && i1 == b_id) || (i0 == b_id && i1 == a_id))) continue;
        found = true;
        // A stored 0.8 gives way to 0.5 but not to 0.9; an equal distance keeps the old values.
        if (!(row->values[2].d > h.distance)) continue;
        const double v[7] = {h.distance,  h.point_a.x, h.point_a.y, h.point_a.z,
                             h.point_b.x, h.point_b.y, h.point_b.z};
        for (int k = 0; k < 7; ++k) row->values[2 + k].d = v[k];
    }
    // A matching row that was already narrower also counts as found, so the pair gets no second
    // row.
    if (found) return;
    const double v[FACE_MIN_WIDTH_VALUES] = {double(a_id), double(b_id), h.distance,
                                             h.point_a.x,  h.point_a.y,  h.point_a.z,
                                             h.point_b.x,  h.point_b.y,  h.point_b.z};
    add_named_double_array_attribute(block->gco_data, face_id, FACE_MIN_WIDTH_CODE,
                                     FACE_MIN_WIDTH_NAME, FACE_MIN_WIDTH_VALUES, v);
}

// Holds what stays the same through the recursion of report_list. Shared flags 0 and 2 belong to
// curve A, 1 and 3 to curve B.
struct Report {
    int shared[4]; // start a, start b, end a, end b
    Param_Window wa, wb;
    GCO_Block* block;
    int face_id, a_id, b_id;
    double tol;
};

bool near_shared_end(const Report& r, const Segment_Hit& h)
{
    // With a window from 0 to 10 the margin is 0.2, so a hit at 0.15 is dropped if A's start is
    // shared. Nearness on either curve is enough.
    const double wa = 0.02 * (r.wa.hi - r.wa.lo), wb = 0.02 * (r.wb.hi - r.wb.lo);
    return (r.shared[0] && std::fabs(h.t_a - r.wa.lo) < wa) ||
           (r.shared[2] && std::fabs(h.t_a - r.wa.hi) < wa) ||
           (r.shared[1] && std::fabs(h.t_b - r.wb.lo) < wb) ||
           (r.shared[3] && std::fabs(h.t_b - r.wb.hi) < wb);
}

void report_list(Curve_Segment_List* l, const Report& r)
{
    for (int i = 0; l && i < l->count; ++i) {
        Curve_Segment& s = l->segments[i];
        if (!s.hit) {
            if (s.sub_list) report_list(s.sub_list, r);
            continue;
        }
        Segment_Hit& h = *s.hit;
        // A value of 0 or more marks a hit already handled. The mark is set before the type is
        // decided, so discarded hits are not looked at again either.
        if (h.other_curve >= 0) continue;
        h.other_curve = r.b_id;
        if (near_shared_end(r, h)) h.type = SEGMENT_HIT_END;
        if (h.type == SEGMENT_HIT_TOUCH)
            report_touch(r.block, r.face_id, r.a_id, r.b_id, h, r.tol);
        else if (h.type == SEGMENT_HIT_NEAR)
            report_gap(r.block, r.face_id, r.a_id, r.b_id, h);
    }
}

} // namespace

int report_face_intersections(Curve_Segment_List* la, int start_a_shared, int start_b_shared,
                              int end_a_shared, int end_b_shared, const Param_Window& wa,
                              const Param_Window& wb, GCO_Block* block, int face_id, int curve_a_id,
                              int curve_b_id, double tol)
{
    // Without a valid face there is nowhere to write; the hits stay unmarked, and the answer is
    // still 0.
    if (!block || !block->gco_data || face_id < 0 || face_id >= block->num_ents) return 0;
    const Report r{{start_a_shared, start_b_shared, end_a_shared, end_b_shared},
                   wa,
                   wb,
                   block,
                   face_id,
                   curve_a_id,
                   curve_b_id,
                   tol};
    report_list(la, r);
    return 0;
}
