#include "fixer/core/end_patches.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/surface_records.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_eval.h"

namespace {

// One direction of the net: its degree, counts and knots, and how to reach
// the pole at (index along it, index across it).
struct Net_Direction {
    GCO_Psurface* ps;
    bool along_v; // the spans examined run along v (rows), the iso values are u
    int degree() const { return along_v ? ps->degree_v : ps->degree_u; }
    int count() const { return along_v ? ps->nrows : ps->ncols; }
    int across() const { return along_v ? ps->ncols : ps->nrows; }
    const double* knots() const { return along_v ? ps->vknots : ps->uknots; }
    const double* across_knots() const { return along_v ? ps->uknots : ps->vknots; }
    int across_degree() const { return along_v ? ps->degree_u : ps->degree_v; }
    const double* pole(int along, int across_i) const
    {
        return along_v ? ps->rows[along] + 4 * across_i : ps->rows[across_i] + 4 * along;
    }
    // The surface point at a parameter along and a value across.
    bool eval(double along, double across_value, double* P) const
    {
        const double uv[2] = {along_v ? across_value : along, along_v ? along : across_value};
        return eval_psurface_pts(ps, 1, uv, P) == 0;
    }
};

double dist2(const double* a, const double* b)
{
    const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
    return d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
}

// The iso values across: the distinct knots from index degree - 1 to count - 1.
std::vector<double> iso_values(const Net_Direction& n)
{
    std::vector<double> out;
    const double* K = n.across_knots();
    for (int i = n.across_degree() - 1; i <= n.across() - 1; ++i)
        if (i >= 0 && (out.empty() || K[i] > out.back())) out.push_back(K[i]);
    return out;
}

// Whether the end span (low end: high false) is a small patch to cut. V0 the
// end knot, V1 the span's other end, V2 the next knot after that.
bool small_end(const Net_Direction& n, bool high, double tol, const std::vector<double>& isos)
{
    const int p = n.degree(), L = n.count() + p - 2;
    const double* V = n.knots();
    const double V0 = high ? V[L] : V[0], V1 = high ? V[L - p] : V[p],
                 V2 = high ? V[L - p - 1] : V[p + 1];
    const double t = p >= 2 ? (V1 - V0) / (V2 - V0) : 1.0;
    const double tol2 = tol * tol;
    const int end = high ? n.count() - 1 : 0, next = high ? n.count() - 2 : 1;
    for (int j = 0; j < n.across(); ++j) {
        const double* a = n.pole(end, j);
        const double* b = n.pole(next, j);
        const double d[3] = {t * (a[0] - b[0]), t * (a[1] - b[1]), t * (a[2] - b[2])};
        if (d[0] * d[0] + d[1] * d[1] + d[2] * d[2] > tol2) return false;
    }
    for (double U : isos) {
        double P0[3], Pm[3], P1[3];
        if (n.eval(V0, U, P0) && n.eval(0.5 * (V0 + V1), U, Pm) && n.eval(V1, U, P1) &&
            (dist2(P0, Pm) > tol2 || dist2(P0, P1) > tol2))
            return false;
    }
    // A surface collapsed along this direction everywhere keeps its ends.
    const double lo = V[0], hi = V[L];
    const double here = high ? hi : lo, there = high ? lo : hi;
    for (double U : isos) {
        double P0[3], Pm[3], P1[3];
        if (!n.eval(here, U, P0) || !n.eval(0.5 * (lo + hi), U, Pm) || !n.eval(there, U, P1))
            continue;
        if (dist2(P0, Pm) > tol2 || dist2(P0, P1) > tol2) return true;
    }
    return false;
}

// Cuts the small end spans of one direction. Its range is cut once.
void trim_direction(GCO_Psurface* ps, bool along_v, double tol)
{
    const Net_Direction n{ps, along_v};
    const int p = n.degree();
    if (!n.knots() || !(n.count() > p + 1)) return;
    const std::vector<double> isos = iso_values(n);
    const int L = n.count() + p - 2;
    const double* V = n.knots();
    double lo = V[0], hi = V[L];
    const bool cut_low = small_end(n, false, tol, isos), cut_high = small_end(n, true, tol, isos);
    if (cut_low) lo = V[p];
    if (cut_high) hi = V[L - p];
    if (!cut_low && !cut_high) return;
    if (along_v)
        trim_psurface_v_clamped(ps, lo, hi);
    else
        trim_psurface_u_clamped(ps, lo, hi);
}

} // namespace

void trim_small_end_patches(GCO_Psurface* ps, double tol)
{
    if (!ps || ps->kind != 'n' || !ps->rows || !ps->uknots || !ps->vknots) return;
    trim_direction(ps, true, tol);
    trim_direction(ps, false, tol);
}

int split_face_at_iso_param(GCO_Block* block, int face_id, int direction, double value,
                            int* next_id, int* count, int* ids, int capacity)
{
    int n = 0;
    int* made = nullptr;
    const int rc = process_split_face(block, face_id, next_id, direction, value, &n, &made);
    *count = rc == 0 ? n : 0;
    if (rc == 0 && n > 0 && (!ids || capacity < n)) {
        std::free(made);
        return -1;
    }
    if (rc == 0 && n > 0) std::memcpy(ids, made, sizeof(int) * n);
    std::free(made);
    return rc;
}
