// The geometry of the transform operation: its frame, the placements of a pattern's instances, a
// scaling's centre and a mirror's plane; and the implicit union of the bodies it leaves.
#include <array>

#include "nx/write/features/components/component_steps.h"
#include "platform/nx/nx_uf_modl.h"

namespace {

// Indexed by the kind number. Entry 0 also answers for numbers outside the table, so kind 7 gives
// UNKNOWN.
constexpr std::array<const char*, 5> KIND_NAMES = {"UNKNOWN", "ROTATION", "TRANSLATION", "SCALE",
                                                   "MIRROR"};

Vec3 add(const Vec3& a, const Vec3& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

Vec3 times(const Mat3& m, const Vec3& v)
{
    Vec3 out{};
    mat3_apply(m, v, &out);
    return out;
}

// Serves as the inverse of a frame's axes, which holds only while those axes are perpendicular
// unit vectors.
Mat3 transposed(const Mat3& m)
{
    Mat3 t{};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) t.m[r][c] = m.m[c][r];
    return t;
}

Mat3 product(const Mat3& a, const Mat3& b)
{
    Mat3 out{};
    mat3_multiply(a, b, &out);
    return out;
}

double length(const Vec3& v)
{
    double l = 0;
    vec_magnitude(v, &l);
    return l;
}

} // namespace

const char* transform_kind_name(int kind)
{
    return kind >= 0 && kind < static_cast<int>(KIND_NAMES.size()) ? KIND_NAMES[kind]
                                                                   : KIND_NAMES[0];
}

Transform_Frame transform_frame(const Vec3& location, const Vec3& direction,
                                const Vec3& x_direction, int repeat_count)
{
    Transform_Frame f;
    // Written as a negated comparison so that a NaN length is refused along with zero. The frame
    // then returned is the default one.
    if (!(length(direction) > 0) || !(length(x_direction) > 0)) return f;
    Vec3 e1 = direction, e2 = x_direction, e3{};
    if (vec_normalise(&e1) != 0 || vec_normalise(&e2) != 0) return f;
    vec_cross(e1, e2, &e3);
    // A negative count turns the third axis round, which reverses the sense of a rotation about
    // the first. Directions z and x give y as third axis, or -y for a negative count.
    if (repeat_count < 0) e3 = {-e3.x, -e3.y, -e3.z};
    const Vec3 axes[3] = {e1, e2, e3};
    // The axes become the columns of the matrix, so multiplying by it takes frame coordinates to
    // model coordinates.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) f.axes.m[r][c] = axes[c][r];
    f.origin = location;
    return f;
}

std::vector<Instance_Place> instance_places(const Mat3& m, const Vec3& t,
                                            const Transform_Frame& frame, int n)
{
    std::vector<Instance_Place> places;
    const Mat3 rt = transposed(frame.axes);
    const Vec3 back = times(rt, frame.origin);
    // The first stage maps model coordinates into the frame and then applies M and T; a and w are
    // its rotation and translation.
    Mat3 a = product(m, rt);
    Vec3 w = add(times(m, {-back.x, -back.y, -back.z}), t);
    for (int k = 1; k <= n; ++k) {
        if (k > 1) {
            // Applies M and T once more to the previous stage, still in frame coordinates. With M
            // the identity, T (5, 0, 0) and identity axes at (10, 0, 0), w.x is -5 and then 0,
            // which gives placed origins at x 5 and 10.
            a = product(m, a);
            w = add(times(m, w), t);
        }
        places.push_back({a, w, product(frame.axes, a), add(times(frame.axes, w), frame.origin)});
    }
    return places;
}

bool scale_centre(const Transform_Frame& frame, const Vec3& t, double factor, Vec3* centre)
{
    // A factor of 1 leaves every point where it is: there is no single centre.
    const double denominator = 1 - factor;
    if (denominator == 0) return false;
    // The centre is the point the transform leaves fixed, c = factor * c + t, so c = t / (1 -
    // factor) in frame coordinates. Factor 0.5 with t.x 2 gives 4, and 0.5 * 4 + 2 is 4 again.
    const Vec3 rt = times(frame.axes, t);
    *centre = {frame.origin.x + rt.x / denominator, frame.origin.y + rt.y / denominator,
               frame.origin.z + rt.z / denominator};
    return true;
}

bool mirror_plane(const double values[12], Vec3* point, Vec3* normal)
{
    // The first nine values are a point and two directions in the plane. Parallel or zero
    // directions give a zero cross product and so false, though the point has been written by
    // then.
    const Vec3 u{values[3], values[4], values[5]}, v{values[6], values[7], values[8]};
    *point = {values[0], values[1], values[2]};
    vec_cross(u, v, normal);
    return length(*normal) > 0 && vec_normalise(normal) == 0;
}

std::vector<tag_t> implicit_union(const std::vector<tag_t>& bodies, int* unite_calls)
{
    std::vector<bool> taken(bodies.size(), false);
    *unite_calls = 0;
    for (size_t a = 0; a < bodies.size(); ++a) {
        for (size_t b = a + 1; b < bodies.size() && !taken[a]; ++b) {
            if (taken[b]) continue;
            ++*unite_calls;
            // A nonzero answer means the two stay separate and is not reported. On success b is
            // absorbed into a, so its tag is neither tried again nor returned.
            if (UF_MODL_unite_bodies(bodies[a], bodies[b]) == 0) taken[b] = true;
        }
    }
    std::vector<tag_t> left;
    for (size_t i = 0; i < bodies.size(); ++i)
        if (!taken[i]) left.push_back(bodies[i]);
    return left;
}
