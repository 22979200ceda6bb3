// Extension lines of a dimension and the leader segments of a text with leader.
#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_queries.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/description_accessors.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/access/note_text_entries.h"
#include "catia4/read/dimension2/access/plane_vectors.h"
#include "catia4/read/dimension2/line_builders.h"
#include "catia4/read/dimension2/line_components.h"

namespace {

// NO_LINE answers a line number above the dimension's count; GEOMETRY_FAILED replaces whatever
// code the geometry step returned when a whole component is built.
enum { NO_LINE = -4, GEOMETRY_FAILED = -29 };
constexpr int MODE_AT = 4;
// Origins are counted in 8-byte words and the shifts add up. The first origin is at word 10, at 12
// for angular and curvilinear dimensions, at 13 in block mode and at 15 with both; the second is
// always five words further on.
constexpr int ORIGIN_1 = 10, ORIGIN_2 = 15, ORIGIN_SHIFT_ANGULAR = 2, ORIGIN_SHIFT_BLOCK = 3;
constexpr int SIDE_FIRST = 1, SIDE_SECOND = 2;
constexpr int OWNER_FIRST = 1, OWNER_SECOND = 2, OWNER_LAST = 3;
constexpr double SAME_POINT = 1e-6, UNIT_MIN = 1e-5;
constexpr int LENGTH_LIMIT = 2;

// The leader blocks of a text with leader.
constexpr int LEADERS_AT = 48, FIRST_LEADER_AT = 56;
// Style offsets count from the start of the leader block and fall in the 8 bytes that a styled
// leader adds after its 16-byte head. Point offsets count from the start of each 24-byte point.
constexpr int LEADER_POINTS = 8, LEADER_STYLE_FLAG = 11, LEADER_PLAIN = 8;
constexpr int LEADER_HEAD = 16, LEADER_STYLE = 8, LEADER_POINT = 24;
constexpr int STYLE_THICKNESS = 16, STYLE_COLOUR = 20, POINT_X = 8, POINT_Y = 16;

struct Ends {
    P2 e, f; // origin and foot
};

bool read_p(const Ann_Subrecord& g, long long word, P2* p)
{
    return g.f64(8 * word, &p->x) && g.f64(8 * (word + 1), &p->y);
}

// Whether a single extension line is the dimension's second one.
int single_is_second(int position, int owner, bool* second)
{
    *second = false;
    // Only owners 1 to 3 have their place in the group looked up: order 2 or 3 makes the line
    // second for owner 3, order 1 or 2 for the others.
    if (owner >= OWNER_FIRST && owner <= OWNER_LAST) {
        int order = 0;
        const int s = annotation_group_position_v4(position, &order);
        if (s != 0) return s - STEP_4;
        *second = owner == OWNER_LAST ? (order == 2 || order == 3) : (order == 1 || order == 2);
    }
    Link_Params_V4 link;
    // The link parameters are a second chance to mark the line as second; a failed query here is
    // not an error and leaves it first.
    if (!*second && linked_dimension_params_v4(position, &link) == 0)
        *second = link.extra_extension == 1;
    return ANN_OK;
}

struct Points {
    Dim_Geometry_V4 g;
    P2 o1, o2;
};

// The origin and foot of the one extension line.
int single_line(int position, const Points& p, double gap, int* kind, int* owner, Ends* x)
{
    int single = 0;
    int s = single_extension_line_v4(position, &single);
    if (s != 0) return s - STEP_3;
    s = group_head_kind_v4(position, owner);
    if (s != 0) return s - STEP_5;
    bool second = false;
    s = single_is_second(position, *owner, &second);
    if (s != 0) return s;
    // The caller has set kind to the line number, 1 here, so a line that stands for the second one
    // is reported as 2.
    if (second) ++*kind;
    if (single == 1) {
        x->e = p.o1;
        x->f = p.g.side == SIDE_FIRST ? p.g.p1 : p.g.p2;
        // A foot within 1e-6 of the origin gives no direction to draw in, so the other foot is
        // taken.
        if (length_of(x->f - x->e) < SAME_POINT) x->f = p.g.side == SIDE_FIRST ? p.g.p2 : p.g.p1;
    } else if (second) {
        const bool first_pair = (p.g.side == SIDE_FIRST && *owner != OWNER_LAST) ||
                                (p.g.side == SIDE_SECOND && *owner == OWNER_LAST);
        *x = first_pair ? Ends{p.o1, p.g.p1} : Ends{p.o2, p.g.p2};
    } else {
        *x = {p.o1, p.g.p1};
        // A first pair shorter than the gap would leave nothing to draw between gap and foot, so
        // the second pair is used.
        if (gap > length_of(x->f - x->e)) *x = {p.o2, p.g.p2};
    }
    return ANN_OK;
}

int dimension_line(int position, int n, int count, int type, int sub_type, const Ann_Subrecord& geo,
                   const Extension_Input_V4& in, int* kind, double points[6])
{
    Points p;
    if (!read_dim_geometry_v4(geo, &p.g)) return ANN_UNREADABLE;
    int mode = 0;
    int k = type == ANN_ANGULAR || (type == ANN_LENGTH && sub_type == SUB_CURVILINEAR)
                ? ORIGIN_SHIFT_ANGULAR
                : 0;
    if (!geo.u8(MODE_AT, &mode)) return ANN_UNREADABLE;
    if (type != ANN_CHAMFER && mode == GEOMETRY_MODE_BLOCK) k += ORIGIN_SHIFT_BLOCK;
    if (!read_p(geo, k + ORIGIN_1, &p.o1) || !read_p(geo, k + ORIGIN_2, &p.o2))
        return ANN_UNREADABLE;
    Ends x;
    int owner = -1, s = 0;
    if (n == 1 && count == 1) {
        s = single_line(position, p, in.c, kind, &owner, &x);
    } else {
        if (owner < 0) s = group_head_kind_v4(position, &owner);
        if (s != 0) return s - STEP_5;
        const int side = type != ANN_ANGULAR || owner == OWNER_FIRST || owner == OWNER_SECOND
                             ? SIDE_FIRST
                             : p.g.side;
        const bool first_pair = (n == 1) == (side == SIDE_FIRST);
        x = first_pair ? Ends{p.o1, p.g.p1} : Ends{p.o2, p.g.p2};
    }
    if (s != 0) return s;
    P2 u = x.f - x.e;
    const double l = length_of(u);
    // Origin and foot closer than 1e-5 are not normalised, which avoids dividing by almost zero.
    if (l > UNIT_MIN) u = (1.0 / l) * u;
    double len = in.x;
    // The second angular line is adjusted by the difference between the two origins' distances
    // from the centre, so that radial lines end on one circle. With len 10, this origin at 20 and
    // the other at 25, len becomes 15 and both end at 35. A negative len grows in magnitude the
    // same way, since its absolute value is used below.
    if (type == ANN_ANGULAR && n == 2) {
        const int side = owner == OWNER_FIRST || owner == OWNER_SECOND ? SIDE_FIRST : p.g.side;
        const P2 a = side == SIDE_FIRST ? p.o1 : p.o2;
        const double r1 = length_of(x.e - p.g.c), r2 = length_of(a - p.g.c);
        if (r2 != r1) len = len > 0 ? len + (r2 - r1) : len - (r2 - r1);
    }
    // The length is never below reach, and falls back to it when more than twice as long. With l
    // 10 and in.b 2, reach is 12: a len of 5 gives 12, 20 gives 22, and 30 gives 32, which is cut
    // to 12. Testing reach first keeps the division away from zero.
    double L = std::fabs(len) + in.b;
    const double reach = l + in.b;
    if (L < reach) L = reach;
    if (reach > 0 && L / reach > LENGTH_LIMIT) L = reach;
    put_points(points, x.e + in.c * u, x.e + L * u);
    return ANN_OK;
}

// Segment n of the leaders, checked against the sub-record's length.
int leader_segment(int position, int n, const Ann_Subrecord& geo, double points[6],
                   double* thickness, int* colour)
{
    double anchor[2] = {};
    get_annotation_anchor_v4(position, anchor);
    int leaders = 0;
    if (!geo.i16(LEADERS_AT, &leaders)) return ANN_UNREADABLE;
    long long at = FIRST_LEADER_AT;
    // Segments are numbered through all leaders, and a leader of k points has k of them. With
    // leaders of 3 and 2 points, segments 1 to 3 belong to the first, and segment 4 runs from
    // point 2 to point 1 of the second.
    int segment = 0;
    P2 last_start, last_end;
    for (int k = 0; k < leaders; ++k) {
        int count = 0, flag = 0;
        if (!geo.s8(at + LEADER_POINTS, &count) || !geo.u8(at + LEADER_STYLE_FLAG, &flag))
            return ANN_UNREADABLE;
        long long first = at + LEADER_HEAD;
        // A plain leader has no style bytes, so thickness and colour keep the caller's values or
        // those of an earlier styled leader.
        if (flag != LEADER_PLAIN) {
            float t = 0.0f;
            int c = 0;
            if (!geo.f32(at + STYLE_THICKNESS, &t) || !geo.i16(at + STYLE_COLOUR, &c))
                return ANN_UNREADABLE;
            *thickness = t, *colour = c;
            first += LEADER_STYLE;
        }
        // This check covers the whole point array, which is why the point reader below ignores the
        // results of its reads.
        if (count < 0 || !geo.holds(first, static_cast<long long>(count) * LEADER_POINT))
            return ANN_UNREADABLE;
        auto point = [&](int j) {
            P2 p;
            const long long pt = first + static_cast<long long>(j - 1) * LEADER_POINT;
            geo.f64(pt + POINT_X, &p.x);
            geo.f64(pt + POINT_Y, &p.y);
            return p;
        };
        // Point j to point j - 1 along the leader, then its last point to the anchor.
        for (int j = 2; j <= count + 1; ++j) {
            last_start = point(j <= count ? j : count);
            last_end = j <= count ? point(j - 1) : point_at(anchor);
            if (++segment == n) {
                put_points(points, last_start, last_end);
                return ANN_OK;
            }
        }
        // The next block follows the last point directly: a styled leader at 56 with 2 points has
        // them from 80, and the next leader starts at 128.
        at = first + static_cast<long long>(count) * LEADER_POINT;
    }
    // A number past the last segment yields the last one found, not an error.
    put_points(points, last_start, last_end);
    return ANN_OK;
}

} // namespace

int dr_cat_dim_extension_geometry_v4(int position, int n, int* kind, const Extension_Input_V4& in,
                                     double points[6], double* thickness, int* colour)
{
    *kind = n;
    // Points are cleared first and written only on success, so a failed call leaves them zero.
    for (int k = 0; k < 6; ++k) points[k] = 0.0;
    int type = 0, sub_type = 0;
    int s = annotation_type_v4(position, &type, &sub_type);
    if (s != 0) return s - STEP_2;
    // A text with leader's segments are counted by its leaders themselves.
    if (type == ANN_TEXT_WITH_LEADER) {
        Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
        if (!geometry.ok()) return ANN_UNREADABLE;
        return leader_segment(position, n, geometry, points, thickness, colour);
    }
    int count = 0;
    s = extension_line_count_v4(position, &count);
    if (s != 0) return s - STEP_1;
    if (n > count) return NO_LINE;
    Ann_Subrecord geometry(position, ANN_SUB_GEOMETRY);
    if (!geometry.ok()) return ANN_UNREADABLE;
    return dimension_line(position, n, count, type, sub_type, geometry, in, kind, points);
}

int extension_line_component_v4(int position, int n, Line_Component_V4* c)
{
    c->form = 1;
    int type = 0, sub_type = 0;
    if (annotation_type_v4(position, &type, &sub_type) != 0) return -STEP_1;
    Extension_Params_V4 p;
    const int s = extension_line_params_v4(position, n, &p);
    if (s != 0) return s - STEP_2;
    // The cone case divides by the sine of the angle, in radians; pi/6 doubles the value. The zero
    // test prevents a division by zero.
    if (type == ANN_DIAMETER && sub_type == SUB_ON_CONE && p.fourth != 0)
        p.first /= std::sin(p.fourth);
    // These must be set before the geometry call, which may replace thickness and colour with a
    // leader's own style.
    c->thickness = p.fifth, c->colour = p.colour, c->texture = p.texture;
    const Extension_Input_V4 in{p.first, p.extension, p.gap};
    if (dr_cat_dim_extension_geometry_v4(position, n, &c->kind, in, c->points, &c->thickness,
                                         &c->colour) != 0)
        return GEOMETRY_FAILED;
    return ANN_OK;
}
