// What an associative dimension measures, how its value text reads, and the lines, arcs, texts
// and arrows it draws: worked out from its associated objects each time it is asked.
#include "platform/nx/drafting/dimension_measures.h"

#include "platform/nx/drafting/dimension_geometry.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_drawing_parts.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace nx {
namespace {

constexpr double pi = 3.141592653589793;
constexpr double two_pi = 2 * pi;
constexpr double degrees_per_radian = 180 / pi;
constexpr double no_length = 1e-9; // plane lengths below this draw nothing and give no direction
constexpr int minutes_per_degree = 60;
constexpr int seconds_per_degree = 3600;

// A point or direction in the dimension's plane, after a Plane_Map has been applied. Lengths
// between such points are lengths as seen, so a model length taken from them must still be divided
// by the view's scale.
struct Vec {
    double x = 0, y = 0;
};
Vec operator-(Vec a, Vec b)
{
    return {a.x - b.x, a.y - b.y};
}
Vec operator+(Vec a, Vec b)
{
    return {a.x + b.x, a.y + b.y};
}
Vec operator*(double k, Vec a)
{
    return {k * a.x, k * a.y};
}
double dot(Vec a, Vec b)
{
    return a.x * b.x + a.y * b.y;
}
// Positive when b lies counter-clockwise of a. With a of unit length the result is the signed
// distance of b from the line through zero along a; with both of unit length it is the sine of the
// angle between them.
double cross(Vec a, Vec b)
{
    return a.x * b.y - a.y * b.x;
}
double length(Vec a)
{
    return std::hypot(a.x, a.y);
}
// A quarter turn counter-clockwise: (1, 0) becomes (0, 1).
Vec normal(Vec a)
{
    return {-a.y, a.x};
}
// The unit vector along a, or fallback when a is too short to give a direction.
Vec unit_or(Vec a, Vec fallback)
{
    const double n = length(a);
    return n > no_length ? (1 / n) * a : fallback;
}
double angle_of(Vec a)
{
    return std::atan2(a.y, a.x);
}
// Reads the first two values alone, so it also takes the three-value origins a dimension keeps and
// drops their z.
Vec vec(const double p[2])
{
    return {p[0], p[1]};
}

// The subtypes of the kinds measured.
bool linear_kind(int subtype)
{
    // Perpendicular belongs to this group for measured_dimension, but draw tests it first, because
    // it measures from a line and not between two points.
    return subtype == UF_dim_horizontal_subtype || subtype == UF_dim_vertical_subtype ||
           subtype == UF_dim_parallel_subtype || subtype == UF_dim_cylindrical_subtype ||
           subtype == UF_dim_perpendicular_subtype;
}
bool circular_kind(int subtype)
{
    return subtype == UF_dim_radius_subtype || subtype == UF_dim_diameter_subtype ||
           subtype == UF_dim_hole_subtype || subtype == UF_dim_concentric_circle_subtype ||
           subtype == UF_dim_arc_length_subtype;
}
bool angular_kind(int subtype)
{
    return subtype == UF_dim_angular_minor_subtype || subtype == UF_dim_angular_major_subtype;
}
bool ordinate_kind(int subtype)
{
    return subtype == UF_dim_ordinate_horiz_subtype || subtype == UF_dim_ordinate_vert_subtype;
}

// --- The points of associations, in the plane.

// An association's object, alive, or null (a drawing position has none).
const Object* object_of(const UF_DRF_object_s& a)
{
    return alive_object(store(), a.object_tag);
}

// The seen point of an association that is no tangency, or a tangency's circle's centre (what
// the other association's point is taken towards).
bool anchor_point(const Object& dim, const UF_DRF_object_s& a, Vec* p, Plane_Map* map)
{
    *map = Plane_Map{};
    // A drawing position is in plane coordinates already, so the identity map set above stands:
    // scale 1 and through_view false. That lets the callers take the scale from the other point
    // when that one is seen through a view.
    if (a.object_assoc_type == NX_DRF_ASSOC_DRAWING_POSITION) {
        *p = {a.assoc_dwg_pos[0], a.assoc_dwg_pos[1]};
        return std::isfinite(p->x) && std::isfinite(p->y);
    }
    const Object* o = object_of(a);
    if (o == nullptr) return false;
    *map = plane_map(dim, a, *o);
    double model[3] = {0, 0, 0};
    Model_Circle circle;
    if (a.object_assoc_type == NX_DRF_ASSOC_END_POINT) {
        if (!model_end_point(*o, a.object_assoc_modifier, model)) return false;
    } else if (a.object_assoc_type == NX_DRF_ASSOC_ARC_CENTER ||
               a.object_assoc_type == NX_DRF_ASSOC_TANGENCY) {
        // For a tangency the centre is a provisional point. It gives the other association
        // something to aim at before either tangent point is known.
        if (!model_circle(*o, &circle)) return false;
        std::copy_n(circle.centre, 3, model);
    } else {
        // Any other association type has no point here, and the dimension that needs it stays
        // unmeasured.
        return false;
    }
    double seen[2];
    map_point(*map, model, seen);
    *p = vec(seen);
    return true;
}

// The association's point: a tangency's the point of its circle farthest along the axis
// towards the other point (any way towards it without an axis), else its anchor.
bool facing_point(const Object& dim, const UF_DRF_object_s& a, Vec other, const Vec* axis, Vec* p,
                  Plane_Map* map)
{
    if (!anchor_point(dim, a, p, map)) return false;
    if (a.object_assoc_type != NX_DRF_ASSOC_TANGENCY) return true;
    Model_Circle circle;
    // anchor_point has already found this object and read its circle, so neither result is tested
    // again. The early return above must stay ahead of this line.
    model_circle(*object_of(a), &circle);
    Vec w = unit_or(other - *p, {1, 0});
    // The axis is turned to the side the other point lies on. With the centre at (0, 0), the other
    // point at (20, 10) and the axis (1, 0), the dot product is 20 and w stays (1, 0); with the
    // other point at (-20, 10) it becomes (-1, 0). Without an axis w aims straight at the other
    // point.
    if (axis != nullptr) w = dot(other - *p, *axis) < 0 ? -1 * *axis : *axis;
    const double direction[2] = {w.x, w.y};
    double seen[2];
    circle_extreme(*map, circle, direction, seen);
    *p = vec(seen);
    return true;
}

// The two points of a two-point dimension and the scale its lengths are seen at.
bool point_pair(const Object& dim, const Vec* axis, Vec* p1, Vec* p2, double* scale)
{
    const auto& a = dim.drafting.associations;
    if (a.size() < 2) return false;
    Vec c1, c2;
    Plane_Map m1, m2;
    // Both anchors are needed before either final point, since a tangency on one side is aimed at
    // the anchor of the other. Two tangencies therefore aim at each other's centres, and the
    // result does not depend on which is worked out first.
    if (!anchor_point(dim, a[0], &c1, &m1) || !anchor_point(dim, a[1], &c2, &m2)) return false;
    if (!facing_point(dim, a[0], c2, axis, p1, &m1) || !facing_point(dim, a[1], c1, axis, p2, &m2))
        return false;
    *scale = m1.through_view ? m1.scale : (m2.through_view ? m2.scale : 1);
    return true;
}

// --- The drawing of each kind: what it measures and its items.

struct Drawing {
    // Items are kept apart by kind because dimension_items puts the texts between the arcs and the
    // arrows, and numbers the arrows in the order they were added.
    Dimension_Measure measure;
    std::vector<Ann_Item> lines, arcs, arrows;
};

Vec origin_of(const Object& dim)
{
    return vec(dim.drafting.dimension_origin);
}

void add_line(Drawing* d, int form, Vec from, Vec to)
{
    // A line too short to see is dropped without failing the dimension, for example an extension
    // line whose measured point already lies on the dimension line.
    if (length(to - from) <= no_length) return;
    Ann_Item i;
    i.type = NX_ANN_TYPE_LINE;
    i.form = form;
    i.origin[0] = from.x, i.origin[1] = from.y;
    i.end[0] = to.x, i.end[1] = to.y;
    d->lines.push_back(i);
}

// An arrow whose head lies at tip, pointing along direction.
void add_arrow(Drawing* d, Vec tip, Vec direction)
{
    Ann_Item i;
    i.type = NX_ANN_TYPE_ARROW;
    i.form = NX_ANN_FORM_ARROW;
    i.origin[0] = tip.x, i.origin[1] = tip.y;
    // The same field has a different meaning for each item type: here the direction in radians, in
    // an arc item the radius, in a text item the text's angle.
    i.radius_angle = angle_of(direction);
    d->arrows.push_back(i);
}

// The arc about centre counter-clockwise from the direction from to the direction to.
void add_arc(Drawing* d, Vec centre, double radius, Vec from, Vec to)
{
    Ann_Item i;
    i.type = NX_ANN_TYPE_ARC;
    i.form = NX_ANN_FORM_DIMENSION_ARC;
    i.origin[0] = centre.x, i.origin[1] = centre.y;
    i.radius_angle = radius;
    i.arc_start = angle_of(from);
    // atan2 gives angles from -pi to pi, so the difference can be zero or negative, and the loop
    // brings it above zero. From 170 to -170 degrees the difference is -340, the sweep becomes 20
    // and the arc ends at 190, past the range of atan2. Equal directions give a full circle.
    double sweep = angle_of(to) - i.arc_start;
    while (sweep <= 0) sweep += two_pi;
    i.arc_end = i.arc_start + sweep;
    d->arcs.push_back(i);
}

// Extension lines from the measured points p1, p2 to a dimension line along u through the
// origin, arrows at its ends pointing outwards.
void draw_linear(Drawing* d, Vec p1, Vec p2, Vec u, Vec origin)
{
    // Each point is moved across u until it is level with the origin. For p1 (0, 0), p2 (10, 4), u
    // (1, 0) and origin (5, 20), n is (0, 1), the extension lines end at (0, 20) and (10, 20), and
    // the dimension line joins those two. The origin's position along u has no effect on the
    // lines.
    const Vec n = normal(u);
    const Vec e1 = p1 + dot(origin - p1, n) * n, e2 = p2 + dot(origin - p2, n) * n;
    add_line(d, NX_ANN_FORM_EXTENSION_LINE, p1, e1);
    add_line(d, NX_ANN_FORM_EXTENSION_LINE, p2, e2);
    add_line(d, NX_ANN_FORM_DIMENSION_LINE, e1, e2);
    // When both ends fall together there is no direction between them, so u keeps the two arrows
    // opposed.
    const Vec out = unit_or(e2 - e1, u);
    add_arrow(d, e1, -1 * out);
    add_arrow(d, e2, out);
}

// Horizontal, vertical, parallel and cylindrical: along an axis, or between the points.
bool measure_points(const Object& dim, Drawing* d)
{
    const Vec x = {1, 0}, y = {0, 1};
    // Parallel and cylindrical dimensions leave the axis null. That makes tangencies aim directly
    // at the other point and takes the measuring direction from the points themselves.
    const Vec* axis = dim.subtype == UF_dim_horizontal_subtype ? &x
                      : dim.subtype == UF_dim_vertical_subtype ? &y
                                                               : nullptr;
    Vec p1, p2;
    double scale = 1;
    if (!point_pair(dim, axis, &p1, &p2, &scale)) return false;
    const Vec u = axis != nullptr ? *axis : unit_or(p2 - p1, x);
    // The points are as seen, so the scale is divided out to give the model's length: 50 seen in a
    // view of scale 0.5 measures 100. A scale of zero gives a value that is not finite, which draw
    // turns into an unmeasured dimension.
    d->measure.value = std::fabs(dot(p2 - p1, u)) / scale;
    draw_linear(d, p1, p2, u, origin_of(dim));
    return true;
}

// From the line of the first object to the second association's point.
bool measure_perpendicular(const Object& dim, Drawing* d)
{
    const auto& a = dim.drafting.associations;
    const Object* line = a.empty() ? nullptr : object_of(a[0]);
    double start[3], end[3];
    if (a.size() < 2 || line == nullptr || !model_line(*line, start, end)) return false;
    const Plane_Map m1 = plane_map(dim, a[0], *line);
    double s[2], e[2];
    map_point(m1, start, s);
    map_point(m1, end, e);
    const Vec l0 = vec(s), along = unit_or(vec(e) - l0, {1, 0});
    Vec centre, p;
    Plane_Map m2;
    if (!anchor_point(dim, a[1], &centre, &m2)) return false;
    // The anchor's foot on the line is what a tangency is aimed at, so its point is the one on the
    // circle's side facing the line. A plain point ignores the foot.
    const Vec foot = l0 + dot(centre - l0, along) * along;
    if (!facing_point(dim, a[1], foot, nullptr, &p, &m2)) return false;
    const double scale = m1.through_view ? m1.scale : (m2.through_view ? m2.scale : 1);
    // along has unit length, so the cross product is the distance of p from the endless line. The
    // foot may lie beyond the line's ends.
    d->measure.value = std::fabs(cross(along, p - l0)) / scale;
    // The foot is taken again from p, because a tangent point can have a different foot from its
    // centre when the circle is seen tilted. The direction from this foot to p becomes the
    // dimension line's direction; with p on the line itself, the line's normal is used.
    const Vec near = l0 + dot(p - l0, along) * along;
    draw_linear(d, near, p, unit_or(p - near, normal(along)), origin_of(dim));
    return true;
}

// The circle of an association's object, seen, with its map.
bool seen_circle(const Object& dim, const UF_DRF_object_s& a, Model_Circle* c, Plane_Map* map,
                 Vec* centre)
{
    // The association's type is not looked at: whatever feature it names, the object just has to
    // be an arc or a circular edge.
    const Object* o = object_of(a);
    if (o == nullptr || !model_circle(*o, c)) return false;
    *map = plane_map(dim, a, *o);
    double seen[2];
    map_point(*map, c->centre, seen);
    *centre = vec(seen);
    return true;
}

Vec extreme(const Plane_Map& map, const Model_Circle& c, Vec w)
{
    const double direction[2] = {w.x, w.y};
    double seen[2];
    circle_extreme(map, c, direction, seen);
    return vec(seen);
}

// The point of the circle at its own angle, seen.
Vec seen_arc_end(const Plane_Map& map, const Model_Circle& c, double angle)
{
    double model[3], seen[2];
    for (int k = 0; k < 3; ++k)
        model[k] = c.centre[k] + c.radius * (std::cos(angle) * c.u[k] + std::sin(angle) * c.v[k]);
    map_point(map, model, seen);
    return vec(seen);
}

// Radius, diameter, hole, concentric circles and arc length: the curves' own sizes.
bool measure_circle(const Object& dim, Drawing* d)
{
    const auto& a = dim.drafting.associations;
    Model_Circle c;
    Plane_Map map;
    Vec centre;
    if (a.empty() || !seen_circle(dim, a[0], &c, &map, &centre)) return false;
    // radius_text_angle reads the centre back from the measure, so it is recorded along with the
    // value.
    d->measure.has_centre = true;
    d->measure.centre[0] = centre.x, d->measure.centre[1] = centre.y;
    // w points from the centre to the dimension's origin, so moving the origin swings the
    // dimension round the circle. With the origin on the centre it points along the plane's X.
    const Vec origin = origin_of(dim), w = unit_or(origin - centre, {1, 0});
    const Vec tip = extreme(map, c, w);
    switch (dim.subtype) {
    case UF_dim_radius_subtype:
    case UF_dim_hole_subtype:
        // The radius comes from the model curve and not from seen points, so no view scale is
        // divided out in this function. The seen tip only places the line and the arrow.
        d->measure.value = dim.subtype == UF_dim_radius_subtype ? c.radius : 2 * c.radius;
        add_line(d, NX_ANN_FORM_DIMENSION_LINE, tip, origin);
        add_arrow(d, tip, w);
        return true;
    case UF_dim_diameter_subtype: {
        d->measure.value = 2 * c.radius;
        const Vec back = extreme(map, c, -1 * w);
        add_line(d, NX_ANN_FORM_DIMENSION_LINE, back, tip);
        add_arrow(d, back, -1 * w);
        add_arrow(d, tip, w);
        return true;
    }
    case UF_dim_concentric_circle_subtype: {
        Model_Circle c2;
        Plane_Map map2;
        Vec centre2;
        // Failing here leaves a centre already recorded in d; draw discards the whole drawing, so
        // no part of it gets out.
        if (a.size() < 2 || !seen_circle(dim, a[1], &c2, &map2, &centre2)) return false;
        d->measure.value = std::fabs(c.radius - c2.radius);
        const Vec tip2 = extreme(map2, c2, w);
        add_line(d, NX_ANN_FORM_DIMENSION_LINE, tip, tip2);
        add_arrow(d, tip, unit_or(tip - tip2, w));
        add_arrow(d, tip2, unit_or(tip2 - tip, -1 * w));
        return true;
    }
    default: // arc length, along a dimension arc through the origin
        // An edge running against its curve has its end angle below its start, hence the absolute
        // value. Radius 10 with angles 0 and -pi/2 gives about 15.708.
        d->measure.value = c.radius * std::fabs(c.end - c.start);
        add_arc(d, centre, length(origin - centre), seen_arc_end(map, c, c.start) - centre,
                seen_arc_end(map, c, c.end) - centre);
        return true;
    }
}

// The ray of a line from the meeting point towards the end the association names (its other end
// when that one lies on the meeting point), and the line's direction towards the named end.
struct Ray {
    Vec start, end; // seen, the named end last
};

bool seen_ray_line(const Object& dim, const UF_DRF_object_s& a, Ray* r)
{
    const Object* o = object_of(a);
    double start[3], end[3];
    if (o == nullptr || !model_line(*o, start, end)) return false;
    // Swapping puts the named end last, which ray_from and the directions in measure_angle rely
    // on.
    if (a.object_assoc_modifier == NX_DRF_END_FIRST) std::swap(start, end);
    const Plane_Map map = plane_map(dim, a, *o);
    double s[2], e[2];
    map_point(map, start, s);
    map_point(map, end, e);
    r->start = vec(s), r->end = vec(e);
    // A line seen end on has no direction in the plane, so the angle fails here and is not
    // measured with a fallback direction.
    return length(r->end - r->start) > no_length;
}

Vec ray_from(Vec meeting, const Ray& r)
{
    // The ray starts at the meeting point, not at the line's own start. With the meeting point at
    // (5, 0) and a line from (0, 0) to its named end (5, 0), the named end gives no direction, so
    // the ray goes to (0, 0) and points along (-1, 0).
    const Vec named = r.end - meeting;
    return unit_or(length(named) > no_length ? named : r.start - meeting, r.end - r.start);
}

bool measure_angle(const Object& dim, Drawing* d)
{
    const auto& a = dim.drafting.associations;
    Ray r1, r2;
    if (a.size() < 2 || !seen_ray_line(dim, a[0], &r1) || !seen_ray_line(dim, a[1], &r2))
        return false;
    const Vec d1 = unit_or(r1.end - r1.start, {1, 0}), d2 = unit_or(r2.end - r2.start, {1, 0});
    const double turn = cross(d1, d2);
    Vec u1 = d1, u2 = d2;
    // d1 and d2 are unit vectors, so turn is the sine of the angle between the lines and no_length
    // serves here as the limit for calling them parallel. It also keeps the division by turn away
    // from zero.
    const bool meet = std::fabs(turn) > no_length;
    Vec meeting;
    if (meet) {
        // r1.start + t d1 on the second line.
        const double t = cross(r2.start - r1.start, d2) / turn;
        // t comes from requiring that the vector from r2.start to this point has no cross product
        // with d2. For r1 from (0, 0) along (1, 0) and r2 from (5, -5) along (0, 1), turn is 1, t
        // is 5 and the lines meet at (5, 0), even if neither reaches that far.
        meeting = r1.start + t * d1;
        u1 = ray_from(meeting, r1);
        u2 = ray_from(meeting, r2);
    }
    // Rounding can take the dot product of two unit vectors just past 1, where acos gives no
    // number, so it is clamped. The result lies from 0 to pi, and the major angle is the rest of
    // the turn: 30 degrees leaves 330.
    const double minor = std::acos(std::clamp(dot(u1, u2), -1.0, 1.0));
    d->measure.angular = true;
    d->measure.value = dim.subtype == UF_dim_angular_major_subtype ? two_pi - minor : minor;
    // Parallel lines still have a value, 0 or pi for the minor angle by the directions of their
    // named ends, but there is no meeting point to draw an arc about.
    if (!meet) return true;
    const double radius = length(origin_of(dim) - meeting);
    // The minor arc runs counter-clockwise from the ray it turns away from; the major the other way.
    const bool from_first = (cross(u1, u2) > 0) != (dim.subtype == UF_dim_angular_major_subtype);
    // With u1 (1, 0) and u2 (0, 1) the minor arc is the quarter from u1 to u2. The major arc
    // starts at u2 and covers the other three quarters back to u1.
    add_arc(d, meeting, radius, from_first ? u1 : u2, from_first ? u2 : u1);
    const Vec tip1 = meeting + radius * u1, tip2 = meeting + radius * u2;
    add_arrow(d, tip1, unit_or(tip1 - tip2, normal(u1)));
    add_arrow(d, tip2, unit_or(tip2 - tip1, normal(u2)));
    return true;
}

// From the ordinate origin's point along the margin's direction.
bool measure_ordinate(const Object& dim, Drawing* d)
{
    const Object* margin = alive_object(store(), dim.drafting.ordinate_margin);
    const Object* origin =
        margin == nullptr ? nullptr : alive_object(store(), margin->drafting.ordinate_origin);
    const auto& a = dim.drafting.associations;
    // The chain runs from the dimension to its margin and from the margin to the ordinate origin,
    // whose first association is the zero point. A break at any step leaves the dimension
    // unmeasured.
    if (origin == nullptr || origin->drafting.associations.empty() || a.empty()) return false;
    const Vec along = {margin->drafting.margin_direction[0], margin->drafting.margin_direction[1]};
    if (length(along) <= no_length) return false;
    // The stored direction may have any length above the limit, so it is made unit first;
    // otherwise its length would multiply the value. A direction too short is refused above, since
    // a fallback would measure along the wrong axis.
    const Vec u = (1 / length(along)) * along;
    Vec o, p;
    Plane_Map mo, mp;
    // The zero point is mapped with the origin object as its dimension, so the origin's own plane
    // or view applies to it, and this dimension's to p.
    if (!anchor_point(*origin, origin->drafting.associations[0], &o, &mo) ||
        !anchor_point(dim, a[0], &p, &mp))
        return false;
    const double scale = mp.through_view ? mp.scale : (mo.through_view ? mo.scale : 1);
    d->measure.value = std::fabs(dot(p - o, u)) / scale;
    const Vec m = vec(margin->drafting.margin_point);
    // The line ends at the foot of p on the margin. With the margin through (0, 30) along (1, 0),
    // a point at (12, 5) is joined to (12, 30).
    add_line(d, NX_ANN_FORM_EXTENSION_LINE, p, m + dot(p - m, u) * u);
    return true;
}

Drawing draw(const Object& dim)
{
    Drawing d;
    // This test is what lets the last branch below take every remaining subtype as an ordinate.
    if (!measured_dimension(dim)) return d;
    bool ok = false;
    if (dim.subtype == UF_dim_perpendicular_subtype)
        ok = measure_perpendicular(dim, &d);
    else if (linear_kind(dim.subtype))
        ok = measure_points(dim, &d);
    else if (circular_kind(dim.subtype))
        ok = measure_circle(dim, &d);
    else if (angular_kind(dim.subtype))
        ok = measure_angle(dim, &d);
    else
        ok = measure_ordinate(dim, &d);
    d.measure.measured = ok && std::isfinite(d.measure.value);
    // A failed measure may have filled in some items or the centre, so an empty Drawing is
    // returned in place of d. Callers see either a complete result or nothing.
    if (!d.measure.measured) return Drawing{};
    return d;
}

// --- The value text.

std::string decimal_text(double value, int places, bool comma, bool suppress)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    std::string s = text;
    const size_t point = s.find('.');
    // Zeros are trimmed only after a decimal point, so 100 with no places stays "100". With three
    // places 12.5 goes from "12.500" to "12.5", and 12 goes from "12." to "12". The comma is put
    // in last because the trimming looks for a point.
    if (suppress && point != std::string::npos) {
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    if (comma) std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

int integer_at(const std::vector<int>& integers, int mpi, int fallback)
{
    // The preference numbers count from 1 and the vector from 0. A number of 0 wraps to a huge
    // index and gives the fallback, as does a list that is empty or too short.
    const size_t at = static_cast<size_t>(mpi - 1);
    return at < integers.size() ? integers[at] : fallback;
}

std::string degrees_text(double degrees, int units, int places, bool comma, bool suppress)
{
    char text[64];
    if (units == NX_ANGULAR_WHOLE) {
        std::snprintf(text, sizeof text, "%lld%s", std::llround(degrees), NX_DEGREE_CODE);
        return text;
    }
    if (units == NX_ANGULAR_MINUTES) {
        // The whole angle is rounded to minutes before it is split, so a carry reaches the
        // degrees: 29.9999 degrees is 1799.994 minutes, rounds to 1800 and reads 30 degrees 0
        // minutes, not 29 degrees 60.
        const long long m = std::llround(degrees * minutes_per_degree);
        std::snprintf(text, sizeof text, "%lld%s%lld'", m / minutes_per_degree, NX_DEGREE_CODE,
                      m % minutes_per_degree);
        return text;
    }
    if (units == NX_ANGULAR_SECONDS) {
        // Rounded to seconds before splitting, for the same reason. 12.5125 degrees is 45045
        // seconds: 12 degrees, a remainder of 1845 that holds 30 minutes, and 45 seconds.
        const long long s = std::llround(degrees * seconds_per_degree);
        std::snprintf(text, sizeof text, "%lld%s%lld'%lld\"", s / seconds_per_degree,
                      NX_DEGREE_CODE, (s % seconds_per_degree) / minutes_per_degree,
                      s % minutes_per_degree);
        return text;
    }
    return decimal_text(degrees, places, comma, suppress) + NX_DEGREE_CODE;
}

} // namespace

bool measured_dimension(const Object& dimension)
{
    if (dimension.type != UF_dimension_type) return false;
    const int s = dimension.subtype;
    return linear_kind(s) || circular_kind(s) || angular_kind(s) || ordinate_kind(s);
}

Dimension_Measure measure_dimension(const Object& dimension)
{
    // Nothing is cached: each call works through the associated objects again, so a changed model
    // shows at once, at the cost of building the items as well.
    return draw(dimension).measure;
}

const std::vector<int>& dimension_integers(const Object& dimension)
{
    static const std::vector<int> none;
    const std::vector<int>& kept = dimension.drafting.preferences.integers;
    // The dimension's own list counts only at its full length; otherwise the part's settings
    // apply, and with no part an empty list, which sends integer_at to its fallbacks. The result
    // refers to stored data, so it must not be held across changes to the dimension or the part.
    if (kept.size() == static_cast<size_t>(NX_DRF_INTEGER_PREFERENCES)) return kept;
    const Part* part = find_part(store(), dimension.part);
    return part != nullptr ? part->settings.drafting.integers : none;
}

std::string format_dimension_value(double value, bool angular, const std::vector<int>& integers)
{
    // Clamped because the number goes straight to the print precision; a missing preference gives
    // no decimals.
    const int places =
        std::clamp(integer_at(integers, NX_MPI_DECIMAL_PLACES, 0), 0, NX_DIM_DECIMALS_MAX);
    const bool comma = integer_at(integers, NX_MPI_DECIMAL_POINT, 0) == NX_DECIMAL_COMMA;
    const bool suppress = integer_at(integers, NX_MPI_SUPPRESS_ZEROS, 0) == NX_SUPPRESS_ZEROS;
    // Every measure is a size: a rounding below zero would print "-0".
    value = std::max(value, 0.0);
    if (!angular) return decimal_text(value, places, comma, suppress);
    const int units = integer_at(integers, NX_MPI_ANGULAR_UNITS, NX_ANGULAR_FRACTIONAL);
    // Angular measures are held in radians and turned into degrees just for the text: pi / 6 reads
    // as 30 degrees.
    return degrees_text(value * degrees_per_radian, units, places, comma, suppress);
}

int association_point(const Object& dimension, const UF_DRF_object_s& record, double point[3])
{
    if (point == nullptr) return NX_status_null_argument;
    // A dead or absent object is told apart from one that is alive but has no such point. Drawing
    // positions are exempt, as they name no object.
    if (record.object_assoc_type != NX_DRF_ASSOC_DRAWING_POSITION && object_of(record) == nullptr)
        return NX_status_bad_tag;
    Vec p;
    Plane_Map map;
    if (!anchor_point(dimension, record, &p, &map)) return NX_status_wrong_type;
    point[0] = p.x, point[1] = p.y, point[2] = 0;
    return 0;
}

int dimension_origin(const Object& dimension, double origin[3])
{
    const Drafting_Object& d = dimension.drafting;
    // An ordinate origin sits where its associated point is now seen, so its position follows the
    // model and the stored origin is not used.
    if (dimension.subtype == UF_dim_ordinate_origin_subtype && !d.associations.empty())
        return association_point(dimension, d.associations.front(), origin);
    std::fill_n(origin, 3, 0.0);
    if (d.assorted) {
        // A string's position is its x and y.
        if (!d.strings.empty() && d.text_positions.size() >= NX_ASSORT_TEXT_VALUES)
            std::copy_n(d.text_positions.begin(), 2, origin);
        return 0;
    }
    // The dimension's own origin is used unless a text spec of the value type gives another; with
    // several of those, the last one wins.
    const double* at = d.dimension_origin;
    for (const Nx_Dimension_Text_Spec& t : d.dimension_texts)
        if (t.type == NX_DIM_TEXT_VALUE) at = t.origin;
    std::copy_n(at, 3, origin);
    return 0;
}

bool radius_text_angle(const Object& dimension, double* degrees)
{
    if (dimension.type != UF_dimension_type || dimension.subtype != UF_dim_radius_subtype)
        return false;
    const Dimension_Measure m = measure_dimension(dimension);
    if (!m.measured || !m.has_centre) return false;
    const Vec from = origin_of(dimension) - vec(m.centre);
    double a = length(from) > no_length ? angle_of(from) * degrees_per_radian : 0;
    // The angle is brought into [0, 360). A tiny negative angle plus 360 can round to exactly 360,
    // which the next step turns into 0.
    if (a < 0) a += 360;
    *degrees = a >= 360 ? 0 : a;
    return true;
}

std::vector<Ann_Item> dimension_items(const Object& dimension)
{
    const Drawing d = draw(dimension);
    std::vector<Ann_Item> items = d.lines;
    items.insert(items.end(), d.arcs.begin(), d.arcs.end());
    const Drafting_Object& o = dimension.drafting;
    Ann_Item text;
    text.type = NX_ANN_TYPE_TEXT;
    text.form = NX_ANN_FORM_DIMENSION_TEXT;
    std::copy_n(o.dimension_origin, 3, text.origin);
    double angle = 0;
    // A measured radius dimension turns its text along the line from the centre to the origin.
    // Other dimensions, and a radius that can't be measured, take the text angle from the
    // preferences, or 0 when the list is too short.
    if (!radius_text_angle(dimension, &angle)) {
        const std::vector<double>& reals = o.preferences.reals;
        const size_t at = static_cast<size_t>(NX_MPR_TEXT_ANGLE - 1);
        angle = at < reals.size() ? reals[at] : 0;
    }
    text.radius_angle = angle;
    // A user text stands in for the value text.
    if (!o.user_text.empty())
        text.lines = {o.user_text};
    else if (d.measure.measured)
        text.lines = {format_dimension_value(d.measure.value, d.measure.angular,
                                             dimension_integers(dimension))};
    // An unmeasured dimension without a user text has no lines here and gets no text item, yet its
    // appended text below is still added.
    if (!text.lines.empty()) items.push_back(text);
    if (!o.appended_text.empty()) {
        // The same item is used again, so the appended text keeps the origin and angle of the main
        // text.
        text.form = NX_ANN_FORM_APPENDED_AFTER;
        text.lines = o.appended_text;
        text.segments = static_cast<int>(text.lines.size());
        items.push_back(text);
    }
    const std::vector<int>& integers = dimension_integers(dimension);
    int number = 0;
    for (Ann_Item arrow : d.arrows) {
        arrow.arrow_number = ++number;
        // The first arrow takes the first arrowhead preference and any later one the second. A
        // value outside the known range is drawn as a closed head.
        const int type = integer_at(integers, number == 1 ? NX_MPI_ARROWHEAD_1 : NX_MPI_ARROWHEAD_2,
                                    NX_ARROWHEAD_CLOSED);
        arrow.form =
            type >= NX_ARROWHEAD_CLOSED && type <= NX_ARROWHEAD_FILLED ? type : NX_ARROWHEAD_CLOSED;
        items.push_back(arrow);
    }
    return items;
}

} // namespace nx
