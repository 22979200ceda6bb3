/*
 * Turns a pcurve edge on a surface into a (u,v) pcurve and gives the edge's end points in the
 * direction of its use. Surfaces without degenerate sides go straight to the general fit. On the
 * others the edge is sampled, inverted onto the surface and first tried as a straight line along a
 * boundary iso line; if that does not hold, a cubic fit samples it afresh. That fit works in
 * passes: sample, get (u,v) derivatives, build one Bezier segment per interval, check in space,
 * divide the failed intervals. Both routes share the surface frame, the sampling and the final
 * reversal.
 */
#include "parasolid/prep/readback_faces/readback_edge_curves.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/edge_fit_degenerate.h"
#include "geometry/edge_curves/edge_uv_derivs.h"
#include "geometry/edge_curves/uv_snap.h"
#include "geometry/edge_curves/uv_unwrap.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "runtime/messages.h"

namespace {

constexpr double ISO_LINE_TOL = 1e-4;
constexpr double CORNER_TOL = 5e-5;
constexpr double MARCH_TOL = 5e-6;
constexpr double FIRST_SNAP_TOL = 1e-4;
constexpr double FIT_SNAP_TOL = 1e-5;
constexpr double START_TOL = 1.0;
// Serves both as the number of parts an interval is sampled in and as the samples per Bezier
// segment. The two must stay equal: otherwise segment k would no longer cover interval k and the
// failure flags would refine the wrong intervals.
constexpr int SPLIT = 4;
constexpr int MAX_PASSES = 12;
constexpr int MAX_INTERVALS_PER_KNOT = 128;
// In units of the curve parameter. A sample that would have to slide this far or further along the
// fitted curve fails its segment without any iteration.
constexpr double MAX_CORRECTION = 0.01;

const GCO_Pcurve* pcurve_at(GCO_Data* slots, int id)
{
    if (slots[id].header == nullptr || slots[id].header->entity_type != GCO_PCURVE) return nullptr;
    return static_cast<const GCO_Pcurve*>(slots[id].entity);
}

bool is_type(GCO_Data* slots, int id, int type)
{
    return slots[id].header != nullptr && slots[id].header->entity_type == type;
}

// The curve's distinct knot values.
std::vector<double> distinct_knots(const GCO_Pcurve* pc)
{
    // The knot list carries no extra knot at either end: a cubic with 6 points has 6 + 3 - 1 = 8
    // knots. A null result below becomes an empty list.
    const int n = pc->npoints + pc->degree - 1;
    int count = 0;
    double* v = distinct_knot_values(pc->knots, n, 1, &count);
    std::vector<double> out(v, v + (v != nullptr ? count : 0));
    std::free(v);
    return out;
}

// Every interval of the list split into parts.
std::vector<double> split_intervals(const std::vector<double>& values, int parts)
{
    // m values become (m - 1) * parts + 1 values: 0 and 1 in 4 parts give 0, 0.25, 0.5, 0.75, 1.
    // The last value is copied, not computed, so the end of the range stays exact.
    std::vector<double> out;
    for (size_t i = 0; i + 1 < values.size(); ++i)
        for (int k = 0; k < parts; ++k)
            out.push_back(values[i] + (values[i + 1] - values[i]) * k / parts);
    if (!values.empty()) out.push_back(values.back());
    return out;
}

// The samples of the curve at the parameters, inverted onto the surface.
struct Samples {
    std::vector<double> t, curve, surface, uv; // 1, 6, 9, 2 doubles a sample
    int n() const { return static_cast<int>(t.size()); }
};

// Inverted from the middle: the second half forwards, the first half backwards.
int invert_from_middle(GCO_Data* slots, int surface_id, Samples* s)
{
    // The ends of an edge may lie on a degenerate side, where one parameter is undetermined, so a
    // march should not start there. With 13 samples mid is 6: samples 6 to 12 are marched
    // forwards, then 6 to 0 backwards.
    const int n = s->n(), mid = n / 2;
    std::vector<double> pts(3 * n);
    for (int i = 0; i < n; ++i) std::copy(&s->curve[6 * i], &s->curve[6 * i] + 3, &pts[3 * i]);
    s->surface.assign(9 * n, 0.0);
    s->uv.assign(2 * n, 0.0);
    if (invert_point_list_marching(&pts[3 * mid], n - mid, slots, surface_id, MARCH_TOL,
                                   &s->surface[9 * mid], &s->uv[2 * mid]) != 0)
        return -1;
    // The backward run needs its own buffers because its points are in reverse order; result k
    // belongs to sample mid - k. The middle sample is inverted in both runs and keeps the backward
    // result.
    std::vector<double> back, back_s(9 * (mid + 1)), back_uv(2 * (mid + 1));
    for (int i = mid; i >= 0; --i) back.insert(back.end(), &pts[3 * i], &pts[3 * i] + 3);
    if (invert_point_list_marching(back.data(), mid + 1, slots, surface_id, MARCH_TOL,
                                   back_s.data(), back_uv.data()) != 0)
        return -1;
    for (int k = 0; k <= mid; ++k) {
        const int i = mid - k;
        std::copy(&back_s[9 * k], &back_s[9 * k] + 9, &s->surface[9 * i]);
        std::copy(&back_uv[2 * k], &back_uv[2 * k] + 2, &s->uv[2 * i]);
    }
    return 0;
}

// What both methods know of the surface.
struct Surface_Frame {
    // cu and cv tell which sides of that direction are degenerate, as iso_line reads them: 1 the
    // low side, 2 the high side, 3 both; 0 means none. degenerate_box goes with these codes, box
    // with the closed flags uc and vc.
    int cu = 0, cv = 0, uc = 0, vc = 0;
    UvBox degenerate_box{}, box{};
    bool plane = false;
};

void surface_frame(GCO_Data* slots, int surface_id, Surface_Frame* f)
{
    surface_degenerate_flags_default(slots, surface_id, &f->cu, &f->cv, &f->degenerate_box);
    check_surface_closed(slots, surface_id, &f->uc, &f->vc, &f->box);
    if (is_type(slots, surface_id, GCO_PSURFACE)) {
        // The closed flags are written into the stored psurface too, so building a frame changes
        // the record in the slot and not just the local struct.
        GCO_Psurface* ps = static_cast<GCO_Psurface*>(slots[surface_id].entity);
        ps->uclosed = static_cast<int16_t>(f->uc);
        ps->vclosed = static_cast<int16_t>(f->vc);
    }
    f->plane = is_type(slots, surface_id, GCO_PLANE);
}

int take_samples(GCO_Data* slots, int surface_id, int curve_id, const Surface_Frame& f, double snap,
                 Samples* s)
{
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slots[curve_id].entity);
    s->curve.assign(6 * s->t.size(), 0.0);
    if (eval_pcurve_derivs_by_kind(pc, s->n(), s->t.data(), 0, s->curve.data()) != 0) return -1;
    if (invert_from_middle(slots, surface_id, s) != 0) return -1;
    // Unwrapping comes before snapping, so that the jump at a seam is gone and the samples run
    // continuously when they are pulled onto the sides of the box. Planes are not snapped.
    if (f.uc || f.vc) unwrap_closed_uv_values(s->uv.data(), s->n(), f.uc, f.vc, f.box);
    if (!f.plane) snap_uv_samples_to_box(s->uv.data(), s->surface.data(), s->n(), snap, f.box);
    return 0;
}

GCO_Pcurve* uv_line(double u0, double v0, double u1, double v1)
{
    // Control points are (u, v, 0, weight 1). Degree 1 with two points needs 2 + 1 - 1 = 2 knots,
    // so the line runs from parameter 0 to 1.
    const double pts[8] = {u0, v0, 0, 1, u1, v1, 0, 1};
    const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
    return create_pcurve(GCO_PCURVE_NURBS, 1, 2, pts, knots, origin, 0, extents, 0, 0, 0, 1, 0);
}

// The straight line of an edge along the boundary iso line of the free parameter (index f of
// (u, v)) at value W, with its ends on degenerate corners; null when an end is off the line.
// code: the degenerate code of the free direction's sides.
GCO_Pcurve* iso_line(const Samples& s, int f, double W, double low, double high, int code,
                     const bool near[4])
{
    const int n = s.n(), k = 1 - f; // k: the fixed coordinate
    // The direction is read from samples 4 and 5, clear of the start, where a degenerate side can
    // spoil the parameters. At least six samples are therefore required.
    const bool rising = s.uv[2 * 5 + f] > s.uv[2 * 4 + f];
    double a[2] = {s.uv[0], s.uv[1]}, b[2] = {s.uv[2 * (n - 1)], s.uv[2 * (n - 1) + 1]};
    bool a_set = false, b_set = false;
    // near: S0~C0, S0~C1, S1~C0, S1~C1.
    if (rising) {
        // A degenerate side is a single point in space, so an end that meets its corner lies on
        // the side whatever fixed coordinate the inversion returned; W replaces it. With f = 1, W
        // = 0, v from 0 to 2, code 3 and a rising edge from S0 to S1, the line goes from (0, 0) to
        // (0, 2).
        if ((code == 1 || code == 3) && near[0]) a[f] = low, a[k] = W, a_set = true;
        if ((code == 2 || code == 3) && near[3]) b[f] = high, b[k] = W, b_set = true;
    } else {
        if ((code == 2 || code == 3) && near[2]) a[f] = high, a[k] = W, a_set = true;
        if ((code == 1 || code == 3) && near[1]) b[f] = low, b[k] = W, b_set = true;
    }
    // An end that was not put on a corner has to lie on the iso line by itself; otherwise the edge
    // only runs along the line in its middle part and is left to the cubic fit.
    if (!a_set && std::fabs(a[k] - W) > ISO_LINE_TOL) return nullptr;
    if (!b_set && std::fabs(b[k] - W) > ISO_LINE_TOL) return nullptr;
    return uv_line(a[0], a[1], b[0], b[1]);
}

// The value of the fixed coordinate k at which every sample but four at each end lies.
bool on_iso_value(const Samples& s, int k, double W)
{
    // Four samples at each end are left out because the fixed coordinate is poorly determined near
    // a degenerate side. The test means something only from 9 samples on; with fewer the loop is
    // empty and the answer is true.
    for (int i = 4; i < s.n() - 4; ++i)
        if (std::fabs(s.uv[2 * i + k] - W) > ISO_LINE_TOL) return false;
    return true;
}

GCO_Pcurve* boundary_iso_line(const Samples& s, const Surface_Frame& fr, const bool near[4])
{
    const UvBox& b = fr.box;
    // Where a v side is degenerate, the lines of constant u run into it, so only those are tried.
    // Once the samples lie on one side, a null from iso_line is final: the opposite side is not
    // tried.
    if (fr.cv >= 1) { // constant u, v free
        for (double U : {b.umin, b.umax})
            if (on_iso_value(s, 0, U)) return iso_line(s, 1, U, b.vmin, b.vmax, fr.cv, near);
        return nullptr;
    }
    for (double V : {b.vmin, b.vmax})
        if (on_iso_value(s, 1, V)) return iso_line(s, 0, V, b.umin, b.umax, fr.cu, near);
    return nullptr;
}

void finish_use(int direction, const double* c0, const double* c1, GCO_Pcurve** out, double* ends)
{
    // c0 and c1 come in curve direction. The pcurve is reversed and the points are swapped
    // together, so that ends always begins where the returned (u,v) curve begins.
    if (direction <= 0) {
        reverse_pcurve(out);
        std::copy(c1, c1 + 3, ends);
        std::copy(c0, c0 + 3, ends + 3);
    } else {
        std::copy(c0, c0 + 3, ends);
        std::copy(c1, c1 + 3, ends + 3);
    }
}

} // namespace

int create_face_edge_curves_ps(GCO_Data* slots, int surface_id, int curve_id, int direction,
                               double* ends, GCO_Pcurve** out)
{
    *out = nullptr;
    const GCO_Pcurve* pc = pcurve_at(slots, curve_id);
    if (pc == nullptr) return -1;
    Surface_Frame fr;
    surface_frame(slots, surface_id, &fr);
    if (fr.cu == 0 && fr.cv == 0) {
        // A temporary block header over the caller's slots, for a function that takes a block. Its
        // counts just cover both ids: surface 7 and curve 12 give 13.
        GCO_Block view{slots, std::max(surface_id, curve_id) + 1,
                       std::max(surface_id, curve_id) + 1, 0};
        return fit_edge_curve_from_pcurve(&view, surface_id, curve_id, direction, ends, out);
    }
    double corners[6], c[6];
    // Two opposite corners are enough: a degenerate side is the same point along its whole length,
    // so the low corner stands for a degenerate low side and the high corner for a degenerate high
    // side.
    const double uv[4] = {fr.box.umin, fr.box.vmin, fr.box.umax, fr.box.vmax};
    const double t01[2] = {0, 1};
    if (eval_surface_pts(slots, surface_id, 2, uv, corners) != 0) {
        print_error_message("Error in evaluation of surface\n");
        return -1;
    }
    if (eval_curve_pts(slots, curve_id, 2, t01, 1, c) != 0) {
        print_error_message("Error in evaluation of edge curve end points\n");
        return -1;
    }
    auto close = [](const double* a, const double* b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]) < CORNER_TOL;
    };
    const bool near[4] = {close(corners, c), close(corners, c + 3), close(corners + 3, c),
                          close(corners + 3, c + 3)};
    std::vector<double> knots = distinct_knots(pc);
    // A single knot span would give 5 samples and leave on_iso_value nothing to test. Cut in 3
    // first, it gives 3 * 4 + 1 = 13 samples, of which 4 to 8 are tested.
    if (knots.size() == 2) knots = split_intervals(knots, 3);
    Samples s;
    s.t = split_intervals(knots, SPLIT);
    if (take_samples(slots, surface_id, curve_id, fr, FIRST_SNAP_TOL, &s) != 0) return -1;
    *out = boundary_iso_line(s, fr, near);
    if (*out == nullptr)
        return fit_degenerate_face_edge_curve(slots, surface_id, curve_id, direction, ends, out);
    finish_use(direction, c, c + 3, out, ends);
    return 0;
}

namespace {

// One Bezier segment's control polygon (u, v, w) and whether its end derivatives were
// extrapolated.
struct Segment {
    double B[4][2];
    // One flag for both ends and both coordinates. It makes check_sample take its direction from
    // the Bezier itself instead of the sampled derivative.
    bool extrapolated = false;
};

// Start (or end) derivative: extrapolated from the next two samples where the first step jumps.
void end_derivative(const double* dq, int a, int b, int c, double out[2], bool* extrapolated)
{
    for (int k = 0; k < 2; ++k) {
        // The two coordinates are judged separately. Derivatives 10, 3, 2 have steps -7 and -1; 7
        // is more than twice 1, so 10 is replaced by 2 * 3 - 2 = 4. This linear extrapolation
        // relies on equally spaced samples, which split_intervals gives within an interval.
        const double d1 = dq[2 * b + k] - dq[2 * a + k], d2 = dq[2 * c + k] - dq[2 * b + k];
        if (std::fabs(d1) > 2 * std::fabs(d2)) {
            out[k] = 2 * dq[2 * b + k] - dq[2 * c + k];
            *extrapolated = true;
        } else {
            out[k] = dq[2 * a + k];
        }
    }
}

void bezier_at(const Segment& g, double s, double out[4])
{
    // With all weights 1 the segment is polynomial. out receives the point in its first two
    // doubles and the derivative by s in the next two, s running from 0 to 1 over the segment.
    const double polygon[12] = {g.B[0][0], g.B[0][1], 1, g.B[1][0], g.B[1][1], 1,
                                g.B[2][0], g.B[2][1], 1, g.B[3][0], g.B[3][1], 1};
    eval_2d_bezier(polygon, 3, s, out);
}

double space_error(const double* sd, double du, double dv)
{
    // A first-order estimate: Su and Sv at the sample carry the (u,v) offset into space, without
    // evaluating the surface again. Su = (2,0,0), Sv = (0,3,0), du = 0.2 and dv = 0.1 give
    // sqrt(0.16 + 0.09) = 0.5.
    double e = 0;
    for (int k = 0; k < 3; ++k) {
        const double x = du * sd[3 + k] + dv * sd[6 + k];
        e += x * x;
    }
    return std::sqrt(e);
}

// Checks one inner sample; 0 passes, 1 fails the segment, -1 fails the whole fit.
int check_sample(const Segment& g, const double* q, const double* dq, const double* sd, double s,
                 double D, double tol)
{
    double b[4];
    bezier_at(g, s, b);
    double du = b[0] - q[0], dv = b[1] - q[1];
    if (space_error(sd, du, dv) <= tol) return 0;
    // The steps below divide by this squared length and slide along this direction, so a sample
    // whose derivative nearly vanishes ends the whole fit.
    const double dq2 = dq[0] * dq[0] + dq[1] * dq[1];
    if (std::sqrt(dq2) < tol) return -1;
    // The parameter shift that best removes the offset: its projection on the tangent, divided by
    // the tangent's squared length. The Bezier derivative is by s, hence the factor D to bring it
    // to units of t. du and dv are captured by reference, so later calls see the updated offset.
    auto correction = [&](const double* bz) {
        if (g.extrapolated) {
            const double b2 = bz[2] * bz[2] + bz[3] * bz[3];
            return b2 > 0 ? (du * bz[2] + dv * bz[3]) * D / b2 : 0.0;
        }
        return (du * dq[0] + dv * dq[1]) / dq2;
    };
    double c = correction(b);
    if (std::fabs(c) >= MAX_CORRECTION) return 1;
    for (int step = 0; step < 3; ++step) {
        // A sample may lie on the curve but at a slightly different parameter; that is no error in
        // shape. c is in units of t, so with D = 0.25 a correction of 0.005 moves s by 0.02.
        s -= c / D;
        bezier_at(g, s, b);
        du = b[0] - q[0], dv = b[1] - q[1];
        c = correction(b);
    }
    return space_error(sd, du, dv) <= tol ? 0 : 1;
}

} // namespace

int fit_uv_edge_curve_cubic(const double* q, const double* dq, const double* surface_data,
                            const double* t, int n, int b, double tol, GCO_Pcurve** out,
                            int* segment_flags)
{
    *out = nullptr;
    if (uv_points_to_pcurve(q, n, out) == 0) return 0;
    if (b < 3 || n < b + 1) return -1;
    // 13 samples with b = 4 give 3 segments that share their end samples. Samples past K * b would
    // not be fitted, so n - 1 should be a multiple of b.
    const int K = (n - 1) / b;
    std::vector<Segment> segs(K);
    bool failed = false;
    for (int k = 0; k < K; ++k) {
        const int s = k * b;
        const double D = t[s + b] - t[s];
        Segment& g = segs[k];
        double d0[2], d1[2];
        end_derivative(dq, s, s + 1, s + 2, d0, &g.extrapolated);
        // The end derivative uses the same rule with the samples counted backwards from the
        // segment's end.
        end_derivative(dq, s + b, s + b - 1, s + b - 2, d1, &g.extrapolated);
        for (int c = 0; c < 2; ++c) {
            g.B[0][c] = q[2 * s + c];
            // Hermite data in Bezier form: the inner control points lie a third of the interval
            // along the end derivatives, which are by t and therefore scaled with D.
            g.B[1][c] = q[2 * s + c] + d0[c] * D / 3;
            g.B[2][c] = q[2 * (s + b) + c] - d1[c] * D / 3;
            g.B[3][c] = q[2 * (s + b) + c];
        }
        segment_flags[k] = 0;
        for (int l = 1; l < b; ++l) {
            const int i = s + l;
            const int r = check_sample(g, &q[2 * i], &dq[2 * i], &surface_data[9 * i],
                                       (t[i] - t[s]) / D, D, tol);
            // A negative result leaves at once, with the later flags as the caller set them. An
            // ordinary failure goes on, so one pass finds all segments to refine.
            if (r < 0) return -1;
            if (r > 0) segment_flags[k] = -1;
        }
        if (segment_flags[k] != 0) failed = true;
    }
    if (failed) return -1;
    std::vector<double> pts, knots = {t[0], t[0], t[0]};
    auto put = [&](const double* p) { pts.insert(pts.end(), {p[0], p[1], 0, 1}); };
    put(segs[0].B[0]);
    // The joints themselves are not stored. Double knots put the curve there at the
    // length-weighted mean of the neighbouring inner points, which is the sample when both
    // segments use the same derivative. Ends 0.5 and 1 give knots 0 0 0 0.5 0.5 1 1 1: 8 knots for
    // 2 * 2 + 2 = 6 points.
    for (int k = 0; k < K; ++k) {
        put(segs[k].B[1]);
        put(segs[k].B[2]);
        const double end = t[(k + 1) * b];
        knots.insert(knots.end(), {end, end});
    }
    put(segs[K - 1].B[3]);
    knots.push_back(t[K * b]);
    const double origin[3] = {0, 0, 0}, extents[2] = {0, t[K * b]};
    *out = create_pcurve(GCO_PCURVE_NURBS, 3, 2 * K + 2, pts.data(), knots.data(), origin, 0,
                         extents, 0, 0, 0, 0, 0);
    return *out != nullptr ? 0 : -1;
}

namespace {

// The failed intervals refined: three inner points in the first passes, then the half.
void refine_intervals(std::vector<double>* values, const std::vector<int>& flags, int pass)
{
    std::vector<double> out;
    for (size_t i = 0; i + 1 < values->size(); ++i) {
        const double a = (*values)[i], b = (*values)[i + 1];
        out.push_back(a);
        // flags[i] belongs to the interval from value i to i + 1. A failed interval 0 to 1 becomes
        // 0, 0.25, 0.5, 0.75, 1 up to pass 3 and 0, 0.5, 1 later; intervals that passed stay
        // whole.
        if (i < flags.size() && flags[i] != 0) {
            if (pass <= 3)
                out.insert(out.end(), {a + 0.25 * (b - a), a + 0.5 * (b - a), a + 0.75 * (b - a)});
            else
                out.push_back(a + 0.5 * (b - a));
        }
    }
    out.push_back(values->back());
    *values = out;
}

void dump_failed_fit(GCO_Data* slots, int surface_id, int curve_id, const Samples& first)
{
    const int mid = first.n() / 2;
    const double* sd = &first.surface[9 * mid];
    print_info_message("uv1 %f %f  p1 %f %f %f\n", first.uv[2 * mid], first.uv[2 * mid + 1], sd[0],
                       sd[1], sd[2]);
    double nrm[3] = {sd[4] * sd[8] - sd[5] * sd[7], sd[5] * sd[6] - sd[3] * sd[8],
                     sd[3] * sd[7] - sd[4] * sd[6]};
    // At a degenerate point Su or Sv can vanish; a zero normal is then printed as it is instead of
    // being divided by its length.
    const double len = std::sqrt(nrm[0] * nrm[0] + nrm[1] * nrm[1] + nrm[2] * nrm[2]);
    if (len > 0)
        for (double& x : nrm) x /= len;
    print_info_message("normp1 %f %f %f\n", nrm[0], nrm[1], nrm[2]);
    print_info_message("UV\n");
    for (int i = 0; i < first.n(); ++i)
        print_info_message("X %f Y %f,\n", first.uv[2 * i], first.uv[2 * i + 1]);
    double o[3] = {0, 0, 0};
    const GCO_Psurface* ps = is_type(slots, surface_id, GCO_PSURFACE)
                                 ? static_cast<const GCO_Psurface*>(slots[surface_id].entity)
                                 : nullptr;
    // Points are printed relative to the psurface's origin; for other surfaces o stays zero and
    // they are absolute.
    if (ps != nullptr) o[0] = ps->origin.x, o[1] = ps->origin.y, o[2] = ps->origin.z;
    print_info_message("Points\n");
    for (int i = 0; i < first.n(); ++i) {
        const double* c = &first.curve[6 * i];
        const double* p = &first.surface[9 * i];
        print_info_message("X %f Y %f Z %f,   X %f Y %f Z %f,\n", c[0] - o[0], c[1] - o[1],
                           c[2] - o[2], p[0] - o[0], p[1] - o[1], p[2] - o[2]);
    }
    if (ps != nullptr) {
        print_info_message("Surface data degu %d degv %d numu %d numv %d\n", ps->degree_u,
                           ps->degree_v, ps->ncols, ps->nrows);
        print_info_message("data relative to surf origin %f %f %f\n", o[0], o[1], o[2]);
        for (int r = 0; r < ps->nrows; ++r) {
            print_info_message("row %d  knot val %f\n", r,
                               r < ps->nrows + ps->degree_v - 1 ? ps->vknots[r] : 0.0);
            for (int c = 0; c < ps->ncols; ++c) {
                const double* p = &ps->rows[r][4 * c];
                print_info_message("%f %f %f %f\n", p[0], p[1], p[2], p[3]);
            }
        }
    }
    const GCO_Pcurve* pc = static_cast<const GCO_Pcurve*>(slots[curve_id].entity);
    print_info_message("Curve data deg %d numcontrol %d \n", pc->degree, pc->npoints);
    for (int i = 0; i < pc->npoints; ++i) {
        const double* p = &pc->points[4 * i];
        print_info_message("%f %f %f %f\n", p[0] + pc->origin.x - o[0], p[1] + pc->origin.y - o[1],
                           p[2] + pc->origin.z - o[2], p[3]);
    }
}

} // namespace

int fit_degenerate_face_edge_curve(GCO_Data* slots, int surface_id, int curve_id, int direction,
                                   double* ends, GCO_Pcurve** out)
{
    *out = nullptr;
    const GCO_Pcurve* pc = pcurve_at(slots, curve_id);
    if (pc == nullptr) return -1;
    Surface_Frame fr;
    surface_frame(slots, surface_id, &fr);
    const bool degenerate = fr.cu != 0 || fr.cv != 0;
    const std::vector<double> knots = distinct_knots(pc);
    const int ndistinct = static_cast<int>(knots.size());
    // Knots 0 and 1 give 4 intervals here and 4 * 4 = 16 sample steps in the first pass, so the
    // fit builds 4 segments, one for each interval.
    std::vector<double> intervals = split_intervals(knots, SPLIT);
    Samples first, s;
    double tol = START_TOL;
    bool degenerate_branch = false;
    for (int pass = 1; pass <= MAX_PASSES; ++pass) {
        s = Samples{};
        s.t = split_intervals(intervals, SPLIT);
        if (take_samples(slots, surface_id, curve_id, fr, FIT_SNAP_TOL, &s) != 0) return -1;
        if (pass == 1) first = s;
        std::vector<double> duv(2 * s.n());
        if (edge_uv_derivatives(s.curve.data(), s.surface.data(), s.uv.data(), s.t.data(), s.n(),
                                fr.cu, fr.cv, fr.degenerate_box, duv.data()) != 0)
            return -1;
        if (degenerate && extrapolate_degenerate_end_uv(s.uv.data(), duv.data(), s.n(), MARCH_TOL,
                                                        fr.cu, fr.cv, fr.degenerate_box) != 0)
            return -1;
        const int K = (s.n() - 1) / SPLIT;
        std::vector<int> flags(std::max(K, 1), 0);
        if (fit_uv_edge_curve_cubic(s.uv.data(), duv.data(), s.surface.data(), s.t.data(), s.n(),
                                    SPLIT, tol, out, flags.data()) == 0)
            break;
        const int failed = static_cast<int>(std::count(flags.begin(), flags.end(), -1));
        degenerate_branch = false;
        // From the seventh pass on, a surface with degenerate sides keeps its intervals; only the
        // tolerance can still change. A fit that ends this way fails without the diagnostic
        // printout.
        if (pass >= 7 && degenerate) {
            degenerate_branch = true;
            if (failures_only_at_degenerate_ends(s.uv.data(), s.n(), failed, flags.data(), K + 1,
                                                 MARCH_TOL, fr.cu, fr.cv, fr.degenerate_box) == 0)
                tol *= 10;
            continue;
        }
        const int size = static_cast<int>(intervals.size());
        // The cap grows with the curve's complexity: 2 distinct knots allow fewer than 256 values,
        // counting one more for each failed interval.
        if (pass < MAX_PASSES && size + failed < MAX_INTERVALS_PER_KNOT * ndistinct) {
            refine_intervals(&intervals, flags, pass);
            tol *= 100;
            continue;
        }
        dump_failed_fit(slots, surface_id, curve_id, first);
        return -1;
    }
    if (*out == nullptr) {
        if (!degenerate_branch) dump_failed_fit(slots, surface_id, curve_id, first);
        return -1;
    }
    // s still holds the samples of the pass that succeeded, so the end points are taken from the
    // edge curve itself and not from the surface.
    finish_use(direction, &s.curve[0], &s.curve[6 * (s.n() - 1)], out, ends);
    return 0;
}
