/*
 * Prepares one face by working on its (u,v) curves: process_face_vertex_loops collects closure,
 * degenerate sides, parameter box and signed area in a Loop_Run, then takes the open or the closed
 * surface path. The open path treats degenerate sides and single-edge domains and puts the outer
 * domain first. The closed path first orders the domains and decides whether a split is needed; if
 * so, edges are cut at the seam lines before the face is cut into cells, and the curves are joined
 * across seams last. Steps that add entities work by face id, and the face pointer is fetched
 * again after them.
 */
#include "geometry/face_prep/face_vertex_loops.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/topology_records.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/cell_face_assembly.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/seam_split_points.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/face_split/degenerate_sides.h"
#include "geometry/face_split/face_loop_checks.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/topology_edits.h"
#include "runtime/messages.h"

namespace {

// The stored points are relative to the curve's origin, so a whole curve can be shifted by
// changing the origin alone.
void start_point(const GCO_Pcurve* pc, double* xy)
{
    xy[0] = pc->points[0] + pc->origin.x;
    xy[1] = pc->points[1] + pc->origin.y;
}

void end_point(const GCO_Pcurve* pc, double* xy)
{
    // Each point takes four numbers, of which the first two are u and v; with 3 points the last
    // one starts at index 8.
    const int k = pc->npoints - 1;
    xy[0] = pc->points[4 * k] + pc->origin.x;
    xy[1] = pc->points[4 * k + 1] + pc->origin.y;
}

// Null stands both for a face without a curve array and for a use without a curve, so callers skip
// such uses instead of failing.
GCO_Pcurve* curve_at(const GCO_Face* f, int k)
{
    return f->edgecurve ? f->edgecurve[k] : nullptr;
}

// The domain's last curve (the previous one of its first).
GCO_Pcurve* last_curve(const GCO_Face* f, int d0, int n)
{
    for (int k = d0 + n - 1; k >= d0; --k)
        if (curve_at(f, k)) return curve_at(f, k);
    return nullptr;
}

// Loop sum of a domain: its curves' sums and the straight gaps between them (S < 0:
// counter-clockwise).
double loop_sum(const GCO_Face* f, int d0, int n)
{
    double S = 0.0, prev[2];
    const GCO_Pcurve* last = last_curve(f, d0, n);
    if (last == nullptr) return 0.0;
    // Starting from the end of the last curve makes the first step count the gap that closes the
    // loop.
    end_point(last, prev);
    for (int k = d0; k < d0 + n; ++k) {
        GCO_Pcurve* pc = curve_at(f, k);
        if (pc == nullptr) continue;
        double a = 0.0, s[2];
        if (pcurve_uv_area(pc, &a) == 0) S += a;
        start_point(pc, s);
        // The term is twice the signed area under the straight gap. On the unit square (0,0),
        // (1,0), (1,1), (0,1) taken in that order, such terms add up to -2, which is why a
        // counter-clockwise loop is negative.
        S += (s[0] - prev[0]) * (s[1] + prev[1]);
        end_point(pc, prev);
    }
    return S;
}

// Whether a domain jumps across a seam of a closed direction.
bool seam_jump(const GCO_Face* f, int d0, int n, int cu, int cv, const UvBox& box, UvBox* extent,
               bool* reached)
{
    const GCO_Pcurve* last = last_curve(f, d0, n);
    if (last == nullptr) return false;
    double prev[2];
    end_point(last, prev);
    for (int k = d0; k < d0 + n; ++k) {
        GCO_Pcurve* pc = curve_at(f, k);
        if (pc == nullptr) continue;
        double s[2], e[2];
        start_point(pc, s);
        end_point(pc, e);
        for (const double* p : {s, e}) {
            // The extent is shared by the calls for successive domains; *reached tells whether it
            // already holds a point or must start from this one.
            if (!*reached) *extent = UvBox{p[0], p[1], p[0], p[1]};
            *reached = true;
            extent->umin = std::min(extent->umin, p[0]);
            extent->vmin = std::min(extent->vmin, p[1]);
            extent->umax = std::max(extent->umax, p[0]);
            extent->vmax = std::max(extent->vmax, p[1]);
        }
        // Curves that meet leave almost no gap, while a crossing of the seam leaves about a whole
        // period. A tenth of the box separates the two: with u from 0 to 360, a gap above 36
        // counts as a jump.
        if ((cu && std::fabs(s[0] - prev[0]) > 0.1 * (box.umax - box.umin)) ||
            (cv && std::fabs(s[1] - prev[1]) > 0.1 * (box.vmax - box.vmin)))
            return true;
        prev[0] = e[0], prev[1] = e[1];
    }
    return false;
}

// A negative edge id in the first use marks the domain as a vertex loop; the size test comes first
// so that an empty domain does not read the next domain's use.
bool vertex_loop(const GCO_Face* f, int d0, int n)
{
    return n >= 1 && f->edgeptr[d0] < 0;
}

// Domain D's uses moved to the front, the others after it in their old order.
void move_domain_first(GCO_Face* f, int D)
{
    if (D <= 0) return;
    const int total = face_entry_total(f);
    std::vector<int32_t> ids, dirs, counts;
    std::vector<GCO_Pcurve*> curves;
    // The uses are copied out before anything is written back, because the old and new places
    // overlap. With counts {4, 1, 3} and D = 2, the new counts are {3, 4, 1}.
    auto take = [&](int d) {
        const int d0 = face_domain_start(f, d);
        for (int k = d0; k < d0 + f->nedges[d]; ++k) {
            ids.push_back(f->edgeptr[k]);
            dirs.push_back(f->direction[k]);
            curves.push_back(curve_at(f, k));
        }
        counts.push_back(f->nedges[d]);
    };
    take(D);
    for (int d = 0; d < f->ndom; ++d)
        if (d != D) take(d);
    for (int k = 0; k < total; ++k) {
        f->edgeptr[k] = ids[k];
        f->direction[k] = dirs[k];
        if (f->edgecurve) f->edgecurve[k] = curves[k];
    }
    // The counts are replaced last, since the domain starts used while copying refer to the old
    // layout.
    for (int d = 0; d < f->ndom; ++d) f->nedges[d] = counts[d];
}

// A domain of -1 means none qualified. by_sum_only records that the sign of the loop sum alone
// decided, and extent has meaning only once reached is true.
struct Outer_Choice {
    int domain = -1;
    bool by_sum_only = false;
    UvBox extent{};
    bool reached = false;
};

// The first vertex loop or seam jump, else (when first_qualifying) the first domain with S < 0,
// else the most counter-clockwise domain.
Outer_Choice choose_outer(const GCO_Face* f, int cu, int cv, const UvBox& box,
                          bool first_qualifying)
{
    Outer_Choice c;
    // Starting at 0 means that a domain needs a negative sum to be chosen. For sums -2, -5 and 1,
    // first_qualifying picks domain 0, otherwise domain 1 wins.
    double best = 0.0;
    for (int d = 0; d < f->ndom; ++d) {
        const int d0 = face_domain_start(f, d), n = f->nedges[d];
        // A vertex loop or seam jump outranks sums found earlier and ends the search, so the
        // extent then covers just the curves looked at so far.
        if (vertex_loop(f, d0, n) || seam_jump(f, d0, n, cu, cv, box, &c.extent, &c.reached)) {
            c.domain = d;
            c.by_sum_only = false;
            return c;
        }
        const double S = loop_sum(f, d0, n);
        if (S < 0.0 && first_qualifying) {
            c.domain = d;
            c.by_sum_only = true;
            return c;
        }
        if (S < best) {
            best = S;
            c.domain = d;
            c.by_sum_only = true;
        }
    }
    return c;
}

} // namespace

int move_outer_domain_first(GCO_Face* f, int cu, int cv, const UvBox& box)
{
    const Outer_Choice c = choose_outer(f, cu, cv, box, false);
    // Nothing moves when the outer domain is already first or when none was found (-1).
    if (c.domain > 0) move_domain_first(f, c.domain);
    return 0;
}

int order_closed_face_domains(GCO_Face* f, int cu, int cv, int ud, int vd, const UvBox& box,
                              int* split_needed)
{
    *split_needed = 1;
    Outer_Choice c = choose_outer(f, cu, cv, box, true);
    // On a surface closed both ways a face may have no outer loop at all. An empty domain then
    // stands for it: an existing one is used, or one is inserted at the front.
    if (c.domain < 0 && cu && cv) {
        for (int d = 0; d < f->ndom && c.domain < 0; ++d)
            if (f->nedges[d] == 0) c.domain = d;
        if (c.domain < 0) {
            auto* counts =
                static_cast<int32_t*>(std::realloc(f->nedges, sizeof(int32_t) * (f->ndom + 1)));
            // The new pointer is held apart until it is known to be good; if realloc fails, the
            // old counts stay valid and no domain is chosen.
            if (counts != nullptr) {
                f->nedges = counts;
                // Copying from the back keeps each count from being overwritten before it is
                // moved: {3, 2} becomes {0, 3, 2}. The empty domain owns no uses, so the edge
                // arrays need no change.
                for (int d = f->ndom; d > 0; --d) f->nedges[d] = f->nedges[d - 1];
                f->nedges[0] = 0;
                ++f->ndom;
                c.domain = 0;
            }
        }
    }
    // The need for a split is dropped only for a first domain chosen by its sum; the extent tests
    // below can bring it back.
    if (c.domain == 0 && c.by_sum_only) *split_needed = 0;
    if (c.reached) {
        const UvBox& e = c.extent;
        const double pu = box.umax - box.umin, pv = box.vmax - box.vmin;
        // Codes 1 and 3 watch the low side of a direction, codes 2 and 3 the high side; the extent
        // must pass the side, not merely touch it.
        const bool degenerate_reach = ((ud == 1 || ud == 3) && e.umin < box.umin) ||
                                      ((ud == 2 || ud == 3) && e.umax > box.umax) ||
                                      ((vd == 1 || vd == 3) && e.vmin < box.vmin) ||
                                      ((vd == 2 || vd == 3) && e.vmax > box.vmax);
        // The extent must pass the line by more than 0.01 on both sides: 350 to 370 straddles 360,
        // but 350 to 360.005 does not.
        auto straddles = [](double lo, double hi, double line) {
            return lo < line - 0.01 && hi > line + 0.01;
        };
        // Besides crossing a seam, covering nearly the full period also counts: for a period of
        // 360, anything wider than 359.964.
        const bool u_seam =
            cu && (straddles(e.umin, e.umax, box.umin) || straddles(e.umin, e.umax, box.umax) ||
                   e.umax - e.umin > 0.9999 * pu);
        const bool v_seam =
            cv && (straddles(e.vmin, e.vmax, box.vmin) || straddles(e.vmin, e.vmax, box.vmax) ||
                   e.vmax - e.vmin > 0.9999 * pv);
        if (degenerate_reach || u_seam || v_seam) *split_needed = 1;
    }
    if (c.domain > 0) move_domain_first(f, c.domain);
    return 0;
}

int remove_degenerate_vertex_loops(GCO_Face* f, const UvBox& box, int ud, int vd)
{
    // The index advances only when the domain is kept, because after a removal the next domain
    // takes the same position.
    for (int d = 0; d < f->ndom;) {
        const int d0 = face_domain_start(f, d);
        const GCO_Pcurve* pc = curve_at(f, d0);
        if (f->nedges[d] != 1 || f->edgeptr[d0] >= 0 || pc == nullptr) {
            ++d;
            continue;
        }
        double p[2];
        start_point(pc, p);
        // The argument c selects u (0) or v (1). Only the end points of other domains' curves are
        // compared, so a curve that meets the side between its ends does not count.
        auto reached_by_other = [&](int c) {
            for (int e = 0; e < f->ndom; ++e) {
                if (e == d) continue;
                const int e0 = face_domain_start(f, e);
                for (int k = e0; k < e0 + f->nedges[e]; ++k) {
                    const GCO_Pcurve* q = curve_at(f, k);
                    if (f->edgeptr[k] <= 0 || q == nullptr) continue;
                    double s[2], t[2];
                    start_point(q, s);
                    end_point(q, t);
                    if (std::fabs(s[c] - p[c]) < 0.001 || std::fabs(t[c] - p[c]) < 0.001)
                        return true;
                }
            }
            return false;
        };
        bool redundant = false;
        const bool on_u = ((ud == 1 || ud == 3) && std::fabs(p[0] - box.umin) < 0.001) ||
                          ((ud == 2 || ud == 3) && std::fabs(p[0] - box.umax) < 0.001);
        const bool on_v = ((vd == 1 || vd == 3) && std::fabs(p[1] - box.vmin) < 0.001) ||
                          ((vd == 2 || vd == 3) && std::fabs(p[1] - box.vmax) < 0.001);
        // A point on both a degenerate u side and a degenerate v side is judged by u alone.
        if (on_u)
            redundant = reached_by_other(0);
        else if (on_v)
            redundant = reached_by_other(1);
        if (redundant)
            remove_face_domain(d, f);
        else
            ++d;
    }
    return 0;
}

namespace {

void shift_curve_coord(GCO_Pcurve* pc, int c, double by)
{
    if (c == 0)
        pc->origin.x += by;
    else
        pc->origin.y += by;
    // The cached evaluation data belongs to the old position and has to go whenever the origin
    // changes.
    free_pcurve_eval_data(&pc->eval_cache);
}

// The first curve of a domain stays put and the others are chained to it, each shifted by a period
// where its start lies a period from the previous end.
int join_direction(GCO_Face* f, int c, double lo, double hi)
{
    const double P = hi - lo;
    for (int d = 0; d < f->ndom; ++d) {
        const int d0 = face_domain_start(f, d), n = f->nedges[d];
        if (n <= 0 || curve_at(f, d0) == nullptr) continue;
        bool shifted = false;
        double sum = 0.0, prev[2], s[2];
        end_point(curve_at(f, d0), prev);
        for (int k = d0 + 1; k < d0 + n; ++k) {
            GCO_Pcurve* pc = curve_at(f, k);
            if (pc == nullptr) continue;
            start_point(pc, s);
            // In a box from 0 to 360, a previous end at 360 and a start at 0 give diff = 360, and
            // adding that to the curve makes them meet. The end is read after the shift, so the
            // next curve is compared with the moved one.
            const double diff = prev[c] - s[c];
            if (std::fabs(std::fabs(diff) - P) < 0.001) {
                shift_curve_coord(pc, c, diff);
                shifted = true;
            }
            double e[2];
            end_point(pc, e);
            sum += 0.5 * (e[c] + prev[c]);
            prev[0] = e[0], prev[1] = e[1];
        }
        double first[2];
        start_point(curve_at(f, d0), first);
        // If the chained loop ends a period away from its own start, no shift of single curves can
        // close it. Shifts already made are kept when this returns -1.
        if (std::fabs(std::fabs(first[c] - prev[c]) - P) < 0.001) {
            print_error_message("Error - disconnected face edges\n");
            return -1;
        }
        if (!shifted) continue;
        const double mean = sum / n;
        // The loop moves as a whole, which keeps the joints just made: in a box from 0 to 360, a
        // mean of 400 gives a shift of -360.
        const double by = mean < lo ? P : (mean > hi ? -P : 0.0);
        if (by != 0.0)
            for (int k = d0; k < d0 + n; ++k)
                if (curve_at(f, k)) shift_curve_coord(curve_at(f, k), c, by);
    }
    return 0;
}

} // namespace

int join_face_curves_across_seams(GCO_Face* f, int cu, int cv, const UvBox& box)
{
    if (cu && join_direction(f, 0, box.umin, box.umax) != 0) return -1;
    if (cv && join_direction(f, 1, box.vmin, box.vmax) != 0) return -1;
    return 0;
}

namespace {

int split_single_edge_face_periodic(GCO_Block* block, int face_id, int* num_ents, int cu, int cv,
                                    const UvBox& box)
{
    const int before = face_entry_total(block_face(block, face_id));
    if (split_single_edge_face(block, face_id, num_ents) != 0) return -1;
    GCO_Face* f = block_face(block, face_id);
    // An unchanged number of uses means that nothing was split, so the curves are left as they
    // are.
    if (face_entry_total(f) == before) return 0;
    for (int k = 0; k < face_entry_total(f); ++k) {
        GCO_Pcurve* pc = curve_at(f, k);
        if (pc == nullptr) continue;
        // The tolerance follows the size of the box: a period of 360 gives 0.0018.
        if (cu) shift_pcurve_into_period(pc, box.umin, box.umax, 5e-6 * (box.umax - box.umin), 1);
        if (cv) shift_pcurve_into_period(pc, box.vmin, box.vmax, 5e-6 * (box.vmax - box.vmin), 2);
    }
    return 0;
}

void free_curves(GCO_Face* f)
{
    for (int k = 0; f != nullptr && f->edgecurve && k < face_entry_total(f); ++k)
        if (f->edgecurve[k]) free_pcurve(&f->edgecurve[k]);
}

// The first use's curve stands for the whole face; the other uses are not looked at.
bool has_curves(const GCO_Face* f)
{
    return face_entry_total(f) > 0 && f->edgecurve != nullptr && f->edgecurve[0] != nullptr;
}

// State of one process_face_vertex_loops call, handed to the open or closed path. The first four
// members are filled by position, so their order must match the initialiser; search and num_ents
// point to the caller's own counters.
struct Loop_Run {
    GCO_Block* block;
    int face_id;
    int* search;
    int* num_ents;
    int uc = 0, vc = 0, ud = 0, vd = 0;
    UvBox box{};
    int result = 0;
    bool area_ok = false, reversed = false;
};

int open_surface_face(Loop_Run& r)
{
    int degenerate = -1;
    if (r.area_ok && (r.ud || r.vd))
        degenerate = process_face_degenerate_sides(block_face(r.block, r.face_id), r.ud, r.vd,
                                                   r.block, r.num_ents);
    if (split_single_edge_face(r.block, r.face_id, r.num_ents) == -1) r.result = -1;
    if (r.reversed) reverse_face_sense(block_face(r.block, r.face_id));
    // An earlier failure ends the work here unless the degenerate sides were processed
    // successfully; -1 also stands for that step not having run.
    if (r.result != 0 && degenerate != 0) return r.result;
    GCO_Face* f = block_face(r.block, r.face_id);
    if (f->ndom > 1) {
        // Curves generated just for the ordering are freed after it, while curves that came with
        // the face stay.
        const bool built = !has_curves(f);
        if (built && regenerate_face_edge_data(r.block, r.face_id) != 0) return r.result;
        f = block_face(r.block, r.face_id);
        move_outer_domain_first(f, r.uc, r.vc, r.box);
        if (built) free_curves(f);
    }
    return r.result;
}

int closed_surface_face(Loop_Run& r, int* n_new, int** new_ids)
{
    GCO_Face* f = block_face(r.block, r.face_id);
    const bool built = !has_curves(f);
    if (built && regenerate_face_edge_data(r.block, r.face_id) != 0) {
        print_error_message("Error in creating 2D edges for face %d\n", r.face_id);
        return -1;
    }
    f = block_face(r.block, r.face_id);
    int split_needed = 0;
    // Without a usable area the domains are not ordered and split_needed stays 0, so the face gets
    // no seam or cell split.
    if (r.area_ok) {
        shift_face_uv_curves_periodic(f, r.block);
        order_closed_face_domains(f, r.uc, r.vc, r.ud, r.vd, r.box, &split_needed);
    }
    if (!split_needed) {
        if (split_single_edge_face(r.block, r.face_id, r.num_ents) == -1) r.result = -1;
        if (r.reversed) reverse_face_sense(block_face(r.block, r.face_id));
        return r.result;
    }
    remove_degenerate_vertex_loops(f, r.box, r.ud, r.vd);
    if (r.area_ok && (r.ud || r.vd))
        r.result = process_face_degenerate_sides(f, r.ud, r.vd, r.block, r.num_ents);
    // When the degenerate sides fail, the face is not cut into cells; just its single-edge domains
    // are still split.
    if (r.result != 0) {
        if (split_single_edge_face(r.block, r.face_id, r.num_ents) == -1) r.result = -1;
    } else {
        if (face_split_diags) print_info_message("Process face %d\n", r.face_id);
        // Edges are cut at the split lines before the face is, so that the cells can be bounded by
        // whole edges. The v pass runs even if the u pass failed, but the cell split needs both to
        // succeed.
        if (r.uc && split_face_edges_at_seam_lines(r.block, r.face_id, r.num_ents, 1, r.box) == -1)
            r.result = -1;
        if (r.vc && split_face_edges_at_seam_lines(r.block, r.face_id, r.num_ents, 2, r.box) == -1)
            r.result = -1;
        if (split_single_edge_face_periodic(r.block, r.face_id, r.num_ents, r.uc, r.vc, r.box) ==
            -1)
            r.result = -1;
        if (r.result == 0) {
            r.result = split_closed_face_into_cells(r.block, r.face_id, r.search, r.num_ents, r.uc,
                                                    r.vc, r.box, n_new, new_ids);
            if (r.result == 0 && join_face_curves_across_seams(block_face(r.block, r.face_id), r.uc,
                                                               r.vc, r.box) != 0)
                r.result = -1;
        }
    }
    if (built) free_curves(block_face(r.block, r.face_id));
    if (r.reversed) {
        reverse_face_sense(block_face(r.block, r.face_id));
        // The new faces were cut from the reversed face, so each has to be turned back along with
        // the original.
        for (int k = 0; k < *n_new; ++k) reverse_face_sense(block_face(r.block, (*new_ids)[k]));
    }
    return r.result;
}

} // namespace

int process_face_vertex_loops(GCO_Block* block, int face_id, int* search, int* num_ents, int* n_new,
                              int** new_ids)
{
    *n_new = 0;
    *new_ids = nullptr;
    GCO_Face* f = block_face(block, face_id);
    // The outputs are already 0 and null at this point, so a caller may look at them after this
    // failure too.
    if (f == nullptr || block_entity_type(block, f->surfid) < 0) return -1;
    Loop_Run r{block, face_id, search, num_ents};
    // A surface the closure check does not know is treated as open.
    if (check_surface_closed(block->gco_data, f->surfid, &r.uc, &r.vc, &r.box) != 0)
        r.uc = r.vc = 0;
    UvBox degenerate_box{};
    surface_degenerate_flags_default(block->gco_data, f->surfid, &r.ud, &r.vd, &degenerate_box);
    // For a surface closed in neither direction the box is taken from the surface itself;
    // otherwise the closure check's box, which the seam tests measure against, is kept.
    if (!(r.uc || r.vc)) surface_uv_box(block->gco_data, f->surfid, &r.box);
    double area = 0.0;
    r.result = compute_face_uv_area(block, face_id, &area);
    // A failed area does not end the call: the error stays in r.result, and area_ok switches off
    // the steps that rely on the orientation.
    r.area_ok = r.result == 0;
    if (r.area_ok && area > 0.0) {
        reverse_face_sense(block_face(block, face_id));
        r.reversed = true;
    }
    if (!(r.uc || r.vc)) return open_surface_face(r);
    return closed_surface_face(r, n_new, new_ids);
}
