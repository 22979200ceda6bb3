/*
 * Evaluates arcs, ellipses, parabolas and hyperbolas, as points or as points with derivatives, and
 * sets or reads a conic's frame. The public evaluators switch on the type letter to a routine per
 * kind, which checks its input, calls a planar routine working in the conic's own frame, rotates
 * the result into model space in place and tests it for finite values. The vertex is stored in
 * that same frame, so the rotation alone places the points. A failure found by the last test
 * leaves out already overwritten.
 */
#include "geometry/splines/conic_eval.h"

#include <cmath>

namespace {

// Normalised input is blended between the ends: s = 1, e = 3, u = 0.25 gives 0.75 + 0.75 = 1.5.
// This form returns s and e exactly at u = 0 and u = 1. Values outside 0 to 1 are not clamped and
// run past the ends; without the flag s and e are ignored.
inline double param_of(double u, double s, double e, int normalised)
{
    return normalised ? s * (1.0 - u) + e * u : u;
}

// Carries count triples from the conic's frame into model space in place:
// q becomes orient * q.
void frame_to_model(const GCO_Conic* c, double* pts, int count)
{
    for (int i = 0; i < count; ++i) {
        double* q = pts + 3 * i;
        // Copied first, because the loop overwrites q while later rows still need the old
        // coordinates.
        double x = q[0], y = q[1], z = q[2];
        for (int r = 0; r < 3; ++r)
            q[r] = c->orient.m[r][0] * x + c->orient.m[r][1] * y + c->orient.m[r][2] * z;
    }
}

// Catches both NaN and infinity, whether from the parameters, the conic's fields or an overflow on
// the way.
int all_finite(const double* v, int count)
{
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(v[i])) return 0;
    return 1;
}

// Below this |cos t| a hyperbola point lies beyond any model extent.
constexpr double kHyperbolaCosLimit = 1e-10;

int hyperbola_params_ok(const GCO_Conic* c, int n, const double* params, int normalised)
{
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], c->start_angle, c->end_angle, normalised);
        // A finite test on the result would not do: in doubles cos(pi/2) is about 6e-17, not 0,
        // and the division would give a huge but finite point. The negated comparison also turns
        // away a NaN parameter.
        if (!(std::fabs(std::cos(t)) > kHyperbolaCosLimit)) return 0;
    }
    return 1;
}

// Stores a point (x, y) of the conic's own axes, turned by theta (cosine ct,
// sine st) and moved to the vertex v; z is the vertex's where stride has room.
inline void place_point(double* o, int stride, const double* v, double ct, double st, double x,
                        double y)
{
    // With theta at 90 degrees (ct 0, st 1) the point (2, 0) lands at v + (0, 2).
    o[0] = v[0] + x * ct - y * st;
    o[1] = v[1] + x * st + y * ct;
    if (stride >= 3) o[2] = v[2];
}

// The same for a point with its derivative (dx, dy): six values, the
// derivative turned but not moved.
inline void place_point_deriv(double* o, const double* v, double ct, double st, double x, double y,
                              double dx, double dy)
{
    o[0] = v[0] + x * ct - y * st;
    o[1] = v[1] + x * st + y * ct;
    o[2] = v[2];
    // The vertex is constant, so it drops out of the derivative.
    o[3] = dx * ct - dy * st;
    o[4] = dx * st + dy * ct;
    o[5] = 0.0;
}

} // namespace

// There is no theta here, as turning a circle only shifts its angles. With stride 2 no z is
// written; a stride above 3 leaves the extra slots untouched.
void arc_points_2d(const double* v, double r, double s, double e, int n, const double* params,
                   int stride, int normalised, double* out)
{
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        out[i * stride] = v[0] + r * std::cos(t);
        out[i * stride + 1] = v[1] + r * std::sin(t);
        if (stride >= 3) out[i * stride + 2] = v[2];
    }
}

// The parameter is not the polar angle unless a equals b: a = 4, b = 2, t = pi/4 gives (2.83,
// 1.41), which lies at about 27 degrees from the major axis.
void ellipse_points_2d(const double* v, double a, double b, double s, double e, double theta, int n,
                       const double* params, int stride, int normalised, double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double x = a * std::cos(t), y = b * std::sin(t);
        place_point(out + i * stride, stride, v, ct, st, x, y);
    }
}

// The parameter is the height y, and x = t * t / a: a = 4, t = 2 gives (1, 2). The sign of a
// chooses the side the curve opens to, and a must not be zero, which this routine leaves to its
// caller.
void parabola_points_2d(const double* v, double a, double s, double e, double theta, int n,
                        const double* params, int stride, int normalised, double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double x = t * t / a, y = t;
        place_point(out + i * stride, stride, v, ct, st, x, y);
    }
}

// Uses x = a / cos t, y = b tan t, so t = pi/3 gives (2a, 1.73b). With a positive, |t| below pi/2
// stays on the branch with x >= a; past pi/2 the cosine turns negative and the point jumps to the
// other branch. The caller keeps t away from the poles.
void hyperbola_points_2d(const double* v, double a, double b, double s, double e, double theta,
                         int n, const double* params, int stride, int normalised, double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double x = a / std::cos(t), y = b * std::tan(t);
        place_point(out + i * stride, stride, v, ct, st, x, y);
    }
}

// The derivative is taken by the angle t, also when params are normalised. To get the derivative
// by u, multiply it by e - s; the same holds for the other three kinds below.
void arc_points_derivs_2d(const double* v, double r, double s, double e, int n,
                          const double* params, int normalised, double* out)
{
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double c = std::cos(t), sn = std::sin(t);
        double* o = out + 6 * i;
        o[0] = v[0] + r * c;
        o[1] = v[1] + r * sn;
        o[2] = v[2];
        o[3] = -r * sn;
        o[4] = r * c;
        o[5] = 0.0;
    }
}

void ellipse_points_derivs_2d(const double* v, double a, double b, double s, double e, double theta,
                              int n, const double* params, int normalised, double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double c = std::cos(t), sn = std::sin(t);
        // dx and dy are still along the ellipse's own axes; place_point_deriv applies theta to
        // them.
        double x = a * c, y = b * sn, dx = -a * sn, dy = b * c;
        place_point_deriv(out + 6 * i, v, ct, st, x, y, dx, dy);
    }
}

void parabola_points_derivs_2d(const double* v, double a, double s, double e, double theta, int n,
                               const double* params, int normalised, double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double x = t * t / a, y = t, dx = 2.0 * t / a, dy = 1.0;
        place_point_deriv(out + 6 * i, v, ct, st, x, y, dx, dy);
    }
}

void hyperbola_points_derivs_2d(const double* v, double a, double b, double s, double e,
                                double theta, int n, const double* params, int normalised,
                                double* out)
{
    const double ct = std::cos(theta), st = std::sin(theta);
    for (int i = 0; i < n; ++i) {
        double t = param_of(params[i], s, e, normalised);
        double sec = 1.0 / std::cos(t);
        double sec2 = sec * sec;
        // The derivative of 1 / cos t is sin t / cos^2 t, and that of tan t is 1 / cos^2 t, so
        // sec2 serves both.
        double x = a * sec, y = b * std::tan(t), dx = a * std::sin(t) * sec2, dy = b * sec2;
        place_point_deriv(out + 6 * i, v, ct, st, x, y, dx, dy);
    }
}

int eval_arc_points(const GCO_Conic* c, int n, const double* params, int normalised, double* out)
{
    // An empty request succeeds with out untouched, and the conic's values are not examined.
    if (n <= 0) return 0;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    arc_points_2d(v, c->hmajor, c->start_angle, c->end_angle, n, params, 3, normalised, out);
    // Must follow the planar step, since the vertex added there is still in the conic's frame and
    // has to be rotated along with the offsets.
    frame_to_model(c, out, n);
    return all_finite(out, 3 * n) ? 0 : -1;
}

int eval_ellipse_points(const GCO_Conic* c, int n, const double* params, int normalised,
                        double* out)
{
    if (n <= 0) return 0;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    ellipse_points_2d(v, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, n, params, 3,
                      normalised, out);
    frame_to_model(c, out, n);
    return all_finite(out, 3 * n) ? 0 : -1;
}

int eval_parabola_points(const GCO_Conic* c, int n, const double* params, int normalised,
                         double* out)
{
    if (n <= 0) return 0;
    // The planar step divides by hmajor. Testing it here fails before anything is written to out.
    if (c->hmajor == 0.0) return -1;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    parabola_points_2d(v, c->hmajor, c->start_angle, c->end_angle, c->theta, n, params, 3,
                       normalised, out);
    frame_to_model(c, out, n);
    return all_finite(out, 3 * n) ? 0 : -1;
}

int eval_hyperbola_points(const GCO_Conic* c, int n, const double* params, int normalised,
                          double* out)
{
    if (n <= 0) return 0;
    // Checked for the whole list before evaluation, so one parameter near a pole rejects the call
    // and leaves out as it was.
    if (!hyperbola_params_ok(c, n, params, normalised)) return -1;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    hyperbola_points_2d(v, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, n, params,
                        3, normalised, out);
    frame_to_model(c, out, n);
    return all_finite(out, 3 * n) ? 0 : -1;
}

int eval_arc_points_derivs(const GCO_Conic* c, int n, const double* params, int normalised,
                           double* out)
{
    if (n <= 0) return 0;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    arc_points_derivs_2d(v, c->hmajor, c->start_angle, c->end_angle, n, params, normalised, out);
    // Points and derivatives alternate as triples, so n samples make 2n of them. One pass can
    // treat both because the frame change is a pure matrix product with no offset that would spoil
    // a derivative.
    frame_to_model(c, out, 2 * n);
    return all_finite(out, 6 * n) ? 0 : -1;
}

int eval_ellipse_points_derivs(const GCO_Conic* c, int n, const double* params, int normalised,
                               double* out)
{
    if (n <= 0) return 0;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    ellipse_points_derivs_2d(v, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, n,
                             params, normalised, out);
    frame_to_model(c, out, 2 * n);
    return all_finite(out, 6 * n) ? 0 : -1;
}

int eval_parabola_points_derivs(const GCO_Conic* c, int n, const double* params, int normalised,
                                double* out)
{
    if (n <= 0) return 0;
    // Needed for the derivative too, as 2t / a has the same divisor.
    if (c->hmajor == 0.0) return -1;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    parabola_points_derivs_2d(v, c->hmajor, c->start_angle, c->end_angle, c->theta, n, params,
                              normalised, out);
    frame_to_model(c, out, 2 * n);
    return all_finite(out, 6 * n) ? 0 : -1;
}

int eval_hyperbola_points_derivs(const GCO_Conic* c, int n, const double* params, int normalised,
                                 double* out)
{
    if (n <= 0) return 0;
    // The derivative grows with 1 / cos^2 t, faster than the point, so the same pole test matters
    // even more here.
    if (!hyperbola_params_ok(c, n, params, normalised)) return -1;
    const double v[3] = {c->vertex.x, c->vertex.y, c->vertex.z};
    hyperbola_points_derivs_2d(v, c->hmajor, c->hminor, c->start_angle, c->end_angle, c->theta, n,
                               params, normalised, out);
    frame_to_model(c, out, 2 * n);
    return all_finite(out, 6 * n) ? 0 : -1;
}

// A null conic or an unknown type letter gives -1 even for n = 0, while a known type with n = 0
// gives 0.
int eval_conic_pts(const GCO_Conic* c, int n, const double* params, int normalised, double* out)
{
    if (!c) return -1;
    switch (c->type) {
    case 'a': return eval_arc_points(c, n, params, normalised, out);
    case 'e': return eval_ellipse_points(c, n, params, normalised, out);
    case 'h': return eval_hyperbola_points(c, n, params, normalised, out);
    case 'p': return eval_parabola_points(c, n, params, normalised, out);
    default: return -1;
    }
}

// Takes the same type letters as eval_conic_pts, so a new kind has to be added to both switches.
// out needs room for 6n doubles here instead of 3n.
int eval_conic_pts_derivs(const GCO_Conic* c, int n, const double* params, int normalised,
                          double* out)
{
    if (!c) return -1;
    switch (c->type) {
    case 'a': return eval_arc_points_derivs(c, n, params, normalised, out);
    case 'e': return eval_ellipse_points_derivs(c, n, params, normalised, out);
    case 'h': return eval_hyperbola_points_derivs(c, n, params, normalised, out);
    case 'p': return eval_parabola_points_derivs(c, n, params, normalised, out);
    default: return -1;
    }
}

// The range is filled in for every type, while closed can be nonzero just for arcs and ellipses. 8
// atan(1) is 2 pi, and the absolute sweep accepts either direction: 0 to -2 pi is closed, 0 to 4
// pi is not. The conic must not be null.
void check_conic_closed(const GCO_Conic* conic, int* closed, double* range)
{
    range[0] = conic->start_angle;
    range[1] = conic->end_angle;
    *closed =
        (conic->type == 'a' || conic->type == 'e') &&
        std::fabs(std::fabs(conic->end_angle - conic->start_angle) - 8.0 * std::atan(1.0)) < 1e-5;
}

// Applies the same rotation as the evaluators, so the result agrees with the points they return.
// For a parabola this is the point at t = 0 rather than a centre.
Vec3 conic_world_centre(const GCO_Conic* conic)
{
    Vec3 centre;
    mat3_apply(conic->orient, conic->vertex, &centre);
    return centre;
}

// x and y are passed by value because their addresses go to frame_from_axes, which keeps the
// caller's vectors out of its reach.
int set_conic_frame(GCO_Conic* conic, const Vec3& c, Vec3 x, Vec3 y)
{
    Vec3 local;
    Mat3 frame;
    if (frame_from_axes(c, &x, &y, &local, &frame) != 0) return -1;
    // vertex has meaning only together with orient, so both are replaced, and only once the frame
    // is known to exist; on -1 the conic is unchanged. The angles, theta and radii are not
    // touched.
    conic->vertex = local;
    conic->orient = frame;
    return 0;
}
