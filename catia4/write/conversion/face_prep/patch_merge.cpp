// The merge of runs of short patches of a ruled psurface in patch form: the two rails (the
// control columns or rows along the patches) are walked patch by patch, and a run of patches
// narrower than the minimum width is replaced by one Bezier patch fitted, rail by rail, to
// samples of the patches it replaces.
#include <algorithm>
#include <cmath>
#include <vector>

#include "catia4/write/conversion/face_prep/psurface_refit.h"
#include "maths/bspline_fit.h"
#include "geometry/splines/pcurve_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

constexpr int DIM = 3;
// The sums are compared with 10 widths, and RUN_PATCHES_LIMIT counts the patches after the first,
// so both limits must be passed before narrow_run stops or cuts back.
constexpr double RUN_SUM_LIMIT = 10.0; // times the width: a run's rail sums
constexpr int RUN_PATCHES_LIMIT = 10;
constexpr int RUN_CUT_BACK = 2;
constexpr double FIVE_WIDTHS = 5.0;
constexpr double DEVIATION_TOL = 0.001; // times the width

// Two rails of one degree in patch form and their stored knots.
struct Rails {
    // Patch form shares the pole between neighbouring patches and repeats each break degree times.
    // Degree 3 with two patches has 7 poles and the knots 0 0 0 1 1 1 2 2 2, so patch 1 runs from
    // knots[3] = 1 to knots[6] = 2. Both rails must have equally many poles, as the counts are
    // read from rail 0.
    int degree = 0;
    std::vector<double> poles[2]; // 3 per pole
    std::vector<double> knots;
    int pole_count() const { return static_cast<int>(poles[0].size() / DIM); }
    int patch_count() const { return (pole_count() - 1) / degree; }
    const double* pole(int rail, int index) const { return poles[rail].data() + DIM * index; }
    double patch_start(int k) const { return knots[k * degree]; }
    double patch_end(int k) const { return knots[(k + 1) * degree]; }
};

// The point of patch k of a rail at t (0 .. 1), on the homogeneous form of its poles.
bool patch_point(const Rails& r, int rail, int k, double t, double* point)
{
    // The evaluator takes poles with a weight; a weight of 1 leaves the polynomial patch
    // unchanged. It writes the point followed by the derivative, of which only the point is passed
    // on.
    std::vector<double> homogeneous(static_cast<size_t>(r.degree + 1) * (DIM + 1));
    for (int i = 0; i <= r.degree; ++i) {
        const double* p = r.pole(rail, k * r.degree + i);
        for (int c = 0; c < DIM; ++c) homogeneous[i * (DIM + 1) + c] = p[c];
        homogeneous[i * (DIM + 1) + DIM] = 1.0;
    }
    double out[2 * DIM];
    if (eval_bezier_point_deriv(homogeneous.data(), DIM, r.degree, t, out) != 0) return false;
    std::copy(out, out + DIM, point);
    return true;
}

struct Merge_Walk {
    // Points at the caller's rails, which must outlive the walk and stay unchanged: chords,
    // samples and copied patches are all read by input patch index.
    const Rails* in = nullptr;
    double width = 0.0;
    std::vector<double> chord[2];
    std::vector<bool> narrow;
    Rails out;
    // Gains and loses one entry together with each output patch, so pop_patch can tell how far
    // back a merged patch reaches.
    std::vector<int> out_first; // first input patch of each output patch
    double max_error = -1.0;
    bool merged = false;
};

void measure_patches(Merge_Walk& w)
{
    // Width is the straight distance between a patch's end poles, not its arc length, so a
    // strongly bent patch can count as narrow. Being short on one rail is enough, because both
    // rails are always split at the same knots.
    const Rails& r = *w.in;
    const int patches = r.patch_count();
    for (int rail = 0; rail < 2; ++rail) {
        w.chord[rail].resize(patches);
        for (int k = 0; k < patches; ++k)
            w.chord[rail][k] =
                distance3(r.pole(rail, k * r.degree), r.pole(rail, (k + 1) * r.degree));
    }
    w.narrow.resize(patches);
    for (int k = 0; k < patches; ++k)
        w.narrow[k] = w.chord[0][k] < w.width || w.chord[1][k] < w.width;
}

void append_pole(Rails& r, int rail, const double* p)
{
    r.poles[rail].insert(r.poles[rail].end(), p, p + DIM);
}

void copy_patch(Merge_Walk& w, int k)
{
    // Starts at pole 1 because pole 0 is already there as the end of the previous output patch, or
    // as the seed for the first one.
    const Rails& r = *w.in;
    for (int rail = 0; rail < 2; ++rail)
        for (int i = 1; i <= r.degree; ++i)
            append_pole(w.out, rail, r.pole(rail, k * r.degree + i));
    w.out.knots.insert(w.out.knots.end(), r.degree, r.patch_end(k));
    w.out_first.push_back(k);
}

// Drops the last output patch; its first input patch.
int pop_patch(Merge_Walk& w)
{
    // Takes back exactly what copy_patch or merge_range appended: degree poles per rail, degree
    // knots and one out_first entry. The output must hold at least one patch.
    const int d = w.in->degree;
    for (int rail = 0; rail < 2; ++rail)
        w.out.poles[rail].resize(w.out.poles[rail].size() - DIM * d);
    w.out.knots.resize(w.out.knots.size() - d);
    const int first = w.out_first.back();
    w.out_first.pop_back();
    return first;
}

// Samples of one rail over patches a .. b with their parameters over the merged range.
bool rail_samples(const Merge_Walk& w, int rail, int a, int b, int per_short,
                  std::vector<double>* samples, std::vector<double>* params)
{
    const Rails& r = *w.in;
    const int d = r.degree;
    // Parameters follow the input knots, scaled to 0 .. 1 over the merged range. For patches over
    // 0 .. 1 and 1 .. 3, the middle of the second is knot 2 and gets 2/3. An empty range would
    // divide by zero and is refused.
    const double start = r.patch_start(a), span = r.patch_end(b) - start;
    if (!(span > 0.0)) return false;
    samples->assign(r.pole(rail, a * d), r.pole(rail, a * d) + DIM);
    params->assign(1, 0.0);
    for (int k = a; k <= b; ++k) {
        const double c = w.chord[rail][k];
        // Longer patches get more samples, judged on this rail's own chord, so the two rails can
        // have different sample counts for the same patches.
        const int count = c < w.width ? per_short : c < FIVE_WIDTHS * w.width ? d + 1 : 2 * d;
        for (int j = 1; j <= count; ++j) {
            // Dividing by count + 1 keeps samples inside the patch: one falls at 0.5, four at 0.2
            // to 0.8. The two ends of the whole range are added as exact poles instead.
            const double t = static_cast<double>(j) / (count + 1);
            double p[DIM];
            if (!patch_point(r, rail, k, t, p)) return false;
            samples->insert(samples->end(), p, p + DIM);
            const double knot = r.patch_start(k) + t * (r.patch_end(k) - r.patch_start(k));
            params->push_back((knot - start) / span);
        }
    }
    const double* last = r.pole(rail, (b + 1) * d);
    samples->insert(samples->end(), last, last + DIM);
    params->push_back(1.0);
    return true;
}

// One fitted patch in place of patches a .. b.
bool merge_range(Merge_Walk& w, int a, int b, int per_short)
{
    const int d = w.in->degree;
    std::vector<double> fitted[2];
    // Both rails are fitted before anything is appended, so a failed fit cannot leave one rail
    // longer than the other.
    for (int rail = 0; rail < 2; ++rail) {
        std::vector<double> samples, params;
        if (!rail_samples(w, rail, a, b, per_short, &samples, &params)) return false;
        const int n = static_cast<int>(params.size());
        fitted[rail].assign(static_cast<size_t>(d + 1) * DIM, 0.0);
        if (fit_bezier_fixed_ends(samples.data(), n, params.data(), DIM, d + 1,
                                  fitted[rail].data()) != 0)
            return false;
        if (rail == 1) {
            double deviation = 0.0;
            bezier_fit_deviation(samples.data(), n, params.data(), DIM, d + 1, fitted[rail].data(),
                                 DEVIATION_TOL * w.width, &deviation);
            w.max_error = std::max(w.max_error, deviation);
        }
    }
    // The fit keeps its end points, so pole 0 equals the last output pole and is left out. The
    // single patch then ends at the knot where patch b ended.
    for (int rail = 0; rail < 2; ++rail)
        for (int i = 1; i <= d; ++i) append_pole(w.out, rail, fitted[rail].data() + DIM * i);
    w.out.knots.insert(w.out.knots.end(), d, w.in->patch_end(b));
    w.out_first.push_back(a);
    w.merged = true;
    return true;
}

// The run of narrow patches after p: its length and the rail sums over p .. p + run.
int narrow_run(const Merge_Walk& w, int p, double* s0, double* s1)
{
    const int patches = static_cast<int>(w.narrow.size());
    const double limit = RUN_SUM_LIMIT * w.width;
    int run = 0;
    *s0 = w.chord[0][p];
    *s1 = w.chord[1][p];
    // The run stops at a patch that is not narrow, or once a rail sum is over the limit and more
    // than 10 patches follow p. Passing the limit on one rail alone is enough to stop.
    while (p + run + 1 < patches && w.narrow[p + run + 1] &&
           ((*s0 <= limit && *s1 <= limit) || run <= RUN_PATCHES_LIMIT)) {
        ++run;
        *s0 += w.chord[0][p + run];
        *s1 += w.chord[1][p + run];
    }
    // Leaves the last two patches to a later merge when both sums are over. With width 1 and
    // chords of 0.95 the run reaches 11 with sums of 11.4, then drops to 9 with sums of 9.5. It
    // cannot fall below 9, as it was at least 11.
    if (*s0 > limit && *s1 > limit && run > RUN_PATCHES_LIMIT) {
        for (int k = 0; k < RUN_CUT_BACK; ++k) {
            *s0 -= w.chord[0][p + run];
            *s1 -= w.chord[1][p + run];
            --run;
        }
    }
    return run;
}

// The patch after the narrow patch p to be walked next; -1 when a fit failed.
int merge_at(Merge_Walk& w, int p)
{
    const int patches = static_cast<int>(w.narrow.size());
    const int d = w.in->degree;
    double s0 = 0.0, s1 = 0.0;
    const int run = narrow_run(w, p, &s0, &s1);
    // The run stands on its own only if its chords add up to more than the width on both rails.
    // The samples per short patch fall as the run grows: degree 3 gives 6 / 2 = 3 for a run of 2,
    // and 6 / 9 = 0, raised to 1, for a run of 9.
    if (run > 0 && s0 > w.width && s1 > w.width)
        return merge_range(w, p, p + run, std::max(2 * d / run, 1)) ? p + run + 1 : -1;
    if (p < patches - 1) {
        // Otherwise the next patch is taken in, wide or not, with any narrow ones right after it.
        // If 3 is narrow, 4 wide, 5 narrow and 6 wide, patches 3 to 5 become one and the walk goes
        // on at 6.
        int last = p + 1;
        if (p + 2 < patches && w.narrow[p + 2])
            while (last + 1 < patches && w.narrow[last + 1]) ++last;
        return merge_range(w, p, last, 1) ? last + 1 : -1;
    }
    // Here p is the last patch. merge_along has turned away rails of a single patch, so there is
    // an output patch to drop. If that one was merged from inputs 2 to 4 and p is 5, the new fit
    // samples inputs 2 to 5 afresh rather than the earlier fit.
    const int first = pop_patch(w); // the last patch joins the one before it
    return merge_range(w, first, p, 1) ? p + 1 : -1;
}

int merge_rails(const Rails& in, double width, Rails* out, double* max_error, bool* merged)
{
    Merge_Walk w;
    w.in = &in;
    w.width = width;
    measure_patches(w);
    w.out.degree = in.degree;
    // The first pole and degree copies of the first knot are the seed. Each output patch then adds
    // degree poles and degree knots, which keeps the output in patch form throughout.
    for (int rail = 0; rail < 2; ++rail) append_pole(w.out, rail, in.pole(rail, 0));
    w.out.knots.assign(in.degree, in.knots[0]);
    const int patches = in.patch_count();
    for (int p = 0; p < patches;) {
        if (!w.narrow[p]) {
            copy_patch(w, p++);
            continue;
        }
        // The returned index always lies beyond p, so the loop advances and ends.
        p = merge_at(w, p);
        if (p < 0) return -1;
    }
    *out = std::move(w.out);
    *max_error = w.max_error;
    *merged = w.merged;
    return 0;
}

// The rails of the net: columns 0 and 1 along v (along_v), rows 0 and 1 along u.
Rails rails_of(const Refit_Net& n, bool along_v)
{
    Rails r;
    r.degree = along_v ? n.dv : n.du;
    const int count = along_v ? n.nrows : n.ncols;
    for (int rail = 0; rail < 2; ++rail)
        for (int i = 0; i < count; ++i) {
            // Poles are stored row by row with a stride of ncols, so a rail along v is a column
            // and one along u is a row.
            const size_t at = along_v ? static_cast<size_t>(i) * n.ncols + rail
                                      : static_cast<size_t>(rail) * n.ncols + i;
            append_pole(r, rail, n.pts + 3 * at);
        }
    const double* knots = along_v ? n.vk : n.uk;
    r.knots.assign(knots, knots + count + r.degree - 1);
    return r;
}

void store_rails(Refit_Net* n, const Rails& r, bool along_v)
{
    // The new count is stored first because the index below uses ncols as its stride, which
    // changes when the rails run along u. Merging only lowers the number of patches, so the result
    // fits where the input was.
    const int count = r.pole_count();
    if (along_v)
        n->nrows = count;
    else
        n->ncols = count;
    for (int rail = 0; rail < 2; ++rail)
        for (int i = 0; i < count; ++i) {
            const size_t at = along_v ? static_cast<size_t>(i) * n->ncols + rail
                                      : static_cast<size_t>(rail) * n->ncols + i;
            std::copy(r.pole(rail, i), r.pole(rail, i) + DIM, n->pts + 3 * at);
            n->w[at] = 1.0;
        }
    std::copy(r.knots.begin(), r.knots.end(), along_v ? n->vk : n->uk);
}

int merge_along(Refit_Net* net, double width, bool along_v, double* max_error)
{
    *max_error = -1.0;
    // Fitted poles are polynomial: a rational net is not merged.
    if (net->rational) return -1;
    const Rails rails = rails_of(*net, along_v);
    // The degree is tested first, since patch_count divides by it. With a single patch there is no
    // neighbour to merge with.
    if (rails.degree < 1 || rails.patch_count() <= 1) return 0;
    Rails merged;
    bool any = false;
    // The work is done on copies of the rails, so after a failure, or when no patch was narrow,
    // the net is as it was.
    if (merge_rails(rails, width, &merged, max_error, &any) != 0) return -1;
    if (!any) return 0;
    store_rails(net, merged, along_v);
    print_info_message("Vantry surface approximation has taken place - max error %f\n", *max_error);
    return 0;
}

} // namespace

int merge_short_patches_v(Refit_Net* net, double vantry_min, double* max_error)
{
    // Only columns 0 and 1 are read and written back, so the net has to be two columns wide.
    return merge_along(net, vantry_min, true, max_error);
}

int merge_short_patches_u(Refit_Net* net, double vantry_min, double* max_error)
{
    return merge_along(net, vantry_min, false, max_error);
}

int merge_short_patches(Refit_Net* net, double vantry_min, double* max_error)
{
    *max_error = -1.0;
    // A net of 2 by 2 poles is taken along v, since the columns are tested first.
    if (net->ncols == 2) return merge_short_patches_v(net, vantry_min, max_error);
    if (net->nrows == 2) return merge_short_patches_u(net, vantry_min, max_error);
    return -1;
}

int bezier_fit_deviation(const double* samples, int n, const double* params, int dim, int count,
                         const double* poles, double tol, double* deviation)
{
    const int degree = count - 1;
    // Holds the point in its first dim values and the derivative in the next dim.
    std::vector<double> c(2 * static_cast<size_t>(dim));
    auto squared = [&](const double* s) {
        double q = 0.0;
        for (int k = 0; k < dim; ++k) q += (s[k] - c[k]) * (s[k] - c[k]);
        return q;
    };
    double largest = 0.0;
    for (int i = 0; i < n; ++i) {
        const double* s = samples + static_cast<size_t>(i) * dim;
        double t = params[i];
        eval_bezier_nd_point_deriv(poles, degree, dim, t, c.data());
        double q = squared(s);
        // At most two steps move the parameter towards the closest point, and only for a sample
        // that is over tol and would raise the maximum; the others cannot change the verdict or
        // the result. A deviation within tol may therefore still contain a shift along the curve.
        for (int round = 0; round < 2 && q > tol * tol && q > largest; ++round) {
            double along = 0.0, dd = 0.0;
            for (int k = 0; k < dim; ++k) {
                along += (s[k] - c[k]) * c[dim + k];
                dd += c[dim + k] * c[dim + k];
            }
            if (!(dd > 0.0)) break;
            // The step is the miss projected on the derivative. On a line from 0 to 10 with a
            // sample at 4 and t = 0.3, it is 1 * 10 / 100 = 0.1, which gives t = 0.4 and no miss.
            // Only the local t moves; the caller's params stay as they are.
            t += along / dd;
            eval_bezier_nd_point_deriv(poles, degree, dim, t, c.data());
            // Keeping the smaller value means a step that overshoots cannot make the deviation
            // larger.
            q = std::min(q, squared(s));
        }
        largest = std::max(largest, q);
    }
    *deviation = std::sqrt(largest);
    return 0;
}
