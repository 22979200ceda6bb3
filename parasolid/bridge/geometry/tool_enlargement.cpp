#include "parasolid/bridge/geometry/tool_enlargement.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/surface_records.h"
#include "geometry/topology/fixer_access.h"
#include "parasolid/bridge/bridge_settings.h"
#include "parasolid/bridge/geometry/ps_sheets.h"
#include "runtime/messages.h"

namespace {

constexpr double DEFAULT_DISTANCE_FACTOR = 1e-6; // of scale_factor, for a negative distance
constexpr double SHORT_AXIS2 = 1e-9;
constexpr double PLANE_NORMAL_TOLERANCE = 1e-11;
constexpr double FRAME_TOLERANCE = 1e-11;
constexpr double WIDE_SWEEP = 3.0;         // radians: wider sweeps are left as they are
constexpr double SWEEP_LIMIT_FACTOR = 5.0; // a sweep moves by at most 5 x the distance
constexpr double PROFILE_SIDE = 0.001;     // a profile point this far off the axis tells its side

Vec3 add(const Vec3& a, const Vec3& b, double f)
{
    return Vec3{a.x + f * b.x, a.y + f * b.y, a.z + f * b.z};
}

// A marked primitive and the code of the operation row it stands in.
struct Mark {
    int id;
    int code;
};

// Both operands of operation `number` (from 1), and on through the operations they name; each
// operation followed once, numbers outside the list passed over.
void follow_operation(const GCO_Csol* csol, int number, std::vector<char>* followed,
                      std::vector<Mark>* marks)
{
    std::vector<int> pending = {number};
    while (!pending.empty()) {
        const int k = pending.back() - 1;
        pending.pop_back();
        if (k < 0 || k >= csol->num_ops || (*followed)[static_cast<size_t>(k)]) continue;
        (*followed)[static_cast<size_t>(k)] = 1;
        const Csg_Operation& row = csol->ops[k];
        for (int operand : {row.left, row.right}) {
            if (operand > 0)
                marks->push_back({operand, row.code});
            else
                pending.push_back(-operand);
        }
    }
}

std::vector<Mark> mark_tools(const GCO_Csol* csol)
{
    std::vector<Mark> marks;
    std::vector<char> followed(static_cast<size_t>(csol->num_ops), 0);
    for (int k = 0; k < csol->num_ops; ++k) {
        const Csg_Operation& row = csol->ops[k];
        if (row.code != CSG_SUBTRACT) continue;
        if (row.right > 0)
            marks.push_back({row.right, row.code});
        else
            follow_operation(csol, -row.right, &followed, &marks);
    }
    return marks;
}

// The cylinder's ends move apart by x each; its height follows the axis (its inner radius, the
// value stored after the ends, stays: a full cylinder must not become a tube).
void enlarge_cylinder(GCO_Prot* r, double x)
{
    const Vec3 d{r->point2.x - r->point1.x, r->point2.y - r->point1.y, r->point2.z - r->point1.z};
    const double length2 = d.x * d.x + d.y * d.y + d.z * d.z;
    if (length2 < SHORT_AXIS2) return;
    const double length = std::sqrt(length2);
    r->point1 = add(r->point1, d, -x / length);
    r->point2 = add(r->point2, d, x / length);
    r->height += 2 * x;
}

void enlarge_linear_sweep(GCO_Plswp* r, double x)
{
    const double length = vec_length(r->direction);
    if (length > 0) {
        r->start_plane.origin = add(r->start_plane.origin, r->direction, -x / length);
        r->end_plane.origin = add(r->end_plane.origin, r->direction, x / length);
    }
    r->start_dist -= x;
    r->end_dist += x;
}

std::vector<int> profile_curves(const GCO_Cont_Def* contour)
{
    std::vector<int> ids;
    for_each_contour_curve(contour, [&](int, int, int id) { ids.push_back(id); });
    return ids;
}

// The profile's side of the axis: the first pcurve point clearly off it along m.
void orient_by_profile(GCO_Block* block, const std::vector<int>& curves, const Vec3& axis_point,
                       Vec3* m, Vec3* n)
{
    for (int id : curves) {
        const GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, id, GCO_PCURVE);
        if (pc == nullptr || pc->points == nullptr || pc->npoints < 1) continue;
        const Vec3 p{pc->points[0] + pc->origin.x - axis_point.x,
                     pc->points[1] + pc->origin.y - axis_point.y,
                     pc->points[2] + pc->origin.z - axis_point.z};
        const double side = point_dot(p, *m);
        if (std::fabs(side) <= PROFILE_SIDE) continue;
        if (side < 0) {
            *m = Vec3{-m->x, -m->y, -m->z};
            *n = Vec3{-n->x, -n->y, -n->z};
        }
        return;
    }
}

void enlarge_rotational_sweep(GCO_Block* block, GCO_Prswp* r, double x)
{
    const std::vector<int> curves = profile_curves(r->contour);
    Vec3 m, n;
    if (compute_plane_normal_axes(r, &m, &n) != 0) return;
    const double s = r->start_angle, e = r->end_angle;
    if (e - s >= WIDE_SWEEP) return;
    orient_by_profile(block, curves, r->axis_point, &m, &n);
    const double mid = 0.5 * (s + e), half = std::sin(0.5 * (e - s));
    const double reach =
        half > 0 ? std::min(SWEEP_LIMIT_FACTOR * x, x / half) : SWEEP_LIMIT_FACTOR * x;
    r->axis_point = add(add(r->axis_point, n, std::sin(mid) * reach), m, -std::cos(mid) * reach);
    const Vec3 shift{n.x * std::sin(mid) * reach, n.y * std::sin(mid) * reach,
                     n.z * std::sin(mid) * reach};
    r->contour->plane.origin = add(r->contour->plane.origin, shift, 1.0);
    for (int id : curves) {
        GCO_Pcurve* pc = fixer_record<GCO_Pcurve>(block, id, GCO_PCURVE);
        if (pc == nullptr) {
            print_error_message("Error in prepare for rotational sweep curve\n");
            continue;
        }
        pc->origin = add(pc->origin, shift, 1.0);
        free_pcurve_eval_data(&pc->eval_cache);
    }
}

// The plane moves by y = (1 - 2 s) x against its normal, s = code - 4: x under a Split of code
// 4, -x under one of code 5, 3x as the tool of a Subtract.
void enlarge_plane(GCO_Plane* plane, int code, double x)
{
    Vec3 normal;
    if (vec_cross_unit(plane->uvec, plane->vvec, &normal, PLANE_NORMAL_TOLERANCE) != 0) return;
    const double y = (1 - 2 * (code - CSG_SPLIT_POSITIVE)) * x;
    plane->org = add(plane->org, normal, -y);
    const double along = normal.x * plane->a + normal.y * plane->b + normal.z * plane->c;
    plane->d += along > 0 ? y : -y;
}

void enlarge_primitive(GCO_Block* block, const Mark& mark, double x)
{
    if (GCO_Plane* plane = fixer_record<GCO_Plane>(block, mark.id, GCO_PLANE)) {
        enlarge_plane(plane, mark.code, x);
        return;
    }
    GCO_Psol* psol = fixer_record<GCO_Psol>(block, mark.id, GCO_PSOL);
    if (psol == nullptr || psol->prim.record == nullptr) return;
    switch (psol->prim_type) {
    case PSOL_CYLINDER: enlarge_cylinder(psol->prim.prot, x); break;
    case PSOL_PRISM: enlarge_linear_sweep(psol->prim.plswp, x); break;
    case PSOL_VASE: enlarge_rotational_sweep(block, psol->prim.prswp, x); break;
    default: break;
    }
}

} // namespace

int compute_plane_normal_axes(const GCO_Prswp* sweep, Vec3* in_plane_axis, Vec3* normal)
{
    if (sweep == nullptr || sweep->contour == nullptr) return -1;
    const Plane_Frame& f = sweep->contour->plane;
    if (vec_cross_unit(f.x_axis, f.y_axis, normal, FRAME_TOLERANCE) != 0) return -1;
    return vec_cross_unit(sweep->axis_dir, *normal, in_plane_axis, FRAME_TOLERANCE) != 0 ? -1 : 0;
}

int enlarge_subtraction_tools(GCO_Block* block, int csol_id, double distance)
{
    const GCO_Csol* csol = fixer_record<GCO_Csol>(block, csol_id, GCO_CSOL);
    if (csol == nullptr || csol->num_ops < 1 || csol->ops == nullptr) return 0;
    const double x = distance < 0 ? scale_factor * DEFAULT_DISTANCE_FACTOR : distance;
    std::vector<int> done;
    for (const Mark& mark : mark_tools(csol)) {
        // A primitive used by several subtractions grows once.
        if (std::find(done.begin(), done.end(), mark.id) != done.end()) continue;
        done.push_back(mark.id);
        enlarge_primitive(block, mark, x);
    }
    for (int k = 0; k < csol->num_ops; ++k) {
        const Csg_Operation& row = csol->ops[k];
        const bool split = row.code == CSG_SPLIT_POSITIVE || row.code == CSG_SPLIT_NEGATIVE;
        if (split && fixer_slot_type(block, row.left) == GCO_PSURFACE)
            extend_psurface_sides(block, row.left, x);
    }
    return 0;
}
