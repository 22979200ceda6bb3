/*
 * Fits a psurface's side, and the edge curve along it, to the other surface O of the edge.
 * fix_psurf_edge_type3 chooses the way: a plane goes to the plane code, a small surface gap needs
 * only a new curve, and otherwise the side curve is massaged onto O and the net made to follow.
 * When the edge's direction along the side can't be decided, up to three projection passes do the
 * work on the net's poles, passing their state on in a Projection. Raising the degree or inserting
 * knots replaces the net's arrays, so side information has to be taken again after either.
 */
#include "fixer/repair/psurf_side_projection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "fixer/constraints/surface_comparison.h"
#include "fixer/core/edge_massage.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/repair/edge_end_fits.h"
#include "fixer/repair/psurf_side_planes.h"
#include "fixer/repair/repair_support.h"
#include "fixer/repair/two_surface_vertices.h"
#include "fixer/solvers/fix_support.h"
#include "fixer/solvers/psurf/psurf_edge_refits.h"
#include "fixer/solvers/psurf/psurf_massage.h"
#include "gco/store/tables/create_modes.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/uv_curve_mark.h"
#include "geometry/splines/knot_insert.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

// Describes the line of poles along a side: count, degree, knots and the iso parameter that yields
// it. A side along u is a curve of constant v, hence direction 2. The knots pointer refers to the
// psurface's own array, so the result is stale as soon as the net is rebuilt.
bool psurf_side_info(const GCO_Psurface* ps, int side, Psurf_Side_Info* out)
{
    if (!ps || !ps->rows || side < EDGE_SIDE_UMIN || side > EDGE_SIDE_VMAX) return false;
    out->along_u = side == EDGE_SIDE_VMIN || side == EDGE_SIDE_VMAX;
    out->iso_direction = out->along_u ? 2 : 1;
    out->iso_value = side == EDGE_SIDE_UMAX || side == EDGE_SIDE_VMAX ? 1.0 : 0.0;
    out->n = out->along_u ? ps->ncols : ps->nrows;
    out->degree = out->along_u ? ps->degree_u : ps->degree_v;
    out->knots = out->along_u ? ps->uknots : ps->vknots;
    return true;
}

// Returns a pointer into the net, so writing through it moves the surface. The four doubles are x,
// y, z relative to the psurface's origin and the weight; the coordinates are not multiplied by the
// weight.
double* psurf_side_pole(GCO_Psurface* ps, int side, int i)
{
    switch (side) {
    case EDGE_SIDE_VMIN: return ps->rows[0] + 4 * i;
    case EDGE_SIDE_VMAX: return ps->rows[ps->nrows - 1] + 4 * i;
    case EDGE_SIDE_UMIN: return ps->rows[i];
    default: return ps->rows[i] + 4 * (ps->ncols - 1);
    }
}

namespace {

// The net's record replaced in place by a new one of the given net and knots.
int replace_net(GCO_Psurface* ps, int du, int dv, int ncols, int nrows,
                const std::vector<double>& pts, const double* uk, const double* vk)
{
    const double origin[3] = {ps->origin.x, ps->origin.y, ps->origin.z};
    GCO_Psurface* fresh =
        create_psurface(GCO_PSURFACE_NURBS, du, dv, ncols, nrows, pts.data(), ps->aux_value, uk, vk,
                        origin, 0, 0, static_cast<int>(ps->rational), static_cast<int>(ps->uclosed),
                        static_cast<int>(ps->vclosed), 0, static_cast<int>(ps->planar));
    if (!fresh) return -1;
    // A direction whose degree changed gets new knots, so its uniform flag can't be carried over.
    fresh->uniform_u = du == ps->degree_u ? ps->uniform_u : 0;
    fresh->uniform_v = dv == ps->degree_v ? ps->uniform_v : 0;
    // Swapping the contents keeps the address of the record, so pointers to ps held by callers and
    // by the block stay valid; the old arrays leave with fresh.
    std::swap(*ps, *fresh);
    free_psurface(&fresh);
    return 0;
}

// One line of the net raised; its homogeneous poles and full knot vector.
bool elevate_line(const std::vector<double>& h, int n, int p, const double* stored, int amount,
                  std::vector<double>* out, std::vector<double>* knots)
{
    // The stored vector lacks the outermost knot at each end, which the elevation needs. For two
    // poles of degree 1, stored 0 1 becomes 0 0 1 1; raised by 2 it is four 0s and four 1s, and
    // dropping one at each end gives the stored 0 0 0 1 1 1 for four poles.
    std::vector<double> full;
    full.push_back(stored[0]);
    full.insert(full.end(), stored, stored + n + p - 1);
    full.push_back(stored[n + p - 2]);
    int on = 0, nk = 0;
    double *op = nullptr, *ok = nullptr;
    if (degree_elevate_bspline(n, h.data(), p, full.data(), amount, &on, &op, &nk, &ok) != 0)
        return false;
    out->assign(op, op + 4 * on);
    knots->assign(ok + 1, ok + nk - 1);
    std::free(op);
    std::free(ok);
    return true;
}

} // namespace

// Raises the degree in one direction (1 for u, 2 for v) by treating each row or column as a
// separate curve. The lines share one knot vector, so they must all come out with the same number
// of poles. The net is replaced only after the last line has succeeded; until then a failure
// changes nothing.
int elevate_psurface_degree(GCO_Psurface* ps, int direction, int amount)
{
    if (!ps || !ps->rows || ps->kind != 'n' || amount < 1 || (direction != 1 && direction != 2))
        return -1;
    const bool u = direction == 1;
    const int lines = u ? ps->nrows : ps->ncols, n = u ? ps->ncols : ps->nrows;
    const int p = u ? ps->degree_u : ps->degree_v;
    std::vector<std::vector<double>> raised(lines);
    std::vector<double> knots;
    for (int l = 0; l < lines; ++l) {
        std::vector<double> h(4 * n);
        for (int i = 0; i < n; ++i) {
            const double* P = u ? ps->rows[l] + 4 * i : ps->rows[i] + 4 * l;
            // Degree elevation is linear in homogeneous coordinates only, so the coordinates are
            // multiplied by the weight here and divided again when the new net is filled.
            for (int c = 0; c < 3; ++c) h[4 * i + c] = P[c] * P[3];
            h[4 * i + 3] = P[3];
        }
        if (!elevate_line(h, n, p, u ? ps->uknots : ps->vknots, amount, &raised[l], &knots) ||
            raised[l].size() != raised[0].size())
            return -1;
    }
    const int m = static_cast<int>(raised[0].size() / 4);
    const int ncols = u ? m : ps->ncols, nrows = u ? ps->nrows : m;
    std::vector<double> net(4 * ncols * nrows);
    for (int l = 0; l < lines; ++l)
        for (int i = 0; i < m; ++i) {
            const double* H = &raised[l][4 * i];
            // A raised line is a row of the new net for u and a column for v, hence the two index
            // forms. The net is stored row by row with the new ncols.
            double* P = &net[4 * (u ? l * ncols + i : i * ncols + l)];
            for (int c = 0; c < 3; ++c) P[c] = H[3] != 0.0 ? H[c] / H[3] : H[c];
            P[3] = H[3];
        }
    return replace_net(ps, u ? p + amount : ps->degree_u, u ? ps->degree_v : p + amount, ncols,
                       nrows, net, u ? knots.data() : ps->uknots, u ? ps->vknots : knots.data());
}

namespace {

int add_knots(GCO_Psurface* ps, bool u, const double* values, const int* mults, int count)
{
    if (!ps || ps->kind != 'n') return -1;
    const int deg = u ? ps->degree_u : ps->degree_v;
    std::vector<double> all;
    for (int i = 0; i < count; ++i) {
        // A knot repeated more often than the degree is refused, and this happens before anything
        // is inserted, so the net is untouched on -1.
        if (mults[i] > deg) return -1;
        for (int k = 0; k < mults[i]; ++k) all.push_back(values[i]);
    }
    if (all.empty()) return 0;
    // The direction is passed on as a side code: VMIN runs along u and so stands for the u knots,
    // UMIN for the v knots.
    return insert_net_knots(ps, u ? EDGE_SIDE_VMIN : EDGE_SIDE_UMIN, all.data(),
                            static_cast<int>(all.size()));
}

} // namespace

int add_psurface_knots_u(GCO_Psurface* ps, const double* values, const int* mults, int count)
{
    return add_knots(ps, true, values, mults, count);
}

int add_psurface_knots_v(GCO_Psurface* ps, const double* values, const int* mults, int count)
{
    return add_knots(ps, false, values, mults, count);
}

// Makes the psurface's side the edge's curve while keeping the direction the edge had. The old
// curve is replaced only as the last step, so after any failure the edge still has it.
int refit_edge_from_psurf_side(GCO_Block* block, int P, int side, const Edge_Data& e)
{
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, P, GCO_PSURFACE);
    const int curve = edge_curve_id(block, e.edge);
    Psurf_Side_Info info;
    if (!ps || curve < 0 || !psurf_side_info(ps, side, &info)) return -1;
    // Sampled while the old curve is still in place; the order of these two points on the new
    // curve tells whether it has to be reversed.
    const double params[2] = {0.3, 0.7};
    double pts[6];
    if (eval_curve_pts(block->gco_data, curve, 2, params, 1, pts) != 0) return -1;
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(ps, info.iso_direction, info.iso_value, 1, &pc) != 0 || !pc)
        return -1;
    double q[3], t0, t1, d;
    if (project_point_to_pcurve(pc, pts, q, &t0, &d) != 0 ||
        project_point_to_pcurve(pc, pts + 3, q, &t1, &d) != 0) {
        free_pcurve(&pc);
        return -1;
    }
    if (t0 > t1) reverse_pcurve(&pc);
    // The curve now belongs to the block, so it is not freed here, unlike on the failure path
    // above.
    replace_curve(block, curve, GCO_PCURVE, pc);
    return 0;
}

namespace {

const double kUnset = 0.0;

// A vertex's corner code on P: 1 to 4, else 0.
int corner_code(const Edge_Fix& f, int row, int P)
{
    if (row < 0 || !f.vertices) return 0;
    const Vertex_Data& v = f.vertices[row];
    // Only entries within the capacity are stored, although nsurfs may count more. The first entry
    // for P decides, and a code beyond the four corners counts as no corner.
    for (int k = 0; k < std::min(v.nsurfs, v.capacity); ++k)
        if (v.surfaces[k] == P) return v.uv_codes[k] <= VERTEX_CORNER_UMAX_VMAX ? v.uv_codes[k] : 0;
    return 0;
}

int vertex_nsurf(const Edge_Fix& f, int row)
{
    return row >= 0 && f.vertices ? f.vertices[row].nsurfs : 0;
}

// The state of one projection pass.
struct Projection {
    GCO_Psurface* ps = nullptr;
    Psurf_Side_Info info;
    double V[2][3];
    int code[2] = {0, 0};
    int row[2] = {-1, -1};
    int vid[2] = {-1, -1};
    bool closed = false, against = false;
    double g = 0, s0 = 0, s1 = 0;
};

// Parameters of a closed side unwrapped so that the edge runs the right way.
void unwrap(const Projection& pr, bool same_vertex, double pos, double neg, double* t1, double* t2)
{
    // On a range of 0 to 1 with g positive, t1 = 0.9 and t2 = 0.2 become 0.9 and 1.2, running
    // across the seam. With t1 = 0.995 and t2 = 0.4, t1 becomes -0.005 instead, as it lies within
    // h of the seam. An edge that starts and ends at one vertex gets a full turn.
    const double R = pr.s1 - pr.s0, h = 0.01 * R;
    if (pr.g > pos && *t1 > *t2) {
        (*t2 + R > pr.s1 + h && *t1 - R > pr.s0 - h) ? * t1 -= R : * t2 += R;
    } else if (pr.g < neg && *t1 < *t2) {
        (*t1 + R > pr.s1 + h && *t2 - R > pr.s0 - h) ? * t2 -= R : * t1 += R;
    } else if (same_vertex) {
        *t2 += pr.g > 0 ? R : -R;
    }
}

// Steps 3 and 4: the side at degree 3 and its iso curve.
GCO_Pcurve* side_curve(const Edge_Fix& f, int P, int side, Projection* pr)
{
    pr->ps = fixer_record<GCO_Psurface>(f.block, P, GCO_PSURFACE);
    if (!pr->ps || !psurf_side_info(pr->ps, side, &pr->info)) return nullptr;
    if (pr->info.degree < 3 &&
        elevate_psurface_degree(pr->ps, pr->info.along_u ? 1 : 2, 3 - pr->info.degree) != 0) {
        if (fix_solid_debug)
            print_info_message("Cannot increase degree of solid %d from %d\n", P, pr->info.degree);
        return nullptr;
    }
    // Elevation has changed the pole count, degree and knots, so the description taken above no
    // longer fits.
    psurf_side_info(pr->ps, side, &pr->info);
    GCO_Pcurve* S = nullptr;
    if (extract_nsurface_iso_curve(pr->ps, pr->info.iso_direction, pr->info.iso_value, 1, &S) != 0)
        return nullptr;
    return S;
}

// Step 6: a closed side's range and the edge's direction against it.
void closed_side(const Edge_Fix& f, GCO_Pcurve* S, double t1, Projection* pr)
{
    int closed = 0;
    double range[2];
    // For an open side the parameters already give the direction, and closed stays false so that
    // no unwrapping is done.
    if (check_pcurve_closed(S, &closed, range) != 0 || !closed) return;
    pr->closed = true;
    pr->s0 = range[0];
    pr->s1 = range[1];
    double q[3], T[3], D[6];
    const int curve = edge_curve_id(f.block, f.e.edge);
    if (curve < 0 || curve_point_tangent(f.block, curve, pr->V[0], 0.0 + f.t, q, T) != 0 ||
        eval_pcurve_derivs_by_kind(S, 1, &t1, 0, D) != 0)
        return;
    // D holds the point and then the first derivative. Both vectors are taken at the start vertex,
    // so a positive product means the edge leaves it towards rising parameters. If either
    // evaluation fails, g stays 0 and only a single-vertex edge is unwrapped.
    pr->g = dot3(T, D + 3);
}

// Step 8: knots at the ends of the edge's stretch of the side.
int side_end_knots(Projection* pr, int side, double lo, double hi)
{
    const Psurf_Side_Info& s = pr->info;
    const int m = s.n + s.degree - 2;
    const double* k = s.knots;
    const double R = k[m] - k[0];
    std::vector<double> add;
    // Tops up the knots near x to the degree, at most three, counting those already within 0.025
    // of the range. With degree 3, range 1 and none near, lo = 0.3 adds 0.3, 0.299 and 0.298, and
    // hi = 0.7 adds 0.7, 0.701 and 0.702. They step away from the edge's stretch, so moving its
    // poles has little effect on the side beyond.
    auto near_end = [&](double x, double sign) {
        int count = 0;
        for (int i = s.degree; i <= s.n - 1 && i <= m; ++i)
            if (std::fabs(k[i] - x) < 0.025 * R) ++count;
        const int q = std::min(s.degree - count, 3);
        for (int i = 0; i < q; ++i) add.push_back(x + sign * 0.001 * R * i);
    };
    // An end within 0.05 of the range from the side's own end gets no knots, because the side
    // stops there anyway.
    if (lo > k[0] + 0.05 * R) near_end(lo, -1.0);
    if (hi < k[m] - 0.05 * R) near_end(hi, 1.0);
    if (add.empty()) return 0;
    std::sort(add.begin(), add.end());
    std::vector<int> ones(add.size(), 1);
    const int rc =
        s.along_u
            ? add_psurface_knots_u(pr->ps, add.data(), ones.data(), static_cast<int>(add.size()))
            : add_psurface_knots_v(pr->ps, add.data(), ones.data(), static_cast<int>(add.size()));
    // Insertion has changed the knots and the pole count, and the choice of poles that follows
    // reads both.
    psurf_side_info(pr->ps, side, &pr->info);
    return rc;
}

// Step 9: the side poles [G, F) the blend moves.
void affected_poles(const Psurf_Side_Info& s, double lo, double hi, int* G, int* F)
{
    const int p = s.degree, n = s.n, m = n + p - 2;
    int i = 0;
    while (i <= m && !(s.knots[i] > lo)) ++i;
    *G = i > p && i <= m ? i - p : 0;
    int j = *G;
    while (j <= m && !(s.knots[j] > hi)) ++j;
    *F = j <= n - p - 1 ? j + p : n;
    // The blend divides by the length between the first and the last moved pole, so the range
    // holds at least two.
    if (*F < *G + 2) {
        if (n >= *G + 2)
            *F = *G + 2;
        else if (*F - 2 >= 0)
            *G = *F - 2;
    }
}

// Step 10: each vertex's displacement off O (a two-surface vertex moves onto it).
void vertex_shifts(const Edge_Fix& f, GCO_Pcurve* S, int O, Projection* pr, double D[2][3])
{
    for (int k = 0; k < 2; ++k) {
        std::fill(D[k], D[k] + 3, 0.0);
        double q[3], t, d, r[9], uv[2] = {0, 0};
        // The vertex is taken to the side curve first and from there to O. If either projection
        // fails the shift stays zero, and the vertex has no influence on the blend.
        if (project_point_to_pcurve_tol(S, pr->V[k], 0.01 * f.t, q, &t, &d) != 0 ||
            project_point_to_surface(q, f.block->gco_data, O, 0.01 * f.t, 0, 0, r, uv) != 0)
            continue;
        // A vertex on just two surfaces is free to move, so its working position goes to O and its
        // shift is zero. Any other vertex stays, and the side is bent towards it by the remaining
        // offset. The block's vertex is written later, from the new curve.
        if (vertex_nsurf(f, pr->row[k]) == 2)
            std::copy(r, r + 3, pr->V[k]);
        else
            for (int c = 0; c < 3; ++c) D[k][c] = pr->V[k][c] - r[c];
    }
}

// Steps 12 to 15: the side points blended, cornered and massaged onto S.
int massage_side_points(const Edge_Fix& f, int P, int side, GCO_Pcurve* S, Projection* pr, int G,
                        int F, double D[2][3])
{
    const Psurf_Side_Info& s = pr->info;
    // L is the chord length along the poles, used to spread the shifts. The points are taken with
    // the origin added, as the vertices are.
    std::vector<double> pts(3 * s.n), w(s.n), L(s.n, 0.0);
    int rational = 0;
    for (int i = 0; i < s.n; ++i) {
        const double* X = psurf_side_pole(pr->ps, side, i);
        for (int c = 0; c < 3; ++c) pts[3 * i + c] = X[c] + pr->ps->origin[c];
        w[i] = X[3];
        if (std::fabs(w[i] - w[0]) > 1e-6) rational = 1;
        if (i > 0) L[i] = L[i - 1] + distance3(&pts[3 * i], &pts[3 * (i - 1)]);
    }
    // A stretch of zero length is skipped, as the fraction would divide by zero.
    if (F - 1 < s.n && G < F && L[F - 1] > L[G])
        for (int j = G; j < F; ++j) {
            // With lengths 2 at G, 6 at F - 1 and 3 at pole j, a is 0.25, so the pole takes a
            // quarter of the end vertex's shift and three quarters of the start's. When the edge
            // runs against the side the roles swap and a becomes 0.75.
            double a = (L[j] - L[G]) / (L[F - 1] - L[G]);
            if (pr->against) a = 1.0 - a;
            for (int c = 0; c < 3; ++c) pts[3 * j + c] += a * D[1][c] + (1.0 - a) * D[0][c];
        }
    // A vertex at a corner of the psurface fixes that end pole exactly, replacing whatever the
    // blend gave. Poles are in side order, so for an edge running against the side the start
    // vertex belongs to the last pole.
    if (pr->code[0] > 0) std::copy(pr->V[0], pr->V[0] + 3, &pts[pr->against ? 3 * (s.n - 1) : 0]);
    if (pr->code[1] > 0) std::copy(pr->V[1], pr->V[1] + 3, &pts[pr->against ? 0 : 3 * (s.n - 1)]);
    std::vector<double> knots(s.knots, s.knots + s.n + s.degree - 1);
    Psurf_Side ps_side;
    ps_side.psurf = P;
    ps_side.side = side;
    ps_side.gap_tol = f.t;
    ps_side.A = Vec3{pr->V[0][0], pr->V[0][1], pr->V[0][2]};
    ps_side.B = Vec3{pr->V[1][0], pr->V[1][1], pr->V[1][2]};
    ps_side.count = s.n;
    ps_side.degree = s.degree;
    ps_side.knots = knots.data();
    return massage_points_to_surface(f.block, ps_side, S, pts.data(), w.data(), rational, 1);
}

// Steps 16 to 19: the new edge curve, its vertices and its trim. Sets the largest distance.
int new_edge_curve(const Edge_Fix& f, int side, Projection* pr, double* dmax)
{
    GCO_Pcurve* pc = nullptr;
    const int curve = edge_curve_id(f.block, f.e.edge);
    if (curve < 0) return -1;
    if (extract_psurface_iso_curve(pr->ps, pr->info.iso_direction, pr->info.iso_value, 1, &pc) !=
            0 ||
        !pc)
        return -1; // the side moved but the edge keeps its old curve: a failure
    replace_curve(f.block, curve, GCO_PCURVE, pc);
    double t[2] = {kUnset, kUnset};
    *dmax = 0.0;
    // The distance is measured before a two-surface vertex is moved onto the curve, so it shows
    // how far this pass still was from the vertices and decides whether another one follows.
    for (int k = 0; k < 2; ++k) {
        double q[3], d;
        if (project_point_to_pcurve_tol(pc, pr->V[k], 0.01 * f.t, q, &t[k], &d) != 0) continue;
        *dmax = std::max(*dmax, d);
        if (vertex_nsurf(f, pr->row[k]) == 2) write_vertex(f.block, pr->vid[k], q);
    }
    // The limits of 0.1 leave the parameters alone when the two tangents gave no clear direction,
    // except for an edge with a single vertex.
    if (pr->closed) unwrap(*pr, pr->vid[0] == pr->vid[1], 0.1, -0.1, &t[0], &t[1]);
    GCO_Pcurve** slot = reinterpret_cast<GCO_Pcurve**>(&f.block->gco_data[curve].entity);
    // Trimming and reversing work through the block's own slot, so the block sees the record even
    // if it is exchanged for another; pc should not be used after this.
    if (trim_pcurve_wrapped(slot, std::min(t[0], t[1]), std::max(t[0], t[1])) != 0) return -1;
    // The extracted curve follows the side; it has to run from the edge's start vertex to its end.
    if (t[1] < t[0]) reverse_pcurve(slot);
    (void)side;
    return 0;
}

// One pass of the side projection; *dmax the vertices' largest distance from the new curve.
int projection_pass(const Edge_Fix& f, int P, int side, int O, double* dmax)
{
    Projection pr;
    const GCO_Edge* edge = fixer_edge(f.block, f.e.edge);
    if (!edge) return -1;
    pr.row[0] = f.e.start_vertex;
    pr.row[1] = f.e.end_vertex;
    for (int k = 0; k < 2; ++k) {
        pr.vid[k] = edge->vertid[k];
        if (!read_vertex(f.block, pr.vid[k], pr.V[k])) return -1;
        pr.code[k] = corner_code(f, pr.row[k], P);
    }
    GCO_Pcurve* S = side_curve(f, P, side, &pr);
    if (!S) return -1;
    double t1, t2, q[3], d;
    if (project_point_to_pcurve_tol(S, pr.V[0], 0.01 * f.t, q, &t1, &d) != 0 ||
        project_point_to_pcurve_tol(S, pr.V[1], 0.01 * f.t, q, &t2, &d) != 0) {
        free_pcurve(&S);
        return -1;
    }
    // The direction must be known before unwrapping, and unwrapping must come before against, lo
    // and hi are taken, as all three depend on the corrected parameters.
    closed_side(f, S, t1, &pr);
    if (pr.closed) unwrap(pr, pr.vid[0] == pr.vid[1], 0.0, 0.0, &t1, &t2);
    pr.against = t2 < t1;
    const double lo = std::min(t1, t2), hi = std::max(t1, t2);
    int trim = trim_pcurve_wrapped(&S, lo, hi);
    // From here S runs from the start vertex to the end vertex, while the net's poles keep their
    // side order; against records the difference for the blend.
    if (trim == 0 && pr.against) reverse_pcurve(&S);
    int G = 0, F = 0;
    if (side_end_knots(&pr, side, lo, hi) != 0 || trim != 0) {
        free_pcurve(&S);
        return -1;
    }
    affected_poles(pr.info, lo, hi, &G, &F);
    double D[2][3];
    vertex_shifts(f, S, O, &pr, D);
    set_uv_curve_mark(S, O);
    const int rc = massage_side_points(f, P, side, S, &pr, G, F, D);
    if (fix_solid_debug)
        print_info_message("edge pspr surface %d form %d edge %d to surface %d %s\n", P, side,
                           f.e.edge, O, rc == 0 ? "ok" : "not ok");
    free_pcurve(&S);
    if (rc != 0) return rc;
    // The massage may have rebuilt the net, so the record and the side description are fetched
    // afresh before the curve is taken from them.
    pr.ps = fixer_record<GCO_Psurface>(f.block, P, GCO_PSURFACE);
    if (!pr.ps || !psurf_side_info(pr.ps, side, &pr.info)) return -1;
    return new_edge_curve(f, side, &pr, dmax);
}

} // namespace

int fix_psurf_edge_projection(const Edge_Fix& f, int P, int side, int O, int pass)
{
    int rc = -1;
    double dmax = 0.0;
    // Starting at pass 0 allows three passes and starting at 2 allows one; from 3 up nothing is
    // done and -1 comes back. A failure or a distance within f.t ends the loop early. Each pass
    // reads the vertices again and so builds on those the previous one moved.
    while (pass < 3) {
        ++pass;
        rc = projection_pass(f, P, side, O, &dmax);
        if (rc != 0 || dmax <= f.t) break;
    }
    return rc;
}

int project_edge_pcurve_to_surface(GCO_Pcurve* S, double* A, double* B, GCO_Block* block, int O,
                                   double t, Side_Curve_Fit* out)
{
    if (!S || !S->knots || S->npoints < 2) return -1;
    Pcurve_Poles p = pcurve_poles(S, 1e-7);
    const int n0 = S->npoints;
    const std::vector<double> old_knots(S->knots, S->knots + n0 + S->degree - 1);
    double* first = p.points.data();
    double* last = p.points.data() + 3 * (n0 - 1);
    if (fix_solid_debug && (distance3(A, first) > 0.001 || distance3(B, last) > 0.001))
        print_debug_message("Edge projection end points distance %f %f\n", distance3(A, first),
                            distance3(B, last));
    double ra[9], rb[9], uv[2] = {0, 0};
    if (project_point_to_surface(A, block->gco_data, O, t, 0, 0, ra, uv) != 0 ||
        project_point_to_surface(B, block->gco_data, O, t, 0, 0, rb, uv) != 0)
        return -1;
    if (fix_solid_debug && (distance3(A, ra) > t || distance3(B, rb) > t))
        print_debug_message("Edge projection end points surface distance %f %f\n", distance3(A, ra),
                            distance3(B, rb));
    // The caller's A and B are moved onto O together with the end poles, so vertices and curve
    // ends agree. This happens before the massage, so on -1 they may already have changed and
    // should not be written to the block.
    std::copy(ra, ra + 3, A);
    std::copy(rb, rb + 3, B);
    std::copy(ra, ra + 3, first);
    std::copy(rb, rb + 3, last);
    if (massage_points_to_surfaces(block, O, -1, S, t, n0, S->degree, old_knots.data(),
                                   p.points.data(), p.weights.data(), p.rational, 0,
                                   MASSAGE_ON_INTERSECTION) != 0)
        return -1;
    const Pcurve_Poles fresh = pcurve_poles(S, 1e-7);
    out->points = fresh.points;
    out->weights = fresh.weights;
    out->count = S->npoints;
    out->new_knots.clear();
    const int nk = S->npoints + S->degree - 1;
    // Finds the knots the massage added by walking both sorted vectors. Each match uses up one old
    // knot, so repeats are counted: old 0 0 0 1 1 1 against new 0 0 0 .5 1 1 1 yields 0.5 alone,
    // and a second 0.5 would be listed too.
    size_t j = 0;
    for (int i = 0; i < nk && static_cast<int>(out->new_knots.size()) < S->npoints - n0; ++i) {
        while (j < old_knots.size() && old_knots[j] < S->knots[i] - 1e-10) ++j;
        if (j < old_knots.size() && std::fabs(old_knots[j] - S->knots[i]) <= 1e-10)
            ++j;
        else
            out->new_knots.push_back(S->knots[i]);
    }
    return 0;
}

namespace {

// The order of the edge's vertices along the side: 1 first then second,
// -1 the other way, 0 undecided.
int side_order(GCO_Psurface* ps, int side, const double* V1, const double* V2)
{
    // Corner indices at the start and the end of each side form, in the order of
    // psurface_corner_points: the u index changes fastest, so VMIN runs from corner 0 to 1 and
    // UMIN from 0 to 2.
    static const int kA[5] = {0, 0, 1, 0, 2}, kB[5] = {0, 2, 3, 1, 3};
    double c[12];
    psurface_corner_points(ps, c);
    const double* A = c + 3 * kA[side];
    const double* B = c + 3 * kB[side];
    const double a1 = distance3(A, V1), b2 = distance3(B, V2), a2 = distance3(A, V2),
                 b1 = distance3(B, V1);
    if (a1 < 0.001 && b2 < 0.001) return 1;
    if (a2 < 0.001 && b1 < 0.001) return -1;
    // The tolerance is widened in steps, and the opposite pairing must lie outside it. Distances
    // of 0.004 and 0.003 with the other pair at 0.5 are decided at 0.00625. If the other pair were
    // at 0.005 as well, no step could tell them apart and the result would be 0, as on a very
    // short side.
    for (double G : {0.0025, 0.00625, 0.015625}) {
        if (a1 < G && b2 < G && a2 > G && b1 > G) return 1;
        if (a2 < G && b1 < G && a1 > G && b2 > G) return -1;
    }
    return 0;
}

int refit_side_traced(const Edge_Fix& f, int P, int side)
{
    const int rc = refit_edge_from_psurf_side(f.block, P, side, f.e);
    if (fix_solid_debug) {
        if (rc != 0)
            print_debug_message("Failure to fix the psurf edge\n");
        else
            print_debug_message("psurf type 3 edge curve %d fixed\n",
                                edge_curve_id(f.block, f.e.edge));
    }
    return rc;
}

} // namespace

int fix_psurf_edge_type3(const Edge_Fix& f, int P, int side, int O, int)
{
    if (fixer_slot_type(f.block, O) == GCO_PLANE) return move_psurf_side_to_plane(f, P, side, O);
    // The surfaces already meet within tolerance, so the net is left alone and only the edge's
    // curve is taken anew from the side.
    if (f.e.surface_gap < f.t) return refit_side_traced(f, P, side);
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(f.block, P, GCO_PSURFACE);
    const GCO_Edge* edge = fixer_edge(f.block, f.e.edge);
    Psurf_Side_Info info;
    double V[2][3];
    if (!ps || !edge || !psurf_side_info(ps, side, &info) ||
        !read_vertex(f.block, edge->vertid[0], V[0]) ||
        !read_vertex(f.block, edge->vertid[1], V[1]))
        return -1;
    const int order = side_order(ps, side, V[0], V[1]);
    if (order == 0) return fix_psurf_edge_projection(f, P, side, O, 0);
    // a is the vertex at the start of the extracted side curve and b the one at its end, since the
    // projection expects its two points in the curve's own order.
    const int a = order > 0 ? 0 : 1, b = 1 - a;
    int type = 0;
    void* record = nullptr;
    if (extract_iso_curve(f.block->gco_data, P, info.iso_direction, info.iso_value, 1, &type,
                          &record) != 0 ||
        type != GCO_PCURVE || !record) {
        // The record is released by its own type here, because it may be something other than a
        // pcurve.
        if (record) free_curve_record(type, record);
        return -1;
    }
    GCO_Pcurve* S = static_cast<GCO_Pcurve*>(record);
    Side_Curve_Fit fit;
    int rc = project_edge_pcurve_to_surface(S, V[a], V[b], f.block, O, f.t, &fit);
    if (rc == 0) {
        // V now holds the feet on O. The vertices are written only after the projection has
        // succeeded, and the net is then fitted to the same end points.
        write_vertex(f.block, edge->vertid[a], V[a]);
        write_vertex(f.block, edge->vertid[b], V[b]);
        rc = fix_psurf_to_points(ps, side, fit.points.data(), fit.weights.data(), fit.count,
                                 fit.new_knots.data(), static_cast<int>(fit.new_knots.size()));
    }
    free_pcurve(&S);
    if (fix_solid_debug)
        print_debug_message("edge 3ps surface %d form %d edge %d to surface %d %s\n", P, side,
                            f.e.edge, O, rc == 0 ? "ok" : "not ok");
    if (rc != 0) return rc;
    // The edge's curve is extracted from the net as it now is, not taken from S, so that edge and
    // side coincide.
    return refit_side_traced(f, P, side);
}
