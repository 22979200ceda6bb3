/*
 * Builds the (u, v) curves of face edges and keeps the curves of a loop continuous on closed and
 * degenerate surfaces. The creation functions choose a builder by the type of the 3D curve, while
 * the vertex-loop and degenerate-edge functions draw straight lines along a side that maps to one
 * point. The alignment functions move whole curves through their origins and leave the poles
 * alone. Order matters: a degenerate entry takes its ends from its neighbours' curves, so those
 * must exist first, and the wrap test may build the face's curves for itself and drop them
 * afterwards.
 */
#include "geometry/edge_curves/edge_curves.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_length.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/edge_curves/degenerate_edge_curves.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/splines/uv_primitives.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/topology_edits.h"
#include "runtime/messages.h"

int report_unsupported_edge_curve(int type)
{
    print_error_message("Error in creation of edge curve ");
    print_error_message("- unsupported curve type %d\n", type < 0 ? 0 : type);
    return -1;
}

namespace {

bool surface_slot(const GCO_Block* block, int id)
{
    return gco_type_is_surface(block_entity_type(block, id));
}

// Code 3 means both sides, so it answers true for side 1 (low) and side 2 (high).
bool has_code(int code, int side)
{
    return code == side || code == 3;
}

// Moves an offset (u or v) of a curve's origin.
void shift_origin(GCO_Pcurve* pc, int axis, double by)
{
    // The origin is added to a pole when it is read, so this slides the whole curve without
    // changing its shape.
    if (axis == 0)
        pc->origin.x += by;
    else
        pc->origin.y += by;
}

// Control point k (from the end when negative) of a (u, v) curve, absolute.
double cp(const GCO_Pcurve* pc, int k, int axis)
{
    // Needs at least one pole. Indices past either end are clamped, so asking a one-pole curve for
    // its second pole gives its only one. With 4 poles, k = -2 reads pole 2, the last but one.
    const int n = pc->npoints;
    int i = k >= 0 ? k : n + k;
    if (i < 0) i = 0;
    if (i >= n) i = n - 1;
    return pc->points[4 * i + axis] + (axis == 0 ? pc->origin.x : pc->origin.y);
}

} // namespace

// A string goes to its own builder first, which takes no tolerance; sampling to tol is the
// fallback when that fails.
int create_edge_curve(GCO_Block* block, int surface_id, int curve_id, int direction, double tol,
                      double* ends, GCO_Pcurve** out)
{
    const int type = block_entity_type(block, curve_id);
    switch (type) {
    case GCO_CONIC:
        return create_edge_curve_by_sampling(block, surface_id, curve_id, direction, tol, ends,
                                             out);
    case GCO_STRING:
        if (create_edge_curve_from_string(block, surface_id, curve_id, direction, ends, out) == 0)
            return 0;
        return create_edge_curve_by_sampling(block, surface_id, curve_id, direction, tol, ends,
                                             out);
    case GCO_PCURVE:
        return create_edge_curve_from_pcurve(block, surface_id, curve_id, direction, tol, ends,
                                             out);
    default: return report_unsupported_edge_curve(type);
    }
}

int create_edge_curve_alt(GCO_Block* block, int surface_id, int curve_id, int direction,
                          double* ends, GCO_Pcurve** out)
{
    const int type = block_entity_type(block, curve_id);
    switch (type) {
    case GCO_CONIC:
        return create_edge_curve_by_sampling_alt(block, surface_id, curve_id, direction, ends, out);
    case GCO_STRING:
        if (create_edge_curve_from_string(block, surface_id, curve_id, direction, ends, out) == 0)
            return 0;
        return create_edge_curve_by_sampling_alt(block, surface_id, curve_id, direction, ends, out);
    case GCO_PCURVE:
        if (fit_edge_curve_from_pcurve(block, surface_id, curve_id, direction, ends, out) == 0)
            return 0;
        if (create_edge_curve_at_knots(block, surface_id, curve_id, direction, ends, out) != 0)
            return -1;
        // the first attempt has printed its errors already
        print_info_message("  - Alternate method OK, ignore last error(s)\n");
        return 0;
    default: return report_unsupported_edge_curve(type);
    }
}

// Builds the curve of an edge whose end should sit on a degenerate point but misses it slightly.
// The builder finds the curve by its slot number, so an edited copy stands in slot curve_id during
// the call and the stored curve is put back before returning, on failure too. Returns -1 with the
// slot unchanged when the surface has no degenerate side or no end lies within snap_tol of a
// degenerate point.
int create_edge_curve_snap_degenerate(GCO_Block* block, int surface_id, int curve_id, int direction,
                                      double snap_tol, double tol, double* ends, GCO_Pcurve** out)
{
    GCO_Pcurve* own = static_cast<GCO_Pcurve*>(block_record(block, curve_id, GCO_PCURVE));
    if (!own || !surface_slot(block, surface_id)) return -1;
    GCO_Data* slots = block->gco_data;
    int cu = 0, cv = 0;
    UvBox box;
    surface_degenerate_flags_default(slots, surface_id, &cu, &cv, &box);
    if (cu == 0 && cv == 0) return -1;
    int found = 0;
    double range[2] = {0.0, 1.0};
    const bool ranged = trim_curve_range_at_degenerate_point(block, surface_id, curve_id, cu, cv,
                                                             tol, &found, range) == 0 &&
                        found == 1;
    if (!ranged) range[0] = 0.0, range[1] = 1.0;
    double E[6], S[6];
    const double corners[4] = {box.umin, box.vmin, box.umax, box.vmax};
    if (eval_curve_pts(slots, curve_id, 2, range, ranged ? 0 : 1, E) != 0 ||
        eval_surface_pts(slots, surface_id, 2, corners, S) != 0)
        return -1;
    // hits of the surface points S0, S1 on the curve's start and end
    double dist[4];
    bool hit[4], any = false;
    for (int s = 0; s < 2; ++s)
        for (int e = 0; e < 2; ++e) {
            double d2 = 0.0;
            for (int c = 0; c < 3; ++c)
                d2 += (S[3 * s + c] - E[3 * e + c]) * (S[3 * s + c] - E[3 * e + c]);
            // Index 2 * s + e pairs degenerate point s with curve end e, so k = 3 is the high
            // point against the curve's end. The snapping loop takes k apart again as k / 2 and k
            // % 2.
            hit[2 * s + e] = d2 < snap_tol * snap_tol;
            dist[2 * s + e] = std::sqrt(d2);
            any = any || hit[2 * s + e];
        }
    if (!any) return -1;
    GCO_Pcurve* copy = copy_pcurve(&own);
    if (!copy) return -1;
    slots[curve_id].entity = copy;
    double L = 0.0;
    if (ranged) {
        copy->extents[0] = range[0];
        copy->extents[1] = range[1];
        copy->trim = 1;
    }
    if ((ranged && trim_pcurve(&copy) != 0) || !copy || copy->npoints < 2 ||
        get_pcurve_length(copy, &L) != 0) {
        free_pcurve(&copy);
        slots[curve_id].entity = own;
        return -1;
    }
    slots[curve_id].entity = copy;
    for (int k = 0; k < 4; ++k) {
        if (!hit[k]) continue;
        const int which = k % 2;
        const double* a = copy->points + (which == 0 ? 0 : 4 * (copy->npoints - 2));
        const double* b = a + 4;
        double leg = 0.0;
        for (int c = 0; c < 3; ++c) leg += (b[c] - a[c]) * (b[c] - a[c]);
        // An end is moved only when the move is small against the curve and against its outermost
        // control leg, which keeps that leg from folding back. With L = 10 and a leg of 2 the
        // limits are 1 and 0.4, so a miss of 0.3 is closed and one of 0.5 is left.
        if (dist[k] < 0.1 * L && dist[k] < 0.2 * std::sqrt(leg))
            set_pcurve_end_point(copy, S + 3 * (k / 2), which);
    }
    const int rc =
        create_edge_curve_by_sampling(block, surface_id, curve_id, direction, tol, ends, out);
    free_pcurve(&copy);
    slots[curve_id].entity = own;
    return rc;
}

// Gives a loop that is a single vertex a line along the whole degenerate side the vertex sits on.
// Exactly one direction must be degenerate, since otherwise the side would be absent or ambiguous.
int generate_vertex_loop_data(GCO_Block* block, int surface_id, int vertex_id, GCO_Pcurve** out)
{
    const GCO_Vertex* vx = static_cast<GCO_Vertex*>(block_record(block, vertex_id, GCO_VERTEX));
    if (!vx || !surface_slot(block, surface_id) || !out) return -1;
    GCO_Data* slots = block->gco_data;
    int cu = 0, cv = 0;
    UvBox b{0, 0, 1, 1};
    surface_degenerate_flags_default(slots, surface_id, &cu, &cv, &b);
    if (cu == 0 && cv == 0) {
        print_error_message("Error in definition of vertex loop for non-degenerate surface\n");
        return -1;
    }
    if (cu != 0 && cv != 0) {
        print_error_message("Error in definition of vertex loop for doubly--degenerate surface\n");
        return -1;
    }
    // Counter-clockwise lines along the four sides: u low, v low, u high, v high.
    const double lines[4][4] = {{b.umin, b.vmax, b.umin, b.vmin},
                                {b.umin, b.vmin, b.umax, b.vmin},
                                {b.umax, b.vmin, b.umax, b.vmax},
                                {b.umax, b.vmax, b.umin, b.vmax}};
    const int code = cu != 0 ? cu : cv;
    const int low = cu != 0 ? 0 : 1, high = cu != 0 ? 2 : 3;
    auto matches = [&](const double* uv, bool* ok) {
        double S[3];
        if (eval_surface_pts(slots, surface_id, 1, uv, S) != 0) return false;
        *ok = std::fabs(S[0] - vx->org.x) <= 0.001 && std::fabs(S[1] - vx->org.y) <= 0.001 &&
              std::fabs(S[2] - vx->org.z) <= 0.001;
        return true;
    };
    int chosen = -1;
    bool ok = false;
    bool evaluated = true;
    // With both sides degenerate the vertex position decides, and the low side wins if it fits
    // both. With one, the line's own start is enough to test, because the whole side maps to the
    // same point.
    if (code == 3) {
        const double lo[2] = {b.umin, b.vmin}, hi[2] = {b.umax, b.vmax};
        evaluated = matches(lo, &ok);
        if (evaluated && ok) chosen = low;
        if (evaluated && !ok) {
            evaluated = matches(hi, &ok);
            if (evaluated && ok) chosen = high;
        }
    } else {
        const int line = code == 1 ? low : high;
        evaluated = matches(lines[line], &ok);
        if (evaluated && ok) chosen = line;
    }
    if (!evaluated) {
        print_error_message("Error in evaluation of surface point\n");
        return -1;
    }
    if (chosen < 0) {
        print_error_message("Error in position of vertex on degenerate surface\n");
        return -1;
    }
    const double* L = lines[chosen];
    create_uv_line_pcurve(L[0], L[1], L[2], L[3], out);
    return *out ? 0 : -1;
}

namespace {

// Moves p by whole periods so that diff(p) ends in (0, 1.01 period]; sign
// +1 when diff grows with p, -1 when it falls.
void whole_period_move(double* p, double diff, double period, int sign)
{
    // The line needs a length above zero along the side. With a period of 4, a diff of -1 gives
    // count -1 and becomes 3, a diff of 0 becomes 4, a whole turn, and a diff of 6 gives count 1
    // and becomes 2. The slack up to 1.01 keeps a full turn with rounding error from shrinking to
    // almost nothing.
    const double q = diff / period;
    double count = 0.0;
    if (q <= 0.0)
        count = std::trunc(q - 1.0);
    else if (q > 1.01)
        count = std::trunc(q);
    *p -= sign * count * period;
}

// Degenerate side of the entry's line: P the previous curve's end, N the next
// curve's start. placed: the neighbours lay on a side (or a whole-side line
// was taken for a single-entry domain).
struct Side_Line {
    double P[2], N[2];
    bool on_side = false;
    bool placed = false;
};

// u sides degenerate, closed in v (axis 0 holds the side, 1 runs along it);
// or v sides degenerate, closed in u (axis 1 holds the side).
bool place_on_side(int code, int held, bool single, const UvBox& b, Side_Line* L)
{
    // held is the axis that is constant on the side and run the axis along it. When both
    // neighbours lie on the side only P moves, so the line still ends where the next curve starts.
    const double lo = held == 0 ? b.umin : b.vmin, hi = held == 0 ? b.umax : b.vmax;
    const int run = 1 - held;
    const double period = held == 0 ? b.vmax - b.vmin : b.umax - b.umin;
    auto near = [&](double x, double side) { return std::fabs(x - side) <= 0.001; };
    // low side: along u low v falls (diff P - N), along v low u rises (N - P)
    if (has_code(code, 1)) {
        if (near(L->P[held], lo) && near(L->N[held], lo)) {
            const int sign = held == 0 ? 1 : -1;
            const double diff = sign * (L->P[run] - L->N[run]);
            whole_period_move(&L->P[run], diff, period, sign);
            L->on_side = L->placed = true;
        } else if (single) {
            // the whole low side, counter-clockwise
            L->P[held] = L->N[held] = lo;
            L->P[run] = held == 0 ? b.vmax : b.umin;
            L->N[run] = held == 0 ? b.vmin : b.umax;
            L->placed = true;
        }
    }
    // The high side is tried only when the low side placed nothing. A single entry with code 3
    // whose neighbours are off the low side therefore gets the whole low side, and on_side stays
    // false so that the caller can still choose the other one.
    if (!L->placed && has_code(code, 2)) {
        if (near(L->P[held], hi) && near(L->N[held], hi)) {
            const int sign = held == 0 ? -1 : 1;
            const double diff = sign * (L->P[run] - L->N[run]);
            whole_period_move(&L->P[run], diff, period, sign);
            L->on_side = L->placed = true;
        } else if (single) {
            L->P[held] = L->N[held] = hi;
            L->P[run] = held == 0 ? b.vmin : b.umax;
            L->N[run] = held == 0 ? b.vmax : b.umin;
            L->placed = true;
        }
    }
    return L->placed;
}

// Re-entry guard: the wrap test may build a face's curves, which may ask the
// wrap test again.
bool g_in_wrap_regeneration = false;

} // namespace

// Makes the line of an entry on a degenerate side, from the end of the previous curve to the start
// of the next. Both neighbours need their curves already. When they meet, the entry is removed
// instead, so a return of 0 does not mean that the entry still exists.
int generate_degenerate_edge_data(GCO_Block* block, int face_id, int domain, int position,
                                  int entry)
{
    GCO_Face* f = block_face(block, face_id);
    const int start = face_domain_start(f, domain);
    if (!f || start < 0 || !f->edgecurve || position < 0 || position >= f->nedges[domain] ||
        entry != start + position || !surface_slot(block, f->surfid))
        return -1;
    const int n = f->nedges[domain];
    const bool single = n == 1;
    int prev = position > 0 ? entry - 1 : start + n - 1;
    int next = position < n - 1 ? entry + 1 : start;
    // A lone entry 0 would be its own neighbour, so the curves of domain 1 are used. Its entries
    // begin at index 1; with 3 of them the last is index 3, which equals nedges[1].
    if (single && entry == 0 && f->ndom > 1 && f->nedges[1] > 0) {
        prev = f->nedges[1];
        next = 1;
    }
    Side_Line L;
    double dummy[2];
    if (!uv_curve_ends(f->edgecurve[prev], dummy, L.P) ||
        !uv_curve_ends(f->edgecurve[next], L.N, dummy))
        return -1;
    GCO_Data* slots = block->gco_data;
    int cu = 0, cv = 0, uc = 0, vc = 0;
    UvBox b{0, 0, 1, 1}, cb{0, 0, 1, 1};
    surface_degenerate_flags_default(slots, f->surfid, &cu, &cv, &b);
    if (check_surface_closed(slots, f->surfid, &uc, &vc, &cb) != 0) return -1;
    if ((cu != 0) == (cv != 0)) return -1;
    const int held = cu != 0 ? 0 : 1;
    const int code = cu != 0 ? cu : cv;
    const bool closed_along = held == 0 ? vc == 1 : uc == 1;
    if (closed_along && !place_on_side(code, held, single, b, &L)) return -1;
    // Both sides are possible and the neighbours did not decide, so the line so far is only a
    // default. The first other loop that wraps settles it: one with falling v calls for the u high
    // side, one with rising u for the v high side. Any other direction keeps the default.
    if (single && code == 3 && !L.on_side) {
        for (int d = 0; d < f->ndom; ++d) {
            if (d == domain) continue;
            const int r = loop_wrap_direction(block, face_id, d);
            if (r == 0) continue;
            if (held == 0 && vc == 1 && r == -2) {
                L.P[0] = L.N[0] = b.umax;
                L.P[1] = b.vmin;
                L.N[1] = b.vmax;
            } else if (held == 1 && uc == 1 && r == 1) {
                L.P[1] = L.N[1] = b.vmax;
                L.P[0] = b.umax;
                L.N[0] = b.umin;
            }
            break;
        }
    }
    if (std::fabs(L.N[0] - L.P[0]) + std::fabs(L.N[1] - L.P[1]) > 1e-7) {
        GCO_Pcurve* line = nullptr;
        create_uv_line_pcurve(L.P[0], L.P[1], L.N[0], L.N[1], &line);
        if (!line) return -1;
        // The old curve is freed only once the new line exists, so a failure leaves the entry as
        // it was.
        if (f->edgecurve[entry]) free_pcurve(&f->edgecurve[entry]);
        f->edgecurve[entry] = line;
        return 0;
    }
    // the neighbours already meet: the entry has no extent
    remove_face_entry(f, domain, entry);
    return 0;
}

// Tells whether a loop runs around a closed surface: 1 or -1 for a turn with rising or falling u,
// 2 or -2 for v, 0 for no turn or no answer. Curves the face already has are used, and the
// alignment may shift their origins in place; curves built here are freed before the return.
int loop_wrap_direction(GCO_Block* block, int face_id, int domain)
{
    GCO_Face* f = block_face(block, face_id);
    if (!f || !surface_slot(block, f->surfid) || domain < 0 || domain >= f->ndom) return 0;
    GCO_Data* slots = block->gco_data;
    int uc = 0, vc = 0, cu = 0, cv = 0;
    UvBox box{0, 0, 1, 1}, db{0, 0, 1, 1};
    if (check_surface_closed(slots, f->surfid, &uc, &vc, &box) != 0 || (uc != 1 && vc != 1))
        return 0;
    surface_degenerate_flags_default(slots, f->surfid, &cu, &cv, &db);
    const int total = face_entry_total(f);
    bool any = false;
    for (int k = 0; f->edgecurve && k < total && !any; ++k) any = f->edgecurve[k] != nullptr;
    bool built = false;
    if (!any) {
        // Curves made here are for this test only; a face that already has
        // some keeps them as they are.
        if (g_in_wrap_regeneration) return 0;
        g_in_wrap_regeneration = true;
        const int rc = regenerate_face_edge_data(block, face_id);
        g_in_wrap_regeneration = false;
        built = true;
        if (rc != 0) {
            free_face_uv_curves(f);
            return 0;
        }
    }
    const int r = align_loop_uv_period(f, domain, uc, vc, cu, cv, box);
    int result = 0;
    const int start = face_domain_start(f, domain);
    const GCO_Pcurve *first = nullptr, *last = nullptr;
    for (int k = start; f->edgecurve && k < start + f->nedges[domain]; ++k)
        if (f->edgecurve[k]) {
            if (!first) first = f->edgecurve[k];
            last = f->edgecurve[k];
        }
    double s0[2], e0[2], s1[2], e1[2];
    if ((r == 1 || r == 2) && uv_curve_ends(first, s0, e0) && uv_curve_ends(last, s1, e1)) {
        // r - 1 is the axis index. The loop's first start is compared with its last end: u from 0
        // to 6.28 gives 1, from 6.28 to 0 gives -1.
        const int axis = r - 1;
        result = s0[axis] > e1[axis] ? -r : r;
    }
    if (built) free_face_uv_curves(f);
    return result;
}

// Walks the loop in order, moves a curve by whole periods next to the one before it, then compares
// the last end with the loop's start. Returns 1 when they differ by about one period in u, 2 for
// v, 0 for neither and -1 when the domain has no start. The first curve used is not moved and so
// fixes where the loop lies.
int align_loop_uv_period(GCO_Face* f, int domain, int uclosed, int vclosed, int udeg, int vdeg,
                         const UvBox& box)
{
    if (uclosed != 1 && vclosed != 1) return 0;
    const int start = face_domain_start(f, domain);
    if (start < 0) return -1;
    const int n = f->nedges[domain];
    // A negative edgeptr marks a vertex loop, which has no edge to follow. Its turn comes from the
    // surface: on a degenerate u side the line runs along v, hence 2, and on a v side along u,
    // hence 1.
    if (n > 0 && f->edgeptr[start] < 0) return udeg > 0 ? 2 : (vdeg > 0 ? 1 : 0);
    if (!f->edgecurve) return 0;
    const double w = std::max(box.umax - box.umin, 1e-9), h = std::max(box.vmax - box.vmin, 1e-9);
    const double Au = w < 1e-4 ? 1e-5 : 0.2 * w, Av = h < 1e-4 ? 1e-5 : 0.2 * h;
    double G = 0.0, H = 0.0, loop_start[2] = {0, 0};
    const GCO_Pcurve* prev = nullptr;
    int prev_id = 0;
    for (int k = start; k < start + n; ++k) {
        GCO_Pcurve* pc = f->edgecurve[k];
        if (f->edgeptr[k] < 0 || !pc || !pc->points || pc->npoints < 1) continue;
        double s[2], e[2];
        uv_curve_ends(pc, s, e);
        if (prev) {
            const bool edges = f->edgeptr[k] > 0 && prev_id > 0;
            if (uclosed == 1) {
                const double O = s[0], P = std::fabs(G - O);
                // kk is the number of periods in the gap, 1 for gaps up to 1.5 periods. With w = 4
                // and P = 7.8, trunc((0.4 + 7.8) / 4) is 2, and 7.8 is within 0.8 of 8, so the
                // curve moves by 8. The remaining 0.2 stays, as only whole periods keep the curve
                // on the same 3D points.
                const double kk = P > 1.5 * w ? std::trunc((0.1 * w + P) / w) : 1.0;
                // Both curves touch the v low side, where different u values are the same 3D
                // point, so the size of the gap proves nothing. A counter-clockwise loop has
                // rising u there, so the curve has to start beyond the predecessor's end; on equal
                // u the neighbouring poles decide.
                if (edges && has_code(vdeg, 1) && std::fabs(s[1] - box.vmin) <= 0.01 &&
                    std::fabs(H - box.vmin) <= 0.01) {
                    if (G > O || (G == O && cp(pc, 1, 0) <= cp(prev, -2, 0)))
                        shift_origin(pc, 0, w);
                } else if (edges && has_code(vdeg, 2) && std::fabs(s[1] - box.vmax) <= 0.01 &&
                           std::fabs(H - box.vmax) <= 0.01) {
                    if (G < O || (G == O && cp(pc, 1, 0) >= cp(prev, -2, 0)))
                        shift_origin(pc, 0, -w);
                } else if (std::fabs(P - kk * w) < Au) {
                    shift_origin(pc, 0, (G > O ? 1.0 : -1.0) * kk * w);
                }
            }
            // The ends are read again because the u step may have moved the curve, and the v step
            // tests its u position against the degenerate sides.
            uv_curve_ends(pc, s, e);
            if (vclosed == 1) {
                const double M = s[1], Q = std::fabs(H - M);
                const double kk = Q > 1.5 * h ? std::trunc((0.1 * h + Q) / h) : 1.0;
                if (edges && has_code(udeg, 1) && std::fabs(s[0] - box.umin) <= 0.01 &&
                    std::fabs(G - box.umin) <= 0.01) {
                    if (H < M || (H == M && cp(prev, -2, 1) <= cp(pc, 1, 1)))
                        shift_origin(pc, 1, -h);
                } else if (edges && has_code(udeg, 2) && std::fabs(s[0] - box.umax) <= 0.01 &&
                           std::fabs(G - box.umax) <= 0.01) {
                    if (M < H || (H == M && cp(prev, -2, 1) >= cp(pc, 1, 1)))
                        shift_origin(pc, 1, h);
                } else if (std::fabs(Q - kk * h) < Av) {
                    shift_origin(pc, 1, (H > M ? 1.0 : -1.0) * kk * h);
                }
            }
            uv_curve_ends(pc, s, e);
        } else {
            loop_start[0] = s[0];
            loop_start[1] = s[1];
        }
        G = e[0];
        H = e[1];
        prev = pc;
        prev_id = f->edgeptr[k];
    }
    if (!prev) return 0;
    if (uclosed == 1 && std::fabs(std::fabs(G - loop_start[0]) - w) < Au) return 1;
    if (vclosed == 1 && std::fabs(std::fabs(H - loop_start[1]) - h) < Av) return 2;
    return 0;
}

namespace {

// One axis of the periodic alignment (0 u, 1 v), with the degenerate sides
// of the other direction on which curves may meet.
struct Shift_Axis {
    int axis;
    double lo, hi, period, tol;
    int side_code;
    double side_lo, side_hi;
};

// Whether the predecessor arrives at the side (held coordinate `at`) and the
// curve leaves it there.
bool meet_on_side(const GCO_Pcurve* pred, const GCO_Pcurve* pc, int held, double at)
{
    const double pe = cp(pred, -1, held), ps = cp(pc, 0, held);
    if (std::fabs(pe - at) > 0.01 || std::fabs(ps - at) > 0.01) return false;
    // Being near the side is not enough: the poles next to the meeting point must lie farther off,
    // so a curve that runs along the side does not count as arriving or leaving.
    return std::fabs(cp(pred, -2, held) - at) > std::fabs(pe - at) &&
           std::fabs(cp(pc, 1, held) - at) > std::fabs(ps - at);
}

// Counter-clockwise sense along the axis of the side the two curves meet on
// (+1 increasing, -1 decreasing), 0 when they do not meet on one.
int side_sense(const Shift_Axis& x, const GCO_Pcurve* pred, const GCO_Pcurve* pc, bool edges)
{
    if (!edges || pred->npoints < 2 || pc->npoints < 2) return 0;
    const int held = 1 - x.axis;
    // along v low u rises, along v high it falls; along u low v falls, along u high it rises
    if (has_code(x.side_code, 1) && meet_on_side(pred, pc, held, x.side_lo))
        return x.axis == 0 ? 1 : -1;
    if (has_code(x.side_code, 2) && meet_on_side(pred, pc, held, x.side_hi))
        return x.axis == 0 ? -1 : 1;
    return 0;
}

// The curve against its predecessor on one axis; true when the side rule
// undid the shift.
bool align_entry(const Shift_Axis& x, const GCO_Pcurve* pred, GCO_Pcurve* pc, bool first_entry,
                 bool edges)
{
    const int a = x.axis;
    const double end = cp(pred, -1, a), start = cp(pc, 0, a);
    const double g = end - start, ag = std::fabs(g), P = x.period;
    const double k = ag <= 1.5 * P ? 1.0 : std::trunc(ag / P + 0.1);
    const int sense = side_sense(x, pred, pc, edges);
    if (std::fabs(ag - k * P) < x.tol) {
        // The shift is the gap itself, not k periods, so the two ends meet exactly.
        shift_origin(pc, a, g);
        if (sense != 0) {
            // On a degenerate side the curve must leave farther along the counter-clockwise sense
            // than the predecessor came in. If the second poles show otherwise, the shift would
            // fold the loop back over itself, so it is taken back and reported.
            const double c2 = cp(pc, 1, a), p2 = cp(pred, -2, a);
            if (!(sense > 0 ? c2 > p2 : c2 < p2)) {
                shift_origin(pc, a, -g);
                return true;
            }
        } else if (first_entry) {
            // The first entry is compared with the last, which is not aligned yet. If its start
            // lies on a box limit and closer to it than that end does, it stays: a loop from 0 to
            // 4 with period 4 keeps its start at 0 instead of jumping to 4.
            for (double side : {x.lo, x.hi})
                if (std::fabs(start - side) < x.tol &&
                    std::fabs(start - side) < std::fabs(end - side)) {
                    shift_origin(pc, a, -g);
                    break;
                }
        }
        return false;
    }
    if (ag > 0.001 && sense != 0) {
        // the first position beyond the predecessor's end, counter-clockwise
        double s = start;
        // With P = 4, an end at 5, a start at 2 and rising sense, trunc(3 / 4) + 1 is 1 and s
        // becomes 6, the first equivalent position past 5. A start at 10 comes down to 6 as well.
        if (sense > 0)
            s = start > end ? start - std::trunc((start - end) / P) * P
                            : start + (std::trunc((end - start) / P) + 1.0) * P;
        else
            s = start < end ? start + std::trunc((end - start) / P) * P
                            : start - (std::trunc((start - end) / P) + 1.0) * P;
        shift_origin(pc, a, s - start);
    }
    return false;
}

bool vertex_loop_domain(const GCO_Face* f, int start, int n)
{
    return n > 0 && f->edgeptr[start] < 0;
}

// Rotates left one place at a time, so entry number by becomes the first: a b c d with by = 2
// gives c d a b. The three arrays describe the same entries and must move together.
void rotate_domain(GCO_Face* f, int start, int n, int by)
{
    for (int r = 0; r < by; ++r) {
        const int e = f->edgeptr[start], d = f->direction[start];
        GCO_Pcurve* c = f->edgecurve[start];
        for (int i = 0; i + 1 < n; ++i) {
            f->edgeptr[start + i] = f->edgeptr[start + i + 1];
            f->direction[start + i] = f->direction[start + i + 1];
            f->edgecurve[start + i] = f->edgecurve[start + i + 1];
        }
        f->edgeptr[start + n - 1] = e;
        f->direction[start + n - 1] = d;
        f->edgecurve[start + n - 1] = c;
    }
}

// Entries are taken in order, so a curve is matched to a predecessor already in place; entry 0 is
// the exception and looks at the last entry. A single entry is its own predecessor and is skipped.
void align_domain(GCO_Face* f, int start, int n, const Shift_Axis* axes, int naxes)
{
    int undone = 0, undone_at = -1;
    for (int i = 0; i < n; ++i) {
        const int k = start + i, pk = i == 0 ? start + n - 1 : k - 1;
        GCO_Pcurve* pc = f->edgecurve[k];
        const GCO_Pcurve* pred = f->edgecurve[pk];
        if (!pc || !pred || pc == pred || pc->npoints < 1 || pred->npoints < 1) continue;
        const bool edges = f->edgeptr[k] > 0 && f->edgeptr[pk] > 0;
        for (int a = 0; a < naxes; ++a)
            if (align_entry(axes[a], pred, pc, i == 0, edges)) {
                ++undone;
                undone_at = i;
            }
    }
    // One undone shift means a single break in the loop, at a degenerate side. Rotating makes that
    // entry the first, so the break falls between the last and the first entry. With several
    // breaks no rotation could do that, and at entry 0 it is there already.
    if (undone == 1 && undone_at > 0) rotate_domain(f, start, n, undone_at);
}

// Moves a domain lying wholly outside the box on one axis back by a period.
void place_domains(GCO_Face* f, const Shift_Axis& x)
{
    const int a = x.axis;
    // The margin keeps points on a box limit from counting as inside or outside: with limits 0 and
    // 10 it is 0.01, so a value of 10.005 is neither.
    const double m = 0.001 * (x.hi - x.lo);
    for (int d = 0; d < f->ndom; ++d) {
        const int start = face_domain_start(f, d), n = f->nedges[d];
        if (n == 0 || vertex_loop_domain(f, start, n)) continue;
        bool reaches = false;
        const GCO_Pcurve* last = nullptr;
        for (int k = start; k < start + n; ++k) {
            const GCO_Pcurve* pc = f->edgecurve[k];
            if (!pc || pc->npoints < 1) continue;
            last = pc;
            const double s = cp(pc, 0, a), e = cp(pc, -1, a);
            for (double v : {s, e, 0.5 * (s + e)})
                if (v > x.lo + m && v < x.hi - m) reaches = true;
        }
        // A domain that reaches into the box ends the work on this axis, so the domains after it
        // stay where they are.
        if (reaches) return;
        if (!last) continue;
        const double s = cp(last, 0, a), e = cp(last, -1, a);
        double move = 0.0;
        for (double v : {s, e, 0.5 * (s + e)}) {
            if (v > x.hi + m) {
                move = -x.period;
                break;
            }
            if (v < x.lo - m) {
                move = x.period;
                break;
            }
        }
        if (move == 0.0) continue;
        for (int k = start; k < start + n; ++k)
            if (f->edgeptr[k] > 0 && f->edgecurve[k]) shift_origin(f->edgecurve[k], a, move);
    }
}

} // namespace

// Returns 0 in all cases, including a surface closed in neither direction, whose curves stay as
// they are. The domains are aligned first, because a domain can be moved as a whole only once its
// curves hang together.
int shift_face_uv_curves_periodic(GCO_Face* f, GCO_Block* block)
{
    if (!f || !f->edgecurve || !surface_slot(block, f->surfid)) return 0;
    if (f->ndom > 0 && (!f->nedges || !f->edgeptr || !f->direction)) return 0;
    GCO_Data* slots = block->gco_data;
    int uc = 0, vc = 0, cu = 0, cv = 0;
    UvBox b{0, 0, 1, 1}, db{0, 0, 1, 1};
    if (check_surface_closed(slots, f->surfid, &uc, &vc, &b) != 0 || (uc != 1 && vc != 1)) return 0;
    surface_degenerate_flags_default(slots, f->surfid, &cu, &cv, &db);
    auto tol_of = [](double extent) { return extent < 1e-4 ? 1e-5 : 0.1 * extent; };
    Shift_Axis axes[2];
    int naxes = 0;
    // Curves that wrap in u meet on the v sides, so the u axis carries the v code and the v
    // limits, and the v axis the reverse.
    if (uc == 1)
        axes[naxes++] =
            Shift_Axis{0,  b.umin, b.umax, std::max(b.umax - b.umin, 1e-9), tol_of(b.umax - b.umin),
                       cv, b.vmin, b.vmax};
    if (vc == 1)
        axes[naxes++] =
            Shift_Axis{1,  b.vmin, b.vmax, std::max(b.vmax - b.vmin, 1e-9), tol_of(b.vmax - b.vmin),
                       cu, b.umin, b.umax};
    for (int d = 0; d < f->ndom; ++d) {
        const int start = face_domain_start(f, d), n = f->nedges[d];
        if (n > 0 && !vertex_loop_domain(f, start, n)) align_domain(f, start, n, axes, naxes);
    }
    for (int a = 0; a < naxes; ++a) place_domains(f, axes[a]);
    return 0;
}

// Fills the empty slot *id with a face whose single loop follows the (u, v) box in the order v
// low, u high, v high, u low, which edge_ids and directions must share. *id is advanced only on
// success, and that is how a caller can tell, as the function returns nothing.
void add_face_entity(GCO_Block* block, int solid_id, int surface_id, const int* edge_ids,
                     const int* directions, double ulow, double uhigh, double vlow, double vhigh,
                     int* id)
{
    if (!block || !block->gco_data || !id || *id < 0 || *id >= block->num_ents || !edge_ids ||
        !directions)
        return;
    GCO_Data& slot = block->gco_data[*id];
    if (slot.header || slot.entity) return;
    GCO_Face* f = create_face(2100, solid_id, surface_id, 1, 4, 1);
    GCO_Header* h = create_entity_header(600, GCO_FACE, 0, 'm', 'y', 'y', 'g');
    if (!f || !h) {
        free_face(&f);
        free_entity_header(&h);
        return;
    }
    f->nedges[0] = 4;
    const double corner[5][2] = {
        {ulow, vlow}, {uhigh, vlow}, {uhigh, vhigh}, {ulow, vhigh}, {ulow, vlow}};
    for (int k = 0; k < 4; ++k) {
        f->edgeptr[k] = edge_ids[k];
        f->direction[k] = directions[k];
        // origin at the side's start, poles relative to it
        GCO_Pcurve* line = nullptr;
        create_uv_line_pcurve(0.0, 0.0, corner[k + 1][0] - corner[k][0],
                              corner[k + 1][1] - corner[k][1], &line);
        // For a box of 4 by 3 from (0, 0), side 2 gets origin (4, 3) and poles (0, 0) and (-4, 0),
        // so its absolute end is (0, 3).
        if (line) line->origin = Vec3{corner[k][0], corner[k][1], 0.0};
        f->edgecurve[k] = line;
    }
    slot.header = h;
    slot.entity = f;
    *id += 1;
}
