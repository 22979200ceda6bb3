// Evaluators of edges, lines, arcs and splines: limits, points and derivatives at a parameter and
// the closest point, found by the kernel on the edge itself or on a kernel copy of the curve, in
// the part's units. Parameters: an edge's and a line's the fraction of the way from start to end
// (0..1), an arc's its angle (radians), a spline's its own.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <map>

using namespace nx;

// What the caller holds: a block of the one allocator (UF_EVAL_free gives it back).
struct UF_EVAL_s {
    char unused = 0;
};

namespace {

// The object of each evaluator handed out, kept here and not in the caller's block, so a block
// freed and given again for something else is never read as an evaluator. An evaluator keeps the
// object, not its kernel entity: an object deleted since is refused.
std::map<const UF_EVAL_s*, tag_t>& evaluators()
{
    static std::map<const UF_EVAL_s*, tag_t> given;
    return given;
}

// Forgets the evaluators freed since.
void forget_freed()
{
    auto& given = evaluators();
    for (auto it = given.begin(); it != given.end();)
        it = owns(it->first) ? std::next(it) : given.erase(it);
}

// The object of a live evaluator, or NULL_TAG.
tag_t object_of(const UF_EVAL_s* e)
{
    const auto it = evaluators().find(e);
    if (it == evaluators().end()) return NULL_TAG;
    if (owns(e)) return it->second;
    evaluators().erase(it);
    return NULL_TAG;
}

// The alive edge object's kernel edge, or 0 with the status.
int kernel_edge(tag_t edge, int* status)
{
    const Object* o = alive_of_type(edge, UF_solid_type, status);
    if (o == nullptr) return 0;
    if (o->subtype != UF_solid_edge_subtype) {
        *status = NX_status_wrong_type;
        return 0;
    }
    const int entity = kernel_entity_of(*o);
    if (entity == 0) *status = NX_status_no_kernel_entity;
    return entity;
}

// The fraction of the way along the edge, from its start to its end, of a point on it.
int edge_fraction(int edge, const double point[3], double* fraction)
{
    int curve = 0, type = 0, sense = 0, periodic = 0, ifail = 0;
    double range[2], ends[6], curve_range[2], t = 0;
    OUGEEF(&edge, &curve, &type, range, ends, &sense, &ifail);
    if (ifail == 0) ENCUPA(&curve, curve_range, &periodic, &ifail);
    if (ifail == 0) ENPAPC(&curve, point, &t, &ifail);
    if (ifail != 0 || !(range[1] > range[0])) return NX_status_bad_value;
    // A periodic curve's parameter may come from another turn than the edge's.
    const double period = curve_range[1] - curve_range[0];
    if (periodic != 0 && period > 0) {
        while (t < range[0] && range[0] - t > 1e-12) t += period;
        while (t > range[1] && t - range[1] > 1e-12 && t - period >= range[0] - 1e-12) t -= period;
    }
    const double f = std::fmin(1.0, std::fmax(0.0, (t - range[0]) / (range[1] - range[0])));
    *fraction = sense != 0 ? f : 1 - f;
    return 0;
}

// The closest point of the edge (part units) and its fraction along the edge.
int closest_on_edge(tag_t edge_tag, int edge, const double point[3], double* fraction,
                    double closest[3])
{
    const Part* part = find_part(store(), find_object(store(), edge_tag)->part);
    if (part == nullptr) return NX_status_bad_tag;
    const double scale = kernel_scale(*part);
    const double p[3] = {point[0] * scale, point[1] * scale, point[2] * scale};
    const int tags = KI_list_tags, one = 1, from = 1;
    int list = 0, nearest = 0, ifail = 0;
    CRLIST(&tags, &list, &ifail);
    if (ifail == 0) PTTGLI(&list, &from, &one, &edge, &ifail);
    double distance = 0, at[3] = {0, 0, 0}, parameters[2] = {0, 0};
    if (ifail == 0) CLPTEN(p, &list, &distance, at, parameters, &nearest, &ifail);
    delete_kernel_entities({list, nearest});
    if (ifail != 0) return NX_status_bad_value;
    if (int status = edge_fraction(edge, at, fraction)) return status;
    for (int i = 0; i < 3; ++i) closest[i] = at[i] / scale;
    return 0;
}

// How an evaluator's parameter t lies on a kernel curve: the kernel's parameter is base +
// stretch * t; lengths are kernel units per part unit times scale.
constexpr double eval_limit_tolerance = 1e-9; // of the span, for parameters at the limits

struct Curve_Map {
    int curve = 0;
    bool copy = false; // a kernel copy of a curve object, deleted after the call
    double base = 0, stretch = 1, scale = 1;
    double limits[2] = {0, 1};
};

bool evaluable_curve(const Object& o)
{
    return o.type == UF_line_type || o.type == UF_circle_type || o.type == UF_spline_type;
}

int map_edge(const Object& o, Curve_Map* m)
{
    int status = 0;
    int edge = kernel_edge(o.tag, &status);
    if (edge == 0) return status;
    int type = 0, sense = 0, ifail = 0;
    double range[2], ends[6];
    OUGEEF(&edge, &m->curve, &type, range, ends, &sense, &ifail);
    if (ifail != 0 || !(range[1] > range[0])) return NX_status_bad_value;
    m->base = sense != 0 ? range[0] : range[1];
    m->stretch = sense != 0 ? range[1] - range[0] : range[0] - range[1];
    return 0;
}

int map_curve_object(const Object& o, Curve_Map* m)
{
    const std::vector<double>& v = o.values;
    if (o.type == UF_line_type) {
        m->stretch = std::hypot(v[3] - v[0], v[4] - v[1], v[5] - v[2]) * m->scale;
    } else if (o.type == UF_circle_type) {
        m->limits[0] = v[0];
        m->limits[1] = v[1];
    } else {
        const Spline_View spline = spline_view(v);
        m->limits[0] = spline.start;
        m->limits[1] = spline.end;
    }
    if (make_kernel_curve(o, false, m->scale, &m->curve) != 0) return NX_status_bad_value;
    m->copy = true;
    return 0;
}

// The kernel curve of the evaluator's object and how its parameter lies on it.
int open_curve(tag_t tag, Curve_Map* m)
{
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o == nullptr) return status;
    const Part* part = find_part(store(), o->part);
    if (part == nullptr) return NX_status_bad_tag;
    m->scale = kernel_scale(*part);
    if (o->type == UF_solid_type) return map_edge(*o, m);
    return evaluable_curve(*o) ? map_curve_object(*o, m) : NX_status_wrong_type;
}

void close_curve(const Curve_Map& m)
{
    if (m.copy) delete_kernel_entities({m.curve});
}

// The point and derivatives at t, in part units per unit of t.
int evaluate_at(const Curve_Map& m, double t, int derivatives, double point[3], double* out)
{
    const double kernel_t = m.base + m.stretch * t;
    double values[3 * (NX_EVAL_DERIVATIVES_MAX + 1)];
    int ifail = 0;
    ENPOPC(&m.curve, &kernel_t, &derivatives, values, &ifail);
    if (ifail != 0) return NX_status_bad_value;
    for (int i = 0; i < 3; ++i) point[i] = values[i] / m.scale;
    double factor = 1 / m.scale;
    for (int k = 1; k <= derivatives; ++k) {
        factor *= m.stretch;
        for (int i = 0; i < 3; ++i) out[3 * (k - 1) + i] = values[3 * k + i] * factor;
    }
    return 0;
}

// The parameter of an arc's point nearest to point: its angle about the centre in the arc's
// plane, brought onto the arc's turn, or the nearer end when it lies beyond the arc.
double nearest_on_arc(const Object& arc, const double point[3])
{
    const Object* m = find_object(store(), arc.reference);
    const double* v = arc.values.data();
    double centre[3];
    frame_point_to_absolute(m->values.data(), v + arc_centre_at, centre);
    double x = 0, y = 0;
    for (int i = 0; i < 3; ++i) {
        x += (point[i] - centre[i]) * m->values[i];
        y += (point[i] - centre[i]) * m->values[3 + i];
    }
    const double turn = 2 * std::acos(-1.0);
    double angle = std::atan2(y, x);
    while (angle < v[0]) angle += turn;
    while (angle - turn >= v[0]) angle -= turn;
    if (angle <= v[1]) return angle;
    // Beyond the end: the end it is nearer to by angle.
    return angle - v[1] < v[0] + turn - angle ? v[1] : v[0];
}

// The closest point of a curve object and its parameter, within the limits.
int closest_on_curve(const Object& o, const Curve_Map& m, const double point[3], double* t,
                     double closest[3])
{
    const std::vector<double>& v = o.values;
    if (o.type == UF_line_type) {
        double along = 0, length2 = 0;
        for (int i = 0; i < 3; ++i) {
            along += (point[i] - v[i]) * (v[3 + i] - v[i]);
            length2 += (v[3 + i] - v[i]) * (v[3 + i] - v[i]);
        }
        *t = std::clamp(along / length2, 0.0, 1.0);
    } else if (o.type == UF_circle_type) {
        *t = nearest_on_arc(o, point);
    } else {
        double distance = 0;
        *t = nearest_parameter(spline_view(v), point, &distance);
    }
    return evaluate_at(m, *t, 0, closest, nullptr);
}

// The live evaluator's object, journalled; NULL_TAG with the call finished.
tag_t evaluated(Call& c, const UF_EVAL_s* evaluator)
{
    const tag_t tag = object_of(evaluator);
    c.in_tag("object", tag);
    if (tag == NULL_TAG) c.finish(NX_status_bad_value);
    return tag;
}

} // namespace

int UF_EVAL_initialize(tag_t object, UF_EVAL_p_t* evaluator)
{
    Call c("UF_EVAL_initialize");
    c.in_tag("object", object);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr) return c.finish(NX_status_null_argument);
    *evaluator = nullptr;
    int status = 0;
    const Object* o = alive(object, &status);
    if (o == nullptr) return c.finish(status);
    if (o->type == UF_solid_type ? kernel_edge(object, &status) == 0 : !evaluable_curve(*o))
        return c.finish(status != 0 ? status : NX_status_wrong_type);
    forget_freed();
    auto* e = static_cast<UF_EVAL_s*>(allocate(sizeof(UF_EVAL_s)));
    if (e == nullptr) return c.finish(NX_status_no_memory);
    evaluators()[e] = object;
    *evaluator = e;
    return c.finish(0);
}

int UF_EVAL_ask_limits(UF_EVAL_p_t evaluator, double limits[2])
{
    Call c("UF_EVAL_ask_limits");
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr || limits == nullptr) return c.finish(NX_status_null_argument);
    const tag_t tag = evaluated(c, evaluator);
    if (tag == NULL_TAG) return c.status();
    Curve_Map m;
    if (const int status = open_curve(tag, &m); status != 0) return c.finish(status);
    close_curve(m);
    limits[0] = m.limits[0];
    limits[1] = m.limits[1];
    c.out("limits", limits, 2);
    return c.finish(0);
}

int UF_EVAL_evaluate(UF_EVAL_p_t evaluator, int derivatives, double parameter, double point[3],
                     double* values)
{
    Call c("UF_EVAL_evaluate");
    c.in("derivatives", derivatives).in("parameter", parameter);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr || point == nullptr || (derivatives > 0 && values == nullptr))
        return c.finish(NX_status_null_argument);
    const tag_t tag = evaluated(c, evaluator);
    if (tag == NULL_TAG) return c.status();
    if (derivatives < 0 || derivatives > NX_EVAL_DERIVATIVES_MAX || !std::isfinite(parameter))
        return c.finish(NX_status_bad_value);
    Curve_Map m;
    if (const int status = open_curve(tag, &m); status != 0) return c.finish(status);
    const double span = m.limits[1] - m.limits[0];
    int status = NX_status_bad_value;
    if (parameter >= m.limits[0] - eval_limit_tolerance * span &&
        parameter <= m.limits[1] + eval_limit_tolerance * span)
        status = evaluate_at(m, parameter, derivatives, point, values);
    close_curve(m);
    if (status != 0) return c.finish(status);
    c.out("point", point, 3).out("derivatives", values, 3 * derivatives);
    return c.finish(0);
}

int UF_EVAL_evaluate_closest_point(UF_EVAL_p_t evaluator, const double point[3], double* parameter,
                                   double closest[3])
{
    Call c("UF_EVAL_evaluate_closest_point");
    c.in("point", point, point != nullptr ? 3 : 0);
    if (!c.proceed()) return c.status();
    if (evaluator == nullptr || point == nullptr || parameter == nullptr || closest == nullptr)
        return c.finish(NX_status_null_argument);
    const tag_t tag = evaluated(c, evaluator);
    if (tag == NULL_TAG) return c.status();
    if (!finite_values(point, 3)) return c.finish(NX_status_bad_value);
    int status = 0;
    const Object* o = alive(tag, &status);
    if (o == nullptr) return c.finish(status);
    double t = 0, at[3];
    if (o->type == UF_solid_type) {
        const int edge = kernel_edge(tag, &status);
        if (edge == 0) return c.finish(status);
        status = closest_on_edge(tag, edge, point, &t, at);
    } else {
        Curve_Map m;
        status = open_curve(tag, &m);
        if (status == 0) status = closest_on_curve(*o, m, point, &t, at);
        close_curve(m);
    }
    if (status != 0) return c.finish(status);
    *parameter = t;
    for (int i = 0; i < 3; ++i) closest[i] = at[i];
    c.out("parameter", *parameter).out("closest", closest, 3);
    return c.finish(0);
}

int nx::edge_type(tag_t edge, int* type)
{
    int status = 0;
    int entity = kernel_edge(edge, &status);
    if (entity == 0) return status;
    int curve = 0, kind = 0, sense = 0, ifail = 0;
    double range[2], ends[6];
    OUGEEF(&entity, &curve, &kind, range, ends, &sense, &ifail);
    // A trimmed curve is of its basis curve's kind.
    if (ifail == 0 && kind == KI_curve_trimmed) {
        double params[2];
        OUTRCU(&curve, &curve, ends, params, &ifail);
        int ntypes = 0, types[3] = {0, 0, 0};
        if (ifail == 0) ENENTY(&curve, &ntypes, types, &ifail);
        kind = types[2];
    }
    // Our arcs are ellipses of equal radii.
    if (ifail == 0 && kind == KI_curve_ellipse) {
        double point[3], axis[3], major[3], r1 = 0, r2 = 0;
        OUTCUR(&curve, &kind, point, axis, major, &r1, &r2, &ifail);
        if (ifail == 0 && std::fabs(r1 - r2) <= 1e-12 * std::fabs(r1)) kind = KI_curve_circle;
    }
    if (ifail != 0) return NX_status_kernel_failed;
    *type = kind == KI_curve_line     ? UF_MODL_LINEAR_EDGE
            : kind == KI_curve_circle ? UF_MODL_CIRCULAR_EDGE
                                      : NX_EDGE_OTHER;
    return 0;
}

int UF_MODL_ask_edge_type(tag_t edge, int* type)
{
    Call c("UF_MODL_ask_edge_type");
    c.in_tag("edge", edge);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    if (const int status = edge_type(edge, type)) return c.finish(status);
    c.out("type", *type);
    return c.finish(0);
}
