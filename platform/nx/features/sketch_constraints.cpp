// Constraints of sketches: geometric ones stored as given, dimensions with an expression "p%d"
// of the value measured from their objects, and the dimensions read back.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/bodies/body_topology.h"
#include "platform/nx/bodies/kernel_curves.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/features/sketch_model.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

using namespace nx;

namespace {

// Turns points, curves and edges into constraint records hung on the active sketch, and copies
// those records out again. A create call passes through current_sketch, checks the objects it was
// given, and only then adds anything to the store. For a dimension, the objects are gathered in a
// Measure and measure picks the formula by type, drawing its points from object_point and
// curve_point; the number found becomes an expression whose tag the constraint keeps. Kernel
// coordinates and radii are divided by kernel_scale, so measuring is done in part units. Helpers
// return 0 or a status, which the entry points pass to Call::finish.
constexpr double degrees_per_radian = 57.295779513082320876798;
constexpr int length_samples = 256; // a curve's length: the polyline of this many pieces

// Tests two runs of the enumeration, so it depends on the order of the UF_SKET constants: a type
// between the runs, such as a dimension, must not fall inside either one.
bool geometric_type(int type)
{
    return (type >= UF_SKET_fixed && type <= UF_SKET_tangent) ||
           (type >= UF_SKET_point_on_string && type <= UF_SKET_assoc_offset);
}

// The perimeter dimension is tested by itself because it lies outside the run from radius to
// angular.
bool dimensional_type(int type)
{
    return (type >= UF_SKET_radius_dim && type <= UF_SKET_angular_dim) ||
           type == UF_SKET_perimeter_dim;
}

bool is_edge(const Object& o)
{
    return o.type == UF_solid_type && o.subtype == UF_solid_edge_subtype;
}

// The gate for every object a constraint names. Edges are the one kind of solid object let
// through; a whole body or a face is refused.
bool constrainable(const Object& o)
{
    return o.type == UF_point_type || o.type == UF_line_type || o.type == UF_circle_type ||
           o.type == UF_conic_type || o.type == UF_spline_type || is_edge(o);
}

bool is_curve(const Object& o)
{
    return constrainable(o) && o.type != UF_point_type;
}

// An edge's curve (a trimmed one's basis), the parameters of its start and end.
int edge_curve(const Object& edge, int* curve, double* t0, double* t1)
{
    // An edge without a kernel entity has no geometry to measure, and gets its own status rather
    // than a kernel failure.
    const int entity = kernel_entity_of(edge);
    if (entity == 0) return NX_status_no_kernel_entity;
    int type = 0, sense = 0, ifail = 0;
    double params[2], ends[6];
    OUGEEF(&entity, curve, &type, params, ends, &sense, &ifail);
    // The trimmed curve is replaced in place by its basis, while the parameters handed out remain
    // those OUGEEF gave for the edge. The local type is not refreshed and is not returned, so
    // callers that need the kind of curve ask OUTCUR. Below, a zero sense swaps the two
    // parameters, so t0 belongs to the edge's start even when it is the larger one.
    if (ifail == 0 && type == KI_curve_trimmed) {
        double basis_params[2];
        OUTRCU(curve, curve, ends, basis_params, &ifail);
    }
    *t0 = sense != 0 ? params[0] : params[1];
    *t1 = sense != 0 ? params[1] : params[0];
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

// An arc's or circular edge's centre and radius (part units).
int circle_of(const Part& part, const Object& o, double centre[3], double* radius)
{
    // An arc object holds its start and end angles in values 0 and 1, its centre in 2 to 4 and its
    // radius in 5, already in part units, so no scaling is done here.
    if (o.type == UF_circle_type) {
        std::copy_n(o.values.data() + 2, 3, centre);
        *radius = o.values[5];
        return 0;
    }
    int curve = 0, type = 0, ifail = 0;
    double t0 = 0, t1 = 0, axis[3], major[3], r1 = 0, r2 = 0;
    if (!is_edge(o) || edge_curve(o, &curve, &t0, &t1) != 0) return NX_status_wrong_type;
    OUTCUR(&curve, &type, centre, axis, major, &r1, &r2, &ifail);
    // An ellipse counts as round only when its two radii are exactly equal; there is no tolerance.
    const bool round = type == KI_curve_circle || (type == KI_curve_ellipse && r1 == r2);
    if (ifail != 0 || !round) return NX_status_wrong_type;
    // The kernel answers in its own units, so both the centre and the radius are divided by the
    // scale.
    const double s = kernel_scale(part);
    for (int k = 0; k < 3; ++k) centre[k] /= s;
    *radius = r1 / s;
    return 0;
}

// Evaluates the edge's curve between the parameters edge_curve ordered by sense. With params 0 and
// 2 and sense 0, t0 is 2 and t1 is 0, so fraction 0.25 gives parameter 1.5, a quarter of the way
// from the edge's start.
int edge_point(const Part& part, const Object& o, double fraction, double p[3])
{
    int curve = 0, ifail = 0;
    double t0 = 0, t1 = 0;
    if (int status = edge_curve(o, &curve, &t0, &t1)) return status;
    const double t = t0 + (t1 - t0) * fraction;
    // No derivatives are requested, since p has room for one position only.
    const int nderivs = 0;
    ENPOPC(&curve, &t, &nderivs, p, &ifail);
    const double s = kernel_scale(part);
    for (int k = 0; k < 3; ++k) p[k] /= s;
    return ifail == 0 ? 0 : NX_status_kernel_failed;
}

// The point of the curve at the fraction (0 start, 1 end) of its parameter range, part units.
int curve_point(const Part& part, const Object& o, double fraction, double p[3])
{
    if (is_edge(o)) return edge_point(part, o, fraction, p);
    // A curve that is not an edge has no lasting kernel curve used here: one is made for this
    // single evaluation, at kernel scale, and deleted again below.
    const double s = kernel_scale(part);
    int curve = 0;
    if (make_kernel_curve(o, false, s, &curve) != 0) return NX_status_wrong_type;
    double range[2];
    int periodic = 0, ifail = 0;
    ENCUPA(&curve, range, &periodic, &ifail);
    // The fraction runs over the parameter, not over arc length, so 0.5 need not be the middle of
    // the curve's length.
    const double t = range[0] + (range[1] - range[0]) * fraction;
    const int nderivs = 0;
    if (ifail == 0) ENPOPC(&curve, &t, &nderivs, p, &ifail);
    // The temporary curve is deleted before ifail is looked at, so a failed evaluation does not
    // leave it in the kernel.
    delete_kernel_entities({curve});
    for (int k = 0; k < 3; ++k) p[k] /= s;
    return ifail == 0 ? 0 : NX_status_bad_value;
}

// Returns the length in part units, or -1 when the curve can't be evaluated; a real length is
// never negative, so callers test for below zero. Arcs use radius times swept angle, with angles
// in radians: radius 5 from 0 to 1.5 gives 7.5. Everything else, circular edges included, is
// summed from chords, which is exact for a straight line and slightly short for a curved one.
double curve_length(const Part& part, const Object& o)
{
    if (o.type == UF_circle_type) return o.values[5] * std::fabs(o.values[1] - o.values[0]);
    double length = 0, last[3];
    if (curve_point(part, o, 0, last) != 0) return -1;
    // Starts at 1 because the point at fraction 0 is already in last. For a curve that is not an
    // edge, each step makes and deletes a kernel curve, so raising length_samples costs kernel
    // work as well as arithmetic.
    for (int i = 1; i <= length_samples; ++i) {
        double p[3];
        if (curve_point(part, o, static_cast<double>(i) / length_samples, p) != 0) return -1;
        length += std::hypot(p[0] - last[0], p[1] - last[1], p[2] - last[2]);
        std::memcpy(last, p, sizeof p);
    }
    return length;
}

// The point a dimension object stands for, by its association.
int object_point(const Part& part, const Object& o, const UF_SKET_dim_object_t& d, double p[3])
{
    // A point stands for itself, so its association type and modifier are not looked at.
    if (o.type == UF_point_type) {
        std::memcpy(p, o.values.data(), 3 * sizeof(double));
        return 0;
    }
    // The modifier's meaning depends on the association type: which end for an end point, a
    // percentage for a tangency, and unused for an arc centre.
    const int m = d.object_assoc_modifier;
    switch (d.object_assoc_type) {
    case UF_SKET_end_point:
        if (m != UF_SKET_first_end && m != UF_SKET_last_end) return NX_status_bad_value;
        return curve_point(part, o, m == UF_SKET_first_end ? 0 : 1, p);
    case UF_SKET_arc_center: {
        // A conic's centre is read from its own values 3 to 5, since circle_of would refuse a
        // conic object.
        if (o.type == UF_conic_type) {
            std::memcpy(p, o.values.data() + 3, 3 * sizeof(double));
            return 0;
        }
        double radius = 0;
        return circle_of(part, o, p, &radius);
    }
    case UF_SKET_tangency:
        // The range check keeps the fraction within 0 to 1. The percentage is of the parameter
        // range, as curve_point takes it.
        if (m < 0 || m > NX_SKET_TANGENCY_PERCENT_MAX) return NX_status_bad_value;
        return curve_point(part, o, static_cast<double>(m) / NX_SKET_TANGENCY_PERCENT_MAX, p);
    default: return NX_status_bad_value;
    }
}

// What a dimension is measured from. Entry i of objects is the resolved object of entry i of
// given, and the measuring functions index both together, so they must be filled in the same
// order. Part and sketch are references, so a Measure must not outlive them.
struct Measure {
    const Part& part;
    const Object& sketch;
    std::vector<const Object*> objects;
    std::vector<UF_SKET_dim_object_t> given;
};

// The two points of a distance: of the two objects, or the ends of the one curve.
int two_points(const Measure& m, double a[3], double b[3])
{
    // With one object its association is ignored and the curve's own two ends are used; a single
    // point has no ends and is refused.
    if (m.objects.size() == 1) {
        if (!is_curve(*m.objects[0])) return NX_status_wrong_type;
        const int status = curve_point(m.part, *m.objects[0], 0, a);
        return status != 0 ? status : curve_point(m.part, *m.objects[0], 1, b);
    }
    if (m.objects.size() != 2) return NX_status_bad_value;
    const int status = object_point(m.part, *m.objects[0], m.given[0], a);
    return status != 0 ? status : object_point(m.part, *m.objects[1], m.given[1], b);
}

double dot(const double* a, const double* b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Gives the start point and the unit direction from start to end. The direction is signed, which
// angle_between depends on.
int line_direction(const Part& part, const Object& line, double start[3], double d[3])
{
    double end[3];
    if (int status = curve_point(part, line, 0, start)) return status;
    if (int status = curve_point(part, line, 1, end)) return status;
    for (int k = 0; k < 3; ++k) d[k] = end[k] - start[k];
    const double l = std::sqrt(dot(d, d));
    // Refuses a line of zero length before the division below; written as a negation, it catches a
    // NaN length too.
    if (!(l > 0)) return NX_status_bad_value;
    for (int k = 0; k < 3; ++k) d[k] /= l;
    return 0;
}

// A line, or a linear edge.
bool straight(const Object& o)
{
    if (o.type == UF_line_type) return true;
    int curve = 0, type = 0, ifail = 0;
    double t0 = 0, t1 = 0, point[3], axis[3], second[3], r1 = 0, r2 = 0;
    // edge_curve is reached only for edges, and any failure there simply means not straight.
    if (!is_edge(o) || edge_curve(o, &curve, &t0, &t1) != 0) return false;
    OUTCUR(&curve, &type, point, axis, second, &r1, &r2, &ifail);
    return ifail == 0 && type == KI_curve_line;
}

// The distance of a point from a line across it (the line first, or second).
int perpendicular_distance(const Measure& m, double* value)
{
    if (m.objects.size() != 2) return NX_status_bad_value;
    // When the first object isn't straight the second is assumed to be the line, and the next
    // check confirms it. When both are straight, the first is the line and the second is reduced
    // to a point by its association.
    const int line = straight(*m.objects[0]) ? 0 : 1;
    if (!straight(*m.objects[line])) return NX_status_wrong_type;
    double start[3], d[3], p[3];
    if (int status = line_direction(m.part, *m.objects[line], start, d)) return status;
    if (int status = object_point(m.part, *m.objects[1 - line], m.given[1 - line], p))
        return status;
    double v[3];
    for (int k = 0; k < 3; ++k) v[k] = p[k] - start[k];
    // Pythagoras on the vector from the line's start: with direction (1,0,0) and v (3,4,0), along
    // is 3 and the result is sqrt(25 - 9) = 4. The line counts as endless, so the foot may lie
    // beyond its ends. The fmax stops rounding from giving a tiny negative number, whose root
    // would be NaN.
    const double along = dot(v, d);
    *value = std::sqrt(std::fmax(dot(v, v) - along * along, 0));
    return 0;
}

// The angle in degrees, 0 to 180, between the start-to-end directions of two lines. Reversing one
// line turns 30 into 150, so the direction a line was drawn in matters. The cosine is clamped to
// -1 to 1 because rounding can push the dot product of parallel unit vectors just past 1, where
// acos gives NaN.
int angle_between(const Measure& m, double* value)
{
    if (m.objects.size() != 2 || !straight(*m.objects[0]) || !straight(*m.objects[1]))
        return NX_status_wrong_type;
    double s[3], a[3], b[3];
    if (int status = line_direction(m.part, *m.objects[0], s, a)) return status;
    if (int status = line_direction(m.part, *m.objects[1], s, b)) return status;
    *value = std::acos(std::fmax(-1.0, std::fmin(1.0, dot(a, b)))) * degrees_per_radian;
    return 0;
}

// Chooses the formula by dimension type. The value is meaningful only when 0 is returned, since a
// perimeter may fail after part of the sum has been stored.
int measure(const Measure& m, int type, double* value)
{
    // The sketch matrix starts with the horizontal axis, and the vertical one follows at x + 3.
    const double* x = m.sketch.sketch.matrix;
    if (type == UF_SKET_radius_dim || type == UF_SKET_diameter_dim) {
        double centre[3], radius = 0;
        if (m.objects.size() != 1 || circle_of(m.part, *m.objects[0], centre, &radius) != 0)
            return NX_status_wrong_type;
        *value = radius * (type == UF_SKET_diameter_dim ? 2 : 1);
        return 0;
    }
    if (type == UF_SKET_perpendicular_dim) return perpendicular_distance(m, value);
    if (type == UF_SKET_angular_dim) return angle_between(m, value);
    if (type == UF_SKET_perimeter_dim) {
        *value = 0;
        for (const Object* o : m.objects) {
            // A point among the objects takes the same -1 path as a curve that can't be evaluated,
            // so either one fails the whole perimeter.
            const double l = is_curve(*o) ? curve_length(m.part, *o) : -1;
            if (l < 0) return NX_status_wrong_type;
            *value += l;
        }
        return 0;
    }
    // The remaining types are distances between two points, all unsigned. With d (3,4,0) and
    // sketch axes along X and Y, horizontal gives 3, vertical 4 and any other type the straight
    // distance 5.
    double a[3], b[3], d[3];
    if (int status = two_points(m, a, b)) return status;
    for (int k = 0; k < 3; ++k) d[k] = b[k] - a[k];
    *value = type == UF_SKET_horizontal_dim ? std::fabs(dot(d, x))
             : type == UF_SKET_vertical_dim ? std::fabs(dot(d, x + 3))
                                            : std::sqrt(dot(d, d));
    return 0;
}

// The sketch, which must be the current one.
Object* current_sketch(Call& c, tag_t sketch, int* status)
{
    // Records the sketch tag and asks whether the call may proceed, so callers must record their
    // other inputs before coming here. On null, status holds what the caller has to finish with.
    c.in_tag("sketch", sketch);
    if (!c.proceed()) {
        *status = c.status();
        return nullptr;
    }
    Object* s = alive_of_type(sketch, UF_sketch_type, status);
    if (s == nullptr) return nullptr;
    // The current sketch of the work part: another part's objects are out of reach.
    if (s->tag != store().active_sketch || s->part != store().work_part) {
        *status = NX_status_no_active_sketch;
        return nullptr;
    }
    return s;
}

// An object a constraint may name: a point or curve of the sketch's part.
const Object* constraint_object(const Object& sketch, tag_t t, int* status)
{
    // An object of another part gets the same status as a dead tag; only an object of the right
    // part but the wrong kind is reported as a wrong type.
    const Object* o = alive_object(store(), t);
    *status = o == nullptr             ? NX_status_bad_tag
              : o->part != sketch.part ? NX_status_bad_tag
              : !constrainable(*o)     ? NX_status_wrong_type
                                       : 0;
    return *status == 0 ? o : nullptr;
}

// Makes the constraint and ties it both ways: it names its sketch, and the sketch lists its tag.
// If no object can be added the sketch stays unchanged. Callers validate everything first and then
// fill in the data particular to the subtype.
Object* add_constraint(Part& part, Object& sketch, int subtype, int type)
{
    Object* k = add_object(store(), part, NX_sketch_constraint_type, subtype);
    if (k == nullptr) return nullptr;
    k->constraint.sketch = sketch.tag;
    k->constraint.type = type;
    sketch.sketch.constraints.push_back(k->tag);
    mark_modified(store(), sketch);
    return k;
}

// Checks the whole array and stops at the first bad entry, so a constraint is not made from a
// partly valid list.
int check_geoms(const Object& s, int count, const UF_SKET_con_geom_t* geoms)
{
    for (int i = 0; i < count; ++i) {
        const UF_SKET_con_geom_t& g = geoms[i];
        int status = 0;
        if (constraint_object(s, g.geom_tag, &status) == nullptr) return status;
        // The dot product tests all three help coordinates at once, as an infinity or NaN in one
        // of them carries into the sum. Finite coordinates so large that their squares overflow,
        // such as 1e200, are refused as well.
        if (g.vertex_type < UF_SKET_no_vertex || g.vertex_type > NX_SKET_VERTEX_TYPE_MAX ||
            g.use_help < UF_SKET_no_help || g.use_help > UF_SKET_help_parameter ||
            !std::isfinite(g.help_param) || !std::isfinite(dot(g.help_point, g.help_point)))
            return NX_status_bad_value;
    }
    return 0;
}

// A new expression "p%d" of the value.
Object* value_expression(Part& part, double value)
{
    char text[64];
    // The text rounds to 15 significant digits while values keeps the full double: 0.1 + 0.2 is
    // written "=0.3" but stored unrounded. The buffer has ample room for the longest such number.
    std::snprintf(text, sizeof text, "=%.15g", value);
    Object* e = add_object(store(), part, NX_expression_type, NX_expression_subtype);
    if (e == nullptr) return nullptr;
    // The name goes in front of the equals sign already in text, giving for example "p3=12.5".
    e->text = bare_name(part) + text;
    e->values = {value};
    return e;
}

} // namespace

// Checks the sketch, then the pointers, then the type and entries, and adds the constraint last,
// so a refused call leaves the sketch as it was. The geometry is stored without testing whether it
// satisfies the constraint.
int UF_SKET_create_geometric_constraint(tag_t sketch, UF_SKET_con_type_t type, int count,
                                        UF_SKET_con_geom_t geoms[], tag_t* constraint)
{
    Call c("UF_SKET_create_geometric_constraint");
    c.in("type", type).in("count", count);
    int status = 0;
    Object* s = current_sketch(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (constraint == nullptr || (count > 0 && geoms == nullptr))
        return c.finish(NX_status_null_argument);
    *constraint = NULL_TAG;
    // A zero count with null geoms passes the pointer check above and ends here as a bad value, as
    // does a negative count.
    if (!geometric_type(type) || count < 1) return c.finish(NX_status_bad_value);
    if ((status = check_geoms(*s, count, geoms)) != 0) return c.finish(status);
    // The work part is the sketch's own part here; current_sketch has checked that.
    Object* k = add_constraint(*work_part(store()), *s, NX_geometric_constraint_subtype, type);
    if (k == nullptr) return c.finish(NX_status_tags_exhausted);
    k->constraint.geoms.assign(geoms, geoms + count);
    *constraint = k->tag;
    c.out_tag("constraint", *constraint);
    return c.finish(0);
}

// Measures the objects as they are now and records the result as an expression, so the caller
// supplies no value. The output tag is set only once both the expression and the constraint exist.
int UF_SKET_create_dimensional_constraint(tag_t sketch, UF_SKET_con_type_t type, int count,
                                          UF_SKET_dim_object_t objects[], double origin[3],
                                          tag_t* constraint)
{
    Call c("UF_SKET_create_dimensional_constraint");
    c.in("type", type).in("count", count).in("origin", origin, origin == nullptr ? 0 : 3);
    int status = 0;
    Object* s = current_sketch(c, sketch, &status);
    if (s == nullptr) return c.finish(status);
    if (constraint == nullptr || origin == nullptr || (count > 0 && objects == nullptr))
        return c.finish(NX_status_null_argument);
    *constraint = NULL_TAG;
    if (!dimensional_type(type) || count < 1 || !std::isfinite(dot(origin, origin)))
        return c.finish(NX_status_bad_value);
    Part& part = *work_part(store());
    // The count was checked to be at least 1 above, which this pointer range needs. The braces
    // follow the field order of Measure; objects starts empty and the loop fills it in step with
    // given.
    Measure m{part, *s, {}, std::vector<UF_SKET_dim_object_t>(objects, objects + count)};
    for (int i = 0; i < count; ++i) {
        const Object* o = constraint_object(*s, objects[i].object_tag, &status);
        if (o == nullptr) return c.finish(status);
        m.objects.push_back(o);
    }
    double value = 0;
    // Measuring comes before anything is added, so objects that don't fit the type leave no stray
    // expression behind.
    if ((status = measure(m, type, &value)) != 0) return c.finish(status);
    // The expression comes first because the constraint has to hold its tag; without one, no
    // constraint is attempted, and both failures share one status.
    Object* e = value_expression(part, value);
    Object* k =
        e == nullptr ? nullptr : add_constraint(part, *s, NX_dimensional_constraint_subtype, type);
    if (k == nullptr) return c.finish(NX_status_tags_exhausted);
    k->constraint.objects = m.given;
    std::memcpy(k->constraint.origin, origin, sizeof k->constraint.origin);
    k->constraint.expression = e->tag;
    // The dimension takes the part's drafting settings as they stand at creation.
    const Drafting_Preferences& d = part.settings.drafting;
    k->constraint.preferences = {d.integers, d.reals, d.radius_symbol, d.diameter_symbol, {}, {}};
    *constraint = k->tag;
    c.out_tag("constraint", *constraint).out_tag("expression", e->tag).out("value", value);
    return c.finish(0);
}

// Needs no active sketch: the sketch tag is only compared with the one the constraint holds. The
// outputs are cleared once the pointers are checked, so later failures leave null tags, a zero
// count and a null array. The object handed back is the constraint's own tag.
int UF_SKET_read_dimensional_constraint(tag_t sketch, tag_t constraint, tag_t* expression,
                                        tag_t* object, int* count, UF_SKET_dim_object_t** objects)
{
    Call c("UF_SKET_read_dimensional_constraint");
    c.in_tag("sketch", sketch).in_tag("constraint", constraint);
    if (!c.proceed()) return c.status();
    if (expression == nullptr || object == nullptr || count == nullptr || objects == nullptr)
        return c.finish(NX_status_null_argument);
    *expression = *object = NULL_TAG;
    *count = 0;
    *objects = nullptr;
    int status = 0;
    const Object* k = alive_of_type(constraint, NX_sketch_constraint_type, &status);
    if (k == nullptr) return c.finish(status);
    if (k->constraint.sketch != sketch || k->subtype != NX_dimensional_constraint_subtype)
        return c.finish(NX_status_bad_value);
    const std::vector<UF_SKET_dim_object_t>& given = k->constraint.objects;
    // The array is a separate copy that passes to the caller; nothing here frees it or keeps hold
    // of it.
    auto* out = static_cast<UF_SKET_dim_object_t*>(allocate(given.size() * sizeof given[0]));
    // A null allocation is a failure only when there is something to copy.
    if (out == nullptr && !given.empty()) return c.finish(NX_status_no_memory);
    std::copy(given.begin(), given.end(), out);
    *objects = out;
    *count = static_cast<int>(given.size());
    *expression = k->constraint.expression;
    *object = k->tag;
    c.out_tag("expression", *expression).out_tag("object", *object).out("count", *count);
    return c.finish(0);
}

// Answers for geometric and dimensional constraints alike, so a caller can use it before choosing
// which of the other readers to call.
int nx_sketch_constraint_type(tag_t constraint, UF_SKET_con_type_t* type)
{
    Call c("nx_sketch_constraint_type");
    c.in_tag("constraint", constraint);
    if (!c.proceed()) return c.status();
    if (type == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* k = alive_of_type(constraint, NX_sketch_constraint_type, &status);
    if (k == nullptr) return c.finish(status);
    *type = k->constraint.type;
    return c.finish(0);
}

// Hands the caller a copy of the geometry entries in the order they were given at creation. A
// dimension is refused as a wrong type, since its objects are kept in a different list.
int nx_sketch_constraint_geoms(tag_t constraint, int* count, UF_SKET_con_geom_t** geoms)
{
    Call c("nx_sketch_constraint_geoms");
    c.in_tag("constraint", constraint);
    if (!c.proceed()) return c.status();
    if (count == nullptr || geoms == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *geoms = nullptr;
    int status = 0;
    const Object* k = alive_of_type(constraint, NX_sketch_constraint_type, &status);
    if (k == nullptr) return c.finish(status);
    if (k->subtype != NX_geometric_constraint_subtype) return c.finish(NX_status_wrong_type);
    const std::vector<UF_SKET_con_geom_t>& given = k->constraint.geoms;
    auto* out = static_cast<UF_SKET_con_geom_t*>(allocate(given.size() * sizeof given[0]));
    // Any null is a failure here, without a test for an empty list: a geometric constraint is
    // created with at least one entry.
    if (out == nullptr) return c.finish(NX_status_no_memory);
    std::copy(given.begin(), given.end(), out);
    *geoms = out;
    *count = static_cast<int>(given.size());
    return c.finish(0);
}

// Copies out the three coordinates stored at creation. On failure origin is left untouched, unlike
// the outputs of the array readers, which are cleared first.
int nx_sketch_dimension_origin(tag_t constraint, double origin[3])
{
    Call c("nx_sketch_dimension_origin");
    c.in_tag("constraint", constraint);
    if (!c.proceed()) return c.status();
    if (origin == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* k = alive_of_type(constraint, NX_sketch_constraint_type, &status);
    if (k == nullptr) return c.finish(status);
    if (k->subtype != NX_dimensional_constraint_subtype) return c.finish(NX_status_wrong_type);
    std::copy_n(k->constraint.origin, 3, origin);
    return c.finish(0);
}
