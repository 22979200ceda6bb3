// Crosshatch boundaries flattened and chained, the plane they are seen in, and the hatch lines
// clipped to the region they enclose.
#include "platform/nx/annotations/crosshatch_geometry.h"

#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/drafting/dimension_geometry.h"
#include "platform/nx/nx_uf_crosshatch.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace nx {
namespace {

constexpr double pi = 3.14159265358979323846;
// The coarsest step an arc is sampled at (a full circle gets at least a square), and how often an
// interval of a conic or spline is halved at most.
constexpr double arc_step_max = pi / 2;
constexpr int bisection_depth_max = 24;
// Samples a conic's range, or a spline's knot span, starts with before any is halved.
constexpr int conic_samples = 16;
constexpr int span_samples = 4;

using Curve_Point = std::function<Hatch_Point(double)>;

Hatch_Point sub(const Hatch_Point& a, const Hatch_Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double dot3(const Hatch_Point& a, const Hatch_Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double distance(const Hatch_Point& a, const Hatch_Point& b)
{
    const Hatch_Point d = sub(a, b);
    return std::sqrt(dot3(d, d));
}

bool finite_point(const Hatch_Point& p)
{
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}

// The distance of p from the chord a-b (from a when the chord has no length).
double chord_distance(const Hatch_Point& p, const Hatch_Point& a, const Hatch_Point& b)
{
    const Hatch_Point ab = sub(b, a), ap = sub(p, a);
    const double length2 = dot3(ab, ab);
    if (!(length2 > 0)) return std::sqrt(dot3(ap, ap));
    const double t = dot3(ap, ab) / length2;
    const Hatch_Point foot = {a[0] + t * ab[0], a[1] + t * ab[1], a[2] + t * ab[2]};
    return distance(p, foot);
}

// A point in a matrix's frame in absolute coordinates.
Hatch_Point in_frame(const double matrix[9], double x, double y, double z)
{
    const double frame[3] = {x, y, z};
    Hatch_Point p;
    frame_point_to_absolute(matrix, frame, p.data());
    return p;
}

// Halves [t0, t1] until the middle and quarter points lie within tolerance of the chord; appends
// the points after t0's. False past the point limit or a point that is not finite.
bool refine(const Curve_Point& at, double t0, const Hatch_Point& p0, double t1,
            const Hatch_Point& p1, double tolerance, int depth, std::vector<Hatch_Point>* out)
{
    const double tm = 0.5 * (t0 + t1);
    const Hatch_Point pm = at(tm), q1 = at(0.5 * (t0 + tm)), q3 = at(0.5 * (tm + t1));
    if (!finite_point(pm) || !finite_point(q1) || !finite_point(q3)) return false;
    const bool flat = chord_distance(pm, p0, p1) <= tolerance &&
                      chord_distance(q1, p0, p1) <= tolerance &&
                      chord_distance(q3, p0, p1) <= tolerance;
    if (flat || depth >= bisection_depth_max) {
        if (out->size() >= static_cast<size_t>(NX_CROSSHATCH_CURVE_POINTS_MAX)) return false;
        out->push_back(p1);
        return true;
    }
    return refine(at, t0, p0, tm, pm, tolerance, depth + 1, out) &&
           refine(at, tm, pm, t1, p1, tolerance, depth + 1, out);
}

// The curve sampled at the given parameters and refined between them.
int sample(const Curve_Point& at, const std::vector<double>& ts, double tolerance,
           std::vector<Hatch_Point>* out)
{
    Hatch_Point previous = at(ts.front());
    if (!finite_point(previous)) return NX_status_bad_value;
    out->push_back(previous);
    for (size_t i = 1; i < ts.size(); ++i) {
        const Hatch_Point p = at(ts[i]);
        if (!finite_point(p) || !refine(at, ts[i - 1], previous, ts[i], p, tolerance, 0, out))
            return NX_status_bad_value;
        previous = p;
    }
    return 0;
}

// An arc's points at equal steps, each chord's sagitta r (1 - cos(step / 2)) within tolerance.
int flatten_arc(const double* matrix, const double* v, double tolerance,
                std::vector<Hatch_Point>* out)
{
    const double r = v[5], sweep = v[1] - v[0];
    const double step =
        tolerance < r ? std::min(arc_step_max, 2 * std::acos(1 - tolerance / r)) : arc_step_max;
    const double steps = std::ceil(sweep / step);
    if (!(steps < NX_CROSSHATCH_CURVE_POINTS_MAX)) return NX_status_bad_value;
    const int n = std::max(1, static_cast<int>(steps));
    const double* c = v + arc_centre_at;
    for (int i = 0; i <= n; ++i) {
        const double t = i == n ? v[1] : v[0] + sweep * i / n;
        out->push_back(in_frame(matrix, c[0] + r * std::cos(t), c[1] + r * std::sin(t), c[2]));
    }
    return 0;
}

// A conic in its matrix's XY plane turned by its rotation about its centre: an ellipse
// (a cos t, b sin t), a parabola (t^2 / (4 k1), t), a hyperbola (k1 / cos t, k2 tan t), the
// hyperbola's parameters within (-pi/2, pi/2).
int flatten_conic(const Object& o, const double* matrix, double tolerance,
                  std::vector<Hatch_Point>* out)
{
    const double* v = o.values.data();
    const double cr = std::cos(v[0]), sr = std::sin(v[0]), k1 = v[6], k2 = v[7];
    const double* c = v + conic_centre_at;
    const int kind = o.subtype;
    if (kind == UF_conic_hyperbola_subtype && !(v[1] > -pi / 2 && v[2] < pi / 2))
        return NX_status_bad_value;
    const Curve_Point at = [=](double t) {
        double x = k1 * std::cos(t), y = k2 * std::sin(t);
        if (kind == UF_conic_parabola_subtype) x = t * t / (4 * k1), y = t;
        if (kind == UF_conic_hyperbola_subtype) x = k1 / std::cos(t), y = k2 * std::tan(t);
        return in_frame(matrix, c[0] + cr * x - sr * y, c[1] + sr * x + cr * y, c[2]);
    };
    std::vector<double> ts;
    for (int i = 0; i <= conic_samples; ++i) ts.push_back(v[1] + (v[2] - v[1]) * i / conic_samples);
    return sample(at, ts, tolerance, out);
}

// A spline between its start and end parameters, sampled in every knot span first.
int flatten_spline(const Object& o, double tolerance, std::vector<Hatch_Point>* out)
{
    if (!valid_spline_values(o.values)) return NX_status_bad_value;
    const Spline_View s = spline_view(o.values);
    std::vector<double> breaks = {s.start};
    for (int i = 0; i < s.count + s.order; ++i)
        if (s.knots[i] > breaks.back() && s.knots[i] < s.end) breaks.push_back(s.knots[i]);
    breaks.push_back(s.end);
    std::vector<double> ts;
    for (size_t i = 0; i + 1 < breaks.size(); ++i)
        for (int k = 0; k < span_samples; ++k)
            ts.push_back(breaks[i] + (breaks[i + 1] - breaks[i]) * k / span_samples);
    ts.push_back(s.end);
    const Curve_Point at = [&s](double t) {
        Hatch_Point p;
        spline_point(s, t, p.data());
        return p;
    };
    return sample(at, ts, tolerance, out);
}

// The matrix of an arc or conic, or null.
const double* matrix_of(const Object& curve)
{
    const Object* m = find_object(store(), curve.reference);
    return m != nullptr && m->values.size() == 9 ? m->values.data() : nullptr;
}

} // namespace

int flatten_curve(const Object& curve, double tolerance, std::vector<Hatch_Point>* points)
{
    points->clear();
    const std::vector<double>& v = curve.values;
    switch (curve.type) {
    case UF_line_type:
        if (curve.subtype == UF_infinite_line_subtype) return NX_status_wrong_type;
        if (v.size() != 6 || !finite_values(v.data(), 6)) return NX_status_bad_value;
        points->push_back({v[0], v[1], v[2]});
        points->push_back({v[3], v[4], v[5]});
        return 0;
    case UF_circle_type:
    case UF_conic_type: {
        const double* matrix = matrix_of(curve);
        if (matrix == nullptr) return NX_status_bad_tag;
        if (curve.type == UF_circle_type)
            return v.size() == arc_value_count && valid_arc(v.data())
                       ? flatten_arc(matrix, v.data(), tolerance, points)
                       : NX_status_bad_value;
        return v.size() == conic_value_count && valid_conic(curve.subtype, v.data())
                   ? flatten_conic(curve, matrix, tolerance, points)
                   : NX_status_bad_value;
    }
    case UF_spline_type: return flatten_spline(curve, tolerance, points);
    default: return NX_status_wrong_type;
    }
}

} // namespace nx
