/*
 * Cuts edges that run through a collapsed point of their face's surface, and cuts a domain's lone
 * edge into two. For the first job decide_split measures one edge use against one point and fills
 * a Split_Point, which make_degenerate_split then applies to the curve, this face's entry, the
 * edge entity and the other face, in that order. Degenerate_Walk carries the surface's side codes
 * and box through these steps. The single-edge job keeps copies of the curve and the face so that
 * a failure can put them back. Both jobs take three slots from *num_ents and advance it after the
 * edge entity is split.
 */
#include "geometry/face_split/degenerate_edge_splits.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_length.h"
#include "geometry/edge_curves/face_edge_data.h"
#include "geometry/face_split/edge_split_points.h"
#include "geometry/face_split/face_splits.h"
#include "geometry/face_split/split_slots.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/degenerate_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/surface_eval.h"
#include "geometry/surfaces/projection/surface_projection.h"
#include "geometry/topology/entity_list_copy.h"
#include "geometry/topology/face_access.h"
#include "maths/vecmath.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Guards a curve id read from an edge before the curve routines get it, since those index the
// slots directly by that id.
bool curve_kind(const GCO_Block* block, int id)
{
    const int t = block_entity_type(block, id);
    return t == GCO_CONIC || t == GCO_STRING || t == GCO_PCURVE;
}

// Lengths here are divided by this factor: with units_factor 1000 the 0.05 capture distance
// becomes 0.00005. A zero or negative setting counts as 1, so the division stays defined and
// tolerances stay positive.
double uf()
{
    return units_factor > 0.0 ? units_factor : 1.0;
}

// The tolerance scales with the range: for 0 to 2 a parameter within 2e-6 of either limit, or
// beyond it, counts as an end.
bool near_end(double s, double a, double b)
{
    const double e = 1e-6 * std::fabs(b - a);
    return std::fabs(s - a) <= e || std::fabs(b - s) <= e;
}

} // namespace

int check_degenerate_split_sides(GCO_Data* slots, int surface_id, int curve_id, double w, double t0,
                                 double t1, int ucode, int vcode, const UvBox& box)
{
    // The samples sit a tenth of the range from w, or halfway to the limit when w is within a
    // fifth of it, so they never leave the curve. On 0 to 1, w = 0.5 gives 0.4 and 0.6; w = 0.1
    // gives 0.05 and 0.2.
    const double r = 0.2 * (t1 - t0), h = 0.1 * (t1 - t0);
    const double params[2] = {w - t0 < r ? 0.5 * (t0 + w) : w - h,
                              t1 - w < r ? 0.5 * (t1 + w) : w + h};
    double pts[6];
    if (eval_curve_pts(slots, curve_id, 2, params, 0, pts) != 0) return -1;
    const double du = 1e-6 * (box.umax - box.umin), dv = 1e-6 * (box.vmax - box.vmin);
    for (int k = 0; k < 2; ++k) {
        double on[9], uv[2]; // the projection writes the point and its two derivatives
        if (project_point_to_surface(pts + 3 * k, slots, surface_id, 1e-4 / uf(), 0, 0, on, uv) !=
            0)
            return -1;
        // The margin of a millionth of the box absorbs projection rounding at the border; a sample
        // further out means the curve leaves the surface's range next to w.
        if (uv[0] < box.umin - du || uv[0] > box.umax + du || uv[1] < box.vmin - dv ||
            uv[1] > box.vmax + dv)
            return -1;
        // A sample that still lies on a collapsed side shows that the curve has not moved off the
        // degenerate point there, so w is no genuine crossing.
        if ((low_side_degenerate(ucode) && std::fabs(uv[0] - box.umin) <= du) ||
            (high_side_degenerate(ucode) && std::fabs(uv[0] - box.umax) <= du) ||
            (low_side_degenerate(vcode) && std::fabs(uv[1] - box.vmin) <= dv) ||
            (high_side_degenerate(vcode) && std::fabs(uv[1] - box.vmax) <= dv))
            return -1;
    }
    return 0;
}

int find_other_face_edge_use(GCO_Block* block, int face_id, int entry, int* other_face,
                             int* other_entry, int* other_domain)
{
    *other_entry = -1;
    const GCO_Face* f = block_face(block, face_id);
    if (f == nullptr || entry < 0 || entry >= face_entry_total(f)) return -1;
    const int edge_id = f->edgeptr[entry];
    const auto* e = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (edge_id <= 0 || e == nullptr || e->nface != 2) return -1;
    // An edge can be used twice by one face, as at a seam. Then *other_face equals face_id, and
    // the search must pass over the entry it started from or it would report that entry as its own
    // partner.
    const bool both_here = e->faceid[0] == face_id && e->faceid[1] == face_id;
    *other_face = e->faceid[0] == face_id ? e->faceid[1] : e->faceid[0];
    const GCO_Face* o = block_face(block, *other_face);
    // From here on the result is 0 even when nothing is found, so callers have to test
    // *other_entry as well.
    if (o == nullptr) return 0;
    for (int k = 0; k < face_entry_total(o); ++k) {
        if (o->edgeptr[k] != edge_id || (both_here && k == entry)) continue;
        int pos = 0;
        if (!face_entry_domain(o, k, other_domain, &pos)) return 0;
        *other_entry = k;
        return 0;
    }
    return 0;
}

namespace {

// What stays fixed while one face is walked. num_ents is the caller's counter, so a split made
// through this struct is visible to the caller at once.
struct Degenerate_Walk {
    GCO_Block* block;
    int face_id;
    int surfid;
    int ucode, vcode;
    UvBox box;
    int* num_ents;
};

// A null-geometry neighbour forbids the split unless the vertex there lies away from P (only
// allowed where a direction degenerates at both sides).
bool neighbours_allow(const Degenerate_Walk& w, const GCO_Face* f, int d, int pos,
                      const GCO_Edge* e, const double* P)
{
    const int start = face_domain_start(f, d), n = f->nedges[d];
    const int entry = start + pos;
    const bool along = f->direction[entry] >= 1;
    // Neighbours wrap round within the domain: with n = 4 and pos = 0, the previous entry is 3 and
    // the next is 1.
    const int prev = start + (pos + n - 1) % n, next = start + (pos + 1) % n;
    const bool both = w.ucode == UV_SIDE_BOTH || w.vcode == UV_SIDE_BOTH;
    for (int side = 0; side < 2; ++side) {
        if (f->edgeptr[side == 0 ? prev : next] != 0) continue;
        if (!both) return false;
        // An edge used against its direction meets its previous neighbour at its second vertex, so
        // the index follows both the side and the sense: previous with forward use gives
        // vertid[0], previous with reversed use gives vertid[1].
        const int vid = e->vertid[(side == 0) == along ? 0 : 1];
        const auto* v = static_cast<const GCO_Vertex*>(block_record(w.block, vid, GCO_VERTEX));
        if (v == nullptr) return false;
        const double org[3] = {v->org.x, v->org.y, v->org.z};
        if (distance3(org, P) < 0.05 / uf()) return false;
    }
    return true;
}

// The outcome of decide_split. X is the edge curve's own point nearest the degenerate point, w its
// parameter on that curve, s the matching parameter on this face's (u,v) curve and s2 that on the
// other face's. An other_entry of -1 means no second use was found.
struct Split_Point {
    double X[3];
    double w = 0.0, s = 0.0, s2 = 0.0;
    int other_face = -1, other_entry = -1, other_domain = -1;
    bool two_faces = false;
};

// Whether the use at (d, pos) is to be split at P; -1 on a failure that fails the face.
int decide_split(const Degenerate_Walk& w, int d, int pos, const double* P, Split_Point* sp)
{
    GCO_Data* slots = w.block->gco_data;
    const GCO_Face* f = block_face(w.block, w.face_id);
    const int entry = face_domain_start(f, d) + pos;
    const auto* e =
        static_cast<const GCO_Edge*>(block_record(w.block, f->edgeptr[entry], GCO_EDGE));
    // A missing edge or a bad curve id fails the whole face, while the geometric tests below
    // merely leave this edge unsplit.
    if (e == nullptr || !curve_kind(w.block, e->curvid)) return -1;
    const int C = e->curvid;
    double len = 0.0;
    if (curve_length(slots, C, &len) != 0) {
        print_error_message("Error in evaluation of curve %d length for edge split\n", C);
        return -1;
    }
    double dist = 0.0;
    // Written as a negated less-than so that a NaN distance is also refused.
    if (project_point_to_curve(slots, C, P, sp->X, &sp->w, &dist) != 0 || !(dist < 0.05 / uf()))
        return 0;
    double t0, t1;
    if (curve_param_range(slots, C, &t0, &t1) != 0 || !(t1 > t0)) return 0;
    if (!(sp->w - t0 > 1e-4 && t1 - sp->w > 1e-4)) return 0;
    // The parameter test alone would let tiny pieces through, so each piece's length is estimated
    // by its share of the range. With length 2, range 0 to 1 and w = 0.0004, the first piece is
    // 0.0008, under the 0.001 limit at a units factor of 1, and no split is made.
    if (len * (sp->w - t0) / (t1 - t0) <= 0.001 / uf() ||
        len * (t1 - sp->w) / (t1 - t0) <= 0.001 / uf())
        return 0;
    // The verdict is kept rather than returned, because an evaluation failure further down must
    // still fail the face.
    bool ok = check_degenerate_split_sides(slots, w.surfid, C, sp->w, t0, t1, w.ucode, w.vcode,
                                           w.box) == 0;
    GCO_Pcurve* uv = f->edgecurve ? f->edgecurve[entry] : nullptr;
    if (uv != nullptr) {
        if (eval_face_edge_points(slots, w.surfid, uv, sp->X, &sp->s) != 0) {
            print_error_message("Error in normal processing for edge split\n");
            return -1;
        }
        double a, b;
        pcurve_param_range(uv, &a, &b);
        // w is inside the edge curve, so a (u,v) parameter at an end is a poor match, and the same
        // fraction of the range is used instead: w = 1 on 0 to 4 gives N = 0.25, hence s = 0.5 on
        // 0 to 2. Fractions below 0.02 or above 0.99 are refused.
        if (near_end(sp->s, a, b)) {
            const double N = (sp->w - t0) / (t1 - t0);
            if (N < 0.02 || N > 0.99)
                ok = false;
            else
                sp->s = a + N * (b - a);
        }
    }
    sp->two_faces = e->nface == 2;
    if (find_other_face_edge_use(w.block, w.face_id, entry, &sp->other_face, &sp->other_entry,
                                 &sp->other_domain) == 0 &&
        sp->other_entry >= 0) {
        const GCO_Face* o = block_face(w.block, sp->other_face);
        GCO_Pcurve* ouv = o->edgecurve ? o->edgecurve[sp->other_entry] : nullptr;
        if (ouv != nullptr) {
            if (eval_face_edge_points(slots, block_face(w.block, sp->other_face)->surfid, ouv,
                                      sp->X, &sp->s2) != 0) {
                print_error_message("Error in normal processing for edge2 split\n");
                return -1;
            }
            double a, b;
            pcurve_param_range(ouv, &a, &b);
            // The other face gets no proportional substitute: an end parameter there leaves the
            // edge whole.
            if (near_end(sp->s2, a, b)) return 0;
        }
    }
    if (!neighbours_allow(w, f, d, pos, e, P)) return 0;
    return ok ? 1 : 0;
}

// The split itself at slots V, V + 1, V + 2; -1 after its message.
int make_degenerate_split(const Degenerate_Walk& w, int d, int pos, const Split_Point& sp)
{
    // V becomes the new edge, V + 1 the curve's second part and V + 2 the new vertex. The
    // single-edge split below swaps the roles of V and V + 1.
    const int V = *w.num_ents;
    if (room_for_slots(w.block, V, 3) != 0) return -1;
    GCO_Face* f = block_face(w.block, w.face_id);
    const int entry = face_domain_start(f, d) + pos;
    const int edge_id = f->edgeptr[entry];
    const int C = static_cast<const GCO_Edge*>(block_record(w.block, edge_id, GCO_EDGE))->curvid;
    if (split_curve_at_param(w.block->gco_data, C, V + 1, sp.w) != 0) {
        print_error_message("Error in splitting of sphere edge curve\n");
        return -1;
    }
    if (split_face_edge_uv_curve(w.block, w.face_id, d, entry, sp.s, V) != 0) {
        print_error_message("Error in edge split process\n");
        return -1;
    }
    const Vec3 X{sp.X[0], sp.X[1], sp.X[2]};
    if (split_edge_entity(w.block->gco_data, edge_id, V + 1, X, V, V + 2, w.block->max_ents) != 0)
        return -1;
    // The counter moves once the edge entity exists, so an earlier failure leaves it unchanged. A
    // failure in the other face comes after this and leaves the three slots counted.
    count_slots(w.block, w.num_ents, 3);
    if (!sp.two_faces) return 0;
    // An unmatched second use is reported but does not fail the face; the split on this side
    // stands.
    if (sp.other_entry < 0) {
        print_error_message("Normal at split %f %f %f\n", sp.X[0], sp.X[1], sp.X[2]);
        print_error_message("Error in processing for sphere edge split - cannot match edge %d\n",
                            edge_id);
        return 0;
    }
    int other = sp.other_entry;
    // Splitting this use put one more entry into the face, so a second use behind it has moved up
    // by one: with entry 2, a partner found at 5 is now at 6.
    if (sp.other_face == w.face_id && other > entry) ++other;
    if (split_face_edge_uv_curve(w.block, sp.other_face, sp.other_domain, other, sp.s2, V) != 0) {
        print_error_message("Error in edge split process\n");
        return -1;
    }
    return 0;
}

// The surface points at the degenerate sides; false after the message.
bool degenerate_points(const Degenerate_Walk& w, std::vector<std::vector<double>>* points)
{
    // The u and v codes are merged because the corner (umin, vmin) lies on both low sides and
    // (umax, vmax) on both high sides. A collapsed side is one point in space, so any (u,v) on it
    // will do, and at most two points result.
    const bool low = low_side_degenerate(w.ucode) || low_side_degenerate(w.vcode);
    const bool high = high_side_degenerate(w.ucode) || high_side_degenerate(w.vcode);
    const double corners[2][2] = {{w.box.umin, w.box.vmin}, {w.box.umax, w.box.vmax}};
    for (int c = 0; c < 2; ++c) {
        if (!(c == 0 ? low : high)) continue;
        std::vector<double> P(3);
        if (eval_surface_pts(w.block->gco_data, w.surfid, 1, corners[c], P.data()) != 0) {
            print_error_message("Error in evaluation of degenerate surface %d for edge split\n",
                                w.surfid);
            return false;
        }
        points->push_back(P);
    }
    return true;
}

} // namespace

// Returns 0 when nothing is degenerate or the walk is complete, and -1 at the first failure;
// splits made before that failure stay in the block.
int split_edges_at_degeneracy(int face_id, GCO_Block* block, int* num_ents)
{
    const GCO_Face* f = block_face(block, face_id);
    if (f == nullptr || num_ents == nullptr || block_entity_type(block, f->surfid) < 0) return -1;
    Degenerate_Walk w{block, face_id, f->surfid, 0, 0, UvBox{}, num_ents};
    surface_degenerate_flags_default(block->gco_data, w.surfid, &w.ucode, &w.vcode, &w.box);
    if (w.ucode == UV_SIDE_NONE && w.vcode == UV_SIDE_NONE) return 0;
    std::vector<std::vector<double>> points;
    if (!degenerate_points(w, &points)) return -1;
    for (const auto& P : points)
        for (int d = 0; d < block_face(block, face_id)->ndom; ++d)
            for (int pos = 0; pos < block_face(block, face_id)->nedges[d]; ++pos) {
                // The face and its counts are fetched anew at each step, because a split adds an
                // entry. The added piece is visited next, but it ends at the degenerate point, so
                // the end tests in decide_split turn it down.
                const GCO_Face* g = block_face(block, face_id);
                // Entries without an edge stand for a degenerate side and have no curve to split.
                if (g->edgeptr[face_domain_start(g, d) + pos] <= 0) continue;
                Split_Point sp;
                const int decided = decide_split(w, d, pos, P.data(), &sp);
                if (decided < 0) return -1;
                if (decided == 1 && make_degenerate_split(w, d, pos, sp) != 0) return -1;
            }
    return 0;
}

namespace {

// The parameter on this face's (u,v) curve at X; false after the message.
bool single_edge_param(GCO_Block* block, int surfid, GCO_Pcurve* uv, const double* X, double* t)
{
    *t = 0.5;
    if (uv == nullptr) return true;
    if (eval_face_edge_points(block->gco_data, surfid, uv, X, t) == 0) return true;
    *t = 0.5;
    double q[3], S[3];
    const double half = 0.5;
    // When X cannot be located on the (u,v) curve, its midpoint is accepted if the surface point
    // there is within 1e-5 of X. This suits a halved edge whose (u,v) curve runs evenly with it.
    if (eval_pcurve_pts(uv, 1, &half, 1, q) == 0 &&
        eval_surface_pts(block->gco_data, surfid, 1, q, S) == 0 && distance3(S, X) < 1e-5)
        return true;
    print_error_message("Error in evaluation of single edge split point\n");
    return false;
}

// The other face's use split at X with edge V + 1; false after the message.
bool split_other_single_use(GCO_Block* block, int face_id, const GCO_Edge* e, int edge_id,
                            const double* X, int new_edge)
{
    if (e->nface != 2) return true;
    const int of = e->faceid[0] == face_id ? e->faceid[1] : e->faceid[0];
    const GCO_Face* o = block_face(block, of);
    // A face record or entry that cannot be found counts as nothing to do, so this face's split
    // still goes ahead.
    if (o == nullptr) return true;
    for (int k = 0; k < face_entry_total(o); ++k) {
        if (o->edgeptr[k] != edge_id || (of == face_id && o->edgeptr[k] == new_edge)) continue;
        int dom = 0, pos = 0;
        if (!face_entry_domain(o, k, &dom, &pos)) return true;
        double t2 = 0.0;
        GCO_Pcurve* uv = o->edgecurve ? o->edgecurve[k] : nullptr;
        if (uv != nullptr) {
            if (eval_face_edge_points(block->gco_data, o->surfid, uv, X, &t2) != 0) {
                print_error_message("Error in evaluation of single edge split point");
                return false;
            }
            double a, b;
            pcurve_param_range(uv, &a, &b);
            // A parameter outside the range is brought back by one range length, as fits a closed
            // curve: on 0 to 1, -0.1 becomes 0.9.
            if (t2 < a) t2 += b - a;
            if (t2 > b) t2 -= b - a;
        }
        if (split_face_edge_uv_curve(block, of, dom, k, t2, new_edge) != 0) {
            print_error_message("Failure in splitting of single edge face\n");
            return false;
        }
        return true;
    }
    return true;
}

// Splits the single-edge domain d; 0, or -1 with the slots emptied and the face restored.
int split_one_single_edge(GCO_Block* block, int face_id, int d, int* num_ents)
{
    const int V = *num_ents;
    if (room_for_slots(block, V, 3) != 0) return -1;
    GCO_Face* f = block_face(block, face_id);
    const int entry = face_domain_start(f, d);
    const int edge_id = f->edgeptr[entry];
    const auto* e = static_cast<const GCO_Edge*>(block_record(block, edge_id, GCO_EDGE));
    if (e == nullptr || !curve_kind(block, e->curvid)) return -1;
    // The curve as it was, for a failure after it is halved.
    GCO_Data saved_curve{};
    // The copy has to be taken before the halving, which changes the curve in its own slot.
    if (copy_gco_slot(block->gco_data[e->curvid], &saved_curve) != 0) return -1;
    if (split_curve_in_two(block->gco_data, e->curvid, V) != 0) {
        print_error_message("Error in curve division for single edge domain");
        release_gco_slot(&saved_curve);
        return -1;
    }
    const int curve_id = e->curvid;
    // From here a failure empties the three slots and puts the face back as it was.
    GCO_Face* saved = copy_face(&f);
    auto fail = [&](const char* message) {
        if (message != nullptr) print_error_message("%s", message);
        if (saved != nullptr) {
            GCO_Face* now = block_face(block, face_id);
            // The saved face takes over the slot before the present one is freed, so the slot
            // never points at released memory. From then on the block owns the saved record.
            block->gco_data[face_id].entity = saved;
            free_face(&now);
        }
        // Emptying covers all three slots whichever step failed; *num_ents has not moved yet, so
        // the next split can take them again.
        for (int k = 0; k < 3; ++k) empty_slot(block, V + k);
        free_gco_entity(block->gco_data, curve_id);
        block->gco_data[curve_id].entity = saved_curve.entity;
        // The block now owns this entity; clearing the pointer keeps the release below from
        // freeing it as well.
        saved_curve.entity = nullptr;
        release_gco_slot(&saved_curve);
        return -1;
    };
    if (saved == nullptr) return fail(nullptr);
    double X[3];
    const double one = 1.0;
    // Evaluated after the halving, so the end of the shortened curve is the point where the two
    // halves meet. The (u,v) splits and the new vertex share this X.
    if (eval_curve_pts(block->gco_data, e->curvid, 1, &one, 1, X) != 0)
        return fail("Error in evaluation of single edge curve \n");
    double t = 0.5;
    if (!single_edge_param(block, f->surfid, f->edgecurve ? f->edgecurve[entry] : nullptr, X, &t))
        return fail(nullptr);
    if (split_face_edge_uv_curve(block, face_id, d, entry, t, V + 1) != 0)
        return fail("Failure in splitting of face single edge\n");
    if (!split_other_single_use(block, face_id, e, edge_id, X, V + 1)) return fail(nullptr);
    // Here the curve's second half is V and the new edge V + 1, matching the ids already written
    // into the faces by the steps above.
    if (split_edge_entity(block->gco_data, edge_id, V, Vec3{X[0], X[1], X[2]}, V + 1, V + 2,
                          block->max_ents) != 0)
        return fail(nullptr);
    // Once the edge entity is split there is nothing left to undo, so both copies are dropped and
    // only now are the slots counted.
    free_face(&saved);
    release_gco_slot(&saved_curve);
    count_slots(block, num_ents, 3);
    return 0;
}

} // namespace

int split_single_edge_face(GCO_Block* block, int face_id, int* num_ents)
{
    const GCO_Face* f = block_face(block, face_id);
    if (f == nullptr || num_ents == nullptr) return -1;
    for (int d = 0; d < block_face(block, face_id)->ndom; ++d) {
        const GCO_Face* g = block_face(block, face_id);
        // Domains with several edges, or whose one entry has no edge, are passed over. A domain
        // just split holds two entries and would not qualify again.
        if (g->nedges[d] != 1 || g->edgeptr[face_domain_start(g, d)] <= 0) continue;
        if (split_one_single_edge(block, face_id, d, num_ents) != 0) return -1;
    }
    return 0;
}
