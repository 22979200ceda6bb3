/*
 * Finds where two curves meet, either by moving one start point onto an intersection or by
 * searching the whole of a curve, and builds a few related line and plane results. The whole-curve
 * search dispatches on both record types; two line strings are solved directly, while other pairs
 * choose sample parameters on one curve and look for intervals where it nears or crosses the
 * other. The ends of those intervals become start points for the near-point solvers, which replace
 * the second curve by its tangent line and come down to the curve-with-line iteration. Results
 * leave the searches as parallel parameter arrays, and pairs handled in reverse order swap their
 * output lists along with their records.
 */
#include "geometry/curves/curve_intersect.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "maths/bspline_fit.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// A curve record presented to the slot-based services without copying it.
struct Slot_View {
    GCO_Header header[2];
    // These entries point into the header array of the same object, so a view is used where it was
    // built: a copy would still refer to the headers of the original. The curve records are
    // borrowed and must outlive the view.
    GCO_Data slots[2];
    Slot_View(void* a, int type_a, void* b = nullptr, int type_b = 0)
    {
        header[0] = GCO_Header{};
        header[1] = GCO_Header{};
        header[0].entity_type = static_cast<uint8_t>(type_a);
        header[1].entity_type = static_cast<uint8_t>(type_b);
        slots[0] = GCO_Data{0, -1, &header[0], nullptr, nullptr, a};
        // Without a second curve this slot has a null header, which the projection services answer
        // with -1 instead of reading a record.
        slots[1] = GCO_Data{1, -1, b ? &header[1] : nullptr, nullptr, nullptr, b};
    }
};

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
// Squared distance, so the callers compare it with tol * tol and take a root only where a length
// is needed.
double dist2(const double* a, const double* b)
{
    return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
           (a[2] - b[2]) * (a[2] - b[2]);
}

// Overwrites the outputs without freeing them, so arrays from an earlier call must be released by
// the caller first.
void clear_lists(int* count, double** la, double** lb)
{
    *count = 0;
    *la = nullptr;
    *lb = nullptr;
}

void free_lists(double** la, double** lb)
{
    std::free(*la);
    std::free(*lb);
    *la = nullptr;
    *lb = nullptr;
}

} // namespace

// Tangent iteration: project X onto the curve, intersect the tangent at the foot with the line,
// and take that as the next X. The projection writes t in each round, so on success it belongs to
// the foot that was within tol of X. X is updated in place and may have moved even when the result
// is -1.
int intersect_curve_with_line(void* curve, int type, const double* L0, const double* Ld, double* X,
                              double tol, double* t)
{
    Slot_View v(curve, type);
    // The projection works ten times finer than the acceptance test, so that its own error does
    // not decide the outcome.
    const double ptol = 0.1 * tol;
    for (int it = 0; it < 10; ++it) {
        double foot[3], d;
        if (project_point_to_curve_tol(v.slots, 0, X, ptol, foot, t, &d) != 0) return -1;
        double F[6];
        if (eval_curve_pts_derivs(v.slots, 0, 1, t, 0, F) != 0) return -1;
        double e = dist2(F, X);
        // In the first round X is still the caller's point and may lie off the line, so its
        // squared distance to the line is added. A start on the curve but 1 away from the line
        // gives e = 1 and is not accepted for a tol of 0.001.
        if (it == 0) {
            const double w[3] = {X[0] - L0[0], X[1] - L0[1], X[2] - L0[2]};
            double s = dot3(w, Ld);
            const double ll = dot3(Ld, Ld);
            // The division lets Ld have any ordinary length: w = (4,0,0) and Ld = (2,0,0) give 8 /
            // 4 = 2, and w - 2 Ld is zero. For a nearly null direction it is left out to avoid
            // dividing by almost nothing.
            if (ll > 1e-7) s /= ll;
            const double r[3] = {w[0] - s * Ld[0], w[1] - s * Ld[1], w[2] - s * Ld[2]};
            e += dot3(r, r);
        }
        if (e < tol * tol) return 0;
        const double fl = std::sqrt(dot3(F + 3, F + 3));
        // A vanishing derivative gives no tangent direction, and the division by fl below would
        // fail.
        if (fl < 1e-12) return -1;
        const double c = dot3(F + 3, Ld);
        if (std::fabs(std::fabs(c / fl) - 1.0) <= 1e-5) return -1;
        const double U[3] = {F[3] / fl, F[4] / fl, F[5] / fl};
        double s1, s2, Y[3];
        // This service returns 1 for a crossing and 0 for parallel lines, unlike the 0 or -1 used
        // here, hence the comparison with 1.
        if (intersect_lines_3d(F, U, L0, Ld, &s1, &s2, Y) != 1) return -1;
        X[0] = Y[0];
        X[1] = Y[1];
        X[2] = Y[2];
    }
    return -1;
}

// Each round replaces the conic by its tangent at the foot of X and solves the curve against that
// line, starting from the foot. It ends when a round moves X by less than tol: with tol 0.01, a
// move of 0.005 gives 0.000025 against 0.0001 and is accepted.
int intersect_curve_with_conic(void* curve, int type, GCO_Conic* conic, double* X, double tol,
                               double* t)
{
    for (int it = 0; it < 25; ++it) {
        double foot[3], tc, d;
        if (project_point_to_conic_numeric(conic, X, foot, &tc, &d) != 0) return -1;
        double C[6];
        if (eval_conic_pts_derivs(conic, 1, &tc, 0, C) != 0) return -1;
        double Y[3] = {C[0], C[1], C[2]};
        if (intersect_curve_with_line(curve, type, C, C + 3, Y, tol, t) != 0) return -1;
        const double d2 = dist2(Y, X);
        X[0] = Y[0];
        X[1] = Y[1];
        X[2] = Y[2];
        if (d2 < tol * tol) return 0;
    }
    // still moving after the last round: not an intersection
    return -1;
}

int intersect_curve_with_pcurve(void* curve, int type, GCO_Pcurve* pc, double* X, double tol,
                                double* t)
{
    // The search starts coarse and tightens by ten in three stages: a tol of 0.001 runs with 1,
    // 0.1, 0.01 and then 0.001. The early rounds thus need no precise projection while X is still
    // far from the answer.
    double stol = 1000.0 * tol;
    int stage = 0;
    for (int it = 0; it < 25; ++it) {
        double foot[3], tp, d;
        if (project_point_to_pcurve_tol(pc, X, 0.1 * stol, foot, &tp, &d) != 0) return -1;
        double F[6];
        if (eval_pcurve_derivs_by_kind(pc, 1, &tp, 0, F) != 0) return -1;
        double Y[3] = {F[0], F[1], F[2]};
        if (intersect_curve_with_line(curve, type, F, F + 3, Y, stol, t) != 0) return -1;
        const double d2 = dist2(Y, X);
        X[0] = Y[0];
        X[1] = Y[1];
        X[2] = Y[2];
        if (stage < 3) {
            // A stage ends when X has settled to its tolerance or has used up its rounds: stage 0
            // is left at round index 11 at the latest, stage 1 at 21. The limit for stage 2 is 30,
            // beyond the loop, so only settling ends it. A round that tightens the tolerance never
            // returns success, so at least four rounds are needed.
            if (d2 < stol * stol || it > 10 * stage + 10) {
                stol *= 0.1;
                ++stage;
            }
        } else if (d2 < tol * tol) {
            return 0;
        }
    }
    return -1;
}

int intersect_curve_with_line_string(void* curve, int type, const GCO_String* s, double* X,
                                     double tol, double* t)
{
    double ends[6], dir[3];
    if (line_string_direction(s, ends, dir) != 0) return -1;
    // The string is used as an unbounded line through its first end. Whether X falls between the
    // two ends is not tested here, and the sampled search checks it afterwards.
    return intersect_curve_with_line(curve, type, ends, dir, X, tol, t);
}

int intersect_curve_surface(void* a, int type_a, void* b, int type_b, double* X, double tol,
                            double* t)
{
    // Only the second type selects the solver. An unsupported type_a passes through and fails in
    // the projection inside the line iteration, which also gives -1.
    switch (type_b) {
    case GCO_CONIC:
        return intersect_curve_with_conic(a, type_a, static_cast<GCO_Conic*>(b), X, tol, t);
    case GCO_STRING:
        return intersect_curve_with_line_string(a, type_a, static_cast<GCO_String*>(b), X, tol, t);
    case GCO_PCURVE:
        return intersect_curve_with_pcurve(a, type_a, static_cast<GCO_Pcurve*>(b), X, tol, t);
    default: return -1;
    }
}

int intersect_curves_near_point(void* a, int type_a, void* b, int type_b, double* X, double tol,
                                double* t)
{
    return intersect_curve_surface(a, type_a, b, type_b, X, tol, t);
}

int intersect_conic_surface(void* a, int type_a, GCO_Conic* b, double* X, double tol, double* t)
{
    return intersect_curve_with_conic(a, type_a, b, X, tol, t);
}

int intersect_pcurve_surface(void* a, int type_a, GCO_Pcurve* b, double* X, double tol, double* t)
{
    return intersect_curve_with_pcurve(a, type_a, b, X, tol, t);
}

int intersect_line_surface(void* a, int type_a, const GCO_String* b, double* X, double tol,
                           double* t)
{
    return intersect_curve_with_line_string(a, type_a, b, X, tol, t);
}

int intersect_curves(void* a, int type_a, void* b, int type_b, double tol, int* count, double** la,
                     double** lb)
{
    // First half of a double dispatch: the type of b picks the function, which then switches on
    // the type of a. The list la stays tied to a throughout, whichever curve is sampled.
    switch (type_b) {
    case GCO_CONIC:
        return intersect_conic_curve(a, type_a, static_cast<GCO_Conic*>(b), tol, count, la, lb);
    case GCO_STRING:
        return intersect_string_curve(a, type_a, static_cast<GCO_String*>(b), tol, count, la, lb);
    case GCO_PCURVE:
        return intersect_pcurve_curve(a, type_a, static_cast<GCO_Pcurve*>(b), tol, count, la, lb);
    // The outputs are cleared on this path too, so a caller may free both lists without looking at
    // the result first.
    default: clear_lists(count, la, lb); return -1;
    }
}

int intersect_string_curve(void* a, int type_a, GCO_String* b, double tol, int* count, double** la,
                           double** lb)
{
    switch (type_a) {
    case GCO_CONIC:
        // The callee takes the string first, so the records are swapped and the lists with them:
        // lb receives the string parameters and la the conic parameters. Swapping only one of the
        // two pairs would exchange the results.
        return intersect_conic_string(b, static_cast<GCO_Conic*>(a), tol, count, lb, la);
    case GCO_STRING:
        return intersect_string_string(static_cast<GCO_String*>(a), b, tol, count, la, lb);
    case GCO_PCURVE:
        return intersect_pcurve_string(static_cast<GCO_Pcurve*>(a), b, tol, count, la, lb);
    default: clear_lists(count, la, lb); return -1;
    }
}

int intersect_conic_curve(void* a, int type_a, GCO_Conic* b, double tol, int* count, double** la,
                          double** lb)
{
    switch (type_a) {
    case GCO_CONIC: return intersect_conic_conic(static_cast<GCO_Conic*>(a), b, tol, count, la, lb);
    case GCO_STRING:
        return intersect_conic_string(static_cast<GCO_String*>(a), b, tol, count, la, lb);
    case GCO_PCURVE:
        return intersect_curve_via_eval_cache(static_cast<GCO_Pcurve*>(a), b, tol, count, la, lb);
    default: clear_lists(count, la, lb); return -1;
    }
}

int intersect_pcurve_curve(void* a, int type_a, GCO_Pcurve* b, double tol, int* count, double** la,
                           double** lb)
{
    switch (type_a) {
    case GCO_CONIC:
        // The pcurve is the curve to be sampled and must come first, so b leads here and its
        // parameters go to lb.
        return intersect_curve_via_eval_cache(b, static_cast<GCO_Conic*>(a), tol, count, lb, la);
    case GCO_STRING:
        return intersect_pcurve_string(b, static_cast<GCO_String*>(a), tol, count, lb, la);
    case GCO_PCURVE:
        return intersect_pcurves_via_eval_cache(static_cast<GCO_Pcurve*>(a), b, tol, count, la, lb);
    default: clear_lists(count, la, lb); return -1;
    }
}

int intersect_conic_string(GCO_String* s, GCO_Conic* conic, double tol, int* count, double** ls,
                           double** lc)
{
    clear_lists(count, ls, lc);
    const double span = conic->end_angle - conic->start_angle;
    // The negated comparison also catches NaN. The upper limit keeps the conversion to int in
    // range and the sample array bounded.
    if (!(span >= 0.0) || span > 1e6) return -1;
    // About one sample per unit of parameter and never fewer than two, so n - 1 below is not zero.
    // A full turn of 6.283 gives 8 samples with a spacing of about 0.898.
    const int n = static_cast<int>(2.0 + span);
    std::vector<double> par(n);
    for (int k = 0; k < n; ++k) par[k] = conic->start_angle + k * span / (n - 1);
    return intersect_curve_with_string(conic, 2, s, tol, n, par.data(), count, lc, ls);
}

int intersect_pcurve_string(GCO_Pcurve* pc, GCO_String* s, double tol, int* count, double** lp,
                            double** ls)
{
    clear_lists(count, lp, ls);
    // The samples come from the evaluation cache, which is built on first use and stays with the
    // pcurve, so this call can change the record. The pointer is tested again because it is
    // dereferenced next.
    if (!pc->eval_cache && build_pcurve_eval_cache(pc) != 0) return -1;
    if (!pc->eval_cache) return -1;
    return intersect_curve_with_string(pc, 6, s, tol, pc->eval_cache->sample_count,
                                       pc->eval_cache->sample_params, count, lp, ls);
}

int intersect_string_string(GCO_String* a, GCO_String* b, double tol, int* count, double** la,
                            double** lb)
{
    (void)tol;
    clear_lists(count, la, lb);
    double ta, tb, X[3];
    if (intersect_two_line_strings(a, b, &ta, &tb, X) != 0) return -1;
    // Lines that meet beyond an end are a valid empty result, 0 with no parameters, while parallel
    // lines have already returned -1. Both ends count as part of the string: 0 and 1 are kept, 1.2
    // is not.
    if (ta < 0.0 || ta > 1.0 || tb < 0.0 || tb > 1.0) return 0;
    *la = static_cast<double*>(std::malloc(sizeof(double)));
    *lb = static_cast<double*>(std::malloc(sizeof(double)));
    // One allocation may have succeeded; freeing both is fine because free accepts null.
    if (!*la || !*lb) {
        free_lists(la, lb);
        return -1;
    }
    **la = ta;
    **lb = tb;
    *count = 1;
    return 0;
}

int intersect_two_line_strings(const GCO_String* a, const GCO_String* b, double* ta, double* tb,
                               double* X)
{
    double ea[6], da[3], eb[6], db[3];
    if (line_string_direction(a, ea, da) != 0 || line_string_direction(b, eb, db) != 0) return -1;
    double sa, sb;
    if (intersect_lines_3d(ea, da, eb, db, &sa, &sb, X) != 1) return -1;
    // Turns a distance along the line into a fraction of the string: with a unit direction, a
    // meeting point 3 along a string of length 12 gives 0.25. A string of no length keeps the
    // undivided value.
    const double la = std::sqrt(dist2(ea, ea + 3)), lb = std::sqrt(dist2(eb, eb + 3));
    *ta = la > 0.0 ? sa / la : sa;
    *tb = lb > 0.0 ? sb / lb : sb;
    return 0;
}

// Searches the whole curve from n samples. At each one it notes the vector W to the nearest point
// of the string, its length D, and whether the tangent heads towards that point. Intervals that
// suggest an approach or a crossing are then refined from both ends, and what survives the range
// and duplicate tests is returned.
int intersect_curve_with_string(void* curve, int type, GCO_String* s, double tol, int n,
                                const double* samples, int* count, double** lc, double** ls)
{
    clear_lists(count, lc, ls);
    if (n < 1) return 0;
    Slot_View v(curve, type);
    std::vector<double> CD(6 * static_cast<size_t>(n)), W(3 * static_cast<size_t>(n)), D(n);
    std::vector<int> sign(n), flip(n, 0);
    if (eval_curve_pts_derivs(v.slots, 0, n, samples, 0, CD.data()) != 0) return -1;
    double lo, hi;
    if (curve_param_range(v.slots, 0, &lo, &hi) != 0) return -1;
    for (int i = 0; i < n; ++i) {
        double N[3], tt;
        if (nearest_point_on_string(s, &CD[6 * i], N, &tt, &D[i]) != 0) return -1;
        for (int c = 0; c < 3; ++c) W[3 * i + c] = N[c] - CD[6 * i + c];
        // A sample lying on the string has a zero W and counts as -1. If the sample before it was
        // approaching, the pair reads + then -, and the interval is still picked.
        sign[i] = dot3(&CD[6 * i + 3], &W[3 * i]) > 0.0 ? 1 : -1;
        // Opposed vectors mean the string has changed sides between two samples: (0,1,0) followed
        // by (0,-2,0) gives -2.
        if (i > 0 && dot3(&W[3 * i], &W[3 * (i - 1)]) < 0.0) flip[i] = 1;
    }
    std::vector<int> cand;
    // Candidate i stands for the interval from sample i - 1 to i. It is taken when approach turns
    // to retreat, when the curve approaches at the start and the distance falls (3 to 1, say),
    // when it approaches at the end although the distance has grown, or when W has flipped. This
    // is a generous choice, since the refinement discards intervals without a crossing.
    for (int i = 1; i < n; ++i)
        if ((sign[i - 1] > 0 && sign[i] < 0) || (sign[i - 1] > 0 && D[i - 1] > D[i]) ||
            (sign[i] > 0 && D[i] > D[i - 1]) || flip[i])
            cand.push_back(i);
    if (cand.empty()) return 0;
    // Each candidate is tried from two ends and so yields at most two results, which makes this
    // size sufficient without a check in the loop. The arrays come from malloc because they pass
    // to the caller, and only the first count entries are filled.
    double* A = static_cast<double*>(std::malloc(sizeof(double) * 2 * cand.size()));
    double* B = static_cast<double*>(std::malloc(sizeof(double) * 2 * cand.size()));
    if (!A || !B) {
        std::free(A);
        std::free(B);
        return -1;
    }
    std::vector<double> accepted;
    int k = 0;
    for (int i : cand) {
        // An interval can hold two crossings, and starting from either end gives both a chance to
        // be found.
        for (int end = i - 1; end <= i; ++end) {
            double Y[3] = {CD[6 * end], CD[6 * end + 1], CD[6 * end + 2]};
            double t;
            // Refining a hundred times finer than tol brings two starts that reach the same
            // crossing well within the duplicate radius. A start that does not converge is simply
            // dropped.
            if (intersect_curve_with_line_string(curve, type, s, Y, 0.01 * tol, &t) != 0) continue;
            // The iteration can run onto the extension of the curve, so the parameter is checked
            // against the curve's own range.
            if (t < lo || t > hi) continue;
            bool dup = false;
            for (size_t q = 0; q < accepted.size(); q += 3)
                if (dist2(&accepted[q], Y) < tol * tol) dup = true;
            if (dup) continue;
            // Remembered before the string range is tested, so a point beyond the string's ends is
            // not examined again from another start.
            accepted.insert(accepted.end(), Y, Y + 3);
            double N[3], ts, d;
            if (nearest_point_on_string(s, Y, N, &ts, &d) != 0) ts = 0.5;
            if (ts < 0.0 || ts > 1.0) continue;
            A[k] = t;
            B[k] = ts;
            ++k;
        }
    }
    // With nothing kept the arrays are freed here, and the outputs stay null as set at the start.
    if (k == 0) {
        std::free(A);
        std::free(B);
        return 0;
    }
    *lc = A;
    *ls = B;
    *count = k;
    return 0;
}

// The same search with a general second curve: samples on a are projected onto b, and each
// candidate end is refined by the near-point solver. The parameters in samples must belong to a
// and run in order, since neighbouring entries are treated as intervals.
int intersect_curves_by_sampling(void* a, int type_a, void* b, int type_b, double tol, int n,
                                 const double* samples, int* count, double** la, double** lb)
{
    clear_lists(count, la, lb);
    if (n < 1) return 0;
    Slot_View v(a, type_a, b, type_b);
    std::vector<double> PT(6 * static_cast<size_t>(n)), W(3 * static_cast<size_t>(n)), D(n);
    std::vector<int> side(n), cross(n, 0);
    if (eval_curve_pts_derivs(v.slots, 0, n, samples, 0, PT.data()) != 0) return -1;
    double a0, a1, b0, b1;
    if (curve_param_range(v.slots, 0, &a0, &a1) != 0) return -1;
    if (curve_param_range(v.slots, 1, &b0, &b1) != 0) return -1;
    int prev = -1;
    for (int i = 0; i < n; ++i) {
        double F[3], par;
        if (project_point_to_curve_by_kind(b, type_b, &PT[6 * i], tol, F, &par, &D[i]) != 0) {
            // Marks a sample without a projection; its D and W are not set. The tests below
            // exclude intervals touching it, and the search goes on with the others.
            side[i] = 2;
            continue;
        }
        for (int c = 0; c < 3; ++c) W[3 * i + c] = F[c] - PT[6 * i + c];
        side[i] = dot3(&PT[6 * i + 3], &W[3 * i]) > 0.0 ? 1 : -1;
        // Since the sample before must have been projected, prev is i - 1 here, and vectors are
        // never compared across a gap.
        if (i > 0 && side[i - 1] != 2 && prev >= 0 && dot3(&W[3 * i], &W[3 * prev]) < 0.0)
            cross[i] = 1;
        prev = i;
    }
    std::vector<int> cand;
    for (int i = 1; i < n; ++i)
        if ((side[i - 1] == 1 && side[i] == -1) ||
            (side[i - 1] == 1 && side[i] != 2 && D[i - 1] > D[i]) ||
            (side[i] == 1 && side[i - 1] != 2 && D[i] > D[i - 1]) || cross[i])
            cand.push_back(i);
    if (cand.empty()) return 0;
    double* A = static_cast<double*>(std::malloc(sizeof(double) * 2 * cand.size()));
    double* B = static_cast<double*>(std::malloc(sizeof(double) * 2 * cand.size()));
    if (!A || !B) {
        std::free(A);
        std::free(B);
        return -1;
    }
    std::vector<double> accepted;
    int k = 0;
    for (int i : cand) {
        for (int end = i - 1; end <= i; ++end) {
            double X[3] = {PT[6 * end], PT[6 * end + 1], PT[6 * end + 2]};
            double s;
            if (intersect_curves_near_point(a, type_a, b, type_b, X, tol / 100.0, &s) != 0)
                continue;
            if (s < a0 || s > a1) continue;
            bool dup = false;
            for (size_t q = 0; q < accepted.size(); q += 3)
                if (dist2(&accepted[q], X) < tol * tol) dup = true;
            if (dup) continue;
            double F[3], pb, d;
            // If b cannot be inverted at the point found, the middle of its range stands in as the
            // parameter, so the intersection is kept.
            if (project_point_to_curve_by_kind(b, type_b, X, tol, F, &pb, &d) != 0)
                pb = 0.5 * (b0 + b1);
            if (pb < b0 || pb > b1) continue;
            // Stored only after both range tests, so the duplicate check compares against points
            // that are really returned.
            accepted.insert(accepted.end(), X, X + 3);
            A[k] = s;
            B[k] = pb;
            ++k;
        }
    }
    if (k == 0) {
        std::free(A);
        std::free(B);
        return 0;
    }
    *la = A;
    *lb = B;
    *count = k;
    return 0;
}

int intersect_conic_conic(GCO_Conic* a, GCO_Conic* b, double tol, int* count, double** la,
                          double** lb)
{
    clear_lists(count, la, lb);
    const double span = a->end_angle - a->start_angle;
    if (!(span >= 0.0) || span > 1e6) return -1;
    // Only a is sampled; b is reached by projection. A quarter turn of 1.571 gives 3 samples, at
    // 0, 0.785 and 1.571 from the start angle.
    const int n = static_cast<int>(2.0 + span);
    double* par = static_cast<double*>(std::malloc(sizeof(double) * n));
    if (!par) return -1;
    for (int k = 0; k < n; ++k) par[k] = a->start_angle + k * span / (n - 1);
    const int rc = intersect_curves_by_sampling(a, 2, b, 2, tol, n, par, count, la, lb);
    std::free(par);
    return rc;
}

int intersect_curve_via_eval_cache(GCO_Pcurve* a, GCO_Conic* b, double tol, int* count, double** la,
                                   double** lb)
{
    clear_lists(count, la, lb);
    if (!a->eval_cache && build_pcurve_eval_cache(a) != 0) return -1;
    if (!a->eval_cache) return -1;
    return intersect_curves_by_sampling(a, 6, b, 2, tol, a->eval_cache->sample_count,
                                        a->eval_cache->sample_params, count, la, lb);
}

int intersect_pcurves_via_eval_cache(GCO_Pcurve* a, GCO_Pcurve* b, double tol, int* count,
                                     double** la, double** lb)
{
    clear_lists(count, la, lb);
    // Only the first pcurve supplies samples, so the cache of b is not requested here.
    if (!a->eval_cache && build_pcurve_eval_cache(a) != 0) return -1;
    if (!a->eval_cache) return -1;
    return intersect_curves_by_sampling(a, 6, b, 6, tol, a->eval_cache->sample_count,
                                        a->eval_cache->sample_params, count, la, lb);
}

int intersect_pcurve_pcurve(GCO_Pcurve* a, GCO_Pcurve* b, double tol, int* count, double** la,
                            double** lb)
{
    return intersect_pcurves_via_eval_cache(a, b, tol, count, la, lb);
}

int intersect_line_plane(const double* P, const double* D, const double* Q, const double* N,
                         double* out)
{
    const double dd = dot3(D, D), nn = dot3(N, N);
    // These are squared lengths, so vectors shorter than 1e-4 are refused.
    if (dd < 1e-8 || nn < 1e-8) return -1;
    const double ld = std::sqrt(dd), ln = std::sqrt(nn);
    const double d[3] = {D[0] / ld, D[1] / ld, D[2] / ld};
    const double nv[3] = {N[0] / ln, N[1] / ln, N[2] / ln};
    const double dn = dot3(d, nv);
    // With both vectors of unit length, dn is the sine of the angle between line and plane, so the
    // limit does not depend on the input lengths.
    if (std::fabs(dn) < 1e-8) return -1;
    const double w[3] = {P[0] - Q[0], P[1] - Q[1], P[2] - Q[2]};
    // The signed height of P above the plane, divided by the height gained per unit along d. For P
    // = (0,0,5), Q at the origin, N = (0,0,2) and D = (0,0,-3), dn is -1 and s is -5, which puts
    // out at the origin.
    const double s = dot3(w, nv) / dn;
    for (int c = 0; c < 3; ++c) out[c] = P[c] - s * d[c];
    return 0;
}

int plane_from_3_points(const double* P0, const double* P1, const double* P2, GCO_Plane** out)
{
    Vec3 u{P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    if (vec_normalise(&u) != 0) return -1;
    const Vec3 v{P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    Vec3 n, ua;
    // Points on one line, or P2 equal to P0, leave no usable cross product and fail here; out is
    // then left as it was.
    if (vec_cross_unit(u, v, &n, 1e-8) != 0) return -1;
    // v x n is the part of u at right angles to v, so the axis points to the side of P1 but need
    // not run through it. With P0 at the origin, P1 = (1,0,0) and P2 = (1,1,0), it is (1,-1,0)
    // scaled to unit length.
    if (vec_cross_unit(v, n, &ua, 1e-8) != 0) return -1;
    // Chosen so that n . x + d = 0 on the plane: n = (0,0,1) and P0 at height 4 give d = -4.
    const double d = -(n.x * P0[0] + n.y * P0[1] + n.z * P0[2]);
    const double org[3] = {P0[0], P0[1], P0[2]};
    const double uv[3] = {ua.x, ua.y, ua.z};
    const double vv[3] = {v.x, v.y, v.z};
    GCO_Plane* pl = create_plane(2500, n.x, n.y, n.z, d, org, uv, vv);
    if (!pl) return -1;
    *out = pl;
    return 0;
}

int intersect_3_planes(const double* P1, const double* N1, const double* P2, const double* N2,
                       const double* P3, const double* N3, double* out)
{
    const double* P[3] = {P1, P2, P3};
    const double* N[3] = {N1, N2, N3};
    // The normals must be of unit length for this to measure an angle: 5e-5 below 1 corresponds to
    // about 0.01 radian. Opposite normals count as parallel too.
    if (std::fabs(std::fabs(dot3(N1, N2)) - 1.0) < 5e-5 ||
        std::fabs(std::fabs(dot3(N2, N3)) - 1.0) < 5e-5 ||
        std::fabs(std::fabs(dot3(N3, N1)) - 1.0) < 5e-5)
        return -1;
    // The rows are ordered for the elimination: the largest x component leads, then the larger y
    // component of the other two.
    int first = 0;
    for (int i = 1; i < 3; ++i)
        if (std::fabs(N[i][0]) > std::fabs(N[first][0])) first = i;
    int second = first == 0 ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        if (i != first && i != second && std::fabs(N[i][1]) > std::fabs(N[second][1])) second = i;
    // The indices 0, 1 and 2 add up to 3, so the remaining one follows by subtraction: first 2 and
    // second 0 leave 1.
    int third = 3 - first - second;
    // This is the second pivot once x has been eliminated. First (0.8, 0.6, 0) and second (0.4,
    // 0.3, 0.866) give 0.3 - 0.4 * 0.6 / 0.8 = 0, so the other plane takes the second row.
    if (N[first][0] != 0.0 &&
        std::fabs(N[second][1] - N[second][0] * N[first][1] / N[first][0]) < 1e-6) {
        const int t = second;
        second = third;
        third = t;
    }
    const int order[3] = {first, second, third};
    double sys[12];
    for (int r = 0; r < 3; ++r) {
        const int i = order[r];
        for (int c = 0; c < 3; ++c) sys[4 * r + c] = N[i][c];
        // Each row states N . x = N . P, the condition for x to lie in that plane.
        sys[4 * r + 3] = dot3(N[i], P[i]);
    }
    double x[3];
    // Normals that pass the pairwise test can still share one plane, such as three directions 60
    // degrees apart, and then no single common point exists. The solution goes to a local array
    // first, so out is unchanged on failure.
    if (solve_linear_system(sys, 3, x) != 0) return -1;
    out[0] = x[0];
    out[1] = x[1];
    out[2] = x[2];
    return 0;
}
