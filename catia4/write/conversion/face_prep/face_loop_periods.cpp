// The loops of a face on a closed surface brought into one period, and the order of loops that
// run once round the period; the repair of face domains at degenerate sides.
#include <cmath>
#include <vector>

#include "catia4/write/conversion/face_prep/face_adjustments.h"
#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/degenerate_edges.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"

namespace {

// Shifts the uv curves of a face's loops by whole periods so that they share one period of a
// closed surface. align_face_loops_in_period first aligns each loop by itself; if one of them runs
// round a period the work passes to order_wrapping_loops, otherwise loop 0 stays put and the
// others are moved towards it. order_wrapping_loops sets two opposed wrapping loops in order and
// moves the remaining loops between them. Closure flags and period box travel together in
// Closed_Surface. A separate entry point has edges inserted where the surface degenerates at a
// side.
constexpr double SMALLEST_PERIOD = 0.001;
enum Loop_Wrap { LOOP_WRAPS_NOT = 0, LOOP_WRAPS_U = 1, LOOP_WRAPS_V = 2 };

// A flag of 1 marks a closed direction, and the width of box along that direction is then its
// period.
struct Closed_Surface {
    int uclosed = 0, vclosed = 0, ucode = 0, vcode = 0;
    UvBox box{0, 0, 1, 1};
};

int closed_surface(GCO_Block* block, const GCO_Face* f, Closed_Surface* s)
{
    if (check_surface_closed(block->gco_data, f->surfid, &s->uclosed, &s->vclosed, &s->box) != 0)
        return -1;
    // Kept apart from s->box, whose widths serve as the periods and must not be overwritten here.
    UvBox degenerate_box{0, 0, 1, 1};
    surface_degenerate_flags_default(block->gco_data, f->surfid, &s->ucode, &s->vcode,
                                     &degenerate_box);
    return 0;
}

bool has_curves(const GCO_Face* f)
{
    // One non-null entry is enough, so a face with some of its curves absent still counts as
    // having curves.
    if (f->edgecurve == nullptr) return false;
    for (int k = 0; k < face_entry_total(f); ++k)
        if (f->edgecurve[k] != nullptr) return true;
    return false;
}

// Moves every curve of the loop by `by` along axis (0 u, 1 v).
void shift_loop(GCO_Face* f, int domain, int axis, double by)
{
    // Curve points are stored relative to the origin, so moving the origin carries the whole curve
    // and leaves its points untouched.
    const int start = face_domain_start(f, domain);
    for (int k = start; k < start + f->nedges[domain]; ++k) {
        GCO_Pcurve* pc = f->edgecurve[k];
        if (pc == nullptr) continue;
        (axis == 0 ? pc->origin.x : pc->origin.y) += by;
    }
}

// Loop d shifted by whole periods into box0's range along axis, when it lies wholly beyond it
// and lands strictly inside.
void bring_loop_into_period(GCO_Face* f, int d, int axis, double period, const UvBox& box0,
                            const UvBox& box)
{
    const double lo0 = axis == 0 ? box0.umin : box0.vmin, hi0 = axis == 0 ? box0.umax : box0.vmax;
    const double lo = axis == 0 ? box.umin : box.vmin, hi = axis == 0 ? box.umax : box.vmax;
    // The smallest whole number of periods that brings the near end past box0's edge. With period
    // 10, box0 0..8 and a loop at 23..25, floor(15 / 10) + 1 = 2, so by = -20 and the loop lands
    // at 3..5. Overlapping ranges leave by at 0.
    double by = 0.0;
    if (lo > hi0)
        by = -(std::floor((lo - hi0) / period) + 1.0) * period;
    else if (hi < lo0)
        by = (std::floor((lo0 - hi) / period) + 1.0) * period;
    if (by == 0.0) return;
    // A loop that would still cross or touch an edge of box0 after the shift stays where it was.
    if (lo + by > lo0 && lo + by < hi0 && hi + by > lo0 && hi + by < hi0)
        shift_loop(f, d, axis, by);
}

} // namespace

int align_face_loops_in_period(GCO_Block* block, int face_id)
{
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr) return -1;
    Closed_Surface s;
    if (closed_surface(block, f, &s) != 0) return -1;
    // Two zero flags end here: without a closed direction there is no period to shift by.
    if (s.uclosed == -s.vclosed || !has_curves(f)) return 0;
    bool wraps = false;
    for (int d = 0; d < f->ndom; ++d) {
        const int r = align_loop_uv_period(f, d, s.uclosed, s.vclosed, s.ucode, s.vcode, s.box);
        wraps = wraps || r == LOOP_WRAPS_U || r == LOOP_WRAPS_V;
    }
    // Wrapping loops are ordered among themselves instead of being fitted into loop 0's box, so
    // the rest of this method is skipped.
    if (wraps) return order_wrapping_loops(block, face_id);
    const double periods[2] = {s.box.umax - s.box.umin, s.box.vmax - s.box.vmin};
    const bool closed[2] = {s.uclosed == 1, s.vclosed == 1};
    // The periods become divisors below, so a closed direction with almost no width is refused. An
    // open direction is not checked, as its width goes unused.
    for (int axis = 0; axis < 2; ++axis)
        if (closed[axis] && periods[axis] < SMALLEST_PERIOD) return -1;
    UvBox box0{0, 0, 0, 0};
    // Loop 0 is the fixed reference; the others move relative to it.
    if (face_domain_uv_box(f, 0, &box0) != 0) return -1;
    for (int d = 1; d < f->ndom; ++d) {
        UvBox box{0, 0, 0, 0};
        if (face_domain_uv_box(f, d, &box) != 0) return -1;
        for (int axis = 0; axis < 2; ++axis) {
            if (!closed[axis]) continue;
            bring_loop_into_period(f, d, axis, periods[axis], box0, box);
            if (face_domain_uv_box(f, d, &box) != 0) return -1;
        }
    }
    return 0;
}

namespace {

struct Wrapping_Loop {
    int domain = -1;
    Box3 box{};
};

// The (u, v, w) box of every curve of the loop.
Box3 loop_box(const GCO_Face* f, int domain)
{
    Box3 box;
    init_box3(&box);
    const int start = face_domain_start(f, domain);
    for (int k = start; k < start + f->nedges[domain]; ++k)
        if (f->edgecurve[k] != nullptr) box_add_pcurve_points(f->edgecurve[k], &box);
    return box;
}

// +1 when the loop's coordinate axis rises from its first curve's start to its last curve's
// end, -1 when it falls, 0 when it cannot be told.
int loop_direction(const GCO_Face* f, int domain, int axis)
{
    const int start = face_domain_start(f, domain), n = f->nedges[domain];
    if (n < 1) return 0;
    double s[2], e[2], dummy[2];
    if (!uv_curve_ends(f->edgecurve[start], s, dummy) ||
        !uv_curve_ends(f->edgecurve[start + n - 1], dummy, e))
        return 0;
    // Just the two outer ends are compared, so a loop that doubles back on its way is judged by
    // its net travel.
    return e[axis] < s[axis] ? -1 : (e[axis] > s[axis] ? 1 : 0);
}

void shift_wrapping(GCO_Face* f, Wrapping_Loop* loop, int axis, double by)
{
    // Curves and stored box move together, so the box stays valid without being computed again.
    shift_loop(f, loop->domain, axis, by);
    loop->box.min[axis] += by;
    loop->box.max[axis] += by;
}

// The loops running round along `round` (0 u, 1 v) ordered across it, in direction `across`
// with period P (0 when not closed). 0, or -1 without one loop each way.
int order_across(GCO_Face* f, std::vector<Wrapping_Loop>& round_loops,
                 const std::vector<int>& others, const std::vector<int>& directions, int across,
                 double P)
{
    // A direction of 0 counts as fore. With several loops of one direction, the last one is kept.
    Wrapping_Loop *back = nullptr, *fore = nullptr;
    for (size_t k = 0; k < round_loops.size(); ++k)
        (directions[k] < 0 ? back : fore) = &round_loops[k];
    if (back == nullptr || fore == nullptr) return -1;
    // These point into the stored boxes, so the tests further down see back's range after
    // shift_wrapping has moved it.
    const double* bmin = back->box.min;
    const double* bmax = back->box.max;
    const double* fmin = fore->box.min;
    const double* fmax = fore->box.max;
    // Puts back above fore. With P = 10, back at 1 and fore at 4, 1 < 4 and 4 < 11 hold and back
    // moves to 11. With P = 0 both conditions cannot hold together, so nothing moves on an open
    // direction.
    const bool below = bmax[across] < fmin[across] && fmax[across] < bmin[across] + P;
    if (below) shift_wrapping(f, back, across, P);
    if (P <= 0.0) return 0;
    for (int d : others) {
        Wrapping_Loop other{d, loop_box(f, d)};
        const double lo = other.box.min[across], hi = other.box.max[across];
        // The other loops belong between fore's top and back's bottom. With fore at 4, back at 11
        // and P = 10, a loop at -3..-2 gets by = 10 and lands at 7..8. One at 2..3 would land at
        // 12..13, beyond back, and is left alone.
        double by = 0.0;
        if (lo < fmax[across])
            by = (1.0 + std::floor((fmax[across] - lo) / P)) * P;
        else if (hi > bmin[across])
            by = -(1.0 + std::floor((hi - bmin[across]) / P)) * P;
        if (by != 0.0 && lo + by > fmax[across] && hi + by < bmin[across])
            shift_loop(f, d, across, by);
    }
    return 0;
}

int order_loops(GCO_Face* f, const Closed_Surface& s)
{
    std::vector<Wrapping_Loop> round[2];
    std::vector<int> directions[2], others;
    for (int d = 0; d < f->ndom; ++d) {
        const int r = align_loop_uv_period(f, d, s.uclosed, s.vclosed, s.ucode, s.vcode, s.box);
        if (r != LOOP_WRAPS_U && r != LOOP_WRAPS_V) {
            others.push_back(d);
            continue;
        }
        const int axis = r == LOOP_WRAPS_U ? 0 : 1;
        round[axis].push_back({d, loop_box(f, d)});
        directions[axis].push_back(loop_direction(f, d, axis));
    }
    // Loops wrapping in both directions have no common direction across which they could be
    // ordered.
    if (!round[0].empty() && !round[1].empty()) return -1;
    for (int axis = 0; axis < 2; ++axis) {
        // A single wrapping loop has no partner to be ordered against, and that counts as success.
        if (round[axis].size() < 2) continue;
        const int across = 1 - axis;
        const bool closed_across = across == 0 ? s.uclosed == 1 : s.vclosed == 1;
        const double P =
            closed_across ? (across == 0 ? s.box.umax - s.box.umin : s.box.vmax - s.box.vmin) : 0.0;
        if (order_across(f, round[axis], others, directions[axis], across, P) != 0) return -1;
    }
    return 0;
}

void free_face_curves(GCO_Face* f)
{
    if (f->edgecurve == nullptr) return;
    for (int k = 0; k < face_entry_total(f); ++k)
        if (f->edgecurve[k] != nullptr) free_pcurve(&f->edgecurve[k]);
}

} // namespace

int order_wrapping_loops(GCO_Block* block, int face_id)
{
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr) return -1;
    Closed_Surface s;
    if (closed_surface(block, f, &s) != 0) return -1;
    // Remembers whether the curves exist for this call alone, since that decides if they are freed
    // at the end.
    const bool made = !has_curves(f);
    if (made && regenerate_face_edge_data(block, face_id) != 0) return -1;
    const int result = order_loops(f, s);
    // Freed whether or not the ordering succeeded. The shifts go with these curves, so for such a
    // face the return value is what the caller gets.
    if (made) free_face_curves(f);
    return result;
}

int repair_face_domain_at_degenerate_sides(GCO_Block* block, int face_id, double tol)
{
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr) return 0;
    int ucode = 0, vcode = 0;
    UvBox box{0, 0, 1, 1};
    surface_degenerate_flags(block->gco_data, f->surfid, tol, &ucode, &vcode, &box);
    if (ucode == 0 && vcode == 0) return 0;
    int uclosed = 0, vclosed = 0;
    // This call writes box anew, and the inserted edges are laid out with that box.
    if (check_surface_closed(block->gco_data, f->surfid, &uclosed, &vclosed, &box) != 0) return 0;
    int added = 0; // the number of sides given an edge is not wanted here
    // A positive u code takes precedence, in which case the v code is not acted on. Each insertion
    // also receives the closure flag of the other direction.
    if (ucode > 0) return insert_degenerate_u_edges(f, box, ucode, vclosed, &added);
    return insert_degenerate_v_edges(f, box, vcode, uclosed, &added);
}
