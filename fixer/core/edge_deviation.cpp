/*
 * Measures how closely an edge's curve follows the surfaces of its faces. The curve's breakpoints
 * give a list of sample parameters, the parameters give curve points, and the points are inverted
 * onto each surface; normals, distances, iso-line tests and (u,v) extents are then read from that
 * one set of samples. Each surface's share travels in a Surface_Samples, whose box and closure
 * flags must be filled before its points are inverted, because the seam unwrapping there uses
 * them. Distances stay squared until the results are written. Results are built in a copy that
 * reaches the caller only when the whole measurement succeeds.
 */
#include "fixer/core/edge_deviation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

#include "gco/store/curve_records.h"
#include "geometry/brep/edge_params.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Breakpoints of the curve and the samples per span.
int breakpoints(GCO_Block* block, int curve, std::vector<double>* K, int* g)
{
    GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, curve, GCO_PCURVE);
    if (!pc) {
        double t0, t1;
        if (curve_param_range(block->gco_data, curve, &t0, &t1) != 0) return -1;
        *K = {t0, t1};
        *g = 10;
        return 0;
    }
    // Knot vectors here leave out the outermost knot at each end: a cubic with 8 poles has 8 + 3 -
    // 1 = 10 knots, not 12.
    const int p = pc->degree, n = pc->npoints, nk = n + p - 1;
    if (n < 1 || p < 1 || !pc->points) return -1;
    std::vector<double> uniform;
    const double* knots = pc->knots;
    if (!knots) {
        uniform.resize(nk);
        make_uniform_knots(p, nk, uniform.data());
        knots = uniform.data();
    }
    int h = 0;
    double* distinct = distinct_knot_values(knots, nk, p, &h);
    if (!distinct) return -1;
    K->assign(distinct, distinct + h);
    std::free(distinct);
    // A curve without a span has nothing to sample.
    if (h < 2) return -1;
    *g = p + 1;
    // With end knots repeated p times, this count matches when every inner knot is simple, since
    // 2p + (h - 2) = n + p - 1. A cubic with 6 distinct knots and 8 poles then gets g = (3 + 2) /
    // 2 = 2 instead of 4.
    if (h + p - 1 == n && h > 5) *g = (p + 2) / 2;
    return 0;
}

// K needs at least two values, which breakpoints() ensures. Breakpoints between spans are samples
// themselves; the two ends are pulled in by a ten-thousandth of their span. For K = {0, 1} and g =
// 10 the list starts 0.0001, 0.03343, 0.13342: the second sample sits a third of a step in, and
// the rest of the first span keeps that shift.
void sample_list(const std::vector<double>& K, int g, std::vector<double>* out)
{
    const int h = static_cast<int>(K.size());
    std::vector<double>& L = *out;
    const double p0 = 0.9999 * K[0] + 0.0001 * K[1];
    L = {p0, p0 + (K[1] - p0) / (3.0 * g)};
    double step = 0.0;
    for (int i = 1; i < h; ++i) {
        step = (K[i] - (i == 1 ? p0 : K[i - 1])) / g;
        for (int k = 1; k < g; ++k) L.push_back(L.back() + step);
        L.push_back(K[i]);
    }
    // The last breakpoint was pushed as a sample by the loop. It is replaced by a point two thirds
    // of a step after its predecessor, and the pulled-in end follows it.
    L.back() = L[L.size() - 2] + 0.666 * step;
    L.push_back(0.9999 * K[h - 1] + 0.0001 * K[h - 2]);
}

void clip_to_range(double t0, double t1, std::vector<double>* params)
{
    // An empty or reversed range means the whole curve, so the list stays as it is.
    if (!(t1 > t0)) return;
    const std::vector<double>& L = *params;
    // The ends of the range become samples themselves. The list for K = {0, 1}, g = 10 clipped to
    // 0.2..0.5 becomes 0.2, 0.23341, 0.3334, 0.43339, 0.5.
    const double first = (t0 > L.front() || L.front() > t1) ? t0 : L.front();
    const double last = L.back() > t1 ? t1 : L.back();
    std::vector<double> kept{first};
    // The strict tests against first and last keep the result increasing, without a sample doubled
    // at either end.
    for (size_t k = 1; k + 1 < L.size(); ++k)
        if (L[k] > t0 && L[k] < t1 && L[k] > first && L[k] < last) kept.push_back(L[k]);
    kept.push_back(last);
    *params = kept;
}

} // namespace

int edge_sample_parameters(GCO_Block* block, int curve, const double* range,
                           std::vector<double>* params)
{
    std::vector<double> K;
    int g;
    if (breakpoints(block, curve, &K, &g) != 0) return -1;
    sample_list(K, g, params);
    clip_to_range(range[0], range[1], params);
    return 0;
}

void unwrap_angle_values(double* uv, int n, int offset)
{
    // The first value stays put and sets the turn for the others. Angles 6.25, 0.02, 0.05 become
    // 6.25, 6.303, 6.333: the third is compared with 6.303, so it moves as well.
    for (int k = 1; k < n; ++k) {
        const double prev = uv[2 * (k - 1) + offset];
        double& x = uv[2 * k + offset];
        if (x - prev > 6.2)
            x -= kTwoPi;
        else if (prev - x > 6.2)
            x += kTwoPi;
    }
}

void unwrap_periodic_values(double* uv, int n, int offset, double period)
{
    // With a period of 10, the values 9.8, 0.3 become 9.8, 10.3. A step of up to 9 counts as real
    // movement along the edge and stays.
    for (int k = 1; k < n; ++k) {
        const double prev = uv[2 * (k - 1) + offset];
        double& x = uv[2 * k + offset];
        if (x - prev > 0.9 * period)
            x -= period;
        else if (prev - x > 0.9 * period)
            x += period;
    }
}

Iso_Line_Test classify_uv_iso_line(const double* uv, int n, double tol_u, double tol_v,
                                   const UvBox& box)
{
    // The comparison is negated so that a NaN coordinate fails the test instead of passing it.
    auto all_near = [&](int o, double value, double tol) {
        for (int k = 0; k < n; ++k)
            if (!(std::fabs(uv[2 * k + o] - value) <= tol)) return false;
        return true;
    };
    const double sides[4] = {box.umin, box.umax, box.vmin, box.vmax};
    Iso_Line_Test r{0, EDGE_SIDE_NONE, 0.0};
    // The order of sides has to match the Edge_Side codes from EDGE_SIDE_UMIN on, as the code is
    // formed by adding s. Sides 0 and 1 test u, sides 2 and 3 test v.
    for (int s = 0; s < 4; ++s)
        if (all_near(s / 2, sides[s], s < 2 ? tol_u : tol_v)) {
            ++r.holding;
            r.code = EDGE_SIDE_UMIN + s;
            // With two sides held this is the sum of both, so value names a line only when holding
            // is 1.
            r.value += sides[s];
        }
    if (r.holding > 0) return r;
    // Lines of one parameter inside the box; the u line's value wins.
    for (int o = 1; o >= 0; --o) {
        // Samples may stray twice the tolerance from the first one. The mean is reported if all of
        // them lie within one tolerance of it, else the first sample's value: 3.000, 3.001, 3.002
        // with tolerance 0.002 give 3.001.
        const double tol = o == 0 ? tol_u : tol_v;
        if (!all_near(o, uv[o], 2.0 * tol)) continue;
        double mean = 0.0;
        for (int k = 0; k < n; ++k) mean += uv[2 * k + o];
        mean /= n;
        ++r.holding;
        r.code = o == 0 ? EDGE_SIDE_CONSTANT_U : EDGE_SIDE_CONSTANT_V;
        r.value = all_near(o, mean, tol) ? mean : uv[o];
    }
    return r;
}

namespace {

// One surface's share of the sampling.
struct Surface_Samples {
    // An id below 0 stands for no surface. In S each sample holds the surface point, then the u
    // derivative, then the v derivative, three doubles each.
    int id = -1;
    int type = 0;
    int uclosed = 0, vclosed = 0;
    UvBox box{0, 0, 1, 1};
    std::vector<double> S;  // 9 per sample
    std::vector<double> uv; // 2 per sample
};

void surface_box_and_closure(GCO_Block* block, Surface_Samples* s)
{
    s->type = fixer_slot_type(block, s->id);
    if (check_surface_closed(block->gco_data, s->id, &s->uclosed, &s->vclosed, &s->box) != 0) {
        // If the closure check fails, the surface is treated as open, so no seam is unwrapped with
        // a doubtful period; the box is then fetched separately.
        s->uclosed = s->vclosed = 0;
        surface_uv_box(block->gco_data, s->id, &s->box);
    }
}

void unwrap_seams(Surface_Samples* s, int n)
{
    // The angle of a surface of revolution is its v, unwrapped even when the surface is not
    // reported closed, as a partial turn can still have its values jump by 2 pi.
    if (s->type == GCO_SREVOLUTION) unwrap_angle_values(s->uv.data(), n, 1);
    if (s->uclosed) unwrap_periodic_values(s->uv.data(), n, 0, s->box.umax - s->box.umin);
    if (s->vclosed) unwrap_periodic_values(s->uv.data(), n, 1, s->box.vmax - s->box.vmin);
}

bool cross_normal(const double* S, Vec3* n)
{
    // Fails where the two derivatives vanish or run parallel, as at the pole of a sphere; callers
    // then need another source for the normal.
    return vec_cross_unit(Vec3{S[3], S[4], S[5]}, Vec3{S[6], S[7], S[8]}, n, 1e-8) == 0;
}

// A neighbour's normal direction near sample j (step 9). false when none.
bool fallback_surface_normal(GCO_Block* block, const Surface_Samples& s, int j, int n, Vec3* out)
{
    // Sample 0 looks forward for the first sample with a normal of its own, later samples look
    // back for the nearest one.
    int k = -1;
    Vec3 nk;
    if (j == 0) {
        for (int i = 1; i < n && k < 0; ++i)
            if (cross_normal(&s.S[9 * i], &nk)) k = i;
    } else {
        for (int i = j - 1; i >= 0 && k < 0; --i)
            if (cross_normal(&s.S[9 * i], &nk)) k = i;
    }
    if (k < 0) return false;
    // Walks from sample j toward k in (u,v), a tenth at a time, and takes the first normal found,
    // the one nearest to j. This relies on unwrapped values: between 6.25 and 0.02 the halfway
    // point would be 3.135, on the far side of the surface. If nothing is found up to nine tenths,
    // k's own normal serves.
    for (int step = 1; step <= 9; ++step) {
        const double f = 0.1 * step;
        const double uv[2] = {s.uv[2 * j] + f * (s.uv[2 * k] - s.uv[2 * j]),
                              s.uv[2 * j + 1] + f * (s.uv[2 * k + 1] - s.uv[2 * j + 1])};
        double nn[3];
        if (eval_surface_normal_uv(block->gco_data, s.id, uv, nn) == 0) {
            *out = Vec3{nn[0], nn[1], nn[2]};
            return true;
        }
    }
    *out = nk;
    return true;
}

bool sample_normal(GCO_Block* block, const Surface_Samples& s, int j, int n, Vec3* out)
{
    // Three sources in turn: the derivatives already at hand, the evaluator at the same (u,v),
    // then a neighbouring sample.
    if (cross_normal(&s.S[9 * j], out)) return true;
    double nn[3];
    if (eval_surface_normal_uv(block->gco_data, s.id, &s.uv[2 * j], nn) == 0) {
        *out = Vec3{nn[0], nn[1], nn[2]};
        return true;
    }
    return fallback_surface_normal(block, s, j, n, out);
}

// How the two surfaces meet, sample by sample (step 8). 0, or the failure code.
int continuity_code(GCO_Block* block, const Surface_Samples& a, const Surface_Samples& b, int n,
                    int* code)
{
    std::vector<double> x(n);
    for (int j = 0; j < n; ++j) {
        Vec3 na, nb;
        if (!sample_normal(block, a, j, n, &na) || !sample_normal(block, b, j, n, &nb))
            return j == 0 ? SAMPLING_NO_FIRST_NORMAL : SAMPLING_NO_LATER_NORMAL;
        // The inner absolute value ignores which way each normal points. What remains is 1 - cos
        // of the angle between the normals, so the limits 1e-5 and 1e-4 of edge_continuity_code
        // stand for about 0.26 and 0.81 degrees.
        x[j] = std::fabs(std::fabs(na.x * nb.x + na.y * nb.y + na.z * nb.z) - 1.0);
    }
    *code = edge_continuity_code(x.data(), n);
    return 0;
}

} // namespace

int edge_continuity_code(const double* x, int n)
{
    // Once the class is mixed it stays mixed, so the order of samples matters. {0, 0, 0.2} ends
    // mixed, while {0, 0.2, 0} ends sharp: the second sample overrides the first, and the last one
    // cannot soften a sharp edge.
    int code = EDGE_TANGENT;
    for (int j = 0; j < n; ++j) {
        const bool inner = j < n - 1;
        if (j == 0) {
            code = x[0] < 1e-5 ? EDGE_TANGENT : x[0] < 1e-4 ? EDGE_NEAR_TANGENT : EDGE_SHARP;
        } else if (x[j] < 1e-5) {
            if (code == EDGE_SHARP && inner) code = EDGE_MIXED;
        } else if (x[j] < 1e-4) {
            if (inner && code == EDGE_SHARP) code = EDGE_MIXED;
            if (inner && code == EDGE_TANGENT) code = EDGE_NEAR_TANGENT;
        } else if (j == 1) {
            code = EDGE_SHARP;
        } else if (code == EDGE_TANGENT || code == EDGE_NEAR_TANGENT) {
            code = EDGE_MIXED;
        }
    }
    return code;
}

namespace {

double dist2(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}

// Every sample of the surface along the iso line lies within tol of its curve point.
bool iso_line_matches(GCO_Block* block, const Surface_Samples& s, int n, const double* C,
                      bool u_fixed, double value, double tol)
{
    std::vector<double> uv(2 * static_cast<size_t>(n)), P(3 * static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        // Only the fixed coordinate is replaced; the other keeps its sampled value, so each
        // surface point can be compared with the curve point of the same index. C has a stride of
        // 6, point and derivative.
        uv[2 * k] = u_fixed ? value : s.uv[2 * k];
        uv[2 * k + 1] = u_fixed ? s.uv[2 * k + 1] : value;
    }
    if (eval_surface_pts(block->gco_data, s.id, n, uv.data(), P.data()) != 0) return false;
    for (int k = 0; k < n; ++k)
        if (dist2(&P[3 * k], &C[6 * k]) > tol * tol) return false;
    return true;
}

// Iso line of one surface (step 11).
void classify_edge_iso_line(GCO_Block* block, const Surface_Samples& s, int n, const double* C,
                            int* code, double* value)
{
    *code = EDGE_SIDE_NONE;
    *value = 0.0;
    if (s.type == GCO_PLANE) return;
    const double eu = s.box.umax - s.box.umin, ev = s.box.vmax - s.box.vmin;
    // Tolerances scale with the box: a psurface 50 wide in u gets 0.05. Other surfaces get a tenth
    // of that share, capped at 0.001, so the same width gives 0.001 there.
    double tu = 0.001 * eu, tv = 0.001 * ev;
    if (s.type != GCO_PSURFACE) {
        tu = std::min(1e-4 * eu, 0.001);
        tv = std::min(1e-4 * ev, 0.001);
    }
    Iso_Line_Test r = classify_uv_iso_line(s.uv.data(), n, tu, tv, s.box);
    // The second, twentyfold looser try can accept a line that is only roughly constant; the
    // distance checks below decide whether it really follows the curve.
    if (r.holding == 0) r = classify_uv_iso_line(s.uv.data(), n, 20.0 * tu, 20.0 * tv, s.box);
    if (r.holding == 0) return;
    *value = r.value;
    // When several tests hold there is no single line to name: the code stays EDGE_SIDE_NONE while
    // the value is still handed out.
    if (r.holding != 1) return;
    *code = r.code;
    const double tol = 0.02 / (units_factor > 0.0 ? units_factor : 1.0);
    if (*code == EDGE_SIDE_CONSTANT_V) {
        // The nearer v side (vmax on a tie) when the surface along it meets the curve.
        const bool low = std::fabs(*value - s.box.vmin) < std::fabs(*value - s.box.vmax);
        const double side = low ? s.box.vmin : s.box.vmax;
        if (iso_line_matches(block, s, n, C, false, side, tol)) {
            *code = low ? EDGE_SIDE_VMIN : EDGE_SIDE_VMAX;
            *value = side;
            return;
        }
    }
    const bool u_fixed =
        *code == EDGE_SIDE_UMIN || *code == EDGE_SIDE_UMAX || *code == EDGE_SIDE_CONSTANT_U;
    // Closeness in (u,v) says little about distance in space, so the line must also meet the curve
    // there. If it does not, only the code is withdrawn; the value remains.
    if (!iso_line_matches(block, s, n, C, u_fixed, *value, tol)) *code = EDGE_SIDE_NONE;
}

UvBox samples_box(const Surface_Samples& s, int n)
{
    UvBox b{s.uv[0], s.uv[1], s.uv[0], s.uv[1]};
    for (int k = 1; k < n; ++k) {
        b.umin = std::min(b.umin, s.uv[2 * k]);
        b.umax = std::max(b.umax, s.uv[2 * k]);
        b.vmin = std::min(b.vmin, s.uv[2 * k + 1]);
        b.vmax = std::max(b.vmax, s.uv[2 * k + 1]);
    }
    // Unwrapped samples can lie past the seam, outside the surface's own box, so a closed
    // direction reports the full extent of the surface instead.
    if (s.uclosed) {
        b.umin = s.box.umin;
        b.umax = s.box.umax;
    }
    if (s.vclosed) {
        b.vmin = s.box.vmin;
        b.vmax = s.box.vmax;
    }
    return b;
}

int invert_samples(GCO_Block* block, const std::vector<double>& points, int n, Surface_Samples* s)
{
    s->S.assign(9 * static_cast<size_t>(n), 0.0);
    s->uv.assign(2 * static_cast<size_t>(n), 0.0);
    if (invert_point_list_on_surface(points.data(), n, block->gco_data, s->id, 1e-8, s->S.data(),
                                     s->uv.data()) != 0)
        return -1;
    // Must follow the inversion at once: the iso-line tests, the box and the fallback normals all
    // read these values as continuous.
    unwrap_seams(s, n);
    return 0;
}

// Steps 5 to 15 once the parameters are known.
int measure_samples(GCO_Block* block, int curve, const std::vector<double>& params,
                    Surface_Samples* a, Surface_Samples* b, Edge_Deviation* out)
{
    const int n = static_cast<int>(params.size());
    const bool two = b->id >= 0;
    std::vector<double> C(6 * static_cast<size_t>(n)), points(3 * static_cast<size_t>(n));
    if (eval_curve_pts_derivs(block->gco_data, curve, n, params.data(), 0, C.data()) != 0)
        return SAMPLING_FAILED;
    // The inversion wants bare points, so they are picked out of the point and derivative records.
    for (int k = 0; k < n; ++k)
        for (int c = 0; c < 3; ++c) points[3 * k + c] = C[6 * k + c];
    if (invert_samples(block, points, n, a) != 0) return SAMPLING_FAILED;
    if (two && invert_samples(block, points, n, b) != 0) return SAMPLING_FAILED;
    int continuity = EDGE_ONE_SURFACE;
    if (two) {
        const int rc = continuity_code(block, *a, *b, n, &continuity);
        if (rc != 0) return rc;
    }
    double d_a = 0.0, d_ab = 0.0, d_b = 0.0;
    for (int k = 0; k < n; ++k) {
        d_a = std::max(d_a, dist2(&C[6 * k], &a->S[9 * k]));
        if (!two) continue;
        d_ab = std::max(d_ab, dist2(&a->S[9 * k], &b->S[9 * k]));
        d_b = std::max(d_b, dist2(&C[6 * k], &b->S[9 * k]));
    }
    // With one surface the gap takes the distance from curve to surface, and d_b stays 0.
    if (!two) d_ab = d_a;
    classify_edge_iso_line(block, *a, n, C.data(), &out->iso_line_code[0], &out->iso_line_value[0]);
    out->uv_boxes[0] = samples_box(*a, n);
    if (two) {
        classify_edge_iso_line(block, *b, n, C.data(), &out->iso_line_code[1],
                               &out->iso_line_value[1]);
        out->uv_boxes[1] = samples_box(*b, n);
    }
    // A large gap is reported as measured; the debug line marks it.
    const double T = 0.01 / (units_factor > 0.0 ? units_factor : 1.0);
    // d_ab is still a square here: with units_factor 1 a gap of 0.2 counts as 0.04 and is
    // reported. A factor of zero or less is taken as 1.
    if (d_ab >= T)
        print_debug_message("Found large edge tolerance (%f) for edge %d\n", d_ab, curve);
    out->edge_gap = std::sqrt(d_ab);
    out->deviation_a = std::sqrt(d_a);
    out->deviation_b = std::sqrt(d_b);
    out->edge_continuity = continuity;
    return 0;
}

} // namespace

int sample_edge_surface_deviation(GCO_Block* block, int curve, int surface_a, int surface_b,
                                  const double* range, Edge_Deviation* out)
{
    if (!fixer_is_curve(block, curve) || fixer_slot_type(block, surface_a) < 0 ||
        (surface_b >= 0 && fixer_slot_type(block, surface_b) < 0))
        return SAMPLING_FAILED;
    try {
        Surface_Samples a, b;
        a.id = surface_a;
        b.id = surface_b;
        surface_box_and_closure(block, &a);
        if (surface_b >= 0) surface_box_and_closure(block, &b);
        std::vector<double> params;
        if (edge_sample_parameters(block, curve, range, &params) != 0) return SAMPLING_FAILED;
        // Starting from the caller's values lets the fields of a missing surface B pass through
        // unchanged, and a failed run leaves *out as it was.
        Edge_Deviation result = *out;
        const int rc = measure_samples(block, curve, params, &a, &b, &result);
        if (rc == 0) *out = result;
        return rc;
    } catch (const std::bad_alloc&) {
        return SAMPLING_NO_MEMORY;
    }
}

void store_edge_deviation(const Edge_Deviation& dev, Edge_Data* e)
{
    // The (u,v) boxes are not carried over; a caller that needs them must keep the Edge_Deviation.
    e->edge_class = dev.edge_continuity;
    e->side1 = dev.iso_line_code[0];
    e->side2 = dev.iso_line_code[1];
    e->side_value1 = dev.iso_line_value[0];
    e->side_value2 = dev.iso_line_value[1];
    e->curve_gap1 = dev.deviation_a;
    e->curve_gap2 = dev.deviation_b;
    e->surface_gap = dev.edge_gap;
}

int measure_edge_curve_gap(GCO_Block* block, int edge_id, double* gap)
{
    const GCO_Edge* edge = fixer_edge(block, edge_id);
    if (!edge) return -1;
    const int a = fixer_face_surface(block, edge->faceid[0]);
    const int b = edge->nface == 2 ? fixer_face_surface(block, edge->faceid[1]) : -1;
    // The reversed range 0, -1 asks for the whole curve. It is set again after a failed lookup,
    // which may have written part of a range.
    double range[2] = {0.0, -1.0};
    if (get_edge_curve_params(block, edge_id, range) != 0) {
        range[0] = 0.0;
        range[1] = -1.0;
    }
    Edge_Deviation dev{};
    if (sample_edge_surface_deviation(block, edge->curvid, a, b, range, &dev) != 0) return -1;
    *gap = std::max(dev.deviation_a, dev.deviation_b);
    return 0;
}
