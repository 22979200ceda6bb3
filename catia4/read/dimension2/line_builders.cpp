/*
 * Builds the main line, its second part, the leader and the leader's second part for linear and
 * arc dimensions. The inputs are the two measured points, the centre and the side read from the
 * geometry subrecord, together with lengths and angles in radians. A second part first calls the
 * builder of the line it continues and starts from one of its ends, so the two meet without
 * sharing stored state. Results are written as start, end and, for arcs, centre.
 */
#include "catia4/read/dimension2/line_builders.h"

#include <cmath>

#include "catia4/read/dimension2/access/annotation_accessors.h"
#include "catia4/read/dimension2/access/annotation_subrecords.h"
#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/dimension2/line_components.h"

namespace {

// Byte offsets in the geometry subrecord. A point takes two 8-byte numbers, hence the steps of 16
// from 8 to 24 to 40.
constexpr int SIDE_AT = 1, P1_AT = 8, P2_AT = 24, CENTRE_AT = 40;
constexpr int SIDE_FIRST = 1, SIDE_SECOND = 2;
constexpr int END_MODE_ALONG = 1;
constexpr int LINKED_LINE = 101; // component 1 without the linked shift
constexpr float LENGTH_TOL = 1e-4f;

bool read_point(const Ann_Subrecord& g, int at, P2* p)
{
    return g.f64(at, &p->x) && g.f64(at + 8, &p->y);
}

P2 offset_rotated(P2 p, double a, double theta, P2 d)
{
    return p + a * rotated(d, theta);
}

// The angle an arc length l turns on radius r; none on a zero radius.
double turn_of(double l, double r)
{
    // For example, a length of 5 on radius 10 turns 0.5 radians.
    return r > 0.0 ? l / r : 0.0;
}

struct Line {
    P2 start, end, centre;
};
Line line_of(const double out[6])
{
    return {{out[0], out[1]}, {out[2], out[3]}, {out[4], out[5]}};
}

// A radius dimension of sub-type 2: the line from beyond P2 back towards P1.
void radius_line(double a, double b, const Dim_Geometry_V4& g, const Line_Kind_V4& k, Line* l)
{
    const P2 u = unit_of(g.p2 - g.p1);
    const P2 t = g.p2 + b * u;
    if (k.standard == DIM_STD_ANSI) {
        l->end = t;
        if (std::fabs(a) >= LENGTH_TOL) l->start = g.p2 - a * u;
        if (k.second_parts == 0) std::swap(l->start, l->end);
    } else {
        l->start = t;
        l->end = std::fabs(a) < LENGTH_TOL ? g.p1 : g.p2 - a * u;
    }
}

} // namespace

bool read_dim_geometry_v4(const Ann_Subrecord& geometry, Dim_Geometry_V4* g)
{
    // Reading stops at the first value that fails, so *g may be partly filled when the result is
    // false.
    return geometry.u8(SIDE_AT, &g->side) && read_point(geometry, P1_AT, &g->p1) &&
           read_point(geometry, P2_AT, &g->p2) && read_point(geometry, CENTRE_AT, &g->c);
}

void offset_point_rotated(const double p[2], double a, double theta, const double d[2], double q[2])
{
    const P2 r = offset_rotated(point_at(p), a, theta, point_at(d));
    q[0] = r.x, q[1] = r.y;
}

// Negative lengths shorten the line and positive ones extend it beyond the measured points. The
// shortening comes first and sets the length it used to 0, so that the extension below does not
// apply it a second time.
int dr_cat_dim_linear_line_v4(double a, double b, const Dim_Geometry_V4& g, const Line_Kind_V4& k,
                              double out[6])
{
    Line l{g.p1, g.p2, {}};
    if (k.type == ANN_RADIUS && k.sub_type == SUB_CURVILINEAR) {
        radius_line(a, b, g, k, &l);
        put_points(out, l.start, l.end);
        return ANN_OK;
    }
    const double e = length_of(g.p2 - g.p1);
    const P2 u = unit_of(g.p2 - g.p1);
    if (b < 0) {
        // Leaves a piece of length |b| in front of P2: with P1 at 0, P2 at 10 and b = -3, the
        // start moves to 7.
        l.start = l.start + (e + b) * u;
        b = 0;
    }
    // A negative a likewise keeps |a| before the end and overrides a start set by b. On a cylinder
    // radius the start is kept instead and the end is placed |a| after it.
    if (a < 0) {
        if (k.type == ANN_RADIUS && k.sub_type == SUB_ON_CYLINDER)
            l.end = l.start - a * u;
        else
            l.start = l.end + a * u;
        a = 0;
    }
    const bool radius = k.type == ANN_RADIUS;
    if (a != 0) {
        // The side chosen gets a and the opposite end gets b, except on a radius, which is
        // extended at one end. For 0 to 10 with a = 5 and b = 2, the first side gives -5 to 12 and
        // the other -2 to 15.
        if (g.side == SIDE_FIRST) {
            if (!radius && b > 0) l.end = l.end + b * u;
            l.start = l.start - a * u;
        } else {
            l.end = l.end + a * u;
            if (!radius && b > 0) l.start = l.start - b * u;
        }
    } else if (b != 0) {
        // With a at 0, b extends both ends, or for a radius just the end on its side.
        if (!radius || g.side == SIDE_SECOND) l.end = l.end + b * u;
        if (!radius || g.side != SIDE_SECOND) l.start = l.start - b * u;
    }
    put_points(out, l.start, l.end);
    return ANN_OK;
}

int dr_cat_dim_arc_line_v4(double a, double b, const Dim_Geometry_V4& g, double out[6])
{
    Line l{g.p1, g.p2, g.c};
    const double r0 = length_of(g.p1 - g.c);
    if (a < 0) {
        // The start moves to arc length |a| from P2.
        l.start = g.c + rotated(g.p2 - g.c, -turn_of(std::fabs(a), r0));
        a = 0;
    }
    if (a != 0 || b != 0) {
        const double r = length_of(l.start - g.c);
        const double alpha = turn_of(a, r), beta = turn_of(b, r);
        const bool f = g.side == SIDE_FIRST;
        // The same sharing as on a linear line, with lengths turned into angles: the start turns
        // backwards and the end forwards. On radius 10 with a = 5 and b = 2, the first side moves
        // the start by 0.5 and the end by 0.2 radians; the other side swaps them. If a is 0, both
        // ends turn by b's angle.
        if ((a != 0 && f) || b != 0)
            l.start = g.c + rotated(l.start - g.c, -(a == 0 || !f ? beta : alpha));
        if (!((a == 0 || f) && b == 0))
            l.end = g.c + rotated(l.end - g.c, a == 0 || f ? beta : alpha);
    }
    put_points(out, l.start, l.end, g.c);
    return ANN_OK;
}

int dr_cat_dim_linear_second_v4(const Second_Part_V4& s, const Dim_Geometry_V4& g,
                                const Line_Kind_V4& k, double out[6])
{
    double m[6];
    const int status = dr_cat_dim_linear_line_v4(s.a, s.b, g, k, m);
    if (status != 0) return status;
    const Line main = line_of(m);
    const P2 u = unit_of(main.end - main.start);
    // A radius on a cylinder continues from the end of the line whichever side is set.
    const bool first_side =
        g.side == SIDE_FIRST && !(k.type == ANN_RADIUS && k.sub_type == SUB_ON_CYLINDER);
    double theta = s.theta;
    P2 start, d;
    if (first_side) {
        start = main.start;
        if (s.end_mode == END_MODE_ALONG) {
            // Points away from the main line, so at angle 0 the second part prolongs it: a line
            // from 0 to 10 with length 6 continues to -6. The angle is negated to mirror the bend
            // at the opposite end.
            d = -u;
            theta = -theta;
        } else {
            d = {-1.0, 0.0};
        }
    } else {
        start = main.end;
        // The horizontal part follows the line's own x direction; a vertical line counts as
        // pointing right.
        d = s.end_mode == END_MODE_ALONG ? u : P2{u.x < 0 ? -1.0 : 1.0, 0.0};
    }
    put_points(out, start, offset_rotated(start, s.length, theta, d));
    return ANN_OK;
}

int dr_cat_dim_arc_second_v4(const Second_Part_V4& s, const Dim_Geometry_V4& g, double out[6])
{
    double m[6];
    const int status = dr_cat_dim_arc_line_v4(s.a, s.b, g, m);
    if (status != 0) return status;
    const Line main = line_of(m);
    P2 start, d;
    if (g.side == SIDE_FIRST) {
        start = main.start;
        const P2 rho = unit_of(main.start - g.c);
        // The tangent at the start, turned clockwise so that it leads away from the arc; at (1, 0)
        // from the centre it points to (0, -1). The other end uses the counter-clockwise tangent
        // for the same reason.
        d = s.end_mode == END_MODE_ALONG ? P2{rho.y, -rho.x} : P2{1.0, 0.0};
    } else {
        start = main.end;
        const P2 rho = unit_of(main.end - g.c);
        const P2 tau{-rho.y, rho.x};
        d = s.end_mode == END_MODE_ALONG ? tau : P2{tau.x < 0 ? -1.0 : 1.0, 0.0};
    }
    put_points(out, start, offset_rotated(start, s.length, s.theta, d));
    return ANN_OK;
}

namespace {

// The two points the leader leaves from: a linked dimension's own line, else
// P1 and P2. linked: whether the annotation is linked.
int leader_points(int position, const Leader_V4& l, const Dim_Geometry_V4& g, P2* first, P2* second,
                  bool* linked)
{
    int place = 0;
    int status = annotation_link_position_v4(position, &place);
    if (status != 0) return status - STEP_1;
    *linked = place != PLACE_NONE;
    if (!*linked) {
        *first = g.p1, *second = g.p2;
        return ANN_OK;
    }
    Line_Component_V4 c;
    status = dim_line_component_v4(position, LINKED_LINE, l.measure, &c);
    if (status != 0) return status - STEP_2;
    *first = {c.points[0], c.points[1]};
    *second = {c.points[2], c.points[3]};
    return ANN_OK;
}

} // namespace

int dr_cat_dim_linear_leader_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                                double out[6])
{
    P2 first, second;
    bool linked = false;
    const int status = leader_points(position, l, g, &first, &second, &linked);
    if (status != 0) return status;
    const bool chamfer = l.type == ANN_CHAMFER;
    // An unlinked chamfer on the other side starts at P2 and looks back towards P1. This must come
    // before u is formed, since u gives the direction the angle is measured from.
    if (!linked && chamfer && g.side != SIDE_FIRST) std::swap(first, second);
    double theta = l.theta;
    // Mirrors the leader about the perpendicular of the line: 60 degrees on one side becomes 120
    // on the other.
    if (!chamfer && g.side == SIDE_FIRST) theta = PI_V4 - theta;
    const P2 u = unit_of(second - first);
    const P2 start = chamfer ? first : midpoint(first, second);
    put_points(out, start, offset_rotated(start, l.x, theta, u));
    return ANN_OK;
}

int dr_cat_dim_arc_leader_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                             double out[6])
{
    P2 first, second;
    bool linked = false;
    const int status = leader_points(position, l, g, &first, &second, &linked);
    if (status != 0) return status;
    const double h = length_of(second - first), r = length_of(first - g.c);
    // Half the angle spanned by the chord, which leads from the first point to the middle of the
    // arc. A chord of 10 on radius 10 gives 30 degrees.
    double phi = r > 0.0 ? safe_asin(h / (2 * r)) : 0.0;
    // The arcsine cannot exceed a quarter turn, so arcs beyond a half turn need the supplement:
    // for a 300 degree arc with the same chord, 150 instead of 30.
    if (!linked && l.value > PI_V4) phi = PI_V4 - phi;
    const P2 w = rotated(first - g.c, phi);
    const P2 start = g.c + w;
    const P2 rho = unit_of(w);
    // Measured from the radius: an angle of 90 degrees sends the leader straight out from the
    // centre. The second side mirrors the deviation.
    double psi = l.theta - PI_V4 / 2;
    if (g.side == SIDE_SECOND) psi = -psi;
    put_points(out, start, offset_rotated(start, l.x, psi, rho));
    return ANN_OK;
}

int dr_cat_dim_linear_leader_second_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                                       double out[6])
{
    double m[6];
    const int status = dr_cat_dim_linear_leader_v4(position, l, g, m);
    if (status != 0) return status;
    const Line main = line_of(m);
    double theta = l.theta, eta = l.eta;
    // Taken from the original angles. The branches below change eta, and an eta of 0 that has
    // become a half turn must not cause a second reversal.
    const double sign = theta < 0 && eta != 0 ? -1.0 : 1.0;
    P2 d;
    if (l.end_mode == END_MODE_ALONG) {
        d = unit_of(main.end - main.start);
        if (theta < 0 && eta > 0) eta = PI_V4 - eta;
        if (g.side == SIDE_FIRST)
            eta = -eta;
        else
            theta = -theta;
        // Undoes the turn of the leader, so for dimensions other than chamfers d lies along the
        // dimension line again and eta is measured from there.
        d = rotated(d, theta);
    } else {
        // With no angle given, the horizontal part on the first side points left, the way the
        // mirrored leader leans.
        if (l.type != ANN_CHAMFER && g.side == SIDE_FIRST && eta == 0) eta = PI_V4;
        d = {1.0, 0.0};
    }
    d = sign * d;
    put_points(out, main.end, offset_rotated(main.end, l.y, eta, d));
    return ANN_OK;
}

int dr_cat_dim_arc_leader_second_v4(int position, const Leader_V4& l, const Dim_Geometry_V4& g,
                                    double out[6])
{
    double m[6];
    const int status = dr_cat_dim_arc_leader_v4(position, l, g, m);
    if (status != 0) return status;
    const Line main = line_of(m);
    // The radial direction is taken at the leader's start on the arc, not at its end. The
    // horizontal alternative points left for arcs beyond a half turn.
    const P2 d = l.end_mode == END_MODE_ALONG ? unit_of(main.start - g.c)
                                              : P2{l.value > PI_V4 ? -1.0 : 1.0, 0.0};
    put_points(out, main.end, offset_rotated(main.end, l.y, l.eta, d));
    return ANN_OK;
}
