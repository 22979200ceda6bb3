// The face's edges split where their (u,v) curves cross the split lines of a closed direction.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/bezier_pieces.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_prep/face_vertex_loops.h"
#include "geometry/face_prep/facet_settings.h"
#include "geometry/face_prep/seam_split_points.h"
#include "geometry/face_split/degenerate_edge_splits.h"
#include "geometry/face_split/edge_split_points.h"
#include "geometry/face_split/face_edge_cuts.h"
#include "geometry/face_split/iso_line_edge_cuts.h"
#include "geometry/face_split/split_params.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/splines/bezier_iso_params.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/topology/entity_list_copy.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"

namespace {

// Filled once by split_face_edges_at_seam_lines and only read after that. lo and hi bound one
// period P in direction d, mid halves it, and tol is 5e-6 P, so the distance tests scale with the
// surface's own parameter range.
struct Seam_Lines {
    double lo, mid, hi, P, tol;
    int d; // 1 u, 2 v
    Split_Lines lines;
};

GCO_Pcurve* curve_at(const GCO_Face* f, int k)
{
    return f->edgecurve ? f->edgecurve[k] : nullptr;
}

// Bounds of the control points, not of the curve, which may reach less far. Points are four
// doubles apart and stored relative to the curve's origin, so the origin is added back. At least
// one point is needed.
void extent(const GCO_Pcurve* pc, int d, double* m0, double* m1)
{
    const int c = d == 1 ? 0 : 1;
    const double o = c == 0 ? pc->origin.x : pc->origin.y;
    *m0 = *m1 = pc->points[c] + o;
    for (int k = 1; k < pc->npoints; ++k) {
        *m0 = std::min(*m0, pc->points[4 * k + c] + o);
        *m1 = std::max(*m1, pc->points[4 * k + c] + o);
    }
}

// Split parameters of the curve where its Bezier pieces cross line value M. A breakpoint taken as
// a crossing is put on the line in the piece and in its neighbour, which shares it, so that the
// roots sought next find it exactly.
void piece_params(double* cp, int deg, double t0, double t1, bool first, bool last,
                  const double* before, const double* after, double M, const Seam_Lines& s,
                  std::vector<double>* out)
{
    const int c = s.d == 1 ? 0 : 1;
    double* p0 = cp;
    double* pn = cp + 3 * deg;
    // A breakpoint near M is a crossing only if the control points either side of it lie on
    // opposite sides of M. With M = 1, neighbours at 0.9 and 1.2 give -0.1 * 0.2 < 0 and t0 is
    // taken; 0.9 and 0.8 give a positive product, a mere touch, and it is not.
    if (!first && std::fabs(p0[c] - M) <= s.tol && before &&
        (before[c] - M) * (cp[3 + c] - M) < 0.0) {
        out->push_back(t0);
        p0[c] = M;
        cp[-3 + c] = M; // the previous piece's last point
    }
    if (!last && std::fabs(pn[c] - M) <= s.tol && after &&
        (cp[3 * (deg - 1) + c] - M) * (after[c] - M) < 0.0) {
        out->push_back(t1);
        pn[c] = M;
        pn[3 + c] = M; // the next piece's first point
    }
    double r[16];
    int n = 0;
    find_bezier_iso_params(cp, nullptr, deg, 0, M, s.tol, s.d, 16, &n, r);
    const bool ends_apart = (p0[c] - M) * (pn[c] - M) < 0.0;
    if (n == 0 && ends_apart && deg >= 3) {
        // No root although the ends lie on opposite sides: the middle of the piece can run so
        // close to M that tol blurs it. An interior pair of control points straddling M then sets
        // a finer tolerance, a quarter of its gap: with tol 5e-6 and a gap of 2e-6, Q becomes
        // 5e-7. Without such a pair Q stays at tol and no second search is made.
        double Q = s.tol;
        for (int k = 1; k + 1 < deg; ++k) {
            const double a = cp[3 * k + c], b = cp[3 * (k + 1) + c];
            const double g = std::fabs(b - a);
            if ((a - M) * (b - M) <= 0.0 && g > 0.01 * s.tol && g < Q) Q = g / 4;
        }
        if (Q < s.tol) find_bezier_iso_params(cp, nullptr, deg, 0, M, Q, s.d, 16, &n, r);
    }
    // With both ends on one side the curve must come back, so a lone root stands for a touch or
    // for two crossings close together. find_bezier_crossing_pair starts from r[0] and writes one
    // or two roots back into r.
    if (n == 1 && (p0[c] - M) * (pn[c] - M) > 0.0) {
        int m = 1;
        find_bezier_crossing_pair(cp, deg, M, s.tol, s.d, &m, r);
        n = m;
    }
    for (int k = 0; k < n; ++k) out->push_back(t0 + (t1 - t0) * r[k]);
    // Last resort, when no piece so far has given a parameter for this line: a breakpoint almost
    // exactly on M, within 1e-6 tol, is taken if the piece's other end is clear of the line. first
    // and last rule out the curve's own ends, where there is nothing to split.
    if (out->empty()) {
        if (!last && std::fabs(p0[c] - M) > s.tol && std::fabs(pn[c] - M) <= 1e-6 * s.tol)
            out->push_back(t1);
        else if (!first && std::fabs(pn[c] - M) > s.tol && std::fabs(p0[c] - M) <= 1e-6 * s.tol)
            out->push_back(t0);
    }
}

// Every split parameter of one use's curve, sorted.
std::vector<double> use_split_params(GCO_Face* f, int entry, int d0, int n, const Seam_Lines& s)
{
    std::vector<double> all;
    GCO_Pcurve* C = curve_at(f, entry);
    GCO_Pcurve* prev = curve_at(f, d0 + (entry - d0 + n - 1) % n);
    GCO_Pcurve* next = curve_at(f, d0 + (entry - d0 + 1) % n);
    double m0, m1;
    extent(C, s.d, &m0, &m1);
    const int k0 = static_cast<int>((m0 - s.lo - 0.5001 * s.P) / s.P);
    const int k1 = static_cast<int>((m1 - s.lo + 1.001 * s.P) / s.P);
    double* pieces = nullptr;
    double* breaks = nullptr;
    int count = 0, deg = 0;
    if (pcurve_to_bezier_pieces(C, &pieces, &breaks, &count, &deg) != 0) return all;
    for (int k = k0; k < k1; ++k) {
        std::vector<double> values{s.lo + k * s.P, s.mid + k * s.P};
        if (k == k1 - 1) values.push_back(s.hi + k * s.P);
        for (double M : values) {
            std::vector<double> found;
            for (int g = 0; g < count; ++g) {
                double* cp = pieces + 3 * g * (deg + 1);
                const double* before = g > 0 ? cp - 3 * 2 : nullptr;
                const double* after = g + 1 < count ? cp + 3 * (deg + 2) : nullptr;
                piece_params(cp, deg, breaks[g], breaks[g + 1], g == 0, g + 1 == count, before,
                             after, M, s, &found);
            }
            int m = static_cast<int>(found.size());
            if (m > 0) {
                clean_split_params(found.data(), &m, breaks[0], breaks[count], s.d, M, C, prev,
                                   next);
                all.insert(all.end(), found.begin(), found.begin() + m);
            }
        }
    }
    std::free(pieces);
    std::free(breaks);
    // Parameters come grouped by line, not in curve order. Sorting lets the caller work from the
    // largest down and brings equal values together, which unique needs; a breakpoint crossing
    // reported by both of its pieces can be such a duplicate.
    std::sort(all.begin(), all.end());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

// What locate_split finds out before anything is changed. w is the parameter of P on the edge's 3D
// curve, s2 the one on the other use's (u,v) curve. at_end means that the split falls on an
// existing end, so curve ends are moved there and no vertex is made.
struct Split_Target {
    double uv[6]; // point and derivative
    double P[3];
    double w = 0.0, s2 = 0.0;
    int other_face = -1, other_entry = -1, other_domain = -1;
    bool at_end = false;
};

// Where a seam edge's use lies in the face: at the use's position or one of the next two; -1
// after the message.
int seam_use_position(const GCO_Face* f, int entry, int E)
{
    for (int p = entry; p < entry + 3 && p < face_entry_total(f); ++p)
        if (f->edgeptr[p] == E) return p;
    print_error_message("Failure to identify edgelist edge in split process\n");
    return -1;
}

// The edge's other use and the parameter there; false after the message.
bool locate_other_use(GCO_Block* block, int face_id, int entry, const GCO_Edge* e, Split_Target* x)
{
    const GCO_Face* f = block_face(block, face_id);
    if (e->faceid[0] == face_id && e->faceid[1] == face_id) {
        entry = seam_use_position(f, entry, f->edgeptr[entry]);
        if (entry < 0) return false;
    }
    if (find_other_face_edge_use(block, face_id, entry, &x->other_face, &x->other_entry,
                                 &x->other_domain) != 0 ||
        x->other_entry < 0) {
        print_error_message("Failure to identify matching edgelist edge in split process\n");
        return false;
    }
    const GCO_Face* o = block_face(block, x->other_face);
    GCO_Pcurve* ouv = curve_at(o, x->other_entry);
    if (ouv == nullptr) return true;
    // The two uses share only the 3D edge; their (u,v) curves have parameters of their own. The 3D
    // split point is therefore the link from which s2 on the other curve is found.
    if (eval_face_edge_points(block->gco_data, o->surfid, ouv, x->P, &x->s2) != 0) {
        print_error_message("Failure in splitting of seam edge next edge\n");
        return false;
    }
    double oa, ob;
    pcurve_param_range(ouv, &oa, &ob);
    const double orr = std::fabs(ob - oa);
    if (std::fabs(x->s2 - oa) <= 1e-6 * orr || std::fabs(ob - x->s2) <= 1e-6 * orr)
        x->at_end = true;
    return true;
}

// Where the use splits at t: its (u,v) point, its 3D point on the edge, the other use's
// parameter; false after the message.
bool locate_split(GCO_Block* block, int face_id, int entry, double t, const Seam_Lines& s,
                  Split_Target* x)
{
    GCO_Face* f = block_face(block, face_id);
    GCO_Pcurve* C = curve_at(f, entry);
    if (eval_pcurve_pts_derivs(C, 1, &t, 0, x->uv) != 0) {
        print_error_message("Error in evaluation of edge curve split point\n");
        return false;
    }
    if (C->rational)
        snap_split_point_rational(C, &t, x->uv, s.d, s.lines);
    else
        snap_split_point_to_line(x->uv, s.d, s.lines);
    const int E = f->edgeptr[entry];
    const auto* e = static_cast<const GCO_Edge*>(block_record(block, E, GCO_EDGE));
    if (E <= 0 || e == nullptr) return true;
    double S[3], dist = 0.0;
    // The path goes from (u,v) to the surface point S, then to the curve point P with its
    // parameter w. P rather than S becomes the new vertex, so that it lies on the curve that is
    // split there.
    if (eval_surface_pts(block->gco_data, f->surfid, 1, x->uv, S) != 0) {
        print_error_message("Error in evaluation of edge curve surface point\n");
        return false;
    }
    if (face_split_diags) print_info_message("xyz %f %f %f\n", S[0], S[1], S[2]);
    if (project_point_to_curve_tol(block->gco_data, e->curvid, S, 1e-9, x->P, &x->w, &dist) != 0) {
        print_error_message("Error in evaluation of geometry curve split point\n");
        return false;
    }
    if (face_split_diags)
        print_info_message("cp %f dist %f nxyz %f %f %f\n", x->w, dist, x->P[0], x->P[1], x->P[2]);
    double t0 = 0.0, t1 = 1.0;
    curve_param_range(block->gco_data, e->curvid, &t0, &t1);
    const double r = std::fabs(t1 - t0);
    // A closed curve: a parameter found a period away is brought into the range.
    const int type = block_entity_type(block, e->curvid);
    const bool closed =
        (type == GCO_CONIC && std::fabs(r - 2 * M_PI) < 1e-9) ||
        (type == GCO_PCURVE &&
         static_cast<const GCO_Pcurve*>(block->gco_data[e->curvid].entity)->closed != 0);
    // A full circle from 0 to 2 pi with w = -0.1 is moved to about 6.183. One period is added or
    // taken off, and w and P are replaced together so that they stay a pair.
    if (closed && (x->w < t0 || x->w > t1)) {
        const double w = x->w < t0 ? x->w + r : x->w - r;
        double Q[3];
        if (eval_curve_pts(block->gco_data, e->curvid, 1, &w, 0, Q) == 0) {
            x->w = w;
            std::copy(Q, Q + 3, x->P);
            if (face_split_diags)
                print_info_message("cpe %f  nxyz %f %f %f\n", w, Q[0], Q[1], Q[2]);
        }
    }
    x->at_end = std::fabs(x->w - t0) <= 1e-6 * r || std::fabs(t1 - x->w) <= 1e-6 * r;
    double a, b;
    pcurve_param_range(C, &a, &b);
    if (t >= b - 1e-6 * r) x->at_end = true;
    // An edge whose face count is not two has no partner use to look for; other_entry stays -1 and
    // apply_seam_edge_splits stops after the edge itself.
    return e->nface != 2 || locate_other_use(block, face_id, entry, e, x);
}

void shift_in(GCO_Pcurve* pc, const Seam_Lines& s)
{
    shift_pcurve_into_period(pc, s.lo, s.hi, s.tol, s.d);
}

// A split at an end: the curve's end and its neighbour's moved onto the snapped point.
void meet_at_line(GCO_Face* f, int d0, int n, int entry, double t, const double* uv,
                  const Seam_Lines& s)
{
    GCO_Pcurve* C = curve_at(f, entry);
    double a, b;
    pcurve_param_range(C, &a, &b);
    const int c = s.d == 1 ? 0 : 1;
    int end = -1, neighbour = -1, their_end = -1;
    // Within 5 percent of the range from the start, it is the previous use's end that meets this
    // curve; near the far end it is the next use's start. Anywhere in between, end stays -1 and
    // nothing is moved.
    if (std::fabs(t - a) <= 0.05 * std::fabs(b - a)) {
        end = 0, neighbour = d0 + (entry - d0 + n - 1) % n, their_end = 1;
    } else if (std::fabs(b - t) <= 0.05 * std::fabs(b - a)) {
        end = 1, neighbour = d0 + (entry - d0 + 1) % n, their_end = 0;
    }
    if (end < 0) return;
    // (u, v, 0): the end mover takes three coordinates.
    const double point[3] = {uv[0], uv[1], 0.0};
    move_pcurve_end_point(C, end, point);
    shift_in(C, s);
    GCO_Pcurve* N = curve_at(f, neighbour);
    if (N == nullptr || N == C) return;
    const int k = their_end == 0 ? 0 : N->npoints - 1;
    const double x = N->points[4 * k + c] + (c == 0 ? N->origin.x : N->origin.y);
    // The neighbour may lie a period away from this curve. With P = 1, a point at 1 and a
    // neighbour's end at 0.001, offset -P fits and the end goes to 0, not across the whole period
    // to 1. If no offset comes within 0.05 P, the end is left where it is.
    for (double offset : {0.0, s.P, -s.P}) {
        if (std::fabs(x - (point[c] + offset)) > 0.05 * s.P) continue;
        double q[3] = {point[0], point[1], 0.0};
        q[c] += offset;
        move_pcurve_end_point(N, their_end, q);
        break;
    }
    shift_in(N, s);
}

// The splits of one use, from the largest parameter down. -1 after the message.
int apply_seam_edge_splits(GCO_Block* block, int face_id, int* num_ents, const Seam_Lines& s,
                           std::vector<double> params, int domain, int entry)
{
    // Each split leaves the lower part at entry and puts the upper part at entry + 1. Going down,
    // the parameters still to come therefore lie on the curve that stays at entry. A failure
    // returns -1 with the splits already made left in place.
    for (int i = static_cast<int>(params.size()) - 1; i >= 0; --i) {
        Split_Target x;
        if (!locate_split(block, face_id, entry, params[i], s, &x)) return -1;
        GCO_Face* f = block_face(block, face_id);
        const int d0 = face_domain_start(f, domain), n = f->nedges[domain];
        if (x.at_end) {
            meet_at_line(f, d0, n, entry, params[i], x.uv, s);
            continue;
        }
        const int E = f->edgeptr[entry];
        const auto* e = static_cast<const GCO_Edge*>(block_record(block, E, GCO_EDGE));
        // Free slots past the count: N becomes the new edge, N + 1 the new vertex and N + 2 the
        // new curve. The count is raised only once all three are filled.
        const int N = *num_ents;
        if (E > 0 && room_for_slots(block, N, 3) != 0) return -1;
        // The edge's curve as it was, put back when the edge cannot follow its split.
        GCO_Data saved_curve{};
        if (E > 0 && e != nullptr && copy_gco_slot(block->gco_data[e->curvid], &saved_curve) != 0)
            return -1;
        f = block_face(block, face_id);
        if (split_face_edge_uv_curve(block, face_id, domain, entry, params[i], E > 0 ? N : E) !=
            0) {
            print_error_message("Failure in splitting of face edge\n");
            release_gco_slot(&saved_curve);
            return -1;
        }
        f = block_face(block, face_id);
        shift_in(curve_at(f, entry + 1), s);
        if (i == 0) shift_in(curve_at(f, entry), s);
        if (E <= 0 || e == nullptr) continue;
        const int curve = e->curvid;
        if (split_curve_at_param(block->gco_data, curve, N + 2, x.w) != 0) {
            print_error_message("Failure in splitting of edge geometry curve\n");
            release_gco_slot(&saved_curve);
            return -1;
        }
        if (face_split_diags)
            print_info_message("Split geometry curve %d, new curve %d\n", curve, N + 2);
        // Half of a closed spline is open. With the flag left set, locate_split would wrap
        // parameters on it by a period at the next split.
        if (block_entity_type(block, curve) == GCO_PCURVE) {
            static_cast<GCO_Pcurve*>(block->gco_data[curve].entity)->closed = 0;
            static_cast<GCO_Pcurve*>(block->gco_data[N + 2].entity)->closed = 0;
        }
        if (split_edge_entity(block->gco_data, E, N + 2, Vec3{x.P[0], x.P[1], x.P[2]}, N, N + 1,
                              block->max_ents) != 0) {
            // The new curve lies past the count: freed here or never; the edge keeps its whole
            // curve, which its other faces still use.
            empty_slot(block, N + 2);
            free_gco_entity(block->gco_data, curve);
            block->gco_data[curve].entity = saved_curve.entity;
            saved_curve.entity = nullptr;
            // Ownership of the saved curve has passed to the slot; the pointer was cleared first
            // so that this release does not free it.
            release_gco_slot(&saved_curve);
            return -1;
        }
        release_gco_slot(&saved_curve);
        count_slots(block, num_ents, 3);
        if (face_split_diags)
            print_info_message("Split edge entity %d, new edge %d, new vert %d\n", E, N, N + 1);
        if (x.other_entry < 0) continue;
        int other = x.other_entry;
        // The split at entry has pushed later uses of this face up by one: with entry 3, the other
        // use at 7 is now at 8.
        if (x.other_face == face_id && other > entry) ++other;
        const GCO_Face* o = block_face(block, x.other_face);
        const bool sorted = o != nullptr && other < face_entry_total(o) && o->edgeptr[other] == E;
        if (split_face_edge_uv_curve(block, x.other_face, x.other_domain, other, x.s2, N) != 0) {
            print_error_message("Failure in splitting of seam edge face\n");
            if (!sorted) print_error_message("Shared edge curve sorting problem\n");
            return -1;
        }
        if (check_split_edge_closure(block, x.other_face, other) != 0) return -1;
        if (face_split_diags) print_face(block_face(block, x.other_face));
    }
    return 0;
}

} // namespace

// Visits the uses in turn: control points near a line are snapped, the curve is shifted into the
// period, and if it then meets a line, use_split_params collects the parameters and
// apply_seam_edge_splits cuts there. num_ents is the caller's entity count and grows by three for
// each split of a real edge. Returns 0 also when there is nothing to split, and -1 for a missing
// face, a bad direction, an empty period or a failed split.
int split_face_edges_at_seam_lines(GCO_Block* block, int face_id, int* num_ents, int direction,
                                   const UvBox& box)
{
    GCO_Face* f = block_face(block, face_id);
    if (f == nullptr || (direction != 1 && direction != 2)) return -1;
    Seam_Lines s;
    s.d = direction;
    s.lines = make_split_lines(box);
    s.lo = direction == 1 ? box.umin : box.vmin;
    s.hi = direction == 1 ? box.umax : box.vmax;
    s.mid = 0.5 * (s.lo + s.hi);
    s.P = s.hi - s.lo;
    s.tol = 5e-6 * s.P;
    if (!(s.P > 0.0)) return -1;
    if (face_split_diags) {
        print_face(f);
        print_surface(block->gco_data, f->surfid);
    }
    for (int D = 0; D < block_face(block, face_id)->ndom; ++D)
        for (int i = 0; i < block_face(block, face_id)->nedges[D]; ++i) {
            f = block_face(block, face_id);
            const int d0 = face_domain_start(f, D), n = f->nedges[D], entry = d0 + i;
            GCO_Pcurve* C = curve_at(f, entry);
            if (C == nullptr || C->points == nullptr || C->npoints < 2) continue;
            double m0, m1;
            extent(C, direction, &m0, &m1);
            // The margins reach past the extent, so that lines just beyond it are tried as well:
            // with lo = 0 and P = 1, an extent of 0.1 to 0.95 gives k = 0 and 1.
            const int ka = static_cast<int>((m0 - s.lo - 0.6 * s.P) / s.P);
            const int kb = static_cast<int>((m1 - s.lo + 1.1 * s.P) / s.P);
            for (int k = ka; k < kb; ++k)
                for (double L : {s.lo, s.mid, s.hi})
                    snap_pcurve_points_to_line(C, L + k * s.P, 4 * s.tol, direction);
            shift_in(C, s);
            int any = 0;
            for (double L : {s.lo, s.mid, s.hi}) {
                int touches = 0;
                pcurve_touches_line(C, L, direction, &touches);
                any |= touches;
            }
            if (!any) continue;
            const std::vector<double> params = use_split_params(f, entry, d0, n, s);
            if (params.empty()) continue;
            const int before = block_face(block, face_id)->nedges[D];
            if (apply_seam_edge_splits(block, face_id, num_ents, s, params, D, entry) != 0)
                return -1;
            i += block_face(block, face_id)->nedges[D] - before; // the inserted uses are done
        }
    return 0;
}
