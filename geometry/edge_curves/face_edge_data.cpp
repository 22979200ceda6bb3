/*
 * Makes and edits the (u, v) curves that a face keeps for its loop entries. The four generators
 * differ only in the Pass they hand to run_face_pass, which handles edges and vertex loops first,
 * then degenerate entries, and last the periodic shift. Failures show in the return value and, for
 * entries left without a usable curve, as a mark in the face's slot. The editing functions keep
 * edgeptr, direction and edgecurve in step, since one face-wide index addresses all three.
 * Simplification replaces a surface record, turns the face where the normal flipped, and builds
 * its curves again.
 */
#include "geometry/edge_curves/face_edge_data.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "gco/store/curve_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/edge_curves/edge_curve_fits.h"
#include "geometry/edge_curves/edge_curves.h"
#include "geometry/edge_curves/surface_settings.h"
#include "geometry/splines/pcurve_eval.h"
#include "geometry/surfaces/edits/psurface_sides.h"
#include "geometry/surfaces/surface_box.h"
#include "geometry/surfaces/conversion/surface_convert.h"
#include "geometry/topology/face_access.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr int32_t kFaceRegenerating = -9998;

// full and alternate try their builder, then a snapping retry, then perhaps a forced fit.
// regenerate and simple use the knot builder alone, and simple passes over entries that already
// have a curve.
enum class Method { full, alternate, regenerate, simple };

// What one run over a face needs. tol matters to the full method only, and snap only to the retry
// of full and alternate, so the other methods pass 0. report silences messages, never the failure
// marks.
struct Pass {
    Method method;
    double tol;
    double snap;
    bool report;
};

double snap_tolerance()
{
    // The snap distance is 0.01 divided by the units factor: a factor of 10 gives 0.001. A factor
    // outside the open range 0 to 1000 is ignored.
    return units_factor > 0.0 && units_factor < 1000.0 ? 0.01 / units_factor : 0.01;
}

// The face's curve list, made when missing (the face owns it).
bool ensure_curve_list(GCO_Face* f)
{
    // The zeroed entries mean "no curve yet". A face without entries succeeds with edgecurve still
    // null, so later code must test the list before indexing it.
    const int total = face_entry_total(f);
    if (f->edgecurve || total == 0) return true;
    f->edgecurve = static_cast<GCO_Pcurve**>(std::calloc(total, sizeof(GCO_Pcurve*)));
    return f->edgecurve != nullptr;
}

// The face takes ownership of pc, and the curve it held is freed.
void replace_curve(GCO_Face* f, int k, GCO_Pcurve* pc)
{
    if (f->edgecurve[k]) free_pcurve(&f->edgecurve[k]);
    f->edgecurve[k] = pc;
}

// The builders of one edge entry in the order of the pass; 0 with a curve.
int build_edge_curve(GCO_Block* block, const GCO_Face* f, int k, const Pass& p, GCO_Pcurve** out)
{
    const GCO_Edge* e = static_cast<GCO_Edge*>(block_record(block, f->edgeptr[k], GCO_EDGE));
    if (!e) return -1;
    const int surf = f->surfid, curve = e->curvid, dir = f->direction[k];
    double ends[6];
    *out = nullptr;
    auto attempt = [&](bool alternate) {
        return alternate ? create_edge_curve_alt(block, surf, curve, dir, ends, out)
                         : create_edge_curve(block, surf, curve, dir, p.tol, ends, out);
    };
    if (p.method == Method::regenerate || p.method == Method::simple)
        return create_edge_curve_at_knots(block, surf, curve, dir, ends, out) == 0 && *out ? 0 : -1;
    const bool alt = p.method == Method::alternate;
    if (attempt(alt) == 0 && *out) return 0;
    // The alternate pass carries a tol of 0, so its retry needs a fixed tolerance of its own.
    const double retry_tol = alt ? 5e-5 : p.tol;
    if (create_edge_curve_snap_degenerate(block, surf, curve, dir, p.snap, retry_tol, ends, out) ==
            0 &&
        *out)
        return 0;
    if (make_face_force != 1) return -1;
    // the fitters accept any span while the forced pass runs
    force_fit_now = 1;
    const int rc = attempt(alt);
    // The flag is global, so it is cleared before the result is examined; a return between the two
    // assignments would leave it set for later fits.
    force_fit_now = 0;
    return rc == 0 && *out ? 0 : -1;
}

void mark_failed(GCO_Block* block, int face_id)
{
    block->gco_data[face_id].he_id = GCO_HE_ID_FACE_FAILED;
}

// First pass: edges and vertex loops. Returns the pass result.
int edge_and_vertex_pass(GCO_Block* block, int face_id, GCO_Face* f, const Pass& p)
{
    int result = 0;
    const int total = face_entry_total(f);
    const bool simple = p.method == Method::simple;
    for (int k = 0; k < total; ++k) {
        const int id = f->edgeptr[k];
        // A positive id names an edge, a negative one a vertex, and 0 a degenerate entry, which is
        // left to the second pass.
        if (id == 0 || (simple && f->edgecurve[k])) continue;
        GCO_Pcurve* pc = nullptr;
        if (id > 0) {
            if (build_edge_curve(block, f, k, p, &pc) == 0) {
                replace_curve(f, k, pc);
                continue;
            }
            // The pass result is -1 even when the old curve is kept. Without a mark, run_face_pass
            // still goes on to the periodic shift before it returns that -1.
            result = -1;
            if (f->edgecurve[k] && !simple) continue; // the old curve stays
            if (p.report)
                print_error_message(simple ? "Error in generation of face %d simple edge data\n"
                                           : "Error in generation of face %d edge data\n",
                                    face_id);
            mark_failed(block, face_id);
            continue;
        }
        // INT_MIN has no positive counterpart in an int, so it is refused before the negation.
        if (id != INT_MIN && generate_vertex_loop_data(block, f->surfid, -id, &pc) == 0 && pc) {
            replace_curve(f, k, pc);
            continue;
        }
        // Unlike a failed edge, a failed vertex loop marks the face even if the entry still holds
        // an older curve.
        result = -1;
        if (p.report)
            print_error_message("Error in generation of face %d vertex loop data\n", face_id);
        mark_failed(block, face_id);
    }
    return result;
}

// Second pass: degenerate edges, which may leave the face.
int degenerate_pass(GCO_Block* block, int face_id, GCO_Face* f, const Pass& p)
{
    int result = 0;
    int k = 0;
    // The total is read again on each round because an entry can be removed inside the loop.
    while (k < face_entry_total(f)) {
        int d = 0, pos = 0;
        if (f->edgeptr[k] != 0 || (p.method == Method::simple && f->edgecurve[k]) ||
            !face_entry_domain(f, k, &d, &pos)) {
            ++k;
            continue;
        }
        const int before = face_entry_total(f);
        if (generate_degenerate_edge_data(block, face_id, d, pos, k) != 0) {
            result = -1;
            if (p.report)
                print_error_message("Error in generation of face %d degenerate edge data\n",
                                    face_id);
            mark_failed(block, face_id);
        }
        // After a removal the next entry has moved down to index k, so k stays. With five entries
        // and entry 2 removed, the old entry 3 is now at 2 and would be missed by a step. An
        // unchanged total means a step forward, on failure too, so the loop ends.
        if (face_entry_total(f) == before) ++k;
    }
    return result;
}

void free_face_curves(GCO_Face* f)
{
    // Frees the curves but keeps the list itself, which still belongs to the face.
    const int total = face_entry_total(f);
    for (int k = 0; f->edgecurve && k < total; ++k)
        if (f->edgecurve[k]) free_pcurve(&f->edgecurve[k]);
}

// The face's (u, v) box against its surface's box widened by 1 %.
void mfclt_face_check(GCO_Block* block, int face_id, GCO_Face* f)
{
    int uc = 0, vc = 0;
    UvBox sb{0, 0, 1, 1}, fb{0, 0, 0, 0};
    // If either box cannot be found there is nothing to compare, and the curves stay.
    if (check_surface_closed(block->gco_data, f->surfid, &uc, &vc, &sb) != 0) return;
    if (face_uv_box(f, &fb) != 0) return;
    const double du = 0.01 * (sb.umax - sb.umin), dv = 0.01 * (sb.vmax - sb.vmin);
    if (fb.umin >= sb.umin - du && fb.umax <= sb.umax + du && fb.vmin >= sb.vmin - dv &&
        fb.vmax <= sb.vmax + dv)
        return;
    // For a surface with u from 0 to 10, curves may reach from -0.1 to 10.1. Beyond that all the
    // face's curves are dropped, yet the result of the pass does not change: a caller can receive
    // 0 for a face whose curves were freed here.
    free_face_curves(f);
    print_warn_message("WARNING: Special mfclt check failure for Face gco %d\n", face_id);
}

int run_face_pass(GCO_Block* block, int face_id, const Pass& p)
{
    GCO_Face* f = block_face(block, face_id);
    if (!f) return -1;
    if (!ensure_curve_list(f)) return -1;
    GCO_Data& slot = block->gco_data[face_id];
    // The old mark is replaced before the passes so that the test after them sees only a failure
    // of this run. The full and alternate methods leave an earlier mark as it is.
    if ((p.method == Method::regenerate || p.method == Method::simple) &&
        slot.he_id == GCO_HE_ID_FACE_FAILED)
        slot.he_id = kFaceRegenerating;
    if (p.method == Method::full) {
        // a cached "no degenerate side" is tested again
        GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(block, f->surfid, GCO_PSURFACE));
        if (ps && ps->degenerate_code == 1) ps->degenerate_code = 0;
    }
    int result = edge_and_vertex_pass(block, face_id, f, p);
    if (degenerate_pass(block, face_id, f, p) != 0) result = -1;
    // A marked face returns before the periodic shift and the mfclt check, which therefore do not
    // run on a face with failed entries.
    if (slot.he_id == GCO_HE_ID_FACE_FAILED) return -1;
    shift_face_uv_curves_periodic(f, block);
    if (p.method == Method::full && mfclt_check == 1) mfclt_face_check(block, face_id, f);
    return result;
}

// Entries are swapped within each domain, so the domain starts and nedges stay valid. The three
// arrays move together; edgecurve may be missing.
void reverse_domain_order(GCO_Face* f)
{
    for (int d = 0; d < f->ndom; ++d) {
        const int s = face_domain_start(f, d), n = f->nedges[d];
        for (int i = 0, j = n - 1; i < j; ++i, --j) {
            std::swap(f->edgeptr[s + i], f->edgeptr[s + j]);
            std::swap(f->direction[s + i], f->direction[s + j]);
            if (f->edgecurve) std::swap(f->edgecurve[s + i], f->edgecurve[s + j]);
        }
    }
}

} // namespace

int generate_face_edge_data(GCO_Block* block, int face_id, double tol, int report)
{
    return run_face_pass(block, face_id, Pass{Method::full, tol, snap_tolerance(), report == 1});
}

int generate_face_edge_data_alt(GCO_Block* block, int face_id)
{
    return run_face_pass(block, face_id, Pass{Method::alternate, 0.0, snap_tolerance(), true});
}

int regenerate_face_edge_data(GCO_Block* block, int face_id)
{
    return run_face_pass(block, face_id, Pass{Method::regenerate, 0.0, 0.0, true});
}

int regenerate_face_simple_edge_data(GCO_Block* block, int face_id)
{
    return run_face_pass(block, face_id, Pass{Method::simple, 0.0, 0.0, true});
}

namespace {

// The id a new entry may name: an edge, a slot of the block still empty that the caller fills
// with the edge next, or none (0 or below, as an entry without an edge).
bool usable_new_edge(const GCO_Block* block, int id)
{
    if (id <= 0) return true;
    if (block_record(block, id, GCO_EDGE)) return true;
    if (id >= block->max_ents) return false;
    const GCO_Data& s = block->gco_data[id];
    return !s.header && !s.entity;
}

} // namespace

int split_face_edge_uv_curve(GCO_Block* block, int face_id, int domain, int entry, double t,
                             int new_edge_id)
{
    GCO_Face* f = block_face(block, face_id);
    const int start = face_domain_start(f, domain);
    if (!f || start < 0 || entry < start || entry >= start + f->nedges[domain] ||
        !usable_new_edge(block, new_edge_id) || !ensure_curve_list(f))
        return -1;
    // An entry without a curve can be split as well: both parts stay null and only the ids and
    // directions are divided.
    GCO_Pcurve *head = nullptr, *tail = nullptr;
    if (f->edgecurve[entry]) {
        // both parts are cut from copies, so a failure leaves the entry as it was
        head = copy_pcurve(&f->edgecurve[entry]);
        tail = copy_pcurve(&f->edgecurve[entry]);
        bool ok = head && tail;
        if (ok) {
            // The tail starts at t and the head ends there; each keeps its other limit from the
            // copy. A curve over 0 to 1 split at 0.3 gives a head over 0 to 0.3 and a tail over
            // 0.3 to 1.
            tail->trim = 1;
            tail->extents[0] = t;
            head->trim = 1;
            head->extents[1] = t;
            ok = trim_pcurve(&tail) == 0 && trim_pcurve(&head) == 0 && head && tail;
        }
        if (!ok) {
            if (head) free_pcurve(&head);
            if (tail) free_pcurve(&tail);
            print_error_message("Error in evaluation of face edge split curve\n");
            return -1;
        }
    }
    const int total = face_entry_total(f);
    // Each array is stored in the face as soon as it has grown, because realloc may have released
    // the old block. If a later one fails, the face is still consistent: some arrays have a spare
    // place, and nedges is unchanged.
    int32_t* ep = static_cast<int32_t*>(std::realloc(f->edgeptr, (total + 1) * sizeof(int32_t)));
    if (ep) f->edgeptr = ep;
    int32_t* dr =
        ep ? static_cast<int32_t*>(std::realloc(f->direction, (total + 1) * sizeof(int32_t)))
           : nullptr;
    if (dr) f->direction = dr;
    GCO_Pcurve** cl = dr ? static_cast<GCO_Pcurve**>(
                               std::realloc(f->edgecurve, (total + 1) * sizeof(GCO_Pcurve*)))
                         : nullptr;
    if (!cl) {
        if (head) free_pcurve(&head);
        if (tail) free_pcurve(&tail);
        return -1;
    }
    f->edgecurve = cl;
    // Moving from the top down keeps entries from being overwritten before they are copied. With
    // total 5 and entry 2, 4 goes to 5 and 3 to 4, which frees index 3. Entries of later domains
    // move too, matching their starts once nedges grows.
    for (int k = total; k > entry + 1; --k) {
        f->edgeptr[k] = f->edgeptr[k - 1];
        f->direction[k] = f->direction[k - 1];
        f->edgecurve[k] = f->edgecurve[k - 1];
    }
    f->direction[entry + 1] = f->direction[entry];
    // Old edge 7 and new edge 9 become 7, 9 on a forward entry and 9, 7 on a reversed one. The
    // curves do not follow this choice: the head goes to entry and the tail to entry + 1 in both
    // cases.
    if (f->direction[entry] < 1) {
        // along a reversed edge the new edge comes first
        f->edgeptr[entry + 1] = f->edgeptr[entry];
        f->edgeptr[entry] = new_edge_id;
    } else {
        f->edgeptr[entry + 1] = new_edge_id;
    }
    // The original curve is freed only now, when no step that can fail remains.
    if (head) replace_curve(f, entry, head);
    f->edgecurve[entry + 1] = tail;
    f->nedges[domain] += 1;
    return 0;
}

void reverse_face_sense(GCO_Face* f)
{
    // Nothing is changed unless the arrays are there. A face without domains needs none and just
    // has its dirn negated.
    if (!f || (f->ndom > 0 && (!f->nedges || !f->edgeptr || !f->direction))) return;
    f->dirn = -f->dirn;
    const int total = face_entry_total(f);
    for (int k = 0; k < total; ++k) {
        // The direction, the curve and the order of the entries must all turn together, or the
        // curves would no longer join end to end along the loop.
        f->direction[k] = -f->direction[k];
        if (f->edgecurve && f->edgecurve[k]) reverse_pcurve(&f->edgecurve[k]);
    }
    reverse_domain_order(f);
}

void reverse_face_surface(GCO_Block* block, int face_id)
{
    GCO_Face* f = block_face(block, face_id);
    const int type = f ? block_entity_type(block, f->surfid) : -1;
    if (!f || type < 0) return;
    GCO_Data* slots = block->gco_data;
    UvBox b1{0, 0, 1, 1}, b2{0, 0, 1, 1};
    // The box is needed from both before and after the reversal, since carrying the curves over
    // relates the two ranges. The unit boxes set above are the starting values.
    surface_uv_box(slots, f->surfid, &b1);
    reverse_surface(&slots[f->surfid]);
    surface_uv_box(slots, f->surfid, &b2);
    f->dirn = -f->dirn;
    const int total = face_entry_total(f);
    for (int k = 0; k < total; ++k) {
        f->direction[k] = -f->direction[k];
        // Only curves of real edges are reversed here; those of vertex loops and degenerate
        // entries keep their own run.
        if (f->edgeptr[k] > 0 && f->edgecurve && f->edgecurve[k]) reverse_pcurve(&f->edgecurve[k]);
    }
    reverse_domain_order(f);
    if (!f->edgecurve) return;
    const double w1 = b1.umax - b1.umin, w2 = b2.umax - b2.umin;
    for (int k = 0; k < total; ++k) {
        GCO_Pcurve* pc = f->edgecurve[k];
        if (!pc || !pc->points) continue;
        if (type == GCO_PLANE) {
            // the plane's v axis is negated
            pc->origin.y = -pc->origin.y;
            // The v of a control point is its stored value plus origin.y, so both must change
            // sign.
            for (int i = 0; i < pc->npoints; ++i) pc->points[4 * i + 1] = -pc->points[4 * i + 1];
        } else if (f->edgeptr[k] > 0 && w2 != 0.0) {
            const double s = -w1 / w2;
            pc->origin.x = (pc->origin.x - b1.umin) * s + b2.umax;
            for (int i = 0; i < pc->npoints; ++i) pc->points[4 * i] *= s;
        }
        // Data cached for evaluation was derived from the old points and origin, and would give
        // positions on the surface as it was before.
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

int simplify_psurface_slot(GCO_Block* block, int surface_id, double tol, int* sense)
{
    *sense = 1;
    GCO_Psurface* ps = static_cast<GCO_Psurface*>(block_record(block, surface_id, GCO_PSURFACE));
    GCO_Srev* srev = nullptr;
    // Up to here the slot is untouched, so a surface that is not recognised stays as it was.
    if (!ps || psurface_to_srev(ps, &srev, tol) != 0 || !srev) return 0;
    GCO_Data& slot = block->gco_data[surface_id];
    void* analytic = nullptr;
    int type = 0;
    // The slot still points at the freed record until one of the branches below stores the new
    // one, so nothing may read the slot in between.
    free_psurface(&ps);
    if (srev_to_analytic(srev, tol, &analytic, &type, sense) == 0 && type > 0 && analytic) {
        slot.entity = analytic;
        // The type in the header must change together with the entity, because records are looked
        // up by id and type.
        slot.header->entity_type = static_cast<uint8_t>(type);
        // The analytic record has taken the slot, so the intermediate srev is no longer needed; in
        // the other branch the srev itself becomes the slot's record.
        free_srevolution(&srev);
    } else {
        *sense = 1;
        // The sense is set back to 1 because the attempt that failed may have written to it.
        slot.entity = srev;
        slot.header->entity_type = GCO_SREVOLUTION;
    }
    return 1;
}

namespace {

// The psurface of a face recognised as a srev, then as an analytic surface; true when the slot's
// record was replaced.
bool simplify_surface(GCO_Block* block, GCO_Face* f, double tol)
{
    int sense = 1;
    if (simplify_psurface_slot(block, f->surfid, tol, &sense) == 0) return false;
    if (sense == -1) reverse_face_sense(f);
    return true;
}

} // namespace

int simplify_face_surfaces(GCO_Block* block, int count, double tol)
{
    if (!block || !block->gco_data) return 0;
    // A count larger than the block is cut to the entities it holds.
    const int n = std::min(count, static_cast<int>(block->num_ents));
    for (int s = 0; s < n; ++s) {
        const int type = block_entity_type(block, s);
        // Slots with a negative he_id are passed over along with everything that is not a solid or
        // open solid.
        if (block->gco_data[s].he_id < 0 || (type != GCO_BREP && type != GCO_OPEN_SOLID)) continue;
        const GCO_Brep* b = static_cast<GCO_Brep*>(block->gco_data[s].entity);
        if (!b->faceid || (b->nshells > 0 && !b->nfaces)) continue;
        const size_t faces = brep_face_count(b);
        for (size_t i = 0; i < faces; ++i) {
            const int face_id = b->faceid[i];
            GCO_Face* f = block_face(block, face_id);
            if (!f || !simplify_surface(block, f, tol)) continue;
            // faces without (u, v) curves stay without them
            if (!f->edgecurve || face_entry_total(f) == 0 || !f->edgecurve[0]) continue;
            // The old curves were made in the parameters of the psurface, so they have to be built
            // again on its replacement. A failure is reported and the loop goes on with the next
            // face.
            if (generate_face_edge_data_alt(block, face_id) != 0)
                print_error_message("ERROR : Failure to create uv edges for simplified face %d \n",
                                    face_id);
        }
    }
    return 0;
}

int add_vertex_edge(GCO_Block* block, int vertex_id, int edge_id)
{
    GCO_Vertex* v = static_cast<GCO_Vertex*>(block_record(block, vertex_id, GCO_VERTEX));
    if (!v || v->ncurves < 0) return -1;
    // The count is widened before 1 is added, so the sum cannot overflow an int. A null list is
    // fine, as realloc then allocates. The id is appended as given, and a repeated one is listed
    // twice.
    int32_t* list = static_cast<int32_t*>(
        std::realloc(v->edgelist, (static_cast<size_t>(v->ncurves) + 1) * sizeof(int32_t)));
    if (!list) return -1;
    v->edgelist = list;
    v->edgelist[v->ncurves++] = edge_id;
    return 0;
}

// The sum is twice the signed area between the curve and the u axis: the step from (0, 1) to (2,
// 3) adds 2 * 4 = 8 for a trapezoid of area 4. Around a closed loop it is twice the enclosed area,
// negative when counter-clockwise, so a unit square run that way gives -2.
int pcurve_uv_area(GCO_Pcurve* pc, double* area)
{
    if (!pc || !pc->points || pc->npoints < 1 || !area) return -1;
    double sum = 0.0;
    // Control points describe the whole curve and take no account of trimming or weights, so these
    // curves are evaluated at the quarters of their range instead. The result is that of a
    // four-segment polyline.
    if (pc->trim == 1 || pc->rational) {
        double t0 = 0.0, t1 = 1.0, params[5], P[15];
        pcurve_param_range(pc, &t0, &t1);
        for (int i = 0; i < 5; ++i) params[i] = t0 + (t1 - t0) * i / 4.0;
        if (eval_pcurve_pts(pc, 5, params, 0, P) != 0) return -1;
        for (int i = 1; i < 5; ++i)
            sum += (P[3 * i] - P[3 * i - 3]) * (P[3 * i + 1] + P[3 * i - 2]);
    } else {
        // Points are stored relative to the origin, four doubles each. The u offset cancels in the
        // difference, while the v offset enters once for each of the two points, hence 2 *
        // origin.y. A single point gives 0.
        const double* p = pc->points;
        for (int i = 1; i < pc->npoints; ++i)
            sum += (p[4 * i] - p[4 * i - 4]) * (p[4 * i + 1] + p[4 * i - 3] + 2.0 * pc->origin.y);
    }
    *area = sum;
    return 0;
}
