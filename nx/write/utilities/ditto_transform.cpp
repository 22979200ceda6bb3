// A placement matrix made orthonormal from its own axes: z from x and y, then x and y again, each
// turned towards the axis it replaces so that the handedness stays.
#include "nx/write/utilities/ditto_transform.h"

#include <cmath>

#include "maths/vecmath.h"
#include "runtime/messages.h"

namespace {

Vec3 column(const double m[9], int c)
{
    return {m[c], m[3 + c], m[6 + c]};
}

void set_column(double m[9], int c, const Vec3& v)
{
    m[c] = v.x, m[3 + c] = v.y, m[6 + c] = v.z;
}

double dot(const Vec3& a, const Vec3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// unit(a x b), reversed when it points away from the old axis: false when a and b do not span.
bool new_axis(const Vec3& a, const Vec3& b, const Vec3& old, Vec3* out)
{
    if (vec_cross_unit(a, b, out, DITTO_ORTHOGONAL_TOLERANCE) != 0) return false;
    if (dot(*out, old) <= 0) *out = {-out->x, -out->y, -out->z};
    return true;
}

} // namespace

int check_ditto_transform(const double in[12], double out[12])
{
    for (int i = 0; i < 12; ++i) out[i] = in[i];
    const Vec3 x = column(in, 0), y = column(in, 1), z = column(in, 2);
    if (std::fabs(dot(x, y) + dot(y, z) + dot(z, x)) > DITTO_ORTHOGONAL_TOLERANCE ||
        !std::isfinite(dot(x, y) + dot(y, z) + dot(z, x))) {
        print_error_message("Error in transformation - not-orthogonal\n");
        return -1;
    }
    Vec3 nz{}, nx{}, ny{};
    if (!new_axis(x, y, z, &nz)) {
        print_error_message("Error in transformation definition\n");
        return -1;
    }
    if (!new_axis(y, nz, x, &nx) || !new_axis(nz, nx, y, &ny)) {
        print_error_message("Error in transformation definitio\n");
        return -1;
    }
    set_column(out, 0, nx);
    set_column(out, 1, ny);
    set_column(out, 2, nz);
    return 0;
}
