// The rebuild of a fillet psurface from exact arcs at dense cuts across it.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/face_prep/fillet_debug.h"
#include "catia4/write/conversion/face_prep/fillet_surfaces.h"
#include "catia4/write/write_keywords.h"
#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/rational_approx.h"
#include "geometry/surfaces/iso_curves.h"
#include "runtime/strings.h"

namespace {

// Rebuilds a fillet psurface as a polynomial surface whose sections approximate circular arcs.
// convert_fillet_psurface cuts the surface at dense parameters, turns each cut into an arc, and
// gives all arcs one degree and span count so that their control points form a net of W rows by n
// cuts. Each row is then fitted across the cuts, first with one Bezier span, then with several
// spans, and the fitted poles become the result's control grid. If the fit needs too many
// coefficients for the samples, the whole process runs again with a higher multiplier.
// Fillet_Buffers carries arcs, parameters and net between the steps.
constexpr int DIM = 3;
constexpr double KNOT_MERGE_FRACTION = 1e-4; // of the sampled range
constexpr double ARC_TOL_FACTOR = 5.0;       // the cuts are arcs within 5 t
constexpr double APPROX_TOL_FACTOR = 0.1;    // arcs approximated within 0.1 t
// The one-span fit must meet a tenth of the tolerance, while the fit with several spans is held to
// the full tolerance.
constexpr double SINGLE_FIT_TOL_FACTOR = 0.1;
// Arcs at or below this radius are treated as points: they have no say in degree or span count and
// fill their net column with the centre.
constexpr double SMALLEST_RADIUS = 1e-4;
constexpr int MAX_SPAN_COUNT_START = 10;
constexpr double ZERO_ARC_END_ANGLE = 0.1;
constexpr int ISO_CONSTANT_U = 1, ISO_CONSTANT_V = 2;

// Everything one conversion holds; release_conversion_buffers frees it.
struct Fillet_Buffers {
    std::vector<GCO_Conic*> arcs;
    std::vector<double> params;
    std::vector<double> net; // W rows of n points
};

// Returns -1 so that a failure path can release and return in one statement; callers that
// succeeded ignore the value. The cap on made keeps the loop inside arcs, and a second call finds
// empty vectors.
int release_conversion_buffers(Fillet_Buffers* b, int made)
{
    for (int k = 0; k < made && k < static_cast<int>(b->arcs.size()); ++k)
        if (b->arcs[k] != nullptr) free_conic(&b->arcs[k]);
    b->arcs.clear();
    b->params.clear();
    b->net.clear();
    return -1;
}

// The centre of an arc in model coordinates.
void arc_centre(const GCO_Conic* c, double* p)
{
    // The vertex is held in the arc's own frame, so the orientation matrix has to be applied to
    // reach model coordinates.
    const Mat3& m = c->orient;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    for (int r = 0; r < 3; ++r) p[r] = m.m[r][0] * v[0] + m.m[r][1] * v[1] + m.m[r][2] * v[2];
}

// Radius of the arc of the iso-curve at the start of the range (relative 0), -1 when none.
double start_radius(GCO_Psurface* ps, int direction, double tol)
{
    // Both temporaries are freed here; just the radius leaves. The cut is tested against the plain
    // tol, not the wider factor that make_arcs uses.
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(ps, direction, 0.0, 1, &pc) != 0) return -1.0;
    GCO_Conic* arc = nullptr;
    const int r = pcurve_to_arc(pc, tol, &arc);
    free_pcurve(&pc);
    const double radius = r == 0 && arc != nullptr ? arc->hmajor : -1.0;
    if (arc != nullptr) free_conic(&arc);
    return radius;
}

} // namespace

int resolve_fillet_kind(GCO_Psurface* ps, int kind, double tol)
{
    // An explicit direction is taken without a test. When both are possible, the direction with
    // the smaller start radius wins: rv = 2 and ru = 5 give FILLET_ARCS_CONSTANT_V, and equal
    // radii give FILLET_ARCS_CONSTANT_U.
    if (kind == FILLET_ARCS_CONSTANT_V || kind == FILLET_ARCS_CONSTANT_U) return kind;
    if (kind != FILLET_ARCS_BOTH) return FILLET_NONE;
    const double ru = start_radius(ps, ISO_CONSTANT_U, tol);
    const double rv = start_radius(ps, ISO_CONSTANT_V, tol);
    if (rv < 0.0) return ru > 0.0 ? FILLET_ARCS_CONSTANT_U : FILLET_NONE;
    if (ru < 0.0) return FILLET_ARCS_CONSTANT_V;
    return rv < ru ? FILLET_ARCS_CONSTANT_V : FILLET_ARCS_CONSTANT_U;
}

namespace {

// Degree q, pole count c and knots K of the direction that is stepped through. K has c + q - 1
// entries, so its last index is c + q - 2: degree 3 with 4 poles has 6 knots, 0 to 5.
struct Sampled_Axis {
    int q, c;
    const double* K;
};
// Arcs lying at constant v are collected by stepping v, so the v data is sampled, and the u data
// in the other case.
Sampled_Axis sampled_axis(const GCO_Psurface* ps, int kind)
{
    return kind == FILLET_ARCS_CONSTANT_V ? Sampled_Axis{ps->degree_v, ps->nrows, ps->vknots}
                                          : Sampled_Axis{ps->degree_u, ps->ncols, ps->uknots};
}

// The end of the span that knot i opens: the last of the knots that follow it closer than f.
int span_end_index(const Sampled_Axis& a, int i, double f)
{
    // Each knot is compared with the one just before it, so a multiple knot, or a run of nearly
    // equal ones, is passed as a single break.
    const int last = a.c + a.q - 2;
    while (i + 1 <= last && a.K[i + 1] - a.K[i] < f) ++i;
    return i;
}

// Dense parameters of the sampled direction: D per knot span, and quarter and half steps at
// both ends. false when there is no span.
bool sample_parameters(const Sampled_Axis& a, int m, std::vector<double>* out)
{
    const double S = a.K[0], E = a.K[a.c + a.q - 2], f = KNOT_MERGE_FRACTION * (E - S);
    // One linear span needs nothing but its two ends. convert_fillet_psurface tests the same
    // condition to choose the ruled result, so the two tests must stay alike.
    if (a.q == 1 && a.c - a.q == 1) {
        *out = {S, E};
        return true;
    }
    // For multiplier 1 and degree 3, P = 3 and D = 12 steps per span; degree 2 uses the factor 4
    // instead and gets 16. The multiplier is clamped to 1 .. FILLET_MULTIPLIER_MAX.
    const int P = std::min(std::max(m, 1), FILLET_MULTIPLIER_MAX) * (a.q == 2 ? 4 : a.q);
    const int D = 4 * P;
    const int last = a.c + a.q - 2;
    // The first q knots belong to the start, so the search for the end of the first span begins
    // after them.
    int i = a.q;
    while (i <= last && !(a.K[i] > S + f)) ++i;
    if (i > last) return false;
    i = span_end_index(a, i, f);
    double L = a.K[i], o = (L - S) / D;
    std::vector<double>& s = *out;
    // The extra samples at a quarter and half step tighten the start. A single cubic span over
    // 0..12 gives 0, 0.25, 0.5, then 1 to 12; the final 12 is popped and 11.5, 11.75, 12 are
    // appended, 17 samples in all.
    s = {S, S + o / 4, S + o / 2};
    for (int j = 1; j <= D; ++j) s.push_back(S + j * o);
    for (++i; i <= last; ++i) {
        // Knots within f of the previous break or of the end open no span of their own, which
        // avoids samples that nearly coincide.
        if (!(a.K[i] > L + f && a.K[i] < E - f)) continue;
        i = span_end_index(a, i, f);
        const double G = L, H = a.K[i];
        o = (H - G) / D;
        for (int j = 1; j <= D; ++j) s.push_back(G + j * o);
        L = H;
    }
    // The last span stops one step short of E, because the closing insert adds E itself. If the
    // loop above already reached E, that sample is popped for the same reason.
    if (L < E - f) {
        o = (E - L) / D;
        for (int j = 1; j <= D - 1; ++j) s.push_back(L + j * o);
    } else if (s.back() > E - f) {
        s.pop_back();
    }
    s.insert(s.end(), {E - o / 2, E - o / 4, E});
    return s.size() >= 2;
}

// A curve collapsed to a point: every control point within 5 t of the first (|dx|+|dy|+|dz|).
bool collapsed(const GCO_Pcurve* pc, double within, double* first)
{
    // Points take four doubles each and are relative to the curve's origin, hence the step of 4
    // and the added origin.
    for (int c = 0; c < DIM; ++c) first[c] = pc->points[c] + (&pc->origin.x)[c];
    for (int i = 1; i < pc->npoints; ++i) {
        double sum = 0.0;
        for (int c = 0; c < DIM; ++c)
            sum += std::fabs(pc->points[4 * i + c] + (&pc->origin.x)[c] - first[c]);
        if (sum > within) return false;
    }
    return true;
}

// The arc of the cut at each sample; zero-radius arcs where an end cut collapsed.
bool make_arcs(GCO_Psurface* ps, int kind, double tol, const Fillet_Debug& dbg, Fillet_Buffers* b)
{
    // Arc k must belong to params[k], as the net columns and the chord lengths rely on that
    // pairing. On failure the arcs made so far stay in b for the caller to release.
    const int direction = kind == FILLET_ARCS_CONSTANT_V ? ISO_CONSTANT_V : ISO_CONSTANT_U;
    const int n = static_cast<int>(b->params.size());
    for (int k = 0; k < n; ++k) {
        GCO_Pcurve* pc = nullptr;
        if (extract_psurface_iso_curve(ps, direction, b->params[k], 0, &pc) != 0) return false;
        GCO_Conic* arc = nullptr;
        if (pcurve_to_arc(pc, ARC_TOL_FACTOR * tol, &arc) != 0 || arc == nullptr) {
            double first[3];
            // A fillet may run out to a point at its first or last cut, but a cut in between that
            // is no arc fails the conversion.
            const bool end = k == 0 || k == n - 1;
            if (end && collapsed(pc, ARC_TOL_FACTOR * tol, first)) {
                // With the identity orientation, arc_centre later returns exactly this first
                // point.
                const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
                arc = create_conic(GCO_CONIC_ARC, first, 0.0, 0.0, ZERO_ARC_END_ANGLE, identity);
            }
        }
        free_pcurve(&pc);
        if (arc == nullptr) {
            dbg.print("Iso to conic fails\n");
            return false;
        }
        b->arcs.push_back(arc);
    }
    return true;
}

// One degree and span count for every arc.
bool arc_degree_and_spans(const Fillet_Buffers& b, double tol, int* degree, int* spans)
{
    // s_min starts at its cap, so the second pass is skipped if all counts agree and do not exceed
    // 10. Equal counts above 10 enter the pass, but each arc is then passed over by the counts
    // test.
    int p = 1, s_min = MAX_SPAN_COUNT_START, s = 0;
    std::vector<int> counts(b.arcs.size(), 0);
    for (size_t k = 0; k < b.arcs.size(); ++k) {
        const GCO_Conic* a = b.arcs[k];
        // Point-like arcs keep a count of 0 and do not influence the common form.
        if (!(a->hmajor > SMALLEST_RADIUS)) continue;
        int d = 0, g = 0;
        if (arc_pcurve_order_and_segments(a->hmajor, a->end_angle - a->start_angle,
                                          APPROX_TOL_FACTOR * tol, &d, &g) != 0)
            return false;
        counts[k] = g;
        p = std::max(p, d);
        s_min = std::min(s_min, g);
        s = std::max(s, g);
    }
    // An arc that needed fewer spans will be split into s, so its degree is asked for again with
    // one s-th of its angle. The common degree can rise through this but never fall.
    if (s_min < s)
        for (size_t k = 0; k < b.arcs.size(); ++k) {
            const GCO_Conic* a = b.arcs[k];
            if (!(a->hmajor > SMALLEST_RADIUS) || counts[k] >= s) continue;
            int d = 0, g = 0;
            arc_pcurve_order_and_segments(a->hmajor, (a->end_angle - a->start_angle) / s,
                                          APPROX_TOL_FACTOR * tol, &d, &g);
            p = std::max(p, d);
        }
    *degree = p;
    *spans = s;
    // When no arc is larger than a point, s stays 0 and there is nothing to build from.
    return s > 0;
}

// Net column k: the control points of arc k's polynomial form, or its centre W times.
bool fill_net(Fillet_Buffers* b, int p, int s, int W)
{
    const int n = static_cast<int>(b->arcs.size());
    // Row i holds control point i of every arc, so a row is a contiguous run of n points across
    // the cuts, the layout that the fitting methods read.
    b->net.assign(static_cast<size_t>(DIM) * W * n, 0.0);
    for (int k = 0; k < n; ++k) {
        const GCO_Conic* a = b->arcs[k];
        double centre[3];
        GCO_Pcurve* pc = nullptr;
        if (!(a->hmajor > SMALLEST_RADIUS)) {
            // pc stays null on this path, and the copy below takes that as the sign to repeat the
            // centre W times.
            arc_centre(a, centre);
        } else if (arc_to_pcurve_fitted(a, p, s, &pc) != 0 || pc == nullptr || pc->npoints != W) {
            if (pc != nullptr) free_pcurve(&pc);
            return false;
        }
        for (int i = 0; i < W; ++i)
            for (int c = 0; c < DIM; ++c)
                b->net[(static_cast<size_t>(i) * n + k) * DIM + c] =
                    pc ? pc->points[4 * i + c] + (&pc->origin.x)[c] : centre[c];
        if (pc != nullptr) free_pcurve(&pc);
    }
    return true;
}

// Chord lengths along net row W / 2.
void chord_parameters(Fillet_Buffers* b, int W)
{
    // Overwrites the surface parameters with accumulated distances, so the cuts can no longer be
    // located on the source surface afterwards. The knots across a result of several spans are in
    // this measure.
    const int n = static_cast<int>(b->params.size());
    const double* row = b->net.data() + static_cast<size_t>(DIM) * n * (W / 2);
    b->params[0] = 0.0;
    for (int k = 1; k < n; ++k) {
        const double* p = row + DIM * (k - 1);
        const double* q = row + DIM * k;
        b->params[k] = b->params[k - 1] +
                       std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]) +
                                 (q[2] - p[2]) * (q[2] - p[2]));
    }
}

// ---- the result psurface

// The knots along the arcs: p times 0, p - 1 times each of 1 .. s - 1, p times s.
std::vector<double> arc_knots(int p, int s)
{
    // For p = 3 and s = 2 this is 0 0 0 1 1 2 2 2: eight knots for six poles, with a
    // tangent-continuous joint at 1.
    std::vector<double> k(p, 0.0);
    for (int j = 1; j < s; ++j) k.insert(k.end(), p - 1, j);
    k.insert(k.end(), p, s);
    return k;
}

// grid(i, j): arc pole i, across index j. Kind 1: u along the arcs; kind 2: v along them.
struct Across_Form {
    int degree;
    int count;
    std::vector<double> knots;
    const double* poles; // count poles per arc pole i, stride `stride` doubles
    size_t stride;
};

int build_arc_surface(int kind, int p, int s, int W, const Across_Form& across, GCO_Psurface** out)
{
    const bool u_along = kind == FILLET_ARCS_CONSTANT_V;
    const int ncols = u_along ? W : across.count, nrows = u_along ? across.count : W;
    std::vector<double> pts(static_cast<size_t>(4) * ncols * nrows);
    // The first pole serves as the surface origin and is subtracted from every point, so the first
    // stored point is zero.
    const double* origin = across.poles;
    for (int i = 0; i < W; ++i)
        for (int j = 0; j < across.count; ++j) {
            const double* g = across.poles + across.stride * i + DIM * j;
            // The u index runs fastest in the stored grid, so the arc pole and the cut swap roles
            // according to the direction of the arcs.
            const size_t at =
                u_along ? static_cast<size_t>(j) * ncols + i : static_cast<size_t>(i) * ncols + j;
            for (int c = 0; c < DIM; ++c) pts[4 * at + c] = g[c] - origin[c];
            // All weights are 1, since the arcs enter as polynomial approximations.
            pts[4 * at + 3] = 1.0;
        }
    const std::vector<double> along = arc_knots(p, s);
    const std::vector<double>& uk = u_along ? along : across.knots;
    const std::vector<double>& vk = u_along ? across.knots : along;
    const int du = u_along ? p : across.degree, dv = u_along ? across.degree : p;
    *out = create_psurface(GCO_PSURFACE_NURBS, du, dv, ncols, nrows, pts.data(), 0.0, uk.data(),
                           vk.data(), origin, 0, 0, 0, 0, 0, 0, 0);
    return *out != nullptr ? 0 : -1;
}

} // namespace

// The ruled result of two cuts: degree 1 across with knots 0, 1.
int build_ruled_arc_surface(int kind, int p, int s, int W, const double* net, GCO_Psurface** out)
{
    // The raw net serves as the poles, with a stride of two points per row, so it must come from
    // exactly two cuts.
    return build_arc_surface(kind, p, s, W, {1, 2, {0.0, 1.0}, net, DIM * 2}, out);
}

int build_bezier_arc_surface(int kind, int p, int s, int W, int d, const double* poles,
                             GCO_Psurface** out)
{
    std::vector<double> knots(d, 0.0);
    knots.insert(knots.end(), d, 1.0);
    // The stride follows the maximum degree, not d, because single_span_result allots each row
    // that much room whatever degree the fit ends with.
    return build_arc_surface(
        kind, p, s, W,
        {d, d + 1, knots, poles, DIM * static_cast<size_t>(FILLET_FIT_MAX_DEGREE + 1)}, out);
}

int build_bspline_arc_surface(int kind, int p, int s, int W, int d, int spans, const double* breaks,
                              const double* poles, GCO_Psurface** out)
{
    // The same knot layout as span_knots in the fit. The poles were computed for it, so both must
    // change together.
    std::vector<double> knots(d, breaks[0]);
    for (int j = 1; j < spans; ++j) knots.insert(knots.end(), d - 1, breaks[j]);
    knots.insert(knots.end(), d, breaks[spans]);
    // Rows are spaced for the maximum degree, matching the allotment in multi_span_fit. For 3
    // spans of degree 3 a row uses 3 * 2 + 2 = 8 poles of that space.
    const size_t stride = DIM * static_cast<size_t>(spans * (FILLET_FIT_MAX_DEGREE - 1) + 2);
    return build_arc_surface(kind, p, s, W, {d, spans * (d - 1) + 2, knots, poles, stride}, out);
}

Fillet_Debug fillet_debug_switch()
{
    Fillet_Debug d;
    d.on = catia_write_run_environment.fillet_debug;
    return d;
}

void Fillet_Debug::print(const char* format, ...) const
{
    // Leaves before any formatting, so a trace that is switched off costs no text building.
    if (!on) return;
    va_list ap;
    va_start(ap, format);
    const std::string line = format_text_va(format, ap);
    va_end(ap);
    // The finished text goes in as an argument, so a percent sign inside it is not read as a
    // format again.
    print_debug_message("%s", line.c_str());
}

namespace {

// What the arcs give: degree p, spans s, W control points each.
struct Arc_Form {
    int p = 0, s = 0, W = 0;
};

// Steps 2 to 5: samples, arcs, their common form and the net. false on any failure (the
// buffers then hold what was made so far).
bool arc_net(GCO_Psurface* ps, int kind, int m, double tol, const Fillet_Debug& dbg,
             Fillet_Buffers* b, Arc_Form* form)
{
    const Sampled_Axis axis = sampled_axis(ps, kind);
    if (axis.c < 2 || axis.K == nullptr) return false;
    if (!sample_parameters(axis, m, &b->params)) return false;
    if (!make_arcs(ps, kind, tol, dbg, b)) return false;
    if (!arc_degree_and_spans(*b, tol, &form->p, &form->s)) return false;
    // Spans joined with one continuous derivative share poles: s = 2 and p = 5 give 2 * 4 + 2 = 10
    // control points.
    form->W = form->s * (form->p - 1) + 2;
    return fill_net(b, form->p, form->s, form->W);
}

// The one-span fit (multiplier 1 only): 0 with *out when it covers every sample; else the
// samples it covered (n / 2 + 1 after a failed fit).
int single_span_result(Fillet_Buffers* b, int kind, const Arc_Form& f, double tol,
                       const Fillet_Debug& dbg, bool* fit_failed, GCO_Psurface** out)
{
    // A return of 0 means that the surface is built. Any other value tells multi_span_fit how far
    // one span reached and so sets its first span count.
    const int n = static_cast<int>(b->params.size());
    std::vector<double> poles(static_cast<size_t>(DIM) * (FILLET_FIT_MAX_DEGREE + 1) * f.W);
    int covered = n, degree = 1;
    if (fit_single_bezier_rows(b->net.data(), f.W, n, b->params.data(), SINGLE_FIT_TOL_FACTOR * tol,
                               FILLET_FIT_MAX_DEGREE, &covered, &degree, poles.data()) != 0) {
        *fit_failed = true;
        // Just over half of the samples, which makes multi_span_fit begin with two spans.
        return n / 2 + 1;
    }
    dbg.print("For ndo %d, returne %d, degree %d\n", n, covered, degree);
    if (covered == n &&
        build_bezier_arc_surface(kind, f.p, f.s, f.W, degree, poles.data(), out) == 0)
        return 0;
    return covered;
}

// breaks and poles are owned here, so they outlive the release of Fillet_Buffers. last_spans
// records the last attempt even when none succeeded.
struct Multi_Result {
    bool ok = false;
    int first_spans = 0, spans = 0, degree = 3, last_spans = 0;
    std::vector<double> breaks, poles;
};

// Span counts from N0 up, the first fit that succeeds.
Multi_Result multi_span_fit(Fillet_Buffers* b, const Arc_Form& f, int covered, double tol)
{
    const int n = static_cast<int>(b->params.size());
    // The less one span covered, the more spans are tried first. With n = 60, 40 covered samples
    // start at 2, 25 at 3 and 15 at 4.
    const int N0 = covered > n / 2 ? 2 : covered > n / 3 ? 3 : 4;
    Multi_Result r;
    r.first_spans = r.last_spans = N0;
    // For n = 60 the limit is 56 / 8 = 7 spans. The maximum guarantees at least one attempt when
    // there are few samples. A fit may adjust b->params, and the next attempt starts from the
    // adjusted values.
    for (int N = N0; N <= std::max(N0, (n - 4) / 8); ++N) {
        r.breaks.assign(N + 1, 0.0);
        r.breaks[0] = b->params[0];
        // Breaks are placed by sample index, leaving out the crowded samples at both ends. With n
        // = 60 and N = 4 they fall at samples 16, 30 and 44.
        for (int k = 1; k < N; ++k) r.breaks[k] = b->params[k * (n - 4) / N + 2];
        r.breaks[N] = b->params[n - 1];
        r.poles.assign(static_cast<size_t>(DIM) * (N * (FILLET_FIT_MAX_DEGREE - 1) + 2) * f.W, 0.0);
        r.degree = 3;
        r.last_spans = N;
        if (fit_multi_segment_rows(b->net.data(), f.W, n, b->params.data(), tol,
                                   FILLET_FIT_MAX_DEGREE, N, r.breaks.data(), &r.degree,
                                   r.poles.data()) == 0) {
            r.ok = true;
            r.spans = N;
            return r;
        }
    }
    return r;
}

} // namespace

int convert_fillet_psurface(GCO_Psurface* ps, int kind, int multiplier, double tol,
                            GCO_Psurface** out)
{
    *out = nullptr;
    if (ps == nullptr || ps->kind != 'n') return -1;
    const Fillet_Debug dbg = fillet_debug_switch();
    // Settled before sampling, and the retry below passes the resolved kind on, so the direction
    // cannot change between attempts.
    kind = resolve_fillet_kind(ps, kind, tol);
    if (kind == FILLET_NONE) return -1;
    Fillet_Buffers b;
    Arc_Form f;
    if (!arc_net(ps, kind, multiplier, tol, dbg, &b, &f))
        return release_conversion_buffers(&b, static_cast<int>(b.arcs.size()));
    const int n = static_cast<int>(b.params.size());
    const Sampled_Axis axis = sampled_axis(ps, kind);
    // sample_parameters returned just the two ends here, so the net is already the pole grid and
    // needs no fit.
    if (axis.q == 1 && axis.c - axis.q == 1) {
        const int r = build_ruled_arc_surface(kind, f.p, f.s, f.W, b.net.data(), out);
        release_conversion_buffers(&b, n);
        return r;
    }
    chord_parameters(&b, f.W);
    bool single_failed = false;
    int covered = n;
    // One span is tried on the first attempt alone. On a retry covered stays n, so the multi-span
    // search starts at two spans.
    if (multiplier == 1) {
        covered = single_span_result(&b, kind, f, tol, dbg, &single_failed, out);
        if (covered == 0) {
            release_conversion_buffers(&b, n);
            return 0;
        }
    }
    Multi_Result r = multi_span_fit(&b, f, covered, tol);
    // A fit with almost as many coefficients as samples is refused even if it met the tolerance.
    // For n = 17, two spans of degree 5 count 12 < 13 and pass, while degree 6 counts 14 and does
    // not.
    if (!r.ok || r.spans * (r.degree + 1) >= n - 4) {
        // Released before the retry, so one set of arcs is held at a time; n is a copy and stays
        // usable.
        release_conversion_buffers(&b, n);
        // More samples are worth trying when the coefficient count was the obstacle. A fit that
        // failed well below that limit ends the conversion.
        const bool retry = r.ok || (r.degree + 1) * (r.last_spans + 1) >= n - 4;
        if (multiplier >= FILLET_MULTIPLIER_MAX || !retry) {
            if (single_failed) dbg.print("Convert fit fails\n");
            dbg.print("Convert multi fit fails\n");
            return -1;
        }
        dbg.print("nusegs %d, ndeg %d np %d - try mult %d\n", r.ok ? r.spans : r.first_spans,
                  r.degree, n, multiplier + 1);
        // Samples the surface afresh. The multiplier grows by one per call and is checked against
        // its maximum above, which bounds the recursion.
        return convert_fillet_psurface(ps, kind, multiplier + 1, tol, out);
    }
    const int result = build_bspline_arc_surface(kind, f.p, f.s, f.W, r.degree, r.spans,
                                                 r.breaks.data(), r.poles.data(), out);
    dbg.print("Convert multi fit ok nusegs %d degree %d\n", r.spans, r.degree);
    release_conversion_buffers(&b, n);
    return result;
}
