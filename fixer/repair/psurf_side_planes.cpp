/*
 * Brings one side of a psurface's net into a plane, then renews the edge's curve from that side.
 * The two entry points share the plane frame and the access to the line of poles next to the side.
 * The projecting one computes every intersection before it writes a pole, then replaces the curve
 * itself. The moving one first finds where the edge's vertices lie along the side, picks the
 * stretch of poles between them, shifts it along the normal and leaves the curve to
 * refit_edge_from_psurf_side. Both write poles in place, so the evaluation cache is released
 * before a curve is extracted.
 */
#include "fixer/repair/psurf_side_planes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fixer/repair/psurf_side_projection.h"
#include "fixer/repair/repair_support.h"
#include "gco/store/curve_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_intersect.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"

namespace {

// Pole i of the line next to the side.
double* neighbour_pole(GCO_Psurface* ps, int side, int i)
{
    // A row holds ncols poles of four doubles, so stepping by 4 moves along u and changing the row
    // moves along v. At least two lines across the side are needed, or the index leaves the net.
    switch (side) {
    case EDGE_SIDE_UMIN: return ps->rows[i] + 4;
    case EDGE_SIDE_UMAX: return ps->rows[i] + 4 * (ps->ncols - 2);
    case EDGE_SIDE_VMIN: return ps->rows[1] + 4 * i;
    default: return ps->rows[ps->nrows - 2] + 4 * i;
    }
}

// Lines of the net across the side.
int lines_across(const GCO_Psurface* ps, int side)
{
    // The two u forms come first in the numbering, and the lines across them are columns; across
    // the v forms they are rows.
    return side <= EDGE_SIDE_UMAX ? ps->ncols : ps->nrows;
}

bool plane_frame(GCO_Block* block, int plane, double tol, Vec3* N, Vec3* org)
{
    const GCO_Plane* p = fixer_record<GCO_Plane>(block, plane, GCO_PLANE);
    // The normal is the unit cross product of the plane's two directions; when these are too
    // nearly parallel for tol there is no normal and the caller stops before any change.
    if (!p || vec_cross_unit(p->uvec, p->vvec, N, tol) != 0) return false;
    *org = p->org;
    return true;
}

// The row of the edge's vertex sitting at the corner code on P, -1 when none.
int vertex_at_corner(const Edge_Fix& f, int P, int code)
{
    for (int row : {f.e.start_vertex, f.e.end_vertex}) {
        if (row < 0 || !f.vertices) continue;
        const Vertex_Data& v = f.vertices[row];
        for (int k = 0; k < std::min(v.nsurfs, v.capacity); ++k)
            if (v.surfaces[k] == P && v.uv_codes[k] == code) return row;
    }
    return -1;
}

} // namespace

int project_psurf_side_to_plane(const Edge_Fix& f, int plane, int P, int side)
{
    // The corners at the start and the end of each side form (index = form).
    static const int kStart[5] = {0, VERTEX_CORNER_UMIN_VMIN, VERTEX_CORNER_UMAX_VMIN,
                                  VERTEX_CORNER_UMIN_VMIN, VERTEX_CORNER_UMIN_VMAX};
    static const int kEnd[5] = {0, VERTEX_CORNER_UMIN_VMAX, VERTEX_CORNER_UMAX_VMAX,
                                VERTEX_CORNER_UMAX_VMIN, VERTEX_CORNER_UMAX_VMAX};
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(f.block, P, GCO_PSURFACE);
    Psurf_Side_Info s;
    Vec3 N, org;
    // psurf_side_info also rejects forms outside 1 to 4, so this test has to stay ahead of the
    // lookups in kStart and kEnd.
    if (!ps || !psurf_side_info(ps, side, &s) || lines_across(ps, side) < 2 ||
        !plane_frame(f.block, plane, 1e-6, &N, &org))
        return -1;
    const int start = vertex_at_corner(f, P, kStart[side]),
              end = vertex_at_corner(f, P, kEnd[side]);
    const double n3[3] = {N.x, N.y, N.z}, o3[3] = {org.x, org.y, org.z};
    // The intersections are collected here first, because a line parallel to the plane can fail at
    // any pole and the net must then still be as it was.
    std::vector<double> hits(3 * s.n);
    // A pole that sits at one of the edge's vertices is left out, since it takes the vertex
    // position below. With 5 poles and a vertex at the start corner only, poles 1 to 4 are
    // intersected.
    for (int j = start >= 0 ? 1 : 0; j <= (end >= 0 ? s.n - 2 : s.n - 1); ++j) {
        const double* X = psurf_side_pole(ps, side, j);
        const double* Y = neighbour_pole(ps, side, j);
        // Poles are stored relative to the psurface's origin, the plane and the vertices are not,
        // so the origin is added here and taken off again on writing. The direction needs no
        // origin, being a difference of two poles.
        const double A[3] = {X[0] + ps->origin.x, X[1] + ps->origin.y, X[2] + ps->origin.z};
        const double D[3] = {Y[0] - X[0], Y[1] - X[1], Y[2] - X[2]};
        if (intersect_line_plane(A, D, o3, n3, &hits[3 * j]) != 0) return -1;
    }
    for (int j = start >= 0 ? 1 : 0; j <= (end >= 0 ? s.n - 2 : s.n - 1); ++j)
        for (int c = 0; c < 3; ++c)
            psurf_side_pole(ps, side, j)[c] = hits[3 * j + c] - ps->origin[c];
    double V[3];
    if (start >= 0 && read_vertex(f.block, f.vertices[start].vertex, V))
        for (int c = 0; c < 3; ++c) psurf_side_pole(ps, side, 0)[c] = V[c] - ps->origin[c];
    if (end >= 0 && read_vertex(f.block, f.vertices[end].vertex, V))
        for (int c = 0; c < 3; ++c) psurf_side_pole(ps, side, s.n - 1)[c] = V[c] - ps->origin[c];
    free_psurface_eval_data(&ps->eval_cache);
    const int curve = edge_curve_id(f.block, f.e.edge);
    if (curve < 0) return -1;
    // Two points of the old curve are kept before it is replaced. Projected onto the new one they
    // show its direction: if the point from 0.3 lands after the point from 0.7, the new curve runs
    // backwards and is reversed.
    const double params[2] = {0.3, 0.7};
    double pts[6];
    int rc = eval_curve_pts(f.block->gco_data, curve, 2, params, 1, pts);
    GCO_Pcurve* pc = nullptr;
    if (extract_psurface_iso_curve(ps, s.iso_direction, s.iso_value, 1, &pc) != 0 || !pc) return -1;
    replace_curve(f.block, curve, GCO_PCURVE, pc);
    double q[3], t0 = 0, t1 = 0, d;
    rc += project_point_to_curve(f.block->gco_data, curve, pts, q, &t0, &d);
    rc += project_point_to_curve(f.block->gco_data, curve, pts + 3, q, &t1, &d);
    if (rc == 0 && t0 > t1)
        reverse_pcurve(reinterpret_cast<GCO_Pcurve**>(&f.block->gco_data[curve].entity));
    return rc;
}

namespace {

// The stretch [G, E) of side poles to move and its taper.
struct Stretch {
    int G = 0, E = 0;
    bool taper_near = false, taper_far = false;
    double w = 0.5;
};

double span_fraction(const double* k, int i, double num)
{
    const double span = k[i] - k[i - 1];
    return span > 0.0 ? num / span : 0.5;
}

Stretch side_stretch(const Psurf_Side_Info& s, double a, double b)
{
    // The stored knot vector has n + p - 1 entries, one fewer at each end than the textbook form,
    // so m is its last index. The span ending at knot i is then shaped by poles i - p to i.
    const int p = s.degree, n = s.n, m = n + p - 2;
    const double* k = s.knots;
    const double R = k[m] - k[0], J = 0.05 * R, lo = std::min(a, b), hi = std::max(a, b);
    auto first_above = [&](double x) {
        for (int i = p; i <= m; ++i)
            if (k[i] > x) return i;
        return -1;
    };
    Stretch st;
    st.E = n;
    // An edge covering more than nine tenths of the side moves all its poles without taper.
    if (std::fabs(b - a) > 0.9 * R) return st;
    const int ilo = first_above(lo), ihi = first_above(hi);
    if (std::fabs(a - k[0]) < J || std::fabs(b - k[0]) < J) {
        st.E = ihi >= 0 ? std::min(ihi, n) : n;
        st.taper_far = true;
        // With degree 3, 7 poles and knots 0 0 0 .25 .5 .75 1 1 1, an edge from 0 to 0.6 gives ihi
        // = 5: poles 0 to 4 move and w = (0.6 - 0.5) / 0.25 = 0.4.
        if (ihi >= 1) st.w = span_fraction(k, ihi, hi - k[ihi - 1]);
    } else if (std::fabs(a - k[m]) < J || std::fabs(b - k[m]) < J) {
        st.G = ilo >= 0 ? ilo - p : 0;
        st.taper_near = true;
        if (ilo >= 1) st.w = span_fraction(k, ilo, k[ilo] - lo);
    } else {
        st.G = ilo >= 0 ? ilo - p : 0;
        st.E = ihi >= 0 ? std::min(ihi, n) : n;
    }
    st.G = std::max(st.G, 0);
    return st;
}

} // namespace

int move_psurf_side_to_plane(const Edge_Fix& f, int P, int side, int plane)
{
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(f.block, P, GCO_PSURFACE);
    Psurf_Side_Info s;
    Vec3 N, org;
    const GCO_Edge* edge = fixer_edge(f.block, f.e.edge);
    if (!ps || !edge || !psurf_side_info(ps, side, &s) ||
        !plane_frame(f.block, plane, 1e-5, &N, &org))
        return -1;
    const double H = std::max({f.e.curve_gap1, f.e.curve_gap2, f.e.surface_gap});
    double prm[2];
    // Both vertices are projected before any pole is touched, so a failure here leaves the
    // psurface unchanged.
    for (int k = 0; k < 2; ++k) {
        double V[3], r[9], uv[2] = {0, 0};
        if (!read_vertex(f.block, edge->vertid[k], V) ||
            project_point_to_surface(V, f.block->gco_data, P, 1e-5, 0, 0, r, uv) != 0)
            return -1;
        prm[k] = s.along_u ? uv[0] : uv[1];
    }
    const Stretch st = side_stretch(s, prm[0], prm[1]);
    const int p = std::max(1, static_cast<int>(s.degree));
    // With three lines the neighbour would also be next to the opposite side, so it is dragged
    // only from four lines up.
    const bool drag = lines_across(ps, side) >= 4;
    for (int j = st.G; j < st.E; ++j) {
        double* X = psurf_side_pole(ps, side, j);
        const Vec3 A{X[0] + ps->origin.x - org.x, X[1] + ps->origin.y - org.y,
                     X[2] + ps->origin.z - org.z};
        double K = std::clamp(point_dot(N, A), -2.0 * H, 2.0 * H);
        if (st.taper_near && j < st.G + p) K *= (j + 1 - st.G) * (1.0 - st.w) / p + st.w;
        // For E = 5, p = 3 and w = 0.4 the factors at poles 2, 3 and 4 are 1, 0.8 and 0.6, so the
        // shift fades towards the part of the side beyond the edge.
        if (st.taper_far && j > st.E - p - 1) K *= (1.0 - st.w) * (st.E - j) / p + st.w;
        for (int c = 0; c < 3; ++c) X[c] -= K * N[c];
        if (!drag) continue;
        double* Y = neighbour_pole(ps, side, j);
        const Vec3 B{Y[0] + ps->origin.x - org.x, Y[1] + ps->origin.y - org.y,
                     Y[2] + ps->origin.z - org.z};
        const double d2 = point_dot(N, B);
        // For K = 0.1 a neighbour 0.12 off the plane goes onto it, one 0.3 off shifts by 0.1 like
        // the side pole, and one 0.6 off stays.
        const double by = std::fabs(d2) < 1.25 * std::fabs(K)  ? d2
                          : std::fabs(d2) < 5.0 * std::fabs(K) ? K
                                                               : 0.0;
        for (int c = 0; c < 3; ++c) Y[c] -= by * N[c];
    }
    free_psurface_eval_data(&ps->eval_cache);
    return refit_edge_from_psurf_side(f.block, P, side, f.e);
}
