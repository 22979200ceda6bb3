// Edits of contour curves.
#include "catia4/read/elements/contours/contour_edits.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_edit.h"
#include "geometry/splines/pcurve_eval.h"
#include "runtime/messages.h"

namespace {

// Largest distance of a string point from the contour plane before the warning.
constexpr double PLANE_DEVIATION = 0.1;

int entity_type_of(const GCO_Data* slot)
{
    // A missing slot or header gives -1, which lets callers compare the type without testing the
    // pointers first.
    return slot && slot->header ? slot->header->entity_type : -1;
}

// The second half's slot: the header and he_id of the first; false without memory.
bool take_header(const GCO_Data* slot, GCO_Data* half, void* record)
{
    // The header is copied before half is touched, so on false half is unchanged and the caller
    // still has to free the record. On true half holds both.
    GCO_Header* header = copy_entity_header(&slot->header);
    if (!header) return false;
    half->header = header;
    half->entity = record;
    half->he_id = slot->he_id;
    return true;
}

double plane_distance(const double p[3], const double plane[12])
{
    // The distance is signed, positive on the side the normal points to. It is a true length only
    // while the normal in plane[9..11] has unit length, and project relies on that as well.
    return (p[0] - plane[0]) * plane[9] + (p[1] - plane[1]) * plane[10] +
           (p[2] - plane[2]) * plane[11];
}

void project(double p[3], const double plane[12])
{
    const double d = plane_distance(p, plane);
    for (int q = 0; q < 3; ++q) p[q] -= d * plane[9 + q];
}

} // namespace

int split_conic_at_mid_angle(GCO_Data* slot, GCO_Data* half)
{
    GCO_Conic** conic = reinterpret_cast<GCO_Conic**>(&slot->entity);
    // Both copies are made before the original is altered, so either failure leaves the slot's
    // conic with its full range.
    GCO_Conic* copy = copy_conic(conic);
    if (!copy) return -1;
    if (!take_header(slot, half, copy)) {
        free_conic(&copy);
        return -1;
    }
    // The slot keeps the lower half and the copy takes the upper: 0 to 2 pi becomes 0 to pi and pi
    // to 2 pi. Both get the same middle value, so the halves meet without a gap.
    const double middle = 0.5 * ((*conic)->start_angle + (*conic)->end_angle);
    copy->start_angle = middle;
    (*conic)->end_angle = middle;
    return 0;
}

int split_pcurve_at_mid_range(GCO_Data* slot, GCO_Data* half)
{
    GCO_Pcurve** pcurve = reinterpret_cast<GCO_Pcurve**>(&slot->entity);
    GCO_Pcurve* copy = copy_pcurve(pcurve);
    if (!copy) return -1;
    if (!take_header(slot, half, copy)) {
        free_pcurve(&copy);
        return -1;
    }
    GCO_Pcurve* first = *pcurve;
    double start = first->extents[0], end = first->extents[1];
    // The stored extents count as the range just when trim is 1; otherwise the range is asked of
    // the curve itself.
    if (first->trim != 1) pcurve_param_range(first, &start, &end);
    // The cut is at the middle of the parameter range, which need not be the middle of the length.
    // Both halves keep the full control points and differ in extents alone: a range of 0 to 3
    // becomes 0 to 1.5 and 1.5 to 3.
    const double middle = 0.5 * (start + end);
    first->trim = copy->trim = 1;
    first->extents[0] = start;
    first->extents[1] = middle;
    copy->extents[0] = middle;
    copy->extents[1] = end;
    return 0;
}

int util_split_curve(GCO_Data* slot, GCO_Data* half)
{
    const int type = entity_type_of(slot);
    // A conic or pcurve slot with a null entity falls through to the message and -1.
    if (type == GCO_CONIC && slot->entity) return split_conic_at_mid_angle(slot, half);
    if (type == GCO_PCURVE && slot->entity) return split_pcurve_at_mid_range(slot, half);
    print_info_message("Split curve for unsupported curve - type %d\n", type);
    return -1;
}

int util_line_string_to_pcurve(GCO_Data* slot)
{
    GCO_String* s =
        entity_type_of(slot) == GCO_STRING ? static_cast<GCO_String*>(slot->entity) : nullptr;
    if (!s || s->nsections < 1 || s->sections[0].npts < 2) return -1;
    const double* p = s->sections[0].points;
    // Control points are stored relative to the origin, here the string's first point. From (1, 2,
    // 3) to (4, 6, 3) the origin is (1, 2, 3) and the points are (0, 0, 0) and (3, 4, 0). Further
    // points of the section are dropped.
    const double points[8] = {0, 0, 0, 1, p[3] - p[0], p[4] - p[1], p[5] - p[2], 1};
    const double knots[2] = {0.0, 1.0}, extents[2] = {0.0, 1.0};
    // p points into the string, so the pcurve must be created before the string is freed. A
    // failure here leaves the slot as it was.
    GCO_Pcurve* pc =
        create_pcurve(GCO_PCURVE_NURBS, 1, 2, points, knots, p, 0, extents, 1, 0, 0, 1, 0);
    if (!pc) return -1;
    free_string(reinterpret_cast<GCO_String**>(&slot->entity));
    slot->entity = pc;
    slot->header->entity_type = GCO_PCURVE;
    return 0;
}

void util_reverse_curve(GCO_Data* slot)
{
    if (!slot || !slot->entity) return;
    const int type = entity_type_of(slot);
    if (type == GCO_PCURVE) {
        reverse_pcurve(reinterpret_cast<GCO_Pcurve**>(&slot->entity));
        return;
    }
    if (type != GCO_STRING) return;
    GCO_String* s = static_cast<GCO_String*>(slot->entity);
    if (s->nsections < 1 || !s->sections[0].points) return;
    double* p = s->sections[0].points;
    // Points are swapped from both ends inwards; with an odd count the middle one stays, and with
    // fewer than two nothing moves.
    for (int i = 0, j = s->sections[0].npts - 1; i < j; ++i, --j)
        for (int q = 0; q < 3; ++q) std::swap(p[3 * i + q], p[3 * j + q]);
}

int util_fit_string_to_plane(GCO_String* string, const double joined[6], const double plane[12])
{
    if (!string || string->nsections != 1 || string->sections[0].npts < 1) return -1;
    const int n = string->sections[0].npts;
    double* p = string->sections[0].points;
    // The ends are set before the projection loop, so they are projected as well and finish on the
    // plane even when the joined points lie off it. With a single point the joined end overwrites
    // the joined start.
    for (int q = 0; q < 3; ++q) {
        p[q] = joined[q];
        p[3 * (n - 1) + q] = joined[3 + q];
    }
    double worst = 0.0;
    for (int i = 0; i < n; ++i) {
        const double d = plane_distance(p + 3 * i, plane);
        // The deviation is measured before the point is moved. Sizes are compared without sign,
        // but the signed value is kept for the warning.
        if (std::fabs(d) > std::fabs(worst)) worst = d;
        project(p + 3 * i, plane);
    }
    if (std::fabs(worst) > PLANE_DEVIATION)
        print_warn_message("Warning: contour curve not in defined plane- error %f\n", worst);
    return 0;
}

int util_fit_pcurve_to_plane(GCO_Pcurve* pcurve, const double joined[6], const double plane[12])
{
    // A pcurve without points is left alone and reported as success, whereas the string version
    // returns -1 in that case.
    if (!pcurve || pcurve->npoints < 1 || !pcurve->points) return 0;
    const int n = pcurve->npoints;
    double* c = pcurve->points;
    // The control points are relative to this origin, so it is needed to recover their model
    // positions after the new one is chosen.
    const double old[3] = {pcurve->origin.x, pcurve->origin.y, pcurve->origin.z};
    double origin[3] = {joined[0], joined[1], joined[2]};
    project(origin, plane);
    for (int q = 0; q < 3; ++q) {
        c[q] = 0.0;
        // The last point is written relative to the old origin because the loop below adds that
        // origin back before projecting. The first is simply zero, being the new origin itself,
        // and the loop skips it.
        c[4 * (n - 1) + q] = joined[3 + q] - old[q];
    }
    for (int i = 1; i < n; ++i) {
        // Example with the plane z = 0, old origin (0, 0, 1) and joined start (0, 0, 0.2): the new
        // origin is (0, 0, 0), and a stored point (1, 0, 0) becomes (1, 0, 1) in model space, then
        // (1, 0, 0) projected. The weights are not touched.
        double a[3] = {old[0] + c[4 * i], old[1] + c[4 * i + 1], old[2] + c[4 * i + 2]};
        project(a, plane);
        for (int q = 0; q < 3; ++q) c[4 * i + q] = a[q] - origin[q];
    }
    pcurve->origin = Vec3{origin[0], origin[1], origin[2]};
    // The cached evaluation data belongs to the old control points and must go whenever they
    // change.
    free_pcurve_eval_data(&pcurve->eval_cache);
    return 0;
}

int align_limit_planes(const double contour[12], double limit1[12], double limit2[12],
                       double heights[2], int* parallel)
{
    double* limits[2] = {limit1, limit2};
    bool both = true;
    for (double* l : limits) {
        const double c = contour[9] * l[9] + contour[10] * l[10] + contour[11] * l[11];
        // The second axis turns together with the normal, a half turn about the first axis, so the
        // handedness of the frame is preserved.
        if (c < 0.0)
            for (int k = 6; k < 12; ++k) l[k] = -l[k];
        // c still has its sign from before the turn, hence the inner fabs.
        if (std::fabs(std::fabs(c) - 1.0) > 1e-5) both = false;
    }
    *parallel = both ? 1 : 0;
    // This needs a second loop, because the axes are replaced only once both planes are known to
    // be parallel. The origins stay, so the heights are unaffected by the replacement. For a
    // tilted plane the height is that of its origin alone.
    for (int i = 0; i < 2; ++i) {
        double* l = limits[i];
        if (both)
            for (int k = 3; k < 12; ++k) l[k] = contour[k];
        heights[i] = (l[0] - contour[0]) * contour[9] + (l[1] - contour[1]) * contour[10] +
                     (l[2] - contour[2]) * contour[11];
    }
    return 0;
}

int util_line_in_plane(GCO_Data* slots, int id, const double point[3], const double normal[3],
                       double tol)
{
    const GCO_Data* slot = &slots[id];
    double ends[6];
    if (entity_type_of(slot) == GCO_STRING && slot->entity) {
        const GCO_String* s = static_cast<const GCO_String*>(slot->entity);
        if (s->nsections != 1 || s->sections[0].npts != 2) return 0;
        for (int k = 0; k < 6; ++k) ends[k] = s->sections[0].points[k];
    } else if (entity_type_of(slot) == GCO_PCURVE && slot->entity) {
        const GCO_Pcurve* p = static_cast<const GCO_Pcurve*>(slot->entity);
        if (p->npoints != 2) return 0;
        const double o[3] = {p->origin.x, p->origin.y, p->origin.z};
        // Pcurve points are relative to the origin and four values apart, while the string's are
        // absolute and three apart; both end up as absolute points in ends.
        for (int k = 0; k < 2; ++k)
            for (int q = 0; q < 3; ++q) ends[3 * k + q] = o[q] + p->points[4 * k + q];
    } else {
        return 0;
    }
    for (int k = 0; k < 2; ++k) {
        const double d = (ends[3 * k] - point[0]) * normal[0] +
                         (ends[3 * k + 1] - point[1]) * normal[1] +
                         (ends[3 * k + 2] - point[2]) * normal[2];
        // Both ends near the plane put the whole straight curve near it. The negated test also
        // turns down a NaN distance, and a distance of exactly tol fails.
        if (!(std::fabs(d) < tol)) return 0;
    }
    return 1;
}
