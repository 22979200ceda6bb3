/*
 * Builds a (u, v) polyline for an edge without any fitting. The curve's breakpoints, with three
 * samples added inside each span, are evaluated in 3D and inverted onto the surface; the (u, v)
 * list is then unwrapped across seams, its ends are repaired at degenerate sides, and the result
 * becomes a degree 1 pcurve, reversed when the edge runs against the curve. One allocation holds
 * all sample arrays, and each stage reads what the stage before left in it. The caller's outputs
 * are written only after every step has succeeded.
 */
#include "geometry/edge_curves/edge_fit_knots.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/record_conversions.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/edge_fit.h"
#include "geometry/edge_curves/edge_fit_cubic.h"
#include "geometry/edge_curves/edge_fit_strings.h"
#include "geometry/edge_curves/uv_unwrap.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/projection/point_list_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"

namespace {

constexpr double kUnitRoundUp = 0.99999;
constexpr double kKnotInversionTol = 1e-6;
constexpr double kSizeShare = 0.001;
constexpr double kSideShare = 0.001;
constexpr double kSideCap = 0.01;
// The polyline has a control point per sample.
constexpr int kMaxSamples = INT16_MAX;

// Per-coordinate closeness for the end repair; the tests below use multiples of it, from a tenth
// to a hundredfold.
struct Side_Scale {
    double ku, kv;
};

// The side test of one end: 1 on a degenerate u side, 2 on a v side (wins).
int end_side(const double* p, int u_code, int v_code, const UvBox& b, const Side_Scale& k)
{
    int side = 0;
    if ((low_side_degenerate(u_code) && std::fabs(p[0] - b.umin) < k.ku) ||
        (high_side_degenerate(u_code) && std::fabs(p[0] - b.umax) < k.ku))
        side = 1;
    if ((low_side_degenerate(v_code) && std::fabs(p[1] - b.vmin) < k.kv) ||
        (high_side_degenerate(v_code) && std::fabs(p[1] - b.vmax) < k.kv))
        side = 2;
    return side;
}

// An end just off a degenerate side whose neighbours run along an iso line
// away from it. x: the coordinate of the side (0 u, 1 v); bound: its value.
// The end moves onto the side when the jump to its neighbour spans half the
// other range.
bool near_side(double* p0, const double* p1, const double* p2, int x, double bound, const UvBox& b,
               const Side_Scale& k)
{
    const int y = 1 - x;
    const double kx = x == 0 ? k.ku : k.kv, ky = x == 0 ? k.kv : k.ku;
    const double other_range = x == 0 ? b.vmax - b.vmin : b.umax - b.umin;
    // Take u over 0..6 and v over 0..2, so ku = 0.006 and kv = 0.002. For a v side the two
    // neighbours must agree in u within 0.006, while the end lies more than 0.6 from them in u,
    // within 0.02 of the side, and more than 0.2 from the second neighbour in v.
    if (!(std::fabs(p1[y] - p2[y]) < ky && std::fabs(p1[y] - p0[y]) > 100.0 * ky &&
          std::fabs(p0[x] - bound) < 10.0 * kx && std::fabs(p0[x] - p2[x]) > 100.0 * kx))
        return false;
    // In that example the end snaps when its u jump exceeds 3 - 0.06 = 2.94. With a smaller jump
    // it stays put but still counts as on the side, so fix_end replaces its free parameter.
    if (std::fabs(p1[y] - p0[y]) > 0.5 * other_range - 10.0 * ky) p0[x] = bound;
    return true;
}

void fix_end(double* p0, const double* p1, const double* p2, int u_code, int v_code, const UvBox& b,
             const Side_Scale& k)
{
    int side = end_side(p0, u_code, v_code, b, k);
    if (side == 0 && p2) {
        if (low_side_degenerate(u_code) && near_side(p0, p1, p2, 0, b.umin, b, k)) side = 1;
        if (high_side_degenerate(u_code) && near_side(p0, p1, p2, 0, b.umax, b, k)) side = 1;
        if (low_side_degenerate(v_code) && near_side(p0, p1, p2, 1, b.vmin, b, k)) side = 2;
        if (high_side_degenerate(v_code) && near_side(p0, p1, p2, 1, b.vmax, b, k)) side = 2;
    }
    // Measured after near_side, which may have moved the end. The neighbour's free parameter is
    // taken over unless the edge runs along the side, that is, the fixed parameter hardly changes
    // while the free one does; there the end's own value has a meaning.
    const double du = std::fabs(p0[0] - p1[0]), dv = std::fabs(p0[1] - p1[1]);
    if (side == 1 && !(du < 0.1 * k.ku && du < 0.1 * dv)) p0[1] = p1[1];
    if (side == 2 && !(dv < 0.1 * k.kv && dv < 0.1 * du)) p0[0] = p1[0];
}

// Breakpoints of the curve: a pcurve's distinct knots within its trim range,
// else unit steps over the sampling range. Null on a failure.
double* knot_route_breakpoints(GCO_Block* block, int curve_id, int* n)
{
    GCO_Data* slots = block->gco_data;
    if (GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(block_record(block, curve_id, GCO_PCURVE))) {
        if (!pc->knots || pc->degree < 1 || pc->npoints <= pc->degree) return nullptr;
        double* v = distinct_knot_values(pc->knots, pc->degree + pc->npoints - 1, pc->degree, n);
        if (v && pc->trim == 1) clip_knots_to_trim_range(pc->extents, n, v);
        return v;
    }
    double t0 = 0.0, t1 = 0.0;
    int points = 0;
    if (edge_sampling_range(slots, curve_id, &t0, &t1, &points) != 0) return nullptr;
    const int count = unit_step_breakpoint_count(t0, t1);
    if (count > kMaxSamples) return nullptr;
    double* v = static_cast<double*>(std::malloc(sizeof(double) * count));
    if (!v) return nullptr;
    // The last value is t1 itself, not a rounded sum, so the samples end exactly at the range end.
    for (int i = 0; i < count; ++i) v[i] = i + 1 == count ? t1 : t0 + i * (t1 - t0) / (count - 1);
    *n = count;
    return v;
}

// The inversion tolerance, smaller for a small conic or a short string.
double knot_route_tolerance(GCO_Block* block, int curve_id, const double* C, int s)
{
    // The size rule bites only below 0.001: an hmajor of 0.0005 lowers the tolerance to 5e-7.
    double I = kKnotInversionTol;
    if (const GCO_Conic* c = static_cast<GCO_Conic*>(block_record(block, curve_id, GCO_CONIC)))
        I = std::min(I, kSizeShare * c->hmajor);
    if (block_record(block, curve_id, GCO_STRING)) {
        const double* a = C;
        const double* b = C + 6 * (s - 1);
        const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                                   (a[2] - b[2]) * (a[2] - b[2]));
        I = std::min(I, kSizeShare * d);
    }
    // an empty conic or a closed string has no size to go by
    return I > 0.0 ? I : kKnotInversionTol;
}

struct Surface_Info {
    int cu = 0, cv = 0, du = 0, dv = 0;
    UvBox box{0.0, 0.0, 1.0, 1.0};
};

int knot_route_surface(GCO_Block* block, int surface_id, Surface_Info* si)
{
    GCO_Data* slots = block->gco_data;
    if (check_surface_closed(slots, surface_id, &si->cu, &si->cv, &si->box) != 0) return -1;
    surface_degenerate_flags_default(slots, surface_id, &si->du, &si->dv, &si->box);
    if (GCO_Psurface* ps =
            static_cast<GCO_Psurface*>(block_record(block, surface_id, GCO_PSURFACE))) {
        // This changes the stored surface record, and the change remains even if a later step of
        // the call fails.
        ps->uclosed = static_cast<int16_t>(si->cu);
        ps->vclosed = static_cast<int16_t>(si->cv);
    }
    return 0;
}

// The work arrays of one call in one allocation: per sample its parameter,
// curve sample (6), point (3), surface sample (9), (u, v) (2), pole (4) and
// knot.
struct Knot_Work {
    // 1 + 6 + 3 + 9 + 2 + 4 + 1; must follow any change to the layout set up in the constructor.
    static constexpr size_t kPerSample = 26;
    double* block = nullptr;
    double *params = nullptr, *C = nullptr, *P = nullptr, *SD = nullptr, *uv = nullptr;
    double *poles = nullptr, *knots = nullptr;
    explicit Knot_Work(int s)
    {
        const size_t n = static_cast<size_t>(s);
        block = static_cast<double*>(gco_malloc(sizeof(double) * kPerSample * n));
        if (!block) return;
        params = block, C = params + n, P = C + 6 * n, SD = P + 3 * n, uv = SD + 9 * n;
        poles = uv + 2 * n, knots = poles + 4 * n;
    }
    ~Knot_Work() { std::free(block); }
    // A copy would free the same block twice.
    Knot_Work(const Knot_Work&) = delete;
    Knot_Work& operator=(const Knot_Work&) = delete;
};

// The polyline of the samples, knots 0 .. s - 1.
GCO_Pcurve* polyline_of(Knot_Work& w, int s)
{
    for (int i = 0; i < s; ++i) {
        double* q = w.poles + 4 * i;
        q[0] = w.uv[2 * i], q[1] = w.uv[2 * i + 1], q[2] = 0.0, q[3] = 1.0;
        // The curve parameter is thus the sample index, not the edge's t: before any reversal,
        // breakpoint k sits at 4k. Degree 1 needs npoints + 1 - 1 knots, so one per sample is
        // enough.
        w.knots[i] = i;
    }
    return create_uv_bspline(1, s, w.poles, w.knots);
}

} // namespace

int unit_step_breakpoint_count(double t0, double t1)
{
    // Rounds up, but forgives an excess below about 1e-5: a range of 2.5 gives 3 spans and 4
    // breakpoints, while 3.000005 still gives 3 spans. The negated test also sends a NaN to the
    // minimum of 2.
    const double spans = std::floor(kUnitRoundUp + t1 - t0);
    if (!(spans >= 1.0)) return 2;
    // Capped before the cast, which could overflow; the capped count is one too many, so
    // knot_route_breakpoints refuses it.
    return spans >= kMaxSamples ? kMaxSamples + 1 : static_cast<int>(spans) + 1;
}

int fix_degenerate_uv_ends(double* uv, int n, double tol, int u_code, int v_code, const UvBox& box)
{
    if (n < 2) return 0;
    // One thousandth of the range, at most 0.01: a range of 6 gives 0.006, a range of 100 gives
    // 0.01.
    const Side_Scale k{std::min(kSideShare * (box.umax - box.umin), kSideCap),
                       std::min(kSideShare * (box.vmax - box.vmin), kSideCap)};
    fix_end(uv, uv + 2, n > 2 ? uv + 4 : nullptr, u_code, v_code, box, k);
    double* last = uv + 2 * (n - 1);
    fix_end(last, last - 2, n > 2 ? last - 4 : nullptr, u_code, v_code, box, k);
    return 0;
}

int create_edge_curve_at_knots(GCO_Block* block, int surface_id, int curve_id, int sense,
                               double* ends, GCO_Pcurve** out)
{
    if (!block || !ends || !out || block_entity_type(block, surface_id) < 0) return -1;
    Surface_Info si;
    if (knot_route_surface(block, surface_id, &si) != 0) return -1;
    int n = 0;
    double* breaks = knot_route_breakpoints(block, curve_id, &n);
    // The limit on s allows 8192 breakpoints (32765 samples). A failed list leaves n at 0 and s
    // negative, so the check must come before Knot_Work turns s into a size.
    const int s = 4 * (n - 1) + 1;
    if (!breaks || n < 2 || s > kMaxSamples) {
        std::free(breaks);
        return -1;
    }
    Knot_Work w(s);
    if (!w.block) {
        std::free(breaks);
        return -1;
    }
    edge_fit_sample_params(breaks, n, w.params);
    std::free(breaks);
    GCO_Data* slots = block->gco_data;
    if (eval_curve_pts_derivs(slots, curve_id, s, w.params, 0, w.C) != 0) return -1;
    for (int i = 0; i < s; ++i) std::memcpy(w.P + 3 * i, w.C + 6 * i, 3 * sizeof(double));
    const double I = knot_route_tolerance(block, curve_id, w.C, s);
    if (invert_point_list_on_surface(w.P, s, slots, surface_id, I, w.SD, w.uv) != 0) return -1;
    // Unwrapping has to come first, because the end repair compares each end with its neighbours
    // and would take a jump across a seam for a real move.
    if (si.cu == 1 || si.cv == 1) unwrap_closed_uv_values(w.uv, s, si.cu, si.cv, si.box);
    if (si.du != 0 || si.dv != 0) fix_degenerate_uv_ends(w.uv, s, I, si.du, si.dv, si.box);
    GCO_Pcurve* pc = polyline_of(w, s);
    if (!pc) return -1;
    const bool along = sense >= 1;
    if (!along) reverse_pcurve(&pc);
    const double* first = w.P;
    const double* last = w.P + 3 * (s - 1);
    // These are points of the 3D curve, not of the surface, swapped to match the reversed pcurve.
    std::memcpy(ends, along ? first : last, 3 * sizeof(double));
    std::memcpy(ends + 3, along ? last : first, 3 * sizeof(double));
    *out = pc;
    return 0;
}
