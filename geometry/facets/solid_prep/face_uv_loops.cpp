/*
 * Tests the edge loops of a solid's faces for crossings in (u,v) and refines the edges that cause
 * them. For one face at a time, the edges' points are flattened into a boundary list, which is
 * searched for crossings within a domain and between two domains. At a crossing, points are first
 * inserted where the face's edges pass close to each other; if that fails, the crossing edges are
 * quartered. Both cures edit the shared edge records and append to the shared work points, so the
 * boundary list is rebuilt at the start of each attempt and a neighbouring face sees the changed
 * edges.
 */
#include "geometry/facets/solid_prep/face_uv_loops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/face_facet_boundary.h"
#include "geometry/facets/facet_params.h"
#include "geometry/facets/solid_prep/edge_facet_points.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "runtime/strings.h"

namespace {

constexpr int kMaxAttempts = 20;
constexpr int kMaxCorrections = 3; // an edge may be refined while its counter stays below this

// Gives the number shown in messages: the stored he_id for a known entity, or the plain id when
// the block does not know it, so that gco_data is not indexed with a bad id.
int curve_source_id(GCO_Block* block, int id)
{
    return block_entity_type(block, id) >= 0 ? block->gco_data[id].he_id : id;
}

// ---- edge arrays of a new point count

// New parameter, index and (u,v) arrays for n points; the old ones are freed on success.
struct Edge_Arrays {
    double* params = nullptr;
    int32_t* ipts = nullptr;
    double* uv = nullptr;
    bool alloc(int n)
    {
        params = static_cast<double*>(facet_calloc(n, sizeof(double)));
        ipts = static_cast<int32_t*>(facet_calloc(n, sizeof(int32_t)));
        // Holds two halves of n (u,v) pairs, one per adjoining face, hence 4 * n doubles.
        uv = static_cast<double*>(facet_calloc(4 * static_cast<size_t>(n), sizeof(double)));
        if (params && ipts && uv) return true;
        // Some of the three may have been allocated; freeing a null pointer does nothing, so one
        // release covers each mix.
        release();
        return false;
    }
    void release()
    {
        std::free(params);
        std::free(ipts);
        std::free(uv);
        params = nullptr;
        ipts = nullptr;
        uv = nullptr;
    }
    // The edge takes the arrays, with its (u,v) end points of both faces kept.
    void install(Solid_Edge_Ogl_Record* e, int n)
    {
        // The offset of the second half depends on the point count, so old and new offsets differ.
        // Going from 3 to 5 points, the second half's first pair moves from 6 to 10 and its last
        // from 10 to 18. Interior pairs are not carried over: the caller must compute them after
        // the install.
        const int old = e->npts;
        for (int k = 0; k < 2; ++k) {
            std::copy(e->uv + 2 * old * k, e->uv + 2 * old * k + 2, uv + 2 * n * k);
            std::copy(e->uv + 2 * old * k + 2 * (old - 1), e->uv + 2 * old * k + 2 * old,
                      uv + 2 * n * k + 2 * (n - 1));
        }
        // The old arrays can go only after the end pairs have been copied out of them.
        std::free(e->params);
        std::free(e->ipts);
        std::free(e->uv);
        e->params = params;
        e->ipts = ipts;
        e->uv = uv;
        e->npts = n;
        // The edge record owns the arrays from here on; clearing the pointers keeps a later
        // release from freeing them.
        params = nullptr;
        ipts = nullptr;
        uv = nullptr;
    }
};

// The edge's points with k new ones in every segment at equal parameter steps.
int subdivide_edge(GCO_Block* block, Solid_Edge_Ogl_Record* e, int k, Fsurf_Work_Arrays* work,
                   const char* failure)
{
    // Each of the n - 1 segments becomes k + 1, plus the closing point: n = 3 and k = 3 give m =
    // 9, with the old points at 0, 4 and 8.
    const int n = e->npts, m = (k + 1) * (n - 1) + 1;
    std::vector<double> t(m), P(3 * static_cast<size_t>(m));
    for (int j = 1; j < n; ++j)
        for (int s = 0; s <= k; ++s)
            t[(j - 1) * (k + 1) + s] =
                e->params[j - 1] + s * (e->params[j] - e->params[j - 1]) / (k + 1);
    // The loop fills each segment without its end, so the last parameter is set here, unrounded.
    t[m - 1] = e->params[n - 1];
    // The edge stores parameters normalised to the curve's range, hence the flag 1;
    // insert_edge_points passes true curve parameters with 0.
    if (eval_curve_pts(block->gco_data, e->curve_id, m, t.data(), 1, P.data()) != 0) {
        print_error_message(failure, source_id_label, curve_source_id(block, e->curve_id));
        return -1;
    }
    Edge_Arrays a;
    // Room is made before the first append; k * n covers the k * (n - 1) points that are added.
    if (grow_boundary_points(work, k * n) != 0 || !a.alloc(m)) return -1;
    for (int i = 0; i < m; ++i) {
        a.params[i] = t[i];
        // Old points keep their index into the work points, so whatever else refers to them still
        // meets the edge there.
        if (i % (k + 1) == 0)
            a.ipts[i] = e->ipts[i / (k + 1)];
        else
            a.ipts[i] = append_work_point(work, P.data() + 3 * i);
    }
    a.install(e, m);
    return 0;
}

} // namespace

// Adds k points to every segment, lets npts2 follow the new count, and recomputes the (u,v) points
// because the subdivision keeps just the end pairs.
int raise_edge_definition(GCO_Block* block, Solid_Edge_Ogl_Record* edge, int k,
                          Fsurf_Work_Arrays* work)
{
    if (subdivide_edge(block, edge, k, work,
                       "  Failure to evaluate curve %s %d to increase edge definition\n") != 0)
        return -1;
    edge->npts2 = edge->npts;
    return calc_edge_uv_points(block, edge, work);
}

// Splits every interval of the u and v grids into four equal steps, so 3 values become 9. A
// direction with two values or fewer, or without an array, stays as it is.
int quarter_face_grid(Face_Ogl_Record* face)
{
    for (int d = 0; d < 2; ++d) {
        // References, so that the new array and count land in the face record itself.
        double*& g = d == 0 ? face->uvals : face->vvals;
        int32_t& n = d == 0 ? face->nuvals : face->nvvals;
        if (n <= 2 || g == nullptr) continue;
        const int m = 4 * (n - 1) + 1;
        double* q = static_cast<double*>(facet_malloc(sizeof(double) * m));
        if (q == nullptr) return -1;
        for (int i = 0; i + 1 < n; ++i)
            for (int s = 0; s < 4; ++s) q[4 * i + s] = g[i] + s * (g[i + 1] - g[i]) / 4.0;
        q[m - 1] = g[n - 1];
        std::free(g);
        g = q;
        n = m;
    }
    return 0;
}

// Returns 0 for a counter-clockwise polygon and -1 for a clockwise, empty or zero-area one. The
// sum is minus twice the signed area: the unit square (0,0), (1,0), (1,1), (0,1) gives -2 and so
// 0. The closing segment is included, so the first point must not be repeated at the end.
int check_boundary_rotation(const double* uv, int n)
{
    if (n <= 0) return -1;
    double sum = 0.0;
    for (int i = 0; i < n; ++i) {
        const double* a = uv + 2 * (i == 0 ? n - 1 : i - 1);
        const double* b = uv + 2 * i;
        sum += (b[0] - a[0]) * (b[1] + a[1]);
    }
    return sum < 0.0 ? 0 : -1;
}

// Compares each segment of one closed polygon with each of the other and stops at the first hit.
// The results are the indices of the segments' start points; the closing segment is tested first
// and reported as na - 1 or nb - 1. Without a crossing, *ia and *ib are not set.
bool find_polygon_pair_crossing(const double* a, int na, const double* b, int nb, int* ia, int* ib)
{
    for (int i = 0; i < na; ++i) {
        const int pi = i == 0 ? na - 1 : i - 1;
        for (int j = 0; j < nb; ++j) {
            const int pj = j == 0 ? nb - 1 : j - 1;
            double s;
            if (!uv_segments_cross(a + 2 * pi, a + 2 * i, b + 2 * pj, b + 2 * j, &s)) continue;
            *ia = pi;
            *ib = pj;
            return true;
        }
    }
    return false;
}

int segment_crossing_point3d(const double* P0, const double* P1, const double* P2, const double* P3,
                             double* out)
{
    // A usable default: on each failure below, out still holds the start of the first segment.
    std::copy(P0, P0 + 3, out);
    Vec3 d1{P1[0] - P0[0], P1[1] - P0[1], P1[2] - P0[2]};
    Vec3 d2{P3[0] - P2[0], P3[1] - P2[1], P3[2] - P2[2]}, c1, c2;
    if (vec_normalise(&d1) != 0 || vec_normalise(&d2) != 0) return -1;
    // c1 is normal to both directions and c2 lies across d1 in their common plane. Nearly parallel
    // segments have no usable normal and fail here.
    if (vec_cross_unit(d1, d2, &c1, 1e-4) != 0 || vec_cross_unit(c1, d1, &c2, 1e-4) != 0) return -1;
    const Vec3 w2{P2[0] - P0[0], P2[1] - P0[1], P2[2] - P0[2]};
    const Vec3 w3{P3[0] - P0[0], P3[1] - P0[1], P3[2] - P0[2]};
    // a and b are the positions of P2 and P3 along the first line, h is the height of P2 off it,
    // and l is the change in height from P2 to P3.
    const double a = point_dot(w2, d1), b = point_dot(w3, d1), h = point_dot(w2, c2);
    const double l = point_dot(w3, c2) - h;
    if (std::fabs(l) < 1e-4) return -1;
    // The place along the first line where the second reaches height zero. With P0 (0,0,0), P1
    // (4,0,0), P2 (1,-1,0) and P3 (3,1,0): a = 1, b = 3, h = -1, l = 2, so t = 2 and the point is
    // (2,0,0). The result is not limited to the segment's length.
    const double t = a - (b - a) * h / l;
    for (int c = 0; c < 3; ++c) out[c] = P0[c] + t * d1[c];
    return 0;
}

namespace {

// ---- one face under test

// The boundary point list of a face: per domain, per edge (walked as sort_face_boundary_edges
// gives it), its points but the final one.
struct Boundary_List {
    std::vector<Boundary_Edge> edges;
    std::vector<double> uv;
    // Index of each point in the work points, parallel to the pairs in uv.
    std::vector<int> numbers;
    // Readers take the absolute value to get a start position, and the sign to tell where a new
    // domain begins.
    std::vector<int> first; // per edge; negated for the first edge of a later domain
    std::vector<int> domain_first, domain_count; // point ranges of the domains
    int size() const { return static_cast<int>(numbers.size()); }
};

struct Face_Work {
    GCO_Block* block;
    Face_Ogl_Record* faces;
    int nfaces;
    Solid_Edge_Ogl_Record* edges;
    Fsurf_Work_Arrays* work;
    int fi;
    // How often each edge position of the boundary list has been named in a crossing; kept across
    // the attempts on one face.
    std::vector<int> counters;
    Boundary_List list;
    // A 3D point at the latest crossing found, kept for the failure report.
    double problem[3] = {0, 0, 0};
    Face_Ogl_Record& face() { return faces[fi]; }
};

// The half of the edge's (u,v) array that belongs to face fi. An edge with this face on both sides
// gives 0.
int face_side(const Solid_Edge_Ogl_Record& e, int fi)
{
    return e.face_index[0] == fi ? 0 : 1;
}

bool build_face_boundary_points(Face_Work& w)
{
    Face_Ogl_Record& f = w.face();
    const int K = face_record_edge_count(&f);
    Boundary_List& L = w.list;
    L = Boundary_List{};
    // At least one entry, so that a valid pointer is passed even for a face without edges.
    L.edges.resize(std::max(K, 1));
    if (sort_face_boundary_edges(&f, w.fi, K, w.edges, L.edges.data()) != 0) return false;
    L.edges.resize(K);
    // o is the position of the domain's first edge; it advances by the count of domain d before d
    // itself steps on.
    for (int d = 0, o = 0; d < f.ndom; o += f.nedges[d++]) {
        L.domain_first.push_back(L.size());
        for (int k = 0; k < f.nedges[d]; ++k) {
            const Boundary_Edge& b = L.edges[o + k];
            const Solid_Edge_Ogl_Record& e = w.edges[b.edge];
            L.first.push_back(d > 0 && k == 0 ? -L.size() : L.size());
            // The final point is left out because the next edge of the loop starts with it.
            for (int t = 0; t < e.npts - 1; ++t) {
                const int i = b.first + b.direction * t;
                L.uv.push_back(e.uv[b.uv_offset + 2 * i]);
                L.uv.push_back(e.uv[b.uv_offset + 2 * i + 1]);
                L.numbers.push_back(e.ipts[i]);
            }
        }
        L.domain_count.push_back(L.size() - L.domain_first.back());
    }
    return true;
}

// The last edge that starts at or before point p. With starts 0, 4 and -7, point 5 belongs to edge
// 1 and point 8 to edge 2.
int find_boundary_point_edges(const Boundary_List& L, int p)
{
    const int n = static_cast<int>(L.first.size());
    for (int e = 1; e < n; ++e)
        if (std::abs(L.first[e]) > p) return e - 1;
    return n - 1;
}

// Counts the negated starts up to edge e, which makes two edges of one domain give the same
// number.
int count_domain_starts(const Boundary_List& L, int e)
{
    int d = 0;
    for (int k = 1; k <= e && k < static_cast<int>(L.first.size()); ++k)
        if (L.first[k] < 0) ++d;
    return d;
}

// The grid of a face that has none, at a fraction of the tolerance (planes get none here).
int grid_if_missing(Face_Work& w, int fi, double tol)
{
    // An edge without a second face in the list is no error; there is just no grid to make.
    if (fi < 0 || fi >= w.nfaces) return 0;
    Face_Ogl_Record& f = w.faces[fi];
    if (f.surface_type == GCO_PLANE || f.nuvals > 0) return 0;
    return define_curved_face_uv_grid(w.block, fi, w.faces, tol);
}

int other_face(const Solid_Edge_Ogl_Record& e, int fi)
{
    return e.face_index[0] == fi ? e.face_index[1] : e.face_index[0];
}

// ---- (u,v) of inserted points by projection

int project_face_uv(Face_Work& w, Solid_Edge_Ogl_Record* e, int k)
{
    // Computes the interior (u,v) points of side k from the edge's curve in the face, then
    // corrects each by projecting the 3D point onto the surface. The end pairs are left untouched.
    GCO_Face* face = block_face(w.block, e->faces[k]);
    const int n = e->npts, pos = e->positions[k];
    const bool have = face != nullptr && pos >= 0 && pos < face_entry_total(face) &&
                      face->edgecurve != nullptr && face->edgecurve[pos] != nullptr;
    const double T0 = e->params[0], Tn = e->params[n - 1];
    const double first = e->tpt[2 * k], second = e->tpt[2 * k + 1];
    std::vector<double> F(n), C(3 * static_cast<size_t>(n));
    // Maps the edge's parameters linearly to the range in tpt: parameters 0 to 1 with a range of 2
    // to 4 turn 0.25 into 2.5. An edge whose first and last parameters are equal takes the first
    // value throughout, which avoids dividing by zero.
    for (int i = 0; i < n; ++i)
        F[i] = Tn != T0 ? (e->params[i] - T0) / (Tn - T0) * (second - first) + first : first;
    if (!have || eval_pcurve_pts(face->edgecurve[pos], n, F.data(), 0, C.data()) != 0) {
        print_error_message("Error in calculating edge uv points on edge curve block %d\n", pos);
        return -1;
    }
    double* half = e->uv + 2 * static_cast<size_t>(n) * k;
    for (int i = 1; i <= n - 2; ++i) {
        // The curve's (u,v) goes in as the starting value of the projection, and the result comes
        // back in the same array.
        double uv[2] = {C[3 * i], C[3 * i + 1]}, result[9];
        if (project_point_to_surface(w.work->points + 3 * e->ipts[i], w.block->gco_data,
                                     face->surfid, 1e-6, 1, 1, result, uv) != 0) {
            print_error_message("Error in evaluation of surface normal for added point");
            print_error_message(" on surface %s %d\n", source_id_label,
                                curve_source_id(w.block, face->surfid));
            return -1;
        }
        half[2 * i] = uv[0];
        half[2 * i + 1] = uv[1];
    }
    return fix_edge_points_to_plane(w.block, face->surfid, *e, w.work);
}

int project_edge_uv_points(Face_Work& w, Solid_Edge_Ogl_Record* e)
{
    for (int k = 0; k < 2; ++k)
        if (e->faces[k] >= 0 && project_face_uv(w, e, k) != 0) return -1;
    return 0;
}

// New points at the curve parameters t (ascending), each between two old points at least 1e-4
// (normalised) from both.
int insert_edge_points(Face_Work& w, int edge, std::vector<double>& t)
{
    Solid_Edge_Ogl_Record* e = &w.edges[edge];
    const int m = static_cast<int>(t.size()), n = e->npts;
    std::vector<double> P(3 * static_cast<size_t>(m));
    double t0, t1;
    if (grow_boundary_points(w.work, m) != 0) return -1;
    if (eval_curve_pts(w.block->gco_data, e->curve_id, m, t.data(), 0, P.data()) != 0) {
        print_error_message("  Failure to evaluate curve %s %d to correct overlapping edge\n",
                            source_id_label, curve_source_id(w.block, e->curve_id));
        return -1;
    }
    if (curve_param_range(w.block->gco_data, e->curve_id, &t0, &t1) != 0) {
        print_error_message("  Failure to get curve %s %d extents\n", source_id_label,
                            curve_source_id(w.block, e->curve_id));
        return -1;
    }
    // The parameters are divided by this length below.
    if (t1 - t0 < 1e-6) {
        print_error_message("  Degenerate curve %s %d extents\n", source_id_label,
                            curve_source_id(w.block, e->curve_id));
        return -1;
    }
    std::vector<double> params{e->params[0]};
    std::vector<int> ipts{e->ipts[0]};
    int j = 0;
    for (int i = 1; i < n; ++i) {
        // Merges the sorted new parameters into the old ones, so t must be ascending.
        for (; j < m && (t[j] - t0) / (t1 - t0) < e->params[i]; ++j) {
            const double u = (t[j] - t0) / (t1 - t0);
            // params.back() may be an old point or one just inserted, so new points also keep
            // apart from each other. With old points 0, 0.5 and 1, the values 0.2, 0.20005,
            // 0.49995 and 0.7 leave 0, 0.2, 0.5, 0.7 and 1.
            if (!(e->params[i] - u > 1e-4 && u - params.back() > 1e-4)) continue;
            const int index = append_work_point(w.work, P.data() + 3 * j);
            if (index < 0) return -1;
            params.push_back(u);
            ipts.push_back(index);
        }
        params.push_back(e->params[i]);
        ipts.push_back(e->ipts[i]);
    }
    const int count = static_cast<int>(params.size());
    if (count > n) {
        Edge_Arrays a;
        if (!a.alloc(count)) return -1;
        std::copy(params.begin(), params.end(), a.params);
        std::copy(ipts.begin(), ipts.end(), a.ipts);
        a.install(e, count);
    }
    // Needed after an install, which keeps just the end pairs; it also runs when no point was
    // close enough to be kept.
    if (project_edge_uv_points(w, e) != 0) return -1;
    const double quarter = 0.25 * surf_facet_tol;
    if (grid_if_missing(w, other_face(*e, w.fi), quarter) != 0) return -1;
    return grid_if_missing(w, w.fi, quarter);
}

// Inserts into the face's edges the points of its other edges that pass within the tolerance.
int add_edge_points_near_edges(Face_Work& w, int attempt)
{
    const Boundary_List& L = w.list;
    const int K = static_cast<int>(L.edges.size());
    std::vector<double> lo(K), hi(K);
    std::vector<std::vector<double>> noted(K);
    for (int l = 0; l < K; ++l)
        if (curve_param_range(w.block->gco_data, w.edges[L.edges[l].edge].curve_id, &lo[l],
                              &hi[l]) != 0)
            lo[l] = hi[l] = 0.0;
    Face_Ogl_Record& f = w.face();
    for (int d = 0, o = 0; d < f.ndom; o += f.nedges[d++])
        for (int k = 0; k < f.nedges[d]; ++k) {
            // The edge before this one in the same domain, wrapping round: for the first of three
            // edges it is the third.
            const int e = o + k, prev = o + (k - 1 + f.nedges[d]) % f.nedges[d];
            const Boundary_Edge& b = L.edges[e];
            const Solid_Edge_Ogl_Record& er = w.edges[b.edge];
            // An earlier crossing of this attempt may have put points into the edge since its
            // walk was sorted: its first point is taken from the count it has now.
            const int first = b.direction == 1 ? 0 : er.npts - 1;
            for (int t = 0; t < er.npts - 1; ++t) {
                const double* P = w.work->points + 3 * er.ipts[first + b.direction * t];
                for (int l = 0; l < K; ++l) {
                    // A point trivially lies on its own edge, and the first point of an edge is
                    // also the end of the previous one; noting either would insert points for no
                    // reason.
                    if (l == e || (t == 0 && l == prev)) continue;
                    double pt[3], par, dist;
                    if (project_point_to_curve(w.block->gco_data, w.edges[L.edges[l].edge].curve_id,
                                               P, pt, &par, &dist) != 0)
                        continue;
                    if (par >= lo[l] && par <= hi[l] && dist < surf_facet_tol)
                        noted[l].push_back(par);
                }
            }
        }
    // Insertion waits until all points have been tested, since it changes the point arrays the
    // walk above reads.
    for (int l = 0; l < K; ++l) {
        if (!noted[l].empty()) {
            // insert_edge_points relies on ascending order.
            sort_doubles(noted[l].data(), static_cast<int>(noted[l].size()));
            if (insert_edge_points(w, L.edges[l].edge, noted[l]) != 0) {
                print_error_message("Error in fsol edge add\n");
                return -1;
            }
        } else if (attempt == 0) {
            project_edge_uv_points(w, &w.edges[L.edges[l].edge]);
        }
    }
    return 0;
}

// ---- quartering

int quarter_edge_segments(Face_Work& w, int edge)
{
    // Puts three new points into each segment, then makes the grids of both adjoining curved faces
    // finer to match. Unlike raise_edge_definition it leaves npts2 at its earlier value.
    Solid_Edge_Ogl_Record* e = &w.edges[edge];
    const int npts2 = e->npts2;
    if (subdivide_edge(w.block, e, 3, w.work,
                       "  Failure to evaluate curve %s %d to correct overlapping edge\n") != 0)
        return -1;
    e->npts2 = npts2;
    if (calc_edge_uv_points(w.block, e, w.work) != 0) return -1;
    for (int fi : {other_face(*e, w.fi), w.fi}) {
        if (fi < 0 || fi >= w.nfaces || w.faces[fi].surface_type == GCO_PLANE) continue;
        if (w.faces[fi].nuvals > 0) {
            if (quarter_face_grid(&w.faces[fi]) != 0) return -1;
        } else if (define_curved_face_uv_grid(w.block, fi, w.faces, surf_facet_tol / 16.0) != 0) {
            return -1;
        }
    }
    return 0;
}

void refine_crossing_edges(Face_Work& w, int p1, int p2, int E1, int E2, bool may1, bool may2,
                           int attempt)
{
    const Boundary_List& L = w.list;
    // When neighbours of one domain cross on the first attempt, refining the one whose segment
    // touches their common point may be enough. With the junction at point 7, a crossing on
    // segment 6 quarters just E1, and one on segments 4 and 7 just E2. Other cases fall through to
    // both edges.
    if (attempt == 0 && may1 && may2 && E2 == E1 + 1 &&
        count_domain_starts(L, E1) == count_domain_starts(L, E2)) {
        const int junction = std::abs(L.first[E2]);
        if (p1 == junction - 1) {
            quarter_edge_segments(w, L.edges[E1].edge);
            return;
        }
        if (p2 == junction) {
            quarter_edge_segments(w, L.edges[E2].edge);
            return;
        }
    }
    if (may1) quarter_edge_segments(w, L.edges[E1].edge);
    // An edge that crosses itself is quartered once, not twice.
    if (may2 && E2 != E1) quarter_edge_segments(w, L.edges[E2].edge);
}

int correct_overlapping_edges(Face_Work& w, int p1, int p2, int attempt)
{
    const int E1 = find_boundary_point_edges(w.list, p1),
              E2 = find_boundary_point_edges(w.list, p2);
    // Counted before the test: an edge passes at counts 1 and 2 and is refused at 3, so it is
    // quartered at most twice, to 16 times its segments. The correction is refused outright only
    // when neither edge may be refined any more.
    ++w.counters[E1];
    if (E2 != E1) ++w.counters[E2];
    const bool may1 = w.counters[E1] < kMaxCorrections, may2 = w.counters[E2] < kMaxCorrections;
    if (!may1 && !may2) return -1;
    refine_crossing_edges(w, p1, p2, E1, E2, may1, may2, attempt);
    return 0;
}

// ---- surfaces of revolution

int srev_edge_strays(Face_Work& w, const Solid_Edge_Ogl_Record& e, const GCO_Srev* srev,
                     bool* strays)
{
    // npts2 is used when set, but never beyond the points that exist.
    const int n = std::min(e.npts2 > 0 ? e.npts2 : e.npts, e.npts);
    const double* half = e.uv + 2 * static_cast<size_t>(e.npts) * face_side(e, w.fi);
    const double tol = surf_facet_tol;
    for (int k = 1; k < n; ++k) {
        // Evaluates the surface at the (u,v) midpoint of each segment and compares it with the 3D
        // chord.
        const double mid[2] = {0.5 * (half[2 * k - 2] + half[2 * k]),
                               0.5 * (half[2 * k - 1] + half[2 * k + 1])};
        double S[3], foot[3], s, d;
        if (eval_srev_pts(srev, 1, mid, S) != 0) {
            print_error_message("Error in evaluation of srev check point\n");
            return -1;
        }
        const double* A = w.work->points + 3 * e.ipts[k - 1];
        const double* B = w.work->points + 3 * e.ipts[k];
        double d2 = 0.0;
        for (int c = 0; c < 3; ++c)
            d2 += (S[c] - 0.5 * (A[c] + B[c])) * (S[c] - 0.5 * (A[c] + B[c]));
        project_point_to_segment(A, B, S, 3, foot, &s, &d);
        // Both distances must be large. A surface point far from the chord's midpoint but close to
        // the chord is merely shifted along it, which is no reason to refine.
        if (d2 > 2.0 * tol * tol && d > 1.5 * tol) {
            *strays = true;
            return 0;
        }
    }
    return 0;
}

// New points per segment, fewer the more points an edge has. With all points counted, 2 become 11,
// 3 become 13, 9 become 33 and 24 become 47.
int raise_count(int n)
{
    if (n <= 2) return 9;
    if (n == 3) return 5;
    if (n <= 9) return 3;
    if (n <= 15) return 2;
    return 1;
}

// One straying edge is enough to raise all edges of the face, except those with 25 points or more
// and those on a GCO_STRING curve. The face's own grid is made, if missing, even when nothing
// strays.
int refine_srev_face_edges(Face_Work& w)
{
    Face_Ogl_Record& f = w.face();
    const GCO_Srev* srev = static_cast<GCO_Srev*>(block_record(w.block, f.surfid, GCO_SREVOLUTION));
    const int K = face_record_edge_count(&f);
    bool strays = false;
    for (int i = 0; srev != nullptr && i < K && !strays; ++i)
        if (srev_edge_strays(w, w.edges[f.edge_list[K + i]], srev, &strays) != 0) return -1;
    for (int i = 0; strays && i < K; ++i) {
        Solid_Edge_Ogl_Record* e = &w.edges[f.edge_list[K + i]];
        const int n = e->npts2 > 0 ? e->npts2 : e->npts;
        if (n >= 25 || block_entity_type(w.block, e->curve_id) == GCO_STRING) continue;
        if (raise_edge_definition(w.block, e, raise_count(n), w.work) != 0) return -1;
        if (grid_if_missing(w, other_face(*e, w.fi), surf_facet_tol) != 0) return -1;
    }
    return grid_if_missing(w, w.fi, surf_facet_tol);
}

// ---- the attempts

bool share_point(const Boundary_List& L, int i1, int e1, int i2, int e2)
{
    const int a = L.numbers[i1], b = L.numbers[e1], c = L.numbers[i2], d = L.numbers[e2];
    return a == c || a == d || b == c || b == d;
}

// One crossing: points inserted near it, else the crossing edges refined. true when the attempt
// made a correction; *refused when the correction was refused.
bool handle_crossing(Face_Work& w, int i1, int i2, int attempt, bool* refused)
{
    if (add_edge_points_near_edges(w, attempt) == 0) return false;
    // A refusal also returns true: process_face then leaves its loop with the face still marked as
    // crossing and reports it.
    if (correct_overlapping_edges(w, i1, i2, attempt) != 0) *refused = true;
    return true;
}

bool check_domains(Face_Work& w, int attempt, bool* refused)
{
    Boundary_List& L = w.list;
    bool corrected = false;
    for (size_t d = 0; d < L.domain_first.size(); ++d) {
        const int f = L.domain_first[d], n = L.domain_count[d];
        int a, b;
        if (find_polygon_self_intersection(L.uv.data() + 2 * f, n, &a, &b) != 0) {
            const int i1 = f + a, i2 = f + b;
            // The end of the domain's last segment is its first point: with f = 10, n = 5 and a =
            // 4, i1 is 14 and e1 is 10.
            const int e1 = a + 1 < n ? i1 + 1 : f, e2 = b + 1 < n ? i2 + 1 : f;
            if (share_point(L, i1, e1, i2, e2)) continue;
            std::copy(w.work->points + 3 * L.numbers[i1], w.work->points + 3 * L.numbers[i1] + 3,
                      w.problem);
            // The call stands first so that an earlier correction cannot short-circuit it and
            // leave this crossing untreated.
            corrected = handle_crossing(w, i1, i2, attempt, refused) || corrected;
            continue;
        }
        // With two points or more per edge, equal counts mean that every edge is a single segment;
        // rotation is tested just for such coarse faces.
        if (L.size() != static_cast<int>(L.edges.size()) ||
            check_boundary_rotation(L.uv.data(), L.size()) == 0)
            continue;
        if (add_edge_points_near_edges(w, attempt) != 0) {
            print_warn_message("Warning for face with incorrect rotation\n");
            print_warn_message("Attempt to correct edge definition has failed on ");
            print_warn_message("surface with %s %d\n", source_id_label,
                               curve_source_id(w.block, w.face().surfid));
        }
    }
    return corrected;
}

bool check_domain_pairs(Face_Work& w, int attempt, bool* refused)
{
    Boundary_List& L = w.list;
    bool corrected = false;
    const int nd = static_cast<int>(L.domain_first.size());
    for (int d1 = 0; d1 < nd; ++d1)
        for (int d2 = d1 + 1; d2 < nd; ++d2) {
            const int f1 = L.domain_first[d1], f2 = L.domain_first[d2];
            const int n1 = L.domain_count[d1], n2 = L.domain_count[d2];
            int a, b;
            if (!find_polygon_pair_crossing(L.uv.data() + 2 * f1, n1, L.uv.data() + 2 * f2, n2, &a,
                                            &b))
                continue;
            // Read afresh for each pair, since handling an earlier crossing may have grown the
            // work points.
            const double* pts = w.work->points;
            // A failure needs no check, because the problem point then holds the start of the
            // first crossing segment.
            segment_crossing_point3d(
                pts + 3 * L.numbers[f1 + a], pts + 3 * L.numbers[f1 + (a + 1) % n1],
                pts + 3 * L.numbers[f2 + b], pts + 3 * L.numbers[f2 + (b + 1) % n2], w.problem);
            corrected = handle_crossing(w, f1 + a, f2 + b, attempt, refused) || corrected;
        }
    return corrected;
}

void report_face_failure(Face_Work& w)
{
    print_error_message("  Error in creating non-overlapping boundary for face");
    print_error_message(" on surface with %s %d\n", short_source_id_label(),
                        curve_source_id(w.block, w.face().surfid));
    print_error_message("  Coords of point on problem boundary x %f y %f z %f\n \n", w.problem[0],
                        w.problem[1], w.problem[2]);
    print_error_message("Solid not processed\n");
}

// 1 when the face's loops are valid, 0 when they still cross, -1 when its edges cannot be walked.
int process_face(Face_Work& w)
{
    // Runs before the first boundary list is built, so that the list already contains the raised
    // edges.
    if (w.face().surface_type == GCO_SREVOLUTION) refine_srev_face_edges(w);
    w.counters.assign(face_record_edge_count(&w.face()), 0);
    bool corrected = true, refused = false;
    for (int attempt = 0; attempt < kMaxAttempts && corrected && !refused; ++attempt) {
        if (!build_face_boundary_points(w)) return -1;
        corrected = check_domains(w, attempt, &refused);
        // As above, the pair test comes first in the expression so that it runs even when
        // check_domains has made a correction.
        corrected = check_domain_pairs(w, attempt, &refused) || corrected;
    }
    // Still set here means that the attempts ran out or a correction was refused.
    if (!corrected) return 1;
    report_face_failure(w);
    return 0;
}

} // namespace

// A face whose loops still cross does not stop the run, so that later faces are processed and
// reported too; the result is then -1. A face whose edges cannot be walked ends it at once.
int create_face_uv_boundaries(GCO_Block* block, Face_Ogl_Record* faces, int nfaces,
                              Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work)
{
    bool failed = false;
    for (int fi = 0; fi < nfaces; ++fi) {
        Face_Work w{block, faces, nfaces, edges, work, fi, {}, {}};
        const int rc = process_face(w);
        if (rc < 0) return -1;
        failed = failed || rc == 0;
    }
    return failed ? -1 : 0;
}
