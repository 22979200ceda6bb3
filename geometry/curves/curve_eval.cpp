/*
 * Evaluates curves of four entity types through one dispatcher, and halves conics, strings and
 * pcurves into a second slot. The public evaluators are thin entries that choose between points
 * and points with derivatives. A composite curve maps each parameter to one member and calls the
 * dispatcher again for it, handing down a linked list of the composite ids already entered so that
 * a cycle ends in failure. Halving copies the whole slot first and then shortens the two records
 * from opposite sides.
 */
#include "geometry/curves/curve_eval.h"

#include <cmath>
#include <cstdlib>

#include "gco/store/attributes.h"
#include "gco/store/gco_header.h"
#include "gco/store/relations.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/curves/curve_eval_chain.h"
#include "geometry/curves/record_conversions.h"
#include "maths/bspline_basis.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"

namespace {

// Returning a section promises at least two points, so callers may read point i + 1 of a segment
// without a further test.
const GCO_String_Section* first_section(const GCO_String* s)
{
    if (!s || s->nsections < 1 || !s->sections) return nullptr;
    const GCO_String_Section* sec = &s->sections[0];
    if (sec->npts < 2 || !sec->points) return nullptr;
    return sec;
}

// A count of zero or less succeeds before the string is looked at.
int eval_string_list(const GCO_String* string, int count, const double* params, int mode,
                     bool derivs, double* out)
{
    if (count <= 0) return 0;
    const GCO_String_Section* sec = first_section(string);
    if (!sec) return -1;
    const int N = sec->npts;
    const double* P = sec->points;
    for (int k = 0; k < count; ++k) {
        double s = mode == 1 ? params[k] * (N - 1) : params[k];
        // The negated test also sends a NaN to segment 0, and large values are caught before the
        // cast, so the conversion to int stays in range. With 4 points, t = 0.5 in mode 1 gives s
        // = 1.5, segment 1 and f = 0.5; s = 3 gives segment 2 with f = 1, the last point itself.
        int i = !(s >= 1) ? 0 : (s >= N - 1 ? N - 2 : (int)s);
        double f = s - i;
        const double* a = P + 3 * i;
        const double* b = a + 3;
        double* o = out + (derivs ? 6 : 3) * k;
        for (int c = 0; c < 3; ++c) {
            o[c] = (1.0 - f) * a[c] + f * b[c];
            // The segment vector is the derivative per unit of s. It is not multiplied by N - 1 in
            // mode 1.
            if (derivs) o[3 + c] = b[c] - a[c];
        }
    }
    return 0;
}

// Walks from the innermost composite curve outwards. The same member may be used twice side by
// side, since only the curves currently being entered are on the list.
bool chain_holds(const Curve_Chain* chain, int id)
{
    for (; chain; chain = chain->up)
        if (chain->id == id) return true;
    return false;
}

int eval_comp_list(GCO_Data* slots, int id, int count, const double* params, int mode, bool derivs,
                   double* out, const Curve_Chain* chain)
{
    const GCO_Comp_crv* cc = (const GCO_Comp_crv*)slots[id].entity;
    if (!cc || cc->ncurves <= 0 || !cc->curve_ids || !cc->directions) return -1;
    if (chain_holds(chain, id)) return -1;
    // The link lives on this call's stack and is valid only while the members below it are
    // evaluated.
    const Curve_Chain here{id, chain};
    const int nc = cc->ncurves;
    for (int k = 0; k < count; ++k) {
        double c = mode == 1 ? params[k] * nc : params[k];
        // Infinity and NaN are refused before the cast to int below. Points for earlier parameters
        // have been written by then.
        if (!std::isfinite(c)) return -1;
        int m;
        double local;
        if (c >= nc) {
            m = nc - 1;
            local = 1.0;
        } else {
            // With 3 members, t = 0.75 gives c = 2.25, so member 2 at 0.25, or at 0.75 when it is
            // reversed. A whole number such as c = 1 belongs to the start of member 1, and a
            // negative c stays on member 0 with a negative local value.
            m = c > 0 ? (int)c : 0;
            local = c - m;
        }
        if (cc->directions[m] == -1) local = 1.0 - local;
        // One parameter is passed at a time because neighbours may fall on different members. A
        // reversed member's derivative is returned as it comes, with its sign unchanged.
        int r = eval_curve_pts_chain(slots, cc->curve_ids[m], 1, &local, 1, derivs,
                                     out + (derivs ? 6 : 3) * k, &here);
        if (r != 0) return -1;
    }
    return 0;
}

} // namespace

// The chain matters to composite curves alone; the public entries pass null, which starts an empty
// list.
int eval_curve_pts_chain(GCO_Data* slots, int id, int count, const double* params, int mode,
                         bool derivs, double* out, const Curve_Chain* chain)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    void* e = slots[id].entity;
    switch (slots[id].header->entity_type) {
    case GCO_CONIC:
        return derivs ? eval_conic_pts_derivs((GCO_Conic*)e, count, params, mode, out)
                      : eval_conic_pts((GCO_Conic*)e, count, params, mode, out);
    case GCO_STRING: return eval_string_list((GCO_String*)e, count, params, mode, derivs, out);
    case GCO_PCURVE:
        return derivs ? eval_pcurve_derivs_by_kind((GCO_Pcurve*)e, count, params, mode, out)
                      : eval_pcurve_pts((GCO_Pcurve*)e, count, params, mode, out);
    case GCO_COMP_CRV: return eval_comp_list(slots, id, count, params, mode, derivs, out, chain);
    default: return -1;
    }
}

int eval_curve_pts(GCO_Data* slots, int id, int count, const double* params, int mode, double* out)
{
    return eval_curve_pts_chain(slots, id, count, params, mode, false, out, nullptr);
}

int eval_curve_pts_derivs(GCO_Data* slots, int id, int count, const double* params, int mode,
                          double* out)
{
    return eval_curve_pts_chain(slots, id, count, params, mode, true, out, nullptr);
}

int eval_string_pts(const GCO_String* string, int count, const double* params, int mode,
                    double* out)
{
    return eval_string_list(string, count, params, mode, false, out);
}

int eval_string_pts_derivs(const GCO_String* string, int count, const double* params, int mode,
                           double* out)
{
    return eval_string_list(string, count, params, mode, true, out);
}

int eval_comp_crv_pts(GCO_Data* slots, int id, int count, const double* params, int mode,
                      double* out)
{
    if (!slots || id < 0 || !slots[id].header || slots[id].header->entity_type != GCO_COMP_CRV)
        return -1;
    return eval_comp_list(slots, id, count, params, mode, false, out, nullptr);
}

int eval_comp_crv_pts_derivs(GCO_Data* slots, int id, int count, const double* params, int mode,
                             double* out)
{
    if (!slots || id < 0 || !slots[id].header || slots[id].header->entity_type != GCO_COMP_CRV)
        return -1;
    return eval_comp_list(slots, id, count, params, mode, true, out, nullptr);
}

namespace {

// Copies the source slot into the empty target slot; the record is copied by
// copy_record. 0 or -1.
template <typename Rec>
int copy_slot(GCO_Data* slots, int id, int target, int type, Rec* (*copy_record)(Rec* const*),
              void (*free_record)(Rec**))
{
    if (!slots || id < 0 || target < 0 || id == target) return -1;
    GCO_Data& src = slots[id];
    GCO_Data& dst = slots[target];
    if (!src.header || !src.entity || src.header->entity_type != type) return -1;
    // Anything already in the target refuses the copy, since overwriting the pointers would lose
    // what they hold.
    if (dst.header || dst.entity || dst.relations || dst.attributes) return -1;
    Rec* const* holder = (Rec* const*)&src.entity;
    Rec* rec = copy_record(holder);
    GCO_Header* hdr = copy_entity_header(&src.header);
    // The record and the header are both made before the target is touched, so a failure of either
    // leaves the target slot empty.
    if (!rec || !hdr) {
        free_entity_header(&hdr);
        if (rec) free_record(&rec);
        return -1;
    }
    dst.entity = rec;
    dst.header = hdr;
    if (check_gco_structure(18, &src.relations) == 0)
        dst.relations = copy_relations(&src.relations);
    if (check_gco_structure(19, &src.attributes) == 0)
        dst.attributes = copy_attributes(&src.attributes);
    dst.he_id = src.he_id;
    return 0;
}

} // namespace

int split_conic_in_two(GCO_Data* slots, int id, int target_id)
{
    if (copy_slot(slots, id, target_id, GCO_CONIC, copy_conic, free_conic) != 0) return -1;
    GCO_Conic* a = (GCO_Conic*)slots[id].entity;
    GCO_Conic* b = (GCO_Conic*)slots[target_id].entity;
    // The copy has to exist before the source is shortened, as it takes its end angle from it. A
    // range of 0 to 2 becomes 0 to 1 in the source and 1 to 2 in the copy.
    const double m = 0.5 * (a->start_angle + a->end_angle);
    a->end_angle = m;
    b->start_angle = m;
    return 0;
}

int split_string_in_two(GCO_Data* slots, int id, int target_id)
{
    if (!slots || id < 0 || !slots[id].entity) return -1;
    const GCO_String* s = (const GCO_String*)slots[id].entity;
    // Checked before copying, so that a string without a usable first segment does not leave the
    // target slot filled.
    if (!first_section(s)) return -1;
    if (copy_slot(slots, id, target_id, GCO_STRING, copy_string, free_string) != 0) return -1;
    double* P = ((GCO_String*)slots[id].entity)->sections[0].points;
    double* Q = ((GCO_String*)slots[target_id].entity)->sections[0].points;
    for (int c = 0; c < 3; ++c) {
        // For a two-point string from x = 0 to x = 4, the source then ends at 2 and the copy
        // starts there.
        const double mid = 0.5 * (P[c] + P[3 + c]);
        P[3 + c] = mid;
        Q[c] = mid;
    }
    return 0;
}

int split_pcurve_in_two(GCO_Data* slots, int id, int target_id)
{
    if (!slots || id < 0 || !slots[id].header || slots[id].header->entity_type != GCO_PCURVE)
        return -1;
    GCO_Pcurve** src = (GCO_Pcurve**)&slots[id].entity;
    if (!*src || (*src)->kind != 'n' || !(*src)->knots) return -1;
    // A pending trim is carried out first, because the split value is chosen from the knots and
    // they must cover just the range in use.
    if ((*src)->trim == 1 && trim_pcurve(src) != 0) return -1;
    const int p = (*src)->degree, n = (*src)->npoints;
    int c = 0;
    double* K = distinct_knot_values((*src)->knots, n + p - 1, p, &c);
    if (c < 2) {
        free(K);
        return -1;
    }
    double m = 0.5 * (K[0] + K[c - 1]);
    if (c > 2) {
        double best = -1.0;
        for (int i = 1; i < c - 1; ++i) {
            // The product of the distances to both ends is largest at the middle. Distinct knots 0
            // 1 4 10 give 9 for knot 1 and 24 for knot 4, so the split is at 4; on a tie the lower
            // knot stays. With only two distinct values the mean set above is used.
            const double v = (K[c - 1] - K[i]) * (K[i] - K[0]);
            if (v > best) {
                best = v;
                m = K[i];
            }
        }
    }
    free(K);
    // An untrimmed source holds no meaningful extents: the halves are cut from
    // its domain.
    if ((*src)->trim != 1) {
        (*src)->extents[0] = (*src)->knots[p - 1];
        (*src)->extents[1] = (*src)->knots[n - 1];
    }
    // Copied after the extents are set, so both records hold the full range and each then needs
    // only one end moved to m.
    if (copy_slot(slots, id, target_id, GCO_PCURVE, copy_pcurve, free_pcurve) != 0) return -1;
    GCO_Pcurve** dst = (GCO_Pcurve**)&slots[target_id].entity;
    (*src)->trim = 1;
    (*src)->extents[1] = m;
    (*dst)->trim = 1;
    (*dst)->extents[0] = m;
    // The trim range changed: the cached samples no longer describe either half.
    free_pcurve_eval_data(&(*src)->eval_cache);
    free_pcurve_eval_data(&(*dst)->eval_cache);
    // Each half is rebased to start at 0: splitting 0..10 at 4 leaves ranges 0..4 and 0..6. The
    // second trim runs even if the first fails.
    const int r1 = trim_pcurve(src);
    const int r2 = trim_pcurve(dst);
    return (r1 == 0 && r2 == 0) ? 0 : -1;
}
