/*
 * Copies a stored pcurve into the arrays CRBSPC takes and builds the kernel curve from them. Each
 * attempt trims the record, fills a Ps_Bspline_Data in the wanted sense, smooths its straight
 * joints and then calls the kernel. Trimming and the removal of degenerate ends change the
 * caller's record, while smoothing works on the copy. Knots and points have to stay in step, with
 * count + order knots, so a removed joint takes one of each.
 */
#include "parasolid/bridge/geometry/ps_bspline_curve.h"

#include <cmath>
#include <cstring>

#include "gco/store/curve_records.h"
#include "geometry/curves/curve_edit.h"
#include "maths/vecmath.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/signal_frame.h"
#include "parasolid/prep/repairs/degenerate_pcurves.h"
#include "platform/kernel/kernel_ki.h"
#include "runtime/settings.h"

namespace {

constexpr double KNOT_TOLERANCE = 1e-7;     // of the knot range
constexpr double STRAIGHT_TOLERANCE = 1e-7; // of the legs' length
constexpr double DEGENERATE_SPAN_MM = 1e-5;
constexpr int SMOOTHED_DEGREE = 3;

// Stored knots (count m - 2) with the first and last repeated once more, reversed for sense -1.
void clamped_knots(const GCO_Pcurve* pc, int sense, std::vector<double>* knots)
{
    // For degree 3 and 4 points m is 8 and 6 knots are stored: 0 0 0 1 1 1 fills K[1] to K[6], and
    // the two end copies make it 0 0 0 0 1 1 1 1.
    const int p = pc->degree, m = pc->npoints + p + 1;
    std::vector<double>& K = *knots;
    K.assign(static_cast<size_t>(m), 0.0);
    if (pc->kind == 'n')
        std::memcpy(K.data() + 1, pc->knots, sizeof(double) * static_cast<size_t>(m - 2));
    else
        make_uniform_knots(p, m - 2, K.data() + 1);
    K[0] = K[1];
    K[m - 1] = K[m - 2];
    if (sense >= 0) return;
    std::vector<double> reversed(K.size());
    // The spans swap order and the result starts at 0 whatever K[0] was: 0 0 1 3 3 becomes 0 0 2 3
    // 3. A second vector is needed because each step reads from the opposite end.
    for (int j = 0; j < m; ++j) reversed[j] = K[m - 1] - K[m - 1 - j];
    K.swap(reversed);
}

// The arrays as the sequential walk sees them while it removes joints: positions below the
// walk are final; later knots are read `removed` places on and moved by `shift`; later points
// are read `points_removed` places on (points before `final_points` are final).
struct Joint_Walk {
    Ps_Bspline_Data* d;
    int removed = 0;
    double shift = 0.0;
    int points_removed = 0;
    int final_points = 0;

    double knot(int j) const { return d->knots[static_cast<size_t>(j + removed)] + shift; }
    const double* point(int j) const
    {
        const int at = j < final_points ? j : j + points_removed;
        return d->points.data() + static_cast<size_t>(at) * d->dimension;
    }
    // Points before index `upto` become final.
    void settle_points(int upto)
    {
        // Points move down in ascending order, so no source is overwritten before it is read. This
        // must run before points_removed grows, or points ahead of the joint would be taken from
        // one place too far.
        const size_t dim = static_cast<size_t>(d->dimension);
        for (; final_points < upto; ++final_points)
            if (points_removed > 0)
                std::memcpy(d->points.data() + final_points * dim,
                            d->points.data() + (final_points + points_removed) * dim,
                            sizeof(double) * dim);
    }
};

// The joint point F between G and E on the segment GE: one copy of the joint knot and F go.
// True when removed; the walk then reads the knot after the joint in the joint's place.
bool remove_straight_joint(Joint_Walk* walk, int B, double kb, double next, double w)
{
    // The joint knot fills positions B-2 to B, so a cubic passes through point B-3, which is F.
    // With knots 0 0 0 0 1 1 1 2 2 2 2 the joint is found at B = 6 and G, F, E are points 2, 3 and
    // 4.
    const int p = walk->d->order - 1;
    walk->settle_points(B - 3); // G and the points before it are final
    const double* G = walk->point(B - 4);
    const double* F = walk->point(B - 3);
    const double* E = walk->point(B - 2);
    const double ef = distance3(E, F), fg = distance3(F, G), eg = distance3(E, G);
    // When all three points coincide both sides are 0 and the strict comparison keeps the joint.
    // The test on fg guards the division below.
    if (!((ef + fg) * STRAIGHT_TOLERANCE > std::fabs(ef + fg - eg)) || fg == 0.0) return false;
    const double before = walk->d->knots[static_cast<size_t>(B - p)];
    // H makes the two knot spans proportional to the two legs. With before = 0, kb = 1, |FG| = 1
    // and |EF| = 2, H is 3; a next knot of 2 then adds 1 to the shift, and the knots above end as
    // 0 0 0 0 1 1 3 3 3 3.
    const double H = before + (kb - before) * eg / fg;
    // The value of next already contains earlier shifts, so the difference is added to the total.
    // A mismatch within w leaves the later knots where they are.
    if (std::fabs(next - H) > w) walk->shift += H - next;
    ++walk->removed;
    ++walk->points_removed;
    return true;
}

} // namespace

int ps_bspline_data(const GCO_Pcurve* pc, int sense, Ps_Bspline_Data* data)
{
    // Refused before data is touched, so a caller's structure keeps its old contents on -1.
    if (pc == nullptr || pc->points == nullptr || pc->degree < 1 || pc->npoints < 2 ||
        (pc->kind == 'n' && pc->knots == nullptr))
        return -1;
    const int n = pc->npoints;
    data->order = pc->degree + 1;
    data->count = n;
    data->dimension = pc->rational == 1 ? 4 : 3;
    clamped_knots(pc, sense, &data->knots);
    data->points.clear();
    data->points.reserve(static_cast<size_t>(n) * data->dimension);
    const double origin[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    for (int i = 0; i < n; ++i) {
        // Stored points are four values apart even when the curve is not rational; the fourth is
        // then left out.
        const double* P = pc->points + 4 * (sense >= 0 ? i : n - 1 - i);
        // The origin is in the record's units and must be added before scaling. The weight is a
        // ratio and is not scaled.
        for (int c = 0; c < 3; ++c) data->points.push_back(ps_length(P[c] + origin[c]));
        if (data->dimension == 4) data->points.push_back(P[3]);
    }
    return 0;
}

void smooth_straight_joints(Ps_Bspline_Data* d)
{
    const int p = d->order - 1;
    int n = d->count;
    std::vector<double>& K = d->knots;
    // Arrays whose sizes do not match are left untouched, since the walk indexes knots and points
    // from the same count.
    if (n < 1 || K.size() != static_cast<size_t>(n + p + 1)) return;
    const double w = KNOT_TOLERANCE * (K[static_cast<size_t>(n)] - K[0]);
    Joint_Walk walk{d};
    if (p == SMOOTHED_DEGREE) {
        // u is the first knot of the current group and c its size. Counting starts at position p,
        // so the copies of a clamped start below it do not count towards a joint.
        double u = K[static_cast<size_t>(p)];
        int c = 1;
        for (int B = p + 1; B < n; ++B) {
            double kb = walk.knot(B);
            if (kb - u < w) {
                ++c;
                const double next = walk.knot(B + 1);
                // The multiplicity must be exactly p. If the next knot also equals u, the curve
                // may break there, and both end points are kept.
                if (c == p && next - u > w && remove_straight_joint(&walk, B, kb, next, w)) {
                    --n;
                    // Position B now reads the knot after the joint, which opens a new group.
                    kb = walk.knot(B);
                    c = 1;
                    u = kb;
                }
            } else {
                u = kb;
                c = 1;
            }
            // Writing in place is possible because unread knots lie at B + removed or later,
            // beyond this position.
            K[static_cast<size_t>(B)] = kb;
        }
        const int m = n + p + 1;
        // The loop above stopped at the reduced n, so the closing knots still have to be moved
        // down and shifted.
        for (int j = std::max(n, p + 1); j < m; ++j) K[static_cast<size_t>(j)] = walk.knot(j);
        // The remaining points must be moved down before the resize cuts off the end of the array
        // they come from.
        walk.settle_points(n);
        K.resize(static_cast<size_t>(m));
        d->points.resize(static_cast<size_t>(n) * d->dimension);
        d->count = n;
    }
    // Runs for every degree. A larger decrease is left in place for the kernel to judge.
    for (size_t j = 1; j < K.size(); ++j)
        if (K[j] < K[j - 1] && K[j - 1] - K[j] < w) K[j] = K[j - 1];
}

int create_ps_bspline_curve(GCO_Pcurve* pcurve, int sense, int* tag)
{
    int ifail = 0;
    // At most two attempts. The arrays are rebuilt from the record each time, so the second
    // attempt sees the shortened curve.
    for (bool retried = false;; retried = true) {
        GCO_Pcurve* holder = pcurve;
        if (trim_pcurve(&holder) != 0) {
            print_error_message("Error trimming gco curve \n");
            run_status.write_status = RUN_STATUS_FAILED;
        }
        Ps_Bspline_Data d;
        if (ps_bspline_data(pcurve, sense, &d) != 0)
            return ps_error_return("Error %d in creation of pcurve\n", KI_bad_argument);
        smooth_straight_joints(&d);
        // No properties are passed; the one-element array is there because C++ has no zero-length
        // arrays.
        const int nprops = 0, props[1] = {0};
        if (ps_call(CRBSPC, &d.dimension, &d.order, &d.count, d.points.data(), d.knots.data(),
                    &nprops, props, tag, &ifail) == 0)
            return 0;
        // The order matters: the record is cut only on a first refusal with fix_degen on. If
        // nothing was removed, a second build would meet the same data, so the loop ends.
        if (retried || !fix_degen ||
            remove_degenerate_pcurve_ends(pcurve, model_tolerance(DEGENERATE_SPAN_MM)) != 1)
            break;
    }
    return ps_error_return("Error %d in creation of pcurve\n", ifail);
}
