// Plane faces and faces of two edges, and the helpers every definition shares.
#include "catia4/write/conversion/facetted_solids/face_facets.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "catia4/write/conversion/facetted_solids/face_edge_walks.h"
#include "catia4/write/conversion/facetted_solids/facet_primitives.h"
#include "catia4/write/conversion/facetted_solids/grid_facets.h"
#include "catia4/write/conversion_keywords.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/base_surface/face_boundary_gather.h"
#include "geometry/facets/base_surface/facet_grid_crossings.h"
#include "geometry/facets/facet_params.h"
#include "maths/vecmath.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

// The walks keep pointers into `edges`, so that array must stay in place while they are used. On
// failure `out` is left as it was.
bool face_edge_walks(const Face_Ogl_Record* face, int face_index,
                     const Solid_Edge_Ogl_Record* edges, std::vector<Edge_Walk>* out)
{
    const int K = face_record_edge_count(face);
    // At least one element, so that be.data() is a real address even for a face with no edges.
    std::vector<Boundary_Edge> be(std::max(K, 1));
    if (sort_face_boundary_edges(face, face_index, K, edges, be.data()) != 0) return false;
    out->clear();
    for (int k = 0; k < K; ++k) out->push_back(Edge_Walk{&edges[be[k].edge], be[k]});
    return true;
}

int add_surface_points_catia(GCO_Block* block, int surfid, int n, const double* uv, int growth,
                             int* ids, Fsurf_Work_Arrays* work)
{
    if (n <= 0) return 0;
    // The points are evaluated into a local buffer first, so a failed evaluation leaves the facet
    // data unchanged.
    std::vector<double> P(3 * static_cast<size_t>(n));
    if (eval_surface_pts(block->gco_data, surfid, n, uv, P.data()) != 0) {
        // The message names the surface by its he_id when surfid is a valid index, and otherwise
        // shows surfid itself rather than reading outside the block.
        const int he =
            surfid >= 0 && surfid < block->num_ents ? block->gco_data[surfid].he_id : surfid;
        print_error_message("  Error in calculating points on surface %s %d\n",
                            catia_source_id_label(), he);
        return -1;
    }
    // A caller without the growth flag made the room itself; making it here again costs nothing
    // then, and keeps an undersized estimate from writing past the points.
    (void)growth;
    if (grow_boundary_points(work, n) != 0) return -1;
    for (int k = 0; k < n; ++k) {
        // New ids continue from the current count: with 100 points present, three new ones become
        // 100, 101 and 102. npts moves on only after all are copied, as the ids are computed from
        // its old value.
        ids[k] = work->npts + k;
        std::copy(P.begin() + 3 * k, P.begin() + 3 * k + 3, work->points + 3 * (long)ids[k]);
    }
    work->npts += n;
    return 0;
}

// Distances are summed first and then divided by the total. The points (0,0), (3,4), (3,9) give 0,
// 5, 10 and so 0, 0.5, 1. A single point ends with parameter 1, as the last assignment overrides
// the first.
void chord_length_params_2d(const double* uv, double* params, int n)
{
    if (n <= 0) return;
    params[0] = 0.0;
    for (int k = 1; k < n; ++k)
        params[k] =
            params[k - 1] + std::hypot(uv[2 * k] - uv[2 * k - 2], uv[2 * k + 1] - uv[2 * k - 1]);
    const double total = params[n - 1];
    // When all points coincide the total is 0, and the even spacing k / (n - 1) takes the place of
    // a division by zero.
    for (int k = 1; k < n; ++k)
        params[k] = total > 0.0 ? params[k] / total : static_cast<double>(k) / (n - 1);
    params[n - 1] = 1.0;
}

// ---- plane faces

namespace {

int face_he_id(GCO_Block* block, const Face_Ogl_Record* face)
{
    const int id = face_record_face_id(block, face);
    return id >= 0 ? block->gco_data[id].he_id : -1;
}

// +1 when the edge's parameter range on this face increases, else -1.
int parameter_direction(const Solid_Edge_Ogl_Record& e, int face_index, bool second_use)
{
    // An edge record holds a parameter range for each of its two uses, tpt[0..1] and tpt[2..3]. An
    // edge that the same face uses twice would match side 0 both times, so second_use sends its
    // later occurrence to side 1.
    const int side = e.face_index[0] == face_index && !second_use ? 0 : 1;
    return e.tpt[2 * side + 1] > e.tpt[2 * side] ? 1 : -1;
}

// What the loops of one plane face share while their points are gathered. `printed` counts the ids
// written for the current loop and serves only the line breaks of the diagnostics.
struct Plane_Loop {
    GCO_Block* block;
    const Face_Ogl_Record* face;
    int face_index;
    const Solid_Edge_Ogl_Record* edges;
    bool diags;
    int printed = 0;
};

void print_loop_id(Plane_Loop& p, int id)
{
    if (!p.diags) return;
    print_info_message(" %d ", id);
    ++p.printed;
    // Breaks the line after 7 ids and then after every further 11, at 18, 29 and so on.
    if (p.printed == 7 || (p.printed > 7 && (p.printed - 7) % 11 == 0)) print_info_message("\n");
}

// The catia ids of one loop of edges (positions first .. first + m - 1 of the edge list)
// appended to list. -1 when two edges share no end point.
int plane_loop_points(Plane_Loop& p, int first, int m, std::vector<int32_t>* list)
{
    const int K = face_record_edge_count(p.face);
    // The edge list has two halves of K entries. The second holds the indices into the solid's
    // edge records, while the first is used here only for the error message.
    const int32_t* solid = p.face->edge_list + K;
    int32_t d_prev = 1;
    for (int k = 0; k < m; ++k) {
        const int se = solid[first + k];
        // The search covers the face's whole list up to this position, not just this loop, so an
        // edge whose first use lies in an earlier loop is recognised too.
        const bool second_use = std::find(solid, solid + first + k, se) != solid + first + k;
        const int t = parameter_direction(p.edges[se], p.face_index, second_use);
        // The first edge is matched against its successor (itself in a loop of one edge) and takes
        // da. Later edges are matched against their predecessor, whose direction is already
        // settled in d_prev, and take db.
        int32_t da = k == 0 ? t : d_prev, db = 0, d = 0;
        const int a = k == 0 ? se : solid[first + k - 1];
        const int b = k == 0 ? solid[first + (m > 1 ? 1 : 0)] : se;
        if (match_edge_directions(p.edges, a, b, &da, &db) != 0) {
            print_error_message("Error on boundary - constituent edges non-continuous- face %s ",
                                catia_source_id_label());
            print_error_message("  at edge %d\n", p.face->edge_list[first + k]);
            return -1;
        }
        d = k == 0 ? da : db;
        if (d != t) {
            // Two edges that form a loop share both end points, and a single edge meets itself, so
            // matching ends cannot settle the direction and the parameter range decides. From
            // three edges on the matched direction stands, and a disagreement is only reported.
            if (m < 3)
                d = t;
            else
                print_info_message("Edge direction inconsistency edge - face %s %d \n",
                                   catia_source_id_label(), face_he_id(p.block, p.face));
        }
        d_prev = d;
        const Solid_Edge_Ogl_Record& e = p.edges[se];
        // Each edge leaves out its last point, which the next edge supplies as its first. An edge
        // of 4 points walked backwards gives positions 3, 2, 1.
        for (int j = 0; j + 1 < e.npts; ++j) {
            const int id = e.ipts[d > 0 ? j : e.npts - 1 - j];
            list->push_back(id);
            print_loop_id(p, id);
        }
    }
    return 0;
}

} // namespace

// All loops of the face go into one facet whose normal is the unit cross product of the plane's
// two vectors. The facet is counted only once its loop list is allocated, so the failure returns
// leave the number of facets unchanged.
int facet_plane_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                           const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work)
{
    if (grow_facet_list(work, 1) != 0) return -1;
    const auto* plane = static_cast<const GCO_Plane*>(block_record(block, face->surfid, GCO_PLANE));
    Vec3 n;
    if (plane == nullptr || vec_cross_unit(plane->uvec, plane->vvec, &n, 0.001) != 0) return -1;
    const int K = face_record_edge_count(face);
    const bool diags = solid_diags != 0;
    long s = 0;
    if (diags) print_info_message("facet plane edges ");
    for (int k = 0; k < K; ++k) {
        s += edges[face->edge_list[K + k]].npts - 1;
        if (!diags) continue;
        print_info_message(" %d ", face->edge_list[K + k]);
        if ((k + 1) % 21 == 0) print_info_message("\n");
    }
    if (diags) print_info_message("\ncurve points\n");
    // s is the number of points all loops will give together. Fewer than three cannot bound an
    // area, so the face yields no facet and still counts as success.
    if (s <= 2) return 0;
    std::vector<int32_t> list;
    list.reserve(s + face->ndom);
    Plane_Loop p{block, face, face_index, edges, diags};
    for (int d = 0, first = 0; d < face->ndom; first += face->nedges[d++]) {
        const size_t slot = list.size();
        // Holds the place of the loop's point count, known only after its edges are walked. A
        // square with a triangular hole gives 4, a, b, c, d, 3, e, f, g.
        list.push_back(0);
        p.printed = 0;
        if (plane_loop_points(p, first, face->nedges[d], &list) != 0) return -1;
        list[slot] = static_cast<int32_t>(list.size() - slot - 1);
        if (diags) print_info_message("\n");
        // Only the ids after the count are reversed. The normal is negated below for the same
        // sense, so circulation and normal keep agreeing.
        if (face->dirn < 0) std::reverse(list.begin() + slot + 1, list.end());
    }
    // The facet takes over this block, and taking back a facet frees it.
    auto* loops = static_cast<int32_t*>(facet_malloc(sizeof(int32_t) * list.size()));
    if (loops == nullptr) return -1;
    std::copy(list.begin(), list.end(), loops);
    Ogl_Work_Facet& f = work->facets[work->nfacets++];
    const double sign = face->dirn < 0 ? -1.0 : 1.0;
    f.normal[0] = sign * n.x, f.normal[1] = sign * n.y, f.normal[2] = sign * n.z;
    f.nloops = face->ndom;
    f.loops = loops;
    return 0;
}

// ---- two-edge faces

namespace {

// The squared distance, which is enough for comparing lengths. The caller takes the root of a
// ratio where it needs one.
double distance2(const Fsurf_Work_Arrays* w, int a, int b)
{
    const double* p = w->points + 3 * static_cast<long>(a);
    const double* q = w->points + 3 * static_cast<long>(b);
    return (p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
           (p[2] - q[2]) * (p[2] - q[2]);
}

// The strip between row Q and row R of n positions whose ends are A(0) and A(n - 1).
void strip_between(Fsurf_Work_Arrays* w, const std::vector<int>& A, const std::vector<int>& Q,
                   const std::vector<int>& R, int s)
{
    // Needs n of at least 3. The end entries of Q and R are never read, since all rows meet at the
    // two corners taken from A. With n = 5 this gives a triangle at each end and two
    // quadrilaterals between them.
    const int n = static_cast<int>(A.size());
    add_triangle_facet_catia(w, A[0], Q[1], R[1], s);
    for (int k = 1; k <= n - 3; ++k) add_quad_facet_catia(w, Q[k], Q[k + 1], R[k + 1], R[k], s);
    add_triangle_facet_catia(w, Q[n - 2], A[n - 1], R[n - 2], s);
}

} // namespace

int facet_two_edge_face_catia(GCO_Block* block, Face_Ogl_Record* face, int face_index,
                              const Solid_Edge_Ogl_Record* edges, Fsurf_Work_Arrays* work)
{
    std::vector<Edge_Walk> walks;
    if (!face_edge_walks(face, face_index, edges, &walks) || walks.size() != 2) return -1;
    Edge_Walk &A = walks[0], &B = walks[1];
    if (solid_diags) print_info_message("2 edges %d %d\n", walk_curve(A), walk_curve(B));
    const int n = A.n();
    if (B.n() != n || n < 3) return facet_face_on_grid_catia(block, face, face_index, edges, work);
    // Enough for one strip: two end triangles and n - 3 quadrilaterals that may each split in two.
    if (grow_facet_list(work, 2 * n - 4) != 0) return -1;
    // The loop walks B back towards A's start. Reversed, b[i] lies opposite a[i] and both rows run
    // between the same corners.
    B.reverse();
    const std::vector<int> a = A.ids(), b = B.ids();
    double wide = 0.0, step = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        wide = std::max(wide, distance2(work, b[i], a[i]));
        step = std::max(step, distance2(work, a[i + 1], a[i]));
    }
    const int s = face->dirn;
    // The face is no wider than the longest step along A, so a single strip between the edges will
    // do and no surface points are added.
    if (!(wide > step)) {
        add_triangle_facet_catia(work, a[0], a[1], b[1], s);
        add_triangle_facet_catia(work, a[n - 1], b[n - 2], a[n - 2], s);
        for (int k = 1; k <= n - 3; ++k)
            add_quad_facet_catia(work, a[k], a[k + 1], b[k + 1], b[k], s);
        return 0;
    }
    // Both values are squared, hence the root. A face 4 times as wide as the longest step has
    // ratio 16 and gets 6 strips. The ratio exceeds 1 here, so m is at least 1, and at 1 the loop
    // below adds no rows.
    const int m = static_cast<int>(1.5 * std::sqrt(wide / step));
    const std::vector<double> ua = A.uvs(), ub = B.uvs();
    // R starts as a copy of A so that its end entries are the shared corners. Only the inner n - 2
    // ids are replaced for each row.
    std::vector<int> Q = a, R = a;
    std::vector<double> uv(2 * static_cast<size_t>(n - 2));
    for (int r = 1; r < m; ++r) {
        const double h = static_cast<double>(r) / m;
        for (int i = 1; i <= n - 2; ++i)
            for (int c = 0; c < 2; ++c)
                uv[2 * (i - 1) + c] = (1.0 - h) * ua[2 * i + c] + h * ub[2 * i + c];
        if (add_surface_points_catia(block, face->surfid, n - 2, uv.data(), 1, R.data() + 1,
                                     work) != 0)
            return -1;
        strip_between(work, a, Q, R, s);
        Q = R;
    }
    // The last strip ends on B's own ids, so the face across B meets it at the same points.
    strip_between(work, a, Q, b, s);
    return 0;
}
