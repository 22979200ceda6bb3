/*
 * Shifts the (u,v) curves of a face by whole surface periods, cuts or widens the range of its
 * surface, and lengthens edge curves that do not reach their vertex. Both closed-face entries run
 * one routine: closedness is asked first, missing (u,v) curves are rebuilt, the loops are aligned,
 * and each closed direction is then cut to the face or has its seam edge handled. Alignment must
 * come before the face's box is measured, because a loop lying one period off would make the box
 * too wide.
 */
#include "parasolid/prep/splits/closed_face_prep.h"

#include <cmath>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/solid_face_validation.h"
#include "geometry/face_split/split_params.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/edits/surface_range_trims.h"
#include "geometry/topology/face_access.h"
#include "geometry/topology/fixer_access.h"
#include "runtime/messages.h"

namespace {

constexpr double PERIOD_MATCH = 1e-5;
constexpr int SEAM_ATTEMPTS = 3;

double lo_of(const UvBox& b, int d)
{
    return d == 0 ? b.umin : b.vmin;
}
double hi_of(const UvBox& b, int d)
{
    return d == 0 ? b.umax : b.vmax;
}

// Only the origin moves and the control points stay, so a whole loop can be shifted by adding one
// number to each curve. The cached evaluation data is dropped with each shift.
void shift_curve(GCO_Pcurve* pc, int d, double by)
{
    if (pc == nullptr) return;
    (d == 0 ? pc->origin.x : pc->origin.y) += by;
    free_pcurve_eval_data(&pc->eval_cache);
}

// Step 1: each loop made continuous across the seams.
void align_loop_continuity(GCO_Face* face, const int* closed, const double* period)
{
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int n = face->nedges[d];
        double run[2], s[2], e[2];
        // The end of the loop's last curve is the first reference, so the first curve is tested
        // against it too. A loop that wraps is therefore moved as a whole: with period 1 and
        // curves 0 to 0.5 and 0.5 to 1, the first becomes 1 to 1.5 and the second 1.5 to 2, and
        // the box step brings both back.
        if (n > 1 && uv_curve_ends(face->edgecurve[first + n - 1], s, run))
            for (int i = first; i < first + n; ++i) {
                GCO_Pcurve* pc = face->edgecurve[i];
                if (!uv_curve_ends(pc, s, e)) continue;
                for (int k = 0; k < 2; ++k) {
                    const double gap = run[k] - s[k];
                    if (closed[k] && std::fabs(std::fabs(gap) - period[k]) < PERIOD_MATCH)
                        shift_curve(pc, k, gap);
                }
                uv_curve_ends(pc, s, run);
            }
        first += n;
    }
}

// Step 2 for direction k: loops lying wholly above or below the box moved in by one period.
// True when a loop inside the box stopped the scan.
bool align_loops_into_box(GCO_Face* face, int k, const UvBox& box, double period)
{
    // A band of 0.1% of the period round each border counts as neither inside nor outside, so a
    // loop running along the seam is not moved because of rounding.
    const double h = 0.001 * period, lo = lo_of(box, k), hi = hi_of(box, k);
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int n = face->nedges[d];
        int verdict = 0; // 1 above, -1 below
        bool inside = false;
        for (int i = first; i < first + n && !inside; ++i) {
            double s[2], e[2];
            if (face->edgeptr[i] <= 0 || !uv_curve_ends(face->edgecurve[i], s, e)) continue;
            const double vals[3] = {s[k], e[k], (s[k] + e[k]) / 2};
            for (double v : vals)
                if (v > lo + h && v < hi - h) inside = true;
            if (inside) break;
            // The breaks below leave only the loop over the three values. The remaining curves are
            // still looked at, since one of them may lie inside, and the last curve found outside
            // sets the verdict.
            for (double v : vals) {
                if (v > hi + h) {
                    verdict = 1;
                    break;
                }
                if (v < lo - h) {
                    verdict = -1;
                    break;
                }
            }
        }
        if (inside) return true;
        if (verdict != 0)
            for (int i = first; i < first + n; ++i)
                if (face->edgeptr[i] > 0) shift_curve(face->edgecurve[i], k, -verdict * period);
        first += n;
    }
    return false;
}

// Step 3: on a surface closed both ways, the loops that wrap round put in their order.
void align_wrapping_loops(GCO_Face* face, const double* period)
{
    int fwd[2] = {-1, -1}, bwd[2] = {-1, -1}, firsts[64], last_dir = -1;
    double fwd_val[2] = {0, 0}, bwd_val[2] = {0, 0};
    int first = 0;
    for (int d = 0; d < face->ndom && d < 64; ++d) {
        const int n = face->nedges[d];
        firsts[d] = first;
        double s[2], e0[2], e[2], s1[2];
        if (n > 0 && uv_curve_ends(face->edgecurve[first], s, e0) &&
            uv_curve_ends(face->edgecurve[first + n - 1], s1, e))
            for (int k = 0; k < 2; ++k) {
                if (std::fabs(std::fabs(e[k] - s[k]) - period[k]) >= PERIOD_MATCH) continue;
                const int o = 1 - k;
                // Wrapping in u: forward keeps the smallest end v, backward the largest; in v the
                // other way round.
                const bool forward = e[k] > s[k];
                const bool take_small = (k == 0) == forward;
                int* slot = forward ? &fwd[k] : &bwd[k];
                double* val = forward ? &fwd_val[k] : &bwd_val[k];
                if (*slot < 0 || (take_small ? e[o] < *val : e[o] > *val)) {
                    *slot = d;
                    *val = e[o];
                }
                last_dir = k;
            }
        first += n;
    }
    if (last_dir < 0 || fwd[last_dir] < 0 || bwd[last_dir] < 0) return;
    const int k = last_dir, o = 1 - k;
    // A loop going forward in u must lie below the backward one in v, and one going forward in v
    // must lie at the greater u. With a v period of 1, a forward loop at v = 0.8 and a backward
    // one at 0.2, the backward loop is lifted to 1.2.
    const int moved =
        k == 0 ? (bwd_val[0] < fwd_val[0] ? bwd[0] : -1) : (fwd_val[1] < bwd_val[1] ? fwd[1] : -1);
    if (moved < 0) return;
    for (int i = firsts[moved]; i < firsts[moved] + face->nedges[moved]; ++i)
        shift_curve(face->edgecurve[i], o, period[o]);
}

} // namespace

// The box must span exactly one period in a closed direction, as its extents are used as the
// periods. Continuity comes first because the box step judges and moves a loop as a unit.
int align_closed_face_cycles(GCO_Face* face, int uclosed, int vclosed, const UvBox& box)
{
    if (face == nullptr) return 0;
    const int closed[2] = {uclosed, vclosed};
    const double period[2] = {box.umax - box.umin, box.vmax - box.vmin};
    align_loop_continuity(face, closed, period);
    bool stopped = false;
    if (uclosed) stopped = align_loops_into_box(face, 0, box, period[0]);
    if (vclosed && !stopped) align_loops_into_box(face, 1, box, period[1]);
    if (uclosed && vclosed) align_wrapping_loops(face, period);
    return 0;
}

namespace {

bool every_curve_set(const GCO_Face* face)
{
    const int n = static_cast<int>(face_entry_count(face));
    for (int i = 0; i < n; ++i)
        if (face->edgecurve[i] == nullptr) return false;
    return n > 0;
}

// The first edge id used twice in one domain, or 0.
int repeated_edge(const GCO_Face* face)
{
    int first = 0;
    for (int d = 0; d < face->ndom; ++d) {
        const int n = face->nedges[d];
        for (int i = first; i < first + n; ++i)
            for (int j = i + 1; j < first + n; ++j)
                if (face->edgeptr[i] > 0 && face->edgeptr[i] == face->edgeptr[j])
                    return face->edgeptr[i];
        first += n;
    }
    return 0;
}

// Direction d of a closed surface: cut to a face that does not wrap, else the seam edge's uses
// given their own vertices. 0 or -1.
int prepare_closed_direction(GCO_Block* block, int face_id, int d, const UvBox& range)
{
    const GCO_Face* face = fixer_face(block, face_id);
    UvBox box;
    if (face_uv_box(face, &box) != 0) return -1;
    const double s0 = lo_of(range, d), s1 = hi_of(range, d), r = s1 - s0;
    const double f0 = lo_of(box, d), f1 = hi_of(box, d);
    // A face covering less than 99% of the range does not go round, so the surface can be cut down
    // to it.
    if (0.99 * r > f1 - f0) {
        const double margin = d == 0 ? 0.001 * r : 0.01 * r;
        // A side within 5% of the range's end keeps that end, and other sides get a margin beyond
        // the face. In u, with range 0 to 1 and a face from 0.02 to 0.7, the cut is 0 to 0.701. A
        // face that crosses the seam, say -0.2 to 0.3, gives -0.201 to 0.301.
        double low = f0 - s0 <= 0.05 * r && f0 >= s0 ? s0 : f0 - margin;
        double high = s1 - f1 <= 0.05 * r && f1 <= s1 ? s1 : f1 + margin;
        // Keeping both ends would leave the surface closed. A face from 0.02 to 0.96 therefore
        // gets the tight cut 0.019 to 0.961, held within the range.
        if (high - low > 0.999 * r) {
            low = std::max(f0 - 0.001 * r, s0);
            high = std::min(f1 + 0.001 * r, s1);
        }
        const int rc = d == 0 ? cut_surface_u_range(block->gco_data, face->surfid, low, high)
                              : cut_surface_v_range(block->gco_data, face->surfid, low, high);
        return rc == 0 ? 0 : -1;
    }
    // The face is looked up afresh in each round, as handling one seam edge may change its loops
    // and another repeated edge may remain.
    for (int attempt = 0; attempt < SEAM_ATTEMPTS; ++attempt) {
        const int seam = repeated_edge(fixer_face(block, face_id));
        if (seam == 0) break;
        if (process_double_edge_vertices(block, seam) != 0) {
            print_error_message("Error in removal of seam edge\n");
            return -1;
        }
    }
    return 0;
}

int prepare_closed(GCO_Block* block, int face_id, bool all_curves_needed)
{
    GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || face->ndom < 1) return 0;
    int cu = 0, cv = 0;
    UvBox range;
    if (check_surface_closed(block->gco_data, face->surfid, &cu, &cv, &range) != 0) return 0;
    if (!cu && !cv) return 0;
    // Psurface faces need a curve on each entry, while for the others the first entry stands for
    // all.
    const bool have = all_curves_needed ? every_curve_set(face)
                                        : face_entry_count(face) > 0 && face->edgecurve[0];
    if (!have && regenerate_face_edge_data(block, face_id) != 0) {
        print_error_message("Error in processing closed face surface %d edges\n", face->surfid);
        return -1;
    }
    face = fixer_face(block, face_id);
    align_closed_face_cycles(face, cu, cv, range);
    for (int d = 0; d < 2; ++d)
        if ((d == 0 ? cu : cv) && prepare_closed_direction(block, face_id, d, range) != 0)
            return -1;
    // The curves were shifted and the surface may have been cut, so they are not left for later
    // steps.
    free_face_uv_curves(fixer_face(block, face_id));
    return 0;
}

} // namespace

int prepare_closed_face(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr || fixer_slot_type(block, face->surfid) == GCO_PSURFACE) return 0;
    return prepare_closed(block, face_id, false);
}

int prepare_closed_psurface_face(GCO_Block* block, int face_id)
{
    return prepare_closed(block, face_id, true);
}

int extend_face_surface(GCO_Block* block, int face_id)
{
    const GCO_Face* face = fixer_face(block, face_id);
    if (face == nullptr) return -1;
    int cu = 0, cv = 0, du = 0, dv = 0;
    UvBox range, box, dbox;
    // As used below, code 1 marks the low side as degenerate, 2 the high side and 3 both.
    surface_degenerate_flags_default(block->gco_data, face->surfid, &du, &dv, &dbox);
    if (check_surface_closed(block->gco_data, face->surfid, &cu, &cv, &range) != 0 ||
        face_uv_box(face, &box) != 0)
        return -1;
    int moved = 0;
    for (int d = 0; d < 2; ++d) {
        if (d == 0 ? cu : cv) continue;
        const int code = d == 0 ? du : dv;
        const double s0 = lo_of(range, d), s1 = hi_of(range, d), f0 = lo_of(box, d),
                     f1 = hi_of(box, d);
        // m is the overhang and g decides when the face counts as reaching the border. A face
        // covering u from 0 to 100 on the same range gives m = 0.005 and a new range of -0.005 to
        // 100.005.
        const double m = 5e-5 * (f1 - f0), g = (d == 0 ? 1e-8 : 2e-7) * (s1 - s0);
        double low = s0, high = s1;
        if (code != 1 && code != 3 && f0 < s0 + g) low = f0 - m;
        if (code != 2 && code != 3 && f1 > s1 - g) high = f1 + m;
        if (low == s0 && high == s1) continue;
        const int rc = d == 0 ? trim_surface_u_range(block->gco_data, face->surfid, low, high)
                              : trim_surface_v_range(block->gco_data, face->surfid, low, high);
        if (rc != 0) return -1;
        moved = 1;
    }
    return moved;
}

int pcurve_extension_unsafe(GCO_Pcurve* pc, double x)
{
    if (pc == nullptr || pc->degree <= 2 || pc->npoints < 3) return 0;
    double a = 0, b = 0;
    pcurve_param_range(pc, &a, &b);
    if (x >= a && x <= b) return 0;
    const bool low = x < a;
    const int i0 = low ? 0 : pc->npoints - 1, step = low ? 1 : -1;
    const double *P0 = pc->points + 4 * i0, *P1 = pc->points + 4 * (i0 + step),
                 *P2 = pc->points + 4 * (i0 + 2 * step);
    double D[3], E[3], dot = 0, lD = 0, lE = 0;
    for (int k = 0; k < 3; ++k) {
        D[k] = P0[k] - 2 * P1[k] + P2[k];
        E[k] = P1[k] - P0[k];
        dot += D[k] * (P0[k] - P1[k]);
        lD += D[k] * D[k];
        lE += E[k] * E[k];
    }
    const double p = pc->degree, reach = low ? a - x : x - b;
    // A negative dot means that the tangent shortens on the way out. Extended far enough it would
    // vanish and turn round, and 95% of that reach is the limit: for degree 3 with second and
    // first differences of equal length, -1 comes once the reach passes 0.475 of the range.
    if (dot < 0 && std::sqrt(lD) * p * (p - 1) * reach / (b - a) > 0.95 * p * std::sqrt(lE))
        return -1;
    return 0;
}

int extend_vertex_edge_curves(GCO_Block* block, int vertex_id)
{
    const GCO_Vertex* v = fixer_vertex(block, vertex_id);
    if (v == nullptr) return 0;
    const double org[3] = {v->org.x, v->org.y, v->org.z};
    int result = 0;
    for (int i = 0; i < v->ncurves; ++i) {
        const GCO_Edge* e = fixer_edge(block, v->edgelist[i]);
        if (e == nullptr || !fixer_is_curve(block, e->curvid)) continue;
        double foot[3], t = 0, dist = 0, a = 0, b = 0;
        if (project_point_to_curve(block->gco_data, e->curvid, org, foot, &t, &dist) != 0 ||
            curve_param_range(block->gco_data, e->curvid, &a, &b) != 0)
            continue;
        double lo = a, hi = b;
        bool at_start = false;
        // The new end lies as far beyond the vertex's foot as the old end lay short of it: with a
        // = 0 and t = -0.1 the curve starts at -0.2. An edge with this vertex at both ends is
        // handled at its start only.
        if (e->vertid[0] == vertex_id && a > t) {
            lo = 2 * t - a;
            at_start = true;
        } else if (e->vertid[1] == vertex_id && e->vertid[0] != vertex_id && t > b) {
            hi = 2 * t - b;
        } else {
            continue;
        }
        GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, e->curvid, GCO_PCURVE);
        if (pc != nullptr && pcurve_extension_unsafe(pc, at_start ? lo : hi) != 0) {
            move_pcurve_end_point(pc, at_start ? 0 : 1, org);
            continue;
        }
        result = trim_curve_to_range(block->gco_data, e->curvid, lo, hi);
    }
    return result;
}
