/*
 * Converts a surface closed in one direction into a solid of two half-surfaces and two planar
 * caps. close_tube_surface_to_brep first flattens both end loops, which also yields the cap
 * frames, then splits the result into two trimmed copies from which the faces, edges and vertices
 * are built. The caps come before the half-surfaces because the low cap finds which way the loop
 * turns, and that decides the sense of the surface faces. The slot numbers are constants shared by
 * the face, edge and vertex tables, so a change to one table must be carried into the others.
 */
#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/convert/close_surface.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"

using namespace convert;

namespace {

// Model length (not scaled by units) within which an end loop counts as flat, straight or a
// point.
constexpr double kLoopTol = 0.001;
// One brep, four surface and face pairs, six edges, six curves and four vertices: 1 + 8 + 12 + 4.
constexpr int kTubeSlots = 25;
// iso_curves' direction codes: 1 holds u, 2 holds v.
constexpr int kHoldU = 1;
// The tube's lengthwise curves hold the closed parameter, and its end curves hold the other one.
constexpr int kHoldV = 2;

double* net_point(GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

// Point j of the low (end 0) or high end loop.
double* end_point(GCO_Psurface* ps, int closed, int end, int j)
{
    // A net closed in u has its open ends at the first and last rows; one closed in v has them at
    // the first and last columns.
    if (closed == 1) return net_point(ps, end == 0 ? 0 : ps->nrows - 1, j);
    return net_point(ps, j, end == 0 ? 0 : ps->ncols - 1);
}

// Always returns -1, so flatten_end can report and fail in one statement.
int unsupported(const char* what)
{
    print_error_message("Error - close surface primitive boundary is %s\n", what);
    print_error_message("This construction is not supported\n");
    return -1;
}

// The second axis B and the first A = B x nrm of an end's frame, from the smallest normal
// component.
void end_frame_axes(const Vec3& nrm, Vec3* A, Vec3* B)
{
    // Leaving out the smallest component keeps b from being nearly zero. For nrm = (0, 0, 1) k
    // stays 0, B becomes (0, 1, 0) and A becomes (1, 0, 0), so A x B gives nrm back.
    int k = 0;
    if (std::fabs(nrm.y) < std::fabs(nrm[k])) k = 1;
    if (std::fabs(nrm.z) < std::fabs(nrm[k])) k = 2;
    const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
    Vec3 b{};
    b[k] = 0.0;
    b[k1] = nrm[k2];
    b[k2] = -nrm[k1];
    vec_normalise(&b);
    *B = b;
    *A = cross(b, nrm);
}

// Finds the plane of one end from three of its points, checks every point against it and projects
// them onto it. It stops at the first point that is too far off, when earlier points have already
// been moved.
int flatten_end(GCO_Psurface* ps, int closed, int end, Plane_Frame* frame)
{
    const int n = closed == 1 ? ps->ncols : ps->nrows;
    const Vec3 P0 = at(end_point(ps, closed, end, 0));
    // The last point coincides with the first on a closed loop, so the middle point supplies the
    // first direction and the quarter point the second. With 9 points these are points 4 and 2.
    const int m = n / 2;
    Vec3 d1 = sub(at(end_point(ps, closed, end, m)), P0);
    if (vec_length(d1) < kLoopTol) return unsupported("degenerate");
    vec_normalise(&d1);
    // With two points the index falls outside the net, so w stays zero and the end is reported as
    // linear.
    const int q = n >= 4 ? n / 4 : m + 1;
    Vec3 w = q < n ? sub(at(end_point(ps, closed, end, q)), P0) : Vec3{0, 0, 0};
    // Only the part of w across d1 counts; if that is too short the points define no plane.
    w = sub(w, scale(d1, dot(w, d1)));
    if (vec_length(w) < kLoopTol) return unsupported("linear");
    const Vec3 d2 = scale(w, 1.0 / vec_length(w));
    const Vec3 nrm = cross(d1, d2);
    for (int j = 0; j < n; ++j) {
        double* P = end_point(ps, closed, end, j);
        const Vec3 d = sub(at(P), P0);
        if (std::fabs(dot(d, nrm)) > kLoopTol) {
            print_error_message("Error for close surface primitive - non planar boundary\n");
            return -1;
        }
        // Rebuilding the point from its two in-plane coordinates drops the offset along the
        // normal. The fourth double of the pole is not written.
        const Vec3 Q = add(P0, add(scale(d1, dot(d, d1)), scale(d2, dot(d, d2))));
        P[0] = Q.x;
        P[1] = Q.y;
        P[2] = Q.z;
    }
    frame->origin = add(ps->origin, P0);
    end_frame_axes(nrm, &frame->x_axis, &frame->y_axis);
    return 0;
}

// A reference vector along the tube at end x, from the first half's net, low end to high.
Vec3 tube_reference(GCO_Psurface* first, int closed, double x)
{
    // Counts the net's items along the tube, which is the direction that is not closed.
    const int c = closed == 1 ? first->nrows : first->ncols;
    auto item = [&](int i) {
        return at(closed == 1 ? net_point(first, i, 0) : net_point(first, 0, i));
    };
    // Spans two steps where the net has at least three items along the tube, otherwise one. Both
    // branches subtract the lower item, so the vector points to the high end at either cap.
    if (x < 0.1) return c <= 2 ? sub(item(1), item(0)) : sub(item(2), item(0));
    return c <= 2 ? sub(item(c - 1), item(c - 2)) : sub(item(c - 1), item(c - 3));
}

// The curve's poles in the frame's (u, v), origin 0, weights kept.
void to_frame_uv(GCO_Pcurve* pc, const Vec3& O, const Vec3& A, const Vec3& B)
{
    for (int i = 0; i < pc->npoints; ++i) {
        double* p = pc->points + 4 * i;
        const Vec3 d = sub(add(pc->origin, at(p)), O);
        p[0] = dot(d, A);
        p[1] = dot(d, B);
        p[2] = 0.0;
    }
    pc->origin = Vec3{0, 0, 0};
    // Evaluation data cached for the model-space poles no longer fits the rewritten ones.
    if (pc->eval_cache != nullptr) free_pcurve_eval_data(&pc->eval_cache);
}

// Adds the error report to the extraction, with 0.0 and 1.0 naming the low and high ends of the
// held direction.
int iso_curve(GCO_Psurface* ps, int hold, double x, GCO_Pcurve** out)
{
    if (extract_nsurface_iso_curve(ps, hold, x, 1, out) == 0) return 0;
    print_error_message("Close surface - iso evaluation error at %f\n", x);
    return -1;
}

// Keeps the layout rule that a face sits in the slot right after its surface.
int place_pair(GCO_Data* out, int slot, int type, void* surface, GCO_Face* face)
{
    place_conversion_record(out, slot, type, surface);
    place_conversion_record(out, slot + 1, GCO_FACE, face);
    return 0;
}

// Places the four faces. The flip of the low cap alone settles the sense of both halves, so the
// high cap's flip is discarded.
int build_tube_faces(GCO_Psurface* first, GCO_Psurface* second, int closed,
                     const Plane_Frame* frames, GCO_Data* out)
{
    int f = 1, unused = 1;
    GCO_Plane* plane = nullptr;
    GCO_Face* face = nullptr;
    const int low_edges[2] = {11, 12}, high_edges[2] = {13, 14};
    if (build_tube_cap_face(first, second, 0.0, closed, frames[0], 0, 5, low_edges, &f, &plane,
                            &face) != 0)
        return -1;
    place_pair(out, 5, GCO_PLANE, plane, face);
    // When v goes around the tube and u along it, the normal u x v points the other way for the
    // same turn of the loop, so the sense is reversed.
    if (closed == 2) f = -f;
    if (build_tube_cap_face(first, second, 1.0, closed, frames[1], 0, 7, high_edges, &unused,
                            &plane, &face) != 0)
        return -1;
    place_pair(out, 7, GCO_PLANE, plane, face);
    // The order is that of the parameter rectangle: lowest v, highest u, highest v, lowest u. For
    // a net closed in u the first half meets the low end (11), the split line (10), the high end
    // (13) and the seam (9). Closed in v, the ends and the lengthwise edges trade roles.
    const int e1[2][4] = {{11, 10, 13, 9}, {9, 13, 10, 11}};
    const int e2[2][4] = {{12, 9, 14, 10}, {10, 14, 9, 12}};
    GCO_Psurface* copy = nullptr;
    if (build_surface_rect_face(first, e1[closed - 1], 1, 0, f, &copy, &face) != 0) return -1;
    place_pair(out, 1, GCO_PSURFACE, copy, face);
    if (build_surface_rect_face(second, e2[closed - 1], 3, 0, f, &copy, &face) != 0) return -1;
    place_pair(out, 3, GCO_PSURFACE, copy, face);
    return 0;
}

int build_tube_edges(GCO_Psurface* first, GCO_Psurface* second, int closed, GCO_Data* out)
{
    const int hold_closed = closed == 1 ? kHoldU : kHoldV;
    const int hold_other = closed == 1 ? kHoldV : kHoldU;
    struct Row {
        bool second_half;
        // True when the closed parameter is held fixed, which gives a curve running along the
        // tube.
        bool along_closed;
        double t;
        int faces[2], vertices[2];
    };
    // Row k describes the edge in slot 9 + k. Edges 9 and 10 both come from the first half, at its
    // start (the seam) and its end (the split line). The two halves of an end loop run head to
    // tail, as in 21 to 22 and then 22 to 21.
    static const Row kRows[6] = {
        {false, true, 0.0, {2, 4}, {21, 23}},  {false, true, 1.0, {2, 4}, {22, 24}},
        {false, false, 0.0, {2, 6}, {21, 22}}, {true, false, 0.0, {4, 6}, {22, 21}},
        {false, false, 1.0, {2, 8}, {23, 24}}, {true, false, 1.0, {4, 8}, {24, 23}},
    };
    for (int k = 0; k < 6; ++k) {
        const Row& r = kRows[k];
        GCO_Pcurve* pc = nullptr;
        if (iso_curve(r.second_half ? second : first, r.along_closed ? hold_closed : hold_other,
                      r.t, &pc) != 0)
            return -1;
        // The curve is placed before its edge is made, so it already belongs to the block if
        // create_edge fails.
        place_conversion_record(out, 15 + k, GCO_PCURVE, pc);
        GCO_Edge* e = create_edge(GCO_EDGE_FULL, 15 + k, 2, r.faces, r.vertices);
        if (e == nullptr) return -1;
        place_conversion_record(out, 9 + k, GCO_EDGE, e);
    }
    return 0;
}

int build_tube_vertices(GCO_Psurface* first, int closed, GCO_Data* out)
{
    const double ulo = first->uknots[0], uhi = first->uknots[first->ncols + first->degree_u - 2];
    const double vlo = first->vknots[0], vhi = first->vknots[first->nrows + first->degree_v - 2];
    // Points are listed as low seam, low split, high seam, high split, matching slots 21 to 24.
    // The end of the first half in the closed direction is the split line, so this half alone
    // gives all four.
    const double uv1[8] = {ulo, vlo, uhi, vlo, ulo, vhi, uhi, vhi};
    const double uv2[8] = {ulo, vlo, ulo, vhi, uhi, vlo, uhi, vhi};
    double P[12];
    if (eval_psurface_pts(first, 4, closed == 1 ? uv1 : uv2, P) != 0) {
        print_error_message("Error in evaluation of split surface vertices\n");
        return -1;
    }
    // Three edges meet at each vertex: the seam or the split line, and both halves of that end's
    // loop.
    static const int32_t kEdges[4][3] = {{9, 11, 12}, {10, 11, 12}, {9, 13, 14}, {10, 13, 14}};
    for (int k = 0; k < 4; ++k) {
        GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, P + 3 * k, 0, 3, kEdges[k]);
        if (v == nullptr) return -1;
        place_conversion_record(out, 21 + k, GCO_VERTEX, v);
    }
    return 0;
}

} // namespace

// Must precede the split, so that both halves inherit the flattened ends.
int flatten_tube_end_loops(GCO_Psurface* ps, int closed, Plane_Frame* frames)
{
    for (int end = 0; end < 2; ++end)
        if (flatten_end(ps, closed, end, &frames[end]) != 0) return -1;
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

// Works on copies, so ps keeps its full range. Either both halves are handed back or neither is.
int split_tube_surface(GCO_Psurface* ps, int closed, GCO_Psurface** first, GCO_Psurface** second)
{
    const double* K = closed == 1 ? ps->uknots : ps->vknots;
    const int p = closed == 1 ? ps->degree_u : ps->degree_v;
    const int n = closed == 1 ? ps->ncols : ps->nrows;
    const double lo = K[0], hi = K[n + p - 2], mid = 0.5 * (lo + hi);
    double c = mid;
    if (n >= 2 * p) {
        // Takes the knot nearest the middle, and the earlier one on a tie. Degree 3 with 7 points
        // and knots 0 0 0 1 2 3 4 4 4 starts at K[3] = 1 and settles on K[4] = 2.
        c = K[p];
        for (int i = p + 1; i <= n - 1; ++i)
            if (std::fabs(K[i] - mid) < std::fabs(c - mid)) c = K[i];
    }
    *first = copy_psurface(&ps);
    *second = copy_psurface(&ps);
    int rc = *first != nullptr && *second != nullptr ? 0 : -1;
    if (rc == 0) rc = closed == 1 ? trim_psurface_u(*first, lo, c) : trim_psurface_v(*first, lo, c);
    if (rc == 0)
        rc = closed == 1 ? trim_psurface_u(*second, c, hi) : trim_psurface_v(*second, c, hi);
    if (rc == 0) return 0;
    print_error_message("Error - cannot divide surface for close primitive\n");
    if (*first != nullptr) free_psurface(first);
    if (*second != nullptr) free_psurface(second);
    return -1;
}

// Also used for the face of an open surface. The block gets its own copy of ps, so the caller
// still owns and frees the one passed in.
int build_surface_rect_face(GCO_Psurface* ps, const int* edges, int surface_slot, int solid,
                            int dirn, GCO_Psurface** copy, GCO_Face** face)
{
    // The edges on the highest v and the lowest u run with increasing parameter, so the loop takes
    // them backwards to go round the rectangle.
    static const int kDirections[4] = {1, 1, -1, -1};
    const double U = ps->uknots[ps->ncols + ps->degree_u - 2];
    const double V = ps->vknots[ps->nrows + ps->degree_v - 2];
    *copy = copy_psurface(&ps);
    *face = one_loop_face(solid, surface_slot, dirn, 4, edges, kDirections);
    const double corners[4][2] = {{0, 0}, {U, 0}, {U, V}, {0, V}};
    if (*copy != nullptr && *face != nullptr && set_polygon_uv_lines(*face, 4, &corners[0][0]))
        return 0;
    if (*copy != nullptr) free_psurface(copy);
    if (*face != nullptr) free_face(face);
    return -1;
}

// Turns one end loop into a planar face whose loop runs counter-clockwise in its frame, and
// reports through flip whether the frame had to be mirrored for that.
int build_tube_cap_face(GCO_Psurface* first, GCO_Psurface* second, double x, int closed,
                        const Plane_Frame& frame, int solid, int plane_slot, const int* edges,
                        int* flip, GCO_Plane** plane, GCO_Face** face)
{
    const Vec3 O = frame.origin, A = frame.x_axis;
    Vec3 B = frame.y_axis;
    *plane = nullptr;
    *face = nullptr;
    // Turns the frame so that A x B points from the low end to the high end; flip is measured
    // against that direction.
    if (dot(tube_reference(first, closed, x), cross(A, B)) < 0.0) B = scale(B, -1.0);
    GCO_Pcurve* curves[2] = {nullptr, nullptr};
    const int hold = closed == 1 ? kHoldV : kHoldU;
    if (iso_curve(first, hold, x, &curves[0]) != 0 || iso_curve(second, hold, x, &curves[1]) != 0) {
        if (curves[0] != nullptr) free_pcurve(&curves[0]);
        return -1;
    }
    // Sums twice the area under the polygon through the poles of both curves. The square (0,0),
    // (1,0), (1,1), (0,1), (0,0) gives -2, so a negative sum means counter-clockwise. No closing
    // term is needed because the second curve ends where the first begins.
    double S = 0.0, pu = 0.0, pv = 0.0;
    bool started = false;
    for (GCO_Pcurve* pc : curves) {
        to_frame_uv(pc, O, A, B);
        for (int i = 0; i < pc->npoints; ++i) {
            const double u = pc->points[4 * i], v = pc->points[4 * i + 1];
            if (started) S += (u - pu) * (v + pv);
            started = true;
            pu = u;
            pv = v;
        }
    }
    *flip = 1;
    if (S > 0.0) { // clockwise in the frame
        // Mirroring the axis and the v coordinates together leaves the points where they are in
        // space, but makes the loop counter-clockwise and reverses N.
        B = scale(B, -1.0);
        for (GCO_Pcurve* pc : curves)
            for (int i = 0; i < pc->npoints; ++i) pc->points[4 * i + 1] = -pc->points[4 * i + 1];
        *flip = -1;
    }
    // N follows the tube when flip is 1 and opposes it when flip is -1. The face direction below
    // corrects for this and for the end, so the high cap faces along the tube and the low cap
    // against it.
    const Vec3 N = cross(A, B);
    const double org[3] = {O.x, O.y, O.z}, u[3] = {A.x, A.y, A.z}, v[3] = {B.x, B.y, B.z};
    *plane = create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, O), org, u, v);
    *face = one_loop_face(solid, plane_slot, x > 0.5 ? *flip : -*flip, 2, edges, nullptr);
    if (*plane != nullptr && *face != nullptr) {
        (*face)->edgecurve[0] = curves[0];
        (*face)->edgecurve[1] = curves[1];
        // From here the curves belong to the face; on the failure path they are not attached yet
        // and have to be freed separately.
        return 0;
    }
    free_pcurve(&curves[0]);
    free_pcurve(&curves[1]);
    if (*plane != nullptr) free_plane(plane);
    if (*face != nullptr) free_face(face);
    return -1;
}

int close_tube_surface_to_brep(const GCO_Data* primitive, GCO_Psurface* ps, int closed,
                               GCO_Data** out, int* count)
{
    *out = nullptr;
    *count = 0;
    Plane_Frame frames[2] = {};
    if (flatten_tube_end_loops(ps, closed, frames) != 0) return -1;
    GCO_Psurface* halves[2] = {nullptr, nullptr};
    if (split_tube_surface(ps, closed, &halves[0], &halves[1]) != 0) {
        print_error_message("Error - failure to split close primitive surface\n");
        return -1;
    }
    // From this point errors are carried in rc rather than returned, so that the halves are freed
    // on every path.
    int rc = grow_conversion_block(out, count, kTubeSlots, primitive->header);
    if (rc == 0) rc = place_conversion_brep(*out, 0, 4, 0);
    if (rc == 0) rc = build_tube_faces(halves[0], halves[1], closed, frames, *out);
    if (rc == 0) rc = build_tube_edges(halves[0], halves[1], closed, *out);
    if (rc == 0) rc = build_tube_vertices(halves[0], closed, *out);
    // The faces hold copies and the edges their own curves, so the halves are no longer needed
    // even on success.
    free_psurface(&halves[0]);
    free_psurface(&halves[1]);
    if (rc != 0) free_conversion_block(out, count);
    return rc;
}
