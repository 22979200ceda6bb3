// Edge segment counts, vertex points on their planes, edge points and their (u,v) on the faces.
#include "geometry/facets/solid_prep/edge_facet_points.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/facets/facet_params.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// The record of a curve entity (conic, string or pcurve) with its type; null for another slot.
void* edge_curve(GCO_Block* block, int id, int* type)
{
    *type = block_entity_type(block, id);
    if (*type != GCO_CONIC && *type != GCO_STRING && *type != GCO_PCURVE) return nullptr;
    return block->gco_data[id].entity;
}

// Source id of a slot for messages (the gco id itself when the slot is outside the block).
int source_id(GCO_Block* block, int id)
{
    return block_entity_type(block, id) >= 0 ? block->gco_data[id].he_id : id;
}

// A result of 0 or less counts as failure in facet_edge_curves, so a slot that holds no curve
// fails the solid there. The pcurve branch does not take tol: its refinement reads surf_facet_tol,
// which is why the caller puts the edge tolerance into that global first.
int edge_segments(GCO_Block* block, const Solid_Edge_Ogl_Record* edge, double tol)
{
    int type = 0;
    void* curve = edge_curve(block, edge->curve_id, &type);
    if (curve == nullptr) return 0;
    if (type == GCO_PCURVE) return count_pcurve_edge_segments(block, edge);
    return generator_curve_nsegs(curve, type, tol);
}

} // namespace

// The counts in the distribution are cumulative, so the entry at d.last is the total for the
// curve. Gives 0 for a slot that is not a pcurve and -1 when no distribution can be made; the
// caller treats both as failure.
int count_pcurve_edge_segments(GCO_Block* block, const Solid_Edge_Ogl_Record* edge)
{
    int type = 0;
    void* curve = edge_curve(block, edge->curve_id, &type);
    if (curve == nullptr || type != GCO_PCURVE) return 0;
    Step_Distribution d;
    if (curve_step_distribution(curve, GCO_PCURVE, &d) != 0) return -1;
    // The 0.01 keeps rounding noise from adding a segment: 7.005 gives 7, while 7.02 gives 8. A
    // total of 1e7 or more, or a NaN, fails the comparison and gives 0, so the cast to int stays
    // in range. The capture is by reference, so a second call reads the refined counts.
    const auto steps = [&d]() {
        const double c = std::ceil(d.counts[d.last] - 0.01);
        return c < 1.0e7 ? static_cast<int>(c) : 0;
    };
    int n = steps();
    // a refusal (the first face does not hold the edge) keeps the plain count
    if (refine_edge_steps_on_faces(block, edge, surf_facet_tol, d.last, d.params, d.counts) == 0)
        n = steps();
    free_step_distribution(&d);
    return n;
}

// The most edge segments a solid's facet data takes. A face's boundary polygon
// holds its edges' points, and the grid and the loop checks work over it: far
// more points than any face at a facet tolerance asks for come only from
// damaged edge data, which fails its solid with the edge's error line rather
// than hold the run.
constexpr long kMaxSolidEdgeSegments = 1L << 19;

int facet_edge_curves(GCO_Block* block, int nedges, Solid_Edge_Ogl_Record* edges, int* max_segs,
                      int* sum_segs)
{
    // The global is swapped for the length of the loop because the pcurve refinement reads it
    // directly. With surf_facet_tol at 0.001, an edge tolerance of 0.005 is taken, but 0.02 is not
    // below 0.01 and leaves 0.001 in force.
    const double entry = surf_facet_tol;
    double tol = entry;
    if (edge_facet_tol > 0.0 && edge_facet_tol < 10.0 * entry)
        tol = surf_facet_tol = edge_facet_tol;
    *max_segs = 1;
    *sum_segs = 0;
    long sum = 0;
    int rc = 0;
    for (int e = 0; e < nedges; ++e) {
        const int n = edge_segments(block, &edges[e], tol);
        // The cap is tested before the count is added, so the edge that would cross it is the one
        // named in the message. With 524000 segments so far, an edge of 400 would make 524400,
        // above 524288, and fails. Edges after the failing one keep their old npts.
        if (n <= 0 || sum + n > kMaxSolidEdgeSegments) {
            print_error_message("Error in processing edge curve %s %d to tolerance %f\n",
                                source_id_label, source_id(block, edges[e].curve_id), tol);
            rc = -1;
            break;
        }
        edges[e].npts = n + 1;
        *max_segs = std::max(*max_segs, n);
        sum += n;
    }
    *sum_segs = static_cast<int>(sum);
    // The loop leaves by break and not by return, so the tolerance is restored on the failure path
    // too, and the two output counts then cover the edges before the failing one.
    surf_facet_tol = entry;
    return rc;
}

// ---- vertices on their planes

int solve_plane_system3(const double normals[3][3], const double d[3], double* x)
{
    // The elimination works on a local copy with the right-hand side as fourth column, so normals
    // and d stay unchanged.
    double a[3][4];
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) a[r][c] = normals[r][c];
        a[r][3] = d[r];
    }
    for (int c = 0; c < 3; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 3; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        // For unit normals a pivot this small means that the planes are close to linearly
        // dependent and share no single well-defined point. x has not been written yet at this
        // stage, so the caller's values survive a failure.
        if (std::fabs(a[pivot][c]) < 1e-6) return -1;
        std::swap(a[c], a[pivot]);
        for (int r = c + 1; r < 3; ++r) {
            const double f = a[r][c] / a[c][c];
            for (int k = c; k < 4; ++k) a[r][k] -= f * a[c][k];
        }
    }
    // Back substitution runs from the last row up, since each row needs the x values of the rows
    // below it. The divisors a[r][r] are the pivots already checked against 1e-6.
    for (int r = 2; r >= 0; --r) {
        double s = a[r][3];
        for (int k = r + 1; k < 3; ++k) s -= a[r][k] * x[k];
        x[r] = s / a[r][r];
    }
    return 0;
}

namespace {

// Length limits are divided by this value, so a units_factor of zero or less falls back to 1 and
// does not spoil the division.
double unit_factor()
{
    return units_factor > 0.0 ? units_factor : 1.0;
}

// Near-parallel planes merge into the first of them, at the mean of their extreme distances.
int merge_parallel_planes(const double* P, double (*N)[3], double* d, int count)
{
    // The arrays are compacted in place: planes that do not merge into plane i move down to slot
    // kept, and count shrinks for the next i. With planes A, B, C and C near-parallel to A, B
    // stays in slot 1, C drops out and count becomes 2.
    for (int i = 0; i < count; ++i) {
        double lo = d[i], hi = d[i];
        int kept = i + 1;
        for (int j = i + 1; j < count; ++j) {
            const double c = N[i][0] * N[j][0] + N[i][1] * N[j][1] + N[i][2] * N[j][2];
            // With unit normals c is the cosine of the angle between them, so the 0.01 band
            // corresponds to about 8 degrees.
            if (std::fabs(std::fabs(c) - 1.0) < 0.01) {
                lo = std::min(lo, d[j]);
                hi = std::max(hi, d[j]);
                continue;
            }
            std::copy(N[j], N[j] + 3, N[kept]);
            d[kept++] = d[j];
        }
        // Nothing merged into plane i, so its distance stays exact. Otherwise it becomes the
        // middle of the range: 0.001 and 0.003 give 0.002, and that spread of 0.002 also draws the
        // warning when the unit factor is 1.
        if (kept == count) continue;
        count = kept;
        d[i] = 0.5 * (lo + hi);
        if (hi - lo > 5e-4 / unit_factor()) {
            print_warn_message("Warning - vertex at %f %f %f  incorrect for > 1 plane\n", P[0],
                               P[1], P[2]);
            print_warn_message("        dists %f %f\n", lo, hi);
        }
    }
    return count;
}

} // namespace

void fix_vertex_to_planes(double* P, double (*N)[3], double* d, int count)
{
    // The merge rewrites the caller's N and d, so both must be scratch arrays. Without it,
    // near-parallel normals would make the system below almost singular.
    count = merge_parallel_planes(P, N, d, count);
    if (count <= 0) return;
    if (count == 1) {
        // d[0] is the signed distance along the unit normal, so subtracting d[0] times the normal
        // lands on the plane by the shortest move.
        for (int c = 0; c < 3; ++c) P[c] -= d[0] * N[0][c];
        if (solid_diags)
            print_info_message("vertex fix 2 - dist %f vert %f %f %f\n", d[0], P[0], P[1], P[2]);
        return;
    }
    // The unknown D is the displacement and not the new position: subtracting a D with N[i] . D =
    // d[i] brings the distance to each plane used to zero. Planes beyond the third left after
    // merging take no part.
    double rows[3][3], rhs[3] = {d[0], d[1], count >= 3 ? d[2] : 0.0}, D[3];
    for (int r = 0; r < 2; ++r) std::copy(N[r], N[r] + 3, rows[r]);
    if (count >= 3) {
        std::copy(N[2], N[2] + 3, rows[2]);
    } else {
        // Two planes meet in a line, so the third row is the direction of that line with
        // right-hand side 0, which forbids sliding along it. Normals along x and y with distances
        // 0.001 and 0.002 give D = (0.001, 0.002, 0).
        Vec3 third;
        if (vec_cross_unit(Vec3{N[0][0], N[0][1], N[0][2]}, Vec3{N[1][0], N[1][1], N[1][2]}, &third,
                           0.001) != 0)
            return;
        rows[2][0] = third.x;
        rows[2][1] = third.y;
        rows[2][2] = third.z;
    }
    if (solve_plane_system3(rows, rhs, D) != 0) return;
    for (int c = 0; c < 3; ++c) P[c] -= D[c];
    if (!solid_diags) return;
    if (count >= 3)
        print_info_message("vertex fix - 3 planes - dists %f, %f, %f", d[0], d[1], d[2]);
    else
        print_info_message("vertex fix - 2 planes - dists %f, %f", d[0], d[1]);
    print_message_continuation(" vert %f %f %f\n", P[0], P[1], P[2]);
}

namespace {

// Unit normal of a plane record: uvec x vvec.
bool plane_normal(const GCO_Plane* plane, double* N)
{
    Vec3 n;
    if (vec_cross_unit(plane->uvec, plane->vvec, &n, 0.001) != 0) return false;
    N[0] = n.x;
    N[1] = n.y;
    N[2] = n.z;
    return true;
}

// Parallel arrays: plane i has ids[i], normals[3 * i] to normals[3 * i + 2] and distances[i]. The
// normals lie without gaps so that they can be handed on as rows of three.
struct Vertex_Planes {
    std::vector<int> ids;
    std::vector<double> normals, distances;
};

// The distinct planes of the faces of the vertex's edges. false on an edge without a solid
// index or a plane without a normal.
bool collect_vertex_planes(GCO_Block* block, const Solid_Vertex_Ogl_Record& v, int nedges,
                           const Solid_Edge_Ogl_Record* edges, Vertex_Planes* vp)
{
    for (int k = 0; k < v.nedges; ++k) {
        const int e = v.edges[k];
        if (e < 0 || e >= nedges) return false;
        for (int side = 0; side < 2; ++side) {
            const GCO_Face* face = block_face(block, edges[e].faces[side]);
            // A negative face index marks a side without a face, which is passed over and is no
            // error.
            if (edges[e].faces[side] < 0 || face == nullptr) continue;
            const GCO_Plane* plane =
                static_cast<GCO_Plane*>(block_record(block, face->surfid, GCO_PLANE));
            // Neighbouring edges of a vertex usually share a face, so a surface id already listed
            // is skipped. Two different ids lying on the same geometric plane are both listed here
            // and are joined later by merge_parallel_planes.
            if (plane == nullptr || std::count(vp->ids.begin(), vp->ids.end(), face->surfid) > 0)
                continue;
            double N[3];
            if (!plane_normal(plane, N)) {
                print_error_message("Failure to evaluate plane data for vertex %f %f %f\n",
                                    v.point[0], v.point[1], v.point[2]);
                print_error_message(" in plane %s %d\n", source_id_label,
                                    block->gco_data[face->surfid].he_id);
                return false;
            }
            // The origin is read as three consecutive doubles starting at org.x.
            const double* o = &plane->org.x;
            vp->ids.push_back(face->surfid);
            vp->normals.insert(vp->normals.end(), N, N + 3);
            vp->distances.push_back((v.point[0] - o[0]) * N[0] + (v.point[1] - o[1]) * N[1] +
                                    (v.point[2] - o[2]) * N[2]);
        }
    }
    return true;
}

int snap_vertices_to_planes(GCO_Block* block, int nvertices, Solid_Vertex_Ogl_Record* vertices,
                            int nedges, const Solid_Edge_Ogl_Record* edges)
{
    // A vertex is moved only when at least one of its planes is farther away than this; then all
    // its planes take part in the solution. At unit factor 1, distances of 1e-4 and 5e-5 leave it
    // where it is. A vertex without planar faces is never moved.
    const double limit = 1.25e-4 / unit_factor();
    for (int i = 0; i < nvertices; ++i) {
        Vertex_Planes vp;
        if (!collect_vertex_planes(block, vertices[i], nedges, edges, &vp)) return -1;
        bool off = false;
        for (double d : vp.distances) off = off || std::fabs(d) > limit;
        if (!off) continue;
        fix_vertex_to_planes(vertices[i].point, reinterpret_cast<double(*)[3]>(vp.normals.data()),
                             vp.distances.data(), static_cast<int>(vp.distances.size()));
    }
    return 0;
}

// ---- points of one edge curve

int calc_pcurve_edge_points(GCO_Block* block, const Solid_Edge_Ogl_Record* edge, GCO_Pcurve* pc,
                            int n, double* points, double* params)
{
    Step_Distribution d;
    if (curve_step_distribution(pc, GCO_PCURVE, &d) != 0) return -1;
    // The parameters start at zero, so if the distribution is too short to be used, span below is
    // 0 and the call fails even apart from rc.
    std::vector<double> t(n + 1);
    int rc = -1;
    if (d.last >= 4) {
        // The segment count n was fixed earlier, so this refinement only shifts where the points
        // fall; its result code is not needed. The counts are then fitted to n before they are
        // inverted into the n + 1 parameters.
        refine_edge_steps_on_faces(block, edge, surf_facet_tol, d.last, d.params, d.counts);
        stretch_step_distribution(d.last / 4, n, d.counts, d.flags);
        invert_step_distribution(d.last, d.counts, d.params, n, t.data());
        rc = eval_pcurve_pts(pc, n + 1, t.data(), 0, points);
    }
    free_step_distribution(&d);
    const double span = t[n] - t[0];
    if (rc != 0 || span == 0.0) return -1;
    // Parameters are normalised to run from 0 to 1 whatever range the pcurve has: t values 2, 3, 6
    // become 0, 0.25, 1. The check on span above keeps this from dividing by zero.
    for (int i = 0; i <= n; ++i) params[i] = (t[i] - t[0]) / span;
    return 0;
}

// Prints interior points only, because the first and last indices are not set until
// map_edge_end_vertices has run.
void print_new_indices(int curve_id, const Solid_Edge_Ogl_Record* edge, int n)
{
    print_info_message("curve %d - ", curve_id);
    for (int i = 1; i < n; ++i) {
        print_message_continuation(" %d ", edge->ipts[i]);
        if (i % 11 == 0) print_message_continuation("\n");
    }
    print_message_continuation("\n");
}

int calc_edge_curve_points(GCO_Block* block, Solid_Edge_Ogl_Record* edge, int n,
                           Fsurf_Work_Arrays* work)
{
    int type = 0;
    void* curve = edge_curve(block, edge->curve_id, &type);
    std::vector<double> points(3 * static_cast<size_t>(n + 1)), params(n + 1);
    int rc = -1;
    if (curve != nullptr && type == GCO_PCURVE)
        rc = calc_pcurve_edge_points(block, edge, static_cast<GCO_Pcurve*>(curve), n, points.data(),
                                     params.data());
    else if (curve != nullptr)
        rc = eval_generator_curve_steps(curve, type, n, points.data(), params.data());
    if (rc != 0) {
        print_error_message("Error in calculating points on curve %s %d\n", source_id_label,
                            source_id(block, edge->curve_id));
        return -1;
    }
    // Only interior points are added to the work arrays. The two ends are vertices shared with
    // other edges and already have their points there, so adding them again would give
    // neighbouring edges different indices for the same corner.
    for (int i = 1; i < n; ++i) {
        const int index = append_work_point(work, points.data() + 3 * i);
        if (index < 0) return -1;
        edge->ipts[i] = index;
        edge->params[i] = params[i];
    }
    edge->params[0] = params[0];
    edge->params[n] = params[n];
    // The count may have come from npts2, so npts is brought in line with the points really made;
    // the later steps read npts alone.
    edge->npts = n + 1;
    // The curve's own end points are kept so that map_edge_end_vertices can tell which vertex lies
    // at its start.
    std::copy(points.begin(), points.begin() + 3, edge->tpt + EDGE_TPT_START);
    std::copy(points.begin() + 3 * n, points.begin() + 3 * n + 3, edge->tpt + EDGE_TPT_END);
    if (solid_diags) print_new_indices(edge->curve_id, edge, n);
    return 0;
}

// ---- end vertices

// Whether vertex A starts the edge, from the first face's loop: the loop reaches the edge at A
// when an edge of A in that face sits just before it, and leaves it at A when one sits just after
// it; a face that runs the edge backwards reaches it at its end.
bool loop_says_start(GCO_Block* block, int index, const Solid_Edge_Ogl_Record* edges,
                     const Solid_Vertex_Ogl_Record& A)
{
    const Solid_Edge_Ogl_Record& edge = edges[index];
    const GCO_Face* face = block_face(block, edge.faces[0]);
    int dom = 0, at = 0;
    if (edge.faces[0] < 0 || face == nullptr ||
        !face_entry_domain(face, edge.positions[0], &dom, &at))
        return false;
    const int first = face_domain_start(face, dom), count = face->nedges[dom];
    // Positions wrap within the loop: with 4 edges and at = 0, prev is first + 3 and next is first
    // + 1. In a loop of two edges both are the same entry, and the test for prev, made first,
    // decides.
    const int prev = first + (at - 1 + count) % count, next = first + (at + 1) % count;
    const bool along = face->direction[edge.positions[0]] >= 1;
    for (int k = 0; k < A.nedges; ++k) {
        const int o = A.edges[k];
        if (o == index || o < 0) continue;
        int pos;
        if (edges[o].faces[0] == edge.faces[0])
            pos = edges[o].positions[0];
        else if (edges[o].faces[1] == edge.faces[0])
            pos = edges[o].positions[1];
        else
            continue;
        if (pos == prev) return along;
        if (pos == next) return !along;
    }
    // No neighbouring edge of A was found in this face, so the caller takes B as the start.
    return false;
}

// Side k has its pair in tpt[2 * k] and tpt[2 * k + 1], ordered along the edge and not along the
// face's loop. A curve range of 0 to 5 on a face that runs the edge backwards is stored as 5, 0. A
// side without a usable curve keeps what tpt held.
void set_parameter_pairs(GCO_Block* block, Solid_Edge_Ogl_Record* edge)
{
    for (int k = 0; k < 2; ++k) {
        const GCO_Face* face = block_face(block, edge->faces[k]);
        const int pos = edge->positions[k];
        if (edge->faces[k] < 0 || face == nullptr || pos < 0 || pos >= face_entry_total(face) ||
            face->edgecurve == nullptr || face->edgecurve[pos] == nullptr)
            continue;
        double s, e;
        pcurve_param_range(face->edgecurve[pos], &s, &e);
        const bool along = face->direction[pos] >= 1;
        edge->tpt[2 * k] = along ? s : e;
        edge->tpt[2 * k + 1] = along ? e : s;
    }
}

int map_edge_end_vertices(GCO_Block* block, int index, Solid_Edge_Ogl_Record* edges, int nvertices,
                          const Solid_Vertex_Ogl_Record* vertices)
{
    Solid_Edge_Ogl_Record* edge = &edges[index];
    const int a = edge->vertices[0], b = edge->vertices[1];
    if (a < 0 || a >= nvertices || b < 0 || b >= nvertices) return -1;
    const Solid_Vertex_Ogl_Record &A = vertices[a], &B = vertices[b];
    const double* S = edge->tpt + EDGE_TPT_START;
    double dA = 0.0, dB = 0.0;
    for (int c = 0; c < 3; ++c) {
        dA += (S[c] - A.point[c]) * (S[c] - A.point[c]);
        dB += (S[c] - B.point[c]) * (S[c] - B.point[c]);
    }
    bool a_starts;
    // The distances are squared: 1e-8 stands for 1e-4 in length, and the ratio 0.8 for about 0.89.
    // When both vertices are that near, or about equally far, as on a closed edge, distance cannot
    // decide and the loop order does. Values 4e-6 and 4.5e-6 go to the loop; 1e-6 and 4e-6 are
    // settled by distance.
    if ((dA < 1e-8 && dB < 1e-8) || std::min(dA, dB) > 0.8 * std::max(dA, dB))
        a_starts = loop_says_start(block, index, edges, A);
    else
        a_starts = dA < dB;
    // By now source_id holds the vertex's index in the work arrays, put there by
    // calc_solid_edge_points, so the ends join the same index space as the interior points.
    edge->ipts[0] = a_starts ? A.source_id : B.source_id;
    edge->ipts[edge->npts - 1] = a_starts ? B.source_id : A.source_id;
    if (solid_diags)
        print_info_message("curve %d - vertices %d %d\n", edge->curve_id, A.source_id, B.source_id);
    // S points into tpt, so the pairs are written only after both distances have been taken from
    // it.
    set_parameter_pairs(block, edge);
    return 0;
}

void print_edge_indices(GCO_Block* block, const Solid_Edge_Ogl_Record& edge)
{
    print_info_message("curve %s %d verts ", source_id_label, source_id(block, edge.curve_id));
    // Tracks the output column roughly, starting from the width of the heading. content is false
    // just after a line break, so a list that ends exactly at a break gets no second one.
    int width = 23;
    bool content = true;
    for (int i = 0; i < edge.npts; ++i) {
        print_message_continuation("%d ", edge.ipts[i]);
        width += edge.ipts[i] > 999 ? 5 : 4;
        content = true;
        if (width > 74) {
            print_message_continuation(" \n");
            width = 0;
            content = false;
        }
    }
    if (content) print_message_continuation(" \n");
}

} // namespace

int calc_solid_edge_points(GCO_Block* block, int max_segs, int nedges, Solid_Edge_Ogl_Record* edges,
                           int nvertices, Solid_Vertex_Ogl_Record* vertices,
                           Fsurf_Work_Arrays* work)
{
    // Vertices are moved before they are copied into the work arrays; a later move would not reach
    // the copies that the edges refer to.
    if (snap_vertices_to_planes(block, nvertices, vertices, nedges, edges) != 0) return -1;
    for (int i = 0; i < nvertices; ++i) {
        const int index = append_work_point(work, vertices[i].point);
        if (index < 0) return -1;
        if (solid_diags)
            print_info_message("vertex %s %d -> solid vertex %d\n", source_id_label,
                               vertices[i].source_id, index);
        // From here on source_id is a point index and no longer the source entity's id, which is
        // why the message above is printed first. The edge loop depends on this change.
        vertices[i].source_id = index;
    }
    for (int e = 0; e < nedges; ++e) {
        Solid_Edge_Ogl_Record* edge = &edges[e];
        // npts2 overrides npts when it is set. Both count points, so the segments are n - 1, and
        // the check against max_segs keeps the writes within the room of the edge record.
        const int n = edge->npts2 > 0 ? edge->npts2 : edge->npts;
        if (n < 2 || n - 1 > max_segs || calc_edge_curve_points(block, edge, n - 1, work) != 0) {
            print_error_message("Error in calculating points on edge curve %s %d\n",
                                source_id_label, source_id(block, edge->curve_id));
            return -1;
        }
        // The order is fixed: the curve points supply the start point and parameters, the mapping
        // supplies the end indices and parameter pairs, and the (u,v) step reads all of these.
        if (map_edge_end_vertices(block, e, edges, nvertices, vertices) != 0) return -1;
        if (calc_edge_uv_points(block, edge, work) != 0) return -1;
        if (solid_diags) print_edge_indices(block, *edge);
    }
    return 0;
}

// ---- (u,v) points on the faces

namespace {

// Moves interior parameters F[j] so that the surface points S follow the edge's points: a
// point that falls before S[j] pulls F[j] back toward F[j - 1], one beyond it pushes F[j] on.
bool refine_edge_uv_params(const Solid_Edge_Ogl_Record& edge, const Fsurf_Work_Arrays& work,
                           const double* S, double* F)
{
    const int n = edge.npts;
    // Squared form of twice the facet tolerance; beyond it a point is corrected even when its
    // position along the segment is nearly right.
    const double far2 = 4.0 * surf_facet_tol * surf_facet_tol;
    bool moved = false;
    // S[j - 1] was computed from the old F[j - 1], so interpolation must start from that value and
    // not from the one just changed.
    double previous = F[0]; // F[j - 1] before this pass
    for (int j = 1; j <= n - 2; ++j) {
        const double* P = work.points + 3 * edge.ipts[j];
        const double* Sj = S + 3 * j;
        const double d2 = (P[0] - Sj[0]) * (P[0] - Sj[0]) + (P[1] - Sj[1]) * (P[1] - Sj[1]) +
                          (P[2] - Sj[2]) * (P[2] - Sj[2]);
        const bool far = d2 > far2;
        const double old = F[j];
        double foot[3], m, o, dist;
        // m is the position of P along the chord from S[j - 1] to S[j], with 0 at the first and 1
        // at the second.
        project_point_to_segment(S + 3 * (j - 1), Sj, P, 3, foot, &m, &dist);
        if (m < 1.001) {
            if (far || m < 0.8) {
                // The weight never falls to 0, so F[j] does not collapse onto the previous
                // parameter. With previous = 2, F[j] = 4 and m = 0.5, w is 0.55 and F[j] becomes
                // 3.1.
                const double w = m < 0.0 ? 0.1 : (m <= 0.9 ? 0.9 * m + 0.1 : m);
                F[j] = previous + w * (F[j] - previous);
            }
        } else {
            // P lies past S[j], so its position is measured on the next chord. F[j + 1] has not
            // been changed yet in this pass and still matches S[j + 1]. The weight stops at 0.9,
            // short of the next parameter: from 4 towards 6 with o = 0.5, w is 0.46 and F[j]
            // becomes 4.92.
            project_point_to_segment(Sj, S + 3 * (j + 1), P, 3, foot, &o, &dist);
            if (o > 0.0 && (far || o > 0.2)) {
                const double w = o < 0.1 ? o : (o < 0.99 ? 0.9 * o + 0.01 : 0.9);
                F[j] = F[j] + w * (F[j + 1] - F[j]);
            }
        }
        moved = moved || F[j] != old;
        previous = old;
    }
    return moved;
}

// Interior points of an edge on a plane go onto the plane.
int fix_points_to_plane(GCO_Block* block, const GCO_Plane* plane, int surf_id,
                        const Solid_Edge_Ogl_Record& edge, Fsurf_Work_Arrays* work,
                        bool diags_as_errors)
{
    double N[3];
    if (!plane_normal(plane, N)) {
        print_error_message("  Invalid plane vectors - plane %s %d\n", source_id_label,
                            block->gco_data[surf_id].he_id);
        return -1;
    }
    const double* o = &plane->org.x;
    // The end points are left out because they are vertices shared with other edges. The interior
    // points are changed in the work arrays themselves, so the edge's other face sees the moved
    // positions too.
    for (int j = 1; j <= edge.npts - 2; ++j) {
        double* P = work->points + 3 * edge.ipts[j];
        const double d = (P[0] - o[0]) * N[0] + (P[1] - o[1]) * N[1] + (P[2] - o[2]) * N[2];
        if (!(std::fabs(d) > 4.5e-6)) continue;
        for (int c = 0; c < 3; ++c) P[c] -= d * N[c];
        if (solid_diags <= 0) continue;
        if (diags_as_errors)
            print_error_message("Curve %d points fixed to plane - err %f\n", edge.curve_id, d);
        else
            print_info_message("Curve %d points fixed to plane - err %f\n", edge.curve_id, d);
    }
    return 0;
}

// The face of side k of an edge with its (u,v) curve; false when it has none.
bool edge_face_curve(GCO_Block* block, const Solid_Edge_Ogl_Record& edge, int k, GCO_Face** face,
                     GCO_Pcurve** curve)
{
    *face = block_face(block, edge.faces[k]);
    const int pos = edge.positions[k];
    *curve = nullptr;
    if (edge.faces[k] < 0 || *face == nullptr || pos < 0 || pos >= face_entry_total(*face) ||
        (*face)->edgecurve == nullptr)
        return false;
    *curve = (*face)->edgecurve[pos];
    return *curve != nullptr;
}

int face_uv_points(GCO_Block* block, Solid_Edge_Ogl_Record* edge, int k, Fsurf_Work_Arrays* work)
{
    const int n = edge->npts;
    GCO_Face* face;
    GCO_Pcurve* uvc;
    const bool have = edge_face_curve(block, *edge, k, &face, &uvc);
    const double T0 = edge->params[0], Tn = edge->params[n - 1];
    const double first = edge->tpt[2 * k], second = edge->tpt[2 * k + 1];
    std::vector<double> F(n), uvp(3 * static_cast<size_t>(n)), uv(2 * static_cast<size_t>(n)),
        S(3 * static_cast<size_t>(n));
    // Maps the edge parameters linearly onto this face's pair, which also handles reversed faces:
    // 0, 0.25, 1 with the pair 5, 0 gives 5, 3.75, 0. An empty parameter range puts every point at
    // first.
    for (int i = 0; i < n; ++i)
        F[i] = Tn != T0 ? (edge->params[i] - T0) / (Tn - T0) * (second - first) + first : first;
    // Each pass evaluates the curve and the surface before refining, so uv always belongs to the
    // last evaluated F. At most two refinements therefore reach the stored result.
    for (int pass = 0; pass < 3; ++pass) {
        if (!have || eval_pcurve_pts(uvc, n, F.data(), 0, uvp.data()) != 0) {
            print_error_message("Error in calculating edge uv points on edge curve block %d\n",
                                edge->positions[k]);
            return -1;
        }
        for (int i = 0; i < n; ++i) {
            uv[2 * i] = uvp[3 * i];
            uv[2 * i + 1] = uvp[3 * i + 1];
        }
        if (eval_surface_pts(block->gco_data, face->surfid, n, uv.data(), S.data()) != 0) {
            print_error_message("Error in calculating surface points on surface %s %d\n",
                                source_id_label, source_id(block, face->surfid));
            return -1;
        }
        if (n <= 2 || !refine_edge_uv_params(*edge, *work, S.data(), F.data())) break;
    }
    const GCO_Plane* plane = static_cast<GCO_Plane*>(block_record(block, face->surfid, GCO_PLANE));
    if (plane != nullptr && n > 2 &&
        fix_points_to_plane(block, plane, face->surfid, *edge, work, false) != 0)
        return -1;
    // Side 1 starts right after the 2 * n values of side 0, at uv[10] for 5 points. The offset
    // depends on npts, so a later change of npts must also move the second block.
    std::copy(uv.begin(), uv.end(), edge->uv + 2 * static_cast<size_t>(n) * k);
    return 0;
}

} // namespace

int calc_edge_uv_points(GCO_Block* block, Solid_Edge_Ogl_Record* edge, Fsurf_Work_Arrays* work)
{
    if (block == nullptr || edge == nullptr || edge->npts < 2) return -1;
    // Needs params, ipts and the parameter pairs already set. A side with a negative face index is
    // skipped and its part of uv is not written.
    for (int k = 0; k < 2; ++k)
        if (edge->faces[k] >= 0 && face_uv_points(block, edge, k, work) != 0) return -1;
    return 0;
}

int fix_edge_points_to_plane(GCO_Block* block, int surf_id, const Solid_Edge_Ogl_Record& edge,
                             Fsurf_Work_Arrays* work)
{
    const GCO_Plane* plane = static_cast<GCO_Plane*>(block_record(block, surf_id, GCO_PLANE));
    // With two points or fewer there is no interior point to move, so the plane's vectors are not
    // even checked.
    if (plane == nullptr || edge.npts <= 2) return 0;
    return fix_points_to_plane(block, plane, surf_id, edge, work, true);
}
