// Plane frames of primitives.
#include "catia4/read/records/primitive_planes.h"

#include <cmath>

#include "runtime/messages.h"

namespace {

constexpr double SHORT_AXIS_SQUARED = 1e-5;
constexpr double NORMAL_TOLERANCE = 1e-6;

Vec3 frame_vector(const double* f)
{
    return Vec3{f[0], f[1], f[2]};
}

void put(double* f, const Vec3& v)
{
    f[0] = v.x;
    f[1] = v.y;
    f[2] = v.z;
}

Vec3 cross(const Vec3& a, const Vec3& b)
{
    return Vec3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double squared(const Vec3& a)
{
    return a.x * a.x + a.y * a.y + a.z * a.z;
}

} // namespace

int plane_frame_from_block(const double block[9], double frame[12])
{
    const Vec3 o{block[0], block[3], block[6]};
    const Vec3 a{block[1], block[4], block[7]};
    const Vec3 b{block[2], block[5], block[8]};
    Vec3 n = cross(a, b);
    // The comparisons are negated so that a NaN also counts as degenerate. Parallel axes fail
    // through n, which is then zero, and the frame is left unwritten.
    if (!(squared(a) >= SHORT_AXIS_SQUARED) || !(squared(n) >= SHORT_AXIS_SQUARED)) {
        print_info_message("Degenerate plane defined\n");
        return -1;
    }
    const double la = std::sqrt(squared(a)), ln = std::sqrt(squared(n));
    const Vec3 u{a.x / la, a.y / la, a.z / la};
    n = Vec3{n.x / ln, n.y / ln, n.z / ln};
    put(frame, o);
    put(frame + 3, u);
    // The second axis is rebuilt from n and u, so b need not be perpendicular to a. With a =
    // (2,0,0) and b = (1,3,0), u is (1,0,0), n is (0,0,1) and v is (0,1,0).
    put(frame + 6, cross(n, u));
    put(frame + 9, n);
    return 0;
}

int transform_plane_frame(const Transform4x3& t, const double frame[12], double out[12])
{
    // Rows 0 to 2 of m are the axis images, so a direction is multiplied from the left and takes
    // no offset. Only the origin adds row 3 afterwards.
    auto along = [&](const Vec3& d) {
        Vec3 q;
        for (int c = 0; c < 3; ++c) q[c] = d.x * t.m[0][c] + d.y * t.m[1][c] + d.z * t.m[2][c];
        return q;
    };
    Vec3 o = along(frame_vector(frame));
    o = Vec3{o.x + t.m[3][0], o.y + t.m[3][1], o.z + t.m[3][2]};
    Vec3 u = along(frame_vector(frame + 3)), v = along(frame_vector(frame + 6)), n;
    vec_normalise(&u);
    vec_normalise(&v);
    // u and v are not made perpendicular again, so a shearing transform leaves them skew while n
    // stays at right angles to both.
    if (vec_cross_unit(u, v, &n, NORMAL_TOLERANCE) != 0) {
        print_error_message("Error: in evaluation of transformed plane normal vector\n");
        return -1;
    }
    // Nothing is written before all four vectors are known, so out may be the same array as frame,
    // and a failure leaves it as it was.
    put(out, o);
    put(out + 3, u);
    put(out + 6, v);
    put(out + 9, n);
    return 0;
}

void plane_block_from_equation(const double equation[4], double block[9])
{
    const Vec3 n{equation[0], equation[1], equation[2]};
    const double d = equation[3];
    const double ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The smallest component is dropped; the other two change places.
    int first = 0, second = 1; // the two places filled, in order
    // Ties go to this case: n = (0,0,1) drops x and fills places 1 and 2, giving u = (0,-1,0) and
    // v = (1,0,0).
    if (ay >= ax && az >= ax) {
        first = 1;
        second = 2;
    } else if (!(ay >= ax) && az >= ay) {
        first = 0;
        second = 2;
    }
    Vec3 u{0.0, 0.0, 0.0};
    u[first] = n[second];
    u[second] = n[first];
    // One sign must change to make u perpendicular to n: the two products n[first] * n[second]
    // then cancel.
    if (std::fabs(u[first]) >= std::fabs(u[second]))
        u[first] = -u[first];
    else
        u[second] = -u[second];
    vec_normalise(&u);
    const Vec3 v = cross(n, u);
    for (int k = 0; k < 3; ++k) {
        // n is not normalised here. The origin lies on a x + b y + c z + d = 0, and v has unit
        // length, when a, b, c form a unit vector.
        block[3 * k] = -d * n[k];
        block[3 * k + 1] = u[k];
        block[3 * k + 2] = v[k];
    }
}
