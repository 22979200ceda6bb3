// The sweep line of the limit analysis: a line 5000 mm either side of the contour start along
// the sweep vector, its hits on each end's trimming object (the nearest and furthest from the
// start) and the normal at the nearest; then the later phases, and the line deleted on every
// path.
#include <cmath>

#include "gco/store/surface_records.h"
#include "nx/write/features/sweeps/sweep_limits_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

int create_sweep_line(Limit_Analysis& a)
{
    const double half = limit_mm(SWEEP_LINE_HALF_MM);
    const Vec3& p = a.start;
    const Vec3& v = a.vector;
    UF_CURVE_line_t line{{p.x - half * v.x, p.y - half * v.y, p.z - half * v.z},
                         {p.x + half * v.x, p.y + half * v.y, p.z + half * v.z}};
    const int status =
        report_uf_failure("Failure to create sweep line", UF_CURVE_create_line(&line, &a.line));
    if (status == 0 && limit_diags())
        print_debug_message(
            "<FEAT> : Sweep Line Tag %d : Pt. X=%f Y=%f Z=%f : Vec. X=%f Y=%f Z=%f\n", a.line, p.x,
            p.y, p.z, v.x, v.y, v.z);
    return status;
}

// The points where the line meets target, each kept when nearer or further than those before.
int collect_hits(Limit_Analysis& a, Limit_End& e, tag_t target, const char* context)
{
    int count = 0;
    UF_MODL_intersect_info_p_t* points = nullptr;
    const double tolerance = limit_mm(LIMIT_INTERSECT_TOL_MM);
    int status = report_uf_failure(
        context, UF_MODL_intersect_objects(a.line, target, tolerance, &count, &points));
    for (int i = 0; i < count; ++i) {
        const Vec3 at{points[i]->point[0], points[i]->point[1], points[i]->point[2]};
        const double distance = vec_length(limit_sub(at, a.start));
        if (distance < e.min) {
            e.min = distance;
            e.point = at;
            e.hit = target;
            e.has_point = true;
        }
        e.max = std::max(e.max, distance);
        UF_free(points[i]);
    }
    UF_free(points);
    return status;
}

// A sheet's faces one by one; the list is deleted whatever happened.
int collect_sheet_hits(Limit_Analysis& a, Limit_End& e)
{
    uf_list_p_t faces = nullptr;
    int status =
        report_uf_failure("Failure to ask body faces", UF_MODL_ask_body_faces(e.object, &faces));
    if (status != 0) return status;
    int count = 0;
    status =
        report_uf_failure("Failure to ask body face count", UF_MODL_ask_list_count(faces, &count));
    for (int i = 0; status == 0 && i < count; ++i) {
        tag_t face = NULL_TAG;
        status = report_uf_failure("Failure to ask body face list item",
                                   UF_MODL_ask_list_item(faces, i, &face));
        if (status == 0)
            status = collect_hits(a, e, face, "Failure to intersect face with sweep line");
    }
    const int deleted =
        report_uf_failure("Failure to delete to body face list", UF_MODL_delete_list(&faces));
    return status != 0 ? status : deleted;
}

// The normal at the nearest hit: a plane's (a, b, c), a sheet face's at the hit point.
int hit_normal(Limit_Analysis& a, Limit_End& e)
{
    if (e.element_type == GCO_PLANE) {
        const auto* plane = static_cast<const GCO_Plane*>(a.slots[e.surface_id].entity);
        e.normal = Vec3{plane->a, plane->b, plane->c};
        e.has_normal = vec_normalise(&e.normal) == 0;
        return 0;
    }
    const double reference[3] = {e.point.x, e.point.y, e.point.z};
    double parm[2] = {0, 0}, on_face[3], point[3], u1[3], v1[3], u2[3], v2[3], n[3], radii[2];
    int status = report_uf_failure("Failure to ask face parameter point",
                                   UF_MODL_ask_face_parm(e.hit, reference, parm, on_face));
    if (status == 0)
        status =
            report_uf_failure("Failure to ask face properties",
                              UF_MODL_ask_face_props(e.hit, parm, point, u1, v1, u2, v2, n, radii));
    if (status != 0) return status;
    e.normal = Vec3{n[0], n[1], n[2]};
    e.has_normal = true;
    return 0;
}

// An end the line never meets keeps no trimming object and the default limit: its object is
// deleted from the part.
int drop_unmet_end(Limit_End& e)
{
    if (limit_diags())
        print_debug_message("<FEAT> : Trim object %d not met by the sweep line : no trimming\n",
                            e.object);
    const int status = report_uf_failure("Failure to delete unmet trimming object",
                                         UF_OBJ_delete_object(e.object));
    e = Limit_End{};
    return status;
}

int end_hits(Limit_Analysis& a, Limit_End& e)
{
    const bool plane = e.element_type == GCO_PLANE;
    const int status =
        plane ? collect_hits(a, e, e.object, "Failure to intersect plane with sweep line")
              : collect_sheet_hits(a, e);
    if (status != 0) return status;
    if (limit_diags())
        print_debug_message(
            "<FEAT> : Intersection Tag %d : Min dist %f : Max dist %f : Pt. X=%f Y=%f Z=%f \n",
            e.hit, e.min, e.max, e.point.x, e.point.y, e.point.z);
    if (!e.has_point) return drop_unmet_end(e);
    if (int s = hit_normal(a, e)) return s;
    if (limit_diags())
        print_debug_message("<FEAT> : Face Normal : X=%f Y=%f Z=%f \n", e.normal.x, e.normal.y,
                            e.normal.z);
    return 0;
}

int analyse_hits(Limit_Analysis& a)
{
    if (int status = create_sweep_line(a)) return status;
    for (Limit_End& e : a.ends) {
        if (e.object == NULL_TAG) continue;
        const int status = end_hits(a, e);
        publish_limit_outputs(a);
        if (status != 0) return status;
    }
    take_record_plane_end(a);
    order_limit_ends(a);
    publish_limit_outputs(a);
    set_limit_distances(a);
    set_trim_directions(a);
    return translate_contour(a);
}

} // namespace

int run_limit_hits(Limit_Analysis& a)
{
    const int status = analyse_hits(a);
    if (a.line == NULL_TAG) return status;
    const int deleted =
        report_uf_failure("Failure to delete sweep line", UF_OBJ_delete_object(a.line));
    return status != 0 ? status : deleted;
}
