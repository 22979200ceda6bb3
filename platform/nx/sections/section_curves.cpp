// The section curves of a body at a plane as line, arc and spline objects (section_curves.h).
#include "platform/nx/sections/section_curves.h"

#include "platform/kernel/kernel_facets.h"
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nx {
namespace {

// Radii of an ellipse this close are a circle (our arcs are ellipses of equal radii).
constexpr double round_tolerance = 1e-12;
// The spline output's tolerance (kernel units), for curves the kernel holds only approximately.
constexpr double spline_tolerance = 1e-8;

// A sample point off a straight or round shape by more than this (part units) makes the piece
// a spline; the samples taken along it.
constexpr double shape_tolerance = 1e-7;
constexpr int sample_steps = 12;

struct Point {
    double at[3] = {0, 0, 0};
};

double dot3(const double a[3], const double b[3])
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

double norm(const double a[3])
{
    return std::sqrt(dot3(a, a));
}

void difference(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; ++i) out[i] = a[i] - b[i];
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double distance3(const double a[3], const double b[3])
{
    double d[3];
    difference(a, b, d);
    return norm(d);
}

// A piece of the section: its basis curve and where it starts and ends on it (kernel units).
struct Piece {
    int basis = 0;
    int curve = 0;
    double ends[6] = {0, 0, 0, 0, 0, 0};
    bool whole = false;
};

int curve_type(int curve)
{
    int ntypes = 0, types[3] = {0, 0, 0}, ifail = 0;
    ENENTY(&curve, &ntypes, types, &ifail);
    return ifail == 0 ? types[2] : 0;
}

int piece_of(int curve, Piece* p)
{
    p->curve = p->basis = curve;
    int ifail = 0;
    if (curve_type(curve) == KI_curve_trimmed) {
        double params[2];
        OUTRCU(&curve, &p->basis, p->ends, params, &ifail);
        return ifail == 0 ? 0 : NX_status_kernel_failed;
    }
    double range[2];
    int periodic = 0;
    const int nderivs = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    if (ifail == 0) ENPOPC(&curve, &range[0], &nderivs, p->ends, &ifail);
    if (ifail == 0) ENPOPC(&curve, &range[1], &nderivs, p->ends + 3, &ifail);
    p->whole = periodic != 0;
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

// A member object of the body holding the values, shown as the part makes new objects.
Object* new_curve(Part& part, Object& body, int type, std::vector<double> values)
{
    Object* o = add_member_object(store(), part, body, type, NX_subtype_none);
    if (o == nullptr) return nullptr;
    const Creation_Defaults& d = part.settings.creation;
    o->display.layer = part.settings.work_layer;
    o->display.color = d.color;
    o->display.font = d.font;
    o->display.width = creation_width(part, type, NX_subtype_none);
    o->values = std::move(values);
    return o;
}

Object* line_of(Part& part, Object& body, const Piece& p, double s)
{
    std::vector<double> v(p.ends, p.ends + 6);
    for (double& x : v) x /= s;
    return valid_line(v.data()) ? new_curve(part, body, UF_line_type, std::move(v)) : nullptr;
}

double angle_in(const double rows[9], const double centre[3], const double point[3])
{
    double d[3], f[3];
    for (int i = 0; i < 3; ++i) d[i] = point[i] - centre[i];
    absolute_point_to_frame(rows, d, f);
    return std::atan2(f[1], f[0]);
}

// An arc in the frame of its circle: X the major axis, Z the axis.
Object* arc_of(Part& part, Object& body, const Piece& p, double s, const double centre[3],
               const double axis[3], const double major[3], double radius)
{
    const double rows[9] = {major[0],
                            major[1],
                            major[2],
                            axis[1] * major[2] - axis[2] * major[1],
                            axis[2] * major[0] - axis[0] * major[2],
                            axis[0] * major[1] - axis[1] * major[0],
                            axis[0],
                            axis[1],
                            axis[2]};
    constexpr double turn = 2 * std::numbers::pi;
    double start = 0, end = turn;
    if (!p.whole) {
        start = angle_in(rows, centre, p.ends);
        end = angle_in(rows, centre, p.ends + 3);
        if (end <= start) end += turn;
    }
    double c[3], frame[3];
    for (int i = 0; i < 3; ++i) c[i] = centre[i] / s;
    absolute_point_to_frame(rows, c, frame);
    std::vector<double> v = {start, end, frame[0], frame[1], frame[2], radius / s};
    if (!valid_arc(v.data())) return nullptr;
    Object* o = new_curve(part, body, UF_circle_type, std::move(v));
    Object* m = o == nullptr ? nullptr : add_frame_matrix(store(), *o, rows);
    if (m == nullptr) return nullptr;
    o->reference = m->tag;
    return o;
}

std::vector<double> list_reals(int list)
{
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    std::vector<double> v(static_cast<size_t>(ifail == 0 && n > 0 ? n : 0));
    const int from = 1;
    if (!v.empty()) GTRLLI(&list, &from, &n, v.data(), &ifail);
    if (ifail != 0) v.clear();
    return v;
}

Object* spline_of(Part& part, Object& body, int curve, double s)
{
    const int noptions = 0;
    int vertices = 0, dimension = 0, order = 0, count = 0, knots = 0, props = 0, nprops = 0;
    int ifail = 0;
    OUBSCU(&curve, &spline_tolerance, &noptions, nullptr, &vertices, &dimension, &order, &count,
           &knots, &props, &nprops, &ifail);
    const std::vector<double> points = ifail == 0 ? list_reals(vertices) : std::vector<double>{};
    const std::vector<double> knot_values = ifail == 0 ? list_reals(knots) : std::vector<double>{};
    delete_kernel_entities({vertices, knots, props});
    if (ifail != 0 || (dimension != 3 && dimension != 4) ||
        points.size() != static_cast<size_t>(dimension * count) ||
        knot_values.size() != static_cast<size_t>(count + order))
        return nullptr;
    // Ours keeps poles premultiplied by their weights.
    std::vector<double> poles;
    for (int i = 0; i < count; ++i) {
        const double* q = points.data() + static_cast<size_t>(i * dimension);
        const double w = dimension == 4 ? q[3] : 1;
        poles.insert(poles.end(), {q[0] * w / s, q[1] * w / s, q[2] * w / s, w});
    }
    if (!valid_spline_input(count, order, knot_values.data(), poles.data())) return nullptr;
    return new_curve(part, body, UF_spline_type,
                     spline_values(count, order, knot_values.data(), poles.data()));
}

// The circle's frame from OUTCUR's answer: a circle gives its axis then its X axis, an ellipse
// its X then Y axes.
void round_frame(int kind, const double direction[3], const double second[3], double axis[3],
                 double major[3])
{
    if (kind == KI_curve_circle) {
        std::copy_n(direction, 3, axis);
        std::copy_n(second, 3, major);
        return;
    }
    std::copy_n(direction, 3, major);
    cross(direction, second, axis);
}

// The curve's points at even steps over its range (kernel units).
bool samples(int curve, std::vector<Point>* out)
{
    double range[2];
    int periodic = 0, ifail = 0;
    const int nderivs = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    for (int k = 0; ifail == 0 && k <= sample_steps; ++k) {
        const double t = range[0] + (range[1] - range[0]) * k / sample_steps;
        Point p;
        ENPOPC(&curve, &t, &nderivs, p.at, &ifail);
        out->push_back(p);
    }
    return ifail == 0;
}

// Whether every sample lies within tolerance of the line through the ends.
bool straight(const std::vector<Point>& pts, double tolerance)
{
    const double* a = pts.front().at;
    double d[3];
    difference(pts.back().at, a, d);
    const double length = norm(d);
    if (!(length > tolerance)) return false;
    for (const Point& p : pts) {
        double ap[3], c[3];
        difference(p.at, a, ap);
        cross(ap, d, c);
        if (norm(c) / length > tolerance) return false;
    }
    return true;
}

// The circle through the first, middle and last samples (the first, a third and two thirds of
// the way round for a closed curve), when every sample lies on it.
bool circular(const std::vector<Point>& pts, bool closed, double tolerance, double centre[3],
              double axis[3], double major[3], double* radius)
{
    const size_t n = pts.size() - 1;
    const double* a = pts[0].at;
    const double* b = pts[closed ? n / 3 : n / 2].at;
    const double* c = pts[closed ? 2 * n / 3 : n].at;
    double ab[3], ac[3], w[3];
    difference(b, a, ab);
    difference(c, a, ac);
    cross(ab, ac, w);
    const double w2 = dot3(w, w);
    if (!(norm(w) > tolerance * tolerance)) return false;
    double u[3], v[3];
    cross(w, ab, u);
    cross(ac, w, v);
    for (int i = 0; i < 3; ++i)
        centre[i] = a[i] + (dot3(ac, ac) * u[i] + dot3(ab, ab) * v[i]) / (2 * w2);
    double r[3];
    difference(a, centre, r);
    *radius = norm(r);
    for (int i = 0; i < 3; ++i) axis[i] = w[i] / norm(w), major[i] = r[i] / *radius;
    for (const Point& p : pts) {
        double d[3];
        difference(p.at, centre, d);
        if (std::fabs(norm(d) - *radius) > tolerance || std::fabs(dot3(d, axis)) > tolerance)
            return false;
    }
    return true;
}

Object* curve_object(Part& part, Object& body, int curve, double s)
{
    Piece p;
    if (piece_of(curve, &p) != 0) return nullptr;
    const int type = p.basis == 0 ? 0 : curve_type(p.basis);
    if (type == KI_curve_line) return line_of(part, body, p, s);
    if (type == KI_curve_circle || type == KI_curve_ellipse) {
        double centre[3], direction[3], second[3], axis[3], major[3], r1 = 0, r2 = 0;
        int kind = 0, ifail = 0;
        OUTCUR(&p.basis, &kind, centre, direction, second, &r1, &r2, &ifail);
        const bool round = kind == KI_curve_circle ||
                           (kind == KI_curve_ellipse && std::fabs(r1 - r2) <= round_tolerance * r1);
        round_frame(kind, direction, second, axis, major);
        if (ifail == 0 && round) return arc_of(part, body, p, s, centre, axis, major, r1);
    }
    // A piece whose basis the kernel does not name: a line or an arc by its shape.
    std::vector<Point> pts;
    if (type == 0 && samples(curve, &pts)) {
        const double tolerance = shape_tolerance * s;
        const bool closed = distance3(p.ends, p.ends + 3) <= tolerance;
        double centre[3], axis[3], major[3], radius = 0;
        if (!closed && straight(pts, tolerance)) return line_of(part, body, p, s);
        p.whole = closed;
        if (circular(pts, closed, tolerance, centre, axis, major, &radius))
            return arc_of(part, body, p, s, centre, axis, major, radius);
    }
    return spline_of(part, body, curve, s);
}

} // namespace

int section_curve_objects(Part& part, Object& body, const double origin[3], const double normal[3],
                          std::vector<tag_t>* curves)
{
    if (body.type != UF_solid_type || body.subtype != UF_solid_body_subtype ||
        body.kernel_body == 0)
        return NX_status_wrong_type;
    if (!finite_values(origin, 3) || !finite_values(normal, 3) ||
        (normal[0] == 0 && normal[1] == 0 && normal[2] == 0))
        return NX_status_bad_value;
    const double s = kernel_scale(part);
    const double point[3] = {origin[0] * s, origin[1] * s, origin[2] * s};
    int list = 0, chains = 0;
    const int code = kernel_section_body(body.kernel_body, point, normal, &list, &chains);
    if (code == KI_plane_misses_body) return 0;
    if (code != 0) return NX_status_kernel_failed;
    int n = 0, ifail = 0;
    COLIST(&list, &n, &ifail);
    std::vector<int> kernel(static_cast<size_t>(ifail == 0 && n > 0 ? n : 0));
    const int from = 1;
    if (!kernel.empty()) GTTGLI(&list, &from, &n, kernel.data(), &ifail);
    int status = ifail == 0 ? 0 : NX_status_kernel_failed;
    for (size_t i = 0; status == 0 && i < kernel.size(); ++i) {
        const Object* o = curve_object(part, body, kernel[i], s);
        if (o == nullptr)
            status = NX_status_kernel_failed;
        else
            curves->push_back(o->tag);
    }
    for (int k : kernel) delete_kernel_entities({k});
    delete_kernel_entities({list, chains});
    return status;
}

int section_body_box(const Part& part, const Object& body, double box[6])
{
    if (body.type != UF_solid_type || body.subtype != UF_solid_body_subtype ||
        body.kernel_body == 0)
        return NX_status_wrong_type;
    int ifail = 0;
    ENBXEN(&body.kernel_body, box, &ifail);
    if (ifail != 0) return NX_status_kernel_failed;
    const double s = kernel_scale(part);
    for (int i = 0; i < 6; ++i) box[i] /= s;
    return 0;
}

} // namespace nx
