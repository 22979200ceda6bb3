// Exact quadratic pcurves of conic arcs.
#include "catia4/read/elements/contours/conic_pcurves.h"

#include <cmath>
#include <vector>

#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "geometry/curves/record_conversions.h"
#include "maths/vecmath.h"

namespace {

// The argument of the fit of a hyperbola.
constexpr int HYPERBOLA_FIT_DEGREE = 11;
// A sweep beyond one turn by more than this is no arc.
constexpr double TURN_SLACK = 1e-6;
// IGES forms of entity 126 the pcurves carry.
enum { IGES_CIRCULAR_ARC = 2, IGES_ELLIPTIC_ARC = 3, IGES_PARABOLIC_ARC = 4 };

double pi()
{
    return 4.0 * std::atan(1.0);
}

// Segments of an arc: trunc(factor * trunc(s - 0.01) / pi) + 1, with the
// inner truncation to whole radians first.
int segments_of(double sweep, double factor)
{
    // A full turn with factor 1.5 gives trunc(6.273) = 6, then 1.5 * 6 / pi = 2.86, cut to 2, plus
    // 1: three pieces of 120 degrees. Factor 3.0 gives six of 60. A sweep below 1.01 truncates to
    // 0 inside and yields one piece, so the count never drops to 0 for a valid sweep.
    return static_cast<int>(factor * std::trunc(sweep - 0.01) / pi()) + 1;
}

bool valid_sweep(const GCO_Conic* c)
{
    const double s = c->end_angle - c->start_angle;
    // The finite test drops NaN and infinite angles before they reach the integer conversion in
    // segments_of. The slack admits a full circle whose end angle was rounded slightly above one
    // turn.
    return std::isfinite(s) && s > 0.0 && s <= 2.0 * pi() + TURN_SLACK;
}

// A local point of the conic's plane mapped into model space.
void put_point(const GCO_Conic* c, double x, double y, double w, std::vector<double>* points)
{
    Vec3 global;
    // The vertex is added before the matrix is applied, so it is given in the conic's own axes,
    // not in model space. The coordinates go in as they are, with the weight beside them rather
    // than multiplied in.
    mat3_apply(c->orient, Vec3{c->vertex.x + x, c->vertex.y + y, c->vertex.z}, &global);
    points->insert(points->end(), {global.x, global.y, global.z, w});
}

// A rational arc of n pieces whose point at angle t and scale k (1, or
// 1 / cos(delta / 2) for the middle points) is at(t, k).
template <typename At>
GCO_Pcurve* rational_arc(const GCO_Conic* c, int n, int iges, At at)
{
    // Each piece is a quadratic whose middle control point lies where the end tangents meet, 1 /
    // cos(delta / 2) further out than the curve, with weight cos(delta / 2). For a full circle in
    // three pieces that is weight 0.5 at twice the radius. Neighbours share their joint, which
    // gives 2n + 1 points.
    const double delta = (c->end_angle - c->start_angle) / n;
    const double w = std::cos(delta / 2.0);
    std::vector<double> points, knots;
    double a = c->start_angle;
    double x, y;
    at(a, 1.0, &x, &y);
    put_point(c, x, y, 1.0, &points);
    // Two knots at the start and two per piece make 2n + 2, that is points + degree - 1: the end
    // knots are not repeated a third time. The double knots let the pieces meet at their shared
    // control point.
    knots.insert(knots.end(), {0.0, 0.0});
    for (int k = 0; k < n; ++k) {
        at(a + delta / 2.0, 1.0 / w, &x, &y);
        put_point(c, x, y, w, &points);
        at(a + delta, 1.0, &x, &y);
        put_point(c, x, y, 1.0, &points);
        a += delta;
        knots.insert(knots.end(), {(k + 1) * delta, (k + 1) * delta});
    }
    // The control points are already in model space, so the origin stays zero. The parameter runs
    // from 0 to the sweep in radians and equals the angle from the start at the joints; inside a
    // piece it differs slightly.
    const double origin[3] = {0.0, 0.0, 0.0}, extents[2] = {0.0, n * delta};
    return create_pcurve(GCO_PCURVE_NURBS, 2, 2 * n + 1, points.data(), knots.data(), origin, 0,
                         extents, 0, 1, 0, iges, 0);
}

// The slot's conic replaced by the pcurve the converter makes of it.
int replace(GCO_Data* slot, int (*convert)(const GCO_Conic*, GCO_Pcurve**))
{
    if (!slot || !slot->header || slot->header->entity_type != GCO_CONIC || !slot->entity)
        return -1;
    GCO_Pcurve* pc = nullptr;
    // The conversion runs before anything is freed, so a failure returns with the conic still in
    // its slot.
    if (convert(static_cast<const GCO_Conic*>(slot->entity), &pc) != 0) return -1;
    free_conic(reinterpret_cast<GCO_Conic**>(&slot->entity));
    slot->entity = pc;
    // The header is kept and just its type changes; it has to change together with the entity,
    // because readers cast the entity by this type.
    slot->header->entity_type = GCO_PCURVE;
    return 0;
}

} // namespace

int circle_pcurve_of(const GCO_Conic* c, GCO_Pcurve** out)
{
    *out = nullptr;
    if (!valid_sweep(c)) return -1;
    // The radius is taken from hmajor; theta is not applied, so the angles count from the local x
    // axis.
    const double r = c->hmajor;
    *out = rational_arc(c, segments_of(c->end_angle - c->start_angle, 1.5), IGES_CIRCULAR_ARC,
                        [r](double t, double k, double* x, double* y) {
                            *x = k * r * std::cos(t);
                            *y = k * r * std::sin(t);
                        });
    return *out ? 0 : -1;
}

int ellipse_pcurve_of(const GCO_Conic* c, GCO_Pcurve** out)
{
    *out = nullptr;
    if (!valid_sweep(c)) return -1;
    const double a = c->hmajor, b = c->hminor, cp = std::cos(c->theta), sp = std::sin(c->theta);
    *out = rational_arc(c, segments_of(c->end_angle - c->start_angle, 3.0), IGES_ELLIPTIC_ARC,
                        [=](double t, double k, double* x, double* y) {
                            // An ellipse is an affine image of a circle, and such a map leaves the
                            // weights of a rational curve unchanged. Scaling by k before turning
                            // through theta therefore keeps the arc exact with the weights used
                            // for circles.
                            const double ca = k * a * std::cos(t), sb = k * b * std::sin(t);
                            *x = ca * cp - sb * sp;
                            *y = ca * sp + sb * cp;
                        });
    return *out ? 0 : -1;
}

int parabola_pcurve_of(const GCO_Conic* c, GCO_Pcurve** out)
{
    *out = nullptr;
    // For a parabola the two angle fields hold the range of the local coordinate across the axis:
    // the point at t is (t * t / p, t). They are not limited to one turn, so valid_sweep is not
    // used.
    const double p = c->hmajor, t0 = c->start_angle, t1 = c->end_angle;
    // Written as a negation so that a NaN bound fails too.
    if (p == 0.0 || !std::isfinite(p) || !(t1 > t0)) return -1;
    const double cp = std::cos(c->theta), sp = std::sin(c->theta);
    // The middle point is where the tangents at t0 and t1 cross. With p = 4 and t from -2 to 2 the
    // points are (1, -2), (-1, 0), (1, 2), and the curve at its middle is 0.25 - 0.5 + 0.25 = 0
    // along the axis, the vertex.
    const double local[3][2] = {
        {t0 * t0 / p, t0}, {t0 * t1 / p, (t0 + t1) / 2.0}, {t1 * t1 / p, t1}};
    std::vector<double> points;
    for (const auto& q : local)
        put_point(c, q[0] * cp - q[1] * sp, q[0] * sp + q[1] * cp, 1.0, &points);
    const double knots[4] = {0.0, 0.0, 1.0, 1.0}, origin[3] = {0.0, 0.0, 0.0},
                 extents[2] = {0.0, 1.0};
    *out = create_pcurve(GCO_PCURVE_NURBS, 2, 3, points.data(), knots, origin, 0, extents, 0, 0, 0,
                         IGES_PARABOLIC_ARC, 0);
    return *out ? 0 : -1;
}

int circle_to_pcurve(GCO_Data* slot)
{
    return replace(slot, circle_pcurve_of);
}

int ellipse_to_pcurve(GCO_Data* slot)
{
    return replace(slot, ellipse_pcurve_of);
}

int parabola_to_pcurve(GCO_Data* slot)
{
    return replace(slot, parabola_pcurve_of);
}

namespace {

int hyperbola_pcurve_of(const GCO_Conic* c, GCO_Pcurve** out)
{
    *out = nullptr;
    // Success without a record counts as failure, so replace never frees the conic in exchange for
    // a null entity.
    return conic_to_pcurve(c, HYPERBOLA_FIT_DEGREE, out) == 0 && *out ? 0 : -1;
}

} // namespace

int conic_to_pcurve_in_place(GCO_Data* slot)
{
    // Here a slot without a conic is no error, unlike in replace, which returns -1 for it. A
    // result of 0 therefore does not prove that the slot now holds a pcurve.
    if (!slot || !slot->header || slot->header->entity_type != GCO_CONIC || !slot->entity) return 0;
    switch (static_cast<const GCO_Conic*>(slot->entity)->type) {
    case 'a': return circle_to_pcurve(slot);
    case 'e': return ellipse_to_pcurve(slot);
    case 'p': return parabola_to_pcurve(slot);
    case 'h': return replace(slot, hyperbola_pcurve_of);
    default: return 0;
    }
}
