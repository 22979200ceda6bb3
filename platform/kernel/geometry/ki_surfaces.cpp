// Surfaces and sp-curves: CRPLSU CRCYSU CRCOSU CRSPSU CRTOSU CRBSPS CRSIPS CRSEPS
// CRLFPS CRSPCU.
#include "platform/kernel/core/access.h"
#include "platform/kernel/core/call.h"
#include "platform/kernel/geometry/bspline_data.h"
#include "platform/kernel/geometry/curve_tools.h"
#include "platform/kernel/geometry/vectors.h"
#include "platform/kernel/kernel_ki.h"

#include <GeomFill.hxx>
#include <Geom_BoundedCurve.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <Geom_Plane.hxx>
#include <Geom_RectangularTrimmedSurface.hxx>
#include <Geom_SphericalSurface.hxx>
#include <Geom_SurfaceOfLinearExtrusion.hxx>
#include <Geom_SurfaceOfRevolution.hxx>
#include <Geom_ToroidalSurface.hxx>

#include <cmath>

using namespace kernel;

namespace {

// A point and an axis of an analytic surface: finite, inside the model space.
int check_axis(const double point[3], const double axis[3], gp_Dir* d)
{
    // Finiteness comes first, then position, then direction, so each later test gets usable
    // numbers. The sphere, which has no axis of its own, and the swung surface use this check too.
    if (!all_finite(point, 3) || !all_finite(axis, 3)) return KI_bad_argument;
    if (!in_model_space(point)) return KI_bad_position;
    return to_dir(axis, d) ? 0 : KI_invalid_geometry;
}

int check_radius(double r)
{
    if (!std::isfinite(r)) return KI_bad_argument;
    // Written as a negated comparison, this refuses zero, negative values and anything up to
    // precision. The cone does not use this function, since it may have a radius of zero.
    if (!(r > precision)) return KI_radius_eq_0;
    return r > 1000.0 ? KI_radius_too_large : 0;
}

// A 3D curve entity (not an sp-curve), or the failure.
int need_space_curve(int tag, Handle(Geom_Curve) * curve)
{
    // need_curve accepts either kind of curve and fills code when it fails. An sp-curve has no 3D
    // curve in its record, which is what the null test recognises; *curve is set only on success.
    int code = 0;
    const Geometry* g = need_curve(tag, &code);
    if (g == nullptr) return code;
    if (g->curve.IsNull()) return KI_wrong_class;
    *curve = g->curve;
    return 0;
}

int make_swung(int curve_tag, const double point[3], const double direction[3], double angle,
               int* surface)
{
    // The curve is looked up before the axis and angle are checked, so a bad tag is the first
    // failure reported.
    Handle(Geom_Curve) curve;
    if (int code = need_space_curve(curve_tag, &curve)) return code;
    gp_Dir d;
    if (int code = check_axis(point, direction, &d)) return code;
    const double full = 2 * M_PI;
    if (!std::isfinite(angle)) return KI_bad_argument;
    // Zero and negative angles are refused. The slack of 1e-9 above a full turn lets a caller's
    // rounded 2 pi through.
    if (!(angle > 1e-11) || angle > full + 1e-9) return KI_bad_angle;
    // The revolution's own parameters run (angle, curve), its normal angle x curve; the kernel's
    // swung surface faces the other way, curve x angle, so it turns the reversed curve.
    Handle(Geom_Surface) s =
        new Geom_SurfaceOfRevolution(curve->Reversed(), gp_Ax1(to_pnt(point), d));
    // A full turn stays untrimmed, so the surface remains closed and periodic in u; this also
    // covers angles slightly above 2 pi, which must not be used as a trim limit. A smaller angle,
    // say pi / 2, trims u to 0..pi / 2. The last argument, true, selects u, the angle of a
    // revolution.
    if (angle < full - 1e-12) s = new Geom_RectangularTrimmedSurface(s, 0.0, angle, true);
    *surface = add_surface(s);
    return 0;
}

int make_swept(int curve_tag, const double vector[3], int* surface)
{
    Handle(Geom_Curve) curve;
    if (int code = need_space_curve(curve_tag, &curve)) return code;
    gp_Dir d;
    if (!all_finite(vector, 3)) return KI_bad_argument;
    if (!to_dir(vector, &d)) return KI_invalid_geometry;
    // to_dir keeps only the direction, so the length is taken from the vector itself. Because d is
    // a unit vector, v measures distance: a vector (0, 0, 0.05) gives d = (0, 0, 1) and v from 0
    // to 0.05. The false in the trim selects v; u stays the curve's own parameter, so an unbounded
    // line sweeps to a surface unbounded in u.
    const double length = to_vec(vector).Magnitude();
    Handle(Geom_Surface) s = new Geom_SurfaceOfLinearExtrusion(curve, d);
    *surface = add_surface(new Geom_RectangularTrimmedSurface(s, 0.0, length, false));
    return 0;
}

int make_ruled(int ncurves, const int* curves, int noptions, const int* options,
               const double* values, int* surface)
{
    // The request must name KI_loft_ruled with the value 0 at least once. Other options are passed
    // over, and a later entry does not undo a match.
    bool ruled = false;
    for (int i = 0; i < noptions; ++i)
        if (options[i] == KI_loft_ruled && values[i] == 0) ruled = true;
    // Only a loft between exactly two curves is made. This test also keeps the loop below within
    // its array of two handles.
    if (!ruled || ncurves != 2) return KI_not_supported;
    Handle(Geom_Curve) c[2];
    for (int i = 0; i < 2; ++i) {
        if (int code = need_space_curve(curves[i], &c[i])) return code;
        // A ruled surface needs curves with ends. An infinite line fails the cast, and so does a
        // whole Geom_Circle, which is a conic and not a bounded curve; a trimmed line or arc and a
        // B-spline pass.
        if (Handle(Geom_BoundedCurve)::DownCast(c[i]).IsNull()) return KI_bad_curves;
    }
    *surface = add_surface(GeomFill::Surface(c[0], c[1]));
    return 0;
}

int make_bsurface(int dimension, int order_u, int order_v, int count_u, int count_v,
                  const double* points, const double* knots_u, const double* knots_v, int nprops,
                  const int* props, int* surface)
{
    // Periodicity in either direction is refused; other properties have no effect.
    for (int i = 0; i < nprops; ++i)
        if (props[i] == KI_prop_periodic_u || props[i] == KI_prop_periodic_v)
            return KI_not_supported;
    // The control points form one flat array of count_u x count_v entries, each dimension reals
    // long. Non-finite points are left for make_bspline_surface to deal with.
    for (long i = 0; i < static_cast<long>(count_u) * count_v; ++i)
        if (all_finite(points + i * dimension, 3) && !in_model_space(points + i * dimension))
            return KI_bad_position;
    Handle(Geom_BSplineSurface) s;
    // The entity is added only after the surface has been built, so a failure leaves *surface
    // unchanged.
    if (int code = make_bspline_surface(dimension, order_u, order_v, count_u, count_v, points,
                                        knots_u, knots_v, &s))
        return code;
    *surface = add_surface(s);
    return 0;
}

// Every sampled point of the uv curve inside the surface's bounded directions.
bool inside_parameter_box(const Handle(Geom2d_Curve) & c, const Handle(Geom_Surface) & s)
{
    // The slack grows with the width of the box but never falls below 1e-7: a width of 100 allows
    // 1e-5, a width of 0.02 allows 1e-7. An unbounded direction, as on a plane, has such large
    // limits that ordinary values pass.
    double u1 = 0, u2 = 0, v1 = 0, v2 = 0;
    s->Bounds(u1, u2, v1, v2);
    const double su = 1e-7 * std::max(1.0, std::fabs(u2 - u1)),
                 sv = 1e-7 * std::max(1.0, std::fabs(v2 - v1));
    // Seventeen points are taken, both ends included: a curve over 0..2 is tested at 0, 0.125,
    // 0.25 and so on up to 2.
    for (int i = 0; i <= 16; ++i) {
        const double t = c->FirstParameter() + (c->LastParameter() - c->FirstParameter()) * i / 16;
        const gp_Pnt2d p = c->Value(t);
        // A periodic direction is skipped because values beyond its bounds wrap round to the same
        // points. On a sphere, for example, u is free while v must stay between -pi / 2 and pi /
        // 2.
        if (!s->IsUPeriodic() && (p.X() < u1 - su || p.X() > u2 + su)) return false;
        if (!s->IsVPeriodic() && (p.Y() < v1 - sv || p.Y() > v2 + sv)) return false;
    }
    return true;
}

int make_spcurve(int surface_tag, int dimension, int order, int count, const double* points,
                 const double* knots, int periodic, int check, int* ncurves, int* list)
{
    // code serves both as need_surface's failure and as the result of building the curve. The
    // surface is needed first because the box test reads its bounds.
    int code = 0;
    const Geometry* s = need_surface(surface_tag, &code);
    if (s == nullptr) return code;
    if (periodic != 0) return KI_not_supported;
    Handle(Geom2d_BSplineCurve) c;
    if ((code = make_bspline_curve2d(dimension, order, count, points, knots, &c))) return code;
    // A check value of 0 skips the box test, so the caller may then attach a curve that runs
    // outside the surface's bounds.
    if (check != 0 && !inside_parameter_box(c, s->surface)) return KI_bad_parameter;
    // The curve is stored together with the tag of its surface. The interface returns a list, so
    // the single tag is wrapped in one and the count is 1.
    const int tag = add_spcurve(surface_tag, c);
    *ncurves = 1;
    *list = make_tag_list({tag});
    return 0;
}

} // namespace

void CRPLSU(const double origin[3], const double normal[3], int* surface, int* ifail)
{
    Call c("CRPLSU", ifail);
    if (!c.check(origin, normal, surface)) return;
    c.in("origin", origin, 3).in("normal", normal, 3);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir n;
        // The normal is also the plane's z axis. No x direction is given, so gp_Ax3 picks one, and
        // with it the directions of u and v.
        if (int code = check_axis(origin, normal, &n)) return code;
        *surface = add_surface(new Geom_Plane(gp_Ax3(to_pnt(origin), n)));
        return 0;
    });
    c.out("surface", *surface);
}

void CRCYSU(const double point[3], const double axis[3], const double* radius, int* surface,
            int* ifail)
{
    Call c("CRCYSU", ifail);
    if (!c.check(point, axis, radius, surface)) return;
    c.in("point", point, 3).in("axis", axis, 3).in("radius", *radius);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir d;
        if (int code = check_axis(point, axis, &d)) return code;
        // The cylinder is unbounded along its axis; point only fixes where v is 0.
        if (int code = check_radius(*radius)) return code;
        *surface = add_surface(new Geom_CylindricalSurface(gp_Ax3(to_pnt(point), d), *radius));
        return 0;
    });
    c.out("surface", *surface);
}

void CRCOSU(const double point[3], const double axis[3], const double* radius,
            const double* half_angle, int* surface, int* ifail)
{
    Call c("CRCOSU", ifail);
    if (!c.check(point, axis, radius, half_angle, surface)) return;
    c.in("point", point, 3).in("axis", axis, 3).in("radius", *radius);
    c.in("half_angle", *half_angle);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir d;
        if (int code = check_axis(point, axis, &d)) return code;
        // The cone does its own radius test because zero is allowed: the point is then the apex.
        // Only negative radii are refused, and there is no upper limit here.
        if (!std::isfinite(*radius) || !std::isfinite(*half_angle)) return KI_bad_argument;
        if (*radius < 0) return KI_radius_eq_0;
        // The sign of the half angle says which way the cone opens, so the limits apply to its
        // size. Near 0 the cone would be a cylinder and near pi / 2 a plane, and
        // Geom_ConicalSurface raises an exception at both extremes.
        const double a = std::fabs(*half_angle);
        if (a < 1e-9 || a > M_PI / 2 - 1e-9) return KI_cone_too_sharp;
        // The engine's cone widens along its axis for a positive angle; ours narrows.
        *surface =
            add_surface(new Geom_ConicalSurface(gp_Ax3(to_pnt(point), d), -*half_angle, *radius));
        return 0;
    });
    c.out("surface", *surface);
}

void CRSPSU(const double centre[3], const double* radius, int* surface, int* ifail)
{
    Call c("CRSPSU", ifail);
    if (!c.check(centre, radius, surface)) return;
    c.in("centre", centre, 3).in("radius", *radius);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        // A sphere is given without an axis, so its poles are always placed along global z. The
        // same centre and radius therefore give the same parameters. With this fixed axis,
        // check_axis can fail only on the centre.
        const double z[3] = {0, 0, 1};
        gp_Dir d;
        if (int code = check_axis(centre, z, &d)) return code;
        if (int code = check_radius(*radius)) return code;
        *surface = add_surface(new Geom_SphericalSurface(gp_Ax3(to_pnt(centre), d), *radius));
        return 0;
    });
    c.out("surface", *surface);
}

void CRTOSU(const double centre[3], const double axis[3], const double* major_radius,
            const double* minor_radius, int* surface, int* ifail)
{
    Call c("CRTOSU", ifail);
    if (!c.check(centre, axis, major_radius, minor_radius, surface)) return;
    c.in("centre", centre, 3).in("axis", axis, 3).in("major_radius", *major_radius);
    c.in("minor_radius", *minor_radius);
    if (!c.proceed()) return;
    c.run([&]() -> int {
        gp_Dir d;
        if (int code = check_axis(centre, axis, &d)) return code;
        // Each radius is tested on its own, the major one first, against the same limits.
        if (int code = check_radius(*major_radius)) return code;
        if (int code = check_radius(*minor_radius)) return code;
        *surface = add_surface(
            new Geom_ToroidalSurface(gp_Ax3(to_pnt(centre), d), *major_radius, *minor_radius));
        return 0;
    });
    c.out("surface", *surface);
}

void CRBSPS(const int* dimension, const int* order_u, const int* order_v, const int* count_u,
            const int* count_v, const double* points, const double* knots_u, const double* knots_v,
            const int* nprops, const int* props, int* surface, int* ifail)
{
    Call c("CRBSPS", ifail);
    if (!c.check(dimension, order_u, order_v, count_u, count_v, points, knots_u, knots_v, nprops,
                 surface))
        return;
    // A null props is accepted when the property count is zero or negative; a negative count is
    // refused later, inside run.
    if (*nprops > 0 && !c.check(props)) return;
    // The product of the counts is limited, not just each count, because it sets how many control
    // points are read. It is formed in long before the comparison.
    const bool sizes = *dimension >= 1 && *dimension <= 4 && *count_u >= 0 && *count_v >= 0 &&
                       *order_u >= 0 && *order_v >= 0 &&
                       static_cast<long>(*count_u) * *count_v <= max_items &&
                       *order_u <= max_items && *order_v <= max_items;
    c.in("dimension", *dimension).in("order_u", *order_u).in("order_v", *order_v);
    c.in("count_u", *count_u).in("count_v", *count_v);
    // A 4 x 5 net of dimension 3 reads 60 reals; with orders 4 and 3 the knot arrays hold 4 + 4 =
    // 8 and 5 + 3 = 8. Bad sizes make all three lengths 0.
    c.in("points", points, sizes ? static_cast<long>(*count_u) * *count_v * *dimension : 0);
    c.in("knots_u", knots_u, sizes ? *count_u + *order_u : 0);
    c.in("knots_v", knots_v, sizes ? *count_v + *order_v : 0);
    c.in("props", props, *nprops > 0 ? *nprops : 0);
    if (!c.proceed()) return;
    c.run(
        [&]() -> int {
            // The refusal waits until here so that a call with bad sizes still has its inputs
            // journalled.
            if (!sizes || *nprops < 0) return KI_bad_argument;
            return make_bsurface(*dimension, *order_u, *order_v, *count_u, *count_v, points,
                                 knots_u, knots_v, *nprops, props, surface);
        },
        KI_invalid_geometry);
    c.out("surface", *surface);
}

void CRSIPS(const int* curve, const double axis_point[3], const double axis_direction[3],
            const double* angle, int* surface, int* ifail)
{
    Call c("CRSIPS", ifail);
    if (!c.check(curve, axis_point, axis_direction, angle, surface)) return;
    c.in("curve", *curve).in("axis_point", axis_point, 3);
    c.in("axis_direction", axis_direction, 3).in("angle", *angle);
    if (!c.proceed()) return;
    // All checks of values, including the angle's range, are in make_swung; this function only
    // handles pointers and journalling.
    c.run([&]() -> int { return make_swung(*curve, axis_point, axis_direction, *angle, surface); },
          KI_invalid_geometry);
    c.out("surface", *surface);
}

void CRSEPS(const int* curve, const double vector[3], int* surface, int* ifail)
{
    Call c("CRSEPS", ifail);
    if (!c.check(curve, vector, surface)) return;
    c.in("curve", *curve).in("vector", vector, 3);
    if (!c.proceed()) return;
    // The vector carries both the direction and the distance of the sweep, so there is no separate
    // length argument.
    c.run([&]() -> int { return make_swept(*curve, vector, surface); }, KI_invalid_geometry);
    c.out("surface", *surface);
}

void CRLFPS(const int* ncurves, const int* curves, const int* noptions, const int* options,
            const double* option_values, int* surface, int* ifail)
{
    Call c("CRLFPS", ifail);
    if (!c.check(ncurves, curves, noptions, surface)) return;
    if (*noptions > 0 && !c.check(options, option_values)) return;
    // A count outside 1..1000 becomes 0 here, so that no array is read on the strength of it.
    const int n = *ncurves > 0 && *ncurves <= 1000 ? *ncurves : 0;
    const int m = *noptions > 0 && *noptions <= 1000 ? *noptions : 0;
    c.in("ncurves", *ncurves).in("curves", curves, n).in("noptions", *noptions);
    c.in("options", options, m).in("option_values", option_values, m);
    if (!c.proceed()) return;
    c.run(
        [&]() -> int {
            // A difference shows that a count was cut to 0: 2000 curves give n = 0, which is not
            // 2000, so the call is refused. A count of 0 matches and goes on; with no curves or no
            // options make_ruled then answers not supported.
            if (n != *ncurves || m != *noptions) return KI_bad_argument;
            return make_ruled(n, curves, m, options, option_values, surface);
        },
        KI_cant_make_bspline);
    c.out("surface", *surface);
}

void CRSPCU(const int* surface, const int* dimension, const int* order, const int* count,
            const double* points, const double* knots, const int* periodic, const int* check,
            int* ncurves, int* curves, int* ifail)
{
    Call c("CRSPCU", ifail);
    if (!c.check(surface, dimension, order, count, points, knots, periodic, check, ncurves, curves))
        return;
    // The points lie in the surface's (u, v) plane, so the dimension stops at 3 here, where 3D
    // curves allow 4.
    const bool sizes = *dimension >= 1 && *dimension <= 3 && *count >= 0 && *order >= 0 &&
                       *count <= max_items && *order <= max_items;
    c.in("surface", *surface).in("dimension", *dimension).in("order", *order);
    c.in("count", *count).in("points", points, sizes ? static_cast<long>(*count) * *dimension : 0);
    c.in("knots", knots, sizes ? *count + *order : 0).in("periodic", *periodic).in("check", *check);
    if (!c.proceed()) return;
    c.run(
        [&]() -> int {
            if (!sizes) return KI_bad_argument;
            // periodic and check are passed as plain integers: make_spcurve refuses a periodic
            // value other than 0 and tests the box for a check value other than 0.
            return make_spcurve(*surface, *dimension, *order, *count, points, knots, *periodic,
                                *check, ncurves, curves);
        },
        KI_failed_to_create_sp);
    c.out("ncurves", *ncurves).out("curves", *curves);
}
