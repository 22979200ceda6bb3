// Faces read back finished: (u,v) edge curves, periodic alignment, outer domain first, and the
// sphere, torus and blend treatment of degenerate sides.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/degenerate_sides.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/topology_edits.h"
#include "parasolid/bridge/bridge_messages.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "parasolid/prep/readback_faces/readback_edge_curves.h"
#include "parasolid/prep/readback_faces/readback_face_finish.h"
#include "parasolid/readback/rd_faces.h"
#include "parasolid/readback/rd_surfaces.h"
#include "parasolid/readback/readback_support.h"
#include "platform/kernel/kernel_tokens.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double EDGE_CURVE_TOL_MM = 0.01;
// Second tolerance handed to create_edge_curve_snap_degenerate, next to the edge-curve tolerance.
// Unlike that one it is not divided by units_factor.
constexpr double SNAP_SECOND_TOL = 0.00005;
constexpr double DEGENERATE_TOL = 0.01;
constexpr double VERTEX_LOOP_NEAR_SQ = 1e-4;
// Limit on |du| + |dv| between one curve's end and the next one's start, so it is measured in the
// surface's parameters and not in length.
constexpr double JOIN_GAP = 0.01;
constexpr double BLEND_GAP = 0.001;
constexpr double BLEND_SIDE_TOL = 1e-4;
// An edge whose (u,v) curve ends farther than this many edge-curve tolerances from both of the
// edge's vertices does not lie on the face's surface.
constexpr double OFF_SURFACE_FACTOR = 1000.0;

// Returns 0 for a negative id or an empty slot, so callers can test the type before they cast the
// entity. The id is not checked against the upper end of the slot array; it must be below the
// block's slot count.
int type_at(GCO_Data* slots, int id)
{
    return id >= 0 && slots[id].header != nullptr && slots[id].entity != nullptr
               ? slots[id].header->entity_type
               : 0;
}

GCO_Face* face_at(GCO_Block* block, int id)
{
    return type_at(block->gco_data, id) == GCO_FACE
               ? static_cast<GCO_Face*>(block->gco_data[id].entity)
               : nullptr;
}

// Length of the parallel arrays edgeptr, direction and edgecurve: the domains lie in them one
// after another. Must be called again after an entry is inserted or a domain removed.
int total_entries(const GCO_Face* f)
{
    int n = 0;
    for (int d = 0; d < f->ndom; ++d) n += f->nedges[d];
    return n;
}

// Index of domain d's first entry. With nedges {4, 2, 3}, domain 2 starts at 6. The value goes
// stale as soon as a domain before d gains or loses an entry.
int domain_start(const GCO_Face* f, int d)
{
    int s = 0;
    for (int k = 0; k < d; ++k) s += f->nedges[k];
    return s;
}

// Evaluates the curve at 0 and 1, so it relies on (u,v) curves being parametrised over that range.
// A failed evaluation gives (0, 0), which a caller cannot tell from a real end point.
void uv_end(const GCO_Pcurve* c, bool last, double out[2])
{
    double ends[6];
    const double t[2] = {0.0, 1.0};
    if (eval_pcurve_pts(const_cast<GCO_Pcurve*>(c), 2, t, 1, ends) != 0) {
        out[0] = out[1] = 0;
        return;
    }
    // Each evaluated point takes three doubles: the start is at 0 and 1, the end at 3 and 4.
    out[0] = ends[last ? 3 : 0];
    out[1] = ends[last ? 4 : 1];
}

// Moves the curve through its origin alone; the control points stay relative to it. Code that
// reads points directly, as period_move does, must add the origin itself.
void shift_uv(GCO_Pcurve* c, double du, double dv)
{
    c->origin.x += du;
    c->origin.y += dv;
}

// ---- (u,v) edge curves ----

// The fall-backs after the first method failed. 0 with *uv, or -1.
int edge_curve_fallback(GCO_Block* block, GCO_Face* f, int i, int kind, double tol, GCO_Pcurve** uv)
{
    GCO_Data* slots = block->gco_data;
    const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[f->edgeptr[i]].entity);
    const int curve_type = type_at(slots, e->curvid);
    const int surface_type = type_at(slots, f->surfid);
    double ends[6];
    // The sphere's surface entity is itself extended to the poles before the second attempt, so
    // the change is seen by whatever else refers to this surface, even if the attempt then fails.
    if (kind == KI_surface_sphere && surface_type == GCO_PSURFACE) {
        if (extend_sphere_psurface_to_poles(static_cast<GCO_Psurface*>(slots[f->surfid].entity)) !=
            0)
            return -1;
        if (curve_type == GCO_PCURVE)
            return create_face_edge_curves_ps(slots, f->surfid, e->curvid, f->direction[i], ends,
                                              uv);
        print_error_message("Error - PS surftype = %d, gco surftype = PSURF, but curve type %d\n",
                            kind, curve_type);
        return -1;
    }
    // A blend gets no further method: when its edge is a B-spline curve, edge_uv_curve has already
    // tried create_face_edge_curves_ps first.
    if (kind == KI_surface_blend) return -1;
    int cu = 0, cv = 0;
    UvBox box{};
    surface_degenerate_flags_default(slots, f->surfid, &cu, &cv, &box);
    // The remaining methods are kept for surfaces with a degenerate side; without one the first
    // failure is final.
    if (cu == 0 && cv == 0) return -1;
    if (curve_type == GCO_PCURVE)
        return create_face_edge_curves_ps(slots, f->surfid, e->curvid, f->direction[i], ends, uv);
    return create_edge_curve_snap_degenerate(block, f->surfid, e->curvid, f->direction[i], tol,
                                             SNAP_SECOND_TOL, ends, uv);
}

// Whether the surface points at both ends of the (u,v) curve lie near one of the edge's
// vertices: the nearest points of a surface that the edge does not lie on make a (u,v) curve as
// readily as those of its own, and a face finished with it would bound a part of the surface the
// edge never meets. An edge without both vertices is not judged.
bool uv_curve_meets_edge(GCO_Data* slots, int surface, const GCO_Edge* e, const GCO_Pcurve* uv,
                         double limit)
{
    if (type_at(slots, e->vertid[0]) != GCO_VERTEX || type_at(slots, e->vertid[1]) != GCO_VERTEX)
        return true;
    for (int end = 0; end < 2; ++end) {
        double at[2], S[3];
        uv_end(uv, end == 1, at);
        // A surface that cannot be evaluated at the curve's end counts as a miss, so the curve is
        // rejected.
        if (eval_surface_pts(slots, surface, 1, at, S) != 0) return false;
        double nearest = 1e300;
        // The nearer of the two vertices is taken, so the test holds whichever way the edge is
        // used on the face. It does not require the two ends to meet different vertices.
        for (int k = 0; k < 2; ++k) {
            const Vec3 o = static_cast<const GCO_Vertex*>(slots[e->vertid[k]].entity)->org;
            nearest = std::min(nearest,
                               std::sqrt((S[0] - o.x) * (S[0] - o.x) + (S[1] - o.y) * (S[1] - o.y) +
                                         (S[2] - o.z) * (S[2] - o.z)));
        }
        // Written as a negated comparison so that a NaN distance is rejected too: std::min then
        // keeps the initial 1e300, which is over the limit.
        if (!(nearest <= limit)) return false;
    }
    return true;
}

// Makes the (u,v) curve of entry i in up to two attempts, then checks it against the edge's
// vertices. The entry's old curve is freed only once the new one has passed, so on failure the
// face keeps what it had.
int edge_uv_curve(GCO_Block* block, GCO_Face* f, int i, int kind, double tol)
{
    GCO_Data* slots = block->gco_data;
    const GCO_Edge* e = static_cast<const GCO_Edge*>(slots[f->edgeptr[i]].entity);
    const int curve_type = type_at(slots, e->curvid);
    if (read_diags)
        print_read_message("      surftype = %d, curveid = %d, curvetype  = %d\n", kind, e->curvid,
                           curve_type);
    double ends[6];
    GCO_Pcurve* uv = nullptr;
    int r =
        kind == KI_surface_blend && curve_type == GCO_PCURVE
            ? create_face_edge_curves_ps(slots, f->surfid, e->curvid, f->direction[i], ends, &uv)
            : create_edge_curve_alt(block, f->surfid, e->curvid, f->direction[i], ends, &uv);
    // A curve left behind by a failed first method is freed before the fall-back writes to the
    // same pointer, or it would leak.
    if (r != 0 || uv == nullptr) {
        if (uv != nullptr) free_pcurve(&uv);
        r = edge_curve_fallback(block, f, i, kind, tol, &uv);
    }
    // Applies to the result of either method; a curve that misses the vertices is an error and
    // does not lead to another attempt. With units_factor 1 the tolerance is 0.01 and the limit 10
    // model units.
    if (r == 0 && uv != nullptr &&
        !uv_curve_meets_edge(slots, f->surfid, e, uv, OFF_SURFACE_FACTOR * tol))
        r = -1;
    if (r != 0 || uv == nullptr) {
        if (uv != nullptr) free_pcurve(&uv);
        print_read_message("curve %d surface %d\n", e->curvid, f->surfid);
        print_curve(slots, e->curvid);
        print_surface(slots, f->surfid);
        return -1;
    }
    // a use read without its (u,v) curve holds none: nothing to free, and no error to print
    if (f->edgecurve[i] != nullptr) free_pcurve(&f->edgecurve[i]);
    f->edgecurve[i] = uv;
    return 0;
}

// The straight (u,v) curve of a vertex loop along the degenerate side its vertex lies on; -2 when
// the vertex lies at no degenerate point.
int make_vertex_loop_uv_curve(GCO_Block* block, GCO_Face* f, int pos)
{
    GCO_Data* slots = block->gco_data;
    // A vertex loop stores its vertex as a negative slot number: entry -17 means the vertex in
    // slot 17. Entry 0 stands for null geometry and is refused here.
    const int v = -f->edgeptr[pos];
    if (v <= 0 || type_at(slots, v) != GCO_VERTEX) return -1;
    int cu = 0, cv = 0;
    UvBox b{};
    surface_degenerate_flags(slots, f->surfid, DEGENERATE_TOL, &cu, &cv, &b);
    // This is a hard failure, unlike the -2 at the end: only a surface with degenerate sides, none
    // of them at the vertex, lets the caller drop the loop.
    if (cu == 0 && cv == 0) return -1;
    const Vec3 o = static_cast<const GCO_Vertex*>(slots[v].entity)->org;
    // Candidate sides: u low, u high, v low, v high, each with its point and its line (the
    // face's outer boundary runs counter-clockwise in (u, v)).
    struct Side {
        bool degenerate;
        double at[2], from[2], to[2];
    } sides[4] = {
        {cu == 1 || cu == 3, {b.umin, 0.5 * (b.vmin + b.vmax)}, {b.umin, b.vmax}, {b.umin, b.vmin}},
        {cu == 2 || cu == 3, {b.umax, 0.5 * (b.vmin + b.vmax)}, {b.umax, b.vmin}, {b.umax, b.vmax}},
        {cv == 1 || cv == 3, {0.5 * (b.umin + b.umax), b.vmin}, {b.umin, b.vmin}, {b.umax, b.vmin}},
        {cv == 2 || cv == 3, {0.5 * (b.umin + b.umax), b.vmax}, {b.umax, b.vmax}, {b.umin, b.vmax}},
    };
    for (const Side& s : sides) {
        if (!s.degenerate) continue;
        double p[3];
        if (eval_surface_pts(slots, f->surfid, 1, s.at, p) != 0)
            return ps_error_return("Error in evaluation of surface id %d for vertex loop\n",
                                   f->surfid);
        const double d =
            (p[0] - o.x) * (p[0] - o.x) + (p[1] - o.y) * (p[1] - o.y) + (p[2] - o.z) * (p[2] - o.z);
        if (d > VERTEX_LOOP_NEAR_SQ) continue;
        if (f->edgecurve[pos]) free_pcurve(&f->edgecurve[pos]);
        create_uv_line_pcurve(s.from[0], s.from[1], s.to[0], s.to[1], &f->edgecurve[pos]);
        return f->edgecurve[pos] != nullptr ? 0 : -1;
    }
    return -2;
}

// Runs after the ordinary edges, because it can remove domains and so shorten the arrays that
// build_face_edge_uv_curves walks with a count taken beforehand.
int vertex_loop_curves(GCO_Block* block, GCO_Face* f, int face_id)
{
    for (int d = 0; d < f->ndom; ++d) {
        const int start = domain_start(f, d);
        for (int i = start; i < start + f->nedges[d]; ++i) {
            if (f->edgeptr[i] >= 0) continue;
            const int r = make_vertex_loop_uv_curve(block, f, i);
            if (r == 0) continue;
            // A loop whose vertex is not at a degenerate point bounds nothing in (u,v), so its
            // whole domain goes. That is done only if the vertex is the domain's single entry; in
            // a longer domain it is an error.
            if (r == -2 && f->nedges[d] == 1) {
                if (remove_face_domain(d, f) != 0)
                    return ps_error_return(
                        "Error in identification of loop vertex edge for surface id %d\n",
                        f->surfid);
                // The next domain has moved into index d, so d is stepped back to visit it, and
                // the inner loop is left because its start and count no longer apply. For d = 0
                // this gives -1, which the loop's increment brings back to 0.
                --d;
                break;
            }
            return ps_error_return(
                "Error in generation of vertex loop edge curve for edge %d of face id %d\n", i + 1,
                block->gco_data[face_id].he_id);
        }
    }
    return 0;
}

// Gives a curve to each entry with a real edge, then to the vertex loops. Entries of null geometry
// (0) are passed over. The first edge that fails ends the whole face.
int build_face_edge_uv_curves(GCO_Block* block, int face_id, int kind)
{
    GCO_Face* f = face_at(block, face_id);
    if (f == nullptr) return -1;
    // Converts the tolerance to model units: a units_factor of 25.4 gives 0.01 / 25.4, about
    // 0.00039. A factor outside the range 0 to 1000 is not used, and 0.01 is taken as it stands.
    const double tol = units_factor > 0 && units_factor < 1000 ? EDGE_CURVE_TOL_MM / units_factor
                                                               : EDGE_CURVE_TOL_MM;
    for (int i = 0, n = total_entries(f); i < n; ++i) {
        if (f->edgeptr[i] <= 0) continue;
        if (edge_uv_curve(block, f, i, kind, tol) != 0)
            return ps_error_return(
                "Error in generation of face edge curve for edge %d of face id %d\n", i + 1,
                block->gco_data[face_id].he_id);
    }
    return vertex_loop_curves(block, f, face_id);
}

} // namespace

namespace {

// ---- periodic alignment ----

struct Periods {
    int uc = 0, vc = 0, cu = 0, cv = 0;
    UvBox box{};
    double pu = 0, pv = 0, tu = 0, tv = 0;
};

// Whether both points lie on the same kind of collapsed side, along which free_dir can vary
// without any movement in space. For free_dir 0 (u) it is therefore the v sides and the v values
// that are looked at.
bool on_degenerate_side(const Periods& p, int free_dir, const double a[2], const double b[2])
{
    // The other parameter's degenerate sides.
    const int code = free_dir == 0 ? p.cv : p.cu;
    const int k = 1 - free_dir;
    const double low = k == 0 ? p.box.umin : p.box.vmin, high = k == 0 ? p.box.umax : p.box.vmax;
    auto on = [&](const double* x) {
        return ((code == 1 || code == 3) && std::fabs(x[k] - low) <= DEGENERATE_TOL) ||
               ((code == 2 || code == 3) && std::fabs(x[k] - high) <= DEGENERATE_TOL);
    };
    return on(a) && on(b);
}

// The move of a curve's start onto the previous curve's end in one closed direction.
double period_move(const Periods& p, int dir, GCO_Pcurve* prev, const double prev_end[2],
                   const double start[2])
{
    const double period = dir == 0 ? p.pu : p.pv, tol = dir == 0 ? p.tu : p.tv;
    const double d = prev_end[dir] - start[dir], ad = std::fabs(d);
    const bool degenerate = on_degenerate_side(p, dir, prev_end, start);
    // Number of whole periods in the gap. Up to 1.5 periods it is taken as one; beyond that, with
    // period 1, a gap of 2.05 gives floor(2.15) = 2, and the 0.1 lets 1.95 round up to 2 as well.
    const double k = ad <= 1.5 * period ? 1.0 : std::floor(ad / period + 0.1);
    // Moves only if the gap is nearly a whole number of periods. With period 1 and tolerance 0.1,
    // a previous end at 0.98 and a start at 0 give a move of +1; a gap of 0.3 is 0.7 away from one
    // period and is left.
    if (std::fabs(ad - k * period) <= tol) {
        const double move = std::copysign(k * period, d);
        if (degenerate && prev->npoints >= 2) {
            // Not past the previous curve's second-to-last point.
            const double second = prev->points[4 * (prev->npoints - 2) + dir] +
                                  (dir == 0 ? prev->origin.x : prev->origin.y);
            const double moved = start[dir] + move;
            // Example: the previous curve ends at 0.9 with its second-to-last point at 0.95.
            // Moving a start from 0 to 1.0 would pass that point, so the start stays where it is.
            if ((move > 0 && moved > second && second > prev_end[dir]) ||
                (move < 0 && moved < second && second < prev_end[dir]))
                return 0;
        }
        return move;
    }
    // Along a degenerate side a gap is legitimate, because both ends are the same point in space.
    // Only the whole periods are taken out: with period 1, a gap of 2.5 is cut to 0.5.
    if (ad > period && degenerate) return std::copysign(std::floor(ad / period) * period, d);
    return 0;
}

// Chains the curves of one domain: each is moved by whole periods so that it starts where the one
// before it ends. The order matters, as each curve is compared with a predecessor that has already
// been moved.
void align_domain_curves(const Periods& p, GCO_Face* f, int start, int n)
{
    for (int step = 0; step < n; ++step) {
        // Step 0 places the first curve against the domain's last one; the others then follow from
        // the first.
        const int j = step == 0 ? 0 : step, prev = (j - 1 + n) % n;
        GCO_Pcurve* pc = f->edgecurve[start + prev];
        GCO_Pcurve* c = f->edgecurve[start + j];
        if (pc == nullptr || c == nullptr) continue;
        double pe[2], cs[2];
        uv_end(pc, true, pe);
        uv_end(c, false, cs);
        if (p.uc) shift_uv(c, period_move(p, 0, pc, pe, cs), 0);
        // The start is evaluated again because the shift in u has just changed it, and the v move
        // reads its u value to find out whether it lies on a degenerate u side.
        uv_end(c, false, cs);
        if (p.vc) shift_uv(c, 0, period_move(p, 1, pc, pe, cs));
    }
}

// -1 when every start, end and mid point of the domain lies below the box in the direction,
// 1 above, 0 otherwise.
int domain_outside(const GCO_Face* f, int start, int n, int dir, double low, double high,
                   double margin)
{
    int below = 0, above = 0, count = 0;
    for (int i = start; i < start + n; ++i) {
        GCO_Pcurve* c = f->edgecurve[i];
        if (c == nullptr) continue;
        double pts[9];
        const double t[3] = {0.0, 0.5, 1.0};
        if (eval_pcurve_pts(c, 3, t, 1, pts) != 0) continue;
        // Three samples per curve, with count raised for each. The domain is outside only if all
        // of them lie on the same side, so one that straddles the seam counts as inside.
        for (int k = 0; k < 3; ++k, ++count) {
            const double x = pts[3 * k + dir];
            below += x < low - margin;
            above += x > high + margin;
        }
    }
    if (count == 0) return 0;
    return below == count ? -1 : (above == count ? 1 : 0);
}

// The domains moved by a period into the box, in one direction; false when it stopped at a
// domain inside.
bool walk_domains_into_box(const Periods& p, GCO_Face* f, int dir)
{
    const double period = dir == 0 ? p.pu : p.pv;
    const double low = dir == 0 ? p.box.umin : p.box.vmin,
                 high = dir == 0 ? p.box.umax : p.box.vmax;
    for (int d = 0; d < f->ndom; ++d) {
        const int start = domain_start(f, d);
        if (f->edgeptr[start] < 0) continue;
        // The margin of a thousandth of a period keeps a domain that runs along the seam itself
        // from being taken as outside.
        const int side = domain_outside(f, start, f->nedges[d], dir, low, high, 0.001 * period);
        if (side == 0) return false;
        // All curves of the domain move together, which keeps their joins. A side of -1 (below)
        // gives a shift of plus one period. One call moves a domain by one period at most.
        for (int i = start; i < start + f->nedges[d]; ++i)
            if (f->edgecurve[i] != nullptr)
                shift_uv(f->edgecurve[i], dir == 0 ? -side * period : 0,
                         dir == 1 ? -side * period : 0);
    }
    return true;
}

// Works in two stages: first the curves inside each domain are joined up, then whole domains are
// moved towards the surface's box. The second stage judges a domain as a unit, so it needs the
// first. A surface closed in neither direction is left as it is.
int align_face_uv_curves_periodic(GCO_Block* block, int face_id)
{
    GCO_Face* f = face_at(block, face_id);
    if (f == nullptr) return -1;
    Periods p;
    if (check_surface_closed(block->gco_data, f->surfid, &p.uc, &p.vc, &p.box) != 0) return -1;
    if (!p.uc && !p.vc) return 0;
    // Only the side codes are wanted here. The box of this call goes to a separate variable so
    // that the one from check_surface_closed, which defines the periods, is not overwritten.
    UvBox degenerate{};
    surface_degenerate_flags(block->gco_data, f->surfid, DEGENERATE_TOL, &p.cu, &p.cv, &degenerate);
    // The floor of 1e-9 keeps the period from being zero, since period_move divides by it.
    p.pu = std::max(p.box.umax - p.box.umin, 1e-9);
    p.pv = std::max(p.box.vmax - p.box.vmin, 1e-9);
    // The matching tolerance is a tenth of the period: for a range of 6.28 it is 0.628. Very small
    // ranges use an absolute 1e-5.
    p.tu = p.pu < 1e-4 ? 1e-5 : 0.1 * p.pu;
    p.tv = p.pv < 1e-4 ? 1e-5 : 0.1 * p.pv;
    for (int d = 0; d < f->ndom; ++d) {
        const int start = domain_start(f, d);
        // A domain of one curve has no neighbour but itself, and a vertex loop has its line
        // already on the degenerate side; neither is chained.
        if (f->nedges[d] >= 2 && f->edgeptr[start] >= 0)
            align_domain_curves(p, f, start, f->nedges[d]);
    }
    bool go_on = true;
    if (p.uc) go_on = walk_domains_into_box(p, f, 0);
    if (p.vc && go_on) walk_domains_into_box(p, f, 1);
    return 0;
}

// ---- outer domain first ----

double domain_area(const GCO_Face* f, int start, int n)
{
    double area = 0;
    for (int i = start; i < start + n; ++i) {
        GCO_Pcurve* c = f->edgecurve[i];
        if (c == nullptr) continue;
        double a = 0;
        if (c->rational ? pcurve_area_xy(c, &a) == 0 : pcurve_uv_area(c, &a) == 0) area += a;
    }
    return area;
}

// Whether the curves close up in (u,v). A loop round a closed surface does not: one running from
// (0, 0.5) to (1, 0.5) leaves a gap of 1. A single curve is compared with itself.
bool domain_joins(const GCO_Face* f, int start, int n)
{
    for (int i = 0; i < n; ++i) {
        GCO_Pcurve* a = f->edgecurve[start + i];
        GCO_Pcurve* b = f->edgecurve[start + (i + 1) % n];
        if (a == nullptr || b == nullptr) continue;
        double e[2], s[2];
        uv_end(a, true, e);
        uv_end(b, false, s);
        if (std::fabs(e[0] - s[0]) + std::fabs(e[1] - s[1]) > JOIN_GAP) return false;
    }
    return true;
}

// Brings domain d to the front and keeps the order of the others. With nedges {4, 2, 3} and d = 2,
// entries 6 to 8 move to 0 to 2 and nedges becomes {3, 4, 2}. The three arrays are parallel and
// must be rotated alike.
void move_domain_first(GCO_Face* f, int d)
{
    const int start = domain_start(f, d), n = f->nedges[d];
    std::rotate(f->edgeptr, f->edgeptr + start, f->edgeptr + start + n);
    std::rotate(f->direction, f->direction + start, f->direction + start + n);
    std::rotate(f->edgecurve, f->edgecurve + start, f->edgecurve + start + n);
    std::rotate(f->nedges, f->nedges + d, f->nedges + d + 1);
}

void order_face_domains_outer_first(GCO_Face* f)
{
    if (f->ndom < 2) return;
    int chosen = -1;
    double chosen_area = 0;
    for (int d = 0; d < f->ndom; ++d) {
        const int start = domain_start(f, d);
        if (f->edgeptr[start] < 0) continue;
        // The area of a domain that does not close in (u,v) says little, so the first such domain
        // is only a provisional choice. It leaves chosen_area at 0, and a later domain with
        // negative area still takes its place.
        if (chosen < 0 && !domain_joins(f, start, f->nedges[d])) {
            chosen = d;
            continue;
        }
        const double area = domain_area(f, start, f->nedges[d]);
        // The most negative area wins. With areas 0.2 and -0.9 domain 1 is chosen; if none is
        // negative and all domains close, nothing is moved.
        if (area < chosen_area) chosen = d, chosen_area = area;
    }
    if (chosen > 0) move_domain_first(f, chosen);
}

} // namespace

namespace {

// ---- spheres, tori, blends ----

int close_sphere_face_domains(GCO_Block* block, int* num_ents, GCO_Face* f)
{
    // If an entry has no (u,v) curve the face is left unchanged, and that counts as success.
    for (int i = 0, n = total_entries(f); i < n; ++i)
        if (f->edgecurve[i] == nullptr) return 0;
    int cu = 0, cv = 0;
    UvBox box{};
    surface_degenerate_flags_default(block->gco_data, f->surfid, &cu, &cv, &box);
    int result = 0;
    if (cu != 0) result += process_degenerate_u_sides(cu, f, block, num_ents);
    if (cv != 0) result += process_degenerate_v_sides(cv, f, block, num_ents);
    return result;
}

// An entry of null geometry with a straight (u,v) line inserted at position at.
int insert_null_entry(GCO_Face* f, int domain, int at, const double a[2], const double b[2])
{
    const int n = total_entries(f) + 1;
    int32_t* e = static_cast<int32_t*>(std::realloc(f->edgeptr, sizeof(int32_t) * n));
    // Each new pointer is stored as soon as its realloc succeeds, because the old block is then
    // gone. If a later one fails, the face still holds valid arrays and its counts are unchanged.
    if (e != nullptr) f->edgeptr = e;
    int32_t* d = static_cast<int32_t*>(std::realloc(f->direction, sizeof(int32_t) * n));
    if (d != nullptr) f->direction = d;
    GCO_Pcurve** c = static_cast<GCO_Pcurve**>(std::realloc(f->edgecurve, sizeof(GCO_Pcurve*) * n));
    if (c != nullptr) f->edgecurve = c;
    if (e == nullptr || d == nullptr || c == nullptr) return -1;
    for (int i = n - 1; i > at; --i) {
        f->edgeptr[i] = f->edgeptr[i - 1];
        f->direction[i] = f->direction[i - 1];
        f->edgecurve[i] = f->edgecurve[i - 1];
    }
    f->edgeptr[at] = 0;
    f->direction[at] = 1;
    f->edgecurve[at] = nullptr;
    create_uv_line_pcurve(a[0], a[1], b[0], b[1], &f->edgecurve[at]);
    ++f->nedges[domain];
    return f->edgecurve[at] != nullptr ? 0 : -1;
}

int insert_blend_degenerate_edges(GCO_Block* block, GCO_Face* f)
{
    GCO_Data* slots = block->gco_data;
    if (type_at(slots, f->surfid) != GCO_PSURFACE) return 0;
    int cu = 0, cv = 0;
    UvBox b{};
    psurface_degenerate_flags_default(static_cast<GCO_Psurface*>(slots[f->surfid].entity), &cu, &cv,
                                      &b);
    if (cu == 0 && cv == 0) return 0;
    auto on_bound = [&](double x, int code, double low, double high) {
        return ((code == 1 || code == 3) && std::fabs(x - low) <= BLEND_SIDE_TOL) ||
               ((code == 2 || code == 3) && std::fabs(x - high) <= BLEND_SIDE_TOL);
    };
    // Looks at the gap between each curve's end and the next one's start. If it runs along a
    // collapsed side of the blend, the gap is filled with a line: an end at (0.2, vmin) and a
    // start at (0.8, vmin) give a null entry between them.
    for (int d = 0; d < f->ndom; ++d) {
        for (int j = 0; j < f->nedges[d]; ++j) {
            // Start and count are taken anew in each pass, since an insertion lengthens the
            // domain. After the last curve the next is the first, and the line is then put at the
            // domain's end.
            const int start = domain_start(f, d), n = f->nedges[d];
            GCO_Pcurve* a = f->edgecurve[start + j];
            GCO_Pcurve* c = f->edgecurve[start + (j + 1) % n];
            if (a == nullptr || c == nullptr) continue;
            double e[2], s[2];
            uv_end(a, true, e);
            uv_end(c, false, s);
            const bool along_u = std::fabs(e[0] - s[0]) > BLEND_GAP &&
                                 std::fabs(e[1] - s[1]) <= BLEND_SIDE_TOL &&
                                 on_bound(e[1], cv, b.vmin, b.vmax);
            const bool along_v = std::fabs(e[1] - s[1]) > BLEND_GAP &&
                                 std::fabs(e[0] - s[0]) <= BLEND_SIDE_TOL &&
                                 on_bound(e[0], cu, b.umin, b.umax);
            if ((along_u || along_v) && insert_null_entry(f, d, start + j + 1, e, s) != 0)
                return -1;
            // Steps over the entry just inserted, whose ends already meet both neighbours.
            if (along_u || along_v) ++j;
        }
    }
    return 0;
}

// A pole loop: a new first domain of one vertex-loop entry at (u, v low) with its line.
int add_pole_loop(GCO_Block* block, int* num_ents, GCO_Face* f, double u, const double from[2],
                  const double to[2], int which)
{
    const double uv[2] = {u, from[1] < to[1] ? from[1] : to[1]};
    double p[3];
    if (eval_surface_pts(block->gco_data, f->surfid, 1, uv, p) != 0)
        return ps_error_return(which == 1 ? "Error 1 in evaluation of suface with gco id %d\n"
                                          : "Error 2 in evaluation of suface with gco id %d\n",
                               f->surfid);
    GCO_Vertex* v = create_vertex(GCO_VERTEX_FULL, p, -1, 0, nullptr);
    if (v == nullptr) return -1;
    const int id = *num_ents;
    // The block may grow here, so the slots are reached through block->gco_data afterwards and not
    // through a pointer taken earlier.
    if (id >= block->max_ents && expand_gco_block(block, 1) != 0) {
        free_vertex(&v);
        return -1;
    }
    // Until the vertex is in its slot this function owns it and frees it on failure; from then on
    // it belongs to the block.
    if (place_readback_slot(block->gco_data, id, GCO_VERTEX, v, READBACK_USAGE_MEMBER, 0) != 0) {
        free_vertex(&v);
        return -1;
    }
    ++*num_ents;
    if (block->num_ents < *num_ents) block->num_ents = *num_ents;
    int32_t* nd = static_cast<int32_t*>(std::realloc(f->nedges, sizeof(int32_t) * (f->ndom + 1)));
    if (nd == nullptr) return -1;
    f->nedges = nd;
    std::memmove(f->nedges + 1, f->nedges, sizeof(int32_t) * f->ndom);
    // The new domain starts with a count of 0 and ndom is raised before the insertion, because
    // insert_null_entry sizes the arrays from these counts and raises the domain's count itself.
    f->nedges[0] = 0;
    ++f->ndom;
    if (insert_null_entry(f, 0, 0, from, to) != 0) return -1;
    // The entry was inserted as null geometry; the negative slot number turns it into a vertex
    // loop.
    f->edgeptr[0] = -id;
    return 0;
}

// Null-geometry edges where a domain's curves jump along a degenerate u side. 1 when edges were
// inserted, 0 when none, -1 on failure.
int bound_sphere_face_domain(GCO_Block* block, GCO_Face* f, int cu, const UvBox& b, int vc)
{
    if (f->ndom < 1) return 0;
    // For vc = 0 the period is twice the v range. The torus caller passes 0, so a jump over the
    // full v range at a pole is closed with a line and not passed over as a mere wrap.
    const double vrange = b.vmax - b.vmin, period = vc ? vrange : 2 * vrange;
    int inserted = 0;
    const int n0 = f->nedges[0];
    for (int j = 0, n = n0; j < n; ++j) {
        GCO_Pcurve* a = f->edgecurve[j];
        GCO_Pcurve* c = f->edgecurve[(j + 1) % n];
        if (a == nullptr || c == nullptr) continue;
        double e[2], s[2];
        uv_end(a, true, e);
        uv_end(c, false, s);
        const double gap = std::fabs(e[1] - s[1]);
        if (gap <= 0.01) continue;
        if (std::fabs(gap - period) <= 0.01) continue;
        double a0[2], c1[2];
        uv_end(a, false, a0);
        uv_end(c, true, c1);
        const double extent = std::max(std::fabs(e[0] - a0[0]), std::fabs(c1[0] - s[0]));
        // How near to the side the ends must lie, scaled to the curves: if the longer of the two
        // spans 0.5 in u, the reach is 0.05.
        const double reach = std::max(0.1 * extent, 1e-4);
        if (std::fabs(e[0] - s[0]) > reach) continue;
        const bool low = (cu == 1 || cu == 3) && std::fabs(e[0] - b.umin) <= reach &&
                         std::fabs(s[0] - b.umin) <= reach;
        const bool high = (cu == 2 || cu == 3) && std::fabs(e[0] - b.umax) <= reach &&
                          std::fabs(s[0] - b.umax) <= reach;
        if (low || high) {
            if (insert_null_entry(f, 0, j + 1, e, s) != 0) return -1;
            // The inserted line is skipped and the count grows with the domain, so that the last
            // curve is still compared with the first.
            ++inserted, ++j, ++n;
        } else if (gap > 0.025) {
            return ps_error_return("Error in processing sphere domain - error for surface %d\n",
                                   f->surfid);
        }
    }
    return inserted;
}

// First closes jumps along the poles inside the first domain, then decides from the loops that go
// round in v which pole lies in the face and adds a vertex loop there. Only surfaces whose
// degenerate sides are in u are handled; one in v is an error.
int bound_torus_face(GCO_Block* block, int face_id, int* num_ents, GCO_Face* f)
{
    GCO_Data* slots = block->gco_data;
    int cu = 0, cv = 0, uc = 0, vc = 0;
    UvBox b{};
    surface_degenerate_flags_default(slots, f->surfid, &cu, &cv, &b);
    if (cu == 0 && cv == 0) return 0;
    if (cv != 0)
        return ps_error_return(
            "Error in processing for torus bounds - inconsistency for surface id %d\n", f->surfid);
    const int inserted = bound_sphere_face_domain(block, f, cu, b, 0);
    if (inserted < 0) return -1;
    // The inserted lines are new neighbours in the chain, so the curves are aligned again before
    // their ends are read below.
    if (inserted > 0 && align_face_uv_curves_periodic(block, face_id) != 0) return -1;
    if (inserted >= 2) return 0;
    UvBox cb{};
    check_surface_closed(slots, f->surfid, &uc, &vc, &cb);
    if (!uc && !vc) return 0;
    bool need_low = false, need_high = false;
    double lowest = 1e300, highest = -1e300;
    int low_dir = 0, high_dir = 0, around = 0;
    for (int d = 0; d < f->ndom; ++d) {
        const int start = domain_start(f, d), n = f->nedges[d];
        if (f->edgeptr[start] < 0) return 0; // a face with a vertex loop is left
        double first[2], last[2];
        if (f->edgecurve[start] == nullptr || f->edgecurve[start + n - 1] == nullptr) continue;
        uv_end(f->edgecurve[start], false, first);
        uv_end(f->edgecurve[start + n - 1], true, last);
        const double gap = last[1] - first[1];
        // Only a domain whose ends differ by the full v range goes round the surface; the others
        // are ordinary closed loops.
        if (std::fabs(std::fabs(gap) - (b.vmax - b.vmin)) > 1e-5) continue;
        ++around;
        const int dir = gap > 0 ? 1 : -1;
        if (first[0] < lowest) lowest = first[0], low_dir = dir;
        if (first[0] > highest) highest = first[0], high_dir = dir;
    }
    if (around > 0) {
        // Material lies to the left of a loop: below in u of one running up v.
        need_low = low_dir > 0;
        need_high = high_dir < 0;
        if ((need_low && cu != 1 && cu != 3) || (need_high && cu != 2 && cu != 3))
            return ps_error_return(
                "Error 2 in processing torus edges - inconsistency for surface id %d\n", f->surfid);
    } else {
        const int n0 = f->ndom > 0 ? f->nedges[0] : 0;
        // A first domain with negative area already bounds the face, so no pole is added.
        // Otherwise no loop limits the face in u and both poles are needed, which requires both
        // sides to be degenerate.
        if (f->ndom > 0 && domain_area(f, 0, n0) < 0) return 0;
        if (inserted > 0) return 0;
        if (cu != 3)
            return ps_error_return(
                "Error 1 in processing torus edges - inconsistency for surface id %d\n", f->surfid);
        need_low = need_high = true;
    }
    // The line goes up v on the high side and down on the low side, as the outer boundary does
    // when it runs counter-clockwise in (u,v).
    const double high_from[2] = {b.umax, b.vmin}, high_to[2] = {b.umax, b.vmax};
    const double low_from[2] = {b.umin, b.vmax}, low_to[2] = {b.umin, b.vmin};
    if (need_high && add_pole_loop(block, num_ents, f, b.umax, high_from, high_to, 1) != 0)
        return -1;
    if (need_low && add_pole_loop(block, num_ents, f, b.umin, low_from, low_to, 2) != 0) return -1;
    return 0;
}

} // namespace

// The order is fixed by what each step reads: alignment needs the curves, the areas need aligned
// curves, and the sphere, torus and blend steps need the outer domain in front. The surface is
// extended last, when the face has its full set of boundary curves. A failure midway leaves the
// steps already done in place.
int finish_read_face(GCO_Block* block, int* num_ents, int face_id, int kind)
{
    if (face_at(block, face_id) == nullptr) return -1;
    if (build_face_edge_uv_curves(block, face_id, kind) != 0) return -1;
    if (align_face_uv_curves_periodic(block, face_id) != 0) return -1;
    order_face_domains_outer_first(face_at(block, face_id));
    GCO_Face* f = face_at(block, face_id);
    int r = 0;
    if (kind == KI_surface_sphere) r = close_sphere_face_domains(block, num_ents, f);
    if (kind == KI_surface_torus) r = bound_torus_face(block, face_id, num_ents, f);
    if (kind == KI_surface_blend) r = insert_blend_degenerate_edges(block, f);
    if (r != 0) return -1;
    return extend_surface_for_trim(block, face_id) != 0 ? -1 : 0;
}

namespace {

constexpr double AROUND_TOL = 0.001;
constexpr double NARROW_FACTOR = 1e-4;

// The domains going once round in u (dir 0) or v (1): their fixed parameter and direction.
struct Around {
    int dir = -1;
    double at = 0;
    int sense = 0;
};

// Collects the domains that run the full range of one parameter and come back to the same value of
// the other. A line from (0, 0.3) to (1, 0.3) in a unit box gives direction 0, at 0.3, sense 1.
std::vector<Around> domains_around(const GCO_Face* f, const UvBox& b)
{
    std::vector<Around> out;
    for (int d = 0; d < f->ndom; ++d) {
        const int start = domain_start(f, d), n = f->nedges[d];
        if (f->edgecurve[start] == nullptr || f->edgecurve[start + n - 1] == nullptr) continue;
        double first[2], last[2];
        uv_end(f->edgecurve[start], false, first);
        uv_end(f->edgecurve[start + n - 1], true, last);
        const double ranges[2] = {b.umax - b.umin, b.vmax - b.vmin};
        for (int dir = 0; dir < 2; ++dir) {
            const double gap = last[dir] - first[dir],
                         other = std::fabs(last[1 - dir] - first[1 - dir]);
            if (std::fabs(std::fabs(gap) - ranges[dir]) <= AROUND_TOL && other < AROUND_TOL)
                out.push_back({dir, first[1 - dir], gap > 0 ? 1 : -1});
        }
    }
    return out;
}

int trim_range(GCO_Psurface* ps, int dir, double a, double b)
{
    // A domain going round in u bounds the face in v, so the cut is made in the other parameter.
    return dir == 0 ? trim_psurface_v_clamped(ps, a, b) : trim_psurface_u_clamped(ps, a, b);
}

} // namespace

// Cuts a torus surface down to the band between two loops that go round it, then finishes the face
// a second time on the new surface. Faces of another form return 0 untouched or with only their
// curves shifted by periods. Expects a face that already has its (u,v) curves.
int trim_torus_face_surface(GCO_Block* block, int* num_ents, int face_id, int kind)
{
    if (kind != KI_surface_torus) return 0;
    GCO_Face* f = face_at(block, face_id);
    if (f == nullptr || type_at(block->gco_data, f->surfid) != GCO_PSURFACE) return 0;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block->gco_data[f->surfid].entity);
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c)
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::min(lo[k], ps->rows[r][4 * c + k]);
                hi[k] = std::max(hi[k], ps->rows[r][4 * c + k]);
            }
    const double diagonal =
        std::sqrt((hi[0] - lo[0]) * (hi[0] - lo[0]) + (hi[1] - lo[1]) * (hi[1] - lo[1]) +
                  (hi[2] - lo[2]) * (hi[2] - lo[2]));
    // Judged by the diagonal of the control points' box; smaller surfaces keep their full extent.
    if (diagonal < 10 * scale_factor) return 0;
    int uc = 0, vc = 0;
    UvBox b{};
    if (check_surface_closed(block->gco_data, f->surfid, &uc, &vc, &b) != 0) return -1;
    if (!uc && !vc) return 0;
    shift_face_uv_curves_periodic(f, block);
    const std::vector<Around> around = domains_around(f, b);
    // Only a band qualifies: exactly two loops, round the same direction and running opposite
    // ways.
    if (around.size() != 2 || around[0].dir != around[1].dir || around[0].sense == around[1].sense)
        return 0;
    const Around& up = around[0].sense > 0 ? around[0] : around[1];
    const Around& down = around[0].sense > 0 ? around[1] : around[0];
    const double t = up.at, w = down.at;
    // The cut needs a range of positive width; w - t is also the divisor when the knots are
    // rescaled.
    if (!(t < w)) return 0;
    const int dir = up.dir; // round in u: trimmed in v
    const double full_low = dir == 0 ? b.vmin : b.umin, full_high = dir == 0 ? b.vmax : b.umax;
    for (int pass = 0; pass < 3 && (w - t) < NARROW_FACTOR * (full_high - full_low); ++pass) {
        const double widen = NARROW_FACTOR * (full_high - full_low);
        if (trim_range(ps, dir, std::max(t - widen, full_low), std::min(w + widen, full_high)) != 0)
            return -1;
    }
    if (trim_range(ps, dir, t, w) != 0) return -1;
    double* knots = dir == 0 ? ps->vknots : ps->uknots;
    // The knot vector here has points + degree - 1 entries: four rows of degree 3 have 6 knots.
    const int n = dir == 0 ? ps->nrows + ps->degree_v - 1 : ps->ncols + ps->degree_u - 1;
    // Maps the kept range back to 0 to 1. With t = 0.25 and w = 0.75, knot 0.25 becomes 0, 0.5
    // stays 0.5 and 0.75 becomes 1.
    for (int i = 0; i < n; ++i) knots[i] = (knots[i] - t) / (w - t);
    // Copied before the loop, which sets this very point to zero on its first step. The origin
    // then gains what the points lose, so the surface stays in place.
    const Vec3 o{ps->rows[0][0], ps->rows[0][1], ps->rows[0][2]};
    for (int r = 0; r < ps->nrows; ++r)
        for (int c = 0; c < ps->ncols; ++c) {
            ps->rows[r][4 * c] -= o.x;
            ps->rows[r][4 * c + 1] -= o.y;
            ps->rows[r][4 * c + 2] -= o.z;
        }
    ps->origin = Vec3{ps->origin.x + o.x, ps->origin.y + o.y, ps->origin.z + o.z};
    // The cached evaluation data belongs to the old knots and points and must go before the
    // surface is evaluated again.
    free_psurface_eval_data(&ps->eval_cache);
    // The (u,v) curves refer to the old parameters, so they are dropped and built anew from the
    // edges' space curves by the second finish.
    free_face_uv_curves(f);
    return finish_read_face(block, num_ents, face_id, KI_surface_torus);
}
