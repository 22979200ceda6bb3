/*
 * Cuts a psurface to a parameter range and merges a grid of polynomial patches into one net. The
 * four trim functions share trim_psurface, which works on copies of knots, poles and weights and
 * writes them back only after both cuts have succeeded. The merge uses merge_direction to find
 * knots and sample positions for u and for v, samples the patches there, and turns the samples
 * into poles with the inverse matrices from optimise_knot_continuity, u before v. Its outputs are
 * written last, so a failure leaves them untouched.
 */
#include "geometry/surfaces/edits/psurface_trim.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_trim.h"
#include "maths/bspline_basis.h"
#include "maths/bspline_fit.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_box.h"
#include "runtime/messages.h"

double* psurface_knots_copy(const GCO_Psurface* ps, bool along_u)
{
    const int n = along_u ? ps->ncols : ps->nrows, p = along_u ? ps->degree_u : ps->degree_v;
    // One knot fewer at each end than the textbook count: 4 poles of degree 3 have 4 + 3 - 1 = 6
    // knots. The array passes to the caller, which stores or frees it.
    const int m = n + p - 1;
    double* k = static_cast<double*>(gco_malloc(sizeof(double) * m));
    if (k == nullptr) return nullptr;
    const double* own = ps->kind == 'n' ? (along_u ? ps->uknots : ps->vknots) : nullptr;
    if (own != nullptr)
        std::memcpy(k, own, sizeof(double) * m);
    else
        make_uniform_knots(p, m, k);
    return k;
}

bool give_psurface_knots(GCO_Psurface* ps)
{
    if (ps->kind == 'n') return true;
    // Both arrays must exist before the old ones go, so running out of memory for v cannot leave
    // the surface with new u knots only.
    double* u = psurface_knots_copy(ps, true);
    double* v = psurface_knots_copy(ps, false);
    if (u == nullptr || v == nullptr) {
        std::free(u);
        std::free(v);
        return false;
    }
    std::free(ps->uknots);
    std::free(ps->vknots);
    ps->uknots = u;
    ps->vknots = v;
    ps->kind = 'n';
    free_psurface_eval_data(&ps->eval_cache);
    return true;
}

namespace {

bool net_usable(const GCO_Psurface* ps)
{
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1 || ps->degree_u < 1 || ps->degree_v < 1)
        return false;
    for (int i = 0; i < ps->nrows; ++i)
        if (!ps->rows[i]) return false;
    return true;
}

// The cut knots are the uniform ones a kind s or z psurface of that many knots implies.
bool implied_knots_match(const double* K, int count, int degree)
{
    std::vector<double> U(count);
    make_uniform_knots(degree, count, U.data());
    const double scale = std::max(1.0, std::fabs(U[count - 1]));
    for (int k = 0; k < count; ++k)
        if (std::fabs(K[k] - U[k]) > 1e-12 * scale) return false;
    return true;
}

struct Trim_Options {
    bool along_u;
    bool clamped;
};

int trim_psurface(GCO_Psurface* ps, double a, double b, const Trim_Options& o)
{
    if (!net_usable(ps)) return -1;
    if (o.clamped) {
        int cu = 0, cv = 0;
        UvBox box;
        psurface_degenerate_flags_default(ps, &cu, &cv, &box);
        const int code = o.along_u ? cu : cv;
        if (code == 1 || code == 3) a = std::max(a, o.along_u ? box.umin : box.vmin);
        if (code == 2 || code == 3) b = std::min(b, o.along_u ? box.umax : box.vmax);
    }
    const int nc = ps->ncols, nr = ps->nrows;
    const int degree = o.along_u ? ps->degree_u : ps->degree_v;
    int count = o.along_u ? nc : nr;
    const int nk = count + degree - 1;
    // a net with fewer poles than one span needs cannot be cut
    if (nk < 2 || count < degree + 1) return -1;
    // The cuts work on a copy of the knots, kept only when both succeed.
    std::vector<double> K(nk);
    double* own = ps->kind == 'n' ? (o.along_u ? ps->uknots : ps->vknots) : nullptr;
    if (ps->kind == 'n' && !own) return -1;
    if (own)
        std::copy(own, own + nk, K.begin());
    else
        make_uniform_knots(degree, nk, K.data());
    const double first = K[0], last = K[nk - 1];
    // For knots from 0 to 10, h is 1e-6: a range shorter than 0.001 is refused, and one whose two
    // ends lie within 1e-7 of the knot ends counts as the whole surface, with nothing changed.
    const double h = 1e-7 * (last - first);
    if (b < a + 1000.0 * h) return -1;
    if (std::fabs(a - first) < 0.1 * h && std::fabs(b - last) < 0.1 * h) return 0;
    // Poles and weights go into separate arrays of the original size, the form the cutting
    // functions take, and both cuts run in place in them.
    std::vector<double> net(3 * static_cast<size_t>(nc) * nr), w(static_cast<size_t>(nc) * nr);
    for (int i = 0; i < nr; ++i)
        for (int j = 0; j < nc; ++j) {
            const double* P = ps->rows[i] + 4 * j;
            std::copy(P, P + 3, net.begin() + 3 * (static_cast<size_t>(i) * nc + j));
            w[static_cast<size_t>(i) * nc + j] = P[3];
        }
    // Each cut updates count, and with it the net size the next cut is given, so the cut at b sees
    // the net already cut at a.
    auto cut = [&](double t, int side) {
        if (o.along_u) {
            int cols = count;
            const int rc = trim_psurface_u_knots(net.data(), &cols, nr, degree, K.data(),
                                                 ps->rational, w.data(), t, side);
            count = cols;
            return rc;
        }
        int rows = count;
        const int rc = trim_psurface_v_knots(net.data(), nc, &rows, degree, K.data(), ps->rational,
                                             w.data(), t, side);
        count = rows;
        return rc;
    };
    if ((std::fabs(a - first) > h && cut(a, 2) != 0) ||
        (std::fabs(b - last) > h && cut(b, 1) != 0)) {
        print_error_message("Error in parametric trimming of surface\n");
        return -1;
    }
    free_psurface_eval_data(&ps->eval_cache);
    const int kept = count + degree - 1;
    if (!o.clamped) {
        // Shifting waits until both cuts are done, because a and b are given in the old parameter:
        // a cut of 0..10 to 2..5 ends as 0..3, or stays 2..5 when clamped.
        const double base = K[0];
        for (int k = 0; k < kept; ++k) K[k] -= base;
    }
    // This has to come before ncols or nrows changes, because give_psurface_knots sizes its arrays
    // from them. It fills both directions; the cut one is then overwritten with the kept knots of
    // K.
    if (!own && !implied_knots_match(K.data(), kept, degree)) {
        // Uniform knots implied by the kind would not describe the cut net: the surface keeps
        // its shape only with the cut knots stored, so it becomes kind n.
        if (!give_psurface_knots(ps)) return -1;
        own = o.along_u ? ps->uknots : ps->vknots;
    }
    if (own) std::copy(K.begin(), K.begin() + kept, own);
    const int cols = o.along_u ? count : nc, rows = o.along_u ? nr : count;
    // The net stays one block of rows x cols (rows[0] is the block): a cut in u narrows every
    // row, so the rows move up to their new stride. Copies and the neutral file read the block.
    double* block = ps->rows[0];
    // After a cut from 5 columns to 3, row 1 starts at block + 12 instead of block + 20. Old poles
    // can be overwritten because the new ones are read from net and w.
    for (int i = 0; i < rows; ++i) ps->rows[i] = block + 4 * static_cast<size_t>(i) * cols;
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < cols; ++j) {
            double* P = ps->rows[i] + 4 * j;
            std::copy(net.begin() + 3 * (static_cast<size_t>(i) * cols + j),
                      net.begin() + 3 * (static_cast<size_t>(i) * cols + j) + 3, P);
            P[3] = w[static_cast<size_t>(i) * cols + j];
        }
    if (o.along_u) {
        ps->ncols = static_cast<int16_t>(count);
        ps->uclosed = 0;
    } else {
        ps->nrows = static_cast<int16_t>(count);
        ps->vclosed = 0;
    }
    ps->degenerate_code = 0;
    return 0;
}

// Boundary parameters, continuity and knots of one direction of the merge.
struct Merge_Direction {
    int patches, degree;
    std::vector<double> knots, normalised, samples;
    int knot_count = 0;
};

bool merge_direction(int mode, int nu, int nv, int pu, int pv, const double* X, const double* Y,
                     const double* Z, double tol, Merge_Direction* d)
{
    // Mode 1 treats u and mode 2 treats v. In mode 1 the buffers have room for nv pv + 1
    // isocurves, each of nu pieces with pu + 1 coefficients.
    const int g = pu + 1, h = pv + 1;
    const size_t size = mode == 1 ? static_cast<size_t>(nv * pv + 1) * nu * g
                                  : static_cast<size_t>(nu * pu + 1) * nv * h;
    std::vector<double> cx(size), cy(size), cz(size);
    int rows = 0;
    sample_patch_grid_isocurves(mode, nu, nv, g, h, X, Y, Z, cx.data(), cy.data(), cz.data(),
                                &rows);
    const int n = d->patches, p = d->degree;
    std::vector<double> bounds(n + 2, 0.0);
    std::vector<int> orders(n + 1, 0);
    if (patch_boundary_continuity(rows, n, p, cx.data(), cy.data(), cz.data(), tol, bounds.data(),
                                  orders.data()) != 0)
        return false;
    // Room for the largest knot count: p at each end and p at each of the n - 1 inner boundaries,
    // (n + 1) p in all, reached when every continuity order is 0.
    d->knots.assign(static_cast<size_t>(n + 1) * p, 0.0);
    d->normalised.assign(static_cast<size_t>(n) * (p + 1), 0.0);
    d->samples.assign(static_cast<size_t>(n) * (p + 1), 0.0);
    merge_patch_knots(n, p, orders.data(), bounds.data(), d->knots.data(), &d->knot_count,
                      d->normalised.data(), d->samples.data());
    return true;
}

} // namespace

int trim_psurface_u(GCO_Psurface* ps, double a, double b)
{
    return trim_psurface(ps, a, b, Trim_Options{true, false});
}

int trim_psurface_v(GCO_Psurface* ps, double a, double b)
{
    return trim_psurface(ps, a, b, Trim_Options{false, false});
}

int trim_psurface_u_clamped(GCO_Psurface* ps, double a, double b)
{
    return trim_psurface(ps, a, b, Trim_Options{true, true});
}

int trim_psurface_v_clamped(GCO_Psurface* ps, double a, double b)
{
    return trim_psurface(ps, a, b, Trim_Options{false, true});
}

// Two cubic patches with boundaries 0, 1, 3 and order c = 1 in the middle give knots 0 0 0 1 1 3 3
// 3. samples use that parameter and normalised counts in patches: the second patch has samples
// 1.067, 1.667, 2.333, 3 and normalised 1.033, 1.333, 1.667, 2.
void merge_patch_knots(int n, int p, const int* c, const double* b, double* knots, int* count,
                       double* normalised, double* samples)
{
    int k = 0;
    for (int i = 0; i < p; ++i) knots[k++] = b[0];
    // An order equal to p leaves the boundary out of the knots, so the two patches share one span.
    for (int j = 1; j <= n - 1; ++j)
        for (int i = 0; i < p - c[j - 1]; ++i) knots[k++] = b[j];
    for (int i = 0; i < p; ++i) knots[k++] = b[n];
    *count = k;
    int s = 0;
    for (int l = 0; l < n; ++l) {
        const double w = b[l + 1] - b[l];
        if (l == 0) {
            for (int e = 0; e <= p; ++e, ++s) {
                samples[s] = b[0] + w * e / p;
                normalised[s] = static_cast<double>(e) / p;
            }
            continue;
        }
        // a tenth of a step inside, so no parameter is sampled twice
        samples[s] = b[l] + 0.1 * w / p;
        normalised[s++] = l + 0.1 / p;
        for (int e = 1; e <= p - 1; ++e, ++s) {
            samples[s] = b[l] + e * w / p;
            normalised[s] = l + static_cast<double>(e) / p;
        }
        samples[s] = b[l + 1];
        normalised[s++] = l + 1.0;
    }
}

int optimise_knot_continuity(int n, int p, int knot_count, const double* knots,
                             const double* samples, double* inverses, double* weights, int* spans)
{
    const int k = p + 1;
    std::vector<double> M(static_cast<size_t>(k) * k), N(k);
    for (int i = 0; i < n; ++i) {
        // Row r of M holds the basis values at the patch's sample r, in columns counted from the
        // first basis function of sample 0.
        std::fill(M.begin(), M.end(), 0.0);
        int first = 0, si = 0;
        bool ok = true;
        for (int r = 0; r < k && ok; ++r) {
            if (eval_bspline_basis(knot_count, p, knots, samples[i * k + r], 0, N.data(), &first) !=
                0) {
                ok = false;
                break;
            }
            // With samples from merge_patch_knots, sample 0 lies just inside the patch or at the
            // very start of the surface, so it gives the patch's own span.
            if (r == 0) si = first;
            // A sample on the far boundary may be evaluated in the next span. Its values then move
            // right by shift, and those pushed past the last column belong to functions that are
            // zero there.
            const int shift = first - si;
            for (int c = 0; c + shift < k; ++c)
                if (c + shift >= 0) M[static_cast<size_t>(r) * k + c + shift] = N[c];
        }
        spans[i] = si;
        for (int c = 0; c < k; ++c) {
            double sum = 0.0;
            for (int r = 0; r < k; ++r) sum += M[static_cast<size_t>(r) * k + c];
            weights[i * k + c] = sum;
        }
        if (!ok || mat_invert(M.data(), k, inverses + static_cast<size_t>(i) * k * k) != 0) {
            print_warn_message("Warning: continuity calculation matrix inversion failed\n");
            print_warn_message("Continuity optimisation downgraded for this data\n");
            return -1;
        }
    }
    return 0;
}

int merge_patches_to_bspline_surface(int nu, int nv, int pu, int pv, const double* X,
                                     const double* Y, const double* Z, double* origin, double tol,
                                     int* ncols, int* nrows, double* points, double* uknots,
                                     double* vknots)
{
    if (nu < 1 || nv < 1 || pu < 1 || pv < 1 || !X || !Y || !Z) return -1;
    Merge_Direction du{nu, pu, {}, {}, {}}, dv{nv, pv, {}, {}, {}};
    if (!merge_direction(1, nu, nv, pu, pv, X, Y, Z, tol, &du) ||
        !merge_direction(2, nu, nv, pu, pv, X, Y, Z, tol, &dv))
        return -1;
    const int gu = nu * (pu + 1), gv = nv * (pv + 1);
    std::vector<double> grid(3 * static_cast<size_t>(gu) * gv);
    // The patches are evaluated by patch index plus fraction, while the matching samples in knot
    // parameter build the collocation matrices below, so the two lists must stay in step.
    eval_patch_grid(nu, nv, pu + 1, pv + 1, du.normalised.data(), dv.normalised.data(), X, Y, Z,
                    grid.data());
    std::vector<double> inv_u(static_cast<size_t>(nu) * (pu + 1) * (pu + 1)),
        w_u(static_cast<size_t>(nu) * (pu + 1)),
        inv_v(static_cast<size_t>(nv) * (pv + 1) * (pv + 1)),
        w_v(static_cast<size_t>(nv) * (pv + 1));
    std::vector<int> s_u(nu), s_v(nv);
    if (optimise_knot_continuity(nu, pu, du.knot_count, du.knots.data(), du.samples.data(),
                                 inv_u.data(), w_u.data(), s_u.data()) != 0)
        return -1;
    // Poles are knots - degree + 1: 8 knots of degree 3 give 6 columns, fewer than the 8 samples
    // of two patches, so the net shrinks inside grid.
    const int cols = du.knot_count - pu + 1;
    if (average_patch_poles_u(nu, pu + 1, inv_u.data(), w_u.data(), s_u.data(), gv, cols,
                              grid.data()) != 0)
        return -1;
    if (optimise_knot_continuity(nv, pv, dv.knot_count, dv.knots.data(), dv.samples.data(),
                                 inv_v.data(), w_v.data(), s_v.data()) != 0)
        return -1;
    // The v step works on columns that are already poles in u, so it is given cols and not gu.
    const int rows = dv.knot_count - pv + 1;
    if (average_patch_poles_v(nv, pv + 1, inv_v.data(), w_v.data(), s_v.data(), cols, rows,
                              grid.data()) != 0)
        return -1;
    // The first pole becomes the origin, so point 0 comes out as 0, 0, 0.
    for (int c = 0; c < 3; ++c) origin[c] = grid[c];
    for (size_t i = 0; i < static_cast<size_t>(cols) * rows; ++i)
        for (int c = 0; c < 3; ++c) points[3 * i + c] = grid[3 * i + c] - origin[c];
    std::copy(du.knots.begin(), du.knots.begin() + du.knot_count, uknots);
    std::copy(dv.knots.begin(), dv.knots.begin() + dv.knot_count, vknots);
    *ncols = cols;
    *nrows = rows;
    return 0;
}
