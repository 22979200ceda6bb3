/*
 * Edits curve records in place and answers questions about them, in two layers: record-level
 * functions work on one typed record, entity-level ones read the type from the slot header and
 * forward to the matching routine. Where a callee may need the holder, the address of the slot's
 * own entity pointer is passed. Parameter conventions differ by type: a string's range is
 * normalised, a conic's is its pair of angles and a pcurve's is its own parameter, so cutting at a
 * parameter goes through curve_param_scale. Composite curves are resolved for end points, where
 * two helpers call each other under a depth count.
 */
#include "geometry/curves/curve_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_eval.h"
#include "geometry/curves/curve_inversion.h"
#include "geometry/curves/curve_transforms.h"
#include "geometry/curves/curve_trim.h"
#include "maths/bspline_basis.h"
#include "maths/vecmath.h"
#include "geometry/splines/conic_eval.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

// A slot lacking its header or its entity yields -1, so a caller's switch sends an empty slot into
// the same default branch as an unsupported type. The caller must keep id within the slot array,
// whose size is not known here.
int slot_type(const GCO_Data* slots, int id)
{
    if (!slots || id < 0 || !slots[id].header || !slots[id].entity) return -1;
    return slots[id].header->entity_type;
}

// Swaps whole items end for end and keeps the order inside each item, so a four-value pole stays
// intact. With 5 items, 0 swaps with 4 and 1 with 3 while 2 stays; a count of 0 or 1 changes
// nothing.
template <typename T>
void reverse_items(T* a, int count, int width)
{
    for (int i = 0, j = count - 1; i < j; ++i, --j)
        for (int k = 0; k < width; ++k) std::swap(a[i * width + k], a[j * width + k]);
}

} // namespace

// Gives the frame half a turn about its x axis rather than touching the shape. Negating two
// columns together keeps the frame's handedness; negating one alone would mirror it. The vertex y
// and z change sign too, which cancels the column change and leaves the vertex where it was.
void reverse_conic(GCO_Conic** holder)
{
    if (!holder || !*holder) return;
    GCO_Conic* c = *holder;
    for (int r = 0; r < 3; ++r) {
        c->orient.m[r][1] = -c->orient.m[r][1];
        c->orient.m[r][2] = -c->orient.m[r][2];
    }
    c->vertex.y = -c->vertex.y;
    c->vertex.z = -c->vertex.z;
    c->theta = -c->theta;
    // Angles change sign in the turned frame and also trade places, so an ascending range stays
    // ascending: 0.2 to 1.0 becomes -1.0 to -0.2. The old start is saved because the next
    // assignment overwrites it.
    const double s = c->start_angle;
    c->start_angle = -c->end_angle;
    c->end_angle = -s;
}

// Works on the first section alone; further sections keep their order.
void reverse_string(GCO_String** holder)
{
    if (!holder || !*holder || (*holder)->nsections < 1 || !(*holder)->sections) return;
    GCO_String_Section& sec = (*holder)->sections[0];
    if (sec.points) reverse_items(sec.points, sec.npts, 3);
}

// Maps each parameter t to b - t. Knots, extents and the cached tables must all get the same
// mapping, or the cache would go on describing the old direction.
void reverse_pcurve(GCO_Pcurve** holder)
{
    if (!holder || !*holder) return;
    GCO_Pcurve* pc = *holder;
    const int n = pc->npoints, p = pc->degree;
    if (pc->points) reverse_items(pc->points, n, 4);
    double b;
    if (pc->kind == 'n' && pc->knots) {
        // The array holds npoints + degree - 1 knots, so this is the last one, and it must be read
        // before the reversal moves it. With degree 2 and 4 poles, knots 0 0 1 3 3 give b = 3 and
        // become 0 0 2 3 3.
        b = pc->knots[p + n - 2];
        const int m = n + p - 1;
        reverse_items(pc->knots, m, 1);
        for (int i = 0; i < m; ++i) pc->knots[i] = b - pc->knots[i];
        // The extents are mirrored and swapped: with b = 3, the range 0.5 to 2 becomes 1 to 2.5.
        const double s = pc->extents[0];
        pc->extents[0] = b - pc->extents[1];
        pc->extents[1] = b - s;
    } else {
        // Without a knot array to read, the range is taken as one unit per span: 6 poles of degree
        // 3 give b = 3.
        b = n - p;
    }
    Pcurve_Eval_Cache* ec = pc->eval_cache;
    if (!ec) return;
    if (ec->sample_params) {
        reverse_items(ec->sample_params, ec->sample_count, 1);
        for (int i = 0; i < ec->sample_count; ++i) ec->sample_params[i] = b - ec->sample_params[i];
    }
    if (ec->samples) {
        // A sample is six values, a position and then a derivative. Positions only change order,
        // while derivatives also change sign because the curve is now run the other way.
        reverse_items(ec->samples, ec->sample_count, 6);
        for (int i = 0; i < ec->sample_count; ++i)
            for (int k = 3; k < 6; ++k) ec->samples[6 * i + k] = -ec->samples[6 * i + k];
    }
    // The knot table may be the very array of the sample parameters; it is
    // then already mirrored.
    if (ec->distinct_knots && ec->distinct_knots != ec->sample_params) {
        reverse_items(ec->distinct_knots, ec->distinct_count, 1);
        for (int i = 0; i < ec->distinct_count; ++i)
            ec->distinct_knots[i] = b - ec->distinct_knots[i];
    }
    // Multiplicities are counts, so they are reordered to stay paired with the mirrored knots but
    // not recomputed.
    if (ec->distinct_mults) reverse_items(ec->distinct_mults, ec->distinct_count, 1);
}

// A cleared trim flag means there is nothing to cut, and the record is left alone. After
// trim_pcurve_extent succeeds, the flag tells whether a cut took place: still set means none did,
// and then the knots are not rebased.
int trim_pcurve(GCO_Pcurve** holder)
{
    if (!holder || !*holder) return -1;
    GCO_Pcurve* pc = *holder;
    if (pc->trim == 0) return 0;
    const int rc = trim_pcurve_extent(holder);
    if (rc != 0) return rc;
    if (pc->trim != 0) {
        // nothing to cut: the extents are the knot range already
        pc->trim = 0;
        return 0;
    }
    // Shifting every knot by the same amount keeps the shape. The end extent is read after the
    // shift, at index npoints - 1 where the curve's domain ends: a cut to 2..5 leaves extents 0
    // and 3.
    const int m = pc->npoints + pc->degree - 1;
    const double k0 = pc->knots[0];
    for (int i = 0; i < m; ++i) pc->knots[i] -= k0;
    pc->extents[0] = 0.0;
    pc->extents[1] = pc->knots[pc->npoints - 1];
    return 0;
}

int pcurve_end_points(GCO_Pcurve* pc, double* out)
{
    if (!pc) return -1;
    // The ends of a trimmed range may fall inside a span, where no pole marks them, so they are
    // evaluated. Otherwise the first and last poles are used, with the origin added since poles
    // are stored relative to it.
    if (pc->kind == 'n' && pc->trim == 1) return eval_pcurve_n_pts(pc, 2, pc->extents, 0, out);
    if (pc->kind != 'n' && pc->kind != 's' && pc->kind != 'z') return -1;
    if (!pc->points || pc->npoints < 1) return -1;
    const int n = pc->npoints;
    const double O[3] = {pc->origin.x, pc->origin.y, pc->origin.z};
    for (int c = 0; c < 3; ++c) {
        out[c] = pc->points[c] + O[c];
        out[3 + c] = pc->points[4 * (n - 1) + c] + O[c];
    }
    return 0;
}

// Poles are compared with their origins added, so two records that divide the same position
// differently between pole and origin still match. Weights are compared directly, and knots by
// their offset from the first knot.
int pcurves_equal(const GCO_Pcurve* a, const GCO_Pcurve* b, double tol)
{
    if (!a || !b) return 0;
    if (a->degree != b->degree || a->npoints != b->npoints) return 0;
    const double oa[3] = {a->origin.x, a->origin.y, a->origin.z};
    const double ob[3] = {b->origin.x, b->origin.y, b->origin.z};
    for (int i = 0; i < a->npoints; ++i) {
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a->points[4 * i + c] + oa[c] - b->points[4 * i + c] - ob[c]) > tol)
                return 0;
        if (std::fabs(a->points[4 * i + 3] - b->points[4 * i + 3]) > tol) return 0;
    }
    const int m = a->degree + a->npoints - 1;
    if (a->degree + a->npoints > 2 && a->knots && b->knots)
        for (int i = 1; i < m; ++i)
            if (std::fabs((a->knots[i] - a->knots[0]) - (b->knots[i] - b->knots[0])) > tol)
                return 0;
    // The shape has matched by now, and what follows only chooses between 1 and 2. Knots 0 1 2
    // against 5 6 7 have equal offsets but different first values, which gives 2.
    bool differ = false;
    for (int c = 0; c < 3; ++c)
        if (std::fabs(oa[c] - ob[c]) > tol) differ = true;
    if (a->knots && b->knots && std::fabs(a->knots[0] - b->knots[0]) > tol) differ = true;
    if (std::fabs(a->extents[0] - b->extents[0]) > tol) differ = true;
    if (std::fabs(a->extents[1] - b->extents[1]) > tol) differ = true;
    return differ ? 2 : 1;
}

int pcurve_area_xy(GCO_Pcurve* pcurve, double* area)
{
    return pcurve_area_integral(pcurve, 1, area);
}

// The end points are written before the length is tested, so ends is filled even when a too short
// string gives -1; dir is written on success only.
int line_string_direction(const GCO_String* s, double* ends, double* dir)
{
    if (!s || s->nsections != 1 || !s->sections || s->sections[0].npts != 2 ||
        !s->sections[0].points)
        return -1;
    for (int k = 0; k < 6; ++k) ends[k] = s->sections[0].points[k];
    Vec3 d{ends[3] - ends[0], ends[4] - ends[1], ends[5] - ends[2]};
    if (vec_normalise(&d) != 0) {
        print_error_message("ERROR: string length too small (< 0. 0000000001) - not processed\n");
        return -1;
    }
    dir[0] = d.x;
    dir[1] = d.y;
    dir[2] = d.z;
    return 0;
}

void reverse_curve(GCO_Data* slot)
{
    if (!slot || !slot->header || !slot->entity) return;
    switch (slot->header->entity_type) {
    case GCO_CONIC: reverse_conic(reinterpret_cast<GCO_Conic**>(&slot->entity)); break;
    case GCO_STRING: reverse_string(reinterpret_cast<GCO_String**>(&slot->entity)); break;
    case GCO_PCURVE: reverse_pcurve(reinterpret_cast<GCO_Pcurve**>(&slot->entity)); break;
    default: break;
    }
}

int trim_curve_to_range(GCO_Data* slots, int id, double start, double end)
{
    switch (slot_type(slots, id)) {
    case GCO_CONIC:
    case GCO_STRING: return trim_curve_entity(slots, id, start, end);
    // The range is stored as the extents and the flag raised, because trim_pcurve reads its cut
    // from the record. When something is cut the knots are rebased, so the curve afterwards runs
    // from 0 to end - start, and old parameters on it no longer apply.
    case GCO_PCURVE: {
        GCO_Pcurve** pc = reinterpret_cast<GCO_Pcurve**>(&slots[id].entity);
        (*pc)->extents[0] = start;
        (*pc)->extents[1] = end;
        (*pc)->trim = 1;
        return trim_pcurve(pc);
    }
    default: return -1;
    }
}

double curve_param_scale(const GCO_Data* slots, int id)
{
    if (slot_type(slots, id) != GCO_STRING) return 1.0;
    const GCO_String* s = static_cast<const GCO_String*>(slots[id].entity);
    if (s->nsections < 1 || !s->sections || s->sections[0].npts < 2) return 1.0;
    // Five points make four segments, so the normalised value 0.25 corresponds to the own
    // parameter 1.
    return s->sections[0].npts - 1;
}

int cut_curve_at_param(GCO_Data* slots, int id, double x, int flag)
{
    double lo, hi;
    if (curve_param_range(slots, id, &lo, &hi) != 0) return 0;
    // x is the curve's own parameter (a string's runs over its segments); the trim takes the
    // normalised one.
    const double scale = curve_param_scale(slots, id);
    lo *= scale;
    hi *= scale;
    // For a string of five points the range becomes 0 to 4, half is 2 and eps 4e-6. Then x = 1
    // with flag 0 trims to 0.25..1, and x = 3 with flag 1 trims to 0..0.75. An x at the exact
    // middle passes neither test, and one within eps of the end concerned is left uncut so that no
    // sliver is removed.
    const double half = 0.5 * (hi - lo);
    const double eps = 1e-6 * (hi - lo);
    if (flag == 0 && x < lo + half && std::fabs(lo - x) > eps)
        return trim_curve_entity(slots, id, x / scale, hi / scale);
    if (flag == 1 && x > hi - half && std::fabs(hi - x) > eps)
        return trim_curve_entity(slots, id, lo / scale, x / scale);
    return 0;
}

int split_curve_in_two(GCO_Data* slots, int id, int target_id)
{
    switch (slot_type(slots, id)) {
    case GCO_CONIC: return split_conic_in_two(slots, id, target_id);
    case GCO_STRING: return split_string_in_two(slots, id, target_id);
    case GCO_PCURVE: return split_pcurve_in_two(slots, id, target_id);
    default: return -1;
    }
}

int set_curve_end_point(GCO_Data* slots, int id, const double* point, int end)
{
    switch (slot_type(slots, id)) {
    case GCO_CONIC:
        return set_conic_end_point(static_cast<GCO_Conic*>(slots[id].entity), point, end);
    case GCO_STRING:
        return set_string_end_point(static_cast<GCO_String*>(slots[id].entity), point, end);
    case GCO_PCURVE:
        return set_pcurve_end_point(static_cast<GCO_Pcurve*>(slots[id].entity), point, end);
    default: return -1;
    }
}

int rotate_curve(const Transform4x3& transform, GCO_Data* slot)
{
    if (!slot || !slot->header || !slot->entity) return -1;
    switch (slot->header->entity_type) {
    case GCO_CONIC: return rotate_conic(transform, reinterpret_cast<GCO_Conic**>(&slot->entity));
    case GCO_STRING:
        return transform_string(transform, reinterpret_cast<GCO_String**>(&slot->entity));
    case GCO_PCURVE:
        return transform_pcurve(transform, reinterpret_cast<GCO_Pcurve**>(&slot->entity));
    default: return -1;
    }
}

// Lengthens the pcurve at the end nearer to the point's side until the point projects onto it,
// then puts the longer copy in the slot. The old record is freed on success, so pointers to it
// must not be kept. On -1 the slot still holds the old record, and param and distance are
// unwritten.
int extend_pcurve_to_point(GCO_Data* slots, int id, const double* P, double* param,
                           double* distance)
{
    if (slot_type(slots, id) != GCO_PCURVE) return -1;
    GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(slots[id].entity);
    if (!pc->knots || pc->npoints < 2) return -1;
    const double par[2] = {0.0, 1.0};
    double sd[12];
    if (eval_pcurve_derivs_by_kind(pc, 2, par, 1, sd) != 0) return -1;
    double t0, t1;
    pcurve_param_range(pc, &t0, &t1);
    const double *S = sd, *dS = sd + 3, *E = sd + 6, *dE = sd + 9;
    // a and b are the point's offsets from the start and the end, projected on the tangents there.
    // Both positive means beyond the end, both negative means before the start; mixed signs give
    // no side to extend.
    double a = 0.0, b = 0.0, dS2 = 0.0, dE2 = 0.0;
    for (int c = 0; c < 3; ++c) {
        a += (P[c] - S[c]) * dS[c];
        b += (P[c] - E[c]) * dE[c];
        dS2 += dS[c] * dS[c];
        dE2 += dE[c] * dE[c];
    }
    const int n = pc->npoints, p = pc->degree;
    int dir;
    double L, r;
    if (a > 0.0 && b > 0.0 && dE2 > 1e-5) {
        dir = 1;
        // Dividing by the squared tangent length turns the offset into a parameter distance to
        // first order, which is why a nearly zero tangent is refused above.
        r = b / dE2;
        L = pc->knots[n - 1] - pc->knots[n - 2];
    } else if (a < 0.0 && b < 0.0 && dS2 > 1e-5) {
        dir = -1;
        r = std::fabs(a / dS2);
        L = p >= 1 ? pc->knots[p] - pc->knots[p - 1] : 0.0;
    } else {
        return -1;
    }
    // L is the length of the knot span at the chosen end. A point estimated at more than three
    // such spans away is refused, and a zero-length span refuses any point.
    if (r > 3.0 * L) return -1;
    // Every attempt starts from a fresh copy of the original and reaches further: 0.5 L, then 0.75
    // L more, then 1.125 L more, 2.375 L in total.
    for (int attempt = 0; attempt < 3; ++attempt) {
        GCO_Pcurve* copy = copy_pcurve(&pc);
        if (!copy) return -1;
        const double step = 0.5 * L;
        copy->trim = 1;
        copy->extents[0] = t0;
        copy->extents[1] = t1;
        if (dir > 0)
            copy->extents[1] = t1 + step;
        else
            copy->extents[0] = t0 - step;
        // The knots are not rebased here, unlike in trim_pcurve, so the parameter returned
        // continues the original parametrisation.
        if (trim_pcurve_extent(&copy) != 0) {
            free_pcurve(&copy);
            return -1;
        }
        double foot[3], t, d;
        if (project_point_to_pcurve(copy, P, foot, &t, &d) == 0) {
            free_pcurve(&pc);
            slots[id].entity = copy;
            *param = t;
            *distance = d;
            return 0;
        }
        free_pcurve(&copy);
        if (dir > 0)
            t1 += step;
        else
            t0 -= step;
        L *= 1.5;
    }
    return -1;
}

int curve_param_range(GCO_Data* slots, int id, double* start, double* end)
{
    const int type = slot_type(slots, id);
    switch (type) {
    case GCO_CONIC: {
        const GCO_Conic* c = static_cast<const GCO_Conic*>(slots[id].entity);
        *start = c->start_angle;
        *end = c->end_angle;
        return 0;
    }
    case GCO_STRING:
        *start = 0.0;
        *end = 1.0;
        return 0;
    case GCO_PCURVE:
        pcurve_param_range(static_cast<GCO_Pcurve*>(slots[id].entity), start, end);
        return 0;
    default:
        // An empty slot also ends up here and is reported as type -1; start and end are not
        // written.
        print_error_message("Error in definition of curve extents");
        print_error_message("- unsupported curve type %d\n", type);
        return -1;
    }
}

namespace {

// Composite curves may hold composite curves; a chain that refers back to
// itself must not recurse without end.
constexpr int kCompCrvDepth = 32;

// Declared ahead because the two helpers call each other.
int comp_crv_end_points_at(GCO_Data* slots, int id, double* out, int depth);

// The depth grows only on entering a composite curve; simple curves end the recursion. Each
// evaluator's failure code is folded into -1.
int curve_end_points_at(GCO_Data* slots, int id, double* out, int depth)
{
    const double par[2] = {0.0, 1.0};
    switch (slot_type(slots, id)) {
    case GCO_CONIC:
        return eval_conic_pts(static_cast<GCO_Conic*>(slots[id].entity), 2, par, 1, out) == 0 ? 0
                                                                                              : -1;
    case GCO_STRING:
        return eval_string_pts(static_cast<GCO_String*>(slots[id].entity), 2, par, 1, out) == 0
                   ? 0
                   : -1;
    case GCO_PCURVE:
        return pcurve_end_points(static_cast<GCO_Pcurve*>(slots[id].entity), out) == 0 ? 0 : -1;
    case GCO_COMP_CRV: return comp_crv_end_points_at(slots, id, out, depth + 1);
    default: return -1;
    }
}

int comp_crv_end_points_at(GCO_Data* slots, int id, double* out, int depth)
{
    if (depth > kCompCrvDepth || slot_type(slots, id) != GCO_COMP_CRV) return -1;
    const GCO_Comp_crv* cc = static_cast<const GCO_Comp_crv*>(slots[id].entity);
    if (cc->ncurves <= 0 || !cc->curve_ids || !cc->directions) return -1;
    double first[6], last[6];
    // Only the outer two members are evaluated, so a fault in a middle member goes unnoticed here.
    // With one member, both calls read the same curve.
    if (curve_end_points_at(slots, cc->curve_ids[0], first, depth) != 0) return -1;
    if (curve_end_points_at(slots, cc->curve_ids[cc->ncurves - 1], last, depth) != 0) return -1;
    // A member used reversed starts at its own end point, the second triple, and ends at its
    // first.
    const double* s = cc->directions[0] == -1 ? first + 3 : first;
    const double* e = cc->directions[cc->ncurves - 1] == -1 ? last : last + 3;
    for (int k = 0; k < 3; ++k) {
        out[k] = s[k];
        out[3 + k] = e[k];
    }
    return 0;
}

} // namespace

int comp_crv_end_points(GCO_Data* slots, int id, double* out)
{
    return comp_crv_end_points_at(slots, id, out, 0);
}

int curve_end_points(GCO_Data* slots, int id, double* out)
{
    return curve_end_points_at(slots, id, out, 0);
}

int check_curve_closed(GCO_Data* slot, int* closed, double* range)
{
    if (!slot || !slot->header || !slot->entity) {
        print_error_message("Error in checking of curve for closed condition\n");
        return -1;
    }
    switch (slot->header->entity_type) {
    // A string is reported open without its end points being compared.
    case GCO_STRING:
        *closed = 0;
        range[0] = 0.0;
        range[1] = 1.0;
        return 0;
    case GCO_CONIC:
        check_conic_closed(static_cast<const GCO_Conic*>(slot->entity), closed, range);
        return 0;
    case GCO_PCURVE:
        return check_pcurve_closed(static_cast<GCO_Pcurve*>(slot->entity), closed, range) == 0 ? 0
                                                                                               : -1;
    default: print_error_message("Error in checking of curve for closed condition\n"); return -1;
    }
}

int curve_centroid(GCO_Data* slots, int id, double* point)
{
    const int type = slot_type(slots, id);
    const double half = 0.5;
    if (type == GCO_STRING) return eval_curve_pts(slots, id, 1, &half, 1, point);
    // An empty slot gives -1, while any other type gives 0 with point left unwritten.
    if (type != GCO_CONIC) return type < 0 ? -1 : 0;
    const GCO_Conic* c = static_cast<const GCO_Conic*>(slots[id].entity);
    if (c->type != 'a') {
        print_error_message("INFO : conic type '%d' not supported\n", c->type);
        return -1;
    }
    double tmp[3];
    const int rc = eval_curve_pts(slots, id, 1, &half, 1, tmp);
    if (rc != 0) return rc;
    const double s = c->end_angle - c->start_angle;
    const double m = c->start_angle + 0.5 * s;
    // Distance of an arc's centroid from its centre, 2 r sin(s/2) / s for radius r and sweep s. A
    // half circle of radius 1 gives 2 / pi, about 0.637, and a full circle about 0. A zero sweep
    // would divide by zero, so the limit r is used.
    const double k = s != 0.0 ? 2.0 * c->hmajor * std::sin(0.5 * s) / s : c->hmajor;
    point[0] = c->vertex.x + k * std::cos(m);
    point[1] = c->vertex.y + k * std::sin(m);
    point[2] = c->vertex.z;
    return 0;
}
