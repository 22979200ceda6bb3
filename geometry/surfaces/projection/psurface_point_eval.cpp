/*
 * Evaluates a B-spline psurface and its first derivatives as a blend of poles, with the knots and
 * scratch buffers held in one workspace shared by the whole process. A projection fills the
 * workspace first, evaluates any number of times, then releases it; an evaluation of a psurface
 * the workspace does not hold fails. Each evaluation gets the basis of u and of v, reusing the
 * caller's span hints where it can, sums the poles of the two spans, and divides by the weight
 * when the net is rational.
 */
#include "geometry/surfaces/projection/psurface_point_eval.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/surface_records.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

// For kind n the knot pointers in here are the record's own, so the psurface has to outlive the
// filled workspace.
Psurface_Projection_Workspace g_workspace{};

// Knots read by the span search: they must ascend over a positive range, or
// the search and the basis recurrence divide by empty spans.
bool knots_usable(const double* K, int m)
{
    // Written as a negated comparison so that a NaN end knot fails too; the loop below does the
    // same for inner knots.
    if (!K || m < 2 || !(K[m - 1] > K[0])) return false;
    for (int i = 1; i < m; ++i)
        if (!(K[i] >= K[i - 1])) return false;
    return true;
}

bool net_usable(const GCO_Psurface* ps)
{
    const int pu = ps->degree_u, pv = ps->degree_v;
    if (pu < 1 || pv < 1 || pu > kBsplineMaxDegree || pv > kBsplineMaxDegree) return false;
    if (!ps->rows || ps->ncols < pu + 1 || ps->nrows < pv + 1) return false;
    for (int j = 0; j < ps->nrows; ++j)
        if (!ps->rows[j]) return false;
    // Kinds s and z pass without knots because the fill generates theirs.
    return ps->kind != 'n' || (ps->uknots && ps->vknots);
}

// Basis of one direction: the hint is used as it is while its span still
// holds t; only a valid span index may be handed on.
int direction_basis(int m, int p, const double* K, double t, double* basis, int* first)
{
    // The span of first pole f runs from K[f + p - 1] to K[f + p]. With p = 3 and m = 7 the valid
    // s are 2 and 3, which are first poles 0 and 1.
    const int s = *first + p - 1;
    const bool valid = s > p - 2 && s <= m - p - 1;
    // The half-open test can't accept an empty span, and it sends the last knot of the range to
    // the search. A NaN fails it as well and is then turned down by the search.
    if (valid && K[s] <= t && t < K[s + 1]) {
        bspline_basis_derivs_in_span(p, K, t, 1, *first, basis);
        return 0;
    }
    // The search gets a copy of the hint, so a failure leaves the caller's value as it was.
    int hint = valid ? *first : -1;
    if (eval_bspline_basis_with_hint(m, p, K, t, 1, basis, &hint) != 0) return -1;
    *first = hint;
    return 0;
}

// Sums of the net over the two spans; W stays 1 for a polynomial net.
struct Net_Sums {
    double A[3], Au[3], Av[3];
    double W, Wu, Wv;
};

// Nu and Nv hold the p + 1 values followed by the p + 1 derivatives. Poles are stored as x, y, z,
// w with the coordinates not yet multiplied by w, so the weight enters here through b and bu; the
// sums are therefore homogeneous and the caller has to divide by W.
void sum_net(const GCO_Psurface* ps, int fu, int fv, const double* Nu, const double* Nv,
             Net_Sums* s)
{
    const int pu = ps->degree_u, pv = ps->degree_v;
    const bool rational = ps->rational != 0;
    *s = Net_Sums{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0, 0, 0};
    for (int l = 0; l <= pv; ++l) {
        // the row first along u, then blended across
        double r[4] = {0, 0, 0, 0}, ru[4] = {0, 0, 0, 0};
        const double* row = ps->rows[fv + l] + 4 * fu;
        for (int i = 0; i <= pu; ++i) {
            const double* P = row + 4 * i;
            const double w = rational ? P[3] : 1.0;
            const double b = Nu[i] * w, bu = Nu[pu + 1 + i] * w;
            for (int c = 0; c < 3; ++c) {
                r[c] += b * P[c];
                ru[c] += bu * P[c];
            }
            // For a polynomial net this adds up the basis values alone, which sum to 1, and their
            // derivatives, which sum to 0.
            r[3] += b;
            ru[3] += bu;
        }
        const double nv = Nv[l], dnv = Nv[pv + 1 + l];
        for (int c = 0; c < 3; ++c) {
            s->A[c] += nv * r[c];
            s->Au[c] += nv * ru[c];
            s->Av[c] += dnv * r[c];
        }
        s->W += nv * r[3];
        s->Wu += nv * ru[3];
        s->Wv += dnv * r[3];
    }
}

} // namespace

const Psurface_Projection_Workspace& psurface_projection_workspace()
{
    return g_workspace;
}

// Works on an empty workspace too, since free accepts null. Knots that belong to a kind n record
// lie outside the block and are left alone.
void release_psurface_projection_workspace()
{
    std::free(g_workspace.block);
    g_workspace = Psurface_Projection_Workspace{};
}

int fill_psurface_projection_workspace(const GCO_Psurface* ps)
{
    // Releasing first means that any failure below leaves the workspace empty instead of holding
    // the previous psurface.
    release_psurface_projection_workspace();
    if (!ps) return -1;
    if (ps->kind != 'n' && ps->kind != 's' && ps->kind != 'z') {
        print_error_message("  Unsupported surface\n");
        return -1;
    }
    if (!net_usable(ps)) return -1;
    const int pu = ps->degree_u, pv = ps->degree_v;
    const int mu = ps->ncols + pu - 1, mv = ps->nrows + pv - 1;
    const bool own = ps->kind == 'n';
    // One allocation carries both basis buffers and, for kinds s and z, both knot vectors. A
    // bicubic net of 5 by 5 poles needs 8 + 8 doubles for the bases and 7 + 7 for uniform knots,
    // 30 in all.
    const size_t doubles = 2 * static_cast<size_t>(pu + 1) + 2 * static_cast<size_t>(pv + 1) +
                           (own ? 0 : static_cast<size_t>(mu + mv));
    double* block = static_cast<double*>(std::malloc(doubles * sizeof(double)));
    if (!block) return -1;
    double* u_basis = block;
    double* v_basis = u_basis + 2 * (pu + 1);
    const double* U = ps->uknots;
    const double* V = ps->vknots;
    if (!own) {
        double* uk = v_basis + 2 * (pv + 1);
        double* vk = uk + mu;
        make_uniform_knots(pu, mu, uk);
        make_uniform_knots(pv, mv, vk);
        U = uk;
        V = vk;
    }
    if (!knots_usable(U, mu) || !knots_usable(V, mv)) {
        std::free(block);
        return -1;
    }
    // The workspace takes over the block here, after the last check; until then a failure has to
    // free it locally.
    g_workspace = Psurface_Projection_Workspace{ps, U, V, mu, mv, u_basis, v_basis, block};
    return 0;
}

int eval_bspline_basis_with_hint(int m, int p, const double* K, double t, int d, double* basis,
                                 int* hint)
{
    if (!std::isfinite(t)) return -1;
    // Spans no longer than eps count as empty in the searches for the first and last usable span.
    const double eps = 1e-7 * (K[m - 1] - K[0]);
    int lo = 0;
    // Leaves lo at the upper knot of the first non-empty span. For 0, 0, 0, 1, 2, 2, 2 with p = 3
    // that is index 3, so a parameter below 1 takes span 2 and first pole 0.
    for (int i = p; i <= m - 1; ++i)
        if (K[i] > K[i - 1] + eps) {
            lo = i;
            break;
        }
    // The small shift puts a parameter lying exactly on an inner knot into the span below it. With
    // the range 0 to 2 the shift is 2e-9, so t = 1 is searched as 0.999999998.
    const double c = t - 0.01 * eps;
    double te = t;
    int s;
    if (K[lo] > c) {
        s = lo - 1;
        if (std::fabs(t - K[0]) < 0.001 * eps) te = K[0];
    } else {
        // Starts at the last span the degree allows and steps back over empty ones, so that hi is
        // the lower knot of the last non-empty span.
        int hi = m - p - 1;
        if (K[hi + 1] < K[hi] + eps)
            for (int i = hi - 1; i >= lo; --i)
                if (K[i + 1] > K[i] + eps) {
                    hi = i;
                    break;
                }
        if (c >= K[hi]) {
            s = hi;
            if (std::fabs(t - K[m - 1]) < 0.001 * eps) te = K[m - 1];
        } else {
            const int h = *hint + p - 1;
            // The hint may shrink the bracket from either side, and each side moves only if K[lo]
            // <= c < K[hi] still holds. A hint that is still right leaves hi = lo + 1 and the
            // bisection does no rounds.
            if (*hint >= 0 && lo <= h && h < hi) {
                if (c > K[h]) lo = h;
                if (K[h + 1] > c) hi = h + 1;
            }
            for (int round = 0; hi > lo + 2 && round < m; ++round) {
                const int mid = (lo + hi) / 2;
                if (c >= K[mid])
                    lo = mid;
                else
                    hi = mid;
            }
            // The bisection stops with at most two spans in the bracket, so one comparison with
            // the knot between them settles it.
            s = c >= K[lo + 1] ? lo + 1 : lo;
        }
    }
    // only the valid spans have all the knots the recurrence reads
    if (s < p - 1) s = p - 1;
    if (s > m - p - 1) s = m - p - 1;
    bspline_basis_derivs_in_span(p, K, te, d, s - p + 1, basis);
    *hint = s - p + 1;
    return 0;
}

int eval_psurface_point_derivs(const double* uv, const GCO_Psurface* ps, double* out, int* u_hint,
                               int* v_hint)
{
    const Psurface_Projection_Workspace& w = g_workspace;
    if (!ps || w.surface != ps) return -1;
    const double u = uv[0], v = uv[1];
    // Works on copies so that the caller's hints change only on success.
    int fu = *u_hint, fv = *v_hint;
    if (direction_basis(w.u_count, ps->degree_u, w.u_knots, u, w.u_basis, &fu) != 0) {
        print_error_message("  Failure to evaluate u basis values for u = %f, v = %f on nsurface\n",
                            u, v);
        print_error_message("  u limits for surface are %f, %f\n", w.u_knots[0],
                            w.u_knots[w.u_count - 1]);
        return -1;
    }
    if (direction_basis(w.v_count, ps->degree_v, w.v_knots, v, w.v_basis, &fv) != 0) {
        print_error_message("  Failure to evaluate v basis values for v = %f, u= %f on nsurface\n",
                            v, u);
        print_error_message("  v limits for surface are %f, %f\n", w.v_knots[0],
                            w.v_knots[w.v_count - 1]);
        return -1;
    }
    // Keeps the last pole read, fu + degree_u or fv + degree_v, inside the net.
    if (fu < 0) fu = 0;
    if (fu > ps->ncols - ps->degree_u - 1) fu = ps->ncols - ps->degree_u - 1;
    if (fv < 0) fv = 0;
    if (fv > ps->nrows - ps->degree_v - 1) fv = ps->nrows - ps->degree_v - 1;
    Net_Sums s;
    sum_net(ps, fu, fv, w.u_basis, w.v_basis, &s);
    double S[9];
    if (ps->rational) {
        // weights that cancel leave no point to divide out
        if (s.W == 0.0 || !std::isfinite(s.W)) return -1;
        for (int c = 0; c < 3; ++c) {
            S[c] = s.A[c] / s.W;
            // Quotient rule with S already divided: for A = 2, W = 2, Au = 3 and Wu = 1, S is 1
            // and the derivative is (3 - 1 * 1) / 2 = 1.
            S[3 + c] = (s.Au[c] - S[c] * s.Wu) / s.W;
            S[6 + c] = (s.Av[c] - S[c] * s.Wv) / s.W;
        }
    } else {
        for (int c = 0; c < 3; ++c) {
            S[c] = s.A[c];
            S[3 + c] = s.Au[c];
            S[6 + c] = s.Av[c];
        }
    }
    const double O[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    // The origin has to come after the division, because the quotient rule above needs S without
    // it.
    for (int c = 0; c < 3; ++c) S[c] += O[c];
    for (int k = 0; k < 9; ++k) out[k] = S[k];
    *u_hint = fu;
    *v_hint = fv;
    return 0;
}
