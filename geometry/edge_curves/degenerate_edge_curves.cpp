#include "geometry/edge_curves/degenerate_edge_curves.h"

#include <cmath>
#include <utility>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"
#include "runtime/settings.h"

namespace {

constexpr int kNormalised = 1;
constexpr int kRawParams = 0;
constexpr int kHonourClosure = 1;
constexpr int kNoStart = 0;
constexpr int kCheckSteps = 10;

// The surface's box and its two corner points.
struct Corners {
    UvBox box;
    double lo[3];
    double hi[3];
};

bool eval_corners(GCO_Data* slots, int surface_id, Corners* c)
{
    int ucode = 0, vcode = 0;
    c->box = UvBox{0, 0, 1, 1};
    surface_degenerate_flags_default(slots, surface_id, &ucode, &vcode, &c->box);
    const double uv[4] = {c->box.umin, c->box.vmin, c->box.umax, c->box.vmax};
    double S[6];
    if (eval_surface_pts(slots, surface_id, 2, uv, S) != 0) return false;
    for (int k = 0; k < 3; ++k) {
        c->lo[k] = S[k];
        c->hi[k] = S[3 + k];
    }
    return true;
}

// The running range and the cut rule of the trim.
struct Range_Cut {
    double t0, t1;
    double tol, near, chord;
    int found;
};

void cut_at(GCO_Data* slots, int curve_id, const double* C, Range_Cut* r)
{
    double pt[3], s = 0.0, d = 0.0;
    if (project_point_to_curve_tol(slots, curve_id, C, r->tol, pt, &s, &d) != 0) return;
    if (!(r->t0 < s && s < r->t1)) return;
    const bool close =
        d < r->tol || (d < r->near && (r->chord > 10.0 * r->near || r->chord > 100.0 * d));
    if (!close) return;
    if (s - r->t0 < 0.2 * (r->t1 - s)) {
        r->t0 = s;
        r->found = 1;
    } else if (r->t1 - s < 0.2 * (s - r->t0)) {
        r->t1 = s;
        r->found = 1;
    }
}

// The line in (u, v): `along` is the coordinate that varies (0 u, 1 v).
struct Uv_Line {
    int along;
    double constant, from, to;
};

// Feet on the surface of the ends and the midpoint, projected when first
// asked for; a foot is read only from a projection that succeeded.
struct Feet {
    GCO_Data* slots;
    int surface_id, curve_id;
    double tol;
    const double* S0;
    const double* S1;
    double uv[3][2];
    int state[3]; // 0 not asked, 1 found, -1 failed

    const double* foot(int which)
    {
        if (state[which] == 0) {
            double P[3], R[9];
            const double half = 0.5;
            const double* Q = which == 0 ? S0 : (which == 1 ? S1 : P);
            bool ok = true;
            if (which == 2) ok = eval_curve_pts(slots, curve_id, 1, &half, kNormalised, P) == 0;
            ok = ok && project_point_to_surface(Q, slots, surface_id, tol, kNoStart, kHonourClosure,
                                                R, uv[which]) == 0;
            state[which] = ok ? 1 : -1;
        }
        return state[which] == 1 ? uv[which] : nullptr;
    }
};

// Which end lies at which degenerate point.
struct Hits {
    bool s0_lo, s1_lo, s0_hi, s1_hi;
};

constexpr int kStartFoot = 0, kEndFoot = 1, kMidFoot = 2;

// The row of the line table for `code` along coordinate a with sides lo, hi:
// 1 with the line, -1 when the row fails or none matches.
int choose_line(const Hits& h, int code, int a, double lo, double hi, Feet* f, Uv_Line* L)
{
    const int b = 1 - a;
    L->along = a;
    auto from_foot = [&](int which, double from, double to_side, bool to_is_foot) -> int {
        const double* q = f->foot(which);
        if (!q) return -1;
        L->constant = q[b];
        L->from = to_is_foot ? from : q[a];
        L->to = to_is_foot ? q[a] : to_side;
        return 1;
    };
    auto full_side = [&](double from, double to) -> int {
        const double* m = f->foot(kMidFoot);
        if (!m) return -1;
        *L = Uv_Line{a, m[b], from, to};
        return 1;
    };
    const bool both = code == UV_SIDE_BOTH;
    if (low_side_degenerate(code) && h.s0_lo) {
        if (both && h.s1_hi) return full_side(lo, hi);
        if (h.s1_lo || from_foot(kEndFoot, lo, 0.0, true) < 0) return -1;
        // from the low side, or round from the high one when the edge bulges there
        const double* m = both && h.s0_hi ? f->foot(kMidFoot) : nullptr;
        if (m && m[a] > L->to) L->from = hi;
        return 1;
    }
    if (low_side_degenerate(code) && h.s1_lo) {
        if (both && h.s0_hi) return full_side(hi, lo);
        if (from_foot(kStartFoot, 0.0, lo, false) < 0) return -1;
        const double* m = both && h.s1_hi ? f->foot(kMidFoot) : nullptr;
        if (m && m[a] > L->from) L->to = hi;
        return 1;
    }
    if (high_side_degenerate(code) && h.s0_hi) {
        if (h.s1_hi) return -1;
        return from_foot(kEndFoot, hi, 0.0, true);
    }
    if (high_side_degenerate(code) && h.s1_hi) return from_foot(kStartFoot, 0.0, hi, false);
    return -1;
}

// The line against the curve at 11 points (the end ones 2% inside, off the
// degenerate side); params: the curve parameters of the feet.
bool line_follows_curve(GCO_Data* slots, int surface_id, int curve_id, const Uv_Line& L, double tol,
                        double* params)
{
    double uv[2 * (kCheckSteps + 1)], S[3 * (kCheckSteps + 1)];
    const double span = L.to - L.from;
    for (int i = 0; i <= kCheckSteps; ++i) {
        double x = L.from + i * span / kCheckSteps;
        if (i == 0) x = L.from + 0.02 * span;
        if (i == kCheckSteps) x = L.to - 0.02 * span;
        uv[2 * i + L.along] = x;
        uv[2 * i + 1 - L.along] = L.constant;
    }
    if (eval_surface_pts(slots, surface_id, kCheckSteps + 1, uv, S) != 0) return false;
    for (int i = 0; i <= kCheckSteps; ++i) {
        double pt[3], d = 0.0;
        if (project_point_to_curve(slots, curve_id, S + 3 * i, pt, &params[i], &d) != 0)
            return false;
        if (d > tol) return false;
    }
    return true;
}

// The edge's ends: at the trimmed range when the curve runs through a
// degenerate point near an end, else at its ends.
bool edge_ends(GCO_Block* block, int surface_id, int curve_id, int u_code, int v_code, double tol,
               double* E)
{
    int found = 0;
    double range[2] = {0.0, 1.0};
    const bool cut = trim_curve_range_at_degenerate_point(block, surface_id, curve_id, u_code,
                                                          v_code, tol, &found, range) == 0 &&
                     found == 1;
    if (!cut) range[0] = 0.0, range[1] = 1.0;
    return eval_curve_pts(block->gco_data, curve_id, 2, range, cut ? kRawParams : kNormalised, E) ==
           0;
}

} // namespace

int trim_curve_range_at_degenerate_point(GCO_Block* block, int surface_id, int curve_id, int u_code,
                                         int v_code, double tol, int* found, double* range)
{
    *found = 0;
    if (block_entity_type(block, curve_id) < 0 || block_entity_type(block, surface_id) < 0)
        return -1;
    GCO_Data* slots = block->gco_data;
    // Phase 1: the near distance and the chord length of the curve.
    Range_Cut r{0.0, 0.0, tol, tol, 0.0, 0};
    if (units_factor > 1e-4 && units_factor < 1e4) r.near = 0.1 / units_factor;
    const double t3[3] = {0.0, 0.5, 1.0};
    double P[9];
    if (eval_curve_pts(slots, curve_id, 3, t3, kNormalised, P) != 0) return -1;
    r.chord = distance3(P, P + 3) + distance3(P + 3, P + 6);
    // Phase 2: the range and the degenerate points.
    if (curve_param_range(slots, curve_id, &r.t0, &r.t1) != 0) return -1;
    Corners c;
    if (!eval_corners(slots, surface_id, &c)) return -1;
    // Phase 3: cut at the low point, then at the high one on what is left.
    if (low_side_degenerate(u_code) || low_side_degenerate(v_code))
        cut_at(slots, curve_id, c.lo, &r);
    if (high_side_degenerate(u_code) || high_side_degenerate(v_code))
        cut_at(slots, curve_id, c.hi, &r);
    *found = r.found;
    if (r.found) {
        range[0] = r.t0;
        range[1] = r.t1;
    }
    return 0;
}

int create_degenerate_side_edge_curve(GCO_Block* block, int surface_id, int curve_id, int u_code,
                                      int v_code, double tol, int sense, double* ends,
                                      GCO_Pcurve** out)
{
    *out = nullptr;
    if (block_entity_type(block, curve_id) < 0 || block_entity_type(block, surface_id) < 0)
        return -1;
    GCO_Data* slots = block->gco_data;
    // Phase 1: the edge's ends and where they meet the degenerate points.
    double E[6];
    Corners c;
    if (!edge_ends(block, surface_id, curve_id, u_code, v_code, tol, E)) return -1;
    if (!eval_corners(slots, surface_id, &c)) return -1;
    const double t2 = tol * tol;
    auto at = [&](const double* a, const double* b) {
        const double d = distance3(a, b);
        return d * d < t2;
    };
    const Hits h{at(E, c.lo), at(E + 3, c.lo), at(E, c.hi), at(E + 3, c.hi)};
    if (!h.s0_lo && !h.s1_lo && !h.s0_hi && !h.s1_hi) return -1;
    // Phase 2: the line from the table of the direction in use.
    Feet f{slots, surface_id, curve_id, 0.01 * tol, E, E + 3, {}, {0, 0, 0}};
    const int code = u_code != UV_SIDE_NONE ? u_code : v_code;
    const int a = u_code != UV_SIDE_NONE ? 0 : 1;
    const double lo = a == 0 ? c.box.umin : c.box.vmin, hi = a == 0 ? c.box.umax : c.box.vmax;
    Uv_Line L{a, 0.0, 0.0, 0.0};
    if (choose_line(h, code, a, lo, hi, &f, &L) < 0) return -1;
    // Phase 3: the check against the curve, and the run of a closed curve.
    double params[kCheckSteps + 1];
    if (!line_follows_curve(slots, surface_id, curve_id, L, tol, params)) return -1;
    int falling = 0;
    for (int i = 1; i <= kCheckSteps; ++i)
        if (params[i] < params[i - 1]) ++falling;
    int closed = 0;
    double range[2];
    if (falling == kCheckSteps && check_curve_closed(&slots[curve_id], &closed, range) == 0 &&
        closed)
        std::swap(L.from, L.to);
    // Phase 4: the pcurve in the edge's sense.
    const double p0[2] = {a == 0 ? L.from : L.constant, a == 0 ? L.constant : L.from};
    const double p1[2] = {a == 0 ? L.to : L.constant, a == 0 ? L.constant : L.to};
    create_uv_line_pcurve(p0[0], p0[1], p1[0], p1[1], out);
    if (!*out) return -1;
    const int first = sense > 0 ? 0 : 3;
    for (int k = 0; k < 3; ++k) {
        ends[k] = E[first + k];
        ends[3 + k] = E[3 - first + k];
    }
    if (sense <= 0) reverse_pcurve(out);
    return 0;
}
