/*
 * Turns the surface behind a close-surface primitive into a closed B-rep block.
 * close_surface_to_brep checks the primitive and its surface slot, then convert_close_surface
 * snaps a nearly closed net and hands tubes to close_tube_surface_to_brep and the rest to
 * close_open_surface_to_brep. For an open surface the sides are flattened and classified first,
 * because lay_out derives the slot numbers from those kinds. Open_Layout carries the numbers
 * through the face, edge and vertex builders; the edge builder also stores in it the corner points
 * that the vertex builder reads, so that order is fixed. The net is edited in place on the way.
 */
#include "parasolid/convert/close_surface.h"

#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/iso_curves.h"
#include "geometry/surfaces/surface_eval.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

// Length, in millimetres, within which the first and last rows (or points) close the surface.
constexpr double kClosureTolMm = 0.1;
// Model length (not scaled by units) of the side classification and the base planes.
constexpr double kSideTol = 0.001;
// Written to the usage of the surface's header when its conversion fails.
constexpr char kUsageNormal = 'n';
// Direction codes for extract_nsurface_iso_curve: sides 0 and 2 hold v, sides 1 and 3 hold u.
constexpr int kHoldU = 1;
constexpr int kHoldV = 2;
constexpr int kIgesLine = 1;

// A pole takes four doubles, and its first three are coordinates relative to ps->origin. The
// snapping and flattening loops write only those three, so the fourth keeps its value.
double* net_point(GCO_Psurface* ps, int row, int col)
{
    return ps->rows[row] + 4 * col;
}

bool points_match(const double* a, const double* b, double t)
{
    for (int c = 0; c < 3; ++c)
        if (std::fabs(a[c] - b[c]) > t) return false;
    return true;
}

// ---- sides

// The four sides of a net, in the order the side loops walk them.
enum { SIDE_FIRST_ROW = 0, SIDE_LAST_COLUMN = 1, SIDE_LAST_ROW = 2, SIDE_FIRST_COLUMN = 3 };

// Point j of side i in the side's own direction (rows by column, columns by row).
double* side_point(GCO_Psurface* ps, int side, int j)
{
    // Around the net the corners run 0, 1, 2, 3. Sides 0 and 1 are walked with that loop, sides 2
    // and 3 against it, which is why loops elsewhere use sides 2 and 3 with direction -1.
    switch (side) {
    case SIDE_FIRST_ROW: return net_point(ps, 0, j);
    case SIDE_LAST_COLUMN: return net_point(ps, j, ps->ncols - 1);
    case SIDE_LAST_ROW: return net_point(ps, ps->nrows - 1, j);
    default: return net_point(ps, j, 0);
    }
}
int side_count(const GCO_Psurface* ps, int side)
{
    // Even sides are rows and so have one point per column; odd sides are columns.
    return side % 2 == 0 ? ps->ncols : ps->nrows;
}

// Classifies one side and moves its points onto the chord or plane that was fitted. The frame is
// written only for a curved side, so callers must look at the kind before they read it.
int flatten_side(GCO_Psurface* ps, int side, int* kind, Plane_Frame* frame)
{
    const int n = side_count(ps, side);
    // The fits work on a copy of the points, so they never see a side that is half moved. s starts
    // at zero because the line fit does not fill it.
    std::vector<double> P(3 * (size_t)n), t((size_t)n), s((size_t)n, 0.0);
    for (int j = 0; j < n; ++j)
        for (int c = 0; c < 3; ++c) P[3 * j + c] = side_point(ps, side, j)[c];
    double origin[3], D[3], W[3] = {0, 0, 0};
    int far = 0;
    // A negative answer is taken as a side without length and 1 as a straight one. On any other
    // answer the direction, parameters and farthest index found here feed the plane fit.
    const int line = fit_line_to_points(P.data(), n, kSideTol, origin, D, t.data(), &far);
    if (line < 0) {
        *kind = SIDE_ZERO_LENGTH;
        for (int j = 0; j < n; ++j) t[j] = 0.0;
    } else if (line == 1) {
        *kind = SIDE_STRAIGHT;
    } else {
        // Both 0 (a point too far off the plane) and -1 (no plane at all) end the conversion here.
        if (fit_plane_to_points(P.data(), n, kSideTol, P.data(), D, t.data(), far, W, s.data()) !=
            1) {
            print_error_message("Error for close surface primitive - non planar boundary\n");
            return -1;
        }
        *kind = SIDE_CURVED;
        // Frames are kept in model coordinates, while the net is relative to ps->origin.
        frame->origin = add(ps->origin, at(P.data()));
        frame->x_axis = at(D);
        frame->y_axis = at(W);
    }
    const Vec3 P0 = at(P.data());
    for (int j = 0; j < n; ++j) {
        // On a straight side W and s are still zero, so the point lands on the chord line. On a
        // side without length all points collapse onto the first one.
        const Vec3 Q =
            *kind == SIDE_ZERO_LENGTH ? P0 : add(P0, add(scale(at(D), t[j]), scale(at(W), s[j])));
        double* p = side_point(ps, side, j);
        p[0] = Q.x;
        p[1] = Q.y;
        p[2] = Q.z;
    }
    return 0;
}

// ---- layout of an open surface's block

struct Open_Layout {
    int kinds[4];
    // c counts the curved sides and z those of zero length; F, E and V are the numbers of faces,
    // edges and vertices; E0 and V0 are the first edge slot and the first vertex slot.
    int c = 0, z = 0, F = 0, E = 0, V = 0, E0 = 0, V0 = 0;
    // Per side: s is the slot of its edge, h that of its chord, m the index of the vertex where it
    // starts in the loop, side_face the slot of its planar face. Entries that do not apply stay 0,
    // but m is also 0 for the first real side, so test kinds first.
    int s[4] = {0, 0, 0, 0}, h[4] = {0, 0, 0, 0}, m[4] = {0, 0, 0, 0}, side_face[4] = {0, 0, 0, 0};
    // Slot of the edge between the two base triangles, or 0 when the base is a single face.
    int diagonal = 0;
    Plane_Frame frames[4];
    Vec3 corners[4] = {}; // corner point of each vertex, model coordinates
};

// Needs kinds filled in and the counters at their initial zeros, since it adds to them.
void lay_out(Open_Layout* L)
{
    for (int k : L->kinds) {
        L->c += k == SIDE_CURVED;
        L->z += k == SIDE_ZERO_LENGTH;
    }
    // The faces are the surface, two base triangles (one when z is 1) and one plane per curved
    // side. The edges are 4 - z sides, c chords and, when z is 0, the diagonal. With c = 2 and z =
    // 0 this gives F = 5, E = 7, V = 4, E0 = 11 and V0 = 25.
    L->F = L->c - L->z + 3;
    L->E = L->c - 2 * L->z + 5;
    L->V = 4 - L->z;
    L->E0 = 2 * L->F + 1;
    L->V0 = L->E0 + 2 * L->E;
    // Edge slots run sides first, then chords, then the diagonal. With c = 2 and E0 = 11 the sides
    // take 11 to 14, the chords 15 and 16 and the diagonal 17.
    int next_side = L->E0, next_chord = L->E0 + 4 - L->z, m = 0, curved = 0;
    for (int i = 0; i < 4; ++i) {
        if (L->kinds[i] == SIDE_ZERO_LENGTH) continue;
        L->s[i] = next_side++;
        L->m[i] = m++;
        if (L->kinds[i] == SIDE_CURVED) {
            L->h[i] = next_chord++;
            // Side faces follow the base faces: the first is in slot 8 after two triangles (4 and
            // 6), or in slot 6 after a single base face (4). Its plane sits one slot lower.
            L->side_face[i] = 8 - 2 * L->z + 2 * curved++;
        }
    }
    L->diagonal = L->z == 0 ? L->E0 + L->c + 4 : 0;
}
// The base is bounded by straight edges, so a curved side lends it the chord and a straight side
// its own edge.
int base_edge(const Open_Layout& L, int i)
{
    return L.kinds[i] == SIDE_CURVED ? L.h[i] : L.s[i];
}
// With two triangles, sides 0 and 1 belong to the one in slot 4 and sides 2 and 3 to the one in
// slot 6. A single base face is always in slot 4.
int base_face(const Open_Layout& L, int i)
{
    return i <= 1 || L.z == 1 ? 4 : 6;
}
// The side before i that is not of zero length, cyclically.
int previous_side(const Open_Layout& L, int i)
{
    // One step back over a zero-length side is enough because z is at most 1 by the time this is
    // called.
    int p = (i + 3) % 4;
    if (L.kinds[p] == SIDE_ZERO_LENGTH) p = (p + 3) % 4;
    return p;
}

// Corner k is where side k starts in the loop. The result lacks ps->origin, which the callers add.
Vec3 corner(GCO_Psurface* ps, int k)
{
    const int lr = ps->nrows - 1, lc = ps->ncols - 1;
    const int rc[4][2] = {{0, 0}, {0, lc}, {lr, lc}, {lr, 0}};
    return at(net_point(ps, rc[k][0], rc[k][1]));
}

// Always returns -1, so a builder can report and fail in one statement. The second message goes
// only with a triangle whose corners span no normal.
int base_plane_error(bool triangle)
{
    print_error_message("Error in generation of close base plane\n");
    if (triangle)
        print_error_message("Degenerate edge or included angle of base is < .05 degrees\n");
    return -1;
}

// Builds the plane through O with normal N; the fourth coefficient -dot(N, O) makes O satisfy the
// plane equation.
GCO_Plane* plane_of(const Vec3& N, const Vec3& O, const Vec3& U, const Vec3& V)
{
    const double org[3] = {O.x, O.y, O.z}, u[3] = {U.x, U.y, U.z}, v[3] = {V.x, V.y, V.z};
    return create_plane(GCO_PLANE_FULL, N.x, N.y, N.z, -dot(N, O), org, u, v);
}

// Takes ownership of both records: either both go into the block, plane first and face in the next
// slot, or whichever exists is freed. Callers can therefore pass the results of two creations
// without testing them.
int place_plane_face(GCO_Data* out, int slot, GCO_Plane* plane, GCO_Face* face)
{
    if (plane == nullptr || face == nullptr) {
        if (plane != nullptr) free_plane(&plane);
        if (face != nullptr) free_face(&face);
        return -1;
    }
    place_conversion_record(out, slot, GCO_PLANE, plane);
    place_conversion_record(out, slot + 1, GCO_FACE, face);
    return 0;
}

// A planar face with n corners (u,v) lines between the points in order.
GCO_Face* polygon_face(int solid, int plane_slot, int dirn, int n, const int* edges,
                       const int* dirs, const Vec3* pts, const Vec3& O, const Vec3& U,
                       const Vec3& V)
{
    // Edge k must run from pts[k] to the next point, as the (u,v) lines are set in that same
    // order.
    GCO_Face* f = one_loop_face(solid, plane_slot, dirn, n, edges, dirs);
    if (f == nullptr) return nullptr;
    std::vector<double> uv(2 * (size_t)n);
    for (int k = 0; k < n; ++k) {
        uv[2 * k] = dot(sub(pts[k], O), U);
        uv[2 * k + 1] = dot(sub(pts[k], O), V);
    }
    if (set_polygon_uv_lines(f, n, uv.data())) return f;
    free_face(&f);
    return nullptr;
}

// Makes half of the base when no side has zero length: triangle 1 has corners 0, 1, 2 and triangle
// 2 has corners 0, 2, 3. They share the diagonal.
int build_base_triangle_face(GCO_Psurface* ps, const Open_Layout& L, int triangle, int plane_slot,
                             int dirn, GCO_Data* out)
{
    const Vec3 C[4] = {corner(ps, 0), corner(ps, 1), corner(ps, 2), corner(ps, 3)};
    Vec3 pts[3];
    int edges[3], dirs[3];
    if (triangle == 1) {
        const Vec3 p[3] = {C[0], C[1], C[2]};
        // The diagonal edge runs from corner 0 to corner 2, so this triangle closes along it
        // backwards and the other one starts along it forwards.
        const int e[3] = {base_edge(L, 0), base_edge(L, 1), L.diagonal}, d[3] = {1, 1, -1};
        for (int k = 0; k < 3; ++k) pts[k] = p[k], edges[k] = e[k], dirs[k] = d[k];
    } else {
        const Vec3 p[3] = {C[0], C[2], C[3]};
        const int e[3] = {L.diagonal, base_edge(L, 2), base_edge(L, 3)}, d[3] = {1, -1, -1};
        for (int k = 0; k < 3; ++k) pts[k] = p[k], edges[k] = e[k], dirs[k] = d[k];
    }
    // Instead of a reversed face, the loop itself is reversed: the path 0-1-2 becomes 0-2-1, edges
    // 0 and 2 trade places and the directions change sign. The normal taken from the points below
    // then turns over too, so the face gets direction 1.
    if (dirn < 1) {
        std::swap(pts[1], pts[2]);
        std::swap(edges[0], edges[2]);
        std::swap(dirs[0], dirs[2]);
        for (int& d : dirs) d = -d;
        dirn = 1;
    }
    for (Vec3& p : pts) p = add(p, ps->origin);
    const Vec3 O = pts[0];
    Vec3 N{}, U{}, V{};
    if (vec_cross_unit(sub(pts[1], O), sub(pts[2], O), &N, kSideTol) != 0)
        return base_plane_error(true);
    // Picks the axis of the smallest normal component, which keeps the cross product well away
    // from zero. For N near (0.1, 0.2, 0.9) k is 0 and U points along (0, 0.9, -0.2).
    int k = std::fabs(N.y) > std::fabs(N.x) ? 0 : 1;
    if (std::fabs(N.z) < std::fabs(N[k])) k = 2;
    Vec3 e{0, 0, 0};
    e[k] = 1.0;
    if (vec_cross_unit(N, e, &U, kSideTol) != 0 || vec_cross_unit(N, U, &V, kSideTol) != 0)
        return base_plane_error(false);
    return place_plane_face(out, plane_slot, plane_of(N, O, U, V),
                            polygon_face(0, plane_slot, dirn, 3, edges, dirs, pts, O, U, V));
}

// Makes the whole base when one side has zero length: the four corners are then three distinct
// points, so one plane holds them.
int build_single_base_face(GCO_Psurface* ps, const Open_Layout& L, int plane_slot, int dirn,
                           GCO_Data* out)
{
    Vec3 C[4];
    for (int k = 0; k < 4; ++k) C[k] = add(corner(ps, k), ps->origin);
    // Choose three distinct corners: 0, 2, 3 when side 0 is the collapsed one, 0, 1, 3 for side 1,
    // and 0, 1, 2 for side 2 or 3.
    const int zero = L.kinds[0] == SIDE_ZERO_LENGTH ? 0 : (L.kinds[1] == SIDE_ZERO_LENGTH ? 1 : 2);
    const Vec3 second = zero == 0 ? C[2] : C[1], third = zero == 2 ? C[2] : C[3];
    const Vec3 O = C[0];
    Vec3 U = sub(second, O), N{}, V{};
    if (vec_normalise(&U) != 0 || vec_cross_unit(U, sub(third, O), &N, kSideTol) != 0 ||
        vec_cross_unit(N, U, &V, kSideTol) != 0)
        return base_plane_error(false);
    std::vector<int> edges, dirs;
    std::vector<Vec3> pts;
    // Each remaining side adds its edge and its starting corner. If side 0 is skipped the loop
    // starts at corner 1, which coincides with corner 0.
    for (int i = 0; i < 4; ++i) {
        if (L.kinds[i] == SIDE_ZERO_LENGTH) continue;
        edges.push_back(base_edge(L, i));
        dirs.push_back(i <= 1 ? 1 : -1);
        pts.push_back(C[i]);
    }
    return place_plane_face(out, plane_slot, plane_of(N, O, U, V),
                            polygon_face(0, plane_slot, dirn, (int)edges.size(), edges.data(),
                                         dirs.data(), pts.data(), O, U, V));
}

// Closes the gap between a curved side and its chord with a planar face of two edges. It needs the
// frame from the flattening step and the side's points already in that plane.
int build_side_plane_face(GCO_Psurface* ps, int side, const Open_Layout& L, int plane_slot,
                          int dirn, GCO_Data* out)
{
    const Plane_Frame& f = L.frames[side];
    // The y axis points from the chord to the farthest point, and V is its opposite. With a chord
    // of length 10 and a farthest point 2 away at its middle, the loop passes (5, -2) and returns
    // from (10, 0) to (0, 0), which is counter-clockwise.
    const Vec3 O = f.origin, U = f.x_axis, V = scale(f.y_axis, -1.0), N = cross(U, V);
    const int edges[2] = {L.s[side], L.h[side]}, dirs[2] = {1, -1};
    GCO_Face* face = one_loop_face(0, plane_slot, dirn, 2, edges, dirs);
    const int n = side_count(ps, side), p = side % 2 == 0 ? ps->degree_u : ps->degree_v;
    const double* knots = side % 2 == 0 ? ps->uknots : ps->vknots;
    std::vector<double> poles(4 * (size_t)n);
    for (int j = 0; j < n; ++j) {
        const Vec3 d = sub(add(ps->origin, at(side_point(ps, side, j))), O);
        poles[4 * j] = dot(d, U);
        poles[4 * j + 1] = dot(d, V);
        poles[4 * j + 2] = 0.0;
        poles[4 * j + 3] = 1.0;
    }
    if (face != nullptr) {
        // The last knot has index n + p - 2: four points of degree 3 end at knots[5].
        const double origin[3] = {0, 0, 0}, extents[2] = {knots[0], knots[n + p - 2]};
        face->edgecurve[0] = create_pcurve(GCO_PCURVE_NURBS, p, n, poles.data(), knots, origin, 0,
                                           extents, 0, 0, 0, 0, 0);
        face->edgecurve[1] =
            uv_line(poles[4 * (n - 1)], poles[4 * (n - 1) + 1], poles[0], poles[1], kIgesLine);
        if (face->edgecurve[0] == nullptr || face->edgecurve[1] == nullptr) free_face(&face);
    }
    // A null face is passed on deliberately, because place_plane_face then frees the plane and
    // reports the failure.
    return place_plane_face(out, plane_slot, plane_of(N, O, U, V), face);
}

// Fills the surface and face slots. A shared edge must be used in opposite senses by its two
// faces, and the signs of sigma below arrange that. After a failure the records already placed are
// left to the caller, which frees the block.
int build_open_surface_faces(GCO_Psurface* ps, const Open_Layout& L, int sigma, GCO_Data* out)
{
    // A zero-length side contributes slot 0 here, as lay_out gives it no edge.
    const int edges[4] = {L.s[0], L.s[1], L.s[2], L.s[3]};
    GCO_Psurface* copy = nullptr;
    GCO_Face* face = nullptr;
    if (build_surface_rect_face(ps, edges, 1, 0, sigma, &copy, &face) != 0) return -1;
    place_conversion_record(out, 1, GCO_PSURFACE, copy);
    place_conversion_record(out, 2, GCO_FACE, face);
    if (L.z == 0) {
        if (build_base_triangle_face(ps, L, 1, 3, -sigma, out) != 0 ||
            build_base_triangle_face(ps, L, 2, 5, -sigma, out) != 0)
            return -1;
    } else if (build_single_base_face(ps, L, 3, -sigma, out) != 0) {
        return -1;
    }
    for (int i = 0; i < 4; ++i) {
        if (L.kinds[i] != SIDE_CURVED) continue;
        // The surface's loop uses sides 0 and 1 forwards and sides 2 and 3 backwards, whereas a
        // side face always uses its curve forwards. The sign therefore changes between the two
        // pairs.
        if (build_side_plane_face(ps, i, L, L.side_face[i] - 1, i <= 1 ? -sigma : sigma, out) != 0)
            return -1;
    }
    return 0;
}

// Places the curve first, E slots above its edge, then the edge that refers to it. A null curve
// counts as failure, so callers need not test what they created.
int place_edge(GCO_Data* out, const Open_Layout& L, int edge, int type, void* curve, int f0, int f1,
               int v0, int v1)
{
    if (curve == nullptr) return -1;
    place_conversion_record(out, edge + L.E, type, curve);
    const int32_t faces[2] = {f0, f1}, verts[2] = {v0, v1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, edge + L.E, 2, faces, verts);
    if (e == nullptr) return -1;
    place_conversion_record(out, edge, GCO_EDGE, e);
    return 0;
}

// The loop start and end vertices of side i, as its edge's vertid.
void side_vertices(const Open_Layout& L, int i, int* v0, int* v1)
{
    // Vertices are numbered by the sides that start at them, and the last real side ends at the
    // first vertex. With four real sides and V0 = 25, side 1 yields 26 and 27, side 2 yields 28
    // and 27, and side 3 yields 25 and 28.
    const int start = L.V0 + L.m[i];
    const bool wraps = i == 3 || (i == 2 && L.kinds[3] == SIDE_ZERO_LENGTH);
    const int end = wraps ? L.V0 : L.V0 + L.m[i] + 1;
    *v0 = i <= 1 ? start : end;
    *v1 = i <= 1 ? end : start;
}

// Creates the side edges, then the chords, then the diagonal, and records the corner points in L
// as it goes.
int build_open_surface_edges(GCO_Psurface* ps, Open_Layout* L, GCO_Data* out)
{
    static const int kHold[4] = {kHoldV, kHoldU, kHoldV, kHoldU};
    static const double kAt[4] = {0.0, 1.0, 1.0, 0.0};
    for (int i = 0; i < 4; ++i) {
        if (L->kinds[i] == SIDE_ZERO_LENGTH) continue;
        GCO_Pcurve* pc = nullptr;
        if (extract_nsurface_iso_curve(ps, kHold[i], kAt[i], 1, &pc) != 0) {
            print_error_message("Close surface - iso evaluation error at %f\n", kAt[i]);
            return -1;
        }
        // Sides 2 and 3 run against the loop, so their loop start is the curve's last pole.
        const double* pole = pc->points + (i <= 1 ? 0 : 4 * (pc->npoints - 1));
        L->corners[L->m[i]] = add(pc->origin, at(pole));
        int v0 = 0, v1 = 0;
        side_vertices(*L, i, &v0, &v1);
        const int other = L->kinds[i] == SIDE_CURVED ? L->side_face[i] : base_face(*L, i);
        if (place_edge(out, *L, L->s[i], GCO_PCURVE, pc, 2, other, v0, v1) != 0) return -1;
    }
    // A second pass is needed because a chord joins two corners, and the second is known only
    // after the following side has been extracted.
    for (int i = 0; i < 4; ++i) {
        if (L->kinds[i] != SIDE_CURVED) continue;
        int v0 = 0, v1 = 0;
        side_vertices(*L, i, &v0, &v1);
        GCO_String* chord = segment_string(L->corners[v0 - L->V0], L->corners[v1 - L->V0]);
        if (place_edge(out, *L, L->h[i], GCO_STRING, chord, base_face(*L, i), L->side_face[i], v0,
                       v1) != 0)
            return -1;
    }
    if (L->z != 0) return 0;
    return place_edge(out, *L, L->diagonal, GCO_STRING,
                      segment_string(L->corners[0], L->corners[2]), 4, 6, L->V0, L->V0 + 2);
}

// Must run after the edges, which fill in L.corners. Each vertex lists the edges meeting there:
// its own side, the previous real side, their chords, and the diagonal at corners 0 and 2. With
// sides 0 and 3 curved and z = 0, corner 0 has five.
int build_open_surface_vertices(const Open_Layout& L, GCO_Data* out)
{
    for (int i = 0; i < 4; ++i) {
        if (L.kinds[i] == SIDE_ZERO_LENGTH) continue;
        std::vector<int32_t> edges{L.s[i]};
        if (L.kinds[i] == SIDE_CURVED) edges.push_back(L.h[i]);
        const int p = previous_side(L, i);
        edges.push_back(L.s[p]);
        if (L.kinds[p] == SIDE_CURVED) edges.push_back(L.h[p]);
        if (L.z == 0 && (i == 0 || i == 2)) edges.push_back(L.diagonal);
        const Vec3& P = L.corners[L.m[i]];
        const double org[3] = {P.x, P.y, P.z};
        GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, 0, (int)edges.size(), edges.data());
        if (v == nullptr) return -1;
        place_conversion_record(out, L.V0 + L.m[i], GCO_VERTEX, v);
    }
    return 0;
}

// Without a curved side the table's end point C lies on the line of A, so its answer says
// nothing: the surface's normal at its middle against the middle of the corners' diagonal 0-2
// (a point of the base in every layout) tells whether it faces away from the base (+1) or
// towards it (-1); 0 for a surface through that point.
int middle_normal_sense(const GCO_Psurface* ps)
{
    // The evaluation returns the point followed by the u and v derivatives, three doubles each. A
    // failed evaluation gives 0, as if the surface passed through the base point, and the caller
    // falls back on its table.
    const double uv[2] = {0.5 * (ps->uknots[0] + ps->uknots[ps->ncols + ps->degree_u - 2]),
                          0.5 * (ps->vknots[0] + ps->vknots[ps->nrows + ps->degree_v - 2])};
    double d[9];
    if (eval_psurface_pts_derivs(ps, 1, uv, d) != 0) return 0;
    const Vec3 c0 = at(ps->rows[0]), c2 = at(ps->rows[ps->nrows - 1] + 4 * (ps->ncols - 1));
    const Vec3 M = add(ps->origin, scale(add(c0, c2), 0.5));
    const double side = dot(cross(at(d + 3), at(d + 6)), sub(at(d), M));
    if (std::fabs(side) < 1e-12) return 0;
    return side > 0.0 ? 1 : -1;
}

// Returns null unless the slot holds a psol whose type is the close primitive, so the union member
// is read only when it applies.
GCO_Pclos* close_record(const GCO_Data* prim)
{
    if (prim == nullptr || prim->header == nullptr || prim->header->entity_type != GCO_PSOL ||
        prim->entity == nullptr)
        return nullptr;
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(prim->entity);
    return psol->prim_type == PSOL_CLOSE ? psol->prim.pclos : nullptr;
}

// The knot and size tests come first because the snap, the flattening and the splitting all index
// the rows and knots directly.
int convert_close_surface(const GCO_Data* primitive, GCO_Psurface* ps, GCO_Data** out, int* count)
{
    if (ps->kind != 'n' || ps->uknots == nullptr || ps->vknots == nullptr || ps->rows == nullptr ||
        ps->ncols < 2 || ps->nrows < 2) {
        print_error_message("Error - close surface primitive surface has no knot lists\n");
        return -1;
    }
    const int closed = psurface_snap_closed_direction(ps);
    if (closed == 0) return close_open_surface_to_brep(primitive, ps, out, count);
    return close_tube_surface_to_brep(primitive, ps, closed, out, count);
}

} // namespace

// Rows are tested before columns, so a net closed both ways is reported as 2 and its columns are
// left as they are.
int psurface_snap_closed_direction(GCO_Psurface* ps)
{
    // The tolerance is fixed in millimetres and converted to model units: 0.1 for a factor of 1,
    // about 0.0039 for 25.4.
    const double t = kClosureTolMm / units_factor;
    const int lr = ps->nrows - 1, lc = ps->ncols - 1;
    bool rows = true;
    for (int c = 0; c <= lc && rows; ++c)
        rows = points_match(net_point(ps, 0, c), net_point(ps, lr, c), t);
    if (rows) {
        for (int c = 0; c <= lc; ++c)
            for (int k = 0; k < 3; ++k) net_point(ps, lr, c)[k] = net_point(ps, 0, c)[k];
        // The cached evaluation data was built from the old points, so it must go once they
        // change.
        if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
        return 2;
    }
    bool cols = true;
    for (int r = 0; r <= lr && cols; ++r)
        cols = points_match(net_point(ps, r, 0), net_point(ps, r, lc), t);
    if (!cols) return 0;
    for (int r = 0; r <= lr; ++r)
        for (int k = 0; k < 3; ++k) net_point(ps, r, lc)[k] = net_point(ps, r, 0)[k];
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
    return 1;
}

// Removes from the farthest point its part along D to get W, then measures the other points
// against the normal D x W. With P0 at the origin, D along x and a farthest point (5, 2, 0), W is
// y; a point (3, 1, 0.0005) gets s = 1 and passes a tolerance of 0.001.
int fit_plane_to_points(const double* points, int n, double tol, const double* origin,
                        const double* direction, const double* params, int farthest, double* W,
                        double* s)
{
    const Vec3 P0 = at(origin), D = at(direction);
    Vec3 w = sub(sub(at(points + 3 * farthest), P0), scale(D, params[farthest]));
    if (vec_length(w) < tol) return -1;
    vec_normalise(&w);
    Vec3 nrm{};
    if (vec_cross_unit(D, w, &nrm, tol) != 0) return -1;
    double worst = 0.0;
    // The two ends are taken as the ends of the chord, so they get no offset and are not measured.
    s[0] = s[n - 1] = 0.0;
    for (int j = 1; j < n - 1; ++j) {
        const Vec3 d = sub(at(points + 3 * j), P0);
        s[j] = dot(d, w);
        worst = std::fmax(worst, std::fabs(dot(d, nrm)));
    }
    W[0] = w.x;
    W[1] = w.y;
    W[2] = w.z;
    return worst <= tol ? 1 : 0;
}

int flatten_open_surface_sides(GCO_Psurface* ps, int* kinds, Plane_Frame* frames)
{
    // When sides 3 and 1 are read, their corners already hold what sides 0 and 2 wrote.
    static const int kOrder[4] = {0, 2, 3, 1};
    for (int side : kOrder)
        if (flatten_side(ps, side, &kinds[side], &frames[side]) != 0) return -1;
    if (ps->eval_cache != nullptr) free_psurface_eval_data(&ps->eval_cache);
    return 0;
}

int open_surface_face_sense(const GCO_Psurface* ps, const int* kinds)
{
    const int lc = ps->ncols - 1, lr = ps->nrows - 1;
    // (column, row) of the corner, A, B and C per case.
    const int table[6][4][2] = {
        {{0, 0}, {1, 0}, {0, 1}, {lc, 0}},
        {{lc, 0}, {lc, 1}, {lc - 1, 0}, {lc, lr}},
        {{lc, lr}, {lc - 1, lr}, {lc, lr - 1}, {0, lr}},
        {{0, lr}, {0, lr - 1}, {1, lr}, {0, 0}},
        {{0, 0}, {1, 0}, {1, 1}, {lc, 0}},
        {{0, 0}, {lc, 1}, {1, 1}, {lc, lr}},
    };
    // Walking down from 3 lets the lowest curved side win: with sides 1 and 3 curved, row 1 is
    // used. Rows 4 and 5 serve surfaces without a curved side, 4 when side 0 is straight.
    int row = kinds[0] == SIDE_STRAIGHT ? 4 : 5;
    for (int i = 3; i >= 0; --i)
        if (kinds[i] == SIDE_CURVED) row = i;
    const int bulge = row >= 4 ? middle_normal_sense(ps) : 0;
    if (bulge != 0) return bulge;
    auto pt = [&](int k) { return at(ps->rows[table[row][k][1]] + 4 * table[row][k][0]); };
    const Vec3 c = pt(0);
    const Vec3 nrm = cross(sub(pt(1), c), sub(pt(2), c));
    // The normal at the corner is compared with the chord to C. For an arch with A - c = (1, 0,
    // 1), B - c = (0, 1, 0) and C - c = (4, 0, 0), the normal is (-1, 0, 1) and the product -4, so
    // the answer is +1. A product of zero gives +1 as well.
    return dot(sub(pt(3), c), nrm) > 0.0 ? -1 : 1;
}

// Runs the open-surface steps in their required order. Each later step is skipped once rc is
// non-zero, and the block is released in one place at the end.
int close_open_surface_to_brep(const GCO_Data* primitive, GCO_Psurface* ps, GCO_Data** out,
                               int* count)
{
    *out = nullptr;
    *count = 0;
    Open_Layout L;
    if (flatten_open_surface_sides(ps, L.kinds, L.frames) != 0) return -1;
    lay_out(&L);
    if (L.z > 1) {
        print_error_message("Close primitive surface has %d zero length edges\n", L.z);
        print_error_message("This construction is not supported\n");
        return -1;
    }
    const int sigma = open_surface_face_sense(ps, L.kinds);
    // The count is 1 + 2F + 2E + V: with c = 1 and z = 1 that is 1 + 6 + 8 + 3 = 18.
    int rc = grow_conversion_block(out, count, 4 * L.c - 7 * L.z + 21, primitive->header);
    if (rc == 0) rc = place_conversion_brep(*out, 0, L.F, 0);
    if (rc == 0) rc = build_open_surface_faces(ps, L, sigma, *out);
    if (rc == 0) rc = build_open_surface_edges(ps, &L, *out);
    if (rc == 0) rc = build_open_surface_vertices(L, *out);
    if (rc != 0) free_conversion_block(out, count);
    return rc;
}

int close_surface_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots, GCO_Data** out,
                          int* count)
{
    *out = nullptr;
    *count = 0;
    const GCO_Pclos* pclos = close_record(primitive);
    if (pclos == nullptr) {
        print_error_message("Error in conversion - not a close surface primitive\n");
        return -1;
    }
    const int id = pclos->ref_id;
    if (!slot_holds_type(slots, num_slots, id, GCO_PSURFACE)) {
        print_error_message("Error - close surface %d is not a psurface of the model\n", id);
        return -1;
    }
    const int rc =
        convert_close_surface(primitive, static_cast<GCO_Psurface*>(slots[id].entity), out, count);
    if (rc == 0) return 0;
    // Reached only after the slot was accepted as a psurface; the earlier returns leave the slots
    // alone.
    slots[id].header->usage = kUsageNormal;
    print_info_message("Close surface gco id %d reset to normal\n", id);
    return rc;
}
