/*
 * Rebuilds the 3D curves of a face's edges from their (u,v) curves. refix_curves_on_surface drives
 * it: edge data is generated, gaps between neighbouring (u,v) curves are closed, the surface is
 * trimmed and rid of degenerate rows, and then each loop gets new curves and, after them,
 * corrected vertices. The order matters, because the 3D curves inherit their ends from the closed
 * (u,v) ends. A curve comes from the plane's mapping, from an iso-curve of the surface, or else
 * from a cubic fit through surface samples that is refined span by span.
 */
#include "parasolid/prep/repairs/curve_refix.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/tables/create_modes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/brep/vertex_position.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_trim.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/surface_face_trims.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/conversion/uv_curves.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double DEGENERATE_ROW_TOL_MM = 0.001;
constexpr double EDGE_ANGLE_TOL_MM = 0.001;
// Each pass multiplies the samples of a bad span by 4, so a span that starts with 4 samples is
// tried with 4, 16 and at most 64.
constexpr int FIT_PASSES = 3;
// Sample counts per span must stay multiples of this. Then each span break, and the last sample
// too, falls on a fit point.
constexpr int FIT_STRIDE = 4; // every fourth sample is a fit point

// ---- cubic fit

void sub3(const double* a, const double* b, double* out)
{
    for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}
double norm2(const double* a)
{
    return a[0] * a[0] + a[1] * a[1] + a[2] * a[2];
}

// The factor of the inner control point's leg: sqrt(|P - B|^2 / |B - A|^2) when the leg is not
// too short against it, else 3.
double leg_factor(const double* P, const double* A, const double* B)
{
    double pb[3], ba[3];
    sub3(P, B, pb);
    sub3(B, A, ba);
    const double l = norm2(ba), m = norm2(pb);
    // The test also guards the division: when A and B coincide l is 0 and the factor is 3. Just
    // above the limit the root stays below sqrt(10), about 3.16, so a short leg cannot throw the
    // control point far out.
    return l > 0.1 * m ? std::sqrt(m / l) : 3.0;
}

} // namespace

// Builds a cubic with n + 2 control points: the two end points, one point a third of a step in
// from each end, and one per inner point. T holds derivatives with respect to t, not unit vectors,
// and t must increase. With n = 2 this is the plain Bezier cubic of two points and two tangents.
int fit_cubic_through_points(const double* P, const double* T, const double* t, int n,
                             GCO_Pcurve** out)
{
    *out = nullptr;
    if (n < 2) return -1;
    const int np = n + 2;
    std::vector<double> cp(4 * static_cast<size_t>(np), 1.0), knots;
    auto put = [&](int i, const double* x) {
        // Control points are stored relative to the first point, which is handed to create_pcurve
        // as the origin.
        for (int k = 0; k < 3; ++k) cp[4 * i + k] = x[k] - P[k];
        cp[4 * i + 3] = 1.0;
    };
    double x[3];
    put(0, P);
    // One third of the step along the derivative makes the cubic's end derivative equal T; the far
    // end mirrors it.
    for (int k = 0; k < 3; ++k) x[k] = P[k] + T[k] * (t[1] - t[0]) / 3;
    put(1, x);
    const double* Pl = P + 3 * (n - 1);
    const double* Tl = T + 3 * (n - 1);
    for (int k = 0; k < 3; ++k) x[k] = Pl[k] - Tl[k] * (t[n - 1] - t[n - 2]) / 3;
    put(np - 2, x);
    put(np - 1, Pl);
    for (int j = 1; j < n - 1; ++j) {
        const double h0 = t[j] - t[j - 1], h1 = t[j + 1] - t[j];
        const double *Pj = P + 3 * j, *Tj = T + 3 * j;
        double A[3], B[3], C[3], D[3];
        for (int k = 0; k < 3; ++k) {
            // A and B are the inner Bezier points of the segment before the point, C and D those
            // of the segment after it. The leg A to B is prolonged past B, the leg D to C past C,
            // and the control point is the mean of the two results. On a straight line with even
            // steps both land on the point itself.
            A[k] = P[3 * (j - 1) + k] + T[3 * (j - 1) + k] * h0 / 3;
            B[k] = Pj[k] - Tj[k] * h0 / 3;
            C[k] = Pj[k] + Tj[k] * h1 / 3;
            D[k] = P[3 * (j + 1) + k] - T[3 * (j + 1) + k] * h1 / 3;
        }
        const double f1 = leg_factor(Pj, A, B), f2 = leg_factor(Pj, D, C);
        for (int k = 0; k < 3; ++k)
            x[k] = (B[k] + f1 * (B[k] - A[k]) + C[k] + f2 * (C[k] - D[k])) / 2;
        put(j + 1, x);
    }
    // Knots are shifted to start at 0, so the fit's parameter is t - t[0]. The end knots are
    // threefold, not fourfold: t = 5, 6, 7 gives 5 control points and the 7 knots 0 0 0 1 2 2 2.
    const double last = t[n - 1] - t[0];
    knots.assign({0, 0, 0});
    for (int j = 1; j < n - 1; ++j) knots.push_back(t[j] - t[0]);
    knots.insert(knots.end(), {last, last, last});
    const double ext[2] = {0, last};
    *out =
        create_pcurve(GCO_PCURVE_NURBS, 3, np, cp.data(), knots.data(), P, 1, ext, 0, 0, 0, 0, 0);
    return *out ? 0 : -1;
}

// ---- degenerate psurface rows

namespace {

// Compares x, y and z one by one against tol, over the whole row; the fourth value of each control
// point is not looked at.
bool rows_coincide(const GCO_Psurface* ps, int a, int b, double tol)
{
    for (int c = 0; c < ps->ncols; ++c) {
        const double *p = ps->rows[a] + 4 * c, *q = ps->rows[b] + 4 * c;
        if (std::fabs(p[0] - q[0]) > tol || std::fabs(p[1] - q[1]) > tol ||
            std::fabs(p[2] - q[2]) > tol)
            return false;
    }
    return true;
}

bool cols_coincide(const GCO_Psurface* ps, int a, int b, double tol)
{
    for (int r = 0; r < ps->nrows; ++r) {
        const double *p = ps->rows[r] + 4 * a, *q = ps->rows[r] + 4 * b;
        if (std::fabs(p[0] - q[0]) > tol || std::fabs(p[1] - q[1]) > tol ||
            std::fabs(p[2] - q[2]) > tol)
            return false;
    }
    return true;
}

// Closes the gap in place. The array keeps no count of its own: the number of knots follows from
// the row or column count plus the degree less 1, so each call must go with the removal of one row
// or column.
void remove_knot(double* knots, int count, int index)
{
    std::memmove(knots + index, knots + index + 1, sizeof(double) * (count - index - 1));
}

// Removes row r: the row pointers shift (the storage stays where it is until the repack).
void remove_row(GCO_Psurface* ps, int r)
{
    for (int i = r; i < ps->nrows - 1; ++i) ps->rows[i] = ps->rows[i + 1];
    --ps->nrows;
}

// Each row is closed up where it lies, which leaves unused room at its end until repack_rows sets
// the new spacing.
void remove_col(GCO_Psurface* ps, int c)
{
    for (int r = 0; r < ps->nrows; ++r)
        std::memmove(ps->rows[r] + 4 * c, ps->rows[r] + 4 * (c + 1),
                     sizeof(double) * 4 * (ps->ncols - c - 1));
    --ps->ncols;
}

// The control rows into one contiguous block again (rows first, in order).
void repack_rows(GCO_Psurface* ps)
{
    // The lowest row address becomes the start of the block. The rows are gathered in a buffer
    // first, because their old and new places can overlap.
    double* base = ps->rows[0];
    for (int r = 0; r < ps->nrows; ++r) base = std::min(base, ps->rows[r]);
    std::vector<double> all;
    for (int r = 0; r < ps->nrows; ++r)
        all.insert(all.end(), ps->rows[r], ps->rows[r] + 4 * ps->ncols);
    std::memcpy(base, all.data(), sizeof(double) * all.size());
    for (int r = 0; r < ps->nrows; ++r) ps->rows[r] = base + 4 * static_cast<size_t>(r) * ps->ncols;
}

} // namespace

// Works on B-spline surfaces of degree 2 or more in the direction treated, and leaves at least
// degree + 1 rows and columns. While the two outermost rows at an end coincide, the inner one is
// dropped, so the surface keeps its boundary row.
void remove_degenerate_psurface_rows(GCO_Psurface* ps, double tol)
{
    if (ps == nullptr || ps->kind != 'n' || ps->rows == nullptr) return;
    const int pv = ps->degree_v, pu = ps->degree_u;
    bool changed = false;
    for (int end = 0; end < 2; ++end)
        while (ps->nrows > pv + 1 && pv >= 2) {
            const int e = end == 0 ? 0 : ps->nrows - 1, next = end == 0 ? 1 : ps->nrows - 2;
            if (!rows_coincide(ps, e, next, tol)) break;
            // The knot goes before the row, as its count and index come from nrows, which
            // remove_row lowers. The innermost neighbour of the end knots is taken: with degree 3,
            // 6 rows and knots 0 0 0 1 2 3 3 3, the start drops index 3 (value 1) and the end
            // drops index 4 (value 2).
            remove_knot(ps->vknots, ps->nrows + pv - 1, end == 0 ? pv : ps->nrows - 2);
            remove_row(ps, next);
            changed = true;
        }
    for (int end = 0; end < 2; ++end)
        while (ps->ncols > pu + 1 && pu >= 2) {
            const int e = end == 0 ? 0 : ps->ncols - 1, next = end == 0 ? 1 : ps->ncols - 2;
            if (!cols_coincide(ps, e, next, tol)) break;
            remove_knot(ps->uknots, ps->ncols + pu - 1, end == 0 ? pu : ps->ncols - 2);
            remove_col(ps, next);
            changed = true;
        }
    if (!changed) return;
    repack_rows(ps);
    // Cached evaluation data would still describe the old rows and knots.
    free_psurface_eval_data(&ps->eval_cache);
    ps->degenerate_code = 0;
}

// ---- curve on surface

namespace {

// The breaks of the (u,v) curve's knot spans within its range.
std::vector<double> uv_span_breaks(GCO_Pcurve* uv)
{
    double a = 0, b = 0;
    pcurve_param_range(uv, &a, &b);
    std::vector<double> breaks{a};
    if (uv->kind == 'n' && uv->knots != nullptr) {
        int count = 0;
        double* values = nullptr;
        int* mults = nullptr;
        distinct_knots_with_mults(uv->knots, uv->npoints + uv->degree - 1, &count, &values, &mults);
        const double eps = 1e-9 * std::max(1.0, std::fabs(b - a));
        for (int i = 0; i < count; ++i)
            if (values[i] > a + eps && values[i] < b - eps) breaks.push_back(values[i]);
        free(values);
        free(mults);
    }
    breaks.push_back(b);
    return breaks;
}

// A multiple of 4, and at least 4. A (u,v) curve of degree 6 on a bicubic psurface gets 4 * (4 / 2
// + 6 / 6) = 12 samples per span; one of degree 3 gets 4.
int samples_per_span(const GCO_Pcurve* uv, GCO_Block* block, int surface_id)
{
    if (uv->degree < 4) return FIT_STRIDE;
    int extra = 0;
    if (const GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, surface_id, GCO_PSURFACE))
        extra = (ps->degree_u + ps->degree_v) / 6;
    return FIT_STRIDE * ((uv->degree - 2) / 2 + extra);
}

// The iso-curve result as a pcurve: a string by its polyline, a conic exactly (or nothing).
GCO_Pcurve* iso_result_as_pcurve(void* curve, int type)
{
    GCO_Pcurve* pc = nullptr;
    if (type == GCO_PCURVE) return static_cast<GCO_Pcurve*>(curve);
    if (type == GCO_STRING) {
        string_to_pcurve(static_cast<GCO_String*>(curve), &pc);
        GCO_String* s = static_cast<GCO_String*>(curve);
        free_string(&s);
    } else if (type == GCO_CONIC) {
        conic_to_pcurve_exact(static_cast<GCO_Conic*>(curve), &pc);
        GCO_Conic* c = static_cast<GCO_Conic*>(curve);
        free_conic(&c);
    }
    return pc;
}

// Samples of one pass: parameters, surface points and space tangents.
struct Fit_Samples {
    std::vector<double> t, xyz, tangent;
    std::vector<int> span_of; // the span each sample starts in
};

// A span contributes its start and inner samples but not its end, which is the next span's start;
// the last break is added once after the loop. Breaks 0, 1, 3 with 4 samples each give 0, 0.25,
// 0.5, 0.75, 1, 1.5, 2, 2.5, 3.
int sample_pass(GCO_Pcurve* uv, GCO_Block* block, int surface_id, const std::vector<double>& breaks,
                const std::vector<int>& per_span, Fit_Samples* s)
{
    *s = Fit_Samples{};
    for (size_t j = 0; j + 1 < breaks.size(); ++j)
        for (int i = 0; i < per_span[j]; ++i) {
            s->t.push_back(breaks[j] + (breaks[j + 1] - breaks[j]) * i / per_span[j]);
            s->span_of.push_back(static_cast<int>(j));
        }
    s->t.push_back(breaks.back());
    s->span_of.push_back(static_cast<int>(breaks.size()) - 2);
    const int n = static_cast<int>(s->t.size());
    std::vector<double> d(6 * static_cast<size_t>(n)), uvp(2 * static_cast<size_t>(n)),
        sd(9 * static_cast<size_t>(n));
    if (eval_pcurve_pts_derivs(uv, n, s->t.data(), 0, d.data()) != 0) {
        print_error_message("Error in calculation of edge curve u,v data\n");
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        uvp[2 * i] = d[6 * i];
        uvp[2 * i + 1] = d[6 * i + 1];
    }
    if (eval_surface_pts_derivs(block->gco_data, surface_id, n, uvp.data(), sd.data()) != 0) {
        print_error_message("Error in calculation of edge curve point data\n");
        return -1;
    }
    for (int i = 0; i < n; ++i) {
        const double *p = &sd[9 * i], *du = p + 3, *dv = p + 6;
        for (int k = 0; k < 3; ++k) {
            s->xyz.push_back(p[k]);
            // Chain rule: the space tangent is u' times the surface's u derivative plus v' times
            // its v derivative. It therefore belongs to the (u,v) curve's own parameter, the scale
            // the fit expects.
            s->tangent.push_back(d[6 * i + 3] * du[k] + d[6 * i + 4] * dv[k]);
        }
    }
    return 0;
}

// True when the curve shrinks to a point in space, as along a pole of the surface, although its
// (u,v) curve has length.
bool all_at_first(const Fit_Samples& s, double tol)
{
    for (size_t i = 1; i < s.t.size(); ++i)
        for (int k = 0; k < 3; ++k)
            if (std::fabs(s.xyz[3 * i + k] - s.xyz[k]) > tol) return false;
    return true;
}

// The fit of every fourth sample; the spans whose in-between samples lie farther than tol are
// marked. 0, or -1 when the fit fails.
int fit_every_fourth(const Fit_Samples& s, double tol, GCO_Pcurve** fit, std::vector<int>* bad)
{
    std::vector<double> P, T, t;
    const size_t n = s.t.size();
    for (size_t i = 0; i < n; i += FIT_STRIDE) {
        P.insert(P.end(), &s.xyz[3 * i], &s.xyz[3 * i] + 3);
        T.insert(T.end(), &s.tangent[3 * i], &s.tangent[3 * i] + 3);
        t.push_back(s.t[i]);
    }
    if (fit_cubic_through_points(P.data(), T.data(), t.data(), static_cast<int>(t.size()), fit) !=
        0)
        return -1;
    for (size_t i = 0; i < n; ++i) {
        if (i % FIT_STRIDE == 0) continue;
        double foot[3], param = 0, dist = 0;
        // Distance is measured to the nearest point of the fit, not to the point at the same
        // parameter, so a shift along the curve does not count as an error. A failed projection
        // marks the span as bad.
        if (project_point_to_pcurve(*fit, &s.xyz[3 * i], foot, &param, &dist) != 0 || dist > tol)
            (*bad)[static_cast<size_t>(s.span_of[i])] = 1;
    }
    return 0;
}

} // namespace

// Returns 0 with a curve the caller owns, 1 with no curve when the samples all lie within tol of
// the first, and -1 on failure. After the last pass the latest fit is handed over even if some
// spans are still marked, so 0 means that a curve exists, not that tol was met.
int create_curve_on_surface(GCO_Pcurve* uv, GCO_Block* block, int surface_id, double tol,
                            GCO_Pcurve** out)
{
    *out = nullptr;
    if (uv == nullptr) return -1;
    const int type = fixer_slot_type(block, surface_id);
    if (type == GCO_PLANE) {
        uv_pcurve_to_model_on_plane(uv, static_cast<GCO_Plane*>(block->gco_data[surface_id].entity),
                                    out);
        return *out ? 0 : -1;
    }
    if (type < 0) return -1;
    void* iso = nullptr;
    int iso_type = 0;
    // A result that cannot be turned into a pcurve leaves *out null, and the sampled fit below
    // takes over.
    if (uv_pcurve_to_model_by_iso_curve(block->gco_data, surface_id, uv, &iso, &iso_type) == 0 &&
        (*out = iso_result_as_pcurve(iso, iso_type)) != nullptr)
        return 0;
    const std::vector<double> breaks = uv_span_breaks(uv);
    std::vector<int> per_span(breaks.size() - 1, samples_per_span(uv, block, surface_id));
    for (int pass = 0; pass < FIT_PASSES; ++pass) {
        Fit_Samples s;
        if (sample_pass(uv, block, surface_id, breaks, per_span, &s) != 0) return -1;
        if (pass == 0 && all_at_first(s, tol)) return 1;
        // The fit of the pass before is released here, since fit_every_fourth overwrites the
        // pointer.
        if (*out) free_pcurve(out);
        std::vector<int> bad(per_span.size(), 0);
        if (fit_every_fourth(s, tol, out, &bad) != 0) return -1;
        bool any = false;
        for (size_t j = 0; j < bad.size(); ++j)
            if (bad[j]) {
                // Refining the bad spans alone keeps the control point count low elsewhere.
                // Multiplying by the stride also keeps the count a multiple of 4.
                per_span[j] *= FIT_STRIDE;
                any = true;
            }
        if (!any) break;
    }
    return 0;
}

// The angle lies between the curves' own directions, whichever way the edges are used. Two edges
// that run on smoothly can thus give nearly 0 or nearly pi, and a caller has to treat both as
// tangent.
int edge_angle_at_vertex(GCO_Block* block, int vertex_id, int edge_a, int edge_b, double* angle)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    const int edges[2] = {edge_a, edge_b};
    if (v == nullptr) return -1;
    const double tol = units_factor > 0 ? EDGE_ANGLE_TOL_MM / units_factor : EDGE_ANGLE_TOL_MM;
    const double org[3] = {v->org.x, v->org.y, v->org.z};
    double tangent[2][3];
    for (int k = 0; k < 2; ++k) {
        const GCO_Edge* e = fixer_edge(block, edges[k]);
        if (e == nullptr || !fixer_is_curve(block, e->curvid)) return -1;
        double foot[3], t = 0, d = 0, pd[6];
        if (project_point_to_curve_tol(block->gco_data, e->curvid, org, tol, foot, &t, &d) != 0 ||
            eval_curve_pts_derivs(block->gco_data, e->curvid, 1, &t, 0, pd) != 0)
            return -1;
        const double len = std::sqrt(norm2(pd + 3));
        // A zero derivative has no direction, and dividing by its length would spoil the angle.
        if (len <= 0) return -1;
        for (int i = 0; i < 3; ++i) tangent[k][i] = pd[3 + i] / len;
    }
    const double dot = tangent[0][0] * tangent[1][0] + tangent[0][1] * tangent[1][1] +
                       tangent[0][2] * tangent[1][2];
    *angle = std::acos(std::clamp(dot, -1.0, 1.0));
    return 0;
}

// ---- loop gaps

namespace {

struct Gap_Frame {
    UvBox box;
    // Closure in u is not kept, because close_axis moves curves by whole periods in v alone.
    int vclosed;
    double du, dv; // 1e-6 of the box's extents
};

// The end control points are taken as the curve's ends, so the curves must start and stop on them.
// Values are relative to the origin; point_uv and set_point_uv convert.
double* first_point(GCO_Pcurve* pc)
{
    return pc->points;
}
double* last_point(GCO_Pcurve* pc)
{
    return pc->points + 4 * (pc->npoints - 1);
}

void point_uv(const GCO_Pcurve* pc, const double* p, double* uv)
{
    uv[0] = p[0] + pc->origin.x;
    uv[1] = p[1] + pc->origin.y;
}

void set_point_uv(GCO_Pcurve* pc, double* p, const double* uv)
{
    p[0] = uv[0] - pc->origin.x;
    p[1] = uv[1] - pc->origin.y;
    // The control point has changed, so evaluation data made from the old one must go.
    free_pcurve_eval_data(&pc->eval_cache);
}

// 1 a u-line (constant u), 2 a v-line, 0 neither.
int iso_kind(const GCO_Pcurve* pc, const Gap_Frame& f)
{
    // Judged by the two ends alone. In a box of 1 by 1 a u-line changes u by less than 1e-6 and v
    // by more than 1e-4; shorter curves count as neither.
    double a[2], b[2];
    point_uv(pc, pc->points, a);
    point_uv(pc, pc->points + 4 * (pc->npoints - 1), b);
    if (std::fabs(b[0] - a[0]) < f.du && std::fabs(b[1] - a[1]) > 100 * f.dv) return 1;
    if (std::fabs(b[1] - a[1]) < f.dv && std::fabs(b[0] - a[0]) > 100 * f.du) return 2;
    return 0;
}

// Taken over the control points, whose box encloses the curve when the weights are positive; the
// origin cancels out in the difference.
double curve_extent(const GCO_Pcurve* pc, int d)
{
    double lo = 1e300, hi = -1e300;
    for (int i = 0; i < pc->npoints; ++i) {
        lo = std::min(lo, pc->points[4 * i + d]);
        hi = std::max(hi, pc->points[4 * i + d]);
    }
    return hi - lo;
}

// The largest gap that may be closed: 20% of the longer length when that is above 0.1, else 2%,
// and at most a quarter of the box. In a box of 1, a length of 0.5 allows 0.1, 0.05 allows 0.001,
// and 2 is capped at 0.25.
double gap_window(double leg, double extent, double box_extent)
{
    const double m = std::max(leg, extent);
    return std::min(m * (m > 0.1 ? 0.2 : 0.02), box_extent / 4);
}

// The crossing X of the two end legs, used when it is accepted; true when the junction was
// closed at it.
bool join_at_crossing(GCO_Block* block, const GCO_Face* face, int prev, int cur, const double* P,
                      const double* P2, const double* C, const double* C2)
{
    GCO_Pcurve *pp = face->edgecurve[prev], *pc = face->edgecurve[cur];
    double a = 0, b = 0, X[2];
    double pu = 0, pv = 0;
    if (intersect_segment_lines_2d(C, C2, P2, P, &a, &b, &pu, &pv) != 1) return false;
    X[0] = pu;
    X[1] = pv;
    // b runs from P2 to P: the previous leg's end is at b = 1; a from C (0) to C2.
    const double bp = 1 - b;
    bool use = false;
    // With a and bp both between 0 and 1 the legs really cross, and both ends move back to X. If
    // one is 0 or less, a leg has to be prolonged, which is acceptable only when the edges meet at
    // a clear angle, as nearly parallel legs can cross far from the junction.
    if (a < 1 && bp < 1) {
        if (a > 0 && bp > 0) {
            use = true;
        } else {
            const GCO_Edge* e = fixer_edge(block, face->edgeptr[cur]);
            double ang = 0;
            if (e != nullptr && fixer_edge(block, face->edgeptr[prev]) != nullptr &&
                edge_angle_at_vertex(block, e->vertid[face->direction[cur] > 0 ? 0 : 1],
                                     face->edgeptr[prev], face->edgeptr[cur], &ang) == 0) {
                // Measures how far the edges are from tangent, in either sense. Above 0.5 radian
                // is enough; above 0.1 will do when X lies on one of the legs.
                const double off = std::min(std::fabs(ang), std::fabs(ang - 3.14159));
                use = off > 0.5 || (off > 0.1 && (a > 0 || bp > 0));
            }
        }
    } else if (a > 0 || bp > 0) {
        // X lies a full leg or more inside one of the curves, where the straight leg no longer
        // stands for the curve. The curves themselves are intersected near X, then the current one
        // loses its part before the hit and the previous one its part after it.
        double Y[3] = {X[0], X[1], 0}, t = 0;
        if (intersect_pcurve_surface(pp, GCO_PCURVE, pc, Y, 0.001, &t) == 0) {
            double tp = 0, dp = 0, foot[3];
            double tc = t;
            if (project_point_to_pcurve(pp, Y, foot, &tp, &dp) == 0) {
                double s0 = 0, s1 = 0;
                pcurve_param_range(pc, &s0, &s1);
                pc->trim = 1;
                pc->extents[0] = tc;
                pc->extents[1] = s1;
                pcurve_param_range(pp, &s0, &s1);
                pp->trim = 1;
                pp->extents[0] = s0;
                pp->extents[1] = tp;
                if (trim_pcurve_extent(&face->edgecurve[cur]) == 0 &&
                    trim_pcurve_extent(&face->edgecurve[prev]) == 0) {
                    X[0] = Y[0];
                    X[1] = Y[1];
                    use = true;
                }
                // Trimming gets the address of the face's entry and may put another record there,
                // so both pointers are read again.
                pp = face->edgecurve[prev];
                pc = face->edgecurve[cur];
            }
        }
    }
    if (!use) return false;
    set_point_uv(pp, last_point(pp), X);
    set_point_uv(pc, first_point(pc), X);
    return true;
}

// The mean of the two values, snapped to the box's ends within 0.01 of the step.
double snapped_mean(double a, double b, double lo, double hi, double step)
{
    const double m = (a + b) / 2;
    if (std::fabs(m - lo) < 0.01 * step) return lo;
    if (std::fabs(m - hi) < 0.01 * step) return hi;
    return m;
}

// Makes the two ends agree in one coordinate, d = 0 for u and 1 for v, and leaves the other as it
// is. A gap wider than the window stays open unless a shift by whole periods brings it inside.
void close_axis(GCO_Pcurve* pp, GCO_Pcurve* pc, int d, const Gap_Frame& f, double window)
{
    double P[2], C[2];
    point_uv(pp, last_point(pp), P);
    point_uv(pc, first_point(pc), C);
    const double lo = d == 0 ? f.box.umin : f.box.vmin, hi = d == 0 ? f.box.umax : f.box.vmax;
    const double step = d == 0 ? f.du : f.dv;
    const double period = hi - lo;
    if (std::fabs(C[d] - P[d]) > window) {
        // About one period apart across the seam of a closed direction: the current curve is
        // moved round by whole periods, then the ends meet.
        if (d != 1 || !f.vclosed || period <= 0) return;
        // With period 1, P at 0.99 and C at 0.01, k is -1: the current curve moves up by 1, C
        // becomes 1.01, and the mean 1.0 is then snapped to the box's end.
        const double k = std::round((C[d] - P[d]) / period);
        if (k == 0 || std::fabs(C[d] - k * period - P[d]) > window) return;
        pc->origin.y -= k * period;
        C[d] -= k * period;
    }
    const int kp = iso_kind(pp, f), kc = iso_kind(pc, f);
    const int line = d == 0 ? 1 : 2;
    double value;
    // When just one of the curves is a line of constant d, its value wins, so that it stays an
    // iso-line and the other curve's end gives way. Otherwise both move to the mean.
    if ((kp == line) != (kc == line))
        value = kp == line ? P[d] : C[d];
    else
        value = snapped_mean(P[d], C[d], lo, hi, step);
    P[d] = value;
    C[d] = value;
    set_point_uv(pp, last_point(pp), P);
    set_point_uv(pc, first_point(pc), C);
}

void close_junction(GCO_Block* block, const GCO_Face* face, int prev, int cur, const Gap_Frame& f)
{
    GCO_Pcurve *pp = face->edgecurve[prev], *pc = face->edgecurve[cur];
    if (pp == nullptr || pc == nullptr || pp->npoints < 2 || pc->npoints < 2) return;
    double P[2], P2[2], C[2], C2[2];
    point_uv(pp, last_point(pp), P);
    point_uv(pp, last_point(pp) - 4, P2);
    point_uv(pc, first_point(pc), C);
    point_uv(pc, first_point(pc) + 4, C2);
    const double wu =
        gap_window(std::fabs(C2[0] - C[0]), curve_extent(pp, 0), f.box.umax - f.box.umin);
    const double wv =
        gap_window(std::fabs(C2[1] - C[1]), curve_extent(pp, 1), f.box.vmax - f.box.vmin);
    const double gu = std::fabs(C[0] - P[0]), gv = std::fabs(C[1] - P[1]);
    if (gu < 1e-4 && gv < 1e-4) {
        // Small gaps are closed on the axes below.
    } else if (gu <= wu && gv <= wv && join_at_crossing(block, face, prev, cur, P, P2, C, C2)) {
        return;
    }
    // The curves are read from the face again, as join_at_crossing can have replaced them even
    // when it returns false.
    close_axis(face->edgecurve[prev], face->edgecurve[cur], 0, f, wu);
    close_axis(face->edgecurve[prev], face->edgecurve[cur], 1, f, wv);
}

} // namespace

int close_uv_loop_gaps(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr) return 0;
    Gap_Frame f{};
    int uclosed = 0;
    if (check_surface_closed(block->gco_data, face->surfid, &uclosed, &f.vclosed, &f.box) != 0)
        return 0;
    f.du = 1e-6 * (f.box.umax - f.box.umin);
    f.dv = 1e-6 * (f.box.vmax - f.box.vmin);
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int n = face->nedges[d];
        // prev starts at the loop's last entry, so the junction that closes the loop is handled
        // first, and a loop of one entry is joined to itself. Loops whose first entry has no edge
        // are passed over.
        if (n > 0 && face->edgeptr[first] >= 0)
            for (int k = 0, prev = first + n - 1; k < n; prev = first + k, ++k)
                close_junction(block, face, prev, first + k, f);
        first += n;
    }
    return 0;
}

// ---- refix

namespace {

void log_line(const char* text)
{
    if (progress_log.progress_file != nullptr) fputs(text, progress_log.progress_file);
}

// The new 3D curve of an entry's edge from its (u,v) curve; the record and its type, or null
// when the old curve stays.
void* curve_for_entry(GCO_Block* block, int surface, GCO_Pcurve* uv, double tol, int* type)
{
    if (uv == nullptr) return nullptr;
    if (fixer_slot_type(block, surface) == GCO_PLANE) {
        GCO_Pcurve* out = nullptr;
        uv_pcurve_to_model_on_plane(uv, static_cast<GCO_Plane*>(block->gco_data[surface].entity),
                                    &out);
        *type = GCO_PCURVE;
        return out;
    }
    void* iso = nullptr;
    if (uv_pcurve_to_model_by_iso_curve(block->gco_data, surface, uv, &iso, type) == 0 && iso)
        return iso;
    GCO_Pcurve* fit = nullptr;
    const int rc = create_curve_on_surface(uv, block, surface, tol, &fit);
    if (rc < 0) log_line("Error in creation of curve on surface\n");
    *type = GCO_PCURVE;
    return rc == 0 ? fit : nullptr;
}

void replace_edge_curve(GCO_Block* block, int curve_id, void* record, int type, int direction)
{
    // The slot and its id stay, so edges that refer to the curve see the new one without change.
    // The slot takes over the record.
    free_gco_entity(block->gco_data, curve_id);
    block->gco_data[curve_id].entity = record;
    block->gco_data[curve_id].header->entity_type = static_cast<uint8_t>(type);
    // The (u,v) curve runs along the loop, while the stored curve runs along the edge; an entry
    // that uses its edge backwards needs the new curve turned round.
    if (direction < 0) reverse_curve(&block->gco_data[curve_id]);
}

} // namespace

// Returns -1 when the face is missing or its edge data cannot be generated. Later failures do not
// stop it: the edge or vertex concerned is passed over and the rest go on.
int refix_curves_on_surface(GCO_Block* block, int face_id, double tol)
{
    if (fixer_face(block, face_id) == nullptr) return -1;
    if (generate_face_edge_data(block, face_id, tol, 0) != 0) return -1;
    close_uv_loop_gaps(block, face_id);
    trim_closed_surface_to_face(block, face_id);
    const GCO_Face* face = fixer_face(block, face_id);
    if (GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, face->surfid, GCO_PSURFACE))
        remove_degenerate_psurface_rows(ps, model_tolerance(DEGENERATE_ROW_TOL_MM));
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int n = face->nedges[d];
        // An edge used twice in the loop, such as a seam, is replaced at each use, and the later
        // new curve stands.
        for (int i = first; i < first + n; ++i) {
            const GCO_Edge* e = fixer_edge(block, face->edgeptr[i]);
            if (e == nullptr || fixer_slot_type(block, e->curvid) < 0) continue;
            int type = 0;
            void* curve = curve_for_entry(block, face->surfid, face->edgecurve[i], tol, &type);
            if (curve != nullptr)
                replace_edge_curve(block, e->curvid, curve, type, face->direction[i]);
        }
        // A second pass, so that the loop's curves on both sides of a vertex are already in place.
        // Taking each entry's start vertex covers the loop, since one entry ends where the next
        // begins.
        for (int i = first; i < first + n; ++i) {
            const GCO_Edge* e = fixer_edge(block, face->edgeptr[i]);
            if (e == nullptr) continue;
            if (fix_vertex_position(block, e->vertid[face->direction[i] > 0 ? 0 : 1], tol) != 0)
                log_line("Error in refix of vertex point\n");
        }
        first += n;
    }
    return 0;
}
