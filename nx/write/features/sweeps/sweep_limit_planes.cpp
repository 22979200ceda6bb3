// The limits of a linear sweep between its record's own two planes: an NX plane where the line
// through the contour start along the sweep vector meets each, the two put in order along the
// vector, the side of each to keep and the extrusion limits 5000 mm past them.
#include <utility>

#include "nx/write/features/sweeps.h"
#include "nx/write/features/sweeps/sweep_limits_steps.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "runtime/messages.h"

namespace {

struct Limit_Plane {
    Vec3 point{};
    Vec3 normal{};
};

int make_limit_plane(const Limit_Plane& p, const char* context, tag_t* plane)
{
    const double origin[3] = {p.point.x, p.point.y, p.point.z};
    const double normal[3] = {p.normal.x, p.normal.y, p.normal.z};
    return report_uf_failure(context, UF_MODL_create_plane(origin, normal, plane));
}

// The start's limit (e 0) or the end's (e 1) past the plane point q.
double limit_past(const Limit_Analysis& a, int e, const Vec3& q)
{
    const double over = limit_mm(SWEEP_LINE_HALF_MM);
    Vec3 t = limit_sub(q, a.start);
    const double length = vec_length(t);
    if (length <= LIMIT_MIN_TRIM_VECTOR) return e == 0 ? -over : over;
    vec_normalise(&t);
    const double d = point_dot(t, a.vector);
    if (d > 0) return e == 0 ? length - over : length + over;
    if (d < 0) return e == 0 ? -(length + over) : -(length - over);
    return a.limits[e];
}

} // namespace

int create_limit_planes_ug(GCO_Data* slots, int entity_count, int id, tag_t trim_objects[2],
                           int trim_directions[2], double limits[2])
{
    init_limit_outputs(trim_objects, trim_directions, limits);
    Limit_Analysis a;
    a.limits = limits;
    if (int status = open_limit_analysis(slots, entity_count, id, &a)) return status;
    const Plane_Frame* frames[2] = {&a.sweep->start_plane, &a.sweep->end_plane};
    Limit_Plane planes[2];
    for (int k = 0; k < 2; ++k) {
        planes[k].normal = limit_plane_normal(*frames[k]);
        if (!limit_plane_point(a, *frames[k], &planes[k].point)) {
            print_error_message("ERROR : sweep of %d runs along its limit plane %d\n", id, k + 1);
            return -1;
        }
    }
    int status =
        make_limit_plane(planes[0], "Failure to create non-parallel plane 1", &trim_objects[0]);
    if (status != 0) return status;
    status =
        make_limit_plane(planes[1], "Failure to create non-parallel plane 2", &trim_objects[1]);
    if (status != 0) return status;
    Vec3 across = limit_sub(planes[1].point, planes[0].point);
    if (vec_normalise(&across) == 0 && point_dot(across, a.vector) < 0) {
        std::swap(trim_objects[0], trim_objects[1]);
        std::swap(planes[0], planes[1]);
    }
    trim_directions[0] = point_dot(a.vector, planes[0].normal) >= 0 ? 1 : -1;
    trim_directions[1] = point_dot(a.vector, planes[1].normal) < 0 ? 1 : -1;
    for (int e = 0; e < 2; ++e) limits[e] = limit_past(a, e, planes[e].point);
    return 0;
}
