// The vase primitive.
#include "catia4/read/primitives/vase_primitive.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "catia4/read/elements/contours/contour_edits.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/primitive_contours.h"
#include "catia4/read/primitives/primitive_support.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/contour_data.h"
#include "catia4/read/records/primitive_planes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/curve_eval.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

// Byte offsets into the characteristics sub-record. Direction and point are three 8-byte doubles
// each, so the point starts at 24 + 24 = 48 and the angles follow at 72 and 80.
enum Vase_Field { VASE_DIRECTION = 24, VASE_POINT = 48, VASE_START = 72, VASE_END = 80 };
constexpr int VASE_COUNT = 122;
constexpr double AXIS_TOLERANCE_MM = 0.01, CLOSE_TOLERANCE_MM = 0.001;
// Compared with the squared length of the placed axis, so it rejects lengths below about 0.00032.
constexpr double SHORT_AXIS = 1e-7;

// Divides the millimetre tolerance by units_factor: 25.4 gives about 0.00039. A factor of 0.1 or
// less, zero included, leaves it at 0.01.
double axis_tolerance()
{
    return units_factor > 0.1 ? AXIS_TOLERANCE_MM / units_factor : AXIS_TOLERANCE_MM;
}

double dot3(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// A curve's first or last point as stored (a string's point, a pcurve's
// control point with its origin); other kinds by evaluation, and not moved.
struct Curve_End {
    double p[3];
    double* stored = nullptr; // the stored point, or null
    // What has to be added to the stored coordinates to get p; it stays zero for strings.
    Vec3 origin{0, 0, 0};
};

// Fills e with a position to measure and, for strings and pcurves, a pointer into the curve's own
// storage, through which foot_on_axis can later move the end. False when the curve has no points
// or cannot be evaluated.
bool curve_end(GCO_Block* block, int id, bool last, Curve_End* e)
{
    GCO_Data& s = block->gco_data[id];
    const int type = s.header && s.entity ? s.header->entity_type : -1;
    if (type == GCO_STRING) {
        GCO_String* st = static_cast<GCO_String*>(s.entity);
        if (st->nsections < 1 || st->sections[0].npts < 1) return false;
        GCO_String_Section& sec = st->sections[last ? st->nsections - 1 : 0];
        // Points are packed three doubles apiece, so the last of 5 points starts at offset 12.
        e->stored = sec.points + (last ? 3 * (sec.npts - 1) : 0);
    } else if (type == GCO_PCURVE) {
        GCO_Pcurve* pc = static_cast<GCO_Pcurve*>(s.entity);
        if (pc->npoints < 1) return false;
        // Control points take four doubles apiece; only the first three are used as coordinates
        // here.
        e->stored = pc->points + (last ? 4 * (pc->npoints - 1) : 0);
        e->origin = pc->origin;
        // The caller may shift this control point in place, and cached evaluation data would then
        // describe the old shape.
        free_pcurve_eval_data(&pc->eval_cache);
    } else {
        const double t = last ? 1.0 : 0.0;
        return eval_curve_pts(block->gco_data, id, 1, &t, 1, e->p) == 0;
    }
    for (int q = 0; q < 3; ++q) e->p[q] = e->stored[q] + e->origin[q];
    return true;
}

// The end's foot on the axis; the end moved onto it when within the tolerance.
double foot_on_axis(Curve_End& e, const double point[3], const Vec3& w, double tol, double foot[3])
{
    const double rel[3] = {e.p[0] - point[0], e.p[1] - point[1], e.p[2] - point[2]};
    const double d = rel[0] * w.x + rel[1] * w.y + rel[2] * w.z;
    for (int q = 0; q < 3; ++q) foot[q] = e.p[q] - d * w[q];
    // The same shift suits stored coordinates and true position, since they differ only by a
    // constant origin. Evaluated ends have no stored point and stay put.
    if (std::fabs(d) < tol && e.stored)
        for (int q = 0; q < 3; ++q) e.stored[q] -= d * w[q];
    return d;
}

// Tests the curve against the plane through the axis with normal w, not against the axis itself.
// That is enough for a profile curve, because the contour plane meets that plane only in the axis.
bool on_axis(GCO_Block* block, int id, const double point[3], const Vec3& w, double tol)
{
    const double normal[3] = {w.x, w.y, w.z};
    return util_line_in_plane(block->gco_data, id, point, normal, tol) == 1;
}

} // namespace

void get_vase_data_v4(int, int primitive, int* count, std::vector<int>* curves, double point[3],
                      double direction[3], double* start, double* end, int* status)
{
    Primitive_Subrecord_V4 s;
    *status = find_primitive_subrecord_v4(primitive, V4_SUB_CHARACTERISTICS, &s);
    if (*status != V4_OK) return;
    // Outputs read before the failing field keep their new values, so callers must go by status
    // alone.
    if (!subrecord_doubles_v4(s, VASE_DIRECTION, 3, direction) ||
        !subrecord_doubles_v4(s, VASE_POINT, 3, point) ||
        !subrecord_doubles_v4(s, VASE_START, 1, start) ||
        !subrecord_doubles_v4(s, VASE_END, 1, end) || !subrecord_i16_v4(s, VASE_COUNT, count)) {
        *status = V4_INVALID_VALUES;
        return;
    }
    *status = primitive_curve_links_v4(primitive, *count, curves);
}

int check_vase_axis(const double point[3], const double direction[3], double plane[9])
{
    double frame[12];
    if (plane_frame_from_block(plane, frame) != 0) {
        print_error_message("Error: in contour plane - degenerate vectors\n");
        return -1;
    }
    const double rel[3] = {point[0] - frame[0], point[1] - frame[1], point[2] - frame[2]};
    const double d = dot3(rel, frame + 9), s = dot3(direction, frame + 9);
    const double tol = axis_tolerance();
    // s is the axis's drift out of the plane per unit of length. Shifting the plane cannot cure a
    // tilt, so this ends the read, while the offset d below is corrected.
    if (std::fabs(s) > tol) {
        print_error_message("Error: in contour plane - axis is not parallel to plane\n");
        print_error_message("Error: is %f per unit axis\n", s);
        print_error_message("Invalid rotational solid\n");
        return -1;
    }
    if (std::fabs(d) > tol) {
        print_error_message(
            "Error: in rotational solid definition - axis is not in contour plane\n");
        print_error_message("Error: is %f \n", d);
        print_error_message("Warning: only - continuing with corrected plane definition\n");
        run_status.read_status = 1;
    }
    // The block keeps its origin at indices 0, 3 and 6. The shift along the normal is applied for
    // small offsets too; only those above the tolerance are reported.
    for (int q = 0; q < 3; ++q) plane[3 * q] += d * frame[9 + q];
    return 0;
}

int close_vase_profile(GCO_Block* block, std::vector<int>* domain, int* closed,
                       const double point[3], Vec3* direction, const double frame[12],
                       double closure[12])
{
    const double tol = CLOSE_TOLERANCE_MM / units_factor;
    Vec3 n, w;
    // The double cross product strips from the axis any component along the plane normal n. For n
    // = (0,0,1) and direction (0,1,0), w becomes (1,0,0) and the direction stays (0,1,0).
    vec_cross(Vec3{frame[3], frame[4], frame[5]}, Vec3{frame[6], frame[7], frame[8]}, &n);
    vec_cross(*direction, n, &w);
    vec_cross(n, w, direction);
    vec_normalise(&w);
    vec_normalise(direction);
    std::vector<int>& d = *domain;
    if (*closed == 1)
        for (size_t k = 0; k < d.size(); ++k)
            if (on_axis(block, d[k], point, w, tol)) {
                // Starts the list just after the axis curve, which lands last and is popped: with
                // b on the axis, a b c d becomes c d a. Order round the profile is kept, and the
                // gap falls between the list's ends.
                std::rotate(d.begin(), d.begin() + static_cast<long>(k) + 1, d.end());
                d.pop_back();
                *closed = 0;
                break;
            }
    // A profile that is still closed needs no closure points, so closure is left unwritten; the
    // direction has been corrected all the same.
    if (*closed == 1) return 0;
    // A freshly opened profile passes here too, so a second axis curve next to the removed one is
    // dropped as well. Each end gives up at most one curve, and emptiness is tested again after
    // the first removal.
    if (!d.empty() && on_axis(block, d.front(), point, w, tol)) d.erase(d.begin());
    if (!d.empty() && on_axis(block, d.back(), point, w, tol)) d.pop_back();
    Curve_End first, last;
    if (d.empty() || !curve_end(block, d.front(), false, &first) ||
        !curve_end(block, d.back(), true, &last))
        return -1;
    const double d1 = foot_on_axis(first, point, w, tol, closure + 3);
    const double d2 = foot_on_axis(last, point, w, tol, closure + 9);
    for (int q = 0; q < 3; ++q) {
        closure[q] = first.p[q];
        closure[6 + q] = last.p[q];
    }
    const double feet[3] = {closure[3] - closure[9], closure[4] - closure[10],
                            closure[5] - closure[11]};
    // Both ends off the axis, on either side of it, with their feet together close nothing.
    if (dot3(feet, feet) < tol * tol && std::fabs(d1) > tol && std::fabs(d2) > tol) {
        print_error_message("Error: in open contour closure - end points coincident\n");
        print_error_message("Invalid rotational solid\n");
        return -1;
    }
    return 0;
}

// Steps that report only through their return value run with status preset to PRIMITIVE_FAILED, so
// their early returns need not set it. V4_OK is final only once the solid has its slot.
void read_vase_prim_gco(int model, int solid, int primitive, const Transform4x3& trasfc,
                        const Transform4x3& traspa, int* gco_ids, GCO_Block* block, int* next,
                        int* status)
{
    int nbct = 0, closed = 0, nbdom = 0;
    double plane[9], point[3], direction[3], start = 0.0, end = 0.0;
    get_contour_data_v4(model, primitive, &nbct, plane, &closed, &nbdom, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading vase contour data - solid %d\n", solid);
        return;
    }
    std::vector<int> curves;
    // Replaces the curve count from the contour data with the one in the characteristics, which is
    // the number of links followed.
    get_vase_data_v4(model, primitive, &nbct, &curves, point, direction, &start, &end, status);
    if (*status != V4_OK) {
        print_error_message("Error: reading vase data - solid %d\n", solid);
        return;
    }
    const int layer = element_layer_v4(model, solid);
    *status = PRIMITIVE_FAILED;
    // Must come before the contour is joined: it works in the primitive's own space and may shift
    // the plane that join_contour_domain then receives.
    if (check_vase_axis(point, direction, plane) != 0) return;
    std::vector<std::vector<int>> domains;
    *status = read_contour_curves_v4(model, {nbct}, curves, gco_ids, block, next, &domains);
    if (*status != V4_OK) return;
    *status = PRIMITIVE_FAILED;
    if (closed == 1 && domains[0].size() == 1 &&
        split_single_curve_domains(&domains, block, next) != 0)
        return;
    const Vec3 axis_point = carry_point_v4(trasfc, Vec3{point[0], point[1], point[2]});
    Vec3 axis = carry_direction_v4(trasfc, Vec3{direction[0], direction[1], direction[2]});
    if (axis.x * axis.x + axis.y * axis.y + axis.z * axis.z < SHORT_AXIS) return;
    vec_normalise(&axis);
    std::vector<int>& d = domains[0];
    double frame[12], closure[12];
    const double placed_point[3] = {axis_point.x, axis_point.y, axis_point.z};
    // Order matters: joining yields the frame that the closing step needs, and closing may then
    // shorten d, clear closed and adjust the axis, all of which are used below.
    if (join_contour_domain(block, &d, closed, plane, traspa, trasfc, frame) != 0 ||
        close_vase_profile(block, &d, &closed, placed_point, &axis, frame, closure) != 0)
        return;
    orient_contour_domain(block, &d, closed, closure, frame, 1);
    // A mirroring placement turns the angles round.
    if (placement_determinant_v4(trasfc) < 0.0) {
        // Negating and swapping keeps the sweep and its order: 0.5 to 2.0 becomes -2.0 to -0.5.
        const double s = start;
        start = -end;
        end = -s;
    }
    // Angles are passed on in radians, while their texts are written in degrees.
    const double degrees = 180.0 / (4.0 * std::atan(1.0));
    char t1[32], t2[32];
    GCO_Cont_Def* contour = contour_definition(domains, closed, frame);
    GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
    const Feature_Value zero{0.0, "0.0"};
    GCO_Prswp* prswp =
        contour ? create_prswp(GCO_FEATURE_FULL, fi, contour, &axis_point, &axis,
                               Feature_Value{start, value_text_v4(start * degrees, t1)},
                               Feature_Value{end, value_text_v4(end * degrees, t2)}, zero, zero)
                : nullptr;
    free_feature_info(&fi);
    free_cont_def(&contour);
    GCO_Psol* psol = psol_holding_v4(PSOL_VASE, prswp);
    // Without a psol to hold it, prswp still belongs to this function and must be freed here.
    if (!psol) free_prswp(&prswp);
    if (new_psol_slot_v4(block, next, psol, layer, solid) >= 0) *status = V4_OK;
}
