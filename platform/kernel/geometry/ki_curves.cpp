// Points and curves: CRCAPO CRLICU CRCICU CRELCU CRBSPC CRTRCU CRCUPC.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/bspline_data.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"

#include <Geom_Circle.hxx>
#include <Geom_Ellipse.hxx>
#include <Geom_Line.hxx>
#include <Geom_TrimmedCurve.hxx>

#include <cmath>

using namespace kernel;

namespace {

// A centre and a normal of a circle or ellipse: finite, inside the model space.
int check_frame(const double centre[3], const double normal[3], gp_Dir* n)
{
    // The order of the tests fixes which code a caller sees: NaN or infinity is reported first, so
    // the position test and to_dir work on finite numbers only.
    if (!all_finite(centre, 3) || !all_finite(normal, 3)) return KI_bad_argument;
    if (!in_model_space(centre)) return KI_bad_position;
    // to_dir scales the vector to unit length, so normal (0, 0, 2) becomes (0, 0, 1). A length of
    // 1e-12 or less, or one whose squares overflow, gives no direction and n is left unset.
    return to_dir(normal, n) ? 0 : KI_invalid_geometry;
}

int check_radius(double r)
{
    if (!std::isfinite(r)) return KI_bad_argument;
    // A zero or negative radius ends here along with one no larger than precision. The upper limit
    // is inclusive: 1000.0 passes.
    if (!(r > precision)) return KI_radius_eq_0;
    return r > 1000.0 ? KI_radius_too_large : 0;
}

// Checks run from the frame to the radii to the axis, and the first failure decides the code.
// Nothing is added to the store until all have passed, so a refused ellipse leaves *curve as it
// was.
int make_ellipse(const double centre[3], const double normal[3], double major, const double axis[3],
                 double minor, int* curve)
{
    gp_Dir n, x;
    if (int code = check_frame(centre, normal, &n)) return code;
    if (int code = check_radius(major)) return code;
    if (int code = check_radius(minor)) return code;
    // Geom_Ellipse raises an exception when the minor radius exceeds the major one. Equal radii
    // are accepted and give a circular ellipse.
    if (minor > major) return KI_invalid_geometry;
    // Unlike the centre and normal, a non-finite axis counts as invalid geometry. The plane test
    // that follows matters because gp_Ax2 would otherwise quietly project a tilted axis into the
    // plane and turn the ellipse.
    if (!all_finite(axis, 3) || !to_dir(axis, &x)) return KI_invalid_geometry;
    // The major axis must lie in the ellipse's plane.
    if (std::fabs(x.Dot(n)) > 1e-9) return KI_invalid_geometry;
    *curve = add_curve(new Geom_Ellipse(gp_Ax2(to_pnt(centre), n, x), major, minor));
    return 0;
}

// A B-curve whose first or last two control points coincide has no tangent there.
int check_curve_ends(const Handle(Geom_BSplineCurve) & c)
{
    // Poles are numbered from 1, so the end pairs are (1, 2) and (n, n - 1). The end derivative of
    // a clamped B-spline is proportional to the difference of its pair, and vanishes when the two
    // meet.
    const int n = c->NbPoles();
    if (c->Pole(1).Distance(c->Pole(2)) < precision) return KI_bad_derivative;
    if (c->Pole(n).Distance(c->Pole(n - 1)) < precision) return KI_bad_derivative;
    double span = 0;
    for (int i = 2; i <= n; ++i) span = std::max(span, c->Pole(i).Distance(c->Pole(1)));
    return span < precision ? KI_curve_too_short : 0;
}

int make_bcurve(int dimension, int order, int count, const double* points, const double* knots,
                int nprops, const int* props, int* curve)
{
    // Only the periodic property is looked at, and it is refused. Any other property is accepted
    // without effect.
    for (int i = 0; i < nprops; ++i)
        if (props[i] == KI_prop_periodic) return KI_not_supported;
    // A point with a non-finite coordinate is not reported as a bad position; it is passed on to
    // make_bspline_curve.
    for (int i = 0; i < count; ++i)
        if (!in_model_space(points + static_cast<long>(i) * dimension) &&
            all_finite(points + static_cast<long>(i) * dimension, 3))
            return KI_bad_position;
    Handle(Geom_BSplineCurve) c;
    if (int code = make_bspline_curve(dimension, order, count, points, knots, &c)) return code;
    // The ends are tested on the built curve, before add_curve, so a curve refused here never
    // becomes an entity.
    if (int code = check_curve_ends(c)) return code;
    *curve = add_curve(c);
    return 0;
}

} // namespace

void CRCAPO(const double* x, const double* y, const double* z, int* point, int* ifail)
{
    Call c("CRCAPO", ifail);
    // The pointers are checked before anything else because the c.in line dereferences them.
    if (!c.check(x, y, z, point)) return;
    c.in("x", *x).in("y", *y).in("z", *z);
    if (!c.proceed()) return;
    // The lambda's return value is the result code, 0 for success. The output is written only on
    // the path that returns 0.
    c.run([&]() -> int {
        const double p[3] = {*x, *y, *z};
        if (!all_finite(p, 3)) return KI_bad_argument;
        if (!in_model_space(p)) return KI_bad_position;
        *point = add_point(to_pnt(p));
        return 0;
    });
    c.out("point", *point);
}

void CRLICU(const double point[3], const double direction[3], int* curve, int* ifail)
{
    Call c("CRLICU", ifail);
    if (!c.check(point, direction, curve)) return;
    c.in("point", point, 3).in("direction", direction, 3);
    if (!c.proceed()) return;
    // The direction's length is dropped: (0, 0, 5) and (0, 0, 1) give the same line, whose
    // parameter is the distance from point.
    c.run([&]() -> int {
        gp_Dir d;
        if (!all_finite(point, 3) || !all_finite(direction, 3)) return KI_bad_argument;
        if (!in_model_space(point)) return KI_bad_position;
        if (!to_dir(direction, &d)) return KI_invalid_geometry;
        *curve = add_curve(new Geom_Line(to_pnt(point), d));
        return 0;
    });
    c.out("curve", *curve);
}

void CRCICU(const double centre[3], const double normal[3], const double* radius, int* curve,
            int* ifail)
{
    Call c("CRCICU", ifail);
    if (!c.check(centre, normal, radius, curve)) return;
    c.in("centre", centre, 3).in("normal", normal, 3).in("radius", *radius);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir n;
        if (int code = check_frame(centre, normal, &n)) return code;
        // The frame is checked before the radius, so a call with both wrong reports the frame.
        if (int code = check_radius(*radius)) return code;
        *curve = add_curve(new Geom_Circle(gp_Ax2(to_pnt(centre), n), *radius));
        return 0;
    });
    c.out("curve", *curve);
}

void CRELCU(const double centre[3], const double normal[3], const double* major_radius,
            const double major_axis[3], const double* minor_radius, int* curve, int* ifail)
{
    Call c("CRELCU", ifail);
    if (!c.check(centre, normal, major_radius, major_axis, minor_radius, curve)) return;
    c.in("centre", centre, 3).in("normal", normal, 3).in("major_radius", *major_radius);
    c.in("major_axis", major_axis, 3).in("minor_radius", *minor_radius);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        return make_ellipse(centre, normal, *major_radius, major_axis, *minor_radius, curve);
    });
    c.out("curve", *curve);
}

void CRBSPC(const int* dimension, const int* order, const int* count, const double* points,
            const double* knots, const int* nprops, const int* props, int* curve, int* ifail)
{
    Call c("CRBSPC", ifail);
    if (!c.check(dimension, order, count, points, knots, nprops, curve)) return;
    // props may be null when there are no properties, so it is checked only for a positive count.
    if (*nprops > 0 && !c.check(props)) return;
    // These bounds decide how many reals may be read for the journal, so they are worked out
    // before the arrays are touched. With bad sizes the arrays are journalled as empty, and the
    // call is refused inside run.
    const bool sizes = *dimension >= 1 && *dimension <= 4 && *count >= 0 && *order >= 0 &&
                       *count <= max_items && *order <= max_items;
    // For dimension 3, count 4 and order 4 this gives 12 reals of points, and the knot array holds
    // 4 + 4 = 8.
    const long npoints = sizes ? static_cast<long>(*count) * *dimension : 0;
    c.in("dimension", *dimension).in("order", *order).in("count", *count);
    c.in("points", points, npoints).in("knots", knots, sizes ? *count + *order : 0);
    c.in("nprops", *nprops).in("props", props, *nprops > 0 ? *nprops : 0);
    if (!c.proceed()) return;
    c.run(
        [&]() -> int {
            if (!sizes || *nprops < 0) return KI_bad_argument;
            return make_bcurve(*dimension, *order, *count, points, knots, *nprops, props, curve);
        },
        KI_invalid_geometry);
    c.out("curve", *curve);
}

void CRTRCU(const int* curve, const double* start, const double* end, int* trimmed, int* ifail)
{
    Call c("CRTRCU", ifail);
    if (!c.check(curve, start, end, trimmed)) return;
    c.in("curve", *curve).in("start", *start).in("end", *end);
    if (!c.proceed()) return;
    // The curve tag and both parameters go on as passed; trim_curve_entity decides whether they
    // are acceptable.
    c.run([&]() -> int { return trim_curve_entity(*curve, *start, *end, trimmed); });
    c.out("trimmed", *trimmed);
}

void CRCUPC(const int* curve, const int* count, const double* points, int* bounded, int* ifail)
{
    Call c("CRCUPC", ifail);
    if (!c.check(curve, count, points, bounded)) return;
    c.in("curve", *curve).in("count", *count);
    // Six reals are read only when the count is 2. With another count the length of the array is
    // not relied on, and the call ends as not supported.
    c.in("points", points, *count == 2 ? 6 : 0);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        if (*count != 2) return KI_not_supported;
        if (!all_finite(points, 6)) return KI_bad_argument;
        // The array holds the two points one after the other, so the second begins at points + 3.
        return bound_curve_between(*curve, to_pnt(points), to_pnt(points + 3), bounded);
    });
    c.out("bounded", *bounded);
}
