/*
 * Repairs the borders of a control net in place and turns surfaces over. The net edits refuse a
 * net that fails net_usable and end by dropping the evaluation cache, which would otherwise still
 * describe the old poles. psurface_filter_degenerate_sides only lowers the caller's side codes, so
 * it has to run before psurface_collapse_degenerate_sides to spare a side from being averaged.
 * reverse_surface picks the reversal by the slot's entity type.
 */
#include "geometry/surfaces/edits/psurface_sides.h"

#include <cmath>
#include <utility>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"

namespace {

bool net_usable(const GCO_Psurface* ps)
{
    if (!ps || !ps->rows || ps->ncols < 1 || ps->nrows < 1) return false;
    for (int i = 0; i < ps->nrows; ++i)
        if (!ps->rows[i]) return false;
    return true;
}

inline double* pole(GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

// A side or a pair of sides given as a list of (row, column) runs.
struct Run {
    bool column; // true: column `index`, every row; false: row `index`, every column
    int index;
};

// Sums x, y, z over all runs before writing any point, so that overlapping runs end on one common
// mean; weights take no part. On a net of 3 rows and 4 columns, column 0 with row 0 gives 3 + 4 =
// 7 terms, and the shared corner supplies two of them.
void average_runs(GCO_Psurface* ps, const Run* runs, int count)
{
    double sum[3] = {0, 0, 0};
    int n = 0;
    for (int r = 0; r < count; ++r) {
        const int len = runs[r].column ? ps->nrows : ps->ncols;
        for (int k = 0; k < len; ++k) {
            const double* P =
                runs[r].column ? pole(ps, k, runs[r].index) : pole(ps, runs[r].index, k);
            for (int c = 0; c < 3; ++c) sum[c] += P[c];
            ++n;
        }
    }
    if (n == 0) return;
    for (double& s : sum) s /= n;
    for (int r = 0; r < count; ++r) {
        const int len = runs[r].column ? ps->nrows : ps->ncols;
        for (int k = 0; k < len; ++k) {
            double* P = runs[r].column ? pole(ps, k, runs[r].index) : pole(ps, runs[r].index, k);
            for (int c = 0; c < 3; ++c) P[c] = sum[c];
        }
    }
}

double dot_diff(const double* a1, const double* a0, const double* b1, const double* b0)
{
    double s = 0.0;
    for (int c = 0; c < 3; ++c) s += (a1[c] - a0[c]) * (b1[c] - b0[c]);
    return s;
}

// Whether one side is a genuine small curve: its chord runs with its
// neighbour's chord and its polygon never turns back. at(k) is the k-th
// point of the side, nb(k) that of the neighbouring line.
template <typename At, typename Nb>
bool side_is_curve(int len, At at, Nb nb)
{
    if (len < 2) return false;
    // Written as a negated test so that a zero chord, where both ends of the side coincide, and a
    // NaN both count as no curve.
    if (!(dot_diff(at(len - 1), at(0), nb(len - 1), nb(0)) > 0.0)) return false;
    // Steps at a right angle and repeated points give 0 and pass; only a step against the one
    // before it rejects the side.
    for (int k = 2; k < len; ++k)
        if (dot_diff(at(k), at(k - 1), at(k - 1), at(k - 2)) < 0.0) return false;
    return true;
}

// Snap rules of the tidy: a snaps to b when |a - b| < t.
bool snap_to(double* a, double b, double t)
{
    if (std::fabs(*a - b) < t) {
        *a = b;
        return true;
    }
    return false;
}

bool snap_zero(double* a, double t)
{
    return snap_to(a, 0.0, t);
}

void reverse_generator_curve(GCO_Generator* g)
{
    if (!g || !g->curve) return;
    switch (g->curve_type) {
    case GCO_CONIC: reverse_conic(reinterpret_cast<GCO_Conic**>(&g->curve)); break;
    case GCO_STRING: reverse_string(reinterpret_cast<GCO_String**>(&g->curve)); break;
    case GCO_PCURVE: reverse_pcurve(reinterpret_cast<GCO_Pcurve**>(&g->curve)); break;
    default: break;
    }
}

} // namespace

void psurface_close_sides(GCO_Psurface* ps, int u_flag, int v_flag)
{
    if (!net_usable(ps)) return;
    const int nc = ps->ncols, nr = ps->nrows;
    if (u_flag == 1)
        for (int i = 0; i < nr; ++i)
            for (int c = 0; c < 3; ++c) pole(ps, i, nc - 1)[c] = pole(ps, i, 0)[c];
    if (v_flag == 1)
        for (int j = 0; j < nc; ++j)
            for (int c = 0; c < 3; ++c) pole(ps, nr - 1, j)[c] = pole(ps, 0, j)[c];
    free_psurface_eval_data(&ps->eval_cache);
}

void psurface_collapse_degenerate_sides(GCO_Psurface* ps, int a, int b)
{
    if (!net_usable(ps)) return;
    const int nc = ps->ncols, nr = ps->nrows;
    // Both sides of a two-point linear direction would make the net a line.
    if ((a == 3 && ps->degree_u == 1 && nc == 2) || (b == 3 && ps->degree_v == 1 && nr == 2))
        return;
    const Run ulo{true, 0}, uhi{true, nc - 1}, vlo{false, 0}, vhi{false, nr - 1};
    // At most one direction is degenerate here, so code 3 gives each of the two opposite sides a
    // mean of its own.
    if (a * b == 0) {
        if (a == 1 || a == 3) average_runs(ps, &ulo, 1);
        if (a == 2 || a == 3) average_runs(ps, &uhi, 1);
        if (b == 1 || b == 3) average_runs(ps, &vlo, 1);
        if (b == 2 || b == 3) average_runs(ps, &vhi, 1);
    } else if (a != 3 && b != 3) {
        // The two sides meet at a corner: one common point for both.
        const Run pair[2] = {a == 1 ? ulo : uhi, b == 1 ? vlo : vhi};
        // Averaging the sides one after the other would pull the shared corner off the first
        // side's point again.
        average_runs(ps, pair, 2);
    } else {
        return;
    }
    free_psurface_eval_data(&ps->eval_cache);
}

void psurface_filter_degenerate_sides(GCO_Psurface* ps, int* u_code, int* v_code)
{
    if (!net_usable(ps) || !u_code || !v_code) return;
    const int nc = ps->ncols, nr = ps->nrows;
    auto col = [&](int j) { return [ps, j](int i) { return (const double*)pole(ps, i, j); }; };
    auto row = [&](int i) { return [ps, i](int j) { return (const double*)pole(ps, i, j); }; };
    // Codes are sums of 1 (low) and 2 (high), so clearing is a subtraction: 3 with a curved low
    // side becomes 2, and the next test still looks at the high side. Each side needs a second
    // line inwards as its neighbour.
    if ((*u_code == 1 || *u_code == 3) && nc >= 2 && side_is_curve(nr, col(0), col(1)))
        *u_code -= 1;
    if ((*u_code == 2 || *u_code == 3) && nc >= 2 && side_is_curve(nr, col(nc - 1), col(nc - 2)))
        *u_code -= 2;
    if ((*v_code == 1 || *v_code == 3) && nr >= 2 && side_is_curve(nc, row(0), row(1)))
        *v_code -= 1;
    if ((*v_code == 2 || *v_code == 3) && nr >= 2 && side_is_curve(nc, row(nr - 1), row(nr - 2)))
        *v_code -= 2;
}

void reverse_psurface_u(GCO_Psurface* ps)
{
    if (!net_usable(ps)) return;
    const int nc = ps->ncols;
    if (ps->kind == 'n' && ps->uknots) {
        // Knot count without an extra outer knot at each end. Kinds without stored knots use
        // uniform ones, which read the same from both ends, so for them swapping the poles is
        // enough.
        const int m = nc + ps->degree_u - 1;
        if (m > 0) {
            double* U = ps->uknots;
            const double last = U[m - 1];
            // reflect and reverse in one pass over mirrored pairs
            for (int k = 0, l = m - 1; k <= l; ++k, --l) {
                // Both values are taken before either is written, and a middle knot meets itself.
                // Knots 0 0 1 3 3 become 0 0 2 3 3; the result starts at 0 even if the old first
                // knot did not.
                const double a = last - U[l], b = last - U[k];
                U[k] = a;
                U[l] = b;
            }
        }
    }
    for (int i = 0; i < ps->nrows; ++i)
        for (int j = 0, k = nc - 1; j < k; ++j, --k)
            for (int c = 0; c < 4; ++c) std::swap(pole(ps, i, j)[c], pole(ps, i, k)[c]);
    free_psurface_eval_data(&ps->eval_cache);
    ps->degenerate_code = 0;
}

void reverse_plane(GCO_Plane* plane)
{
    if (!plane) return;
    // d changes sign with a, b and c; otherwise the plane would move to the other side of the
    // origin.
    plane->a = -plane->a;
    plane->b = -plane->b;
    plane->c = -plane->c;
    plane->d = -plane->d;
    plane->vvec = Vec3{-plane->vvec.x, -plane->vvec.y, -plane->vvec.z};
}

void reverse_srev(GCO_Srev* srev)
{
    if (!srev) return;
    reverse_generator_curve(srev->generator);
    if (srev->axis) reverse_string(&srev->axis);
    free_srevolution_eval_data(&srev->eval_cache);
}

void reverse_tcyl(GCO_Tcyl* tcyl)
{
    if (!tcyl) return;
    reverse_generator_curve(tcyl->generator);
    free_tcylinder_eval_data(&tcyl->eval_cache);
}

void reverse_surface(GCO_Data* slot)
{
    if (!slot || !slot->header || !slot->entity) return;
    switch (slot->header->entity_type) {
    case GCO_PSURFACE: reverse_psurface_u(static_cast<GCO_Psurface*>(slot->entity)); break;
    case GCO_TCYLINDER: reverse_tcyl(static_cast<GCO_Tcyl*>(slot->entity)); break;
    case GCO_SREVOLUTION: reverse_srev(static_cast<GCO_Srev*>(slot->entity)); break;
    case GCO_PLANE: reverse_plane(static_cast<GCO_Plane*>(slot->entity)); break;
    default: break;
    }
}

void tidy_psurface_corners(GCO_Psurface* ps, double t)
{
    if (!net_usable(ps)) return;
    const int C = ps->ncols, R = ps->nrows;
    // Later corners compare with earlier ones already corrected, and for them zero is tried last:
    // with t = 0.01, a value of 0.006 beside a first corner at 0.012 becomes 0.012, not 0.
    for (int c = 0; c < 3; ++c) {
        double* p00 = pole(ps, 0, 0);
        double* pr0 = pole(ps, R - 1, 0);
        double* p0c = pole(ps, 0, C - 1);
        double* prc = pole(ps, R - 1, C - 1);
        snap_zero(&p00[c], t);
        if (!snap_to(&pr0[c], p00[c], t)) snap_zero(&pr0[c], t);
        if (!snap_to(&p0c[c], p00[c], t)) snap_zero(&p0c[c], t);
        if (!snap_to(&prc[c], p0c[c], t) && !snap_to(&prc[c], pr0[c], t) &&
            !snap_to(&prc[c], p00[c], t))
            snap_zero(&prc[c], t);
    }
    // Row 0 and column 0: the leading run takes the first value, then the
    // trailing run the last.
    auto tidy_line = [&](int len, auto at) {
        // With t = 0.01 the values 0, 0.001, 4, 6.999, 7 become 0, 0, 4, 7, 7: the first value
        // that fails to join the start triggers one sweep back from the end, and the break stops
        // the loop there.
        for (int c = 0; c < 3; ++c) {
            for (int k = 1; k < len; ++k) {
                if (snap_to(&at(k)[c], at(0)[c], t)) continue;
                for (int b = len - 2; b >= 1 && snap_to(&at(b)[c], at(len - 1)[c], t); --b) {}
                break;
            }
        }
    };
    if (C > 1) tidy_line(C, [&](int j) { return pole(ps, 0, j); });
    if (R > 1) tidy_line(R, [&](int i) { return pole(ps, i, 0); });
    // Other rows against their column-0 point, other columns against row 0.
    auto lead_run = [&](int len, auto at) {
        for (int c = 0; c < 3; ++c)
            for (int k = 1; k < len && snap_to(&at(k)[c], at(0)[c], t); ++k) {}
    };
    // Row 0 and column 0 are final by now and serve only as references, since these runs write
    // from index 1 on.
    if (R > 1)
        for (int i = 1; i < R; ++i) lead_run(C, [&](int j) { return pole(ps, i, j); });
    for (int j = 1; j < C; ++j) lead_run(R, [&](int i) { return pole(ps, i, j); });
    free_psurface_eval_data(&ps->eval_cache);
}
