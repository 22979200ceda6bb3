// The torus as a full revolution of its tube circle about its axis, the circle drawn in the
// plane of the axis and a radial direction, on a sketch with smart_sketch.
#include <cmath>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "maths/vecmath.h"
#include "nx/write/entities/wireframe.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/primitives/analytic_primitives_steps.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double FULL_TURN = 2 * M_PI;
constexpr int PLANE_VALUES = 9;

// The frame of the tube circle: A the unit axis, V radial, W = A x V.
struct Torus_Frame {
    Vec3 a, v, w;
};

Vec3 cross(const Vec3& a, const Vec3& b)
{
    Vec3 out{};
    vec_cross(a, b, &out);
    return out;
}

// V from the two largest components of A, then squared up through W.
Torus_Frame torus_frame(const Vec3& a)
{
    const double ax = std::fabs(a.x), ay = std::fabs(a.y), az = std::fabs(a.z);
    int i1 = 0, i2 = 1;
    if (az > ay) {
        i2 = 2;
        i1 = ay > ax ? 1 : 0;
    } else {
        i1 = az > ax ? 2 : 0;
    }
    Torus_Frame f{a, {0, 0, 0}, {0, 0, 0}};
    f.v[i1] = a[i2];
    f.v[i2] = -a[i1];
    f.w = cross(a, f.v);
    vec_normalise(&f.w);
    f.v = cross(f.w, a);
    return f;
}

// The arc's matrix: x = -A, y = V, z = -W (axes as columns).
Mat3 arc_axes(const Torus_Frame& f)
{
    Mat3 m{};
    for (int r = 0; r < 3; ++r) {
        m.m[r][0] = -f.a[r];
        m.m[r][1] = f.v[r];
        m.m[r][2] = -f.w[r];
    }
    return m;
}

double dot(const Vec3& a, const Vec3& b)
{
    double out = 0;
    vec_dot(a, b, &out);
    return out;
}

// The tube circle about P = centre + R V in the plane of -A and V, its centre given in the
// matrix's frame: P's dots with the axes -A, V, -W.
int torus_arc(const GCO_Prot& p, const Torus_Frame& f, const Vec3& tube_centre, tag_t* arc)
{
    tag_t matrix = NULL_TAG;
    if (create_csys_matrix_ug(arc_axes(f), &matrix) != 0) return -1;
    UF_CURVE_arc_t data;
    data.matrix_tag = matrix;
    data.start_angle = 0;
    data.end_angle = FULL_TURN;
    data.arc_center[0] = -dot(tube_centre, f.a);
    data.arc_center[1] = dot(tube_centre, f.v);
    data.arc_center[2] = -dot(tube_centre, f.w);
    data.radius = p.radius2;
    return report_uf_failure("Failure to create torus arc", UF_CURVE_create_arc(&data, arc));
}

// The sketch of the arc on the plane (P, -A, V); NULL_TAG when it failed.
tag_t torus_sketch(const Torus_Frame& f, const Vec3& tube_centre, tag_t arc)
{
    const double plane[PLANE_VALUES] = {tube_centre.x, tube_centre.y, tube_centre.z, -f.a.x, -f.a.y,
                                        -f.a.z,        f.v.x,         f.v.y,         f.v.z};
    if (nx_write_environment.debug) {
        print_debug_message("INFO : cpln = \n");
        for (int i = 0; i < PLANE_VALUES; ++i)
            print_debug_message("%f%c", plane[i], i % 3 == 2 ? '\n' : ' ');
    }
    tag_t sketch = NULL_TAG;
    if (create_profile_sketch_ug(&arc, 1, plane, &sketch) == 0 && sketch != NULL_TAG) return sketch;
    print_error_message("Error creating sketch - using curve\n");
    return NULL_TAG;
}

// The full revolution of the profile about the axis: the number of features NX reports.
int revolve(tag_t profile, const GCO_Prot& p, const Torus_Frame& f, int* count, tag_t* feature)
{
    uf_list_p_t objects = nullptr;
    int status =
        report_uf_failure("Failure to create torus profile list", UF_MODL_create_list(&objects));
    if (status == 0)
        status = report_uf_failure("Failure to create torus profile list",
                                   UF_MODL_put_list_item(objects, profile));
    // A full turn in degrees, no offsets.
    char start[] = "0.0", end[] = "360.0", offset1[] = "0.0", offset2[] = "0.0";
    char* limits[2] = {start, end};
    char* offsets[2] = {offset1, offset2};
    double point[3] = {p.point1.x, p.point1.y, p.point1.z}, dir[3] = {f.a.x, f.a.y, f.a.z};
    tag_t* features = nullptr;
    *count = 0;
    if (status == 0)
        status = report_uf_failure("Failure to create torus arc",
                                   UF_MODL_create_revolution(objects, nullptr, limits, offsets,
                                                             point, false, true, point, dir,
                                                             UF_NULLSIGN, &features, count));
    if (status == 0 && *count > 0) *feature = features[0];
    UF_free(features);
    if (objects != nullptr) UF_MODL_delete_list(&objects);
    return status;
}

} // namespace

int create_torus_feature_ug(GCO_Data slot, tag_t* tag)
{
    *tag = NULL_TAG;
    const GCO_Prot* p = primitive_prot(slot, PSOL_TORUS, "torus");
    if (p == nullptr) return -1;
    Vec3 a{};
    double length = 0;
    if (!primitive_axis(p->point1, p->point2, &a, &length)) {
        print_error_message("ERROR : in torus definition - degenerate axis vector");
        return -1;
    }
    // Phase 1: the tube circle, on a sketch when asked.
    const Torus_Frame f = torus_frame(a);
    const Vec3 tube_centre{p->point1.x + p->radius1 * f.v.x, p->point1.y + p->radius1 * f.v.y,
                           p->point1.z + p->radius1 * f.v.z};
    tag_t arc = NULL_TAG;
    if (const int status = torus_arc(*p, f, tube_centre, &arc); status != 0) return status;
    const tag_t sketch =
        nx_write_settings.smart_sketch ? torus_sketch(f, tube_centre, arc) : NULL_TAG;
    // Phase 2: the revolution, which must be one feature.
    int count = 0;
    tag_t feature = NULL_TAG;
    if (const int status = revolve(sketch != NULL_TAG ? sketch : arc, *p, f, &count, &feature);
        status != 0)
        return status;
    if (count != 1) {
        print_error_message("ERROR : creating torus as revolution\n");
        run_status.write_status = RUN_STATUS_FAILED;
        return -1;
    }
    *tag = feature;
    return 0;
}
