#include "nx/read/surface_records.h"

#include <cmath>
#include <cstddef>

#include "gco/store/attributes.h"
#include "gco/store/gco_block.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/surface_records.h"
#include "geometry/surfaces/edits/psurface_trim.h"
#include "nx/read/reader_state.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_datums.h"

namespace {

// Shorter than this, an in-plane axis has no direction.
constexpr double PLANE_AXIS_MIN_LENGTH = 1e-10;
// NX gives four values a pole: x·w, y·w, z·w, w.
constexpr int VALUES_PER_POLE = 4;

Vec3 vec_of(const double v[3])
{
    return Vec3{v[0], v[1], v[2]};
}

// A pole count or order the psurface can hold: positive and within the store's 16-bit counts.
bool valid_count(int n)
{
    return n > 0 && n <= GCO_MAX_INT16_COUNT;
}

bool valid_net(int poles_u, int poles_v, int order_u, int order_v, const double* knots_u,
               const double* knots_v, const double* poles)
{
    // An order of at most the poles in each direction.
    return valid_count(poles_u) && valid_count(poles_v) && valid_count(order_u) &&
           valid_count(order_v) && order_u <= poles_u && order_v <= poles_v && knots_u != nullptr &&
           knots_v != nullptr && poles != nullptr;
}

// The poles as the psurface holds them: relative to origin (the first pole's stored x, y, z),
// divided by their own weight, weights relative to the first pole's. False for a weight that is
// not positive and finite (no point to divide by it); *rational when a weight differs from the
// first pole's.
bool relative_poles(const double* poles, std::size_t count, double* out, int* rational)
{
    const double w0 = poles[3];
    *rational = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double* p = poles + VALUES_PER_POLE * i;
        double* q = out + VALUES_PER_POLE * i;
        const double w = p[3];
        if (!(w > 0) || !std::isfinite(w)) return false;
        for (int k = 0; k < 3; ++k) q[k] = p[k] / w - poles[k];
        q[3] = w / w0;
        if (w != w0) *rational = 1;
    }
    return true;
}

// A closed direction is cut to the range from knot order - 1 to knot poles of its full vector.
int trim_closed_directions(GCO_Psurface* ps, int poles_u, int poles_v, int order_u, int order_v,
                           int closed_u, int closed_v, const double* knots_u, const double* knots_v)
{
    if (closed_u == 1 && trim_psurface_u(ps, knots_u[order_u - 1], knots_u[poles_u]) != 0)
        return -1;
    if (closed_v == 1 && trim_psurface_v(ps, knots_v[order_v - 1], knots_v[poles_v]) != 0)
        return -1;
    return 0;
}

} // namespace

int plane_x_axis_from_normal(const double normal[3], double axis[3])
{
    if (normal == nullptr || axis == nullptr) return -1;
    const double x = normal[0], y = normal[1], z = normal[2];
    const double ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
    Vec3 v{-y, x, 0.0}; // z dropped: also every tie
    if (ax < ay && ax < az)
        v = Vec3{0.0, -z, y};
    else if (ay <= ax && ay < az)
        v = Vec3{-z, 0.0, x};
    const double length = vec_length(v);
    // Written so that a length that is not a number fails too.
    if (!(length >= PLANE_AXIS_MIN_LENGTH) || !std::isfinite(length)) return -1;
    axis[0] = v.x / length;
    axis[1] = v.y / length;
    axis[2] = v.z / length;
    return 0;
}

int build_plane_record_ug(const double origin[3], const double normal[3], void** record)
{
    if (origin == nullptr || normal == nullptr || record == nullptr) return -2;
    double uvec[3];
    if (plane_x_axis_from_normal(normal, uvec) != 0) return -2;
    GCO_Plane* plane = create_plane(GCO_MODE_EMPTY);
    if (plane == nullptr) return -1;
    const Vec3 n = vec_of(normal);
    const Vec3 o = vec_of(origin);
    plane->a = n.x;
    plane->b = n.y;
    plane->c = n.z;
    plane->d = -point_dot(n, o);
    plane->org = o;
    plane->uvec = vec_of(uvec);
    vec_cross(n, plane->uvec, &plane->vvec);
    *record = plane;
    return 0;
}

int build_bsurface_record_ug(int poles_u, int poles_v, int order_u, int order_v, int closed_u,
                             int closed_v, const double* knots_u, const double* knots_v,
                             const double* poles, void** record)
{
    if (record == nullptr ||
        !valid_net(poles_u, poles_v, order_u, order_v, knots_u, knots_v, poles))
        return -2;
    const std::size_t count = static_cast<std::size_t>(poles_u) * static_cast<std::size_t>(poles_v);
    double* work = static_cast<double*>(gco_malloc(count * VALUES_PER_POLE * sizeof(double)));
    if (work == nullptr) return -1;
    const double origin[3] = {poles[0], poles[1], poles[2]};
    int rational = 0;
    GCO_Psurface* ps = nullptr;
    if (relative_poles(poles, count, work, &rational))
        ps = create_psurface(GCO_PSURFACE_NURBS, order_u - 1, order_v - 1, poles_u, poles_v, work,
                             0.0, knots_u + 1, knots_v + 1, origin, 0, 0, rational, closed_u,
                             closed_v, 0, 0);
    gco_free(work);
    if (ps == nullptr) return -2;
    if (trim_closed_directions(ps, poles_u, poles_v, order_u, order_v, closed_u, closed_v, knots_u,
                               knots_v) != 0) {
        free_psurface(&ps);
        return -3;
    }
    *record = ps;
    return 0;
}

int ask_plane_data_ug(tag_t tag, GCO_Data* slot)
{
    if (slot == nullptr) return -1;
    double origin[3] = {0, 0, 0}, normal[3] = {0, 0, 0};
    int status = 0;
    uf5375(&tag, origin, normal, &status);
    if (report_uf_failure("uf5375", status) != 0) return -1;
    const double factor = nx_length_factor();
    for (double& c : origin) c *= factor;
    void* record = nullptr;
    if (build_plane_record_ug(origin, normal, &record) != 0) return -1;
    slot->entity = record;
    return 0;
}
