/*
 * Finds a starting (u, v) for projecting a point P onto a psurface, in two ways. The iso-curve
 * start projects P onto a cached set of constant-u and constant-v curves, keeps the nearest
 * candidates and refines them by switching between the two directions. The control-net start works
 * on the polygon of poles instead: it classifies where the foot of P falls on the net's edges,
 * then takes the nearest candidate among cells, edges and poles. Rational nets, and nets too
 * coarse for their degree, are handed from the second to the first. The iso-curves live in the
 * psurface's eval_cache, which is built on first use.
 */
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/psurface_inversion.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/vecmath.h"
#include "runtime/settings.h"

namespace {

// ---- the iso-curve record

// Distinct knots of one direction (0 u, 1 v). -1 for a kind without knots or
// fewer than two distinct values.
int distinct_knots_of(const GCO_Psurface* ps, int d, int32_t* count, double** values,
                      int32_t** mults)
{
    // As elsewhere for these records, n poles of degree p have n + p - 1 knots.
    const int p = d == 0 ? ps->degree_u : ps->degree_v, n = d == 0 ? ps->ncols : ps->nrows;
    const double* K = d == 0 ? ps->uknots : ps->vknots;
    int c = 0;
    if (p < 1 || n < p + 1) return -1;
    if (ps->kind == 'n') {
        if (!K) return -1;
        distinct_knots_with_mults(K, n + p - 1, &c, values, mults);
    } else if (ps->kind == 's' || ps->kind == 'z') {
        uniform_distinct_knots(p, n, &c, values, mults);
    } else {
        return -1;
    }
    *count = c;
    // Callers rely on at least two distinct values: the iso parameters read the neighbour of each
    // end knot.
    return c >= 2 && *values && *mults ? 0 : -1;
}

// Iso parameters: the distinct knots with both ends moved 0.1 % inside, and
// with the midpoints between them when asked. Null when out of memory.
double* iso_params(const double* K, int n, bool midpoints, int32_t* count)
{
    // Midpoints add one value per gap, n - 1 in all.
    const int c = midpoints ? 2 * n - 1 : n;
    double* p = static_cast<double*>(std::malloc(sizeof(double) * static_cast<size_t>(c)));
    if (!p) return nullptr;
    std::vector<double> q(K, K + n);
    // The ends are blended from K, not q, so each moves by 0.1 % of its own span. Knots 0, 1, 2
    // give 0.001, 1, 1.999, and with midpoints 0.001, 0.5005, 1, 1.4995, 1.999.
    q[0] = 0.999 * K[0] + 0.001 * K[1];
    q[n - 1] = 0.999 * K[n - 1] + 0.001 * K[n - 2];
    for (int i = 0, j = 0; i < n; ++i) {
        p[j++] = q[i];
        if (midpoints && i + 1 < n) p[j++] = 0.5 * (q[i] + q[i + 1]);
    }
    *count = c;
    return p;
}

// Step between the iso-curves that are made at first, growing with their number so that a dense
// net doesn't pay for them all. With 12 parameters the step is 3: positions 0, 3, 6, 9 and then
// the last, 11.
int iso_stride(int n, bool midpoints)
{
    if (n < 5 || midpoints) return 1;
    if (n < 10) return 2;
    return n < 20 ? 3 : 4;
}

// One iso-curve with its cache; a cache with more samples than distinct
// knots (a knot of full multiplicity) asks for every curve across.
int extract_iso(GCO_Psurface* ps, int direction, double value, GCO_Pcurve** slot, int* across)
{
    GCO_Pcurve* pc = nullptr;
    if (extract_nsurface_iso_curve(ps, direction, value, 0, &pc) != 0) return -1;
    // A curve whose own cache can't be built is still kept. The flag is set and never cleared
    // here, so one such curve is enough for the whole direction.
    if (build_pcurve_eval_cache(pc) == 0 && pc->eval_cache &&
        pc->eval_cache->sample_count > pc->eval_cache->distinct_count)
        *across = 1;
    *slot = pc;
    return 0;
}

// The iso-curves of one direction at positions 0, k, 2k, ... and the last.
int extract_strided(GCO_Psurface* ps, int d, int stride, Psurface_Eval_Cache* c, int* across)
{
    const int n = d == 0 ? c->u_iso_count : c->v_iso_count;
    const double* at = d == 0 ? c->u_iso_params : c->v_iso_params;
    GCO_Pcurve** curves = d == 0 ? c->u_iso_curves : c->v_iso_curves;
    // The loop stops short of the last position, which is made separately; no slot is filled twice
    // whatever the stride. Directions are numbered from 1 in the extraction call, hence d + 1.
    for (int i = 0; i < n - 1; i += stride)
        if (extract_iso(ps, d + 1, at[i], &curves[i], across) != 0) return -1;
    return extract_iso(ps, d + 1, at[n - 1], &curves[n - 1], across);
}

// Every missing iso-curve between the first and the last; one that cannot
// be made stays missing.
void fill_missing(GCO_Psurface* ps, int d, Psurface_Eval_Cache* c, int* across)
{
    const int n = d == 0 ? c->u_iso_count : c->v_iso_count;
    const double* at = d == 0 ? c->u_iso_params : c->v_iso_params;
    GCO_Pcurve** curves = d == 0 ? c->u_iso_curves : c->v_iso_curves;
    // Tests the slot first, so curves already made are neither replaced nor lost.
    for (int i = 1; i < n - 1; ++i)
        if (!curves[i]) extract_iso(ps, d + 1, at[i], &curves[i], across);
}

int allocate_iso(Psurface_Eval_Cache* c, const GCO_Psurface* ps)
{
    // Either direction can ask for midpoints on behalf of both, but a direction with five or more
    // distinct knots goes without. A rational net with 3 distinct u knots and 8 distinct v knots
    // gets 5 and 8 parameters.
    const bool mids = ps->rational != 0 || (c->u_count == 2 && ps->degree_u > 3) ||
                      (c->v_count == 2 && ps->degree_v > 3);
    c->u_iso_params = iso_params(c->u_knots, c->u_count, mids && c->u_count < 5, &c->u_iso_count);
    c->v_iso_params = iso_params(c->v_knots, c->v_count, mids && c->v_count < 5, &c->v_iso_count);
    if (!c->u_iso_params || !c->v_iso_params) return -1;
    // Zeroed slots matter: a null slot is how the later passes and the sweep recognise a curve
    // that was skipped.
    c->u_iso_curves = static_cast<GCO_Pcurve**>(std::calloc(c->u_iso_count, sizeof(GCO_Pcurve*)));
    c->v_iso_curves = static_cast<GCO_Pcurve**>(std::calloc(c->v_iso_count, sizeof(GCO_Pcurve*)));
    return c->u_iso_curves && c->v_iso_curves ? 0 : -1;
}

} // namespace

// Builds the distinct knots, iso parameters and iso-curves into a new cache and attaches it to the
// psurface once it is complete. Any failure on the way hands the partly built cache to the free
// function and returns -1.
int build_psurface_eval_data(GCO_Psurface* ps)
{
    if (!ps) return -1;
    free_psurface_eval_data(&ps->eval_cache);
    auto* c = static_cast<Psurface_Eval_Cache*>(std::calloc(1, sizeof(Psurface_Eval_Cache)));
    if (!c) return -1;
    auto fail = [&]() {
        free_psurface_eval_data(&c);
        return -1;
    };
    if (distinct_knots_of(ps, 0, &c->u_count, &c->u_knots, &c->u_mults) != 0 ||
        distinct_knots_of(ps, 1, &c->v_count, &c->v_knots, &c->v_mults) != 0 ||
        allocate_iso(c, ps) != 0)
        return fail();
    const bool umid = c->u_iso_count > c->u_count, vmid = c->v_iso_count > c->v_count;
    int stride[2] = {iso_stride(c->u_iso_count, umid), iso_stride(c->v_iso_count, vmid)};
    int across[2] = {0, 0}; // set by a direction's curves for the other direction
    // The u curves come first because they can force a full set of v curves before those are
    // extracted. The reverse influence is known only afterwards, so it is made good by filling in
    // the gaps.
    if (extract_strided(ps, 0, stride[0], c, &across[1]) != 0) return fail();
    if (across[1]) stride[1] = 1;
    if (extract_strided(ps, 1, stride[1], c, &across[0]) != 0) return fail();
    if (across[0]) stride[0] = 1;
    // An empty slot 1 shows that the curves were made with a stride above 1, while the stride now
    // wanted is 1.
    if (c->u_iso_count > 2 && !c->u_iso_curves[1] && stride[0] == 1) {
        fill_missing(ps, 0, c, &across[1]);
        if (across[1]) stride[1] = 1;
    }
    // One pass is enough: the v stride can drop this late only through the u fill just above, and
    // then the u curves are already filled.
    if (c->v_iso_count > 2 && !c->v_iso_curves[1] && stride[1] == 1)
        fill_missing(ps, 1, c, &across[0]);
    ps->eval_cache = c;
    return 0;
}

namespace {

// ---- the iso-curve start

struct Start_Search {
    const double* P;
    GCO_Psurface* ps;
    const Psurface_Eval_Cache* c;
    // Index 0 is u and 1 is v in all the pairs of this record.
    int closed[2], code[2];
    UvBox box;
    double lo[2], hi[2]; // windows of u and of v parameters
    // Both start at 1e5, so a point farther away than that is never taken as the best.
    double best_in, best_out;
    double b[2], out[2]; // (u, v) of the best in and out of the windows
    // 0 while nothing is found, 1 when the best lies on a constant-u curve, 2 on a constant-v
    // curve. The refinement reads it to choose the direction to move in next.
    int family, out_family;
    // the nearest candidates in the windows, nearest first (the first found
    // among equals): each is refined, and the nearest after refinement wins
    static constexpr int kKeep = 8;
    struct Candidate {
        double d, b[2];
        int family;
    } kept[kKeep];
    int nkept;
};

// Insertion into a sorted list of at most kKeep entries. When it is full, the new candidate must
// beat the last one, which then drops out. The strict comparison puts an equal distance behind the
// earlier one: 3 added to 1, 3, 5 becomes the third entry.
void keep_candidate(Start_Search* s, double d, const double* b, int family)
{
    int i = s->nkept < Start_Search::kKeep ? s->nkept : Start_Search::kKeep - 1;
    if (s->nkept == Start_Search::kKeep && !(d < s->kept[i].d)) return;
    for (; i > 0 && d < s->kept[i - 1].d; --i) s->kept[i] = s->kept[i - 1];
    s->kept[i] = Start_Search::Candidate{d, {b[0], b[1]}, family};
    if (s->nkept < Start_Search::kKeep) ++s->nkept;
}

bool in_window(const Start_Search& s, int i, double x)
{
    return x >= s.lo[i] && x <= s.hi[i];
}

// A jump longer than this between neighbouring feet on a closed direction is taken as a crossing
// of the seam.
double box_half(const Start_Search& s, int i)
{
    return i == 0 ? 0.5 * (s.box.umax - s.box.umin) : 0.5 * (s.box.vmax - s.box.vmin);
}

// P onto the iso-curve of one direction (held index h: 0 constant u) at x.
// 1 when the curve cannot be made; -1 when the projection fails.
int project_iso(const Start_Search& s, int h, double x, double* t, double* d)
{
    // The curve is made for this one projection and freed before returning; it never enters the
    // cache.
    GCO_Pcurve* pc = nullptr;
    if (extract_nsurface_iso_curve(s.ps, h + 1, x, 0, &pc) != 0) return 1;
    double Q[3];
    const int rc = project_point_to_pcurve_tol(pc, s.P, 1e-4, Q, t, d);
    free_pcurve(&pc);
    return rc == 0 ? 0 : -1;
}

// Between two neighbouring projections onto iso-curves of held index h: the
// point of the chord nearest P, taken onto the surface.
void interpolate(Start_Search* s, int h, const double* Qp, const double* ap, const double* Q,
                 const double* a)
{
    const double e[3] = {Q[0] - Qp[0], Q[1] - Qp[1], Q[2] - Qp[2]};
    const double along =
        (s->P[0] - Qp[0]) * e[0] + (s->P[1] - Qp[1]) * e[1] + (s->P[2] - Qp[2]) * e[2];
    // Requires the foot strictly inside the chord, and so also rejects a chord of no length,
    // before anything dearer is computed.
    if (!(along > 0 && along < e[0] * e[0] + e[1] * e[1] + e[2] * e[2])) return;
    double foot[3], t, dc;
    project_point_to_segment(Qp, Q, s->P, 3, foot, &t, &dc);
    // The distance to the chord has to beat the best so far; otherwise the surface isn't evaluated
    // at all.
    if (!(t > 0 && t < 1 && s->best_in > dc)) return;
    const double uv[2] = {ap[0] + t * (a[0] - ap[0]), ap[1] + t * (a[1] - ap[1])};
    const int f = 1 - h; // the parameter found along the curves
    // With a closed range of 0 to 1, feet at 0.95 and 0.05 are close on the surface, yet halfway
    // between them in parameters is 0.5, on the far side. The jump of 0.9 exceeds 0.5 and is
    // caught here.
    if (s->closed[f] && std::fabs(a[f] - ap[f]) > box_half(*s, f)) {
        // across the seam: the chord means nothing, project onto the curve between
        double w, d;
        if (project_iso(*s, h, uv[h], &w, &d) == 0 && in_window(*s, f, w)) {
            double at[2];
            at[h] = uv[h];
            at[f] = w;
            keep_candidate(s, d, at, s->family == 0 ? h + 1 : s->family);
            if (d < s->best_in) {
                s->best_in = d;
                s->b[h] = uv[h];
                s->b[f] = w;
                if (s->family == 0) s->family = h + 1;
            }
        }
        return;
    }
    double S[3];
    const bool evaluated = eval_psurface_pts(s->ps, 1, uv, S) == 0;
    // A point that couldn't be evaluated gets a distance that can't win the comparison below.
    const double d = evaluated ? distance3(S, s->P) : 10 * s->best_in;
    if (evaluated) keep_candidate(s, d, uv, h + 1);
    if (d < s->best_in) {
        s->best_in = d;
        s->b[0] = uv[0];
        s->b[1] = uv[1];
        s->family = h + 1;
    }
}

// P onto every iso-curve of held index h (0: the constant-u curves).
void sweep(Start_Search* s, int h)
{
    const int n = h == 0 ? s->c->u_iso_count : s->c->v_iso_count;
    const double* at = h == 0 ? s->c->u_iso_params : s->c->v_iso_params;
    GCO_Pcurve* const* curves = h == 0 ? s->c->u_iso_curves : s->c->v_iso_curves;
    const int f = 1 - h;
    bool have_prev = false;
    double Qp[3], ap[2];
    for (int i = 0; i < n; ++i) {
        // A skipped curve leaves the previous foot in place, so the next chord spans the gap. A
        // failed projection instead drops the previous foot, and no chord is drawn across it.
        if (!curves[i]) continue;
        double Q[3], w, d;
        int iseg = -1;
        if (pcurve_projection_start(curves[i], s->P, 1e-4, Q, &w, &d, &iseg) != 0 || iseg < 0) {
            have_prev = false;
            continue;
        }
        double a[2];
        a[h] = at[i];
        a[f] = w;
        // The start search's distance is that of a chord, which can rank a far
        // basin first where the curve bends away from P: the surface's own
        // point at the pair found decides.
        double S[3];
        if (eval_psurface_pts(s->ps, 1, a, S) == 0) {
            d = distance3(S, s->P);
            for (int k = 0; k < 3; ++k) Q[k] = S[k];
        }
        if (in_window(*s, f, w)) keep_candidate(s, d, a, h + 1);
        // Feet outside the windows can't become the best, but are remembered as a fallback for the
        // case where nothing inside is found.
        if (d < s->best_in && in_window(*s, f, w)) {
            s->best_in = d;
            s->b[0] = a[0];
            s->b[1] = a[1];
            s->family = h + 1;
        } else if (d < s->best_out) {
            s->best_out = d;
            s->out[0] = a[0];
            s->out[1] = a[1];
            s->out_family = h + 1;
        }
        // Comes after the current foot has been scored, so a chord is worth following only if it
        // beats both of its ends.
        if (have_prev) interpolate(s, h, Qp, ap, Q, a);
        have_prev = true;
        for (int k = 0; k < 3; ++k) Qp[k] = Q[k];
        ap[0] = a[0];
        ap[1] = a[1];
    }
}

// On a degenerate side the start stays within the first and last iso
// parameters.
void clamp_to_iso_range(Start_Search* s)
{
    // The iso parameters stop 0.1 % short of the ends, which keeps the start off the collapsed
    // side, where one parameter no longer moves the point.
    for (int i = 0; i < 2; ++i) {
        const int n = i == 0 ? s->c->u_iso_count : s->c->v_iso_count;
        const double* at = i == 0 ? s->c->u_iso_params : s->c->v_iso_params;
        if (degenerate_low(s->code[i]) && s->b[i] < at[0])
            s->b[i] = at[0];
        else if (degenerate_high(s->code[i]) && s->b[i] > at[n - 1])
            s->b[i] = at[n - 1];
    }
}

// Refinement stops below this distance. It scales with units_factor: 1 gives 0.05 and 10 gives
// 0.005, while a factor of 0.001 or less isn't divided by.
double good_enough_distance()
{
    return units_factor > 0.001 ? 0.05 / units_factor : 0.05;
}

// One refinement across the best family's curves. False when the rounds end.
bool refine_once(Start_Search* s)
{
    // Moves across the curve that gave the best point. A best from a constant-u curve has a good
    // v, so that v is held and u is searched; the family is then switched, and the next round
    // moves along the other parameter.
    const int f = s->family == 1 ? 0 : 1; // the parameter found: u for family 1
    const int h = 1 - f;
    GCO_Pcurve* pc = nullptr;
    if (extract_nsurface_iso_curve(s->ps, h + 1, s->b[h], 0, &pc) != 0) return false;
    double Q[3], t, d;
    bool take = false;
    if (project_point_to_pcurve_tol(pc, s->P, 1e-4, Q, &t, &d) == 0 && d < s->best_in) {
        take = true;
        // A foot outside the window is pulled back to its end. The distance no longer belongs to
        // that parameter, so it is measured again and must still be an improvement.
        if (t < s->lo[f] || t > s->hi[f]) {
            // onto the window's end, with the distance of the curve point there
            t = t < s->lo[f] ? s->lo[f] : s->hi[f];
            take = eval_pcurve_pts(pc, 1, &t, 0, Q) == 0;
            d = distance3(Q, s->P);
        }
        take = take && d < s->best_in;
    }
    free_pcurve(&pc);
    if (!take) return false;
    s->b[f] = t;
    s->best_in = d;
    s->family = f == 0 ? 2 : 1;
    // On a closed direction the other parameter is projected again at once, along the curve at the
    // value just found, and taken if it is nearer still and inside its window.
    if (s->closed[f]) {
        double w, e;
        if (project_iso(*s, f, s->b[f], &w, &e) == 0 && e < s->best_in && in_window(*s, h, w)) {
            s->b[h] = w;
            s->best_in = e;
        }
    }
    // Asks for another round while there was progress and the distance is not yet good enough.
    return !(s->best_in < good_enough_distance());
}

} // namespace

// Sweeps both families of iso-curves, refines the best foot and then the runners-up, and returns
// the nearest result. It fails with -1 when the eval data can't be built or no curve gives a foot
// nearer than 1e5.
int psurface_projection_start(const double* P, GCO_Psurface* ps, double* u, double* v,
                              double* distance)
{
    if (!P || !ps) return -1;
    // A cache that already has its curves is used as it is, so it has to be rebuilt after the net
    // changes.
    if ((!ps->eval_cache || !ps->eval_cache->u_iso_curves) && build_psurface_eval_data(ps) != 0)
        return -1;
    Start_Search s{P,   ps,  ps->eval_cache, {0, 0}, {0, 0}, {}, {0, 0}, {0, 0},
                   1e5, 1e5, {0, 0},         {0, 0}, 0,      0,  {},     0};
    psurface_closed_flags_default(ps, &s.closed[0], &s.closed[1], &s.box);
    psurface_degenerate_flags_default(ps, &s.code[0], &s.code[1], &s.box);
    const Psurface_Eval_Cache* c = s.c;
    const double ru = c->u_knots[c->u_count - 1] - c->u_knots[0];
    const double rv = c->v_knots[c->v_count - 1] - c->v_knots[0];
    // The windows reach 1 % of the range past each end: a range of 0 to 2 accepts -0.02 to 2.02.
    s.lo[0] = c->u_knots[0] - 0.01 * ru;
    s.hi[0] = c->u_knots[c->u_count - 1] + 0.01 * ru;
    s.lo[1] = c->v_knots[0] - 0.01 * rv;
    s.hi[1] = c->v_knots[c->v_count - 1] + 0.01 * rv;
    sweep(&s, 0);
    sweep(&s, 1);
    // A best still above 90000 means that the windows gave practically nothing, and the foot found
    // outside them is used if it is nearer than that.
    if (s.best_in > 90000 && s.best_out < 90000) {
        s.best_in = s.best_out;
        s.b[0] = s.out[0];
        s.b[1] = s.out[1];
        s.family = s.out_family;
    }
    clamp_to_iso_range(&s);
    if (s.family == 0) return -1;
    for (int round = 0; round < 3 && refine_once(&s); ++round) {}
    // The best candidate can lie in the basin of a farther point than a
    // runner-up's: the kept candidates are refined in turn, passing over
    // those that start where an earlier refinement ended (its basin).
    double ended[Start_Search::kKeep][2] = {{s.b[0], s.b[1]}};
    int nended = 1;
    // A tenth of the window width, so about 0.102 for a range of 0 to 1. A candidate must be this
    // near in both u and v to count as explored.
    const double near_u = 0.1 * (s.hi[0] - s.lo[0]), near_v = 0.1 * (s.hi[1] - s.lo[1]);
    // Entry 0 is the sweep's best, which has just been refined.
    for (int i = 1; i < s.nkept; ++i) {
        bool explored = false;
        for (int j = 0; j < nended && !explored; ++j)
            explored = std::fabs(s.kept[i].b[0] - ended[j][0]) < near_u &&
                       std::fabs(s.kept[i].b[1] - ended[j][1]) < near_v;
        if (explored) continue;
        // The copy carries the windows, flags and cache pointer over, so a trial can't disturb the
        // best result held in s.
        Start_Search t = s;
        t.b[0] = s.kept[i].b[0];
        t.b[1] = s.kept[i].b[1];
        t.best_in = s.kept[i].d;
        t.family = s.kept[i].family;
        clamp_to_iso_range(&t);
        for (int round = 0; round < 3 && refine_once(&t); ++round) {}
        // Fits the array: the first refinement and at most kKeep - 1 trials each add one end.
        ended[nended][0] = t.b[0];
        ended[nended++][1] = t.b[1];
        // The family isn't copied back because no refinement of s follows.
        if (t.best_in < s.best_in) {
            s.b[0] = t.b[0];
            s.b[1] = t.b[1];
            s.best_in = t.best_in;
        }
    }
    *u = s.b[0];
    *v = s.b[1];
    *distance = s.best_in;
    return 0;
}

namespace {

// ---- the control-net start

// Knot i of one direction, for every kind (the uniform vector of kinds s and
// z: p zeros, then 1, 2, ..., n - p repeated).
double net_knot(const GCO_Psurface* ps, int d, int i)
{
    // The formula for the other kinds clamps i - p + 1 to the range 0 to n - p. For p = 3 and n =
    // 5, indices 0 to 6 give 0, 0, 0, 1, 2, 2, 2.
    if (ps->kind == 'n') return (d == 0 ? ps->uknots : ps->vknots)[i];
    const int p = d == 0 ? ps->degree_u : ps->degree_v, n = d == 0 ? ps->ncols : ps->nrows;
    const double x = i - p + 1;
    return x < 0 ? 0.0 : (x > n - p ? n - p : x);
}

// Where the foot of P falls on an edge: before its first pole, between the poles, or past the
// second.
enum Edge_Status { kBefore = 0, kInside = 1, kAfter = 2 };

struct Net_Edges {
    const GCO_Psurface* ps;
    double D[3]; // P less the origin
    int nc, nr;
    // Row edges run from column c to c + 1 and column edges from row r to r + 1, both indexed r *
    // nc + c. The last column of the one and the last row of the other have no edge and keep the
    // initial kBefore.
    std::vector<int> row_s, col_s; // status per edge
    std::vector<double> row_t, col_t;
    const double* C(int r, int c) const { return ps->rows[r] + 4 * c; }
    int& rs(int r, int c) { return row_s[r * nc + c]; }
    int& cs(int r, int c) { return col_s[r * nc + c]; }
    double& rt(int r, int c) { return row_t[r * nc + c]; }
    double& ct(int r, int c) { return col_t[r * nc + c]; }
    // A squared distance, unlike those of the iso-curve start.
    double best;
    double u, v;
};

// Parameter of the foot of D on the edge a-b; -1 for an edge of no length.
double edge_param(const double* D, const double* a, const double* b)
{
    const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double e2 = e[0] * e[0] + e[1] * e[1] + e[2] * e[2];
    // The -1 makes the caller class a collapsed edge as kBefore with parameter 0, and avoids a
    // division by almost nothing.
    if (e2 <= 1e-9) return -1.0;
    return ((D[0] - a[0]) * e[0] + (D[1] - a[1]) * e[1] + (D[2] - a[2]) * e[2]) / e2;
}

void classify_edges(Net_Edges* g)
{
    for (int r = 0; r < g->nr; ++r)
        for (int c = 0; c + 1 < g->nc; ++c) {
            const double t = edge_param(g->D, g->C(r, c), g->C(r, c + 1));
            g->rs(r, c) = t < 0 ? kBefore : (t > 1 ? kAfter : kInside);
            g->rt(r, c) = t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
        }
    for (int r = 0; r + 1 < g->nr; ++r)
        for (int c = 0; c < g->nc; ++c) {
            const double t = edge_param(g->D, g->C(r, c), g->C(r + 1, c));
            // Column edges accept a foot up to 0.001 of the edge past either end as inside, with
            // the parameter still clamped: 1.0005 gives kInside and 1.
            g->cs(r, c) = t < -0.001 ? kBefore : (t > 1.001 ? kAfter : kInside);
            g->ct(r, c) = t < 0 ? 0.0 : (t > 1 ? 1.0 : t);
        }
}

// Parameter at fraction f between net lines i and i + 1 of direction d.
double net_param(const GCO_Psurface* ps, int d, int i, double f)
{
    // The cell between lines i and i + 1 is given the knots from i to i + p. For degree 1 this is
    // exactly one span. For p = 3 and n = 5 with uniform knots, i = 1 and f = 0.5 give halfway
    // between 0 and 2, that is 1.
    const int p = d == 0 ? ps->degree_u : ps->degree_v;
    return net_knot(ps, d, i) * (1 - f) + net_knot(ps, d, i + p) * f;
}

void candidate(Net_Edges* g, const double* X, double u, double v)
{
    const double q = (X[0] - g->D[0]) * (X[0] - g->D[0]) + (X[1] - g->D[1]) * (X[1] - g->D[1]) +
                     (X[2] - g->D[2]) * (X[2] - g->D[2]);
    if (q < g->best) {
        g->best = q;
        g->u = u;
        g->v = v;
    }
}

void point_on(const double* a, const double* b, double t, double* X)
{
    for (int k = 0; k < 3; ++k) X[k] = a[k] + t * (b[k] - a[k]);
}

void cell_candidates(Net_Edges* g)
{
    for (int r = 0; r + 1 < g->nr; ++r)
        for (int c = 0; c + 1 < g->nc; ++c) {
            const bool r0 = g->rs(r, c) == kInside, r1 = g->rs(r + 1, c) == kInside;
            const bool c0 = g->cs(r, c) == kInside, c1 = g->cs(r, c + 1) == kInside;
            // A cell counts when P projects inside at least one of its row edges and one of its
            // column edges.
            if (!((r0 || r1) && (c0 || c1))) continue;
            const double s1 = g->rt(r, c), s2 = g->rt(r + 1, c), t1 = g->ct(r, c),
                         t2 = g->ct(r, c + 1);
            // Bilinear weights, with each corner using the parameters of the two edges that meet
            // there. Opposite edges can disagree, so the weights needn't sum to 1 and are
            // normalised. They can all vanish, as with s1 = t2 = 1 and s2 = t1 = 0, and that cell
            // is skipped.
            const double w[4] = {(1 - s1) * (1 - t1), s1 * (1 - t2), (1 - s2) * t1, s2 * t2};
            const double sum = w[0] + w[1] + w[2] + w[3];
            if (!(sum > 0)) continue;
            const double* Q[4] = {g->C(r, c), g->C(r, c + 1), g->C(r + 1, c), g->C(r + 1, c + 1)};
            double X[3] = {0, 0, 0};
            for (int k = 0; k < 4; ++k)
                for (int i = 0; i < 3; ++i) X[i] += w[k] / sum * Q[k][i];
            // Averages the two opposite edges only if both feet are inside. A clamped 0 or 1 from
            // the other edge would drag the estimate to a border.
            const double s = r0 && r1 ? 0.5 * (s1 + s2) : (r0 ? s1 : s2);
            const double t = c0 && c1 ? 0.5 * (t1 + t2) : (c0 ? t1 : t2);
            candidate(g, X, net_param(g->ps, 0, c, s), net_param(g->ps, 1, r, t));
        }
}

void row_candidates(Net_Edges* g)
{
    const int nr = g->nr;
    for (int c = 0; c + 1 < g->nc; ++c) {
        double X[3];
        // Handles P above a fold of the net: past the end of the cells before row r + 1 and short
        // of the cells after it, so no cell claims it and the row edge itself is the nearest part.
        for (int r = 0; r + 2 < nr; ++r)
            if (g->cs(r, c) == kAfter && g->cs(r, c + 1) == kAfter && g->cs(r + 1, c) == kBefore &&
                g->cs(r + 1, c + 1) == kBefore && g->rs(r + 1, c) == kInside) {
                point_on(g->C(r + 1, c), g->C(r + 1, c + 1), g->rt(r + 1, c), X);
                candidate(g, X, net_param(g->ps, 0, c, g->rt(r + 1, c)),
                          net_param(g->ps, 1, r, 0.5));
            }
        // P lies beyond the first row, so the candidate sits on the border and v is the first
        // knot.
        if ((g->cs(0, c) == kBefore || g->cs(0, c + 1) == kBefore) && g->rs(0, c) == kInside) {
            point_on(g->C(0, c), g->C(0, c + 1), g->rt(0, c), X);
            candidate(g, X, net_param(g->ps, 0, c, g->rt(0, c)), net_knot(g->ps, 1, 0));
        }
        if ((g->cs(nr - 2, c) == kAfter || g->cs(nr - 2, c + 1) == kAfter) &&
            g->rs(nr - 1, c) == kInside) {
            point_on(g->C(nr - 1, c), g->C(nr - 1, c + 1), g->rt(nr - 1, c), X);
            // On a clamped knot vector, index nr - 1 is the first of the equal end knots, so v is
            // the end of the range.
            candidate(g, X, net_param(g->ps, 0, c, g->rt(nr - 1, c)), net_knot(g->ps, 1, nr - 1));
        }
    }
}

// The same three cases as for the rows with the directions exchanged: folds along a column, then
// the first and the last column as borders.
void column_candidates(Net_Edges* g)
{
    const int nc = g->nc;
    for (int r = 0; r + 1 < g->nr; ++r) {
        double X[3];
        for (int c = 0; c + 2 < nc; ++c)
            if (g->rs(r, c) == kAfter && g->rs(r + 1, c) == kAfter && g->rs(r, c + 1) == kBefore &&
                g->rs(r + 1, c + 1) == kBefore && g->cs(r, c + 1) == kInside) {
                point_on(g->C(r, c + 1), g->C(r + 1, c + 1), g->ct(r, c + 1), X);
                candidate(g, X, net_param(g->ps, 0, c, 0.5),
                          net_param(g->ps, 1, r, g->ct(r, c + 1)));
            }
        if ((g->rs(r, 0) == kBefore || g->rs(r + 1, 0) == kBefore) && g->cs(r, 0) == kInside) {
            point_on(g->C(r, 0), g->C(r + 1, 0), g->ct(r, 0), X);
            candidate(g, X, net_knot(g->ps, 0, 0), net_param(g->ps, 1, r, g->ct(r, 0)));
        }
        if ((g->rs(r, nc - 2) == kAfter || g->rs(r + 1, nc - 2) == kAfter) &&
            g->cs(r, nc - 1) == kInside) {
            point_on(g->C(r, nc - 1), g->C(r + 1, nc - 1), g->ct(r, nc - 1), X);
            candidate(g, X, net_knot(g->ps, 0, nc - 1), net_param(g->ps, 1, r, g->ct(r, nc - 1)));
        }
    }
}

// An inner pole is a candidate when the edges arriving at it put the foot past it and the edges
// leaving it put the foot before it, so that P faces the pole itself.
void vertex_candidates(Net_Edges* g)
{
    for (int r = 1; r + 1 < g->nr; ++r)
        for (int c = 1; c + 1 < g->nc; ++c)
            if (g->rs(r, c - 1) == kAfter && g->cs(r - 1, c) == kAfter && g->rs(r, c) == kBefore &&
                g->cs(r, c) == kBefore)
                candidate(g, g->C(r, c), net_param(g->ps, 0, c, 0.5), net_param(g->ps, 1, r, 0.5));
}

// The middle of the cell from a net line; the last line's cell ends on the
// last knot.
double pole_param(const GCO_Psurface* ps, int d, int i)
{
    const int p = d == 0 ? ps->degree_u : ps->degree_v, n = d == 0 ? ps->ncols : ps->nrows;
    return 0.5 * (net_knot(ps, d, i) + net_knot(ps, d, i + (i == n - 1 ? p - 1 : p)));
}

bool grid_usable(const GCO_Psurface* ps)
{
    // At least two rows and columns are needed, as the border cases read the edges at nr - 2 and
    // nc - 2.
    if (!ps->rows || ps->ncols < 2 || ps->nrows < 2 || ps->degree_u < 1 || ps->degree_v < 1 ||
        ps->ncols < ps->degree_u + 1 || ps->nrows < ps->degree_v + 1)
        return false;
    if (ps->kind == 'n' && (!ps->uknots || !ps->vknots)) return false;
    for (int r = 0; r < ps->nrows; ++r)
        if (!ps->rows[r]) return false;
    return ps->kind == 'n' || ps->kind == 's' || ps->kind == 'z';
}

} // namespace

int psurface_projection_start_grid(const double* P, GCO_Psurface* ps, double* u, double* v)
{
    if (!P || !ps) return -1;
    // The net stands in for the surface only if it is the surface's own shape (degree 1 both ways)
    // or has three poles per degree: a bicubic needs at least 9 by 9. The edge tests ignore
    // weights, so a rational net always takes the other start.
    const bool bilinear = ps->degree_u <= 1 && ps->degree_v <= 1;
    const bool dense = ps->ncols >= 3 * ps->degree_u && ps->nrows >= 3 * ps->degree_v;
    if (ps->rational || !(bilinear || dense)) {
        double d;
        return psurface_projection_start(P, ps, u, v, &d);
    }
    if (!grid_usable(ps)) return -1;
    const size_t cells = static_cast<size_t>(ps->ncols) * ps->nrows;
    Net_Edges g{ps,
                {P[0] - ps->origin.x, P[1] - ps->origin.y, P[2] - ps->origin.z},
                ps->ncols,
                ps->nrows,
                std::vector<int>(cells, kBefore),
                std::vector<int>(cells, kBefore),
                std::vector<double>(cells, 0.0),
                std::vector<double>(cells, 0.0),
                1e7,
                0.0,
                0.0};
    // Must run before the candidate passes, which read nothing but the stored statuses and
    // parameters. Among equal distances the earliest pass wins.
    classify_edges(&g);
    cell_candidates(&g);
    row_candidates(&g);
    column_candidates(&g);
    vertex_candidates(&g);
    // The limit is squared, so this means farther than 1000 or nothing found; each pole is then
    // tried as a last resort.
    if (g.best > 1e6)
        for (int r = 0; r < g.nr; ++r)
            for (int c = 0; c < g.nc; ++c)
                candidate(&g, g.C(r, c), pole_param(ps, 0, c), pole_param(ps, 1, r));
    *u = g.u;
    *v = g.v;
    // u and v are written in either case, but count as a start only when the nearest candidate is
    // closer than 1000.
    return g.best < 1e6 ? 0 : -1;
}
