/*
 * Turns stored curve and B-surface values into kernel geometry, scaling lengths but leaving
 * parameters and weights alone. make_kernel_curve picks a builder by object type; each builder
 * creates an unbounded or full curve and hands it to bound, which cuts it to the object's range.
 * Reversal is done by building different geometry and mirroring the parameter range, so the limits
 * given to bound still ascend. Surfaces are built whole, and a sheet body can then be put on one.
 * Kernel codes are passed up unchanged, with 0 for success.
 */
#include "platform/nx/bodies/kernel_curves.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/session.h"

#include <cmath>

namespace nx {
namespace {

// Lengths from either kind of part meet in metres: 25.4 mm and 1 inch both give 0.0254.
constexpr double metres_per_mm = 0.001;
constexpr double metres_per_inch = 0.0254;
constexpr double half_pi = 1.57079632679489661923;

// The curve bounded to [t0, t1]: the bounded one replaces it (the unbounded one is deleted).
int bound(int* curve, double t0, double t1)
{
    int trimmed = 0, ifail = 0;
    CRTRCU(curve, &t0, &t1, &trimmed, &ifail);
    // The unbounded curve is removed whether or not the trimming worked, so after a failure the
    // caller holds 0 and has nothing to clean up.
    delete_kernel_entities({*curve});
    *curve = ifail == 0 ? trimmed : 0;
    return ifail;
}

int line_curve(const double* v, bool reversed, double scale, int* curve)
{
    const double* from = reversed ? v + 3 : v;
    const double* to = reversed ? v : v + 3;
    const double d[3] = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
    const double length = std::hypot(d[0], d[1], d[2]);
    const double start[3] = {from[0] * scale, from[1] * scale, from[2] * scale};
    // The direction has unit length, so the line's parameter is distance from start in kernel
    // units. That is why the range ends at length * scale: a 50 mm line is bounded to [0, 0.05].
    const double unit[3] = {d[0] / length, d[1] / length, d[2] / length};
    int ifail = 0;
    CRLICU(start, unit, curve, &ifail);
    return ifail != 0 ? ifail : bound(curve, 0, length * scale);
}

// An ellipse in the matrix's XY plane turned by rotation: point(t) = centre + a cos t X' +
// b sin t Y', the centre given in the matrix's frame. The kernel's major axis is the longer one,
// its second axis normal x major; a reversed ellipse runs about -Z. Its parameter is then t
// shifted (forward) or -t shifted.
int ellipse_curve(const double matrix[9], double rotation, const double frame_centre[3], double a,
                  double b, double t0, double t1, bool reversed, double scale, int* curve)
{
    const double c = std::cos(rotation), s = std::sin(rotation), sign = reversed ? -1 : 1;
    double centre[3], x[3], y[3], n[3], p[3];
    frame_point_to_absolute(matrix, frame_centre, centre);
    for (int i = 0; i < 3; ++i) {
        // X' and Y' are the matrix's first two rows turned by rotation within their plane. Only
        // the normal takes the sign; the kernel's second axis follows from it, which reverses the
        // direction of travel.
        x[i] = c * matrix[i] + s * matrix[3 + i];
        y[i] = -s * matrix[i] + c * matrix[3 + i];
        n[i] = sign * matrix[6 + i];
        p[i] = centre[i] * scale;
    }
    const bool along_y = b > a;
    // With b > a the major axis is Y', a quarter turn ahead of X', so parameters move by half_pi.
    // For t from 0 to half_pi the forward range becomes [-half_pi, 0], where -half_pi is still the
    // point on X'.
    const double shift = along_y ? (reversed ? half_pi : -half_pi) : 0;
    const double major = (along_y ? b : a) * scale, minor = (along_y ? a : b) * scale;
    int ifail = 0;
    CRELCU(p, n, &major, along_y ? y : x, &minor, curve, &ifail);
    if (ifail != 0) return ifail;
    // Negating the parameter swaps the limits: t1 becomes the lower one. With b > a, a reversed 0
    // to half_pi gives [0, half_pi], starting at the old end on Y'.
    return reversed ? bound(curve, shift - t1, shift - t0) : bound(curve, t0 + shift, t1 + shift);
}

int spline_curve(const std::vector<double>& values, bool reversed, double scale, int* curve)
{
    const Spline_View s = spline_view(values);
    const int n = s.count, k = s.order;
    std::vector<double> points(static_cast<size_t>(n) * pole_values),
        knots(s.knots, s.knots + n + k);
    for (int i = 0; i < n; ++i) {
        // Stored poles have their coordinates multiplied by the weight, so these are divided out
        // before scaling. A pole (8, 4, 0, 2) in a millimetre part becomes (0.004, 0.002, 0) with
        // weight 2. Reversal reads the poles from last to first.
        const double* pole = s.poles + (reversed ? n - 1 - i : i) * pole_values;
        for (int c = 0; c < 3; ++c) points[i * pole_values + c] = pole[c] / pole[3] * scale;
        points[i * pole_values + 3] = pole[3];
    }
    const double ends = s.knots[0] + s.knots[n + k - 1];
    double t0 = s.start, t1 = s.end;
    if (reversed) {
        // Knots are mirrored about the middle of their range so that they still ascend: {0, 0, 1,
        // 3, 3} has ends 3 and becomes {0, 0, 2, 3, 3}. The bounds mirror the same way, so [0, 1]
        // becomes [2, 3].
        for (int i = 0; i < n + k; ++i) knots[i] = ends - s.knots[n + k - 1 - i];
        t0 = ends - s.end;
        t1 = ends - s.start;
    }
    const int dimension = pole_values, nprops = 0;
    int ifail = 0;
    CRBSPC(&dimension, &k, &n, points.data(), knots.data(), &nprops, nullptr, curve, &ifail);
    return ifail != 0 ? ifail : bound(curve, t0, t1);
}

} // namespace

double kernel_scale(const Part& part)
{
    return part.units == UF_PART_ENGLISH ? metres_per_inch : metres_per_mm;
}

int make_kernel_curve(const Object& o, bool reversed, double scale, int* curve)
{
    *curve = 0;
    const double* v = o.values.data();
    const Object* m = nullptr;
    // Only arcs and conics take their plane from a separate matrix object, so the lookup must
    // succeed before the switch uses m.
    if (o.type == UF_circle_type || o.type == UF_conic_type) {
        m = find_object(session()->store, o.reference);
        if (m == nullptr) return NX_status_bad_tag;
    }
    switch (o.type) {
    case UF_line_type: return line_curve(v, reversed, scale, curve);
    case UF_circle_type:
        // The one radius serves as both a and b, so b > a is false and the arc's angles are used
        // without a shift.
        return ellipse_curve(m->values.data(), 0, v + arc_centre_at, v[5], v[5], v[0], v[1],
                             reversed, scale, curve);
    case UF_conic_type:
        if (o.subtype != UF_conic_ellipse_subtype) return NX_status_wrong_type;
        return ellipse_curve(m->values.data(), v[0], v + conic_centre_at, v[6], v[7], v[1], v[2],
                             reversed, scale, curve);
    case UF_spline_type: return spline_curve(o.values, reversed, scale, curve);
    default: return NX_status_wrong_type;
    }
}

int make_kernel_bsurf(const Object& o, double scale, int* surface)
{
    const std::vector<double>& v = o.values;
    const int nu = static_cast<int>(v[0]), nv = static_cast<int>(v[1]);
    const int ou = static_cast<int>(v[2]), ov = static_cast<int>(v[3]);
    // The values run on without gaps: header, nu + ou knots, nv + ov knots, then nu * nv poles.
    // With nu = 4 and ou = 4, kv starts 8 values after ku.
    const double* ku = v.data() + bsurf_header_count;
    const double* kv = ku + nu + ou;
    const double* poles = kv + nv + ov;
    std::vector<double> points(poles, poles + static_cast<size_t>(nu) * nv * pole_values);
    for (size_t i = 0; i < points.size(); i += pole_values)
        for (int c = 0; c < 3; ++c) points[i + c] = points[i + c] / points[i + 3] * scale;
    const int dimension = pole_values, nprops = 0;
    int ifail = 0;
    CRBSPS(&dimension, &ou, &ov, &nu, &nv, points.data(), ku, kv, &nprops, nullptr, surface,
           &ifail);
    return ifail;
}

int make_kernel_bsurf_sheet(const Object& o, double scale, int* sheet)
{
    *sheet = 0;
    int surface = 0;
    int ifail = make_kernel_bsurf(o, scale, &surface);
    if (ifail != 0) return ifail;
    const int none = 0;
    CRBYGE(&surface, &none, nullptr, nullptr, sheet, &ifail);
    // No body holds the surface when this call fails, so it has to be deleted separately.
    if (ifail != 0) delete_kernel_entities({surface});
    return ifail;
}

void delete_kernel_entities(std::initializer_list<int> entities)
{
    for (int e : entities) {
        if (e == 0) continue;
        // A fresh code for each entity, then dropped, so one failed deletion does not stop the
        // rest.
        int ifail = 0;
        DELENT(&e, &ifail);
    }
}

} // namespace nx
