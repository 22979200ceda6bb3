/*
 * Moves one boundary of a spline surface net onto a target curve so that the edge between corners
 * A and B fits it. fix_psurf_edge picks a routine by target type. Each routine works out the
 * side's poles in s.work (x, y, z in absolute coordinates, then the weight), and all but the
 * massage path hand them through write_work to fix_psurf_to_points, which stores them in the net.
 * The conic and pcurve routines may free the target and put a new pcurve in its place, so a caller
 * must read *target and *target_type again afterwards. insert_net_knots makes the net denser along
 * a side when more poles are needed.
 */
#include "fixer/solvers/psurf/psurf_edge_refits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/fix_support.h"
#include "fixer/solvers/psurf/psurf_massage.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/uv_curve_mark.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/topology/fixer_access.h"

namespace {

// How far a corner may lie off a target line or conic.
constexpr double kCornerOff = 0.001;
// An end pole further than this (sum of coordinate differences) is snapped to its corner.
constexpr double kEndSnap = 1e-10;

// Sides of constant v run along u, so their pole count is ncols and their degree degree_u; the
// other two sides use nrows and degree_v.
bool along_u(int side)
{
    return side == EDGE_SIDE_VMIN || side == EDGE_SIDE_VMAX;
}

// The net as one flat block of points (u fastest, 3 doubles) and weights,
// with room for extra more columns or rows.
struct Flat_Net {
    int ncols = 0, nrows = 0;
    std::vector<double> pts, w;
};

void flatten(const GCO_Psurface* ps, int extra_cols, int extra_rows, Flat_Net* f)
{
    f->ncols = ps->ncols;
    f->nrows = ps->nrows;
    // The spare room sits at the end of the block, while the used points stay packed with the
    // present ncols as stride. Knot insertion can then grow the net without reallocating. Points
    // stay relative to the surface's origin.
    const size_t room = static_cast<size_t>(ps->ncols + extra_cols) * (ps->nrows + extra_rows);
    f->pts.assign(3 * room, 0.0);
    f->w.assign(room, 1.0);
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c) {
            const double* P = ps->rows[r] + 4 * c;
            const size_t k = static_cast<size_t>(r) * ps->ncols + c;
            std::copy(P, P + 3, &f->pts[3 * k]);
            f->w[k] = P[3];
        }
}

// The flat net back into the psurface, in a new row table and pole block.
int unflatten(const Flat_Net& f, int rational, GCO_Psurface* ps)
{
    const size_t n = static_cast<size_t>(f.ncols) * f.nrows;
    double* block = static_cast<double*>(std::malloc(sizeof(double) * 4 * n));
    double** rows = static_cast<double**>(std::malloc(sizeof(double*) * f.nrows));
    // Both allocations are checked before the old net is touched, so a failure leaves the psurface
    // as it was.
    if (!block || !rows) {
        std::free(block);
        std::free(rows);
        return -1;
    }
    for (size_t k = 0; k < n; ++k) {
        std::copy(&f.pts[3 * k], &f.pts[3 * k] + 3, block + 4 * k);
        block[4 * k + 3] = rational ? f.w[k] : 1.0;
    }
    for (int r = 0; r < f.nrows; ++r) rows[r] = block + static_cast<size_t>(r) * 4 * f.ncols;
    // rows[0] owns the single pole block and the other rows only point into it, so two frees
    // release the whole net. The new table keeps this layout.
    if (ps->rows) std::free(ps->rows[0]);
    std::free(ps->rows);
    ps->rows = rows;
    ps->ncols = static_cast<int16_t>(f.ncols);
    ps->nrows = static_cast<int16_t>(f.nrows);
    return 0;
}

// Pole i of the side's boundary.
double* boundary_pole(GCO_Psurface* ps, int side, int i)
{
    // A row holds the poles of one v index, four doubles each, so the v sides are whole rows and
    // the u sides take the first or last pole of every row. The index i is not checked here.
    switch (side) {
    case EDGE_SIDE_VMIN: return ps->rows[0] + 4 * i;
    case EDGE_SIDE_VMAX: return ps->rows[ps->nrows - 1] + 4 * i;
    case EDGE_SIDE_UMIN: return ps->rows[i];
    default: return ps->rows[i] + 4 * (ps->ncols - 1);
    }
}

double abs_diff(const double* a, const Vec3& b)
{
    return std::fabs(a[0] - b.x) + std::fabs(a[1] - b.y) + std::fabs(a[2] - b.z);
}

int write_work(GCO_Block* block, const Psurf_Side& s)
{
    GCO_Psurface* ps = psurface_of(block, s.psurf);
    if (!ps) return -1;
    std::vector<double> P(3 * s.count), W(s.count);
    for (int i = 0; i < s.count; ++i) {
        std::copy(s.work + 4 * i, s.work + 4 * i + 3, &P[3 * i]);
        W[i] = s.work[4 * i + 3];
    }
    return fix_psurf_to_points(ps, s.side, P.data(), W.data(), s.count, nullptr, 0);
}

} // namespace

// Besides a wrong slot type, a missing row table or a net smaller than 2 x 2 gives nullptr, so
// callers can use the first and last rows and columns without further tests.
GCO_Psurface* psurface_of(GCO_Block* block, int id)
{
    if (!block || fixer_slot_type(block, id) != GCO_PSURFACE) return nullptr;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block->gco_data[id].entity);
    return ps && ps->rows && ps->ncols >= 2 && ps->nrows >= 2 ? ps : nullptr;
}

// Insertion runs on copies of the net and the knots. When an insert or an allocation fails, the
// poles and knots the surface had on reaching that step are still in place.
int insert_net_knots(GCO_Psurface* ps, int side, const double* knots, int nnew)
{
    if (ps->kind != 'n' && !give_psurface_knots(ps)) return -1;
    const bool u = along_u(side);
    Flat_Net f;
    flatten(ps, u ? nnew : 0, u ? 0 : nnew, &f);
    const int deg = u ? ps->degree_u : ps->degree_v;
    // Knot vectors here hold poles + degree - 1 values, without an extra knot at either end: 4
    // poles of degree 3 have 6 knots, not 8.
    const int count = (u ? ps->ncols : ps->nrows) + deg - 1;
    std::vector<double> T(count + nnew);
    std::copy(u ? ps->uknots : ps->vknots, (u ? ps->uknots : ps->vknots) + count, T.begin());
    const int rational = ps->rational ? 1 : 0;
    for (int i = 0; i < nnew; ++i) {
        // Each call takes the pole count by address and works on the same T, so the next knot goes
        // into the net already enlarged by the ones before it.
        const int rc = u ? insert_psurface_knot_u(f.pts.data(), &f.ncols, f.nrows, deg, T.data(),
                                                  rational, f.w.data(), knots[i], 1)
                         : insert_psurface_knot_v(f.pts.data(), f.ncols, &f.nrows, deg, T.data(),
                                                  rational, f.w.data(), knots[i], 1);
        if (rc != 0) return -1;
    }
    double* fresh = static_cast<double*>(std::malloc(sizeof(double) * T.size()));
    if (!fresh) return -1;
    std::copy(T.begin(), T.end(), fresh);
    // unflatten is the last step that can fail, and the new knot array is allocated before it.
    // Poles and knots therefore change together or not at all.
    if (unflatten(f, rational, ps) != 0) {
        std::free(fresh);
        return -1;
    }
    double*& slot = u ? ps->uknots : ps->vknots;
    std::free(slot);
    slot = fresh;
    return 0;
}

int fix_psurf_to_points(GCO_Psurface* ps, int side, const double* points, const double* weights,
                        int count, const double* new_knots, int nnew)
{
    fix_message(Fix_Channel::Info_Trace, "Using fix_psurf_to_points");
    if (!ps || !ps->rows || side < EDGE_SIDE_UMIN || side > EDGE_SIDE_VMAX || count < 2 ||
        count > INT16_MAX || nnew < 0)
        return -1;
    const bool u = along_u(side);
    if (nnew > 0) {
        // count is the number of poles after insertion: a side of 4 poles with 2 new knots needs 6
        // points. The test comes first, so a wrong count adds no knots.
        if (count != nnew + (u ? ps->ncols : ps->nrows) || !new_knots ||
            insert_net_knots(ps, side, new_knots, nnew) != 0)
            return -1;
    }
    if (count != (u ? ps->ncols : ps->nrows)) {
        fix_message(Fix_Channel::Info_Trace, u ? "Error adding u points for psurf edge"
                                               : "Error adding v points for psurf edge");
        return -1;
    }
    for (int i = 0; i < count; ++i) {
        double* P = boundary_pole(ps, side, i);
        // Callers give absolute points, but the net stores its poles relative to the origin.
        P[0] = points[3 * i] - ps->origin.x;
        P[1] = points[3 * i + 1] - ps->origin.y;
        P[2] = points[3 * i + 2] - ps->origin.z;
        P[3] = weights ? weights[i] : 1.0;
        // The flag is only ever raised here. Writing weights of 1 to this side does not clear it,
        // since poles elsewhere in the net may still carry other weights.
        if (std::fabs(P[3] - 1.0) > 1e-12) ps->rational = 1;
    }
    // Cached evaluation data belongs to the old poles, and to the old knots if some were inserted,
    // so it is dropped once the net is final.
    free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

// Turns a one-span curve of p + 1 homogeneous poles into one with the boundary's n poles by
// inserting the boundary's interior knots, which lie at indices p to n - 2. With p = 2 and n = 5
// these are indices 2 and 3, taking 3 poles to 5. hpoints needs room for n points and knots for n
// + p - 1 values.
int refine_bezier_to_knots(int p, int n, double* hpoints, double* knots,
                           const double* boundary_knots)
{
    const int nk = n + p - 1;
    const double r = 1e-7 * std::fabs(boundary_knots[nk - 1] - boundary_knots[0]);
    int count = p + 1;
    for (int i = p; i <= n - 2;) {
        const double t = boundary_knots[i];
        // Knots within 1e-7 of the whole range of t count as repeats of it and go in with one call
        // as its multiplicity, so nearly equal values do not create tiny spans.
        int mult = 1;
        while (i + mult <= n - 2 && std::fabs(boundary_knots[i + mult] - t) <= r) ++mult;
        insert_knot(hpoints, &count, p, knots, 0, nullptr, 4, t, mult);
        i += mult;
    }
    return 0;
}

int fix_psurf_edge(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type)
{
    if (!target || !*target || !target_type) return -1;
    // A string is edited in place, so it is passed by value; the other two get the caller's
    // pointers because they may replace the target.
    switch (*target_type) {
    case GCO_CONIC: return fix_psurf_edge_conic(block, s, target, target_type);
    case GCO_STRING: return fix_psurf_edge_string(block, s, static_cast<GCO_String*>(*target));
    case GCO_PCURVE: return fix_psurf_edge_pcurve(block, s, target, target_type);
    default: return -1;
    }
}

int fix_psurf_edge_string(GCO_Block* block, const Psurf_Side& s, GCO_String* target)
{
    if (fix_solid_debug > 0) fix_message(Fix_Channel::Trace, "Using fix_psurf_edge_string");
    double ends[6], dir[3];
    if (line_string_direction(target, ends, dir) != 0) return -1;
    const double A[3] = {s.A.x, s.A.y, s.A.z}, B[3] = {s.B.x, s.B.y, s.B.z};
    double foot[3], tA, tB, dA, dB;
    project_point_to_segment(ends, ends + 3, A, 3, foot, &tA, &dA);
    project_point_to_segment(ends, ends + 3, B, 3, foot, &tB, &dB);
    // Both corners must already lie on the target line within kCornerOff, since the edge is then
    // laid on the straight line from A to B, not on the target itself.
    if (dA > kCornerOff || dB > kCornerOff) return -1;
    // The corners must follow each other along the string as the orientation says: with
    // orientation 1, tA = 1 and tB = 0 is refused.
    if ((tA > tB && s.orientation > 0) || (tA < tB && s.orientation < 0)) return -1;
    // Each pole goes to its foot on AB and keeps its weight, so the poles keep roughly their
    // spacing along the edge.
    for (int i = 0; i < s.count; ++i) {
        double t, d;
        project_point_to_segment(A, B, s.work + 4 * i, 3, foot, &t, &d);
        std::copy(foot, foot + 3, s.work + 4 * i);
    }
    const int rc = write_work(block, s);
    double* pts = target->sections[0].points;
    // The string's first two points are drawn onto AB too, so that curve and surface edge agree; a
    // point already within gap_tol stays as it is.
    for (int e = 0; e < 2; ++e) {
        double t, d;
        project_point_to_segment(A, B, pts + 3 * e, 3, foot, &t, &d);
        if (d > s.gap_tol) std::copy(foot, foot + 3, pts + 3 * e);
    }
    return rc;
}

namespace {

// The homogeneous quadratic Bezier of the conic from angle a0 to a1 in its
// plane (x w, y w, 0, w), raised to degree p (room for p + 1 points).
void conic_bezier(const GCO_Conic* c, double a0, double a1, int p, double* H)
{
    const double a = c->hmajor, b = c->type == 'a' ? c->hmajor : c->hminor;
    const double m = 0.5 * (a0 + a1), h = 0.5 * (a1 - a0);
    const double start[4] = {a * std::cos(a0), b * std::sin(a0), 0, 1};
    // The middle control point lies at (a cos m, b sin m) / cos h with weight cos h, so in
    // homogeneous form the division cancels. A unit quarter circle from 0 gives (0.7071, 0.7071,
    // 0, 0.7071), which is the point (1, 1) with weight 0.7071.
    const double mid[4] = {a * std::cos(m), b * std::sin(m), 0, std::cos(h)};
    const double end[4] = {a * std::cos(a1), b * std::sin(a1), 0, 1};
    std::copy(start, start + 4, H);
    std::copy(mid, mid + 4, H + 4);
    std::copy(end, end + 4, H + 8);
    for (int k = 2; k < p; ++k) {
        // k + 1 points become k + 2, from the last so that nothing is overwritten.
        std::copy(H + 4 * k, H + 4 * k + 4, H + 4 * (k + 1));
        for (int i = k; i >= 1; --i) {
            // Standard degree elevation on homogeneous points, weights included. Going from degree
            // 2 to 3, new point 2 is 2/3 of old point 1 plus 1/3 of old point 2; the first and
            // last points do not change.
            const double f = static_cast<double>(i) / (k + 1);
            for (int q = 0; q < 4; ++q)
                H[4 * i + q] = f * H[4 * (i - 1) + q] + (1 - f) * H[4 * i + q];
        }
    }
}

// The homogeneous points turned by theta in the plane and carried into space
// by the conic's axes; then divided by the weights and moved to the centre.
void conic_points_to_space(const GCO_Conic* c, int n, const double* H, double* work)
{
    const double ct = std::cos(c->type == 'e' ? c->theta : 0.0);
    const double st = std::sin(c->type == 'e' ? c->theta : 0.0);
    Vec3 centre;
    // The conic's vertex is given in its own frame, so it must be turned by orient to become the
    // centre in space. The columns of orient are the conic's axes.
    mat3_apply(c->orient, c->vertex, &centre);
    const Vec3 X{c->orient.m[0][0], c->orient.m[1][0], c->orient.m[2][0]};
    const Vec3 Y{c->orient.m[0][1], c->orient.m[1][1], c->orient.m[2][1]};
    for (int i = 0; i < n; ++i) {
        const double x = ct * H[4 * i] - st * H[4 * i + 1], y = st * H[4 * i] + ct * H[4 * i + 1];
        const double w = H[4 * i + 3];
        // The centre is added after the division by w; added before, it would have to be
        // multiplied by w. The result is a plain point with its weight beside it, as s.work
        // expects.
        work[4 * i] = (x * X.x + y * Y.x) / w + centre.x;
        work[4 * i + 1] = (x * X.y + y * Y.y) / w + centre.y;
        work[4 * i + 2] = (x * X.z + y * Y.z) / w + centre.z;
        work[4 * i + 3] = w;
    }
}

// An end point set to its corner when it lies off it. true when it moved.
bool snap_end(double* P, const Vec3& corner)
{
    if (abs_diff(P, corner) <= kEndSnap) return false;
    fix_message(Fix_Channel::Trace, "Conic curve edge fix %.10f %.10f %.10f", P[0], P[1], P[2]);
    fix_message(Fix_Channel::Trace, "  to                 %.10f %.10f %.10f", corner.x, corner.y,
                corner.z);
    P[0] = corner.x;
    P[1] = corner.y;
    P[2] = corner.z;
    return true;
}

// After a snapped conic refit the target becomes the conic's exact pcurve,
// its end poles on the corners.
void conic_target_to_pcurve(const Psurf_Side& s, void** target, int* target_type)
{
    GCO_Conic* conic = static_cast<GCO_Conic*>(*target);
    GCO_Pcurve* pc = nullptr;
    // If the conversion fails, the caller keeps its conic, which is still valid because it is
    // freed only after the new pcurve is ready.
    if (conic_to_pcurve_exact(conic, &pc) != 0 || !pc) return;
    // The target runs from A to B for a positive orientation and from B to A otherwise, so its
    // first pole is matched to a different corner in each case.
    const Vec3& first = s.orientation >= 1 ? s.A : s.B;
    const Vec3& last = s.orientation >= 1 ? s.B : s.A;
    const int n = pc->npoints;
    for (int e = 0; e < 2; ++e) {
        double* P = pc->points + 4 * (e == 0 ? 0 : n - 1);
        const Vec3& to = e == 0 ? first : last;
        const double abs[3] = {P[0] + pc->origin.x, P[1] + pc->origin.y, P[2] + pc->origin.z};
        // Only an end that already lies near its corner is moved. A conic reaching past the
        // corners keeps its own ends.
        if (abs_diff(abs, to) <= kCornerOff) {
            P[0] = to.x - pc->origin.x;
            P[1] = to.y - pc->origin.y;
            P[2] = to.z - pc->origin.z;
        }
    }
    free_pcurve_eval_data(&pc->eval_cache);
    free_conic(&conic);
    *target = pc;
    *target_type = GCO_PCURVE;
}

// A conic that is no degree-2 three-pole side goes through its exact pcurve.
bool conic_by_pcurve(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type,
                     int* rc)
{
    fix_message(Fix_Channel::Trace, "- warning conic for degree %d np %d - use pcurve", s.degree,
                s.count);
    GCO_Conic* conic = static_cast<GCO_Conic*>(*target);
    GCO_Pcurve* pc = nullptr;
    if (conic_to_pcurve_exact(conic, &pc) != 0 || !pc) return false;
    // The pcurve routine may free this pcurve and return another, so the result is read back from
    // t and type, never from pc.
    void* t = pc;
    int type = GCO_PCURVE;
    *rc = fix_psurf_edge_pcurve(block, s, &t, &type);
    // The conic is replaced whatever *rc says. False is returned only when the conversion failed,
    // and then the conic is untouched.
    free_conic(&conic);
    *target = t;
    *target_type = type;
    return true;
}

} // namespace

int fix_psurf_edge_conic(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type)
{
    fix_message(Fix_Channel::Trace, "Using fix_psurf_edge_conic");
    int rc = -1;
    // When the conversion fails, control falls through to the direct method. Degree elevation and
    // knot refinement below matter only in that case; a degree 2 side with 3 poles needs neither.
    if ((s.degree != 2 || s.count != 3) && conic_by_pcurve(block, s, target, target_type, &rc))
        return rc;
    GCO_Conic* c = static_cast<GCO_Conic*>(*target);
    if (c->type != 'a' && c->type != 'e') return -1;
    const double A[3] = {s.A.x, s.A.y, s.A.z}, B[3] = {s.B.x, s.B.y, s.B.z};
    double foot[3], aA, aB, d;
    if (project_point_to_conic_numeric(c, A, foot, &aA, &d) != 0 || d > kCornerOff ||
        project_point_to_conic_numeric(c, B, foot, &aB, &d) != 0 || d > kCornerOff)
        return -1;
    const double two_pi = 8.0 * std::atan(1.0);
    // Makes the sweep from aA to aB run the way the orientation says. With orientation 1, aA = 6.0
    // and aB = 0.5, aB becomes 6.783 and the sweep 0.783 instead of -5.5.
    if (aB < aA && s.orientation > 0) aB += two_pi;
    if (aB >= aA && s.orientation < 0) aB -= two_pi;
    const int p = s.degree, n = s.count;
    // The Bezier starts as a quadratic and is raised to p, so p must be at least 2; H holds n
    // points and must have room for the p + 1 raised ones.
    if (p < 2 || n < p + 1) return -1;
    std::vector<double> H(4 * n), knots(n + p - 1);
    conic_bezier(c, aA, aB, p, H.data());
    const double k0 = s.knots[0], k1 = s.knots[n + p - 2];
    // The one-span knot vector takes the side's own end values, so that the side's interior knots
    // can be inserted unchanged.
    for (int i = 0; i < p; ++i) {
        knots[i] = k0;
        knots[p + i] = k1;
    }
    // Rotation and the frame are linear: applied to the homogeneous points
    // before the refinement or after it gives the same curve.
    refine_bezier_to_knots(p, n, H.data(), knots.data(), s.knots);
    conic_points_to_space(c, n, H.data(), s.work);
    // Two separate calls, so both ends are always snapped; joined by || the second would be
    // skipped whenever the first moved.
    const bool a = snap_end(s.work, s.A), b = snap_end(s.work + 4 * (n - 1), s.B);
    rc = write_work(block, s);
    if (a || b) conic_target_to_pcurve(s, target, target_type);
    return rc;
}

namespace {

// T's knots, mapped affinely (mirrored against the boundary) onto the
// boundary's range, agree with the boundary's interior knots within 1e-5 of it.
bool knots_match(const GCO_Pcurve* T, const Psurf_Side& s)
{
    const int nk = s.count + s.degree - 1;
    // A target without knots is a single span, which matches only a side without interior knots:
    // degree 3 with 4 poles has 6 = 2 * 3 knots.
    if (!T->knots || T->kind != 'n') return nk == 2 * s.degree;
    const double t0 = T->knots[0], t1 = T->knots[nk - 1];
    const double b0 = s.knots[0], b1 = s.knots[nk - 1], range = b1 - b0;
    if (!(t1 > t0) || !(range > 0)) return false;
    for (int i = 1; i < nk - 1; ++i) {
        // A target running against the side is read from its far end: knots 0, 0, 0.25, 1, 1 count
        // as 0, 0, 0.75, 1, 1. Indexing with nk is valid only because the caller has first
        // compared pole count and degree.
        const double f = s.orientation >= 1 ? (T->knots[i] - t0) / (t1 - t0)
                                            : (t1 - T->knots[nk - 1 - i]) / (t1 - t0);
        if (std::fabs(b0 + f * range - s.knots[i]) > 1e-5 * range) return false;
    }
    return true;
}

// The tolerance applies to each coordinate by itself, not to the distance.
bool ends_match(const GCO_Pcurve* T, const Psurf_Side& s)
{
    const int n = T->npoints;
    const double* F = T->points;
    const double* L = T->points + 4 * (n - 1);
    const Vec3 f{F[0] + T->origin.x, F[1] + T->origin.y, F[2] + T->origin.z};
    const Vec3 l{L[0] + T->origin.x, L[1] + T->origin.y, L[2] + T->origin.z};
    const Vec3& a = s.orientation >= 1 ? f : l;
    const Vec3& b = s.orientation >= 1 ? l : f;
    auto near = [](const Vec3& p, const Vec3& q) {
        return std::fabs(p.x - q.x) <= kCornerOff && std::fabs(p.y - q.y) <= kCornerOff &&
               std::fabs(p.z - q.z) <= kCornerOff;
    };
    return near(a, s.A) && near(b, s.B);
}

// The boundary becomes A, T's interior poles, B.
int copy_target_poles(GCO_Block* block, const Psurf_Side& s, const GCO_Pcurve* T)
{
    const int n = s.count;
    for (int i = 0; i < n; ++i) {
        const double* P = T->points + 4 * (s.orientation >= 1 ? i : n - 1 - i);
        s.work[4 * i] = P[0] + T->origin.x;
        s.work[4 * i + 1] = P[1] + T->origin.y;
        s.work[4 * i + 2] = P[2] + T->origin.z;
        s.work[4 * i + 3] = P[3];
    }
    // Only the positions of the end poles are replaced by the corners; their weights stay the
    // target's, so the shape in between is kept.
    const Vec3 ends[2] = {s.A, s.B};
    for (int e = 0; e < 2; ++e) {
        double* W = s.work + 4 * (e == 0 ? 0 : n - 1);
        W[0] = ends[e].x;
        W[1] = ends[e].y;
        W[2] = ends[e].z;
    }
    return write_work(block, s);
}

int massage_side(GCO_Block* block, const Psurf_Side& s, GCO_Pcurve* T)
{
    std::vector<double> P(3 * s.count), W(s.count);
    int rational = 0;
    for (int i = 0; i < s.count; ++i) {
        std::copy(s.work + 4 * i, s.work + 4 * i + 3, &P[3 * i]);
        W[i] = s.work[4 * i + 3];
        // Weights are compared with the first one, not with 1, because a common factor cancels:
        // weights all equal to 2 still describe a non-rational curve.
        if (std::fabs(W[i] - W[0]) > 1e-7) rational = 1;
    }
    return massage_points_to_surface(block, s, T, P.data(), W.data(), rational, 0);
}

// After a massage onto a marked target, the target becomes the net's own
// new boundary.
void boundary_as_target(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type)
{
    GCO_Psurface* ps = psurface_of(block, s.psurf);
    GCO_Pcurve* iso = nullptr;
    // Relies on the two constant-u sides coming before the constant-v sides in the side numbering.
    const int direction = s.side <= EDGE_SIDE_UMAX ? ISO_CONSTANT_U : ISO_CONSTANT_V;
    const double value = s.side == EDGE_SIDE_UMIN || s.side == EDGE_SIDE_VMIN ? 0.0 : 1.0;
    if (!ps || extract_psurface_iso_curve(ps, direction, value, 1, &iso) != 0 || !iso) return;
    // The extracted curve follows the side's direction, so it is reversed when the target ran the
    // other way, keeping the direction the edge had.
    if (s.orientation < 0) reverse_pcurve(&iso);
    GCO_Pcurve* old = static_cast<GCO_Pcurve*>(*target);
    // The old target is freed only once its replacement exists; if the extraction fails, the
    // caller keeps the old one.
    free_pcurve(&old);
    *target = iso;
    *target_type = GCO_PCURVE;
    fix_message(Fix_Channel::Trace, "fix psurf pcurv edge new pcurve extracted");
}

} // namespace

int fix_psurf_edge_pcurve(GCO_Block* block, const Psurf_Side& s, void** target, int* target_type)
{
    fix_message(Fix_Channel::Trace, "Using fix_psurf_edge_pcurve");
    GCO_Pcurve* T = static_cast<GCO_Pcurve*>(*target);
    if (!T || !T->points || T->npoints < 2 || !psurface_of(block, s.psurf)) return -1;
    const bool marked = uv_curve_mark_surface(T) >= 0;
    int rc;
    // Poles can be copied one for one only when both curves have the same degree, pole count,
    // knots and ends. A marked target is massaged even when all of these agree.
    if (!marked && T->npoints == s.count && T->degree == s.degree && knots_match(T, s) &&
        ends_match(T, s)) {
        rc = copy_target_poles(block, s, T);
    } else {
        rc = massage_side(block, s, T);
        if (rc == 0 && marked) boundary_as_target(block, s, target, target_type);
    }
    if (rc != 0) fix_message(Fix_Channel::Trace, "fix psurf pcurv edge calcs required");
    return rc;
}
