/*
 * Turns a planar profile swept about an axis into B-rep records in a growing conversion block. The
 * entry point picks closed or open and the turn class, then each contour solid gets its own Sweep,
 * whose profile data and counts are worked out before the block grows. Every record has a slot
 * computed from those counts, so faces can name edges, and edges faces and vertices, before the
 * named records exist. Faces, edges and vertices are then filled in by separate passes that share
 * the same offset functions. A failure in any solid frees the whole block.
 */
#include "parasolid/convert/rotational_sweep.h"

#include <cmath>
#include <vector>

#include "gco/store/conversion/conversion_block.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "parasolid/bridge/geometry/tool_enlargement.h"
#include "parasolid/convert/convert_common.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

using namespace convert;

namespace {

// Used both for the row angles and for choosing the turn class, so the two agree on what half a
// turn is.
const double kPi = 4.0 * std::atan(1.0);
// A sweep within this many radians of a full turn is built as one.
constexpr double kFullTurnTol = 0.01;
// Distance, in millimetres, within which an open profile's end lies on the axis.
constexpr double kAxisTolMm = 0.25;

// The class decides the segment count: full and over_half are cut into two segments, up_to_half is
// one. An over_half sweep therefore has three rows of profile copies, while a full turn has two
// because its second segment ends on the first row.
enum class Turn { full, over_half, up_to_half };

// One contour solid being built: its profile, the rows of copies and the group's layout.
struct Sweep {
    const GCO_Data* prim = nullptr;
    GCO_Prswp* sw = nullptr;
    Profile_Source src;
    bool closed = true;
    Turn turn = Turn::full;
    // Passed on to the brep record of this group.
    int he_id = 0;
    std::vector<int> ids;
    // The number of profile curves; ids[i] runs from point i to point i + 1, wrapping to point 0
    // when closed.
    int n = 0;
    Revolution rev;
    int S = 1, R = 2;       // segments, rows of copies
    double theta[3] = {};   // the angle of each row (full turn: 0, pi, 2 pi)
    Transform4x3 T[3] = {}; // the transform of each row's copies
    bool own_row0 = false;  // a full turn's first row is the profile in its own place
    std::vector<Vec3> pts;  // the profile points in their own place
    std::vector<Vec3> row[3];
    // e0 and e1 are 1 when the first or last end is off the axis, 0 when it is on it. k is their
    // sum, N = n + k the members of a row with its radial lines, and A = N - 1 the profile points
    // off the axis, each of which traces an arc. These are set for open profiles; a closed one
    // leaves k, N and A at 0 and must use n instead.
    int e0 = 1, e1 = 1, k = 0, N = 0, A = 0;
    // The ends projected onto the axis; an end that is on the axis is its own foot.
    Vec3 foot[2] = {};
    // First radial line, last radial line, axis line. A radial entry stays null when its end is on
    // the axis. The sweep owns them until free_closing_strings.
    GCO_String* closing[3] = {nullptr, nullptr, nullptr};
    // layout
    GCO_Data* out = nullptr;
    // b is the block slot of the group's first record; F, E and V count faces, edges and vertices;
    // E1 and V1 are the offsets of the first edge and first vertex.
    int b = 0, F = 0, E = 0, V = 0, E1 = 0, V1 = 0;
};

bool full(const Sweep& s)
{
    return s.turn == Turn::full;
}
// The row where segment seg ends. On a full turn segment 1 ends at row 0 again, so the solid
// closes on itself without a duplicate row.
int row_after(const Sweep& s, int seg)
{
    return full(s) ? (seg + 1) % 2 : seg + 1;
}
// Whether point j traces an arc. Inner points of an open profile and all points of a closed one
// are taken to be off the axis; only the two open ends are tested.
bool off_axis(const Sweep& s, int j)
{
    return s.closed || (j > 0 && j < s.n) || (j == 0 && s.e0) || (j == s.n && s.e1);
}
// With the first end on the axis, point 0 has no arc and the numbering starts at point 1, hence
// the shift by one. Call it only for points that off_axis accepts.
int arc_index(const Sweep& s, int j)
{
    return s.closed ? j : j - (1 - s.e0);
}

// ---- layout (offsets within the group; slot = b + offset)

int face_slot(int j)
{
    // Offset 0 is the brep, then each face follows its surface: face 0 has its surface at 1 and
    // itself at 2, face 1 at 3 and 4. Callers pass face_slot(j) - 1 as the surface slot.
    return 2 * j + 2;
}
int rev_face(const Sweep& s, int seg, int i)
{
    if (s.closed) return seg * s.n + i;
    // The end discs of an open full turn are whole faces, not split by segment, and are numbered
    // with the first half. With n = 3 and both ends off the axis, face 0 is the first disc, 1 to 3
    // the first half, 4 the last disc and 5 to 7 the second half.
    if (full(s)) return seg == 0 ? s.e0 + i : s.n + s.k + i;
    return seg * s.N + s.e0 + i;
}
int sector_face(const Sweep& s, int seg, int end)
{
    // Both segments map to the same disc, so the arcs of either half name one face.
    if (full(s)) return end == 0 ? 0 : s.e0 + s.n;
    return seg * s.N + (end == 0 ? 0 : s.e0 + s.n);
}
int cap_face(const Sweep& s, int end)
{
    // The two side caps come after the faces of all segments, the start cap first. Only partial
    // turns have them.
    return (s.closed ? s.S * s.n : s.S * s.N) + end;
}
int row_width(const Sweep& s)
{
    // Radial lines belong to a row only on a partial open turn; a full turn needs none, since its
    // discs are bounded by arcs alone.
    return s.closed || full(s) ? s.n : s.N;
}
int arcs_per_seg(const Sweep& s)
{
    return s.closed ? s.n : s.A;
}
// Row member m of row rho: a copy of curve m (closed, full turns), or radial line / copy.
int row_edge(const Sweep& s, int rho, int m)
{
    // Edges are stored as row 0, arcs of segment 0, row 1, arcs of segment 1 and so on, so one row
    // and one set of arcs is the stride.
    return s.E1 + rho * (row_width(s) + arcs_per_seg(s)) + m;
}
int copy_edge(const Sweep& s, int rho, int i)
{
    return row_edge(s, rho, s.closed || full(s) ? i : s.e0 + i);
}
int arc_edge(const Sweep& s, int seg, int j)
{
    return s.E1 + seg * (row_width(s) + arcs_per_seg(s)) + row_width(s) + arc_index(s, j);
}
int axis_edge(const Sweep& s)
{
    // The offset just past the last row, which is row S on a partial turn; it is the group's last
    // edge.
    return row_edge(s, s.S, row_width(s));
}
int vertex(const Sweep& s, int rho, int j)
{
    // The wrap lets callers ask for point n of a closed profile and get point 0.
    if (s.closed) return s.V1 + rho * s.n + j % s.n;
    // A point on the axis does not move, so every row shares its row 0 vertex. Later rows hold
    // only the A points off the axis.
    if (rho == 0 || !off_axis(s, j)) return s.V1 + j;
    return s.V1 + s.n + 1 + (rho - 1) * s.A + arc_index(s, j);
}
int foot_vertex(const Sweep& s, int end)
{
    // If the first end is on the axis it has no foot, and the last end's foot takes the first
    // place.
    return s.V1 + s.n + 1 + s.S * s.A + (end ? s.e0 : 0);
}

// The totals must match the offset functions exactly, or records would overlap or leave empty
// slots. An open profile of n = 2 on a one-segment turn, first end off the axis and last end on
// it, has N = 3 and A = 2, giving F = 5, E = 9, V = 6, E1 = 11 and V1 = 29. The group then fills
// 35 slots, and V - E + F = 2 as for a simple solid.
void count_group(Sweep* s)
{
    const int n = s->n;
    if (s->closed) {
        s->F = s->S * n + (full(*s) ? 0 : 2);
        s->E = s->R * n + s->S * n;
        s->V = s->R * n;
    } else if (full(*s)) {
        s->F = 2 * n + s->k;
        s->E = 2 * n + 2 * s->A;
        s->V = n + 1 + s->A;
    } else {
        s->F = s->S * s->N + 2;
        s->E = s->R * s->N + s->S * s->A + 1;
        s->V = n + 1 + s->S * s->A + s->k;
    }
    s->E1 = 2 * s->F + 1;
    s->V1 = s->E1 + 2 * s->E;
}

int group_slots(const Sweep& s)
{
    // The brep, a surface with each face, a curve with each edge, and the vertices, which have no
    // second record.
    return 1 + 2 * s.F + 2 * s.E + s.V;
}

// ---- profile

int check_profile_ids(const Sweep& s)
{
    // Runs before any evaluation, so the later steps can read header and entity of each profile
    // curve without testing them again.
    for (int id : s.ids) {
        if (id < 0 || id >= s.src.count || s.src.slots[id].header == nullptr ||
            s.src.slots[id].entity == nullptr) {
            print_error_message("Error - profile curve %d is not in the model\n", id);
            return -1;
        }
        const int t = s.src.slots[id].header->entity_type;
        const bool arc =
            t == GCO_CONIC && static_cast<GCO_Conic*>(s.src.slots[id].entity)->type == 'a';
        if (!arc && t != GCO_STRING && t != GCO_PCURVE) {
            print_error_message("Unsupported curve type %d\n", t);
            return -1;
        }
    }
    return 0;
}

int curve_point(const Sweep& s, int id, double t, Vec3* p)
{
    double xyz[3];
    if (eval_curve_pts(s.src.slots, id, 1, &t, 1, xyz) != 0) {
        print_error_message("Error in rotational sweep - profile curve %d cannot be evaluated\n",
                            id);
        return -1;
    }
    *p = at(xyz);
    return 0;
}

int profile_points(Sweep* s)
{
    // Point i is the start of curve i, so the curves must be chained in order and direction. An
    // open profile has one more point, the end of its last curve.
    const int np = s->closed ? s->n : s->n + 1;
    s->pts.resize((size_t)np);
    for (int i = 0; i < s->n; ++i)
        if (curve_point(*s, s->ids[i], 0.0, &s->pts[i]) != 0) return -1;
    return s->closed ? 0 : curve_point(*s, s->ids[s->n - 1], 1.0, &s->pts[s->n]);
}

// Ends on the axis snapped onto it (here and in the model); the feet of the ends off it.
int snap_open_ends(Sweep* s)
{
    profile_ends_on_axis(s->rev, s->pts[0], s->pts[s->n], &s->e0, &s->e1);
    const Vec3& P = s->rev.P;
    const Vec3 Q = add(P, s->rev.a);
    for (int end = 0; end < 2; ++end) {
        const int j = end == 0 ? 0 : s->n;
        const bool on = end == 0 ? !s->e0 : !s->e1;
        Vec3& p = s->pts[j];
        // Moves both the point kept here and the source curve's end, so that the copies made later
        // from the model meet the axis at the same place as the vertices do.
        if (on) {
            double foot[3], t = 0.0, d = 0.0;
            const double A[3] = {P.x, P.y, P.z}, B[3] = {Q.x, Q.y, Q.z}, X[3] = {p.x, p.y, p.z};
            project_point_to_segment(A, B, X, 3, foot, &t, &d);
            p = at(foot);
            const int id = s->ids[end == 0 ? 0 : s->n - 1];
            if (snap_profile_end_to_axis(end, s->src.slots, id, p) != 0) return -1;
        }
        // Uses the point after snapping, so an end on the axis and its foot coincide.
        s->foot[end] = add(P, scale(s->rev.a, dot(sub(p, P), s->rev.a)));
    }
    s->k = s->e0 + s->e1;
    s->N = s->n + s->k;
    s->A = s->N - 1;
    return 0;
}

// Finds a point that tells on which side of the axis the profile lies.
int reference_point(const Sweep& s, Vec3* ref)
{
    if (s.closed) {
        *ref = s.pts[0];
        return 0;
    }
    // A single curve with both ends on the axis, such as a half circle, has its chord on the axis
    // and shows no side, so a point in the middle of the curve is taken instead.
    if (s.n == 1 && !s.e0 && !s.e1) return curve_point(s, s.ids[0], 0.5, ref);
    *ref = scale(add(s.pts[0], s.pts[1]), 0.5);
    return 0;
}

// Row angles, the copies' transforms and the rows of points.
void set_rows(Sweep* s)
{
    const Revolution& v = s->rev;
    const double a0 = s->sw->start_angle, delta = s->sw->end_angle - s->sw->start_angle;
    Transform4x3 first{}, step{};
    // A full turn starts at angle 0 whatever start_angle is, since the solid is the same. T[0] is
    // left unset: row 0 is the profile itself, copied without a transform, and there are no side
    // caps to read it.
    if (full(*s)) {
        s->S = 2;
        s->R = 2;
        s->theta[0] = 0.0;
        s->theta[1] = kPi;
        s->theta[2] = 2.0 * kPi;
        s->own_row0 = true;
        axis_rotation_transform(v.P, v.r, v.a, v.n, kPi, &s->T[1]);
        s->row[0] = s->pts;
        s->row[1] = s->pts;
        for (Vec3& p : s->row[1]) p = transform_point(s->T[1], p);
        return;
    }
    // Splitting a turn beyond half keeps each segment short of a full turn: from 0 to 3 pi / 2
    // gives rows at 0, 3 pi / 4 and 3 pi / 2.
    s->S = s->turn == Turn::over_half ? 2 : 1;
    s->R = s->S + 1;
    for (int rho = 0; rho < s->R; ++rho) {
        s->theta[rho] = a0 + rho * delta / s->S;
        axis_rotation_transform(v.P, v.r, v.a, v.n, s->theta[rho], &s->T[rho]);
    }
    axis_rotation_transform(v.P, v.r, v.a, v.n, a0, &first);
    axis_rotation_transform(v.P, v.r, v.a, v.n, delta / s->S, &step);
    const int np = (int)s->pts.size();
    // Room for three copies whatever R is, because rotate_points_three_angles writes all three;
    // with two rows the third is ignored.
    std::vector<Vec3> all(3 * (size_t)np);
    for (int j = 0; j < np; ++j) all[j] = s->pts[j];
    rotate_points_three_angles(all.data(), np, first, step);
    for (int rho = 0; rho < s->R; ++rho)
        s->row[rho].assign(all.begin() + rho * np, all.begin() + (rho + 1) * np);
}

// The profile closed in its own plane for the side caps: the radial lines of the ends off the
// axis and the axis line.
int make_closing_strings(Sweep* s)
{
    const Vec3& p0 = s->pts[0];
    const Vec3& pn = s->pts[s->n];
    if (s->e0 && (s->closing[0] = segment_string(s->foot[0], p0)) == nullptr) return -1;
    if (s->e1 && (s->closing[1] = segment_string(pn, s->foot[1])) == nullptr) return -1;
    // Runs from the last end back to the first, which completes the loop of radial line, profile,
    // radial line and axis.
    s->closing[2] = segment_string(s->e1 ? s->foot[1] : pn, s->e0 ? s->foot[0] : p0);
    return s->closing[2] != nullptr ? 0 : -1;
}

// Runs after success and failure alike, so it must accept entries that were never made.
void free_closing_strings(Sweep* s)
{
    for (GCO_String*& c : s->closing)
        if (c != nullptr) free_string(&c);
}

// Does everything that can be done without the block. The order matters: the axis and r are needed
// to snap the ends, the snapped ends to choose the reference point, that point for the frame's
// sign, and k, N and A for the counts.
int prepare_sweep(Sweep* s)
{
    if (check_profile_ids(*s) != 0 || profile_points(s) != 0) return -1;
    if (compute_plane_normal_axes(s->sw, &s->rev.r, &s->rev.n) != 0) {
        print_error_message("Error in rotational sweep - profile plane or axis is not defined\n");
        return -1;
    }
    s->rev.P = s->sw->axis_point;
    s->rev.a = s->sw->axis_dir;
    if (!s->closed && snap_open_ends(s) != 0) return -1;
    Vec3 ref{};
    if (reference_point(*s, &ref) != 0) return -1;
    revolve_orientation_frame(ref, &s->rev);
    set_rows(s);
    if (!s->closed && !full(*s) && make_closing_strings(s) != 0) return -1;
    count_group(s);
    return 0;
}

// ---- faces

int abs_id(const Sweep& s, int offset)
{
    return s.b + offset;
}

int make_revolved_faces(Sweep* s)
{
    const int dirn = s->rev.s;
    for (int seg = 0; seg < s->S; ++seg)
        for (int i = 0; i < s->n; ++i) {
            const int j = rev_face(*s, seg, i), end = s->closed ? (i + 1) % s->n : i + 1;
            // The loop order is copy at the segment's start, arc of the curve's end, copy at the
            // segment's end, arc of the curve's start. An id of 0 marks a point on the axis, where
            // the side shrinks to nothing.
            const int edges[4] = {abs_id(*s, copy_edge(*s, seg, i)),
                                  off_axis(*s, end) ? abs_id(*s, arc_edge(*s, seg, end)) : 0,
                                  abs_id(*s, copy_edge(*s, row_after(*s, seg), i)),
                                  off_axis(*s, i) ? abs_id(*s, arc_edge(*s, seg, i)) : 0};
            if (make_revolved_face(s->rev, s->src, s->ids[i], s->theta[seg], s->theta[seg + 1],
                                   s->b, s->b + face_slot(j) - 1, edges, dirn, s->out) != 0)
                return -1;
        }
    return 0;
}

int make_closed_caps(Sweep* s)
{
    for (int end = 0; end < 2; ++end) {
        const int rho = end == 0 ? 0 : s->R - 1;
        std::vector<int> edges((size_t)s->n);
        for (int i = 0; i < s->n; ++i) edges[i] = abs_id(*s, copy_edge(*s, rho, i));
        // The two caps face opposite ways along the sweep, so their directions have opposite
        // signs; rev.s corrects for the side of the axis the profile is on.
        const int dirn = end == 0 ? -s->rev.s : s->rev.s;
        if (make_profile_cap_face(s->sw->contour->plane, s->src, s->ids.data(), s->n, dirn, s->b,
                                  s->b + face_slot(cap_face(*s, end)) - 1, edges.data(), s->T[rho],
                                  s->out) != 0)
            return -1;
    }
    return 0;
}

int make_end_faces(Sweep* s)
{
    for (int end = 0; end < 2; ++end) {
        if (!(end == 0 ? s->e0 : s->e1)) continue;
        const int j = end == 0 ? 0 : s->n, dirn = end == 0 ? s->rev.s : -s->rev.s;
        // One disc takes the arcs of both halves, so it is made once, outside the segment loop.
        if (full(*s)) {
            const int edges[2] = {abs_id(*s, arc_edge(*s, 0, j)), abs_id(*s, arc_edge(*s, 1, j))};
            if (make_end_disc_face(s->rev, s->b, s->b + face_slot(sector_face(*s, 0, end)) - 1,
                                   edges, dirn, s->pts[j], s->out) != 0)
                return -1;
            continue;
        }
        const int m = end == 0 ? 0 : s->e0 + s->n;
        // The sweep angles start from rev.x, which is -r when s is 1 and r when s is -1. Half a
        // turn is added in the first case to measure them from r.
        const double shift = s->rev.s > 0 ? kPi : 0.0;
        for (int seg = 0; seg < s->S; ++seg) {
            const int edges[3] = {abs_id(*s, row_edge(*s, seg, m)),
                                  abs_id(*s, arc_edge(*s, seg, j)),
                                  abs_id(*s, row_edge(*s, seg + 1, m))};
            if (make_end_sector_face(s->rev, s->b, s->b + face_slot(sector_face(*s, seg, end)) - 1,
                                     edges, dirn, s->theta[seg] + shift, s->theta[seg + 1] + shift,
                                     s->pts[j], s->out) != 0)
                return -1;
        }
    }
    return 0;
}

int make_open_side_caps(Sweep* s)
{
    for (int end = 0; end < 2; ++end) {
        const int rho = end == 0 ? 0 : s->R - 1;
        std::vector<int> edges;
        // Row order is already loop order: first radial line if any, the copies, last radial line
        // if any. The axis edge then closes the loop, and both caps share it.
        for (int m = 0; m < s->N; ++m) edges.push_back(abs_id(*s, row_edge(*s, rho, m)));
        edges.push_back(abs_id(*s, axis_edge(*s)));
        const int dirn = end == 0 ? -s->rev.s : s->rev.s;
        if (make_open_side_cap_face(s->sw->contour->plane, s->src, s->ids.data(), s->n, dirn, s->e0,
                                    s->e1, s->closing, s->b,
                                    s->b + face_slot(cap_face(*s, end)) - 1, edges.data(),
                                    s->T[rho], s->out) != 0)
            return -1;
    }
    return 0;
}

int make_sweep_faces(Sweep* s)
{
    if (make_revolved_faces(s) != 0) return -1;
    if (s->closed) return full(*s) ? 0 : make_closed_caps(s);
    if (make_end_faces(s) != 0) return -1;
    return full(*s) ? 0 : make_open_side_caps(s);
}

// ---- edges

int place_edge(Sweep* s, int edge, int type, void* curve, int f0, int f1, int v0, int v1)
{
    // Callers hand over the result of revolution_arc or segment_string untested; a null one is
    // caught here.
    if (curve == nullptr) return -1;
    // The curve goes E slots after its edge. It is placed before the edge is made, so if that
    // fails the curve is already in the block and is released with it.
    place_conversion_record(s->out, s->b + edge + s->E, type, curve);
    const int32_t faces[2] = {s->b + face_slot(f0), s->b + face_slot(f1)};
    const int32_t verts[2] = {s->b + v0, s->b + v1};
    GCO_Edge* e = create_edge(GCO_EDGE_FULL, s->b + edge + s->E, 2, faces, verts);
    if (e == nullptr) return -1;
    place_conversion_record(s->out, s->b + edge, GCO_EDGE, e);
    return 0;
}

// The two faces on either side of the copy of curve i in row rho.
void copy_faces(const Sweep& s, int rho, int i, int* f0, int* f1)
{
    // On a full turn both rows lie between the two halves, so either row has the same pair of
    // faces.
    if (full(s)) {
        *f0 = rev_face(s, 0, i);
        *f1 = rev_face(s, 1, i);
    } else if (rho == 0) {
        *f0 = rev_face(s, 0, i);
        *f1 = cap_face(s, 0);
    } else if (rho == s.R - 1) {
        *f0 = rev_face(s, s.S - 1, i);
        *f1 = cap_face(s, 1);
        // The order of the pair is reversed for this one row; the edge record receives it as
        // given.
        if (s.closed && s.turn == Turn::over_half) std::swap(*f0, *f1);
    } else {
        *f0 = rev_face(s, 0, i);
        *f1 = rev_face(s, 1, i);
    }
}

int make_copy_edges(Sweep* s)
{
    for (int rho = 0; rho < s->R; ++rho)
        for (int i = 0; i < s->n; ++i) {
            const bool own = rho == 0 && s->own_row0;
            // In the last row of a closed over_half sweep a pcurve is not tried as an arc; all
            // other rows do try.
            const bool try_arc = !(s->closed && s->turn == Turn::over_half && rho == s->R - 1);
            int type = 0, f0 = 0, f1 = 0;
            void* curve = nullptr;
            if (profile_curve_copy(s->src, s->ids[i], own ? nullptr : &s->T[rho], try_arc, &type,
                                   &curve) != 0)
                return -1;
            copy_faces(*s, rho, i, &f0, &f1);
            const int end = s->closed ? (i + 1) % s->n : i + 1;
            if (place_edge(s, copy_edge(*s, rho, i), type, curve, f0, f1, vertex(*s, rho, i),
                           vertex(*s, rho, end)) != 0)
                return -1;
        }
    return 0;
}

// The faces either side of the arc of point j: closed, curves j and j - 1; open, the curve
// before (or the first end's disc or sector) and the curve after (or the last end's).
void arc_faces(const Sweep& s, int seg, int j, int* f0, int* f1)
{
    if (s.closed) {
        *f0 = rev_face(s, seg, j);
        *f1 = rev_face(s, seg, (j + s.n - 1) % s.n);
        return;
    }
    *f0 = j == 0 ? sector_face(s, seg, 0) : rev_face(s, seg, j - 1);
    *f1 = j == s.n ? sector_face(s, seg, 1) : rev_face(s, seg, j);
}

int make_arc_edges(Sweep* s)
{
    const int np = s->closed ? s->n : s->n + 1;
    for (int seg = 0; seg < s->S; ++seg)
        for (int j = 0; j < np; ++j) {
            // This test also protects arc_faces: with the first end on the axis, sector_face for
            // that end gives the number of the first revolved face.
            if (!off_axis(*s, j)) continue;
            int f0 = 0, f1 = 0;
            arc_faces(*s, seg, j, &f0, &f1);
            GCO_Conic* arc =
                revolution_arc(s->rev, s->row[seg][j], s->theta[seg], s->theta[seg + 1]);
            if (place_edge(s, arc_edge(*s, seg, j), GCO_CONIC, arc, f0, f1, vertex(*s, seg, j),
                           vertex(*s, row_after(*s, seg), j)) != 0)
                return -1;
        }
    return 0;
}

// Radial lines of the ends off the axis in every row, and the axis line.
int make_radial_edges(Sweep* s)
{
    for (int end = 0; end < 2; ++end) {
        if (!(end == 0 ? s->e0 : s->e1)) continue;
        const int j = end == 0 ? 0 : s->n, m = end == 0 ? 0 : s->e0 + s->n;
        for (int rho = 0; rho < s->R; ++rho) {
            // The first row lies between the first sector and the start cap, the last row between
            // the last sector and the end cap, and a middle row between the sectors before and
            // after it.
            const int f0 = sector_face(*s, rho == 0 ? 0 : rho - 1, end);
            const int f1 = rho == 0
                               ? cap_face(*s, 0)
                               : (rho == s->R - 1 ? cap_face(*s, 1) : sector_face(*s, rho, end));
            // Both ends' lines run from the foot outward to the profile point. That is why the
            // last end's line is used with direction -1 in the side cap.
            if (place_edge(s, row_edge(*s, rho, m), GCO_STRING,
                           segment_string(s->foot[end], s->row[rho][j]), f0, f1,
                           foot_vertex(*s, end), vertex(*s, rho, j)) != 0)
                return -1;
        }
    }
    // Same course as the closing axis line: from the last end, or its foot, to the first. Its
    // vertices must follow the same choice of foot or end point.
    const Vec3 from = s->e1 ? s->foot[1] : s->pts[s->n], to = s->e0 ? s->foot[0] : s->pts[0];
    return place_edge(s, axis_edge(*s), GCO_STRING, segment_string(from, to), cap_face(*s, 0),
                      cap_face(*s, 1), s->e1 ? foot_vertex(*s, 1) : vertex(*s, 0, s->n),
                      s->e0 ? foot_vertex(*s, 0) : vertex(*s, 0, 0));
}

int make_sweep_edges(Sweep* s)
{
    if (make_copy_edges(s) != 0 || make_arc_edges(s) != 0) return -1;
    return s->closed || full(*s) ? 0 : make_radial_edges(s);
}

// ---- vertices

int place_vertex(Sweep* s, int offset, const Vec3& p, const std::vector<int>& edges)
{
    // Edge offsets become block slots here, so callers pass offsets within the group.
    std::vector<int32_t> ids;
    for (int e : edges) ids.push_back(s->b + e);
    const double org[3] = {p.x, p.y, p.z};
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, org, s->b, (int)ids.size(), ids.data());
    if (v == nullptr) return -1;
    place_conversion_record(s->out, s->b + offset, GCO_VERTEX, v);
    return 0;
}

// The arcs of point j meeting row rho: earlier segment first (at a middle row of an open
// profile, the later first).
void arcs_at_row(const Sweep& s, int rho, int j, std::vector<int>* edges)
{
    std::vector<int> arcs;
    // On a full turn both rows meet both segments; on a partial turn the first and last rows meet
    // one arc and a middle row two.
    for (int seg = 0; seg < s.S; ++seg)
        if (seg == rho || row_after(s, seg) == rho) arcs.push_back(arc_edge(s, seg, j));
    // The condition holds only for the middle of three rows, where two arcs were collected, so
    // both elements exist.
    if (!s.closed && !full(s) && rho > 0 && rho < s.R - 1) std::swap(arcs[0], arcs[1]);
    edges->insert(edges->end(), arcs.begin(), arcs.end());
}

int make_closed_vertices(Sweep* s)
{
    for (int rho = 0; rho < s->R; ++rho)
        for (int j = 0; j < s->n; ++j) {
            // The copy arriving at the point, then the copy leaving it; point 0 is reached by the
            // last curve.
            std::vector<int> edges{copy_edge(*s, rho, (j + s->n - 1) % s->n),
                                   copy_edge(*s, rho, j)};
            arcs_at_row(*s, rho, j, &edges);
            if (place_vertex(s, vertex(*s, rho, j), s->row[rho][j], edges) != 0) return -1;
        }
    return 0;
}

// The row members at point j of row rho: the one after it, then the one before it.
void row_members_at(const Sweep& s, int rho, int j, std::vector<int>* edges)
{
    const bool radial = !full(s);
    if (j < s.n)
        edges->push_back(copy_edge(s, rho, j));
    else if (radial && s.e1)
        edges->push_back(row_edge(s, rho, s.e0 + s.n));
    if (j > 0)
        edges->push_back(copy_edge(s, rho, j - 1));
    else if (radial && s.e0)
        edges->push_back(row_edge(s, rho, 0));
}

int make_open_vertices(Sweep* s)
{
    for (int j = 0; j <= s->n; ++j) {
        std::vector<int> edges;
        if (off_axis(*s, j)) {
            row_members_at(*s, 0, j, &edges);
            arcs_at_row(*s, 0, j, &edges);
        } else {
            // A vertex on the axis is where the end curve's copies from all rows meet, joined by
            // the axis line on a partial turn. Its slot is shared, so it is made once here and
            // skipped in the later rows.
            const int i = j == 0 ? 0 : s->n - 1;
            for (int rho = 0; rho < s->R; ++rho) edges.push_back(copy_edge(*s, rho, i));
            if (!full(*s)) edges.push_back(axis_edge(*s));
        }
        if (place_vertex(s, vertex(*s, 0, j), s->row[0][j], edges) != 0) return -1;
    }
    for (int rho = 1; rho < s->R; ++rho)
        for (int j = 0; j <= s->n; ++j) {
            if (!off_axis(*s, j)) continue;
            std::vector<int> edges;
            row_members_at(*s, rho, j, &edges);
            arcs_at_row(*s, rho, j, &edges);
            if (place_vertex(s, vertex(*s, rho, j), s->row[rho][j], edges) != 0) return -1;
        }
    if (full(*s)) return 0;
    for (int end = 0; end < 2; ++end) {
        if (!(end == 0 ? s->e0 : s->e1)) continue;
        std::vector<int> edges;
        // The foot joins the radial lines of all rows, which fan out from it, and the axis line.
        for (int rho = 0; rho < s->R; ++rho)
            edges.push_back(row_edge(*s, rho, end == 0 ? 0 : s->e0 + s->n));
        edges.push_back(axis_edge(*s));
        if (place_vertex(s, foot_vertex(*s, end), s->foot[end], edges) != 0) return -1;
    }
    return 0;
}

// ---- the group

int build_group(Sweep* s, GCO_Data** out, int* count)
{
    int rc = prepare_sweep(s);
    if (rc == 0) {
        // The base is the count before growth, which places this solid right after the ones
        // already built.
        s->b = *count;
        rc = grow_conversion_block(out, count, group_slots(*s), s->prim->header);
    }
    if (rc == 0) {
        // Read only after the block has grown, since growing may move it.
        s->out = *out;
        rc = place_conversion_brep(s->out, s->b, s->F, s->he_id);
    }
    if (rc == 0) rc = make_sweep_faces(s);
    if (rc == 0) rc = make_sweep_edges(s);
    if (rc == 0) rc = s->closed ? make_closed_vertices(s) : make_open_vertices(s);
    // Reached on every path, as preparation may fail with some of the strings already made.
    free_closing_strings(s);
    return rc;
}

GCO_Prswp* rotational_sweep_record(const GCO_Data* prim)
{
    if (prim == nullptr || prim->header == nullptr || prim->header->entity_type != GCO_PSOL ||
        prim->entity == nullptr)
        return nullptr;
    const GCO_Psol* psol = static_cast<const GCO_Psol*>(prim->entity);
    // The primitive type is tested first because it tells whether prswp is the valid member of
    // prim.
    if (psol->prim_type != PSOL_VASE || psol->prim.prswp == nullptr) return nullptr;
    return psol->prim.prswp->contour != nullptr ? psol->prim.prswp : nullptr;
}

int revolve(const GCO_Data* prim, GCO_Data* slots, int num_slots, GCO_Data** out, int* count,
            bool closed, Turn turn)
{
    *out = nullptr;
    *count = 0;
    GCO_Prswp* sw = rotational_sweep_record(prim);
    if (sw == nullptr) {
        print_error_message("Error in conversion - not a rotational sweep primitive\n");
        return -1;
    }
    const GCO_Cont_Def* def = sw->contour;
    for (int c = 0; c < def->num_sols; ++c) {
        const GCO_Cont_Sol* sol = def->sols != nullptr ? def->sols[c] : nullptr;
        // Starts as a failure, so a solid without exactly one domain of at least one curve takes
        // the same exit as a failed build.
        int rc = -1;
        if (sol == nullptr || sol->num_doms != 1 || sol->doms == nullptr ||
            sol->doms[0] == nullptr || sol->doms[0]->num_curves < 1) {
            print_error_message("Error in rotational sweep - contour solid %d has %d domains\n", c,
                                sol != nullptr ? sol->num_doms : 0);
        } else {
            Sweep s;
            s.prim = prim;
            s.sw = sw;
            s.src = Profile_Source{slots, num_slots};
            s.closed = closed;
            s.turn = turn;
            // The solids of a closed profile are numbered on from the primitive's id, while those
            // of an open profile all keep it.
            s.he_id = prim->he_id + (closed ? c : 0);
            s.ids.assign(sol->doms[0]->curve_ids,
                         sol->doms[0]->curve_ids + sol->doms[0]->num_curves);
            s.n = (int)s.ids.size();
            rc = build_group(&s, out, count);
        }
        if (rc != 0) {
            // Drops the solids already built as well, so the caller gets either all of them or
            // none.
            free_conversion_block(out, count);
            return -1;
        }
    }
    return 0;
}

} // namespace

// Builds M = At R A for row vectors: into the axes (r, a, n), turn about a, and back. This needs
// r, a and n to be unit and mutually perpendicular. A positive angle is a right-handed turn about
// a: at pi / 2, r goes to -n and n goes to r.
void axis_rotation_transform(const Vec3& P, const Vec3& r, const Vec3& a, const Vec3& n,
                             double theta, Transform4x3* out)
{
    const double c = std::cos(theta), s = std::sin(theta);
    const Mat3 A{{{r.x, r.y, r.z}, {a.x, a.y, a.z}, {n.x, n.y, n.z}}};
    Mat3 At{}, R{{{c, 0, -s}, {0, 1, 0}, {s, 0, c}}}, AtR{}, M{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) At.m[i][j] = A.m[j][i];
    mat3_multiply(At, R, &AtR);
    mat3_multiply(AtR, A, &M);
    Vec3 PM = P;
    vec_mat3_multiply(&PM, M);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out->m[i][j] = M.m[i][j];
    // The translation P - P M keeps the axis point where it is, and with it the whole axis.
    out->m[3][0] = P.x - PM.x;
    out->m[3][1] = P.y - PM.y;
    out->m[3][2] = P.z - PM.z;
}

// Makes x point from the axis toward the profile. A reference on the +r side gives s = -1, x = r
// and y = -n; otherwise s = 1, x = -r and y = n. In both cases x, y, z stay right-handed, so sweep
// angles keep their sense.
void revolve_orientation_frame(const Vec3& reference, Revolution* rev)
{
    rev->s = dot(sub(reference, rev->P), rev->r) > 0.0 ? -1 : 1;
    rev->x = scale(rev->r, -rev->s);
    rev->y = scale(rev->n, rev->s);
    rev->z = rev->a;
}

// The array must hold 3 * count points with the originals first. They are overwritten by the first
// copy, and each later copy is turned from the one before it: a first angle of 0.5 and a step of 1
// give copies at 0.5, 1.5 and 2.5.
void rotate_points_three_angles(Vec3* points, int count, const Transform4x3& first,
                                const Transform4x3& second)
{
    for (int i = 0; i < count; ++i) points[i] = transform_point(first, points[i]);
    for (int copy = 1; copy < 3; ++copy)
        for (int i = 0; i < count; ++i)
            points[copy * count + i] = transform_point(second, points[(copy - 1) * count + i]);
}

void profile_ends_on_axis(const Revolution& rev, const Vec3& first, const Vec3& last, int* e0,
                          int* e1)
{
    // Dividing by units_factor brings the tolerance from millimetres to model units: a factor of
    // 25.4 gives about 0.0098. The profile plane contains the axis, so the offset along r is the
    // full distance from it.
    const double tol = kAxisTolMm / units_factor;
    *e0 = std::fabs(dot(sub(first, rev.P), rev.r)) < tol ? 0 : 1;
    *e1 = std::fabs(dot(sub(last, rev.P), rev.r)) < tol ? 0 : 1;
}

// Writes into the model's own curve, not a copy; which is 0 for the start of the curve and nonzero
// for its end.
int snap_profile_end_to_axis(int which, GCO_Data* slots, int id, const Vec3& point)
{
    const int type = slots[id].header->entity_type;
    if (type == GCO_STRING) {
        GCO_String* s = static_cast<GCO_String*>(slots[id].entity);
        if (s->nsections < 1 || s->sections[0].npts < 2) return -1;
        double* p = s->sections[0].points + (which == 0 ? 0 : 3 * (s->sections[0].npts - 1));
        p[0] = point.x;
        p[1] = point.y;
        p[2] = point.z;
    } else if (type == GCO_PCURVE) {
        GCO_Pcurve** holder = reinterpret_cast<GCO_Pcurve**>(&slots[id].entity);
        // An active trim means the end poles need not be the curve's ends, so the trim is worked
        // into the poles first. That may replace the record, so pc is read from the holder
        // afterwards.
        if ((*holder)->trim != 0 && trim_pcurve(holder) != 0) return -1;
        GCO_Pcurve* pc = *holder;
        double* p = pc->points + (which == 0 ? 0 : 4 * (pc->npoints - 1));
        // Poles are stored relative to the origin, four doubles each: a point at x = 105 with
        // origin x = 100 is written as 5. The fourth value is left as it was.
        p[0] = point.x - pc->origin.x;
        p[1] = point.y - pc->origin.y;
        p[2] = point.z - pc->origin.z;
        // The cached evaluation data was derived from the old pole and would give the old end
        // point.
        free_pcurve_eval_data(&pc->eval_cache);
    }
    return 0;
}

int revolve_closed_full_turn(const GCO_Data* p, GCO_Data* s, int c, GCO_Data** o, int* n)
{
    return revolve(p, s, c, o, n, true, Turn::full);
}
int revolve_closed_over_half(const GCO_Data* p, GCO_Data* s, int c, GCO_Data** o, int* n)
{
    return revolve(p, s, c, o, n, true, Turn::over_half);
}
int revolve_closed_up_to_half(const GCO_Data* p, GCO_Data* s, int c, GCO_Data** o, int* n)
{
    return revolve(p, s, c, o, n, true, Turn::up_to_half);
}
int revolve_open_full_turn(const GCO_Data* p, GCO_Data* s, int c, GCO_Data** o, int* n)
{
    return revolve(p, s, c, o, n, false, Turn::full);
}
int revolve_open_over_half(const GCO_Data* p, GCO_Data* s, int c, GCO_Data** o, int* n)
{
    return revolve(p, s, c, o, n, false, Turn::over_half);
}
int revolve_open_up_to_half(const GCO_Data* p, GCO_Data* s, int c, GCO_Data** o, int* n)
{
    return revolve(p, s, c, o, n, false, Turn::up_to_half);
}

int rotational_sweep_to_brep(const GCO_Data* primitive, GCO_Data* slots, int num_slots,
                             GCO_Data** out, int* count)
{
    *out = nullptr;
    *count = 0;
    const GCO_Prswp* sw = rotational_sweep_record(primitive);
    if (sw == nullptr) {
        print_error_message("Error in conversion - not a rotational sweep primitive\n");
        return -1;
    }
    // A contour without solids is no error: the result is an empty block and a count of 0.
    if (sw->contour->num_sols < 1 || sw->contour->sols == nullptr) return 0;
    const GCO_Cont_Sol* first = sw->contour->sols[0];
    // The first solid decides for all of them. If it is null the sweep counts as open, and revolve
    // then reports the error.
    const bool closed = first != nullptr && first->closed > 0;
    const double delta = sw->end_angle - sw->start_angle;
    // The full turn is tested first, as it would otherwise pass for over_half. A sweep of 6.28 is
    // 0.003 short and becomes full, 6.27 is 0.013 short and stays over_half, and exactly pi is
    // up_to_half with one segment.
    const Turn turn = std::fabs(delta - 2.0 * kPi) < kFullTurnTol
                          ? Turn::full
                          : (delta > kPi ? Turn::over_half : Turn::up_to_half);
    return revolve(primitive, slots, num_slots, out, count, closed, turn);
}
