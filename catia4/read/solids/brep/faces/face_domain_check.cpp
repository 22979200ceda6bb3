/*
 * Turns the loops of a face into closed chains of (u,v) curves that run the right way round.
 * check_face_domains walks the domains in slot order, sending one-edge loops to single_edge_domain
 * and longer ones to chain_domain_edges, which settles the first pair, the later slots, the
 * closure and then the orientation. Ends are matched in (u,v) first and in 3D when that fails. The
 * steps share a Chain, a view of the face's arrays, and a Chain_State with the ends of
 * neighbouring slots; both must stay in step when an inserted null edge shifts the slots behind
 * it. create_face_edges belongs after the check, since it replaces what the edge slots hold.
 */
#include "catia4/read/solids/brep/faces/face_domain_check.h"

#include <algorithm>
#include <cmath>

#include "catia4/read/solids/brep/brep_codes.h"
#include "catia4/read/solids/brep/brep_slots.h"
#include "catia4/read/solids/brep/faces/edge_links.h"
#include "catia4/read/solids/brep/faces/face_domain_ends.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double NULL_EDGE_FACTOR = 5.0;    // a uv gap this many times the 3D gap
constexpr double DEGENERATE_SIDE_TOL = 0.1; // multiplied by units_factor

// Start (u, v, w) in e[0..2], end in e[3..5]. These are copies: a join that later moves control
// points does not change them.
struct Ends {
    double e[6] = {0, 0, 0, 0, 0, 0};
};

// One domain being chained: the face's arrays seen from its first slot.
struct Chain {
    GCO_Face* face;
    GCO_Block* block;
    int domain, first, capacity;
    // Both stay filled after a failed closing, so the error reports can print the 3D ends that did
    // not meet.
    double gap_a[6] = {0, 0, 0, 0, 0, 0}, gap_b[6] = {0, 0, 0, 0, 0, 0}; // last gap closing
    // Read from the face on each call, because an inserted null edge raises the count while the
    // chain is being walked.
    int count() const { return face->nedges[domain]; }
    GCO_Pcurve* curve(int k) const { return face->edgecurve[first + k]; }
    int& dir(int k) const { return face->direction[first + k]; }
    int curve_link(int k) const
    {
        int surface = 0, c = 0;
        util_edge_get_links(curve(k), &surface, &c);
        return c;
    }
};

bool debug_edges()
{
    return debug_level == BREP_DEBUG_EDGE_CHECK;
}

double length(const double* a, const double* b)
{
    const double d = distance3(a, b);
    return d < ZERO_LENGTH ? 0.0 : d;
}

// The cut-off applies to the squared value here, so points less than 1e-4 apart give zero, whereas
// length() cuts at a distance of 1e-8.
double squared_or_zero(const double* a, const double* b)
{
    const double d = (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                     (a[2] - b[2]) * (a[2] - b[2]);
    return d < ZERO_LENGTH ? 0.0 : d;
}

// The meeting end of a slot: its end when it runs along the loop, else its start.
const double* meeting(const double* e, int direction)
{
    return direction > 0 ? e + 3 : e;
}

// Reading the ends can also reverse the (u,v) curve in place so that it runs with its 3D curve. A
// direction decided afterwards therefore holds for both curves, which is why a slot is evaluated
// before it is matched.
bool evaluate(Chain& c, int k, Ends* out, const char* message, int number)
{
    if (!c.curve(k) || uv_curve_end_points(c.curve(k), c.block, out->e) != 0) {
        print_error_message(message, number);
        return false;
    }
    return true;
}

void trace_slot(Chain& c, const char* format, int k, const Ends& e)
{
    if (!debug_edges()) return;
    if (k == 0)
        print_debug_message(format, e.e[0], e.e[1], e.e[3], e.e[4]);
    else
        print_debug_message(format, k, e.e[0], e.e[1], e.e[3], e.e[4]);
    print_edge_curve_ends(c.block, c.curve_link(k));
}

// The 3D ends of the three slots' curves, F's direction from them.
int match_geometry_curve_ends(Chain& c, int L, int F, int N, int* dir_f)
{
    double g[3][6];
    const int slots[3] = {L, F, N};
    for (int i = 0; i < 3; ++i)
        if (curve_ends_3d(c.block, c.curve_link(slots[i]), g[i]) != 0) {
            print_error_message("  Edge checking - geometry curve %d evaluation error\n",
                                slots[i] + 1);
            return -1;
        }
    auto d2 = [](const double* a, const double* b) {
        return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
               (a[2] - b[2]) * (a[2] - b[2]);
    };
    const double* l = g[0];
    const double* f = g[1];
    const double* n = g[2];
    // The first four entries pair L with F, the last four F with N. F runs along the loop when its
    // start touches L (0, 1) or its end touches N (5, 7); the other four mean it runs against it.
    const double d[8] = {d2(l, f), d2(l + 3, f), d2(l, f + 3), d2(l + 3, f + 3),
                         d2(f, n), d2(f + 3, n), d2(f, n + 3), d2(f + 3, n + 3)};
    // In a loop of two edges L and N are the same slot, and the second four would pair the same
    // ends again with the opposite reading, so they are left out.
    const int count = L == N ? 4 : 8;
    const int best = static_cast<int>(std::min_element(d, d + count) - d);
    const double tol = END_MATCH_MM / units_factor;
    // Written as a negated less-than so that a NaN distance counts as no match.
    if (!(d[best] < tol * tol)) return -1;
    *dir_f = (best == 0 || best == 1 || best == 5 || best == 7) ? 1 : -1;
    return 0;
}

// Whether the gap between two 3D ends lies on a degenerate side of the surface.
bool on_degenerate_side(Chain& c, const double* a3, const double* b3, double g3)
{
    int surface = 0, ignored = 0;
    util_edge_get_links(c.face->edgecurve[c.first], &surface, &ignored);
    // A plane has no side that collapses to a point, so it is ruled out before the surface is
    // asked.
    if (!brep_is_surface(c.block, surface) || brep_slot_type(c.block, surface) == GCO_PLANE)
        return false;
    int ucode = 0, vcode = 0;
    UvBox box{};
    surface_degenerate_flags(c.block->gco_data, surface, DEGENERATE_SIDE_TOL * units_factor, &ucode,
                             &vcode, &box);
    if (ucode == 0 && vcode == 0) return false;
    // Two opposite corners are enough: a degenerate side is a single 3D point, so a corner on that
    // side gives its position. The low corner lies on the umin and vmin sides, the high one on the
    // umax and vmax sides.
    const double corners[4] = {box.umin, box.vmin, box.umax, box.vmax};
    double S[6];
    if (eval_surface_pts(c.block->gco_data, surface, 2, corners, S) != 0) return false;
    auto near = [&](const double* side) {
        return squared_or_zero(a3, side) <= NULL_EDGE_FACTOR * g3 ||
               squared_or_zero(b3, side) <= NULL_EDGE_FACTOR * g3;
    };
    // A code of 1 selects the low corner, 2 the high corner and 3 both, for u and v alike.
    auto has = [&](int low_or_high) {
        return ucode == low_or_high || ucode == 3 || vcode == low_or_high || vcode == 3;
    };
    return (has(1) && near(S)) || (has(2) && near(S + 3));
}

// Closes the gap between slot a and slot b: the directions from 3D (a's kept
// when known), then a null edge on a degenerate side or the ends joined.
// *inserted tells whether a null edge now follows slot a. 0 or -1.
int close_domain_gap(Chain& c, int a, const Ends& ea, int b, const Ends& eb, bool a_known,
                     bool* inserted)
{
    *inserted = false;
    const int slots[2] = {a, b};
    double* ends[2] = {c.gap_a, c.gap_b};
    for (int k = 0; k < 2; ++k)
        if (curve_ends_3d(c.block, c.curve_link(slots[k]), ends[k]) != 0) {
            print_error_message("  Edge checking - geometry curve %d evaluation error\n",
                                slots[k] + 1);
            return -1;
        }
    const double tol = END_MATCH_MM / units_factor;
    // With a_known the direction of a is fixed by the chain so far and only b is free; otherwise
    // the closest pair of 3D ends decides both.
    int da = c.dir(a), db = 1;
    if (a_known) {
        if (match_point_to_curve_ends(meeting(c.gap_a, da), c.gap_b, tol, &db) != 0) return -1;
    } else if (match_curve_ends(c.gap_a, c.gap_b, tol, &da, &db) != 0) {
        return -1;
    }
    // Stored before any insertion, which moves the directions of the slots after a along with
    // their curves. When b follows a, its direction is then found at a + 2.
    c.dir(a) = da;
    c.dir(b) = db;
    const double* uv_a = meeting(ea.e, da);
    const double* uv_b = db > 0 ? eb.e : eb.e + 3;
    const double* a3 = meeting(c.gap_a, da);
    const double* b3 = db > 0 ? c.gap_b : c.gap_b + 3;
    const double g_uv = length(uv_a, uv_b), g3 = length(a3, b3);
    // A wide (u,v) gap over almost no 3D distance is what a pole looks like. With units_factor 1,
    // a (u,v) gap of 3.14 over a 3D gap of 0.01 passes, as 3.14 > 0.05. Elsewhere the ends are
    // simply pulled together.
    if (g_uv > NULL_EDGE_FACTOR * g3 * units_factor && on_degenerate_side(c, a3, b3, g3)) {
        int surface = 0, ignored = 0;
        util_edge_get_links(c.face->edgecurve[c.first], &surface, &ignored);
        if (insert_null_edge(c.face, c.domain, c.first + a, uv_a, uv_b, surface, c.capacity) != 0)
            return -1;
        *inserted = true;
        return 0;
    }
    join_uv_curve_ends(c.curve(a), da, c.curve(b), db);
    return 0;
}

// The ends of a null edge just inserted after slot a.
Ends inserted_ends(const Ends& ea, int da, const Ends& eb, int db)
{
    // Built from the neighbours' ends instead of by evaluate(), which needs a 3D curve and a null
    // edge has none.
    Ends e;
    const double* p = meeting(ea.e, da);
    const double* q = db > 0 ? eb.e : eb.e + 3;
    std::copy(p, p + 3, e.e);
    std::copy(q, q + 3, e.e + 3);
    return e;
}

// The window that moves along the loop. free_end is the (u,v) point where the chain built so far
// stops, and the next slot must start there.
struct Chain_State {
    Ends prev, cur, next; // slots i - 1, i, next
    double free_end[3] = {0, 0, 0};
    Ends first; // slot 0 as it was met first
};

// Step: the first pair of slots, by their (u,v) ends or else by 3D.
int chain_first_pair(Chain& c, Chain_State& s)
{
    Ends e0, e1, e2;
    const int n = c.count();
    if (!evaluate(c, 0, &e0, "  Edge checking - edge %d evaluation error\n", 0) ||
        !evaluate(c, 1, &e1, "  Edge checking - edge %d evaluation error\n", 1) ||
        !evaluate(c, n > 2 ? 2 : 1, &e2, "  Edge checking - edge %d evaluation error\n", 2))
        return -1;
    trace_slot(c, "edge ends 0   %f %f  %f %f\n", 0, e0);
    trace_slot(c, "          %d   %f %f  %f %f\n", 1, e1);
    trace_slot(c, "          %d   %f %f  %f %f\n", n > 2 ? 2 : 1, e2);
    int d0 = 1, d1 = 1;
    // Slots 0 and 1 may touch at both ends, and then the first match is a guess that slot 2 has to
    // confirm.
    if (match_curve_ends(e0.e, e1.e, UV_END_MATCH, &d0, &d1) == 0) {
        int x1, x2, w0, w1;
        // Example: slot 0 runs (0,0) to (1,0), slot 1 (1,0) to (0,0), slot 2 (1,0) to (1,1). The
        // pair alone gives +1, +1, but slot 1 meets slot 2 with its start, so x1 is -1. Weighing
        // all three curves gives -1, -1 at cost 0, and slot 1 then ends at (1,0), where slot 2
        // starts.
        if (n > 2 && match_curve_ends(e1.e, e2.e, UV_END_MATCH, &x1, &x2) == 0 && x1 != d1 &&
            match_curves_with_next(e0.e, e1.e, e2.e, UV_END_MATCH, &w0, &w1) == 0) {
            d0 = w0;
            d1 = w1;
        }
        c.dir(0) = d0;
        c.dir(1) = d1;
        join_uv_curve_ends(c.curve(0), d0, c.curve(1), d1);
    } else {
        Ends el;
        if (!evaluate(c, n - 1, &el, "  Edge checking - last edge evaluation error\n", 0))
            return -1;
        int dl, df;
        // Slot 1 does not meet slot 0 in (u,v), so slot 0 takes its direction from the last slot,
        // its other neighbour, and failing that from the 3D ends. If both fail, close_domain_gap
        // chooses it.
        bool known = match_curve_ends(el.e, e0.e, UV_END_MATCH, &dl, &df) == 0;
        if (!known) known = match_geometry_curve_ends(c, n - 1, 0, 1, &df) == 0;
        if (known) c.dir(0) = df;
        bool inserted = false;
        if (close_domain_gap(c, 0, e0, 1, e1, known, &inserted) != 0) {
            report_unmatched_curves(1, 2, c.gap_a, c.gap_b);
            return -1;
        }
        // The null edge is slot 1 now and the old slot 1 has become slot 2, so the state is
        // rebuilt for the new numbering.
        if (inserted) e1 = inserted_ends(e0, c.dir(0), e1, c.dir(2));
        const int third = c.count() > 2 ? 2 : 1;
        if (!evaluate(c, third, &e2, "  Edge checking - post add edge %d evaluation error\n", 2))
            return -1;
        // Still two slots: e2 is slot 1 read again after the join moved its end, so e1 takes the
        // fresh values.
        if (third == 1) e1 = e2;
    }
    s.first = e0;
    s.prev = e1;
    s.cur = e2;
    const double* f = meeting(e1.e, c.dir(1));
    std::copy(f, f + 3, s.free_end);
    return 0;
}

// Step: slot i joined to the free end, or the gap before it closed.
int chain_slot(Chain& c, Chain_State& s, int i)
{
    // The last slot looks ahead to slot 0, since the loop is cyclic.
    const int next = i + 1 < c.count() ? i + 1 : 0;
    if (!evaluate(c, next, &s.next, "  Edge checking - edge %d evaluation error\n", i + 1))
        return -1;
    trace_slot(c, "          %d   %f %f  %f %f\n", i, s.cur);
    int d = 1;
    if (match_point_to_curve_ends(s.free_end, s.cur.e, UV_END_MATCH, &d) == 0) {
        int x1, x2, w0, w1;
        // The same look-ahead as for the first pair, but slot i - 1 is already joined to its
        // predecessor. The three-curve answer is taken only if it leaves that slot's direction as
        // it is.
        if (match_curve_ends(s.cur.e, s.next.e, UV_END_MATCH, &x1, &x2) == 0 && x1 != d &&
            match_curves_with_next(s.prev.e, s.cur.e, s.next.e, UV_END_MATCH, &w0, &w1) == 0 &&
            w0 == c.dir(i - 1))
            d = w1;
        c.dir(i) = d;
        join_uv_curve_ends(c.curve(i - 1), c.dir(i - 1), c.curve(i), d);
    } else {
        const int before = c.dir(i - 1);
        bool inserted = false;
        if (close_domain_gap(c, i - 1, s.prev, i, s.cur, true, &inserted) != 0 ||
            c.dir(i - 1) != before) {
            report_unmatched_curves(i, i + 1, c.gap_a, c.gap_b);
            return -1;
        }
        // Slot i is the null edge now and the curve it pushed back sits at i + 1. That curve is
        // read below as the next slot, so the following turn handles it.
        if (inserted) s.cur = inserted_ends(s.prev, c.dir(i - 1), s.cur, c.dir(i + 1));
        if (!evaluate(c, i + 1 < c.count() ? i + 1 : 0, &s.next,
                      "  Edge checking - post add edge %d evaluation error\n", i + 1))
            return -1;
    }
    const double* f = meeting(s.cur.e, c.dir(i));
    std::copy(f, f + 3, s.free_end);
    s.prev = s.cur;
    s.cur = s.next;
    return 0;
}

void trace_directions(Chain& c, const char* format)
{
    if (!debug_edges()) return;
    for (int k = 0; k < c.count(); ++k) print_debug_message(format, c.dir(k));
    print_debug_message(" \n");
}

// Step: the loop closed from its last slot back to slot 0; false when it cannot be.
bool chain_closure(Chain& c, Chain_State& s)
{
    const int last = c.count() - 1;
    int d = 1;
    if (match_point_to_curve_ends(s.free_end, s.first.e, UV_END_MATCH, &d) == 0) {
        join_uv_curve_ends(c.curve(last), c.dir(last), c.curve(0), c.dir(0));
        return true;
    }
    const int last_dir = c.dir(last), first_dir = c.dir(0);
    // The window has moved past the last slot, so prev holds that slot's ends.
    Ends e_last = s.prev;
    bool inserted = false;
    if (close_domain_gap(c, last, e_last, 0, s.first, true, &inserted) != 0) return false;
    if (debug_edges()) print_debug_message("Contour close at end ok\n");
    // Every other join in the loop relies on these two directions, so a closing that needs a
    // different one for slot 0 is a failure.
    if (c.dir(last) == last_dir && c.dir(0) == first_dir) return true;
    trace_directions(c, " %d");
    return false;
}

// Step: the loop turned counter-clockwise (outer) or clockwise (inner), its
// curves put in loop order.
int orient_loop(Chain& c, bool closed, int* flag)
{
    // Reversing a curve negates its term, so multiplying by the direction gives the sum along the
    // loop. The curves themselves still run with their 3D curves here.
    double term = 0.0;
    for (int k = 0; k < c.count(); ++k) {
        double a = 0.0;
        if (uv_curve_signed_area(c.curve(k), &a) != 0) {
            print_error_message("  Face domain area evaluation - edge %d evaluation error\n",
                                c.first + k);
            return -1;
        }
        term += a * c.dir(k);
    }
    if (!closed) {
        print_error_message("Error: in contour at end - failure to close\n");
        print_error_message("End points of non-matching curves\n");
        const double* a = c.gap_a;
        const double* b = c.gap_b;
        print_error_message(" %f %f %f %f %f %f\n", a[0], a[1], a[2], a[3], a[4], a[5]);
        print_error_message(" %f %f %f %f %f %f\n", b[0], b[1], b[2], b[3], b[4], b[5]);
        return -1;
    }
    // The sum is minus twice the enclosed area, so a positive one means clockwise: wrong for the
    // outer loop, right for an inner one.
    const bool turn = *flag == 0 ? term > 0 : term < 0;
    if (turn)
        for (int k = 0; k < c.count(); ++k) c.dir(k) = -c.dir(k);
    *flag = turn ? -1 : 1;
    trace_directions(c, " %d ");
    // A direction of -1 is kept after the reversal. It then says that the 3D curve runs against
    // the loop, while the (u,v) curve follows it.
    for (int k = 0; k < c.count(); ++k)
        if (c.dir(k) < 0) reverse_uv_curve(c.curve(k));
    return 0;
}

// Needed once the directions are negated: loop 1, 2, 3 walked backwards is 3, 2, 1. The three
// arrays are parallel and must be reversed together.
void reverse_slot_order(GCO_Face* face, int first, int n)
{
    std::reverse(face->edgeptr + first, face->edgeptr + first + n);
    std::reverse(face->direction + first, face->direction + first + n);
    std::reverse(face->edgecurve + first, face->edgecurve + first + n);
}

// A loop of one edge: oriented by its area; the outer one must close in 3D.
int single_edge_domain(GCO_Face* face, int slot, bool outer, GCO_Block* block)
{
    GCO_Pcurve* uv = face->edgecurve[slot];
    double term = 0.0;
    if (!uv || uv_curve_signed_area(uv, &term) != 0) {
        print_error_message("  Face domain area evaluation - edge %d evaluation error\n",
                            outer ? 1 : slot);
        return -1;
    }
    // One curve is the whole loop, so its own area term decides, with the same signs as in
    // orient_loop.
    const bool turn = outer ? term > 0 : term < 0;
    face->direction[slot] = turn ? -1 : 1;
    if (turn) reverse_uv_curve(uv);
    print_info_message("  Single edge face - edge will be split\n");
    if (!outer) return 0;
    int surface = 0, curve = 0;
    util_edge_get_links(uv, &surface, &curve);
    if (check_single_loop_closure(block, curve) != 0) {
        print_error_message("Error: in definition of single face edge curve\n");
        print_error_message("Edge not defined\n");
        return -1;
    }
    return 0;
}

} // namespace

int chain_domain_edges(GCO_Face* face, int domain, int first_slot, int capacity, int* flag,
                       GCO_Block* block)
{
    Chain c{face, block, domain, first_slot, capacity};
    if (c.count() < 2) return -1;
    Chain_State s;
    if (chain_first_pair(c, s) != 0) return -1;
    // The bound is read anew each turn, so slots added by null edges are visited too.
    for (int i = 2; i < c.count(); ++i)
        if (chain_slot(c, s, i) != 0) return -1;
    // A loop that fails to close still goes to orient_loop, which reports the gap and returns -1.
    const bool closed = chain_closure(c, s);
    return orient_loop(c, closed, flag);
}

int check_face_domains(GCO_Face* face, GCO_Block* block, int capacity)
{
    if (!face || face->ndom < 1 || !face->nedges) return -1;
    int s = 0;
    for (int i = 0; i < face->ndom; ++i) {
        const int n = face->nedges[i];
        const bool outer = i == 0;
        if (n == 1 && single_edge_domain(face, s, outer, block) != 0) return -1;
        if (n > 1) {
            int flag = outer ? 0 : 1;
            if (chain_domain_edges(face, i, s, capacity, &flag, block) != 0) return -1;
            if (flag == -1) reverse_slot_order(face, s, face->nedges[i]);
        }
        // The count is read again, not taken from n, because chaining may have added null edges;
        // with n the next domain would start too early.
        s += face->nedges[i];
    }
    return 0;
}

int create_face_edges(int slot_count, GCO_Face* face, int face_id, GCO_Block* block)
{
    int result = 0;
    for (int k = 0; k < slot_count; ++k) {
        const int e = face->edgeptr[k];
        // Null edges inserted by the check have id 0 and need no record.
        if (e <= 0 || brep_slot_type(block, e) < 0) continue;
        int surface = 0, curve = 0;
        util_edge_get_links(face->edgecurve[k], &surface, &curve);
        GCO_Data& slot = block->gco_data[e];
        // The (u,v) curve the slot held belongs to the face now.
        if (slot.entity == face->edgecurve[k]) slot.entity = nullptr;
        // No 3D curve: the edge id is cleared in the face and in the slot, while the (u,v) curve
        // stays in the face to keep the loop closed in (u,v).
        if (curve == 0) {
            slot.he_id = 0;
            face->edgeptr[k] = 0;
            continue;
        }
        const int32_t faces[2] = {face_id, -1}, vertices[2] = {-1, -1};
        // A failure is remembered but the loop goes on, so the remaining slots still hand over
        // their curves.
        GCO_Edge* edge = create_edge(GCO_EDGE_FULL, curve, 1, faces, vertices);
        if (!edge) {
            result = -1;
            continue;
        }
        slot.entity = edge;
        slot.header->entity_type = GCO_EDGE;
    }
    return result;
}
