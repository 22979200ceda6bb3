// Solid primitives made whole: kernel_make_block, kernel_make_cone, kernel_make_sphere.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_solids.h"
#include "platform/kernel/topology/shapes.h"

#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCone.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <BRepPrimAPI_MakeSphere.hxx>
#include <gp_Ax2.hxx>

#include <cmath>

using namespace kernel;

namespace {

// How far from unit length and from a right angle the block's axes may be.
constexpr double axis_tolerance = 1e-9;

// Expects finite components, which make_block has checked first. The tolerance is on the length:
// (1, 1e-5, 0) is about 5e-11 too long and passes, (1, 1e-4, 0) is about 5e-9 too long and fails.
bool unit(const double v[3])
{
    return std::fabs(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) - 1) < axis_tolerance;
}

int make_block(const double corner[3], const double x_axis[3], const double y_axis[3],
               const double lengths[3], int* body)
{
    if (!all_finite(corner, 3) || !all_finite(x_axis, 3) || !all_finite(y_axis, 3) ||
        !all_finite(lengths, 3))
        return KI_bad_argument;
    if (!in_model_space(corner)) return KI_bad_position;
    // Written as a negated comparison, so zero, negative lengths and lengths equal to the
    // precision are refused alike.
    for (int i = 0; i < 3; ++i)
        if (!(lengths[i] > precision)) return KI_bad_argument;
    const gp_Vec x = to_vec(x_axis), y = to_vec(y_axis);
    // For unit vectors the dot product is the cosine of the angle between them, so it bounds the
    // departure from a right angle only once both lengths have passed. The test must also stand
    // before the gp_Dir below, which raises an exception on a vector of zero length.
    if (!unit(x_axis) || !unit(y_axis) || std::fabs(x.Dot(y)) > axis_tolerance)
        return KI_non_orth_matrix;
    // The third axis is x cross y, so the frame is right-handed: the box starts at the corner and
    // runs lengths[0] along x, lengths[1] along y and lengths[2] along x cross y.
    const gp_Ax2 frame(to_pnt(corner), gp_Dir(x.Crossed(y)), gp_Dir(x));
    BRepPrimAPI_MakeBox box(frame, lengths[0], lengths[1], lengths[2]);
    // Body 0 asks import_shape for a new body; the null sources mean there is no history to carry
    // tags or attributes over from.
    return import_shape(box.Solid(), 0, nullptr, body);
}

int make_cone(const double base[3], const double axis[3], double r1, double r2, double height,
              int* body)
{
    gp_Dir d;
    if (!all_finite(base, 3) || !all_finite(axis, 3) || !std::isfinite(r1) || !std::isfinite(r2) ||
        !std::isfinite(height))
        return KI_bad_argument;
    if (!in_model_space(base)) return KI_bad_position;
    if (!to_dir(axis, &d)) return KI_invalid_geometry;
    if (r1 < 0 || r2 < 0 || !(height > precision)) return KI_bad_argument;
    // Negative radii have been refused above, so this catches two ends that both count as a point.
    if (r1 <= precision && r2 <= precision) return KI_radii_both_0;
    // A radius below the precision is an apex; the engine wants it exactly 0.
    if (r1 <= precision) r1 = 0;
    if (r2 <= precision) r2 = 0;
    const gp_Ax2 frame(to_pnt(base), d);
    // Equal radii leave no cone angle, so they take the cylinder. Its radius cannot be 0 here: if
    // one radius was set to 0, the other is above the precision, and the difference then leads to
    // the cone.
    if (std::fabs(r1 - r2) <= precision) {
        BRepPrimAPI_MakeCylinder cylinder(frame, r1, height);
        return import_shape(cylinder.Solid(), 0, nullptr, body);
    }
    BRepPrimAPI_MakeCone cone(frame, r1, r2, height);
    return import_shape(cone.Solid(), 0, nullptr, body);
}

int make_sphere(const double centre[3], double radius, int* body)
{
    if (!all_finite(centre, 3) || !std::isfinite(radius)) return KI_bad_argument;
    if (!in_model_space(centre)) return KI_bad_position;
    // A negative radius gets this same code.
    if (!(radius > precision)) return KI_radius_eq_0;
    BRepPrimAPI_MakeSphere sphere(to_pnt(centre), radius);
    return import_shape(sphere.Solid(), 0, nullptr, body);
}

} // namespace

int kernel_make_block(const double corner[3], const double x_axis[3], const double y_axis[3],
                      const double lengths[3], int* body)
{
    // All pointers go through check before in reads the arrays behind them, and the body is made
    // only after proceed agrees.
    Call c("kernel_make_block");
    if (!c.check(corner, x_axis, y_axis, lengths, body)) return c.code();
    c.in("corner", corner, 3).in("x_axis", x_axis, 3).in("y_axis", y_axis, 3);
    c.in("lengths", lengths, 3);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return make_block(corner, x_axis, y_axis, lengths, body); });
    c.out("body", *body);
    return c.code();
}

int kernel_make_cone(const double base_centre[3], const double axis[3], double base_radius,
                     double top_radius, double height, int* body)
{
    Call c("kernel_make_cone");
    if (!c.check(base_centre, axis, body)) return c.code();
    c.in("base_centre", base_centre, 3).in("axis", axis, 3).in("base_radius", base_radius);
    c.in("top_radius", top_radius).in("height", height);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int {
        return make_cone(base_centre, axis, base_radius, top_radius, height, body);
    });
    c.out("body", *body);
    return c.code();
}

int kernel_make_sphere(const double centre[3], double radius, int* body)
{
    Call c("kernel_make_sphere");
    if (!c.check(centre, body)) return c.code();
    c.in("centre", centre, 3).in("radius", radius);
    if (!c.proceed()) return c.code();
    c.run([&]() -> int { return make_sphere(centre, radius, body); });
    c.out("body", *body);
    return c.code();
}
