// Repairs of B-surface data read back: periodic nets unwrapped, surplus knots removed, spheres
// extended to their poles.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/brep/edge_params.h"
#include "maths/bspline_basis.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "parasolid/readback/rd_surfaces.h"

namespace {

// Takes the n + 1 knots of one period and writes n + 2p + 1, so k must have room for 2p more. For
// n = 4, p = 3 the knots 0 1 2 3 4 become -3 -2 -1 0 1 2 3 4 5 6 7. Needs n >= p, which both
// callers check, or the reads below leave the copied period.
void widen_periodic_knots(double* k, int n, int p)
{
    const double period = k[n] - k[0];
    // A copy is needed because the shifted knots overwrite the originals still to be read.
    std::vector<double> one(k, k + n + 1);
    for (int i = 0; i <= n; ++i) k[p + i] = one[i];
    for (int i = 0; i < p; ++i) {
        k[i] = one[n - p + i] - period;
        k[n + 1 + p + i] = one[1 + i] + period;
    }
}

} // namespace

// points must have room for nrows * (n + p) points of four doubles. Nothing changes when the
// degree is below 1 or there are fewer columns than the degree.
void unwrap_periodic_u(double* points, double* knots, int nrows, int* ncols, int degree)
{
    const int n = *ncols, p = degree, wide = n + p;
    if (p < 1 || n < p) return;
    // Rows move from the last to the first, since each lands further right: with 4 columns and p =
    // 3, row 2 goes from point 8 to 14 and row 1 from 4 to 7. In the other order row 1 would
    // overwrite row 2 before it moved. A row can overlap its own old place, hence memmove.
    for (int r = nrows - 1; r >= 0; --r) {
        std::memmove(points + 4L * r * wide, points + 4L * r * n, sizeof(double) * 4 * n);
        // The first p points are repeated behind the row's n points, which closes the period.
        std::memcpy(points + 4L * (r * wide + n), points + 4L * r * wide, sizeof(double) * 4 * p);
    }
    widen_periodic_knots(knots, n, p);
    *ncols = wide;
}

void unwrap_periodic_v(double* points, double* knots, int* nrows, int ncols, int degree)
{
    const int n = *nrows, p = degree;
    if (p < 1 || n < p) return;
    // Rows lie one after another, so the first p rows are appended in one copy. ncols must be the
    // current column count, the widened one if u was unwrapped first.
    std::memcpy(points + 4L * n * ncols, points, sizeof(double) * 4 * p * ncols);
    widen_periodic_knots(knots, n, p);
    *nrows = n + p;
}

namespace {

// Just under 1/sqrt(3): three differences of 0.575 tol give a distance of about 0.996 tol, so the
// quick coordinate test accepts nothing that the distance test would refuse.
constexpr double COORDINATE_FACTOR = 0.575;

// The net as a flat array (rows of columns, 4 doubles a point) and its knots, edited and put back.
struct Net {
    int ncols = 0, nrows = 0;
    std::vector<double> pts, uknots, vknots;
    double* at(int r, int c) { return &pts[(static_cast<size_t>(r) * ncols + c) * 4]; }
};

Net net_of(const GCO_Psurface* ps)
{
    Net n;
    n.ncols = ps->ncols, n.nrows = ps->nrows;
    for (int r = 0; r < ps->nrows; ++r)
        n.pts.insert(n.pts.end(), ps->rows[r], ps->rows[r] + 4 * ps->ncols);
    // The record stores ncols + degree - 1 knots, so a clamped end has p copies of its knot, not p
    // + 1.
    n.uknots.assign(ps->uknots, ps->uknots + ps->ncols + ps->degree_u - 1);
    n.vknots.assign(ps->vknots, ps->vknots + ps->nrows + ps->degree_v - 1);
    return n;
}

// Two control points agree within tol (each coordinate first, then the distance).
bool agree(const double* a, const double* b, double tol)
{
    bool close = true;
    for (int k = 0; k < 3; ++k)
        if (std::fabs(a[k] - b[k]) > COORDINATE_FACTOR * tol) close = false;
    if (close) return true;
    const double d = std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                               (a[2] - b[2]) * (a[2] - b[2]));
    return d <= tol;
}

// The transposed net: columns become rows, so one routine serves both directions.
Net transposed(const Net& n)
{
    Net t;
    t.ncols = n.nrows, t.nrows = n.ncols;
    t.pts.resize(n.pts.size());
    for (int r = 0; r < n.nrows; ++r)
        for (int c = 0; c < n.ncols; ++c)
            std::copy(&n.pts[(static_cast<size_t>(r) * n.ncols + c) * 4],
                      &n.pts[(static_cast<size_t>(r) * n.ncols + c) * 4] + 4,
                      &t.pts[(static_cast<size_t>(c) * t.ncols + r) * 4]);
    t.uknots = n.vknots, t.vknots = n.uknots;
    return t;
}

void remove_columns(Net* n, int from, int count)
{
    std::vector<double> kept;
    for (int r = 0; r < n->nrows; ++r)
        for (int c = 0; c < n->ncols; ++c)
            if (c < from || c >= from + count)
                kept.insert(kept.end(), n->at(r, c), n->at(r, c) + 4);
    // ncols changes only after the copying, because at() uses it as the row stride.
    n->pts = kept;
    n->ncols -= count;
}

// The surplus copies of u knots of more than p copies removed where the columns beside them
// agree. -1 when a column differs (the net is then left as it was by the caller).
int reduce_u_knots(Net* n, int p, double tol)
{
    int nd = 0;
    double* values = nullptr;
    int* mults = nullptr;
    distinct_knots_with_mults(n->uknots.data(), static_cast<int>(n->uknots.size()), &nd, &values,
                              &mults);
    std::vector<int> m(mults, mults + nd);
    std::free(values), std::free(mults);
    // c is the index of the knot's first copy and also the first column whose p knots all equal
    // it, if the knot has p copies or more.
    int c = 0;
    for (int j = 0; j < nd; ++j) {
        // With p = 3 and five copies from c = 4, the surplus is 2: columns 5 and 6 must agree with
        // column 4, then knots 7 and 8 and columns 5 and 6 go.
        const int surplus = m[j] - p;
        if (surplus > 0) {
            const bool last = j == nd - 1;
            // At the last knot the final column is the reference, so the end of the surface stays
            // exactly where it was; its points are copied into column c, the one that is kept.
            const int ref = last ? c + surplus : c;
            for (int i = last ? 0 : 1; i <= (last ? surplus - 1 : surplus); ++i)
                for (int r = 0; r < n->nrows; ++r)
                    if (!agree(n->at(r, c + i), n->at(r, ref), tol)) return -1;
            if (last)
                for (int r = 0; r < n->nrows; ++r)
                    std::copy(n->at(r, ref), n->at(r, ref) + 4, n->at(r, c));
            n->uknots.erase(n->uknots.begin() + c + p, n->uknots.begin() + c + m[j]);
            remove_columns(n, c + 1, surplus);
            m[j] = p;
        }
        // m[j] is p by now if copies were removed, which keeps c in step with the shortened knots
        // and columns.
        c += m[j];
    }
    return 0;
}

} // namespace

// 0 when nothing had to be removed or the surplus is gone, -1 on disagreement or failure. All
// editing is done on copies, so ps is unchanged after -1.
int check_psurface_multiple_knots(GCO_Psurface* ps, double tol)
{
    if (ps == nullptr || ps->kind != 'n') return 0;
    Net n = net_of(ps);
    if (reduce_u_knots(&n, ps->degree_u, tol) != 0) return -1;
    // The v direction runs through the same routine on the transposed net, with v's degree.
    Net t = transposed(n);
    if (reduce_u_knots(&t, ps->degree_v, tol) != 0) return -1;
    n = transposed(t);
    if (n.ncols == ps->ncols && n.nrows == ps->nrows) return 0;
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    GCO_Psurface* made =
        create_psurface(GCO_PSURFACE_NURBS, (int)ps->degree_u, (int)ps->degree_v, n.ncols, n.nrows,
                        n.pts.data(), ps->aux_value, n.uknots.data(), n.vknots.data(), origin,
                        (int)ps->uniform_u, (int)ps->uniform_v, (int)ps->rational, (int)ps->uclosed,
                        (int)ps->vclosed, (int)ps->iges_type, (int)ps->planar);
    if (made == nullptr) return -1;
    // The contents are exchanged so that callers' pointers to ps stay valid; made then holds the
    // old contents and frees them.
    std::swap(*made, *ps);
    free_psurface(&made);
    return 0;
}

namespace {

constexpr double SREV_TOL = 0.001;
constexpr double SNAP_FACTOR = 0.1;
constexpr double POLE_PROJECTION_TOL = 1e-5;

// The u of the psurface point nearest to the generator end (u, v) of the srev; false when
// either step fails.
bool pole_u(GCO_Srev* srev, GCO_Psurface* ps, double gu, double gv, double* u)
{
    double uv[2] = {gu, gv}, out[9], result[9], found[2] = {0, 0};
    if (eval_srev_pts(srev, 1, uv, out) != 0) return false;
    if (project_point_to_psurface(out, ps, POLE_PROJECTION_TOL, 0, 0, result, found) != 0)
        return false;
    *u = found[0];
    return true;
}

} // namespace

// 0 only when the surface was really extended; -1 also covers a sphere with nothing to extend.
int extend_sphere_psurface_to_poles(GCO_Psurface* ps)
{
    int ucode = 0, vcode = 0;
    UvBox box{};
    psurface_degenerate_flags_default(ps, &ucode, &vcode, &box);
    GCO_Srev* srev = nullptr;
    if (psurface_to_srev(ps, &srev, SREV_TOL) != 0 || srev == nullptr) return -1;
    int result = -1;
    const GCO_Generator* g = srev->generator;
    if (g != nullptr && g->curve_type == GCO_CONIC && g->curve != nullptr) {
        // The snap distance grows with the generator's radius: a radius of 5 gives 0.5.
        const double radius = static_cast<const GCO_Conic*>(g->curve)->hmajor;
        int code = 0, unused = 0;
        UvBox ends{};
        if (snap_srev_generator_to_axis(srev, SNAP_FACTOR * radius, &code, &unused, &ends) == 0 &&
            code != 0) {
            double low = box.umin, high = box.umax, u = 0;
            // Bit 1 of code stands for the low u end and bit 2 for the high one. An end is moved
            // only if ucode does not already mark it and the pole lies outside the box. With u
            // from 0.2 to 1.4 and poles found at 0 and 1.57 the range becomes 0 to 1.57; with
            // ucode 2 the high end stays at 1.4.
            if ((code & 1) && ucode != 1 && ucode != 3 &&
                pole_u(srev, ps, ends.umin, ends.vmin, &u) && u < box.umin)
                low = u;
            if ((code & 2) && ucode != 2 && ucode != 3 &&
                pole_u(srev, ps, ends.umax, ends.vmax, &u) && u > box.umax)
                high = u;
            if ((low != box.umin || high != box.umax) &&
                trim_psurface_u_clamped(ps, low, high) == 0) {
                // Done after the trim, when the sides lie at the new ends.
                psurface_collapse_degenerate_sides(ps, code, 0);
                result = 0;
            }
        }
    }
    free_srevolution(&srev);
    return result;
}
