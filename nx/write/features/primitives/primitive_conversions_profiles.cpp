// The profiles of the sketch-based primitive conversions: the circle of a cylinder or sphere,
// the rectangle of a parallelepiped and the half section of a cone, each on the plane that the
// geometry services put through three of its points.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "geometry/curves/curve_intersect.h"
#include "maths/vecmath.h"
#include "nx/write/features/primitive_conversions.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// A length below this is no length.
constexpr double PROFILE_LENGTH_MIN = 1e-9;
// Profile planes are put through the start and points this far along two axes.
constexpr double PLANE_POINT_DISTANCE = 5.0;
// Below this |x| of the axis the radial reference is x, else z.
constexpr double REFERENCE_AXIS_LIMIT = 0.1;
constexpr double FULL_TURN = 2 * M_PI;
constexpr int CYLINDER_CURVES = 1;
constexpr int SPHERE_CURVES = 1;
constexpr int RECTANGLE_CURVES = 4;
constexpr int CONE_CURVES = 3;
constexpr int POINTED_CONE_CURVES = 2;
// The size of a "%g" length text.
constexpr size_t LIMIT_TEXT_SIZE = 32;

bool feat_diags()
{
    return nx_write_settings.feat_diags != 0;
}

Vec3 add(const Vec3& a, double s, const Vec3& b)
{
    return {a.x + s * b.x, a.y + s * b.y, a.z + s * b.z};
}

Vec3 unit_cross(const Vec3& a, const Vec3& b)
{
    Vec3 out{};
    vec_cross(a, b, &out);
    vec_normalise(&out);
    return out;
}

void put(const Vec3& v, double out[3])
{
    out[0] = v.x;
    out[1] = v.y;
    out[2] = v.z;
}

// The radial reference of an axis: x unless the axis is near x.
Vec3 radial_reference(const Vec3& d)
{
    return std::fabs(d.x) < REFERENCE_AXIS_LIMIT ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
}

// The profile plane through three points (origin, x axis, y axis into plane); -1 with `error`.
int profile_plane(const Vec3& a, const Vec3& b, const Vec3& c, const char* error,
                  double plane[PROFILE_PLANE_VALUES])
{
    if (feat_diags()) {
        print_debug_message("pt1 = %f %f %f\n", a.x, a.y, a.z);
        print_debug_message("pt2 = %f %f %f\n", b.x, b.y, b.z);
        print_debug_message("pt3 = %f %f %f\n", c.x, c.y, c.z);
    }
    const double p0[3] = {a.x, a.y, a.z}, p1[3] = {b.x, b.y, b.z}, p2[3] = {c.x, c.y, c.z};
    GCO_Plane* made = nullptr;
    if (plane_from_3_points(p0, p1, p2, &made) != 0 || made == nullptr) {
        print_error_message("%s", error);
        return -1;
    }
    put(made->org, plane);
    put(made->uvec, plane + 3);
    put(made->vvec, plane + 6);
    free_plane(&made);
    return 0;
}

// The curves array of n tags.
int allocate_curves(int n, Primitive_Profile* profile)
{
    profile->curves = static_cast<tag_t*>(std::calloc(static_cast<size_t>(n), sizeof(tag_t)));
    if (profile->curves != nullptr) return 0;
    print_error_message("Error - Memory Allocation error for profile curves\n");
    return -1;
}

// The next curve of the profile: a full circle about the centre on the plane's axes.
int add_circle(const Vec3& centre, double radius, Primitive_Profile* profile)
{
    double rows[PROFILE_PLANE_VALUES];
    if (report_uf_failure("UF_MTX3_initialize",
                          UF_MTX3_initialize(profile->plane + 3, profile->plane + 6, rows)) != 0)
        return -1;
    tag_t matrix = NULL_TAG;
    const int status = UF_CSYS_create_matrix(rows, &matrix);
    if (report_uf_failure("UF_CSYS_create_matrix", status) != 0) return -1;
    if (matrix == NULL_TAG) {
        print_error_message("ERROR : UF_CSYS_create_matrix - no matrix made\n");
        return -1;
    }
    // An arc's centre is given in its matrix's frame: the matrix (rows X, Y, Z) applied to it.
    UF_CURVE_arc_t arc;
    arc.matrix_tag = matrix;
    arc.start_angle = 0;
    arc.end_angle = FULL_TURN;
    for (int i = 0; i < 3; ++i)
        arc.arc_center[i] =
            rows[3 * i] * centre.x + rows[3 * i + 1] * centre.y + rows[3 * i + 2] * centre.z;
    arc.radius = radius;
    tag_t made = NULL_TAG;
    if (report_uf_failure("UF_CURVE_create_arc", UF_CURVE_create_arc(&arc, &made)) != 0) return -1;
    profile->curves[profile->count++] = made;
    return 0;
}

// The next curve of the profile: the line from a to b.
int add_line(const Vec3& a, const Vec3& b, Primitive_Profile* profile)
{
    UF_CURVE_line_t line;
    put(a, line.start_point);
    put(b, line.end_point);
    tag_t made = NULL_TAG;
    if (report_uf_failure("UF_CURVE_create_line", UF_CURVE_create_line(&line, &made)) != 0)
        return -1;
    profile->curves[profile->count++] = made;
    return 0;
}

char* copy_text(const char* text)
{
    const size_t n = std::strlen(text) + 1;
    char* out = static_cast<char*>(std::malloc(n));
    if (out != nullptr) std::memcpy(out, text, n);
    return out;
}

// An extrusion from the profile plane to `length`, no taper, no offsets.
int extrusion_texts(double length, Primitive_Profile* profile)
{
    char end[LIMIT_TEXT_SIZE];
    std::snprintf(end, sizeof end, "%g", length);
    profile->taper = "0.0";
    profile->limits[0] = copy_text("0.0");
    profile->limits[1] = copy_text(end);
    profile->offsets[0] = copy_text("0.0");
    profile->offsets[1] = copy_text("0.0");
    for (const char* t :
         {profile->limits[0], profile->limits[1], profile->offsets[0], profile->offsets[1]})
        if (t == nullptr) {
            print_error_message("Error - Memory Allocation error for extrusion limits\n");
            return -1;
        }
    if (feat_diags())
        print_debug_message("limits[0] = %s, limits[1] = %s\n", profile->limits[0],
                            profile->limits[1]);
    return 0;
}

} // namespace

void free_primitive_profile(Primitive_Profile* profile)
{
    if (profile == nullptr) return;
    std::free(profile->curves);
    profile->curves = nullptr;
    profile->count = 0;
    for (char*& t : profile->limits) std::free(std::exchange(t, nullptr));
    for (char*& t : profile->offsets) std::free(std::exchange(t, nullptr));
}

int build_cylinder_profile_ug(const GCO_Prot& p, Primitive_Profile* profile)
{
    // Phase 1: the axis and the radial frame square to it.
    Vec3 axis{};
    vec_sub(p.point2, p.point1, &axis);
    const double squared = point_dot(axis, axis);
    if (!(squared >= PROFILE_LENGTH_MIN)) {
        print_error_message("ERROR : in cylinder definition - zero height\n");
        return -1;
    }
    const double h = std::sqrt(squared);
    const Vec3 d{axis.x / h, axis.y / h, axis.z / h};
    const Vec3 u = unit_cross(d, radial_reference(d));
    const Vec3 v = unit_cross(d, u);
    // Phase 2: the circle of the outer radius on the plane at point1.
    if (profile_plane(p.point1, add(p.point1, PLANE_POINT_DISTANCE, u),
                      add(p.point1, PLANE_POINT_DISTANCE, v),
                      "Error creating plane for extrusion profile\n", profile->plane) != 0)
        return -1;
    if (allocate_curves(CYLINDER_CURVES, profile) != 0) return -1;
    if (add_circle(p.point1, p.radius2, profile) != 0) return -1;
    put(d, profile->direction);
    return extrusion_texts(h, profile);
}

int build_ppipd_profile_ug(const GCO_Ppipd& p, Primitive_Profile* profile)
{
    // Phase 1: the extrusion's length and direction (the third edge's, made a unit vector).
    const double l3 = p.lengths[2];
    Vec3 d = p.z_dir;
    if (!(l3 >= PROFILE_LENGTH_MIN) || vec_normalise(&d) != 0) {
        print_error_message("ERROR : in parallelepiped definition - zero dist\n");
        return -1;
    }
    // Phase 2: the rectangle of the first two edges, corner by corner round.
    const Vec3 p0 = p.origin, p1 = add(p0, p.lengths[0], p.x_dir),
               p2 = add(p0, p.lengths[1], p.y_dir), p3 = add(p1, p.lengths[1], p.y_dir);
    if (profile_plane(p0, p1, p2, "Error creating plane for extrusion profile\n", profile->plane) !=
        0)
        return -1;
    if (allocate_curves(RECTANGLE_CURVES, profile) != 0) return -1;
    const Vec3 corners[RECTANGLE_CURVES + 1] = {p0, p1, p3, p2, p0};
    for (int i = 0; i < RECTANGLE_CURVES; ++i)
        if (add_line(corners[i], corners[i + 1], profile) != 0) return -1;
    put(d, profile->direction);
    return extrusion_texts(l3, profile);
}

int build_cone_profile_ug(const GCO_Prot& p, Primitive_Profile* profile)
{
    // Phase 1: the axis from point1, its length the stored height.
    const Vec3 o = p.point1;
    const double h = p.height;
    Vec3 d{};
    vec_sub(p.point2, p.point1, &d);
    if (!(h >= PROFILE_LENGTH_MIN) || vec_normalise(&d) != 0) {
        print_error_message("ERROR : in cone definition - zero height\n");
        return -1;
    }
    const Vec3 u = unit_cross(d, radial_reference(d));
    const Vec3 q1 = add(o, p.radius1, u), q3 = add(o, h, d), q2 = add(q3, p.radius2, u);
    if (feat_diags()) print_debug_message("org = %f %f %f\n", o.x, o.y, o.z);
    // Phase 2: base, slant and top lines on the plane of the axis and the base radius.
    if (profile_plane(o, q1, q3, "Error creating plane for revolved profile\n", profile->plane) !=
        0)
        return -1;
    const bool pointed = p.radius2 < PROFILE_LENGTH_MIN;
    const int n = pointed ? POINTED_CONE_CURVES : CONE_CURVES;
    if (feat_diags()) print_debug_message("INFO : No of curves in contour = %d\n", n);
    if (allocate_curves(n, profile) != 0) return -1;
    const Vec3 full[CONE_CURVES + 1] = {o, q1, q2, q3}, tip[POINTED_CONE_CURVES + 1] = {o, q1, q3};
    const Vec3* points = pointed ? tip : full;
    for (int i = 0; i < n; ++i)
        if (add_line(points[i], points[i + 1], profile) != 0) return -1;
    put(o, profile->axis_point);
    put(d, profile->direction);
    return 0;
}

int build_sphere_profile_ug(const GCO_Prot& p, Primitive_Profile* profile)
{
    const Vec3 c = p.point1;
    if (profile_plane(c, add(c, PLANE_POINT_DISTANCE, Vec3{1, 0, 0}),
                      add(c, PLANE_POINT_DISTANCE, Vec3{0, 1, 0}),
                      "Error creating plane for extrusion profile\n", profile->plane) != 0)
        return -1;
    if (allocate_curves(SPHERE_CURVES, profile) != 0) return -1;
    if (add_circle(c, p.radius2, profile) != 0) return -1;
    put(c, profile->axis_point);
    put(Vec3{1, 0, 0}, profile->direction);
    return 0;
}
