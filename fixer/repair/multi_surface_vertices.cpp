/*
 * Settles vertices where more than three surfaces meet by choosing three that fix the point and
 * making the other psurfaces follow. make_multi_vertex_work sizes the shared tables, and
 * reduce_vertex_surfaces must then run on the vertex rows to fill the kept and dropped lists.
 * fix_multi_surface_vertices comes last: it goes face by face, moving vertices and turning the
 * dropped psurfaces through them, then vertex by vertex, pulling psurface corners onto the final
 * points. Rows in the work tables match the rows of the vertex and face tables.
 */
#include "fixer/repair/multi_surface_vertices.h"

#include <algorithm>
#include <cmath>

#include "fixer/constraints/surface_comparison.h"
#include "fixer/core/fixer_settings.h"
#include "fixer/solvers/solver_helpers.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/fixer_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

constexpr double kTiny = 1e-9;

// Relies on the four corner codes being consecutive.
bool is_corner(int code)
{
    return code >= VERTEX_CORNER_UMIN_VMIN && code <= VERTEX_CORNER_UMAX_VMAX;
}

bool is_psurface(GCO_Block* block, int id)
{
    return fixer_slot_type(block, id) == GCO_PSURFACE;
}

const Vertex_Data* vertex_row(const Fixer_Tables& t, int row)
{
    return row >= 0 && row < t.nvertices ? &t.vertex_data[row] : nullptr;
}

// A vertex can count more surfaces than its arrays hold, so loops over the arrays must stop at the
// capacity.
int surface_count(const Vertex_Data& v)
{
    return std::min(v.nsurfs, v.capacity);
}

// The row of the first face of the solid on the surface, -1 when none.
int first_face_on(GCO_Block* block, const Fixer_Tables& t, int surface)
{
    // When several faces lie on one surface, the lowest row stands for all of them, so each lookup
    // of that surface finds the same work lists.
    for (int f = 0; f < t.nfaces; ++f)
        if (fixer_face_surface(block, t.face_data[f].face) == surface) return f;
    return -1;
}

bool contains(const std::vector<int>& list, int x)
{
    return std::find(list.begin(), list.end(), x) != list.end();
}

bool vertex_position(GCO_Block* block, int vertex_id, double* p)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (!v) return false;
    p[0] = v->org.x;
    p[1] = v->org.y;
    p[2] = v->org.z;
    return true;
}

// The vertex onto the common point of its three kept surfaces; unchanged on failure.
void fix_through_kept(GCO_Block* block, const Vertex_Data& v, const std::vector<int>& kept)
{
    GCO_Vertex* zid = fixer_vertex(block, v.vertex);
    if (!zid || kept.size() < 3) return;
    // The point starts from the vertex's present position, and the vertex is written only when the
    // three surfaces gave a common point.
    double p[3] = {zid->org.x, zid->org.y, zid->org.z};
    if (three_surface_point(block, kept[0], kept[1], kept[2], p) == 0)
        zid->org = Vec3{p[0], p[1], p[2]};
    if (fix_solid_debug)
        print_debug_message("Vertex %d fixed thro surfaces %d, %d, %d\n", v.vertex, kept[0],
                            kept[1], kept[2]);
}

// Step 1: corner psurfaces out; true when fewer than four surfaces remain.
bool drop_corner_psurfaces(GCO_Block* block, const Vertex_Data& v, std::vector<int>* kept,
                           std::vector<int>* dropped)
{
    // Goes through the surfaces in table order and stops as soon as fewer than four are left; the
    // rest are then kept without a look at their codes. With five surfaces and corner psurfaces at
    // places 0, 2 and 3, the first two are dropped and the one at place 3 stays.
    const int n = surface_count(v);
    for (int k = 0; k < n; ++k) {
        const int s = v.surfaces[k];
        if (!is_psurface(block, s)) {
            kept->push_back(s);
            continue;
        }
        if (is_corner(v.uv_codes[k]))
            dropped->push_back(s);
        else
            kept->push_back(s);
        if (n - static_cast<int>(dropped->size()) < 4) {
            for (int j = k + 1; j < n; ++j) kept->push_back(v.surfaces[j]);
            return true;
        }
    }
    // Non-psurfaces skip the test inside the loop, so a vertex that never reached it is judged
    // here.
    return n - static_cast<int>(dropped->size()) < 4;
}

// The surfaces of the vertex still in its set.
std::vector<int> remaining_surfaces(const Vertex_Data& v, const std::vector<int>& dropped)
{
    std::vector<int> out;
    for (int k = 0; k < surface_count(v); ++k)
        if (!contains(dropped, v.surfaces[k])) out.push_back(v.surfaces[k]);
    return out;
}

// With four surfaces left, s may go only when the other three meet near the vertex.
bool may_drop(GCO_Block* block, const Vertex_Data& v, const std::vector<int>& dropped, int s)
{
    // With more than four left another drop will follow, so nothing is checked yet. At four,
    // removing s leaves the final three, and they must have a common point. The surface s must
    // still be in the set, as its position is erased without a check.
    std::vector<int> rest = remaining_surfaces(v, dropped);
    if (rest.size() != 4) return true;
    rest.erase(std::find(rest.begin(), rest.end(), s));
    double p[3];
    if (!vertex_position(block, v.vertex, p)) return false;
    return three_surface_point(block, rest[0], rest[1], rest[2], p) == 0;
}

} // namespace

Multi_Vertex_Work make_multi_vertex_work(const Fixer_Tables& t)
{
    Multi_Vertex_Work w;
    w.kept.resize(t.nvertices);
    w.dropped.resize(t.nvertices);
    w.kept_count.assign(t.nvertices, 0);
    // Each face's list has two parts: first the vertices its surface was dropped from, as many as
    // face_drop_count says, then vertices added later that its surface must keep passing through.
    w.face_vertices.resize(t.nfaces);
    w.face_drop_count.assign(t.nfaces, 0);
    return w;
}

// Lists the psurfaces that may be turned: not at a corner here and not beside a non-sharp edge at
// this vertex, since turning one surface of a smooth join would break the tangency across it.
int droppable_vertex_psurfaces(GCO_Block* block, int row, const Fixer_Tables& t,
                               std::vector<int>* out)
{
    out->clear();
    const Vertex_Data* v = vertex_row(t, row);
    if (!v) return 0;
    for (int k = 0; k < surface_count(*v); ++k) {
        const int s = v->surfaces[k];
        const int code = v->uv_codes[k];
        if (!is_psurface(block, s) || is_corner(code)) continue;
        bool on_smooth_edge = false;
        for (int j = 0; j < v->capacity; ++j) {
            const int e = v->edges[j];
            // The edge array is read to its full capacity, so entries that name no edge row are
            // skipped.
            if (e < 0 || e >= t.nedges) continue;
            const Edge_Data& ed = t.edge_data[e];
            if (ed.edge_class != EDGE_SHARP && (ed.surface1 == s || ed.surface2 == s))
                on_smooth_edge = true;
        }
        if (!on_smooth_edge) out->push_back(s);
    }
    return static_cast<int>(out->size());
}

// Counts the other vertices on the face's edges that also have four or more surfaces. An inner
// vertex is met from two edges, so the scratch list keeps each row once. A face row out of range,
// such as the -1 for a surface without a face, counts as 0.
int count_face_multi_vertices(int vertex_row_index, int face_row, const Fixer_Tables& t,
                              std::vector<int>* scratch)
{
    scratch->clear();
    if (face_row < 0 || face_row >= t.nfaces) return 0;
    const Face_Edge_Map& f = t.face_data[face_row];
    for (int k = 0; k < f.nentries; ++k) {
        const int e = f.edge_index[k];
        if (e < 0 || e >= t.nedges) continue;
        for (int r : {t.edge_data[e].start_vertex, t.edge_data[e].end_vertex}) {
            const Vertex_Data* v = vertex_row(t, r);
            if (v && r != vertex_row_index && v->nsurfs >= 4 && !contains(*scratch, r))
                scratch->push_back(r);
        }
    }
    return static_cast<int>(scratch->size());
}

// Corner psurfaces go first, then the ranked ones, until three surfaces are left. The lists of the
// row are cleared at the start, but the face lists are not.
int reduce_vertex_surfaces(GCO_Block* block, int row, const Fixer_Tables& t, Multi_Vertex_Work* w)
{
    const Vertex_Data* v = vertex_row(t, row);
    if (!v) return 0;
    std::vector<int>& kept = w->kept[row];
    std::vector<int>& dropped = w->dropped[row];
    kept.clear();
    dropped.clear();
    w->kept_count[row] = 0;
    if (drop_corner_psurfaces(block, *v, &kept, &dropped)) {
        w->kept_count[row] = static_cast<int>(kept.size());
        return 0;
    }
    // Rank the psurfaces that may give way by the multi-surface vertices of their faces.
    std::vector<int> listed, scratch;
    droppable_vertex_psurfaces(block, row, t, &listed);
    std::vector<std::pair<int, int>> ranked;
    for (int s : listed)
        ranked.push_back(
            {count_face_multi_vertices(row, first_face_on(block, t, s), t, &scratch), s});
    // The psurface whose face has the fewest other crowded vertices is the freest to turn, so it
    // gives way first. The stable sort keeps table order among equals: counts 2, 0, 2 are tried
    // second, first, third.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [count, s] : ranked) {
        if (!may_drop(block, *v, dropped, s)) continue;
        dropped.push_back(s);
        const int f = first_face_on(block, t, s);
        if (f >= 0 && !contains(w->face_vertices[f], row)) {
            // Inserting at the drop count keeps the dropped vertices together at the front of the
            // list, and the count moves with them.
            w->face_vertices[f].insert(w->face_vertices[f].begin() + w->face_drop_count[f], row);
            ++w->face_drop_count[f];
        }
        if (surface_count(*v) - static_cast<int>(dropped.size()) <= 3) {
            kept = remaining_surfaces(*v, dropped);
            w->kept_count[row] = static_cast<int>(kept.size());
            return 0;
        }
    }
    // Reaching this point means more than three surfaces are left. kept_count stays 0, which makes
    // the vertex loop of fix_multi_surface_vertices pass the row over.
    return 0;
}

namespace {

// The face stage of one face: its dropped vertices fixed, then its psurface turned.
void fix_face_drops(GCO_Block* block, const Fixer_Tables& t, Multi_Vertex_Work* w, int f)
{
    // Vertices are moved before the psurface is turned, because the turn aims at their stored
    // positions.
    const int n = w->face_drop_count[f];
    for (int i = 0; i < n; ++i) {
        const int row = w->face_vertices[f][i];
        if (w->kept_count[row] != 3) continue;
        fix_through_kept(block, t.vertex_data[row], w->kept[row]);
        // The kept surfaces define this vertex, so it joins the second part of their faces' lists;
        // a later turn of such a face then uses it as a fixed point.
        for (int s : w->kept[row]) {
            const int g = first_face_on(block, t, s);
            if (g < 0) continue;
            std::vector<int>& list = w->face_vertices[g];
            const auto further = list.begin() + w->face_drop_count[g];
            if (std::find(further, list.end(), row) == list.end()) list.push_back(row);
        }
    }
    // Taken after the loop, when the list holds the further vertices added so far, including those
    // from faces handled earlier.
    const int extra = static_cast<int>(w->face_vertices[f].size()) - n;
    rotate_psurface_through_vertices(block, t, f, n, extra, w->face_vertices[f]);
    if (!fix_solid_debug) return;
    const int surface = fixer_face_surface(block, t.face_data[f].face);
    print_debug_message("Surface %d rotate through vertex %d", surface,
                        t.vertex_data[w->face_vertices[f][0]].vertex);
    for (int i = 1; i < n; ++i)
        print_debug_message(", %d", t.vertex_data[w->face_vertices[f][i]].vertex);
    print_debug_message("\n");
}

} // namespace

// The face stage has to come first, since turning psurfaces can shift the common point of the
// three kept ones; each vertex is then computed again. Corners are pulled last so that they meet
// the final position.
int fix_multi_surface_vertices(GCO_Block* block, const Fixer_Tables& t, Multi_Vertex_Work* w)
{
    for (int f = 0; f < t.nfaces; ++f)
        if (w->face_drop_count[f] > 0) fix_face_drops(block, t, w, f);
    for (int row = 0; row < t.nvertices; ++row) {
        if (w->kept_count[row] == 0) continue;
        const Vertex_Data& v = t.vertex_data[row];
        if (w->kept_count[row] == 3) fix_through_kept(block, v, w->kept[row]);
        for (int s : w->dropped[row]) {
            int code = 0;
            // Recovers the code of the dropped surface at this vertex. Those without a corner code
            // were dropped by rank and belong to the face stage, so they are skipped here.
            for (int k = 0; k < surface_count(v); ++k)
                if (v.surfaces[k] == s) code = v.uv_codes[k];
            double p[3];
            if (!is_corner(code) || !vertex_position(block, v.vertex, p)) continue;
            fix_psurface_corner_to_vertex(block, s, p, code);
            if (fix_solid_debug)
                print_debug_message("Surface %d corner fixed to vertex %d\n", s, v.vertex);
        }
    }
    return 0;
}

namespace {

Vec3 at(const double* p)
{
    return Vec3{p[0], p[1], p[2]};
}
Vec3 minus(const Vec3& a, const Vec3& b)
{
    return Vec3{a.x - b.x, a.y - b.y, a.z - b.z};
}

// The four corner points of the face's box on the psurface, else the net corners.
void rotation_corners(GCO_Block* block, const GCO_Face* face, GCO_Psurface* ps, double* corners)
{
    // The parameters are listed in the same corner order as psurface_corner_points, so either
    // source fills the array alike.
    UvBox box;
    if (face_uv_box(face, &box) == 0) {
        const double uv[8] = {box.umin, box.vmin, box.umax, box.vmin,
                              box.umin, box.vmax, box.umax, box.vmax};
        if (eval_psurface_pts(ps, 4, uv, corners) == 0) return;
    }
    psurface_corner_points(ps, corners);
}

// The angle that brings the surface point on the pivot's circle onto V, in
// the frame e1 (towards V), e2, e3 (the axis). false when it cannot be found.
bool rotation_angle(GCO_Block* block, int psurf, const Vec3& P, double a, const Vec3* e, double* F,
                    double* uv, double* phi)
{
    // V lies on a circle of radius a about P. Each round moves the surface point onto that circle
    // and projects it back onto the surface, until the foot itself is on the circle or five rounds
    // are done. F comes in as the foot of V and is overwritten.
    Vec3 Q{};
    for (int it = 0; it < 5; ++it) {
        const Vec3 A = minus(at(F), P);
        const double x = point_dot(e[0], A), y = point_dot(e[1], A);
        const double b = std::sqrt(x * x + y * y), c = point_dot(e[2], A);
        // A foot on the axis has no angle, and a / b would divide by zero.
        if (b < kTiny) return false;
        // The out-of-plane part goes along the axis e3.
        Q = Vec3{P.x + a / b * A.x - c * e[2].x, P.y + a / b * A.y - c * e[2].y,
                 P.z + a / b * A.z - c * e[2].z};
        if (std::fabs(a - b) < kTiny && std::fabs(c) < kTiny) break;
        const double q[3] = {Q.x, Q.y, Q.z};
        double r[9];
        if (project_point_to_surface(q, block->gco_data, psurf, kTiny, 1, 0, r, uv) != 0)
            return false;
        F[0] = r[0];
        F[1] = r[1];
        F[2] = r[2];
    }
    // V sits at angle 0 on e1, so phi is how far the surface point is ahead of it, and turn_net
    // turns back by the same amount.
    const Vec3 d = minus(Q, P);
    *phi = std::atan2(point_dot(e[1], d), point_dot(e[0], d));
    return true;
}

// Every control point turned by -phi about the axis through P along e3.
void turn_net(GCO_Psurface* ps, const Vec3& P, const Vec3* e, double phi)
{
    // Each pole is taken to world coordinates, split into radius, angle and height about the axis,
    // turned, and stored again relative to the origin. The height is kept, so the net moves
    // rigidly.
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c) {
            double* X = ps->rows[r] + 4 * c;
            const Vec3 d{X[0] + ps->origin.x - P.x, X[1] + ps->origin.y - P.y,
                         X[2] + ps->origin.z - P.z};
            const double x = point_dot(e[0], d), y = point_dot(e[1], d), z = point_dot(e[2], d);
            const double rr = std::sqrt(x * x + y * y);
            // A pole on the axis has no angle and stays where it is.
            const double th = rr > 1e-11 ? std::atan2(y, x) - phi : 0.0;
            const double cs = rr * std::cos(th), sn = rr * std::sin(th);
            for (int k = 0; k < 3; ++k)
                X[k] = P[k] + cs * e[0][k] + sn * e[1][k] + z * e[2][k] - ps->origin[k];
        }
    free_psurface_eval_data(&ps->eval_cache);
}

} // namespace

void rotate_psurface_through_vertices(GCO_Block* block, const Fixer_Tables& t, int face_row, int n,
                                      int extra, const std::vector<int>& list)
{
    // Takes the dropped vertices from last to first. Each one settled becomes the fixed point of
    // the next round: with n = 2 and extra = 0, list[1] is reached by turning about a corner, then
    // list[0] by turning about list[1].
    for (; n >= 1; --n, ++extra) {
        if (face_row < 0 || face_row >= t.nfaces || n > static_cast<int>(list.size())) return;
        const GCO_Face* face = fixer_face(block, t.face_data[face_row].face);
        const int psurf = face ? face->surfid : -1;
        GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, psurf, GCO_PSURFACE);
        if (!ps) return;
        double corners[12], v[3], F[9], uv[2] = {0, 0};
        rotation_corners(block, face, ps, corners);
        if (!vertex_position(block, t.vertex_data[list[n - 1]].vertex, v)) return;
        const Vec3 V = at(v);
        if (project_point_to_surface(v, block->gco_data, psurf, kTiny, 0, 0, F, uv) != 0) return;
        const double gap = distance3(at(F), V);
        // The gap is the divisor for the direction below, and a zero gap means the surface already
        // passes through the vertex.
        if (gap < kTiny) return;
        Vec3 e[3], P;
        e[1] = Vec3{(F[0] - V.x) / gap, (F[1] - V.y) / gap, (F[2] - V.z) / gap};
        // With nothing to hold fixed, the corner farthest from the vertex is the pivot; the long
        // arm keeps the angle small.
        if (extra == 0) {
            int far = 0;
            for (int k = 1; k < 4; ++k)
                if (distance3(at(corners + 3 * k), V) > distance3(at(corners + 3 * far), V))
                    far = k;
            P = at(corners + 3 * far);
        } else if (extra == 1) {
            double p[3];
            if (n >= static_cast<int>(list.size()) ||
                !vertex_position(block, t.vertex_data[list[n]].vertex, p))
                return;
            P = at(p);
        } else {
            // Two or more points would have to stay fixed, which a turn about an axis through one
            // pivot does not provide for, so the psurface keeps the shape it has.
            if (fix_solid_debug)
                print_debug_message("Multiple fixed vertex situation - solution not available\n");
            return;
        }
        const double a = distance3(V, P);
        if (a < kTiny) return;
        e[0] = Vec3{(V.x - P.x) / a, (V.y - P.y) / a, (V.z - P.z) / a};
        // The gap direction need not be square to the arm, so the axis is made from both first and
        // e[1] is then rebuilt from the axis and the arm. If the gap points along the arm there is
        // no plane to turn in, and the cross product fails.
        if (vec_cross_unit(e[0], e[1], &e[2], kTiny) != 0 ||
            vec_cross_unit(e[2], e[0], &e[1], kTiny) != 0)
            return;
        double phi = 0.0;
        if (!rotation_angle(block, psurf, P, a, e, F, uv, &phi)) return;
        turn_net(ps, P, e, phi);
    }
}

void fix_psurface_corner_to_vertex(GCO_Block* block, int psurf, const double* point, int corner)
{
    GCO_Psurface* ps = fixer_record<GCO_Psurface>(block, psurf, GCO_PSURFACE);
    if (!ps || !is_corner(corner) || ps->ncols < 1 || ps->nrows < 1) return;
    double corners[12];
    psurface_corner_points(ps, corners);
    const Vec3 V = at(point);
    // Corner codes start at 1, while the corner points and the row and column choice below count
    // from 0.
    const int k = corner - 1;
    // If another corner is nearer to the point, the psurface is left untouched, since pulling this
    // one across would distort the net.
    for (int j = 0; j < 4; ++j)
        if (j != k && distance3(at(corners + 3 * j), V) < distance3(at(corners + 3 * k), V)) return;
    const Vec3 d = minus(V, at(corners + 3 * k));
    // Corners 0 and 1 are on the first row, 0 and 2 in the first column. The steps dr and dc then
    // point from the corner into the net.
    const int r0 = k < 2 ? 0 : ps->nrows - 1, c0 = k % 2 == 0 ? 0 : ps->ncols - 1;
    const int dr = r0 == 0 ? 1 : -1, dc = c0 == 0 ? 1 : -1;
    // The shift d is a difference of two points, so it can be added to poles stored relative to
    // the origin.
    auto move = [&](int i, int j, double f) {
        double* X = ps->rows[r0 + i * dr] + 4 * (c0 + j * dc);
        for (int c = 0; c < 3; ++c) X[c] += f * d[c];
    };
    // The shift fades into the net: a corner moved by 0.08 on a 5 by 5 net moves its neighbours by
    // 0.04 and the next poles along both sides by 0.02. The count tests keep the fade away from
    // the poles at the other end of a small net.
    move(0, 0, 1.0);
    if (ps->ncols > 3) move(0, 1, 0.5);
    if (ps->ncols > 3 && ps->nrows > 3) move(1, 1, 0.5);
    if (ps->nrows > 3) move(1, 0, 0.5);
    if (ps->ncols > 4) move(0, 2, 0.25);
    if (ps->nrows > 4) move(2, 0, 0.25);
    free_psurface_eval_data(&ps->eval_cache);
}
